/*
 * Records purchases and sales against the stock ledger and the cash box, and reads them back. Free
 * functions turn the window's box texts into figures: quantity times unit price, a unit price from
 * a total, and the profit labels in TL and per rate. A Trade bound to one TradeKind and one
 * database checks an entry with checkEntry, then checkStock, checkChange or checkRemove. save,
 * correct and remove repeat those checks inside one transaction, write the satis row, move the
 * code's stock and post any cash difference, then commit and notify. Every reader limits satis to
 * the kind's yer sign, and a TradeFilter adds a bound condition on top.
 */
#include "trade/Trade.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/SharedRoutines.h"
#include "engine/TurkishText.h"

#include <cmath>

namespace ajanda::trade {

namespace {

// Builds the fixed description of one side: purchases carry the "+" sign that satis rows are
// stored and filtered by, sales carry "-", and each names the cash source its postings are written
// under.
TradeKind makeKind(bool purchase)
{
    TradeKind k;
    k.purchase = purchase;
    k.sign = purchase ? QStringLiteral("+") : QStringLiteral("-");
    k.source = purchase ? QStringLiteral("Döviz alışları") : QStringLiteral("Döviz satışları");
    return k;
}

// True for any non-blank text other than the literal "0"; "0,0" or "abc" still pass, so callers
// parse afterwards.
bool holdsValue(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// A figure in "#,##0" and the value that text stands for, so that what
// follows from it is worked out from what is shown.
struct Shown {
    QString text;
    double value = 0;
};

// Formats v as money and parses that text back, so later arithmetic uses the whole figure the
// label shows rather than the unrounded product; text that fails to parse counts as 0.
Shown money(double v)
{
    Shown s;
    s.text = core::formatMoney(v);
    bool ok = false;
    s.value = core::parseAmount(s.text, &ok);
    if (!ok)
        s.value = 0;
    return s;
}

// Gives the profit in one rate's unit. A missing rate (0) or a non-finite one yields "0" instead
// of dividing; 1000 with a dollar rate of 25 gives the formatDecimal text of 40.
QString perRate(double amount, double rate)
{
    if (rate == 0 || !std::isfinite(rate))
        return QStringLiteral("0");
    return core::formatDecimal(amount / rate);
}

// A label as stored: the number its text shows, Null when empty.
std::optional<double> labelValue(const QString& text)
{
    // Unlike boxNumber, this reads the result labels, so an empty or unreadable label is stored as
    // Null rather than 0.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = core::parseAmount(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> quantity(const QString& text)
{
    // A usable quantity must parse, be positive and not fall below kQuantityTolerance; anything
    // else counts as no quantity, which checkEntry reports as NoQuantity.
    const auto v = boxNumber(text);
    if (!v || *v <= 0 || std::abs(*v) < kQuantityTolerance)
        return std::nullopt;
    return v;
}

// One date as a range, so that the (yer, tarih, saat) index serves it and a
// date written with a time of day still belongs to its day.
const QString kOfDate = QStringLiteral("tarih >= ? AND tarih < ?");

} // namespace

const TradeKind& TradeKind::sales()
{
    // Built once on first call and kept until exit, so a Trade may hold a pointer to it for its
    // whole life.
    static const TradeKind k = makeKind(false);
    return k;
}

const TradeKind& TradeKind::purchases()
{
    static const TradeKind k = makeKind(true);
    return k;
}

Profit Profit::zero()
{
    // Used whenever a box does not parse, so every label reads "0" rather than a partial result.
    const QString z = QStringLiteral("0");
    return {z, z, z, z, z};
}

// ---------------------------------------------------------------- calculations

std::optional<double> boxNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = core::parseAmount(t, &ok);
    // Infinities and NaN from parseAmount are refused here, so every later product and quotient
    // starts from finite numbers.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString tutarhesap(const QString& adet, const QString& birim)
{
    // holdsValue first turns an empty or "0" box into "0" without parsing; a box that passes that
    // test but does not parse also gives "0".
    if (!holdsValue(adet) || !holdsValue(birim))
        return QStringLiteral("0");
    const auto a = boxNumber(adet);
    const auto b = boxNumber(birim);
    if (!a || !b)
        return QStringLiteral("0");
    return core::formatMoney(*a * *b);
}

std::optional<QString> unitFromTotal(const QString& tutar, const QString& adet)
{
    // An empty total or a quantity of "0" leaves the unit price as it is; the later *a == 0 test
    // catches quantities like "0,0" that holdsValue lets through.
    if (tutar.trimmed().isEmpty() || !holdsValue(adet))
        return std::nullopt;
    const auto t = boxNumber(tutar);
    const auto a = boxNumber(adet);
    if (!t || !a || *a == 0)
        return std::nullopt;
    return core::formatMoney(*t / *a);
}

Profit karhesap(const QString& tutar, const QString& adet, const QString& iscilik, const ProfitRates& rates)
{
    // An empty total counts as 0, so a sale with no total yet shows a loss equal to its cost,
    // while an empty quantity or unit value gives all zeros.
    const auto t = tutar.trimmed().isEmpty() ? std::optional<double>(0) : boxNumber(tutar);
    const auto a = boxNumber(adet);
    const auto i = boxNumber(iscilik);
    if (!t || !a || !i)
        return Profit::zero();
    // Cost and profit both go through money, so profit is the total minus the cost as shown. For a
    // total of 1000, a unit value of 300 and a quantity of 3, the cost is 900 and the profit 100,
    // and each perRate divides that 100.
    const Shown cost = money(*i * *a);
    const Shown profit = money(*t - cost.value);
    return {cost.text, profit.text, perRate(profit.value, rates.has), perRate(profit.value, rates.usd),
            perRate(profit.value, rates.dm)};
}

Profit karhesap2(const QString& adet, const QString& iscilik, const QString& birim, const ProfitRates& rates)
{
    const auto a = boxNumber(adet);
    const auto i = boxNumber(iscilik);
    const auto b = boxNumber(birim);
    if (!a || !i || !b)
        return Profit::zero();
    // For a quantity of 2, a unit market value of 30 and a unit price paid of 25, the market value
    // is 60 and the gain is (30 − 25) × 2 = 10; perRate divides the gain.
    const Shown value = money(*a * *i);
    const Shown gain = money((*i - *b) * *a);
    return {value.text, gain.text, perRate(gain.value, rates.has), perRate(gain.value, rates.usd),
            perRate(gain.value, rates.dm)};
}

// ---------------------------------------------------------------- filters

TradeFilter TradeFilter::all()
{
    return {};
}

TradeFilter TradeFilter::onDate(const QDate& d)
{
    // Binds the day and the next day, so a stored tarih with a time of day on d still matches, and
    // one on d+1 does not.
    return {kOfDate, {QVariant(d), QVariant(d.addDays(1))}};
}

TradeFilter TradeFilter::numberIs(const QString& field, double v)
{
    // Only the value is bound; field goes into the SQL text as is.
    return {field + QStringLiteral(" = ?"), {v}};
}

TradeFilter TradeFilter::textIs(const QString& field, const QString& value)
{
    // Text columns compare by the Turkish collation: any letter case.
    return {field + QStringLiteral(" = ?"), {value}};
}

TradeFilter TradeFilter::textContains(const QString& field, const QString& value)
{
    // The condition and its parameters come from text::contains and are passed on unchanged.
    const text::Condition c = text::contains(field, value);
    return {c.sql, c.params};
}

// ---------------------------------------------------------------- trade

Trade::Trade(const TradeKind& kind, db::Database db) : m_kind(&kind), m_db(std::move(db)) {}

// Delegates to the other constructor with the application's jetDatabase.
Trade::Trade(const TradeKind& kind) : Trade(kind, core::app().jetDatabase) {}

TradeProblem Trade::checkEntry(const TradeInput& in) const
{
    // The order fixes which problem the user sees first: an empty code key before an unknown code,
    // and both before the quantity.
    if (StockLedger::codeKey(in.code).isEmpty())
        return TradeProblem::NoCode;
    if (!stock().code(in.code))
        return TradeProblem::UnknownCode;
    if (!quantity(in.adet))
        return TradeProblem::NoQuantity;
    return TradeProblem::None;
}

TradeResult Trade::checkStock(const TradeInput& in) const
{
    TradeResult r;
    const auto c = stock().code(in.code);
    if (!c) {
        r.problem = TradeProblem::UnknownCode;
        return r;
    }
    // Code and stock are filled in even for a purchase, so the caller can show the stock whatever
    // the outcome.
    r.code = c->stokkodu;
    r.stock = c->stok;
    if (m_kind->purchase)
        return r;
    // A stock at or below kQuantityTolerance is NoStock whatever the quantity. Otherwise covers
    // decides whether the stock reaches the new quantity, and a quantity that does not parse
    // counts as 0.
    if (c->stok <= kQuantityTolerance)
        r.problem = TradeProblem::NoStock;
    else if (!covers(c->stok, quantity(in.adet).value_or(0)))
        r.problem = TradeProblem::BeyondStock;
    return r;
}

TradeResult Trade::checkChange(qint64 rowid, const TradeInput& in) const
{
    TradeResult r;
    r.rowid = rowid;
    const auto old = entry(rowid);
    if (!old) {
        r.problem = TradeProblem::Missing;
        return r;
    }
    r.oldCode = old->stokkodu;
    const auto c = stock().code(in.code);
    if (!c) {
        r.problem = TradeProblem::UnknownCode;
        return r;
    }
    r.code = c->stokkodu;
    r.stock = c->stok;
    // The code must match after text::trFold on both sides; only one code's stock is recounted, so
    // a correction cannot move a row to another code.
    if (text::trFold(old->stokkodu.trimmed()) != text::trFold(c->stokkodu)) {
        r.problem = TradeProblem::CodeChanged;
        return r;
    }
    // Only the quantity difference matters. For a purchase, lowering 10 to 4 takes 6 off the
    // stock, so with a stock of 5 belowZero judges 5 − 6, and raising it is never refused. For a
    // sale, covers must accept the extra after − before out of the stock.
    const double before = old->adet.value_or(0);
    const double after = quantity(in.adet).value_or(0);
    if (m_kind->purchase) {
        if (after < before && belowZero(c->stok - (before - after)))
            r.problem = TradeProblem::ChangeBelowZero;
    } else if (!covers(c->stok, after - before)) {
        r.problem = TradeProblem::ChangeBelowZero;
    }
    return r;
}

TradeResult Trade::checkRemove(qint64 rowid) const
{
    TradeResult r;
    r.rowid = rowid;
    const auto old = entry(rowid);
    if (!old) {
        r.problem = TradeProblem::Missing;
        return r;
    }
    // Removing a sale only returns goods to stock, so only a purchase can be refused, because its
    // quantity leaves the code's current stock.
    r.code = old->stokkodu;
    r.stock = stock().stock(old->stokkodu);
    if (m_kind->purchase && belowZero(r.stock - old->adet.value_or(0)))
        r.problem = TradeProblem::DeleteBelowZero;
    return r;
}

bool Trade::isLoss(const Profit& p)
{
    // An empty or unreadable TL profit label is not a loss.
    const auto v = labelValue(p.kartl);
    return v && *v < 0;
}

StockRow Trade::rowFrom(const TradeInput& in, const StockCode& c) const
{
    StockRow r;
    r.tarih = in.tarih;
    r.ay = StockLedger::ay(in.tarih);
    r.yil = StockLedger::yil(in.tarih);
    r.stokkodu = c.stokkodu;
    // cinsi and grup are set only from a non-empty code value and are left unset otherwise.
    if (!c.cinsi.isEmpty())
        r.cinsi = c.cinsi;
    if (!c.grup.isEmpty())
        r.grup = c.grup;
    // An empty quantity stores 1, and so does text that does not parse. An unreadable total stores
    // 0, while the unit fields stay Null when empty or unreadable.
    r.adet = in.adet.trimmed().isEmpty() ? 1.0 : boxNumber(in.adet).value_or(1.0);
    r.tutar = boxNumber(in.tutar).value_or(0.0);
    r.iscilik = boxNumber(in.iscilik);
    r.birim = boxNumber(in.birim);
    r.maliyet = labelValue(in.profit.maliyet);
    r.kartl = labelValue(in.profit.kartl);
    r.kargr = labelValue(in.profit.kargr);
    r.karusd = labelValue(in.profit.karusd);
    r.kardm = labelValue(in.profit.kardm);
    const QString note = in.aciklama.trimmed();
    // A note longer than 255 characters is cut to its first 255; a blank note stays Null.
    if (!note.isEmpty())
        r.aciklama = note.left(255);
    // kasa is "1" when the entry asked for no cash posting, and "0" otherwise.
    r.kasa = in.noCash ? QStringLiteral("1") : QStringLiteral("0");
    r.yer = m_kind->sign;
    return r;
}

bool Trade::tooLarge(const StockRow& r)
{
    // Every numeric field, set or Null, goes through storable; a single failure refuses the whole
    // row.
    for (const auto& v : {r.adet, r.tutar, r.iscilik, r.birim, r.maliyet, r.kartl, r.kargr, r.karusd, r.kardm})
        if (!storable(v))
            return true;
    return false;
}

void Trade::post(const QDate& date, bool in, double amount, const QString& description) const
{
    // in means money into the cash box; the posting is tagged with the kind's source text.
    core::postCashMovement(m_db, {date, in ? core::CashMovement::Direction::In : core::CashMovement::Direction::Out,
                                  amount, description, m_kind->source});
}

void Trade::notify(bool posted) const
{
    // Only the stock change is announced here, not the posting.
    stock().notifyChanged();
    (void)posted; // postCashMovement tells of the posting itself
}

TradeResult Trade::save(const TradeInput& in) const
{
    TradeResult r;
    // The transaction is opened before the checks, so the checks and the writes see the same rows;
    // each early return leaves it uncommitted, so nothing is written.
    db::Transaction t = m_db.transaction();
    r.problem = checkEntry(in);
    if (!r.ok())
        return r;
    const TradeResult s = checkStock(in);
    if (!s.ok())
        return s;
    const StockLedger ledger = stock();
    // The dereference holds because checkEntry already found this code within the same
    // transaction.
    const StockCode c = *ledger.code(in.code);
    const StockRow row = rowFrom(in, c);
    r.code = c.stokkodu;
    r.stock = c.stok;
    if (tooLarge(row)) {
        r.problem = TradeProblem::TooLarge;
        return r;
    }
    r.rowid = ledger.insert(row);
    // rowFrom always fills adet and tutar, so both dereferences hold; a purchase adds q to the
    // stock and a sale takes it off.
    const double q = *row.adet;
    if (ledger.change(c.stokkodu, m_kind->purchase ? q : -q) != StockProblem::None) {
        r.problem = TradeProblem::BeyondStock;
        return r; // rolled back with the row
    }
    const double amount = *row.tutar;
    // A sale brings the total into the cash box and a purchase takes it out, dated the entry's own
    // date; a zero total or the no-cash box posts nothing.
    if (!in.noCash && amount != 0) {
        post(in.tarih, !m_kind->purchase, amount, newPostingText(c.stokkodu, q));
        r.posted = true;
    }
    // The stock is read again after the change, so the caller sees the stock the commit leaves.
    r.stock = ledger.stock(c.stokkodu);
    // The commit comes before notify, so listeners read the committed state.
    t.commit();
    notify(r.posted);
    return r;
}

TradeResult Trade::correct(qint64 rowid, const TradeInput& in) const
{
    db::Transaction t = m_db.transaction();
    // checkChange runs first, so Missing and CodeChanged come before the box checks; its result
    // already carries rowid, code and stock.
    TradeResult r = checkChange(rowid, in);
    if (!r.ok())
        return r;
    const TradeProblem p = checkEntry(in);
    if (p != TradeProblem::None) {
        r.problem = p;
        return r;
    }
    const StockLedger ledger = stock();
    // The old row is read before the update, because the cash correction needs its total and its
    // cash flag.
    const StockRow old = *entry(rowid);
    const StockCode c = *ledger.code(in.code);
    const StockRow row = rowFrom(in, c);
    if (tooLarge(row)) {
        r.problem = TradeProblem::TooLarge;
        return r;
    }
    ledger.update(rowid, row);
    // The code's stock is recounted from its rows rather than adjusted by the difference.
    r.stock = ledger.recount(c.stokkodu);
    // The cash correction: what the box held of the row before and after.
    const double before = old.inCashBox() ? old.tutar.value_or(0) : 0;
    const double after = in.noCash ? 0 : row.tutar.value_or(0);
    const double d = after - before;
    if (d != 0) {
        // A raised sale puts more into the box; a raised purchase takes more out.
        const bool into = (d > 0) != m_kind->purchase;
        post(core::Clock::today(), into, std::abs(d), d > 0 ? raisedPostingText() : loweredPostingText());
        r.posted = true;
    }
    t.commit();
    notify(r.posted);
    return r;
}

TradeResult Trade::remove(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    TradeResult r = checkRemove(rowid);
    if (!r.ok())
        return r;
    const StockLedger ledger = stock();
    const StockRow old = *entry(rowid);
    // The row is removed first, so the recount rebuilds the stock from the remaining rows.
    ledger.remove(rowid);
    r.stock = ledger.recount(old.stokkodu);
    const double amount = old.tutar.value_or(0);
    if (old.inCashBox() && amount != 0) {
        // Reverses the original posting: a deleted purchase puts its total back into the box, and
        // a deleted sale takes it out. Rows kept out of the box, or with a zero total, post
        // nothing.
        post(core::Clock::today(), m_kind->purchase, amount, deletedPostingText());
        r.posted = true;
    }
    t.commit();
    notify(r.posted);
    return r;
}

// ---------------------------------------------------------------- texts

QString Trade::nowText()
{
    // Both parts come from core::Clock, the date through formatDate.
    return core::formatDate(core::Clock::today()) + QLatin1Char(' ')
        + core::Clock::time().toString(QStringLiteral("HH:mm:ss"));
}

QString Trade::newPostingText(const QString& code, double adet) const
{
    // The quantity is written through formatQuantity, followed by a purchase or sale ending chosen
    // by the kind.
    return code + QStringLiteral(" kodlu maldan ") + formatQuantity(adet)
        + (m_kind->purchase ? QStringLiteral(" birim alış.") : QStringLiteral(" birim satış."));
}

QString Trade::raisedPostingText() const
{
    return nowText()
        + (m_kind->purchase ? QStringLiteral(" Mal alış düzeltmesi sonucu kasadan çıkan.")
                            : QStringLiteral(" Mal satış kaydının düzeltilmesi sonucu kasaya eklenen."));
}

QString Trade::loweredPostingText() const
{
    return nowText()
        + (m_kind->purchase ? QStringLiteral(" Mal alış düzeltmesi sonucu kasaya giren.")
                            : QStringLiteral(" Mal satış kaydının  düzeltilmesi sonucu kasadan çıkan."));
}

QString Trade::deletedPostingText() const
{
    return nowText()
        + (m_kind->purchase ? QStringLiteral(" Mal alış kaydının silinmesi sonucu kasaya giren.")
                            : QStringLiteral(" mal satış kaydının silinmesi sonucu kasadan çıkan."));
}

// ---------------------------------------------------------------- reading

QString Trade::select() const
{
    // Every reader appends yer = ?, so only the kind's rows are seen.
    return QStringLiteral("SELECT ") + StockLedger::selectList() + QStringLiteral(" FROM satis");
}

std::optional<StockRow> Trade::entry(qint64 rowid) const
{
    // Matching yer as well means a rowid of the other side gives nullopt, which the checks report
    // as Missing.
    db::Statement st = m_db.prepare(select() + QStringLiteral(" WHERE rowid = ? AND yer = ?"));
    st.bind({rowid, m_kind->sign});
    if (!st.next())
        return std::nullopt;
    return StockLedger::readRow(st);
}

bool Trade::any(const TradeFilter& f) const
{
    // The filter's text is inserted with arg, and its parameters are bound after the sign, in the
    // same order as the placeholders.
    return m_db
               .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM satis WHERE yer = ? AND (%1))").arg(f.where),
                       QVariantList{m_kind->sign} + f.params)
               .toInt()
        != 0;
}

QList<StockRow> Trade::pageBefore(const TradeFilter& f, const StockRow* before, int limit, bool* more) const
{
    QString where = QStringLiteral("yer = ? AND (") + f.where + QLatin1Char(')');
    QVariantList params = QVariantList{m_kind->sign} + f.params;
    if (before) {
        where += QStringLiteral(" AND (tarih, saat, rowid) < (?, ?, ?)");
        params << before->keyTarih << before->keySaat << before->rowid;
    }
    db::Statement st = m_db.prepare(select() + QStringLiteral(" WHERE ") + where
                                    + QStringLiteral(" ORDER BY tarih DESC, saat DESC, rowid DESC LIMIT ?"));
    // One row more than the limit is asked for, only to learn whether earlier rows exist.
    st.bind(params + QVariantList{limit + 1});
    QList<StockRow> out;
    bool extra = false;
    while (st.next()) {
        // With a limit of 2 over rows r1..r5 and no before, the query yields r5, r4, r3. r5 and r4
        // are prepended to give [r4, r5], and r3 only sets more.
        if (out.size() == limit) {
            extra = true;
            break;
        }
        // Rows arrive newest first, so prepending gives the page in ascending list order.
        out.prepend(StockLedger::readRow(st));
    }
    if (more)
        *more = extra;
    return out;
}

QList<StockRow> Trade::rows(const TradeFilter& f) const
{
    db::Statement st = m_db.prepare(select() + QStringLiteral(" WHERE yer = ? AND (") + f.where
                                    + QStringLiteral(") ORDER BY tarih, saat, rowid"));
    st.bind(QVariantList{m_kind->sign} + f.params);
    QList<StockRow> out;
    while (st.next())
        out << StockLedger::readRow(st);
    return out;
}

std::optional<StockRow> Trade::previous(const TradeFilter& f, const StockRow* from) const
{
    // With a limit of 1, the single row returned is the nearest one before from.
    const QList<StockRow> p = pageBefore(f, from, 1, nullptr);
    if (p.isEmpty())
        return std::nullopt;
    return p.first();
}

std::optional<StockRow> Trade::firstOfDate(const QDate& d) const
{
    const TradeFilter f = TradeFilter::onDate(d);
    // onDate's condition needs no parentheses here, since it is made only of AND terms.
    db::Statement st = m_db.prepare(select() + QStringLiteral(" WHERE yer = ? AND ") + f.where
                                    + QStringLiteral(" ORDER BY tarih, saat, rowid LIMIT 1"));
    st.bind(QVariantList{m_kind->sign} + f.params);
    if (!st.next())
        return std::nullopt;
    return StockLedger::readRow(st);
}

} // namespace ajanda::trade
