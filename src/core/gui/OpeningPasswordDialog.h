#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

namespace ajanda::gui {

class MaskedLineEdit;

// "Zeltrano - Ajanda": asks the opening password at start-up. A wrong entry
// warns, clears the box and waits for the next try, without a limit;
// "İ&ptal" (or closing the dialog) rejects it, which ends the program.
class OpeningPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // `check` compares an entry with the stored password; empty: the open
    // agenda's (acceptOpeningPassword). Opening another agenda gives its own.
    explicit OpeningPasswordDialog(QWidget* parent = nullptr, std::function<bool(const QString&)> check = {});

    MaskedLineEdit* passwordBox() const { return m_box; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    MaskedLineEdit* m_box;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace ajanda::gui
