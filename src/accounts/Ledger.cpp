/*
 * Serves the expense and the income ledgers through one code path: a LedgerKind names the table,
 * columns and wording of either, and every Ledger call builds its SQL from those names. Items and
 * their groups live in a table named after the item field; entries live in the kind's own table.
 * Saving, correcting or deleting an entry posts the matching cash movement inside the same
 * transaction, and the windows are notified only after the commit. Lists are read through the
 * keyed-page helpers, with the first key chosen by LedgerSort and the date column "tarih".
 */
#include "accounts/Ledger.h"

#include "accounts/KeyedPages.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/SharedRoutines.h"
#include "engine/TurkishText.h"

#include <algorithm>
#include <cmath>

namespace ajanda::accounts {

namespace {

// Item names keep at most 25 characters and group names at most 10; the cut is made before
// upper-casing.
constexpr int kItemLength = 25;
constexpr int kGroupLength = 10;

// Incomes post "+" into the cash box for a new entry and expenses "-"; `Word` heads the error
// thrown for an unknown item.
LedgerKind makeKind(bool income)
{
    LedgerKind k;
    k.income = income;
    if (income) {
        k.table = QStringLiteral("gelir");
        k.itemField = QStringLiteral("geliradi");
        k.amountField = QStringLiteral("gelir");
        k.groupField = QStringLiteral("gelgrup");
        k.newSign = QStringLiteral("+");
        k.source = QStringLiteral("Gelir kayıtları");
        k.word = QStringLiteral("gelir");
        k.Word = QStringLiteral("Gelir");
        k.words = QStringLiteral("gelirler");
        k.Words = QStringLiteral("Gelirler");
    } else {
        k.table = QStringLiteral("masraf");
        k.itemField = QStringLiteral("masrafadi");
        k.amountField = QStringLiteral("gider");
        k.groupField = QStringLiteral("gidgrup");
        k.newSign = QStringLiteral("-");
        k.source = QStringLiteral("Gider kayıtları");
        k.word = QStringLiteral("gider");
        k.Word = QStringLiteral("Gider");
        k.words = QStringLiteral("giderler");
        k.Words = QStringLiteral("Giderler");
    }
    return k;
}

// An equivalent with no rate is stored as SQL Null rather than 0, and readOptional turns Null back
// into nullopt.
QVariant nullable(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

std::optional<double> readOptional(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// "the current date followed by one blank", the head of every correction
// and deletion posting.
QString now()
{
    return core::formatDate(core::Clock::today()) + QLatin1Char(' ');
}

// Tells the windows that follow a ledger that its entries or its items
// changed, once the change on `db` is committed.
void entriesChanged(const db::Database& db, const LedgerKind& k)
{
    core::events().notifyAfterCommit(db, k.income ? &core::AgendaEvents::incomesChanged
                                                  : &core::AgendaEvents::expensesChanged);
}

void itemsChanged(const db::Database& db, const LedgerKind& k)
{
    core::events().notifyAfterCommit(db, k.income ? &core::AgendaEvents::incomeItemsChanged
                                                  : &core::AgendaEvents::expenseItemsChanged);
}

} // namespace

// A function-local static lives for the whole run, which is what lets a Ledger keep only a pointer
// to its kind.
const LedgerKind& LedgerKind::expenses()
{
    static const LedgerKind k = makeKind(false);
    return k;
}

const LedgerKind& LedgerKind::incomes()
{
    static const LedgerKind k = makeKind(true);
    return k;
}

double roundCents(double value)
{
    // Infinities and NaN pass through unrounded.
    if (!std::isfinite(value))
        return value;
    // The quotient of two decimal numbers is rarely exact in binary: 201 / 200
    // is 1.00499999999999989..., which must still round up like the 1.005 it
    // stands for. A nudge of a few units in the last place (and never less
    // than 1e-9 of a cent) away from zero puts such halves where they belong
    // without moving any value that is truly below the half.
    const double scaled = value * 100.0;
    // For 201 / 200 the scaled value is about 100.49999999999999; the nudge is max(1e-9, about
    // 1e-11) = 1e-9, the sum passes 100.5, and std::round, which takes halves away from zero,
    // gives 101, so 1.01. copysign makes negative halves round away from zero too.
    const double nudge = std::max(1e-9, std::abs(scaled) * 1e-13);
    return std::round(scaled + std::copysign(nudge, scaled)) / 100.0;
}

// The amount divided by the rate, to cents: 1000 at 32.5 gives 30.769..., kept as 30.77. A zero or
// non-finite rate or amount gives no value.
std::optional<double> equivalent(double amount, double rate)
{
    if (rate == 0 || !std::isfinite(rate) || !std::isfinite(amount))
        return std::nullopt;
    return roundCents(amount / rate);
}

// ---------------------------------------------------------------- filters

LedgerFilter LedgerFilter::all()
{
    return {};
}

LedgerFilter LedgerFilter::onDate(const QDate& d)
{
    return {QStringLiteral("tarih = ?"), {d}};
}

LedgerFilter LedgerFilter::amountIs(const QString& field, double v)
{
    return {field + QStringLiteral(" = ?"), {v}};
}

LedgerFilter LedgerFilter::textIs(const QString& field, const QString& value)
{
    // Both the column and the bound value go through tr_fold, so only their folded forms are
    // compared.
    return {QStringLiteral("tr_fold(%1) = tr_fold(?)").arg(field), {value}};
}

LedgerFilter LedgerFilter::textContains(const QString& field, const QString& value)
{
    const text::Condition c = text::contains(field, value);
    return {c.sql, c.params};
}

// ---------------------------------------------------------------- ledger

Ledger::Ledger(const LedgerKind& kind, db::Database db) : m_kind(&kind), m_db(std::move(db)) {}

Ledger::Ledger(const LedgerKind& kind) : Ledger(kind, core::app().jetDatabase) {}

QString Ledger::itemName(const QString& typed)
{
    // Trimmed, cut, then trimmed again so that a cut ending in a blank leaves none, then
    // upper-cased with trUpper; every lookup and write goes through this, so stored names share
    // one form.
    return text::trUpper(typed.trimmed().left(kItemLength).trimmed());
}

QString Ledger::groupName(const QString& typed)
{
    return text::trUpper(typed.trimmed().left(kGroupLength).trimmed());
}

QStringList Ledger::items() const
{
    // The items table carries the item field's name both as table and as column.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT %1 FROM %1 ORDER BY %1").arg(m_kind->itemField));
    QStringList out;
    while (st.next())
        out << st.value(0).toString();
    return out;
}

QStringList Ledger::groups() const
{
    // Groups come from the items table, not from the entries, and items without a group are left
    // out.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                                        .arg(m_kind->groupField, m_kind->itemField));
    QStringList out;
    while (st.next())
        out << st.value(0).toString();
    return out;
}

bool Ledger::hasItems() const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(m_kind->itemField)).toInt() != 0;
}

std::optional<std::pair<QString, QString>> Ledger::item(const QString& name) const
{
    db::Statement st = m_db.prepare(QStringLiteral("SELECT %1, %2 FROM %1 WHERE %1 = ?").arg(m_kind->itemField,
                                                                                             m_kind->groupField));
    // The name is normalised first; the stored spelling and group are returned, a Null group
    // reading as an empty string.
    st.bind({itemName(name)});
    if (!st.next())
        return std::nullopt;
    return std::make_pair(st.value(0).toString(), st.value(1).toString());
}

ItemResult Ledger::addItem(const QString& name, const QString& group) const
{
    const QString n = itemName(name);
    const QString g = groupName(group);
    // An empty name is refused before any transaction is opened; the existence check then shares
    // the transaction with the insert, and an early return leaves it uncommitted.
    if (n.isEmpty())
        return ItemResult::EmptyName;
    db::Transaction t = m_db.transaction();
    if (item(n))
        return ItemResult::Exists;
    // An empty group is stored as Null.
    m_db.execute(QStringLiteral("INSERT INTO %1 (%1, %2) VALUES (?, ?)").arg(m_kind->itemField, m_kind->groupField),
                 {n, g.isEmpty() ? QVariant() : QVariant(g)});
    t.commit();
    itemsChanged(m_db, *m_kind);
    return ItemResult::Ok;
}

ItemResult Ledger::changeItem(const QString& oldName, const QString& newName, const QString& newGroup) const
{
    const QString o = itemName(oldName);
    const QString n = itemName(newName);
    const QString g = groupName(newGroup);
    if (o.isEmpty() || n.isEmpty())
        return ItemResult::EmptyName;
    db::Transaction t = m_db.transaction();
    const auto old = item(o);
    if (!old)
        return ItemResult::Missing;
    // A change that keeps the folded name is not a rename: looking up `n` would find the item
    // itself and refuse it as Exists, so the existence check is skipped for it.
    const bool renamed = text::trFold(n) != text::trFold(old->first);
    if (!renamed && n == old->first && g == old->second)
        return ItemResult::NoChange;
    if (renamed && item(n))
        return ItemResult::Exists;
    const QVariant group = g.isEmpty() ? QVariant() : QVariant(g);
    // The item row and every entry of the item are rewritten together, so the entries also take
    // the item's new group.
    m_db.execute(QStringLiteral("UPDATE %1 SET %1 = ?, %2 = ? WHERE %1 = ?").arg(m_kind->itemField, m_kind->groupField),
                 {n, group, old->first});
    m_db.execute(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %2 = ?")
                     .arg(m_kind->table, m_kind->itemField, m_kind->groupField),
                 {n, group, old->first});
    t.commit();
    itemsChanged(m_db, *m_kind);
    entriesChanged(m_db, *m_kind);
    return ItemResult::Ok;
}

// Deletes the item's entries and then the item; returns how many entries went, 0 when the item is
// missing or had none.
int Ledger::deleteItem(const QString& name) const
{
    const QString n = itemName(name);
    db::Transaction t = m_db.transaction();
    const auto old = item(n);
    if (!old)
        return 0;
    const int entries =
        m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_kind->table, m_kind->itemField), {old->first});
    m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %1 = ?").arg(m_kind->itemField), {old->first});
    t.commit();
    itemsChanged(m_db, *m_kind);
    entriesChanged(m_db, *m_kind);
    return entries;
}

