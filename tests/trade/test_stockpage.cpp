// The stock page and the side panels of the purchases window, driven
// through their real widgets offscreen, with a recording messenger and a
// fixed clock.

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/SettingKeys.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/widgets/AmountEdit.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "trade/Rates.h"
#include "trade/gui/RatePanel.h"
#include "trade/gui/StockListModel.h"
#include "trade/gui/StockPage.h"
#include "trade/gui/TradePage.h"
#include "trade/gui/TradeWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::trade;
using core::Answer;
using core::RecordingMessenger;

// Each slot builds a fixture with a fixed clock, a strict window registry and authority prompts.
// rec records every message and hands out scripted answers. w is a QPointer, so it becomes null if
// the window is destroyed elsewhere, and cleanup's delete then does nothing.
class TestStockPage : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger, so it is cleared in cleanup together with the fixture.
    RecordingMessenger* rec = nullptr;
    QPointer<TradeWindow> w;
    const QDate today{2001, 3, 5};

    // Reads the application's jetDatabase on each call instead of keeping a copy.
    db::Database d() const { return core::app().jetDatabase; }
    // The table text is appended as given, so callers can pass "table WHERE ..." together with the
    // values to bind.
    int count(const QString& table, const QVariantList& params = {}) const
    {
        return d().scalar(QStringLiteral("SELECT count(*) FROM ") + table, params).toInt();
    }
    // The column name is spliced into the SQL with arg, while the code itself is bound as a
    // parameter.
    QVariant field(const QString& code, const QString& f) const
    {
        return d().scalar(QStringLiteral("SELECT %1 FROM kodlar WHERE stokkodu = ?").arg(f), {code});
    }
    // Opens a new window, shows it and waits for it to be exposed; a null return makes
    // QVERIFY(open()) fail. By default it clicks the page bar's third item (index 2), which the
    // first test shows to be the stock page. open(false) stays on the page the window starts with.
    TradeWindow* open(bool stockPage = true)
    {
        w = new TradeWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        QApplication::processEvents();
        if (stockPage) {
            QListWidget* bar = w->pageBar();
            QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(bar->item(2)).center());
        }
        return w;
    }
    StockPage* page() const { return w->stockPage(); }
    // Focus is set first so that handlers tied to the focused box see the edit. Combo boxes get
    // their edit text, and anything else is treated as a QLineEdit.
    void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(box)) {
            c->setEditText(text);
            return;
        }
        auto* e = qobject_cast<QLineEdit*>(box);
        e->setText(text); // codes hold Turkish letters, which keyClicks cannot type
    }
    // Fails the test if the named button is missing or disabled, then processes events so that
    // work queued by the click is finished before the checks.
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QVERIFY2(b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Returns the text of the newest recorded message, or an empty string when nothing was shown.
    QString lastText() const
    {
        const auto m = rec->messages();
        return m.isEmpty() ? QString() : m.last().text;
    }
    // Returns the title of the newest recorded message, or an empty string when nothing was shown.
    QString lastTitle() const
    {
        const auto m = rec->messages();
        return m.isEmpty() ? QString() : m.last().title;
    }
    // Returns the codes in the order of the list model's rows, that is, as the list shows them.
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < page()->model()->rowCount(); ++r)
            out << page()->model()->rowAt(r)->code.stokkodu;
        return out;
    }
    // Returns the code on the list's current row; when rowAt finds no row, the result is an empty
    // string.
    QString currentListed() const
    {
        const CodeRow* r = page()->model()->rowAt(page()->list()->currentIndex().row());
        return r ? r->code.stokkodu : QString();
    }
    // Returns the text of the label with that object name, such as the panel totals.
    QString figure(const char* name) const
    {
        return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Inserts a goods code with sira 50. A default QVariant for grup or al stores SQL NULL.
    void addGoods(const QString& code, const QVariant& grup, double stok = 0, const QVariant& al = {})
    {
        d().execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, grup, al) VALUES (?, 'mal', 50, ?, ?, ?)"),
                    {code, stok, grup, al});
    }
    // Adds a satis row of quantity 1 dated today, with the given group and yer.
    void addEntry(const QString& code, const QString& yer, const QVariant& grup)
    {
        d().execute(QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, grup, adet, tutar, kasa, yer) "
                                   "VALUES (?, '3', '2001', ?, ?, 1, 0, '1', ?)"),
                    {today, code, grup, yer});
    }
    // RateValues is value-initialised, so only USD, DM and HAS get figures and every other
    // currency stays 0; the panel test later expects ECU to show "0".
    void addRates(double usd, double dm, double has)
    {
        RateValues v{};
        v[USD] = usd;
        v[DM] = dm;
        v[HAS] = has;
        QVERIFY(RateBook(d()).add(today, v).ok());
    }

