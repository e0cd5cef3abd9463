// Address cards out and in on a small and a large address book (1,000 and
// 20,000 records with names, company, addresses, telephones, e-mail, dates,
// notes and categories): the export of the whole list to a vCard file, and
// the import of that file into an empty agenda (both passes, one
// transaction). Per card, the large must stay within 1.5 times the small
// (median of alternating pair ratios, see Pairs.h), and the import's peak
// memory must not grow with the file: the program fails (exit 1) otherwise.
//
//   bench_vcard [folder] [pairs]
//
// The built agendas are kept in the folder, so a second run skips building
// them; the exported files and the import targets are removed at the end.
#include "Pairs.h"

#include "contacts/AddressBook.h"
#include "contacts/VCardImport.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

using namespace ajanda;

namespace {

const QStringList kFirst = QString::fromUtf8("Ali Ayşe Burak Can Cem Çağla Deniz Elif Emre Fatma Gül Hakan Işıl İpek "
                                             "Kemal Leyla Mehmet Nur Oya Ömer Pınar Rıza Selin Şule Tolga Ufuk Ümit")
                               .split(QLatin1Char(' '));
const QStringList kLast = QString::fromUtf8("Akın Bulut Çelik Demir Doğan Erdem Güneş Işık Kaya Koç Kurt Öz Özdemir").split(QLatin1Char(' '));
const QStringList kCity = QString::fromUtf8("İstanbul Ankara İzmir Bursa Eskişehir Çanakkale Muğla Şanlıurfa").split(QLatin1Char(' '));

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    contacts::AddressBook book(d);
    QRandomGenerator rng(11);
    auto tx = d.transaction();
    for (int i = 0; i < rows; ++i) {
        contacts::AddressValues v;
        v.insert(QStringLiteral("adi"), kFirst.at(rng.bounded(int(kFirst.size()))));
        v.insert(QStringLiteral("soyadi"), QString(kLast.at(rng.bounded(int(kLast.size()))) + QString::number(i)));
        if (i % 3 == 0)
            v.insert(QStringLiteral("firma"), QStringLiteral("Şirket %1 Ltd. Şti.").arg(i % 500));
        v.insert(QStringLiteral("adres"), QStringLiteral("Atatürk Cad. No: %1, Kat %2").arg(i % 300).arg(i % 9));
        v.insert(QStringLiteral("sehir"), kCity.at(i % kCity.size()));
        v.insert(QStringLiteral("postakodu"), QStringLiteral("%1").arg(34000 + i % 999));
        v.insert(QStringLiteral("tel1"), QStringLiteral("0212 555 %1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        v.insert(QStringLiteral("cep"), QStringLiteral("0532 %1").arg(i, 7, 10, QLatin1Char('0')));
        v.insert(QStringLiteral("email"), QStringLiteral("kisi%1@ornek.com.tr").arg(i));
        v.insert(QStringLiteral("tarih1"), QDate(1950, 1, 1).addDays(i % 20000));
        v.insert(QStringLiteral("notlar2"), QString::fromUtf8("Görüşme notu %1: ğüşıöç, ayrıntılar; sonraki adım.").arg(i));
        v.insert(QStringLiteral("kategori"), i % 2 ? QStringLiteral("Arkadaşlarım") : QStringLiteral("İş"));
        v.insert(QStringLiteral("kart"), 1);
        book.insert(contacts::normalised(v), contacts::NoSection);
    }
    tx.commit();
}

// The process's peak resident memory so far, in KiB.
long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Resets the peak so that the next operation's own peak can be read.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Side {
    QString agenda;  // the built address book
    QString file;    // its cards
    QString empty;   // an empty agenda to import into
    QString target;  // the copy written to
    int cards = 0;
};

// Microseconds per card for the export; -1 on a failure.
double timeExport(const Side& s)
{
    const db::Database d = db::Database::open(s.agenda, db::Access::ReadOnly);
    const contacts::AddressBook book(d);
    QElapsedTimer t;
    t.start();
    const qint64 n = contacts::exportVCards(book, contacts::ListQuery::all(), s.file);
    const double us = t.nsecsElapsed() / 1e3;
    return n == s.cards ? us / n : -1;
}

long lastImportPeakGrowth = 0;

// Microseconds per card for the import into a fresh empty agenda.
double timeImport(const Side& s)
{
    QFile::remove(s.target);
    if (!QFile::copy(s.empty, s.target))
        return -1;
    db::Database d = db::Database::open(s.target);
    contacts::AddressBook book(d);
    resetPeak();
    const long before = peakKiB();
    QElapsedTimer t;
    t.start();
    const contacts::VCardImportResult r = contacts::importVCards(book, s.file, {});
    const double us = t.nsecsElapsed() / 1e3;
    lastImportPeakGrowth = peakKiB() - before;
    return r.added == s.cards ? us / s.cards : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QDir().mkpath(folder);
    const QString empty = QDir(folder).filePath(QStringLiteral("bench-vcard-empty.mdb"));
    QFile::remove(empty);
    schema::createAgenda(empty);
    std::vector<Side> sides;
    for (int rows : {1000, 20000}) {
        Side s;
        s.cards = rows;
        s.agenda = QDir(folder).filePath(QStringLiteral("bench-vcard-%1.mdb").arg(rows));
        s.file = QDir(folder).filePath(QStringLiteral("bench-vcard-%1.vcf").arg(rows));
        s.target = QDir(folder).filePath(QStringLiteral("bench-vcard-%1-in.mdb").arg(rows));
        s.empty = empty;
        if (!QFileInfo::exists(s.agenda)) {
            QElapsedTimer t;
            t.start();
            build(s.agenda, rows);
            std::printf("built %s in %.1f s\n", qPrintable(s.agenda), t.elapsed() / 1000.0);
        }
        sides.push_back(s);
    }

    const bench::PairResult out =
        bench::alternatePairs(pairs, [&] { return timeExport(sides[0]); }, [&] { return timeExport(sides[1]); }, true);
    std::vector<long> growth[2];
    const bench::PairResult in = bench::alternatePairs(
        pairs,
        [&] {
            const double t = timeImport(sides[0]);
            growth[0].push_back(lastImportPeakGrowth);
            return t;
        },
        [&] {
            const double t = timeImport(sides[1]);
            growth[1].push_back(lastImportPeakGrowth);
            return t;
        },
        true);
    if (out.ratios.size() < size_t(pairs) || in.ratios.size() < size_t(pairs))
        return 2;
    const auto sizeKiB = [](const QString& f) { return QFileInfo(f).size() / 1024; };
    std::printf("export: %6d cards %.1f us a card, %6d cards %.1f us a card; large / small %.2f (quartiles %.2f-%.2f)\n",
                sides[0].cards, out.medianA(), sides[1].cards, out.medianB(), out.medianRatio(), out.lowRatio(),
                out.highRatio());
    std::printf("import: %6d cards %.1f us a card, %6d cards %.1f us a card; large / small %.2f (quartiles %.2f-%.2f)\n",
                sides[0].cards, in.medianA(), sides[1].cards, in.medianB(), in.medianRatio(), in.lowRatio(),
                in.highRatio());
    const long smallFile = sizeKiB(sides[0].file);
    const long largeFile = sizeKiB(sides[1].file);
    const long small = *std::max_element(growth[0].begin(), growth[0].end());
    const long large = *std::max_element(growth[1].begin(), growth[1].end());
    std::printf("import peak memory growth: %ld KiB for a %ld KiB file, %ld KiB for a %ld KiB file\n", small, smallFile,
                large, largeFile);
    for (const Side& s : sides) {
        QFile::remove(s.file);
        QFile::remove(s.target);
    }
    QFile::remove(empty);
    // Flat: the file is never held. The large import may need more than the
    // small one (the target's page cache fills up to its bound), but never
    // as much as half the file it reads.
    const bool flat = large - small < largeFile / 2;
    const bool linear = out.medianRatio() <= 1.5 && in.medianRatio() <= 1.5;
    std::printf("limits: 1.50 a card, memory %s\n", flat ? "flat" : "NOT flat");
    return linear && flat ? 0 : 1;
}
