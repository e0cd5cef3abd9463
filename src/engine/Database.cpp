/*
 * Puts SQLite behind a Jet-like interface. A shared Connection holds the handle; Statement
 * prepares, binds, steps and reads; Database opens and creates files, reads table definitions and
 * changes them; Transaction nests work through BEGIN IMMEDIATE and savepoints. Values pass through
 * toSqlValue and bindValue on the way in, and come back through readColumn, which turns text in
 * DATETIME-declared columns back into dates. Every SQLite error goes through Connection::fail and
 * becomes a thrown DbError. Transactions and runAfterCommit share the Connection's depth, ownOuter
 * and afterCommit fields, and schema changes that SQLite cannot make in place go through
 * rebuildTable.
 */
#include "engine/Database.h"
#include "engine/Connection.h"
#include "engine/TurkishText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>

namespace ajanda::db {

// ---------------------------------------------------------------- Connection

Connection::~Connection() { close(); }

void Connection::close()
{
    if (db) {
        // sqlite3_close_v2 defers the real close until every outstanding statement is finalized.
        // Statements that still hold a handle can therefore finalize it later in their
        // destructors, while handle() already refuses them because db is null.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    // Work queued for a commit never runs once the connection is closed. The exclusive file lock
    // is released only after the SQLite handle is gone.
    afterCommit.clear();
    lock.reset();
}

void Connection::fail(int rc, const QString& context) const
{
    // The extended code is used only when its low byte matches rc. This keeps a stale extended
    // code from an earlier error from being reported. Example: rc 5 (BUSY) with an extended code
    // of 517 gives 517, but with an extended code of 19 it gives 5.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const DbError e = errorFromSqlite((ext & 0xff) == (rc & 0xff) ? ext : rc, msg, context);
    // Logged before throwing, so the failure is recorded even if a caller swallows the exception.
    qCWarning(lcDatabase, "%s", e.what());
    throw e;
}

void Connection::check(int rc, const QString& context) const
{
    // ROW and DONE pass, so step results can be wrapped in check as well.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc, context);
}

void Connection::exec(const QString& sql) const
{
    // The SQL text is the error context, so a failure names the statement that caused it.
    check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), sql);
}

Connection& liveConnection(const std::shared_ptr<Connection>& c)
{
    // A null pointer and a closed handle both count as gone.
    if (!c || !c->db)
        throw DbError(ObjectInvalid, describeError(ObjectInvalid));
    return *c;
}

QString nowDefaultSql()
{
    // %f gives seconds with milliseconds. This matches the "yyyy-MM-dd HH:mm:ss.zzz" form that
    // toSqlValue writes and readColumn reads. The value is local time, not UTC.
    return QStringLiteral("(strftime('%Y-%m-%d %H:%M:%f','now','localtime'))");
}

