// The built notepad: it starts, ends cleanly, one copy runs at a time, and
// a refused authority password ends it before any window.
#include "core/Passwords.h"
#include "core/RegistryPassword.h"
#include "core/Settings.h"
#include "support/ProgramRun.h"
#include "support/TestKit.h"

#include <QTest>

#include <memory>

using namespace ajanda;
using testkit::ProgramRun;

// Runs the built notepad as a child process, with its config and data directories set inside a
// TestHome. It reads the process's standard output for marker lines.
class TestNotlarProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fails the whole case early if ProgramRun cannot find the built binary.
    void initTestCase() { QVERIFY2(ProgramRun(QStringLiteral("notlar")).isBuilt(), "NOTLAR_BIN names the built program"); }
    void init()
    {
        m_home = std::make_unique<testkit::TestHome>();
        m_program = std::make_unique<ProgramRun>(QStringLiteral("notlar"));
        // Both variables point into the test home, so the program sees the settings each test
        // writes before starting it.
        m_program->setEnv(QStringLiteral("XDG_CONFIG_HOME"), m_home->configDir());
        m_program->setEnv(QStringLiteral("AJANDA_HOME"), m_home->appDir());
    }
    void cleanup()
    {
        // The process runner is destroyed before the home it points into.
        m_program.reset();
        m_home.reset();
    }
    void startsAndEndsCleanly();
    void secondStartEndsAtOnce();
    void guardedWithEmptyPasswordOpensAtOnce();
    void refusedPasswordEndsBeforeAnyWindow();

private:
    std::unique_ptr<testkit::TestHome> m_home;
    std::unique_ptr<ProgramRun> m_program;
};

void TestNotlarProgram::startsAndEndsCleanly()
{
    QProcess p;
    m_program->start(p);
    QVERIFY(m_program->ready(p));
    QVERIFY(ProgramRun::quit(p));
}

// A second start while the first copy is ready must end without ever printing "notlar-ready". The
// first copy is quit afterwards.
void TestNotlarProgram::secondStartEndsAtOnce()
{
    QProcess first;
    m_program->start(first);
    QVERIFY(m_program->ready(first));

    QProcess second;
    m_program->start(second);
    QVERIFY(ProgramRun::endsCleanly(second));
    QVERIFY(!second.readAllStandardOutput().contains("notlar-ready"));

    QVERIFY(ProgramRun::quit(first));
}

void TestNotlarProgram::guardedWithEmptyPasswordOpensAtOnce()
{
    core::Settings s;
    s.set(core::keys::AuthorityOpenFile6, QStringLiteral("1"));
    s.set(core::keys::AuthorityPassword, core::hashPassword(QString())); // as the settings window writes "none"
    QProcess p;
    m_program->start(p);
    // waitFor returns the output read until the marker appears. Finding no "notlar-password" in it
    // shows no password box was asked for.
    const QByteArray out = ProgramRun::waitFor(p, "notlar-ready");
    QVERIFY(out.contains("notlar-ready"));
    QVERIFY(!out.contains("notlar-password"));
    QVERIFY(ProgramRun::quit(p));
}

void TestNotlarProgram::refusedPasswordEndsBeforeAnyWindow()
{
    core::Settings s;
    s.set(core::keys::AuthorityOpenFile6, QStringLiteral("1"));
    s.set(core::keys::AuthorityPassword, core::scrambleRegistryPassword(QStringLiteral("gizli")));
    QProcess p;
    m_program->start(p);
    const QByteArray asked = ProgramRun::waitFor(p, "notlar-password");
    QVERIFY(asked.contains("notlar-password"));
    QVERIFY(ProgramRun::quit(p)); // the box is cancelled
    // The output read after the box is cancelled must not contain the ready marker, so the program
    // ended before its main window.
    QVERIFY(!p.readAllStandardOutput().contains("notlar-ready"));
}

QTEST_GUILESS_MAIN(TestNotlarProgram)
#include "test_program.moc"
