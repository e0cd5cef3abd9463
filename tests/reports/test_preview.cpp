// Driving the engine as the reports window does (printer choice, preview or
// printer, the engine's errors and their messages) and the preview window
// through its real widgets: pages, keys, zoom, printing and the exports.

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/Dialogs.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "reports/gui/PrintSetup.h"
#include "reports/gui/ReportPreview.h"
#include "reports/gui/ReportRunner.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports;

// Each test gets a fresh agenda fixture plus a recording print setup and queued dialogs, all
// installed by init and removed by cleanup. Every preview opened through run is deleted in
// cleanup, so no window outlives the database it reads.
class TestPreview : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the RecordingPrintSetup that setPrintSetup owns, so it is valid only between
    // init and cleanup. Tests set dialogAnswers, printerPresent and printerFails on it, then read
    // dialogs and printed back.
    RecordingPrintSetup* printer = nullptr;
    // Points into the QueuedDialogs that gui::setDialogs owns. The exports test fills its answers
    // list, and the preview's file dialogs take those answers in order.
    gui::QueuedDialogs* dialogs = nullptr;
    // Held as QPointer, so a preview already closed by Esc or closeAllWindows reads as null here,
    // and deleting a null pointer does nothing.
    QList<QPointer<QWidget>> opened;

    db::Database& d() { return core::app().jetDatabase; }
    // Inserts n cash rows in one transaction. Dates cycle over 20 days from 1 March 2001 (i % 20),
    // amounts are 1000 + i, and texts are numbered from 1. For example, n = 3 gives 1, 2 and 3
    // March with 1000, 1001 and 1002.
    void cash(int n)
    {
        auto t = d().transaction();
        for (int i = 0; i < n; ++i)
            d().execute(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama) VALUES (?, ?, ?)"),
                        {QDate(2001, 3, 1).addDays(i % 20), 1000 + i, QStringLiteral("Kayıt %1").arg(i + 1)});
        t.commit();
    }
    // Resets the engine first, so no field is left over from an earlier run. It then sets the cash
    // template, the window title and the heading in formula slot 0. Tests override destination,
    // file or selection afterwards; printerChoice expects the preview's title to equal the
    // windowTitle set here.
    ReportEngine cashReport()
    {
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("cash.rpt");
        e.windowTitle = QStringLiteral("Kasa kayıtları - Tüm kayıtlar");
        e.formulas[0] = QStringLiteral("yaz = \"Kasa kayıtları - Tüm kayıtlar\"");
        return e;
    }
    // runReport gives null when the engine refuses, when the output went to the printer, or when
    // the printer dialog was cancelled. Only real previews are recorded for cleanup.
    ReportPreview* run(ReportEngine& e)
    {
        ReportPreview* p = runReport(e, nullptr);
        if (p)
            opened << p;
        return p;
    }
    // Finds a descendant by type and object name and returns null if there is none. Tests use the
    // result directly, so these names must match the preview's object names.
    template <typename T>
    T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // Fixes the fixture clock at 15 March 2001 10:00, then swaps in the recording print setup and
    // queued dialogs before any report runs.
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(QDate(2001, 3, 15), QTime(10, 0));
        fx.emplace(std::move(o));
        auto p = std::make_unique<RecordingPrintSetup>();
        // The raw pointer is taken before std::move hands ownership over, because p is empty
        // afterwards.
        printer = p.get();
        setPrintSetup(std::move(p));
        auto q = std::make_unique<gui::QueuedDialogs>();
        dialogs = q.get();
        gui::setDialogs(std::move(q));
    }
    // Previews are deleted first, while the fixture and the installed setups still exist. Only
    // then are the setups removed and the fixture dropped.
    void cleanup()
    {
        for (const auto& w : opened)
            delete w.data();
        opened.clear();
        setPrintSetup(nullptr);
        gui::setDialogs(nullptr);
        fx.reset();
    }

    // "Rapor alırken yazıcıyı seçeyim": the dialog comes first, also for the
    // preview; a cancel gives neither a preview nor a printout, and no message.
    void printerChoice_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("toPrinter");
        // One answer per printer dialog shown, consumed in order. The list is empty when the
        // setting is off, because no dialog appears.
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("output");
        QTest::newRow("off, preview") << false << false << QList<bool>{} << 0 << true;
        QTest::newRow("on, preview, cancelled") << true << false << QList<bool>{false} << 1 << false;
        QTest::newRow("on, preview, chosen") << true << false << QList<bool>{true} << 1 << true;
        QTest::newRow("on, printer, cancelled") << true << true << QList<bool>{false} << 1 << false;
        QTest::newRow("on, printer, chosen") << true << true << QList<bool>{true} << 1 << true;
        QTest::newRow("off, printer") << false << true << QList<bool>{} << 0 << true;
    }
    void printerChoice()
    {
        QFETCH(bool, setting);
        QFETCH(bool, toPrinter);
        QFETCH(QList<bool>, answers);
        QFETCH(int, shown);
        QFETCH(bool, output);
        cash(3);
        core::Settings().set(core::keys::ChoosePrinter, setting);
        printer->dialogAnswers = answers;
        ReportEngine e = cashReport();
        e.destination = toPrinter ? Destination::Printer : Destination::Preview;
        ReportPreview* p = run(e);
        QCOMPARE(printer->dialogs, shown);
        // A window exists only when output is expected and the destination is the preview; a
        // printer run never yields one.
        QCOMPARE(p != nullptr, output && !toPrinter);
        QCOMPARE(printer->printed.size(), output && toPrinter ? 1 : 0);
        // Neither a cancel nor a successful run may leave a message.
        QVERIFY(fx->messages().messages().isEmpty());
        if (p)
            QCOMPARE(p->windowTitle(), QStringLiteral("Kasa kayıtları - Tüm kayıtlar"));
    }

    // Every engine error with its message, and no preview of a refused report.
    void engineErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("toPrinter");
        QTest::addColumn<bool>("printerPresent");
        QTest::addColumn<QString>("message"); // a part of the text; empty: no message
        QTest::newRow("missing template") << "yok.rpt" << "" << false << true << "Rapor dosyası bulunamadı";
        // The ">>" in this selection formula is expected to make the engine fail with the general
        // output message.
        QTest::newRow("formula") << "cash.rpt" << "{kasa.giren} >> 0" << false << true << "Rapor yazıcıya veya ekrana";
        QTest::newRow("no printer") << "cash.rpt" << "" << true << false << "Rapor yazıcıya veya ekrana";
    }
    void engineErrors()
    {
        QFETCH(QString, file);
        QFETCH(QString, selection);
        QFETCH(bool, toPrinter);
        QFETCH(bool, printerPresent);
        QFETCH(QString, message);
        cash(2);
        printer->printerPresent = printerPresent;
        ReportEngine e = cashReport();
        e.reportFile = file;
        e.selectionFormula = selection;
        e.destination = toPrinter ? Destination::Printer : Destination::Preview;
        // A refused report must not produce a preview.
        QVERIFY(!run(e));
        const auto said = fx->messages().messages();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].text.contains(message), qPrintable(said[0].text));
        // The expected style value is 16 for every engine error here.
        QCOMPARE(said[0].style, 16);
        QVERIFY(printer->printed.isEmpty());
    }

    // Calls hata directly with an error number and the text "x". The message must start with the
    // number, two spaces, the text, a newline and the expected words. Number 20000 must show
    // nothing at all.
    void hataByNumber_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("20000") << 20000 << "";
        QTest::newRow("20504") << 20504 << "20504  x\nRapor dosyası bulunamadı";
        QTest::newRow("20515") << 20515 << "20515  x\nRapor yazıcıya veya ekrana";
        QTest::newRow("3024") << 3024 << "3024  x\nRapor yazıcıya veya ekrana";
    }
    void hataByNumber()
    {
        QFETCH(int, number);
        QFETCH(QString, message);
        hata(ReportError(number, QStringLiteral("x")));
        const auto said = fx->messages().messages();
        // No message at all when no text is expected, otherwise exactly one.
        QCOMPARE(said.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(said[0].text.startsWith(message), qPrintable(said[0].text));
    }

    // Pages by buttons and keys; the page box shows "n / m".
    void paging()
    {
        cash(120); // 120 rows and the totals: 3 pages of 50 lines
        ReportEngine e = cashReport();
        ReportPreview* p = run(e);
        QVERIFY(p);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        auto* box = child<QLineEdit>(p, "sayfa");
        // 120 rows plus the totals at 50 lines per page gives 3 pages, and the box shows them
        // counted from 1.
        QCOMPARE(p->pageCount(), 3);
        QCOMPARE(box->text(), QStringLiteral("1 / 3"));
        // On the first page the previous-page button is disabled.
        QVERIFY(!child<QPushButton>(p, "onceki")->isEnabled());
        child<QPushButton>(p, "sonraki")->click();
        QCOMPARE(box->text(), QStringLiteral("2 / 3"));
        // End jumps to the last page, where the last-page button then turns off.
        QTest::keyClick(p, Qt::Key_End);
        QCOMPARE(box->text(), QStringLiteral("3 / 3"));
        QVERIFY(!child<QPushButton>(p, "sonsayfa")->isEnabled());
        // currentPage counts from 0, so PageUp from the third page gives 1.
        QTest::keyClick(p, Qt::Key_PageUp);
        QCOMPARE(p->currentPage(), 1);
        QTest::keyClick(p, Qt::Key_Home);
        QCOMPARE(p->currentPage(), 0);
        QTest::keyClick(p, Qt::Key_PageDown);
        QCOMPARE(p->currentPage(), 1);
        // A typed number plus Return jumps to that page, and the box is rewritten as "n / m".
        box->setText(QStringLiteral("3"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("3 / 3"));
        // A number past the end lands on the last page, here "3 / 3".
        box->setText(QStringLiteral("99"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("3 / 3"));
    }

    // Closing every window (a new agenda, the end of the program) closes
    // the previews too: they show the records of the agenda they came from.
    void closedWithEveryWindow()
    {
        cash(3);
        ReportEngine e = cashReport();
        // QPointer lets the test see both previews go away.
        QPointer<ReportPreview> first = run(e);
        QPointer<ReportPreview> second = run(e);
        QVERIFY(first && second);
        const QString kind = QString::fromLatin1(core::WindowRegistry::ReportPreview);
        // Both previews are registered under the ReportPreview kind.
        QCOMPARE(core::WindowRegistry::instance().windows(kind).size(), 2);
        gui::closeAllWindows();
        // QTRY_VERIFY keeps processing events until the pointers clear or it times out, since the
        // windows may go away only after the event loop runs.
        QTRY_VERIFY(!first && !second);
        QVERIFY(!core::WindowRegistry::instance().isOpen(kind));
    }

    // Zoom steps with Ctrl++ / Ctrl+-, and the fitted views follow the size.
    void zoom()
    {
        cash(3);
        ReportEngine e = cashReport();
        ReportPreview* p = run(e);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        auto* zoom = child<QComboBox>(p, "yakinlastir");
        // The starting zoom is the fit-to-width entry.
        QCOMPARE(zoom->currentText(), QStringLiteral("Genişliğe sığdır"));
        // The page fills the width of the room it has.
        auto* scroll = child<QScrollArea>(p, "sayfalar");
        // Fitted width means the page widget is within 2 pixels of the scroll area's viewport.
        QVERIFY(std::abs(scroll->widget()->width() - scroll->viewport()->width()) <= 2);
        p->resize(p->width() + 200, p->height());
        // After widening by 200 pixels the page follows; QTRY waits for the resize events to be
        // handled.
        QTRY_VERIFY(std::abs(scroll->widget()->width() - scroll->viewport()->width()) <= 2);
        // Fixes a known scale so the Ctrl+Plus step can be compared against it.
        zoom->setCurrentIndex(ReportPreview::Z100);
        const double at100 = p->pixelsPerMm();
        // One step up from 100 gives "%125" and a larger scale.
        QTest::keyClick(p, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(zoom->currentText(), QStringLiteral("%125"));
        QVERIFY(p->pixelsPerMm() > at100);
        // Four steps down from "%125" must end at "%50".
        QTest::keyClick(p, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(p, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(p, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(p, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom->currentText(), QStringLiteral("%50"));
        // Fit-page mode gets a larger scale once the window grows by 300 pixels each way; qWait(0)
        // lets the pending events run first.
        zoom->setCurrentIndex(ReportPreview::FitPage);
        const double small = p->pixelsPerMm();
        p->resize(p->width() + 300, p->height() + 300);
        QTest::qWait(0);
        QVERIFY(p->pixelsPerMm() > small);
    }

    // Printing from the preview: the dialog, then the printer; a cancel
    // prints nothing; a failing printer gives the printer message.
    void printFromPreview()
    {
        cash(3);
        ReportEngine e = cashReport();
        ReportPreview* p = run(e);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // Answers are taken in order: the Ctrl+P dialog is cancelled, the first button click is
        // accepted, and the click with the failing printer is accepted too.
        printer->dialogAnswers = {false, true, true};
        // Ctrl+P shows the dialog; the cancel answer leaves nothing printed.
        QTest::keyClick(p, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printer->dialogs, 1);
        QVERIFY(printer->printed.isEmpty());
        child<QPushButton>(p, "yazdir")->click();
        QCOMPARE(printer->printed.size(), 1);
        // The printed job carries the three cash rows.
        QCOMPARE(printer->printed[0].rows.size(), 3);
        printer->printerFails = true;
        child<QPushButton>(p, "yazdir")->click();
        // The failing printer gives exactly one message, and it names the printer.
        QCOMPARE(fx->messages().messages().size(), 1);
        QVERIFY(fx->messages().lastText().contains(QStringLiteral("yazıcı")));
    }

    // Exports through the file dialog; a cancelled dialog writes nothing, an
    // unwritable place gives a message and no file.
    void exports()
    {
        cash(3);
        ReportEngine e = cashReport();
        ReportPreview* p = run(e);
        const QString dir = fx->home().root();
        // Four answers for four clicks, in order: a PDF path with no extension, a CSV path, an
        // empty string that cancels the second CSV click, and a PDF path inside a folder that does
        // not exist.
        dialogs->answers = {QVariant(dir + QStringLiteral("/kasa")), QVariant(dir + QStringLiteral("/kasa.csv")),
                            QVariant(QString()), QVariant(dir + QStringLiteral("/yok/kasa.pdf"))};
        // The answer has no extension, but the file checked later is kasa.pdf.
        child<QPushButton>(p, "pdfkaydet")->click();
        child<QPushButton>(p, "csvkaydet")->click();
        // The empty answer writes nothing, and with the first two exports it leaves no message.
        child<QPushButton>(p, "csvkaydet")->click();
        QVERIFY(fx->messages().messages().isEmpty());
        // The missing "yok" folder gives one message and is not created.
        child<QPushButton>(p, "pdfkaydet")->click();
        QVERIFY(QFileInfo(dir + QStringLiteral("/kasa.pdf")).size() > 0);
        QFile csv(dir + QStringLiteral("/kasa.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Three cash rows must give four newline characters in the CSV.
        QCOMPARE(csv.readAll().count('\n'), 4);
        QCOMPARE(fx->messages().messages().size(), 1);
        QVERIFY(fx->messages().lastText().contains(QStringLiteral("yazılamadı")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/yok")));
    }

    // Esc closes the window; Tab follows the visual order.
    void keyboard()
    {
        // Three rows fit on one page, so the paging buttons stay disabled and out of the Tab
        // chain.
        cash(3);
        ReportEngine e = cashReport();
        QPointer<ReportPreview> p = run(e);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // One page: the paging buttons are off and out of the Tab chain.
        QList<QWidget*> boxes;
        // The expected Tab order by object name, from the page box to the page area.
        for (const char* n : {"sayfa", "yakinlastir", "yazdir", "pdfkaydet", "csvkaydet", "kapat", "sayfalar"})
            boxes << child<QWidget>(p, n);
        boxes.front()->setFocus();
        // Starting from the page box, the walk bounded by 20 steps must visit exactly these names
        // in this order.
        QCOMPARE(testkit::tabWalk(p, boxes, 20), testkit::objectNames(boxes));
        QTest::keyClick(p, Qt::Key_Escape);
        // Esc closes the preview, and the QPointer then clears.
        QTRY_VERIFY(!p);
    }

    // Not a check: with AJANDA_PREVIEW_SCREENSHOT set (a PNG path; run on a
    // real display), shows a grouped expense report in a preview inside an
    // MDI frame, as the program does, and saves the screen.
    void screenshot()
    {
        // Without the variable the test is skipped, so normal runs never open this frame.
        const QString path = qEnvironmentVariable("AJANDA_PREVIEW_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("AJANDA_PREVIEW_SCREENSHOT not set");
        auto t = d().transaction();
        const QStringList items{"Çay", "Şeker", "Ulaşım", "İlaç", "Ekmek", "Gazete"};
        // 70 expense rows, six per day from 1 March (i / 6, so 12 days), cycling through the six
        // items. Amounts depend on i % 9, hours run from 8 to 17 by i % 10, and groups alternate
        // by parity.
        for (int i = 0; i < 70; ++i) {
            const QDate day = QDate(2001, 3, 1).addDays(i / 6);
            d().execute(QStringLiteral("INSERT INTO masraf (tarih, saat, ay, yil, masrafadi, gider, hastl, usd, dm, gidgrup, aciklama) "
                                       "VALUES (?, ?, '3', '2001', ?, ?, ?, ?, ?, ?, ?)"),
                        {day, QDateTime(day, QTime(8 + i % 10, (i * 7) % 60)), items[i % 6], 25000.0 * (1 + i % 9),
                         0.01 * (1 + i % 9), 0.04 * (1 + i % 9), 0.08 * (1 + i % 9), i % 2 ? QStringLiteral("Mutfak") : QStringLiteral("Yol"),
                         QStringLiteral("Açıklama \"%1\"; ğüşıöç").arg(i + 1)});
        }
        t.commit();
        QMainWindow frame;
        auto* mdi = new QMdiArea(&frame);
        frame.setCentralWidget(mdi);
        frame.setWindowTitle(QStringLiteral("Zeltrano - Ajanda 6.0"));
        frame.resize(1280, 900);
        // The host hook places the preview in an MDI subwindow sized 1200 by 820. It is cleared
        // after the run because the lambda captures the local mdi.
        setPreviewHost([mdi](QWidget* w) { mdi->addSubWindow(w)->resize(1200, 820); });
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("rgid.rpt");
        e.windowTitle = QStringLiteral("Giderler - Tüm giderler - 01.03.2001 ile 31.03.2001 arası");
        e.formulas[0] = QStringLiteral("baslik = \"Giderler - Tüm giderler - 01.03.2001 ile 31.03.2001 arası\"");
        // runReport is called directly, not through run, so cleanup does not delete this preview.
        // The subwindow makes it a descendant of the frame, and it goes when the frame does.
        ReportPreview* p = runReport(e, nullptr);
        QVERIFY(p);
        setPreviewHost({});
        // Gives the frame and the preview time to paint before the grab.
        QTest::qWait(1500);
        // grabWindow(0) captures the whole screen the frame is on.
        QVERIFY(frame.screen()->grabWindow(0).save(path));
    }
};

// QTEST_MAIN creates a full application object because the tests use widgets; the .moc include is
// needed for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestPreview)
#include "test_preview.moc"
