// The built deletion program: it starts, asks its opening warning, ends
// cleanly on every way out, and one copy runs at a time.
#include "core/schema/AgendaSchema.h"
#include "support/TestKit.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace ajanda;

class TestSilProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(bin()).isExecutable(), "SIL_BIN names the built program"); }
    void init() { m_home = std::make_unique<testkit::TestHome>(); }
    void cleanup() { m_home.reset(); }
    void missingAgendaSaysSoAndEnds();
    void warningAnsweredNoEnds();
    void oneCopyAtATime();

private:
    static QString bin() { return qEnvironmentVariable("SIL_BIN"); }
    void start(QProcess& p, const QString& answers)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->root());
        env.insert(QStringLiteral("AJANDA_HOME"), m_home->appDir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->configDir());
        env.insert(QStringLiteral("SIL_TEST_READY"), QStringLiteral("1"));
        env.insert(QStringLiteral("SIL_TEST_ANSWERS"), answers);
        p.setProcessEnvironment(env);
        p.start(bin(), {});
    }
    static QString waitFor(QProcess& p, const char* what)
    {
        QByteArray out;
        while (!out.contains(what) && p.state() != QProcess::NotRunning && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        return QString::fromUtf8(out);
    }
    static QString finish(QProcess& p)
    {
        p.closeWriteChannel();
        if (!p.waitForFinished(30000))
            return QStringLiteral("(still running)");
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("(exit %1)").arg(p.exitCode());
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void makeAgenda() { schema::createAgenda(m_home->appDir() + QStringLiteral("ajanda.mdb")); }

    std::unique_ptr<testkit::TestHome> m_home;
};

void TestSilProgram::missingAgendaSaysSoAndEnds()
{
    QProcess p;
    start(p, {});
    const QString said = finish(p);
    QVERIFY2(said.contains(QStringLiteral("sil-say 16 [Veritabanı yok]: Tüm bilgilerinizin")), qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("sil-ask")));
}

void TestSilProgram::warningAnsweredNoEnds()
{
    makeAgenda();
    const QByteArray before = testkit::readFile(m_home->appDir() + QStringLiteral("ajanda.mdb"));
    QProcess p;
    start(p, QStringLiteral("n"));
    QVERIFY(p.waitForFinished(30000)); // ends by itself
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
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
    QVERIFY(waitFor(first, "sil-ready").contains(QStringLiteral("sil-ready")));

    QProcess second;
    start(second, QStringLiteral("y"));
    const QString said = finish(second);
    QVERIFY2(said.contains(QStringLiteral("sil-second")), qPrintable(said));
    QVERIFY(!said.contains(QStringLiteral("sil-ask")));

    first.write("quit\n");
    QVERIFY2(!finish(first).startsWith(QLatin1Char('(')), "the first copy ends cleanly");

    QProcess third;
    start(third, QStringLiteral("y"));
    QVERIFY(waitFor(third, "sil-ready").contains(QStringLiteral("sil-ready")));
    third.write("quit\n");
    QVERIFY(!finish(third).startsWith(QLatin1Char('(')));
}

QTEST_GUILESS_MAIN(TestSilProgram)
#include "test_program.moc"
