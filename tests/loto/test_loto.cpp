// Drawing, sorting, writing and numbering columns, and the count rules.
#include "loto/Loto.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace ajanda::loto;

// Tests for the column helpers in loto/Loto.h: drawing, sorting, text lines, the numbering of a
// list, and the checks on the requested column count.
class TestLoto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void line_data();
    void line();
    void lineNumberRoundTrip();
    void columnsAreValid_data();
    void columnsAreValid();
    void noRunsOfIdenticalColumns();
    void sameSeedSameColumns();
    void numbering_data();
    void numbering();
    void batchNumbersFromOne();
    void countText_data();
    void countText();
    void count_data();
    void count();
    void messages();
};

// Each row expects the number right-aligned in five places, then ".kolon :", then each ball
// right-aligned in two places, separated by two spaces and kept in the given order. 99999 fills
// the number field exactly.
void TestLoto::line_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("third column") << 3 << QList<int>{5, 12, 23, 31, 40, 49}
                                  << QStringLiteral("    3.kolon :  5  12  23  31  40  49");
    QTest::newRow("one-digit numbers") << 1 << QList<int>{1, 2, 3, 4, 5, 9}
                                       << QStringLiteral("    1.kolon :  1   2   3   4   5   9");
    QTest::newRow("unsorted kept") << 7 << QList<int>{49, 1, 10, 9, 33, 2}
                                   << QStringLiteral("    7.kolon : 49   1  10   9  33   2");
    QTest::newRow("two-digit number") << 42 << QList<int>{10, 11, 12, 13, 14, 15}
                                      << QStringLiteral("   42.kolon : 10  11  12  13  14  15");
    QTest::newRow("three digits") << 100 << QList<int>{5, 12, 23, 31, 40, 49}
                                  << QStringLiteral("  100.kolon :  5  12  23  31  40  49");
    QTest::newRow("four digits") << 1234 << QList<int>{5, 12, 23, 31, 40, 49}
                                 << QStringLiteral(" 1234.kolon :  5  12  23  31  40  49");
    QTest::newRow("five digits") << 99999 << QList<int>{5, 12, 23, 31, 40, 49}
                                 << QStringLiteral("99999.kolon :  5  12  23  31  40  49");
}

void TestLoto::line()
{
    QFETCH(int, number);
    QFETCH(QList<int>, numbers);
    QFETCH(QString, expected);
    Column c{};
    for (int i = 0; i < kBalls; ++i)
        c[size_t(i)] = numbers[i];
    const QString got = columnLine(number, c);
    QCOMPARE(got, expected);
    // The separator always sits at index 11 (5 number places plus the 6 characters of ".kolon"),
    // so the balls of every line start in the same place.
    QCOMPARE(got.indexOf(QStringLiteral(" : ")), 11); // the numbers line up
}

// lineNumber must read back every number columnLine writes, from one to five digits; text that is
// not a column line, and the empty string, give 0.
void TestLoto::lineNumberRoundTrip()
{
    const Column c{1, 2, 3, 4, 5, 6};
    for (int n : {1, 9, 10, 99, 100, 12345, 99999})
        QCOMPARE(lineNumber(columnLine(n, c)), n);
    QCOMPARE(lineNumber(QStringLiteral("not a column")), 0);
    QCOMPARE(lineNumber(QString()), 0);
}

void TestLoto::columnsAreValid_data()
{
    QTest::addColumn<bool>("sort");
    QTest::newRow("sorted") << true;
    QTest::newRow("drawing order") << false;
}

void TestLoto::columnsAreValid()
{
    QFETCH(bool, sort);
    // A fixed seed keeps the 5000 draws the same on every run.
    QRandomGenerator rng(20261215);
    int unsortedSeen = 0;
    QSet<int> seen;
    for (int k = 0; k < 5000; ++k) {
        const Column drawn = drawColumn(rng);
        const Column c = sort ? sortedColumn(drawn) : drawn;
        QSet<int> distinct;
        for (int n : c) {
            QVERIFY2(n >= 1 && n <= kHighest, qPrintable(QString::number(n)));
            distinct.insert(n);
            seen.insert(n);
        }
        QCOMPARE(distinct.size(), kBalls);
        const bool ascending = std::is_sorted(c.begin(), c.end());
        if (sort)
            QVERIFY(ascending);
        else if (!ascending)
            ++unsortedSeen;
        // Sorting keeps the same numbers.
        QCOMPARE(QSet<int>(drawn.begin(), drawn.end()), distinct);
    }
    // Over all draws, every value from 1 to kHighest must appear at least once.
    QCOMPARE(seen.size(), kHighest); // every number can come up
    if (!sort)
        QVERIFY(unsortedSeen > 4000); // drawing order is kept as drawn
}

