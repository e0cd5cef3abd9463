#pragma once

#include "core/Startup.h"

#include <QPointer>
#include <memory>

class QSystemTrayIcon;

namespace ajanda::gui {

class MainFrame;
class SplashWindow;

// The start-up's windows: the splash, the opening-password dialog, the main
// frame (maximised, or hidden behind a tray icon), today's work, the opening
// sound and a progress box while the schema updater runs.
class GuiStartupUi : public core::StartupUi {
public:
    GuiStartupUi();
    ~GuiStartupUi() override;

    void showSplash() override;
    void closeSplash() override;
    void setBusy(bool busy) override;
    bool askOpeningPassword() override;
    void showMainWindow() override;
    void loadMainWindowInTray() override;
    void showTodayList() override;
    void playStartSound() override;
    void waitForProcess(QProcess& process) override;

    MainFrame* frame() const { return m_frame; }
    // Hands the frame over to the caller (which then owns it).
    MainFrame* takeFrame();

private:
    MainFrame* ensureFrame();

    QPointer<MainFrame> m_frame;
    bool m_ownsFrame = true;
    std::unique_ptr<SplashWindow> m_splash;
    bool m_busy = false;
    QSystemTrayIcon* m_tray = nullptr;
};

} // namespace ajanda::gui
