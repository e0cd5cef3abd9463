#pragma once

#include <QMainWindow>
#include <functional>

#include "core/Startup.h"

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

namespace ajanda::gui {

class MainFrame;
class SplashWindow;

// Makes Turkish (Turkey) the program's locale whatever the desktop's: every
// widget, date picker, calendar and Qt dialog created afterwards writes
// Turkish month and day names and Turkish numbers. Called by the program
// before its first widget.
void applyProgramLocale();

// The start-up's windows: the splash, the opening-password dialog, the main
// frame (maximised, or hidden behind the main window's own tray icon), today's
// work, the opening sound and a progress box while the schema updater runs.
class GuiStartupUi : public core::StartupUi {
public:
    GuiStartupUi();
    ~GuiStartupUi() override;

    void showSplash() override;
    void closeSplash() override;
    void betweenSteps() override;
    void setBusy(bool busy) override;
    bool askOpeningPassword() override;
    void showMainWindow() override;
    void loadMainWindowInTray() override;
    void showTodayList() override;
    void playStartSound() override;
    void waitForProcess(QProcess& process) override;

    QMainWindow* frame() const { return m_frame; }
    // How long the start-up may be busy before its splash goes up (ms); 0
    // puts it up at once.
    void setSplashDelay(int ms) { m_splashDelayMs = ms; }
    bool splashVisible() const;
    // Builds the main window when the start-up first needs it (the plain
    // MainFrame when none is set).
    void setFrameFactory(std::function<QMainWindow*()> factory) { m_factory = std::move(factory); }
    // Hands the frame over to the caller (which then owns it).
    QMainWindow* takeFrame();

private:
    QMainWindow* ensureFrame();
    void putUpSplash();

    QPointer<QMainWindow> m_frame;
    std::function<QMainWindow*()> m_factory;
    bool m_ownsFrame = true;
    std::unique_ptr<SplashWindow> m_splash;
    bool m_splashDue = false;
    int m_splashDelayMs = 250;
    QElapsedTimer m_sinceSplashDue;
    bool m_busy = false;
};

} // namespace ajanda::gui
