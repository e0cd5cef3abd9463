// Saves expenses on a small and on a large agenda (1,000 and 1,000,000
// `masraf` rows, as many `kasa` rows) and times what one save costs the
// accounts window: the entry and its cash posting in one transaction, then
// the expense list read again from its end with its last row shown. The
// large agenda must save within 1.5 times the small one; the program fails
// (exit 1) otherwise. The refresh an open cash box makes after the posting
// (its balances and list) is timed beside it and reported.
//
//   bench_ledger [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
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
#include <algorithm>
#include <cstdio>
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Times {
    double save = 0;    // entry + posting, one transaction
    double relist = 0;  // the expense list from its end, last row shown
    double cashbox = 0; // an open cash box's refresh
};

Times timeSaves(const QString& path)
{
    core::app().jetDatabase = db::Database::open(path);
    const db::Database& d = core::app().jetDatabase;
    const accounts::Ledger ledger(accounts::LedgerKind::expenses(), d);
    accounts::LedgerModel list(ledger);
    accounts::CashBoxModel cash{accounts::CashBox(d)};
    std::vector<double> save, relist, box;
    const QDate day(2025, 12, 31);
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        ledger.save({QStringLiteral("MUTFAK"), day, 1000.0 + run, {10000, 500, 0}, QStringLiteral("Ölçüm")});
        save.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        list.reload();
        const int last = list.rowCount() - 1;
        const QString shown = list.data(list.index(last, 1), Qt::DisplayRole).toString()
            + list.data(list.index(last, 2), Qt::DisplayRole).toString();
        relist.push_back(t.nsecsElapsed() / 1e6);
        if (shown.isEmpty())
            std::printf("nothing shown\n");

        // What kasatazele does: both balances and the list from its end.
        t.restart();
        const accounts::CashBox b(d);
        const double balance = b.balance() + b.dayStartBalance(day);
        cash.reload();
        box.push_back(t.nsecsElapsed() / 1e6);
        if (balance == 0.5)
            std::printf("\n");
    }
    // Leave the agenda as it was built.
    {
        auto tx = d.transaction();
        d.execute("DELETE FROM masraf WHERE aciklama = 'Ölçüm'");
        d.execute("DELETE FROM kasa WHERE aciklama = 'MUTFAK gider kalemi için ödenen.' AND tarih = ?", {day});
        tx.commit();
    }
    core::app().jetDatabase.close();
    return {median(save), median(relist), median(box)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 1000000};
    std::vector<Times> times;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-ledger-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        const Times m = timeSaves(path);
        std::printf("%8d rows: save %.3f ms, relist %.3f ms, together %.3f ms; open cash box refresh %.3f ms\n", rows,
                    m.save, m.relist, m.save + m.relist, m.cashbox);
        times.push_back(m);
    }
    const double ratio = (times[1].save + times[1].relist) / (times[0].save + times[0].relist);
    std::printf("save and relist, large / small: %.2f (limit 1.50)\n", ratio);
    std::printf("open cash box refresh, large / small: %.2f (reported only)\n", times[1].cashbox / times[0].cashbox);
    return ratio <= 1.5 ? 0 : 1;
}
