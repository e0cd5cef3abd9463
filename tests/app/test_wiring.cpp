// The main program's wiring: every working window that exists opens from
// its menu entries and bar buttons, inside the main window, once.
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/CashBoxWindow.h"
#include "app/Wiring.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "reminders/gui/RemindersWindow.h"
#include "trade/gui/RatesWindow.h"
#include "trade/gui/TradeWindow.h"

#include "core/gui/AboutWindow.h"
#include "core/gui/HelpWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QToolBox>
#include <QToolButton>
#include <QMdiSubWindow>
#include <QtTest>

using namespace ajanda;
using core::WindowRegistry;

namespace {

// The visible top-level window of a class, if any.
template <class W>
W* shownWindow()
{
    // Help and about windows appear as top-level widgets rather than MDI sub-windows, so they are
    // looked for here. A hidden instance of the class is passed over, and the first visible one is
    // returned.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(t); w && w->isVisible())
            return w;
    return nullptr;
}

// Compares the full text, including the & that marks the mnemonic. For example, "Ka&pat" matches,
// but "Kapat" does not.
QPushButton* buttonWithText(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// Each test builds a fresh fixture and main window, configured by the program's own wiring.
// Commands are then driven by name, through bar buttons, keys, list items or accessibility
// actions, and the results are checked in the window registry and the MDI area.
class TestWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Unlike the bounds test, the window is only shown, with no resize or wait. Tests that need
    // keyboard focus wait for activation themselves.
    void init()
    {
        m_fx.emplace();
        // These point into the fixture. They are cleared in cleanup before the fixture is reset.
        m_home = &m_fx->home();
        m_rec = &m_fx->messages();
        m_window = std::make_unique<gui::MainWindow>();
        app::configureMainWindow(m_window.get());
        m_window->show();
    }

    void cleanup()
    {
        // Help and about windows are top-level widgets outside the MDI area, so they are closed
        // here one by one.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<gui::HelpWindow*>(t) || qobject_cast<gui::AboutWindow*>(t))
                t->close();
        // Any deletion queued by those closes runs now, while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gui::closeAllWindows();
        m_window.reset();
        m_rec = nullptr;
        m_home = nullptr;
        m_fx.reset();
    }

    // Pairs each command with the registry name it should fill and the fully qualified class name
    // reported by the window's metaObject.
    void windowsOpenFromTheirCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("className");
        QTest::newRow("rates menu") << "kurlar" << WindowRegistry::Rates << "ajanda::trade::RatesWindow";
        QTest::newRow("cash box") << "kasa" << WindowRegistry::CashBox << "ajanda::accounts::CashBoxWindow";
        QTest::newRow("address book") << "adres" << WindowRegistry::AddressBook << "ajanda::contacts::AddressBookWindow";
        QTest::newRow("telephone") << "telefon" << WindowRegistry::Dialer << "ajanda::contacts::DialerWindow";
        QTest::newRow("telephone codes") << "alankodlari" << WindowRegistry::AreaCodes << "ajanda::contacts::AreaCodesWindow";
        // Five different commands lead to the same accounts window. accountsOpenOnTheChosenPage
        // checks that they differ in the page shown.
        QTest::newRow("expenses") << "giderler" << WindowRegistry::Accounts << "ajanda::accounts::AccountsWindow";
        QTest::newRow("incomes") << "gelirler" << WindowRegistry::Accounts << "ajanda::accounts::AccountsWindow";
        QTest::newRow("cheques and notes") << "ceksenet" << WindowRegistry::Accounts << "ajanda::accounts::AccountsWindow";
        QTest::newRow("banks") << "banka" << WindowRegistry::Accounts << "ajanda::accounts::AccountsWindow";
        QTest::newRow("credit cards") << "kredi" << WindowRegistry::Accounts << "ajanda::accounts::AccountsWindow";
        QTest::newRow("stocks") << "stoklar" << WindowRegistry::Stocks << "ajanda::trade::TradeWindow";
        QTest::newRow("reminders") << "hatirlat" << WindowRegistry::Reminders << "ajanda::reminders::RemindersWindow";
        QTest::newRow("calendar") << "takvim" << WindowRegistry::Calendar << "ajanda::reminders::CalendarWindow";
        QTest::newRow("calculator") << "hesapmakinesi" << WindowRegistry::Calculator
                                    << "ajanda::tools::CalculatorWindow";
        QTest::newRow("settings") << "ayarlar" << WindowRegistry::Settings << "ajanda::gui::SettingsWindow";
        QTest::newRow("settings, assistant entry") << "asistanayar" << WindowRegistry::Settings
                                                   << "ajanda::gui::SettingsWindow";
        QTest::newRow("reports") << "raporlarac" << WindowRegistry::Reports << "ajanda::reports::ReportsWindow";
        QTest::newRow("secret information") << "gizli" << WindowRegistry::Secret << "ajanda::tools::SecretWindow";
        QTest::newRow("world clocks") << "dunyasaatleri" << "dunyasaatleri" << "ajanda::tools::WorldClockWindow";
        QTest::newRow("unit analysis") << "birimanaliz" << "birimanaliz" << "ajanda::accounts::AnalysisWindow";
        QTest::newRow("income-expense analysis") << "gelirgideranaliz" << "gelirgideranaliz"
                                                 << "ajanda::accounts::AnalysisWindow";
        // Four commands share the single "dosyalar" window.
        QTest::newRow("new agenda") << "yeniaj" << "dosyalar" << "ajanda::tools::AgendaFilesWindow";
        QTest::newRow("open agenda") << "ajandaac" << "dosyalar" << "ajanda::tools::AgendaFilesWindow";
        QTest::newRow("take data") << "verial" << "dosyalar" << "ajanda::tools::AgendaFilesWindow";
        QTest::newRow("agenda files") << "dosyalarac" << "dosyalar" << "ajanda::tools::AgendaFilesWindow";
    }

