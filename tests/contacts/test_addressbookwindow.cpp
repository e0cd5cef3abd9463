// The address book window on its real widgets: saving, correcting and
// deleting from the form, the refusals and their messages, the section
// switches, the field keys, letters and views, and the named procedures.

#include "contacts/AddressBook.h"
#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/AddressListModel.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/WindowRegistry.h"
#include "core/gui/widgets/LabelTitleDialog.h"
#include "core/gui/widgets/RecordListView.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;
using core::Answer;

// Each test function gets a fresh fixture and a freshly opened window: init() builds the fixture
// with a fixed clock, a test opens the window and drives it through helpers, and cleanup() tears
// both down, window first.
class TestAddressBookWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // A QPointer becomes null once the window is destroyed, so cleanup() can delete it whether or
    // not a test already closed it, and QTRY_VERIFY(!w) can wait for that destruction.
    QPointer<AddressBookWindow> w;

    // Tests both read what the window reported here and queue the answers it will give to the
    // window's questions before the action that asks them.
    core::RecordingMessenger& rec() { return fx->messages(); }

    // Writes a record straight through AddressBook, bypassing the window's checks, and returns the
    // new id; pairs in more are inserted after the name keys, so they can add any other column.
    qint64 add(const QString& adi, const QString& soyadi, const QString& firma = {},
               const QList<QPair<QString, QVariant>>& more = {})
    {
        AddressValues v;
        v.insert(QStringLiteral("adi"), adi);
        v.insert(QStringLiteral("soyadi"), soyadi);
        v.insert(QStringLiteral("firma"), firma);
        for (const auto& p : more)
            v.insert(p.first, p.second);
        // A separate AddressBook on the fixture's database, so rows added before open() are
        // already present when the window first fills its list.
        AddressBook book(fx->db());
        return book.insert(normalised(v), NoSection);
    }

    // Counts every row in the table, independent of any filter, letter or view the window is
    // showing.
    qint64 rows() { return fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM adres")).toLongLong(); }

    // The column name is spliced into the SQL text while the key is bound as a parameter; for
    // example stored("Ali Işık", "sehir") reads the city of the record whose birlestir is "Ali
    // Işık".
    QVariant stored(const QString& key, const char* field)
    {
        return fx->db().scalar(QStringLiteral("SELECT %1 FROM adres WHERE birlestir = ?").arg(QLatin1String(field)),
                               {key});
    }

    // Reads column 0 of every model row in model order, so comparisons check both which keys the
    // window lists and their sort order.
    QStringList listed()
    {
        QStringList out;
        for (int i = 0; i < w->model()->rowCount(); ++i)
            out << w->model()->index(i, 0).data().toString();
        return out;
    }

    // Created without a parent; it is deleted through w in cleanup(). qWait(0) lets events queued
    // during showing run before the test continues.
    void open()
    {
        w = new AddressBookWindow;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(0);
    }

    // Sets text through the window's own setter, so no key handlers run; tests that need a handler
    // use key() instead.
    void type(const QString& field, const QString& text) { w->setBoxText(field, text); }

    // Finds the button by object name; click() emits clicked synchronously, so the save or delete
    // has finished when press() returns.
    void press(const char* button)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY(b);
        b->click();
    }

    // An editable combo box receives keys through its line edit, so the click is sent there; other
    // boxes get it directly.
    void key(const QString& field, int k)
    {
        QWidget* box = w->box(field);
        if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit())
            box = c->lineEdit();
        QTest::keyClick(box, Qt::Key(k));
    }

