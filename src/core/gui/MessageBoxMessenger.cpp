/*
 * Implements the messenger with modal QMessageBoxes parented to the active window; the animation
 * argument is ignored. say shows one "Tamam" button. ask builds the button set, sets a default,
 * and maps the clicked button back to an Answer.
 */
#include "core/gui/MessageBoxMessenger.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ajanda::gui {

namespace {

QMessageBox::Icon iconFor(int style)
{
    // Only the bits under 0x70 choose the icon, so other flags in the style do not matter; an
    // unmatched value gives no icon.
    switch (style & 0x70) {
    case core::StyleError: return QMessageBox::Critical;
    case core::StyleQuestion: return QMessageBox::Question;
    case core::StyleWarning: return QMessageBox::Warning;
    case core::StyleInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

void MessageBoxMessenger::say(const QString&, const QString& text, int style, const QString& title)
{
    // An empty text shows nothing at all.
    if (text.isEmpty())
        return;
    QMessageBox box(iconFor(style), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("&Tamam"), QMessageBox::AcceptRole);
    box.exec();
}

core::Answer MessageBoxMessenger::ask(const QString&, const QString& text, const QString& title, core::Buttons buttons,
                                      int style, core::Answer defaultAnswer)
{
    QMessageBox box(iconFor(style), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* ok = nullptr;
    switch (buttons) {
    case core::Buttons::Ok:
        ok = box.addButton(QStringLiteral("&Tamam"), QMessageBox::AcceptRole);
        break;
    case core::Buttons::OkCancel:
        ok = box.addButton(QStringLiteral("&Tamam"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("İ&ptal"), QMessageBox::RejectRole);
        break;
    case core::Buttons::YesNoCancel:
        yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
        box.addButton(QStringLiteral("İ&ptal"), QMessageBox::RejectRole);
        break;
    case core::Buttons::YesNo:
        yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
        // Only YesNo has no cancel-role button, so Escape is tied to "Hayır".
        box.setEscapeButton(no);
        break;
    }
    // A default applies only when that button exists; a default of Ok or Cancel leaves the box's
    // own choice.
    if (defaultAnswer == core::Answer::No && no)
        box.setDefaultButton(qobject_cast<QPushButton*>(no));
    else if (defaultAnswer == core::Answer::Yes && yes)
        box.setDefaultButton(qobject_cast<QPushButton*>(yes));
    box.exec();
    QAbstractButton* chosen = box.clickedButton();
    if (chosen && chosen == yes)
        return core::Answer::Yes;
    if (chosen && chosen == no)
        return core::Answer::No;
    if (chosen && chosen == ok)
        return core::Answer::Ok;
    // Anything else, whether the İptal button, Escape, or closing the box, gives No for YesNo and
    // Cancel otherwise; e.g. OkCancel closed with Escape gives Cancel.
    if (buttons == core::Buttons::YesNo)
        return core::Answer::No;
    return core::Answer::Cancel;
}

} // namespace ajanda::gui
