#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <functional>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QActionGroup;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QToolBox;
class QToolButton;

namespace ajanda::gui {

// The frame of the main program: the MDI area that holds every working
// window, the menu bar, the side panel (standard button bar or categorical
// list bar, with the small three-button bar under it), the status bar with
// its nine panels, the one-second timer, the tray icon and the assistant's
// place in the program.
//
// Commands are named by keys (the objectName of their QAction, bar button or
// list item). Commands that open a working window run the opener registered
// for that window with setOpener(); until one is registered their entries
// stay visible but disabled. Opener keys: "adres", "hatirlat", "bugun",
// "hesaplar", "stoklar", "birimanaliz", "gelirgideranaliz", "kasa", "kurlar",
// "raporlar", "hesapmakinesi", "telefon", "alankodlari", "dunyasaatleri",
// "takvim", "gizli", "urlbank", "ayarlar", "dosyalar", "yardim", "hakkinda".
// After the opener, paged windows get their page through a named procedure
// (WindowRegistry::call): the accounts window its page procedure (Agider,
// Agelir, Acari, Aceksenet, Abanka, Akredi), the reports and agenda-files
// windows "sayfasec" with the page number, the settings window "sayfasec"
// with "asistan", the telephone window "numarayaz" with the maker's number.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    // Adds a working window to the MDI area and shows it. `windowName` (the
    // WindowRegistry name; else the widget's objectName) picks the bar
    // button that is shown pressed while the window is active. The frame
    // goes with the window: when the window closes itself (its "Kapat", Esc)
    // or is deleted, its frame closes too. A window whose property
    // "fixedBorder" is true gets a frame without a maximise button, of a
    // fixed size that follows the window's own size.
    QMdiSubWindow* addChildWindow(QWidget* window, const QString& windowName = {});

    void setOpener(const QString& key, std::function<void()> opener);
    bool hasOpener(const QString& key) const { return m_openers.contains(key); }

    // Runs a command by key, as its menu entry, button or list item does.
    void trigger(const QString& command);
    bool isCommandEnabled(const QString& command) const;

    // Hooks the other parts of the program fill in.
    void setSoundHook(std::function<void(const QString& name)> hook) { m_sound = std::move(hook); }
    void setCloseAllHook(std::function<void()> hook) { m_closeAll = std::move(hook); }
    // Ends the program at once (the backup program's "Yes").
    void setQuitHook(std::function<void()> hook) { m_quit = std::move(hook); }
    void setHelpTopicHook(std::function<void(int context)> hook);
    // Opens a web address or "mailto:" link; QDesktopServices by default.
    void setUrlHook(std::function<void(const QString& url)> hook) { m_openUrl = std::move(hook); }
    // Where the companion programs are looked for (programDir by default).
    void setProgramDir(const QString& dir);
    QString programDir() const { return m_programDir; }

    // Tray mode: the frame lives as an icon in the notification area. Where
    // no tray exists this does nothing and minimising stays ordinary.
    void setTrayMode(bool on);
    bool inTrayMode() const { return m_trayMode; }

    // Reads the side-panel and status-bar choices from the settings.
    void applyViewSettings();
    // After the settings window applied: the bars, the menus' highlight
    // ("iconmenu"/"menuhighlightstyle"), tray mode when its choice changed,
    // and the assistant button.
    void applySettings();
    void applyMenuHighlight();
    // The "&Görünüm" choices; each is stored in its setting.
    void showStandardBar(bool standard);
    void setSidePanelHidden(bool hidden);
    void setStatusBarHidden(bool hidden);
    bool standardBarShown() const;
    bool sidePanelHidden() const;

    // The status bar's agenda panel ("key4").
    void setAgendaName(const QString& name);
    // Shows the bar button of a window pressed (empty: none).
    void pressButton(const QString& windowName);
    QString pressedButton() const;

    // Companion programs and the desktop calculator. Each reports a missing
    // program and returns whether it was started.
    bool startNotepad();
    bool startLotto();
    bool startBackup();
    bool startDesktopCalculator();
    // The five "&Kısayol oluştur" entries (0 ... 4); returns the files written.
    QStringList createShortcut(int which);

    // Tips ("TIPOFDAY.DAT"): the assistant's double-click tip.
    void loadTips();
    QStringList tips() const { return m_tips; }
    void showTip();

