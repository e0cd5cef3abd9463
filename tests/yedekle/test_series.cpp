// The series' names and counts, the template record byte for byte, the code
// page, and the checksum file as sha256sum writes and reads it.
#include "yedekle/Checksums.h"
#include "yedekle/Series.h"
#include "yedekle/YedekleTestKit.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ajanda::yedekle;

// Qt Test runs every private slot as a test; a slot ending in _data fills a table, and its partner
// slot runs once per row, reading the columns with QFETCH.
class TestSeries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesAndCounts_data();
    void namesAndCounts();
    void templateBytes();
    void templateRoundTrip();
    void damagedTemplates_data();
    void damagedTemplates();
    void consistency_data();
    void consistency();
    void codePage();
    void sumsFormat();
    void sumsReadBySha256sum();
    void sumsRefused_data();
    void sumsRefused();
};

void TestSeries::namesAndCounts_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("volume");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("last");
    // A length equal to one volume fills exactly one volume, so the last volume is full rather
    // than empty.
    QTest::newRow("one disk exactly") << kFloppyVolume << kFloppyVolume << qint64(1) << kFloppyVolume;
    // One byte past a full volume spills into a second volume that holds that single byte.
    QTest::newRow("one byte more") << kFloppyVolume + 1 << kFloppyVolume << qint64(2) << qint64(1);
    // Three million bytes need three volumes; the last holds 3,000,000 minus two full volumes,
    // which these numbers put at 120,270 bytes and so fix kFloppyVolume at 1,439,865.
    QTest::newRow("three million") << qint64(3000000) << kFloppyVolume << qint64(3) << qint64(120270);
    QTest::newRow("two full") << 2 * kFloppyVolume << kFloppyVolume << qint64(2) << kFloppyVolume;
    // An empty file gives no volumes, and namesAndCounts then skips the length checks.
    QTest::newRow("empty") << qint64(0) << kFloppyVolume << qint64(0) << qint64(0);
}

void TestSeries::namesAndCounts()
{
    QFETCH(qint64, length);
    QFETCH(qint64, volume);
    QFETCH(qint64, count);
    QFETCH(qint64, last);
    QCOMPARE(volumeCount(length, volume), count);
    if (count > 0) {
        // The last index gives the remainder and the index one past it gives 0; the loop then adds
        // every volume's length, which must equal the file length, so no byte is lost or counted
        // twice.
        QCOMPARE(volumeLength(length, volume, int(count - 1)), last);
        QCOMPARE(volumeLength(length, volume, int(count)), qint64(0));
        qint64 sum = 0;
        for (int k = 0; k < count; ++k)
            sum += volumeLength(length, volume, k);
        QCOMPARE(sum, length);
    }
    // The names do not depend on the row and are checked again for each row: the index becomes a
    // three-digit, zero-padded suffix, and the template and checksum files take .zbt and .sha256.
    QCOMPARE(volumeName(QStringLiteral("ajanda.mdb"), 0), QStringLiteral("ajanda.mdb.000"));
    QCOMPARE(volumeName(QStringLiteral("ajanda.mdb"), 12), QStringLiteral("ajanda.mdb.012"));
    QCOMPARE(volumeName(QStringLiteral("ajanda.mdb"), 345), QStringLiteral("ajanda.mdb.345"));
    QCOMPARE(templateName(QStringLiteral("ajanda.mdb")), QStringLiteral("ajanda.mdb.zbt"));
    QCOMPARE(sumsName(QStringLiteral("ajanda.mdb")), QStringLiteral("ajanda.mdb.sha256"));
}

void TestSeries::templateBytes()
{
    // 3,000,000 bytes in three volumes, a path with Turkish letters.
    const SeriesTemplate t{3000000, QStringLiteral("/ev/Ömer/şğı.mdb"), 3, 0};
    // The result tests false when the record cannot be written, so it is checked before it is
    // dereferenced.
    const auto bytes = encodeTemplate(t);
    QVERIFY(bytes);
    // Numbers are stored low byte first: 3,000,000 is 0x2DC6C0, written c0 c6 2d 00. The path
    // length counts characters, which equals bytes because Windows-1254 uses one byte per
    // character.
    const QByteArray expected = QByteArray::fromHex("c0c62d00") // 3,000,000
        + QByteArray::fromHex("1000")                            // 16 characters
        + QByteArray("/ev/\xd6mer/\xfe\xf0\xfd.mdb", 16)         // Windows-1254
        + QByteArray::fromHex("0300")                            // three volumes
        + QByteArray::fromHex("00000000");                       // first volume 0
    QCOMPARE(*bytes, expected);
    // The record is 28 bytes: 4 for the length, 2 for the path length, 16 path bytes, 2 for the
    // count and 4 for the first volume.
    QCOMPARE(bytes->size(), 4 + 2 + 16 + 2 + 4);
}

