// The reports window: its lists and defaults on opening, the page
// procedure and the resets of a page switch, the report buttons (a
// refusal, no preview when nothing matches, the request sent to the
// engine, preview or printer), the refreshes other windows cause, the
// label page printing to PDF, and keyboard use.

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/schema/AgendaSchema.h"
#include "reports/gui/LabelPrint.h"
#include "reports/gui/PrintSetup.h"
#include "reports/gui/ReportPreview.h"
#include "reports/gui/ReportsWindow.h"
#include "support/AgendaFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports;

namespace {

// Fixed day for the fixture's clock, set in init to 10:00 on this date. The date pickers are
// checked against it: sontarih resets to 2001-03-15 and ilktarih to 1 January of the same year,
// 2001-01-01.
const QDate kToday(2001, 3, 15);

// Collects every top-level ReportPreview that is visible or has not been explicitly hidden. Tests
// count them to tell whether a report button opened a preview.
QList<ReportPreview*> previews()
{
    QList<ReportPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w))
            if (!p->testAttribute(Qt::WA_WState_Hidden) || p->isVisible())
                out << p;
    return out;
}

// Closes and deletes each preview found, so none is left over for the next count or the next test.
void closePreviews()
{
    for (ReportPreview* p : previews()) {
        p->close();
        delete p;
    }
}

} // namespace

