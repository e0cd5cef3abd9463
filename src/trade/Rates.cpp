/*
 * Reads and writes the doviz rate table and turns its rows into the texts of the rate window.
 * Every row is fetched with one column shape (rowid, tarih, saat, then the nineteen rate fields in
 * RateIndex order) and decoded by readRow. RateBook's single-row queries all go through one(),
 * which appends LIMIT 1 to a list order or its exact reverse. kurgetir wraps those lookups with a
 * status, parseRateTexts feeds add and correct, and each write runs in its own transaction. Cross
 * rates and percent changes work on RateValues alone, with present() treating Null, zero and
 * non-finite values as missing.
 */
#include "trade/Rates.h"

#include "core/AppState.h"
#include "core/Formats.h"

#include <algorithm>
#include <cmath>

namespace ajanda::trade {

using core::formatCross;
using core::formatDecimal;
using core::formatMoney;

// The order must match RateIndex: readRow, insertSql, updateSql and rowParams all map column
// position to values[i] by it.
const QStringList& rateFields()
{
    static const QStringList f = {
        QStringLiteral("USD"), QStringLiteral("DM"),  QStringLiteral("STRL"), QStringLiteral("JPY"),
        QStringLiteral("FFR"), QStringLiteral("SFR"), QStringLiteral("AD"),   QStringLiteral("HFL"),
        QStringLiteral("DK"),  QStringLiteral("KD"),  QStringLiteral("ASL"),  QStringLiteral("IL"),
        QStringLiteral("BFR"), QStringLiteral("ECU"), QStringLiteral("HAS"),  QStringLiteral("cum"),
        QStringLiteral("ons"), QStringLiteral("borsa"), QStringLiteral("digerkur")};
    return f;
}

namespace {

// Short names of the boxes for messages.
const QStringList& boxNames()
{
    // Same order as rateFields but with the names shown to the user; notANumberMessage indexes it
    // by the refused field.
    static const QStringList n = {
        QStringLiteral("USD"), QStringLiteral("DM"),  QStringLiteral("STRL"), QStringLiteral("JPY"),
        QStringLiteral("FFR"), QStringLiteral("SFR"), QStringLiteral("AD"),   QStringLiteral("HFL"),
        QStringLiteral("DK"),  QStringLiteral("KD"),  QStringLiteral("ASL"),  QStringLiteral("IL"),
        QStringLiteral("BFR"), QStringLiteral("EURO"), QStringLiteral("24 ayar altın"),
        QStringLiteral("Cumhuriyet altını"), QStringLiteral("Ons"), QStringLiteral("Borsa endeksi"),
        QStringLiteral("Kullanıcı tanımlı kur")};
    return n;
}

const QString& selectList()
{
    // Column 0 is rowid, 1 tarih, 2 saat and 3 onwards the rates, which are the offsets readRow
    // reads.
    static const QString s = QStringLiteral("rowid, tarih, saat, ") + rateFields().join(QStringLiteral(", "));
    return s;
}

// rowid as the last key makes the order total, so rows sharing tarih and saat keep insertion
// order. kReverseOrder is the exact reverse, so LIMIT 1 on it yields the last row in list order.
const QString kListOrder = QStringLiteral(" ORDER BY tarih, saat, rowid");
const QString kReverseOrder = QStringLiteral(" ORDER BY tarih DESC, saat DESC, rowid DESC");
// One date as a range, so that the index on (tarih, saat) serves it and a
// date written with a time of day still belongs to its day.
const QString kOfDate = QStringLiteral(" WHERE tarih >= ? AND tarih < ?");

// Half-open: the day itself up to, but not including, the start of the next day, bound to the two
// placeholders of kOfDate.
QVariantList dateRange(const QDate& d)
{
    return {QVariant(d), QVariant(d.addDays(1))};
}

RateRow readRow(const db::Statement& st)
{
    RateRow r;
    r.rowid = st.value(0).toLongLong();
    const QVariant t = st.value(1);
    // tarih may come back as a date-time or a plain date; only the date part is kept.
    r.tarih = t.typeId() == QMetaType::QDateTime ? t.toDateTime().date() : t.toDate();
    const QVariant s = st.value(2);
    // Any other type, Null included, leaves saat invalid.
    if (s.typeId() == QMetaType::QDateTime)
        r.saat = s.toDateTime();
    else if (s.typeId() == QMetaType::QDate)
        r.saat = s.toDate().startOfDay();
    // Null cells and values that do not convert stay nullopt; a stored 0 is read as 0.0, not as
    // Null.
    for (int i = 0; i < kRateCount; ++i) {
        const QVariant v = st.value(3 + i);
        if (!v.isNull()) {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok)
                r.values[size_t(i)] = d;
        }
    }
    return r;
}

bool present(const std::optional<double>& v)
{
    // Zero, NaN and infinities count as missing, so the divisions in crossRates and percentChanges
    // never divide by zero.
    return v.has_value() && *v != 0.0 && std::isfinite(*v);
}

} // namespace

