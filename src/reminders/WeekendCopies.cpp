/*
 * Writes reminder rows in their one stored form and derives their weekend copies. appendReminder
 * cuts the text and builds birlestir with joinedText. weekendCopies makes rows for the Monday and
 * Friday around a weekend date, and appendWithWeekendCopies writes the original and those copies
 * inside one transaction.
 */
#include "reminders/WeekendCopies.h"

#include "core/AgendaEvents.h"
#include "core/Formats.h"
#include "core/Settings.h"

namespace ajanda::reminders {

WeekendRule WeekendRule::fromSettings()
{
    const core::Settings s;
    return {s.isOn(core::keys::RemindMonday), s.isOn(core::keys::RemindFriday)};
}

QString joinedText(const QDate& tarih, const QString& saat, const QString& notlar)
{
    const QString joined = core::formatDate(tarih) + QStringLiteral(" - ") + saat + QStringLiteral(" - ") + notlar;
    return joined.left(kMaxStoredText);
}

QList<NewReminder> weekendCopies(const NewReminder& r, const WeekendRule& rule)
{
    const int dow = r.tarih.dayOfWeek();
    // An invalid date gives dayOfWeek 0; validity is checked before dow is used.
    if (!r.tarih.isValid() || (dow != Qt::Saturday && dow != Qt::Sunday))
        return {};
    const QString full = r.notlar + QStringLiteral(" ( Tarih= ") + core::formatDate(r.tarih) + QStringLiteral(" )");
    // The text is cut after the date suffix is added, so a long note loses the suffix first.
    const QString text = full.left(kMaxStoredText);
    QList<NewReminder> out;
    if (rule.monday)
        out << NewReminder{r.tarih.addDays(dow == Qt::Saturday ? 2 : 1), r.saat, text, r.kategori};
    if (rule.friday)
        out << NewReminder{r.tarih.addDays(dow == Qt::Saturday ? -1 : -2), r.saat, text, r.kategori};
    return out;
}

qint64 appendReminder(const db::Database& db, const NewReminder& r)
{
    // Cut before joinedText, so birlestir is built from the text actually stored.
    const QString notlar = r.notlar.left(kMaxStoredText);
    db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, ?)"),
               {r.tarih, r.saat, notlar, joinedText(r.tarih, r.saat, notlar), r.kategori});
    const qint64 id = db.lastInsertRowId();
    core::events().notifyAfterCommit(db, &core::AgendaEvents::remindersChanged);
    return id;
}

int appendWithWeekendCopies(const db::Database& db, const NewReminder& r, const WeekendRule& rule)
{
    db::Transaction t = db.transaction();
    int n = 0;
    appendReminder(db, r);
    ++n;
    for (const NewReminder& c : weekendCopies(r, rule)) {
        appendReminder(db, c);
        ++n;
    }
    t.commit();
    return n;
}

} // namespace ajanda::reminders
