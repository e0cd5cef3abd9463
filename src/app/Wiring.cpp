#include "app/Wiring.h"

#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/AnalysisWindow.h"
#include "accounts/gui/CashBoxWindow.h"
#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/AreaCodesWindow.h"
#include "contacts/gui/DialerWindow.h"
#include "core/AppState.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/AboutWindow.h"
#include "core/gui/HelpWindow.h"
#include "core/gui/MainFrame.h"
#include "core/gui/Sounds.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/assistant/AssistantMessenger.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "core/gui/settings/SettingsWindow.h"
#include "reminders/Alarms.h"
#include "reminders/Notifier.h"
#include "reminders/gui/AlertWindow.h"
#include "reminders/gui/CalendarWindow.h"
#include "reminders/gui/RemindersWindow.h"
#include "reports/gui/ReportRunner.h"
#include "reports/gui/ReportsWindow.h"
#include "reminders/gui/TodayWindow.h"
#include "tools/gui/AgendaFilesWindow.h"
#include "tools/gui/CalculatorWindow.h"
#include "tools/gui/SecretWindow.h"
#include "tools/gui/WorldClockWindow.h"
#include "trade/gui/RatesWindow.h"
#include "trade/gui/TradeWindow.h"
#include "urlbank/gui/UrlBankWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSystemTrayIcon>

namespace ajanda::app {

namespace {

// `fixedBorder`: the window keeps its size; its frame has no maximise
// button and cannot be resized.
template <class W>
void registerNamed(const char* name, bool fixedBorder = false)
{
    gui::registerWindowFactory(QString::fromLatin1(name), [name, fixedBorder] {
        auto* w = new W;
        w->setObjectName(QString::fromLatin1(name));
        if (fixedBorder)
            w->setProperty("fixedBorder", true);
        return static_cast<QWidget*>(w);
    });
}

// Every working window that exists so far, with the opener of its menu
// entries and bar buttons.
void wireWindows(gui::MainWindow* w)
{
    gui::setMainFrame(w);
    gui::setFrameHost([w](QWidget* child) { w->addChildWindow(child, child->objectName()); });
    // Report previews open inside the frame as well (one per report).
    reports::setPreviewHost([w](QWidget* preview) { w->addChildWindow(preview); });

    registerNamed<trade::RatesWindow>(core::WindowRegistry::Rates, true);
    w->setOpener(QStringLiteral("kurlar"), [] {
        gui::openWindowGuarded(&core::keys::AuthorityOpenFile2, QString::fromLatin1(core::WindowRegistry::Rates), 0);
    });

    registerNamed<accounts::CashBoxWindow>(core::WindowRegistry::CashBox, true);
    w->setOpener(QStringLiteral("kasa"), [] {
        gui::openWindowGuarded(&core::keys::AuthorityOpenFile0, QString::fromLatin1(core::WindowRegistry::CashBox), 0);
    });

    registerNamed<trade::TradeWindow>(core::WindowRegistry::Stocks, true);
    w->setOpener(QStringLiteral("stoklar"), [] {
        gui::openWindowGuarded(&core::keys::AuthorityOpenFile7, QString::fromLatin1(core::WindowRegistry::Stocks), 0);
    });

    registerNamed<reminders::RemindersWindow>(core::WindowRegistry::Reminders);
    w->setOpener(QStringLiteral("hatirlat"), [] { gui::openReminders(); });

    // The calendar: menu entry, list item and bar button 10; the reminders
    // window's year calendar and today's date label open it too.
    registerNamed<reminders::CalendarWindow>(core::WindowRegistry::Calendar);
    w->setOpener(QStringLiteral("takvim"), [] { gui::openCalendar(); });

    // Today's tasks (Ctrl+Y, the "key7" panel, start-up, a frame resize) and
    // the reminder alarm: the main timer's tick checks the minute, a due
    // one shows the alert and tells the desktop.
    registerNamed<reminders::TodayWindow>(core::WindowRegistry::TodayList);
    w->setOpener(QStringLiteral("bugun"), [] { gui::openTodayList(); });
    reminders::TodayWindow::watchFrame(w);
    reminders::alarms().setAlertHandler([](const reminders::DueMinute&) { reminders::AlertWindow::showDue(); });
    QObject::connect(w, &gui::MainWindow::tick, w, [] {
        try {
            reminders::alarms().tick(reminders::TickSource::MainTimer);
        } catch (...) {
        }
    });
    const QPointer<gui::MainWindow> frame(w);
    reminders::Notifier::setTrayMessage([frame](const reminders::Notice& n) {
        auto* tray = frame ? frame->findChild<QSystemTrayIcon*>() : nullptr;
        if (!tray || !tray->isVisible() || !QSystemTrayIcon::supportsMessages())
            return false;
        tray->showMessage(n.summary, n.body, QSystemTrayIcon::Information, 10000);
        return true;
    });

    gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::Accounts),
                               [] { return static_cast<QWidget*>(new accounts::AccountsWindow); });
    w->setOpener(QStringLiteral("hesaplar"), [] { gui::openAccounts(); });

