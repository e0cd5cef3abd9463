// Today's tasks without windows: the rows of each tab under the show-all
// settings, the three orders, reading page by page, the date label's tool
// tip, the window's places in the working area, and the desktop's
// date-and-time tool.

#include "core/Settings.h"
#include "reminders/TodayTasks.h"
#include "support/AgendaFixture.h"
#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;

// Lets QTest::addColumn<TodayTab> and QFETCH carry the tab enum through the data rows of tabRows.
Q_DECLARE_METATYPE(ajanda::reminders::TodayTab)

class TestTodayTasks : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Copied from the fixture in init and emptied in cleanup before the fixture goes, so the
    // handle never outlives the database that supplied it.
    db::Database db;
    // A fixed Thursday, so "today", "tomorrow" and "later" never depend on the real clock.
    const QDate today{2026, 3, 12};

    // Stores the text in both notlar and birlestir; an invalid QVariant for kategori gives the row
    // an empty category, and kategori 2 marks a row done (see rowsByTheirIdentity).
    void put(const QDate& tarih, const QString& saat, const QString& text, const QVariant& kategori)
    {
        db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, ?)"),
                   {tarih, saat, text, text, kategori});
    }
    // Builds a fresh TodayTasks on each call and reads one page of up to 1000 rows from offset 0,
    // passing nullptr because the "more rows" flag is not wanted here.
    QStringList texts(TodayTab tab, const TodayOptions& o, TodaySort sort = TodaySort::ByDate) const
    {
        QStringList out;
        for (const Reminder& r : TodayTasks(ReminderBook(db)).page(todayFilter(tab, today, o), sort, 0, 1000, nullptr))
            out << r.notlar;
        return out;
    }

