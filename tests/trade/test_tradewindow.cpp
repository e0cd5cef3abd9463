// The purchases and sales window driven through its real widgets,
// offscreen, with a recording messenger and a fixed clock.

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/widgets/AmountEdit.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "trade/Rates.h"
#include "trade/StockLedger.h"
#include "trade/gui/TradeModel.h"
#include "trade/gui/TradePage.h"
#include "trade/gui/TradeWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::trade;
using core::Answer;
using core::RecordingMessenger;

// Each test starts from a fresh fixture and opens a real TradeWindow. It drives the window's
// widgets or calls its slots directly, then checks the database tables, the window's widgets and
// what the recording messenger was asked to show.
class TestTradeWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger, so it is valid only between init and cleanup; tests
    // queue answers in it and read back the titles and texts it was given.
    RecordingMessenger* rec = nullptr;
    // A QPointer, so it turns null by itself if the window is destroyed during a test, for example
    // after "Kapat" closes it.
    QPointer<TradeWindow> w;
    // The fixed date the fixture's clock reports; pages default to it, and dates quoted in
    // messages, such as 03.03.2001, are counted back from it.
    const QDate today{2001, 3, 5};

    // Every query goes to the application's jetDatabase, the same one the window reads and writes.
    db::Database d() const { return core::app().jetDatabase; }
    // The table name is joined into the SQL text, so callers pass only fixed names.
    int count(const QString& table) const { return d().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    double stok(const QString& code) const
    {
        // Used before and after saves to check how many units a movement added or removed.
        return d().scalar(QStringLiteral("SELECT stok FROM kodlar WHERE stokkodu = ?"), {code}).toDouble();
    }
    // Returns nullptr when the window never becomes exposed, so callers wrap it in QVERIFY and
    // stop there; processEvents lets events queued while showing run before the test reads the
    // widgets.
    TradeWindow* open()
    {
        w = new TradeWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        QApplication::processEvents();
        return w;
    }
    void type(QWidget* box, const QString& text)
    {
        // Focus is set first, as it would be when a user clicks into the box.
        box->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(box)) {
            c->setEditText(text); // codes hold Turkish letters, which keyClicks cannot type
            return;
        }
        // A line edit is emptied by selecting all and pressing Delete, so the typed keys replace
        // the old text; other widgets get the keys added to what they already hold.
        if (auto* e = qobject_cast<QLineEdit*>(box)) {
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
        }
        // Typing key by key goes through the box's own key handling, which the refusals checked in
        // choosingACodeFillsThePage depend on.
        QTest::keyClicks(box, text);
    }
    void click(QPushButton* b)
    {
        // A missing button, such as one with a wrong object name, fails here instead of crashing
        // in mouseClick.
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        // Lets the work started by the click finish before the test checks the database.
        QApplication::processEvents();
    }
    void click(const char* name)
    {
        // Looks the button up by object name among all children of the window, so the first child
        // with that name is clicked.
        click(w->findChild<QPushButton*>(QString::fromLatin1(name)));
    }
    QString lastTitle() const
    {
        // Empty when nothing was shown, so a comparison with an expected title fails instead of
        // crashing.
        const auto m = rec->messages();
        return m.isEmpty() ? QString() : m.last().title;
    }
    // A code of goods with its standard values.
    void addGoods(double stok = 0)
    {
        // Inserts BİLEZİK with al 1000, sat 1200 and miktar 2; expected figures below, such as the
        // total of 2.400, follow from these three values.
        d().execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, grup, al, sat, miktar) "
                                   "VALUES ('BİLEZİK', '22 ayar bilezik', 15, ?, 'TAKI', 1000, 1200, 2)"),
                    {stok});
    }
    void addRates(double usd, double dm, double has)
    {
        // Value-initialized, so every rate left unset is 0; only USD, DM and HAS get values, all
        // dated today.
        RateValues v{};
        v[USD] = usd;
        v[DM] = dm;
        v[HAS] = has;
        QVERIFY(RateBook(d()).add(today, v).ok());
    }

