#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// Shared helpers for the test programs.
namespace ajanda::testkit {

// Sets an environment variable (or removes it, for std::nullopt) for the
// lifetime of the object, then restores what was there before.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_old;
};

// A private home for one test: a temporary folder with the user's data
// folder (AJANDA_HOME) and the settings folder (XDG_CONFIG_HOME) inside it.
// Both variables are restored and the folder deleted when it goes away.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The temporary folder, with a trailing '/'.
    QString root() const;
    // AJANDA_HOME, with a trailing '/'; created.
    QString appDir() const;
    // XDG_CONFIG_HOME, with a trailing '/'; created.
    QString configDir() const;
    // root() + relative.
    QString path(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    std::optional<ScopedEnv> m_home;
    std::optional<ScopedEnv> m_config;
};

// Replaces `path` with `contents` (a new file, as an editor saves it),
// creating its folder; false on failure.
bool writeFile(const QString& path, const QByteArray& contents);
// The whole file, or an empty array when it cannot be read.
QByteArray readFile(const QString& path);

// A fixture file kept with the tests' sources: `relative` is taken from the
// tests folder, e.g. "core/data/calc-giderler-virgul.csv". Wherever the
// build folder is, the path is absolute.
QString testData(const QString& relative);

} // namespace ajanda::testkit
