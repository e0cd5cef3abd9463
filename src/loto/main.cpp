// The lotto numbers program: one copy at a time, nothing stored.
#include "core/Messenger.h"
#include "core/SingleInstance.h"
#include "core/gui/MessageBoxMessenger.h"
#include "loto/gui/LotoWindow.h"

#include <QApplication>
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
    // A second copy ends at once, before it makes a window.
    core::SingleInstance instance(QStringLiteral("loto"), QStringLiteral("loto"));
    if (!instance.tryLock())
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("loto"));
    QApplication::setOrganizationName(QStringLiteral("zeltrano"));
    MessengerLifetime messengerLifetime;
    core::setMessenger(std::make_unique<gui::MessageBoxMessenger>());

    loto::LotoWindow window;
    window.show();

    // For the tests of the built program: say when the window is up, and
    // close it when the standard input ends or says anything.
    std::unique_ptr<QSocketNotifier> quitOnInput;
    if (qEnvironmentVariableIntValue("LOTO_TEST_READY") == 1) {
        QTimer::singleShot(0, &window, [] {
            std::fputs("loto-ready\n", stdout);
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
