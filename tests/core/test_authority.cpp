// Stored passwords, the authority flags and the entry-date confirmation.
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::core;

// Each test runs with a clock fixed at 15 March 2001 10:00, no agenda and the authority prompt
// enabled; rec points at the fixture's recording messenger.
class TestAuthority : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    RecordingMessenger* rec = nullptr;

    // Creates a new agenda file in the app folder and opens it and its OPT table into the shared
    // app state; only the upgrade test needs real tables.
    void openAgenda()
    {
        const QString path = fx->home().appDir() + QStringLiteral("ajanda.mdb");
        schema::createAgenda(path);
        app().jetDatabase = db::Database::open(path);
        app().optRecord = app().jetDatabase.openTable(QStringLiteral("OPT"));
    }

private Q_SLOTS:
    void init()
    {
        // The fixed date makes "15.03.2001" today in the confirmEntryDate rows.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(QDate(2001, 3, 15), QTime(10, 0)),
                                                   .agenda = false,
                                                   .authorityPrompt = true});
        rec = &fx->messages();
    }
    void cleanup()
    {
        // Cleared first because it points into the fixture that is destroyed next.
        rec = nullptr;
        fx.reset();
    }

    // Rows show that matching is exact: letter case, dotted and dotless i, and a trailing blank
    // all change the result, and no trimming or case folding is applied.
    void passwordDigests_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "gizli" << "gizli" << true;
        QTest::newRow("letter case counts") << "gizli" << "GIZLI" << false;
        QTest::newRow("dotted and dotless i") << "gizli" << "gızlı" << false;
        QTest::newRow("Turkish letters") << "şifreğüç" << "şifreğüç" << true;
        QTest::newRow("empty") << "" << "" << true;
        QTest::newRow("empty against text") << "" << "a" << false;
        QTest::newRow("trailing blank") << "abc" << "abc " << false;
    }
    void passwordDigests()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        const QString digest = hashPassword(password);
        QVERIFY(isPasswordDigest(digest));
        // An empty password is contained in any text, so that row is exempt from this check.
        QVERIFY(!digest.contains(password) || password.isEmpty());
        QVERIFY(digest.size() <= 128); // fits OPT's password fields
        QVERIFY(!needsRehash(digest));
        QCOMPARE(checkPassword(digest, typed), matches);
        // Salted: the same password never gives the same digest twice.
        QVERIFY(hashPassword(password) != digest);
        // The older plain form compares exactly.
        QCOMPARE(checkPassword(password, typed), matches);
        // A plain stored value is accepted by checkPassword but reported as needing a rehash,
        // unlike a fresh digest.
        QVERIFY(needsRehash(password));
    }

    // OPT and the app state both start with the plain value "patron". A wrong-case entry is
    // refused and leaves OPT as it was. The correct entry grants authority and replaces the stored
    // value with a digest in OPT, the app state, the open OPT record and the authority/password
    // setting.
    void plainAuthorityPasswordIsUpgraded()
    {
        openAgenda();
        app().jetDatabase.execute(QStringLiteral("UPDATE OPT SET yetsifre = 'patron'"));
        app().authorityPassword = QStringLiteral("patron");
        // A value that isn't a digest; after the correct entry the setting holds a digest that
        // checks against "patron".
        Settings().setValue(QStringLiteral("authority"), QStringLiteral("password"), QStringLiteral("xxxxxxxnortapyyyyyyyy"));

        QVERIFY(!acceptAuthorityEntry(QStringLiteral("Patron")));
        QVERIFY(!app().authorityGranted);
        QCOMPARE(app().jetDatabase.scalar(QStringLiteral("SELECT yetsifre FROM OPT")).toString(), QStringLiteral("patron"));

        QVERIFY(acceptAuthorityEntry(QStringLiteral("patron")));
        QVERIFY(app().authorityGranted);
        const QString stored = app().jetDatabase.scalar(QStringLiteral("SELECT yetsifre FROM OPT")).toString();
        QVERIFY(isPasswordDigest(stored));
        QCOMPARE(app().authorityPassword, stored);
        QCOMPARE(app().optRecord.text(QStringLiteral("yetsifre")), stored);
        const QString reg = Settings().value(QStringLiteral("authority"), QStringLiteral("password"));
        QVERIFY(isPasswordDigest(reg));
        QVERIFY(checkPassword(reg, QStringLiteral("patron")));
        // The digest keeps working.
        QVERIFY(acceptAuthorityEntry(QStringLiteral("patron")));
    }

    void flags_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("granted");

        // Three keys plus openfile0 to openfile8 make 12 keys, each with 4 rows, followed by 4
        // rows for "password": 52 rows in all.
        QStringList keys{"correcterase", "correcterase2", "olddate"};
        for (int i = 0; i <= 8; ++i)
            keys << QStringLiteral("openfile%1").arg(i);
        for (const QString& k : keys) {
            const QByteArray n = k.toLatin1();
            // Flag off grants without a prompt, even with a password set and a refusal queued.
            // Flag on with no authority password grants the same way. Only flag on with a password
            // asks, exactly once, and the answer decides.
            QTest::newRow(QByteArray(n + " off").constData()) << k << "0" << true << false << 0 << true;
            QTest::newRow(QByteArray(n + " on, no password").constData()) << k << "1" << false << false << 0 << true;
            QTest::newRow(QByteArray(n + " on, granted").constData()) << k << "1" << true << true << 1 << true;
            QTest::newRow(QByteArray(n + " on, refused").constData()) << k << "1" << true << false << 1 << false;
        }
        // The settings window: guarded while "password" holds anything.
        QTest::newRow("password empty") << "password" << "" << true << false << 0 << true;
        QTest::newRow("password set, no authority password") << "password" << "digest" << false << false << 0 << true;
        QTest::newRow("password set, granted") << "password" << "digest" << true << true << 1 << true;
        QTest::newRow("password set, refused") << "password" << "digest" << true << false << 1 << false;
    }
    void flags()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, password);
        QFETCH(bool, answer);
        QFETCH(int, asked);
        QFETCH(bool, granted);
        Settings().setValue(QStringLiteral("authority"), key, value);
        // Either a digest of "patron" or empty, so that only the password rows can ever prompt.
        app().authorityPassword = password ? hashPassword(QStringLiteral("patron")) : QString();
        fx->authorityAnswers = {answer};

        bool result = false;
        // Each key goes to its own check; the openfile keys and "password" go through
        // authorizeWindow with the window name "birpencere".
        if (key == QLatin1String("correcterase"))
            result = authorizeEdit();
        else if (key == QLatin1String("correcterase2"))
            result = authorizeDelete();
        else if (key == QLatin1String("olddate"))
            result = authorizeOldDate();
        else
            result = authorizeWindow(key, QStringLiteral("birpencere"));
        QCOMPARE(result, granted);
        QCOMPARE(fx->authorityPrompts(), asked);
        // The shared granted flag follows the result in every row.
        QCOMPARE(app().authorityGranted, granted);
    }

    void openWindowIsNotGuardedAgain()
    {
        // The flag is on and a plain password is set, so a closed window would prompt.
        Settings().setValue(QStringLiteral("authority"), QStringLiteral("openfile0"), QStringLiteral("1"));
        app().authorityPassword = QStringLiteral("patron");
        QObject kasa;
        WindowRegistry::instance().opened(QString::fromLatin1(WindowRegistry::CashBox), &kasa);
        // While CashBox is registered as open, the check grants without prompting; after it is
        // closed, the same call prompts again and the queued refusal makes it fail.
        QVERIFY(authorizeWindow(QStringLiteral("openfile0"), QString::fromLatin1(WindowRegistry::CashBox)));
        QCOMPARE(fx->authorityPrompts(), 0);
        WindowRegistry::instance().closed(QString::fromLatin1(WindowRegistry::CashBox));
        fx->authorityAnswers = {false};
        QVERIFY(!authorizeWindow(QStringLiteral("openfile0"), QString::fromLatin1(WindowRegistry::CashBox)));
        QCOMPARE(fx->authorityPrompts(), 1);
    }

    // A password cleared in the settings window may be stored as the digest
    // of the empty text: that guards nothing, as an empty field does.
    void digestOfEmptyTextAsksNothing()
    {
        // A refusal is queued, so any prompt would have failed the check; none happens.
        Settings().setValue(QStringLiteral("authority"), QStringLiteral("openfile0"), QStringLiteral("1"));
        app().authorityPassword = hashPassword(QString());
        fx->authorityAnswers = {false};
        QVERIFY(authorizeWindow(QStringLiteral("openfile0"), QStringLiteral("birpencere")));
        QVERIFY(requireAuthority());
        QCOMPARE(fx->authorityPrompts(), 0);
    }

    void withoutADialogAQuestionIsRefused()
    {
        // With no prompt installed, a set password makes requireAuthority fail; with no password
        // it succeeds.
        setAuthorityPrompt({});
        app().authorityPassword = QStringLiteral("patron");
        QVERIFY(!requireAuthority());
        app().authorityPassword.clear();
        QVERIFY(requireAuthority());
    }

    void confirmEntryDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("olddate");
        QTest::addColumn<bool>("password");
        // 0 means no question is expected and no answer is queued.
        QTest::addColumn<int>("answer"); // the question's answer; 0 = not asked
        QTest::addColumn<bool>("authority");
        QTest::addColumn<int>("prompted");
        QTest::addColumn<bool>("result");

        // A date matching today, written with either separator, passes without a question or a
        // prompt.
        QTest::newRow("today") << "15.03.2001" << "0" << true << 0 << false << 0 << true;
        QTest::newRow("today, olddate on") << "15.03.2001" << "1" << true << 0 << false << 0 << true;
        QTest::newRow("today, other spelling") << "15/03/2001" << "1" << true << 0 << false << 0 << true;
        QTest::newRow("other day, yes") << "14.03.2001" << "0" << true << int(Answer::Yes) << false << 0 << true;
        QTest::newRow("other day, no") << "14.03.2001" << "0" << true << int(Answer::No) << false << 0 << false;
        // A refused question ends the check before any authority prompt, even with olddate on and
        // a grant queued.
        QTest::newRow("future, no, olddate on") << "16.03.2001" << "1" << true << int(Answer::No) << true << 0 << false;
        // With olddate on and a password set, a Yes to the question leads to one authority prompt,
        // and the prompt's answer is the result.
        QTest::newRow("olddate on, granted") << "01.01.2001" << "1" << true << int(Answer::Yes) << true << 1 << true;
        QTest::newRow("olddate on, refused") << "01.01.2001" << "1" << true << int(Answer::Yes) << false << 1 << false;
        // No password means no prompt, so the Yes alone lets the entry through.
        QTest::newRow("olddate on, no password") << "01.01.2001" << "1" << false << int(Answer::Yes) << false << 0
                                                 << true;
    }
    void confirmEntryDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, olddate);
        QFETCH(bool, password);
        QFETCH(int, answer);
        QFETCH(bool, authority);
        QFETCH(int, prompted);
        QFETCH(bool, result);
        Settings().setValue(QStringLiteral("authority"), QStringLiteral("olddate"), olddate);
        app().authorityPassword = password ? QStringLiteral("patron") : QString();
        // Starts as Cancel so the final check proves the question's answer was recorded.
        app().lastAnswer = Answer::Cancel;
        if (answer)
            rec->answers = {Answer(answer)};
        fx->authorityAnswers = {authority};

        QCOMPARE(core::confirmEntryDate(date), result);
        QCOMPARE(fx->authorityPrompts(), prompted);
        // Confirms no question was asked beyond the answers that were queued.
        QCOMPARE(rec->unexpectedQuestions, 0);
        if (!answer) {
            QVERIFY(rec->entries.isEmpty());
            return;
        }
        QCOMPARE(rec->entries.size(), 1);
        const auto& q = rec->entries.at(0);
        QCOMPARE(q.kind, RecordingMessenger::Entry::Question);
        QCOMPARE(q.title, QStringLiteral("Tarihi onayla"));
        QCOMPARE(q.animation, QStringLiteral("Confused"));
        QCOMPARE(q.buttons, Buttons::YesNo);
        // The date appears in the text exactly as it was typed.
        QCOMPARE(q.text, date + QStringLiteral(
                                    " tarihi bugüne ait değil...\n\nİşleme devam ederseniz, tarihin eski olması "
                                    "durumunda bu kayıt listenin en sonunda değil, girdiğiniz tarihe ait aralıkta "
                                    "gösterilecektir.\n\nYine de bu kaydı girmek istiyor musunuz ?..."));
        QCOMPARE(int(app().lastAnswer), answer);
    }
};

QTEST_GUILESS_MAIN(TestAuthority)
#include "test_authority.moc"
