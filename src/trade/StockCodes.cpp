/*
 * Keeps the stock codes of `kodlar`: it checks and writes new codes, changes to a code's fields
 * and deletions, and pages through the codes for the stock list. Each write (define, change,
 * remove) opens a transaction, runs its check again inside it so the check and the write see the
 * same rows, commits, and only then calls notify. The checks share readValues to parse the four
 * standard-value boxes. They rely on StockLedger for code keys, lookups, the opening purchase row
 * and the stock change. Listings join a CodeFilter's where text and bound values into SQL and read
 * rows back through readCodeRow, in the column order of kCodeColumns.
 */
#include "trade/StockCodes.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/SettingKeys.h"
#include "core/Settings.h"
#include "engine/TurkishText.h"
#include "trade/Trade.h"

namespace ajanda::trade {

namespace {

// groupKey cuts a trimmed group to this many characters and trims again, so a space that lands at
// the cut is dropped.
constexpr int kGroupLength = 10;
constexpr int kDescriptionLength = 25;

// readCodeRow reads by position in this list; rowid is first, so every other index is one higher
// than in StockLedger's readCode.
const QString kCodeColumns =
    QStringLiteral("rowid, stokkodu, cinsi, sira, tur, stok, miktar, al, sat, grup, ilkmevcut");

// A Null column becomes nullopt, so an empty standard value stays distinct from a stored 0.
std::optional<double> number(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Null text and Null stok read as "" and 0; the optional standard values go through number() so
// Null survives.
CodeRow readCodeRow(const db::Statement& st)
{
    CodeRow r;
    r.rowid = st.value(0).toLongLong();
    StockCode& c = r.code;
    c.stokkodu = st.value(1).toString();
    c.cinsi = st.value(2).toString();
    c.sira = st.value(3).toInt();
    c.tur = st.value(4).toString();
    c.stok = st.value(5).toDouble();
    c.miktar = number(st.value(6));
    c.al = number(st.value(7));
    c.sat = number(st.value(8));
    c.grup = st.value(9).toString();
    c.ilkmevcut = number(st.value(10));
    return r;
}

// Empty text is written as Null, so `grup` and `cinsi` are never stored as ''.
QVariant nullable(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant nullable(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// Only meaningful after codeKey has upper-cased the text, so a typed "tl" matches too.
bool isTl(const QString& key)
{
    return key == QLatin1String("TL");
}

} // namespace

// ---------------------------------------------------------------- group carry

GroupCarry GroupCarry::of(const QString& oldGroup, const QString& newGroup)
{
    GroupCarry g;
    g.oldGroup = oldGroup;
    g.newGroup = StockCodes::groupKey(newGroup);
    // Examples: old "A", typed " A " gives key "A" and mode None; old "A", typed "B" (or "",
    // carrying Null) gives Matching; old "", typed "B" gives All; old "", typed "" stays None.
    if (!oldGroup.isEmpty()) {
        if (g.newGroup != oldGroup)
            g.mode = Matching;
    } else if (!g.newGroup.isEmpty()) {
        g.mode = All;
    }
    return g;
}

// ---------------------------------------------------------------- filters

CodeFilter CodeFilter::all()
{
    // The default where "1" matches every row.
    return {};
}

CodeFilter CodeFilter::inStock()
{
    return {QStringLiteral("stok > 0"), {}};
}

CodeFilter CodeFilter::bySetting()
{
    // The setting is read on each call, so a changed choice takes effect on the next listing.
    return core::Settings().isOn(core::keys::StockListRemainingOnly) ? inStock() : all();
}

CodeFilter CodeFilter::groupIs(const QString& group)
{
    // Text columns compare by the Turkish collation: any letter case.
    return {QStringLiteral("grup = ?"), {group}};
}

// The argument is bound as given; callers pass it through descriptionKey if it must match the
// stored form.
CodeFilter CodeFilter::descriptionIs(const QString& cinsi)
{
    return {QStringLiteral("cinsi = ?"), {cinsi}};
}

CodeFilter CodeFilter::descriptionContains(const QString& cinsi)
{
    // The SQL and bound values of text::contains are taken over unchanged.
    const text::Condition c = text::contains(QStringLiteral("cinsi"), cinsi);
    return {c.sql, c.params};
}

// ---------------------------------------------------------------- codes

StockCodes::StockCodes(db::Database db) : m_db(std::move(db)) {}

StockCodes::StockCodes() : StockCodes(core::app().jetDatabase) {}

QString StockCodes::groupKey(const QString& typed)
{
    // Example: "  Bilezik 22 ayar" is trimmed, then cut to "Bilezik 22".
    return typed.trimmed().left(kGroupLength).trimmed();
}

QString StockCodes::descriptionKey(const QString& typed)
{
    return typed.trimmed().left(kDescriptionLength).trimmed();
}

QString StockCodes::openingNote()
{
    return QStringLiteral("İlk mevcut");
}

CodeResult StockCodes::readValues(const CodeInput& in, Values* out) const
{
    CodeResult r;
    // Index i matches StandardField (Miktar, Al, Sat, IlkMevcut), so `field` and `out->v[i]` use
    // the page's box order.
    const QString* texts[4] = {&in.miktar, &in.al, &in.sat, &in.ilkmevcut};
    for (int i = 0; i < 4; ++i) {
        const QString t = texts[i]->trimmed();
        // An empty box is no value (Null), not 0.
        if (t.isEmpty()) {
            out->v[i].reset();
            continue;
        }
        const auto v = boxNumber(t);
        // Returns at the first failing box; later slots of `out` are left untouched.
        if (!v || *v < 0) {
            r.problem = CodeProblem::BadNumber;
            r.field = i;
            return r;
        }
        // Non-finite values and magnitudes of kLargestStored or more are refused.
        if (!storable(*v)) {
            r.problem = CodeProblem::TooLarge;
            r.field = i;
            return r;
        }
        // The settled value is stored, so binary noise never reaches the table.
        out->v[i] = settleQuantity(*v);
    }
    return r;
}

CodeResult StockCodes::checkNew(const CodeInput& in) const
{
    CodeResult r;
    // Checks run in CodeProblem order: empty code, "TL", an existing code, then the values.
    r.code = StockLedger::codeKey(in.code);
    if (r.code.isEmpty()) {
        r.problem = CodeProblem::NoCode;
        return r;
    }
    if (isTl(r.code)) {
        r.problem = CodeProblem::TlCode;
        return r;
    }
    // On Exists, `code` is set to the spelling stored in `kodlar`.
    if (const auto c = ledger().code(r.code)) {
        r.problem = CodeProblem::Exists;
        r.code = c->stokkodu;
        return r;
    }
    Values v;
    const CodeResult n = readValues(in, &v);
    // Only the problem and field are copied; `r.code` keeps the new key.
    if (!n.ok()) {
        r.problem = n.problem;
        r.field = n.field;
    }
    return r;
}

CodeResult StockCodes::checkChange(const CodeInput& in, GroupCarry* carry) const
{
    CodeResult r;
    r.code = StockLedger::codeKey(in.code);
    if (r.code.isEmpty()) {
        r.problem = CodeProblem::NoCode;
        return r;
    }
    const auto c = ledger().code(r.code);
    if (!c) {
        r.problem = CodeProblem::Missing;
        return r;
    }
    // From here on, `code` is the stored spelling, which change() uses in its WHERE clauses.
    r.code = c->stokkodu;
    r.stock = c->stok;
    Values v;
    const CodeResult n = readValues(in, &v);
    if (!n.ok()) {
        r.problem = n.problem;
        r.field = n.field;
        return r;
    }
    // `carry` is filled only when the values pass, and only if the caller asked for it.
    if (carry)
        *carry = GroupCarry::of(c->grup, in.grup);
    return r;
}

CodeResult StockCodes::checkRemove(const QString& code) const
{
    CodeResult r;
    r.code = StockLedger::codeKey(code);
    if (r.code.isEmpty()) {
        r.problem = CodeProblem::NoCode;
        return r;
    }
    const auto c = ledger().code(r.code);
    if (!c) {
        r.problem = CodeProblem::Missing;
        return r;
    }
    r.code = c->stokkodu;
    r.stock = c->stok;
    // Codes with `tur` "D" are refused before the usage queries run.
    if (c->isCurrency()) {
        r.problem = CodeProblem::Standard;
        return r;
    }
    // Tells whether any `satis` row of the code has the given direction; `+yer` serves the same
    // planner purpose as in countQuery.
    auto used = [&](const char* yer) {
        return m_db
                   .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM satis WHERE stokkodu = ? AND +yer = ?)"),
                           {c->stokkodu, QString::fromLatin1(yer)})
                   .toInt()
            != 0;
    };
    // Sales are looked at first, so a code with both sales and purchases reports HasSales. An
    // opening purchase written by define counts as a purchase.
    if (used("-"))
        r.problem = CodeProblem::HasSales;
    else if (used("+"))
        r.problem = CodeProblem::HasPurchases;
    return r;
}

CodeResult StockCodes::define(const CodeInput& in) const
{
    // The transaction is opened before checkNew so no other write can slip between the check and
    // the insert; a refused check returns without commit.
    db::Transaction t = m_db.transaction();
    CodeResult r = checkNew(in);
    if (!r.ok())
        return r;
    Values v;
    // The result is ignored because checkNew has already parsed the same input.
    readValues(in, &v);
    const QString grup = groupKey(in.grup);
    const QString cinsi = descriptionKey(in.cinsi);
    // One more than the largest `sira`, or 1 on an empty table, so a new code goes to the end of
    // the list.
    const int sira = m_db.scalar(QStringLiteral("SELECT coalesce(max(sira), 0) + 1 FROM kodlar")).toInt();
    m_db.execute(QStringLiteral("INSERT INTO kodlar (sira, stokkodu, grup, cinsi, miktar, al, sat, ilkmevcut) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {sira, r.code, nullable(grup), nullable(cinsi), nullable(v.v[Miktar]), nullable(v.v[Al]),
                  nullable(v.v[Sat]), nullable(v.v[IlkMevcut])});
    // An absent opening quantity or 0 writes no movement row.
    const double opening = v.v[IlkMevcut].value_or(0);
    if (opening != 0) {
        // Stored as a purchase of the purchases page would be, for nothing
        // paid and outside the cash box.
        const double unit = v.v[Al].value_or(0);
        const QDate today = core::Clock::today();
        StockRow row;
        row.tarih = today;
        row.stokkodu = r.code;
        if (!cinsi.isEmpty())
            row.cinsi = cinsi;
        if (!grup.isEmpty())
            row.grup = grup;
        row.adet = opening;
        row.tutar = 0;
        row.iscilik = unit;
        row.birim = unit;
        row.maliyet = row.kartl = row.kargr = row.karusd = row.kardm = 0.0;
        row.aciklama = openingNote();
        // "1" keeps the row out of the cash box.
        row.kasa = QStringLiteral("1");
        row.yer = TradeKind::purchases().sign;
        const StockLedger l = ledger();
        // insert() leaves the stock alone, so change() adds the opening quantity separately.
        r.opening = l.insert(row);
        l.change(r.code, opening);
    }
    // Read back after the writes, so the result shows the stock as stored.
    r.stock = ledger().stock(r.code);
    t.commit();
    // stockChanged is added only when an opening row was written.
    notify(opening != 0);
    return r;
}

CodeResult StockCodes::change(const CodeInput& in) const
{
    db::Transaction t = m_db.transaction();
    GroupCarry carry;
    CodeResult r = checkChange(in, &carry);
    if (!r.ok())
        return r;
    Values v;
    readValues(in, &v);
    // The code, `sira`, `tur` and `stok` are not touched. The group is already in groupKey form
    // from GroupCarry::of.
    m_db.execute(QStringLiteral("UPDATE kodlar SET grup = ?, cinsi = ?, miktar = ?, al = ?, sat = ?, ilkmevcut = ? "
                                "WHERE stokkodu = ?"),
                 {nullable(carry.newGroup), nullable(descriptionKey(in.cinsi)), nullable(v.v[Miktar]),
                  nullable(v.v[Al]), nullable(v.v[Sat]), nullable(v.v[IlkMevcut]), r.code});
    // Matching regroups only the entries still in the old group; All regroups every entry of the
    // code. `carried` is the count that execute returns.
    if (carry.mode == GroupCarry::Matching)
        r.carried = m_db.execute(QStringLiteral("UPDATE satis SET grup = ? WHERE stokkodu = ? AND grup = ?"),
                                 {nullable(carry.newGroup), r.code, carry.oldGroup});
    else if (carry.mode == GroupCarry::All)
        r.carried = m_db.execute(QStringLiteral("UPDATE satis SET grup = ? WHERE stokkodu = ?"),
                                 {nullable(carry.newGroup), r.code});
    t.commit();
    // Regrouped `satis` rows also count as a stock change for listeners.
    notify(r.carried > 0);
    return r;
}

CodeResult StockCodes::remove(const QString& code) const
{
    db::Transaction t = m_db.transaction();
    CodeResult r = checkRemove(code);
    if (!r.ok())
        return r;
    // Only the `kodlar` row is deleted; checkRemove has refused any code that still has movement
    // rows.
    m_db.execute(QStringLiteral("DELETE FROM kodlar WHERE stokkodu = ?"), {r.code});
    t.commit();
    notify(false);
    return r;
}

void StockCodes::notify(bool stockMoved) const
{
    // Deferred until the transaction on m_db commits.
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::stockCodesChanged);
    if (stockMoved)
        ledger().notifyChanged();
}

// ---------------------------------------------------------------- listings

QList<StockCode> StockCodes::list(const CodeFilter& f) const
{
    // The filter is wrapped in parentheses so an OR inside it cannot bind with the rest. rowid
    // breaks ties in `sira`, in insertion order.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + kCodeColumns + QStringLiteral(" FROM kodlar WHERE (")
                                    + f.where + QStringLiteral(") ORDER BY sira, rowid"));
    st.bind(f.params);
    QList<StockCode> out;
    while (st.next())
        out << readCodeRow(st).code;
    return out;
}

