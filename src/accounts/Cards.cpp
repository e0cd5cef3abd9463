/*
 * Keeps credit cards in `kartlar` (number, kind, limit) and their movements in `kredi`, where "-"
 * is a purchase from a firm and "+" is a payment booked to an expense item. A card's remaining
 * credit is its limit plus its payments minus its purchases. Each writing method opens one
 * transaction, checks inside it, writes, commits and only then calls changed(); a payment also
 * saves its expense through the expenses Ledger in that same transaction. Filters carry a where
 * clause with bound values that pageBefore, rows and previous hand, with select() and sortKey(),
 * to the keyed page helpers.
 */
#include "accounts/Cards.h"

#include "accounts/KeyedPages.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "engine/TurkishText.h"
#include "trade/StockLedger.h"

#include <cmath>

namespace ajanda::accounts {

namespace {

// Hands cardsChanged to events() tied to this database's commit, so it is called after t.commit()
// in every writer and never on an early return.
void changed(const db::Database& db)
{
    core::events().notifyAfterCommit(db, &core::AgendaEvents::cardsChanged);
}

// Only ByNumber has its own key column; any other sort gives an empty key, which select() turns
// into a NULL column.
QString sortKey(CardSort s)
{
    return s == CardSort::ByNumber ? QStringLiteral("kartno") : QString();
}

// readMovement reads these columns by index (0 to 12), so the two must change together; tarih and
// saat are also read as text for the list key, and the last column is the sort key or NULL.
QString select(const QString& key)
{
    return QStringLiteral("SELECT rowid, kartno, kartcins, yer, firmaadi, gideradi, tarih, miktar, aciklama, saat, "
                          "CAST(tarih AS TEXT), CAST(saat AS TEXT), %1 FROM kredi")
        .arg(key.isEmpty() ? QStringLiteral("NULL") : key);
}

// aciklama stays nullopt when the stored value is Null, so an empty description and a missing one
// read the same.
CardMovement readMovement(const db::Statement& st)
{
    CardMovement m;
    m.rowid = st.value(0).toLongLong();
    m.kartno = st.value(1).toString();
    m.kartcins = st.value(2).toString();
    m.yer = st.value(3).toString();
    m.firmaadi = st.value(4).toString();
    m.gideradi = st.value(5).toString();
    m.tarih = st.value(6).toDate();
    m.miktar = st.value(7).toDouble();
    if (!st.value(8).isNull())
        m.aciklama = st.value(8).toString();
    m.saat = st.value(9).toDateTime();
    m.keyTarih = st.value(10).toString();
    m.keySaat = st.value(11).toString();
    m.keySort = st.value(12);
    return m;
}

// Accepts only v > 0 that trade::storable takes and whose negation trade::belowZero reports; card
// limits, purchases and payments all pass this same test.
bool goodAmount(double v)
{
    return v > 0 && trade::storable(v) && trade::belowZero(-v);
}

// Trimmed text, or a null QVariant so that a blank description is stored as Null rather than as an
// empty string.
QVariant textOrNull(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

// ---------------------------------------------------------------- filters

CardFilter CardFilter::all()
{
    return {};
}

CardFilter CardFilter::purchases()
{
    // Purchases are the "-" rows, as savePurchase writes them.
    return {QStringLiteral("yer = ?"), {QStringLiteral("-")}};
}

CardFilter CardFilter::payments()
{
    // Payments are the "+" rows, as savePayment writes them.
    return {QStringLiteral("yer = ?"), {QStringLiteral("+")}};
}

CardFilter CardFilter::onDate(const QDate& d)
{
    return {QStringLiteral("tarih = ?"), {d}};
}

CardFilter CardFilter::amountIs(double v)
{
    return {QStringLiteral("miktar = ?"), {v}};
}

CardFilter CardFilter::textIs(const QString& field, const QString& value)
{
    // `field` is spliced into the SQL as text, so it must be a column name; both sides go through
    // tr_fold before comparing.
    return {QStringLiteral("tr_fold(%1) = tr_fold(?)").arg(field), {value}};
}

CardFilter CardFilter::textContains(const QString& field, const QString& value)
{
    const text::Condition c = text::contains(field, value);
    return {c.sql, c.params};
}

CardFilter CardFilter::operator&&(const CardFilter& other) const
{
    // Each side is wrapped in parentheses so an OR inside either keeps its grouping; params are
    // joined in the same order as their placeholders appear.
    return {QStringLiteral("(%1) AND (%2)").arg(where, other.where), params + other.params};
}

// ---------------------------------------------------------------- cards

Cards::Cards(db::Database db) : m_db(std::move(db)) {}

// Uses the open agenda's jetDatabase.
Cards::Cards() : Cards(core::app().jetDatabase) {}

QString Cards::cardNumber(const QString& typed)
{
    // Trimmed, cut to kCardNumberLength, then trimmed again because the cut can leave spaces at
    // the end; e.g. "  12 34  " gives "12 34".
    return typed.trimmed().left(kCardNumberLength).trimmed();
}

QString Cards::cardKind(const QString& typed)
{
    return typed.trimmed().left(kCardKindLength).trimmed();
}

QString Cards::firmName(const QString& typed)
{
    return typed.trimmed().left(kFirmLength).trimmed();
}

// The firm name of the single row compress() keeps.
QString Cards::carryOverFirm()
{
    return QStringLiteral("DEVİR");
}

QString Cards::compressedText()
{
    return QStringLiteral("Tüm hesaplar silindi ve bakiye tek kayıtla korundu.");
}

QStringList Cards::numbers() const
{
    QStringList out;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT kartno FROM kartlar ORDER BY kartno"));
    while (st.next())
        out << st.value(0).toString();
    return out;
}

QStringList Cards::kinds() const
{
    QStringList out;
    db::Statement st = m_db.prepare(
        QStringLiteral("SELECT DISTINCT kartcins FROM kartlar WHERE kartcins IS NOT NULL ORDER BY kartcins"));
    while (st.next())
        out << st.value(0).toString();
    return out;
}

QStringList Cards::firms() const
{
    // A skip scan over the firm index, as the other name lists.
    QStringList out;
    // A skip scan: the first non-empty firm, then each time the smallest firmaadi above the last
    // one, so one seek per distinct firm; the loop ends when no greater firm is found.
    QVariant last = m_db.scalar(
        QStringLiteral("SELECT firmaadi FROM kredi WHERE firmaadi IS NOT NULL AND firmaadi <> '' ORDER BY firmaadi LIMIT 1"));
    db::Statement next =
        m_db.prepare(QStringLiteral("SELECT firmaadi FROM kredi WHERE firmaadi > ? ORDER BY firmaadi LIMIT 1"));
    while (!last.isNull()) {
        out << last.toString();
        // The same statement is reset and rebound on each pass rather than prepared again.
        next.reset();
        next.bind({last});
        last = next.next() ? next.value(0) : QVariant();
    }
    return out;
}

bool Cards::hasCards() const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM kartlar)")).toInt() != 0;
}

std::optional<Card> Cards::card(const QString& number) const
{
    // The number is normalized first, then matched exactly against kartno.
    const QString n = cardNumber(number);
    if (n.isEmpty())
        return std::nullopt;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT kartno, kartcins, \"limit\" FROM kartlar WHERE kartno = ?"));
    st.bind({n});
    if (!st.next())
        return std::nullopt;
    return Card{st.value(0).toString(), st.value(1).toString(), st.value(2).toDouble()};
}

