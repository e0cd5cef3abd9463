/*
 * Finds mounted removable media through QStorageInfo and the kernel's /sys flags, behind a
 * replaceable MediaProbe singleton. media() returns the installed probe and setMedia swaps it, so
 * isRemovableRoot and currentMedium both go through whichever probe is current. Mount roots are
 * compared only after cleanFolder has made both sides absolute and free of trailing slashes.
 */
#include "yedekle/Media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace ajanda::yedekle {

namespace {

// A function-local static creates the default probe on first use; setMedia replaces what it holds.
std::unique_ptr<MediaProbe>& current()
{
    static std::unique_ptr<MediaProbe> p = std::make_unique<MediaProbe>();
    return p;
}

QByteArray readSys(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing or unreadable file gives an empty value, which never equals "1".
    return f.readAll().trimmed();
}

// The kernel marks removable devices (USB sticks, card readers, floppies)
// in /sys; a partition asks its disk.
bool removableDevice(const QByteArray& device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // Device nodes are often symlinks; resolving one gives the kernel name to look up under /sys.
    const QString resolved = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath();
    const QString name = QFileInfo(resolved.isEmpty() ? QString::fromLocal8Bit(device) : resolved).fileName();
    const QString block = QStringLiteral("/sys/class/block/") + name;
    if (readSys(block + QStringLiteral("/removable")) == "1")
        return true;
    // A partition's canonical /sys entry sits inside its disk's directory, so the parent folder's
    // removable flag is read; for example, sdb1 resolves under the sdb entry, whose flag is then
    // checked.
    const QString disk = QFileInfo(QFileInfo(block).canonicalFilePath()).absolutePath();
    return readSys(disk + QStringLiteral("/removable")) == "1";
}

} // namespace

QList<Medium> MediaProbe::removableMedia() const
{
    QList<Medium> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady())
            continue;
        const QString root = cleanFolder(s.rootPath());
        // Mounts under the usual automount folders count as removable without checking the device.
        const bool mediaFolder = root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"));
        if (!mediaFolder && !removableDevice(s.device()))
            continue;
        QString label = s.displayName();
        // Falls back to the last part of the mount folder when the volume has no label of its own.
        if (label.isEmpty() || label == root)
            label = QFileInfo(root).fileName();
        out.append({root, label + QStringLiteral(" (") + root + QLatin1Char(')'), s.isReadOnly()});
    }
    return out;
}

qint64 MediaProbe::bytesFree(const QString& folder) const
{
    const QStorageInfo s(folder);
    // Returns -1 when the path cannot be queried, so callers can tell "unknown" apart from zero.
    return s.isValid() && s.isReady() ? s.bytesAvailable() : -1;
}

MediaProbe& media() { return *current(); }

std::unique_ptr<MediaProbe> setMedia(std::unique_ptr<MediaProbe> probe)
{
    std::unique_ptr<MediaProbe> old = std::move(current());
    // A null probe brings back the default one, so media() always has a probe behind it.
    current() = probe ? std::move(probe) : std::make_unique<MediaProbe>();
    return old;
}

QString cleanFolder(const QString& path)
{
    QString p = QDir::cleanPath(QDir(path).absolutePath());
    // The size check leaves "/" as it is.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

bool isRemovableRoot(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString f = cleanFolder(folder);
    for (const Medium& m : media().removableMedia())
        if (m.root == f)
            return true;
    return false;
}

std::optional<Medium> currentMedium(const QString& root)
{
    const QList<Medium> all = media().removableMedia();
    const QString r = cleanFolder(root);
    for (const Medium& m : all)
        if (m.root == r)
            return m;
    // With exactly one medium mounted, it is used even though its root differs; with two or more
    // and no match, nothing is returned.
    if (all.size() == 1)
        return all.first();
    return std::nullopt;
}

} // namespace ajanda::yedekle
