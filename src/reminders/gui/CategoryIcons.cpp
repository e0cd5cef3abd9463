/*
 * Paints the 16-pixel reminder category icons and keeps each one after its first request.
 * categoryIcon folds any number outside 1..kCategoryCount into kUncategorised. It then picks the
 * note sheet for kUncategorised, the green tick for kDone and a coloured shape for every other
 * number. Each picture starts from the transparent pixmap of blank() and is stored in a
 * function-static hash keyed by the folded number.
 */
#include "reminders/gui/CategoryIcons.h"

#include "reminders/Reminders.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ajanda::reminders {

namespace {

constexpr int kSize = 16;

QPixmap blank()
{
    QPixmap p(kSize, kSize);
    p.fill(Qt::transparent);
    return p;
}

QPixmap note()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 1));
    g.setBrush(QColor(255, 250, 205));
    g.drawRect(QRectF(2.5, 1.5, 11, 13));
    // Three ruled lines, at y 5, 8 and 11; the half-pixel offset puts the one-pixel pen on a whole
    // pixel row under antialiasing.
    for (int y = 5; y <= 11; y += 3)
        g.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
    return p;
}

QPixmap tick()
{
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 140, 40), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(2.5, 8.5);
    path.lineTo(6.5, 12.5);
    path.lineTo(13.5, 3.5);
    g.drawPath(path);
    return p;
}

// Categories 3..92: 90 pictures, 18 colours by 5 shapes.
QPixmap shaped(int n)
{
    // Colour and shape come from k = n - 3: for n = 40, k = 37, hue = (37 % 18) * 20 = 20 and
    // shape = 37 / 18 = 2, a triangle. Hues step by 20 degrees over 0..340.
    const int k = n - 3;
    const int hue = (k % 18) * 20;
    const int shape = k / 18;
    const QColor fill = QColor::fromHsv(hue, 200, 230);
    QPixmap p = blank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(fill.darker(170), 1));
    g.setBrush(fill);
    const QRectF box(2.5, 2.5, 11, 11);
    switch (shape) {
    case 0:
        g.drawEllipse(box);
        break;
    case 1:
        g.drawRect(box);
        break;
    case 2: {
        QPolygonF tri;
        tri << QPointF(8, 1.5) << QPointF(14.5, 14) << QPointF(1.5, 14);
        g.drawPolygon(tri);
        break;
    }
    case 3: {
        QPolygonF diamond;
        diamond << QPointF(8, 1) << QPointF(15, 8) << QPointF(8, 15) << QPointF(1, 8);
        g.drawPolygon(diamond);
        break;
    }
    // Shape 4, and any larger shape value, is a rounded square with a darker plus on it.
    default:
        g.drawRoundedRect(box, 3, 3);
        g.setPen(QPen(fill.darker(220), 1.4));
        g.drawLine(QPointF(5, 8), QPointF(11, 8));
        g.drawLine(QPointF(8, 5), QPointF(8, 11));
        break;
    }
    return p;
}

} // namespace

QIcon categoryIcon(int n)
{
    // Filled lazily, one entry per folded number, and shared by every caller for the rest of the
    // run.
    static QHash<int, QIcon> cache;
    if (n < 1 || n > kCategoryCount)
        n = kUncategorised;
    auto it = cache.constFind(n);
    if (it != cache.constEnd())
        return *it;
    const QIcon icon(n == kUncategorised ? note() : n == kDone ? tick() : shaped(n));
    cache.insert(n, icon);
    return icon;
}

} // namespace ajanda::reminders
