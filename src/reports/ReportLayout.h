#pragma once

#include "reports/ReportEngine.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QSizeF>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace ajanda::reports {

// The pages of a produced report on A4 paper, drawn with QPainter in
// tenths of a millimetre. Every line has the same height, so the pages are
// counted without drawing, and one page is drawn without the others: the
// preview draws only the page on show.
//
// A page: the heading and the date, the column captions, then the lines
// (group lines, detail rows, group sums, the totals, the footers), and
// "Sayfa n / m" at the foot.
class ReportLayout {
public:
    static constexpr double kUnitsPerMm = 10; // the painter's unit is 0.1 mm

    explicit ReportLayout(const ReportResult& result);

    int pageCount() const { return m_pages; }
    QSizeF pageSizeMm() const;
    int linesPerPage() const { return m_perPage; }

    // Draws page `page` (0-based) with the painter's unit already 0.1 mm
    // and its origin at the paper's top-left corner.
    void paintPage(QPainter& p, int page) const;

    // Sets the painter on `device` to tenths of a millimetre.
    static void scaleToTenthMm(QPainter& p, double deviceDpi);
    // A font of `points` for a painter in tenths of a millimetre on `device`.
    static QFont font(double points, bool bold, const QPaintDevice* device);

private:
    struct Line {
        enum Kind { GroupHeader, Detail, GroupSums, Totals, Footer } kind;
        int index; // group, row or footer number
    };
    void paintLine(QPainter& p, const Line& line, double y) const;
    void paintCells(QPainter& p, const QStringList& cells, double y, bool bold) const;

    const ReportResult& m_r;
    QList<Line> m_lines;
    QList<double> m_colX, m_colW; // in 0.1 mm
    double m_widthMm = 210, m_heightMm = 297;
    int m_perPage = 1;
    int m_pages = 1;
};

// Draws every page of `result` on a paged device (a PDF writer or a
// printer set to full-page mode). False when the device cannot be painted
// on or a new page cannot be started.
bool renderDocument(QPagedPaintDevice& device, int resolution, const ReportResult& result);

// The report as a PDF (real text). ReportError ExportFailed when it cannot
// be written; the file appears only when complete (written under a
// temporary name, then renamed into place).
void exportPdf(const ReportResult& result, const QString& path);
QByteArray pdfBytes(const ReportResult& result);

// The detail rows as CSV: UTF-8 with BOM, ";" between values, a caption
// line first, values as shown, quotation marks doubled; a text cell that
// begins with "=", "+", "-" or "@" gets a leading apostrophe so that a
// spreadsheet does not run it. Written like the PDF.
void exportCsv(const ReportResult& result, const QString& path);
QByteArray csvBytes(const ReportResult& result);

} // namespace ajanda::reports
