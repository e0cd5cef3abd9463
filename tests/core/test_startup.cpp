// The main program's start-up against temporary agendas: the error table,
// the passwords, the newajfile refusal, the version check with a fake
// schema updater, and the single-instance rule across processes.
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "engine/Maintenance.h"
#include "support/AgendaFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <unistd.h>
#include <optional>

using namespace ajanda;
using namespace ajanda::core;
using ajanda::testkit::TestHome;

namespace {

// What the fake updater does: "ok" finishes properly, "fail" ends with
// status 3, "crash" aborts, "nolock" ends with 0 without the hand-shake.
int fakeVertup(const QString& mode, int argc, char** argv)
{
    // The child runs under the same environment as the test, so Settings reaches the store the
    // starting program just wrote.
    QCoreApplication app(argc, argv);
    Settings s;
    // The note goes into the AJANDA_HOME folder, which the tests read back as home->appDir(). It
    // records four values joined by '|': lock/lock, lock/databasename, lockUP4/lockUP4, and 1 or 0
    // for whether an update section exists. A schemaUpdate run expects "0|<agenda>|1|0".
    QFile note(QString::fromLocal8Bit(qgetenv("AJANDA_HOME")) + QStringLiteral("/vertup-ran.txt"));
    if (note.open(QIODevice::WriteOnly))
        note.write((s.value(QStringLiteral("lock"), QStringLiteral("lock")) + QLatin1Char('|') +
                    s.value(QStringLiteral("lock"), QStringLiteral("databasename")) + QLatin1Char('|') +
                    s.value(QStringLiteral("lockUP4"), QStringLiteral("lockUP4")) + QLatin1Char('|') +
                    QString::number(s.containsSection(QStringLiteral("update"))))
                       .toUtf8());
    note.close();
    // Abort happens after the note is written, so crash rows still find the note.
    if (mode == QLatin1String("crash"))
        std::abort();
    if (mode == QLatin1String("fail"))
        return 3;
    // Stores a reason under lock/hata and completes the hand-shake, yet exits with 1. The
    // program's message must then start with "3356 " and include that reason.
    if (mode == QLatin1String("failwhy")) {
        s.setValue(QStringLiteral("lock"), QStringLiteral("hata"), QStringLiteral("3356  Dosya kullanımda (x)"));
        s.setValue(QStringLiteral("lock"), QStringLiteral("lock"), QStringLiteral("1"));
        return 1;
    }
    // Only "ok" sets lock to "1". The "nolock" mode exits with 0 without it, and the startup still
    // treats that run as failed.
    if (mode == QLatin1String("ok"))
        s.setValue(QStringLiteral("lock"), QStringLiteral("lock"), QStringLiteral("1"));
    return 0;
}

// Holds the single-instance lock until its standard input closes.
int holdInstance(const QString& folder, const QString& key, int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The lock is keyed by the agenda folder and lives in the given folder. The test passes the
    // same run folder and appDir, so this child blocks the program's own start.
    SingleInstance inst(QStringLiteral("ajanda"), key, folder);
    // Exits with 2 if another holder already has the lock.
    if (!inst.tryLock())
        return 2;
    // The parent waits for this line before starting, so the lock is held by then. The flush
    // pushes it through the pipe at once.
    fputs("ready\n", stdout);
    fflush(stdout);
    char buf[16];
    // Reads until end of input. The parent's closeWriteChannel ends the loop, and exiting releases
    // the lock.
    while (fgets(buf, sizeof buf, stdin)) {
    }
    return 0;
}

// Counts every screen the startup asks for instead of showing it, and feeds the password dialog
// from a list.
class FakeUi : public StartupUi {
public:
    // Consumed front to back, one entry per try.
    QStringList typed;          // entries for the opening-password dialog
    int passwordAsked = 0;
    int passwordTries = 0;
    // Counts start at zero because init replaces the whole object between tests.
    int mainShown = 0, trayLoaded = 0, todayShown = 0, startSounds = 0, splashShown = 0, splashClosed = 0;
    bool mainShownBeforeRefusal = false;

