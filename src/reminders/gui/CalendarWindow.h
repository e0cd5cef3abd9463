#pragma once

#include "core/WindowRegistry.h"
#include "reminders/Reminders.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QCalendarWidget;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ajanda::gui {
class RecordListView;
}

namespace ajanda::reminders {

class ReminderListModel;

// "Takvim": a large month view with the reminders of the selected day
// beneath it. Quick moves to other days (a number of days on, a date, the
// pop-up menu "git": today, 30 to 120 days after today or after the
// selected day), a tool tip that counts the days to or from the selected
// date, and a double click that opens the reminders window on that day.
// Moves only move the month view; the list follows a click on a day, a key
// in the month view, "< Bugün" and "< Tümü". A working window of the main
// window, registered as WindowRegistry::Calendar while open; it follows
// remindersChanged with gunlistele.
class CalendarWindow : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWindow(QWidget* parent = nullptr);
    ~CalendarWindow() override;

    // The dates the month view and the picker can show.
    static QDate firstDate();
    static QDate lastDate();

    // How the month view's pop-up menu is chosen from: the default pops the
    // main window's menu "git" up and forwards the choice; tests answer with
    // an index (-1 for none).
    using MenuChooser = std::function<int(const QString& menu)>;
    static MenuChooser setMenuChooser(MenuChooser chooser); // returns the previous one

    QCalendarWidget* monthView() const { return m_month; }
    gui::RecordListView* grid() const { return m_grid; }
    ReminderListModel* model() const { return m_model; }
    QLineEdit* daysBox() const { return m_gitgun; }
    QDateEdit* datePicker() const { return m_picker; }
    // The month view's tool tip as it stands.
    QString monthToolTip() const;

public Q_SLOTS:
    void gunlistele();    // the reminders of the selected day
    void tumlistele();    // "< Tümü": every reminder
    void bugunlistele();  // "< Bugün": moves to today and lists it
    void bugun();         // moves to today
    void gitgun();        // "<< gün sonraya git": the typed number of days on
    void gun1menu(int index); // "git" 2..5: 30, 60, 90, 120 days after today
    void gun2menu(int index); // "git" 7..10: the same after the selected day
    void hatirlatac();    // the reminders window on the selected day

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    // Moves the month view; a date outside its range is told and nothing
    // moves. False then.
    bool moveTo(const QDate& d);
    void list(const Filter& f);
    void updateToolTip();
    void popMenu(const QPoint& pos); // at a place of the month view

    ReminderBook m_book;
    ReminderListModel* m_model = nullptr;
    QCalendarWidget* m_month = nullptr;
    QWidget* m_monthCells = nullptr; // the month view's day table
    gui::RecordListView* m_grid = nullptr;
    QPushButton* m_listToday = nullptr;
    QPushButton* m_listAll = nullptr;
    QLineEdit* m_gitgun = nullptr;
    QPushButton* m_go = nullptr;
    QDateEdit* m_picker = nullptr;
    QPushButton* m_today = nullptr;
    bool m_shownOnce = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::reminders
