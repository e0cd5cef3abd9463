// The "Kurlar" window driven through its real widgets, offscreen, with a
// recording messenger and a fixed clock.

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "trade/Rates.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/LabelTitleDialog.h"
#include "trade/gui/RatesModel.h"
#include "trade/gui/RatesWindow.h"

#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::trade;
using core::Answer;
using core::RecordingMessenger;
using gui::AmountEdit;
using gui::LabelTitleDialog;

// Stands in for a rate-using window and for the browser.
class Listener : public QObject {
    Q_OBJECT
public:
    // Counts how often the listener is told that rates changed; `init()` sets it back to zero
    // before each test.
    int kurdegistirCalls = 0;
    // Every address handed over by QDesktopServices in place of a browser, in the order received.
    QList<QUrl> opened;
    // Q_INVOKABLE makes the method callable by name through the meta-object system as well as
    // through the connection made in `init()`.
    Q_INVOKABLE void kurdegistir() { ++kurdegistirCalls; }
public Q_SLOTS:
    // QDesktopServices calls this slot by the name given in `setUrlHandler`, passing the URL it
    // would have opened.
    void openUrl(const QUrl& u) { opened << u; }
};

// Drives the rates window with a fixed clock that starts at 10:30 on today. Questions are answered
// from the recording messenger's queue, and with `noShippedFiles` set no shipped file is used.
// `init()` builds everything afresh for each test, except the listener, which lives as long as the
// test object.
class TestRatesWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the fixture and is cleared in `cleanup()` before the fixture goes.
    testkit::TestHome* home = nullptr;
    RecordingMessenger* rec = nullptr;
    Listener listener;
    // QPointer turns null if the window deletes itself, so `cleanup()` deletes either the live
    // window or nothing.
    QPointer<RatesWindow> w;
    // Matches the date of the fixture's clock, so an entry on this date counts as today's.
    const QDate today{2001, 3, 5};

    // Uses the same database as the window, with a new RateBook for each call.
    RateBook book() const { return RateBook(core::app().jetDatabase); }

    // Returns null if the window is never exposed, so `QVERIFY(open())` stops the test.
    // `processEvents` lets queued events run before the caller looks at messages or boxes.
    RatesWindow* open()
    {
        w = new RatesWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        QApplication::processEvents();
        return w;
    }
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Focus comes first so the box runs its focus handling. Clearing makes the keys replace
    // whatever the box showed.
    void type(int box, const QString& keys)
    {
        AmountEdit* b = w->rateBox(box);
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, keys);
    }

