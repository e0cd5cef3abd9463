/*
 * Checks the number and date helpers of core/Formats against fixed Turkish-convention output.
 * Patterns use "," for grouping and "." for decimals, and output uses grouping dots and a decimal
 * comma. Parsing of typed amounts and dates, SQL date literals and comma-to-dot replacement are
 * tested as well. initTestCase sets the default QLocale to US English before any slot runs, so
 * every expectation shows output that does not follow the default locale. parseAmount also formats
 * each accepted value and reads it back.
 */
#include "core/Formats.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace ajanda::core;

class TestFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all other slots. US English uses the opposite grouping and decimal marks,
    // so any leak of the default locale would change the results.
    void initTestCase()
    {
        // Whatever the user's locale, the program shows Turkish numbers.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        // TL amounts
        QTest::newRow("money zero") << moneyFormat << 0.0 << "0";
        QTest::newRow("money small") << moneyFormat << 123.0 << "123";
        QTest::newRow("money one group") << moneyFormat << 1234.0 << "1.234";
        QTest::newRow("money millions") << moneyFormat << 1250000.0 << "1.250.000";
        QTest::newRow("money negative") << moneyFormat << -1250.0 << "-1.250";
        QTest::newRow("money trillion") << moneyFormat << 1e12 << "1.000.000.000.000";
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("money half up") << moneyFormat << 2.5 << "3";
        QTest::newRow("money half away from zero") << moneyFormat << -2.5 << "-3";
        // 999.5 rounds to 1000, which then needs a group dot: "1.000".
        QTest::newRow("money carry into new group") << moneyFormat << 999.5 << "1.000";
        QTest::newRow("money below half") << moneyFormat << 1234567.49 << "1.234.567";
        // -0.4 rounds to zero and is shown without a minus sign.
        QTest::newRow("money negative rounds to zero") << moneyFormat << -0.4 << "0";

        // Equivalents and rates: no grouping
        QTest::newRow("decimal quarter") << decimalFormat << 0.25 << "0,25";
        // decimalFormat always pads to two places and never groups.
        QTest::newRow("decimal pads") << decimalFormat << 1234.5 << "1234,50";
        QTest::newRow("decimal zero") << decimalFormat << 0.0 << "0,00";
        QTest::newRow("decimal large ungrouped") << decimalFormat << 1234567.891 << "1234567,89";
        // 1.005 has no exact binary value and is stored just below it, yet still gives "1,01", so
        // rounding follows the decimal as typed.
        QTest::newRow("decimal half as typed") << decimalFormat << 1.005 << "1,01";
        QTest::newRow("decimal half") << decimalFormat << 0.125 << "0,13";
        QTest::newRow("decimal negative half") << decimalFormat << -0.125 << "-0,13";
        QTest::newRow("decimal carry") << decimalFormat << 0.995 << "1,00";
        QTest::newRow("decimal tiny negative") << decimalFormat << -0.001 << "0,00";

        // Cross rates
        QTest::newRow("cross") << crossFormat << 1.23456 << "1,2346";
        // With four places, 0.00005 rounds up to "0,0001".
        QTest::newRow("cross tiny") << crossFormat << 0.00005 << "0,0001";

        // Other patterns of the same notation
        QTest::newRow("grouped decimals") << QStringLiteral("#,##0.00") << 1234.5 << "1.234,50";
        // The pattern "0" has no fraction part, so 2.5 rounds to "3".
        QTest::newRow("counts") << QStringLiteral("0") << 2.5 << "3";
        QTest::newRow("optional decimals") << QStringLiteral("0.##") << 1.5 << "1,5";
        // "#" makes a digit optional: in "0.##" the padding is dropped ("1,5"), and in "#.00" the
        // leading zero is dropped (",50").
        QTest::newRow("optional integer") << QStringLiteral("#.00") << 0.5 << ",50";
    }

    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, pattern), expected);
    }

    void shortcuts()
    {
        QCOMPARE(formatMoney(1250000), QStringLiteral("1.250.000"));
        QCOMPARE(formatDecimal(0.25), QStringLiteral("0,25"));
        QCOMPARE(formatCross(1.23456), QStringLiteral("1,2346"));
        // NaN and infinity give an empty string instead of a number.
        QCOMPARE(formatMoney(std::numeric_limits<double>::quiet_NaN()), QString());
        QCOMPARE(formatDecimal(std::numeric_limits<double>::infinity()), QString());
    }

    // Each row gives typed text, whether parseAmount accepts it, and the value returned; a refused
    // text returns 0.
    void parseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");

        QTest::newRow("grouped") << "1.250.000" << true << 1250000.0;
        QTest::newRow("grouped with decimals") << "1.250,5" << true << 1250.5;
        QTest::newRow("decimal comma") << "0,25" << true << 0.25;
        QTest::newRow("plain") << "1250000" << true << 1250000.0;
        QTest::newRow("negative") << "-5" << true << -5.0;
        QTest::newRow("negative grouped") << "-1.250" << true << -1250.0;
        QTest::newRow("plus") << "+7" << true << 7.0;
        QTest::newRow("blanks around") << "  42 " << true << 42.0;
        QTest::newRow("ungrouped decimals") << "1234,50" << true << 1234.5;
        // A trailing comma, as left while typing, is accepted: "0," gives 0.
        QTest::newRow("comma just typed") << "0," << true << 0.0;
        QTest::newRow("leading comma") << ",5" << true << 0.5;

        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("trailing letters") << "12a" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("short group") << "1.25.000" << false << 0.0;
        // A dot is only a group mark and must be followed by exactly three digits, so "1.25" and
        // "1.2345" are refused.
        QTest::newRow("decimal point") << "1.25" << false << 0.0;
        QTest::newRow("long group") << "1.2345" << false << 0.0;
        // Grouping may not follow the decimal comma.
        QTest::newRow("group after comma") << "1,250.000" << false << 0.0;
        QTest::newRow("double sign") << "--5" << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("inner blank") << "1 250" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("comma only") << "," << false << 0.0;
    }

    void parseAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        // ok starts as the opposite of the expected result, so parseAmount must set it either way.
        bool ok = !valid;
        const double v = ajanda::core::parseAmount(text, &ok);
        QCOMPARE(ok, valid);
        QCOMPARE(v, expected);
        if (valid) // what is shown reads back as the same amount
            QCOMPARE(ajanda::core::parseAmount(formatNumber(v, QStringLiteral("#,##0.00"))), v);
    }

    void dateFormat()
    {
        QCOMPARE(dateSeparator(), QStringLiteral("."));
        // dateFormat() spells its pattern in lower case, as "dd.mm.yyyy", while formatDate writes
        // zero-padded day and month.
        QCOMPARE(ajanda::core::dateFormat(), QStringLiteral("dd.mm.yyyy"));
        QCOMPARE(formatDate(QDate(2001, 3, 15)), QStringLiteral("15.03.2001"));
        QCOMPARE(formatDate(QDate(2001, 12, 5)), QStringLiteral("05.12.2001"));
        QCOMPARE(formatDate(QDate()), QString());
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");

        QTest::newRow("shown form") << "15.03.2001" << QDate(2001, 3, 15);
        QTest::newRow("no leading zeros") << "5.3.2001" << QDate(2001, 3, 5);
        QTest::newRow("iso") << "2001-03-15" << QDate(2001, 3, 15);
        QTest::newRow("iso moment") << "2001-03-15 10:20:30.123" << QDate(2001, 3, 15);
        QTest::newRow("with time") << "15.03.2001 10:20" << QDate(2001, 3, 15);
        QTest::newRow("slashes") << "15/03/2001" << QDate(2001, 3, 15);
        QTest::newRow("blanks around") << " 15.03.2001 " << QDate(2001, 3, 15);
        // Two-digit years map into a century: "01" gives 2001 and "45" gives 1945.
        QTest::newRow("two-digit year, this century") << "5.3.01" << QDate(2001, 3, 5);
        QTest::newRow("two-digit year, last century") << "5.3.45" << QDate(1945, 3, 5);
        QTest::newRow("leap day") << "29.02.2000" << QDate(2000, 2, 29);

        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("text") << "yarın" << QDate();
        QTest::newRow("no such day") << "31.02.2001" << QDate();
        QTest::newRow("not a leap year") << "29.02.2001" << QDate();
        QTest::newRow("month 13") << "15.13.2001" << QDate();
        QTest::newRow("mixed separators") << "15.03-2001" << QDate();
        QTest::newRow("three-digit year") << "15.03.201" << QDate();
        // Year first is accepted only in the dashed ISO form; "2001/03/15" is refused.
        QTest::newRow("month first") << "2001/03/15" << QDate();
    }

    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(ajanda::core::parseDate(text), expected);
    }

    // sqlDate writes MM/dd/yyyy and sqlDateParts writes "yyyy,MM,dd". Both accept a QDate, a
    // QDateTime (with its time dropped) or text in the shown or ISO form; anything else, including
    // a number, gives empty strings.
    void sqlDates_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("parts");

        QTest::newRow("date") << QVariant(QDate(2001, 3, 5)) << "03/05/2001" << "2001,03,05";
        QTest::newRow("end of year") << QVariant(QDate(2001, 12, 31)) << "12/31/2001" << "2001,12,31";
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2001, 3, 5), QTime(23, 59)))
                                       << "03/05/2001" << "2001,03,05";
        QTest::newRow("shown text") << QVariant(QStringLiteral("05.03.2001")) << "03/05/2001" << "2001,03,05";
        QTest::newRow("stored text") << QVariant(QStringLiteral("2001-03-05")) << "03/05/2001" << "2001,03,05";
        QTest::newRow("null") << QVariant() << "" << "";
        QTest::newRow("invalid date") << QVariant(QDate()) << "" << "";
        QTest::newRow("not a date") << QVariant(QStringLiteral("abc")) << "" << "";
        QTest::newRow("empty text") << QVariant(QString()) << "" << "";
        QTest::newRow("number") << QVariant(42) << "" << "";
    }

    void sqlDates()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, literal);
        QFETCH(QString, parts);
        QCOMPARE(sqlDate(value), literal);
        QCOMPARE(sqlDateParts(value), parts);
    }

    void commaToDot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("decimal") << "1,5" << "1.5";
        // Every comma is replaced, with no reading of the text as a number.
        QTest::newRow("every comma") << "1,234,5" << "1.234.5";
        QTest::newRow("none") << "15" << "15";
        QTest::newRow("empty") << "" << "";
    }

    void commaToDot()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ajanda::core::commaToDot(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
