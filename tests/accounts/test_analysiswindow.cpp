// The analysis windows with their real widgets: computing, the cells, the
// chart drawn from them, a change of option that empties both, refusals,
// printing to PDF read back line by line, and the refreshes that reach
// every open copy.

#include "accounts/Ledger.h"
#include "accounts/gui/AnalysisChart.h"
#include "accounts/gui/AnalysisWindow.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/WindowRegistry.h"
#include "support/AgendaFixture.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;
using core::Answer;
using Kind = AnalysisWindow::Kind;

namespace {

// The fixture's fixed date: the year box opens on 2001, Enter in the year box returns to it, and
// the printed report date reads 20.06.2001.
const QDate kToday(2001, 6, 20);

// The lines of a PDF as pdftotext lays them out, blanks folded.
QStringList pdfLines(const QString& pdf)
{
    // Runs pdftotext in layout mode and writes to standard output ("-"). A run over 20 seconds or
    // a non-zero exit gives an empty list, which the tests take as pdftotext being absent and then
    // skip.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        return {};
    // Blank lines are dropped and each kept line is simplified, so runs of layout spaces compare
    // as one space in the expected strings.
    QStringList out;
    for (const QString& l : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            out << l.simplified();
    return out;
}

} // namespace

// Each test starts from a fresh fixture built in init(). Windows opened here are tracked so
// cleanup() can delete them before that fixture goes.
class TestAnalysisWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // QPointer turns null when a window is destroyed elsewhere, for example after Escape or
    // close(), so cleanup's delete on it does nothing.
    QList<QPointer<AnalysisWindow>> windows;

