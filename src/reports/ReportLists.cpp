/*
 * Fills the pick lists of the reports window from an agenda database. Two private helpers run a
 * one-column query and drop blank values: column for ordered name tables, and distinctOf for
 * SELECT DISTINCT. distinctValues instead walks a field value by value with one reused prepared
 * statement. Each public list passes a fixed table and field to one of these, except
 * reminderCategories, which reads pairs, and letters, which reads nothing.
 */
#include "reports/ReportLists.h"

#include "reports/ReportRequests.h"

namespace ajanda::reports::lists {

namespace {

// Reads column 0 as text and keeps a value only if something other than whitespace remains, so
// Null and blank names never reach a list; the order is the query's.
QStringList column(const db::Database& db, const QString& sql)
{
    db::Statement st = db.prepare(sql);
    QStringList out;
    while (st.next()) {
        const QString v = st.value(0).toString();
        if (!v.trimmed().isEmpty())
            out << v;
    }
    return out;
}

// SELECT DISTINCT, for the small tables and the address book's unindexed
// fields.
QStringList distinctOf(const db::Database& db, const QString& table, const QString& field)
{
    // In SQL the condition "> ''" leaves out both Null and empty values; the names are quoted as
    // identifiers and come only from this file's fixed names.
    return column(db, QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE \"%1\" > '' ORDER BY \"%1\"").arg(field, table));
}

} // namespace

QStringList distinctValues(const db::Database& db, const QString& table, const QString& field)
{
    // Each step seeks the next value above the last one along the field's
    // own order (the TR collation), so equal spellings in other letter
    // cases count once.
    const QString f = QLatin1Char('"') + field + QLatin1Char('"');
    const QString t = QLatin1Char('"') + table + QLatin1Char('"');
    QStringList out;
    // The walk starts at the first value above the empty string; a Null result means there is no
    // such value, and the list stays empty.
    QVariant last = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > '' ORDER BY %1 LIMIT 1").arg(f, t));
    // Prepared once and rebound at each step: reset clears the previous run, then the last value
    // found is bound as the new lower bound.
    db::Statement next = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > ? ORDER BY %1 LIMIT 1").arg(f, t));
    while (!last.isNull()) {
        // A whitespace-only value is not listed, but the walk still moves past it. Example: values
        // Ali, Ali, Veli take three queries: Ali, then the seek above Ali gives Veli, then the
        // seek above Veli finds no row and ends the loop.
        if (!last.toString().trimmed().isEmpty())
            out << last.toString();
        next.reset();
        next.bind({last});
        last = next.next() ? next.value(0) : QVariant();
    }
    return out;
}

QStringList expenseNames(const db::Database& db)
{
    return column(db, QStringLiteral("SELECT masrafadi FROM masrafadi ORDER BY masrafadi"));
}
QStringList incomeNames(const db::Database& db)
{
    return column(db, QStringLiteral("SELECT geliradi FROM geliradi ORDER BY geliradi"));
}
QStringList expenseGroups(const db::Database& db) { return distinctOf(db, QStringLiteral("masrafadi"), QStringLiteral("gidgrup")); }
QStringList incomeGroups(const db::Database& db) { return distinctOf(db, QStringLiteral("geliradi"), QStringLiteral("gelgrup")); }
QStringList stockCodes(const db::Database& db)
{
    return column(db, QStringLiteral("SELECT stokkodu FROM kodlar ORDER BY sira, stokkodu"));
}
QStringList stockGroups(const db::Database& db) { return distinctOf(db, QStringLiteral("kodlar"), QStringLiteral("grup")); }
QStringList currentNames(const db::Database& db) { return distinctValues(db, QStringLiteral("cari"), QStringLiteral("adi")); }
QStringList chequeNames(const db::Database& db) { return distinctValues(db, QStringLiteral("cek"), QStringLiteral("adi")); }
QStringList bankNames(const db::Database& db) { return distinctValues(db, QStringLiteral("banka"), QStringLiteral("banka")); }
QStringList cardNumbers(const db::Database& db)
{
    return column(db, QStringLiteral("SELECT kartno FROM kartlar ORDER BY kartno"));
}

QList<ReminderCategory> reminderCategories(const db::Database& db)
{
    db::Statement st = db.prepare(QStringLiteral("SELECT imajno, kategori FROM unutkategori ORDER BY imajno"));
    QList<ReminderCategory> out;
    while (st.next()) {
        // A category with a Null number is skipped instead of being listed as 0.
        if (st.value(0).isNull())
            continue;
        out.push_back({st.value(0).toInt(), st.value(1).toString()});
    }
    return out;
}

QStringList cities(const db::Database& db) { return distinctOf(db, QStringLiteral("adres"), QStringLiteral("sehir")); }
QStringList categoryValues(const db::Database& db, int slot)
{
    // categoryField turns the slot into kategori or kategori1 to kategori4.
    return distinctOf(db, QStringLiteral("adres"), categoryField(slot));
}
QStringList sortingNames(const db::Database& db)
{
    return column(db, QStringLiteral("SELECT birlestir FROM adres ORDER BY birlestir"));
}
QStringList recordNumbers(const db::Database& db) { return distinctOf(db, QStringLiteral("adres"), QStringLiteral("numara")); }

QStringList labelTemplates(const db::Database& labelFile)
{
    return column(labelFile, QStringLiteral("SELECT etiketadi FROM etiket ORDER BY otono"));
}

QStringList letters()
{
    // 31 letters, with Q, W and X among them, in Turkish alphabet order.
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Ç"), QStringLiteral("D"),
            QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("I"),
            QStringLiteral("İ"), QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L"), QStringLiteral("M"),
            QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("Ö"), QStringLiteral("P"), QStringLiteral("Q"),
            QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("Ş"), QStringLiteral("T"), QStringLiteral("U"),
            QStringLiteral("Ü"), QStringLiteral("V"), QStringLiteral("W"), QStringLiteral("X"), QStringLiteral("Y"),
            QStringLiteral("Z")};
}

} // namespace ajanda::reports::lists
