#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A built companion program started for real, offscreen, with a run folder
// of its own (XDG_RUNTIME_DIR, so its one-copy lock belongs to the test).
// Started with `<NAME>_TEST_READY=1`, the program says "<name>-ready" on
// its output once its window is up, and ends on "quit" from its input.
namespace ajanda::testkit {

class ProgramRun {
public:
    // `name` is the program's ("loto"); `<NAME>_BIN` names the built file.
    explicit ProgramRun(const QString& name);

    QString bin() const;
    bool isBuilt() const;
    QString runDir() const { return m_run.path() + QLatin1Char('/'); }
    // One more variable for every later start (AJANDA_HOME, answers, ...).
    void setEnv(const QString& name, const QString& value) { m_env.insert(name, value); }

    void start(QProcess& p) const;
    // What the program said until `what` appeared, or until it ended or
    // stayed quiet for 30 seconds (whatever it said by then).
    static QByteArray waitFor(QProcess& p, const QByteArray& what);
    // True once the program says its window is up.
    bool ready(QProcess& p) const;
    // Closes the program's input and waits: true when it ended by itself,
    // normally and with status 0.
    static bool endsCleanly(QProcess& p);
    // Says "quit", then endsCleanly.
    static bool quit(QProcess& p);

private:
    QString m_name;
    QTemporaryDir m_run;
    QProcessEnvironment m_env;
};

} // namespace ajanda::testkit
