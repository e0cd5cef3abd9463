// 5,000 address labels to PDF: the address book's label printing (the
// listed records read from an agenda, laid out on an A4 3 x 8 sheet and
// painted into one PDF) against glabels-3-batch printing the same addresses
// from a CSV merge on an equivalent 3 x 8 sheet, also to PDF. Alternating
// pairs (see Pairs.h), reference first; the program fails (exit 1) when the
// median of the pair ratios (ours / glabels) is above 0.2.
//
//   bench_addresslabels [folder] [pairs] [labels]
//
// Defaults: /tmp/bench_addresslabels, 3 pairs, 5,000 labels. When
// glabels-3-batch is missing the program installs Debian's glabels package
// (apt-get, as root) or stops with exit 2.
#include "Pairs.h"

#include "contacts/AddressBook.h"
#include "contacts/Envelopes.h"
#include "contacts/gui/AddressPrinting.h"
#include "core/AppState.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

using namespace ajanda;

namespace {

// The verdict's bound: the median of the pair ratios (ours / glabels) may be at most 0.2, so with
// glabels at 10,000 ms a pair passes only if ours takes 2,000 ms or less.
constexpr double kLimit = 0.2;

// One address, shared by the agenda insert and the CSV line so that both sides print the same
// text.
struct Person {
    QString hitap, adi, soyadi, firma, adres, postakodu, sehir;
};

Person person(int i)
{
    // Built only from i, so every build yields the same addresses; the postcode pads i mod 1000 to
    // three digits: i = 5 gives "06005", i = 1234 gives "06234".
    return {QStringLiteral("Sayın"), QStringLiteral("Ad%1").arg(i), QStringLiteral("Soyadı%1").arg(i),
            QStringLiteral("Firma %1 Ltd.").arg(i), QStringLiteral("Atatürk Cad. No %1 Kat 3").arg(i),
            QStringLiteral("06%1").arg(i % 1000, 3, 10, QLatin1Char('0')), QStringLiteral("Ankara")};
}

QString glabelsExe()
{
    // Empty when the program is not on the search path; ensureGlabels and the glabels side both
    // call this lookup.
    return QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
}

bool ensureGlabels()
{
    // Found at once: nothing is installed.
    if (!glabelsExe().isEmpty())
        return true;
    std::printf("glabels-3-batch missing: installing Debian's glabels package\n");
    std::fflush(stdout);
    QProcess apt;
    // apt-get's output goes straight to this program's console.
    apt.setProcessChannelMode(QProcess::ForwardedChannels);
    apt.start(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("-y"),
                                          QStringLiteral("--no-install-recommends"), QStringLiteral("glabels")});
    // Waits with no time limit, and apt-get's exit code is not read: success is judged only by
    // looking for the program again.
    apt.waitForFinished(-1);
    return !glabelsExe().isEmpty();
}

