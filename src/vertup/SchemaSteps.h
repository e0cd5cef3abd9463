#pragma once

#include "engine/Database.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

// The steps that bring an agenda file of an earlier version to today's
// layout: updates 1 to 8, the renaming of Turkish-lettered tables and
// fields, and the final step that makes every table match the schema
// definition. Each step is a list of items; an item runs only when the file
// needs it, and runs whole or not at all (a savepoint). Running a step on a
// file that already has it changes nothing.
namespace ajanda::vertup {

enum class Step { Update1, Update2, Update3, Update4, Update5, Renaming, Update6, Update7, Update8, Final };

// What the settings say about a run.
struct StepOptions {
    // "update", "update2" ... "update8" read "1": that update has been done.
    std::array<bool, 8> done{};
    // "lockUP4" reads "1": the main program converts an older file.
    bool renaming = false;
    // "authority"/"password" as stored.
    QString registryAuthority;
};

// The steps to run, in their order: each update whose flag is not set, the
// renaming set when asked for or when the file still has Turkish-lettered
// names, and always the final step.
std::vector<Step> plannedSteps(const db::Database& db, const StepOptions& options);

// Runs one step. With `apply` false nothing is written: the answer says
// whether the step would change anything. With `apply` true every item the
// file needs is carried out; the answer says whether anything changed.
// A failing item throws db::DbError naming the item; what it did is undone.
bool runStep(const db::Database& db, Step step, const StepOptions& options, bool apply);

// True when any of `steps` would change the file (reads the catalogue and a
// few small probes, never a whole large table).
bool needsUpdate(const db::Database& db, const std::vector<Step>& steps, const StepOptions& options);

// True when the file still has a table or field of the Turkish-lettered
// names that the renaming set converts.
bool hasOldNames(const db::Database& db);

// The differences that keep the file from today's layout: the schema
// definition's comparison plus the field rules (checks, collations) as
// written in the catalogue. Empty when the file matches.
QStringList layoutDifferences(const db::Database& db);

QString stepName(Step step);

// Test seam: called with an item's name inside its savepoint, just before
// the item does its work; a hook that throws makes that item fail.
void setItemHook(std::function<void(const QString& item)> hook);

} // namespace ajanda::vertup
