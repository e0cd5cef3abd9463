#pragma once

#include "core/WindowRegistry.h"
#include "reminders/TodayTasks.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QTreeView;
class QMdiArea;
class QProgressBar;
class QTabBar;
class QTimer;

namespace ajanda::reminders {

class TodayListModel;

// "Yapılacak işler !!!": today's tasks, a small working window at the top
// right of the main window's working area. Five tabs list today's work, the
// work left undone before today, tomorrow's, the later work and the done
// work; an item is shown in the reminders window, deleted or marked done
// from the pop-up menu "yapkisayol" (kisayolmenu), Delete or a double click.
// Its clock shows the time and runs the alarm check while the window is
// open (the main window's timer rests meanwhile). Registered as
// WindowRegistry::TodayList while open; it follows remindersChanged with
// kontrol, which closes it when no reminder is left.
class TodayWindow : public QWidget {
    Q_OBJECT
public:
    explicit TodayWindow(QWidget* parent = nullptr);
    ~TodayWindow() override;

    // How a list's pop-up menu is chosen from: the default pops the menu
    // up; tests answer with an index (-1 for none) and see the enabled
    // entries.
    using MenuChooser = std::function<int(const QList<bool>& enabled)>;
    static MenuChooser setMenuChooser(MenuChooser chooser);
    // How the desktop's date-and-time tool is started (tests record it).
    using Launcher = std::function<bool(const QString& program, const QStringList& args)>;
    static Launcher setLauncher(Launcher launcher);

    // Follows the main frame: once it is resized while this window is
    // closed, opens it when reminders exist and "reminder"/"reminderform"
    // is "1".
    static void watchFrame(QWidget* frame);

    QTabBar* tabs() const { return m_tabs; }
    QTreeView* list() const { return m_list; }
    TodayListModel* model() const { return m_model; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* timeLabel() const { return m_time; }
    TodayTab currentTab() const;
    void setCurrentTab(TodayTab tab);
    TodaySort sort() const { return m_sort; }
    // The enabled state of the pop-up menu's entries, by index.
    QList<bool> menuEnabled() const;
    // Places the frame at its opening place in the working area.
    void placeHome();

public Q_SLOTS:
    void kontrol();             // re-check and refill; closes when `unutma` is empty
    void listele();             // refills the current tab
    void kisayolmenu(int index); // the pop-up menu's entries
    void goster();              // the selected item in the reminders window
    void sil();                 // deletes the selected item
    void imle();                // marks the selected item done

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Placement { Home, Wide, Tall, Full, Free };

    void buildUi();
    void tickClock();
    void popMenu(const QPoint& globalPos);
    void place(Placement p);
    QMdiArea* area() const;
    const Reminder* selected() const;
    void onRemindersChanged();

    QTabBar* m_tabs = nullptr;
    QTreeView* m_list = nullptr;
    TodayListModel* m_model = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_clock = nullptr;
    TodaySort m_sort = TodaySort::ByDate;
    Placement m_placement = Placement::Home;
    QPointer<QMdiArea> m_area;
    QString m_lastText; // the item last acted on
    bool m_activated = false;
    bool m_ownWrite = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::reminders
