// Closing the program: the confirmation and the automatic backup on exit.
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/Shutdown.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>
#include <stdexcept>
#include <unistd.h>

using namespace ajanda;
using namespace ajanda::core;

// Each test function gets a fresh fixture through init and cleanup. The fixture is held in an
// optional so it can be rebuilt between rows and destroyed before the next one. The open agenda is
// placed outside the data folder, so the backup cannot depend on where the agenda lives.
class TestShutdown : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger, so it is valid only between init and cleanup. Cleanup
    // nulls it before the fixture is destroyed.
    RecordingMessenger* rec = nullptr;
    // Counts calls to the closeWindows hook. The questions test expects exactly one call when the
    // copy happened and none otherwise.
    int windowsClosed = 0;

    // Read from the app state, which the fixture fills with the agenda file named in init
    // (baska/is.mdb).
    QString agenda() const { return app().databasePath; }
    // Ends in a slash, so a file name can be appended directly, as in backupDir() + "is.mdb".
    QString backupDir() const { return fx->home().path(QStringLiteral("yedek/")); }

    // Writes the three flags as the strings "0" or "1". The savepath key always points at
    // backupDir, so a questions row varies only the flags.
    void settings(const QString& autosave, const QString& asksave, const QString& askover)
    {
        Settings s;
        s.setValues(QStringLiteral("autosave"), {{QStringLiteral("autosave"), autosave},
                                                  {QStringLiteral("asksave"), asksave},
                                                  {QStringLiteral("askover"), askover},
                                                  {QStringLiteral("savepath"), backupDir()}});
    }

    // The hook only counts, so no real windows are involved. The outcome of otoyedekle is passed
    // back unchanged for comparison.
    BackupOutcome backup()
    {
        BackupHooks hooks;
        hooks.closeWindows = [this] { ++windowsClosed; };
        return otoyedekle(hooks);
    }

    // Hidden files are listed too, so any extra file left in the folder, even a dot-named one,
    // makes the comparison fail.
    QStringList backupFiles() const { return QDir(backupDir()).entryList(QDir::Files | QDir::Hidden); }

