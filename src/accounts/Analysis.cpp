/*
 * Builds one year of month-by-column money grids and turns them into print lines. monthSums and
 * tradeProfits run one grouped query each and fold the rows into a Grid, with Null cells for
 * months that have no sums. added and profit combine grids cell by cell. shown, totals, cellText
 * and totalText round and format the values the way the screens and printouts display them.
 * incomeExpenseLines and unitLines put those texts at fixed twip positions, and plainText flattens
 * a line. Nothing here keeps state between calls.
 */
#include "accounts/Analysis.h"

#include "accounts/Ledger.h"
#include "core/Formats.h"

#include <cmath>

namespace ajanda::accounts::analysis {

namespace {

// The month index (0-11) of a stored `ay` text, -1 for anything else.
int monthIndex(const QVariant& ay)
{
    // Trimming first makes " 3" and "3" both give index 2; "13", "0" or non-numeric text give -1
    // and the row is dropped.
    bool ok = false;
    const int m = ay.toString().trimmed().toInt(&ok);
    return ok && m >= 1 && m <= kMonths ? m - 1 : -1;
}

// SQL SUM over only NULL values yields NULL, which becomes nullopt here; any other value becomes a
// double.
Cell cellOf(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Adds a (possibly Null) sum into a cell: Null adds nothing.
void addInto(Cell& cell, const Cell& sum)
{
    // An empty cell counts as 0 once a real sum arrives: Null + 5 gives 5, and 2 + Null stays 2.
    if (sum)
        cell = cell.value_or(0) + *sum;
}

} // namespace

Grid monthSums(const db::Database& db, Side side, int year, const Filter& filter)
{
    const LedgerKind& k = side == Side::Expenses ? LedgerKind::expenses() : LedgerKind::incomes();
    // Table and field names come from the fixed ledger kinds; every value
    // is bound. `yil` = ? reads the year through the (yil, ay) index.
    QString sql = QStringLiteral("SELECT ay, SUM(%1), SUM(mhas), SUM(musd), SUM(mdm) FROM %2 WHERE yil = ?")
                      .arg(k.amountField, k.table);
    // The year is bound as text to match the stored `yil` text, so 2001 is compared as "2001".
    QVariantList params{QString::number(year)};
    // Scope::All adds no condition, so every row of the year is summed.
    if (filter.scope == Scope::Item) {
        sql += QStringLiteral(" AND %1 = ?").arg(k.itemField);
        params << filter.value;
    } else if (filter.scope == Scope::Group) {
        sql += QStringLiteral(" AND %1 = ?").arg(k.groupField);
        params << filter.value;
    }
    sql += QStringLiteral(" GROUP BY ay");
    db::Statement st = db.prepare(sql);
    st.bind(params);
    Grid g;
    while (st.next()) {
        // Column 0 is `ay`; the four sums follow at 1..4, in Column order.
        const int m = monthIndex(st.value(0));
        if (m < 0)
            continue;
        // "3" and " 3" would be two groups; both are March.
        for (int c = 0; c < kColumns; ++c)
            addInto(g.at(m, c), cellOf(st.value(c + 1)));
    }
    return g;
}

Grid tradeProfits(const db::Database& db, int year)
{
    // Both `yer` groups of a month land in the same cells, so a cell stays Null only when the sale
    // and purchase sums are both Null.
    db::Statement st = db.prepare(QStringLiteral(
        "SELECT ay, yer, SUM(kartl), SUM(kargr), SUM(karusd), SUM(kardm) FROM satis "
        "WHERE yil = ? AND yer IN ('-', '+') GROUP BY ay, yer ORDER BY yer DESC"));
    st.bind({QString::number(year)});
    // Sales first, then purchases, as the month cell adds them.
    Grid g;
    while (st.next()) {
        const int m = monthIndex(st.value(0));
        if (m < 0)
            continue;
        // The sums start at column 2, after `ay` and `yer`.
        for (int c = 0; c < kColumns; ++c)
            addInto(g.at(m, c), cellOf(st.value(c + 2)));
    }
    return g;
}

Grid added(const Grid& into, const Grid& add)
{
    // Works on a copy, so neither input changes.
    Grid g = into;
    for (int m = 0; m < kMonths; ++m)
        for (int c = 0; c < kColumns; ++c)
            addInto(g.at(m, c), add.at(m, c));
    return g;
}

Grid profit(const Grid& income, const Grid& expense)
{
    Grid g;
    for (int m = 0; m < kMonths; ++m)
        for (int c = 0; c < kColumns; ++c)
            g.at(m, c) = shown(c, income.at(m, c).value_or(0)) - shown(c, expense.at(m, c).value_or(0));
    return g;
}

double shown(int column, double value)
{
    // NaN and infinities show as 0 instead of reaching the formatter.
    if (!std::isfinite(value))
        return 0;
    const double cents = roundCents(value);
    if (column != TL)
        return cents;
    // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::round(cents);
}

std::array<double, kColumns> totals(const Grid& grid)
{
    std::array<double, kColumns> t{};
    for (int c = 0; c < kColumns; ++c) {
        double sum = 0;
        for (int m = 0; m < kMonths; ++m)
            sum += shown(c, grid.at(m, c).value_or(0));
        // Rounding the sum again removes floating-point drift left by the additions.
        t[size_t(c)] = shown(c, sum);
    }
    return t;
}

QString cellText(int column, const Cell& cell, EmptyStyle empty)
{
    if (!cell) {
        // A Null TL cell is always "0"; the other columns give "0" only under Plain.
        if (column == TL || empty == EmptyStyle::Plain)
            return QStringLiteral("0");
        return QStringLiteral("0,00");
    }
    return totalText(column, *cell);
}

QString totalText(int column, double total)
{
    // Both branches format the shown value, so cell and total texts round the same way.
    return column == TL ? core::formatMoney(shown(column, total)) : core::formatDecimal(shown(column, total));
}

QString monthCaption(int month)
{
    static const char* const captions[kMonths] = {"Ocak :",    "Şubat :",   "Mart :",  "Nisan:",
                                                  "Mayıs :",   "Haziran:",  "Temmuz :", "Ağustos :",
                                                  "Eylül :",   "Ekim :",    "Kasım:",  "Aralık :"};
    // An out-of-range month gives an empty string instead of reading past the table.
    return month >= 0 && month < kMonths ? QString::fromUtf8(captions[month]) : QString();
}

QString monthName(int month)
{
    static const char* const names[kMonths] = {"OCAK",    "ŞUBAT",   "MART", "NİSAN", "MAYIS", "HAZİRAN",
                                               "TEMMUZ",  "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"};
    return month >= 0 && month < kMonths ? QString::fromUtf8(names[month]) : QString();
}

QString columnCaption(int column)
{
    // The Has column is captioned "ALTIN".
    static const char* const captions[kColumns] = {"TL", "ALTIN", "USD", "DM"};
    return column >= 0 && column < kColumns ? QString::fromLatin1(captions[column]) : QString();
}

namespace {

PrintLine line(const QString& text) { return {PrintPart{0, text}}; }

// "TL : v" after `lead`, then "HAS : ", "USD : ", "DM : " at their places.
PrintLine valuesLine(const QString& lead, const std::array<QString, kColumns>& values,
                     const std::array<int, 3>& places)
{
    // TL follows the lead in the part at position 0. values[1..3] (HAS, USD, DM) go to
    // places[0..2].
    PrintLine l{PrintPart{0, lead + QStringLiteral("TL : ") + values[0]}};
    const char* const names[3] = {"HAS : ", "USD : ", "DM : "};
    for (int i = 0; i < 3; ++i)
        l << PrintPart{places[size_t(i)], QString::fromLatin1(names[i]) + values[size_t(i) + 1]};
    return l;
}

std::array<QString, kColumns> rowTexts(const Grid& g, int month, EmptyStyle empty)
{
    std::array<QString, kColumns> t;
    for (int c = 0; c < kColumns; ++c)
        t[size_t(c)] = cellText(c, g.at(month, c), empty);
    return t;
}

std::array<QString, kColumns> totalTexts(const Grid& g)
{
    const auto sums = totals(g);
    std::array<QString, kColumns> t;
    for (int c = 0; c < kColumns; ++c)
        t[size_t(c)] = totalText(c, sums[size_t(c)]);
    return t;
}

QString reportDate(const QDate& today) { return QStringLiteral("Rapor tarihi : ") + core::formatDate(today); }

} // namespace

QList<PrintLine> incomeExpenseLines(const IncomeExpenseSheet& s)
{
    // Twip positions of the HAS, USD and DM parts on every value line of this sheet.
    const std::array<int, 3> places{3000, 5000, 7000};
    QList<PrintLine> out;
    out << line(QStringLiteral("KAR-ZARAR ANALİZİ ") + QString::number(s.year)) << PrintLine{}
        << line(reportDate(s.today)) << PrintLine{};
    for (int m = 0; m < kMonths; ++m) {
        out << line(monthName(m));
        // Expenses and profits use the Decimal empty style; only the income line takes the style
        // from the sheet.
        out << valuesLine(QStringLiteral("GİDERLER : "), rowTexts(s.expenses, m, EmptyStyle::Decimal), places);
        out << valuesLine(QStringLiteral("KAR : "), rowTexts(s.incomes, m, s.incomeEmpty), places);
        out << valuesLine(QStringLiteral("NET KAR : "), rowTexts(s.profits, m, EmptyStyle::Decimal), places);
        out << PrintLine{};
    }
    out << PrintLine{} << PrintLine{};
    // The pointers refer into `s` and are used only inside this call.
    const std::pair<const char*, const Grid*> blocks[] = {
        {"GİDERLER TOPLAMI:", &s.expenses}, {"KAR TOPLAMI:", &s.incomes}, {"NET KAR TOPLAMI:", &s.profits}};
    for (const auto& [title, grid] : blocks) {
        out << line(QString::fromUtf8(title));
        out << valuesLine(QStringLiteral("        "), totalTexts(*grid), places);
    }
    return out;
}

EmptyStyle unitEmptyStyle(UnitTab tab) { return tab == UnitTab::Trade ? EmptyStyle::Plain : EmptyStyle::Decimal; }

QList<PrintLine> unitLines(const UnitSheet& s)
{
    QList<PrintLine> out;
    const QString year = QString::number(s.year);
    // The trade tab prints no filter line; the other tabs name the item, the group or "Tümü".
    if (s.tab == UnitTab::Trade) {
        out << line(QStringLiteral("MAL SATIŞ ANALİZİ ") + year)
            << line(QStringLiteral("Döviz ve mal satış karları"));
    } else {
        const bool income = s.tab == UnitTab::Incomes;
        out << line((income ? QStringLiteral("BİRİM GELİR ANALİZİ ") : QStringLiteral("BİRİM GİDER ANALİZİ ")) + year);
        const QString word = income ? QStringLiteral("GELİR") : QStringLiteral("GİDER");
        switch (s.filter.scope) {
        case Scope::Item: out << line(word + QStringLiteral(" ADI : ") + s.filter.value); break;
        case Scope::Group: out << line(word + QStringLiteral(" GRUBU : ") + s.filter.value); break;
        case Scope::All: out << line(word + QStringLiteral(" ADI : Tümü")); break;
        }
    }
    out << line(reportDate(s.today)) << PrintLine{};
    const EmptyStyle empty = unitEmptyStyle(s.tab);
    for (int m = 0; m < kMonths; ++m) {
        PrintLine l = valuesLine(QString(), rowTexts(s.grid, m, empty), {2000, 3500, 5000});
        // Prepending the month name shifts the "TL : v" part to index 1. It is then moved to 1000
        // twips, so the row reads: month at 0, TL at 1000, HAS at 2000, USD at 3500, DM at 5000.
        l.prepend(PrintPart{0, monthName(m)});
        l[1].twips = 1000;
        out << l;
    }
    out << PrintLine{};
    const auto t = totalTexts(s.grid);
    out << line(QStringLiteral("TOPLAM (TL)    : ") + t[0]) << line(QStringLiteral("TOPLAM (HAS) : ") + t[1])
        << line(QStringLiteral("TOPLAM (USD) : ") + t[2]) << line(QStringLiteral("TOPLAM (DM)   : ") + t[3]);
    return out;
}

QString plainText(const PrintLine& l)
{
    QStringList parts;
    for (const PrintPart& p : l)
        parts << p.text;
    // Positions are dropped, and a line with no parts gives an empty string.
    return parts.join(QLatin1Char(' '));
}

} // namespace ajanda::accounts::analysis
