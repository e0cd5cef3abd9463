// Spreadsheet files at two sizes: the expense list saved as CSV from an
// agenda of 1,000 and of 100,000 expenses, and a CSV file of 1,000 and of
// 100,000 expenses read (the preview's pass) and imported with their cash
// postings into an empty agenda. Each is timed per row in alternating pairs
// (small, large, small, large ...; see Pairs.h); the median of the pair
// ratios (large per row / small per row) must stay within 1.5, and the peak
// memory of a large pass must stay near that of a small one (streamed, never
// read whole): within 16 MiB. The program fails (exit 1) otherwise.
//
//   bench_csv [folder] [pairs]
//
// The agendas and files are kept in the folder, so a second run skips
// building them.
#include "Pairs.h"

#include "accounts/Ledger.h"
#include "accounts/Spreadsheet.h"
#include "core/AppState.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>

using namespace ajanda;

namespace {

// The large size is 100 times the small one, and main uses this factor to put both sides of a pair
// on a per-row scale.
constexpr int kSmall = 1000;
constexpr int kLarge = 100000;
const QStringList kItems = {"KİRA", "MUTFAK", "ELEKTRİK", "SU", "ULAŞIM", "GİYİM"};

void addItems(db::Database& d)
{
    for (const QString& i : kItems)
        d.execute("INSERT INTO masrafadi (masrafadi, gidgrup) VALUES (?, 'EV')", {i});
}

// Rows are spread evenly over the ten years by day = first + i * days / rows, computed in 64 bits.
// For example, with 1,000 rows over 3,653 days, row 500 lands 1,826 days after the first.
void buildAgenda(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    // The fixed seed makes a rebuilt agenda hold the same items and amounts.
    QRandomGenerator rng(7);
    const QDate first(2016, 1, 1);
    const int days = int(first.daysTo(QDate(2025, 12, 31))) + 1;
    // All inserts go into one transaction, so the build commits only once.
    auto tx = d.transaction();
    addItems(d);
    auto masraf = d.prepare("INSERT INTO masraf (tarih, saat, ay, yil, masrafadi, gidgrup, gider, hastl, usd, dm, "
                            "mhas, musd, mdm, aciklama) VALUES (?, ?, ?, ?, ?, 'EV', ?, 10000, 500, 250, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QDate day = first.addDays(qint64(i) * days / rows);
        // Times run from 08:00 plus i % 36000 seconds, which keeps each row between 08:00 and
        // 18:00.
        const QDateTime at(day, QTime(8, 0).addSecs(i % 36000));
        // Amounts are whole thousands from 1,000 to 500,000.
        const double amount = 1000.0 * (1 + rng.bounded(500));
        // The last three amounts are the amount divided by the rates 10000, 500 and 250 fixed in
        // the statement. The description holds a semicolon, quotes and Turkish letters, so the
        // export has to quote and encode it.
        masraf.bind(QVariantList{day, at, QString::number(day.month()), QString::number(day.year()),
                                 kItems[rng.bounded(int(kItems.size()))], amount, amount / 10000, amount / 500,
                                 amount / 250, QStringLiteral("Gider %1; \"açıklama\" ığüşöç").arg(i)});
        masraf.exec();
    }
    tx.commit();
}

// Writes a UTF-8 file that opens with a byte order mark, with a semicolon-separated header and
// CRLF line ends. Dates cycle over 3,650 days, items cycle through kItems and amounts run from
// 1000 to 5999. Each description is quoted and holds a semicolon.
void buildCsv(const QString& path, int rows)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QTextStream out(&f);
    out << "\xEF\xBB\xBF" << QStringLiteral("Tarih;Gider adı;Gider TL;Açıklama\r\n");
    const QDate first(2016, 1, 1);
    for (int i = 0; i < rows; ++i)
        out << first.addDays(i % 3650).toString(QStringLiteral("dd.MM.yyyy")) << ';' << kItems[i % kItems.size()]
            << ';' << (1000 + i % 5000) << QStringLiteral(";\"Satır %1; ığüşöç\"\r\n").arg(i);
}

