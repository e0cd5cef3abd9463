// The passwords the notepad asks for at its start: every stored form of
// the agenda's and the other program's value.
#include "notlar/PasswordGate.h"

#include "core/Passwords.h"
#include "core/RegistryPassword.h"
#include "core/Settings.h"
#include "support/TestKit.h"

#include <QTest>

#include <memory>

using namespace ajanda;
using namespace ajanda::notlar;

// init makes a new TestHome before every test function and data row, and cleanup destroys it
// afterwards, so each one starts from its own home.
class TestPasswordGate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_home = std::make_unique<testkit::TestHome>(); }
    void cleanup() { m_home.reset(); }
    void agendaForms_data();
    void agendaForms();
    void companionFirstWithItsOwnTitle();
    void companionEmptyFormAsksNothing();
    void olderAgendaFormBecomesDigest();
    void promptText();

private:
    std::unique_ptr<testkit::TestHome> m_home;
};

// flag is the AuthorityOpenFile6 value, where a null string leaves the key unset. stored is the
// AuthorityPassword value. asked says whether one check is expected. right and wrong list the
// entries that must and must not match.
void TestPasswordGate::agendaForms_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<QStringList>("wrong");

    // One password in both stored forms, the digest and the older scrambled form, so both rows
    // share the same right and wrong entries.
    const QString digest = core::hashPassword(QStringLiteral("Gizli1"));
    const QString scrambled = core::scrambleRegistryPassword(QStringLiteral("Gizli1"));
    // Near misses: empty, wrong case, one character short, and a trailing blank. Each must fail
    // against either form.
    const QStringList wrongs = {QString(), QStringLiteral("gizli1"), QStringLiteral("Gizli"), QStringLiteral("Gizli1 ")};
    // Stored values holding no password produce no check even with the flag on: nothing at all,
    // the empty scrambled form, and the digest of empty text.
    QTest::newRow("no value") << "1" << QString() << false << QStringList() << QStringList();
    QTest::newRow("empty scrambled form") << "1" << core::agendaScrambledForm().emptyForm << false << QStringList()
                                          << QStringList();
    QTest::newRow("digest of the empty text") << "1" << core::hashPassword(QString()) << false << QStringList()
                                              << QStringList();
    QTest::newRow("digest") << "1" << digest << true << QStringList{QStringLiteral("Gizli1")} << wrongs;
    QTest::newRow("older scrambled form") << "1" << scrambled << true << QStringList{QStringLiteral("Gizli1")}
                                          << wrongs;
    // A value in neither form still asks, yet nothing typed matches, not even the stored text
    // itself.
    QTest::newRow("neither form") << "1" << QStringLiteral("bozukdeger") << true << QStringList()
                                  << (wrongs + QStringList{QStringLiteral("bozukdeger")});
    // With the flag "0" or unset, even a real digest asks nothing.
    QTest::newRow("not guarded") << "0" << digest << false << QStringList() << QStringList();
    QTest::newRow("flag missing") << QString() << digest << false << QStringList() << QStringList();
}

void TestPasswordGate::agendaForms()
{
    QFETCH(QString, flag);
    QFETCH(QString, stored);
    QFETCH(bool, asked);
    QFETCH(QStringList, right);
    QFETCH(QStringList, wrong);
    core::Settings s;
    // A null flag skips the write, so "flag missing" tests an absent key rather than an empty
    // value.
    if (!flag.isNull())
        s.set(core::keys::AuthorityOpenFile6, flag);
    s.set(core::keys::AuthorityPassword, stored);

    const QList<PasswordCheck> checks = passwordChecks();
    // When asked is false the list must be empty, and the test ends after this size check.
    QCOMPARE(checks.size(), asked ? 1 : 0);
    if (!asked)
        return;
    QCOMPARE(checks[0].title, QStringLiteral("Zeltrano Ajanda Yetki şifresi ???"));
    for (const QString& r : right)
        QVERIFY2(passwordMatches(checks[0], r), qPrintable(r));
    for (const QString& w : wrong)
        QVERIFY2(!passwordMatches(checks[0], w), qPrintable(w));
}

