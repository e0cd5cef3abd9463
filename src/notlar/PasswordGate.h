#pragma once

#include "core/RegistryPassword.h"

#include <QList>
#include <QString>

// The passwords the notepad may ask for before it opens: first the one of
// the maker's other program ("zeltrano"/"authority": "openfile19" and
// "password"), then the agenda's authority password ("ajanda"/"authority":
// "openfile6" and "password"). A password is asked only when its flag is
// "1" and a password is stored.
namespace ajanda::notlar {

struct PasswordCheck {
    QString appKey;             // whose password it is
    QString title;              // the password box's title
    core::RegistryPassword stored;
};

// The checks to pass, in order; empty when the notepad opens at once.
QList<PasswordCheck> passwordChecks();

// True when `typed` is the password: compared through its digest, or
// exactly with an older value; an empty entry is never right, and neither is
// anything for a stored value of neither form.
bool passwordMatches(const PasswordCheck& check, const QString& typed);

// After a right entry of the agenda's password stored in the older
// scrambled form: stores its digest in its place. The other program's value
// is left in the form that program reads.
void upgradeStoredPassword(const PasswordCheck& check, const QString& typed);

// The text of the password box.
QString passwordPromptText();

} // namespace ajanda::notlar
