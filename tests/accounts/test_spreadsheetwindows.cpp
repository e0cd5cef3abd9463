// The spreadsheet commands in the windows: "CSV olarak kaydet..." on the
// cash box and on both ledger pages writes the rows listed; "CSV'den gider
// al..." shows the preview (answered through its seam), imports the
// accepted rows with their postings and refreshes the lists; stopping, a
// file that is no spreadsheet and a refused overwrite change nothing. The
// preview is usable by keyboard and fits the screen.

#include "accounts/CashBox.h"
#include "accounts/Ledger.h"
#include "accounts/Spreadsheet.h"
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/CashBoxModel.h"
#include "accounts/gui/CashBoxWindow.h"
#include "accounts/gui/CsvImportDialog.h"
#include "accounts/gui/LedgerModel.h"
#include "accounts/gui/LedgerPage.h"
#include "core/AppState.h"
#include "core/Csv.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/gui/Dialogs.h"
#include "support/AgendaFixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

const QDate kToday(2024, 4, 10);

QList<QStringList> readCsv(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    core::csv::Reader r(f);
    QList<QStringList> out;
    core::csv::Record rec;
    while (r.next(rec))
        out << rec.cells;
    return out;
}

QString accessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

} // namespace

class TestSpreadsheetWindows : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    gui::QueuedDialogs* dialogs = nullptr;
    QList<QPointer<QWidget>> opened;

    db::Database& db() { return fx->db(); }
    QString file(const QString& name) const { return fx->home().root() + QLatin1Char('/') + name; }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    template <class W>
    W* open()
    {
        auto* w = new W;
        opened << w;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("window not shown");
        return w;
    }
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

