/*
 * Reads and writes reminder rows in the unutma table and category names in unutkategori. A Filter
 * is a WHERE fragment plus its positional parameters. The factories build filters and and_ joins
 * them, keeping the parameters in the order of their ?s. ReminderBook runs filters against the
 * fixed column list in list order (tarih, saat, rowid) and pages through them by keyset with
 * afterRow. Every write calls changed(), which hands the remindersChanged event to
 * notifyAfterCommit. Menu indices map to date-range filters, and save validates a request and
 * writes a whole series inside one transaction.
 */
#include "reminders/Reminders.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Formats.h"
#include "core/Settings.h"
#include "engine/TurkishText.h"

#include <QRegularExpression>

#include <algorithm>

namespace ajanda::reminders {

// readReminderRow reads these by position. Column 6, tarih cast to text, becomes keyTarih, the
// value afterRow compares against when it pages.
const QString kReminderColumns =
    QStringLiteral("rowid, tarih, saat, notlar, birlestir, kategori, CAST(tarih AS TEXT)");

namespace {

// The category as the lists use it: empty counts as 1.
const QString kCat = QStringLiteral("COALESCE(kategori, 1)");

const QString kSelect = QStringLiteral("SELECT ") + kReminderColumns + QStringLiteral(" FROM unutma WHERE ");
// rowid breaks ties between rows with the same date and time, so the order is total; afterRow
// relies on that to resume exactly after one row.
const QString kOrder = QStringLiteral(" ORDER BY tarih, saat, rowid");


// The rows after a row in list order (tarih, saat, rowid; Nulls first).
// The leading "tarih >= ?" lets the engine start reading the (tarih, saat)
// index at the row instead of at the top.
Filter afterRow(const Reminder& r)
{
    // Each case mirrors ascending order with Nulls first. After a row with saat "09:00" and rowid
    // 5, only saat > "09:00", or "09:00" with rowid > 5, follow. The parameter lists are built in
    // the same order as their ?s.
    Filter f;
    QString saatCond;
    QVariantList saatParams;
    if (r.keySaat.isNull()) {
        saatCond = QStringLiteral("(saat IS NOT NULL OR rowid > ?)");
        saatParams = {r.rowid};
    } else {
        saatCond = QStringLiteral("(saat > ? OR (saat = ? AND rowid > ?))");
        saatParams = {r.keySaat, r.keySaat, r.rowid};
    }
    // After a row without a date, every dated row follows, together with undated rows that come
    // later by saat and rowid.
    if (r.keyTarih.isNull()) {
        f.where = QStringLiteral("(tarih IS NOT NULL OR (tarih IS NULL AND ") + saatCond + QStringLiteral("))");
        f.params = saatParams;
    } else {
        f.where = QStringLiteral("tarih >= ? AND (tarih > ? OR (tarih = ? AND ") + saatCond + QStringLiteral("))");
        f.params = QVariantList{r.keyTarih, r.keyTarih, r.keyTarih} + saatParams;
    }
    return f;
}

// Both the stored text and the parameter go through tr_fold, so two texts match whenever their
// folded forms agree.
QString sameText()
{
    return QStringLiteral("tr_fold(notlar) = tr_fold(?)");
}

} // namespace

// keySaat stays null for a NULL saat even though saat itself reads as an empty string. That keeps
// a NULL apart from "", so afterRow and seriesOf can choose their IS NULL branches.
Reminder readReminderRow(const db::Statement& st)
{
    Reminder r;
    r.rowid = st.value(0).toLongLong();
    r.tarih = st.value(1).toDate();
    r.saat = st.value(2).toString();
    r.notlar = st.value(3).toString();
    r.birlestir = st.value(4).toString();
    r.kategori = categoryNumber(st.value(5));
    r.keyTarih = st.value(6);
    r.keySaat = st.value(2).isNull() ? QVariant() : QVariant(r.saat);
    return r;
}

// Trims before parsing, so " 3 " gives 3. NULL, non-numbers and anything outside 1..kCategoryCount
// (for example "0") give kUncategorised.
int categoryNumber(const QVariant& stored)
{
    if (stored.isNull())
        return kUncategorised;
    bool ok = false;
    const int n = stored.toString().trimmed().toInt(&ok);
    return ok && n >= 1 && n <= kCategoryCount ? n : kUncategorised;
}

// ---------------------------------------------------------------- filters

Filter Filter::everything()
{
    return {};
}

Filter Filter::fullList(bool leaveOutDone)
{
    return leaveOutDone ? notDone() : everything();
}

Filter Filter::onDate(const QDate& d)
{
    return {QStringLiteral("tarih = ?"), {d}};
}

Filter Filter::between(const QDate& from, const QDate& to)
{
    return {QStringLiteral("tarih BETWEEN ? AND ?"), {from, to}};
}

Filter Filter::textIs(const QString& text)
{
    return {sameText(), {text}};
}

Filter Filter::textContains(const QString& text)
{
    const text::Condition c = text::contains(QStringLiteral("notlar"), text);
    return {c.sql, c.params};
}

Filter Filter::timeIs(const QString& hhmm)
{
    return {QStringLiteral("saat = ?"), {hhmm}};
}

Filter Filter::category(int n)
{
    return {kCat + QStringLiteral(" = ?"), {n}};
}

Filter Filter::done()
{
    return category(kDone);
}

// COALESCE turns a NULL category into 1, so rows without a category count as not done and are
// kept.
Filter Filter::notDone()
{
    return {kCat + QStringLiteral(" <> 2"), {}};
}

// A where of "1" means no condition, so the other side is returned as it is. Otherwise both
// conditions are parenthesised and the parameters follow in the same order:
// onDate(d).and_(timeIs(h)) binds d, then h.
Filter Filter::and_(const Filter& other) const
{
    if (where == QLatin1String("1"))
        return other;
    if (other.where == QLatin1String("1"))
        return *this;
    return {QStringLiteral("(") + where + QStringLiteral(") AND (") + other.where + QStringLiteral(")"),
            params + other.params};
}

// Only a stored "0" (after trimming) shows done rows; an unset key or any other value leaves them
// out.
bool leaveOutDone()
{
    return core::Settings().text(core::keys::ShowAllDone).trimmed() != QLatin1String("0");
}

// ---------------------------------------------------------------- periods

std::optional<Period> periodOfMenuIndex(int index)
{
    // Menu indices 2 and 8, and any index not listed, give no period.
    switch (index) {
    case 0:
        return Period::Today;
    case 1:
        return Period::Tomorrow;
    case 3:
        return Period::Days7;
    case 4:
        return Period::Days30;
    case 5:
        return Period::Days60;
    case 6:
        return Period::Days90;
    case 7:
        return Period::Days120;
    case 9:
        return Period::Year;
    default:
        return std::nullopt;
    }
}

// Days beyond today; periodFilter handles Today and Tomorrow without these numbers.
static int periodDays(Period p)
{
    switch (p) {
    case Period::Today:
        return 0;
    case Period::Tomorrow:
        return 1;
    case Period::Days7:
        return 7;
    case Period::Days30:
        return 30;
    case Period::Days60:
        return 60;
    case Period::Days90:
        return 90;
    case Period::Days120:
        return 120;
    case Period::Year:
        return 365;
    }
    return 0;
}

Filter periodFilter(Period p, const QDate& today)
{
    if (p == Period::Today)
        return Filter::onDate(today);
    if (p == Period::Tomorrow)
        return Filter::onDate(today.addDays(1));
    // BETWEEN includes both ends, so Days7 covers today and the next seven days, eight dates in
    // all.
    return Filter::between(today, today.addDays(periodDays(p)));
}

QString periodWord(Period p)
{
    switch (p) {
    case Period::Today:
        return QStringLiteral("Bugün");
    case Period::Tomorrow:
        return QStringLiteral("Yarın");
    case Period::Year:
        return QStringLiteral("Önümüzdeki 1 yıl içerisinde");
    default:
        // Days30 reads "Önümüzdeki 30 gün içerisinde".
        return QStringLiteral("Önümüzdeki %1 gün içerisinde").arg(periodDays(p));
    }
}

QString periodEmptyMessage(Period p)
{
    return periodWord(p) + QStringLiteral(" yapmanız gereken iş yok...");
}

// ---------------------------------------------------------------- series

const QStringList& unitNames()
{
    static const QStringList n = {QStringLiteral("gün"), QStringLiteral("hafta"), QStringLiteral("ay"),
                                  QStringLiteral("yıl")};
    return n;
}

// Each occurrence counts from base rather than from the one before. QDate clamps the 31st to the
// end of a shorter month, and counting from base keeps that clamp from carrying over: the step
// after a 30th lands on the 31st again.
QDate occurrence(const QDate& base, Unit unit, int i)
{
    switch (unit) {
    case Unit::Day:
        return base.addDays(i);
    case Unit::Week:
        return base.addDays(7LL * i);
    case Unit::Month:
        return base.addMonths(i);
    case Unit::Year:
        return base.addYears(i);
    }
    return base;
}

// The pattern allows one or two digits after trimming, and then the range check applies. " 12 "
// gives 12; "0" and "007" give nothing.
std::optional<int> parseCount(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > kMaxCount)
        return std::nullopt;
    return n;
}