namespace {
// A default as SQLite reports it back: without its outer parentheses.
bool isNowDefault(const QString& dflt)
{
    const QString now = nowDefaultSql();
    // mid(1, size - 2) strips the first and last characters, the outer parentheses.
    return dflt == now || dflt == now.mid(1, now.size() - 2);
}

bool isPlainLiteral(const QString& v)
{
    // Accepts optionally negative integers and decimals, single-quoted strings with '' escapes,
    // and NULL in any case. columnSql writes anything else in parentheses because SQLite takes an
    // expression default only in that form. Example: -3.5 and 'O''x' match, but 1+2 becomes
    // DEFAULT (1+2).
    static const QRegularExpression re(QStringLiteral("^(-?[0-9]+(\\.[0-9]+)?|'([^']|'')*'|NULL)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(v).hasMatch();
}
} // namespace

// ----------------------------------------------------------------- values

QVariant toSqlValue(const QVariant& v)
{
    // An invalid or null value comes back as an invalid QVariant, which bindValue binds as NULL.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        // A date is written as exactly 10 characters, which is the length readColumn uses to
        // recognise one.
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QTime:
        // Only hours and minutes are kept, so seconds are lost.
        return v.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

namespace {

void bindValue(Connection& c, sqlite3_stmt* st, int pos, const QVariant& raw)
{
    // Values are converted first and then bound by their converted type. All integer kinds go
    // through int64. Strings and anything else convertible to a string are bound as UTF-8 text,
    // and a value with no string form throws before any binding.
    const QVariant v = toSqlValue(raw);
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, pos);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(st, pos, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, pos, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b and u are
            // destroyed at the end of their case.
            rc = sqlite3_bind_blob(st, pos, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            if (!v.canConvert<QString>())
                throw DbError(TypeConversion, describeError(TypeConversion));
            const QByteArray u = v.toString().toUtf8();
            rc = sqlite3_bind_text(st, pos, u.constData(), u.size(), SQLITE_TRANSIENT);
        }
        }
    }
    // A bad position, such as one past the parameter count, surfaces here as a thrown error.
    c.check(rc);
}

QVariant readColumn(sqlite3_stmt* st, int i, bool dateColumn)
{
    // Chooses by each value's storage class, not the declared type, and always returns integers as
    // qint64. Text is parsed only for DATETIME columns: 10 characters are tried as a date; longer
    // text is tried with milliseconds, then as ISO. Text that fails to parse is returned
    // unchanged.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                            sqlite3_column_bytes(st, i));
        if (dateColumn) {
            if (s.size() == 10) {
                const QDate d = QDate::fromString(s, Qt::ISODate);
                if (d.isValid())
                    return d;
            } else if (s.size() > 10) {
                QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                if (!dt.isValid())
                    dt = QDateTime::fromString(s, Qt::ISODate);
                if (dt.isValid())
                    return dt;
            }
        }
        return s;
    }
    }
}

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(std::shared_ptr<Connection> conn, sqlite3_stmt* st, QString sql)
    : m_conn(std::move(conn)), m_st(st), m_sql(std::move(sql))
{
    // Records which result columns are declared DATETIME, in any case. Expression columns have no
    // declared type (decl is null) and never count. value(i) indexes this list.
    const int n = sqlite3_column_count(m_st);
    m_dateKind.resize(n);
    for (int i = 0; i < n; ++i) {
        const char* decl = sqlite3_column_decltype(m_st, i);
        m_dateKind[i] = decl && qstricmp(decl, "DATETIME") == 0 ? 1 : 0;
    }
}

Statement::Statement(Statement&& o) noexcept
    : m_conn(std::move(o.m_conn)), m_st(o.m_st), m_sql(std::move(o.m_sql)), m_dateKind(std::move(o.m_dateKind))
{
    // The source loses its handle, so only one object finalizes the statement. Any later use of
    // the source throws.
    o.m_st = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        // The statement already held is finalized before the other is taken over, so it does not
        // leak.
        if (m_st)
            sqlite3_finalize(m_st);
        m_conn = std::move(o.m_conn);
        m_st = o.m_st;
        o.m_st = nullptr;
        m_sql = std::move(o.m_sql);
        m_dateKind = std::move(o.m_dateKind);
    }
    return *this;
}

Statement::~Statement()
{
    if (m_st)
        sqlite3_finalize(m_st);
}

sqlite3_stmt* Statement::handle() const
{
    // The connection is checked first, so statements of a closed database throw even though m_st
    // is still set.
    liveConnection(m_conn);
    if (!m_st)
        throw DbError(ObjectInvalid, describeError(ObjectInvalid));
    return m_st;
}

void Statement::bind(const QVariantList& params)
{
    sqlite3_stmt* st = handle();
    // The reset and clear let a statement that was already run be bound and run again, with no
    // value left over from the previous run.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    const int expected = sqlite3_bind_parameter_count(st);
    // The count must match exactly. Example: "SELECT ? + ?" given one value throws with "(2 değer
    // beklenirken 1 verildi)" added to the message.
    if (params.size() != expected) {
        const DbError e(QuerySyntax,
                        describeError(QuerySyntax)
                            + QStringLiteral(" (%1 değer beklenirken %2 verildi)").arg(expected).arg(params.size()),
                        m_sql);
        qCWarning(lcDatabase, "%s", e.what());
        throw e;
    }
    for (int i = 0; i < params.size(); ++i)
        bindValue(*m_conn, st, i + 1, params[i]);
}

void Statement::bind(int index, const QVariant& value)
{
    sqlite3_stmt* st = handle();
    // The index is zero-based here, while SQLite counts from 1. Unlike the list form this does not
    // reset, so a statement part-way through its rows must be reset first, or SQLite refuses the
    // bind and check throws.
    bindValue(*m_conn, st, index + 1, value);
}

