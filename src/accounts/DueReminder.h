#pragma once

#include "engine/Database.h"
#include "reminders/WeekendCopies.h"

#include <QDate>
#include <QString>

// The reminder a due date becomes: the current accounts and the cheques and
// notes write one `unutma` row at "11:00" on the due date, with the weekend
// copies the settings ask for, through the reminders' own writer.
namespace ajanda::accounts {

inline const QString kDueTime = QStringLiteral("11:00");

// Categories of a due-date reminder.
inline constexpr int kReceivableCategory = 4; // someone pays the user
inline constexpr int kDebtCategory = 3;       // the user pays

struct DueReminder {
    QDate due;
    QString notlar;
    int kategori = kReceivableCategory;

    reminders::NewReminder row() const { return {due, kDueTime, notlar, kategori}; }
};

// The reminder of a current-account row. `amount` is already in the unit's
// format ("1.250" for money, "2,50" for goods).
DueReminder lendingReminder(const QString& name, const QString& amount, const QString& unit, const QDate& due);
DueReminder borrowingReminder(const QString& name, const QString& amount, const QString& unit, const QDate& due);

// Writes the row and its weekend copies in one transaction (joining the
// caller's); the number of rows written. The windows that show reminders
// hear of it through remindersChanged once it is committed.
int writeDueReminder(const db::Database& db, const DueReminder& r,
                     const reminders::WeekendRule& rule = reminders::WeekendRule::fromSettings());

} // namespace ajanda::accounts
