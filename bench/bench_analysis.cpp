// Times one full computation of the income-expense analysis with trade
// profits (the month sums of `masraf` and `gelir`, the sales and purchase
// profits of `satis`, the profit grid and the totals) for the year 2025, on
// two agendas: a large one with ten years (2016-2025) of expenses, incomes
// and trade (a million rows in all), and a small one that holds only the
// analysed year's rows of the same kind. A computation reads only the
// chosen year's rows through the (`yil`, `ay`) indexes, so the two must
// cost about the same: the sides run in alternating pairs (see Pairs.h) and
// the median of the pair ratios (large / small) must stay within 1.5; the
// program fails (exit 1) otherwise.
//
//   bench_analysis [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "accounts/Analysis.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

constexpr int kPairs = 41;
constexpr int kYear = 2025;
// Rows a year in each table: 40,000 expenses, 30,000 incomes, 30,000
// purchases and sales; ten years make a million.
constexpr int kExpenses = 40000, kIncomes = 30000, kTrade = 30000;

void build(const QString& path, int firstYear)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(11);
    auto tx = d.transaction();
    d.execute("INSERT INTO masrafadi (masrafadi, gidgrup) VALUES ('KİRA', 'EV'), ('MUTFAK', 'EV'), ('YOL', NULL)");
    d.execute("INSERT INTO geliradi (geliradi, gelgrup) VALUES ('MAAŞ', 'İŞ'), ('FAİZ', 'BANKA')");
    auto masraf = d.prepare("INSERT INTO masraf (tarih, ay, yil, masrafadi, gider, mhas, musd, mdm) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    auto gelir = d.prepare("INSERT INTO gelir (tarih, ay, yil, geliradi, gelir, mhas, musd, mdm) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    auto satis = d.prepare("INSERT INTO satis (tarih, ay, yil, stokkodu, adet, tutar, kartl, kargr, karusd, kardm, "
                           "yer) VALUES (?, ?, ?, 'USD', 1, ?, ?, ?, ?, ?, ?)");
    const QStringList expenseItems{"KİRA", "MUTFAK", "YOL"};
    const QStringList incomeItems{"MAAŞ", "FAİZ"};
    for (int year = firstYear; year <= kYear; ++year) {
        const QDate first(year, 1, 1);
        const int days = first.daysInYear();
        auto row = [&](db::Statement& st, int i, int count, const QString& name) {
            const QDate day = first.addDays(qint64(i) * days / count);
            const double amount = 1000.0 * (1 + rng.bounded(500));
            st.bind(QVariantList{day, QString::number(day.month()), QString::number(day.year()), name, amount,
                                 amount / 10000, amount / 500, amount / 250});
            st.exec();
        };
        for (int i = 0; i < kExpenses; ++i)
            row(masraf, i, kExpenses, expenseItems[i % 3]);
        for (int i = 0; i < kIncomes; ++i)
            row(gelir, i, kIncomes, incomeItems[i % 2]);
        for (int i = 0; i < kTrade; ++i) {
            const QDate day = first.addDays(qint64(i) * days / kTrade);
            const double profit = 100.0 * (int(rng.bounded(200)) - 100);
            satis.bind(QVariantList{day, QString::number(day.month()), QString::number(day.year()), 1000.0, profit,
                                    profit / 10000, profit / 500, profit / 250,
                                    i % 2 ? QStringLiteral("-") : QStringLiteral("+")});
            satis.exec();
        }
    }
    tx.commit();
}

// One computation as "&Hesapla" runs it with "&Mal alışverişleri" ticked;
// milliseconds, or -1 when the figures come out wrong.
double computeOnce(const db::Database& d, double* check)
{
    using namespace analysis;
    QElapsedTimer t;
    t.start();
    const Grid expenses = monthSums(d, Side::Expenses, kYear);
    const Grid incomes = added(monthSums(d, Side::Incomes, kYear), tradeProfits(d, kYear));
    const Grid profits = profit(incomes, expenses);
    const auto sums = totals(profits);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!expenses.at(11, TL))
        return -1;
    *check = sums[TL];
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const QString small = QDir(folder).filePath(QStringLiteral("bench-analysis-1year.mdb"));
    const QString large = QDir(folder).filePath(QStringLiteral("bench-analysis-10years.mdb"));
    for (const auto& [path, first] : {std::pair{small, kYear}, std::pair{large, kYear - 9}}) {
        if (QFileInfo::exists(path))
            continue;
        QElapsedTimer t;
        t.start();
        build(path, first);
        std::printf("built %s in %.1f s\n", qPrintable(QFileInfo(path).fileName()), t.elapsed() / 1000.0);
    }
    const db::Database s = db::Database::open(small);
    const db::Database l = db::Database::open(large);
    std::printf("rows: small %lld, large %lld\n",
                s.scalar("SELECT (SELECT count(*) FROM masraf) + (SELECT count(*) FROM gelir) + "
                         "(SELECT count(*) FROM satis)").toLongLong(),
                l.scalar("SELECT (SELECT count(*) FROM masraf) + (SELECT count(*) FROM gelir) + "
                         "(SELECT count(*) FROM satis)").toLongLong());
    double checkSmall = 0, checkLarge = 0;
    computeOnce(s, &checkSmall); // warm both caches
    computeOnce(l, &checkLarge);
    const bench::PairResult r = bench::alternatePairs(
        kPairs, [&] { return computeOnce(s, &checkSmall); }, [&] { return computeOnce(l, &checkLarge); });
    if (int(r.ratios.size()) < kPairs) {
        std::printf("FAIL: a computation went wrong\n");
        return 1;
    }
    std::printf("full computation with trade profits (ms, median): small %.2f, large %.2f\n", r.medianA(),
                r.medianB());
    std::printf("large / small: median %.2f (quartiles %.2f .. %.2f); limit 1.50\n", r.medianRatio(), r.lowRatio(),
                r.highRatio());
    if (r.medianRatio() > 1.5) {
        std::printf("FAIL: the computation reads more than the analysed year\n");
        return 1;
    }
    std::printf("OK\n");
    return 0;
}
