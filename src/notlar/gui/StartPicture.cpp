/*
 * Makes a frameless splash widget of a fixed 420×220 size, centred on the primary screen, that
 * shows without taking focus. paintEvent draws the whole picture on every paint: a blue gradient,
 * a lined sheet, a tilted pencil, two lines of text and a faint border.
 */
#include "notlar/gui/StartPicture.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace ajanda::notlar {

StartPicture::StartPicture(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("StartPicture"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(420, 220);
    setAccessibleName(QStringLiteral("Zeltrano Yazılım - Not defteri"));
    // rect().center() of 420×220 is (209,109), so subtracting it from the screen's centre gives
    // the top-left corner that centres the widget.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void StartPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    g.setColorAt(1, QColor(0x2e, 0x86, 0xc1));
    p.fillRect(rect(), g);

    // A sheet of lined paper with a pencil across it.
    const QRectF sheet(34, 40, 110, 140);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.setBrush(QColor(0xfd, 0xfd, 0xf5));
    p.drawRect(sheet);
    p.setPen(QPen(QColor(0x9e, 0xc5, 0xe8), 1));
    // With the sheet from 40 to 180, the lines fall at y = 64, 78 … 162: eight lines, since 176 is
    // not below 172.
    for (qreal y = sheet.top() + 24; y < sheet.bottom() - 8; y += 14)
        p.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.right() - 8, y));
    // save and restore confine the translate and the rotate to the pencil.
    p.save();
    p.translate(120, 150);
    p.rotate(-40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf3, 0xc6, 0x23));
    p.drawRect(QRectF(0, -6, 80, 12));
    p.setBrush(QColor(0xe8, 0xc8, 0x9a));
    // The tip is a triangle to the left of the body, reaching x = -16.
    p.drawPolygon(QPolygonF({QPointF(0, -6), QPointF(0, 6), QPointF(-16, 0)}));
    p.restore();

    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    p.setFont(f);
    p.drawText(QRectF(170, 60, 230, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zeltrano Yazılım"));
    // The second font builds on the first, so the title is bold at about 1.1 × 1.9 ≈ 2.09 times
    // the widget's font size.
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.9);
    p.setFont(f);
    p.drawText(QRectF(170, 88, 240, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Not defteri"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the 1-pixel outline inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace ajanda::notlar