void Statement::bind(const QString& name, const QVariant& value)
{
    sqlite3_stmt* st = handle();
    // The name must include its prefix character, as SQLite requires (for example ":ad"); 0 means
    // there is no such parameter.
    const int pos = sqlite3_bind_parameter_index(st, name.toUtf8().constData());
    if (pos == 0)
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + name + QLatin1Char(')'));
    bindValue(*m_conn, st, pos, value);
}

void Statement::reset()
{
    sqlite3_reset(handle());
}

bool Statement::next()
{
    sqlite3_stmt* st = handle();
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting after an error leaves the statement runnable again. fail never returns, so no
    // value follows.
    sqlite3_reset(st);
    m_conn->fail(rc, m_sql);
}

int Statement::exec()
{
    sqlite3_stmt* st = handle();
    int rc;
    // Any rows are stepped through and discarded, so statements that return rows still run to
    // completion.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(st);
        m_conn->fail(rc, m_sql);
    }
    // Read before the reset. sqlite3_changes counts the rows of the connection's latest INSERT,
    // UPDATE or DELETE, so a SELECT reports the count left by an earlier statement.
    const int changes = sqlite3_changes(m_conn->db);
    sqlite3_reset(st);
    return changes;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(handle());
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(handle(), i));
}

int Statement::columnIndex(const QString& name) const
{
    // The match ignores case, the first matching column wins, and -1 means there is none.
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Statement::value(int i) const
{
    sqlite3_stmt* st = handle();
    // The range check also keeps the m_dateKind lookup in bounds.
    if (i < 0 || i >= sqlite3_column_count(st))
        throw DbError(ItemNotFound, describeError(ItemNotFound));
    return readColumn(st, i, m_dateKind[i] == 1);
}

QVariant Statement::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + name + QLatin1Char(')'));
    return value(i);
}

// ----------------------------------------------------------------- Database

Database Database::open(const QString& path, Access access, Sharing sharing)
{
    const QFileInfo fi(path);
    // An empty path, a missing path and a directory all fail before any lock or open is tried.
    if (path.isEmpty() || !fi.exists() || !fi.isFile())
        throw DbError(FileNotFound, describeError(FileNotFound) + QStringLiteral(" (") + path + QLatin1Char(')'));

    auto conn = std::make_shared<Connection>();
    conn->path = fi.absoluteFilePath();
    // The exclusive lock is taken before SQLite touches the file. If it fails, the throw destroys
    // conn and nothing has been opened.
    if (sharing == Sharing::Exclusive) {
        conn->lock = std::make_unique<FileLock>(conn->path);
        conn->lock->lockOrThrow();
    }
    // NOMUTEX drops SQLite's per-handle locking, so one handle must not be used from two threads
    // at once.
    const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
        | SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(conn->path.toUtf8().constData(), &db, flags, nullptr);
    // The handle is stored even on failure, so fail can read its message and the Connection
    // destructor closes it.
    conn->db = db;
    if (rc != SQLITE_OK) {
        if (!db)
            throw DbError(NotValidDatabase, describeError(NotValidDatabase));
        // CANTOPEN is reported as "not a database" because the file was just seen to exist.
        const int err = (rc & 0xff) == SQLITE_CANTOPEN ? SQLITE_NOTADB : rc; // it exists: it is just not usable
        conn->fail(err, path);
    }
    // Extended codes are turned on for fail, and the 5-second busy timeout waits out other lockers
    // before reporting BUSY.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    text::registerTurkish(db);
    // The connection also counts as read-only when SQLite could open the file only for reading.
    conn->readOnly = access == Access::ReadOnly || sqlite3_db_readonly(db, "main") == 1;
    // Reading the catalogue tells a database from any other file.
    const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        const int ext = sqlite3_extended_errcode(db);
        // A busy or locked file keeps its own error instead of being reported as an invalid
        // database.
        if ((ext & 0xff) == SQLITE_BUSY || (ext & 0xff) == SQLITE_LOCKED)
            conn->fail(ext, path);
        throw DbError(NotValidDatabase, describeError(NotValidDatabase) + QStringLiteral(" (") + path + QLatin1Char(')'));
    }
    return Database(std::move(conn));
}

