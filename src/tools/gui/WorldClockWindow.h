#pragma once

#include "core/WindowRegistry.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QTimer;
class QToolButton;

namespace ajanda::tools {

// The registry name of the world clocks (the main window's command
// "dunyasaatleri" and its bar button "dsaat" go by it).
inline constexpr const char* kWorldClockName = "dunyasaatleri";

// "Dünya Saatleri": the time and date in one city of the list, ticking once
// a second. Several can be open at once, each with its own city, each a
// copy of the registry's kind kWorldClockName, so that a call by name
// reaches them all and closing every window closes them all. The city shown last is stored when a window closes and shown by
// the next one that opens.
class WorldClockWindow : public QWidget {
    Q_OBJECT
public:
    explicit WorldClockWindow(QWidget* parent = nullptr);
    ~WorldClockWindow() override;

    // The main window's command: brings the first open clock forward, or
    // opens one.
    static QWidget* openFirst();
    // Opens one more clock (the "Yeni dünya saati" button).
    static QWidget* openAnother();
    // The open clocks, first opened first.
    static QList<WorldClockWindow*> openWindows();

    QString registryName() const { return QString::fromLatin1(kWorldClockName); }
    QComboBox* cityList() const { return m_city; }
    QLabel* timeLine() const { return m_time; }
    QLabel* dateLine() const { return m_date; }
    QToolButton* newButton() const { return m_new; }
    QTimer* timer() const { return m_timer; }

public Q_SLOTS:
    void tick();      // the time and date of the chosen city, now
    void yeniSaat();  // one more clock

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void updateCaption(bool minimised);

    QComboBox* m_city = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QToolButton* m_new = nullptr;
    QTimer* m_timer = nullptr;
    QPointer<QWidget> m_watchedFrame;
    bool m_minimised = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::tools