CardProblem Cards::checkCard(const QString& number, const QString& kind, double limit) const
{
    // Checked in order: number, limit, kind; the first failing one is returned.
    if (cardNumber(number).isEmpty())
        return CardProblem::NoNumber;
    if (!goodAmount(limit))
        return CardProblem::NoLimit;
    if (cardKind(kind).isEmpty())
        return CardProblem::NoKind;
    return CardProblem::None;
}

CardProblem Cards::addCard(const QString& number, const QString& kind, double limit) const
{
    // The transaction is opened before the checks so the existence test and the insert see the
    // same rows.
    db::Transaction t = m_db.transaction();
    const CardProblem p = checkCard(number, kind, limit);
    if (p != CardProblem::None)
        return p;
    if (card(number))
        return CardProblem::Exists;
    m_db.execute(QStringLiteral("INSERT INTO kartlar (kartno, kartcins, \"limit\") VALUES (?, ?, ?)"),
                 {cardNumber(number), cardKind(kind), limit});
    t.commit();
    changed(m_db);
    return CardProblem::None;
}

CardProblem Cards::changeCard(const QString& number, const QString& kind, double limit) const
{
    db::Transaction t = m_db.transaction();
    const CardProblem p = checkCard(number, kind, limit);
    if (p != CardProblem::None)
        return p;
    // The card is found by its normalized number and kartno is rewritten to that same value, so in
    // effect only kind and limit change.
    const auto c = card(number);
    if (!c)
        return CardProblem::UnknownCard;
    m_db.execute(QStringLiteral("UPDATE kartlar SET kartno = ?, kartcins = ?, \"limit\" = ? WHERE kartno = ?"),
                 {cardNumber(number), cardKind(kind), limit, c->kartno});
    t.commit();
    changed(m_db);
    return CardProblem::None;
}

