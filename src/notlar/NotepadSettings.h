#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The notepad's own settings: the font of new notes (application
// "zeltranonot", section "newfile") and the four recent files (application
// "MDINote", section "Recent Files", RecentFile1 = the most recent).
namespace ajanda::notlar {

inline constexpr const char* kFontAppKey = "zeltranonot";
inline constexpr const char* kFontSection = "newfile";
inline constexpr const char* kRecentAppKey = "MDINote";
inline constexpr const char* kRecentSection = "Recent Files";
inline constexpr const char* kRecentPrefix = "RecentFile";
inline constexpr int kRecentCount = 4;

// The seven font values as stored.
struct NoteFontSettings {
    QString family = QStringLiteral("Arial");
    bool bold = false;
    bool italic = false;
    int pointSize = 10;
    QColor color = QColor(0, 0, 0);
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const NoteFontSettings&) const = default;
};

// Each value read on its own; a missing or unreadable one (a size that is
// not a whole number from 1 to 1638, a colour outside 0 ... 0xFFFFFF, a
// yes/no that is neither) takes its default. Yes/no values read "True",
// "False", "1", "0" and "-1" in any letter case.
NoteFontSettings loadFontSettings();
// Writes all seven (yes/no as "True"/"False", the colour as the number
// 0x00BBGGRR in decimal) in one write.
void saveFontSettings(const NoteFontSettings& f);

// 0x00BBGGRR and back.
int colorToSetting(const QColor& c);
QColor colorFromSetting(int v);

// The stored recent files in key order; none when RecentFile1 is empty.
QStringList recentFiles();
// Adds a path: nothing changes when it is already listed; otherwise it
// becomes the first and the others move down, the fourth dropping off.
// Returns whether the list changed.
bool addRecentFile(const QString& path);

} // namespace ajanda::notlar
