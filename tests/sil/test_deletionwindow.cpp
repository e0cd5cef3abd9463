// The deletion window: the questions for each choice and answer, the
// refusals with the file untouched, choosing a file, and the end of the run.
#include "core/Messenger.h"
#include "core/SingleInstance.h"
#include "core/gui/Dialogs.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "sil/gui/DeletionWindow.h"
#include "support/TestKit.h"
#include "SilTestKit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace ajanda;
using sil::Kind;
using Answers = QList<core::Answer>;

// Each test swaps in a RecordingMessenger and QueuedDialogs, so messages are recorded and
// questions and file dialogs are answered from scripted lists; the previous objects are kept and
// restored in cleanup.
class TestDeletionWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startsOnTheDefaultFile();
    void aMissingDefaultFileEndsTheProgram();
    void anUnusableDefaultFileWaitsForAChoice();
    void openingWarningOnce();
    void questions_data();
    void questions();
    void nothingTickedOnlyWarns();
    void refusedWhileTheMainProgramRuns();
    void aFileChangedSinceItWasChosenIsRefused();
    void tickingABoxChoosesTheFirstOption();
    void choosingAFile_data();
    void choosingAFile();
    void aFailedCompactionIsNoSuccess();
    void aDeletionErrorIsReported();
    void escapeCloses();

private:
    QString agenda() const { return m_home->appDir() + QStringLiteral("ajanda.mdb"); }
    // These are the texts of all recorded messages, in the order they were shown.
    QStringList texts() const
    {
        QStringList t;
        for (const auto& e : m_rec->entries)
            t << e.text;
        return t;
    }
    qint64 count(const QString& table) const
    {
        // The read-only open matters where a test compares file bytes after counting, as questions
        // does.
        db::Database d = db::Database::open(agenda(), db::Access::ReadOnly);
        return d.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }

    std::unique_ptr<testkit::TestHome> m_home;
    // These pointers do not own anything: ownership moved into the global setters, and the
    // pointers are valid only until cleanup restores the old objects.
    core::RecordingMessenger* m_rec = nullptr;
    gui::QueuedDialogs* m_dialogs = nullptr;
    std::unique_ptr<core::Messenger> m_oldMessenger;
    std::unique_ptr<gui::Dialogs> m_oldDialogs;
};

void TestDeletionWindow::init()
{
    m_home = std::make_unique<testkit::TestHome>();
    auto rec = std::make_unique<core::RecordingMessenger>();
    m_rec = rec.get();
    // setMessenger and setDialogs hand back the previous objects, which are kept to be put back
    // later.
    m_oldMessenger = core::setMessenger(std::move(rec));
    auto dialogs = std::make_unique<gui::QueuedDialogs>();
    m_dialogs = dialogs.get();
    m_oldDialogs = gui::setDialogs(std::move(dialogs));
    schema::createAgenda(agenda());
    db::Database d = db::Database::open(agenda());
    siltest::fill(d);
}

// Restoring the old objects returns the test's recorders as discarded unique_ptrs, which destroys
// them; the raw pointers are then nulled so nothing uses them afterwards.
void TestDeletionWindow::cleanup()
{
    db::setMaintenanceHook({});
    gui::setDialogs(std::move(m_oldDialogs));
    core::setMessenger(std::move(m_oldMessenger));
    m_rec = nullptr;
    m_dialogs = nullptr;
    m_home.reset();
}

// The default file opens without any message; the chosen option is selected with no box ticked,
// and Start is enabled.
void TestDeletionWindow::startsOnTheDefaultFile()
{
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    QCOMPARE(w.fileToWorkOn(), agenda());
    QVERIFY(w.pathLabel()->text().endsWith(QStringLiteral("ajanda.mdb")));
    QVERIFY(w.chosenOption()->isChecked());
    for (const sil::KindInfo& k : sil::kindsInWindowOrder())
        QVERIFY(!w.box(k.kind)->isChecked());
    QVERIFY(w.startButton()->isEnabled());
    QVERIFY(m_rec->entries.isEmpty());
}

// Without ajanda.mdb, openDefault returns false after exactly one message, which the caller treats
// as the end of the program.
void TestDeletionWindow::aMissingDefaultFileEndsTheProgram()
{
    QVERIFY(QFile::remove(agenda()));
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(!w.openDefault());
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Veritabanı yok"));
    QCOMPARE(m_rec->entries.first().style, 16);
}

