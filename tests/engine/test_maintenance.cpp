/*
 * Tests compaction and repair in the engine. Each test builds a small file with makeFile in its
 * own temporary folder, then compacts it, repairs it or spoils its bytes, and checks the result.
 * Failures are forced through the maintenance hook, which receives a name for each step and throws
 * at the chosen one. After an injected failure, the file must keep its bytes and the folder must
 * hold nothing else.
 */
#include "engine/Database.h"
#include "engine/Maintenance.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ajanda;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY here returns only from this helper, so a failed open is recorded while the caller
// carries on.
void writeBytes(const QString& path, const QByteArray& b)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Other std::exception types give -1, so they are never mistaken for a DbError number. No
// exception gives 0.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e.number();
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

// A small agenda-like file: one table with an index and a counter.
void makeFile(const QString& path, int rows)
{
    db::Database d = db::Database::create(path);
    d.createTable({"kasa",
                   {{"no", db::FieldType::Counter},
                    {"tarih", db::FieldType::DateTime},
                    {"aciklama", db::FieldType::Text, 255},
                    {"giren", db::FieldType::Double, 0, false, "0"}},
                   {},
                   {{"ix_kasa_aciklama", {"aciklama"}, false}}});
    auto tx = d.transaction();
    auto st = d.prepare("INSERT INTO kasa (tarih, aciklama, giren) VALUES (?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        // Row numbers are zero-padded to five digits, so "Satır 00001" belongs to row 1 only. The
        // 150 filler letters per row spread the rows over many pages. The counter no runs from 1
        // to rows, and giren equals the index.
        st.bind(QVariantList{QDate(2000, 1, 1).addDays(i), QString(QString("Satır %1 ").arg(i, 5, 10, QChar('0')) + QString(150, QChar('x'))), i});
        st.exec();
    }
    tx.commit();
}

// Lists every file by name, hidden ones included, so a leftover temporary or lock file would show
// up.
QStringList folderEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestMaintenance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clears the hook after every test, so a step set to throw in one test never fires in the
    // next.
    void cleanup() { db::setMaintenanceHook({}); }
    void compactShrinksAndKeepsEverything();
    void compactIntoAnotherFile();
    void failedCompactionLeavesTheOriginal_data();
    void failedCompactionLeavesTheOriginal();
    void compactionOfALockedFileIsRefused();
    void repairOfASoundFileChangesNothing();
    void repairRebuildsABrokenIndex();
    void repairSalvagesReadableRows();
    void failedRepairLeavesTheOriginal();
};

void TestMaintenance::compactShrinksAndKeepsEverything()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ajanda.mdb");
    makeFile(path, 3000);
    {
        db::Database d = db::Database::open(path);
        // Keeping 100 of 3000 rows leaves most pages free, which is why the compacted file must be
        // under a quarter of its old size.
        d.execute("DELETE FROM kasa WHERE no > 100");
    }
    const qint64 before = QFileInfo(path).size();
    // Passing the same path as source and target compacts in place.
    db::compactDatabase(path, path);
    QVERIFY(QFileInfo(path).size() < before / 4);
    QCOMPARE(folderEntries(dir.path()), QStringList{"ajanda.mdb"});
    db::Database d = db::Database::open(path);
    QCOMPARE(d.scalar("SELECT count(*) FROM kasa").toInt(), 100);
    QCOMPARE(d.tableDef("kasa").indexes.size(), size_t(1));
    d.execute("INSERT INTO kasa (aciklama) VALUES ('yeni')");
    // The next counter value is 3001 even though the highest remaining row is 100, and YENİ
    // matches yeni under Turkish collation.
    QCOMPARE(d.scalar("SELECT no FROM kasa WHERE aciklama = 'YENİ'").toInt(), 3001); // counter and collation kept
}

