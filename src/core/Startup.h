#pragma once

#include "core/SingleInstance.h"

#include <QString>
#include <functional>
#include <memory>

class QProcess;

namespace ajanda::db {
class FileLock;
}

namespace ajanda::core {

// What the start-up sequence needs from the user interface. The program
// gives it its splash window, dialogs and main window; tests give doubles.
class StartupUi {
public:
    virtual ~StartupUi() = default;
    virtual void showSplash() {}
    virtual void closeSplash() {}
    // Between the steps of the start-up: lets the windows already shown
    // (the splash) paint once the window manager has put them up.
    virtual void betweenSteps() {}
    virtual void setBusy(bool busy) {}
    // The opening-password dialog, modal: true once the right password was
    // entered (acceptOpeningPassword), false when the user gave up.
    virtual bool askOpeningPassword() = 0;
    virtual void showMainWindow() {}
    // Tray mode: the main window is loaded but stays hidden behind a tray icon.
    virtual void loadMainWindowInTray() {}
    virtual void showTodayList() {}
    virtual void playStartSound() {}
    // Waits for a started process to end while the user interface keeps
    // running. The default runs a local event loop until it finishes.
    virtual void waitForProcess(QProcess& process);
};

// The main program's start-up: single instance, data folders, opening the
// agenda with the start-up error table, the passwords, the version check with
// the schema update hand-shake, the date format and the first windows.
//
//   Startup s(ui);
//   if (s.run() == Startup::Outcome::Ended) return s.exitCode();
//   ... event loop ...; s.release();
class Startup {
public:
    enum class Outcome { Running, Ended };

    explicit Startup(StartupUi& ui);
    ~Startup();

    // Where the companion programs (vertup) are found; default the folder
    // of the running executable.
    void setProgramDir(const QString& dir);
    QString programDir() const { return m_programDir; }
    // Where the single-instance lock is kept; default the runtime folder.
    void setInstanceLockFolder(const QString& dir) { m_lockFolder = dir; }

    // Steps 1 to 10 of the start-up; Running once the main window (or the
    // tray icon) is up, Ended when the program has to end.
    Outcome run();

    // The steps after the opening password. False when the program must end.
    bool continueStartup();
    // OPT.VER4 = "6": the update flags are set; otherwise the schema updater
    // runs and, when it succeeds, the file is marked current. A "6" file
    // whose layout differs from today's goes through the updater as well;
    // when that fails the program says so and goes on with the file.
    bool checkDatabaseVersion();
    // Starts vertup and waits for it. True only when it ended normally with
    // exit status 0 and set "lock"/"lock" to "1"; every other outcome has
    // shown its message.
    bool runSchemaUpdate();
    // Adds OPT.VER4 when missing, sets it to "6" and reopens optRecord.
    void markDatabaseVersion();

    int exitCode() const { return m_exitCode; }

    // Closes the agenda and lets the file and instance locks go.
    void release();

    // The date separator as the Turkish locale writes today's date: the
    // character between month and year.
    static QString deriveDateSeparator();

    static QString alreadyRunningText();   // "Programın bir kopyası zaten çalışıyor.."
    static QString notFoundText();         // 3024 / 53
    static QString damagedText();          // 3031
    static QString newFileRefusedText();   // OPT.newajfile = "X"
    static QString updaterMissingText();   // vertup is missing
    // Added when the update of a current file failed and the program goes on.
    static QString keepsTheFileText();

private:
    // Runs one step under the start-up error table: false when the program
    // must end (3024, 53, 3031); 3265 and 58 go on silently; any other
    // number is shown, then the sequence goes on.
    bool step(const std::function<void()>& body);
    bool openAgenda();
    void reopenOpt();
    QString optText(const QString& field, bool* isNull = nullptr);
    Outcome end(int code = 0);
    // The file matches today's definition (read from the catalogue only).
    bool layoutIsCurrent();

    StartupUi& m_ui;
    QString m_programDir;
    QString m_lockFolder;
    std::unique_ptr<SingleInstance> m_instance;
    int m_exitCode = 0;
    bool m_mustEnd = false;
    // The update runs on a current file: a failure is said and the program
    // goes on with the file as it is.
    bool m_updateMayFail = false;
};

} // namespace ajanda::core