Database Database::create(const QString& path)
{
    const QFileInfo fi(path);
    // An existing path is refused, so create never overwrites a file.
    if (fi.exists())
        throw DbError(DatabaseExists, describeError(DatabaseExists) + QStringLiteral(" (") + path + QLatin1Char(')'));
    auto conn = std::make_shared<Connection>();
    conn->path = fi.absoluteFilePath();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(conn->path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    conn->db = db;
    if (rc != SQLITE_OK)
        conn->fail(rc == SQLITE_CANTOPEN ? SQLITE_READONLY : rc, path);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    text::registerTurkish(db);
    // Without this write SQLite would leave an empty file, which open would not accept. No
    // exclusive lock is taken, and readOnly stays false.
    conn->exec(QStringLiteral("PRAGMA user_version = 1")); // writes the header now
    return Database(std::move(conn));
}

bool Database::isOpen() const { return m_conn && m_conn->db; }

void Database::close()
{
    // Closing the shared Connection invalidates every Statement and Transaction made from this
    // Database.
    if (m_conn)
        m_conn->close();
}

QString Database::path() const { return m_conn ? m_conn->path : QString(); }
// readOnly and handle throw on a closed database, while isOpen and path do not.
bool Database::readOnly() const { return conn().readOnly; }
sqlite3* Database::handle() const { return conn().db; }

Connection& Database::conn() const { return liveConnection(m_conn); }

Statement Database::prepare(const QString& sql) const
{
    Connection& c = conn();
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    // Only the first statement in sql is compiled; any text after it is ignored.
    const int rc = sqlite3_prepare_v2(c.db, u.constData(), u.size(), &st, nullptr);
    if (rc != SQLITE_OK)
        c.fail(rc, sql);
    // SQL that is empty or only a comment compiles without error but yields no statement.
    if (!st) // empty statement
        throw DbError(QuerySyntax, describeError(QuerySyntax), sql);
    return Statement(m_conn, st, sql);
}

int Database::execute(const QString& sql, const QVariantList& params) const
{
    Statement st = prepare(sql);
    st.bind(params);
    // Returns the number of rows changed, as Statement::exec reports it.
    return st.exec();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const
{
    Statement st = prepare(sql);
    st.bind(params);
    // Returns the first column of the first row, or an invalid QVariant when there are no rows.
    // Any further rows are ignored.
    return st.next() ? st.value(0) : QVariant();
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(conn().db); }

Transaction Database::transaction() const
{
    // Called for its check alone: a closed database throws before a Transaction is made.
    conn();
    return Transaction(m_conn);
}

// Asks SQLite, so a transaction begun with raw SQL counts as well.
bool Database::inTransaction() const { return sqlite3_get_autocommit(conn().db) == 0; }

bool Database::runAfterCommit(std::function<void()> fn, const QByteArray& key) const
{
    Connection& c = conn();
    // Returns false when no Transaction of ours holds the outermost level, or when SQLite is back
    // in autocommit. That happens when the transaction was ended outside this class.
    if (c.depth == 0 || !c.ownOuter || sqlite3_get_autocommit(c.db))
        return false;
    // A non-empty key already queued at any level returns true without adding a second entry. An
    // empty key is always added.
    if (!key.isEmpty())
        for (const auto& p : c.afterCommit)
            if (p.key == key)
                return true;
    // The current depth is stored, so rolling back this savepoint discards the work while
    // releasing it hands the work upward.
    c.afterCommit.push_back({c.depth, key, std::move(fn)});
    return true;
}

QStringList Database::integrityProblems() const
{
    QStringList problems;
    Statement st = prepare(QStringLiteral("PRAGMA integrity_check"));
    while (st.next()) {
        const QString line = st.value(0).toString();
        // A healthy database gives one "ok" row, so an empty list means no problems were found.
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

// --------------------------------------------------------- table definitions

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // Example: a"b becomes "a""b".
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString columnSql(const FieldDef& f)
{
    const QString q = quoteIdentifier(f.name);
    const QString tag = f.name;
    // The counter becomes SQLite's rowid alias. It gets no type suffix, NOT NULL, checks or
    // collation.
    if (f.type == FieldType::Counter)
        return q + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");

    // The type names are chosen so parseField maps them back: TEXT(n), MEMO TEXT, DOUBLE, LONG and
    // DATETIME. DATETIME is also what Statement looks for to read dates.
    QString s = q + QLatin1Char(' ');
    const bool isText = f.type == FieldType::Text || f.type == FieldType::Memo;
    switch (f.type) {
    case FieldType::Text:
        s += f.size > 0 ? QStringLiteral("TEXT(%1)").arg(f.size) : QStringLiteral("TEXT");
        break;
    case FieldType::Memo: s += QStringLiteral("MEMO TEXT"); break;
    case FieldType::Double: s += QStringLiteral("DOUBLE"); break;
    case FieldType::Long: s += QStringLiteral("LONG"); break;
    case FieldType::DateTime: s += QStringLiteral("DATETIME"); break;
    case FieldType::Counter: break;
    }
    if (isText && f.turkishCollation)
        s += QStringLiteral(" COLLATE TR");
    if (f.required) {
        s += QStringLiteral(" NOT NULL");
        // NOT NULL alone would still allow '', so required text also gets a check against the
        // empty string.
        if (isText)
            s += QStringLiteral(" CONSTRAINT req_%1 CHECK(%2 <> '')").arg(tag, q);
    }
    // Example: a Text field Ad gets CONSTRAINT len_Ad CHECK(length("Ad") <= n), where n is
    // effectiveSize().
    if (f.type == FieldType::Text)
        s += QStringLiteral(" CONSTRAINT len_%1 CHECK(length(%2) <= %3)").arg(tag, q).arg(f.effectiveSize());
    // SQLite would store text in a numeric column; this check refuses anything but numbers and
    // NULL.
    if (f.type == FieldType::Double || f.type == FieldType::Long)
        s += QStringLiteral(" CONSTRAINT typ_%1 CHECK(typeof(%2) IN ('integer','real','null'))").arg(tag, q);
    if (!f.defaultValue.isEmpty()) {
        if (f.defaultValue.compare(QLatin1String(kNowDefault), Qt::CaseInsensitive) == 0)
            s += QStringLiteral(" DEFAULT ") + nowDefaultSql();
        else if (isPlainLiteral(f.defaultValue))
            s += QStringLiteral(" DEFAULT ") + f.defaultValue;
        else
            s += QStringLiteral(" DEFAULT (") + f.defaultValue + QLatin1Char(')');
    }
    return s;
}

namespace {

QString indexSql(const QString& table, const IndexDef& ix)
{
    QStringList cols;
    for (const QString& f : ix.fields)
        cols << quoteIdentifier(f);
    // Example: a unique index ix on T(A, B) gives CREATE UNIQUE INDEX "ix" ON "T" ("A", "B").
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(ix.name), quoteIdentifier(table),
             cols.join(QStringLiteral(", ")));
}

FieldDef parseField(const QString& name, const QString& decl, bool notNull, const QString& dflt, bool autoinc,
                    const QString& collation)
{
    FieldDef f;
    f.name = name;
    f.required = notNull;
    const QString d = decl.trimmed().toUpper();
    static const QRegularExpression textRe(QStringLiteral("^TEXT\\s*\\((\\d+)\\)$"));
    // The order of the tests matters. An AUTOINCREMENT column is a counter before its INTEGER type
    // can match the INT test, and TEXT(n) is tried before plain TEXT.
    if (autoinc) {
        f.type = FieldType::Counter;
        // columnSql writes no NOT NULL for a counter, so it is not reported as required either.
        f.required = false;
    } else if (const auto m = textRe.match(d); m.hasMatch()) {
        f.type = FieldType::Text;
        f.size = m.captured(1).toInt();
    } else if (d == QLatin1String("TEXT") || d.isEmpty()) {
        f.type = FieldType::Text;
    } else if (d.startsWith(QLatin1String("MEMO"))) {
        f.type = FieldType::Memo;
    } else if (d == QLatin1String("DOUBLE") || d == QLatin1String("REAL") || d == QLatin1String("FLOAT")) {
        f.type = FieldType::Double;
    } else if (d == QLatin1String("LONG") || d.contains(QLatin1String("INT"))) {
        f.type = FieldType::Long;
    } else if (d == QLatin1String("DATETIME") || d == QLatin1String("DATE")) {
        f.type = FieldType::DateTime;
    } else {
        // Unknown declared types fall back to text, as an empty declaration does.
        f.type = FieldType::Text;
    }
    const bool isText = f.type == FieldType::Text || f.type == FieldType::Memo;
    // Non-text fields always get the flag, but columnSql uses it only for text.
    f.turkishCollation = !isText || collation.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
    // The now expression is stored as kNowDefault, so columnSql writes nowDefaultSql() again when
    // the table is rebuilt.
    if (isNowDefault(dflt))
        f.defaultValue = QString::fromLatin1(kNowDefault);
    else
        f.defaultValue = dflt;
    return f;
}

} // namespace

QStringList Database::tableNames() const
{
    QStringList names;
    Statement st = prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (st.next())
        names << st.value(0).toString();
    return names;
}

bool Database::hasTable(const QString& table) const
{
    // Names match without regard to case, by comparing lower() of both sides.
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                  {table}).toLongLong() > 0;
}

bool Database::hasField(const QString& table, const QString& field) const
{
    return scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                  {table, field}).toLongLong() > 0;
}

TableDef Database::tableDef(const QString& table) const
{
    Connection& c = conn();
    if (!hasTable(table))
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + table + QLatin1Char(')'));
    TableDef def;
    def.name = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                      {table}).toString();
    const QByteArray tname = def.name.toUtf8();
    Statement st = prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid"));
    st.bind({def.name});
    while (st.next()) {
        const QString name = st.value(0).toString();
        const char* collSeq = nullptr;
        int autoinc = 0;
        sqlite3_table_column_metadata(c.db, "main", tname.constData(), name.toUtf8().constData(), nullptr, &collSeq,
                                      nullptr, nullptr, &autoinc);
        def.fields.push_back(parseField(name, st.value(1).toString(), st.value(2).toLongLong() != 0,
                                        st.value(3).toString(), autoinc != 0,
                                        collSeq ? QString::fromUtf8(collSeq) : QString()));
    }
    Statement ix = prepare(QStringLiteral(
        "SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c' ORDER BY name"));
    ix.bind({def.name});
    while (ix.next()) {
        IndexDef idx;
        idx.name = ix.value(0).toString();
        idx.unique = ix.value(1).toLongLong() != 0;
        Statement cols = prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        cols.bind({idx.name});
        while (cols.next())
            idx.fields << cols.value(0).toString();
        // The index with the primary index name becomes the primary key, and every other index is
        // kept as an ordinary one.
        if (idx.name.compare(def.primaryIndexName(), Qt::CaseInsensitive) == 0)
            def.primaryKey = idx.fields;
        else
            def.indexes.push_back(idx);
    }
    return def;
}

