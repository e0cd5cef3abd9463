// Emptying chosen kinds of records: exactly their tables, in one
// transaction, the stock reset, and the compaction afterwards.
#include "core/SingleInstance.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "sil/Deletion.h"
#include "support/TestKit.h"
#include "SilTestKit.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>

using namespace ajanda;
using sil::Kind;

// Declaring the metatype lets sil::Selection be a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(sil::Selection)

class TestDeletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each test gets a new home holding ajanda.mdb created from the schema and filled with two
    // rows per counted table; the handle d goes out of scope before the test body opens the file
    // again.
    void init()
    {
        m_home = std::make_unique<testkit::TestHome>();
        m_path = m_home->appDir() + QStringLiteral("ajanda.mdb");
        schema::createAgenda(m_path);
        db::Database d = db::Database::open(m_path);
        siltest::fill(d);
    }
    // The hook is cleared first so that a throwing hook left by a failed test cannot reach the
    // next test.
    void cleanup()
    {
        db::setMaintenanceHook({});
        m_home.reset();
    }

    void everyTableIsFilled();
    void deletesExactlyItsTables_data();
    void deletesExactlyItsTables();
    void aFailureChangesNothing();
    void refusedWhileTheFileIsInUse();
    void checkingAFile_data();
    void checkingAFile();
    void mainProgramIsSeenRunning();
    void compactionRemovesTheOldCopy();
    void aFailedCompactionLeavesTheFileAsDeleted_data();
    void aFailedCompactionLeavesTheFileAsDeleted();

private:
    std::unique_ptr<testkit::TestHome> m_home;
    QString m_path;
};

// This is a precondition for the other tests: an empty table would make an "emptied" check pass
// without anything being deleted.
void TestDeletion::everyTableIsFilled()
{
    db::Database d = db::Database::open(m_path);
    const auto c = siltest::counts(d);
    for (auto it = c.begin(); it != c.end(); ++it)
        QVERIFY2(it.value() > 0, qPrintable(it.key()));
}

// There is one row per kind in window order, each expecting exactly that kind's tables emptied,
// then a two-kind row and an everything row whose list joins every kind's tables.
void TestDeletion::deletesExactlyItsTables_data()
{
    QTest::addColumn<sil::Selection>("selection");
    QTest::addColumn<QStringList>("emptied");
    for (const sil::KindInfo& k : sil::kindsInWindowOrder()) {
        sil::Selection s;
        s.chosen = {k.kind};
        QTest::newRow(qPrintable(k.caption.trimmed())) << s << k.tables;
    }
    sil::Selection two;
    two.chosen = {Kind::Incomes, Kind::Cash};
    QTest::newRow("Gelirler and Kasa") << two
                                       << QStringList{QStringLiteral("gelir"), QStringLiteral("geliradi"),
                                                      QStringLiteral("kasa")};
    sil::Selection all;
    all.everything = true;
    // With everything set, Incomes is still ticked to show that the boxes are ignored; the
    // expected list covers all kinds.
    all.chosen = {Kind::Incomes}; // the boxes do not matter then
    QStringList every;
    for (const sil::KindInfo& k : sil::kindsInWindowOrder())
        every << k.tables;
    QTest::newRow("everything") << all << every;
}

