// The real `ajanda` executable, run offscreen, on each way it can end: a
// second copy, a damaged, missing or unwritable agenda, an older agenda
// without its update program, a refused opening password, and the ordinary
// quit. Each ends by itself with its status, without a crash, and a message
// that precedes the end is a modal box (the program's unattended test mode
// answers boxes and writes them to standard error).
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SingleInstance.h"
#include "core/Startup.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

using namespace ajanda;

namespace {

void makeOpen(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                    QFile::ExeOther);
}

} // namespace

class TestExitPaths : public QObject {
    Q_OBJECT

    std::optional<testkit::TestHome> home;

    QString bin() const { return qEnvironmentVariable("AJANDA_BIN"); }
    QString agenda() const { return home->appDir() + QStringLiteral("ajanda.mdb"); }
    QString runDir() const { return home->path(QStringLiteral("run/")); }

    struct Result {
        QProcess::ExitStatus status = QProcess::CrashExit;
        int code = -1;
        QString err;
    };

    // Runs the program (or `program`) to its end. `asNobody` runs it as an
    // unprivileged user (root is never refused a write).
    Result run(const QStringList& extraEnv = {}, const QString& program = {}, bool asNobody = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("AJANDA_HOME"), home->appDir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home->configDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runDir());
        env.insert(QStringLiteral("AJANDA_TEST_AUTOANSWER"), QStringLiteral("1"));
        for (const QString& kv : extraEnv)
            env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
        QProcess p;
        p.setProcessEnvironment(env);
        const QString exe = program.isEmpty() ? bin() : program;
        if (asNobody)
            p.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                QStringLiteral("--clear-groups"), exe});
        else
            p.start(exe, QStringList{});
        Result r;
        if (!p.waitForStarted() || !p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("did not end: ") + QString::fromUtf8(p.readAllStandardError());
            return r;
        }
        r.status = p.exitStatus();
        r.code = p.exitCode();
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static QString box(const QString& text) { return QStringLiteral("ajanda-box: Zeltrano Ajanda: ") + text; }

    void ranBefore()
    {
        // A settings file means the program has run here before.
        core::Settings().setValue(QStringLiteral("curdir"), QStringLiteral("curdir"), QStringLiteral("/"));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(bin()).isExecutable(), "AJANDA_BIN names the built program"); }

    void init()
    {
        home.emplace();
        QVERIFY(home->isValid());
        QDir().mkpath(runDir());
        QFile(runDir()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void cleanup() { home.reset(); }

    void alreadyRunning()
    {
        schema::createAgenda(agenda());
        const QByteArray before = testkit::readFile(agenda());
        core::SingleInstance first(QStringLiteral("ajanda"), core::Paths::appDir(), runDir());
        QVERIFY(first.tryLock());
        const Result r = run();
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(box(core::Startup::alreadyRunningText())), qPrintable(r.err));
        QCOMPARE(testkit::readFile(agenda()), before);
    }

    void endsAfterItsMessage_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("message"); // the start of the waited-for box
        QTest::newRow("damaged agenda") << "damaged" << core::Startup::damagedText();
        QTest::newRow("agenda gone after the first start") << "missing" << core::Startup::notFoundText();
        QTest::newRow("older agenda, no vertup") << "older" << QStringLiteral("Zeltrano Ajanda sistem programı (vertup) bulunamadı...");
        QTest::newRow("new agenda file refused") << "newajfile" << core::Startup::newFileRefusedText();
    }
    void endsAfterItsMessage()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, message);
        QString program;
        if (fixture == QLatin1String("damaged")) {
            QVERIFY(testkit::writeFile(agenda(), QByteArray(4096, '\x5a')));
        } else if (fixture == QLatin1String("missing")) {
            ranBefore();
            QVERIFY(testkit::writeFile(home->appDir() + QStringLiteral("etiket.etk"), "labels"));
        } else if (fixture == QLatin1String("older")) {
            schema::createAgenda(agenda());
            db::Database::open(agenda()).execute(QStringLiteral("UPDATE OPT SET VER4 = '5'"));
            // A copy of the program in a folder without the update program.
            program = home->path(QStringLiteral("bin/ajanda"));
            QDir().mkpath(home->path(QStringLiteral("bin")));
            QVERIFY(QFile::copy(bin(), program));
        } else if (fixture == QLatin1String("newajfile")) {
            schema::createAgenda(agenda());
            db::Database::open(agenda()).execute(QStringLiteral("UPDATE OPT SET newajfile = 'X'"));
        }
        const Result r = run({}, program);
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(box(message)), qPrintable(r.err));
        if (fixture == QLatin1String("missing")) {
            // Reported with its path, and not replaced by an empty agenda.
            QVERIFY2(r.err.contains(box(message + QLatin1Char('\n') + agenda())), qPrintable(r.err));
            QVERIFY(!QFile::exists(agenda()));
        }
    }

    void refusedOpeningPasswordEnds()
    {
        schema::createAgenda(agenda());
        db::Database::open(agenda()).execute(QStringLiteral("UPDATE OPT SET OP1 = 'dogru'"));
        const Result r = run({QStringLiteral("AJANDA_TEST_PASSWORDS=yanlis|yine yanlis")});
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("ajanda-password: cancel")), qPrintable(r.err));
    }

    void normalQuit()
    {
        schema::createAgenda(agenda());
        core::Settings().setValue(QStringLiteral("clq"), QStringLiteral("clq"), QStringLiteral("1"));
        const Result r = run({QStringLiteral("AJANDA_TEST_QUIT=1")});
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.code, 0);
        QVERIFY2(!r.err.contains(QStringLiteral("ajanda-box:")), qPrintable(r.err));
        // Everything the program held is let go.
        QVERIFY(!QFile::exists(agenda() + QStringLiteral(".lock")));
    }

    void unwritableAgenda_data()
    {
        QTest::addColumn<bool>("folder"); // else the file
        QTest::addColumn<QString>("named");
        QTest::newRow("read-only folder") << true << "folder";
        QTest::newRow("read-only file") << false << "file";
    }
    void unwritableAgenda()
    {
        QFETCH(bool, folder);
        schema::createAgenda(agenda());
        const bool root = ::geteuid() == 0;
        if (root && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("running as root without setpriv: permissions do not bite");
        if (!root && !folder)
            QSKIP("a file the user owns is made writable again at start; needs another owner");
        if (root) {
            // Another user can only run the program when the build folder
            // is open to it (a checkout under a private home is not).
            QProcess probe;
            probe.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                    QStringLiteral("--clear-groups"), QStringLiteral("test"),
                                                    QStringLiteral("-x"), bin()});
            if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
                QSKIP("the program's folder is not open to another user");
            // The program runs as nobody: everything but the agenda (or its
            // folder) must be open to it.
            for (const QString& d : {home->root(), home->configDir(), runDir(), home->appDir()})
                makeOpen(d);
            QDir().mkpath(home->configDir() + QStringLiteral("zeltrano"));
            makeOpen(home->configDir() + QStringLiteral("zeltrano"));
        }
        const QString readOnly = folder ? home->appDir() : agenda();
        if (folder)
            QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther);
        else
            QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray before = testkit::readFile(agenda());

        const Result r = run({}, {}, root);
        QFile::setPermissions(home->appDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(r.status, QProcess::NormalExit);
        QCOMPARE(r.code, 0);
        // The real cause, with the folder or the file, not "file in use".
        const QString where = folder ? QDir::cleanPath(home->appDir()) : agenda();
        QVERIFY2(r.err.contains(QStringLiteral("ajanda-box: Zeltrano Ajanda: 3051")), qPrintable(r.err));
        QVERIFY2(r.err.contains(where), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QStringLiteral("3356")), qPrintable(r.err));
        QCOMPARE(testkit::readFile(agenda()), before);
    }
};

QTEST_GUILESS_MAIN(TestExitPaths)
#include "test_exitpaths.moc"
