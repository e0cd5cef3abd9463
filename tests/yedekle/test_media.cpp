// Volumes on removable media, disk by disk: the questions for each volume,
// the wrong disk, no disk, a full or write-protected disk, and restoring a
// series from its disks.
#include "yedekle/Backup.h"
#include "yedekle/Restore.h"
#include "yedekle/YedekleTestKit.h"

#include "support/TestKit.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ajanda;
using namespace ajanda::yedekle;
using namespace ajanda::yedekle::testing;

namespace {
// 64 × 1024 = 65536 bytes per volume; the sample database of about 110 KB made in init splits into
// two.
constexpr qint64 kVolume = 64 * 1024;

// The disk number a question asks for ("Lütfen 2 numaralı ..."), 0 for none.
int askedDisk(const QString& text)
{
    // Anchored at the start, so only questions that open with the phrase match; static, so it is
    // built once.
    static const QRegularExpression re(QStringLiteral("^Lütfen ([0-9]+) numaralı"));
    const auto m = re.match(text);
    // Questions with no number, such as "Lütfen bir disket takın", give 0.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
} // namespace

// Each test gets a fresh temporary directory with six disk folders and a FakeMedia kept in
// m_media, so a test can insert and eject disks from inside the messenger's onAsk callback while a
// series is written or read.
class TestMedia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void seriesGoesDiskByDisk();
    void wrongDiskIsAskedAgain();
    void unrelatedFilesDoNotMatter();
    void noDiskAsksAndCancels();
    void fullDiskStopsTheSeries();
    void writeProtectedDisk();
    void singleCopyOntoAMedium();
    void restoreFromDisks();
    void restoreAsksForTheRightDisk();
    void noRestoreOntoAMedium();

private:
    // Folder diskN in the temporary directory; it counts as a mounted medium only after
    // m_media->insert.
    QString disk(int n) const { return m_dir->filePath(QStringLiteral("disk%1").arg(n)); }
    QString source() const { return m_dir->filePath(QStringLiteral("kaynak/ajanda.mdb")); }
    // Each question for disk n inserts disk n first.
    void insertWhenAsked()
    {
        // onAsk runs as each question is shown, before it is answered, so the disk the question
        // names is in place when the code goes on; questions without a number insert nothing.
        m_rec->onAsk = [this](const QString& text) {
            if (const int n = askedDisk(text))
                m_media->insert(disk(n));
        };
    }
    // Writes the whole series starting with disk 1 inserted, and returns the volume count for the
    // source size, or -1 if the split did not finish.
    int backUp()
    {
        m_media->insert(disk(1));
        insertWhenAsked();
        const Outcome o = splitToVolumes({source(), disk(1), true, kVolume});
        // volumeCount divides the source size by kVolume, rounding up; for the roughly 110 KB
        // database that is 2.
        return o == Outcome::Done ? int(volumeCount(QFileInfo(source()).size(), kVolume)) : -1;
    }

    // Removed with all disks and the source folder when reset in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<testkit::TestHome> m_home;
    ScriptedMessenger* m_rec = nullptr;
    FakeMedia* m_media = nullptr;
    std::unique_ptr<core::Messenger> m_oldMessenger;
    std::unique_ptr<MediaProbe> m_oldMedia;
};

// The messenger and media are installed before any files are made; the six disk folders exist but
// none is inserted.
void TestMedia::init()
{
    m_home = std::make_unique<testkit::TestHome>();
    m_dir = std::make_unique<QTemporaryDir>();
    auto rec = std::make_unique<ScriptedMessenger>();
    m_rec = rec.get();
    m_oldMessenger = core::setMessenger(std::move(rec));
    auto media = std::make_unique<FakeMedia>();
    m_media = media.get();
    m_oldMedia = setMedia(std::move(media));
    for (int n = 1; n <= 6; ++n)
        QDir().mkpath(disk(n));
    QDir().mkpath(m_dir->filePath(QStringLiteral("kaynak")));
    makeDatabase(source(), 500); // about 110 KB: two volumes
}

// Reinstalling the old globals destroys the fakes handed back, so the raw pointers are nulled.
void TestMedia::cleanup()
{
    core::setMessenger(std::move(m_oldMessenger));
    setMedia(std::move(m_oldMedia));
    m_rec = nullptr;
    m_media = nullptr;
    m_dir.reset();
    m_home.reset();
}

