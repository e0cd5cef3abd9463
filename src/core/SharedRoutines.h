#pragma once

#include <QFont>
#include <QString>

// Routines every working window of the main program shares. The message
// routines PelkYardimci and YardimciStop are in Messenger.h, the date and
// number routines in Formats.h, the authority checks in Authority.h; the
// routines that need widgets (window openers, effects, sounds, help, folder
// browser) are under core/gui.
namespace ajanda::core {

// Appends one `kasa` row from the five cash-posting values of app():
// tarih = cashDate, giren (cashSign "+") or cikan = cashAmount, aciklama =
// the first 255 characters of cashDescription, dosya = cashSource (Null when
// empty). Joins the caller's transaction when there is one. Afterwards the
// open cash box refreshes (kasatazele): at once when the row was committed
// here, or once control returns to the event loop when a caller's
// transaction is still open, so the box never shows a row that is rolled
// back. Errors are db::DbError (an unreadable cashDate is 3421).
void postCashMovement();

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
