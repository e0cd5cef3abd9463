// The backup window driven as a user does: choosing files, the options, the
// volume size, backing up and restoring, messages, settings across runs.
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/gui/Dialogs.h"
#include "core/gui/HelpWindow.h"
#include "yedekle/Backup.h"
#include "yedekle/BackupSettings.h"
#include "yedekle/YedekleTestKit.h"
#include "yedekle/gui/BackupWindow.h"

#include "support/TestKit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace ajanda;
using namespace ajanda::yedekle;
using namespace ajanda::yedekle::testing;

// Qt Test runs init before and cleanup after every slot, so each test starts with a fresh
// temporary home, a recording messenger, queued file dialogs and a fake media probe, and no state
// carries from one test to the next.
class TestBackupWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsWithItsDefaults();
    void namedAndReachableByKeyboard();
    void fitsTheScreen();
    void volumeSizes_data();
    void volumeSizes();
    void chooseAndCopy();
    void onlyDatabaseFiles();
    void compactionWhenAsked();
    void seriesThroughTheWindow();
    void failureShowsNoCompletion();
    void invalidTemplateIsRefused();
    void settingsAcrossRuns();
    void forgettingSettings();
    void removableMediumThroughTheWindow();
    void helpKey();

private:
    // Every path a test uses is resolved inside the per-test home made in init, so files from one
    // test are removed with that home.
    QString path(const QString& rel) const { return m_home->path(rel); }
    // The window is shown so that isVisible and isVisibleTo report real layout; the unique_ptr
    // destroys it when the test returns.
    std::unique_ptr<BackupWindow> newWindow()
    {
        auto w = std::make_unique<BackupWindow>();
        w->show();
        return w;
    }
    // True once the completion notice has been recorded at least once; tests call m_rec->clear()
    // before the action they check so that notices from earlier steps do not count.
    bool completed() const { return m_rec->count(QStringLiteral("İşlem tamamlandı...")) > 0; }

    std::unique_ptr<testkit::TestHome> m_home;
    // Owned by the global messenger after init hands it over; valid only between init and cleanup.
    ScriptedMessenger* m_rec = nullptr;
    // Owned by the global dialogs object after init; same lifetime as m_rec.
    gui::QueuedDialogs* m_dialogs = nullptr;
    // The globals that were installed before init, put back in cleanup.
    std::unique_ptr<core::Messenger> m_oldMessenger;
    std::unique_ptr<gui::Dialogs> m_oldDialogs;
    std::unique_ptr<MediaProbe> m_oldMedia;
};

// The fakes are installed before any window exists, then the sample database and the backup and
// restore folders are made.
void TestBackupWindow::init()
{
    m_home = std::make_unique<testkit::TestHome>();
    auto rec = std::make_unique<ScriptedMessenger>();
    m_rec = rec.get();
    // setMessenger returns the one it replaces, which is kept so cleanup can reinstall it.
    m_oldMessenger = core::setMessenger(std::move(rec));
    auto dialogs = std::make_unique<gui::QueuedDialogs>();
    m_dialogs = dialogs.get();
    m_oldDialogs = gui::setDialogs(std::move(dialogs));
    m_oldMedia = setMedia(std::make_unique<FakeMedia>());
    makeDatabase(path("veri/ajanda.mdb"), 400);
    QDir().mkpath(path("yedek"));
    QDir().mkpath(path("geri"));
}

// Globals go back in the reverse order of init, and the home with all its files is removed last.
void TestBackupWindow::cleanup()
{
    setMedia(std::move(m_oldMedia));
    gui::setDialogs(std::move(m_oldDialogs));
    core::setMessenger(std::move(m_oldMessenger));
    // Reinstalling the old messenger and dialogs hands back the fakes as discarded temporaries,
    // which destroys them, so the raw pointers would dangle if kept.
    m_rec = nullptr;
    m_dialogs = nullptr;
    m_home.reset();
}

