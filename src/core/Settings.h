#pragma once

#include "core/SettingKeys.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

namespace ajanda::core {

// The per-user settings store. Each application key ("ajanda", "pelkyedek",
// "zeltranonot", "MDINote", "urlbank", "WorldTime", "zeltrano") is one INI
// file, <configDir>/<appkey in lower case>.ini. Sections and keys ignore
// letter case: they keep the spelling first written and are found by any
// spelling ("Asistan" and "asistan" are one section). Values are text; any
// text, line breaks and surrounding blanks included, reads back as written.
//
// Several programs use the same files at once (the main program and the
// schema updater meet in section "lock"). Every change therefore takes a lock
// file beside the INI file, reads the file afresh, applies the change and
// replaces the file atomically. Reads see another process's changes: the
// file is parsed again whenever its stamp (inode, size, modification time)
// changed, and while it is only a moment old. Objects for the same file share
// one parsed copy, so creating a Settings wherever a value is needed costs
// one stat call per read.
class Settings {
public:
    explicit Settings(QString appKey = QStringLiteral("ajanda"));
    ~Settings();
    Settings(const Settings&);
    Settings& operator=(const Settings&);

    QString appKey() const { return m_appKey; }
    QString filePath() const { return m_path; }

    // The stored value, or `defaultValue` when the key is missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The stored value, or the program's default for it (settingDefault) when
    // missing. Defaults exist only for the application key "ajanda"; other
    // keys read as empty text when missing.
    QString get(const QString& section, const QString& key) const;
    // get() == "1", for the yes/no settings.
    bool isOn(const QString& section, const QString& key) const;

    void setValue(const QString& section, const QString& key, const QString& value);
    // Several values of one section in a single locked write.
    void setValues(const QString& section, const QList<QPair<QString, QString>>& values);

    // Every key and value of a section, in file order; empty when missing.
    QList<QPair<QString, QString>> section(const QString& section) const;
    // The values of <prefix><first> ... <prefix><max> by number (Dial0 ...
    // Dial9, RecentNumber1 ... RecentNumber50), missing ones as empty text.
    QStringList numbered(const QString& section, const QString& prefix, int max, int first = 1) const;

    // Typed access to the fixed settings of "ajanda" (core/SettingKeys.h).
    // text(): the stored value, or the key's default when missing (folders
    // and data files resolved as in settingDefault); a key of another
    // application key has no defaults and reads as empty text when missing.
    QString text(const SettingKey& key) const;
    // text() == "1".
    bool isOn(const SettingKey& key) const;
    // text() as a whole number; 0 when it is not one.
    int integer(const SettingKey& key) const;
    void set(const SettingKey& key, const QString& value);
    // Stores "1" or "0".
    void set(const SettingKey& key, bool on);
    void set(const SettingKey& key, int value);
    // A literal would otherwise pick the bool overload; write a QString.
    void set(const SettingKey& key, const char* value) = delete;
    // Several values, of one or more sections, in a single locked write.
    void set(std::initializer_list<std::pair<SettingKey, QString>> values);
    // The same for a list built at run time; false when the file could not
    // be written (nothing of the list reached it).
    bool store(const QList<std::pair<SettingKey, QString>>& values);
    bool contains(const SettingKey& key) const;
    void remove(const SettingKey& key);
    // Removes the whole section `key` belongs to.
    void removeSectionOf(const SettingKey& key);

    bool contains(const QString& section, const QString& key) const;
    bool containsSection(const QString& section) const;
    void remove(const QString& section, const QString& key);
    void removeSection(const QString& section);

    // $XDG_CONFIG_HOME/zeltrano/, else ~/.config/zeltrano/ (trailing '/').
    static QString configDir();

    class Store;

private:
    bool lookup(const QString& section, const QString& key, QString* out) const;

    QString m_appKey;
    QString m_path;
    std::shared_ptr<Store> m_store;
};

// The default of a setting of the application key "ajanda", looked up
// ignoring case; empty text for settings without one. Folders and files
// among the defaults follow the current data folders: sound and character
// files name the user's own copy when there is one, else the shipped file.
QString settingDefault(const QString& section, const QString& key);
QString settingDefault(const SettingKey& key);

} // namespace ajanda::core