void TestDeletion::deletesExactlyItsTables()
{
    QFETCH(sil::Selection, selection);
    QFETCH(QStringList, emptied);
    // The counts are taken in their own scope so that handle is gone before deleteRecords opens
    // the file.
    QMap<QString, qint64> before;
    {
        db::Database d = db::Database::open(m_path);
        before = siltest::counts(d);
    }
    sil::deleteRecords(m_path, selection);

    db::Database d = db::Database::open(m_path);
    const auto after = siltest::counts(d);
    // Each counted table must either be empty, if listed, or keep exactly its earlier count.
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (emptied.contains(it.key()))
            QVERIFY2(it.value() == 0, qPrintable(it.key()));
        else
            QVERIFY2(it.value() == before.value(it.key()), qPrintable(it.key()));
    }
    // The stock items stay, without their quantities.
    QCOMPARE(after.value(QStringLiteral("kodlar")), before.value(QStringLiteral("kodlar")));
    // fill set stok 5 and miktar 3 on every item, so without Trade the count of reset rows is 0;
    // with Trade every row is reset, so it equals the earlier count.
    const bool trade = selection.includes(Kind::Trade);
    QCOMPARE(d.scalar("SELECT count(*) FROM kodlar WHERE stok = 0 AND miktar IS NULL AND al IS NULL AND sat IS NULL")
                 .toLongLong(),
             trade ? before.value(QStringLiteral("kodlar")) : 0);
    // The password is cleared only when Secrets is chosen, and OPT keeps its single row either
    // way.
    QCOMPARE(d.scalar("SELECT sifre IS NULL FROM OPT").toBool(), selection.includes(Kind::Secrets));
    QCOMPARE(d.scalar("SELECT count(*) FROM OPT").toInt(), 1);
    // The running totals agree with the box.
    QCOMPARE(d.scalar("SELECT count(*) FROM kasatoplam").toInt(), 1);
    // The stored balance must equal kasa's totals; after kasa is emptied, SQLite's total() gives
    // 0.0 for both columns, so the balance must be 0.
    QCOMPARE(schema::cashBalance(d), d.scalar("SELECT total(giren) - total(cikan) FROM kasa").toDouble());
    QVERIFY(d.integrityProblems().isEmpty());
}

// cek is dropped before the snapshot; the chosen kinds delete masraf before reaching cek, so
// identical bytes afterwards show that the masraf delete was rolled back with the failure.
void TestDeletion::aFailureChangesNothing()
{
    {
        db::Database d = db::Database::open(m_path);
        d.execute("DROP TABLE cek");
    }
    const QByteArray before = testkit::readFile(m_path);
    sil::Selection s;
    s.chosen = {Kind::Expenses, Kind::Cheques, Kind::Addresses}; // masraf goes first, then cek is missing
    try {
        sil::deleteRecords(m_path, s);
        QFAIL("a missing table is an error");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), int(db::ItemNotFound));
        QVERIFY(e.description().contains(QStringLiteral("cek")));
    }
    QCOMPARE(testkit::readFile(m_path), before);
}

void TestDeletion::refusedWhileTheFileIsInUse()
{
    // Another program's lock on the file (not this process's FileLock).
    QLockFile other(db::FileLock::lockPathFor(m_path));
    // tryLock(0) returns at once; holding the lock file that FileLock uses makes the file count as
    // in use, so deleteRecords must throw FileInUse and leave the bytes unchanged.
    QVERIFY(other.tryLock(0));
    const QByteArray before = testkit::readFile(m_path);
    sil::Selection s;
    s.everything = true;
    try {
        sil::deleteRecords(m_path, s);
        QFAIL("the file is in use");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), int(db::FileInUse));
    }
    QCOMPARE(testkit::readFile(m_path), before);
}

void TestDeletion::checkingAFile_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("expected"); // a FileCheck, or -N for DbError N
    // Each row's setup runs on a copy of the filled agenda: SQL is applied to it, "random" writes
    // junk and "missing" creates nothing.
    QTest::newRow("current") << "" << int(sil::FileCheck::Agenda);
    QTest::newRow("older VER4") << "UPDATE OPT SET VER4 = '5'" << int(sil::FileCheck::Older);
    QTest::newRow("no VER4") << "ALTER TABLE OPT DROP COLUMN VER4" << int(sil::FileCheck::NotAgenda);
    QTest::newRow("no OPT") << "DROP TABLE OPT" << int(sil::FileCheck::NotAgenda);
    QTest::newRow("random bytes") << "random" << int(sil::FileCheck::NotAgenda);
    // A missing file throws instead of returning a FileCheck, so the error number is stored
    // negated to fit the same int column.
    QTest::newRow("missing") << "missing" << -int(db::FileNotFound);
}

