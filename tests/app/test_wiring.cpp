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
#include "support/TestKit.h"
#include "trade/gui/RatesWindow.h"

#include <QMdiArea>
#include <QToolButton>
#include <QMdiSubWindow>
#include <QtTest>

using namespace ajanda;
using core::WindowRegistry;

class TestWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<testkit::TestHome>();
        core::resetAppState();
        const QString path = m_home->appDir() + QStringLiteral("ajanda.mdb");
        schema::createAgenda(path);
        core::app().databasePath = path;
        core::app().jetDatabase = db::Database::open(path);
        m_rec = new core::RecordingMessenger;
        core::setMessenger(std::unique_ptr<core::Messenger>(m_rec));
        m_window = std::make_unique<gui::MainWindow>();
        app::configureMainWindow(m_window.get());
        m_window->show();
    }

    void cleanup()
    {
        gui::closeAllWindows();
        m_window.reset();
        WindowRegistry::instance().clear();
        core::app().jetDatabase.close();
        core::setMessenger(nullptr);
        m_home.reset();
    }

    void windowsOpenFromTheirCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("className");
        QTest::newRow("rates menu") << "kurlar" << WindowRegistry::Rates << "ajanda::trade::RatesWindow";
        QTest::newRow("cash box") << "kasa" << WindowRegistry::CashBox << "ajanda::accounts::CashBoxWindow";
        QTest::newRow("expenses") << "giderler" << WindowRegistry::Accounts << "ajanda::accounts::AccountsWindow";
        QTest::newRow("incomes") << "gelirler" << WindowRegistry::Accounts << "ajanda::accounts::AccountsWindow";
    }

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
        for (const auto& m : m_rec->messages()) // an empty agenda may only lack rates
            QCOMPARE(m.title, QString("Kurlar dosyasında kayıt yok"));
    }

    void barButtonOpensItsWindow()
    {
        QToolButton* b = m_window->barButton(QStringLiteral("fiyatlar"));
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        b->click();
        QVERIFY(WindowRegistry::instance().isOpen(WindowRegistry::Rates));
        QVERIFY(b->isChecked()); // pressed while its window is open
    }

    void accountsOpenOnTheChosenPage()
    {
        m_window->trigger(QStringLiteral("gelirler"));
        auto* accounts = WindowRegistry::instance().find<accounts::AccountsWindow>(WindowRegistry::Accounts);
        QVERIFY(accounts);
        const int incomes = accounts->currentPage();
        m_window->trigger(QStringLiteral("giderler"));
        QVERIFY(accounts->currentPage() != incomes);
    }

    void windowsWithoutAnOpenerStayDisabled()
    {
        for (const char* key : {"adres", "hatirlat", "stoklar", "takvim"})
            QVERIFY2(!m_window->isCommandEnabled(QString::fromLatin1(key)), key);
    }

private:
    std::unique_ptr<testkit::TestHome> m_home;
    core::RecordingMessenger* m_rec = nullptr;
    std::unique_ptr<gui::MainWindow> m_window;
};

QTEST_MAIN(TestWiring)
#include "test_wiring.moc"
