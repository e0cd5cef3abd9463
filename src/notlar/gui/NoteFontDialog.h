#pragma once

#include "notlar/NotepadSettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class QFontDialog;
class QPushButton;

namespace ajanda::notlar {

// "Yazı tipleri": the font of a note with its effects (underline, strike
// through) and its colour.
class NoteFontDialog : public QDialog {
    Q_OBJECT
public:
    NoteFontDialog(const NoteFontSettings& initial, QWidget* parent = nullptr);
    NoteFontSettings chosen() const;

    QPushButton* colorButton() const { return m_colorButton; }

private:
    void showColor();

    QFontDialog* m_fonts;
    QPushButton* m_colorButton;
    QColor m_color;
};

// The font settings of a font made for a note, and back.
QFont toFont(const NoteFontSettings& s);
NoteFontSettings fromFont(const QFont& f, const QColor& color);

// The font choice behind a seam: the dialog, or a test's answer. nullopt
// when cancelled.
using FontChooser = std::function<std::optional<NoteFontSettings>(QWidget*, const NoteFontSettings&)>;
std::optional<NoteFontSettings> chooseNoteFont(QWidget* owner, const NoteFontSettings& initial);
FontChooser setFontChooser(FontChooser chooser); // returns the previous one (empty = the dialog)

} // namespace ajanda::notlar
