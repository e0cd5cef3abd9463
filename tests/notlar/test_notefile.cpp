// Reading and writing a note's file: the two encodings, the line breaks,
// the size limit and a write that fails part way.
#include "notlar/NoteFile.h"

#include "support/TestKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace ajanda;
using namespace ajanda::notlar;

// Declared so that both enums can be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(ajanda::notlar::Encoding)
Q_DECLARE_METATYPE(ajanda::notlar::LineBreak)

class TestNoteFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodesAndWritesBack_data();
    void decodesAndWritesBack();
    void everyByteSurvivesWindows1254();
    void sizeWithoutEncoding_data();
    void sizeWithoutEncoding();
    void charactersOutsideTheCodePageSwitchToUtf8();
    void limitAtAndOverTheLimit_data();
    void limitAtAndOverTheLimit();
    void missingFileAndFolder();
    void unchangedNoteSavesIdenticalBytes();
    void failedWriteKeepsTheOldFile();
    void writeIntoMissingFolderFails();

private:
    // One temporary folder shared by the tests of this class, each using its own file names.
    // failedWriteKeepsTheOldFile makes its own folder so that its file listing sees only its own
    // file.
    QTemporaryDir m_dir;
};

// Each row is decoded, then encoded back to exactly the same bytes, and encodedSize must equal the
// byte count.
void TestNoteFile::decodesAndWritesBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<LineBreak>("lineBreak");

    QTest::newRow("utf-8, LF") << QByteArray("şu\nbu\n") << QStringLiteral("şu\nbu\n") << Encoding::Utf8
                               << LineBreak::Lf;
    // A file with no final break still reports CR LF, while the decoded text holds plain \n.
    QTest::newRow("utf-8, CR LF, no last break")
        << QByteArray("İlk\r\nİkinci") << QStringLiteral("İlk\nİkinci") << Encoding::Utf8 << LineBreak::CrLf;
    // The byte-order mark stays in the text as U+FEFF, so writing the text back reproduces it.
    QTest::newRow("utf-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBFçay\r\n") << (QChar(0xFEFF) + QStringLiteral("çay\n")) << Encoding::Utf8
        << LineBreak::CrLf;
    // These bytes are not valid UTF-8, and the row expects them to be read as Windows-1254.
    QTest::newRow("windows-1254 Turkish letters")
        << QByteArray("\xDE\xFE\xD0\xF0\xDD\xFD\xC7\xE7\xD6\xF6\xDC\xFC\r\n\x80")
        << QStringLiteral("ŞşĞğİıÇçÖöÜü\n€") << Encoding::Windows1254 << LineBreak::CrLf;
    QTest::newRow("old Mac line ends") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n") << Encoding::Utf8
                                       << LineBreak::Cr;
    // Empty input reports UTF-8 with LF breaks.
    QTest::newRow("empty") << QByteArray() << QString() << Encoding::Utf8 << LineBreak::Lf;
    QTest::newRow("pure ASCII") << QByteArray("abc") << QStringLiteral("abc") << Encoding::Utf8 << LineBreak::Lf;
}

void TestNoteFile::decodesAndWritesBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(LineBreak, lineBreak);
    const DecodedText d = decodeText(bytes);
    QCOMPARE(d.text, text);
    QCOMPARE(d.format.encoding, encoding);
    QCOMPARE(d.format.lineBreak, lineBreak);
    QCOMPARE(encodeText(d.text, d.format), bytes);
    QCOMPARE(encodedSize(d.text, d.format), qint64(bytes.size()));
}

void TestNoteFile::everyByteSurvivesWindows1254()
{
    // Bytes that are no text at all: every value, the code page's gaps and
    // a NUL included (line breaks only as CR LF, so they read back alike).
    QByteArray bytes;
    // Every byte value except CR and LF, then a single CR LF at the end, so the detected break is
    // CR LF and all breaks read back the same.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += char(b);
    bytes += "\r\n";
    const DecodedText d = decodeText(bytes);
    // Input that is not UTF-8 must be read as Windows-1254 and must come back byte for byte.
    QCOMPARE(d.format.encoding, Encoding::Windows1254);
    QCOMPARE(encodeText(d.text, d.format), bytes);
    QCOMPARE(encodedSize(d.text, d.format), qint64(bytes.size()));
}

void TestNoteFile::sizeWithoutEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("abc\ndef");
    QTest::newRow("two-byte letters") << QStringLiteral("ğüşiöç\n\n");
    QTest::newRow("three bytes and a surrogate pair") << (QStringLiteral("€ ") + QString::fromUtf8("\xF0\x9F\x98\x80"));
}

void TestNoteFile::sizeWithoutEncoding()
{
    QFETCH(QString, text);
    // encodedSize must match the real encoded length in all four combinations; with CR LF each
    // break counts two bytes.
    for (const LineBreak lb : {LineBreak::Lf, LineBreak::CrLf})
        for (const Encoding e : {Encoding::Utf8, Encoding::Windows1254}) {
            const TextFormat f{e, lb};
            QCOMPARE(encodedSize(text, f), qint64(encodeText(text, f).size()));
        }
}

