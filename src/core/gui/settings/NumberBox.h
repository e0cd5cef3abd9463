#pragma once

#include <QLineEdit>

namespace ajanda::gui {

// The number boxes of the settings window (label sizes, envelope sizes and
// positions). A decimal box takes a Turkish decimal: a box holding only "."
// or "," becomes "0,", the decimal-point keys put the decimal comma (never a
// second one), and a text that is no number after a change beeps and is
// cleared. A count box takes digits only.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Decimal, Count };
    explicit NumberBox(Kind kind, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void edited(const QString& text);
    Kind m_kind;
};

} // namespace ajanda::gui
