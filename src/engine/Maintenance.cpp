/*
 * Locks, compacts and repairs database files. FileLock objects on one absolute path share a single
 * QLockFile through a mutex-guarded, reference-counted map, so a second lock in the same process
 * succeeds while another process is refused. Compaction and repair both build a new file in a
 * hidden temporary beside the target, check its integrity, flush it and rename it over the target,
 * removing the temporary on any failure. Repair first tries REINDEX, then copies every readable
 * row into a new file and keeps the damaged one under a time-stamped name.
 */
#include "engine/Maintenance.h"
#include "engine/Connection.h"
#include "engine/Database.h"
#include "engine/TurkishText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <map>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ajanda::db {

// ------------------------------------------------------------------ FileLock

namespace {

// Locks held by this process, shared by every FileLock on the same file, so
// a program that holds its agenda's lock may still compact it.
struct HeldLock {
    // The QLockFile is owned here only while count, the number of locked FileLock objects on the
    // path in this process, is above zero.
    std::unique_ptr<QLockFile> file;
    int count = 0;
};
// Guards heldLocks(); every lookup, insert and erase on the map takes it.
QMutex g_lockMutex;
std::map<QString, HeldLock>& heldLocks()
{
    static std::map<QString, HeldLock> h;
    return h;
}

// Set through setMaintenanceHook; step() passes it the name of each point reached in compaction
// and repair, such as "compact:before-rename".
std::function<void(const QString&)> g_hook;

void step(const QString& name)
{
    if (g_hook)
        g_hook(name);
}

void syncPath(const QString& path)
{
    // Opens and fsyncs a file or folder so its data, or for a folder its entries, reach the disk;
    // a path that cannot be opened is passed over silently.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString tempPathBeside(const QString& target, const QString& tag)
{
    const QFileInfo fi(target);
    // Retries random names until one does not exist; target /a/x.db with tag "compact-" gives a
    // hidden name like /a/.x.db.compact-3fa9c1.tmp in the target's own folder.
    for (;;) {
        const QString candidate = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.') + tag
            + QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void renameOver(const QString& from, const QString& to)
{
    // ENOSPC is reported as DiskFull and every other rename failure as ReadOnlyDatabase, naming
    // the destination.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const int err = errno;
        throw DbError(err == ENOSPC ? DiskFull : ReadOnlyDatabase,
                      describeError(err == ENOSPC ? DiskFull : ReadOnlyDatabase) + QStringLiteral(" (") + to + QLatin1Char(')'));
    }
    // Syncing the folder makes the new directory entry itself durable, not just the file's data.
    syncPath(QFileInfo(to).absolutePath());
}

} // namespace

// An absolute path lets every FileLock on one file share one entry in heldLocks().
FileLock::FileLock(const QString& databasePath) : m_path(QFileInfo(databasePath).absoluteFilePath()) {}

FileLock::~FileLock() { unlock(); }

QString FileLock::lockPathFor(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".lock");
}

bool FileLock::tryLock()
{
    if (m_locked)
        return true;
    QMutexLocker guard(&g_lockMutex);
    // operator[] inserts an empty entry for a new path; a zero count means this process holds no
    // lock yet, so the lock file must be taken now.
    HeldLock& held = heldLocks()[m_path];
    if (held.count == 0) {
        auto file = std::make_unique<QLockFile>(lockPathFor(m_path));
        file->setStaleLockTime(0); // only a dead owner makes a lock stale
        if (!file->tryLock(0)) {
            // QLockFile says LockFailedError only when a live process holds
            // the lock; anything else means the lock file could not be made.
            m_error = file->error() == QLockFile::LockFailedError ? FileInUse : ReadOnlyDatabase;
            // Drops the empty entry inserted above so a failed attempt leaves nothing in the map.
            heldLocks().erase(m_path);
            return false;
        }
        held.file = std::move(file);
    }
    // Later FileLocks on the same path only raise the count, so a program already holding its
    // agenda's lock can lock it again for compaction.
    ++held.count;
    m_locked = true;
    m_error = NoError;
    return true;
}

DbError FileLock::failure() const
{
    // A lock file that could not be made points at the folder, so the message names the folder
    // rather than the file.
    if (m_error == ReadOnlyDatabase) {
        const QString folder = QFileInfo(m_path).absolutePath();
        return DbError(ReadOnlyDatabase, describeError(ReadOnlyDatabase) + QStringLiteral(" (") + folder
                                             + QLatin1Char(')'));
    }
    return DbError(FileInUse, describeError(FileInUse) + QStringLiteral(" (") + m_path + QLatin1Char(')'));
}

void FileLock::lockOrThrow()
{
    if (!tryLock())
        throw failure();
}

void FileLock::unlock()
{
    if (!m_locked)
        return;
    QMutexLocker guard(&g_lockMutex);
    auto it = heldLocks().find(m_path);
    // Only the last holder in the process releases the lock file and removes the entry.
    if (it != heldLocks().end() && --it->second.count == 0) {
        it->second.file->unlock();
        heldLocks().erase(it);
    }
    m_locked = false;
}

bool FileLock::isLocked() const { return m_locked; }

void setMaintenanceHook(std::function<void(const QString&)> hook) { g_hook = std::move(hook); }

// ---------------------------------------------------------------- compaction

void compactDatabase(const QString& source, const QString& target)
{
    // Absolute paths make two spellings of one file compare equal, which decides whether
    // compaction is in place.
    const QString src = QFileInfo(source).absoluteFilePath();
    const QString dst = QFileInfo(target).absoluteFilePath();
    if (!QFileInfo(src).isFile())
        throw DbError(FileNotFound, describeError(FileNotFound) + QStringLiteral(" (") + source + QLatin1Char(')'));
    // Compacting onto the source itself is allowed; any other existing target is refused.
    if (dst != src && QFileInfo::exists(dst))
        throw DbError(DatabaseExists, describeError(DatabaseExists) + QStringLiteral(" (") + target + QLatin1Char(')'));

    FileLock lock(src);
    lock.lockOrThrow();
    // The target is locked only when it differs from the source, whose lock is already held.
    FileLock targetLock(dst);
    if (dst != src)
        targetLock.lockOrThrow();

    const QString temp = tempPathBeside(dst, QStringLiteral("compact-"));
    try {
        {
            Database db = Database::open(src, Access::ReadOnly);
            // VACUUM INTO writes a compacted copy of the read-only source into the temporary file,
            // leaving the source as it was.
            db.execute(QStringLiteral("VACUUM INTO ?"), {temp});
            db.close();
        }
        step(QStringLiteral("compact:vacuumed"));
        {
            Database copy = Database::open(temp, Access::ReadOnly);
            const QStringList problems = copy.integrityProblems();
            copy.close();
            // SQLite's own findings are for the log; the user reads the numbered text.
            if (!problems.isEmpty())
                throw DbError(NotValidDatabase, describeError(NotValidDatabase), problems.join(QLatin1Char(';')));
        }
        step(QStringLiteral("compact:checked"));
        // The copy's data is flushed before the rename makes it the live file.
        syncPath(temp);
        // An in-place compaction gives the new file the old one's permissions.
        if (dst == src)
            QFile::setPermissions(temp, QFile::permissions(src));
        step(QStringLiteral("compact:before-rename"));
        renameOver(temp, dst);
    } catch (...) {
        // Any failure removes the temporary file; the rename is the last step, so the target is
        // left untouched, and the locks go with their destructors.
        QFile::remove(temp);
        throw;
    }
}

// -------------------------------------------------------------------- repair

namespace {

struct RawDb {
    sqlite3* db = nullptr;
    // Closes the raw handle on every exit, thrown or not.
    ~RawDb() { if (db) sqlite3_close_v2(db); }
};

// Copies every readable row of one table; a damaged stretch of the table is
// stepped over by starting again after the last row read.
void salvageTable(sqlite3* from, sqlite3* to, const QString& table, RepairReport& report)
{
    const QString q = quoteIdentifier(table);
    sqlite3_stmt* cols = nullptr;
    if (sqlite3_prepare_v2(from, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(q).toUtf8().constData(), -1, &cols, nullptr) != SQLITE_OK) {
        report.problems << QStringLiteral("%1 tablosu okunamadı").arg(table);
        return;
    }
    // A LIMIT 0 query yields the column count and names without reading rows.
    const int n = sqlite3_column_count(cols);
    sqlite3_finalize(cols);
    // rowid is copied with the columns so rows keep their ids; n = 3 gives VALUES (?, ?, ?, ?). OR
    // IGNORE drops a row that breaks a rule of the new table without stopping the copy.
    const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (?%3)")
                               .arg(q)
                               .arg([&] {
                                   QStringList names;
                                   sqlite3_stmt* s = nullptr;
                                   sqlite3_prepare_v2(from, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(q).toUtf8().constData(), -1, &s, nullptr);
                                   for (int i = 0; i < n; ++i)
                                       names << quoteIdentifier(QString::fromUtf8(sqlite3_column_name(s, i)));
                                   sqlite3_finalize(s);
                                   return names.join(QStringLiteral(", "));
                               }())
                               .arg(QStringLiteral(", ?").repeated(n));
    sqlite3_stmt* ins = nullptr;
    if (sqlite3_prepare_v2(to, insert.toUtf8().constData(), -1, &ins, nullptr) != SQLITE_OK) {
        report.problems << QString::fromUtf8(sqlite3_errmsg(to));
        return;
    }
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    int failures = 0;
    // Each pass reads rows after the last rowid copied, in rowid order, so a pass restarted after
    // damage resumes beyond it.
    const QString select = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid").arg(q);
    for (;;) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(from, select.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            break;
        sqlite3_bind_int64(st, 1, last);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            last = sqlite3_column_int64(st, 0);
            sqlite3_reset(ins);
            // Column 0 of the select is rowid, so i runs to n to bind all n + 1 values.
            for (int i = 0; i <= n; ++i)
                sqlite3_bind_value(ins, i + 1, sqlite3_column_value(st, i));
            // Only inserts that finish count as salvaged; ignored rows are counted nowhere.
            if (sqlite3_step(ins) == SQLITE_DONE)
                ++report.rowsSalvaged;
        }
        sqlite3_finalize(st);
        // SQLITE_DONE means the table was read to its end; any other result is taken as a damaged
        // page.
        if (rc == SQLITE_DONE)
            break;
        // A damaged page: skip ahead past it and try again.
        ++report.rowsLost;
        // rowsLost counts failed passes, not rows; after 10000 failures the rest of the table is
        // given up.
        if (++failures > 10000)
            break;
        // The skip widens with each failure: with last 500, the first failure restarts after rowid
        // 517, and if no row is read before the second, that one restarts after 550. A failure
        // before any row was read restarts after rowid 0.
        last = last == std::numeric_limits<sqlite3_int64>::min() ? 0 : last + 1 + failures * 16;
    }
    sqlite3_finalize(ins);
}

QString damagedName(const QString& path)
{
    const QFileInfo fi(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Names the kept damaged file <base>-bozuk-<stamp>.<suffix>, adding -2, -3 and so on while
    // that name exists.
    QString candidate = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("-bozuk-") + stamp
        + QLatin1Char('.') + fi.suffix();
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral("-bozuk-") + stamp
            + QLatin1Char('-') + QString::number(i) + QLatin1Char('.') + fi.suffix();
    return candidate;
}

} // namespace

RepairReport repairDatabase(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(file).isFile())
        throw DbError(FileNotFound, describeError(FileNotFound) + QStringLiteral(" (") + path + QLatin1Char(')'));
    FileLock lock(file);
    lock.lockOrThrow();

