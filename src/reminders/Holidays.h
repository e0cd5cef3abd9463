#pragma once

#include <QCalendar>
#include <QDate>
#include <QList>
#include <QString>

// The special days of a year: the national days, the two religious
// festivals and the religious nights and days, found on the tabular
// (arithmetic) Hijri calendar; and the date texts of the calendar window:
// Turkish long dates, week and day numbers, the month view's tool tip.
namespace ajanda::reminders {

// Icons of the holiday lists (numbers of the reminder icon list).
inline constexpr int kHolidayIcon = 21;   // national days and festivals
inline constexpr int kReligiousIcon = 38; // religious nights and days

// The tool tip of the holiday lists and the help page's warning.
QString religiousDatesNote();

// ---- date texts

// "23 Nisan 2001 Pazartesi".
QString longTurkishDate(const QDate& d);
// "23 Nisan 2001".
QString mediumTurkishDate(const QDate& d);

// Week of the year: weeks start on Sunday and week 1 holds 1 January.
int sundayWeekOfYear(const QDate& d);

// The month view's tool tip for the selected date, counted from `today`:
// "Seçili tarih : 15 Mart 2001 - Yılın 11. haftası 74. günü... Bugün" (or
// "... Seçili tarih üzerinden 3 gün geçti" / "... Seçili tarihe 3 gün var").
QString calendarToolTip(const QDate& selected, const QDate& today);

// ---- the Hijri calendar

// The tabular Islamic calendar (30-year cycle, 1 Muharram 1 = 16 July 622
// of the Julian calendar).
const QCalendar& hijriCalendar();
// The Hijri year that holds `d` (0 when `d` is not a valid date).
int hijriYearOf(const QDate& d);
// The Gregorian date of a Hijri day; invalid when there is none.
QDate fromHijri(int year, int month, int day);

// The Gregorian date of Hijri day (month, day) shown for the year of the
// month view's date `shown`: taken in the Hijri year that holds `shown`;
// when that falls in another Gregorian year, in the Hijri year that holds
// `shown` one Gregorian year later (or earlier); and, should that still be
// outside the year, in the next Hijri year towards it until it is inside.
// So the date is always in shown.year(), and, where the year holds the day
// twice, the one nearer to `shown`'s own Hijri year.
QDate hijriDayInYear(int month, int day, const QDate& shown);

// 1 Rajab of the year of `shown`, found as above but stepping from the
// date itself, moved to the Thursday of its week (weeks start on Sunday:
// Sunday to Wednesday forward, Friday and Saturday back).
QDate regaipKandili(const QDate& shown);
// The Thursday of the Sunday-started week of `d`.
QDate thursdayOfWeek(const QDate& d);

// ---- the lists

struct SpecialDay {
    QDate date;
    QString name;
    int icon = kHolidayIcon;
};

// "Bayramlar": the four national days of shown.year(), then Ramazan and
// Kurban Bayramı.
QList<SpecialDay> holidays(const QDate& shown);
// "Dini günler": Hicri Yılbaşı, Mevlid, Regaip, Mirac and Berat Kandili,
// the first day of Ramadan and Kadir gecesi. A day that cannot be found
// (a date at the very edge of the calendar) is left out.
QList<SpecialDay> religiousDays(const QDate& shown);

} // namespace ajanda::reminders
