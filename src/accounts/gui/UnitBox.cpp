/*
 * Provides the unit picker and the amount box for pages that keep amounts in any unit. UnitBox is
 * an editable combo box whose shown text survives a refill of its list. UnitAmountEdit reads and
 * shows its amount in one of two modes: money, where the grouped base class does the work, or
 * decimals, where its own key handling and edit tidying keep a single decimal comma.
 */
#include "accounts/gui/UnitBox.h"

#include "accounts/CurrentAccounts.h"
#include "core/Formats.h"
#include "trade/StockLedger.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cmath>

namespace ajanda::accounts {

UnitBox::UnitBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
}

void UnitBox::refill(const QStringList& units)
{
    // clear() empties the shown text, so it is saved first; the signal blocker hides the empty
    // state in between from listeners.
    const QString keep = unit().isEmpty() ? QStringLiteral("TL") : unit();
    const QSignalBlocker block(this);
    clear();
    addItems(units);
    setUnit(keep);
}

void UnitBox::setUnit(const QString& u)
{
    // The match ignores case, so "tl" selects "TL" and takes the item's spelling; an unknown unit
    // stays as typed but is not added to the list.
    const int at = findText(u, Qt::MatchFixedString);
    if (at >= 0)
        setCurrentIndex(at);
    setEditText(at >= 0 ? itemText(at) : u);
}

UnitAmountEdit::UnitAmountEdit(QWidget* parent) : gui::AmountEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &UnitAmountEdit::tidy);
}

void UnitAmountEdit::setMoney(bool on)
{
    if (on == money())
        return;
    // The amount is read before setGrouped changes how the text is parsed; going to money rounds
    // it, so 2,5 becomes 3.
    const std::optional<double> v = amount();
    setGrouped(on);
    if (!v)
        clear();
    else if (on)
        setText(core::formatMoney(std::round(*v)));
    else
        showAmount(*v);
}

void UnitAmountEdit::showAmount(double v)
{
    setText(formatUnitAmount(v, money()));
}

std::optional<double> UnitAmountEdit::amount() const
{
    if (isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = core::parseAmount(text(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

void UnitAmountEdit::tidy(const QString& text)
{
    if (money())
        return;
    QString t = text;
    // A lone separator turns into "0,", and doubled commas collapse, so "1,,5" becomes "1,5".
    if (t == QLatin1String(".") || t == QLatin1String(","))
        t = QStringLiteral("0,");
    while (t.contains(QStringLiteral(",,")))
        t.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (t != text)
        setText(t);
}

void UnitAmountEdit::keyPressEvent(QKeyEvent* e)
{
    if (money()) {
        gui::AmountEdit::keyPressEvent(e);
        return;
    }
    const QString t = e->text();
    const bool decimalKey = t == QLatin1String(".") || t == QLatin1String(",") || t == QLatin1String("/")
        || t == QLatin1String("\\") || (e->key() == Qt::Key_Period && (e->modifiers() & Qt::KeypadModifier));
    if (decimalKey) {
        e->accept();
        const QString s = text();
        // A comma is added only when none is there yet; setText does not emit textEdited, so it is
        // emitted by hand for tidy and other listeners.
        if (!s.contains(QLatin1Char(','))) {
            setText(s.isEmpty() ? QStringLiteral("0,") : s + QLatin1Char(','));
            Q_EMIT textEdited(this->text());
        }
        end(false);
        return;
    }
    // "+" only beeps here, since its "000" shortcut belongs to money mode.
    if (t == QLatin1String("+")) {
        e->accept();
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(e); // typed text is checked as it is edited
}

} // namespace ajanda::accounts
