/*
 * Builds the two due-date reminders of a current-account row (a receivable under category 4, a
 * debt under category 3) and hands one, as a NewReminder at the due time, to the reminders' writer
 * with its weekend rule.
 */
#include "accounts/DueReminder.h"

namespace ajanda::accounts {

DueReminder lendingReminder(const QString& name, const QString& amount, const QString& unit, const QDate& due)
{
    // The amount is joined to the unit, and the unit to the closing words, by two blanks each.
    return {due,
            name + QStringLiteral(" kişi veya firma, aldığı ") + amount + QStringLiteral("  ") + unit
                + QStringLiteral("  borcunu ödeyecek !!!"),
            kReceivableCategory};
}

DueReminder borrowingReminder(const QString& name, const QString& amount, const QString& unit, const QDate& due)
{
    return {due,
            name + QStringLiteral(" adlı kişi veya firmadan aldığınız ") + amount + QStringLiteral("  ") + unit
                + QStringLiteral("  borcunuzu bugün ödeyeceksiniz !!!"),
            kDebtCategory};
}

int writeDueReminder(const db::Database& db, const DueReminder& r, const reminders::WeekendRule& rule)
{
    return reminders::appendWithWeekendCopies(db, r.row(), rule);
}

} // namespace ajanda::accounts
