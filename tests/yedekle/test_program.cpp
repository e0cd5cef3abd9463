// The built backup program: it starts, ends cleanly, and one copy runs at a time
// (a second start says so and ends).
#include "support/ProgramRun.h"

#include <QTest>

#include <memory>

using ajanda::testkit::ProgramRun;

class TestYedekleProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(ProgramRun(QStringLiteral("yedekle")).isBuilt(), "YEDEKLE_BIN names the built program"); }
    void init()
    {
        m_program = std::make_unique<ProgramRun>(QStringLiteral("yedekle"));
    }
    void startsAndEndsCleanly();
    void secondStartEndsAtOnce();

private:
    std::unique_ptr<ProgramRun> m_program;
};

void TestYedekleProgram::startsAndEndsCleanly()
{
    QProcess p;
    m_program->start(p);
    QVERIFY(m_program->ready(p));
    QVERIFY(ProgramRun::quit(p));
}

void TestYedekleProgram::secondStartEndsAtOnce()
{
    QProcess first;
    m_program->start(first);
    QVERIFY(m_program->ready(first));

    QProcess second;
    m_program->start(second);
    QVERIFY(ProgramRun::endsCleanly(second));
    const QString said = QString::fromUtf8(second.readAllStandardOutput());
    QVERIFY(!said.contains(QStringLiteral("yedekle-ready"))); // no window
    QVERIFY2(said.contains(QStringLiteral("Programın bir kopyası zaten çalışıyor..")), qPrintable(said));

    QVERIFY(ProgramRun::quit(first));

    // With the first copy gone, a new start gets its window again.
    QProcess third;
    m_program->start(third);
    QVERIFY(m_program->ready(third));
    QVERIFY(ProgramRun::quit(third));
}

QTEST_GUILESS_MAIN(TestYedekleProgram)
#include "test_program.moc"
