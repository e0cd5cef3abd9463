/*
 * Checks how Paths resolves the program's folders from environment variables and how it prepares
 * and searches the per-user data folder. ScopedEnv sets or unsets one variable for a scope and
 * puts it back afterwards. TestHome gives each slot a temporary home with its own data and config
 * folders, so no slot sees another's files. Shipped copies sit in the folder named by
 * AJANDA_SHARE_DIR: ensureAppDir copies the seeded ones into appDir without overwriting,
 * findDataFile looks in appDir before the share folder, and isFirstStart looks at the settings
 * file and the data folder's contents.
 */
#include "core/Paths.h"

#include "../support/TestKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace ajanda::core;
using ajanda::testkit::ScopedEnv;
using ajanda::testkit::TestHome;
using ajanda::testkit::readFile;
using ajanda::testkit::writeFile;

using OptText = std::optional<QString>;
// Registers std::optional<QString> for QTest data columns; an empty optional means the variable is
// unset, which is not the same as set to an empty value.
Q_DECLARE_METATYPE(OptText)

class TestPaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appDir_data()
    {
        QTest::addColumn<OptText>("ajandaHome");
        QTest::addColumn<OptText>("xdgDataHome");
        QTest::addColumn<QString>("expected");

        // none stands for an unset variable in the rows below.
        const OptText none;
        // AJANDA_HOME wins over XDG_DATA_HOME and is used as given plus a slash, with no ajanda
        // subfolder added.
        QTest::newRow("AJANDA_HOME wins") << OptText("/tmp/ah") << OptText("/tmp/xdg") << "/tmp/ah/";
        // A trailing slash already present is not doubled.
        QTest::newRow("AJANDA_HOME keeps one slash") << OptText("/tmp/ah/") << none << "/tmp/ah/";
        // An empty AJANDA_HOME counts as unset, so XDG_DATA_HOME/ajanda/ is used.
        QTest::newRow("empty AJANDA_HOME is unset") << OptText("") << OptText("/tmp/xdg") << "/tmp/xdg/ajanda/";
        QTest::newRow("XDG data home") << none << OptText("/tmp/xdg") << "/tmp/xdg/ajanda/";
        // A relative XDG_DATA_HOME is ignored and the HOME/.local/share/ajanda/ fallback applies.
        QTest::newRow("relative XDG ignored") << none << OptText("rel/xdg") << "/tmp/fakehome/.local/share/ajanda/";
        QTest::newRow("neither") << none << none << "/tmp/fakehome/.local/share/ajanda/";
    }

    void appDir()
    {
        QFETCH(OptText, ajandaHome);
        QFETCH(OptText, xdgDataHome);
        QFETCH(QString, expected);
        // HOME is pinned so the fallback rows have a fixed answer; all three variables go back to
        // their earlier state when the slot returns.
        ScopedEnv home("HOME", QStringLiteral("/tmp/fakehome"));
        ScopedEnv a("AJANDA_HOME", ajandaHome);
        ScopedEnv x("XDG_DATA_HOME", xdgDataHome);
        QCOMPARE(Paths::appDir(), expected);
    }

    void programAndSharedDirs()
    {
        const QString exeDir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + u'/';
        QCOMPARE(Paths::programDir(), exeDir);
        QCOMPARE(Paths::homeDir(), QDir::homePath() + u'/');
        {
            ScopedEnv share("AJANDA_SHARE_DIR", QStringLiteral("/opt/ajanda/share"));
            // A trailing slash is added to the variable's value.
            QCOMPARE(Paths::sharedDir(), QStringLiteral("/opt/ajanda/share/"));
        }
        {
            // Beside the executables: <prefix>/bin and <prefix>/share/ajanda.
            ScopedEnv share("AJANDA_SHARE_DIR", std::nullopt);
            // Without the variable the share folder is derived from the executable's folder: for
            // example /usr/bin/ gives /usr/share/ajanda/.
            QCOMPARE(Paths::sharedDir(), QDir::cleanPath(exeDir + QStringLiteral("../share/ajanda")) + u'/');
            // The result is cleaned, so no ".." part survives.
            QVERIFY(!Paths::sharedDir().contains(QStringLiteral("..")));
        }
    }

    void seedsNewDataFolder()
    {
        TestHome home;
        QVERIFY(home.isValid());
        const QString share = home.path(QStringLiteral("share/"));
        ScopedEnv shareEnv("AJANDA_SHARE_DIR", share);
        for (const QString& name : Paths::seededFiles()) {
            QVERIFY(writeFile(share + name, "shipped " + name.toUtf8()));
            // The shipped copies are made read-only, so the check below can show that the copies
            // in the data folder come out writable for their owner.
            QFile(share + name).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        }
        // Present in the share folder but not among the seeded files, so it must not be copied.
        QVERIFY(writeFile(share + QStringLiteral("tr.tlf"), "not seeded"));
        // A data folder that does not exist yet, two levels down.
        ScopedEnv appEnv("AJANDA_HOME", home.path(QStringLiteral("deep/data")));

        // reason starts non-empty to show that success clears it.
        QString reason = QStringLiteral("stale");
        QVERIFY(Paths::ensureAppDir(&reason));
        QCOMPARE(reason, QString());
        const QString app = Paths::appDir();
        for (const QString& name : Paths::seededFiles()) {
            QCOMPARE(readFile(app + name), "shipped " + name.toUtf8());
            // Copying must not carry over the read-only permissions of the shipped file.
            QVERIFY2(QFileInfo(app + name).permissions() & QFileDevice::WriteOwner, qPrintable(name));
        }
        // Only names from seededFiles are copied.
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("tr.tlf")));
    }

    void keepsUsersFiles()
    {
        TestHome home;
        const QString share = home.path(QStringLiteral("share/"));
        ScopedEnv shareEnv("AJANDA_SHARE_DIR", share);
        QVERIFY(writeFile(share + QStringLiteral("ajanda.mdb"), "shipped agenda"));
        QVERIFY(writeFile(share + QStringLiteral("etiket.etk"), "shipped labels"));
        // urlvt.iab is not shipped here: skipped, not an error.
        QVERIFY(writeFile(home.appDir() + QStringLiteral("ajanda.mdb"), "my agenda"));

        QString reason;
        // On failure the reason text is shown as the check's message.
        QVERIFY2(Paths::ensureAppDir(&reason), qPrintable(reason));
        // An existing file in the data folder is kept, not replaced by the shipped one.
        QCOMPARE(readFile(home.appDir() + QStringLiteral("ajanda.mdb")), QByteArray("my agenda"));
        QCOMPARE(readFile(home.appDir() + QStringLiteral("etiket.etk")), QByteArray("shipped labels"));
        // A seeded file missing from the share folder is skipped without failing the call.
        QVERIFY(!QFileInfo::exists(home.appDir() + QStringLiteral("urlvt.iab")));

        // A second start changes nothing.
        QVERIFY(Paths::ensureAppDir());
        // A repeated call still leaves the user's file as it was.
        QCOMPARE(readFile(home.appDir() + QStringLiteral("ajanda.mdb")), QByteArray("my agenda"));
    }

    void firstStart_data()
    {
        QTest::addColumn<bool>("settingsFile");
        QTest::addColumn<QString>("folder"); // "none", "empty", "files", "hidden"
        QTest::addColumn<bool>("first");
        QTest::newRow("nothing yet") << false << "none" << true;
        QTest::newRow("empty data folder") << false << "empty" << true;
        QTest::newRow("data folder in use") << false << "files" << false;
        // A hidden lock file alone is enough to count the folder as in use.
        QTest::newRow("only a hidden file") << false << "hidden" << false;
        // A settings file alone means the program has run before, even with no data folder.
        QTest::newRow("settings, no folder") << true << "none" << false;
        QTest::newRow("settings and files") << true << "files" << false;
    }
    void firstStart()
    {
        QFETCH(bool, settingsFile);
        QFETCH(QString, folder);
        QFETCH(bool, first);
        TestHome home;
        if (settingsFile)
            QVERIFY(writeFile(home.configDir() + QStringLiteral("zeltrano/ajanda.ini"), "[curdir]\ncurdir=/\n"));
        // Another program's settings say nothing about this one.
        QVERIFY(writeFile(home.configDir() + QStringLiteral("zeltrano/zeltranonot.ini"), "[x]\ny=1\n"));
        // The "empty" row does nothing here and keeps the empty data folder TestHome made; "none"
        // removes it.
        if (folder == QLatin1String("none"))
            QVERIFY(QDir(home.appDir()).removeRecursively());
        else if (folder == QLatin1String("files"))
            QVERIFY(writeFile(home.appDir() + QStringLiteral("etiket.etk"), "labels"));
        else if (folder == QLatin1String("hidden"))
            QVERIFY(writeFile(home.appDir() + QStringLiteral(".ajanda.mdb.lock"), "1"));
        QCOMPARE(Paths::isFirstStart(), first);
    }

    void seedsWithoutTheAgenda()
    {
        TestHome home;
        const QString share = home.path(QStringLiteral("share/"));
        ScopedEnv shareEnv("AJANDA_SHARE_DIR", share);
        for (const QString& name : Paths::seededFiles())
            QVERIFY(writeFile(share + name, "shipped " + name.toUtf8()));
        QString reason;
        // With false as the second argument the other seeded files are copied but the agenda file
        // is left out.
        QVERIFY2(Paths::ensureAppDir(&reason, false), qPrintable(reason));
        // Once the program has run, a missing agenda is not replaced.
        QVERIFY(!QFileInfo::exists(home.appDir() + QStringLiteral("ajanda.mdb")));
        QCOMPARE(readFile(home.appDir() + QStringLiteral("etiket.etk")), QByteArray("shipped etiket.etk"));
        QCOMPARE(readFile(home.appDir() + QStringLiteral("urlvt.iab")), QByteArray("shipped urlvt.iab"));
    }

    void reportsUnusableFolder()
    {
        TestHome home;
        // A plain file stands where a folder is needed, so plainfile/data cannot be created.
        QVERIFY(writeFile(home.path(QStringLiteral("plainfile")), "x"));
        ScopedEnv appEnv("AJANDA_HOME", home.path(QStringLiteral("plainfile/data")));
        QString reason;
        QVERIFY(!Paths::ensureAppDir(&reason));
        // The reason names the path that could not be prepared.
        QVERIFY(reason.contains(QStringLiteral("plainfile/data")));
    }

    void findDataFile_data()
    {
        QTest::addColumn<QString>("stored");   // name as it lies on disk
        QTest::addColumn<QString>("asked");    // name the program asks for
        QTest::addColumn<QString>("where");    // "app", "shared" or both ("app+shared")
        QTest::addColumn<QString>("expected"); // "app", "shared" or "" (not found)

        QTest::newRow("user's copy wins") << "mali.rmn" << "mali.rmn" << "app+shared" << "app";
        QTest::newRow("shipped only") << "mali.rmn" << "mali.rmn" << "shared" << "shared";
        QTest::newRow("user's only") << "mali.rmn" << "mali.rmn" << "app" << "app";
        QTest::newRow("nowhere") << "mali.rmn" << "tr.tlf" << "app+shared" << "";
        // The lookup ignores letter case: asking in lower case finds the upper-case file, and the
        // returned path keeps the name as stored.
        QTest::newRow("other letter case") << "TIPOFDAY.DAT" << "tipofday.dat" << "shared" << "shared";
        // Names may include a subfolder part.
        QTest::newRow("sub-folder") << "help/index.html" << "help/index.html" << "shared" << "shared";
    }

    void findDataFile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(QString, where);
        QFETCH(QString, expected);
        TestHome home;
        const QString share = home.path(QStringLiteral("share/"));
        ScopedEnv shareEnv("AJANDA_SHARE_DIR", share);
        // "app+shared" contains both words, so both copies are written.
        if (where.contains(QStringLiteral("app")))
            QVERIFY(writeFile(home.appDir() + stored, "app"));
        if (where.contains(QStringLiteral("shared")))
            QVERIFY(writeFile(share + stored, "shared"));

        const QString found = Paths::findDataFile(asked);
        if (expected.isEmpty()) {
            QCOMPARE(found, QString());
            return;
        }
        // The expected path is the chosen folder plus the stored name; the file content then shows
        // which copy was found.
        QCOMPARE(found, (expected == QLatin1String("app") ? home.appDir() : share) + stored);
        QCOMPARE(readFile(found), expected.toUtf8());
    }

    void testHomeRestoresEnvironment()
    {
        ScopedEnv outer("AJANDA_HOME", QStringLiteral("/tmp/before"));
        // XDG_CONFIG_HOME starts unset, so the checks below can show TestHome sets it and then
        // unsets it again.
        ScopedEnv outerConfig("XDG_CONFIG_HOME", std::nullopt);
        QString inside;
        {
            TestHome home;
            inside = home.appDir();
            QCOMPARE(Paths::appDir(), inside);
            QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), home.configDir());
        }
        // Once TestHome is gone, appDir follows the outer AJANDA_HOME again.
        QCOMPARE(Paths::appDir(), QStringLiteral("/tmp/before/"));
        QVERIFY(!qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
        // The temporary data folder is removed with TestHome.
        QVERIFY(!QFileInfo::exists(inside));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
