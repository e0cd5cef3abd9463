#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The income and expense analyses: one year of `masraf`, `gelir` and the
// trade profits of `satis`, month by month in TL, gold, dollars and marks.
//
// Months are matched on the stored `ay` and `yil` texts, never on `tarih`,
// with bound values; one grouped query per table and year reads only that
// year's rows through the (`yil`, `ay`) index. A month without rows is Null
// (nullopt), which the grids show as a plain "0" or "0.00" as their kind
// says; a Null sum adds nothing. Totals add the cells' rounded values, the
// numbers the cells show.
namespace ajanda::accounts::analysis {

enum Column { TL = 0, Has = 1, Usd = 2, Dm = 3 };
inline constexpr int kColumns = 4;
inline constexpr int kMonths = 12;

using Cell = std::optional<double>;
using MonthRow = std::array<Cell, kColumns>;

struct Grid {
    std::array<MonthRow, kMonths> months{}; // January first
    const Cell& at(int month, int column) const { return months[size_t(month)][size_t(column)]; }
    Cell& at(int month, int column) { return months[size_t(month)][size_t(column)]; }
    bool operator==(const Grid&) const = default;
};

// Which entries a unit analysis takes.
enum class Scope { Item, Group, All };
struct Filter {
    Scope scope = Scope::All;
    QString value; // the item or the group name
};

enum class Side { Expenses, Incomes };

// The month sums of `masraf` (expenses) or `gelir` (incomes) for `year`:
// Sum of the amount, `mhas`, `musd` and `mdm` per month.
Grid monthSums(const db::Database& db, Side side, int year, const Filter& filter = {});
// The trade profits of `year`: per month and column the sales' ("-") profit
// sum plus the purchases' ("+"); Null only when both are.
Grid tradeProfits(const db::Database& db, int year);

// `into` plus `add`, cell by cell; a Null cell of `add` adds nothing.
Grid added(const Grid& into, const Grid& add);
// income - expense per cell, a Null side counting 0; never Null.
Grid profit(const Grid& income, const Grid& expense);

// A cell's value as shown: TL in whole lira, the others to two decimals.
double shown(int column, double value);
// The four totals: the sum of the twelve shown values of each column.
std::array<double, kColumns> totals(const Grid& grid);

// How an empty (Null) month is shown besides TL's "0".
enum class EmptyStyle { Decimal, Plain }; // "0.00" / "0"
// A cell's text: TL "#,##0", the others "0.00"; Null as the style says.
QString cellText(int column, const Cell& cell, EmptyStyle empty = EmptyStyle::Decimal);
QString totalText(int column, double total);

// The month captions of the grid and the printout's month names.
QString monthCaption(int month); // "Ocak :", ...
QString monthName(int month);    // "OCAK", ...
QString columnCaption(int column); // "TL", "ALTIN", "USD", "DM"

// One printed line: texts at horizontal positions in twips from the left
// margin. An empty line has no parts.
struct PrintPart {
    int twips = 0;
    QString text;
    bool operator==(const PrintPart&) const = default;
};
using PrintLine = QList<PrintPart>;

// The income-expense analysis as printed: heading, every month's expense,
// income ("KAR :") and profit ("NET KAR :") lines, and the three totals.
struct IncomeExpenseSheet {
    int year = 0;
    QDate today;
    Grid expenses, incomes, profits;
    EmptyStyle incomeEmpty = EmptyStyle::Plain;
};
QList<PrintLine> incomeExpenseLines(const IncomeExpenseSheet& sheet);

// The unit analysis as printed.
enum class UnitTab { Expenses, Incomes, Trade };
struct UnitSheet {
    int year = 0;
    QDate today;
    UnitTab tab = UnitTab::Expenses;
    Filter filter;
    Grid grid;
};
QList<PrintLine> unitLines(const UnitSheet& sheet);
// The empty style of the unit analysis' cells on a tab.
EmptyStyle unitEmptyStyle(UnitTab tab);

// A line's text as one string (parts joined by spaces), for tests and logs.
QString plainText(const PrintLine& line);

} // namespace ajanda::accounts::analysis
