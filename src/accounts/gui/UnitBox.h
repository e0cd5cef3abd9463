#pragma once

#include "core/gui/widgets/AmountEdit.h"

#include <QComboBox>
#include <QStringList>

#include <optional>

// The unit box and the amount box of the pages that keep amounts in any
// unit (current accounts, cheques and notes): "TL" first, then the stock
// codes in `sira` order; money takes whole amounts, other units decimals.
namespace ajanda::accounts {

class UnitBox : public QComboBox {
    Q_OBJECT
public:
    explicit UnitBox(QWidget* parent = nullptr);

    // Refills the list, keeping the text shown ("TL" when it was empty).
    void refill(const QStringList& units);
    QString unit() const { return currentText().trimmed(); }
    void setUnit(const QString& unit);
};

// An amount in the box's unit. Money: the amount box of every money window
// (whole amounts, "+" appends "000"). Other units: decimals; the keypad's
// decimal key, '/', '\', '.' and ',' put the decimal comma at the end once,
// and a box holding only a separator becomes "0,".
class UnitAmountEdit : public gui::AmountEdit {
    Q_OBJECT
public:
    explicit UnitAmountEdit(QWidget* parent = nullptr);

    bool money() const { return grouped(); }
    // Switches the kind, keeping the amount where it can.
    void setMoney(bool on);
    // The amount shown in the unit's format.
    void showAmount(double v);
    // The amount typed: nullopt when the box is empty or holds no number.
    std::optional<double> amount() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void tidy(const QString& text);
};

} // namespace ajanda::accounts
