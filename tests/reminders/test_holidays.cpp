// The special days of a year without windows: the national days, the Hijri
// festivals and religious days checked against the tabular calendar worked
// out here on its own (day numbers of the 30-year cycle), month-view dates
// across Hijri year ends, Regaip Kandili for every weekday, the long Turkish
// dates and the month view's tool tip.

#include "reminders/Holidays.h"

#include <QtTest>

#include <cmath>

using namespace ajanda::reminders;

namespace {

// The tabular Islamic calendar by its own arithmetic: the Julian day number
// of a Hijri day (leap years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29 of the
// cycle; 1 Muharram 1 is day 1948440, 16 July 622 of the Julian calendar).
qint64 tabularDay(int year, int month, int day)
{
    return day + qint64(std::ceil(29.5 * (month - 1))) + qint64(year - 1) * 354 + qint64((3 + 11 * year) / 30)
           + 1948440 - 1;
}
QDate tabular(int year, int month, int day)
{
    return QDate::fromJulianDay(tabularDay(year, month, day));
}
// The Hijri year holding `d`, by the same arithmetic.
int tabularYear(const QDate& d)
{
    int y = int((d.toJulianDay() - 1948440) / 354.367) + 1;
    while (tabularDay(y + 1, 1, 1) <= d.toJulianDay())
        ++y;
    while (tabularDay(y, 1, 1) > d.toJulianDay())
        --y;
    return y;
}

// The Hijri items of the lists: month, day, list, place.
struct Item {
    int month, day;
    bool festival;
    int place;
};
const Item kItems[] = {{10, 1, true, 4}, {12, 10, true, 5}, {1, 1, false, 0}, {3, 11, false, 1},
                       {7, 26, false, 3}, {8, 14, false, 4}, {9, 1, false, 5}, {9, 27, false, 6}};

// Both Gregorian dates of a Hijri day that can fall in `year` (the Hijri
// years around it), those inside it.
QList<QDate> inYear(int month, int day, int year)
{
    QList<QDate> out;
    const int h = tabularYear(QDate(year, 1, 1));
    for (int y = h - 1; y <= h + 2; ++y)
        if (tabular(y, month, day).year() == year)
            out << tabular(y, month, day);
    return out;
}

} // namespace

