// The maintenance window: its texts, choosing a file, the completion
// messages with the sizes, and each failure's message.
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/gui/Dialogs.h"
#include "core/schema/AgendaSchema.h"
#include "duzenle/Upkeep.h"
#include "duzenle/gui/MaintenanceWindow.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "support/TestKit.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QTest>

using namespace ajanda;

// Each test runs on a fresh home holding a newly created agenda. The global messenger and dialogs
// are replaced with a recording and a queued one, so the window's messages and file prompts can be
// checked without any user input.
class TestMaintenanceWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startsOnTheDefaultFile();
    void choosingAFile_data();
    void choosingAFile();
    void compactionTellsBothSizes();
    void repairOfADamagedFileSaysWhereTheOriginalIs();
    void failures_data();
    void failures();

private:
    // The default file: ajanda.mdb in the home's app directory, which the window must pick when no
    // other file has been chosen.
    QString agenda() const { return m_home->appDir() + QStringLiteral("ajanda.mdb"); }

    std::unique_ptr<testkit::TestHome> m_home;
    core::RecordingMessenger* m_rec = nullptr;
    gui::QueuedDialogs* m_dialogs = nullptr;
    // These hold whatever setMessenger and setDialogs returned, so cleanup can put them back.
    // m_rec and m_dialogs only point into the installed objects and are valid while those stay
    // installed.
    std::unique_ptr<core::Messenger> m_oldMessenger;
    std::unique_ptr<gui::Dialogs> m_oldDialogs;
};

void TestMaintenanceWindow::init()
{
    m_home = std::make_unique<testkit::TestHome>();
    auto rec = std::make_unique<core::RecordingMessenger>();
    m_rec = rec.get();
    // setMessenger takes ownership of rec, so only the raw pointer kept in m_rec is used to read
    // the recorded entries.
    m_oldMessenger = core::setMessenger(std::move(rec));
    auto dialogs = std::make_unique<gui::QueuedDialogs>();
    m_dialogs = dialogs.get();
    m_oldDialogs = gui::setDialogs(std::move(dialogs));
    // The agenda is created after the swap, so every test starts from a current file at the
    // default path.
    schema::createAgenda(agenda());
}

void TestMaintenanceWindow::cleanup()
{
    // Both hooks are cleared first, so the throwing hook installed by the "denied" row cannot
    // reach the next test.
    db::setMaintenanceHook({});
    duzenle::setUpkeepHook({});
    // The previous dialogs and messenger are restored before the home, and the files in it, are
    // removed.
    gui::setDialogs(std::move(m_oldDialogs));
    core::setMessenger(std::move(m_oldMessenger));
    m_home.reset();
}

void TestMaintenanceWindow::startsOnTheDefaultFile()
{
    duzenle::MaintenanceWindow w(m_home->appDir());
    QCOMPARE(w.windowTitle(), QStringLiteral("Zeltrano - Ajanda Veritabanı Bakımı-Onarımı"));
    QCOMPARE(w.fileToWorkOn(), agenda());
    QCOMPARE(w.compactButton()->text(), QStringLiteral("&Bakım"));
    QCOMPARE(w.repairButton()->text(), QStringLiteral("&Onar"));
    QCOMPARE(w.closeButton()->text(), QStringLiteral("&Kapat"));
    QCOMPARE(w.compactButton()->toolTip(), QStringLiteral("Bu butona tıklayarak bakım işlemine başlayabilirsiniz."));
    QVERIFY(m_rec->entries.isEmpty());
}

void TestMaintenanceWindow::choosingAFile_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("an mdb") << "belgeler/is.mdb" << true;
    QTest::newRow("upper case") << "belgeler/IS.MDB" << true;
    QTest::newRow("not mdb") << "belgeler/is.txt" << false;
    QTest::newRow("cancelled") << "" << false;
}

