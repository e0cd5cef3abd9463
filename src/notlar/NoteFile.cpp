/*
 * Reads and writes note files. On load it detects UTF-8 or Windows-1254 and the style of the first
 * line break; on save it reproduces both. decodeText tries strict UTF-8 and falls back to the code
 * page byte by byte. The text itself holds only '\n' breaks, and the detected format travels in
 * TextFormat to encodeText, which turns '\n' back into the stored break. effectiveFormat switches
 * to UTF-8 when the code page cannot hold a character. readNoteFile enforces the size cap before
 * and after reading. writeNoteFile goes through QSaveFile, so a failed write leaves the old file
 * in place.
 */
#include "notlar/NoteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>

namespace ajanda::notlar {

namespace {

// Windows-1254 bytes 0x80..0x9F; the code page's gaps (0x81, 0x8D, 0x8E,
// 0x8F, 0x90, 0x9D, 0x9E) keep their own number as a control character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

char16_t fromCp1254(unsigned char b)
{
    // Bytes 0x80..0x9F come from the table, the six Turkish letters take their own slots, and
    // every other byte maps to the code point with the same number, as in Latin-1.
    if (b >= 0x80 && b <= 0x9F)
        return kHigh[b - 0x80];
    switch (b) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return b;
    }
}

// The reverse table, built once: the byte of a character, or '?' when the
// code page has none.
const std::array<unsigned char, 0x10000>& toCp1254Table()
{
    // Built once, by inverting fromCp1254 over all 256 bytes, so any character no byte produces
    // stays '?'. The 64 KiB table is allocated on the heap and kept by a function-local static.
    static const auto table = [] {
        auto t = std::make_unique<std::array<unsigned char, 0x10000>>();
        t->fill('?');
        for (int b = 0; b < 256; ++b)
            (*t)[fromCp1254(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return t;
    }();
    return *table;
}

QByteArray lineBreakText(LineBreak b)
{
    switch (b) {
    case LineBreak::CrLf: return QByteArrayLiteral("\r\n");
    case LineBreak::Cr: return QByteArrayLiteral("\r");
    case LineBreak::Lf: break;
    }
    return QByteArrayLiteral("\n");
}

// The file's line breaks in the editor's form ('\n'), and the kind of the
// first one.
QString joinLines(const QString& raw, LineBreak* first)
{
    *first = LineBreak::Lf;
    bool seen = false;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == u'\r') {
            // A CR followed by LF counts as one break, so "a\r\nb" becomes "a\nb" and records
            // CrLf; a lone CR also becomes '\n' and records Cr.
            const bool pair = i + 1 < raw.size() && raw.at(i + 1) == u'\n';
            if (!seen) {
                *first = pair ? LineBreak::CrLf : LineBreak::Cr;
                seen = true;
            }
            if (pair)
                ++i;
            out += u'\n';
        } else {
            // Only the first break decides the format. Mixed breaks are all normalised to '\n' and
            // are saved back in the first break's style.
            if (c == u'\n' && !seen) {
                *first = LineBreak::Lf;
                seen = true;
            }
            out += c;
        }
    }
    return out;
}

int utf8Bytes(char32_t u)
{
    // UTF-8 length of one code point: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000, else 4.
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (u < 0x10000)
        return 3;
    return 4;
}

} // namespace

// CR and LF are one byte each in both encodings, so only CrLf costs two.
int lineBreakBytes(LineBreak b) { return b == LineBreak::CrLf ? 2 : 1; }

