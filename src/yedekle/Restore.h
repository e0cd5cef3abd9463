#pragma once

#include "yedekle/Backup.h"
#include "yedekle/Checksums.h"
#include "yedekle/Series.h"

#include <QList>
#include <QString>

#include <optional>

namespace ajanda::yedekle {

// A series as its template and checksum file describe it.
struct Series {
    SeriesTemplate record;
    QString folder;     // where the template lies
    QString name;       // the template's name without ".zbt": the volumes' stem
    qint64 volumeSize = kFloppyVolume;
    std::optional<QList<SumLine>> sums; // without a checksum file: sizes only
};

QString invalidTemplateMessage(); // "Geçersiz dosya seçtiniz..."
QString restoreInUseMessage();

// Reads and checks the template at `templatePath` and the checksum file
// beside it. Refusal ("Geçersiz dosya seçtiniz...") when the template is not
// one or does not agree with itself or with the checksum file; a checksum
// file states the volume size by its first volume's size.
Series readSeries(const QString& templatePath);

struct RestoreRequest {
    QString templatePath;
    bool toOriginal = false; // "Orijinal konuma yükle": the path the template holds
    QString folder;          // "Seçtiğim klasöre yükle >>"
    bool removable = false;  // the template lies on a removable medium: volumes disk by disk
};

// Where the series goes.
QString restoreTarget(const RestoreRequest& request, const Series& series);

// "Geri yükle": every volume is checked (present, size, sum) while it is
// joined into a temporary file beside the target; the whole file's sum and
// the database's integrity are checked; "Onay" is asked when the target
// exists; then the file is renamed over the target in one step, under the
// target's lock. Any failure leaves the target as it was.
Outcome restoreSeries(const RestoreRequest& request, const Progress& progress = {});

} // namespace ajanda::yedekle
