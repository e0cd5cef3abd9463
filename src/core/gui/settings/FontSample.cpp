/*
 * Prints a font sample sheet. For each family it prints a heading in a fixed standard font, then
 * the three lines from fontSampleLines() in that family at size 10, then an empty line. A running
 * y offset in device pixels decides when a new page starts. fontSampleLines keeps its list in a
 * function-local static, so every caller gets the same list.
 */
#include "core/gui/settings/FontSample.h"

#include <QFont>
#include <algorithm>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace ajanda::gui {

const QStringList& fontSampleLines()
{
    static const QStringList lines = {QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ"),
                                      QStringLiteral("abcçdefgğhıijklmnoöpqrsştuüvwxyz"),
                                      QStringLiteral("0123456789(.,;:!?*)")};
    return lines;
}

bool printFontSample(QPrinter& printer, const QStringList& families)
{
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // Millimetres: the page's own resolution, 10 mm from the left.
    const double dotsPerMm = printer.resolution() / 25.4;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter starts at the printable area's corner.
    const double left = std::max(0.0, 10 * dotsPerMm - page.left());
    const QFont standard(QStringLiteral("MS Sans Serif"), 10);
    double y = 0;
    // lineOf also sets the painter's font, so the drawText calls below use whichever font lineOf
    // set last. The order of calls matters.
    const auto lineOf = [&p](const QFont& f) {
        p.setFont(f);
        return QFontMetricsF(p.font()).height();
    };
    for (const QString& family : families) {
        QFont sample(family, 10);
        // A block is one heading plus three sample lines plus the empty line. The y > 0 test means
        // a block taller than a whole page is still drawn on a fresh page instead of forcing page
        // after page.
        const double needed = lineOf(standard) + 4 * lineOf(sample);
        if (y > 0 && y + needed > page.height()) {
            if (!printer.newPage()) {
                p.end();
                return false;
            }
            y = 0;
        }
        double h = lineOf(standard);
        // drawText at a point places the baseline there, so adding the ascent puts the top of the
        // text at y.
        p.drawText(QPointF(left, y + QFontMetricsF(p.font()).ascent()), family + QStringLiteral(" : "));
        y += h;
        h = lineOf(sample);
        for (const QString& line : fontSampleLines()) {
            p.drawText(QPointF(left, y + QFontMetricsF(p.font()).ascent()), line);
            y += h;
        }
        y += h; // the empty line
    }
    return p.end();
}

} // namespace ajanda::gui
