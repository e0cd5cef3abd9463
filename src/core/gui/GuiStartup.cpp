#include "core/gui/GuiStartup.h"

#include "core/gui/MainFrame.h"
#include "core/gui/OpeningPasswordDialog.h"
#include "core/gui/Sounds.h"
#include "core/gui/SplashWindow.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QLocale>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>

namespace ajanda::gui {

void applyProgramLocale() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

GuiStartupUi::GuiStartupUi() = default;

GuiStartupUi::~GuiStartupUi()
{
    setBusy(false);
    if (m_ownsFrame && m_frame)
        delete m_frame.data();
}

QMainWindow* GuiStartupUi::ensureFrame()
{
    if (!m_frame)
        m_frame = m_factory ? m_factory() : new MainFrame;
    return m_frame;
}

QMainWindow* GuiStartupUi::takeFrame()
{
    m_ownsFrame = false;
    return m_frame;
}

// The splash is due from here on, but goes up only when the start-up is
// still busy after the delay: an ordinary start is over in a fraction of a
// second, and a picture that flashes up for it only holds the main window up.
void GuiStartupUi::showSplash()
{
    m_splashDue = true;
    m_sinceSplashDue.start();
    if (m_splashDelayMs <= 0)
        putUpSplash();
}

void GuiStartupUi::betweenSteps()
{
    if (m_splashDue && !m_splash && m_sinceSplashDue.elapsed() >= m_splashDelayMs)
        putUpSplash();
    else if (m_splash && m_splash->isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void GuiStartupUi::putUpSplash()
{
    m_splash = std::make_unique<SplashWindow>();
    m_splash->show();
    // It paints once the window manager has mapped it: here when that is
    // quick, else between the next steps. Nothing waits for it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool GuiStartupUi::splashVisible() const { return m_splash && m_splash->isVisible(); }

void GuiStartupUi::closeSplash()
{
    m_splashDue = false;
    if (m_splash)
        m_splash->close();
    m_splash.reset();
}

void GuiStartupUi::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool GuiStartupUi::askOpeningPassword()
{
    OpeningPasswordDialog d;
    d.show();
    d.raise();
    d.activateWindow();
    return d.exec() == QDialog::Accepted;
}

void GuiStartupUi::showMainWindow()
{
    QMainWindow* f = ensureFrame();
    if (auto* w = qobject_cast<MainWindow*>(f))
        w->setAssistantAfterFirstPaint(true);
    // Where the window manager maximises late (or not at all) the frame
    // would first appear at its small natural size: give it the screen's
    // free area before asking for the maximised state.
    if (QScreen* screen = f->screen() ? f->screen() : QGuiApplication::primaryScreen())
        f->setGeometry(screen->availableGeometry());
    f->showMaximized();
}

void GuiStartupUi::loadMainWindowInTray()
{
    // The main window keeps the one tray icon (with its pop-up menus and the
    // "Ana menüyü göster" entry); here it only goes there without showing.
    auto* w = qobject_cast<MainWindow*>(ensureFrame());
    if (w)
        w->setTrayMode(true);
    if (!w || !w->inTrayMode())
        showMainWindow(); // without a tray the program runs as an ordinary window
}

void GuiStartupUi::showTodayList() { openTodayList(); }

void GuiStartupUi::playStartSound()
{
    // The sound device is opened once the main window has painted, so that
    // opening it does not hold up the first sight of the window.
    QWidget* f = m_frame;
    if (!f || !f->isVisible()) {
        QTimer::singleShot(0, qApp, [] { gui::playStartSound(); });
        return;
    }
    class FirstPaint : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !m_done) {
                m_done = true;
                QTimer::singleShot(0, qApp, [] { gui::playStartSound(); });
                deleteLater();
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        bool m_done = false;
    };
    f->installEventFilter(new FirstPaint(f));
}

void GuiStartupUi::waitForProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    QProgressDialog box(QStringLiteral("Veritabanınız yeni sürüme uyarlanıyor... Lütfen bekleyin..."), QString(), 0, 0);
    box.setWindowTitle(QStringLiteral("Zeltrano Ajanda"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setMinimumDuration(0);
    box.setCancelButton(nullptr);
    box.show();
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    box.close();
}

} // namespace ajanda::gui
