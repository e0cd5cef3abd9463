// Opens the current-accounts page's lists on a small and on a large agenda
// (1,000 and 1,000,000 `cari` rows, among the same 300 persons) and times
// what opening costs: the list read from its end over (tarih1, saat) with its
// last row shown, and the person list (the distinct names, one index seek
// per name). The two agendas are timed in alternating pairs (see Pairs.h);
// the median of the pair ratios (large / small) must stay within 1.5, or the
// program fails (exit 1). The balances of the last row's person are timed
// beside it and reported only: the person's own sums follow the name index,
// the sum over every person of a unit reads that unit's rows.
//
//   bench_currentaccounts [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "accounts/CurrentAccounts.h"
#include "accounts/gui/CurrentAccountsModel.h"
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

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(11);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    const QStringList units = {"TL", "TL", "TL", "USD", "DM", "ALTIN"};
    auto tx = d.transaction();
    auto cari = d.prepare("INSERT INTO cari (adi, stokkodu, miktar, tarih1, saat, tarih2, sec, aciklama, yer) "
                          "VALUES (?, ?, ?, ?, ?, ?, '0', ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        // Every person appears in both agendas.
        const int person = i < kPersons ? i : int(rng.bounded(kPersons));
        cari.bind(QVariantList{QStringLiteral("Kişi %1").arg(person, 3, 10, QLatin1Char('0')),
                               units[rng.bounded(int(units.size()))], 1000.0 * (1 + rng.bounded(500)), day, at,
                               i % 3 ? QVariant(day.addDays(30)) : QVariant(), QStringLiteral("Cari %1").arg(i),
                               rng.bounded(2) ? QStringLiteral("+") : QStringLiteral("-")});
        cari.exec();
    }
    tx.commit();
}

struct Side {
    explicit Side(const QString& path) : d(db::Database::open(path)), accounts(d), list(accounts) {}
    db::Database d;
    accounts::CurrentAccounts accounts;
    accounts::CurrentAccountsModel list;
    std::vector<double> balances;
};

// Opening once: the list from its end with its last row shown, and the
// person list. Milliseconds.
double openOnce(Side& side)
{
    QElapsedTimer t;
    t.start();
    side.list.show(accounts::CurrentFilter::all());
    const int last = side.list.rowCount() - 1;
    const QString shown = side.list.data(side.list.index(last, 0), Qt::DisplayRole).toString();
    const QStringList persons = side.accounts.persons();
    const double ms = t.nsecsElapsed() / 1e6;
    if (shown.isEmpty() || persons.size() != kPersons)
        return -1;

    // Reported only: the balances of the row shown.
    t.restart();
    const accounts::CurrentEntry* e = side.list.rowAt(last);
    const double b = side.accounts.balance(e->adi, e->stokkodu).balance() + side.accounts.total(e->stokkodu).balance();
    side.balances.push_back(t.nsecsElapsed() / 1e6);
    if (b == 0.5)
        std::printf("\n");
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
        const QString path = QDir(folder).filePath(QStringLiteral("bench-cari-%1.mdb").arg(rows));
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
        std::printf("%8d rows: open (list + %d persons) %.3f ms; balances of the row shown %.3f ms\n", sizes[i],
                    kPersons, i == 0 ? r.medianA() : r.medianB(), bench::median(sides[i]->balances));
    const double ratio = r.medianRatio();
    std::printf("open, large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                r.ratios.size(), ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
