// Backing up a large agenda as a series of volumes and restoring it, against
// the shell's own tools on the same file: split + sha256sum (the volumes'
// sums and the whole file's) for the backup, sha256sum -c + cat + sha256sum
// for the restore. Ours also makes every file durable, reads it back and
// checks it, and checks the restored database's integrity. Alternating
// pairs (see Pairs.h); the program fails (exit 1) when the median of the
// pair ratios (ours / reference) is above 1.5 for either, or when the
// program's memory grows by more than 64 MB.
//
//   bench_yedekle [folder] [pairs] [megabytes]
//
// Defaults: /tmp/bench_yedekle, 3 pairs, 500 MB. The agenda is kept in the
// folder, so a second run skips building it.
#include "Pairs.h"

#include "core/Messenger.h"
#include "engine/Database.h"
#include "yedekle/Backup.h"
#include "yedekle/Restore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <sys/resource.h>

using namespace ajanda;

namespace {

constexpr double kLimit = 1.5;
constexpr qint64 kVolume = 100LL * 1024 * 1024;

long peakKilobytes()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void build(const QString& path, int megabytes)
{
    if (QFileInfo(path).size() >= qint64(megabytes) * 1024 * 1024)
        return;
    std::printf("building %s (%d MB)\n", qPrintable(path), megabytes);
    std::fflush(stdout);
    QFile::remove(path);
    db::Database d = db::Database::create(path);
    d.execute(QStringLiteral("CREATE TABLE belge (no INTEGER PRIMARY KEY, icerik BLOB)"));
    auto tx = d.transaction();
    d.execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                             "INSERT INTO belge (icerik) SELECT randomblob(4000) FROM n"),
              {megabytes * 256});
    tx.commit();
}

double shell(const QString& script, const QString& folder)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::printf("reference failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void clearFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/bench_yedekle");
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 3;
    const int megabytes = argc > 3 ? std::atoi(argv[3]) : 500;
    QDir().mkpath(folder);
    core::setMessenger(std::make_unique<core::RecordingMessenger>());
    const QString source = folder + QStringLiteral("/ajanda.mdb");
    build(source, megabytes);
    const qint64 size = QFileInfo(source).size();
    std::printf("agenda: %lld bytes, volumes of %lld bytes\n", static_cast<long long>(size),
                static_cast<long long>(kVolume));

    const QString ref = folder + QStringLiteral("/ref"), ours = folder + QStringLiteral("/bizim");
    const QString refBack = folder + QStringLiteral("/ref-geri"), oursBack = folder + QStringLiteral("/bizim-geri");
    const long memoryBefore = peakKilobytes();

    std::printf("backup: reference (split, sha256sum), then yedekle\n");
    const bench::PairResult backup = bench::alternatePairs(
        pairs,
        [&] {
            clearFolder(ref);
            return shell(QStringLiteral("cd ref && split -b %1 -d -a 3 ../ajanda.mdb ajanda.mdb. && "
                                        "(sha256sum ajanda.mdb.0* && cd .. && sha256sum ajanda.mdb) > ajanda.mdb.sha256")
                             .arg(kVolume),
                         folder);
        },
        [&] {
            clearFolder(ours);
            QElapsedTimer t;
            t.start();
            if (yedekle::splitToVolumes({source, ours, false, kVolume}) != yedekle::Outcome::Done)
                return -1.0;
            return double(t.nsecsElapsed()) / 1e6;
        },
        true);

    std::printf("restore: reference (sha256sum -c, cat, sha256sum), then yedekle\n");
    const bench::PairResult restore = bench::alternatePairs(
        pairs,
        [&] {
            clearFolder(refBack);
            return shell(QStringLiteral("cd ref && sha256sum -c --quiet --ignore-missing ajanda.mdb.sha256 && "
                                        "cat ajanda.mdb.0* > ../ref-geri/ajanda.mdb && sha256sum ../ref-geri/ajanda.mdb "
                                        "> /dev/null"),
                         folder);
        },
        [&] {
            clearFolder(oursBack);
            QElapsedTimer t;
            t.start();
            yedekle::RestoreRequest r;
            r.templatePath = ours + QStringLiteral("/ajanda.mdb.zbt");
            r.folder = oursBack;
            if (yedekle::restoreSeries(r) != yedekle::Outcome::Done)
                return -1.0;
            return double(t.nsecsElapsed()) / 1e6;
        },
        true);
    const long memoryGrowth = peakKilobytes() - memoryBefore;

    std::printf("backup:  reference %.0f ms, yedekle %.0f ms, ratio %.2f (quartiles %.2f-%.2f)\n", backup.medianA(),
                backup.medianB(), backup.medianRatio(), backup.lowRatio(), backup.highRatio());
    std::printf("restore: reference %.0f ms, yedekle %.0f ms, ratio %.2f (quartiles %.2f-%.2f)\n", restore.medianA(),
                restore.medianB(), restore.medianRatio(), restore.lowRatio(), restore.highRatio());
    std::printf("memory: peak grew by %ld KB while working\n", memoryGrowth);
    core::setMessenger(nullptr);
    const bool ok = backup.ratios.size() == size_t(pairs) && restore.ratios.size() == size_t(pairs)
        && backup.medianRatio() <= kLimit && restore.medianRatio() <= kLimit && memoryGrowth < 64 * 1024;
    std::printf("%s\n", ok ? "ok" : "TOO SLOW OR TOO LARGE");
    return ok ? 0 : 1;
}