private Q_SLOTS:
    void init()
    {
        // The clock is fixed at 10:30 on today; strictRegistry is passed to the fixture as it
        // stands.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)), .strictRegistry = true});
        // Valid only until fx.reset(), which is why cleanup clears it first.
        rec = &fx->messages();
    }
    void cleanup()
    {
        // The window goes before the fixture, while the database and messenger it used still
        // exist; if w is already null, deleting it does nothing.
        delete w;
        rec = nullptr;
        fx.reset();
    }

    void opensAsTheStocksWindow()
    {
        QVERIFY(open());
        QCOMPARE(w->windowTitle(), QStringLiteral("Mal ve döviz alışverişlerim + Stoklarım"));
        QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::Stocks)));
        // The page bar is a QListWidget, so pages are chosen by clicking an item's rectangle in
        // its viewport, as a user would.
        QListWidget* bar = w->pageBar();
        QCOMPARE(bar->count(), 4);
        QCOMPARE(bar->item(0)->text(), QStringLiteral("Sattığım mallar"));
        QCOMPARE(bar->item(3)->text(), QStringLiteral("Kapat"));
        QVERIFY(bar->item(2)->flags() & Qt::ItemIsEnabled); // "Stoklarım"
        QVERIFY(w->salesPage()->panelButton()->isEnabled());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("rapor"))->isEnabled());
        // A new window opens on the sales page, dated today, with no code chosen.
        QCOMPARE(w->currentPage(), int(TradeWindow::Sales));
        QCOMPARE(w->salesPage()->dateEdit()->date(), today);
        QVERIFY(w->salesPage()->codeBox()->currentText().isEmpty());
        // The named procedures other windows and menus reach.
        for (const char* p : {"kurdegistir", "satistazele", "giristazele", "tumtazele", "kodtazele", "gruptazele",
                              "dovizhesapla", "maltazele"})
            QVERIFY2(core::WindowRegistry::hasProcedure(w, p), p);
        // "Kapat" on the list bar closes it.
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(bar->item(3)).center());
        // QTRY_VERIFY polls, since the window may close only after the click's events have been
        // handled.
        QTRY_VERIFY(!core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::Stocks)));
    }

    // Choosing a code fills the page from its standard values; a currency
    // without a standard price takes the latest rate and whole units.
    void choosingACodeFillsThePage()
    {
        // A HAS rate of 20.000 lets the gold result below be checked, and five in stock is shown
        // in the stock label.
        addGoods(5);
        addRates(1500, 800, 20000);
        QVERIFY(open());
        TradePage* s = w->salesPage();
        // Typed in lower case; the page is expected to find BİLEZİK and fill in its standard
        // values.
        type(s->codeBox(), QStringLiteral("bilezik"));
        QCOMPARE(s->descriptionBox()->text(), QStringLiteral("22 ayar bilezik"));
        QCOMPARE(s->groupBox()->text(), QStringLiteral("TAKI"));
        QCOMPARE(s->stockLabel()->text(), QStringLiteral("5"));
        QCOMPARE(s->quantityBox()->text(), QStringLiteral("2"));
        QCOMPARE(s->unitValueBox()->text(), QStringLiteral("1.000"));
        QCOMPARE(s->unitPriceBox()->text(), QStringLiteral("1.200"));
        // Worked: quantity 2 × sat 1.200 gives the total 2.400; 2 × al 1.000 gives 2.000 in the
        // first result label, and 2.400 − 2.000 = 400 in the second.
        QCOMPARE(s->totalBox()->text(), QStringLiteral("2.400"));
        QCOMPARE(s->resultLabel(0)->text(), QStringLiteral("2.000"));
        QCOMPARE(s->resultLabel(1)->text(), QStringLiteral("400"));
        QCOMPARE(s->resultLabel(4)->text(), QStringLiteral("0,02")); // 400 / 20.000
        QVERIFY(!s->pricedFromRates());
        // A decimal quantity is taken as typed.
        type(s->quantityBox(), QStringLiteral("1.5"));
        // The typed dot is shown as the decimal comma, and the total becomes 1,5 × 1.200 = 1.800.
        QCOMPARE(s->quantityBox()->text(), QStringLiteral("1,5"));
        QCOMPARE(s->totalBox()->text(), QStringLiteral("1.800"));
        // A typed total sets the unit price.
        type(s->totalBox(), QStringLiteral("3000"));
        // 3.000 / 1,5 = 2.000 per unit, and the second result becomes 3.000 − 1,5 × 1.000 = 1.500.
        QCOMPARE(s->unitPriceBox()->text(), QStringLiteral("2.000"));
        QCOMPARE(s->resultLabel(1)->text(), QStringLiteral("1.500"));

        TradePage* p = w->purchasesPage();
        // Clicking item 1 of the page bar switches to the purchases page.
        QTest::mouseClick(w->pageBar()->viewport(), Qt::LeftButton, {},
                          w->pageBar()->visualItemRect(w->pageBar()->item(1)).center());
        QCOMPARE(w->currentPage(), int(TradeWindow::Purchases));
        type(p->codeBox(), QStringLiteral("usd"));
        // USD has no standard price, so value and price both come from the USD rate of 1.500 added
        // above; 100 units then total 100 × 1.500 = 150.000.
        QVERIFY(p->pricedFromRates());
        QCOMPARE(p->unitValueBox()->text(), QStringLiteral("1.500"));
        QCOMPARE(p->unitPriceBox()->text(), QStringLiteral("1.500"));
        // Whole units: the decimal comma empties the box.
        type(p->quantityBox(), QStringLiteral("100"));
        QCOMPARE(p->totalBox()->text(), QStringLiteral("150.000"));
        QTest::keyClick(p->quantityBox(), Qt::Key_Comma);
        QVERIFY(p->quantityBox()->text().isEmpty());
        // With no quantity left, the total drops to 0.
        QCOMPARE(p->totalBox()->text(), QStringLiteral("0"));
        // Text in a money box is refused; the total box shows "0".
        type(p->totalBox(), QStringLiteral("x"));
        QCOMPARE(p->totalBox()->text(), QStringLiteral("0"));
        // A trailing comma is refused as well, leaving the unit price box empty rather than
        // holding "12".
        type(p->unitPriceBox(), QStringLiteral("12,"));
        QVERIFY(p->unitPriceBox()->text().isEmpty());
    }

    // A sale through the boxes: its row, the stock, the posting, the list.
    void aSaleIsStoredFromTheBoxes()
    {
        addGoods(5);
        QVERIFY(open());
        TradePage* s = w->salesPage();
        // Here the code is typed exactly, in upper case with its dotted İ.
        type(s->codeBox(), QStringLiteral("BİLEZİK"));
        type(s->quantityBox(), QStringLiteral("2,5"));
        type(s->unitPriceBox(), QStringLiteral("1200"));
        s->noteBox()->setPlainText(QStringLiteral("kuyumcuya"));
        click(s->saveButton());
        QCOMPARE(count(QStringLiteral("satis")), 1);
        QCOMPARE(stok(QStringLiteral("BİLEZİK")), 2.5);
        // Worked: 2,5 units × 1.200 = 3.000 is recorded as giren, and the stock goes from 5 to
        // 2,5.
        QCOMPARE(d().scalar(QStringLiteral("SELECT giren FROM kasa")).toDouble(), 3000.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT aciklama FROM kasa")).toString(),
                 QStringLiteral("BİLEZİK kodlu maldan 2,5 birim satış."));
        // The list shows the new row at its end; the page is empty again.
        QCOMPARE(s->model()->rowCount(), 1);
        // The new row is selected as well as listed.
        QCOMPARE(s->list()->currentIndex().row(), 0);
        QVERIFY(s->codeBox()->currentText().isEmpty());
        QVERIFY(s->noteBox()->toPlainText().isEmpty());
        QCOMPARE(s->totalBox()->text(), QStringLiteral("0"));

        // One unit more than the stock is refused with its message.
        type(s->codeBox(), QStringLiteral("BİLEZİK"));
        type(s->quantityBox(), QStringLiteral("3"));
        click(s->saveButton());
        // The message quotes both the 2,5 left and the 3 asked for.
        QCOMPARE(lastTitle(), QStringLiteral("Stok hatası"));
        QCOMPARE(rec->lastText(),
                 QStringLiteral("Stoklarınızda BİLEZİK kodlu maldan 2,5 birim var. Ancak siz 3 birim çıkış yapmaya "
                                "çalışıyorsunuz.  Stoklarınızda yer alan değerden fazla satış yapmanıza izin verilmiyor..."));
        QCOMPARE(count(QStringLiteral("satis")), 1);
        // The whole stock is accepted.
        type(s->quantityBox(), QStringLiteral("2,5"));
        click(s->saveButton());
        QCOMPARE(count(QStringLiteral("satis")), 2);
        QCOMPARE(stok(QStringLiteral("BİLEZİK")), 0.0);
    }

    // Each row gives the code and quantity put in the boxes and the title and text of the last
    // message expected; a zero quantity gets the same message as an empty one.
    void badEntriesGetTheirMessages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("adet");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("no code") << "" << "1" << "Bilgi giris hatası" << "Stok kodunu girmediniz.";
        QTest::newRow("unknown code") << "YOK" << "1" << "Hata"
                                      << "YOK kodlu mal programa tanıtılmadığı için işlem yapmanıza izin verilmiyor. "
                                         "Lütfen geçerli bir kod girin veya listeden seçin... ";
        QTest::newRow("no quantity") << "BİLEZİK" << "" << "Bilgi giris hatası"
                                     << "Lütfen miktar kutucuğunu boş bırakmayın veya geçerli değer girin...";
        QTest::newRow("zero quantity") << "BİLEZİK" << "0" << "Bilgi giris hatası"
                                       << "Lütfen miktar kutucuğunu boş bırakmayın veya geçerli değer girin...";
    }
    void badEntriesGetTheirMessages()
    {
        QFETCH(QString, code);
        QFETCH(QString, adet);
        QFETCH(QString, title);
        QFETCH(QString, text);
        addGoods(5);
        QVERIFY(open());
        TradePage* s = w->salesPage();
        // The boxes are filled directly, without typing, and kaydet is called instead of clicking,
        // so no key handling runs before the checks.
        s->codeBox()->setEditText(code);
        s->quantityBox()->setText(adet);
        // A nonzero total keeps the zero-amount question, seen in questionsBeforeAPurchase, out of
        // the way.
        s->totalBox()->setText(QStringLiteral("100"));
        // Cleared so that lastTitle reflects only what kaydet showed.
        rec->clear();
        s->kaydet();
        QCOMPARE(lastTitle(), title);
        QCOMPARE(rec->lastText(), text);
        // A refusal must leave neither a sale row nor a cash posting.
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
    }

    // A number too large to store exactly is refused before anything is written.
    void aValueTooLargeIsRefused()
    {
        addGoods(0);
        QVERIFY(open());
        TradePage* p = w->purchasesPage();
        p->codeBox()->setEditText(QStringLiteral("BİLEZİK"));
        // Nineteen nines exceeds both 2^53, the limit for exact whole numbers in a double, and the
        // largest qint64.
        p->quantityBox()->setText(QStringLiteral("9999999999999999999"));
        p->totalBox()->setText(QStringLiteral("100"));
        p->kaydet();
        QCOMPARE(lastTitle(), QStringLiteral("Hata"));
        QCOMPARE(rec->lastText(),
                 QStringLiteral("Hatalı işlem !!!...\rBilgileri değiştirirken hatalı işlem yapmış olabilirsiniz. "));
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        // The stock of 0 set by addGoods is left unchanged.
        QCOMPARE(stok(QStringLiteral("BİLEZİK")), 0.0);
    }

    // The loss question follows the profit in TL: asked without any gold
    // rate; "Hayır" stores nothing.
    void aLossIsAskedAboutWithoutAGoldRate()
    {
        addGoods(5);
        QVERIFY(open());
        TradePage* s = w->salesPage();
        type(s->codeBox(), QStringLiteral("BİLEZİK"));
        // The quantity stays at the standard 2, so the total is 2 × 900 = 1.800 against a value of
        // 2 × 1.000 = 2.000, a result of −200.
        type(s->unitPriceBox(), QStringLiteral("900"));
        QCOMPARE(s->resultLabel(1)->text(), QStringLiteral("-200"));
        // No rates were added, so the gold result is 0 and the question depends only on the TL
        // result.
        QCOMPARE(s->resultLabel(4)->text(), QStringLiteral("0"));
        // answers holds the replies given to the questions in turn; here the only one declines.
        rec->answers = {Answer::No};
        click(s->saveButton());
        QCOMPARE(rec->lastText(), QStringLiteral("Bu satıştan zarar ediyorsunuz...\rYine de bu kaydı girmek istiyor musunuz ?..."));
        QCOMPARE(count(QStringLiteral("satis")), 0);
        // Asked again, "Evet" lets the same entry be stored.
        rec->answers = {Answer::Yes};
        click(s->saveButton());
        QCOMPARE(count(QStringLiteral("satis")), 1);
    }

    // A zero amount is asked about; a past date is asked about too.
    void questionsBeforeAPurchase()
    {
        addGoods(0);
        QVERIFY(open());
        TradePage* p = w->purchasesPage();
        // Yesterday's date brings the date question first, which takes the first queued answer.
        p->dateEdit()->setDate(today.addDays(-1));
        p->codeBox()->setEditText(QStringLiteral("BİLEZİK"));
        p->totalBox()->setText(QStringLiteral("0"));
        // "Evet" to the date, then "Hayır" to leaving the amount empty, so nothing is stored.
        rec->answers = {Answer::Yes, Answer::No};
        p->kaydet();
        QCOMPARE(rec->messages().at(0).title, QStringLiteral("Tarihi onayla"));
        QCOMPARE(rec->lastText(),
                 QStringLiteral("Aldığınız mal için ödediğiniz rakamı tutar kutucuğuna girmediniz.Dilerseniz bu kutucuğu "
                                "boş bırakabilirsiniz. Ancak kasa hesaplarınızın sağlıklı olması açısından bu kutucuğu "
                                "boş bırakmamanızı öneririz.\rTutar kutucuğu boş bırakılsın mı ?..."));
        QCOMPARE(count(QStringLiteral("satis")), 0);
        rec->answers = {Answer::Yes, Answer::Yes};
        p->kaydet();
        // The quantity box was never set, so the 2 units stored come from the code's standard
        // miktar filled when the code was set; a zero amount adds no kasa row.
        QCOMPARE(count(QStringLiteral("satis")), 1);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(stok(QStringLiteral("BİLEZİK")), 2.0);
    }

    // Correction: the code may not change; the amount posts its difference.
    // Deletion: the list goes to the first remaining row of the date.
    void correctionAndDeletion()
    {
        addGoods(0);
        QVERIFY(open());
        TradePage* p = w->purchasesPage();
        // Entries are made through Trade directly, and w->giristazele() then reloads the purchases
        // list.
        const Trade t(TradeKind::purchases(), d());
        auto buy = [&](const QDate& on, const QString& tutar) {
            TradeInput in;
            in.tarih = on;
            in.code = QStringLiteral("BİLEZİK");
            in.adet = QStringLiteral("1");
            in.tutar = tutar;
            // iscilik and birim get the same text as tutar.
            in.iscilik = in.birim = tutar;
            return t.save(in).rowid;
        };
        const QDate earlier = today.addDays(-2);
        // a and b share a date two days back, 03.03.2001; the third entry is today's.
        const qint64 a = buy(earlier, QStringLiteral("1.000"));
        const qint64 b = buy(earlier, QStringLiteral("2.000"));
        buy(today, QStringLiteral("3.000"));
        w->giristazele();
        QCOMPARE(p->model()->rowCount(), 3);

        // Show the first row, change its code: refused, shown again.
        p->list()->setCurrentIndex(p->model()->index(0, 0));
        QCOMPARE(p->codeBox()->currentText(), QStringLiteral("BİLEZİK"));
        p->codeBox()->setEditText(QStringLiteral("USD"));
        // The stored code BİLEZİK differs from the typed USD, so the correction is refused and the
        // box shows BİLEZİK again.
        p->duzelt();
        QCOMPARE(lastTitle(), QStringLiteral("Stok kodu hatası"));
        QVERIFY(rec->lastText().contains(QStringLiteral("Önceki kayıtta BİLEZİK kodunu kullandınız ve bunu USD ile")));
        QCOMPARE(p->codeBox()->currentText(), QStringLiteral("BİLEZİK"));

        // Raise the amount: one posting of the difference, dated today.
        p->totalBox()->setText(QStringLiteral("1.500"));
        p->duzelt();
        QCOMPARE(t.entry(a)->tutar, std::optional<double>(1500));
        // Worked: 1.500 − 1.000 = 500, recorded as cikan in the latest kasa row.
        QCOMPARE(d().scalar(QStringLiteral("SELECT cikan FROM kasa ORDER BY rowid DESC LIMIT 1")).toDouble(), 500.0);
        QCOMPARE(p->list()->currentIndex().row(), 0); // the page keeps the changed row

        // Delete it: "Hayır" is the default; "Evet" deletes and reverses.
        rec->answers = {Answer::Yes};
        p->sil();
        QCOMPARE(rec->entries.last().defaultAnswer, Answer::No);
        // The question opens with the deleted row's date, 03.03.2001, and its code.
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Tarih..........: 03.03.2001\rStok kodu.: BİLEZİK\r")));
        QVERIFY(!t.entry(a));
        // The whole stored amount of 1.500 comes back as giren in a new kasa row.
        QCOMPARE(d().scalar(QStringLiteral("SELECT giren FROM kasa ORDER BY rowid DESC LIMIT 1")).toDouble(), 1500.0);
        QVERIFY(d().scalar(QStringLiteral("SELECT aciklama FROM kasa ORDER BY rowid DESC LIMIT 1"))
                    .toString()
                    .endsWith(QStringLiteral(" Mal alış kaydının silinmesi sonucu kasaya giren.")));
        // At the first remaining row of the deleted one's date, boxes empty.
        QCOMPARE(p->currentEntry()->rowid, b);
        QVERIFY(p->codeBox()->currentText().isEmpty());
        QCOMPARE(p->dateEdit()->date(), today);
        // Three purchases of 1 unit each, less the deleted one, leave 2; the correction did not
        // change the quantity.
        QCOMPARE(stok(QStringLiteral("BİLEZİK")), 2.0);
    }

    void authorityGuardsCorrectionsAndDeletions()
    {
        addGoods(0);
        QVERIFY(open());
        TradePage* p = w->purchasesPage();
        TradeInput in;
        in.tarih = today;
        in.code = QStringLiteral("BİLEZİK");
        in.adet = QStringLiteral("1");
        in.tutar = QStringLiteral("100");
        const qint64 id = Trade(TradeKind::purchases(), d()).save(in).rowid;
        w->giristazele();
        // With a password and both settings on, the prompt is expected before each correction and
        // each deletion.
        core::app().authorityPassword = QStringLiteral("x");
        core::Settings().setValue("authority", "correcterase", "1");
        core::Settings().setValue("authority", "correcterase2", "1");
        int prompts = 0;
        // The prompt counts its calls and denies authority every time, so both duzelt and sil must
        // stop without changes.
        core::setAuthorityPrompt([&] {
            ++prompts;
            core::app().authorityGranted = false;
        });
        p->totalBox()->setText(QStringLiteral("500"));
        p->duzelt();
        p->sil();
        QCOMPARE(prompts, 2);
        // The stored amount stays 100, not the 500 typed.
        QCOMPARE(Trade(TradeKind::purchases(), d()).entry(id)->tutar, std::optional<double>(100));
        // Reset so the prompt does not carry over into later tests.
        core::setAuthorityPrompt({});
    }

    // Searches: a shown amount is searched as its number; quotes and "%"
    // are plain text; nothing found brings the full list back.
    void searchesFromTheBoxes()
    {
        addGoods(10);
        QVERIFY(open());
        TradePage* s = w->salesPage();
        const Trade t(TradeKind::sales(), d());
        // Two rows share the amount 1.500; the first note holds a single quote, double quotes and
        // a percent sign.
        for (const auto& [tutar, note] : {std::pair{"1.500", "o'nun \"ilk\" %50"}, std::pair{"700", "diğer"},
                                          std::pair{"1.500", "son"}}) {
            TradeInput in;
            in.tarih = today;
            in.code = QStringLiteral("BİLEZİK");
            in.adet = QStringLiteral("1");
            in.tutar = QString::fromUtf8(tutar);
            in.aciklama = QString::fromUtf8(note);
            QVERIFY(t.save(in).ok());
        }
        w->satistazele();
        s->totalBox()->setText(QStringLiteral("1.500"));
        // F3 searches by the total box; the shown "1.500" must match the stored number 1500, which
        // gives the two rows.
        QTest::keyClick(s->totalBox(), Qt::Key_F3);
        QCOMPARE(s->model()->rowCount(), 2);
        s->noteBox()->setPlainText(QStringLiteral("'nun \"ilk\" %"));
        // F4 searches by the note, and the text with quotes and "%" matches only the first note.
        QTest::keyClick(s->noteBox(), Qt::Key_F4);
        QCOMPARE(s->model()->rowCount(), 1);
        QCOMPARE(s->currentEntry()->aciklama, std::optional<QString>(QStringLiteral("o'nun \"ilk\" %50")));
        rec->clear();
        // Taken as wildcards, "%_" would match every note; as plain text it matches none, so
        // "Kayıt yok" is shown and all three rows return.
        s->noteBox()->setPlainText(QStringLiteral("%_"));
        QTest::keyClick(s->noteBox(), Qt::Key_F4);
        QCOMPARE(lastTitle(), QStringLiteral("Kayıt yok"));
        QCOMPARE(s->model()->rowCount(), 3);
    }

    // Movements written by other pages reach the open window.
    void otherPagesMovementsAreShown()
    {
        addGoods(4);
        QVERIFY(open());
        StockRow r;
        r.tarih = today;
        r.stokkodu = QStringLiteral("BİLEZİK");
        r.adet = 1;
        r.tutar = 0;
        // A row written with these kasa and yer values is expected on the sales list only.
        r.kasa = QStringLiteral("1");
        r.yer = QStringLiteral("-");
        QVERIFY(StockLedger(d()).move(r).rowid > 0);
        // Lets the ledger's notice reach the open window before the lists are counted.
        QApplication::processEvents();
        QCOMPARE(w->salesPage()->model()->rowCount(), 1);
        QCOMPARE(w->purchasesPage()->model()->rowCount(), 0);
    }

    void tabFollowsTheVisualOrder()
    {
        QVERIFY(open());
        TradePage* s = w->salesPage();
        // The widgets in their expected Tab order, from the date to the list.
        const QList<QWidget*> boxes = {s->dateEdit(), s->codeBox(), s->quantityBox(), s->unitValueBox(),
                                       s->unitPriceBox(), s->totalBox(), s->noCashBox(), s->noteBox(),
                                       s->saveButton(), s->changeButton(), s->list()};
        s->dateEdit()->setFocus();
        // The object names met while tabbing must equal the boxes' names, in the same order.
        QCOMPARE(testkit::tabWalk(w, boxes, 40), testkit::objectNames(boxes));
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestTradeWindow)
#include "test_tradewindow.moc"