// Qt Test class. Each private slot is one test, and Qt Test runs init before and cleanup after
// every one of them, so each test starts with a fresh database, printer and label file.
class TestReportsWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Owned here rather than by Qt. That is why open turns off delete-on-close.
    std::unique_ptr<ReportsWindow> w;
    // Non-owning pointer to the recording printer installed in init. It stays usable until cleanup
    // hands the previous setup back.
    RecordingPrintSetup* printer = nullptr;
    // Holds whatever setPrintSetup returned in init, so cleanup can restore it.
    std::unique_ptr<PrintSetup> oldPrinter;

    // The application's database prepared by the fixture. Tests write rows into it directly,
    // either before open or before emitting a change signal.
    db::Database& d() { return core::app().jetDatabase; }
    core::RecordingMessenger& messages() { return fx->messages(); }
    // Finds a child by object name, searching the given page or else the whole window. Names such
    // as ilktarih, sontarih and adi are looked up with a page scope so the lookup stays on that
    // page. A missing name yields null plus a warning in the log, and callers dereference the
    // result without checking.
    template <class T>
    T* child(const char* name, QWidget* scope = nullptr)
    {
        T* c = (scope ? scope : w.get())->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qWarning("no child %s", name);
        return c;
    }
    // Page constants such as CashPage are used as tab indexes into pages().
    QWidget* page(int p) { return w->pages()->widget(p); }
    // Returns an empty string when no message was recorded, so a comparison fails instead of
    // reading from an empty list.
    QString lastText() { return messages().entries.isEmpty() ? QString() : messages().entries.last().text; }

    // Adds one cari row: 100 TL on day at 09:00, tarih2 thirty days later, sec '1'. The dir
    // argument goes into yer, and tests pass '+' or '-'.
    void current(const QString& name, const QDate& day, const QString& dir)
    {
        d().execute(QStringLiteral("INSERT INTO cari (adi, stokkodu, miktar, tarih1, saat, tarih2, sec, aciklama, yer) "
                                   "VALUES (?, 'TL', 100, ?, ?, ?, '1', 'x', ?)"),
                    {name, day, QDateTime(day, QTime(9, 0)), day.addDays(30), dir});
    }
    // Builds a new window after the test's rows are inserted, so its lists load them on opening.
    // Delete-on-close is off because the unique_ptr already owns the widget; otherwise Esc in
    // keyboard would delete it a second time. Waiting for exposure lets the focus and visibility
    // checks work.
    void open()
    {
        w = std::make_unique<ReportsWindow>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

private Q_SLOTS:
    // Pins the fixture clock, installs a recording printer in place of the real one, and rebuilds
    // the label file with exactly two templates.
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(kToday, QTime(10, 0));
        fx.emplace(std::move(o));
        auto p = std::make_unique<RecordingPrintSetup>();
        printer = p.get();
        oldPrinter = setPrintSetup(std::move(p));
        // The old file is removed and recreated, then the DELETE clears any rows createLabelFile
        // put in. The etiket list therefore holds only these two, as opening checks with count 2.
        const QString labels = fx->home().appDir() + QStringLiteral("etiket.etk");
        QFile::remove(labels);
        schema::createLabelFile(labels);
        db::Database lf = db::Database::open(labels);
        lf.execute(QStringLiteral("DELETE FROM etiket"));
        // In "A4 3x8" the values 3 and 8 give 24 labels per sheet, so labelsToPdf's 25 addresses
        // need 2 pages.
        lf.execute(QStringLiteral("INSERT INTO etiket (etiketadi, yataysayi, dikeysayi, genislik, yukseklik, solbosluk, "
                                  "ustbosluk, yatayaralik, dikeyaralik) VALUES ('A4 3x8', 3, 8, 7, 3.7, 0.5, 1, 0.3, 0.2), "
                                  "('A4 2x5', 2, 5, 10, 5.5, 0.5, 1, 0.3, 0.2)"));
        lf.close();
    }
    // Tears down in the reverse order of construction: window, previews, label sink factory,
    // printer setup, and the fixture last.
    void cleanup()
    {
        if (w)
            w->close();
        w.reset();
        closePreviews();
        // Clearing the factory matters because labelsToPdf's lambda captures its locals dir and
        // jobs by reference. It must not outlive that test.
        ReportsWindow::setLabelSinkFactory({});
        setPrintSetup(std::move(oldPrinter));
        fx.reset();
    }

    // On opening: every list filled, the defaults set, the label template
    // taken from the settings when "label"/"check" is on.
    void opening()
    {
        // Both settings are written before open because the window reads them while opening; A4
        // 2x5 is then expected as the chosen template.
        core::Settings().set(core::keys::LabelCheck, QStringLiteral("1"));
        core::Settings().set(core::keys::LabelTemplate, QStringLiteral("A4 2x5"));
        current(QStringLiteral("Zeki"), kToday, QStringLiteral("+"));
        // Zeki is inserted first yet Ali comes back as item 0, so the person list is sorted rather
        // than kept in insertion order.
        current(QStringLiteral("Ali"), kToday, QStringLiteral("-"));
        open();
        QCOMPARE(child<QComboBox>("kur")->currentText(), QStringLiteral("USD"));
        QCOMPARE(child<QComboBox>("dosya")->currentText(), QStringLiteral("Ekstra kasa kaydı"));
        QVERIFY(child<QComboBox>("dosya")->findText(QStringLiteral("Çek senet")) >= 0);
        QCOMPARE(child<QComboBox>("carisirala")->currentText(), QStringLiteral("İşlem tarihine göre"));
        QCOMPARE(child<QComboBox>("bankasirala")->currentText(), QStringLiteral("Banka adına göre"));
        QCOMPARE(child<QComboBox>("giderolcut")->currentText(), QStringLiteral("Tarihe göre sırala"));
        QCOMPARE(child<QComboBox>("gelirolcut")->currentText(), QStringLiteral("Tarihe göre sırala"));
        QVERIFY(child<QRadioButton>("is")->isChecked());
        auto* persons = child<QComboBox>("adi", page(CurrentPage));
        QCOMPARE(persons->count(), 2);
        QCOMPARE(persons->itemText(0), QStringLiteral("Ali"));
        QCOMPARE(child<QComboBox>("etiket")->currentText(), QStringLiteral("A4 2x5"));
        QCOMPARE(child<QComboBox>("etiket")->count(), 2);
        QVERIFY(child<QCheckBox>("ekranda")->isChecked());
        QVERIFY(!child<QPushButton>("yenietiket")->isEnabled()); // no settings window yet
        QCOMPARE(w->windowTitle(), QStringLiteral("Raporlar"));
        // Eleven tabs, so the last index is 10.
        QCOMPARE(w->pages()->count(), 11);
        QCOMPARE(w->pages()->tabText(10), QStringLiteral("Hatırlat"));
    }

    // sayfasec and a page switch: the page's pickers go back to 1 January
    // and today, "Tüm kayıtlar" and the "all" subject are chosen.
    void pageSwitchResets()
    {
        open();
        w->sayfasec(CashPage);
        QCOMPARE(w->currentPage(), int(CashPage));
        auto* cash = page(CashPage);
        // Non-default choices and a changed date, so the reset is visible after leaving and
        // re-entering the page.
        child<QRadioButton>("bugun", cash)->setChecked(true);
        child<QRadioButton>("giris", cash)->setChecked(true);
        child<QDateEdit>("ilktarih", cash)->setDate(QDate(2000, 5, 5));
        // Switching to another page and back is what triggers the reset.
        w->sayfasec(RatesPage);
        w->sayfasec(CashPage);
        QVERIFY(child<QRadioButton>("tumkayitlar", cash)->isChecked());
        QVERIFY(child<QRadioButton>("tumu", cash)->isChecked());
        QCOMPARE(child<QDateEdit>("ilktarih", cash)->date(), QDate(2001, 1, 1));
        QCOMPARE(child<QDateEdit>("sontarih", cash)->date(), kToday);
        w->sayfasec(StocksPage);
        QVERIFY(child<QRadioButton>("alislar")->isChecked());
        // An index beyond the tabs is ignored and the current page stays StocksPage.
        w->sayfasec(99); // outside: nothing changes
        QCOMPARE(w->currentPage(), int(StocksPage));
    }

    // Nothing found: the no-record message and no preview; the check uses
    // the selection itself, so a future row does not pass the week.
    void noRecordsNoPreview()
    {
        // The only kasa row is dated tomorrow, 2001-03-16.
        d().execute(QStringLiteral("INSERT INTO kasa (tarih, saat, giren, cikan, dosya) VALUES (?, ?, 5, 0, 'Bankalar')"),
                    {kToday.addDays(1), QDateTime(kToday.addDays(1), QTime(9, 0))});
        open();
        w->sayfasec(CashPage);
        child<QRadioButton>("hafta", page(CashPage))->setChecked(true);
        // With hafta chosen the search runs on that selection, finds nothing, and stops before the
        // engine is called.
        w->raporla();
        QCOMPARE(lastText(), QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı..."));
        QVERIFY(previews().isEmpty());
        // All records: the preview opens with the request sent.
        child<QRadioButton>("tumkayitlar", page(CashPage))->setChecked(true);
        // Narrowing to the Bankalar source shows up both in the window title and as a quoted
        // equality in the selection formula.
        child<QRadioButton>("kaynak", page(CashPage))->setChecked(true);
        child<QComboBox>("dosya", page(CashPage))->setCurrentText(QStringLiteral("Bankalar"));
        w->raporla();
        QCOMPARE(previews().size(), 1);
        QCOMPARE(w->engine().windowTitle, QStringLiteral("Kasa kayıtları - Bankalar dosyasından kaynaklanan kayıtlar - Tüm kayıtlar"));
        QCOMPARE(w->engine().selectionFormula, QStringLiteral("{kasa.dosya} = \"Bankalar\""));
        QCOMPARE(w->engine().reportFile, QStringLiteral("cash.rpt"));
    }

    // A list option with nothing to pick: the page's message, the list takes
    // the focus, and nothing reaches the engine; a reversed range likewise.
    void refusals()
    {
        open();
        w->sayfasec(BanksPage);
        // No banka rows exist, so the bankaadi option has nothing to pick.
        child<QRadioButton>("bankaadi", page(BanksPage))->setChecked(true);
        w->raporla();
        QCOMPARE(lastText(), QStringLiteral("Kayıtlı banka adı yok..."));
        // QTRY waits because focus may move only after the event loop runs.
        QTRY_COMPARE(QApplication::focusWidget(), child<QComboBox>("banka", page(BanksPage)));
        // An empty reportFile means the refusal stopped before any request was built.
        QVERIFY(w->engine().reportFile.isEmpty());
        w->sayfasec(CurrentPage);
        auto* cur = page(CurrentPage);
        child<QRadioButton>("aralik", cur)->setChecked(true);
        // ilktarih keeps its default of 2001-01-01, so a sontarih of 2000-12-31 makes the range
        // reversed.
        child<QDateEdit>("sontarih", cur)->setDate(QDate(2000, 12, 31));
        w->raporla();
        QCOMPARE(lastText(), QStringLiteral("Son tarih kutucuğuna, ilk tarihten daha eski bir tarihi girdiniz..."));
        QTRY_COMPARE(QApplication::focusWidget(), child<QDateEdit>("sontarih", cur));
        QVERIFY(previews().isEmpty());
    }

    // Unticking the preview box: the buttons read "Yazdır" and the report
    // goes to the printer; the coloured variant with "Renkli".
    void printerAndColour()
    {
        current(QStringLiteral("Ali"), kToday, QStringLiteral("-"));
        open();
        w->sayfasec(CurrentPage);
        // Unticking the box relabels the buttons straight away, as the next check on carirapor
        // shows.
        child<QCheckBox>("ekranda")->setChecked(false);
        child<QCheckBox>("renkli")->setChecked(true);
        QCOMPARE(child<QPushButton>("carirapor")->text(), QStringLiteral("&Yazdır"));
        child<QRadioButton>("borc", page(CurrentPage))->setChecked(true);
        w->raporla();
        // Exactly one job reaches the recording printer and no preview opens.
        QCOMPARE(printer->printed.size(), 1);
        QVERIFY(previews().isEmpty());
        QCOMPARE(w->engine().reportFile, QStringLiteral("ralver.rpt"));
        // The single '-' row inserted above is the one row printed under borc.
        QCOMPARE(printer->printed.first().rows.size(), 1);
        child<QCheckBox>("ekranda")->setChecked(true);
        QCOMPARE(child<QPushButton>("carirapor")->text(), QStringLiteral("&Raporla"));
    }

    // Other windows' changes reach the lists through the change signals.
    void refreshes()
    {
        open();
        auto* persons = child<QComboBox>("adi", page(CurrentPage));
        // The database starts empty, so the list is empty on opening.
        QCOMPARE(persons->count(), 0);
        current(QStringLiteral("Ayşe"), kToday, QStringLiteral("+"));
        // The counts are checked right after each emit with no wait, so each refresh must finish
        // inside the emit.
        Q_EMIT core::events().accountsChanged();
        QCOMPARE(persons->count(), 1);
        d().execute(QStringLiteral("INSERT INTO banka (banka, tarih, saat, miktar, stokkodu, yer) VALUES ('Ziraat', ?, ?, 5, 'TL', '+')"),
                    {kToday, QDateTime(kToday, QTime(9, 0))});
        Q_EMIT core::events().banksChanged();
        QCOMPARE(child<QComboBox>("banka", page(BanksPage))->count(), 1);
        d().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, sehir, kategori2) VALUES ('Can', 'Can', 'Van', 'Dost')"));
        Q_EMIT core::events().addressesChanged();
        QVERIFY(child<QComboBox>("sehir")->findText(QStringLiteral("Van")) >= 0);
        // Count 2 comes from the empty choice plus "Dost", which matches the existing remark.
        QCOMPARE(child<QComboBox>("kategori2")->count(), 2); // the empty choice and "Dost"
        d().execute(QStringLiteral("INSERT INTO masrafadi (masrafadi) VALUES ('Yeni gider')"));
        Q_EMIT core::events().expenseItemsChanged();
        QVERIFY(child<QComboBox>("masrafadi")->findText(QStringLiteral("Yeni gider")) >= 0);
        // Relies on the fixture seeding an unutkategori row with imajno 5. Without it the UPDATE
        // changes nothing and the lookup fails.
        d().execute(QStringLiteral("UPDATE unutkategori SET kategori = 'Vergi' WHERE imajno = 5"));
        Q_EMIT core::events().reminderCategoriesChanged();
        QVERIFY(child<QComboBox>("kategori", page(RemindersPage))->findText(QStringLiteral("Vergi")) >= 0);
    }

    // Focusing a list selects its option; Enter in the pickers sets 1 January
    // and today; Esc closes the window.
    void keyboard()
    {
        open();
        w->sayfasec(CurrentPage);
        auto* cur = page(CurrentPage);
        // Focus arrives through events, so the option check waits with QTRY.
        child<QComboBox>("adi", cur)->setFocus();
        QTRY_VERIFY(child<QRadioButton>("cariadi", cur)->isChecked());
        auto* first = child<QDateEdit>("ilktarih", cur);
        // A date far from the default, so the Return reset is observable. Return and Enter are
        // both tested, one per picker.
        first->setDate(QDate(1999, 1, 5));
        first->setFocus();
        QTRY_VERIFY(child<QRadioButton>("aralik", cur)->isChecked());
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(first->date(), QDate(2001, 1, 1));
        auto* last = child<QDateEdit>("sontarih", cur);
        last->setDate(QDate(1999, 1, 5));
        QTest::keyClick(last, Qt::Key_Enter);
        QCOMPARE(last->date(), kToday);
        // The label page hides the preview and colour boxes.
        w->sayfasec(AddressesPage);
        // Tab 1 of the address tabs is the label page; going back to tab 0 shows the boxes again.
        w->addressTabs()->setCurrentIndex(1);
        QVERIFY(!child<QCheckBox>("ekranda")->isVisible());
        QVERIFY(!child<QCheckBox>("renkli")->isVisible());
        w->addressTabs()->setCurrentIndex(0);
        QVERIFY(child<QCheckBox>("ekranda")->isVisible());
        // Ctrl+PgDown and Ctrl+PgUp step through the pages from any box.
        w->sayfasec(CardsPage);
        // The key goes to whatever widget has focus, showing the shortcut works from any box
        // rather than only the tab bar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->currentPage(), int(RemindersPage));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->currentPage(), int(AddressesPage));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(w->currentPage(), int(RemindersPage));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QTRY_VERIFY(!w->isVisible());
        // Besides hiding, Esc also removes the window from the registry of open windows.
        QVERIFY(!core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::Reports)));
    }

    // The copies box: a letter beeps and gives "1"; leaving it empty or "0"
    // gives "1". The start-page box empties on a letter.
    void labelBoxes()
    {
        open();
        auto* copies = child<QLineEdit>("multietiket");
        copies->setFocus();
        // Cleared before typing so the only input is the letter.
        copies->clear();
        QTest::keyClicks(copies, QStringLiteral("x"));
        QCOMPARE(copies->text(), QStringLiteral("1"));
        copies->setText(QStringLiteral("0"));
        // Emitting editingFinished directly runs the box's check without moving focus away.
        Q_EMIT copies->editingFinished();
        QCOMPARE(copies->text(), QStringLiteral("1"));
        auto* start = child<QLineEdit>("sayfabasla");
        start->setText(QStringLiteral("2"));
        // Appending a letter to "2" empties the box instead of just rejecting the key.
        QTest::keyClicks(start, QStringLiteral("a"));
        QCOMPARE(start->text(), QString());
    }

    // A label job from the label page, printed to PDF: one file per page.
    void labelsToPdf()
    {
        {
            // One transaction for the 25 inserts. birlestir is zero-padded to two digits, so 5
            // becomes "K05".
            auto t = d().transaction();
            for (int i = 1; i <= 25; ++i)
                d().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, adres, sehir, kart) VALUES (?, ?, 'Cadde', 'Ankara', 1)"),
                            {QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Ad%1").arg(i)});
            t.commit();
        }
        const QString dir = fx->home().path(QStringLiteral("pdf/"));
        QDir().mkpath(dir);
        int jobs = 0;
        // Each label job builds a PDF printer sink and counts it, so the test can check that both
        // pages went into one job and one file.
        ReportsWindow::setLabelSinkFactory([&] {
            auto sink = std::make_unique<PrinterLabelSink>();
            sink->printer().setOutputFormat(QPrinter::PdfFormat);
            sink->printer().setOutputFileName(dir + QStringLiteral("etiket.pdf"));
            ++jobs;
            return std::unique_ptr<labels::LabelSink>(std::move(sink));
        });
        open();
        child<QComboBox>("etiket")->setEditText(QStringLiteral("A4 3x8"));
        // Queues the Yes answer for the question etiketTum asks before printing.
        messages().answers = {core::Answer::Yes};
        w->etiketTum();
        QCOMPARE(w->lastLabelOutcome().kind, labels::LabelOutcome::Printed);
        // 25 labels at 24 per sheet fill one page plus one label on a second page, giving 2.
        QCOMPARE(w->lastLabelOutcome().pages, 2);
        QCOMPARE(w->lastLabelOutcome().labels, 25);
        QVERIFY(QFileInfo(dir + QStringLiteral("etiket.pdf")).size() > 0);
        QCOMPARE(jobs, 1);
        // No template chosen: the message, the list takes the focus.
        child<QComboBox>("etiket")->setEditText(QString());
        w->etiketTum();
        QCOMPARE(lastText(), QStringLiteral("Lütfen bir etiket seçin..."));
        // A city with nothing marked: the city button's message.
        child<QComboBox>("etiket")->setEditText(QStringLiteral("A4 3x8"));
        // Every address is in Ankara, so İzmir matches no rows.
        child<QComboBox>("sehir")->setEditText(QStringLiteral("İzmir"));
        w->etiketSehir();
        QCOMPARE(w->lastLabelOutcome().kind, labels::LabelOutcome::NoRecords);
    }

    // The address page: a category choice with no records gives its own
    // message; "Tüm bilgileri raporla" reports one person.
    void addressReports()
    {
        // birlestir contains double quotes, which tests how values are quoted in the selection
        // formula.
        d().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, sehir, kategori) VALUES ('Can \"K\"', 'Can', 'Van', 'Dost')"));
        open();
        w->sayfasec(AddressesPage);
        child<QRadioButton>("seckategori")->setChecked(true);
        // An empty category selects records with no category, and none exist here.
        child<QComboBox>("kategori0")->setCurrentText(QString());
        w->raporla();
        QCOMPARE(lastText(), QStringLiteral("Herhangi bir kategoriye dahil edilmemiş kayıt bulunamadı..."));
        child<QComboBox>("kategori0")->setCurrentText(QStringLiteral("Dost"));
        w->raporla();
        QCOMPARE(previews().size(), 1);
        QCOMPARE(w->engine().windowTitle, QStringLiteral("Tüm adres-Telefon kayıtları ( Kategori = Dost )"));
        closePreviews();
        // tumbilgiler reports the person picked in kisi.
        child<QComboBox>("kisi")->setCurrentText(QStringLiteral("Can \"K\""));
        w->tumbilgiler();
        QCOMPARE(previews().size(), 1);
        QCOMPARE(w->engine().reportFile, QStringLiteral("adr4.rpt"));
        // Inner quotes are doubled inside the formula string: Can "K" becomes "Can ""K""".
        QCOMPARE(w->engine().selectionFormula, QStringLiteral("{adres.birlestir} = \"Can \"\"K\"\"\""));
    }

    // A template that cannot be read: the report-file message (20504), no
    // preview.
    void missingTemplate()
    {
        d().execute(QStringLiteral("INSERT INTO kasa (tarih, saat, giren, cikan, dosya) VALUES (?, ?, 5, 0, 'Bankalar')"),
                    {kToday, QDateTime(kToday, QTime(9, 0))});
        // A file that exists but cannot be read as a template is placed where the cash report is
        // looked up.
        QFile f(fx->home().appDir() + QStringLiteral("cash.rpt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a template");
        f.close();
        open();
        w->sayfasec(CashPage);
        w->raporla();
        // QVERIFY2 prints the actual message if the check fails.
        QVERIFY2(lastText().startsWith(QStringLiteral("20504")), qPrintable(lastText()));
        QVERIFY(lastText().contains(QStringLiteral("Rapor dosyası bulunamadı.")));
        QVERIFY(previews().isEmpty());
    }

    // "Ödenenler" reports the paid papers, and checks those, not the table.
    void paidPapers()
    {
        // The row has no durum set, so it is not counted as paid.
        d().execute(QStringLiteral("INSERT INTO cek (ceksenet, adi, tarih, tarih2, miktar, stokkodu, yer) VALUES ('Ç', 'Ali', ?, ?, 5, 'TL', '+')"),
                    {kToday, kToday});
        open();
        w->sayfasec(ChequesPage);
        w->odenenler();
        QCOMPARE(lastText(), QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı..."));
        QVERIFY(previews().isEmpty());
        // Marking every cek row with durum '+' makes the one row count as paid.
        d().execute(QStringLiteral("UPDATE cek SET durum = '+'"));
        w->odenenler();
        QCOMPARE(previews().size(), 1);
        QCOMPARE(w->engine().windowTitle, QStringLiteral("Ödenmiş çek ve senetler"));
    }
};

// Creates the QApplication and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestReportsWindow)
#include "test_reportswindow.moc"
