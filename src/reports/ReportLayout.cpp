/*
 * Turns a ReportResult into A4 pages, and into PDF and CSV bytes. The ReportLayout constructor
 * does all the measuring once. It scales the columns to the paper and flattens groups, rows,
 * totals and footers into one list of equal-height lines. From that list it counts the lines per
 * page and the pages. paintPage then draws any single page from the list through paintLine and
 * paintCells, which share the column positions. renderDocument walks the pages on a paged device,
 * and the export functions hand the bytes to saveAtomically, which throws ReportError ExportFailed
 * on any write failure.
 */
#include "reports/ReportLayout.h"

#include "core/Clock.h"
#include "core/Csv.h"
#include "core/Formats.h"
#include "reports/ReportError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace ajanda::reports {

namespace {

// U turns millimetres into painter units, so every constant below is a length in tenths of a
// millimetre; kLine is 50 units, the height of every line on the page.
constexpr double U = ReportLayout::kUnitsPerMm;
constexpr double kMargin = 12 * U;
constexpr double kLine = 5 * U;
constexpr double kBodyTop = 30 * U;   // first line
constexpr double kFootRoom = 14 * U;  // below the last line
// The point size of detail, group, totals and footer text; the heading uses 13 and the date and
// page foot use 8.
constexpr double kBodyPoints = 8.5;
const QColor kColourBand(0x1f, 0x4e, 0x79);
const QColor kColourGroup(0xdd, 0xe8, 0xf3);

} // namespace

// An inch is 254 tenths of a millimetre, so one unit is deviceDpi / 254 device pixels; at 600 dpi
// that is about 2.36 pixels.
void ReportLayout::scaleToTenthMm(QPainter& p, double deviceDpi) { p.scale(deviceDpi / 254.0, deviceDpi / 254.0); }

QFont ReportLayout::font(double points, bool bold, const QPaintDevice* device)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // A point is 254/72 tenths of a millimetre; the device turns points
    // into its units by its logical resolution.
    const double dpi = device ? device->logicalDpiY() : 96.0;
    // The painter's scale enlarges the font too, so the size is divided by it: points × 254 / dpi.
    // At 96 dpi, 8.5 points becomes about 22.5, which the device draws as about 30 units, i.e. 3
    // mm on paper.
    f.setPointSizeF(points * (254.0 / 72.0) * (72.0 / dpi));
    f.setBold(bold);
    return f;
}

ReportLayout::ReportLayout(const ReportResult& result) : m_r(result)
{
    // Landscape swaps the A4 sides, so width and height from here on are the page as printed.
    if (m_r.landscape)
        std::swap(m_widthMm, m_heightMm);
    // Columns: their widths, narrowed together when wider than the paper.
    const double usable = m_widthMm * U - 2 * kMargin;
    double total = 0;
    for (const auto& c : m_r.columns)
        total += c.widthMm * U;
    // One factor k narrows all columns alike. Portrait leaves 2100 − 240 = 1860 units; columns
    // summing 2000 units get k = 0.93, so a 25 mm column becomes about 23 mm. Columns that fit
    // keep their widths and leave the spare space at the right.
    const double k = total > usable ? usable / total : 1.0;
    double x = kMargin;
    for (const auto& c : m_r.columns) {
        m_colX.push_back(x);
        m_colW.push_back(c.widthMm * U * k);
        x += c.widthMm * U * k;
    }
    // Lines in report order.
    if (m_r.groups.isEmpty()) {
        for (int i = 0; i < m_r.rows.size(); ++i)
            m_lines.push_back({Line::Detail, i});
    } else {
        for (int g = 0; g < m_r.groups.size(); ++g) {
            const auto& grp = m_r.groups[g];
            if (m_r.showDetails) {
                m_lines.push_back({Line::GroupHeader, g});
                for (int i = grp.firstRow; i < grp.firstRow + grp.rowCount; ++i)
                    m_lines.push_back({Line::Detail, i});
            }
            m_lines.push_back({Line::GroupSums, g});
        }
    }
    if (!m_r.totals.isEmpty())
        m_lines.push_back({Line::Totals, 0});
    for (int i = 0; i < m_r.footers.size(); ++i)
        m_lines.push_back({Line::Footer, i});
    // Whole lines between the body top and the foot room: portrait gives (2970 − 300 − 140) / 50 =
    // 50 lines, landscape (2100 − 440) / 50 = 33; the minimum of 1 keeps the page count finite.
    m_perPage = std::max(1, static_cast<int>((m_heightMm * U - kBodyTop - kFootRoom) / kLine));
    // Rounds up: 101 lines at 50 per page need 3 pages. An empty report still gets one page, with
    // the heading and the captions.
    m_pages = std::max(1, static_cast<int>((m_lines.size() + m_perPage - 1) / m_perPage));
}