// ---------------------------------------------------------------- entries

LedgerProblem Ledger::check(const EntryInput& in) const
{
    // Checked in order: empty name, unknown item, amount. Only a zero amount is refused here, so
    // negative amounts pass.
    if (itemName(in.item).isEmpty())
        return LedgerProblem::NoItem;
    if (!item(in.item))
        return LedgerProblem::UnknownItem;
    if (in.amount == 0)
        return LedgerProblem::NoAmount;
    return LedgerProblem::None;
}

void Ledger::post(const QDate& date, const QString& sign, double amount, const QString& description) const
{
    // The movement carries the kind's source text, and its direction is built from the "+" or "-"
    // sign.
    core::postCashMovement(m_db, {date, core::CashMovement::fromSign(sign), amount, description, m_kind->source});
}

void Ledger::write(qint64 rowid, const EntryInput& in, const QString& item, const QString& group) const
{
    // The values follow `fields` one by one: the month and the year are kept as text, the three
    // rates as entered, and each equivalent as the amount over its own rate.
    const QVariantList values{item,
                              group.isEmpty() ? QVariant() : QVariant(group),
                              in.tarih,
                              QString::number(in.tarih.month()),
                              QString::number(in.tarih.year()),
                              in.amount,
                              in.rates.has,
                              in.rates.usd,
                              in.rates.dm,
                              nullable(equivalent(in.amount, in.rates.has)),
                              nullable(equivalent(in.amount, in.rates.usd)),
                              nullable(equivalent(in.amount, in.rates.dm)),
                              in.description.trimmed().isEmpty() ? QVariant() : QVariant(in.description.trimmed())};
    const QString fields = QStringLiteral("%1, %2, tarih, ay, yil, %3, hastl, usd, dm, mhas, musd, mdm, aciklama")
                               .arg(m_kind->itemField, m_kind->groupField, m_kind->amountField);
    // A rowid of 0 inserts a new row; any other rowid updates that row.
    if (rowid == 0) {
        m_db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(m_kind->table, fields),
                     values);
    } else {
        // The UPDATE is built from the same field list, each field as "= ?", with the rowid bound
        // last.
        QStringList sets = fields.split(QStringLiteral(", "));
        for (QString& s : sets)
            s += QStringLiteral(" = ?");
        m_db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_kind->table, sets.join(QStringLiteral(", "))),
                     values + QVariantList{rowid});
    }
}

