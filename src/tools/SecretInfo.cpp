/*
 * Seals each secret field with XChaCha20-Poly1305 under a random 32-byte data key, and keeps that
 * key in OPT.anahtar wrapped by a second key that Argon2id derives from the password. SecretKey
 * holds key bytes in sodium_malloc memory. The secretcrypto functions turn field text into "$xc1$"
 * base64 values and the data key into a six-part key text. SecretInfo reads and writes OPT and
 * gizlinot through db::Database with the data key in m_key, which only setFirstPassword and unlock
 * set. Every record call that opens or seals goes through key(), which throws Locked until then,
 * and each write runs in a transaction of its own.
 */
#include "tools/SecretInfo.h"

#include "core/Passwords.h"
#include "engine/DbError.h"

#include <sodium.h>

#include <QByteArray>
#include <QVariant>

#include <new>

namespace ajanda::tools {

namespace {

// Marks a sealed field value; isSealed, anySealedRow and sealPlainRows all test for exactly these
// five characters, so changing it would make values already stored read as plain text.
const QLatin1String kSealPrefix("$xc1$");
// First "$"-separated part of a key text; unwrapKey refuses any text whose first part differs.
const QLatin1String kKeyVersion("xk1");
// Nonce length, stored in front of each sealed value and in its own part of the key text.
constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
// Authentication tag length, appended to every ciphertext by the encrypt call.
constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kSalt = crypto_pwhash_SALTBYTES;

// New keys are derived with the interactive limits (a fraction of a second
// and 64 MiB). A key text may name others, within sane bounds, so that a
// stronger setting later still opens older files, and a tampered one cannot
// make the program allocate without limit.
constexpr unsigned long long kOps = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
constexpr unsigned long long kOpsMax = crypto_pwhash_OPSLIMIT_SENSITIVE;
// 1 GiB: the highest memory limit unwrapKey accepts from a key text.
constexpr size_t kMemMax = size_t(1) << 30;

void ensureSodium()
{
    // The static local runs sodium_init once and keeps its result, so a failed initialisation
    // throws on this and every later call.
    static const int rc = sodium_init();
    if (rc < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

// Wipes a byte array that held clear text or key material.
void wipe(QByteArray& bytes)
{
    // Zeroes the bytes in place before clear() lets them go; an empty array has nothing to zero.
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

// Builds "gizlinot", 0x1f, the field name, 0x1f, the title; for field gizlinot3 of title "Bank"
// that is "gizlinot\x1fgizlinot3\x1fBank", so a value opens only under the same field and title.
QByteArray associatedData(const QString& field, const QString& title)
{
    QByteArray ad("gizlinot");
    ad += '\x1f';
    ad += field.toUtf8();
    ad += '\x1f';
    ad += title.toUtf8();
    return ad;
}

std::optional<QByteArray> fromBase64(const QString& text)
{
    // toLatin1 turns characters outside Latin-1 into '?', which is not base64, and
    // AbortOnBase64DecodingErrors then fails the decode instead of skipping the character.
    const auto r = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return std::nullopt;
    return *r;
}

// The wrapping key of `password` under `salt` and the limits.
bool deriveKey(unsigned char* out, const QString& password, const QByteArray& salt, unsigned long long ops, size_t mem)
{
    // A UTF-8 copy of the password is hashed and wiped afterwards; false when crypto_pwhash fails,
    // for instance when it cannot allocate `mem`.
    QByteArray pw = password.toUtf8();
    const int rc = crypto_pwhash(out, SecretKey::kBytes, pw.constData(), static_cast<unsigned long long>(pw.size()),
                                 reinterpret_cast<const unsigned char*>(salt.constData()), ops, mem,
                                 crypto_pwhash_ALG_ARGON2ID13);
    wipe(pw);
    return rc == 0;
}

// "gizlinot0, gizlinot1, ..., gizlinot7" in index order, so a query selecting the title first
// reads field i at column 1 + i.
QString fieldList()
{
    QStringList names;
    for (int i = 0; i < kSecretFieldCount; ++i)
        names << SecretInfo::fieldName(i);
    return names.join(QStringLiteral(", "));
}

// Trimmed, then cut to 75 characters; find, exists, save and remove all key by this form, so "
// Bank " and "Bank" name the same row.
QString normalisedTitle(const QString& title) { return title.trimmed().left(kSecretTitleMax); }

QString normalisedField(int i, const QString& text)
{
    // Fields 0 to 6 are cut to 75 characters and field 7, the note, to 64000.
    return text.trimmed().left(i < kSecretLineCount ? kSecretLineMax : kSecretNoteMax);
}

} // namespace

// ---------------------------------------------------------------- key

SecretKey::SecretKey()
{
    // libsodium must be initialised before sodium_malloc.
    ensureSodium();
    // A failed allocation throws, so a constructed SecretKey always has usable m_bytes.
    m_bytes = static_cast<unsigned char*>(sodium_malloc(kBytes));
    if (!m_bytes)
        throw std::bad_alloc();
}

SecretKey::~SecretKey()
{
    sodium_free(m_bytes); // wipes before it frees
}

std::unique_ptr<SecretKey> SecretKey::random()
{
    auto k = std::make_unique<SecretKey>();
    // Fills all 32 bytes with random key material.
    crypto_aead_xchacha20poly1305_ietf_keygen(k->data());
    return k;
}

// ---------------------------------------------------------------- crypto

namespace secretcrypto {

bool isSealed(const QString& stored) { return stored.startsWith(kSealPrefix); }

QString seal(const SecretKey& key, const QString& field, const QString& title, const QString& text)
{
    if (text.isEmpty())
        return {};
    ensureSodium();
    QByteArray plain = text.toUtf8();
    const QByteArray ad = associatedData(field, title);
    // Layout nonce, ciphertext, tag: a 5-byte text gives 24 + 5 + 16 = 45 bytes, 60 base64
    // characters, 65 with the prefix.
    QByteArray out(int(kNonce + size_t(plain.size()) + kTag), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    // A fresh random nonce for each seal, so sealing the same text twice gives different values.
    randombytes_buf(nonce, kNonce);
    unsigned long long len = 0;
    // The ciphertext and tag are written just after the nonce in the same buffer.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + kNonce, &len, reinterpret_cast<const unsigned char*>(plain.constData()),
        static_cast<unsigned long long>(plain.size()), reinterpret_cast<const unsigned char*>(ad.constData()),
        static_cast<unsigned long long>(ad.size()), nullptr, nonce, key.data());
    wipe(plain);
    return kSealPrefix + QString::fromLatin1(out.toBase64());
}

QString open(const SecretKey& key, const QString& field, const QString& title, const QString& stored)
{
    // Values that are not sealed come back unchanged; these are older plain rows until
    // sealPlainRows seals them.
    if (!isSealed(stored))
        return stored;
    ensureSodium();
    const std::optional<QByteArray> raw = fromBase64(stored.mid(kSealPrefix.size()));
    // Fewer bytes than nonce plus tag cannot be a sealed value; seal never makes one, because
    // empty text is not sealed.
    if (!raw || size_t(raw->size()) < kNonce + kTag)
        throw SecretError(SecretError::Damaged, "sealed value damaged");
    const QByteArray ad = associatedData(field, title);
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw->constData());
    // clen counts ciphertext and tag, so the clear text is clen - kTag bytes: 45 raw bytes give
    // clen 21 and 5 bytes of text.
    const size_t clen = size_t(raw->size()) - kNonce;
    QByteArray plain(int(clen - kTag), Qt::Uninitialized);
    unsigned long long len = 0;
    // Fails on a wrong key, on any altered byte, or when the field name or title differs from
    // those used by seal.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &len, nullptr,
                                                   nonce + kNonce, clen,
                                                   reinterpret_cast<const unsigned char*>(ad.constData()),
                                                   static_cast<unsigned long long>(ad.size()), nonce, key.data()) != 0)
        throw SecretError(SecretError::Damaged, "sealed value does not open");
    const QString text = QString::fromUtf8(plain.constData(), qsizetype(len));
    wipe(plain);
    return text;
}

QString wrapKey(const SecretKey& key, const QString& password)
{
    ensureSodium();
    // A fresh salt and nonce for each wrap, so the same key and password never give the same key
    // text twice.
    QByteArray salt(int(kSalt), Qt::Uninitialized);
    randombytes_buf(salt.data(), kSalt);
    QByteArray nonce(int(kNonce), Qt::Uninitialized);
    randombytes_buf(nonce.data(), kNonce);
    // Header "xk1$<ops>$<mem>$<salt>"; base64 never contains '$', so the finished text splits into
    // exactly six parts.
    const QString header = QStringLiteral("%1$%2$%3$%4").arg(kKeyVersion).arg(kOps).arg(kMem).arg(QString::fromLatin1(salt.toBase64()));
    // The header is the associated data, so changing the limits or the salt in the file makes
    // unwrapping fail.
    const QByteArray ad = QByteArrayLiteral("OPT.anahtar\x1f") + header.toLatin1();

    // The wrapping key also lives in guarded memory and is wiped when it leaves scope.
    SecretKey wrapping;
    if (!deriveKey(wrapping.data(), password, salt, kOps, kMem))
        throw std::runtime_error("key derivation failed (out of memory)");
    // 32 key bytes plus the 16-byte tag, 48 bytes.
    QByteArray wrapped(int(SecretKey::kBytes + kTag), Qt::Uninitialized);
    unsigned long long len = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(wrapped.data()), &len, key.data(),
                                               SecretKey::kBytes, reinterpret_cast<const unsigned char*>(ad.constData()),
                                               static_cast<unsigned long long>(ad.size()), nullptr,
                                               reinterpret_cast<const unsigned char*>(nonce.constData()),
                                               wrapping.data());
    return header + QLatin1Char('$') + QString::fromLatin1(nonce.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(wrapped.toBase64());
}

std::unique_ptr<SecretKey> unwrapKey(const QString& keyText, const QString& password)
{
    ensureSodium();
    const QStringList parts = keyText.split(QLatin1Char('$'));
    // Version, ops, mem, salt, nonce and wrapped key; anything else is refused.
    if (parts.size() != 6 || parts[0] != kKeyVersion)
        return nullptr;
    bool okOps = false, okMem = false;
    const unsigned long long ops = parts[1].toULongLong(&okOps);
    const unsigned long long mem = parts[2].toULongLong(&okMem);
    // The limits must lie between libsodium's minimum and the bounds above, so a changed key text
    // cannot ask for unbounded time or memory.
    if (!okOps || !okMem || ops < crypto_pwhash_OPSLIMIT_MIN || ops > kOpsMax || mem < crypto_pwhash_MEMLIMIT_MIN ||
        mem > kMemMax)
        return nullptr;
    const auto salt = fromBase64(parts[3]);
    const auto nonce = fromBase64(parts[4]);
    const auto wrapped = fromBase64(parts[5]);
    // Exact lengths: a 16-byte salt, a 24-byte nonce and 48 wrapped bytes.
    if (!salt || !nonce || !wrapped || size_t(salt->size()) != kSalt || size_t(nonce->size()) != kNonce ||
        size_t(wrapped->size()) != SecretKey::kBytes + kTag)
        return nullptr;
    // Rejoins the first four parts exactly as stored, so the associated data matches what wrapKey
    // bound.
    const QString header = QStringList(parts.mid(0, 4)).join(QLatin1Char('$'));
    const QByteArray ad = QByteArrayLiteral("OPT.anahtar\x1f") + header.toLatin1();

    SecretKey wrapping;
    // A failed derivation also gives nullptr, the same as a wrong password.
    if (!deriveKey(wrapping.data(), password, *salt, ops, size_t(mem)))
        return nullptr;
    auto key = std::make_unique<SecretKey>();
    unsigned long long len = 0;
    // The length check also refuses a result that is not exactly one key long.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            key->data(), &len, nullptr, reinterpret_cast<const unsigned char*>(wrapped->constData()),
            static_cast<unsigned long long>(wrapped->size()), reinterpret_cast<const unsigned char*>(ad.constData()),
            static_cast<unsigned long long>(ad.size()), reinterpret_cast<const unsigned char*>(nonce->constData()),
            wrapping.data()) != 0 ||
        len != SecretKey::kBytes)
        return nullptr;
    return key;
}

} // namespace secretcrypto