QSizeF ReportLayout::pageSizeMm() const { return {m_widthMm, m_heightMm}; }

void ReportLayout::paintCells(QPainter& p, const QStringList& cells, double y, bool bold) const
{
    p.setFont(font(kBodyPoints, bold, p.device()));
    const QFontMetricsF fm(p.font(), p.device());
    const double pad = 1 * U;
    // Cells beyond the column count, and columns without a cell, are not drawn; empty cells are
    // skipped, and text too long for its column loses its end to an ellipsis instead of running
    // into the next column.
    for (int c = 0; c < m_colX.size() && c < cells.size(); ++c) {
        if (cells[c].isEmpty())
            continue;
        const QRectF cell(m_colX[c] + pad, y, m_colW[c] - 2 * pad, kLine);
        const QString text = fm.elidedText(cells[c], Qt::ElideRight, cell.width());
        // The column's horizontal alignment is kept, and every cell is centred vertically in its
        // line.
        p.drawText(cell, int(m_r.columns[c].alignment | Qt::AlignVCenter), text);
    }
}

void ReportLayout::paintLine(QPainter& p, const Line& line, double y) const
{
    const double left = kMargin, right = m_widthMm * U - kMargin;
    switch (line.kind) {
    case Line::Detail:
        paintCells(p, m_r.rows[line.index], y, false);
        break;
    case Line::GroupHeader: {
        // In colour the group header is a shaded band; the pen goes back to black afterwards so
        // that the lines below are not tinted.
        if (m_r.coloured)
            p.fillRect(QRectF(left, y, right - left, kLine), kColourGroup);
        p.setFont(font(kBodyPoints, true, p.device()));
        p.setPen(m_r.coloured ? kColourBand : QColor(Qt::black));
        p.drawText(QRectF(left + 1 * U, y, right - left - 2 * U, kLine), Qt::AlignLeft | Qt::AlignVCenter,
                   m_r.groups[line.index].caption);
        p.setPen(Qt::black);
        break;
    }
    case Line::GroupSums: {
        const auto& g = m_r.groups[line.index];
        QStringList cells = g.sums;
        // Without details, the group's caption stands in its first free cell.
        if (!m_r.showDetails)
            for (QString& c : cells)
                if (c.isEmpty()) {
                    c = g.caption;
                    break;
                }
        // With details shown, the sums sit under a thin rule and are drawn bold; with details
        // hidden, they are plain as the group's only line. A zero-width pen draws a one-pixel line
        // whatever the scale.
        if (m_r.showDetails) {
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
            p.drawLine(QPointF(left, y), QPointF(right, y));
            p.setPen(Qt::black);
        }
        paintCells(p, cells, y, m_r.showDetails);
        break;
    }
    case Line::Totals:
        // The totals line starts with a heavier 0.3 mm rule; its caption is drawn from the left
        // margin, and the totals cells are painted on the same line.
        p.setPen(QPen(Qt::black, 0.3 * U));
        p.drawLine(QPointF(left, y), QPointF(right, y));
        p.setPen(Qt::black);
        p.setFont(font(kBodyPoints, true, p.device()));
        p.drawText(QRectF(left + 1 * U, y, right - left, kLine), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Toplam"));
        paintCells(p, m_r.totals, y, true);
        break;
    case Line::Footer:
        p.setFont(font(kBodyPoints, true, p.device()));
        p.drawText(QRectF(left + 1 * U, y, right - left, kLine), Qt::AlignLeft | Qt::AlignVCenter, m_r.footers[line.index]);
        break;
    }
}

void ReportLayout::paintPage(QPainter& p, int page) const
{
    const double left = kMargin, right = m_widthMm * U - kMargin;
    // save and restore hand the painter's pen and font back to the caller as they were.
    p.save();
    // The page is filled white first, so whatever the device held before is covered.
    p.fillRect(QRectF(0, 0, m_widthMm * U, m_heightMm * U), Qt::white);
    p.setPen(Qt::black);
    // Heading and date.
    p.setFont(font(13, true, p.device()));
    p.setPen(m_r.coloured ? kColourBand : QColor(Qt::black));
    // The heading's box stops 30 mm short of the right margin, where the date goes, and the
    // heading is elided to fit that box.
    p.drawText(QRectF(left, kMargin, right - left - 30 * U, 9 * U), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font(), p.device()).elidedText(m_r.heading, Qt::ElideRight, right - left - 30 * U));
    p.setPen(Qt::black);
    p.setFont(font(8, false, p.device()));
    p.drawText(QRectF(right - 30 * U, kMargin, 30 * U, 9 * U), Qt::AlignRight | Qt::AlignVCenter,
               core::formatDate(core::Clock::today()));
    // Column captions.
    const QRectF band(left, kBodyTop - kLine - 1 * U, right - left, kLine);
    // The caption band runs from 240 to 290 units (one line plus 1 mm above kBodyTop), so its
    // bottom rule clears the first body line at 300.
    QStringList captions;
    for (const auto& c : m_r.columns)
        captions.push_back(c.caption);
    // In colour the captions are white on the band; otherwise they are black on the paper.
    if (m_r.coloured) {
        p.fillRect(band, kColourBand);
        p.setPen(Qt::white);
    }
    paintCells(p, captions, band.top(), true);
    p.setPen(QPen(m_r.coloured ? kColourBand : QColor(Qt::black), 0.3 * U));
    p.drawLine(band.bottomLeft(), band.bottomRight());
    p.setPen(Qt::black);
    // The lines of this page.
    const int first = page * m_perPage;
    // A page shows the lines from page × perPage up to the next page's first line; the last page
    // may be short.
    const int last = std::min<int>(m_lines.size(), first + m_perPage);
    double y = kBodyTop;
    for (int i = first; i < last; ++i, y += kLine)
        paintLine(p, m_lines[i], y);
    // Foot.
    p.setFont(font(8, false, p.device()));
    // The page number sits in a 5 mm strip just inside the bottom margin.
    p.drawText(QRectF(left, m_heightMm * U - kMargin - 5 * U, right - left, 5 * U), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(m_pages));
    p.restore();
}

