#pragma once

#include <QString>

class QTextStream;

// The program vertup around one update: the file named by the settings, the
// agenda's lock, the flags and the hand-shake with the waiting main program.
namespace ajanda::vertup {

// "lock"/"databasename", or appDir + "ajanda.mdb" when none is set.
QString agendaToUpdate();

// Runs the whole program and returns its exit status: 0 when the file was
// updated or needed nothing, else 1 with the engine number and reason in
// "lock"/"hata" and on `errors`. Always ends with "lock" = "1" and
// "lockUP4" = "0", which releases a waiting main program.
int runUpdater(QTextStream& errors);

} // namespace ajanda::vertup