void Database::createTable(const TableDef& def) const
{
    QStringList cols;
    for (const FieldDef& f : def.fields)
        cols << columnSql(f);
    // One transaction, or a savepoint when nested, so a failing index throws and the destructor
    // removes the half-made table.
    auto tx = transaction();
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(def.name), cols.join(QStringLiteral(", "))));
    if (!def.primaryKey.isEmpty())
        setPrimaryKey(def.name, def.primaryKey);
    for (const IndexDef& ix : def.indexes)
        createIndex(def.name, ix);
    tx.commit();
}

void Database::createIndex(const QString& table, const IndexDef& index) const
{
    execute(indexSql(table, index));
}

void Database::dropIndex(const QString& name) const
{
    execute(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(name)));
}

void Database::setPrimaryKey(const QString& table, const QStringList& fields) const
{
    // A primary key is a unique index with the table's primary index name, not a SQLite PRIMARY
    // KEY.
    createIndex(table, IndexDef{TableDef::primaryIndexName(table), fields, true});
}

void Database::dropPrimaryKey(const QString& table) const
{
    // IF EXISTS makes dropping a key that is not there a no-op.
    execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteIdentifier(TableDef::primaryIndexName(table))));
}

void Database::dropTable(const QString& table) const
{
    if (!hasTable(table))
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + table + QLatin1Char(')'));
    execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(table)));
}

