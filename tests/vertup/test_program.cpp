// The built vertup program: the file it takes from the settings, the
// agenda's lock, the flags it leaves and the hand-shake values the main
// program waits on.
#include "OldLayouts.h"

#include "core/Settings.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "support/TestKit.h"
#include "vertup/SchemaSteps.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace ajanda;

class TestVertupProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<testkit::TestHome> home;

    // The program's path comes from the environment, and initTestCase stops the whole run if it
    // does not name an executable.
    static QString bin() { return qEnvironmentVariable("VERTUP_BIN"); }
    QString agenda() const { return home->appDir() + QStringLiteral("ajanda.mdb"); }

    struct Run {
        int code = -1;
        // These defaults mark a failure, so a run that does not finish in time reads as a crash
        // with code -1.
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString errors;
    };
    Run run()
    {
        QProcess p;
        // Started with no arguments: the program finds its file and flags in the settings only. It
        // is given up to 120000 ms.
        p.start(bin(), {});
        Run r;
        if (!p.waitForFinished(120000))
            return r;
        r.code = p.exitCode();
        r.status = p.exitStatus();
        r.errors = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    QString value(const QString& section, const QString& key) const
    {
        // "<yok>" is returned for a key that is missing, so tests can tell a removed key apart
        // from an empty one.
        return core::Settings().value(section, key, QStringLiteral("<yok>"));
    }
    QStringList files() const
    {
        // Hidden files are listed too, so a hidden file left behind would show in the comparisons.
        return QDir(home->appDir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(bin()).isExecutable(), "VERTUP_BIN names the built program"); }
    // Each test gets a fresh home folder, which cleanup discards.
    void init() { home = std::make_unique<testkit::TestHome>(); }
    void cleanup() { home.reset(); }

    void updatesAnOlderFileAndReleasesTheMainProgram()
    {
        // A file name with a space, reached only through the "databasename" setting rather than
        // the standard agenda path.
        const QString file = home->appDir() + QStringLiteral("eski ajanda.mdb");
        oldlayouts::write(file, oldlayouts::first());
        {
            db::Database d = db::Database::open(file);
            d.execute(QStringLiteral("INSERT INTO OPT (OP1) VALUES ('abc')"));
        }
        core::Settings s;
        // The flags are set to the opposite of what a finished run must leave: lock 0, lockUP4 1,
        // location 1 and an old error text. The checks below expect each one turned around and the
        // error removed.
        s.setValue(QStringLiteral("lock"), QStringLiteral("lock"), QStringLiteral("0"));
        s.setValue(QStringLiteral("lock"), QStringLiteral("databasename"), file);
        s.setValue(QStringLiteral("lockUP4"), QStringLiteral("lockUP4"), QStringLiteral("1"));
        s.setValue(QStringLiteral("location"), QStringLiteral("location"), QStringLiteral("1"));
        s.setValue(QStringLiteral("lock"), QStringLiteral("hata"), QStringLiteral("eski hata"));
        // The main program holds the agenda's lock while it waits.
        db::FileLock held(file);
        // The run must succeed even though this lock on the file is held for the whole run.
        QVERIFY(held.tryLock());

        const Run r = run();
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.code, 0);
        QCOMPARE(value(QStringLiteral("lock"), QStringLiteral("lock")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("lockUP4"), QStringLiteral("lockUP4")), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("location"), QStringLiteral("location")), QStringLiteral("0"));
        QCOMPARE(value(QStringLiteral("lock"), QStringLiteral("hata")), QStringLiteral("<yok>"));
        for (const QString& key : {QStringLiteral("update"), QStringLiteral("update2"), QStringLiteral("update8")})
            QCOMPARE(value(QStringLiteral("update"), key), QStringLiteral("1"));
        db::Database d = db::Database::open(file, db::Access::ReadOnly);
        // An empty list means the updated file matches today's layout.
        QCOMPARE(vertup::layoutDifferences(d), QStringList());
        QCOMPARE(d.scalar(QStringLiteral("SELECT OP1 FROM OPT")).toString(), QStringLiteral("abc"));
        // Exactly one copy of the original may remain beside the file, with its name built from
        // the file's own name.
        const QStringList kept = files().filter(QStringLiteral("eski ajanda-guncelleme-oncesi-"));
        QCOMPARE(kept.size(), 1);
    }

    void nothingToDoTouchesNothing()
    {
        // No "databasename": the standard agenda of the data folder.
        schema::createAgenda(agenda());
        const QByteArray before = testkit::readFile(agenda());
        const Run r = run();
        QCOMPARE(r.code, 0);
        QCOMPARE(r.status, QProcess::NormalExit);
        // Both the contents and the folder listing must be unchanged, yet the lock and update
        // flags are still written.
        QCOMPARE(testkit::readFile(agenda()), before);
        QCOMPARE(files(), QStringList{QStringLiteral("ajanda.mdb")});
        QCOMPARE(value(QStringLiteral("lock"), QStringLiteral("lock")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("update"), QStringLiteral("update5")), QStringLiteral("1"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("numberText");
        // The number text is what the error stored under "hata" must start with, followed by two
        // spaces.
        QTest::newRow("missing file") << "missing" << "3024";
        QTest::newRow("not a database") << "text" << "3031";
        QTest::newRow("in use when run by hand") << "inuse" << "3356";
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, numberText);
        // The lock is held only in the "inuse" case and is released when the test function
        // returns.
        std::optional<db::FileLock> held;
        if (kind == QLatin1String("text")) {
            // "missing" prepares nothing, so there is no agenda file at all.
            QVERIFY(testkit::writeFile(agenda(), "metin\n"));
        } else if (kind == QLatin1String("inuse")) {
            oldlayouts::write(agenda(), oldlayouts::before8());
            held.emplace(agenda());
            QVERIFY(held->tryLock());
        }
        const QByteArray before = testkit::readFile(agenda());
        const QStringList beside = files();
        // update3 is set beforehand, and the failed run must still leave the key "update"
        // unwritten.
        core::Settings().setValue(QStringLiteral("update"), QStringLiteral("update3"), QStringLiteral("1"));

        const Run r = run();
        QCOMPARE(r.status, QProcess::NormalExit);
        QVERIFY(r.code != 0);
        const QString hata = value(QStringLiteral("lock"), QStringLiteral("hata"));
        QVERIFY2(hata.startsWith(numberText + QStringLiteral("  ")), qPrintable(hata));
        // The same error text must also reach the program's standard error output.
        QVERIFY2(r.errors.contains(hata), qPrintable(r.errors));
        QCOMPARE(value(QStringLiteral("lock"), QStringLiteral("lock")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("lockUP4"), QStringLiteral("lockUP4")), QStringLiteral("0"));
        // The flags are not written by a failed run.
        QCOMPARE(value(QStringLiteral("update"), QStringLiteral("update")), QStringLiteral("<yok>"));
        // A failed run leaves the file and its folder exactly as they were.
        QCOMPARE(testkit::readFile(agenda()), before);
        QCOMPARE(files(), beside);
    }
};

QTEST_GUILESS_MAIN(TestVertupProgram)
#include "test_program.moc"
