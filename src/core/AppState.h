#pragma once

#include "engine/Database.h"

#include <QString>
#include <memory>

namespace ajanda::db {
class FileLock;
}

namespace ajanda::core {

// Button codes of question boxes, with the classic values.
enum class Answer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// The process-wide values every window of the main program shares. One
// instance, reached through app(); tests reset it between cases.
struct AppState {
    QString appDir;          // user's data folder, trailing '/'
    QString databasePath;    // the open agenda file
    QString agendaPath;      // the agenda handed to the schema updater
    db::Database jetDatabase;
    db::Recordset optRecord; // the single OPT row
    // The lock beside the open agenda; it moves with the agenda on a switch.
    std::shared_ptr<db::FileLock> agendaLock;
    QString openingPassword;   // OPT.OP1 as stored (digest or older plain text)
    QString authorityPassword; // OPT.yetsifre as stored
    bool authorityGranted = true;
    QString dateSeparator = QStringLiteral(".");
    QString dateFormat = QStringLiteral("dd.mm.yyyy");
    QString moneyFormat = QStringLiteral("#,##0");
    QString decimalFormat = QStringLiteral("0.00");
    Answer lastAnswer = Answer::No;
    bool agendaSwitching = false;
    bool mainWindowShown = false;
};

AppState& app();
void resetAppState(); // tests

} // namespace ajanda::core