void Database::addField(const QString& table, const FieldDef& field) const
{
    const TableDef old = tableDef(table);
    if (old.field(field.name))
        throw DbError(GeneralFailure, QStringLiteral("Alan zaten var: ") + field.name);
    // SQLite's ADD COLUMN cannot add a PRIMARY KEY column, a NOT NULL column without a default, or
    // a non-constant default such as the now expression. Those cases go through a full rebuild
    // instead.
    const bool inPlace = field.type != FieldType::Counter
        && !(field.required && field.defaultValue.isEmpty())
        && field.defaultValue.compare(QLatin1String(kNowDefault), Qt::CaseInsensitive) != 0;
    if (inPlace) {
        execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(old.name), columnSql(field)));
        return;
    }
    TableDef def = old;
    def.fields.push_back(field);
    rebuildTable(old, def);
}

void Database::dropField(const QString& table, const QString& field) const
{
    const TableDef old = tableDef(table);
    const FieldDef* f = old.field(field);
    if (!f)
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + table + QLatin1Char('.') + field + QLatin1Char(')'));
    TableDef def = old;
    // The field is removed by its stored name, the one that tableDef returned.
    std::erase_if(def.fields, [&](const FieldDef& x) { return x.name == f->name; });
    rebuildTable(old, def);
}

