#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QList>
#include <QString>

// Reminder rows (`unutma`) and the copies a reminder dated on a weekend gets
// on the Friday before and the Monday after. Every window that writes a
// reminder (the reminders window, special days, current-account and cheque
// due dates) writes it through appendReminder / appendWithWeekendCopies, so
// the stored form (`saat` "HH:mm", `birlestir`, lengths) is the same
// everywhere.
namespace ajanda::reminders {

// The longest `notlar` and `birlestir` the table holds.
inline constexpr int kMaxStoredText = 255;

// Which weekend copies are wanted ("remindermon"/"remindermon" and
// "reminderfri"/"reminderfri").
struct WeekendRule {
    bool monday = false;
    bool friday = false;

    static WeekendRule fromSettings();
    bool any() const { return monday || friday; }
};

// One reminder as it is stored.
struct NewReminder {
    QDate tarih;
    QString saat;   // "HH:mm"
    QString notlar; // trimmed; cut to kMaxStoredText when written
    int kategori = 1;
};

// "15.03.2001 - 11:00 - Vergi ödemesi", cut to kMaxStoredText.
QString joinedText(const QDate& tarih, const QString& saat, const QString& notlar);

// The copies of `r` the rule asks for when `r` falls on a Saturday or a
// Sunday: the following Monday first, then the preceding Friday. A copy has
// the same time and category; its text is the original's followed by
// " ( Tarih= " + the original's date + " )", cut to kMaxStoredText.
// Empty on weekdays.
QList<NewReminder> weekendCopies(const NewReminder& r, const WeekendRule& rule);

// Appends one row; its rowid.
qint64 appendReminder(const db::Database& db, const NewReminder& r);
// Appends `r` and its weekend copies in one transaction (joining the
// caller's); the number of rows written. Tells remindersChanged after the
// commit.
int appendWithWeekendCopies(const db::Database& db, const NewReminder& r, const WeekendRule& rule);

} // namespace ajanda::reminders