qint64 Ledger::save(const EntryInput& in) const
{
    db::Transaction t = m_db.transaction();
    // The item is looked up inside the transaction, and a missing one throws instead of writing
    // anything.
    const auto it = item(in.item);
    if (!it)
        throw db::DbError(db::TypeConversion, m_kind->Word + QStringLiteral(" adı kayıtlarda yok: ") + in.item);
    write(0, in, it->first, it->second);
    // Read right after the insert, before post() runs any other statement.
    const qint64 id = m_db.lastInsertRowId();
    post(in.tarih, m_kind->newSign, in.amount, newPostingText(it->first));
    t.commit();
    entriesChanged(m_db, *m_kind);
    return id;
}

bool Ledger::correct(qint64 rowid, const EntryInput& in) const
{
    db::Transaction t = m_db.transaction();
    const auto old = entry(rowid);
    if (!old)
        return false;
    const auto it = item(in.item);
    if (!it)
        throw db::DbError(db::TypeConversion, m_kind->Word + QStringLiteral(" adı kayıtlarda yok: ") + in.item);
    write(rowid, in, it->first, it->second);
    // Only the difference is posted, dated today rather than on the entry's date. An expense
    // raised from 100 to 150 gives diff 50, raised, so "-" 50 leaves the box; an income lowered
    // from 200 to 150 gives diff -50, not raised, so "-" 50 as well.
    const double diff = in.amount - old->amount;
    if (diff != 0) {
        // A raised expense takes more out of the box; a raised income puts more in.
        const bool raised = diff > 0;
        const bool in_ = raised == m_kind->income;
        post(core::Clock::today(), in_ ? QStringLiteral("+") : QStringLiteral("-"), std::abs(diff),
             raised ? raisedPostingText(it->first) : loweredPostingText(it->first));
    }
    t.commit();
    entriesChanged(m_db, *m_kind);
    return true;
}