    void showSplash() override { ++splashShown; }
    void closeSplash() override { ++splashClosed; }
    // Each typed entry goes through acceptOpeningPassword until one is accepted. Running out of
    // entries counts as cancelling. Trace for {"GİZLİ", "gizl", "", "gizli"}: the dialog opens
    // once and four entries are tried, the last one accepted.
    bool askOpeningPassword() override
    {
        ++passwordAsked;
        while (!typed.isEmpty()) {
            ++passwordTries;
            if (acceptOpeningPassword(typed.takeFirst()))
                return true;
        }
        return false; // İptal
    }
    void showMainWindow() override { ++mainShown; }
    void loadMainWindowInTray() override { ++trayLoaded; }
    void showTodayList() override { ++todayShown; }
    void playStartSound() override { ++startSounds; }
};

QByteArray fileBytes(const QString& path) { return testkit::readFile(path); }

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    TestHome* home = nullptr;
    RecordingMessenger* rec = nullptr;
    FakeUi ui;

    // The standard agenda path: ajanda.mdb in the fixture's data folder.
    QString agenda() const { return home->appDir() + QStringLiteral("ajanda.mdb"); }
    // Given to Startup as the program folder, which is where the fake vertup script is placed.
    QString binDir() const { return home->path(QStringLiteral("bin/")); }

    void makeAgenda() { schema::createAgenda(agenda()); }

    // Sets the field in every OPT row. The field name is pasted into the SQL, while the value is
    // bound as a parameter.
    void setOpt(const QString& field, const QVariant& value)
    {
        db::Database d = db::Database::open(agenda());
        d.execute(QStringLiteral("UPDATE OPT SET %1 = ?").arg(field), {value});
    }

    // Returns the "<missing>" text when the column is absent, so a dropped VER4 can be told apart
    // from a null or empty value.
    QVariant optValue(const QString& field)
    {
        db::Database d = db::Database::open(agenda());
        if (!d.hasField(QStringLiteral("OPT"), field))
            return QStringLiteral("<missing>");
        return d.scalar(QStringLiteral("SELECT %1 FROM OPT").arg(field));
    }

    // The script runs this same test binary with --fake-vertup and the mode, and main sends that
    // to fakeVertup. The owner execute bit is added so the startup can launch it.
    void writeFakeVertup(const QString& mode)
    {
        QDir().mkpath(binDir());
        const QString script = binDir() + QStringLiteral("vertup");
        QVERIFY(testkit::writeFile(script, "#!/bin/sh\nexec \"" + QCoreApplication::applicationFilePath().toUtf8() +
                                               "\" --fake-vertup " + mode.toUtf8() + "\n"));
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    }

    // The program folder and the instance-lock folder must be set before run.
    Startup::Outcome start(Startup& s)
    {
        s.setProgramDir(binDir());
        s.setInstanceLockFolder(home->path(QStringLiteral("run")));
        return s.run();
    }

    QString messageTexts() const
    {
        QStringList out;
        for (const auto& e : rec->messages())
            out << e.text;
        return out.join(QStringLiteral(" / "));
    }

private Q_SLOTS:
    void init()
    {
        // No agenda file is made here, so each test creates, corrupts or omits its own.
        fx.emplace(testkit::AgendaFixture::Options{.agenda = false});
        home = &fx->home();
        rec = &fx->messages();
        // The run folder holds the single-instance lock, and the child process in
        // secondInstanceIsRefused uses the same folder.
        QDir().mkpath(home->path(QStringLiteral("run")));
        QDir().mkpath(binDir());
        ui = FakeUi{};
    }

    void cleanup()
    {
        rec = nullptr;
        home = nullptr;
        fx.reset();
    }

