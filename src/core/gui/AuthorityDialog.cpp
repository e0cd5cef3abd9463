/*
 * Asks the authority password in an application-modal dialog. ask() runs the dialog on the stack
 * and waits; the answer is left in app().authorityGranted. PasswordPrompt checks each entry with
 * acceptAuthorityEntry, and its accepted and cancelled signals reach done() through accept() and
 * reject(). While the dialog is up it is registered under Authority and its owner is disabled.
 * done() and the destructor both put the owner back as it was. install() gives ask() to the core
 * as the program's prompt.
 */
#include "core/gui/AuthorityDialog.h"

#include "core/AppState.h"
#include "core/Authority.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/PasswordPrompt.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ajanda::gui {

using core::WindowRegistry;

AuthorityDialog::AuthorityDialog(QWidget* owner) : QDialog(nullptr), m_owner(owner)
{
    // Not a child of the owner: the owner is disabled while this is open,
    // and a disabled parent would disable its dialog too.
    setObjectName(QStringLiteral("AuthorityDialog"));
    setWindowTitle(QStringLiteral("Yetki şifresi ???"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog has no parent, so it must be application-modal to block the rest of the program.
    setWindowModality(Qt::ApplicationModal);

    auto* ask = new QLabel(QStringLiteral("Lütfen yetki şifresini girin..."), this);
    QFont f = ask->font();
    f.setBold(true);
    ask->setFont(f);
    auto* note = new QLabel(QStringLiteral("(Bu bölümü, dosyayı veya komutu sadece işletme sahibi veya yöneticisi "
                                           "kullanabilir... Yetki sınırlamasını ve şifresini Ayarlar dosyasında yer "
                                           "alan Yetkiler bölümünden değiştirebilirsiniz...)"),
                            this);
    note->setWordWrap(true);
    note->setMaximumWidth(360);
    // A wrong entry beeps.
    auto* prompt = new PasswordPrompt(QLatin1Char('*'), QStringLiteral("Tamam"), QStringLiteral("İptal"),
                                      &core::acceptAuthorityEntry, this);
    m_box = prompt->box();
    m_ok = prompt->okButton();
    m_cancel = prompt->cancelButton();

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(ask);
    lay->addWidget(note);
    lay->addWidget(prompt);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(prompt, &PasswordPrompt::accepted, this, &QDialog::accept);
    connect(prompt, &PasswordPrompt::cancelled, this, &QDialog::reject);

    // The dialog is registered before the owner is disabled, so ask() refuses a second question
    // from then on.
    WindowRegistry::instance().opened(QString::fromLatin1(WindowRegistry::Authority), this);
    if (m_owner) {
        // Only an owner that was enabled is enabled again later; one that was already disabled
        // stays disabled.
        m_ownerWasEnabled = m_owner->isEnabled();
        m_owner->setEnabled(false);
    }
    m_box->setFocus();
}

AuthorityDialog::~AuthorityDialog()
{
    // The owner is also restored here, for a dialog destroyed without passing through done().
    restoreOwner();
    WindowRegistry& reg = WindowRegistry::instance();
    if (reg.window(QString::fromLatin1(WindowRegistry::Authority)) == this)
        reg.closed(QString::fromLatin1(WindowRegistry::Authority));
}

void AuthorityDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // adjustSize() runs first, so frameGeometry() already has the final size when the dialog is
    // centred.
    adjustSize();
    QRect area;
    // The dialog centres on the visible owner, or else on the primary screen's free area. With
    // neither, it stays where it is.
    if (m_owner && m_owner->isVisible())
        area = m_owner->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isValid()) {
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        move(r.topLeft());
    }
    // The box takes focus again because showing the dialog can move focus.
    m_box->setFocus();
}

void AuthorityDialog::restoreOwner()
{
    if (m_owner && m_ownerWasEnabled)
        m_owner->setEnabled(true);
}

void AuthorityDialog::done(int result)
{
    // Authority stays granted only when the dialog was accepted and the prompt had already granted
    // it. A cancel or a close clears it.
    core::app().authorityGranted = result == QDialog::Accepted && core::app().authorityGranted;
    restoreOwner();
    // The entry is removed before the animation starts, so isOpen() is already false while the
    // dialog shrinks.
    WindowRegistry::instance().closed(QString::fromLatin1(WindowRegistry::Authority));
    // When the animation starts, its finish calls the base done() directly. This override does not
    // run twice, and the owner and flag are not touched again.
    if (!closeWithEffect(this, 20, [this, result] { QDialog::done(result); }))
        return;
    QDialog::done(result);
}

void AuthorityDialog::ask()
{
    // A second question while one is open is refused rather than stacked.
    if (WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Authority))) {
        // A refused question counts as not granted.
        core::app().authorityGranted = false;
        return;
    }
    // exec() blocks until the dialog is done. The destructor then runs when ask() returns.
    AuthorityDialog d(mainFrame());
    d.exec();
}

void AuthorityDialog::install() { core::setAuthorityPrompt(&AuthorityDialog::ask); }

} // namespace ajanda::gui
