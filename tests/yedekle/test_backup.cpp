// Backing up into a folder: the single verified copy and its questions, the
// series of volumes with its template and sums, compaction in place, and
// restoring with every refusal leaving the target as it was.
#include "yedekle/Backup.h"
#include "yedekle/Restore.h"
#include "yedekle/YedekleTestKit.h"

#include "support/TestKit.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ajanda;
using namespace ajanda::yedekle;
using namespace ajanda::yedekle::testing;

namespace {
// Volume size for every split in these tests, 65536 bytes; a file of 65536 bytes or less is
// refused as too small to split, while 65537 bytes gives two volumes of 65536 and 1 bytes.
constexpr qint64 kVolume = 64 * 1024; // small volumes keep the files small
}

// Each private slot is one test case that Qt Test runs between init and cleanup, so every case
// gets a fresh temporary folder and a fresh scripted messenger.
class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and before every data row of a data-driven
    // one.
    void init();
    // Qt Test calls this after every test function, even when a check in it failed.
    void cleanup();

    void copyIntoFolder();
    // Each row added here runs copyAsksBeforeReplacing once, with that row's answer to the replace
    // question.
    void copyAsksBeforeReplacing_data();
    void copyAsksBeforeReplacing();
    void copyRefusals();
    void lockedSourceIsRefused();

    void splitAroundTheVolumeSize_data();
    void splitAroundTheVolumeSize();
    void splitWritesSeriesAndRestoresIt();
    void splitRefusals();
    void seriesFailingMidwayLeavesNothing();

    void compactionInPlace();

    void restoreToBothTargets();
    void restoreAsksBeforeReplacing();
    void templateOfAnEarlierVersion();
    void damagedSeriesIsRefused_data();
    void damagedSeriesIsRefused();
    void restoreOfNoDatabaseIsRefused();
    void restoreIntoLockedTargetIsRefused();

private:
    // Resolves a relative name inside the current temporary folder; valid only between init and
    // cleanup, since cleanup destroys m_dir.
    QString path(const QString& rel) const { return m_dir->filePath(rel); }
    // A series of `source` in folder "yedek", by the program's own routine.
    QString makeSeries(const QString& source)
    {
        // The routine is given an existing folder, so it is created first.
        QDir().mkpath(path("yedek"));
        // Drops any answers the calling test scripted earlier, so none of them is consumed by a
        // question the split might ask.
        m_rec->answers.clear();
        // Any outcome other than Done yields an empty string, which callers check with isEmpty
        // before using the template path.
        if (splitToVolumes({source, path("yedek"), false, kVolume}) != Outcome::Done)
            return {};
        // The template file lands in "yedek" beside the volumes, named by templateName from the
        // source's file name alone.
        return path("yedek/") + templateName(QFileInfo(source).fileName());
    }

    // Held by pointer so cleanup can destroy it, and with it the temporary folder and everything
    // the test wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testkit::TestHome> m_home;
    // Not owning: the messenger it points to belongs to whatever setMessenger installed, so it is
    // nulled once cleanup swaps that messenger out.
    ScriptedMessenger* m_rec = nullptr;
    // The messenger that was current before init; cleanup installs it again.
    std::unique_ptr<core::Messenger> m_old;
};

void TestBackup::init()
{
    // Set up before the temporary folder and messenger; cleanup resets them in the opposite order.
    m_home = std::make_unique<testkit::TestHome>();
    m_dir = std::make_unique<QTemporaryDir>();
    auto rec = std::make_unique<ScriptedMessenger>();
    m_rec = rec.get();
    // Ownership of the scripted messenger passes here, while m_rec keeps a raw pointer to it for
    // the test's checks.
    m_old = core::setMessenger(std::move(rec));
    // Every test finds a "kaynak" folder ready for its source files.
    QDir().mkpath(path("kaynak"));
}

void TestBackup::cleanup()
{
    // Putting the old messenger back drops the scripted one, which is why m_rec must not be used
    // after this line.
    core::setMessenger(std::move(m_old));
    m_rec = nullptr;
    // Destroying the QTemporaryDir removes the folder and its contents.
    m_dir.reset();
    m_home.reset();
}

