#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// The cash box: table `kasa`, the ledger of the lira the user holds. Every
// TL movement of the program arrives here through postCashMovement; the
// cash-box window adds rows by hand, lists, totals and deletes them. Every
// write here, like every posting, ends with events().cashMoved once it is
// committed (at once when it is its own transaction).
namespace ajanda::accounts {

// The source of the window's own rows (manual entries and balancing rows).
inline const QString kManualSource = QStringLiteral("Ekstra kasa kaydı");

// The names of the listing-by-source list, in list order.
const QStringList& sourceNames();
// The names of the deletion-by-source list (the first five).
const QStringList& deletableSourceNames();
// List name -> stored `dosya` ("Mal alışları" -> "Döviz alışları"); other
// names are stored as they read.
QString sourceCode(const QString& listName);
// Stored `dosya` -> list name ("Döviz satışları" -> "Mal satışları").
QString sourceName(const QString& code);

struct CashRow {
    qint64 rowid = 0;
    QDate tarih;
    QDateTime saat;
    double giren = 0;
    std::optional<double> cikan; // Null on most inflow rows
    QString aciklama;
    QString dosya;
    // The list key, as stored: (tarih, saat, rowid).
    QString keyTarih, keySaat;

    // A row counts as an outflow when nothing came in.
    bool isOutflow() const { return giren == 0; }
    double amount() const { return isOutflow() ? cikan.value_or(0) : giren; }
};

// Which rows a listing shows: a condition of our own with bound values.
struct CashFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static CashFilter all();
    static CashFilter onDate(const QDate& d);
    static CashFilter between(const QDate& from, const QDate& to);
    static CashFilter descriptionIs(const QString& text);       // equal, letter case ignored
    static CashFilter descriptionContains(const QString& text); // anywhere; empty = all
    static CashFilter amountIn(double value);                   // giren = value
    static CashFilter amountOut(double value);                  // cikan = value
    static CashFilter amountEither(double value);               // in or out
    static CashFilter source(const QString& code);              // dosya = code

    // This filter and another condition.
    CashFilter and_(const QString& cond, const QVariantList& values) const;
    CashFilter and_(const CashFilter& other) const { return and_(QStringLiteral("(") + other.where + QStringLiteral(")"), other.params); }
};

struct Sums {
    double in = 0;
    double out = 0;
};

// A finished message: text and title.
struct Report {
    QString title;
    QString text;
};

// What is wrong with a manual entry, checked in this order.
enum class EntryProblem {
    None,
    Nothing,      // no amount and no description
    NoAmount,     // neither amount box holds a value
    BothAmounts,  // both hold a value
    BadAmount,    // a box holds text that is not an amount
    NoDescription,
};
// The message for a problem (empty for None).
QString entryProblemText(EntryProblem p);

// A manual entry read from the boxes: a box holds a value when its text is
// neither empty nor "0". Amounts are read the Turkish way ("12.000" is 12000).
struct ManualEntry {
    double amount = 0;
    bool inflow = true;
    QString description; // trimmed
};
EntryProblem readManualEntry(const QString& girenText, const QString& cikanText, const QString& description,
                             ManualEntry* out);
// Steps 1-3 only (amount boxes), before the date is confirmed.
EntryProblem checkAmounts(const QString& girenText, const QString& cikanText, const QString& description);

class CashBox {
public:
    explicit CashBox(db::Database db);
    CashBox(); // the open agenda

    const db::Database& database() const { return m_db; }

    // Sum(giren) - Sum(cikan) over every row; 0 when empty.
    double balance() const;
    // The same over the rows dated before `today`.
    double dayStartBalance(const QDate& today) const;
    Sums sums(const CashFilter& f) const;
    bool isEmpty() const;
    bool any(const CashFilter& f) const;
    int count(const CashFilter& f) const; // reads every matching row: for tests and small sets

    std::optional<CashRow> row(qint64 rowid) const;
    // Up to `limit` rows of the list that come before the key of `before`
    // (or the last ones when `before` is null), in list order
    // (tarih, saat, rowid). `more` tells whether still earlier rows exist.
    QList<CashRow> pageBefore(const CashFilter& f, const CashRow* before, int limit, bool* more) const;
    QList<CashRow> rows(const CashFilter& f) const; // the whole list (tests)
    // Every row of the list in list order, one at a time off the query (a
    // file export); `visit` returns false to stop.
    void forEachRow(const CashFilter& f, const std::function<bool(const CashRow&)>& visit) const;
    // The nearest row before `from` (the end when null) matching `f`.
    std::optional<CashRow> previous(const CashFilter& f, const CashRow* from) const;
    // The last row of a date, or nullopt.
    std::optional<CashRow> lastOfDate(const QDate& d) const;

    // A manual row ("Ekstra kasa kaydı"); returns its rowid.
    qint64 addManual(const QDate& tarih, const ManualEntry& e) const;
    // Deletes one row; false when it was already gone.
    bool deleteRow(qint64 rowid) const;
    // Deletes every row of a stored source code, or every row when `code`
    // is null. When `keepBalance`, a balancing row dated `today` with
    // `description` restores the balance from before the deletion; both
    // balances are summed in the same transaction as the deletion. Returns
    // the number of rows deleted.
    int deleteSource(const QString& code, bool keepBalance, const QString& description, const QDate& today) const;
    int deleteAll(bool keepBalance, const QString& description, const QDate& today) const;

    // The totals messages of "Kriter sonuçlarını hesapla".
    Report dayReport(const QDate& today) const;
    Report periodReport(const QDate& from, const QDate& to) const;
    Report allReport() const;
    // `heading` is the first line; `f` the criterion or the source filter.
    Report criterionReport(const QString& heading, const CashFilter& f, const QDate& today) const;

private:
    int deleteWhere(const QString& where, const QVariantList& params, bool keepBalance, const QString& description,
                    const QDate& today) const;
    db::Database m_db;
};

// The balancing row's description after deleting a source / everything.
QString sourceBalancingText(const QString& listName);
QString allBalancingText();
// The heading of the criterion totals.
QString criterionHeading(const QString& criterion);
QString sourceHeading(const QString& listName);

} // namespace ajanda::accounts
