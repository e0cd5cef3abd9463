/*
 * Lays out a bold welcome line, a request line and a PasswordPrompt. It maps the prompt's accepted
 * and cancelled signals onto accept and reject, so exec() returns Accepted only after the check
 * has passed. The check defaults to core::acceptOpeningPassword when none is given.
 */
#include "core/gui/OpeningPasswordDialog.h"

#include "core/Messenger.h"
#include "core/Passwords.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/widgets/PasswordPrompt.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ajanda::gui {

OpeningPasswordDialog::OpeningPasswordDialog(QWidget* parent, std::function<bool(const QString&)> check)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zeltrano - Ajanda"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("OpeningPasswordDialog"));

    auto* welcome = new QLabel(QStringLiteral("HOŞGELDİNİZ..."), this);
    QFont f = welcome->font();
    f.setBold(true);
    // The welcome line is 1.3 times the default size, e.g. 9 pt becomes 11.7 pt.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    welcome->setFont(f);
    auto* ask = new QLabel(QStringLiteral("Lütfen program şifrenizi girin..."), this);

    auto* prompt = new PasswordPrompt(QLatin1Char('?'), QStringLiteral("&Tamam"), QStringLiteral("İ&ptal"),
                                      check ? std::move(check) : std::function<bool(const QString&)>(&core::acceptOpeningPassword),
                                      this);
    // Called by the prompt on each wrong entry.
    prompt->setWarning([] {
        core::PelkYardimci({}, QStringLiteral("Girdiğiniz şifre yanlış."), QStringLiteral("48"),
                           QStringLiteral("Yanlış şifre !!!"));
    });
    m_box = prompt->box();
    m_ok = prompt->okButton();
    m_cancel = prompt->cancelButton();
    m_box->setToolTip(QStringLiteral("Buraya program şifresini girin"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(welcome);
    lay->addWidget(ask);
    lay->addWidget(prompt);
    // The fixed-size constraint keeps the dialog at its layout's size hint, so it cannot be
    // resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(prompt, &PasswordPrompt::accepted, this, &QDialog::accept);
    connect(prompt, &PasswordPrompt::cancelled, this, &QDialog::reject);

    // The size has to be final before frameGeometry is read for centring.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    // The password box gets focus so typing starts at once.
    m_box->setFocus();
}

} // namespace ajanda::gui
