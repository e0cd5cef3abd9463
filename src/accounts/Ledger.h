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

// The expense and income ledgers: tables `masraf` and `gelir`, their item
// tables `masrafadi` and `geliradi`, and the cash postings every entry makes.
// The two ledgers are twins; one LedgerKind names the tables, fields, words
// and posting texts of each, and one Ledger class does the work for both.
//
// Every writing call is one transaction: an entry and its cash posting, an
// item and every entry under it. Postings go through postCashMovement on the
// ledger's own database, inside the entry's transaction.
// Once a change is committed, events() tells of it: expensesChanged /
// incomesChanged for entries, expenseItemsChanged / incomeItemsChanged for
// items (a renamed or deleted item changes its entries too).
namespace ajanda::accounts {

struct LedgerKind {
    QString table;       // "masraf" / "gelir"
    QString itemField;   // "masrafadi" / "geliradi" (also the item table)
    QString amountField; // "gider" / "gelir"
    QString groupField;  // "gidgrup" / "gelgrup"
    QString newSign;     // cash direction of a new entry: "-" / "+"
    QString source;      // "Gider kayıtları" / "Gelir kayıtları"
    QString word;        // "gider" / "gelir"
    QString Word;        // "Gider" / "Gelir"
    QString words;       // "giderler" / "gelirler"
    QString Words;       // "Giderler" / "Gelirler"
    bool income = false;

    static const LedgerKind& expenses();
    static const LedgerKind& incomes();
};

// The gold, dollar and mark prices used for an entry (0 = no rate).
struct EntryRates {
    double has = 0;
    double usd = 0;
    double dm = 0;
};

// Two decimals, halves away from zero, the value read as the decimal number
// it stands for (1.005 gives 1.01 although its binary neighbour is below).
double roundCents(double value);
// amount / rate rounded by roundCents; nullopt (Null) when the rate is 0.
// What a page shows before saving and what is stored both come from here.
std::optional<double> equivalent(double amount, double rate);

struct LedgerEntry {
    qint64 rowid = 0;
    QDate tarih;
    QDateTime saat;
    QString ay, yil;
    QString item;
    QString group; // empty for Null
    double amount = 0;
    EntryRates rates;
    std::optional<double> mhas, musd, mdm;
    std::optional<QString> aciklama; // nullopt for Null
    // The list key, as stored.
    QVariant keySort;
    QString keyTarih, keySaat;
};

// What a save or a correction carries from the boxes.
struct EntryInput {
    QString item;
    QDate tarih;
    double amount = 0;
    EntryRates rates;
    QString description; // trimmed; empty stores Null
};

// Why an entry is refused, in the order it is checked (the entry date is
// asked about by the window between UnknownItem and NoAmount).
enum class LedgerProblem { None, NoItem, UnknownItem, NoAmount };

// The list orders of the sort pop-up, by its index.
enum class LedgerSort { ByDate = 0, ByItem = 1, ByAmount = 2, ByGroup = 3 };

// Which entries a list shows: our own condition with bound values.
struct LedgerFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static LedgerFilter all();
    static LedgerFilter onDate(const QDate& d);
    // `field` is one of the kind's fields, never the user's text.
    static LedgerFilter amountIs(const QString& field, double v);
    static LedgerFilter textIs(const QString& field, const QString& value);
    static LedgerFilter textContains(const QString& field, const QString& value);
};

struct DayTotals {
    double tl = 0, has = 0, usd = 0, dm = 0;
};

// Outcomes of the item commands.
enum class ItemResult {
    Ok,
    EmptyName,   // no name given
    Exists,      // add: the name is there already; rename: NEW is another item
    Missing,     // the item (OLD) is not in the item table
    NoChange,    // rename with the same name and group
};

class Ledger {
public:
    Ledger(const LedgerKind& kind, db::Database db);
    explicit Ledger(const LedgerKind& kind); // the open agenda

    const LedgerKind& kind() const { return *m_kind; }
    const db::Database& database() const { return m_db; }

    // Names as they are kept: trimmed, cut to 25 / 10, Turkish upper case.
    static QString itemName(const QString& typed);
    static QString groupName(const QString& typed);

    // ---- items
    QStringList items() const;  // by name
    QStringList groups() const; // distinct, not Null, in order
    bool hasItems() const;
    // The stored name and group of an item (any letter case), or nullopt.
    std::optional<std::pair<QString, QString>> item(const QString& name) const;
    ItemResult addItem(const QString& name, const QString& group) const;
    // Renames an item and/or changes its group; every entry of OLD follows.
    ItemResult changeItem(const QString& oldName, const QString& newName, const QString& newGroup) const;
    // Deletes an item and every entry under it (no postings). Entries deleted.
    int deleteItem(const QString& name) const;

    // ---- entries
    LedgerProblem check(const EntryInput& in) const;
    // A new entry and its posting (dated the entry's date). The row's id.
    qint64 save(const EntryInput& in) const;
    // Rewrites an entry; a changed amount posts the difference dated today.
    // False when the row is gone.
    bool correct(qint64 rowid, const EntryInput& in) const;
    // Deletes an entry and posts its counter-row dated today; the deleted
    // entry, or nullopt when it was gone.
    std::optional<LedgerEntry> remove(qint64 rowid) const;

    // ---- reading
    std::optional<LedgerEntry> entry(qint64 rowid) const;
    bool any(const LedgerFilter& f) const;
    bool isEmpty() const { return !any(LedgerFilter::all()); }
    // Up to `limit` entries of the list that come before `before` (or the
    // last ones), in list order; `more` tells whether earlier ones exist.
    QList<LedgerEntry> pageBefore(const LedgerFilter& f, LedgerSort s, const LedgerEntry* before, int limit,
                                  bool* more) const;
    QList<LedgerEntry> rows(const LedgerFilter& f, LedgerSort s = LedgerSort::ByDate) const; // the whole list
    // Every entry of the list in list order, one at a time off the query (a
    // file export); `visit` returns false to stop.
    void forEachRow(const LedgerFilter& f, LedgerSort s, const std::function<bool(const LedgerEntry&)>& visit) const;
    // The nearest entry before `from` (the end when null) matching `f`.
    std::optional<LedgerEntry> previous(const LedgerFilter& f, LedgerSort s, const LedgerEntry* from) const;
    DayTotals dayTotals(const QDate& d) const;

    // ---- texts
    QString newPostingText(const QString& item) const;
    QString raisedPostingText(const QString& item) const;  // NOW + ...
    QString loweredPostingText(const QString& item) const; // NOW + ...
    QString deletedPostingText(const QString& item) const; // NOW + ...

private:
    void post(const QDate& date, const QString& sign, double amount, const QString& description) const;
    void write(qint64 rowid, const EntryInput& in, const QString& item, const QString& group) const;
    QString select() const;
    QString listSelect(const QString& key) const; // the list's SELECT for a sort key
    const LedgerKind* m_kind;
    db::Database m_db;
};

} // namespace ajanda::accounts