// Nothing is chosen yet, so both action buttons start disabled; the volumes option, the
// restore-folder option and the floppy size are the defaults, and the remember box starts off.
void TestBackupWindow::startsWithItsDefaults()
{
    auto w = newWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Zeltrano Yazılım - Yedekleme programı"));
    QCOMPARE(w->tabs()->tabText(0), QStringLiteral("&Yedekleme"));
    QCOMPARE(w->tabs()->tabText(1), QStringLiteral("&Geri yükleme"));
    QVERIFY(w->volumesOption()->isChecked());
    QVERIFY(w->restoreFolderOption()->isChecked());
    QCOMPARE(w->volumeSizeBox()->currentText(), QStringLiteral("1,44 MB"));
    // volumeSize parses the combo text, so the floppy entry must parse to exactly kFloppyVolume.
    QCOMPARE(w->volumeSize(), kFloppyVolume);
    QVERIFY(!w->backupButton()->isEnabled());
    QVERIFY(!w->restoreButton()->isEnabled());
    QVERIFY(!w->statusLine()->isVisible());
    QVERIFY(!w->rememberBox()->isChecked());
    QCOMPARE(w->chooseFileButton()->toolTip(),
             QStringLiteral("Yedekleyeceğiniz veritabanı dosyasını seçmek için burayı tıklayın"));
    QCOMPARE(w->volumesOption()->toolTip(), QStringLiteral("Dosya 1 diskete sığmıyorsa burayı işaretleyin"));
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("dosyayolu"))->toolTip(), QStringLiteral("Yedeklenecek veritabanı"));
    QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("sablonyolu"))->toolTip(), QStringLiteral("Geri yükleme şablonu"));
    // The preset sizes must appear in this order and there must be exactly four of them.
    QStringList sizes;
    for (int i = 0; i < w->volumeSizeBox()->count(); ++i)
        sizes << w->volumeSizeBox()->itemText(i);
    QCOMPARE(sizes, QStringList({"1,44 MB", "100 MB", "700 MB", "4 GB"}));
}

// Every visible button with text must carry an & mnemonic, and within one tab no two buttons may
// share a mnemonic letter.
void TestBackupWindow::namedAndReachableByKeyboard()
{
    auto w = newWindow();
    for (int tab = 0; tab < 2; ++tab) {
        w->tabs()->setCurrentIndex(tab);
        // The set is rebuilt for each tab, so a letter may repeat across tabs; y and g are the tab
        // mnemonics, and h and k are also marked taken, so no button on either tab may use them.
        QSet<QChar> keys{QLatin1Char('y'), QLatin1Char('g'), QLatin1Char('h'), QLatin1Char('k')};
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(w.get()) || b->text().isEmpty())
                continue;
            const qsizetype amp = b->text().indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0, qPrintable(b->text()));
            // The remember box and the "kapat" button still need an & (checked above) but are left
            // out of the uniqueness check.
            if (b == w->rememberBox() || b->objectName() == QLatin1String("kapat"))
                continue;
            // The letter after & is lowercased so that "&Y" and "&y" count as the same key.
            const QChar key = b->text().at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(b->text()));
            keys.insert(key);
        }
        // Each visible line edit and combo box needs an accessible name; a line edit whose parent
        // is a combo box passes without one, and any widget whose parent is a line edit is
        // skipped.
        for (QWidget* input : w->findChildren<QWidget*>()) {
            if ((qobject_cast<QLineEdit*>(input) || qobject_cast<QComboBox*>(input)) && input->isVisibleTo(w.get())
                && !qobject_cast<QLineEdit*>(input->parentWidget()))
                QVERIFY2(!input->accessibleName().isEmpty() || qobject_cast<QComboBox*>(input->parentWidget()),
                         qPrintable(input->objectName()));
        }
    }
}

