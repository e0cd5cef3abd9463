// The reminder alarm's check at a due minute on a small and on a large
// agenda (1,000 and 200,000 `unutma` rows spread over fifteen years, one in
// ten done, and the same two rows due at the minute checked): one check of
// seconds 00 to 05 reads the settings and looks the minute up along the
// (tarih, saat) index, so it must cost the same whatever the agenda's
// size. The agendas are timed in alternating pairs (small, large, small,
// large ...; see Pairs.h), 50 checks a sample; the median of the pair ratios
// (large / small) must stay within 1.5, else the program fails (exit 1).
//
//   bench_alarms [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/Clock.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "reminders/Alarms.h"
#include "reminders/Reminders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace ajanda;

namespace {

const QDate kDueDate(2023, 6, 15);
const QString kDueMinute = QStringLiteral("14:30");

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(13);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2030, 12, 31)) + 1;
    auto tx = d.transaction();
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const QString saat = QStringLiteral("%1:%2").arg(8 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                                 .arg(rng.bounded(60), 2, 10, QLatin1Char('0'));
        const int kategori = i % 10 == 0 ? reminders::kDone : 1 + rng.bounded(reminders::kCategoryCount);
        reminders::appendReminder(d, {day, saat, QStringLiteral("Hatırlatılacak iş %1").arg(i), kategori});
    }
    for (int i = 0; i < 2; ++i)
        reminders::appendReminder(d, {kDueDate, kDueMinute, QStringLiteral("Zamanı gelen iş %1").arg(i), 1});
    tx.commit();
}

// Milliseconds for 50 checks at the due minute; -1 when one did not alert.
double timeChecks(reminders::AlarmWatch& watch)
{
    constexpr int kChecks = 50;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kChecks; ++i)
        if (watch.tick(reminders::TickSource::MainTimer) != reminders::TickResult::Alerted)
            return -1;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Settings are read from a folder of their own (defaults: alarms on).
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 200000};
    std::vector<db::Database> agendas;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-alarms-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path));
    }
    core::Clock::setFixed(QDateTime(kDueDate, QTime(14, 30, 2)));
    int due[2] = {0, 0};
    std::vector<reminders::AlarmWatch> watches;
    watches.reserve(2);
    for (int i = 0; i < 2; ++i) {
        watches.emplace_back([&agendas, i] { return reminders::ReminderBook(agendas[i]); });
        watches.back().setAlertHandler([&due, i](const reminders::DueMinute& d) { due[i] = int(d.rows.size()); });
        watches.back().setNoticeHandler({});
    }
    const bench::PairResult r =
        bench::alternatePairs(200, [&] { return timeChecks(watches[0]); }, [&] { return timeChecks(watches[1]); });
    if (r.ratios.size() < 200 || due[0] != 2 || due[1] != 2)
        return 2;
    std::printf("%8d unutma rows: 50 checks at a due minute %.3f ms (%d rows due)\n", sizes[0], r.medianA(), due[0]);
    std::printf("%8d unutma rows: 50 checks at a due minute %.3f ms (%d rows due)\n", sizes[1], r.medianB(), due[1]);
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
