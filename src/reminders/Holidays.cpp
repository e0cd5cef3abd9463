#include "reminders/Holidays.h"

#include "core/Formats.h"

namespace ajanda::reminders {

QString religiousDatesNote()
{
    return QStringLiteral("Dini günler takvim hesabıyla bulunur; resmî olarak ilan edilen tarihten bir gün farklı "
                          "olabilir.");
}

// ---------------------------------------------------------------- date texts

QString longTurkishDate(const QDate& d)
{
    return core::turkishLocale().toString(d, QStringLiteral("dd MMMM yyyy dddd"));
}

QString mediumTurkishDate(const QDate& d)
{
    return core::turkishLocale().toString(d, QStringLiteral("dd MMMM yyyy"));
}

int sundayWeekOfYear(const QDate& d)
{
    // Days before the first Sunday belong to week 1 with it.
    const int firstWeekday = QDate(d.year(), 1, 1).dayOfWeek() % 7; // Sunday 0 ... Saturday 6
    return (d.dayOfYear() - 1 + firstWeekday) / 7 + 1;
}

QString calendarToolTip(const QDate& selected, const QDate& today)
{
    QString text = QStringLiteral("Seçili tarih : ") + mediumTurkishDate(selected) + QStringLiteral(" - Yılın ")
                   + QString::number(sundayWeekOfYear(selected)) + QStringLiteral(". haftası ")
                   + QString::number(selected.dayOfYear()) + QStringLiteral(". günü...");
    const qint64 days = today.daysTo(selected);
    if (days == 0)
        text += QStringLiteral(" Bugün");
    else if (days < 0)
        text += QStringLiteral(" Seçili tarih üzerinden ") + QString::number(-days) + QStringLiteral(" gün geçti");
    else
        text += QStringLiteral(" Seçili tarihe ") + QString::number(days) + QStringLiteral(" gün var");
    return text;
}

// ---------------------------------------------------------------- the Hijri calendar

const QCalendar& hijriCalendar()
{
    static const QCalendar calendar(QCalendar::System::IslamicCivil);
    return calendar;
}

int hijriYearOf(const QDate& d)
{
    if (!d.isValid())
        return 0;
    return hijriCalendar().partsFromDate(d).year;
}

QDate fromHijri(int year, int month, int day)
{
    if (year < 1)
        return {};
    return hijriCalendar().dateFromParts(year, month, day);
}

namespace {

// Steps the Hijri year from `year` towards the Gregorian year `target`
// until the day falls inside it. A Hijri year is shorter than a Gregorian
// one, so every Gregorian year holds the day at least once and the steps
// never jump over it; the bound only guards the calendar's edges.
QDate stepIntoYear(int year, int month, int day, int target)
{
    QDate d = fromHijri(year, month, day);
    for (int guard = 0; d.isValid() && d.year() < target && guard < 4; ++guard)
        d = fromHijri(++year, month, day);
    for (int guard = 0; d.isValid() && d.year() > target && guard < 4; ++guard)
        d = fromHijri(--year, month, day);
    return d.isValid() && d.year() == target ? d : QDate();
}

} // namespace

QDate hijriDayInYear(int month, int day, const QDate& shown)
{
    if (!shown.isValid())
        return {};
    const int year = shown.year();
    int h = hijriYearOf(shown);
    const QDate d = fromHijri(h, month, day);
    if (d.isValid() && d.year() != year)
        h = hijriYearOf(shown.addYears(d.year() < year ? 1 : -1));
    // One step can land two Hijri years away when `shown` is in the last
    // days of its Hijri year; the next steps bring the day back.
    return stepIntoYear(h, month, day, year);
}

QDate thursdayOfWeek(const QDate& d)
{
    const int weekday = d.dayOfWeek() % 7; // Sunday 0 ... Saturday 6
    return d.addDays(4 - weekday);
}

QDate regaipKandili(const QDate& shown)
{
    if (!shown.isValid())
        return {};
    const int year = shown.year();
    int h = hijriYearOf(shown);
    const QDate d = fromHijri(h, 7, 1);
    if (d.isValid() && d.year() != year)
        h = hijriYearOf(d.addYears(d.year() < year ? 1 : -1));
    const QDate rajab = stepIntoYear(h, 7, 1, year);
    return rajab.isValid() ? thursdayOfWeek(rajab) : QDate();
}

// ---------------------------------------------------------------- the lists

namespace {

void addIfValid(QList<SpecialDay>& out, const QDate& d, const char* name, int icon)
{
    if (d.isValid())
        out.append({d, QString::fromUtf8(name), icon});
}

} // namespace

QList<SpecialDay> holidays(const QDate& shown)
{
    QList<SpecialDay> out;
    if (!shown.isValid())
        return out;
    const int y = shown.year();
    addIfValid(out, QDate(y, 4, 23), "Ulusal Egemenlik ve Çocuk Bayramı", kHolidayIcon);
    addIfValid(out, QDate(y, 5, 19), "Atatürk'ü anma, Gençlik ve Spor Bayramı", kHolidayIcon);
    addIfValid(out, QDate(y, 8, 30), "Zafer Bayramı", kHolidayIcon);
    addIfValid(out, QDate(y, 10, 29), "Cumhuriyet Bayramı", kHolidayIcon);
    addIfValid(out, hijriDayInYear(10, 1, shown), "Ramazan Bayramı", kHolidayIcon);
    addIfValid(out, hijriDayInYear(12, 10, shown), "Kurban Bayramı", kHolidayIcon);
    return out;
}

QList<SpecialDay> religiousDays(const QDate& shown)
{
    QList<SpecialDay> out;
    if (!shown.isValid())
        return out;
    addIfValid(out, hijriDayInYear(1, 1, shown), "Hicri Yılbaşı", kReligiousIcon);
    addIfValid(out, hijriDayInYear(3, 11, shown), "Mevlid Kandili", kReligiousIcon);
    addIfValid(out, regaipKandili(shown), "Regaip Kandili", kReligiousIcon);
    addIfValid(out, hijriDayInYear(7, 26, shown), "Mirac Kandili", kReligiousIcon);
    addIfValid(out, hijriDayInYear(8, 14, shown), "Berat Kandili", kReligiousIcon);
    addIfValid(out, hijriDayInYear(9, 1, shown), "Ramazan ayı 1.gün", kReligiousIcon);
    addIfValid(out, hijriDayInYear(9, 27, shown), "Kadir gecesi", kReligiousIcon);
    return out;
}

} // namespace ajanda::reminders
