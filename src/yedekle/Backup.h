#pragma once

#include "yedekle/Series.h"
#include "yedekle/Volumes.h"

#include <QString>

namespace ajanda::yedekle {

enum class Outcome { Done, Cancelled };

// What "Yedekle" is asked to do.
struct BackupRequest {
    QString source;         // the ".mdb" file
    QString folder;         // where the copy or the volumes go
    bool removable = false; // the folder is a removable medium, asked for volume by volume
    qint64 volumeSize = kFloppyVolume;
};

// The messages of a backup, as the window shows them.
QString inUseMessage();        // the source is held by another program
QString tooLargeForDiskMessage();
QString tooSmallToSplitMessage();
QString sameFileMessage();

// Compacts the file in place (a checked copy beside it, then renamed over it)
// under its lock. Refusal when another program holds the file; CopyError for
// anything else; the file is left as it was on failure.
void compactInPlace(const QString& source);

// "Seçtiğim klasöre yedekle": one verified copy, renamed into place. Asks
// "Onay" before replacing a file (Cancelled on "Hayır"). On a removable
// medium: asks for a disk while none is mounted, and refuses a file the disk
// has no room for.
Outcome copyToFolder(const BackupRequest& request, const Progress& progress = {});

// "Disketlere yedekle": the series of volumes with its template and checksum
// file. Into a plain folder every file is written under a temporary name and
// only renamed into place once all are verified, so a failure leaves no part
// of the new series (and an older one stays whole). On a removable medium the
// volumes go disk by disk, with the questions for each.
Outcome splitToVolumes(const BackupRequest& request, const Progress& progress = {});

// The files of another series on a medium, when volume k of `sourceName` is
// to go there (unrelated files do not count).
bool holdsOtherVolume(const QString& root, const QString& sourceName, int k);

// "Boyut:" and "Tarih:" of a file, as the overwrite question shows them.
QString sizeText(qint64 bytes);

} // namespace ajanda::yedekle
