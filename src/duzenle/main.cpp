// The compact-and-repair program: one copy at a time, started by the user
// without arguments while the main program is closed.
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/SingleInstance.h"
#include "core/gui/IconTheme.h"
#include "core/gui/MessageBoxMessenger.h"
#include "duzenle/gui/MaintenanceWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace ajanda;

namespace {

// The messenger's boxes are widgets: gone before the application.
struct MessengerLifetime {
    ~MessengerLifetime() { core::setMessenger(nullptr); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("duzenle"));
    QApplication::setOrganizationName(QStringLiteral("zeltrano"));
    gui::ensureIconTheme();
    MessengerLifetime messengerLifetime;
    core::setMessenger(std::make_unique<gui::MessageBoxMessenger>());
    const bool testMode = qEnvironmentVariableIntValue("DUZENLE_TEST_READY") == 1;

    core::SingleInstance instance(QStringLiteral("duzenle"), core::Paths::appDir());
    if (!instance.tryLock()) {
        const QString text = QStringLiteral("Programın bir kopyası zaten çalışıyor...");
        // The tests of the built program read the message instead of a box.
        if (testMode) {
            std::fputs(qPrintable(QStringLiteral("duzenle-second: ") + text + QLatin1Char('\n')), stdout);
            return 0;
        }
        core::PelkYardimciWait({}, text, QStringLiteral("16"), QStringLiteral("Zeltrano - Ajanda Veritabanı bakım onarım"));
        return 0;
    }

    duzenle::MaintenanceWindow window(core::Paths::appDir());
    window.show();

    // For the tests of the built program: say when the window is up, and
    // close it when the standard input ends or says anything.
    std::unique_ptr<QSocketNotifier> quitOnInput;
    if (testMode) {
        QTimer::singleShot(0, &window, [] {
            std::fputs("duzenle-ready\n", stdout);
            std::fflush(stdout);
        });
        quitOnInput = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(quitOnInput.get(), &QSocketNotifier::activated, &window, [&] {
            quitOnInput->setEnabled(false);
            window.close();
        });
    }
    return QApplication::exec();
}