private Q_SLOTS:
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        auto q = std::make_unique<gui::QueuedDialogs>();
        dialogs = q.get();
        gui::setDialogs(std::move(q));
        const Ledger e(LedgerKind::expenses(), db());
        e.addItem(QStringLiteral("KİRA"), QStringLiteral("EV"));
        e.addItem(QStringLiteral("ELEKTRİK"), QStringLiteral("EV"));
    }
    void cleanup()
    {
        CsvImportDialog::setAnswer({});
        for (const auto& w : opened)
            delete w.data();
        opened.clear();
        gui::setDialogs(nullptr);
        fx.reset();
    }

    // The rows the window lists (here: today's), by the button and by its
    // mnemonic; the message says how many went where; a cancelled file
    // dialog writes nothing.
    void cashBoxSavesTheListedRows()
    {
        const CashBox box(db());
        box.addManual(QDate(2024, 1, 2), ManualEntry{1500, true, QStringLiteral("açılış")});
        box.addManual(kToday, ManualEntry{250, false, QStringLiteral("=çarşı")});
        auto* w = open<CashBoxWindow>();
        w->bugun();
        QCOMPARE(w->model()->rowCount(), 1);
        QPushButton* b = button(w, "csvKaydet");
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("&CSV olarak kaydet..."));
        dialogs->answers = {QVariant(file(QStringLiteral("bugun")))};
        b->click();
        const QList<QStringList> rows = readCsv(file(QStringLiteral("bugun.csv")));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].at(0), QStringLiteral("10.04.2024"));
        QCOMPARE(rows[1].mid(2), (QStringList{"0", "250", "'=çarşı", "Ekstra kasa kaydı"}));
        QCOMPARE(fx->messages().lastText(), QStringLiteral("1 satır bugun.csv dosyasına kaydedildi."));

        // By keyboard (its key, and Space on the button the Tab key reaches),
        // the whole list.
        w->filtreKaldir();
        QCOMPARE(b->shortcut(), QKeySequence(QStringLiteral("Alt+C")));
        QVERIFY(b->focusPolicy() & Qt::TabFocus);
        dialogs->answers = {QVariant(file(QStringLiteral("hepsi.csv")))};
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        QCOMPARE(readCsv(file(QStringLiteral("hepsi.csv"))).size(), 3);

        fx->messages().clear();
        dialogs->answers.clear(); // cancelled
        b->click();
        QVERIFY(fx->messages().messages().isEmpty());
    }

    // A name given without ".csv" gets it; a file of that name is replaced
    // only after a question that defaults to "Hayır".
    void replacingAskedFirst()
    {
        const QString path = write(QStringLiteral("kasa.csv"), "eski");
        auto* w = open<CashBoxWindow>();
        dialogs->answers = {QVariant(file(QStringLiteral("kasa")))};
        fx->messages().answers = {core::Answer::No};
        button(w, "csvKaydet")->click();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("eski"));
        const auto& q = fx->messages().entries.last();
        QCOMPARE(q.kind, core::RecordingMessenger::Entry::Question);
        QCOMPARE(q.defaultAnswer, core::Answer::No);
    }

    // Both pages: the list's own filter and order.
    void ledgerPagesSaveTheirList_data()
    {
        QTest::addColumn<bool>("income");
        QTest::newRow("Giderler") << false;
        QTest::newRow("Gelirler") << true;
    }
    void ledgerPagesSaveTheirList()
    {
        QFETCH(bool, income);
        const LedgerKind& k = income ? LedgerKind::incomes() : LedgerKind::expenses();
        const Ledger l(k, db());
        if (income)
            l.addItem(QStringLiteral("KİRA"), {});
        l.save({QStringLiteral("KİRA"), QDate(2024, 3, 1), 500, {}, QStringLiteral("bir")});
        l.save({QStringLiteral("KİRA"), QDate(2024, 3, 2), 100, {}, QStringLiteral("iki")});
        auto* w = open<AccountsWindow>();
        LedgerPage* page = income ? w->incomesPage() : w->expensesPage();
        income ? w->Agelir() : w->Agider();
        page->sirala(int(LedgerSort::ByAmount));
        dialogs->answers = {QVariant(file(QStringLiteral("liste.csv")))};
        QPushButton* b = button(page, income ? "csvKaydet2" : "csvKaydet");
        QVERIFY(b && b->isVisible());
        b->click();
        const QList<QStringList> rows = readCsv(file(QStringLiteral("liste.csv")));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], ledgerCaptions(k));
        QCOMPARE(rows[1].at(2), QStringLiteral("100"));
        QCOMPARE(rows[2].at(2), QStringLiteral("500"));
        QPushButton* al = button(page, income ? "csvAl2" : "csvAl");
        QVERIFY(al);
        QCOMPARE(al->text(), income ? QStringLiteral("CS&V'den gelir al...") : QStringLiteral("CS&V'den gider al..."));
    }

    // The preview: the guessed mapping, every row's verdict, the counts, the
    // button that goes on without the bad rows; a changed mapping judges
    // again. Then the rows are in the list and the cash box.
    void importThroughThePreview()
    {
        const QString path = write(QStringLiteral("gider.csv"),
                                   "Gün;Gider adı;Tutar;Not\r\n"
                                   "01.04.2024;KİRA;12.500;Nisan\r\n"
                                   "02.04.2024;SU;100;yeni kalem\r\n"
                                   "31.04.2024;ELEKTRİK;845;\r\n"
                                   "03.04.2024;ELEKTRİK;845;Mart faturası\r\n");
        auto* w = open<AccountsWindow>();
        auto* cash = open<CashBoxWindow>();
        w->Agider();
        LedgerPage* page = w->expensesPage();
        dialogs->answers = {QVariant(path)};
        bool asked = false;
        CsvImportDialog::setAnswer([&](CsvImportDialog& d) {
            asked = true;
            // "Gün" is no caption we know: the date column is to be chosen.
            if (d.importButton()->isEnabled() || d.problemLabel()->text().isEmpty())
                return false;
            QComboBox* first = d.mappingBox(0);
            first->setCurrentIndex(first->findText(QStringLiteral("Tarih")));
            Q_EMIT first->activated(first->currentIndex());
            if (d.mappingBox(3)->currentText() != QStringLiteral("Açıklama"))
                return false;
            if (d.countsLabel()->text() != QStringLiteral("Toplam 4 satır: 2 alınacak, 2 hatalı."))
                return false;
            if (d.importButton()->text() != QStringLiteral("Hatalı satırlar olmadan &al") || !d.stopButton()->isDefault())
                return false;
            QAbstractItemModel* m = d.rowsView()->model();
            if (m->rowCount() != 4 || m->index(1, 5).data().toString() != QStringLiteral("SU gider adı programa tanıtılmamış")
                || !m->index(2, 5).data().toString().contains(QStringLiteral("böyle bir tarih yok"))
                || m->index(0, 5).data().toString() != QStringLiteral("Alınacak")
                || m->index(2, 0).data().toString() != QStringLiteral("4"))
                return false;
            // New items allowed: SU is accepted too.
            d.createItemsBox()->setChecked(true);
            return d.countsLabel()->text().startsWith(QStringLiteral("Toplam 4 satır: 3 alınacak, 1 hatalı."));
        });
        fx->authorityAnswers = {};
        button(page, "csvAl")->click();
        QVERIFY(asked);
        QCOMPARE(count(QStringLiteral("masraf")), 3);
        QCOMPARE(count(QStringLiteral("kasa")), 3);
        QVERIFY(Ledger(LedgerKind::expenses(), db()).item(QStringLiteral("SU")));
        QCoreApplication::processEvents();
        QCOMPARE(page->model()->rowCount(), 3);
        QCOMPARE(cash->model()->rowCount(), 3);
        QCOMPARE(cash->balanceLabel()->text(), QStringLiteral("-13.445"));
        QCOMPARE(fx->messages().lastText(), QStringLiteral("3 gider kaydı kasa hareketleriyle birlikte alındı."));
        QVERIFY(page->itemBox()->findText(QStringLiteral("SU")) >= 0);
    }

    // Stopping in the preview, a file that is no spreadsheet, a cancelled
    // file dialog: nothing changes; the file's fault is one numbered message.
    void nothingChangesUnlessChosen()
    {
        const QString good = write(QStringLiteral("g.csv"), "Tarih;Gider adı;Tutar\n01.04.2024;KİRA;100\n");
        const QString bad = write(QStringLiteral("resim.csv"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 12));
        auto* w = open<AccountsWindow>();
        LedgerPage* page = w->expensesPage();
        int asked = 0;
        CsvImportDialog::setAnswer([&](CsvImportDialog&) {
            ++asked;
            return false;
        });
        dialogs->answers = {QVariant(good), QVariant(bad)};
        button(page, "csvAl")->click();
        QCOMPARE(asked, 1);
        QCOMPARE(count(QStringLiteral("masraf")), 0);
        button(page, "csvAl")->click();
        QCOMPARE(asked, 1);
        QVERIFY2(fx->messages().lastText().startsWith(QStringLiteral("3274")), qPrintable(fx->messages().lastText()));
        QVERIFY(fx->messages().lastText().contains(QStringLiteral("resim.csv dosyası beklenen biçimde değil")));
        button(page, "csvAl")->click(); // the queue is empty: cancelled
        QCOMPARE(asked, 1);
        QCOMPARE(count(QStringLiteral("masraf")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
    }

    // Entries dated other than today need the authority password when
    // "olddate" is on; it is asked once for the whole file.
    void oldDatesAskAuthorityOnce()
    {
        fx.reset();
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30)), .authorityPrompt = true});
        auto q = std::make_unique<gui::QueuedDialogs>();
        dialogs = q.get();
        gui::setDialogs(std::move(q));
        Ledger(LedgerKind::expenses(), db()).addItem(QStringLiteral("KİRA"), {});
        core::app().authorityPassword = QStringLiteral("gizli");
        core::Settings().set(core::keys::AuthorityOldDate, QStringLiteral("1"));
        const QString path = write(QStringLiteral("g.csv"), "Tarih;Gider adı;Tutar\n01.04.2024;KİRA;100\n"
                                                             "02.04.2024;KİRA;200\n");
        auto* w = open<AccountsWindow>();
        CsvImportDialog::setAnswer([](CsvImportDialog&) { return true; });
        fx->authorityAnswers = {false};
        dialogs->answers = {QVariant(path)};
        button(w->expensesPage(), "csvAl")->click();
        QCOMPARE(fx->authorityPrompts(), 1);
        QCOMPARE(count(QStringLiteral("masraf")), 0);
        fx->authorityAnswers = {true};
        dialogs->answers = {QVariant(path)};
        button(w->expensesPage(), "csvAl")->click();
        QCOMPARE(fx->authorityPrompts(), 2);
        QCOMPARE(count(QStringLiteral("masraf")), 2);
    }

    // Every box named, every command with its key, the whole dialog within
    // 1024 x 768 even for a file of many columns.
    void previewIsUsable()
    {
        QByteArray header;
        for (int i = 0; i < 30; ++i)
            header += (i ? ";" : "") + QByteArray("Sütun ") + QByteArray::number(i + 1);
        header.replace("Sütun 1;", "Tarih;");
        const QString path = write(QStringLiteral("genis.csv"), header + "\n01.04.2024\n");
        LedgerCsvImport imp(Ledger(LedgerKind::expenses(), db()), path);
        QVERIFY(imp.scan());
        CsvImportDialog d(imp);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY2(d.frameGeometry().width() <= 1024 && d.frameGeometry().height() <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(d.frameGeometry().width()).arg(d.frameGeometry().height())));
        QStringList unnamed;
        for (QWidget* c : d.findChildren<QWidget*>()) {
            if ((qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QTableView*>(c))
                && c->isVisibleTo(&d) && accessibleName(c).isEmpty())
                unnamed << c->objectName() + QLatin1Char(' ') + QString::fromLatin1(c->metaObject()->className());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        for (QPushButton* b : d.findChildren<QPushButton*>())
            QVERIFY2(b->text().contains(QLatin1Char('&')), qPrintable(b->text()));
        QVERIFY(!d.importButton()->isEnabled()); // no item nor amount column
        QVERIFY(d.problemLabel()->text().contains(QStringLiteral("Gider adı, Tutar")));
        QCOMPARE(d.mappingBox(0)->currentText(), QStringLiteral("Tarih"));
        // Esc stops.
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestSpreadsheetWindows)
#include "test_spreadsheetwindows.moc"
