#pragma once

#include "engine/Database.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"

#include <functional>

class QWidget;

namespace ajanda::reports {

class ReportPreview;

// How the reports window and the secret-information window drive the
// engine:
//
//   engine.reset();                                  // basla
//   ... report file, title, selection, formulas, sort fields ...
//   engine.destination = preview ? Destination::Preview : Destination::Printer;
//   runReport(engine, owner);                        // raporson + hata
//
// runReport never throws: every engine error goes to reportError.

// raporson: when "printer"/"printer" is "1" the print-setup dialog comes
// first (also for the preview), and cancelling it ends the report silently
// (20000). Then the report is evaluated on app().jetDatabase and shown in a
// new preview window or printed. Throws ReportError; nothing is shown or
// printed for a refused report. The preview, or nullptr when printed.
ReportPreview* raporson(ReportEngine& engine, QWidget* owner);

// hata: restores the normal pointer; 20504 shows showReportFileError,
// 20000 nothing, any other number showReportPrintError.
void hata(const ReportError& e);

// raporson with every failure handed to hata (and a database error shown as
// a report error). Never throws; the preview or nullptr.
ReportPreview* runReport(ReportEngine& engine, QWidget* owner) noexcept;

// Shows a produced report in a new preview window, inside the main frame
// when a host is set (Wiring sets the MDI area), else as a window of its own.
ReportPreview* showPreview(const ReportResult& result);
void setPreviewHost(std::function<void(QWidget*)> host);

} // namespace ajanda::reports
