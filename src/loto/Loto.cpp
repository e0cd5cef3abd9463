/*
 * Draws lottery columns and turns them into numbered list lines; it also holds the count rules and
 * the message texts the window uses. A column is drawn by rejection from one generator, optionally
 * sorted, then formatted by columnLine. lineNumber reads the number back out of such a line, so
 * nextColumnNumber can continue after the highest one. judgeCount decides whether a typed count is
 * missing, needs confirmation or can go ahead.
 */
#include "loto/Loto.h"

#include <QRandomGenerator>

#include <algorithm>

namespace ajanda::loto {

Column drawColumn(QRandomGenerator& rng)
{
    Column c{};
    for (int i = 0; i < kBalls; ++i) {
        int n = 0;
        // Rejection sampling searches only the first i slots, since later slots still hold the
        // zeros of the value-initialised column. At most 5 of the 49 values can clash, so each try
        // succeeds with probability at least 44/49.
        do
            n = int(rng.bounded(kHighest)) + 1;
        while (std::find(c.begin(), c.begin() + i, n) != c.begin() + i);
        c[size_t(i)] = n;
    }
    return c;
}

Column sortedColumn(Column c)
{
    std::sort(c.begin(), c.end());
    return c;
}

QString columnLine(int number, const Column& c)
{
    const QString head = QStringLiteral("    ") + QString::number(number) + QStringLiteral(".kolon : ");
    // right(14) drops leading blanks so the colon stays in one column for numbers up to five
    // digits: 3 gives "    3.kolon : " (4+1+9 = 14 characters, unchanged), and 12345 gives
    // "12345.kolon : " with all four blanks dropped.
    QString line = head.right(14);
    for (int i = 0; i < kBalls; ++i) {
        if (i > 0)
            line += QStringLiteral("  ");
        if (c[size_t(i)] < 10)
            line += QLatin1Char(' ');
        line += QString::number(c[size_t(i)]);
    }
    return line;
}

int lineNumber(const QString& line)
{
    const int dot = line.indexOf(QStringLiteral(".kolon"));
    // dot <= 0 also rejects a line that starts with ".kolon", which has nothing in front of it to
    // read as a number.
    if (dot <= 0)
        return 0;
    bool ok = false;
    const int n = line.left(dot).trimmed().toInt(&ok);
    // Zero and negative numbers count as no number, so nextColumnNumber never returns less than 1.
    return ok && n > 0 ? n : 0;
}

int nextColumnNumber(const QStringList& lines)
{
    int highest = 0;
    for (const QString& l : lines)
        highest = std::max(highest, lineNumber(l));
    return highest + 1;
}

QStringList columnLines(QRandomGenerator& rng, int count, bool sort)
{
    QStringList out;
    out.reserve(std::max(count, 0));
    for (int i = 1; i <= count; ++i) {
        const Column c = drawColumn(rng);
        out.append(columnLine(i, sort ? sortedColumn(c) : c));
    }
    return out;
}

bool acceptableCountText(const QString& text)
{
    // An empty text passes, because all_of over no characters is true, so the box may be cleared.
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
}

CountVerdict judgeCount(const QString& text, int* count)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (count)
        *count = ok ? n : 0;
    if (!ok || n <= 0)
        return CountVerdict::Missing;
    return n > kAskAbove ? CountVerdict::Ask : CountVerdict::Go;
}

QString missingCountText() { return QStringLiteral("Lütfen kolon sayısını girin"); }

QString manyColumnsQuestion(int count)
{
    return QString::number(count) + QStringLiteral(" kolon adedi sizce fazla değil mi?...") + QStringLiteral("\n\n")
        + QStringLiteral("Tahmin sonuçlarını almak uzun sürebilir... Devam etmek istediğinize emin misiniz ?...");
}

QString emptyListText() { return QStringLiteral("Listede tahmin yok..."); }

QString printQuestion() { return QStringLiteral("Listeyi yazdırmak istediğinize emin misiniz ?..."); }

QString printFailureText()
{
    return QStringLiteral("Bir hata oluştu...") + QLatin1Char('\n') + QStringLiteral("Bilgisayarınıza bağlı bir yazıcı olmayabilir.")
        + QLatin1Char('\n') + QStringLiteral("Yazıcınız kapalı olabilir.");
}

QString printHeading() { return QStringLiteral("Sayısal Loto Tahminleri..."); }

} // namespace ajanda::loto