bool StockCodes::any(const CodeFilter& f) const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM kodlar WHERE %1)").arg(f.where), f.params).toInt()
        != 0;
}

QList<CodeRow> StockCodes::pageBefore(const CodeFilter& f, const CodeRow* before, int limit, bool* more) const
{
    // Parentheses keep the filter's own OR apart from the cursor condition added below.
    QString where = QLatin1Char('(') + f.where + QLatin1Char(')');
    QVariantList params = f.params;
    if (before) {
        where += QStringLiteral(" AND (sira, rowid) < (?, ?)");
        params << before->code.sira << before->rowid;
    }
    // Descending order makes LIMIT take the rows nearest to the cursor.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + kCodeColumns + QStringLiteral(" FROM kodlar WHERE ")
                                    + where + QStringLiteral(" ORDER BY sira DESC, rowid DESC LIMIT ?"));
    // One more than `limit` is fetched, only to find out whether earlier rows exist.
    st.bind(params + QVariantList{limit + 1});
    QList<CodeRow> out;
    bool extra = false;
    while (st.next()) {
        // Example: limit 2 and `sira` 1, 2, 3 with no cursor: the rows come as 3, 2, 1. 3 and 2
        // are kept, and row 1 only sets `more`. With limit 0, the first row sets `more` and the
        // list stays empty.
        if (out.size() == limit) {
            extra = true;
            break;
        }
        // Prepending turns the descending fetch back into list order (2, 3 in the example).
        out.prepend(readCodeRow(st));
    }
    if (more)
        *more = extra;
    return out;
}

std::optional<CodeRow> StockCodes::row(const QString& code) const
{
    // An empty key returns nullopt without a query.
    const QString k = StockLedger::codeKey(code);
    if (k.isEmpty())
        return std::nullopt;
    db::Statement st =
        m_db.prepare(QStringLiteral("SELECT ") + kCodeColumns + QStringLiteral(" FROM kodlar WHERE stokkodu = ?"));
    st.bind({k});
    if (!st.next())
        return std::nullopt;
    return readCodeRow(st);
}

} // namespace ajanda::trade
