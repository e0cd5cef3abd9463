/*
 * Keeps one running copy per user and key by holding a lock file. The constructor only builds the
 * path and the QLockFile; nothing is locked until tryLock is called. The destructor lets the lock
 * go if this object took it.
 */
#include "core/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <unistd.h>

namespace ajanda::core {

QString SingleInstance::runtimeFolder()
{
    const QString rt = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset variable or a folder that does not exist falls back to the temporary folder.
    if (!rt.isEmpty() && QDir(rt).exists())
        return QDir(rt).absolutePath() + QLatin1Char('/');
    return QDir::tempPath() + QLatin1Char('/');
}

SingleInstance::SingleInstance(const QString& program, const QString& key, const QString& folder)
{
    // Only the first twelve hex characters of the key's SHA-1 are used. For uid 1000 the file is
    // named "ajanda-1000-" plus those twelve characters plus ".lock". Two users, or two data
    // folders, therefore never share a lock.
    const QByteArray h = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString dir = folder.isEmpty() ? runtimeFolder() : QDir(folder).absolutePath() + QLatin1Char('/');
    m_path = dir + program + QLatin1Char('-') + QString::number(getuid()) + QLatin1Char('-') + QString::fromLatin1(h) +
             QStringLiteral(".lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes a lock stale
}

SingleInstance::~SingleInstance()
{
    if (m_locked)
        m_lock->unlock();
}

bool SingleInstance::tryLock()
{
    // tryLock(0) returns at once instead of waiting. Once the lock is held, further calls return
    // true without trying again.
    if (!m_locked)
        m_locked = m_lock->tryLock(0);
    return m_locked;
}

bool SingleInstance::isLocked() const { return m_locked; }

} // namespace ajanda::core