void TestLoto::noRunsOfIdenticalColumns()
{
    // Columns drawn in quick succession come from one running generator:
    // no two neighbours are the same.
    QRandomGenerator rng(7);
    // mid(14) drops the 14-character "NNNNN.kolon : " prefix, so only the balls are compared and
    // differing column numbers cannot hide a repeat.
    const QStringList lines = columnLines(rng, 2000, true);
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY2(lines[i].mid(14) != lines[i - 1].mid(14), qPrintable(lines[i]));
    QSet<QString> distinct;
    for (const QString& l : lines)
        distinct.insert(l.mid(14));
    // At most 5 repeated columns are allowed among the 2000 lines.
    QVERIFY(distinct.size() >= lines.size() - 5);
}

void TestLoto::sameSeedSameColumns()
{
    // Two generators with the same seed must give identical lines.
    QRandomGenerator a(99), b(99);
    QCOMPARE(columnLines(a, 50, false), columnLines(b, 50, false));
}

void TestLoto::numbering_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("next");
    const Column c{1, 2, 3, 4, 5, 6};
    // The next number is one above the largest number found. Gaps left by deleted lines are not
    // refilled, lines that are not columns are ignored, and after 99999 the result is 100000.
    QTest::newRow("empty list") << QStringList{} << 1;
    QTest::newRow("three lines") << QStringList{columnLine(1, c), columnLine(2, c), columnLine(3, c)} << 4;
    QTest::newRow("middle deleted") << QStringList{columnLine(1, c), columnLine(3, c)} << 4;
    QTest::newRow("first deleted") << QStringList{columnLine(2, c), columnLine(3, c)} << 4;
    QTest::newRow("after a batch") << QStringList{columnLine(99998, c), columnLine(99999, c)} << 100000;
    QTest::newRow("foreign line ignored") << QStringList{QStringLiteral("x"), columnLine(5, c)} << 6;
}

void TestLoto::numbering()
{
    QFETCH(QStringList, lines);
    QFETCH(int, next);
    QCOMPARE(nextColumnNumber(lines), next);
}

void TestLoto::batchNumbersFromOne()
{
    QRandomGenerator rng(1);
    const QStringList lines = columnLines(rng, 120, true);
    QCOMPARE(lines.size(), 120);
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lineNumber(lines[i]), i + 1);
    QVERIFY(columnLines(rng, 0, true).isEmpty());
}

// Only the empty text or ASCII digits pass; signs, spaces, a decimal comma and a non-ASCII digit
// are refused.
void TestLoto::countText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("digits") << QStringLiteral("12345") << true;
    QTest::newRow("letter") << QStringLiteral("1a") << false;
    QTest::newRow("minus") << QStringLiteral("-5") << false;
    QTest::newRow("plus") << QStringLiteral("+5") << false;
    QTest::newRow("blank") << QStringLiteral(" 5") << false;
    QTest::newRow("decimal") << QStringLiteral("1,5") << false;
    QTest::newRow("other digits") << QStringLiteral("٣") << false;
}

void TestLoto::countText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(acceptableCountText(text), accepted);
}

// Empty text or any all-zero text is Missing. From 1 to 100 the verdict is Go, and above 100 it is
// Ask. Leading zeros are read as a plain number, so "00101" counts as 101.
void TestLoto::count_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QString() << int(CountVerdict::Missing) << 0;
    QTest::newRow("zero") << QStringLiteral("0") << int(CountVerdict::Missing) << 0;
    QTest::newRow("zeros") << QStringLiteral("00000") << int(CountVerdict::Missing) << 0;
    QTest::newRow("one") << QStringLiteral("1") << int(CountVerdict::Go) << 1;
    QTest::newRow("100 not asked") << QStringLiteral("100") << int(CountVerdict::Go) << 100;
    QTest::newRow("101 asked") << QStringLiteral("101") << int(CountVerdict::Ask) << 101;
    QTest::newRow("largest") << QStringLiteral("99999") << int(CountVerdict::Ask) << 99999;
    QTest::newRow("leading zeros") << QStringLiteral("00101") << int(CountVerdict::Ask) << 101;
}

void TestLoto::count()
{
    QFETCH(QString, text);
    QFETCH(int, verdict);
    QFETCH(int, count);
    // n starts at −1, so a count that judgeCount never wrote would not pass as 0. It is checked
    // only when the verdict is not Missing.
    int n = -1;
    QCOMPARE(int(judgeCount(text, &n)), verdict);
    if (verdict != int(CountVerdict::Missing))
        QCOMPARE(n, count);
}

void TestLoto::messages()
{
    // The question and both message texts must match exactly, including the line breaks and the
    // count put into the question.
    QCOMPARE(manyColumnsQuestion(101),
             QStringLiteral("101 kolon adedi sizce fazla değil mi?...\n\nTahmin sonuçlarını almak uzun sürebilir... "
                            "Devam etmek istediğinize emin misiniz ?..."));
    QCOMPARE(missingCountText(), QStringLiteral("Lütfen kolon sayısını girin"));
    QCOMPARE(printFailureText(), QStringLiteral("Bir hata oluştu...\nBilgisayarınıza bağlı bir yazıcı olmayabilir.\n"
                                                "Yazıcınız kapalı olabilir."));
}

// Uses the GUI-less main because none of these tests creates a widget.
QTEST_GUILESS_MAIN(TestLoto)
#include "test_loto.moc"
