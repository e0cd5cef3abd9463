// Opens the cheques and notes page's lists on a small and on a large agenda
// (1,000 and 1,000,000 `cek` rows, among the same 300 persons and 40 banks)
// and times what opening costs: the list read from its end over the `tarih`
// index with its last row shown, and the person and bank lists (the
// distinct values, one index seek per value). The two agendas are timed in
// alternating pairs (see Pairs.h); the median of the pair ratios
// (large / small) must stay within 1.5, or the program fails (exit 1).
//
//   bench_cheques [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "accounts/Cheques.h"
#include "accounts/gui/ChequesModel.h"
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

constexpr int kPairs = 60;
constexpr int kPersons = 300;
constexpr int kBanks = 40;

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(13);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    const QStringList units = {"TL", "TL", "TL", "USD", "DM", "ALTIN"};
    auto tx = d.transaction();
    auto cek = d.prepare("INSERT INTO cek (ceksenet, adi, banka, cekno, stokkodu, tarih, miktar, tarih2, yer, ciro, "
                         "aciklama, durum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        // Every person and bank appears in both agendas; some banks are Null.
        const int person = i < kPersons ? i : int(rng.bounded(kPersons));
        const int bank = i < kBanks ? i : int(rng.bounded(kBanks + 4));
        cek.bind(QVariantList{rng.bounded(2) ? QStringLiteral("Ç") : QStringLiteral("S"),
                              QStringLiteral("Kişi %1").arg(person, 3, 10, QLatin1Char('0')),
                              bank < kBanks ? QVariant(QStringLiteral("Banka %1").arg(bank, 2, 10, QLatin1Char('0')))
                                            : QVariant(),
                              QString::number(100000 + i), units[rng.bounded(int(units.size()))],
                              day, 1000.0 * (1 + rng.bounded(500)), i % 3 ? QVariant(day.addDays(60)) : QVariant(),
                              rng.bounded(2) ? QStringLiteral("+") : QStringLiteral("-"), QStringLiteral("Kağıt %1").arg(i),
                              i % 4 ? QVariant(QStringLiteral("+")) : QVariant()});
        cek.exec();
    }
    tx.commit();
}

struct Side {
    explicit Side(const QString& path) : d(db::Database::open(path)), cheques(d), list(cheques) {}
    db::Database d;
    accounts::Cheques cheques;
    accounts::ChequesModel list;
};

// Opening once: the list from its end with its last row shown, and the
// person and bank lists. Milliseconds.
double openOnce(Side& side)
{
    QElapsedTimer t;
    t.start();
    side.list.show(accounts::ChequeFilter::all());
    const int last = side.list.rowCount() - 1;
    const QString shown = side.list.data(side.list.index(last, 1), Qt::DisplayRole).toString();
    const QStringList persons = side.cheques.persons();
    const QStringList banks = side.cheques.banks();
    const double ms = t.nsecsElapsed() / 1e6;
    if (shown.isEmpty() || persons.size() != kPersons || banks.size() != kBanks)
        return -1;
    return ms;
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
        const QString path = QDir(folder).filePath(QStringLiteral("bench-cek-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        sides.push_back(std::make_unique<Side>(path));
    }
    const bench::PairResult r =
        bench::alternatePairs(kPairs, [&] { return openOnce(*sides[0]); }, [&] { return openOnce(*sides[1]); });
    if (int(r.ratios.size()) < kPairs) {
        std::printf("nothing shown\n");
        return 2;
    }
    for (size_t i = 0; i < sides.size(); ++i)
        std::printf("%8d rows: open (list + %d persons + %d banks) %.3f ms\n", sizes[i], kPersons, kBanks,
                    i == 0 ? r.medianA() : r.medianB());
    const double ratio = r.medianRatio();
    std::printf("open, large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                r.ratios.size(), ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
