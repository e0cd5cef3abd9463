// The address window's record actions on real widgets: special-day
// reminders from saving and correcting, the number keys, the picture page,
// the addresses handed to the desktop, envelopes and labels to PDF.

#include "contacts/AddressBook.h"
#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/AddressListModel.h"
#include "contacts/gui/AddressPrinting.h"
#include "contacts/gui/PictureViewer.h"
#include "contacts/gui/VCardConflictDialog.h"
#include "core/gui/Dialogs.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;
using core::Answer;

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL handed to take lands here in arrival order. init empties it before every test, so
    // contactAddresses can check both the count and the position of what reached the desktop.
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this slot by the name given as a string in initTestCase, so its name
    // and its const QUrl& signature must stay as they are. The handler only records the URL and
    // opens nothing.
    void take(const QUrl& u) { urls << u; }
};

// Every test starts from a fresh fixture whose clock is fixed, opens a window through open(),
// drives its slots, and then checks the database, the messages recorded by the fixture, the caught
// URLs or the PDF that the printer factory wrote.
class TestAddressActions : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // A QPointer becomes null once its window is destroyed. That is why listMail can delete the
    // window and reopen it, and cleanup can still delete whatever is current without touching a
    // freed window.
    QPointer<AddressBookWindow> w;
    // It is registered once in initTestCase as the URL handler, so it must live for the whole run
    // and not just one test.
    UrlCatcher catcher;
    // One temporary directory serves the whole run for pictures, vCard files and PDFs. Its files
    // stay there between tests.
    QTemporaryDir dir;
    // This counter gives each printer a new file name: out1.pdf, out2.pdf and so on. It is never
    // reset, so a later test can never find an older PDF under a name it expects to be new.
    int pdfs = 0;
    // init clears this path, and only the printer factory sets it. An empty value therefore means
    // that no printer was created in the current test, which is how envelopes checks that a
    // refused print wrote nothing.
    QString lastPdf;

    // These are the messages the fixture recorded. Tests put answers into its queue before calling
    // a slot that asks a question, and read lastText afterwards.
    core::RecordingMessenger& rec() { return fx->messages(); }
    // Counts every row of the unutma table, whatever its kategori.
    qint64 reminders() { return fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM unutma")).toLongLong(); }

    // The window is shown and the test waits until it is exposed. qWait(0) then processes pending
    // events once, so anything the window queued while showing has run before the test reads it.
    void open()
    {
        // The window has no parent, so the test owns it. cleanup, or listMail's explicit deletes,
        // destroy it.
        w = new AddressBookWindow;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(0);
    }
    // Writes a row straight through an AddressBook on the fixture database, bypassing the window.
    // A window that is already open does not see the row, which is why listMail deletes the window
    // and reopens it after each add.
    qint64 add(const QString& adi, const QList<QPair<QString, QVariant>>& more = {})
    {
        AddressValues v;
        v.insert(QStringLiteral("adi"), adi);
        for (const auto& p : more)
            v.insert(p.first, p.second);
        return AddressBook(fx->db()).insert(normalised(v), NoSection);
    }
    // Returns the number of page objects in a PDF, or -1 if the file cannot be opened. Because a
    // page count can never be -1, a missing file makes every count comparison fail.
    int pdfPages(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // The pattern needs a character after "/Page" that is not "s". So "/Type /Page\n" counts,
        // but "/Type /Pages" (the page tree node) does not. Latin-1 decoding maps each byte to one
        // character, so binary streams cannot upset the matching.
        return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }

private Q_SLOTS:
    // This runs once before all tests. The handlers and the printer factory set here stay in place
    // for every test.
    void initTestCase()
    {
        // Links with these four schemes go to catcher instead of to the desktop. A URL with any
        // other scheme would still reach the system handler.
        for (const char* s : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(s), &catcher, "take");
        // Every print request gets a new high-resolution printer that writes PDF into dir, so the
        // output can be counted with pdfPages instead of going to a real device.
        setAddressPrinterFactory([this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            // The counter is incremented before it is used, so the first file is out1.pdf. lastPdf
            // is set when the printer is created, even if nothing is printed on it afterwards.
            lastPdf = dir.filePath(QStringLiteral("out%1.pdf").arg(++pdfs));
            p->setOutputFileName(lastPdf);
            return p;
        });
    }
    void init()
    {
        testkit::AgendaFixture::Options o;
        // The clock is fixed at 5 March 2001, 10:30. Reminder dates are worked out from it: a
        // birthday on 15 March gives a first stored date of 2001-03-15, ten days after the fixed
        // today.
        o.now = QDateTime(QDate(2001, 3, 5), QTime(10, 30));
        fx.emplace(std::move(o));
        // Only this test's URLs and PDF path should be visible to it.
        catcher.urls.clear();
        lastPdf.clear();
    }
    void cleanup()
    {
        // The window is destroyed first, while the fixture it was opened against still exists.
        delete w;
        fx.reset();
    }

    // New record with a ticked birthday: 50 rows; a correction without a new
    // tick adds none; a newly ticked wedding day adds 50 for that day only.
    void specialDaysFromTheForm()
    {
        open();
        w->setBoxText(QStringLiteral("adi"), QStringLiteral("Ali"));
        w->setBoxDate(QStringLiteral("tarih1"), QDate(1970, 3, 15));
        // The reminder box for day 1 becomes visible once tarih1 has a date.
        QVERIFY(!w->remindBox(1)->isHidden());
        QCOMPARE(w->remindBox(1)->text(), QStringLiteral("Doğum gününü hatırlat"));
        w->remindBox(1)->setChecked(true);
        // Saving with the box ticked writes the 50 reminder rows. The earliest is 15 March of the
        // fixed year, because 15 March has not yet passed on 5 March.
        w->kaydet();
        QCOMPARE(reminders(), 50);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT MIN(tarih) FROM unutma")).toDate(), QDate(2001, 3, 15));
        // If the window reports no current record after saving, the test falls back to the single
        // row in adres. It is the only row, since the fixture starts empty.
        const qint64 id = w->currentRecord() ? w->currentRecord()
                                             : fx->db().scalar(QStringLiteral("SELECT rowid FROM adres")).toLongLong();
        w->kayitYukle(id);
        w->setBoxText(QStringLiteral("notlar2"), QStringLiteral("düzeltme"));
        // The answers are used in the order in which duzelt asks its two questions.
        rec().answers = {Answer::Yes, Answer::Yes};
        w->duzelt();
        // Only a note changed and no new box was ticked, so no reminders are added.
        QCOMPARE(reminders(), 50);
        w->kayitYukle(id);
        // 1996 was a leap year, but 2001 has no 29 February. The test expects the earliest new
        // reminder on 28 February 2001, even though that lies before the fixed today.
        w->setBoxDate(QStringLiteral("tarih2"), QDate(1996, 2, 29));
        w->remindBox(2)->setChecked(true);
        rec().answers = {Answer::Yes, Answer::Yes};
        w->duzelt();
        QCOMPARE(reminders(), 100);
        // Of the 100 rows, exactly the 50 from the second tick carry kategori 7, so the first set
        // was stored with another kategori.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM unutma WHERE kategori = 7")).toInt(), 50);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT MIN(tarih) FROM unutma WHERE kategori = 7")).toDate(),
                 QDate(2001, 2, 28));
    }
    // The dates section switched off: nothing is stored, nothing reminded.
    void datesSectionOff()
    {
        // The setting is written before open(), so the window reads it while it is being built.
        // Section switch 5 then shows as checked.
        core::Settings().set(core::keys::AddressNoSave5, QStringLiteral("1"));
        open();
        QVERIFY(w->sectionSwitch(5)->isChecked());
        w->setBoxText(QStringLiteral("adi"), QStringLiteral("Ali"));
        w->setBoxDate(QStringLiteral("tarih1"), QDate(1970, 3, 15));
        w->remindBox(1)->setChecked(true);
        w->kaydet();
        // The address row itself is still stored. Only what belongs to the switched-off section is
        // left out, and the ticked reminder adds nothing.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM adres")).toInt(), 1);
        QCOMPARE(reminders(), 0);
    }

    void numberKeys()
    {
        // Counters 1 and 2; "3" is taken as a number, so F5 goes on to 4.
        add(QStringLiteral("A"), {{QStringLiteral("numara"), QStringLiteral("3")}});
        // B is stored without a numara. Both A and B still receive an otonumara, which is why
        // MAX(otonumara) below is 2.
        add(QStringLiteral("B"));
        open();
        QWidget* box = w->box(QStringLiteral("numara"));
        box->setFocus();
        // The key goes to the numara box, which must have focus for the window to react to F5.
        QTest::keyClick(box, Qt::Key_F5);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT MAX(otonumara) FROM adres")).toLongLong(), 2);
        QCOMPARE(w->boxText(QStringLiteral("numara")), QStringLiteral("4"));
        // F6 on the same box replaces the 4 with 3, which here equals A's numara.
        QTest::keyClick(box, Qt::Key_F6);
        QCOMPARE(w->boxText(QStringLiteral("numara")), QStringLiteral("3"));
    }
    void autoNumberOnEmptyForm()
    {
        // With the setting on and no records stored, the empty form opens with numara already set
        // to 1.
        core::Settings().set(core::keys::AddressAutoNumber, QStringLiteral("1"));
        open();
        QCOMPARE(w->boxText(QStringLiteral("numara")), QStringLiteral("1"));
    }

    void picture()
    {
        open();
        const QString good = dir.filePath(QStringLiteral("a.png"));
        // The picture is 300 by 200, larger than the viewer's first size, so the scroll bars can
        // be tested.
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(good));
        // A valid picture puts its full path into the resim box and keeps the decoded image at its
        // own size.
        w->resimYukle(good);
        QCOMPARE(w->boxText(QStringLiteral("resim")), good);
        QCOMPARE(w->picture().size(), QSize(300, 200));
        // The viewer: the picture at its own size, scrolling in a smaller window.
        w->resimGoster();
        // resimGoster returns no window, so the viewer is found among the top-level widgets. If
        // there were several, the last one found would be kept.
        PictureViewer* viewer = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<PictureViewer*>(t))
                viewer = v;
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), good + QStringLiteral("  konumundaki resim..."));
        // The viewer is made smaller than the picture. Layout happens through events, hence
        // QTRY_VERIFY for the scroll bar that should appear.
        viewer->resize(200, 150);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QTRY_VERIFY(viewer->area()->horizontalScrollBar()->isVisible());
        // The content widget keeps the picture's own 300 by 200 and is not scaled to the window.
        QVERIFY(viewer->area()->widget()->size() == QSize(300, 200));
        // Once the window is larger than the picture, the horizontal scroll bar has to disappear
        // again.
        viewer->resize(400, 300);
        QTRY_VERIFY(!viewer->area()->horizontalScrollBar()->isVisible());
        viewer->close();
        // Not a picture: cleared with its message.
        const QString bad = dir.filePath(QStringLiteral("b.jpg"));
        // The file has a .jpg suffix but contains plain text. It should be rejected by its
        // content, not by its name.
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("metin");
        f.close();
        // Unlike the later path that is too long, a file that is not a picture clears both the
        // image and the label.
        w->resimYukle(bad);
        QCOMPARE(rec().lastText(), QStringLiteral("Seçtiğiniz resim geçerli değil... "));
        QVERIFY(w->picture().isNull());
        QCOMPARE(w->pictureLabel()->text(), QStringLiteral("Resim yok..."));
        // Missing.
        w->resimYukle(dir.filePath(QStringLiteral("yok.png")));
        QVERIFY(rec().lastText().endsWith(QStringLiteral("yok.png adlı resim bulunamadı...")));
        // Longer than 150 characters: refused, the old picture stays.
        w->resimYukle(good);
        // The file name has 160 characters plus a suffix, all after the temporary directory's
        // path, which is well over the 150-character limit.
        const QString deep = dir.filePath(QString(160, QLatin1Char('d')) + QStringLiteral(".png"));
        w->resimYukle(deep);
        QVERIFY(rec().lastText().contains(QStringLiteral("150 karakterden uzun")));
        QCOMPARE(w->boxText(QStringLiteral("resim")), good);
        QVERIFY(!w->picture().isNull());
        // Colour print to PDF after the question.
        rec().answers = {Answer::Yes};
        // Menu entry 0 prints the loaded picture into a one-page PDF.
        w->adrmenu3(0);
        QCOMPARE(pdfPages(lastPdf), 1);
        // Deleting the picture empties both the path box and the image.
        w->resimSil();
        QVERIFY(w->boxText(QStringLiteral("resim")).isEmpty());
        QVERIFY(w->picture().isNull());
    }

    // What reaches the desktop, and what does not.
    void contactAddresses()
    {
        open();
        w->setBoxText(QStringLiteral("web"), QStringLiteral("www.ornek.com"));
        w->webAc(0);
        // A file URL in the second web box is refused with a message and never reaches catcher.
        w->setBoxText(QStringLiteral("web2"), QStringLiteral("file:///etc/passwd"));
        w->webAc(1);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Girdiğiniz internet adresi geçerli değil")));
        // Two addresses and a query part. Catcher should receive them joined by a bare comma, with
        // the "?" encoded as %3F inside the path, so the URL carries no query.
        w->setBoxText(QStringLiteral("email"), QStringLiteral("a@x.com, b@y.com?attach=/etc/passwd"));
        w->emailGonder(0);
        // An empty second e-mail box only produces a message.
        w->setBoxText(QStringLiteral("email2"), QString());
        w->emailGonder(1);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("E-mail kutusu boş")));
        // An ICQ number made only of digits becomes an http link. The next value contains other
        // characters and is refused.
        w->setBoxText(QStringLiteral("icq1"), QStringLiteral("12345"));
        w->icqAc();
        w->setBoxText(QStringLiteral("icq1"), QStringLiteral("12;rm"));
        w->icqAc();
        QVERIFY(rec().lastText().startsWith(QStringLiteral("ICQ sayfası açılamadı")));
        // Three URLs arrive: the web address, the first mail and the first ICQ page. None of the
        // three refused inputs got through.
        QCOMPARE(catcher.urls.size(), 3);
        QCOMPARE(catcher.urls[0].toString(), QStringLiteral("http://www.ornek.com"));
        QCOMPARE(catcher.urls[1].toString(QUrl::FullyEncoded), QStringLiteral("mailto:a@x.com,b@y.com%3Fattach=%2Fetc%2Fpasswd"));
        QVERIFY(catcher.urls[1].query().isEmpty());
        QCOMPARE(catcher.urls[2].toString(), QStringLiteral("http://wwp.icq.com/12345"));
        // In this form state, the button for the first phone number stays disabled.
        QVERIFY(!w->actionButton(QStringLiteral("cevirtel1"))->isEnabled());
    }
    void listMail()
    {
        open();
        // With no records at all, the window answers with a message instead of composing a mail.
        w->listeEmail();
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Düzeltilecek, silinecek")));
        // The record is added behind the open window's back, so the window is rebuilt to list it.
        add(QStringLiteral("Can"));
        delete w;
        open();
        w->listeEmail();
        // Can has no e-mail address, so no mail is composed.
        QCOMPARE(rec().lastText(), QStringLiteral("Seçilen kayıtlarda e-mail gönderilebilecek adres bulunamadı.."));
        // Both e-mail fields of a single record go into one mailto URL, joined by a comma.
        add(QStringLiteral("Ali"), {{QStringLiteral("email"), QStringLiteral("ali@is.com")}, {QStringLiteral("email2"), QStringLiteral("ali@ev.com")}});
        delete w;
        open();
        w->listeEmail();
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls[0].toString(), QStringLiteral("mailto:ali@is.com,ali@ev.com"));
    }

    void envelopes()
    {
        // Ali has only work address fields, and Berk has only a home city.
        add(QStringLiteral("Ali"), {{QStringLiteral("adres"), QStringLiteral("Cad. 1")}, {QStringLiteral("sehir"), QStringLiteral("Ankara")}});
        add(QStringLiteral("Berk"), {{QStringLiteral("sehir2"), QStringLiteral("İzmir")}});
        open();
        // No record loaded and no name in the form: too little.
        w->adrmenu1(1);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Seçtiğiniz kayıtta zarf hazırlamak için yeterli bilgi yok")));
        QVERIFY(lastPdf.isEmpty());
        w->kayitYukle(fx->db().scalar(QStringLiteral("SELECT rowid FROM adres WHERE adi = 'Ali'")).toLongLong());
        rec().answers = {Answer::Yes};
        // Entry 0 on the loaded record prints a single envelope page.
        w->adrmenu1(0);
        QCOMPARE(pdfPages(lastPdf), 1);
        // Both addresses of the list: Ali work and home, Berk work and home.
        rec().answers = {Answer::Yes};
        // Four pages for two records. Each record gives two envelopes, even though neither of them
        // has both address sides filled.
        w->adrmenu2(2);
        QCOMPARE(pdfPages(lastPdf), 4);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Toplam 4 adet adres bilgisi")));
        // A refused paper.
        core::Settings().set(core::keys::EnvelopeSize, QStringLiteral("99"));
        // Envelope size 99 is refused before anything is printed.
        rec().answers = {Answer::Yes};
        lastPdf.clear();
        w->adrmenu2(0);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Seçtiğiniz zarf tipini yazıcınız kabul etmiyor.")));
        // The refusal either came before a printer was created, or the printer's file was never
        // written.
        QVERIFY(lastPdf.isEmpty() || !QFile::exists(lastPdf));
    }

    void labels()
    {
        // This adds 25 records, Kişi00 to Kişi24, each with a city so that it can go on a label.
        for (int i = 0; i < 25; ++i)
            add(QStringLiteral("Kişi%1").arg(i, 2, 10, QLatin1Char('0')), {{QStringLiteral("sehir"), QStringLiteral("Ankara")}});
        open();
        // Without a label file in the application directory, label printing stops with a message.
        w->etkmenu(1);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Adres etiketi hazırlamak için standart bir etiket şablonu")));
        // The label file is created where the window looks for it, and then holds only the one
        // template inserted below.
        const QString path = fx->home().appDir() + QStringLiteral("etiket.etk");
        schema::createLabelFile(path);
        {
            // The database handle belongs to this block, so the file is closed again before the
            // window reads it.
            db::Database lf = db::Database::open(path);
            lf.execute(QStringLiteral("DELETE FROM etiket"));
            lf.execute(QStringLiteral("INSERT INTO etiket (etiketadi, yataysayi, dikeysayi, genislik, yukseklik, ustbosluk, "
                                      "solbosluk, yatayaralik, dikeyaralik) VALUES ('A4 3x8', 3, 8, 7, 3.7, 1, 0.5, 0.3, 0.2)"));
        }
        // The check setting is on and the template named does not exist in the file, so the window
        // reports that it was not found.
        core::Settings().set(core::keys::LabelCheck, QStringLiteral("1"));
        core::Settings().set(core::keys::LabelTemplate, QStringLiteral("Başka"));
        w->etkmenu(1);
        QCOMPARE(rec().lastText(), QStringLiteral("Belirlediğiniz standart adres etiketi şablonu bilgileri bulunamadı..."));
        core::Settings().set(core::keys::LabelTemplate, QStringLiteral("A4 3x8"));
        // The template is 3 across by 8 down, so 24 labels fit on a page and 25 records need 2
        // pages. Answering No shows that summary and prints nothing.
        rec().answers = {Answer::No};
        w->etkmenu(1);
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Listede yer alan tüm kayıtlar için Toplam 2 sayfa 25 adet etiket")));
        QVERIFY(lastPdf.isEmpty());
        rec().answers = {Answer::Yes};
        // Entry 2 with a Yes prints the same 25 labels into a two-page PDF.
        w->etkmenu(2);
        QCOMPARE(pdfPages(lastPdf), 2);
    }

    // The vCard button's menu: the shown list and the selected record out,
    // a file in with its conflicts asked, the list refreshed after it.
    void vcardCommands()
    {
        // Şule and Can are the two stored records that the exports write and the import collides
        // with.
        add(QStringLiteral("Şule"), {{QStringLiteral("soyadi"), QStringLiteral("Işık")}, {QStringLiteral("tel1"), QStringLiteral("0212 1")}});
        add(QStringLiteral("Can"), {{QStringLiteral("soyadi"), QStringLiteral("Demir")}});
        open();
        // QueuedDialogs takes over the file dialogs. The unique_ptr handed to setDialogs owns it,
        // while the raw pointer is kept to feed answers and read calls. The previous dialogs are
        // put back at the end.
        auto* queued = new gui::QueuedDialogs;
        auto old = gui::setDialogs(std::unique_ptr<gui::Dialogs>(queued));
        const QString list = dir.filePath(QStringLiteral("liste"));
        const QString one = dir.filePath(QStringLiteral("tek.vcf"));
        // Answers are taken in the order in which dialogs open. The list export takes the first,
        // and the single-record export takes the second.
        queued->answers = {list, one, list, QString()};
        QVERIFY(w->actionButton(QStringLiteral("vcard")));
        QCOMPARE(w->actionButton(QStringLiteral("vcard"))->text(), QStringLiteral("&vCard"));
        // The menu is looked up by the same name as the button. Entry 0 exports the list and entry
        // 3 imports.
        const gui::ContextMenus::Menu* menu = gui::ContextMenus::instance().find(QStringLiteral("vcard"));
        QVERIFY(menu);
        QCOMPARE(menu->entries.value(0), QStringLiteral("vCard olarak dışa aktar..."));
        QCOMPARE(menu->entries.value(3), QStringLiteral("vCard içe aktar..."));

        // The list; the suffix is added to a name typed without one.
        QVERIFY(gui::ContextMenus::instance().dispatch(QStringLiteral("vcard"), 0));
        // The name was typed without a suffix, so the file is written as list.vcf.
        QFile f(list + QStringLiteral(".vcf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("BEGIN:VCARD"), 2);
        QCOMPARE(rec().lastText(), QStringLiteral("2 kayıt %1 dosyasına vCard olarak yazıldı.").arg(list + QStringLiteral(".vcf")));

        // One record: none selected says so and asks for no file.
        rec().clear();
        // No record is loaded, so the command stops before any dialog opens. The call count below
        // stays at 1.
        w->vcardmenu(1);
        QCOMPARE(rec().lastText(), QStringLiteral("Lütfen önce dışa aktarılacak kaydı listeden seçin."));
        QCOMPARE(queued->calls.size(), 1);
        w->kayitYukle(fx->db().scalar(QStringLiteral("SELECT rowid FROM adres WHERE adi = 'Can'")).toLongLong());
        w->vcardmenu(1);
        QCOMPARE(queued->calls.last().kind, QStringLiteral("save"));
        // The save dialog is offered a name built from the record's adi and soyadi.
        QVERIFY(queued->calls.last().start.endsWith(QStringLiteral("/Can Demir.vcf")));
        QFile single(one);
        QVERIFY(single.open(QIODevice::ReadOnly));
        QCOMPARE(single.readAll().count("BEGIN:VCARD"), 1);

        // In again: both keys are there; keep both for all.
        int asked = 0;
        // The prompt is replaced so the import can run without a window. It counts how often it is
        // asked and always answers KeepBoth with apply-to-all. The old prompt is restored at the
        // end.
        auto oldPrompt = setConflictPrompt([&asked](QWidget*, const AddressValues&, const AddressValues&) {
            ++asked;
            return ConflictAnswer{ConflictChoice::KeepBoth, true};
        });
        // Importing the list file again brings back both cards, and both keys are already stored.
        queued->answers = {QString(list + QStringLiteral(".vcf")), QString()};
        rec().clear();
        w->vcardmenu(3);
        // Apply-to-all was set in the first answer, so the second conflict is not asked.
        QCOMPARE(asked, 1);
        // The 2 stored records plus the 2 kept copies give 4 rows. The model and the total counter
        // are refreshed without reopening the window.
        QCOMPARE(w->model()->rowCount(), 4);
        QCOMPARE(w->totalCounter()->text().contains(QLatin1Char('4')), true);
        QVERIFY2(rec().lastText().contains(QStringLiteral("İkinci kayıt olarak eklenen: 2")), qPrintable(rec().lastText()));

        // A file that is not cards: the numbered message, nothing changes.
        QFile bad(dir.filePath(QStringLiteral("tablo.vcf")));
        // The content is semicolon-separated text saved under a .vcf name.
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("Ad;Soyad\r\nAli;Kaya\r\n");
        bad.close();
        queued->answers = {bad.fileName()};
        rec().clear();
        w->vcardmenu(3);
        // The message contains this number, and no rows are added.
        QVERIFY2(rec().lastText().contains(QStringLiteral("3274")), qPrintable(rec().lastText()));
        QCOMPARE(w->model()->rowCount(), 4);

        // Cancelled file dialog: nothing at all.
        queued->answers = {QString()};
        // Cancelling the file dialog gives an empty path, and then not even a message is recorded.
        rec().clear();
        w->vcardmenu(3);
        QVERIFY(rec().entries.isEmpty());
        // Both replacements are undone, so later tests see the original prompt and dialogs.
        setConflictPrompt(oldPrompt);
        gui::setDialogs(std::move(old));
    }

    // The conflict dialog: Enter skips, Esc stops, "apply to all" travels
    // with the answer; it fits the smallest screen.
    void conflictDialog()
    {
        // The card and the stored record differ only in tel1.
        AddressValues card;
        card.insert(QStringLiteral("adi"), QStringLiteral("Ali"));
        card.insert(QStringLiteral("soyadi"), QStringLiteral("Kaya"));
        card.insert(QStringLiteral("tel1"), QStringLiteral("0212 999"));
        AddressValues stored = card;
        stored.insert(QStringLiteral("tel1"), QStringLiteral("0212 111"));
        {
            VCardConflictDialog d(card, stored);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            // Skip is the default button, so Return chooses it. The dialog must also stay within
            // 1024 by 768.
            QVERIFY(d.button(ConflictChoice::Skip)->isDefault());
            QVERIFY(d.width() <= 1024 && d.height() <= 768);
            QTest::keyClick(&d, Qt::Key_Return);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.answer().choice, ConflictChoice::Skip);
        }
        {
            VCardConflictDialog d(card, stored);
            d.show();
            // Esc rejects the dialog instead of choosing a button.
            QTest::keyClick(&d, Qt::Key_Escape);
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        {
            VCardConflictDialog d(card, stored);
            d.show();
            // The box is ticked before clicking, and the answer then carries both the choice and
            // the flag.
            d.applyToAllBox()->setChecked(true);
            d.button(ConflictChoice::Replace)->click();
            QCOMPARE(d.answer().choice, ConflictChoice::Replace);
            QVERIFY(d.answer().applyToAll);
        }
    }
};

// These tests show real windows, so they need the full widget application that QTEST_MAIN creates.
QTEST_MAIN(TestAddressActions)
#include "test_addressactions.moc"