private Q_SLOTS:
    void init()
    {
        // The open agenda need not lie in the data folder.
        fx.emplace(testkit::AgendaFixture::Options{.agendaFile = QStringLiteral("baska/is.mdb"), .optRecord = true});
        // Taken from the fixture just built; stays valid until cleanup resets the fixture.
        rec = &fx->messages();
        // The backup folder exists before every test. Only the "missing" failure row points
        // savepath somewhere that was never created.
        QDir().mkpath(backupDir());
        // The test object outlives each row, so the counter must be zeroed here.
        windowsClosed = 0;
    }
    void cleanup()
    {
        // Clears the throwing copy hook that the "hook" failure row installs, so it cannot reach
        // later tests. It is done before the fixture goes away.
        setBackupCopyHook({});
        rec = nullptr;
        fx.reset();
    }

    // The clq value "1" means no confirmation is shown and the program just closes. With "0" the
    // question is shown and the queued answer decides.
    void confirmClose_data()
    {
        QTest::addColumn<QString>("clq");
        QTest::addColumn<int>("answer"); // 0: not asked
        QTest::addColumn<bool>("closes");
        QTest::newRow("no confirmation") << "1" << 0 << true;
        QTest::newRow("yes") << "0" << int(Answer::Yes) << true;
        QTest::newRow("no") << "0" << int(Answer::No) << false;
    }
    void confirmClose()
    {
        QFETCH(QString, clq);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        Settings().setValue(QStringLiteral("clq"), QStringLiteral("clq"), clq);
        // Answers are queued only when a question is expected. In the "no confirmation" row the
        // messenger has nothing to answer with.
        if (answer)
            rec->answers = {Answer(answer)};
        QCOMPARE(core::confirmClose(), closes);
        // The question is recorded exactly once when asked and not at all otherwise.
        QCOMPARE(rec->entries.size(), answer ? 1 : 0);
        if (answer) {
            QCOMPARE(rec->entries.at(0).text, QStringLiteral("Programı kapatmak istediğinize emin misiniz ?..."));
            QCOMPARE(rec->entries.at(0).title, QStringLiteral("Zeltrano Ajanda"));
            QCOMPARE(rec->entries.at(0).buttons, Buttons::YesNo);
        }
    }

    // Answers are consumed in order, and titles lists the questions in the order they must appear:
    // the ask question always comes before the overwrite question. Trace for "both: yes, no": ask
    // is answered yes, then overwrite is answered no, giving Declined. In "nothing to overwrite"
    // askover is "1" but no earlier file exists, so only the ask question appears.
    void questions_data()
    {
        QTest::addColumn<QString>("autosave");
        QTest::addColumn<QString>("asksave");
        QTest::addColumn<QString>("askover");
        QTest::addColumn<bool>("earlier");      // a backup is already there
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("titles"); // the questions asked
        QTest::addColumn<int>("outcome");

        const QString ask = QStringLiteral("Zeltrano Ajanda Otomatik yedekleme");
        const QString over = QStringLiteral("Onay");
        const int yes = int(Answer::Yes), no = int(Answer::No);
        // With autosave "0" nothing is asked even though both question flags are on.
        QTest::newRow("off") << "0" << "1" << "1" << true << QList<int>{} << QStringList{} << int(BackupOutcome::Off);
        QTest::newRow("no questions") << "1" << "0" << "0" << true << QList<int>{} << QStringList{}
                                      << int(BackupOutcome::Copied);
        QTest::newRow("ask: yes") << "1" << "1" << "0" << true << QList<int>{yes} << QStringList{ask}
                                  << int(BackupOutcome::Copied);
        QTest::newRow("ask: no") << "1" << "1" << "1" << true << QList<int>{no} << QStringList{ask}
                                 << int(BackupOutcome::Declined);
        QTest::newRow("overwrite: yes") << "1" << "0" << "1" << true << QList<int>{yes} << QStringList{over}
                                        << int(BackupOutcome::Copied);
        QTest::newRow("overwrite: no") << "1" << "0" << "1" << true << QList<int>{no} << QStringList{over}
                                       << int(BackupOutcome::Declined);
        QTest::newRow("both: yes, yes") << "1" << "1" << "1" << true << QList<int>{yes, yes} << QStringList{ask, over}
                                        << int(BackupOutcome::Copied);
        QTest::newRow("both: yes, no") << "1" << "1" << "1" << true << QList<int>{yes, no} << QStringList{ask, over}
                                       << int(BackupOutcome::Declined);
        QTest::newRow("nothing to overwrite") << "1" << "1" << "1" << false << QList<int>{yes} << QStringList{ask}
                                              << int(BackupOutcome::Copied);
    }
    void questions()
    {
        QFETCH(QString, autosave);
        QFETCH(QString, asksave);
        QFETCH(QString, askover);
        QFETCH(bool, earlier);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, titles);
        QFETCH(int, outcome);
        settings(autosave, asksave, askover);
        // The target uses only the agenda's file name inside the backup folder, not its baska/
        // subfolder.
        const QString target = backupDir() + QStringLiteral("is.mdb");
        QCOMPARE(backupTarget(), target);
        const QByteArray old("eski yedek");
        // An earlier backup with known bytes is planted, so a declined or failed run can be
        // checked to leave it untouched.
        if (earlier)
            QVERIFY(testkit::writeFile(target, old));
        for (int a : answers)
            rec->answers << Answer(a);

        QCOMPARE(int(backup()), outcome);

        QStringList asked;
        for (const auto& e : rec->entries)
            asked << e.title;
        QCOMPARE(asked, titles);
        QCOMPARE(rec->unexpectedQuestions, 0);
        // The overwrite text has eleven lines: a block for the open agenda, a blank line, a block
        // for the existing backup, a blank line, then the question. The second size line is the
        // planted file's byte count, 10 for "eski yedek". The date lines are checked only by
        // prefix because file times vary.
        if (titles.contains(QStringLiteral("Onay"))) {
            // Since asked already equals titles, an index into titles is also an index into the
            // recorded entries.
            const QString text = rec->entries.at(titles.indexOf(QStringLiteral("Onay"))).text;
            const QStringList lines = text.split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 11);
            QCOMPARE(lines.at(0), QStringLiteral("Varolan bu dosyanın :"));
            QCOMPARE(lines.at(1), agenda());
            QCOMPARE(lines.at(2), QStringLiteral("Boyut: %1").arg(QFileInfo(agenda()).size()));
            QVERIFY(lines.at(3).startsWith(QStringLiteral("Tarih: ")));
            QCOMPARE(lines.at(4), QString());
            QCOMPARE(lines.at(5), QStringLiteral("Bu dosya üzerine :"));
            QCOMPARE(lines.at(6), target);
            QCOMPARE(lines.at(7), QStringLiteral("Boyut: %1").arg(old.size()));
            QVERIFY(lines.at(8).startsWith(QStringLiteral("Tarih: ")));
            QCOMPARE(lines.at(9), QString());
            QCOMPARE(lines.at(10), QStringLiteral("Kopyalanmasını onaylıyor musunuz ?"));
        }
        // When the ask question is present it is always first, so entry 0 holds its text.
        if (titles.contains(QStringLiteral("Zeltrano Ajanda Otomatik yedekleme")))
            QCOMPARE(rec->entries.at(0).text, QStringLiteral("Aktif olan Ajanda veritabanı otomatik olarak "
                                                             "yedeklenecek... Devam etmek istiyor musunuz ???"));

        // A copy closes the windows once and leaves the agenda database closed. Any other outcome
        // leaves both the windows and the database as they were.
        const bool copied = outcome == int(BackupOutcome::Copied);
        QCOMPARE(windowsClosed, copied ? 1 : 0);
        QCOMPARE(app().jetDatabase.isOpen(), !copied);
        if (copied)
            QCOMPARE(testkit::readFile(target), testkit::readFile(agenda()));
        else if (earlier)
            QCOMPARE(testkit::readFile(target), old);
        // Exactly one file remains whenever a backup exists, so neither a copy nor a refusal
        // leaves a second or temporary file beside it.
        QCOMPARE(backupFiles(), (copied || earlier) ? QStringList{QStringLiteral("is.mdb")} : QStringList{});
    }

    // Four ways for the copy to fail: the folder does not exist, the folder is read-only, the copy
    // throws partway, or savepath is the agenda's own folder, which would make the target the
    // agenda itself.
    void failureKeepsTheEarlierBackup_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("read-only folder") << "readonly";
        QTest::newRow("write breaks off") << "hook";
        QTest::newRow("the agenda's own folder") << "same";
    }
    void failureKeepsTheEarlierBackup()
    {
        QFETCH(QString, how);
        // Autosave is on and both questions are off, so the failure cannot come from a declined
        // answer.
        settings(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"));
        const QByteArray old("eski yedek");
        const QByteArray agendaBytes = testkit::readFile(agenda());
        QString folder = backupDir();
        if (how == QLatin1String("missing")) {
            // This folder is never created. The test checks at the end that the failing backup did
            // not create it either.
            folder = fx->home().path(QStringLiteral("yok/"));
        } else if (how == QLatin1String("readonly")) {
            // The superuser can write despite the permission bits, so this row could not fail as
            // intended.
            if (geteuid() == 0)
                QSKIP("permissions do not bind the superuser");
            // The earlier backup is written before write permission is removed; afterwards the
            // folder keeps only read and search rights for its owner.
            QVERIFY(testkit::writeFile(folder + QStringLiteral("is.mdb"), old));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        } else if (how == QLatin1String("hook")) {
            QVERIFY(testkit::writeFile(folder + QStringLiteral("is.mdb"), old));
            // Every copy attempt now throws, standing in for a write that breaks off.
            setBackupCopyHook([] { throw std::runtime_error("disk dolu"); });
        } else {
            // The trailing slash matches the form of backupDir, so the target becomes the agenda
            // file itself.
            folder = QFileInfo(agenda()).absolutePath() + QLatin1Char('/');
        }
        // Overrides the savepath that settings() just wrote with the folder chosen for this row.
        Settings().setValue(QStringLiteral("autosave"), QStringLiteral("savepath"), folder);

        QCOMPARE(backup(), BackupOutcome::Failed);
        // Write permission is restored at once, so later checks and the fixture's teardown can
        // work in the folder. This matters only for the readonly row.
        QFile::setPermissions(backupDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // One error message and no question. Its style and animation are compared as stored
        // values.
        QCOMPARE(rec->messages().size(), 1);
        const auto m = rec->messages().at(0);
        QCOMPARE(m.text, QStringLiteral("Bir hata ile karşılaşıldı ve yedekleme işlemi yapılamadı. Otomatik yedekleme "
                                        "klasörünü veritabanının bulunduğu klasör olarak belirlemiş olabilirsiniz. "
                                        "Lütfen otomatik yedekleme ayarlarınızı kontrol edin."));
        QCOMPARE(m.title, QStringLiteral("Hata"));
        QCOMPARE(m.style, 16);
        QCOMPARE(m.animation, QStringLiteral("Surprised"));
        // The agenda keeps its bytes in every row, including the one whose target is the agenda
        // itself.
        QCOMPARE(testkit::readFile(agenda()), agendaBytes);
        // In the rows with an earlier backup, that backup survives the failure with its old bytes.
        if (how == QLatin1String("hook") || how == QLatin1String("readonly")) {
            QCOMPARE(testkit::readFile(folder + QStringLiteral("is.mdb")), old);
            QCOMPARE(backupFiles(), QStringList{QStringLiteral("is.mdb")}); // no temporary file left
        }
        if (how == QLatin1String("missing"))
            QVERIFY(!QDir(folder).exists());
    }
};

// The test needs no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestShutdown)
#include "test_shutdown.moc"
