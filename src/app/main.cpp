// The main program: start-up, the main frame, and the event loop.
#include "core/Startup.h"
#include "core/Messenger.h"
#include "core/gui/AuthorityDialog.h"
#include "core/gui/GuiStartup.h"
#include "core/gui/MainFrame.h"
#include "core/gui/MessageBoxMessenger.h"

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

    core::setMessenger(std::make_unique<gui::MessageBoxMessenger>());
    gui::AuthorityDialog::install();

    gui::GuiStartupUi ui;
    core::Startup startup(ui);
    if (startup.run() == core::Startup::Outcome::Ended)
        return startup.exitCode();

    gui::MainFrame* frame = ui.frame();
    if (frame)
        frame->setShutdownHook([] { QApplication::quit(); });
    const int rc = QApplication::exec();
    startup.release();
    return rc;
}
