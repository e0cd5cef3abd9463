/*
 * Names the files of a backup series, splits a length into volumes, and encodes and decodes the
 * .zbt template record. The template is a little-endian record: a 32-bit length, a 16-bit path
 * size, the source path in the Turkish Windows code page, a 16-bit volume count, and a 32-bit
 * first-volume field. decodeTemplate accepts what encodeTemplate writes, and isConsistent then
 * ties a decoded record to a volume size.
 */
#include "yedekle/Series.h"

#include <QDir>
#include <QtEndian>

#include <cstring>

namespace ajanda::yedekle {

namespace {

// Windows-1254 bytes 0x80..0x9F; 0 where the code page leaves a gap.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

// The six places where the code page differs from Latin-1 above 0x9F.
struct Turkish {
    unsigned char byte;
    char16_t ch;
};
constexpr Turkish kTurkish[] = {{0xD0, 0x011E}, {0xDD, 0x0130}, {0xDE, 0x015E},
                                {0xF0, 0x011F}, {0xFD, 0x0131}, {0xFE, 0x015F}};

// A byte that is neither in 0x80..0x9F nor in the Turkish list decodes to the same code point.
// Gaps in the table decode to U+FFFD.
char16_t decodeByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(0xFFFD);
    for (const Turkish& t : kTurkish)
        if (t.byte == b)
            return t.ch;
    return char16_t(b);
}

// Checks ASCII first, then the table, then the Turkish list, then the rest of the Latin-1 range.
// Anything else has no byte, which makes toCp1254 fail.
std::optional<unsigned char> encodeChar(char16_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    for (const Turkish& t : kTurkish)
        if (t.ch == c)
            return t.byte;
    if (c >= 0xA0 && c <= 0xFF) {
        // A Latin-1 character whose byte holds a Turkish letter is refused, since writing it would
        // decode back as a different letter.
        for (const Turkish& t : kTurkish)
            if (t.byte == c)
                return std::nullopt; // that Latin-1 letter's place holds a Turkish one
        return static_cast<unsigned char>(c);
    }
    return std::nullopt;
}

template <typename T>
void put(QByteArray& out, T value)
{
    char buf[sizeof(T)];
    // A fixed little-endian order makes the record read the same on any host.
    qToLittleEndian(value, buf);
    out.append(buf, sizeof(T));
}

template <typename T>
T take(const QByteArray& in, qsizetype at)
{
    return qFromLittleEndian<T>(in.constData() + at);
}

} // namespace

// The suffix is three zero-padded digits: volume 0 gets ".000" and volume 12 gets ".012".
QString volumeSuffix(int k) { return QStringLiteral(".%1").arg(k, 3, 10, QLatin1Char('0')); }
QString volumeName(const QString& sourceName, int k) { return sourceName + volumeSuffix(k); }
QString templateName(const QString& sourceName) { return sourceName + QStringLiteral(".zbt"); }
QString sumsName(const QString& sourceName) { return sourceName + QStringLiteral(".sha256"); }

qint64 volumeCount(qint64 length, qint64 volumeSize)
{
    if (volumeSize <= 0 || length <= 0)
        return 0;
    // Ceiling division: length 3000 with size 1000 gives 3, and 3001 gives 4. Zero or negative
    // input gives 0.
    return (length + volumeSize - 1) / volumeSize;
}

qint64 volumeLength(qint64 length, qint64 volumeSize, int k)
{
    // Every volume is full except the last: length 2500 with size 1000 gives 1000, 1000 and 500,
    // then 0 for k = 3 or later.
    const qint64 start = qint64(k) * volumeSize;
    if (start >= length)
        return 0;
    return qMin(volumeSize, length - start);
}

std::optional<QByteArray> toCp1254(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto b = encodeChar(c.unicode());
        if (!b)
            return std::nullopt;
        out.append(static_cast<char>(*b));
    }
    return out;
}

QString fromCp1254(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out.append(QChar(decodeByte(static_cast<unsigned char>(c))));
    return out;
}

std::optional<QByteArray> encodeTemplate(const SeriesTemplate& t)
{
    const auto path = toCp1254(t.sourcePath);
    // Refused when the path has a character outside the code page or is too long for its 16-bit
    // size field, or when the length or count falls outside its limit.
    if (!path || path->size() > 32767 || t.fileLength < 0 || t.fileLength > kMaxSplitLength || t.count < 0
        || t.count > kMaxVolumes)
        return std::nullopt;
    QByteArray out;
    put<qint32>(out, static_cast<qint32>(t.fileLength));
    put<qint16>(out, static_cast<qint16>(path->size()));
    out.append(*path);
    put<qint16>(out, static_cast<qint16>(t.count));
    put<qint32>(out, t.firstVolume);
    return out;
}

std::optional<SeriesTemplate> decodeTemplate(const QByteArray& bytes)
{
    if (bytes.size() < 4 + 2 + 2 + 4)
        return std::nullopt;
    const qint32 length = take<qint32>(bytes, 0);
    const qint16 pathLength = take<qint16>(bytes, 4);
    // The total size must match exactly, so both trailing bytes and a truncated record are
    // refused, as is an empty path.
    if (length < 0 || pathLength <= 0 || bytes.size() != 4 + 2 + qsizetype(pathLength) + 2 + 4)
        return std::nullopt;
    SeriesTemplate t;
    t.fileLength = length;
    t.sourcePath = fromCp1254(bytes.mid(6, pathLength));
    // The count is read as a signed 16-bit value; a negative one is refused below.
    t.count = take<qint16>(bytes, 6 + pathLength);
    t.firstVolume = take<qint32>(bytes, 8 + pathLength);
    if (t.count < 0)
        return std::nullopt;
    return t;
}

// Only absolute paths starting with '/' count; a drive-letter path does not.
bool isLocalPath(const QString& path) { return path.startsWith(QLatin1Char('/')) && QDir::isAbsolutePath(path); }

QString pathFileName(const QString& path)
{
    // Both separators are accepted, since a stored path may use backslashes.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

bool isDatabaseFileName(const QString& path)
{
    // There must be a name before the extension: ".mdb" alone fails, while "a.mdb" passes.
    return path.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) && pathFileName(path).size() > 4;
}

bool isConsistent(const SeriesTemplate& t, qint64 volumeSize)
{
    // A drive-letter path such as C:\x.mdb is accepted as well as a local absolute one.
    const bool windowsPath = t.sourcePath.size() > 3 && t.sourcePath.at(0).isLetter()
        && t.sourcePath.at(1) == QLatin1Char(':') && t.sourcePath.at(2) == QLatin1Char('\\');
    if (!(isLocalPath(t.sourcePath) || windowsPath) || !isDatabaseFileName(t.sourcePath))
        return false;
    // A valid record needs firstVolume 0 and at least two volumes, so a file that fits in one
    // volume does not make a valid series.
    if (t.firstVolume != 0 || t.count < 2)
        return false;
    return volumeCount(t.fileLength, volumeSize) == t.count;
}

} // namespace ajanda::yedekle