void TestSeries::templateRoundTrip()
{
    const SeriesTemplate t{kMaxSplitLength, QStringLiteral("/home/kullanıcı/İş Dosyaları/ajanda.mdb"), 1492, 0};
    const auto back = decodeTemplate(*encodeTemplate(t));
    QVERIFY(back);
    QCOMPARE(back->fileLength, t.fileLength);
    QCOMPARE(back->sourcePath, t.sourcePath);
    QCOMPARE(back->count, t.count);
    QCOMPARE(back->firstVolume, 0);

    // What the code page cannot hold, and lengths beyond the fields, are refused.
    QVERIFY(!encodeTemplate({100, QStringLiteral("/home/日本/a.mdb"), 2, 0}));
    QVERIFY(!encodeTemplate({kMaxSplitLength + 1, QStringLiteral("/a.mdb"), 2, 0}));
    // This path is 40,005 characters long.
    QVERIFY(!encodeTemplate({100, QStringLiteral("/") + QString(40000, QLatin1Char('a')) + QStringLiteral(".mdb"), 2, 0}));
}

void TestSeries::damagedTemplates_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The good record is 26 bytes: 6 of header, 14 path bytes for /ev/ajanda.mdb, then 2 for the
    // count and 4 for the first volume. Each row below damages it in one way.
    const QByteArray good = *encodeTemplate({3000000, QStringLiteral("/ev/ajanda.mdb"), 3, 0});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << good.left(good.size() - 1);
    QTest::newRow("header only") << good.left(6);
    // A trailing byte is refused, so the decoder must use up the record exactly.
    QTest::newRow("bytes left over") << good + QByteArray("x");
    QByteArray longer = good;
    longer[4] = char(0x40); // the path length runs past the end
    QTest::newRow("path length past the end") << longer;
    QByteArray shorter = good;
    // A path length of 5 reads /ev/a, takes the count and first volume from the rest of the path,
    // and leaves 9 bytes over.
    shorter[4] = char(0x05);
    QTest::newRow("path length too short") << shorter;
    QByteArray negative = good;
    // Byte 3 is the high byte of the little-endian length, so 0x80 there sets the sign bit of the
    // 32-bit value.
    negative[3] = char(0x80);
    QTest::newRow("negative length") << negative;
    QByteArray zeroPath = good;
    // A zero path length is refused even though bytes follow it.
    zeroPath[4] = 0;
    zeroPath[5] = 0;
    QTest::newRow("no path") << zeroPath;
}

void TestSeries::damagedTemplates()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!decodeTemplate(bytes));
}

void TestSeries::consistency_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("ok");
    QTest::newRow("right") << qint64(3000000) << "/ev/ajanda.mdb" << 3 << 0 << true;
    // A Windows path with a drive letter and backslashes still counts as absolute, so templates
    // that hold such paths stay accepted.
    QTest::newRow("earlier version's path") << qint64(3000000) << "C:\\Ajanda\\ajanda.mdb" << 3 << 0 << true;
    QTest::newRow("count too small") << qint64(3000000) << "/ev/ajanda.mdb" << 2 << 0 << false;
    QTest::newRow("count too large") << qint64(3000000) << "/ev/ajanda.mdb" << 4 << 0 << false;
    // A count that matches is still refused when the file fits on one volume, so a consistent
    // series spans at least two volumes.
    QTest::newRow("one volume") << kFloppyVolume << "/ev/ajanda.mdb" << 1 << 0 << false;
    QTest::newRow("first volume not 0") << qint64(3000000) << "/ev/ajanda.mdb" << 3 << 1 << false;
    // The stored path must be absolute, end in .mdb and have a name before that extension.
    QTest::newRow("relative path") << qint64(3000000) << "ev/ajanda.mdb" << 3 << 0 << false;
    QTest::newRow("not a database") << qint64(3000000) << "/ev/ajanda.txt" << 3 << 0 << false;
    QTest::newRow("bare extension") << qint64(3000000) << "/ev/.mdb" << 3 << 0 << false;
}

