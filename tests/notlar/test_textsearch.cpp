// Searching a note down and up from the caret, with and without case
// matching, Turkish letters folded the Turkish way.
#include "notlar/TextSearch.h"

#include <QTest>

using namespace ajanda::notlar;

// Calls searchNext with a SearchState and a caret offset. It checks the returned start offset,
// which is -1 when nothing is found.
class TestTextSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsWithTurkishCase_data();
    void findsWithTurkishCase();
    void downTwiceFindsTheNext();
    void upFromTheCaret();
    void firstSearchMarkFindsAtTheCaret();
    void directionChangeAfterAFind();
    void notFoundKeepsGoing();
    void message();
};

// expected is the offset in text where needle starts, or -1.
void TestTextSearch::findsWithTurkishCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("expected");

    // Case folding pairs İ with i, so "kelime" meets "KELİME" at offset 4, right after "bir ".
    QTest::newRow("small finds capitals") << QStringLiteral("bir KELİME var") << QStringLiteral("kelime") << false << 4;
    QTest::newRow("with case matching it does not")
        << QStringLiteral("bir KELİME var") << QStringLiteral("kelime") << true << -1;
    QTest::newRow("exact case found") << QStringLiteral("bir KELİME var") << QStringLiteral("KELİME") << true << 4;
    QTest::newRow("i is the small İ") << QStringLiteral("İSTANBUL") << QStringLiteral("istanbul") << false << 0;
    QTest::newRow("ı is the small I") << QStringLiteral("ISPARTA") << QStringLiteral("ısparta") << false << 0;
    QTest::newRow("i is not the small I") << QStringLiteral("ISPARTA") << QStringLiteral("isparta") << false << -1;
    QTest::newRow("ı is not the small İ") << QStringLiteral("İZMİR") << QStringLiteral("ızmır") << false << -1;
    QTest::newRow("other letters") << QStringLiteral("ÇĞÖŞÜ") << QStringLiteral("çğöşü") << false << 0;
    QTest::newRow("longer than the text") << QStringLiteral("ab") << QStringLiteral("abc") << false << -1;
}

void TestTextSearch::findsWithTurkishCase()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(bool, matchCase);
    QFETCH(int, expected);
    SearchState s;
    s.text = needle;
    s.matchCase = matchCase;
    QCOMPARE(searchNext(s, text, 0), qsizetype(expected));
    // Up from the end finds the same single occurrence.
    SearchState up = s;
    up.down = false;
    // The copy is taken after the down search used s, so firstSearch is set again and the up
    // search starts as a first search.
    up.firstSearch = true;
    QCOMPARE(searchNext(up, text, text.size()), qsizetype(expected));
}

void TestTextSearch::downTwiceFindsTheNext()
{
    const QString text = QStringLiteral("ara ve ARA, yine ara");
    SearchState s;
    s.text = QStringLiteral("ara");
    qsizetype caret = 0;
    QList<qsizetype> found;
    // Each find moves the caret to its start. The finds are 0, then 7 ("ARA" matched without
    // case), then 17, then -1 once past the last one.
    for (int i = 0; i < 4; ++i) {
        const qsizetype p = searchNext(s, text, caret);
        found << p;
        if (p >= 0)
            caret = p; // the selection starts at the find
    }
    QCOMPARE(found, (QList<qsizetype>{0, 7, 17, -1}));
}

void TestTextSearch::upFromTheCaret()
{
    const QString text = QStringLiteral("xab ab ab");
    SearchState s;
    s.text = QStringLiteral("ab");
    s.down = false;
    // An occurrence that starts right before the caret is found first.
    QCOMPARE(searchNext(s, text, 8), qsizetype(7));
    // Each later call passes the previous find as the caret and gets the occurrence before it.
    QCOMPARE(searchNext(s, text, 7), qsizetype(4));
    QCOMPARE(searchNext(s, text, 4), qsizetype(1));
    // Before caret 1 there is only "x", so nothing is found.
    QCOMPARE(searchNext(s, text, 1), qsizetype(-1));
}

void TestTextSearch::firstSearchMarkFindsAtTheCaret()
{
    const QString text = QStringLiteral("ab ab");
    SearchState s;
    s.text = QStringLiteral("ab");
    // The first search counts a match starting at the caret itself.
    QCOMPARE(searchNext(s, text, 0), qsizetype(0));
    // Reopening the find window sets the mark: the selected find counts again.
    s.firstSearch = true;
    QCOMPARE(searchNext(s, text, 0), qsizetype(0));
    // Without the mark, a search from the same caret skips the selected find and moves on to 3.
    QCOMPARE(searchNext(s, text, 0), qsizetype(3));
}

void TestTextSearch::directionChangeAfterAFind()
{
    const QString text = QStringLiteral("ab ab ab");
    SearchState s;
    s.text = QStringLiteral("ab");
    // Down from 4 finds 6. Switching up from 6 gives 3, and switching back down from 3 gives 6, so
    // neither change returns the find at the caret.
    QCOMPARE(searchNext(s, text, 4), qsizetype(6));
    s.down = false;
    QCOMPARE(searchNext(s, text, 6), qsizetype(3));
    s.down = true;
    QCOMPARE(searchNext(s, text, 3), qsizetype(6));
}

void TestTextSearch::notFoundKeepsGoing()
{
    SearchState s;
    s.text = QStringLiteral("yok");
    QCOMPARE(searchNext(s, u"hiçbir şey", 0), qsizetype(-1));
    // A miss leaves firstSearch false and lastCaret at the caret used. The same state still works
    // with a new needle.
    QVERIFY(!s.firstSearch);
    QCOMPARE(s.lastCaret, qsizetype(0));
    s.text = QStringLiteral("şey");
    // "şey" starts at offset 7 in "hiçbir şey".
    QCOMPARE(searchNext(s, u"hiçbir şey", 0), qsizetype(7));
}

void TestTextSearch::message()
{
    QCOMPARE(notFoundText(QStringLiteral("kalem")), QStringLiteral("Bulunamadı : \"kalem\""));
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
