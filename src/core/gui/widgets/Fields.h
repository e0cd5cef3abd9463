#pragma once

#include <QString>

class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;

namespace ajanda::gui {

// What an input box of a window is told when it is set up; empty or zero
// members leave the box's own value.
struct FieldSetup {
    const char* name = nullptr; // object name, as the rest of the program calls the box
    QString accessibleName;
    QString toolTip;
    int maxLength = 0; // for a line edit, or an editable combo box's line
};

// Applies `setup` to `input`.
void setUpField(QWidget* input, const FieldSetup& setup);

// Sets up `input` and gives it its caption: a label beside it (in the same
// parent) whose mnemonic moves the focus to it. The caption, to be laid out.
QLabel* labelledField(const QString& caption, QWidget* input, const FieldSetup& setup);

// A date picker in the program's date format, with its calendar.
QDateEdit* dateBox(const char* name, const QString& accessibleName, QWidget* parent);

// A command button: the caption with its mnemonic, the accessible name the
// caption without it, an optional tool tip; never pressed by Enter in
// another box of the window.
QPushButton* commandButton(const QString& caption, const char* name, QWidget* parent, const QString& toolTip = {});
QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent, const QString& toolTip = {});

} // namespace ajanda::gui
