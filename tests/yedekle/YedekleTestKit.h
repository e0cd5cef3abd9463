#pragma once
// What the backup program's tests share: small database files, a messenger
// whose questions can change the inserted disk, and a scripted set of
// removable media.
#include "core/Messenger.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "yedekle/Media.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>

#include <functional>
#include <map>

namespace ajanda::yedekle::testing {

// A sound SQLite database of about rows * 220 bytes, its text from `seed`.
inline void makeDatabase(const QString& path, int rows, quint32 seed = 1)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    db::Database d = db::Database::create(path);
    d.execute(QStringLiteral("CREATE TABLE notlar (no INTEGER PRIMARY KEY, metin TEXT)"));
    QRandomGenerator rng(seed);
    auto tx = d.transaction();
    for (int i = 0; i < rows; ++i) {
        QString text;
        for (int c = 0; c < 200; ++c)
            text += QChar(u'a' + int(rng.bounded(26)));
        d.execute(QStringLiteral("INSERT INTO notlar (metin) VALUES (?)"), {text});
    }
    tx.commit();
    d.close();
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every entry of a folder, hidden ones too, sorted.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A messenger whose questions can act first (a user swapping disks before
// answering): `onAsk` sees the question's text.
class ScriptedMessenger : public core::RecordingMessenger {
public:
    std::function<void(const QString& text)> onAsk;
    core::Answer ask(const QString& animation, const QString& text, const QString& title, core::Buttons buttons,
                     int style, core::Answer defaultAnswer) override
    {
        if (onAsk)
            onAsk(text);
        return RecordingMessenger::ask(animation, text, title, buttons, style, defaultAnswer);
    }
    QStringList questionTitles() const
    {
        QStringList out;
        for (const Entry& e : entries)
            if (e.kind == Entry::Question)
                out << e.title;
        return out;
    }
    int count(const QString& start) const
    {
        int n = 0;
        for (const Entry& e : entries)
            if (e.text.startsWith(start))
                ++n;
        return n;
    }
};

// Removable media the test mounts and takes out: each disk is a folder.
class FakeMedia : public MediaProbe {
public:
    QList<Medium> mounted;
    std::map<QString, qint64> freeBytes; // by root; missing: unknown
    QList<Medium> removableMedia() const override { return mounted; }
    qint64 bytesFree(const QString& folder) const override
    {
        const auto it = freeBytes.find(cleanFolder(folder));
        return it == freeBytes.end() ? -1 : it->second;
    }
    void insert(const QString& root, bool readOnly = false) { mounted = {Medium{cleanFolder(root), QStringLiteral("Disk"), readOnly}}; }
    void eject() { mounted.clear(); }
};

// Holds the lock of `path` as another running program would.
class ForeignLock {
public:
    explicit ForeignLock(const QString& path)
    {
        m_holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        m_holder.waitForStarted();
        writeBytes(db::FileLock::lockPathFor(path), QByteArray::number(m_holder.processId()) + "\nsleep\n"
                                                       + QSysInfo::machineHostName().toUtf8() + "\n");
        m_lockPath = db::FileLock::lockPathFor(path);
    }
    ~ForeignLock()
    {
        m_holder.kill();
        m_holder.waitForFinished();
        QFile::remove(m_lockPath);
    }

private:
    QProcess m_holder;
    QString m_lockPath;
};

} // namespace ajanda::yedekle::testing
