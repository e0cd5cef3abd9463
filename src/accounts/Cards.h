#pragma once

#include "accounts/Ledger.h"
#include "engine/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Credit cards: the user's cards (table `kartlar`: number, kind, limit) and
// their movements (table `kredi`): purchases ("-") made with a card, which
// move no cash, and payments ("+") made to it, each of which is at the same
// time an expense under a chosen expense item (`masraf` with its cash
// posting, written through the expense ledger).
//
// Every writing call is one transaction: a card, a card with all its
// movements, a movement, a payment with its expense and posting, a
// compression. Once committed, events() hears of it: cardsChanged for cards
// and movements; a payment's expense also tells expensesChanged and
// cashMoved, as the expense page's save does.
namespace ajanda::accounts {

inline constexpr int kCardNumberLength = 50;
inline constexpr int kCardKindLength = 20;
inline constexpr int kFirmLength = 50;

struct Card {
    QString kartno;
    QString kartcins; // empty for Null
    double limit = 0;
};

struct CardMovement {
    qint64 rowid = 0;
    QString kartno;
    QString kartcins;
    QString yer; // "-" purchase, "+" payment
    QString firmaadi; // empty for Null
    QString gideradi; // empty for Null
    QDate tarih;
    double miktar = 0;
    std::optional<QString> aciklama;
    QDateTime saat;
    // The list key, as stored.
    QVariant keySort;
    QString keyTarih, keySaat;

    bool payment() const { return yer == QLatin1String("+"); }
};

// A purchase made with a card.
struct PurchaseInput {
    QString kartno;
    QString firm;
    double amount = 0;
    QDate tarih;
    QString description; // trimmed; empty stores Null
};

// A payment made to a card, saved also as an expense under `item`, at the
// rates the expense page holds.
struct PaymentInput {
    QString kartno;
    QString item;
    double amount = 0;
    QDate tarih;
    QString description;
    EntryRates rates;
};

// Why a card command or a movement is refused, in the order the checks run
// (the entry date and the limit are asked about by the page).
enum class CardProblem {
    None,
    NoNumber,    // empty card number
    NoLimit,     // empty, zero, negative or too large limit
    NoKind,      // empty card kind
    Exists,      // adding a number already there
    UnknownCard, // a number not in `kartlar`
    NoFirm,      // a purchase without its firm
    NoAmount,    // empty, zero, negative or too large amount
    NoItem,      // a payment without its expense item
    UnknownItem, // an expense item not in `masrafadi`
    NotValid,    // compressing a card without a positive remaining limit
    Missing,     // the movement is gone
    NoRows,      // compressing a card without movements
};

// The list orders of the sort pop-up (index 0) and the date order.
enum class CardSort { ByDate, ByNumber };

// Which rows a list shows: our own condition with bound values.
struct CardFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static CardFilter all();
    static CardFilter purchases(); // yer "-"
    static CardFilter payments();  // yer "+"
    static CardFilter onDate(const QDate& d);
    static CardFilter amountIs(double v);
    // `field` is one of the table's fields, never the user's text.
    static CardFilter textIs(const QString& field, const QString& value);
    static CardFilter textContains(const QString& field, const QString& value);
    // Both conditions.
    CardFilter operator&&(const CardFilter& other) const;
};

struct CardSaveResult {
    CardProblem problem = CardProblem::None;
    qint64 rowid = 0;        // the `kredi` row
    qint64 expenseRowid = 0; // a payment's `masraf` row
};

struct CardCompressResult {
    CardProblem problem = CardProblem::None;
    // The one row written: "-" limit − remaining, or "+" remaining − limit;
    // empty sign when none was needed.
    QString yer;
    double amount = 0;
};

class Cards {
public:
    explicit Cards(db::Database db);
    Cards(); // the open agenda

    const db::Database& database() const { return m_db; }

    // As they are kept: trimmed and cut to their lengths.
    static QString cardNumber(const QString& typed);
    static QString cardKind(const QString& typed);
    static QString firmName(const QString& typed);

    // ---- cards
    QStringList numbers() const; // by number
    QStringList kinds() const;   // distinct, not Null, in order
    // The distinct firms of the movements: one index seek per firm.
    QStringList firms() const;
    bool hasCards() const;
    std::optional<Card> card(const QString& number) const;
    // "Ekle": the checks (number, limit, kind, a number already there), then the card.
    CardProblem addCard(const QString& number, const QString& kind, double limit) const;
    // "Düzelt": the same checks, the card must be there; rewrites kind and limit.
    CardProblem changeCard(const QString& number, const QString& kind, double limit) const;
    // "Sil": the card and every movement of its number, in one transaction.
    // Expenses saved for its payments stay.
    CardProblem removeCard(const QString& number) const;
    // "Kalan :": limit + payments − purchases over the card's number (its
    // kind plays no part, so a corrected kind keeps the card's history).
    double remaining(const QString& number) const;

    // ---- movements
    CardProblem checkPurchase(const PurchaseInput& in) const;
    CardProblem checkPayment(const PaymentInput& in) const;
    // A purchase above the remaining limit (`oldAmount`: what a corrected
    // purchase counted before).
    bool overLimit(const QString& number, double amount, double oldAmount = 0) const;
    CardSaveResult savePurchase(const PurchaseInput& in) const;
    // The `kredi` row, the `masraf` row and its cash posting, in one
    // transaction; the checks of checkPayment() run inside it first.
    CardSaveResult savePayment(const PaymentInput& in) const;
    // A purchase's firm, date, amount and description; a payment's date and
    // description (its expense is not touched). False when the row is gone.
    CardProblem correctPurchase(qint64 rowid, const QString& firm, const QDate& tarih, double amount,
                                const QString& description) const;
    CardProblem correctPayment(qint64 rowid, const QDate& tarih, const QString& description) const;
    // Deletes one movement; a payment's expense stays.
    std::optional<CardMovement> remove(qint64 rowid) const;
    // Deletes every movement of the card and keeps its remaining limit,
    // both taken from the database in the same transaction, with one row
    // dated today (firm "DEVİR"); refused when the remaining limit is not
    // above 0.
    CardCompressResult compress(const QString& number) const;

    // ---- reading
    std::optional<CardMovement> movement(qint64 rowid) const;
    bool any(const CardFilter& f) const;
    bool isEmpty() const { return !any(CardFilter::all()); }
    QList<CardMovement> pageBefore(const CardFilter& f, CardSort s, const CardMovement* before, int limit,
                                   bool* more) const;
    QList<CardMovement> rows(const CardFilter& f, CardSort s = CardSort::ByDate) const;
    std::optional<CardMovement> previous(const CardFilter& f, CardSort s, const CardMovement* from) const;

    static QString carryOverFirm();  // "DEVİR"
    static QString compressedText(); // the description of the carry-over row

private:
    CardProblem checkCard(const QString& number, const QString& kind, double limit) const;
    db::Database m_db;
};

} // namespace ajanda::accounts