// With both programs guarded, the other program's check comes first under its own title and
// rejects the agenda's password. The agenda's check follows it.
void TestPasswordGate::companionFirstWithItsOwnTitle()
{
    core::Settings agenda;
    agenda.set(core::keys::AuthorityOpenFile6, QStringLiteral("1"));
    agenda.set(core::keys::AuthorityPassword, core::scrambleRegistryPassword(QStringLiteral("ajanda")));
    // Settings constructed with "zeltrano" address the other program's store. Its guard flag and
    // password sit under authority/openfile19 and authority/password.
    core::Settings companion(QStringLiteral("zeltrano"));
    companion.setValue(QStringLiteral("authority"), QStringLiteral("openfile19"), QStringLiteral("1"));
    companion.setValue(QStringLiteral("authority"), QStringLiteral("password"),
                       core::scrambleRegistryPassword(QStringLiteral("diger"), core::companionScrambledForm()));

    const QList<PasswordCheck> checks = passwordChecks();
    QCOMPARE(checks.size(), 2);
    QCOMPARE(checks[0].title, QStringLiteral("Zeltrano Yetki şifresi ???"));
    QVERIFY(passwordMatches(checks[0], QStringLiteral("diger")));
    QVERIFY(!passwordMatches(checks[0], QStringLiteral("ajanda")));
    QCOMPARE(checks[1].title, QStringLiteral("Zeltrano Ajanda Yetki şifresi ???"));
    QVERIFY(passwordMatches(checks[1], QStringLiteral("ajanda")));
}

void TestPasswordGate::companionEmptyFormAsksNothing()
{
    core::Settings companion(QStringLiteral("zeltrano"));
    companion.setValue(QStringLiteral("authority"), QStringLiteral("openfile19"), QStringLiteral("1"));
    companion.setValue(QStringLiteral("authority"), QStringLiteral("password"),
                       core::companionScrambledForm().emptyForm);
    // The other program's own empty form counts as no password.
    QVERIFY(passwordChecks().isEmpty());
    // The agenda's empty form is not the other program's.
    companion.setValue(QStringLiteral("authority"), QStringLiteral("password"), core::agendaScrambledForm().emptyForm);
    QCOMPARE(passwordChecks().size(), 0); // prefix and suffix alone: no password either
}

// After a correct entry, the agenda's older scrambled value is rewritten as a digest. The other
// program's value stays exactly as it was.
void TestPasswordGate::olderAgendaFormBecomesDigest()
{
    core::Settings agenda;
    agenda.set(core::keys::AuthorityOpenFile6, QStringLiteral("1"));
    agenda.set(core::keys::AuthorityPassword, core::scrambleRegistryPassword(QStringLiteral("eski")));
    const QString companionValue = core::scrambleRegistryPassword(QStringLiteral("diger"), core::companionScrambledForm());
    core::Settings companion(QStringLiteral("zeltrano"));
    companion.setValue(QStringLiteral("authority"), QStringLiteral("openfile19"), QStringLiteral("1"));
    companion.setValue(QStringLiteral("authority"), QStringLiteral("password"), companionValue);

    const QList<PasswordCheck> checks = passwordChecks();
    QCOMPARE(checks.size(), 2);
    // The indexes follow the order passwordChecks returns: 0 is the other program's check, 1 the
    // agenda's.
    upgradeStoredPassword(checks[0], QStringLiteral("diger"));
    upgradeStoredPassword(checks[1], QStringLiteral("eski"));

    const QString stored = agenda.text(core::keys::AuthorityPassword);
    // The rewritten value is a digest that checkPassword accepts for the same text.
    QVERIFY(core::isPasswordDigest(stored));
    QVERIFY(core::checkPassword(stored, QStringLiteral("eski")));
    // The other program reads only its own form: left alone.
    QCOMPARE(companion.value(QStringLiteral("authority"), QStringLiteral("password")), companionValue);
    // And the digest still opens the gate.
    const QList<PasswordCheck> again = passwordChecks();
    QCOMPARE(again.size(), 2);
    // Index 1 is still the agenda's check after the rewrite, now matched against the digest.
    QVERIFY(passwordMatches(again[1], QStringLiteral("eski")));
}

// Only the two ends of the prompt text are pinned; the middle is not checked.
void TestPasswordGate::promptText()
{
    const QString t = passwordPromptText();
    QVERIFY(t.startsWith(QStringLiteral("Lütfen yetki şifresini girin...\n\n(Bu bölümü, dosyayı")));
    QVERIFY(t.endsWith(QStringLiteral("Yetkiler bölümünden değiştirebilirsiniz...)")));
}

QTEST_GUILESS_MAIN(TestPasswordGate)
#include "test_passwordgate.moc"
