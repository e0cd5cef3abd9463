/*
 * Decides whether a guarded action may go ahead. Settings flags name the guarded actions, and each
 * one calls requireAuthority. That call marks authority as granted, then lets the installed prompt
 * decide when an authority password is stored. acceptAuthorityEntry checks a typed password, sets
 * the granted flag from the result and upgrades the stored forms of the password.
 */
#include "core/Authority.h"

#include "core/AppState.h"
#include "core/Passwords.h"
#include "core/RegistryPassword.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"

namespace ajanda::core {

namespace {
AuthorityPrompt& prompt()
{
    static AuthorityPrompt p;
    return p;
}

const QString kSection = QStringLiteral("authority");
} // namespace

AuthorityPrompt setAuthorityPrompt(AuthorityPrompt p)
{
    AuthorityPrompt old = std::move(prompt());
    prompt() = std::move(p);
    return old;
}

void askAuthority()
{
    // With no authority password stored nothing is asked, and the granted flag keeps the value the
    // caller set.
    if (!isStoredPasswordSet(app().authorityPassword))
        return;
    if (!prompt()) {
        // Without a prompt a stored password cannot be entered, so the request is refused.
        app().authorityGranted = false;
        return;
    }
    prompt()();
}

bool requireAuthority()
{
    // Starts from granted; askAuthority, or a prompt through acceptAuthorityEntry, can clear the
    // flag before it is read back.
    app().authorityGranted = true;
    askAuthority();
    return app().authorityGranted;
}

bool acceptAuthorityEntry(const QString& typed)
{
    AppState& a = app();
    if (!checkPassword(a.authorityPassword, typed)) {
        a.authorityGranted = false;
        return false;
    }
    a.authorityGranted = true;
    const QString upgraded = upgradeStoredPassword(a.jetDatabase, QStringLiteral("yetsifre"), a.authorityPassword, typed);
    // When the returned form differs from the stored one, the cached copy is replaced and an open
    // OPT recordset is requeried.
    if (upgraded != a.authorityPassword) {
        a.authorityPassword = upgraded;
        if (a.optRecord.isOpen())
            a.optRecord.requery();
    }
    // The registry copy guards the settings window and is read by the
    // notepad; an older scrambled value there becomes the digest too.
    Settings s;
    const QString reg = s.text(keys::AuthorityPassword);
    if (!reg.isEmpty() && !isPasswordDigest(reg)) {
        // A failed write of the registry copy is ignored, because the entry has already been
        // accepted.
        try {
            s.set(keys::AuthorityPassword, isPasswordDigest(upgraded) ? upgraded : hashPassword(typed));
        } catch (const std::exception&) {
        }
    }
    return true;
}

bool authorityFlag(const QString& key) { return Settings().isOn(kSection, key); }

bool authorizeEdit() { return !Settings().isOn(keys::AuthorityCorrectErase) || requireAuthority(); }

bool authorizeDelete() { return !Settings().isOn(keys::AuthorityCorrectErase2) || requireAuthority(); }

bool authorizeOldDate() { return !Settings().isOn(keys::AuthorityOldDate) || requireAuthority(); }

bool authorizeWindow(const QString& flagKey, const QString& windowName)
{
    // An empty flag key means no guard, and a window that is already open is let through without
    // asking again.
    if (flagKey.isEmpty())
        return true;
    if (!windowName.isEmpty() && WindowRegistry::instance().isOpen(windowName))
        return true;
    bool guarded = false;
    // The key "password", in any letter case, is guarded by a password value stored in the
    // settings; any other key is guarded by its on/off flag.
    if (flagKey.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
        // The digest of the empty text (and the older empty form) is no password.
        guarded = readRegistryPassword(Settings().value(kSection, flagKey)).kind != RegistryPassword::Kind::None;
    else
        guarded = authorityFlag(flagKey);
    return !guarded || requireAuthority();
}

bool authorizeWindow(const SettingKey* flag, const QString& windowName)
{
    return authorizeWindow(flag ? QString::fromUtf8(flag->key) : QString(), windowName);
}

} // namespace ajanda::core
