/*
 * Keeps the cash ledger in table `kasa`: it checks manual entries, reads and pages rows, sums them
 * into report texts and writes or deletes rows. Each filter is a condition built here plus bound
 * values; callers combine filters with and_ and pass them to every reader. All reads go through
 * kSelect and readRow, so each row carries its stored (tarih, saat) key, which pageBefore binds
 * again to step back one page at a time. Each write runs in its own transaction and signals
 * cashMoved only after the commit. The reports build their text from the sums, with lines
 * separated by two kCr.
 */
#include "accounts/CashBox.h"
#include "core/schema/AgendaSchema.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Formats.h"
#include "engine/TurkishText.h"

#include <cmath>

namespace ajanda::accounts {

namespace {

// The line separator of every report text; a blank line between items is two of them.
const QString kCr = QStringLiteral("\r");

// The list key is read as stored text, so that it compares with the stored
// values exactly when it is bound again.
const QString kSelect = QStringLiteral(
    "SELECT rowid, tarih, saat, giren, cikan, aciklama, dosya, CAST(tarih AS TEXT), CAST(saat AS TEXT) FROM kasa");
// A row-value comparison: rows strictly before the key. rowid breaks ties between rows with equal
// date and time, so paging neither skips nor repeats a row.
const QString kAfter = QStringLiteral("(tarih, saat, rowid) < (?, ?, ?)");
// pageBefore reads newest first, so that LIMIT keeps the rows nearest the key; it then puts them
// back into list order.
const QString kReverse = QStringLiteral(" ORDER BY tarih DESC, saat DESC, rowid DESC");
const QString kForward = QStringLiteral(" ORDER BY tarih, saat, rowid");

// Columns are read by position and must follow kSelect. cikan stays nullopt when the stored value
// is Null, while a Null giren reads as 0.
CashRow readRow(const db::Statement& st)
{
    CashRow r;
    r.rowid = st.value(0).toLongLong();
    r.tarih = st.value(1).toDate();
    r.saat = st.value(2).toDateTime();
    r.giren = st.value(3).toDouble();
    const QVariant c = st.value(4);
    if (!c.isNull())
        r.cikan = c.toDouble();
    r.aciklama = st.value(5).toString();
    r.dosya = st.value(6).toString();
    r.keyTarih = st.value(7).toString();
    r.keySaat = st.value(8).toString();
    return r;
}

QString money(double v)
{
    return core::formatMoney(v);
}

// "+" sums: a Null sum reads 0.
Sums readSums(const db::Database& db, const CashFilter& f)
{
    // Only the filter's condition is appended; the filter builders bind every value instead of
    // writing it into the text.
    db::Statement st = db.prepare(QStringLiteral("SELECT total(giren), total(cikan) FROM kasa WHERE ") + f.where);
    st.bind(f.params);
    Sums s;
    // An aggregate always yields one row; the zero defaults of Sums cover a failed step.
    if (st.next()) {
        s.in = st.value(0).toDouble();
        s.out = st.value(1).toDouble();
    }
    return s;
}

// Only the exact text "0" counts as empty after trimming; "00" or "0,0" hold a value and go on to
// be parsed.
bool holdsValue(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

} // namespace

// ---------------------------------------------------------------- sources

const QStringList& sourceNames()
{
    // The first five entries are the ones that can be deleted by source (see
    // deletableSourceNames), so reordering this list changes which sources can be deleted.
    static const QStringList n = {kManualSource,
                                  QStringLiteral("Gider kayıtları"),
                                  QStringLiteral("Gelir kayıtları"),
                                  QStringLiteral("Mal alışları"),
                                  QStringLiteral("Mal satışları"),
                                  QStringLiteral("Borç verme"),
                                  QStringLiteral("Borç alma"),
                                  QStringLiteral("Çek senet"),
                                  QStringLiteral("Bankalar")};
    return n;
}

const QStringList& deletableSourceNames()
{
    // Built once, from the first five names in their list order.
    static const QStringList n = sourceNames().mid(0, 5);
    return n;
}

QString sourceCode(const QString& listName)
{
    // Only these two names differ between the list and the stored `dosya`; sourceName undoes
    // exactly this mapping, and every other name passes through both unchanged.
    if (listName == QStringLiteral("Mal alışları"))
        return QStringLiteral("Döviz alışları");
    if (listName == QStringLiteral("Mal satışları"))
        return QStringLiteral("Döviz satışları");
    return listName;
}

QString sourceName(const QString& code)
{
    if (code == QStringLiteral("Döviz alışları"))
        return QStringLiteral("Mal alışları");
    if (code == QStringLiteral("Döviz satışları"))
        return QStringLiteral("Mal satışları");
    return code;
}

// ---------------------------------------------------------------- filters

CashFilter CashFilter::all()
{
    return {};
}

CashFilter CashFilter::onDate(const QDate& d)
{
    return {QStringLiteral("tarih = ?"), {d}};
}

CashFilter CashFilter::between(const QDate& from, const QDate& to)
{
    return {QStringLiteral("tarih BETWEEN ? AND ?"), {from, to}};
}

CashFilter CashFilter::descriptionIs(const QString& text)
{
    // Both sides go through tr_fold, so the stored and the typed text are folded the same way
    // before comparing.
    return {QStringLiteral("tr_fold(aciklama) = tr_fold(?)"), {text}};
}

CashFilter CashFilter::descriptionContains(const QString& text)
{
    // text::contains supplies both the condition text and its bound values.
    const text::Condition c = text::contains(QStringLiteral("aciklama"), text);
    return {c.sql, c.params};
}

CashFilter CashFilter::amountIn(double value)
{
    return {QStringLiteral("giren = ?"), {value}};
}

CashFilter CashFilter::amountOut(double value)
{
    return {QStringLiteral("cikan = ?"), {value}};
}

CashFilter CashFilter::source(const QString& code)
{
    return {QStringLiteral("dosya = ?"), {code}};
}

CashFilter CashFilter::amountEither(double value)
{
    // The value is bound twice, once for each placeholder.
    return {QStringLiteral("(giren = ? OR cikan = ?)"), {value, value}};
}

CashFilter CashFilter::and_(const QString& cond, const QVariantList& values) const
{
    CashFilter f;
    // The existing condition is wrapped so that an OR inside it keeps its grouping: "a OR b" with
    // "c" becomes "(a OR b) AND c". Values are appended in the order their placeholders appear.
    f.where = QStringLiteral("(") + where + QStringLiteral(") AND ") + cond;
    f.params = params + values;
    return f;
}

// ---------------------------------------------------------------- entries

QString entryProblemText(EntryProblem p)
{
    switch (p) {
    case EntryProblem::None:
        return {};
    case EntryProblem::Nothing:
        return QStringLiteral("Kutucukların hiçbirine bilgi girmediniz.Kasa dosyasına geçerli bir kayıt girebilmeniz için "
                              "işlem tarihini, giren veya çıkan kutucuklarını ve açıklama kutucuğunu bilgi ile "
                              "doldurmanız gerekir...");
    case EntryProblem::NoAmount:
        return QStringLiteral("Giren veya çıkan kutucuklarından birini bilgi ile dolduramanız şarttır.Eğer kasaya bir "
                              "nakit girişi yapmak istiyorsanız KASAYA GİREN, kasadan nakit çıkışı yapmak istiyorsanız "
                              "KASADAN ÇIKAN kutucuğunu doldurmanız gerekir...");
    case EntryProblem::BothAmounts:
        return QStringLiteral("Giren veya çıkan kutucuklarının ikisini birden bilgi ile dolduramazsınız.Eğer kasaya bir "
                              "nakit girişi yapmak istiyorsanız KASAYA GİREN, kasadan nakit çıkışı yapmak istiyorsanız "
                              "KASADAN ÇIKAN kutucuğunu doldurmanız gerekir...");
    case EntryProblem::BadAmount:
        return QStringLiteral("Kasaya giren veya kasadan çıkan kutucuğuna geçerli bir tutar girmediniz. Lütfen tutarı "
                              "yalnızca rakamlarla, kuruşsuz olarak yazın...");
    case EntryProblem::NoDescription:
        return QStringLiteral("Açıklama kutucuğuna, daha sonra size kasa işleminin nedenini hatırlatacak olan bir "
                              "açıklama girmeniz şarttır.");
    }
    // Reached only for a value outside the enum.
    return {};
}

// The order of the checks decides which problem is reported. For example, giren "500" and cikan
// "0" give in = true, out = false, and 500 is parsed. An amount must parse, be above 0 and be
// whole: "12.000" reads 12000 and passes, while a parse giving 12.5 fails the floor test.
EntryProblem checkAmounts(const QString& girenText, const QString& cikanText, const QString& description)
{
    const bool in = holdsValue(girenText);
    const bool out = holdsValue(cikanText);
    if (!in && !out && description.trimmed().isEmpty())
        return EntryProblem::Nothing;
    if (!in && !out)
        return EntryProblem::NoAmount;
    if (in && out)
        return EntryProblem::BothAmounts;
    bool ok = false;
    // Only the box that holds a value is parsed.
    const double v = core::parseAmount(in ? girenText : cikanText, &ok);
    if (!ok || v <= 0 || v != std::floor(v))
        return EntryProblem::BadAmount;
    return EntryProblem::None;
}

EntryProblem readManualEntry(const QString& girenText, const QString& cikanText, const QString& description,
                             ManualEntry* out)
{
    // A missing description is reported as Nothing when no amount was entered either.
    // NoDescription is reached only after the amounts pass.
    const EntryProblem p = checkAmounts(girenText, cikanText, description);
    if (p != EntryProblem::None)
        return p;
    const QString d = description.trimmed();
    if (d.isEmpty())
        return EntryProblem::NoDescription;
    // A null `out` only validates the entry.
    if (out) {
        out->inflow = holdsValue(girenText);
        // Parsed again here; checkAmounts has already shown that this parse succeeds.
        out->amount = core::parseAmount(out->inflow ? girenText : cikanText);
        out->description = d.left(255);
    }
    return EntryProblem::None;
}

// ---------------------------------------------------------------- the table

CashBox::CashBox(db::Database db) : m_db(std::move(db)) {}

// Works on the application's open agenda database.
CashBox::CashBox() : m_db(core::app().jetDatabase) {}

// Both balances come from the running totals the file keeps, less the
// movements of today and later (an index range), so opening the cash box
// costs the same on ten years of movements as on one week.
double CashBox::balance() const
{
    return schema::cashBalance(m_db);
}

// Removes the net of rows dated today or later from the full balance. For example, balance 1000
// with today's rows in 300 and out 100, and nothing later: 1000 − 200 = 800.
double CashBox::dayStartBalance(const QDate& today) const
{
    const Sums later = readSums(m_db, {QStringLiteral("tarih >= ?"), {today}});
    return balance() - (later.in - later.out);
}

Sums CashBox::sums(const CashFilter& f) const
{
    return readSums(m_db, f);
}

bool CashBox::isEmpty() const
{
    return !any(CashFilter::all());
}

bool CashBox::any(const CashFilter& f) const
{
    // EXISTS can stop at the first matching row.
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM kasa WHERE ") + f.where + QStringLiteral(")"),
                       f.params)
        .toInt() != 0;
}

