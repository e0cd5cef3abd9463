/*
 * Reads and writes the backup settings through core::Settings under one application key and
 * section, and picks the folder a file dialog opens in. load always reads targetf, and reads the
 * remaining values only when the stored "standard" is exactly "1". save writes every key in one
 * call, blanking them all when standard is off, so a later load falls back to the defaults.
 * storeSetting and storedSetting read or write a single key at once, outside that all-or-nothing
 * pair.
 */
#include "yedekle/BackupSettings.h"

#include "core/Paths.h"
#include "core/SettingKeys.h"
#include "core/Settings.h"

#include <QFileInfo>

namespace ajanda::yedekle {

namespace {

// A new core::Settings object is built on each call.
core::Settings store() { return core::Settings(QString::fromLatin1(kSettingsAppKey)); }
QString section() { return QString::fromLatin1(kSettingsSection); }
// Boolean options are stored as the text "True" or "False"; load compares them without regard to
// case.
QString flag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

void storeSetting(const char* key, const QString& value) { store().setValue(section(), QString::fromLatin1(key), value); }

QString storedSetting(const char* key) { return store().value(section(), QString::fromLatin1(key)); }

BackupSettings BackupSettings::load()
{
    const core::Settings s = store();
    const QString sec = section();
    auto text = [&](const char* key) { return s.value(sec, QString::fromLatin1(key)); };
    BackupSettings b;
    b.targetf = text("targetf");
    // Anything other than exactly "1" returns the defaults, with only targetf filled in.
    if (text("standard") != QLatin1String("1"))
        return b;
    b.standard = true;
    // An empty value takes the fallback. Any other text counts as true only when it is "True" in
    // some case, so "1" or "yes" read as false.
    auto option = [&](const char* key, bool fallback) {
        const QString v = text(key);
        return v.isEmpty() ? fallback : v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    b.option1 = option("option1", true);
    // option1 and option2 form one exclusive choice. option2 survives only when option1 is off,
    // and if both end up off, option1 is forced on; for example, stored False/False gives option1
    // = true.
    b.option2 = option("option2", false) && !b.option1;
    if (!b.option1 && !b.option2)
        b.option1 = true;
    b.option3 = option("option3", true);
    b.option4 = option("option4", false) && !b.option3;
    if (!b.option3 && !b.option4)
        b.option3 = true;
    b.drive1 = text("drive1");
    b.drive2 = text("drive2");
    b.dir1path = text("dir1path");
    b.dir2path = text("dir2path");
    b.backuppath = text("backuppath");
    b.fileName = text("FileName");
    b.fileTitle = text("FileTitle");
    b.restorepath = text("restorepath");
    bool ok = false;
    // A partsize that is not a number, or is not positive, keeps kFloppyVolume.
    const qint64 size = text("partsize").toLongLong(&ok);
    if (ok && size > 0)
        b.partsize = size;
    return b;
}

void BackupSettings::save() const
{
    core::Settings s = store();
    QList<QPair<QString, QString>> values;
    auto put = [&](const char* key, const QString& v) { values.append({QString::fromLatin1(key), v}); };
    put("standard", standard ? QStringLiteral("1") : QStringLiteral("0"));
    // With standard off, every key except "standard" is written blank, targetf included.
    const bool keep = standard;
    put("option1", keep ? flag(option1) : QString());
    put("option2", keep ? flag(option2) : QString());
    put("option3", keep ? flag(option3) : QString());
    put("option4", keep ? flag(option4) : QString());
    put("drive1", keep ? drive1 : QString());
    put("drive2", keep ? drive2 : QString());
    put("dir1path", keep ? dir1path : QString());
    put("dir2path", keep ? dir2path : QString());
    put("backuppath", keep ? backuppath : QString());
    put("FileName", keep ? fileName : QString());
    put("FileTitle", keep ? fileTitle : QString());
    put("targetf", keep ? targetf : QString());
    put("restorepath", keep ? restorepath : QString());
    put("partsize", keep ? QString::number(partsize) : QString());
    s.setValues(section(), values);
}

QString dialogStartFolder()
{
    // The candidates are tried in order: the shared curdir setting, this program's directory
    // setting, then the home folder. A stored path counts only while it still names an existing
    // folder.
    const QString shared =
        core::Settings(QStringLiteral("zeltrano")).value(QStringLiteral("curdir"), QStringLiteral("curdir"));
    if (!shared.isEmpty() && QFileInfo(shared).isDir())
        return shared;
    const QString own = core::Settings().text(core::keys::ProgramDir);
    if (!own.isEmpty() && QFileInfo(own).isDir())
        return own;
    return core::Paths::homeDir();
}

} // namespace ajanda::yedekle
