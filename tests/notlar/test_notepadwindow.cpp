// The notepad's frame and notes driven as a user does: menus and tool bar,
// opening and saving in both encodings, the close question at every answer,
// the size limit, searching, editing, fonts and printing.
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/gui/Dialogs.h"
#include "notlar/NotepadSettings.h"
#include "notlar/gui/FindDialog.h"
#include "notlar/gui/NoteEdit.h"
#include "notlar/gui/NoteFontDialog.h"
#include "notlar/gui/NotePrint.h"
#include "notlar/gui/NoteWindow.h"
#include "notlar/gui/NotepadWindow.h"
#include "support/TestKit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace ajanda;
using namespace ajanda::notlar;

// Registering core::Answer as a metatype lets closeQuestion_data use it as a QTest column type.
Q_DECLARE_METATYPE(ajanda::core::Answer)

class TestNotepadWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void frameAlone();
    void notesTakeSlotsAndSwitchMenus();
    void openAndSaveBackByteForByte_data();
    void openAndSaveBackByteForByte();
    void saveOtherExtensionAsksForName();
    void saveAsCancelledChangesNothing();
    void saveAsAddsRecentFile();
    void failedWriteKeepsNoteChanged();
    void openRefusals();
    void recentFilesInBothMenus();
    void closeQuestion_data();
    void closeQuestion();
    void exitAsksEveryNoteAndCanBeStopped();
    void noteCannotGrowPastLimit();
    void searchThroughTheFindWindow();
    void findNextWithoutTextOpensFindWindow();
    void deleteAndDateTime();
    void fontIsAppliedAndRemembered();
    void printing();
    void namedAndReachableByKeyboard();

private:
    // Both fakes are owned by the globals once setMessenger and setDialogs take them; these raw
    // pointers stay valid until cleanup swaps the old ones back in.
    core::RecordingMessenger& rec() { return *m_rec; }
    gui::QueuedDialogs& dlg() { return *m_dlg; }
    NoteWindow* openQueued(const QString& path)
    {
        // The path is queued as the fake dialog's next answer before "ac" (open) is triggered. The
        // return value is the active note, or null if the open was refused.
        dlg().answers << path;
        m_w->action(QStringLiteral("ac"))->trigger();
        return m_w->activeNote();
    }
    QStringList menuTitles() const
    {
        // The titles of the menu bar's top-level actions, in order; they tell the frame-only menus
        // apart from the menus shown with a note.
        QStringList out;
        for (QAction* a : m_w->menuBar()->actions())
            out << a->text();
        return out;
    }
    // Typed key by key (QTest's own clicks know only ASCII).
    static void typeText(NoteEdit* e, const QString& s)
    {
        // Each character is sent as a press and a release with key code 0 and the character as the
        // event text, so Turkish letters reach the editor. sendEvent delivers them at once, before
        // the next assertion.
        for (const QChar c : s) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &release);
        }
    }

    std::unique_ptr<testkit::TestHome> m_home;
    core::RecordingMessenger* m_rec = nullptr;
    gui::QueuedDialogs* m_dlg = nullptr;
    // setMessenger and setDialogs return the globals they replace; these fields keep them so
    // cleanup can put them back.
    std::unique_ptr<core::Messenger> m_oldMessenger;
    std::unique_ptr<gui::Dialogs> m_oldDialogs;
    std::unique_ptr<NotepadWindow> m_w;
};

void TestNotepadWindow::init()
{
    m_home = std::make_unique<testkit::TestHome>();
    // A fixed clock makes the text inserted by "tarihzaman" in deleteAndDateTime predictable.
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 8), QTime(14, 30)));
    auto rec = std::make_unique<core::RecordingMessenger>();
    m_rec = rec.get();
    m_oldMessenger = core::setMessenger(std::move(rec));
    auto d = std::make_unique<gui::QueuedDialogs>();
    m_dlg = d.get();
    m_oldDialogs = gui::setDialogs(std::move(d));
    // The window is built only after both fakes are installed, so every question and dialog it
    // raises goes to them.
    m_w = std::make_unique<NotepadWindow>();
    m_w->show();
    // The tests check visibility and send key events, so they wait until the window is actually
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
}