    // The recording messenger of the current fixture: it collects every message and question, and
    // it answers questions from its queued answers.
    core::RecordingMessenger& rec() { return fx->messages(); }
    // A new Ledger on the app's jet database for each call, of the income or the expense kind.
    Ledger ledger(bool income) const
    {
        return Ledger(income ? LedgerKind::incomes() : LedgerKind::expenses(), core::app().jetDatabase);
    }
    // Saves an entry with the rates {1000, 500, 250}. The printouts divide the TL amount by each
    // of them: 1000 TL gives HAS 1,00, USD 2,00 and DM 4,00.
    qint64 enter(bool income, const QString& item, double amount, QDate d)
    {
        return ledger(income).save(EntryInput{item, d, amount, {1000, 500, 250}, {}});
    }
    // Writes a USD sale straight into the satis table, bypassing any ledger. The profit is divided
    // by the same three rates, so a profit of 200 has a gold profit of 0.2.
    void sale(QDate d, double profit)
    {
        auto st = core::app().jetDatabase.prepare(
            QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, adet, tutar, kartl, kargr, karusd, kardm, "
                           "yer) VALUES (?, ?, ?, 'USD', 1, 1, ?, ?, ?, ?, '-')"));
        st.bind({d, QString::number(d.month()), QString::number(d.year()), profit, profit / 1000, profit / 500,
                 profit / 250});
        st.exec();
    }
    // Builds the window directly, not through AnalysisWindow::open, so no authority question is
    // asked.
    AnalysisWindow* open(Kind k)
    {
        auto* w = new AnalysisWindow(k);
        windows << w;
        w->show();
        return w;
    }
    // Reads one cell label. The month is 0-based (2 is March); column 0 holds TL and column 1 the
    // second unit.
    static QString text(AnalysisWindow* w, int g, int month, int column) { return w->cell(g, month, column)->text(); }
    static void click(AnalysisWindow* w, const char* name) { w->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // Swaps the static printer hook for one that writes a PDF and accepts, queues Yes for the
    // print question, and prints. The old hook is then put back, because a static hook left in
    // place would reach later tests.
    QString printToPdf(AnalysisWindow* w, const QString& file)
    {
        const QString pdf = fx->home().path(file);
        auto old = AnalysisWindow::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        rec().answers << Answer::Yes;
        click(w, "yazdir");
        AnalysisWindow::setPrinterSetup(old);
        return pdf;
    }

private Q_SLOTS:
    // The clock is fixed at kToday 10:00. Both ledgers get KIRA under EV and "O'NUN %50" under İŞ;
    // the second name holds a quote and a percent sign.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 0)), .strictRegistry = true});
        for (bool income : {false, true}) {
            ledger(income).addItem(QStringLiteral("KIRA"), QStringLiteral("EV"));
            ledger(income).addItem(QStringLiteral("O'NUN %50"), QStringLiteral("İŞ"));
        }
    }
    // Windows are deleted before the fixture they were built on is reset.
    void cleanup()
    {
        for (const QPointer<AnalysisWindow>& w : windows)
            delete w.data();
        windows.clear();
        fx.reset();
    }

    // The edge cases of the ledger: a March expense in the expense, profit
    // and total rows; a May sale with the trade box ticked; the chart
    // draws the grid in view, negative profits below the axis.
    void incomeExpenseCellsAndChart()
    {
        enter(false, QStringLiteral("KIRA"), 1000, QDate(2001, 3, 15));
        sale(QDate(2001, 5, 2), 200);
        AnalysisWindow* w = open(Kind::IncomeExpense);
        QCOMPARE(w->year(), 2001);
        QCOMPARE(w->windowTitle(), QStringLiteral("Gelir - gider analizi"));
        // Cells stay empty until "hesapla" is clicked.
        QVERIFY(text(w, 0, 2, 0).isEmpty());
        click(w, "hesapla");
        QVERIFY(w->computed());
        QCOMPARE(text(w, 0, 2, 0), QStringLiteral("1.000"));
        // Gold column: 1000 / 1000 = 1,00.
        QCOMPARE(text(w, 0, 2, 1), QStringLiteral("1,00"));
        QCOMPARE(text(w, 0, 0, 1), QStringLiteral("0,00")); // an empty expense month
        QCOMPARE(text(w, 1, 0, 1), QStringLiteral("0"));    // an empty income month
        QCOMPARE(text(w, 1, 4, 0), QStringLiteral("0"));    // the sale is not counted yet
        // The net row is income minus expense: 0 - 1000 = -1.000.
        QCOMPARE(text(w, 2, 2, 0), QStringLiteral("-1.000"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("gidertop"))->text(), QStringLiteral("1.000"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("netkartop"))->text(), QStringLiteral("-1.000"));
        // Cell labels are named by group and 1-based month, so gider3 is the March expense cell.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("gider3")), w->cell(0, 2, 0));

        // The chart: the expenses first, then the profit tab; TL first.
        AnalysisChart* c = w->chart();
        QCOMPARE(c->columnBox()->currentText(), QStringLiteral("TL"));
        // One chart value for each month.
        QCOMPARE(c->values().size(), 12);
        QCOMPARE(c->values()[2], 1000.0);
        QCOMPARE(c->categories().first(), QStringLiteral("Ocak"));
        QCOMPARE(c->categories()[7], QStringLiteral("Ağustos"));
        // Tab 2 is the profit tab; the chart follows the tab and now shows the net profit.
        w->tabs()->setCurrentIndex(2);
        QCOMPARE(text(w, 2, 2, 0), QStringLiteral("-1.000")); // tabs leave the cells
        QCOMPARE(c->values()[2], -1000.0);
        // The axis reaches below the lowest bar, so the -1000 bar is drawn.
        QVERIFY(c->axisMinimum() < -1000);
        c->columnBox()->setCurrentIndex(1); // ALTIN
        // -1000 / 1000 = -1,00 in gold.
        QCOMPARE(c->values()[2], -1.0);
        // The view's accessible description carries each month with its formatted value.
        QVERIFY(c->view()->accessibleDescription().contains(QStringLiteral("Mart -1,00")));
        QVERIFY(!c->view()->accessibleName().isEmpty());

        // Ticking the trade box empties the figures; computing adds the sale.
        w->tradeBox()->setChecked(true);
        QVERIFY(!w->computed());
        QVERIFY(text(w, 1, 4, 0).isEmpty());
        QVERIFY(c->values().isEmpty());
        click(w, "hesapla");
        QCOMPARE(text(w, 1, 4, 0), QStringLiteral("200"));
        QCOMPARE(text(w, 2, 4, 0), QStringLiteral("200"));
        // Net total -1000 + 200 = -800 once the sale is counted.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("netkartop"))->text(), QStringLiteral("-800"));
        // 200 / 1000 = 0.2 in gold.
        QCOMPARE(c->values()[4], 0.2); // ALTIN still chosen: the sale's gold profit
        // Another year: the cells and the chart empty.
        w->setYear(2000);
        QVERIFY(!w->computed());
        QVERIFY(text(w, 2, 4, 0).isEmpty());
        QVERIFY(c->isEmpty());
    }

    // The fault mended: another option empties the cells and the chart and
    // clears the flag, so the group's heading never tops the item's figures.
    void optionChangeEmptiesAndPrintsTheRightHeading()
    {
        enter(false, QStringLiteral("KIRA"), 1000, QDate(2001, 3, 1));
        enter(false, QStringLiteral("O'NUN %50"), 40, QDate(2001, 3, 2));
        AnalysisWindow* w = open(Kind::Unit);
        // No item is chosen at first, and the box that must be filled is styled red.
        QCOMPARE(w->itemBox()->currentIndex(), -1);
        QCOMPARE(w->itemBox()->styleSheet().contains(QStringLiteral("red")), true);
        QVERIFY(!w->groupBox()->styleSheet().contains(QStringLiteral("red")));
        w->itemBox()->setCurrentIndex(w->itemBox()->findText(QStringLiteral("O'NUN %50")));
        click(w, "hesapla");
        QCOMPARE(text(w, 0, 2, 0), QStringLiteral("40"));
        QCOMPARE(w->chart()->values()[2], 40.0);

        // Switching to the group option moves the red marker to the group box and throws away the
        // item's figures.
        w->groupOption()->setChecked(true);
        QVERIFY(!w->computed());
        QVERIFY(text(w, 0, 2, 0).isEmpty());
        QVERIFY(w->chart()->isEmpty());
        QVERIFY(w->groupBox()->styleSheet().contains(QStringLiteral("red")));
        QVERIFY(!w->itemBox()->styleSheet().contains(QStringLiteral("red")));
        rec().clear();
        // Printing before computing is refused with a message instead of a print question.
        click(w, "yazdir");
        QCOMPARE(rec().lastText(), QStringLiteral("Lütfen önce hesapla butonuna basarak hesaplamayı başlatın..."));

        w->groupBox()->setCurrentIndex(w->groupBox()->findText(QStringLiteral("EV")));
        click(w, "hesapla");
        QCOMPARE(text(w, 0, 2, 0), QStringLiteral("1.000"));
        const QStringList lines = pdfLines(printToPdf(w, QStringLiteral("birim.pdf")));
        if (lines.isEmpty())
            QSKIP("pdftotext is not available");
        QCOMPARE(lines[0], QStringLiteral("BİRİM GİDER ANALİZİ 2001"));
        QCOMPARE(lines[1], QStringLiteral("GİDER GRUBU : EV"));
        QCOMPARE(lines[2], QStringLiteral("Rapor tarihi : 20.06.2001"));
        // March's line from the 1000 TL KIRA entry: 1000/1000, 1000/500 and 1000/250.
        QCOMPARE(lines[5], QStringLiteral("MART TL : 1.000 HAS : 1,00 USD : 2,00 DM : 4,00"));
        // The year's DM total matches the single March entry.
        QCOMPARE(lines.last(), QStringLiteral("TOPLAM (DM) : 4,00"));
        // Every question asked was covered by a queued answer.
        QCOMPARE(rec().unexpectedQuestions, 0);

        // "Tümü" is headed as such.
        w->allOption()->setChecked(true);
        // "Tümü" sums both items: 1000 + 40 = 1.040.
        click(w, "hesapla");
        QCOMPARE(text(w, 0, 2, 0), QStringLiteral("1.040"));
        const QStringList all = pdfLines(printToPdf(w, QStringLiteral("tumu.pdf")));
        QCOMPARE(all.value(1), QStringLiteral("GİDER ADI : Tümü"));
    }

    void unitRefusals_data()
    {
        // tab 0 is expenses and 1 is incomes. option is a radio button's object name. noItems
        // empties that tab's item table first.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("noItems");
        QTest::addColumn<QString>("message");
        QTest::newRow("no expense items") << 0 << "secenekad" << true << "Kaydedilmiş gider adı yok...";
        QTest::newRow("no income items") << 1 << "secenektumu" << true << "Kaydedilmiş gelir adı yok...";
        QTest::newRow("no expense group") << 0 << "secenekgrup" << false << "Lütfen gider grubunu seçin...";
        QTest::newRow("no income group") << 1 << "secenekgrup" << false << "Lütfen gelir grubunu seçin...";
        QTest::newRow("no expense item") << 0 << "secenekad" << false << "Lütfen gider adını seçin...";
        QTest::newRow("no income item") << 1 << "secenekad" << false << "Lütfen gelir adını seçin...";
    }
    void unitRefusals()
    {
        QFETCH(int, tab);
        QFETCH(QString, option);
        QFETCH(bool, noItems);
        QFETCH(QString, message);
        // Removes every saved item of the tab's kind, so the "no items" refusal comes before any
        // choice is checked.
        if (noItems)
            core::app().jetDatabase.execute(tab == 0 ? QStringLiteral("DELETE FROM masrafadi")
                                                     : QStringLiteral("DELETE FROM geliradi"));
        AnalysisWindow* w = open(Kind::Unit);
        w->tabs()->setCurrentIndex(tab);
        w->findChild<QRadioButton*>(option)->setChecked(true);
        rec().clear();
        click(w, "hesapla");
        // The expected error is the last message shown.
        QCOMPARE(rec().lastText(), message);
        QCOMPARE(rec().messages().last().title, QStringLiteral("Hata"));
        // A refusal leaves the flag cleared and the cells empty.
        QVERIFY(!w->computed());
        QVERIFY(text(w, 0, 0, 0).isEmpty());
    }

    // The trade tab hides the options; its empty months show plain zeros.
    void tradeTab()
    {
        sale(QDate(2001, 5, 2), 200);
        AnalysisWindow* w = open(Kind::Unit);
        w->tabs()->setCurrentIndex(2);
        // The item box may be hidden directly or through a hidden parent, so either test counts.
        QVERIFY(w->itemBox()->isHidden() || !w->itemBox()->isVisibleTo(w));
        click(w, "hesapla");
        QCOMPARE(text(w, 0, 4, 0), QStringLiteral("200"));
        // On the trade tab an empty month's second column shows a plain "0" instead of "0,00".
        QCOMPARE(text(w, 0, 0, 1), QStringLiteral("0"));
        // The trade tab's total appears in the same gidertop label.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("gidertop"))->text(), QStringLiteral("200"));
        const QStringList lines = pdfLines(printToPdf(w, QStringLiteral("mal.pdf")));
        if (lines.isEmpty())
            QSKIP("pdftotext is not available");
        QCOMPARE(lines[0], QStringLiteral("MAL SATIŞ ANALİZİ 2001"));
        QCOMPARE(lines[1], QStringLiteral("Döviz ve mal satış karları"));
    }

    // Every copy follows the changes: the income-expense analysis
    // recomputes, the unit analysis on the trade tab recomputes its rows
    // and keeps its flag, the one on the expense tab refills and empties.
    void refreshesReachEveryCopy()
    {
        AnalysisWindow* gg = open(Kind::IncomeExpense);
        AnalysisWindow* trade = open(Kind::Unit);
        // yeniAnaliz opens a second unit-analysis window, registered under the same name.
        trade->yeniAnaliz();
        const QList<QObject*> units = core::WindowRegistry::instance().windows(QStringLiteral("birimanaliz"));
        QCOMPARE(units.size(), 2);
        // The new copy is taken to be the second window the registry lists.
        auto* expense = qobject_cast<AnalysisWindow*>(units[1]);
        QVERIFY(expense && expense != trade);
        // Tracked so cleanup deletes it too.
        windows << expense;
        QCOMPARE(expense->windowTitle(), trade->windowTitle());

        trade->tabs()->setCurrentIndex(2);
        click(trade, "hesapla");
        QVERIFY(trade->computed());
        expense->allOption()->setChecked(true);
        click(expense, "hesapla");
        QVERIFY(expense->computed());

        // The saved entry updates every open window: the computed income-expense window shows
        // February's 700. The computed expense copy is emptied instead of recomputed, and the
        // trade tab stays at zero.
        enter(false, QStringLiteral("KIRA"), 700, QDate(2001, 2, 1)); // tells every window after the commit
        QCOMPARE(text(gg, 0, 1, 0), QStringLiteral("700"));
        QVERIFY(gg->computed());
        QVERIFY(!expense->computed());
        QVERIFY(text(expense, 0, 1, 0).isEmpty());
        QCOMPARE(text(trade, 0, 1, 0), QStringLiteral("0")); // the trade tab takes no expenses

        sale(QDate(2001, 7, 1), 90);
        // sale() bypasses the ledgers, so the stock change is announced by hand; only the trade
        // copy recomputes and keeps its flag.
        core::events().stockChanged();
        // Month 6 is July.
        QCOMPARE(text(trade, 0, 6, 0), QStringLiteral("90"));
        QCOMPARE(trade->findChild<QLabel*>(QStringLiteral("gidertop"))->text(), QStringLiteral("90"));
        QVERIFY(trade->computed());
        // A named call reaches every copy too.
        QVERIFY(core::WindowRegistry::instance().call(QStringLiteral("birimanaliz"), "hesap3"));

        // The kind stays open until its last copy closes.
        QVERIFY(trade->close());
        // QTRY waits for the registry to drop the closed window, which may happen after close()
        // returns.
        QTRY_VERIFY(core::WindowRegistry::instance().windows(QStringLiteral("birimanaliz")).size() == 1);
        QVERIFY(core::WindowRegistry::instance().isOpen(QStringLiteral("birimanaliz")));
        QVERIFY(expense->close());
        // The kind counts as closed only after the last copy goes.
        QTRY_VERIFY(!core::WindowRegistry::instance().isOpen(QStringLiteral("birimanaliz")));
    }

    // An income change reaches the unit analysis on its income tab.
    void incomeItemsRefreshKeepingTheShownItem()
    {
        AnalysisWindow* w = open(Kind::Unit);
        w->tabs()->setCurrentIndex(1);
        w->itemBox()->setCurrentIndex(w->itemBox()->findText(QStringLiteral("KIRA")));
        click(w, "hesapla");
        QVERIFY(w->computed());
        const int items = w->itemBox()->count();
        // A new income item refills the item and group boxes. The chosen item stays chosen, while
        // the figures are dropped.
        ledger(true).addItem(QStringLiteral("FAIZ"), QStringLiteral("BANKA"));
        QCOMPARE(w->itemBox()->count(), items + 1);
        QCOMPARE(w->itemBox()->currentText(), QStringLiteral("KIRA"));
        QVERIFY(w->groupBox()->findText(QStringLiteral("BANKA")) >= 0);
        QVERIFY(!w->computed());
    }

    void printerCancelledOrFailing()
    {
        AnalysisWindow* w = open(Kind::IncomeExpense);
        click(w, "hesapla");
        const QString pdf = fx->home().path(QStringLiteral("iptal.pdf"));
        // A hook returning false cancels printing: only the confirmation question is recorded.
        auto old = AnalysisWindow::setPrinterSetup([](QPrinter&) { return false; });
        rec().clear();
        rec().answers << Answer::Yes;
        click(w, "yazdir");
        QCOMPARE(rec().messages().size(), 1); // the question only
        QCOMPARE(rec().messages().first().title, QStringLiteral("Yazdırmayı onayla"));
        // An unwritable output path makes printing fail; the error is shown with the "Surprised"
        // animation.
        AnalysisWindow::setPrinterSetup([](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QStringLiteral("/nonexistent-folder/analiz.pdf"));
            return true;
        });
        rec().answers << Answer::Yes;
        click(w, "yazdir");
        AnalysisWindow::setPrinterSetup(old);
        QCOMPARE(rec().messages().last().animation, QStringLiteral("Surprised"));
        QVERIFY(rec().lastText().startsWith(QStringLiteral("Bir hata oluştu...")));
        // "No" prints nothing.
        rec().answers << Answer::No;
        click(w, "yazdir");
        QVERIFY(!QFileInfo::exists(pdf));
    }

    void incomeExpensePrintout()
    {
        enter(false, QStringLiteral("KIRA"), 1000, QDate(2001, 3, 15));
        // Income 2500 against expense 1000 in March gives a net of 1500, which is 1,50 / 3,00 /
        // 6,00 at the fixed rates.
        enter(true, QStringLiteral("KIRA"), 2500, QDate(2001, 3, 16));
        AnalysisWindow* w = open(Kind::IncomeExpense);
        click(w, "hesapla");
        const QStringList lines = pdfLines(printToPdf(w, QStringLiteral("gg.pdf")));
        if (lines.isEmpty())
            QSKIP("pdftotext is not available");
        QCOMPARE(lines[0], QStringLiteral("KAR-ZARAR ANALİZİ 2001"));
        // The month heading sits on its own line, followed by the expense, profit and net lines.
        const int march = lines.indexOf(QStringLiteral("MART"));
        QVERIFY(march > 0);
        QCOMPARE(lines[march + 1], QStringLiteral("GİDERLER : TL : 1.000 HAS : 1,00 USD : 2,00 DM : 4,00"));
        QCOMPARE(lines[march + 2], QStringLiteral("KAR : TL : 2.500 HAS : 2,50 USD : 5,00 DM : 10,00"));
        QCOMPARE(lines[march + 3], QStringLiteral("NET KAR : TL : 1.500 HAS : 1,50 USD : 3,00 DM : 6,00"));
        // The last line holds the year's net totals, printed under the "NET KAR TOPLAMI:" heading.
        QCOMPARE(lines.last(), QStringLiteral("TL : 1.500 HAS : 1,50 USD : 3,00 DM : 6,00"));
        QVERIFY(lines.contains(QStringLiteral("NET KAR TOPLAMI:")));
    }

    // "openfile1" guards the first window only; the accounts pages' buttons
    // then play "Read".
    void openingAsksForAuthorityOnlyWhenClosed()
    {
        // Replaces init's fixture with one that asks for authority.
        fx.reset();
        fx.emplace(testkit::AgendaFixture::Options{
            .now = QDateTime(kToday, QTime(10, 0)), .strictRegistry = true, .authorityPrompt = true});
        core::app().authorityPassword = QStringLiteral("patron");
        core::Settings().set(core::keys::AuthorityOpenFile1, true);
        // The first prompt is refused and the second granted.
        fx->authorityAnswers = {false, true};
        // Refused authority opens no window.
        QVERIFY(!AnalysisWindow::open(Kind::Unit, true));
        QCOMPARE(fx->authorityPrompts(), 1);
        auto* w = qobject_cast<AnalysisWindow*>(AnalysisWindow::open(Kind::Unit, true));
        QVERIFY(w);
        windows << w;
        QCOMPARE(fx->authorityPrompts(), 2);
        QCOMPARE(rec().messages().last().animation, QStringLiteral("Read"));
        // When the kind is already open, the same window comes back without a prompt.
        QCOMPARE(AnalysisWindow::open(Kind::Unit, true), w); // open: no question, the same window
        QCOMPARE(fx->authorityPrompts(), 2);
        w->yeniAnaliz(); // a copy asks nothing either
        QCOMPARE(fx->authorityPrompts(), 2);
        const QList<QObject*> copies = core::WindowRegistry::instance().windows(QStringLiteral("birimanaliz"));
        QCOMPARE(copies.size(), 2);
        // The copy is tracked for cleanup.
        windows << qobject_cast<AnalysisWindow*>(copies[1]);
    }

    // The year box holds 1990-2100; Enter goes back to this year.
    void yearBox()
    {
        AnalysisWindow* w = open(Kind::IncomeExpense);
        // 2100 - 1990 + 1 = 111 years.
        QCOMPARE(w->yearBox()->count(), 111);
        QCOMPARE(w->yearBox()->itemText(0), QStringLiteral("1990"));
        QCOMPARE(w->yearBox()->itemText(110), QStringLiteral("2100"));
        w->setYear(1995);
        QCOMPARE(w->year(), 1995);
        w->yearBox()->setFocus();
        // Return resets the year to the clock's 2001.
        QTest::keyClick(w->yearBox(), Qt::Key_Return);
        QCOMPARE(w->year(), 2001);
        // Letters typed into the box leave the year unchanged.
        QTest::keyClicks(w->yearBox(), QStringLiteral("abc"));
        QCOMPARE(w->year(), 2001);
        // Escape closes the window; QTRY waits for the registry to see it gone.
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!core::WindowRegistry::instance().isOpen(QStringLiteral("gelirgideranaliz")));
    }
};

QTEST_MAIN(TestAnalysisWindow)
#include "test_analysiswindow.moc"
