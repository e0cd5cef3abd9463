#pragma once

#include <QLineEdit>

namespace ajanda::gui {

// A password box that shows a chosen character ("?" or "*") for every
// character typed, never the text itself. Focusing it selects its text.
class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedLineEdit(QChar mask, QWidget* parent = nullptr);
    QChar mask() const { return m_mask; }
    // The text as the box shows it.
    QString maskedText() const;

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    QChar m_mask;
};

} // namespace ajanda::gui