void TestNotepadWindow::cleanup()
{
    // Nothing left to ask about.
    for (NoteWindow* n : m_w->notes())
        n->setChanged(false);
    // The window is destroyed while the fakes are still installed; only then are the previous
    // dialogs and messenger restored.
    m_w.reset();
    gui::setDialogs(std::move(m_oldDialogs));
    core::setMessenger(std::move(m_oldMessenger));
    // Some tests install a font chooser or printer factory whose lambdas capture locals by
    // reference; resetting both here keeps those hooks from outliving the test.
    setFontChooser({});
    setPrinterFactory({});
    core::Clock::reset();
    m_home.reset();
}

void TestNotepadWindow::frameAlone()
{
    // With no note open, only the File menu is shown.
    QCOMPARE(m_w->windowTitle(), QStringLiteral("Zeltrano Yazılım - Not defteri"));
    QCOMPARE(menuTitles(), QStringList{QStringLiteral("&Dosya")});
    const QStringList tips = {"yeni not ekle", "Dosya aç", "Kaydet", "Yazdır", "Kes",
                              "Kopyala",       "Yapıştır", "Yazıtipleri", "Bul"};
    // The tool bar actions are named key1 to key9, with tooltips in that order; without a note,
    // only the first two (new note and open) are enabled.
    for (int i = 1; i <= 9; ++i) {
        QAction* key = m_w->action(QStringLiteral("key%1").arg(i));
        QVERIFY(key);
        QCOMPARE(key->toolTip(), tips[i - 1]);
        QCOMPARE(key->isEnabled(), i <= 2);
    }
    QCOMPARE(m_w->findChild<QLabel*>(QStringLiteral("caps"))->text(), QStringLiteral("CAPS"));
    QCOMPARE(m_w->findChild<QLabel*>(QStringLiteral("num"))->text(), QStringLiteral("NUM"));
    // The information panel must hold some text, whatever it is.
    QVERIFY(!m_w->informationPanel()->text().isEmpty());
}

void TestNotepadWindow::notesTakeSlotsAndSwitchMenus()
{
    m_w->action(QStringLiteral("key1"))->trigger();
    NoteWindow* a = m_w->activeNote();
    QVERIFY(a);
    // The first new note is named "yeni-2".
    QCOMPARE(a->caption(), QStringLiteral("yeni-2"));
    // The menu switch for the new active note is checked only after pending events have run.
    QCoreApplication::processEvents();
    QCOMPARE(menuTitles(), (QStringList{"&Dosya", "&Düzen", "&Ara", "&Seçenekler", "&Pencere"}));
    for (int i = 3; i <= 9; ++i)
        QVERIFY(m_w->action(QStringLiteral("key%1").arg(i))->isEnabled());
    NoteWindow* b = m_w->newNote();
    QCOMPARE(b->caption(), QStringLiteral("yeni-3"));
    QVERIFY(a->close());
    QCoreApplication::processEvents();
    // Closing "yeni-2" freed its number, so the next note takes that lowest free slot instead of
    // "yeni-4".
    QCOMPARE(m_w->newNote()->caption(), QStringLiteral("yeni-2")); // the lowest free slot
    QCOMPARE(m_w->notes().size(), 2);

    // The window list of "&Pencere" names every note.
    QMenu* windows = m_w->findChild<QMenu*>(QStringLiteral("pencere"));
    // Emitting aboutToShow by name makes the menu build its window list as if the user had opened
    // it. The entries for notes are the checkable actions, numbered with "&1", "&2".
    QMetaObject::invokeMethod(windows, "aboutToShow");
    QStringList listed;
    for (QAction* act : windows->actions())
        if (act->isCheckable())
            listed << act->text();
    QCOMPARE(listed, (QStringList{"&1 yeni-3", "&2 yeni-2"}));

    // Once every note is closed, the menus fall back to File alone and key3 to key9 are disabled
    // again.
    for (NoteWindow* n : m_w->notes())
        QVERIFY(n->close());
    QCoreApplication::processEvents();
    QCOMPARE(menuTitles(), QStringList{QStringLiteral("&Dosya")});
    for (int i = 3; i <= 9; ++i)
        QVERIFY(!m_w->action(QStringLiteral("key%1").arg(i))->isEnabled());
}