void TestDeletion::checkingAFile()
{
    QFETCH(QString, setup);
    QFETCH(int, expected);
    const QString path = m_home->path(QStringLiteral("other.mdb"));
    if (setup == QLatin1String("random")) {
        // The bytes follow a fixed formula, so every run sees the same file: i=0 gives 7, i=1
        // gives 138 and i=2 gives 269 & 0xff = 13.
        QByteArray junk;
        for (int i = 0; i < 8192; ++i)
            junk.append(char((i * 131 + 7) & 0xff));
        QVERIFY(testkit::writeFile(path, junk));
    } else if (setup != QLatin1String("missing")) {
        QVERIFY(QFile::copy(m_path, path));
        if (!setup.isEmpty()) {
            db::Database d = db::Database::open(path);
            d.execute(setup);
        }
    }
    const QByteArray before = testkit::readFile(path);
    // If checkAgenda throws, the QCOMPARE in the try is skipped, and the catch compares
    // -e.number() with the negated expectation.
    try {
        QCOMPARE(int(sil::checkAgenda(path)), expected);
    } catch (const db::DbError& e) {
        QCOMPARE(-e.number(), expected);
    }
    QCOMPARE(testkit::readFile(path), before); // looked at, never changed
}

void TestDeletion::mainProgramIsSeenRunning()
{
    // The check is false with no holder, true while a SingleInstance named "ajanda" in appDir
    // holds its lock, and false again once it is destroyed at the end of the block.
    QVERIFY(!sil::mainProgramRunning());
    {
        core::SingleInstance mainProgram(QStringLiteral("ajanda"), m_home->appDir());
        QVERIFY(mainProgram.tryLock());
        QVERIFY(sil::mainProgramRunning());
    }
    QVERIFY(!sil::mainProgramRunning());
}

void TestDeletion::compactionRemovesTheOldCopy()
{
    // ydkaj.mdb is copied before the deletion, so it holds every record; compaction must remove
    // it.
    const QString copy = m_home->appDir() + QStringLiteral("ydkaj.mdb");
    QVERIFY(QFile::copy(m_path, copy)); // still holds every record
    sil::Selection s;
    s.everything = true;
    sil::deleteRecords(m_path, s);
    // The size is taken after deletion, and compaction must not make the file larger.
    const qint64 deletedSize = QFileInfo(m_path).size();
    sil::compactAfterDeletion(m_path, m_home->appDir());
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo(m_path).size() <= deletedSize);
    // The compacted file must pass the integrity check, keep adres empty and keep VER4.
    db::Database d = db::Database::open(m_path);
    QVERIFY(d.integrityProblems().isEmpty());
    QCOMPARE(d.scalar("SELECT count(*) FROM adres").toInt(), 0);
    QCOMPARE(d.scalar("SELECT VER4 FROM OPT").toString(), QStringLiteral("6"));
}

void TestDeletion::aFailedCompactionLeavesTheFileAsDeleted_data()
{
    QTest::addColumn<QString>("step");
    // Each row names a step at which the maintenance hook is called; the hook throws DiskFull at
    // that step.
    QTest::newRow("vacuumed") << "compact:vacuumed";
    QTest::newRow("checked") << "compact:checked";
    QTest::newRow("before rename") << "compact:before-rename";
}

void TestDeletion::aFailedCompactionLeavesTheFileAsDeleted()
{
    QFETCH(QString, step);
    const QString copy = m_home->appDir() + QStringLiteral("ydkaj.mdb");
    // An older copy with dummy content must survive a compaction that fails.
    QVERIFY(testkit::writeFile(copy, "older copy"));
    sil::Selection s;
    s.chosen = {Kind::Addresses};
    sil::deleteRecords(m_path, s);
    // The snapshot is taken after the deletion, so a failed compaction must leave exactly these
    // bytes.
    const QByteArray deleted = testkit::readFile(m_path);
    db::setMaintenanceHook([step](const QString& at) {
        if (at == step)
            throw db::DbError(db::DiskFull, db::describeError(db::DiskFull));
    });
    QVERIFY_THROWS_EXCEPTION(db::DbError, sil::compactAfterDeletion(m_path, m_home->appDir()));
    db::setMaintenanceHook({});
    QCOMPARE(testkit::readFile(m_path), deleted);
    QVERIFY(QFileInfo::exists(copy)); // removed only after a compaction that worked
    // Hidden is included so temporaries whose names start with a dot are listed too; no .tmp file
    // may remain at any failing step.
    const QStringList left = QDir(m_home->appDir()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        QVERIFY2(!name.endsWith(QLatin1String(".tmp")), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestDeletion)
#include "test_deletion.moc"
