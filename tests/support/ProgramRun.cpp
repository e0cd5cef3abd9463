/*
 * Starts a named companion program in a prepared environment and reads its output. The constructor
 * copies the test process's environment as it stands at that moment, then adds the offscreen
 * platform, a run folder of its own and the ready flag. setEnv adds to that copy, and each start
 * passes it to the process. waitFor, ready, endsCleanly and quit then wait on that process, each
 * wait bounded by the same 30-second limit.
 */
#include "support/ProgramRun.h"

#include <QFileInfo>

namespace ajanda::testkit {

namespace {
// This limit applies to each wait for output and to the wait for the process to exit.
constexpr int waitMs = 30000;
}

ProgramRun::ProgramRun(const QString& name) : m_name(name), m_env(QProcessEnvironment::systemEnvironment())
{
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run.path());
    // The flag's name comes from the program name, so "sil" gives SIL_TEST_READY=1.
    m_env.insert(name.toUpper() + QStringLiteral("_TEST_READY"), QStringLiteral("1"));
}

QString ProgramRun::bin() const { return qEnvironmentVariable(qPrintable(m_name.toUpper() + QStringLiteral("_BIN"))); }

bool ProgramRun::isBuilt() const { return QFileInfo(bin()).isExecutable(); }

void ProgramRun::start(QProcess& p) const
{
    p.setProcessEnvironment(m_env);
    // The program is started with no arguments, using the binary path read from the test's own
    // environment at this moment.
    p.start(bin(), {});
}

QByteArray ProgramRun::waitFor(QProcess& p, const QByteArray& what)
{
    QByteArray out;
    // Stops once the marker has appeared, the process has ended, or 30 seconds pass with no
    // output. The limit applies to each read, so a program that keeps printing can take longer in
    // total.
    while (!out.contains(what) && p.state() != QProcess::NotRunning && p.waitForReadyRead(waitMs))
        out += p.readAllStandardOutput();
    // One last read picks up output that arrived together with the process's end.
    out += p.readAllStandardOutput();
    return out;
}

bool ProgramRun::ready(QProcess& p) const
{
    // For example, "sil" gives the marker "sil-ready".
    const QByteArray marker = m_name.toUtf8() + QByteArrayLiteral("-ready");
    return waitFor(p, marker).contains(marker);
}

bool ProgramRun::endsCleanly(QProcess& p)
{
    // The program sees its input close as end of input, which ends a program that is waiting for
    // "quit" or for answers.
    p.closeWriteChannel();
    return p.waitForFinished(waitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ProgramRun::quit(QProcess& p)
{
    p.write("quit\n");
    return endsCleanly(p);
}

} // namespace ajanda::testkit