// ---------------------------------------------------------------- store

SecretInfo::SecretInfo(db::Database db) : m_db(std::move(db)) {}

SecretInfo::~SecretInfo() = default;

// fieldName(3) is "gizlinot3".
QString SecretInfo::fieldName(int i) { return QStringLiteral("gizlinot%1").arg(i); }

QVariant SecretInfo::optValue(const char* field) const
{
    // The column name is put into the SQL text, not bound; this file passes only "sifre" and
    // "anahtar". A null QVariant comes back when OPT has no row.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT %1 FROM OPT LIMIT 1").arg(QLatin1String(field)));
    return st.next() ? st.value(0) : QVariant();
}

SecretInfo::Mode SecretInfo::mode() const
{
    const QVariant v = optValue("sifre");
    // A Null or an empty sifre both mean no password has been set.
    return v.isNull() || v.toString().isEmpty() ? Mode::FirstTime : Mode::Entry;
}

bool SecretInfo::acceptablePassword(const QString& typed)
{
    // Counts QChar units: 1 to 10, and any white space refuses the password.
    if (typed.isEmpty() || typed.size() > kSecretPasswordMax)
        return false;
    for (QChar c : typed)
        if (c.isSpace())
            return false;
    return true;
}

// Builds "substr(gizlinot0, 1, 5) = ? OR ..." with the prefix bound once per field; a Null field
// never matches.
bool SecretInfo::anySealedRow() const
{
    QStringList conditions;
    for (int i = 0; i < kSecretFieldCount; ++i)
        conditions << QStringLiteral("substr(%1, 1, %2) = ?").arg(fieldName(i)).arg(kSealPrefix.size());
    QVariantList params;
    for (int i = 0; i < kSecretFieldCount; ++i)
        params << QString(kSealPrefix);
    return m_db
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM gizlinot WHERE %1)").arg(conditions.join(QStringLiteral(" OR "))),
                params)
        .toBool();
}