int CashBox::count(const CashFilter& f) const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM kasa WHERE ") + f.where, f.params).toInt();
}

std::optional<CashRow> CashBox::row(qint64 rowid) const
{
    db::Statement st = m_db.prepare(kSelect + QStringLiteral(" WHERE rowid = ?"));
    st.bind({rowid});
    if (!st.next())
        return std::nullopt;
    return readRow(st);
}

QList<CashRow> CashBox::pageBefore(const CashFilter& f, const CashRow* before, int limit, bool* more) const
{
    // With `before`, the filter is narrowed to rows strictly before its key. The key is bound as
    // the stored text read by kSelect, so the comparison matches the stored values.
    CashFilter g = before ? f.and_(kAfter, {before->keyTarih, before->keySaat, before->rowid}) : f;
    db::Statement st = m_db.prepare(kSelect + QStringLiteral(" WHERE ") + g.where + kReverse
                                    + QStringLiteral(" LIMIT ?"));
    // One row beyond `limit` is asked for, so `more` is known without a second query.
    st.bind(g.params + QVariantList{limit + 1});
    QList<CashRow> out;
    bool extra = false;
    while (st.next()) {
        // A row arriving when `limit` rows are already held proves that earlier rows exist. With
        // limit 0, the first row only sets `more`.
        if (out.size() == limit) {
            extra = true;
            break;
        }
        // Rows arrive newest first, so prepending yields list order. For example, with limit 2 and
        // rows r5, r4, r3 returned: [r5], then [r4, r5], then r3 sets `more`.
        out.prepend(readRow(st));
    }
    if (more)
        *more = extra;
    return out;
}

