#pragma once

// A filled agenda for the deletion tests: every table holds rows, the stock
// items hold quantities and prices, and the secret information a password.
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QDate>
#include <QMap>
#include <QStringList>

namespace siltest {

using namespace ajanda;

// Tables that are filled and counted; `OPT` and `kasatoplam` are one-row
// tables looked at on their own.
inline QStringList countedTables()
{
    QStringList names;
    for (const db::TableDef& t : schema::agendaTables())
        if (t.name != QLatin1String("OPT") && t.name != QLatin1String(schema::kCashTotalsTable))
            names << t.name;
    return names;
}

inline QVariant valueFor(const db::FieldDef& f, int n)
{
    switch (f.type) {
    case db::FieldType::Text: {
        const int width = f.effectiveSize() > 0 ? f.effectiveSize() : 255;
        return QStringLiteral("x%1").arg(n).left(width);
    }
    case db::FieldType::Memo: return QStringLiteral("not %1").arg(n);
    case db::FieldType::Double:
    case db::FieldType::Long: return n;
    case db::FieldType::DateTime: return QDate(2001, 1, n);
    case db::FieldType::Counter: break;
    }
    return {};
}

// Two rows more in every table (beside the seeded ones).
inline void fill(const db::Database& d)
{
    auto tx = d.transaction();
    for (const db::TableDef& t : schema::agendaTables()) {
        if (t.name == QLatin1String("OPT") || t.name == QLatin1String(schema::kCashTotalsTable))
            continue;
        for (int n = 1; n <= 2; ++n) {
            QStringList names, marks;
            QVariantList values;
            for (const db::FieldDef& f : t.fields) {
                if (f.type == db::FieldType::Counter)
                    continue;
                names << QLatin1Char('"') + f.name + QLatin1Char('"');
                marks << QStringLiteral("?");
                values << valueFor(f, n + 90); // beyond every seeded key
            }
            d.execute(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                          .arg(t.name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                      values);
        }
    }
    d.execute(QStringLiteral("UPDATE kodlar SET stok = 5, miktar = 3, al = 2, sat = 1"));
    d.execute(QStringLiteral("UPDATE OPT SET sifre = 'digest'"));
    tx.commit();
}

inline QMap<QString, qint64> counts(const db::Database& d)
{
    QMap<QString, qint64> c;
    for (const QString& t : countedTables())
        c[t] = d.scalar(QStringLiteral("SELECT count(*) FROM ") + t).toLongLong();
    return c;
}

} // namespace siltest