// VER4 '5' makes the file older: openDefault still returns true, but after one message and with
// Start disabled, and a direct baslat call neither speaks nor deletes.
void TestDeletionWindow::anUnusableDefaultFileWaitsForAChoice()
{
    {
        db::Database d = db::Database::open(agenda());
        d.execute("UPDATE OPT SET VER4 = '5'");
    }
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    QCOMPARE(m_rec->entries.size(), 1);
    QVERIFY(!w.startButton()->isEnabled());
    const qint64 rows = count("adres");
    w.box(Kind::Addresses)->setChecked(true);
    w.baslat(); // does nothing until a file is chosen
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(count("adres"), rows);
}

// uyari asks only once per window, so the second call returns true silently; a new window asks
// again, and answering No makes uyari false and emits ended once.
void TestDeletionWindow::openingWarningOnce()
{
    sil::DeletionWindow w(m_home->appDir());
    QSignalSpy ended(&w, &sil::DeletionWindow::ended);
    m_rec->answers = {core::Answer::Yes};
    QVERIFY(w.uyari());
    QVERIFY(w.uyari());
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Zeltrano-Ajanda Dosya silme işlemleri"));
    QVERIFY(m_rec->entries.first().text.startsWith(QStringLiteral("UYARI !..\nBu program")));
    QCOMPARE(m_rec->entries.first().defaultAnswer, core::Answer::Yes);
    QCOMPARE(ended.count(), 0);

    sil::DeletionWindow other(m_home->appDir());
    QSignalSpy otherEnded(&other, &sil::DeletionWindow::ended);
    m_rec->answers = {core::Answer::No};
    QVERIFY(!other.uyari());
    QCOMPARE(otherEnded.count(), 1);
}

// Incomes is always ticked. Both "all" rows and "chosen rates" ask the rates question first, so
// the rates file is asked about whenever it would be emptied; for example, "all, first no" stops
// after that single question.
void TestDeletionWindow::questions_data()
{
    QTest::addColumn<bool>("everything");
    QTest::addColumn<bool>("rates");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("titles"); // of the questions asked, in order
    QTest::addColumn<bool>("deleted");
    const core::Answer Y = core::Answer::Yes, N = core::Answer::No;
    const QString rates = QStringLiteral("Kurlar dosyası");
    const QString chosen = QStringLiteral("Seçili dosyalardaki kayıtları silmeyi onayla");
    const QString all = QStringLiteral("Tüm kayıtları silmeyi onayla");
    QTest::newRow("chosen, yes yes") << false << false << Answers{Y, Y} << QStringList{chosen, chosen} << true;
    QTest::newRow("chosen, no") << false << false << Answers{N} << QStringList{chosen} << false;
    QTest::newRow("chosen, second no") << false << false << Answers{Y, N} << QStringList{chosen, chosen} << false;
    QTest::newRow("chosen rates, yes x3") << false << true << Answers{Y, Y, Y} << QStringList{rates, chosen, chosen}
                                          << true;
    QTest::newRow("chosen rates, no") << false << true << Answers{N} << QStringList{rates} << false;
    QTest::newRow("all, yes x3") << true << false << Answers{Y, Y, Y} << QStringList{rates, all, all} << true;
    QTest::newRow("all, third no") << true << false << Answers{Y, Y, N} << QStringList{rates, all, all} << false;
    QTest::newRow("all, first no") << true << false << Answers{N} << QStringList{rates} << false;
}

