/*
 * Paints a fixed 480×260 picture once: a blue gradient with a drawn agenda page, the name, the
 * version and a note. The splash window only copies that pixmap when painting. The window is sized
 * to the pixmap and centred on the primary screen's available area. picture() is static so other
 * windows can draw the same image.
 */
#include "core/gui/SplashWindow.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace ajanda::gui {

QPixmap SplashWindow::picture(const QString& note)
{
    QPixmap pm(480, 260);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x0b, 0x23, 0x45));
    // The gradient covers every pixel of the unfilled pixmap, which is what lets the window
    // declare WA_OpaquePaintEvent.
    p.fillRect(pm.rect(), g);

    // A small drawn agenda: a page with rings and lines.
    const QRectF page(34, 58, 110, 140);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xf1, 0xe6));
    p.drawRoundedRect(page, 8, 8);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    // A red header strip 26 px tall with the same corner radius, so its top corners match the
    // page.
    p.drawRoundedRect(QRectF(page.left(), page.top(), page.width(), 26), 8, 8);
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 2));
    // Five rules 18 px apart from 46 px below the page top: y = 104, 122, 140, 158, 176.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(page.left() + 14, page.top() + 46 + i * 18), QPointF(page.right() - 14, page.top() + 46 + i * 18));
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 4));
    // Three ring strokes at x = 59, 89 and 119, running from 8 px above the page top to 10 px
    // below it (y 50 to 68).
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(page.left() + 25 + i * 30, page.top() - 8), QPointF(page.left() + 25 + i * 30, page.top() + 10));

    p.setPen(Qt::white);
    QFont title(QStringLiteral("Sans Serif"), 30, QFont::Bold);
    p.setFont(title);
    p.drawText(QRectF(170, 60, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zeltrano"));
    QFont sub(QStringLiteral("Sans Serif"), 20);
    p.setFont(sub);
    p.drawText(QRectF(170, 115, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ajanda 6.0"));
    QFont small(QStringLiteral("Sans Serif"), 10);
    p.setFont(small);
    p.setPen(QColor(0xd0, 0xdc, 0xea));
    p.drawText(QRectF(170, 170, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, note);
    return pm;
}

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture(QStringLiteral("Yükleniyor...")))
{
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowTitle(QStringLiteral("Zeltrano Ajanda"));
    // paintEvent covers every pixel, so Qt can skip erasing the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The pixmap has a device pixel ratio of 1, so this is 480×260.
    setFixedSize(m_picture.deviceIndependentSize().toSize());
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(QPoint(), m_picture);
}

// A click puts the picture away, as splash windows do.
void SplashWindow::mousePressEvent(QMouseEvent*) { hide(); }

} // namespace ajanda::gui
