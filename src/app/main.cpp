// The main program: start-up, the main window, and the event loop.
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "core/Startup.h"
#include "core/WindowRegistry.h"
#include "core/gui/AuthorityDialog.h"
#include "core/gui/GuiStartup.h"
#include "core/gui/HelpWindow.h"
#include "core/gui/MainFrame.h"
#include "core/gui/MessageBoxMessenger.h"
#include "core/gui/Sounds.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/assistant/AssistantMessenger.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/CashBoxWindow.h"
#include "trade/gui/RatesWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace ajanda;

namespace {

// Every working window that exists so far, with the opener of its menu
// entries and bar buttons.
void wireWindows(gui::MainWindow* w)
{
    gui::setMainFrame(w);
    gui::setFrameHost([w](QWidget* child) { w->addChildWindow(child, child->objectName()); });

    gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::Rates), [] {
        auto* rates = new trade::RatesWindow;
        rates->setObjectName(QString::fromLatin1(core::WindowRegistry::Rates));
        return static_cast<QWidget*>(rates);
    });
    w->setOpener(QStringLiteral("kurlar"), [] {
        gui::openWindowGuarded(QStringLiteral("openfile2"), QString::fromLatin1(core::WindowRegistry::Rates), 0);
    });

    gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::CashBox), [] {
        auto* kasa = new accounts::CashBoxWindow;
        kasa->setObjectName(QString::fromLatin1(core::WindowRegistry::CashBox));
        return static_cast<QWidget*>(kasa);
    });
    w->setOpener(QStringLiteral("kasa"), [] {
        gui::openWindowGuarded(QStringLiteral("openfile0"), QString::fromLatin1(core::WindowRegistry::CashBox), 0);
    });

    gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::Accounts),
                               [] { return static_cast<QWidget*>(new accounts::AccountsWindow); });
    w->setOpener(QStringLiteral("hesaplar"), [] { gui::openAccounts(); });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ajanda"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zeltrano Ajanda"));
    QApplication::setOrganizationName(QStringLiteral("zeltrano"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own dialogs (file, font, colour, print) speak Turkish too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // Messages go through the assistant when it is on, else message boxes.
    auto assistant = std::make_unique<gui::AssistantMessenger>(std::make_unique<gui::MessageBoxMessenger>());
    assistant->setErrorSoundHook([](const QString& file) { gui::playSoundFile(file, false); });
    core::setMessenger(std::move(assistant));
    gui::AuthorityDialog::install();

    gui::GuiStartupUi ui;
    ui.setFrameFactory([] {
        auto* w = new gui::MainWindow;
        w->setShutdownCheck([w] { return gui::runShutdown(w); });
        w->setQuitHook([] { QApplication::quit(); });
        w->setCloseAllHook([] { gui::closeAllWindows(); });
        w->setSoundHook([](const QString& name) { gui::playSound(name); });
        w->setHelpTopicHook([](int context) { gui::showHelpTopic(context); });
        w->setUrlHook([](const QString& url) { core::shellOpen(url); });
        w->setAgendaName(QFileInfo(core::app().databasePath).fileName());
        wireWindows(w);
        return static_cast<QMainWindow*>(w);
    });
    core::Startup startup(ui);
    if (startup.run() == core::Startup::Outcome::Ended)
        return startup.exitCode();

    const int rc = QApplication::exec();
    startup.release();
    return rc;
}
