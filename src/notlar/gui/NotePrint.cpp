/*
 * Lays out a note's plain text on a printer page by page and supplies the printer through a
 * replaceable factory. printNote forces A4 with fixed millimetre margins, splits the text at
 * newlines, wraps each piece with QTextLayout to the printable width, and moves a running y down
 * by one line spacing per wrapped row, starting a new page when the next row would not fit.
 * makePrinter builds a high-resolution QPrinter unless setPrinterFactory has stored a function in
 * the function-local static, in which case that function's printer is returned.
 */
#include "notlar/gui/NotePrint.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace ajanda::notlar {

bool printNote(QPrinter& printer, const QString& text, const QString& fontFamily)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    QFont font(fontFamily);
    font.setPointSize(10);
    p.setFont(font);
    // The painter may resolve the requested family to another font; the metrics and every layout
    // use p.font() measured against the printer, so distances are in printer pixels.
    const QFont used = p.font();
    const QFontMetricsF fm(used, &printer);
    // The printable rectangle in device pixels, moved to the origin, so the page spans from (0, 0)
    // to its width and height in the painter's coordinates.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const qreal lineHeight = fm.lineSpacing();
    qreal y = 0;

    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        QTextLayout layout(line, used, &printer);
        QTextOption opt;
        // Lines break at word boundaries, and inside a word only when a single word is wider than
        // the page.
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        QList<QTextLine> parts;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            // Every row of a paragraph gets the full page width; rows are collected first and
            // drawn after endLayout.
            l.setLineWidth(page.width());
            parts << l;
        }
        layout.endLayout();
        if (parts.isEmpty()) { // an empty line still takes its height
            y += lineHeight;
            continue;
        }
        for (QTextLine& l : parts) {
            // A row that would cross the bottom starts a new page, unless nothing is on the page
            // yet, so one row is always drawn per page; with a page height of 1000 and a line
            // spacing of 50, a row at y 960 goes to the next page since 1010 exceeds 1000.
            if (y + lineHeight > page.height() && y > 0) {
                // A page that cannot be started cancels the whole job, then the painter is closed
                // and false is returned.
                if (!printer.newPage()) {
                    printer.abort();
                    p.end();
                    return false;
                }
                y = 0;
            }
            // l.y() is the row's offset inside its own paragraph layout; subtracting it draws each
            // row exactly at the running y.
            l.draw(&p, QPointF(0, y - l.y()));
            y += lineHeight;
        }
    }
    // The result of ending the painter reports whether the job was finished.
    return p.end();
}

namespace {
PrinterFactory& factorySlot()
{
    static PrinterFactory f;
    return f;
}
} // namespace

std::unique_ptr<QPrinter> makePrinter()
{
    // An empty factory tests false, so the default high-resolution printer is made only when no
    // factory is installed.
    if (const PrinterFactory& f = factorySlot())
        return f();
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

PrinterFactory setPrinterFactory(PrinterFactory f)
{
    PrinterFactory old = std::move(factorySlot());
    factorySlot() = std::move(f);
    return old;
}

} // namespace ajanda::notlar
