// The reminder table without windows: saving single rows and series with
// their weekend copies, listings and searches, corrections, deletions,
// marking done and category names.

#include "core/AgendaEvents.h"
#include "core/Settings.h"
#include "reminders/Reminders.h"
#include "reminders/WeekendCopies.h"
#include "support/AgendaFixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;

namespace {

// One stored row as a line: "yyyy-MM-dd|HH:mm|notlar|birlestir|kategori".
QString line(const Reminder& r)
{
    // Checks ReminderBook against a fresh AgendaFixture database per test, without windows. put()
    // inserts raw rows into unutma to set up listings. save(), update(), the series calls and the
    // deletion calls are checked through rows(), count() and line(), which flattens a row into one
    // comparable string. The expected lines show the stored form: birlestir is "dd.MM.yyyy - HH:mm
    // - text", weekend copies add " ( Tarih= dd.MM.yyyy )" to the text, and category 2 marks a
    // done row. db copies the fixture's handle in init and is cleared in cleanup before the
    // fixture is reset.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(r.tarih.toString(Qt::ISODate), r.saat, r.notlar, r.birlestir)
        .arg(r.kategori);
}

QDate d(const char* iso)
{
    // Text that is not an ISO date gives an invalid QDate.
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

class TestReminders : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // A copy of the fixture's handle; cleanup empties it before resetting the fixture, so no copy
    // is left here.
    db::Database db;

    // A new book each call, holding nothing between calls, so every check reads the table afresh.
    ReminderBook book() const { return ReminderBook(db); }

    QStringList dates(const Filter& f = Filter::everything()) const
    {
        QStringList out;
        for (const Reminder& r : book().rows(f))
            out << r.tarih.toString(Qt::ISODate);
        return out;
    }
    qint64 put(const QString& tarih, const QVariant& saat, const QString& text, const QVariant& kategori)
    {
        // The text goes into both notlar and birlestir, so these rows lack the date-and-time
        // prefix save() writes (see "Kira|Kira" in updateOneRow). A null QVariant stores NULL time
        // or category.
        db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, ?)"),
                   {tarih, saat, text, text, kategori});
        // The new row's rowid, for later lookups.
        return db.lastInsertRowId();
    }
    SaveRequest request(const QDate& date, const QString& text, int kategori = 1)
    {
        SaveRequest r;
        r.date = date;
        // Fixed 09:05, which is why every expected line reads 09:05.
        r.time = QTime(9, 5);
        r.text = text;
        r.kategori = kategori;
        return r;
    }

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        db = fx->db();
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // ------------------------------------------------------------ saving

    void savesOneRowAsStored()
    {
        SaveRequest r = request(d("2001-03-15"), QStringLiteral("  Vergi ödemesi  "), 5);
        // save() returns the rows written; {} asks for no weekend copies. The text is trimmed and
        // birlestir is built from date, time and text.
        QCOMPARE(book().save(r, {}), 1);
        const QList<Reminder> rows = book().rows(Filter::everything());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(line(rows[0]), QStringLiteral("2001-03-15|09:05|Vergi ödemesi|15.03.2001 - 09:05 - Vergi ödemesi|5"));
    }

    void weekendCopies_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("monday");
        QTest::addColumn<bool>("friday");
        QTest::addColumn<QStringList>("rows");
        const QString sat = QStringLiteral("2001-03-17|09:05|İş|17.03.2001 - 09:05 - İş|3");
        const QString copyMon = QStringLiteral(
            "2001-03-19|09:05|İş ( Tarih= 17.03.2001 )|19.03.2001 - 09:05 - İş ( Tarih= 17.03.2001 )|3");
        const QString copyFri = QStringLiteral(
            "2001-03-16|09:05|İş ( Tarih= 17.03.2001 )|16.03.2001 - 09:05 - İş ( Tarih= 17.03.2001 )|3");
        // Rows come back in date order, so a Friday copy precedes the Saturday row and a Monday
        // copy follows it.
        QTest::newRow("saturday, both") << "2001-03-17" << true << true << QStringList{copyFri, sat, copyMon};
        QTest::newRow("saturday, monday only") << "2001-03-17" << true << false << QStringList{sat, copyMon};
        QTest::newRow("saturday, friday only") << "2001-03-17" << false << true << QStringList{copyFri, sat};
        QTest::newRow("saturday, none") << "2001-03-17" << false << false << QStringList{sat};
        QTest::newRow("sunday, both")
            << "2001-03-18" << true << true
            << QStringList{
                   QStringLiteral(
                       "2001-03-16|09:05|İş ( Tarih= 18.03.2001 )|16.03.2001 - 09:05 - İş ( Tarih= 18.03.2001 )|3"),
                   QStringLiteral("2001-03-18|09:05|İş|18.03.2001 - 09:05 - İş|3"),
                   QStringLiteral(
                       "2001-03-19|09:05|İş ( Tarih= 18.03.2001 )|19.03.2001 - 09:05 - İş ( Tarih= 18.03.2001 )|3")};
        // A weekday gets no copies whatever the rule.
        QTest::newRow("friday, both") << "2001-03-16" << true << true
                                      << QStringList{QStringLiteral("2001-03-16|09:05|İş|16.03.2001 - 09:05 - İş|3")};
    }
    void weekendCopies()
    {
        QFETCH(QString, date);
        QFETCH(bool, monday);
        QFETCH(bool, friday);
        QFETCH(QStringList, rows);
        // {monday, friday} builds the WeekendRule that save() applies.
        book().save(request(QDate::fromString(date, Qt::ISODate), QStringLiteral("İş"), 3), {monday, friday});
        QStringList got;
        for (const Reminder& r : book().rows(Filter::everything()))
            got << line(r);
        QCOMPARE(got, rows);
    }

    // The rule the other windows share reads the two settings.
    void weekendRuleFromSettings()
    {
        // Both settings start unset, so the rule asks for no copies.
        QCOMPARE(WeekendRule::fromSettings().any(), false);
        core::Settings().set(core::keys::RemindMonday, true);
        QVERIFY(WeekendRule::fromSettings().monday);
        QVERIFY(!WeekendRule::fromSettings().friday);
        core::Settings().set(core::keys::RemindFriday, true);
        QVERIFY(WeekendRule::fromSettings().friday);
    }

    // A 230-character text on a weekend day: the copy's text and display
    // key are cut to the 255 the table holds, and every row is written.
    void longTextOnWeekendIsCut()
    {
        const QString text(230, QLatin1Char('a'));
        // Original plus Friday and Monday copies: 3 rows.
        QCOMPARE(book().save(request(d("2001-03-17"), text), {true, true}), 3);
        const QList<Reminder> rows = book().rows(Filter::everything());
        QCOMPARE(rows.size(), 3);
        const Reminder& friday = rows[0];
        QCOMPARE(friday.notlar, QString(text + QStringLiteral(" ( Tarih= 17.03.2001 )")));
        // 230 characters plus the 22 of " ( Tarih= 17.03.2001 )" is 252; the 21-character prefix
        // "16.03.2001 - 09:05 - " would make birlestir 273, so it is cut to 255.
        QCOMPARE(friday.notlar.size(), 252);
        QCOMPARE(friday.birlestir.size(), 255);
        QVERIFY(friday.birlestir.startsWith(QStringLiteral("16.03.2001 - 09:05 - aaa")));
        // The original's birlestir is 21 + 230 = 251 and needs no cut.
        QCOMPARE(rows[1].birlestir.size(), 251);
    }

    void monthlySeriesClampsToMonthEnd()
    {
        SaveRequest r = request(d("2004-01-31"), QStringLiteral("Kira"));
        // Monthly from the 31st: each step clamps to its month's last day but counts from the
        // start, so after 29 February March is back on the 31st.
        r.periodic = true;
        r.countText = QStringLiteral("12");
        r.unit = Unit::Month;
        // countText is parsed; 12 gives 12 rows, with no copies since the rule is empty.
        QCOMPARE(book().save(r, {}), 12);
        QCOMPARE(dates(), (QStringList{"2004-01-31", "2004-02-29", "2004-03-31", "2004-04-30", "2004-05-31",
                                       "2004-06-30", "2004-07-31", "2004-08-31", "2004-09-30", "2004-10-31",
                                       "2004-11-30", "2004-12-31"}));
    }

    void seriesUnits_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("expected");
        // 2001-03-16 is a Friday; the weekly series falls on Fridays, the
        // yearly one on a Saturday in 2002 and a Sunday in 2003.
        QTest::newRow("days, never copied") << int(Unit::Day) << "3" << "2001-03-16"
                                            << QStringList{"2001-03-16", "2001-03-17", "2001-03-18"};
        // Each Saturday of the series gets a Friday and a Monday copy: 2 × 3 = 6 rows.
        QTest::newRow("weeks from saturday")
            << int(Unit::Week) << "2" << "2001-03-17"
            << QStringList{"2001-03-16", "2001-03-17", "2001-03-19", "2001-03-23", "2001-03-24", "2001-03-26"};
        // From 29 February, years without that day fall back to the 28th.
        QTest::newRow("years from a leap day") << int(Unit::Year) << "3" << "2000-02-29"
                                               << QStringList{"2000-02-29", "2001-02-28", "2002-02-28"};
        // The Saturday in 2002 adds copies on the 15th and 18th; the Sunday in 2003 adds them on
        // the 14th and 17th.
        QTest::newRow("years onto weekends")
            << int(Unit::Year) << "3" << "2001-03-16"
            << QStringList{"2001-03-16", "2002-03-15", "2002-03-16", "2002-03-18", "2003-03-14", "2003-03-16",
                           "2003-03-17"};
    }
    void seriesUnits()
    {
        QFETCH(int, unit);
        QFETCH(QString, count);
        QFETCH(QString, start);
        QFETCH(QStringList, expected);
        SaveRequest r = request(QDate::fromString(start, Qt::ISODate), QStringLiteral("Seri"));
        r.periodic = true;
        r.countText = count;
        r.unit = Unit(unit);
        QCOMPARE(book().save(r, {true, true}), expected.size());
        QCOMPARE(dates(), expected);
    }

    void countBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // 0: refused
        // Only plain digits between blanks count, from 1 to 99; signs, separators, exponents and 0
        // are refused.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blank") << "  " << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("double zero") << "00" << 0;
        QTest::newRow("negative") << "-3" << 0;
        QTest::newRow("plus") << "+3" << 0;
        QTest::newRow("letters") << "ab" << 0;
        QTest::newRow("decimal") << "3,5" << 0;
        QTest::newRow("exponent") << "1e1" << 0;
        QTest::newRow("over 99") << "100" << 0;
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("leading zero") << "05" << 5;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("ninety-nine") << "99" << 99;
    }
    void countBox()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        // parseCount and save() must agree: a refused count writes nothing and reports BadCount.
        QCOMPARE(parseCount(text).value_or(0), value);
        SaveRequest r = request(d("2001-03-15"), QStringLiteral("x"));
        r.periodic = true;
        r.countText = text;
        SaveProblem p = SaveProblem::None;
        QCOMPARE(book().save(r, {}, &p), value);
        QCOMPARE(p, value ? SaveProblem::None : SaveProblem::BadCount);
        QCOMPARE(book().count(Filter::everything()), value);
    }

    void refusedSaves_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        // A missing date, or a text that is empty after trimming, is refused before any row or
        // copy is written.
        QTest::newRow("no date") << QDate() << "x" << int(SaveProblem::NoDate);
        QTest::newRow("empty text") << QDate(2001, 3, 15) << "" << int(SaveProblem::NoText);
        QTest::newRow("blank text") << QDate(2001, 3, 15) << "   " << int(SaveProblem::NoText);
    }
    void refusedSaves()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QFETCH(int, problem);
        SaveProblem p = SaveProblem::None;
        QCOMPARE(book().save(request(date, text), {true, true}, &p), 0);
        QCOMPARE(int(p), problem);
        QCOMPARE(book().count(Filter::everything()), 0);
    }

    // A series is one transaction: one notification after the commit.
    void seriesNotifiesOnce()
    {
        QSignalSpy spy(&core::events(), &core::AgendaEvents::remindersChanged);
        SaveRequest r = request(d("2001-03-17"), QStringLiteral("x"));
        r.periodic = true;
        r.countText = QStringLiteral("5");
        r.unit = Unit::Week;
        // Five Saturdays, each with Friday and Monday copies: 5 × 3 = 15 rows.
        QCOMPARE(book().save(r, {true, true}), 15);
        // QTRY, as the signal may arrive through the event loop; exactly one must come for all 15
        // rows.
        QTRY_COMPARE(spy.count(), 1);
    }

    // ------------------------------------------------------------ listings

    void emptyCategoryCountsAsOne()
    {
        // NULL category, read back as 1.
        const qint64 id = put(QStringLiteral("2001-03-15"), QStringLiteral("10:00"), QStringLiteral("Çek vadesi"), {});
        put(QStringLiteral("2001-03-16"), QStringLiteral("10:00"), QStringLiteral("Yapıldı"), 2);
        // fullList(true) leaves out the done row; fullList(false) below counts both.
        const QList<Reminder> full = book().rows(Filter::fullList(true));
        QCOMPARE(full.size(), 1);
        QCOMPARE(full[0].rowid, id);
        QCOMPARE(full[0].kategori, 1);
        QCOMPARE(book().count(Filter::category(1)), 1);
        // Category numbers present, ascending; notDone() drops category 2.
        QCOMPARE(book().categoriesPresent(Filter::everything()), (QList<int>{1, 2}));
        QCOMPARE(book().categoriesPresent(Filter::notDone()), (QList<int>{1}));
        QCOMPARE(book().count(Filter::fullList(false)), 2);
    }

    void searchesTakeTextAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<QStringList>("found");
        // Exact match ignores case, Turkish İ matching i as well.
        QTest::newRow("exact, other case") << "İŞ YAP" << false << QStringList{"iş yap"};
        // % and _ are matched as themselves, not as wildcards: contains "_" finds a_b but not ab.
        QTest::newRow("exact percent") << "%" << false << QStringList{"%"};
        // * and ? are plain characters too: exact "*" and contains "?" find nothing.
        QTest::newRow("exact star") << "*" << false << QStringList{};
        QTest::newRow("exact quote") << "Ali'nin günü" << false << QStringList{"Ali'nin günü"};
        QTest::newRow("contains percent") << "%" << true << QStringList{"%", "%50 indirim"};
        QTest::newRow("contains underscore") << "_" << true << QStringList{"a_b"};
        QTest::newRow("contains star") << "*" << true << QStringList{"x*y"};
        QTest::newRow("contains question") << "?" << true << QStringList{};
        // A quote in the typed text is matched as typed.
        QTest::newRow("contains quote") << "'" << true << QStringList{"Ali'nin günü"};
        QTest::newRow("contains, other case") << "İŞ" << true << QStringList{"iş yap"};
    }
    void searchesTakeTextAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, contains);
        QFETCH(QStringList, found);
        int day = 1;
        // Seven rows on consecutive days, so results come back in this order.
        for (const char* t : {"iş yap", "%", "%50 indirim", "a_b", "ab", "x*y", "Ali'nin günü"})
            put(QDate(2001, 3, day++).toString(Qt::ISODate), QStringLiteral("10:00"), QString::fromUtf8(t), 1);
        QStringList got;
        for (const Reminder& r : book().rows(contains ? Filter::textContains(typed) : Filter::textIs(typed)))
            got << r.notlar;
        QCOMPARE(got, found);
    }

    void periods_data()
    {
        QTest::addColumn<int>("menuIndex");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("word");
        // Today's done row at 11:00 is listed too: periods keep category 2 rows.
        QTest::newRow("today") << 0 << QStringList{"2001-03-15", "2001-03-15"} << "Bugün";
        QTest::newRow("tomorrow") << 1 << QStringList{"2001-03-16"} << "Yarın";
        // Seven days from the 15th reach the 22nd inclusive, not the 23rd; the 14th, before today,
        // is never listed.
        QTest::newRow("7 days") << 3 << QStringList{"2001-03-15", "2001-03-15", "2001-03-16", "2001-03-22"}
                                << "Önümüzdeki 7 gün içerisinde";
        QTest::newRow("30 days") << 4
                                 << QStringList{"2001-03-15", "2001-03-15", "2001-03-16", "2001-03-22", "2001-03-23"}
                                 << "Önümüzdeki 30 gün içerisinde";
        // A year reaches the 15th of the next March but not the 16th.
        QTest::newRow("year") << 9
                              << QStringList{"2001-03-15", "2001-03-15", "2001-03-16", "2001-03-22", "2001-03-23",
                                             "2002-03-15"}
                              << "Önümüzdeki 1 yıl içerisinde";
    }
    void periods()
    {
        QFETCH(int, menuIndex);
        QFETCH(QStringList, found);
        QFETCH(QString, word);
        for (const char* t : {"2001-03-14", "2001-03-15", "2001-03-16", "2001-03-22", "2001-03-23", "2002-03-15",
                              "2002-03-16"})
            put(QString::fromLatin1(t), QStringLiteral("10:00"), QStringLiteral("x"), 1);
        put(QStringLiteral("2001-03-15"), QStringLiteral("11:00"), QStringLiteral("done"), 2);
        const std::optional<Period> p = periodOfMenuIndex(menuIndex);
        QVERIFY(p);
        QCOMPARE(dates(periodFilter(*p, QDate(2001, 3, 15))), found);
        QCOMPARE(periodWord(*p), word);
        // Indexes 2 and 11 give no period.
        QVERIFY(!periodOfMenuIndex(2));
        QVERIFY(!periodOfMenuIndex(11));
    }

    // Page after page gives the whole list in (tarih, saat, insertion)
    // order, rows without a time included.
    void pagesFollowListOrder()
    {
        // 40 rows over five days at 08, 09 or 10 o'clock; every seventh (i % 7 == 0) has a NULL
        // time, so rows without a time are paged too.
        for (int i = 0; i < 40; ++i)
            put(QDate(2001, 3, 1 + i % 5).toString(Qt::ISODate),
                i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("%1:00").arg(8 + i % 3, 2, 10, QLatin1Char('0'))),
                QStringLiteral("r%1").arg(i), 1);
        const QList<Reminder> all = book().rows(Filter::everything());
        QCOMPARE(all.size(), 40);
        QList<Reminder> paged;
        std::optional<Reminder> last;
        bool more = true;
        while (more) {
            // Each call gets up to 3 rows after the last one seen (none on the first) and sets
            // more; the loop stops when more is false.
            const QList<Reminder> p = book().pageAfter(Filter::everything(), last ? &*last : nullptr, 3, &more);
            paged += p;
            if (!p.isEmpty())
                last = p.last();
        }
        QCOMPARE(paged.size(), all.size());
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(paged[i].rowid, all[i].rowid);
    }

    void nextMatchWalksForward()
    {
        const qint64 a = put(QStringLiteral("2001-03-01"), QStringLiteral("10:00"), QStringLiteral("Ara"), 1);
        put(QStringLiteral("2001-03-02"), QStringLiteral("10:00"), QStringLiteral("Başka"), 1);
        const qint64 b = put(QStringLiteral("2001-03-03"), QStringLiteral("10:00"), QStringLiteral("ara"), 1);
        const Filter f = Filter::everything();
        // Search ignores case; the first call starts from the top.
        std::optional<Reminder> m = book().nextMatch(f, nullptr, QStringLiteral("ARA"));
        QVERIFY(m);
        QCOMPARE(m->rowid, a);
        // From the match found, the next one skips "Başka".
        m = book().nextMatch(f, &*m, QStringLiteral("ARA"));
        QVERIFY(m);
        QCOMPARE(m->rowid, b);
        // Past the last match there is no result; the search does not wrap.
        QVERIFY(!book().nextMatch(f, &*m, QStringLiteral("ARA")));
    }

    // ------------------------------------------------------------ corrections

    // Categories 39-92 share the empty name: a move between two of them is
    // a change.
    void unchangedComparesCategoryNumbers()
    {
        const QStringList names = book().categoryNames();
        // 92 names, index = category − 1; indexes 38 and 39 (categories 39 and 40) are equal.
        QCOMPARE(names.size(), 92);
        QCOMPARE(names[38], names[39]);
        Reminder r;
        r.tarih = QDate(2001, 3, 15);
        r.saat = QStringLiteral("10:00");
        r.notlar = QStringLiteral("x");
        r.kategori = 39;
        // Text is compared after trimming but with case, so " x " is unchanged and "X" is a
        // change.
        QVERIFY(ReminderBook::unchanged(r, r.tarih, r.saat, QStringLiteral(" x "), 39));
        // Same name, different number: still a change.
        QVERIFY(!ReminderBook::unchanged(r, r.tarih, r.saat, r.notlar, 40));
        QVERIFY(!ReminderBook::unchanged(r, r.tarih, QStringLiteral("10:01"), r.notlar, 39));
        QVERIFY(!ReminderBook::unchanged(r, r.tarih.addDays(1), r.saat, r.notlar, 39));
        QVERIFY(!ReminderBook::unchanged(r, r.tarih, r.saat, QStringLiteral("X"), 39));
    }

    void updateOneRow()
    {
        const qint64 a = put(QStringLiteral("2001-03-01"), QStringLiteral("10:00"), QStringLiteral("Kira"), 1);
        const qint64 b = put(QStringLiteral("2001-04-01"), QStringLiteral("10:00"), QStringLiteral("Kira"), 1);
        // Text trimmed, birlestir rebuilt from the new date, time and text.
        QVERIFY(book().update(a, QDate(2001, 3, 2), QStringLiteral("11:30"), QStringLiteral(" Kira öde "), 7));
        QCOMPARE(line(*book().row(a)), QStringLiteral("2001-03-02|11:30|Kira öde|02.03.2001 - 11:30 - Kira öde|7"));
        // The other Kira row keeps its raw put() form.
        QCOMPARE(line(*book().row(b)), QStringLiteral("2001-04-01|10:00|Kira|Kira|1"));
        // An unknown rowid gives false.
        QVERIFY(!book().update(9999, QDate(2001, 3, 2), QStringLiteral("11:30"), QStringLiteral("x"), 1));
    }

    // Time, text and category of the rows with the same time and text;
    // dates stay, done rows stay done, weekend copies and rows at another
    // time are left alone.
    void updateSeries()
    {
        SaveRequest r = request(d("2001-03-10"), QStringLiteral("Kira"));
        r.periodic = true;
        r.countText = QStringLiteral("3");
        r.unit = Unit::Week; // 10, 17, 24 March: Saturdays, with copies
        // Three Saturdays with Monday copies only: 6 rows.
        QCOMPARE(book().save(r, {true, false}), 6);
        const qint64 other = put(QStringLiteral("2001-05-01"), QStringLiteral("12:00"), QStringLiteral("Kira"), 1);
        // The copies' text carries the suffix, so text Kira at 09:05 picks only the 3 originals.
        const QList<Reminder> series = book().rows(Filter::textIs(QStringLiteral("Kira")).and_(Filter::timeIs("09:05")));
        QCOMPARE(series.size(), 3);
        // Done means category 2, which updateSeries keeps.
        QVERIFY(book().markDone(series[1].rowid));
        const Reminder current = *book().row(series[0].rowid);
        // Counts rows with the same time and text as current, the done one included.
        QCOMPARE(book().seriesCount(current), 3);
        // Returns 3: new time, text and category on the originals, with dates untouched.
        QCOMPARE(book().updateSeries(current, QStringLiteral("08:00"), QStringLiteral("Kira ödemesi"), 4), 3);
        QStringList got;
        for (const Reminder& x : book().rows(Filter::textIs(QStringLiteral("Kira ödemesi"))))
            got << line(x);
        QCOMPARE(got, (QStringList{
                          "2001-03-10|08:00|Kira ödemesi|10.03.2001 - 08:00 - Kira ödemesi|4",
                          "2001-03-17|08:00|Kira ödemesi|17.03.2001 - 08:00 - Kira ödemesi|2",
                          "2001-03-24|08:00|Kira ödemesi|24.03.2001 - 08:00 - Kira ödemesi|4",
                      }));
        // The three Monday copies keep their old suffixed text.
        QCOMPARE(book().count(Filter::textContains(QStringLiteral("( Tarih="))), 3);
        // Same text at 12:00 is not part of the series.
        QCOMPARE(line(*book().row(other)), QStringLiteral("2001-05-01|12:00|Kira|Kira|1"));
    }

    // ------------------------------------------------------------ deletions

    void deletions()
    {
        const qint64 a = put(QStringLiteral("2001-03-01"), QStringLiteral("10:00"), QStringLiteral("Kira"), 1);
        put(QStringLiteral("2001-04-01"), QStringLiteral("12:00"), QStringLiteral("kira"), 1);
        const qint64 other = put(QStringLiteral("2001-04-01"), QStringLiteral("12:00"), QStringLiteral("Kira%"), 1);
        put(QStringLiteral("2001-05-01"), QStringLiteral("12:00"), QStringLiteral("Bitti"), 2);
        QCOMPARE(book().textSeriesCount(QStringLiteral("KIRA")), 0); // I is the capital of ı
        // "KİRA" matches "Kira" and "kira" ignoring case, but not "Kira%".
        QCOMPARE(book().textSeriesCount(QStringLiteral("KİRA")), 2);
        // Removes those two; "Kira%" stays.
        QCOMPARE(book().removeTextSeries(QStringLiteral("Kira")), 2);
        QVERIFY(!book().row(a));
        QVERIFY(book().row(other));
        // Removes only the category 2 row.
        QCOMPARE(book().removeDone(), 1);
        QCOMPARE(book().count(Filter::everything()), 1);
        QVERIFY(book().remove(other));
        // An already removed rowid gives false.
        QVERIFY(!book().remove(other));
    }

    void markPastDoneLeavesToday()
    {
        // A NULL category counts as undone here too.
        put(QStringLiteral("2001-03-14"), QStringLiteral("10:00"), QStringLiteral("dün"), {});
        put(QStringLiteral("2001-03-13"), QStringLiteral("10:00"), QStringLiteral("önceki"), 5);
        // Today at 00:00 is not past.
        const qint64 today = put(QStringLiteral("2001-03-15"), QStringLiteral("00:00"), QStringLiteral("bugün"), 1);
        put(QStringLiteral("2001-03-10"), QStringLiteral("10:00"), QStringLiteral("yapıldı"), 2);
        // Only the two undone rows before today; the done one is not counted.
        QCOMPARE(book().pastUndoneCount(QDate(2001, 3, 15)), 2);
        QCOMPARE(book().markPastDone(QDate(2001, 3, 15)), 2);
        // The two marked rows plus the earlier done row.
        QCOMPARE(book().count(Filter::done()), 3);
        QCOMPARE(book().row(today)->kategori, 1);
        QCOMPARE(book().pastUndoneCount(QDate(2001, 3, 15)), 0);
    }

    // ------------------------------------------------------------ categories

    void renameCategory()
    {
        // Index 0 is category 1.
        QCOMPARE(book().categoryNames().at(0), QStringLiteral("<Kategori dışı>"));
        QSignalSpy renamed(&core::events(), &core::AgendaEvents::reminderCategoriesChanged);
        // Trimmed and cut to 25 characters.
        book().renameCategory(40, QStringLiteral("  Bahçe işleri ve çok uzun bir ad  "));
        QTRY_COMPARE(renamed.count(), 1); // the other windows' category lists follow
        QCOMPARE(book().categoryNames().at(39), QStringLiteral("Bahçe işleri ve çok uzun").left(25));
        // Neighbour 39 keeps the empty name.
        QCOMPARE(book().categoryNames().at(38), QString());
        // With category 60's row deleted, renameCategory writes it again and the list keeps 92
        // names.
        db.execute(QStringLiteral("DELETE FROM unutkategori WHERE imajno = 60"));
        book().renameCategory(60, QStringLiteral("Yeni"));
        QCOMPARE(book().categoryNames().at(59), QStringLiteral("Yeni"));
        QCOMPARE(book().categoryNames().size(), 92);
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "test_reminders.moc"