private Q_SLOTS:
    void init()
    {
        // Fixes the clock at 10:30 on today, which is what makes the date and time pickers
        // predictable.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true});
        home = &fx->home();
        rec = &fx->messages();
        // Registers the listener under the stocks window name, so it stands in as an open window
        // that uses rates.
        core::WindowRegistry::instance().opened(QString::fromLatin1(core::WindowRegistry::Stocks), &listener);
        // A rate user hears of new rates as the real ones do.
        connect(&core::events(), &core::AgendaEvents::ratesChanged, &listener, &Listener::kurdegistir,
                Qt::UniqueConnection);
        // `init()` runs before every test, but the listener outlives them all. UniqueConnection
        // keeps a single connection, so each `ratesChanged` adds exactly one call; the counters
        // start again at zero here.
        listener.kurdegistirCalls = 0;
        listener.opened.clear();
        // Sends http and https addresses to the listener instead of a browser; the handler method
        // is called by name.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &listener, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &listener, "openUrl");
    }
    void cleanup()
    {
        // The window goes before the fixture, so it does not outlive the database and settings it
        // uses.
        delete w;
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        rec = nullptr;
        home = nullptr;
        fx.reset();
    }

    // With an empty table, opening reports that there is no record. The date picker shows today
    // and the start date is 1 January of the same year. A box typed in and confirmed with Enter
    // saves at once: today's date needs no confirmation. The rates-changed event fires once, and
    // the boxes are emptied for the next entry.
    void opensEmptyAndSaves()
    {
        QVERIFY(open());
        QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::Rates)));
        QCOMPARE(rec->lastText(), QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı..."));
        QCOMPARE(rec->messages().last().title, QStringLiteral("Kayıt yok"));
        QCOMPARE(w->dateEdit()->date(), today);
        QCOMPARE(w->startDateEdit()->date(), QDate(2001, 1, 1));
        QVERIFY(w->newRecordMode());
        QCOMPARE(w->userRateLabel()->text(), QStringLiteral("Kullanıcı tanımlı kur :"));

        type(USD, "1250000");
        QCOMPARE(w->rateBox(USD)->text(), QStringLiteral("1.250.000"));
        type(BORSA, "12345");
        rec->clear();
        QTest::keyClick(w->rateBox(BORSA), Qt::Key_Return); // Enter in a box saves
        QApplication::processEvents();

        QCOMPARE(rec->messages().size(), 0); // today's date asks nothing
        const RateLookup r = kurgetir(core::app().jetDatabase);
        QVERIFY(r.found());
        QCOMPARE(r.row.rate(USD), 1250000.0);
        QCOMPARE(r.row.rate(BORSA), 12345.0);
        QVERIFY(!r.row.values[DM]);
        QCOMPARE(listener.kurdegistirCalls, 1);
        // The list shows the row; the boxes wait for the next entry.
        QCOMPARE(w->model()->rowCount(), 1);
        QCOMPARE(w->model()->index(0, 0).data().toString(), QStringLiteral("05.03.2001"));
        QCOMPARE(w->model()->index(0, 1).data().toString(), QStringLiteral("1.250.000"));
        QCOMPARE(w->list()->currentIndex().row(), 0);
        QVERIFY(w->rateBox(USD)->text().isEmpty());
        QVERIFY(w->newRecordMode());

        // The time picker follows the clock while a new row is typed.
        core::Clock::advance(5000);
        // Advancing the clock by 5000 ms makes it 10:30:05. Invoking the timer's timeout by name
        // fires its connections at once, without waiting for the interval.
        auto* clock = w->findChild<QTimer*>();
        QVERIFY(clock && clock->isActive());
        QVERIFY(QMetaObject::invokeMethod(clock, "timeout"));
        QCOMPARE(w->timeEdit()->time(), QTime(10, 30, 5));
    }

    // `command` is a button's object name. A dayOffset of -1 dates the entry yesterday, which
    // triggers a question answered No. An answer of 0 queues nothing, so any question asked would
    // count as unexpected.
    void refusedInput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("dayOffset");   // of the entry date
        QTest::addColumn<QString>("usd");
        QTest::addColumn<int>("answer");      // to a question, 0: none expected
        QTest::addColumn<QString>("title");   // of the last message or question
        QTest::addColumn<QString>("text");    // start of its text
        QTest::newRow("all boxes empty") << "kaydet" << 0 << "" << 0 << "Hata"
                                         << "Kurların girileceği kutucukların hepsini boş bıraktınız. Lütfen";
        QTest::newRow("other date refused") << "kaydet" << -1 << "5" << int(Answer::No) << "Tarihi onayla"
                                            << "04.03.2001 tarihi bugüne ait değil...";
        QTest::newRow("correct without rows") << "duzelt" << 0 << "5" << 0 << "Kayıt yok" << "Düzeltilecek";
        QTest::newRow("delete without rows") << "sil" << 0 << "5" << 0 << "Kayıt yok" << "Düzeltilecek";
        QTest::newRow("cross rates without USD") << "pariteler" << 0 << "" << 0 << "Hata" << "Parite hesaplamalarında";
        QTest::newRow("day without rows") << "gunbul" << 0 << "5" << 0 << "Kayıt yok" << "Düzeltilecek";
        QTest::newRow("% without rows") << "yuzdebul" << 0 << "5" << 0 << "Kayıt yok" << "Düzeltilecek";
        QTest::newRow("print of empty boxes") << "yazdir" << 0 << "" << 0 << "Kayıt yok" << "Düzeltilecek";
    }
    // Every refusal must leave the table empty and the rates-changed count at zero.
    void refusedInput()
    {
        QFETCH(QString, command);
        QFETCH(int, dayOffset);
        QFETCH(QString, usd);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QVERIFY(open());
        w->dateEdit()->setDate(today.addDays(dayOffset));
        if (!usd.isEmpty())
            type(USD, usd);
        rec->clear();
        if (answer)
            rec->answers << Answer(answer);
        // Object names are plain ASCII, so Latin-1 conversion keeps them intact.
        click(command.toLatin1().constData());
        QVERIFY(!rec->messages().isEmpty());
        QCOMPARE(rec->messages().last().title, title);
        QVERIFY2(rec->lastText().startsWith(text), qPrintable(rec->lastText()));
        QCOMPARE(rec->unexpectedQuestions, 0);
        QCOMPARE(book().count(), 0);
        QCOMPARE(listener.kurdegistirCalls, 0);
    }

    // Cross rates come from the boxes without saving anything. USD 1.250.000 over DM 625.000 gives
    // 2,0000, and the empty STRL box yields the marker text.
    void crossRatesOfTheBoxes()
    {
        QVERIFY(open());
        type(USD, "1250000");
        type(DM, "625000");
        rec->clear();
        rec->answers << Answer::Ok;
        click("pariteler");
        const auto m = rec->messages().last();
        QCOMPARE(m.title, QStringLiteral("Pariteler"));
        QCOMPARE(m.animation, QStringLiteral("Read"));
        QVERIFY(m.text.startsWith(QStringLiteral("TARİH : 05.03.2001\n\nUSD / DM :2,0000\nSTRL / USD :eksik bilgi")));
    }

    // The texts list is "100" followed by 18 empty strings, 19 boxes in all; its first box is read
    // back as the USD rate. Two rows on 01-01 and one on 03-05 give a change of 25,00 from 100 to
    // 125. The search shows the first 01-01 row in the boxes while the list stays on row 2, and
    // the correction then goes to that shown row alone.
    void correctionAfterPercentGoesToTheShownRow()
    {
        const qint64 start = book().add(QDate(2001, 1, 1), QStringList{"100"} + QStringList(18)).rowid;
        const qint64 second = book().add(QDate(2001, 1, 1), QStringList{"999"} + QStringList(18)).rowid;
        const qint64 latest = book().add(QDate(2001, 3, 5), QStringList{"125"} + QStringList(18)).rowid;
        QVERIFY(open());
        QCOMPARE(w->shownRowId(), latest);
        QCOMPARE(w->list()->currentIndex().row(), 2);

        rec->clear();
        rec->answers << Answer::Ok;
        click("yuzdebul");
        QCOMPARE(rec->messages().last().title, QStringLiteral("Kur değişim yüzdeleri"));
        QVERIFY(rec->lastText().contains(QStringLiteral("01.01.2001 - 05.03.2001\narası kurlardaki % değişim :\n\nUSD = \t25,00")));
        QCOMPARE(w->shownRowId(), start);
        QCOMPARE(w->rateBox(USD)->text(), QStringLiteral("100"));
        QCOMPARE(w->list()->currentIndex().row(), 2); // the list did not move

        type(USD, "110");
        click("duzelt");
        QCOMPARE(book().row(start)->rate(USD), 110.0);
        QCOMPARE(book().row(second)->rate(USD), 999.0);
        QCOMPARE(book().row(latest)->rate(USD), 125.0);
        QCOMPARE(listener.kurdegistirCalls, 1);
    }

    // Clicking the first cell shows row a. Answering No keeps all three rows. The Delete key in
    // the list, answered Yes, removes a, and the list moves to b, the other row of 03-01. The
    // boxes then go back to a new entry dated today, and only the real deletion fires
    // rates-changed.
    void deleteStaysOnTheSameDate()
    {
        const qint64 a = book().add(QDate(2001, 3, 1), QStringList{"1"} + QStringList(18)).rowid;
        const qint64 b = book().add(QDate(2001, 3, 1), QStringList{"2"} + QStringList(18)).rowid;
        const qint64 c = book().add(QDate(2001, 3, 4), QStringList{"3"} + QStringList(18)).rowid;
        QVERIFY(open());
        const QRect cell = w->list()->visualRect(w->model()->index(0, 0));
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(w->shownRowId(), a);

        rec->clear();
        rec->answers << Answer::No;
        click("sil");
        QCOMPARE(rec->messages().last().title, QStringLiteral("Onayla"));
        QCOMPARE(book().count(), 3);

        rec->answers << Answer::Yes;
        w->list()->setFocus();
        QTest::keyClick(w->list(), Qt::Key_Delete);
        QApplication::processEvents();
        QVERIFY(!book().row(a));
        QVERIFY(book().row(b) && book().row(c));
        QCOMPARE(w->model()->rowIdAt(w->list()->currentIndex().row()), b);
        QVERIFY(w->newRecordMode());
        QCOMPARE(w->dateEdit()->date(), today);
        QCOMPARE(listener.kurdegistirCalls, 1);
    }

    // Walks the focus chain from the date editor and keeps only widgets that take Tab themselves.
    // It skips those with a focus proxy and the inner editors of spin boxes such as the date and
    // time pickers. The loop ends on returning to the start, or once the chain grows past the
    // expected length, so a chain that never closes cannot run forever.
    void tabFollowsTheLayout()
    {
        QVERIFY(open());
        // Tab from the date: as the window reads, top to bottom and left to
        // right: the left column of rates, then the right one (the user's
        // own title before its box), the commands, the list.
        const QStringList expected{
            "tarih", "saat", "USD", "DM", "STRL", "JPY", "FFR", "SFR", "AD", "HFL", "DK", "KD", "ASL", "IL", "BFR",
            "ECU", "has", "cum", "ons", "borsa", "digerkurEtiket", "digerkur", "kaydet", "duzelt", "sil", "yeni",
            "sonkayit", "pariteler", "tarih2", "gunbul", "yuzdebul", "yazdir", "indir", "kapat", "liste"};
        QStringList chain;
        QWidget* start = w->findChild<QWidget*>(QStringLiteral("tarih"));
        QVERIFY(start);
        QWidget* at = start;
        do {
            const bool proxied = at->focusProxy() || qobject_cast<QAbstractSpinBox*>(at->parentWidget());
            if (!proxied && (at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(w) && at->isEnabled()
                && w->isAncestorOf(at))
                chain << at->objectName();
            at = at->nextInFocusChain();
        } while (at != start && chain.size() <= expected.size());
        QCOMPARE(chain, expected);
        // Top to bottom within each column of the layout.
        for (int i = 1; i < chain.size(); ++i) {
            auto* a = w->findChild<QWidget*>(chain.at(i - 1));
            auto* b = w->findChild<QWidget*>(chain.at(i));
            const QPoint pa = a->mapTo(w, QPoint(0, 0)), pb = b->mapTo(w, QPoint(0, 0));
            QVERIFY2(pb.y() >= pa.y() || pb.x() > pa.x() + a->width() / 2,
                     qPrintable(chain.at(i - 1) + " -> " + chain.at(i)));
        }
    }

    // 7300 daily rows from 1981 are written in one transaction with one prepared statement, reset
    // after each row. Opening must land on the last row and show its USD as "7.300". Reading at
    // most three pages shows the model did not load all 7300 rows to get there.
    void opensLazilyOnTheLastRow()
    {
        {
            const db::Database& db = core::app().jetDatabase;
            auto t = db.transaction();
            db::Statement st = db.prepare(QStringLiteral("INSERT INTO doviz (tarih, USD) VALUES (?, ?)"));
            for (int i = 0; i < 7300; ++i) {
                st.bind({QDate(1981, 1, 1).addDays(i), double(i + 1)});
                st.exec();
                st.reset();
            }
            t.commit();
        }
        QVERIFY(open());
        QCOMPARE(w->model()->rowCount(), 7300);
        QCOMPARE(w->list()->currentIndex().row(), 7299);
        QCOMPARE(w->rateBox(USD)->text(), QStringLiteral("7.300"));
        QVERIFY2(w->model()->pagesRead() <= 3, qPrintable(QString::number(w->model()->pagesRead())));
    }

    // `file` is the contents of currency.web; its first line is the address handed to the browser,
    // followed by an information message. Without the file, the address comes from the setting and
    // no message appears. An address that is not a web address, or a program path, opens nothing
    // and reports an error.
    void download_data()
    {
        QTest::addColumn<QByteArray>("file"); // contents of currency.web; empty: no file
        QTest::addColumn<QString>("opened");  // the address handed to the browser
        QTest::addColumn<QString>("title");   // of the message that follows; empty: none
        QTest::newRow("address of the file") << QByteArray("https://kurlar.example.org/bugun\nikinci satır\n")
                                             << "https://kurlar.example.org/bugun" << "Bilgi";
        QTest::newRow("no file: the setting") << QByteArray() << "https://kurlar.example.net/gunluk" << "";
        QTest::newRow("not a web address") << QByteArray("file:///etc/passwd\n") << "" << "Hata";
        QTest::newRow("a program") << QByteArray("/usr/bin/xterm\n") << "" << "Hata";
    }
    // The share directory is pointed at an empty folder for the duration of the test, so only the
    // user's file or the setting can supply the address.
    void download()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, opened);
        QFETCH(QString, title);
        // No shipped page either: only the user's file or the setting counts.
        const QString emptyShare = home->path(QStringLiteral("bos-paylasim"));
        QDir().mkpath(emptyShare);
        testkit::ScopedEnv noShipped("AJANDA_SHARE_DIR", emptyShare);
        core::Settings().setValue(QStringLiteral("zeltrano"), QStringLiteral("kurlar"),
                                  QStringLiteral("https://kurlar.example.net/gunluk"));
        if (!file.isEmpty())
            QVERIFY(testkit::writeFile(home->appDir() + QStringLiteral("currency.web"), file));
        QVERIFY(open());
        rec->clear();
        click("indir");
        QCOMPARE(listener.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(listener.opened.first().toString(), opened);
        if (title.isEmpty()) {
            QCOMPARE(rec->messages().size(), 0);
        } else {
            QCOMPARE(rec->messages().size(), 1);
            QCOMPARE(rec->messages().last().title, title);
        }
    }

    // The printer hook sends output to a PDF file and returns true, as if the print dialog had
    // been accepted. The old hook is restored before any assertion, because a failing QCOMPARE
    // returns at once and would otherwise leave the hook in place.
    void printsTheShownRow()
    {
        const QString pdf = home->path(QStringLiteral("kurlar.pdf"));
        auto old = RatesWindow::setPrinterSetup([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        QVERIFY(open());
        type(USD, "1250000");
        rec->answers << Answer::Yes;
        click("yazdir");
        RatesWindow::setPrinterSetup(old);
        QCOMPARE(rec->messages().last().title, QStringLiteral("Yazdırmayı onayla"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(rec->unexpectedQuestions, 0);
    }

    // Clicking the label opens the title dialog, whose field keeps only 23 characters of the
    // longer text typed. The chosen button stores the title under number 6. The label shows the &
    // doubled so that it appears literally rather than as a shortcut marker.
    void userRateTitle()
    {
        QVERIFY(open());
        QTest::mouseClick(w->userRateLabel(), Qt::LeftButton);
        LabelTitleDialog* d = w->labelDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Özel kur etiketi tanımlama"));
        QCOMPARE(d->titleEdit()->text(), QStringLiteral("Kullanıcı tanımlı kur :"));
        d->titleEdit()->selectAll();
        QTest::keyClicks(d->titleEdit(), QStringLiteral("Gram gumus & ons fiyati ile cok uzun bir ad"));
        QCOMPARE(d->titleEdit()->text().size(), 23);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("bunukullan")), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(LabelTitleDialog::readTitle(core::app().jetDatabase, 6), QStringLiteral("Gram gumus & ons fiyati"));
        QCOMPARE(w->userRateLabel()->text(), QStringLiteral("Gram gumus && ons fiyati"));
    }
};

// A full QApplication is needed for the window, the list view and the printer.
QTEST_MAIN(TestRatesWindow)
#include "test_rateswindow.moc"
