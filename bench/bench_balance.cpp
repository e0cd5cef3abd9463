// Builds a large agenda (one million cash-box rows over ten years) and times
// the cash-box balance and a monthly expense sum through our engine against
// the same SQL in the sqlite3 shell, on the same file, in one run.
//
//   bench_balance [agenda-file] [rows]
//
// The file is kept, so a second run skips building it.
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Query {
    const char* name;
    QString sql;
};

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
        {"month of expenses", QStringLiteral("SELECT total(gider) AS kalanyaz FROM masraf WHERE ay = '3' AND yil = '2021'")},
    };
    const int runs = 15;
    bool ok = true;
    db::Database d = db::Database::open(path, db::Access::ReadOnly);
    std::printf("%-20s %12s %12s %8s\n", "query", "engine ms", "sqlite3 ms", "ratio");
    for (const Query& q : queries) {
        std::vector<double> ours;
        QVariant result;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            result = d.scalar(q.sql);
            ours.push_back(t.nsecsElapsed() / 1e6);
        }
        // The shell runs the same statement the same number of times and
        // reports each run's time itself (no process start-up counted).
        QString script = QStringLiteral(".timer on\n");
        for (int i = 0; i < runs; ++i)
            script += q.sql + QStringLiteral(";\n");
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path});
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        std::vector<double> theirs;
        static const QRegularExpression re(QStringLiteral("Run Time: real ([0-9.]+)"));
        for (auto it = re.globalMatch(out); it.hasNext();)
            theirs.push_back(it.next().captured(1).toDouble() * 1000.0);
        if (theirs.empty()) {
            std::printf("sqlite3 shell gave no timings: %s\n", qPrintable(QString::fromUtf8(shell.readAllStandardError())));
            return 2;
        }
        const double a = median(ours), b = median(theirs);
        const double ratio = a / b;
        std::printf("%-20s %12.2f %12.2f %8.2f   (result %s)\n", q.name, a, b, ratio, qPrintable(result.toString()));
        ok = ok && ratio <= 1.2;
    }
    std::printf(ok ? "within 1.2 times the shell\n" : "SLOWER than 1.2 times the shell\n");
    return ok ? 0 : 1;
}
