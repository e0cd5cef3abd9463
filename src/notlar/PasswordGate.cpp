/*
 * Builds the list of password checks the notepad must pass, compares typed entries against each
 * stored value by its kind, and rewrites the agenda's older stored form as a digest after a right
 * entry. Callers take the checks from passwordChecks, test each entry with passwordMatches, and
 * only then call upgradeStoredPassword.
 */
#include "notlar/PasswordGate.h"

#include "core/Passwords.h"
#include "core/Settings.h"

namespace ajanda::notlar {

namespace {

const QString kAgendaKey = QStringLiteral("ajanda");
const QString kCompanionKey = QStringLiteral("zeltrano");
const QString kSection = QStringLiteral("authority");
const QString kPassword = QStringLiteral("password");

} // namespace

QList<PasswordCheck> passwordChecks()
{
    QList<PasswordCheck> out;
    const core::Settings companion(kCompanionKey);
    // A missing flag reads as "0", so the other program's password is asked only when its flag is
    // "1".
    if (companion.value(kSection, QStringLiteral("openfile19"), QStringLiteral("0")).trimmed() == u"1") {
        PasswordCheck c{kCompanionKey, QStringLiteral("Zeltrano Yetki şifresi ???"),
                        core::readRegistryPassword(companion.value(kSection, kPassword),
                                                   core::companionScrambledForm())};
        // Only a stored value of kind None drops the check; an unrecognised value stays in the
        // list, and passwordMatches refuses every entry for it.
        if (c.stored.kind != core::RegistryPassword::Kind::None)
            out << c;
    }
    const core::Settings agenda(kAgendaKey);
    if (agenda.text(core::keys::AuthorityOpenFile6).trimmed() == u"1") {
        PasswordCheck c{kAgendaKey, QStringLiteral("Zeltrano Ajanda Yetki şifresi ???"),
                        core::readRegistryPassword(agenda.text(core::keys::AuthorityPassword),
                                                   core::agendaScrambledForm())};
        if (c.stored.kind != core::RegistryPassword::Kind::None)
            out << c;
    }
    return out;
}

bool passwordMatches(const PasswordCheck& check, const QString& typed)
{
    if (typed.isEmpty())
        return false;
    switch (check.stored.kind) {
    case core::RegistryPassword::Kind::Digest:
        return core::checkPassword(check.stored.value, typed);
    case core::RegistryPassword::Kind::Typed:
        return typed == check.stored.value;
    case core::RegistryPassword::Kind::None:
    case core::RegistryPassword::Kind::Unrecognised:
        break;
    }
    return false;
}

void upgradeStoredPassword(const PasswordCheck& check, const QString& typed)
{
    // The typed text is hashed as given, without being checked here, so this call must follow a
    // successful passwordMatches.
    if (check.appKey != kAgendaKey || check.stored.kind != core::RegistryPassword::Kind::Typed)
        return;
    try {
        // An exception from hashing or writing is swallowed: the user has already passed, and the
        // typed form stays stored and keeps matching.
        core::Settings(kAgendaKey).set(core::keys::AuthorityPassword, core::hashPassword(typed));
    } catch (const std::exception&) {
        // The entry stays right; the older form is replaced another time.
    }
}

QString passwordPromptText()
{
    return QStringLiteral("Lütfen yetki şifresini girin...") + QStringLiteral("\n\n")
           + QStringLiteral("(Bu bölümü, dosyayı veya komutu sadece işletme sahibi veya yöneticisi kullanabilir... "
                            "Yetki sınırlamasını ve şifresini Ayarlar dosyasında yer alan Yetkiler bölümünden "
                            "değiştirebilirsiniz...)");
}

} // namespace ajanda::notlar
