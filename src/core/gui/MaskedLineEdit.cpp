/*
 * A password line edit whose mask character comes from a private proxy style owned by the widget.
 * The style also sets the mask delay to zero, so a just-typed character is never shown. Input
 * methods and the context menu are off.
 */
#include "core/gui/MaskedLineEdit.h"

#include <QProxyStyle>
#include <QTimer>

namespace ajanda::gui {

namespace {

// The line edit asks its style which character stands for a hidden one.
class MaskStyle : public QProxyStyle {
public:
    explicit MaskStyle(QChar mask) : m_mask(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mask.unicode();
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    QChar m_mask;
};

} // namespace

MaskedLineEdit::MaskedLineEdit(QChar mask, QWidget* parent) : QLineEdit(parent), m_mask(mask)
{
    auto* style = new MaskStyle(mask);
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu); // no copying a password out
}

QString MaskedLineEdit::maskedText() const { return displayText(); }

void MaskedLineEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // Deferred with a zero timer so the line edit's own focus and click handling, which places the
    // cursor, runs first and does not undo the selection.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

} // namespace ajanda::gui
