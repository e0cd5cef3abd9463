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
#include "core/gui/OpeningPasswordDialog.h"
#include "core/gui/assistant/AssistantMessenger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

using namespace ajanda;

namespace {

// The messenger and the assistant window it owns are widgets: they must go
// while the application object still exists. This guard, created right after
// the application and so destroyed just before it, puts the plain recording
// messenger back in their place on every way out of main().
struct MessengerLifetime {
    ~MessengerLifetime() { core::setMessenger(nullptr); }
};

// Unattended runs, for the tests of the program's ways out only; a desktop
// never sets these variables.
//
// AJANDA_TEST_AUTOANSWER=1: every modal box is written to standard error as
// "ajanda-box: <title>: <text>" and answered with its default button as soon
// as it shows. The opening-password dialog is given the entries of
// AJANDA_TEST_PASSWORDS (separated by '|') one after the other and, when they
// run out, cancelled. So a process that would wait for a person ends by
// itself, through the same code as when a person answers.
//
// AJANDA_TEST_QUIT=1: once the start-up is done, the main window is closed
// through the ordinary shutdown sequence.
//
// AJANDA_BENCH_READY=1 (the start-up benchmark, bench/bench_startup): once
// the main window is exposed and a zero-timer posted after that has run (the
// event loop answers), "ajanda-ready" is written to standard output and the
// program ends at once, without the shutdown question.
class AutoAnswer : public QObject {
public:
    explicit AutoAnswer(QObject* parent) : QObject(parent)
    {
        const QString typed = qEnvironmentVariable("AJANDA_TEST_PASSWORDS");
        if (!typed.isEmpty())
            m_passwords = typed.split(QLatin1Char('|'));
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, this, [this, b = QPointer<QMessageBox>(box)] { answer(b); });
            else if (auto* d = qobject_cast<gui::OpeningPasswordDialog*>(watched))
                QTimer::singleShot(0, this, [this, p = QPointer<QDialog>(d)] { enterPassword(p); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(const QPointer<QMessageBox>& box)
    {
        if (!box || !box->isVisible())
            return;
        std::fprintf(stderr, "ajanda-box: %s: %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        std::fflush(stderr);
        QAbstractButton* b = box->defaultButton();
        if (!b && !box->buttons().isEmpty())
            b = box->buttons().constFirst();
        if (b)
            b->click();
        else
            box->reject();
    }

    void enterPassword(const QPointer<QDialog>& d)
    {
        if (!d || !d->isVisible())
            return;
        // Wait while a message about a wrong entry is in front of it.
        if (QWidget* front = QApplication::activeModalWidget(); front && front != d) {
            QTimer::singleShot(0, this, [this, d] { enterPassword(d); });
            return;
        }
        if (m_passwords.isEmpty()) {
            std::fprintf(stderr, "ajanda-password: cancel\n");
            std::fflush(stderr);
            d->reject();
            return;
        }
        auto* edit = d->findChild<QLineEdit*>();
        QPushButton* ok = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isDefault())
                ok = b;
        if (!edit || !ok) {
            d->reject();
            return;
        }
        edit->setText(m_passwords.takeFirst());
        ok->click();
        QTimer::singleShot(0, this, [this, d] { enterPassword(d); });
    }

    QStringList m_passwords;
};

// Watches for the first exposure of the main window (for AJANDA_BENCH_READY).
class ReadyProbe : public QObject {
public:
    ReadyProbe(QObject* parent, std::function<QWidget*()> frame) : QObject(parent), m_frame(std::move(frame)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_posted)
            if (QWidget* f = m_frame(); f && f->windowHandle() == watched)
                post();
        return QObject::eventFilter(watched, event);
    }

    // Called once the start-up is through, just before the event loop: only
    // from then on does the program answer. Covers a window exposed earlier.
    void arm()
    {
        m_armed = true;
        m_posted = false;
        if (QWidget* f = m_frame(); f && f->windowHandle() && f->windowHandle()->isExposed())
            post();
    }

private:
    void post()
    {
        if (m_posted)
            return;
        m_posted = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_armed)
                return; // a nested loop of the start-up itself; arm() posts again
            std::fputs("ajanda-ready\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

    std::function<QWidget*()> m_frame;
    bool m_armed = false;
    bool m_posted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Turkish dates, numbers and calendars whatever the desktop's language:
    // set before the first widget exists.
    gui::applyProgramLocale();
    MessengerLifetime messengerLifetime;
    QApplication::setApplicationName(QStringLiteral("ajanda"));
    QApplication::setOrganizationName(QStringLiteral("zeltrano"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own dialogs (file, font, colour, print) speak Turkish too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    if (qEnvironmentVariableIntValue("AJANDA_TEST_AUTOANSWER") == 1)
        app.installEventFilter(new AutoAnswer(&app));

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
    ReadyProbe* ready = nullptr;
    if (qEnvironmentVariableIntValue("AJANDA_BENCH_READY") == 1) {
        ready = new ReadyProbe(&app, [&ui]() -> QWidget* { return ui.frame(); });
        app.installEventFilter(ready);
    }
    core::Startup startup(ui);
    if (startup.run() == core::Startup::Outcome::Ended)
        return startup.exitCode();

    if (qEnvironmentVariableIntValue("AJANDA_TEST_QUIT") == 1) {
        QTimer::singleShot(0, &app, [&ui] {
            if (QMainWindow* f = ui.frame())
                f->close();
        });
    }

    if (ready)
        ready->arm();

    const int rc = QApplication::exec();
    startup.release();
    return rc;
}