private Q_SLOTS:
    // Runs before every test function and every data row; the clock fixed at 5 March 2001, 10:30
    // is what notesTakeTheDate expects in its inserted text.
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(QDate(2001, 3, 5), QTime(10, 30));
        o.strictRegistry = true;
        fx.emplace(std::move(o));
    }
    // The window is deleted before the fixture it was built on is reset.
    void cleanup()
    {
        delete w;
        fx.reset();
    }

    void opensRegisteredOnTheStandardList()
    {
        add(QStringLiteral("Veli"), QStringLiteral("Öz"));
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("Kaya Ltd"));
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Adres Telefon ve kişisel bilgiler"));
        QCOMPARE(core::WindowRegistry::instance().window(QStringLiteral("adres")), w.data());
        // The company record's key carries its company after " /  ", and the list is sorted, so
        // Ali comes before Veli though it was added second.
        QCOMPARE(listed(), (QStringList{"Ali Kaya /  Kaya Ltd", "Veli Öz"}));
        QCOMPARE(w->totalCounter()->text(), QStringLiteral("Toplam : 2"));
        // Nothing is loaded right after opening, so the current record is 0.
        QCOMPARE(w->currentRecord(), 0);
        QCOMPARE(w->letterButton(QStringLiteral("Ç"))->toolTip(), QStringLiteral("Ç harfi ile başlayan kayıtları göster"));
        QCOMPARE(w->letterButton(QStringLiteral("*"))->toolTip(), QStringLiteral("Tüm kayıtları göster"));
        QCOMPARE(qobject_cast<QLineEdit*>(w->box(QStringLiteral("kimlikno")))->maxLength(), 11);
        QCOMPARE(qobject_cast<QComboBox*>(w->box(QStringLiteral("adi")))->lineEdit()->maxLength(), 15);
        QCOMPARE(qobject_cast<QComboBox*>(w->box(QStringLiteral("firma")))->lineEdit()->maxLength(), 40);
        w->close();
        // Polls rather than checking once, so unregistering need not happen inside close() itself.
        QTRY_VERIFY(!core::WindowRegistry::instance().window(QStringLiteral("adres")));
    }

    // Typed with blanks around, saved with the trimmed key; a second save of
    // the same names in another letter case is refused and writes nothing.
    void saveTrimsAndRefusesDuplicates()
    {
        open();
        type(QStringLiteral("adi"), QStringLiteral("Ali "));
        type(QStringLiteral("soyadi"), QStringLiteral(" Işık"));
        type(QStringLiteral("sehir"), QStringLiteral("İzmir"));
        press("kaydet");
        QCOMPARE(rows(), 1);
        QCOMPARE(stored(QStringLiteral("Ali Işık"), "sehir").toString(), QStringLiteral("İzmir"));
        QCOMPARE(listed(), QStringList{QStringLiteral("Ali Işık")});
        QVERIFY(w->boxText(QStringLiteral("adi")).isEmpty()); // the form is emptied
        QVERIFY(rec().messages().isEmpty());

        type(QStringLiteral("adi"), QStringLiteral("ALİ"));
        type(QStringLiteral("soyadi"), QStringLiteral("IŞIK "));
        press("kaydet");
        QCOMPARE(rows(), 1);
        QCOMPARE(rec().messages().size(), 1);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("BU KAYIT ZATEN VAR !...")));
        QCOMPARE(rec().messages().last().title, QStringLiteral("Hata"));
    }

    // Each row names the field to fill wrongly, its value, the expected start of the message, its
    // title, and the box that must be visible once the save is refused.
    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no names") << "adi" << "   " << "Adı, soyadı ve firma adı kutucuklarını boş bıraktınız..."
                                  << "Bilgi giris hatası" << "adi";
        QTest::newRow("bad identity") << "kimlikno" << "12345678901" << "Girdiğiniz T.C. kimlik numarası geçerli değil..."
                                      << "Bilgi giris hatası" << "kimlikno";
        // Eleven digits, but starting with 0, which the message text appended for kimlikno names
        // as not allowed.
        QTest::newRow("identity with 0") << "kimlikno" << "01234567890"
                                         << "Girdiğiniz T.C. kimlik numarası geçerli değil..." << "Bilgi giris hatası"
                                         << "kimlikno";
        // The date box tarih4 is set while the name box ozelgun2 is left empty; value is unused
        // because dates go through setBoxDate.
        QTest::newRow("special day without name")
            << "tarih4" << "" << "Lütfen özel günü girin veya tarih seçeneğini iptal edin." << "Bilgi giris hatası"
            << "ozelgun2";
    }
    // Except in the "no names" row, adi gets "Ali" first, so the only reason left for a refusal is
    // the field under test.
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        open();
        if (field != QLatin1String("adi"))
            type(QStringLiteral("adi"), QStringLiteral("Ali"));
        if (field.startsWith(QLatin1String("tarih")))
            w->setBoxDate(field, QDate(2001, 6, 1));
        else
            type(field, value);
        // The window is made active before the save.
        w->activateWindow();
        press("kaydet");
        QCOMPARE(rows(), 0);
        QCOMPARE(rec().messages().size(), 1);
        QVERIFY2(rec().lastText().startsWith(text), qPrintable(rec().lastText()));
        QCOMPARE(rec().messages().last().title, title);
        // The box to correct must be visible after the refusal, which for boxes on another tab
        // means that tab was brought forward.
        QVERIFY(w->box(focus)->isVisible());
        if (field == QLatin1String("kimlikno")) {
            QVERIFY(rec().lastText().contains(
                QStringLiteral("\nKimlik numarası 11 rakamdan oluşur, 0 ile başlamaz ve son iki rakamı kontrol rakamıdır.")));
            // The tab text keeps its "&" mnemonic marker, so it is compared as it stands.
            QCOMPARE(w->addressTabs()->tabText(w->addressTabs()->currentIndex()), QStringLiteral("Kişisel bilgile&r"));
        }
    }

    void validIdentityIsSaved()
    {
        open();
        type(QStringLiteral("adi"), QStringLiteral("Ali"));
        type(QStringLiteral("kimlikno"), QStringLiteral("10000000146"));
        type(QStringLiteral("cinsiyet"), QStringLiteral("Erkek"));
        press("kaydet");
        QCOMPARE(stored(QStringLiteral("Ali"), "kimlikno").toString(), QStringLiteral("10000000146"));
        QCOMPARE(stored(QStringLiteral("Ali"), "cinsiyet").toString(), QStringLiteral("Erkek"));
        // A box left blank is stored as SQL NULL rather than as an empty string.
        QVERIFY(stored(QStringLiteral("Ali"), "kangrubu").isNull()); // its blank
    }

    void reusedNumberIsQuestioned_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }
    // Record "Ali Kaya" already holds numara 7; saving Veli with 7 asks one question, and the
    // queued answer decides: Yes gives 2 rows, No leaves 1.
    void reusedNumberIsQuestioned()
    {
        QFETCH(int, answer);
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("numara"), "7"}});
        open();
        rec().answers = {Answer(answer)};
        type(QStringLiteral("adi"), QStringLiteral("Veli"));
        type(QStringLiteral("numara"), QStringLiteral("7"));
        press("kaydet");
        QCOMPARE(rec().messages().size(), 1);
        QCOMPARE(rec().messages().first().kind, core::RecordingMessenger::Entry::Question);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Bu numara daha önce kullanıldı !...")));
        QCOMPARE(rows(), answer == int(Answer::Yes) ? 2 : 1);
    }

    // With the label box ticked, 71 characters of address asks a question and No cancels the save;
    // 70 saves with no question and stores kart as 1.
    void longAddressWithLabelAsks()
    {
        open();
        rec().answers = {Answer::No};
        type(QStringLiteral("adi"), QStringLiteral("Ali"));
        type(QStringLiteral("adres"), QString(71, QLatin1Char('a')));
        w->labelCheck()->setChecked(true);
        press("kaydet");
        QCOMPARE(rows(), 0);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Bu kayıt için kart gönderme seçeneğini seçtiniz")));
        // Seventy characters pass without a question.
        rec().clear();
        // The refused save left "Ali" and the tick in the form, so only the address needs
        // retyping.
        type(QStringLiteral("adres"), QString(70, QLatin1Char('a')));
        press("kaydet");
        QCOMPARE(rows(), 1);
        QVERIFY(rec().messages().isEmpty());
        QCOMPARE(stored(QStringLiteral("Ali"), "kart").toInt(), 1);
    }

    // Return in the address box saves nothing, warns, and inserts no line break; the same key in
    // the surname box saves the record.
    void enterInAddressIsSwallowed()
    {
        open();
        type(QStringLiteral("adi"), QStringLiteral("Ali"));
        key(QStringLiteral("adres"), Qt::Key_Return);
        QCOMPARE(rows(), 0);
        QCOMPARE(rec().messages().last().title, QStringLiteral("Uyarı"));
        QVERIFY(!w->boxText(QStringLiteral("adres")).contains(QLatin1Char('\n')));
        // Enter in the surname box saves.
        key(QStringLiteral("soyadi"), Qt::Key_Return);
        QCOMPARE(rows(), 1);
    }

    // A correction into another record's key: the message, nothing written,
    // the window closes.
    void correctionCollisionClosesWithoutChange()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        const qint64 id = add(QStringLiteral("Veli"), QStringLiteral("Kaya"), {}, {{QStringLiteral("meslek"), "Mimar"}});
        open();
        // Loads Veli Kaya into the form; "ali " then trims and folds to the key of the other
        // record, "Ali Kaya".
        w->kayitYukle(id);
        type(QStringLiteral("adi"), QStringLiteral("ali "));
        type(QStringLiteral("meslek"), QStringLiteral("Doktor"));
        press("duzelt");
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Düzeltmeye çalıştığınız kayıt")));
        QCOMPARE(stored(QStringLiteral("Veli Kaya"), "meslek").toString(), QStringLiteral("Mimar"));
        // Closing the window destroys it, which nulls the QPointer.
        QTRY_VERIFY(!w);
    }

    // Section 6 is switched off in the settings before opening, so its switch starts ticked; a
    // correction rewrites the trimmed key but leaves the switched-off field babaadi as stored.
    void correctionTrimsAndKeepsSwitchedOffSections()
    {
        const qint64 id = add(QStringLiteral("Veli"), QStringLiteral("Kaya"), {},
                              {{QStringLiteral("babaadi"), "Hasan"}});
        core::Settings().set(core::keys::AddressNoSave6, true);
        open();
        QVERIFY(w->sectionSwitch(6)->isChecked());
        w->kayitYukle(id);
        QCOMPARE(w->boxText(QStringLiteral("babaadi")), QStringLiteral("Hasan"));
        type(QStringLiteral("adi"), QStringLiteral("Veli  "));
        type(QStringLiteral("soyadi"), QStringLiteral("Kayalı "));
        type(QStringLiteral("babaadi"), QStringLiteral("Osman"));
        press("duzelt");
        QVERIFY(rec().messages().isEmpty());
        // Checked by rowid, since the key itself changed from "Veli Kaya" to "Veli Kayalı".
        QCOMPARE(fx->db().scalar("SELECT birlestir FROM adres WHERE rowid = ?", {id}).toString(),
                 QStringLiteral("Veli Kayalı"));
        QCOMPARE(fx->db().scalar("SELECT babaadi FROM adres WHERE rowid = ?", {id}).toString(), QStringLiteral("Hasan"));
        QCOMPARE(listed(), QStringList{QStringLiteral("Veli Kayalı")});
    }

    void sectionSwitchAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Answer::Yes);
        QTest::newRow("no") << int(Answer::No);
    }
    // Ticking section switch 2 asks one confirmation; Yes leaves it ticked and turns
    // AddressNoSave2 on, while No leaves both off.
    void sectionSwitchAsks()
    {
        QFETCH(int, answer);
        open();
        rec().answers = {Answer(answer)};
        w->sectionSwitch(2)->click();
        QCOMPARE(rec().messages().size(), 1);
        QCOMPARE(rec().messages().first().title, QStringLiteral("Onayla"));
        QVERIFY(rec().lastText().endsWith(QStringLiteral("Bu bölümü kullanmamak istediğinize emin misiniz ?")));
        const bool on = answer == int(Answer::Yes);
        QCOMPARE(w->sectionSwitch(2)->isChecked(), on);
        QCOMPARE(core::Settings().isOn(core::keys::AddressNoSave2), on);
        // Unticking asks nothing.
        if (on) {
            // Unticking adds no message, so the count stays at 1, and the setting goes back off.
            w->sectionSwitch(2)->click();
            QCOMPARE(rec().messages().size(), 1);
            QVERIFY(!core::Settings().isOn(core::keys::AddressNoSave2));
        }
    }

    // Deleting asks with "Hayır" as default; Yes deletes the one record.
    void deleteAsksThenDeletes()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        const qint64 id = add(QStringLiteral("Aslı"), QStringLiteral("Uz"));
        open();
        // With no record loaded, delete only reports that one must be chosen first.
        press("sil");
        QCOMPARE(rec().lastText(), QStringLiteral("Lütfen önce silinecek kaydı listeden seçin.."));
        w->kayitYukle(id);
        rec().answers = {Answer::No};
        // Answering No keeps both rows; the question starts with the record's key and offers No as
        // its default.
        press("sil");
        QCOMPARE(rows(), 2);
        QCOMPARE(rec().messages().last().defaultAnswer, Answer::No);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Aslı Uz\n\nBu kaydı TAMAMEN silmek")));
        rec().answers = {Answer::Yes};
        press("sil");
        QCOMPARE(rows(), 1);
        QCOMPARE(listed(), QStringList{QStringLiteral("Ali Kaya")});
        // After the delete, the list holds only the remaining record and nothing is loaded.
        QCOMPARE(w->currentRecord(), 0);
    }

    // The named procedure empties the form and deletes nothing.
    void silEmptiesTheForm()
    {
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        open();
        w->kayitYukle(id);
        QCOMPARE(w->boxText(QStringLiteral("adi")), QStringLiteral("Ali"));
        // Calls the procedure by name through the registry; unlike the "sil" button, it only
        // empties the form, so the row count stays 1.
        QVERIFY(core::WindowRegistry::instance().call(QStringLiteral("adres"), "sil", {}));
        QVERIFY(w->boxText(QStringLiteral("adi")).isEmpty());
        QCOMPARE(rows(), 1);
    }

    void etikettazeleReadsTitles()
    {
        open();
        // Stores the title for slot 2 after opening, so the window shows it only once etikettazele
        // reloads the titles.
        gui::LabelTitleDialog::storeTitle(fx->db(), 2, QStringLiteral("Hobiler"));
        QVERIFY(core::WindowRegistry::instance().call(QStringLiteral("adres"), "etikettazele", {}));
        QCOMPARE(w->userNoteTitle(2)->text(), QStringLiteral("Hobiler"));
    }

    void kututazeleRefillsTheLists()
    {
        open();
        // Added after open(), so the city list lacks "Çorum" until kututazele refills it; the
        // single city in the table gives count 1.
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("sehir"), "Çorum"}});
        QVERIFY(core::WindowRegistry::instance().call(QStringLiteral("adres"), "kututazele", {}));
        auto* city = qobject_cast<QComboBox*>(w->box(QStringLiteral("sehir")));
        QCOMPARE(city->count(), 1);
        QCOMPARE(city->itemText(0), QStringLiteral("Çorum"));
    }

    // F4 lists records whose field contains the text, ignoring case ("ya" is in Kaya, Yavuz and
    // Ayaz); F3 matches the whole field, ignoring case ("ANKARA" matches "Ankara" and "ankara").
    void fieldKeys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("F4 surname ya") << "soyadi" << "ya" << int(Qt::Key_F4)
                                       << QStringList{"Ali Kaya", "Burak Yavuz", "Cem Ayaz"};
        QTest::newRow("F3 city, other case") << "sehir" << "ANKARA" << int(Qt::Key_F3)
                                             << QStringList{"Ali Kaya", "Cem Ayaz"};
        // "%" is taken as a plain character, so nothing matches and the full list of four stays.
        QTest::newRow("F4 percent is plain") << "soyadi" << "%" << int(Qt::Key_F4)
                                             << QStringList{"Ali Kaya", "Burak Yavuz", "Cem Ayaz", "Deniz Ek"};
        // F4 in the takim box leaves the full list unfiltered.
        QTest::newRow("F4 in team does nothing") << "takim" << "a" << int(Qt::Key_F4)
                                                 << QStringList{"Ali Kaya", "Burak Yavuz", "Cem Ayaz", "Deniz Ek"};
    }
    void fieldKeys()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, key);
        QFETCH(QStringList, keys);
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("sehir"), "Ankara"}});
        add(QStringLiteral("Burak"), QStringLiteral("Yavuz"));
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"), {}, {{QStringLiteral("sehir"), "ankara"}});
        add(QStringLiteral("Deniz"), QStringLiteral("Ek"));
        open();
        type(field, value);
        // Written with this-> because the int data column named key hides the helper of the same
        // name.
        this->key(field, key);
        QCOMPARE(listed(), keys);
        const bool none = value == QLatin1String("%");
        if (none) // a search without result: the message and the full list
            QCOMPARE(rec().lastText(), QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı..."));
    }

    // Each F2 moves to the next record whose city equals the text, ignoring case, skipping Burak
    // who has no city and wrapping from Cem back to Ali.
    void f2FindsTheNextEqual()
    {
        const qint64 a = add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("sehir"), "Ankara"}});
        add(QStringLiteral("Burak"), QStringLiteral("Yavuz"));
        const qint64 c = add(QStringLiteral("Cem"), QStringLiteral("Ayaz"), {}, {{QStringLiteral("sehir"), "ANKARA"}});
        open();
        type(QStringLiteral("sehir"), QStringLiteral("ankara"));
        key(QStringLiteral("sehir"), Qt::Key_F2);
        QCOMPARE(w->currentRecord(), a);
        key(QStringLiteral("sehir"), Qt::Key_F2);
        QCOMPARE(w->currentRecord(), c);
        key(QStringLiteral("sehir"), Qt::Key_F2);
        QCOMPARE(w->currentRecord(), a);
    }

    void letters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("message");
        QTest::newRow("C") << "C" << QStringList{"Cem Ayaz"} << "";
        QTest::newRow("Ç") << "Ç" << QStringList{"Çağla Işık"} << "";
        QTest::newRow("I") << "I" << QStringList{"ılgaz Ök"} << "";
        QTest::newRow("none") << "Z" << QStringList{"Cem Ayaz", "Çağla Işık", "ılgaz Ök"}
                              << "Z harfi ile başlayan kayıt yok..";
    }
    void letters()
    {
        QFETCH(QString, letter);
        QFETCH(QStringList, keys);
        QFETCH(QString, message);
        add(QStringLiteral("Çağla"), QStringLiteral("Işık"));
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"));
        add(QStringLiteral("ılgaz"), QStringLiteral("Ök"));
        open();
        w->letterButton(letter)->click();
        QCOMPARE(listed(), keys);
        QCOMPARE(rec().messages().isEmpty() ? QString() : rec().lastText(), message);
        // When a letter has matches, the first listed record is loaded into the form.
        if (message.isEmpty())
            QVERIFY(w->currentRecord() != 0); // the first is loaded
    }

    void criterionSearch()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("Çınar AŞ"));
        add(QStringLiteral("Veli"), QStringLiteral("Öz"));
        open();
        // Lowercase "çınar" finds the company "Çınar AŞ", so the criterion search folds Turkish
        // case on the company too.
        w->criterionBox()->setText(QStringLiteral("çınar"));
        QTest::keyClick(w->criterionBox(), Qt::Key_Return);
        QCOMPARE(listed(), QStringList{QStringLiteral("Ali Kaya /  Çınar AŞ")});
        // A quote and a percent sign in the criterion still end with both records listed.
        w->criterionBox()->setText(QStringLiteral("'%"));
        QTest::keyClick(w->criterionBox(), Qt::Key_Return);
        QCOMPARE(listed().size(), 2);
        // Delete in the criterion box empties it.
        QTest::keyClick(w->criterionBox(), Qt::Key_Delete);
        QVERIFY(w->criterionBox()->text().isEmpty());
    }

    void categoryFilterShowsMarker()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("kategori"), "Banka"}});
        add(QStringLiteral("Veli"), QStringLiteral("Öz"));
        open();
        // The lowercase "banka" matches the stored category "Banka" and shows the marker; an
        // unknown category reports, restores the full list and hides the marker.
        type(QStringLiteral("kategori"), QStringLiteral("banka"));
        w->kategoriGoster();
        QCOMPARE(listed(), QStringList{QStringLiteral("Ali Kaya")});
        QVERIFY(w->filterMarker()->isVisible());
        type(QStringLiteral("kategori"), QStringLiteral("Okul"));
        w->kategoriGoster();
        QCOMPARE(rec().lastText(), QStringLiteral("Okul kategorisine dahil edilmiş kayıt bulunamadı..."));
        QCOMPARE(listed().size(), 2);
        QVERIFY(!w->filterMarker()->isVisible());
    }

    void companyViewAndTree()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("Kaya Ltd"), {{QStringLiteral("sehir"), "Ankara"}});
        add(QStringLiteral("Veli"), QStringLiteral("Öz"), {}, {{QStringLiteral("sehir"), "Bursa"}});
        open();
        // View 1 lists companies only, so just "Kaya Ltd" appears; view 2 is the tree, grouped
        // first by the initial of the key, giving A and V.
        w->viewTabs()->setCurrentIndex(1);
        QCOMPARE(listed(), QStringList{QStringLiteral("Kaya Ltd")});
        w->viewTabs()->setCurrentIndex(2);
        QVERIFY(w->tree()->isVisible());
        QCOMPARE(w->tree()->topLevelItemCount(), 2); // A and V
        // Grouping by work city sorts Ankara before Bursa, so Veli's city is top-level item 1,
        // with Veli as its only child.
        w->gruplama(Grouping::WorkCity);
        QCOMPARE(w->tree()->topLevelItem(1)->text(0), QStringLiteral("Bursa"));
        w->tree()->expandItem(w->tree()->topLevelItem(1));
        QCOMPARE(w->tree()->topLevelItem(1)->childCount(), 1);
        // Selecting a record in the tree loads it into the form.
        w->tree()->setCurrentItem(w->tree()->topLevelItem(1)->child(0));
        QCOMPARE(w->boxText(QStringLiteral("adi")), QStringLiteral("Veli"));
    }

    // Tab goes through the form in the order it is seen, then the
    // categories, the commands and the criterion.
    void tabFollowsTheVisualOrder()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The walk starts at numara; the expected order runs through the form boxes and kategori,
        // then the save button and the criterion box.
        w->box(QStringLiteral("numara"))->setFocus();
        QList<QWidget*> boxes;
        for (const char* f : {"numara", "tarih", "hitap", "adi", "soyadi", "firma", "vd", "vn", "tel1", "tel2", "tel3",
                              "tel4", "adres", "postakodu", "sehir", "web", "email", "kategori"})
            boxes << w->box(QString::fromLatin1(f));
        boxes << w->findChild<QPushButton*>(QStringLiteral("kaydet")) << w->criterionBox();
        QCOMPARE(testkit::tabWalk(w, boxes, 120), testkit::objectNames(boxes));
    }

    // A character typed in the grid goes to the first key that begins with it.
    void typingInTheGridJumps()
    {
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"));
        const qint64 c = add(QStringLiteral("Çağla"), QStringLiteral("Işık"));
        add(QStringLiteral("Deniz"), QStringLiteral("Ek"));
        open();
        // The event has key code 0 and only text "ç"; the sorted keys put Çağla between Cem and
        // Deniz, so the jump lands on row 1.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ç"));
        QApplication::sendEvent(w->grid(), &typed);
        QCOMPARE(w->currentRecord(), c);
        QCOMPARE(w->grid()->currentIndex().row(), 1);
        QCOMPARE(w->boxText(QStringLiteral("adi")), QStringLiteral("Çağla"));
    }

    // A click on a caption lists on its field: left exactly, right what
    // contains the text; the tax number lists exactly either way.
    void captionClicksList_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("left, surname") << "soyadi" << "kaya" << int(Qt::LeftButton) << QStringList{"Ali Kaya"};
        QTest::newRow("right, surname") << "soyadi" << "ya" << int(Qt::RightButton)
                                        << QStringList{"Ali Kaya", "Cem Ayaz"};
        QTest::newRow("right, tax number") << "vn" << "12" << int(Qt::RightButton) << QStringList{"Cem Ayaz"};
    }
    void captionClicksList()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, button);
        QFETCH(QStringList, keys);
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("vn"), "123"}});
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"), {}, {{QStringLiteral("vn"), "12"}});
        add(QStringLiteral("Deniz"), QStringLiteral("Ek"));
        open();
        type(field, value);
        QLabel* caption = nullptr;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->buddy() == w->box(field))
                caption = l;
        QVERIFY(caption);
        // The left or right button chosen by the data row decides exact or containing match.
        QTest::mouseClick(caption, Qt::MouseButton(button));
        QCOMPARE(listed(), keys);
    }

    // A named special day's name is offered again in the emptied form;
    // "&Yeni" ticks "&Etikete ekle" and clears the salutation.
    void dayNamesAreRememberedAndNewTicksTheLabel()
    {
        open();
        type(QStringLiteral("adi"), QStringLiteral("Ali"));
        type(QStringLiteral("hitap"), QStringLiteral("Sayın "));
        w->setBoxDate(QStringLiteral("tarih5"), QDate(2001, 6, 1));
        // Dates are set through setBoxDate; the day name " Mezuniyet " is saved trimmed, while the
        // salutation "Sayın " keeps its trailing blank.
        type(QStringLiteral("ozelgun3"), QStringLiteral(" Mezuniyet "));
        press("kaydet");
        QCOMPARE(stored(QStringLiteral("Ali"), "ozelgun3").toString(), QStringLiteral("Mezuniyet"));
        QCOMPARE(stored(QStringLiteral("Ali"), "hitap").toString(), QStringLiteral("Sayın "));
        // The trimmed day name is also kept in the settings under group adrstart, which is why it
        // reappears in the emptied form.
        QCOMPARE(core::Settings().value(QStringLiteral("adrstart"), QStringLiteral("ozelgun3")), QStringLiteral("Mezuniyet"));
        QCOMPARE(w->boxText(QStringLiteral("ozelgun3")), QStringLiteral("Mezuniyet"));
        // After the save the date is cleared and the label box is left unticked, until "yeni"
        // ticks it and empties the salutation.
        QVERIFY(!w->boxDate(QStringLiteral("tarih5")).isValid());
        QVERIFY(!w->labelCheck()->isChecked());
        press("yeni");
        QVERIFY(w->labelCheck()->isChecked());
        QVERIFY(w->boxText(QStringLiteral("hitap")).isEmpty());
    }

    void notesTakeTheDate()
    {
        open();
        auto* notes = qobject_cast<QPlainTextEdit*>(w->box(QStringLiteral("notlar2")));
        // F5 inserts the fixture's date, 05.03.2001; Return here does add a line break, unlike in
        // the address box, and F6 appends the date with the time 10:30.
        QTest::keyClick(notes, Qt::Key_F5);
        QCOMPARE(notes->toPlainText(), QStringLiteral("05.03.2001"));
        QTest::keyClick(notes, Qt::Key_Return);
        QTest::keyClick(notes, Qt::Key_F6);
        QCOMPARE(notes->toPlainText(), QStringLiteral("05.03.2001\n05.03.2001 10:30"));
    }
};

// Provides main(), which runs every private slot of the class as a test, with init() and cleanup()
// around each.
QTEST_MAIN(TestAddressBookWindow)
#include "test_addressbookwindow.moc"
