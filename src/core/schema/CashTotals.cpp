/*
 * Keeps kasatoplam as a one-row cache of the sums of kasa's giren and cikan columns, kept current
 * by three SQLite triggers that fire on each insert, delete and change of an amount.
 * ensureCashTotals adds whichever of the table, the triggers and the row is missing, then counts
 * the row afresh from kasa. recountCashTotals only recounts. cashBalance reads the cached row and
 * falls back to summing kasa itself. The cached row is only right while all three triggers are in
 * place, which is why the recount follows their creation.
 */
#include "core/schema/AgendaSchema.h"

namespace ajanda::schema {

namespace {

// Every write to kasa, by any program, keeps the totals: new rows add,
// deleted rows take away, a changed amount does both.
const char* const kTriggers[][2] = {
    {"kasatoplam_ekle",
     "CREATE TRIGGER kasatoplam_ekle AFTER INSERT ON kasa BEGIN "
     "UPDATE kasatoplam SET giren = giren + coalesce(NEW.giren, 0), cikan = cikan + coalesce(NEW.cikan, 0); END"},
    {"kasatoplam_sil",
     "CREATE TRIGGER kasatoplam_sil AFTER DELETE ON kasa BEGIN "
     "UPDATE kasatoplam SET giren = giren - coalesce(OLD.giren, 0), cikan = cikan - coalesce(OLD.cikan, 0); END"},
    {"kasatoplam_degistir",
     "CREATE TRIGGER kasatoplam_degistir AFTER UPDATE OF giren, cikan ON kasa BEGIN "
     "UPDATE kasatoplam SET giren = giren - coalesce(OLD.giren, 0) + coalesce(NEW.giren, 0), "
     "cikan = cikan - coalesce(OLD.cikan, 0) + coalesce(NEW.cikan, 0); END"},
};

bool hasTrigger(const db::Database& db, const char* name)
{
    // Looks the trigger up by exact name in sqlite_master; any count above zero means it exists.
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                     {QString::fromLatin1(name)})
               .toLongLong() > 0;
}

} // namespace

bool ensureCashTotals(const db::Database& db)
{
    // Without kasa there is nothing to total; false here and below means nothing was changed.
    if (!db.hasTable(QStringLiteral("kasa")))
        return false;
    // The && stops the count query from running on a missing table. Zero rows and duplicate rows
    // both count as incomplete, because the triggers update every row of kasatoplam.
    bool complete = db.hasTable(QString::fromLatin1(kCashTotalsTable))
        && db.scalar(QStringLiteral("SELECT count(*) FROM kasatoplam")).toLongLong() == 1;
    // Once complete is false, the && skips the remaining trigger lookups.
    for (const auto& t : kTriggers)
        complete = complete && hasTrigger(db, t[0]);
    if (complete)
        return false;

    // Table creation, triggers and recount all happen inside this one transaction, committed only
    // after the last step.
    auto tx = db.transaction();
    if (!db.hasTable(QString::fromLatin1(kCashTotalsTable)))
        db.createTable({QString::fromLatin1(kCashTotalsTable),
                        {{QStringLiteral("giren"), db::FieldType::Double, 0, false, QStringLiteral("0")},
                         {QStringLiteral("cikan"), db::FieldType::Double, 0, false, QStringLiteral("0")}},
                        {},
                        {}});
    // Creates only the triggers that are missing, since CREATE TRIGGER fails on a name that
    // already exists.
    for (const auto& t : kTriggers)
        if (!hasTrigger(db, t[0]))
            db.execute(QString::fromLatin1(t[1]));
    db.execute(QStringLiteral("DELETE FROM kasatoplam"));
    // Deleting first leaves exactly one row. total() skips NULLs and gives 0.0 for an empty kasa.
    // Example: giren 100 and 50 with cikan 30 store (150, 30).
    db.execute(QStringLiteral("INSERT INTO kasatoplam (giren, cikan) SELECT total(giren), total(cikan) FROM kasa"));
    tx.commit();
    return true;
}

void recountCashTotals(const db::Database& db)
{
    // Does nothing when either table is missing; unlike ensureCashTotals it neither creates the
    // table nor checks the triggers.
    if (!db.hasTable(QStringLiteral("kasa")) || !db.hasTable(QString::fromLatin1(kCashTotalsTable)))
        return;
    auto tx = db.transaction();
    db.execute(QStringLiteral("DELETE FROM kasatoplam"));
    db.execute(QStringLiteral("INSERT INTO kasatoplam (giren, cikan) SELECT total(giren), total(cikan) FROM kasa"));
    tx.commit();
}

double cashBalance(const db::Database& db)
{
    if (db.hasTable(QString::fromLatin1(kCashTotalsTable))) {
        db::Statement st = db.prepare(QStringLiteral("SELECT giren - cikan FROM kasatoplam"));
        // An existing but empty kasatoplam gives no row and falls through to the full sum.
        // Example: a row (150, 30) returns 120.
        if (st.next())
            return st.value(0).toDouble();
    }
    // Also reached when kasatoplam does not exist; total() makes an empty kasa give 0.
    return db.scalar(QStringLiteral("SELECT total(giren) - total(cikan) FROM kasa")).toDouble();
}

} // namespace ajanda::schema