private Q_SLOTS:
    // A new fixture for every test, so each one starts with an empty table and default settings.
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

    // allUntilToday pulls past rows into the Today tab, and hideDone drops kategori 2 rows from
    // every tab but Done.
    void tabRows_data()
    {
        QTest::addColumn<TodayTab>("tab");
        QTest::addColumn<bool>("allUntilToday");
        QTest::addColumn<bool>("hideDone");
        QTest::addColumn<QString>("rows");
        // Expected rows are in date-then-time order: pd (08:00) comes before p (09:00) on the same
        // past day.
        const auto T = TodayTab::Today, U = TodayTab::UntilToday, Y = TodayTab::Tomorrow, D = TodayTab::Later,
                   K = TodayTab::Done;
        // Rows (by date): p past, pd past done, t today, te today with an
        // empty category, td today done, y tomorrow, l later, ld later done.
        QTest::newRow("today") << T << false << true << "t,te";
        QTest::newRow("today, done shown") << T << false << false << "t,te,td";
        QTest::newRow("today and before") << T << true << true << "p,t,te";
        QTest::newRow("today and before, done shown") << T << true << false << "pd,p,t,te,td";
        QTest::newRow("until today") << U << false << true << "p";
        QTest::newRow("until today, done shown") << U << false << false << "pd,p";
        QTest::newRow("tomorrow") << Y << false << true << "y";
        QTest::newRow("later") << D << false << true << "l";
        QTest::newRow("later, done shown") << D << false << false << "l,ld";
        // The Done tab lists every kategori 2 row whatever the two options say, which is why this
        // row and the next expect the same list.
        QTest::newRow("done") << K << false << true << "pd,td,ld";
        QTest::newRow("done, done shown") << K << true << false << "pd,td,ld";
    }
    void tabRows()
    {
        QFETCH(TodayTab, tab);
        QFETCH(bool, allUntilToday);
        QFETCH(bool, hideDone);
        QFETCH(QString, rows);
        put(today.addDays(-3), QStringLiteral("08:00"), QStringLiteral("pd"), 2);
        put(today.addDays(-3), QStringLiteral("09:00"), QStringLiteral("p"), 5);
        put(today, QStringLiteral("09:00"), QStringLiteral("t"), 1);
        put(today, QStringLiteral("10:00"), QStringLiteral("te"), QVariant());
        put(today, QStringLiteral("11:00"), QStringLiteral("td"), 2);
        put(today.addDays(1), QStringLiteral("09:00"), QStringLiteral("y"), 3);
        put(today.addDays(2), QStringLiteral("09:00"), QStringLiteral("l"), 4);
        // Forty days ahead still lands in Later, so that tab reaches well past tomorrow.
        put(today.addDays(40), QStringLiteral("09:00"), QStringLiteral("ld"), 2);
        // TodayOptions takes its fields in the order {allUntilToday, hideDone}.
        QCOMPARE(texts(tab, {allUntilToday, hideDone}).join(QLatin1Char(',')), rows);
    }

    // With no settings stored, past rows stay out and done rows are hidden; RemindAll "1" turns
    // the first on, and ShowAllDone "0" turns hideDone off.
    void optionsFollowTheSettings()
    {
        QCOMPARE(TodayOptions::fromSettings().allUntilToday, false);
        QCOMPARE(TodayOptions::fromSettings().hideDone, true);
        core::Settings().set(core::keys::RemindAll, QStringLiteral("1"));
        core::Settings().set(core::keys::ShowAllDone, QStringLiteral("0"));
        QCOMPARE(TodayOptions::fromSettings().allUntilToday, true);
        QCOMPARE(TodayOptions::fromSettings().hideDone, false);
    }

    // ByDate gives c (two days ago), b (yesterday), a (today); ByTime looks only at the hour,
    // giving 09:00 c, 10:00 a, 12:00 b; ByCategory puts b (empty, so 1) before c (3) and a (7).
    void orders()
    {
        put(today, QStringLiteral("10:00"), QStringLiteral("a"), 7);
        put(today.addDays(-1), QStringLiteral("12:00"), QStringLiteral("b"), QVariant());
        put(today.addDays(-2), QStringLiteral("09:00"), QStringLiteral("c"), 3);
        const TodayOptions all{true, true};
        QCOMPARE(texts(TodayTab::Today, all, TodaySort::ByDate), (QStringList{"c", "b", "a"}));
        QCOMPARE(texts(TodayTab::Today, all, TodaySort::ByTime), (QStringList{"c", "a", "b"}));
        // An empty category sorts as 1.
        QCOMPARE(texts(TodayTab::Today, all, TodaySort::ByCategory), (QStringList{"b", "c", "a"}));
    }

    // Seven rows read three at a time come back as 3, 3 and 1, and more stays true until the last
    // page.
    void pageByPage()
    {
        for (int i = 0; i < 7; ++i)
            put(today, QStringLiteral("%1:00").arg(10 + i), QString::number(i), 1);
        const TodayTasks t{ReminderBook(db)};
        const Filter f = todayFilter(TodayTab::Today, today, {});
        bool more = false;
        QStringList got;
        for (int offset = 0;; offset += 3) {
            for (const Reminder& r : t.page(f, TodaySort::ByDate, offset, 3, &more))
                got << r.notlar;
            if (!more)
                break;
        }
        QCOMPARE(got, (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
        // From offset 4 the rows 4, 5 and 6 fill the page exactly, and with none after them more
        // is false.
        QVERIFY(t.page(f, TodaySort::ByDate, 4, 3, &more).size() == 3 && !more);
    }

    void rowsByTheirIdentity()
    {
        const TodayTasks t{ReminderBook(db)};
        // t was built before the insert and still sees the new row, so anyReminders reads the
        // table on each call.
        QVERIFY(!t.anyReminders());
        put(today, QStringLiteral("10:00"), QStringLiteral("x"), QVariant());
        QVERIFY(t.anyReminders());
        const qint64 id = db.lastInsertRowId();
        QVERIFY(t.markDone(id));
        QCOMPARE(t.find(id)->kategori, 2);
        QVERIFY(t.remove(id));
        QVERIFY(!t.find(id));
        // Once the row is gone, both remove and markDone report failure.
        QVERIFY(!t.remove(id));
        QVERIFY(!t.markDone(id));
    }

    // Weeks start on Sunday and week 1 holds 1 January. In 2026, 1 January is a Thursday, so
    // Sunday 4 January opens week 2, and Sunday 27 December, 51 weeks later, opens week 53.
    void weeks_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("week");
        QTest::newRow("1 January") << QDate(2026, 1, 1) << 1;           // a Thursday
        QTest::newRow("Saturday of week 1") << QDate(2026, 1, 3) << 1;
        QTest::newRow("first Sunday") << QDate(2026, 1, 4) << 2;
        QTest::newRow("year starting on Sunday") << QDate(2023, 1, 1) << 1;
        QTest::newRow("its Saturday") << QDate(2023, 1, 7) << 1;
        QTest::newRow("its second Sunday") << QDate(2023, 1, 8) << 2;
        QTest::newRow("31 December") << QDate(2026, 12, 31) << 53;
        // 2001 began on a Monday, so Sunday 7 January opens week 2; 15 March is day 74, 67 days
        // on, which is nine more weeks: week 11.
        QTest::newRow("15 March 2001") << QDate(2001, 3, 15) << 11;
    }
    void weeks()
    {
        QFETCH(QDate, date);
        QFETCH(int, week);
        QCOMPARE(sundayWeekOfYear(date), week);
    }

    void theDateToolTip()
    {
        // 74 is 31 + 28 + 15, the day of the year, and week 11 is worked out under weeks_data.
        QCOMPARE(dateToolTip(QDate(2001, 3, 15)), QStringLiteral("15 Mart 2001 Perşembe - Yılın 11. haftası 74. günü..."));
    }

    void tabCaptions()
    {
        QCOMPARE(todayTabCaption(TodayTab::Today), QStringLiteral("&Bugün"));
        QCOMPARE(todayTabCaption(TodayTab::UntilToday), QStringLiteral("B&ugüne kadar"));
        QCOMPARE(todayTabCaption(TodayTab::Tomorrow), QStringLiteral("&Yarın"));
        QCOMPARE(todayTabCaption(TodayTab::Later), QStringLiteral("&Diğer"));
        // The Done tab has no caption text; the window shows it as an icon-only tab.
        QCOMPARE(todayTabCaption(TodayTab::Done), QString());
        QCOMPARE(todayTabToolTip(TodayTab::Later), QStringLiteral("Yarından sonra yapmanız gereken tüm işler"));
        QCOMPARE(todayTabToolTip(TodayTab::Done), QStringLiteral("Yapıldı olarak imlenen işler"));
    }

    // Wide spans the area's full width less 7 and half its height (350 of 700); tall keeps home's
    // left edge and width but takes the full height.
    void places()
    {
        const QSize area(1000, 700);
        QCOMPARE(todayHomeRect(area), QRect(733, 0, 263, 199));
        QCOMPARE(todayWideRect(area), QRect(0, 0, 993, 350));
        QCOMPARE(todayTallRect(area), QRect(733, 0, 263, 700));
    }

    void theDateAndTimeTool()
    {
        testkit::TestHome& home = fx->home();
        // Every program lookup in the block is confined to this directory through PATH.
        const QString bin = QDir::cleanPath(home.root() + QStringLiteral("/bin"));
        QVERIFY(QDir().mkpath(bin));
        {
            testkit::ScopedEnv path("PATH", bin);
            // While the folder is empty, no tool is found and the command is empty.
            QVERIFY(dateTimeSettingsCommand().isEmpty());
            QFile tool(bin + QStringLiteral("/kcmshell5"));
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write("#!/bin/sh\n");
            tool.close();
            // The owner execute bit is set before the second lookup, which expects the script to
            // be found as kcmshell5 and called with "clock".
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(dateTimeSettingsCommand(), (QStringList{bin + QStringLiteral("/kcmshell5"), QStringLiteral("clock")}));
        }
    }
};

// No QApplication with widgets is needed, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestTodayTasks)
#include "test_todaytasks.moc"
