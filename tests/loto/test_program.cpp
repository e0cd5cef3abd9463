// The built loto program: it starts, ends cleanly, and one copy runs at a time.
#include "support/ProgramRun.h"

#include <QTest>

#include <memory>

using ajanda::testkit::ProgramRun;

class TestLotoProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(ProgramRun(QStringLiteral("loto")).isBuilt(), "LOTO_BIN names the built program"); }
    void init() { m_program = std::make_unique<ProgramRun>(QStringLiteral("loto")); }
    void startsAndEndsCleanly();
    void secondStartEndsAtOnce();

private:
    std::unique_ptr<ProgramRun> m_program;
};

void TestLotoProgram::startsAndEndsCleanly()
{
    QProcess p;
    m_program->start(p);
    QVERIFY(m_program->ready(p));
    QVERIFY(ProgramRun::quit(p));
}

void TestLotoProgram::secondStartEndsAtOnce()
{
    QProcess first;
    m_program->start(first);
    QVERIFY(m_program->ready(first));

    QProcess second;
    m_program->start(second);
    QVERIFY(ProgramRun::endsCleanly(second));
    QVERIFY(!second.readAllStandardOutput().contains("loto-ready")); // no window

    QVERIFY(ProgramRun::quit(first));

    // With the first copy gone, a new start gets its window again.
    QProcess third;
    m_program->start(third);
    QVERIFY(m_program->ready(third));
    QVERIFY(ProgramRun::quit(third));
}

QTEST_GUILESS_MAIN(TestLotoProgram)
#include "test_program.moc"
