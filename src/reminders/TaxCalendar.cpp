/*
 * Turns the text of "mali.rmn" into groups of dated tax deadlines for one year. readTaxCalendar
 * reads at most 1 MiB plus one byte and hands it to parseTaxCalendar. That function cuts the text
 * into lines, splits each with splitTaxRecord, and uses number and deadline for the day, month and
 * icon fields. Parsing stops at the first bad line and records its 1-based number, keeping the
 * groups already built. The two declaration notes are tracked by flags local to one parse call.
 */
#include "reminders/TaxCalendar.h"

#include "core/Paths.h"
#include "reminders/Holidays.h"

#include <QFile>

#include <algorithm>

namespace ajanda::reminders {

namespace {

// Compared with the trimmed group key, letter case ignored, to decide where the two declaration
// notes go.
const QString kCorporate = QStringLiteral("kurumlar");
const QString kIncome = QStringLiteral("gelir");

// A whole number written in digits (blanks around it allowed).
bool number(const QString& text, int* out)
{
    const QString t = text.trimmed();
    // Digits only, at most four of them, so toInt cannot overflow and a sign, decimal point or
    // exponent is refused: " 12 " gives 12, while "" and "1.5" give false.
    if (t.isEmpty() || t.size() > 4)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *out = t.toInt();
    return true;
}

// The deadline's date: the day, or the month's last day when the month is
// shorter; a weekend moves to the Monday after it.
QDate deadline(int year, int month, int day)
{
    // The day is clamped to the month's length first: day 31 in February 2023 gives 28 February
    // 2023, a Tuesday, which stays. Then the weekend shift: 31 March 2024 is a Sunday and becomes
    // 1 April 2024.
    QDate d(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
    const int weekday = d.dayOfWeek();
    if (weekday == Qt::Saturday)
        d = d.addDays(2);
    else if (weekday == Qt::Sunday)
        d = d.addDays(1);
    return d;
}

} // namespace

bool splitTaxRecord(const QString& line, QStringList* fields)
{
    // Fields are collected here and copied to *fields only when there are exactly sixteen, so a
    // failed split leaves the caller's list untouched.
    QStringList out;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (true) {
        // Blanks before a field are skipped, for quoted and unquoted fields alike.
        while (i < n && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
            ++i;
        QString field;
        if (i < n && line.at(i) == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line.at(i++);
                if (c == QLatin1Char('"')) {
                    // A doubled quotation mark inside a quoted field stands for one, so "a""b"
                    // yields a"b.
                    if (i < n && line.at(i) == QLatin1Char('"')) {
                        field += c;
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                field += c;
            }
            if (!closed)
                return false;
            // After a closing quotation mark only blanks may come before the comma or the end of
            // the line.
            while (i < n && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
                ++i;
            if (i < n && line.at(i) != QLatin1Char(','))
                return false;
        } else {
            // An unquoted field runs to the next comma and is trimmed; a quotation mark anywhere
            // inside it makes the line bad.
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            field = line.mid(i, end - i).trimmed();
            if (field.contains(QLatin1Char('"')))
                return false;
            i = end;
        }
        out << field;
        if (i >= n)
            break;
        ++i; // the comma
        // A comma at the very end still opens one more, empty, field, so "a," gives two fields.
        if (i >= n) {
            out << QString(); // a last, empty field
            break;
        }
    }
    // An empty line gives one field and fails here, but parseTaxCalendar skips blank lines before
    // calling.
    if (out.size() != kTaxFields)
        return false;
    *fields = out;
    return true;
}

TaxCalendar parseTaxCalendar(const QByteArray& content, int year)
{
    TaxCalendar out;
    QString text = QString::fromUtf8(content);
    // A leading byte order mark is dropped so the first group key does not start with it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    TaxGroup* group = nullptr;
    bool corporateNoted = false, incomeNoted = false;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QString line = lines.at(l);
        // Handles CRLF line ends by dropping the carriage return left after splitting on '\n'.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QStringList f;
        int icon = 0;
        // The icon field may be empty (icon 0) or digits; anything else makes the line bad, on
        // date lines too, whose icon is given to each of their dates.
        const bool formed = splitTaxRecord(line, &f) && (f.at(3).isEmpty() || number(f.at(3), &icon));
        if (!formed) {
            out.brokenLine = int(l + 1);
            return out;
        }
        if (!f.at(0).isEmpty()) {
            out.groups.append({f.at(0), f.at(1), icon, {}});
            // The pointer into out.groups is only used until the next group line, which is also
            // where the next append happens and the pointer is replaced.
            group = &out.groups.last();
            continue;
        }
        if (!group)
            continue; // a date line before any group
        int day = 0;
        // Only the day's range is checked here; deadline clamps days past the month's end.
        if (!number(f.at(2), &day) || day < 1 || day > 31) {
            out.brokenLine = int(l + 1);
            return out;
        }
        // The month comes from each field's value, not its position, so "3" in any of fields 5..16
        // gives a March deadline, and a repeated month gives a repeated date.
        for (int m = 4; m < kTaxFields; ++m) {
            const QString field = f.at(m);
            if (field.isEmpty() || field == QLatin1String("-"))
                continue;
            int month = 0;
            // The check on the first of the month also refuses years QDate cannot hold, such as
            // year 0.
            if (!number(field, &month) || month < 1 || month > 12 || !QDate(year, month, 1).isValid()) {
                out.brokenLine = int(l + 1);
                return out;
            }
            const QString key = group->key.trimmed();
            // The note goes before the first date of such a group in the whole reading; a second
            // "kurumlar" group gets no note.
            if (!corporateNoted && key.compare(kCorporate, Qt::CaseInsensitive) == 0) {
                corporateNoted = true;
                group->items.append({QStringLiteral("Nisan sonuna kadar beyanname verilir"), kDeclarationIcon, {}});
            } else if (!incomeNoted && key.compare(kIncome, Qt::CaseInsensitive) == 0) {
                incomeNoted = true;
                group->items.append({QStringLiteral("Mart sonuna kadar beyanname verilir"), kDeclarationIcon, {}});
            }
            const QDate d = deadline(year, month, day);
            group->items.append({longTurkishDate(d), icon, d});
        }
    }
    return out;
}

TaxCalendar readTaxCalendar(const QString& path, int year)
{
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file is small; anything larger is not ours.
    constexpr qint64 kLimit = 1 << 20;
    // Reading one byte past the limit is how an oversized file is told apart from one of exactly
    // the limit.
    const QByteArray content = file.read(kLimit + 1);
    if (file.error() != QFileDevice::NoError)
        return {};
    if (content.size() > kLimit) {
        TaxCalendar broken;
        broken.brokenLine = 1;
        return broken;
    }
    return parseTaxCalendar(content, year);
}

QString taxCalendarPath()
{
    return core::Paths::findDataFile(QStringLiteral("mali.rmn"));
}

QString brokenTaxCalendarMessage()
{
    return QStringLiteral("Bir hata oluştu... Mali yükümlülükler dosyası <mali.rmn> parametreleri yanlış okunuyor...");
}

QString brokenTaxCalendarTitle()
{
    return QStringLiteral("Hata");
}

} // namespace ajanda::reminders
