/*
 * Implements the link buttons of the address bank and the icon box that sits on each one. A
 * LinkButton draws its own bevel and left-aligned, elided caption, and it turns keys, right clicks
 * and drops into signals that carry its index. The window that owns the buttons acts on those
 * signals. The IconBox child takes left presses only while it shows an icon and reports them as
 * drag requests; any other press falls through to the button. Drops are accepted only for
 * kLinkMimeType, and the button reports just its own index, so the window has to know which link
 * is being dragged.
 */
#include "urlbank/gui/LinkButton.h"

#include "urlbank/gui/IconSet.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace ajanda::urlbank::gui {

IconBox::IconBox(QWidget* parent) : QWidget(parent)
{
    setFixedSize(16, 16);
    // The box must take mouse presses itself so that a left press on the icon starts a drag
    // instead of clicking the button.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void IconBox::setPixmap(const QPixmap& pm)
{
    m_pixmap = pm;
    // The tool tip and the open-hand cursor appear only while there is an icon to drag.
    setToolTip(pm.isNull() ? QString() : QStringLiteral("Tıklayın taşıyın"));
    setCursor(pm.isNull() ? Qt::ArrowCursor : Qt::OpenHandCursor);
    update();
}

void IconBox::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(rect(), m_pixmap);
}

void IconBox::mousePressEvent(QMouseEvent* e)
{
    // Without an icon there is nothing to drag, so the press is left to the button.
    if (e->button() == Qt::LeftButton && hasIcon()) {
        e->accept();
        Q_EMIT pressed();
        return;
    }
    e->ignore(); // the button underneath takes it
}

LinkButton::LinkButton(int index, QWidget* parent) : QAbstractButton(parent), m_index(index)
{
    // Button index 0 gets the object name "Command0".
    setObjectName(QStringLiteral("Command%1").arg(index));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    m_box = new IconBox(this);
    connect(m_box, &IconBox::pressed, this, [this] { Q_EMIT dragRequested(m_index); });
    // clearLink also sets the accessible name, through setCaption, so a new button is announced as
    // empty.
    clearLink();
}

void LinkButton::setCaption(const QString& caption)
{
    m_caption = caption;
    const QString title = caption.trimmed();
    // An empty or all-blank caption is announced with a 1-based number, so index 0 reads as "Boş
    // link butonu 1".
    setAccessibleName(title.isEmpty() ? QStringLiteral("Boş link butonu %1").arg(m_index + 1) : title);
    update();
}

void LinkButton::setIconNumber(int n)
{
    m_icon = n;
    m_box->setPixmap(linkPixmap(n));
}

void LinkButton::clearLink()
{
    setCaption({});
    setToolTip({});
    setIconNumber(0);
}

QSize LinkButton::sizeHint() const
{
    // The height follows the font with a floor of 20 pixels; for example, a font height of 16
    // gives max(22, 20) = 22.
    return QSize(146, std::max(fontMetrics().height() + 6, 20));
}

QSize LinkButton::minimumSizeHint() const
{
    return QSize(60, std::max(fontMetrics().height() + 4, 18));
}

void LinkButton::resizeEvent(QResizeEvent* e)
{
    QAbstractButton::resizeEvent(e);
    // Centres the 16-pixel box vertically 4 pixels from the left; a 22-pixel-high button puts it
    // at y = (22 - 16) / 2 = 3.
    m_box->move(4, (height() - m_box->height()) / 2);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    // No default or flat features, so every button has the same plain bevel.
    opt.features = QStyleOptionButton::None;
    if (isDown())
        opt.state |= QStyle::State_Sunken;
    else
        opt.state |= QStyle::State_Raised;
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    // The caption starts with blanks that leave room for the icon box.
    const QRect text = rect().adjusted(4, 0, -4, 0);
    // The caption is cut with an ellipsis to fit between the 4-pixel margins; drawText gets no
    // mnemonic flag, so an "&" is drawn literally.
    const QString shown = fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void LinkButton::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Auto-repeat is ignored so that holding Enter opens the link only once.
        if (!e->isAutoRepeat())
            click();
        return;
    case Qt::Key_Delete:
        Q_EMIT deleteRequested(m_index);
        return;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(e);
}

void LinkButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        // A right press takes focus and asks for the definition at once, before the base class
        // could treat it as a press.
        setFocus(Qt::MouseFocusReason);
        e->accept();
        Q_EMIT defineRequested(m_index);
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void LinkButton::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    // A right press has already asked; the menu key and Shift+F10 ask here.
    if (e->reason() != QContextMenuEvent::Mouse)
        Q_EMIT defineRequested(m_index);
}

void LinkButton::dragEnterEvent(QDragEnterEvent* e)
{
    // Only links dragged inside the bank are accepted; other drags show as refused.
    if (e->mimeData()->hasFormat(QLatin1String(kLinkMimeType)))
        e->acceptProposedAction();
}

void LinkButton::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(QLatin1String(kLinkMimeType)))
        e->acceptProposedAction();
}

void LinkButton::dropEvent(QDropEvent* e)
{
    if (!e->mimeData()->hasFormat(QLatin1String(kLinkMimeType)))
        return;
    e->acceptProposedAction();
    // The button reports only where the drop landed; the dragged link is resolved by whoever
    // handles linkDropped.
    Q_EMIT linkDropped(m_index);
}

} // namespace ajanda::urlbank::gui
