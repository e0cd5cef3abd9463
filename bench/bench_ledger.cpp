// Saves expenses on a small and on a large agenda (1,000 and 1,000,000
// `masraf` rows, as many `kasa` rows) and times what one save costs the
// accounts window: the entry and its cash posting in one transaction, then
// the expense list read again from its end with its last row shown. The two
// agendas are timed in alternating pairs (small, large, small, large ...; see
// Pairs.h), and the median of the pair ratios (large / small) must stay within
// 1.5; the program fails (exit 1) otherwise. The refresh an open cash box makes after the posting
// (its balances and list) is timed beside it and reported.
//
//   bench_ledger [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "accounts/CashBox.h"
#include "accounts/Ledger.h"
#include "accounts/gui/CashBoxModel.h"
#include "accounts/gui/LedgerModel.h"
#include "core/AppState.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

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

constexpr int kRuns = 200;

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(7);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    const QStringList items = {"KİRA", "MUTFAK", "ELEKTRİK", "SU", "ULAŞIM", "GİYİM"};
    auto tx = d.transaction();
    for (const QString& i : items)
        d.execute("INSERT INTO masrafadi (masrafadi, gidgrup) VALUES (?, 'EV')", {i});
    auto masraf = d.prepare("INSERT INTO masraf (tarih, saat, ay, yil, masrafadi, gidgrup, gider, hastl, usd, dm, "
                            "mhas, musd, mdm, aciklama) VALUES (?, ?, ?, ?, ?, 'EV', ?, 10000, 500, 250, ?, ?, ?, ?)");
    auto kasa = d.prepare("INSERT INTO kasa (tarih, saat, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, 'Gider kayıtları')");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        const double amount = 1000.0 * (1 + rng.bounded(500));
        const QString item = items[rng.bounded(int(items.size()))];
        masraf.bind(QVariantList{day, at, QString::number(day.month()), QString::number(day.year()), item, amount,
                                 amount / 10000, amount / 500, amount / 250, QStringLiteral("Gider %1").arg(i)});
        masraf.exec();
        kasa.bind(QVariantList{day, at, amount, QString(item + QStringLiteral(" gider kalemi için ödenen."))});
        kasa.exec();
    }
    tx.commit();
}

struct Times {
    double save = 0;    // entry + posting, one transaction
    double relist = 0;  // the expense list from its end, last row shown
    double cashbox = 0; // an open cash box's refresh
};

// One agenda with its open lists, as the windows hold them.
struct Side {
    explicit Side(const QString& path)
        : d(db::Database::open(path)), ledger(accounts::LedgerKind::expenses(), d), list(ledger),
          cash(accounts::CashBox(d))
    {
    }
    db::Database d;
    accounts::Ledger ledger;
    accounts::LedgerModel list;
    accounts::CashBoxModel cash;
    std::vector<Times> runs;
};

const QDate kDay(2025, 12, 31);

// One save on `side`; returns the save and re-list milliseconds together.
double saveOnce(Side& side, int run)
{
    core::app().jetDatabase = side.d;
    Times m;
    QElapsedTimer t;
    t.start();
    side.ledger.save({QStringLiteral("MUTFAK"), kDay, 1000.0 + run, {10000, 500, 0}, QStringLiteral("Ölçüm")});
    m.save = t.nsecsElapsed() / 1e6;

    t.restart();
    side.list.reload();
    const int last = side.list.rowCount() - 1;
    const QString shown = side.list.data(side.list.index(last, 1), Qt::DisplayRole).toString()
        + side.list.data(side.list.index(last, 2), Qt::DisplayRole).toString();
    m.relist = t.nsecsElapsed() / 1e6;
    if (shown.isEmpty())
        return -1;

    // What kasatazele does: both balances and the list from its end.
    t.restart();
    const accounts::CashBox b(side.d);
    const double balance = b.balance() + b.dayStartBalance(kDay);
    side.cash.reload();
    m.cashbox = t.nsecsElapsed() / 1e6;
    if (balance == 0.5)
        std::printf("\n");
    side.runs.push_back(m);
    return m.save + m.relist;
}

// Leaves the agenda as it was built.
void cleanUp(const db::Database& d)
{
    auto tx = d.transaction();
    d.execute("DELETE FROM masraf WHERE aciklama = 'Ölçüm'");
    d.execute("DELETE FROM kasa WHERE aciklama = 'MUTFAK gider kalemi için ödenen.' AND tarih = ?", {kDay});
    tx.commit();
}

std::vector<double> column(const std::vector<Times>& runs, double Times::*field)
{
    std::vector<double> out;
    for (const Times& t : runs)
        out.push_back(t.*field);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 1000000};
    std::vector<std::unique_ptr<Side>> sides;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-ledger-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        sides.push_back(std::make_unique<Side>(path));
    }
    int run = 0;
    const bench::PairResult r = bench::alternatePairs(
        kRuns, [&] { return saveOnce(*sides[0], run); }, [&] { return saveOnce(*sides[1], run++); });
    for (const auto& side : sides)
        cleanUp(side->d);
    core::app().jetDatabase.close();
    if (int(r.ratios.size()) < kRuns) {
        std::printf("nothing shown\n");
        return 2;
    }
    std::vector<double> boxRatios;
    for (size_t i = 0; i < sides[0]->runs.size(); ++i)
        boxRatios.push_back(sides[1]->runs[i].cashbox / sides[0]->runs[i].cashbox);
    for (size_t i = 0; i < sides.size(); ++i) {
        const std::vector<Times>& m = sides[i]->runs;
        std::printf("%8d rows: save %.3f ms, relist %.3f ms, together %.3f ms; open cash box refresh %.3f ms\n",
                    sizes[i], bench::median(column(m, &Times::save)), bench::median(column(m, &Times::relist)),
                    i == 0 ? r.medianA() : r.medianB(), bench::median(column(m, &Times::cashbox)));
    }
    const double ratio = r.medianRatio();
    std::printf("save and relist, large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                r.ratios.size(), ratio, r.lowRatio(), r.highRatio());
    std::printf("open cash box refresh, large / small: median of pair ratios %.2f (reported only)\n",
                bench::median(boxRatios));
    return ratio <= 1.5 ? 0 : 1;
}
