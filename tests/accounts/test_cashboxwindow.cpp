// The "Kasamdaki TL hareketleri" window driven through its real widgets,
// offscreen, with a recording messenger and a fixed clock.

#include "accounts/CashBox.h"
#include "accounts/gui/CashBoxModel.h"
#include "accounts/gui/CashBoxWindow.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "core/gui/widgets/AmountEdit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;
using core::Answer;
using core::RecordingMessenger;

// Notes how many cash rows exist whenever a question is asked.
class WatchingMessenger : public RecordingMessenger {
public:
    // Keyed by question title; QHash::insert replaces an existing key, so if one title is asked
    // twice only the row count at the last asking is kept.
    QHash<QString, int> rowsAtQuestion; // by title
    Answer ask(const QString& animation, const QString& text, const QString& title, core::Buttons buttons,
               int style, Answer defaultAnswer) override
    {
        // Reads the live row count of the cash table at the moment the window asks, before the
        // scripted answer goes back, so a test can tell whether a question came before or after
        // rows were removed.
        rowsAtQuestion.insert(title, CashBox(core::app().jetDatabase).count(CashFilter::all()));
        // Hands the question on so it is still recorded and answered from the scripted answers
        // like any other.
        return RecordingMessenger::ask(animation, text, title, buttons, style, defaultAnswer);
    }
};

class TestCashBoxWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Both pointers are borrowed from the messenger the fixture owns, and cleanup clears them
    // before the fixture is reset.
    RecordingMessenger* rec = nullptr;
    WatchingMessenger* watch = nullptr;
    // QPointer turns null if the window is destroyed on its own, so the delete in cleanup then
    // does nothing.
    QPointer<CashBoxWindow> w;
    // Same date the fixture's clock is set to, so "today" in the window and in the checks agree.
    const QDate today{2001, 3, 5};

    CashBox box() const { return CashBox(core::app().jetDatabase); }

    // Returns nullptr when the window is never exposed, so every caller wraps it in QVERIFY and
    // stops there.
    CashBoxWindow* open()
    {
        w = new CashBoxWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        // Lets the events queued while the window was shown run before the test reads labels and
        // the list.
        QApplication::processEvents();
        return w;
    }
    // Finds the button by its object name, not its caption, and processes events afterwards so the
    // button's work has run before anything is checked.
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Focuses and clears the box first, so each call replaces the text instead of adding to it.
    void type(QLineEdit* box, const QString& keys)
    {
        box->setFocus();
        box->clear();
        // ASCII only when every character is below 128; one non-ASCII character, as in "Açılış",
        // sends the whole text through insert().
        bool ascii = true;
        for (QChar c : keys)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(box, keys);
        else
            box->insert(keys); // the key simulation takes plain ASCII only
    }
    // Every movement is dated 2001-03-05, the fixed today. The events are processed so the open
    // window has reacted to the new row before the caller checks it.
    void post(const QString& sign, double amount, const QString& text, const QString& source)
    {
        core::postCashMovement(core::app().jetDatabase,
                               {QDate(2001, 3, 5), core::CashMovement::fromSign(sign), amount, text, source});
        QApplication::processEvents();
    }
    // Reads the list's current row through the model and returns an empty string when there is no
    // current row.
    QString selectedDescription() const
    {
        const CashRow* r = w->model()->rowAt(w->list()->currentIndex().row());
        return r ? r->aciklama : QString();
    }