void TestSeries::consistency()
{
    QFETCH(qint64, length);
    QFETCH(QString, path);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(bool, ok);
    QCOMPARE(isConsistent({length, path, count, first}, kFloppyVolume), ok);
}

void TestSeries::codePage()
{
    const QString turkish = QStringLiteral("ÇçĞğİıÖöŞşÜü€");
    const auto bytes = toCp1254(turkish);
    QVERIFY(bytes);
    // Each Turkish letter and the euro sign map to one byte in Windows-1254, and decoding those
    // bytes gives the text back.
    QCOMPARE(*bytes, QByteArray("\xc7\xe7\xd0\xf0\xdd\xfd\xd6\xf6\xde\xfe\xdc\xfc\x80"));
    QCOMPARE(fromCp1254(*bytes), turkish);
    // The Latin-1 letters whose places hold Turkish ones are not in the code page.
    QVERIFY(!toCp1254(QStringLiteral("Ð")));
    QVERIFY(!toCp1254(QStringLiteral("þ")));
    // 0x81 has no character in the code page, so it decodes to U+FFFD, the replacement character.
    QCOMPARE(fromCp1254(QByteArray("\x81")), QString(QChar(0xFFFD)));
}

void TestSeries::sumsFormat()
{
    const QByteArray a(64, 'a'), b(64, 'b'), c(64, 'c');
    const QList<SumLine> lines{{a, QStringLiteral("ajanda.mdb.000")},
                               {b, QStringLiteral("İş.mdb")},
                               {c, QStringLiteral("ters\\bölü.mdb")}};
    const QByteArray text = formatSums(lines);
    // Each line is the sum, two spaces and the name, the way sha256sum writes in text mode.
    QVERIFY(text.startsWith(QByteArray(a + "  ajanda.mdb.000\n")));
    // In a name with a backslash, the backslash is doubled and the line starts with a backslash,
    // the escape sha256sum uses; parsing undoes it.
    QVERIFY(text.contains(QByteArray("\\" + c + "  ters\\\\b")));
    QCOMPARE(*parseSums(text), lines);
    QCOMPARE(sumFor(lines, QStringLiteral("İş.mdb")), b);
    // sumFor gives an empty array for a name that is not in the list.
    QVERIFY(sumFor(lines, QStringLiteral("yok.mdb")).isEmpty());
    // The binary-mode mark is read too.
    QCOMPARE(parseSums(a + " *x.mdb\n")->first().name, QStringLiteral("x.mdb"));
}

void TestSeries::sumsReadBySha256sum()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sha256sum"));
    if (tool.isEmpty())
        QSKIP("sha256sum is not installed");
    // The checksum file names the pieces without a directory, so sha256sum must run inside the
    // temporary directory.
    QTemporaryDir dir;
    const QByteArray one("birinci parça"), two("ikinci parça");
    QVERIFY(testing::writeBytes(dir.filePath("a.mdb.000"), one));
    QVERIFY(testing::writeBytes(dir.filePath("a.mdb.001"), two));
    Sha256 s1, s2;
    s1.add(one.constData(), one.size());
    s2.add(two.constData(), two.size());
    QVERIFY(testing::writeBytes(dir.filePath("a.mdb.sha256"),
                                formatSums({{s1.hex(), QStringLiteral("a.mdb.000")}, {s2.hex(), QStringLiteral("a.mdb.001")}})));
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(tool, {QStringLiteral("-c"), QStringLiteral("a.mdb.sha256")});
    // The test waits up to 30 seconds; exit code 0 means each listed piece matched its sum.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // Changing one piece after the sums were written must make the check fail.
    QVERIFY(testing::writeBytes(dir.filePath("a.mdb.001"), "değişti"));
    p.start(tool, {QStringLiteral("-c"), QStringLiteral("a.mdb.sha256")});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.exitCode() != 0);
}

void TestSeries::sumsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("short sum") << QByteArray("abc  x.mdb\n");
    QTest::newRow("not hexadecimal") << QByteArray(64, 'g') + "  x.mdb\n";
    // A single space is refused unless the binary-mode asterisk follows it.
    QTest::newRow("one space") << QByteArray(64, 'a') + " x.mdb\n";
    // A line with no name after the separator is refused.
    QTest::newRow("no name") << QByteArray(64, 'a') + "  \n";
}

void TestSeries::sumsRefused()
{
    QFETCH(QByteArray, text);
    QVERIFY(!parseSums(text));
}

QTEST_GUILESS_MAIN(TestSeries)
#include "test_series.moc"
