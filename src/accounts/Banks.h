#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Bank accounts (table `banka`): deposits ("+") into and withdrawals ("-")
// from a bank, in TL or a currency. A row saved with its box ticked took the
// money out of the cash box or the currency stock (a deposit) or put it back
// there (a withdrawal): TL through postCashMovement dated today, any other
// code through the stock ledger. The movement is reversed once when the row
// is deleted, never on a correction.
//
// Every writing call is one transaction: the row with its posting or stock
// movement, a deletion with its reversal, a compression with the balance it
// keeps. Once committed, events() hears of it: banksChanged for the rows,
// cashMoved for a posting, stockChanged for a stock movement.
//
// Bank names compare the Turkish way, ignoring letter case; a new row of a
// known bank is stored in the spelling already kept.
namespace ajanda::accounts {

inline constexpr int kBankNameLength = 50;

struct BankEntry {
    qint64 rowid = 0;
    QString banka;
    QString stokkodu;
    QDate tarih;
    double miktar = 0;
    QString yer; // "+" deposit, "-" withdrawal
    bool sec = false;
    std::optional<QString> aciklama;
    QDateTime saat;
    // The list key, as stored.
    QVariant keySort;
    QString keyTarih, keySaat;

    bool deposit() const { return yer == QLatin1String("+"); }
};

// What a save carries from the boxes.
struct BankInput {
    QString banka;
    QString currency = QStringLiteral("TL");
    double amount = 0;
    bool deposit = true;    // "YATIRI&LAN"; false: "ÇEKİ&LEN"
    QDate tarih;
    bool moveStock = true;  // "Kasa veya döviz stoklarından düş / stoklarına ekle"
    QString description;    // trimmed; empty stores Null
};

// Why a save or a deletion is refused, in the order a save checks them (the
// entry date, the overdraft and the clear box are asked about by the page).
enum class BankProblem {
    None,
    NoBank,        // empty bank
    NoAmount,      // empty, zero, negative or too large
    NoCurrency,    // an empty currency
    UnknownCode,   // a ticked movement of a code that is neither "TL" nor in `kodlar`
    StockShort,    // a ticked deposit beyond the currency stock
    StockBelowZero, // deleting a ticked withdrawal would take the stock below 0
    Missing,       // the row is gone
};

// The list orders of the sort pop-up, by its index.
enum class BankSort { ByBank = 0, ByDate = 1, ByCode = 2 };

// Which rows a list shows: our own condition with bound values.
struct BankFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static BankFilter all();
    static BankFilter deposits();    // yer "+"
    static BankFilter withdrawals(); // yer "-"
    static BankFilter onDate(const QDate& d);
    static BankFilter amountIs(double v);
    // `field` is one of the table's fields, never the user's text.
    static BankFilter textIs(const QString& field, const QString& value);
    static BankFilter textContains(const QString& field, const QString& value);
};

struct BankSaveResult {
    BankProblem problem = BankProblem::None;
    qint64 rowid = 0;
    double stock = 0; // StockShort: the stock held
};

struct BankRemoveResult {
    BankProblem problem = BankProblem::None;
    std::optional<BankEntry> entry; // the deleted row
};

struct BankCompressResult {
    bool found = false; // rows of the bank and currency existed
    double balance = 0; // what the one remaining row keeps (0: none written)
};

class Banks {
public:
    explicit Banks(db::Database db);
    Banks(); // the open agenda

    const db::Database& database() const { return m_db; }

    // A bank as it is kept: trimmed and cut to 50 characters.
    static QString bankName(const QString& typed);
    // A currency as it is kept: trimmed, Turkish upper case, cut to 20.
    static QString currencyCode(const QString& typed);
    // The currency box's fixed list: "TL", then the fourteen currencies.
    static QStringList fixedCurrencies();

    // ---- banks and balances
    // The distinct banks, in Turkish order: one index seek per bank.
    QStringList banks() const;
    // The stored spelling of a bank (any letter case), or nullopt.
    std::optional<QString> bank(const QString& name) const;
    // "Bu banka :": deposits − withdrawals of the bank in the currency.
    double balance(const QString& bank, const QString& currency) const;
    // "Tümü :": the same over every bank.
    double total(const QString& currency) const;

    // ---- entries
    // The checks a save makes before it asks anything, in order.
    BankProblem check(const BankInput& in) const;
    // For a ticked deposit of a currency: the stock held when it is below
    // the amount, else nullopt.
    std::optional<double> stockShortage(const BankInput& in) const;
    // The row and its posting or stock movement, in one transaction. The
    // checks of check() and stockShortage() are made again inside it.
    BankSaveResult save(const BankInput& in) const;
    // Rewrites only `banka`, `tarih` and `aciklama`; false when the row is
    // gone or the bank is empty.
    bool correct(qint64 rowid, const QString& banka, const QDate& tarih, const QString& description) const;
    // Reverses a ticked row's movement and deletes the row, in one
    // transaction.
    BankRemoveResult remove(qint64 rowid) const;
    // Deletes every row of the bank in the (upper-cased) currency and keeps
    // their balance, summed in the same transaction, as one row dated today
    // (none when it is 0). No cash or stock moves.
    BankCompressResult compress(const QString& bank, const QString& currency) const;

    // ---- reading
    std::optional<BankEntry> entry(qint64 rowid) const;
    bool any(const BankFilter& f) const;
    bool isEmpty() const { return !any(BankFilter::all()); }
    // Up to `limit` rows of the list that come before `before` (or the last
    // ones), in list order; `more` tells whether earlier ones exist.
    QList<BankEntry> pageBefore(const BankFilter& f, BankSort s, const BankEntry* before, int limit, bool* more) const;
    QList<BankEntry> rows(const BankFilter& f, BankSort s = BankSort::ByDate) const;
    // The nearest row before `from` (the end when null) matching `f`.
    std::optional<BankEntry> previous(const BankFilter& f, BankSort s, const BankEntry* from) const;

    // ---- texts
    static QString depositPostingText(const QString& bank);    // "... bankasına yatırdınız"
    static QString withdrawalPostingText(const QString& bank); // "... bankasından çektiniz"
    static QString depositDeletedText(const QString& bank);
    static QString withdrawalDeletedText(const QString& bank);
    static QString compressedText(); // the description of the row a compression keeps

private:
    db::Database m_db;
};

} // namespace ajanda::accounts
