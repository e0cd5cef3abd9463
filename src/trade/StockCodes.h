#pragma once

#include "trade/StockLedger.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The stock codes of `kodlar` as the stock page keeps them: a new code with
// its standard values and, when it comes with an opening quantity, its
// opening purchase and stock; a change of a code's fields that carries a new
// group into the code's entries; the deletion of a code nothing uses; and
// the listings of the stock list. Each writing call is one transaction and,
// once committed, tells events() (stockCodesChanged, and stockChanged when
// stock moved).
namespace ajanda::trade {

// What the stock page's boxes hold when a code is stored or changed.
struct CodeInput {
    QString code;      // as typed
    QString grup;      // as typed; trimmed and cut to 10 characters
    QString cinsi;     // as typed; trimmed
    QString miktar;    // standard quantity
    QString al;        // standard unit purchase value, TL
    QString sat;       // standard unit sale value, TL
    QString ilkmevcut; // quantity held when the code is introduced
};

// The four standard-value boxes, in the order the page shows them.
enum StandardField { Miktar, Al, Sat, IlkMevcut };

// Why a code action is refused, in the order the page checks.
enum class CodeProblem {
    None,
    NoCode,       // the code box is empty
    TlCode,       // "TL" in any letter case
    Exists,       // a new code that is already there (any letter case)
    Missing,      // a change or a deletion of a code that is not there
    BadNumber,    // a standard-value box holds no number (or a negative one); `field` names it
    TooLarge,     // a standard value too large to keep exactly; `field` names it
    Standard,     // a deletion of a standard currency code
    HasSales,     // a deletion of a code with sale rows
    HasPurchases, // a deletion of a code with purchase rows (the opening one included)
};

struct CodeResult {
    CodeProblem problem = CodeProblem::None;
    QString code;      // the code as it is kept (upper case)
    int field = -1;    // BadNumber, TooLarge: a StandardField
    double stock = 0;  // the code's stock after the action
    qint64 opening = 0; // define: the opening purchase row, 0 when none
    int carried = 0;   // change: entries whose group was changed
    bool ok() const { return problem == CodeProblem::None; }
};

// How a change of a code's group reaches its entries.
struct GroupCarry {
    enum Mode {
        None,     // the group stays as it was: nothing to carry
        Matching, // the entries of the old group take the new one (asked first)
        All,      // the code had no group: every entry takes the new one (not asked)
    };
    Mode mode = None;
    QString oldGroup, newGroup; // as kept (Null as empty)
    bool ask() const { return mode == Matching; }

    // What a change from `oldGroup` to the typed `newGroup` carries: the
    // question when the code had a group and the new text differs; every
    // entry, without a question, when it had none and now gets one.
    static GroupCarry of(const QString& oldGroup, const QString& newGroup);
};

// Which codes the stock list shows: our own condition with bound values.
struct CodeFilter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static CodeFilter all();     // ">= 0"
    static CodeFilter inStock(); // "> 0"
    // The "stocklist" choice: every code ("0", the default) or those in stock.
    static CodeFilter bySetting();
    static CodeFilter groupIs(const QString& group);
    static CodeFilter descriptionIs(const QString& cinsi);
    static CodeFilter descriptionContains(const QString& cinsi);
};

// A row of the stock list: a code and its place in `kodlar`.
struct CodeRow {
    qint64 rowid = 0;
    StockCode code;
};

class StockCodes {
public:
    explicit StockCodes(db::Database db);
    StockCodes(); // the open agenda

    const db::Database& database() const { return m_db; }
    StockLedger ledger() const { return StockLedger(m_db); }

    // A group as it is kept: trimmed, cut to its first 10 characters.
    static QString groupKey(const QString& typed);
    // A description as it is kept: trimmed, at most 25 characters.
    static QString descriptionKey(const QString& typed);
    // "İlk mevcut": the note of an opening purchase.
    static QString openingNote();

    // ---- checks (the page asks its questions between them)
    // A new code: NoCode, TlCode, Exists, BadNumber, TooLarge.
    CodeResult checkNew(const CodeInput& in) const;
    // A change: NoCode, Missing, BadNumber, TooLarge; `carry` gets what the
    // group change would carry.
    CodeResult checkChange(const CodeInput& in, GroupCarry* carry = nullptr) const;
    // A deletion: NoCode, Missing, Standard, HasSales, HasPurchases (sales
    // looked at first).
    CodeResult checkRemove(const QString& code) const;

    // ---- actions, one transaction each; the checks are made again inside.
    // `sira` is the last one + 1; with an opening quantity other than 0 the
    // opening purchase (dated today, amount 0, not in the cash box) and the
    // stock are written too.
    CodeResult define(const CodeInput& in) const;
    // Stores the fields (never the code, `sira`, `tur` or `stok`) and
    // carries the group into the code's entries as GroupCarry::of says.
    CodeResult change(const CodeInput& in) const;
    CodeResult remove(const QString& code) const;

    // ---- listings
    // The codes of a filter in `sira` order.
    QList<StockCode> list(const CodeFilter& f) const;
    bool any(const CodeFilter& f) const;
    // Up to `limit` codes of the list just before `before` (the last ones
    // when null), in list order (`sira`, then insertion); `more` tells
    // whether earlier ones exist.
    QList<CodeRow> pageBefore(const CodeFilter& f, const CodeRow* before, int limit, bool* more) const;
    // The code's row in the list order, for moving the list to it.
    std::optional<CodeRow> row(const QString& code) const;

private:
    struct Values {
        std::optional<double> v[4];
    };
    CodeResult readValues(const CodeInput& in, Values* out) const;
    void notify(bool stockMoved) const;

    db::Database m_db;
};

} // namespace ajanda::trade
