/*
 * Implements the shared test helpers: an environment variable held for an object's lifetime, a
 * temporary home whose two folders are named by AJANDA_HOME and XDG_CONFIG_HOME, and small file
 * helpers. TestHome builds on ScopedEnv: it creates its folders and sets both variables, then has
 * the ScopedEnvs restore them before its temporary folder is removed.
 */
#include "TestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ajanda::testkit {

ScopedEnv::ScopedEnv(const char* name, const std::optional<QString>& value) : m_name(name)
{
    // Whether the variable exists is recorded apart from its value, so a variable that was set to
    // an empty string is restored as set rather than removed.
    if (qEnvironmentVariableIsSet(name))
        m_old = qgetenv(name);
    if (value)
        qputenv(name, value->toLocal8Bit());
    else
        qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        qputenv(m_name.constData(), *m_old);
    else
        qunsetenv(m_name.constData());
}

TestHome::TestHome()
{
    // If the temporary folder could not be made, no folder is created and neither variable
    // changes; callers can check this with isValid.
    if (!m_dir.isValid())
        return;
    QDir().mkpath(appDir());
    QDir().mkpath(configDir());
    m_home.emplace("AJANDA_HOME", appDir());
    m_config.emplace("XDG_CONFIG_HOME", configDir());
}

TestHome::~TestHome()
{
    // Restore the environment before the folder disappears.
    m_config.reset();
    // The two variables are restored in the reverse of the order they were set.
    m_home.reset();
}

QString TestHome::root() const
{
    // The trailing slash lets appDir, configDir and path simply append to it.
    return m_dir.path() + QLatin1Char('/');
}

QString TestHome::appDir() const
{
    return root() + QLatin1String("home/");
}

QString TestHome::configDir() const
{
    return root() + QLatin1String("config/");
}

QString TestHome::path(const QString& relative) const
{
    return root() + relative;
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write returns false and leaves any old file as it was.
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size() && f.commit();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString testData(const QString& relative)
{
    // The source folder is fixed when the tests are built, so the result does not depend on the
    // working directory.
    return QString::fromUtf8(AJANDA_TESTS_SOURCE_DIR) + QLatin1Char('/') + relative;
}

} // namespace ajanda::testkit