CardProblem Cards::removeCard(const QString& number) const
{
    const QString n = cardNumber(number);
    if (n.isEmpty())
        return CardProblem::NoNumber;
    db::Transaction t = m_db.transaction();
    const auto c = card(n);
    if (!c)
        return CardProblem::UnknownCard;
    // The card's movements are deleted before the card itself, in the same transaction.
    m_db.execute(QStringLiteral("DELETE FROM kredi WHERE kartno = ?"), {c->kartno});
    m_db.execute(QStringLiteral("DELETE FROM kartlar WHERE kartno = ?"), {c->kartno});
    t.commit();
    changed(m_db);
    return CardProblem::None;
}

double Cards::remaining(const QString& number) const
{
    const QString n = cardNumber(number);
    // Limit (0 for an unknown number) plus payments minus purchases; total() gives 0 when there
    // are no rows. E.g. limit 1000, purchases 300, a payment 100 gives 800.
    const QVariant v = m_db.scalar(
        QStringLiteral("SELECT COALESCE((SELECT \"limit\" FROM kartlar WHERE kartno = ?), 0) "
                       "+ (SELECT total(CASE WHEN yer = '+' THEN miktar END) - total(CASE WHEN yer = '-' THEN miktar END) "
                       "FROM kredi WHERE kartno = ?)"),
        {n, n});
    return trade::settleQuantity(v.toDouble());
}

// ---------------------------------------------------------------- movements

CardProblem Cards::checkPurchase(const PurchaseInput& in) const
{
    if (cardNumber(in.kartno).isEmpty())
        return CardProblem::NoNumber;
    // Beyond the number, the stored card must exist and carry a kind, since the movement copies
    // that kind.
    const auto c = card(in.kartno);
    if (!c)
        return CardProblem::UnknownCard;
    if (cardKind(c->kartcins).isEmpty())
        return CardProblem::NoKind;
    if (firmName(in.firm).isEmpty())
        return CardProblem::NoFirm;
    if (!goodAmount(in.amount))
        return CardProblem::NoAmount;
    return CardProblem::None;
}

CardProblem Cards::checkPayment(const PaymentInput& in) const
{
    if (cardNumber(in.kartno).isEmpty())
        return CardProblem::NoNumber;
    const auto c = card(in.kartno);
    if (!c)
        return CardProblem::UnknownCard;
    if (cardKind(c->kartcins).isEmpty())
        return CardProblem::NoKind;
    if (!goodAmount(in.amount))
        return CardProblem::NoAmount;
    // The item must be non-empty and known to the expenses ledger; the amount is checked before
    // the item.
    const Ledger expenses(LedgerKind::expenses(), m_db);
    if (Ledger::itemName(in.item).isEmpty())
        return CardProblem::NoItem;
    if (!expenses.item(in.item))
        return CardProblem::UnknownItem;
    return CardProblem::None;
}

