// The calendar's day list on a small and on a large agenda (1,000 and
// 200,000 `unutma` rows spread over fifteen years, one in ten done, and the
// same three rows on the day listed): listing a day fills the calendar's
// list model with the rows of that date, one lookup along the (tarih, saat)
// index, so it must cost the same whatever the agenda's size. The agendas
// are timed in alternating pairs (small, large, small, large ...; see
// Pairs.h), 50 listings a sample, each of the day and of the day before
// (so nothing is served from a list already held); the median of the pair
// ratios (large / small) must stay within 1.5, else the program fails
// (exit 1).
//
//   bench_calendar [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "reminders/Reminders.h"
#include "reminders/gui/ReminderListModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ajanda;

namespace {

const QDate kDay(2023, 6, 15);

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(17);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2030, 12, 31)) + 1;
    auto tx = d.transaction();
    for (int i = 0; i < rows; ++i) {
        QDate day = first.addDays(qint64(i) * days / rows);
        if (day == kDay || day == kDay.addDays(-1))
            day = day.addDays(-2); // only the rows below fall on the days listed
        const QString saat = QStringLiteral("%1:%2").arg(8 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                                 .arg(rng.bounded(60), 2, 10, QLatin1Char('0'));
        const int kategori = i % 10 == 0 ? reminders::kDone : 1 + rng.bounded(reminders::kCategoryCount);
        reminders::appendReminder(d, {day, saat, QStringLiteral("Hatırlatılacak iş %1").arg(i), kategori});
    }
    for (int i = 0; i < 3; ++i) {
        reminders::appendReminder(d, {kDay, QStringLiteral("1%1:00").arg(i), QStringLiteral("O günün işi %1").arg(i), 1});
        reminders::appendReminder(d, {kDay.addDays(-1), QStringLiteral("0%1:00").arg(i + 7),
                                      QStringLiteral("Önceki günün işi %1").arg(i), 1});
    }
    tx.commit();
}

// Milliseconds for 50 listings (25 of each day); -1 when a list is wrong.
double timeListings(reminders::ReminderListModel& model)
{
    constexpr int kListings = 50;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kListings; ++i) {
        model.setFilter(reminders::Filter::onDate(i % 2 ? kDay : kDay.addDays(-1)));
        if (model.rowCount() != 3)
            return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 200000};
    std::vector<std::unique_ptr<reminders::ReminderListModel>> models;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-calendar-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        models.push_back(std::make_unique<reminders::ReminderListModel>(
            reminders::ReminderBook(db::Database::open(path)), reminders::ReminderListModel::Shape::Grid));
    }
    const bench::PairResult r = bench::alternatePairs(
        200, [&] { return timeListings(*models[0]); }, [&] { return timeListings(*models[1]); });
    if (r.ratios.size() < 200)
        return 2;
    std::printf("%8d unutma rows: 50 day listings %.3f ms\n", sizes[0], r.medianA());
    std::printf("%8d unutma rows: 50 day listings %.3f ms\n", sizes[1], r.medianB());
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