void TestBackup::copyIntoFolder()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 50);
    QDir().mkpath(path("hedef"));
    qint64 seen = 0;
    // The target folder is written with a trailing slash here, and the progress callback adds up
    // each chunk it is given, so the total can be compared with the source size.
    QCOMPARE(copyToFolder({source, path("hedef/"), false}, [&](qint64 n) { seen += n; }), Outcome::Done);
    QCOMPARE(bytesOf(path("hedef/ajanda.mdb")), bytesOf(source));
    // Every byte copied must be reported to the callback exactly once.
    QCOMPARE(seen, QFileInfo(source).size());
    QCOMPARE(entries(path("hedef")), QStringList{"ajanda.mdb"}); // no temporary file left
    QVERIFY(m_rec->entries.isEmpty());                           // a new file: nothing asked
}

void TestBackup::copyAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes replaces") << true;
    QTest::newRow("no keeps") << false;
}

void TestBackup::copyAsksBeforeReplacing()
{
    QFETCH(bool, answer);
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 30);
    // The existing target is the 10-byte text "eski yedek", which is why the question below must
    // show "Boyut:10".
    QVERIFY(writeBytes(path("hedef/ajanda.mdb"), "eski yedek"));
    // A single scripted answer; the size check after the call proves exactly one question was
    // asked.
    m_rec->answers = {answer ? core::Answer::Yes : core::Answer::No};
    // This time the folder has no trailing slash; Yes must give Done and No must give Cancelled.
    QCOMPARE(copyToFolder({source, path("hedef"), false}), answer ? Outcome::Done : Outcome::Cancelled);
    QCOMPARE(m_rec->entries.size(), 1);
    const auto& q = m_rec->entries.first();
    QCOMPARE(q.title, QStringLiteral("Onay"));
    QCOMPARE(q.defaultAnswer, core::Answer::No);
    QVERIFY(q.text.startsWith(QStringLiteral("Varolan bu dosyanın :\n") + source + QStringLiteral("\nBoyut:")));
    QVERIFY(q.text.contains(QStringLiteral("\n\nBu dosya üzerine :\n") + path("hedef/ajanda.mdb") + QStringLiteral("\nBoyut:10\nTarih:")));
    QVERIFY(q.text.endsWith(QStringLiteral("\n\n\nKopyalanmasını onaylıyor musunuz ?")));
    // Answering No must leave the old 10 bytes in place.
    QCOMPARE(bytesOf(path("hedef/ajanda.mdb")), answer ? bytesOf(source) : QByteArray("eski yedek"));
    QCOMPARE(entries(path("hedef")), QStringList{"ajanda.mdb"});
}

void TestBackup::copyRefusals()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 5);
    // The same file as source and target.
    try {
        // The source's own folder as target makes target and source the same file, which must
        // raise a Refusal carrying sameFileMessage.
        copyToFolder({source, path("kaynak"), false});
        QFAIL("same file copied");
    } catch (const Refusal& r) {
        QCOMPARE(r.text(), sameFileMessage());
    }
    // A missing source is error 76.
    try {
        // "kaynak/.." resolves to the temporary root; a missing source raises a CopyError with
        // code 76 rather than a Refusal.
        copyToFolder({path("kaynak/yok.mdb"), path("kaynak/.."), false});
        QFAIL("missing file copied");
    } catch (const CopyError& e) {
        QCOMPARE(e.code(), 76);
        QVERIFY(e.message().startsWith(QStringLiteral("Kaynak dosya bulunamadı\n")));
    }
    // Only database files.
    QVERIFY(writeBytes(path("kaynak/not.txt"), "x"));
    // A file that is not a database is refused before any copying starts.
    QVERIFY_THROWS_EXCEPTION(Refusal, copyToFolder({path("kaynak/not.txt"), path("."), false}));
    // The refusals left nothing new beside the two source files.
    QCOMPARE(entries(path("kaynak")), QStringList({"ajanda.mdb", "not.txt"}));
}

