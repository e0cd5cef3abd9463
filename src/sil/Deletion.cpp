/*
 * Keeps a fixed table of the twelve record kinds, each with its window caption and the tables it
 * empties, and two orderings of it: one for the window and one for deletion. Work on a file runs
 * in three steps. checkAgenda reads the schema version read-only to classify the file.
 * deleteRecords takes the file lock and empties the chosen kinds in one transaction.
 * compactAfterDeletion then compacts the file in place and removes a leftover safety copy.
 * mainProgramRunning probes the main program's single-instance lock so the window can refuse to
 * start while it runs.
 */
#include "sil/Deletion.h"

#include "core/Paths.h"
#include "core/SingleInstance.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "tools/SecretInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace ajanda::sil {

namespace {

Q_LOGGING_CATEGORY(lcSil, "ajanda.sil")

const std::vector<KindInfo>& allKinds()
{
    // Built once, on the first call. Its order is the window's top-to-bottom order, and each
    // entry's tables are emptied in the order listed. The Secrets entry's table list is never read
    // by deleteRecords, which clears that kind through clearSecretInformation instead.
    static const std::vector<KindInfo> k = {
        {Kind::Addresses, QStringLiteral("Adres ve Telefon kayıtları "), {QStringLiteral("adres")}},
        {Kind::Reminders, QStringLiteral("Hatırlatılacak işler "), {QStringLiteral("unutma")}},
        {Kind::Expenses, QStringLiteral("Giderler"), {QStringLiteral("masraf"), QStringLiteral("masrafadi")}},
        {Kind::Incomes, QStringLiteral("Gelirler"), {QStringLiteral("gelir"), QStringLiteral("geliradi")}},
        {Kind::CurrentAccounts, QStringLiteral("Cari hesaplar"), {QStringLiteral("cari")}},
        {Kind::Cheques, QStringLiteral("Çek senet"), {QStringLiteral("cek")}},
        {Kind::Banks, QStringLiteral("Bankalar"), {QStringLiteral("banka")}},
        {Kind::Cards, QStringLiteral("Kredi kartları"), {QStringLiteral("kartlar"), QStringLiteral("kredi")}},
        {Kind::Trade, QStringLiteral("Mal ve döviz alışverişleri ile stoklar"),
         {QStringLiteral("satis"), QStringLiteral("giris")}},
        {Kind::Cash, QStringLiteral("Kasa kayıtları"), {QStringLiteral("kasa")}},
        {Kind::Rates, QStringLiteral("Döviz ve altın kurları "), {QStringLiteral("doviz")}},
        {Kind::Secrets, QStringLiteral("Gizli bilgiler dosyasındaki kayıtlarım"), {QStringLiteral("gizlinot")}},
    };
    return k;
}

} // namespace

const std::vector<KindInfo>& kindsInWindowOrder() { return allKinds(); }

const std::vector<Kind>& kindsInDeletionOrder()
{
    // All twelve kinds appear exactly once. deleteRecords walks this list rather than the
    // selection, so each chosen kind is emptied once, in this order, however the selection was
    // built.
    static const std::vector<Kind> k = {Kind::Trade,   Kind::Expenses, Kind::Incomes, Kind::CurrentAccounts,
                                        Kind::Cheques, Kind::Banks,    Kind::Cards,   Kind::Cash,
                                        Kind::Addresses, Kind::Rates,  Kind::Reminders, Kind::Secrets};
    return k;
}

const KindInfo& info(Kind kind)
{
    // A linear search over the twelve entries.
    for (const KindInfo& i : allKinds())
        if (i.kind == kind)
            return i;
    return allKinds().front(); // every kind is in the table
}

FileCheck checkAgenda(const QString& path)
{
    try {
        // The file is opened read-only, so a check never changes it. A missing file fails here
        // with a number other than the two caught below, so that error reaches the caller.
        db::Database db = db::Database::open(path, db::Access::ReadOnly);
        const QVariant version = db.scalar(QStringLiteral("SELECT VER4 FROM OPT"));
        // The version is compared as text. A stored value other than the current one, including a
        // NULL that reads as an empty string, gives Older rather than NotAgenda.
        return version.toString() == QLatin1String(schema::kSchemaVersion) ? FileCheck::Agenda : FileCheck::Older;
    } catch (const db::DbError& e) {
        // No OPT or no VER4 (3265), a damaged file or bytes that are no
        // database (3031): not an agenda. Anything else is the caller's.
        if (e.number() == db::ItemNotFound || e.number() == db::NotValidDatabase)
            return FileCheck::NotAgenda;
        // Rethrown unchanged, so the caller still sees the original error number.
        throw;
    }
}

bool mainProgramRunning()
{
    // The main program holds this lock for as long as it runs.
    core::SingleInstance probe(QStringLiteral("ajanda"), core::Paths::appDir());
    // A successful tryLock means no other process holds the lock, which is taken to mean the main
    // program is not running.
    return !probe.tryLock();
}

void deleteRecords(const QString& path, const Selection& selection)
{
    db::FileLock lock(path);
    // lockOrThrow throws before the database is opened, so a file held elsewhere is never touched.
    // The lock is held for the whole function, including close.
    lock.lockOrThrow();
    db::Database db = db::Database::open(path);
    {
        // The inner scope ends the transaction object before the database is closed.
        db::Transaction tx = db.transaction();
        for (Kind kind : kindsInDeletionOrder()) {
            if (!selection.includes(kind))
                continue;
            // Secrets skips the table loop entirely.
            if (kind == Kind::Secrets) {
                tools::clearSecretInformation(db);
                continue;
            }
            for (const QString& table : info(kind).tables) {
                // A missing table aborts the whole run instead of being skipped. For example, a
                // file with no "kredi" table fails with the ItemNotFound text followed by "
                // (kredi)", and tx is never committed.
                if (!db.hasTable(table))
                    throw db::DbError(db::ItemNotFound, db::describeError(db::ItemNotFound) + QStringLiteral(" (")
                                                            + table + QLatin1Char(')'));
                db.execute(QStringLiteral("DELETE FROM ") + table);
            }
            // Once satis and giris are empty, the stock items in kodlar keep their rows but lose
            // their stock flag, quantities and prices.
            if (kind == Kind::Trade)
                db.execute(QStringLiteral("UPDATE kodlar SET stok = 0, miktar = NULL, al = NULL, sat = NULL"));
            if (kind == Kind::Cash)
                schema::recountCashTotals(db); // an empty box has nothing in or out, whatever was counted before
        }
        // Commit happens only after every chosen kind has been processed, so a throw at any
        // earlier step leaves nothing committed.
        tx.commit();
    }
    db.close();
}

void compactAfterDeletion(const QString& path, const QString& appDir)
{
    // The source and target are the same path, so the compaction replaces the file itself.
    db::compactDatabase(path, path);
    const QString leftover = appDir + QLatin1String(kSafetyCopy);
    // Removal is skipped when the safety copy resolves to the chosen file itself, for example when
    // path is appDir + "ydkaj.mdb". A failed removal is only logged and does not throw.
    if (QFileInfo(leftover).absoluteFilePath() != QFileInfo(path).absoluteFilePath() && QFileInfo::exists(leftover)
        && !QFile::remove(leftover))
        qCWarning(lcSil) << "the old safety copy could not be removed:" << leftover;
}

} // namespace ajanda::sil
