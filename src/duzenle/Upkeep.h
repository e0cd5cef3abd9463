#pragma once

#include "engine/DbError.h"
#include "engine/Maintenance.h"

#include <QString>

#include <functional>

// Compacting an agenda file while keeping a copy of how it was, and
// repairing a damaged one. No widgets.
namespace ajanda::duzenle {

inline constexpr const char* kSafetyCopy = "ydkaj.mdb";      // the file as it was before a compaction
inline constexpr const char* kOldCompactTarget = "pelkcompt.mdb"; // left by older versions

struct CompactResult {
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
    QString copyPath; // appDir + "ydkaj.mdb"
};

// "Bakım": takes the file's lock (3356 when the main program has it open),
// copies the file to `appDir` + "ydkaj.mdb" under a temporary name that
// replaces the older copy only once it is complete and synced, then
// compacts the file in place (beside it, checked, renamed over it). Every
// step that fails stops the command with a db::DbError; the file is never
// compacted without its copy, and stays as it was until the compacted one
// is verified.
CompactResult compactWithCopy(const QString& path, const QString& appDir);

struct RepairResult {
    db::RepairReport report;
    bool totalsRecounted = false; // the cash box's running totals were counted afresh
};

// "Onar": the engine's repair in place. After a repair that found a
// problem, the cash box's totals get their triggers back where they are
// missing and are counted afresh from `kasa`, since rows may have been
// lost. Throws db::DbError.
RepairResult repairAgenda(const QString& path);

// Test seam: called at "copy:written" (the temporary copy is complete) and
// "copy:before-rename"; a hook that throws makes the step fail.
void setUpkeepHook(std::function<void(const QString& step)> hook);

} // namespace ajanda::duzenle
