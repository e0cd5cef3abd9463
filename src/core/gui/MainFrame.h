#pragma once

#include <QMainWindow>
#include <functional>

class QMdiArea;

namespace ajanda::gui {

// The main program's frame: "Zeltrano - Ajanda 6.0", an MDI area that holds
// every working window. Closing it runs the shutdown: the confirmation, the
// backup on exit, the closing sound and closing every working window.
class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    // Puts a working window into the MDI area.
    void addChild(QWidget* window);

    // Called after the shutdown has run, before the frame goes (the tray icon
    // of the main-window work hooks in here).
    void setShutdownHook(std::function<void()> hook) { m_shutdownHook = std::move(hook); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QMdiArea* m_mdi;
    std::function<void()> m_shutdownHook;
    bool m_closed = false;
};

// The shutdown sequence of the main frame, callable on its own: false when
// the user chose to stay.
bool runShutdown(QWidget* frame);

} // namespace ajanda::gui
