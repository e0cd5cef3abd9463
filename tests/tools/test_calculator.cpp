// The calculator without its window: key sequences against the exact
// display and tape, with grouping on and off; VAT, memory and the rate keys
// with rates present, Null and absent; division by zero and results too
// large to compute.
#include "support/AgendaFixture.h"
#include "tools/Calculator.h"
#include "trade/Rates.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace ajanda;
using tools::Calculator;

namespace {

// R is the rule the tape writes between the last operand line and the " =  result" line: 36 copies
// of one character. Rows below compare against it rather than spelling it out.
const QString R(36, QChar(0x00AF)); // the rule under a sum
// N is the line the tape holds after C. The "C" rows expect it as the first entry, so C replaces
// the whole tape with this one line before any new sum is written.
const QString N = QStringLiteral("*****yeni hesap******************");

// Presses a blank-separated sequence of keys: a run of digits and ','
// types them one by one; "00" is the double-zero key; "+ - x / = %" the
// operators; "K+" and "K-" the VAT keys with `vatRate`; "USD DM STRL FFR
// ALTIN" the rate keys; "M+ M- MR MC C CE BS" the rest.
void press(Calculator& c, const QString& sequence, const QString& vatRate = QStringLiteral("17"))
{
    using Op = Calculator::Op;
    using Rate = Calculator::Rate;
    // Whole tokens are matched first, so "00" is the double-zero key while "500" types 5, 0, 0.
    // SkipEmptyParts lets an empty sequence press nothing and lets extra blanks pass.
    for (const QString& k : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A token that matches none of the key names, such as "1234,5", falls through to the loop
        // below and is typed character by character.
        if (k == QLatin1String("00")) c.doubleZero();
        else if (k == QLatin1String("+")) c.operatorKey(Op::Plus);
        else if (k == QLatin1String("-")) c.operatorKey(Op::Minus);
        else if (k == QLatin1String("x")) c.operatorKey(Op::Times);
        else if (k == QLatin1String("/")) c.operatorKey(Op::Divide);
        else if (k == QLatin1String("=")) c.equals();
        else if (k == QLatin1String("%")) c.percent();
        else if (k == QLatin1String("K+")) c.vat(true, vatRate);
        else if (k == QLatin1String("K-")) c.vat(false, vatRate);
        else if (k == QLatin1String("USD")) c.rateKey(Rate::USD);
        else if (k == QLatin1String("DM")) c.rateKey(Rate::DM);
        else if (k == QLatin1String("STRL")) c.rateKey(Rate::STRL);
        else if (k == QLatin1String("FFR")) c.rateKey(Rate::FFR);
        else if (k == QLatin1String("ALTIN")) c.rateKey(Rate::Gold);
        else if (k == QLatin1String("M+")) c.memoryPlus();
        else if (k == QLatin1String("M-")) c.memoryMinus();
        else if (k == QLatin1String("MR")) c.memoryRecall();
        else if (k == QLatin1String("MC")) c.memoryClear();
        else if (k == QLatin1String("C")) c.clear();
        else if (k == QLatin1String("CE")) c.clearEntry();
        else if (k == QLatin1String("BS")) c.backspace();
        else
            for (const QChar ch : k) {
                // QFAIL returns from press itself, not from the calling test. The test then goes
                // on after an unknown key, but it is already marked failed.
                if (ch == QLatin1Char(','))
                    c.decimalKey();
                else if (ch.isDigit())
                    c.digit(ch.digitValue());
                else
                    QFAIL(qPrintable(QStringLiteral("unknown key ") + k));
            }
    }
}

} // namespace

