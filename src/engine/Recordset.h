#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace ajanda::db {

struct Connection;

// A record set in the manner of the old data-access objects: a snapshot of
// rows with a current position, moves, finds, bookmarks and, when opened on
// a table, edits written straight through to the file.
//
//   Recordset rs = db.openTable("OPT");
//   rs.edit(); rs.setValue("VER4", "6"); rs.update();
//
// Meant for the small sets windows keep (one row, a name list). Long lists
// go through the lazy table models instead.
class Recordset {
public:
    using Bookmark = qint64;
    using Predicate = std::function<bool(const Recordset&)>;

    Recordset() = default;

    bool isOpen() const { return m_open; }
    void close();
    bool updatable() const { return !m_table.isEmpty(); }
    const QString& table() const { return m_table; }

    int recordCount() const { return int(m_rows.size()); }
    bool bof() const { return m_pos < 0 || m_rows.empty(); }
    bool eof() const { return m_pos >= int(m_rows.size()) || m_rows.empty(); }
    bool isEmpty() const { return m_rows.empty(); }
    int position() const { return m_pos; }

    void moveFirst();
    void moveLast();
    void moveNext();      // may step onto eof
    void movePrevious();  // may step onto bof

    // Finds from the first row, or from the row after / before the current
    // one. Returns false (and keeps the position) when nothing matches.
    bool findFirst(const Predicate& p);
    bool findNext(const Predicate& p);
    bool findPrevious(const Predicate& p);
    bool findLast(const Predicate& p);
    // Field equals value; text compares the Turkish way, case-insensitively.
    bool findFirst(const QString& field, const QVariant& value);

    int fieldCount() const { return int(m_fields.size()); }
    const QStringList& fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when missing
    QVariant value(const QString& field) const; // 3265 missing, 3021 no current row
    QVariant value(int i) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    QString text(const QString& field) const { return value(field).toString(); }

    // Edits (table record sets only): addNew or edit, setValue, update.
    void addNew();
    void edit();
    void setValue(const QString& field, const QVariant& value);
    void update();      // writes the pending row; the row is then re-read
    void cancelUpdate();
    void deleteCurrent(); // the position stays; eof/bof tell what is left
    bool editing() const { return m_editMode != None; }

    Bookmark bookmark() const;     // 3021 without a current row
    bool gotoBookmark(Bookmark b); // false when that row is gone

    void requery();

private:
    friend class Database;
    enum EditMode { None, Adding, Editing };

    void load();
    void requireCurrent() const;
    void requireOpen() const;

    std::shared_ptr<Connection> m_conn;
    bool m_open = false;
    QString m_table;    // set for table record sets
    QString m_sql;
    QVariantList m_params;
    QStringList m_fields;
    std::vector<qint64> m_rowids;           // table record sets
    std::vector<QVariantList> m_rows;
    int m_pos = -1;
    EditMode m_editMode = None;
    QVariantList m_buffer;
    std::vector<bool> m_dirty;
};

} // namespace ajanda::db
