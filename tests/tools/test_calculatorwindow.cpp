// The "Hesap Makinesi" window driven through its real widgets, offscreen:
// its keys and the keyboard, the focus, the VAT box, the grouping box and
// its settings, the rates read again after a change, the tape beside the
// keys and its printing to PDF.
#include "core/AgendaEvents.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/Sounds.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "tools/gui/CalculatorWindow.h"
#include "trade/Rates.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace ajanda;
using core::Answer;
using tools::CalculatorWindow;

namespace {

// The same rule line the tape writes under a sum.
const QString R(36, QChar(0x00AF));

// Counts page objects by the marker "/Type /Page" followed by a newline, a space or '>'. This
// leaves out "/Type /Pages", the page tree, whose next character is 's'.
int pdfPages(const QString& path)
{
    const QByteArray pdf = testkit::readFile(path);
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>"));
}

} // namespace

// Opens the real CalculatorWindow offscreen and drives it through its buttons and key events.
// Results are read back through the window's accessors.
class TestCalculatorWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture's messenger; valid from init until cleanup.
    core::RecordingMessenger* rec = nullptr;
    // A QPointer turns null if the window is destroyed before cleanup, and the delete in cleanup
    // then does nothing.
    QPointer<CalculatorWindow> w;
    // Base names of the sounds the window asked to play, collected by the sink set in init.
    QStringList played;

    // Returns null when the window is never exposed, so QVERIFY(open()) stops the test.
    // processEvents runs the work queued by showing before any check is made.
    CalculatorWindow* open()
    {
        w = new CalculatorWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        QApplication::processEvents();
        return w;
    }
    // Finds the key by its object name and fails if it is missing, hidden or disabled. A mouse
    // click on such a button would not reach its handler.
    void click(const char* name)
    {
        QAbstractButton* b = w->key(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QVERIFY2(b->isVisible() && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Keys as the keyboard sends them to the focused control.
    void keys(const QString& sequence)
    {
        for (const QString& k : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The key goes to the focused control when it belongs to this window, and otherwise to
            // the window itself. This matches how the keyboard would deliver it.
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != w)
                target = w;
            // "Enter" is the main Return key and "KEnter" the keypad Enter. "K" followed by a
            // character sends the keypad key with KeypadModifier, while a bare digit comes from
            // the main block.
            if (k == QLatin1String("Enter"))
                QTest::keyClick(target, Qt::Key_Return);
            else if (k == QLatin1String("KEnter"))
                QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
            else if (k == QLatin1String("Esc"))
                QTest::keyClick(target, Qt::Key_Escape);
            else if (k == QLatin1String("BS"))
                QTest::keyClick(target, Qt::Key_Backspace);
            else if (k == QLatin1String("K*"))
                QTest::keyClick(target, Qt::Key_Asterisk, Qt::KeypadModifier);
            else if (k == QLatin1String("K+"))
                QTest::keyClick(target, Qt::Key_Plus, Qt::KeypadModifier);
            else if (k == QLatin1String("K-"))
                QTest::keyClick(target, Qt::Key_Minus, Qt::KeypadModifier);
            else if (k == QLatin1String("K/"))
                QTest::keyClick(target, Qt::Key_Slash, Qt::KeypadModifier);
            else if (k == QLatin1String("K,"))
                QTest::keyClick(target, Qt::Key_Comma, Qt::KeypadModifier);
            else if (k == QLatin1String("K."))
                QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
            else if (k == QLatin1String(","))
                QTest::keyClick(target, Qt::Key_Comma);
            else if (k == QLatin1String("\\"))
                QTest::keyClick(target, Qt::Key_Backslash);
            else if (k.size() == 2 && k[0] == QLatin1Char('K') && k[1].isDigit())
                QTest::keyClick(target, Qt::Key(Qt::Key_0 + k[1].digitValue()), Qt::KeypadModifier);
            else if (k.size() == 1 && k[0].isDigit())
                QTest::keyClick(target, Qt::Key(Qt::Key_0 + k[0].digitValue())); // the main block
            else
                QFAIL(qPrintable(QStringLiteral("unknown key ") + k));
        }
    }
    // Writes a row with a single index set, on the given date.
    void putRate(int index, double value, const QDate& date)
    {
        trade::RateValues v;
        v[size_t(index)] = value;
        QVERIFY(trade::RateBook(fx->db()).add(date, v).ok());
    }

private Q_SLOTS:
    void init()
    {
        // A fixed current time for the fixture, so dates and settings do not depend on the real
        // clock.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(QDate(2001, 3, 5), QTime(10, 30)),
                                                   .strictRegistry = true});
        rec = &fx->messages();
        played.clear();
        // Replaces sound output with a recorder. completeBaseName drops the directory and the
        // extension, so ".../checked.wav" is recorded as "checked".
        gui::setSoundSink([this](const QString& path, bool) { played << QFileInfo(path).completeBaseName(); });
    }
    void cleanup()
    {
        // The window goes before the fixture it was opened under, and the sound sink is put back
        // to empty.
        delete w;
        gui::setSoundSink({});
        rec = nullptr;
        fx.reset();
    }

    void opens()
    {
        QVERIFY(open());
        QCOMPARE(w->windowTitle(), QStringLiteral("Hesap Makinesi"));
        // While the window is open, the registry maps the calculator name to this window.
        QCOMPARE(core::WindowRegistry::instance().window(QString::fromLatin1(core::WindowRegistry::Calculator)),
                 static_cast<QObject*>(w.data()));
        QCOMPARE(w->displayBox()->text(), QStringLiteral("0,"));
        QCOMPARE(w->key(QStringLiteral("ondalik"))->text(), QStringLiteral(","));
        QCOMPARE(w->vatBox()->text(), QStringLiteral("17"));
        QCOMPARE(w->vatBox()->maxLength(), 4);
        QVERIFY(!w->groupingBox()->isChecked());
        QVERIFY(!w->tapeList()->isVisible());
        // The window opens at the narrow width, with the tape hidden.
        QCOMPARE(w->width(), CalculatorWindow::NarrowWidth);
        QCOMPARE(rec->messages().size(), 0); // no rates is no message until a rate key
        w->close();
        // Closing the window removes it from the registry.
        QVERIFY(!core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::Calculator)));
    }

    // Maps each key's object name to its expected tooltip. Every row also checks the fixed tips of
    // the VAT box, the grouping box and the tape.
    void toolTips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::newRow("C") << "temizle" << "Yeni hesap (ESC)";
        QTest::newRow("CE") << "iptal" << "Son girilen değeri iptal et (BACKSPACE)";
        QTest::newRow("Kdv +") << "kdvarti" << "Kdv dahil hesapla (Sonucun üzerine kdv ekler)";
        QTest::newRow("Kdv -") << "kdveksi" << "Kdv payını hesapla (Sonucun içerisinden kdv payını çıkarır)";
        QTest::newRow("USD") << "usd" << "Kayıtlı son USD fiyatı ile hesapla";
        QTest::newRow("DM") << "dm" << "Kayıtlı son DM fiyatı ile hesapla";
        QTest::newRow("STRL") << "strl" << "Kayıtlı son STRL fiyatı ile hesapla";
        QTest::newRow("FFR") << "ffr" << "Kayıtlı son FFR fiyatı ile hesapla";
        QTest::newRow("Altın") << "altin" << "Kayıtlı son 24 ayar altın fiyatı ile hesapla";
        QTest::newRow("M+") << "marti" << "Ekrandaki sayıyı hafızaya alır-hafızadakine ekler";
        QTest::newRow("M-") << "meksi" << "Ekrandaki sayıyı hafızaya alır-hafızadakinden düşer";
        QTest::newRow("MR") << "mr" << "Hafızadaki sayıyı ekrana getirir";
        QTest::newRow("MC") << "mc" << "Hafızayı siler";
        QTest::newRow(">>") << "serit" << "Şeritli - düz hesap makinesi";
        QTest::newRow("printer") << "yazdir" << "Hesapları yazıcıya gönderir";
    }
    void toolTips()
    {
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QVERIFY(open());
        QAbstractButton* b = w->key(name);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), tip);
        QCOMPARE(w->vatBox()->toolTip(), QStringLiteral("Kdv oranı"));
        QCOMPARE(w->groupingBox()->toolTip(), QStringLiteral("Binlik ayırıcıyı aç-kapat (1000000=1,000,000)"));
        QCOMPARE(w->tapeList()->toolTip(), QStringLiteral("F7=fişi yazdır"));
    }

    // The window sees the keypad, Enter, Esc and Backspace wherever the
    // focus is; digits of the main block are not calculator keys.
    void keyboard_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("display");
        QTest::newRow("keypad digits") << "K7 K3" << "73,";
        // Main-block digits leave the display at zero.
        QTest::newRow("main block digits are not keys") << "7 3" << "0,";
        QTest::newRow("keypad sum, Enter") << "K5 K+ K3 Enter" << "8,";
        QTest::newRow("keypad Enter") << "K5 K* K3 KEnter" << "15,";
        QTest::newRow("keypad minus and divide") << "K9 K- K1 K/ K4 Enter" << "2,";
        QTest::newRow("keypad decimal (comma)") << "K1 K, K5" << "1,5";
        // The keypad comma and the keypad period both act as the decimal key.
        QTest::newRow("keypad decimal (period)") << "K1 K. K5" << "1,5";
        QTest::newRow("separator key") << "K1 , K5" << "1,5";
        QTest::newRow("key 220") << "K1 \\ K5" << "1,5";
        QTest::newRow("Backspace") << "K7 K3 BS" << "7,";
        // Esc works as C.
        QTest::newRow("Esc") << "K7 K+ K3 Esc" << "0,";
    }
    void keyboard()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, display);
        QVERIFY(open());
        // The focus sits on a rate key, so the window has to catch keys that were sent to one of
        // its children.
        w->key(QStringLiteral("usd"))->setFocus(); // keys reach the window from any control
        keys(sequence);
        QCOMPARE(w->displayBox()->text(), display);
    }

    void escStartsANewTape()
    {
        QVERIFY(open());
        keys(QStringLiteral("K7 K+ K3 Esc"));
        // After Esc, the tape holds only the new-calculation line.
        QCOMPARE(w->tapeList()->count(), 1);
        QCOMPARE(w->tapeList()->item(0)->text(), QStringLiteral("*****yeni hesap******************"));
        QVERIFY(w->isVisible()); // Esc does not close the calculator
    }

    void buttons()
    {
        QVERIFY(open());
        click("d2");
        // d2 then d00 types 200.
        click("d00");
        QVERIFY(w->key(QStringLiteral("esit"))->hasFocus()); // digits move the focus to "="
        click("arti");
        QCOMPARE(w->operatorLabel()->text(), QStringLiteral("+"));
        click("d1");
        click("ondalik");
        click("d5");
        click("esit");
        // 200 + 1,5 = 201.5, shown whole as "202,".
        QCOMPARE(w->displayBox()->text(), QStringLiteral("202,"));
        QCOMPARE(w->operatorLabel()->text(), QStringLiteral("="));
        const QStringList tape{"200,", "1,5 +  ", R, " =  202,"};
        QCOMPARE(w->tapeList()->count(), tape.size());
        for (int i = 0; i < tape.size(); ++i)
            QCOMPARE(w->tapeList()->item(i)->text(), tape[i]);
        QCOMPARE(w->tapeList()->currentRow(), tape.size() - 1); // every addition selects the last line
        click("marti");
        QCOMPARE(w->memoryLabel()->text(), QStringLiteral("M"));
        // An Enter event is sent to the memory label before its tooltip is read, and again after
        // MC.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w->memoryLabel(), &enter);
        QCOMPARE(w->memoryLabel()->toolTip(), QStringLiteral("Hafızadaki sayı= 202"));
        click("mc");
        QCOMPARE(w->memoryLabel()->text(), QString());
        QApplication::sendEvent(w->memoryLabel(), &enter);
        QCOMPARE(w->memoryLabel()->toolTip(), QStringLiteral("Hafızada sayı yok"));
        click("iptal");
        QCOMPARE(w->operatorLabel()->text(), QString());
        // CE after a result writes the result with " İptal " and empties the operator label.
        QCOMPARE(w->tapeList()->item(w->tapeList()->count() - 1)->text(), QStringLiteral("202, İptal "));
        QCOMPARE(rec->messages().size(), 0);
    }

    void vatKeysUseTheBox()
    {
        QVERIFY(open());
        w->vatBox()->setText(QStringLiteral("8"));
        click("d1");
        click("d00");
        click("kdvarti");
        // The VAT keys read the rate from the box: 100 x 1.08 = 108, and K- divides it back out to
        // 100.
        QCOMPARE(w->displayBox()->text(), QStringLiteral("108,"));
        click("kdveksi");
        QCOMPARE(w->displayBox()->text(), QStringLiteral("100,"));
    }

    // Letters in the VAT box beep and bring back the saved rate.
    void vatBoxRefusesLetters_data()
    {
        QTest::addColumn<QString>("stored"); // "": none stored
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default rate") << "" << "a" << "17";
        QTest::newRow("saved rate") << "8" << "x" << "8";
        QTest::newRow("digits stay") << "8" << "18" << "18";
        QTest::newRow("decimals stay") << "8" << "8,5" << "8,5";
    }
    void vatBoxRefusesLetters()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // A setting is stored only when the row gives one; otherwise the box starts at the default
        // rate.
        if (!stored.isEmpty())
            core::Settings().set(core::keys::CalcVat, stored);
        QVERIFY(open());
        w->vatBox()->setFocus();
        w->vatBox()->clear();
        // keyClicks types into the box itself, one character at a time.
        QTest::keyClicks(w->vatBox(), typed);
        QCOMPARE(w->vatBox()->text(), shown);
        // Typing in the box never reaches the calculator, so the display stays "0,".
        QCOMPARE(w->displayBox()->text(), QStringLiteral("0,")); // typing there is no calculator key
    }

    // calc/kdv is written at closing; an empty box or "0" as "17".
    void vatRateStoredAtClosing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("stored");
        QTest::newRow("rate") << "8" << "8";
        QTest::newRow("empty") << "" << "17";
        QTest::newRow("zero") << "0" << "17";
    }
    void vatRateStoredAtClosing()
    {
        QFETCH(QString, box);
        QFETCH(QString, stored);
        QVERIFY(open());
        w->vatBox()->setText(box);
        // Nothing is stored before closing.
        QCOMPARE(core::Settings().value(QStringLiteral("calc"), QStringLiteral("kdv")), QString());
        // close() returns true once the window has accepted closing; the rate is written at that
        // point.
        QVERIFY(w->close());
        QCOMPARE(core::Settings().value(QStringLiteral("calc"), QStringLiteral("kdv")), stored);
    }

    void groupingBox()
    {
        // Set before opening, so the box starts checked.
        core::Settings().set(core::keys::CalcSeparator, true);
        // The user's own copy of the sound is found first.
        QVERIFY(testkit::writeFile(fx->home().appDir() + QStringLiteral("checked.wav"), "RIFF"));
        QVERIFY(open());
        QVERIFY(w->groupingBox()->isChecked());
        // Opening with the box checked plays no sound.
        QVERIFY(played.isEmpty());
        keys(QStringLiteral("K1 K2 K3 K4"));
        QCOMPARE(w->displayBox()->text(), QStringLiteral("1.234,"));
        w->groupingBox()->click();
        // The setting is read back under the key "seperator", spelled as stored.
        QCOMPARE(core::Settings().value(QStringLiteral("calc"), QStringLiteral("seperator")), QStringLiteral("0"));
        QCOMPARE(played, QStringList{QStringLiteral("checked")});
        // Esc clears the display first, so the new number is formatted under the new grouping
        // state.
        keys(QStringLiteral("Esc K1 K2 K3 K4"));
        QCOMPARE(w->displayBox()->text(), QStringLiteral("1234,"));
        w->groupingBox()->click();
        QCOMPARE(core::Settings().value(QStringLiteral("calc"), QStringLiteral("seperator")), QStringLiteral("1"));
        // Turning grouping back on plays a second sound.
        QCOMPARE(played.size(), 2);
    }

    // The rates are read at opening and again on every change the rates
    // window announces; a Null or missing rate gets the message.
    void ratesFollowChanges()
    {
        putRate(trade::USD, 1000, QDate(2001, 3, 1));
        QVERIFY(open());
        click("usd");
        QCOMPARE(w->displayBox()->text(), QStringLiteral("1.000,"));
        putRate(trade::USD, 2000, QDate(2001, 3, 5)); // a newer row, without DM
        click("temizle");
        click("usd");
        QCOMPARE(w->displayBox()->text(), QStringLiteral("1.000,")); // not read again yet
        // Emitting ratesChanged on the shared events object stands in for the rates window.
        // processEvents lets a queued connection run before the check.
        Q_EMIT core::events().ratesChanged();
        QApplication::processEvents();
        QCOMPARE(w->calculator().rates().usd, 2000.0);
        click("temizle");
        click("usd");
        QCOMPARE(w->displayBox()->text(), QStringLiteral("2.000,"));
        // The newer row has no DM, so the DM key raises the missing-rate message.
        click("dm");
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().last().title, QStringLiteral("Kurlar dosyasında kayıt yok"));
        // After the message the focus goes to "=".
        QVERIFY(w->key(QStringLiteral("esit"))->hasFocus());
    }

    void tapeWidensAndNarrows()
    {
        QVERIFY(open());
        // The button text carries '&' for its mnemonic, while the accessible name has no '&'.
        QCOMPARE(w->tapeButton()->text(), QStringLiteral("&>>"));
        w->tapeButton()->click();
        QCOMPARE(w->tapeButton()->text(), QStringLiteral("&<<"));
        QCOMPARE(w->tapeButton()->accessibleName(), QStringLiteral("<<"));
        QVERIFY(w->resizing());
        // Right after the click the window is still narrower than the wide width, because it grows
        // in steps. QTRY_COMPARE waits until it reaches the final width.
        QVERIFY(w->width() < CalculatorWindow::WideWidth); // in steps
        QTRY_COMPARE(w->width(), CalculatorWindow::WideWidth);
        QVERIFY(w->tapeList()->isVisible());
        QVERIFY(w->tapeList()->width() > 100);
        w->tapeButton()->click();
        QCOMPARE(w->tapeButton()->text(), QStringLiteral("&>>"));
        QTRY_COMPARE(w->width(), CalculatorWindow::NarrowWidth);
        QVERIFY(!w->tapeList()->isVisible());
    }

    void printsTheTape_data()
    {
        QTest::addColumn<int>("sums");
        QTest::addColumn<bool>("severalPages");
        // Each sum writes four tape lines. One sum fits on a single page, and 40 sums (160 lines)
        // are expected to need more than one.
        QTest::newRow("one sum") << 1 << false;
        QTest::newRow("a long tape") << 40 << true;
    }
    void printsTheTape()
    {
        QFETCH(int, sums);
        QFETCH(bool, severalPages);
        const QString pdf = fx->home().path(QStringLiteral("serit.pdf"));
        // setPrinterSetup returns the previous hook, which is put back after the click. This hook
        // sends the output to a PDF file and returns true so printing goes ahead.
        auto old = CalculatorWindow::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        QVERIFY(open());
        for (int i = 0; i < sums; ++i)
            keys(QStringLiteral("K5 K+ K3 Enter"));
        // The answer to the confirmation question is queued before the click that asks it.
        rec->answers << Answer::Yes;
        w->key(QStringLiteral("yazdir"))->click();
        CalculatorWindow::setPrinterSetup(old);
        // The only message is the confirmation.
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().first().title, QStringLiteral("Yazdırmayı onayla"));
        QCOMPARE(rec->messages().first().text,
                 QStringLiteral("Hesaplar yazdırılacak...Devam etmek istediğinize emin misiniz ?..."));
        QCOMPARE(rec->messages().first().animation, QStringLiteral("Confused"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        const int pages = pdfPages(pdf);
        // The page count is shown in the failure text.
        QVERIFY2(severalPages ? pages > 1 : pages == 1, qPrintable(QString::number(pages)));
    }

    void f7InTheTapePrints()
    {
        const QString pdf = fx->home().path(QStringLiteral("f7.pdf"));
        auto old = CalculatorWindow::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        QVERIFY(open());
        keys(QStringLiteral("K5 K+ K3 Enter"));
        w->tapeList()->setFocus();
        // F7 in the tape starts the same print as the printer key.
        QTest::keyClick(w->tapeList(), Qt::Key_F7);
        CalculatorWindow::setPrinterSetup(old);
        QCOMPARE(rec->messages().size(), 1);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void printingAsksFirst_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("answer");
        // An empty tape prints nothing and asks nothing, even with Yes queued. The answer No stops
        // the job after the question.
        QTest::newRow("empty tape") << true << true;
        QTest::newRow("answered No") << false << false;
    }
    void printingAsksFirst()
    {
        QFETCH(bool, empty);
        QFETCH(bool, answer);
        int printed = 0;
        auto old = CalculatorWindow::setPrinterSetup([&printed](QPrinter&) {
            ++printed;
            return false;
        });
        QVERIFY(open());
        if (!empty)
            keys(QStringLiteral("K5 K+ K3 Enter"));
        rec->answers << (answer ? Answer::Yes : Answer::No);
        w->key(QStringLiteral("yazdir"))->click();
        CalculatorWindow::setPrinterSetup(old);
        // In both cases the printer setup hook is never called.
        QCOMPARE(printed, 0);
        QCOMPARE(rec->messages().size(), empty ? 0 : 1);
    }

    // A printer that cannot be written to: the job is given up and the
    // printer message shown.
    void printerFailure()
    {
        // The path lies in directories that do not exist, so the PDF cannot be created.
        const QString pdf = fx->home().path(QStringLiteral("yok/yok/serit.pdf"));
        auto old = CalculatorWindow::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        QVERIFY(open());
        keys(QStringLiteral("K5 K+ K3 Enter"));
        rec->answers << Answer::Yes;
        w->key(QStringLiteral("yazdir"))->click();
        CalculatorWindow::setPrinterSetup(old);
        // Two messages: the confirmation, then the printer error.
        QCOMPARE(rec->messages().size(), 2);
        QVERIFY(rec->messages().last().text.startsWith(QStringLiteral("Bir hata oluştu...")));
        QVERIFY(!QFileInfo::exists(pdf));
    }

    void tabFollowsTheRows()
    {
        QVERIFY(open());
        w->key(QStringLiteral("mc"))->setFocus();
        const QList<QWidget*> order{w->key(QStringLiteral("mc")), w->key(QStringLiteral("temizle")),
                                    w->key(QStringLiteral("d7")),  w->key(QStringLiteral("iptal")),
                                    w->key(QStringLiteral("d1")),  w->key(QStringLiteral("esit")),
                                    w->key(QStringLiteral("usd")), w->key(QStringLiteral("altin")),
                                    w->key(QStringLiteral("kdvarti")), w->key(QStringLiteral("yazdir"))};
        // Tabbing from "mc" must visit the keys in this row order; the object names are compared
        // so a failure shows where the order differs.
        QCOMPARE(testkit::tabWalk(w, order, 60), testkit::objectNames(order));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCalculatorWindow)
#include "test_calculatorwindow.moc"
