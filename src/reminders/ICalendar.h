#pragma once

#include "core/Interchange.h"
#include "reminders/Reminders.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>

// Calendar files (iCalendar, RFC 5545) in and out, through libical.
//
// Export writes reminder rows as events: the date and time (in UTC), the
// text, the category name, the category number in X-AJANDA-CATEGORY (so an
// unnamed category comes back), and a display alarm at the moment itself
// for a reminder that rings. A row without a valid time becomes an all-day
// event. UIDs follow the row's date, time and text, so exporting the same
// reminders again gives the same UIDs.
//
// Import reads events and to-dos one component at a time (memory stays
// flat whatever the file size): times with a TZID or in UTC become local
// time (libical's own zone data first, then the VTIMEZONE of the file),
// all-day items come at the default reminder time, recurring items (RRULE,
// RDATE, EXDATE, and moved occurrences given by RECURRENCE-ID) are
// expanded over a chosen period, each occurrence one `unutma` row. The
// rows go in in one transaction: all accepted items or none. A row the
// agenda already holds (same date, time and text) is not written twice.
namespace ajanda::reminders {

// Occurrences of one recurring item kept at most within the period; more
// is a problem of that item (a rule without an end cannot run forever).
inline constexpr int kMaxOccurrences = 10000;
// Steps of one rule before the period starts or while it runs; a rule that
// takes more (every second since 1970, say) is a problem of its item.
inline constexpr int kMaxRecurrenceSteps = 1000000;
// Bytes of one component; a larger one is a problem and is skipped.
inline constexpr qsizetype kMaxComponentBytes = 1 << 20;
// Problems before the file counts as not a calendar at all.
inline constexpr int kMaxProblems = 1000;

// "ajanda-<hash>[-n]@zeltrano": the UID of a reminder; `ordinal` tells
// apart rows of the same date, time and text (0 for the first).
QString reminderUid(const QDate& tarih, const QString& saat, const QString& notlar, int ordinal);

// Writes the rows of `shown` (in list order) to `path` through QSaveFile:
// a failed write leaves an older file whole and throws 75. Rows that are
// not done get an alarm when `alarms` is on. The number of events written;
// rows without a date are left out.
int exportICalendar(const ReminderBook& book, const Filter& shown, const QString& path, bool alarms);

// What a first look at a calendar file finds (the file is read once,
// cheaply): throws core::notExpectedFormat for a file that is not a
// calendar (not text, no VCALENDAR, no event or to-do).
struct CalendarSurvey {
    qint64 items = 0;        // events and to-dos
    bool recurring = false;  // some of them repeat: the period matters
};
CalendarSurvey surveyICalendar(const QString& path);

struct ImportRequest {
    // Recurring items give the occurrences whose local date lies within.
    QDate from, to;
    // The time of all-day items ("reminder"/"reminderme").
    QTime allDayTime = QTime(11, 0);
};

struct ImportResult {
    int items = 0;        // events and to-dos imported
    int rows = 0;         // reminder rows written
    int skipped = 0;      // cancelled events, recurring items with no occurrence in the period
    int already = 0;      // rows the agenda held already (same date, time and text): not written again
    QList<core::LineProblem> problems;
    bool stopped = false; // the user chose not to go on without the bad items
};

// Reads `path` into the agenda `db`. Bad items (a malformed component, an
// impossible date, an unknown time zone, a text longer than the field, a
// rule that runs too long) are problems naming their line; when there are
// any, `goOn` decides (by default the messenger's question) whether the
// good items go in without them. Throws core::notExpectedFormat for a
// file that is not a calendar, or where no item could be read.
using GoOnQuestion = std::function<bool(const QList<core::LineProblem>&, qint64 goodItems)>;
ImportResult importICalendar(const db::Database& db, const QString& path, const ImportRequest& request,
                             const GoOnQuestion& goOn = {});

// The time of all-day items: "reminder"/"reminderme", 11:00 when unset.
QTime allDayTime();

} // namespace ajanda::reminders