    void startsOnTheStandardAgenda()
    {
        // A fresh machine: the data folder is seeded from the shipped files.
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Running);
        QVERIFY(app().jetDatabase.isOpen());
        QCOMPARE(app().databasePath, agenda());
        QCOMPARE(app().agendaPath, agenda());
        QCOMPARE(app().dateSeparator, QStringLiteral("."));
        QCOMPARE(app().dateFormat, QStringLiteral("dd.mm.yyyy"));
        QCOMPARE(ui.passwordAsked, 0);
        QCOMPARE(ui.mainShown, 1);
        QCOMPARE(ui.startSounds, 1);
        QCOMPARE(ui.splashShown, 1);
        QVERIFY(ui.splashClosed >= 1);
        QVERIFY(rec->messages().isEmpty());
        Settings set;
        QCOMPARE(set.value(QStringLiteral("curdir"), QStringLiteral("curdir")), binDir());
        // All four update flags are set to "1" after a normal start.
        for (const char* key : {"update", "update2", "update5", "update8"})
            QCOMPARE(set.value(QStringLiteral("update"), QString::fromLatin1(key)), QStringLiteral("1"));
        // The agenda stays locked against the companion programs while we run.
        QVERIFY(QFile::exists(db::FileLock::lockPathFor(agenda())));
        // The lock file beside the agenda exists until release is called.
        s.release();
        QVERIFY(!QFile::exists(db::FileLock::lockPathFor(agenda())));
    }

    void badAgendaEndsCleanly_data()
    {
        // An empty array means the file is not written at all, so the row tests a missing agenda.
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << Startup::notFoundText();
        QTest::newRow("damaged") << QByteArray(4096, '\x5a') << Startup::damagedText();
        QTest::newRow("text file") << QByteArray("Bu bir ajanda değil\n") << Startup::damagedText();
    }
    void badAgendaEndsCleanly()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        // Nothing shipped to seed from, so a missing file stays missing.
        testkit::ScopedEnv share("AJANDA_SHARE_DIR", home->path(QStringLiteral("empty-share")));
        if (!contents.isEmpty())
            QVERIFY(testkit::writeFile(agenda(), contents));
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Ended);
        QCOMPARE(rec->messages().size(), 1);
        // A missing file is named in its message.
        QCOMPARE(rec->messages().at(0).text, contents.isEmpty() ? message + QLatin1Char('\n') + agenda() : message);
        QCOMPARE(rec->messages().at(0).title, QStringLiteral("Zeltrano Ajanda"));
        QCOMPARE(rec->messages().at(0).style, 16);
        // The program ends after it: a box it waits for, not a passing balloon.
        QVERIFY(rec->messages().at(0).waited);
        QCOMPARE(ui.mainShown, 0);
        QCOMPARE(ui.passwordAsked, 0);
        QVERIFY(!app().jetDatabase.isOpen());
        // A missing file is not created, and a damaged file keeps its bytes.
        QCOMPARE(QFile::exists(agenda()), !contents.isEmpty());
        if (!contents.isEmpty())
            QCOMPARE(fileBytes(agenda()), contents);
        // Only the agenda file itself, or nothing, remains in the data folder: no lock or copy is
        // left behind.
        const QStringList left = QDir(home->appDir()).entryList(QDir::Files);
        QCOMPARE(left, contents.isEmpty() ? QStringList() : QStringList{QStringLiteral("ajanda.mdb")});
    }

    // Seeding happens only when there is no settings file and the data folder is absent or empty.
    // A settings file or any file already in the folder turns a missing agenda into the not-found
    // message.
    void missingAgendaIsSeededOnTheFirstStartOnly_data()
    {
        QTest::addColumn<bool>("settingsFile"); // the program has run here before
        QTest::addColumn<QString>("folder");    // "none", "empty" or "files"
        QTest::addColumn<bool>("seeded");
        QTest::newRow("first start, no folder") << false << "none" << true;
        QTest::newRow("first start, empty folder") << false << "empty" << true;
        QTest::newRow("ran before, agenda gone") << true << "files" << false;
        QTest::newRow("ran before, folder emptied") << true << "empty" << false;
        QTest::newRow("ran before, folder gone") << true << "none" << false;
        QTest::newRow("no settings, folder in use") << false << "files" << false;
    }
    void missingAgendaIsSeededOnTheFirstStartOnly()
    {
        QFETCH(bool, settingsFile);
        QFETCH(QString, folder);
        QFETCH(bool, seeded);
        const QString share = home->path(QStringLiteral("share/"));
        testkit::ScopedEnv shareEnv("AJANDA_SHARE_DIR", share);
        QDir().mkpath(share);
        // The share folder gets a real agenda and a label file, so a seeded start has something
        // valid to copy.
        schema::createAgenda(share + QStringLiteral("ajanda.mdb"));
        QVERIFY(testkit::writeFile(share + QStringLiteral("etiket.etk"), "shipped labels"));
        // Writing any key creates the settings file, which marks an earlier run.
        if (settingsFile)
            Settings().setValue(QStringLiteral("toolbar"), QStringLiteral("selected"), QStringLiteral("1"));
        if (folder == QLatin1String("none"))
            QVERIFY(QDir(home->appDir()).removeRecursively());
        else if (folder == QLatin1String("files"))
            QVERIFY(testkit::writeFile(home->appDir() + QStringLiteral("Telnot/not.txt"), "a call"));

        Startup s(ui);
        QCOMPARE(start(s), seeded ? Startup::Outcome::Running : Startup::Outcome::Ended);
        QCOMPARE(QFile::exists(agenda()), seeded);
        if (seeded) {
            QVERIFY(rec->messages().isEmpty());
            QCOMPARE(ui.mainShown, 1);
            return;
        }
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->lastText(), Startup::notFoundText() + QLatin1Char('\n') + agenda());
        QVERIFY(rec->messages().at(0).waited);
        QCOMPARE(ui.mainShown, 0);
        QCOMPARE(ui.passwordAsked, 0);
    }

    void unwritableAgendaFolderIsSaidSo()
    {
        if (::geteuid() == 0)
            QSKIP("running as root: permissions do not bite");
        makeAgenda();
        const QByteArray before = fileBytes(agenda());
        // Only read and search rights remain, so nothing can be created beside the agenda.
        QFile::setPermissions(home->appDir(), QFile::ReadOwner | QFile::ExeOwner);
        Startup s(ui);
        const Startup::Outcome outcome = start(s);
        // Permissions are restored right after the start, before any comparison, so the rest of
        // the test and the teardown can write there.
        QFile::setPermissions(home->appDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(outcome, Startup::Outcome::Ended);
        QCOMPARE(rec->messages().size(), 1);
        const QString text = rec->lastText();
        // The lock beside the agenda cannot be made: not "in use" but "not writable", with the folder.
        QVERIFY2(text.startsWith(QStringLiteral("3051  ")), qPrintable(text));
        QVERIFY2(text.contains(QDir::cleanPath(home->appDir())), qPrintable(text));
        QVERIFY(rec->messages().at(0).waited);
        QCOMPARE(ui.mainShown, 0);
        QCOMPARE(fileBytes(agenda()), before);
    }

    void foreignDatabaseIsRefused()
    {
        {
            // A valid database with an unrelated table. It opens, yet is refused as damaged, and
            // its bytes stay the same.
            db::Database d = db::Database::create(agenda());
            d.execute(QStringLiteral("CREATE TABLE musteri (ad TEXT)"));
        }
        const QByteArray before = fileBytes(agenda());
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Ended);
        QCOMPARE(rec->lastText(), Startup::damagedText());
        QCOMPARE(fileBytes(agenda()), before);
        QCOMPARE(ui.mainShown, 0);
    }

    void readOnlyMarkIsCleared()
    {
        makeAgenda();
        // No write bit for anyone; after the start the owner's write bit must be back.
        QFile::setPermissions(agenda(), QFile::ReadOwner | QFile::ReadGroup);
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Running);
        QVERIFY(QFile::permissions(agenda()) & QFile::WriteOwner);
    }

    // A null stored value means no password and no dialog. An empty but non-null text still asks.
    // A plain older value is replaced by a digest once the right entry is typed. In "wrong, then
    // İptal" three wrong entries run out the list, the start ends, and OP1 stays the plain
    // "abc12".
    void openingPassword_data()
    {
        QTest::addColumn<QVariant>("stored"); // OP1 as found in the file
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("tries");
        QTest::addColumn<QString>("rightOne"); // the password OP1 must now verify

        QTest::newRow("no password") << QVariant() << QStringList{} << true << 0 << 0 << QString();
        QTest::newRow("digest, right") << QVariant(hashPassword(QStringLiteral("gizli"))) << QStringList{"gizli"}
                                       << true << 1 << 1 << "gizli";
        QTest::newRow("digest, wrong then right")
            << QVariant(hashPassword(QStringLiteral("gizli"))) << QStringList{"GİZLİ", "gizl", "", "gizli"} << true
            << 1 << 4 << "gizli";
        QTest::newRow("older plain value, upgraded")
            << QVariant(QStringLiteral("abc12")) << QStringList{"abc", "abc12"} << true << 1 << 2 << "abc12";
        QTest::newRow("empty text still asks") << QVariant(QString(QLatin1String(""))) << QStringList{""} << true << 1
                                               << 1 << "";
        QTest::newRow("wrong, then İptal") << QVariant(QStringLiteral("abc12")) << QStringList{"x", "y", "z"} << false
                                           << 1 << 3 << "abc12";
    }
    void openingPassword()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, typed);
        QFETCH(bool, runs);
        QFETCH(int, asked);
        QFETCH(int, tries);
        QFETCH(QString, rightOne);
        makeAgenda();
        setOpt(QStringLiteral("OP1"), stored);
        ui.typed = typed;
        Startup s(ui);
        QCOMPARE(start(s), runs ? Startup::Outcome::Running : Startup::Outcome::Ended);
        QCOMPARE(ui.passwordAsked, asked);
        QCOMPARE(ui.passwordTries, tries);
        QCOMPARE(ui.mainShown, runs ? 1 : 0);
        // Releases the agenda so optValue can open it.
        s.release();
        const QVariant now = optValue(QStringLiteral("OP1"));
        if (stored.isNull()) {
            QVERIFY(now.isNull());
            return;
        }
        // In the refused row OP1 is still plain, yet must verify, so checkPassword accepts both
        // the plain and the digest form.
        QVERIFY(checkPassword(now.toString(), rightOne));
        // A successful entry leaves a digest; a refused start changes nothing.
        QCOMPARE(isPasswordDigest(now.toString()), runs);
        if (!runs)
            QCOMPARE(now, stored);
    }

    void newAgendaFileIsRefusedAfterTheWindowShows()
    {
        makeAgenda();
        // Any non-empty value here is used to trigger the refusal.
        setOpt(QStringLiteral("newajfile"), QStringLiteral("X"));
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Ended);
        // The refusal comes after the main window has been shown, but before the start sound.
        QCOMPARE(ui.mainShown, 1);
        QCOMPARE(ui.startSounds, 0);
        QCOMPARE(rec->lastText(), QStringLiteral("Bu veritabanı dosyasını başlangıçta açma yetkiniz yok..."));
        QCOMPARE(rec->messages().last().style, 16);
        QVERIFY(rec->messages().last().waited);
        QVERIFY(!app().jetDatabase.isOpen());
    }

    void firstWindows_data()
    {
        QTest::addColumn<bool>("reminder");
        QTest::addColumn<QString>("reminderform");
        QTest::addColumn<QString>("systemtray");
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("today");
        QTest::addColumn<int>("tray");
        QTest::newRow("reminders, form on") << true << "1" << "0" << 1 << 1 << 0;
        QTest::newRow("reminders, form off") << true << "0" << "0" << 1 << 0 << 0;
        QTest::newRow("no reminders") << false << "1" << "0" << 1 << 0 << 0;
        // With the tray on, the main window and the today list are both replaced by the tray load.
        QTest::newRow("tray") << true << "1" << "1" << 0 << 0 << 1;
    }
    void firstWindows()
    {
        QFETCH(bool, reminder);
        QFETCH(QString, reminderform);
        QFETCH(QString, systemtray);
        QFETCH(int, main);
        QFETCH(int, today);
        QFETCH(int, tray);
        makeAgenda();
        {
            db::Database d = db::Database::open(agenda());
            // The table is emptied first, so the reminder row inserted below is the only one.
            d.execute(QStringLiteral("DELETE FROM unutma"));
            if (reminder)
                d.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, kategori) VALUES (?, '10:00', ?, 1)"),
                          {QDate(2001, 3, 15), QStringLiteral("Toplantı")});
        }
        Settings set;
        set.setValue(QStringLiteral("reminder"), QStringLiteral("reminderform"), reminderform);
        set.setValue(QStringLiteral("systemtray"), QStringLiteral("systemtray"), systemtray);
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Running);
        QCOMPARE(ui.mainShown, main);
        QCOMPARE(ui.todayShown, today);
        QCOMPARE(ui.trayLoaded, tray);
    }

    void schemaUpdate_data()
    {
        // A dropped VER4 marks the file as older, so the updater must run. The update3 flag set
        // below must be gone by the time the updater looks.
        QTest::addColumn<QString>("mode"); // empty: no updater at all
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("succeeds") << "ok" << true << QString();
        QTest::newRow("fails") << "fail" << false << "3 ";
        QTest::newRow("crashes") << "crash" << false << "3000 ";
        QTest::newRow("ends without the hand-shake") << "nolock" << false << "3000 ";
        QTest::newRow("missing") << QString() << false
                                 << "Zeltrano Ajanda sistem programı (vertup) bulunamadı...";
    }
    void schemaUpdate()
    {
        QFETCH(QString, mode);
        QFETCH(bool, runs);
        QFETCH(QString, messageStart);
        makeAgenda();
        {
            db::Database d = db::Database::open(agenda());
            d.dropField(QStringLiteral("OPT"), QStringLiteral("VER4"));
        }
        if (!mode.isEmpty())
            writeFakeVertup(mode);
        Settings set;
        set.setValue(QStringLiteral("update"), QStringLiteral("update3"), QStringLiteral("1"));

        Startup s(ui);
        QCOMPARE(start(s), runs ? Startup::Outcome::Running : Startup::Outcome::Ended);
        s.release();

        if (!mode.isEmpty()) {
            // The updater saw the hand-shake: lock "0", our agenda, lockUP4
            // "1" and no update flags left.
            QCOMPARE(QString::fromUtf8(testkit::readFile(home->appDir() + QStringLiteral("vertup-ran.txt"))),
                     QStringLiteral("0|") + agenda() + QStringLiteral("|1|0"));
        }
        // The lockUP4 section is removed whatever the updater did.
        QVERIFY(!set.containsSection(QStringLiteral("lockUP4")));
        if (runs) {
            QCOMPARE(optValue(QStringLiteral("VER4")).toString(), QStringLiteral("6"));
            // After a successful update the whole lock section is cleared.
            QVERIFY(!set.containsSection(QStringLiteral("lock")));
            QVERIFY(rec->messages().isEmpty());
            QCOMPARE(ui.mainShown, 1);
        } else {
            // Never marked current when the update did not succeed.
            QCOMPARE(optValue(QStringLiteral("VER4")).toString(), QStringLiteral("<missing>"));
            // Trace for "fail": the child never set lock, yet it reads "1" afterwards, set by the
            // startup itself.
            QCOMPARE(set.value(QStringLiteral("lock"), QStringLiteral("lock")), QStringLiteral("1"));
            QCOMPARE(rec->messages().size(), 1);
            QVERIFY2(rec->lastText().startsWith(messageStart), qPrintable(rec->lastText()));
            QVERIFY(rec->messages().at(0).waited);
            QCOMPARE(ui.mainShown, 0);
        }
    }

    void currentFileWithAnOlderLayout_data()
    {
        QTest::addColumn<QString>("mode"); // empty: no updater at all
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("succeeds") << "ok" << QString();
        QTest::newRow("fails") << "fail" << "3 ";
        QTest::newRow("fails and says why") << "failwhy" << "3356 ";
        QTest::newRow("crashes") << "crash" << "3000 ";
        QTest::newRow("missing") << QString() << "Zeltrano Ajanda sistem programı (vertup) bulunamadı...";
    }
    void currentFileWithAnOlderLayout()
    {
        // A "6" file of the previous version: the identity number was 10 wide.
        QFETCH(QString, mode);
        QFETCH(QString, messageStart);
        makeAgenda();
        {
            db::Database d = db::Database::open(agenda());
            // The field definition is copied, narrowed to 10 and written back, leaving every other
            // part of the table unchanged.
            db::FieldDef narrow = *d.tableDef(QStringLiteral("adres")).field(QStringLiteral("kimlikno"));
            narrow.size = 10;
            d.alterField(QStringLiteral("adres"), narrow);
        }
        if (!mode.isEmpty())
            writeFakeVertup(mode);
        Settings set;
        // A stale reason is planted beforehand. It must be gone afterwards and must not show up in
        // the message.
        set.setValue(QStringLiteral("lock"), QStringLiteral("hata"), QStringLiteral("eski"));

        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Running);
        QVERIFY(app().jetDatabase.isOpen());
        QVERIFY(app().optRecord.isOpen());
        s.release();

        QCOMPARE(QFile::exists(home->appDir() + QStringLiteral("vertup-ran.txt")), !mode.isEmpty());
        if (!mode.isEmpty())
            QCOMPARE(QString::fromUtf8(testkit::readFile(home->appDir() + QStringLiteral("vertup-ran.txt"))),
                     QStringLiteral("0|") + agenda() + QStringLiteral("||0"));
        // VER4 reads "6" in every row, including the failed ones.
        QCOMPARE(optValue(QStringLiteral("VER4")).toString(), QStringLiteral("6"));
        QCOMPARE(ui.mainShown, 1);
        QVERIFY(!set.contains(QStringLiteral("lock"), QStringLiteral("hata")));
        if (messageStart.isEmpty()) {
            QVERIFY(rec->messages().isEmpty());
        } else {
            // Said, and the program goes on with the file as it is.
            QCOMPARE(rec->messages().size(), 1);
            QVERIFY2(rec->lastText().startsWith(messageStart), qPrintable(rec->lastText()));
            // The message here uses style 48, unlike the style 16 of the messages that end the
            // program.
            QCOMPARE(rec->messages().at(0).style, 48);
            if (mode == QLatin1String("failwhy"))
                QVERIFY(rec->lastText().contains(QStringLiteral("3356  Dosya kullanımda")));
            // The keepsTheFileText ending is added only when an updater was found and run.
            if (!mode.isEmpty())
                QVERIFY(rec->lastText().endsWith(Startup::keepsTheFileText()));
        }
    }

    void currentLayoutDoesNotStartTheUpdater()
    {
        makeAgenda();
        writeFakeVertup(QStringLiteral("ok"));
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Running);
        s.release();
        QVERIFY(!QFile::exists(home->appDir() + QStringLiteral("vertup-ran.txt")));
        Settings set;
        // The update8 flag keeps its "1" because no update took place.
        QCOMPARE(set.value(QStringLiteral("update"), QStringLiteral("update8")), QStringLiteral("1"));
    }

    void failedUpdateSaysWhy()
    {
        // An older file: the updater's reason is part of the message that ends the program.
        makeAgenda();
        {
            db::Database d = db::Database::open(agenda());
            d.dropField(QStringLiteral("OPT"), QStringLiteral("VER4"));
        }
        writeFakeVertup(QStringLiteral("failwhy"));
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Ended);
        QCOMPARE(rec->messages().size(), 1);
        QVERIFY2(rec->lastText().startsWith(QStringLiteral("3356 ")), qPrintable(rec->lastText()));
        QVERIFY(rec->lastText().contains(QStringLiteral("3356  Dosya kullanımda")));
        QVERIFY(rec->messages().at(0).waited);
        QCOMPARE(optValue(QStringLiteral("VER4")).toString(), QStringLiteral("<missing>"));
    }

    void secondInstanceIsRefused()
    {
        makeAgenda();
        const QByteArray before = fileBytes(agenda());
        QProcess other;
        // The child is given the run folder and the data folder, matching the key and folder the
        // startup uses.
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hold-instance"), home->path(QStringLiteral("run")), home->appDir()});
        QVERIFY(other.waitForStarted());
        // Waiting for "ready" guarantees the child holds the lock before this start begins.
        QVERIFY(other.waitForReadyRead());
        QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));

        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Ended);
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->lastText(), QStringLiteral("Programın bir kopyası zaten çalışıyor.."));
        QCOMPARE(rec->messages().at(0).title, QStringLiteral("Zeltrano Ajanda"));
        QVERIFY(rec->messages().at(0).waited);
        QCOMPARE(s.exitCode(), 0);
        QVERIFY(!app().jetDatabase.isOpen());
        QCOMPARE(ui.splashShown, 0);
        QCOMPARE(fileBytes(agenda()), before);
        // The refused start never created the lock file beside the agenda.
        QVERIFY(!QFile::exists(db::FileLock::lockPathFor(agenda())));

        // Closing the child's input ends its read loop, so it exits and releases the lock.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());
        // Once the first copy has ended, the program starts.
        rec->clear();
        Startup again(ui);
        QCOMPARE(start(again), Startup::Outcome::Running);
    }
};

int main(int argc, char** argv)
{
    // The helper modes are checked before any QTest setup, so the child processes never run the
    // test functions. Each argc check ensures its arguments exist before they are read.
    if (argc >= 3 && qstrcmp(argv[1], "--fake-vertup") == 0)
        return fakeVertup(QString::fromLocal8Bit(argv[2]), argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--hold-instance") == 0)
        return holdInstance(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc, argv);
    // A core application is created here because main is written by hand rather than by a QTest
    // macro.
    QCoreApplication app(argc, argv);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_startup.moc"
