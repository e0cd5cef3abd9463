#pragma once

#include "engine/Database.h"

#include <QString>
#include <QStringList>

#include <optional>

// The desk calculator of "Hesap Makinesi": one state machine that takes the
// keys of the window (digits, operators, "=", "%", VAT, the rate keys, the
// memory keys, "C", "C&E", Backspace) and keeps the display text, the paper
// tape and the labels the window shows. No widgets: the window forwards its
// buttons and keys here and shows what comes back.
//
// The display always ends in the decimal separator of the Turkish locale
// while a whole number is shown ("0,", "73,", "1.250,"); a percentage and a
// recalled memory are shown as plain numbers ("20", "2,5"). Results of the
// four operations are rounded to whole numbers.
namespace ajanda::tools {

class Calculator {
public:
    enum class Op { None, Plus, Minus, Times, Divide, Equals, Percent };
    enum class Input { None, Number, Operator, Percent, NegativeSign, ClearedEntry };
    enum class Rate { USD, DM, STRL, FFR, Gold };

    // The latest stored rates the rate keys enter; 0 when missing.
    struct Rates {
        double usd = 0;
        double dm = 0;
        double strl = 0;
        double ffr = 0;
        double gold = 0; // `HAS`, a gram of 24-carat gold
        double of(Rate r) const;
    };

    Calculator();

    // ---------------------------------------------------------- keys
    void digit(int d);        // 0 ... 9
    void doubleZero();        // "00"
    void decimalKey();        // the separator key
    void operatorKey(Op op);  // Plus, Minus, Times or Divide
    void equals();            // "="
    void percent();           // "%"
    // "&Kdv +" (plus) and "K&dv -": `rateText` is the VAT box.
    void vat(bool plus, const QString& rateText);
    void rateKey(Rate r);
    void memoryPlus();
    void memoryMinus();
    void memoryRecall();
    void memoryClear();
    void clear();             // "C"
    void clearEntry();        // "C&E"
    void backspace();
    // `yenile`: a fresh calculation (the tape and the memory stay).
    void reset();

    // ---------------------------------------------------------- settings
    // The grouping box: while on, the display is re-shown with thousands
    // separators after each change (not while decimals are being typed).
    void setGrouping(bool on) { m_grouping = on; }
    bool grouping() const { return m_grouping; }

    // ---------------------------------------------------------- rates
    void setRates(const Rates& r) { m_rates = r; }
    const Rates& rates() const { return m_rates; }
    // `kurdegistir`: the latest row of `doviz` (Null and no row read 0).
    // Throws db::DbError when the agenda cannot be read.
    void loadRates(const db::Database& db);

    // ---------------------------------------------------------- state
    const QString& display() const { return m_display; }
    const QStringList& tape() const { return m_tape; }
    // Goes up each time the tape is emptied, so a view can tell a new tape
    // from a longer one.
    int tapeGeneration() const { return m_tapeGeneration; }
    const QString& operatorLabel() const { return m_operatorLabel; }
    QString memoryLabel() const { return m_memoryMark ? QStringLiteral("M") : QString(); }
    // The memory label's tool tip.
    QString memoryToolTip() const;
    double memory() const { return m_memory; }
    double firstOperand() const { return m_first; }
    double secondOperand() const { return m_second; }
    Op pending() const { return m_pending; }
    int operationCount() const { return m_count; }
    Input lastInput() const { return m_last; }
    bool decimalEntered() const { return m_decimalEntered; }
    bool digitEntered() const { return m_digitEntered; }
    bool decimalTyping() const { return m_decimalTyping; }
    const QString& tapeOperator() const { return m_tapeOp; }
    const QString& captured() const { return m_captured; }
    // True once after a key that moves the focus to "=" (digits, MR, the
    // rate keys); reading it clears it.
    bool takeEqualsFocus();

    // ---------------------------------------------------------- helpers
    static QString separator(); // the locale's decimal separator: ","
    // Reads a display text leniently: grouping dots and a trailing separator
    // are accepted; a bare sign, an empty or unreadable text read 0. Never
    // throws, never gives NaN or an infinity.
    static double valueOf(const QString& text);
    // A number as shown without a pattern: "20", "2,5", "-0,125".
    static QString plainNumber(double v);
    // Rounded to a whole number and followed by the separator: "3,".
    static QString wholeWithSeparator(double v);

    static QString rule(); // 36 × "¯"
    static QString newCalculationLine(); // "*****yeni hesap******************"

private:
    void digits(const QString& d);
    // The four operators and "=" (Equals) share their first steps.
    bool operate(Op key);
    // Shows `text`, re-formatted with grouping when that is on and no
    // decimals are being typed.
    void setDisplay(const QString& text);
    void addTape(const QString& line);
    void refuse(const QString& text, const QString& title);
    static QString tapeSymbol(Op op);
    static QString labelSymbol(Op op);

    QString m_display;
    double m_first = 0;
    double m_second = 0;
    Op m_pending = Op::None;
    int m_count = 0;
    Input m_last = Input::None;
    bool m_decimalEntered = false;
    bool m_digitEntered = false;
    bool m_decimalTyping = false;
    QString m_tapeOp;
    QString m_captured;
    QString m_operatorLabel;
    double m_memory = 0;
    bool m_memoryMark = false;
    bool m_grouping = false;
    bool m_focusEquals = false;
    Rates m_rates;
    QStringList m_tape;
    int m_tapeGeneration = 0;
};

// The messages of the calculator.
QString divideByZeroMessage(bool plusKey); // "Sıfıra bölemem" / "Sıfıra bölemem !!!"
QString divideByZeroEqualsMessage();       // "Sıfıra bölüm hatası !!!"
QString tooLargeMessage();                 // "Sonuç hesaplanamayacak kadar büyük..."

} // namespace ajanda::tools
