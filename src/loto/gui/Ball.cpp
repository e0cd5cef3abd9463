/*
 * Paints one lottery ball as a disc shaded by an off-centre radial gradient, with its number
 * centred on it in bold yellow; setNumber repaints only when the text actually changes.
 */
#include "loto/gui/Ball.h"

#include <QPainter>
#include <QRadialGradient>

namespace ajanda::loto {

Ball::Ball(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Ball::setNumber(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void Ball::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels of margin keep the 1.5-wide outline inside the widget, and the disc is the
    // largest circle that fits the shorter side, so a 76 by 76 widget gives a 72-wide disc.
    const qreal d = qMin(width(), height()) - 4;
    const QRectF disc((width() - d) / 2, (height() - d) / 2, d, d);
    QRadialGradient shade(disc.center() - QPointF(d / 5, d / 5), d * 0.7);
    shade.setColorAt(0, QColor(120, 150, 255));
    shade.setColorAt(0.6, QColor(20, 40, 170));
    shade.setColorAt(1, QColor(5, 10, 70));
    p.setPen(QPen(QColor(5, 10, 60), 1.5));
    p.setBrush(shade);
    p.drawEllipse(disc);

    // Times New Roman 30 bold: any serif face stands in for it.
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 230, 0));
    p.drawText(disc, Qt::AlignCenter, m_text);
}

} // namespace ajanda::loto