    // The analyses (Shift+F3, Shift+F4; several copies of each may be open).
    using Analysis = accounts::AnalysisWindow;
    Analysis::registerFactory(Analysis::Kind::Unit);
    Analysis::registerFactory(Analysis::Kind::IncomeExpense);
    w->setOpener(QString::fromLatin1(Analysis::UnitName), [] { Analysis::open(Analysis::Kind::Unit); });
    w->setOpener(QString::fromLatin1(Analysis::IncomeExpenseName),
                 [] { Analysis::open(Analysis::Kind::IncomeExpense); });

    // The internet address bank: menu entry, list item and bar button 13.
    registerNamed<urlbank::gui::UrlBankWindow>(core::WindowRegistry::UrlBank, true);
    w->setOpener(QStringLiteral("urlbank"), [] {
        gui::openWindowGuarded(nullptr, QString::fromLatin1(core::WindowRegistry::UrlBank), 13);
    });

    // The address book: menu entry, list item and bar button 1.
    registerNamed<contacts::AddressBookWindow>(core::WindowRegistry::AddressBook);
    w->setOpener(QStringLiteral("adres"), [] {
        gui::openWindowGuarded(&core::keys::AuthorityOpenFile4, QString::fromLatin1(core::WindowRegistry::AddressBook), 1);
    });

    // The telephone window (menu entry, list item, bar button 9); other
    // windows hand it a number through gui::openDialer.
    registerNamed<contacts::DialerWindow>(core::WindowRegistry::Dialer);
    w->setOpener(QStringLiteral("telefon"), [] { gui::openDialer(); });

    // The telephone codes window (the tools menu entry and the list item).
    registerNamed<contacts::AreaCodesWindow>(core::WindowRegistry::AreaCodes);
    w->setOpener(QStringLiteral("alankodlari"), [] {
        gui::openWindowGuarded(nullptr, QString::fromLatin1(core::WindowRegistry::AreaCodes), 0);
    });

    // The calculator (Ctrl+M, list item, bar button 8) and the world clocks
    // (menu entry, list item, bar button 14; each clock may open more).
    registerNamed<tools::CalculatorWindow>(core::WindowRegistry::Calculator, true);
    w->setOpener(QStringLiteral("hesapmakinesi"), [] {
        gui::openWindowGuarded(nullptr, QString::fromLatin1(core::WindowRegistry::Calculator), 8);
    });
    w->setOpener(QStringLiteral("dunyasaatleri"), [] { tools::WorldClockWindow::openFirst(); });

    // Secret information: menu entry, list item and bar button 11.
    registerNamed<tools::SecretWindow>(core::WindowRegistry::Secret);
    w->setOpener(QStringLiteral("gizli"), [] {
        gui::openWindowGuarded(nullptr, QString::fromLatin1(core::WindowRegistry::Secret), 11);
    });

    // The agenda files window ("&Dosyalar": new agenda, open another, take
    // data; the "Dosyalar" button and list item, the agenda panel "key4").
    registerNamed<tools::AgendaFilesWindow>(tools::kAgendaFilesName);
    w->setOpener(QStringLiteral("dosyalar"), [] {
        gui::openWindowGuarded(nullptr, QString::fromLatin1(tools::kAgendaFilesName), 0);
    });

    // The reports window: menu entries (one per page), list item and bar button 7.
    registerNamed<reports::ReportsWindow>(core::WindowRegistry::Reports, true);
    w->setOpener(QStringLiteral("raporlar"), [] { gui::openReports(); });

    // The settings window (Ctrl+F1, the "Ayarlar" entries, bar button 16),
    // guarded while "authority"/"password" holds a password.
    registerNamed<gui::SettingsWindow>(core::WindowRegistry::Settings, true);
    w->setOpener(QStringLiteral("ayarlar"), [] { gui::openSettings(); });

    // Help contents (F1, the "Yardım" entries) and the about window.
    w->setOpener(QStringLiteral("yardim"), [] { gui::showHelpContents(); });
    w->setOpener(QStringLiteral("hakkinda"), [] { gui::AboutWindow::open(); });
}

} // namespace

void configureMainWindow(gui::MainWindow* w)
{
    w->setShutdownCheck([w] { return gui::runShutdown(w); });
    w->setQuitHook([] { QApplication::quit(); });
    w->setCloseAllHook([] { gui::closeAllWindows(); });
    w->setSoundHook([](const QString& name) { gui::playSound(name); });
    w->setHelpTopicHook([](int context) { gui::showHelpTopic(context); });
    w->setUrlHook([](const QString& url) { core::shellOpen(url); });
    w->setAgendaName(QFileInfo(core::app().databasePath).fileName());
    // The assistant stands in a free corner of the working area.
    if (gui::AssistantMessenger* a = gui::AssistantMessenger::current())
        a->setHomeArea(w->mdiArea());
    wireWindows(w);
}

} // namespace ajanda::app
