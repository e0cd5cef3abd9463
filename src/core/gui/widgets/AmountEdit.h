#pragma once

#include <QLineEdit>

namespace ajanda::gui {

// The amount box of every money window. It takes whole amounts typed the
// Turkish way: the decimal comma is refused (beep, the box empties), "+"
// appends "000" for fast thousands, and the digits are grouped as they are
// typed ("1.250.000"). Text that is not an amount is refused the same way,
// wherever it comes from (typing or pasting). The box turns yellow while it
// has the focus and shows its digits without grouping then, all selected.
// Enter emits returnPressed() as usual.
//
// Editing in the middle works as at the end: the caret stays after the digit
// just typed, Backspace and Delete over a group mark take the digit beyond
// it, and an amount whose grouped text would pass the box's maximum length
// is refused (beep) instead of being cut short.
//
// An ungrouped box (setGrouped(false)) keeps the text as typed: for index
// points and rates that are not TL amounts.
class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountEdit(QWidget* parent = nullptr);

    bool grouped() const { return m_grouped; }
    void setGrouped(bool on);

    // The amount shown; 0 when the box is empty.
    double value() const;
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // Shows a value in the box's format ("1.250.000", or "270,5" ungrouped).
    void setValue(double v);

    // The text of an amount regrouped ("1250000" -> "1.250.000"); a text
    // that is not an amount comes back unchanged.
    static QString grouped(const QString& text);

    // For any box that groups an amount as it is typed (the rate boxes of
    // the money pages too). Whether an edited text is an amount: digits,
    // with group marks anywhere in between (they are about to move), and a
    // decimal part only when `decimals`.
    static bool isTypedAmount(const QString& text, bool decimals = false);
    // Regroups the box's text, the caret staying after the same digit.
    // False, and the box unchanged, when the grouped text would not fit the
    // box's maximum length.
    static bool regroup(QLineEdit* box);

Q_SIGNALS:
    // A key or a text was refused (the box was emptied).
    void refused();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void onEdited(const QString& text);
    void refuse();
    void setHighlighted(bool on);

    bool m_grouped = true;
};

} // namespace ajanda::gui
