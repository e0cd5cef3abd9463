#pragma once

#include "engine/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

// Secret information: short confidential records (table `gizlinot`) behind a
// password of their own (OPT.sifre).
//
// The password is stored as an Argon2id digest. The records' contents are
// encrypted under a random 32-byte data key; the data key itself is stored in
// OPT.anahtar, wrapped by a key derived from the password (Argon2id with its
// own salt). So a copy of the agenda file shows the titles and nothing else,
// and changing the password only re-wraps the data key.
//
//   OPT.anahtar  "xk1$<opslimit>$<memlimit>$<salt>$<nonce>$<wrapped key>"
//   gizlinot.*   "$xc1$" + base64(nonce || XChaCha20-Poly1305 ciphertext)
//
// Each field is sealed with the table, the field's name and the record's
// title as associated data, so a value moved to another field or record, or
// a title renamed in the file, no longer opens. Blank fields stay Null and
// titles stay in clear (they are the primary key and the list).
//
// A forgotten password cannot be recovered: there is no master key, reset
// or hint.
namespace ajanda::tools {

inline constexpr int kSecretPasswordMax = 10;
inline constexpr int kSecretTitleMax = 75;
inline constexpr int kSecretLineMax = 75;
inline constexpr int kSecretNoteMax = 64000;
inline constexpr int kSecretLineCount = 7;  // gizlinot0 .. gizlinot6
inline constexpr int kSecretFieldCount = 8; // and the note, gizlinot7

// One record as the window shows it: the trimmed title and the eight fields
// in clear ("" for a blank one).
struct SecretRecord {
    QString title;
    std::array<QString, kSecretFieldCount> fields;
};

// A failure of the secret store that is not a database error: a value or a
// key that does not open (damaged or altered), or a record call while the
// store is locked.
class SecretError : public std::runtime_error {
public:
    enum Kind { Damaged, KeyDamaged, Locked };
    SecretError(Kind kind, const char* what) : std::runtime_error(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The 32-byte data key, in memory that libsodium guards (sodium_malloc:
// never swapped out, fenced by guard pages) and wipes when it is freed.
class SecretKey {
public:
    static constexpr size_t kBytes = 32;
    SecretKey(); // uninitialised bytes
    ~SecretKey();
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    static std::unique_ptr<SecretKey> random();
    unsigned char* data() { return m_bytes; }
    const unsigned char* data() const { return m_bytes; }

private:
    unsigned char* m_bytes = nullptr;
};

// The crypto of one field and of the key text, for the store and its tests.
namespace secretcrypto {
// True when `stored` is a sealed field value (rather than older plain text).
bool isSealed(const QString& stored);
// Seals a field's text; an empty text gives a null QString (stored as Null).
QString seal(const SecretKey& key, const QString& field, const QString& title, const QString& text);
// Opens a sealed value; SecretError(Damaged) when it does not open. A value
// that is not sealed comes back as it is (older plain rows).
QString open(const SecretKey& key, const QString& field, const QString& title, const QString& stored);
// The key text of `key` wrapped under `password` (fresh salt and nonce).
QString wrapKey(const SecretKey& key, const QString& password);
// Unwraps a key text; nullptr when the password does not open it or the
// text is damaged.
std::unique_ptr<SecretKey> unwrapKey(const QString& keyText, const QString& password);
} // namespace secretcrypto

// The password state and the records of one agenda's secret information.
// The data key is held only while the store is unlocked; lock() (and the
// destructor) wipe it.
class SecretInfo {
public:
    enum class Mode { FirstTime, Entry }; // OPT.sifre Null / set
    enum class Unlock { Opened, WrongPassword, KeyDamaged };

    explicit SecretInfo(db::Database db);
    ~SecretInfo();
    SecretInfo(const SecretInfo&) = delete;
    SecretInfo& operator=(const SecretInfo&) = delete;

    const db::Database& database() const { return m_db; }

    Mode mode() const;
    // 1 to 10 characters, no white space.
    static bool acceptablePassword(const QString& typed);

    // First time: the digest in OPT.sifre, a new data key wrapped in
    // OPT.anahtar, and every row still in plain text sealed, in one
    // transaction. The store is unlocked afterwards. Throws db::DbError
    // (nothing changed) or std::invalid_argument for an unacceptable password.
    void setFirstPassword(const QString& typed);

    // Entry: checks `typed` against the digest (or an older plain value,
    // which is then replaced by a digest). Opens the data key; when the key
    // is missing or damaged and no sealed row exists, a new key is made.
    // Plain rows left in the table are sealed. KeyDamaged: the password is
    // right but the sealed rows cannot be opened; nothing is changed.
    Unlock unlock(const QString& typed);

    // Unlocked only: the new digest and the re-wrapped data key in one
    // transaction; the rows are not touched. A failure leaves the old
    // password working (and the store unlocked under the same key).
    void changePassword(const QString& typed);

    bool isUnlocked() const { return m_key != nullptr; }
    void lock();

    // ---- records (the title is trimmed; SecretError(Locked) while locked)

    // The record whose title equals `title` (the primary key; only that row
    // is opened). `damaged` is set when a field did not open (it reads "").
    std::optional<SecretRecord> find(const QString& title, bool* damaged = nullptr) const;
    bool exists(const QString& title) const;
    // Adds or overwrites the record of r.title (trimmed; fields trimmed and
    // cut to their widths, blank ones Null). True when a row was added.
    bool save(const SecretRecord& r);
    // Deletes the record; false when there was none.
    bool remove(const QString& title);

    // Titles in list order (`gizli`), after `after` (empty: from the first),
    // at most `limit` (-1: all). Opens nothing.
    QStringList titles(const QString& after = {}, int limit = -1) const;
    int count() const;
    // Every record, opened in memory, in title order (for the report).
    // `damaged` counts the fields that did not open.
    QList<SecretRecord> allRecords(int* damaged = nullptr) const;

    // The stored field names, gizlinot0 .. gizlinot7.
    static QString fieldName(int i);

private:
    QVariant optValue(const char* field) const;
    bool anySealedRow() const;
    void sealPlainRows(const SecretKey& key) const;
    const SecretKey& key() const;

    db::Database m_db;
    std::unique_ptr<SecretKey> m_key;
};

// Empties the secret information of an agenda: deletes every `gizlinot`
// row and sets OPT.sifre and OPT.anahtar to Null, all together, so the
// password, the data key and the records never part. Runs inside the
// caller's transaction when one is open (as a savepoint of it), else in a
// transaction of its own. Used by the new-agenda page and the deletion
// program; throws db::DbError and changes nothing on failure.
void clearSecretInformation(const db::Database& db);

} // namespace ajanda::tools
