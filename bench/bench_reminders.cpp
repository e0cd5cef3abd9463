// Opens the reminders list on a small and on a large agenda (1,000 and
// 200,000 `unutma` rows, one in ten done) and times what the window does
// when it opens: read the 92 category names, create the list on the full
// list without the done rows, take its first row and load it. The two
// agendas are timed in alternating pairs (small, large, small, large ...;
// see Pairs.h). The list reads only its first page, so the median of the
// pair ratios (large / small) must stay within 1.5; the program fails
// (exit 1) otherwise.
//
//   bench_reminders [folder]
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
#include <vector>

using namespace ajanda;

namespace {

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(11);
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
    tx.commit();
}

// Milliseconds of what the window does when it opens; -1 when nothing is
// shown.
double timeOpen(const db::Database& d, int* heldRows)
{
    QElapsedTimer t;
    t.start();
    const reminders::ReminderBook book(d);
    const QStringList names = book.categoryNames();
    reminders::ReminderListModel model(book, reminders::ReminderListModel::Shape::Grid);
    model.setFilter(reminders::Filter::fullList(true));
    const reminders::Reminder* first = model.rowAt(0);
    if (!first)
        return -1;
    const std::optional<reminders::Reminder> loaded = book.row(first->rowid);
    const QString shown = model.data(model.index(0, 0), Qt::DisplayRole).toString()
                          + model.data(model.index(0, 2), Qt::DisplayRole).toString()
                          + names.value(loaded ? loaded->kategori - 1 : 0);
    const double ms = t.nsecsElapsed() / 1e6;
    *heldRows = model.rowCount();
    return shown.isEmpty() ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 200000};
    std::vector<db::Database> agendas;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-reminders-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path));
    }
    int held[2] = {0, 0};
    const bench::PairResult r = bench::alternatePairs(
        200, [&] { return timeOpen(agendas[0], &held[0]); }, [&] { return timeOpen(agendas[1], &held[1]); });
    if (r.ratios.size() < 200)
        return 2;
    std::printf("%8d unutma rows: open the list and load the first row %.3f ms (rows read %d)\n", sizes[0],
                r.medianA(), held[0]);
    std::printf("%8d unutma rows: open the list and load the first row %.3f ms (rows read %d)\n", sizes[1],
                r.medianB(), held[1]);
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