// At its size hint the window must fit 1024×768, and on each tab every visible, enabled child must
// lie wholly inside the window.
void TestBackupWindow::fitsTheScreen()
{
    auto w = newWindow();
    w->resize(w->sizeHint());
    QVERIFY(w->width() <= 1024);
    QVERIFY(w->height() <= 768);
    for (int tab = 0; tab < 2; ++tab) {
        w->tabs()->setCurrentIndex(tab);
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w.get()) || !c->isEnabled())
                continue;
            // mapTo gives the child's origin in window coordinates, so nested widgets are compared
            // in one coordinate system.
            const QRect r(c->mapTo(w.get(), QPoint(0, 0)), c->size());
            QVERIFY2(QRect(0, 0, w->width(), w->height()).contains(r), qPrintable(c->objectName()));
        }
    }
}

// Each row pairs a text with the byte count it must parse to; 0 means the text is refused. Sizes
// count 1 MB as 1024 × 1024 bytes.
void TestBackupWindow::volumeSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("floppy") << "1,44 MB" << kFloppyVolume;
    QTest::newRow("100 MB") << "100 MB" << qint64(100) * 1024 * 1024;
    QTest::newRow("700 MB") << "700 MB" << qint64(700) * 1024 * 1024;
    // The "4 GB" preset parses to 4294967295, one less than 4 × 1024³, so any larger value such as
    // "5 GB" is over the limit and gives 0.
    QTest::newRow("4 GB") << "4 GB" << qint64(4294967295LL);
    // A bare number is read as megabytes: 250 × 1048576 = 262144000, the same as "250 mb" with a
    // lowercase unit.
    QTest::newRow("typed") << "250" << qint64(250) * 1024 * 1024;
    QTest::newRow("typed with unit") << "250 mb" << qint64(250) * 1024 * 1024;
    // A comma is the decimal separator: 1.5 × 1048576 = 1572864.
    QTest::newRow("decimal comma") << "1,5" << qint64(1572864);
    QTest::newRow("gigabytes") << "2 GB" << qint64(2) * 1024 * 1024 * 1024;
    QTest::newRow("too large") << "5 GB" << qint64(0);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("negative") << "-5" << qint64(0);
    QTest::newRow("words") << "büyük" << qint64(0);
}

// Valid sizes must also round-trip: the text volumeSizeText produces for the bytes parses back to
// the same bytes. Rows expecting 0 skip this, having no size to format.
void TestBackupWindow::volumeSizes()
{
    QFETCH(QString, text);
    QFETCH(qint64, bytes);
    QCOMPARE(BackupWindow::parseVolumeSize(text), bytes);
    if (bytes > 0)
        QCOMPARE(BackupWindow::parseVolumeSize(BackupWindow::volumeSizeText(bytes)), bytes);
}

void TestBackupWindow::chooseAndCopy()
{
    auto w = newWindow();
    const QString source = path("veri/ajanda.mdb");
    // The queued answer is what the file dialog returns for this choice.
    m_dialogs->answers = {source};
    m_rec->answers = {core::Answer::No}; // no compaction
    w->chooseFileButton()->click();
    QCOMPARE(m_dialogs->calls.first().title, QStringLiteral("Yedeklenecek veritabanını seçin."));
    QCOMPARE(w->chosenFile(), source);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Zeltrano Yedekleme"));
    // Choosing a file stores its path and its bare name at once, before any backup and with the
    // remember box still unchecked.
    QCOMPARE(storedSetting("FileName"), source);
    QCOMPARE(storedSetting("FileTitle"), QStringLiteral("ajanda.mdb"));
    QVERIFY(w->folderOption()->isChecked()); // fits one disk
    QVERIFY(!w->backupButton()->isEnabled()); // no folder yet
    w->backupFolderBox()->setText(path("yedek"));
    // Typing into the folder box is enough to enable the button; no other event is needed.
    QVERIFY(w->backupButton()->isEnabled());
    // Cleared so that completed() sees only this backup run's messages.
    m_rec->clear();
    w->backupButton()->click();
    QVERIFY(completed());
    // The completion notice is the last message and carries a different title from the questions.
    QCOMPARE(m_rec->entries.last().title, QStringLiteral("Zeltrano Yazılım"));
    QCOMPARE(bytesOf(path("yedek/ajanda.mdb")), bytesOf(source));
    // "targetf" holds the cleaned destination folder joined with the file name.
    QCOMPARE(storedSetting("targetf"), cleanFolder(path("yedek")) + QStringLiteral("/ajanda.mdb"));

    // Again: the overwrite question every time; "Hayır" clears "targetf".
    m_rec->clear();
    // The copy from the first run is now in place, so the overwrite question is asked; with No it
    // is the only message and no completion follows.
    m_rec->answers = {core::Answer::No};
    w->backupButton()->click();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Onay"));
    QVERIFY(storedSetting("targetf").isEmpty());
}

