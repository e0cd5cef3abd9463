#pragma once

#include "reminders/WeekendCopies.h"

#include "engine/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>

#include <optional>

// The user's dated things to do: table `unutma` and its categories
// `unutkategori`. Listings, saving single reminders and periodic series,
// corrections, deletions, marking work done and renaming categories. Every
// write ends with events().remindersChanged once it is committed.
namespace ajanda::reminders {

inline constexpr int kCategoryCount = 92;
inline constexpr int kUncategorised = 1;
inline constexpr int kDone = 2;          // "Yapıldı"
inline constexpr int kMaxTypedText = 230; // the window's text box
inline constexpr int kMaxCategoryName = 25;
inline constexpr int kMaxCount = 99;

// A stored category number as the lists use it: an empty value (rows written
// by other windows or by transfers) and anything outside 1..92 count as 1.
int categoryNumber(const QVariant& stored);

struct Reminder {
    qint64 rowid = 0;
    QDate tarih;
    QString saat;
    QString notlar;
    QString birlestir;
    int kategori = kUncategorised; // 1 when empty
    // The list key as stored (tarih as text; either may be Null).
    QVariant keyTarih, keySaat;

    bool done() const { return kategori == kDone; }
};

// The columns every reminder listing selects, in this order, and the row
// read back from them.
extern const QString kReminderColumns;
Reminder readReminderRow(const db::Statement& st);

// Which rows a listing shows: a condition of our own with bound values.
struct Filter {
    QString where = QStringLiteral("1");
    QVariantList params;

    static Filter everything();
    // The full list: without the done rows when `leaveOutDone`.
    static Filter fullList(bool leaveOutDone);
    static Filter onDate(const QDate& d);
    static Filter between(const QDate& from, const QDate& to);
    // The whole text, Turkish letter case ignored; the user's quotes and
    // wildcards are plain characters.
    static Filter textIs(const QString& text);
    static Filter textContains(const QString& text);
    static Filter timeIs(const QString& hhmm);
    static Filter category(int n); // 1 takes the empty ones too
    static Filter done();
    static Filter notDone();

    Filter and_(const Filter& other) const;
};

// "remindall"/"showall": done rows are left out of the full lists and the
// category tree for any value but "0".
bool leaveOutDone();

// The periods of the show menu.
enum class Period { Today, Tomorrow, Days7, Days30, Days60, Days90, Days120, Year };
// The show menu's entry index (0, 1, 3, 4, 5, 6, 7, 9) as a period.
std::optional<Period> periodOfMenuIndex(int index);
Filter periodFilter(Period p, const QDate& today);
// "Bugün", "Yarın", "Önümüzdeki 7 gün içerisinde", ...
QString periodWord(Period p);
// "... yapmanız gereken iş yok...".
QString periodEmptyMessage(Period p);

// Units of a periodic series, in the order of the period list.
enum class Unit { Day, Week, Month, Year };
const QStringList& unitNames(); // "gün", "hafta", "ay", "yıl"
// The i-th occurrence (0 = the base date itself): calendar arithmetic, so a
// month after 31 January is the last day of February.
QDate occurrence(const QDate& base, Unit unit, int i);
// The count box: a whole number 1..99 written in digits; anything else
// (empty, "0", "00", "-3", "1e1", "3.5", "abc") gives nullopt.
std::optional<int> parseCount(const QString& text);

// The time as stored: "HH:mm".
QString storedTime(const QTime& t);

// A save from the window's form.
struct SaveRequest {
    QDate date;
    QTime time;
    QString text; // trimmed here
    int kategori = kUncategorised;
    bool periodic = false;
    QString countText;
    Unit unit = Unit::Month;
};

enum class SaveProblem { None, NoDate, NoText, BadCount };
SaveProblem checkSave(const SaveRequest& r);
// The message and title of a problem.
QString saveProblemText(SaveProblem p);
QString saveProblemTitle(SaveProblem p);

class ReminderBook {
public:
    explicit ReminderBook(db::Database db);
    ReminderBook(); // the open agenda

    const db::Database& database() const { return m_db; }

    // ---- listings, in the order tarih, saat, insertion
    // Up to `limit` rows after `after` (from the start when null); `more`
    // tells whether further rows exist.
    QList<Reminder> pageAfter(const Filter& f, const Reminder* after, int limit, bool* more) const;
    QList<Reminder> rows(const Filter& f) const; // every matching row
    std::optional<Reminder> first(const Filter& f) const;
    bool any(const Filter& f) const;
    int count(const Filter& f) const;
    std::optional<Reminder> row(qint64 rowid) const;
    // The next row after `after` (from the start when null) of `f` whose
    // text is exactly `text`.
    std::optional<Reminder> nextMatch(const Filter& f, const Reminder* after, const QString& text) const;
    // The category numbers present among the rows of `f`, ascending.
    QList<int> categoriesPresent(const Filter& f) const;

    // ---- saving: one row, or a series of N occurrences, with the weekend
    // copies after every occurrence but a daily one, in one transaction.
    // The number of rows written (0 with a problem, nothing written).
    int save(const SaveRequest& r, const WeekendRule& rule, SaveProblem* problem = nullptr) const;

    // ---- corrections
    // The row would not change: same date, time, text and category number.
    static bool unchanged(const Reminder& current, const QDate& date, const QString& saat, const QString& text,
                          int kategori);
    // One row; false when it is gone.
    bool update(qint64 rowid, const QDate& date, const QString& saat, const QString& text, int kategori) const;
    // The series of a row: the rows with its time and exactly its text.
    int seriesCount(const Reminder& current) const;
    // Gives the series the new time, text and category (done rows stay
    // done); dates stay. The number of rows changed.
    int updateSeries(const Reminder& current, const QString& saat, const QString& text, int kategori) const;

    // ---- deletions
    bool remove(qint64 rowid) const;
    // Rows with exactly this text (all dates, all times).
    int textSeriesCount(const QString& text) const;
    int removeTextSeries(const QString& text) const;
    int removeDone() const;

    // ---- done
    bool markDone(qint64 rowid) const;
    // Rows not done dated before `today`.
    int pastUndoneCount(const QDate& today) const;
    int markPastDone(const QDate& today) const;

    // ---- categories: exactly 92 names, by imajno (empty when missing).
    QStringList categoryNames() const;
    // Stores the name (trimmed, at most 25 characters) of category `imajno`.
    void renameCategory(int imajno, const QString& name) const;

private:
    void changed() const;
    db::Database m_db;
};

} // namespace ajanda::reminders
