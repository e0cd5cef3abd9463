/*
 * Turns values into semicolon-separated cells and rows, streams records back from a device, and
 * parses number, date and text cells. Writer builds one line through put() and writes it as UTF-8
 * at endRow(), with the mark only before the first row. Reader takes raw lines from a
 * ByteLineReader and decodes each as ASCII, UTF-8 or Windows-1254. It fixes the separator at the
 * first record unless assume() supplied one, and splits fields, joining lines while a quotation
 * stays open. seek() replaces the line reader, so position() and line numbers are kept as offsets
 * over the new one.
 */
#include "core/Csv.h"

#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace ajanda::core::csv {

namespace {

const QChar kQuote = QLatin1Char('"');

// An empty value is never a formula; otherwise only the first character decides.
bool startsFormula(const QString& v)
{
    if (v.isEmpty())
        return false;
    const QChar c = v.at(0);
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
}

// A line with no byte at or above 0x80 decodes the same in every charset read here, so it never
// affects the charset decision.
bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// "1.250.000" with `mark` between groups of three digits.
bool isGrouped(const QString& digits, QChar mark)
{
    // Example: "1.250.000" splits into "1", "250" and "000" and passes. "1250" has one part,
    // ".250" has an empty first group, and "1234.567" has a four-digit first group, so each fails.
    const QStringList parts = digits.split(mark);
    if (parts.size() < 2 || parts.first().isEmpty() || parts.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts.at(i).size() != 3)
            return false;
    return true;
}

// Only ASCII digits count, and an empty string fails, so a mark with nothing after it is rejected.
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- writing

QString cell(const QString& value, bool text, QChar separator)
{
    // The apostrophe goes on before the quoting check, so it ends up inside the quotes. Example:
    // text =A1;B becomes "'=A1;B", and a"b becomes "a""b".
    QString v = value;
    if (text && startsFormula(v))
        v.prepend(QLatin1Char('\''));
    if (v.contains(separator) || v.contains(kQuote) || v.contains(QLatin1Char('\n')) || v.contains(QLatin1Char('\r'))) {
        v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        v = kQuote + v + kQuote;
    }
    return v;
}

QString number(double value, int decimals)
{
    // NaN and infinities give an empty cell rather than text a spreadsheet would not read as a
    // number.
    if (!std::isfinite(value))
        return {};
    QString s;
    if (decimals >= 0) {
        s = QString::number(value, 'f', decimals);
    } else {
        // Example: 3.5 gives "3.500000", loses its trailing zeros to "3.5" and ends as "3,5". 1250
        // gives "1250.000000", then "1250.", then "1250".
        s = QString::number(value, 'f', 6);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // No "-0" for a value that rounds to nothing.
    if (s.startsWith(QLatin1Char('-'))) {
        // Example: -0.001 with 2 decimals formats as "-0.00"; with no digit 1 to 9 present, the
        // sign goes and the cell is "0,00".
        bool nonZero = false;
        for (const QChar c : s)
            nonZero = nonZero || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
        if (!nonZero)
            s.remove(0, 1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString date(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString time(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

Writer::Writer(QIODevice& out) : m_out(out) {}

// Cells are always joined with Semicolon, matching the default separator that text() passes to
// cell().
void Writer::put(const QString& cellText)
{
    if (!m_first)
        m_line += Semicolon;
    m_line += cellText;
    m_first = false;
}

Writer& Writer::text(const QString& v)
{
    put(cell(v, true));
    return *this;
}

Writer& Writer::num(double v, int decimals)
{
    put(number(v, decimals));
    return *this;
}

Writer& Writer::date(const QDate& d)
{
    put(csv::date(d));
    return *this;
}

Writer& Writer::empty()
{
    put(QString());
    return *this;
}

Writer& Writer::raw(const QString& cellText)
{
    put(cellText);
    return *this;
}

// Once a write has failed, no further write is tried, but each row still clears the line and is
// counted in rows().
void Writer::endRow()
{
    m_line += QStringLiteral("\r\n");
    QByteArray bytes = m_line.toUtf8();
    if (!m_started) {
        bytes.prepend("\xEF\xBB\xBF");
        m_started = true;
    }
    if (!m_failed && m_out.write(bytes) != bytes.size())
        m_failed = true;
    m_line.clear();
    m_first = true;
    ++m_rows;
}

// ---------------------------------------------------------------- reading

Reader::Reader(QIODevice& device, qsizetype maxRecordBytes)
    : m_device(device), m_max(maxRecordBytes > 0 ? maxRecordBytes : 1),
      m_lines(std::make_unique<ByteLineReader>(device, m_max))
{
}

Reader::~Reader() = default;

QString Reader::charset() const
{
    // The result reads "windows-1254" only after a line that was not UTF-8 came before any valid
    // non-ASCII UTF-8 line, or after assume() named it.
    return m_windows1254 ? QStringLiteral("windows-1254") : QStringLiteral("UTF-8");
}

bool Reader::failed() const
{
    return m_lines->failed();
}

qint64 Reader::position() const
{
    // The line reader counts from where it was created, so the offset of the last seek() is added
    // back.
    return m_base + m_lines->position();
}

qint64 Reader::size() const
{
    return m_lines->size();
}

void Reader::seek(qint64 offset, qint64 line)
{
    // A place taken between the CR and the LF of one line end (the CR was
    // the last byte of a read block) starts after the LF, or the LF would
    // read as a blank line of its own and move every line number on.
    if (offset > 0 && m_device.seek(offset - 1)) {
        // peek does not move the device, and seek(offset) follows in either case, so a failed look
        // changes nothing.
        char pair[2];
        if (m_device.peek(pair, 2) == 2 && pair[0] == '\r' && pair[1] == '\n')
            ++offset;
    }
    m_device.seek(offset);
    m_lines = std::make_unique<ByteLineReader>(m_device, m_max);
    m_base = offset;
    m_lineOffset = line - 1;
}

void Reader::assume(QChar separator, const QString& charset)
{
    m_separator = separator;
    // Any name other than windows-1254 is taken as UTF-8. Setting m_utf8Seen then stops a later
    // invalid line from switching the file's charset.
    m_windows1254 = charset.compare(QLatin1String("windows-1254"), Qt::CaseInsensitive) == 0;
    m_utf8Seen = !m_windows1254;
}

bool Reader::nextLine(QString& text, qint64& number, bool& cut)
{
    QByteArray bytes;
    if (!m_lines->next(bytes))
        return false;
    number = m_lineOffset + m_lines->lineNumber();
    cut = m_lines->lastLineCut();
    // fromLatin1 is exact for ASCII bytes, and such a line leaves both charset flags unchanged.
    if (isAscii(bytes)) {
        text = QString::fromLatin1(bytes);
        return true;
    }
    // Until a line that is not UTF-8 comes, the file is taken for UTF-8
    // (with or without the mark); a file of Windows-1254 is one from then on.
    if (!m_windows1254 && isValidUtf8(bytes)) {
        m_utf8Seen = true;
        text = QString::fromUtf8(bytes);
        return true;
    }
    // After a valid UTF-8 line, an invalid one is still decoded as Windows-1254 for itself, but
    // charset() keeps reporting UTF-8.
    if (!m_utf8Seen)
        m_windows1254 = true;
    text = decodeText(bytes, QStringLiteral("windows-1254"));
    return true;
}

void Reader::detectSeparator(const QString& line)
{
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == kQuote)
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char('\t'))
            ++tabs;
        else if (c == QLatin1Char(','))
            ++commas;
    }
    m_separator = Semicolon;
    if (tabs > semicolons && tabs >= commas)
        m_separator = QLatin1Char('\t');
    else if (commas > semicolons && commas > tabs)
        m_separator = QLatin1Char(',');
}

bool Reader::next(Record& record)
{
    record.cells.clear();
    record.line = 0;
    m_problem.clear();
    QString line;
    qint64 number = 0;
    bool cut = false;
    // A cut line is reported even when its text is empty, so the length problem is not lost.
    do {
        if (!nextLine(line, number, cut))
            return false;
    } while (line.isEmpty() && !cut); // blank lines are no records
    // m_separator is null only until the first record or assume(), so the separator is decided
    // once per reader.
    if (m_separator.isNull())
        detectSeparator(line);
    // The record keeps the number of its first line; continuation lines later overwrite number but
    // not record.line.
    record.line = number;
    if (cut)
        m_problem = QStringLiteral("satır çok uzun (%1 bayttan fazla)").arg(m_max);

    QString field;
    bool inQuotes = false;
    bool quotedField = false;
    // size counts characters of the whole record: each continuation line's length plus one for the
    // joined line end. It is checked against m_max.
    qsizetype size = line.size();
    for (;;) {
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = line.at(i);
            if (inQuotes) {
                if (c == kQuote) {
                    if (i + 1 < n && line.at(i + 1) == kQuote) {
                        field += kQuote;
                        ++i;
                    } else {
                        inQuotes = false;
                    }
                } else {
                    field += c;
                }
            } else if (c == m_separator) {
                record.cells << field;
                field.clear();
                quotedField = false;
            } else if (c == kQuote && field.isEmpty() && !quotedField) {
                inQuotes = true;
                quotedField = true;
            } else {
                field += c;
            }
        }
        if (!inQuotes)
            break;
        // A quoted cell goes on over the line end.
        if (!nextLine(line, number, cut)) {
            m_problem = QStringLiteral("tırnak işareti kapanmadan dosya bitti");
            break;
        }
        size += line.size() + 1;
        if (cut || size > m_max) {
            m_problem = QStringLiteral("tırnak işareti kapanmıyor ya da kayıt çok uzun");
            break;
        }
        // Every joined line end becomes a single "\n", whatever the file used.
        field += QLatin1Char('\n');
    }
    record.cells << field;
    return true;
}

// ---------------------------------------------------------------- cells

bool parseNumber(const QString& cellText, QChar decimalMark, double* value)
{
    QString s = cellText.trimmed();
    bool negative = false;
    // A leading "+" or "-" is removed here and applied to the value at the end.
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.at(0) == QLatin1Char('-');
        s.remove(0, 1);
    }
    if (s.isEmpty())
        return false;
    // Only ASCII digits, "." and "," may remain; blanks inside, currency text and non-ASCII digits
    // reject the cell.
    for (const QChar c : s)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;
    // other is the mark that is not the decimal mark; it is used only to recognise grouping in
    // cells with one kind of mark.
    const QChar other = decimalMark == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype lastDot = s.lastIndexOf(QLatin1Char('.'));
    const qsizetype lastComma = s.lastIndexOf(QLatin1Char(','));
    QString intPart = s, fracPart;
    if (lastDot >= 0 && lastComma >= 0) {
        // Both marks: the last one separates the decimals.
        const QChar dec = lastDot > lastComma ? QLatin1Char('.') : QLatin1Char(',');
        const QChar group = dec == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        const qsizetype at = s.lastIndexOf(dec);
        intPart = s.left(at);
        fracPart = s.mid(at + 1);
        if (!isGrouped(intPart, group) || !allDigits(fracPart))
            return false;
        intPart.remove(group);
    } else if (lastDot >= 0 || lastComma >= 0) {
        const QChar mark = lastDot >= 0 ? QLatin1Char('.') : QLatin1Char(',');
        const qsizetype count = s.count(mark);
        // Example with decimal mark ",": "1.250" is grouped, so 1250. "1.25" is not grouped and
        // has one dot, so 1.25.
        if (mark == other && isGrouped(s, mark)) {
            intPart = s;
            intPart.remove(mark); // "1.250" in a decimal-comma file
        } else if (count == 1) {
            const qsizetype at = s.indexOf(mark);
            intPart = s.left(at);
            fracPart = s.mid(at + 1);
            // ",5" reads as 0.5, but "5," fails because the fraction must hold a digit.
            if (intPart.isEmpty())
                intPart = QStringLiteral("0");
            if (!allDigits(fracPart))
                return false;
        } else if (isGrouped(s, mark)) {
            intPart = s;
            intPart.remove(mark);
        } else {
            return false;
        }
    }
    if (!allDigits(intPart))
        return false;
    bool ok = false;
    const QString plain = fracPart.isEmpty() ? intPart : intPart + QLatin1Char('.') + fracPart;
    // The rebuilt text always uses "." as the decimal point, which the C locale reads whatever the
    // system locale is.
    double v = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (negative)
        v = -v;
    if (value)
        *value = v;
    return true;
}

QDate parseDate(const QString& cellText, bool* shapeOk)
{
    // The backreference makes both separators the same, and only four-digit years match. The
    // optional time is checked for shape and then ignored.
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{4})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?)?$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?)?$"));
    const QString s = cellText.trimmed();
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch match = dayFirst.match(s);
    if (match.hasMatch()) {
        d = match.captured(1).toInt();
        m = match.captured(3).toInt();
        y = match.captured(4).toInt();
    } else if ((match = yearFirst.match(s)).hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else {
        if (shapeOk)
            *shapeOk = false;
        return {};
    }
    // shapeOk is true for any match, including 31.02.2001, where QDate gives an invalid date.
    if (shapeOk)
        *shapeOk = true;
    return QDate(y, m, d); // invalid for a day that does not exist
}

QString unprotect(const QString& cellText)
{
    // Only an apostrophe followed by "=", "+", "-" or "@" is removed; "'abc" and a lone "'" stay
    // as they are.
    if (cellText.size() >= 2 && cellText.at(0) == QLatin1Char('\'') && startsFormula(cellText.mid(1, 1)))
        return cellText.mid(1);
    return cellText;
}

} // namespace ajanda::core::csv