class TestHolidays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theCalendarIsTheTabularOne()
    {
        const QDate epoch = QCalendar(QCalendar::System::Julian).dateFromParts(622, 7, 16);
        QCOMPARE(fromHijri(1, 1, 1), epoch);
        QCOMPARE(hijriYearOf(epoch), 1);
        QCOMPARE(hijriYearOf(epoch.addDays(-1)), -1); // no year 0
        // The leap years of the cycle have a 30th of Dhu al-Hijjah.
        QList<int> leap;
        for (int y = 1; y <= 30; ++y)
            if (fromHijri(y, 12, 30).isValid())
                leap << y;
        QCOMPARE(leap, (QList<int>{2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29}));
        // Every day of a few centuries, both ways.
        for (int y = 1300; y <= 1600; ++y)
            for (int m = 1; m <= 12; m += 11) {
                QCOMPARE(fromHijri(y, m, 1), tabular(y, m, 1));
                QCOMPARE(hijriYearOf(tabular(y, m, 1).addDays(-1)), m == 1 ? y - 1 : y);
            }
    }

    void listsOfAYear_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("ramazan");
        QTest::addColumn<QDate>("kurban");
        // 2001: Ramazan Bayramı in December, Kurban Bayramı in March; from
        // January the Hijri year began in 2000, and the step applies.
        QTest::newRow("2001 from January") << QDate(2001, 1, 10) << QDate(2001, 12, 17) << QDate(2001, 3, 6);
        QTest::newRow("2001 from June") << QDate(2001, 6, 1) << QDate(2001, 12, 17) << QDate(2001, 3, 6);
        QTest::newRow("2001 from December") << QDate(2001, 12, 31) << QDate(2001, 12, 17) << QDate(2001, 3, 6);
        // The tabular 1 Shawwal and 10 Dhu al-Hijjah 1446 are 31 March and
        // 7 June; both were announced a day earlier.
        QTest::newRow("2025") << QDate(2025, 4, 23) << QDate(2025, 3, 31) << QDate(2025, 6, 7);
    }
    void listsOfAYear()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, ramazan);
        QFETCH(QDate, kurban);
        const QList<SpecialDay> h = holidays(shown);
        QStringList names;
        for (const SpecialDay& d : h) {
            names << d.name;
            QCOMPARE(d.icon, kHolidayIcon);
        }
        QCOMPARE(names, (QStringList{"Ulusal Egemenlik ve Çocuk Bayramı", "Atatürk'ü anma, Gençlik ve Spor Bayramı",
                                     "Zafer Bayramı", "Cumhuriyet Bayramı", "Ramazan Bayramı", "Kurban Bayramı"}));
        const int y = shown.year();
        QCOMPARE(h.at(0).date, QDate(y, 4, 23));
        QCOMPARE(h.at(1).date, QDate(y, 5, 19));
        QCOMPARE(h.at(2).date, QDate(y, 8, 30));
        QCOMPARE(h.at(3).date, QDate(y, 10, 29));
        QCOMPARE(h.at(4).date, ramazan);
        QCOMPARE(h.at(5).date, kurban);

        const QList<SpecialDay> r = religiousDays(shown);
        names.clear();
        for (const SpecialDay& d : r) {
            names << d.name;
            QCOMPARE(d.icon, kReligiousIcon);
            QCOMPARE(d.date.year(), y);
        }
        QCOMPARE(names, (QStringList{"Hicri Yılbaşı", "Mevlid Kandili", "Regaip Kandili", "Mirac Kandili",
                                     "Berat Kandili", "Ramazan ayı 1.gün", "Kadir gecesi"}));
        QCOMPARE(r.at(2).date.dayOfWeek(), int(Qt::Thursday));
    }

    // Every month-view date of 1990 to 2040: each Hijri item falls in the
    // year shown, on its tabular date; where the year holds it twice, the
    // one the first step points to.
    void everyShownDateKeepsItsYear()
    {
        int twice = 0, fixed = 0;
        for (QDate shown(1990, 1, 1); shown <= QDate(2040, 12, 31); shown = shown.addDays(1)) {
            const int y = shown.year();
            for (const Item& it : kItems) {
                const QDate got = hijriDayInYear(it.month, it.day, shown);
                const QList<QDate> candidates = inYear(it.month, it.day, y);
                QVERIFY2(candidates.contains(got), qPrintable(shown.toString(Qt::ISODate)));
                // The first step alone, as it was: the Hijri year of the
                // date, else of the date a year later or earlier.
                int h = tabularYear(shown);
                if (tabular(h, it.month, it.day).year() != y)
                    h = tabularYear(shown.addYears(tabular(h, it.month, it.day).year() < y ? 1 : -1));
                const QDate oneStep = tabular(h, it.month, it.day);
                if (oneStep.year() == y)
                    QCOMPARE(got, oneStep);
                else
                    ++fixed;
                if (candidates.size() > 1)
                    ++twice;
            }
        }
        // Both cases do occur in the range.
        QVERIFY(fixed > 0);
        QVERIFY(twice > 0);
    }

    // The fault the extra steps mend: on 25 June 2025, in the last days of
    // Hijri year 1446, its 1 Muharram is in 2024, and one Gregorian year
    // later is already Hijri 1448, whose 1 Muharram is in 2026. The Hicri
    // Yılbaşı of 2025 is that of 1447, two days later.
    void aDateInTheLastDaysOfAHijriYear()
    {
        const QDate shown(2025, 6, 25);
        QCOMPARE(hijriYearOf(shown), 1446);
        QCOMPARE(fromHijri(1446, 1, 1).year(), 2024);
        QCOMPARE(hijriYearOf(shown.addYears(1)), 1448);
        QCOMPARE(fromHijri(1448, 1, 1).year(), 2026);
        QCOMPARE(hijriDayInYear(1, 1, shown), QDate(2025, 6, 27));
        QCOMPARE(religiousDays(shown).first().date, QDate(2025, 6, 27));
    }

    void thursdayOfTheWeek_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("thursday");
        // The week of Sunday 6 May 2001.
        QTest::newRow("Sunday") << QDate(2001, 5, 6) << QDate(2001, 5, 10);
        QTest::newRow("Monday") << QDate(2001, 5, 7) << QDate(2001, 5, 10);
        QTest::newRow("Tuesday") << QDate(2001, 5, 8) << QDate(2001, 5, 10);
        QTest::newRow("Wednesday") << QDate(2001, 5, 9) << QDate(2001, 5, 10);
        QTest::newRow("Thursday") << QDate(2001, 5, 10) << QDate(2001, 5, 10);
        QTest::newRow("Friday") << QDate(2001, 5, 11) << QDate(2001, 5, 10);
        QTest::newRow("Saturday") << QDate(2001, 5, 12) << QDate(2001, 5, 10);
    }
    void thursdayOfTheWeek()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, thursday);
        QCOMPARE(thursdayOfWeek(day), thursday);
    }

    // Regaip Kandili for a year whose 1 Rajab falls on each weekday.
    void regaipForEveryWeekday()
    {
        QSet<int> seen;
        for (int y = 1995; y <= 2040; ++y) {
            const QList<QDate> rajab = inYear(7, 1, y);
            if (rajab.size() != 1)
                continue;
            const QDate first = rajab.first();
            const int weekday = first.dayOfWeek() % 7; // Sunday 0
            const QDate got = regaipKandili(QDate(y, 6, 15));
            QCOMPARE(got.dayOfWeek(), int(Qt::Thursday));
            QCOMPARE(got, first.addDays(4 - weekday));
            QVERIFY(weekday < 5 ? got >= first : got < first);
            seen.insert(weekday);
        }
        QCOMPARE(seen.size(), 7);
    }

    void regaipOnKnownDays_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("rajab");
        QTest::addColumn<QDate>("regaip");
        QTest::newRow("Wednesday, the Thursday after") << QDate(2001, 3, 15) << QDate(2001, 9, 19) << QDate(2001, 9, 20);
        QTest::newRow("Friday, the Thursday before") << QDate(2003, 1, 1) << QDate(2003, 8, 29) << QDate(2003, 8, 28);
        QTest::newRow("Saturday, the Thursday before") << QDate(2000, 12, 31) << QDate(2000, 9, 30)
                                                      << QDate(2000, 9, 28);
        QTest::newRow("Sunday, the Thursday after") << QDate(2002, 7, 1) << QDate(2002, 9, 8) << QDate(2002, 9, 12);
        QTest::newRow("Thursday stays") << QDate(2006, 2, 1) << QDate(2006, 7, 27) << QDate(2006, 7, 27);
        // 2025 holds two: 1 Rajab 1446 (1 January) and 1447 (21 December);
        // each month-view date of the year takes the one of its Hijri year.
        QTest::newRow("2025, before the Hijri new year") << QDate(2025, 6, 1) << QDate(2025, 1, 1) << QDate(2025, 1, 2);
        QTest::newRow("2025, after it") << QDate(2025, 7, 1) << QDate(2025, 12, 21) << QDate(2025, 12, 25);
    }
    void regaipOnKnownDays()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, rajab);
        QFETCH(QDate, regaip);
        QCOMPARE(tabular(hijriYearOf(rajab), 7, 1), rajab);
        QCOMPARE(regaipKandili(shown), regaip);
    }

    // From every month-view date, Regaip stays in the year shown (the 1
    // Rajab of that year, taken to its Thursday).
    void regaipKeepsItsYear()
    {
        for (QDate shown(1995, 1, 1); shown <= QDate(2035, 12, 31); shown = shown.addDays(3)) {
            const QList<QDate> rajab = inYear(7, 1, shown.year());
            const QDate got = regaipKandili(shown);
            bool found = false;
            for (const QDate& r : rajab)
                found = found || got == thursdayOfWeek(r);
            QVERIFY2(found, qPrintable(shown.toString(Qt::ISODate)));
        }
    }

    void edgesOfTheCalendar()
    {
        QVERIFY(holidays(QDate()).isEmpty());
        QVERIFY(religiousDays(QDate()).isEmpty());
        // Far years still give their days, in their year.
        for (const QDate& shown : {QDate(1, 1, 1), QDate(623, 1, 1), QDate(9999, 12, 31)}) {
            for (const SpecialDay& d : holidays(shown) + religiousDays(shown))
                QVERIFY(d.date.isValid() && std::abs(d.date.year() - shown.year()) <= 1);
        }
        QCOMPARE(holidays(QDate(9999, 12, 31)).size(), 6);
    }

    void longDates()
    {
        QCOMPARE(longTurkishDate(QDate(2001, 4, 23)), QStringLiteral("23 Nisan 2001 Pazartesi"));
        QCOMPARE(longTurkishDate(QDate(2001, 8, 5)), QStringLiteral("05 Ağustos 2001 Pazar"));
        QCOMPARE(mediumTurkishDate(QDate(2001, 3, 15)), QStringLiteral("15 Mart 2001"));
    }

    void weekNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("day");
        QTest::newRow("year starting on Saturday") << QDate(2000, 1, 1) << 1 << 1;
        QTest::newRow("its first Sunday") << QDate(2000, 1, 2) << 2 << 2;
        QTest::newRow("its last day, week 54") << QDate(2000, 12, 31) << 54 << 366;
        QTest::newRow("29 February") << QDate(2004, 2, 29) << 10 << 60;
    }
    void weekNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QFETCH(int, day);
        QCOMPARE(sundayWeekOfYear(date), week);
        QCOMPARE(date.dayOfYear(), day);
    }

    void toolTips_data()
    {
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QString>("tail");
        QTest::newRow("today") << QDate(2001, 3, 15) << " Bugün";
        QTest::newRow("past") << QDate(2001, 3, 12) << " Seçili tarih üzerinden 3 gün geçti";
        QTest::newRow("future") << QDate(2001, 3, 16) << " Seçili tarihe 1 gün var";
        QTest::newRow("next year") << QDate(2002, 3, 15) << " Seçili tarihe 365 gün var";
    }
    void toolTips()
    {
        QFETCH(QDate, selected);
        QFETCH(QString, tail);
        const QString head = QStringLiteral("Seçili tarih : ") + mediumTurkishDate(selected) + QStringLiteral(" - Yılın ")
                             + QString::number(sundayWeekOfYear(selected)) + QStringLiteral(". haftası ")
                             + QString::number(selected.dayOfYear()) + QStringLiteral(". günü...");
        QCOMPARE(calendarToolTip(selected, QDate(2001, 3, 15)), head + tail);
        if (selected == QDate(2001, 3, 15))
            QCOMPARE(head, QStringLiteral("Seçili tarih : 15 Mart 2001 - Yılın 11. haftası 74. günü..."));
    }
};

QTEST_GUILESS_MAIN(TestHolidays)
#include "test_holidays.moc"
