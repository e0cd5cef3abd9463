#pragma once

#include "engine/DbError.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// What every reader of outside files (address cards, calendars,
// spreadsheets) shares: files are streamed line by line, never read whole;
// each bad line becomes a problem that names its line; a file that is not
// the format at all is one numbered error; and the user decides whether to
// go on without the bad lines. Nothing a file names is ever opened or run.
namespace ajanda::core {

// The number of "the file is not in the expected format".
inline constexpr int NotExpectedFormat = 3274;

// One bad line (or record) of a file being read: `line` is 1-based, the
// first line of the record when it spans several; the message is Turkish
// and does not repeat the number.
struct LineProblem {
    qint64 line = 0;
    QString message;
    // "12. satır: <message>"
    QString text() const;
    bool operator==(const LineProblem&) const = default;
};

// The numbered error of a file that cannot be read as its format: "3274
// <file> dosyası beklenen biçimde değil: <why>" (with "(12. satır)" when a
// line is known). The windows show it through the action runner.
db::DbError notExpectedFormat(const QString& fileName, const QString& why, qint64 line = 0);

// Streams the lines of a device as bytes. A line ends at "\n", "\r\n" or a
// lone "\r"; the end is not part of the line. A line longer than
// `maxLineBytes` is cut there and the rest of it skipped (`lastLineCut()`),
// so a file without line ends cannot fill the memory. A UTF-8 byte-order
// mark at the very start is dropped (`hadUtf8Bom()`).
class ByteLineReader {
public:
    explicit ByteLineReader(QIODevice& device, qsizetype maxLineBytes = 1 << 20);

    // The next line; false at the end of the device (or on a read error,
    // see `failed()`).
    bool next(QByteArray& line);
    // 1-based number of the line `next` returned last.
    qint64 lineNumber() const { return m_lineNumber; }
    bool lastLineCut() const { return m_cut; }
    bool hadUtf8Bom() const { return m_bom; }
    bool failed() const { return m_failed; }
    // Bytes consumed so far and the device's size, for a progress bar.
    qint64 position() const { return m_consumed; }
    qint64 size() const;

private:
    bool fill();

    QIODevice& m_device;
    qsizetype m_max;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_lineNumber = 0;
    qint64 m_consumed = 0;
    bool m_cut = false;
    bool m_bom = false;
    bool m_started = false;
    bool m_eof = false;
    bool m_failed = false;
    bool m_pendingCr = false;
};

// True when the bytes are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

// Decodes bytes in a named character set ("UTF-8", "ISO-8859-9",
// "windows-1254", ...; the names of the IANA registry). Empty or missing
// name: UTF-8 when the bytes are valid UTF-8, else Windows-1254, the code
// page Turkish Windows programs wrote. An unknown name sets *known to
// false and returns empty text.
QString decodeText(const QByteArray& bytes, const QString& charset = {}, bool* known = nullptr);

// True when the device's first bytes look like text: no NUL byte in the
// first 4 KiB (UTF-16 files, pictures, archives and databases have them).
// The device's position is kept.
bool looksLikeText(QIODevice& device);

// The question after reading a file with bad lines: lists the first ten
// problems (and how many more there are) and asks whether to go on
// without them. Yes: import the good records; No: stop and change nothing.
// Asked through the messenger, so tests answer it.
bool askToSkipBadLines(const QList<LineProblem>& problems, qint64 goodRecords, const QString& title = {});

} // namespace ajanda::core