void TestBackup::lockedSourceIsRefused()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 5);
    QDir().mkpath(path("hedef"));
    // Starts a sleeping process and writes its process id and host name into the source's lock
    // file; the destructor at the end of this function kills it and removes that file.
    ForeignLock held(source); // the main program has it open
    // The same held lock must stop all three operations, a copy, a split with 4096-byte volumes
    // and a compaction, each with inUseMessage under the title "Hata".
    for (int kind = 0; kind < 3; ++kind) {
        try {
            if (kind == 0)
                copyToFolder({source, path("hedef"), false});
            else if (kind == 1)
                splitToVolumes({source, path("hedef"), false, 4096});
            else
                compactInPlace(source);
            QFAIL("a file in use was read");
        } catch (const Refusal& r) {
            QCOMPARE(r.text(), inUseMessage());
            QCOMPARE(r.title(), QStringLiteral("Hata"));
        }
    }
    // None of the three refused operations wrote anything into the target folder.
    QVERIFY(entries(path("hedef")).isEmpty());
}

void TestBackup::splitAroundTheVolumeSize_data()
{
    QTest::addColumn<qint64>("length");
    // Each row gives a file length and the sizes its volumes must have, in order.
    QTest::addColumn<QList<qint64>>("volumes"); // empty: refused as too small
    QTest::newRow("one volume exactly") << kVolume << QList<qint64>{};
    QTest::newRow("one byte less") << kVolume - 1 << QList<qint64>{};
    QTest::newRow("one byte more") << kVolume + 1 << QList<qint64>{kVolume, 1};
    QTest::newRow("two exactly") << 2 * kVolume << QList<qint64>{kVolume, kVolume};
    // 2 * 65536 + 777 = 131849 bytes splits into two full volumes and a last one of 777 bytes.
    QTest::newRow("two and a bit") << 2 * kVolume + 777 << QList<qint64>{kVolume, kVolume, 777};
}

void TestBackup::splitAroundTheVolumeSize()
{
    QFETCH(qint64, length);
    QFETCH(QList<qint64>, volumes);
    const QString source = path("kaynak/veri.mdb");
    // Filled with a repeating byte pattern rather than a database, so each volume's content
    // differs and joining them back checks their order.
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = char((i * 7919) % 251);
    QVERIFY(writeBytes(source, bytes));
    QDir().mkpath(path("yedek"));
    // Rows with no volumes expect the split to be refused and the folder to stay empty.
    if (volumes.isEmpty()) {
        try {
            splitToVolumes({source, path("yedek"), false, kVolume});
            QFAIL("split a file of one volume");
        } catch (const Refusal& r) {
            QCOMPARE(r.text(), tooSmallToSplitMessage());
        }
        QVERIFY(entries(path("yedek")).isEmpty());
        return;
    }
    QCOMPARE(splitToVolumes({source, path("yedek"), false, kVolume}), Outcome::Done);
    QStringList expected;
    QByteArray joined;
    // Volumes are numbered from 0 by volumeName; each must have its row's size, and joined in that
    // order they must equal the source bytes.
    for (int k = 0; k < volumes.size(); ++k) {
        const QString v = volumeName(QStringLiteral("veri.mdb"), k);
        expected << v;
        QCOMPARE(QFileInfo(path("yedek/") + v).size(), volumes.at(k));
        joined += bytesOf(path("yedek/") + v);
    }
    QCOMPARE(joined, bytes);
    // Besides the volumes, a split writes a checksum file and a template; the list is sorted
    // because entries returns names sorted.
    expected << "veri.mdb.sha256" << "veri.mdb.zbt";
    expected.sort();
    QCOMPARE(entries(path("yedek")), expected);
    // The template, byte for byte.
    QCOMPARE(bytesOf(path("yedek/veri.mdb.zbt")),
             *encodeTemplate({length, QFileInfo(source).absoluteFilePath(), int(volumes.size()), 0}));
    // Nothing beside the source.
    QCOMPARE(entries(path("kaynak")), QStringList{"veri.mdb"});
}

