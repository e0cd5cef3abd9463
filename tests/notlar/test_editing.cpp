// Note slots, "&Sil", the date and time text and the rules for where a
// note is saved.
#include "notlar/Editing.h"
#include "notlar/NoteSlots.h"

#include <QTest>

using namespace ajanda::notlar;

class TestEditing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void slotsStartAtTwoAndReuseTheLowest();
    void deletion_data();
    void deletion();
    void dateTime();
    void saveRules();
    void closeQuestion();
};

void TestEditing::slotsStartAtTwoAndReuseTheLowest()
{
    // Numbers are handed out from 2 upward, and the lowest free one is reused. After releasing 3,
    // take gives 3 again and then 5, because 4 is still held.
    NoteSlots s;
    QCOMPARE(s.openNotes(), 0);
    QCOMPARE(s.take(), 2);
    QCOMPARE(s.take(), 3);
    QCOMPARE(s.take(), 4);
    QCOMPARE(NoteSlots::untitledCaption(2), QStringLiteral("yeni-2"));
    s.release(3);
    s.release(1); // the hidden note stays
    // Three taken minus the released 3 leaves 2. Releasing 1 does not change that count, yet
    // isOpen(1) stays true.
    QCOMPARE(s.openNotes(), 2);
    QCOMPARE(s.take(), 3);
    QCOMPARE(s.take(), 5);
    QVERIFY(s.isOpen(1));
}

void TestEditing::deletion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    // The two selection ends may come in either order: 4 and 1 give start 1, length 3. An empty
    // selection covers the next character, which is two code units for CR LF and for a surrogate
    // pair, and nothing at the end of the text.
    QTest::newRow("one character") << QStringLiteral("abc") << 1 << 1 << 1 << 1;
    QTest::newRow("selection") << QStringLiteral("abcdef") << 4 << 1 << 1 << 3;
    QTest::newRow("at the end nothing") << QStringLiteral("abc") << 3 << 3 << 3 << 0;
    QTest::newRow("CR LF as one") << QStringLiteral("a\r\nb") << 1 << 1 << 1 << 2;
    QTest::newRow("line break") << QStringLiteral("a\nb") << 1 << 1 << 1 << 1;
    QTest::newRow("surrogate pair") << (QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80")) << 1 << 1 << 1 << 2;
    QTest::newRow("empty") << QString() << 0 << 0 << 0 << 0;
}

void TestEditing::deletion()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(int, start);
    QFETCH(int, length);
    const Range r = deletionRange(text, selStart, selEnd);
    QCOMPARE(r.start, qsizetype(start));
    QCOMPARE(r.length, qsizetype(length));
}

void TestEditing::dateTime()
{
    // The day has no leading zero, the month and hour have two digits, and the seconds are
    // dropped.
    QCOMPARE(dateTimeText(QDateTime(QDate(2026, 3, 8), QTime(9, 5, 41))), QStringLiteral("8.03.2026 09:05"));
}

void TestEditing::saveRules()
{
    // Only a .txt suffix saves without asking, in any letter case. An empty path always asks.
    QVERIFY(savesWithoutAsking(QStringLiteral("/ev/not.txt")));
    QVERIFY(savesWithoutAsking(QStringLiteral("/ev/NOT.TXT")));
    QVERIFY(!savesWithoutAsking(QStringLiteral("/ev/not.md")));
    QVERIFY(!savesWithoutAsking(QString()));
    QCOMPARE(proposedSaveName(QString()), QStringLiteral("yeni.txt"));
    QCOMPARE(proposedSaveName(QStringLiteral("/ev/a.log")), QStringLiteral("/ev/a.log"));
    QCOMPARE(withDefaultSuffix(QStringLiteral("/ev/mektup")), QStringLiteral("/ev/mektup.txt"));
    QCOMPARE(withDefaultSuffix(QStringLiteral("/ev/mektup.md")), QStringLiteral("/ev/mektup.md"));
    // An empty name stays empty and gets no suffix.
    QCOMPARE(withDefaultSuffix(QString()), QString());
    QVERIFY(NoteSlots::isUntitled(QStringLiteral("yeni-4")));
    QVERIFY(!NoteSlots::isUntitled(QStringLiteral("/ev/yeni.txt")));
}

void TestEditing::closeQuestion()
{
    QCOMPARE(ajanda::notlar::closeQuestion(QStringLiteral("yeni-2")),
             QStringLiteral("[yeni-2] notu değiştirildi.\nDeğişiklikler kaydedilsin mi?"));
}

QTEST_GUILESS_MAIN(TestEditing)
#include "test_editing.moc"