QString formatRate(int index, const std::optional<double>& value)
{
    if (!value)
        return {};
    if (isMoneyRate(index))
        return formatMoney(*value);
    // Fifteen significant digits, then the dot is swapped for the Turkish decimal point: 270.5
    // becomes "270,5".
    QString s = QString::number(*value, 'g', 15);
    s.replace(QLatin1Char('.'), core::turkishLocale().decimalPoint());
    return s;
}

double RateRow::rate(const QString& field) const
{
    // Case-insensitive linear search, so "usd" matches USD; an unknown field name reads 0.0, like
    // a Null rate.
    for (int i = 0; i < kRateCount; ++i)
        if (rateFields().at(i).compare(field, Qt::CaseInsensitive) == 0)
            return rate(i);
    return 0.0;
}

bool RateRow::allEmpty() const
{
    return std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); });
}

// ---------------------------------------------------------------- lookup

RateLookup kurgetir(const db::Database& db)
{
    RateLookup out;
    // On an empty table the status keeps its default, NoRates.
    if (std::optional<RateRow> r = RateBook(db).latest()) {
        out.status = LookupStatus::Found;
        out.row = *r;
    }
    return out;
}

RateLookup kurgetir(const db::Database& db, const QDate& date)
{
    RateLookup out;
    std::optional<RateRow> r;
    // An invalid date skips the query and falls through to the status choice below.
    if (date.isValid())
        r = RateBook(db).lastOfDate(date);
    if (r) {
        out.status = LookupStatus::Found;
        out.row = *r;
    } else {
        // The row count tells an empty table from a missing date; an invalid date on a non-empty
        // table gives NoRowOfDate.
        out.status = RateBook(db).count() == 0 ? LookupStatus::NoRates : LookupStatus::NoRowOfDate;
    }
    return out;
}

RateLookup kurgetir() { return kurgetir(core::app().jetDatabase); }
RateLookup kurgetir(const QDate& date) { return kurgetir(core::app().jetDatabase, date); }

// ---------------------------------------------------------------- entry

ParsedRates parseRateTexts(const QStringList& texts)
{
    ParsedRates out;
    bool any = false;
    for (int i = 0; i < kRateCount; ++i) {
        // Texts missing past the end of the list count as empty boxes; extra texts are ignored.
        const QString t = i < texts.size() ? texts.at(i).trimmed() : QString();
        if (t.isEmpty() || t == QLatin1String("0"))
            continue;
        bool ok = false;
        const double v = core::parseAmount(t, &ok);
        // Stops at the first bad box; values parsed before it stay in out.values, but problem is
        // set.
        if (!ok || !std::isfinite(v)) {
            out.problem = EntryProblem::NotANumber;
            out.field = i;
            return out;
        }
        if (v == 0.0) // "000" and "0,0" are zero too: stored as Null like "0"
            continue;
        out.values[size_t(i)] = v;
        any = true;
    }
    // AllEmpty only when no box yielded a non-zero number.
    if (!any)
        out.problem = EntryProblem::AllEmpty;
    return out;
}

QString allEmptyMessage(bool correcting)
{
    return correcting
        ? QStringLiteral("Kurların girileceği kutucukların hepsini boş bıraktınız.Lütfen en az 1 kutucuğu bilgi ile doldurun.")
        : QStringLiteral("Kurların girileceği kutucukların hepsini boş bıraktınız. Lütfen en az 1 kutucuğu bilgi ile doldurun.");
}

QString notANumberMessage(int field)
{
    // An index outside the boxes leaves the quotes in the message empty.
    const QString name = field >= 0 && field < kRateCount ? boxNames().at(field) : QString();
    return QStringLiteral("\"%1\" kutucuğuna yalnızca sayı girebilirsiniz (örneğin 1.250.000). "
                          "Kayıt yapılmadı...")
        .arg(name);
}

// ---------------------------------------------------------------- the table

RateBook::RateBook(db::Database db) : m_db(std::move(db)) {}
RateBook::RateBook() : m_db(core::app().jetDatabase) {}

int RateBook::count() const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM doviz")).toInt();
}

std::optional<RateRow> RateBook::one(const QString& whereAndOrder, const QVariantList& params) const
{
    // The fragment goes right after FROM, so a caller passes WHERE before ORDER BY; params bind to
    // the ? marks in order.
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM doviz")
                                    + whereAndOrder + QStringLiteral(" LIMIT 1"));
    st.bind(params);
    if (!st.next())
        return std::nullopt;
    return readRow(st);
}

std::optional<RateRow> RateBook::row(qint64 rowid) const
{
    return one(QStringLiteral(" WHERE rowid = ?"), {rowid});
}

