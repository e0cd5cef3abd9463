// The start-up password box: a wrong entry asks again, the right one
// passes, an empty entry or "İ&ptal" refuses.
#include "core/RegistryPassword.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/widgets/PasswordPrompt.h"
#include "notlar/PasswordGate.h"
#include "notlar/gui/PasswordDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ajanda;
using namespace ajanda::notlar;

// Drives PasswordDialog through its prompt's buttons, then checks the result code and whether the
// dialog is still visible after each sequence of entries.
class TestPasswordDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void titleAndText();

private:
    // The check the dialog verifies against. The stored value is the scrambled form of "doğru"
    // read back through readRegistryPassword, so "doğru" passes and "DOĞRU" does not, as the rows
    // below expect.
    static PasswordCheck check()
    {
        return {QStringLiteral("ajanda"), QStringLiteral("Zeltrano Ajanda Yetki şifresi ???"),
                core::readRegistryPassword(core::scrambleRegistryPassword(QStringLiteral("doğru")))};
    }
};

void TestPasswordDialog::answers_data()
{
    QTest::addColumn<QStringList>("entries"); // "<cancel>" presses İptal
    QTest::addColumn<int>("result");          // -1: still asking
    QTest::newRow("right") << QStringList{QStringLiteral("doğru")} << int(QDialog::Accepted);
    QTest::newRow("wrong asks again") << QStringList{QStringLiteral("yanlış")} << -1;
    QTest::newRow("wrong, then right") << QStringList{QStringLiteral("DOĞRU"), QStringLiteral("doğru")}
                                       << int(QDialog::Accepted);
    QTest::newRow("empty refuses") << QStringList{QString()} << int(QDialog::Rejected);
    QTest::newRow("wrong, then empty") << QStringList{QStringLiteral("x"), QString()} << int(QDialog::Rejected);
    QTest::newRow("cancel") << QStringList{QStringLiteral("<cancel>")} << int(QDialog::Rejected);
}

void TestPasswordDialog::answers()
{
    QFETCH(QStringList, entries);
    QFETCH(int, result);
    PasswordDialog d(check());
    // Starting at -1 means a dialog that neither accepts nor rejects keeps a value distinct from
    // both QDialog codes. Rows whose result is -1 rely on this.
    d.setResult(-1);
    d.show();
    for (const QString& e : entries) {
        if (e == QStringLiteral("<cancel>")) {
            d.prompt()->cancelButton()->click();
            continue;
        }
        d.passwordBox()->setText(e);
        d.prompt()->okButton()->click();
        // Only rows whose final outcome is still asking check that each wrong try keeps the dialog
        // open and empties the box. In "wrong, then right" the dialog closes after the second try,
        // so the check would fail there.
        if (result == -1) {
            QVERIFY(d.isVisible());
            QVERIFY(d.passwordBox()->text().isEmpty()); // emptied for the next try
        }
    }
    QCOMPARE(d.result(), result);
    // The dialog is visible only while still asking; Accepted or Rejected must have hidden it.
    QCOMPARE(d.isVisible(), result == -1);
}

void TestPasswordDialog::titleAndText()
{
    PasswordDialog d(check());
    QCOMPARE(d.windowTitle(), QStringLiteral("Zeltrano Ajanda Yetki şifresi ???"));
    QLabel* text = d.findChild<QLabel*>();
    QVERIFY(text);
    QCOMPARE(text->text(), passwordPromptText());
    // The label's buddy must be the password box, so the label's mnemonic moves focus to it.
    QCOMPARE(text->buddy(), static_cast<QWidget*>(d.passwordBox()));
    QCOMPARE(d.passwordBox()->accessibleName(), QStringLiteral("Yetki şifresi"));
    QVERIFY(d.prompt()->okButton()->isDefault());
}

QTEST_MAIN(TestPasswordDialog)
#include "test_passworddialog.moc"
