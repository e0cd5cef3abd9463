// Secret information on a small and on a large agenda (100 and 100,000
// sealed records): what the records page does with the agenda when it opens
// (the first page of the title list, which opens nothing) and when a title
// is typed (the row found on the primary key, only its fields opened). The
// password check (Argon2id) happens once per agenda, before the timing. The
// two agendas are timed in alternating pairs (see Pairs.h); the median of
// the pair ratios (large / small) must stay within 1.5, else the program
// fails (exit 1).
//
//   bench_secret [folder]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "tools/SecretInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <vector>

using namespace ajanda;

namespace {

const QString kPassword = QStringLiteral("bench");

QString titleOf(int i) { return QStringLiteral("Kayıt %1").arg(i, 6, 10, QLatin1Char('0')); }

void build(const QString& path, int rows)
{
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    tools::SecretInfo s(d);
    s.setFirstPassword(kPassword);
    auto tx = d.transaction();
    for (int i = 0; i < rows; ++i) {
        tools::SecretRecord r;
        r.title = titleOf(i);
        r.fields[0] = QStringLiteral("Hesap %1").arg(i);
        r.fields[1] = QStringLiteral("TR%1").arg(i * 7919, 24, 10, QLatin1Char('0'));
        r.fields[2] = QStringLiteral("kullanici%1").arg(i);
        r.fields[3] = QStringLiteral("sifre%1").arg(i);
        r.fields[7] = QStringLiteral("Bir not satırı, kayıt %1").arg(i);
        s.save(r);
    }
    tx.commit();
}

// Milliseconds for opening the records page and looking one title up;
// -1 when the title was not found.
double timeLookup(const tools::SecretInfo& s, int rows, int* next)
{
    const QString wanted = titleOf((*next * 7919) % rows);
    ++*next;
    QElapsedTimer t;
    t.start();
    const QStringList firstPage = s.titles({}, 200);
    const auto r = s.find(wanted);
    const double ms = t.nsecsElapsed() / 1e6;
    return firstPage.isEmpty() || !r || r->fields[0].isEmpty() ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {100, 100000};
    std::vector<std::unique_ptr<tools::SecretInfo>> stores;
    for (int rows : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-secret-%1.mdb").arg(rows));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, rows);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        auto s = std::make_unique<tools::SecretInfo>(db::Database::open(path));
        QElapsedTimer t;
        t.start();
        if (s->unlock(kPassword) != tools::SecretInfo::Unlock::Opened) {
            std::printf("%s does not open\n", qPrintable(path));
            return 2;
        }
        std::printf("%8d records: password checked and key opened in %lld ms (not timed below)\n", s->count(),
                    t.elapsed());
        stores.push_back(std::move(s));
    }
    int next[2] = {0, 0};
    const bench::PairResult r = bench::alternatePairs(
        500, [&] { return timeLookup(*stores[0], sizes[0], &next[0]); },
        [&] { return timeLookup(*stores[1], sizes[1], &next[1]); });
    if (r.ratios.size() < 500)
        return 2;
    std::printf("%8d records: first page of titles and one title looked up %.3f ms\n", sizes[0], r.medianA());
    std::printf("%8d records: first page of titles and one title looked up %.3f ms\n", sizes[1], r.medianB());
    const double ratio = r.medianRatio();
    std::printf("large / small: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n", r.ratios.size(),
                ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