void TestMaintenanceWindow::choosingAFile()
{
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    duzenle::MaintenanceWindow w(m_home->appDir());
    // An empty answer stands for a cancelled dialog. It is queued as an empty QString rather than
    // as a path under the home.
    const QString path = answer.isEmpty() ? QString() : m_home->path(answer);
    m_dialogs->answers = {path};
    // dosyasec takes its answer from the queued dialogs instead of showing a file chooser.
    w.dosyasec();
    QCOMPARE(w.fileToWorkOn(), accepted ? path : agenda());
    // Only a named file without .mdb is refused with a message. "IS.MDB" is accepted, so the
    // extension check ignores case. A cancel keeps the default file and says nothing.
    const bool refused = !accepted && !answer.isEmpty();
    QCOMPARE(m_rec->entries.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(m_rec->entries.first().text,
                 QStringLiteral("Lütfen sadece Zeltrano Ajanda veritabanlarından (.mdb) birini seçin."));
        QCOMPARE(m_rec->entries.first().title, QStringLiteral("Hata"));
    }
}

void TestMaintenanceWindow::compactionTellsBothSizes()
{
    {
        db::Database d = db::Database::open(agenda());
        // 2000 rows of 200 characters are written and then deleted in one transaction. This leaves
        // free space that compaction can reclaim, so the file must shrink.
        auto tx = d.transaction();
        for (int i = 0; i < 2000; ++i)
            d.execute("INSERT INTO kasa (tarih, aciklama, giren, cikan) VALUES ('2001-01-01', ?, 1, 0)",
                      {QString(200, QLatin1Char('a'))});
        d.execute("DELETE FROM kasa");
        tx.commit();
    }
    const qint64 before = QFileInfo(agenda()).size();
    duzenle::MaintenanceWindow w(m_home->appDir());
    w.bakim();
    QCOMPARE(m_rec->entries.size(), 1);
    const auto& e = m_rec->entries.first();
    QCOMPARE(e.title, QStringLiteral("İşlem tamam"));
    QCOMPARE(e.style, 64);
    const qint64 after = QFileInfo(agenda()).size();
    QVERIFY(after < before);
    // Sizes above 1000 get a grouping separator, so the text can be checked for it below.
    QVERIFY(before > 1000); // so the Turkish grouping shows
    QCOMPARE(e.text, QStringLiteral("Veritabanı bakım işlemi tamamlandı...\n\nVeritabanının bakıma başlamadan önceki hali "
                                    "Ydkaj.mdb adıyla Zeltrano-Ajanda nın yüklü olduğu dizine kopyalandı.\n\n"
                                    "Veritabanının ilk uzunluğu   : ")
                         + core::formatMoney(double(before)) + QStringLiteral(" byte\nVeritabanının son uzunluğu : ")
                         + core::formatMoney(double(after)) + QStringLiteral(" byte"));
    QVERIFY(e.text.contains(QLatin1Char('.'))); // "1.234.567"
    // The copy taken before compaction must be exactly the starting size of the file.
    QCOMPARE(QFileInfo(m_home->appDir() + QStringLiteral("ydkaj.mdb")).size(), before);
    // The compact button is enabled again once the work is done.
    QVERIFY(w.compactButton()->isEnabled());
}

void TestMaintenanceWindow::repairOfADamagedFileSaysWhereTheOriginalIs()
{
    {
        db::Database d = db::Database::open(agenda());
        auto tx = d.transaction();
        // 400 rows with about 150 extra characters each make the file span many 4096-byte pages,
        // so a middle page can be damaged.
        for (int i = 0; i < 400; ++i)
            d.execute("INSERT INTO kasa (tarih, aciklama, giren, cikan) VALUES ('2001-01-01', ?, 10, 0)",
                      {QVariant(QStringLiteral("Satır %1 ").arg(i) + QString(150, QLatin1Char('k')))});
        tx.commit();
    }
    QByteArray bytes = testkit::readFile(agenda());
    const int pageSize = 4096;
    const int pages = int(bytes.size() / pageSize);
    int victim = -1;
    // The scan runs from the middle page up to the second-to-last page and stops at the first page
    // whose first byte equals 0x0D. If none is found, victim stays -1 and the check below fails.
    for (int p = pages / 2; p < pages - 1 && victim < 0; ++p)
        if (bytes[qsizetype(p) * pageSize] == char(0x0D))
            victim = p;
    QVERIFY(victim > 0);
    for (int i = 0; i < pageSize; ++i)
        bytes[qsizetype(victim) * pageSize + i] = char(0x3C ^ (i * 11));
    QVERIFY(testkit::writeFile(agenda(), bytes));

    duzenle::MaintenanceWindow w(m_home->appDir());
    w.onar();
    QCOMPARE(m_rec->entries.size(), 1);
    const auto& e = m_rec->entries.first();
    QCOMPARE(e.title, QStringLiteral("İşlem tamam"));
    QVERIFY(e.text.startsWith(QStringLiteral("Veritabanı onarma işlemi tamamlandı...\n\nEğer sorununuz devam ederse "
                                             "veritabanınızın son yedeğini geri yükleyin...\n\nBozuk veritabanının ilk "
                                             "hali ")));
    // Repair keeps the damaged original under a name containing "-bozuk-" and reports how many
    // records could not be read.
    QVERIFY(e.text.contains(QStringLiteral("-bozuk-")));
    QVERIFY(e.text.contains(QStringLiteral("Okunamayan kayıt sayısı : ")));
}

