/*
 * Helpers that build and set up the standard pieces of a window. They cover input boxes given a
 * name, length, tool tip and accessible name, labels bound to their boxes by mnemonic, date
 * pickers in the program's format, and command buttons.
 */
#include "core/gui/widgets/Fields.h"

#include "core/Formats.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ajanda::gui {

void setUpField(QWidget* input, const FieldSetup& setup)
{
    if (setup.name)
        input->setObjectName(QString::fromLatin1(setup.name));
    // A maximum length reaches only a line edit or a combo box with an editable line; other
    // widgets ignore it.
    if (setup.maxLength > 0) {
        if (auto* line = qobject_cast<QLineEdit*>(input))
            line->setMaxLength(setup.maxLength);
        else if (auto* combo = qobject_cast<QComboBox*>(input); combo && combo->lineEdit())
            combo->lineEdit()->setMaxLength(setup.maxLength);
    }
    if (!setup.toolTip.isEmpty())
        input->setToolTip(setup.toolTip);
    if (!setup.accessibleName.isEmpty())
        input->setAccessibleName(setup.accessibleName);
}

QLabel* labelledField(const QString& caption, QWidget* input, const FieldSetup& setup)
{
    setUpField(input, setup);
    // The label takes the input's current parent, so the input should already be placed in its
    // window.
    auto* label = new QLabel(caption, input->parentWidget());
    label->setBuddy(input);
    return label;
}

QDateEdit* dateBox(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(core::qtDateFormat());
    d->setCalendarPopup(true);
    d->setAccessibleName(accessibleName);
    return d;
}

QPushButton* commandButton(const QString& caption, const char* name, QWidget* parent, const QString& toolTip)
{
    // The name is read as Latin-1 before the QString overload builds the button.
    return commandButton(caption, QString::fromLatin1(name), parent, toolTip);
}

QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent, const QString& toolTip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Worked: the caption "&Sil " gives the accessible name "Sil".
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')).trimmed());
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    b->setAutoDefault(false);
    return b;
}

} // namespace ajanda::gui
