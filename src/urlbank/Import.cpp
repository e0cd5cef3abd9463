/*
 * Turns the bytes of outside files into links the bank can take. readShortcut reads a size-limited
 * file and hands it to parseShortcut; both parsers first run decodeText, which rejects binary data
 * and picks UTF-8 or a Windows-1254 fallback, and both check every address with
 * isImportableAddress. looksLikeBookmarks chooses which parser suits a file, and shortcutFiles
 * lists a folder's candidates.
 */
#include "urlbank/Import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace ajanda::urlbank {

namespace {

// Windows-1254 bytes 0x80..0x9F; 0 where the code page leaves a gap.
constexpr char16_t kCp1254High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

// Bytes 0x80 to 0x9F are looked up in the table, a gap giving U+FFFD; six Turkish letters are
// remapped; every other byte keeps its own value as a code point, so 0x41 stays 'A'.
QChar cp1254(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) {
        const char16_t c = kCp1254High[b - 0x80];
        return c ? QChar(c) : QChar(0xFFFD);
    }
    switch (b) {
    case 0xD0: return QChar(0x011E); // Ğ
    case 0xDD: return QChar(0x0130); // İ
    case 0xDE: return QChar(0x015E); // Ş
    case 0xF0: return QChar(0x011F); // ğ
    case 0xFD: return QChar(0x0131); // ı
    case 0xFE: return QChar(0x015F); // ş
    default: return QChar(b);        // the rest is Latin-1
    }
}

// Copies the text between matches and replaces each entity: numeric ones become their code point
// when it lies between 1 and 0x10FFFF, so "&#65;" gives "A"; named ones ignore case, so "&AMP;"
// gives "&", and nbsp becomes a plain space. Anything unreplaced, such as "&#0;" or "&copy;", is
// kept as written.
QString decodeEntities(QString s)
{
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        const QString e = m.captured(1);
        QString rep;
        if (e.startsWith(QLatin1String("#x")) || e.startsWith(QLatin1String("#X"))) {
            bool ok = false;
            const uint code = e.mid(2).toUInt(&ok, 16);
            if (ok && code > 0 && code <= 0x10FFFF)
                rep = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (e.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = e.mid(1).toUInt(&ok);
            if (ok && code > 0 && code <= 0x10FFFF)
                rep = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            const QString n = e.toLower();
            if (n == QLatin1String("amp"))
                rep = QStringLiteral("&");
            else if (n == QLatin1String("lt"))
                rep = QStringLiteral("<");
            else if (n == QLatin1String("gt"))
                rep = QStringLiteral(">");
            else if (n == QLatin1String("quot"))
                rep = QStringLiteral("\"");
            else if (n == QLatin1String("apos"))
                rep = QStringLiteral("'");
            else if (n == QLatin1String("nbsp"))
                rep = QStringLiteral(" ");
        }
        out += rep.isNull() ? m.captured(0) : rep;
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

QByteArray readSmallFile(const QString& path)
{
    QFile f(path);
    // The size is checked before opening; an oversized, missing or unopenable file gives an empty
    // array, which parseShortcut then rejects as empty text.
    if (f.size() > kMaxImportFileSize || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

bool isImportableAddress(const QString& address)
{
    const QString t = address.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('\n')))
        return false;
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // Scheme comparison ignores case, so HTTPS qualifies; any other scheme, such as file or
    // javascript, is refused.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().trimmed().isEmpty();
    return false;
}

QString decodeText(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return QString();
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QString text;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(b);
    // Decoding is strict: one invalid UTF-8 sequence sends the whole buffer, not just that part,
    // through cp1254 byte by byte.
    if (utf8.hasError()) {
        text.clear();
        text.reserve(b.size());
        for (char c : std::as_const(b))
            text += cp1254(static_cast<unsigned char>(c));
    }
    text.remove(QLatin1Char('\r'));
    // Ensures an empty result is not null, so only binary input reads as isNull.
    if (text.isNull())
        text = QStringLiteral(""); // empty, but not binary
    return text;
}

std::optional<Shortcut> parseShortcut(const QString& fileName, const QByteArray& contents)
{
    if (fileName.isEmpty())
        return std::nullopt;
    const QString text = decodeText(contents);
    if (text.isNull() || text.isEmpty())
        return std::nullopt;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString address;
    // Only the first two lines are scanned and a later match overwrites an earlier one; a line
    // with a leading space or in lower case does not match.
    for (int i = 0; i < 2 && i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String("URL=")))
            address = line.mid(4);
        else if (line.startsWith(QLatin1String("BASEURL=")))
            address = line.mid(8);
    }
    // An over-long address is cut before it is checked, whereas parseBookmarks skips over-long
    // addresses instead.
    address = address.left(kAddressLength);
    // The last four characters, such as ".url", are dropped: "News.url" gives "News"; a name of
    // four characters or fewer gives an empty title and the file is refused.
    const QString name = fileName.size() > 4 ? fileName.left(fileName.size() - 4) : QString();
    Shortcut s{name.left(kTitleLength), address, name.left(kDescriptionLength)};
    if (s.title.trimmed().isEmpty() || s.url.trimmed().isEmpty() || !isImportableAddress(s.url))
        return std::nullopt;
    return s;
}

std::optional<Shortcut> readShortcut(const QString& fileName, const QString& fullPath)
{
    if (fileName.isEmpty())
        return std::nullopt;
    return parseShortcut(fileName, readSmallFile(fullPath));
}

QList<Shortcut> parseBookmarks(const QByteArray& html)
{
    QList<Shortcut> out;
    const QString text = decodeText(html);
    if (text.isEmpty())
        return out;
    // The address may be in double quotes, single quotes or bare, landing in group 1, 2 or 3; the
    // label is the shortest text up to the next closing a tag, across lines.
    static const QRegularExpression anchor(
        QStringLiteral("<a\\s[^>]*?href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))[^>]*>(.*?)</a\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    auto it = anchor.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString href = m.captured(1);
        if (href.isNull())
            href = m.captured(2);
        if (href.isNull())
            href = m.captured(3);
        href = decodeEntities(href).trimmed();
        QString label = m.captured(4);
        // Tags are stripped before entities are decoded and whitespace collapsed, so a label made
        // only of markup comes out empty and is skipped.
        label.remove(tags);
        label = decodeEntities(label).simplified();
        if (label.isEmpty() || href.size() > kAddressLength || !isImportableAddress(href))
            continue;
        out.append(Shortcut{label.left(kTitleLength), href, label.left(kDescriptionLength)});
    }
    return out;
}

bool looksLikeBookmarks(const QString& path, const QByteArray& contents)
{
    // The suffix decides first, in any case; only files with some other suffix are sniffed by
    // their first 512 bytes, trimmed and lowered.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return true;
    if (suffix == QLatin1String("url"))
        return false;
    const QByteArray head = contents.left(512).trimmed().toLower();
    return head.startsWith("<!doctype") || head.startsWith("<html") || head.contains("<a ");
}

QStringList shortcutFiles(const QString& folder)
{
    QDir dir(folder);
    QStringList out;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.url")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : files)
        out << fi.absoluteFilePath();
    return out;
}

} // namespace ajanda::urlbank
