// The settings window's logic: loading, the checks and order of applying,
// the passwords, the envelope limits, the backup folder and label templates.
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Passwords.h"
#include "core/Preferences.h"
#include "core/RegistryPassword.h"
#include "core/Settings.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::core;
using prefs::Outcome;

namespace {

// Reads one column of the OPT table through the app's agenda database; a null result is how the
// checks show that apply wrote nothing there.
QVariant optField(const char* field)
{
    return app().jetDatabase.scalar(QStringLiteral("SELECT %1 FROM OPT").arg(QLatin1String(field)));
}

// A box the user typed into.
prefs::PasswordBox typed(const QString& text, bool wasSet = false)
{
    // The middle true marks the box as edited, which makes apply take the text as a new value
    // instead of keeping the stored password.
    return {wasSet, true, text};
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger; cleanup clears it before the fixture is destroyed so it
    // is never left pointing at a destroyed fixture.
    RecordingMessenger* rec = nullptr;

    // The settings file as bytes: "nothing stored" means it did not change.
    QByteArray settingsFile() const { return testkit::readFile(Settings().filePath()); }

private Q_SLOTS:
    // init runs before every slot, giving each one a fresh fixture with a fixed clock, an OPT
    // record and authority prompting turned on.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(QDate(2001, 3, 15), QTime(10, 0)),
                                                   .optRecord = true,
                                                   .authorityPrompt = true});
        rec = &fx->messages();
        // Something stored beforehand, so the file exists.
        Settings().set(keys::CloseEffect, false);
    }
    void cleanup()
    {
        rec = nullptr;
        // Resetting the optional destroys the fixture after each slot.
        fx.reset();
    }

    void loadsDefaultsAndPlaceholders()
    {
        prefs::Preferences p = prefs::load();
        QVERIFY(p.sound && p.reminder && p.addressAutoList && p.assistant && !p.systemTray && !p.autoSave);
        QCOMPARE(p.alarmRepeats, QStringLiteral("5"));
        QCOMPARE(p.reminderTime, QTime(11, 0));
        QCOMPARE(p.commPort, 2);
        QCOMPARE(p.commDevice, QStringLiteral("/dev/ttyS1"));
        // The default backup folder is the home folder with a trailing slash.
        QCOMPARE(p.backupFolder, QDir::homePath() + QLatin1Char('/'));
        QVERIFY(!p.opening.wasSet && p.opening.text.isEmpty() && !p.authority.wasSet);

        app().openingPassword = hashPassword(QStringLiteral("abc"));
        // Hashing an empty string does not count as a password: the authority box stays unset and
        // empty below.
        app().authorityPassword = hashPassword(QString()); // the digest of nothing is no password
        p = prefs::load();
        QVERIFY(p.opening.wasSet && p.openingRepeat.wasSet);
        // A stored opening password loads as the placeholder of the opening-password length, not
        // as its digest.
        QCOMPARE(p.opening.text, prefs::passwordPlaceholder(prefs::OpeningPasswordLength));
        QVERIFY(!p.authority.wasSet);
        QVERIFY(p.authority.text.isEmpty());
    }

    void appliesEveryPage()
    {
        // One apply that changes many fields is expected to emit settingsChanged exactly once.
        QSignalSpy changed(&events(), &AgendaEvents::settingsChanged);
        prefs::Preferences p = prefs::load();
        p.sound = false;
        p.closeWithoutAsking = true;
        p.stockListRemaining = true;
        p.alarmRepeats = QStringLiteral("sürekli");
        p.reminderTime = QTime(8, 5);
        p.remindMonday = true;
        p.commPort = 4;
        p.commDevice = QStringLiteral("/dev/ttyUSB0");
        // Four digits go in; only the first three are stored, as checked below.
        p.commOut = QStringLiteral("9012");
        p.parity = QStringLiteral("Even");
        p.envelope = true;
        p.returnAddress[0] = QStringLiteral("Zeltrano");
        p.envelopeOption = 2;
        p.orientation = 2;
        p.assistantGreets = false;
        // With no authority flag ticked and no password typed, apply asks nothing and goes
        // straight through.
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        QCOMPARE(changed.count(), 1);

        const Settings s;
        QCOMPARE(s.text(keys::Sound), QStringLiteral("0"));
        QCOMPARE(s.text(keys::CloseWithoutAsking), QStringLiteral("1"));
        QCOMPARE(s.text(keys::StockListRemainingOnly), QStringLiteral("1"));
        QCOMPARE(s.text(keys::AlarmRepeats), QStringLiteral("sürekli"));
        QCOMPARE(s.text(keys::ReminderTime), QStringLiteral("08:05"));
        QCOMPARE(s.text(keys::RemindMonday), QStringLiteral("1"));
        QCOMPARE(s.text(keys::CommPort), QStringLiteral("4"));
        // The device is stored under the key for the chosen port; the key for port 2 keeps its
        // default.
        QCOMPARE(s.text(keys::CommDevice4), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(s.text(keys::CommDevice2), QStringLiteral("/dev/ttyS1")); // others untouched
        // "9012" is stored as its first three characters, "901".
        QCOMPARE(s.text(keys::CommOut), QStringLiteral("901"));
        QCOMPARE(s.text(keys::ModemParity), QStringLiteral("Even"));
        QCOMPARE(s.text(keys::Envelope), QStringLiteral("1"));
        QCOMPARE(s.text(keys::ReturnAddress1), QStringLiteral("Zeltrano"));
        QCOMPARE(s.text(keys::EnvelopeOption), QStringLiteral("2"));
        QCOMPARE(s.text(keys::EnvelopeOrientation), QStringLiteral("2"));
        QCOMPARE(s.text(keys::AssistantGreets), QStringLiteral("0"));
        // AutoSave was never touched but is still written, with its loaded value.
        QCOMPARE(s.text(keys::AutoSave), QStringLiteral("0"));
        QCOMPARE(s.value(QStringLiteral("label"), QStringLiteral("check"), QStringLiteral("x")), QString());

        const prefs::Preferences again = prefs::load();
        QVERIFY(!again.sound && again.remindMonday && again.commPort == 4);
        QCOMPARE(again.commDevice, QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(rec->messages().isEmpty());
    }

    void authorityFlagsWithoutPassword_data()
    {
        QTest::addColumn<int>("ticked"); // 0 correcterase, 1 correcterase2, 2 olddate, 3 openfile
        QTest::addColumn<bool>("yes");
        QTest::newRow("old date, yes") << 2 << true;
        QTest::newRow("old date, no") << 2 << false;
        QTest::newRow("edits, yes") << 0 << true;
        QTest::newRow("guarded windows, no") << 3 << false;
    }
    void authorityFlagsWithoutPassword()
    {
        QFETCH(int, ticked);
        QFETCH(bool, yes);
        prefs::Preferences p = prefs::load();
        p.correctErase = ticked == 0;
        p.correctErase2 = ticked == 1;
        p.oldDate = ticked == 2;
        p.openFile = ticked == 3;
        p.sound = false;
        // One answer for the single confirmation apply asks.
        rec->answers = {yes ? Answer::Yes : Answer::No};
        const QByteArray before = settingsFile();
        const prefs::ApplyResult r = prefs::apply(p);
        QCOMPARE(rec->messages().size(), 1);
        // The question comes up because an authority flag is ticked while no authority password is
        // set.
        QVERIFY(rec->messages().first().text.startsWith(QStringLiteral("Yetki seçeneklerinden herhangi birini")));
        QCOMPARE(rec->messages().first().title, QStringLiteral("Onayla"));
        if (!yes) {
            QCOMPARE(r.outcome, Outcome::Stopped);
            QCOMPARE(settingsFile(), before); // nothing stored, not even the sound
            return;
        }
        QCOMPARE(r.outcome, Outcome::Applied);
        // On Yes, apply clears these three flags in the object it was given, so p itself changes.
        QVERIFY(!p.correctErase && !p.correctErase2 && !p.openFile);
        QCOMPARE(p.oldDate, ticked == 2); // the old-date box stays
        const Settings s;
        QCOMPARE(s.text(keys::AuthorityOldDate), ticked == 2 ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(s.text(keys::AuthorityCorrectErase), QStringLiteral("0"));
        QCOMPARE(s.text(keys::Sound), QStringLiteral("0"));
    }

    void untickedGuardResetsEveryWindowFlag()
    {
        Settings().set(keys::AuthorityOpenFile, true);
        Settings().set(keys::AuthorityOpenFile3, true);
        Settings().set(keys::AuthorityOpenFile8, true);
        prefs::Preferences p = prefs::load();
        // openFiles[3] is loaded from the AuthorityOpenFile3 key set above.
        QVERIFY(p.openFile && p.openFiles[3]);
        p.openFile = false;
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        const Settings s;
        QCOMPARE(s.text(keys::AuthorityOpenFile), QStringLiteral("0"));
        // Every per-window flag is written as 0, including flag 0, which was never set.
        for (const SettingKey* k : {&keys::AuthorityOpenFile0, &keys::AuthorityOpenFile3, &keys::AuthorityOpenFile8})
            QCOMPARE(s.text(*k), QStringLiteral("0"));
    }

    void openingPasswordBoxes_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message"); // empty: no message
        // Only the first box filled asks for the password to be repeated.
        QTest::newRow("first only") << "abc" << "" << "Lütfen şifrenizi tekrar girin...";
        // An empty first box against a filled repeat counts as a mismatch.
        QTest::newRow("repeat only") << "" << "abc" << "Şifre ve şifre yineleme kutucukları içerisindeki değerler farklı...";
        QTest::newRow("different") << "abc" << "abd" << "Şifre ve şifre yineleme kutucukları içerisindeki değerler farklı...";
    }
    void openingPasswordBoxes()
    {
        QFETCH(QString, first);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        prefs::Preferences p = prefs::load();
        p.sound = false;
        p.opening = typed(first);
        p.openingRepeat = typed(repeat);
        const QByteArray before = settingsFile();
        // Validation failures stop before anything is stored.
        QCOMPARE(prefs::apply(p).outcome, Outcome::Stopped);
        QCOMPARE(rec->messages().size(), 1);
        QVERIFY2(rec->lastText().startsWith(message), qPrintable(rec->lastText()));
        QCOMPARE(rec->messages().first().style, 16);
        QCOMPARE(settingsFile(), before);
        // The OPT column stays null, so nothing reached the database either.
        QVERIFY(optField("OP1").isNull());
    }

    void newOpeningPasswordAsksTwiceBeforeStoringAnything_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("stored");
        // Both confirmations must be answered Yes before the password is stored.
        QTest::newRow("yes, yes") << QList<Answer>{Answer::Yes, Answer::Yes} << true;
        QTest::newRow("no") << QList<Answer>{Answer::No} << false;
        // A No to the second question also stores nothing.
        QTest::newRow("yes, no") << QList<Answer>{Answer::Yes, Answer::No} << false;
    }
    void newOpeningPasswordAsksTwiceBeforeStoringAnything()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, stored);
        prefs::Preferences p = prefs::load();
        p.sound = false;
        // The typed text is longer than the box; only its first five characters count.
        p.opening = p.openingRepeat = typed(QStringLiteral("açıl5-cut-off"));
        rec->answers = answers;
        const QByteArray before = settingsFile();
        const prefs::ApplyResult r = prefs::apply(p);
        // One question per answer given: a No ends the asking, so a single No yields one question.
        QCOMPARE(rec->messages().size(), answers.size());
        if (!stored) {
            // Declined is the outcome when the user refuses; Stopped is used for failed checks.
            QCOMPARE(r.outcome, Outcome::Declined);
            QCOMPARE(settingsFile(), before);
            QVERIFY(optField("OP1").isNull());
            QVERIFY(app().openingPassword.isEmpty());
            return;
        }
        QCOMPARE(r.outcome, Outcome::Applied);
        QCOMPARE(rec->messages().at(1).title, QStringLiteral("Şifre değişikliğini onayla"));
        // The second question defaults to No.
        QCOMPARE(rec->messages().at(1).defaultAnswer, Answer::No);
        const QString digest = optField("OP1").toString();
        QVERIFY(isPasswordDigest(digest));
        QCOMPARE(app().openingPassword, digest);
        // The digest is made from the first five characters, "açıl5", so the full typed text no
        // longer matches.
        QVERIFY(acceptOpeningPassword(QStringLiteral("açıl5"))); // cut to the box's five characters
        QVERIFY(!acceptOpeningPassword(QStringLiteral("açıl5-cut-off")));
        QCOMPARE(Settings().text(keys::Sound), QStringLiteral("0"));
    }

    void clearingTheOpeningPasswordAsksNothing()
    {
        app().openingPassword = hashPassword(QStringLiteral("abc"));
        // The password is put both in memory and in OPT so that clearing it has something to
        // remove.
        app().jetDatabase.execute(QStringLiteral("UPDATE OPT SET OP1 = ?"), {app().openingPassword});
        prefs::Preferences p = prefs::load();
        // Both boxes were loaded with a password and then emptied.
        p.opening = typed({}, true);
        p.openingRepeat = typed({}, true);
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        // Clearing the password asks no confirmation.
        QVERIFY(rec->messages().isEmpty());
        QVERIFY(optField("OP1").isNull());
        QVERIFY(app().openingPassword.isEmpty());
    }

    void placeholderKeepsOnlyAnUneditedBox()
    {
        const QString old = hashPassword(QStringLiteral("eski"));
        app().openingPassword = old;
        app().jetDatabase.execute(QStringLiteral("UPDATE OPT SET OP1 = ?"), {old});
        prefs::Preferences p = prefs::load();
        // Unedited boxes carry the placeholder, and apply keeps the old digest for them.
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied); // untouched boxes
        QCOMPARE(optField("OP1").toString(), old);

        // A new password that happens to equal the placeholder is a new password.
        const QString placeholder = prefs::passwordPlaceholder(prefs::OpeningPasswordLength);
        p = prefs::load();
        // Marked as typed, the placeholder text is taken as a real new password.
        p.opening = p.openingRepeat = typed(placeholder, true);
        // A new opening password still needs both confirmations.
        rec->answers = {Answer::Yes, Answer::Yes};
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        QVERIFY(optField("OP1").toString() != old);
        QVERIFY(acceptOpeningPassword(placeholder));
    }

    void authorityPassword()
    {
        prefs::Preferences p = prefs::load();
        // Longer than the box; the check below accepts only the first ten characters.
        p.authority = typed(QStringLiteral("yönetici-uzun-metin"));
        p.correctErase = true;
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        // The same digest is kept in the settings file, in OPT's yetsifre column and in memory.
        const QString reg = Settings().text(keys::AuthorityPassword);
        QVERIFY(isPasswordDigest(reg));
        QCOMPARE(optField("yetsifre").toString(), reg);
        QCOMPARE(app().authorityPassword, reg);
        QVERIFY(readRegistryPassword(reg).isSet());
        QVERIFY(acceptAuthorityEntry(QStringLiteral("yönetici-u"))); // ten characters
        QCOMPARE(Settings().text(keys::AuthorityCorrectErase), QStringLiteral("1"));

        // The settings window is guarded now...
        fx->authorityAnswers = {false};
        // With an authority password set, authorizeWindow prompts, and the fixture's false answer
        // refuses.
        QVERIFY(!authorizeWindow(&keys::AuthorityPassword, QStringLiteral("ayarlar")));

        // ...and an emptied box stores an empty value, not the digest of nothing.
        p = prefs::load();
        // The loaded preferences now show the authority box as set.
        QVERIFY(p.authority.wasSet);
        p.authority = typed({}, true);
        p.correctErase = false;
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        // The key stays present with an empty value rather than being removed.
        QVERIFY(Settings().contains(keys::AuthorityPassword));
        QCOMPARE(Settings().text(keys::AuthorityPassword), QString());
        QVERIFY(optField("yetsifre").isNull());
        QVERIFY(app().authorityPassword.isEmpty());
        const int prompts = fx->authorityPrompts();
        QVERIFY(authorizeWindow(&keys::AuthorityPassword, QStringLiteral("ayarlar")));
        // The prompt count is unchanged, so the window opened without asking.
        QCOMPARE(fx->authorityPrompts(), prompts);
    }

    void digestOfNothingDoesNotGuardTheSettings()
    {
        // The digest of an empty string is stored directly in the settings.
        Settings().set(keys::AuthorityPassword, hashPassword(QString()));
        QVERIFY(authorizeWindow(&keys::AuthorityPassword, QStringLiteral("ayarlar")));
        QCOMPARE(fx->authorityPrompts(), 0);
        QVERIFY(!prefs::load().authority.wasSet);
    }

    void envelopeLimits_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("storedWidth");
        QTest::addColumn<QString>("storedHeight");
        QTest::addColumn<QString>("storedLeft");
        // Columns are width, height and left, then what is stored. Width 600 resets to 220 and
        // height 40 to 110, while left 15 is kept.
        QTest::newRow("too wide, too low") << "600" << "40" << "15" << "220" << "110" << "15";
        // Values at the limits are kept: width 162, height 558, left 1.
        QTest::newRow("at the limits") << "162" << "558" << "1" << "162" << "558" << "1";
        // One step past the limits resets to the defaults: width 161, height 53 and left 0 give
        // 220, 110 and 10.
        QTest::newRow("just outside") << "161" << "53" << "0" << "220" << "110" << "10";
        // A decimal comma is read and the value rounded: 229.4 gives 229, 114.6 gives 115 and 12.5
        // gives 13.
        QTest::newRow("decimal comma") << "229,4" << "114,6" << "12,5" << "229" << "115" << "13";
        // Text that is not a number, or is empty, falls back to the defaults.
        QTest::newRow("not numbers") << "abc" << ",," << "" << "220" << "110" << "10";
        QTest::newRow("negative") << "-300" << "-1" << "-5" << "220" << "110" << "10";
    }
    void envelopeLimits()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, left);
        prefs::Preferences p = prefs::load();
        p.envelopeWidth = width;
        p.envelopeHeight = height;
        p.sendLeft = left;
        p.receiveTop = QStringLiteral("0");
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        const Settings s;
        QTEST(s.text(keys::EnvelopeWidth), "storedWidth");
        QTEST(s.text(keys::EnvelopeHeight), "storedHeight");
        QTEST(s.text(keys::EnvelopeSendLeft), "storedLeft");
        // A receive-top of 0 is stored as 50.
        QCOMPARE(s.text(keys::EnvelopeReceiveTop), QStringLiteral("50"));
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // -1: not a number
        QTest::newRow("comma") << "4,23" << 4.23;
        // A point used alone is also accepted as the decimal mark.
        QTest::newRow("point alone") << "4.23" << 4.23;
        QTest::newRow("leading comma") << ",5" << 0.5;
        QTest::newRow("trailing comma") << "7," << 7.0;
        // Surrounding blanks are trimmed.
        QTest::newRow("blanks") << " 3 " << 3.0;
        QTest::newRow("double comma") << "4,,2" << -1.0;
        QTest::newRow("only commas") << ",," << -1.0;
        QTest::newRow("comma alone") << "," << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("text") << "abc" << -1.0;
        // Mixing a point and a comma is refused.
        QTest::newRow("grouping and decimal") << "1.250,5" << -1.0;
    }
    void decimals()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const std::optional<double> v = prefs::parseDecimal(text);
        // -1 in the data marks text that must not parse.
        if (value < 0)
            QVERIFY(!v.has_value());
        else
            QVERIFY(v && qFuzzyCompare(*v, value));
    }

    void backupFolder()
    {
        QTemporaryDir other;
        const QString agendaDir = QFileInfo(fx->agendaPath()).absolutePath();
        const QString link = fx->home().path(QStringLiteral("kisayol"));
        // A link to the agenda folder, to show the check follows links.
        QVERIFY(QFile::link(agendaDir, link));
        const QString agenda = fx->agendaPath();
        // An empty text means the folder is accepted.
        QVERIFY(prefs::backupFolderProblem(other.path(), agenda).isEmpty());
        QVERIFY(prefs::backupFolderProblem(QString(), agenda).startsWith(QStringLiteral("Lütfen yedek alınacak")));
        QVERIFY(prefs::backupFolderProblem(other.path() + QStringLiteral("/yok"), agenda).contains(QStringLiteral("bulunamadı")));
        // The agenda's own folder is refused however it is written: with a trailing slash, through
        // the link, or with a "./" part.
        QVERIFY(prefs::backupFolderProblem(agendaDir + QStringLiteral("/"), agenda).startsWith(QStringLiteral("Programın")));
        QVERIFY(prefs::backupFolderProblem(link, agenda).startsWith(QStringLiteral("Programın")));
        QVERIFY(prefs::backupFolderProblem(agendaDir + QStringLiteral("/./"), agenda).startsWith(QStringLiteral("Programın")));
        // A folder that exists but cannot be written to is refused.
        QVERIFY(prefs::backupFolderProblem(QStringLiteral("/proc"), agenda).contains(QStringLiteral("yazılamıyor")));

        // Applying with the agenda's own folder stores nothing.
        prefs::Preferences p = prefs::load();
        p.autoSave = true;
        p.backupFolder = link;
        p.sound = false;
        const QByteArray before = settingsFile();
        const prefs::ApplyResult r = prefs::apply(p);
        QCOMPARE(r.outcome, Outcome::Stopped);
        // The result names the page, "yedek", that holds the refused value.
        QCOMPARE(r.page, QStringLiteral("yedek"));
        QCOMPARE(settingsFile(), before);

        p.backupFolder = other.path();
        p.askSave = false;
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        const Settings s;
        QCOMPARE(s.text(keys::AutoSave), QStringLiteral("1"));
        // The folder is stored with a trailing slash.
        QCOMPARE(s.text(keys::AutoSaveFolder), other.path() + QStringLiteral("/"));
        QCOMPARE(s.text(keys::AutoSaveAsk), QStringLiteral("0"));
        QCOMPARE(prefs::load().backupFolder, other.path() + QStringLiteral("/"));
    }

    void failedStoreStoresNothing()
    {
        prefs::Preferences p = prefs::load();
        // An authority password gives apply something to write to the database as well.
        p.authority = typed(QStringLiteral("yetki"));
        // The settings folder cannot be made.
        const QString dir = Settings::configDir();
        QVERIFY(QDir(dir).removeRecursively());
        // A plain file named like the folder (the path without its trailing slash) keeps the
        // folder from being created.
        QVERIFY(testkit::writeFile(dir.chopped(1), "engel"));
        const prefs::ApplyResult r = prefs::apply(p);
        QCOMPARE(r.outcome, Outcome::Failed);
        QCOMPARE(rec->messages().size(), 1);
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Ayarlarınız kaydedilemedi")));
        // The failed store leaves the database column and the in-memory password untouched.
        QVERIFY(optField("yetsifre").isNull());
        QVERIFY(app().authorityPassword.isEmpty());
        // The blocking file is removed once the check is done.
        QFile::remove(dir.chopped(1));
    }

    void labelTemplateInUse()
    {
        prefs::Preferences p = prefs::load();
        p.labelCheck = true;
        // A name that matches no stored template.
        p.labelName = QStringLiteral("bilinmeyen");
        p.sound = false;
        const QByteArray before = settingsFile();
        const prefs::ApplyResult r = prefs::apply(p);
        QCOMPARE(r.outcome, Outcome::Stopped);
        QCOMPARE(r.page, QStringLiteral("etiket"));
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Girdiğiniz etiket şablonu bulunamadı")));
        QCOMPARE(settingsFile(), before);

        const QString first = prefs::LabelTemplates::open().names().value(0);
        QVERIFY(!first.isEmpty());
        p.labelName = first.toLower(); // the Turkish way of ignoring case
        QCOMPARE(prefs::apply(p).outcome, Outcome::Applied);
        QCOMPARE(Settings().text(keys::LabelCheck), QStringLiteral("1"));
        // The stored name keeps its stored letter case, not the lower-case text that was typed.
        QCOMPARE(Settings().text(keys::LabelTemplate), first);
    }

    void labelTemplateBoxes_data()
    {
        QTest::addColumn<QStringList>("boxes"); // name, across, down, width, height, left, top, hGap, vGap
        QTest::addColumn<QString>("message");
        const QString empty = QStringLiteral("Tüm kutucuklara etiket parametrelerini");
        const QString zero = QStringLiteral("Yatay sayı, dikey sayı, genişlik ve yükseklik kutucuklarına 0");
        const QString number = QStringLiteral("Etiket kutucuklarına sadece sayı");
        // A name of only blanks counts as no name.
        QTest::newRow("no name") << QStringList{"  ", "3", "7", "7", "4", "0", "0", "0", "0"} << "Lütfen etiket tanımını girin";
        QTest::newRow("empty box") << QStringList{"A", "3", "7", "7", "", "0", "0", "0", "0"} << empty;
        QTest::newRow("zero count") << QStringList{"A", "0", "7", "7", "4", "0", "0", "0", "0"} << zero;
        // "0,0" parses to zero, so it gets the zero message, not the not-a-number one.
        QTest::newRow("zero width") << QStringList{"A", "3", "7", "0,0", "4", "0", "0", "0", "0"} << zero;
        QTest::newRow("negative") << QStringList{"A", "3", "7", "7", "4", "-1", "0", "0", "0"} << number;
        QTest::newRow("text") << QStringList{"A", "3", "7", "yedi", "4", "0", "0", "0", "0"} << number;
        QTest::newRow("double comma") << QStringList{"A", "3", "7", "7,,", "4", "0", "0", "0", "0"} << number;
        // Counts must be whole numbers; "3,5" is refused as not a number.
        QTest::newRow("comma in a count") << QStringList{"A", "3,5", "7", "7", "4", "0", "0", "0", "0"} << number;
    }
    void labelTemplateBoxes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        prefs::LabelTemplates t = prefs::LabelTemplates::open();
        const int before = t.all().size();
        const prefs::LabelBoxes b{boxes[0], boxes[1], boxes[2], boxes[3], boxes[4],
                                  boxes[5], boxes[6], boxes[7], boxes[8]};
        QCOMPARE(t.save(b), prefs::LabelTemplates::Saved::Refused);
        QVERIFY2(rec->lastText().startsWith(message), qPrintable(rec->lastText()));
        // A refused save adds no row.
        QCOMPARE(t.all().size(), before);
    }

    void labelTemplateStoreOverwriteDelete()
    {
        prefs::LabelTemplates t = prefs::LabelTemplates::open();
        const int before = t.all().size();
        QSignalSpy changed(&events(), &AgendaEvents::labelTemplatesChanged);
        const QString longName = QStringLiteral("Uzun adlı şablon: otuz karakterden uzun bir ad");
        prefs::LabelBoxes b{longName, "3", "8", "6,35", "3,39", "0,725", "1,29", "0,25", "0"};
        QCOMPARE(t.save(b), prefs::LabelTemplates::Saved::Added);
        QTRY_COMPARE(changed.count(), 1); // after the commit, from the event loop
        std::optional<prefs::LabelRow> row = t.find(longName);
        QVERIFY(row);
        // The name is stored cut to 30 characters, yet find with the full name still returns the
        // row.
        QCOMPARE(row->name, longName.left(30));
        QCOMPARE(row->width, 6.35);
        QCOMPARE(row->left, 0.725);
        QCOMPARE(app().jetDatabase.isOpen(), true);
        // The width is stored as a real value, not as text.
        QCOMPARE(t.database().scalar(QStringLiteral("SELECT typeof(genislik) FROM etiket WHERE otono = ?"), {row->id})
                     .toString(),
                 QStringLiteral("real"));
        // boxesOf turns the value back into text with a decimal comma.
        QCOMPARE(prefs::boxesOf(*row).width, QStringLiteral("6,35"));

        // The same long name again is the same template: asked, and No keeps it.
        b.width = QStringLiteral("7");
        rec->answers = {Answer::No};
        // The same long name finds the same template, so saving asks before overwriting, and No
        // gives Declined.
        QCOMPARE(t.save(b), prefs::LabelTemplates::Saved::Declined);
        QCOMPARE(rec->messages().last().defaultAnswer, Answer::No);
        QCOMPARE(t.find(longName)->width, 6.35);
        rec->answers = {Answer::Yes};
        QCOMPARE(t.save(b), prefs::LabelTemplates::Saved::Overwritten);
        QCOMPARE(t.find(longName)->width, 7.0);
        // Overwriting replaces the row instead of adding one.
        QCOMPARE(t.all().size(), before + 1);

        rec->answers = {Answer::No};
        // remove asks first; No keeps the template and returns false.
        QVERIFY(!t.remove(longName));
        QVERIFY(t.find(longName));
        rec->answers = {Answer::Yes};
        QVERIFY(t.remove(longName));
        QVERIFY(!t.find(longName));
        QCOMPARE(t.all().size(), before);
        QVERIFY(rec->messages().last().text.endsWith(QStringLiteral(" etiket şablonunu silmek istediğinize emin misiniz ???")));
        // An unknown name is refused with a message instead of a question.
        QVERIFY(!t.remove(QStringLiteral("yok")));
        QCOMPARE(rec->lastText(), QStringLiteral("Girdiğiniz etiket şablonu bulunamadı..."));
        // An empty name asks the user to pick a template.
        QVERIFY(!t.remove(QString()));
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen silinecek etiketi seçin"));
    }

    void fontColours()
    {
        int r = 0, g = 0, b = 0;
        // bgrFromRgb puts red in the low byte and blue in the high one: 0x12, 0x34, 0x56 gives
        // 0x563412.
        QCOMPARE(prefs::bgrFromRgb(0x12, 0x34, 0x56), 0x563412);
        prefs::rgbFromBgr(0x563412, &r, &g, &b);
        QCOMPARE(r, 0x12);
        QCOMPARE(g, 0x34);
        QCOMPARE(b, 0x56);
        prefs::FontChoice f;
        f.name = QStringLiteral("DejaVu Sans");
        f.bold = true;
        f.size = QStringLiteral("12");
        f.strikethru = true;
        f.color = 255;
        QVERIFY(prefs::storeFont(prefs::FontSlot::Receiver, f));
        const prefs::FontChoice back = prefs::readFont(prefs::FontSlot::Receiver);
        QCOMPARE(back.name, f.name);
        QVERIFY(back.bold && back.strikethru && !back.italic);
        QCOMPARE(back.color, 255);
        // The receiver slot's bold flag is stored under EnvelopeFontBold2.
        QCOMPARE(Settings().text(keys::EnvelopeFontBold2), QStringLiteral("1"));
        // The sender slot, never stored, reads back its default font name.
        QCOMPARE(prefs::readFont(prefs::FontSlot::Sender).name, QStringLiteral("MS Sans Serif"));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
