#pragma once

#include <QStringList>

class QPrinter;

namespace ajanda::loto {

// Prints the heading "Sayısal Loto Tahminleri..." and then every line of
// the list in a monospace font (Courier New 12), page after page. False when
// the printer cannot be opened or a page cannot be started; the document is
// then cancelled.
bool printColumns(QPrinter& printer, const QStringList& lines);

} // namespace ajanda::loto
