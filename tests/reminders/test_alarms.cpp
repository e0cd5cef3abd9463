// The reminder alarm without windows: which ticks of a fixed, advancing
// clock ask for the alert, the minute latch of "Kapat", the switches, today's
// tasks taking over from the main timer, one notification per minute, and
// how often the sound plays.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "reminders/Alarms.h"
#include "support/AgendaFixture.h"

#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;

// Registered so both enums can serve as data columns in switches_data.
Q_DECLARE_METATYPE(ajanda::reminders::TickResult)
Q_DECLARE_METATYPE(ajanda::reminders::TickSource)

namespace {

// Parses an ISO 8601 timestamp for setting the fixed clock.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

// Ticks an AlarmWatch against a fixed core::Clock over a fixture database. It collects whatever
// the watch hands to its alert and notice handlers.
class TestAlarms : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Handle to the fixture's database. put writes unutma rows into it, and the watch reads them
    // through ReminderBook.
    db::Database db;
    // Optional, so init can build a new watch for each test and cleanup can destroy it before the
    // database goes.
    std::optional<AlarmWatch> watch;
    // Every DueMinute passed to the alert handler and to the notice handler, in order.
    QList<DueMinute> alerts, notices;
    // Registered as the open TodayList window in the switches rows where today's list is open.
    QObject todayWindow;

