// Opens the cash-box list on a small and on a large agenda (1,000 and
// 1,000,000 `kasa` rows) and times what the window does when it opens:
// create the list model on the full list, take its last row and show it.
// The two agendas are timed in alternating pairs (small, large, small, large
// ...; see Pairs.h). The list reads only its last page, so the median of the
// pair ratios (large / small) must stay within 1.5; the program fails (exit 1)
// otherwise.
//
//   bench_cashbox [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "accounts/gui/CashBoxModel.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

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
    QRandomGenerator rng(7);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    auto tx = d.transaction();
    auto kasa = d.prepare("INSERT INTO kasa (tarih, saat, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const bool in = rng.bounded(3) == 0;
        const double amount = 1000.0 * (1 + rng.bounded(5000));
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        kasa.bind({day, at, in ? amount : 0.0, in ? QVariant() : QVariant(amount), QStringLiteral("Hareket %1").arg(i),
                   in ? QStringLiteral("Gelir kayıtları") : QStringLiteral("Gider kayıtları")});
        kasa.exec();
    }
    tx.commit();
}

// Milliseconds of what the window does when it opens: its two balances,
// then the list with its last row shown; -1 when nothing is shown.
double timeOpen(const db::Database& d, int* shownRows)
{
    QElapsedTimer t;
    t.start();
    const accounts::CashBox box(d);
    const double balance = box.balance();
    const double dayStart = box.dayStartBalance(QDate(2025, 12, 31));
    accounts::CashBoxModel model{accounts::CashBox(d)};
    const int last = model.rowCount() - 1;
    const QString shown = model.data(model.index(last, 0), Qt::DisplayRole).toString()
        + model.data(model.index(last, 2), Qt::DisplayRole).toString() + QString::number(balance - dayStart);
    const double ms = t.nsecsElapsed() / 1e6;
    *shownRows = model.rowCount();
    return shown.isEmpty() ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 1000000};
    std::vector<db::Database> agendas;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-cashbox-%1.mdb").arg(rows));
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
    std::printf("%8d kasa rows: open the list and show the last row %.3f ms (rows read %d)\n", sizes[0], r.medianA(),
                held[0]);
    std::printf("%8d kasa rows: open the list and show the last row %.3f ms (rows read %d)\n", sizes[1], r.medianB(),
                held[1]);
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
