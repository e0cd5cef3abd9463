#pragma once

#include <QString>
#include <QStringList>

// The go box's history: settings application "urlbank", section "redial",
// keys "RecentNumber1" (the newest) ... "RecentNumber251", read by number.
namespace ajanda::urlbank::history {

inline constexpr int kMaxEntries = 251;
inline constexpr const char* kAppKey = "urlbank";
inline constexpr const char* kSection = "redial";
inline constexpr const char* kPrefix = "RecentNumber";

// The list as the go box shows it, newest first: nothing when RecentNumber1
// is empty, else every non-empty entry by number.
QStringList entries();
// Pushes `address` onto the history: every entry moves one number down
// (the 251st falls off) and RecentNumber1 becomes `address`. Duplicates
// stay. One write.
void push(const QString& address);
// Deletes the whole section.
void clear();

} // namespace ajanda::urlbank::history
