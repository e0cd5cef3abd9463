/*
 * Turns typed passwords into libsodium Argon2 digest strings and checks entries against either a
 * digest or an older plain value. After a successful check, a plain or outdated value can be
 * replaced in the first OPT row and in the shared application state. libsodium is initialised
 * lazily before every call into it.
 */
#include "core/Passwords.h"

#include "core/AppState.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace ajanda::core {

namespace {

// Interactive limits: a fraction of a second and 64 MiB on a desktop, which
// is what a password typed at start-up can afford.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void ensureSodium()
{
    // sodium_init runs once and its result is kept, so a failed initialisation throws again on
    // every later call.
    static const int rc = sodium_init();
    if (rc < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString& typed)
{
    ensureSodium();
    const QByteArray pw = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The digest is a NUL-terminated ASCII string with a fresh random salt, so two digests of one
    // password differ; Latin-1 conversion keeps it byte for byte.
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("password digest failed");
    return QString::fromLatin1(out);
}

bool isPasswordDigest(const QString& stored)
{
    // Decided by prefix alone; anything else, empty text included, is handled as a plain value.
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

bool checkPassword(const QString& stored, const QString& typed)
{
    if (!isPasswordDigest(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray digest = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    // Verification returns 0 only on a match; a digest libsodium cannot parse also fails.
    return crypto_pwhash_str_verify(digest.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) ==
           0;
}

bool isStoredPasswordSet(const QString& stored)
{
    if (stored.isEmpty())
        return false;
    // A plain value counts as set when non-empty. A digest counts unless the empty password
    // verifies against it, which costs one full Argon2 computation.
    return !(isPasswordDigest(stored) && checkPassword(stored, QString()));
}

bool needsRehash(const QString& stored)
{
    if (!isPasswordDigest(stored))
        return true;
    ensureSodium();
    const QByteArray digest = stored.toLatin1();
    // Non-zero covers both a digest made with other limits and one libsodium cannot parse.
    return crypto_pwhash_str_needs_rehash(digest.constData(), kOpsLimit, kMemLimit) != 0;
}

QString upgradeStoredPassword(const db::Database& db, const QString& field, const QString& stored,
                              const QString& typed)
{
    if (!needsRehash(stored) || !db.isOpen())
        return stored;
    try {
        // The digest is computed before the transaction opens. An empty OPT table returns before
        // the commit, and any std::exception from hashing or writing returns the old value. Only
        // the first OPT row is edited.
        const QString digest = hashPassword(typed);
        auto tx = db.transaction();
        db::Recordset rs = db.openTable(QStringLiteral("OPT"));
        if (rs.isEmpty())
            return stored;
        rs.moveFirst();
        rs.edit();
        rs.setValue(field, digest);
        rs.update();
        tx.commit();
        return digest;
    } catch (const std::exception&) {
        return stored;
    }
}

bool acceptOpeningPassword(const QString& typed)
{
    AppState& a = app();
    if (!checkPassword(a.openingPassword, typed))
        return false;
    const QString upgraded = upgradeStoredPassword(a.jetDatabase, QStringLiteral("OP1"), a.openingPassword, typed);
    if (upgraded != a.openingPassword) {
        a.openingPassword = upgraded;
        // The open OPT record is requeried so it reflects the new digest.
        if (a.optRecord.isOpen())
            a.optRecord.requery();
    }
    return true;
}

} // namespace ajanda::core