// The agenda with `n` records and the same addresses as CSV with a glabels
// document merging it.
void build(const QString& folder, int n)
{
    const QString agenda = folder + QStringLiteral("/ajanda.mdb");
    // An existing agenda is kept only when it already holds exactly n records; the CSV and the
    // glabels document from the build that made it are then reused as they stand.
    if (QFileInfo::exists(agenda)) {
        db::Database d = db::Database::open(agenda, db::Access::ReadOnly);
        if (d.scalar(QStringLiteral("SELECT count(*) FROM adres")).toLongLong() == n)
            return;
    }
    // Drops an agenda whose count differs before a new one is created in its place.
    QFile::remove(agenda);
    schema::createAgenda(agenda);
    db::Database d = db::Database::open(agenda);
    contacts::AddressBook book(d);
    QFile csv(folder + QStringLiteral("/adresler.csv"));
    if (!csv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&csv);
    out << "name,company,address,city\n";
    // One transaction around all n inserts, committed after the loop.
    auto tx = d.transaction();
    for (int i = 0; i < n; ++i) {
        const Person p = person(i);
        contacts::AddressValues v;
        v.insert(QStringLiteral("hitap"), p.hitap);
        v.insert(QStringLiteral("adi"), p.adi);
        v.insert(QStringLiteral("soyadi"), p.soyadi);
        v.insert(QStringLiteral("firma"), p.firma);
        v.insert(QStringLiteral("adres"), p.adres);
        v.insert(QStringLiteral("postakodu"), p.postakodu);
        v.insert(QStringLiteral("sehir"), p.sehir);
        book.insert(contacts::normalised(v), contacts::NoSection);
        // For i = 5 the line is "Sayın Ad5 Soyadı5,Firma 5 Ltd.,Atatürk Cad. No 5 Kat 3,06005
        // Ankara"; person() puts no comma in any field, so nothing is quoted.
        out << p.hitap << ' ' << p.adi << ' ' << p.soyadi << ',' << p.firma << ',' << p.adres << ',' << p.postakodu
            << ' ' << p.sehir << '\n';
    }
    tx.commit();
    // The same sheet: 70 x 37 mm labels, 3 across and 8 down, 5 mm left and
    // 10 mm top margins, 3 mm between columns, the text a quarter of the
    // label height (9 mm) down, 8 point Sans.
    QFile doc(folder + QStringLiteral("/etiket.glabels"));
    if (!doc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream g(&doc);
    // dx is the label width plus the column gap (70 + 3 = 73 mm) and dy equals the label height,
    // so rows touch; the merge source is the CSV written above.
    g << "<?xml version=\"1.0\"?>\n"
         "<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n"
         "  <Template brand=\"Ajanda\" part=\"A4-3x8\" size=\"A4\" _description=\"Address labels\">\n"
         "    <Meta category=\"label\"/>\n"
         "    <Label-rectangle id=\"0\" width=\"70mm\" height=\"37mm\" round=\"0mm\" x_waste=\"0mm\" y_waste=\"0mm\">\n"
         "      <Markup-margin size=\"1mm\"/>\n"
         "      <Layout nx=\"3\" ny=\"8\" x0=\"5mm\" y0=\"10mm\" dx=\"73mm\" dy=\"37mm\"/>\n"
         "    </Label-rectangle>\n"
         "  </Template>\n"
         "  <Objects id=\"0\" rotate=\"False\">\n"
         "    <Object-text x=\"0mm\" y=\"9mm\" w=\"70mm\" h=\"28mm\" justify=\"Left\" valign=\"Top\" auto_shrink=\"False\""
         " a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" a5=\"0\">\n"
         "      <Span font_family=\"Sans\" font_size=\"8\" font_weight=\"Regular\" font_italic=\"False\""
         " color=\"0x000000ff\" line_spacing=\"1\"><Field name=\"name\"/><NL/><Field name=\"company\"/><NL/>"
         "<Field name=\"address\"/><NL/><Field name=\"city\"/></Span>\n"
         "    </Object-text>\n"
         "  </Objects>\n"
         "  <Merge type=\"Text/Comma/Line1Keys\" src=\""
      << folder << "/adresler.csv\"/>\n"
         "</Glabels-document>\n";
}

// Nanoseconds turned into milliseconds as a double, keeping fractions of a millisecond.
double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/bench_addresslabels");
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 3;
    // atoi yields 0 for text that is not a number; zero pairs leave the result empty and the run
    // ends with exit 1.
    const int labels = argc > 3 ? std::atoi(argv[3]) : 5000;
    QDir().mkpath(folder);
    if (!ensureGlabels()) {
        std::printf("glabels-3-batch is not available\n");
        return 2;
    }
    // Built before any timing, so neither side pays for writing its input.
    build(folder, labels);
    const db::Database agenda = db::Database::open(folder + QStringLiteral("/ajanda.mdb"), db::Access::ReadOnly);
    // Mirrors the glabels template: 70 x 37 mm labels, 3 across and 8 down, 10 mm top and 5 mm
    // left margins, 3 mm between columns.
    reports::labels::LabelTemplate sheet;
    sheet.name = QStringLiteral("A4 3x8");
    sheet.across = 3;
    sheet.down = 8;
    sheet.width = 70;
    sheet.height = 37;
    sheet.top = 10;
    sheet.left = 5;
    sheet.hGap = 3;
    // The glabels text's font and size.
    const QFont font(QStringLiteral("Sans"), 8);
    const QString ourPdf = folder + QStringLiteral("/ajanda.pdf"), theirPdf = folder + QStringLiteral("/glabels.pdf");

    std::printf("%d address labels to PDF: glabels-3-batch, then the address book\n", labels);
    // Side a is glabels and side b is ours, so each pair ratio is ours / glabels.
    const bench::PairResult r = bench::alternatePairs(
        pairs,
        [&] {
            // Removing the old PDF lets the existence check below prove that this run wrote it.
            QFile::remove(theirPdf);
            QElapsedTimer t;
            t.start();
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            // A new process each pair, so glabels' time includes its start-up and reading the CSV.
            p.start(glabelsExe(), {QStringLiteral("-o"), theirPdf, folder + QStringLiteral("/etiket.glabels")});
            // Returning -1 makes alternatePairs stop at this pair.
            if (!p.waitForFinished(-1) || p.exitCode() != 0 || !QFileInfo::exists(theirPdf)) {
                // MergedChannels puts glabels' error output into what is read here.
                std::printf("glabels failed: %s\n", p.readAll().constData());
                return -1.0;
            }
            return ms(t);
        },
        [&] {
            QFile::remove(ourPdf);
            QElapsedTimer t;
            t.start();
            // The book and the record list are inside the timed span, as glabels' reading of the
            // CSV is on its side.
            const contacts::AddressBook book(agenda);
            const QList<contacts::PostalRecord> records =
                contacts::listRecords(book, contacts::ListQuery::all(), contacts::Place::Work);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(ourPdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            int printed = 0;
            // Each record must become a label: 5,000 labels at 24 a sheet fill 209 pages.
            if (contacts::printLabels(printer, sheet, records, font, &printed) != contacts::PrintOutcome::Printed ||
                printed != labels) {
                std::printf("address book labels failed\n");
                return -1.0;
            }
            return ms(t);
        },
        true);
    // Empty when the first pair failed or no pair was asked for.
    if (r.ratios.empty())
        return 1;
    std::printf("glabels-3-batch: median %.0f ms\naddress book:    median %.0f ms\n", r.medianA(), r.medianB());
    std::printf("ratio (ours / glabels): median %.3f (quartiles %.3f .. %.3f), limit %.2f\n", r.medianRatio(),
                r.lowRatio(), r.highRatio(), kLimit);
    return r.medianRatio() <= kLimit ? 0 : 1;
}
