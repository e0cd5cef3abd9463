#pragma once

#include "contacts/Envelopes.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <memory>

class QPrinter;

// Address labels, envelopes and pictures on paper, drawn in millimetres
// from the paper's corner after the layouts of contacts/Envelopes.h. On a
// printer every label page and every envelope is a print job of its own; a
// PDF printer gets one file with a page each.
namespace ajanda::contacts {

enum class PrintOutcome { Printed, Failed, PaperRefused };

// The printer the address book prints on; tests install a factory making
// PDF printers. Returns the old factory.
using AddressPrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
std::unique_ptr<QPrinter> makeAddressPrinter();
AddressPrinterFactory setAddressPrinterFactory(AddressPrinterFactory f);

// A font of the settings as a QFont (name, size in points, styles).
QFont fontOf(const core::prefs::FontChoice& f);
// One line of `font` on `printer`, in millimetres.
double lineHeightMm(const QFont& font, QPrinter& printer);

// The labels of `records` on `t` with `font`; the label count printed in
// *labels.
PrintOutcome printLabels(QPrinter& printer, const reports::labels::LabelTemplate& t,
                         const QList<PostalRecord>& records, const QFont& font, int* labels = nullptr);
// One envelope per record with the envelope settings.
PrintOutcome printEnvelopes(QPrinter& printer, const EnvelopeSettings& s, const QList<PostalRecord>& records);
// The picture at 20 mm, 20 mm, in colour or in shades of grey, shrunk to
// the page when larger.
PrintOutcome printPicture(QPrinter& printer, const QImage& picture, bool colour);

} // namespace ajanda::contacts
