#pragma once

#include "core/Interchange.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>

class QIODevice;

// Spreadsheet files (comma-separated values, RFC 4180) in the convention a
// Turkish spreadsheet opens without questions: ";" between cells, the
// decimal comma, dates "dd.MM.yyyy", UTF-8 with a byte-order mark, CRLF
// line ends, a cell quoted when it holds the separator, a quotation mark
// or a line break (quotation marks doubled inside). A text cell that begins
// with "=", "+", "-" or "@" gets a leading apostrophe, so that no
// spreadsheet takes it for a formula.
//
// The reader streams a file line by line (never read whole), takes quoted
// cells over several lines, finds the separator in the first line (";",
// tab or ","), reads UTF-8 with or without the mark, else Windows-1254,
// and reads numbers with the decimal comma or the decimal dot.
namespace ajanda::core::csv {

inline constexpr QChar Semicolon = QLatin1Char(';');

// One cell as written: the apostrophe for a text cell that would start a
// formula, quotation when needed. Number cells are never given the
// apostrophe ("-5" stays a number).
QString cell(const QString& value, bool text, QChar separator = Semicolon);

// Numbers and dates as cells: "1250", "-3,5", "0,10"; `decimals` < 0 gives
// as many as the value needs (at most 6), else exactly that many. No
// grouping, so every spreadsheet reads the cell back as a number.
QString number(double value, int decimals = -1);
QString date(const QDate& d);   // "15.03.2001"; empty when invalid
QString time(const QTime& t);   // "14:05:09"; empty when invalid

// Writes rows to a device (a QSaveFile, a buffer): the byte-order mark
// before the first row, ";" between cells, CRLF after each row. `failed()`
// tells whether a write went wrong (the disk full ...).
class Writer {
public:
    explicit Writer(QIODevice& out);
    Writer& text(const QString& v);
    Writer& num(double v, int decimals = -1);
    Writer& date(const QDate& d);
    Writer& empty();
    // A cell already made with cell().
    Writer& raw(const QString& cellText);
    void endRow();
    bool failed() const { return m_failed; }
    qint64 rows() const { return m_rows; }

private:
    void put(const QString& cellText);
    QIODevice& m_out;
    QString m_line;
    bool m_first = true;   // no cell yet on this line
    bool m_started = false; // mark written
    bool m_failed = false;
    qint64 m_rows = 0;
};

// One record of a file: its cells and the line it starts on.
struct Record {
    qint64 line = 0;
    QStringList cells;
};

// Reads the records of a device. The first record decides the separator:
// the one of ";", tab and "," that occurs most often outside quotation
// marks (";" when none does). A record whose quotation mark is never
// closed, or that grows beyond `maxRecordBytes`, is a problem: `next`
// gives it with `problem` set, and reading goes on with the line after it.
class Reader {
public:
    explicit Reader(QIODevice& device, qsizetype maxRecordBytes = 1 << 20);
    ~Reader();

    // False at the end. A record with a problem comes back with its cells
    // so far and `problem()` saying what is wrong with it.
    bool next(Record& record);
    const QString& problem() const { return m_problem; }

    QChar separator() const { return m_separator; }
    // The decimal mark numbers are read with by default: "," for ";" and
    // tab files, "." for "," files.
    QChar decimalMark() const { return m_separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','); }
    // "UTF-8" or "windows-1254", as far as the file has been read.
    QString charset() const;
    bool failed() const;
    // Bytes read so far and the device's size (-1 when unknown).
    qint64 position() const;
    qint64 size() const;
    // Puts the reader at a byte offset taken from `position()` after a
    // record, with the separator and charset it had found; the next record
    // is numbered `line`.
    void seek(qint64 offset, qint64 line);
    // Reads on with a separator and charset found before (by another reader
    // of the same file), instead of finding them again.
    void assume(QChar separator, const QString& charset);

private:
    bool nextLine(QString& text, qint64& number, bool& cut);
    void detectSeparator(const QString& line);

    QIODevice& m_device;
    qsizetype m_max;
    std::unique_ptr<ByteLineReader> m_lines;
    qint64 m_lineOffset = 0; // line numbers given by a reader started after seek()
    qint64 m_base = 0;       // byte offset the line reader started at
    QChar m_separator;
    bool m_windows1254 = false;
    bool m_utf8Seen = false;
    QString m_problem;
};

// A number cell: digits with an optional sign, the decimal mark and, for a
// ";" file, grouping dots ("1.250,50"); surrounding blanks are ignored.
// `decimalMark` is "," or "."; with both marks in a cell the last one is
// the decimal mark. False for anything else ("12 TL", "", "1,2,3").
bool parseNumber(const QString& cell, QChar decimalMark, double* value);

// A date cell: "15.03.2001", "5.3.2001", "15/03/2001", "15-03-2001" or
// "2001-03-15", optionally followed by a time; an invalid date otherwise.
// `*shapeOk` tells a cell with the shape of a date that names no real day
// (31.02.2001: true) from one that is no date at all ("yarın": false).
QDate parseDate(const QString& cell, bool* shapeOk = nullptr);

// A text cell read back: the apostrophe that protected a leading "=", "+",
// "-" or "@" is taken off again.
QString unprotect(const QString& cell);

} // namespace ajanda::core::csv
