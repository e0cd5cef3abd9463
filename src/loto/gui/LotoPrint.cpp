/*
 * Prints the heading, a blank line and the column lines in a fixed-pitch font. A new page starts
 * when the next baseline would pass the bottom of the paintable area. The write lambda shares the
 * running baseline y and aborts the whole job if a new page cannot be started.
 */
#include "loto/gui/LotoPrint.h"

#include "loto/Loto.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace ajanda::loto {

bool printColumns(QPrinter& printer, const QStringList& lines)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(12);
    p.setFont(f);
    const QFontMetricsF fm(f, &printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal step = fm.lineSpacing();
    const qreal bottom = page.height() - step;
    // The first baseline sits one ascent below the top, so the tops of the first line's letters
    // are not cut off.
    qreal y = fm.ascent();
    auto write = [&](const QString& text) {
        if (y > bottom) {
            if (!printer.newPage()) {
                printer.abort();
                return false;
            }
            y = fm.ascent();
        }
        p.drawText(QPointF(0, y), text);
        y += step;
        return true;
    };
    if (!write(printHeading()))
        return false;
    y += step;
    for (const QString& l : lines)
        if (!write(l))
            return false;
    return p.end();
}

} // namespace ajanda::loto
