// The notepad: one copy at a time; it may first ask for an authority
// password, then shows its start picture and its frame.
#include "core/Messenger.h"
#include "core/SingleInstance.h"
#include "core/gui/MessageBoxMessenger.h"
#include "notlar/PasswordGate.h"
#include "notlar/gui/NotepadWindow.h"
#include "notlar/gui/PasswordDialog.h"
#include "notlar/gui/StartPicture.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace ajanda;

namespace {
// The messenger's boxes are widgets: gone before the application.
struct MessengerLifetime {
    ~MessengerLifetime() { core::setMessenger(nullptr); }
};

// For the tests of the built program: the program says on its output what
// it shows, and the standard input (any line, or its end) closes it.
class TestHook {
public:
    TestHook() : m_on(qEnvironmentVariableIntValue("NOTLAR_TEST_READY") == 1)
    {
        if (!m_on)
            return;
        m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(m_input.get(), &QSocketNotifier::activated, [this] {
            m_input->setEnabled(false);
            if (m_close)
                m_close();
        });
    }
    void showing(const char* what, std::function<void()> close)
    {
        if (!m_on)
            return;
        m_close = std::move(close);
        QTimer::singleShot(0, [what] {
            std::fputs(what, stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        });
    }

private:
    bool m_on;
    std::unique_ptr<QSocketNotifier> m_input;
    std::function<void()> m_close;
};
} // namespace

int main(int argc, char** argv)
{
    core::SingleInstance instance(QStringLiteral("notlar"), QStringLiteral("notlar"));
    if (!instance.tryLock())
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("notlar"));
    QApplication::setOrganizationName(QStringLiteral("zeltrano"));

    // Qt's own dialogs (file, font, colour, print) speak Turkish too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    MessengerLifetime messengerLifetime;
    core::setMessenger(std::make_unique<gui::MessageBoxMessenger>());
    TestHook hook;

    // The other program's password first, then the agenda's; a refusal ends
    // the program before any window opens.
    for (const notlar::PasswordCheck& check : notlar::passwordChecks()) {
        QApplication::beep();
        notlar::PasswordDialog dialog(check);
        hook.showing("notlar-password", [&dialog] { dialog.reject(); });
        if (dialog.exec() != QDialog::Accepted)
            return 0;
    }

    auto picture = std::make_unique<notlar::StartPicture>();
    picture->show();
    QApplication::processEvents();

    notlar::NotepadWindow window;
    window.show();
    picture.reset();

    hook.showing("notlar-ready", [&window] { window.close(); });
    return QApplication::exec();
}
