// Compacting with a copy kept and repairing: the file and its copy on every
// path, failures injected at each step, and the cash totals after a salvage.
#include "core/schema/AgendaSchema.h"
#include "duzenle/Upkeep.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "support/TestKit.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>

using namespace ajanda;

// Each test starts from init with a fresh home holding a newly created agenda in its application
// folder. The copy is expected next to the agenda under one fixed name, so every compaction writes
// to the same copy path.
class TestUpkeep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<testkit::TestHome>();
        m_path = m_home->appDir() + QStringLiteral("ajanda.mdb");
        m_copy = m_home->appDir() + QStringLiteral("ydkaj.mdb");
        schema::createAgenda(m_path);
    }
    void cleanup()
    {
        // The hooks set in aFailingStepStopsWithTheFileAsItWas are cleared after every test,
        // including one that stopped at a failed check. Without this, later tests would still
        // throw at the named step.
        db::setMaintenanceHook({});
        duzenle::setUpkeepHook({});
        m_home.reset();
    }

    void compactsABloatedFileKeepingItsCopy();
    void compactingTwiceKeepsTheSecondCopy();
    void aFailingStepStopsWithTheFileAsItWas_data();
    void aFailingStepStopsWithTheFileAsItWas();
    void refusals_data();
    void refusals();
    void anAgendaElsewhereKeepsItsCopyInTheDataFolder();
    void repairOfASoundFileChangesNothing();
    void salvageRecountsTheCashBox();

private:
    // All rows go in under one transaction. Each description carries 150 filler letters, so a few
    // thousand rows span many pages. The day cycles through 1 to 28 and giren is 100 plus the
    // index. With thenDelete, rows with an even rowid are removed, which leaves half the rows and
    // many free pages. For example, 3000 rows become 1500.
    void addCash(int rows, bool thenDelete)
    {
        db::Database d = db::Database::open(m_path);
        auto tx = d.transaction();
        for (int i = 0; i < rows; ++i)
            d.execute("INSERT INTO kasa (tarih, aciklama, giren, cikan) VALUES (?, ?, ?, 0)",
                      {QVariant(QDate(2001, 1, 1 + i % 28)),
                       QVariant(QStringLiteral("Satır %1 ").arg(i) + QString(150, QLatin1Char('k'))), QVariant(100 + i)});
        if (thenDelete)
            d.execute("DELETE FROM kasa WHERE rowid % 2 = 0");
        tx.commit();
    }
    // Collects file names ending in .tmp from the application folder, hidden ones included. Each
    // test that compacts or refuses expects this list to be empty afterwards.
    QStringList leftovers() const
    {
        QStringList tmp;
        for (const QString& n : QDir(m_home->appDir()).entryList(QDir::Files | QDir::Hidden))
            if (n.endsWith(QLatin1String(".tmp")))
                tmp << n;
        return tmp;
    }

    std::unique_ptr<testkit::TestHome> m_home;
    QString m_path;
    QString m_copy;
};

void TestUpkeep::compactsABloatedFileKeepingItsCopy()
{
    // Deleting half of 3000 rows leaves free pages, so the compacted file must come out smaller
    // than the copy, which keeps the bloated size.
    addCash(3000, true);
    const QByteArray before = testkit::readFile(m_path);
    const duzenle::CompactResult r = duzenle::compactWithCopy(m_path, m_home->appDir());
    QCOMPARE(r.sizeBefore, qint64(before.size()));
    QCOMPARE(r.sizeAfter, QFileInfo(m_path).size());
    QVERIFY(r.sizeAfter < r.sizeBefore);
    QCOMPARE(QFileInfo(r.copyPath).absoluteFilePath(), QFileInfo(m_copy).absoluteFilePath());
    QCOMPARE(testkit::readFile(m_copy), before); // the file as it was
    db::Database d = db::Database::open(m_path);
    QVERIFY(d.integrityProblems().isEmpty());
    QCOMPARE(d.scalar("SELECT count(*) FROM kasa").toInt(), 1500);
    // The balance kept by the schema must still equal a fresh sum over the 1500 remaining rows
    // after compaction.
    QCOMPARE(schema::cashBalance(d), d.scalar("SELECT total(giren) - total(cikan) FROM kasa").toDouble());
    QVERIFY(leftovers().isEmpty());
}

