/*
 * Turns engine failures into numbered errors: a DbError carries the number, a Turkish description
 * for the user and a detail for the log, and builds its what() text once when it is made.
 * describeError gives the description for each number. errorFromSqlite maps an SQLite result code
 * and message onto a number, reading the message to tell apart missing items, syntax errors and
 * the engine's own named CHECK rules.
 */
#include "engine/DbError.h"

#include <sqlite3.h>

namespace ajanda::db {

Q_LOGGING_CATEGORY(lcDatabase, "ajanda.db")

DbError::DbError(int number, QString description, QString detail)
    : m_number(number), m_description(std::move(description)), m_detail(std::move(detail))
{
    // Built once here so what() can hand back a pointer that stays valid without allocating; e.g.
    // number 3024 with detail "x" gives "3024  <description> [x]", and an empty detail adds no
    // brackets.
    QString what = numbered();
    if (!m_detail.isEmpty())
        what += QStringLiteral(" [") + m_detail + QLatin1Char(']');
    m_what = what.toStdString();
}

QString DbError::numbered() const
{
    return QString::number(m_number) + QStringLiteral("  ") + m_description;
}

QString describeError(int number)
{
    // Numbers without a case of their own, GeneralFailure among them, get the generic text.
    switch (number) {
    case FileNotFound: return QStringLiteral("Veritabanı dosyası bulunamadı.");
    case NotValidDatabase: return QStringLiteral("Dosya geçerli bir veritabanı değil veya bozuk.");
    case ItemNotFound: return QStringLiteral("Aranan tablo veya alan bulunamadı.");
    case FileInUse: return QStringLiteral("Dosya başka bir program tarafından kullanılıyor.");
    case ObjectInvalid: return QStringLiteral("Nesne artık geçerli değil.");
    case TypeConversion: return QStringLiteral("Veri türü dönüştürme hatası.");
    case QuerySyntax: return QStringLiteral("Sorgu ifadesinde sözdizimi hatası.");
    case DuplicateKey: return QStringLiteral("Bu değer zaten kayıtlı; aynı anahtarla ikinci bir kayıt eklenemez.");
    case FieldTooSmall: return QStringLiteral("Girilen değer alan için fazla uzun.");
    case RequiredField: return QStringLiteral("Zorunlu bir alan boş bırakılamaz.");
    case ZeroLengthNotAllowed: return QStringLiteral("Zorunlu bir alana boş metin girilemez.");
    case DatabaseExists: return QStringLiteral("Hedef veritabanı dosyası zaten var.");
    case DiskFull: return QStringLiteral("Diske yazılamadı; disk dolu olabilir.");
    case ReadOnlyDatabase: return QStringLiteral("Dosya veya klasör salt okunur; yazılamıyor.");
    case NoCurrentRecord: return QStringLiteral("Geçerli kayıt yok.");
    case UpdateWithoutEdit: return QStringLiteral("Kayıt düzenleme durumunda değil.");
    default: return QStringLiteral("Veritabanı hatası.");
    }
}

namespace {

// "CHECK constraint failed: len_adi" -> ("len", "adi")
bool parseConstraint(const QString& msg, QString* kind, QString* field)
{
    static const QString marker = QStringLiteral("CHECK constraint failed: ");
    const int at = msg.indexOf(marker);
    if (at < 0)
        return false;
    // The rule name follows the marker; the part before the first underscore is the rule kind and
    // the rest the field, so "len_adi_soyadi" gives kind "len" and field "adi_soyadi".
    const QString name = msg.mid(at + marker.size()).trimmed();
    const int us = name.indexOf(QLatin1Char('_'));
    // A name with no underscore, or one that starts with it, is not read as one of the engine's
    // rules.
    if (us <= 0)
        return false;
    *kind = name.left(us);
    *field = name.mid(us + 1);
    return true;
}

} // namespace

DbError errorFromSqlite(int code, const QString& msg, const QString& context)
{
    // Extended codes keep the primary code in their low byte, so SQLITE_CONSTRAINT_NOTNULL masks
    // to SQLITE_CONSTRAINT; the switch sees the family while the constraint and I/O cases still
    // test the full code.
    const int primary = code & 0xff;
    QString detail = msg;
    if (!context.isEmpty())
        detail += QStringLiteral(" (") + context + QLatin1Char(')');
    // `field` names a field of our own rules; SQLite's words stay in the detail.
    auto with = [&](int number, const QString& field = {}) {
        QString text = describeError(number);
        if (!field.isEmpty())
            text += QStringLiteral(" Alan: ") + field;
        return DbError(number, text, detail);
    };

    switch (primary) {
    case SQLITE_CANTOPEN:
        return with(FileNotFound);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return with(NotValidDatabase);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return with(FileInUse);
    case SQLITE_MISUSE:
        return with(ObjectInvalid);
    case SQLITE_FULL:
        return with(DiskFull);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return with(ReadOnlyDatabase);
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return with(TypeConversion);
    case SQLITE_CONSTRAINT: {
        QString kind, field;
        if (code == SQLITE_CONSTRAINT_NOTNULL) {
            // SQLite names the column as table.column, so the field is what follows the last dot;
            // with no dot lastIndexOf gives -1 and the whole message is used.
            const int dot = msg.lastIndexOf(QLatin1Char('.'));
            return with(RequiredField, msg.mid(dot + 1));
        }
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
            return with(DuplicateKey);
        // Other constraint failures are read as named CHECK rules: len means too long, req empty
        // text in a required field, typ a wrong type; an unnamed or other rule falls to
        // GeneralFailure.
        if (parseConstraint(msg, &kind, &field)) {
            if (kind == QLatin1String("len"))
                return with(FieldTooSmall, field);
            if (kind == QLatin1String("req"))
                return with(ZeroLengthNotAllowed, field);
            if (kind == QLatin1String("typ"))
                return with(TypeConversion, field);
        }
        return with(GeneralFailure);
    }
    case SQLITE_ERROR:
        // Generic errors are told apart only by SQLite's message wording; a message matching none
        // of these phrases becomes GeneralFailure.
        if (msg.startsWith(QLatin1String("no such table")) || msg.startsWith(QLatin1String("no such column"))
            || msg.contains(QLatin1String("has no column named")))
            return with(ItemNotFound);
        if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("unrecognized token"))
            || msg.contains(QLatin1String("incomplete input")) || msg.startsWith(QLatin1String("no such function")))
            return with(QuerySyntax);
        return with(GeneralFailure);
    case SQLITE_IOERR:
        // Failed writes and syncs are taken as a full disk; any other I/O error is taken as a
        // damaged file.
        if (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC)
            return with(DiskFull);
        return with(NotValidDatabase);
    default:
        return with(GeneralFailure);
    }
}

} // namespace ajanda::db
