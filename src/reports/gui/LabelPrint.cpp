/*
 * Draws address labels onto a QPrinter through a QPainter that it keeps for the sink's whole life.
 * beginPage starts the painter and scales it to tenths of a millimetre, drawLabel writes the lines
 * of one label, and endPage ends the painter. A wait cursor is held from construction to
 * destruction, and the destructor aborts a page that is still being drawn.
 */
#include "reports/gui/LabelPrint.h"

#include "reports/ReportLayout.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace ajanda::reports {

PrinterLabelSink::PrinterLabelSink()
{
    m_printer.setFullPage(true);
    m_printer.setDocName(QStringLiteral("Etiket"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

PrinterLabelSink::~PrinterLabelSink()
{
    if (m_painter.isActive())
        abort();
    QGuiApplication::restoreOverrideCursor();
}

bool PrinterLabelSink::beginPage()
{
    if (!m_painter.begin(&m_printer))
        return false;
    ReportLayout::scaleToTenthMm(m_painter, m_printer.resolution());
    return true;
}

bool PrinterLabelSink::drawLabel(const QPointF& topLeftMm, const QStringList& lines, const QFont& font)
{
    if (!m_painter.isActive())
        return false;
    QFont f = font;
    // A font sized in pixels reports no point size, so 8 points is used.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 8;
    // Converts points to the tenth-millimetre units and cancels Qt's own point-to-device scaling;
    // 8 pt on a 300 dpi printer becomes 8 × 254/72 × 72/300 ≈ 6.77.
    f.setPointSizeF(points * (254.0 / 72.0) * (72.0 / m_printer.logicalDpiY()));
    m_painter.setFont(f);
    const QFontMetricsF fm(f, &m_printer);
    // The first baseline lies one ascent below the label's top edge.
    double y = topLeftMm.y() * ReportLayout::kUnitsPerMm + fm.ascent();
    for (const QString& line : lines) {
        m_painter.drawText(QPointF(topLeftMm.x() * ReportLayout::kUnitsPerMm, y), line);
        y += fm.lineSpacing();
    }
    return true;
}

bool PrinterLabelSink::endPage() { return m_painter.isActive() && m_painter.end(); }

void PrinterLabelSink::abort()
{
    m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
}

} // namespace ajanda::reports
