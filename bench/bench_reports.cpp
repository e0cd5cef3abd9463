// Evaluates and previews one month's cash report on a small and on a large
// agenda (10,000 and 1,000,000 `kasa` rows over ten years; the month itself
// holds the same 400 rows in both) and times what a report button costs:
// read the template, select the month through the date index, build the
// result, open the preview window and draw the page on show. The two agendas
// are timed in alternating pairs (see Pairs.h); the median of the pair
// ratios (large / small) must stay within 1.5, else the program fails
// (exit 1).
//
//   bench_reports [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "reports/ReportEngine.h"
#include "reports/gui/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <cstdio>
#include <vector>

using namespace ajanda;

namespace {

const QDate kMonth(2021, 3, 1);
constexpr int kMonthRows = 400;

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    auto tx = d.transaction();
    // Spread over 2016-2025 by one statement (the month itself is left out),
    // then the month's own rows.
    const int others = rows - kMonthRows;
    d.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?), "
                  "d(i, day) AS (SELECT i, date('2016-01-01', '+' || (i * 3653 / ?) || ' days') FROM n) "
                  "INSERT INTO kasa (tarih, saat, giren, cikan, aciklama, dosya) "
                  "SELECT CASE WHEN substr(day, 1, 7) = '2021-03' THEN date(day, '+1 month') ELSE day END, "
                  "day || ' 08:00:00.000', CASE WHEN i % 2 = 1 THEN 1000 + i % 977 ELSE 0 END, "
                  "CASE WHEN i % 2 = 0 THEN 500 + i % 613 ELSE 0 END, 'Kasa hareketi ' || i, 'Ekstra kasa kaydı' FROM d"),
              {others, others});
    db::Statement st = d.prepare(QStringLiteral("INSERT INTO kasa (tarih, saat, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kMonthRows; ++i) {
        const QDate day = kMonth.addDays(i % kMonth.daysInMonth());
        st.bind({day, QDateTime(day, QTime(8, 0).addSecs(i * 60)), i % 2 ? 1000 + i : 0, i % 2 ? 0 : 500 + i,
                 QStringLiteral("Kasa hareketi %1").arg(i), QStringLiteral("Ekstra kasa kaydı")});
        st.exec();
    }
    tx.commit();
}

// Milliseconds for one report; -1 when it shows nothing.
double timeReport(const db::Database& d, int* rows)
{
    QElapsedTimer t;
    t.start();
    reports::ReportEngine e;
    e.reset();
    e.reportFile = QStringLiteral("cash.rpt");
    e.windowTitle = QStringLiteral("Kasa kayıtları - Mart");
    e.selectionFormula = QStringLiteral("{kasa.tarih} in Date (2021,3,1) to Date (2021,3,31)");
    e.formulas[0] = QStringLiteral("yaz = \"Kasa kayıtları - Mart\"");
    const reports::ReportResult r = e.evaluate(d);
    reports::ReportPreview preview(r);
    preview.setAttribute(Qt::WA_DeleteOnClose, false);
    preview.resize(900, 700);
    const QPixmap shown = preview.grab();
    const double ms = t.nsecsElapsed() / 1e6;
    *rows = r.rows.size();
    return shown.isNull() || r.rows.isEmpty() ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {10000, 1000000};
    std::vector<db::Database> agendas;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-reports-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path, db::Access::ReadOnly));
    }
    int held[2] = {0, 0};
    constexpr int kPairs = 60;
    const bench::PairResult r = bench::alternatePairs(
        kPairs, [&] { return timeReport(agendas[0], &held[0]); }, [&] { return timeReport(agendas[1], &held[1]); });
    if (r.ratios.size() < size_t(kPairs))
        return 2;
    for (int i = 0; i < 2; ++i)
        std::printf("%8d kasa rows: one month's report evaluated and previewed %.3f ms (rows %d)\n", sizes[i],
                    i ? r.medianB() : r.medianA(), held[i]);
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(), ratio,
                r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
