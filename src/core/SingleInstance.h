#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace ajanda::core {

// One running copy of a program per user and data folder: a lock file in the
// user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder). A lock
// left by a program that died is taken over.
class SingleInstance {
public:
    // `program` names the program ("ajanda"); `key` tells copies apart that
    // may run side by side (the data folder).
    SingleInstance(const QString& program, const QString& key, const QString& folder = {});
    ~SingleInstance();

    bool tryLock(); // false when another running copy holds it
    bool isLocked() const;
    QString lockPath() const { return m_path; }

    static QString runtimeFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_locked = false;
};

} // namespace ajanda::core
