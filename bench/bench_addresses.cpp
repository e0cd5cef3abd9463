// A letter search in the address book on a small and on a large agenda
// (1,000 and 100,000 `adres` rows): list the records whose key begins with
// the letter, show the list's first page and load its first record into the
// form, as the window does when a letter button is pressed (the record
// counters are left out). The search is a range on the key's index, so the
// median of the pair ratios (large / small; alternating pairs, see Pairs.h)
// must stay within 1.5; the program fails (exit 1) otherwise.
//
//   bench_addresses [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "contacts/AddressBook.h"
#include "contacts/gui/AddressListModel.h"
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
                                             "Kemal Leyla Mehmet Nur Oya Ömer Pınar Rıza Selin Şule Tolga Ufuk Ümit "
                                             "Veli Yasemin Zeki")
                               .split(QLatin1Char(' '));
const QStringList kLast = QString::fromUtf8("Akın Bulut Çelik Demir Doğan Erdem Güneş Işık Kaya Koç Kurt Öz Özdemir "
                                            "Polat Şahin Tekin Uçar Ünal Yavuz Yıldız")
                              .split(QLatin1Char(' '));

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    QRandomGenerator rng(11);
    auto tx = d.transaction();
    auto st = d.prepare("INSERT INTO adres (birlestir, adi, soyadi, firma, sehir, tel1, kart, kategori) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QString adi = kFirst.at(rng.bounded(int(kFirst.size())));
        const QString soyadi = kLast.at(rng.bounded(int(kLast.size()))) + QString::number(i);
        const QString firma = rng.bounded(4) == 0 ? QStringLiteral("Firma %1").arg(i % 500) : QString();
        st.bind({contacts::recordKey(adi, soyadi, firma), adi, soyadi, firma.isEmpty() ? QVariant() : QVariant(firma),
                 QStringLiteral("Şehir %1").arg(i % 81), QStringLiteral("0212 555 %1").arg(i % 10000), 1,
                 QStringLiteral("Kategori %1").arg(i % 7)});
        st.exec();
    }
    tx.commit();
}

// Milliseconds of a letter search: the list's first page shown and its
// first record loaded; -1 when nothing is found.
double timeLetter(const contacts::AddressBook& book, const QString& letter, int* held)
{
    QElapsedTimer t;
    t.start();
    contacts::AddressListModel model(book);
    model.setQuery(contacts::ListQuery::letter(contacts::View::Standard, letter));
    const contacts::ListRow* first = model.rowAt(0);
    if (!first)
        return -1;
    const contacts::AddressValues v = book.load(first->rowid);
    const QString shown = model.data(model.index(0, 0), Qt::DisplayRole).toString() + v.value("adi").toString();
    const double ms = t.nsecsElapsed() / 1e6;
    *held = model.rowCount();
    return shown.isEmpty() ? -1 : ms;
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
        const QString path = QDir(folder).filePath(QStringLiteral("bench-addresses-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        agendas.push_back(db::Database::open(path));
    }
    const contacts::AddressBook small(agendas[0]);
    const contacts::AddressBook large(agendas[1]);
    const QStringList letters{QStringLiteral("K"), QStringLiteral("Ş"), QStringLiteral("İ"), QStringLiteral("C")};
    int turn = 0;
    int held[2] = {0, 0};
    const bench::PairResult r = bench::alternatePairs(
        200, [&] { return timeLetter(small, letters.at(turn % letters.size()), &held[0]); },
        [&] { return timeLetter(large, letters.at(turn++ % letters.size()), &held[1]); });
    if (r.ratios.size() < 200)
        return 2;
    std::printf("%8d addresses: letter search, first page and first record %.3f ms (rows held %d)\n", sizes[0],
                r.medianA(), held[0]);
    std::printf("%8d addresses: letter search, first page and first record %.3f ms (rows held %d)\n", sizes[1],
                r.medianB(), held[1]);
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
