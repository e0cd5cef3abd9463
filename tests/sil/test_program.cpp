// The built deletion program: it starts, asks its opening warning, ends
// cleanly on every way out, and one copy runs at a time.
#include "core/schema/AgendaSchema.h"
#include "support/ProgramRun.h"
#include "support/TestKit.h"

#include <QTest>

using namespace ajanda;
using testkit::ProgramRun;

class TestSilProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every test starts the real program, so a missing or non-executable SIL_BIN fails here once,
    // and QtTest then skips the remaining tests.
    void initTestCase() { QVERIFY2(ProgramRun(QStringLiteral("sil")).isBuilt(), "SIL_BIN names the built program"); }
    void init()
    {
        // The home is made before the ProgramRun, so the environment that ProgramRun copies when
        // it is constructed already names this home.
        m_home = std::make_unique<testkit::TestHome>();
        m_program = std::make_unique<ProgramRun>(QStringLiteral("sil"));
        // Both variables are also set explicitly in the program's environment, so the started
        // program uses this test's folders whatever the copied environment held.
        m_program->setEnv(QStringLiteral("AJANDA_HOME"), m_home->appDir());
        m_program->setEnv(QStringLiteral("XDG_CONFIG_HOME"), m_home->configDir());
    }
    void cleanup()
    {
        // Torn down in reverse order of creation: the program and its run folder go first, then
        // the home restores the environment and removes its folder.
        m_program.reset();
        m_home.reset();
    }
    void missingAgendaSaysSoAndEnds();
    void warningAnsweredNoEnds();
    void oneCopyAtATime();

private:
    // Starts the program with its answers to its questions ("y", "n", ...).
    void start(QProcess& p, const QString& answers)
    {
        // setEnv keeps a value for every later start, so each start sets the answers again;
        // start(p, {}) sets an empty value rather than leaving the previous test's answers in
        // place.
        m_program->setEnv(QStringLiteral("SIL_TEST_ANSWERS"), answers);
        m_program->start(p);
    }
    // What the program said, once it ended cleanly; else why not.
    static QString finish(QProcess& p)
    {
        // endsCleanly closes the program's input and waits up to 30 seconds; the parenthesised
        // text lets callers tell a failure from real output by its first character, as
        // oneCopyAtATime does.
        if (!ProgramRun::endsCleanly(p))
            return p.state() != QProcess::NotRunning ? QStringLiteral("(still running)")
                                                      : QStringLiteral("(exit %1)").arg(p.exitCode());
        // Read only after the process has ended, so this is everything it printed.
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Creates the agenda under its usual name in the home; missingAgendaSaysSoAndEnds skips this
    // step on purpose.
    void makeAgenda() { schema::createAgenda(m_home->appDir() + QStringLiteral("ajanda.mdb")); }

    std::unique_ptr<testkit::TestHome> m_home;
    std::unique_ptr<ProgramRun> m_program;
};

void TestSilProgram::missingAgendaSaysSoAndEnds()
{
    QProcess p;
    // With no agenda file and no answers, the program must report the missing database and end
    // without ever asking its warning.
    start(p, {});
    const QString said = finish(p);
    QVERIFY2(said.contains(QStringLiteral("sil-say 16 [Veritabanı yok]: Tüm bilgilerinizin")), qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("sil-ask")));
}

void TestSilProgram::warningAnsweredNoEnds()
{
    makeAgenda();
    // The raw bytes are taken before the run, so answering "n" can be shown to leave the agenda
    // byte for byte as it was.
    const QByteArray before = testkit::readFile(m_home->appDir() + QStringLiteral("ajanda.mdb"));
    QProcess p;
    start(p, QStringLiteral("n"));
    // The program is never told to quit: closing its input after "n" must be enough for it to end
    // with status 0.
    QVERIFY(ProgramRun::endsCleanly(p)); // ends by itself
    const QString said = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(said.contains(QStringLiteral("sil-ask [Zeltrano-Ajanda Dosya silme işlemleri]: UYARI !..")),
             qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("sil-ready")));
    QCOMPARE(testkit::readFile(m_home->appDir() + QStringLiteral("ajanda.mdb")), before);
}

void TestSilProgram::oneCopyAtATime()
{
    makeAgenda();
    QProcess first;
    start(first, QStringLiteral("y"));
    // The first copy answered "y" and stays up with its window open, which holds the one-copy lock
    // in this ProgramRun's run folder.
    QVERIFY(m_program->ready(first));

    QProcess second;
    start(second, QStringLiteral("y"));
    // The second copy is started with the same ProgramRun, so it shares XDG_RUNTIME_DIR, finds the
    // lock held, says "sil-second" and ends without asking anything.
    const QString said = finish(second);
    QVERIFY2(said.contains(QStringLiteral("sil-second")), qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("sil-ask")));

    // The first copy is ended through its input; finish then closes that input and waits for it to
    // exit.
    first.write("quit\n");
    QVERIFY2(!finish(first).startsWith(QLatin1Char('(')), "the first copy ends cleanly");

    QProcess third;
    // Once the first copy has ended its lock is free again, so a third copy must get all the way
    // to ready.
    start(third, QStringLiteral("y"));
    QVERIFY(m_program->ready(third));
    third.write("quit\n");
    QVERIFY(!finish(third).startsWith(QLatin1Char('(')));
}

QTEST_GUILESS_MAIN(TestSilProgram)
#include "test_program.moc"
