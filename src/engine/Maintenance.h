#pragma once

#include "engine/DbError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ajanda::db {

// The lock the main program holds on its open agenda file (a lock file
// beside it). Programs that replace, compact, restore or empty a file take
// it first; a lock held by a live process is 3356 (file in use).
class FileLock {
public:
    explicit FileLock(const QString& databasePath);
    ~FileLock();
    bool tryLock();            // false when another live process holds it,
                               // or when the lock file cannot be written
    // Why the last tryLock failed: FileInUse (3356) when another live process
    // holds the lock, ReadOnlyDatabase (3051) when the lock file cannot be
    // created (a folder the user may not write), NoError after a success.
    int lastError() const { return m_error; }
    // The failure of the last tryLock as an error, naming the file: 3356 with
    // the agenda, 3051 with the folder that cannot be written.
    DbError failure() const;
    void lockOrThrow();        // DbError 3356 or 3051, see failure()
    void unlock();
    bool isLocked() const;
    static QString lockPathFor(const QString& databasePath);

private:
    QString m_path;
    bool m_locked = false;
    int m_error = 0;
};

// Compacts `source` into `target` (which may be the same path): VACUUM INTO a
// temporary file in the target's folder, integrity check, then an atomic
// rename into place. On any failure the original stays as it was and the
// temporary file is removed. A different, existing target is 3204.
void compactDatabase(const QString& source, const QString& target);

struct RepairReport {
    bool wasSound = false;      // the integrity check found nothing
    bool reindexed = false;     // rebuilding the indexes was enough
    bool salvaged = false;      // rows were copied into a new file
    QString damagedCopy;        // where the damaged original was kept
    QStringList problems;       // what the integrity check reported
    qint64 rowsSalvaged = 0;
    qint64 rowsLost = 0;        // rows that could not be read (best guess)
};

// Repairs a file in place: integrity check; rebuild indexes; when that is not
// enough, salvage every readable row into a new file that takes the
// original's name, keeping the damaged original beside it.
RepairReport repairDatabase(const QString& path);

// Test seam: called at the named steps of compaction and repair
// ("compact:vacuumed", "compact:checked", "compact:before-rename",
// "repair:salvaged", "repair:before-rename"); a hook that throws makes
// the step fail.
void setMaintenanceHook(std::function<void(const QString& step)> hook);

} // namespace ajanda::db