std::optional<RateRow> RateBook::latest() const
{
    return one(kReverseOrder, {});
}

std::optional<RateRow> RateBook::firstOfDate(const QDate& date) const
{
    if (!date.isValid())
        return std::nullopt;
    return one(kOfDate + kListOrder, dateRange(date));
}

std::optional<RateRow> RateBook::lastOfDate(const QDate& date) const
{
    if (!date.isValid())
        return std::nullopt;
    return one(kOfDate + kReverseOrder, dateRange(date));
}

int RateBook::position(qint64 rowid) const
{
    // Rows before the given one in list order; Null sorts first, as in
    // ORDER BY. Compared against the stored values themselves, so the text
    // of saat never has to be rebuilt.
    const QVariant n = m_db.scalar(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM doviz AS d WHERE"
        "  (d.tarih IS NULL AND x.t IS NOT NULL) OR d.tarih < x.t OR"
        "  (d.tarih IS x.t AND ((d.saat IS NULL AND x.s IS NOT NULL) OR d.saat < x.s OR"
        "                       (d.saat IS x.s AND d.rowid < x.r))))"
        " FROM (SELECT tarih AS t, saat AS s, rowid AS r FROM doviz WHERE rowid = ?) AS x"),
        {rowid});
    // An unknown rowid gives no row from the inner select, which reads here as Null, giving -1.
    // Inside the count, IS matches Null with Null and Null sorts before any value.
    return n.isNull() ? -1 : n.toInt();
}

QList<RateRow> RateBook::page(int offset, int limit) const
{
    QList<RateRow> out;
    if (limit <= 0 || offset < 0)
        return out;
    const int total = count();
    if (offset >= total)
        return out;
    // With 100 rows, offset 90 and limit 20: limit becomes 10 and fromEnd 0 < 90, so the reverse
    // order is read from offset 0, giving rows 99 down to 90, then reversed. With offset 10 and
    // limit 10, fromEnd is 80, so the rows are read forwards.
    limit = std::min(limit, total - offset);
    const int fromEnd = total - offset - limit;
    const bool backwards = fromEnd < offset;
    db::Statement st = m_db.prepare(QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM doviz")
                                    + (backwards ? kReverseOrder : kListOrder) + QStringLiteral(" LIMIT ? OFFSET ?"));
    st.bind({limit, backwards ? fromEnd : offset});
    while (st.next())
        out.append(readRow(st));
    if (backwards)
        std::reverse(out.begin(), out.end());
    return out;
}

namespace {

QString insertSql()
{
    QStringList marks;
    // Runs kRateCount + 1 times: one mark for tarih plus nineteen for the rates.
    for (int i = 0; i <= kRateCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO doviz (tarih, ") + rateFields().join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString updateSql()
{
    QStringList sets{QStringLiteral("tarih = ?")};
    for (const QString& f : rateFields())
        sets << f + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE doviz SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?");
}

QVariantList rowParams(const QDate& tarih, const RateValues& values)
{
    // tarih first, then the rates in RateIndex order, matching both SQL texts; correct appends the
    // rowid for the WHERE.
    QVariantList p{QVariant(tarih)};
    for (const auto& v : values)
        p << (v ? QVariant(*v) : QVariant());
    return p;
}

} // namespace

SaveResult RateBook::add(const QDate& tarih, const QStringList& texts) const
{
    const ParsedRates parsed = parseRateTexts(texts);
    if (parsed.problem != EntryProblem::None)
        return {parsed.problem, parsed.field, 0};
    return add(tarih, parsed.values);
}

SaveResult RateBook::add(const QDate& tarih, const RateValues& values) const
{
    if (!tarih.isValid())
        return {EntryProblem::BadDate, -1, 0};
    // Repeats the parse check because this overload can be called with values directly.
    if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }))
        return {EntryProblem::AllEmpty, -1, 0};
    db::Transaction t = m_db.transaction();
    m_db.execute(insertSql(), rowParams(tarih, values)); // saat keeps its default
    // Read before the commit, inside the same transaction as the insert.
    const qint64 id = m_db.lastInsertRowId();
    t.commit();
    return {EntryProblem::None, -1, id};
}

SaveResult RateBook::correct(qint64 rowid, const QDate& tarih, const QStringList& texts) const
{
    const ParsedRates parsed = parseRateTexts(texts);
    if (parsed.problem != EntryProblem::None)
        return {parsed.problem, parsed.field, 0};
    // The texts are checked before the date, so a bad box is reported ahead of a bad date.
    if (!tarih.isValid())
        return {EntryProblem::BadDate, -1, 0};
    db::Transaction t = m_db.transaction();
    QVariantList p = rowParams(tarih, parsed.values);
    p << rowid;
    const int changed = m_db.execute(updateSql(), p);
    if (changed != 1)
        return {EntryProblem::NoSuchRow, -1, 0}; // rolled back
    t.commit();
    return {EntryProblem::None, -1, rowid};
}