QList<CashRow> CashBox::rows(const CashFilter& f) const
{
    db::Statement st = m_db.prepare(kSelect + QStringLiteral(" WHERE ") + f.where + kForward);
    st.bind(f.params);
    QList<CashRow> out;
    while (st.next())
        out << readRow(st);
    return out;
}

void CashBox::forEachRow(const CashFilter& f, const std::function<bool(const CashRow&)>& visit) const
{
    // Rows are handed to `visit` one at a time as the query steps; they are not first collected
    // into a list.
    db::Statement st = m_db.prepare(kSelect + QStringLiteral(" WHERE ") + f.where + kForward);
    st.bind(f.params);
    while (st.next())
        if (!visit(readRow(st)))
            return;
}

std::optional<CashRow> CashBox::previous(const CashFilter& f, const CashRow* from) const
{
    // A one-row page before `from` is the nearest earlier row in list order.
    const QList<CashRow> p = pageBefore(f, from, 1, nullptr);
    if (p.isEmpty())
        return std::nullopt;
    return p.first();
}

std::optional<CashRow> CashBox::lastOfDate(const QDate& d) const
{
    // With no key, this is the date's latest row: latest saat, then largest rowid.
    return previous(CashFilter::onDate(d), nullptr);
}

qint64 CashBox::addManual(const QDate& tarih, const ManualEntry& e) const
{
    // Only the column matching the direction is written; the other is left out of the INSERT.
    db::Transaction t = m_db.transaction();
    if (e.inflow)
        m_db.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama, dosya) VALUES (?, ?, ?, ?)"),
                     {tarih, e.amount, e.description.left(255), kManualSource});
    else
        m_db.execute(QStringLiteral("INSERT INTO kasa (tarih, cikan, aciklama, dosya) VALUES (?, ?, ?, ?)"),
                     {tarih, e.amount, e.description.left(255), kManualSource});
    // Read inside the transaction, before commit, so it is this insert's id.
    const qint64 id = m_db.lastInsertRowId();
    t.commit();
    // Listeners hear of the change only after the row is committed.
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::cashMoved);
    return id;
}

