/*
 * Builds the main window around an MDI area and registers it both as the program's frame and as
 * the host that other code hands working windows to. The destructor undoes both only while this
 * frame is still the registered one. Closing runs runShutdown once; m_closed makes any later close
 * event pass straight through.
 */
#include "core/gui/MainFrame.h"

#include "core/Shutdown.h"
#include "core/WindowRegistry.h"
#include "core/gui/Sounds.h"
#include "core/gui/WindowOpeners.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ajanda::gui {

using core::WindowRegistry;

MainFrame::MainFrame(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Zeltrano - Ajanda 6.0"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    resize(1024, 720);

    setMainFrame(this);
    setFrameHost([this](QWidget* w) { addChild(w); });
}

MainFrame::~MainFrame()
{
    if (mainFrame() == this) {
        setMainFrame(nullptr);
        setFrameHost({});
    }
}

void MainFrame::addChild(QWidget* window)
{
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    // The sub-window is deleted when closed, taking the hosted widget with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}

bool runShutdown(QWidget*)
{
    // The about window goes first.
    if (QObject* about = WindowRegistry::instance().window(QString::fromLatin1(WindowRegistry::About)))
        if (auto* w = qobject_cast<QWidget*>(about))
            w->close();
    // Declining here returns before any backup, sound or window closing happens.
    if (!core::confirmClose())
        return false;
    core::BackupHooks hooks;
    hooks.closeWindows = [] { closeAllWindows(); };
    hooks.setBusy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    // The backup runs with hooks that can close windows and show a wait cursor; the close sound
    // follows it, and the windows are closed last.
    core::otoyedekle(hooks);
    playCloseSound();
    closeAllWindows();
    return true;
}

void MainFrame::closeEvent(QCloseEvent* e)
{
    if (m_closed) {
        e->accept();
        return;
    }
    if (!runShutdown(this)) {
        e->ignore();
        return;
    }
    m_closed = true;
    // Runs after the shutdown succeeded and before the event is accepted.
    if (m_shutdownHook)
        m_shutdownHook();
    e->accept();
}

} // namespace ajanda::gui
