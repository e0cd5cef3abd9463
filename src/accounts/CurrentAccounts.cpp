/*
 * Keeps the current accounts of table `cari`: amounts lent ("+") to a person or borrowed ("-")
 * from one, each in TL or in a unit code of `kodlar` looked up through the stock ledger. save
 * checks the input and, when the entry is to move money or stock, posts the cash or the stock row
 * in the same transaction. It records that posting in `sec`, so that remove can post the reverse,
 * while correct touches only the name, dates and description. balance and total sum the "+" and
 * "-" sides per unit, closingEntry builds the input that offsets a balance, and compress folds a
 * person's rows of one unit into one row. Reading goes through the keyed paging helpers with
 * `tarih1` as the date column, and every write announces accountsChanged after its commit.
 */
#include "accounts/CurrentAccounts.h"

#include "accounts/KeyedPages.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/SharedRoutines.h"
#include "engine/TurkishText.h"
#include "trade/StockLedger.h"

#include <cmath>

namespace ajanda::accounts {

namespace {

const QString kTl = QStringLiteral("TL");
const QString kLentSource = QStringLiteral("Borç verme");
const QString kBorrowedSource = QStringLiteral("Borç alma");
// todayValue looks only at the first kCurrencies names of trade::rateFields.
constexpr int kCurrencies = 14; // the rate table's USD .. ECU

void changed(const db::Database& db)
{
    // Queued through notifyAfterCommit, so listeners hear only of committed writes.
    core::events().notifyAfterCommit(db, &core::AgendaEvents::accountsChanged);
}

QString sortKey(CurrentSort s)
{
    switch (s) {
    case CurrentSort::ByName:
        return QStringLiteral("adi");
    case CurrentSort::ByAmount:
        // Null amounts sort as zero, so the sort key is never Null.
        return QStringLiteral("COALESCE(miktar, 0)");
    case CurrentSort::ByUnit:
        return QStringLiteral("stokkodu");
    case CurrentSort::ByDue:
        // The due date as text, with '' for no due date, so entries without one sort first.
        return QStringLiteral("COALESCE(CAST(tarih2 AS TEXT), '')");
    case CurrentSort::ByDate:
        break;
    }
    return {};
}

QString select(const QString& key)
{
    // Columns 10 and 11 are `tarih1` and `saat` as stored text, and column 12 is the sort key, or
    // NULL for the date order. readEntry reads them by position into keyTarih, keySaat and keySort
    // for the paging cursor.
    return QStringLiteral("SELECT rowid, adi, stokkodu, miktar, yer, tarih1, tarih2, sec, aciklama, saat, "
                          "CAST(tarih1 AS TEXT), CAST(saat AS TEXT), %1 FROM cari")
        .arg(key.isEmpty() ? QStringLiteral("NULL") : key);
}

CurrentEntry readEntry(const db::Statement& st)
{
    CurrentEntry e;
    e.rowid = st.value(0).toLongLong();
    e.adi = st.value(1).toString();
    e.stokkodu = st.value(2).toString();
    e.miktar = st.value(3).toDouble();
    e.yer = st.value(4).toString();
    e.tarih1 = st.value(5).toDate();
    if (!st.value(6).isNull())
        e.tarih2 = st.value(6).toDate();
    // `sec` "1" marks an entry whose amount was posted to cash or stock at save, which remove
    // reverses.
    e.sec = st.value(7).toString() == QLatin1String("1");
    if (!st.value(8).isNull())
        e.aciklama = st.value(8).toString();
    e.saat = st.value(9).toDateTime();
    e.keyTarih = st.value(10).toString();
    e.keySaat = st.value(11).toString();
    e.keySort = st.value(12);
    return e;
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

QString formatUnitAmount(double value, bool money)
{
    // Money units use formatMoney and any other unit formatDecimal.
    return money ? core::formatMoney(value) : core::formatDecimal(value);
}

// ---------------------------------------------------------------- filters

CurrentFilter CurrentFilter::all()
{
    return {};
}

CurrentFilter CurrentFilter::lent()
{
    // Lent entries are stored as "+" and borrowed ones as "-", the codes save writes.
    return {QStringLiteral("yer = ?"), {QStringLiteral("+")}};
}

CurrentFilter CurrentFilter::borrowed()
{
    return {QStringLiteral("yer = ?"), {QStringLiteral("-")}};
}

CurrentFilter CurrentFilter::onDate(const QString& field, const QDate& d)
{
    return {field + QStringLiteral(" = ?"), {d}};
}

CurrentFilter CurrentFilter::amountIs(double v)
{
    return {QStringLiteral("miktar = ?"), {v}};
}

CurrentFilter CurrentFilter::textIs(const QString& field, const QString& value)
{
    return {QStringLiteral("tr_fold(%1) = tr_fold(?)").arg(field), {value}};
}

CurrentFilter CurrentFilter::textContains(const QString& field, const QString& value)
{
    const text::Condition c = text::contains(field, value);
    return {c.sql, c.params};
}

// ---------------------------------------------------------------- values

TodayValue todayValue(const QString& unit, const Balance& person, const Balance& all, const trade::RateRow& rates)
{
    TodayValue v;
    // TL needs no rate, so both balances are taken as they are.
    if (unit.compare(kTl, Qt::CaseInsensitive) == 0) {
        v.kind = TodayValue::Kind::Tl;
        v.person = person.balance();
        v.all = all.balance();
        return v;
    }
    // By the code's name: a code's place in `kodlar` says nothing.
    const QStringList& fields = trade::rateFields();
    for (int i = 0; i < kCurrencies; ++i) {
        if (fields.at(i).compare(unit, Qt::CaseInsensitive) != 0)
            continue;
        // A rate of zero or a non-finite one reports NoRate instead of a product. A unit matching
        // none of the scanned fields returns v as default-constructed.
        const double rate = rates.rate(i);
        if (rate == 0 || !std::isfinite(rate)) {
            v.kind = TodayValue::Kind::NoRate;
            return v;
        }
        v.kind = TodayValue::Kind::Valued;
        // A balance of 100 at a rate of 30 gives 3000.
        v.person = person.balance() * rate;
        v.all = all.balance() * rate;
        return v;
    }
    return v;
}

QString balanceCaption(double balance)
{
    // Each side must pass trade::belowZero, so a balance that does not count as below zero either
    // way reads "Bakiye".
    if (balance < 0 && trade::belowZero(balance))
        return QStringLiteral("Borcunuz :");
    if (balance > 0 && trade::belowZero(-balance))
        return QStringLiteral("Alacağınız :");
    return QStringLiteral("Bakiye");
}

// ---------------------------------------------------------------- accounts

CurrentAccounts::CurrentAccounts(db::Database db) : m_db(std::move(db)) {}

CurrentAccounts::CurrentAccounts() : CurrentAccounts(core::app().jetDatabase) {}

QString CurrentAccounts::personName(const QString& typed)
{
    // Trimmed, cut to kPersonLength, and trimmed again so a space left at the cut is dropped.
    return typed.trimmed().left(kPersonLength).trimmed();
}

std::optional<Unit> CurrentAccounts::unit(const QString& typed) const
{
    // The typed code is first brought to its key form by codeKey. An empty key gives nullopt, and
    // "TL" gives a fixed money unit that needs no row in `kodlar`.
    const QString key = trade::StockLedger::codeKey(typed);
    if (key.isEmpty())
        return std::nullopt;
    if (key == kTl)
        return Unit{kTl, QStringLiteral("TÜRK LİRASI"), true};
    const auto c = trade::StockLedger(m_db).code(key);
    if (!c)
        return std::nullopt;
    // The third field comes from the code's isCurrency.
    return Unit{c->stokkodu, c->cinsi, c->isCurrency()};
}

QStringList CurrentAccounts::units() const
{
    // TL always leads, followed by the codes of `kodlar` ordered by sira, then rowid.
    QStringList out{kTl};
    db::Statement st = m_db.prepare(QStringLiteral("SELECT stokkodu FROM kodlar ORDER BY sira, rowid"));
    while (st.next())
        out << st.value(0).toString();
    return out;
}

QStringList CurrentAccounts::persons() const
{
    // A skip scan over the name index: each step seeks the next name above
    // the last one, so the cost follows the number of names, not of rows.
    QStringList out;
    QVariant last = m_db.scalar(QStringLiteral("SELECT adi FROM cari ORDER BY adi LIMIT 1"));
    db::Statement next = m_db.prepare(QStringLiteral("SELECT adi FROM cari WHERE adi > ? ORDER BY adi LIMIT 1"));
    while (!last.isNull()) {
        out << last.toString();
        next.reset();
        next.bind({last});
        last = next.next() ? next.value(0) : QVariant();
    }
    return out;
}

std::optional<QString> CurrentAccounts::person(const QString& name) const
{
    // Looks the name up in the form personName keeps and returns the spelling stored in the table.
    const QVariant v = m_db.scalar(QStringLiteral("SELECT adi FROM cari WHERE adi = ? LIMIT 1"), {personName(name)});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

QStringList CurrentAccounts::unitsOf(const QString& name) const
{
    db::Statement st = m_db.prepare(
        QStringLiteral("SELECT DISTINCT stokkodu FROM cari WHERE adi = ? ORDER BY stokkodu"));
    st.bind({personName(name)});
    QStringList out;
    while (st.next())
        out << st.value(0).toString();
    return out;
}

Balance CurrentAccounts::balance(const QString& name, const QString& unit) const
{
    // SQLite's total() gives 0.0 when no row matches, so an unknown person or unit yields a
    // Balance of two zeros rather than Null. The name and unit are brought to the forms save
    // stores.
    db::Statement st = m_db.prepare(QStringLiteral(
        "SELECT total(CASE WHEN yer = '+' THEN miktar END), total(CASE WHEN yer = '-' THEN miktar END) "
        "FROM cari WHERE adi = ? AND stokkodu = ?"));
    st.bind({personName(name), trade::StockLedger::codeKey(unit)});
    Balance b;
    if (st.next())
        b = {trade::settleQuantity(st.value(0).toDouble()), trade::settleQuantity(st.value(1).toDouble())};
    return b;
}

Balance CurrentAccounts::total(const QString& unit) const
{
    db::Statement st = m_db.prepare(QStringLiteral(
        "SELECT total(CASE WHEN yer = '+' THEN miktar END), total(CASE WHEN yer = '-' THEN miktar END) "
        "FROM cari WHERE stokkodu = ?"));
    st.bind({trade::StockLedger::codeKey(unit)});
    Balance b;
    if (st.next())
        b = {trade::settleQuantity(st.value(0).toDouble()), trade::settleQuantity(st.value(1).toDouble())};
    return b;
}

// ---------------------------------------------------------------- entries

CurrentProblem CurrentAccounts::check(const CurrentInput& in) const
{
    if (personName(in.adi).isEmpty())
        return CurrentProblem::NoName;
    // !(amount > 0) also refuses NaN. The amount must further pass trade::storable and
    // trade::belowZero on its negation, or it reports NoAmount.
    if (!(in.amount > 0) || !trade::storable(in.amount) || !trade::belowZero(-in.amount))
        return CurrentProblem::NoAmount;
    if (!unit(in.unit))
        return CurrentProblem::UnknownUnit;
    return CurrentProblem::None;
}

std::optional<double> CurrentAccounts::stockShortage(const CurrentInput& in) const
{
    // Only lending with moveStock takes from stock, since borrowing adds to it. TL and unknown
    // units never report a shortage here.
    if (!in.moveStock || !in.lent)
        return std::nullopt;
    const auto u = unit(in.unit);
    if (!u || u->isTl())
        return std::nullopt;
    const double stock = trade::StockLedger(m_db).stock(u->code);
    if (trade::covers(stock, in.amount))
        return std::nullopt;
    return stock;
}

QString CurrentAccounts::lentPostingText(const QString& name)
{
    return name + QStringLiteral(" adlı kişi veya firmaya borç olarak verdiniz");
}

QString CurrentAccounts::borrowedPostingText(const QString& name)
{
    return name + QStringLiteral(" adlı kişi veya firmadan borç olarak aldınız");
}

QString CurrentAccounts::lentDeletedText(const QString& name)
{
    return name + QStringLiteral(" adlı kişi veya firmadan olan alacak kaydının silinmesi sonucu");
}

QString CurrentAccounts::borrowedDeletedText(const QString& name)
{
    return name + QStringLiteral(" adlı kişi veya firmadan olan borç kaydının silinmesi sonucu");
}

SaveResult CurrentAccounts::save(const CurrentInput& in) const
{
    // All checks run inside the transaction; returning early leaves it uncommitted, so nothing of
    // the entry stays.
    db::Transaction t = m_db.transaction();
    SaveResult r;
    r.problem = check(in);
    if (r.problem != CurrentProblem::None)
        return r;
    if (const auto short_ = stockShortage(in)) {
        r.problem = CurrentProblem::StockShort;
        r.stock = *short_;
        return r;
    }
    const Unit u = *unit(in.unit);
    // The stored spelling of an existing name is reused, else the trimmed typed one.
    const QString name = person(in.adi).value_or(personName(in.adi));
    const QString description = in.description.trimmed();
    // `sec` records moveStock, so remove knows whether to post the reverse. An empty description
    // is stored as Null.
    m_db.execute(QStringLiteral("INSERT INTO cari (adi, stokkodu, miktar, tarih1, tarih2, sec, aciklama, yer) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {name, u.code, in.amount, in.tarih1, dateOrNull(in.tarih2),
                  in.moveStock ? QStringLiteral("1") : QStringLiteral("0"),
                  description.isEmpty() ? QVariant() : QVariant(description),
                  in.lent ? QStringLiteral("+") : QStringLiteral("-")});
    r.rowid = m_db.lastInsertRowId();
    if (in.moveStock) {
        const trade::StockLedger stock(m_db);
        if (u.isTl()) {
            // Lending pays cash out and borrowing brings it in, dated today, while the entry
            // itself keeps tarih1.
            core::postCashMovement(m_db, {core::Clock::today(),
                                          in.lent ? core::CashMovement::Direction::Out : core::CashMovement::Direction::In,
                                          in.amount, in.lent ? lentPostingText(name) : borrowedPostingText(name),
                                          in.lent ? kLentSource : kBorrowedSource});
        } else {
            trade::StockRow row;
            // Unlike the cash posting, the stock row is dated with the entry's tarih1.
            row.tarih = in.tarih1;
            row.stokkodu = u.code;
            row.adet = in.amount;
            if (!u.name.isEmpty())
                row.cinsi = u.name;
            row.tutar = 0;
            row.aciklama = (in.lent ? lentPostingText(name) : borrowedPostingText(name)) + QLatin1Char('.');
            row.kasa = QStringLiteral("1");
            // Lent goods leave stock ("-") and borrowed ones come in ("+").
            row.yer = in.lent ? QStringLiteral("-") : QStringLiteral("+");
            const trade::StockLedger::Moved m = stock.move(row);
            if (m.problem != trade::StockProblem::None) {
                r.problem = m.problem == trade::StockProblem::BelowZero ? CurrentProblem::StockShort
                                                                        : CurrentProblem::UnknownUnit;
                r.stock = stock.stock(u.code);
                // The rowid is cleared because the inserted row is not committed.
                r.rowid = 0;
                return r; // rolled back
            }
        }
    }
    t.commit();
    changed(m_db);
    return r;
}

bool CurrentAccounts::correct(qint64 rowid, const QString& adi, const QDate& tarih1, const QDate& tarih2,
                              const QString& description) const
{
    // An empty name is refused before any transaction is opened.
    const QString typed = personName(adi);
    if (typed.isEmpty())
        return false;
    db::Transaction t = m_db.transaction();
    const QString name = person(typed).value_or(typed);
    const QString d = description.trimmed();
    // Only the name, dates and description change. Amount, unit, direction and `sec` stay as they
    // are, so a posting made at save still matches the row.
    const int n = m_db.execute(
        QStringLiteral("UPDATE cari SET adi = ?, tarih1 = ?, tarih2 = ?, aciklama = ? WHERE rowid = ?"),
        {name, tarih1, dateOrNull(tarih2), d.isEmpty() ? QVariant() : QVariant(d), rowid});
    if (n == 0)
        return false;
    t.commit();
    changed(m_db);
    return true;
}

RemoveResult CurrentAccounts::remove(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    RemoveResult r;
    r.entry = entry(rowid);
    if (!r.entry) {
        r.problem = CurrentProblem::Missing;
        return r;
    }
    const CurrentEntry& e = *r.entry;
    // Only an entry saved with moveStock is reversed; any other is simply deleted.
    if (e.sec) {
        if (e.stokkodu.compare(kTl, Qt::CaseInsensitive) == 0) {
            // The reverse of save: cash comes back in for a lent entry and goes out for a borrowed
            // one, dated today.
            core::postCashMovement(m_db, {core::Clock::today(),
                                          e.lent() ? core::CashMovement::Direction::In : core::CashMovement::Direction::Out,
                                          e.miktar, e.lent() ? lentDeletedText(e.adi) : borrowedDeletedText(e.adi),
                                          e.lent() ? kLentSource : kBorrowedSource});
        } else {
            const trade::StockLedger stock(m_db);
            const auto code = stock.code(e.stokkodu);
            if (!code) {
                r.problem = CurrentProblem::UnknownUnit;
                return r;
            }
            trade::StockRow row;
            // The reversing stock row takes the entry's tarih1. Lent goods come back into stock
            // ("+") and borrowed ones leave it ("-").
            row.tarih = e.tarih1;
            row.stokkodu = code->stokkodu;
            row.adet = e.miktar;
            if (!code->cinsi.isEmpty())
                row.cinsi = code->cinsi;
            row.tutar = 0;
            row.aciklama = (e.lent() ? lentDeletedText(e.adi) : borrowedDeletedText(e.adi)) + QLatin1Char('.');
            row.kasa = QStringLiteral("1");
            row.yer = e.lent() ? QStringLiteral("+") : QStringLiteral("-");
            const trade::StockLedger::Moved m = stock.move(row);
            if (m.problem != trade::StockProblem::None) {
                // Any ledger refusal reports StockBelowZero, and the row stays since the
                // transaction is not committed.
                r.problem = CurrentProblem::StockBelowZero;
                return r; // rolled back
            }
        }
    }
    // The row is deleted only after any reverse posting has succeeded, so both go in one commit.
    m_db.execute(QStringLiteral("DELETE FROM cari WHERE rowid = ?"), {rowid});
    t.commit();
    changed(m_db);
    return r;
}

std::optional<CurrentInput> CurrentAccounts::closingEntry(const QString& name, const QString& unit) const
{
    const QString n = personName(name);
    if (n.isEmpty())
        return std::nullopt;
    const double b = balance(n, unit).balance();
    // A balance that is not below zero in either direction needs no closing entry.
    if (!trade::belowZero(b) && !trade::belowZero(-b))
        return std::nullopt;
    CurrentInput in;
    in.adi = person(n).value_or(n);
    in.unit = trade::StockLedger::codeKey(unit);
    // The offsetting entry goes the other way: a balance of -250 gives amount 250 with lent true,
    // and a balance of 250 gives a borrowed entry of 250.
    in.amount = std::abs(b);
    in.lent = b < 0;
    in.tarih1 = core::Clock::today();
    // moveStock is set, so saving this input also posts the cash or stock movement.
    in.moveStock = true;
    in.description = QStringLiteral("Tüm hesaplar sıfırlandı");
    return in;
}

CompressResult CurrentAccounts::compress(const QString& name, const QString& unit) const
{
    const QString n = personName(name);
    const QString code = trade::StockLedger::codeKey(unit);
    db::Transaction t = m_db.transaction();
    CompressResult r;
    // The stored row supplies the name and code spellings used for the single row written back.
    const QVariant stored = m_db.scalar(QStringLiteral("SELECT adi FROM cari WHERE adi = ? AND stokkodu = ? LIMIT 1"),
                                        {n, code});
    // When nothing is found, found stays false and the transaction is left uncommitted.
    if (n.isEmpty() || stored.isNull())
        return r;
    r.found = true;
    const QVariant storedCode =
        m_db.scalar(QStringLiteral("SELECT stokkodu FROM cari WHERE adi = ? AND stokkodu = ? LIMIT 1"), {n, code});
    // The balance is taken before the rows are deleted, since the deletion would zero it.
    const double b = balance(n, code).balance();
    m_db.execute(QStringLiteral("DELETE FROM cari WHERE adi = ? AND stokkodu = ?"), {n, code});
    // A zero balance leaves no row at all. Otherwise one row of abs(b) is written, dated today
    // with `sec` '0', so a later remove of it posts nothing back; a balance of -40 becomes one "-"
    // row of 40.
    if (trade::belowZero(b) || trade::belowZero(-b)) {
        r.balance = b;
        m_db.execute(QStringLiteral("INSERT INTO cari (adi, stokkodu, miktar, tarih1, tarih2, sec, aciklama, yer) "
                                    "VALUES (?, ?, ?, ?, NULL, '0', ?, ?)"),
                     {stored, storedCode, std::abs(b), core::Clock::today(),
                      QStringLiteral("Tüm hesaplar silindi ve bakiye tek kayıtla korundu."),
                      b >= 0 ? QStringLiteral("+") : QStringLiteral("-")});
    }
    t.commit();
    changed(m_db);
    return r;
}

// ---------------------------------------------------------------- reading

std::optional<CurrentEntry> CurrentAccounts::entry(qint64 rowid) const
{
    db::Statement st = m_db.prepare(select({}) + QStringLiteral(" WHERE rowid = ?"));
    st.bind({rowid});
    if (!st.next())
        return std::nullopt;
    return readEntry(st);
}

bool CurrentAccounts::any(const CurrentFilter& f) const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cari WHERE %1)").arg(f.where), f.params).toInt()
        != 0;
}

QList<CurrentEntry> CurrentAccounts::pageBefore(const CurrentFilter& f, CurrentSort s, const CurrentEntry* before,
                                                int limit, bool* more) const
{
    const QString key = sortKey(s);
    // An empty key gives the date order over `tarih1`; the helper builds each row with readEntry.
    return accounts::pageBefore<CurrentEntry>(m_db, select(key), {key, QStringLiteral("tarih1")}, f.where, f.params,
                                              before, limit, more, readEntry);
}

QList<CurrentEntry> CurrentAccounts::rows(const CurrentFilter& f, CurrentSort s) const
{
    const QString key = sortKey(s);
    return accounts::allRows<CurrentEntry>(m_db, select(key), {key, QStringLiteral("tarih1")}, f.where, f.params,
                                           readEntry);
}

std::optional<CurrentEntry> CurrentAccounts::previous(const CurrentFilter& f, CurrentSort s,
                                                      const CurrentEntry* from) const
{
    const QString key = sortKey(s);
    // The nearest matching row before `from`, found through the same keys and date column as
    // pageBefore.
    return accounts::rowBefore<CurrentEntry>(m_db, select(key), {key, QStringLiteral("tarih1")}, f.where, f.params,
                                             from, readEntry);
}

} // namespace ajanda::accounts
