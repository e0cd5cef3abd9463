// Saves sales on a small and on a large agenda (1,000 and 1,000,000 `satis`
// rows) and times what one save costs the purchases and sales window: the
// row, its stock change and its cash posting in one transaction, then the
// sales list read again from its end with its last row shown. The large
// agenda ends with a long run of purchases, so a sales list that had to walk
// past the other kind's rows would show it. The two agendas are timed in
// alternating pairs (see Pairs.h); the median of the pair ratios (large /
// small) must stay within 1.5, and the program fails (exit 1) otherwise.
//
//   bench_trade [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/AppState.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "trade/Trade.h"
#include "trade/gui/TradeModel.h"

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
constexpr int kCodes = 50;
const QString kNote = QStringLiteral("Ölçüm");

QString codeName(int i)
{
    return QStringLiteral("MAL%1").arg(i);
}

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(11);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 30)) + 1;
    auto tx = d.transaction();
    for (int i = 1; i <= kCodes; ++i)
        d.execute("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, grup, al, sat) VALUES (?, 'mal', ?, 1e9, 'GRUP', 100, 120)",
                  {codeName(i), 14 + i});
    auto satis = d.prepare("INSERT INTO satis (tarih, saat, ay, yil, stokkodu, cinsi, grup, adet, tutar, iscilik, birim, "
                           "maliyet, kartl, kasa, yer, aciklama) VALUES (?, ?, ?, ?, ?, 'mal', 'GRUP', ?, ?, 100, 120, ?, ?, "
                           "'0', ?, ?)");
    auto kasa = d.prepare("INSERT INTO kasa (tarih, saat, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?, ?)");
    // The last tenth of the rows are all purchases.
    const int mixedEnd = rows - rows / 10;
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        const bool sale = i < mixedEnd && rng.bounded(3) == 0;
        const double adet = 1 + rng.bounded(20);
        const double tutar = adet * (sale ? 120 : 100);
        const QString code = codeName(1 + int(rng.bounded(kCodes)));
        satis.bind(QVariantList{day, at, QString::number(day.month()), QString::number(day.year()), code, adet, tutar,
                                adet * 100, sale ? adet * 20 : 0.0, sale ? QStringLiteral("-") : QStringLiteral("+"),
                                QStringLiteral("Hareket %1").arg(i)});
        satis.exec();
        kasa.bind(QVariantList{day, at, sale ? tutar : 0.0, sale ? QVariant() : QVariant(tutar),
                               QString(code + (sale ? QStringLiteral(" kodlu maldan 1 birim satış.")
                                                    : QStringLiteral(" kodlu maldan 1 birim alış."))),
                               sale ? QStringLiteral("Döviz satışları") : QStringLiteral("Döviz alışları")});
        kasa.exec();
    }
    tx.commit();
}

struct Times {
    double save = 0;   // row + stock + posting, one transaction
    double relist = 0; // the sales list from its end, last row shown
};

// One agenda with its open sales list, as the window holds it.
struct Side {
    explicit Side(const QString& path)
        : d(db::Database::open(path)), sales(trade::TradeKind::sales(), d), list(sales)
    {
    }
    db::Database d;
    trade::Trade sales;
    trade::TradeModel list;
    std::vector<Times> runs;
};

const QDate kDay(2025, 12, 31);

double saveOnce(Side& side, int run)
{
    core::app().jetDatabase = side.d;
    Times m;
    trade::TradeInput in;
    in.tarih = kDay;
    in.code = codeName(7);
    in.adet = QStringLiteral("1");
    in.tutar = QString::number(1000 + run);
    in.iscilik = QStringLiteral("100");
    in.birim = in.tutar;
    in.aciklama = kNote;
    in.profit = trade::karhesap(in.tutar, in.adet, in.iscilik, {10000, 500, 250});
    QElapsedTimer t;
    t.start();
    const trade::TradeResult r = side.sales.save(in);
    m.save = t.nsecsElapsed() / 1e6;
    if (!r.ok())
        return -1;

    t.restart();
    side.list.reload();
    const int last = side.list.rowCount() - 1;
    const QString shown = side.list.data(side.list.index(last, 1), Qt::DisplayRole).toString()
        + side.list.data(side.list.index(last, 3), Qt::DisplayRole).toString();
    m.relist = t.nsecsElapsed() / 1e6;
    if (shown.isEmpty() || side.list.rowAt(last)->rowid != r.rowid)
        return -1;
    side.runs.push_back(m);
    return m.save + m.relist;
}

// Leaves the agenda as it was built.
void cleanUp(const db::Database& d)
{
    auto tx = d.transaction();
    d.execute("DELETE FROM satis WHERE aciklama = ?", {kNote});
    d.execute("DELETE FROM kasa WHERE tarih = ? AND dosya = 'Döviz satışları'", {kDay});
    d.execute("UPDATE kodlar SET stok = 1e9 WHERE stokkodu = ?", {codeName(7)});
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
        const QString path = QDir(folder).filePath(QStringLiteral("bench-trade-%1.mdb").arg(rows));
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
        std::printf("a save failed or its row was not shown\n");
        return 2;
    }
    for (size_t i = 0; i < sides.size(); ++i) {
        const std::vector<Times>& m = sides[i]->runs;
        std::printf("%8d rows: save %.3f ms, relist %.3f ms, together %.3f ms\n", sizes[i],
                    bench::median(column(m, &Times::save)), bench::median(column(m, &Times::relist)),
                    i == 0 ? r.medianA() : r.medianB());
    }
    const double ratio = r.medianRatio();
    std::printf("save and relist, large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                r.ratios.size(), ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
