// Opens the bank page's and the card page's lists on a small and on a large
// agenda (1,000 and 1,000,000 `banka` rows among the same 40 banks, and as
// many `kredi` rows among the same 20 cards and 300 firms) and times what
// opening each page costs: the list read from its end over (tarih, saat)
// with its last row shown, and the page's combo lists (the distinct banks;
// the card numbers, kinds and distinct firms, each distinct list one index
// seek per value). The two agendas are timed in alternating pairs (see
// Pairs.h); the median of the pair ratios (large / small) must stay within
// 1.5 for both pages, or the program fails (exit 1). The balances of the
// last bank row and the remaining limit of the last card row are timed
// beside them and reported only.
//
//   bench_banks [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "accounts/Banks.h"
#include "accounts/Cards.h"
#include "accounts/gui/BankModel.h"
#include "accounts/gui/CardModel.h"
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
constexpr int kBanks = 40;
constexpr int kCards = 20;
constexpr int kFirms = 300;

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(19);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    const QStringList codes = {"TL", "TL", "TL", "USD", "DM"};
    auto tx = d.transaction();
    auto card = d.prepare("INSERT INTO kartlar (kartno, kartcins, \"limit\") VALUES (?, ?, ?)");
    for (int c = 0; c < kCards; ++c) {
        card.bind(QVariantList{QStringLiteral("4000 %1").arg(c, 4, 10, QLatin1Char('0')),
                               c % 2 ? QStringLiteral("Visa") : QStringLiteral("MC"), 100000.0});
        card.exec();
    }
    auto banka = d.prepare("INSERT INTO banka (banka, stokkodu, tarih, saat, miktar, sec, aciklama, yer) "
                           "VALUES (?, ?, ?, ?, ?, '0', ?, ?)");
    auto kredi = d.prepare("INSERT INTO kredi (kartno, kartcins, firmaadi, gideradi, tarih, saat, miktar, aciklama, yer) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        // Every bank, card and firm appears in both agendas.
        const int bank = i < kBanks ? i : int(rng.bounded(kBanks));
        banka.bind(QVariantList{QStringLiteral("Banka %1").arg(bank, 2, 10, QLatin1Char('0')),
                                codes[rng.bounded(int(codes.size()))], day, at, 100.0 * (1 + rng.bounded(500)),
                                QStringLiteral("Banka %1").arg(i), rng.bounded(2) ? QStringLiteral("+") : QStringLiteral("-")});
        banka.exec();
        const int c = i < kCards ? i : int(rng.bounded(kCards));
        const bool payment = i >= kFirms && rng.bounded(4) == 0;
        const int firm = i < kFirms ? i : int(rng.bounded(kFirms));
        kredi.bind(QVariantList{QStringLiteral("4000 %1").arg(c, 4, 10, QLatin1Char('0')),
                                c % 2 ? QStringLiteral("Visa") : QStringLiteral("MC"),
                                payment ? QVariant() : QVariant(QStringLiteral("Firma %1").arg(firm, 3, 10, QLatin1Char('0'))),
                                payment ? QVariant(QStringLiteral("KART")) : QVariant(), day, at,
                                10.0 * (1 + rng.bounded(500)), QStringLiteral("Kart %1").arg(i),
                                payment ? QStringLiteral("+") : QStringLiteral("-")});
        kredi.exec();
    }
    tx.commit();
}

struct Side {
    explicit Side(const QString& path) : d(db::Database::open(path)), banks(d), cards(d), bankList(banks), cardList(cards) {}
    db::Database d;
    accounts::Banks banks;
    accounts::Cards cards;
    accounts::BankModel bankList;
    accounts::CardModel cardList;
    std::vector<double> balances, remaining;
};

// Opening the bank page once: its list from the end, the last row shown,
// and the bank list. Milliseconds.
double openBanks(Side& side)
{
    QElapsedTimer t;
    t.start();
    side.bankList.show(accounts::BankFilter::all());
    const int last = side.bankList.rowCount() - 1;
    const QString shown = side.bankList.data(side.bankList.index(last, 0), Qt::DisplayRole).toString();
    const QStringList banks = side.banks.banks();
    const double ms = t.nsecsElapsed() / 1e6;
    if (shown.isEmpty() || banks.size() != kBanks)
        return -1;
    // Reported only: "Bu banka :" and "Tümü :" of the row shown.
    t.restart();
    const accounts::BankEntry* e = side.bankList.rowAt(last);
    const double b = side.banks.balance(e->banka, e->stokkodu) + side.banks.total(e->stokkodu);
    side.balances.push_back(t.nsecsElapsed() / 1e6);
    if (b == 0.5)
        std::printf("\n");
    return ms;
}

// Opening the card page once: its list from the end, the last row shown,
// and the number, kind and firm lists. Milliseconds.
double openCards(Side& side)
{
    QElapsedTimer t;
    t.start();
    side.cardList.show(accounts::CardFilter::all());
    const int last = side.cardList.rowCount() - 1;
    const QString shown = side.cardList.data(side.cardList.index(last, 0), Qt::DisplayRole).toString();
    const QStringList numbers = side.cards.numbers();
    const QStringList kinds = side.cards.kinds();
    const QStringList firms = side.cards.firms();
    const double ms = t.nsecsElapsed() / 1e6;
    if (shown.isEmpty() || numbers.size() != kCards || kinds.size() != 2 || firms.size() != kFirms)
        return -1;
    // Reported only: "Kalan :" of the row's card.
    t.restart();
    const double r = side.cards.remaining(side.cardList.rowAt(last)->kartno);
    side.remaining.push_back(t.nsecsElapsed() / 1e6);
    if (r == 0.5)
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
        const QString path = QDir(folder).filePath(QStringLiteral("bench-banka-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        sides.push_back(std::make_unique<Side>(path));
    }
    const bench::PairResult banks =
        bench::alternatePairs(kPairs, [&] { return openBanks(*sides[0]); }, [&] { return openBanks(*sides[1]); });
    const bench::PairResult cards =
        bench::alternatePairs(kPairs, [&] { return openCards(*sides[0]); }, [&] { return openCards(*sides[1]); });
    if (int(banks.ratios.size()) < kPairs || int(cards.ratios.size()) < kPairs) {
        std::printf("nothing shown\n");
        return 2;
    }
    for (size_t i = 0; i < sides.size(); ++i) {
        std::printf("%8d rows: bank page (list + %d banks) %.3f ms, balances of the row shown %.3f ms\n", sizes[i],
                    kBanks, i == 0 ? banks.medianA() : banks.medianB(), bench::median(sides[i]->balances));
        std::printf("%8d rows: card page (list + %d cards, kinds, %d firms) %.3f ms, remaining limit %.3f ms\n",
                    sizes[i], kCards, kFirms, i == 0 ? cards.medianA() : cards.medianB(),
                    bench::median(sides[i]->remaining));
    }
    std::printf("bank page, large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                banks.ratios.size(), banks.medianRatio(), banks.lowRatio(), banks.highRatio());
    std::printf("card page, large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                cards.ratios.size(), cards.medianRatio(), cards.lowRatio(), cards.highRatio());
    return banks.medianRatio() <= 1.5 && cards.medianRatio() <= 1.5 ? 0 : 1;
}