void TestNotepadWindow::openAndSaveBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray utf8, cp;
    // Both rows are exactly 65000 bytes, the largest size accepted (openRefusals shows 65001
    // refused). Each UTF-8 line is 14 bytes (six two-byte letters plus CRLF); whole lines are
    // added while they fit, and the rest is padded with 'x'.
    while (utf8.size() + 14 <= 65000)
        utf8 += "şğüöçı\r\n";
    while (utf8.size() < 65000)
        utf8 += 'x';
    // Each line here is 10 bytes: seven bytes outside ASCII, an 'x' and CRLF. These bytes are not
    // valid UTF-8, so the file has to be read and written back in the single-byte encoding; 'y'
    // pads it to the limit.
    while (cp.size() + 10 <= 65000)
        cp += "\xDE\xF0\xFC\xF6\xE7\xFD\xDDx\r\n";
    while (cp.size() < 65000)
        cp += 'y';
    QTest::newRow("utf-8 at the limit") << utf8;
    QTest::newRow("windows-1254 at the limit") << cp;
    QTest::newRow("LF without a last break") << QByteArray("bir\niki");
    QTest::newRow("empty") << QByteArray();
    QByteArray binary;
    // Every byte value except CR and LF, written twice and joined by CRLF, so the file contains
    // NUL and sequences that are not valid in either encoding.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            binary += char(b);
    QTest::newRow("bytes that are no text") << (binary + "\r\n" + binary);
    // A tab, a form feed, multi-byte sequences, an embedded NUL and a bare LF at the end must all
    // survive a round trip unchanged.
    QTest::newRow("utf-8 odd characters") << QByteArray("tab\there\x0c\xe2\x80\xa8\xc2\xa0nbsp\x00nul\n");
}

void TestNotepadWindow::openAndSaveBackByteForByte()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_home->path(QStringLiteral("not.txt"));
    QVERIFY(testkit::writeFile(path, bytes));
    NoteWindow* n = openQueued(path);
    QVERIFY(n);
    QCOMPARE(n->caption(), path);
    QVERIFY(!n->isChanged());
    // The count is taken after the open, so any save dialog raised by the saves below would show
    // up as a difference.
    const int asked = int(dlg().calls.size());
    // Two rounds show that saving again, with nothing changed in between, still writes the same
    // bytes.
    for (int round = 0; round < 2; ++round) {
        m_w->action(QStringLiteral("kaydet"))->trigger();
        QCOMPARE(testkit::readFile(path), bytes);
    }
    QCOMPARE(int(dlg().calls.size()), asked); // a ".txt" note is written back without a dialog
    // Opening the file put it on the recent list.
    QCOMPARE(recentFiles(), QStringList{path});
    QVERIFY(rec().messages().isEmpty());
}

void TestNotepadWindow::saveOtherExtensionAsksForName()
{
    const QString path = m_home->path(QStringLiteral("liste.md"));
    QVERIFY(testkit::writeFile(path, "- bir\n"));
    NoteWindow* n = openQueued(path);
    // The typed "x" lands at the start, so the note now reads "x- bir\n".
    typeText(n->edit(), QStringLiteral("x"));
    // Cancelled: nothing written, the note stays changed.
    m_w->action(QStringLiteral("key3"))->trigger();
    QCOMPARE(dlg().calls.last().kind, QStringLiteral("save"));
    QCOMPARE(testkit::readFile(path), QByteArray("- bir\n"));
    QVERIFY(n->isChanged());
    // A name without an extension gets ".txt".
    dlg().answers << m_home->path(QStringLiteral("liste"));
    m_w->action(QStringLiteral("kaydet"))->trigger();
    QCOMPARE(testkit::readFile(m_home->path(QStringLiteral("liste.txt"))), QByteArray("x- bir\n"));
    QCOMPARE(n->caption(), m_home->path(QStringLiteral("liste.txt")));
    QVERIFY(!n->isChanged());
    QCOMPARE(recentFiles(), QStringList{path}); // saving does not change the recent files

    // The ".txt" file the dialog did not ask about: replaced only when confirmed.
    typeText(n->edit(), QStringLiteral("y"));
    const QString other = m_home->path(QStringLiteral("liste2.txt"));
    QVERIFY(testkit::writeFile(other, "başka"));
    // The save dialog was not asked about an existing ".txt" file, so the messenger asks before
    // replacing it, with No as the default. No leaves the file alone and saveAs returns false; Yes
    // writes it.
    rec().answers << core::Answer::No;
    dlg().answers << m_home->path(QStringLiteral("liste2"));
    QVERIFY(!m_w->saveAs(n));
    QCOMPARE(rec().messages().last().defaultAnswer, core::Answer::No);
    QCOMPARE(testkit::readFile(other), QByteArray("başka"));
    rec().answers << core::Answer::Yes;
    dlg().answers << m_home->path(QStringLiteral("liste2"));
    QVERIFY(m_w->saveAs(n));
    QCOMPARE(testkit::readFile(other), QByteArray("xy- bir\n"));
}

