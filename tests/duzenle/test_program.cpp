// The built compact-and-repair program: it starts, ends cleanly, and one copy runs at a time
// (a second start says so and ends).
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestDuzenleProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(bin()).isExecutable(), "DUZENLE_BIN names the built program"); }
    void init() { m_run = std::make_unique<QTemporaryDir>(); }
    void startsAndEndsCleanly();
    void secondStartEndsAtOnce();

private:
    static QString bin() { return qEnvironmentVariable("DUZENLE_BIN"); }
    void start(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run->path());
        env.insert(QStringLiteral("AJANDA_HOME"), m_run->path() + QStringLiteral("/data/"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_run->path() + QStringLiteral("/config/"));
        env.insert(QStringLiteral("DUZENLE_TEST_READY"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(bin(), {});
    }
    // Waits for the window to be up (the program says so on its output).
    static bool ready(QProcess& p)
    {
        QByteArray out;
        while (!out.contains("duzenle-ready") && p.state() != QProcess::NotRunning && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        return out.contains("duzenle-ready");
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
};

void TestDuzenleProgram::startsAndEndsCleanly()
{
    QProcess p;
    start(p);
    QVERIFY(ready(p));
    end(p);
}

void TestDuzenleProgram::secondStartEndsAtOnce()
{
    QProcess first;
    start(first);
    QVERIFY(ready(first));

    QProcess second;
    start(second);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QString said = QString::fromUtf8(second.readAllStandardOutput());
    QVERIFY(!said.contains(QStringLiteral("duzenle-ready"))); // no window
    QVERIFY2(said.contains(QStringLiteral("Programın bir kopyası zaten çalışıyor...")), qPrintable(said));

    end(first);

    // With the first copy gone, a new start gets its window again.
    QProcess third;
    start(third);
    QVERIFY(ready(third));
    end(third);
}

QTEST_GUILESS_MAIN(TestDuzenleProgram)
#include "test_program.moc"