void TestUpkeep::compactingTwiceKeepsTheSecondCopy()
{
    addCash(200, true);
    duzenle::compactWithCopy(m_path, m_home->appDir());
    addCash(10, false);
    const QByteArray second = testkit::readFile(m_path);
    // Because the copy name is fixed, the second run overwrites the first copy with the file as it
    // stood just before this run.
    duzenle::compactWithCopy(m_path, m_home->appDir());
    QCOMPARE(testkit::readFile(m_copy), second);
}

void TestUpkeep::aFailingStepStopsWithTheFileAsItWas_data()
{
    // Each row names one hook step. Copy steps come before compact steps, so failing while the
    // copy is written leaves the older copy, while any later failure finds the new copy already in
    // place.
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("copyMade"); // the new copy is in place when the step fails
    QTest::newRow("copy written") << "copy:written" << false;
    QTest::newRow("copy before rename") << "copy:before-rename" << false;
    QTest::newRow("vacuumed") << "compact:vacuumed" << true;
    QTest::newRow("checked") << "compact:checked" << true;
    QTest::newRow("before rename") << "compact:before-rename" << true;
}

void TestUpkeep::aFailingStepStopsWithTheFileAsItWas()
{
    QFETCH(QString, step);
    QFETCH(bool, copyMade);
    addCash(300, true);
    // A known older copy shows whether the copy step got as far as replacing it.
    QVERIFY(testkit::writeFile(m_copy, "the older copy"));
    const QByteArray before = testkit::readFile(m_path);
    // The same lambda goes to both hooks, so the named step throws whichever hook reports it.
    // Every other step passes untouched.
    const auto fail = [step](const QString& at) {
        if (at == step)
            throw db::DbError(db::ReadOnlyDatabase, db::describeError(db::ReadOnlyDatabase));
    };
    db::setMaintenanceHook(fail);
    duzenle::setUpkeepHook(fail);
    try {
        duzenle::compactWithCopy(m_path, m_home->appDir());
        // Reached only when no step threw, which would mean the step name was never reported.
        QFAIL("the step fails");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), int(db::ReadOnlyDatabase)); // the failure itself, not skipped
    }
    // Whatever step failed, the agenda keeps its exact bytes and no temporary file is left behind.
    QCOMPARE(testkit::readFile(m_path), before);
    QCOMPARE(testkit::readFile(m_copy), copyMade ? before : QByteArray("the older copy"));
    QVERIFY(leftovers().isEmpty());
}

void TestUpkeep::refusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("error");
    QTest::newRow("in use") << "lock" << int(db::FileInUse);
    QTest::newRow("missing") << "missing" << int(db::FileNotFound);
    QTest::newRow("random bytes") << "random" << int(db::NotValidDatabase);
}

void TestUpkeep::refusals()
{
    QFETCH(QString, setup);
    QFETCH(int, error);
    // The lock object exists in every row but is taken only in the lock row. lockPathFor gives the
    // lock file that the commands check.
    QLockFile other(db::FileLock::lockPathFor(m_path));
    if (setup == QLatin1String("lock")) {
        QVERIFY(other.tryLock(0));
    } else if (setup == QLatin1String("missing")) {
        QVERIFY(QFile::remove(m_path));
    } else {
        QByteArray junk;
        // These 16384 bytes follow a fixed formula, so the file is the same on every run and open
        // must reject it as not a database.
        for (int i = 0; i < 16384; ++i)
            junk.append(char((i * 151 + 3) & 0xff));
        QVERIFY(testkit::writeFile(m_path, junk));
    }
    const QByteArray before = testkit::readFile(m_path);
    // Both compactWithCopy and repairAgenda run against the same setup. Each must refuse with the
    // row's error number and leave the file bytes as they were.
    for (int command = 0; command < 2; ++command) {
        try {
            if (command == 0)
                duzenle::compactWithCopy(m_path, m_home->appDir());
            else
                duzenle::repairAgenda(m_path);
            QFAIL("refused");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), error);
        }
        QCOMPARE(testkit::readFile(m_path), before);
    }
    // A damaged file still has its copy; nothing else gets one.
    QCOMPARE(QFileInfo::exists(m_copy), setup == QLatin1String("random"));
    QVERIFY(leftovers().isEmpty());
}