// An invalid time is stored as "00:00", so a saved row never has an empty saat.
QString storedTime(const QTime& t)
{
    return (t.isValid() ? t : QTime(0, 0)).toString(QStringLiteral("HH:mm"));
}

// The first failing check wins, so a request missing both date and text reports NoDate. The count
// is checked only for periodic requests.
SaveProblem checkSave(const SaveRequest& r)
{
    if (!r.date.isValid())
        return SaveProblem::NoDate;
    if (r.text.trimmed().isEmpty())
        return SaveProblem::NoText;
    if (r.periodic && !parseCount(r.countText))
        return SaveProblem::BadCount;
    return SaveProblem::None;
}

QString saveProblemText(SaveProblem p)
{
    switch (p) {
    case SaveProblem::None:
        return {};
    case SaveProblem::NoDate:
        return QStringLiteral("Lütfen takvimden bir tarih seçin...");
    case SaveProblem::NoText:
        return QStringLiteral("Hatırlatılmasını istediğiniz işi yazmadınız...");
    case SaveProblem::BadCount:
        return QStringLiteral("Lütfen hatırlatılacak süre kutucuğuna geçerli değer girin.(1 ile 99 arası)");
    }
    return {};
}

QString saveProblemTitle(SaveProblem p)
{
    return p == SaveProblem::NoDate ? QStringLiteral("Hata") : QStringLiteral("Bilgi giris hatası");
}

