// The "Çek / Senet hesapları" page of the accounts window driven through its
// real widgets, offscreen, with a recording messenger and a fixed clock: the
// captions of both kinds in both directions, saves with their questions and
// refusals, the due-date reminder, collections and payments with their
// questions, corrections, deletions, the sort pop-up, the right clicks, the
// searches and the report button.

#include "accounts/Cheques.h"
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/ChequesModel.h"
#include "accounts/gui/ChequesPage.h"
#include "accounts/gui/UnitBox.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "trade/StockLedger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;
using core::Answer;
using core::RecordingMessenger;

// A stand-in for the reports window: it registers and records the page it
// is asked to show.
class FakeReports : public QWidget {
    Q_OBJECT
public:
    // Opens a registration under the Reports name with this widget as its window, so lookups by
    // that name reach this object while it lives.
    FakeReports() { m_reg.open(QString::fromLatin1(core::WindowRegistry::Reports), this); }
    // Releases the registration before the widget is destroyed, so the registry is not left
    // holding this window.
    ~FakeReports() override { m_reg.release(); }
    // Stays -1 until sayfasec is called. reportButton expects 7 after its click, so -1 means the
    // page was never asked for.
    int page = -1;
public Q_SLOTS:
    // The only work this slot does is record the page number it receives; reportButton reads it
    // back.
    void sayfasec(int p) { page = p; }

private:
    core::WindowRegistration m_reg;
};

