#pragma once

#include "engine/Database.h"
#include "trade/Rates.h"

#include <QString>

#include <array>

// What everything the user owns is worth, in TL: the standard currencies at
// the rates given, the other goods in stock at their standard purchase
// value, and the cash in the cash box. It reads the codes (a few rows) and
// the cash box's running totals, never the movements, so it costs the same
// on any size of agenda.
namespace ajanda::trade {

// The TL rates of the fourteen standard currencies, in RateIndex order
// (USD .. ECU); 0 for none.
using CurrencyRates = std::array<double, ECU + 1>;

// The rate of a currency code: found by the code's name among the rate
// fields ("USD" .. "ECU"), never by its place in the code list; 0 for a
// name that is not one of them.
double currencyRate(const CurrencyRates& rates, const QString& code);
// The place of a currency code's rate (USD .. ECU), or -1.
int currencyIndex(const QString& code);
// The currency rates of a row of `doviz` (Null as 0).
CurrencyRates currencyRates(const RateRow& row);

struct Valuation {
    double currencies = 0; // Σ rate × stok over the standard currencies
    double others = 0;     // Σ al × stok over the other codes in stock (Null al as 0)
    double cash = 0;       // giren − cikan of the cash box
    double total() const { return currencies + others + cash; }

    // As the totals panel shows them ("#,##0").
    QString currenciesText() const;
    QString othersText() const;
    QString cashText() const;
    QString totalText() const;
};

// `dovizhesapla` over one database.
Valuation dovizhesapla(const db::Database& db, const CurrencyRates& rates);

} // namespace ajanda::trade
