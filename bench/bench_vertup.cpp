// The schema check of a current agenda at two sizes (1,000 and 1,000,000
// `kasa` rows): the main program's start-up check (open the file, read
// OPT.VER4, compare the layout with the definition) and a vertup run that
// has nothing to do (every update asked for, as after the main program has
// cleared the flags: each step looks and finds nothing). Both read the
// catalogue and a few small probes, never the cash box, so the median of
// the pair ratios (large / small, alternating pairs, see Pairs.h) must stay
// within 1.5 for each; the program fails (exit 1) otherwise.
//
//   bench_vertup [folder] [pairs]
//
// The agendas are kept in the folder, so a second run skips building them.
#include "Pairs.h"

#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "vertup/Updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

using namespace ajanda;

namespace {

constexpr double kLimit = 1.5;

void build(const QString& path, int rows)
{
    if (QFileInfo::exists(path))
        return;
    std::printf("building %s (%d kasa rows)\n", qPrintable(path), rows);
    std::fflush(stdout);
    const QString temp = path + QStringLiteral(".yapiliyor");
    QFile::remove(temp);
    schema::createAgenda(temp);
    {
        db::Database d = db::Database::open(temp);
        auto tx = d.transaction();
        db::Statement st = d.prepare(QStringLiteral("INSERT INTO kasa (tarih, giren, cikan, aciklama, dosya) VALUES (?, ?, ?, ?, ?)"));
        const QDate first(2001, 1, 1);
        for (int i = 0; i < rows; ++i) {
            const bool in = i % 3 != 0;
            st.bind({first.addDays(i / 50), in ? 100.0 + i % 7 : 0.0, in ? QVariant() : QVariant(50.0 + i % 5),
                     QStringLiteral("Kasa hareketi %1").arg(i), QStringLiteral("Ekstra kasa kaydı")});
            st.exec();
        }
        tx.commit();
    }
    QFile::rename(temp, path);
}

// The main program's check of a current file; -1 when it is not current.
double timeStartupCheck(const QString& path)
{
    QElapsedTimer t;
    t.start();
    db::Database d = db::Database::open(path);
    const QString version = d.scalar(QStringLiteral("SELECT VER4 FROM OPT")).toString();
    const bool current = version == QLatin1String(schema::kSchemaVersion)
        && schema::verifyAgainstDefinition(d, schema::agendaTables()).isEmpty();
    d.close();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    return current ? ms : -1;
}

// A vertup run with nothing to do; -1 when it did something or failed.
double timeNothingToDo(const QString& path)
{
    vertup::StepOptions o;
    o.renaming = true;
    QElapsedTimer t;
    t.start();
    const vertup::UpdateResult r = vertup::updateAgenda(path, o);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (r.outcome != vertup::UpdateResult::Outcome::NothingToDo) {
        std::fprintf(stderr, "vertup: %s\n", qPrintable(r.reason));
        return -1;
    }
    return ms;
}

bool report(const char* what, const bench::PairResult& r)
{
    std::printf("%s: small %.2f ms, large %.2f ms; large / small %.2f (quartiles %.2f-%.2f; limit %.2f)\n", what,
                r.medianA(), r.medianB(), r.medianRatio(), r.lowRatio(), r.highRatio(), kLimit);
    return !r.ratios.empty() && r.medianRatio() <= kLimit;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath() + QStringLiteral("/ajanda-bench-vertup");
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    QDir().mkpath(folder);
    const QString small = folder + QStringLiteral("/kucuk.mdb");
    const QString large = folder + QStringLiteral("/buyuk.mdb");
    build(small, 1000);
    build(large, 1000000);

    // Warm both once.
    timeStartupCheck(small);
    timeStartupCheck(large);
    const bench::PairResult check =
        bench::alternatePairs(pairs, [&] { return timeStartupCheck(small); }, [&] { return timeStartupCheck(large); });
    const bench::PairResult run =
        bench::alternatePairs(pairs, [&] { return timeNothingToDo(small); }, [&] { return timeNothingToDo(large); });
    const bool ok1 = report("start-up check", check);
    const bool ok2 = report("vertup, nothing to do", run);
    return ok1 && ok2 ? 0 : 1;
}
