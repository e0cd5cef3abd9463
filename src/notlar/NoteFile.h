#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// A note's file: its bytes, how they were decoded and how its lines end, so
// that the note is written back the way it was read.
namespace ajanda::notlar {

// The largest file a note can be read from (and so the largest a note may
// grow to in its encoding).
inline constexpr qint64 kMaxFileBytes = 65000;

enum class Encoding { Utf8, Windows1254 };

// How lines end in the file: the first line break read decides.
enum class LineBreak { Lf, CrLf, Cr };

struct TextFormat {
    Encoding encoding = Encoding::Utf8;
    LineBreak lineBreak = LineBreak::Lf;
};

// The note's text as the editor holds it: one '\n' between lines, whatever
// the file used, plus the format that turns it back into the file's bytes.
struct DecodedText {
    QString text;
    TextFormat format;
};

// Bytes to text: UTF-8 when the bytes are valid UTF-8 (a leading byte-order
// mark included), otherwise Windows-1254, where every byte has a character
// (the code page's five gaps become the control characters of the same
// number), so any bytes decode and encode back unchanged.
DecodedText decodeText(const QByteArray& bytes);
// Text ('\n' between lines) to bytes in `format`.
QByteArray encodeText(QStringView text, const TextFormat& format);
// The size of encodeText(text, format) without building it.
qint64 encodedSize(QStringView text, const TextFormat& format);
// The bytes of one line break.
int lineBreakBytes(LineBreak b);
// True when every character of `text` has a byte in `encoding`.
bool representable(QStringView text, Encoding encoding);
// The format a note is written in: its own, except that a Windows-1254 note
// holding characters the code page lacks (pasted from elsewhere) is written
// in UTF-8 rather than lose them.
TextFormat effectiveFormat(QStringView text, const TextFormat& format);

struct ReadResult {
    enum Status { Ok, TooLarge, NotFound, Failed };
    Status status = Failed;
    DecodedText decoded;
    QString error; // for Failed: the system's text
};
// Reads a whole file of at most kMaxFileBytes bytes.
ReadResult readNoteFile(const QString& path);

struct WriteResult {
    bool ok = false;
    QString error; // the system's text when not ok
};
// Writes the text exactly, in its format, through a temporary file renamed
// over the target: a failure leaves an existing file as it was.
WriteResult writeNoteFile(const QString& path, QStringView text, const TextFormat& format);

} // namespace ajanda::notlar