bool Cards::overLimit(const QString& number, double amount, double oldAmount) const
{
    // oldAmount gives back what a corrected row already took. E.g. remaining 200, old 150, new
    // 400: 200 + 150 − 400 = −50, so it is over.
    return trade::belowZero(remaining(number) + oldAmount - amount);
}

CardSaveResult Cards::savePurchase(const PurchaseInput& in) const
{
    db::Transaction t = m_db.transaction();
    CardSaveResult r;
    r.problem = checkPurchase(in);
    if (r.problem != CardProblem::None)
        return r;
    // checkPurchase found the card inside this transaction, so card() returns a value here; the
    // row keeps the card's kind as it is now.
    const Card c = *card(in.kartno);
    m_db.execute(QStringLiteral("INSERT INTO kredi (kartno, kartcins, firmaadi, tarih, miktar, aciklama, yer) "
                                "VALUES (?, ?, ?, ?, ?, ?, '-')"),
                 {c.kartno, cardKind(c.kartcins), firmName(in.firm), in.tarih, in.amount, textOrNull(in.description)});
    r.rowid = m_db.lastInsertRowId();
    t.commit();
    changed(m_db);
    return r;
}

CardSaveResult Cards::savePayment(const PaymentInput& in) const
{
    db::Transaction t = m_db.transaction();
    CardSaveResult r;
    r.problem = checkPayment(in);
    if (r.problem != CardProblem::None)
        return r;
    const Card c = *card(in.kartno);
    const Ledger expenses(LedgerKind::expenses(), m_db);
    // The item as the expenses ledger stores it is written, not the typed spelling.
    const QString item = expenses.item(in.item)->first;
    m_db.execute(QStringLiteral("INSERT INTO kredi (kartno, kartcins, gideradi, tarih, miktar, aciklama, yer) "
                                "VALUES (?, ?, ?, ?, ?, ?, '+')"),
                 {c.kartno, cardKind(c.kartcins), item, in.tarih, in.amount, textOrNull(in.description)});
    r.rowid = m_db.lastInsertRowId();
    // The expense and its posting join this transaction; their own
    // notifications go after the commit with ours.
    EntryInput e;
    e.item = item;
    e.tarih = in.tarih;
    e.amount = in.amount;
    e.rates = in.rates;
    e.description = in.description.trimmed();
    // The expense rowid is returned alongside the card row; both commit or neither does.
    r.expenseRowid = expenses.save(e);
    t.commit();
    changed(m_db);
    return r;
}

CardProblem Cards::correctPurchase(qint64 rowid, const QString& firm, const QDate& tarih, double amount,
                                   const QString& description) const
{
    // Checked before the transaction opens; the card, kind and yer stay as they are.
    if (firmName(firm).isEmpty())
        return CardProblem::NoFirm;
    if (!goodAmount(amount))
        return CardProblem::NoAmount;
    db::Transaction t = m_db.transaction();
    // `yer = '-'` limits this to purchases; a payment's rowid updates nothing and gives Missing.
    const int n = m_db.execute(
        QStringLiteral("UPDATE kredi SET firmaadi = ?, tarih = ?, miktar = ?, aciklama = ? WHERE rowid = ? AND yer = '-'"),
        {firmName(firm), tarih, amount, textOrNull(description), rowid});
    if (n == 0)
        return CardProblem::Missing;
    t.commit();
    changed(m_db);
    return CardProblem::None;
}

CardProblem Cards::correctPayment(qint64 rowid, const QDate& tarih, const QString& description) const
{
    db::Transaction t = m_db.transaction();
    // Only tarih and aciklama change; the amount and item of a payment stay as saved.
    const int n = m_db.execute(QStringLiteral("UPDATE kredi SET tarih = ?, aciklama = ? WHERE rowid = ? AND yer = '+'"),
                               {tarih, textOrNull(description), rowid});
    if (n == 0)
        return CardProblem::Missing;
    t.commit();
    changed(m_db);
    return CardProblem::None;
}