void TestDeletionWindow::questions()
{
    QFETCH(bool, everything);
    QFETCH(bool, rates);
    QFETCH(Answers, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, deleted);
    const QByteArray before = testkit::readFile(agenda());
    const qint64 incomes = count("gelir");

    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    QSignalSpy ended(&w, &sil::DeletionWindow::ended);
    w.box(Kind::Incomes)->setChecked(true);
    w.box(Kind::Rates)->setChecked(rates);
    if (everything)
        w.everythingOption()->setChecked(true);
    m_rec->answers = answers;
    w.baslat();

    // Only questions are collected, and each must default to No.
    QStringList asked;
    for (const auto& e : m_rec->entries)
        if (e.kind == core::RecordingMessenger::Entry::Question) {
            asked << e.title;
            QCOMPARE(e.defaultAnswer, core::Answer::No);
        }
    QCOMPARE(asked, titles);
    QCOMPARE(m_rec->unexpectedQuestions, 0);
    // A declined run leaves the bytes unchanged, does not end the window and keeps Start enabled
    // for another try.
    if (!deleted) {
        QCOMPARE(testkit::readFile(agenda()), before);
        QCOMPARE(ended.count(), 0);
        QVERIFY(w.startButton()->isEnabled());
        return;
    }
    // incomes > 0 confirms there was something to delete; masraf is emptied only by everything,
    // and doviz by everything or the rates box.
    QCOMPARE(count("gelir"), qint64(0));
    QVERIFY(incomes > 0);
    QCOMPARE(count("masraf") == 0, everything);
    QCOMPARE(count("doviz") == 0, everything || rates);
    const QStringList said = texts();
    // The deletion notice and the compaction notice form one message; the final "İşlem tamam"
    // message must be waited for before ended fires once.
    QVERIFY(said.contains((everything ? QStringLiteral("Tüm dosyalardaki tüm kayıtlar silindi...")
                                      : QStringLiteral("Seçtiğiniz dosyalardaki tüm kayıtlar silindi..."))
                          + QStringLiteral("\nŞimdi veritabanınıza birleştirme işlemi uygulanacak...")));
    const auto& last = m_rec->entries.last();
    QCOMPARE(last.title, QStringLiteral("İşlem tamam"));
    QVERIFY(last.text.endsWith(QStringLiteral("Veritabanı birleştirme işlemi tamamlandı...")));
    QVERIFY(last.waited);
    QCOMPARE(ended.count(), 1);
    QVERIFY(w.hasEnded());
    db::Database d = db::Database::open(agenda(), db::Access::ReadOnly);
    QVERIFY(d.integrityProblems().isEmpty());
}

// With no box ticked, Start gives a single warning and asks no question, so the file stays byte
// for byte the same.
void TestDeletionWindow::nothingTickedOnlyWarns()
{
    const QByteArray before = testkit::readFile(agenda());
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    w.baslat();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().text, QStringLiteral("Silinecek dosya veya dosyaları işaretlemediniz..."));
    QCOMPARE(m_rec->entries.first().style, 48);
    QCOMPARE(testkit::readFile(agenda()), before);
}

void TestDeletionWindow::refusedWhileTheMainProgramRuns()
{
    const QByteArray before = testkit::readFile(agenda());
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    w.everythingOption()->setChecked(true);
    // mainProgram lives to the end of the function, so its lock is held during baslat, and the run
    // is refused before any question.
    core::SingleInstance mainProgram(QStringLiteral("ajanda"), m_home->appDir());
    QVERIFY(mainProgram.tryLock());
    w.baslat();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Zeltrano-Ajanda"));
    QVERIFY(m_rec->entries.first().text.startsWith(QStringLiteral("Zeltrano-Ajanda nın çalıştığı tesbit edildi...")));
    QCOMPARE(testkit::readFile(agenda()), before);
}

// The file is changed after openDefault accepted it, so baslat must check it again and refuse with
// the not-current title.
void TestDeletionWindow::aFileChangedSinceItWasChosenIsRefused()
{
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    {
        db::Database d = db::Database::open(agenda());
        d.execute("UPDATE OPT SET VER4 = '5'");
    }
    const QByteArray before = testkit::readFile(agenda());
    w.everythingOption()->setChecked(true);
    w.baslat();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Veritabanı güncel değil"));
    QCOMPARE(testkit::readFile(agenda()), before);
}

// Unticking first makes setChecked(true) a real change; a box that is already checked emits no
// toggled signal and would switch nothing.
void TestDeletionWindow::tickingABoxChoosesTheFirstOption()
{
    sil::DeletionWindow w(m_home->appDir());
    for (const sil::KindInfo& k : sil::kindsInWindowOrder()) {
        w.everythingOption()->setChecked(true);
        w.box(k.kind)->setChecked(false);
        w.box(k.kind)->setChecked(true);
        QVERIFY2(w.chosenOption()->isChecked(), qPrintable(k.caption));
    }
}

// "not mdb" is a valid agenda copy under a .db name, so the refusal comes from the name alone;
// each refused row expects style 16 and keeps the earlier choice.
void TestDeletionWindow::choosingAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("title"); // of the error; empty: accepted
    QTest::newRow("current") << "is.mdb" << "" << "";
    QTest::newRow("older") << "eski.mdb" << "UPDATE OPT SET VER4 = '5'" << "Veritabanı güncel değil";
    QTest::newRow("no OPT") << "garip.mdb" << "DROP TABLE OPT" << "Hata";
    QTest::newRow("random bytes") << "rastgele.mdb" << "random" << "Hata";
    QTest::newRow("not mdb") << "is.db" << "" << "Hata";
}