void TestBackup::splitWritesSeriesAndRestoresIt()
{
    const QString source = path("kaynak/ajanda.mdb");
    // 600 rows of about 220 bytes make roughly 132000 bytes, above the 131072 of two volumes, as
    // the next check insists, so the series has at least three volumes.
    makeDatabase(source, 600);
    const QByteArray original = bytesOf(source);
    QVERIFY(original.size() > 2 * kVolume);
    const QString tpl = makeSeries(source);
    QVERIFY(!tpl.isEmpty());
    // readSeries parses the template; the sums list holds one entry per volume plus a last one
    // named after the whole file.
    const Series s = readSeries(tpl);
    QCOMPARE(s.volumeSize, kVolume);
    QCOMPARE(s.record.count, int(volumeCount(original.size(), kVolume)));
    QVERIFY(s.sums);
    QCOMPARE(s.sums->size(), s.record.count + 1);
    QCOMPARE(s.sums->last().name, QStringLiteral("ajanda.mdb"));

    QDir().mkpath(path("geri"));
    // With the second field false the file is restored into the given folder, under the source's
    // name, and no question is asked since nothing is there.
    QCOMPARE(restoreSeries({tpl, false, path("geri"), false}), Outcome::Done);
    QCOMPARE(bytesOf(path("geri/ajanda.mdb")), original);
    QCOMPARE(entries(path("geri")), QStringList{"ajanda.mdb"});
    QVERIFY(m_rec->entries.isEmpty());
}

void TestBackup::splitRefusals()
{
    QDir().mkpath(path("yedek"));
    // A path the template's code page cannot hold.
    const QString foreign = path("kaynak/日本.mdb");
    // 3 * 4096 = 12288 bytes gives three 4096-byte volumes, so the refusal can only come from the
    // path, not from the size.
    QVERIFY(writeBytes(foreign, QByteArray(3 * 4096, 'x')));
    try {
        splitToVolumes({foreign, path("yedek"), false, 4096});
        QFAIL("split a path the template cannot hold");
    } catch (const Refusal& r) {
        QVERIFY(r.text().contains(QStringLiteral("Türkçe kod sayfasında")));
    }
    // 2 GB or more does not fit the template's length (a sparse file: nothing is read).
    {
        // The block closes the file before the split opens it; resizing past kMaxSplitLength
        // writes no data.
        QFile big(path("kaynak/buyuk.mdb"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(kMaxSplitLength + 1));
    }
    try {
        splitToVolumes({path("kaynak/buyuk.mdb"), path("yedek"), false, kVolume});
        QFAIL("split a file of 2 GB");
    } catch (const Refusal& r) {
        QVERIFY(r.text().startsWith(QStringLiteral("Seçtiğiniz dosya 2 GB ya da daha büyük.")));
    }
    // Too many volumes for the template's count.
    QVERIFY(writeBytes(path("kaynak/b.mdb"), QByteArray(40000, 'x')));
    QVERIFY_THROWS_EXCEPTION(Refusal, splitToVolumes({path("kaynak/b.mdb"), path("yedek"), false, 1}));
    // All three refusals happened before anything was written to "yedek".
    QVERIFY(entries(path("yedek")).isEmpty());
}

void TestBackup::seriesFailingMidwayLeavesNothing()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 600);
    // An older series stays whole when a new one fails.
    const QString tpl = makeSeries(source);
    QVERIFY(!tpl.isEmpty());
    // Names and bytes of the first series are kept to prove a failed second split leaves them
    // untouched.
    const QStringList before = entries(path("yedek"));
    QMap<QString, QByteArray> old;
    for (const QString& f : before)
        old[f] = bytesOf(path("yedek/") + f);

    // Seed 2 and 700 rows make the new source differ from the one already backed up.
    makeDatabase(source, 700, 2);
    qint64 written = 0;
    // Throws once the reported total passes 65536 + 1000 = 66536 bytes, so the failure comes after
    // the first volume is complete.
    const auto failing = [&](qint64 n) {
        written += n;
        if (written > kVolume + 1000) // in the second volume
            throw CopyError(CopyError::DiskFull, QStringLiteral("dolu"));
    };
    try {
        splitToVolumes({source, path("yedek"), false, kVolume}, failing);
        QFAIL("the failure was not reported");
    } catch (const CopyError& e) {
        // Whatever text was thrown, the error that reaches the caller must carry code 61 and the
        // message "Disk dolu...".
        QCOMPARE(e.code(), 61);
        QCOMPARE(e.message(), QStringLiteral("Disk dolu..."));
    }
    QCOMPARE(entries(path("yedek")), before);
    for (const QString& f : before)
        QCOMPARE(bytesOf(path("yedek/") + f), old[f]);

    // The same for a single copy.
    QVERIFY(writeBytes(path("hedef/ajanda.mdb"), "eski"));
    m_rec->answers = {core::Answer::Yes};
    // Reset so the same callback fails again after 66536 bytes of this copy.
    written = 0;
    QVERIFY_THROWS_EXCEPTION(CopyError, copyToFolder({source, path("hedef"), false}, failing));
    QCOMPARE(bytesOf(path("hedef/ajanda.mdb")), QByteArray("eski"));
    QCOMPARE(entries(path("hedef")), QStringList{"ajanda.mdb"});
}

