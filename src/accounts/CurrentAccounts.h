#pragma once

#include "engine/Database.h"
#include "trade/Rates.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Current accounts (table `cari`): what the user lent to ("+") or borrowed
// from ("-") a person or firm, in TL, a currency or any stock item, with an
// optional due date. A row saved with its box ticked moved cash (TL, through
// postCashMovement) or stock (any other unit, through the stock ledger); the
// movement is reversed once when the row is deleted, never on a correction.
//
// Every writing call is one transaction: the row with its posting or stock
// movement, a deletion with its reversal, a compression. Once committed,
// events() hears of it: accountsChanged for the rows, cashMoved for a
// posting, stockChanged for a stock movement.
//
// Names compare the Turkish way, ignoring letter case (the `adi` column's
// collation): "ali veli" is the same person as "ALİ VELİ", and a new row of
// a known person is stored in the spelling already kept.
namespace ajanda::accounts {

inline constexpr int kPersonLength = 25;

// A unit of an amount: "TL" or a stock code of `kodlar`.
struct Unit {
    QString code;    // as kept ("TL", "USD", ...)
    QString name;    // "TÜRK LİRASI", or the code's `cinsi` (empty for Null)
    bool money = false; // TL or a currency (`tur` "D"): whole amounts
    bool isTl() const { return code == QLatin1String("TL"); }
};

// An amount as the unit shows it: "#,##0" for money, "0.00" otherwise.
QString formatUnitAmount(double value, bool money);

struct CurrentEntry {
    qint64 rowid = 0;
    QString adi;
    QString stokkodu;
    double miktar = 0;
    QString yer;   // "+" lent (a receivable), "-" borrowed (a debt)
    QDate tarih1;
    QDate tarih2;  // invalid for Null
    bool sec = false;
    std::optional<QString> aciklama;
    QDateTime saat;
    // The list key, as stored.
    QVariant keySort;
    QString keyTarih, keySaat;

    bool lent() const { return yer == QLatin1String("+"); }
};

// What a save carries from the boxes.
struct CurrentInput {
    QString adi;
    QString unit = QStringLiteral("TL");
    double amount = 0;
    bool lent = true;     // "Verdim"; false: "Aldım"
    QDate tarih1;
    QDate tarih2;         // invalid: no due date
    bool moveStock = true; // "Kasa veya stoklardan düş / stoklara ekle"
    QString description;   // trimmed; empty stores Null
};

// Why a save or a deletion is refused, in the order a save checks them (the
// entry date, the due date and the clear box are asked about by the page).
enum class CurrentProblem {
    None,
    NoName,       // empty person
    NoAmount,     // empty, zero, negative or too large
    UnknownUnit,  // neither "TL" nor a code of `kodlar`
    StockShort,   // a ticked lending beyond the stock
    StockBelowZero, // deleting a ticked borrowing would take the stock below 0
    Missing,      // the row is gone
};

// The list orders of the sort pop-up, by its index.
enum class CurrentSort { ByName = 0, ByAmount = 1, ByUnit = 2, ByDate = 3, ByDue = 4 };

// Which rows a list shows: our own condition with bound values.
struct CurrentFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static CurrentFilter all();
    static CurrentFilter lent();     // yer "+": the receivables
    static CurrentFilter borrowed(); // yer "-": the debts
    // `field` is one of the table's fields, never the user's text.
    static CurrentFilter onDate(const QString& field, const QDate& d);
    static CurrentFilter amountIs(double v);
    static CurrentFilter textIs(const QString& field, const QString& value);
    static CurrentFilter textContains(const QString& field, const QString& value);
};

// Given and taken in one unit; the balance is given − taken.
struct Balance {
    double given = 0;
    double taken = 0;
    double balance() const { return given - taken; }
};

// Today's value of a balance in TL.
struct TodayValue {
    enum class Kind { Tl, Valued, NoRate, NotCurrency } kind = Kind::NotCurrency;
    double person = 0;
    double all = 0;
};

// `sondegerbul`'s arithmetic: TL stays as it is; a unit that is one of the
// fourteen currencies is valued at its rate, found by its code name (0: no
// rate); any other unit has no value today.
TodayValue todayValue(const QString& unit, const Balance& person, const Balance& all, const trade::RateRow& rates);

