#pragma once

#include "core/WindowRegistry.h"
#include "reminders/Reminders.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ajanda::gui {
class RecordListView;
}

namespace ajanda::reminders {

class CategoryDialog;
class HolidaysPage;
class ReminderListModel;

// "Hatırlatılacak işler": the user's dated things to do. A day is picked in
// the month view, the text typed, a time and a category chosen, and one
// reminder or a periodic series saved. Reminders show on four pages (grid,
// icon list, category tree, done list; the fifth page belongs to the
// holidays), and are found by day, period, text, time or category,
// corrected or deleted one by one or as a series, and marked done. A
// working window of the main window; while it is open it is registered as
// WindowRegistry::Reminders. Its menus are the main window's pop-ups
// "unutmenu2" (correct), "unutmenu" (delete), "unutmenu3" (show) and
// "unutmenu4" (mark done), which forward to unutmenu1 ... unutmenu4.
class RemindersWindow : public QWidget {
    Q_OBJECT
public:
    enum Page { GridPage, IconPage, TreePage, DonePage, HolidayPage };

    explicit RemindersWindow(QWidget* parent = nullptr);
    ~RemindersWindow() override;

    // How a command button opens its pop-up menu: the default pops the main
    // window's menu under the button and forwards the choice; tests answer
    // with an index (-1 for none) instead.
    using MenuChooser = std::function<int(const QString& menu)>;
    static MenuChooser setMenuChooser(MenuChooser chooser); // returns the previous one

    // Controls, for the main window and the tests.
    QCalendarWidget* monthView() const { return m_month; }
    QTimeEdit* timeEdit() const { return m_saat; }
    QPlainTextEdit* textBox() const { return m_notlar; }
    QComboBox* categoryBox() const { return m_kategori; }
    QCheckBox* periodicBox() const { return m_periodic; }
    QLineEdit* countBox() const { return m_rutinay; }
    QComboBox* unitBox() const { return m_hatzaman; }
    QTabWidget* pages() const { return m_tabs; }
    gui::RecordListView* grid() const { return m_grid; }
    QListView* iconList() const { return m_iconList; }
    QTreeWidget* tree() const { return m_tree; }
    QListView* doneList() const { return m_doneList; }
    ReminderListModel* gridModel() const { return m_gridModel; }
    ReminderListModel* iconModel() const { return m_iconModel; }
    ReminderListModel* doneModel() const { return m_doneModel; }
    QLabel* dateCaption() const { return m_dateCaption; }
    QLineEdit* clockBox() const { return m_clockBox; }
    CategoryDialog* categoryDialog() const;
    HolidaysPage* holidaysPage() const { return m_holidays; }
    // The row the fields and the commands work on.
    std::optional<Reminder> currentRow() const { return m_current; }
    const Filter& listFilter() const { return m_filter; }

public Q_SLOTS:
    // Commands.
    void kaydet();      // "&Kaydet"
    void duzelt();      // "&Düzelt": the correct menu
    void sil();         // "&Sil": the delete menu
    void imle();        // the mark-done menu
    void goster();      // "Göste&r": the show menu
    void tumu();        // "&Tümü"
    void yeni();        // "&Yeni"
    void kategoriTanimla(); // the category names dialog
    void disaAktar();   // "iCalendar olarak dışa aktar...": the rows the current page shows
    void iceAktar();    // "iCalendar içe aktar..."

    // Searches (keys and clickable labels).
    void tamBul();      // F3, left click on the text label: exactly the text
    void icerenBul();   // F4, right click: rows containing the text
    void sonrakiBul();  // F2: the next row with exactly the text
    void saatBul();     // "S&aat :": rows at the picker's time
    void kategoriBul(); // "Kateg&ori :": rows of the chosen category
    void gunListele();  // Enter or double click in the month view

    // Menu entries, by index.
    void unutmenu1(int index); // correct: 0 the row, 1 its series
    void unutmenu2(int index); // delete: 0 the row, 1 its series, 2 every done row
    void unutmenu3(int index); // show a period
    void unutmenu4(int index); // mark done: 0 the row, 1 every past row

    // Named procedures.
    void tazele();      // reload after a change elsewhere
    void kayitbul();    // the current row into the fields
    void kayitsec(qlonglong rowid); // makes a stored row current and loads it
    void kayitgoster(qlonglong rowid); // the first page, the row loaded, its list focused
    void kategoriimaj(); // refills the category combo
    void yenikayit();   // an empty form for a new reminder
    void tabsec();      // focuses the current page's list
    void tabseconay();  // refills the current page
    void tarihgoster(const QDate& day); // the month view on `day`

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void updateEnabling();
    void updateCaption();
    void loadRow(const Reminder& r);
    void loadStored(qint64 rowid);
    void selectInGrid(qint64 rowid);
    void reloadFull();
    void markStale();
    void refillPage();
    void fillTree();
    void fillTreeCategory(QTreeWidgetItem* root);
    // Lists the rows of `f` in the grid and the views; false (the full list
    // back) when there are none.
    bool showFiltered(const Filter& f);
    void clearForm();
    void afterDeletionReset();
    void afterChange(const QDate& date);
    bool listEmpty() const;
    Filter shownFilter() const; // the rows of the current page
    bool treeCategorySelected() const;
    int chosenCategory() const;
    QString categoryName(int n) const;
    QString pickerTime() const;
    void popMenu(const QString& menu, QWidget* under);
    bool run(const std::function<void()>& action);
    bool runWrite(const std::function<void()>& action);
    void onRemindersChanged();
    void tickClock();

    ReminderBook m_book;
    ReminderListModel* m_gridModel = nullptr;
    ReminderListModel* m_iconModel = nullptr;
    ReminderListModel* m_doneModel = nullptr;

    QCalendarWidget* m_month = nullptr;
    QPushButton* m_today = nullptr;
    QLineEdit* m_clockBox = nullptr;
    QTimeEdit* m_saat = nullptr;
    QPlainTextEdit* m_notlar = nullptr;
    QComboBox* m_kategori = nullptr;
    QPushButton* m_categoryButton = nullptr;
    QCheckBox* m_periodic = nullptr;
    QLineEdit* m_rutinay = nullptr;
    QComboBox* m_hatzaman = nullptr;
    QLabel* m_dateCaption = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_categoryLabel = nullptr;
    QTabWidget* m_tabs = nullptr;
    gui::RecordListView* m_grid = nullptr;
    QListView* m_iconList = nullptr;
    QTreeWidget* m_tree = nullptr;
    QListView* m_doneList = nullptr;
    HolidaysPage* m_holidays = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_correct = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_markDone = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_yearCalendar = nullptr;
    QPushButton* m_icalExport = nullptr;
    QPushButton* m_icalImport = nullptr;
    QPushButton* m_close = nullptr;
    QTimer* m_clock = nullptr;
    QPointer<CategoryDialog> m_categoryDialog;

    Filter m_filter;                 // the grid's rows
    Filter m_listing;                // the listing's own condition (all rows for the full list)
    std::optional<Reminder> m_current;
    bool m_iconFilled = false, m_treeFilled = false, m_doneFilled = false;
    bool m_moving = false;           // lists move under program control
    int m_ownWrites = 0;             // notifications of our own writes still to come
    bool m_shownOnce = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::reminders
