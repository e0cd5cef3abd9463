/*
 * Implements the amount box. onEdited checks each edit and either refuses it (beep, box emptied,
 * refused() emitted) or regroups it in place. keyPressEvent first handles the comma, '+', '.' and
 * deletions next to group marks. The static grouped() does the grouping, and regroup() applies it
 * to any line edit while keeping the caret after the same digit. The focus handlers switch between
 * bare digits while editing and grouped text otherwise, and clear a zero amount on leaving.
 */
#include "core/gui/widgets/AmountEdit.h"

#include "core/Formats.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>

namespace ajanda::gui {

namespace {

const QChar kGroup = QLatin1Char('.');
const QChar kComma = QLatin1Char(',');

// Digits with an optional decimal part (only a shown value has one: the
// comma cannot be typed).
bool isPlainAmount(const QString& s)
{
    // The second test needs at least one digit, so an empty text or a lone comma is not an amount.
    static const QRegularExpression re(QStringLiteral("^\\d*(,\\d*)?$"));
    return re.match(s).hasMatch() && s.contains(QRegularExpression(QStringLiteral("\\d")));
}

} // namespace

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &AmountEdit::onEdited);
}

void AmountEdit::setGrouped(bool on)
{
    m_grouped = on;
}

double AmountEdit::value() const
{
    bool ok = false;
    const double v = core::parseAmount(text(), &ok);
    return ok ? v : 0.0;
}

void AmountEdit::setValue(double v)
{
    if (m_grouped) {
        setText(core::formatMoney(v));
    } else {
        // Fifteen significant digits, with the decimal point turned into the comma: 270.5 shows as
        // "270,5".
        QString s = QString::number(v, 'g', 15);
        s.replace(QLatin1Char('.'), kComma);
        setText(s);
    }
}

QString AmountEdit::grouped(const QString& text)
{
    QString s = text.trimmed();
    s.remove(kGroup);
    if (!isPlainAmount(s))
        return text;
    const int comma = s.indexOf(kComma);
    QString intPart = comma < 0 ? s : s.left(comma);
    const QString rest = comma < 0 ? QString() : s.mid(comma);
    // Leading zeros are dropped, but a single "0" stays. Worked: " 001250000,5" loses its spaces
    // and dots, and its integer part "001250000" becomes "1250000". A mark then goes before each
    // digit whose distance to the end is a multiple of three, giving "1.250.000,5".
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    QString out;
    for (int i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            out += kGroup;
        out += intPart.at(i);
    }
    return out + rest;
}

bool AmountEdit::isTypedAmount(const QString& text, bool decimals)
{
    QString s = text.trimmed();
    s.remove(kGroup);
    if (!decimals && s.contains(kComma))
        return false;
    return isPlainAmount(s);
}

bool AmountEdit::regroup(QLineEdit* box)
{
    // The caret stays after the same digit, wherever the group marks move.
    const QString before = box->text();
    // Counts the digits left of the caret, ignoring marks. Worked: "1.2505" with the caret at 6
    // has 5 digits before it. It regroups to "12.505", and the walk below stops after the fifth
    // digit, at position 6.
    int digitsLeft = 0;
    for (int i = 0; i < box->cursorPosition() && i < before.size(); ++i)
        if (before.at(i) != kGroup)
            ++digitsLeft;
    const QString after = grouped(before);
    if (after == before)
        return true;
    // Checked before setText, so a refused regrouping leaves the text and caret as they were.
    if (after.size() > box->maxLength())
        return false;
    box->setText(after);
    int pos = 0, seen = 0;
    while (pos < after.size() && seen < digitsLeft) {
        if (after.at(pos) != kGroup)
            ++seen;
        ++pos;
    }
    box->setCursorPosition(pos);
    return true;
}

void AmountEdit::refuse()
{
    QApplication::beep();
    clear();
    Q_EMIT refused();
}

void AmountEdit::onEdited(const QString& t)
{
    if (t.trimmed().isEmpty())
        return;
    bool valid;
    // A grouped box lets a decimal part through (a shown value may have one); an ungrouped box
    // takes whatever parseAmount accepts.
    if (m_grouped)
        valid = isTypedAmount(t, true);
    else
        core::parseAmount(t, &valid);
    if (!valid) {
        refuse();
        return;
    }
    if (m_grouped && !regroup(this)) {
        // Too long once grouped: the edit is taken back (every regrouping
        // sets the text, so the undo history holds just this edit).
        QApplication::beep();
        if (isUndoAvailable())
            undo();
        else
            clear();
    }
}

void AmountEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (t == QLatin1String(",")) {
        e->accept();
        refuse();
        return;
    }
    if (t == QLatin1String("+")) {
        e->accept();
        // Worked: "1.250" becomes "1.250000", then regrouped "1.250.000". setText does not emit
        // textEdited, so it is emitted by hand to run the same check as typing.
        QString s = text() + QStringLiteral("000");
        if (m_grouped)
            s = grouped(s);
        if (s.size() > maxLength()) {
            QApplication::beep();
            return;
        }
        setText(s);
        end(false);
        Q_EMIT textEdited(text());
        return;
    }
    if (t == QLatin1String(".") && m_grouped) {
        e->accept(); // the group marks come by themselves
        return;
    }
    if (m_grouped && !hasSelectedText() && e->modifiers() == Qt::NoModifier) {
        // Over a group mark, Backspace and Delete take the digit beyond it.
        const QString s = text();
        const int at = cursorPosition();
        // Moving the caret past the mark first lets the base class delete the neighbouring digit;
        // onEdited then regroups what is left.
        if (e->key() == Qt::Key_Backspace && at > 1 && s.at(at - 1) == kGroup)
            setCursorPosition(at - 1);
        else if (e->key() == Qt::Key_Delete && at + 1 < s.size() && s.at(at) == kGroup)
            setCursorPosition(at + 1);
    }
    QLineEdit::keyPressEvent(e);
}

void AmountEdit::setHighlighted(bool on)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::yellow) : QColor(Qt::white));
    setPalette(p);
}

void AmountEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (m_grouped)
        setText(QString(text()).remove(kGroup));
    setHighlighted(true);
    selectAll();
    // A mouse click places the caret after the focus arrives.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void AmountEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // value() reads 0 both for text that does not parse and for a zero amount, so either leaves
    // the box empty; "000", for example, is cleared.
    if (!isEmpty() && value() == 0.0)
        clear();
    else if (m_grouped)
        setText(grouped(text()));
    setHighlighted(false);
}

} // namespace ajanda::gui
