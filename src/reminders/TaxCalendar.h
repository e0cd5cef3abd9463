#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The tax deadlines of a year, read from the data file "mali.rmn". One
// record a line, sixteen comma-separated fields, text fields optionally in
// quotation marks (a doubled quotation mark inside stands for one), UTF-8:
//
//   1      group key: not empty on a group line, empty on a date line
//   2      group title (group lines)
//   3      day of the month of the deadline (date lines), 1..31
//   4      icon number
//   5..16  one field a month: a month number 1..12 for each month in which
//          the deadline falls, or "-" or empty
//
// A date line belongs to the group line above it; one before any group line
// is skipped, and each group line starts a group of its own. A day past the
// month's end is the month's last day; a Saturday or Sunday moves to the
// following Monday. The first date under the group "kurumlar" comes after
// the note "Nisan sonuna kadar beyanname verilir", the first under "gelir"
// after "Mart sonuna kadar beyanname verilir" (once each per reading).
namespace ajanda::reminders {

inline constexpr int kTaxFields = 16;
inline constexpr int kDeclarationIcon = 9; // the two declaration notes

struct TaxItem {
    QString text;  // the date as "dd MMMM yyyy dddd", or a note
    int icon = 0;
    QDate date;    // invalid on a note
};

struct TaxGroup {
    QString key;
    QString title;
    int icon = 0;
    QList<TaxItem> items;
};

struct TaxCalendar {
    QList<TaxGroup> groups;
    // Reading stopped at a line in the wrong form or with a month or day
    // that gives no date (1-based line number); the groups read before it
    // stay. 0 when the file was read to its end (or not found).
    int brokenLine = 0;
    bool broken() const { return brokenLine > 0; }
};

// The sixteen fields of one record; false when the line is not in that
// form (another number of fields, an unclosed quotation mark, text after
// a closing one).
bool splitTaxRecord(const QString& line, QStringList* fields);

// The deadlines of `year` from the file's text.
TaxCalendar parseTaxCalendar(const QByteArray& content, int year);
// From a file: a missing or unreadable file gives no groups and is not
// broken.
TaxCalendar readTaxCalendar(const QString& path, int year);
// The file the program reads: the user's own "mali.rmn" first, then the
// shipped one; empty when there is none.
QString taxCalendarPath();

// The message shown when reading stops, and its title.
QString brokenTaxCalendarMessage();
QString brokenTaxCalendarTitle();

} // namespace ajanda::reminders
