// The agenda files window with its real widgets: the pages and their
// captions, the name box against typed and pasted text, the choices and
// the "checked" sound, and each page's command end to end (a new agenda
// made and switched to, another agenda opened, records taken) with the
// questions and the messages of a refusal.
#include "core/AppState.h"
#include "core/WindowRegistry.h"
#include "core/gui/Dialogs.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "tools/DataTransfer.h"
#include "tools/gui/AgendaFilesWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <optional>

using namespace ajanda;
using tools::AgendaFilesWindow;
using tools::NewAgendaMode;
using tools::RecordKind;

// Each test gets a new fixture, a queued dialog service and a shown window from init, and cleanup
// takes them down again; the fields below carry these between the two slots and the test.
class TestAgendaFilesWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Holds the dialog service that setDialogs handed back, so cleanup can put it back in place.
    std::unique_ptr<gui::Dialogs> oldDialogs;
    // Non-owning pointer to the queued dialogs; ownership moved into gui with setDialogs, so it is
    // valid only until cleanup swaps the old service back.
    gui::QueuedDialogs* dialogs = nullptr;
    // Owned by the test and deleted in cleanup; a test whose command may delete the window sets it
    // to null so cleanup does not delete it twice.
    AgendaFilesWindow* w = nullptr;
    // Each name passed to the window's sound hook, in order; cleared in init so counts are per
    // test.
    QStringList sounds;

private Q_SLOTS:
    // The fixture is built first and the dialog service swapped before the window exists, so every
    // file dialog the window opens takes its answer from the queue. The password asker always
    // agrees, and the wait for exposure lets the focus checks below work.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.optRecord = true});
        auto d = std::make_unique<gui::QueuedDialogs>();
        // The raw pointer is taken before std::move empties d; the object itself lives on inside
        // gui.
        dialogs = d.get();
        oldDialogs = gui::setDialogs(std::move(d));
        sounds.clear();
        w = new AgendaFilesWindow;
        w->setSoundHook([this](const QString& s) { sounds << s; });
        w->setPasswordAsker([](const QString&) { return true; });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Undoes init in reverse order: window first, then the dialog service, then the fixture.
    void cleanup()
    {
        // Deleting a null pointer does nothing, which covers tests that cleared w.
        delete w;
        w = nullptr;
        gui::setDialogs(std::move(oldDialogs));
        fx.reset();
    }

    void pagesAndCaptions();
    void nameBoxKeepsOnlyAllowedCharacters_data();
    void nameBoxKeepsOnlyAllowedCharacters();
    void choicesFollowEachOther();
    void prepareMakesAndSwitches();
    void prepareRefusesAndKeepsTheAgenda();
    void openAnotherAgenda();
    void takeDataAsksAndTransfers();
};

void TestAgendaFilesWindow::pagesAndCaptions()
{
    // Four entries in the list bar, the fourth being the close entry.
    QCOMPARE(w->listBar()->count(), 4);
    QCOMPARE(w->listBar()->item(3)->text(), QStringLiteral("Kapat"));
    QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(tools::kAgendaFilesName)));
    const struct {
        int page;
        const char* caption;
        QWidget* focus;
    } pages[] = {{AgendaFilesWindow::OpenAgenda, "Ajanda Aç", w->openButton()},
                 {AgendaFilesWindow::TakeData, "Veri Al", w->sourceButton()},
                 {AgendaFilesWindow::NewAgenda, "Yeni Ajanda", w->nameBox()}};
    for (const auto& p : pages) {
        // Pages are switched by slot name through the meta-object, so invokeMethod returns false,
        // and the test fails, if sayfasec is not invokable or takes no int.
        QVERIFY(QMetaObject::invokeMethod(w, "sayfasec", Q_ARG(int, p.page)));
        QCOMPARE(w->currentPage(), p.page);
        QCOMPARE(w->windowTitle(), QString::fromUtf8(p.caption));
        // QTRY_COMPARE because focus may only move once the event loop has run.
        QTRY_COMPARE(QApplication::focusWidget(), p.focus);
    }
    QVERIFY(QMetaObject::invokeMethod(w, "Aajandaac"));
    // The label shows the fixture's path with native separators, e.g. backslashes on Windows.
    QCOMPARE(w->activeAgendaLabel()->text(), QDir::toNativeSeparators(fx->agendaPath()));
    // Captions as shown, trailing blanks included; secret information only
    // on the new-agenda page.
    QCOMPARE(w->newKindBox(RecordKind::Addresses)->text().remove(QLatin1Char('&')),
             QStringLiteral("Adres ve Telefon kayıtları "));
    QCOMPARE(w->newKindBox(RecordKind::Rates)->text().remove(QLatin1Char('&')), QStringLiteral("Döviz ve altın kurları "));
    // The secret-information box exists for a new agenda; takeKindBox gives a null pointer for it.
    QVERIFY(w->newKindBox(RecordKind::Secret));
    QVERIFY(!w->takeKindBox(RecordKind::Secret));
    QVERIFY(w->newOption(NewAgendaMode::All)->isChecked());
    QVERIFY(w->takeChosenOption()->isChecked());
}

