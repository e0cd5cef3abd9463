// The backup program: one copy at a time, started by the main program or on
// its own, without arguments.
#include "core/Messenger.h"
#include "core/SingleInstance.h"
#include "core/gui/MessageBoxMessenger.h"
#include "yedekle/gui/BackupWindow.h"

#include <QApplication>
#include <QMessageBox>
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
    QApplication::setApplicationName(QStringLiteral("yedekle"));
    QApplication::setOrganizationName(QStringLiteral("zeltrano"));
    MessengerLifetime messengerLifetime;
    core::setMessenger(std::make_unique<gui::MessageBoxMessenger>());

    core::SingleInstance instance(QStringLiteral("yedekle"), QStringLiteral("yedekle"));
    if (!instance.tryLock()) {
        const QString text = QStringLiteral("Programın bir kopyası zaten çalışıyor..");
        // The tests of the built program read the message instead of a box.
        if (qEnvironmentVariableIntValue("YEDEKLE_TEST_READY") == 1) {
            std::fputs(qPrintable(QStringLiteral("yedekle-second: ") + text + QLatin1Char('\n')), stdout);
            return 0;
        }
        core::PelkYardimci({}, text, QStringLiteral("16"), QStringLiteral("Zeltrano Ajanda"));
        return 0;
    }

    yedekle::BackupWindow window;
    window.show();

    // For the tests of the built program: say when the window is up, and
    // close it when the standard input ends or says anything.
    std::unique_ptr<QSocketNotifier> quitOnInput;
    if (qEnvironmentVariableIntValue("YEDEKLE_TEST_READY") == 1) {
        QTimer::singleShot(0, &window, [] {
            std::fputs("yedekle-ready\n", stdout);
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
