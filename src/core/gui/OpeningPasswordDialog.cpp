#include "core/gui/OpeningPasswordDialog.h"

#include "core/Messenger.h"
#include "core/Passwords.h"
#include "core/gui/MaskedLineEdit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ajanda::gui {

OpeningPasswordDialog::OpeningPasswordDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zeltrano - Ajanda"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("OpeningPasswordDialog"));

    auto* welcome = new QLabel(QStringLiteral("HOŞGELDİNİZ..."), this);
    QFont f = welcome->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    welcome->setFont(f);
    auto* ask = new QLabel(QStringLiteral("Lütfen program şifrenizi girin..."), this);

    m_box = new MaskedLineEdit(QLatin1Char('?'), this);
    m_box->setMaxLength(10);
    m_box->setToolTip(QStringLiteral("Buraya program şifresini girin"));

    m_ok = new QPushButton(QStringLiteral("&Tamam"), this);
    m_cancel = new QPushButton(QStringLiteral("İ&ptal"), this);
    m_ok->setDefault(true); // Enter in the box presses it
    m_cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(welcome);
    lay->addWidget(ask);
    lay->addWidget(m_box);
    lay->addLayout(buttons);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &OpeningPasswordDialog::tryPassword);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    m_box->setFocus();
}

void OpeningPasswordDialog::tryPassword()
{
    if (core::acceptOpeningPassword(m_box->text())) {
        m_box->clear();
        accept();
        return;
    }
    core::PelkYardimci({}, QStringLiteral("Girdiğiniz şifre yanlış."), QStringLiteral("48"),
                       QStringLiteral("Yanlış şifre !!!"));
    m_box->clear();
    m_box->setFocus();
}

} // namespace ajanda::gui