std::optional<LedgerEntry> Ledger::remove(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    const auto old = entry(rowid);
    if (!old)
        return std::nullopt;
    m_db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_kind->table), {rowid});
    // A deletion reverses the whole old amount, dated today: "-" for an income, "+" for an
    // expense.
    post(core::Clock::today(), m_kind->income ? QStringLiteral("-") : QStringLiteral("+"), old->amount,
         deletedPostingText(old->item));
    t.commit();
    entriesChanged(m_db, *m_kind);
    return old;
}

QString Ledger::newPostingText(const QString& item) const
{
    return m_kind->income ? item + QStringLiteral(" gelir kalemi ile elde edilen gelir.")
                          : item + QStringLiteral(" gider kalemi için ödenen.");
}

QString Ledger::raisedPostingText(const QString& item) const
{
    // Correction and deletion texts open with today's date and a blank.
    return m_kind->income
        ? now() + item + QStringLiteral(" gelir kaydında yapılan düzeltme sonucu kasaya giren.")
        : now() + item + QStringLiteral(" gider kaleminde yapılan düzeltme düzeltmesi sonucu kasadan çıkan.");
}

QString Ledger::loweredPostingText(const QString& item) const
{
    return m_kind->income
        ? now() + item + QStringLiteral(" gelir kaydında yapılan düzeltme sonucu kasadan çıkan.")
        : now() + item + QStringLiteral(" gider kaleminde yapılan düzeltme düzeltmesi sonucu kasaya eklenen.");
}

QString Ledger::deletedPostingText(const QString& item) const
{
    if (m_kind->income) // without the item name
        return now() + QStringLiteral("Gelir kaydının silinmesinden dolayı karşı kayıt.");
    return now() + item + QStringLiteral(" gider kaydının silinmesinden dolayı karşı kayıt.");
}

// ---------------------------------------------------------------- reading

namespace {

// The first key of a sort (before tarih, saat, rowid); empty for the date.
QString sortKey(const LedgerKind& k, LedgerSort s)
{
    // This key is used three ways: in ORDER BY, in the row-value seek and as the read key column.
    // COALESCE sorts a Null amount as 0 and a Null group as an empty string.
    switch (s) {
    case LedgerSort::ByItem:
        return k.itemField;
    case LedgerSort::ByAmount:
        return QStringLiteral("COALESCE(%1, 0)").arg(k.amountField);
    case LedgerSort::ByGroup:
        return QStringLiteral("COALESCE(%1, '') COLLATE TR").arg(k.groupField);
    case LedgerSort::ByDate:
        break;
    }
    return {};
}

LedgerEntry readEntry(const db::Statement& st)
{
    // The column indexes follow select(). The text casts of tarih and saat are kept so that a page
    // seek binds them back in the same form the comparison reads.
    LedgerEntry e;
    e.rowid = st.value(0).toLongLong();
    e.tarih = st.value(1).toDate();
    e.saat = st.value(2).toDateTime();
    e.ay = st.value(3).toString();
    e.yil = st.value(4).toString();
    e.item = st.value(5).toString();
    e.group = st.value(6).toString();
    e.amount = st.value(7).toDouble();
    e.rates = {st.value(8).toDouble(), st.value(9).toDouble(), st.value(10).toDouble()};
    e.mhas = readOptional(st.value(11));
    e.musd = readOptional(st.value(12));
    e.mdm = readOptional(st.value(13));
    if (!st.value(14).isNull())
        e.aciklama = st.value(14).toString();
    e.keyTarih = st.value(15).toString();
    e.keySaat = st.value(16).toString();
    e.keySort = st.value(17);
    return e;
}

} // namespace