std::optional<CardMovement> Cards::remove(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    // Read first so the deleted row can be returned; nullopt when it is already gone.
    auto m = movement(rowid);
    if (!m)
        return std::nullopt;
    m_db.execute(QStringLiteral("DELETE FROM kredi WHERE rowid = ?"), {rowid});
    t.commit();
    changed(m_db);
    return m;
}

CardCompressResult Cards::compress(const QString& number) const
{
    CardCompressResult r;
    const QString n = cardNumber(number);
    if (n.isEmpty()) {
        r.problem = CardProblem::NoNumber;
        return r;
    }
    db::Transaction t = m_db.transaction();
    const auto c = card(n);
    // Compression is refused unless the card exists and its remaining credit is above zero.
    const double remain = c ? remaining(n) : 0;
    if (!c || !trade::belowZero(-remain)) {
        r.problem = CardProblem::NotValid;
        return r;
    }
    // NoRows when the card has no movements to fold.
    if (!any(CardFilter{QStringLiteral("kartno = ?"), {c->kartno}})) {
        r.problem = CardProblem::NoRows;
        return r;
    }
    m_db.execute(QStringLiteral("DELETE FROM kredi WHERE kartno = ?"), {c->kartno});
    // diff is the credit in use: limit minus remaining. E.g. limit 1000, remaining 800: diff 200,
    // kept as one "-" row of 200, so remaining is 800 again after the delete.
    const double diff = trade::settleQuantity(c->limit - remain);
    // A negative diff (remaining above the limit) is kept as a "+" row; a diff that settles to
    // zero writes no row.
    if (trade::belowZero(-diff) || trade::belowZero(diff)) {
        r.yer = diff > 0 ? QStringLiteral("-") : QStringLiteral("+");
        r.amount = std::abs(diff);
        // An empty card kind is stored as "-"; the row is dated today with carryOverFirm() and
        // compressedText().
        m_db.execute(QStringLiteral("INSERT INTO kredi (kartno, kartcins, firmaadi, tarih, miktar, aciklama, yer) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {c->kartno, cardKind(c->kartcins).isEmpty() ? QStringLiteral("-") : cardKind(c->kartcins),
                      carryOverFirm(), core::Clock::today(), r.amount, compressedText(), r.yer});
    }
    t.commit();
    changed(m_db);
    return r;
}

// ---------------------------------------------------------------- reading

std::optional<CardMovement> Cards::movement(qint64 rowid) const
{
    // No sort key is needed for a single row, so column 12 is NULL.
    db::Statement st = m_db.prepare(select({}) + QStringLiteral(" WHERE rowid = ?"));
    st.bind({rowid});
    if (!st.next())
        return std::nullopt;
    return readMovement(st);
}

bool Cards::any(const CardFilter& f) const
{
    // f.where is spliced in and f.params are bound to its placeholders.
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM kredi WHERE %1)").arg(f.where), f.params).toInt()
        != 0;
}

QList<CardMovement> Cards::pageBefore(const CardFilter& f, CardSort s, const CardMovement* before, int limit,
                                      bool* more) const
{
    const QString key = sortKey(s);
    // The sort key is passed both in the select and as the key list, so the page helper orders and
    // resumes on the same column.
    return accounts::pageBefore<CardMovement>(m_db, select(key), {key}, f.where, f.params, before, limit, more,
                                              readMovement);
}

QList<CardMovement> Cards::rows(const CardFilter& f, CardSort s) const
{
    const QString key = sortKey(s);
    return accounts::allRows<CardMovement>(m_db, select(key), {key}, f.where, f.params, readMovement);
}

std::optional<CardMovement> Cards::previous(const CardFilter& f, CardSort s, const CardMovement* from) const
{
    const QString key = sortKey(s);
    // Gives the nearest matching row before `from`, in the same order pageBefore uses.
    return accounts::rowBefore<CardMovement>(m_db, select(key), {key}, f.where, f.params, from, readMovement);
}

} // namespace ajanda::accounts
