// "Bakım" of a large agenda against the bare steps on the same file: a
// file copy, then VACUUM INTO a new file and PRAGMA integrity_check on it
// through the SQLite C API with the TR collation registered. Ours also
// takes the file's lock, writes the copy under a temporary name, makes both
// files durable and renames the checked file over the original. Alternating
// pairs (see Pairs.h); the program fails (exit 1) when the median of the
// pair ratios (ours / reference) is above 1.5.
//
//   bench_duzenle [folder] [pairs] [rows]
//
// Defaults: /tmp/bench_duzenle, 3 pairs, 1,000,000 cash rows (a third of
// them deleted afterwards, so there is something to compact). The agenda is
// kept in the folder, so a second run skips building it.
#include "Pairs.h"

#include "core/Messenger.h"
#include "core/schema/AgendaSchema.h"
#include "duzenle/Upkeep.h"
#include "engine/Database.h"
#include "engine/TurkishText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <sqlite3.h>

using namespace ajanda;

namespace {

constexpr double kLimit = 1.5;

void build(const QString& path, int rows)
{
    if (QFileInfo::exists(path)) {
        db::Database d = db::Database::open(path, db::Access::ReadOnly);
        if (d.scalar(QStringLiteral("SELECT count(*) FROM kasa")).toLongLong() >= rows * 2 / 3)
            return;
    }
    std::printf("building %s (%d cash rows)\n", qPrintable(path), rows);
    std::fflush(stdout);
    QFile::remove(path);
    schema::createAgenda(path);
    db::Database d = db::Database::open(path);
    auto tx = d.transaction();
    d.execute(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
                             "INSERT INTO kasa (tarih, aciklama, giren, cikan, dosya) "
                             "SELECT date('2001-01-01', '+' || (x % 3650) || ' days'), "
                             "'Hareket ' || x || ' açıklaması, İstanbul şubesi', x % 1000, x % 7, 'Kasa' FROM n"),
              {rows});
    d.execute(QStringLiteral("DELETE FROM kasa WHERE rowid % 3 = 0"));
    tx.commit();
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

bool exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::printf("reference failed: %s\n", err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

// The bare steps: copy, VACUUM INTO, integrity check of the new file.
double reference(const QString& file, const QString& copy, const QString& target)
{
    QFile::remove(copy);
    QFile::remove(target);
    QElapsedTimer t;
    t.start();
    if (!QFile::copy(file, copy))
        return -1;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    text::registerTurkish(db);
    const QByteArray vacuum = "VACUUM INTO '" + QFile::encodeName(target) + "'";
    const bool vacuumed = exec(db, vacuum.constData());
    sqlite3_close_v2(db);
    if (!vacuumed)
        return -1;
    sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    text::registerTurkish(db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    const bool sound = sqlite3_step(st) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return sound ? ms(t) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/bench_duzenle");
    const int pairs = argc > 2 ? std::atoi(argv[2]) : 3;
    const int rows = argc > 3 ? std::atoi(argv[3]) : 1000000;
    QDir().mkpath(folder + QStringLiteral("/ref"));
    QDir().mkpath(folder + QStringLiteral("/bizim"));
    core::setMessenger(std::make_unique<core::RecordingMessenger>());
    const QString source = folder + QStringLiteral("/ajanda.mdb");
    build(source, rows);
    std::printf("agenda: %lld bytes\n", static_cast<long long>(QFileInfo(source).size()));

    const QString refFile = folder + QStringLiteral("/ref/ajanda.mdb");
    const QString oursDir = folder + QStringLiteral("/bizim/");
    const QString oursFile = oursDir + QStringLiteral("ajanda.mdb");
    qint64 before = 0, after = 0;
    std::printf("Bakım: reference (copy, VACUUM INTO, integrity_check), then duzenle\n");
    const bench::PairResult r = bench::alternatePairs(
        pairs,
        [&] {
            QFile::remove(refFile);
            if (!QFile::copy(source, refFile))
                return -1.0;
            return reference(refFile, folder + QStringLiteral("/ref/ydkaj.mdb"),
                             folder + QStringLiteral("/ref/ajanda-compact.mdb"));
        },
        [&] {
            QFile::remove(oursFile);
            if (!QFile::copy(source, oursFile))
                return -1.0;
            QElapsedTimer t;
            t.start();
            try {
                const duzenle::CompactResult c = duzenle::compactWithCopy(oursFile, oursDir);
                before = c.sizeBefore;
                after = c.sizeAfter;
            } catch (const std::exception& e) {
                std::printf("duzenle failed: %s\n", e.what());
                return -1.0;
            }
            return ms(t);
        },
        true);

    std::printf("sizes: %lld -> %lld bytes\n", static_cast<long long>(before), static_cast<long long>(after));
    std::printf("Bakım: reference %.0f ms, duzenle %.0f ms, ratio %.2f (quartiles %.2f-%.2f)\n", r.medianA(),
                r.medianB(), r.medianRatio(), r.lowRatio(), r.highRatio());
    core::setMessenger(nullptr);
    const bool ok = r.ratios.size() == size_t(pairs) && r.medianRatio() <= kLimit;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