QString Ledger::select() const
{
    // Three markers are filled here; %4 (the sort key, or NULL) and %5 (the table) are left for
    // the caller's second arg().
    return QStringLiteral("SELECT rowid, tarih, saat, ay, yil, %1, %2, %3, hastl, usd, dm, mhas, musd, mdm, aciklama, "
                          "CAST(tarih AS TEXT), CAST(saat AS TEXT), %4 FROM %5")
        .arg(m_kind->itemField, m_kind->groupField, m_kind->amountField);
}

std::optional<LedgerEntry> Ledger::entry(qint64 rowid) const
{
    // A single row needs no sort key, so NULL fills its column.
    db::Statement st = m_db.prepare(select().arg(QStringLiteral("NULL"), m_kind->table) + QStringLiteral(" WHERE rowid = ?"));
    st.bind({rowid});
    if (!st.next())
        return std::nullopt;
    return readEntry(st);
}

bool Ledger::any(const LedgerFilter& f) const
{
    return m_db
               .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                           .arg(m_kind->table, f.where),
                       f.params)
               .toInt()
        != 0;
}

QList<LedgerEntry> Ledger::pageBefore(const LedgerFilter& f, LedgerSort s, const LedgerEntry* before, int limit,
                                      bool* more) const
{
    const QString key = sortKey(*m_kind, s);
    // `{key}` makes a KeyedOrder with the default date column "tarih".
    return accounts::pageBefore<LedgerEntry>(m_db, listSelect(key), {key}, f.where, f.params, before, limit, more,
                                             readEntry);
}

QList<LedgerEntry> Ledger::rows(const LedgerFilter& f, LedgerSort s) const
{
    const QString key = sortKey(*m_kind, s);
    return accounts::allRows<LedgerEntry>(m_db, listSelect(key), {key}, f.where, f.params, readEntry);
}

void Ledger::forEachRow(const LedgerFilter& f, LedgerSort s,
                        const std::function<bool(const LedgerEntry&)>& visit) const
{
    const QString key = sortKey(*m_kind, s);
    // Same order as rows(), but each row is handed over as it is read, and reading stops as soon
    // as `visit` returns false.
    db::Statement st =
        m_db.prepare(listSelect(key) + QStringLiteral(" WHERE ") + f.where + keyed::order(KeyedOrder{key}, false));
    st.bind(f.params);
    while (st.next())
        if (!visit(readEntry(st)))
            return;
}

std::optional<LedgerEntry> Ledger::previous(const LedgerFilter& f, LedgerSort s, const LedgerEntry* from) const
{
    const QString key = sortKey(*m_kind, s);
    return accounts::rowBefore<LedgerEntry>(m_db, listSelect(key), {key}, f.where, f.params, from, readEntry);
}

QString Ledger::listSelect(const QString& key) const
{
    return select().arg(key.isEmpty() ? QStringLiteral("NULL") : key, m_kind->table);
}

DayTotals Ledger::dayTotals(const QDate& d) const
{
    // SQLite's total() gives 0.0 over no rows and skips Nulls, so a day without entries, or
    // entries without an equivalent, add nothing.
    db::Statement st = m_db.prepare(
        QStringLiteral("SELECT total(%1), total(mhas), total(musd), total(mdm) FROM %2 WHERE tarih = ?")
            .arg(m_kind->amountField, m_kind->table));
    st.bind({d});
    DayTotals t;
    if (st.next())
        t = {st.value(0).toDouble(), st.value(1).toDouble(), st.value(2).toDouble(), st.value(3).toDouble()};
    return t;
}

} // namespace ajanda::accounts
