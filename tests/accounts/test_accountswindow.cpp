// The "Gelir - gider ve diğer hesaplar" window driven through its real
// widgets, offscreen, with a recording messenger and a fixed clock: the list
// bar and page procedures, entries and their postings beside an open cash
// box, refusals, corrections and deletions under the authority rules, items,
// rates, searches and sorts.

#include "accounts/CashBox.h"
#include "accounts/Ledger.h"
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/CashBoxModel.h"
#include "accounts/gui/CashBoxWindow.h"
#include "accounts/gui/LedgerModel.h"
#include "accounts/gui/LedgerPage.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "core/gui/widgets/AmountEdit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;
using core::Answer;
using core::RecordingMessenger;

// Each case builds a fresh fixture in init and tears down both windows and the fixture in cleanup,
// so no entry, rate, setting or prompt carries over from one case to the next.
class TestAccountsWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's recording messenger; it is valid only between init and cleanup,
    // and cleanup sets it back to null.
    RecordingMessenger* rec = nullptr;
    // QPointer fields become null when their window is destroyed, so cleanup can delete them
    // whether or not a case opened or closed the window.
    QPointer<AccountsWindow> w;
    QPointer<CashBoxWindow> cash;
    // Matches the fixture's clock, so dates in expected texts such as 05.03.2001 and 02.03.2001
    // are fixed.
    const QDate today{2001, 3, 5};

    // All reads and writes in the cases go through the application's database object, the same one
    // the windows use.
    db::Database& d() { return core::app().jetDatabase; }
    // Row count of a table; the cases use it to prove that a refused or failed step left the
    // masraf, gelir or kasa table unchanged.
    int count(const QString& table) { return d().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // Adds one row of gold, USD and DM rates for a date; the cases seed the rates this way instead
    // of going through the rates window.
    void rates(const QDate& date, double has, double usd, double dm)
    {
        d().execute(QStringLiteral("INSERT INTO doviz (tarih, HAS, USD, DM) VALUES (?, ?, ?, ?)"), {date, has, usd, dm});
    }

    // Returns null when the window never becomes exposed, so QVERIFY(open()) fails the case
    // instead of driving a hidden window.
    AccountsWindow* open()
    {
        w = new AccountsWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        // Lets queued work from showing, such as the first activation that fills the rate boxes,
        // finish before the case reads any control.
        QApplication::processEvents();
        return w;
    }
    // Looks a control up by object name among all of the window's descendants; on a miss it warns
    // and returns null, and the QVERIFY or dereference in the caller then fails.
    template <class T> T* child(const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qWarning("no control %s", name);
        return c;
    }
    // A failed QVERIFY2 here returns from click alone, so the calling case goes on and then fails
    // on its own next check.
    void click(const char* name)
    {
        auto* b = child<QPushButton>(name);
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        // Processes events so that signals, message boxes and list refreshes caused by the click
        // are finished before the case checks them.
        QApplication::processEvents();
    }
    // Empties the box first, so the keys replace any earlier text; a combo box is emptied through
    // its edit text and a line edit through clear.
    void type(QWidget* box, const QString& keys)
    {
        box->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(box))
            c->setEditText(QString());
        else
            static_cast<QLineEdit*>(box)->clear();
        // Decides between simulated key clicks and a direct insert; "genel" goes through
        // keyClicks, while "KİRA" or "maaş" is inserted whole.
        bool ascii = true;
        for (QChar c : keys)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(box, keys);
        else if (auto* c = qobject_cast<QComboBox*>(box))
            c->lineEdit()->insert(keys); // the key simulation takes plain ASCII only
        else
            static_cast<QLineEdit*>(box)->insert(keys);
        QApplication::processEvents();
    }
    // Empty when nothing has been recorded, so comparing it with an expected title fails cleanly
    // instead of reading an empty list.
    QString lastTitle() const { return rec->entries.isEmpty() ? QString() : rec->entries.last().title; }

