// Opens the calculator on a small and on a large agenda (1,000 and
// 1,000,000 `doviz` rows) and times what it does with the agenda when it
// opens and on every change of the rates (kurdegistir): read the latest row
// of `doviz` and take its five rates, then start a fresh calculation and
// enter the dollar rate. The two agendas are timed in alternating pairs
// (small, large, small, large ...; see Pairs.h). The latest row is found
// through the (tarih, saat) index, so the median of the pair ratios
// (large / small) must stay within 1.5; the program fails (exit 1)
// otherwise.
//
//   bench_calculator [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "tools/Calculator.h"
#include "trade/Rates.h"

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
    QRandomGenerator rng(5);
    const QDate first(1990, 1, 1);
    auto tx = d.transaction();
    auto doviz = d.prepare(QStringLiteral("INSERT INTO doviz (tarih, saat, USD, DM, STRL, FFR, HAS) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
        // Several rows a day, so that the later ones of a date count.
        const QDate day = first.addDays(i / 4);
        const QDateTime at(day, QTime(9, 0).addSecs((i % 4) * 3600));
        const double usd = 1000.0 + rng.bounded(1000000);
        doviz.bind({day, at, usd, usd / 2, usd * 1.6, usd / 6, usd * 12});
        doviz.exec();
    }
    tx.commit();
}

// Milliseconds of what the calculator does with the agenda when it opens;
// -1 when it read no rates.
double timeOpen(const db::Database& d, double* usd)
{
    QElapsedTimer t;
    t.start();
    tools::Calculator c;
    c.loadRates(d);
    c.reset();
    c.rateKey(tools::Calculator::Rate::USD);
    const double ms = t.nsecsElapsed() / 1e6;
    *usd = c.rates().usd;
    return c.display() == QStringLiteral("0,") ? -1 : ms;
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
        const QString path = QDir(folder).filePath(QStringLiteral("bench-calculator-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path));
        const trade::RateLookup latest = trade::kurgetir(agendas.back());
        std::printf("%8d doviz rows: latest row of %s, USD %.0f\n", rows,
                    qPrintable(latest.row.tarih.toString(Qt::ISODate)), latest.row.rate(trade::USD));
    }
    double usd[2] = {0, 0};
    const bench::PairResult r = bench::alternatePairs(
        500, [&] { return timeOpen(agendas[0], &usd[0]); }, [&] { return timeOpen(agendas[1], &usd[1]); });
    if (r.ratios.size() < 500)
        return 2;
    std::printf("%8d doviz rows: read the latest rates and enter the dollar %.3f ms\n", sizes[0], r.medianA());
    std::printf("%8d doviz rows: read the latest rates and enter the dollar %.3f ms\n", sizes[1], r.medianB());
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
