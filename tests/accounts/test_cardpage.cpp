// The "Kredi kartları" page of the accounts window driven through its real
// widgets, offscreen, with a recording messenger and a fixed clock: cards
// with their checks and guards, purchases with the limit question, a
// payment with its expense and cash rows, refusals that write nothing,
// corrections, deletions, compression, the sorts and the tab strip.

#include "accounts/Cards.h"
#include "accounts/Ledger.h"
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/CardModel.h"
#include "accounts/gui/CardPage.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/gui/widgets/AmountEdit.h"
#include "support/AgendaFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;
using core::Answer;
using core::RecordingMessenger;

namespace {

// Card number added in init with kind "Visa" and limit 1000; most tests work on it.
const QString kCard = QStringLiteral("4000 1234");

} // namespace

class TestCardPage : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger, so it is only valid between init and cleanup.
    RecordingMessenger* rec = nullptr;
    // QPointer turns null if the window is destroyed elsewhere, and deleting null in cleanup does
    // nothing.
    QPointer<AccountsWindow> w;
    CardPage* p = nullptr;
    const QDate today{2001, 3, 5};

    // The tests read and write the application's `jetDatabase`, the same one the page uses.
    db::Database& d() { return core::app().jetDatabase; }
    int count(const QString& table) { return d().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // Sum of the three tables that a card payment writes to; refusals must leave it at 0.
    int movementRows() { return count(QStringLiteral("kredi")) + count(QStringLiteral("masraf")) + count(QStringLiteral("kasa")); }

    // Messages shown while the window opens are cleared before Akredi switches to the card page,
    // so each test sees only its own messages; returns false if the window never shows.
    bool open()
    {
        w = new AccountsWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        QApplication::processEvents();
        rec->clear();
        w->Akredi();
        p = w->cardPage();
        return p->isVisible();
    }
    // Finds the button by object name; a missing, disabled or hidden button fails the check, and
    // QVERIFY2 here returns from this helper only, not from the test.
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b && b->isEnabled() && b->isVisible(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Fills the purchase tab for kCard with the given firm and amount, dated today so no date
    // question is asked.
    void purchase(const QString& firm, const QString& amount)
    {
        p->numberBox()->setEditText(kCard);
        p->tabs()->setCurrentIndex(CardPage::PurchaseTab);
        p->firmBox()->setEditText(firm);
        p->purchaseAmount()->setText(amount);
        p->purchaseDate()->setDate(today);
        QApplication::processEvents();
    }
    // Fills the payment tab for kCard with the given expense item and amount, dated today.
    void payment(const QString& item, const QString& amount)
    {
        p->numberBox()->setEditText(kCard);
        p->tabs()->setCurrentIndex(CardPage::PaymentTab);
        p->itemBox()->setEditText(item);
        p->paymentAmount()->setText(amount);
        p->paymentDate()->setDate(today);
        QApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        // Fixed clock at today 10:30; authority checks are answered from fx->authorityAnswers and
        // counted by authorityPrompts().
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true,
                                                   .strictRegistry = true,
                                                   .authorityPrompt = true});
        rec = &fx->messages();
        // Rates for today, USD 500 and DM 250; a payment's expense row takes the USD rate from
        // here.
        d().execute(QStringLiteral("INSERT INTO doviz (tarih, USD, DM) VALUES (?, 500, 250)"), {today});
        // Expense item "KART", which a payment must name; an item that is not added is refused.
        QCOMPARE(Ledger(LedgerKind::expenses(), d()).addItem(QStringLiteral("KART"), {}), ItemResult::Ok);
        QCOMPARE(Cards(d()).addCard(kCard, QStringLiteral("Visa"), 1000), CardProblem::None);
    }
    void cleanup()
    {
        // The window is deleted before the fixture and its database go.
        delete w;
        p = nullptr;
        rec = nullptr;
        fx.reset();
    }

    // The page from the menu's procedure: boxes, captions, the card chosen.
    void controlsAndCaptions()
    {
        QVERIFY(open());
        QCOMPARE(w->currentPage(), int(AccountsWindow::CreditCards));
        QVERIFY(p->numberBox()->hasFocus());
        QCOMPARE(p->tabs()->tabText(0), QStringLiteral("Alışveriş"));
        QCOMPARE(p->tabs()->tabText(1), QStringLiteral("Ödeme"));
        QStringList headers;
        for (int i = 0; i < p->model()->columnCount(); ++i)
            headers << p->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // Fifth header is empty.
        QCOMPARE(headers, (QStringList{"Kart no", "Cinsi", "Firma", "Tutar", "", "Tarih", "Ödenen gider adı", "Açıklama"}));
        QCOMPARE(p->kindBox()->toolTip(), QStringLiteral("Kart cinsi (Visa,MC,Amex,v.s.)"));
        QVERIFY(!p->reportButton()->isEnabled());
        QVERIFY(p->itemBox()->findText(QStringLiteral("KART")) >= 0);
        p->numberBox()->setEditText(kCard);
        QCOMPARE(p->kindBox()->currentText(), QStringLiteral("Visa"));
        // The limit is shown with a thousands separator: 1000 reads "1.000".
        QCOMPARE(p->limitBox()->text(), QStringLiteral("1.000"));
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("1.000"));
        // The payment description starts as the chosen card number.
        QCOMPARE(p->paymentDescription()->text(), kCard);
        // A number that is not registered clears the kind and shows a remaining limit of 0.
        p->numberBox()->setEditText(QStringLiteral("9"));
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("0"));
        QVERIFY(p->kindBox()->currentText().isEmpty());
        // Labelled buttons must each use a different mnemonic letter; when the text has no '&',
        // indexOf gives -1 and the first character is taken. Buttons without text need an
        // accessible name and a shortcut instead.
        QHash<QChar, QString> keys;
        for (QPushButton* b : p->findChildren<QPushButton*>()) {
            if (b->text().isEmpty()) {
                QVERIFY2(!b->accessibleName().isEmpty() && !b->shortcut().isEmpty(), qPrintable(b->objectName()));
                continue;
            }
            const QChar c = b->text().at(b->text().indexOf(QLatin1Char('&')) + 1).toLower();
            QVERIFY2(!keys.contains(c), qPrintable(keys.value(c) + " / " + b->text()));
            keys.insert(c, b->text());
        }
    }

    // Cards: a number twice is refused; "Düzelt" needs its authority.
    void cardCommands()
    {
        QVERIFY(open());
        p->numberBox()->setEditText(QStringLiteral("5555"));
        p->kindBox()->setEditText(QStringLiteral("MC"));
        p->limitBox()->setText(QStringLiteral("300"));
        // Adds card 5555 (MC, limit 300); its remaining limit starts at the full 300.
        click("kartekle");
        QCOMPARE(Cards(d()).numbers(), (QStringList{kCard, QStringLiteral("5555")}));
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("300"));
        p->kindBox()->setEditText(QStringLiteral("Amex"));
        p->limitBox()->setText(QStringLiteral("300"));
        // Adding the same number again is refused with a pointer to "Düzelt".
        click("kartekle");
        QCOMPARE(rec->lastText(), QStringLiteral("Bu kart kayıtlarınızda zaten var. Eğer kayıtlı olan kart bilgilerini "
                                                 "değiştirmek istiyorsanız lütfen Düzelt butonunu kullanın..."));
        core::app().authorityPassword = QStringLiteral("patron");
        core::Settings().set(core::keys::AuthorityCorrectErase, true);
        // With the authority check on, a refused password leaves the card as MC; the next click
        // with an accepted password writes Amex and 900.
        fx->authorityAnswers = {false};
        p->kindBox()->setEditText(QStringLiteral("Amex"));
        p->limitBox()->setText(QStringLiteral("900"));
        click("kartduzelt");
        QCOMPARE(fx->authorityPrompts(), 1);
        QCOMPARE(Cards(d()).card(QStringLiteral("5555"))->kartcins, QStringLiteral("MC"));
        fx->authorityAnswers = {true};
        click("kartduzelt");
        QCOMPARE(Cards(d()).card(QStringLiteral("5555"))->kartcins, QStringLiteral("Amex"));
        QCOMPARE(Cards(d()).card(QStringLiteral("5555"))->limit, 900.0);
        // An empty limit is refused.
        p->limitBox()->clear();
        click("kartekle");
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen bu kart için verilen limiti girin..."));
    }

    // A payment: its `kredi` row, its expense at the held rates and its
    // cash row; then deleting it keeps the expense.
    void paymentSavesItsExpense()
    {
        QVERIFY(open());
        // Item typed in lower case is stored as "KART", with `yer` "+" for a payment.
        payment(QStringLiteral("kart"), QStringLiteral("100"));
        click("kredikaydet");
        // No message at all, since the date is today and every check passes.
        QCOMPARE(rec->entries.size(), 0);
        QCOMPARE(count(QStringLiteral("kredi")), 1);
        QCOMPARE(d().scalar(QStringLiteral("SELECT yer || gideradi FROM kredi")).toString(), QStringLiteral("+KART"));
        QCOMPARE(d().scalar(QStringLiteral("SELECT gider FROM masraf")).toDouble(), 100.0);
        // The expense holds the day's USD rate, 500, taken from `doviz`.
        QCOMPARE(d().scalar(QStringLiteral("SELECT usd FROM masraf")).toDouble(), 500.0);
        QCOMPARE(d().scalar(QStringLiteral("SELECT aciklama FROM masraf")).toString(), kCard);
        QCOMPARE(d().scalar(QStringLiteral("SELECT cikan FROM kasa")).toDouble(), 100.0);
        // A payment raises the remaining limit: 1000 + 100 = 1100, and the amount box is emptied.
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("1.100"));
        QVERIFY(p->paymentAmount()->text().isEmpty());

        // One question, answered Yes; its text says the payment is kept in the expenses, so
        // `masraf` and `kasa` keep their rows while `kredi` loses its row.
        rec->answers = {Answer::Yes};
        click("kredisil");
        QCOMPARE(rec->entries.size(), 1);
        QVERIFY(rec->entries[0].text.contains(QStringLiteral("Giderler dosyasına otomatik olarak kaydedilmektedir")));
        QCOMPARE(count(QStringLiteral("kredi")), 0);
        QCOMPARE(count(QStringLiteral("masraf")), 1);
        QCOMPARE(count(QStringLiteral("kasa")), 1);
    }

    // Refused payments and purchases leave `kredi`, `masraf` and `kasa` alone.
    void refusals_data()
    {
        QTest::addColumn<bool>("isPayment");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("said");
        // Payment rows; the number column replaces kCard after the form is filled.
        QTest::newRow("no number") << true << " " << "KART" << "5" << "Lütfen kart numarasını girin veya listeden seçin...";
        QTest::newRow("unknown card") << true << "9" << "KART" << "5"
                                      << "Bu kart kayıtlarınızda yok. Programa yeni kart tanıtmak için ekle butonunu "
                                         "kullanabilirsiniz.";
        QTest::newRow("no paid amount") << true << kCard << "KART" << "" << "Lütfen ödenen tutarı girin...";
        QTest::newRow("no item") << true << kCard << "" << "5"
                                 << "Lütfen ödemenizin dahil edileceği gider adını listeden seçin. (Yeni gider adı "
                                    "tanıtmak için Giderler sekmesini kullanabilirsiniz.)";
        QTest::newRow("unknown item") << true << kCard << "YOK" << "5"
                                      << "YOK gider adı programa tanıtılmadığı için bu gider adı ile işlem yapmanıza "
                                         "izin verilmiyor...\rPrograma yeni gider adı tanıtmak için Giderler sekmesinde "
                                         "' Ekle ' komutunu kullanabilirsiniz...";
        // Purchase rows; "over the limit" asks a question rather than refusing outright.
        QTest::newRow("no firm") << false << kCard << " " << "5" << "Lütfen işlem yaptığınız firma adını girin...";
        QTest::newRow("no spent amount") << false << kCard << "Migros" << "0" << "Lütfen harcadığınız tutarı girin...";
        // 1001 against a limit of 1000 triggers the question; answered No, nothing is written.
        QTest::newRow("over the limit") << false << kCard << "Migros" << "1001"
                                        << "Bu kredi kartı için belirlenen limitin üzerinde bir alışveriş kaydı girmek "
                                           "istediğinize emin misiniz ?...";
    }
    void refusals()
    {
        QFETCH(bool, isPayment);
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QFETCH(QString, said);
        QVERIFY(open());
        if (isPayment)
            payment(text, amount);
        else
            purchase(text, amount);
        p->numberBox()->setEditText(number);
        // The No is used only by rows that ask a question; plain refusals ignore it.
        rec->answers = {Answer::No};
        click("kredikaydet");
        QCOMPARE(rec->lastText(), said);
        QCOMPARE(movementRows(), 0);
    }

    // A payment dated another day asks once; No writes nothing.
    void paymentDateAskedOnce()
    {
        QVERIFY(open());
        payment(QStringLiteral("KART"), QStringLiteral("50"));
        // Two days before today, so the save asks about the date; No writes nothing.
        p->paymentDate()->setDate(today.addDays(-2));
        rec->answers = {Answer::No};
        click("kredikaydet");
        QCOMPARE(rec->entries.size(), 1);
        QCOMPARE(movementRows(), 0);
        rec->clear();
        rec->answers = {Answer::Yes};
        click("kredikaydet");
        // After Yes only one message is recorded, so the date is not asked a second time.
        QCOMPARE(rec->entries.size(), 1); // the date, asked once
        QCOMPARE(count(QStringLiteral("kredi")), 1);
        QCOMPARE(count(QStringLiteral("masraf")), 1);
    }

    // A purchase, its correction above the limit (asked), the tab strip's
    // double click, the sorts, and compression to "DEVİR".
    void purchasesCorrectionsAndCompression()
    {
        QVERIFY(open());
        purchase(QStringLiteral("Migros"), QStringLiteral("300"));
        click("kredikaydet");
        // A purchase of 300 lowers the remaining limit to 700; the firm box is cleared and Migros
        // becomes its first entry.
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("700"));
        QVERIFY(p->firmBox()->currentText().isEmpty());
        QCOMPARE(p->firmBox()->findText(QStringLiteral("Migros")), 0);
        payment(QStringLiteral("KART"), QStringLiteral("100"));
        click("kredikaydet");
        // A payment of 100 raises it again to 800.
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("800"));

        // Correcting the purchase to 1200 takes the card above its limit.
        w->kredimenu1(1);
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(p->tabs()->currentIndex(), int(CardPage::PurchaseTab));
        p->purchaseAmount()->setText(QStringLiteral("1200"));
        rec->clear();
        rec->answers = {Answer::No};
        // At 1200 the card would stand at 1000 - 1200 + 100 = -100, over its limit; No keeps the
        // 300.
        click("krediduzelt");
        QCOMPARE(rec->entries.size(), 1);
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Bu kredi kartı için belirlenen limitin üzerinde")));
        QCOMPARE(d().scalar(QStringLiteral("SELECT miktar FROM kredi WHERE yer = '-'")).toDouble(), 300.0);
        p->purchaseAmount()->setText(QStringLiteral("400"));
        rec->answers = {Answer::Yes};
        click("krediduzelt");
        QCOMPARE(d().scalar(QStringLiteral("SELECT miktar FROM kredi WHERE yer = '-'")).toDouble(), 400.0);
        // At 400 the remaining limit is 1000 - 400 + 100 = 700.
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("700"));

        // The tab strip's double click lists that tab's kind.
        w->kredimenu1(0);
        QCOMPARE(p->model()->rowCount(), 2);
        QTabBar* bar = p->tabs()->tabBar();
        // Double-clicking the payment tab limits the list to payments.
        QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(CardPage::PaymentTab).center());
        QCOMPARE(p->model()->rowCount(), 1);
        QVERIFY(p->currentMovement()->payment());

        // The kind corrected: the remaining limit keeps the card's history.
        p->numberBox()->setEditText(kCard);
        p->kindBox()->setEditText(QStringLiteral("MasterCard"));
        p->limitBox()->setText(QStringLiteral("1000"));
        // Correcting the kind recomputes the remaining limit from the movements, still 700.
        click("kartduzelt");
        QCOMPARE(p->remainingLabel()->text(), QStringLiteral("700"));

        // Compression: one "DEVİR" purchase of 300 keeps "Kalan :".
        rec->clear();
        rec->answers = {Answer::Yes};
        p->numberBox()->setEditText(kCard);
        // Compression replaces the movements with one "DEVİR" purchase of 1000 - 700 = 300; the
        // expense row stays.
        click("kartsikistir");
        QCOMPARE(rec->lastText(), QStringLiteral("İşlem tamamlandı"));
        QCOMPARE(count(QStringLiteral("kredi")), 1);
        QCOMPARE(d().scalar(QStringLiteral("SELECT firmaadi || yer || miktar FROM kredi")).toString(),
                 QStringLiteral("DEVİR-300.0"));
        QCOMPARE(Cards(d()).remaining(kCard), 700.0);
        QCOMPARE(count(QStringLiteral("masraf")), 1);
    }

    // A card spent beyond its limit is not compressed; the guard of the
    // deletions is asked first.
    void compressRefusedAndGuarded()
    {
        // A purchase of 1200 stored directly, past the limit of 1000, so compression is refused.
        QCOMPARE(Cards(d()).savePurchase({kCard, QStringLiteral("A"), 1200, today, {}}).problem, CardProblem::None);
        QVERIFY(open());
        p->numberBox()->setEditText(kCard);
        click("kartsikistir");
        QCOMPARE(rec->lastText(), QStringLiteral("Bu kart geçerli değil..."));
        QCOMPARE(count(QStringLiteral("kredi")), 1);
        core::app().authorityPassword = QStringLiteral("patron");
        // With this authority check on, a refused password stops compression before any message
        // appears.
        core::Settings().set(core::keys::AuthorityCorrectErase2, true);
        fx->authorityAnswers = {false};
        rec->clear();
        click("kartsikistir");
        QCOMPARE(fx->authorityPrompts(), 1);
        QCOMPARE(rec->entries.size(), 0);
    }

    // Deleting a card asks twice and takes its movements, not its expenses.
    void deleteCard()
    {
        // A payment saved directly writes `kredi`, `masraf` and `kasa` rows before the page opens.
        Cards(d()).savePayment({kCard, QStringLiteral("KART"), 10, today, {}, {}});
        QVERIFY(open());
        p->numberBox()->setEditText(kCard);
        // Yes to the first question and No to the second confirmation keeps the card.
        rec->answers = {Answer::Yes, Answer::No};
        click("kartsil");
        QCOMPARE(rec->entries.size(), 2);
        QVERIFY(rec->entries[1].text.startsWith(QStringLiteral("LÜTFEN İKİNCİ KEZ ONAYLAYIN...\r")));
        QCOMPARE(count(QStringLiteral("kartlar")), 1);
        p->numberBox()->setEditText(kCard);
        // Two Yes answers delete the card with its `kredi` rows; the expense stays and the number
        // box is emptied.
        rec->answers = {Answer::Yes, Answer::Yes};
        click("kartsil");
        QCOMPARE(count(QStringLiteral("kartlar")) + count(QStringLiteral("kredi")), 0);
        QCOMPARE(count(QStringLiteral("masraf")), 1);
        QVERIFY(p->numberBox()->currentText().isEmpty());
    }
};

QTEST_MAIN(TestCardPage)
#include "test_cardpage.moc"