bool renderDocument(QPagedPaintDevice& device, int resolution, const ReportResult& result)
{
    const ReportLayout layout(result);
    // Zero margins put the painter's origin at the paper's corner, which paintPage assumes for all
    // its positions.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     result.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // The resolution must match the device's own; pdfBytes passes the same 600 here and to the
    // writer, and any other value would misscale every length.
    ReportLayout::scaleToTenthMm(p, resolution);
    for (int i = 0; i < layout.pageCount(); ++i) {
        // A new page is started before every page except the first; on failure the painter is
        // ended before returning.
        if (i > 0 && !device.newPage()) {
            p.end();
            return false;
        }
        layout.paintPage(p, i);
    }
    // The result of end() is returned as well, since finishing the document can fail on its own.
    return p.end();
}

namespace {

void saveAtomically(const QString& path, const QByteArray& bytes)
{
    // failed throws, so nothing after a failed step runs.
    const auto failed = [&path] {
        throw ReportError(ExportFailed, QStringLiteral("Dosya yazılamadı: ") + QFileInfo(path).fileName() +
                                            QStringLiteral(". Klasör yazmaya kapalı veya disk dolu olabilir."));
    };
    // QSaveFile writes to a temporary file, and only commit() puts it at path, so an existing file
    // is replaced only by a complete one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        failed();
    // A short write counts as a failure; cancelWriting drops the temporary file before the throw.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        failed();
    }
    if (!f.commit())
        failed();
}

} // namespace

QByteArray pdfBytes(const ReportResult& result)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        constexpr int kResolution = 600;
        QPdfWriter w(&buffer);
        w.setResolution(kResolution);
        w.setTitle(result.title);
        w.setCreator(QStringLiteral("Zeltrano Ajanda"));
        if (!renderDocument(w, kResolution, result))
            throw ReportError(ExportFailed, QStringLiteral("PDF belgesi oluşturulamadı."));
    }
    return bytes;
}

void exportPdf(const ReportResult& result, const QString& path) { saveAtomically(path, pdfBytes(result)); }

QByteArray csvBytes(const ReportResult& result)
{
    // The quoting and the formula guard of every spreadsheet file we write.
    const auto field = [](const QString& v, bool text) { return core::csv::cell(v, text); };
    QString out;
    QStringList line;
    for (const auto& c : result.columns)
        line.push_back(field(c.caption, true));
    // Values are joined with ';' and each line ends in CR LF.
    out += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const QStringList& row : result.rows) {
        line.clear();
        for (int c = 0; c < row.size(); ++c)
            line.push_back(field(row[c], result.columns[c].format == CellFormat::Text));
        out += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The bytes in front are the UTF-8 byte-order mark the header promises, followed by the text
    // encoded as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void exportCsv(const ReportResult& result, const QString& path) { saveAtomically(path, csvBytes(result)); }

} // namespace ajanda::reports
