/*
 * Shared plumbing for the importers. ByteLineReader pulls a device through a buffer one 64 KiB
 * chunk at a time and hands out one line per next() call, so memory stays bounded by one chunk
 * plus one line. decodeText turns each line's bytes into text, choosing between UTF-8 and
 * Windows-1254 when no charset is named. Bad lines are gathered as LineProblem values and put to
 * the user through askToSkipBadLines; a file that fails outright becomes the numbered error built
 * by notExpectedFormat.
 */
#include "core/Interchange.h"

#include "core/Messenger.h"

#include <QIODevice>
#include <QStringDecoder>

namespace ajanda::core {

namespace {
// The most a single read asks of the device; unread buffered data never exceeds one chunk.
constexpr qsizetype chunkBytes = 64 * 1024;
// How many problems askToSkipBadLines lists one by one before summing up the rest.
constexpr int problemsShown = 10;
} // namespace

QString LineProblem::text() const
{
    return QStringLiteral("%1. satır: %2").arg(line).arg(message);
}

db::DbError notExpectedFormat(const QString& fileName, const QString& why, qint64 line)
{
    QString description = QStringLiteral("%1 dosyası beklenen biçimde değil: %2").arg(fileName, why);
    // A line of 0 (the default) or below leaves the line suffix out.
    if (line > 0)
        description += QStringLiteral(" (%1. satır)").arg(line);
    return db::DbError(NotExpectedFormat, description);
}

// A limit of zero or below becomes 1, so a returned line keeps at least its first byte.
ByteLineReader::ByteLineReader(QIODevice& device, qsizetype maxLineBytes)
    : m_device(device), m_max(maxLineBytes > 0 ? maxLineBytes : 1)
{
}

qint64 ByteLineReader::size() const
{
    // Sequential devices such as pipes have no known size, so progress gets -1 for them.
    return m_device.isSequential() ? -1 : m_device.size();
}

// Called only once every buffered byte has been handed out, so dropping the consumed prefix
// empties the buffer before it grows by one chunk. Returns true when at least one unread byte is
// available.
bool ByteLineReader::fill()
{
    if (m_eof)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + chunkBytes);
    qint64 n = m_device.read(m_buffer.data() + old, chunkBytes);
    // A read error is recorded for failed() and then handled as the end of the device, so next()
    // stops instead of looping.
    if (n < 0) {
        m_failed = true;
        n = 0;
    }
    m_buffer.resize(old + static_cast<qsizetype>(n));
    if (n == 0) {
        m_eof = true;
        return false;
    }
    // The mark is looked for only at the start of the first chunk; skipping it also counts it as
    // consumed, so position() stays a file offset.
    if (!m_started) {
        m_started = true;
        if (m_buffer.startsWith("\xEF\xBB\xBF")) {
            m_bom = true;
            m_pos = 3;
            m_consumed = 3;
        }
    }
    // A first chunk holding nothing but the mark leaves no unread byte, so another chunk is read.
    return m_pos < m_buffer.size() || fill();
}

// Scans to the next CR or LF; when no line end is in the buffer the loop refills and keeps
// scanning, so one line may span chunks. With a limit of 4, "abcdefg\n" returns "abcd" with
// lastLineCut() true and the rest up to the LF skipped. A last line without an end is still
// returned and numbered, and an empty line returns true with an empty array.
bool ByteLineReader::next(QByteArray& line)
{
    line.clear();
    m_cut = false;
    bool any = false;
    for (;;) {
        if (m_pos >= m_buffer.size() && !fill()) {
            if (!any)
                return false;
            ++m_lineNumber;
            return true;
        }
        // The previous chunk ended in CR: when this one starts with LF, the pair is one line end
        // and the LF is dropped.
        if (m_pendingCr) {
            m_pendingCr = false;
            if (m_buffer.at(m_pos) == '\n') {
                ++m_pos;
                ++m_consumed;
                continue;
            }
        }
        const char* begin = m_buffer.constData() + m_pos;
        const qsizetype available = m_buffer.size() - m_pos;
        qsizetype i = 0;
        while (i < available && begin[i] != '\n' && begin[i] != '\r')
            ++i;
        // Once the line is full, room is 0, so later pieces of the same line are consumed but not
        // appended.
        const qsizetype room = m_max - line.size();
        if (i > room) {
            line.append(begin, room);
            m_cut = true;
        } else {
            line.append(begin, i);
        }
        any = true;
        m_pos += i;
        m_consumed += i;
        if (i < available) {
            const char end = begin[i];
            ++m_pos;
            ++m_consumed;
            if (end == '\r') {
                // A CR at the buffer's edge defers the CR LF check to the next call through
                // m_pendingCr.
                if (m_pos < m_buffer.size()) {
                    if (m_buffer.at(m_pos) == '\n') {
                        ++m_pos;
                        ++m_consumed;
                    }
                } else {
                    m_pendingCr = true;
                }
            }
            ++m_lineNumber;
            return true;
        }
    }
}

bool isValidUtf8(const QByteArray& bytes)
{
    // The whole array is decoded at once and the text thrown away; only the error flag matters.
    // Empty input counts as valid.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString decodeText(const QByteArray& bytes, const QString& charset, bool* known)
{
    if (known)
        *known = true;
    QByteArray name = charset.trimmed().toLatin1();
    if (name.isEmpty())
        name = isValidUtf8(bytes) ? QByteArrayLiteral("UTF-8") : QByteArrayLiteral("windows-1254");
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) {
        if (known)
            *known = false;
        return {};
    }
    return decoder.decode(bytes);
}

bool looksLikeText(QIODevice& device)
{
    // peek leaves the read position unchanged, so reading can start from the first byte
    // afterwards; an empty device counts as text.
    const QByteArray head = device.peek(4096);
    return !head.contains('\0');
}

bool askToSkipBadLines(const QList<LineProblem>& problems, qint64 goodRecords, const QString& title)
{
    QStringList lines;
    // With 13 problems, ten are listed and a last line says 3 more exist.
    for (qsizetype i = 0; i < problems.size() && i < problemsShown; ++i)
        lines << problems.at(i).text();
    if (problems.size() > problemsShown)
        lines << QStringLiteral("... ve %1 sorun daha.").arg(problems.size() - problemsShown);
    const QString text = QStringLiteral("Dosyada okunamayan %1 satır var:\n\n%2\n\n"
                                        "Okunabilen %3 kayıt bu satırlar olmadan alınsın mı? "
                                        "\"Hayır\" derseniz hiçbir şey alınmaz.")
                             .arg(problems.size())
                             .arg(lines.join(QLatin1Char('\n')))
                             .arg(goodRecords);
    // No is the default, so Enter alone stops the import; askQuestion also stores the answer in
    // lastAnswer.
    return askQuestion(text, title, Buttons::YesNo, QStringLiteral("Confused"), StyleQuestion, Answer::No) ==
           Answer::Yes;
}

} // namespace ajanda::core