void TestMaintenance::compactIntoAnotherFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("urlvt.iab");
    makeFile(path, 10);
    const QByteArray original = bytesOf(path);
    // With a different target, the source keeps its bytes. A target that already exists is refused
    // with DatabaseExists, and a missing source is refused with FileNotFound.
    db::compactDatabase(path, dir.filePath("ydk.iat"));
    QCOMPARE(bytesOf(path), original);
    QCOMPARE(db::Database::open(dir.filePath("ydk.iat")).scalar("SELECT count(*) FROM kasa").toInt(), 10);
    QCOMPARE(errorOf([&] { db::compactDatabase(path, dir.filePath("ydk.iat")); }), int(db::DatabaseExists));
    QCOMPARE(errorOf([&] { db::compactDatabase(dir.filePath("yok.mdb"), dir.filePath("a.mdb")); }), int(db::FileNotFound));
}

void TestMaintenance::failedCompactionLeavesTheOriginal_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("after the copy") << "compact:vacuumed";
    QTest::newRow("after the check") << "compact:checked";
    QTest::newRow("before the rename") << "compact:before-rename";
}

void TestMaintenance::failedCompactionLeavesTheOriginal()
{
    QFETCH(QString, step);
    QTemporaryDir dir;
    const QString path = dir.filePath("ajanda.mdb");
    makeFile(path, 500);
    // Deleting every even row gives the compaction free pages to reclaim.
    db::Database::open(path).execute("DELETE FROM kasa WHERE no % 2 = 0");
    const QByteArray original = bytesOf(path);
    db::setMaintenanceHook([step](const QString& s) {
        if (s == step)
            throw db::DbError(db::DiskFull, "disk dolu");
    });
    QCOMPARE(errorOf([&] { db::compactDatabase(path, path); }), int(db::DiskFull));
    QCOMPARE(bytesOf(path), original);
    QCOMPARE(folderEntries(dir.path()), QStringList{"ajanda.mdb"});
}

void TestMaintenance::compactionOfALockedFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ajanda.mdb");
    makeFile(path, 5);
    const QByteArray original = bytesOf(path);
    QProcess holder; // stands for the running main program
    holder.start("sleep", {"30"});
    QVERIFY(holder.waitForStarted());
    // The lock names the live child on this host, so both compaction and repair must refuse with
    // FileInUse and leave the bytes unchanged.
    writeBytes(db::FileLock::lockPathFor(path),
               QByteArray::number(holder.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    QCOMPARE(errorOf([&] { db::compactDatabase(path, path); }), int(db::FileInUse));
    QCOMPARE(errorOf([&] { db::repairDatabase(path); }), int(db::FileInUse));
    QCOMPARE(bytesOf(path), original);
    holder.kill();
    holder.waitForFinished();
}

void TestMaintenance::repairOfASoundFileChangesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ajanda.mdb");
    makeFile(path, 20);
    const QByteArray original = bytesOf(path);
    const db::RepairReport r = db::repairDatabase(path);
    QVERIFY(r.wasSound);
    QVERIFY(!r.salvaged);
    QCOMPARE(bytesOf(path), original);
}

void TestMaintenance::repairRebuildsABrokenIndex()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ajanda.mdb");
    makeFile(path, 3);
    // Change a value in the table page only, so the index no longer agrees.
    int tableRoot, pageSize;
    {
        db::Database d = db::Database::open(path);
        // rootpage counts pages from 1 while at / pageSize counts from 0, hence the + 1 in the
        // comparison below.
        tableRoot = d.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'kasa'").toInt();
        pageSize = d.scalar("PRAGMA page_size").toInt();
    }
    QByteArray bytes = bytesOf(path);
    const QByteArray marker = QString("Satır 00001").toUtf8();
    int at = -1, changed = 0;
    // Only the occurrence inside the table's root page is replaced, with text of the same length.
    // The index keeps the old text, so the table and its index disagree.
    while ((at = bytes.indexOf(marker, at + 1)) >= 0) {
        if (at / pageSize + 1 == tableRoot) {
            bytes.replace(at, marker.size(), QString("Satır 99999").toUtf8());
            ++changed;
        }
    }
    QCOMPARE(changed, 1);
    writeBytes(path, bytes);
    QVERIFY(!db::Database::open(path).integrityProblems().isEmpty());

    const db::RepairReport r = db::repairDatabase(path);
    // A mismatched index is fixed by reindexing alone, so no damaged copy is kept.
    QVERIFY(!r.wasSound);
    QVERIFY(r.reindexed);
    QVERIFY(r.damagedCopy.isEmpty());
    db::Database d = db::Database::open(path);
    QVERIFY(d.integrityProblems().isEmpty());
    QCOMPARE(d.scalar("SELECT count(*) FROM kasa WHERE aciklama LIKE 'Satır 99999%'").toInt(), 1);
}