// The peak memory since the last reset, in KiB.
long peakKiB()
{
    // Reads the Linux VmHWM line and returns 0 when the file is missing. In that case both peaks
    // in the memory check come out as 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void resetPeak()
{
    // On Linux, writing 5 here resets the peak resident size that VmHWM reports.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double exportOnce(const QString& agenda, const QString& out)
{
    db::Database d = db::Database::open(agenda);
    const accounts::Ledger l(accounts::LedgerKind::expenses(), d);
    // Only the export call is timed; opening the agenda and building the ledger are left out.
    QElapsedTimer t;
    t.start();
    accounts::exportLedgerCsv(l, accounts::LedgerFilter::all(), accounts::LedgerSort::ByDate, out);
    return double(t.nsecsElapsed()) / 1e6;
}

double importOnce(const QString& empty, const QString& work, const QString& csv, int rows)
{
    // Each import starts from a fresh copy of the empty agenda, so repeated runs never add to
    // earlier rows.
    QFile::remove(work);
    QFile::copy(empty, work);
    db::Database d = db::Database::open(work);
    const accounts::Ledger l(accounts::LedgerKind::expenses(), d);
    QElapsedTimer t;
    // The timed span covers both the preview's scan and the storing of the accepted rows.
    t.start();
    accounts::LedgerCsvImport imp(l, csv);
    imp.scan();
    const qint64 n = imp.importAccepted();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // A short import counts as a failure and returns -1 instead of a time.
    if (n != rows) {
        std::fprintf(stderr, "imported %lld rows of %d\n", static_cast<long long>(n), rows);
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + QStringLiteral("/bench_csv");
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 5;
    QDir().mkpath(folder);
    const auto at = [&](const char* name) -> QString { return folder + QLatin1Char('/') + QLatin1String(name); };
    // Only missing files are built, so a second run reuses the folder.
    if (!QFileInfo::exists(at("small.mdb")))
        buildAgenda(at("small.mdb"), kSmall);
    if (!QFileInfo::exists(at("large.mdb")))
        buildAgenda(at("large.mdb"), kLarge);
    if (!QFileInfo::exists(at("empty.mdb"))) {
        schema::createAgenda(at("empty.mdb"));
        db::Database d = db::Database::open(at("empty.mdb"));
        addItems(d);
    }
    if (!QFileInfo::exists(at("small.csv")))
        buildCsv(at("small.csv"), kSmall);
    if (!QFileInfo::exists(at("large.csv")))
        buildCsv(at("large.csv"), kLarge);

    int failures = 0;
    // The per-row figure is the median in ms times 1000 divided by the rows; for example, 5 ms
    // over 1,000 rows gives 5 us/row. An empty ratio list also fails.
    const auto judge = [&](const char* what, const bench::PairResult& r, double perSmall, double perLarge) {
        std::printf("%s: small %.2f ms (%.2f us/row), large %.1f ms (%.2f us/row); per-row ratio median %.2f "
                    "(quartiles %.2f-%.2f)\n",
                    what, r.medianA(), r.medianA() * 1000 / perSmall, r.medianB(), r.medianB() * 1000 / perLarge,
                    r.medianRatio(), r.lowRatio(), r.highRatio());
        if (r.ratios.empty() || r.medianRatio() > 1.5) {
            std::printf("  FAIL: more than 1.5 times the small per row\n");
            ++failures;
        }
    };
    const auto memory = [&](const char* what, const std::function<double()>& small,
                            const std::function<double()>& large) {
        resetPeak();
        // Both peaks are measured above the same base, which is taken before the small pass.
        const long base = peakKiB();
        small();
        const long s = peakKiB() - base;
        resetPeak();
        large();
        const long l = peakKiB() - base;
        std::printf("%s: peak memory above the start %ld KiB (small), %ld KiB (large)\n", what, s, l);
        // For example, 2,000 KiB for the small pass and 20,000 KiB for the large one differ by
        // 18,000 KiB, which is above 16,384 and fails.
        if (l - s > 16 * 1024) {
            std::printf("  FAIL: the large pass needs more than 16 MiB beyond the small\n");
            ++failures;
        }
    };

    // Per row: the large side's time is divided by 100.
    const double scale = double(kLarge) / kSmall;
    const auto exportSmall = [&] { return exportOnce(at("small.mdb"), at("out-small.csv")); };
    const auto exportLarge = [&] { return exportOnce(at("large.mdb"), at("out-large.csv")); };
    const auto importSmall = [&] { return importOnce(at("empty.mdb"), at("work.mdb"), at("small.csv"), kSmall); };
    const auto importLarge = [&] { return importOnce(at("empty.mdb"), at("work.mdb"), at("large.csv"), kLarge); };

    memory("export", exportSmall, exportLarge);
    memory("import", importSmall, importLarge);

    // Dividing the large time by 100 makes the pair ratio per row: 600 ms against 5 ms becomes 6
    // against 5, a ratio of 1.2. The loop that follows multiplies the stored large times back, so
    // the printed median is whole-pass milliseconds.
    bench::PairResult ex = bench::alternatePairs(pairs, exportSmall, [&] { return exportLarge() / scale; });
    for (double& b : ex.b)
        b *= scale;
    judge("export", ex, kSmall, kLarge);
    bench::PairResult im = bench::alternatePairs(pairs, importSmall, [&] { return importLarge() / scale; });
    for (double& b : im.b)
        b *= scale;
    judge("import (read, judge, store with postings)", im, kSmall, kLarge);
    // Removes the scratch copy; the built agendas and CSV files stay for the next run.
    QFile::remove(at("work.mdb"));
    return failures ? 1 : 0;
}
