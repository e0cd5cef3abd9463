#pragma once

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

class DbError : public std::exception {
public:
    DbError(int number, QString description);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    // "3024  <description>" as the start-up error boxes show it
    QString numbered() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

// Maps an SQLite result (primary or extended code and its message) to an
// engine error. `context` names the file, table or statement for the text.
DbError errorFromSqlite(int sqliteCode, const QString& sqliteMessage, const QString& context = {});

// Turkish description of an engine error number.
QString describeError(int number);

} // namespace ajanda::db
