#pragma once

#include "notlar/NoteFile.h"
#include "notlar/NoteSlots.h"
#include "notlar/TextSearch.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QToolBar;

namespace ajanda::notlar {

class FindDialog;
class NoteEdit;
class NoteWindow;

// "Zeltrano Yazılım - Not defteri": the frame of the notes. One menu bar,
// which shows the notes' menus ("&Dosya", "&Düzen", "&Ara", "&Seçenekler",
// "&Pencere") while a note is open and the frame's "&Dosya" otherwise; the
// tool bar key1 ... key9 (key3 ... key9 only while a note is open); a status
// bar with the information panel and the CAPS and NUM lights.
class NotepadWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit NotepadWindow(QWidget* parent = nullptr);
    ~NotepadWindow() override;

    static QString title(); // "Zeltrano Yazılım - Not defteri"

    QList<NoteWindow*> notes() const;
    NoteWindow* activeNote() const;
    QMdiArea* area() const { return m_mdi; }
    FindDialog* findDialog() const;
    const SearchState& searchState() const { return m_search; }
    // An action by its object name ("yeni", "kaydet", "key3", "recent1", ...).
    QAction* action(const QString& name) const;
    QLabel* informationPanel() const { return m_info; }

public Q_SLOTS:
    NoteWindow* newNote();
    void open();
    // Opens a file into a new note; adds it to the recent files when asked.
    NoteWindow* openFile(const QString& path, bool addToRecent = true);
    void openRecent(int number); // 1 ... 4
    void closeNote();
    bool save(NoteWindow* note = nullptr);
    bool saveAs(NoteWindow* note = nullptr);
    void print();
    void chooseFont();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();
    void insertDateTime();
    void showFind();
    void findNext();
    void cascade();
    void tileHorizontally();
    void arrangeIcons();
    void refreshRecentFiles();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void updateMenus();
    void showMenuBar();
    void fillWindowList(QMenu* menu, QList<QAction*>& added);
    NoteWindow* makeNote();
    bool askToClose(NoteWindow* note);
    bool writeNote(NoteWindow* note, const QString& path);
    QString askSaveName(const QString& title, const QString& proposed);
    void runSearch();
    void updateInformation();
    void updateKeyLocks();
    QString startFolder() const;
    QAction* makeAction(const QString& name, const QString& text, std::function<void()> run,
                        const QKeySequence& key = {});

    QMdiArea* m_mdi;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_caps = nullptr;
    QLabel* m_num = nullptr;
    QMenu* m_frameFile = nullptr;
    QMenu* m_noteFile = nullptr;
    QMenu* m_edit = nullptr;
    QMenu* m_searchMenu = nullptr;
    QMenu* m_options = nullptr;
    QMenu* m_window = nullptr;
    QList<QAction*> m_fileWindowList;
    QList<QAction*> m_windowWindowList;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recent;
    QList<QAction*> m_noteTools; // key3 ... key9
    QHash<QString, QAction*> m_actions;
    QPointer<FindDialog> m_find;
    NoteSlots m_slots;
    SearchState m_search;
    QString m_lastFolder;
    bool m_menuBarPending = false;
    std::optional<bool> m_menuBarShowsNotes; // what the bar shows now
};

} // namespace ajanda::notlar
