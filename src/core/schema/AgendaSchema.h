#pragma once

#include "engine/Database.h"
#include "engine/TableDef.h"

#include <QString>
#include <QStringList>
#include <vector>

// The layout of every data file the programs use: the agenda (*.mdb), the
// label templates (etiket.etk) and the internet address banks (*.iab).
// This is the one place where tables, fields, widths and indexes are
// written down; the data generator, new files, the schema updater and the
// tests all read it from here.
namespace ajanda::schema {

// Names of the shipped data files.
inline constexpr const char* kAgendaFile = "ajanda.mdb";
inline constexpr const char* kLabelFile = "etiket.etk";
inline constexpr const char* kUrlBankFile = "urlvt.iab";

// OPT.VER4 of a file in the current layout.
inline constexpr const char* kSchemaVersion = "6";

// Reminder categories: unutkategori holds picture slots 1 .. 92; the first
// 38 carry these names in this order (1 = no category, 2 = done).
inline constexpr int kReminderCategorySlots = 92;
const QStringList& reminderCategoryNames();

// The fourteen standard currencies: the rate fields of `doviz` and the
// first fourteen `kodlar` rows by `sira`, in this order.
struct Currency {
    QString code;  // kodlar.stokkodu and the doviz field name
    QString name;  // kodlar.cinsi
};
const std::vector<Currency>& standardCurrencies();

// Default texts of ozeletiket0 .. ozeletiket13.
const QStringList& defaultLabelTexts();

// The name item every file starts with in geliradi and masrafadi.
inline constexpr const char* kGeneralItem = "GENEL";

// Table definitions.
const std::vector<db::TableDef>& agendaTables();  // the agenda file (with the old `giris`)
const std::vector<db::TableDef>& labelTables();   // etiket.etk
const std::vector<db::TableDef>& urlBankTables(); // *.iab

// One table of a list by name (case-insensitive); nullptr when missing.
const db::TableDef* findTable(const std::vector<db::TableDef>& tables, const QString& name);

// New files. Each refuses an existing file (3204), writes its tables and
// first rows in one transaction and removes the half-made file when that
// fails. Errors are db::DbError.
void createAgenda(const QString& path);
void createLabelFile(const QString& path);
void createUrlBank(const QString& path);

// The first rows of a new agenda (categories, currencies, labels, the OPT
// row, the GENEL items), written into the empty tables of a database that
// has them. Joins the caller's transaction when there is one.
void seedAgenda(const db::Database& db);

// The running totals of the cash box: the one-row table `kasatoplam`
// (`giren`, `cikan`) kept by triggers on `kasa`, so that the balance is read
// without adding up every movement. Creates what is missing and, when it had
// to, counts the totals afresh from `kasa`; joins the caller's transaction.
// Returns true when anything was created.
bool ensureCashTotals(const db::Database& db);
// Counts the running totals afresh from `kasa` (after a repair that may have
// lost rows the totals still count); joins the caller's transaction. Does
// nothing in a file without the totals.
void recountCashTotals(const db::Database& db);
// The balance (in - out) from the running totals, or from `kasa` itself in a
// file without them.
double cashBalance(const db::Database& db);
inline constexpr const char* kCashTotalsTable = "kasatoplam";

// Differences between an open file and a list of definitions, one readable
// line each: missing tables and fields, a wrong type, width, required flag,
// default or collation, a missing or different primary key or index.
// Tables and fields the file has beyond the definitions are not reported.
// Empty when the file matches.
QStringList verifyAgainstDefinition(const db::Database& db, const std::vector<db::TableDef>& tables);

} // namespace ajanda::schema
