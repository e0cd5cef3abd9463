/*
 * Builds the yearly reminder rows for a record's ticked dates, writes them, and proposes record
 * numbers from the adres table. specialDayReminders walks the eight date slots and asks
 * specialDayRows for fifty rows for each newly ticked date, each row dated through occurrenceIn.
 * The caller passes the time string, which specialDayTime can supply. writeSpecialDays then
 * appends all rows under one transaction.
 */
#include "contacts/SpecialDays.h"

#include "core/AgendaEvents.h"
#include "core/Settings.h"

#include <QTime>

namespace ajanda::contacts {

QDate occurrenceIn(const QDate& date, int year)
{
    if (!date.isValid())
        return {};
    int day = date.day();
    // Without this clamp QDate would be invalid for 29 February in a non-leap year, and that
    // year's reminder would carry no date.
    if (date.month() == 2 && day == 29 && !QDate::isLeapYear(year))
        day = 28;
    return QDate(year, date.month(), day);
}

QString specialDayNameField(int day)
{
    // Any day of 1 or less maps to the bare name; day 3 gives "ozelgun3".
    return day <= 1 ? QStringLiteral("ozelgun") : QStringLiteral("ozelgun%1").arg(day);
}

QList<reminders::NewReminder> specialDayRows(const QString& key, int slot, const QDate& date, const QString& dayName,
                                             int firstYear, const QString& saat)
{
    QList<reminders::NewReminder> rows;
    // Unset dates and slots outside 1..8 give no rows at all, so no row is made with a category
    // that does not fit.
    if (!date.isValid() || slot < 1 || slot > 8)
        return rows;
    QString suffix;
    int category = 5;
    if (slot == 1) {
        suffix = QStringLiteral(" doğum günü");
        category = 6;
    } else if (slot == 2) {
        suffix = QStringLiteral(" evlenme yıldönümü");
        category = 7;
    } else {
        suffix = QLatin1Char(' ') + dayName.trimmed();
    }
    rows.reserve(kSpecialDayYears);
    // The first row falls in firstYear and the last in firstYear + 49; each row keeps the same
    // text, time and category.
    for (int i = 0; i < kSpecialDayYears; ++i)
        rows << reminders::NewReminder{occurrenceIn(date, firstYear + i), saat, key + suffix, category};
    return rows;
}

QList<reminders::NewReminder> specialDayReminders(const AddressValues& v, const AddressValues& stored, Sections off,
                                                  const QDate& today, const QString& saat)
{
    QList<reminders::NewReminder> rows;
    if (off & DatesSection)
        return rows;
    const bool correction = !stored.isEmpty();
    const QString key = recordKey(v);
    for (int slot = 1; slot <= 8; ++slot) {
        const QString flag = QStringLiteral("hat%1").arg(slot);
        const QDate date = v.value(QStringLiteral("tarih%1").arg(slot)).toDate();
        if (!date.isValid() || v.value(flag).toString() != QLatin1String("1"))
            continue;
        // On a correction, a flag that was already "1" had its fifty rows written before, so only
        // a newly ticked flag adds rows.
        if (correction && stored.value(flag).toString() == QLatin1String("1"))
            continue;
        // Slots 3..8 take their names from special days 1..6: slot 3 reads ozelgun, slot 4 reads
        // ozelgun2.
        const QString name = slot >= 3 ? v.value(specialDayNameField(slot - 2)).toString() : QString();
        rows << specialDayRows(key, slot, date, name, today.year(), saat);
    }
    return rows;
}

QString specialDayTime()
{
    const QString text = core::Settings().text(core::keys::ReminderTime).trimmed();
    QTime t = QTime::fromString(text, QStringLiteral("H:mm"));
    // "9:30" matches the first format and "9:30:00" the second; both come out as "09:30".
    if (!t.isValid())
        t = QTime::fromString(text, QStringLiteral("H:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QStringLiteral("11:00");
}

int writeSpecialDays(const db::Database& db, const QList<reminders::NewReminder>& rows)
{
    if (rows.isEmpty())
        return 0;
    // The rows are appended under one transaction, which is committed only after the last append.
    db::Transaction t = db.transaction();
    for (const reminders::NewReminder& r : rows)
        reminders::appendReminder(db, r);
    t.commit();
    return static_cast<int>(rows.size());
}

QString proposeNumber(const db::Database& db)
{
    // When the table is empty, MAX is NULL and converts to 0, so the first candidate is 1.
    qint64 candidate = db.scalar(QStringLiteral("SELECT MAX(otonumara) FROM adres")).toLongLong() + 1;
    db::Statement used = db.prepare(QStringLiteral("SELECT 1 FROM adres WHERE numara = ? LIMIT 1"));
    for (;;) {
        // The one prepared statement is rebound and reset for each candidate, and the candidate
        // steps up until no record's numara equals it as text.
        used.bind({QString::number(candidate)});
        if (!used.next())
            break;
        used.reset();
        ++candidate;
    }
    return QString::number(candidate);
}

QString countNumber(const db::Database& db)
{
    return QString::number(db.scalar(QStringLiteral("SELECT COUNT(*) FROM adres")).toLongLong() + 1);
}

} // namespace ajanda::contacts
