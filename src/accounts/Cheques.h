#pragma once

#include "accounts/CurrentAccounts.h"
#include "accounts/DueReminder.h"
#include "engine/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Cheques ("Ç") and promissory notes ("S") of table `cek` that the user
// received ("+") or gave ("-"). Saving one moves nothing; collecting a
// received one or paying a given one moves its amount once, at the user's
// choice: TL through postCashMovement (source "Çek senet"), any other unit
// as a stock movement through the stock ledger. Then the paper is marked
// done (`durum` "+") or deleted. A done paper cannot be corrected and is
// never collected twice; deleting a paper never reverses anything.
//
// Every writing call is one transaction: the row, and for a collection the
// posting or stock movement together with the done mark or the deletion.
// Once committed, events() hears of it: chequesChanged for the rows,
// cashMoved for a posting, stockChanged for a stock movement.
namespace ajanda::accounts {

inline constexpr int kBankLength = 50;
inline constexpr int kChequeNoLength = 25;
inline constexpr int kEndorsementLength = 25;
inline constexpr int kChequeTextLength = 255;

inline const QString kChequeSource = QStringLiteral("Çek senet");

struct Cheque {
    qint64 rowid = 0;
    QString ceksenet; // "Ç" cheque, "S" note
    QString adi;
    std::optional<QString> banka, cekno, ciro, aciklama;
    QString stokkodu;
    double miktar = 0;
    QDate tarih;
    QDate tarih2; // invalid for Null
    QString yer;  // "+" received, "-" given
    bool done = false; // `durum` "+"
    // The list key, as stored.
    QVariant keySort;
    QString keyTarih;

    bool isCheque() const { return ceksenet != QLatin1String("S"); }
    bool received() const { return yer == QLatin1String("+"); }
};

// What a save or a correction carries from the boxes.
struct ChequeInput {
    bool cheque = true;   // "Çek"; false: "Senet"
    bool received = true; // "Alınan"; false: "Verilen"
    QString adi;
    QString banka;
    QString cekno;
    QString ciro;         // kept only for a received paper
    QString unit = QStringLiteral("TL");
    double amount = 0;
    QDate tarih;
    QDate tarih2;         // invalid: no due date
    QString description;
};

// Why an action is refused, in the order a save checks them (the entry
// date and the due date before the issue date are asked about by the page).
enum class ChequeProblem {
    None,
    NoName,      // empty person
    NoAmount,    // empty, zero, negative or too large
    UnknownUnit, // neither "TL" nor a code of `kodlar`
    Done,        // the paper is already collected or paid
    StockShort,  // paying more than the stock holds, with the box ticked
    Missing,     // the row is gone
};

// The list orders, by the sort pop-up's index.
enum class ChequeSort { ByName = 0, ByBank = 1, ByAmount = 2, ByUnit = 3, ByDate = 4, ByDue = 5 };

// Which rows a list shows: our own condition with bound values.
struct ChequeFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static ChequeFilter all();
    static ChequeFilter direction(bool received);
    static ChequeFilter kind(bool cheque);
    static ChequeFilter kindAndDirection(bool cheque, bool received);
    // `field` is one of the table's fields, never the user's text.
    static ChequeFilter onDate(const QString& field, const QDate& d);
    static ChequeFilter amountIs(double v);
    static ChequeFilter textIs(const QString& field, const QString& value);
    static ChequeFilter textContains(const QString& field, const QString& value);
    // Both conditions.
    ChequeFilter operator&&(const ChequeFilter& other) const;
};

struct ChequeListing {
    ChequeFilter filter;
    ChequeSort sort = ChequeSort::ByDate;
};

// `borcalmenu1`: the listing of the sort pop-up's entry (0-9); nullopt for
// the separator and "İptal".
std::optional<ChequeListing> chequeMenuListing(int index);
// The right clicks on the direction and kind options.
ChequeListing chequeDirectionListing(bool received);
ChequeListing chequeKindListing(bool cheque);

// "Çek" or "Senet".
QString chequeKind(bool cheque);
// The done label: "TAHSİL EDİLDİ !!!" for a received paper, "ÖDENDİ !!!"
// for a given one.
QString chequeDoneText(bool received);
// NAME + " - " + BANK + " - " + NUMBER + " " + KIND + "in tahsilatı" (or
// "in ödenmesi"): the posting's and the stock movement's description.
QString chequeSettleText(const Cheque& c);
// The reminder of a due date: category 4 for a received paper, 3 for a
// given one. `amount` is already in the unit's format.
DueReminder chequeReminder(bool received, bool cheque, const QString& name, const QString& amount,
                           const QString& unit, const QDate& due);

struct ChequeSaveResult {
    ChequeProblem problem = ChequeProblem::None;
    qint64 rowid = 0;
};

struct SettleResult {
    ChequeProblem problem = ChequeProblem::None;
    double stock = 0;             // StockShort: the stock held
    std::optional<Cheque> cheque; // the paper as it was before
    bool deleted = false;
};

class Cheques {
public:
    explicit Cheques(db::Database db);
    Cheques(); // the open agenda

    const db::Database& database() const { return m_db; }

    // A name as it is kept: trimmed and cut to 25 characters.
    static QString personName(const QString& typed);

    // ---- units (as on the current accounts)
    std::optional<Unit> unit(const QString& typed) const;
    QStringList units() const;

    // ---- the boxes' lists: one index seek per distinct value
    QStringList persons() const;
    QStringList banks() const;

    // ---- papers
    // The checks of a save, in order.
    ChequeProblem check(const ChequeInput& in) const;
    // Appends the paper (`durum` Null); the checks are made again inside.
    ChequeSaveResult save(const ChequeInput& in) const;
    // Rewrites every field of an open paper from the boxes, after the
    // checks of a save; refused for a done paper.
    ChequeProblem correct(qint64 rowid, const ChequeInput& in) const;
    // Deletes the row; nothing is reversed, whatever its state.
    bool remove(qint64 rowid) const;
    // For paying a given paper in a unit other than TL with the box ticked:
    // the stock held when it is below the amount, else nullopt.
    std::optional<double> stockShortage(const Cheque& c, bool moveStock) const;
    // Collects a received or pays a given paper: with `moveStock` the cash
    // posting dated today (TL) or the stock movement dated today (any
    // other unit), then the done mark, or the deletion with
    // `deleteWhenDone`; all in one transaction.
    SettleResult settle(qint64 rowid, bool moveStock, bool deleteWhenDone) const;

    // ---- reading
    std::optional<Cheque> entry(qint64 rowid) const;
    bool any(const ChequeFilter& f) const;
    bool isEmpty() const { return !any(ChequeFilter::all()); }
    // Up to `limit` rows that come before `before` (or the last ones), in
    // list order; `more` tells whether earlier ones exist.
    QList<Cheque> pageBefore(const ChequeFilter& f, ChequeSort s, const Cheque* before, int limit, bool* more) const;
    QList<Cheque> rows(const ChequeFilter& f, ChequeSort s = ChequeSort::ByDate) const;
    // The nearest row before `from` (the end when null) matching `f`.
    std::optional<Cheque> previous(const ChequeFilter& f, ChequeSort s, const Cheque* from) const;

private:
    QStringList distinct(const QString& field) const;

    db::Database m_db;
};

} // namespace ajanda::accounts
