// "Ajanda Aç" at two sizes: switching from a home agenda to one with 1,000
// and to one with 1,000,000 `kasa` rows (and as many reminders), the whole
// way (open, lock, OPT row, layout check, cash totals, the reminder probe,
// putting it in use). Nothing on the way counts or scans rows, so the
// median of the pair ratios (large / small, alternating pairs, see Pairs.h)
// must stay within 1.5; the program fails (exit 1) otherwise.
//
//   bench_agendaopen [folder] [pairs]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "tools/AgendaFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

using namespace ajanda;

namespace {

constexpr double kLimit = 1.5;

void build(const QString& path, int rows)
{
    if (QFileInfo::exists(path))
        return;
    std::printf("building %s (%d kasa and unutma rows)\n", qPrintable(path), rows);
    std::fflush(stdout);
    const QString temp = path + QStringLiteral(".yapiliyor");
    QFile::remove(temp);
    schema::createAgenda(temp);
    {
        db::Database d = db::Database::open(temp);
        auto tx = d.transaction();
        db::Statement cash = d.prepare(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama) VALUES (?, ?, ?)"));
        db::Statement rem = d.prepare(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, kategori) VALUES (?, ?, ?, 1)"));
        const QDate first(2001, 1, 1);
        for (int i = 0; i < rows; ++i) {
            cash.bind({first.addDays(i / 50), 100.0 + i % 7, QStringLiteral("Kasa hareketi %1").arg(i)});
            cash.exec();
            rem.bind({first.addDays(i / 50), QStringLiteral("10:00"), QStringLiteral("İş %1").arg(i)});
            rem.exec();
        }
        tx.commit();
    }
    QFile::rename(temp, path);
}

// Switches from `home` to `path` and back; the time of the switch to `path`.
double timeOpen(const QString& home, const QString& path)
{
    tools::SwitchHooks hooks;
    int shown = 0;
    hooks.showTodayList = [&shown] { ++shown; };
    QElapsedTimer t;
    t.start();
    const tools::SwitchOutcome out = tools::openOtherAgenda(path, hooks);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (out != tools::SwitchOutcome::Switched || core::app().databasePath != path || shown != 1) {
        std::fprintf(stderr, "opening %s failed: %s\n", qPrintable(path),
                     qPrintable(static_cast<core::RecordingMessenger&>(core::messenger()).lastText()));
        return -1;
    }
    if (tools::openOtherAgenda(home, {}) != tools::SwitchOutcome::Switched)
        return -1;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir::tempPath() + QStringLiteral("/ajanda-bench-agendaopen");
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    QDir().mkpath(folder + QStringLiteral("/config"));
    // The settings read on the way ("reminder"/"reminderform") come from a
    // folder of our own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/config")));
    qputenv("AJANDA_HOME", QFile::encodeName(folder));
    QCoreApplication app(argc, argv);
    core::setMessenger(std::make_unique<core::RecordingMessenger>());

    const QString home = QDir(folder).absoluteFilePath(QStringLiteral("ev.mdb"));
    const QString small = QDir(folder).absoluteFilePath(QStringLiteral("kucuk.mdb"));
    const QString large = QDir(folder).absoluteFilePath(QStringLiteral("buyuk.mdb"));
    build(home, 0);
    build(small, 1000);
    build(large, 1000000);

    core::AppState& a = core::app();
    a.appDir = folder + QLatin1Char('/');
    a.databasePath = home;
    a.jetDatabase = db::Database::open(home);

    // Warm both once.
    timeOpen(home, small);
    timeOpen(home, large);
    const bench::PairResult r = bench::alternatePairs(
        pairs, [&] { return timeOpen(home, small); }, [&] { return timeOpen(home, large); });
    std::printf("Ajanda Aç: small %.2f ms, large %.2f ms; large / small %.2f (quartiles %.2f-%.2f; limit %.2f)\n",
                r.medianA(), r.medianB(), r.medianRatio(), r.lowRatio(), r.highRatio(), kLimit);
    a.optRecord.close();
    a.jetDatabase.close();
    a.agendaLock.reset();
    return !r.ratios.empty() && r.medianRatio() <= kLimit ? 0 : 1;
}
