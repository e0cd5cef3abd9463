/*
 * Builds the SQL around keyed paging: a filter clause that can add a row-value comparison seeking
 * strictly below a row's keys, and the ORDER BY over those same columns.
 */
#include "accounts/KeyedPages.h"

namespace ajanda::accounts::keyed {

QString pageCondition(const KeyedOrder& o, const QString& where, bool hasBefore)
{
    QString w = QStringLiteral(" WHERE (") + where + QLatin1Char(')');
    if (!hasBefore)
        return w;
    // Without a sort key the tuple starts at the date column, so only three row parameters follow
    // the filter's.
    if (o.key.isEmpty())
        return w + QStringLiteral(" AND (%1, saat, rowid) < (?, ?, ?)").arg(o.dateColumn);
    return w + QStringLiteral(" AND (%1, %2, saat, rowid) < (?, ?, ?, ?)").arg(o.key, o.dateColumn);
}

QString order(const KeyedOrder& o, bool descending)
{
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    QString s = QStringLiteral(" ORDER BY ");
    if (!o.key.isEmpty())
        s += o.key + dir + QStringLiteral(", ");
    return s + o.dateColumn + dir + QStringLiteral(", saat") + dir + QStringLiteral(", rowid") + dir;
}

} // namespace ajanda::accounts::keyed