// Disk 1 holds volume 000, the checksum file and the template; each later disk holds only its own
// volume, and one question is asked per disk.
void TestMedia::seriesGoesDiskByDisk()
{
    const int count = backUp();
    QVERIFY(count >= 2);
    QCOMPARE(entries(disk(1)), QStringList({"ajanda.mdb.000", "ajanda.mdb.sha256", "ajanda.mdb.zbt"}));
    for (int k = 1; k < count; ++k)
        QCOMPARE(entries(disk(k + 1)), QStringList{volumeName(QStringLiteral("ajanda.mdb"), k)});
    QCOMPARE(m_rec->entries.size(), count);
    for (int k = 0; k < count; ++k) {
        const auto& q = m_rec->entries.at(k);
        QCOMPARE(q.title, QStringLiteral("Zeltrano Yedekleme"));
        QCOMPARE(q.text, QStringLiteral("Lütfen %1 numaralı disketi takın. (Toplam : %2 adet disket)\n\n"
                                        "Devam etmek için Evet'i , işlemi iptal etmek için Hayır'ı tıklayın...")
                             .arg(k + 1)
                             .arg(count));
    }
    QCOMPARE(m_rec->unexpectedQuestions, count); // every answer was the default Yes
    // The source folder must hold only the database afterwards.
    QCOMPARE(entries(m_dir->filePath(QStringLiteral("kaynak"))), QStringList{"ajanda.mdb"});
}

void TestMedia::wrongDiskIsAskedAgain()
{
    m_media->insert(disk(1));
    int wrongShown = 0;
    // The first request for disk 2 reinserts disk 1, which already holds volume 000; that must
    // bring one wrong-disk question, after which the next request inserts disk 2.
    m_rec->onAsk = [&](const QString& text) {
        const int n = askedDisk(text);
        if (n == 1)
            m_media->insert(disk(1));
        else if (n == 2)
            m_media->insert(wrongShown == 0 ? disk(1) : disk(2)); // first the disk just written
        // Wrong-disk questions carry no disk number, so askedDisk gives 0 for them and only this
        // counter sees them.
        if (text.startsWith(QStringLiteral("Yanlış disket")))
            ++wrongShown;
    };
    QCOMPARE(splitToVolumes({source(), disk(1), true, kVolume}), Outcome::Done);
    QCOMPARE(wrongShown, 1);
    QCOMPARE(m_rec->questionTitles(),
             QStringList({"Zeltrano Yedekleme", "Zeltrano Yedekleme", "Hatalı disket", "Zeltrano Yedekleme"}));
    QCOMPARE(entries(disk(1)), QStringList({"ajanda.mdb.000", "ajanda.mdb.sha256", "ajanda.mdb.zbt"}));
    QCOMPARE(entries(disk(2)), QStringList{"ajanda.mdb.001"});

    // "Hayır" at the wrong disk cancels.
    m_rec->clear();
    // Yes to disk 1, Yes to disk 2, then No at the wrong-disk question, since disk 4 is still in
    // the drive.
    m_rec->answers = {core::Answer::Yes, core::Answer::Yes, core::Answer::No};
    m_rec->onAsk = [&](const QString& text) {
        if (askedDisk(text) == 1)
            m_media->insert(disk(4));
        else if (askedDisk(text) == 2)
            m_media->insert(disk(4)); // still the first disk
    };
    QCOMPARE(splitToVolumes({source(), disk(4), true, kVolume}), Outcome::Cancelled);
    QCOMPARE(m_rec->questionTitles().last(), QStringLiteral("Hatalı disket"));
}

