#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ajanda::yedekle {

// A mounted removable medium: the folder it is mounted on (its root, the
// program's "drive A").
struct Medium {
    QString root;  // absolute, without a trailing '/'
    QString label; // what the list shows
    bool readOnly = false;
};

// What removable media are mounted now, behind a seam the tests script.
class MediaProbe {
public:
    virtual ~MediaProbe() = default;
    // Every removable medium mounted at this moment.
    virtual QList<Medium> removableMedia() const;
    // Free bytes on the file system holding `folder`; -1 when unknown.
    virtual qint64 bytesFree(const QString& folder) const;
};

MediaProbe& media();
std::unique_ptr<MediaProbe> setMedia(std::unique_ptr<MediaProbe> probe); // returns the previous one

// `folder` is the root of a mounted removable medium.
bool isRemovableRoot(const QString& folder);
// The medium to use for a series on `root`: the one mounted there; failing
// that, the only removable medium mounted (a new stick is often mounted under
// its own name). Nothing when no medium is mounted: an empty mount folder is
// never taken for an empty disk.
std::optional<Medium> currentMedium(const QString& root);

// `path` without a trailing '/', absolute and cleaned.
QString cleanFolder(const QString& path);

} // namespace ajanda::yedekle
