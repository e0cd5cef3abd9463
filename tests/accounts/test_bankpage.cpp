// The "Banka işlemleri" page of the accounts window driven through its real
// widgets, offscreen, with a recording messenger and a fixed clock: the
// controls and captions, saves with their questions and refusals, the
// balances, corrections, deletions, compression with its guard, the sort
// pop-up and the direction listings.

#include "accounts/Banks.h"
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/BankModel.h"
#include "accounts/gui/BankPage.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/gui/widgets/AmountEdit.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "trade/StockLedger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;
using core::Answer;
using core::RecordingMessenger;

// Each test builds a fresh fixture in init(), opens the accounts window on its bank page, and
// drives it with the recording messenger answering questions.
class TestBankPage : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the current fixture's messenger and is reset with it.
    RecordingMessenger* rec = nullptr;
    // QPointer, so deleting a window that is already destroyed does nothing.
    QPointer<AccountsWindow> w;
    BankPage* p = nullptr;
    // Fixed clock date: saves dated today raise no date question.
    const QDate today{2001, 3, 5};

    db::Database& d() { return core::app().jetDatabase; }
    // Row count of a table, used to prove that refusals write nothing.
    int count(const QString& table) { return d().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }

    // Waits until the window is exposed and processes events so its first activation runs. The
    // empty rate table's message is then cleared, so it never shows up in a test's messages.
    // Abanka switches to the bank page.
    bool open()
    {
        w = new AccountsWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        QApplication::processEvents();
        rec->clear(); // the empty rate table's message at the first activation
        w->Abanka();
        p = w->bankPage();
        return p->isVisible();
    }
    // Sets every input and dates the entry today. Events are processed so that slots reacting to
    // the edits, such as captions and balances, have run before a click.
    void fill(const QString& bank, const QString& code, const QString& amount, bool deposit, bool ticked)
    {
        p->bankBox()->setEditText(bank);
        p->currencyBox()->setEditText(code);
        (deposit ? p->depositOption() : p->withdrawalOption())->setChecked(true);
        p->amountBox()->setText(amount);
        p->moveBox()->setChecked(ticked);
        p->dateEdit()->setDate(today);
        QApplication::processEvents();
    }
    // Fails with the button's name when it is missing, disabled or hidden; a real mouse click
    // would ignore such a button.
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b && b->isEnabled() && b->isVisible(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Saves through Banks directly, bypassing the page, so no questions are asked; the save must
    // report no problem.
    void save(const QString& bank, const QString& code, double amount, bool deposit, bool ticked)
    {
        BankInput in;
        in.banka = bank;
        in.currency = code;
        in.amount = amount;
        in.deposit = deposit;
        in.tarih = today;
        in.moveStock = ticked;
        QCOMPARE(Banks(d()).save(in).problem, BankProblem::None);
    }

private Q_SLOTS:
    // Sets the USD stock to 500: the "beyond the stock" row asks for 600, and a 200 withdrawal
    // raises it to 700.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true,
                                                   .strictRegistry = true,
                                                   .authorityPrompt = true});
        rec = &fx->messages();
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 500 WHERE stokkodu = 'USD'"));
    }
    // Deletes the window before resetting the fixture, and clears the raw pointers so none outlive
    // it.
    void cleanup()
    {
        delete w;
        p = nullptr;
        rec = nullptr;
        fx.reset();
    }

    // The page from the menu's procedure: its boxes, captions, list and keys.
    void controlsAndCaptions()
    {
        QVERIFY(open());
        QCOMPARE(w->currentPage(), int(AccountsWindow::Banks));
        QVERIFY(p->bankBox()->hasFocus());
        QStringList codes;
        for (int i = 0; i < p->currencyBox()->count(); ++i)
            codes << p->currencyBox()->itemText(i);
        QCOMPARE(codes, (QStringList{"TL", "USD", "DM", "STRL", "JPY", "FFR", "SFR", "AD", "HFL", "DK", "KD", "ASL",
                                     "IL", "BFR", "ECU"}));
        QStringList headers;
        for (int i = 0; i < p->model()->columnCount(); ++i)
            headers << p->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // The fifth column has an empty heading.
        QCOMPARE(headers, (QStringList{"Banka adı", "Tarih", "Miktar", "Kur", "", "Açıklama"}));
        QCOMPARE(p->moveBox()->text(), QStringLiteral("Kasa veya dövi&z stoklarından düş"));
        QCOMPARE(p->moveBox()->toolTip(), QStringLiteral("Yatırılan parayı stoklardan düş/düşme"));
        // The withdrawal option rewrites the tick box's caption and tooltip, as well as the amount
        // tooltip.
        p->withdrawalOption()->click();
        QCOMPARE(p->moveBox()->text(), QStringLiteral("Kasa veya dövi&z stoklarına ekle"));
        QCOMPARE(p->moveBox()->toolTip(), QStringLiteral("Çekilen parayı stoklara veya kasaya ekle/ekleme"));
        QVERIFY(p->amountBox()->toolTip().startsWith(QStringLiteral("Çekilen para")));
        QCOMPARE(p->bankBalance()->toolTip(), QStringLiteral("Seçilen bankanın seçilen kur bakiyesi"));
        QCOMPARE(p->allBalance()->toolTip(), QStringLiteral("Tüm bankaların seçilen kur bakiyesi"));
        // A typed code is upper-cased.
        p->currencyBox()->setEditText(QStringLiteral("usd"));
        QCOMPARE(p->currencyBox()->currentText(), QStringLiteral("USD"));
        // The report button waits for the reports window.
        QVERIFY(!p->reportButton()->isEnabled());
        // Every command a key of its own; Tab follows the page as it is read.
        QHash<QChar, QString> keys;
        // Buttons without text must carry an accessible name and a shortcut. A texted button's key
        // is the letter after '&' (the first letter when there is none), lower-cased, and no two
        // buttons may share it.
        for (QPushButton* b : p->findChildren<QPushButton*>()) {
            if (b->text().isEmpty()) {
                QVERIFY2(!b->accessibleName().isEmpty() && !b->shortcut().isEmpty(), qPrintable(b->objectName()));
                continue;
            }
            const QChar c = b->text().at(b->text().indexOf(QLatin1Char('&')) + 1).toLower();
            QVERIFY2(!keys.contains(c), qPrintable(keys.value(c) + " / " + b->text()));
            keys.insert(c, b->text());
        }
        // Tab enters an exclusive radio group at its checked button, so the deposit option must be
        // checked to be the third stop.
        p->depositOption()->setChecked(true);
        const QList<QWidget*> boxes = {p->bankBox(), p->dateEdit(), p->depositOption(), p->amountBox(),
                                       p->currencyBox(), p->moveBox(), p->descriptionBox(), p->list()};
        p->bankBox()->setFocus();
        // Walks focus with Tab for at most 60 steps and compares the order by object name.
        QCOMPARE(testkit::tabWalk(w, boxes, 60).join(QLatin1Char(',')), testkit::objectNames(boxes).join(QLatin1Char(',')));
    }

    // A ticked TL deposit: the row, the cash posting, the balances and the
    // fresh entry for the same bank.
    void tickedDeposit()
    {
        // Unticked and at another bank: no cash row, but it counts in the all-banks balance 1000 +
        // 400 = 1.400.
        save(QStringLiteral("Akbank"), QStringLiteral("TL"), 400, true, false);
        QVERIFY(open());
        // Surrounding spaces are trimmed from the bank name.
        fill(QStringLiteral("  Ziraat "), QStringLiteral("TL"), QStringLiteral("1000"), true, true);
        click("bankakaydet");
        // A ticked TL deposit dated today raises no question.
        QCOMPARE(rec->entries.size(), 0);
        QCOMPARE(count(QStringLiteral("banka")), 2);
        // The deposit takes 1000 out of cash, posted under "Bankalar".
        QCOMPARE(d().scalar(QStringLiteral("SELECT cikan FROM kasa")).toDouble(), 1000.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT dosya FROM kasa")).toString(), QStringLiteral("Bankalar"));
        QCOMPARE(p->bankBox()->currentText(), QStringLiteral("Ziraat"));
        QVERIFY(p->bankBox()->findText(QStringLiteral("Ziraat")) >= 0);
        QVERIFY(p->amountBox()->text().isEmpty());
        QCOMPARE(p->currencyBox()->currentText(), QStringLiteral("TL"));
        QCOMPARE(p->bankBalance()->text(), QStringLiteral("1.000"));
        QCOMPARE(p->allBalance()->text(), QStringLiteral("1.400"));
        // An empty bank empties both balances.
        p->bankBox()->setEditText(QString());
        QVERIFY(p->bankBalance()->text().isEmpty());
        QVERIFY(p->allBalance()->text().isEmpty());
    }

    // Refusals and questions answered No leave the tables unchanged.
    void refusalsAndQuestions_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("said");
        // A name of spaces counts as no bank.
        QTest::newRow("no bank") << " " << "TL" << "5" << true << true
                                 << "Lütfen banka adını girin veya listeden seçin...";
        QTest::newRow("no amount") << "A" << "TL" << "" << true << true << "Lütfen yatırılan miktarı girin...";
        // A zero amount is refused like an empty one.
        QTest::newRow("zero withdrawal") << "A" << "TL" << "0" << false << true << "Lütfen çekilen miktarı girin...";
        // An unknown code is refused only when the box is ticked.
        QTest::newRow("unknown ticked code")
            << "A" << "XYZ" << "5" << true << true
            << "' XYZ ' adlı bir döviz kodu kayıtlarınızda yok. Kasa veya döviz stoklarınızı etkileyecek bir işlem için "
               "lütfen listeden TL veya bir döviz kodu seçin; stokları etkilemeyecek bir işlem için ' Kasa veya döviz "
               "stoklarından düş ' seçeneğindeki işareti kaldırın...";
        // 600 asked against the 500 in stock.
        QTest::newRow("beyond the stock")
            << "A" << "USD" << "600" << true << true
            << "USD stoklarınızda 500 adet olduğu halde 600 adet para yatırmaya çalışıyorsunuz.\r\rLütfen hesaplarınızı "
               "kontrol edin. Eğer bu para yatırma işleminin döviz stoklarınızı etkilemesini istemiyorsanız lütfen ' Kasa "
               "veya döviz stoklarından düş ' seçeneğindeki işareti kaldırın...";
        // A new bank A has a balance of 0, so the withdrawal is asked about.
        QTest::newRow("beyond the balance")
            << "A" << "TL" << "50" << false << true
            << "Bu banka hesabında 0 TL olduğu halde 50 TL çekmek istiyorsunuz...\r\rİşleme devam etmek istiyor "
               "musunuz?...";
        // Unticked deposits are confirmed; 1250 is shown as "1.250".
        QTest::newRow("clear box")
            << "A" << "DM" << "1250" << true << false
            << "A bankasına 1.250 DM yatıracaksınız.\r\rYatıracağınız bu para DÖVİZ STOKLARINIZI VEYA KASA HESAPLARINIZI "
               "ETKİLEMEYECEK.\r\rİşleme devam etmek istediğinize emin misiniz ?...";
    }
    void refusalsAndQuestions()
    {
        QFETCH(QString, bank);
        QFETCH(QString, code);
        QFETCH(QString, amount);
        QFETCH(bool, deposit);
        QFETCH(bool, ticked);
        QFETCH(QString, said);
        QVERIFY(open());
        fill(bank, code, amount, deposit, ticked);
        // Every question is answered No.
        rec->answers = {Answer::No};
        click("bankakaydet");
        QCOMPARE(rec->lastText(), said);
        // Whether refused or declined, no table gains a row and the USD stock stays at 500.
        QCOMPARE(count(QStringLiteral("banka")) + count(QStringLiteral("kasa")) + count(QStringLiteral("satis")), 0);
        QCOMPARE(trade::StockLedger(d()).stock(QStringLiteral("USD")), 500.0);
    }

    // A date other than today is asked about; No writes nothing.
    void pastDateAsked()
    {
        QVERIFY(open());
        fill(QStringLiteral("A"), QStringLiteral("TL"), QStringLiteral("5"), true, true);
        // Three days back: exactly one question, and No saves nothing.
        p->dateEdit()->setDate(today.addDays(-3));
        rec->answers = {Answer::No};
        click("bankakaydet");
        QCOMPARE(rec->entries.size(), 1);
        QCOMPARE(count(QStringLiteral("banka")), 0);
    }

    // A ticked USD withdrawal, then its deletion once the dollars are gone
    // (refused), and again with them back (the stock reversed).
    void withdrawalAndItsDeletion()
    {
        save(QStringLiteral("Garanti"), QStringLiteral("USD"), 300, true, false);
        QVERIFY(open());
        // A ticked USD withdrawal adds 200 to the stock (500 to 700) and records a "+" row in
        // satis.
        fill(QStringLiteral("Garanti"), QStringLiteral("USD"), QStringLiteral("200"), false, true);
        click("bankakaydet");
        QCOMPARE(trade::StockLedger(d()).stock(QStringLiteral("USD")), 700.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT yer FROM satis")).toString(), QStringLiteral("+"));
        // With 150 in stock, undoing the 200 would leave -50, so deletion is refused; relist
        // reloads the list.
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 150 WHERE stokkodu = 'USD'"));
        p->relist();
        rec->clear();
        click("bankasil");
        QCOMPARE(rec->lastText(), QStringLiteral("Bu silme işlem USD stoklarınızı negatif değere düşüreceğinden işleme "
                                                 "devam edilemiyor. \r\rLütfen hesaplarınızı kontrol edin."));
        QCOMPARE(count(QStringLiteral("banka")), 2);
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 700 WHERE stokkodu = 'USD'"));
        rec->clear();
        rec->answers = {Answer::Yes};
        // The confirmation defaults to No. Deleting reverses the stock from 700 to 500 and clears
        // the bank box.
        click("bankasil");
        QCOMPARE(rec->entries.size(), 1);
        QCOMPARE(rec->entries[0].text,
                 QStringLiteral("Garanti bankasına ait bu para çekme kaydını silmek istediğinize emin misiniz ?..."));
        QCOMPARE(rec->entries[0].defaultAnswer, Answer::No);
        QCOMPARE(count(QStringLiteral("banka")), 1);
        QCOMPARE(trade::StockLedger(d()).stock(QStringLiteral("USD")), 500.0);
        QVERIFY(p->bankBox()->currentText().isEmpty());
    }

    // A correction rewrites bank, date and description only.
    void correction()
    {
        // A ticked deposit, so one cash row exists.
        save(QStringLiteral("Akbank"), QStringLiteral("TL"), 400, true, true);
        QVERIFY(open());
        p->bankBox()->setEditText(QStringLiteral("Yapı Kredi"));
        // The amount edit is ignored by the correction: 400 stays, and the cash row is not
        // touched.
        p->amountBox()->setText(QStringLiteral("999"));
        p->descriptionBox()->setText(QStringLiteral("not"));
        rec->answers = {Answer::Yes};
        click("bankaduzelt");
        QCOMPARE(rec->entries.size(), 1);
        QCOMPARE(rec->entries[0].title, QStringLiteral("Düzeltmeyi onayla"));
        QVERIFY(rec->entries[0].text.startsWith(QStringLiteral("Akbank bankası adına yaptığınız bu kayıtta")));
        const BankEntry e = Banks(d()).rows(BankFilter::all()).first();
        QCOMPARE(e.banka, QStringLiteral("Yapı Kredi"));
        QCOMPARE(e.miktar, 400.0);
        QCOMPARE(e.aciklama.value_or(QString()), QStringLiteral("not"));
        QCOMPARE(count(QStringLiteral("kasa")), 1);
    }

    // Compression keeps the balance with one row; it needs a bank and the
    // authority that deletion needs.
    void compress()
    {
        // İş has DM +100 and -400 (net -300) and a separate TL row.
        save(QStringLiteral("İş"), QStringLiteral("DM"), 100, true, false);
        save(QStringLiteral("İş"), QStringLiteral("DM"), 400, false, false);
        save(QStringLiteral("İş"), QStringLiteral("TL"), 50, true, false);
        QVERIFY(open());
        // Compression without a chosen bank is refused.
        click("bankasikistir");
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen bir banka adı seçin."));

        // With a password and the CorrectErase2 setting, compression asks for the same authority
        // as deletion; refusing it leaves all 3 rows.
        core::app().authorityPassword = QStringLiteral("patron");
        core::Settings().set(core::keys::AuthorityCorrectErase2, true);
        fx->authorityAnswers = {false};
        // Lower-case typing still reaches İş's DM rows.
        p->bankBox()->setEditText(QStringLiteral("iş"));
        p->currencyBox()->setEditText(QStringLiteral("dm"));
        rec->clear();
        click("bankasikistir");
        QCOMPARE(fx->authorityPrompts(), 1);
        QCOMPARE(count(QStringLiteral("banka")), 3);

        fx->authorityAnswers = {true};
        rec->answers = {Answer::Yes};
        click("bankasikistir");
        QCOMPARE(rec->lastText(), QStringLiteral("İşlem tamamlandı"));
        // The two DM rows become one withdrawal of 300; the TL row stays, so 2 rows remain.
        QCOMPARE(count(QStringLiteral("banka")), 2);
        const QList<BankEntry> dm = Banks(d()).rows(BankFilter{QStringLiteral("stokkodu = 'DM'"), {}});
        QCOMPARE(dm.size(), 1);
        QCOMPARE(dm[0].yer, QStringLiteral("-"));
        QCOMPARE(dm[0].miktar, 300.0);
        QCOMPARE(Banks(d()).balance(QStringLiteral("İş"), QStringLiteral("DM")), -300.0);
    }

    // The sort pop-up and the right click on the direction options.
    void sortsAndDirections()
    {
        save(QStringLiteral("B"), QStringLiteral("TL"), 1, true, false);
        save(QStringLiteral("A"), QStringLiteral("USD"), 2, false, false);
        save(QStringLiteral("C"), QStringLiteral("DM"), 3, true, false);
        QVERIFY(open());
        QCOMPARE(p->model()->rowCount(), 3);
        // Menu item 4 narrows the list to A's row alone; item 0 lists all three again.
        w->bankamenu1(4);
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(p->currentEntry()->banka, QStringLiteral("A"));
        w->bankamenu1(0);
        QCOMPARE(p->model()->rowCount(), 3);
        QCOMPARE(p->currentEntry()->banka, QStringLiteral("C"));
        w->bankamenu1(2);
        QCOMPARE(p->currentEntry()->stokkodu, QStringLiteral("USD"));
        // The cancel item leaves the current entry as it was.
        w->bankamenu1(6); // "İptal"
        QCOMPARE(p->currentEntry()->stokkodu, QStringLiteral("USD"));
        p->depositOption()->setChecked(true);
        // A right click on the withdrawal option, with deposit checked, lists B and C, both
        // deposits.
        QTest::mouseClick(p->withdrawalOption(), Qt::RightButton);
        QCOMPARE(p->model()->rowCount(), 2);
        QVERIFY(p->currentEntry()->deposit());
        // A search with a quote and a percent sign is plain text.
        p->descriptionBox()->setText(QStringLiteral("a'%"));
        p->descriptionBox()->setFocus();
        QTest::keyClick(p->descriptionBox(), Qt::Key_F4);
        QCOMPARE(p->model()->rowCount(), 3);
    }
};

QTEST_MAIN(TestBankPage)
#include "test_bankpage.moc"