private Q_SLOTS:
    void init()
    {
        // The raw pointer is taken before ownership moves into the fixture's options; after that
        // only the fixture frees the messenger.
        auto r = std::make_unique<WatchingMessenger>();
        watch = r.get();
        // Fixes the clock at 10:30 on today and installs the watching messenger as the fixture's
        // messenger.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true,
                                                   .messenger = std::move(r)});
        rec = &fx->messages();
    }
    void cleanup()
    {
        // The window goes before the fixture, whose database and messenger the window uses.
        delete w;
        rec = nullptr;
        watch = nullptr;
        fx.reset();
    }

    // Walks one manual entry from the first "Ekle" click: the one-time question, the saved
    // setting, a back-dated inflow and then an outflow saved with Enter.
    void manualEntryAfterTheOneTimeQuestion()
    {
        QVERIFY(open());
        QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::CashBox)));
        // An empty cash table shows 0 both as balance and as the day's opening amount, with the
        // entry panel collapsed.
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("0"));
        QCOMPARE(w->dayStartLabel()->text(), QStringLiteral("0"));
        QVERIFY(!w->expanded());

        // Yes to the one-time question that unlocks manual entry; the answer is then stored as
        // "cashcheck" = "1".
        rec->answers = {Answer::Yes};
        click("ekle");
        QCOMPARE(rec->entries.last().title, QStringLiteral("Ekstra kasa kaydı"));
        QVERIFY(rec->lastText().endsWith(QStringLiteral("Ekstra kasa kaydı girmek istediğinize emin misiniz ?...")));
        QCOMPARE(core::Settings().get("authority", "cashcheck"), QStringLiteral("1"));
        QVERIFY(w->expanded());
        QVERIFY(w->entryPanel()->isEnabled());

        // The check below expects 12 followed by '+' to read as 12000.
        type(w->inBox(), QStringLiteral("12+"));
        QCOMPARE(w->inBox()->value(), 12000.0);
        type(w->entryDescriptionBox(), QStringLiteral("Açılış"));
        // F5 appends today's date in dd.MM.yyyy form to the text, giving "Açılış05.03.2001".
        QTest::keyClick(w->entryDescriptionBox(), Qt::Key_F5);
        QCOMPARE(w->entryDescriptionBox()->text(), QStringLiteral("Açılış05.03.2001"));
        // Dating the entry yesterday raises the "Tarihi onayla" question, and it also puts the
        // 12.000 before today, so it shows up in the day's opening amount too.
        w->entryDateEdit()->setDate(today.addDays(-1));
        rec->answers = {Answer::Yes}; // "Tarihi onayla"
        click("kaydet");
        QCOMPARE(rec->entries.last().title, QStringLiteral("Tarihi onayla"));
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("12.000"));
        // Opening amount equals balance here because the only row is dated before today.
        QCOMPARE(w->dayStartLabel()->text(), QStringLiteral("12.000"));
        QCOMPARE(selectedDescription(), QStringLiteral("Açılış05.03.2001"));
        QVERIFY(w->inBox()->text().isEmpty());
        QVERIFY(w->expanded()); // stays open for the next row

        // An outflow today, with Enter in the amount box; the question is not asked again.
        click("iptal");
        QVERIFY(!w->expanded());
        const int before = rec->entries.size();
        // The number of recorded entries does not change, so with the stored setting the window
        // asks no second time.
        click("ekle");
        QCOMPARE(rec->entries.size(), before);
        type(w->entryDescriptionBox(), QStringLiteral("Kira"));
        type(w->outBox(), QStringLiteral("2500"));
        // Enter in the outflow box saves the row. Balance goes 12.000 − 2.500 = 9.500, while the
        // opening stays 12.000 because the outflow is dated today.
        QTest::keyClick(w->outBox(), Qt::Key_Return);
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("9.500"));
        QCOMPARE(w->dayStartLabel()->text(), QStringLiteral("12.000"));
        // After the save the search side holds the last row's direction and amount, as the next
        // two checks expect.
        QVERIFY(w->outRadio()->isChecked());
        QCOMPARE(w->amountBox()->value(), 2500.0);
        QCOMPARE(rec->unexpectedQuestions, 0);
    }

    // 300 inflows of 10 each, dated from 300 days back to yesterday. The window loads only the
    // newest page, yet shows the full balance of 300 × 10 = 3.000.
    void listReadsEarlierPagesAtTheTop()
    {
        auto& d = core::app().jetDatabase;
        for (int i = 0; i < 300; ++i)
            d.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama) VALUES (?, ?, ?)"),
                      {today.addDays(i - 300), 10, QStringLiteral("r%1").arg(i)});
        QVERIFY(open());
        // Only one page is read on opening, and the newest row, r299, is selected at the bottom.
        QCOMPARE(w->model()->rowCount(), CashBoxModel::kPageSize);
        QCOMPARE(selectedDescription(), QStringLiteral("r299"));
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("3.000"));
        // Ctrl+Home in the list loads earlier pages. The loop stops early once the model reports
        // nothing earlier.
        for (int i = 0; i < 5 && w->model()->hasEarlier(); ++i) {
            QTest::keyClick(w->list(), Qt::Key_Home, Qt::ControlModifier);
            QApplication::processEvents();
        }
        // After loading, every row is in the model and the oldest, r0, is at the top.
        QCOMPARE(w->model()->rowCount(), 300);
        QCOMPARE(w->model()->rowAt(0)->aciklama, QStringLiteral("r0"));
    }

    // Every mnemonic key in labels and buttons is used once, and every input control carries an
    // accessible name.
    void mnemonicsAreUniqueAndControlsNamed()
    {
        QVERIFY(open());
        QHash<int, QString> seen;
        const auto check = [&](const QString& text) {
            // QKeySequence::mnemonic yields the Alt key of the '&' letter, or an empty sequence
            // when the text has none.
            const QKeySequence k = QKeySequence::mnemonic(text);
            if (k.isEmpty())
                return;
            // A duplicate fails with both texts, the new one and the one that took the key first.
            QVERIFY2(!seen.contains(k[0].toCombined()), qPrintable(text + " / " + seen.value(k[0].toCombined())));
            seen.insert(k[0].toCombined(), text);
        };
        for (QLabel* l : w->findChildren<QLabel*>())
            check(l->text());
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            check(b->text());
        QVERIFY(seen.size() >= 15);
        // Controls that Qt builds inside other widgets are skipped by their parent's type, since
        // the window cannot name them.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(c) && qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
                continue; // the date boxes' own editors
            // The line edit inside an editable combo box.
            if (qobject_cast<QLineEdit*>(c) && qobject_cast<QComboBox*>(c->parentWidget()))
                continue;
            if (qobject_cast<QTableView*>(c->parentWidget()))
                continue; // the list's corner button
            // Only the control types a user tabs into or clicks need an accessible name; a missing
            // one fails with the control's object name.
            if (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c)
                || qobject_cast<QDateEdit*>(c) || qobject_cast<QTableView*>(c))
                QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        }
        QCOMPARE(w->windowTitle(), QStringLiteral("Kasamdaki TL hareketleri"));
        QCOMPARE(w->balanceLabel()->toolTip(), QStringLiteral("Kasada şu an kalan nakit"));
        // Fixed entry counts of the two source combos: nine to list by, five to delete by.
        QCOMPARE(w->sourceList()->count(), 9);
        QCOMPARE(w->deleteSourceList()->count(), 5);
    }

    // One row per refusal, each paired with the problem the save must report.
    void badEntriesWriteNothing_data()
    {
        QTest::addColumn<QString>("giren");
        QTest::addColumn<QString>("cikan");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("problem");
        QTest::newRow("nothing") << "" << "" << "" << int(EntryProblem::Nothing);
        QTest::newRow("no amount") << "" << "" << "x" << int(EntryProblem::NoAmount);
        QTest::newRow("both") << "5" << "6" << "x" << int(EntryProblem::BothAmounts);
        // A description of spaces only counts as no description, so a blank after trimming is
        // refused.
        QTest::newRow("no description") << "5" << "" << "  " << int(EntryProblem::NoDescription);
    }
    void badEntriesWriteNothing()
    {
        QFETCH(QString, giren);
        QFETCH(QString, cikan);
        QFETCH(QString, description);
        QFETCH(int, problem);
        // Setting the authority beforehand means "Ekle" opens the entry panel without asking.
        core::Settings().setValue("authority", "cashcheck", "1");
        QVERIFY(open());
        click("ekle");
        type(w->inBox(), giren);
        type(w->outBox(), cikan);
        type(w->entryDescriptionBox(), description);
        click("kaydet");
        // The message shown is exactly the text entryProblemText gives for the expected problem.
        QCOMPARE(rec->lastText(), entryProblemText(EntryProblem(problem)));
        QCOMPARE(rec->entries.last().title, QStringLiteral("Bilgi giris hatası"));
        QCOMPARE(rec->entries.last().style, 16);
        QVERIFY(box().isEmpty());
        // Only when both amounts were typed does the refusal also empty both amount boxes.
        if (problem == int(EntryProblem::BothAmounts))
            QVERIFY(w->inBox()->text().isEmpty() && w->outBox()->text().isEmpty());
        // Letters and the comma never reach the box.
        type(w->inBox(), QStringLiteral("12,"));
        QVERIFY(w->inBox()->text().isEmpty());
        type(w->inBox(), QStringLiteral("ab"));
        QVERIFY(w->inBox()->text().isEmpty());
    }

    // Records out of reach: the message says so and gives the engine's
    // numbered reason, as the accounts pages do.
    void unreachableRecordsGiveTheNumberedReason()
    {
        // Once the table is gone, the next reload has to report the failure itself and must not
        // fall through to an empty-list message.
        QVERIFY(open());
        const qsizetype before = rec->entries.size();
        // Drops the table under the open window, so the next read through the engine fails.
        fx->db().execute(QStringLiteral("DROP TABLE kasa"));
        // Reloads the list without a filter, which is the read that hits the missing table.
        w->filtreKaldir();
        QVERIFY(rec->entries.size() > before);
        const auto& said = rec->entries.at(before);
        QVERIFY2(said.text.startsWith(QStringLiteral("Kasa kayıtlarına şu anda ulaşılamıyor.")), qPrintable(said.text));
        QVERIFY2(said.text.contains(QStringLiteral("3265")), qPrintable(said.text));
        QCOMPARE(said.style, 16);
        QCOMPARE(rec->entries.size(), before + 1); // and no "no record" message after it
    }

    // Postings from elsewhere reach the open window. 5.000 in and 1.200 out give 3.800, and the
    // opening stays 0 because both are dated today.
    void postingArrivesWhileOpen()
    {
        QVERIFY(open());
        post("+", 5000, QStringLiteral("Maaş gelir kalemi ile elde edilen gelir."), QStringLiteral("Gelir kayıtları"));
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("5.000"));
        QCOMPARE(selectedDescription(), QStringLiteral("Maaş gelir kalemi ile elde edilen gelir."));
        post("-", 1200, QStringLiteral("Market gider kalemi için ödenen."), QStringLiteral("Gider kayıtları"));
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("3.800"));
        QCOMPARE(w->dayStartLabel()->text(), QStringLiteral("0"));
        QCOMPARE(w->list()->currentIndex().row(), w->model()->rowCount() - 1);
        // The description box of the search side is emptied by each refresh.
        QVERIFY(w->descriptionBox()->text().isEmpty()); // the refresh clears it

        // The listing by source shows the postings stored under the code.
        post("-", 12000, QStringLiteral("Alış"), QStringLiteral("Döviz alışları"));
        // The list entry "Mal alışları" matches the postings stored with source "Döviz alışları":
        // the listing reports the 12.000 outflow posted under that source and nothing else.
        w->sourceList()->setCurrentText(QStringLiteral("Mal alışları"));
        w->totalsCheck()->setChecked(true);
        click("dosyaListele");
        QCOMPARE(rec->entries.last().title, QStringLiteral("Kriter sonuçları"));
        // With the totals box checked, the result opens with the source name and the in and out
        // totals: 0 in, 12.000 out.
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Mal alışları işleminden kaynaklanan kasa hesapları\r\rTÜM KAYITLAR:\r"
                                                          "KASAYA GİREN NAKİT   : 0 TL\rKASADAN ÇIKAN NAKİT : 12.000 TL")));
        // An amount typed "12.000" is searched as 12000.
        w->outRadio()->setChecked(true);
        type(w->amountBox(), QStringLiteral("12000"));
        QTest::keyClick(w->amountBox(), Qt::Key_F3);
        QCOMPARE(w->model()->rowCount(), 1);
        QCOMPARE(selectedDescription(), QStringLiteral("Alış"));
        // A criterion with quotes and % is plain text.
        w->totalsCheck()->setChecked(false);
        // A quote, a double quote and '%' are looked up as plain text. Nothing matches, "Kayıt
        // yok" is shown, and the list returns to all three rows.
        type(w->criterionBox(), QStringLiteral("\"%'"));
        QTest::keyClick(w->criterionBox(), Qt::Key_Return);
        QCOMPARE(rec->entries.last().title, QStringLiteral("Kayıt yok"));
        QCOMPARE(w->model()->rowCount(), 3);
    }

    // Deleting every row keeps the balance as one row only when asked to: 300 − 1.000 = −700 kept,
    // or nothing left at all.
    void deletingEverythingAsksFirstAndKeepsTheBalance_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("balance");
        QTest::newRow("kept") << true << QStringLiteral("-700");
        QTest::newRow("not kept") << false << QStringLiteral("0");
    }
    void deletingEverythingAsksFirstAndKeepsTheBalance()
    {
        QFETCH(bool, keep);
        QFETCH(QString, balance);
        core::Settings().setValue("authority", "cashcheck", "1");
        QVERIFY(open());
        // One inflow and one outflow, so the table has two rows and a balance of −700.
        post("+", 300, QStringLiteral("a"), QStringLiteral("Bankalar"));
        post("-", 1000, QStringLiteral("b"), QStringLiteral("Gider kayıtları"));
        click("ekle");
        // Refused at the second confirmation: nothing changes.
        rec->answers = {Answer::Yes, Answer::No};
        click("tumunuSil");
        QCOMPARE(box().count(CashFilter::all()), 2);
        // The balance question comes before anything is deleted.
        rec->answers = {Answer::Yes, Answer::Yes, keep ? Answer::Yes : Answer::No};
        click("tumunuSil");
        const auto& qs = rec->entries;
        // The balance question is the second-to-last entry, and the closing message comes last.
        QCOMPARE(qs.at(qs.size() - 2).title, QStringLiteral("Kasa kalanı"));
        QCOMPARE(qs.last().text, QStringLiteral("Kasa dosyasındaki tüm bilgiler silindi..."));
        QCOMPARE(w->balanceLabel()->text(), balance);
        QCOMPARE(box().count(CashFilter::all()), keep ? 1 : 0);
        // Two rows still existed when "Kasa kalanı" was asked, so the question came before any
        // deletion.
        QCOMPARE(watch->rowsAtQuestion.value(QStringLiteral("Kasa kalanı")), 2); // asked before deleting
        QCOMPARE(rec->unexpectedQuestions, 0);
    }

    // Deleting by a source's list name replaces its rows with one balancing row. 5.000 in and
    // 1.500 out leave 3.500 both before and after.
    void deletingASourceByItsListName()
    {
        core::Settings().setValue("authority", "cashcheck", "1");
        QVERIFY(open());
        post("+", 5000, QStringLiteral("a"), QStringLiteral("Gelir kayıtları"));
        post("-", 1200, QStringLiteral("b"), QStringLiteral("Döviz alışları"));
        post("-", 300, QStringLiteral("c"), QStringLiteral("Döviz alışları"));
        click("ekle");
        // Clicking without choosing a source only shows a message.
        click("kaynakSil"); // no source chosen
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen silinecek kasa işlemini seçin..."));
        w->deleteSourceList()->setCurrentText(QStringLiteral("Mal alışları"));
        // Yes to "Kayıtları silmeyi onayla" and Yes to the "Kasa kalanı" question.
        rec->answers = {Answer::Yes, Answer::Yes};
        click("kaynakSil");
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Silme işlemine başlamadan önceki kasa mevcudunuzun")));
        // All three rows were still present when the balance was asked about.
        QCOMPARE(watch->rowsAtQuestion.value(QStringLiteral("Kasa kalanı")), 3);
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("3.500"));
        // The new current row is the balancing row written for the deleted source. It carries the
        // −1.500 that keeps the balance at 3.500.
        QCOMPARE(selectedDescription(), sourceBalancingText(QStringLiteral("Mal alışları")));
        // "Mal alışları" removed the rows stored as "Döviz alışları".
        QVERIFY(!box().any(CashFilter::source(QStringLiteral("Döviz alışları"))));

        // One row, with the Delete key in the list.
        const int before = box().count(CashFilter::all());
        // One Yes for the single-row confirmation.
        rec->answers = {Answer::Yes};
        w->list()->setFocus();
        // Delete in the list removes the current row, the −1.500 balancing row, so the balance
        // goes back to 5.000.
        QTest::keyClick(w->list(), Qt::Key_Delete);
        QCOMPARE(rec->entries.last().title, QStringLiteral("Kayıt silmeyi onayla"));
        QCOMPARE(box().count(CashFilter::all()), before - 1);
        QCOMPARE(w->balanceLabel()->text(), QStringLiteral("5.000"));
    }

    // Each question before a deletion: Enter answers "Hayır", so pressing
    // it through the questions deletes nothing.
    void deletionQuestionsDefaultToNo_data()
    {
        // The slot name to call, which question of the command to look at (0 first, 1 second), and
        // the title expected there.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("one row") << "sil" << 0 << "Kayıt silmeyi onayla";
        QTest::newRow("a source's rows") << "kaynakSil" << 0 << "Kayıtları silmeyi onayla";
        QTest::newRow("all rows") << "tumunuSil" << 0 << "Tüm kayıtları silmeyi onayla";
        QTest::newRow("all rows, second time") << "tumunuSil" << 1 << "Tüm kayıtları silmeyi onayla";
    }
    void deletionQuestionsDefaultToNo()
    {
        QFETCH(QString, command);
        QFETCH(int, question);
        QFETCH(QString, title);
        core::Settings().setValue("authority", "cashcheck", "1");
        QVERIFY(open());
        post("+", 300, QStringLiteral("a"), QStringLiteral("Gider kayıtları"));
        post("-", 100, QStringLiteral("b"), QStringLiteral("Gider kayıtları"));
        click("ekle");
        w->deleteSourceList()->setCurrentText(QStringLiteral("Gider kayıtları"));
        // Drops everything recorded so far, so only this command's questions are counted below.
        rec->clear();
        // Three Yes answers let the command go past every question it asks, so each one is
        // recorded.
        rec->answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        // Calls the slot by name through the meta-object; this fails if no invokable slot of that
        // name exists.
        QVERIFY(QMetaObject::invokeMethod(w, command.toLatin1().constData()));
        QList<RecordingMessenger::Entry> questions;
        for (const auto& e : rec->entries)
            if (e.kind == RecordingMessenger::Entry::Question)
                questions << e;
        // The command must have asked at least question + 1 questions.
        QVERIFY(questions.size() > question);
        QCOMPARE(questions[question].title, title);
        QCOMPARE(questions[question].defaultAnswer, Answer::No);
    }

    // Tab goes through the boxes as they are seen, the panels included.
    void tabFollowsTheWindow()
    {
        core::Settings().setValue("authority", "cashcheck", "1");
        QVERIFY(open());
        // Tab moves focus only in the active window, so the walk waits until the window has become
        // active.
        QVERIFY(QTest::qWaitForWindowActive(w));
        click("ekle");
        // The expected Tab order, compared by object name.
        const QList<QWidget*> boxes = {w->list(),          w->descriptionBox(), w->amountBox(),     w->criterionBox(),
                                       w->sourceList(),    w->firstDateEdit(),  w->lastDateEdit(),  w->entryDateEdit(),
                                       w->inBox(),         w->outBox(),         w->entryDescriptionBox(),
                                       w->deleteSourceList()};
        w->list()->setFocus();
        QCOMPARE(testkit::tabWalk(w, boxes, 120), testkit::objectNames(boxes));
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets need.
QTEST_MAIN(TestCashBoxWindow)
#include "test_cashboxwindow.moc"
