#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariant>

// Numbers and dates as the program shows, reads and writes them. Display
// follows the Turkish locale whatever the system's locale is: amounts read
// "1.250.000", decimals "0,25", dates "15.03.2001".
namespace ajanda::core {

// Display patterns, in the classic notation the windows and report
// templates use: TL amounts, then equivalents, rates and sizes, then
// cross rates.
inline const QString moneyFormat = QStringLiteral("#,##0");
inline const QString decimalFormat = QStringLiteral("0.00");
inline const QString crossFormat = QStringLiteral("0.0000");

// tr_TR, independent of the environment.
const QLocale& turkishLocale();

// Formats with a pattern of the classic notation: '0' a digit always shown,
// '#' a digit shown when significant, ',' in the integer part switches on
// thousands grouping, '.' starts the decimals. Rounds half away from zero on
// the decimal value ("0.125" with "0.00" gives "0,13"). Empty for NaN and
// infinities.
QString formatNumber(double value, QStringView pattern);

QString formatMoney(double value);   // moneyFormat: "1.250.000", "-1.250"
QString formatDecimal(double value); // decimalFormat: "0,25", "1234,50"
QString formatCross(double value);   // crossFormat: "1,2346"

// Reads an amount typed the Turkish way: optional sign, digits with '.'
// between groups of three, optional ',' and decimals; surrounding blanks are
// ignored. "1.250.000" is 1250000, "1.250,5" is 1250.5, "0," is 0. Anything
// else (letters, misplaced group marks, a decimal point) sets *ok to false
// and returns 0.
double parseAmount(const QString& text, bool* ok = nullptr);

// The date separator of the Turkish locale: ".".
QString dateSeparator();
// "dd" + separator + "mm" + separator + "yyyy": the date pattern in the
// classic notation, as written into labels and report texts.
QString dateFormat();
// The same pattern for QDate::toString and QDateTime::toString.
QString qtDateFormat();

// "15.03.2001"; empty for an invalid date.
QString formatDate(const QDate& date);
// Reads "15.03.2001", "5.3.2001", "15/03/2001", "5.3.01" (years 00-29 are
// 20xx, 30-99 are 19xx) and ISO "2001-03-15"; a time after the date is
// ignored. Anything else gives an invalid date.
QDate parseDate(const QString& text);

// The date in `value` (a QDate, a QDateTime or a text that parseDate reads)
// as month/day/year for date literals: 5 March 2001 gives "03/05/2001".
// Empty when `value` holds no date.
QString sqlDate(const QVariant& value);
// The same date as the argument list of the report engine's Date(): 5 March
// 2001 gives "2001,03,05". Empty when `value` holds no date.
QString sqlDateParts(const QVariant& value);
// Every ',' replaced by '.', for amounts typed with a decimal comma.
QString commaToDot(const QString& text);

} // namespace ajanda::core
