#pragma once

#include "reports/Labels.h"

#include <QPainter>
#include <QPrinter>

namespace ajanda::reports {

// Address labels on the current printer: every page is a print job of its
// own, drawn in millimetres from the paper's corner. The label font is
// applied as given (applyLabelFont); the lines stand one font line apart.
class PrinterLabelSink : public labels::LabelSink {
public:
    PrinterLabelSink();
    ~PrinterLabelSink() override;

    bool beginPage() override;
    bool drawLabel(const QPointF& topLeftMm, const QStringList& lines, const QFont& font) override;
    bool endPage() override;
    void abort() override;

    QPrinter& printer() { return m_printer; }

private:
    QPrinter m_printer;
    QPainter m_painter;
};

} // namespace ajanda::reports