// Seals every field still in clear (rows of earlier versions), by rowid, in
// the caller's transaction. Blank values become Null.
void SecretInfo::sealPlainRows(const SecretKey& k) const
{
    // A row is picked when any field is non-Null and does not start with the prefix.
    QStringList conditions;
    QVariantList params;
    for (int i = 0; i < kSecretFieldCount; ++i) {
        conditions << QStringLiteral("(%1 IS NOT NULL AND substr(%1, 1, %2) <> ?)").arg(fieldName(i)).arg(kSealPrefix.size());
        params << QString(kSealPrefix);
    }
    struct Plain {
        qint64 rowid;
        QString title;
        std::array<QVariant, kSecretFieldCount> values;
    };
    QList<Plain> rows;
    {
        db::Statement st = m_db.prepare(QStringLiteral("SELECT rowid, gizli, %1 FROM gizlinot WHERE %2")
                                            .arg(fieldList(), conditions.join(QStringLiteral(" OR "))));
        st.bind(params);
        while (st.next()) {
            Plain p{st.value(0).toLongLong(), st.value(1).toString(), {}};
            for (int i = 0; i < kSecretFieldCount; ++i)
                p.values[size_t(i)] = st.value(2 + i);
            rows.push_back(std::move(p));
        }
    }
    if (rows.isEmpty())
        return;
    // The clear text is overwritten with zeros where SQLite frees it, not
    // merely unlinked, so it does not linger in the file's free space.
    const int secureDelete = m_db.scalar(QStringLiteral("PRAGMA secure_delete")).toInt();
    m_db.execute(QStringLiteral("PRAGMA secure_delete = 1"));
    // The destructor puts secure_delete back on every exit, exceptions included; a failure there
    // is swallowed because a destructor must not throw.
    struct Restore {
        const db::Database& db;
        int value;
        ~Restore()
        {
            try {
                db.execute(QStringLiteral("PRAGMA secure_delete = %1").arg(value));
            } catch (...) {
            }
        }
    } restore{m_db, secureDelete};
    QStringList sets;
    for (int i = 0; i < kSecretFieldCount; ++i)
        sets << fieldName(i) + QStringLiteral(" = ?");
    db::Statement up =
        m_db.prepare(QStringLiteral("UPDATE gizlinot SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))));
    for (const Plain& p : rows) {
        QVariantList values;
        for (int i = 0; i < kSecretFieldCount; ++i) {
            const QVariant& v = p.values[size_t(i)];
            const QString text = v.isNull() ? QString() : v.toString();
            // A row picked because of one plain field may hold sealed ones too; those are written
            // back unchanged.
            if (secretcrypto::isSealed(text)) {
                values << text;
                continue;
            }
            // Sealed under the title as stored, the same text find and allAllRecords pass to open;
            // a field that trims to empty becomes Null.
            const QString sealed = secretcrypto::seal(k, fieldName(i), p.title, normalisedField(i, text));
            values << (sealed.isNull() ? QVariant() : QVariant(sealed));
        }
        // The rowid is bound last, for the WHERE clause.
        values << p.rowid;
        up.bind(values);
        up.exec();
        // Reset so the same statement can be bound again for the next row.
        up.reset();
    }
}

void SecretInfo::setFirstPassword(const QString& typed)
{
    if (!acceptablePassword(typed))
        throw std::invalid_argument("unacceptable password");
    // The digest and the wrapped key are computed before the transaction opens, so a failure there
    // changes nothing.
    const QString digest = core::hashPassword(typed);
    auto k = SecretKey::random();
    const QString keyText = secretcrypto::wrapKey(*k, typed);
    db::Transaction tx = m_db.transaction();
    m_db.execute(QStringLiteral("UPDATE OPT SET sifre = ?"), {digest});
    m_db.execute(QStringLiteral("UPDATE OPT SET anahtar = ?"), {keyText});
    sealPlainRows(*k);
    tx.commit();
    // The key is kept only after the commit; on an exception the store stays locked.
    m_key = std::move(k);
}

SecretInfo::Unlock SecretInfo::unlock(const QString& typed)
{
    const QVariant storedValue = optValue("sifre");
    const QString stored = storedValue.toString();
    // An empty stored value or an empty typed password is refused without checking.
    if (stored.isEmpty() || typed.isEmpty() || !core::checkPassword(stored, typed))
        return Unlock::WrongPassword;

    const QString keyText = optValue("anahtar").toString();
    std::unique_ptr<SecretKey> k;
    // With no key text there is nothing to unwrap, and the key counts as missing.
    if (!keyText.isEmpty())
        k = secretcrypto::unwrapKey(keyText, typed);
    const bool newKey = !k;
    if (newKey) {
        // A missing or damaged key: only when nothing is sealed under it may
        // it be replaced; otherwise the rows are kept as they are.
        if (anySealedRow())
            return Unlock::KeyDamaged;
        k = SecretKey::random();
    }
    const bool rehash = core::needsRehash(stored);
    {
        db::Transaction tx = m_db.transaction();
        if (rehash)
            m_db.execute(QStringLiteral("UPDATE OPT SET sifre = ?"), {core::hashPassword(typed)});
        if (newKey)
            m_db.execute(QStringLiteral("UPDATE OPT SET anahtar = ?"), {secretcrypto::wrapKey(*k, typed)});
        // Runs on every entry; when no plain row is left it returns before any update.
        sealPlainRows(*k);
        tx.commit();
    }
    // The store becomes unlocked only after the transaction has committed.
    m_key = std::move(k);
    return Unlock::Opened;
}

void SecretInfo::changePassword(const QString& typed)
{
    if (!acceptablePassword(typed))
        throw std::invalid_argument("unacceptable password");
    // key() throws Locked before anything is hashed when the store is locked.
    const SecretKey& k = key();
    const QString digest = core::hashPassword(typed);
    const QString keyText = secretcrypto::wrapKey(k, typed);
    db::Transaction tx = m_db.transaction();
    m_db.execute(QStringLiteral("UPDATE OPT SET sifre = ?"), {digest});
    m_db.execute(QStringLiteral("UPDATE OPT SET anahtar = ?"), {keyText});
    // The rows stay valid because the data key itself does not change, only its wrapping.
    tx.commit();
}

// Destroying the SecretKey frees its memory, and sodium_free wipes it.
void SecretInfo::lock() { m_key.reset(); }

const SecretKey& SecretInfo::key() const
{
    if (!m_key)
        throw SecretError(SecretError::Locked, "secret information is locked");
    return *m_key;
}

std::optional<SecretRecord> SecretInfo::find(const QString& title, bool* damaged) const
{
    // Reset first, so it reports only this call.
    if (damaged)
        *damaged = false;
    // Checked before the title, so a locked store throws even for a blank title.
    const SecretKey& k = key();
    const QString t = normalisedTitle(title);
    if (t.isEmpty())
        return std::nullopt;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT gizli, %1 FROM gizlinot WHERE gizli = ?").arg(fieldList()));
    st.bind({t});
    if (!st.next())
        return std::nullopt;
    SecretRecord r;
    r.title = st.value(0).toString();
    for (int i = 0; i < kSecretFieldCount; ++i) {
        const QVariant v = st.value(1 + i);
        // A Null field stays "" in the record.
        if (v.isNull())
            continue;
        try {
            r.fields[size_t(i)] = secretcrypto::open(k, fieldName(i), r.title, v.toString());
        } catch (const SecretError&) {
            if (damaged)
                *damaged = true;
        }
    }
    return r;
}

bool SecretInfo::exists(const QString& title) const
{
    const QString t = normalisedTitle(title);
    if (t.isEmpty())
        return false;
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM gizlinot WHERE gizli = ?)"), {t}).toBool();
}

bool SecretInfo::save(const SecretRecord& r)
{
    const SecretKey& k = key();
    const QString t = normalisedTitle(r.title);
    if (t.isEmpty())
        throw std::invalid_argument("blank title");
    QVariantList values{t};
    for (int i = 0; i < kSecretFieldCount; ++i) {
        // Sealed under the normalised title t, the same title the row is stored under, before the
        // transaction opens.
        const QString sealed = secretcrypto::seal(k, fieldName(i), t, normalisedField(i, r.fields[size_t(i)]));
        values << (sealed.isNull() ? QVariant() : QVariant(sealed));
    }
    db::Transaction tx = m_db.transaction();
    // Checked inside the transaction, deciding between insert and update.
    const bool add = !exists(t);
    if (add) {
        // Nine marks: the title and the eight fields.
        QStringList marks(kSecretFieldCount + 1, QStringLiteral("?"));
        m_db.execute(QStringLiteral("INSERT INTO gizlinot (gizli, %1) VALUES (%2)")
                         .arg(fieldList(), marks.join(QStringLiteral(", "))),
                     values);
    } else {
        QStringList sets{QStringLiteral("gizli = ?")};
        for (int i = 0; i < kSecretFieldCount; ++i)
            sets << fieldName(i) + QStringLiteral(" = ?");
        // t is bound a second time for the WHERE clause, so the title is rewritten to itself.
        values << t;
        m_db.execute(QStringLiteral("UPDATE gizlinot SET %1 WHERE gizli = ?").arg(sets.join(QStringLiteral(", "))),
                     values);
    }
    tx.commit();
    return add;
}

bool SecretInfo::remove(const QString& title)
{
    const QString t = normalisedTitle(title);
    if (t.isEmpty())
        return false;
    db::Transaction tx = m_db.transaction();
    // n counts the deleted rows; it is 0 when no title matched.
    const int n = m_db.execute(QStringLiteral("DELETE FROM gizlinot WHERE gizli = ?"), {t});
    tx.commit();
    return n > 0;
}

QStringList SecretInfo::titles(const QString& after, int limit) const
{
    QString sql = QStringLiteral("SELECT gizli FROM gizlinot");
    QVariantList params;
    // `after` is compared as stored, without trimming; passing the last title of one page gives
    // the next page.
    if (!after.isEmpty()) {
        sql += QStringLiteral(" WHERE gizli > ?");
        params << after;
    }
    sql += QStringLiteral(" ORDER BY gizli");
    // Any negative limit leaves out the LIMIT clause.
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        params << limit;
    }
    db::Statement st = m_db.prepare(sql);
    st.bind(params);
    QStringList out;
    while (st.next())
        out << st.value(0).toString();
    return out;
}

