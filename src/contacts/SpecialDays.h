#pragma once

#include "contacts/AddressBook.h"
#include "reminders/WeekendCopies.h"

#include <QDate>
#include <QList>
#include <QString>

// The yearly reminders of a record's birthday, wedding anniversary and six
// named special days, and the record numbers the number box proposes. No
// widgets: the address book window calls these after a save.
namespace ajanda::contacts {

// How many yearly rows one ticked date gets: this year's and 49 more.
inline constexpr int kSpecialDayYears = 50;

// The day and month of `date` in `year`; 29 February becomes 28 February in
// a year without it.
QDate occurrenceIn(const QDate& date, int year);

// The name field of special day 1 .. 6 (dates tarih3 .. tarih8):
// ozelgun, ozelgun2 .. ozelgun6.
QString specialDayNameField(int day);

// The rows one date gets: for `slot` 1 (birthday, category 6, " doğum günü"),
// 2 (wedding anniversary, category 7, " evlenme yıldönümü") or 3 .. 8 (a
// named day, category 5, " " + name); from `firstYear` on, 50 years, at
// `saat`, the text the record key and the suffix.
QList<reminders::NewReminder> specialDayRows(const QString& key, int slot, const QDate& date, const QString& dayName,
                                             int firstYear, const QString& saat);

// The rows a save writes. `v` is the record as saved (normalised), `stored`
// the record as it was before a correction (empty for a new record). A date
// gets its rows when it is set and its remind flag is "1", and for a
// correction only when the stored flag was not "1" (newly ticked). With the
// dates section switched off the flags are not stored, so nothing is
// written at all (else every later correction would add 50 rows more).
QList<reminders::NewReminder> specialDayReminders(const AddressValues& v, const AddressValues& stored, Sections off,
                                                  const QDate& today, const QString& saat);

// The reminder time setting ("reminder"/"reminderme") as "HH:mm"; "11:00"
// when it holds no time.
QString specialDayTime();

// Writes the rows in one transaction (no weekend copies: the day is the
// day); the number written. Tells remindersChanged after the commit.
int writeSpecialDays(const db::Database& db, const QList<reminders::NewReminder>& rows);

// F5 in the number box: the highest `otonumara` + 1, raised while some
// record's `numara` is that number as text. "1" for an empty book.
QString proposeNumber(const db::Database& db);
// F6: the number of records + 1.
QString countNumber(const db::Database& db);

} // namespace ajanda::contacts