// Each test slot gets a fresh fixture in init, and cleanup tears it down, so rows, windows and
// queued answers never carry over between slots or data rows.
class TestChequesPage : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger. Answers queued in rec->answers are used by the page's
    // questions in order, and each entry records a title and text shown. Cleared in cleanup
    // because the fixture it points into is destroyed there.
    RecordingMessenger* rec = nullptr;
    // A QPointer becomes null if the window is destroyed elsewhere, so the delete in cleanup is
    // harmless then, and also when open() was never called.
    QPointer<AccountsWindow> w;
    // Owned by the window, so it is never deleted on its own; it is valid only after open().
    ChequesPage* p = nullptr;
    // The fixed clock date, matching the fixture's now; refusals_data repeats it as t, and several
    // checks compare due dates before or after it.
    const QDate today{2001, 3, 5};

    db::Database& d() { return core::app().jetDatabase; }
    // The table name is joined straight into the SQL, so only the literal table names used in this
    // file go through it.
    int count(const QString& table) { return d().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // Reads stock through a StockLedger on the same database the page writes to.
    double stock(const QString& code) { return trade::StockLedger(d()).stock(code); }

    // Every test that touches p calls this first. It builds and shows the window, waits until it
    // is exposed, handles pending events, then calls Aceksenet to switch to the cheques page. The
    // result is the page's visibility, so callers can QVERIFY it.
    bool open()
    {
        w = new AccountsWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        // Pending events are handled before the page switch, so the switch starts from a settled,
        // shown window.
        QApplication::processEvents();
        w->Aceksenet();
        p = w->chequesPage();
        return p->isVisible();
    }
    // Fills the entry boxes as the user would leave them.
    void fill(const QString& name, const QString& unit, const QString& amount, bool received, bool cheque = true,
              const QDate& due = {})
    {
        (cheque ? p->chequeOption() : p->noteOption())->setChecked(true);
        (received ? p->receivedOption() : p->givenOption())->setChecked(true);
        // The combo is set through its edit text, as if typed, not through a list selection.
        p->personBox()->setEditText(name);
        p->unitBox()->setUnit(unit);
        // Events queued by the unit change are handled before the amount is typed, so the amount
        // is set after the page has reacted to the new unit.
        QApplication::processEvents();
        p->amountBox()->setText(amount);
        // The date is always set to today here; refusals overrides it afterwards for the "another
        // date" row.
        p->dateEdit()->setDate(today);
        // The default invalid date leaves the due date empty; saveWithReminder later checks that
        // dueDate() is invalid again after a save.
        p->setDueDate(due);
        QApplication::processEvents();
    }
    void click(QAbstractButton* b)
    {
        // A failed check in this helper records the failure and returns from click only; the
        // calling test keeps running. The message is the object name, or "none" when the lookup
        // gave null.
        QVERIFY2(b && b->isEnabled() && b->isVisible(), b ? qPrintable(b->objectName()) : "none");
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Searches the whole window by object name; a misspelt name gives null, which the check above
    // reports.
    void click(const char* name) { click(w->findChild<QPushButton*>(QString::fromLatin1(name))); }
    // Writes a row straight through Cheques().save, bypassing the page, with the bank and number
    // fixed to "Ziraat" and "77". Returns the new rowid. Tests call it before open() so the page
    // lists the row when it opens.
    qint64 add(const QString& name, const QString& unit, double amount, bool received, bool cheque = true,
               const QDate& date = {})
    {
        ChequeInput in;
        in.adi = name;
        in.unit = unit;
        in.amount = amount;
        in.received = received;
        in.cheque = cheque;
        // An invalid date falls back to today; listings passes three distinct January dates.
        in.tarih = date.isValid() ? date : today;
        in.banka = QStringLiteral("Ziraat");
        in.cekno = QStringLiteral("77");
        return Cheques().save(in).rowid;
    }
    QVariant field(qint64 rowid, const char* f)
    {
        // The column name is spliced into the SQL, so only the literal column names of this file
        // are passed; the rowid is bound as a parameter.
        return d().scalar(QStringLiteral("SELECT %1 FROM cek WHERE rowid = ?").arg(QLatin1String(f)), {rowid});
    }

private Q_SLOTS:
    // A fresh fixture per test slot, with the clock at today 10:30. One exchange row dated today
    // and one stock code are added so the unit box holds a goods code.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true,
                                                   .strictRegistry = true});
        rec = &fx->messages();
        // USD has 1000 and DM 0 on today's date.
        d().execute(QStringLiteral("INSERT INTO doviz (tarih, USD, DM) VALUES (?, 1000, 0)"), {today});
        // ALTIN, sira 50 with stock 10, is the only goods code inserted here; controls expects it
        // as the unit box's last entry, and unitsFollowStockCodes adds a code with sira 60.
        d().execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok) VALUES ('ALTIN', 'Bilezik', 50, 10)"));
    }
    void cleanup()
    {
        // The window goes first, then the pointers into the fixture are cleared, and the fixture
        // itself is reset last.
        delete w;
        p = nullptr;
        rec = nullptr;
        fx.reset();
    }

    // The captions, tool tips and texts that follow the kind and the
    // direction.
    void captions_data()
    {
        // The texts of each row are compared as one list, in the order given in the comment below,
        // against what captions() reads from the page.
        QTest::addColumn<bool>("cheque");
        QTest::addColumn<bool>("received");
        QTest::addColumn<QStringList>("texts");
        // person caption, person tool tip, number caption, frame, action, action tool tip, cash box, its tool tip,
        // delete box, its tool tip, its hover text, done label
        QTest::newRow("received cheque")
            << true << true
            << QStringList{"Ki&mden :", "Çeki veren kişi veya firma", "Çek n&o :", "Tahsilat", "Tahsil et",
                           "Tahsil etmek için burayı tıklayın", "Kasa v&eya mal stoklarına ekle",
                           "Tahsilatın kasa veya stoklara eklenmesi için burayı işaretleyin", "Tahsil edildiğinde sil",
                           "Tahsil edildiğinde kaydın silinmesi için burayı işaretleyin",
                           "Tahsilat gerçekleştiğinde kaydı silmek için burayı işaretleyin", "TAHSİL EDİLDİ !!!"};
        QTest::newRow("given cheque")
            << true << false
            << QStringList{"Ki&me :", "Çeki kime verdiniz ?", "Çek n&o :", "Ödeme", "Öde", "Ödemek için burayı tıklayın",
                           "Kasa v&eya mal stoklarından düş",
                           "Ödemenin kasa veya stoklardan düşmesi için burayı işaretleyin", "Ödendiğinde sil",
                           "Ödendiğinde kaydın silinmesi için burayı işaretleyin",
                           "Ödeme gerçekleştiğinde kaydı silmek için burayı işaretleyin", "ÖDENDİ !!!"};
        QTest::newRow("received note")
            << false << true
            << QStringList{"Ki&mden :", "Seneti veren kişi veya firma", "Senet n&o :", "Tahsilat", "Tahsil et",
                           "Tahsil etmek için burayı tıklayın", "Kasa v&eya mal stoklarına ekle",
                           "Tahsilatın kasa veya stoklara eklenmesi için burayı işaretleyin", "Tahsil edildiğinde sil",
                           "Tahsil edildiğinde kaydın silinmesi için burayı işaretleyin",
                           "Tahsilat gerçekleştiğinde kaydı silmek için burayı işaretleyin", "TAHSİL EDİLDİ !!!"};
        QTest::newRow("given note")
            << false << false
            << QStringList{"Ki&me :", "Seneti kime verdiniz ?", "Senet n&o :", "Ödeme", "Öde",
                           "Ödemek için burayı tıklayın", "Kasa v&eya mal stoklarından düş",
                           "Ödemenin kasa veya stoklardan düşmesi için burayı işaretleyin", "Ödendiğinde sil",
                           "Ödendiğinde kaydın silinmesi için burayı işaretleyin",
                           "Ödeme gerçekleştiğinde kaydı silmek için burayı işaretleyin", "ÖDENDİ !!!"};
    }
    void captions()
    {
        QFETCH(bool, cheque);
        QFETCH(bool, received);
        QFETCH(QStringList, texts);
        QVERIFY(open());
        // Each group is first clicked to the opposite option and then back, so both radio groups
        // really change state, whatever option the page opened with.
        QTest::mouseClick(cheque ? p->noteOption() : p->chequeOption(), Qt::LeftButton);
        QTest::mouseClick(received ? p->givenOption() : p->receivedOption(), Qt::LeftButton);
        QTest::mouseClick(cheque ? p->chequeOption() : p->noteOption(), Qt::LeftButton);
        QTest::mouseClick(received ? p->receivedOption() : p->givenOption(), Qt::LeftButton);
        QCOMPARE(p->kind(), cheque ? QStringLiteral("Çek") : QStringLiteral("Senet"));
        // Only the action button's text has its '&' removed; the other captions keep their
        // mnemonic markers, as the expected texts show.
        const QStringList shown{p->personCaption()->text(),
                                p->personBox()->toolTip(),
                                p->numberCaption()->text(),
                                p->settleFrame()->title(),
                                p->actionButton()->text().remove(QLatin1Char('&')),
                                p->actionButton()->toolTip(),
                                p->moveBox()->text(),
                                p->moveBox()->toolTip(),
                                p->deleteBox()->text(),
                                p->deleteBox()->toolTip(),
                                p->deleteBox()->statusTip(),
                                p->doneLabel()->text()};
        QCOMPARE(shown, texts);
        // The endorsement box and its caption are shown for received papers and hidden for given
        // ones.
        QCOMPARE(p->endorsementBox()->isVisible(), received);
        QCOMPARE(p->endorsementCaption()->isVisible(), received);
        QVERIFY(p->actionButton()->isVisible());
        // A freshly opened page with no done row shows the action button and hides the done label.
        QVERIFY(!p->doneLabel()->isVisible());
    }

    // The page from the list bar and from Aceksenet: its list, keys, focus
    // and the report button.
    void controls()
    {
        QVERIFY(open());
        QCOMPARE(w->currentPage(), int(AccountsWindow::Cheques));
        QVERIFY(p->personBox()->hasFocus());
        QVERIFY(w->pageBar()->item(AccountsWindow::Cheques)->flags() & Qt::ItemIsEnabled);
        // Switching away with Agider and back through the registry by the name "hesaplar" checks
        // that the call by name reaches the same page as the direct call.
        w->Agider();
        QVERIFY(core::WindowRegistry::instance().call(QStringLiteral("hesaplar"), "Aceksenet", {}));
        QCOMPARE(w->currentPage(), int(AccountsWindow::Cheques));
        QCOMPARE(p->unitBox()->unit(), QStringLiteral("TL"));
        QCOMPARE(p->unitName()->text(), QStringLiteral("TÜRK LİRASI"));
        // Goods codes follow the currencies, so ALTIN, the only one added in init, is the last
        // entry.
        QCOMPARE(p->unitBox()->itemText(p->unitBox()->count() - 1), QStringLiteral("ALTIN"));
        QStringList headers;
        // Twelve columns are read, the blank captions included.
        for (int i = 0; i < p->model()->columnCount(); ++i)
            headers << p->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"", "Adı (Firma adı)", "Miktar", "Kur", "", "İşlem tarihi", "Vade tarihi", "Banka",
                                       "Çek no", "Ciro", "Açıklama", "Tahsilat/ödeme"}));
        // Without the reports window the report button waits.
        QVERIFY(!p->reportButton()->isEnabled());

        // Every button a key of its own.
        QHash<QChar, QString> keys;
        // Hidden buttons are skipped. Each visible button needs a mnemonic, and its letter, taken
        // right after the first '&' and lowercased, must not repeat: "&Öde", for example, claims
        // 'ö'.
        for (QPushButton* b : p->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            QVERIFY2(!QKeySequence::mnemonic(b->text()).isEmpty(), qPrintable(b->text()));
            const QChar c = b->text().at(b->text().indexOf(QLatin1Char('&')) + 1).toLower();
            QVERIFY2(!keys.contains(c), qPrintable(keys.value(c) + " / " + b->text()));
            keys.insert(c, b->text());
        }

        // Tab follows the page as it is read.
        const QList<QWidget*> boxes = {p->chequeOption(), p->receivedOption(), p->personBox(), p->bankBox(),
                                       p->numberBox(),    p->endorsementBox(), p->unitBox(),   p->amountBox(),
                                       p->dateEdit(),     p->dueEdit(),        p->descriptionBox(), p->moveBox(),
                                       p->deleteBox(),    p->actionButton(),   p->list()};
        // The walk starts from the first radio button and takes at most 60 Tab steps; the object
        // names visited are compared with the expected order, joined by commas.
        p->chequeOption()->setFocus();
        QCOMPARE(testkit::tabWalk(w, boxes, 60).join(QLatin1Char(',')), testkit::objectNames(boxes).join(QLatin1Char(',')));
    }

    // The report button opens the reports window on its cheque page.
    void reportButton()
    {
        // The factory is registered before open(), so the page sees a way to build the reports
        // window; controls shows the button disabled without it.
        QPointer<FakeReports> reports;
        gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports), [&reports] {
            reports = new FakeReports;
            return reports.data();
        });
        QVERIFY(open());
        QVERIFY(p->reportButton()->isEnabled());
        click(p->reportButton());
        QVERIFY(reports);
        // The click must open the reports window and ask it for page 7.
        QCOMPARE(reports->page, 7);
        delete reports;
        // The empty factory is registered again because the lambda captures the local reports
        // pointer by reference, which dies at the end of this slot.
        gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports), {});
    }

    // A received cheque with a due date: the row (no cash), the reminder,
    // the refilled lists and the fresh entry.
    void saveWithReminder()
    {
        QVERIFY(open());
        // The amount "1.250" is saved as 1250.0, so the dot is read as a thousands separator; the
        // reminder text repeats it as typed. The due date, 2 April, lies after today.
        fill(QStringLiteral("Ali Veli"), QStringLiteral("TL"), QStringLiteral("1.250"), true, true, QDate(2001, 4, 2));
        // Entered with leading and trailing spaces; it is stored and listed trimmed.
        p->bankBox()->setEditText(QStringLiteral(" Ziraat Kadıköy "));
        p->numberBox()->setText(QStringLiteral("A-1"));
        p->endorsementBox()->setText(QStringLiteral("Mehmet"));
        // A single Yes answers the reminder confirmation; exactly one entry is recorded, with the
        // title checked below.
        rec->answers = {Answer::Yes};
        // The page must announce the change at least once through the shared events object.
        QSignalSpy heard(&core::events(), &core::AgendaEvents::chequesChanged);
        click("cekkaydet");
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(rec->entries.size(), 1);
        QCOMPARE(rec->entries[0].title, QStringLiteral("Hatırlatmayı onayla"));
        QCOMPARE(count(QStringLiteral("cek")), 1);
        // Saving a received cheque writes no cash row; the cash moves only on collection.
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        const Cheque c = Cheques().rows(ChequeFilter::all()).first();
        QCOMPARE(c.banka, std::optional<QString>(QStringLiteral("Ziraat Kadıköy")));
        QCOMPARE(c.ciro, std::optional<QString>(QStringLiteral("Mehmet")));
        QCOMPARE(c.miktar, 1250.0);
        QVERIFY(!c.done);
        QCOMPARE(d().scalar(QStringLiteral("SELECT notlar FROM unutma")).toString(),
                 QStringLiteral("Ali Veli adlı kişi veya firmadan aldığınız 1.250  TL  Çeki tahsil edeceksiniz !!!"));
        // The reminder is written under kategori 4 with a text built from the name, the amount,
        // the unit and the kind.
        QCOMPARE(d().scalar(QStringLiteral("SELECT kategori FROM unutma")).toInt(), 4);
        QVERIFY(heard.size() >= 1);
        // The lists and the fresh entry.
        QCOMPARE(p->personBox()->findText(QStringLiteral("Ali Veli")), 0);
        QCOMPARE(p->bankBox()->findText(QStringLiteral("Ziraat Kadıköy")), 0);
        QVERIFY(p->personBox()->currentText().isEmpty());
        QVERIFY(p->amountBox()->text().isEmpty());
        QVERIFY(p->numberBox()->text().isEmpty());
        QVERIFY(!p->dueDate().isValid());
        // The move box is checked again after the save, and focus goes back to the person box.
        QVERIFY(p->moveBox()->isChecked());
        QCOMPARE(p->model()->rowCount(), 1);
        QVERIFY(p->personBox()->hasFocus());
    }

    // Each refusal says why and writes nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("said");
        const QDate t(2001, 3, 5);
        // A name of spaces only counts as no name.
        QTest::newRow("no person") << "  " << "TL" << "5" << t << QDate()
                                   << "Lütfen kişi veya firma adını girin veya listeden seçin...";
        QTest::newRow("empty amount") << "Ali" << "TL" << "" << t << QDate() << "Lütfen miktarı girin...";
        // "000", "0,00" for a goods unit and "abc" all count as no amount and get the same
        // refusal.
        QTest::newRow("zero") << "Ali" << "TL" << "000" << t << QDate() << "Lütfen miktarı girin...";
        QTest::newRow("zero goods") << "Ali" << "ALTIN" << "0,00" << t << QDate() << "Lütfen miktarı girin...";
        QTest::newRow("text") << "Ali" << "ALTIN" << "abc" << t << QDate() << "Lütfen miktarı girin...";
        QTest::newRow("unknown unit") << "Ali" << "XYZ" << "5" << t << QDate()
                                      << "' XYZ ' adlı bir kur veya stok kodu yok. Lütfen kur listesinden TL, bir döviz "
                                         "veya bir mal kodu seçin...";
        // A due date before the transaction date asks a question; the No queued in refusals leaves
        // nothing written. The message joins its two parts with \r.
        QTest::newRow("due before the date") << "Ali" << "TL" << "5" << t << QDate(2001, 3, 1)
                                             << "Vade tarihi işlem tarihinden daha eski...\rYine de bu kaydı girmek "
                                                "istiyor musunuz ?...";
        // An empty said column means the check is on the title of the last entry, the date
        // question that comes when the date is not today.
        QTest::newRow("another date") << "Ali" << "TL" << "5" << QDate(2001, 2, 1) << QDate() << "";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, amount);
        QFETCH(QDate, date);
        QFETCH(QDate, due);
        QFETCH(QString, said);
        QVERIFY(open());
        fill(name, unit, amount, true, true, due);
        // Set after fill, because fill always puts today into the date box.
        p->dateEdit()->setDate(date);
        // Every row answers No to whatever question it raises, so rows that ask rather than refuse
        // also write nothing.
        rec->answers = {Answer::No};
        click("cekkaydet");
        if (!said.isEmpty())
            QCOMPARE(rec->lastText(), said);
        else
            QCOMPARE(rec->entries.last().title, QStringLiteral("Tarihi onayla"));
        // Neither a cheque row nor a reminder may be left behind.
        QCOMPARE(count(QStringLiteral("cek")), 0);
        QCOMPARE(count(QStringLiteral("unutma")), 0);
    }

    // Collecting in TL: the question, the posting, the done label; a second
    // attempt gets the "zaten" message; a done paper cannot be corrected.
    void collectInTl()
    {
        // Added before open(), so the page lists it, selects it and fills the boxes from it.
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("TL"), 500, true);
        QVERIFY(open());
        QCOMPARE(p->currentCheque()->rowid, id);
        QCOMPARE(p->amountBox()->text(), QStringLiteral("500"));
        rec->answers = {Answer::Yes};
        // The one Yes confirms the collection; a cash row with giren 500 follows, and its
        // description is built from name, bank and number.
        click(p->actionButton());
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(rec->entries.size(), 1);
        QCOMPARE(rec->entries[0].text,
                 QStringLiteral("Ali adlı kişi veya firma adına düzenlenmiş  500 TL değerindeki bu Çeki tahsil "
                                "edeceksiniz.\r\rİşleme devam etmek istediğinize emin misiniz ?..."));
        QCOMPARE(d().scalar(QStringLiteral("SELECT giren FROM kasa")).toDouble(), 500.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT dosya FROM kasa")).toString(), QStringLiteral("Çek senet"));
        QCOMPARE(d().scalar(QStringLiteral("SELECT aciklama FROM kasa")).toString(),
                 QStringLiteral("Ali - Ziraat - 77 Çekin tahsilatı"));
        // durum "+" marks the paper done; the list shows the same mark in column 11, and the done
        // label replaces the action button.
        QCOMPARE(field(id, "durum").toString(), QStringLiteral("+"));
        QVERIFY(p->doneLabel()->isVisible());
        QCOMPARE(p->doneLabel()->text(), QStringLiteral("TAHSİL EDİLDİ !!!"));
        QVERIFY(!p->actionButton()->isVisible());
        QCOMPARE(p->model()->data(p->model()->index(0, 11), Qt::DisplayRole).toString(), QStringLiteral("+"));

        // tahsil is called directly because the action button is now hidden; a second try only
        // shows the message and adds no cash row.
        p->tahsil();
        QCOMPARE(rec->lastText(), QStringLiteral("Bu Çek zaten TAHSİL EDİLDİ !!!"));
        QCOMPARE(count(QStringLiteral("kasa")), 1);

        // A done paper refuses correction, so the typed 900 never reaches the row.
        p->amountBox()->setText(QStringLiteral("900"));
        click("cekduzelt");
        QCOMPARE(rec->lastText(), QStringLiteral("Bu Çek tahsil edildiği veya ödendiği için düzeltmenize izin "
                                                 "verilmiyor. Bu kaydı silebilirsiniz."));
        QCOMPARE(field(id, "miktar").toDouble(), 500.0);

        // Deleting it reverses nothing.
        rec->answers = {Answer::Yes};
        // Deleting asks first; the cheque row goes, the cash row written by the collection stays,
        // and the entry boxes are emptied.
        click("ceksil");
        QCOMPARE(rec->entries.last().text,
                 QStringLiteral("Ali adlı kişi veya firma adına düzenlenmiş bu Çek kaydını silmek istediğinize emin "
                                "misiniz ?..."));
        QCOMPARE(count(QStringLiteral("cek")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), 1);
        QVERIFY(p->personBox()->currentText().isEmpty());
    }

    // Paying a given note in USD: refused beyond the stock, then written
    // with the stock taken; the delete-when-done box removes the row.
    void payInStock()
    {
        const qint64 id = add(QStringLiteral("Veli"), QStringLiteral("USD"), 20, false, false);
        // The USD stock is set to 10, below the 20 the note pays.
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 10 WHERE stokkodu = 'USD'"));
        QVERIFY(open());
        QVERIFY(p->noteOption()->isChecked());
        QVERIFY(p->givenOption()->isChecked());
        QCOMPARE(p->actionButton()->text(), QStringLiteral("&Öde"));
        rec->answers = {Answer::Yes};
        // With the move box checked, paying 20 against a stock of 10 is refused with the message
        // below: no sale row is written and durum stays null.
        click(p->actionButton());
        QCOMPARE(rec->lastText(),
                 QStringLiteral("USD stoklarınızda 10 adet olduğu halde 20 adet ödemeye çalışıyorsunuz.\r\rLütfen "
                                "hesaplarınızı kontrol edin. Eğer bu işleminin mal stoklarınızı etkilemesini "
                                "istemiyorsanız lütfen ' Kasa veya mal stoklarından düş ' seçeneğindeki işareti "
                                "kaldırın..."));
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QVERIFY(field(id, "durum").isNull());

        // The stock is raised to 30, so the payment goes through: 30 − 20 leaves the 10 that
        // stock() reads, and the sale row has yer "-".
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 30 WHERE stokkodu = 'USD'"));
        // With the delete box checked the row is removed once the payment is written, and the box
        // is cleared again afterwards.
        p->deleteBox()->setChecked(true);
        rec->answers = {Answer::Yes};
        click(p->actionButton());
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(stock(QStringLiteral("USD")), 10.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT yer FROM satis")).toString(), QStringLiteral("-"));
        QCOMPARE(count(QStringLiteral("cek")), 0);
        QVERIFY(!p->deleteBox()->isChecked());
        QVERIFY(p->personBox()->currentText().isEmpty());
    }

    // With the box clear the second question is asked; No stops, Yes marks
    // the paper done and moves nothing.
    void clearBox()
    {
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("TL"), 500, true);
        QVERIFY(open());
        p->moveBox()->setChecked(false);
        // With the move box clear a second question comes: the first Yes confirms, the No to the
        // second stops, and durum stays null.
        rec->answers = {Answer::Yes, Answer::No};
        click(p->actionButton());
        QVERIFY(rec->entries.last().text.startsWith(QStringLiteral("Tahsilatın veya ödemenin KASA VEYA MAL STOKLARINIZA")));
        QVERIFY(field(id, "durum").isNull());
        rec->answers = {Answer::Yes, Answer::Yes};
        // Cleared again before the retry, so the second attempt also runs with the box clear.
        p->moveBox()->setChecked(false);
        click(p->actionButton());
        QCOMPARE(rec->unexpectedQuestions, 0);
        // Yes to both marks the paper done, and no cash row is written.
        QCOMPARE(field(id, "durum").toString(), QStringLiteral("+"));
        QCOMPARE(count(QStringLiteral("kasa")), 0);
    }

    // A correction runs the save's checks and the due-date question before
    // it rewrites the row; the endorsement of a given paper is not kept.
    void correction()
    {
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("TL"), 500, true);
        QVERIFY(open());
        p->amountBox()->clear();
        // An empty amount in a correction gets the save's refusal, and the row keeps 500.
        click("cekduzelt");
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen miktarı girin..."));
        QCOMPARE(field(id, "miktar").toDouble(), 500.0);

        p->amountBox()->setText(QStringLiteral("700"));
        // A due date before the transaction date asks the date question; the No leaves tarih2
        // null.
        p->setDueDate(QDate(2001, 1, 1));
        rec->answers = {Answer::No};
        click("cekduzelt");
        QCOMPARE(rec->entries.last().title, QStringLiteral("Tarihi onayla"));
        QVERIFY(field(id, "tarih2").isNull());

        // A valid due date needs no question, so nothing is queued. The paper is turned into a
        // given note, and the typed endorsement is dropped: ciro ends up null while ceksenet and
        // yer follow the new choices.
        p->setDueDate(QDate(2001, 6, 1));
        p->endorsementBox()->setText(QStringLiteral("Kemal"));
        p->givenOption()->setChecked(true);
        p->noteOption()->setChecked(true);
        click("cekduzelt");
        QCOMPARE(field(id, "miktar").toDouble(), 700.0);
        QCOMPARE(field(id, "tarih2").toDate(), QDate(2001, 6, 1));
        QCOMPARE(field(id, "yer").toString(), QStringLiteral("-"));
        QCOMPARE(field(id, "ceksenet").toString(), QStringLiteral("S"));
        QVERIFY(field(id, "ciro").isNull());
        // The corrected row stays the current one, and no cash row is written.
        QCOMPARE(p->currentCheque()->rowid, id);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
    }

    // The sort pop-up, the right clicks, a caption click, F2 and F3 with
    // quotes in the text, the Delete key.
    void listings()
    {
        // Three rows of different direction and kind, dated 1, 2 and 3 January.
        add(QStringLiteral("Zeki"), QStringLiteral("TL"), 300, true, true, QDate(2001, 1, 1));
        add(QStringLiteral("O'Neil %"), QStringLiteral("TL"), 100, false, false, QDate(2001, 1, 2));
        add(QStringLiteral("Ali"), QStringLiteral("TL"), 200, false, true, QDate(2001, 1, 3));
        QVERIFY(open());
        // After opening, the current row is Ali, the last added and the one with the latest date.
        QCOMPARE(p->currentCheque()->adi, QStringLiteral("Ali"));
        auto& reg = core::WindowRegistry::instance();
        // With 2 the list sorts by amount; the first row is O'Neil % with the smallest amount,
        // 100, and the current row becomes Zeki.
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "borcalmenu1", {2}));
        QCOMPARE(p->model()->sort(), ChequeSort::ByAmount);
        QCOMPARE(p->currentCheque()->adi, QStringLiteral("Zeki"));
        QCOMPARE(p->model()->rowAt(0)->adi, QStringLiteral("O'Neil %"));
        // With 9 the list narrows to one row. With 8 nothing is found, the message is shown and
        // the list holds three rows again; 11 keeps all three.
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "borcalmenu1", {9}));
        QCOMPARE(p->model()->rowCount(), 1);
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "borcalmenu1", {8}));
        QCOMPARE(rec->lastText(), QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt "
                                                 "bulunamadı..."));
        QCOMPARE(p->model()->rowCount(), 3);
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "borcalmenu1", {11}));
        QCOMPARE(p->model()->rowCount(), 3);

        // A right click on an option lists only the rows of that option: received gives Zeki
        // alone, note also checks the note option and gives O'Neil %, and given gives the two
        // given rows. cektumu brings back all three.
        QTest::mouseClick(p->receivedOption(), Qt::RightButton);
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(p->currentCheque()->adi, QStringLiteral("Zeki"));
        QTest::mouseClick(p->noteOption(), Qt::RightButton);
        QVERIFY(p->noteOption()->isChecked());
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(p->currentCheque()->adi, QStringLiteral("O'Neil %"));
        QTest::mouseClick(p->givenOption(), Qt::RightButton);
        QCOMPARE(p->model()->rowCount(), 2);
        click("cektumu");
        QCOMPARE(p->model()->rowCount(), 3);

        // The lowercase text with a quote and a percent sign, searched by clicking the person
        // caption, still finds exactly O'Neil %: case is ignored, and the quote and the percent
        // are matched as plain characters.
        p->personBox()->setEditText(QStringLiteral("o'neil %"));
        QTest::mouseClick(p->personCaption(), Qt::LeftButton);
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(p->currentCheque()->adi, QStringLiteral("O'Neil %"));
        click("cektumu");
        // "zEKİ" has a dotted capital İ, and F2 still finds Zeki.
        p->personBox()->setEditText(QStringLiteral("zEKİ"));
        p->personBox()->setFocus();
        QTest::keyClick(p->personBox(), Qt::Key_F2);
        QCOMPARE(p->currentCheque()->adi, QStringLiteral("Zeki"));
        // A lone "%" in the description matches nothing, so the percent is not a wildcard; the
        // message is shown and all three rows stay listed.
        p->descriptionBox()->setText(QStringLiteral("%"));
        p->descriptionBox()->setFocus();
        QTest::keyClick(p->descriptionBox(), Qt::Key_F4);
        QCOMPARE(rec->lastText(), QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt "
                                                 "bulunamadı..."));
        QCOMPARE(p->model()->rowCount(), 3);

        // The Delete key on the list asks first; the queued Yes removes the current row, leaving
        // two.
        rec->answers = {Answer::Yes};
        p->list()->setFocus();
        QTest::keyClick(p->list(), Qt::Key_Delete);
        QCOMPARE(count(QStringLiteral("cek")), 2);
    }

    // The unit box follows new stock codes and keeps its text.
    void unitsFollowStockCodes()
    {
        QVERIFY(open());
        // The unit is typed in lowercase and shown as USD.
        p->unitBox()->setUnit(QStringLiteral("usd"));
        d().execute(QStringLiteral("INSERT INTO kodlar (stokkodu, sira, stok) VALUES ('BUĞDAY', 60, 0)"));
        // The signal makes the unit box refill with the new code while keeping the unit already
        // chosen.
        Q_EMIT core::events().stockCodesChanged();
        QVERIFY(p->unitBox()->findText(QStringLiteral("BUĞDAY")) > 0);
        QCOMPARE(p->unitBox()->unit(), QStringLiteral("USD"));
        // stklisttazele must also be reachable by name through the registry.
        QVERIFY(core::WindowRegistry::instance().call(QStringLiteral("hesaplar"), "stklisttazele", {}));
    }
};

// QTEST_MAIN builds the application and runs the slots. The moc include is needed because both
// Q_OBJECT classes are defined in this .cpp file.
QTEST_MAIN(TestChequesPage)
#include "test_chequespage.moc"
