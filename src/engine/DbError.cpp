#include "engine/DbError.h"

#include <sqlite3.h>

namespace ajanda::db {

DbError::DbError(int number, QString description)
    : m_number(number), m_description(std::move(description))
{
    m_what = QString::number(m_number).toStdString() + " " + m_description.toStdString();
}

QString DbError::numbered() const
{
    return QString::number(m_number) + QStringLiteral("  ") + m_description;
}

QString describeError(int number)
{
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
    const QString name = msg.mid(at + marker.size()).trimmed();
    const int us = name.indexOf(QLatin1Char('_'));
    if (us <= 0)
        return false;
    *kind = name.left(us);
    *field = name.mid(us + 1);
    return true;
}

} // namespace

DbError errorFromSqlite(int code, const QString& msg, const QString& context)
{
    const int primary = code & 0xff;
    auto with = [&](int number, const QString& extra = {}) {
        QString text = describeError(number);
        if (!extra.isEmpty())
            text += QLatin1Char(' ') + extra;
        if (!context.isEmpty())
            text += QStringLiteral(" (") + context + QLatin1Char(')');
        return DbError(number, text);
    };

    switch (primary) {
    case SQLITE_CANTOPEN:
        return with(FileNotFound, msg);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return with(NotValidDatabase, msg);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return with(FileInUse, msg);
    case SQLITE_MISUSE:
        return with(ObjectInvalid, msg);
    case SQLITE_FULL:
        return with(DiskFull, msg);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return with(ReadOnlyDatabase, msg);
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return with(TypeConversion, msg);
    case SQLITE_CONSTRAINT: {
        QString kind, field;
        if (code == SQLITE_CONSTRAINT_NOTNULL) {
            const int dot = msg.lastIndexOf(QLatin1Char('.'));
            return with(RequiredField, QStringLiteral("Alan: ") + msg.mid(dot + 1));
        }
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
            return with(DuplicateKey, msg);
        if (parseConstraint(msg, &kind, &field)) {
            if (kind == QLatin1String("len"))
                return with(FieldTooSmall, QStringLiteral("Alan: ") + field);
            if (kind == QLatin1String("req"))
                return with(ZeroLengthNotAllowed, QStringLiteral("Alan: ") + field);
            if (kind == QLatin1String("typ"))
                return with(TypeConversion, QStringLiteral("Alan: ") + field);
        }
        return with(GeneralFailure, msg);
    }
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("no such table")) || msg.startsWith(QLatin1String("no such column"))
            || msg.contains(QLatin1String("has no column named")))
            return with(ItemNotFound, msg);
        if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("unrecognized token"))
            || msg.contains(QLatin1String("incomplete input")) || msg.startsWith(QLatin1String("no such function")))
            return with(QuerySyntax, msg);
        return with(GeneralFailure, msg);
    case SQLITE_IOERR:
        if (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC)
            return with(DiskFull, msg);
        return with(NotValidDatabase, msg);
    default:
        return with(GeneralFailure, msg);
    }
}

} // namespace ajanda::db