// A file that is not a .mdb gets one error message and no compaction question, and nothing is
// chosen.
void TestBackupWindow::onlyDatabaseFiles()
{
    auto w = newWindow();
    QVERIFY(writeBytes(path("veri/metin.txt"), "x"));
    m_dialogs->answers = {path("veri/metin.txt")};
    w->chooseFileButton()->click();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().text,
             QStringLiteral("Bu yedekleme programı ile sadece Zeltrano Yazılım veritabanlarını (.mdb) yedekleyebilirsiniz..."));
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Hata"));
    QVERIFY(w->chosenFile().isEmpty());
    // Cancelling the dialog does nothing.
    m_rec->clear();
    // With the queued answer used up, the dialog returns no choice, and no message is shown.
    w->chooseFileButton()->click();
    QVERIFY(m_rec->entries.isEmpty());
}

// Deleting most rows leaves free space in the database, so compacting it, asked for here with Yes,
// must shrink the file in place.
void TestBackupWindow::compactionWhenAsked()
{
    const QString source = path("veri/ajanda.mdb");
    {
        // The block scope closes the database before its size is read and before the window
        // compacts it.
        db::Database d = db::Database::open(source);
        d.execute(QStringLiteral("DELETE FROM notlar WHERE no > 20"));
    }
    const qint64 before = QFileInfo(source).size();
    auto w = newWindow();
    m_dialogs->answers = {source};
    m_rec->answers = {core::Answer::Yes};
    w->chooseFileButton()->click();
    QVERIFY(QFileInfo(source).size() < before);
    // Compaction leaves no temporary or extra file beside the database.
    QCOMPARE(entries(path("veri")), QStringList{"ajanda.mdb"});
    QCOMPARE(m_rec->entries.size(), 1); // the question only
    // The status line is hidden again once compaction is over.
    QVERIFY(!w->statusLine()->isVisible());
}

