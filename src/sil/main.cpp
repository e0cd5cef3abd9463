// The data deletion program: one copy at a time, started by the user without
// arguments while the main program is closed.
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/SingleInstance.h"
#include "core/gui/IconTheme.h"
#include "core/gui/MessageBoxMessenger.h"
#include "sil/gui/DeletionWindow.h"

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

bool testMode() { return qEnvironmentVariableIntValue("SIL_TEST_READY") == 1; }

// For the tests of the built program: messages go to the standard output and
// questions take their answers from SIL_TEST_ANSWERS ("y,n,..."; No when it
// runs dry).
class OutputMessenger : public core::Messenger {
public:
    OutputMessenger() : m_answers(qEnvironmentVariable("SIL_TEST_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {}
    void say(const QString&, const QString& text, int style, const QString& title) override
    {
        print(QStringLiteral("sil-say %1 [%2]: %3").arg(style).arg(title, text));
    }
    core::Answer ask(const QString&, const QString& text, const QString& title, core::Buttons, int,
                     core::Answer) override
    {
        print(QStringLiteral("sil-ask [%1]: %2").arg(title, text));
        const bool yes = !m_answers.isEmpty() && m_answers.takeFirst() == QLatin1String("y");
        return yes ? core::Answer::Yes : core::Answer::No;
    }
    void stop() override {}

private:
    static void print(const QString& line)
    {
        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    }
    QStringList m_answers;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sil"));
    QApplication::setOrganizationName(QStringLiteral("zeltrano"));
    gui::ensureIconTheme();
    QApplication::setQuitOnLastWindowClosed(false);

    core::SingleInstance instance(QStringLiteral("sil"), core::Paths::appDir());
    if (!instance.tryLock()) {
        QApplication::beep();
        if (testMode())
            std::fputs("sil-second\n", stdout);
        return 0;
    }

    MessengerLifetime messengerLifetime;
    if (testMode())
        core::setMessenger(std::make_unique<OutputMessenger>());
    else
        core::setMessenger(std::make_unique<gui::MessageBoxMessenger>());

    sil::DeletionWindow window(core::Paths::appDir());
    if (!window.openDefault())
        return 0;
    QObject::connect(&window, &sil::DeletionWindow::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();

    // The opening warning, once the window is up.
    QTimer::singleShot(0, &window, [&window] {
        if (!window.uyari())
            return;
        if (testMode()) {
            std::fputs("sil-ready\n", stdout);
            std::fflush(stdout);
        }
    });

    // For the tests of the built program: close it when the standard input
    // ends or says anything.
    std::unique_ptr<QSocketNotifier> quitOnInput;
    if (testMode()) {
        quitOnInput = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(quitOnInput.get(), &QSocketNotifier::activated, &window, [&] {
            quitOnInput->setEnabled(false);
            window.close();
        });
    }
    return QApplication::exec();
}
