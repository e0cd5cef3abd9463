#pragma once

#include "engine/DbError.h"
#include "engine/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class QLockFile;

namespace ajanda::db {

struct Connection; // shared by a database and everything opened on it

enum class Access { ReadWrite, ReadOnly };
enum class Sharing { Shared, Exclusive };

// Values cross the engine as QVariant: a null QVariant is Null. Dates are
// bound from QDate ("yyyy-MM-dd") and QDateTime ("yyyy-MM-dd HH:mm:ss.zzz")
// and read back as QDate / QDateTime from DATETIME columns.
QVariant toSqlValue(const QVariant& v);

// A prepared statement with bound parameters and a forward cursor.
//   auto st = db.prepare("SELECT gider FROM masraf WHERE ay = ? AND yil = ?");
//   st.bind({"3", "2001"});
//   while (st.next()) total += st.value(0).toDouble();
class Statement {
public:
    Statement() = default;
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    void bind(const QVariantList& params);       // positional, replaces earlier values
    void bind(int index, const QVariant& value);  // 0-based
    void bind(const QString& name, const QVariant& value); // ":name"
    void reset();

    bool next();                 // steps; false when no further row
    int exec();                  // runs to the end; returns the rows changed

    int columnCount() const;
    QString columnName(int i) const;
    int columnIndex(const QString& name) const; // case-insensitive, -1 if none
    QVariant value(int i) const;
    QVariant value(const QString& name) const;   // 3265 when the column is missing

    const QString& sql() const { return m_sql; }

private:
    friend class Database;
    Statement(std::shared_ptr<Connection> conn, sqlite3_stmt* st, QString sql);
    sqlite3_stmt* handle() const;

    std::shared_ptr<Connection> m_conn;
    sqlite3_stmt* m_st = nullptr;
    QString m_sql;
    std::vector<int> m_dateKind; // per column: 0 plain, 1 declared DATETIME
};

class Transaction;
class Recordset;

class Database {
public:
    Database() = default;

    // Opens an existing file. A missing file is 3024 and nothing is created;
    // a file that is not a database is 3031; Exclusive takes the file's lock
    // (3356 when another program holds it).
    static Database open(const QString& path, Access access = Access::ReadWrite,
                         Sharing sharing = Sharing::Shared);
    // Creates a new, empty database file (refuses an existing file: 3204).
    static Database create(const QString& path);

    bool isOpen() const;
    void close();
    QString path() const;
    bool readOnly() const;

    Statement prepare(const QString& sql) const;
    int execute(const QString& sql, const QVariantList& params = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    qint64 lastInsertRowId() const;

    // Record sets (see Recordset.h). A table name opens an updatable set in
    // insertion order; `where` / `orderBy` are our own SQL with ? values.
    Recordset openTable(const QString& table, const QString& where = {},
                        const QVariantList& params = {}, const QString& orderBy = {}) const;
    // Any SELECT as a read-only snapshot.
    Recordset openQuery(const QString& sql, const QVariantList& params = {}) const;

    // Scoped transaction; nested ones become savepoints.
    Transaction transaction() const;
    bool inTransaction() const;
    // Keeps `fn` to run right after the outermost transaction commits; it is
    // dropped when the level it was kept in rolls back (a savepoint) or the
    // whole transaction does. False, and nothing kept, when no transaction()
    // of ours is open. `fn` must not throw. With a key, work already kept
    // under the same key stands for this one and `fn` is not kept again:
    // what is kept belongs to a level still open at or above this one, so it
    // commits or rolls back with this one too (a transaction of many rows
    // that each notify keeps one item, not one per row).
    bool runAfterCommit(std::function<void()> fn, const QByteArray& key = {}) const;

    // Table definitions.
    QStringList tableNames() const;
    bool hasTable(const QString& table) const;
    bool hasField(const QString& table, const QString& field) const;
    TableDef tableDef(const QString& table) const;   // 3265 when missing
    void createTable(const TableDef& def) const;
    void createIndex(const QString& table, const IndexDef& index) const;
    void dropIndex(const QString& name) const;
    void setPrimaryKey(const QString& table, const QStringList& fields) const;
    void dropPrimaryKey(const QString& table) const;
    void dropTable(const QString& table) const;
    // Adds a field, rebuilding the table inside a savepoint when SQLite
    // cannot alter it in place; every row, index and collation is kept.
    void addField(const QString& table, const FieldDef& field) const;
    void dropField(const QString& table, const QString& field) const;
    // Replaces a field's definition (type, width, required, default) keeping
    // its values; a value that does not fit fails the whole change.
    void alterField(const QString& table, const FieldDef& field) const;
    // Rebuilds the table named by `def` to that definition inside a
    // savepoint: fields of the same name keep their values, fields `def`
    // lacks go, the primary key and indexes become those of `def`. A value
    // that does not fit fails the whole change.
    void reshapeTable(const TableDef& def) const;

    // PRAGMA integrity_check: empty when sound, else the problems found.
    QStringList integrityProblems() const;

    sqlite3* handle() const;
    std::shared_ptr<Connection> connection() const { return m_conn; }
    static Database fromConnection(std::shared_ptr<Connection> c) { return Database(std::move(c)); }

private:
    explicit Database(std::shared_ptr<Connection> conn) : m_conn(std::move(conn)) {}
    Connection& conn() const; // 3420 when closed
    void rebuildTable(const TableDef& oldDef, const TableDef& newDef) const;

    std::shared_ptr<Connection> m_conn;
};

// RAII transaction. Commits only through commit(); rolls back when it goes
// out of scope otherwise. Nested transactions are savepoints.
class Transaction {
public:
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();
    void commit();
    void rollback();
    bool active() const { return m_active; }

private:
    friend class Database;
    explicit Transaction(std::shared_ptr<Connection> conn);
    std::shared_ptr<Connection> m_conn;
    QString m_savepoint; // empty for the outermost level
    bool m_active = false;
};

// The SQL text for a field definition as this engine writes it.
QString columnSql(const FieldDef& f);
QString quoteIdentifier(const QString& name);

} // namespace ajanda::db

#include "engine/Recordset.h"
