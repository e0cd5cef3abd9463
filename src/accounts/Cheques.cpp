/*
 * Keeps the cheques and promissory notes of table `cek`. ChequeFilter and ChequeSort supply the
 * WHERE and ORDER BY pieces that the reading methods join with select() into one query. readCheque
 * turns each row back into a Cheque and also keeps the raw sort key, which pageBefore later takes
 * as its cursor. save and correct run check first and write the eleven values storedValues gives,
 * in kFields order. settle posts cash or moves stock, then marks or deletes the row. Each write
 * runs in one transaction and announces chequesChanged only after its commit.
 */
#include "accounts/Cheques.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/SharedRoutines.h"
#include "engine/TurkishText.h"
#include "trade/StockLedger.h"

namespace ajanda::accounts {

namespace {

// The stored codes: "+" and "-" mark the direction in `yer` and the done mark in `durum`, and "Ç"
// and "S" mark `ceksenet`. Units are compared with kTl case-insensitively.
const QString kTl = QStringLiteral("TL");
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");
const QString kChequeCode = QStringLiteral("Ç");
const QString kNoteCode = QStringLiteral("S");

void changed(const db::Database& db)
{
    // Queued through notifyAfterCommit, so listeners hear of the change only once the write is
    // committed.
    core::events().notifyAfterCommit(db, &core::AgendaEvents::chequesChanged);
}

// The sort's key expression; empty for the date order, which walks the
// `tarih` index with the row id as the tie-break (insertion order).
QString sortKey(ChequeSort s)
{
    switch (s) {
    case ChequeSort::ByName:
        return QStringLiteral("adi");
    case ChequeSort::ByBank:
        return QStringLiteral("(COALESCE(banka, '') COLLATE TR)");
    case ChequeSort::ByAmount:
        // Null amounts sort as zero, which keeps the (key, rowid) comparison of pageBefore from
        // yielding Null and dropping rows.
        return QStringLiteral("COALESCE(miktar, 0)");
    case ChequeSort::ByUnit:
        return QStringLiteral("stokkodu");
    case ChequeSort::ByDue:
        // The due date as text, with '' for no due date, so papers without one sort first and the
        // key is never Null.
        return QStringLiteral("COALESCE(CAST(tarih2 AS TEXT), '')");
    case ChequeSort::ByDate:
        break;
    }
    return {};
}

QString select(const QString& key)
{
    // Column 13 is `tarih` as stored text and column 14 is the sort key, or NULL for the date
    // order. readCheque reads them by these positions into keyTarih and keySort.
    return QStringLiteral("SELECT rowid, ceksenet, adi, banka, cekno, ciro, aciklama, stokkodu, miktar, tarih, tarih2, "
                          "yer, durum, CAST(tarih AS TEXT), %1 FROM cek")
        .arg(key.isEmpty() ? QStringLiteral("NULL") : key);
}

std::optional<QString> optionalText(const QVariant& v)
{
    // A Null column stays nullopt, so an absent bank or number is told apart from an empty one.
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

Cheque readCheque(const db::Statement& st)
{
    Cheque c;
    c.rowid = st.value(0).toLongLong();
    c.ceksenet = st.value(1).toString();
    c.adi = st.value(2).toString();
    c.banka = optionalText(st.value(3));
    c.cekno = optionalText(st.value(4));
    c.ciro = optionalText(st.value(5));
    c.aciklama = optionalText(st.value(6));
    c.stokkodu = st.value(7).toString();
    c.miktar = st.value(8).toDouble();
    c.tarih = st.value(9).toDate();
    // A Null due date leaves tarih2 invalid, the form that dateOrNull turns back into Null when
    // writing.
    if (!st.value(10).isNull())
        c.tarih2 = st.value(10).toDate();
    c.yer = st.value(11).toString();
    // A Null `durum`, as save leaves it, reads as an empty string and so as open.
    c.done = st.value(12).toString() == kPlus;
    c.keyTarih = st.value(13).toString();
    c.keySort = st.value(14);
    return c;
}

QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Trimmed and cut to the field's width; Null when empty.
QVariant textOrNull(const QString& typed, int width)
{
    // Trimmed again after the cut, so a space left at the cut point is dropped: "ab cd" with width
    // 3 gives "ab " and then "ab".
    const QString t = typed.trimmed().left(width).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The stored fields of a paper, in the order of kFields.
QVariantList storedValues(const ChequeInput& in, const Unit& u)
{
    // The order must match kFields in save and the SET list in correct, which binds these values
    // by position and adds the rowid last.
    return {in.cheque ? kChequeCode : kNoteCode,
            Cheques::personName(in.adi),
            textOrNull(in.banka, kBankLength),
            textOrNull(in.cekno, kChequeNoLength),
            u.code,
            in.tarih,
            in.amount,
            dateOrNull(in.tarih2),
            in.received ? kPlus : kMinus,
            // The endorsement belongs to a received paper only.
            in.received ? textOrNull(in.ciro, kEndorsementLength) : QVariant(),
            textOrNull(in.description, kChequeTextLength)};
}

const QString kFields = QStringLiteral("ceksenet, adi, banka, cekno, stokkodu, tarih, miktar, tarih2, yer, ciro, aciklama");

} // namespace

// ---------------------------------------------------------------- filters

ChequeFilter ChequeFilter::all()
{
    return {};
}

ChequeFilter ChequeFilter::direction(bool received)
{
    // Bound as a parameter, so only the fixed codes "+" or "-" reach the query.
    return {QStringLiteral("yer = ?"), {received ? kPlus : kMinus}};
}

ChequeFilter ChequeFilter::kind(bool cheque)
{
    return {QStringLiteral("ceksenet = ?"), {cheque ? kChequeCode : kNoteCode}};
}

ChequeFilter ChequeFilter::kindAndDirection(bool cheque, bool received)
{
    return kind(cheque) && direction(received);
}

ChequeFilter ChequeFilter::onDate(const QString& field, const QDate& d)
{
    return {field + QStringLiteral(" = ?"), {d}};
}

ChequeFilter ChequeFilter::amountIs(double v)
{
    return {QStringLiteral("miktar = ?"), {v}};
}

ChequeFilter ChequeFilter::textIs(const QString& field, const QString& value)
{
    // Both the column and the value pass through tr_fold, so they are compared in the same folded
    // form.
    return {QStringLiteral("tr_fold(%1) = tr_fold(?)").arg(field), {value}};
}

ChequeFilter ChequeFilter::textContains(const QString& field, const QString& value)
{
    const text::Condition c = text::contains(field, value);
    return {c.sql, c.params};
}

ChequeFilter ChequeFilter::operator&&(const ChequeFilter& other) const
{
    // Each side is wrapped in parentheses so an OR inside one cannot bind across the AND. The
    // params are joined in the same order as their placeholders appear in the text.
    return {QStringLiteral("(%1) AND (%2)").arg(where, other.where), params + other.params};
}

std::optional<ChequeListing> chequeMenuListing(int index)
{
    // Entries 0 to 5 map straight onto ChequeSort, whose values are these indices. Entries 6 and 7
    // list received and given cheques by name, and 8 and 9 list received and given notes by date.
    // Any other index yields nullopt.
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return ChequeListing{ChequeFilter::all(), ChequeSort(index)};
    case 6:
    case 7:
        return ChequeListing{ChequeFilter::kindAndDirection(true, index == 6), ChequeSort::ByName};
    case 8:
    case 9:
        return ChequeListing{ChequeFilter::kindAndDirection(false, index == 8), ChequeSort::ByDate};
    }
    return std::nullopt;
}

ChequeListing chequeDirectionListing(bool received)
{
    return {ChequeFilter::direction(received), ChequeSort::ByDate};
}

ChequeListing chequeKindListing(bool cheque)
{
    return {ChequeFilter::kind(cheque), ChequeSort::ByName};
}

// ---------------------------------------------------------------- texts

QString chequeKind(bool cheque)
{
    return cheque ? QStringLiteral("Çek") : QStringLiteral("Senet");
}

QString chequeDoneText(bool received)
{
    return received ? QStringLiteral("TAHSİL EDİLDİ !!!") : QStringLiteral("ÖDENDİ !!!");
}

QString chequeSettleText(const Cheque& c)
{
    // A missing bank or number leaves an empty slot: a received cheque of "Ali" numbered "123"
    // with no bank gives "Ali -  - 123 Çekin tahsilatı".
    return c.adi + QStringLiteral(" - ") + c.banka.value_or(QString()) + QStringLiteral(" - ")
        + c.cekno.value_or(QString()) + QLatin1Char(' ') + chequeKind(c.isCheque())
        + (c.received() ? QStringLiteral("in tahsilatı") : QStringLiteral("in ödenmesi"));
}

DueReminder chequeReminder(bool received, bool cheque, const QString& name, const QString& amount,
                           const QString& unit, const QDate& due)
{
    // Two spaces separate the amount, the unit and the kind. Received papers go to
    // kReceivableCategory and given ones to kDebtCategory.
    const QString kind = chequeKind(cheque);
    if (received)
        return {due,
                name + QStringLiteral(" adlı kişi veya firmadan aldığınız ") + amount + QStringLiteral("  ") + unit
                    + QStringLiteral("  ") + kind + QStringLiteral("i tahsil edeceksiniz !!!"),
                kReceivableCategory};
    return {due,
            name + QStringLiteral(" adlı kişi veya firmaya verdiğiniz ") + amount + QStringLiteral("  ") + unit
                + QStringLiteral("  ") + kind + QStringLiteral("i ödeyeceksiniz !!!"),
            kDebtCategory};
}

// ---------------------------------------------------------------- papers

Cheques::Cheques(db::Database db) : m_db(std::move(db)) {}

Cheques::Cheques() : Cheques(core::app().jetDatabase) {}

QString Cheques::personName(const QString& typed)
{
    // Shares the current accounts' rule, so a name is cut and trimmed the same way in both tables.
    return CurrentAccounts::personName(typed);
}

std::optional<Unit> Cheques::unit(const QString& typed) const
{
    return CurrentAccounts(m_db).unit(typed);
}

QStringList Cheques::units() const
{
    return CurrentAccounts(m_db).units();
}

QStringList Cheques::distinct(const QString& field) const
{
    // A skip scan over the field's index: each step seeks the next value
    // above the last one, so the cost follows the number of values, not of
    // rows. Null and empty values are left out.
    QStringList out;
    // The first value must be above the empty string, which leaves out Null and empty values.
    // `field` is spliced into the SQL, so it must be a column name, as persons and banks pass.
    QVariant last = m_db.scalar(QStringLiteral("SELECT %1 FROM cek WHERE %1 > '' ORDER BY %1 LIMIT 1").arg(field));
    db::Statement next =
        m_db.prepare(QStringLiteral("SELECT %1 FROM cek WHERE %1 > ? ORDER BY %1 LIMIT 1").arg(field));
    while (!last.isNull()) {
        out << last.toString();
        // Reset before rebinding so the prepared seek can run again from the last value found. The
        // loop stops when a seek returns no row.
        next.reset();
        next.bind({last});
        last = next.next() ? next.value(0) : QVariant();
    }
    return out;
}

QStringList Cheques::persons() const
{
    return distinct(QStringLiteral("adi"));
}

QStringList Cheques::banks() const
{
    return distinct(QStringLiteral("banka"));
}

ChequeProblem Cheques::check(const ChequeInput& in) const
{
    if (personName(in.adi).isEmpty())
        return ChequeProblem::NoName;
    // !(amount > 0) also refuses NaN. The amount must further pass trade::storable and
    // trade::belowZero on its negation; any failure reports NoAmount.
    if (!(in.amount > 0) || !trade::storable(in.amount) || !trade::belowZero(-in.amount))
        return ChequeProblem::NoAmount;
    if (!unit(in.unit))
        return ChequeProblem::UnknownUnit;
    return ChequeProblem::None;
}

ChequeSaveResult Cheques::save(const ChequeInput& in) const
{
    // The checks run inside the transaction, and an early return leaves it uncommitted.
    db::Transaction t = m_db.transaction();
    ChequeSaveResult r;
    r.problem = check(in);
    if (r.problem != ChequeProblem::None)
        return r;
    m_db.execute(QStringLiteral("INSERT INTO cek (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kFields),
                 storedValues(in, *unit(in.unit)));
    // Read before the commit, while the insert is still the connection's last one.
    r.rowid = m_db.lastInsertRowId();
    t.commit();
    changed(m_db);
    return r;
}

ChequeProblem Cheques::correct(qint64 rowid, const ChequeInput& in) const
{
    db::Transaction t = m_db.transaction();
    // Read in the same transaction as the update, so the done test and the rewrite see one state.
    // Missing is reported before Done, and both before the input's own checks.
    const std::optional<Cheque> old = entry(rowid);
    if (!old)
        return ChequeProblem::Missing;
    if (old->done)
        return ChequeProblem::Done;
    const ChequeProblem p = check(in);
    if (p != ChequeProblem::None)
        return p;
    QVariantList values = storedValues(in, *unit(in.unit));
    values << rowid;
    m_db.execute(QStringLiteral("UPDATE cek SET ceksenet = ?, adi = ?, banka = ?, cekno = ?, stokkodu = ?, tarih = ?, "
                                "miktar = ?, tarih2 = ?, yer = ?, ciro = ?, aciklama = ? WHERE rowid = ?"),
                 values);
    t.commit();
    changed(m_db);
    return ChequeProblem::None;
}

bool Cheques::remove(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    const int n = m_db.execute(QStringLiteral("DELETE FROM cek WHERE rowid = ?"), {rowid});
    // When no row was deleted, the transaction is left uncommitted and no event is sent.
    if (n == 0)
        return false;
    t.commit();
    changed(m_db);
    return true;
}

std::optional<double> Cheques::stockShortage(const Cheque& c, bool moveStock) const
{
    // Only a given paper settled in a unit other than TL with moveStock can run short, since
    // received papers add to stock.
    if (!moveStock || c.received() || c.stokkodu.compare(kTl, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const trade::StockLedger ledger(m_db);
    // An unknown code returns nullopt here; settle refuses it as UnknownUnit before it calls this.
    if (!ledger.code(c.stokkodu))
        return std::nullopt; // refused as an unknown unit
    const double stock = ledger.stock(c.stokkodu);
    if (trade::covers(stock, c.miktar))
        return std::nullopt;
    return stock;
}

SettleResult Cheques::settle(qint64 rowid, bool moveStock, bool deleteWhenDone) const
{
    db::Transaction t = m_db.transaction();
    SettleResult r;
    r.cheque = entry(rowid);
    if (!r.cheque) {
        r.problem = ChequeProblem::Missing;
        return r;
    }
    const Cheque& c = *r.cheque;
    // A done paper is refused before anything moves, so it is never collected twice.
    if (c.done) {
        r.problem = ChequeProblem::Done;
        return r;
    }
    if (moveStock) {
        if (c.stokkodu.compare(kTl, Qt::CaseInsensitive) == 0) {
            // Cash comes in for a received paper and goes out for a given one, dated today rather
            // than with the paper's dates.
            core::postCashMovement(m_db, {core::Clock::today(),
                                          c.received() ? core::CashMovement::Direction::In
                                                       : core::CashMovement::Direction::Out,
                                          c.miktar, chequeSettleText(c), kChequeSource});
        } else {
            const trade::StockLedger ledger(m_db);
            const std::optional<trade::StockCode> code = ledger.code(c.stokkodu);
            if (!code) {
                r.problem = ChequeProblem::UnknownUnit;
                return r;
            }
            if (const auto short_ = stockShortage(c, moveStock)) {
                r.problem = ChequeProblem::StockShort;
                r.stock = *short_;
                return r;
            }
            trade::StockRow row;
            row.tarih = core::Clock::today();
            // The row takes the code as the ledger stores it, not as it is spelled on the paper.
            row.stokkodu = code->stokkodu;
            row.adet = c.miktar;
            if (!code->cinsi.isEmpty())
                row.cinsi = code->cinsi;
            row.tutar = 0;
            row.aciklama = chequeSettleText(c);
            row.kasa = QStringLiteral("1");
            // "+" adds the amount to stock for a received paper and "-" takes it out for a given
            // one. tutar stays 0 since only a quantity moves.
            row.yer = c.received() ? kPlus : kMinus;
            const trade::StockLedger::Moved m = ledger.move(row);
            if (m.problem != trade::StockProblem::None) {
                // BelowZero maps to StockShort and any other ledger refusal to UnknownUnit. The
                // stock reported is the amount held now.
                r.problem = m.problem == trade::StockProblem::BelowZero ? ChequeProblem::StockShort
                                                                        : ChequeProblem::UnknownUnit;
                r.stock = ledger.stock(code->stokkodu);
                return r; // rolled back
            }
        }
    }
    // Without moveStock the paper is only marked or deleted, with no posting.
    if (deleteWhenDone) {
        m_db.execute(QStringLiteral("DELETE FROM cek WHERE rowid = ?"), {rowid});
        r.deleted = true;
    } else {
        // The literal '+' is the done mark that readCheque compares with kPlus.
        m_db.execute(QStringLiteral("UPDATE cek SET durum = '+' WHERE rowid = ?"), {rowid});
    }
    t.commit();
    changed(m_db);
    return r;
}

// ---------------------------------------------------------------- reading

std::optional<Cheque> Cheques::entry(qint64 rowid) const
{
    // The empty key puts NULL in the sort column, so keySort of this entry is Null.
    db::Statement st = m_db.prepare(select({}) + QStringLiteral(" WHERE rowid = ?"));
    st.bind({rowid});
    if (!st.next())
        return std::nullopt;
    return readCheque(st);
}

bool Cheques::any(const ChequeFilter& f) const
{
    // EXISTS yields 1 or 0, and the inner scan stops at the first match.
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cek WHERE %1)").arg(f.where), f.params).toInt() != 0;
}

QList<Cheque> Cheques::pageBefore(const ChequeFilter& f, ChequeSort s, const Cheque* before, int limit,
                                  bool* more) const
{
    const QString key = sortKey(s);
    QString where = QLatin1Char('(') + f.where + QLatin1Char(')');
    QVariantList params = f.params;
    if (before) {
        // The row-value comparison resumes strictly before the cursor row, with the rowid breaking
        // ties. The cursor values are the ones readCheque kept from the stored row, so they
        // compare in the column's own form.
        if (key.isEmpty()) {
            where += QStringLiteral(" AND (tarih, rowid) < (?, ?)");
            params << before->keyTarih;
        } else {
            where += QStringLiteral(" AND (%1, rowid) < (?, ?)").arg(key);
            params << before->keySort;
        }
        params << before->rowid;
    }
    const QString order = key.isEmpty() ? QStringLiteral(" ORDER BY tarih DESC, rowid DESC")
                                        : QStringLiteral(" ORDER BY %1 DESC, rowid DESC").arg(key);
    db::Statement st = m_db.prepare(select(key) + QStringLiteral(" WHERE ") + where + order + QStringLiteral(" LIMIT ?"));
    // One row beyond the limit is fetched only to learn whether earlier rows exist.
    st.bind(params + QVariantList{limit + 1});
    QList<Cheque> out;
    bool extra = false;
    while (st.next()) {
        if (out.size() == limit) {
            extra = true;
            break;
        }
        // Rows arrive last first and are prepended, so the page comes out in list order. With
        // limit 3 and four rows fetched, the first three end up in ascending order and the fourth
        // only sets `more`.
        out.prepend(readCheque(st));
    }
    if (more)
        *more = extra;
    return out;
}

QList<Cheque> Cheques::rows(const ChequeFilter& f, ChequeSort s) const
{
    const QString key = sortKey(s);
    // The ascending order is pageBefore's order reversed, with the same rowid tie-break.
    const QString order = key.isEmpty() ? QStringLiteral(" ORDER BY tarih, rowid")
                                        : QStringLiteral(" ORDER BY %1, rowid").arg(key);
    db::Statement st = m_db.prepare(select(key) + QStringLiteral(" WHERE ") + f.where + order);
    st.bind(f.params);
    QList<Cheque> out;
    while (st.next())
        out << readCheque(st);
    return out;
}

std::optional<Cheque> Cheques::previous(const ChequeFilter& f, ChequeSort s, const Cheque* from) const
{
    // A one-row page before `from`. With `from` null the page starts at the end, which gives the
    // last matching row in list order.
    const QList<Cheque> p = pageBefore(f, s, from, 1, nullptr);
    if (p.isEmpty())
        return std::nullopt;
    return p.first();
}

} // namespace ajanda::accounts
