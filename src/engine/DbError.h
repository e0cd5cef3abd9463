#pragma once

#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <string>

namespace ajanda::db {

// The classic engine error numbers that the windows test. Every SQLite
// result code is mapped onto one of these in DbError.cpp and nowhere else.
enum ErrorNumber : int {
    NoError = 0,
    FileNotFound = 3024,        // database file not found
    NotValidDatabase = 3031,    // damaged file, or not an agenda at all
    ItemNotFound = 3265,        // table or field missing
    FileInUse = 3356,           // opened exclusively by another program
    ObjectInvalid = 3420,       // object no longer valid (closed handle)
    TypeConversion = 3421,      // data type conversion
    QuerySyntax = 3075,         // syntax error in a query expression
    DuplicateKey = 3022,        // unique index or primary key violated
    FieldTooSmall = 3163,       // value longer than its field
    RequiredField = 3314,       // required field left empty (Null)
    ZeroLengthNotAllowed = 3315,// required text field given empty text
    DatabaseExists = 3204,      // compaction target already there
    DiskFull = 3035,            // disk or quota full / write failed
    ReadOnlyDatabase = 3051,    // file or folder not writable
    NoCurrentRecord = 3021,     // record-set move past its ends
    UpdateWithoutEdit = 3020,   // update without edit/addNew
    GeneralFailure = 3000,      // anything else the engine reports
};

// The log of the engine: the statement and SQLite's own words behind an
// error go here, never into the text the user reads.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

// An engine failure. The user reads `numbered()`: the number and the Turkish
// description, perhaps naming a file, table or field. `detail()` keeps what
// only the log may show: SQLite's message and the statement that failed.
class DbError : public std::exception {
public:
    DbError(int number, QString description, QString detail = {});

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    // "3024  <description>" as the start-up error boxes show it
    QString numbered() const;
    // SQLite's message and the statement, for the log; may be empty.
    const QString& detail() const { return m_detail; }
    // The numbered text and the detail, for the log.
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    QString m_detail;
    std::string m_what;
};

// Maps an SQLite result (primary or extended code and its message) to an
// engine error. SQLite's message and `context` (the file or the statement)
// go into the detail; the description is the Turkish text of the number,
// with the field's name for a broken field rule.
DbError errorFromSqlite(int sqliteCode, const QString& sqliteMessage, const QString& context = {});

// Turkish description of an engine error number.
QString describeError(int number);

} // namespace ajanda::db