void TestBackup::compactionInPlace()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 600);
    {
        // The scope ends this handle before compaction runs on the same file.
        db::Database d = db::Database::open(source);
        // Rows are numbered 1 to 600, so keeping multiples of 3 leaves 200 of them, the count
        // checked after compaction.
        d.execute(QStringLiteral("DELETE FROM notlar WHERE no % 3 <> 0"));
    }
    const qint64 before = QFileInfo(source).size();
    compactInPlace(source);
    // A smaller file shows the deleted rows' space was given back.
    QVERIFY(QFileInfo(source).size() < before);
    db::Database d = db::Database::open(source, db::Access::ReadOnly);
    QCOMPARE(d.scalar(QStringLiteral("SELECT count(*) FROM notlar")).toInt(), 200);
    QVERIFY(d.integrityProblems().isEmpty());
    d.close();
    QCOMPARE(entries(path("kaynak")), QStringList{"ajanda.mdb"}); // no ".ydk" or temporary file
}

void TestBackup::restoreToBothTargets()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 400);
    const QByteArray original = bytesOf(source);
    const QString tpl = makeSeries(source);
    // The source is removed so the restore to the original location has to create it again.
    QFile::remove(source);

    // "Orijinal konuma yükle" writes where the template says, whatever folder is chosen.
    QDir().mkpath(path("geri"));
    // With the second field true, the path stored in the template wins and the given folder is
    // ignored and stays empty.
    QCOMPARE(restoreSeries({tpl, true, path("geri"), false}), Outcome::Done);
    QCOMPARE(bytesOf(source), original);
    QVERIFY(entries(path("geri")).isEmpty());
    // restoreTarget reports the file a restore would write, here the absolute source path.
    QCOMPARE(restoreTarget({tpl, true, path("geri"), false}, readSeries(tpl)), QFileInfo(source).absoluteFilePath());

    // Into a chosen folder: the template's name less ".zbt".
    QCOMPARE(restoreSeries({tpl, false, path("geri"), false}), Outcome::Done);
    QCOMPARE(bytesOf(path("geri/ajanda.mdb")), original);
}

void TestBackup::restoreAsksBeforeReplacing()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 400);
    const QByteArray original = bytesOf(source);
    const QString tpl = makeSeries(source);
    // Seed 9 and 300 rows rewrite the source, so a restore over it must ask first.
    makeDatabase(source, 300, 9); // the agenda changed since
    const QByteArray changed = bytesOf(source);

    m_rec->answers = {core::Answer::No};
    // An empty folder is passed since the original location is used; answering No cancels with the
    // changed file and no leftover beside it.
    QCOMPARE(restoreSeries({tpl, true, {}, false}), Outcome::Cancelled);
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Onay"));
    QCOMPARE(m_rec->entries.first().defaultAnswer, core::Answer::No);
    QVERIFY(m_rec->entries.first().text.contains(QFileInfo(source).absoluteFilePath()));
    QCOMPARE(bytesOf(source), changed);
    QCOMPARE(entries(path("kaynak")), QStringList{"ajanda.mdb"});

    m_rec->answers = {core::Answer::Yes};
    // Answering Yes puts back the bytes taken when the series was made.
    QCOMPARE(restoreSeries({tpl, true, {}, false}), Outcome::Done);
    QCOMPARE(bytesOf(source), original);
}