int SecretInfo::count() const { return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM gizlinot")).toInt(); }

QList<SecretRecord> SecretInfo::allRecords(int* damaged) const
{
    if (damaged)
        *damaged = 0;
    const SecretKey& k = key();
    db::Statement st = m_db.prepare(QStringLiteral("SELECT gizli, %1 FROM gizlinot ORDER BY gizli").arg(fieldList()));
    QList<SecretRecord> out;
    while (st.next()) {
        SecretRecord r;
        r.title = st.value(0).toString();
        for (int i = 0; i < kSecretFieldCount; ++i) {
            const QVariant v = st.value(1 + i);
            if (v.isNull())
                continue;
            try {
                r.fields[size_t(i)] = secretcrypto::open(k, fieldName(i), r.title, v.toString());
            } catch (const SecretError&) {
                // Counts fields, not records; a record with failed fields is still returned.
                if (damaged)
                    ++*damaged;
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

// ---------------------------------------------------------------- clearing

void clearSecretInformation(const db::Database& db)
{
    db::Transaction tx = db.transaction(); // a savepoint inside the caller's transaction
    db.execute(QStringLiteral("DELETE FROM gizlinot"));
    // The password digest and the key text are cleared together with the rows, so the next mode()
    // call is FirstTime.
    db.execute(QStringLiteral("UPDATE OPT SET sifre = NULL, anahtar = NULL"));
    tx.commit();
}

} // namespace ajanda::tools
