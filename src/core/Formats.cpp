/*
 * Formats numbers from small patterns with Turkish group and decimal marks, reads typed amounts
 * and dates back, and writes dates for SQL text. formatNumber reads the pattern into Pattern, then
 * rounds through roundedDigits on decimal digit strings rather than on the double, then trims,
 * pads and groups. The date helpers share one separator, found once from the Turkish short date
 * format.
 */
#include "core/Formats.h"

#include "core/Clock.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>

namespace ajanda::core {

namespace {

// Filled by readPattern: how many integer digits are always shown, the required and the allowed
// decimals, and whether thousands are grouped.
struct Pattern {
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

// Example: "#,##0.00" gives one minimum integer digit, grouping on, and two required decimals.
// "0.###" gives one integer digit and zero to three decimals. After the point, characters other
// than "0" and "#" are ignored.
Pattern readPattern(QStringView pattern)
{
    Pattern p;
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QStringView intPart = point < 0 ? pattern : pattern.left(point);
    p.grouping = intPart.contains(QLatin1Char(','));
    p.minIntDigits = int(intPart.count(QLatin1Char('0')));
    if (point >= 0) {
        for (QChar c : pattern.mid(point + 1)) {
            if (c == QLatin1Char('0')) {
                ++p.minDecimals;
                ++p.maxDecimals;
            } else if (c == QLatin1Char('#')) {
                ++p.maxDecimals;
            }
        }
    }
    return p;
}

QString groupDigits(const QString& digits, const QString& separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

// The decimal digits of |value| rounded to `decimals` places, half away
// from zero, split into integer and fraction digits. Rounding works on the
// value's 15 significant decimal digits rather than its binary form, so 1.005
// (stored as 1.00499999...) rounds the way it was typed.
void roundedDigits(double value, int decimals, QString* intDigits, QString* fracDigits)
{
    char buf[64];
    // "%.14e" writes one digit, a point, fourteen digits and an exponent; the mantissa joins those
    // 15 digits, and intCount is the exponent plus one.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    const QString mantissa = text.left(1) + text.mid(2, e - 2); // 15 digits
    const int intCount = text.mid(e + 1).toInt() + 1;           // digits before the point

    QString whole;
    QString frac;
    // Example: 0.0042 prints with exponent -3, so intCount is -2. The whole part is "0" and the
    // fraction is "00" followed by the mantissa.
    if (intCount <= 0) {
        whole = QStringLiteral("0");
        frac = QString(-intCount, QLatin1Char('0')) + mantissa;
    } else if (intCount >= mantissa.size()) {
        whole = mantissa + QString(intCount - mantissa.size(), QLatin1Char('0'));
    } else {
        whole = mantissa.left(intCount);
        frac = mantissa.mid(intCount);
    }
    // Padding guarantees that frac.at(decimals), the digit that decides rounding, exists.
    if (frac.size() < decimals + 1)
        frac += QString(decimals + 1 - frac.size(), QLatin1Char('0'));

    const bool up = frac.at(decimals) >= QLatin1Char('5');
    QString digits = whole + frac.left(decimals);
    // Example 9.996 to 2 places: digits "999" and next digit "6". The carry turns "999" into
    // "000", and the prepended "1" gives int "10" and fraction "00".
    if (up) {
        qsizetype i = digits.size() - 1;
        while (i >= 0 && digits.at(i) == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    *intDigits = digits.left(digits.size() - decimals);
    *fracDigits = digits.right(decimals);
}

// An empty string counts as all zeros, which formatNumber relies on when there are no fraction
// digits.
bool isAllZeros(const QString& digits)
{
    for (QChar c : digits) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

int expandYear(int year, int digits)
{
    if (digits != 2)
        return year;
    // Example: "29" becomes 2029 and "30" becomes 1930. A year with a leading zero, such as "05",
    // still counts as two digits.
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

const QLocale& turkishLocale()
{
    // Built once on first use and shared by every formatter and by dateSeparator.
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

QString formatNumber(double value, QStringView pattern)
{
    if (!std::isfinite(value))
        return {};
    const Pattern p = readPattern(pattern);
    QString intDigits;
    QString fracDigits;
    roundedDigits(value, p.maxDecimals, &intDigits, &fracDigits);

    // Optional decimals ('#') drop their trailing zeros.
    while (fracDigits.size() > p.minDecimals && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    // A value that rounds to zero shows no minus sign.
    const bool zero = isAllZeros(intDigits) && isAllZeros(fracDigits);
    // A pattern with no "0" before the point drops a lone zero: 0.5 with ".00" gives ",50".
    if (intDigits == QLatin1String("0") && p.minIntDigits == 0)
        intDigits.clear();
    while (intDigits.size() < p.minIntDigits)
        intDigits.prepend(QLatin1Char('0'));

    const QLocale& tr = turkishLocale();
    QString out;
    if (value < 0 && !zero)
        out += QLatin1Char('-');
    out += p.grouping ? groupDigits(intDigits, tr.groupSeparator()) : intDigits;
    if (!fracDigits.isEmpty())
        out += tr.decimalPoint() + fracDigits;
    return out;
}

QString formatMoney(double value)
{
    return formatNumber(value, moneyFormat);
}

QString formatDecimal(double value)
{
    return formatNumber(value, decimalFormat);
}

QString formatCross(double value)
{
    return formatNumber(value, crossFormat);
}

double parseAmount(const QString& text, bool* ok)
{
    // Sign, then either plain digits or groups of three after a first group
    // of one to three, then an optional decimal comma with digits.
    static const QRegularExpression re(QStringLiteral(
        "^([-+\\x{2212}]?)(\\d+|\\d{1,3}(?:\\.\\d{3})+)?(?:,(\\d*))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    const QString intPart = m.captured(2);
    const QString fracPart = m.captured(3);
    // A bare sign or a lone comma matches with both parts empty and is refused, with ok false and
    // 0 returned.
    if (!m.hasMatch() || (intPart.isEmpty() && fracPart.isEmpty())) {
        if (ok)
            *ok = false;
        return 0;
    }
    QString plain = intPart.isEmpty() ? QStringLiteral("0") : intPart;
    plain.remove(QLatin1Char('.'));
    if (!fracPart.isEmpty())
        plain += QLatin1Char('.') + fracPart;
    double v = plain.toDouble(ok); // C locale: '.' is the decimal point
    if (!m.captured(1).isEmpty() && m.captured(1) != QLatin1String("+"))
        v = -v;
    return v;
}

QString dateSeparator()
{
    // The separator between month and year in a date as the locale renders
    // it: of the last five characters ("<sep>yyyy") the first.
    static const QString sep = [] {
        const QString shown = turkishLocale().toString(Clock::today(), QLocale::ShortFormat);
        const QString found = shown.right(5).left(1);
        if (found.isEmpty() || found.at(0).isLetterOrNumber())
            return QStringLiteral("."); // a locale with two-digit years
        return found;
    }();
    return sep;
}

QString dateFormat()
{
    const QString sep = dateSeparator();
    // Differs from qtDateFormat only in the lower-case "mm". formatDate uses the Qt form, where
    // "MM" is the month.
    return QStringLiteral("dd") + sep + QStringLiteral("mm") + sep + QStringLiteral("yyyy");
}

QString qtDateFormat()
{
    const QString sep = dateSeparator();
    return QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
}

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(qtDateFormat()) : QString();
}

QDate parseDate(const QString& text)
{
    // A trailing time, joined by "T" or spaces, is accepted and ignored. Unlike csv::parseDate,
    // two-digit years are read here through expandYear: "15.03.01" gives 2001-03-15.
    static const QString timeTail = QStringLiteral("(?:[T ]+\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?");
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})") + timeTail + u'$');
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{4}|\\d{2})") + timeTail + u'$');

    const QString t = text.trimmed();
    QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = dayFirst.match(t);
    if (m.hasMatch()) {
        const QString year = m.captured(4);
        return QDate(expandYear(year.toInt(), int(year.size())), m.captured(3).toInt(), m.captured(1).toInt());
    }
    return {};
}

namespace {

QDate dateOf(const QVariant& value)
{
    // Strings and byte arrays are parsed as dates; any other type gives an invalid date, and the
    // callers then return an empty string.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return parseDate(value.toString());
    default:
        return {};
    }
}

} // namespace

QString sqlDate(const QVariant& value)
{
    const QDate d = dateOf(value);
    if (!d.isValid())
        return {};
    // Month first: 15 March 2001 becomes "03/15/2001"; sqlDateParts writes it as "2001,03,15".
    return QString::asprintf("%02d/%02d/%04d", d.month(), d.day(), d.year());
}

QString sqlDateParts(const QVariant& value)
{
    const QDate d = dateOf(value);
    if (!d.isValid())
        return {};
    return QString::asprintf("%04d,%02d,%02d", d.year(), d.month(), d.day());
}

QString commaToDot(const QString& text)
{
    QString out = text;
    // Every comma is replaced, not only a decimal one.
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

} // namespace ajanda::core
