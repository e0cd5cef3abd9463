// Opens the reports window, every list filled, on a small and on a large
// agenda (1,000 and 1,000,000 rows each of current accounts, cheques and
// notes, and bank movements, among the same 300 persons, 200 counterparts
// and 20 banks). The distinct names are read one index seek per name, so
// the large agenda must open as fast as the small one: the two are timed
// in alternating pairs (see Pairs.h) and the median of the pair ratios
// (large / small) must stay within 1.5, or the program fails (exit 1).
//
//   bench_reportswindow [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/AppState.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "reports/gui/ReportsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ajanda;

namespace {

constexpr int kPairs = 30;
constexpr int kPersons = 300;
constexpr int kCounterparts = 200;
constexpr int kBanks = 20;

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(7);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    auto tx = d.transaction();
    auto cari = d.prepare("INSERT INTO cari (adi, stokkodu, miktar, tarih1, saat, tarih2, sec, aciklama, yer) "
                          "VALUES (?, 'TL', 1000, ?, ?, ?, '0', 'x', ?)");
    auto cek = d.prepare("INSERT INTO cek (ceksenet, adi, tarih, tarih2, miktar, stokkodu, yer) VALUES (?, ?, ?, ?, 1000, 'TL', ?)");
    auto banka = d.prepare("INSERT INTO banka (banka, tarih, saat, miktar, stokkodu, yer) VALUES (?, ?, ?, 1000, 'TL', ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        const QString dir = rng.bounded(2) ? QStringLiteral("+") : QStringLiteral("-");
        // Every name appears in both agendas.
        const int p = i < kPersons ? i : int(rng.bounded(kPersons));
        const int c = i < kCounterparts ? i : int(rng.bounded(kCounterparts));
        const int b = i < kBanks ? i : int(rng.bounded(kBanks));
        cari.bind(QVariantList{QStringLiteral("Kişi %1").arg(p, 3, 10, QLatin1Char('0')), day, at, day.addDays(30), dir});
        cari.exec();
        cek.bind(QVariantList{i % 2 ? QStringLiteral("Ç") : QStringLiteral("S"),
                              QStringLiteral("Muhatap %1").arg(c, 3, 10, QLatin1Char('0')), day, day.addDays(60), dir});
        cek.exec();
        banka.bind(QVariantList{QStringLiteral("Banka %1").arg(b, 2, 10, QLatin1Char('0')), day, at, dir});
        banka.exec();
    }
    tx.commit();
}

// Opening once, every list filled. Milliseconds.
double openOnce(const db::Database& d)
{
    core::app().jetDatabase = d;
    QElapsedTimer t;
    t.start();
    auto w = std::make_unique<reports::ReportsWindow>();
    const double ms = t.nsecsElapsed() / 1e6;
    const auto* persons = w->findChild<QComboBox*>(QStringLiteral("adi"));
    const auto* counterparts = w->findChild<QComboBox*>(QStringLiteral("adi2"));
    const auto* banks = w->findChild<QComboBox*>(QStringLiteral("banka"));
    if (!persons || persons->count() != kPersons || counterparts->count() != kCounterparts || banks->count() != kBanks)
        return -1;
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    // A private home: no settings or data files of the user's are read.
    const QString home = QDir(folder).filePath(QStringLiteral("bench-reports-home"));
    QDir().mkpath(home);
    qputenv("AJANDA_HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.toLocal8Bit());
    QApplication app(argc, argv);
    const std::vector<int> sizes = {1000, 1000000};
    std::vector<db::Database> sides;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-reports-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        sides.push_back(db::Database::open(path));
    }
    const bench::PairResult r =
        bench::alternatePairs(kPairs, [&] { return openOnce(sides[0]); }, [&] { return openOnce(sides[1]); });
    core::app().jetDatabase = db::Database();
    if (int(r.ratios.size()) < kPairs) {
        std::printf("a list was not filled\n");
        return 2;
    }
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("%8d rows each: open with every list %.3f ms\n", sizes[i], i == 0 ? r.medianA() : r.medianB());
    std::printf("ratio large / small: median %.2f (quartiles %.2f .. %.2f)\n", r.medianRatio(), r.lowRatio(), r.highRatio());
    return r.medianRatio() <= 1.5 ? 0 : 1;
}
