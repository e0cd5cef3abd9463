#pragma once

#include "core/SettingKeys.h"

#include <QString>
#include <functional>

// The authority password guards chosen windows and commands according to the
// flags of the settings section "authority". With no authority password set
// every question is granted at once, without a dialog.
namespace ajanda::core {

// Shows the authority dialog and waits for it to close (a modal wait). The
// dialog sets app().authorityGranted. The application installs its dialog;
// tests install a double. Without one, a question that needs the dialog is
// refused.
using AuthorityPrompt = std::function<void()>;
AuthorityPrompt setAuthorityPrompt(AuthorityPrompt prompt); // returns the previous one

// Shows the authority dialog when app().authorityPassword is not empty;
// otherwise does nothing (the caller's authorityGranted stays as it is).
void askAuthority();

// The guarded action: authorityGranted = true, askAuthority, and the result.
bool requireAuthority();

// The dialog's check of a typed entry against app().authorityPassword. Sets
// authorityGranted; on success upgrades an older plain value in OPT.yetsifre
// (and in "authority"/"password" when that holds one) to its digest.
bool acceptAuthorityEntry(const QString& typed);

// A flag of section "authority" is on ("1").
bool authorityFlag(const QString& key);

// The checks the windows make before a guarded command:
bool authorizeEdit();     // "correcterase": every edit command
bool authorizeDelete();   // "correcterase2": every delete command
bool authorizeOldDate();  // "olddate": an entry dated other than today

// Before opening a window: when the window is not open yet and its flag is
// set, asks for authority. `flagKey` is "openfile0" ... "openfile8", or
// "password" (the settings window, guarded while that value is not empty),
// or empty for windows without a guard.
bool authorizeWindow(const QString& flagKey, const QString& windowName);
// The same with the flag's key (keys::AuthorityOpenFile0 ...,
// keys::AuthorityPassword); nullptr for windows without a guard.
bool authorizeWindow(const SettingKey* flag, const QString& windowName);

} // namespace ajanda::core