void TestNotepadWindow::saveAsCancelledChangesNothing()
{
    const QString path = m_home->path(QStringLiteral("a.txt"));
    QVERIFY(testkit::writeFile(path, "eski"));
    NoteWindow* n = openQueued(path);
    typeText(n->edit(), QStringLiteral("yeni "));
    // No answer is queued, so this save-as is cancelled after the dialog is offered the note's own
    // path.
    m_w->action(QStringLiteral("yeniadla"))->trigger();
    QCOMPARE(dlg().calls.last().start, path); // the note's own name proposed
    QCOMPARE(testkit::readFile(path), QByteArray("eski"));
    QCOMPARE(recentFiles(), QStringList{path});
    QVERIFY(n->isChanged());
    QCOMPARE(n->caption(), path);
}

void TestNotepadWindow::saveAsAddsRecentFile()
{
    NoteWindow* n = m_w->newNote();
    typeText(n->edit(), QStringLiteral("merhaba"));
    const QString target = m_home->path(QStringLiteral("merhaba.txt"));
    dlg().answers << target;
    m_w->action(QStringLiteral("yeniadla"))->trigger();
    // A note without a file proposes a name ending in "/yeni.txt".
    QVERIFY(dlg().calls.last().start.endsWith(QStringLiteral("/yeni.txt")));
    QCOMPARE(testkit::readFile(target), QByteArray("merhaba")); // UTF-8, nothing added
    QCOMPARE(n->caption(), target);
    QCOMPARE(recentFiles(), QStringList{target});
}

void TestNotepadWindow::failedWriteKeepsNoteChanged()
{
    NoteWindow* n = m_w->newNote();
    typeText(n->edit(), QStringLiteral("kaybolmasın"));
    // The folder does not exist, so the write fails.
    dlg().answers << m_home->path(QStringLiteral("olmayan/klasor/not.txt"));
    QVERIFY(!m_w->saveAs(n));
    // The failure gives exactly one warning, titled with the window title. The note keeps its
    // changed flag and its "yeni-2" caption, and nothing is added to the recent list.
    QCOMPARE(rec().messages().size(), 1);
    QCOMPARE(rec().messages().first().style, int(core::StyleWarning));
    QCOMPARE(rec().messages().first().title, NotepadWindow::title());
    QVERIFY(!rec().lastText().isEmpty());
    QVERIFY(n->isChanged());
    QCOMPARE(n->caption(), QStringLiteral("yeni-2"));
    QVERIFY(recentFiles().isEmpty());
}

void TestNotepadWindow::openRefusals()
{
    const QString big = m_home->path(QStringLiteral("buyuk.txt"));
    // 65001 bytes is one more than the limit, so the open is refused with the size message.
    QVERIFY(testkit::writeFile(big, QByteArray(65001, 'a')));
    QVERIFY(!m_w->openFile(big));
    QCOMPARE(rec().lastText(),
             QStringLiteral("Bu dosya, not defterinde açılamayacak derecede büyük...\nNot defterinde "
                            "görüntüleyebileceğiniz maksimum dosya büyüklüğü 64KB tır..."));
    const QString gone = m_home->path(QStringLiteral("silindi.txt"));
    // A path to a file that does not exist is planted straight into the recent store;
    // refreshRecentFiles then rebuilds the menu actions from it.
    core::Settings(QString::fromLatin1(kRecentAppKey))
        .setValue(QString::fromLatin1(kRecentSection), QStringLiteral("RecentFile1"), gone);
    m_w->refreshRecentFiles();
    m_w->action(QStringLiteral("recent1"))->trigger();
    // Opening a recent file that no longer exists gives a "Hata" warning, opens no note and leaves
    // the list as it was.
    QCOMPARE(rec().lastText(), QStringLiteral("Dosya bulunamadı: ") + gone);
    QCOMPARE(rec().messages().last().title, QStringLiteral("Hata"));
    QCOMPARE(rec().messages().last().style, int(core::StyleWarning));
    QVERIFY(m_w->notes().isEmpty());
    QCOMPARE(recentFiles(), QStringList{gone}); // the list itself does not change
    // Cancelling the open dialog does nothing.
    m_w->open();
    QVERIFY(m_w->notes().isEmpty());
}

