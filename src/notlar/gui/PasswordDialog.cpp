/*
 * Builds the password box: a wrapped prompt text above a PasswordPrompt whose check lambda tests
 * the typed text against the PasswordCheck and, on a match, upgrades the stored password. The
 * prompt's accepted and cancelled signals end the dialog through accept and reject; ask beeps and
 * runs the box modally.
 */
#include "notlar/gui/PasswordDialog.h"

#include "core/gui/MaskedLineEdit.h"
#include "core/gui/widgets/PasswordPrompt.h"
#include "notlar/PasswordGate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace ajanda::notlar {

PasswordDialog::PasswordDialog(const PasswordCheck& check, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NotepadPasswordDialog"));
    setWindowTitle(check.title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    auto* text = new QLabel(passwordPromptText(), this);
    text->setWordWrap(true);
    text->setFixedWidth(360);

    // The lambda captures this copy, so it does not depend on the caller's reference staying
    // alive.
    const PasswordCheck c = check;
    m_prompt = new gui::PasswordPrompt(
        QLatin1Char('*'), QStringLiteral("&Tamam"), QStringLiteral("İ&ptal"),
        [this, c](const QString& typed) {
            m_emptyEntry = typed.isEmpty();
            if (!passwordMatches(c, typed))
                return false;
            // The upgrade runs only after a match and before the prompt is told to accept.
            upgradeStoredPassword(c, typed);
            return true;
        },
        this);
    // Reads m_emptyEntry, which the check lambda sets, so an empty entry rejects while any other
    // failed entry only beeps.
    m_prompt->setWarning([this] {
        if (m_emptyEntry)
            reject();
        else
            QApplication::beep();
    });
    passwordBox()->setAccessibleName(QStringLiteral("Yetki şifresi"));
    text->setBuddy(passwordBox());

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(text);
    lay->addWidget(m_prompt);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_prompt, &gui::PasswordPrompt::accepted, this, &QDialog::accept);
    connect(m_prompt, &gui::PasswordPrompt::cancelled, this, &QDialog::reject);

    // adjustSize comes first so that frameGeometry has the final size before it is centred on the
    // primary screen's free area; with no primary screen the dialog stays where it is.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    passwordBox()->setFocus();
}

gui::MaskedLineEdit* PasswordDialog::passwordBox() const { return m_prompt->box(); }

bool PasswordDialog::ask(const PasswordCheck& check)
{
    QApplication::beep();
    PasswordDialog d(check);
    // True only when the dialog ends with accept.
    return d.exec() == QDialog::Accepted;
}

} // namespace ajanda::notlar
