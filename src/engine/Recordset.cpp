/*
 * Builds snapshot record sets for Database and lets callers move, find, edit and delete through
 * them. openTable and openQuery store the SQL and parameters, then load() runs the query once and
 * copies every row into memory. A table record set also keeps each row's rowid beside it, and that
 * rowid is how update, deleteCurrent and bookmarks find the stored row. Edits are held in a buffer
 * until update() writes only the changed columns and reads the row back. Moves and the edit calls
 * throw DbError codes rather than returning flags.
 */
#include "engine/Connection.h"
#include "engine/Database.h"
#include "engine/TurkishText.h"

namespace ajanda::db {

namespace {
const QString kRowid = QStringLiteral("__rowid__");

DbError noCurrent() { return DbError(NoCurrentRecord, describeError(NoCurrentRecord)); }

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    const QVariant sa = toSqlValue(a), sb = toSqlValue(b);
    const bool numA = sa.typeId() == QMetaType::Double || sa.typeId() == QMetaType::LongLong || sa.typeId() == QMetaType::Int;
    const bool numB = sb.typeId() == QMetaType::Double || sb.typeId() == QMetaType::LongLong || sb.typeId() == QMetaType::Int;
    if (numA && numB)
        return sa.toDouble() == sb.toDouble();
    return text::trCompare(sa.toString(), sb.toString()) == 0;
}
} // namespace

Recordset Database::openTable(const QString& table, const QString& where, const QVariantList& params,
                              const QString& orderBy) const
{
    // The name is looked up case-insensitively, so "opt" opens the table stored as "OPT". m_table
    // keeps the stored spelling.
    if (!hasTable(table))
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + table + QLatin1Char(')'));
    Recordset rs;
    rs.m_conn = m_conn;
    rs.m_table = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                        {table}).toString();
    // The rowid comes first under the name __rowid__. load() takes it from column 0 and leaves it
    // out of the field list.
    rs.m_sql = QStringLiteral("SELECT rowid AS %1, * FROM %2").arg(kRowid, quoteIdentifier(rs.m_table));
    // where and orderBy are inserted as SQL text; values belong in params. Without an orderBy,
    // rows come in rowid order.
    if (!where.isEmpty())
        rs.m_sql += QStringLiteral(" WHERE ") + where;
    rs.m_sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy);
    rs.m_params = params;
    rs.load();
    return rs;
}

Recordset Database::openQuery(const QString& sql, const QVariantList& params) const
{
    conn();
    Recordset rs;
    rs.m_conn = m_conn;
    rs.m_sql = sql;
    rs.m_params = params;
    rs.load();
    return rs;
}

// Runs m_sql again and replaces fields, rows and rowids. The position goes to row 0, or to -1 when
// there are no rows, and any pending edit is dropped.
void Recordset::load()
{
    Statement st = Database::fromConnection(m_conn).prepare(m_sql);
    st.bind(m_params);
    m_fields.clear();
    m_rows.clear();
    m_rowids.clear();
    const int n = st.columnCount();
    // For a table set, column 0 is the rowid alias, so fields and values start at column 1.
    const int first = m_table.isEmpty() ? 0 : 1;
    for (int i = first; i < n; ++i)
        m_fields << st.columnName(i);
    while (st.next()) {
        QVariantList row;
        row.reserve(n - first);
        for (int i = first; i < n; ++i)
            row << st.value(i);
        if (first)
            m_rowids.push_back(st.value(0).toLongLong());
        m_rows.push_back(std::move(row));
    }
    m_open = true;
    m_pos = m_rows.empty() ? -1 : 0;
    m_editMode = None;
}

// After close, every call that checks requireOpen throws ObjectInvalid until the set is loaded
// again.
void Recordset::close()
{
    m_open = false;
    m_rows.clear();
    m_rowids.clear();
    m_conn.reset();
    m_pos = -1;
}

void Recordset::requireOpen() const
{
    if (!m_open)
        throw DbError(ObjectInvalid, describeError(ObjectInvalid));
}

void Recordset::requireCurrent() const
{
    requireOpen();
    if (m_pos < 0 || m_pos >= int(m_rows.size()))
        throw noCurrent();
}

void Recordset::moveFirst() { requireOpen(); m_pos = m_rows.empty() ? -1 : 0; m_editMode = None; }
void Recordset::moveLast() { requireOpen(); m_pos = m_rows.empty() ? -1 : int(m_rows.size()) - 1; m_editMode = None; }

// Stepping past the last row is allowed once and leaves the set at eof. A further moveNext then
// throws 3021.
void Recordset::moveNext()
{
    requireOpen();
    if (eof())
        throw noCurrent();
    ++m_pos;
    m_editMode = None;
}

void Recordset::movePrevious()
{
    requireOpen();
    if (m_pos < 0)
        throw noCurrent();
    --m_pos;
    m_editMode = None;
}

// Each candidate row briefly becomes current so that the predicate can read it with value(). The
// old position is put back when the predicate rejects the row.
bool Recordset::findFirst(const Predicate& p)
{
    requireOpen();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const int saved = m_pos;
        m_pos = i;
        if (p(*this))
            return true;
        m_pos = saved;
    }
    return false;
}

bool Recordset::findLast(const Predicate& p)
{
    requireOpen();
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        const int saved = m_pos;
        m_pos = i;
        if (p(*this))
            return true;
        m_pos = saved;
    }
    return false;
}

bool Recordset::findNext(const Predicate& p)
{
    requireOpen();
    // From bof (-1) the search starts at row 0. Otherwise it starts at the row after the current
    // one.
    for (int i = std::max(m_pos + 1, 0); i < int(m_rows.size()); ++i) {
        const int saved = m_pos;
        m_pos = i;
        if (p(*this))
            return true;
        m_pos = saved;
    }
    return false;
}

