#pragma once

#include "trade/Rates.h"
#include "trade/Valuation.h"

#include <QGroupBox>
#include <QLineEdit>

class QLabel;

namespace ajanda::trade {

// A rate of the side panel: the user may type another figure into it for a
// what-if, never stored. It keeps the text it had when it got the focus; a
// text that is not an amount beeps and brings that text back, an emptied
// box gets it back when the focus leaves, and every key regroups the digits
// ("#,##0").
class RateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit RateBox(QWidget* parent = nullptr);
    // The figure shown; 0 when the box is empty or holds no number.
    double rate() const;

Q_SIGNALS:
    // The user changed the figure (not emitted for texts set by the program).
    void rateEdited();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void edited(const QString& text);
    QString m_kept;
};

// The latest rates beside the purchases window: its title is the date of
// those rates; fourteen currencies and the gram of gold, white on blue.
class RatePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit RatePanel(QWidget* parent = nullptr);

    // Shows a row of rates (every box "0" and no date when there is none).
    void showRates(const RateRow& row, bool found);
    // The box of a rate: USD .. ECU, or HAS for the gold.
    RateBox* box(int index) const;
    double rate(int index) const;
    CurrencyRates currencyRates() const;

Q_SIGNALS:
    // The user typed another figure into the box of `index` (USD .. ECU, HAS).
    void rateEdited(int index);

private:
    RateBox* m_boxes[ECU + 2] = {}; // the currencies, then the gold
};

// What everything the user owns is worth, white on red: the currencies, the
// other goods, the cash and the total.
class TotalsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TotalsPanel(QWidget* parent = nullptr);

    void showValuation(const Valuation& v);
    // 0 toplam, 1 toplam2, 2 kasa, 3 tumtop
    QLabel* figure(int i) const { return m_figures[i]; }

private:
    QLabel* m_figures[4] = {};
};

} // namespace ajanda::trade
