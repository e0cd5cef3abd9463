/*
 * Implements the stock ledger over `kodlar` and `satis`: it looks codes up by their kept key,
 * changes stock (refusing to go below zero), recounts stock from movement rows, and writes
 * movement rows directly. The quantity helpers take binary noise off a figure before it is
 * compared or stored. Only move() opens a transaction; it runs change() before insert(), so a
 * refused change writes nothing. rowFields() and values() must stay in the same order, because
 * insert and update pair them by position.
 */
#include "trade/StockLedger.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Formats.h"
#include "engine/TurkishText.h"

#include <cmath>

namespace ajanda::trade {

namespace {

// codeKey cuts trimmed codes to this many characters.
constexpr int kCodeLength = 20;

QVariant nullable(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// Both nullopt and empty text are written as Null.
QVariant nullable(const std::optional<QString>& v)
{
    return v && !v->isEmpty() ? QVariant(*v) : QVariant();
}

std::optional<double> readNumber(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

std::optional<QString> readText(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

StockCode readCode(const db::Statement& st)
{
    StockCode c;
    c.stokkodu = st.value(0).toString();
    c.cinsi = st.value(1).toString();
    c.sira = st.value(2).toInt();
    c.tur = st.value(3).toString();
    c.stok = st.value(4).toDouble();
    c.miktar = readNumber(st.value(5));
    c.al = readNumber(st.value(6));
    c.sat = readNumber(st.value(7));
    c.grup = st.value(8).toString();
    c.ilkmevcut = readNumber(st.value(9));
    return c;
}

// Its column order is the index order that readCode reads.
const QString kCodeSelect =
    QStringLiteral("SELECT stokkodu, cinsi, sira, tur, stok, miktar, al, sat, grup, ilkmevcut FROM kodlar");

// The writable fields of a movement row, in the order values() gives them.
const QStringList& rowFields()
{
    // `yer` is missing on purpose: insert appends it separately, and update never writes it.
    // `saat` is never written.
    static const QStringList f = {QStringLiteral("tarih"),   QStringLiteral("ay"),     QStringLiteral("yil"),
                                  QStringLiteral("stokkodu"), QStringLiteral("cinsi"),  QStringLiteral("grup"),
                                  QStringLiteral("adet"),    QStringLiteral("tutar"),  QStringLiteral("iscilik"),
                                  QStringLiteral("birim"),   QStringLiteral("maliyet"), QStringLiteral("kartl"),
                                  QStringLiteral("kargr"),   QStringLiteral("karusd"), QStringLiteral("kardm"),
                                  QStringLiteral("aciklama"), QStringLiteral("kasa")};
    return f;
}

QVariantList values(const StockRow& r)
{
    // `ay` and `yil` are derived from `tarih`; the row's own `ay` and `yil` members are ignored.
    return {r.tarih,
            StockLedger::ay(r.tarih),
            StockLedger::yil(r.tarih),
            r.stokkodu,
            nullable(r.cinsi),
            nullable(r.grup),
            nullable(r.adet),
            nullable(r.tutar),
            nullable(r.iscilik),
            nullable(r.birim),
            nullable(r.maliyet),
            nullable(r.kartl),
            nullable(r.kargr),
            nullable(r.karusd),
            nullable(r.kardm),
            nullable(r.aciklama),
            nullable(r.kasa)};
}

} // namespace

// ---------------------------------------------------------------- quantities

double settleQuantity(double value)
{
    // NaN and infinities are returned unchanged; storable() refuses them later.
    if (!std::isfinite(value))
        return value;
    // Noise around zero becomes exactly 0, which also turns -0.0000001 into 0.
    if (std::abs(value) < kQuantityTolerance)
        return 0;
    // At a million and above, nine decimals no longer fit exactly in a double, so the value is
    // kept as it is.
    if (std::abs(value) >= 1e6)
        return value;
    // Example: 0.1 + 0.2 = 0.30000000000000004 rounds to 0.3.
    return std::round(value * 1e9) / 1e9;
}

bool covers(double stock, double needed)
{
    // Example: a stock of 2.9999995 covers a need of 3.
    return stock + kQuantityTolerance >= needed;
}

bool belowZero(double value)
{
    // Example: -5e-7 is not below zero, while -2e-6 is.
    return value < -kQuantityTolerance;
}

QString formatQuantity(double value)
{
    // The value is settled first, so noise never shows among the six decimals.
    return core::formatNumber(settleQuantity(value), u"#,##0.######");
}

bool storable(double value)
{
    return std::isfinite(value) && std::abs(value) < kLargestStored;
}

bool storable(const std::optional<double>& value)
{
    // An absent value needs no storage and passes.
    return !value || storable(*value);
}

// ---------------------------------------------------------------- ledger

StockLedger::StockLedger(db::Database db) : m_db(std::move(db)) {}

StockLedger::StockLedger() : StockLedger(core::app().jetDatabase) {}

QString StockLedger::codeKey(const QString& typed)
{
    // Trimmed, cut to kCodeLength, trimmed again so a space at the cut is dropped, then
    // upper-cased with text::trUpper.
    return text::trUpper(typed.trimmed().left(kCodeLength).trimmed());
}

QString StockLedger::ay(const QDate& d)
{
    // No leading zero: March gives "3".
    return QString::number(d.month());
}

QString StockLedger::yil(const QDate& d)
{
    return QString::number(d.year());
}

std::optional<StockCode> StockLedger::code(const QString& key) const
{
    const QString k = codeKey(key);
    if (k.isEmpty())
        return std::nullopt;
    db::Statement st = m_db.prepare(kCodeSelect + QStringLiteral(" WHERE stokkodu = ?"));
    st.bind({k});
    if (!st.next())
        return std::nullopt;
    return readCode(st);
}

QList<StockCode> StockLedger::codes() const
{
    // Codes with the same `sira` are ordered by code.
    db::Statement st = m_db.prepare(kCodeSelect + QStringLiteral(" ORDER BY sira, stokkodu"));
    QList<StockCode> out;
    while (st.next())
        out << readCode(st);
    return out;
}

QStringList StockLedger::groups() const
{
    // Both Null and '' groups are left out.
    db::Statement st = m_db.prepare(
        QStringLiteral("SELECT DISTINCT grup FROM kodlar WHERE grup IS NOT NULL AND grup <> '' ORDER BY grup"));
    QStringList out;
    while (st.next())
        out << st.value(0).toString();
    return out;
}

double StockLedger::stock(const QString& key) const
{
    // COALESCE reads a Null `stok` as 0.
    return m_db.scalar(QStringLiteral("SELECT COALESCE(stok, 0) FROM kodlar WHERE stokkodu = ?"), {codeKey(key)})
        .toDouble();
}

StockProblem StockLedger::change(const QString& key, double delta) const
{
    const auto c = code(key);
    if (!c)
        return StockProblem::NoCode;
    // Example: a stock of 5 and a delta of -5.0000004 gives -4e-7, which settles to 0 and is
    // allowed.
    const double after = settleQuantity(c->stok + delta);
    if (belowZero(after))
        return StockProblem::BelowZero;
    // max() clamps small negatives that are not settled, such as exactly -1e-6, to 0. The stored
    // spelling of the code is used.
    m_db.execute(QStringLiteral("UPDATE kodlar SET stok = ? WHERE stokkodu = ?"), {std::max(after, 0.0), c->stokkodu});
    return StockProblem::None;
}

QString StockLedger::countQuery()
{
    // `+yer` keeps the planner on the code's index: the rows of one code are
    // few, the rows of one direction are half the table.
    return QStringLiteral("SELECT total(CASE WHEN +yer = '+' THEN adet END), total(CASE WHEN +yer = '-' THEN adet END) "
                          "FROM satis WHERE stokkodu = ?");
}

namespace {

std::pair<double, double> counted(const db::Database& db, const QString& key)
{
    // SQLite's total() gives 0.0 when no rows match, so a code without movements counts 0 and 0.
    db::Statement st = db.prepare(StockLedger::countQuery());
    st.bind({key});
    if (!st.next())
        return {0, 0};
    return {st.value(0).toDouble(), st.value(1).toDouble()};
}

} // namespace

double StockLedger::purchased(const QString& key) const
{
    return counted(m_db, codeKey(key)).first;
}

double StockLedger::sold(const QString& key) const
{
    return counted(m_db, codeKey(key)).second;
}

double StockLedger::recount(const QString& key) const
{
    const QString k = codeKey(key);
    const auto [bought, sold] = counted(m_db, k);
    // Settled, then clamped at 0 (e.g. 2 bought and 3 sold stores 0). The UPDATE writes nothing if
    // the code has no row.
    double s = settleQuantity(bought - sold);
    if (s < 0)
        s = 0;
    m_db.execute(QStringLiteral("UPDATE kodlar SET stok = ? WHERE stokkodu = ?"), {s, k});
    return s;
}

qint64 StockLedger::insert(const StockRow& row) const
{
    QStringList marks;
    // One placeholder per field, plus one for `yer`, which is bound last.
    for (int i = 0; i < rowFields().size() + 1; ++i)
        marks << QStringLiteral("?");
    m_db.execute(QStringLiteral("INSERT INTO satis (%1, yer) VALUES (%2)")
                     .arg(rowFields().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values(row) + QVariantList{row.yer});
    return m_db.lastInsertRowId();
}

void StockLedger::update(qint64 rowid, const StockRow& row) const
{
    QStringList sets;
    for (const QString& f : rowFields())
        sets << f + QStringLiteral(" = ?");
    // rowid is bound after every field value, matching the trailing `?`.
    m_db.execute(QStringLiteral("UPDATE satis SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))),
                 values(row) + QVariantList{rowid});
}

bool StockLedger::remove(qint64 rowid) const
{
    // True only when a row was actually deleted.
    return m_db.execute(QStringLiteral("DELETE FROM satis WHERE rowid = ?"), {rowid}) > 0;
}

QString StockLedger::selectList()
{
    // The last two columns are the text forms of `tarih` and `saat` that readRow puts into
    // keyTarih and keySaat; readRow's indexes follow this order.
    return QStringLiteral("rowid, tarih, saat, ay, yil, stokkodu, cinsi, grup, adet, tutar, iscilik, birim, maliyet, "
                          "kartl, kargr, karusd, kardm, aciklama, kasa, yer, CAST(tarih AS TEXT), CAST(saat AS TEXT)");
}

StockRow StockLedger::readRow(const db::Statement& st)
{
    StockRow r;
    r.rowid = st.value(0).toLongLong();
    r.tarih = st.value(1).toDate();
    r.saat = st.value(2).toDateTime();
    r.ay = st.value(3).toString();
    r.yil = st.value(4).toString();
    r.stokkodu = st.value(5).toString();
    r.cinsi = readText(st.value(6));
    r.grup = readText(st.value(7));
    r.adet = readNumber(st.value(8));
    r.tutar = readNumber(st.value(9));
    r.iscilik = readNumber(st.value(10));
    r.birim = readNumber(st.value(11));
    r.maliyet = readNumber(st.value(12));
    r.kartl = readNumber(st.value(13));
    r.kargr = readNumber(st.value(14));
    r.karusd = readNumber(st.value(15));
    r.kardm = readNumber(st.value(16));
    r.aciklama = readText(st.value(17));
    r.kasa = readText(st.value(18));
    r.yer = st.value(19).toString();
    r.keyTarih = st.value(20).toString();
    r.keySaat = st.value(21).toString();
    return r;
}

std::optional<StockRow> StockLedger::row(qint64 rowid) const
{
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM satis WHERE rowid = ?"));
    st.bind({rowid});
    if (!st.next())
        return std::nullopt;
    return readRow(st);
}

StockLedger::Moved StockLedger::move(const StockRow& row) const
{
    db::Transaction t = m_db.transaction();
    const double q = row.adet.value_or(0);
    // A sale takes its quantity away. An absent `adet` counts as 0, so only the code's existence
    // is checked.
    const StockProblem p = change(row.stokkodu, row.isSale() ? -q : q);
    if (p != StockProblem::None)
        return {p, 0};
    StockRow r = row;
    // change() has succeeded, so the code exists; the row is stored with the code's kept spelling.
    r.stokkodu = code(row.stokkodu)->stokkodu;
    const qint64 id = insert(r);
    t.commit();
    // Called after commit; notifyChanged defers stockChanged until the commit on m_db.
    notifyChanged();
    return {StockProblem::None, id};
}

void StockLedger::notifyChanged() const
{
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::stockChanged);
}

} // namespace ajanda::trade
