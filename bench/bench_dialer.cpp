// The telephone window's work-telephone page on a small and on a large
// agenda (1,000 and 100,000 `adres` rows, most with a work telephone): the
// list's first page of 100 rows and the next page, as the lazy list fetches
// them when the page is shown and scrolled. The rows come in key order from
// the key's index, so the median of the pair ratios (large / small;
// alternating pairs, see Pairs.h) must stay within 1.5; the program fails
// (exit 1) otherwise.
//
//   bench_dialer [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "contacts/AddressBook.h"
#include "contacts/Telephone.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(7);
    auto tx = d.transaction();
    auto st = d.prepare("INSERT INTO adres (birlestir, adi, soyadi, tel1, kart) VALUES (?, ?, ?, ?, 1)");
    for (int i = 0; i < rows; ++i) {
        const QString adi = kFirst.at(rng.bounded(int(kFirst.size())));
        const QString soyadi = kLast.at(rng.bounded(int(kLast.size()))) + QString::number(i);
        const QVariant tel = rng.bounded(5) == 0 ? QVariant() : QVariant(QStringLiteral("0212 555 %1").arg(i % 10000));
        st.bind({contacts::recordKey(adi, soyadi, {}), adi, soyadi, tel});
        st.exec();
    }
    tx.commit();
}

// Milliseconds for the first two pages; -1 when the list is short.
double timePages(const db::Database& d)
{
    QElapsedTimer t;
    t.start();
    const QList<contacts::WorkPhone> first = contacts::workPhonePage(d, {}, 100);
    if (first.size() < 100)
        return -1;
    const QList<contacts::WorkPhone> second = contacts::workPhonePage(d, first.last().key, 100);
    const double ms = t.nsecsElapsed() / 1e6;
    return second.size() < 100 ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1000, 100000};
    std::vector<db::Database> agendas;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-dialer-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path));
    }
    const bench::PairResult r = bench::alternatePairs(200, [&] { return timePages(agendas[0]); }, [&] { return timePages(agendas[1]); });
    if (r.ratios.size() < 200)
        return 2;
    std::printf("%8d addresses: work-telephone list, two pages of 100 %.3f ms\n", sizes[0], r.medianA());
    std::printf("%8d addresses: work-telephone list, two pages of 100 %.3f ms\n", sizes[1], r.medianB());
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
