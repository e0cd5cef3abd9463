// The alert "Yapmanız gereken iş var...": one window however often it is
// asked for, what it shows, the sound against the settings, the blinking
// banner, "Sil" (with the authority flag), and the minute latch of "Kapat".

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/Sounds.h"
#include "reminders/Alarms.h"
#include "reminders/gui/AlertWindow.h"
#include "support/AgendaFixture.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;

// Shows AlertWindow over fixture rows with the clock fixed at 14:30:01. Sounds go to a recording
// sink, and tests drive the window's one-second step by hand.
class TestAlertWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;
    // Paths passed to the sound sink, one per play request.
    QStringList played;
    // A 64-byte file of zeros that init writes and sets as ReminderSound, so the sound path names
    // an existing file.
    QString soundFile;

    // Inserts a reminder at minute saat on tarih, which defaults to the fixture's day. The text
    // goes into both notlar and birlestir; returns the rowid.
    qint64 put(const QString& saat, const QString& text, const QVariant& kategori = 1,
               const QDate& tarih = QDate(2026, 3, 12))
    {
        db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, ?)"),
                   {tarih, saat, text, text, kategori});
        return db.lastInsertRowId();
    }
    // Reads column 2, the work text, from every grid row.
    QStringList shownTexts(AlertWindow* w) const
    {
        QStringList out;
        for (int r = 0; r < w->grid()->model()->rowCount(); ++r)
            out << w->grid()->model()->index(r, 2).data().toString();
        return out;
    }
    // Counts visible top-level AlertWindow widgets, to show that only one is on screen.
    static int openAlerts()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<AlertWindow*>(w) && w->isVisible())
                ++n;
        return n;
    }