// ---------------------------------------------------------------- the book

ReminderBook::ReminderBook(db::Database db) : m_db(std::move(db)) {}

ReminderBook::ReminderBook() : ReminderBook(core::app().jetDatabase) {}

// The event is handed to notifyAfterCommit on this database rather than emitted directly.
void ReminderBook::changed() const
{
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::remindersChanged);
}

// Asks for limit + 1 rows; the extra one only sets *more and is never returned. With limit 50, up
// to 51 rows are read and 50 returned. more may be null.
QList<Reminder> ReminderBook::pageAfter(const Filter& f, const Reminder* after, int limit, bool* more) const
{
    const Filter g = after ? f.and_(afterRow(*after)) : f;
    db::Statement st = m_db.prepare(kSelect + g.where + kOrder + QStringLiteral(" LIMIT ?"));
    st.bind(g.params + QVariantList{limit + 1});
    QList<Reminder> out;
    bool extra = false;
    while (st.next()) {
        if (out.size() == limit) {
            extra = true;
            break;
        }
        out << readReminderRow(st);
    }
    if (more)
        *more = extra;
    return out;
}

QList<Reminder> ReminderBook::rows(const Filter& f) const
{
    db::Statement st = m_db.prepare(kSelect + f.where + kOrder);
    st.bind(f.params);
    QList<Reminder> out;
    while (st.next())
        out << readReminderRow(st);
    return out;
}

std::optional<Reminder> ReminderBook::first(const Filter& f) const
{
    const QList<Reminder> p = pageAfter(f, nullptr, 1, nullptr);
    if (p.isEmpty())
        return std::nullopt;
    return p.first();
}

// EXISTS stops at the first matching row instead of counting them all.
bool ReminderBook::any(const Filter& f) const
{
    return m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM unutma WHERE ") + f.where + QStringLiteral(")"),
                       f.params)
               .toInt()
           != 0;
}

