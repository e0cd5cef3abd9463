#pragma once

#include <QDialog>

namespace ajanda::gui {
class MaskedLineEdit;
class PasswordPrompt;
} // namespace ajanda::gui

namespace ajanda::notlar {

struct PasswordCheck;

// The authority password box of the notepad's start: a masked entry under
// the prompt text. A wrong entry beeps and waits for the next one; an empty
// entry, "İ&ptal" or closing the box refuses (the program then ends).
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const PasswordCheck& check, QWidget* parent = nullptr);

    gui::PasswordPrompt* prompt() const { return m_prompt; }
    gui::MaskedLineEdit* passwordBox() const;

    // Asks until the right password or a refusal; true when passed.
    static bool ask(const PasswordCheck& check);

private:
    gui::PasswordPrompt* m_prompt;
    bool m_emptyEntry = false;
};

} // namespace ajanda::notlar