void TestBackupWindow::seriesThroughTheWindow()
{
    const QString source = path("veri/ajanda.mdb");
    const QByteArray original = bytesOf(source);
    auto w = newWindow();
    m_dialogs->answers = {source};
    m_rec->answers = {core::Answer::No};
    w->chooseFileButton()->click();
    w->volumesOption()->setChecked(true);
    // 0.0625 × 1048576 = 65536 bytes, small enough that the sample database splits into several
    // volumes.
    w->volumeSizeBox()->setCurrentText(QStringLiteral("0,0625")); // 64 KB
    QCOMPARE(w->volumeSize(), qint64(65536));
    w->backupFolderBox()->setText(path("yedek"));
    m_rec->clear();
    w->backupButton()->click();
    QVERIFY(completed());
    // A series writes a .zbt template beside numbered volumes; the existence of .001 shows there
    // were at least two.
    QVERIFY(QFileInfo::exists(path("yedek/ajanda.mdb.zbt")));
    QVERIFY(QFileInfo::exists(path("yedek/ajanda.mdb.001")));

    w->tabs()->setCurrentIndex(1);
    m_rec->clear();
    m_dialogs->answers = {path("yedek/ajanda.mdb.zbt")};
    w->chooseTemplateButton()->click();
    // Choosing a template first asks for disk 1, and only then opens the file dialog, which is why
    // the question is the first message and the dialog the last call.
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Geri yükleme"));
    QCOMPARE(m_rec->entries.first().text,
             QStringLiteral("Lütfen 1 numaralı yedekleme disketini disket sürücünüze takın.\n\n"
                            "Devam etmek için Evet'i çıkmak için Hayır'ı tıklayın."));
    QCOMPARE(m_dialogs->calls.last().title, QStringLiteral("Yedekleme şablonunu seçin."));
    QCOMPARE(w->chosenTemplate(), path("yedek/ajanda.mdb.zbt"));
    QVERIFY(!w->restoreButton()->isEnabled()); // no folder yet
    // With the folder option selected, restore needs a target folder before it can be enabled.
    w->restoreFolderBox()->setText(path("geri"));
    QVERIFY(w->restoreButton()->isEnabled());
    m_rec->clear();
    w->restoreButton()->click();
    QVERIFY(completed());
    // The restored file must match the bytes read before the backup.
    QCOMPARE(bytesOf(path("geri/ajanda.mdb")), original);

    // "Orijinal konuma yükle" needs no folder and asks before replacing.
    w->originalOption()->setChecked(true);
    // With the original-location option an empty folder box still enables restore; the database
    // already sits there, so a confirmation comes first and No stops before any completion.
    w->restoreFolderBox()->clear();
    QVERIFY(w->restoreButton()->isEnabled());
    m_rec->clear();
    m_rec->answers = {core::Answer::No};
    w->restoreButton()->click();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Onay"));
    QVERIFY(!completed());
}

void TestBackupWindow::failureShowsNoCompletion()
{
    auto w = newWindow();
    m_dialogs->answers = {path("veri/ajanda.mdb")};
    m_rec->answers = {core::Answer::No};
    w->chooseFileButton()->click();
    w->volumesOption()->setChecked(true);
    w->volumeSizeBox()->setCurrentText(QStringLiteral("0,0625"));
    // This folder is never created, so the backup cannot write its volumes.
    w->backupFolderBox()->setText(path("yok/klasor"));
    m_rec->clear();
    w->backupButton()->click();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().title, QStringLiteral("Hata"));
    // The style value passed with the error is fixed; a failed run shows one message only and
    // leaves the button enabled.
    QCOMPARE(m_rec->entries.first().style, 16);
    QVERIFY(!completed());
    QVERIFY(w->backupButton()->isEnabled()); // ready to try again

    // Too small to split.
    w->volumeSizeBox()->setCurrentText(QStringLiteral("1,44 MB"));
    // At 1,44 MB the sample database fits in one volume, so splitting is refused with a single
    // message and nothing is written.
    w->backupFolderBox()->setText(path("yedek"));
    m_rec->clear();
    w->backupButton()->click();
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().text, tooSmallToSplitMessage());
    QVERIFY(entries(path("yedek")).isEmpty());
}

// A .zbt with junk contents and a plain .mdb are both refused: each attempt records the disk
// question, answered with the default Yes, then the invalid-file message, and leaves no template
// chosen.
void TestBackupWindow::invalidTemplateIsRefused()
{
    auto w = newWindow();
    w->tabs()->setCurrentIndex(1);
    QVERIFY(writeBytes(path("yedek/sahte.mdb.zbt"), "not a template"));
    for (const QString& chosen : {path("yedek/sahte.mdb.zbt"), path("veri/ajanda.mdb")}) {
        m_rec->clear();
        m_dialogs->answers = {chosen};
        w->chooseTemplateButton()->click();
        QCOMPARE(m_rec->entries.size(), 2);
        QCOMPARE(m_rec->entries.last().text,
                 QStringLiteral("Geçersiz dosya seçtiniz. Lütfen bir Zeltrano Yedekleme Şablonu (.zbt) dosyası seçiniz..."));
        QVERIFY(w->chosenTemplate().isEmpty());
        QVERIFY(!w->restoreButton()->isEnabled());
    }
    // "Hayır" at the first question opens no dialog.
    m_rec->clear();
    // No to the disk question ends the choice before the file dialog, so the dialog call count
    // stays the same.
    m_rec->answers = {core::Answer::No};
    const qsizetype calls = m_dialogs->calls.size();
    w->chooseTemplateButton()->click();
    QCOMPARE(m_dialogs->calls.size(), calls);
}