// holdsOtherVolume is checked case by case: a stray .jpg, a non-database .001 and this series' own
// earlier .001 do not make a disk wrong, while another database's volume, or this series' template
// on a disk other than the first, does.
void TestMedia::unrelatedFilesDoNotMatter()
{
    QVERIFY(writeBytes(disk(1) + QStringLiteral("/fotograf.jpg"), "jpg"));
    QVERIFY(writeBytes(disk(2) + QStringLiteral("/notlar.txt.001"), "not a volume"));
    QVERIFY(writeBytes(disk(2) + QStringLiteral("/ajanda.mdb.001"), "this series' own volume, from before"));
    QVERIFY(!holdsOtherVolume(disk(1), QStringLiteral("ajanda.mdb"), 0));
    QVERIFY(!holdsOtherVolume(disk(2), QStringLiteral("ajanda.mdb"), 1));
    // Another series' volume, or this series' template on a later disk, is the wrong disk.
    QVERIFY(writeBytes(disk(3) + QStringLiteral("/eski.mdb.002"), "x"));
    QVERIFY(holdsOtherVolume(disk(3), QStringLiteral("ajanda.mdb"), 2));
    QVERIFY(writeBytes(disk(5) + QStringLiteral("/ajanda.mdb.zbt"), "x"));
    QVERIFY(!holdsOtherVolume(disk(5), QStringLiteral("ajanda.mdb"), 0));
    QVERIFY(holdsOtherVolume(disk(5), QStringLiteral("ajanda.mdb"), 1));

    QVERIFY(backUp() >= 2);
    QVERIFY(entries(disk(1)).contains(QStringLiteral("fotograf.jpg")));
    // The backup writes over the old .001 and keeps the unrelated files; with two volumes the
    // second holds the source size minus kVolume bytes.
    QCOMPARE(bytesOf(disk(2) + QStringLiteral("/ajanda.mdb.001")).size(),
             QFileInfo(source()).size() - kVolume);
}

void TestMedia::noDiskAsksAndCancels()
{
    // With no medium inserted, an error-titled question asks for a disk, and No cancels after that
    // one message.
    m_rec->answers = {core::Answer::No};
    QCOMPARE(splitToVolumes({source(), disk(1), true, kVolume}), Outcome::Cancelled);
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Hata"));
    QCOMPARE(m_rec->entries.first().text,
             QStringLiteral("Lütfen bir disket takın...\nİşlemi iptal etmek için Hayır'ı tıklayın..."));
    QVERIFY(entries(disk(1)).isEmpty()); // the unmounted folder was not taken for an empty disk

    // Yes after inserting one goes on.
    m_rec->clear();
    // The generic request inserts disk 1 and each numbered request inserts its disk, so the run
    // finishes; the first message is still the error.
    m_rec->onAsk = [this](const QString& text) {
        if (text.startsWith(QStringLiteral("Lütfen bir disket")))
            m_media->insert(disk(1));
        else if (const int n = askedDisk(text))
            m_media->insert(disk(n));
    };
    QCOMPARE(splitToVolumes({source(), disk(1), true, kVolume}), Outcome::Done);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Hata"));
}

void TestMedia::fullDiskStopsTheSeries()
{
    m_media->insert(disk(1));
    // Disk 2 reports 1000 free bytes, less than a volume; the key uses cleanFolder, the same form
    // as the other medium paths.
    m_media->freeBytes[cleanFolder(disk(2))] = 1000;
    insertWhenAsked();
    // A full disk is thrown as CopyError with code 61 rather than returned as an Outcome; disk 1
    // keeps its three files and disk 2 gets nothing.
    try {
        splitToVolumes({source(), disk(1), true, kVolume});
        QFAIL("a full disk was written");
    } catch (const CopyError& e) {
        QCOMPARE(e.code(), 61);
        QCOMPARE(e.message(), QStringLiteral("Disk dolu..."));
    }
    QCOMPARE(entries(disk(1)).size(), 3);
    QVERIFY(entries(disk(2)).isEmpty());
}

void TestMedia::writeProtectedDisk()
{
    // The disk is mounted directly with its last field set, and the split must throw CopyError 70
    // with a message framed by the two fixed lines, writing nothing.
    m_media->mounted = {Medium{cleanFolder(disk(1)), QStringLiteral("Disk"), true}};
    try {
        splitToVolumes({source(), disk(1), true, kVolume});
        QFAIL("a write-protected disk was written");
    } catch (const CopyError& e) {
        QCOMPARE(e.code(), 70);
        QVERIFY(e.message().startsWith(QStringLiteral("Kopyalanamıyor...\n")));
        QVERIFY(e.message().endsWith(QStringLiteral("\nİşlem iptal edildi...")));
    }
    QVERIFY(entries(disk(1)).isEmpty());
}

void TestMedia::singleCopyOntoAMedium()
{
    m_media->insert(disk(1));
    // One byte less than the file needs is refused by throwing Refusal with style 48 before
    // anything is written; clearing the limit lets the same copy finish with identical bytes.
    m_media->freeBytes[cleanFolder(disk(1))] = QFileInfo(source()).size() - 1;
    try {
        copyToFolder({source(), disk(1), true});
        QFAIL("a file larger than the disk was copied");
    } catch (const Refusal& r) {
        QCOMPARE(r.text(), tooLargeForDiskMessage());
        QCOMPARE(r.style(), 48);
    }
    QVERIFY(entries(disk(1)).isEmpty());
    m_media->freeBytes.clear();
    QCOMPARE(copyToFolder({source(), disk(1), true}), Outcome::Done);
    QCOMPARE(bytesOf(disk(1) + QStringLiteral("/ajanda.mdb")), bytesOf(source()));
}

