/*
 * Keeps the one PrintSetup the program uses in a function-local static, starting with the
 * Qt-backed default. setPrintSetup swaps it and returns the old one, which is how tests put in a
 * RecordingPrintSetup and later take it out. RecordingPrintSetup answers the dialog from a queue
 * and keeps the reports it would have printed.
 */
#include "reports/gui/PrintSetup.h"

#include "reports/ReportLayout.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace ajanda::reports {

namespace {
std::unique_ptr<PrintSetup>& current()
{
    static std::unique_ptr<PrintSetup> s = std::make_unique<PrintSetup>();
    return s;
}
} // namespace

bool PrintSetup::choosePrinter(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Yazıcı seçimi"));
    return dialog.exec() == QDialog::Accepted;
}

bool PrintSetup::hasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool PrintSetup::print(QPrinter& printer, const ReportResult& result)
{
    // Full page puts the drawing origin at the paper's corner rather than at the printable margin.
    printer.setFullPage(true);
    printer.setDocName(result.title);
    return renderDocument(printer, printer.resolution(), result);
}

PrintSetup& printSetup() { return *current(); }

std::unique_ptr<PrintSetup> setPrintSetup(std::unique_ptr<PrintSetup> s)
{
    std::unique_ptr<PrintSetup> old = std::move(current());
    // Passing null puts back a fresh default, so printSetup() always has an object to return.
    current() = s ? std::move(s) : std::make_unique<PrintSetup>();
    return old;
}

bool RecordingPrintSetup::choosePrinter(QWidget*, QPrinter&)
{
    ++dialogs;
    // Each call is counted; an empty queue answers as if the dialog was cancelled.
    return dialogAnswers.isEmpty() ? false : dialogAnswers.takeFirst();
}

bool RecordingPrintSetup::print(QPrinter&, const ReportResult& result)
{
    // On failure nothing is added to printed.
    if (printerFails || !printerPresent)
        return false;
    printed.push_back(result);
    return true;
}

} // namespace ajanda::reports
