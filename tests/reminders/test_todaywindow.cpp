// The window "Yapılacak işler !!!" in a main window: its place at the top
// right of the working area as the side panel comes and goes, opening after
// a frame resize, the tabs, deleting and marking the selected item (with the
// authority flag), the pop-up menu's rules and orders, showing an item in
// the reminders window, and its keys.

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "reminders/gui/RemindersWindow.h"
#include "reminders/gui/TodayListModel.h"
#include "reminders/gui/TodayWindow.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"

#include <QLabel>
#include <QTreeView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;
using core::WindowRegistry;

// Each test gets a fresh fixture and a real main window; TodayWindow's menu chooser and launcher
// are static hooks, so cleanup resets them.
class TestTodayWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;
    // Owned here and reset in cleanup only after every child window is closed.
    std::unique_ptr<gui::MainWindow> frame;
    const QDate today{2026, 3, 12};
    // One entry for each time the pop-up menu was asked for, holding the enabled flags it was
    // given.
    QList<QList<bool>> menus;
    // The entry the chooser returns; a test sets it to pick a menu entry without a real pop-up.
    int menuAnswer = -1;

    // kategori defaults to 1 (not done); the new rowid is returned so tests can address the row.
    qint64 put(const QDate& tarih, const QString& saat, const QString& text, const QVariant& kategori = 1)
    {
        db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, ?)"),
                   {tarih, saat, text, text, kategori});
        return db.lastInsertRowId();
    }
    // Counts every row in the table, whatever tab it falls in.
    int rows() const { return db.scalar(QStringLiteral("SELECT count(*) FROM unutma")).toInt(); }
    // Opens the list through the same path the application uses, lets events run so the frame host
    // can place it, then looks it up by its registry key; the result can be null when the window
    // has already closed itself.
    TodayWindow* open()
    {
        gui::openTodayList();
        QApplication::processEvents();
        fx->messages().clear(); // the main window's greeting
        return WindowRegistry::instance().find<TodayWindow>(QString::fromLatin1(WindowRegistry::TodayList));
    }
    // The display text of each row of the current tab, in model order.
    QStringList shown(TodayWindow* w) const
    {
        QStringList out;
        for (int i = 0; i < w->model()->rowCount(); ++i)
            out << w->model()->index(i).data().toString();
        return out;
    }
    // Null unless the window sits in an MDI sub-window.
    QMdiSubWindow* subOf(TodayWindow* w) const { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

private Q_SLOTS:
    void init()
    {
        testkit::AgendaFixture::Options o;
        // A fixed now at 10:30:20 on the test date keeps the tab split and the date label stable.
        o.now = QDateTime(today, QTime(10, 30, 20));
        o.authorityPrompt = true;
        o.strictRegistry = true;
        fx.emplace(std::move(o));
        db = fx->db();
        frame = std::make_unique<gui::MainWindow>();
        gui::MainWindow* f = frame.get();
        // Each window that is opened is added to this main window under its objectName.
        gui::setFrameHost([f](QWidget* child) { f->addChildWindow(child, child->objectName()); });
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::TodayList), [] {
            return static_cast<QWidget*>(new TodayWindow);
        });
        // The reminders window is named with its registry key, which the frame host uses when
        // adding it.
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::Reminders), [] {
            auto* w = new RemindersWindow;
            w->setObjectName(QString::fromLatin1(WindowRegistry::Reminders));
            return static_cast<QWidget*>(w);
        });
        // Normal state and a fixed size give a known working area, and waiting for exposure makes
        // the geometry checks meaningful.
        frame->setWindowState(Qt::WindowNoState);
        frame->resize(1024, 768);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        menus.clear();
        menuAnswer = -1;
        // Replaces the pop-up with a recorder, so right-click tests never block on a real menu.
        TodayWindow::setMenuChooser([this](const QList<bool>& enabled) {
            menus << enabled;
            return menuAnswer;
        });
    }
    void cleanup()
    {
        // The static hooks are cleared first so the next test does not inherit them; windows close
        // before the frame is destroyed, and db is dropped before the fixture.
        TodayWindow::setMenuChooser({});
        TodayWindow::setLauncher({});
        gui::closeAllWindows();
        frame.reset();
        gui::setFrameHost({});
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::TodayList), {});
        gui::registerWindowFactory(QString::fromLatin1(WindowRegistry::Reminders), {});
        db = {};
        fx.reset();
    }

    // ------------------------------------------------------------ place

    void itStandsAtTheTopRightAndFollowsTheSidePanel()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        frame->setSidePanelHidden(false);
        TodayWindow* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Yapılacak işler !!!"));
        // A lambda because the viewport changes size as the side panel comes and goes, so it must
        // be read again on each use.
        const auto area = [this] { return frame->mdiArea()->viewport()->size(); };
        // Placing happens through events, so the check retries until the geometry settles.
        QTRY_COMPARE(subOf(w)->geometry(), todayHomeRect(area()));
        const int shownLeft = subOf(w)->x();
        frame->setSidePanelHidden(true);
        // Hiding the panel widens the working area, so the home rectangle moves right.
        QTRY_VERIFY(subOf(w)->x() > shownLeft);
        QTRY_COMPARE(subOf(w)->geometry(), todayHomeRect(area()));
        frame->setSidePanelHidden(false);
        QTRY_COMPARE(subOf(w)->x(), shownLeft);
        // The frame resized: it keeps 4000 twips from the right edge.
        frame->resize(900, 700);
        QTRY_COMPARE(subOf(w)->geometry(), todayHomeRect(area()));
    }

    // Menu entries 9 and 10 pick the wide and tall places, 11 maximises, and 12 restores the home
    // place.
    void theMenusPlaces()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        TodayWindow* w = open();
        const QSize area = frame->mdiArea()->viewport()->size();
        w->kisayolmenu(9);
        QCOMPARE(subOf(w)->geometry(), todayWideRect(area));
        w->kisayolmenu(10);
        QCOMPARE(subOf(w)->geometry(), todayTallRect(area));
        w->kisayolmenu(11);
        QVERIFY(subOf(w)->isMaximized());
        w->kisayolmenu(12);
        QVERIFY(!subOf(w)->isMaximized());
        QCOMPARE(subOf(w)->geometry(), todayHomeRect(area));
    }

    void aFrameResizeOpensIt_data()
    {
        QTest::addColumn<bool>("rowsThere");
        QTest::addColumn<QString>("reminderform");
        QTest::addColumn<bool>("opens");
        QTest::newRow("rows, on") << true << "1" << true;
        QTest::newRow("rows, off") << true << "0" << false;
        QTest::newRow("no rows") << false << "1" << false;
    }
    // The row is five days ahead, in no tab but Later, so any row at all is enough for a resize to
    // open the list when ReminderForm is "1".
    void aFrameResizeOpensIt()
    {
        QFETCH(bool, rowsThere);
        QFETCH(QString, reminderform);
        QFETCH(bool, opens);
        if (rowsThere)
            put(today.addDays(5), QStringLiteral("09:00"), QStringLiteral("a"));
        core::Settings().set(core::keys::ReminderForm, reminderform);
        // The frame must be watched before the resize for the resize to count.
        TodayWindow::watchFrame(frame.get());
        frame->resize(1000, 740);
        QApplication::processEvents();
        QApplication::processEvents();
        QCOMPARE(WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::TodayList)), opens);
    }

    // ------------------------------------------------------------ lists

    void kontrolClosesOnAnEmptyTable()
    {
        // With no rows the window closes itself, and not at once, so the check retries.
        TodayWindow* w = open();
        QTRY_VERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::TodayList)));
        Q_UNUSED(w);
    }

    // Yesterday's row goes only to "until today" and the done row only to the Done tab, because by
    // default past rows are left out and done rows hidden.
    void tabsAndTheirRows()
    {
        put(today.addDays(-1), QStringLiteral("09:00"), QStringLiteral("dün"));
        put(today, QStringLiteral("09:00"), QStringLiteral("bugün"));
        put(today, QStringLiteral("12:00"), QStringLiteral("boş kategori"), QVariant());
        put(today.addDays(1), QStringLiteral("09:00"), QStringLiteral("yarın"));
        put(today.addDays(9), QStringLiteral("09:00"), QStringLiteral("sonra"));
        put(today, QStringLiteral("08:00"), QStringLiteral("yapıldı"), 2);
        TodayWindow* w = open();
        QCOMPARE(w->tabs()->count(), 5);
        QCOMPARE(w->tabs()->tabText(0), QStringLiteral("&Bugün"));
        QCOMPARE(w->tabs()->tabToolTip(4), QStringLiteral("Yapıldı olarak imlenen işler"));
        QCOMPARE(shown(w), (QStringList{"bugün", "boş kategori"}));
        // The label shows the fixed date as dd.MM.yyyy.
        QCOMPARE(w->dateLabel()->text(), QStringLiteral("12.03.2026"));
        const QStringList expected[] = {{"bugün", "boş kategori"}, {"dün"}, {"yarın"}, {"sonra"}, {"yapıldı"}};
        for (int t = 0; t < 5; ++t) {
            w->tabs()->setCurrentIndex(t);
            QCOMPARE(shown(w), expected[t]);
        }
        // An empty category has the icon of 1.
        w->tabs()->setCurrentIndex(0);
        // Row 1 is "boş kategori", whose empty category is drawn with the icon of category 1.
        QCOMPARE(w->model()->index(1).data(TodayListModel::CategoryRole).toInt(), 1);
    }

    // Saving through ReminderBook refills the open list at once; the raw DELETE refills nothing,
    // then ReminderBook's remove of a refills again, finds no rows left and closes the window.
    void aChangeElsewhereRefillsAndTheLastDeletionCloses()
    {
        const qint64 a = put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        TodayWindow* w = open();
        // The window may be deleted when it closes, so a QPointer is checked instead of the raw
        // pointer.
        QPointer<TodayWindow> guard(w);
        ReminderBook(db).save({today, QTime(11, 0), QStringLiteral("b"), 1, false, {}, Unit::Month}, WeekendRule{});
        QCOMPARE(shown(w).size(), 2);
        db.execute(QStringLiteral("DELETE FROM unutma WHERE notlar = 'b'"));
        ReminderBook(db).remove(a);
        QTRY_VERIFY(!guard || !guard->isVisible());
    }

    // ------------------------------------------------------------ deleting

    void deleteAsksAndRemoves_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAsksAndRemoves()
    {
        QFETCH(bool, yes);
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        put(today, QStringLiteral("10:00"), QStringLiteral("b"));
        TodayWindow* w = open();
        // Selects b, so the question names it and only it can be removed.
        w->list()->setCurrentIndex(w->model()->index(1));
        fx->messages().answers = {yes ? core::Answer::Yes : core::Answer::No};
        QTest::keyClick(w->list(), Qt::Key_Delete);
        const auto entries = fx->messages().messages();
        QCOMPARE(entries.size(), 1);
        // The question is the row's text, a newline, then the fixed warning; its default answer is
        // No.
        QCOMPARE(entries.first().text, QStringLiteral("b\nBu kaydı TAMAMEN silmek istediğinize emin misiniz ?.."));
        QCOMPARE(entries.first().title, QStringLiteral("Yapılacak işler"));
        QCOMPARE(entries.first().defaultAnswer, core::Answer::No);
        QCOMPARE(rows(), yes ? 1 : 2);
        QCOMPARE(shown(w), yes ? QStringList{"a"} : (QStringList{"a", "b"}));
    }

    void aRefusedAuthorityDeletesNothing_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("refused") << false;
        QTest::newRow("granted") << true;
    }
    void aRefusedAuthorityDeletesNothing()
    {
        QFETCH(bool, granted);
        // With a password set and AuthorityCorrectErase2 on, deleting asks for authority first;
        // menu entry 1 is the delete entry.
        core::app().authorityPassword = QStringLiteral("gizli");
        core::Settings().set(core::keys::AuthorityCorrectErase2, true);
        fx->authorityAnswers = {granted};
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        put(today, QStringLiteral("10:00"), QStringLiteral("b"));
        TodayWindow* w = open();
        fx->messages().answers = {core::Answer::Yes};
        w->kisayolmenu(1);
        QCOMPARE(fx->authorityPrompts(), 1);
        QCOMPARE(fx->messages().messages().size(), granted ? 1 : 0); // no question after a refusal
        QCOMPARE(rows(), granted ? 1 : 2);
    }

    // The window still shows a after its row is gone, yet delete (1), mark (2) and show (0) change
    // nothing even with Yes queued: only "later" stays, and no reminders window opens.
    void anItemWhoseRowIsGoneDoesNothing()
    {
        const qint64 a = put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        put(today.addDays(3), QStringLiteral("09:00"), QStringLiteral("later"));
        TodayWindow* w = open();
        db.execute(QStringLiteral("DELETE FROM unutma WHERE rowid = ?"), {a}); // no notification
        QCOMPARE(shown(w), QStringList{"a"});
        fx->messages().answers = {core::Answer::Yes};
        w->kisayolmenu(1);
        w->kisayolmenu(2);
        w->kisayolmenu(0);
        QCOMPARE(rows(), 1);
        QVERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Reminders)));
    }

    // ------------------------------------------------------------ marking, showing

    void markDoneGivesTheIcon()
    {
        // Marking a row with an empty category stores 2 in the table and in the model's
        // CategoryRole.
        const qint64 a = put(today, QStringLiteral("09:00"), QStringLiteral("a"), QVariant());
        TodayWindow* w = open();
        w->kisayolmenu(2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT kategori FROM unutma WHERE rowid = ?"), {a}).toInt(), 2);
        QCOMPARE(w->model()->index(0).data(TodayListModel::CategoryRole).toInt(), 2);
        // Already done: the menu entry is off.
        w->list()->setCurrentIndex(w->model()->index(0));
        // Entry 2 (mark done) is off once the selected row is already done.
        QVERIFY(!w->menuEnabled().at(2));
    }

    void showOpensTheRemindersWindowAtTheRow()
    {
        put(today, QStringLiteral("08:00"), QStringLiteral("a"));
        const qint64 b = put(today, QStringLiteral("09:00"), QStringLiteral("b"));
        TodayWindow* w = open();
        w->list()->setCurrentIndex(w->model()->index(1));
        const QRect itemRect = w->list()->visualRect(w->model()->index(1));
        // The click selects row b, and the double-click opens the reminders window at that row on
        // its grid page.
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, itemRect.center());
        QTest::mouseDClick(w->list()->viewport(), Qt::LeftButton, {}, itemRect.center());
        auto* rw = WindowRegistry::instance().find<RemindersWindow>(QString::fromLatin1(WindowRegistry::Reminders));
        QVERIFY(rw);
        QVERIFY(rw->currentRow());
        QCOMPARE(rw->currentRow()->rowid, b);
        QCOMPARE(rw->pages()->currentIndex(), int(RemindersWindow::GridPage));
    }

    void showAsksAuthorityForAClosedRemindersWindow()
    {
        // With AuthorityOpenFile5 on, opening the closed reminders window asks for authority; a
        // refusal leaves it closed, and entry 3 then opens it once authority is granted.
        core::app().authorityPassword = QStringLiteral("gizli");
        core::Settings().set(core::keys::AuthorityOpenFile5, true);
        fx->authorityAnswers = {false};
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        TodayWindow* w = open();
        w->kisayolmenu(0);
        QCOMPARE(fx->authorityPrompts(), 1);
        QVERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Reminders)));
        fx->authorityAnswers = {true};
        w->kisayolmenu(3); // a new reminder: the reminders window with an empty form
        QVERIFY(WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::Reminders)));
    }

    // ------------------------------------------------------------ menu

    void menuRules()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        put(today.addDays(-2), QStringLiteral("09:00"), QStringLiteral("done"), 2);
        TodayWindow* w = open();
        // Turns the enabled flags at the given indices into a string of '1' and '0', one character
        // per index.
        auto on = [](const QList<bool>& e, std::initializer_list<int> idx) {
            QString s;
            for (int i : idx)
                s += e.at(i) ? QLatin1Char('1') : QLatin1Char('0');
            return s;
        };
        // Entries 0, 1, 2, 3, 5, 6, 7.
        QCOMPARE(on(w->menuEnabled(), {0, 1, 2, 3, 5, 6, 7}), QStringLiteral("1111111"));
        w->setCurrentTab(TodayTab::Done);
        // On the Done tab, entries 2 (mark done) and 7 (order by category) are off.
        QCOMPARE(on(w->menuEnabled(), {0, 1, 2, 3, 5, 6, 7}), QStringLiteral("1101110"));
        w->setCurrentTab(TodayTab::Tomorrow); // empty
        // On an empty tab, entries 0, 1 and 2 and the three orders (5, 6, 7) are off; 3, 9, 12 and
        // 16 stay on.
        QCOMPARE(on(w->menuEnabled(), {0, 1, 2, 3, 5, 6, 7, 9, 12, 16}), QStringLiteral("0001000111"));
        // The right button pops the menu with the same rules.
        Q_EMIT w->list()->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.first(), w->menuEnabled());
    }

    void orders()
    {
        put(today, QStringLiteral("11:00"), QStringLiteral("a"), 9);
        put(today.addDays(-1), QStringLiteral("10:00"), QStringLiteral("b"), 3);
        put(today.addDays(-1), QStringLiteral("12:00"), QStringLiteral("c"), QVariant());
        // RemindAll "1" brings yesterday's rows into the Today tab: by date b (yesterday 10:00), c
        // (yesterday 12:00), a (today).
        core::Settings().set(core::keys::RemindAll, QStringLiteral("1"));
        TodayWindow* w = open();
        QCOMPARE(shown(w), (QStringList{"b", "c", "a"}));
        menuAnswer = 6; // "Saate göre sırala", through the pop-up
        Q_EMIT w->list()->customContextMenuRequested(QPoint(5, 5));
        // By time only: 10:00 b, 11:00 a, 12:00 c.
        QCOMPARE(shown(w), (QStringList{"b", "a", "c"}));
        w->kisayolmenu(7);
        // Entry 7 orders by category: c (empty, so 1), b (3), a (9); entry 5 then brings back the
        // date order.
        QCOMPARE(shown(w), (QStringList{"c", "b", "a"}));
        w->kisayolmenu(5);
        QCOMPARE(shown(w), (QStringList{"b", "c", "a"}));
    }

    void settingsDoesNothingWithoutTheSettingsWindow()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        TodayWindow* w = open();
        // No settings window is registered, so entries 14 and 16 do nothing and show no message.
        w->kisayolmenu(14);
        w->kisayolmenu(16);
        QVERIFY(fx->messages().entries.isEmpty());
    }

    // ------------------------------------------------------------ keys and labels

    void escCloses()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        TodayWindow* w = open();
        QPointer<TodayWindow> guard(w);
        // Escape pressed on the tab bar closes the whole window.
        QTest::keyClick(w->tabs(), Qt::Key_Escape);
        QVERIFY(!WindowRegistry::instance().isOpen(QString::fromLatin1(WindowRegistry::TodayList)));
    }

    void namesKeysAndTabOrder()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        TodayWindow* w = open();
        for (QWidget* c : {static_cast<QWidget*>(w->tabs()), static_cast<QWidget*>(w->list()),
                           static_cast<QWidget*>(w->dateLabel()), static_cast<QWidget*>(w->timeLabel())})
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        QSet<QChar> keys;
        // Each captioned tab has a '&' mnemonic, and the four letters (b, u, y, d) must differ so
        // each key reaches one tab.
        for (int i = 0; i < 4; ++i) {
            const QString t = w->tabs()->tabText(i);
            const int amp = t.indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0, qPrintable(t));
            keys.insert(t.at(amp + 1).toLower());
        }
        QCOMPARE(keys.size(), 4);
        QVERIFY(!w->tabs()->accessibleTabName(4).isEmpty()); // the icon-only tab
        w->tabs()->setFocus();
        // Starting from the tabs, focus passes only between the tabs and the list, found by their
        // object names.
        QCOMPARE(testkit::tabWalk(w, {w->tabs(), w->list()}, 4), (QStringList{"sekmeler", "liste"}));
    }

    void labelsAndTips()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("a"));
        TodayWindow* w = open();
        // 12 March 2026 is day 71 (31 + 28 + 12) and, with week 2 opening on 4 January, falls in
        // week 11.
        QCOMPARE(w->dateLabel()->toolTip(), QStringLiteral("12 Mart 2026 Perşembe - Yılın 11. haftası 71. günü..."));
        QTest::mouseMove(w->list()->viewport(), QPoint(5, 5));
        QCOMPARE(w->list()->toolTip(), QStringLiteral("a"));
        QStringList started;
        // Records the program instead of starting it and reports success.
        TodayWindow::setLauncher([&](const QString& program, const QStringList&) {
            started << program;
            return true;
        });
        QTest::mouseClick(w->timeLabel(), Qt::LeftButton);
        // A launch is expected only where the date-and-time tool exists on this machine's PATH.
        QCOMPARE(started.size(), dateTimeSettingsCommand().isEmpty() ? 0 : 1);
        // The calendar does not exist yet: a click on the date does nothing.
        QTest::mouseClick(w->dateLabel(), Qt::LeftButton);
        QVERIFY(fx->messages().entries.isEmpty());
    }
};

// A full QApplication, since real windows are shown and clicked.
QTEST_MAIN(TestTodayWindow)
#include "test_todaywindow.moc"