    // Each command must be enabled and must register a window of the expected class in exactly one
    // sub-window. Triggering the same command a second time must not add another sub-window.
    void windowsOpenFromTheirCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, className);
        QVERIFY2(m_window->isCommandEnabled(command), qPrintable(command));
        m_window->trigger(command);
        QObject* w = WindowRegistry::instance().window(window);
        QVERIFY(w);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
        QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
        m_window->trigger(command); // a second time brings the same window forward
        QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
        // An empty agenda may only lack rates; an animation of the assistant
        // without text (the address book's "Read") is no message.
        for (const auto& m : m_rec->messages())
            if (!m.text.isEmpty())
                QCOMPARE(m.title, QString("Kurlar dosyasında kayıt yok"));
    }

    void barButtonOpensItsWindow()
    {
        // The button is looked up by its object name, not by its caption.
        QToolButton* b = m_window->barButton(QStringLiteral("fiyatlar"));
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        b->click();
        QVERIFY(WindowRegistry::instance().isOpen(WindowRegistry::Rates));
        // The button's checked state follows its window being open, not just the click.
        QVERIFY(b->isChecked()); // pressed while its window is open
    }

    // Triggering a second accounts command reuses the open window, so the same pointer is still
    // valid afterwards.
    void accountsOpenOnTheChosenPage()
    {
        m_window->trigger(QStringLiteral("gelirler"));
        auto* accounts = WindowRegistry::instance().find<accounts::AccountsWindow>(WindowRegistry::Accounts);
        QVERIFY(accounts);
        // The incomes page is read at run time rather than hard-coded, so the test depends only on
        // the two commands showing different pages.
        const int incomes = accounts->currentPage();
        m_window->trigger(QStringLiteral("giderler"));
        QVERIFY(accounts->currentPage() != incomes);
    }

    // The report buttons of other windows, and the main window's report
    // menu entries, open the reports window on their page.
    void reportButtonsOpenTheirPage_data()
    {
        QTest::addColumn<QString>("command"); // opens the window holding the button; empty: the menu entry
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        // The page column is compared with the reports window's "currentPage" property.
        QTest::newRow("expenses") << "giderler" << WindowRegistry::Accounts << "rapor" << 1;
        QTest::newRow("incomes") << "gelirler" << WindowRegistry::Accounts << "rapor2" << 2;
        QTest::newRow("current accounts") << "cari" << WindowRegistry::Accounts << "carirapor" << 6;
        QTest::newRow("purchases and sales") << "stoklar" << WindowRegistry::Stocks << "rapor" << 5;
        QTest::newRow("reminders") << "hatirlat" << WindowRegistry::Reminders << "rapor" << 10;
        // With command and window empty, the button column names a main-window command that is
        // triggered directly.
        QTest::newRow("menu, cash") << "" << "" << "rapor3" << 3;
    }
    // Either path must leave a reports window in the registry. It is read through QObject's
    // property system, so this file needs no reports header. Example: "cari" opens the accounts
    // window, its "carirapor" button is clicked, and currentPage must be 6.
    void reportButtonsOpenTheirPage()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(int, page);
        if (command.isEmpty()) {
            m_window->trigger(button);
        } else {
            m_window->trigger(command);
            auto* w = qobject_cast<QWidget*>(WindowRegistry::instance().window(window));
            QVERIFY(w);
            auto* b = w->findChild<QPushButton*>(button);
            QVERIFY(b);
            QVERIFY(b->isEnabled());
            b->click();
        }
        QObject* reports = WindowRegistry::instance().window(WindowRegistry::Reports);
        QVERIFY(reports);
        QCOMPARE(reports->property("currentPage").toInt(), page);
    }

    void helpAndAboutOpen_data()
    {
        // Each way is a kind followed by a key after one space. "F1" has no key.
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("help"); // else the about window
        QTest::newRow("F1") << "F1" << true;
        QTest::newRow("Yardım konuları") << "action yardimkonulari" << true;
        QTest::newRow("Yardım bar button") << "button yardim" << true;
        QTest::newRow("Yardım list item") << "item 4Item19" << true;
        QTest::newRow("Program hakkında") << "action hakkinda" << false;
    }

    void helpAndAboutOpen()
    {
        QFETCH(QString, way);
        QFETCH(bool, help);
        // Keyboard shortcuts such as F1 reach the window only when it is active, so the test waits
        // for activation first.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Takes the text after the first space: "action yardimkonulari" gives "yardimkonulari",
        // and "F1" gives an empty key that is not used.
        const QString key = way.section(QLatin1Char(' '), 1);
        if (way == QLatin1String("F1")) {
            QTest::keyClick(m_window.get(), Qt::Key_F1);
        } else if (way.startsWith(QLatin1String("action"))) {
            QAction* a = m_window->action(key);
            QVERIFY(a->isEnabled());
            a->trigger();
        } else if (way.startsWith(QLatin1String("button"))) {
            QToolButton* b = m_window->barButton(key);
            QVERIFY(b->isEnabled());
            QTest::mouseClick(b, Qt::LeftButton);
        } else {
            // Searches every list inside the list bar for an item whose UserRole data equals the
            // key. If several match, the last one is used.
            QListWidgetItem* item = nullptr;
            for (QListWidget* l : m_window->listBar()->findChildren<QListWidget*>())
                for (int i = 0; i < l->count(); ++i)
                    if (l->item(i)->data(Qt::UserRole).toString() == key)
                        item = l->item(i);
            QVERIFY(item);
            QVERIFY(item->flags() & Qt::ItemIsEnabled);
            // Emitting itemClicked directly, instead of simulating a mouse click, makes the result
            // independent of where the item is drawn.
            Q_EMIT item->listWidget()->itemClicked(item);
        }
        if (help) {
            auto* w = shownWindow<gui::HelpWindow>();
            QVERIFY2(w, "the help window is shown");
            QCOMPARE(w->windowTitle(), QStringLiteral("Zeltrano Yardım"));
            QCOMPARE(w->currentPage(), QStringLiteral("index.html"));
            // Opening help is expected to post a message whose animation is "Read". Only the most
            // recent message is checked.
            QVERIFY(m_rec->messages().size() >= 1);
            QCOMPARE(m_rec->messages().last().animation, QStringLiteral("Read"));
        } else {
            auto* w = shownWindow<gui::AboutWindow>();
            QVERIFY2(w, "the about window is shown");
            // Although the about window is a top-level widget, it is still recorded in the
            // registry under About.
            QVERIFY(WindowRegistry::instance().isOpen(WindowRegistry::About));
        }
    }

    // For as long as the ScopedEnv lives, the share directory points at a path inside the test
    // home that is never created. The help command must then show no window, and must instead post
    // a message with this title, style 16 and opening text.
    void helpMissing()
    {
        testkit::ScopedEnv share("AJANDA_SHARE_DIR", m_home->path(QStringLiteral("nowhere")));
        m_window->trigger(QStringLiteral("yardimkonulari"));
        QVERIFY(!shownWindow<gui::HelpWindow>());
        const auto m = m_rec->messages().last();
        QCOMPARE(m.title, QStringLiteral("Dosya yok"));
        QCOMPARE(m.style, 16);
        QVERIFY(m.text.startsWith(QStringLiteral("Yardım dosyası bulunamadı...\n")));
    }

    // Assistive technology presses the bar buttons through their actions.
    void barButtonsAnswerAccessibilityActions_data()
    {
        // The window column holds a registry name, or "help" for the help window, which has no
        // registry entry.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        const QString toggle = QAccessibleActionInterface::toggleAction();
        const QString press = QAccessibleActionInterface::pressAction();
        QTest::newRow("Kasa, toggle") << "kasa" << toggle << WindowRegistry::CashBox;
        QTest::newRow("Adres, toggle") << "Adres" << toggle << WindowRegistry::AddressBook;
        QTest::newRow("Kasa, press") << "kasa" << press << WindowRegistry::CashBox;
        QTest::newRow("Hesaplar, toggle") << "masraflar" << toggle << WindowRegistry::Accounts;
        QTest::newRow("Hesaplar, press") << "masraflar" << press << WindowRegistry::Accounts;
        QTest::newRow("Kurlar, toggle") << "fiyatlar" << toggle << WindowRegistry::Rates;
        QTest::newRow("Stoklar, toggle") << "doviz" << toggle << WindowRegistry::Stocks;
        QTest::newRow("www, toggle") << "webadres" << toggle << WindowRegistry::UrlBank;
        QTest::newRow("Hatırlat, toggle") << "unutma" << toggle << WindowRegistry::Reminders;
        QTest::newRow("Takvim, toggle") << "takvim" << toggle << WindowRegistry::Calendar;
        QTest::newRow("Hesap m., toggle") << "hesapmakinesi" << toggle << WindowRegistry::Calculator;
        QTest::newRow("Ayarlar, toggle") << "ayarlar" << toggle << WindowRegistry::Settings;
        QTest::newRow("Raporlar, toggle") << "raporlar" << toggle << WindowRegistry::Reports;
        QTest::newRow("Gizli, toggle") << "gizli" << toggle << WindowRegistry::Secret;
        QTest::newRow("Saat, toggle") << "dsaat" << toggle << "dunyasaatleri";
        QTest::newRow("Yardım, toggle") << "yardim" << toggle << "help";
    }

    // Drives each bar button through the accessibility action interface instead of a click, then
    // checks the same results a click would give.
    void barButtonsAnswerAccessibilityActions()
    {
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(QString, window);
        QToolButton* b = m_window->barButton(button);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b);
        QVERIFY(iface);
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions);
        // Only the press action may be missing from the advertised names. It is still performed
        // below, so it must work anyway.
        if (!actions->actionNames().contains(action))
            QVERIFY(action == QAccessibleActionInterface::pressAction()); // offered or not, it must work
        actions->doAction(action);
        // Help opens as a top-level window, so the button must stay unchecked and no sub-window is
        // counted.
        if (window == QLatin1String("help")) {
            QVERIFY(shownWindow<gui::HelpWindow>());
            QVERIFY(!b->isChecked()); // opens no working window
            return;
        }
        QVERIFY2(WindowRegistry::instance().isOpen(window), qPrintable(window));
        QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
        QVERIFY(b->isChecked());
        // Toggled again while its window is open: the window comes forward,
        // once, and the button stays pressed.
        actions->doAction(QAccessibleActionInterface::toggleAction());
        // Toggling an open window's button must bring that window forward. It must not close the
        // window or add a second frame.
        QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
        QVERIFY(b->isChecked());
    }

    // A window that closes itself ("Kapat", Esc) takes its frame along.
    void closingAWindowClosesItsFrame_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        // useButton clicks the visible "Ka&pat" button; otherwise the test calls the window's own
        // close().
        QTest::addColumn<bool>("useButton"); // else close()
        QTest::newRow("cash box, Kapat") << "kasa" << WindowRegistry::CashBox << true;
        QTest::newRow("cash box, close") << "kasa" << WindowRegistry::CashBox << false;
        QTest::newRow("address book, Kapat") << "adres" << WindowRegistry::AddressBook << true;
        QTest::newRow("address book, close") << "adres" << WindowRegistry::AddressBook << false;
        QTest::newRow("rates, Kapat") << "kurlar" << WindowRegistry::Rates << true;
        QTest::newRow("rates, close") << "kurlar" << WindowRegistry::Rates << false;
        QTest::newRow("accounts, Kapat") << "giderler" << WindowRegistry::Accounts << true;
        QTest::newRow("accounts, close") << "giderler" << WindowRegistry::Accounts << false;
        QTest::newRow("reminders, Kapat") << "hatirlat" << WindowRegistry::Reminders << true;
        QTest::newRow("reminders, close") << "hatirlat" << WindowRegistry::Reminders << false;
        QTest::newRow("calendar, Kapat") << "takvim" << WindowRegistry::Calendar << true;
        QTest::newRow("calendar, close") << "takvim" << WindowRegistry::Calendar << false;
        QTest::newRow("calculator, close") << "hesapmakinesi" << WindowRegistry::Calculator << false;
        QTest::newRow("settings, close") << "ayarlar" << WindowRegistry::Settings << false;
        QTest::newRow("reports, Kapat") << "raporlarac" << WindowRegistry::Reports << true;
        QTest::newRow("reports, close") << "raporlarac" << WindowRegistry::Reports << false;
        QTest::newRow("secret information, close") << "gizli" << WindowRegistry::Secret << false;
        QTest::newRow("world clock, close") << "dunyasaatleri" << "dunyasaatleri" << false;
        QTest::newRow("unit analysis, Kapat") << "birimanaliz" << "birimanaliz" << true;
        QTest::newRow("income-expense analysis, close") << "gelirgideranaliz" << "gelirgideranaliz" << false;
        QTest::newRow("agenda files, close") << "dosyalarac" << "dosyalar" << false;
    }

    // The second round reopens the window, showing that the first close left both the registry and
    // the MDI area ready to open a fresh frame.
    void closingAWindowClosesItsFrame()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(bool, useButton);
        for (int round = 0; round < 2; ++round) {
            m_window->trigger(command);
            QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
            auto* w = qobject_cast<QWidget*>(WindowRegistry::instance().window(window));
            QVERIFY(w);
            QVERIFY(w->isVisible());
            if (useButton) {
                QPushButton* kapat = nullptr;
                // If several visible buttons carry the text, the last one found is clicked.
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("Ka&pat") && b->isVisible())
                        kapat = b;
                QVERIFY(kapat);
                kapat->click();
            } else {
                // close() returns true only when the close event was accepted, so a window that
                // refuses to close fails here.
                QVERIFY(w->close());
            }
            // Polls until the frame is gone, because removing the sub-window may happen in a later
            // event.
            QTRY_VERIFY(m_window->mdiArea()->subWindowList().isEmpty());
            // The registry entry must be gone too; otherwise the next trigger would find a stale
            // window.
            QVERIFY(!WindowRegistry::instance().isOpen(window));
        }
    }

    void fixedBorderFrames_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fixed");
        QTest::newRow("cash box") << "kasa" << true;
        QTest::newRow("rates") << "kurlar" << true;
        QTest::newRow("address bank") << "urlbank" << true;
        QTest::newRow("accounts") << "giderler" << false;
        QTest::newRow("address book") << "adres" << false;
        QTest::newRow("reminders") << "hatirlat" << false;
        QTest::newRow("calendar") << "takvim" << false;
        QTest::newRow("calculator") << "hesapmakinesi" << true;
        QTest::newRow("settings") << "ayarlar" << true;
        QTest::newRow("reports") << "raporlarac" << true;
        QTest::newRow("secret information") << "gizli" << false;
        QTest::newRow("world clock") << "dunyasaatleri" << true;
        QTest::newRow("unit analysis") << "birimanaliz" << false;
        QTest::newRow("agenda files") << "dosyalarac" << false;
    }

    // A fixed frame has no maximize button and equal minimum and maximum sizes. A resizable frame
    // must have the maximize button and differing limits.
    void fixedBorderFrames()
    {
        QFETCH(QString, command);
        QFETCH(bool, fixed);
        m_window->trigger(command);
        QMdiSubWindow* sub = m_window->mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QCOMPARE(bool(sub->windowFlags() & Qt::WindowMaximizeButtonHint), !fixed);
        QCOMPARE(sub->minimumSize() == sub->maximumSize(), fixed);
        if (fixed) {
            QVERIFY(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
            QVERIFY(sub->windowFlags() & Qt::WindowCloseButtonHint);
            // The window inside gets the room it asks for.
            QWidget* w = sub->widget();
            QVERIFY(w->width() >= w->minimumSizeHint().width());
            QVERIFY(w->height() >= w->minimumSizeHint().height());
            // sizeHint().expandedTo(size()) equals size() only when the window is at least its
            // size hint in both directions. Example: with a hint of 300×200, a size of 320×200
            // stays 320×200 and passes, but 290×200 expands to 300×200 and fails.
            QCOMPARE(w->size(), w->sizeHint().expandedTo(w->size()));
        }
    }

    // While "Kurlar" is the active window, its mnemonics win over the menu
    // bar's; without a window the menu bar has them.
    void windowMnemonicsWin_data()
    {
        // The button text includes the & marker that defines the mnemonic letter.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("Alt+Y") << int(Qt::Key_Y) << "&Yeni";
        QTest::newRow("Alt+G") << int(Qt::Key_G) << "< &Gün bul";
        QTest::newRow("Alt+A") << int(Qt::Key_A) << "P&ariteler";
        QTest::newRow("Alt+P") << int(Qt::Key_P) << "Ka&pat";
    }

    // The Alt key is sent to the main window, not to the rates window. The rates button must be
    // clicked exactly once, and no menu may pop up.
    void windowMnemonicsWin()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_window->trigger(QStringLiteral("kurlar"));
        auto* rates = WindowRegistry::instance().find<trade::RatesWindow>(WindowRegistry::Rates);
        QVERIFY(rates);
        QPushButton* b = buttonWithText(rates, button);
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        // Counting clicks shows the mnemonic fired the button once, and was not also handled a
        // second time somewhere else.
        QSignalSpy hit(b, &QAbstractButton::clicked);
        QTest::keyClick(m_window.get(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(hit.size(), 1);
        QVERIFY2(!QApplication::activePopupWidget(), "no menu opens");
    }

    // With no working window open, Alt+Y must open the main window's "yardimmenu" menu. The popup
    // is closed so it does not carry over into the next test.
    void menuBarKeepsItsMnemonicsWithoutAWindow()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu, m_window->menu(QStringLiteral("yardimmenu")));
        menu->close();
    }

private:
    // The fixture lives in an optional so init and cleanup control its lifetime for each row. The
    // raw pointers below borrow from it and are cleared first.
    std::optional<testkit::AgendaFixture> m_fx;
    testkit::TestHome* m_home = nullptr;
    core::RecordingMessenger* m_rec = nullptr;
    std::unique_ptr<gui::MainWindow> m_window;
};

// Builds the application object and runs every private slot of TestWiring as a test.
QTEST_MAIN(TestWiring)
#include "test_wiring.moc"