// With the remember box checked, closing the window saves the options under
// "pelkyedek"/"yedekparametre": flags as "True"/"False", "standard" as "1", and the volume size in
// bytes.
void TestBackupWindow::settingsAcrossRuns()
{
    {
        auto w = newWindow();
        m_dialogs->answers = {path("veri/ajanda.mdb")};
        m_rec->answers = {core::Answer::No};
        w->chooseFileButton()->click();
        w->volumesOption()->setChecked(true);
        w->volumeSizeBox()->setCurrentText(QStringLiteral("100 MB"));
        w->backupFolderBox()->setText(path("yedek"));
        w->originalOption()->setChecked(true);
        w->restoreFolderBox()->setText(path("geri"));
        w->rememberBox()->setChecked(true);
        // The save happens on close; the window is destroyed when the block ends, before the
        // settings are read.
        w->close();
    }
    const core::Settings s(QStringLiteral("pelkyedek"));
    QCOMPARE(s.value(QStringLiteral("yedekparametre"), QStringLiteral("standard")), QStringLiteral("1"));
    QCOMPARE(s.value(QStringLiteral("yedekparametre"), QStringLiteral("option1")), QStringLiteral("True"));
    QCOMPARE(s.value(QStringLiteral("yedekparametre"), QStringLiteral("option4")), QStringLiteral("True"));
    QCOMPARE(s.value(QStringLiteral("yedekparametre"), QStringLiteral("option3")), QStringLiteral("False"));
    // 100 × 1024 × 1024 = 104857600, stored as decimal text.
    QCOMPARE(s.value(QStringLiteral("yedekparametre"), QStringLiteral("partsize")), QString::number(100LL * 1024 * 1024));
    QCOMPARE(s.value(QStringLiteral("yedekparametre"), QStringLiteral("backuppath")), path("veri/ajanda.mdb"));

    // A new window loads all of it back, including the chosen file, so the backup button is
    // enabled without any new choice.
    auto w = newWindow();
    QVERIFY(w->rememberBox()->isChecked());
    QVERIFY(w->volumesOption()->isChecked());
    QVERIFY(w->originalOption()->isChecked());
    QCOMPARE(w->volumeSizeBox()->currentText(), QStringLiteral("100 MB"));
    QCOMPARE(w->backupFolderBox()->text(), path("yedek"));
    QCOMPARE(w->restoreFolderBox()->text(), path("geri"));
    QCOMPARE(w->chosenFile(), path("veri/ajanda.mdb"));
    QVERIFY(w->backupButton()->isEnabled());
}

