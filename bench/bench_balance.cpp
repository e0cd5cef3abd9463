// Builds a large agenda (one million cash-box rows over ten years) and times
// the cash-box balance and a monthly expense sum through our engine against
// the same SQL in the sqlite3 shell, on the same file, in one run. The two
// sides are timed in alternating pairs (shell, engine, shell, engine ...; see
// Pairs.h) and judged on the median of the pair ratios (engine / shell).
//
//   bench_balance [agenda-file] [rows]
//
// The file is kept, so a second run skips building it.
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ajanda;

namespace {

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(42);
    const QDate first(2016, 1, 1);
    const int days = first.daysTo(QDate(2025, 12, 31)) + 1;
    auto tx = d.transaction();
    auto kasa = d.prepare("INSERT INTO kasa (tarih, saat, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?, ?)");
    auto masraf = d.prepare("INSERT INTO masraf (tarih, ay, yil, masrafadi, gider) VALUES (?, ?, ?, 'GENEL', ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        const bool in = rng.bounded(3) == 0;
        const double amount = 1000.0 * (1 + rng.bounded(5000));
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        kasa.bind({day, at, in ? amount : 0.0, in ? QVariant() : QVariant(amount),
                   QStringLiteral("Hareket %1").arg(i), in ? QStringLiteral("Gelir kayıtları") : QStringLiteral("Gider kayıtları")});
        kasa.exec();
        if (!in && i % 4 == 0) {
            masraf.bind({day, QString::number(day.month()), QString::number(day.year()), amount});
            masraf.exec();
        }
    }
    tx.commit();
}

struct Query {
    const char* name;
    QString sql;
};

// Pairs per query: each side runs about a second of work per pair.
constexpr int kPairs = 5;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bench-agenda.mdb");
    const int rows = argc > 2 ? atoi(argv[2]) : 1000000;
    if (!QFileInfo::exists(path)) {
        QElapsedTimer t;
        t.start();
        build(path, rows);
        std::printf("built %s with %d kasa rows in %.1f s\n", qPrintable(path), rows, t.elapsed() / 1000.0);
    }

    const std::vector<Query> queries = {
        {"balance", QStringLiteral("SELECT total(giren) - total(cikan) AS kalanyaz FROM kasa")},
        {"balance to a date", QStringLiteral("SELECT total(giren) - total(cikan) AS kalanyaz FROM kasa WHERE tarih <= '2020-06-30'")},
        {"month of expenses", QStringLiteral("SELECT total(gider) AS kalanyaz FROM masraf WHERE tarih BETWEEN '2021-03-01' AND '2021-03-31'")},
        {"day of the cash box", QStringLiteral("SELECT total(giren) - total(cikan) AS kalanyaz FROM kasa WHERE tarih = '2019-05-14'")},
    };
    bool ok = true;
    db::Database d = db::Database::open(path, db::Access::ReadOnly);

    // The shell's own timer counts whole milliseconds, too coarse for the
    // small sums; so both sides run the statement n times in one go and the
    // shell's start-up (a run with one statement) is taken off its total.
    auto shellSeconds = [&](const QString& sql, int n) {
        QString script = QStringLiteral(".output /dev/null\n");
        for (int i = 0; i < n; ++i)
            script += sql + QStringLiteral(";\n");
        QElapsedTimer t;
        QProcess shell;
        t.start();
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path});
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const double seconds = t.nsecsElapsed() / 1e9;
        const QByteArray err = shell.readAllStandardError();
        if (!err.isEmpty()) {
            std::fprintf(stderr, "sqlite3: %s\n", err.constData());
            std::exit(2);
        }
        return seconds;
    };

    std::printf("%-20s %8s %12s %12s %8s\n", "query", "runs", "engine ms", "sqlite3 ms", "ratio (median of pair ratios)");
    for (const Query& q : queries) {
        QElapsedTimer probe;
        probe.start();
        QVariant result = d.scalar(q.sql);
        const double once = std::max(probe.nsecsElapsed() / 1e9, 1e-6);
        const int n = std::clamp(int(1.0 / once), 15, 20000); // about a second of work
        const bench::PairResult r = bench::alternatePairs(
            kPairs,
            [&] {
                const double base = shellSeconds(q.sql, 1);
                return (shellSeconds(q.sql, n + 1) - base) * 1000.0 / n;
            },
            [&] {
                QElapsedTimer t;
                t.start();
                for (int i = 0; i < n; ++i)
                    result = d.scalar(q.sql);
                return t.nsecsElapsed() / 1e6 / n;
            });
        const double ratio = r.medianRatio();
        std::printf("%-20s %8d %12.3f %12.3f %8.2f   (quartiles %.2f-%.2f; result %s)\n", q.name, n, r.medianB(),
                    r.medianA(), ratio, r.lowRatio(), r.highRatio(), qPrintable(result.toString()));
        ok = ok && ratio <= 1.2;
    }
    std::printf(ok ? "within 1.2 times the shell\n" : "SLOWER than 1.2 times the shell\n");
    return ok ? 0 : 1;
}
