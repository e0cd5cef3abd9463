#pragma once

#include "yedekle/Series.h"

#include <QString>

namespace ajanda::yedekle {

// The backup program's settings: application key "pelkyedek", section
// "yedekparametre", the names as earlier versions wrote them.
inline constexpr const char* kSettingsAppKey = "pelkyedek";
inline constexpr const char* kSettingsSection = "yedekparametre";

struct BackupSettings {
    bool standard = false;   // "&Her zaman bu ayarları kullan"
    bool option1 = true;     // "Disketlere yedekle"
    bool option2 = false;    // "Seçtiğim klasöre yedekle >>"
    bool option3 = true;     // "Seçtiğim klasöre yükle >>"
    bool option4 = false;    // "Orijinal konuma yükle"
    QString drive1, drive2;  // the removable medium chosen on each tab (its folder), or empty
    QString dir1path, dir2path; // the folder of each tab
    QString backuppath;      // the file to back up
    QString fileName, fileTitle; // path and name of the chosen file
    QString targetf;         // the last copy made
    QString restorepath;     // the last template chosen
    qint64 partsize = kFloppyVolume; // the volume size, in bytes

    // The stored values when "standard" is "1", else the defaults (with
    // "targetf" and the chosen file, which are kept on their own).
    static BackupSettings load();
    // With `standard` on: "standard" = "1" and every value; off: "0" and
    // empty values.
    void save() const;
};

// Stores one value straight away ("FileName", "targetf", ...).
void storeSetting(const char* key, const QString& value);
QString storedSetting(const char* key);

// Where the file dialog starts: "zeltrano"/"curdir"/"curdir", else
// "ajanda"/"curdir"/"curdir", else the home folder.
QString dialogStartFolder();

} // namespace ajanda::yedekle