void TestBackup::templateOfAnEarlierVersion()
{
    // A template whose path names a drive letter: restored into a folder,
    // never to a place this computer does not have.
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 400);
    const QByteArray original = bytesOf(source);
    const QString tpl = makeSeries(source);
    const Series s = readSeries(tpl);
    // Only the path in the template is replaced; length and count stay, so the volumes still match
    // it.
    QVERIFY(writeBytes(tpl, *encodeTemplate({s.record.fileLength, QStringLiteral("C:\\Zeltrano\\Ajanda\\ajanda.mdb"),
                                             s.record.count, 0})));
    try {
        restoreSeries({tpl, true, {}, false});
        QFAIL("restored to a drive letter");
    } catch (const Refusal& r) {
        QVERIFY(r.text().startsWith(QStringLiteral("Şablondaki orijinal konum")));
    }
    QDir().mkpath(path("geri"));
    // A restore into a chosen folder does not need the stored path and still succeeds.
    QCOMPARE(restoreSeries({tpl, false, path("geri"), false}), Outcome::Done);
    QCOMPARE(bytesOf(path("geri/ajanda.mdb")), original);
}

void TestBackup::damagedSeriesIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message"); // the start of the message
    const QString invalid = QStringLiteral("Geçersiz dosya seçtiniz.");
    // Volumes are numbered from 0, so the file ".001" is the second volume, which this message
    // names as number 2.
    const QString volume = QStringLiteral("Yedekleme serisinin 2 numaralı parçası");
    QTest::newRow("volume missing") << "missing" << volume;
    QTest::newRow("volume truncated") << "truncated" << volume;
    QTest::newRow("volume altered") << "altered" << volume;
    QTest::newRow("volume of another series") << "foreign" << volume;
    QTest::newRow("first volume missing") << "first" << invalid;
    QTest::newRow("template short") << "short" << invalid;
    QTest::newRow("template lying about the count") << "count" << invalid;
    QTest::newRow("template lying about the length") << "length" << invalid;
    QTest::newRow("template path past the end") << "pathlength" << invalid;
    QTest::newRow("checksum file damaged") << "sums" << invalid;
    QTest::newRow("checksum file missing") << "nosums" << invalid; // then 1,44 MB volumes are expected
}

