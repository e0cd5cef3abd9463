// The "Gizli bilgilerim" window driven through its real widgets, offscreen:
// the password page in its two modes (first time, entry), wrong and right
// entries, the change of password; the records page: lookup while typing,
// save with and without overwriting, delete, all-blank records, masking,
// the captions and their title dialog; the report in preview and printed
// to PDF with no clear text left in any file; closing wipes the key.
#include "core/AgendaEvents.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/widgets/LabelTitleDialog.h"
#include "reports/gui/PrintSetup.h"
#include "reports/gui/ReportPreview.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "tools/SecretInfo.h"
#include "tools/gui/SecretWindow.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace ajanda;
using core::Answer;
using tools::SecretInfo;
using tools::SecretWindow;

// Each slot gets a new agenda fixture from init, and cleanup tears down the window, any report
// preview and the print setup. No window, record or password carries over from one slot to the
// next.
class TestSecretWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's recording messenger. Answers queued here decide every Yes/No
    // question the window asks, and its record of messages is what the slots assert on. Cleanup
    // sets it to null before the fixture is reset, so it never outlives what it points to.
    core::RecordingMessenger* rec = nullptr;
    // A QPointer, so it becomes null if the window deletes itself on close. Deleting a null
    // QPointer in cleanup then does nothing. Slots that inspect the window after closing turn
    // WA_DeleteOnClose off first.
    QPointer<SecretWindow> w;

    // Creates and shows a new window. It returns null when the window is never exposed, so
    // QVERIFY(open()) fails the slot instead of testing an unmapped widget. processEvents lets
    // events posted during showing run before any widget state is read.
    SecretWindow* open()
    {
        w = new SecretWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        QApplication::processEvents();
        return w;
    }
    // Clears the box by selecting all and pressing Backspace rather than with setText, so the
    // clearing goes through the box's key handling like a user's would. An empty text leaves the
    // box empty.
    void typePassword(const QString& text)
    {
        w->passwordBox()->setFocus();
        w->passwordBox()->selectAll();
        QTest::keyClick(w->passwordBox(), Qt::Key_Backspace);
        QTest::keyClicks(w->passwordBox(), text);
    }
    // Sets `pw` in a fresh agenda through the window and goes to the records.
    void setUpAndEnter(const QString& pw = QStringLiteral("gizli"))
    {
        QVERIFY(open());
        typePassword(pw);
        // Answers the first-time confirmation. Without a Yes the password is not stored and the
        // enter button stays hidden, so the check on the next line would fail.
        rec->answers = {Answer::Yes};
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QVERIFY(w->enterButton()->isVisible());
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        QVERIFY(w->recordsShown());
        // Drops the setup's messages, so later assertions on counts and on the last text see only
        // what the slot itself caused.
        rec->clear();
    }
    void typeTitle(const QString& t)
    {
        // Works on the combo box's own line edit, because lookup reacts to the edited text rather
        // than to a chosen item.
        QLineEdit* e = w->titleBox()->lineEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        // Any character at or above 128 sends the whole title through insert instead of simulated
        // keystrokes. For example, "Boş" is inserted and "Bir" is typed.
        bool ascii = true;
        for (QChar c : t)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, t);
        else
            e->insert(t); // QTest types Latin-1 only
    }
    void click(const char* name)
    {
        // Buttons are looked up by object name. The name is passed as the failure message, so a
        // missing or hidden button names itself instead of crashing on null.
        QPushButton* b = w->button(QString::fromLatin1(name));
        QVERIFY2(b && b->isVisible(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Counts rows straight from the gizlinot table, bypassing the window and SecretInfo. It
    // therefore counts stored records whether or not they decrypt.
    int rows() { return fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM gizlinot")).toInt(); }
    void storeRecord(const QString& pw, const QString& title, const QStringList& fields)
    {
        // Writes through SecretInfo on the same database before any window exists. On a fresh
        // agenda the first call sets the password. Every later call must unlock with that same
        // password, or the QCOMPARE fails.
        SecretInfo s(fx->db());
        if (s.mode() == SecretInfo::Mode::FirstTime)
            s.setFirstPassword(pw);
        else
            QCOMPARE(s.unlock(pw), SecretInfo::Unlock::Opened);
        tools::SecretRecord r;
        r.title = title;
        // Fields are copied by position into r.fields. A {} entry in the list gives an empty
        // string, and positions past the list keep their default value.
        for (int i = 0; i < fields.size(); ++i)
            r.fields[size_t(i)] = fields[i];
        s.save(r);
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for every slot means each slot starts in first-time mode with no password
        // and empty tables.
        fx.emplace(testkit::AgendaFixture::Options{.strictRegistry = true});
        rec = &fx->messages();
    }
    void cleanup()
    {
        // The window and any leftover preview are deleted while the fixture still exists; the
        // fixture is reset last.
        delete w;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<reports::ReportPreview*>(t))
                delete t;
        // Drops any recording print setup installed by reportWithoutRows, so later slots do not
        // use it.
        reports::setPrintSetup(nullptr);
        rec = nullptr;
        fx.reset();
    }

    void firstTimeMode()
    {
        QVERIFY(open());
        QCOMPARE(w->windowTitle(), QStringLiteral("Gizli bilgilerim"));
        // The open window registers itself in the WindowRegistry under the Secret key, as the very
        // same object.
        QCOMPARE(core::WindowRegistry::instance().window(QString::fromLatin1(core::WindowRegistry::Secret)),
                 static_cast<QObject*>(w.data()));
        QVERIFY(!w->recordsShown());
        QVERIFY(w->explanation()->isVisible());
        // The '&' characters are removed because they are mnemonic markers in the label and button
        // texts.
        QCOMPARE(w->prompt()->text().remove(QLatin1Char('&')), QStringLiteral("Lütfen şifrenizi belirleyin :"));
        QCOMPARE(w->firstButton()->text().remove(QLatin1Char('&')), QStringLiteral("Şifremi kaydet"));
        QVERIFY(!w->changeButton()->isVisible());
        QVERIFY(!w->enterButton()->isVisible());
        QVERIFY(!w->acceptedLine()->isVisible());
        QCOMPARE(w->passwordBox()->toolTip(), QStringLiteral("Bu dosyayı kullanabilmenizi sağlayacak şifre"));
        QCOMPARE(w->enterButton()->toolTip(), QStringLiteral("Gizli bilgilere gir"));
        QCOMPARE(w->passwordBox()->echoMode(), QLineEdit::Password);
        // In first-time mode the password box starts empty, and its masked text is empty as well.
        QCOMPARE(w->passwordBox()->maskedText(), QString());
    }

    // The box stops at ten characters and ignores a space; Enter is the
    // first button; empty gives its message; No stores nothing.
    void settingThePassword()
    {
        QVERIFY(open());
        QVERIFY(QTest::qWaitFor([&] { return w->passwordBox()->hasFocus(); }));
        // Return in an empty box acts as the first button. It gives the error message with the
        // recorded style, animation and title, and stores nothing.
        QTest::keyClick(w->passwordBox(), Qt::Key_Return);
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen bir şifre girin."));
        QCOMPARE(rec->messages().last().style, 48);
        QCOMPARE(rec->messages().last().animation, QStringLiteral("Surprised"));
        QCOMPARE(rec->messages().last().title, QStringLiteral("Hata"));

        QTest::keyClicks(w->passwordBox(), QStringLiteral("ab cd efgh ijk"));
        // Worked example: "ab cd efgh ijk" loses its three spaces to become "abcdefghijk" (11
        // characters). That is then cut at ten to "abcdefghij", shown as ten asterisks.
        QCOMPARE(w->passwordBox()->text(), QStringLiteral("abcdefghij"));
        QCOMPARE(w->passwordBox()->maskedText(), QString(10, QLatin1Char('*')));
        // setText goes through the same filter, and a tab is dropped like a space.
        w->passwordBox()->setText(QStringLiteral(" pa st\ted "));
        QCOMPARE(w->passwordBox()->text(), QStringLiteral("pasted")); // a paste brings no space either
        w->passwordBox()->setText(QStringLiteral("abcdefghij"));

        // A No to the confirmation leaves the sifre column NULL and keeps the enter button hidden.
        rec->answers = {Answer::No};
        QTest::keyClick(w->passwordBox(), Qt::Key_Return);
        QCOMPARE(rec->messages().last().title, QStringLiteral("Onayla"));
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Bu dosya için ilk kez şifre belirliyorsunuz.")));
        QVERIFY(fx->db().scalar(QStringLiteral("SELECT sifre FROM OPT")).isNull());
        QVERIFY(!w->enterButton()->isVisible());

        rec->answers = {Answer::Yes};
        QTest::keyClick(w->passwordBox(), Qt::Key_Return);
        // A Yes writes both the sifre and anahtar columns of OPT. The page then switches to its
        // accepted layout: the first button is renamed, and the change and enter buttons plus the
        // accepted line appear.
        QVERIFY(!fx->db().scalar(QStringLiteral("SELECT sifre FROM OPT")).isNull());
        QVERIFY(!fx->db().scalar(QStringLiteral("SELECT anahtar FROM OPT")).isNull());
        QCOMPARE(w->firstButton()->text().remove(QLatin1Char('&')), QStringLiteral("Tamam"));
        QVERIFY(w->changeButton()->isVisible());
        QVERIFY(w->enterButton()->isVisible());
        QVERIFY(w->acceptedLine()->isVisible());
        QVERIFY(!w->explanation()->isVisible());
        // admitted without typing it again
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        QVERIFY(w->recordsShown());
        QVERIFY(w->store().isUnlocked());
    }

    void entryMode()
    {
        // Storing a record first puts the agenda in entry mode, so the window opens with the entry
        // prompt and no explanation.
        storeRecord(QStringLiteral("dogru"), QStringLiteral("Banka"), {QStringLiteral("hesap1")});
        QVERIFY(open());
        QVERIFY(!w->explanation()->isVisible());
        QCOMPARE(w->prompt()->text().remove(QLatin1Char('&')), QStringLiteral("Lütfen şifrenizi girin :"));
        QCOMPARE(w->firstButton()->text().remove(QLatin1Char('&')), QStringLiteral("Tamam"));
        // Three rejected entries: a wrong word, the right word with one letter in a different
        // case, and an empty box. Each gives the same message, leaves the store locked and returns
        // focus to the password box.
        for (const char* wrong : {"yanlis", "Dogru", ""}) {
            typePassword(QString::fromLatin1(wrong));
            QTest::mouseClick(w->firstButton(), Qt::LeftButton);
            QCOMPARE(rec->lastText(), QStringLiteral("Şifre yanlış... Lütfen doğru şifreyi girin."));
            QVERIFY(!w->enterButton()->isVisible());
            QVERIFY(!w->store().isUnlocked());
            QVERIFY(w->passwordBox()->hasFocus());
        }
        // ">>>" does nothing before the password was accepted
        w->gir();
        QVERIFY(!w->recordsShown());
        typePassword(QStringLiteral("dogru"));
        // The keypad Enter key also accepts the password. Focus then moves to the enter button, so
        // Space presses it.
        QTest::keyClick(w->passwordBox(), Qt::Key_Enter);
        QVERIFY(w->enterButton()->isVisible());
        QVERIFY(w->enterButton()->hasFocus());
        QTest::keyClick(w->enterButton(), Qt::Key_Space);
        QVERIFY(w->recordsShown());
        typeTitle(QStringLiteral("Banka"));
        // The record stored through SecretInfo decrypts in the window. The key reached from the
        // typed password is therefore the one it was saved under.
        QCOMPARE(w->line(0)->text(), QStringLiteral("hesap1"));
    }

    void changingThePassword()
    {
        storeRecord(QStringLiteral("eski"), QStringLiteral("Kart"), {QStringLiteral("1234")});
        QVERIFY(open());
        typePassword(QStringLiteral("eski"));
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QVERIFY(w->changeButton()->isVisible());
        // Pressing change with an empty box gives a message and changes nothing.
        typePassword(QString());
        QTest::mouseClick(w->changeButton(), Qt::LeftButton);
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen değiştirmek istediğiniz şifreyi girin."));
        typePassword(QStringLiteral("yeni"));
        rec->answers = {Answer::No};
        QTest::mouseClick(w->changeButton(), Qt::LeftButton);
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Şifrenizi değiştiriyorsunuz...")));
        // Each check builds a new SecretInfo from the database, so it sees only what was written.
        // After No, the old password still opens.
        QCOMPARE(SecretInfo(fx->db()).unlock(QStringLiteral("eski")), SecretInfo::Unlock::Opened);
        rec->answers = {Answer::Yes};
        QTest::mouseClick(w->changeButton(), Qt::LeftButton);
        // After Yes, the old password is refused. The new one opens, and the record stored under
        // the old password still reads back as "1234".
        QCOMPARE(SecretInfo(fx->db()).unlock(QStringLiteral("eski")), SecretInfo::Unlock::WrongPassword);
        SecretInfo s(fx->db());
        QCOMPARE(s.unlock(QStringLiteral("yeni")), SecretInfo::Unlock::Opened);
        QCOMPARE(s.find(QStringLiteral("Kart"))->fields[0], QStringLiteral("1234"));
    }

    // Typing a stored title fills the boxes at once; one letter off empties
    // them. The note shows while the lines are masked.
    void lookupWhileTyping()
    {
        // Positions used: 0 "ad", 1 "no", 3 "gizli!", and 7 the note line. The note shows in
        // noteBox rather than in a line box.
        storeRecord(QStringLiteral("p"), QStringLiteral("Superonline"),
                    {QStringLiteral("ad"), QStringLiteral("no"), {}, QStringLiteral("gizli!"), {}, {}, {},
                     QStringLiteral("not satırı")});
        QVERIFY(open());
        typePassword(QStringLiteral("p"));
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        // One stored record gives one entry in the title list. Nothing is chosen at opening, so
        // the form starts empty.
        QCOMPARE(w->titleBox()->count(), 1);
        QCOMPARE(w->titleBox()->currentText(), QString()); // nothing chosen at opening
        typeTitle(QStringLiteral("Superonline"));
        QCOMPARE(w->line(0)->text(), QStringLiteral("ad"));
        QCOMPARE(w->line(3)->text(), QStringLiteral("gizli!"));
        // The masked line keeps its text, while its display shows one asterisk per character: six
        // for "gizli!".
        QCOMPARE(w->line(3)->displayText(), QStringLiteral("******"));
        QCOMPARE(w->noteBox()->toPlainText(), QStringLiteral("not satırı"));
        // Backspace turns the text into "Superonlin", which matches no title, so every box, the
        // note included, is cleared. Typing the E back refills them.
        QTest::keyClick(w->titleBox()->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(w->line(0)->text(), QString());
        QCOMPARE(w->noteBox()->toPlainText(), QString());
        QTest::keyClick(w->titleBox()->lineEdit(), Qt::Key_E);
        QCOMPARE(w->line(0)->text(), QStringLiteral("ad"));
        // choosing from the list
        typeTitle(QString());
        // With the text emptied, choosing the list's only item fills the boxes as well.
        w->titleBox()->setCurrentIndex(0);
        QCOMPARE(w->line(1)->text(), QStringLiteral("no"));

        // The show/hide button toggles masking. A second click masks the line again.
        click("gizlegoster");
        QCOMPARE(w->line(3)->displayText(), QStringLiteral("gizli!"));
        click("gizlegoster");
        QCOMPARE(w->line(3)->displayText(), QStringLiteral("******"));
        // a 76th character is refused
        typeTitle(QString(80, QLatin1Char('x')));
        QCOMPARE(w->titleBox()->currentText().size(), tools::kSecretTitleMax);
    }

    void saving_data()
    {
        // -1 in "answer" means no overwrite question is expected, because the title is new.
        // Answers are stored as int so they fit a data column.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QString>("expected");
        QTest::newRow("new") << false << -1 << "yeni değer";
        QTest::newRow("overwrite, yes") << true << int(Answer::Yes) << "yeni değer";
        QTest::newRow("overwrite, no") << true << int(Answer::No) << "eski değer";
    }
    void saving()
    {
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        if (exists)
            storeRecord(QStringLiteral("gizli"), QStringLiteral("Kayıt \"1\" %*"), {QStringLiteral("eski değer")});
        QVERIFY(open());
        typePassword(QStringLiteral("gizli"));
        rec->answers = {Answer::Yes};
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        rec->clear();
        // The surrounding spaces are trimmed: the value is saved as "yeni değer" and the title as
        // "Kayıt \"1\" %*". That makes the typed title match the stored one and triggers the
        // overwrite question.
        typeTitle(QStringLiteral("  Kayıt \"1\" %*  "));
        w->line(0)->setText(QStringLiteral("  yeni değer "));
        if (answer >= 0)
            rec->answers = {Answer(answer)};
        click("kaydet");
        if (answer >= 0) {
            // Messages were cleared just before, so the first entry is the overwrite question. Its
            // default is No, and its text starts with the trimmed title followed by two carriage
            // returns.
            const auto q = rec->entries.first();
            QCOMPARE(q.kind, core::RecordingMessenger::Entry::Question);
            QCOMPARE(q.title, QStringLiteral("Onayla"));
            QCOMPARE(q.defaultAnswer, Answer::No);
            QVERIFY(q.text.startsWith(QStringLiteral("Kayıt \"1\" %*\r\rKayıtlarınızda bu başlık zaten var.")));
        }
        // The success message and the trimmed title in the box are checked for the new record and
        // for Yes, but not for No.
        if (answer != int(Answer::No)) {
            QCOMPARE(rec->lastText(), QStringLiteral("Gizli bilgileriniz kaydedildi (veya değiştirildi.)"));
            QCOMPARE(rec->messages().last().title, QStringLiteral("İşlem tamam"));
            QCOMPARE(rec->messages().last().style, 64);
            QCOMPARE(w->titleBox()->currentText(), QStringLiteral("Kayıt \"1\" %*"));
        }
        // In every row there is still exactly one row and one list entry, so an overwrite replaces
        // the record rather than adding a second one.
        QCOMPARE(rows(), 1);
        QCOMPARE(w->titleBox()->count(), 1);
        SecretInfo s(fx->db());
        QCOMPARE(s.unlock(QStringLiteral("gizli")), SecretInfo::Unlock::Opened);
        QCOMPARE(s.find(QStringLiteral("Kayıt \"1\" %*"))->fields[0], expected);
    }

    void blankTitleAndAllBlankRecord()
    {
        setUpAndEnter();
        click("kaydet");
        // A save with a blank title gives this message and moves focus to the title box. Either
        // the combo or its line edit may hold the focus.
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen gizli bilgi başlığını girin..."));
        QCOMPARE(rec->messages().last().title, QStringLiteral("hata"));
        QVERIFY(w->titleBox()->hasFocus() || w->titleBox()->lineEdit()->hasFocus());
        QCOMPARE(rows(), 0);
        typeTitle(QStringLiteral("Boş"));
        click("kaydet");
        QCOMPARE(rows(), 1);
        // A title with every field empty is still saved. COALESCE over the eight columns is NULL
        // only when all eight are NULL, so each field is stored as NULL rather than as an empty
        // value.
        QVERIFY(fx->db()
                    .scalar(QStringLiteral("SELECT COALESCE(gizlinot0, gizlinot1, gizlinot2, gizlinot3, gizlinot4, "
                                           "gizlinot5, gizlinot6, gizlinot7) IS NULL FROM gizlinot"))
                    .toBool());
    }

    void deleting_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("left");
        // Two spaces count as blank. "left" is the number of rows, and of list entries, expected
        // after the click; it drops to one only on Yes.
        QTest::newRow("blank") << "  " << -1 << "Lütfen silinecek gizli bilgi başlığını seçin..." << 2;
        QTest::newRow("missing") << "Yok" << -1 << "Bu başlıklı bir kaydınız yok..." << 2;
        QTest::newRow("no") << "Bir" << int(Answer::No) << "" << 2;
        QTest::newRow("yes") << "Bir" << int(Answer::Yes) << "" << 1;
    }
    void deleting()
    {
        QFETCH(QString, title);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(int, left);
        storeRecord(QStringLiteral("p"), QStringLiteral("Bir"), {QStringLiteral("1")});
        storeRecord(QStringLiteral("p"), QStringLiteral("İki"), {QStringLiteral("2")});
        QVERIFY(open());
        typePassword(QStringLiteral("p"));
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        typeTitle(title);
        // Cleared after typing, so only the delete's own messages are checked. An empty expected
        // message skips the text check.
        rec->clear();
        if (answer >= 0)
            rec->answers = {Answer(answer)};
        click("sil");
        if (!message.isEmpty())
            QCOMPARE(rec->lastText(), message);
        if (answer >= 0) {
            QCOMPARE(rec->entries.first().defaultAnswer, Answer::No);
            // The question shows the title, two carriage returns and then the prompt, with No as
            // its default.
            QCOMPARE(rec->entries.first().text,
                     title + QStringLiteral("\r\rBu başlığa ait gizli bilgilerinizi silmek istediğinize emin misiniz ?"));
        }
        QCOMPARE(rows(), left);
        QCOMPARE(w->titleBox()->count(), left);
        if (answer == int(Answer::Yes)) {
            QCOMPARE(w->titleBox()->currentText(), QString());
            QCOMPARE(w->line(0)->text(), QString());
        } else if (answer == int(Answer::No)) {
            QCOMPARE(w->line(0)->text(), QStringLiteral("1"));
        }
        QVERIFY(w->titleBox()->hasFocus() || w->titleBox()->lineEdit()->hasFocus());
    }

    void newClears()
    {
        storeRecord(QStringLiteral("p"), QStringLiteral("Bir"), {QStringLiteral("1")});
        QVERIFY(open());
        typePassword(QStringLiteral("p"));
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        typeTitle(QStringLiteral("Bir"));
        QCOMPARE(w->line(0)->text(), QStringLiteral("1"));
        // The new button clears the form only; the stored row stays.
        click("yeni");
        QCOMPARE(w->titleBox()->currentText(), QString());
        QCOMPARE(w->line(0)->text(), QString());
        QCOMPARE(rows(), 1);
    }

    // A value altered in the file: the message once, the other fields shown,
    // and nothing written.
    void alteredValue()
    {
        storeRecord(QStringLiteral("p"), QStringLiteral("Bir"), {QStringLiteral("birinci"), QStringLiteral("ikinci")});
        // Cutting the stored field 0 to its first 12 characters damages that value alone; field 1
        // is left intact.
        fx->db().execute(QStringLiteral("UPDATE gizlinot SET gizlinot0 = substr(gizlinot0, 1, 12)"));
        const QString stored = fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot")).toString();
        QVERIFY(open());
        typePassword(QStringLiteral("p"));
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        rec->clear();
        typeTitle(QStringLiteral("Bir"));
        // Lookup while typing "Bir" runs on each keystroke, yet the message appears only once. The
        // damaged field shows empty and the intact one shows its value.
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->lastText(),
                 QStringLiteral("Bu gizli bilginin içeriği çözülemedi; kayıt bozulmuş veya değiştirilmiş olabilir..."));
        QCOMPARE(w->line(0)->text(), QString());
        QCOMPARE(w->line(1)->text(), QStringLiteral("ikinci"));
        // The stored value is unchanged afterwards, so lookup does not write back what it could
        // not read.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot")).toString(), stored);
    }

    void damagedKey()
    {
        storeRecord(QStringLiteral("p"), QStringLiteral("Bir"), {QStringLiteral("birinci")});
        // The anahtar column is overwritten with plain text, so even the right password cannot
        // read the key. The entry button stays hidden, and the record row is not deleted.
        fx->db().execute(QStringLiteral("UPDATE OPT SET anahtar = 'bozuk'"));
        QVERIFY(open());
        typePassword(QStringLiteral("p"));
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QVERIFY(rec->lastText().contains(QStringLiteral("anahtarı okunamadı")));
        QVERIFY(!w->enterButton()->isVisible());
        QCOMPARE(rows(), 1);
    }

    // A caption opens the title dialog in mode 3 with its field; a stored
    // title becomes the caption and the line's name, and reaches other windows.
    void captions()
    {
        setUpAndEnter();
        // Default captions are checked before anything is changed.
        QCOMPARE(w->caption(0)->text(), QStringLiteral("Hesap adı :"));
        QCOMPARE(w->caption(6)->text(), QStringLiteral("Özel #3:"));
        QCOMPARE(w->caption(2)->toolTip(), QStringLiteral("Tıklayın başlığı siz belirleyin"));
        QSignalSpy changed(&core::events(), &core::AgendaEvents::labelTitlesChanged);
        QTest::mouseClick(w->caption(2), Qt::LeftButton);
        auto* d = w->findChild<gui::LabelTitleDialog*>();
        QVERIFY(d);
        QCOMPARE(d->field(), 9);
        QCOMPARE(d->mode(), gui::LabelTitleDialog::Mode::SecretInfo);
        d->titleEdit()->setText(QStringLiteral("PIN :"));
        // Applying the title renames both the caption and the line's accessible name.
        d->useTitle();
        QCOMPARE(w->caption(2)->text(), QStringLiteral("PIN :"));
        QCOMPARE(w->line(2)->accessibleName(), QStringLiteral("PIN :"));
        // The signal may arrive directly or through the event loop, so the check accepts one
        // already counted or waits up to a second.
        QVERIFY(changed.count() == 1 || changed.wait(1000));
        // F3 in a line opens its caption's dialog as well
        w->line(4)->setFocus();
        QTest::keyClick(w->line(4), Qt::Key_F3);
        // QTRY waits for the dialog opened by F3. The dialog from the click may still be a child,
        // and children are listed in the order they were added, so the last one is the one F3
        // opened.
        QTRY_VERIFY(w->findChild<gui::LabelTitleDialog*>());
        auto dialogs = w->findChildren<gui::LabelTitleDialog*>();
        QCOMPARE(dialogs.last()->field(), 11);
        // a change made elsewhere is read again
        gui::LabelTitleDialog::storeTitle(fx->db(), 13, QStringLiteral("Son"));
        Q_EMIT core::events().labelTitlesChanged();
        QCOMPARE(w->caption(6)->text(), QStringLiteral("Son"));
    }

    void reportWithoutRows_data()
    {
        QTest::addColumn<bool>("choosePrinter");
        QTest::addColumn<bool>("dialogAnswer");
        QTest::addColumn<bool>("message");
        // The printer dialog comes before the check for records: a cancelled dialog ends with no
        // message, while an accepted dialog, or no dialog at all, reaches the "nothing to report"
        // warning.
        QTest::newRow("no dialog") << false << false << true;
        QTest::newRow("dialog cancelled") << true << false << false;
        QTest::newRow("dialog accepted") << true << true << true;
    }
    void reportWithoutRows()
    {
        QFETCH(bool, choosePrinter);
        QFETCH(bool, dialogAnswer);
        QFETCH(bool, message);
        core::Settings().set(core::keys::ChoosePrinter, choosePrinter);
        // Ownership passes to the print setup through unique_ptr. The raw pointer is kept so the
        // dialog count can be read afterwards, until cleanup replaces the setup.
        auto* printer = new reports::RecordingPrintSetup;
        printer->dialogAnswers = {dialogAnswer};
        reports::setPrintSetup(std::unique_ptr<reports::PrintSetup>(printer));
        setUpAndEnter();
        click("rapor");
        QCOMPARE(printer->dialogs, choosePrinter ? 1 : 0);
        QCOMPARE(rec->messages().size(), message ? 1 : 0);
        if (message) {
            QCOMPARE(rec->lastText(), QStringLiteral("Raporlanacak gizli bilginiz yok..."));
            QCOMPARE(rec->messages().last().title, QStringLiteral("Uyarı"));
            QCOMPARE(rec->messages().last().style, 16);
            QCOMPARE(rec->messages().last().animation, QStringLiteral("Decline"));
        }
    }

    // The report opens the rows in memory and shows them in the preview;
    // printed to PDF; afterwards no file under the home, the temporary
    // folder or the cache holds any of the contents.
    void reportPreviewAndPdf()
    {
        // TMPDIR and XDG_CACHE_HOME are pointed into a scratch home for this slot, so temporary
        // and cache files land where the final scan can read them.
        testkit::TestHome scratch;
        const QString tmp = scratch.path(QStringLiteral("tmp"));
        const QString cache = scratch.path(QStringLiteral("cache"));
        QDir().mkpath(tmp);
        QDir().mkpath(cache);
        testkit::ScopedEnv tmpEnv("TMPDIR", tmp);
        testkit::ScopedEnv cacheEnv("XDG_CACHE_HOME", cache);
        storeRecord(QStringLiteral("p"), QStringLiteral("Banka"),
                    {QStringLiteral("RaporHesapAAA"), {}, {}, QStringLiteral("RaporSifreBBB"), {}, {}, {},
                     QStringLiteral("RaporNotCCC")});
        storeRecord(QStringLiteral("p"), QStringLiteral("Abone"), {QStringLiteral("RaporAboneDDD")});
        gui::LabelTitleDialog::storeTitle(fx->db(), 7, QStringLiteral("Ad \"özel\""));
        QVERIFY(open());
        typePassword(QStringLiteral("p"));
        QTest::mouseClick(w->firstButton(), Qt::LeftButton);
        QTest::mouseClick(w->enterButton(), Qt::LeftButton);
        click("rapor");
        // The preview is a top-level widget, found by type. If none is found, the last message is
        // printed to show why.
        reports::ReportPreview* preview = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<reports::ReportPreview*>(t))
                preview = p;
        QVERIFY2(preview, qPrintable(rec->lastText()));
        const reports::ReportResult& r = preview->result();
        QCOMPARE(r.title, QStringLiteral("Gizli bilgiler..."));
        QCOMPARE(r.rows.size(), 2);
        // Rows come in title order, so "Abone" comes before "Banka". Column 0 is the title and
        // column n+1 holds field n: field 0 → 1, field 3 → 4, field 7 → 8.
        QCOMPARE(r.rows[0][0], QStringLiteral("Abone")); // in title order
        QCOMPARE(r.rows[0][1], QStringLiteral("RaporAboneDDD"));
        QCOMPARE(r.rows[1][1], QStringLiteral("RaporHesapAAA"));
        QCOMPARE(r.rows[1][4], QStringLiteral("RaporSifreBBB"));
        QCOMPARE(r.rows[1][8], QStringLiteral("RaporNotCCC"));
        QCOMPARE(r.columns[1].caption, QStringLiteral("Ad \"özel\""));
        QCOMPARE(r.columns[2].caption, QStringLiteral("Hesap numarası :"));

        const QString pdf = scratch.path(QStringLiteral("out/gizli.pdf"));
        QDir().mkpath(QFileInfo(pdf).path());
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QVERIFY(reports::printSetup().print(printer, r));
        }
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY(testkit::readFile(pdf).startsWith("%PDF"));

        // Held in a QPointer because closing the window may delete the preview. The check then
        // accepts either a deleted preview or a hidden one.
        QPointer<reports::ReportPreview> shown(preview);
        w->close();
        QApplication::processEvents();
        QVERIFY(!shown || !shown->isVisible()); // the records in clear go with the window
        delete shown;
        int searched = 0;
        // Recursively reads every file, hidden and system ones included, under the agenda home,
        // tmp and cache, skipping only the exported PDF. Each marker is looked for both raw and as
        // base64 of its UTF-8 bytes.
        for (const QString& root : {fx->home().root(), tmp, cache}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (file == pdf)
                    continue; // the user's own export
                const QByteArray bytes = testkit::readFile(file);
                ++searched;
                for (const char* secret : {"RaporHesapAAA", "RaporSifreBBB", "RaporNotCCC", "RaporAboneDDD"}) {
                    QVERIFY2(!bytes.contains(secret), qPrintable(file + QStringLiteral(": ") + QLatin1String(secret)));
                    QVERIFY2(!bytes.contains(QString::fromLatin1(secret).toUtf8().toBase64()), qPrintable(file));
                }
            }
        }
        // Guards against a scan that silently read nothing: at least one file must have been read.
        QVERIFY(searched > 0); // the agenda itself at least
    }

    void closingWipesTheKey()
    {
        setUpAndEnter();
        // A record is saved first, so the store is unlocked and has been used before closing.
        typeTitle(QStringLiteral("Bir"));
        w->line(0)->setText(QStringLiteral("x"));
        click("kaydet");
        QVERIFY(w->store().isUnlocked());
        // Keeps the object alive after closing, so its state can be inspected.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Escape in the title box closes the window. Afterwards the store is locked, the lines are
        // empty, and the registry no longer holds the window.
        QTest::keyClick(w->titleBox()->lineEdit(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->store().isUnlocked());
        QCOMPARE(w->line(0)->text(), QString());
        QVERIFY(!core::WindowRegistry::instance().window(QString::fromLatin1(core::WindowRegistry::Secret)));
    }

    // Both pages inside their window, and the window inside a working area
    // of a 1024x768 screen (the main window's bounds test sees only the
    // password page, since the records page needs the password).
    void everyControlInside()
    {
        QMdiArea area;
        // 1024 − 160 by 768 − 110 gives an 864 × 658 working area for the sub-window.
        area.resize(1024 - 160, 768 - 110);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QMdiSubWindow* sub = nullptr;
        // Each visible, enabled widget with at most three child widgets must lie inside the
        // window's rectangle, measured in sub-window coordinates; larger containers are skipped.
        // At least four widgets must be checked, or the page counts as empty.
        auto check = [&](const char* page) {
            QApplication::processEvents();
            const QRect inner(w->mapTo(sub, QPoint(0, 0)), w->size());
            QVERIFY2(area.viewport()->rect().contains(sub->geometry()), page);
            int checked = 0;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (!c->isVisible() || !c->isEnabled() || c->findChildren<QWidget*>().size() > 3)
                    continue;
                ++checked;
                const QRect r(c->mapTo(sub, QPoint(0, 0)), c->size());
                QVERIFY2(inner.contains(r), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(page), c->objectName())));
            }
            QVERIFY(checked > 3);
        };
        w = new SecretWindow;
        sub = area.addSubWindow(w);
        sub->show();
        QVERIFY(sub->pos() == QPoint(0, 0));
        check("password");
        w->passwordBox()->setText(QStringLiteral("pw"));
        rec->answers = {Answer::Yes};
        // Calls the first-button slot directly, with Yes queued, to reach the accepted layout.
        w->ilkDugme();
        check("password accepted");
        w->gir();
        QVERIFY(w->recordsShown());
        check("records");
        // With delete-on-close off, the explicit delete is the only one. The QPointer then goes
        // null, so cleanup's delete does nothing.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->close();
        delete w;
    }

    void tabOrder()
    {
        setUpAndEnter();
        w->titleBox()->setFocus();
        // Expected order: the title box, each line box, the note, the show/hide button and then
        // save. The walk is given 20 as its limit, and the object names are compared in sequence.
        QList<QWidget*> boxes{w->titleBox()};
        for (int i = 0; i < tools::kSecretLineCount; ++i)
            boxes << w->line(i);
        boxes << w->noteBox() << w->button(QStringLiteral("gizlegoster")) << w->button(QStringLiteral("kaydet"));
        QStringList expected;
        for (QWidget* b : boxes)
            expected << b->objectName();
        QCOMPARE(testkit::tabWalk(w, boxes, 20), expected);
    }
};

QTEST_MAIN(TestSecretWindow)
#include "test_secretwindow.moc"
