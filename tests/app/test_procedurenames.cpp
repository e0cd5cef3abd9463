// The procedure names the pop-up menus forward by name, checked against the
// working windows that exist: a misspelt or missing procedure fails here,
// not in front of the user.
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/AnalysisWindow.h"
#include "accounts/gui/CashBoxWindow.h"
#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/AreaCodesWindow.h"
#include "contacts/gui/DialerWindow.h"
#include "core/WindowRegistry.h"
#include "core/gui/widgets/ContextMenus.h"
#include "support/AgendaFixture.h"
#include "reminders/gui/AlertWindow.h"
#include "reminders/gui/CalendarWindow.h"
#include "reminders/gui/RemindersWindow.h"
#include "reminders/gui/TodayWindow.h"
#include "trade/gui/RatesWindow.h"
#include "urlbank/gui/UrlBankWindow.h"
#include "trade/gui/TradeWindow.h"
#include "reports/gui/ReportsWindow.h"
#include "tools/gui/AgendaFilesWindow.h"
#include "tools/gui/CalculatorWindow.h"
#include "core/gui/settings/SettingsWindow.h"
#include "tools/gui/SecretWindow.h"
#include "tools/gui/WorldClockWindow.h"

#include <QListWidget>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <optional>

using namespace ajanda;
using core::WindowRegistry;

namespace {

// The working windows built so far, by their registry names.
const QHash<QString, std::function<QWidget*()>>& windows()
{
    // The table is built on the first call and then shared by the data function and the test
    // function. Each factory returns a new window with no parent, which the caller must delete.
    // The keys are the names a menu gives in its window field. Both analysis entries build the
    // same class and differ only in the Kind they pass.
    static const QHash<QString, std::function<QWidget*()>> w{
        {QString::fromLatin1(WindowRegistry::Accounts), [] { return new accounts::AccountsWindow; }},
        {QString::fromLatin1(WindowRegistry::CashBox), [] { return new accounts::CashBoxWindow; }},
        {QString::fromLatin1(WindowRegistry::AddressBook), [] { return new contacts::AddressBookWindow; }},
        {QString::fromLatin1(WindowRegistry::AreaCodes), [] { return new contacts::AreaCodesWindow; }},
        {QString::fromLatin1(WindowRegistry::Dialer), [] { return new contacts::DialerWindow; }},
        {QString::fromLatin1(WindowRegistry::Rates), [] { return new trade::RatesWindow; }},
        {QString::fromLatin1(WindowRegistry::UrlBank), [] { return new urlbank::gui::UrlBankWindow; }},
        {QString::fromLatin1(WindowRegistry::Stocks), [] { return new trade::TradeWindow; }},
        {QString::fromLatin1(WindowRegistry::Reminders), [] { return new reminders::RemindersWindow; }},
        {QString::fromLatin1(WindowRegistry::TodayList), [] { return new reminders::TodayWindow; }},
        {QString::fromLatin1(WindowRegistry::Calendar), [] { return new reminders::CalendarWindow; }},
        {QString::fromLatin1(WindowRegistry::ReminderAlert), [] { return new reminders::AlertWindow; }},
        {QString::fromLatin1(WindowRegistry::Calculator), [] { return new tools::CalculatorWindow; }},
        {QString::fromLatin1(WindowRegistry::Settings), [] { return new gui::SettingsWindow; }},
        {QString::fromLatin1(WindowRegistry::Reports), [] { return new reports::ReportsWindow; }},
        {QString::fromLatin1(WindowRegistry::Secret), [] { return new tools::SecretWindow; }},
        {QString::fromLatin1(tools::kWorldClockName), [] { return new tools::WorldClockWindow; }},
        {QString::fromLatin1(tools::kAgendaFilesName), [] { return new tools::AgendaFilesWindow; }},
        {QString::fromLatin1(accounts::AnalysisWindow::UnitName),
         [] { return new accounts::AnalysisWindow(accounts::AnalysisWindow::Kind::Unit); }},
        {QString::fromLatin1(accounts::AnalysisWindow::IncomeExpenseName),
         [] { return new accounts::AnalysisWindow(accounts::AnalysisWindow::Kind::IncomeExpense); }},
    };
    return w;
}

} // namespace

// For each pop-up menu, builds the window it targets and asks the registry whether every procedure
// the menu calls exists on that window with the argument list the menu gives.
class TestProcedureNames : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

private Q_SLOTS:
    // Each data row gets a new fixture, built with a fixed current time and the strictRegistry
    // option set. Because cleanup has already reset the optional, emplace has nothing to destroy
    // first.
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(QDate(2001, 3, 5), QTime(10, 30));
        o.strictRegistry = true;
        fx.emplace(std::move(o));
    }
    // Resetting runs the fixture's destructor before the next row's init builds a new one.
    void cleanup() { fx.reset(); }

    // Rows come from the menus themselves, so a new menu is tested without editing this file.
    void menusNameRealProcedures_data()
    {
        QTest::addColumn<QString>("menu");
        // A menu whose window has no factory in the table gets no row, so it is skipped rather
        // than failed. find is called with names taken from the same instance's names(), and its
        // result is used without a null check.
        for (const QString& name : gui::ContextMenus::instance().names())
            if (windows().contains(gui::ContextMenus::instance().find(name)->window))
                QTest::newRow(qPrintable(name)) << name;
    }
    void menusNameRealProcedures()
    {
        QFETCH(QString, menu);
        const gui::ContextMenus::Menu* m = gui::ContextMenus::instance().find(menu);
        // Building the window is expected to register it under the menu's window name. The
        // QCOMPARE then requires the registry to return this very object.
        QPointer<QWidget> w = windows().value(m->window)();
        QCOMPARE(WindowRegistry::instance().window(m->window), w.data());
        // When the menu names a main procedure, it is checked against the fixed argument list {0}.
        // Each own call below carries its own argument list instead.
        if (!m->procedure.isEmpty())
            QVERIFY2(WindowRegistry::hasProcedure(w, m->procedure.toLatin1().constData(), {0}),
                     qPrintable(m->procedure));
        for (auto it = m->ownCalls.cbegin(); it != m->ownCalls.cend(); ++it)
            QVERIFY2(WindowRegistry::hasProcedure(w, it->procedure.toLatin1().constData(), it->args),
                     qPrintable(it->procedure));
        // Deleting through the QPointer does nothing if the window has already been destroyed,
        // because the pointer is then null.
        delete w;
    }

    // Every page of the accounts window can be reached, so every sort
    // pop-up of its pages can open.
    void everyAccountsPageIsEnabled()
    {
        // The loop treats every value from Expenses through CreditCards, inclusive, as an index
        // into the page bar's items.
        QPointer<accounts::AccountsWindow> w = new accounts::AccountsWindow;
        for (int page = accounts::AccountsWindow::Expenses; page <= accounts::AccountsWindow::CreditCards; ++page)
            QVERIFY(w->pageBar()->item(page)->flags() & Qt::ItemIsEnabled);
        delete w;
    }
};

QTEST_MAIN(TestProcedureNames)
#include "test_procedurenames.moc"
