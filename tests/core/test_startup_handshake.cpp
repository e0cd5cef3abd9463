// The start-up's hand-shake with the real schema updater: an older file is
// updated and marked current, a "6" file whose layout lags behind is brought
// up to date, and a failed update ends the program on an older file but
// only says so on a current one.
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "support/AgendaFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::core;

namespace {

class QuietUi : public StartupUi {
public:
    int mainShown = 0;
    bool askOpeningPassword() override { return false; }
    void showMainWindow() override { ++mainShown; }
};

} // namespace

class TestStartupHandshake : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    testkit::TestHome* home = nullptr;
    RecordingMessenger* rec = nullptr;
    QuietUi ui;

    static QString bin() { return qEnvironmentVariable("VERTUP_BIN"); }
    QString agenda() const { return home->appDir() + QStringLiteral("ajanda.mdb"); }
    QString binDir() const { return home->path(QStringLiteral("bin/")); }

    Startup::Outcome start(Startup& s)
    {
        s.setProgramDir(binDir());
        s.setInstanceLockFolder(home->path(QStringLiteral("run")));
        return s.run();
    }

    // Today's agenda, then taken back: the OPT marker gone for an older
    // file, the identity number narrowed for a "6" file of the last version,
    // and, for a failing update, a stock code twice in a table without its key.
    void makeAgenda(bool older, bool duplicateCode)
    {
        schema::createAgenda(agenda());
        db::Database d = db::Database::open(agenda());
        if (older)
            d.dropField(QStringLiteral("OPT"), QStringLiteral("VER4"));
        db::FieldDef narrow = *d.tableDef(QStringLiteral("adres")).field(QStringLiteral("kimlikno"));
        narrow.size = 10;
        d.alterField(QStringLiteral("adres"), narrow);
        d.execute(QStringLiteral("INSERT INTO adres (birlestir, kimlikno) VALUES ('Şahin Ömer', '1234567890')"));
        if (duplicateCode) {
            d.dropPrimaryKey(QStringLiteral("kodlar"));
            d.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, sira) VALUES ('USD', 99)"));
        }
    }

    QVariant scalar(const QString& sql)
    {
        db::Database d = db::Database::open(agenda(), db::Access::ReadOnly);
        return d.scalar(sql);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(QFileInfo(bin()).isExecutable(), "VERTUP_BIN names the built program"); }
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.agenda = false});
        home = &fx->home();
        rec = &fx->messages();
        QDir().mkpath(home->path(QStringLiteral("run")));
        QDir().mkpath(binDir());
        QVERIFY(QFile::link(bin(), binDir() + QStringLiteral("vertup")));
        ui = QuietUi{};
    }
    void cleanup()
    {
        rec = nullptr;
        home = nullptr;
        fx.reset();
    }

    void updates_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("older file") << true;
        QTest::newRow("6 file with a narrow kimlikno") << false;
    }
    void updates()
    {
        QFETCH(bool, older);
        makeAgenda(older, false);
        Startup s(ui);
        QCOMPARE(start(s), Startup::Outcome::Running);
        QVERIFY(rec->messages().isEmpty());
        QCOMPARE(ui.mainShown, 1);
        // The program works on the updated file.
        app().jetDatabase.execute(QStringLiteral("UPDATE adres SET kimlikno = '12345678901'"));
        s.release();
        QCOMPARE(scalar(QStringLiteral("SELECT VER4 FROM OPT")).toString(), QStringLiteral("6"));
        QCOMPARE(scalar(QStringLiteral("SELECT kimlikno FROM adres")).toString(), QStringLiteral("12345678901"));
        db::Database d = db::Database::open(agenda(), db::Access::ReadOnly);
        QCOMPARE(schema::verifyAgainstDefinition(d, schema::agendaTables()), QStringList());
        Settings set;
        QVERIFY(!set.containsSection(QStringLiteral("lock")));
        QCOMPARE(set.value(QStringLiteral("update"), QStringLiteral("update8")), QStringLiteral("1"));
        QCOMPARE(QDir(home->appDir()).entryList({QStringLiteral("ajanda-guncelleme-oncesi-*.mdb")}).size(), 1);
    }

    void failureEndsOnlyAnOlderFile_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("older file") << true;
        QTest::newRow("6 file") << false;
    }
    void failureEndsOnlyAnOlderFile()
    {
        QFETCH(bool, older);
        makeAgenda(older, true);
        const QByteArray before = testkit::readFile(agenda());
        Startup s(ui);
        QCOMPARE(start(s), older ? Startup::Outcome::Ended : Startup::Outcome::Running);
        s.release();
        QCOMPARE(rec->messages().size(), 1);
        const QString text = rec->lastText();
        QVERIFY2(text.startsWith(QStringLiteral("3022 ")) && text.contains(QStringLiteral("USD")), qPrintable(text));
        QCOMPARE(rec->messages().at(0).waited, older);
        QCOMPARE(ui.mainShown, older ? 0 : 1);
        // The file is as it was, never marked current.
        QCOMPARE(testkit::readFile(agenda()), before);
        QCOMPARE(QDir(home->appDir()).entryList({QStringLiteral("ajanda-guncelleme-oncesi-*")}), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestStartupHandshake)
#include "test_startup_handshake.moc"
