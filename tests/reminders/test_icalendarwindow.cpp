// The calendar-file commands of "Hatırlatılacak işler" and the import
// period dialog, through their real widgets, with the file dialogs and the
// period answered by the test.

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/gui/Dialogs.h"
#include "reminders/Reminders.h"
#include "reminders/gui/ICalendarPeriodDialog.h"
#include "reminders/gui/ReminderListModel.h"
#include "reminders/gui/RemindersWindow.h"
#include "support/AgendaFixture.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;
using DialogPeriod = ICalendarPeriodDialog::Period;

// Drives the reminders window's iCalendar export and import buttons and ICalendarPeriodDialog
// through their real widgets. init builds a fresh AgendaFixture whose clock reads today at 10:30.
// It also installs a QueuedDialogs, from whose queued answers the file dialogs take their paths,
// and a period chooser that records each proposed period in proposed and returns periodAnswer. A
// test puts rows or writes an .ics file into dir, opens the window and clicks a button by object
// name. It then checks the recorded dialog calls, the written bytes, the grid rows, the last
// message and the stored rows. cleanup tears all of this down in reverse, so no window, chooser or
// dialogs object reaches the next test.
class TestICalendarWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Not owning: the object belongs to gui::setDialogs after init, so this pointer is only valid
    // between init and cleanup, which nulls it.
    gui::QueuedDialogs* files = nullptr;
    // A QPointer, so cleanup's delete does nothing when a test never called open() and the pointer
    // is null.
    QPointer<RemindersWindow> w;
    // One directory for the whole run; write() always uses the same name and truncates, so each
    // test replaces the file the previous one left.
    QTemporaryDir dir;
    // Every period the window offered the chooser, in call order; its size tells whether the
    // question was asked at all.
    QList<DialogPeriod> proposed;
    // Returned by the chooser; left empty it acts as a cancel, which periodCancelledOrNotNeeded
    // relies on.
    std::optional<DialogPeriod> periodAnswer;
    const QDate today{2026, 3, 1};

    // Reads the same database the window writes, so a test can check what an import committed.
    ReminderBook book() const { return ReminderBook(core::app().jetDatabase); }
    void put(const QDate& tarih, const QString& saat, const QString& text, int kategori = 1)
    {
        // Stores the row directly, without the window; category 1 unless told otherwise.
        appendReminder(core::app().jetDatabase, NewReminder{tarih, saat, text, kategori});
    }
    void open()
    {
        w = new RemindersWindow;
        w->show();
        // Waits until the window is really shown, then lets posted events run before any click.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
    }
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        // Fails with the button's object name when it is missing or disabled; inside a helper
        // QVERIFY2 returns only from click(), but the failure is still recorded.
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        // The click may post further events; running them here lets the caller check results
        // straight after.
        QApplication::processEvents();
    }
    QString write(const QByteArray& bytes)
    {
        // Always the same name, so file-format messages such as the one in notACalendarIsAMessage
        // name takvim.ics.
        const QString path = dir.filePath(QStringLiteral("takvim.ics"));
        QFile f(path);
        // qFatal ends the whole run, since no import test can proceed without its file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write");
        f.write(bytes);
        return path;
    }
    QStringList gridTexts() const
    {
        QStringList out;
        // One entry per grid row in model order, ISO date and notlar joined by a space, e.g.
        // "2026-03-02 Tek".
        for (int i = 0; i < w->gridModel()->rowCount(); ++i)
            out << w->gridModel()->rowAt(i)->tarih.toString(Qt::ISODate) + QLatin1Char(' ') + w->gridModel()->rowAt(i)->notlar;
        return out;
    }
    QByteArray fileBytes(const QString& path) const
    {
        QFile f(path);
        // An unreadable file gives empty bytes, so a count of VEVENT lines drops to 0 instead of
        // failing elsewhere.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Imported UTC times become local times; with Istanbul at UTC+3 a DTSTART of 09:00Z is
        // stored as 12:00, as importsOverTheChosenPeriod checks. tzset() makes the C library
        // reread TZ.
        qputenv("TZ", "Europe/Istanbul");
        tzset();
        QVERIFY(dir.isValid());
    }
    void init()
    {
        // Fixed now: the proposed import period and the "today" listing both come from this date.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)), .noShippedFiles = true});
        core::Settings().set(core::keys::ReminderForm, false);
        auto d = std::make_unique<gui::QueuedDialogs>();
        // Taken before the move, since setDialogs takes ownership.
        files = d.get();
        gui::setDialogs(std::move(d));
        proposed.clear();
        periodAnswer.reset();
        // Captures this; cleanup removes it so no later code calls into a finished test's members.
        ICalendarPeriodDialog::setChooser([this](const DialogPeriod& p) {
            proposed << p;
            return periodAnswer;
        });
    }
    void cleanup()
    {
        // The window goes first, while the dialogs, chooser and fixture are still in place; the
        // fixture is reset last.
        delete w;
        ICalendarPeriodDialog::setChooser({});
        gui::setDialogs(nullptr);
        files = nullptr;
        fx.reset();
    }

    // The shown rows go out; after "Göster", only the rows shown.
    void exportsTheShownRows()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("Bugünkü iş"));
        // Forty days ahead falls outside today's listing, so the second export can hold only the
        // first row.
        put(today.addDays(40), QStringLiteral("09:00"), QStringLiteral("Sonraki ay"));
        open();
        const QString all = dir.filePath(QStringLiteral("hepsi.ics"));
        // Queued before the click: the save dialog takes the next answer, and calls records its
        // kind and title.
        files->answers << all;
        click("icaldisa");
        QCOMPARE(files->calls.size(), 1);
        QCOMPARE(files->calls[0].kind, QStringLiteral("save"));
        QCOMPARE(files->calls[0].title, QStringLiteral("iCalendar olarak dışa aktar"));
        QCOMPARE(fileBytes(all).count("BEGIN:VEVENT"), 2);
        // The message names only the file, not its directory.
        QCOMPARE(fx->messages().lastText(), QStringLiteral("2 hatırlatılacak iş hepsi.ics dosyasına yazıldı."));

        // Menu index 0 lists today's rows only; the export then writes what the grid shows.
        w->unutmenu3(0); // today's only
        files->answers << dir.filePath(QStringLiteral("bugun")); // ".ics" is added
        click("icaldisa");
        const QByteArray shown = fileBytes(dir.filePath(QStringLiteral("bugun.ics")));
        QCOMPARE(shown.count("BEGIN:VEVENT"), 1);
        QVERIFY(shown.contains(QStringLiteral("Bugünkü iş").toUtf8()));
    }

    // A name without its ending that would overwrite a file asks first,
    // "Hayır" by default, and "Hayır" keeps the old file.
    void addedEndingAsksBeforeOverwriting()
    {
        put(today, QStringLiteral("09:00"), QStringLiteral("Bir iş"));
        QFile old(dir.filePath(QStringLiteral("eski.ics")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski");
        old.close();
        open();
        // Answer for the overwrite question; the file dialog's answer follows.
        fx->messages().answers = {core::Answer::No};
        // Chosen without .ics, so the added ending lands on the existing eski.ics and the question
        // is asked.
        files->answers << dir.filePath(QStringLiteral("eski"));
        click("icaldisa");
        QCOMPARE(fx->messages().entries.last().defaultAnswer, core::Answer::No);
        // Overwrite refused: the old four bytes stay.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("eski.ics"))), QByteArray("eski"));
    }

    void nothingToExport()
    {
        open();
        click("icaldisa");
        // With no rows the save dialog is never opened; only the message appears.
        QVERIFY(files->calls.isEmpty());
        QCOMPARE(fx->messages().lastText(),
                 QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı..."));
    }

    // A file with a recurring item asks for the period (today and a year
    // on proposed); the rows show in the window once committed.
    void importsOverTheChosenPeriod()
    {
        open();
        // One weekly event at 09:00 UTC and one to-do due on a whole date. Within the answered
        // period 1 to 16 March the event yields the 2nd, 9th and 16th and the to-do one row: 4
        // rows from 2 items.
        const QString path = write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                                   "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260302T090000Z\r\nRRULE:FREQ=WEEKLY\r\n"
                                   "SUMMARY:Haftalık görüşme\r\nEND:VEVENT\r\n"
                                   "BEGIN:VTODO\r\nUID:b\r\nDUE;VALUE=DATE:20260310\r\nSUMMARY:Çek ödemesi\r\nEND:VTODO\r\n"
                                   "END:VCALENDAR\r\n");
        files->answers << path;
        // The end date is included: the occurrence on the 16th is imported.
        periodAnswer = DialogPeriod{QDate(2026, 3, 1), QDate(2026, 3, 16)};
        click("icalice");
        // Import asks through an open dialog rather than a save one.
        QCOMPARE(files->calls[0].kind, QStringLiteral("open"));
        QCOMPARE(proposed.size(), 1);
        QCOMPARE(proposed[0].from, today);
        // The proposal runs from today to the same day a year later.
        QCOMPARE(proposed[0].to, today.addYears(1));
        // The grid refresh after the commit is posted, so let it run before reading rows.
        QApplication::processEvents();
        QCOMPARE(gridTexts(), (QStringList{QStringLiteral("2026-03-02 Haftalık görüşme"),
                                           QStringLiteral("2026-03-09 Haftalık görüşme"),
                                           QStringLiteral("2026-03-10 Çek ödemesi"),
                                           QStringLiteral("2026-03-16 Haftalık görüşme")}));
        QCOMPARE(fx->messages().lastText(), QStringLiteral("2 etkinlik ve görevden 4 hatırlatılacak iş alındı."));
        QCOMPARE(book().rows(Filter::everything()).first().saat, QStringLiteral("12:00"));
    }

    // Cancelling the period imports nothing; a file without recurring
    // items is not asked about.
    void periodCancelledOrNotNeeded()
    {
        open();
        const QByteArray single = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nSUMMARY:Tek\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n";
        // The same event with a daily RRULE inserted before SUMMARY.
        const QString recurring = write(QByteArray(single).replace("SUMMARY", "RRULE:FREQ=DAILY\r\nSUMMARY"));
        files->answers << recurring;
        // periodAnswer is empty, so the chooser cancels and nothing is stored.
        click("icalice");
        QCOMPARE(proposed.size(), 1);
        QVERIFY(book().rows(Filter::everything()).isEmpty());

        files->answers << write(single);
        click("icalice");
        // Still one: the non-recurring file imports without asking.
        QCOMPARE(proposed.size(), 1);
        QApplication::processEvents();
        QCOMPARE(gridTexts(), QStringList{QStringLiteral("2026-03-02 Tek")});
    }

    // A file that is not a calendar: the numbered message, nothing else.
    void notACalendarIsAMessage()
    {
        open();
        // Semicolon-separated text with no calendar lines.
        files->answers << write("Ad;Soyad\r\nAli;Veli\r\n");
        click("icalice");
        // The message carries its number and the file's name; nothing is written.
        QVERIFY(fx->messages().lastText().contains(QStringLiteral("3274")));
        QVERIFY(fx->messages().lastText().contains(QStringLiteral("takvim.ics dosyası beklenen biçimde değil")));
        QVERIFY(book().rows(Filter::everything()).isEmpty());
    }

    // Bad items: the question names them; "Hayır" imports nothing.
    void badItemsAsked()
    {
        open();
        files->answers << write("BEGIN:VCALENDAR\r\n"
                                "BEGIN:VEVENT\r\nDTSTART:20260231T090000\r\nSUMMARY:Kötü\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nSUMMARY:İyi\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n");
        // The answer to that question.
        fx->messages().answers = {core::Answer::No};
        click("icalice");
        // Only the question: after "Hayır" no further message follows.
        QCOMPARE(fx->messages().entries.size(), 1);
        QCOMPARE(fx->messages().entries[0].title, QStringLiteral("iCalendar içe aktar"));
        QVERIFY(fx->messages().entries[0].text.contains(QStringLiteral("3. satır: tarih geçersiz")));
        QVERIFY(book().rows(Filter::everything()).isEmpty());
        // No override cursor is left behind after the refusal.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The period dialog: proposal shown, an end before the start refused,
    // Esc cancels; it fits and every box has a name.
    void periodDialog()
    {
        // Built directly, without the window or the chooser installed in init.
        ICalendarPeriodDialog d({QDate(2026, 3, 1), QDate(2027, 3, 1)});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.fromBox()->date(), QDate(2026, 3, 1));
        QCOMPARE(d.toBox()->date(), QDate(2027, 3, 1));
        QCOMPARE(d.fromBox()->accessibleName(), QStringLiteral("Başlangıç tarihi"));
        QCOMPARE(d.toBox()->accessibleName(), QStringLiteral("Bitiş tarihi"));
        // Must fit a 1024×768 screen.
        QVERIFY(d.width() <= 1024 && d.height() <= 768);
        // Each label tied to a box must offer a mnemonic letter.
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->buddy())
                QVERIFY(l->text().contains(QLatin1Char('&')));
        d.toBox()->setDate(QDate(2026, 2, 1));
        // An end before the start: OK is refused, the dialog stays open and the message explains
        // why.
        d.findChild<QPushButton*>(QStringLiteral("tamam"))->click();
        QVERIFY(d.isVisible());
        QCOMPARE(fx->messages().lastText(), QStringLiteral("Bitiş tarihi başlangıç tarihinden önce olamaz..."));
        d.toBox()->setDate(QDate(2026, 4, 1));
        d.findChild<QPushButton*>(QStringLiteral("tamam"))->click();
        // With a valid end, OK accepts and period() reports the edited date.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.period().to, QDate(2026, 4, 1));

        ICalendarPeriodDialog e({QDate(2026, 3, 1), QDate(2027, 3, 1)});
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        // Esc on a fresh dialog rejects it.
        QTest::keyClick(&e, Qt::Key_Escape);
        QCOMPARE(e.result(), int(QDialog::Rejected));
    }

    // Both commands have a letter of their own among the window's
    // mnemonics (the main window hands Alt+letter to its active window's
    // buttons) and are in the Tab order.
    void commandsByKeyboard()
    {
        open();
        auto* ex = w->findChild<QPushButton*>(QStringLiteral("icaldisa"));
        auto* im = w->findChild<QPushButton*>(QStringLiteral("icalice"));
        QCOMPARE(ex->text(), QStringLiteral("i&Calendar olarak dışa aktar..."));
        QCOMPARE(im->text(), QStringLiteral("iCalendar iç&e aktar..."));
        for (QPushButton* b : {ex, im}) {
            // Reachable by Tab.
            QVERIFY(b->focusPolicy() & Qt::TabFocus);
            // The Alt letter from the '&' in the text; it must exist and differ from every other
            // visible button's or label's letter.
            const QKeySequence key = QKeySequence::mnemonic(b->text());
            QVERIFY(!key.isEmpty());
            for (QWidget* c : w->findChildren<QWidget*>()) {
                QString t;
                if (auto* other = qobject_cast<QAbstractButton*>(c))
                    t = other->text();
                else if (auto* l = qobject_cast<QLabel*>(c))
                    t = l->text();
                if (c != b && c->isVisible() && !t.isEmpty())
                    QVERIFY2(QKeySequence::mnemonic(t) != key, qPrintable(t));
            }
        }
        // Tab from "Yıllık takvim" reaches them in order.
        auto* year = w->findChild<QPushButton*>(QStringLiteral("yilliktakvim"));
        // Focus chain: Yıllık takvim, then export, then import.
        QCOMPARE(year->nextInFocusChain(), static_cast<QWidget*>(ex));
        QCOMPARE(ex->nextInFocusChain(), static_cast<QWidget*>(im));
    }
};

QTEST_MAIN(TestICalendarWindow)
#include "test_icalendarwindow.moc"
