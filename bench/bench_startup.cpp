// Start-up speed: ajanda against a bare Qt program (a maximised QMainWindow
// holding a QMdiArea), run in alternating pairs (bare, ajanda, bare, ajanda
// ...) under the current X display. Each run gets a fresh temporary data and
// settings folder copied from one seeded beforehand by a first start, so the
// first start's seeding of the agenda and settings is not measured. Time runs
// from the process start to the "ajanda-ready" line both programs write with
// AJANDA_BENCH_READY=1: main window exposed and a zero-timer posted after
// that has run. The program fails (exit 1) when the median of the pair
// ratios (ajanda / bare) is above 1.5.
//
//   bench_startup [pairs]      (default 15; needs an X display and a window
//                               manager: `cmake --build <build> --target
//                               run_bench_startup` brings both up)
#include "Pairs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kLimit = 1.5;

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else if (!QFile::copy(src, dst)) {
            return false;
        }
    }
    return true;
}

QProcessEnvironment environmentFor(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AJANDA_HOME"), home + QStringLiteral("/data/"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("AJANDA_BENCH_READY"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("AJANDA_TEST_QUIT"));
    env.remove(QStringLiteral("AJANDA_TEST_AUTOANSWER"));
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
    return env;
}

// Milliseconds from the start of `exe` to its ready line, in a home folder
// copied from `seed` (or `seed` itself when `fresh` is false); -1 on failure.
double timeRun(const QString& exe, const QString& seed, bool fresh = true)
{
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/ajanda-bench-XXXXXX"));
    QString home = seed;
    if (fresh) {
        home = tmp.path();
        if (!copyTree(seed, home)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(seed));
            return -1;
        }
    }
    QProcess p;
    p.setProcessEnvironment(environmentFor(home));
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(exe, {});
    if (!p.waitForStarted(10000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(exe));
        return -1;
    }
    QByteArray out;
    double ms = -1;
    while (t.elapsed() < 60000) {
        if (!p.waitForReadyRead(60000 - int(t.elapsed())))
            break;
        out += p.readAllStandardOutput();
        if (out.contains("ajanda-ready")) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (ms < 0) {
        std::fprintf(stderr, "%s did not report ready (a box waiting for an answer?)\n", qPrintable(exe));
        p.kill();
    }
    p.waitForFinished(10000);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString ajanda = QStringLiteral(AJANDA_EXE);
    const QString bare = QStringLiteral(BARE_EXE);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs an X display: cmake --build <build> --target run_bench_startup\n");
        return 2;
    }

    // A window manager, as on a desktop: maximising takes its round trip.
    QProcess wm;
    if (!qEnvironmentVariableIsSet("AJANDA_BENCH_NO_WM")) {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (!openbox.isEmpty()) {
            wm.setStandardOutputFile(QProcess::nullDevice());
            wm.setStandardErrorFile(QProcess::nullDevice());
            wm.start(openbox, {});
            QThread::msleep(1000);
        }
    }

    // The seed: one first start (the agenda and settings are seeded), then
    // one more of each program to warm the disk caches.
    QTemporaryDir seed(QDir::tempPath() + QStringLiteral("/ajanda-bench-seed-XXXXXX"));
    environmentFor(seed.path());
    if (timeRun(ajanda, seed.path(), false) < 0 || timeRun(ajanda, seed.path()) < 0 || timeRun(bare, seed.path()) < 0)
        return 2;

    std::printf("start-up to ready, ms, in alternating pairs (bare, ajanda):\n");
    const ajanda::bench::PairResult r = ajanda::bench::alternatePairs(
        pairs, [&] { return timeRun(bare, seed.path()); }, [&] { return timeRun(ajanda, seed.path()); }, true);
    if (wm.state() != QProcess::NotRunning) {
        wm.terminate();
        wm.waitForFinished(3000);
    }
    if (int(r.ratios.size()) < pairs)
        return 2;
    std::printf("bare Qt main window with an MDI area: median %.1f ms\n", r.medianA());
    std::printf("ajanda:                               median %.1f ms\n", r.medianB());
    std::printf("ajanda / bare: median of %d pair ratios %.2f (quartiles %.2f-%.2f; limit %.2f)\n", pairs,
                r.medianRatio(), r.lowRatio(), r.highRatio(), kLimit);
    return r.medianRatio() <= kLimit ? 0 : 1;
}