int ReminderBook::count(const Filter& f) const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM unutma WHERE ") + f.where, f.params).toInt();
}

std::optional<Reminder> ReminderBook::row(qint64 rowid) const
{
    return first({QStringLiteral("rowid = ?"), {rowid}});
}

// The first row after `after` (from the top when it is null) that lies within f and whose text
// matches under tr_fold.
std::optional<Reminder> ReminderBook::nextMatch(const Filter& f, const Reminder* after, const QString& text) const
{
    const QList<Reminder> p = pageAfter(f.and_(Filter::textIs(text)), after, 1, nullptr);
    if (p.isEmpty())
        return std::nullopt;
    return p.first();
}

// Different stored values (such as "3" and 3, or out-of-range numbers) can map to the same
// category number. Hence the duplicate check and the sort after mapping.
QList<int> ReminderBook::categoriesPresent(const Filter& f) const
{
    db::Statement st = m_db.prepare(QStringLiteral("SELECT DISTINCT ") + kCat + QStringLiteral(" FROM unutma WHERE ")
                                    + f.where + QStringLiteral(" ORDER BY 1"));
    st.bind(f.params);
    QList<int> out;
    while (st.next()) {
        const int n = categoryNumber(st.value(0));
        if (!out.contains(n))
            out << n;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the rows written, and 0 when the request fails checkSave; *problem is set even when it
// is None. A periodic count of "3" with Unit::Week writes dates base, base+7 and base+14. Only
// non-daily series get weekend copies from rule. The whole series commits at once, before
// changed().
int ReminderBook::save(const SaveRequest& r, const WeekendRule& rule, SaveProblem* problem) const
{
    const SaveProblem p = checkSave(r);
    if (problem)
        *problem = p;
    if (p != SaveProblem::None)
        return 0;
    NewReminder base{r.date, storedTime(r.time), r.text.trimmed(), categoryNumber(r.kategori)};
    db::Transaction t = m_db.transaction();
    int written = 0;
    if (!r.periodic) {
        written = appendWithWeekendCopies(m_db, base, rule);
    } else {
        const int n = *parseCount(r.countText);
        for (int i = 0; i < n; ++i) {
            NewReminder one = base;
            one.tarih = occurrence(r.date, r.unit, i);
            written += appendWithWeekendCopies(m_db, one, r.unit == Unit::Day ? WeekendRule{} : rule);
        }
    }
    t.commit();
    changed();
    return written;
}

// Compares against text trimmed and category normalised, the forms that update stores.
bool ReminderBook::unchanged(const Reminder& current, const QDate& date, const QString& saat, const QString& text,
                             int kategori)
{
    return current.tarih == date && current.saat == saat && current.notlar == text.trimmed()
           && current.kategori == categoryNumber(kategori);
}

// Text is trimmed and cut to kMaxStoredText, and birlestir is rebuilt from the new values. Returns
// false when no row has this rowid; changed() fires either way.
bool ReminderBook::update(qint64 rowid, const QDate& date, const QString& saat, const QString& text,
                          int kategori) const
{
    const QString t = text.trimmed().left(kMaxStoredText);
    const int n = m_db.execute(
        QStringLiteral("UPDATE unutma SET tarih = ?, saat = ?, notlar = ?, birlestir = ?, kategori = ? WHERE rowid = ?"),
        {date, saat, t, joinedText(date, saat, t), categoryNumber(kategori), rowid});
    changed();
    return n > 0;
}

// A series is every row, whatever its date, with the same folded text and the same saat. A NULL
// saat must be matched with IS NULL, since saat = NULL matches no row.
static Filter seriesOf(const Reminder& current)
{
    Filter f = Filter::textIs(current.notlar);
    if (current.keySaat.isNull())
        return f.and_({QStringLiteral("saat IS NULL"), {}});
    return f.and_(Filter::timeIs(current.saat));
}

int ReminderBook::seriesCount(const Reminder& current) const
{
    return count(seriesOf(current));
}

// The series is read inside the transaction that rewrites it. Done rows keep kDone, the others
// take the new category, and each birlestir is rebuilt with that row's own date. Returns the size
// of the series.
int ReminderBook::updateSeries(const Reminder& current, const QString& saat, const QString& text, int kategori) const
{
    const QString t = text.trimmed().left(kMaxStoredText);
    const int cat = categoryNumber(kategori);
    db::Transaction tr = m_db.transaction();
    const QList<Reminder> series = rows(seriesOf(current));
    db::Statement st = m_db.prepare(
        QStringLiteral("UPDATE unutma SET saat = ?, notlar = ?, birlestir = ?, kategori = ? WHERE rowid = ?"));
    for (const Reminder& r : series) {
        st.bind({saat, t, joinedText(r.tarih, saat, t), r.done() ? kDone : cat, r.rowid});
        st.exec();
    }
    tr.commit();
    changed();
    return int(series.size());
}

bool ReminderBook::remove(qint64 rowid) const
{
    const int n = m_db.execute(QStringLiteral("DELETE FROM unutma WHERE rowid = ?"), {rowid});
    changed();
    return n > 0;
}

int ReminderBook::textSeriesCount(const QString& text) const
{
    return count(Filter::textIs(text));
}

// Deletes every row whose folded text matches, whatever its date or time.
int ReminderBook::removeTextSeries(const QString& text) const
{
    const Filter f = Filter::textIs(text);
    const int n = m_db.execute(QStringLiteral("DELETE FROM unutma WHERE ") + f.where, f.params);
    changed();
    return n;
}

int ReminderBook::removeDone() const
{
    // Only rows stored with category 2 are deleted; a NULL category counts as 1 and stays.
    const int n = m_db.execute(QStringLiteral("DELETE FROM unutma WHERE kategori = 2"));
    changed();
    return n;
}

bool ReminderBook::markDone(qint64 rowid) const
{
    const int n = m_db.execute(QStringLiteral("UPDATE unutma SET kategori = 2 WHERE rowid = ?"), {rowid});
    changed();
    return n > 0;
}

// Strictly before today: today's undone rows are left as they are.
static Filter pastUndone(const QDate& today)
{
    return Filter::notDone().and_({QStringLiteral("tarih < ?"), {today}});
}

int ReminderBook::pastUndoneCount(const QDate& today) const
{
    return count(pastUndone(today));
}

int ReminderBook::markPastDone(const QDate& today) const
{
    const Filter f = pastUndone(today);
    const int n = m_db.execute(QStringLiteral("UPDATE unutma SET kategori = 2 WHERE ") + f.where, f.params);
    changed();
    return n;
}

// One entry per category, with imajno n at index n - 1. The first row for an imajno wins,
// out-of-range numbers are ignored, and a category without a row gets an empty name.
QStringList ReminderBook::categoryNames() const
{
    QStringList names;
    for (int i = 0; i < kCategoryCount; ++i)
        names << QString();
    db::Statement st = m_db.prepare(QStringLiteral("SELECT imajno, kategori FROM unutkategori ORDER BY imajno"));
    while (st.next()) {
        const int n = st.value(0).toInt();
        if (n >= 1 && n <= kCategoryCount && names[n - 1].isEmpty())
            names[n - 1] = st.value(1).toString();
    }
    return names;
}

// Trimmed again after the cut, since the cut can leave trailing spaces; an empty name is stored as
// NULL. Update first, then insert when no row existed, inside one transaction so the two steps go
// in together. Both the reminder and category events are queued.
void ReminderBook::renameCategory(int imajno, const QString& name) const
{
    const QString t = name.trimmed().left(kMaxCategoryName).trimmed();
    const QVariant value = t.isEmpty() ? QVariant() : QVariant(t);
    db::Transaction tr = m_db.transaction();
    if (m_db.execute(QStringLiteral("UPDATE unutkategori SET kategori = ? WHERE imajno = ?"), {value, imajno}) == 0)
        m_db.execute(QStringLiteral("INSERT INTO unutkategori (imajno, kategori) VALUES (?, ?)"), {imajno, value});
    tr.commit();
    changed();
    core::events().notifyAfterCommit(m_db, &core::AgendaEvents::reminderCategoriesChanged);
}

} // namespace ajanda::reminders
