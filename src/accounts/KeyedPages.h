#pragma once

#include "engine/Database.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace ajanda::accounts {

// The movement lists of the accounts pages (expenses, incomes, current
// accounts, banks, cards) run in the order (sort key, date, saat, rowid); the
// sort key is empty for the plain date order. A row carries its place in that
// order as `keySort`, `keyTarih`, `keySaat` and `rowid`, so that the page
// before it is one seek down the index that serves the order.
struct KeyedOrder {
    QString key;                                  // the sort column, or empty
    QString dateColumn = QStringLiteral("tarih"); // "tarih1" in `cari`
};

namespace keyed {

// " WHERE ..." of the page before a row (without one: the last page), whose
// parameters are the row's keys after the filter's own; and the list order,
// or its reverse to read a page upwards.
QString pageCondition(const KeyedOrder& o, const QString& where, bool hasBefore);
QString order(const KeyedOrder& o, bool descending);

} // namespace keyed

// Up to `limit` rows before `before` (or the last `limit` rows), in list
// order; `more` tells whether rows remain further up. `select` is the
// table's SELECT for the order's key, `read` turns a result row into a Row.
template <class Row, class Read>
QList<Row> pageBefore(const db::Database& db, const QString& select, const KeyedOrder& o, const QString& where,
                      QVariantList params, const Row* before, int limit, bool* more, Read read)
{
    if (before) {
        if (!o.key.isEmpty())
            params << before->keySort;
        params << before->keyTarih << before->keySaat << before->rowid;
    }
    db::Statement st = db.prepare(select + keyed::pageCondition(o, where, before != nullptr) + keyed::order(o, true)
                                  + QStringLiteral(" LIMIT ?"));
    st.bind(params + QVariantList{limit + 1});
    QList<Row> out;
    bool extra = false;
    while (st.next()) {
        if (out.size() == limit) {
            extra = true;
            break;
        }
        out.prepend(read(st));
    }
    if (more)
        *more = extra;
    return out;
}

// Every row that matches, in list order.
template <class Row, class Read>
QList<Row> allRows(const db::Database& db, const QString& select, const KeyedOrder& o, const QString& where,
                   const QVariantList& params, Read read)
{
    db::Statement st = db.prepare(select + QStringLiteral(" WHERE ") + where + keyed::order(o, false));
    st.bind(params);
    QList<Row> out;
    while (st.next())
        out << read(st);
    return out;
}

// The row just before `from` in list order (the last row without one).
template <class Row, class Read>
std::optional<Row> rowBefore(const db::Database& db, const QString& select, const KeyedOrder& o, const QString& where,
                             const QVariantList& params, const Row* from, Read read)
{
    const QList<Row> p = pageBefore<Row>(db, select, o, where, params, from, 1, nullptr, read);
    if (p.isEmpty())
        return std::nullopt;
    return p.first();
}

} // namespace ajanda::accounts