private Q_SLOTS:
    // authorityPrompt makes the fixture answer and count authority prompts, which the authority
    // test relies on.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .strictRegistry = true,
                                                   .authorityPrompt = true});
        rec = &fx->messages();
    }
    // The window is deleted before the fixture, while the database and messenger it may still use
    // during destruction exist.
    void cleanup()
    {
        delete w;
        rec = nullptr;
        fx.reset();
    }

    // Checks the stock page's input limits, captions and tool tips, and the 14 standard codes with
    // the last one (ECU) current. The tab walk takes up to 40 steps and must follow the listed
    // order. Every command button must have an & shortcut key.
    void theStockPageHasItsControls()
    {
        QVERIFY(open());
        QCOMPARE(w->currentPage(), int(TradeWindow::Stocks));
        QVERIFY(page()->isVisible());
        QCOMPARE(page()->codeBox()->maxLength(), 20);
        QCOMPARE(page()->codeBox()->toolTip(), QStringLiteral("stok kodu"));
        QCOMPARE(page()->groupBox()->lineEdit()->maxLength(), 10);
        QCOMPARE(page()->descriptionBox()->maxLength(), 25);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(page()->standardBox(i)->maxLength(), 19);
        QCOMPARE(page()->groupCaption()->text(), QStringLiteral("Stok &Grubu :"));
        QCOMPARE(page()->descriptionCaption()->text(), QStringLiteral("&Cinsi :"));
        QCOMPARE(page()->stockLabel()->toolTip(), QStringLiteral("Seçili koda ait son stok durumu"));
        QCOMPARE(page()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Stok kodu"));
        QCOMPARE(page()->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Grup"));
        // The standard codes, the last one current; the code box focused.
        QCOMPARE(listed().size(), 14);
        QCOMPARE(currentListed(), QStringLiteral("ECU"));
        QVERIFY(page()->codeBox()->hasFocus());
        // Tab follows the visual order.
        const QList<QWidget*> boxes = {page()->codeBox(),        page()->groupBox(),       page()->descriptionBox(),
                                       page()->standardBox(0),   page()->standardBox(1),   page()->standardBox(2),
                                       page()->standardBox(3),   w->findChild<QPushButton*>(QStringLiteral("kaydet3")),
                                       page()->panelButton(),    page()->list()};
        QCOMPARE(testkit::tabWalk(w, boxes, 40), testkit::objectNames(boxes));
        // Every command has its key.
        for (const char* b : {"kaydet3", "duzelt3", "sil3", "yeni3", "tumu3", "goster3", "sifirdanbuyuk", "tumstoklar"})
            QVERIFY2(w->findChild<QPushButton*>(QString::fromLatin1(b))->text().contains(QLatin1Char('&')), b);
    }

    // Typing the code in lower case still finds BİLEZİK, and its figures are formatted like
    // quantities: 1250 shows as "1.250" and 0.5 as "0,5". An unknown code clears the boxes.
    void showingACodeFillsTheBoxes()
    {
        addGoods(QStringLiteral("BİLEZİK"), QStringLiteral("TAKI"), 2.5, 1250);
        d().execute(QStringLiteral("UPDATE kodlar SET sat = 1500, miktar = 2, ilkmevcut = 0.5 WHERE stokkodu = 'BİLEZİK'"));
        QVERIFY(open());
        type(page()->codeBox(), QStringLiteral("bilezik"));
        QCOMPARE(page()->stockLabel()->text(), QStringLiteral("2,5"));
        QCOMPARE(page()->descriptionBox()->text(), QStringLiteral("mal"));
        QCOMPARE(page()->groupBox()->currentText(), QStringLiteral("TAKI"));
        QCOMPARE(page()->standardBox(Miktar)->text(), QStringLiteral("2"));
        QCOMPARE(page()->standardBox(Al)->text(), QStringLiteral("1.250"));
        QCOMPARE(page()->standardBox(Sat)->text(), QStringLiteral("1.500"));
        QCOMPARE(page()->standardBox(IlkMevcut)->text(), QStringLiteral("0,5"));
        QCOMPARE(currentListed(), QStringLiteral("BİLEZİK"));
        // An unknown code empties them.
        type(page()->codeBox(), QStringLiteral("YOK"));
        QVERIFY(page()->stockLabel()->text().isEmpty());
        QVERIFY(page()->standardBox(Al)->text().isEmpty());
        // A row chosen in the list puts its code into the box.
        page()->list()->setFocus();
        // List row 1 is DM, the second standard code, and choosing it writes DM into the code box.
        page()->list()->setCurrentIndex(page()->model()->index(1, 0));
        QCOMPARE(page()->codeBox()->text(), QStringLiteral("DM"));
    }

    // With the 14 standard codes present, the new code gets sira 15. An opening quantity of 3
    // becomes its stock and adds one 'İlk mevcut' satis row dated today. A save with nothing wrong
    // shows no message at all.
    void aCodeIsDefinedFromThePage()
    {
        QVERIFY(open());
        type(page()->codeBox(), QStringLiteral("yüzük"));
        type(page()->groupBox(), QStringLiteral("TAKI"));
        type(page()->descriptionBox(), QStringLiteral("altın yüzük"));
        type(page()->standardBox(Al), QStringLiteral("1.000"));
        type(page()->standardBox(IlkMevcut), QStringLiteral("3"));
        click("kaydet3");
        QCOMPARE(rec->messages().size(), 0);
        QCOMPARE(field(QStringLiteral("YÜZÜK"), QStringLiteral("stok")).toDouble(), 3.0);
        QCOMPARE(field(QStringLiteral("YÜZÜK"), QStringLiteral("sira")).toInt(), 15);
        QCOMPARE(count(QStringLiteral("satis WHERE aciklama = 'İlk mevcut' AND tarih = ?"), {today}), 1);
        // The page is empty again, the list at its last row, the new group
        // offered, the code in the pickers of the entry pages.
        QVERIFY(page()->codeBox()->text().isEmpty());
        QVERIFY(page()->descriptionBox()->text().isEmpty());
        QCOMPARE(currentListed(), QStringLiteral("YÜZÜK"));
        // Index 0 in the group box shows that the new group was offered there straight after the
        // save.
        QCOMPARE(page()->groupBox()->findText(QStringLiteral("TAKI")), 0);
        QVERIFY(w->purchasesPage()->codeBox()->findText(QStringLiteral("YÜZÜK")) >= 0);
        QVERIFY(w->salesPage()->codeBox()->findText(QStringLiteral("YÜZÜK")) >= 0);
    }

    // Enter in any box of the code stores it, as "&Kaydet" does.
    void enterStoresTheCode_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("code") << "stokkodu3";
        QTest::newRow("description") << "cinsi3";
        QTest::newRow("opening quantity") << "ilkmevcut";
    }
    // Return in the named box must store the code with its description and then empty the code
    // box.
    void enterStoresTheCode()
    {
        QFETCH(QString, box);
        QVERIFY(open());
        type(page()->codeBox(), QStringLiteral("ÇAYDANLIK"));
        type(page()->descriptionBox(), QStringLiteral("demlik"));
        auto* e = w->findChild<QLineEdit*>(box);
        QVERIFY(e);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(count(QStringLiteral("kodlar WHERE stokkodu = 'ÇAYDANLIK' AND cinsi = 'demlik'")), 1);
        QVERIFY(page()->codeBox()->text().isEmpty());
    }

    // Each row gives the input, the exact error text expected, and the object name of the box that
    // should have the focus afterwards. The third row shows that an existing code typed in another
    // case is still a duplicate. The last row shows that text in a price box is refused even
    // though the price boxes may be left empty.
    void badInputGetsItsMessage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cinsi");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty code") << "  " << "x" << ""
                                    << " Stok kodu kutucuğunu boş bırakamazsınız.Lütfen tekrar deneyin..."
                                    << "stokkodu3";
        QTest::newRow("TL") << "tL" << "x" << ""
                            << " TL kodunu kullanmanıza izin verilmiyor....Lütfen başka bir isimle tekrar deneyin..."
                            << "stokkodu3";
        QTest::newRow("an existing code in another case")
            << "usd" << "x" << ""
            << "USD stok kodunu daha önce kullandınız.Eğer stok kodunda yaptığınız değişiklikleri kaydetmek "
               "istiyorsanız lütfen Düzelt butonunu kullanın...\r\rKAYIT GERÇEKLEŞMEDİ..."
            << "stokkodu3";
        QTest::newRow("text as a price") << "YENİ" << "x" << "bin" << "Birim alış kutucuğuna geçerli bir değer girin. "
                                                                 "Standart değerler boş bırakılabilir; doldurulursa "
                                                                 "sıfır ya da sıfırdan büyük bir sayı olmalıdır..."
                                         << "al";
    }
    // Every refusal is titled "Hata" with style 48, adds no code, and leaves the focus on the box
    // named in the row.
    void badInputGetsItsMessage()
    {
        QFETCH(QString, code);
        QFETCH(QString, cinsi);
        QFETCH(QString, al);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        QVERIFY(open());
        const int codes = count(QStringLiteral("kodlar"));
        type(page()->codeBox(), code);
        type(page()->descriptionBox(), cinsi);
        type(page()->standardBox(Al), al);
        click("kaydet3");
        QCOMPARE(lastText(), text);
        QCOMPARE(lastTitle(), QStringLiteral("Hata"));
        QCOMPARE(rec->messages().last().style, 48);
        QCOMPARE(count(QStringLiteral("kodlar")), codes);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // An empty description brings a question. Answering No stores nothing and puts the focus on
    // the description box. Answering Yes stores the code with cinsi NULL rather than an empty
    // string.
    void anEmptyDescriptionIsAsked()
    {
        QVERIFY(open());
        type(page()->codeBox(), QStringLiteral("YENİ"));
        rec->answers = {Answer::No};
        click("kaydet3");
        QCOMPARE(lastText(), QStringLiteral("Cinsi kutucuğunu boş bırakmak istediğinize emin misiniz.."));
        QCOMPARE(lastTitle(), QStringLiteral("Onayla"));
        QCOMPARE(count(QStringLiteral("kodlar WHERE stokkodu = 'YENİ'")), 0);
        QVERIFY(page()->descriptionBox()->hasFocus());
        rec->answers = {Answer::Yes};
        click("kaydet3");
        QCOMPARE(count(QStringLiteral("kodlar WHERE stokkodu = 'YENİ' AND cinsi IS NULL")), 1);
    }

    // With only the codes in stock listed, a new code without stock is not
    // shown, and the message says so.
    void aCodeOutsideTheListIsAnnounced()
    {
        core::Settings().set(core::keys::StockListRemainingOnly, true);
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 1 WHERE stokkodu = 'DM'"));
        QVERIFY(open());
        QCOMPARE(listed(), QStringList{QStringLiteral("DM")});
        type(page()->codeBox(), QStringLiteral("YENİ"));
        type(page()->descriptionBox(), QStringLiteral("yeni mal"));
        click("kaydet3");
        QCOMPARE(lastTitle(), QStringLiteral("İşlem tamam"));
        QCOMPARE(rec->messages().last().style, 64);
        QVERIFY(lastText().startsWith(QStringLiteral("YENİ kodu kaydedildi... Yaptığınız seçim doğrultusunda")));
        QCOMPARE(listed(), QStringList{QStringLiteral("DM")});
        click("tumstoklar");
        QCOMPARE(listed().size(), 15);
        click("tumu3");
        QCOMPARE(listed(), QStringList{QStringLiteral("DM")});
    }

    // UN is in group A and has one '-' row in group A and one '+' row in group C. Answering No
    // keeps A everywhere. Answering Yes moves the code to B and rewrites only the rows that held
    // the old group A, so the C row is left as it was.
    void aGroupChangeIsAskedAndCarried_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no") << int(Answer::No) << "A" << QStringList{"A", "C"};
        QTest::newRow("yes") << int(Answer::Yes) << "B" << QStringList{"B", "C"};
    }
    void aGroupChangeIsAskedAndCarried()
    {
        QFETCH(int, answer);
        QFETCH(QString, kept);
        QFETCH(QStringList, entries);
        addGoods(QStringLiteral("UN"), QStringLiteral("A"));
        addEntry(QStringLiteral("UN"), QStringLiteral("-"), QStringLiteral("A"));
        addEntry(QStringLiteral("UN"), QStringLiteral("+"), QStringLiteral("C"));
        QVERIFY(open());
        type(page()->codeBox(), QStringLiteral("UN"));
        type(page()->groupBox(), QStringLiteral("B"));
        rec->answers = {Answer(answer)};
        click("duzelt3");
        const auto m = rec->messages();
        QVERIFY(!m.isEmpty());
        QCOMPARE(m.first().text,
                 QStringLiteral("Daha önce A olarak belirlediğiniz Grup Kodu'nu B olarak değiştirmek istiyorsunuz...\r\r"
                                "Onaylarsanız, yaptığınız bu değişiklik, tüm alış ve satış kayıtlarınıza da "
                                "yansıtılacaktır. Bu işlem, kayıtlarınızın yoğunluğu orantısında uzun sürebilir.\r\r"
                                "İşleme devam etmek istediğinize emin misiniz ?..."));
        // The question's default answer is No.
        QCOMPARE(m.first().defaultAnswer, Answer::No);
        QCOMPARE(field(QStringLiteral("UN"), QStringLiteral("grup")).toString(), kept);
        QStringList got;
        db::Statement st = d().prepare(QStringLiteral("SELECT grup FROM satis ORDER BY rowid"));
        while (st.next())
            got << st.value(0).toString();
        QCOMPARE(got, entries);
        if (answer == int(Answer::No))
            QVERIFY(page()->groupBox()->hasFocus());
    }

    // Each row turns on the authority setting for either changes or deletions and decides whether
    // the fixture grants the prompt.
    void changesAndDeletionsAskForAuthority_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("granted");
        QTest::newRow("change refused") << false << false;
        QTest::newRow("change granted") << false << true;
        QTest::newRow("deletion refused") << true << false;
        QTest::newRow("deletion granted") << true << true;
    }
    // Exactly one authority prompt must be shown. When it is refused, the code stays and keeps its
    // description 'mal'; when it is granted, the change or deletion goes through.
    void changesAndDeletionsAskForAuthority()
    {
        QFETCH(bool, deleting);
        QFETCH(bool, granted);
        core::app().authorityPassword = QStringLiteral("patron");
        core::Settings().set(deleting ? core::keys::AuthorityCorrectErase2 : core::keys::AuthorityCorrectErase, true);
        addGoods(QStringLiteral("UN"), {});
        QVERIFY(open());
        type(page()->codeBox(), QStringLiteral("UN"));
        type(page()->descriptionBox(), QStringLiteral("buğday unu"));
        fx->authorityAnswers = {granted};
        // This Yes answers the confirmation that follows a granted prompt.
        rec->answers = {Answer::Yes};
        click(deleting ? "sil3" : "duzelt3");
        QCOMPARE(fx->authorityPrompts(), 1);
        if (deleting)
            QCOMPARE(count(QStringLiteral("kodlar WHERE stokkodu = 'UN'")), granted ? 0 : 1);
        else
            QCOMPARE(field(QStringLiteral("UN"), QStringLiteral("cinsi")).toString(),
                     granted ? QStringLiteral("buğday unu") : QStringLiteral("mal"));
    }

    // Rows cover the refusals: no code typed, an unknown code, a standard currency, and a code
    // with sales. The last row is an unused code whose confirmation is answered No. UN has a
    // purchase row and a sale row, and the sale is what blocks its deletion.
    void deletionsAreRefusedOrAsked_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("nothing chosen") << ""
                                        << "Lütfen önce listeden silinecek stok kodunu seçin... Listede stok kodlarını "
                                           "göremiyorsanız >= butonuna basın ve silme işlemini yineleyin..."
                                        << "Hata";
        QTest::newRow("unknown") << "YOK"
                                 << "YOK stok kodu kayıtlarınızda yok. Kayıtlarınızda olmayan bir kodu silemezsiniz..."
                                 << "Hata";
        QTest::newRow("standard") << "DM"
                                  << "Seçtiğiniz kod program ile standart olarak gelen döviz kodlarındandır ve "
                                     "silinmesine izin verilmez..."
                                  << "Hata";
        QTest::newRow("sold") << "UN"
                              << "UN stok kodunu kullanarak gerçekleştirmiş olduğunuz satış olduğu için bu kodu "
                                 "silmenize izin verilmiyor."
                              << "Stok kodu silme hatası";
        QTest::newRow("unused, answered no") << "TUZ"
                                             << "TUZ stok kodunu kayıtlardan TAMAMEN silmek istediğinize emin misiniz ?.."
                                             << "Onayla";
    }
    // Every case is answered No, and the number of codes must not change.
    void deletionsAreRefusedOrAsked()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, title);
        addGoods(QStringLiteral("UN"), {});
        addGoods(QStringLiteral("TUZ"), {});
        addEntry(QStringLiteral("UN"), QStringLiteral("+"), {});
        addEntry(QStringLiteral("UN"), QStringLiteral("-"), {});
        QVERIFY(open());
        const int codes = count(QStringLiteral("kodlar"));
        type(page()->codeBox(), code);
        rec->answers = {Answer::No};
        click("sil3");
        QCOMPARE(lastText(), text);
        QCOMPARE(lastTitle(), title);
        QCOMPARE(count(QStringLiteral("kodlar")), codes);
    }

    // TUZ is the only code in group GIDA, so the group box holds one entry. The Delete key in the
    // list deletes the code typed in the box, here in lower case. After the deletion the group
    // disappears from the group box and the code from the purchases page's picker.
    void anUnusedCodeIsDeleted()
    {
        addGoods(QStringLiteral("TUZ"), QStringLiteral("GIDA"));
        QVERIFY(open());
        QCOMPARE(page()->groupBox()->count(), 1);
        type(page()->codeBox(), QStringLiteral("tuz"));
        rec->answers = {Answer::Yes};
        // Delete in the list deletes the code in the box.
        page()->list()->setFocus();
        QTest::keyClick(page()->list(), Qt::Key_Delete);
        QApplication::processEvents();
        QCOMPARE(count(QStringLiteral("kodlar WHERE stokkodu = 'TUZ'")), 0);
        QCOMPARE(lastText(), QStringLiteral("TUZ stok kodu kayıtlardan silindi..."));
        QCOMPARE(lastTitle(), QStringLiteral("İşlem tamam"));
        QVERIFY(page()->codeBox()->text().isEmpty());
        QCOMPARE(page()->groupBox()->count(), 0);
        QVERIFY(!listed().contains(QStringLiteral("TUZ")));
        QCOMPARE(w->purchasesPage()->codeBox()->findText(QStringLiteral("TUZ")), -1);
    }

    // "> 0" lists codes whose stock is above zero, DM at 1 and UN at 2. The lower-case "gıda"
    // finds GIDA through the Turkish upper-casing. The quote and % in the description are matched
    // literally, and "%%" finds nothing at all.
    void listings_data()
    {
        QTest::addColumn<int>("how"); // 0 "> 0", 1 group label, 2 F3 in the group, 3 description left, 4 right
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        QTest::newRow("> 0") << 0 << "" << QStringList{"DM", "UN"} << "";
        QTest::newRow("group label") << 1 << "gıda" << QStringList{"UN", "TUZ"} << "";
        QTest::newRow("F3 in the group") << 2 << "GIDA" << QStringList{"UN", "TUZ"} << "";
        QTest::newRow("description equal") << 3 << "iyot'lu %" << QStringList{"TUZ"} << "";
        QTest::newRow("description contains") << 4 << "'" << QStringList{"TUZ"} << "";
        QTest::newRow("nothing found") << 4 << "%%" << QStringList{} << "none";
    }
    void listings()
    {
        QFETCH(int, how);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        addGoods(QStringLiteral("UN"), QStringLiteral("GIDA"), 2);
        addGoods(QStringLiteral("TUZ"), QStringLiteral("GIDA"));
        d().execute(QStringLiteral("UPDATE kodlar SET cinsi = 'iyot''lu %' WHERE stokkodu = 'TUZ'"));
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 1 WHERE stokkodu = 'DM'"));
        QVERIFY(open());
        // Each how value triggers a different listing: the "sifirdanbuyuk" button, a click on the
        // group caption, F3 in the group box's editor, or a left or right press on the description
        // caption.
        switch (how) {
        case 0:
            click("sifirdanbuyuk");
            break;
        case 1:
            type(page()->groupBox(), text);
            QTest::mouseClick(page()->groupCaption(), Qt::LeftButton);
            break;
        case 2:
            type(page()->groupBox(), text);
            QTest::keyClick(page()->groupBox()->lineEdit(), Qt::Key_F3);
            break;
        default:
            type(page()->descriptionBox(), text);
            QTest::mousePress(page()->descriptionCaption(), how == 3 ? Qt::LeftButton : Qt::RightButton);
            break;
        }
        QApplication::processEvents();
        // When nothing is found, one message is shown and the list goes back to all 16 codes: the
        // 14 standard ones plus UN and TUZ.
        if (message.isEmpty()) {
            QCOMPARE(listed(), codes);
            QCOMPARE(rec->messages().size(), 0);
        } else {
            QCOMPARE(rec->messages().size(), 1);
            QCOMPARE(listed().size(), 16); // back to the "stocklist" choice
        }
    }

    // With no stock anywhere, a message is shown and the full list of 14 codes stays.
    void nothingInStock()
    {
        QVERIFY(open());
        click("sifirdanbuyuk");
        QCOMPARE(lastText(), QStringLiteral("Stoklarınızda mal yok..."));
        QCOMPARE(lastTitle(), QStringLiteral("Mal yok"));
        QCOMPARE(listed().size(), 14);
    }

    // "&>>>>" on every page widens the window and shows the panels; the
    // captions follow on all three pages.
    void thePanelsOpenAndClose_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("sales") << int(TradeWindow::Sales);
        QTest::newRow("purchases") << int(TradeWindow::Purchases);
        QTest::newRow("stock") << int(TradeWindow::Stocks);
    }
    // Opening the panels from any page widens the window and switches the caption of all three
    // panel buttons. The rate panel is titled with the date as dd.MM.yyyy. Closing restores the
    // exact earlier width.
    void thePanelsOpenAndClose()
    {
        QFETCH(int, from);
        addRates(1500, 800, 12000);
        QVERIFY(open(false));
        QListWidget* bar = w->pageBar();
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(bar->item(from)).center());
        QCOMPARE(w->currentPage(), from);
        QPushButton* buttons[3] = {w->salesPage()->panelButton(), w->purchasesPage()->panelButton(),
                                   page()->panelButton()};
        const int narrow = w->width();
        QVERIFY(!w->ratePanel()->isVisible());
        QTest::mouseClick(buttons[from], Qt::LeftButton);
        QVERIFY(w->panelsShown());
        QVERIFY(w->ratePanel()->isVisible());
        QVERIFY(w->totalsPanel()->isVisible());
        QVERIFY(w->width() > narrow);
        for (QPushButton* b : buttons)
            QCOMPARE(b->text(), QStringLiteral("&<<<<"));
        QCOMPARE(w->ratePanel()->title(), QStringLiteral("05.03.2001"));
        QCOMPARE(w->ratePanel()->box(USD)->text(), QStringLiteral("1.500"));
        QCOMPARE(w->ratePanel()->box(HAS)->text(), QStringLiteral("12.000"));
        QCOMPARE(w->ratePanel()->box(ECU)->text(), QStringLiteral("0"));
        QTest::mouseClick(buttons[from], Qt::LeftButton);
        QVERIFY(!w->panelsShown());
        QVERIFY(!w->ratePanel()->isVisible());
        QCOMPARE(w->width(), narrow);
        for (QPushButton* b : buttons)
            QCOMPARE(b->text(), QStringLiteral("&>>>>"));
    }

    // The totals follow the cash box, the rates window and the stock while
    // the panels are open.
    void theTotalsStayCurrent()
    {
        addRates(1500, 800, 12000);
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 10 WHERE stokkodu = 'USD'"));
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 2 WHERE stokkodu = 'DM'"));
        addGoods(QStringLiteral("BİLEZİK"), {}, 3, 1000);
        addGoods(QStringLiteral("KÜPE"), {}, 4, {});
        addGoods(QStringLiteral("YÜZÜK"), {}, 0, 500);
        core::postCashMovement(d(), {today, core::CashMovement::Direction::In, 2500, QStringLiteral("x"), {}});
        QVERIFY(open());
        w->setPanelsShown(true);
        QCOMPARE(figure("toplam"), QStringLiteral("16.600"));
        QCOMPARE(figure("toplam2"), QStringLiteral("3.000"));
        QCOMPARE(figure("kasa"), QStringLiteral("2.500"));
        QCOMPARE(figure("tumtop"), QStringLiteral("22.100"));
        // A posting of the cash box.
        core::postCashMovement(d(), {today, core::CashMovement::Direction::Out, 400, QStringLiteral("y"), {}});
        // QTRY_COMPARE waits for the cash posting to reach the panel. The cash box falls to 2500 -
        // 400 = 2100, and tumtop to 21700.
        QTRY_COMPARE(figure("kasa"), QStringLiteral("2.100"));
        QCOMPARE(figure("tumtop"), QStringLiteral("21.700"));
        // New rates from the rates window.
        addRates(2000, 800, 12000);
        Q_EMIT core::events().ratesChanged();
        QCOMPARE(w->ratePanel()->box(USD)->text(), QStringLiteral("2.000"));
        // With USD at 2000: 20000 + 1600 = 21600, and tumtop = 21600 + 3000 + 2100 = 26700.
        QCOMPARE(figure("toplam"), QStringLiteral("21.600"));
        QCOMPARE(figure("tumtop"), QStringLiteral("26.700"));
        // A movement of another window.
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 5 WHERE stokkodu = 'BİLEZİK'"));
        Q_EMIT core::events().stockChanged();
        // Five BİLEZİK at 1000 give 5000.
        QCOMPARE(figure("toplam2"), QStringLiteral("5.000"));
        // Hidden, nothing is worked out.
        w->setPanelsShown(false);
        core::postCashMovement(d(), {today, core::CashMovement::Direction::Out, 100, QStringLiteral("z"), {}});
        QApplication::processEvents();
        // While the panels are hidden, the 100 going out is not shown; the figure stays at 2100.
        QCOMPARE(figure("kasa"), QStringLiteral("2.100"));
    }

    // A rate typed into the panel is a what-if: the chosen currency's unit
    // values and the profits follow, nothing is stored.
    void aWhatIfRateReachesThePages()
    {
        addRates(1500, 800, 12000);
        QVERIFY(open(false));
        w->setPanelsShown(true);
        QListWidget* bar = w->pageBar();
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(bar->item(1)).center());
        TradePage* buy = w->purchasesPage();
        buy->codeBox()->setEditText(QStringLiteral("USD"));
        QCOMPARE(buy->unitValueBox()->text(), QStringLiteral("1.500"));
        buy->quantityBox()->setText(QStringLiteral("2"));
        buy->unitPriceBox()->setText(QStringLiteral("1.400"));
        buy->refreshProfit();
        QCOMPARE(buy->resultLabel(1)->text(), QStringLiteral("200"));
        const int rates = count(QStringLiteral("doviz"));
        RateBox* usd = w->ratePanel()->box(USD);
        usd->setFocus();
        usd->selectAll();
        // The typed rate is formatted as 2.000 and becomes both the unit value and the unit price.
        // The profit drops to 0, and resultLabel(0) shows 2 × 2000 = 4000.
        QTest::keyClicks(usd, QStringLiteral("2000"));
        QCOMPARE(usd->text(), QStringLiteral("2.000"));
        QCOMPARE(buy->unitValueBox()->text(), QStringLiteral("2.000"));
        QCOMPARE(buy->unitPriceBox()->text(), QStringLiteral("2.000"));
        QCOMPARE(buy->resultLabel(1)->text(), QStringLiteral("0"));
        QCOMPARE(buy->resultLabel(0)->text(), QStringLiteral("4.000"));
        // The gold: the purchase's gold gain follows.
        buy->unitPriceBox()->setText(QStringLiteral("1.000"));
        buy->refreshProfit();
        // The gain in gold is the profit divided by the gold rate: (2000 - 1000) × 2 = 2000, and
        // 2000 / 12000 shows as 0,17. At 4000 it becomes 2000 / 4000 = 0,50.
        QCOMPARE(buy->resultLabel(4)->text(), QStringLiteral("0,17")); // 2.000 / 12.000
        RateBox* gold = w->ratePanel()->box(HAS);
        gold->setFocus();
        gold->selectAll();
        QTest::keyClicks(gold, QStringLiteral("4000"));
        QCOMPARE(buy->resultLabel(4)->text(), QStringLiteral("0,50"));
        // Text that is not a number: a beep and the figure the box had when
        // it got the focus back.
        usd->setFocus();
        // Moving the focus away and back makes the gold box take 4.000 as its figure again. The
        // appended "x" is then refused, and that figure stays.
        gold->setFocus();
        QTest::keyClicks(gold, QStringLiteral("x"));
        QCOMPARE(gold->text(), QStringLiteral("4.000"));
        // An emptied box gets its figure back when the focus leaves.
        gold->selectAll();
        QTest::keyClick(gold, Qt::Key_Delete);
        QVERIFY(gold->text().isEmpty());
        usd->setFocus();
        QCOMPARE(gold->text(), QStringLiteral("4.000"));
        // The totals use the what-if rates; nothing was stored.
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 1 WHERE stokkodu = 'USD'"));
        // dovizhesapla recomputes the totals with the what-if rate: 1 USD × 2000. The doviz
        // table's count shows that no rate was stored.
        w->dovizhesapla();
        QCOMPARE(figure("toplam"), QStringLiteral("2.000"));
        QCOMPARE(count(QStringLiteral("doviz")), rates);
        // The rates window's tazele brings the stored rates back.
        Q_EMIT core::events().ratesChanged();
        QCOMPARE(usd->text(), QStringLiteral("1.500"));
        QCOMPARE(figure("toplam"), QStringLiteral("1.500"));
    }

    // On the sales page the currency's unit purchase value follows; the
    // gold re-runs the code logic; with no code the code logic runs again.
    void aWhatIfRateOnTheSalesPage()
    {
        addRates(1500, 800, 12000);
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 10 WHERE stokkodu = 'DM'"));
        QVERIFY(open(false));
        w->setPanelsShown(true);
        TradePage* sell = w->salesPage();
        sell->codeBox()->setEditText(QStringLiteral("DM"));
        QCOMPARE(sell->unitValueBox()->text(), QStringLiteral("800"));
        RateBox* dm = w->ratePanel()->box(DM);
        dm->setFocus();
        dm->selectAll();
        QTest::keyClicks(dm, QStringLiteral("900"));
        QCOMPARE(sell->unitValueBox()->text(), QStringLiteral("900"));
        QCOMPARE(sell->unitPriceBox()->text(), QStringLiteral("800")); // the sale price stays
        // Another currency leaves the chosen code's values alone.
        RateBox* usd = w->ratePanel()->box(USD);
        usd->setFocus();
        usd->selectAll();
        QTest::keyClicks(usd, QStringLiteral("1600"));
        QCOMPARE(sell->unitValueBox()->text(), QStringLiteral("900"));
        // The gold re-runs the code logic: the boxes from the code again.
        RateBox* gold = w->ratePanel()->box(HAS);
        gold->setFocus();
        gold->selectAll();
        QTest::keyClicks(gold, QStringLiteral("13000"));
        QCOMPARE(sell->unitValueBox()->text(), QStringLiteral("900"));
        QCOMPARE(sell->unitPriceBox()->text(), QStringLiteral("900"));
    }

    // A movement of another window shows the chosen code's new stock, and
    // leaves a new code being typed alone.
    void otherWindowsMovementsReachThePage()
    {
        addGoods(QStringLiteral("UN"), QStringLiteral("GIDA"), 1);
        QVERIFY(open());
        type(page()->codeBox(), QStringLiteral("UN"));
        d().execute(QStringLiteral("UPDATE kodlar SET stok = 7 WHERE stokkodu = 'UN'"));
        Q_EMIT core::events().stockChanged();
        QCOMPARE(page()->stockLabel()->text(), QStringLiteral("7"));
        type(page()->codeBox(), QStringLiteral("YENİ"));
        type(page()->descriptionBox(), QStringLiteral("yeni mal"));
        type(page()->standardBox(Al), QStringLiteral("500"));
        Q_EMIT core::events().stockChanged();
        QCOMPARE(page()->descriptionBox()->text(), QStringLiteral("yeni mal"));
        QCOMPARE(page()->standardBox(Al)->text(), QStringLiteral("500"));
    }

    // Each named procedure must be registered on the window, and the registry must reach them by
    // the Stocks window name. "gruptazele" reloads the groups, putting GIDA at index 0.
    // "maltazele" reloads the list, with the new UN as its last row.
    void theNamedProceduresAreReached()
    {
        QVERIFY(open());
        for (const char* p : {"maltazele", "gruptazele", "dovizhesapla", "kurdegistir", "tumtazele"})
            QVERIFY2(core::WindowRegistry::hasProcedure(w, p), p);
        addGoods(QStringLiteral("UN"), QStringLiteral("GIDA"), 1);
        const QString name = QString::fromLatin1(core::WindowRegistry::Stocks);
        core::WindowRegistry::instance().call(name, "gruptazele");
        QCOMPARE(page()->groupBox()->findText(QStringLiteral("GIDA")), 0);
        core::WindowRegistry::instance().call(name, "maltazele");
        QCOMPARE(listed().last(), QStringLiteral("UN"));
    }
};

QTEST_MAIN(TestStockPage)
#include "test_stockpage.moc"
