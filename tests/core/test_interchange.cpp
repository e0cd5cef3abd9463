/*
 * Exercises the text-import helpers: ByteLineReader splitting bytes into numbered lines,
 * decodeText choosing a character set, looksLikeText sniffing a device, the format-error builder,
 * and the question that offers to skip unreadable lines. readAll wraps the input in a read-only
 * QBuffer and drains the reader. After each returned line it records the reader's line number and
 * cut flag, and once reading ends it records the byte order mark flag and the final position. Each
 * data-driven check pairs a _data slot with the slot of the same name through QFETCH.
 */
#include "core/Interchange.h"

#include "core/Messenger.h"
#include "support/AgendaFixture.h"

#include <QBuffer>
#include <QTest>

using namespace ajanda;
using namespace ajanda::core;

namespace {

// Collected results: lines, numbers and cut get one entry per returned line, so the same index
// describes the same line in all three.
struct Read {
    QList<QByteArray> lines;
    QList<qint64> numbers;
    QList<bool> cut;
    bool bom = false;
    // Reader position once reading has stopped; lineEnds compares it with the input size to show
    // that every byte, final line end included, was consumed.
    qint64 consumed = 0;
};

// maxLine defaults to 1 << 20 = 1,048,576 bytes, longer than any line in the data rows, so only
// overlongLineIsCut passes a limit small enough to cut.
Read readAll(const QByteArray& bytes, qsizetype maxLine = 1 << 20)
{
    // QBuffer needs a pointer to a modifiable QByteArray, so the const input is copied; the copy
    // is declared first and so is destroyed after the buffer that points at it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ByteLineReader reader(buffer, maxLine);
    Read r;
    QByteArray line;
    while (reader.next(line)) {
        r.lines << line;
        // lineNumber and lastLineCut are read right after next returns, so they describe the line
        // just handed back, not the next one.
        r.numbers << reader.lineNumber();
        r.cut << reader.lastLineCut();
    }
    // The mark flag and position are read only after the loop, once the reader has seen the whole
    // input.
    r.bom = reader.hadUtf8Bom();
    r.consumed = reader.position();
    return r;
}

} // namespace

class TestInterchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("expected");

        using L = QList<QByteArray>;
        QTest::newRow("empty file") << QByteArray() << L{};
        QTest::newRow("lf") << QByteArray("a\nb\n") << L{"a", "b"};
        QTest::newRow("no final end") << QByteArray("a\nb") << L{"a", "b"};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << L{"a", "b"};
        // Trace: "a\r\n" ends a, "\n" gives an empty line, "b\r" ends b, the second "\r" gives
        // another empty line, and "c" ends at end of input, making five lines; CR CR is two line
        // ends, not one.
        QTest::newRow("mixed, empty lines kept") << QByteArray("a\r\n\nb\r\rc") << L{"a", "", "b", "", "c"};
        // A lone line end yields one empty line, while the empty file above yields none.
        QTest::newRow("only an end") << QByteArray("\r\n") << L{""};
        // A CR LF pair cut by the read block is still one line end.
        QByteArray split(64 * 1024 - 1, 'x');
        // 65,535 x's put the CR at byte 65,535, the last of the first 64 KiB block, and the LF
        // first in the next; reading them as two ends would insert an empty line before "z".
        split += "\r\nz";
        QTest::newRow("crlf across blocks") << split << L{QByteArray(64 * 1024 - 1, 'x'), "z"};
        // 204,800 bytes span several 64 KiB blocks but stay under the 1 MiB default limit, so the
        // line comes back whole.
        QByteArray longLine(200 * 1024, 'y');
        longLine += "\nend";
        QTest::newRow("line longer than a block") << longLine << L{QByteArray(200 * 1024, 'y'), "end"};
    }

    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, expected);
        const Read r = readAll(bytes);
        QCOMPARE(r.lines, expected);
        // Line numbers start at 1 and rise by one for each returned line, empty lines included.
        for (qsizetype i = 0; i < r.numbers.size(); ++i)
            QCOMPARE(r.numbers.at(i), i + 1);
        QCOMPARE(r.consumed, qint64(bytes.size()));
    }

    void byteOrderMarkOnlyAtStart()
    {
        // The mark appears at the start and again right after the first line end; only the leading
        // one is removed and reported.
        const Read r = readAll("\xEF\xBB\xBF" "ad;soyad\n\xEF\xBB\xBF" "x\n");
        QVERIFY(r.bom);
        QCOMPARE(r.lines, (QList<QByteArray>{"ad;soyad", "\xEF\xBB\xBF" "x"}));
        // Without a leading mark the flag stays false.
        QVERIFY(!readAll("ad\n").bom);
    }

    // A file without line ends does not grow one line without bound: the
    // line is cut, marked, and the next line is read whole.
    void overlongLineIsCut()
    {
        QByteArray bytes(300 * 1024, 'q');
        bytes += "\nsonraki\n";
        // The first line is 307,200 bytes against a limit of 1000.
        const Read r = readAll(bytes, 1000);
        QCOMPARE(r.lines.size(), 2);
        // Only the first 1000 bytes are kept; the other 306,200 before the line end are dropped,
        // not returned as extra lines, which is why exactly two lines come back.
        QCOMPARE(r.lines.at(0), QByteArray(1000, 'q'));
        QCOMPARE(r.cut, (QList<bool>{true, false}));
        QCOMPARE(r.lines.at(1), QByteArray("sonraki"));
        QCOMPARE(r.numbers.at(1), qint64(2));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("expected");

        // One text serves both as UTF-8 and in a single-byte form, so each guessing row must
        // decode to the same string.
        const QString turkish = QStringLiteral("Şükrü Öğüt, İğdır ılıca");
        // An empty charset makes decodeText guess; both guessing rows expect the known flag to be
        // true.
        QTest::newRow("utf-8 guessed") << turkish.toUtf8() << QString() << true << turkish;
        // The same text in single-byte form; the guess has to pick that encoding over UTF-8 to
        // give the expected string.
        QTest::newRow("cp1254 guessed") << QByteArray("\xDE\xFCkr\xFC \xD6\xF0\xFCt, \xDD\xF0" "d\xFDr \xFDl\xFD" "ca")
                                        << QString() << true << turkish;
        QTest::newRow("iso-8859-9 named") << QByteArray("\xDE\xFCkr\xFC") << "ISO-8859-9" << true
                                          << QStringLiteral("Şükrü");
        QTest::newRow("windows-1254 named") << QByteArray("\xFD\xF0") << "windows-1254" << true
                                            << QStringLiteral("ığ");
        // Charset names match regardless of letter case.
        QTest::newRow("utf-8 named, lower case") << QStringLiteral("ğ").toUtf8() << "utf-8" << true
                                                 << QStringLiteral("ğ");
        // An unknown name yields an empty string and clears the known flag.
        QTest::newRow("unknown charset") << QByteArray("abc") << "x-klingon" << false << QString();
    }

    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, charset);
        QFETCH(bool, known);
        QFETCH(QString, expected);
        // isKnown starts as the opposite of the expected value, so the check proves decodeText
        // wrote the flag rather than leaving it alone.
        bool isKnown = !known;
        QCOMPARE(decodeText(bytes, charset, &isKnown), expected);
        QCOMPARE(isKnown, known);
    }

    void textOrNot()
    {
        QByteArray text("BEGIN:VCARD\r\n");
        // The explicit length of 18 (15 letters plus three NUL bytes) keeps the embedded NULs,
        // which the char-pointer constructor alone would stop at.
        QByteArray binary("SQLite format 3\0\0\0", 18);
        QBuffer a(&text), b(&binary);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        QVERIFY(looksLikeText(a));
        QVERIFY(!looksLikeText(b));
        // looksLikeText must leave the device at position 0, so a reader started afterwards sees
        // the first bytes.
        QCOMPARE(a.pos(), qint64(0));
    }

    void formatErrorNamesFileAndLine()
    {
        const db::DbError e = notExpectedFormat(QStringLiteral("rehber.vcf"), QStringLiteral("kart bitmiyor"), 12);
        QCOMPARE(e.number(), NotExpectedFormat);
        // The message joins the error number, the file name, the reason and the line number in
        // parentheses.
        QCOMPARE(e.numbered(), QStringLiteral("3274  rehber.vcf dosyası beklenen biçimde değil: kart bitmiyor "
                                              "(12. satır)"));
    }

    // The question lists ten problems and counts the rest; "Hayır" is its
    // default, and only "Evet" goes on.
    void skipQuestion()
    {
        // agenda = false gives a fixture without an open agenda; only its recording messenger is
        // used here.
        testkit::AgendaFixture fixture(testkit::AgendaFixture::Options{.agenda = false});
        QList<LineProblem> problems;
        for (int i = 1; i <= 12; ++i)
            problems << LineProblem{i * 10, QStringLiteral("tarih geçersiz")};
        // Answers are used in order: the first question gets No and the second Yes.
        fixture.messages().answers = {Answer::No, Answer::Yes};
        QVERIFY(!askToSkipBadLines(problems, 5));
        QVERIFY(askToSkipBadLines(problems.mid(0, 1), 5));
        // Entry 0 is the first question, the one built from all twelve problems.
        const auto& asked = fixture.messages().entries.at(0);
        QCOMPARE(asked.defaultAnswer, Answer::No);
        QVERIFY(asked.text.contains(QStringLiteral("100. satır: tarih geçersiz")));
        QVERIFY(!asked.text.contains(QStringLiteral("110. satır")));
        // 12 problems minus 10 listed leaves the 2 counted here.
        QVERIFY(asked.text.contains(QStringLiteral("ve 2 sorun daha")));
        // The second argument, 5, is the number of records read, and it appears in the question.
        QVERIFY(asked.text.contains(QStringLiteral("Okunabilen 5 kayıt")));
    }
};

QTEST_GUILESS_MAIN(TestInterchange)
#include "test_interchange.moc"