DecodedText decodeText(const QByteArray& bytes)
{
    DecodedText d;
    QString raw;
    // The whole buffer is decoded in one pass; any invalid sequence sets hasError, which sends the
    // file to the code page path.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    raw = utf8.decode(bytes);
    if (!utf8.hasError()) {
        d.format.encoding = Encoding::Utf8;
        // The decoder drops a leading byte-order mark; keep it in the text so
        // that it is written back.
        if (bytes.startsWith("\xEF\xBB\xBF") && !raw.startsWith(QChar(0xFEFF)))
            raw.prepend(QChar(0xFEFF));
    } else {
        d.format.encoding = Encoding::Windows1254;
        // The partial UTF-8 result is discarded. Each byte maps to exactly one UTF-16 unit, so the
        // reserve is exact.
        raw.clear();
        raw.reserve(bytes.size());
        for (const char c : bytes)
            raw += QChar(fromCp1254(static_cast<unsigned char>(c)));
    }
    d.text = joinLines(raw, &d.format.lineBreak);
    return d;
}

QByteArray encodeText(QStringView text, const TextFormat& format)
{
    const QByteArray lb = lineBreakText(format.lineBreak);
    QByteArray out;
    out.reserve(encodedSize(text, format));
    if (format.encoding == Encoding::Utf8) {
        qsizetype start = 0;
        // The loop runs one past the end to flush the text after the last '\n'. A break is written
        // only at a '\n', so "a\n" ends in one break and no extra one.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\n') {
                out += text.mid(start, i - start).toUtf8();
                if (i < text.size())
                    out += lb;
                start = i + 1;
            }
        }
        return out;
    }
    const auto& table = toCp1254Table();
    for (const QChar c : text) {
        if (c == u'\n')
            out += lb;
        else
            out += static_cast<char>(table[c.unicode()]);
    }
    return out;
}

qint64 encodedSize(QStringView text, const TextFormat& format)
{
    const int lb = lineBreakBytes(format.lineBreak);
    qint64 n = 0;
    if (format.encoding == Encoding::Windows1254) {
        for (const QChar c : text)
            n += c == u'\n' ? lb : 1;
        return n;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            n += lb;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A valid surrogate pair is one code point above U+FFFF, which UTF-8 writes in four
            // bytes.
            n += 4;
            ++i;
        } else if (c.isSurrogate()) {
            n += 3; // a lone half is written as the replacement character
        } else {
            n += utf8Bytes(c.unicode());
        }
    }
    return n;
}

bool representable(QStringView text, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return true;
    const auto& table = toCp1254Table();
    for (const QChar c : text)
        if (table[c.unicode()] == '?' && c != u'?')
            return false;
    return true;
}

TextFormat effectiveFormat(QStringView text, const TextFormat& format)
{
    TextFormat f = format;
    if (!representable(text, f.encoding))
        f.encoding = Encoding::Utf8;
    return f;
}

ReadResult readNoteFile(const QString& path)
{
    ReadResult r;
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir()) {
        r.status = ReadResult::NotFound;
        return r;
    }
    if (fi.size() > kMaxFileBytes) {
        r.status = ReadResult::TooLarge;
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The file may vanish between the check and the open; that case is reported as NotFound,
        // not as Failed.
        r.status = f.error() == QFileDevice::OpenError && !fi.exists() ? ReadResult::NotFound : ReadResult::Failed;
        r.error = f.errorString();
        return r;
    }
    // The file may have grown since it was measured.
    const QByteArray bytes = f.read(kMaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        r.status = ReadResult::Failed;
        r.error = f.errorString();
        return r;
    }
    // Reading one byte past the cap separates an over-long file from one exactly at the cap.
    if (bytes.size() > kMaxFileBytes) {
        r.status = ReadResult::TooLarge;
        return r;
    }
    r.decoded = decodeText(bytes);
    r.status = ReadResult::Ok;
    return r;
}

WriteResult writeNoteFile(const QString& path, QStringView text, const TextFormat& format)
{
    WriteResult r;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray bytes = encodeText(text, format);
    if (f.write(bytes) != bytes.size()) {
        r.error = f.errorString();
        // The error text is read before cancelWriting, which discards the temporary file and
        // leaves the target unchanged.
        f.cancelWriting();
        return r;
    }
    // commit replaces the target with the finished temporary file; until then the old contents are
    // untouched.
    if (!f.commit()) {
        r.error = f.errorString();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace ajanda::notlar
