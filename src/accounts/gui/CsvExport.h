#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ajanda::accounts {

// "CSV olarak kaydet...": asks for the file (through gui::dialogs()),
// gives it the ".csv" end, asks before replacing a file the dialog did not
// ask about (default "Hayır"), writes it with the hourglass pointer through
// `write` (which returns the rows written and throws db::DbError on a
// failure) and tells how many rows went into which file. A failure is its
// numbered message; nothing is told as saved that was not. True when the
// file was written.
bool saveListAsCsv(QWidget* owner, const std::function<qint64(const QString& path)>& write);

} // namespace ajanda::accounts