bool CashBox::deleteRow(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    // n is 0 when the row was already gone; the transaction still commits and cashMoved still
    // fires.
    const int n = m_db.execute(QStringLiteral("DELETE FROM kasa WHERE rowid = ?"), {rowid});
    t.commit();
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::cashMoved);
    return n > 0;
}

int CashBox::deleteWhere(const QString& where, const QVariantList& params, bool keepBalance,
                         const QString& description, const QDate& today) const
{
    db::Transaction t = m_db.transaction();
    // Both balances are read inside this transaction, so their difference is exactly the net of
    // the deleted rows.
    const double before = balance();
    const int n = m_db.execute(QStringLiteral("DELETE FROM kasa WHERE ") + where, params);
    if (keepBalance) {
        // A positive diff means the deleted rows held more in than out, so the balancing row puts
        // diff back as giren; a negative diff becomes cikan. For example, deleting in 500 and out
        // 200 takes the balance from 1000 to 700; diff 300 is written as giren, and the balance
        // returns to 1000.
        const double diff = before - balance();
        if (diff < 0)
            m_db.execute(QStringLiteral("INSERT INTO kasa (tarih, cikan, aciklama, dosya) VALUES (?, ?, ?, ?)"),
                         {today, -diff, description.left(255), kManualSource});
        else
            m_db.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama, dosya) VALUES (?, ?, ?, ?)"),
                         {today, diff, description.left(255), kManualSource});
    }
    t.commit();
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::cashMoved);
    return n;
}

int CashBox::deleteSource(const QString& code, bool keepBalance, const QString& description, const QDate& today) const
{
    // Only a null code means every row; an empty, non-null code matches rows whose `dosya` is ''.
    if (code.isNull())
        return deleteAll(keepBalance, description, today);
    return deleteWhere(QStringLiteral("dosya = ?"), {code}, keepBalance, description, today);
}

int CashBox::deleteAll(bool keepBalance, const QString& description, const QDate& today) const
{
    // The condition "1" matches every row.
    return deleteWhere(QStringLiteral("1"), {}, keepBalance, description, today);
}

// ---------------------------------------------------------------- totals