bool Recordset::findPrevious(const Predicate& p)
{
    requireOpen();
    // At eof (position equal to the row count) the search starts at the last row. At bof nothing
    // is searched.
    for (int i = std::min(m_pos, int(m_rows.size())) - 1; i >= 0; --i) {
        const int saved = m_pos;
        m_pos = i;
        if (p(*this))
            return true;
        m_pos = saved;
    }
    return false;
}

bool Recordset::findFirst(const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + field + QLatin1Char(')'));
    return findFirst([i, &value](const Recordset& rs) { return sameValue(rs.value(i), value); });
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// While an edit is pending, reads come from the buffer, so values already set are visible before
// update(). After addNew, fields not set yet read as null.
QVariant Recordset::value(int i) const
{
    if (m_editMode != None) {
        if (i < 0 || i >= m_buffer.size())
            throw DbError(ItemNotFound, describeError(ItemNotFound));
        return m_buffer[i];
    }
    requireCurrent();
    if (i < 0 || i >= m_fields.size())
        throw DbError(ItemNotFound, describeError(ItemNotFound));
    return m_rows[m_pos][i];
}

QVariant Recordset::value(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + field + QLatin1Char(')'));
    return value(i);
}

// The buffer starts with one null per field. No field is marked dirty yet, so columns left unset
// get their table defaults on insert.
void Recordset::addNew()
{
    requireOpen();
    if (!updatable())
        throw DbError(ObjectInvalid, QStringLiteral("Bu kayıt kümesi güncellenemez."));
    m_buffer = QVariantList(m_fields.size());
    m_dirty.assign(m_fields.size(), false);
    m_editMode = Adding;
}

void Recordset::edit()
{
    requireCurrent();
    if (!updatable())
        throw DbError(ObjectInvalid, QStringLiteral("Bu kayıt kümesi güncellenemez."));
    m_buffer = m_rows[m_pos];
    m_dirty.assign(m_fields.size(), false);
    m_editMode = Editing;
}

void Recordset::setValue(const QString& field, const QVariant& v)
{
    if (m_editMode == None)
        throw DbError(UpdateWithoutEdit, describeError(UpdateWithoutEdit));
    const int i = fieldIndex(field);
    if (i < 0)
        throw DbError(ItemNotFound, describeError(ItemNotFound) + QStringLiteral(" (") + field + QLatin1Char(')'));
    m_buffer[i] = v;
    m_dirty[i] = true;
}

void Recordset::cancelUpdate()
{
    m_editMode = None;
    m_buffer.clear();
}

// Only dirty columns are written. An add with none uses DEFAULT VALUES, and an edit with none
// writes nothing but still reads the row back.
void Recordset::update()
{
    if (m_editMode == None)
        throw DbError(UpdateWithoutEdit, describeError(UpdateWithoutEdit));
    Database db = Database::fromConnection(m_conn);
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_dirty[i]) {
            cols << quoteIdentifier(m_fields[i]);
            vals << m_buffer[i];
        }
    }
    qint64 rowid;
    if (m_editMode == Adding) {
        if (cols.isEmpty()) {
            db.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(m_table)));
        } else {
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoteIdentifier(m_table), cols.join(QStringLiteral(", ")),
                                QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                       vals);
        }
        rowid = db.lastInsertRowId();
    } else {
        rowid = m_rowids[m_pos];
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols)
                sets << c + QStringLiteral(" = ?");
            // The rowid goes last in the value list because it fills the WHERE placeholder after
            // all the SET values.
            vals << rowid;
            db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoteIdentifier(m_table), sets.join(QStringLiteral(", "))),
                       vals);
        }
    }
    // Re-read the row as stored (defaults, conversions).
    Statement st = db.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteIdentifier(m_table)));
    st.bind({rowid});
    QVariantList row;
    if (st.next())
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.value(i);
    // A new row is added at the end of the snapshot and becomes current, whatever the set's ORDER
    // BY.
    if (m_editMode == Adding) {
        m_rows.push_back(row);
        m_rowids.push_back(rowid);
        m_pos = int(m_rows.size()) - 1;
    } else {
        m_rows[m_pos] = row;
    }
    m_editMode = None;
    m_buffer.clear();
}

void Recordset::deleteCurrent()
{
    requireCurrent();
    if (!updatable())
        throw DbError(ObjectInvalid, QStringLiteral("Bu kayıt kümesi güncellenemez."));
    Database db = Database::fromConnection(m_conn);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(m_table)), {m_rowids[m_pos]});
    // The position stays where it was, so the following row moves into it. Deleting the last row
    // leaves the set at eof.
    m_rows.erase(m_rows.begin() + m_pos);
    m_rowids.erase(m_rowids.begin() + m_pos);
    m_editMode = None;
}

Recordset::Bookmark Recordset::bookmark() const
{
    requireCurrent();
    // A table set's bookmark is the rowid, so it still points to the same row after other rows are
    // deleted. A query set's bookmark is just the row index.
    return updatable() ? m_rowids[m_pos] : m_pos;
}

bool Recordset::gotoBookmark(Bookmark b)
{
    requireOpen();
    if (!updatable()) {
        if (b < 0 || b >= qint64(m_rows.size()))
            return false;
        m_pos = int(b);
        return true;
    }
    // Linear search. Returns false when a deleted row's rowid is no longer in the snapshot.
    for (int i = 0; i < int(m_rowids.size()); ++i) {
        if (m_rowids[i] == b) {
            m_pos = i;
            return true;
        }
    }
    return false;
}

void Recordset::requery()
{
    requireOpen();
    load();
}

} // namespace ajanda::db
