// The window "Takvim" and the reminders window's holidays page, with real
// widgets: the day list after a click, a key, "< Bugün" and "< Tümü"; the
// moves (number of days, picker, today, the pop-up menu "git") that leave
// the list alone, and the calendar's range; the tool tip; a double click
// that opens the reminders window on the day (with the authority flag);
// the list following remindersChanged. The holidays page: its sub-tabs,
// refreshes on choosing the page, a sub-tab, "Yeni" and another year, the
// tax tree from a prepared file, broken and missing files.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/RecordListView.h"
#include "reminders/Holidays.h"
#include "reminders/Reminders.h"
#include "reminders/TaxCalendar.h"
#include "reminders/gui/CalendarWindow.h"
#include "reminders/gui/HolidaysPage.h"
#include "reminders/gui/ReminderListModel.h"
#include "reminders/gui/RemindersWindow.h"
#include "support/AgendaFixture.h"
#include "support/TestKit.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;
using core::WindowRegistry;

// Each slot starts from a fresh fixture. The clock is fixed at 10:30 on 15 March 2001, and both
// window factories are registered. Four reminders exist: two today, one tomorrow, and one 40 days
// back. Every expected date below is an offset from that fixed today.
class TestCalendarWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Handle taken from the fixture in init. Cleanup clears it before the fixture is reset, so the
    // handle never outlives the database it points into.
    db::Database db;
    // The same date the fixture clock is set to, so window behaviour tied to "today" and the
    // expectations here agree.
    const QDate today{2001, 3, 15};
    // What the installed menu chooser returns for the "git" menu. Any other menu always gets -1,
    // and init resets this to -1 so a menu row cannot leak its choice into the next slot.
    int menuAnswer = -1;

    // Writes one category-1 row straight into the table. The text fills both notlar, which listed
    // reads back, and birlestir.
    void put(const QDate& tarih, const QString& saat, const QString& text)
    {
        db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, 1)"),
                   {tarih, saat, text, text});
    }
    // Goes through the public opener, as the application would, then runs pending events before
    // looking the window up by its registry name; the calling test checks the pointer it gets
    // back.
    CalendarWindow* open()
    {
        gui::openCalendar();
        QApplication::processEvents();
        return WindowRegistry::instance().find<CalendarWindow>(QString::fromLatin1(WindowRegistry::Calendar));
    }
    // Reads notlar row by row in model order, so a comparison against a QStringList checks the
    // order as well as the content.
    static QStringList listed(CalendarWindow* w)
    {
        QStringList out;
        for (int i = 0; i < w->model()->rowCount(); ++i)
            out << w->model()->rowAt(i)->notlar;
        return out;
    }
    // QCalendarWidget draws its days in an internal QTableView with this object name. Key clicks
    // go to it, and mouse events go to its viewport, because that is where the calendar receives
    // input.
    static QWidget* cells(CalendarWindow* w)
    {
        return w->monthView()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    }
    // Looks the button up by object name, which is how the window's controls are reached without
    // public accessors.
    static QPushButton* button(QWidget* w, const char* name)
    {
        return w->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Text of the newest recorded message; only called after a test has made at least one message
    // appear.
    QString lastText() { return fx->messages().entries.last().text; }

private Q_SLOTS:
    // strictRegistry and authorityPrompt are set so registry misuse and permission questions are
    // both visible to the tests.
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(today, QTime(10, 30));
        o.strictRegistry = true;
        o.authorityPrompt = true;
        fx.emplace(std::move(o));
        db = fx->db();
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::Calendar),
                                   [] { return static_cast<QWidget*>(new CalendarWindow); });
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::Reminders),
                                   [] { return static_cast<QWidget*>(new RemindersWindow); });
        menuAnswer = -1;
        // Replaces the real pop-up menu, so a context-menu request returns at once with menuAnswer
        // instead of waiting for the user.
        CalendarWindow::setMenuChooser([this](const QString& menu) {
            return menu == QLatin1String("git") ? menuAnswer : -1;
        });
        // Inserted at 11:00 before the 09:00 row, so the "birinci, ikinci" order expected later
        // must come from sorting by time, not from insertion order.
        put(today, QStringLiteral("11:00"), QStringLiteral("bugün ikinci"));
        put(today, QStringLiteral("09:00"), QStringLiteral("bugün birinci"));
        put(today.addDays(1), QStringLiteral("08:00"), QStringLiteral("yarın"));
        // Forty days back is 4 February 2001, an earlier month. It only appears in the full list
        // from "< Tümü".
        put(today.addDays(-40), QStringLiteral("08:00"), QStringLiteral("geçen ay"));
    }
    // Undoes init: the chooser is cleared, windows are closed while their factories still exist,
    // then the factories, the handle and the fixture go.
    void cleanup()
    {
        CalendarWindow::setMenuChooser({});
        gui::closeAllWindows();
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::Calendar), {});
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::Reminders), {});
        db = {};
        fx.reset();
    }

    // ------------------------------------------------------------ calendar

    void opensOnTodaysWork()
    {
        CalendarWindow* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Takvim"));
        // The window opens selected on today and lists only today's two rows, 09:00 before 11:00.
        QCOMPARE(w->monthView()->selectedDate(), today);
        QCOMPARE(listed(w), (QStringList{"bugün birinci", "bugün ikinci"}));
        QStringList headers;
        for (int c = 0; c < w->model()->columnCount(); ++c)
            headers << w->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"Tarih", "Saat", "Hatırlatılacak iş"}));
        // close() must succeed, and the registry must then drop the window, so the next open
        // creates a new one.
        QVERIFY(w->close());
        QVERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Calendar)));
    }

    void theDayListFollowsClicksAndKeys()
    {
        CalendarWindow* w = open();
        // A click on a day.
        w->monthView()->setSelectedDate(today.addDays(1));
        // setSelectedDate alone does not emit clicked, so the signal is sent by hand with the same
        // date to act as a real click.
        Q_EMIT w->monthView()->clicked(today.addDays(1));
        QCOMPARE(listed(w), QStringList{"yarın"});
        // A key in the month view lists the day it moves to.
        w->monthView()->setFocus();
        QTest::keyClick(cells(w), Qt::Key_Left);
        QCOMPARE(w->monthView()->selectedDate(), today);
        QCOMPARE(listed(w), (QStringList{"bugün birinci", "bugün ikinci"}));
        QTest::keyClick(cells(w), Qt::Key_Down); // a week on: nothing that day
        QCOMPARE(listed(w), QStringList{});
        // Enter goes back to today first.
        QTest::keyClick(cells(w), Qt::Key_Return);
        QCOMPARE(w->monthView()->selectedDate(), today);
        QCOMPARE(listed(w).size(), 2);
        // Every reminder, in date order; "< Bugün" moves to today and lists it.
        button(w, "tumu")->click();
        QCOMPARE(listed(w), (QStringList{"geçen ay", "bugün birinci", "bugün ikinci", "yarın"}));
        w->monthView()->setSelectedDate(today.addDays(1));
        button(w, "bugunliste")->click();
        QCOMPARE(w->monthView()->selectedDate(), today);
        QCOMPARE(listed(w).size(), 2);
    }

    // days is the expected selection as an offset from today, and each row starts at today + 10.
    // "12" gives 22 and "-3" gives 7. Entries that are not a whole number ("  ", "on", "1,5") keep
    // 10. Menu indexes: 0 goes to today, 2 to +30, 5 to +120; 7, 9 and 10 add 30, 90 and 120 to
    // the chosen date (40, 100, 130); 6 is a separator and keeps 10.
    void movesLeaveTheListAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("days"); // from the start, 10 days after today; 0: no move
        QTest::newRow("days on") << "gitgun" << "12" << 22;
        QTest::newRow("days back") << "gitgun" << "-3" << 7;
        QTest::newRow("plus sign") << "gitgun" << "+1" << 11;
        QTest::newRow("blank") << "gitgun" << "  " << 10;
        QTest::newRow("not a number") << "gitgun" << "on" << 10;
        QTest::newRow("decimal") << "gitgun" << "1,5" << 10;
        QTest::newRow("Enter in the box") << "enter" << "5" << 15;
        // 15 March to 1 May 2001 is 16 + 30 + 1 = 47 days.
        QTest::newRow("picker") << "picker" << "2001-05-01" << int(today.daysTo(QDate(2001, 5, 1)));
        QTest::newRow("today box") << "bugun" << "" << 0;
        QTest::newRow("menu: today") << "menu" << "0" << 0;
        QTest::newRow("menu: today + 30") << "menu" << "2" << 30;
        QTest::newRow("menu: today + 120") << "menu" << "5" << 120;
        QTest::newRow("menu: chosen + 30") << "menu" << "7" << 40;
        QTest::newRow("menu: chosen + 90") << "menu" << "9" << 100;
        QTest::newRow("menu: chosen + 120") << "menu" << "10" << 130;
        QTest::newRow("menu: a separator") << "menu" << "6" << 10;
    }
    void movesLeaveTheListAlone()
    {
        QFETCH(QString, how);
        QFETCH(QString, value);
        QFETCH(int, days);
        CalendarWindow* w = open();
        const QDate start = today.addDays(10);
        w->monthView()->setSelectedDate(start);
        // Taken after the programmatic move to the start date, so the final compare checks only
        // that the move under test changed nothing.
        const QStringList before = listed(w);
        if (how == QLatin1String("gitgun") || how == QLatin1String("enter")) {
            w->daysBox()->setText(value);
            if (how == QLatin1String("enter"))
                QTest::keyClick(w->daysBox(), Qt::Key_Return);
            else
                button(w, "git")->click();
        } else if (how == QLatin1String("picker")) {
            w->datePicker()->setDate(QDate::fromString(value, Qt::ISODate));
        } else if (how == QLatin1String("bugun")) {
            button(w, "bugun")->click();
        } else {
            menuAnswer = value.toInt();
            // Emitting the signal directly runs the window's menu handling. The chooser set in
            // init then answers with menuAnswer.
            Q_EMIT w->monthView()->customContextMenuRequested(QPoint(5, 5));
        }
        QCOMPARE(w->monthView()->selectedDate(), today.addDays(days));
        QCOMPARE(listed(w), before);
        // No message for any row, so input that is not a number is ignored quietly rather than
        // reported.
        QVERIFY(fx->messages().entries.isEmpty());
        // The month shown follows the date.
        QCOMPARE(w->monthView()->monthShown(), today.addDays(days).month());
    }

    // The box takes at most four characters. From five days before the last date, "9999",
    // gun2menu(10) and "-1" from the first date are each refused. The selection stays put and each
    // refusal adds one style-48 message, giving counts 1, 2 and 3.
    void movesStopAtTheCalendarsEnds()
    {
        CalendarWindow* w = open();
        QCOMPARE(w->daysBox()->maxLength(), 4);
        w->monthView()->setSelectedDate(CalendarWindow::lastDate().addDays(-5));
        w->daysBox()->setText(QStringLiteral("9999"));
        button(w, "git")->click();
        QCOMPARE(w->monthView()->selectedDate(), CalendarWindow::lastDate().addDays(-5));
        QCOMPARE(fx->messages().entries.size(), 1);
        QVERIFY(lastText().startsWith(QStringLiteral("Bu tarihe gidilemez")));
        QCOMPARE(fx->messages().entries.last().style, 48);
        w->gun2menu(10);
        QCOMPARE(w->monthView()->selectedDate(), CalendarWindow::lastDate().addDays(-5));
        QCOMPARE(fx->messages().entries.size(), 2);
        w->monthView()->setSelectedDate(CalendarWindow::firstDate());
        w->daysBox()->setText(QStringLiteral("-1"));
        button(w, "git")->click();
        QCOMPARE(w->monthView()->selectedDate(), CalendarWindow::firstDate());
        QCOMPARE(fx->messages().entries.size(), 3);
        // The picker cannot leave the range at all.
        w->datePicker()->setDate(QDate(1700, 1, 1));
        QCOMPARE(w->datePicker()->date(), CalendarWindow::firstDate());
    }

    void theToolTipCountsTheDays()
    {
        CalendarWindow* w = open();
        // 15 March 2001 is day 74 (31 + 28 + 15) and falls in week 11, counting weeks from Sunday.
        QCOMPARE(w->monthToolTip(), QStringLiteral("Seçili tarih : 15 Mart 2001 - Yılın 11. haftası 74. günü... Bugün"));
        w->daysBox()->setText(QStringLiteral("10"));
        button(w, "git")->click();
        QVERIFY(w->monthToolTip().endsWith(QStringLiteral(" Seçili tarihe 10 gün var")));
        w->monthView()->setSelectedDate(today.addDays(-3));
        QVERIFY(w->monthToolTip().endsWith(QStringLiteral(" Seçili tarih üzerinden 3 gün geçti")));
        // Past midnight the same day counts again from the new today.
        core::Clock::setFixed(QDateTime(today.addDays(-2), QTime(0, 1)));
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(static_cast<QTableView*>(cells(w))->viewport(), &move);
        QVERIFY(w->monthToolTip().endsWith(QStringLiteral(" Seçili tarih üzerinden 1 gün geçti")));
    }

    void theListFollowsChangedReminders()
    {
        CalendarWindow* w = open();
        SaveRequest r;
        r.date = today;
        r.time = QTime(7, 0);
        r.text = QStringLiteral("yeni iş");
        // Saved through ReminderBook, not through the window. After events run, the list shows the
        // new 07:00 row first, so the window must follow remindersChanged.
        ReminderBook().save(r, WeekendRule{});
        QApplication::processEvents();
        QCOMPARE(listed(w), (QStringList{"yeni iş", "bugün birinci", "bugün ikinci"}));
    }

    void aDoubleClickOpensTheRemindersOnThatDay()
    {
        // A password plus AuthorityOpenFile5 make opening the reminders window ask first. The
        // fixture answers each question from authorityAnswers.
        core::app().authorityPassword = QStringLiteral("gizli");
        core::Settings().set(core::keys::AuthorityOpenFile5, true);
        CalendarWindow* w = open();
        const QDate day = today.addDays(20);
        w->monthView()->setSelectedDate(day);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(40, 40), QPointF(40, 40), QPointF(40, 40),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Refused: nothing opens.
        fx->authorityAnswers = {false};
        QApplication::sendEvent(static_cast<QTableView*>(cells(w))->viewport(), &dbl);
        QCOMPARE(fx->authorityPrompts(), 1);
        QVERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Reminders)));
        // Granted: the reminders window on the day the first click chose.
        fx->authorityAnswers = {true};
        // The date is selected again before the second event, so the expected day is exactly the
        // one chosen here.
        w->monthView()->setSelectedDate(day);
        QApplication::sendEvent(static_cast<QTableView*>(cells(w))->viewport(), &dbl);
        auto* rw = WindowRegistry::instance().find<RemindersWindow>(QString::fromLatin1(WindowRegistry::Reminders));
        QVERIFY(rw);
        QCOMPARE(rw->monthView()->selectedDate(), day);
        // Open already: no second question, the new day.
        w->monthView()->setSelectedDate(day.addDays(1));
        QApplication::sendEvent(static_cast<QTableView*>(cells(w))->viewport(), &dbl);
        // With the reminders window already open, the prompt count stays at 2. The open window
        // simply moves to the next day.
        QCOMPARE(fx->authorityPrompts(), 2);
        QCOMPARE(rw->monthView()->selectedDate(), day.addDays(1));
    }

    // ------------------------------------------------------------ holidays page

    void theYearCalendarButtonOpensTheCalendar()
    {
        auto* rw = qobject_cast<RemindersWindow*>(gui::openReminders());
        QVERIFY(rw);
        // The year-calendar button on the reminders window must be enabled and must open the
        // calendar window.
        QPushButton* b = button(rw, "yilliktakvim");
        QVERIFY(b->isEnabled());
        b->click();
        QVERIFY(WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Calendar)));
    }

    void theHolidaysPageListsTheYearShown()
    {
        auto* rw = qobject_cast<RemindersWindow*>(gui::openReminders());
        QVERIFY(rw);
        HolidaysPage* page = rw->holidaysPage();
        QTreeWidget* list = page->list();
        auto names = [list] {
            QStringList out;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                out << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
            return out;
        };
        QCOMPARE(page->tabs()->count(), 3);
        QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Bayramlar"));
        QCOMPARE(page->tabs()->tabText(1), QStringLiteral("Dini günler"));
        QCOMPARE(page->tabs()->tabText(2), QStringLiteral("Mali yükümlülükler"));
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Tarih"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Özel günler"));
        QCOMPARE(list->toolTip(), religiousDatesNote());
        // The list starts empty and is filled only when the holidays page becomes current.
        QCOMPARE(list->topLevelItemCount(), 0); // filled when the page is chosen

        rw->pages()->setCurrentIndex(RemindersWindow::HolidayPage);
        // 2001 has six holidays: four fixed national days, then Ramazan Bayramı (17 December) and
        // Kurban Bayramı.
        QCOMPARE(list->topLevelItemCount(), 6);
        QCOMPARE(names().first(), QStringLiteral("23 Nisan 2001 Pazartesi | Ulusal Egemenlik ve Çocuk Bayramı"));
        QCOMPARE(names().at(4), QStringLiteral("17 Aralık 2001 Pazartesi | Ramazan Bayramı"));
        // A sub-tab.
        page->tabs()->setCurrentIndex(HolidaysPage::ReligiousTab);
        // The religious sub-tab has seven rows. Regaip Kandili, the third, is 20 September 2001, a
        // Thursday.
        QCOMPARE(list->topLevelItemCount(), 7);
        QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("Regaip Kandili"));
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("20 Eylül 2001 Perşembe"));
        // The month view moves into another year: the page follows.
        rw->monthView()->setSelectedDate(QDate(2025, 6, 25));
        QCOMPARE(page->shown().year(), 2025);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            QVERIFY(list->topLevelItem(i)->text(0).contains(QStringLiteral("2025")));
        // Within the same year it stays as it was.
        rw->monthView()->setSelectedDate(QDate(2025, 1, 2));
        // A new date in the already shown year does not refill the list, so shown() keeps 25 June
        // 2025.
        QCOMPARE(page->shown(), QDate(2025, 6, 25));
        // "Yeni" (when run on the page) lists the year of today again.
        rw->yeni();
        QCOMPARE(page->shown(), today);
        page->tabs()->setCurrentIndex(HolidaysPage::HolidaysTab);
        QVERIFY(names().at(5).endsWith(QStringLiteral("Kurban Bayramı")));
        QVERIFY(names().at(5).contains(QStringLiteral("2001")));
    }

    void theTaxTreeFromAPreparedFile()
    {
        // The file is placed in the user's application directory before the window opens, so the
        // first visit to the tax tab reads it.
        QVERIFY(testkit::writeFile(fx->home().appDir() + "mali.rmn",
                                   "\"kurumlar\",\"Kurumlar vergisi\",,17,,,,,,,,,,,,\n"
                                   ",,30,17,-,-,-,4,-,-,-,-,-,-,-,-\n"
                                   "\"x\",\"Ay sonu\",,3,,,,,,,,,,,,\n"
                                   ",,31,3,-,-,-,-,-,6,-,-,-,-,-,-\n"));
        auto* rw = qobject_cast<RemindersWindow*>(gui::openReminders());
        rw->pages()->setCurrentIndex(RemindersWindow::HolidayPage);
        HolidaysPage* page = rw->holidaysPage();
        page->tabs()->setCurrentIndex(HolidaysPage::TaxTab);
        QTreeWidget* tree = page->taxTree();
        // On the tax tab the tree replaces the date list, so only the tree is visible.
        QVERIFY(tree->isVisible());
        QVERIFY(!page->list()->isVisible());
        // Two groups are expected. The first has a description child and a dated child (30 April
        // 2001); the second group's first child is 2 July 2001. No message is raised.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Kurumlar vergisi"));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Nisan sonuna kadar beyanname verilir"));
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("30 Nisan 2001 Pazartesi"));
        QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("02 Temmuz 2001 Pazartesi"));
        QVERIFY(fx->messages().entries.isEmpty());
    }

    void brokenAndMissingTaxFiles()
    {
        auto* rw = qobject_cast<RemindersWindow*>(gui::openReminders());
        rw->pages()->setCurrentIndex(RemindersWindow::HolidayPage);
        HolidaysPage* page = rw->holidaysPage();
        // A broken line: the message, the groups before it stay.
        QVERIFY(testkit::writeFile(fx->home().appDir() + "mali.rmn",
                                   "\"a\",\"A\",,3,,,,,,,,,,,,\n"
                                   ",,10,3,1,-,-,-,-,-,-,-,-,-,-,-\n"
                                   ",,10,3,14,-,-,-,-,-,-,-,-,-,-,-\n"
                                   "\"b\",\"B\",,3,,,,,,,,,,,,\n"));
        // With the broken line in the file, the tree keeps only group A with one child, and B
        // never appears. One error message is raised with its fixed text, title, animation and
        // style 48.
        page->tabs()->setCurrentIndex(HolidaysPage::TaxTab);
        QCOMPARE(page->taxTree()->topLevelItemCount(), 1);
        QCOMPARE(page->taxTree()->topLevelItem(0)->childCount(), 1);
        QCOMPARE(fx->messages().entries.size(), 1);
        QCOMPARE(lastText(), brokenTaxCalendarMessage());
        QCOMPARE(fx->messages().entries.last().title, QStringLiteral("Hata"));
        QCOMPARE(fx->messages().entries.last().animation, QStringLiteral("Surprised"));
        QCOMPARE(fx->messages().entries.last().style, 48);
        // No file of the user's and none shipped: an empty tree, no message.
        QVERIFY(QFile::remove(fx->home().appDir() + "mali.rmn"));
        // For the rest of the scope the shared directory points at a path holding no tax file, so
        // there is neither a user file nor a shipped one.
        testkit::ScopedEnv noShare("AJANDA_SHARE_DIR", fx->home().path("bos"));
        // Leaving the tab and coming back forces a reread. The tree ends up empty, and the message
        // count stays at 1.
        page->tabs()->setCurrentIndex(HolidaysPage::HolidaysTab);
        page->tabs()->setCurrentIndex(HolidaysPage::TaxTab);
        QCOMPARE(page->taxTree()->topLevelItemCount(), 0);
        QCOMPARE(fx->messages().entries.size(), 1);
    }
};

// QTEST_MAIN builds a full QApplication, which these widget tests need. The moc include is there
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestCalendarWindow)
#include "test_calendarwindow.moc"
