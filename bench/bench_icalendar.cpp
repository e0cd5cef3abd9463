// Calendar files in and out on a small and a large file: 1,000 and 20,000
// events (every tenth a weekly rule of four occurrences, the others in a
// named zone), imported into an empty agenda and exported again. Each size
// is timed in alternating pairs (small, large, small, large ...; see
// Pairs.h) and judged by the time per event: the median of the pair ratios
// (large / small, per event) must stay within 1.5 for both directions, or
// the program fails (exit 1). It then imports a 200,000-event file (about
// 45 MB) and prints how far the peak resident memory grew over the small
// runs: reading is streamed, so it should barely move.
//
//   bench_icalendar [pairs]
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "reminders/ICalendar.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace ajanda;

namespace {

void writeCalendar(const QString& path, int events)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n");
    const QDate first(2026, 1, 1);
    for (int i = 0; i < events; ++i) {
        const QDate day = first.addDays(i % 700);
        QByteArray e = "BEGIN:VEVENT\r\nUID:" + QByteArray::number(i) + "@bench\r\nDTSTAMP:20260101T000000Z\r\n";
        e += "DTSTART;TZID=Europe/Istanbul:" + day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T"
             + QByteArray::number(800 + (i % 10) * 100).rightJustified(4, '0') + "00\r\n";
        if (i % 10 == 0)
            e += "RRULE:FREQ=WEEKLY;COUNT=4\r\n";
        e += "SUMMARY:Toplantı " + QByteArray::number(i) + " – Çağrı, görüşme ve ödeme\r\n"
             "CATEGORIES:Randevu\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
             "DESCRIPTION:Hatırlatma\r\nEND:VALARM\r\nEND:VEVENT\r\n";
        f.write(e);
    }
    f.write("END:VCALENDAR\r\n");
}

long peakKib()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

reminders::ImportRequest wholeYears()
{
    reminders::ImportRequest r;
    r.from = QDate(2026, 1, 1);
    r.to = QDate(2028, 12, 31);
    return r;
}

// Milliseconds per event of importing `file` into the emptied agenda.
double importPerEvent(const db::Database& d, const QString& file, int events)
{
    d.execute(QStringLiteral("DELETE FROM unutma"));
    QElapsedTimer t;
    t.start();
    const reminders::ImportResult r = reminders::importICalendar(d, file, wholeYears(), [](auto&&, qint64) { return false; });
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return r.items == events ? ms / events : -1;
}

double exportPerEvent(const db::Database& d, const QString& file, int rows)
{
    QElapsedTimer t;
    t.start();
    const int n = reminders::exportICalendar(reminders::ReminderBook(d), reminders::Filter::everything(), file, true);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return n == rows ? ms / rows : -1;
}

void report(const char* what, const bench::PairResult& r)
{
    std::printf("%s: small %.4f ms/event, large %.4f ms/event, ratio %.2f (quartiles %.2f-%.2f)\n", what,
                r.medianA(), r.medianB(), r.medianRatio(), r.lowRatio(), r.highRatio());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    qputenv("TZ", "Europe/Istanbul");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString small = dir.filePath(QStringLiteral("small.ics"));
    const QString large = dir.filePath(QStringLiteral("large.ics"));
    writeCalendar(small, 1000);
    writeCalendar(large, 20000);
    schema::createAgenda(dir.filePath(QStringLiteral("a.mdb")));
    schema::createAgenda(dir.filePath(QStringLiteral("b.mdb")));
    const db::Database a = db::Database::open(dir.filePath(QStringLiteral("a.mdb")));
    const db::Database b = db::Database::open(dir.filePath(QStringLiteral("b.mdb")));

    const bench::PairResult in = bench::alternatePairs(
        pairs, [&] { return importPerEvent(a, small, 1000); }, [&] { return importPerEvent(b, large, 20000); }, true);
    report("import", in);
    // Every tenth event gave four rows.
    const int smallRows = 1000 / 10 * 4 + 900, largeRows = 20000 / 10 * 4 + 18000;
    const bench::PairResult out = bench::alternatePairs(
        pairs, [&] { return exportPerEvent(a, dir.filePath(QStringLiteral("a.ics")), smallRows); },
        [&] { return exportPerEvent(b, dir.filePath(QStringLiteral("b.ics")), largeRows); }, true);
    report("export", out);

    const long before = peakKib();
    const QString huge = dir.filePath(QStringLiteral("huge.ics"));
    writeCalendar(huge, 200000);
    const long afterWrite = peakKib();
    const double hugeMs = importPerEvent(b, huge, 200000);
    const long after = peakKib();
    std::printf("200,000 events (%.1f MB): %.4f ms/event; peak resident %ld KiB before, %ld KiB after (+%ld KiB)\n",
                double(QFileInfo(huge).size()) / 1e6, hugeMs, std::max(before, afterWrite), after,
                after - std::max(before, afterWrite));
    QFile::remove(huge);

    const bool ok = in.ratios.size() == size_t(pairs) && out.ratios.size() == size_t(pairs) && in.medianRatio() <= 1.5
                    && out.medianRatio() <= 1.5 && hugeMs > 0;
    std::printf("%s\n", ok ? "linear: within 1.5" : "NOT linear or failed");
    return ok ? 0 : 1;
}