void TestMedia::restoreFromDisks()
{
    const int count = backUp();
    const QByteArray original = bytesOf(source());
    m_rec->clear();
    m_media->insert(disk(1));
    insertWhenAsked();
    const QString target = m_dir->filePath(QStringLiteral("geri"));
    QDir().mkpath(target);
    // One question per disk is asked, the first titled for restoring, and the target ends with
    // only the rebuilt database.
    QCOMPARE(restoreSeries({disk(1) + QStringLiteral("/ajanda.mdb.zbt"), false, target, true}), Outcome::Done);
    QCOMPARE(bytesOf(target + QStringLiteral("/ajanda.mdb")), original);
    QCOMPARE(entries(target), QStringList{"ajanda.mdb"});
    QCOMPARE(m_rec->entries.size(), count);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Geri yükleme"));
    QVERIFY(m_rec->entries.first().text.startsWith(
        QStringLiteral("Lütfen 1 numaralı yedekleme disketini takın. (Toplam : %1 adet disket)").arg(count)));
}

void TestMedia::restoreAsksForTheRightDisk()
{
    backUp();
    m_rec->clear();
    m_media->insert(disk(1));
    bool wrongOnce = false;
    // The first request for disk 2 inserts the empty disk 6, which must bring the
    // empty-or-wrong-disk message exactly once before disk 2 is asked for again and the restore
    // finishes.
    m_rec->onAsk = [&](const QString& text) {
        const int n = askedDisk(text);
        if (n == 2 && !wrongOnce) {
            wrongOnce = true;
            m_media->insert(disk(6)); // an empty disk
        } else if (n) {
            m_media->insert(disk(n));
        }
    };
    const QString target = m_dir->filePath(QStringLiteral("geri"));
    QDir().mkpath(target);
    QCOMPARE(restoreSeries({disk(1) + QStringLiteral("/ajanda.mdb.zbt"), false, target, true}), Outcome::Done);
    QCOMPARE(m_rec->count(QStringLiteral("Disketin içi boş veya doğru disketi takmadınız.")), 1);
    QCOMPARE(bytesOf(target + QStringLiteral("/ajanda.mdb")), bytesOf(source()));

    // Cancelling half-way leaves nothing.
    m_rec->clear();
    // An older file sits at the target; Yes for disk 1 then No at disk 2 cancels, leaving that
    // file unchanged and nothing beside it.
    QVERIFY(writeBytes(target + QStringLiteral("/ajanda.mdb"), "eski"));
    m_media->insert(disk(1));
    m_rec->answers = {core::Answer::Yes, core::Answer::No};
    QCOMPARE(restoreSeries({disk(1) + QStringLiteral("/ajanda.mdb.zbt"), false, target, true}), Outcome::Cancelled);
    QCOMPARE(entries(target), QStringList{"ajanda.mdb"});
    QCOMPARE(bytesOf(target + QStringLiteral("/ajanda.mdb")), QByteArray("eski"));
}

void TestMedia::noRestoreOntoAMedium()
{
    backUp();
    m_media->insert(disk(1));
    try {
        // A target on the inserted medium is refused by throwing Refusal.
        restoreSeries({disk(1) + QStringLiteral("/ajanda.mdb.zbt"), false, disk(1), true});
        QFAIL("restored onto a disk");
    } catch (const Refusal& r) {
        QCOMPARE(r.text(), QStringLiteral("Diskete geri yükleme yapamazsınız. Lütfen sabit diskinizden bir klasör seçin..."));
    }
    // The template gone from the disk.
    m_media->eject();
    try {
        readSeries(disk(1) + QStringLiteral("/yok.mdb.zbt"));
        QFAIL("a missing template was read");
    } catch (const Refusal& r) {
        QVERIFY(r.text().startsWith(QStringLiteral("Disketin içerisinde bir Zeltrano Yedekleme Şablonu dosyası (.zbt) bulunamadı...")));
    }
}

QTEST_GUILESS_MAIN(TestMedia)
#include "test_media.moc"