// Drives tools::Calculator with no window. Each test gets a fresh AgendaFixture, so rate rows and
// recorded messages never carry over from one test to the next.
class TestCalculator : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger. It is valid only between init and cleanup, and cleanup
    // clears it before the fixture goes away.
    core::RecordingMessenger* rec = nullptr;

    // Writes one rate row dated 2001-03-05 with only the listed indices set from the pairs.
    // missingRates stores STRL alone this way and expects USD and DM to read 0.
    void putRates(std::initializer_list<std::pair<int, std::optional<double>>> rates)
    {
        trade::RateValues v;
        for (const auto& [i, r] : rates)
            v[size_t(i)] = r;
        // QVERIFY in a void helper fails the test and returns from the helper only, as QFAIL does
        // in press.
        QVERIFY(trade::RateBook(fx->db()).add(QDate(2001, 3, 5), v).ok());
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for every test; cleanup has already reset the previous one.
        fx.emplace();
        rec = &fx->messages();
    }
    void cleanup()
    {
        // Cleared before the fixture is reset, so rec never outlives the messenger it points into.
        rec = nullptr;
        fx.reset();
    }

    // Each row gives the keys, the grouping state, the exact display text, and optionally the
    // whole tape. ',' is the decimal separator and '.' the group mark, as the calculator writes
    // them.
    void sequences_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("display");
        // An empty list skips the tape comparison. So QStringList{} means "tape not checked"; a
        // row cannot assert an empty tape this way.
        QTest::addColumn<QStringList>("tape"); // empty: not checked

        // A whole number is displayed with a trailing separator, so 73 shows as "73,".
        QTest::newRow("digits") << "7 3" << false << "73," << QStringList{};
        QTest::newRow("decimal then digit") << ", 5" << false << "0,5" << QStringList{};
        QTest::newRow("double zero") << "5 00" << false << "500," << QStringList{};
        // Results are shown as whole numbers: 10 / 3 shows "3,".
        QTest::newRow("whole results") << "10 / 3 =" << false << "3," << QStringList{};
        // 10,5 + 2 gives 12.5, which shows as "13,".
        QTest::newRow("half rounds away from zero") << "10,5 + 2 =" << false << "13," << QStringList{};
        // A simple sum writes the first operand alone, then the second operand followed by its
        // operator, then the rule, then " =  " and the result.
        QTest::newRow("5 + 3 =") << "5 + 3 =" << false << "8,"
                                 << QStringList{"5,", "3, +  ", R, " =  8,"};
        // In a chain, the operator pressed after an operand is written before that operand (" -
        // 3,"). The last operand before "=" is written with its operator after it ("2, -  ").
        QTest::newRow("5 + 3 - 2 =") << "5 + 3 - 2 =" << false << "6,"
                                     << QStringList{"5,", " -  3,", "2, -  ", R, " =  6,"};
        // A second operator press with no number in between adds nothing to the tape or the
        // result.
        QTest::newRow("operator twice") << "5 + + 3 =" << false << "8,"
                                        << QStringList{"5,", "3, +  ", R, " =  8,"};
        // A second "=" repeats nothing: the display stays 15 and the tape holds a single rule.
        QTest::newRow("equals twice") << "5 x 3 = =" << false << "15,"
                                      << QStringList{"5,", "3, x  ", R, " =  15,"};
        QTest::newRow("equals alone") << "5 =" << false << "5," << QStringList{};
        // An operator right after a result uses that result as the new first operand. The tape
        // writes "8," again before the next pair: 8 x 2 = 16.
        QTest::newRow("go on from a result") << "5 + 3 = x 2 =" << false << "16,"
                                             << QStringList{"5,", "3, +  ", R, " =  8,", "8,", "2, x  ", R, " =  16,"};
        // A digit right after a result starts a new calculation, and the 8 is dropped: 7 - 2 = 5.
        QTest::newRow("new number after a result") << "5 + 3 = 7 - 2 =" << false << "5," << QStringList{};
        // Percent takes the second number as a percent of the first: 10 % of 200 = 20. It closes
        // the calculation with a rule and result line. With grouping off, this result has no
        // trailing separator.
        QTest::newRow("percent") << "200 + 10 %" << false << "20"
                                 << QStringList{"200,", "10, %  ", R, " =  20"};
        // With grouping on, the same percent result is shown with the separator.
        QTest::newRow("percent, grouping") << "200 + 10 %" << true << "20," << QStringList{};
        // An operator after percent carries 20 on as the first operand: 20 + 5 = 25. The tape
        // repeats "20" before the new pair.
        QTest::newRow("operator after percent") << "200 + 10 % + 5 =" << false << "25,"
                                                << QStringList{"200,", "10, %  ", R, " =  20", "20", "5, +  ", R,
                                                               " =  25,"};
        // A number typed after percent starts afresh: 7 x 3 = 21.
        QTest::newRow("number and operator after percent") << "200 + 10 % 7 x 3 =" << false << "21," << QStringList{};
        // Grouping puts '.' before every third digit, counting left from the separator: 1234567
        // shows as "1.234.567,".
        QTest::newRow("grouping") << "1234567" << true << "1.234.567," << QStringList{};
        QTest::newRow("no grouping") << "1234567" << false << "1234567," << QStringList{};
        // Each double-zero press adds two digits: 1, 00, 00 gives 10000, shown as "10.000,".
        QTest::newRow("double zero, grouping") << "1 00 00" << true << "10.000," << QStringList{};
        // While decimals are being typed, the display is grouped but not rounded to a whole
        // number.
        QTest::newRow("typed decimals are not re-formatted") << "1234,5" << true << "1.234,5" << QStringList{};
        // A typed operand keeps its decimals on the tape ("1.234,5"), but the result is whole:
        // 1234.5 + 1 = 1235.5 is shown as "1.236,".
        QTest::newRow("grouped operands") << "1234,5 + 1 =" << true << "1.236,"
                                          << QStringList{"1.234,5", "1, +  ", R, " =  1.236,"};
        // With grouping on, both operands and the result are grouped on the tape.
        QTest::newRow("grouped result") << "1500 x 1500 =" << true << "2.250.000,"
                                        << QStringList{"1.500,", "1.500, x  ", R, " =  2.250.000,"};
        // After CE the display is zero, and "-" acts as a sign, not an operator: -7 + 10 = 3. The
        // cancelled 5 is written with " İptal " after it.
        QTest::newRow("minus as sign") << "5 CE - 7 + 10 =" << false << "3,"
                                       << QStringList{"5, İptal ", "0,", " +  -7,", "10, +  ", R, " =  3,"};
        // A negative number being typed with grouping on shows no trailing separator.
        QTest::newRow("negative, grouping") << "5 CE - 7" << true << "-7" << QStringList{};
        QTest::newRow("digit after a negative grouped") << "5 CE - 7 3" << true << "-73" << QStringList{};
        QTest::newRow("decimal after a negative grouped") << "5 CE - 7 , 5" << true << "-7,5" << QStringList{};
        // A negative result with grouping on is also shown without the separator.
        QTest::newRow("negative result, grouping") << "3 - 10 =" << true << "-7" << QStringList{};
        // A digit after a result starts a new number, even when that result was negative.
        QTest::newRow("digit after a negative result") << "3 - 10 = 4" << true << "4," << QStringList{};
        // C clears the display and leaves only the new-calculation line on the tape.
        QTest::newRow("C") << "5 + 3 C" << false << "0," << QStringList{N};
        QTest::newRow("C then a new sum") << "5 + 3 = C 2 + 2 =" << false << "4,"
                                          << QStringList{N, "2,", "2, +  ", R, " =  4,"};
        // CE cancels only the number being typed; the tape records that number with " İptal ".
        QTest::newRow("CE") << "73 CE" << false << "0," << QStringList{"73, İptal "};
        // CE in mid-calculation keeps the pending 5 +, so the 3 typed afterwards completes it: 5 +
        // 3 = 8.
        QTest::newRow("CE keeps the calculation") << "5 + 9 CE 3 =" << false << "8,"
                                                  << QStringList{"5,", "9, İptal ", "3, +  ", R, " =  8,"};
        QTest::newRow("backspace") << "73 BS" << false << "7," << QStringList{};
        // Erasing the only digit leaves "0,".
        QTest::newRow("backspace, last digit") << "7 BS" << false << "0," << QStringList{};
        // Backspace removes the last decimal digit: "1,25" becomes "1,2".
        QTest::newRow("backspace, decimals") << "1,25 BS" << false << "1,2" << QStringList{};
        // The display is grouped again after backspace: 12345 becomes 1234, shown as "1.234,".
        QTest::newRow("backspace, grouped") << "12345 BS" << true << "1.234," << QStringList{};
        QTest::newRow("backspace, zero") << "BS BS" << false << "0," << QStringList{};
        // Erasing the single digit of a negative number drops the sign with it, whether grouping
        // is off or on.
        QTest::newRow("backspace, one-digit negative") << "5 CE - 7 BS" << false << "0," << QStringList{};
        QTest::newRow("backspace, negative grouped") << "5 CE - 7 BS" << true << "0," << QStringList{};
        // Backspace on a bare "-" sign goes back to "0,".
        QTest::newRow("backspace, bare sign") << "5 + 3 CE - BS" << false << "0," << QStringList{};
        // The erased sign does not come back with the next digit: the display is 4, not -4.
        QTest::newRow("no sign after the sign is erased") << "5 + 3 CE - BS 4" << false << "4," << QStringList{};
        // Erasing the only digit of the second operand ends the calculation. The tape keeps the
        // first operand and then gets the new-calculation line.
        QTest::newRow("backspace, one digit mid-calculation")
            << "5 + 3 BS" << false << "0," << QStringList{"5,", N};
        // VAT plus multiplies by 1 + rate/100: 100 x 1.17 = 117. The tape line names the rate and
        // the direction.
        QTest::newRow("VAT +") << "100 K+" << false << "117," << QStringList{"% 17 (Kdv +) 117,"};
        // VAT minus divides the rate back out: 117 / 1.17 = 100.
        QTest::newRow("VAT -") << "117 K-" << false << "100," << QStringList{"% 17 (Kdv -) 100,"};
        // 10000 x 1.17 = 11700, grouped as "11.700," on both the display and the tape.
        QTest::newRow("VAT +, grouping") << "10000 K+" << true << "11.700," << QStringList{"% 17 (Kdv +) 11.700,"};
        QTest::newRow("VAT on zero") << "K+" << false << "0," << QStringList{};
        // A VAT result serves as an operand: 117 + 3 = 120.
        QTest::newRow("VAT as an operand") << "100 K+ + 3 =" << false << "120," << QStringList{};
    }

    void sequences()
    {
        QFETCH(QString, keys);
        QFETCH(bool, grouping);
        QFETCH(QString, display);
        QFETCH(QStringList, tape);
        Calculator c;
        // Grouping is set before the first key, because it governs the formatting of every display
        // that follows.
        c.setGrouping(grouping);
        press(c, keys);
        QCOMPARE(c.display(), display);
        if (!tape.isEmpty())
            QCOMPARE(c.tape(), tape);
        // None of these sequences may raise a message; division by zero and overflow are tested
        // apart.
        QCOMPARE(rec->messages().size(), 0);
    }

    // The rate is passed as text, the way the window's box supplies it. Empty and "0" add nothing.
    // "8,5" uses the comma separator: 100 x 1.085 = 108.5, shown whole as "109,".
    void vatRateBox_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("display");
        QTest::newRow("empty") << "" << "100,";
        QTest::newRow("zero") << "0" << "100,";
        QTest::newRow("eight") << "8" << "108,";
        QTest::newRow("with decimals") << "8,5" << "109,";
    }
    void vatRateBox()
    {
        QFETCH(QString, rate);
        QFETCH(QString, display);
        Calculator c;
        press(c, QStringLiteral("100 K+"), rate);
        QCOMPARE(c.display(), display);
    }

    // The message text and title differ with the key that meets the zero divisor, so each row pins
    // its own. lastTape is the last line the tape holds after the refusal.
    void divisionByZero_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lastTape");
        QTest::newRow("=") << "8 / 0 =" << "Sıfıra bölüm hatası !!!" << "hata" << "Sıfıra bölüm hatası !!! ";
        QTest::newRow("+") << "8 / 0 +" << "Sıfıra bölemem" << "Hata" << " +  0,";
        QTest::newRow("-") << "8 / 0 -" << "Sıfıra bölemem !!!" << "Hata" << " -  0,";
        QTest::newRow("x") << "8 / 0 x" << "Sıfıra bölemem !!!" << "Hata" << " x  0,";
        QTest::newRow("/") << "8 / 0 /" << "Sıfıra bölemem !!!" << "Hata" << " /  0,";
    }
    // After "8 / 0" and one more key, exactly one message is raised. Its style and animation are
    // compared as the exact values the calculator hands to the messenger.
    void divisionByZero()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, lastTape);
        Calculator c;
        press(c, keys);
        QCOMPARE(rec->messages().size(), 1);
        const auto m = rec->messages().first();
        QCOMPARE(m.text, text);
        QCOMPARE(m.title, title);
        QCOMPARE(m.style, 48);
        QCOMPARE(m.animation, QStringLiteral("Surprised"));
        // The refusal keeps the first operand 8 and resets the display to "0,".
        QCOMPARE(c.firstOperand(), 8.0);
        QCOMPARE(c.display(), QStringLiteral("0,"));
        QCOMPARE(c.tape().last(), lastTape);
    }

    // After the refused division the calculation goes on from the first
    // operand (an operator key) or from the next number ("=").
    void afterDivisionByZero()
    {
        // An operator after the refusal goes on from the kept 8: 8 + 2 = 10.
        Calculator c;
        press(c, QStringLiteral("8 / 0 + 2 ="));
        QCOMPARE(c.display(), QStringLiteral("10,"));
        // C first so the second case starts clean. After "=" the next number starts afresh: 4 + 1
        // = 5.
        press(c, QStringLiteral("C 8 / 0 = 4 + 1 ="));
        QCOMPARE(c.display(), QStringLiteral("5,"));
    }

    void tooLarge()
    {
        // 300 nines make about 1e300. Their product, about 1e600, is beyond the range of a double,
        // so the multiplication cannot be represented.
        const QString huge(300, QLatin1Char('9')); // about 1e300
        Calculator c;
        press(c, huge + QStringLiteral(" x ") + huge + QStringLiteral(" ="));
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().first().text, QStringLiteral("Sonuç hesaplanamayacak kadar büyük..."));
        // The display keeps the second operand as typed, now with the separator.
        QCOMPARE(c.display(), huge + QStringLiteral(","));
        // The kept first operand is still a finite number, neither infinity nor NaN.
        QVERIFY(std::isfinite(c.firstOperand()));
        QVERIFY(!c.display().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        QVERIFY(!c.display().contains(QStringLiteral("inf"), Qt::CaseInsensitive));
        // the operand is kept
        press(c, QStringLiteral("C ") + huge + QStringLiteral(" x 2 ="));
        // The remembered operand times 2 is about 2e300, which fits in a double. The display runs
        // past 300 characters, and no second message is raised.
        QVERIFY(c.display().size() > 300);
        QCOMPARE(rec->messages().size(), 1);
    }

    // valueOf reads display text: '.' group marks are ignored and ',' is the decimal point. Text
    // it cannot read, including two signs and 400 nines (too large for a double), reads as 0
    // instead of failing.
    void lenientReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("separator") << "73," << 73.0;
        QTest::newRow("grouped") << "1.234.567," << 1234567.0;
        QTest::newRow("grouped negative") << "-1.234" << -1234.0;
        QTest::newRow("decimals") << "1.234,5" << 1234.5;
        QTest::newRow("bare separator") << "," << 0.0;
        QTest::newRow("bare sign") << "-" << 0.0;
        QTest::newRow("sign and separator") << "-," << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("two signs") << "--5," << 0.0;
        QTest::newRow("overflow") << QString(400, QLatin1Char('9')) << 0.0;
    }
    void lenientReading()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // valueOf is static, so no Calculator instance is needed.
        QCOMPARE(Calculator::valueOf(text), value);
    }

    // MR shows the memory without a separator: the next digit goes at its
    // end, grouping or not.
    void memoryRecallThenDigit_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("display");
        QTest::newRow("grouping off") << false << "85";
        QTest::newRow("grouping on") << true << "85,";
    }
    void memoryRecallThenDigit()
    {
        QFETCH(bool, grouping);
        QFETCH(QString, display);
        Calculator c;
        c.setGrouping(grouping);
        // M+ in the middle of 5 + 3 completes the sum and stores 8. C then clears the display but
        // not the memory, and MR brings the 8 back.
        press(c, QStringLiteral("5 + 3 M+ C MR"));
        // With grouping off, the recalled number is shown without the separator.
        QCOMPARE(c.display(), grouping ? QStringLiteral("8,") : QStringLiteral("8"));
        // MR leaves a request to put the focus on "=", and takeEqualsFocus reports it.
        QVERIFY(c.takeEqualsFocus());
        press(c, QStringLiteral("5"));
        QCOMPARE(c.display(), display);
        // 85 + 5 = 90 shows that the 5 typed after MR became part of 85.
        press(c, QStringLiteral("+ 5 ="));
        QCOMPARE(c.display(), QStringLiteral("90,"));
    }

    void memory()
    {
        Calculator c;
        press(c, QStringLiteral("MC"));
        QVERIFY(c.tape().isEmpty()); // nothing to clear, nothing written
        QCOMPARE(c.memoryToolTip(), QStringLiteral("Hafızada sayı yok"));
        press(c, QStringLiteral("M+"));
        QCOMPARE(c.memory(), 0.0); // "0," is not added
        // M+ completes the pending 5 + 3 and adds the 8 to memory.
        press(c, QStringLiteral("5 + 3 M+"));
        QCOMPARE(c.display(), QStringLiteral("8,"));
        QCOMPARE(c.memory(), 8.0);
        // The memory label is "M" only while the memory holds a number.
        QCOMPARE(c.memoryLabel(), QStringLiteral("M"));
        QCOMPARE(c.tape().last(), QStringLiteral("M+ (8)"));
        QCOMPARE(c.memoryToolTip(), QStringLiteral("Hafızadaki sayı= 8"));
        // C leaves the memory alone: 8 - 2,5 = 5.5.
        press(c, QStringLiteral("C 2,5 M-"));
        QCOMPARE(c.memory(), 5.5);
        QCOMPARE(c.tape().last(), QStringLiteral("M- (5,5)"));
        press(c, QStringLiteral("C MR"));
        QCOMPARE(c.display(), QStringLiteral("5,5"));
        QCOMPARE(c.tape().last(), QStringLiteral("MR (5,5)"));
        // MC on a filled memory writes its own tape line and empties both the memory and the
        // label.
        press(c, QStringLiteral("MC"));
        QCOMPARE(c.tape().last(), QStringLiteral("MC (hafiza silindi)"));
        QCOMPARE(c.memory(), 0.0);
        QCOMPARE(c.memoryLabel(), QString());
        press(c, QStringLiteral("MR"));
        // MR with an empty memory shows zero.
        QCOMPARE(c.display(), QStringLiteral("0,"));
        QCOMPARE(rec->messages().size(), 0);
    }

    void rateKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("tape");
        // The rate comes in the money format, grouped either way.
        QTest::newRow("alone") << "USD" << false << "1.250.000," << QStringList{};
        // 100 x 1250000 = 125000000. With grouping off the result is ungrouped, while the tape
        // writes the rate grouped.
        QTest::newRow("times") << "100 x USD" << false << "125000000,"
                               << QStringList{"100,", "1.250.000, x  ", R, " =  125000000,"};
        QTest::newRow("times, grouping") << "100 x USD" << true << "125.000.000,"
                                         << QStringList{"100,", "1.250.000, x  ", R, " =  125.000.000,"};
        // The gold key reads the trade::HAS index: 2 x 10500000 = 21000000.
        QTest::newRow("gold") << "2 x ALTIN" << false << "21000000,"
                              << QStringList{"2,", "10.500.000, x  ", R, " =  21000000,"};
        QTest::newRow("STRL") << "STRL" << false << "2.000.000," << QStringList{};
        QTest::newRow("FFR") << "FFR" << false << "200.000," << QStringList{};
        // A rate key replaces the number being typed rather than multiplying it.
        QTest::newRow("after a typed number") << "5 USD" << false << "1.250.000," << QStringList{};
    }
    void rateKeys()
    {
        QFETCH(QString, keys);
        QFETCH(bool, grouping);
        QFETCH(QString, display);
        QFETCH(QStringList, tape);
        // One row with four rates; DM is not given.
        putRates({{trade::USD, 1250000}, {trade::STRL, 2000000}, {trade::FFR, 200000}, {trade::HAS, 10500000}});
        Calculator c;
        c.setGrouping(grouping);
        // The calculator knows rates only after loadRates has read them from the database.
        c.loadRates(fx->db());
        press(c, keys);
        QCOMPARE(c.display(), display);
        // The whole tape is compared, so rows with an empty list assert that the key alone writes
        // nothing.
        QCOMPARE(c.tape(), tape);
        QCOMPARE(rec->messages().size(), 0);
    }

    // A Null rate of a stored row and a table without rows read 0: the key
    // gives the missing-rate message and changes nothing.
    void missingRates_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("rate Null") << true;
        QTest::newRow("no rows") << false;
    }
    void missingRates()
    {
        QFETCH(bool, stored);
        if (stored)
            putRates({{trade::STRL, 2000000}});
        Calculator c;
        c.loadRates(fx->db());
        // USD is never stored here and reads 0 in both cases.
        QCOMPARE(c.rates().usd, 0.0);
        QCOMPARE(c.rates().strl, stored ? 2000000.0 : 0.0);
        // The tape is taken after "100 x", so the comparison below shows that DM added nothing to
        // it.
        press(c, QStringLiteral("100 x"));
        const QStringList tape = c.tape();
        press(c, QStringLiteral("DM"));
        QCOMPARE(c.display(), QStringLiteral("100,"));
        QCOMPARE(c.tape(), tape);
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().first().title, QStringLiteral("Kurlar dosyasında kayıt yok"));
        // A missing rate also leaves the request to focus "=".
        QVERIFY(c.takeEqualsFocus());
    }

    // The latest row wins, and reading again follows a new row.
    void ratesFollowTheLatestRow()
    {
        putRates({{trade::USD, 1000}});
        Calculator c;
        // Only the row dated 2001-03-05 exists at this point.
        c.loadRates(fx->db());
        QCOMPARE(c.rates().usd, 1000.0);
        trade::RateValues v;
        v[trade::USD] = 2000;
        QVERIFY(trade::RateBook(fx->db()).add(QDate(2001, 3, 6), v).ok());
        // The newer row is seen only after loadRates is called again.
        c.loadRates(fx->db());
        QCOMPARE(c.rates().usd, 2000.0);
    }

    // Digits after the separator, then an operator: the typing mark is
    // cleared and the result is grouped again.
    void decimalTypingMark()
    {
        Calculator c;
        c.setGrouping(true);
        press(c, QStringLiteral("1234,5"));
        // decimalTyping stays set while digits are being typed after the separator.
        QVERIFY(c.decimalTyping());
        QCOMPARE(c.display(), QStringLiteral("1.234,5")); // not rounded to "1.235,"
        press(c, QStringLiteral("+"));
        // The operator clears the mark, so the next display is formatted as a whole result again.
        QVERIFY(!c.decimalTyping());
        press(c, QStringLiteral("1000 ="));
        // 1234.5 + 1000 = 2234.5, shown grouped and whole as "2.235,".
        QCOMPARE(c.display(), QStringLiteral("2.235,"));
    }

    void labels()
    {
        Calculator c;
        press(c, QStringLiteral("5 x"));
        // The times operator is labelled with a capital "X".
        QCOMPARE(c.operatorLabel(), QStringLiteral("X"));
        press(c, QStringLiteral("2 ="));
        QCOMPARE(c.operatorLabel(), QStringLiteral("="));
        press(c, QStringLiteral("5 /"));
        QCOMPARE(c.operatorLabel(), QStringLiteral("/"));
        press(c, QStringLiteral("CE"));
        // CE after "5 /" empties the operator label.
        QCOMPARE(c.operatorLabel(), QString());
        press(c, QStringLiteral("5 + 10 %"));
        // Percent ends the calculation, so the label shows "=".
        QCOMPARE(c.operatorLabel(), QStringLiteral("="));
        press(c, QStringLiteral("C"));
        QCOMPARE(c.operatorLabel(), QString());
    }
};

// QTEST_MAIN creates the application object and runs each private slot with its data rows. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCalculator)
#include "test_calculator.moc"