void TestDeletionWindow::choosingAFile()
{
    QFETCH(QString, name);
    QFETCH(QString, setup);
    QFETCH(QString, title);
    const QString path = m_home->path(name);
    if (setup == QLatin1String("random")) {
        // A file filled with one repeated byte cannot be read as an agenda.
        QVERIFY(testkit::writeFile(path, QByteArray(9000, '\x5a')));
    } else {
        QVERIFY(QFile::copy(agenda(), path));
        if (!setup.isEmpty()) {
            db::Database d = db::Database::open(path);
            d.execute(setup);
        }
    }
    const QByteArray before = testkit::readFile(path);
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    // The queued answer supplies the file dialog's result, and exactly one dialog with the given
    // title must be opened.
    m_dialogs->answers = {path};
    w.ajandasec();
    QCOMPARE(m_dialogs->calls.size(), 1);
    QCOMPARE(m_dialogs->calls.first().title, QStringLiteral("Ajanda veritabanını seçin."));
    if (title.isEmpty()) {
        QVERIFY(m_rec->entries.isEmpty());
        QCOMPARE(w.fileToWorkOn(), path);
    } else {
        QCOMPARE(m_rec->entries.size(), 1);
        QCOMPARE(m_rec->entries.first().title, title);
        QCOMPARE(m_rec->entries.first().style, 16);
        QCOMPARE(w.fileToWorkOn(), agenda()); // the previous choice stays
        QVERIFY(w.pathLabel()->text().endsWith(QStringLiteral("ajanda.mdb")));
    }
    // Choosing a file only reads it, whether it is accepted or refused.
    QCOMPARE(testkit::readFile(path), before);
}

void TestDeletionWindow::aFailedCompactionIsNoSuccess()
{
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    QSignalSpy ended(&w, &sil::DeletionWindow::ended);
    w.box(Kind::Addresses)->setChecked(true);
    m_rec->answers = {core::Answer::Yes, core::Answer::Yes};
    // The hook fails compaction just before the rename, after the deletion has already been
    // committed.
    db::setMaintenanceHook([](const QString& at) {
        if (at == QLatin1String("compact:before-rename"))
            throw db::DbError(db::DiskFull, db::describeError(db::DiskFull));
    });
    w.baslat();
    // The rows stay deleted; the last message reports the failure with its number, the success
    // text never appears, and the window still ends.
    QCOMPARE(count("adres"), qint64(0)); // deleted all the same
    const auto& last = m_rec->entries.last();
    QCOMPARE(last.style, 16);
    QVERIFY(last.text.contains(QStringLiteral("birleştirilemedi")));
    QVERIFY(last.text.contains(QStringLiteral("3035")));
    for (const QString& t : texts())
        QVERIFY(!t.contains(QStringLiteral("Veritabanı birleştirme işlemi tamamlandı")));
    QCOMPARE(ended.count(), 1);
}

void TestDeletionWindow::aDeletionErrorIsReported()
{
    {
        db::Database d = db::Database::open(agenda());
        d.execute("DROP TABLE banka");
    }
    const QByteArray before = testkit::readFile(agenda());
    sil::DeletionWindow w(m_home->appDir());
    QVERIFY(w.openDefault());
    QSignalSpy ended(&w, &sil::DeletionWindow::ended);
    w.everythingOption()->setChecked(true);
    // Three Yes answers get past the rates question and both confirmations, so the missing banka
    // table is reached during deletion.
    m_rec->answers = {core::Answer::Yes, core::Answer::Yes, core::Answer::Yes};
    w.baslat();
    const auto& last = m_rec->entries.last();
    QCOMPARE(last.style, 16);
    QVERIFY(last.text.contains(QStringLiteral("3265")));
    QVERIFY(last.text.contains(QStringLiteral("hiçbir değişiklik")));
    // The error message carries the number and says nothing was changed; the bytes match, the
    // window does not end, and the kinds frame is enabled again for another choice.
    QCOMPARE(testkit::readFile(agenda()), before);
    QCOMPARE(ended.count(), 0);
    QVERIFY(w.kindsFrame()->isEnabled());
}

void TestDeletionWindow::escapeCloses()
{
    sil::DeletionWindow w(m_home->appDir());
    QSignalSpy ended(&w, &sil::DeletionWindow::ended);
    w.show();
    // Waiting for exposure ensures the window is really shown before the key is sent; Escape must
    // emit ended once and hide it.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w.isVisible());
}

// QTEST_MAIN is used rather than the guiless form because these tests build and show widgets.
QTEST_MAIN(TestDeletionWindow)
#include "test_deletionwindow.moc"
