#pragma once

#include "engine/DbError.h"

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

// Emptying chosen kinds of records of an agenda file, then compacting it.
// No widgets: the window asks the questions and calls these in order.
namespace ajanda::sil {

// The kinds of records, in the order they are emptied.
enum class Kind {
    Trade,           // purchases and sales of goods and currency, with the stock
    Expenses,
    Incomes,
    CurrentAccounts,
    Cheques,
    Banks,
    Cards,
    Cash,
    Addresses,
    Rates,
    Reminders,
    Secrets,
};

struct KindInfo {
    Kind kind;
    QString caption;    // the tick box, as the window shows it
    QStringList tables; // emptied in this order
};

// Every kind in the order the window lists them (top to bottom).
const std::vector<KindInfo>& kindsInWindowOrder();
// Every kind in the order they are emptied.
const std::vector<Kind>& kindsInDeletionOrder();
const KindInfo& info(Kind kind);

struct Selection {
    bool everything = false; // "Tüm dosyalardaki kayıtları sil"
    std::set<Kind> chosen;   // the ticked boxes (ignored with `everything`)
    bool includes(Kind k) const { return everything || chosen.count(k) > 0; }
    bool isEmpty() const { return !everything && chosen.empty(); }
};

// What a chosen file is.
enum class FileCheck {
    Agenda,     // an agenda of the current layout
    Older,      // an agenda of an older layout (VER4 is not the current one)
    NotAgenda,  // no OPT.VER4, damaged or not a database at all
};
// Reads OPT.VER4 without changing the file. A missing file, or one that
// cannot be read for another reason, throws db::DbError.
FileCheck checkAgenda(const QString& path);

// True while the main program runs for this user's data folder.
bool mainProgramRunning();

// Empties what `selection` names in one transaction: every statement or
// none. The stock items keep their rows with stok 0 and no quantities or
// prices; the secret information loses its records and its password. The
// file's lock is taken first (3356 when the main program has it open).
// Throws db::DbError and changes nothing on failure.
void deleteRecords(const QString& path, const Selection& selection);

// Compacts the file in place (beside it, checked, renamed over it), then
// removes a leftover safety copy `appDir` + "ydkaj.mdb", which would still
// hold the deleted records. Throws db::DbError; the file then stays as the
// deletion left it.
void compactAfterDeletion(const QString& path, const QString& appDir);

// The names of the files the programs use beside the agenda.
inline constexpr const char* kSafetyCopy = "ydkaj.mdb";

} // namespace ajanda::sil