    // The assistant button: shows or hides the character.
    void toggleAssistant();

    // The maker's addresses (core::supportInfo: settings "zeltrano"/"web", "mail", "tel").
    static QString makerWeb();
    static QString makerMail();
    static QString makerPhone();

    // Parts for callers and tests.
    QAction* action(const QString& key) const { return m_actions.value(key); }
    QMenu* menu(const QString& key) const { return m_menus.value(key); }
    QList<QAction*> allActions() const { return m_actions.values(); }
    QToolButton* barButton(const QString& key) const { return m_buttons.value(key); }
    QStringList barButtonKeys() const { return m_buttonOrder; }
    QToolBox* listBar() const { return m_listBar; }
    QWidget* sidePanel() const { return m_side; }
    QLabel* statusPanel(const QString& key) const { return m_panels.value(key); }

    // Closing runs this first; false keeps the program open (the user
    // answered No). Unset: the window just closes.
    void setShutdownCheck(std::function<bool()> check) { m_shutdownCheck = std::move(check); }
    // The program's own start-up: the assistant is loaded and greets once the
    // window has painted, rather than before it shows (tests keep it at once).
    void setAssistantAfterFirstPaint(bool on) { m_assistantAfterPaint = on; }

Q_SIGNALS:
    // Every second; the reminder detection hangs here.
    void tick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Command {
        QString opener;             // empty for built-in commands
        QString window;             // receiver of the procedure
        QString procedure;
        QVariantList args;
        QString animation;          // played after opening
        std::function<void()> run;  // built-in command
    };

    void defineCommands();
    void buildMenus();
    void buildSidePanel();
    void buildStatusBar();
    QAction* addEntry(QMenu* menu, const QString& key, const QString& text, const QString& icon,
                      const QKeySequence& shortcut = {});
    void giveMnemonics(QMenu* menu);
    void refreshEnabled();
    void onTick();
    void updateLocks();
    void popup(QMenu* menu, const QPoint& pos);
    void say(const QString& animation, const QString& text, const QString& style = {},
             const QString& title = {});
    void playSound(const QString& name);
    bool launchCompanion(const QString& program, const QString& missingTitle, const QString& missingText);
    void fillWindowList();
    void syncPressed();
    void connectAssistant();
    void leaveTray();
    void showTrayEntries(bool on);
    // Runs `run` on every way of pressing the button: mouse, keyboard and
    // the accessibility actions (press and toggle). The program's own
    // setChecked calls go through setCheckedQuietly.
    void connectCommandButton(QToolButton* button, std::function<void()> run);
    static void setCheckedQuietly(QAbstractButton* button, bool checked);
    bool childEventFilter(QWidget* child, QEvent* event);
    void fitFixedFrame(QWidget* child);
    bool childMnemonic(QKeyEvent* event, bool activate);

    QMdiArea* m_mdi = nullptr;
    QWidget* m_side = nullptr;
    QStackedWidget* m_bars = nullptr;
    QWidget* m_buttonBar = nullptr;
    QToolBox* m_listBar = nullptr;
    QToolButton* m_bak1 = nullptr;
    QToolButton* m_bak2 = nullptr;
    QToolButton* m_assistantButton = nullptr;
    QActionGroup* m_barGroup = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer m_timer;

    QHash<QString, Command> m_commands;
    QHash<QString, std::function<void()>> m_openers;
    std::function<bool()> m_shutdownCheck;
    bool m_shutDown = false;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, QToolButton*> m_buttons;
    QStringList m_buttonOrder;
    QHash<QString, QString> m_buttonCommand;
    QList<QListWidget*> m_lists;
    QHash<QString, QLabel*> m_panels;
    QString m_pressed;

    std::function<void(const QString&)> m_sound;
    std::function<void()> m_closeAll;
    std::function<void()> m_quit;
    std::function<void(int)> m_helpTopic;
    std::function<void(const QString&)> m_openUrl;
    QString m_programDir;

    QStringList m_tips;
    int m_tipIndex = 0;
    bool m_trayMode = false;
    bool m_trayWanted = false; // "systemtray" as last applied
    bool m_popupOpen = false;
    bool m_activated = false;
    bool m_assistantAfterPaint = false;
    bool m_assistantPending = false;
    bool m_capsFromKeys = false;
    bool m_capsOn = false;
};

} // namespace ajanda::gui