void TestMaintenanceWindow::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("compact"); // else repair
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString inUse = QStringLiteral("Veritabanı şu an kullanımda...\nLütfen Zeltrano - ajanda ile ilgili açık olan "
                                         "tüm dosyaları kapatın ve komutu yeniden çalıştırın...");
    QTest::newRow("compact missing") << "missing" << true << "Seçtiğiniz Ajanda dosyası bulunamadı."
                                     << "Zeltrano - Ajanda";
    QTest::newRow("repair missing") << "missing" << false << "Seçtiğiniz Ajanda dosyası bulunamadı."
                                    << "Zeltrano - Ajanda";
    QTest::newRow("compact damaged") << "random" << true << "Bozuk veritabanı." << "Zeltrano - ajanda";
    QTest::newRow("repair damaged") << "random" << false << "Bozuk veritabanı." << "Zeltrano - ajanda";
    QTest::newRow("compact in use") << "lock" << true << inUse << "Zeltrano - ajanda";
    QTest::newRow("repair in use") << "lock" << false << inUse << "Zeltrano - ajanda";
    QTest::newRow("copy denied") << "denied" << true << "3051" << "Zeltrano - ajanda";
}

void TestMaintenanceWindow::failures()
{
    QFETCH(QString, setup);
    QFETCH(bool, compact);
    QFETCH(QString, text);
    QFETCH(QString, title);
    // The lock object exists in every row, but it only takes the lock in "lock". There it plays
    // another program holding the agenda, and it is released when the test function returns.
    QLockFile other(db::FileLock::lockPathFor(agenda()));
    if (setup == QLatin1String("missing"))
        QVERIFY(QFile::remove(agenda()));
    else if (setup == QLatin1String("random"))
        QVERIFY(testkit::writeFile(agenda(), QByteArray(20000, '\x7e')));
    else if (setup == QLatin1String("lock"))
        QVERIFY(other.tryLock(0));
    else if (setup == QLatin1String("denied"))
        duzenle::setUpkeepHook([](const QString& at) {
            if (at == QLatin1String("copy:written"))
                throw db::DbError(db::ReadOnlyDatabase, db::describeError(db::ReadOnlyDatabase));
        });
    // The bytes are read after the setup, so every failure must leave the file exactly as the
    // setup made it.
    const QByteArray before = testkit::readFile(agenda());
    duzenle::MaintenanceWindow w(m_home->appDir());
    if (compact)
        w.bakim();
    else
        w.onar();
    QCOMPARE(m_rec->entries.size(), 1);
    const auto& e = m_rec->entries.first();
    QCOMPARE(e.style, 16);
    QCOMPARE(e.title, title);
    // A four-character expected text is an error number searched for inside the message, not the
    // whole message.
    if (text.size() == 4)
        QVERIFY2(e.text.contains(text), qPrintable(e.text)); // a number of its own
    else
        QCOMPARE(e.text, text);
    QCOMPARE(testkit::readFile(agenda()), before);
    // After any failure, all four buttons must be usable again.
    for (QPushButton* b : {w.compactButton(), w.repairButton(), w.closeButton(), w.chooseButton()})
        QVERIFY(b->isEnabled());
}

// QTEST_MAIN is used rather than the guiless form because the window needs a widget application.
QTEST_MAIN(TestMaintenanceWindow)
#include "test_maintenancewindow.moc"
