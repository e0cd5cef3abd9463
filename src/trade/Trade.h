#pragma once

#include "trade/StockLedger.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// Purchases and sales of goods and currency: the `satis` rows with `yer`
// "-" (sales) and "+" (purchases), each with its stock change and, unless
// the entry says otherwise, its cash posting. The two sides are twins; one
// TradeKind names the sign, the cash direction and the texts of each, and
// one Trade class does the work for both.
//
// Every writing call is one transaction: the row, the stock of its code and
// the cash posting (postCashMovement on the same database) are written
// together or not at all. Once committed, events() tells of it: stockChanged
// always, cashMoved when a posting was made.
namespace ajanda::trade {

struct TradeKind {
    QString sign;   // `yer`: "-" / "+"
    QString source; // cash source: "Döviz satışları" / "Döviz alışları"
    bool purchase = false;

    static const TradeKind& sales();
    static const TradeKind& purchases();
};

// The gold, dollar and mark prices the profits are worked out with (the
// latest rates the window holds; 0 = no rate).
struct ProfitRates {
    double has = 0;
    double usd = 0;
    double dm = 0;
};

// The five result labels, as the window shows them ("1.250", "-0,25", "0").
struct Profit {
    QString maliyet, kartl, kargr, karusd, kardm;
    static Profit zero(); // all "0": what a box that is not a number gives
};

// ---------------------------------------------------------------- calculations

// `tutarhesap`: quantity × unit price in "#,##0" when both boxes hold a value
// other than "0"; "0" otherwise (also for text that is not a number).
QString tutarhesap(const QString& adet, const QString& birim);
// A typed total: the unit price total ÷ quantity in "#,##0"; nullopt (the
// unit price stays) when either box is empty or the quantity is "0".
std::optional<QString> unitFromTotal(const QString& tutar, const QString& adet);
// `karhesap`, the profit of a sale: cost = unit purchase value × quantity,
// profit = total − cost, and the profit in gold, dollars and marks ("0" for a
// rate of 0). A box that is not a number makes every figure "0".
Profit karhesap(const QString& tutar, const QString& adet, const QString& iscilik, const ProfitRates& rates);
// `karhesap2`, the gain of a purchase: market value = quantity × unit market
// value, gain = (market value − price paid) per unit × quantity.
Profit karhesap2(const QString& adet, const QString& iscilik, const QString& birim, const ProfitRates& rates);

// A quantity or amount box read as a number: "1.250" is 1250, "2,5" is 2.5;
// nullopt for an empty box or text that is not a number.
std::optional<double> boxNumber(const QString& text);

// ---------------------------------------------------------------- entries

// What a save or a correction carries from the boxes.
struct TradeInput {
    QDate tarih;
    QString code;        // as typed
    QString adet;        // the quantity box
    QString tutar;       // the total box
    QString iscilik;     // unit purchase value (sale) / unit market value (purchase)
    QString birim;       // unit sale price (sale) / unit price paid (purchase)
    QString aciklama;    // the note; empty stores Null
    bool noCash = false; // "Kasa hesaplarına yazma"
    Profit profit;       // the result labels as shown
};

// Why an entry is refused, in the order the window checks.
enum class TradeProblem {
    None,
    NoCode,          // the code box is empty
    UnknownCode,     // the code is not in `kodlar`
    NoQuantity,      // the quantity is empty, "0" or not a number
    NoStock,         // a sale of a code with nothing in stock
    BeyondStock,     // a sale of more than the stock
    CodeChanged,     // a correction that changes the code
    ChangeBelowZero, // a correction that would take the stock below 0
    DeleteBelowZero, // a purchase deletion that would take the stock below 0
    TooLarge,        // a number too large to store exactly
    Missing,         // the row is no longer there
};

struct TradeResult {
    TradeProblem problem = TradeProblem::None;
    qint64 rowid = 0;
    double stock = 0;      // the code's stock after the action (or at the refusal)
    QString code;          // the stored code (upper case)
    QString oldCode;       // CodeChanged: the code of the stored row
    bool posted = false;   // a cash movement was written
    bool ok() const { return problem == TradeProblem::None; }
};

// Which rows a list shows: our own condition with bound values, always
// within the kind's rows.
struct TradeFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static TradeFilter all();
    static TradeFilter onDate(const QDate& d);
    // `field` is one of the table's fields, never the user's text.
    static TradeFilter numberIs(const QString& field, double v);
    static TradeFilter textIs(const QString& field, const QString& value);
    static TradeFilter textContains(const QString& field, const QString& value);
};

class Trade {
public:
    Trade(const TradeKind& kind, db::Database db);
    explicit Trade(const TradeKind& kind); // the open agenda

    const TradeKind& kind() const { return *m_kind; }
    const db::Database& database() const { return m_db; }
    StockLedger stock() const { return StockLedger(m_db); }

    // ---- checks (the window asks its questions between them)
    // Code and quantity: NoCode, UnknownCode, NoQuantity.
    TradeProblem checkEntry(const TradeInput& in) const;
    // The stock of a new sale: NoStock, BeyondStock (never for a purchase).
    TradeResult checkStock(const TradeInput& in) const;
    // A correction of `rowid`: Missing, CodeChanged, ChangeBelowZero.
    TradeResult checkChange(qint64 rowid, const TradeInput& in) const;
    // A deletion of `rowid`: Missing, DeleteBelowZero.
    TradeResult checkRemove(qint64 rowid) const;
    // The loss question: the profit in TL is negative.
    static bool isLoss(const Profit& p);

    // ---- actions, each one transaction; every check above is made again
    // inside it, so a refusal writes nothing.
    // A new entry: its row, its stock change and, when the amount is not 0
    // and the box is clear, its posting dated the entry's date.
    TradeResult save(const TradeInput& in) const;
    // Rewrites an entry (the code may not change), recounts the code and
    // posts the cash difference dated today.
    TradeResult correct(qint64 rowid, const TradeInput& in) const;
    // Deletes an entry, recounts the code and posts the reversal dated today.
    TradeResult remove(qint64 rowid) const;

    // ---- reading
    std::optional<StockRow> entry(qint64 rowid) const;
    bool any(const TradeFilter& f) const;
    bool isEmpty() const { return !any(TradeFilter::all()); }
    // Up to `limit` entries of the list just before `before` (the last ones
    // when null), in list order (tarih, saat, insertion); `more` tells whether
    // earlier ones exist. Reads only that page, through the (yer, tarih,
    // saat) index, whatever the size or the mix of the table.
    QList<StockRow> pageBefore(const TradeFilter& f, const StockRow* before, int limit, bool* more) const;
    QList<StockRow> rows(const TradeFilter& f) const; // the whole list
    // The nearest entry before `from` (from the end when null) matching `f`.
    std::optional<StockRow> previous(const TradeFilter& f, const StockRow* from) const;
    // The first entry of a date in list order.
    std::optional<StockRow> firstOfDate(const QDate& d) const;

    // ---- texts
    QString newPostingText(const QString& code, double adet) const;
    QString raisedPostingText() const;  // NOW + ...
    QString loweredPostingText() const; // NOW + ...
    QString deletedPostingText() const; // NOW + ...
    // The date in dateFormat, a blank and "HH:mm:ss" of the clock's now.
    static QString nowText();

private:
    StockRow rowFrom(const TradeInput& in, const StockCode& c) const;
    void post(const QDate& date, bool in, double amount, const QString& description) const;
    void notify(bool posted) const;
    static bool tooLarge(const StockRow& r);
    QString select() const;

    const TradeKind* m_kind;
    db::Database m_db;
};

} // namespace ajanda::trade
