/*
 * Keeps the `banka` table of bank deposits and withdrawals per currency code. When an entry's
 * `sec` flag is set, it mirrors the entry in the cash book (for TL) or in the stock ledger (for
 * any other code). BankFilter builds WHERE fragments with bound parameters. Banks reads, pages,
 * saves, corrects, removes and compresses entries. Every write runs in one transaction: it commits
 * only after each step succeeds and then raises banksChanged. save validates with check and
 * stockShortage before inserting and posting; remove posts the reverse movement before deleting.
 * Reads share select() and readEntry, so their column order must stay aligned.
 */
#include "accounts/Banks.h"

#include "accounts/KeyedPages.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/SharedRoutines.h"
#include "engine/TurkishText.h"
#include "trade/Rates.h"
#include "trade/StockLedger.h"

#include <cmath>

namespace ajanda::accounts {

namespace {

const QString kTl = QStringLiteral("TL");
const QString kSource = QStringLiteral("Bankalar");
// fixedCurrencies lists at most this many rate fields after TL.
constexpr int kCurrencies = 14; // the rate table's USD .. ECU

void changed(const db::Database& db)
{
    // Every successful write calls this after its commit.
    core::events().notifyAfterCommit(db, &core::AgendaEvents::banksChanged);
}

QString sortKey(BankSort s)
{
    switch (s) {
    case BankSort::ByBank:
        return QStringLiteral("banka");
    case BankSort::ByCode:
        return QStringLiteral("stokkodu");
    case BankSort::ByDate:
        // Date order has no extra key: select then puts NULL in the last column, and the paging
        // helpers get an empty key.
        break;
    }
    return {};
}

QString select(const QString& key)
{
    // readEntry depends on this order. Columns 0..8 are the fields, 9 and 10 are the text forms of
    // `tarih` and `saat`, and 11 is the sort key or NULL.
    return QStringLiteral("SELECT rowid, banka, stokkodu, tarih, miktar, yer, sec, aciklama, saat, "
                          "CAST(tarih AS TEXT), CAST(saat AS TEXT), %1 FROM banka")
        .arg(key.isEmpty() ? QStringLiteral("NULL") : key);
}

BankEntry readEntry(const db::Statement& st)
{
    BankEntry e;
    e.rowid = st.value(0).toLongLong();
    e.banka = st.value(1).toString();
    e.stokkodu = st.value(2).toString();
    e.tarih = st.value(3).toDate();
    e.miktar = st.value(4).toDouble();
    e.yer = st.value(5).toString();
    // Only the text "1" counts as set; any other value, NULL included, is false.
    e.sec = st.value(6).toString() == QLatin1String("1");
    // A NULL description leaves `aciklama` at its default.
    if (!st.value(7).isNull())
        e.aciklama = st.value(7).toString();
    e.saat = st.value(8).toDateTime();
    // The raw key texts and sort value travel with the entry, so it can be handed back as the
    // `before` or `from` position of the paging calls.
    e.keyTarih = st.value(9).toString();
    e.keySaat = st.value(10).toString();
    e.keySort = st.value(11);
    return e;
}

bool isTl(const QString& code)
{
    // "tl", "Tl" and "TL" all count as lira.
    return code.compare(kTl, Qt::CaseInsensitive) == 0;
}

bool nonZero(double v)
{
    // compress writes a balance row only when this holds.
    return trade::belowZero(v) || trade::belowZero(-v);
}

} // namespace

// ---------------------------------------------------------------- filters

BankFilter BankFilter::all()
{
    return {};
}

BankFilter BankFilter::deposits()
{
    return {QStringLiteral("yer = ?"), {QStringLiteral("+")}};
}

BankFilter BankFilter::withdrawals()
{
    return {QStringLiteral("yer = ?"), {QStringLiteral("-")}};
}

BankFilter BankFilter::onDate(const QDate& d)
{
    return {QStringLiteral("tarih = ?"), {d}};
}

BankFilter BankFilter::amountIs(double v)
{
    return {QStringLiteral("miktar = ?"), {v}};
}

BankFilter BankFilter::textIs(const QString& field, const QString& value)
{
    // `field` goes into the SQL text as given; only the value is bound, and both sides are folded
    // with tr_fold before comparing.
    return {QStringLiteral("tr_fold(%1) = tr_fold(?)").arg(field), {value}};
}

BankFilter BankFilter::textContains(const QString& field, const QString& value)
{
    const text::Condition c = text::contains(field, value);
    return {c.sql, c.params};
}

// ---------------------------------------------------------------- banks

Banks::Banks(db::Database db) : m_db(std::move(db)) {}

// Uses the application's open agenda database.
Banks::Banks() : Banks(core::app().jetDatabase) {}

QString Banks::bankName(const QString& typed)
{
    // Trimming again after the cut removes a space the cut may leave at the end: "  Ziraat  "
    // gives "Ziraat".
    return typed.trimmed().left(kBankNameLength).trimmed();
}

QString Banks::currencyCode(const QString& typed)
{
    // Currency codes get the same normalisation as stock codes, so they match the stock ledger's
    // keys.
    return trade::StockLedger::codeKey(typed);
}

QStringList Banks::fixedCurrencies()
{
    // TL always comes first.
    QStringList out{kTl};
    const QStringList& fields = trade::rateFields();
    for (int i = 0; i < kCurrencies && i < fields.size(); ++i)
        out << fields.at(i);
    return out;
}

QStringList Banks::banks() const
{
    // A skip scan over the bank index: each step seeks the next name above
    // the last one, so the cost follows the number of banks, not of rows.
    QStringList out;
    // An empty table yields NULL here, so the loop is skipped and the list is empty.
    QVariant last = m_db.scalar(QStringLiteral("SELECT banka FROM banka ORDER BY banka LIMIT 1"));
    db::Statement next = m_db.prepare(QStringLiteral("SELECT banka FROM banka WHERE banka > ? ORDER BY banka LIMIT 1"));
    while (!last.isNull()) {
        out << last.toString();
        // The statement is reset before each rebinding so it can run again for the next name.
        next.reset();
        next.bind({last});
        last = next.next() ? next.value(0) : QVariant();
    }
    return out;
}

std::optional<QString> Banks::bank(const QString& name) const
{
    const QString n = bankName(name);
    if (n.isEmpty())
        return std::nullopt;
    // Returns the stored spelling of the first matching row, so a saved or corrected entry reuses
    // it.
    const QVariant v = m_db.scalar(QStringLiteral("SELECT banka FROM banka WHERE banka = ? LIMIT 1"), {n});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

double Banks::balance(const QString& bank, const QString& currency) const
{
    // SQLite's total() returns 0.0 rather than NULL when nothing matches, so a bank with no
    // entries gives 0. Deposits +100 and +50 with a withdrawal of 30 give 120.
    const QVariant v = m_db.scalar(QStringLiteral("SELECT total(CASE WHEN yer = '+' THEN miktar END) - "
                                                  "total(CASE WHEN yer = '-' THEN miktar END) "
                                                  "FROM banka WHERE banka = ? AND stokkodu = ?"),
                                   {bankName(bank), currencyCode(currency)});
    return trade::settleQuantity(v.toDouble());
}

double Banks::total(const QString& currency) const
{
    // The same balance taken over every bank for one currency.
    const QVariant v = m_db.scalar(QStringLiteral("SELECT total(CASE WHEN yer = '+' THEN miktar END) - "
                                                  "total(CASE WHEN yer = '-' THEN miktar END) "
                                                  "FROM banka WHERE stokkodu = ?"),
                                   {currencyCode(currency)});
    return trade::settleQuantity(v.toDouble());
}

// ---------------------------------------------------------------- entries

BankProblem Banks::check(const BankInput& in) const
{
    // The checks run in a fixed order and only the first failure is reported. A NaN amount fails
    // `> 0`.
    if (bankName(in.banka).isEmpty())
        return BankProblem::NoBank;
    if (!(in.amount > 0) || !trade::storable(in.amount) || !trade::belowZero(-in.amount))
        return BankProblem::NoAmount;
    const QString code = currencyCode(in.currency);
    if (code.isEmpty())
        return BankProblem::NoCurrency;
    // An unknown code matters only when the entry moves stock; TL never needs a stock code.
    if (in.moveStock && !isTl(code) && !trade::StockLedger(m_db).code(code))
        return BankProblem::UnknownCode;
    return BankProblem::None;
}

std::optional<double> Banks::stockShortage(const BankInput& in) const
{
    const QString code = currencyCode(in.currency);
    // Only a deposit that moves non-TL stock takes currency out of the stock, so only that case
    // needs the stock to cover the amount. Withdrawals add to the stock.
    if (!in.moveStock || !in.deposit || code.isEmpty() || isTl(code))
        return std::nullopt;
    const double stock = trade::StockLedger(m_db).stock(code);
    if (trade::covers(stock, in.amount))
        return std::nullopt;
    return stock;
}

QString Banks::depositPostingText(const QString& bank)
{
    return bank + QStringLiteral(" bankasına yatırdınız");
}

QString Banks::withdrawalPostingText(const QString& bank)
{
    return bank + QStringLiteral(" bankasından çektiniz");
}

QString Banks::depositDeletedText(const QString& bank)
{
    return bank + QStringLiteral(" bankasına para yatırma kaydının silinmesi sonucu");
}

QString Banks::withdrawalDeletedText(const QString& bank)
{
    return bank + QStringLiteral(" bankasından para çekme kaydının silinmesi sonucu");
}

QString Banks::compressedText()
{
    return QStringLiteral("Tüm hesaplar silindi ve bakiye tek kayıtla korundu.");
}

BankSaveResult Banks::save(const BankInput& in) const
{
    // The checks and writes run inside one transaction. Every early return below ends without
    // commit().
    db::Transaction t = m_db.transaction();
    BankSaveResult r;
    r.problem = check(in);
    if (r.problem != BankProblem::None)
        return r;
    if (const auto short_ = stockShortage(in)) {
        r.problem = BankProblem::StockShort;
        r.stock = *short_;
        return r;
    }
    const trade::StockLedger stock(m_db);
    QString code = currencyCode(in.currency);
    std::optional<trade::StockCode> stockCode;
    // A non-TL code takes the stock ledger's stored spelling when the code exists there. TL is
    // always stored as "TL", however it was typed.
    if (!isTl(code)) {
        stockCode = stock.code(code);
        if (stockCode)
            code = stockCode->stokkodu;
    } else {
        code = kTl;
    }
    // An existing bank keeps its stored name; a new bank is stored as typed after bankName.
    const QString name = bank(in.banka).value_or(bankName(in.banka));
    const QString description = in.description.trimmed();
    m_db.execute(QStringLiteral("INSERT INTO banka (banka, stokkodu, tarih, miktar, sec, aciklama, yer) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {name, code, in.tarih, in.amount, in.moveStock ? QStringLiteral("1") : QStringLiteral("0"),
                  description.isEmpty() ? QVariant() : QVariant(description),
                  in.deposit ? QStringLiteral("+") : QStringLiteral("-")});
    r.rowid = m_db.lastInsertRowId();
    if (in.moveStock) {
        if (isTl(code)) {
            // A TL deposit takes cash out of the cash book and a withdrawal brings it in. The
            // posting is dated today, not with the entry's date.
            core::postCashMovement(m_db, {core::Clock::today(),
                                          in.deposit ? core::CashMovement::Direction::Out
                                                     : core::CashMovement::Direction::In,
                                          in.amount, in.deposit ? depositPostingText(name) : withdrawalPostingText(name),
                                          kSource});
        } else {
            trade::StockRow row;
            row.tarih = in.tarih;
            row.stokkodu = code;
            row.adet = in.amount;
            if (stockCode && !stockCode->cinsi.isEmpty())
                row.cinsi = stockCode->cinsi;
            row.tutar = 0;
            row.aciklama = (in.deposit ? depositPostingText(name) : withdrawalPostingText(name)) + QLatin1Char('.');
            row.kasa = QStringLiteral("1");
            // The stock row mirrors the bank: a deposit leaves the stock ("-") and a withdrawal
            // enters it ("+"). It has no money value (tutar 0) and is dated with the entry's date.
            row.yer = in.deposit ? QStringLiteral("-") : QStringLiteral("+");
            const trade::StockLedger::Moved m = stock.move(row);
            if (m.problem != trade::StockProblem::None) {
                // BelowZero maps to StockShort and any other failure to UnknownCode. The current
                // stock is reported, and rowid is cleared because the insert is not committed.
                r.problem = m.problem == trade::StockProblem::BelowZero ? BankProblem::StockShort
                                                                        : BankProblem::UnknownCode;
                r.stock = stock.stock(code);
                r.rowid = 0;
                return r; // rolled back
            }
        }
    }
    t.commit();
    changed(m_db);
    return r;
}

bool Banks::correct(qint64 rowid, const QString& banka, const QDate& tarih, const QString& description) const
{
    // An empty name fails before any transaction is opened.
    const QString typed = bankName(banka);
    if (typed.isEmpty())
        return false;
    db::Transaction t = m_db.transaction();
    const QString name = bank(typed).value_or(typed);
    const QString d = description.trimmed();
    // Only bank, date and description change. Amount, currency and direction stay the same, so no
    // posting is redone.
    const int n = m_db.execute(QStringLiteral("UPDATE banka SET banka = ?, tarih = ?, aciklama = ? WHERE rowid = ?"),
                               {name, tarih, d.isEmpty() ? QVariant() : QVariant(d), rowid});
    // No row with this rowid: returns false without committing.
    if (n == 0)
        return false;
    t.commit();
    changed(m_db);
    return true;
}

BankRemoveResult Banks::remove(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    BankRemoveResult r;
    // The entry is read before any change; it is returned even when the removal fails.
    r.entry = entry(rowid);
    if (!r.entry) {
        r.problem = BankProblem::Missing;
        return r;
    }
    const BankEntry& e = *r.entry;
    if (e.sec) {
        if (isTl(e.stokkodu)) {
            // Reverses save's TL posting: deleting a deposit brings the cash back in, and deleting
            // a withdrawal takes it out. The posting is dated today.
            core::postCashMovement(m_db, {core::Clock::today(),
                                          e.deposit() ? core::CashMovement::Direction::In
                                                      : core::CashMovement::Direction::Out,
                                          e.miktar, e.deposit() ? depositDeletedText(e.banka) : withdrawalDeletedText(e.banka),
                                          kSource});
        } else {
            const trade::StockLedger stock(m_db);
            // The stock code may no longer exist. In that case nothing is posted or deleted.
            const auto code = stock.code(e.stokkodu);
            if (!code) {
                r.problem = BankProblem::UnknownCode;
                return r;
            }
            trade::StockRow row;
            row.tarih = e.tarih;
            row.stokkodu = code->stokkodu;
            row.adet = e.miktar;
            if (!code->cinsi.isEmpty())
                row.cinsi = code->cinsi;
            row.tutar = 0;
            row.aciklama = e.deposit() ? depositDeletedText(e.banka) : withdrawalDeletedText(e.banka);
            row.kasa = QStringLiteral("1");
            // Reverses save's stock movement: deleting a deposit puts the amount back ("+"), and
            // deleting a withdrawal takes it out ("-"), dated with the entry's date.
            row.yer = e.deposit() ? QStringLiteral("+") : QStringLiteral("-");
            const trade::StockLedger::Moved m = stock.move(row);
            if (m.problem != trade::StockProblem::None) {
                r.problem = BankProblem::StockBelowZero;
                return r; // rolled back
            }
        }
    }
    m_db.execute(QStringLiteral("DELETE FROM banka WHERE rowid = ?"), {rowid});
    t.commit();
    changed(m_db);
    return r;
}

// Replaces every entry of one bank and currency with at most one entry holding their balance.
// Deposits of 100 and a withdrawal of 30 become a single "+" entry of 70 dated today. A zero
// balance leaves no entry at all. The new row has `sec` '0', so it posts nothing to cash or stock.
BankCompressResult Banks::compress(const QString& bankTyped, const QString& currency) const
{
    const QString n = bankName(bankTyped);
    const QString code = currencyCode(currency);
    BankCompressResult r;
    // An empty name or code, or no matching entry (below), returns with found false and changes
    // nothing.
    if (n.isEmpty() || code.isEmpty())
        return r;
    db::Transaction t = m_db.transaction();
    QVariant storedBank, storedCode;
    {
        db::Statement st =
            m_db.prepare(QStringLiteral("SELECT banka, stokkodu FROM banka WHERE banka = ? AND stokkodu = ? LIMIT 1"));
        st.bind({n, code});
        if (!st.next())
            return r;
        // The first match's stored spellings of bank and code are reused for the balance row.
        storedBank = st.value(0);
        storedCode = st.value(1);
    }
    r.found = true;
    // The balance is read before the delete, inside the same transaction.
    const double b = balance(n, code);
    m_db.execute(QStringLiteral("DELETE FROM banka WHERE banka = ? AND stokkodu = ?"), {n, code});
    if (nonZero(b)) {
        r.balance = b;
        m_db.execute(QStringLiteral("INSERT INTO banka (banka, stokkodu, tarih, miktar, sec, aciklama, yer) "
                                    "VALUES (?, ?, ?, ?, '0', ?, ?)"),
                     {storedBank, storedCode, core::Clock::today(), std::abs(b), compressedText(),
                      b > 0 ? QStringLiteral("+") : QStringLiteral("-")});
    }
    t.commit();
    changed(m_db);
    return r;
}

// ---------------------------------------------------------------- reading

std::optional<BankEntry> Banks::entry(qint64 rowid) const
{
    // An empty key makes the sort column NULL, which a single-row lookup does not use.
    db::Statement st = m_db.prepare(select({}) + QStringLiteral(" WHERE rowid = ?"));
    st.bind({rowid});
    if (!st.next())
        return std::nullopt;
    return readEntry(st);
}

bool Banks::any(const BankFilter& f) const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM banka WHERE %1)").arg(f.where), f.params).toInt()
        != 0;
}

QList<BankEntry> Banks::pageBefore(const BankFilter& f, BankSort s, const BankEntry* before, int limit,
                                   bool* more) const
{
    const QString key = sortKey(s);
    // Paging, seeking and KeyedPages' allRows all share the select, the key list, the filter and
    // readEntry; date order passes an empty key.
    return accounts::pageBefore<BankEntry>(m_db, select(key), {key}, f.where, f.params, before, limit, more, readEntry);
}

QList<BankEntry> Banks::rows(const BankFilter& f, BankSort s) const
{
    const QString key = sortKey(s);
    return accounts::allRows<BankEntry>(m_db, select(key), {key}, f.where, f.params, readEntry);
}

std::optional<BankEntry> Banks::previous(const BankFilter& f, BankSort s, const BankEntry* from) const
{
    const QString key = sortKey(s);
    return accounts::rowBefore<BankEntry>(m_db, select(key), {key}, f.where, f.params, from, readEntry);
}

} // namespace ajanda::accounts