// The settings are written directly through BackupSettings with "standard" on; unchecking the
// remember box and closing must then set "standard" to "0" and clear every listed key.
void TestBackupWindow::forgettingSettings()
{
    {
        BackupSettings b;
        b.standard = true;
        b.dir1path = path("yedek");
        b.fileName = path("veri/ajanda.mdb");
        b.save();
    }
    {
        auto w = newWindow();
        QCOMPARE(w->backupFolderBox()->text(), path("yedek"));
        w->rememberBox()->setChecked(false);
        w->close();
    }
    const core::Settings s(QStringLiteral("pelkyedek"));
    QCOMPARE(s.value(QStringLiteral("yedekparametre"), QStringLiteral("standard")), QStringLiteral("0"));
    // Each listed key must now read as empty.
    for (const char* key : {"option1", "dir1path", "FileName", "FileTitle", "partsize", "restorepath"})
        QVERIFY2(s.value(QStringLiteral("yedekparametre"), QString::fromLatin1(key)).isEmpty(), key);
    auto w = newWindow();
    QVERIFY(w->backupFolderBox()->text().isEmpty());
    QVERIFY(w->chosenFile().isEmpty());
    // With nothing remembered, the volumes option is back at its default.
    QVERIFY(w->volumesOption()->isChecked());

    // The dialog's first folder: "zeltrano" first, then the main program's.
    QCOMPARE(dialogStartFolder(), core::Paths::homeDir());
    core::Settings(QStringLiteral("ajanda")).setValue(QStringLiteral("curdir"), QStringLiteral("curdir"), path("veri"));
    QCOMPARE(dialogStartFolder(), path("veri"));
    core::Settings(QStringLiteral("zeltrano")).setValue(QStringLiteral("curdir"), QStringLiteral("curdir"), path("yedek"));
    QCOMPARE(dialogStartFolder(), path("yedek"));
}

void TestBackupWindow::removableMediumThroughTheWindow()
{
    // This probe replaces the one from init, which setMedia hands back here and which is destroyed
    // because the result is discarded; m_oldMedia still holds the original for cleanup.
    auto* media = new FakeMedia;
    setMedia(std::unique_ptr<MediaProbe>(media));
    QDir().mkpath(path("disk1"));
    QDir().mkpath(path("disk2"));
    media->insert(path("disk1"));
    auto w = newWindow();
    QComboBox* box = w->backupMediaBox();
    QCOMPARE(box->count(), 2); // the folder, and the medium
    m_dialogs->answers = {path("veri/ajanda.mdb")};
    m_rec->answers = {core::Answer::No};
    w->chooseFileButton()->click();
    w->volumesOption()->setChecked(true);
    w->volumeSizeBox()->setCurrentText(QStringLiteral("0,0625"));
    box->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to act as a user picking the medium.
    Q_EMIT box->activated(1);
    // Picking the medium fills the backup folder box with its cleaned path.
    QCOMPARE(w->backupFolderBox()->text(), cleanFolder(path("disk1")));
    m_rec->clear();
    // When the question for disk 2 appears, disk 2 is inserted before the answer, so the second
    // volume lands on it.
    m_rec->onAsk = [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Lütfen 2 numaralı")))
            media->insert(path("disk2"));
    };
    w->backupButton()->click();
    QVERIFY(completed());
    QVERIFY(QFileInfo::exists(path("disk1/ajanda.mdb.zbt")));
    QVERIFY(QFileInfo::exists(path("disk2/ajanda.mdb.001")));
    QCOMPARE(m_rec->questionTitles().first(), QStringLiteral("Zeltrano Yedekleme"));

    // A medium taken out since the list was made.
    media->eject();
    // After the eject, picking the entry again shows one "not ready" message and puts the combo
    // back on the folder entry.
    m_rec->clear();
    Q_EMIT box->activated(1);
    QCOMPARE(m_rec->entries.size(), 1);
    QCOMPARE(m_rec->entries.first().text, QStringLiteral("Sürücü hazır değil..."));
    QCOMPARE(box->currentIndex(), 0);
}

void TestBackupWindow::helpKey()
{
    auto w = newWindow();
    // F1 opens the shared help window at the backup page; it is closed afterwards so it does not
    // stay open into later tests.
    QTest::keyClick(w.get(), Qt::Key_F1);
    QVERIFY(gui::HelpWindow::instance()->isVisible());
    QCOMPARE(gui::HelpWindow::instance()->currentPage(), gui::helpPageFor(7)); // the page on backing up
    gui::HelpWindow::instance()->close();
}

QTEST_MAIN(TestBackupWindow)
#include "test_backupwindow.moc"
