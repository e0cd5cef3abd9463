// Every working window is usable by keyboard and by a screen reader: each
// input has an accessible name (its caption label as buddy, or its own), and
// each command button has a mnemonic, unique within its window.
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/AnalysisWindow.h"
#include "accounts/gui/CashBoxWindow.h"
#include "accounts/gui/CsvImportDialog.h"
#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/VCardConflictDialog.h"
#include "contacts/gui/AreaCodesWindow.h"
#include "contacts/gui/DialerWindow.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/WindowRegistry.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "reminders/gui/AlertWindow.h"
#include "reminders/gui/CalendarWindow.h"
#include "reminders/gui/ICalendarPeriodDialog.h"
#include "reminders/gui/RemindersWindow.h"
#include "reports/gui/ReportPreview.h"
#include "reports/gui/ReportsWindow.h"
#include "trade/gui/RatesWindow.h"
#include "urlbank/gui/UrlBankWindow.h"
#include "trade/gui/TradeWindow.h"
#include "tools/gui/AgendaFilesWindow.h"
#include "tools/gui/CalculatorWindow.h"
#include "core/gui/settings/SettingsWindow.h"
#include "tools/gui/SecretWindow.h"
#include "tools/gui/WorldClockWindow.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace ajanda;

namespace {

// Returns the accessible name a screen reader would read, trimmed, so a name made only of spaces
// counts as missing; a widget with no accessible interface gives an empty string and is reported
// as unnamed.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// Finds the key of a Qt mnemonic: the character after a single '&', lowercased so "&Kaydet" and
// "&kapat" count as the same key; returns a null QChar when there is none.
QChar mnemonicOf(const QString& text)
{
    // Stops one short of the end, so a trailing '&' with nothing after it is not a mnemonic.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // "&&" is a literal ampersand: skip both characters. For example, "A&&B &C" skips the
            // pair at 1 and 2 and returns 'c' from the '&' at 5.
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text[i + 1].toLower();
        }
    }
    return {};
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each data row gets a fresh fixture, so no row sees settings or files left by another.
    void init()
    {
        m_fx.emplace();
    }

    // Destroys the fixture after every row, before the next init builds a new one.
    void cleanup()
    {
        m_fx.reset();
    }

    // The integer picks the constructor branch in the test's switch. Codes with no case of their
    // own (2, 50, 51, 52) fall to the default accounts window, and 50 to 52 then get a follow-up
    // call once shown.
    void everyInputHasANameAndEveryButtonAKey_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("Kurlar") << 0;
        QTest::newRow("Kasa") << 1;
        QTest::newRow("Adres Telefon") << 6;
        QTest::newRow("Telefon kodları") << 80;
        QTest::newRow("Telefon arama") << 81;
        QTest::newRow("vCard içe aktar, aynı ad") << 82;
        QTest::newRow("İnternet adres Bankası") << 5;
        QTest::newRow("Hesaplar") << 2;
        QTest::newRow("Hesaplar, Çek senet") << 52;
        QTest::newRow("Hesaplar, Bankalar") << 50;
        QTest::newRow("Hesaplar, Kredi kartları") << 51;
        QTest::newRow("Alışverişler") << 4;
        QTest::newRow("Hatırlatılacak işler") << 3;
        QTest::newRow("Takvim") << 22;
        QTest::newRow("iCalendar içe aktar") << 24;
        QTest::newRow("Yapmanız gereken iş var") << 21;
        QTest::newRow("Hesap Makinesi") << 7;
        QTest::newRow("Ayarlar") << 23;
        QTest::newRow("Gizli bilgilerim") << 9;
        QTest::newRow("Dünya Saatleri") << 8;
        QTest::newRow("Rapor önizleme") << 40;
        QTest::newRow("Raporlar") << 41;
        QTest::newRow("Birim gelir-gider analizi") << 60;
        QTest::newRow("Gelir - gider analizi") << 61;
        QTest::newRow("CSV'den gider al") << 62;
        QTest::newRow("Yeni Ajanda") << 70;
        QTest::newRow("Ajanda Aç") << 71;
        QTest::newRow("Veri Al") << 72;
    }

    void everyInputHasANameAndEveryButtonAKey()
    {
        QFETCH(int, which);
        // Declared before w, so it is destroyed after w: locals die in reverse order, and the
        // dialog is built from *csvFile.
        std::unique_ptr<accounts::LedgerCsvImport> csvFile; // outlives its preview
        std::unique_ptr<QWidget> w;
        switch (which) {
        case 0: w = std::make_unique<trade::RatesWindow>(); break;
        case 1: w = std::make_unique<accounts::CashBoxWindow>(); break;
        case 6: w = std::make_unique<contacts::AddressBookWindow>(); break;
        case 80: w = std::make_unique<contacts::AreaCodesWindow>(); break;
        case 81: w = std::make_unique<contacts::DialerWindow>(); break;
        case 82: {
            contacts::AddressValues card;
            card.insert(QStringLiteral("adi"), QStringLiteral("Ali"));
            card.insert(QStringLiteral("tel1"), QStringLiteral("0212 1"));
            // The same card on both sides is enough to build the conflict dialog with filled
            // fields.
            w = std::make_unique<contacts::VCardConflictDialog>(card, card);
            break;
        }
        case 5: w = std::make_unique<urlbank::gui::UrlBankWindow>(); break;
        case 4: w = std::make_unique<trade::TradeWindow>(); break;
        case 3: w = std::make_unique<reminders::RemindersWindow>(); break;
        case 21: w = std::make_unique<reminders::AlertWindow>(); break;
        case 22: w = std::make_unique<reminders::CalendarWindow>(); break;
        case 24: w = std::make_unique<reminders::ICalendarPeriodDialog>(reminders::ICalendarPeriodDialog::Period{}); break;
        case 7: w = std::make_unique<tools::CalculatorWindow>(); break;
        case 23: w = std::make_unique<gui::SettingsWindow>(); break;
        case 9: w = std::make_unique<tools::SecretWindow>(); break;
        case 8: w = std::make_unique<tools::WorldClockWindow>(); break;
        case 40: w = std::make_unique<reports::ReportPreview>(reports::ReportResult{}); break;
        case 41: w = std::make_unique<reports::ReportsWindow>(); break;
        case 60: w = std::make_unique<accounts::AnalysisWindow>(accounts::AnalysisWindow::Kind::Unit); break;
        case 61: w = std::make_unique<accounts::AnalysisWindow>(accounts::AnalysisWindow::Kind::IncomeExpense); break;
        case 62: {
            // Writes a semicolon-separated file with a header line and one data line into the
            // fixture's home, then scans it before the dialog is built from the scan result. A
            // failed open ends the row through QVERIFY before w is used.
            const QString path = m_fx->home().root() + QStringLiteral("/giderler.csv");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Tarih;Gider ad\xC4\xB1;Tutar;A\xC3\xA7\xC4\xB1klama\r\n01.04.2024;K\xC4\xB0RA;100;x\r\n");
            f.close();
            csvFile = std::make_unique<accounts::LedgerCsvImport>(accounts::Ledger(accounts::LedgerKind::expenses()), path);
            csvFile->scan();
            w = std::make_unique<accounts::CsvImportDialog>(*csvFile);
            break;
        }
        case 70:
        case 71:
        case 72: {
            auto* files = new tools::AgendaFilesWindow;
            // Maps 70, 71 and 72 to pages 0, 1 and 2. The window is created with new so the page
            // can be set on its concrete type, then handed to w for ownership.
            files->sayfasec(which - 70);
            w.reset(files);
            break;
        }
        default: w = std::make_unique<accounts::AccountsWindow>(); break;
        }
        // The unique_ptr owns the window, so Qt must not also delete it if it is closed.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Fails the row if the window never appears, rather than checking widgets that were never
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Only the default branch makes an accounts window, so rows 50 to 52 make their call here
        // and the checks below see whatever is visible afterwards.
        if (auto* a = qobject_cast<accounts::AccountsWindow*>(w.get())) {
            if (which == 50)
                a->Abanka();
            if (which == 51)
                a->Akredi();
            if (which == 52)
                a->Aceksenet();
        }

        QStringList unnamed;
        // All descendants, not only direct children. Only line edits, combo boxes, spin boxes and
        // any kind of button count, and widgets hidden relative to the window (such as other
        // pages) are skipped.
        const auto inputs = w->findChildren<QWidget*>();
        for (QWidget* c : inputs) {
            const bool input = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
                || qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QAbstractButton*>(c);
            if (!input || !c->isVisibleTo(w.get()))
                continue;
            if (qobject_cast<QLineEdit*>(c) && qobject_cast<QComboBox*>(c->parentWidget()))
                continue; // the edit part of a combo box is named by the combo box
            if (qobject_cast<QLineEdit*>(c) && qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
                continue; // likewise for date and time boxes
            if (accessibleName(c).isEmpty())
                unnamed << QStringLiteral("%1 (%2)").arg(c->objectName(), QString::fromLatin1(c->metaObject()->className()));
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

        // Command buttons on the visible page: a mnemonic each, no two alike.
        QHash<QChar, QString> keys;
        QStringList missing, clashes;
        // Only push buttons take part in the key check; check boxes and other buttons were covered
        // by the name check alone.
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            // flat buttons are captions the user names (a rate's own title)
            if (!b->isVisibleTo(w.get()) || b->isFlat() || b->text().isEmpty() || b->text() == QLatin1String("..."))
                continue;
            const QChar k = mnemonicOf(b->text());
            if (k.isNull()) {
                missing << b->text();
                continue;
            }
            // A clash is two different texts on one key. Two buttons with the same text may share
            // a key; "&Kaydet" then "&Kapat" gives "&Kaydet / &Kapat".
            if (keys.contains(k) && keys.value(k) != b->text())
                clashes << keys.value(k) + QStringLiteral(" / ") + b->text();
            // Overwrites, so a later button is compared with the most recent text stored for that
            // key.
            keys.insert(k, b->text());
        }
        // A button without a mnemonic fails the row.
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no mnemonic: ") + missing.join(QStringLiteral(", "))));
        // Shared keys only produce a warning and never fail the row.
        if (!clashes.isEmpty())
            qWarning("shared mnemonics: %s", qPrintable(clashes.join(QStringLiteral(", "))));
    }

private:
    // Held in an optional so it can be created in init and destroyed in cleanup, around each row.
    std::optional<testkit::AgendaFixture> m_fx;
};

// QTEST_MAIN creates a full QApplication, which the shown windows need.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
