/*
 * Reads and writes address records as vCards. VCardReader takes physical lines from the device,
 * joins folded and quoted-printable continuations into logical lines in logicalLine, and turns
 * each into a VCardProperty in parse. next groups the properties between BEGIN:VCARD and END:VCARD
 * into a VCard, collecting line-numbered problems that takeProblems hands over. cardToAddress maps
 * a card onto record fields and sends what has no room into the notes. vcardBytes writes a record
 * as a 4.0 card, with X-AJANDA- properties for fields vCard has no property for, and VCardWriter
 * writes such cards one after another.
 */
#include "contacts/VCard.h"

#include "contacts/ContactActions.h"

#include <QBuffer>
#include <QIODevice>
#include <QSet>
#include <QUuid>

namespace ajanda::contacts {

namespace {

using core::LineProblem;

// A content line longer than this (a picture kept inside the card, most
// likely) is not put together: its property is left out.
constexpr qsizetype kMaxLineBytes = 1 << 20;
// vCard content lines are limited to 75 octets without the line break; foldLine keeps to that
// limit.
constexpr int kFoldOctets = 75;
// The number of telephone, cell and fax fields of one kind in a record.
constexpr int kSlots = 4;
// The widest city text addressOf builds before it moves parts over to the street.
constexpr int kCityLength = 25;
// The widest joined e-mail text cardToAddress puts into one field.
constexpr int kEmailWidth = 255;

const QString kVersion = QStringLiteral("4.0");
// The namespace for the name-based UIDs that vcardBytes creates; because it stays fixed, a record
// gets the same UID on every export.
const QUuid kUidSpace(0x6d3a2f1cu, 0x8b4e, 0x4c1a, 0x9e, 0x27, 0x5a, 0x41, 0x4a, 0x61, 0x6e, 0x64);

// Properties that carry pictures, sounds or keys: never decoded, never
// stored, whatever they name.
bool skippedProperty(const QString& name)
{
    static const QSet<QString> skipped{QStringLiteral("PHOTO"), QStringLiteral("LOGO"), QStringLiteral("SOUND"),
                                       QStringLiteral("KEY")};
    return skipped.contains(name);
}

// The property name of a raw line's head (up to ';' or ':'), group removed.
QString headName(const QByteArray& raw)
{
    qsizetype end = 0;
    while (end < raw.size() && raw.at(end) != ';' && raw.at(end) != ':')
        ++end;
    QByteArray name = raw.left(end).trimmed();
    // A group prefix, such as "item1." in "item1.TEL", is cut off at the last dot.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    // The name is upper-cased, so "photo" and "PHOTO" are both skipped.
    return QString::fromLatin1(name).toUpper();
}

// Whether a raw line's parameters ask for quoted-printable (vCard 2.1 and
// 3.0: ENCODING=QUOTED-PRINTABLE, or the bare QUOTED-PRINTABLE of 2.1).
bool quotedPrintableHead(const QByteArray& raw)
{
    qsizetype colon = raw.indexOf(':');
    if (colon < 0)
        colon = raw.size();
    // The test is a case-insensitive substring search of the head, so it does not look at quotes
    // or at which parameter holds the word.
    return raw.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

// Index of the first `c` outside double quotes, or -1.
qsizetype indexOutsideQuotes(const QByteArray& s, char c, qsizetype from = 0)
{
    bool quoted = false;
    for (qsizetype i = from; i < s.size(); ++i) {
        const char ch = s.at(i);
        // Each double quote flips the state; a quote inside quotes has no escape.
        if (ch == '"')
            quoted = !quoted;
        else if (ch == c && !quoted)
            return i;
    }
    return -1;
}

QList<QByteArray> splitOutsideQuotes(const QByteArray& s, char c)
{
    QList<QByteArray> out;
    qsizetype start = 0;
    for (;;) {
        // The result always has at least one piece: "a;;b" gives "a", "" and "b", and a trailing
        // separator gives an empty last piece.
        const qsizetype i = indexOutsideQuotes(s, c, start);
        if (i < 0) {
            out << s.mid(start);
            return out;
        }
        out << s.mid(start, i - start);
        start = i + 1;
    }
}

// A parameter value without its quotes, with the circumflex escapes of
// parameter values undone ("^n" line break, "^^", "^'" double quote).
QString parameterValue(QByteArray v)
{
    v = v.trimmed();
    // Only one pair of surrounding quotes is removed.
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2);
    const QString text = core::decodeText(v, {});
    if (!text.contains(QLatin1Char('^')))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A circumflex at the very end, or before any other character, is kept as written.
        if (c == QLatin1Char('^') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == QLatin1Char('n') || n == QLatin1Char('N')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (n == QLatin1Char('^')) {
                out += QLatin1Char('^');
                ++i;
                continue;
            }
            if (n == QLatin1Char('\'')) {
                out += QLatin1Char('"');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool validName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- property

bool VCardProperty::hasType(const QString& type) const
{
    // parse lower-cases TYPE values, so the type asked for must be lower case.
    return params.value(QStringLiteral("TYPE")).contains(type);
}

QString VCardProperty::param(const QString& key) const
{
    const QStringList v = params.value(key);
    return v.isEmpty() ? QString() : v.first();
}

// ---------------------------------------------------------------- text helpers

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        // Example: a,b;c becomes a\,b\;c, and a line break in any of its forms becomes \n.
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case ',':
            out += QLatin1String("\\,");
            break;
        case ';':
            out += QLatin1String("\\;");
            break;
        case '\r':
            // For CR LF the CR is dropped here and the LF writes the \n; a lone CR writes one of
            // its own.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                break; // CRLF is one line break
            out += QLatin1String("\\n");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QStringList splitEscaped(const QString& value, QChar separator)
{
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // The backslash and the escaped character stay together in the piece. An escaped separator
        // therefore does not split, and unescapeText can run on each piece afterwards: A\;B;C
        // gives A\;B and C.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
        } else if (c == separator) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

QString unescapeText(const QString& value)
{
    if (!value.contains(QLatin1Char('\\')))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the end of the value is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        if (n == QLatin1Char('n') || n == QLatin1Char('N'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char(',') || n == QLatin1Char(';') || n == QLatin1Char('\\') || n == QLatin1Char(':'))
            out += n;
        else {
            out += c; // an escape we do not know stays as written
            out += n;
        }
    }
    return out;
}

bool decodeQuotedPrintable(const QByteArray& in, QByteArray& out)
{
    out.clear();
    out.reserve(in.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c != '=') {
            out += c;
            continue;
        }
        // An "=" as the very last byte is a soft break with nothing after it, and it is dropped.
        if (i + 1 == in.size())
            break; // a soft break left at the very end
        // An "=" with only one byte after it cannot hold two hex digits, so the whole value fails.
        if (i + 2 >= in.size())
            return false;
        const int hi = hex(in.at(i + 1));
        const int lo = hex(in.at(i + 2));
        if (hi < 0 || lo < 0)
            return false;
        // Two hex digits give one byte, hi * 16 + lo; lower-case hex digits are accepted too.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

QDate parseCardDate(const QString& value, bool* yearless)
{
    if (yearless)
        *yearless = false;
    QString v = value.trimmed();
    const qsizetype t = v.indexOf(QLatin1Char('T'));
    // A date-time keeps only its date: everything from "T" on is cut.
    if (t >= 0)
        v.truncate(t);
    // A "--" form is a date without a year; it is flagged and no date is returned.
    if (v.startsWith(QLatin1String("--"))) {
        if (yearless)
            *yearless = true;
        return {};
    }
    QString digits = v;
    // "YYYY-MM-DD" is turned into the basic "YYYYMMDD" form; any other form must already be eight
    // characters long.
    if (v.size() == 10 && v.at(4) == QLatin1Char('-') && v.at(7) == QLatin1Char('-'))
        digits = v.left(4) + v.mid(5, 2) + v.mid(8, 2);
    if (digits.size() != 8)
        return {};
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > '9')
            return {};
    const int y = digits.left(4).toInt();
    const int m = digits.mid(4, 2).toInt();
    const int d = digits.mid(6, 2).toInt();
    // A year of 0000 is refused.
    if (y < 1)
        return {};
    return QDate(y, m, d); // invalid when the day does not exist
}

QByteArray foldLine(const QByteArray& line)
{
    QByteArray out;
    if (line.size() <= kFoldOctets) {
        out.reserve(line.size() + 2);
        out += line;
        out += "\r\n";
        return out;
    }
    out.reserve(line.size() + line.size() / 70 * 3 + 4);
    qsizetype pos = 0;
    bool first = true;
    while (pos < line.size()) {
        // Each continuation line starts with a blank that counts toward the 75, so it carries 74
        // octets of the line; 160 octets fold into pieces of 75, 74 and 11.
        const qsizetype room = first ? kFoldOctets : kFoldOctets - 1;
        qsizetype end = std::min(line.size(), pos + room);
        // Never inside a character: back off over UTF-8 continuation bytes.
        while (end < line.size() && end > pos + 1 && (static_cast<unsigned char>(line.at(end)) & 0xC0) == 0x80)
            --end;
        if (!first)
            out += ' ';
        out += QByteArrayView(line.constData() + pos, end - pos);
        out += "\r\n";
        pos = end;
        first = false;
    }
    return out;
}

// ---------------------------------------------------------------- reader

VCardReader::VCardReader(QIODevice& device) : m_lines(device, kMaxLineBytes) {}

QList<LineProblem> VCardReader::takeProblems()
{
    // Hands over the problems gathered so far and leaves the list empty.
    return std::exchange(m_problems, {});
}

void VCardReader::problem(qint64 line, const QString& message)
{
    m_problems.append(LineProblem{line, message});
}

bool VCardReader::logicalLine(QByteArray& line, qint64& number, bool& cut)
{
    // One physical line is always read ahead, because only the next line shows whether it
    // continues this one. That line waits in m_pending with its number and cut flag for the next
    // call.
    if (!m_havePending) {
        if (!m_lines.next(m_pending))
            return false;
        m_pendingLine = m_lines.lineNumber();
        m_pendingCut = m_lines.lastLineCut();
        m_havePending = true;
    }
    line = std::move(m_pending);
    m_pending = QByteArray();
    number = m_pendingLine;
    cut = m_pendingCut;
    m_havePending = false;

    // Whether continuation lines are kept is decided from the head of the first physical line.
    const bool skipped = skippedProperty(headName(line));
    bool qp = !skipped && quotedPrintableHead(line);
    QByteArray next;
    while (m_lines.next(next)) {
        const bool folded = !next.isEmpty() && (next.at(0) == ' ' || next.at(0) == '\t');
        // Under quoted-printable, an "=" at the end joins the next line whatever that line starts
        // with; a line starting with a blank or tab joins in any case.
        const bool softBreak = qp && line.endsWith('=');
        if (!folded && !softBreak) {
            m_pending = std::move(next);
            m_pendingLine = m_lines.lineNumber();
            m_pendingCut = m_lines.lastLineCut();
            m_havePending = true;
            break;
        }
        if (skipped)
            continue; // a picture's lines are passed over, not kept
        if (softBreak)
            line.chop(1); // the "=" of a soft line break
        if (folded)
            next.remove(0, 1);
        // Once a piece was cut by the line reader, or the joined line would pass kMaxLineBytes,
        // the remaining pieces are read and dropped. The line is flagged as cut, so next reports
        // it instead of parsing a partial value.
        if (m_lines.lastLineCut() || line.size() + next.size() > kMaxLineBytes) {
            cut = true;
            continue;
        }
        line += next;
        // The encoding parameter can arrive on a folded line, so the head is checked again after
        // each join.
        if (!qp)
            qp = quotedPrintableHead(line);
    }
    // The number handed back is that of the logical line's first physical line.
    return true;
}

bool VCardReader::parse(const QByteArray& raw, qint64 line, VCardProperty& out)
{
    // Only the first colon outside quotes separates head and value, so a quoted parameter value
    // may hold a colon of its own.
    const qsizetype colon = indexOutsideQuotes(raw, ':');
    if (colon < 0) {
        problem(line, QStringLiteral("bozuk satır: özellik adını değerinden ayıran \":\" yok"));
        return false;
    }
    const QList<QByteArray> head = splitOutsideQuotes(raw.left(colon), ';');
    // head always has a first piece, because splitOutsideQuotes returns at least one.
    QByteArray name = head.first().trimmed();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    // out is reset first, so a refused line keeps no parameters from an earlier property.
    out = VCardProperty{};
    out.name = QString::fromLatin1(name).toUpper();
    out.line = line;
    if (!validName(out.name)) {
        problem(line, QStringLiteral("bozuk satır: geçersiz özellik adı"));
        return false;
    }
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QByteArray part = head.at(i).trimmed();
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0) {
            // vCard 2.1 writes bare parameters: "TEL;WORK;VOICE:".
            const QString bare = QString::fromLatin1(part).toUpper();
            static const QSet<QString> encodings{QStringLiteral("QUOTED-PRINTABLE"), QStringLiteral("BASE64"),
                                                 QStringLiteral("8BIT"), QStringLiteral("7BIT")};
            // A bare encoding word goes under ENCODING and any other word under TYPE, so
            // "TEL;WORK;VOICE:" gives the types work and voice.
            if (encodings.contains(bare))
                out.params[QStringLiteral("ENCODING")] << bare;
            else
                out.params[QStringLiteral("TYPE")] << bare.toLower();
            continue;
        }
        const QString pname = QString::fromLatin1(part.left(eq).trimmed()).toUpper();
        QStringList& values = out.params[pname];
        // Values split at commas outside quotes, and a TYPE value is split again inside, so
        // TYPE=work,voice and TYPE="work,voice" both give work and voice.
        for (const QByteArray& v : splitOutsideQuotes(part.mid(eq + 1), ',')) {
            const QString text = parameterValue(v);
            if (pname == QLatin1String("TYPE")) {
                for (const QString& t : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    values << t.trimmed().toLower();
            } else {
                values << text;
            }
        }
    }
    if (skippedProperty(out.name))
        return true; // its value is never looked at

    // The value after the colon is decoded as ENCODING asks, for quoted-printable, B or BASE64;
    // with any other encoding or none, the bytes stay as they are.
    QByteArray bytes = raw.mid(colon + 1);
    const QString encoding = out.param(QStringLiteral("ENCODING")).toUpper();
    if (encoding == QLatin1String("QUOTED-PRINTABLE")) {
        QByteArray decoded;
        if (!decodeQuotedPrintable(bytes, decoded)) {
            problem(line, QStringLiteral("bozuk quoted-printable kodlaması"));
            return false;
        }
        bytes = std::move(decoded);
    } else if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
        // Base64 errors abort the decoding instead of giving partial bytes.
        const auto r = QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
        if (!r) {
            problem(line, QStringLiteral("bozuk base64 kodlaması"));
            return false;
        }
        bytes = *r;
    }
    const QString charset = out.param(QStringLiteral("CHARSET"));
    bool known = true;
    // The CHARSET parameter, empty when absent, chooses how the bytes are read as text; an unknown
    // charset refuses the property with a problem.
    out.value = core::decodeText(bytes, charset, &known);
    if (!known) {
        problem(line, QStringLiteral("bilinmeyen karakter takımı: %1").arg(charset));
        return false;
    }
    return true;
}

bool VCardReader::next(VCard& card)
{
    // Once the input has begun with something other than a card, every later call returns false at
    // once.
    if (m_notCards)
        return false;
    bool inCard = false;
    VCard current;
    qint64 outsideFrom = 0;
    qint64 outsideCount = 0;
    // Lines between cards are counted, not reported one by one. flushOutside reports them as one
    // problem at the first such line when a card starts or the input ends.
    const auto flushOutside = [&] {
        if (outsideCount > 0)
            problem(outsideFrom, QStringLiteral("kartların dışında kalan %1 satır (BEGIN:VCARD bekleniyordu)").arg(outsideCount));
        outsideCount = 0;
    };
    QByteArray raw;
    qint64 number = 0;
    bool cut = false;
    while (logicalLine(raw, number, cut)) {
        // Blank logical lines are skipped before, inside and between cards alike.
        const QByteArray trimmed = raw.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QByteArray upper = trimmed.toUpper();
        // The first non-blank logical line decides whether the input holds vCards at all, and
        // m_notCards keeps that line's number.
        if (!m_sawCard && upper != "BEGIN:VCARD") {
            m_notCards = number;
            return false;
        }
        if (upper == "BEGIN:VCARD") {
            flushOutside();
            // A BEGIN inside an open card discards the open card and starts a new one.
            if (inCard)
                problem(current.line, QStringLiteral("kart END:VCARD ile kapanmadan yeni kart başlıyor; kart alınmadı"));
            current = VCard{};
            current.line = number;
            inCard = true;
            m_sawCard = true;
            continue;
        }
        if (upper == "END:VCARD") {
            if (!inCard) {
                problem(number, QStringLiteral("BEGIN:VCARD olmadan END:VCARD"));
                continue;
            }
            // An empty version, from a card with no VERSION line, is accepted like 2.1, 3.0 and
            // 4.0.
            static const QSet<QString> versions{QString(), QStringLiteral("2.1"), QStringLiteral("3.0"), kVersion};
            if (!versions.contains(current.version)) {
                problem(current.line, QStringLiteral("desteklenmeyen vCard sürümü: %1; kart alınmadı").arg(current.version));
                // An unsupported card is dropped, and reading goes on to the next card within the
                // same call.
                inCard = false;
                continue;
            }
            // Each call returns one card as soon as its END is read, and the next call picks up
            // reading from there.
            card = std::move(current);
            return true;
        }
        if (!inCard) {
            // outsideCount++ == 0 holds only on the first such line, so outsideFrom keeps that
            // line's number.
            if (outsideCount++ == 0)
                outsideFrom = number;
            continue;
        }
        // A cut line inside a card is dropped whole, without a report when it is a picture, sound
        // or key.
        if (cut) {
            if (!skippedProperty(headName(raw)))
                problem(number, QStringLiteral("satır çok uzun; satır alınmadı"));
            continue;
        }
        VCardProperty p;
        if (!parse(raw, number, p))
            continue;
        if (p.name == QLatin1String("VERSION"))
            current.version = p.value.trimmed();
        else if (!skippedProperty(p.name))
            current.properties.append(std::move(p));
    }
    flushOutside();
    if (inCard)
        problem(current.line, QStringLiteral("kart dosyanın sonuna kadar kapanmıyor (END:VCARD yok); kart alınmadı"));
    return false;
}

// ---------------------------------------------------------------- card to record

namespace {

// The fields the card carries as our own properties "X-AJANDA-<FIELD>":
// what other programs have no property for, so that a card written here
// brings the record back whole. The picture path and the remind flags are
// not among them: an outside file never names a file to open or sets a
// reminder.
const QStringList& ownFields()
{
    static const QStringList fields = [] {
        // cardToAddress takes an X-AJANDA- property only when its lower-cased name is on this
        // list, and vcardBytes writes each listed field the record holds, so this one list keeps
        // the two sides in step.
        QStringList f{QStringLiteral("numara"), QStringLiteral("tarih"),    QStringLiteral("vd"),
                      QStringLiteral("vn"),     QStringLiteral("burc"),     QStringLiteral("takim"),
                      QStringLiteral("kimlikno"), QStringLiteral("babaadi"), QStringLiteral("anaadi"),
                      QStringLiteral("dogumyeri"), QStringLiteral("dogumtarihi"), QStringLiteral("nil"),
                      QStringLiteral("nilce"),  QStringLiteral("nmahkoy"),  QStringLiteral("cilt"),
                      QStringLiteral("aile"),   QStringLiteral("sayfa"),    QStringLiteral("uyruk"),
                      QStringLiteral("ogrenim"), QStringLiteral("medeni"),  QStringLiteral("kangrubu"),
                      QStringLiteral("ozelgun")};
        // The numbered names are added in loops: ozelgun2..6 for the special day names, tarih3..8
        // for their dates, and ozelnot0..5.
        for (int i = 2; i <= 6; ++i)
            f << QStringLiteral("ozelgun%1").arg(i);
        for (int i = 3; i <= 8; ++i)
            f << QStringLiteral("tarih%1").arg(i);
        for (int i = 0; i <= 5; ++i)
            f << QStringLiteral("ozelnot%1").arg(i);
        f << QStringLiteral("kart");
        return f;
    }();
    return fields;
}

const QString kOwnPrefix = QStringLiteral("X-AJANDA-");
const QString kOwnCategories = QStringLiteral("X-AJANDA-KATEGORILER");

QStringList slotNames(const QString& first, const QString& base)
{
    // Example: slotNames("cep", "cep") gives cep, cep2, cep3 and cep4, kSlots names in all.
    QStringList out{first};
    for (int i = 2; i <= kSlots; ++i)
        out << base + QString::number(i);
    return out;
}

const QStringList kTel{QStringLiteral("tel1"), QStringLiteral("tel2"), QStringLiteral("tel3"), QStringLiteral("tel4")};
const QStringList kHomeTel{QStringLiteral("evtel1"), QStringLiteral("evtel2"), QStringLiteral("evtel3"),
                           QStringLiteral("evtel4")};
const QStringList kCell = slotNames(QStringLiteral("cep"), QStringLiteral("cep"));
const QStringList kFax = slotNames(QStringLiteral("fax"), QStringLiteral("fax"));
const QStringList kCategorySlots{QStringLiteral("kategori"), QStringLiteral("kategori1"), QStringLiteral("kategori2"),
                                 QStringLiteral("kategori3"), QStringLiteral("kategori4")};

// A component holding a list ("Ali,Rıza"): its items joined by blanks.
QString listComponent(const QString& component)
{
    QStringList items;
    // Empty items are dropped, so "Ali,,Rıza" gives the same as "Ali,Rıza".
    for (const QString& item : splitEscaped(component, QLatin1Char(',')))
        if (const QString t = unescapeText(item).trimmed(); !t.isEmpty())
            items << t;
    return items.join(QLatin1Char(' '));
}

QString text(const AddressValues& v, const QString& field)
{
    return v.value(field).toString();
}

struct CardAddress {
    QString street, city, code;
};

CardAddress addressOf(const VCardProperty& p)
{
    // The value is split before unescaping, so escaped semicolons stay in their component. Missing
    // components are padded up to seven, the ADR count: post office box, extended address, street,
    // locality, region, postal code, country.
    QStringList c;
    for (const QString& part : splitEscaped(p.value, QLatin1Char(';')))
        c << unescapeText(part).trimmed();
    while (c.size() < 7)
        c << QString();
    QStringList street;
    // The street text puts the street first, then the extended address, then the post office box.
    for (int i : {2, 1, 0})
        if (!c.at(i).isEmpty())
            street << c.at(i);
    QStringList city;
    for (int i : {3, 4, 6})
        if (!c.at(i).isEmpty())
            city << c.at(i);
    // "İlçe/İl/Ülke" as Turkish addresses write it, when it fits the box;
    // what does not fit goes on with the street.
    while (city.size() > 1 && city.join(QLatin1Char('/')).size() > kCityLength)
        street << city.takeLast();
    return {street.join(QStringLiteral(", ")), city.join(QLatin1Char('/')), c.at(5)};
}

} // namespace

const QStringList& agendaOnlyFields()
{
    return ownFields();
}

bool carriesAgendaFields(const VCard& card)
{
    for (const VCardProperty& p : card.properties)
        if (p.name.startsWith(kOwnPrefix))
            return true;
    return false;
}

AddressValues cardToAddress(const VCard& card, QList<LineProblem>* problems)
{
    AddressValues v;
    // Problems are kept only when `problems` is given; with a null pointer they are dropped.
    const auto problem = [problems](qint64 line, const QString& message) {
        if (problems)
            problems->append(LineProblem{line, message});
    };
    QString formatted, title, role;
    bool haveName = false, haveOrg = false, haveOwnCategories = false;
    QStringList tel, homeTel, cell, fax, workMail, homeMail, categories, notes, extra;
    QList<CardAddress> workAddresses, homeAddresses, otherAddresses;

    // A date marked VALUE=text, a date without a year and a date that does not exist are each
    // reported and not stored; only a full, valid date sets the field.
    const auto date = [&](const VCardProperty& p, const QString& field) {
        const QString value = unescapeText(p.value).trimmed();
        if (p.param(QStringLiteral("VALUE")).compare(QLatin1String("text"), Qt::CaseInsensitive) == 0) {
            problem(p.line, QStringLiteral("tarih olarak okunamadı: %1").arg(value));
            return;
        }
        bool yearless = false;
        const QDate d = parseCardDate(value, &yearless);
        if (yearless)
            problem(p.line, QStringLiteral("yılı olmayan tarih alınamadı: %1").arg(value));
        else if (!d.isValid())
            problem(p.line, QStringLiteral("geçersiz tarih: %1").arg(value));
        else
            v.insert(field, d);
    };

    for (const VCardProperty& p : card.properties) {
        const QString& n = p.name;
        if (n == QLatin1String("N")) {
            // Only the first N property counts; later ones are skipped.
            if (haveName)
                continue;
            haveName = true;
            const QStringList c = splitEscaped(p.value, QLatin1Char(';'));
            v.insert(QStringLiteral("soyadi"), listComponent(c.value(0)));
            QString given = listComponent(c.value(1));
            const QString middle = listComponent(c.value(2));
            // The middle names follow the given names in adi, joined by a blank.
            if (!middle.isEmpty())
                given = given.isEmpty() ? middle : given + QLatin1Char(' ') + middle;
            v.insert(QStringLiteral("adi"), given);
            // The salutation keeps its trailing blank ("Sayın ").
            const QString prefix = unescapeText(splitEscaped(c.value(3), QLatin1Char(',')).value(0));
            if (!prefix.trimmed().isEmpty())
                v.insert(QStringLiteral("hitap"), prefix);
        } else if (n == QLatin1String("FN")) {
            if (formatted.isEmpty())
                formatted = unescapeText(p.value).trimmed();
        } else if (n == QLatin1String("ORG")) {
            if (!haveOrg) {
                haveOrg = true;
                // Only the first ORG component, the organisation name, is kept; units after ";"
                // are dropped.
                v.insert(QStringLiteral("firma"), unescapeText(splitEscaped(p.value, QLatin1Char(';')).value(0)).trimmed());
            }
        } else if (n == QLatin1String("TITLE")) {
            if (title.isEmpty())
                title = unescapeText(p.value).trimmed();
        } else if (n == QLatin1String("ROLE")) {
            if (role.isEmpty())
                role = unescapeText(p.value).trimmed();
        } else if (n == QLatin1String("ADR")) {
            const CardAddress a = addressOf(p);
            if (a.street.isEmpty() && a.city.isEmpty() && a.code.isEmpty())
                continue;
            // An ADR typed both home and work counts as home.
            if (p.hasType(QStringLiteral("home")))
                homeAddresses << a;
            else if (p.hasType(QStringLiteral("work")))
                workAddresses << a;
            else
                otherAddresses << a;
        } else if (n == QLatin1String("TEL")) {
            QString number = unescapeText(p.value).trimmed();
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            if (number.isEmpty())
                continue;
            // Types are tried in this order: fax, then cell or mobile, then home. Anything else,
            // work and untyped alike, is a work telephone, so "home,fax" is a fax.
            if (p.hasType(QStringLiteral("fax")))
                fax << number;
            else if (p.hasType(QStringLiteral("cell")) || p.hasType(QStringLiteral("mobile")))
                cell << number;
            else if (p.hasType(QStringLiteral("home")))
                homeTel << number;
            else
                tel << number;
        } else if (n == QLatin1String("EMAIL")) {
            QString a = unescapeText(p.value).trimmed();
            if (a.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                a = a.mid(7);
            if (a.isEmpty())
                continue;
            (p.hasType(QStringLiteral("home")) ? homeMail : workMail) << a;
        } else if (n == QLatin1String("URL")) {
            const QString url = unescapeText(p.value).trimmed();
            if (url.isEmpty())
                continue;
            const QString field = p.hasType(QStringLiteral("home")) ? QStringLiteral("web2") : QStringLiteral("web");
            // The first URL of each kind fills its field, and later ones go to the notes.
            if (text(v, field).isEmpty())
                v.insert(field, url);
            else
                extra << QStringLiteral("Web: ") + url;
        } else if (n == QLatin1String("BDAY")) {
            date(p, QStringLiteral("tarih1"));
        } else if (n == QLatin1String("ANNIVERSARY") || n == QLatin1String("X-ANNIVERSARY")) {
            date(p, QStringLiteral("tarih2"));
        } else if (n == QLatin1String("NOTE")) {
            if (const QString t = unescapeText(p.value); !t.trimmed().isEmpty())
                notes << t;
        } else if (n == QLatin1String("CATEGORIES")) {
            for (const QString& item : splitEscaped(p.value, QLatin1Char(',')))
                if (const QString t = unescapeText(item).trimmed(); !t.isEmpty() && !categories.contains(t))
                    categories << t;
        } else if (n == QLatin1String("GENDER") || n == QLatin1String("X-GENDER")) {
            const QString g = unescapeText(splitEscaped(p.value, QLatin1Char(';')).value(0)).trimmed().toUpper();
            if (g == QLatin1String("M") || g == QLatin1String("MALE"))
                v.insert(QStringLiteral("cinsiyet"), QStringLiteral("Erkek"));
            else if (g == QLatin1String("F") || g == QLatin1String("FEMALE"))
                v.insert(QStringLiteral("cinsiyet"), QStringLiteral("Bayan"));
        } else if (n == QLatin1String("X-ICQ")) {
            // X-ICQ always sets icq1, even over an icq: IMPP value read earlier.
            v.insert(QStringLiteral("icq1"), unescapeText(p.value).trimmed());
        } else if (n == QLatin1String("IMPP")) {
            const QString im = unescapeText(p.value).trimmed();
            // IMPP fills icq1 only for an "icq:" URI and only while icq1 is still empty.
            if (im.startsWith(QLatin1String("icq:"), Qt::CaseInsensitive) && text(v, QStringLiteral("icq1")).isEmpty())
                v.insert(QStringLiteral("icq1"), im.mid(4).trimmed());
        } else if (n == kOwnCategories) {
            // The own categories property fills the slots by place, so component i goes into slot
            // i, empty ones included; it also turns off the slots from CATEGORIES.
            haveOwnCategories = true;
            const QStringList c = splitEscaped(p.value, QLatin1Char(';'));
            for (int i = 0; i < kCategorySlots.size(); ++i)
                v.insert(kCategorySlots.at(i), unescapeText(c.value(i)).trimmed());
        } else if (n.startsWith(kOwnPrefix)) {
            const QString field = n.mid(kOwnPrefix.size()).toLower();
            // Names not on the list are passed over, so an outside card cannot set any other field
            // through this prefix.
            if (!ownFields().contains(field))
                continue;
            if (isDateField(field))
                date(p, field);
            else if (field == QLatin1String("kart"))
                v.insert(field, p.value.trimmed() == QLatin1String("1") ? 1 : 0);
            else
                v.insert(field, unescapeText(p.value));
        }
    }

    // No name in N: the formatted name, its last word as the surname.
    if (text(v, QStringLiteral("adi")).isEmpty() && text(v, QStringLiteral("soyadi")).isEmpty() &&
        !formatted.isEmpty() && formatted != text(v, QStringLiteral("firma"))) {
        // Example: "A B C" gives adi "A B" and soyadi "C"; a single word becomes adi alone.
        const qsizetype blank = formatted.lastIndexOf(QLatin1Char(' '));
        if (blank < 0) {
            v.insert(QStringLiteral("adi"), formatted);
        } else {
            v.insert(QStringLiteral("adi"), formatted.left(blank).trimmed());
            v.insert(QStringLiteral("soyadi"), formatted.mid(blank + 1));
        }
    }
    if (!title.isEmpty() || !role.isEmpty())
        v.insert(QStringLiteral("meslek"), title.isEmpty() ? role : title);

    // Addresses: typed ones first, untyped ones fill the work, then the home address.
    const auto place = [&](const CardAddress& a, bool home) {
        // Work fields have no suffix and home fields the suffix "2": adres, sehir and postakodu,
        // or adres2, sehir2 and postakodu2.
        const QString suffix = home ? QStringLiteral("2") : QString();
        v.insert(QStringLiteral("adres") + suffix, a.street);
        v.insert(QStringLiteral("sehir") + suffix, a.city);
        v.insert(QStringLiteral("postakodu") + suffix, a.code);
    };
    bool workUsed = false, homeUsed = false;
    const auto describe = [](const CardAddress& a) {
        QStringList parts;
        for (const QString& s : {a.street, a.code, a.city})
            if (!s.isEmpty())
                parts << s;
        // Example: street S, code P and city C give "Adres: S P C".
        return QStringLiteral("Adres: ") + parts.join(QStringLiteral(" "));
    };
    for (const CardAddress& a : workAddresses) {
        if (!workUsed) {
            place(a, false);
            workUsed = true;
        } else {
            extra << describe(a);
        }
    }
    for (const CardAddress& a : homeAddresses) {
        if (!homeUsed) {
            place(a, true);
            homeUsed = true;
        } else {
            extra << describe(a);
        }
    }
    // Untyped addresses come after all typed ones, so a typed work or home address keeps its own
    // place.
    for (const CardAddress& a : otherAddresses) {
        if (!workUsed) {
            place(a, false);
            workUsed = true;
        } else if (!homeUsed) {
            place(a, true);
            homeUsed = true;
        } else {
            extra << describe(a);
        }
    }

    // Numbers fill the fields in order; past the last field each number goes to the notes with its
    // label, so a fifth work telephone becomes "İş telefonu: " and the number.
    const auto fill = [&](const QStringList& numbers, const QStringList& fields, const QString& label) {
        for (int i = 0; i < numbers.size(); ++i) {
            if (i < fields.size())
                v.insert(fields.at(i), numbers.at(i));
            else
                extra << label + numbers.at(i);
        }
    };
    fill(tel, kTel, QStringLiteral("İş telefonu: "));
    fill(homeTel, kHomeTel, QStringLiteral("Ev telefonu: "));
    fill(cell, kCell, QStringLiteral("Cep telefonu: "));
    fill(fax, kFax, QStringLiteral("Faks: "));

    const auto mails = [&](const QStringList& list, const QString& field) {
        QString joined;
        for (const QString& a : list) {
            // Addresses are joined with ", " while the whole stays within 255 characters. One that
            // would overflow goes to the notes, but a later, shorter one may still join.
            const QString next = joined.isEmpty() ? a : joined + QStringLiteral(", ") + a;
            if (next.size() <= kEmailWidth)
                joined = next;
            else
                extra << QStringLiteral("E-mail: ") + a;
        }
        if (!joined.isEmpty())
            v.insert(field, joined);
    };
    mails(workMail, QStringLiteral("email"));
    mails(homeMail, QStringLiteral("email2"));

    // When the own categories property was present, CATEGORIES neither fills the slots nor adds to
    // the notes.
    if (!haveOwnCategories) {
        for (int i = 0; i < categories.size(); ++i) {
            if (i < kCategorySlots.size())
                v.insert(kCategorySlots.at(i), categories.at(i));
        }
        // Five slots are filled, and the rest are listed in the notes.
        if (categories.size() > kCategorySlots.size())
            extra << QStringLiteral("Kategoriler: ") + categories.mid(kCategorySlots.size()).join(QStringLiteral(", "));
    }

    // NOTE texts come first, each on its own line, followed by the overflow lines.
    QString allNotes = notes.join(QLatin1Char('\n'));
    if (!extra.isEmpty())
        allNotes += (allNotes.isEmpty() ? QString() : QStringLiteral("\n")) + extra.join(QLatin1Char('\n'));
    if (!allNotes.isEmpty())
        v.insert(QStringLiteral("notlar2"), allNotes);
    // A card joins the labels and envelopes, as a newly typed record does.
    if (!v.contains(QStringLiteral("kart")))
        v.insert(QStringLiteral("kart"), 1);
    return v;
}

// ---------------------------------------------------------------- record to card

namespace {

QString cardDate(const QVariant& v)
{
    const QDate d = v.toDate();
    // Dates are written in the basic yyyyMMdd form, which parseCardDate reads back; an invalid
    // date writes nothing.
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// A URI value is written as it stands; only line breaks cannot be kept.
QString uriValue(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.trimmed();
}

} // namespace

QByteArray vcardBytes(const AddressValues& r)
{
    QByteArray out;
    // Every line goes out as UTF-8, folded and ended with CRLF.
    const auto line = [&out](const QString& l) { out += foldLine(l.toUtf8()); };
    const auto textLine = [&](const QString& name, const QString& value) {
        if (!value.isEmpty())
            line(name + QLatin1Char(':') + escapeText(value));
    };
    line(QStringLiteral("BEGIN:VCARD"));
    line(QStringLiteral("VERSION:") + kVersion);
    line(QStringLiteral("PRODID:-//Zeltrano//Ajanda//TR"));

    const QString adi = text(r, QStringLiteral("adi"));
    const QString soyadi = text(r, QStringLiteral("soyadi"));
    const QString firma = text(r, QStringLiteral("firma"));
    // The display name is the record key of name and surname, falling back to the company and then
    // to birlestir.
    QString name = recordKey(adi, soyadi, {});
    if (name.isEmpty())
        name = firma;
    if (name.isEmpty())
        name = text(r, QStringLiteral("birlestir"));
    // A record with a company and no name is marked as an organisation card.
    if (adi.isEmpty() && soyadi.isEmpty() && !firma.isEmpty())
        line(QStringLiteral("KIND:org"));
    line(QStringLiteral("FN:") + escapeText(name));
    // A stable identity for address programs that keep cards by it: the
    // record's counter and key, so a second export of the same record
    // gives the same one.
    if (const QVariant counter = r.value(QStringLiteral("otonumara")); !counter.isNull())
        line(QStringLiteral("UID:urn:uuid:") +
             QUuid::createUuidV5(kUidSpace, QStringLiteral("%1/%2").arg(counter.toLongLong()).arg(recordKey(r)))
                 .toString(QUuid::WithoutBraces));
    // N is written with five components: surname, given names, an empty middle, the salutation as
    // prefix and an empty suffix. cardToAddress reads them back from the same places.
    line(QStringLiteral("N:%1;%2;;%3;").arg(escapeText(soyadi), escapeText(adi), escapeText(text(r, QStringLiteral("hitap")))));
    textLine(QStringLiteral("ORG"), firma);
    textLine(QStringLiteral("TITLE"), text(r, QStringLiteral("meslek")));

    for (const bool home : {false, true}) {
        const QString suffix = home ? QStringLiteral("2") : QString();
        const QString street = text(r, QStringLiteral("adres") + suffix);
        const QString city = text(r, QStringLiteral("sehir") + suffix);
        const QString code = text(r, QStringLiteral("postakodu") + suffix);
        if (street.isEmpty() && city.isEmpty() && code.isEmpty())
            continue;
        // Street, city and code go into the street, locality and postal code components, leaving
        // box, extended address, region and country empty; addressOf reads them back into the same
        // fields.
        line(QStringLiteral("ADR;TYPE=%1:;;%2;%3;;%4;")
                 .arg(home ? QStringLiteral("home") : QStringLiteral("work"), escapeText(street), escapeText(city),
                      escapeText(code)));
    }

    const auto phones = [&](const QStringList& fields, const QString& type) {
        for (const QString& f : fields)
            if (const QString n = text(r, f).trimmed(); !n.isEmpty())
                line(QStringLiteral("TEL;TYPE=%1:").arg(type) + escapeText(n));
    };
    // Each filled field gives its own TEL line. "work,voice" reads back as the types work and
    // voice, so these numbers return to tel1..tel4 in order.
    phones(kTel, QStringLiteral("work,voice"));
    phones(kHomeTel, QStringLiteral("home,voice"));
    phones(kCell, QStringLiteral("cell"));
    phones(kFax, QStringLiteral("fax"));

    for (const bool home : {false, true}) {
        const QString box = text(r, home ? QStringLiteral("email2") : QStringLiteral("email"));
        // Each address that splitAddresses finds in the field gets its own EMAIL line.
        for (const QString& a : splitAddresses({box}))
            line(QStringLiteral("EMAIL;TYPE=%1:").arg(home ? QStringLiteral("home") : QStringLiteral("work")) +
                 escapeText(a));
        const QString web = uriValue(text(r, home ? QStringLiteral("web2") : QStringLiteral("web")));
        if (!web.isEmpty())
            line(QStringLiteral("URL;TYPE=%1:").arg(home ? QStringLiteral("home") : QStringLiteral("work")) + web);
    }

    // The birthday comes from tarih1, else from dogumtarihi; on reading, BDAY fills tarih1.
    QString birthday = cardDate(r.value(QStringLiteral("tarih1")));
    if (birthday.isEmpty())
        birthday = cardDate(r.value(QStringLiteral("dogumtarihi")));
    if (!birthday.isEmpty())
        line(QStringLiteral("BDAY:") + birthday);
    if (const QString d = cardDate(r.value(QStringLiteral("tarih2"))); !d.isEmpty())
        line(QStringLiteral("ANNIVERSARY:") + d);
    const QString gender = text(r, QStringLiteral("cinsiyet")).trimmed();
    if (gender == QLatin1String("Erkek"))
        line(QStringLiteral("GENDER:M"));
    else if (gender == QLatin1String("Bayan"))
        line(QStringLiteral("GENDER:F"));
    textLine(QStringLiteral("NOTE"), text(r, QStringLiteral("notlar2")));

    QStringList categories;
    for (const QString& f : kCategorySlots)
        if (const QString c = text(r, f).trimmed(); !c.isEmpty())
            categories << escapeText(c);
    if (!categories.isEmpty()) {
        line(QStringLiteral("CATEGORIES:") + categories.join(QLatin1Char(',')));
        // The slots' places are kept when an empty slot comes before a filled one.
        QStringList slots;
        bool hole = false, seenEmpty = false;
        for (const QString& f : kCategorySlots) {
            const QString c = text(r, f).trimmed();
            if (c.isEmpty())
                seenEmpty = true;
            else if (seenEmpty)
                hole = true;
            slots << escapeText(c);
        }
        if (hole)
            line(kOwnCategories + QLatin1Char(':') + slots.join(QLatin1Char(';')));
    }
    textLine(QStringLiteral("X-ICQ"), text(r, QStringLiteral("icq1")).trimmed());

    for (const QString& f : ownFields()) {
        const QVariant value = r.value(f);
        // Null fields are left out. Empty text is left out by textLine, and a date that does not
        // convert is left out by cardDate.
        if (value.isNull())
            continue;
        if (isDateField(f)) {
            if (const QString d = cardDate(value); !d.isEmpty())
                line(kOwnPrefix + f.toUpper() + QLatin1Char(':') + d);
        } else if (f == QLatin1String("kart")) {
            // kart is written as 1 or 0, the values cardToAddress reads back.
            line(kOwnPrefix + QStringLiteral("KART:") + (value.toInt() == 1 ? QStringLiteral("1") : QStringLiteral("0")));
        } else {
            textLine(kOwnPrefix + f.toUpper(), value.toString());
        }
    }
    line(QStringLiteral("END:VCARD"));
    return out;
}

VCardWriter::VCardWriter(QIODevice& device) : m_device(device) {}

bool VCardWriter::write(const AddressValues& record)
{
    if (m_failed)
        return false;
    const QByteArray bytes = vcardBytes(record);
    // A short or failed write marks the writer as failed, and every later write then returns false
    // without writing.
    if (m_device.write(bytes) != bytes.size())
        m_failed = true;
    return !m_failed;
}

} // namespace ajanda::contacts
