// Switches pages of the internet address bank on a one-page bank and on a
// full one (250 pages of 75 links, 18,750 rows) and times what the window
// does for a page: read the page's links by (tab, sirano) and make each
// button's caption, tool tip and icon number. The two banks are timed in
// alternating pairs (see Pairs.h); the median of the pair ratios (full /
// one page) must stay within 1.5, else the program fails (exit 1).
//
//   bench_urlbank [folder]
//
// The banks are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "urlbank/UrlBank.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <vector>

using namespace ajanda;
using namespace ajanda::urlbank;

namespace {

void build(const QString& path, int pages)
{
    UrlBank::createEmpty(path);
    UrlBank bank = UrlBank::open(path);
    const db::Database& d = bank.database();
    auto tx = d.transaction();
    d.execute(QStringLiteral("DELETE FROM tabsec"));
    auto page = d.prepare(QStringLiteral("INSERT INTO tabsec (tabno, tabadi) VALUES (?, ?)"));
    auto link = d.prepare(QStringLiteral(
        "INSERT INTO urlbank (sirano, tab, baslik, url, urlaciklama, simge) VALUES (?, ?, ?, ?, ?, ?)"));
    for (int p = 1; p <= pages; ++p) {
        page.bind({p, QStringLiteral("Sayfa %1").arg(p)});
        page.exec();
    }
    // A real bank fills its pages over time: rows of one page lie scattered
    // through the file, so only the index can find them quickly.
    for (int s = 1; s <= kButtonCount; ++s)
        for (int p = 1; p <= pages; ++p) {
            link.bind({s, p, QStringLiteral("Site %1-%2").arg(p).arg(s),
                       QStringLiteral("https://site%1-%2.example/").arg(p).arg(s),
                       QStringLiteral("Açıklama %1 / %2").arg(p).arg(s), 1 + (p + s) % kIconCount});
            link.exec();
        }
    tx.commit();
}

// Milliseconds for showing one page: its links read and their captions,
// tool tips and icons made; -1 when the page came back empty.
double timePage(const UrlBank& bank, int page, int* shown)
{
    QElapsedTimer t;
    t.start();
    const QList<Link> links = bank.links(page);
    QStringList captions, tips;
    int icons = 0;
    for (const Link& l : links) {
        captions << QStringLiteral("      ") + l.baslik;
        tips << (l.aciklama.isEmpty() ? l.url : l.url + QStringLiteral(" | ") + l.aciklama);
        icons += l.simge;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    *shown = int(links.size());
    return links.isEmpty() || icons == 0 ? -1 : ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QDir().mkpath(folder);
    const std::vector<int> sizes = {1, kMaxPages};
    std::vector<UrlBank> banks;
    for (int pages : sizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("bench-urlbank-%1.iab").arg(pages));
        if (!QFileInfo::exists(path)) {
            QElapsedTimer t;
            t.start();
            build(path, pages);
            std::printf("built %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
        }
        banks.push_back(UrlBank::open(path));
    }
    int shown[2] = {0, 0};
    int next = 0;
    const int pairs = 400;
    const bench::PairResult r = bench::alternatePairs(
        pairs, [&] { return timePage(banks[0], 1, &shown[0]); },
        [&] {
            // Pages all over the full bank, in a fixed walk.
            next = (next + 97) % kMaxPages;
            return timePage(banks[1], next + 1, &shown[1]);
        });
    if (int(r.ratios.size()) < pairs)
        return 2;
    std::printf("%4d page(s): switch to a page %.3f ms (links shown %d)\n", sizes[0], r.medianA(), shown[0]);
    std::printf("%4d page(s): switch to a page %.3f ms (links shown %d)\n", sizes[1], r.medianB(), shown[1]);
    const double ratio = r.medianRatio();
    std::printf("full / one page: median of %zu pair ratios %.2f (quartiles %.2f-%.2f; limit 1.50)\n",
                r.ratios.size(), ratio, r.lowRatio(), r.highRatio());
    return ratio <= 1.5 ? 0 : 1;
}
