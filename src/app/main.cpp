// The main program: start-up, the main window, and the event loop.
#include "app/Wiring.h"
#include "core/AppState.h"
#include "core/gui/Sounds.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "core/Messenger.h"
#include "core/Startup.h"
#include "core/gui/AuthorityDialog.h"
#include "core/gui/GuiStartup.h"
#include "core/gui/MessageBoxMessenger.h"
#include "core/gui/assistant/AssistantMessenger.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace ajanda;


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
        app::configureMainWindow(w);
        return static_cast<QMainWindow*>(w);
    });
    core::Startup startup(ui);
    if (startup.run() == core::Startup::Outcome::Ended)
        return startup.exitCode();

    const int rc = QApplication::exec();
    startup.release();
    return rc;
}