// The caption of a balance line.
QString balanceCaption(double balance);

struct SaveResult {
    CurrentProblem problem = CurrentProblem::None;
    qint64 rowid = 0;
    double stock = 0; // StockShort: the stock held
};

struct RemoveResult {
    CurrentProblem problem = CurrentProblem::None;
    std::optional<CurrentEntry> entry; // the deleted row
};

struct CompressResult {
    bool found = false;  // rows of the person and unit existed
    double balance = 0;  // what the one remaining row keeps (0: none written)
};

class CurrentAccounts {
public:
    explicit CurrentAccounts(db::Database db);
    CurrentAccounts(); // the open agenda

    const db::Database& database() const { return m_db; }

    // A name as it is kept: trimmed and cut to 25 characters.
    static QString personName(const QString& typed);

    // ---- units
    // "TL" or the code of `kodlar` (any letter case); nullopt when neither.
    std::optional<Unit> unit(const QString& typed) const;
    // "TL", then every code of `kodlar` in `sira` order.
    QStringList units() const;

    // ---- persons
    // The distinct names, in Turkish order: one index seek per name.
    QStringList persons() const;
    // The stored spelling of a person (any letter case), or nullopt.
    std::optional<QString> person(const QString& name) const;
    // The units a person used, in order.
    QStringList unitsOf(const QString& name) const;
    Balance balance(const QString& name, const QString& unit) const;
    Balance total(const QString& unit) const; // every person

    // ---- entries
    // The checks a save makes before it asks anything, in order.
    CurrentProblem check(const CurrentInput& in) const;
    // For a ticked lending of a non-TL unit: the stock held when it is below
    // the amount, else nullopt.
    std::optional<double> stockShortage(const CurrentInput& in) const;
    // The row and its posting or stock movement, in one transaction. The
    // checks of check() and stockShortage() are made again inside it.
    SaveResult save(const CurrentInput& in) const;
    // Rewrites only `adi`, `tarih1`, `tarih2` and `aciklama`; false when the
    // row is gone or the name is empty.
    bool correct(qint64 rowid, const QString& adi, const QDate& tarih1, const QDate& tarih2,
                 const QString& description) const;
    // Reverses a ticked row's movement and deletes the row, in one
    // transaction.
    RemoveResult remove(qint64 rowid) const;
    // The entry "Hesabı kapat" saves: the opposite direction for the
    // person's balance in the unit, taken now from the rows (nullopt when
    // it is 0).
    std::optional<CurrentInput> closingEntry(const QString& name, const QString& unit) const;
    // Deletes every row of the person in the unit and keeps their balance,
    // summed in the same transaction, as one row (none when it is 0).
    CompressResult compress(const QString& name, const QString& unit) const;

    // ---- reading
    std::optional<CurrentEntry> entry(qint64 rowid) const;
    bool any(const CurrentFilter& f) const;
    bool isEmpty() const { return !any(CurrentFilter::all()); }
    // Up to `limit` rows of the list that come before `before` (or the last
    // ones), in list order; `more` tells whether earlier ones exist.
    QList<CurrentEntry> pageBefore(const CurrentFilter& f, CurrentSort s, const CurrentEntry* before, int limit,
                                   bool* more) const;
    QList<CurrentEntry> rows(const CurrentFilter& f, CurrentSort s = CurrentSort::ByDate) const;
    // The nearest row before `from` (the end when null) matching `f`.
    std::optional<CurrentEntry> previous(const CurrentFilter& f, CurrentSort s, const CurrentEntry* from) const;

    // ---- texts
    static QString lentPostingText(const QString& name);     // "... borç olarak verdiniz"
    static QString borrowedPostingText(const QString& name); // "... borç olarak aldınız"
    static QString lentDeletedText(const QString& name);     // "... alacak kaydının silinmesi sonucu"
    static QString borrowedDeletedText(const QString& name); // "... borç kaydının silinmesi sonucu"

private:
    db::Database m_db;
};

} // namespace ajanda::accounts
