// The "Cari hesapları" page of the accounts window driven through its real
// widgets, offscreen, with a recording messenger and a fixed clock: the
// controls and their captions, saves with their questions and refusals, the
// due-date reminder, the balance panel and today's values, closing and
// compressing an account, deletions, the sort pop-up and the unit list.

#include "accounts/CurrentAccounts.h"
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/CurrentAccountsModel.h"
#include "accounts/gui/CurrentAccountsPage.h"
#include "accounts/gui/UnitBox.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Settings.h"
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

class TestCurrentAccountsPage : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    RecordingMessenger* rec = nullptr;
    QPointer<AccountsWindow> w;
    CurrentAccountsPage* p = nullptr;
    // Fixed date that init() hands to the fixture as the clock (10:30 on this day) and that fill()
    // and every direct save use as the entry date. Because of this, no entry made here counts as
    // back-dated unless a test moves the date box.
    const QDate today{2001, 3, 5};

    // Every count and scalar check reads core::app().jetDatabase, the same database the page
    // writes to.
    db::Database& d() { return core::app().jetDatabase; }
    int count(const QString& table) { return d().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    QString text(const char* name) { return p->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    // Opens the accounts window and switches it to the current-accounts page. Returns false if the
    // window never gets exposed offscreen or the page is not visible. Callers wrap it in QVERIFY,
    // so the test stops at once if opening fails.
    bool open()
    {
        w = new AccountsWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        // Lets pending show and layout events run before the page switch, so the page starts from
        // a settled window.
        QApplication::processEvents();
        w->Acari();
        // Cached after the switch. Every helper below dereferences p, so open() must run first in
        // each test.
        p = w->currentAccountsPage();
        return p->isVisible();
    }
    // Fills the entry boxes as the user would leave them.
    void fill(const QString& name, const QString& unit, const QString& amount, bool lent, bool ticked,
              const QDate& due = {})
    {
        // The unit is set through UnitBox::setUnit, not by typing. Other tests show it accepts
        // lower-case codes such as "usd" and stores them as "USD".
        p->personBox()->setEditText(name);
        p->unitBox()->setUnit(unit);
        (lent ? p->lentOption() : p->borrowedOption())->setChecked(true);
        p->amountBox()->setText(amount);
        p->moveBox()->setChecked(ticked);
        p->dateEdit()->setDate(today);
        // An invalid QDate, the default, leaves the page with no due date. The reminder test later
        // checks that dueDate() is invalid again after a save.
        p->setDueDate(due);
        // Lets the page react to the new unit and direction (captions, unit name, balance panel)
        // before a button is pressed.
        QApplication::processEvents();
    }
    // Clicks a window button by object name, but only after checking it exists, is enabled and is
    // visible. QVERIFY2 returns only from this helper. The failure is still recorded, and the
    // calling test goes on, so its later checks may report as well.
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b && b->isEnabled() && b->isVisible(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

private Q_SLOTS:
    // Each test gets a fresh fixture. It has no shipped files, a strict window registry and the
    // fixed clock. It seeds one exchange-rate row for today (USD 1000, DM 0) and one ALTIN stock
    // code named "Bilezik" with stock 10. The tests below rely on these numbers: 3 USD shows as
    // 3.000, DM shows "Kur yok", and ALTIN limits apply against 10.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true,
                                                   .strictRegistry = true});
        rec = &fx->messages();
        // DM is stored as 0. balancePanel expects a zero rate to show as "Kur yok", not as a value
        // of 0.
        d().execute(QStringLiteral("INSERT INTO doviz (tarih, USD, DM) VALUES (?, 1000, 0)"), {today});
        d().execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok) VALUES ('ALTIN', 'Bilezik', 50, 10)"));
    }
    void cleanup()
    {
        // w is a QPointer, so if the window has already been destroyed it reads as null and the
        // delete does nothing. The window is deleted before the fixture is reset, so it goes while
        // the state it was opened under still exists.
        delete w;
        p = nullptr;
        rec = nullptr;
        fx.reset();
    }

    // The page from the list bar: its boxes, captions, list and keys.
    void controlsAndCaptions()
    {
        // Right after opening, the person box must have focus and the page must be the
        // current-accounts page.
        QVERIFY(open());
        QCOMPARE(w->currentPage(), int(AccountsWindow::CurrentAccounts));
        QVERIFY(p->personBox()->hasFocus());
        QStringList units;
        for (int i = 0; i < p->unitBox()->count(); ++i)
            units << p->unitBox()->itemText(i);
        // Sixteen entries: TL, USD and DM first, and the seeded ALTIN code last.
        // sortsListsAndUnits relies on this count when it expects a new code at index 16.
        QCOMPARE(units.size(), 16);
        QCOMPARE(units.mid(0, 3), (QStringList{"TL", "USD", "DM"}));
        QCOMPARE(units.last(), QStringLiteral("ALTIN"));
        QCOMPARE(p->unitBox()->unit(), QStringLiteral("TL"));
        QCOMPARE(p->unitName()->text(), QStringLiteral("TÜRK LİRASI"));
        QStringList headers;
        for (int i = 0; i < p->model()->columnCount(); ++i)
            headers << p->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // Seven columns. The fourth header is deliberately empty.
        QCOMPARE(headers, (QStringList{"Adı (Firma adı)", "Kur", "Miktar", "", "İşlem tarihi", "Vade tarihi", "Açıklama"}));

        // The direction changes the captions.
        QCOMPARE(p->amountCaption()->text(), QStringLiteral("Verdiğim mikta&r"));
        QCOMPARE(p->moveBox()->text(), QStringLiteral("Kasa v&eya stoklardan düş"));
        p->borrowedOption()->click();
        QCOMPARE(p->amountCaption()->text(), QStringLiteral("Aldığım mikta&r"));
        QCOMPARE(p->moveBox()->text(), QStringLiteral("Kasa v&eya stoklara ekle"));

        // The balance panel: the toggle and F5 in the person box.
        QVERIFY(p->balancePanel()->isVisible());
        QCOMPARE(p->balancePanel()->title(), QStringLiteral("Aktif cari hesapları"));
        // The toggle hides the panel and changes its own caption. F5 in the person box brings the
        // panel back and restores the caption, so both paths are checked against the same state.
        click("bakiyepanel");
        QVERIFY(!p->balancePanel()->isVisible());
        QCOMPARE(p->panelToggle()->text(), QStringLiteral("&Ê"));
        p->personBox()->setFocus();
        QTest::keyClick(p->personBox(), Qt::Key_F5);
        QVERIFY(p->balancePanel()->isVisible());
        QCOMPARE(p->panelToggle()->text(), QStringLiteral("&Ç"));

        // Report waits for its window; every button a key of its own.
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("carirapor"))->isEnabled());
        QHash<QChar, QString> keys;
        // Every visible button needs a keyboard route. A captioned button must carry a mnemonic,
        // and no two may share one. The letter after the first '&' is lower-cased before the
        // check, so "&A" and "&a" count as a clash. A button with no caption must instead have an
        // accessible name and a shortcut.
        for (QPushButton* b : p->findChildren<QPushButton*>()) {
            if (!b->isVisible())
                continue;
            if (b->text().isEmpty()) {
                QVERIFY2(!b->accessibleName().isEmpty() && !b->shortcut().isEmpty(), qPrintable(b->objectName()));
                continue;
            }
            const QKeySequence k = QKeySequence::mnemonic(b->text());
            QVERIFY2(!k.isEmpty(), qPrintable(b->text()));
            const QChar c = b->text().at(b->text().indexOf(QLatin1Char('&')) + 1).toLower();
            QVERIFY2(!keys.contains(c), qPrintable(keys.value(c) + " / " + b->text()));
            keys.insert(c, b->text());
        }

        // Tab follows the page as it is read.
        const QList<QWidget*> boxes = {p->personBox(), p->unitBox(),  p->amountBox(),      p->lentOption(),
                                       p->moveBox(),   p->dateEdit(), p->dueEdit(),        p->descriptionBox(),
                                       p->usedUnits(), p->list()};
        // Lending is checked before the walk. In an exclusive radio group, Tab stops only on the
        // checked button, so lentOption is the one expected in the list.
        p->personBox()->setFocus();
        p->lentOption()->setChecked(true);
        // The walk starts in the person box. It must visit the listed widgets in reading order,
        // compared by their object names.
        QCOMPARE(testkit::tabWalk(w, boxes, 60).join(QLatin1Char(',')), testkit::objectNames(boxes).join(QLatin1Char(',')));
    }

    // A ticked TL lending with a due date: the row, the cash posting, the
    // reminder question and its rows, today's window opened by the setting.
    void tickedLendingWithReminder()
    {
        // Counts how often the today-list window is created. The factory returns a bare widget, so
        // the page's request is observed without opening the real window.
        int opened = 0;
        gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::TodayList), [&opened] {
            ++opened;
            return new QWidget;
        });
        // Enables the setting under which a saved reminder also opens today's list. The test
        // expects exactly one opening.
        core::Settings().setValue("reminder", "reminderform", "1");
        QVERIFY(open());
        // "1.250" uses a dot as the thousands separator. The kasa row below must show 1250 as
        // cikan, because the entry is ticked and lent.
        fill(QStringLiteral("Ali Veli"), QStringLiteral("TL"), QStringLiteral("1.250"), true, true, QDate(2001, 4, 2));
        // The one queued answer is Yes, for the reminder question. unexpectedQuestions being 0
        // shows no other question was asked. The single recorded entry is titled "Hatırlatmayı
        // onayla".
        rec->answers = {Answer::Yes};
        click("carikaydet");
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(rec->entries.size(), 1);
        QCOMPARE(rec->entries[0].title, QStringLiteral("Hatırlatmayı onayla"));
        QCOMPARE(count(QStringLiteral("cari")), 1);
        QCOMPARE(d().scalar(QStringLiteral("SELECT cikan FROM kasa")).toDouble(), 1250.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT notlar FROM unutma")).toString(),
                 QStringLiteral("Ali Veli kişi veya firma, aldığı 1.250  TL  borcunu ödeyecek !!!"));
        QCOMPARE(d().scalar(QStringLiteral("SELECT kategori FROM unutma")).toInt(), 4);
        QCOMPARE(opened, 1);
        // A fresh entry for the same person, who is now in the list.
        QCOMPARE(p->personBox()->currentText(), QStringLiteral("Ali Veli"));
        QCOMPARE(p->personBox()->findText(QStringLiteral("Ali Veli")), 0);
        QVERIFY(p->amountBox()->text().isEmpty());
        QVERIFY(!p->dueDate().isValid());
        QCOMPARE(p->model()->rowCount(), 1);
        // Clears the factory so later tests do not count into a dead lambda that captured a local
        // variable.
        gui::registerWindowFactory(QString::fromLatin1(core::WindowRegistry::TodayList), {});
    }

    // An amount of zero is refused whatever its spelling, for money and
    // goods alike, and nothing is written.
    void zeroAmountsAreRefused_data()
    {
        // Zero written as "0,00", "0,", "0" or "000", and an empty box, must all give the same
        // refusal. The goods rows use ALTIN, and the money rows use TL.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");
        QTest::newRow("goods 0,00") << "ALTIN" << "0,00";
        QTest::newRow("goods 0,") << "ALTIN" << "0,";
        QTest::newRow("goods 0") << "ALTIN" << "0";
        QTest::newRow("money 000") << "TL" << "000";
        QTest::newRow("empty") << "TL" << "";
    }
    void zeroAmountsAreRefused()
    {
        QFETCH(QString, unit);
        QFETCH(QString, amount);
        QVERIFY(open());
        // The rows use borrowing with the box ticked. For ALTIN, a wrongly accepted save would
        // therefore add stock and write a satis row, and both are checked.
        fill(QStringLiteral("Ali"), unit, amount, false, true);
        click("carikaydet");
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen miktarı girin..."));
        QCOMPARE(count(QStringLiteral("cari")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        // Stock must stay at the seeded 10.
        QCOMPARE(trade::StockLedger(d()).stock(QStringLiteral("ALTIN")), 10.0);
    }

    // Refusals and questions answered No leave the tables unchanged.
    void refusalsAndQuestions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("lent");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("said");
        // A name of only spaces counts as no person.
        QTest::newRow("no person") << "  " << "TL" << "5" << true << true << QDate()
                                   << "Lütfen cari adını (veya firma adını) girin veya listeden seçin...";
        QTest::newRow("unknown unit") << "Ali" << "XYZ" << "5" << true << true << QDate()
                                      << "' XYZ ' adlı bir kur veya stok kodu yok. Lütfen kur listesinden TL, bir döviz "
                                         "veya bir mal kodu seçin...";
        // The due date of 1 March is before the fixed 5 March entry date. This is asked as a
        // question, not refused outright, and here the answer is No.
        QTest::newRow("due before the date") << "Ali" << "TL" << "5" << true << true << QDate(2001, 3, 1)
                                             << "Vade tarihi işlem tarihinden daha eski...\rYine de bu kaydı girmek "
                                                "istiyor musunuz ?...";
        // An unticked box is a question too, because the entry would not touch cash or stock.
        QTest::newRow("clear box") << "Ali" << "TL" << "5" << true << false << QDate()
                                   << "İşlemin kasa veya stoklarınızı etkilememesini istediğinize emin misiniz ?...";
        // Lending 12,5 ALTIN when the stock holds 10 is refused with both amounts in the message.
        // Note that the messages use "\r" as their line break.
        QTest::newRow("beyond the stock") << "Ali" << "ALTIN" << "12,5" << true << true << QDate()
                                          << "ALTIN stoklarınızda 10 adet olduğu halde 12,5 adet borç vermeye "
                                             "çalışıyorsunuz.\r\rLütfen hesaplarınızı kontrol edin. Eğer bu borç verme "
                                             "işleminin mal stoklarınızı etkilemesini istemiyorsanız lütfen ' Kasa veya "
                                             "mal stoklarından düş ' seçeneğindeki işareti kaldırın...";
    }
    void refusalsAndQuestions()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, amount);
        QFETCH(bool, lent);
        QFETCH(bool, ticked);
        QFETCH(QDate, due);
        QFETCH(QString, said);
        QVERIFY(open());
        fill(name, unit, amount, lent, ticked, due);
        // A single No is enough, because each case stops at its first refusal or question. Every
        // table must then be unchanged and the ALTIN stock must stay at 10.
        rec->answers = {Answer::No};
        click("carikaydet");
        QCOMPARE(rec->lastText(), said);
        QCOMPARE(count(QStringLiteral("cari")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QCOMPARE(trade::StockLedger(d()).stock(QStringLiteral("ALTIN")), 10.0);
    }

    // The panel: given, taken, the balance and its caption, today's value
    // at the held rate or "Kur yok", the units the person used.
    void balancePanel()
    {
        // The rows are written through CurrentAccounts directly, not through the page, with
        // moveStock off so no cash or stock rows are involved. The page is opened only afterwards,
        // so it loads them fresh.
        const CurrentAccounts c;
        auto add = [&](const QString& name, const QString& unit, double amount, bool lent) {
            CurrentInput in;
            in.adi = name;
            in.unit = unit;
            in.amount = amount;
            in.lent = lent;
            in.tarih1 = today;
            in.moveStock = false;
            c.save(in);
        };
        add(QStringLiteral("Ali"), QStringLiteral("TL"), 100, true);
        add(QStringLiteral("Ali"), QStringLiteral("TL"), 30, false);
        add(QStringLiteral("Veli"), QStringLiteral("TL"), 200, false);
        add(QStringLiteral("Ali"), QStringLiteral("USD"), 3, true);
        add(QStringLiteral("Ali"), QStringLiteral("DM"), 3, true);
        QVERIFY(open());
        // The name is typed in lower case, yet Ali's rows are found. The value tooltip keeps the
        // text exactly as typed.
        p->personBox()->setEditText(QStringLiteral("ali"));
        p->unitBox()->setUnit(QStringLiteral("TL"));
        QApplication::processEvents();
        // For Ali in TL: given 100, taken 30, so 100 − 30 = 70, shown as a receivable. Today's
        // value in TL is the same 70. The second balance, −130, matches all TL rows together: 100
        // − 30 − 200 (Veli's borrowing). A negative total takes the debt caption.
        QCOMPARE(text("alacaktop"), QStringLiteral("100"));
        QCOMPARE(text("borctop"), QStringLiteral("30"));
        QCOMPARE(text("caribakiye"), QStringLiteral("70"));
        QCOMPARE(text("bakiyeetiketi"), QStringLiteral("Alacağınız :"));
        QCOMPARE(text("bugun"), QStringLiteral("70"));
        QCOMPARE(text("caribakiye1"), QStringLiteral("-130"));
        QCOMPARE(text("bakiyeetiketi1"), QStringLiteral("Borcunuz :"));
        QCOMPARE(text("carikuru"), QStringLiteral("TL"));
        QCOMPARE(p->value(2)->toolTip(), QStringLiteral("ali TL bakiyesi"));
        // Ali has used three units: TL, USD and DM.
        QCOMPARE(p->usedUnits()->count(), 3);
        p->unitBox()->setUnit(QStringLiteral("USD"));
        QApplication::processEvents();
        // Ali's 3 USD at the seeded rate of 1000 gives 3.000, with a dot as the thousands
        // separator.
        QCOMPARE(text("bugun"), QStringLiteral("3.000"));
        // Picking a used unit and pressing "kurual" copies that unit into the unit box. The test
        // relies on DM being the list's first row. DM's stored rate is 0, so both of today's
        // values read "Kur yok".
        p->usedUnits()->setCurrentRow(0); // DM
        click("kurual");
        QCOMPARE(p->unitBox()->unit(), QStringLiteral("DM"));
        QCOMPARE(text("bugun"), QStringLiteral("Kur yok"));
        QCOMPARE(text("bugun1"), QStringLiteral("Kur yok"));
        p->unitBox()->setUnit(QStringLiteral("ALTIN"));
        QApplication::processEvents();
        // No ALTIN rows: the balance shows with two decimals as "0,00", there is no today's value,
        // and the neutral "Bakiye" caption is used.
        QCOMPARE(text("caribakiye"), QStringLiteral("0,00"));
        QVERIFY(text("bugun").isEmpty());
        QCOMPARE(text("bakiyeetiketi"), QStringLiteral("Bakiye"));
    }

    // "Hesabı kapat" saves the balancing entry with all its checks and its
    // cash row; compressing keeps the balance summed from the rows, even
    // when the panel shows an older one.
    void closingAndCompressing()
    {
        // The first save relies on CurrentInput's defaults for unit and direction. The checks
        // below read it back as a TL receivable: 100 given and 30 taken leave 70.
        const CurrentAccounts c;
        CurrentInput in;
        in.adi = QStringLiteral("Ali");
        in.amount = 100;
        in.tarih1 = today;
        c.save(in);
        in.lent = false;
        in.amount = 30;
        c.save(in);
        QVERIFY(open());
        p->personBox()->setEditText(QStringLiteral("Ali"));
        QApplication::processEvents();
        QCOMPARE(text("caribakiye"), QStringLiteral("70"));
        rec->answers = {Answer::Yes};
        // Closing writes the balancing entry and its cash row. The balance becomes 0, and the
        // latest kasa row takes in the 70.
        click("hesabikapat");
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(c.balance(QStringLiteral("Ali"), QStringLiteral("TL")).balance(), 0.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT giren FROM kasa ORDER BY rowid DESC LIMIT 1")).toDouble(), 70.0);
        QCOMPARE(text("bakiyeetiketi"), QStringLiteral("Bakiye"));
        // A second close finds a zero balance and is refused, not saved.
        click("hesabikapat");
        QCOMPARE(rec->lastText(), QStringLiteral("Bu kişi veya firmanın sıfırlanacak hesabı yok."));

        // A row written behind the page's back: the panel still says 0.
        in.amount = 40;
        // A borrowing of 40 is saved without telling the page, so the panel keeps showing 0.
        // Compression must still use the sum of the stored rows, not the shown value.
        c.save(in);
        QCOMPARE(text("caribakiye"), QStringLiteral("0"));
        rec->answers = {Answer::Yes};
        const int cash = count(QStringLiteral("kasa"));
        // Compression turns Ali's rows into one row with yer "-" and amount 40, the net of the
        // closed 70 and the new 40. It adds no kasa rows and clears the person box. Pressing it
        // again with no name is refused.
        click("sikistir");
        QCOMPARE(rec->lastText(), QStringLiteral("İşlem tamamlandı"));
        const QList<CurrentEntry> rows = c.rows(CurrentFilter::all());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].yer, QStringLiteral("-"));
        QCOMPARE(rows[0].miktar, 40.0);
        QCOMPARE(count(QStringLiteral("kasa")), cash);
        QVERIFY(p->personBox()->currentText().isEmpty());
        click("sikistir");
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen bir cari adı seçin."));
    }

    // Deleting a ticked borrowing whose goods have gone is refused with the
    // stock message; a ticked goods lending is reversed once.
    void deletions()
    {
        // One borrowing of 2,5 ALTIN, ticked by default, writes one satis row. The stock is then
        // cut to 1, so deleting the borrowing would take it to 1 − 2,5 and below zero.
        const CurrentAccounts c;
        CurrentInput in;
        in.adi = QStringLiteral("Ali");
        in.unit = QStringLiteral("ALTIN");
        in.amount = 2.5;
        in.lent = false;
        in.tarih1 = today;
        c.save(in);
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 1 WHERE stokkodu = 'ALTIN'"));
        QVERIFY(open());
        // On opening, the page loads the latest row into the boxes, with the goods amount shown to
        // two decimals.
        QCOMPARE(p->amountBox()->text(), QStringLiteral("2,50"));
        rec->answers = {Answer::Yes};
        click("carisil");
        QCOMPARE(rec->lastText(), QStringLiteral("Bu silme işlem ALTIN stoklarınızı negatif değere düşüreceğinden işleme "
                                                 "devam edilemiyor. \r\rLütfen hesaplarınızı kontrol edin."));
        QCOMPARE(count(QStringLiteral("cari")), 1);
        // The refused deletion leaves both the cari row and its satis row in place.
        QCOMPARE(count(QStringLiteral("satis")), 1);
        // With 5 in stock, the Delete key in the list removes the row. It writes one reversing
        // satis row, so there are 2, and the stock becomes 5 − 2,5 = 2,5.
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 5 WHERE stokkodu = 'ALTIN'"));
        rec->answers = {Answer::Yes};
        p->list()->setFocus();
        QTest::keyClick(p->list(), Qt::Key_Delete);
        QCOMPARE(count(QStringLiteral("cari")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 2);
        QCOMPARE(trade::StockLedger(d()).stock(QStringLiteral("ALTIN")), 2.5);
        QVERIFY(p->personBox()->currentText().isEmpty());
    }

    // The sort pop-up by name, the receivables and debts lists, and the
    // unit boxes following new stock codes.
    void sortsListsAndUnits()
    {
        // Two TL lendings with moveStock off. Zeki is saved first and Ali last, so under the date
        // order Ali is the current row.
        const CurrentAccounts c;
        CurrentInput in;
        in.adi = QStringLiteral("Zeki");
        in.amount = 5;
        in.tarih1 = today;
        in.moveStock = false;
        c.save(in);
        in.adi = QStringLiteral("Ali");
        c.save(in);
        QVERIFY(open());
        auto& reg = core::WindowRegistry::instance();
        // Choices of the sort pop-up are called through the window registry by index. After choice
        // 0 the test expects Zeki to be the current row.
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "borcvermenu1", {0}));
        QCOMPARE(p->currentEntry()->adi, QStringLiteral("Zeki"));
        // Choice 6 finds no borrowings, because both rows are lendings. It reports this and leaves
        // the model sorted by date, with Ali current.
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "borcvermenu1", {6}));
        QCOMPARE(rec->lastText(), QStringLiteral("Cari dosyasında borç kaydı yok..."));
        QCOMPARE(p->model()->sort(), CurrentSort::ByDate);
        QCOMPARE(p->currentEntry()->adi, QStringLiteral("Ali"));
        // Choice 5 lists both rows.
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "borcvermenu1", {5}));
        QCOMPARE(p->model()->rowCount(), 2);

        // The unit is set in lower case before the stock codes change, to check that the chosen
        // unit survives a refresh as "USD".
        p->unitBox()->setUnit(QStringLiteral("usd"));
        // A new code with sira 60 sorts after ALTIN (sira 50). After the event it is found at
        // index 16, just past the sixteen original entries.
        d().execute(QStringLiteral("INSERT INTO kodlar (stokkodu, sira, stok) VALUES ('BUĞDAY', 60, 0)"));
        Q_EMIT core::events().stockCodesChanged();
        QCOMPARE(p->unitBox()->findText(QStringLiteral("BUĞDAY")), 16);
        QCOMPARE(p->unitBox()->unit(), QStringLiteral("USD"));
    }

    // A right click on a direction lists it; a click on a caption lists by
    // its box; F2 finds the previous row; another date is asked about.
    void listingsAndDates()
    {
        // Ali 5, Veli 5 and then Ali 7, all TL lendings with moveStock off, in that order.
        const CurrentAccounts c;
        CurrentInput in;
        in.adi = QStringLiteral("Ali");
        in.amount = 5;
        in.tarih1 = today;
        in.moveStock = false;
        c.save(in);
        in.adi = QStringLiteral("Veli");
        c.save(in);
        in.adi = QStringLiteral("Ali");
        in.amount = 7;
        c.save(in);
        QVERIFY(open());
        // A right click on the borrowed option lists borrowings. There are none, so it reports
        // this and keeps all three rows.
        QTest::mouseClick(p->borrowedOption(), Qt::RightButton);
        QCOMPARE(rec->lastText(), QStringLiteral("Cari dosyasında borç kaydı yok..."));
        QCOMPARE(p->model()->rowCount(), 3);
        QTest::mouseClick(p->lentOption(), Qt::RightButton);
        QCOMPARE(p->model()->filter().where, CurrentFilter::lent().where);

        p->personBox()->setEditText(QStringLiteral("ali"));
        // The caption is found either by its object name or, failing that, by any label whose
        // buddy is the person box. If neither exists, the click falls back to the box's parent.
        auto* caption = p->findChild<QLabel*>(QStringLiteral("adiEtiketi"));
        QWidget* personCaption = caption ? static_cast<QWidget*>(caption) : p->personBox()->parentWidget();
        for (QLabel* l : p->findChildren<QLabel*>())
            if (l->buddy() == p->personBox())
                personCaption = l;
        QTest::mouseClick(personCaption, Qt::LeftButton);
        // Clicking the caption lists Ali's two rows, and the latest, for 7, is current. F2 with
        // "ALİ", which uses the dotted capital, then moves to Ali's earlier row for 5.
        QCOMPARE(p->model()->rowCount(), 2);
        QCOMPARE(p->currentEntry()->miktar, 7.0);
        p->personBox()->setEditText(QStringLiteral("ALİ"));
        QTest::keyClick(p->personBox(), Qt::Key_F2);
        QCOMPARE(p->currentEntry()->miktar, 5.0);

        // The date box is moved three days back after filling. This alone raises the "Tarihi
        // onayla" question. Answering No writes nothing and leaves focus in the date box.
        fill(QStringLiteral("Ali"), QStringLiteral("TL"), QStringLiteral("9"), true, true);
        p->dateEdit()->setDate(today.addDays(-3));
        rec->answers = {Answer::No};
        const int rows = count(QStringLiteral("cari"));
        click("carikaydet");
        QCOMPARE(rec->entries.last().title, QStringLiteral("Tarihi onayla"));
        QCOMPARE(count(QStringLiteral("cari")), rows);
        QVERIFY(p->dateEdit()->hasFocus());
    }

    // Goods take decimals typed with any decimal key; money stays whole.
    void amountKeys()
    {
        QVERIFY(open());
        // ALTIN is a goods code, so the box accepts decimals and the unit name shows the stock
        // code's name.
        p->unitBox()->setUnit(QStringLiteral("ALTIN"));
        QApplication::processEvents();
        QCOMPARE(p->unitName()->text(), QStringLiteral("Bilezik"));
        UnitAmountEdit* a = p->amountBox();
        a->setFocus();
        a->clear();
        // A slash in an empty goods box starts the amount as "0,". A backslash after "0,5" adds no
        // second separator, so the amount stays 0.5.
        QTest::keyClick(a, Qt::Key_Slash);
        QCOMPARE(a->text(), QStringLiteral("0,"));
        QTest::keyClicks(a, QStringLiteral("5"));
        QTest::keyClick(a, Qt::Key_Backslash);
        QCOMPARE(a->text(), QStringLiteral("0,5"));
        QCOMPARE(*a->amount(), 0.5);
        // In TL the box takes "12+" as 12000, which the test expects to be read as a whole amount.
        p->unitBox()->setUnit(QStringLiteral("TL"));
        QApplication::processEvents();
        a->setFocus();
        a->clear();
        QTest::keyClicks(a, QStringLiteral("12+"));
        QCOMPARE(*a->amount(), 12000.0);
    }
};

QTEST_MAIN(TestCurrentAccountsPage)
#include "test_currentaccountspage.moc"
