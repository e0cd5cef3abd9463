#pragma once

#include <QString>

#include <functional>
#include <memory>

class QPrinter;

namespace ajanda::notlar {

// Prints a note's text on A4 in its font at size 10, lines wrapped to the
// page, page after page. False when the printer cannot be opened or a page
// cannot be started; the document is then cancelled.
bool printNote(QPrinter& printer, const QString& text, const QString& fontFamily);

// The printer a note goes to: the system's default, or a test's (a PDF).
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
std::unique_ptr<QPrinter> makePrinter();
PrinterFactory setPrinterFactory(PrinterFactory f); // returns the previous one

} // namespace ajanda::notlar
