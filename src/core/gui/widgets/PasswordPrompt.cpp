/*
 * Puts a masked entry box and an OK and a cancel button into one widget and sends OK, or Enter in
 * the box, through tryEntry, which hands the box text to the caller's check and then either
 * signals acceptance or runs the warning hook.
 */
#include "core/gui/widgets/PasswordPrompt.h"

#include "core/gui/MaskedLineEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ajanda::gui {

PasswordPrompt::PasswordPrompt(QChar mask, const QString& okCaption, const QString& cancelCaption, Check check,
                               QWidget* dialog)
    : QWidget(dialog), m_check(std::move(check)), m_warning([] { QApplication::beep(); })
{
    m_box = new MaskedLineEdit(mask, this);
    m_box->setMaxLength(kMaxLength);
    m_ok = new QPushButton(okCaption, this);
    m_cancel = new QPushButton(cancelCaption, this);
    m_ok->setDefault(true); // Enter in the box presses it
    // With auto-default off, giving the cancel button the focus does not make it the default
    // button, so Enter keeps pressing OK.
    m_cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_box);
    lay->addLayout(buttons);
    // Focus given to the prompt itself is passed on to the box.
    setFocusProxy(m_box);

    connect(m_ok, &QPushButton::clicked, this, &PasswordPrompt::tryEntry);
    connect(m_cancel, &QPushButton::clicked, this, &PasswordPrompt::cancelled);
}

void PasswordPrompt::setWarning(std::function<void()> warning) { m_warning = std::move(warning); }

void PasswordPrompt::tryEntry()
{
    // A prompt built with an empty Check treats every entry as wrong. The box is emptied before
    // accepted() so that a handler showing the prompt again finds it blank.
    if (m_check && m_check(m_box->text())) {
        m_box->clear();
        Q_EMIT accepted();
        return;
    }
    if (m_warning)
        m_warning();
    // The box is emptied on both paths, so a typed entry never stays in the widget.
    m_box->clear();
    m_box->setFocus();
}

} // namespace ajanda::gui
