/*
 * Runs the calculator's key handling. Each key method changes shared state (the display text, both
 * operands, the pending operator, the count of numbers taken and the kind of the last input), and
 * many of them add lines to the paper tape. Digits build the display text, and most changes pass
 * through setDisplay so that the grouping rule applies. valueOf reads the text back whenever a
 * number is needed. operatorKey and equals both go through operate, which computes once two
 * numbers have been taken and keeps the result as the first operand; the percent, VAT, rate and
 * memory keys read the display, compute and write back.
 */
#include "tools/Calculator.h"

#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "trade/Rates.h"

#include <cmath>

namespace ajanda::tools {

namespace {

// True when any character is a digit; texts such as "-", "," or "-," have none, and valueOf and
// setDisplay treat them as no number.
bool hasDigit(const QString& t)
{
    for (const QChar c : t)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- helpers

double Calculator::Rates::of(Rate r) const
{
    switch (r) {
    case Rate::USD: return usd;
    case Rate::DM: return dm;
    case Rate::STRL: return strl;
    case Rate::FFR: return ffr;
    case Rate::Gold: return gold;
    }
    // A value outside the enumeration falls through to 0, which rateKey treats as a missing rate.
    return 0;
}

QString Calculator::separator()
{
    // Read from the Turkish locale on each call, so display texts and valueOf always agree on the
    // same character.
    return core::turkishLocale().decimalPoint();
}

double Calculator::valueOf(const QString& text)
{
    QString t = text.trimmed();
    const QString sep = separator();
    // Grouping dots are removed before the decimal comma becomes '.', which would otherwise be
    // removed as well. Example: "1.250,5" becomes "1250,5", then "1250.5", and reads as 1250.5.
    t.remove(core::turkishLocale().groupSeparator());
    // A trailing separator, as in "73,", is dropped so the text reads as 73.
    if (t.endsWith(sep))
        t.chop(sep.size());
    t.replace(sep, QStringLiteral("."));
    // An empty or digitless text such as "-" reads 0 instead of failing to parse.
    if (t.isEmpty() || !hasDigit(t))
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok); // C locale: '.' is the decimal point
    return ok && std::isfinite(v) ? v : 0;
}

QString Calculator::plainNumber(double v)
{
    return core::formatNumber(v, u"0.##########");
}

QString Calculator::wholeWithSeparator(double v)
{
    return core::formatNumber(v, u"0") + separator();
}

QString Calculator::rule()
{
    return QString(36, QChar(0x00AF));
}

QString Calculator::newCalculationLine() { return QStringLiteral("*****yeni hesap******************"); }

QString divideByZeroMessage(bool plusKey)
{
    return plusKey ? QStringLiteral("Sıfıra bölemem") : QStringLiteral("Sıfıra bölemem !!!");
}

QString divideByZeroEqualsMessage() { return QStringLiteral("Sıfıra bölüm hatası !!!"); }

QString tooLargeMessage() { return QStringLiteral("Sonuç hesaplanamayacak kadar büyük..."); }

QString Calculator::tapeSymbol(Op op)
{
    switch (op) {
    case Op::Plus: return QStringLiteral("+");
    case Op::Minus: return QStringLiteral("-");
    case Op::Times: return QStringLiteral("x");
    case Op::Divide: return QStringLiteral("/");
    case Op::Percent: return QStringLiteral("%");
    default: return {};
    }
}

QString Calculator::labelSymbol(Op op)
{
    switch (op) {
    case Op::Plus: return QStringLiteral("+");
    case Op::Minus: return QStringLiteral("-");
    case Op::Times: return QStringLiteral("X");
    case Op::Divide: return QStringLiteral("/");
    case Op::Equals: return QStringLiteral("=");
    case Op::Percent: return QStringLiteral("%");
    default: return {};
    }
}

// ---------------------------------------------------------------- state

Calculator::Calculator()
{
    // Starts by showing "0," as reset does; every other field keeps its declared default.
    m_display = QStringLiteral("0") + separator();
}

// Ends the current calculation only: the operands, the tape, the tape operator, the memory,
// m_digitEntered and m_decimalTyping keep their values.
void Calculator::reset()
{
    m_decimalEntered = false;
    m_count = 0;
    m_last = Input::None;
    m_pending = Op::None;
    setDisplay(QStringLiteral("0") + separator());
}

void Calculator::setDisplay(const QString& text)
{
    m_display = text;
    // A text without a digit (the bare separator or sign while a number is
    // being started) is left as it is.
    if (!m_grouping || m_decimalTyping || !hasDigit(text))
        return;
    const double v = valueOf(text);
    if (v == 0 && text.startsWith(QLatin1Char('-')))
        return; // "-0,": the sign just typed stays in sight
    const QString grouped = core::formatMoney(v);
    // A text that sorts below "0", as any text with a leading '-' does, is shown grouped with no
    // trailing separator. Other texts get the separator back, e.g. "1250," is shown as "1.250,".
    m_display = text < QLatin1String("0") ? grouped : QString(grouped + separator());
}

void Calculator::addTape(const QString& line)
{
    m_tape << line;
}

void Calculator::refuse(const QString& text, const QString& title)
{
    // Only shows the message; no calculator state is changed here.
    core::PelkYardimci(QStringLiteral("Surprised"), text, QStringLiteral("48"), title);
}

bool Calculator::takeEqualsFocus()
{
    const bool f = m_focusEquals;
    m_focusEquals = false;
    return f;
}

QString Calculator::memoryToolTip() const
{
    return m_memoryMark ? QString(QStringLiteral("Hafızadaki sayı= ") + plainNumber(m_memory))
                        : QStringLiteral("Hafızada sayı yok");
}

void Calculator::loadRates(const db::Database& db)
{
    // A lookup with no row gives 0 for every rate, and a non-finite stored value also becomes 0,
    // so rateKey sees every unusable rate as missing.
    const trade::RateLookup l = trade::kurgetir(db);
    const auto read = [&](int index) {
        const double v = l.found() ? l.row.rate(index) : 0.0;
        return std::isfinite(v) ? v : 0.0;
    };
    m_rates = Rates{read(trade::USD), read(trade::DM), read(trade::STRL), read(trade::FFR), read(trade::HAS)};
}

// ---------------------------------------------------------------- digits

void Calculator::digits(const QString& d)
{
    const QString sep = separator();
    // The first digit after any non-number input (operator, percent, cleared entry) starts from
    // the bare separator, so typing 7 after "+" gives "7," instead of appending to the old number.
    if (m_last != Input::Number) {
        m_display = sep;
        m_decimalEntered = false;
    }
    QString t = m_display;
    // After the decimal key the digit is appended: "73," plus 5 is "73,5". Otherwise it goes in
    // front of the separator: "7," plus 3 is "73,".
    if (m_decimalEntered) {
        t += d;
    } else {
        const int at = t.indexOf(sep);
        // A display without a separator (a negative number shown grouped,
        // a recalled memory) takes the digit at its end.
        t = at < 0 ? QString(t + d) : QString(t.left(at) + d + sep);
    }
    // A sign left pending by operate goes in front of the new number here, so Minus followed by 5
    // shows "-5,".
    if (m_last == Input::NegativeSign)
        t.prepend(QLatin1Char('-'));
    setDisplay(t);
    m_last = Input::Number;
    // These flags let the operator keys and "%" act, and ask the window to move the focus to "=".
    m_digitEntered = true;
    m_focusEquals = true;
}

void Calculator::digit(int d)
{
    if (d < 0 || d > 9)
        return;
    digits(QString::number(d));
}

void Calculator::doubleZero() { digits(QStringLiteral("00")); }

void Calculator::decimalKey()
{
    const QString sep = separator();
    // Set before setDisplay, so the "0," or "-0," shown here and the decimals that follow are not
    // regrouped. Only an operator key, "=", or a refused "=" clears it again.
    m_decimalTyping = true; // typed decimals are not re-formatted
    if (m_last == Input::NegativeSign)
        setDisplay(QStringLiteral("-0") + sep);
    else if (m_last != Input::Number)
        setDisplay(QStringLiteral("0") + sep);
    else if (!m_display.contains(sep))
        setDisplay(m_display + sep); // decimals need a separator to follow
    m_decimalEntered = true;
    m_last = Input::Number;
    m_digitEntered = true;
}

// ---------------------------------------------------------------- operators

bool Calculator::operate(Op key)
{
    const bool isEquals = key == Op::Equals;
    // After "%" the next operator key starts a new calculation from the
    // number shown.
    const bool afterPercent = !isEquals && m_pending == Op::Percent;
    // Returns false when the key must not act. "=" needs an operator on the tape and a number
    // typed since then; the other keys need a typed number unless "%" came last. Example 5 + 3 =:
    // "+" raises the count to 1 and stores 5. "=" raises it to 2, computes 8, shows "8," and sets
    // the count back to 1 with 8 as the first operand.
    if (isEquals ? (m_tapeOp.isEmpty() || !m_digitEntered) : (!m_digitEntered && !afterPercent))
        return false;

    // The display as it was when the key came; the tape lines and "%" read this copy.
    m_captured = m_display;
    QString failure; // the refused result's message
    if (afterPercent) {
        // The percentage shown becomes the first operand of a new chain.
        m_count = 1;
        m_first = valueOf(m_display);
    } else {
        // The count rises only when the last input was a number; a pending sign or a cleared entry
        // adds none.
        if (m_last == Input::Number)
            ++m_count;
        if (m_count == 0) {
            // With no number taken yet, Minus acts as a sign: "0," becomes "-0,", and the sign
            // stays pending instead of becoming the operator.
            if (key == Op::Minus && m_last != Input::NegativeSign) {
                setDisplay(QLatin1Char('-') + m_display);
                m_last = Input::NegativeSign;
            }
        } else if (m_count == 1) {
            m_first = valueOf(m_display);
            // Minus straight after a non-number input (but not after "=") also starts a negative
            // number: the display becomes "-" and the earlier operator stays pending.
            if (key == Op::Minus && m_last != Input::Number && m_pending != Op::Equals) {
                setDisplay(QStringLiteral("-"));
                m_last = Input::NegativeSign;
            }
        } else if (m_count == 2) {
            // The second operand is read from the captured text, the number on screen when the key
            // came.
            m_second = valueOf(m_captured);
            double result = 0;
            bool byZero = false;
            switch (m_pending) {
            case Op::Plus: result = m_first + m_second; break;
            case Op::Minus: result = m_first - m_second; break;
            case Op::Times:
            case Op::Percent: result = m_first * m_second; break;
            case Op::Divide:
                // Division by zero gives no result; the flag picks the message below.
                byZero = m_second == 0;
                result = byZero ? 0 : m_first / m_second;
                break;
            // Without a real pending operator the second number simply replaces the first.
            case Op::Equals:
            case Op::None: result = m_second; break;
            }
            const QString title = isEquals ? QStringLiteral("hata") : QStringLiteral("Hata");
            if (byZero)
                failure = isEquals ? divideByZeroEqualsMessage() : divideByZeroMessage(key == Op::Plus);
            else if (!std::isfinite(result))
                failure = tooLargeMessage();
            // On a refusal the first operand and the display keep their old values. In both cases
            // the count falls back to 1, so the next number pairs with m_first.
            if (!failure.isEmpty()) {
                refuse(failure, title);
            } else {
                m_first = result;
                // Only the display shows the whole number; m_first keeps the unrounded result, so
                // the next step computes from it and not from the text.
                setDisplay(wholeWithSeparator(m_first));
            }
            m_count = 1;
        }
    }
    // While a sign is pending, the NegativeSign input and the earlier operator stay, so the digits
    // can take the '-' and the earlier operator still applies.
    if (m_last != Input::NegativeSign) {
        m_last = Input::Operator;
        m_pending = key;
    }
    if (isEquals && !failure.isEmpty()) {
        // The refused result ends the calculation on the tape; the display
        // and the first operand keep their values.
        addTape(failure + QLatin1Char(' '));
        m_tapeOp.clear();
        m_operatorLabel = labelSymbol(Op::Equals);
        m_digitEntered = false;
        m_decimalTyping = false;
        // Returning false keeps equals from writing its normal result lines.
        return false;
    }
    return true;
}

void Calculator::operatorKey(Op op)
{
    // Only the four arithmetic keys act here; Equals and Percent have their own methods.
    if (op != Op::Plus && op != Op::Minus && op != Op::Times && op != Op::Divide)
        return;
    if (!operate(op))
        return;
    // The first number of a chain goes on the tape alone. Later numbers are written after the
    // symbol of the key just pressed, e.g. 5 + 3 - writes "5," and then " -  3,".
    addTape(m_tapeOp.isEmpty() ? m_captured : QString(QLatin1Char(' ') + tapeSymbol(op) + QStringLiteral("  ") + m_captured));
    // The operator kept for the tape; "=" acts only while it is non-empty.
    m_tapeOp = tapeSymbol(op);
    m_operatorLabel = labelSymbol(op);
    m_digitEntered = false;
    m_decimalTyping = false;
}

void Calculator::equals()
{
    if (!operate(Op::Equals))
        return;
    m_decimalTyping = false;
    // The last number is written with the pending operator's symbol, then the rule and the result.
    // For 5 + 3 = these are "3, +  ", the rule and " =  8,".
    addTape(m_captured + QLatin1Char(' ') + m_tapeOp + QStringLiteral("  "));
    addTape(rule());
    addTape(QStringLiteral(" =  ") + m_display);
    // Clearing the tape operator makes a second "=" refuse until an operator key starts a new
    // chain.
    m_tapeOp.clear();
    m_operatorLabel = labelSymbol(Op::Equals);
}

void Calculator::percent()
{
    if (!m_digitEntered)
        return;
    // The percentage is taken of the number captured at the last operator key: for 200 + 10 % the
    // result is 10 × 200 / 100 = 20, shown as "20".
    const double v = valueOf(m_display) * valueOf(m_captured) / 100.0;
    if (!std::isfinite(v)) {
        refuse(tooLargeMessage(), QStringLiteral("Hata"));
        return;
    }
    addTape(m_display + QStringLiteral(" %  "));
    setDisplay(plainNumber(v));
    m_last = Input::Percent;
    // A pending Percent makes the next operator key start a new chain from this result.
    m_pending = Op::Percent;
    ++m_count;
    m_operatorLabel = labelSymbol(Op::Equals); // "%", then "="
    addTape(rule());
    addTape(QStringLiteral(" =  ") + m_display);
    m_tapeOp.clear();
    // The result becomes the captured number, and clearing m_digitEntered keeps "%" from acting
    // again until a number is typed.
    m_captured = m_display;
    m_digitEntered = false;
}

// ---------------------------------------------------------------- VAT, rates

void Calculator::vat(bool plus, const QString& rateText)
{
    const QString r = rateText.trimmed();
    // An empty box or a literal "0" does nothing. Other zero spellings such as "0,0" go through
    // with a rate of 0 and leave the value unchanged.
    if (r.isEmpty() || r == QLatin1String("0"))
        return;
    const double d = valueOf(m_display);
    if (d == 0)
        return;
    const double rate = valueOf(r);
    // Plus adds the rate; minus takes it out of a gross amount. 100 at 18 gives 118, and 118 at 18
    // gives 118 / 1.18 = 100. A rate of -100 divides by zero here, and the result is refused
    // below.
    const double v = plus ? d + d * rate / 100.0 : d / (rate / 100.0 + 1.0);
    if (!std::isfinite(v)) {
        refuse(tooLargeMessage(), QStringLiteral("Hata"));
        return;
    }
    setDisplay(core::formatMoney(v) + separator());
    // The tape keeps the box text as typed, not the parsed rate.
    addTape(QStringLiteral("% ") + rateText + (plus ? QStringLiteral(" (Kdv +) ") : QStringLiteral(" (Kdv -) "))
            + m_display);
}

void Calculator::rateKey(Rate which)
{
    const double r = m_rates.of(which);
    // A zero or missing rate only shows the shared rate-missing message and asks for the focus on
    // "=".
    if (r == 0 || !std::isfinite(r)) {
        core::showRateMissing();
        m_focusEquals = true;
        return;
    }
    // As with digits, a rate entered after a non-number input replaces the display.
    if (m_last != Input::Number) {
        m_display = separator();
        m_decimalEntered = false;
    }
    setDisplay(core::formatMoney(r) + separator());
    m_last = Input::Number;
    m_digitEntered = true;
    // The rate then counts as a typed number and "=" is pressed at once; with no operator on the
    // tape equals does nothing, and the rate stays shown.
    equals();
}

// ---------------------------------------------------------------- memory

void Calculator::memoryPlus()
{
    const QString zero = QStringLiteral("0");
    // A zero display does nothing and adds no tape line.
    if (m_display == zero || m_display == zero + separator())
        return;
    // Any pending calculation is finished first, so 5 + 3 M+ adds 8 to the memory.
    equals();
    const double v = m_memory + valueOf(m_display);
    if (!std::isfinite(v)) {
        refuse(tooLargeMessage(), QStringLiteral("Hata"));
        return;
    }
    m_memory = v;
    m_memoryMark = true;
    addTape(QStringLiteral("M+ (") + plainNumber(m_memory) + QLatin1Char(')'));
}

void Calculator::memoryMinus()
{
    const QString zero = QStringLiteral("0");
    if (m_display == zero || m_display == zero + separator())
        return;
    equals();
    // Same flow as memoryPlus, but the display is subtracted from the memory.
    const double v = m_memory - valueOf(m_display);
    if (!std::isfinite(v)) {
        refuse(tooLargeMessage(), QStringLiteral("Hata"));
        return;
    }
    m_memory = v;
    m_memoryMark = true;
    addTape(QStringLiteral("M- (") + plainNumber(m_memory) + QLatin1Char(')'));
}

void Calculator::memoryRecall()
{
    // An empty memory only shows "0,"; it does not count as a typed number and writes nothing on
    // the tape.
    if (m_memory == 0) {
        setDisplay(QStringLiteral("0") + separator());
        return;
    }
    // Shown as a plain number without a trailing separator; digits then appends new digits at the
    // end.
    setDisplay(plainNumber(m_memory));
    m_last = Input::Number;
    addTape(QStringLiteral("MR (") + plainNumber(m_memory) + QLatin1Char(')'));
    m_focusEquals = true;
    m_digitEntered = true;
}

void Calculator::memoryClear()
{
    // The tape line is written only when something was stored.
    if (m_memory != 0)
        addTape(QStringLiteral("MC (hafiza silindi)"));
    m_memory = 0;
    m_memoryMark = false;
}

// ---------------------------------------------------------------- clearing

void Calculator::clear()
{
    // Unlike reset, this also zeroes both operands, empties the tape and starts it with the
    // new-calculation line; the memory stays.
    m_first = 0;
    m_second = 0;
    reset();
    m_tape.clear();
    ++m_tapeGeneration;
    addTape(newCalculationLine());
    m_tapeOp.clear();
    m_operatorLabel.clear();
}

void Calculator::clearEntry()
{
    // The cancelled number goes on the tape. The pending operator, the count and the first operand
    // stay, so the next number continues the chain.
    const QString cancelled = m_display;
    setDisplay(QStringLiteral("0") + separator());
    m_decimalEntered = false;
    m_last = Input::ClearedEntry;
    addTape(cancelled + QStringLiteral(" İptal "));
    m_operatorLabel.clear();
}

void Calculator::backspace()
{
    const QString sep = separator();
    const QString zero = QStringLiteral("0") + sep;
    // The index of the last character.
    const qsizetype n = m_display.size() - 1;
    // A two-character display such as "7," ends the whole calculation, and a started chain also
    // gets a new-calculation line; the zero shown after reset then returns below.
    if (n == 1) {
        reset();
        if (!m_tapeOp.isEmpty()) {
            addTape(newCalculationLine());
            m_tapeOp.clear();
        }
    }
    if (m_display == sep || m_display == zero) {
        setDisplay(zero);
        return;
    }
    // The separator stays at the end: "73," becomes "7,", and "73,5" becomes "73,". With grouping,
    // "1.250," becomes "1.25,", which is read back as 125 and shown as "125,".
    QString t = m_display.endsWith(sep) ? m_display.left(n - 1) + sep : m_display.left(n);
    if (!hasDigit(t)) {
        // Never a bare sign or separator: the entry starts again at zero.
        t = zero;
        m_decimalEntered = false;
        // A pending sign removed this way no longer goes in front of the next digits.
        if (m_last == Input::NegativeSign)
            m_last = Input::ClearedEntry;
    }
    setDisplay(t);
}

} // namespace ajanda::tools