// The agenda here lives outside the application folder. Its copy must still land in the
// application folder under the fixed name, and the size reported afterwards is that of the other
// file.
void TestUpkeep::anAgendaElsewhereKeepsItsCopyInTheDataFolder()
{
    const QString other = m_home->path(QStringLiteral("belgeler/is.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
    QVERIFY(QFile::copy(m_path, other));
    const QByteArray before = testkit::readFile(other);
    const duzenle::CompactResult r = duzenle::compactWithCopy(other, m_home->appDir());
    QCOMPARE(testkit::readFile(m_copy), before);
    QCOMPARE(r.sizeAfter, QFileInfo(other).size());
}

// On a sound file repair reports it as sound, skips recounting the totals and leaves every byte
// unchanged.
void TestUpkeep::repairOfASoundFileChangesNothing()
{
    addCash(20, false);
    const QByteArray before = testkit::readFile(m_path);
    const duzenle::RepairResult r = duzenle::repairAgenda(m_path);
    QVERIFY(r.report.wasSound);
    QVERIFY(!r.totalsRecounted);
    QCOMPARE(testkit::readFile(m_path), before);
}

void TestUpkeep::salvageRecountsTheCashBox()
{
    addCash(3000, false);
    int pageSize;
    double balanceBefore;
    {
        db::Database d = db::Database::open(m_path);
        // The page size, read from the engine, marks where pages begin in the raw bytes.
        pageSize = d.scalar("PRAGMA page_size").toInt();
        balanceBefore = schema::cashBalance(d);
    }
    // Spoil one leaf page of the cash box in the second half of the file.
    QByteArray bytes = testkit::readFile(m_path);
    // The search starts three quarters of the way in and stops before the last page. The first
    // page whose first byte marks a table leaf becomes the victim.
    const int pages = int(bytes.size() / pageSize);
    int victim = -1;
    for (int p = pages * 3 / 4; p < pages - 1; ++p)
        if (bytes[qsizetype(p) * pageSize] == char(0x0D)) {
            victim = p;
            break;
        }
    // If no such page is found, victim stays at -1 and the test fails here.
    QVERIFY(victim > 0);
    // Every byte of the page is replaced by a pattern that depends only on its offset.
    for (int i = 0; i < pageSize; ++i)
        bytes[qsizetype(victim) * pageSize + i] = char(0xA5 ^ (i * 7));
    QVERIFY(testkit::writeFile(m_path, bytes));

    const duzenle::RepairResult r = duzenle::repairAgenda(m_path);
    QVERIFY(r.report.salvaged);
    QVERIFY(r.totalsRecounted);
    QVERIFY(QFileInfo::exists(r.report.damagedCopy));
    // The damaged copy must hold exactly the spoiled bytes that were written.
    QCOMPARE(testkit::readFile(r.report.damagedCopy), bytes);

    db::Database d = db::Database::open(m_path);
    QVERIFY(d.integrityProblems().isEmpty());
    const qint64 rows = d.scalar("SELECT count(*) FROM kasa").toLongLong();
    // Losing one leaf page costs some rows but not many: of 3000 rows, between 2801 and 2999 must
    // remain.
    QVERIFY(rows < 3000);
    QVERIFY(rows > 2800);
    QCOMPARE(r.report.rowsSalvaged > 0, true);
    const double counted = d.scalar("SELECT total(giren) - total(cikan) FROM kasa").toDouble();
    // Every row has giren of at least 100 and cikan of 0, so any lost row pulls the sum below the
    // balance read before the damage.
    QVERIFY(counted < balanceBefore);
    // totalsRecounted means the stored balance was rebuilt from the surviving rows, so it matches
    // the fresh sum.
    QCOMPARE(schema::cashBalance(d), counted);
    // The totals keep counting afterwards.
    d.execute("INSERT INTO kasa (tarih, aciklama, giren, cikan) VALUES ('2001-02-01', 'yeni', 7, 0)");
    QCOMPARE(schema::cashBalance(d), counted + 7);
}

QTEST_GUILESS_MAIN(TestUpkeep)
#include "test_upkeep.moc"