void TestNotepadWindow::recentFilesInBothMenus()
{
    QMenu* frameFile = m_w->findChild<QMenu*>(QStringLiteral("cerceveDosya"));
    QMenu* noteFile = m_w->findChild<QMenu*>(QStringLiteral("notDosya"));
    // The recent actions are hidden while the list is empty.
    QVERIFY(!m_w->action(QStringLiteral("recent1"))->isVisible());
    QStringList paths;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}) {
        paths << m_home->path(QString::fromLatin1(name));
        QVERIFY(testkit::writeFile(paths.last(), name));
        QVERIFY(m_w->openFile(paths.last()));
    }
    for (int i = 1; i <= 4; ++i) {
        QAction* a = m_w->action(QStringLiteral("recent%1").arg(i));
        QVERIFY(a->isVisible());
        // The newest file comes first: recent1 shows paths[4] and recent4 shows paths[1]. The same
        // action object sits in both the frame's and the note's File menu.
        QCOMPARE(a->text(), QStringLiteral("&%1 ").arg(i) + paths[5 - i]);
        QVERIFY(frameFile->actions().contains(a));
        QVERIFY(noteFile->actions().contains(a));
    }
    // Reopening one does not reorder them.
    m_w->action(QStringLiteral("recent3"))->trigger();
    QCOMPARE(m_w->activeNote()->caption(), paths[2]);
    QCOMPARE(recentFiles(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
}

void TestNotepadWindow::closeQuestion_data()
{
    // saved picks between a note opened from kendi.txt and a new note. The name is only used when
    // a new note answers Yes.
    QTest::addColumn<bool>("saved");     // a note with a file, or one never saved
    QTest::addColumn<core::Answer>("answer");
    QTest::addColumn<QString>("name");   // the save dialog's answer
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes, own file") << true << core::Answer::Yes << QString() << true << true;
    QTest::newRow("yes, new note named") << false << core::Answer::Yes << "adli.txt" << true << true;
    QTest::newRow("yes, name cancelled") << false << core::Answer::Yes << QString() << false << false;
    QTest::newRow("no") << false << core::Answer::No << QString() << true << false;
    QTest::newRow("cancel") << true << core::Answer::Cancel << QString() << false << false;
}

void TestNotepadWindow::closeQuestion()
{
    QFETCH(bool, saved);
    QFETCH(core::Answer, answer);
    QFETCH(QString, name);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    const QString own = m_home->path(QStringLiteral("kendi.txt"));
    QVERIFY(testkit::writeFile(own, "önce"));
    NoteWindow* n = saved ? m_w->openFile(own) : m_w->newNote();
    // The text is typed at the start, so an opened note reads "ek önce" and a new note "ek ".
    typeText(n->edit(), QStringLiteral("ek "));
    const QString caption = n->caption();
    rec().answers << answer;
    // An answer is always queued for the dialog; an empty string stands for cancelling it.
    dlg().answers << (name.isEmpty() ? QString() : m_home->path(name));
    // "kapat" closes the active note; pending events are run so the close has finished before the
    // checks.
    m_w->action(QStringLiteral("kapat"))->trigger();
    QCoreApplication::processEvents();

    QCOMPARE(rec().messages().size(), 1);
    const auto q = rec().messages().first();
    QCOMPARE(q.kind, core::RecordingMessenger::Entry::Question);
    // The question carries the note's caption in square brackets and offers Yes, No and Cancel.
    QCOMPARE(q.text, QStringLiteral("[") + caption + QStringLiteral("] notu değiştirildi.\nDeğişiklikler kaydedilsin mi?"));
    QCOMPARE(q.buttons, core::Buttons::YesNoCancel);
    QCOMPARE(q.title, NotepadWindow::title());
    QCOMPARE(int(m_w->notes().size()), closes ? 0 : 1);
    if (!closes) {
        // A note that stays open keeps its text and its changed flag.
        QCOMPARE(m_w->notes().first()->edit()->noteText(), saved ? QStringLiteral("ek önce") : QStringLiteral("ek "));
        QVERIFY(m_w->notes().first()->isChanged());
    }
    // An opened note is written to its own file; a new note goes to the name given in the dialog.
    const QString target = saved ? own : (name.isEmpty() ? QString() : m_home->path(name));
    if (written)
        QCOMPARE(testkit::readFile(target), saved ? QByteArray("ek önce") : QByteArray("ek "));
    else if (saved)
        QCOMPARE(testkit::readFile(own), QByteArray("önce"));
    // A new note answered with Yes had the dialog proposing "yeni.txt".
    if (!saved && answer == core::Answer::Yes)
        QVERIFY(dlg().calls.last().start.endsWith(QStringLiteral("/yeni.txt")));
}

void TestNotepadWindow::exitAsksEveryNoteAndCanBeStopped()
{
    NoteWindow* a = m_w->newNote();
    typeText(a->edit(), QStringLiteral("a"));
    NoteWindow* b = m_w->newNote();
    typeText(b->edit(), QStringLiteral("b"));
    // The third note is unchanged, so exit asks nothing about it.
    m_w->newNote(); // unchanged: no question

    // The first note is let go, the second kept: the program stays.
    rec().answers << core::Answer::No << core::Answer::Cancel;
    m_w->action(QStringLiteral("cikis"))->trigger();
    QCoreApplication::processEvents();
    QVERIFY(m_w->isVisible());
    QCOMPARE(rec().messages().size(), 2);
    QCOMPARE(m_w->notes().size(), 2);
    QVERIFY(m_w->notes().first()->edit()->noteText() == QStringLiteral("b"));

    // Yes with the name dialog cancelled stops the exit as well.
    rec().clear();
    // No dialog answer is queued, so Yes leads to a cancelled name dialog, and that too stops the
    // close.
    rec().answers << core::Answer::Yes;
    m_w->close();
    QCoreApplication::processEvents();
    QVERIFY(m_w->isVisible());
    QCOMPARE(m_w->notes().size(), 2);

    rec().clear();
    // Only b is still changed, so a single No lets close return true and hides the window.
    rec().answers << core::Answer::No;
    QVERIFY(m_w->close());
    QVERIFY(!m_w->isVisible());
    QCOMPARE(rec().messages().size(), 1);
}

void TestNotepadWindow::noteCannotGrowPastLimit()
{
    const QString path = m_home->path(QStringLiteral("dolu.txt"));
    // 64998 bytes plus CRLF makes exactly 65000. byteSize reports 65000, so the line break counts
    // as its two bytes on file.
    QVERIFY(testkit::writeFile(path, QByteArray(64998, 'a') + "\r\n"));
    NoteWindow* n = m_w->openFile(path);
    NoteEdit* e = n->edit();
    QCOMPARE(e->byteSize(), qint64(65000));
    e->moveCursor(QTextCursor::End);
    // At the limit, the typed "b" is refused: the size does not change and the note is not marked
    // changed.
    typeText(e, QStringLiteral("b"));
    QCOMPARE(e->byteSize(), qint64(65000));
    QVERIFY(!n->isChanged());
    // Replacing a character by another still fits.
    e->moveCursor(QTextCursor::Start);
    // The first character is selected, so typing replaces it; the size stays the same, so this
    // edit is allowed.
    e->moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    typeText(e, QStringLiteral("z"));
    QCOMPARE(e->byteSize(), qint64(65000));
    QVERIFY(e->noteText().startsWith(u'z'));
    // A paste that would pass it gets the size message and changes nothing.
    QApplication::clipboard()->setText(QStringLiteral("çok uzun"));
    // Pasting "çok uzun" would pass the limit, so the paste is refused and the size message is
    // shown.
    m_w->action(QStringLiteral("yapistir"))->trigger();
    QCOMPARE(e->byteSize(), qint64(65000));
    QVERIFY(rec().lastText().startsWith(QStringLiteral("Bu dosya, not defterinde açılamayacak derecede büyük...")));
    // Saved, it opens again.
    m_w->save(n);
    QVERIFY(m_w->openFile(path));
}

void TestNotepadWindow::searchThroughTheFindWindow()
{
    NoteWindow* n = m_w->newNote();
    // Positions: "İlk" at 0, the break at 9, "ilk" at 10, "İLK" at 14 and "ilk" at 18.
    n->edit()->setNoteText(QStringLiteral("İlk satır\nilk İLK ilk"), TextFormat{});
    m_w->action(QStringLiteral("key9"))->trigger();
    FindDialog* f = m_w->findDialog();
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Bul"));
    // Find stays disabled while the text box is empty.
    QVERIFY(!f->findButton()->isEnabled());
    f->textBox()->setText(QStringLiteral("ilk"));
    QVERIFY(f->findButton()->isEnabled());
    const auto selStart = [n] { return n->edit()->textCursor().selectionStart(); };
    f->findButton()->click();
    // Without case matching, the dotted capital "İ" counts as a match for "i", so the first hit is
    // at 0.
    QCOMPARE(selStart(), 0);
    QCOMPARE(n->edit()->textCursor().selectedText(), QStringLiteral("İlk"));
    m_w->action(QStringLiteral("sonrakinibul"))->trigger();
    // F3 and findNext each move on from the current selection: first to 10, then to 14, where
    // "İLK" also matches.
    QCOMPARE(selStart(), 10);
    m_w->findNext();
    QCOMPARE(selStart(), 14);
    // Case matching: only the small ones; up from here finds the one before.
    f->caseBox()->setChecked(true);
    f->upButton()->setChecked(true);
    // With case matching on and the direction set to up, the search from 14 finds the "ilk" at 10.
    // The next search finds nothing, because the only earlier text is "İlk", which no longer
    // matches, so a "Hata" message is shown.
    f->findButton()->click();
    QCOMPARE(selStart(), 10);
    f->findButton()->click();
    QCOMPARE(rec().lastText(), QStringLiteral("Bulunamadı : \"ilk\""));
    QCOMPARE(rec().messages().last().title, QStringLiteral("Hata"));
    // Reopened: the selection fills the box, the options stay.
    f->cancelButton()->click();
    QVERIFY(!f->isVisible());
    // Reopening fills the box from the current selection and keeps the options, and the next
    // search counts as a first search again.
    m_w->showFind();
    QCOMPARE(f->text(), QStringLiteral("ilk"));
    QVERIFY(f->matchCase());
    QVERIFY(!f->down());
    QVERIFY(m_w->searchState().firstSearch);
}

void TestNotepadWindow::findNextWithoutTextOpensFindWindow()
{
    m_w->newNote();
    QVERIFY(!m_w->findDialog()->isVisible());
    // F3 with no search text opens the find window instead of showing a message.
    m_w->action(QStringLiteral("sonrakinibul"))->trigger();
    QVERIFY(m_w->findDialog()->isVisible());
    QVERIFY(rec().messages().isEmpty());
}

void TestNotepadWindow::deleteAndDateTime()
{
    NoteWindow* n = m_w->newNote();
    NoteEdit* e = n->edit();
    e->setNoteText(QStringLiteral("ab\ncd"), TextFormat{});
    QTextCursor c = e->textCursor();
    // Position 2 is just before the line break, so Delete removes that break as a single
    // character.
    c.setPosition(2);
    e->setTextCursor(c);
    m_w->action(QStringLiteral("sil"))->trigger(); // the line break, as one
    QCOMPARE(e->noteText(), QStringLiteral("abcd"));
    c.setPosition(4);
    e->setTextCursor(c);
    // At the end of the text, delete removes nothing.
    m_w->deleteSelection(); // at the end: nothing
    QCOMPARE(e->noteText(), QStringLiteral("abcd"));
    c.setPosition(1);
    // Selecting positions 1 to 3 ("bc") means the inserted date and time replace that selection.
    // The text comes from the fixed clock, with no leading zero on the day.
    c.setPosition(3, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    m_w->action(QStringLiteral("tarihzaman"))->trigger();
    QCOMPARE(e->noteText(), QStringLiteral("a8.03.2026 14:30d"));
    QVERIFY(n->isChanged());
    m_w->action(QStringLiteral("tumunusec"))->trigger();
    QCOMPARE(e->textCursor().selectedText(), e->noteText());
}

void TestNotepadWindow::fontIsAppliedAndRemembered()
{
    NoteWindow* n = m_w->newNote();
    NoteFontSettings asked;
    NoteFontSettings chosen;
    chosen.family = QStringLiteral("DejaVu Serif");
    chosen.pointSize = 16;
    chosen.bold = true;
    chosen.underline = true;
    chosen.color = QColor(0x20, 0x40, 0x80);
    // The chooser records the font it was offered and returns chosen as if the user had picked it.
    setFontChooser([&](QWidget*, const NoteFontSettings& initial) {
        asked = initial;
        return std::optional<NoteFontSettings>(chosen);
    });
    m_w->action(QStringLiteral("key8"))->trigger();
    // The chooser is offered the note's current font, which is still the default 10 points.
    QCOMPARE(asked.pointSize, 10); // preset with the note's font
    QCOMPARE(n->edit()->font().pointSize(), 16);
    QVERIFY(n->edit()->font().bold());
    QVERIFY(n->edit()->font().underline());
    QCOMPARE(n->edit()->palette().color(QPalette::Text), chosen.color);
    // The chosen font is also saved, so a note made afterwards starts with it.
    QCOMPARE(loadFontSettings().pointSize, 16);
    QCOMPARE(loadFontSettings().color, chosen.color);
    // A new note starts with it.
    NoteWindow* next = m_w->newNote();
    QCOMPARE(next->edit()->font().pointSize(), 16);
    QCOMPARE(next->edit()->palette().color(QPalette::Text), chosen.color);
    // Cancel changes nothing.
    setFontChooser([](QWidget*, const NoteFontSettings&) { return std::optional<NoteFontSettings>(); });
    m_w->chooseFont();
    QCOMPARE(next->edit()->font().pointSize(), 16);
}

void TestNotepadWindow::printing()
{
    NoteWindow* n = m_w->newNote();
    m_w->action(QStringLiteral("key4"))->trigger();
    // Printing an empty note gives a message and nothing else.
    QCOMPARE(rec().lastText(), QStringLiteral("Aktif olan dosyada yazdırılacak bilgi yok..."));

    QString text;
    for (int i = 0; i < 150; ++i)
        text += QStringLiteral("Satır %1: Çağrı şöyle dedi, ılık İzmir akşamı.\n").arg(i);
    n->edit()->setNoteText(text, TextFormat{});
    const QString pdf = m_home->path(QStringLiteral("not.pdf"));
    QString outputName;
    // The factory reads outputName each time it is called, since the lambda captures it by
    // reference; changing outputName later redirects the next print.
    setPrinterFactory([&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(outputName);
        return p;
    });
    outputName = pdf;
    rec().clear();
    m_w->action(QStringLiteral("yazdir"))->trigger();
    QVERIFY(rec().messages().isEmpty());
    const QByteArray bytes = testkit::readFile(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    // "/Type /Pages" also contains "/Type /Page", so the first three counts look only at the
    // marker followed by a newline, a space or a slash. The fallback treats three or more raw
    // matches (at least two pages plus one page tree) as more than one page.
    QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/") >= 2
            || bytes.count("/Type /Page") >= 3); // more than one page

    // A folder that does not exist makes the print fail, which gives the printer error message in
    // error style.
    outputName = m_home->path(QStringLiteral("yok/klasor/not.pdf"));
    m_w->print();
    QCOMPARE(rec().lastText(), QStringLiteral("Bir hata oluştu...\nBilgisayarınıza bağlı bir yazıcı olmayabilir.\n"
                                              "Yazıcınız kapalı olabilir."));
    QCOMPARE(rec().messages().last().style, int(core::StyleError));
}

void TestNotepadWindow::namedAndReachableByKeyboard()
{
    m_w->newNote();
    // Every menu command has a mnemonic, except the one the program names without.
    for (QMenu* menu : m_w->findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || a->text() == QStringLiteral("Yazdır") || !a->isVisible())
                continue;
            QVERIFY2(a->text().contains(u'&'), qPrintable(a->text()));
        }
    }
    QCOMPARE(m_w->action(QStringLiteral("kes"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QCOMPARE(m_w->action(QStringLiteral("kopyala"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(m_w->action(QStringLiteral("yapistir"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    QCOMPARE(m_w->action(QStringLiteral("sil"))->shortcut(), QKeySequence(Qt::Key_Delete));
    QCOMPARE(m_w->action(QStringLiteral("sonrakinibul"))->shortcut(), QKeySequence(Qt::Key_F3));
    m_w->showFind();
    FindDialog* f = m_w->findDialog();
    QCOMPARE(f->textBox()->accessibleName(), QStringLiteral("Aranacak bilgi"));
    // Each visible, focusable control of the find window, other than the line edit and Cancel,
    // must have either visible text or an accessible name.
    for (QWidget* w : f->findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QLineEdit*>(w)
            && w != f->cancelButton())
            QVERIFY2(!w->property("text").toString().isEmpty() || !w->accessibleName().isEmpty(),
                     qPrintable(w->objectName()));
    // Esc closes the find window.
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
}

// The notepad tests build real widgets, so they need a full application object rather than the
// GUI-less one.
QTEST_MAIN(TestNotepadWindow)
#include "test_notepadwindow.moc"