private Q_SLOTS:
    void init()
    {
        // The clock is fixed at 10:30 on the test date; with strictRegistry, calling a page
        // procedure by a misspelt name fails the case.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true,
                                                   .strictRegistry = true}); // a misspelt procedure fails the test
        rec = &fx->messages();
        // Yesterday's rates (9000, 450, 225) are for ratesOfTheEntryDate; today's (10000, 500,
        // 250) are the latest, which the boxes show on opening.
        rates(today.addDays(-1), 9000, 450, 225);
        rates(today, 10000, 500, 250);
    }
    void cleanup()
    {
        // Windows are deleted before the fixture is reset, so no window outlives the database and
        // messenger it uses.
        delete w;
        delete cash;
        rec = nullptr;
        fx.reset(); // also takes out an authority prompt a case installed
    }

    void frameListBarAndPages()
    {
        QVERIFY(open());
        QCOMPARE(w->windowTitle(), QStringLiteral("Gelir - gider ve diğer hesaplar"));
        QVERIFY(core::WindowRegistry::instance().isOpen(QStringLiteral("hesaplar")));
        QStringList captions;
        for (int i = 0; i < w->pageBar()->count(); ++i)
            captions << w->pageBar()->item(i)->text();
        QCOMPARE(captions, (QStringList{"Giderler", "Gelirler", "Cari hesapları", "Çek senet hesapları", "Bankalar",
                                        "Kredi kartları"}));
        // Every one of the six page-bar items must be clickable, not only the two that have pages
        // here.
        for (int i = 0; i < 6; ++i)
            QVERIFY(w->pageBar()->item(i)->flags() & Qt::ItemIsEnabled);
        QCOMPARE(child<QGroupBox>("islemler")->title(), QStringLiteral("İşlemler"));

        // The main window reaches the pages by name.
        auto& reg = core::WindowRegistry::instance();
        // The registry finds the open window by its name and calls the named procedure; it returns
        // true only when both were found.
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "Agelir"));
        QCOMPARE(w->currentPage(), int(AccountsWindow::Incomes));
        QVERIFY(w->incomesPage()->isVisible() && !w->expensesPage()->isVisible());
        QVERIFY(w->incomesPage()->itemBox()->hasFocus());
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "Acari"));
        QCOMPARE(w->currentPage(), int(AccountsWindow::CurrentAccounts));
        QVERIFY(reg.call(QStringLiteral("hesaplar"), "Aceksenet"));
        QCOMPARE(w->currentPage(), int(AccountsWindow::Cheques));
        // A real click on the centre of the first bar item, so this goes through the bar's own
        // click handling rather than a procedure call.
        QTest::mouseClick(w->pageBar()->viewport(), Qt::LeftButton, {},
                          w->pageBar()->visualItemRect(w->pageBar()->item(0)).center());
        QCOMPARE(w->currentPage(), int(AccountsWindow::Expenses));

        // The latest rates in both pages' boxes at the first activation.
        const char* boxes[] = {"khas2", "kusd2", "kdm2", "khas3", "kusd3", "kdm3"};
        // Rates are shown with a dot between thousands: 10000 appears as "10.000", while 500 and
        // 250 have no separator.
        const char* held[] = {"10.000", "500", "250", "10.000", "500", "250"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(child<QLineEdit>(boxes[i])->text(), QString::fromLatin1(held[i]));
        for (const char* n : {"masadi", "gidgrup", "geliradi", "gelgrup"})
            QVERIFY(child<QComboBox>(n));
        for (const char* n : {"gider", "gelir", "aciklama", "aciklama2"})
            QVERIFY(child<QLineEdit>(n));
        for (const char* n : {"tarih", "tarih2"})
            QVERIFY(child<QDateEdit>(n));
        for (const char* n : {"hask", "usdk", "dmk", "hask2", "usdk2", "dmk2"})
            QVERIFY(child<QLabel>(n));
        for (const char* n : {"rapor", "rapor2"})
            QVERIFY(!child<QPushButton>(n)->isEnabled());
        for (const char* n : {"analiz", "gg", "analiz2", "gg2"})
            QVERIFY(child<QPushButton>(n)->isEnabled());
        QCOMPARE(w->expensesPage()->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Gider TL"));
        QCOMPARE(w->incomesPage()->model()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Gelir grubu"));

        // One accelerator per key on each page; every control named.
        for (LedgerPage* p : {w->expensesPage(), w->incomesPage()}) {
            // Holds the combined key code of each mnemonic seen on one page; meeting the same code
            // a second time fails with the offending text.
            QHash<int, QString> seen;
            auto check = [&](const QString& text) {
                // QKeySequence::mnemonic reads the key after "&" in a label, button or group
                // title; text without one is skipped.
                const QKeySequence k = QKeySequence::mnemonic(text);
                if (k.isEmpty())
                    return;
                QVERIFY2(!seen.contains(k[0].toCombined()), qPrintable(text));
                seen.insert(k[0].toCombined(), text);
            };
            for (QLabel* l : p->findChildren<QLabel*>())
                check(l->text());
            for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                check(b->text());
            for (QGroupBox* g : p->findChildren<QGroupBox*>())
                check(g->title());
            // every command has its key (the two spreadsheet commands too);
            // "G&elir ( TL )" adds one on the income page
            QCOMPARE(seen.size(), p == w->incomesPage() ? 19 : 18);
            for (QWidget* c : p->findChildren<QWidget*>()) {
                // Skips the inner parts of spin boxes, combo boxes and table views, such as their
                // line edits and viewports, so only the page's own controls must carry an
                // accessible name.
                if (qobject_cast<QAbstractSpinBox*>(c->parentWidget()) || qobject_cast<QComboBox*>(c->parentWidget())
                    || qobject_cast<QTableView*>(c->parentWidget()))
                    continue;
                if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c)
                    || qobject_cast<QDateEdit*>(c) || qobject_cast<QTableView*>(c))
                    QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
            }
        }
    }

    void savingAnExpenseUpdatesTheOpenCashBox()
    {
        // The cash box window is opened before the accounts window, so its model is already
        // listening when the expense is posted.
        cash = new CashBoxWindow;
        cash->show();
        QVERIFY(open());
        QCOMPARE(cash->balanceLabel()->text(), QStringLiteral("0"));
        LedgerPage* p = w->expensesPage();
        type(p->itemBox(), QStringLiteral("genel"));
        // The amount box reads "1+" as 1000; the equivalents that follow are 1000/10000 = 0,10
        // gold, 1000/500 = 2,00 USD and 1000/250 = 4,00 DM.
        type(p->amountBox(), QStringLiteral("1+"));
        QCOMPARE(p->amountBox()->value(), 1000.0);
        QCOMPARE(p->equivalentLabel(0)->text(), QStringLiteral("0,10"));
        QCOMPARE(p->equivalentLabel(1)->text(), QStringLiteral("2,00"));
        QCOMPARE(p->equivalentLabel(2)->text(), QStringLiteral("4,00"));
        // A rate box emptied shows no equivalent, and gets its text back when left.
        p->rateBox(2)->setFocus();
        p->rateBox(2)->clear();
        QCOMPARE(p->equivalentLabel(2)->text(), QString());
        type(p->descriptionBox(), QStringLiteral("Ofis"));
        QCOMPARE(p->rateBox(2)->text(), QStringLiteral("250"));
        QCOMPARE(p->equivalentLabel(2)->text(), QStringLiteral("4,00"));
        // The cash box hears of the posting through cashMoved, once, after the commit.
        QSignalSpy moved(&core::events(), &core::AgendaEvents::cashMoved);
        QSignalSpy expensesChanged(&core::events(), &core::AgendaEvents::expensesChanged);
        QSignalSpy refreshed(cash->model(), &QAbstractItemModel::modelReset);
        // Start values that the checks below would reject if cashMoved never fired: -1 rows and an
        // open transaction.
        int rowsWhenHeard = -1;
        bool openWhenHeard = true;
        // Records, at the moment cashMoved arrives, how many kasa rows exist and whether a
        // transaction is still open; one row and no transaction show the signal came after the
        // commit.
        const auto heard = connect(&core::events(), &core::AgendaEvents::cashMoved, this, [&] {
            rowsWhenHeard = count(QStringLiteral("kasa"));
            openWhenHeard = d().inTransaction();
        });
        // Return in the amount box saves the entry, the same as the save button.
        QTest::keyClick(p->amountBox(), Qt::Key_Return);
        QApplication::processEvents();
        // Disconnected before the lambda's captured locals go out of scope, so later cashMoved
        // signals cannot write to them.
        disconnect(heard);
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(rowsWhenHeard, 1);
        QVERIFY(!openWhenHeard);
        QCOMPARE(expensesChanged.count(), 1);

        // An expense lowers the cash balance: 0 - 1000 is shown as "-1.000".
        QCOMPARE(cash->balanceLabel()->text(), QStringLiteral("-1.000"));
        QCOMPARE(p->model()->rowCount(), 1);
        const LedgerEntry* e = p->currentEntry();
        QVERIFY(e);
        // The item was typed as "genel" and is stored upper-cased.
        QCOMPARE(e->item, QStringLiteral("GENEL"));
        QCOMPARE(e->rates.dm, 250.0);
        QCOMPARE(*e->mhas, 0.1);
        QCOMPARE(*e->mdm, 4.0);
        // After a save the amount and description boxes are emptied and focus goes back to the
        // item box, ready for the next entry.
        QCOMPARE(p->amountBox()->text(), QString());
        QCOMPARE(p->descriptionBox()->text(), QString());
        QVERIFY(p->itemBox()->hasFocus());
        // Read straight from the cash box, so this checks what was stored and not only what the
        // window shows.
        const QList<CashRow> rows = CashBox(d()).rows(CashFilter::all());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].aciklama, QStringLiteral("GENEL gider kalemi için ödenen."));
        QCOMPARE(rows[0].dosya, QStringLiteral("Gider kayıtları"));
    }

    void aFailedPostingShowsAndWritesNothing()
    {
        cash = new CashBoxWindow;
        cash->show();
        QVERIFY(open());
        // The trigger makes every insert into kasa fail; masraf staying empty below shows that the
        // expense row and its cash posting are undone together.
        d().execute(QStringLiteral("CREATE TRIGGER kasa_fails BEFORE INSERT ON kasa BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        LedgerPage* p = w->expensesPage();
        type(p->itemBox(), QStringLiteral("GENEL"));
        type(p->amountBox(), QStringLiteral("750"));
        // Cleared after typing, so lastTitle below can only come from the save attempt.
        rec->clear();
        QSignalSpy moved(&core::events(), &core::AgendaEvents::cashMoved);
        QSignalSpy expensesChanged(&core::events(), &core::AgendaEvents::expensesChanged);
        QSignalSpy refreshed(cash->model(), &QAbstractItemModel::modelReset);
        click("kaydet");
        QApplication::processEvents();
        QCOMPARE(moved.count(), 0);
        QCOMPARE(expensesChanged.count(), 0);
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(lastTitle(), QStringLiteral("Hata"));
        QCOMPARE(count(QStringLiteral("masraf")), 0);
        QCOMPARE(p->model()->rowCount(), 0);
        QCOMPARE(p->amountBox()->value(), 750.0); // kept for another try
        QCOMPARE(cash->balanceLabel()->text(), QStringLiteral("0"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("startOfText");
        // Each row gives the item and amount to type, how many days before the test date to set,
        // and the title and start of the message expected; none of them may write to masraf or
        // kasa.
        QTest::newRow("no item") << "" << "5" << 0 << "Bilgi giris hatası" << "İşlem yapacağınız gider adını girmediniz...";
        QTest::newRow("unknown item") << "kira" << "5" << 0 << "Bilgi giris hatası"
                                      << "kira gider adı programa tanıtılmadığı";
        QTest::newRow("no amount") << "GENEL" << "" << 0 << "Bilgi giris hatası" << "Yaptığınız gideri girmediniz.";
        QTest::newRow("zero amount") << "GENEL" << "0" << 0 << "Bilgi giris hatası" << "Yaptığınız gideri girmediniz.";
        QTest::newRow("text amount") << "GENEL" << "abc" << 0 << "Bilgi giris hatası" << "Yaptığınız gideri";
        // Three days back is 02.03.2001; an old date asks for confirmation, and the "No" answer
        // set in the case refuses the save.
        QTest::newRow("old date refused") << "GENEL" << "5" << 3 << "Tarihi onayla" << "02.03.2001 tarihi";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, item);
        QFETCH(QString, amount);
        QFETCH(int, daysBack);
        QFETCH(QString, title);
        QFETCH(QString, startOfText);
        QVERIFY(open());
        LedgerPage* p = w->expensesPage();
        type(p->itemBox(), item);
        type(p->amountBox(), amount);
        p->dateEdit()->setDate(today.addDays(-daysBack));
        rec->clear();
        // Every question in these cases is answered "No", so the date confirmation declines and
        // the other rows end on their error message.
        rec->answers = {Answer::No};
        click("kaydet");
        QCOMPARE(lastTitle(), title);
        QVERIFY2(rec->lastText().startsWith(startOfText), qPrintable(rec->lastText()));
        QCOMPARE(count(QStringLiteral("masraf")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
    }

    void correctionsAndDeletionsUnderAuthority()
    {
        QVERIFY(open());
        // Switches to the income page; its buttons carry a "2" suffix, such as kaydet2, duzelt2
        // and sil2.
        w->Agelir();
        LedgerPage* p = w->incomesPage();
        type(p->itemBox(), QStringLiteral("GENEL"));
        type(p->amountBox(), QStringLiteral("1000"));
        type(p->descriptionBox(), QStringLiteral("maaş"));
        click("kaydet2");
        // Income raises the cash balance, so 1000 saved gives a balance of 1000.
        QCOMPARE(CashBox(d()).balance(), 1000.0);

        // Raised, and the description emptied: stored as Null.
        type(p->amountBox(), QStringLiteral("1500"));
        type(p->descriptionBox(), QString());
        // The correction rewrites the current entry: the gelir count stays at 1 and the balance
        // moves from 1000 to 1500.
        click("duzelt2");
        const LedgerEntry e = *p->currentEntry();
        QCOMPARE(e.amount, 1500.0);
        QVERIFY(!e.aciklama.has_value());
        QCOMPARE(CashBox(d()).balance(), 1500.0);
        QCOMPARE(count(QStringLiteral("gelir")), 1);

        // With the authority password set and asked for, a refusal changes nothing.
        core::app().authorityPassword = QStringLiteral("x");
        core::Settings().setValue("authority", "correcterase", "1");
        core::Settings().setValue("authority", "correcterase2", "1");
        int prompts = 0;
        // The prompt counts its calls and denies each one, so both duzelt2 and sil2 must stop
        // after asking.
        core::setAuthorityPrompt([&] {
            ++prompts;
            core::app().authorityGranted = false;
        });
        type(p->amountBox(), QStringLiteral("5"));
        click("duzelt2");
        click("sil2");
        // Two prompts, one per command, and the stored amount is still 1500 although 5 was typed.
        QCOMPARE(prompts, 2);
        QCOMPARE(p->ledger().entry(e.rowid)->amount, 1500.0);

        // Granted: the question, then the counter-row.
        core::setAuthorityPrompt([] { core::app().authorityGranted = true; });
        rec->answers = {Answer::Yes};
        click("sil2");
        QCOMPARE(lastTitle(), QStringLiteral("Kayıt silmeyi onayla"));
        // Lines in the message are separated by "\r"; the amount 1500 is shown as "1.500".
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Tarih............: 05.03.2001\rGelir adı.......: GENEL\r"
                                                          "Gelir tutarı...: 1.500\r")));
        QCOMPARE(count(QStringLiteral("gelir")), 0);
        // The balance returns to 0 through a counter-row added to kasa, not by removing the
        // original posting; the last cash row carries the counter-row text.
        QCOMPARE(CashBox(d()).balance(), 0.0);
        QCOMPARE(CashBox(d()).rows(CashFilter::all()).last().aciklama,
                 QStringLiteral("05.03.2001 Gelir kaydının silinmesinden dolayı karşı kayıt."));
        rec->clear();
        // With the only entry gone, a second delete reports that there is no entry.
        click("sil2");
        QCOMPARE(lastTitle(), QStringLiteral("Kayıt yok"));
    }

    void itemsAddedRenamedAndDeleted()
    {
        QVERIFY(open());
        LedgerPage* p = w->expensesPage();
        // "Yes" answers the question that offers to add an unknown item name.
        rec->answers = {Answer::Yes};
        type(p->itemBox(), QStringLiteral("kira"));
        type(p->groupBox(), QStringLiteral("ev"));
        // Return in the item box on an unknown name asks to add it; the typed "kira" and "ev" are
        // stored upper-cased as "KİRA" and "EV".
        QTest::keyClick(p->itemBox(), Qt::Key_Return);
        QCOMPARE(lastTitle(), QStringLiteral("Onayla"));
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Giderler dosyasına KİRA adlı yeni bir gider adı")));
        QVERIFY(p->ledger().item(QStringLiteral("KİRA")));
        // The new item is placed at index 1, after GENEL at index 0.
        QCOMPARE(p->itemBox()->findText(QStringLiteral("KİRA")), 1); // after GENEL
        QCOMPARE(p->groupBox()->currentText(), QStringLiteral("EV"));
        // A second Return on the same name is refused, since the item now exists.
        QTest::keyClick(p->itemBox(), Qt::Key_Return);
        QCOMPARE(lastTitle(), QStringLiteral("Hata"));
        QVERIFY(rec->lastText().startsWith(QStringLiteral("KİRA adlı gider adı kayıtlarınızda zaten var.")));

        // Two entries under it, then the item is renamed by choosing it and typing the new name.
        type(p->amountBox(), QStringLiteral("100"));
        click("kaydet");
        type(p->itemBox(), QStringLiteral("KİRA"));
        type(p->amountBox(), QStringLiteral("200"));
        click("kaydet");
        QCOMPARE(count(QStringLiteral("masraf")), 2);
        rec->clear();
        // No item has been chosen yet, so renaming asks the user to choose one first.
        click("adDuzelt");
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Lütfen önce düzeltmek istediğiniz gider adını seçin ve")));
        // Leaving the box on a typed name does not choose it; the arrow keys do.
        QVERIFY(p->selectedItem().isEmpty());
        // From index 0, GENEL, the Down key moves to index 1, KİRA, which chooses it and loads its
        // group EV into the group box.
        p->itemBox()->setCurrentIndex(0);
        QTest::keyClick(p->itemBox(), Qt::Key_Down);
        QCOMPARE(p->selectedItem(), QStringLiteral("KİRA"));
        QCOMPARE(p->groupBox()->currentText(), QStringLiteral("EV"));
        // Renaming onto the existing GENEL is refused with "HATA !!!".
        type(p->itemBox(), QStringLiteral("GENEL"));
        rec->answers = {Answer::Yes};
        click("adDuzelt");
        QCOMPARE(lastTitle(), QStringLiteral("HATA !!!"));
        // "ev kirasi" is stored upper-cased as "EV KİRASİ", with a dotted capital İ.
        type(p->itemBox(), QStringLiteral("ev kirasi"));
        rec->answers = {Answer::Yes};
        click("adDuzelt");
        QCOMPARE(lastTitle(), QStringLiteral("İşlem tamam"));
        QCOMPARE(rec->lastText(), QStringLiteral("KİRA adlı gider adı EV KİRASİ olarak değiştirildi..."));
        // Both entries now carry the new item name.
        QCOMPARE(p->ledger().rows(LedgerFilter::textIs(QStringLiteral("masrafadi"), QStringLiteral("EV KİRASİ"))).size(),
                 2);

        // Deleting it takes both entries after two questions, and no cash row.
        const int cashRows = count(QStringLiteral("kasa"));
        rec->clear();
        // Two "Yes" answers, for the first and the second confirmation; with the final notice that
        // makes three recorded messages.
        rec->answers = {Answer::Yes, Answer::Yes};
        type(p->itemBox(), QStringLiteral("ev kirasi"));
        click("adSil");
        QCOMPARE(rec->entries.size(), 3);
        QVERIFY(rec->entries[1].text.startsWith(QStringLiteral("LÜTFEN İKİNCİ KEZ ONAYLAYIN...")));
        QCOMPARE(rec->lastText(),
                 QStringLiteral("EV KİRASİ adlı gider adı ve bu gider adının kullanıldığı tüm kayıtlar tamamen silindi..."));
        QCOMPARE(count(QStringLiteral("masraf")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), cashRows);
        // The deleted name is also gone from the item box's list.
        QCOMPARE(p->itemBox()->findText(QStringLiteral("EV KİRASİ")), -1);
    }

    void ratesOfTheEntryDate()
    {
        QVERIFY(open());
        LedgerPage* p = w->incomesPage();
        w->Agelir();
        // Yesterday's date with kurTarih2 loads yesterday's rates; the expense page's USD box also
        // shows 450, so loading rates on one page fills both.
        p->dateEdit()->setDate(today.addDays(-1));
        click("kurTarih2");
        QCOMPARE(p->rateBox(0)->text(), QStringLiteral("9.000"));
        QCOMPARE(w->expensesPage()->rateBox(1)->text(), QStringLiteral("450"));
        // No rates exist nine days back; the message is shown and the boxes keep 9000 from the
        // earlier load.
        p->dateEdit()->setDate(today.addDays(-9));
        rec->clear();
        click("kurTarih2");
        QCOMPARE(lastTitle(), QStringLiteral("Kur yok"));
        QCOMPARE(rec->lastText(), QStringLiteral("Girdiğiniz tarihe ait kur kaydı bulunamadı."));
        QCOMPARE(p->rateBox(0)->text(), QStringLiteral("9.000"));
        // The rates window's change notice (its tazele) loads the latest.
        Q_EMIT core::events().ratesChanged();
        QCOMPARE(p->rateBox(0)->text(), QStringLiteral("10.000"));
        // Text typed into a rate box gives the held rate back.
        p->rateBox(1)->setFocus();
        // A letter typed into a rate box is rejected and the box shows 500 again; a digit is
        // accepted, so "500" followed by "0" becomes 5000, shown as "5.000".
        QTest::keyClicks(p->rateBox(1), QStringLiteral("x"));
        QCOMPARE(p->rateBox(1)->text(), QStringLiteral("500"));
        QTest::keyClicks(p->rateBox(1), QStringLiteral("0"));
        QCOMPARE(p->rateBox(1)->text(), QStringLiteral("5.000"));

        // With every rate deleted, asking for the latest rates reports an empty rates file.
        d().execute(QStringLiteral("DELETE FROM doviz"));
        rec->clear();
        click("kurSon2");
        QCOMPARE(lastTitle(), QStringLiteral("Kurlar dosyasında kayıt yok"));
    }

    void searchesAndSorts()
    {
        QVERIFY(open());
        LedgerPage* p = w->expensesPage();
        // Added directly through the ledger, so the item exists without going through the item
        // box's question.
        p->ledger().addItem(QStringLiteral("ÇAY"), QStringLiteral("MUTFAK"));
        const struct {
            const char* item;
            double amount;
            const char* description;
        } entries[] = {{"GENEL", 300, "a \"b\" %"}, {"ÇAY", 50, "çay"}, {"GENEL", 120, "x%"}};
        for (const auto& e : entries)
            p->ledger().save({QString::fromUtf8(e.item), today, e.amount, {}, QString::fromUtf8(e.description)});
        click("tumu");
        QCOMPARE(p->model()->rowCount(), 3);

        // F3 on the description lists the exact text, quotes and "%" as typed.
        type(p->descriptionBox(), QStringLiteral("a \"b\" %"));
        // F3 on the description matches the exact text, finding one of the three rows, and moves
        // focus to the list.
        QTest::keyClick(p->descriptionBox(), Qt::Key_F3);
        QCOMPARE(p->model()->rowCount(), 1);
        QVERIFY(p->list()->hasFocus());
        type(p->descriptionBox(), QStringLiteral("%"));
        // F4 finds the rows whose description contains "%": "a \"b\" %" and "x%", two rows, while
        // "çay" is left out.
        QTest::keyClick(p->descriptionBox(), Qt::Key_F4);
        QCOMPARE(p->model()->rowCount(), 2);
        rec->clear();
        type(p->descriptionBox(), QStringLiteral("yok"));
        // A search with no match reports "Kayıt yok" and leaves the list as it was, with all three
        // rows.
        QTest::keyClick(p->descriptionBox(), Qt::Key_F3);
        QCOMPARE(lastTitle(), QStringLiteral("Kayıt yok"));
        QCOMPARE(p->model()->rowCount(), 3);
        type(p->amountBox(), QStringLiteral("50"));
        // F3 on the amount box searches by amount; 50 finds only the ÇAY entry.
        QTest::keyClick(p->amountBox(), Qt::Key_F3);
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(p->currentEntry()->item, QStringLiteral("ÇAY"));

        // F2 on the item: the previous entry of that item from the current one.
        click("tumu");
        // After listing all entries the current entry is the one for 120; F2 on GENEL then moves
        // back to the earlier GENEL entry for 300, skipping ÇAY, and the list keeps all three
        // rows.
        QCOMPARE(p->currentEntry()->amount, 120.0);
        type(p->itemBox(), QStringLiteral("GENEL"));
        QTest::keyClick(p->itemBox(), Qt::Key_F2);
        QCOMPARE(p->currentEntry()->amount, 300.0);
        QCOMPARE(p->model()->rowCount(), 3);

        // The date caption lists the day and shows its totals.
        click("tumu");
        rec->clear();
        // Clicking the date caption lists that day and shows its totals: 300 + 50 + 120 = 470 TL.
        QTest::mouseClick(p->dateCaption(), Qt::LeftButton);
        QCOMPARE(lastTitle(), QStringLiteral("Gider toplamı- 05.03.2001"));
        QCOMPARE(rec->lastText(), QStringLiteral("05.03.2001 günü toplam giderler :\r\rTL : 470\r\rAltın : 0,00\r\r"
                                                 "USD : 0,00\r\rDM : 0,00"));

        // The main window's pop-up sorts through the window's procedure.
        QVERIFY(gui::ContextMenus::instance().dispatch(QStringLiteral("gidermenu"), 2));
        QCOMPARE(p->model()->rowAt(0)->amount, 50.0);
        QCOMPARE(p->currentEntry()->amount, 300.0);
        QVERIFY(gui::ContextMenus::instance().dispatch(QStringLiteral("gidermenu"), 3));
        QCOMPARE(p->model()->rowAt(0)->item, QStringLiteral("GENEL")); // no group first
        // A separator cannot be dispatched, so this returns false; "İptal" is accepted but leaves
        // the group sort in place.
        QVERIFY(!gui::ContextMenus::instance().dispatch(QStringLiteral("gidermenu"), 4)); // the separator
        QVERIFY(gui::ContextMenus::instance().dispatch(QStringLiteral("gidermenu"), 5));  // "İptal"
        QCOMPARE(p->model()->sort(), LedgerSort::ByGroup);
    }

    // Every question that deletes or rewrites entries: Enter answers "Hayır".
    void destroyingQuestionsDefaultToNo_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("expense deleted") << false << "sil" << 0 << "Kayıt silmeyi onayla";
        QTest::newRow("income deleted") << true << "sil" << 0 << "Kayıt silmeyi onayla";
        QTest::newRow("item deleted") << false << "adSil" << 0 << "Onayla";
        QTest::newRow("item deleted, second time") << false << "adSil" << 1 << "Onayla";
        QTest::newRow("income item deleted, second time") << true << "adSil" << 1 << "Onayla";
        QTest::newRow("item renamed over its entries") << false << "adDuzelt" << 0 << "Onayla";
    }
    void destroyingQuestionsDefaultToNo()
    {
        QFETCH(bool, income);
        QFETCH(QString, command);
        QFETCH(int, question);
        QFETCH(QString, title);
        QVERIFY(open());
        LedgerPage* p = income ? w->incomesPage() : w->expensesPage();
        if (income)
            w->Agelir();
        // Added and saved directly through the ledger, so refillItems and relist must run for the
        // item box and list to show them.
        QCOMPARE(p->ledger().addItem(QStringLiteral("KİRA"), QStringLiteral("EV")), ItemResult::Ok);
        p->ledger().save({QStringLiteral("KİRA"), today, 100, {}, {}});
        p->refillItems();
        p->relist();
        // The item chosen in its list, then renamed or deleted.
        p->itemBox()->setCurrentIndex(p->itemBox()->findText(QStringLiteral("KİRA")) - 1);
        p->itemBox()->setFocus();
        QTest::keyClick(p->itemBox(), Qt::Key_Down);
        QCOMPARE(p->selectedItem(), QStringLiteral("KİRA"));
        if (command == QLatin1String("adDuzelt"))
            type(p->itemBox(), QStringLiteral("KONUT"));
        rec->clear();
        rec->answers = {Answer::Yes, Answer::Yes};
        // Calls the page's slot by name, so the same names serve both pages, without the "2" that
        // the income buttons carry.
        QVERIFY(QMetaObject::invokeMethod(p, command.toLatin1().constData()));
        // Only questions are kept, dropping notices such as "İşlem tamam", so the index counts
        // questions alone.
        QList<RecordingMessenger::Entry> questions;
        for (const auto& e : rec->entries)
            if (e.kind == RecordingMessenger::Entry::Question)
                questions << e;
        // Fails cleanly if fewer questions were asked than the row expects, before indexing the
        // list.
        QVERIFY(questions.size() > question);
        QCOMPARE(questions[question].title, title);
        // Each destroying question must offer Yes and No with No as the default, so Enter
        // declines.
        QCOMPARE(questions[question].buttons, core::Buttons::YesNo);
        QCOMPARE(questions[question].defaultAnswer, Answer::No);
    }

    // A rename keeps the item's group unless the group box is changed, for
    // the item and for its entries.
    void renamingAnItemKeepsItsGroup_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QString>("typedGroup"); // empty: left alone
        QTest::addColumn<QString>("group");
        QTest::newRow("expense item") << false << "" << "EV";
        QTest::newRow("income item") << true << "" << "EV";
        QTest::newRow("group changed too") << false << "ofis" << "OFİS";
    }
    void renamingAnItemKeepsItsGroup()
    {
        QFETCH(bool, income);
        QFETCH(QString, typedGroup);
        QFETCH(QString, group);
        QVERIFY(open());
        if (income)
            w->Agelir();
        LedgerPage* p = income ? w->incomesPage() : w->expensesPage();
        // The column that holds the item name differs between the expense and income tables; it is
        // used to find the renamed entries.
        const QString field = income ? QStringLiteral("geliradi") : QStringLiteral("masrafadi");
        QCOMPARE(p->ledger().addItem(QStringLiteral("KİRA"), QStringLiteral("EV")), ItemResult::Ok);
        p->ledger().save({QStringLiteral("KİRA"), today, 100, {}, {}});
        p->ledger().save({QStringLiteral("KİRA"), today, 200, {}, {}});
        p->refillItems();
        p->relist();

        p->itemBox()->setCurrentIndex(p->itemBox()->findText(QStringLiteral("KİRA")) - 1);
        p->itemBox()->setFocus();
        QTest::keyClick(p->itemBox(), Qt::Key_Down);
        QCOMPARE(p->selectedItem(), QStringLiteral("KİRA"));
        QCOMPARE(p->groupBox()->currentText(), QStringLiteral("EV"));
        // The new name typed key by key over the chosen one.
        p->itemBox()->lineEdit()->selectAll();
        QTest::keyClicks(p->itemBox(), QStringLiteral("KONUT"));
        QCOMPARE(p->itemBox()->currentText(), QStringLiteral("KONUT"));
        if (typedGroup.isEmpty()) {
            QCOMPARE(p->groupBox()->currentText(), QStringLiteral("EV"));
        } else {
            // "ofis" typed into the group box is stored as "OFİS"; in the other rows the group box
            // still shows the item's own group.
            p->groupBox()->setFocus();
            p->groupBox()->lineEdit()->selectAll();
            QTest::keyClicks(p->groupBox(), typedGroup);
        }
        rec->clear();
        rec->answers = {Answer::Yes};
        click(income ? "adDuzelt2" : "adDuzelt");
        QCOMPARE(lastTitle(), QStringLiteral("İşlem tamam"));
        QCOMPARE(rec->lastText(), (income ? QStringLiteral("KİRA adlı gelir adı KONUT olarak değiştirildi...")
                                          : QStringLiteral("KİRA adlı gider adı KONUT olarak değiştirildi...")));
        const auto item = p->ledger().item(QStringLiteral("KONUT"));
        QVERIFY(item);
        // The item's stored group must equal the expected one, and so must the group of each of
        // its two entries and the group box afterwards.
        QCOMPARE(item->second, group);
        const QList<LedgerEntry> entries = p->ledger().rows(LedgerFilter::textIs(field, QStringLiteral("KONUT")));
        QCOMPARE(entries.size(), 2);
        for (const LedgerEntry& e : entries)
            QCOMPARE(e.group, group);
        QCOMPARE(p->groupBox()->currentText(), group);
    }

    // 201 TL at a rate of 200 is 1.005: shown and stored as 1,01.
    void shownEquivalentIsStored()
    {
        // A second rate row for today gives 200 for all three rates; 201/200 = 1.005, which is
        // shown as 1,01 and must be stored as 1.01.
        rates(today, 200, 200, 200);
        QVERIFY(open());
        LedgerPage* p = w->expensesPage();
        type(p->itemBox(), QStringLiteral("GENEL"));
        type(p->amountBox(), QStringLiteral("201"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(p->equivalentLabel(i)->text(), QStringLiteral("1,01"));
        click("kaydet");
        QCOMPARE(rec->unexpectedQuestions, 0);
        const LedgerEntry* e = p->currentEntry();
        QVERIFY(e);
        QCOMPARE(*e->mhas, 1.01);
        QCOMPARE(*e->musd, 1.01);
        QCOMPARE(*e->mdm, 1.01);
    }

    // The list's own sort pop-up opens by the right button and by the
    // keyboard, whichever page.
    void listOpensItsSortPopup_data()
    {
        QTest::addColumn<bool>("income");
        // The right button sends a mouse context event to the list's viewport; the menu key sends
        // a keyboard context event to the list itself.
        QTest::addColumn<int>("how"); // 0 right button, 1 menu key, 2 Shift+F10
        QTest::newRow("expenses, right button") << false << 0;
        QTest::newRow("expenses, menu key") << false << 1;
        QTest::newRow("expenses, Shift+F10") << false << 2;
        QTest::newRow("incomes, right button") << true << 0;
        QTest::newRow("incomes, Shift+F10") << true << 2;
    }
    void listOpensItsSortPopup()
    {
        QFETCH(bool, income);
        QFETCH(int, how);
        QVERIFY(open());
        if (income)
            w->Agelir();
        LedgerPage* p = income ? w->incomesPage() : w->expensesPage();
        p->ledger().save({QStringLiteral("GENEL"), today, 100, {}, {}});
        p->relist();
        QTableView* list = p->list();
        list->setFocus();
        QString seen;
        QStringList actions;
        // The zero-delay timer checks whatever pop-up is active when events next run, records its
        // object name and action texts, and closes it so the case can go on.
        QTimer::singleShot(0, this, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                seen = popup->objectName();
                for (QAction* a : popup->actions())
                    actions << a->text();
                popup->close();
            }
        });
        // The centre of the current row's cell, so the pop-up opens over an entry.
        const QPoint at = list->visualRect(list->currentIndex()).center();
        if (how == 0) {
            QContextMenuEvent ev(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &ev);
        } else if (how == 1) {
            QContextMenuEvent ev(QContextMenuEvent::Keyboard, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list, &ev);
        } else {
            QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        }
        QApplication::processEvents();
        QCOMPARE(seen, income ? QStringLiteral("gelirmenu") : QStringLiteral("gidermenu"));
        // value(1) gives an empty string when the pop-up has fewer actions, so the compare fails
        // instead of reading past the list.
        QCOMPARE(actions.value(1), income ? QStringLiteral("Gelir adına göre sırala")
                                          : QStringLiteral("Gider adına göre sırala"));
    }

    // Tab follows the page from its first box down, the date included.
    void tabFollowsThePage_data()
    {
        QTest::addColumn<bool>("income");
        QTest::newRow("expenses") << false;
        QTest::newRow("incomes") << true;
    }
    void tabFollowsThePage()
    {
        QFETCH(bool, income);
        QVERIFY(open());
        // The window must be active for the focus and Tab keys below to reach its controls.
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (income)
            w->Agelir();
        else
            w->Agider();
        LedgerPage* p = income ? w->incomesPage() : w->expensesPage();
        // Switching pages puts focus on the page's item box, where the Tab walk starts.
        QCOMPARE(w->focusWidget(), p->itemBox()); // the page's first box
        const QList<QWidget*> boxes = {p->itemBox(),  p->groupBox(),  p->dateEdit(),    p->amountBox(),
                                       p->rateBox(0), p->rateBox(1),  p->rateBox(2),    p->descriptionBox(),
                                       p->list()};
        // Presses Tab up to 80 times and compares the object names met with the expected order,
        // from the item box down to the list.
        QCOMPARE(testkit::tabWalk(w, boxes, 80), testkit::objectNames(boxes));
    }
};

// Creates the QApplication that the widgets need and runs every private slot as a test case, with
// init and cleanup around each one.
QTEST_MAIN(TestAccountsWindow)
#include "test_accountswindow.moc"