    RepairReport report;
    {
        // The normal open under the lock; it closes when this scope ends, before the salvage opens
        // the file again raw.
        Database db = Database::open(file);
        try {
            report.problems = db.integrityProblems();
        } catch (const DbError& e) {
            // A check that cannot even run counts as a problem, so the repair goes on.
            report.problems << e.description();
        }
        if (report.problems.isEmpty()) {
            report.wasSound = true;
            return report;
        }
        try {
            // REINDEX rebuilds indexes from the table rows; if that alone clears the check no
            // salvage is needed, and any error it raises falls through to salvage.
            db.execute(QStringLiteral("REINDEX"));
            if (db.integrityProblems().isEmpty()) {
                report.reindexed = true;
                return report;
            }
        } catch (const DbError&) {
        }
    }

    // Salvage into a new file beside the damaged one.
    const QString temp = tempPathBeside(file, QStringLiteral("repair-"));
    try {
        RawDb from, to;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw DbError(NotValidDatabase, describeError(NotValidDatabase));
        Database target = Database::create(temp);
        to.db = nullptr;
        sqlite3* out = target.handle();
        text::registerTurkish(from.db);

        // The catalogue: tables first, then indexes once the rows are in.
        QList<QPair<QString, QString>> tables;
        QStringList indexes;
        sqlite3_stmt* st = nullptr;
        // Entries with NULL sql, such as automatic indexes, are left out; the new tables make
        // their own.
        if (sqlite3_prepare_v2(from.db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL", -1, &st, nullptr) != SQLITE_OK)
            throw DbError(NotValidDatabase, describeError(NotValidDatabase));
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            if (name.startsWith(QLatin1String("sqlite_")))
                continue;
            // Everything else with SQL, indexes and any views or triggers, is replayed only after
            // the rows are in.
            if (type == QLatin1String("table"))
                tables.append({name, sql});
            else
                indexes << sql;
        }
        sqlite3_finalize(st);
        // With no readable table there is nothing to salvage.
        if (tables.isEmpty())
            throw DbError(NotValidDatabase, describeError(NotValidDatabase));

        target.execute(QStringLiteral("BEGIN"));
        for (const auto& [name, sql] : tables) {
            target.execute(sql);
            salvageTable(from.db, out, name, report);
        }
        // Indexes are built after the rows; one that fails, e.g. a unique index over salvaged
        // duplicates, is reported and the salvage goes on.
        for (const QString& sql : indexes) {
            if (sqlite3_exec(out, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                report.problems << QStringLiteral("Dizin yeniden kurulamadı: ") + QString::fromUtf8(sqlite3_errmsg(out));
        }
        // Counters continue from where they were.
        sqlite3_stmt* seq = nullptr;
        if (sqlite3_prepare_v2(from.db, "SELECT name, seq FROM sqlite_sequence", -1, &seq, nullptr) == SQLITE_OK) {
            while (sqlite3_step(seq) == SQLITE_ROW) {
                const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(seq, 0)));
                // max keeps AUTOINCREMENT counters from going back and reusing ids of lost rows;
                // only tables already listed in the new sqlite_sequence are updated.
                target.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                               {QVariant::fromValue<qint64>(sqlite3_column_int64(seq, 1)), name});
            }
            sqlite3_finalize(seq);
        }
        target.execute(QStringLiteral("COMMIT"));
        step(QStringLiteral("repair:salvaged"));
        // The salvaged file must pass its own check before it replaces anything.
        if (!target.integrityProblems().isEmpty())
            throw DbError(NotValidDatabase, describeError(NotValidDatabase));
        target.close();
        syncPath(temp);
        QFile::setPermissions(temp, QFile::permissions(file));
        step(QStringLiteral("repair:before-rename"));

        report.damagedCopy = damagedName(file);
        // A hard link keeps the damaged file under the new name without copying it; where linking
        // fails a full copy is made.
        if (::link(QFile::encodeName(file).constData(), QFile::encodeName(report.damagedCopy).constData()) != 0) {
            if (!QFile::copy(file, report.damagedCopy))
                throw DbError(ReadOnlyDatabase, describeError(ReadOnlyDatabase));
        }
        // The original is replaced last; its damaged contents survive under damagedCopy.
        renameOver(temp, file);
        report.salvaged = true;
    } catch (...) {
        QFile::remove(temp);
        // Before the rename the original is still in place, so a damaged copy made for it is
        // removed too.
        if (!report.damagedCopy.isEmpty() && !report.salvaged)
            QFile::remove(report.damagedCopy);
        throw;
    }
    return report;
}

} // namespace ajanda::db
