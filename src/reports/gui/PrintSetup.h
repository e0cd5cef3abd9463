#pragma once

#include "reports/ReportEngine.h"

#include <QList>
#include <memory>

class QPrinter;
class QWidget;

namespace ajanda::reports {

// The printer behind one seam: the system print-setup dialog, whether a
// printer exists, and printing a report on it. The program uses Qt's
// printing; tests install RecordingPrintSetup.
class PrintSetup {
public:
    virtual ~PrintSetup() = default;
    // The print-setup dialog on `printer`; false when cancelled.
    virtual bool choosePrinter(QWidget* owner, QPrinter& printer);
    // True when there is a printer to print on.
    virtual bool hasPrinter();
    // Prints every page of `result`; false when the printer fails.
    virtual bool print(QPrinter& printer, const ReportResult& result);
};

PrintSetup& printSetup();
std::unique_ptr<PrintSetup> setPrintSetup(std::unique_ptr<PrintSetup> s); // returns the previous one

// A test double: answers the dialog from a queue (cancel when it runs
// dry), keeps what would have been printed, and can fail or lack a printer.
class RecordingPrintSetup : public PrintSetup {
public:
    QList<bool> dialogAnswers;
    int dialogs = 0;
    bool printerPresent = true;
    bool printerFails = false;
    QList<ReportResult> printed;

    bool choosePrinter(QWidget*, QPrinter&) override;
    bool hasPrinter() override { return printerPresent; }
    bool print(QPrinter&, const ReportResult& result) override;
};

} // namespace ajanda::reports