Report CashBox::dayReport(const QDate& today) const
{
    // The opening line leaves out rows dated today or later, while the closing line is the balance
    // over every row. A zero sum prints "YOK" instead of an amount.
    const Sums s = sums(CashFilter::onDate(today));
    const QString d = core::formatDate(today);
    QString t = QStringLiteral("TARİH : ") + d + kCr + kCr + QStringLiteral("GÜN BAŞI KASA MEVCUDU :")
        + money(dayStartBalance(today)) + kCr + kCr;
    t += s.in == 0 ? QStringLiteral("KASAYA GİREN NAKİT : YOK ")
                   : QStringLiteral("KASAYA GİREN NAKİT : ") + money(s.in) + QStringLiteral(" TL");
    t += kCr + kCr;
    t += s.out == 0 ? QStringLiteral("KASADAN ÇIKAN NAKİT : YOK")
                    : QStringLiteral("KASADAN ÇIKAN NAKİT : ") + money(s.out) + QStringLiteral(" TL");
    t += kCr + kCr + QStringLiteral("KASADA KALAN NAKİT : ") + money(balance()) + QStringLiteral(" TL");
    return {d + QStringLiteral(" kasa işlemleri"), t};
}

Report CashBox::periodReport(const QDate& from, const QDate& to) const
{
    // BETWEEN includes both ends. The remaining line is this period's in minus out, not the cash
    // balance.
    const Sums s = sums(CashFilter::between(from, to));
    const QString t = QStringLiteral("TARİH : ") + core::formatDate(from) + QStringLiteral(" ile ")
        + core::formatDate(to) + QStringLiteral(" arası") + kCr + kCr + QStringLiteral("KASAYA GİREN NAKİT : ")
        + money(s.in) + QStringLiteral(" TL") + kCr + kCr + QStringLiteral("KASADAN ÇIKAN NAKİT : ") + money(s.out)
        + QStringLiteral(" TL") + kCr + kCr + QStringLiteral("KASADA KALAN NAKİT : ") + money(s.in - s.out)
        + QStringLiteral(" TL");
    return {QStringLiteral("Kasa işlemleri"), t};
}

Report CashBox::allReport() const
{
    // The remaining line is computed from these sums rather than from balance().
    const Sums s = sums(CashFilter::all());
    const QString t = QStringLiteral("TÜM KASA KAYITLARI") + kCr + kCr + QStringLiteral("KASAYA GİREN NAKİT : ")
        + money(s.in) + QStringLiteral(" TL") + kCr + kCr + QStringLiteral("KASADAN ÇIKAN NAKİT : ") + money(s.out)
        + QStringLiteral(" TL") + kCr + kCr + QStringLiteral("KASADA KALAN NAKİT : ") + money(s.in - s.out)
        + QStringLiteral(" TL");
    return {QStringLiteral("Tüm kasa işlemleri"), t};
}

Report CashBox::criterionReport(const QString& heading, const CashFilter& f, const QDate& today) const
{
    auto pair = [](const QString& label, const Sums& s) -> QString {
        return label + kCr + QStringLiteral("KASAYA GİREN NAKİT   : ") + money(s.in) + QStringLiteral(" TL") + kCr
            + QStringLiteral("KASADAN ÇIKAN NAKİT : ") + money(s.out) + QStringLiteral(" TL");
    };
    // The year and month lines take rows from the first day of today's year or month onward, so
    // rows dated after today are included. The "BUGÜN" line counts today's rows only.
    const QDate year(today.year(), 1, 1);
    const QDate month(today.year(), today.month(), 1);
    const QString t = heading + kCr + kCr + pair(QStringLiteral("TÜM KAYITLAR:"), sums(f)) + kCr + kCr
        + pair(QStringLiteral("BU YIL:"), sums(f.and_(QStringLiteral("tarih >= ?"), {year}))) + kCr + kCr
        + pair(QStringLiteral("BU AY:"), sums(f.and_(QStringLiteral("tarih >= ?"), {month}))) + kCr + kCr
        + pair(QStringLiteral("BUGÜN:"), sums(f.and_(QStringLiteral("tarih = ?"), {today})));
    return {QStringLiteral("Kriter sonuçları"), t};
}

QString sourceBalancingText(const QString& listName)
{
    return listName + QStringLiteral(" işlemlerinden kaynaklanan kayıtların silinmesi sonucu kasa düzeltme");
}

QString allBalancingText()
{
    return QStringLiteral("Tüm kasa kayıtlarını silinmesi sonucu kasa düzeltme");
}

QString criterionHeading(const QString& criterion)
{
    // With no criterion, the heading covers all records.
    if (criterion.isEmpty())
        return QStringLiteral("Tüm kayıtlar ");
    return criterion + QStringLiteral(" kriteri sonuçları ");
}

QString sourceHeading(const QString& listName)
{
    return listName + QStringLiteral(" işleminden kaynaklanan kasa hesapları");
}

} // namespace ajanda::accounts
