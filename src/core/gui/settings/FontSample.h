#pragma once

#include <QStringList>

class QPrinter;

namespace ajanda::gui {

// The font sample sheet: for every font of the system, its name followed by
// " : " in the standard font, then in that font the Turkish capitals, the
// small letters and the digits with punctuation, and an empty line; 10 mm
// from the left, size 10, as many pages as it takes. False when the
// printer failed.
bool printFontSample(QPrinter& printer, const QStringList& families);

// The three sample lines.
const QStringList& fontSampleLines();

} // namespace ajanda::gui