void Database::alterField(const QString& table, const FieldDef& field) const
{
    const TableDef old = tableDef(table);
    if (!old.field(field.name))
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + table + QLatin1Char('.') + field.name + QLatin1Char(')'));
    TableDef def = old;
    // The field is found without regard to case and replaced whole by the new definition.
    for (FieldDef& f : def.fields)
        if (f.name.compare(field.name, Qt::CaseInsensitive) == 0)
            f = field;
    rebuildTable(old, def);
}

void Database::reshapeTable(const TableDef& def) const
{
    const TableDef old = tableDef(def.name);
    TableDef target = def;
    // The stored spelling of the name is kept; everything else comes from def.
    target.name = old.name;
    rebuildTable(old, target);
}

void Database::rebuildTable(const TableDef& oldDef, const TableDef& newDef) const
{
    // Everything runs in one transaction, so any failure below throws and the rollback restores
    // the original table.
    auto tx = transaction();
    const QString temp = QStringLiteral("_rebuild_") + oldDef.name;
    QVariant seq;
    // sqlite_sequence exists only once some AUTOINCREMENT table has been made, so it must be
    // checked before being queried. The saved value is restored at the end because DROP TABLE
    // deletes this table's row.
    const bool hasSeq = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")).toLongLong() > 0;
    if (hasSeq)
        seq = scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {oldDef.name});

    QStringList cols;
    for (const FieldDef& f : newDef.fields)
        cols << columnSql(f);
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(temp), cols.join(QStringLiteral(", "))));

    QStringList common;
    bool counterKept = false;
    // Only fields present in both definitions are copied; a new field starts with its default
    // value or NULL.
    for (const FieldDef& f : newDef.fields) {
        if (oldDef.field(f.name)) {
            common << quoteIdentifier(f.name);
            counterKept = counterKept || f.type == FieldType::Counter;
        }
    }
    // Rows keep their numbers (and so their order); a kept counter carries it.
    QStringList target = common, source = common;
    // Without a kept counter the rowid itself is copied. A kept counter is the rowid alias, so
    // copying it carries the numbers already.
    if (!counterKept) {
        target.prepend(QStringLiteral("rowid"));
        source.prepend(QStringLiteral("rowid"));
    }
    // With no field in common, nothing is copied and the new table starts empty.
    if (!common.isEmpty())
        execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                    .arg(quoteIdentifier(temp), target.join(QStringLiteral(", ")), source.join(QStringLiteral(", ")),
                         quoteIdentifier(oldDef.name)));
    // Triggers go with their table; they are put back once the new one has
    // its name (a trigger naming a dropped field cannot be, and fails).
    QStringList triggers;
    {
        // Collected before the DROP, because dropping a table also drops its triggers.
        Statement st = prepare(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND lower(tbl_name) = lower(?) AND sql IS NOT NULL"));
        st.bind({oldDef.name});
        while (st.next())
            triggers << st.value(0).toString();
    }
    execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(oldDef.name)));
    execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(temp), quoteIdentifier(newDef.name)));
    for (const QString& sql : triggers)
        execute(sql);

    // Indexes are dropped with the old table, so all are made again. Any index or key naming a
    // field that no longer exists is left out rather than failing the rebuild.
    auto covered = [&](const QStringList& fields) {
        return std::all_of(fields.begin(), fields.end(), [&](const QString& f) { return newDef.field(f) != nullptr; });
    };
    if (!newDef.primaryKey.isEmpty() && covered(newDef.primaryKey))
        setPrimaryKey(newDef.name, newDef.primaryKey);
    for (const IndexDef& ix : newDef.indexes)
        if (covered(ix.fields))
            createIndex(newDef.name, ix);
    if (hasSeq && !seq.isNull()) {
        // The rename can carry the temporary table's sqlite_sequence row over to the new name, so
        // it is deleted first. Restoring the saved value keeps numbers above every earlier one,
        // even for rows deleted before the rebuild.
        execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {newDef.name});
        execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {newDef.name, seq});
    }
    tx.commit();
}

