#pragma once

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace ajanda::gui {

class MaskedLineEdit;

// "Yetki şifresi ???": asks the authority password. While it is open the
// owner (the main frame) is disabled and the dialog is marked open in the
// window registry. A wrong entry beeps and clears the box, without a limit;
// the right one grants authority and closes; "İptal" or closing refuses.
class AuthorityDialog : public QDialog {
    Q_OBJECT
public:
    explicit AuthorityDialog(QWidget* owner = nullptr);
    ~AuthorityDialog() override;

    MaskedLineEdit* passwordBox() const { return m_box; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void done(int result) override;

    // Shows the dialog for a guarded action and waits (modally) until it
    // closes; the answer is in app().authorityGranted.
    static void ask();
    // Installs ask() as the authority prompt of the program.
    static void install();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void restoreOwner();

    QPointer<QWidget> m_owner;
    bool m_ownerWasEnabled = true;
    MaskedLineEdit* m_box;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace ajanda::gui