void TestMaintenance::repairSalvagesReadableRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ajanda.mdb");
    makeFile(path, 400);
    int pageSize;
    {
        db::Database d = db::Database::open(path);
        pageSize = d.scalar("PRAGMA page_size").toInt();
    }
    // Spoil one leaf page of the table in the middle of the file.
    QByteArray bytes = bytesOf(path);
    const int pages = bytes.size() / pageSize;
    int victim = -1;
    // Starting a third of the way in, the first page whose first byte marks a table leaf is
    // spoiled.
    for (int p = pages / 3; p < pages; ++p) {
        if (bytes[p * pageSize] == char(0x0D)) { // a table leaf
            victim = p;
            break;
        }
    }
    QVERIFY(victim > 0);
    for (int i = 0; i < pageSize; ++i)
        bytes[victim * pageSize + i] = char(0xA5 ^ (i * 7));
    writeBytes(path, bytes);
    const QByteArray damaged = bytesOf(path);

    const db::RepairReport r = db::repairDatabase(path);
    QVERIFY(r.salvaged);
    // Of 400 rows, one lost leaf page removes some: between 301 and 399 rows must be recovered.
    QVERIFY(r.rowsSalvaged > 300);
    QVERIFY(r.rowsSalvaged < 400);
    QCOMPARE(bytesOf(r.damagedCopy), damaged); // the damaged original is kept beside
    QVERIFY(QFileInfo(r.damagedCopy).absolutePath() == QFileInfo(path).absolutePath());
    db::Database d = db::Database::open(path);
    QVERIFY(d.integrityProblems().isEmpty());
    QCOMPARE(d.scalar("SELECT count(*) FROM kasa").toLongLong(), r.rowsSalvaged);
    QCOMPARE(d.tableDef("kasa").indexes.size(), size_t(1));
    // Row 400 survives with its counter value, so salvage keeps the numbers from the old file.
    QCOMPARE(d.scalar("SELECT max(no) FROM kasa").toInt(), 400);
}

void TestMaintenance::failedRepairLeavesTheOriginal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ajanda.mdb");
    makeFile(path, 400);
    QByteArray bytes = bytesOf(path);
    const int pageSize = 4096;
    // In the second half of the file, the first leaf page gets 64 bytes from offset 8 onward
    // overwritten.
    for (int p = bytes.size() / pageSize / 2; p < bytes.size() / pageSize; ++p) {
        if (bytes[p * pageSize] == char(0x0D)) {
            for (int i = 0; i < 64; ++i)
                bytes[p * pageSize + 8 + i] = char(0xEE);
            break;
        }
    }
    writeBytes(path, bytes);
    // Each named step fails in turn. After each failure the file still holds the damaged bytes,
    // and no damaged copy or temporary file is left.
    for (const QString step : {"repair:salvaged", "repair:before-rename"}) {
        db::setMaintenanceHook([step](const QString& s) {
            if (s == step)
                throw db::DbError(db::DiskFull, "disk dolu");
        });
        QCOMPARE(errorOf([&] { db::repairDatabase(path); }), int(db::DiskFull));
        QCOMPARE(bytesOf(path), bytes);
        QCOMPARE(folderEntries(dir.path()), QStringList{"ajanda.mdb"});
    }
}

QTEST_GUILESS_MAIN(TestMaintenance)
#include "test_maintenance.moc"