void TestNoteFile::charactersOutsideTheCodePageSwitchToUtf8()
{
    const TextFormat old{Encoding::Windows1254, LineBreak::CrLf};
    // Every character here fits the code page, so the old Windows-1254 format is kept.
    QCOMPARE(effectiveFormat(QStringLiteral("Şeker € ? ı"), old).encoding, Encoding::Windows1254);
    const QString pasted = QStringLiteral("Onay ✓ ve ş");
    // One character outside the code page switches the encoding to UTF-8 but keeps the old line
    // break, and the result decodes back to the pasted text.
    const TextFormat f = effectiveFormat(pasted, old);
    QCOMPARE(f.encoding, Encoding::Utf8);
    QCOMPARE(f.lineBreak, LineBreak::CrLf);
    QCOMPARE(decodeText(encodeText(pasted, f)).text, pasted);
}

void TestNoteFile::limitAtAndOverTheLimit_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opens");
    // Lines of Turkish letters ending in CR LF, in each encoding.
    const QByteArray utf8 = QByteArray("şğüöçı\r\n");
    const QByteArray cp = QByteArray("\xDE\xF0\xFC\xF6\xE7\xFD\xDDx\r\n");
    QTest::newRow("utf-8 at the limit") << utf8 << Encoding::Utf8 << kMaxFileBytes << true;
    QTest::newRow("utf-8 one over") << utf8 << Encoding::Utf8 << kMaxFileBytes + 1 << false;
    QTest::newRow("windows-1254 at the limit") << cp << Encoding::Windows1254 << kMaxFileBytes << true;
    QTest::newRow("windows-1254 one over") << cp << Encoding::Windows1254 << kMaxFileBytes + 1 << false;
}

void TestNoteFile::limitAtAndOverTheLimit()
{
    QFETCH(QByteArray, unit);
    QFETCH(Encoding, encoding);
    QFETCH(qint64, size);
    QFETCH(bool, opens);
    QByteArray bytes;
    // Whole units are added while they fit, then 'x' pads to the exact size. With the 14-byte unit
    // and a size of 30, that is two units and two 'x'.
    while (bytes.size() + unit.size() <= size)
        bytes += unit;
    while (bytes.size() < size)
        bytes += 'x'; // ASCII fill keeps either encoding valid
    QCOMPARE(qint64(bytes.size()), size);
    const QString path = m_dir.filePath(QStringLiteral("limit.txt"));
    QVERIFY(testkit::writeFile(path, bytes));

    const ReadResult r = readNoteFile(path);
    // Over the limit only the status matters, so the test ends there.
    if (!opens) {
        QCOMPARE(r.status, ReadResult::TooLarge);
        return;
    }
    QCOMPARE(r.status, ReadResult::Ok);
    QCOMPARE(r.decoded.format.encoding, encoding);
    QCOMPARE(r.decoded.format.lineBreak, LineBreak::CrLf);
    // Writing a copy must give the same bytes, which proves that a file at the limit can be saved
    // and reopened.
    const QString copy = m_dir.filePath(QStringLiteral("limit-copy.txt"));
    QVERIFY(writeNoteFile(copy, r.decoded.text, r.decoded.format).ok);
    QCOMPARE(testkit::readFile(copy), bytes);
    QCOMPARE(readNoteFile(copy).status, ReadResult::Ok); // what was saved opens again
}

void TestNoteFile::missingFileAndFolder()
{
    QCOMPARE(readNoteFile(m_dir.filePath(QStringLiteral("yok.txt"))).status, ReadResult::NotFound);
    // A folder path is reported as NotFound, the same as a missing file.
    QCOMPARE(readNoteFile(m_dir.path()).status, ReadResult::NotFound);
}

void TestNoteFile::unchangedNoteSavesIdenticalBytes()
{
    const QString path = m_dir.filePath(QStringLiteral("same.txt"));
    const QByteArray bytes("birinci satır\r\nikinci satır\r\n");
    QVERIFY(testkit::writeFile(path, bytes));
    // Three rounds of reading and writing the same file; any drift in encoding or line breaks
    // would show up as changed bytes.
    for (int round = 0; round < 3; ++round) {
        const ReadResult r = readNoteFile(path);
        QCOMPARE(r.status, ReadResult::Ok);
        QVERIFY(writeNoteFile(path, r.decoded.text, r.decoded.format).ok);
        QCOMPARE(testkit::readFile(path), bytes);
    }
}

void TestNoteFile::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    const QByteArray old("eski ve sağlam\n");
    QVERIFY(testkit::writeFile(path, old));

    // A file size limit makes the write fail part way, as a full disk does.
    struct rlimit saved {};
    // The current limit is saved so that it can be restored right after the write.
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // SIGXFSZ is ignored so that going over the limit makes the write fail with an error instead
    // of ending the test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 4096 bytes is well below the 20000 characters written, so the write must stop part way.
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const WriteResult r = writeNoteFile(path, QString(20000, u'y'), TextFormat{});
    // The limit is restored before any check, because a failing QVERIFY returns early and would
    // leave the limit in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(testkit::readFile(path), old);
    // Only old.txt remains, hidden files included, so the failed write leaves no other file behind
    // in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});
}

void TestNoteFile::writeIntoMissingFolderFails()
{
    // The folder "yok" is never created, so the write has to fail and report an error text.
    const WriteResult r = writeNoteFile(m_dir.filePath(QStringLiteral("yok/not.txt")), u"metin", TextFormat{});
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
}

QTEST_GUILESS_MAIN(TestNoteFile)
#include "test_notefile.moc"
