// The built notepad: it starts, ends cleanly, one copy runs at a time, and
// a refused authority password ends it before any window.
#include "core/Passwords.h"
#include "core/RegistryPassword.h"
#include "core/Settings.h"
#include "support/TestKit.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ajanda;

class TestNotlarProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(bin()).isExecutable(), "NOTLAR_BIN names the built program"); }
    void init()
    {
        m_run = std::make_unique<QTemporaryDir>();
        m_home = std::make_unique<testkit::TestHome>();
    }
    void cleanup()
    {
        m_home.reset();
        m_run.reset();
    }
    void startsAndEndsCleanly();
    void secondStartEndsAtOnce();
    void guardedWithEmptyPasswordOpensAtOnce();
    void refusedPasswordEndsBeforeAnyWindow();

private:
    static QString bin() { return qEnvironmentVariable("NOTLAR_BIN"); }
    void start(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->configDir());
        env.insert(QStringLiteral("AJANDA_HOME"), m_home->appDir());
        env.insert(QStringLiteral("NOTLAR_TEST_READY"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(bin(), {});
    }
    // Waits until the program says what it shows.
    static QByteArray waitFor(QProcess& p, const QByteArray& what)
    {
        QByteArray out;
        while (!out.contains(what) && p.state() != QProcess::NotRunning && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        out += p.readAllStandardOutput();
        return out;
    }
    static void end(QProcess& p)
    {
        p.write("quit\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    std::unique_ptr<QTemporaryDir> m_run;
    std::unique_ptr<testkit::TestHome> m_home;
};

void TestNotlarProgram::startsAndEndsCleanly()
{
    QProcess p;
    start(p);
    QVERIFY(waitFor(p, "notlar-ready").contains("notlar-ready"));
    end(p);
}

void TestNotlarProgram::secondStartEndsAtOnce()
{
    QProcess first;
    start(first);
    QVERIFY(waitFor(first, "notlar-ready").contains("notlar-ready"));

    QProcess second;
    start(second);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!second.readAllStandardOutput().contains("notlar-ready"));

    end(first);
}

void TestNotlarProgram::guardedWithEmptyPasswordOpensAtOnce()
{
    core::Settings s;
    s.set(core::keys::AuthorityOpenFile6, QStringLiteral("1"));
    s.set(core::keys::AuthorityPassword, core::hashPassword(QString())); // as the settings window writes "none"
    QProcess p;
    start(p);
    const QByteArray out = waitFor(p, "notlar-ready");
    QVERIFY(out.contains("notlar-ready"));
    QVERIFY(!out.contains("notlar-password"));
    end(p);
}

void TestNotlarProgram::refusedPasswordEndsBeforeAnyWindow()
{
    core::Settings s;
    s.set(core::keys::AuthorityOpenFile6, QStringLiteral("1"));
    s.set(core::keys::AuthorityPassword, core::scrambleRegistryPassword(QStringLiteral("gizli")));
    QProcess p;
    start(p);
    const QByteArray asked = waitFor(p, "notlar-password");
    QVERIFY(asked.contains("notlar-password"));
    end(p); // the box is cancelled
    QVERIFY(!p.readAllStandardOutput().contains("notlar-ready"));
}

QTEST_GUILESS_MAIN(TestNotlarProgram)
#include "test_program.moc"