void TestBackup::damagedSeriesIsRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 400);
    const QString tpl = makeSeries(source);
    // The second volume, target of the volume damages below.
    const QString v1 = path("yedek/ajanda.mdb.001");
    if (damage == QLatin1String("missing")) {
        QFile::remove(v1);
    } else if (damage == QLatin1String("truncated")) {
        QVERIFY(writeBytes(v1, bytesOf(v1).chopped(1)));
    } else if (damage == QLatin1String("altered")) {
        QByteArray b = bytesOf(v1);
        // Flips the lowest bit of byte 100, keeping the volume's size unchanged.
        b[100] = char(b[100] ^ 0x01);
        QVERIFY(writeBytes(v1, b));
    } else if (damage == QLatin1String("foreign")) {
        // Another agenda of the same name and size, backed up elsewhere.
        makeDatabase(path("baska/ajanda.mdb"), 400, 77);
        QDir().mkpath(path("baska/yedek"));
        QCOMPARE(splitToVolumes({path("baska/ajanda.mdb"), path("baska/yedek"), false, kVolume}), Outcome::Done);
        // The other series' second volume has the same size, so only the checksums can tell it
        // from the real one.
        QCOMPARE(QFileInfo(path("baska/yedek/ajanda.mdb.001")).size(), QFileInfo(v1).size());
        QFile::remove(v1);
        QVERIFY(QFile::copy(path("baska/yedek/ajanda.mdb.001"), v1));
    } else if (damage == QLatin1String("first")) {
        QFile::remove(path("yedek/ajanda.mdb.000"));
    } else if (damage == QLatin1String("short")) {
        QVERIFY(writeBytes(tpl, bytesOf(tpl).chopped(3)));
    } else if (damage == QLatin1String("count")) {
        QByteArray b = bytesOf(tpl);
        // Bumps the byte at six from the end by one, so the template's count no longer matches the
        // series.
        b[b.size() - 6] = char(b[b.size() - 6] + 1);
        QVERIFY(writeBytes(tpl, b));
    } else if (damage == QLatin1String("length")) {
        QByteArray b = bytesOf(tpl);
        b[2] = char(b[2] + 8); // half a megabyte more
        QVERIFY(writeBytes(tpl, b));
    } else if (damage == QLatin1String("pathlength")) {
        QByteArray b = bytesOf(tpl);
        b[5] = char(0x7f);
        QVERIFY(writeBytes(tpl, b));
    } else if (damage == QLatin1String("sums")) {
        QVERIFY(writeBytes(path("yedek/ajanda.mdb.sha256"), "bozuk\n"));
    } else if (damage == QLatin1String("nosums")) {
        QFile::remove(path("yedek/ajanda.mdb.sha256"));
    }
    // An existing target and a scripted Yes: the refusal must come before the replace question,
    // leaving this file as it was and nothing asked.
    QVERIFY(writeBytes(path("geri/ajanda.mdb"), "eski dosya"));
    m_rec->answers = {core::Answer::Yes};
    try {
        restoreSeries({tpl, false, path("geri"), false});
        QFAIL("a damaged series was restored");
    } catch (const Refusal& r) {
        // On failure, the actual refusal text is printed.
        QVERIFY2(r.text().startsWith(message), qPrintable(r.text()));
        QCOMPARE(r.title(), QStringLiteral("Hata"));
    }
    QCOMPARE(bytesOf(path("geri/ajanda.mdb")), QByteArray("eski dosya"));
    QCOMPARE(entries(path("geri")), QStringList{"ajanda.mdb"});
    QVERIFY(m_rec->entries.isEmpty()); // refused before anything was asked
}

void TestBackup::restoreOfNoDatabaseIsRefused()
{
    // A series whose joined file is not a sound database.
    const QString source = path("kaynak/bozuk.mdb");
    // 3 * 65536 = 196608 bytes of one letter splits fine into three volumes, but the joined file
    // is no database.
    QVERIFY(writeBytes(source, QByteArray(3 * kVolume, 'z')));
    const QString tpl = makeSeries(source);
    // The refusal must come after joining yet leave this existing file untouched and no temporary
    // file beside it.
    QVERIFY(writeBytes(path("geri/bozuk.mdb"), "eski"));
    try {
        restoreSeries({tpl, false, path("geri"), false});
        QFAIL("a file that is no database was restored");
    } catch (const Refusal& r) {
        QVERIFY(r.text().startsWith(QStringLiteral("Geri yüklenen dosya sağlam bir Zeltrano veritabanı değil")));
    }
    QCOMPARE(bytesOf(path("geri/bozuk.mdb")), QByteArray("eski"));
    QCOMPARE(entries(path("geri")), QStringList{"bozuk.mdb"});
}

void TestBackup::restoreIntoLockedTargetIsRefused()
{
    const QString source = path("kaynak/ajanda.mdb");
    makeDatabase(source, 300);
    const QString tpl = makeSeries(source);
    QVERIFY(writeBytes(path("geri/ajanda.mdb"), "açık ajanda"));
    // Locks the restore target, as if another program had it open.
    ForeignLock held(path("geri/ajanda.mdb"));
    try {
        restoreSeries({tpl, false, path("geri"), false});
        QFAIL("a file in use was replaced");
    } catch (const Refusal& r) {
        QCOMPARE(r.text(), restoreInUseMessage());
    }
    QCOMPARE(bytesOf(path("geri/ajanda.mdb")), QByteArray("açık ajanda"));
    // The lock file written by ForeignLock is still there while it lives, so it appears beside the
    // untouched target.
    QCOMPARE(entries(path("geri")), QStringList({"ajanda.mdb", "ajanda.mdb.lock"}));
}

// Creates the application object and runs every test slot; the moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestBackup)
#include "test_backup.moc"