// Rows cover spaces, letters outside ASCII, dots and slashes, and a 20-character cap, both typed
// and pasted; e.g. "Gölçük1" loses ö, ç and ü and keeps "Glk1".
void TestAgendaFilesWindow::nameBoxKeepsOnlyAllowedCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("kept");
    QTest::newRow("typed with a space") << "ev ajanda" << false << "evajanda";
    QTest::newRow("typed Turkish letters") << "Gölçük1" << false << "Glk1";
    QTest::newRow("typed past 20") << QString(25, QLatin1Char('x')) << false << QString(20, QLatin1Char('x'));
    QTest::newRow("pasted path") << "../../tmp/ajanda" << true << "tmpajanda";
    QTest::newRow("pasted long") << QString(30, QLatin1Char('7')) << true << QString(20, QLatin1Char('7'));
}

void TestAgendaFilesWindow::nameBoxKeepsOnlyAllowedCharacters()
{
    QFETCH(QString, typed);
    QFETCH(bool, paste);
    QFETCH(QString, kept);
    // Goes to the new-agenda page and empties the box so each row starts from nothing.
    w->Ayeniajanda();
    w->nameBox()->clear();
    w->nameBox()->setFocus();
    if (paste) {
        // Pasting through the clipboard and Ctrl+V checks that the filter also covers text not
        // typed key by key.
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(w->nameBox(), Qt::Key_V, Qt::ControlModifier);
    } else {
        // One key at a time, letters outside ASCII as the keyboard sends them.
        for (QChar c : typed) {
            // ASCII characters send their upper-case code, which matches Qt's key values ('e'
            // gives Qt::Key_E with text "e"); others send key 0 with only the text, e.g. 'ö'.
            QKeyEvent press(QEvent::KeyPress, c.unicode() < 128 ? int(c.toUpper().unicode()) : 0, Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(w->nameBox(), &press);
        }
    }
    QCOMPARE(w->nameBox()->text(), kept);
}

void TestAgendaFilesWindow::choicesFollowEachOther()
{
    // Ticking a box chooses "selected"; "empty" unticks them all; each plays "checked".
    QTest::mouseClick(w->newKindBox(RecordKind::Cash), Qt::LeftButton, {}, QPoint(4, 4));
    // Ticking one kind box moves the mode from All to Selected.
    QVERIFY(w->newOption(NewAgendaMode::Selected)->isChecked());
    QTest::mouseClick(w->newKindBox(RecordKind::Banks), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(w->newOption(NewAgendaMode::Empty), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(!w->newKindBox(RecordKind::Cash)->isChecked());
    QVERIFY(!w->newKindBox(RecordKind::Banks)->isChecked());
    // Three clicks (Cash, Banks, Empty), three "checked" sounds.
    QCOMPARE(sounds, QStringList(3, QStringLiteral("checked")));
}

void TestAgendaFilesWindow::prepareMakesAndSwitches()
{
    // Only Addresses is ticked before preparing.
    QTest::keyClicks(w->nameBox(), QStringLiteral("Yeni2"));
    QTest::mouseClick(w->newKindBox(RecordKind::Addresses), Qt::LeftButton, {}, QPoint(4, 4));
    // Rates not ticked: "Hayır" ticks them.
    fx->messages().answers = {core::Answer::No};
    // QPointer turns null if the window deletes itself after the switch; w is then cleared so
    // cleanup skips the delete.
    QPointer<AgendaFilesWindow> guard(w);
    QTest::mouseClick(w->prepareButton(), Qt::LeftButton);
    // The new agenda is made under the home's app directory with the typed name plus ".mdb".
    const QString made = fx->home().appDir() + QStringLiteral("Yeni2.mdb");
    QCOMPARE(core::app().databasePath, made);
    QCOMPARE(fx->messages().lastText(), tools::createdText(made));
    // QTRY because closing may happen later in the event loop.
    QTRY_VERIFY(!guard || !guard->isVisible());
    if (!guard)
        w = nullptr;
}

// Three refusals in turn: an empty name, a name that matches an existing agenda, and Selected mode
// with no box ticked.
void TestAgendaFilesWindow::prepareRefusesAndKeepsTheAgenda()
{
    QTest::mouseClick(w->prepareButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(), QStringLiteral("Lütfen bir dosya adı girin..."));
    QTest::keyClicks(w->nameBox(), QStringLiteral("AJANDA"));
    QTest::mouseClick(w->prepareButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(),
             QStringLiteral("Aynı dosya adı ile kayıtlı bir ajandanız var... Lütfen başka bir isim girin"));
    // After the name clash, focus goes back to the name box.
    QCOMPARE(QApplication::focusWidget(), w->nameBox());
    w->nameBox()->setText(QStringLiteral("Baska"));
    // Selected is chosen with nothing ticked, which gives the third refusal.
    QTest::mouseClick(w->newOption(NewAgendaMode::Selected), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(w->prepareButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(), QStringLiteral("Aktarılacak dosya veya dosyaları işaretlemediniz..."));
    // None of the refusals switches the agenda or closes the window.
    QCOMPARE(core::app().databasePath, fx->agendaPath());
    QVERIFY(w->isVisible());
}

void TestAgendaFilesWindow::openAnotherAgenda()
{
    // Goes to the open-agenda page.
    w->Aajandaac();
    // Not an agenda file, then the open one, then another agenda.
    const QString other = fx->home().path(QStringLiteral("diger.mdb"));
    // Creates a real agenda file so the third pick can be opened.
    schema::createAgenda(other);
    // One answer is used per click, in order: a text file, the agenda already open, then the new
    // agenda.
    dialogs->answers = {fx->home().path(QStringLiteral("notlar.txt")), fx->agendaPath(), other};
    QTest::mouseClick(w->openButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(),
             QStringLiteral("Lütfen sadece Zeltrano Ajanda veritabanlarından (.mdb) birini seçin."));
    // The last file dialog was opened with this title.
    QCOMPARE(dialogs->calls.last().title, QStringLiteral("Ajanda veritabanını seçin."));
    QTest::mouseClick(w->openButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(), QStringLiteral("Bu dosya zaten açık..."));
    QCOMPARE(core::app().databasePath, fx->agendaPath());
    QPointer<AgendaFilesWindow> guard(w);
    QTest::mouseClick(w->openButton(), Qt::LeftButton);
    QCOMPARE(core::app().databasePath, other);
    QTRY_VERIFY(!guard || !guard->isVisible());
    if (!guard)
        w = nullptr;
}

void TestAgendaFilesWindow::takeDataAsksAndTransfers()
{
    // Goes to the take-data page.
    w->Averial();
    // Taking data before any source is chosen gives only a request to pick one.
    QTest::mouseClick(w->takeButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(), QStringLiteral("Lütfen verileri alacağınız veritabanını seçin."));

    const QString source = fx->home().path(QStringLiteral("kaynak.mdb"));
    schema::createAgenda(source);
    // One row in the source's unutma table, so a transfer shows as the local count going from 0 to
    // 1.
    db::Database::open(source).execute(QStringLiteral("INSERT INTO unutma (tarih, saat) VALUES ('2001-01-01', '10:00')"));
    dialogs->answers = {source};
    // The source button takes the queued path and shows it in the label.
    QTest::mouseClick(w->sourceButton(), Qt::LeftButton);
    QCOMPARE(w->sourceLabel()->text(), QDir::toNativeSeparators(source));
    QTest::mouseClick(w->takeButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(), QStringLiteral("Aktarılacak dosya veya dosyaları işaretlemediniz..."));

    // "Hayır" to the confirmation: nothing moves.
    QTest::mouseClick(w->takeKindBox(RecordKind::Reminders), Qt::LeftButton, {}, QPoint(4, 4));
    fx->messages().answers = {core::Answer::No};
    QTest::mouseClick(w->takeButton(), Qt::LeftButton);
    // Only the fixed end of the confirmation is checked.
    QVERIFY(fx->messages().lastText().endsWith(QStringLiteral("Devam etmek istediğinize emin misiniz ???")));
    // Answering No leaves the fixture's unutma table empty.
    QCOMPARE(fx->db().scalar(QStringLiteral("SELECT count(*) FROM unutma")).toInt(), 0);

    // Answering Yes runs the transfer and adds the one source row.
    fx->messages().answers = {core::Answer::Yes};
    QTest::mouseClick(w->takeButton(), Qt::LeftButton);
    QCOMPARE(fx->messages().lastText(), tools::transferDoneText());
    QCOMPARE(fx->db().scalar(QStringLiteral("SELECT count(*) FROM unutma")).toInt(), 1);
    // The window stays open after a transfer, still registered.
    QVERIFY(w->isVisible());
    QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(tools::kAgendaFilesName)));
}

// QTEST_MAIN builds the application and runs each private test slot between init and cleanup.
QTEST_MAIN(TestAgendaFilesWindow)
#include "test_agendafileswindow.moc"
