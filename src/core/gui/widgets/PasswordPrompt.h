#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace ajanda::gui {

class MaskedLineEdit;

// The password box of a password dialog with its two buttons under it: a
// masked box ("?" or "*" for every character, ten at most) and the OK button,
// which Enter in the box presses. OK checks the entry: a right one empties
// the box and emits accepted(); a wrong one warns (a beep unless the dialog
// says otherwise), empties the box and gives it the focus again, without a
// limit on the tries. The cancel button emits cancelled(). Built inside its
// dialog (the OK button is the dialog's default button).
class PasswordPrompt : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 10;
    using Check = std::function<bool(const QString&)>;

    PasswordPrompt(QChar mask, const QString& okCaption, const QString& cancelCaption, Check check,
                   QWidget* dialog);

    // What a wrong entry does before the box is emptied (default: a beep).
    void setWarning(std::function<void()> warning);

    MaskedLineEdit* box() const { return m_box; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void accepted();
    void cancelled();

private:
    void tryEntry();

    Check m_check;
    std::function<void()> m_warning;
    MaskedLineEdit* m_box;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace ajanda::gui
