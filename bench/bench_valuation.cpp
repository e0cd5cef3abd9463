// Works out the valuation of the purchases window's totals panel
// (`dovizhesapla`: currencies, other goods, cash and the total) on a small
// and on a large agenda (1,000 and 1,000,000 `kasa` rows, the same 200 codes
// of goods and the same stock of currencies). It runs after every change of
// the cash box and of the rates, so it must cost the same on any size: the
// cash comes from the running totals the file keeps. The two agendas are
// timed in alternating pairs (small, large, small, large ...; see Pairs.h);
// the median of the pair ratios (large / small) must stay within 1.5, and
// the program fails (exit 1) otherwise, or when the cash figure is not the
// sum of the movements (exit 3).
//
//   bench_valuation [folder] [pairs]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "trade/Valuation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace ajanda;

namespace {

constexpr int kGoods = 200;
constexpr int kRunsPerSide = 20; // valuations timed together per side of a pair

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(11);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    auto tx = d.transaction();
    auto kasa = d.prepare("INSERT INTO kasa (tarih, saat, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const bool in = rng.bounded(3) != 0;
        const double amount = 1000.0 * (1 + rng.bounded(5000));
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        kasa.bind({day, at, in ? amount : 0.0, in ? QVariant() : QVariant(amount), QStringLiteral("Hareket %1").arg(i),
                   in ? QStringLiteral("Gelir kayıtları") : QStringLiteral("Gider kayıtları")});
        kasa.exec();
    }
    auto goods = d.prepare("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, al) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < kGoods; ++i) {
        goods.bind({QStringLiteral("MAL%1").arg(i), QStringLiteral("Mal %1").arg(i), 15 + i, double(i % 7),
                    i % 5 == 0 ? QVariant() : QVariant(100.0 * (1 + i))});
        goods.exec();
    }
    d.execute(QStringLiteral("UPDATE kodlar SET stok = sira * 10 WHERE tur = 'D'"));
    tx.commit();
}

// Milliseconds for kRunsPerSide valuations; -1 when a figure is missing.
double timeValuation(const db::Database& d, const trade::CurrencyRates& rates, double* total)
{
    QElapsedTimer t;
    t.start();
    double sum = 0;
    for (int i = 0; i < kRunsPerSide; ++i)
        sum += trade::dovizhesapla(d, rates).total();
    const double ms = t.nsecsElapsed() / 1e6;
    *total = sum / kRunsPerSide;
    return std::isfinite(sum) ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int pairs = argc > 2 ? std::max(3, atoi(argv[2])) : 50;
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 1000000};
    std::vector<db::Database> agendas;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-valuation-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path));
        // The running totals must agree with the movements.
        db::Database& d = agendas.back();
        const double summed = d.scalar(QStringLiteral("SELECT total(giren) - total(cikan) FROM kasa")).toDouble();
        const double cash = trade::dovizhesapla(d, {}).cash;
        if (std::abs(summed - cash) > 0.5) {
            std::printf("%d rows: cash %.0f, but the movements add up to %.0f\n", rows, cash, summed);
            return 3;
        }
    }
    trade::CurrencyRates rates{};
    for (int i = 0; i <= trade::ECU; ++i)
        rates[size_t(i)] = 100.0 * (i + 1);
    double totals[2] = {0, 0};
    const bench::PairResult r = bench::alternatePairs(
        pairs, [&] { return timeValuation(agendas[0], rates, &totals[0]); },
        [&] { return timeValuation(agendas[1], rates, &totals[1]); });
    if (int(r.ratios.size()) < pairs)
        return 2;
    for (int i = 0; i < 2; ++i)
        std::printf("%8d kasa rows: dovizhesapla %.3f ms (total %.0f TL)\n", sizes[size_t(i)],
                    (i == 0 ? r.medianA() : r.medianB()) / kRunsPerSide, totals[i]);
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
