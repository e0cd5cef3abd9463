#pragma once

#include "reminders/Holidays.h"
#include "reminders/Reminders.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Today's tasks ("Yapılacak işler !!!"): the work of today, of the days
// before, of tomorrow, of the days after, and the done work, each a list of
// reminders read a page at a time in one of three orders.
namespace ajanda::reminders {

// The tabs in their order on the strip.
enum class TodayTab { Today, UntilToday, Tomorrow, Later, Done };
inline constexpr int kTodayTabCount = 5;

// The orders of the pop-up menu: by date, by time, by category.
enum class TodaySort { ByDate, ByTime, ByCategory };

// The settings the tabs follow.
struct TodayOptions {
    bool allUntilToday = false; // "remindall"/"remindall" not "0": "Bugün" lists every day up to today
    bool hideDone = true;       // "remindall"/"showall" not "0": no done rows on the first four tabs
    static TodayOptions fromSettings();
};

// The rows of a tab for the day `today`. An empty category counts as 1, so
// such rows are work still to do.
Filter todayFilter(TodayTab tab, const QDate& today, const TodayOptions& options);

// The tab strip's captions and tool tips ("" for the done tab's caption:
// it shows only its icon).
QString todayTabCaption(TodayTab tab);
QString todayTabToolTip(TodayTab tab);

// The date label's tool tip: "15 Mart 2001 Perşembe - Yılın 11. haftası 74. günü...".
// Weeks start on Sunday; week 1 holds 1 January (sundayWeekOfYear).
QString dateToolTip(const QDate& d);

// Where the window stands in the working area of `area`'s size (15 twips
// to a pixel): its opening place at the top right, 4000 twips in from the
// right edge (3945 by 2980 twips); "Pencereyi genişlet" (the area's width
// less 100 twips, half its height, at the top left); "Pencereyi uzat" (the
// opening place, the area's full height). The frame's rectangle.
QRect todayHomeRect(const QSize& area);
QRect todayWideRect(const QSize& area);
QRect todayTallRect(const QSize& area);

// The desktop's own date-and-time settings: the first tool found on the
// PATH, with its arguments; empty when there is none.
QStringList dateTimeSettingsCommand();

class TodayTasks {
public:
    explicit TodayTasks(ReminderBook book);
    TodayTasks(); // the open agenda

    const ReminderBook& book() const { return m_book; }

    // Up to `limit` rows of a tab from `offset` on; `more` tells whether
    // further rows exist.
    QList<Reminder> page(const Filter& f, TodaySort sort, int offset, int limit, bool* more) const;

    // Whether `unutma` has any row at all.
    bool anyReminders() const;
    // The stored row of a list item; nullopt when it is gone.
    std::optional<Reminder> find(qint64 rowid) const;
    // Deletes or marks the row; false when it is gone. Each tells
    // remindersChanged once it is written.
    bool remove(qint64 rowid) const;
    bool markDone(qint64 rowid) const;

private:
    ReminderBook m_book;
};

} // namespace ajanda::reminders