    // Inserts a reminder row for a date and an HH:MM minute, with the text in both notlar and
    // birlestir. kategori defaults to 1; rows with 2 are treated as done by the lookups below.
    // Returns the new rowid.
    qint64 put(const QString& tarih, const QVariant& saat, const QString& text, const QVariant& kategori = 1)
    {
        db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, ?)"),
                   {tarih, saat, text, text, kategori});
        return db.lastInsertRowId();
    }
    // Ticks at each moment from `from` to `to` (inclusive), one second apart;
    // the results, one letter each: A alerted, - anything else.
    QString run(const char* from, const char* to, TickSource source = TickSource::MainTimer)
    {
        QString out;
        core::Clock::setFixed(at(from));
        const QDateTime end = at(to);
        // The range includes `to`: 14:29:58 to 14:30:07 gives ten ticks and ten letters.
        while (core::Clock::now() <= end) {
            out += watch->tick(source) == TickResult::Alerted ? QLatin1Char('A') : QLatin1Char('-');
            core::Clock::advance(1000);
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        testkit::AgendaFixture::Options o;
        // The fixture's clock starts two seconds before the 14:30 reminders most tests write.
        o.now = at("2026-03-12T14:29:58");
        fx.emplace(std::move(o));
        db = fx->db();
        // The watch is given a factory for a ReminderBook over db, not a book itself.
        watch.emplace([this] { return ReminderBook(db); });
        alerts.clear();
        notices.clear();
        watch->setAlertHandler([this](const DueMinute& d) { alerts << d; });
        watch->setNoticeHandler([this](const DueMinute& d) { notices << d; });
    }
    void cleanup()
    {
        // Undoes global state a test may have changed: the today window registration and the
        // switching flag. The watch is dropped before the database and the fixture.
        core::WindowRegistry::instance().clear();
        core::app().agendaSwitching = false;
        watch.reset();
        db = {};
        fx.reset();
    }

    // ------------------------------------------------------------ due rows

    void dueRowsAreTheMinutesUndoneRows()
    {
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("first"));
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("second"), QVariant());
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("done"), 2);
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:31"), QStringLiteral("next minute"));
        put(QStringLiteral("2026-03-13"), QStringLiteral("14:30"), QStringLiteral("tomorrow"));
        QStringList texts;
        // Only the two undone rows of 14:30 on the 12th come back, in insert order. A null
        // kategori counts as undone and 2 as done; rows of other minutes or dates are left out.
        for (const Reminder& r : dueRows(ReminderBook(db), QDate(2026, 3, 12), QStringLiteral("14:30")))
            texts << r.notlar;
        QCOMPARE(texts, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        // A minute with no rows gives an empty list.
        QVERIFY(dueRows(ReminderBook(db), QDate(2026, 3, 12), QStringLiteral("14:32")).isEmpty());
    }

    void theLookupUsesTheDateIndex()
    {
        // Asks SQLite for the plan of the same filter. Column 3 of EXPLAIN QUERY PLAN is the
        // detail text, which must show an index lookup on tarih and saat.
        db::Statement st = db.prepare(QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT rowid FROM unutma WHERE tarih = ? AND saat = ? AND COALESCE(kategori, 1) <> 2"));
        st.bind({QDate(2026, 3, 12), QStringLiteral("14:30")});
        QString plan;
        while (st.next())
            plan += st.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(QLatin1String("USING INDEX")) && plan.contains(QLatin1String("tarih=? AND saat=?")),
                 qPrintable(plan));
    }

    // ------------------------------------------------------------ ticks

    void onlySecondsZeroToFiveAlert()
    {
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("call"));
        // 14:29:58 ... 14:30:07, then the whole next minute's start.
        QCOMPARE(run("2026-03-12T14:29:58", "2026-03-12T14:30:07"), QStringLiteral("--AAAAAA--"));
        QCOMPARE(run("2026-03-12T14:31:00", "2026-03-12T14:31:06"), QStringLiteral("-------"));
        // Six alerts, one per tick of seconds 00 to 05, each carrying the date, the minute and the
        // single row.
        QCOMPARE(alerts.size(), 6);
        QCOMPARE(alerts.first().minute, QStringLiteral("14:30"));
        QCOMPARE(alerts.first().date, QDate(2026, 3, 12));
        QCOMPARE(alerts.first().rows.size(), 1);
    }

    void aLateTickStillCatchesTheMinute()
    {
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("call"));
        // A tick at second 05 is still inside the alerting seconds, even with no earlier tick in
        // the minute.
        core::Clock::setFixed(at("2026-03-12T14:30:05"));
        QCOMPARE(watch->tick(TickSource::MainTimer), TickResult::Alerted);
    }

    void aPastMinuteNeverRings()
    {
        // Saved at 14:30:20 for 14:30: nothing until the minute comes again.
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("late"));
        // There are 46 ticks from 14:30:20 to 14:31:05. The 14:30 row is already past and 14:31
        // has no row, so none alert.
        QCOMPARE(run("2026-03-12T14:30:20", "2026-03-12T14:31:05"), QString(46, QLatin1Char('-')));
    }

    void kapatLatchesOnlyItsMinute()
    {
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("call"));
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:31"), QStringLiteral("next"));
        QCOMPARE(run("2026-03-12T14:30:00", "2026-03-12T14:30:01"), QStringLiteral("AA"));
        // The latch silences the rest of 14:30 only.
        watch->latch(QDate(2026, 3, 12), QStringLiteral("14:30"));
        QCOMPARE(run("2026-03-12T14:30:02", "2026-03-12T14:30:05"), QStringLiteral("----"));
        // The next minute rings as usual.
        QCOMPARE(run("2026-03-12T14:31:00", "2026-03-12T14:31:00"), QStringLiteral("A"));
    }

    void kapatLateInAMinuteDoesNotSilenceTheNext()
    {
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("call"));
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:31"), QStringLiteral("next"));
        // Six alerts at seconds 00 to 05, then 53 quiet ticks up to :58.
        QCOMPARE(run("2026-03-12T14:30:00", "2026-03-12T14:30:58"), QString(6, QLatin1Char('A')) + QString(53, QLatin1Char('-')));
        // The alert stayed open; "Kapat" at 14:30:59 latches 14:30 ...
        core::Clock::setFixed(at("2026-03-12T14:30:59"));
        watch->latch(QDate(2026, 3, 12), QStringLiteral("14:30"));
        // ... and 14:31's reminder still comes at its first tick.
        QCOMPARE(run("2026-03-12T14:31:00", "2026-03-12T14:31:05"), QStringLiteral("AAAAAA"));
        QCOMPARE(alerts.last().rows.first().notlar, QStringLiteral("next"));
    }

    void closedOtherwiseTheMinuteComesBack()
    {
        // No latch: the alert closed by the window frame comes back at the
        // next tick of seconds 00 to 05.
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("call"));
        QCOMPARE(run("2026-03-12T14:30:00", "2026-03-12T14:30:00"), QStringLiteral("A"));
        // Without a latch, each tick in seconds 00 to 05 alerts again.
        QCOMPARE(run("2026-03-12T14:30:01", "2026-03-12T14:30:01"), QStringLiteral("A"));
    }

    void switches_data()
    {
        // reminder is the Reminder setting text. " 1" and "1.0" switch alerts on, while "2", ""
        // and "abc" do not. switching sets agendaSwitching, and todayOpen registers a TodayList
        // window.
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<bool>("switching");
        QTest::addColumn<bool>("todayOpen");
        QTest::addColumn<TickSource>("source");
        QTest::addColumn<TickResult>("result");
        const auto main = TickSource::MainTimer;
        const auto today = TickSource::TodayClock;
        QTest::newRow("on") << "1" << false << false << main << TickResult::Alerted;
        QTest::newRow("off") << "0" << false << false << main << TickResult::Off;
        QTest::newRow("two") << "2" << false << false << main << TickResult::Off;
        QTest::newRow("empty") << "" << false << false << main << TickResult::Off;
        QTest::newRow("text") << "abc" << false << false << main << TickResult::Off;
        QTest::newRow("blank and one") << " 1" << false << false << main << TickResult::Alerted;
        QTest::newRow("one point zero") << "1.0" << false << false << main << TickResult::Alerted;
        QTest::newRow("switching agenda") << "1" << true << false << main << TickResult::Idle;
        QTest::newRow("switching, today's clock") << "1" << true << true << today << TickResult::Idle;
        // While today's list is open, the main timer stays idle and only TodayClock ticks alert.
        // Agenda switching idles both sources.
        QTest::newRow("today open, main timer") << "1" << false << true << main << TickResult::Idle;
        QTest::newRow("today open, its clock") << "1" << false << true << today << TickResult::Alerted;
        QTest::newRow("today's clock obeys the switch") << "0" << false << true << today << TickResult::Off;
    }
    void switches()
    {
        QFETCH(QString, reminder);
        QFETCH(bool, switching);
        QFETCH(bool, todayOpen);
        QFETCH(TickSource, source);
        QFETCH(TickResult, result);
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("call"));
        core::Settings().set(core::keys::Reminder, reminder);
        core::app().agendaSwitching = switching;
        if (todayOpen)
            core::WindowRegistry::instance().opened(QString::fromLatin1(core::WindowRegistry::TodayList), &todayWindow);
        core::Clock::setFixed(at("2026-03-12T14:30:02"));
        // The tick at 14:30:02 is inside the alerting seconds, so only the setting, the flags and
        // the source decide the result.
        QCOMPARE(watch->tick(source), result);
        QCOMPARE(alerts.size(), result == TickResult::Alerted ? 1 : 0);
    }

    void anEmptyTableOrAFailingLookupIsQuiet()
    {
        core::Clock::setFixed(at("2026-03-12T14:30:00"));
        // An empty table gives NoRows and a dropped table gives Failed. Neither reaches the alert
        // handler.
        QCOMPARE(watch->tick(TickSource::MainTimer), TickResult::NoRows);
        db.execute(QStringLiteral("DROP TABLE unutma"));
        QCOMPARE(watch->tick(TickSource::MainTimer), TickResult::Failed);
        QVERIFY(alerts.isEmpty());
    }

    void aDoneReminderDoesNotRing()
    {
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("done"), 2);
        // kategori 2 marks the row done, so no tick of its minute alerts.
        QCOMPARE(run("2026-03-12T14:30:00", "2026-03-12T14:30:05"), QStringLiteral("------"));
    }

    void oneNotificationPerMinute()
    {
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:30"), QStringLiteral("call"));
        put(QStringLiteral("2026-03-12"), QStringLiteral("14:31"), QStringLiteral("next"));
        run("2026-03-12T14:30:00", "2026-03-12T14:31:05");
        // Two minutes of six alerting ticks each give 12 alerts but only one notice per minute.
        // firstOfMinute marks the first alert of each minute, at indexes 0 and 6.
        QCOMPARE(alerts.size(), 12);
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.at(0).minute, QStringLiteral("14:30"));
        QCOMPARE(notices.at(1).minute, QStringLiteral("14:31"));
        QVERIFY(alerts.at(0).firstOfMinute);
        QVERIFY(!alerts.at(1).firstOfMinute);
        QVERIFY(alerts.at(6).firstOfMinute);
    }

    // ------------------------------------------------------------ sound

    void repeats_data()
    {
        // setting is the AlarmRepeats text and plays the count alarmRepeats derives from it.
        // "sürekli" in any case and with blanks means 3600, and a leading number is read, so "10
        // kez" gives 10. Zero, negative, empty or non-numeric text gives 0.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("plays");
        QTest::newRow("default") << "5" << 5;
        QTest::newRow("continuous") << "sürekli" << 3600;
        QTest::newRow("continuous, capitals") << "SÜREKLİ" << 3600;
        QTest::newRow("continuous, blanks") << " sürekli " << 3600;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("leading number") << "10 kez" << 10;
        QTest::newRow("negative") << "-3" << 0;
    }
    void repeats()
    {
        QFETCH(QString, setting);
        QFETCH(int, plays);
        // The text passed directly and the same text read back from settings must give the same
        // count.
        QCOMPARE(alarmRepeats(setting), plays);
        core::Settings().set(core::keys::AlarmRepeats, setting);
        QCOMPARE(alarmRepeats(), plays);
    }

    void theSoundStopsAtItsCountOrWhenSilenced()
    {
        AlarmSound s;
        // start(3) allows three plays: step returns true three times, then false.
        s.start(3);
        QString steps;
        for (int i = 0; i < 5; ++i)
            steps += s.step() ? QLatin1Char('P') : QLatin1Char('-');
        QCOMPARE(steps, QStringLiteral("PPP--"));
        s.start(5);
        QVERIFY(s.step());
        // silence stops further steps, and plays keeps the count reached so far, here 1.
        s.silence();
        QVERIFY(!s.step());
        QCOMPARE(s.plays(), 1);
        s.start(5); // a new minute starts again
        // start also clears the silence.
        QVERIFY(!s.silenced());
        QVERIFY(s.step());
    }
};

QTEST_GUILESS_MAIN(TestAlarms)
#include "test_alarms.moc"