bool RateBook::remove(qint64 rowid) const
{
    db::Transaction t = m_db.transaction();
    const int n = m_db.execute(QStringLiteral("DELETE FROM doviz WHERE rowid = ?"), {rowid});
    t.commit();
    // True only when at least one row was deleted.
    return n > 0;
}

int RateBook::removeDate(const QDate& date) const
{
    if (!date.isValid())
        return 0;
    db::Transaction t = m_db.transaction();
    // The same half-open day range as the lookups, so rows written with a time of day go too.
    const int n = m_db.execute(QStringLiteral("DELETE FROM doviz") + kOfDate, dateRange(date));
    t.commit();
    return n;
}

// ---------------------------------------------------------------- cross rates

QString usdMissingMessage()
{
    return QStringLiteral("Parite hesaplamalarında Amerikan doları baz alınacağı için bu kutucuk boş "
                          "bırakılmamalıdır. Parite hesaplaması iptal edildi...");
}

CrossRates crossRates(const RateValues& v)
{
    CrossRates out;
    // Every table line below divides by or into the dollar, so nothing is computed without it.
    if (!present(v[USD])) {
        out.usdMissing = true;
        return out;
    }
    struct Line { const char* label; int num; int den; };
    static const Line table[] = {
        {"USD / DM :", USD, DM},    {"STRL / USD :", STRL, USD}, {"USD / JPY :", USD, JPY},
        {"USD / FFR :", USD, FFR},  {"USD / SFR :", USD, SFR},   {"USD / AD :", USD, AD},
        {"USD / HFL :", USD, HFL},  {"USD / DK :", USD, DK},     {"USD / KD :", USD, KD},
        {"USD / ASL :", USD, ASL},  {"USD / İL :", USD, IL},     {"USD / BFR :", USD, BFR},
        {"Altın / USD :", HAS, USD}, {"Altın / DM :", HAS, DM},  {"ECU / USD :", ECU, USD},
    };
    for (const Line& s : table) {
        const auto& a = v[size_t(s.num)];
        const auto& b = v[size_t(s.den)];
        // num is divided by den: "STRL / USD" is the sterling rate over the dollar rate. If either
        // side is missing, the line reads "eksik bilgi".
        const QString value = present(a) && present(b) ? formatCross(*a / *b) : QStringLiteral("eksik bilgi");
        out.lines.append({QString::fromUtf8(s.label), value});
    }
    return out;
}

QString CrossRates::message(const QString& dateText) const
{
    QStringList l{QStringLiteral("TARİH : ") + dateText, QString()};
    for (const CrossLine& c : lines)
        l << c.label + c.value;
    return l.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- % change

QStringList percentChanges(const RateValues& start, const RateValues& latest)
{
    QStringList out;
    for (int i = 0; i < kRateCount; ++i) {
        const auto& s = start[size_t(i)];
        const auto& l = latest[size_t(i)];
        if (!present(s))
            out << QStringLiteral("kayıt yok"); // also keeps a zero start from dividing
        else if (!l)
            out << QString();
        else
            out << formatDecimal(100.0 * (*l - *s) / *s);
    }
    return out;
}

PercentChange percentSince(const RateBook& book, const QDate& startDate)
{
    PercentChange out;
    const std::optional<RateRow> start = book.firstOfDate(startDate);
    const std::optional<RateRow> latest = book.latest();
    // If either row is missing, found stays false and results stays empty.
    if (!start || !latest)
        return out;
    out.found = true;
    out.start = *start;
    out.latest = *latest;
    out.results = percentChanges(start->values, latest->values);
    return out;
}

QString PercentChange::message(const QString& startText, const QString& latestText) const
{
    static const char* const heads[kRateCount] = {
        "USD = ", "DM = ", "STRL = ", "JPY = ", "FFR = ", "SFR = ", "AD = ", "HFL = ", "DK = ", "KD = ",
        "ASL = ", "IL = ", "BFR = ", "EURO = ", "Altın = ", "Cumh. = ", "Ons = ", "Borsa = ", "Diğer = "};
    QStringList l{startText + QStringLiteral(" - ") + latestText, QStringLiteral("arası kurlardaki % değişim :"),
                  QString()};
    for (int i = 0; i < kRateCount; ++i) {
        // A blank line separates the currency lines from gold, ons, borsa and the user's own rate.
        if (i == HAS)
            l << QString();
        // value(i) yields an empty text when results is shorter, for example when the message
        // comes from a PercentChange that found nothing.
        l << QString::fromUtf8(heads[i]) + QLatin1Char('\t') + results.value(i);
    }
    return l.join(QLatin1Char('\n'));
}

} // namespace ajanda::trade
