#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QFont>
#include <QString>

// Routines every working window of the main program shares. The message
// routines PelkYardimci and YardimciStop are in Messenger.h, the date and
// number routines in Formats.h, the authority checks in Authority.h; the
// routines that need widgets (window openers, effects, sounds, help, folder
// browser) are under core/gui.
namespace ajanda::core {

// One movement of Turkish lira through the cash box.
struct CashMovement {
    enum class Direction { In, Out };
    QDate date;
    Direction direction = Direction::Out;
    double amount = 0;
    QString description; // only the first 255 characters are kept
    QString source;      // the posting ledger ("Gider kayıtları", ...); empty stores Null

    // "+" is into the box, any other sign out of it.
    static Direction fromSign(const QString& sign)
    {
        return sign == QLatin1String("+") ? Direction::In : Direction::Out;
    }
};

// Appends one `kasa` row on `db`: tarih = date, giren (In) or cikan (Out) =
// amount, aciklama = the first 255 characters of the description, dosya =
// the source (Null when empty); saat keeps its default. Joins the caller's
// transaction when there is one. The open cash box hears of it through
// events().cashMoved once the row is committed (never when it is rolled
// back). Errors are db::DbError (an invalid date is 3421).
void postCashMovement(const db::Database& db, const CashMovement& movement);

// True when table `unutma` holds at least one row.
bool hasReminders();

// True at once when `entryDate` is today. Otherwise asks the "Tarihi onayla"
// question (answer in app().lastAnswer); No gives false; Yes gives true, or,
// when "authority"/"olddate" is "1", the answer of the authority question.
bool confirmEntryDate(const QString& entryDate);

// Opens a web address (http, https) or a "mailto:" address through the
// desktop. Anything else is refused: nothing typed is ever run. A failure
// shows the browser message and gives false.
bool shellOpen(const QString& target);
// A new mail to `address` (optionally with a subject). A failure shows the
// mail message and gives false.
bool sendMail(const QString& address, const QString& subject = {});

// Printer and report messages.
void showPrinterError();
void showReportFileError(int errorNumber, const QString& description);
void showReportPrintError(int errorNumber, const QString& description);
// The address-label font from section "label".
QFont applyLabelFont();

// Common messages.
void showNoRecordMessage();
void showRateMissing();
void showNoRates();

// The maker's support addresses: settings of section "zeltrano" (shared with
// the main window's status bar and help menu), with our defaults.
struct SupportInfo {
    QString phone;        // "zeltrano"/"tel"
    QString email;        // "zeltrano"/"mail"
    QString web;          // "zeltrano"/"web"; also where rates can be downloaded
    QString downloadWeb;  // "zeltrano"/"indir": where the system programs can be downloaded
    QString ratesWeb;     // "zeltrano"/"kurlar": the rates page when "currency.web" names none
};
SupportInfo supportInfo();

} // namespace ajanda::core