private Q_SLOTS:
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(QDate(2026, 3, 12), QTime(14, 30, 1));
        // With authorityPrompt on, silAsksAuthorityWhenTheFlagIsOn can feed answers through
        // authorityAnswers and count the prompts.
        o.authorityPrompt = true;
        fx.emplace(std::move(o));
        db = fx->db();
        soundFile = fx->home().root() + QStringLiteral("/alarm.wav");
        QFile f(soundFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, '\0'));
        f.close();
        core::Settings().set(core::keys::ReminderSound, soundFile);
        played.clear();
        // Records each requested path instead of playing it; the bool argument is ignored.
        gui::setSoundSink([this](const QString& path, bool) { played << path; });
        // The shared watch from alarms() is cleared, so a latch from an earlier test does not
        // carry over.
        alarms().clear();
    }
    void cleanup()
    {
        // Deletes any alert left open, then lets pending events run before the sink and the
        // fixture are dropped.
        if (AlertWindow* w = AlertWindow::current())
            delete w;
        QApplication::processEvents();
        gui::setSoundSink({});
        alarms().clear();
        db = {};
        fx.reset();
    }

    void oneAlertShowsTheMinutesWork()
    {
        put(QStringLiteral("14:30"), QStringLiteral("Ahmet'i ara"));
        put(QStringLiteral("14:30"), QStringLiteral("Faturayı öde"));
        put(QStringLiteral("14:31"), QStringLiteral("sonra"));
        // showDue loads the rows due in the clock's current minute, so the 14:31 row stays out.
        AlertWindow* w = AlertWindow::showDue();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(AlertWindow::showDue(), w); // asked again: the same window
        QCOMPARE(openAlerts(), 1);
        QCOMPARE(core::WindowRegistry::instance().window(QString::fromLatin1(core::WindowRegistry::ReminderAlert)), w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Yapmanız gereken iş var..."));
        QVERIFY(w->isWindow());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        // Equal minimum and maximum sizes fix the window's size.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        // The date is shown as dd.MM.yyyy and the minute as HH:MM.
        QCOMPARE(w->dateLabel()->text(), QStringLiteral("12.03.2026"));
        QCOMPARE(w->timeLabel()->text(), QStringLiteral("14:30"));
        const QAbstractItemModel* m = w->grid()->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tarih"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Saat"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Yapılacak iş(ler)"));
        QCOMPARE(shownTexts(w), (QStringList{QStringLiteral("Ahmet'i ara"), QStringLiteral("Faturayı öde")}));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("14:30"));
        QVERIFY(w->silenceButton()->isDefault());
        QCOMPARE(w->silenceButton()->toolTip(), QStringLiteral("Uyarı sesini kapat"));
        QCOMPARE(w->deleteButton()->toolTip(), QStringLiteral("Seçilen kaydı silmek için burayı tıklayın"));
    }

    void theBannerBlinks()
    {
        put(QStringLiteral("14:30"), QStringLiteral("x"));
        AlertWindow* w = AlertWindow::showDue();
        // With the timer stopped, each secondStep call stands for one second, so the blinks can be
        // counted.
        w->secondTimer()->stop();
        QCOMPARE(w->banner()->text(), QStringLiteral("LÜTFEN YAPMANIZ GEREKEN İŞLERİ UNUTMAYIN..."));
        QString states;
        // Each step should flip between bold with both shapes shown and plain with both hidden,
        // and '?' marks any mixed state. The starting phase is not fixed, so either alternation
        // passes.
        for (int i = 0; i < 4; ++i) {
            w->secondStep();
            states += w->banner()->font().bold() && w->shape(0)->isVisible() && w->shape(1)->isVisible()
                          ? QLatin1Char('B')
                          : !w->banner()->font().bold() && !w->shape(0)->isVisible() && !w->shape(1)->isVisible()
                              ? QLatin1Char('p')
                              : QLatin1Char('?');
        }
        QVERIFY2(states == QLatin1String("BpBp") || states == QLatin1String("pBpB"), qPrintable(states));
    }

    void soundPlays_data()
    {
        // ses is the Sound switch and repeats the AlarmRepeats text. plays is how many paths reach
        // the sink, and count is what the window's AlarmSound records as played.
        QTest::addColumn<QString>("ses");
        QTest::addColumn<QString>("repeats");
        QTest::addColumn<int>("plays");
        QTest::addColumn<int>("count");
        // The first play comes as the alert opens, then one a second (20 here).
        QTest::newRow("five") << "1" << "5" << 5 << 5;
        // One play on opening plus one on each of the 20 steps gives 21, far below the 3600 limit.
        QTest::newRow("continuous") << "1" << "sürekli" << 21 << 21;
        // With sounds off nothing reaches the sink, yet the AlarmSound still counts its five
        // plays.
        QTest::newRow("sounds off") << "0" << "5" << 0 << 5;
        QTest::newRow("none") << "1" << "0" << 0 << 0;
        QTest::newRow("two") << "1" << "2" << 2 << 2;
    }
    void soundPlays()
    {
        QFETCH(QString, ses);
        QFETCH(QString, repeats);
        QFETCH(int, plays);
        QFETCH(int, count);
        core::Settings().set(core::keys::Sound, ses);
        core::Settings().set(core::keys::AlarmRepeats, repeats);
        put(QStringLiteral("14:30"), QStringLiteral("x"));
        AlertWindow* w = AlertWindow::showDue();
        w->secondTimer()->stop(); // the test gives the seconds
        for (int i = 0; i < 20; ++i)
            w->secondStep();
        QCOMPARE(played.size(), plays);
        QCOMPARE(w->sound().plays(), count);
        if (plays)
            QCOMPARE(played.first(), soundFile);
    }

    void theDefaultButtonSilencesUntilANewMinute()
    {
        put(QStringLiteral("14:30"), QStringLiteral("x"));
        put(QStringLiteral("14:31"), QStringLiteral("y"));
        AlertWindow* w = AlertWindow::showDue();
        w->secondTimer()->stop();
        // Opening the alert plays once.
        QCOMPARE(played.size(), 1);
        w->silenceButton()->click();
        for (int i = 0; i < 5; ++i)
            w->secondStep();
        QCOMPARE(played.size(), 1);
        // Ticks of the same minute reload it; the silence stays.
        AlertWindow::showDue();
        w->secondStep();
        QCOMPARE(played.size(), 1);
        // The next minute loads into the open alert: sound and silence anew.
        core::Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(14, 31, 0)));
        QCOMPARE(AlertWindow::showDue(), w);
        QCOMPARE(shownTexts(w), QStringList{QStringLiteral("y")});
        QCOMPARE(w->timeLabel()->text(), QStringLiteral("14:31"));
        // The new minute in the open window lifts the silence and plays again. The sink now holds
        // two paths, and the counter starts over at 1.
        QVERIFY(!w->sound().silenced());
        QCOMPARE(played.size(), 2);
        QCOMPARE(w->sound().plays(), 1);
    }

    void aMissingSoundFileIsSilence()
    {
        // Points ReminderSound at a file that does not exist.
        core::Settings().set(core::keys::ReminderSound, fx->home().root() + QStringLiteral("/yok.wav"));
        gui::setSoundSink({}); // the real path: no file, no device
        put(QStringLiteral("14:30"), QStringLiteral("x"));
        AlertWindow* w = AlertWindow::showDue();
        w->secondTimer()->stop();
        for (int i = 0; i < 3; ++i)
            w->secondStep();
        // One play on opening plus three steps gives 4 counted plays. The window stays open
        // although nothing can be heard.
        QCOMPARE(w->sound().plays(), 4);
        QVERIFY(w->isVisible());
    }

    void silDeletesTheSelectedRowAndClosesAtTheLast()
    {
        const qint64 a = put(QStringLiteral("14:30"), QStringLiteral("a"));
        put(QStringLiteral("14:30"), QStringLiteral("b"));
        AlertWindow* w = AlertWindow::showDue();
        QPointer<AlertWindow> guard(w);
        // Selects row 1, "b", so Sil removes it and leaves "a".
        w->grid()->setCurrentIndex(w->grid()->model()->index(1, 0));
        w->deleteButton()->click();
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM unutma")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT rowid FROM unutma")).toLongLong(), a);
        QVERIFY(w->isVisible());
        QCOMPARE(shownTexts(w), QStringList{QStringLiteral("a")});
        // Deleting the last row closes the window. The guard also allows for the window having
        // been deleted.
        w->deleteButton()->click();
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM unutma")).toInt(), 0);
        QVERIFY(!guard || !guard->isVisible());
        QVERIFY(fx->messages().entries.isEmpty()); // no question, as the alert deletes at once
        // Emptying the minute by deleting rows does not latch it.
        QVERIFY(!alarms().latched(QDate(2026, 3, 12), QStringLiteral("14:30")));
    }

    void silAsksAuthorityWhenTheFlagIsOn_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("refused") << false;
        QTest::newRow("granted") << true;
    }
    // With a password set and AuthorityCorrectErase2 on, Sil asks exactly once. A refusal leaves
    // both rows in the table and the grid; a grant deletes one.
    void silAsksAuthorityWhenTheFlagIsOn()
    {
        QFETCH(bool, granted);
        core::app().authorityPassword = QStringLiteral("gizli");
        core::Settings().set(core::keys::AuthorityCorrectErase2, true);
        fx->authorityAnswers = {granted};
        put(QStringLiteral("14:30"), QStringLiteral("a"));
        put(QStringLiteral("14:30"), QStringLiteral("b"));
        AlertWindow* w = AlertWindow::showDue();
        w->deleteButton()->click();
        QCOMPARE(fx->authorityPrompts(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM unutma")).toInt(), granted ? 1 : 2);
        QCOMPARE(w->rowCount(), granted ? 1 : 2);
    }

    void kapatAndEscLatchTheMinute_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Kapat") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("window frame") << 2;
    }
    void kapatAndEscLatchTheMinute()
    {
        QFETCH(int, how);
        put(QStringLiteral("14:30"), QStringLiteral("x"));
        AlertWindow* w = AlertWindow::showDue();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The QPointer becomes null if closing deletes the window, so the visibility check holds
        // either way.
        QPointer<AlertWindow> guard(w);
        if (how == 0)
            w->closeButton()->click();
        else if (how == 1)
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        else
            w->close();
        QVERIFY(!guard || !guard->isVisible());
        // Kapat and Esc latch 14:30; closing through the window frame does not.
        QCOMPARE(alarms().latched(QDate(2026, 3, 12), QStringLiteral("14:30")), how != 2);
        QVERIFY(!core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::ReminderAlert)));
        // The watch agrees: Kapat keeps the minute quiet, the frame does not.
        int alerts = 0;
        // The same shared watch the window latched. Handlers are set for one tick, then removed so
        // later tests see none.
        AlarmWatch& watch = alarms();
        watch.setAlertHandler([&](const DueMinute&) { ++alerts; });
        watch.setNoticeHandler({});
        // 14:30:04 is inside the alerting seconds, so only the latch decides whether this tick
        // alerts.
        core::Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(14, 30, 4)));
        watch.tick(TickSource::MainTimer);
        watch.setAlertHandler({});
        QCOMPARE(alerts, how == 2 ? 1 : 0);
    }

    void aRowDeletedElsewhereLeavesTheAlert()
    {
        const qint64 a = put(QStringLiteral("14:30"), QStringLiteral("a"));
        const qint64 b = put(QStringLiteral("14:30"), QStringLiteral("b"));
        AlertWindow* w = AlertWindow::showDue();
        QPointer<AlertWindow> guard(w);
        // A deletion made through ReminderBook outside the window refreshes the open grid to the
        // remaining row.
        ReminderBook(db).remove(a);
        QCOMPARE(shownTexts(w), QStringList{QStringLiteral("b")});
        // The selected row gone before "Sil": nothing breaks, nothing doubles.
        db.execute(QStringLiteral("DELETE FROM unutma WHERE rowid = ?"), {b});
        // With the selected row already gone, Sil has nothing left to remove, and the empty minute
        // closes the alert.
        w->deleteButton()->click();
        QVERIFY(!guard || !guard->isVisible());
        QCOMPARE(openAlerts(), 0);
    }

    void anEmptyMinuteShowsNothing()
    {
        // With no rows for 14:30, the window must not stay visible. It may be created and deleted,
        // which the guard allows for.
        AlertWindow* w = AlertWindow::showDue();
        QPointer<AlertWindow> guard(w);
        QApplication::processEvents();
        QVERIFY(!guard || !guard->isVisible());
        QCOMPARE(openAlerts(), 0);
    }
};

QTEST_MAIN(TestAlertWindow)
#include "test_alertwindow.moc"
