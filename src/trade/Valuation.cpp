/*
 * Values holdings in TL from the codes table and the cash box: currency codes at the given rates,
 * other goods at their purchase value, plus the cash balance. A currency code's rate is found by
 * matching its name against rateFields.
 */
#include "trade/Valuation.h"

#include "core/Formats.h"
#include "core/schema/AgendaSchema.h"

namespace ajanda::trade {

int currencyIndex(const QString& code)
{
    const QString c = code.trimmed();
    // The match ignores case and surrounding blanks; a name outside USD..ECU gives -1, which
    // currencyRate turns into 0.
    for (int i = USD; i <= ECU; ++i)
        if (rateFields().at(i).compare(c, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

double currencyRate(const CurrencyRates& rates, const QString& code)
{
    const int i = currencyIndex(code);
    return i < 0 ? 0.0 : rates[size_t(i)];
}

CurrencyRates currencyRates(const RateRow& row)
{
    CurrencyRates r{};
    for (int i = USD; i <= ECU; ++i)
        r[size_t(i)] = row.rate(i);
    return r;
}

QString Valuation::currenciesText() const
{
    return core::formatMoney(currencies);
}

QString Valuation::othersText() const
{
    return core::formatMoney(others);
}

QString Valuation::cashText() const
{
    return core::formatMoney(cash);
}

QString Valuation::totalText() const
{
    return core::formatMoney(total());
}

Valuation dovizhesapla(const db::Database& db, const CurrencyRates& rates)
{
    Valuation v;
    {
        db::Statement st = db.prepare(QStringLiteral("SELECT stokkodu, stok FROM kodlar WHERE tur = 'D' ORDER BY sira"));
        while (st.next())
            v.currencies += currencyRate(rates, st.value(0).toString()) * st.value(1).toDouble();
    }
    // A Null tur counts as not a currency and a Null al as 0; codes with no positive stock are
    // left out, and total() yields 0 when none match.
    v.others = db.scalar(QStringLiteral("SELECT total(coalesce(al, 0) * stok) FROM kodlar "
                                        "WHERE coalesce(tur, '') <> 'D' AND stok > 0"))
                   .toDouble();
    v.cash = schema::cashBalance(db);
    return v;
}

} // namespace ajanda::trade