// -------------------------------------------------------------- Transaction

Transaction::Transaction(std::shared_ptr<Connection> conn) : m_conn(std::move(conn))
{
    Connection& c = liveConnection(m_conn);
    // A real transaction is begun only when SQLite is in autocommit. Inside a transaction begun
    // with raw SQL a savepoint is used, ownOuter stays false, and runAfterCommit refuses work.
    if (c.depth == 0 && sqlite3_get_autocommit(c.db)) {
        // IMMEDIATE takes the write lock at once, so later writes in the transaction do not fail
        // part-way with BUSY.
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
        c.ownOuter = true;
    } else {
        // Savepoint names come from a counter that only grows (sp1, sp2, and so on), so every name
        // is unique on the connection.
        m_savepoint = QStringLiteral("sp%1").arg(++c.savepointSeq);
        c.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
    // depth rises only after the SQL succeeds, so a failed BEGIN or SAVEPOINT leaves it as it was.
    ++c.depth;
    m_active = true;
}

Transaction::Transaction(Transaction&& o) noexcept
    : m_conn(std::move(o.m_conn)), m_savepoint(std::move(o.m_savepoint)), m_active(o.m_active)
{
    // The source becomes inactive, so its destructor does nothing.
    o.m_active = false;
}

Transaction::~Transaction()
{
    if (m_active) {
        // Exceptions are swallowed because a destructor must not throw.
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    // Committing twice, after a rollback, or on a moved-from object throws.
    if (!m_active)
        throw DbError(ObjectInvalid, describeError(ObjectInvalid));
    Connection& c = liveConnection(m_conn);
    // The SQL runs before any state changes. If COMMIT fails, the object stays active and the
    // destructor still rolls back.
    c.exec(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    m_active = false;
    --c.depth;
    if (m_savepoint.isEmpty()) {
        c.ownOuter = false;
        // The list is moved out before any work runs, so work that opens its own transaction or
        // queues more starts from an empty list. Items run in the order they were registered.
        auto pending = std::move(c.afterCommit);
        c.afterCommit.clear();
        for (auto& p : pending)
            p.fn();
    } else {
        // The released level's items (the tail) are now the enclosing level's.
        for (auto p = c.afterCommit.rbegin(); p != c.afterCommit.rend() && p->depth > c.depth; ++p)
            p->depth = c.depth;
    }
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // Marked inactive first, so a throwing statement below is never tried a second time by the
    // destructor.
    m_active = false;
    // On a closed connection nothing is undone and depth is not changed; close already dropped the
    // queued work.
    if (!m_conn || !m_conn->db)
        return;
    Connection& c = *m_conn;
    --c.depth;
    if (m_savepoint.isEmpty()) {
        c.ownOuter = false;
        c.afterCommit.clear();
        // SQLite can end a transaction by itself after some errors, and ROLLBACK with none open
        // would fail.
        if (!sqlite3_get_autocommit(c.db))
            c.exec(QStringLiteral("ROLLBACK"));
    } else {
        // Drops the work queued at this level and any deeper one.
        std::erase_if(c.afterCommit, [&c](const auto& p) { return p.depth > c.depth; });
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE follows to
        // remove it.
        c.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        c.exec(QStringLiteral("RELEASE ") + m_savepoint);
    }
}

} // namespace ajanda::db
