// The lotto window driven as a user does: options, count box, spinning,
// filling, deleting and printing.
#include "core/Messenger.h"
#include "loto/Loto.h"
#include "loto/gui/LotoWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ajanda;
using namespace ajanda::loto;

// Each test gets a fresh window from init, which cleanup destroys, and a recording messenger in
// place of the program's own, so warnings, questions and their scripted answers can be checked
// without any dialog opening.
class TestLotoWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsAsThePartSays();
    void namedAndReachableByKeyboard();
    void countBoxTakesDigitsOnly_data();
    void countBoxTakesDigitsOnly();
    void missingCount_data();
    void missingCount();
    void largeCountIsAsked_data();
    void largeCountIsAsked();
    void fillReplacesListAndNumbersFromOne_data();
    void fillReplacesListAndNumbersFromOne();
    void enterInCountBoxFills();
    void singleSpinsAndStops();
    void singleContinuesAfterDeletion();
    void startingKeepsTheOption();
    void optionRules();
    void clearEmptiesList();
    void printEmptyList();
    void printAnswers_data();
    void printAnswers();
    void printFailure();

private:
    // Valid only between init and cleanup; outside that span m_rec is null.
    core::RecordingMessenger& rec() { return *m_rec; }
    // Adds exactly one column in single mode: the first click starts the spin and the second stops
    // it and appends the line. A failing QVERIFY here returns only from this helper, so the
    // calling test carries on.
    void spinOne(LotoWindow& w)
    {
        w.startButton()->click();
        QVERIFY(w.isSpinning());
        w.startButton()->click();
        QVERIFY(!w.isSpinning());
    }

    // Does not own the recorder; ownership passes to core::setMessenger in init.
    core::RecordingMessenger* m_rec = nullptr;
    // The messenger that was installed before init, kept so that cleanup can put it back.
    std::unique_ptr<core::Messenger> m_old;
    std::unique_ptr<LotoWindow> m_w;
};

void TestLotoWindow::init()
{
    auto r = std::make_unique<core::RecordingMessenger>();
    // The pointer is taken before the move, because r is empty once it has been handed over.
    m_rec = r.get();
    m_old = core::setMessenger(std::move(r));
    // The window is built after the messenger swap, so anything it reports goes to the recorder.
    m_w = std::make_unique<LotoWindow>(12345u);
}

void TestLotoWindow::cleanup()
{
    // The window is destroyed before the old messenger returns, so any message sent during its
    // teardown still reaches the recorder.
    m_w.reset();
    // The unique_ptr that setMessenger returns holds the recorder and is dropped here, so m_rec is
    // cleared on the next line to avoid leaving it dangling.
    core::setMessenger(std::move(m_old));
    m_rec = nullptr;
}

// Checks the new window's defaults: single mode and sorting on, an empty list, a fixed-pitch list
// font and the exact captions and tooltips.
void TestLotoWindow::startsAsThePartSays()
{
    LotoWindow& w = *m_w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Zeltrano - Sayısal Loto"));
    QVERIFY(w.singleOption()->isChecked());
    QVERIFY(w.sortBox()->isChecked());
    QCOMPARE(w.startButton()->text(), QStringLiteral("&Başla"));
    // Five characters is the widest count the box takes; the "five at most" row and the 99999
    // count depend on it.
    QCOMPARE(w.countBox()->maxLength(), 5);
    QCOMPARE(w.countBox()->toolTip(), QStringLiteral("Oynanacak kolon sayısı"));
    QCOMPARE(w.startButton()->toolTip(), QStringLiteral("Çekilişi Başlat/Durdur"));
    // The leading spaces belong to the expected caption and must match exactly.
    QCOMPARE(w.batchOption()->text(), QStringLiteral("           &kolon otomatik"));
    // A fixed-pitch font keeps the two-character, right-justified numbers of each line aligned.
    QVERIFY(w.listView()->font().fixedPitch());
    QVERIFY(w.lines().isEmpty());
}

void TestLotoWindow::namedAndReachableByKeyboard()
{
    // Both inputs must carry an accessible name; on failure the object name is printed.
    for (QWidget* input : {static_cast<QWidget*>(m_w->countBox()), static_cast<QWidget*>(m_w->listView())})
        QVERIFY2(!input->accessibleName().isEmpty(), qPrintable(input->objectName()));
    // Every QAbstractButton child must mark a mnemonic with '&'. That covers the option buttons
    // and the check box as well as the push buttons.
    for (QAbstractButton* b : m_w->findChildren<QAbstractButton*>())
        QVERIFY2(b->text().contains(QLatin1Char('&')), qPrintable(b->text()));
    // Tab follows the visual order.
    QList<QWidget*> order;
    // Walks the focus chain from the first option and keeps only widgets that take Tab focus. The
    // contains check ends the walk once the chain loops back to a widget already seen.
    for (QWidget* w = m_w->singleOption(); w && !order.contains(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    const QList<QWidget*> expected{m_w->singleOption(), m_w->batchOption(), m_w->countBox(), m_w->sortBox(),
                                   m_w->startButton(), m_w->findChild<QPushButton*>(QStringLiteral("sil")),
                                   m_w->findChild<QPushButton*>(QStringLiteral("yazdir")), m_w->listView()};
    // Only the first expected.size() entries are compared, so widgets later in the chain cannot
    // fail the test.
    QCOMPARE(order.mid(0, expected.size()), expected);
}

// In these rows a letter after digits leaves the box empty, while a letter before a digit leaves
// only that digit. Seven digits are cut to five by the length limit.
void TestLotoWindow::countBoxTakesDigitsOnly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits") << QStringLiteral("250") << QStringLiteral("250");
    QTest::newRow("five at most") << QStringLiteral("1234567") << QStringLiteral("12345");
    QTest::newRow("letter empties") << QStringLiteral("12a") << QString();
    QTest::newRow("letter then digits") << QStringLiteral("x7") << QStringLiteral("7");
    QTest::newRow("minus") << QStringLiteral("-") << QString();
    QTest::newRow("blank") << QStringLiteral("1 ") << QString();
}

void TestLotoWindow::countBoxTakesDigitsOnly()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // keyClicks sends one key event per character, so the box applies its rules keystroke by
    // keystroke and not to the whole string at once.
    QTest::keyClicks(m_w->countBox(), typed);
    QCOMPARE(m_w->countBox()->text(), kept);
}

void TestLotoWindow::missingCount_data()
{
    QTest::addColumn<QString>("count");
    QTest::newRow("empty") << QString();
    QTest::newRow("zero") << QStringLiteral("0");
}

// In batch mode, an empty or zero count must give exactly one warning and add no lines.
void TestLotoWindow::missingCount()
{
    QFETCH(QString, count);
    LotoWindow& w = *m_w;
    w.batchOption()->setChecked(true);
    w.countBox()->setText(count);
    w.startButton()->click();
    QCOMPARE(rec().messages().size(), 1);
    const auto m = rec().messages().first(); // a copy: messages() returns a temporary list
    QCOMPARE(m.text, QStringLiteral("Lütfen kolon sayısını girin"));
    QCOMPARE(m.title, QStringLiteral("Hata"));
    QCOMPARE(m.style, int(core::StyleWarning));
    QVERIFY(w.lines().isEmpty());
}

void TestLotoWindow::largeCountIsAsked_data()
{
    // 100 is the largest count that fills without a question. Counts from 101 up to 99999, the
    // largest five-digit value, ask first.
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");
    QTest::newRow("100 not asked") << 100 << false << true;
    QTest::newRow("101 asked, yes") << 101 << true << true;
    QTest::newRow("101 asked, no") << 101 << true << false;
    QTest::newRow("largest, no") << 99999 << true << false;
}

void TestLotoWindow::largeCountIsAsked()
{
    QFETCH(int, count);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    LotoWindow& w = *m_w;
    spinOne(w); // a line already there: "No" keeps it
    const QStringList before = w.lines();
    // Clearing drops what spinOne recorded, so the size check below counts only what the fill
    // said.
    rec().clear();
    // One scripted answer for the single question a large count raises.
    rec().answers = {yes ? core::Answer::Yes : core::Answer::No};
    w.batchOption()->setChecked(true);
    w.countBox()->setText(QString::number(count));
    w.startButton()->click();
    const auto said = rec().messages();
    QCOMPARE(said.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(said.first().kind, core::RecordingMessenger::Entry::Question);
        QCOMPARE(said.first().text, manyColumnsQuestion(count));
        QCOMPARE(said.first().title, QStringLiteral("Onayla"));
        QCOMPARE(said.first().buttons, core::Buttons::YesNo);
    }
    // After a yes the list holds exactly count lines, so it was replaced and not appended to.
    // After a no, the earlier line is left unchanged. The "100 not asked" row has yes set, so its
    // 100-line fill is checked too.
    if (yes)
        QCOMPARE(w.lines().size(), count);
    else
        QCOMPARE(w.lines(), before);
    // The button is back at its idle caption, because a batch fill does not leave the window
    // spinning.
    QCOMPARE(w.startButton()->text(), QStringLiteral("&Başla"));
}

void TestLotoWindow::fillReplacesListAndNumbersFromOne_data()
{
    QTest::addColumn<bool>("sort");
    QTest::newRow("sorted") << true;
    QTest::newRow("drawing order") << false;
}

void TestLotoWindow::fillReplacesListAndNumbersFromOne()
{
    QFETCH(bool, sort);
    LotoWindow& w = *m_w;
    // The two single columns made here must be discarded by the fill, which numbers its lines from
    // 1 again.
    spinOne(w);
    spinOne(w);
    w.sortBox()->setChecked(sort);
    w.batchOption()->setChecked(true);
    w.countBox()->setText(QStringLiteral("60"));
    w.startButton()->click();
    const QStringList l = w.lines();
    QCOMPARE(l.size(), 60);
    int unsorted = 0;
    for (int i = 0; i < l.size(); ++i) {
        QCOMPARE(lineNumber(l[i]), i + 1);
        QList<int> nums;
        // The balls start at index 14. The prefix "    1.kolon : " that singleSpinsAndStops builds
        // is 4 + 7 + 3 = 14 characters long.
        for (const QString& s : l[i].mid(14).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            nums << s.toInt();
        QCOMPARE(nums.size(), kBalls);
        // The set size equal to kBalls proves that no number repeats within a column.
        QCOMPARE(QSet<int>(nums.begin(), nums.end()).size(), kBalls);
        if (!std::is_sorted(nums.begin(), nums.end()))
            ++unsorted;
        if (i > 0)
            QVERIFY(l[i].mid(14) != l[i - 1].mid(14)); // no runs of one column
    }
    // With sorting on, no column may be out of order; with it off, at least 41 of the 60 must be.
    if (sort)
        QCOMPARE(unsorted, 0);
    else
        QVERIFY(unsorted > 40);
    // The balls show the last column, and it is the selected line.
    QCOMPARE(w.listView()->currentIndex().row(), 59);
    // The text of ball 5 must be the end of the last line.
    QVERIFY(l.last().endsWith(w.ballText(5)));
}

void TestLotoWindow::enterInCountBoxFills()
{
    LotoWindow& w = *m_w;
    w.batchOption()->setChecked(true);
    w.countBox()->setText(QStringLiteral("3"));
    // Return in the count box fills the list just as a click on the start button does.
    QTest::keyClick(w.countBox(), Qt::Key_Return);
    QCOMPARE(w.lines().size(), 3);
}

void TestLotoWindow::singleSpinsAndStops()
{
    LotoWindow& w = *m_w;
    // With sorting off, the stored line keeps the balls in the order the ball texts show them,
    // which the expected line built below relies on.
    w.sortBox()->setChecked(false);
    w.startButton()->click();
    QVERIFY(w.isSpinning());
    QCOMPARE(w.startButton()->text(), QStringLiteral("&Dur"));
    // While spinning, both options, the count box and the sort box are disabled; only the start
    // button stays usable, so the spin can be stopped.
    for (QWidget* c : {static_cast<QWidget*>(w.singleOption()), static_cast<QWidget*>(w.batchOption()),
                       static_cast<QWidget*>(w.countBox()), static_cast<QWidget*>(w.sortBox())})
        QVERIFY(!c->isEnabled());
    QVERIFY(w.startButton()->isEnabled());
    // The event loop keeps running while the balls spin.
    QTRY_VERIFY(w.ballText(0) != QString());
    w.startButton()->click();
    QVERIFY(!w.isSpinning());
    QCOMPARE(w.startButton()->text(), QStringLiteral("&Başla"));
    QVERIFY(w.sortBox()->isEnabled() && w.countBox()->isEnabled());
    QCOMPARE(w.lines().size(), 1);
    QString shown;
    // Rebuilds the expected line: each ball is right-justified to two characters and joined by two
    // spaces. For example, balls 7 and 23 give " 7  23".
    for (int i = 0; i < kBalls; ++i)
        shown += (i ? QStringLiteral("  ") : QString()) + w.ballText(i).rightJustified(2);
    QCOMPARE(w.lines().first(), QStringLiteral("    1.kolon : ") + shown);
    QCOMPARE(w.listView()->currentIndex().row(), 0);
}

void TestLotoWindow::singleContinuesAfterDeletion()
{
    LotoWindow& w = *m_w;
    for (int i = 0; i < 3; ++i)
        spinOne(w);
    QCOMPARE(lineNumber(w.lines().last()), 3);
    // Selects the middle one of three lines (row 1) and removes it with the Delete key.
    w.listView()->setCurrentIndex(w.listView()->model()->index(1, 0));
    QTest::keyClick(w.listView(), Qt::Key_Delete);
    QCOMPARE(w.lines().size(), 2);
    QCOMPARE(lineNumber(w.lines()[0]), 1);
    QCOMPARE(lineNumber(w.lines()[1]), 3); // the others keep their numbers
    spinOne(w);
    QCOMPARE(lineNumber(w.lines().last()), 4); // never a second 3
    // The new column becomes the selected line; it is the third of the lines left.
    QCOMPARE(w.listView()->currentIndex().row(), 2);
}

void TestLotoWindow::startingKeepsTheOption()
{
    // The focus on "Tek tek" when the controls are disabled must not wander
    // into the count box, which would choose "kolon otomatik".
    LotoWindow& w = *m_w;
    // Focus only behaves as it does in use once the window is shown and active.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.singleOption()->setFocus();
    QTRY_VERIFY(w.singleOption()->hasFocus());
    w.startButton()->click();
    QVERIFY(w.isSpinning());
    QVERIFY(w.singleOption()->isChecked());
    w.startButton()->click();
    QVERIFY(!w.isSpinning());
    QCOMPARE(w.lines().size(), 1);
    w.startButton()->click(); // and again: another column, no message
    QVERIFY(w.isSpinning());
    w.startButton()->click();
    QCOMPARE(w.lines().size(), 2);
    // No message at all: the second start was not taken for a batch fill with a missing count.
    QVERIFY(rec().messages().isEmpty());
}

void TestLotoWindow::optionRules()
{
    LotoWindow& w = *m_w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.countBox()->setFocus();
    QTRY_VERIFY(w.batchOption()->isChecked()); // entering the box chooses it
    w.countBox()->setText(QStringLiteral("12"));
    w.singleOption()->setFocus();
    // Space on the focused option selects it, as a keyboard user would.
    QTest::keyClick(w.singleOption(), Qt::Key_Space);
    QVERIFY(w.singleOption()->isChecked());
    QVERIFY(w.countBox()->text().isEmpty()); // choosing "Tek tek" empties it
    // A mouse click is used here so that the focus move into the box, checked below, comes from
    // choosing the option. QTRY_VERIFY lets the event loop run until that focus change arrives.
    QTest::mouseClick(w.batchOption(), Qt::LeftButton);
    QVERIFY(w.batchOption()->isChecked());
    QTRY_VERIFY(w.countBox()->hasFocus()); // and "kolon otomatik" goes to the box
}

void TestLotoWindow::clearEmptiesList()
{
    spinOne(*m_w);
    spinOne(*m_w);
    m_w->findChild<QPushButton*>(QStringLiteral("sil"))->click();
    QVERIFY(m_w->lines().isEmpty());
    // After clearing, numbering starts at 1 again, unlike after deleting a single line.
    spinOne(*m_w);
    QCOMPARE(lineNumber(m_w->lines().first()), 1);
}

void TestLotoWindow::printEmptyList()
{
    // Printing an empty list gives one plain message, not a question.
    m_w->findChild<QPushButton*>(QStringLiteral("yazdir"))->click();
    QCOMPARE(rec().messages().size(), 1);
    QCOMPARE(rec().lastText(), QStringLiteral("Listede tahmin yok..."));
    QCOMPARE(rec().messages().first().title, QStringLiteral("Hata"));
    QCOMPARE(rec().messages().first().kind, core::RecordingMessenger::Entry::Message);
}

void TestLotoWindow::printAnswers_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes prints") << true;
    QTest::newRow("no prints nothing") << false;
}

void TestLotoWindow::printAnswers()
{
    QFETCH(bool, yes);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("loto.pdf"));
    // The setup callback sends the printer's output to a PDF inside the temporary directory, so
    // the result can be inspected; QTemporaryDir deletes it at the end of the test.
    m_w->setPrinterSetup([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    m_w->batchOption()->setChecked(true);
    m_w->countBox()->setText(QStringLiteral("90")); // more than one page
    m_w->startButton()->click();
    rec().clear();
    rec().answers = {yes ? core::Answer::Yes : core::Answer::No};
    m_w->findChild<QPushButton*>(QStringLiteral("yazdir"))->click();
    QCOMPARE(rec().messages().size(), 1); // the question, and no failure
    QCOMPARE(rec().messages().first().text, QStringLiteral("Listeyi yazdırmak istediğinize emin misiniz ?..."));
    QCOMPARE(rec().messages().first().title, QStringLiteral("Onayla"));
    // A no leaves no file at all.
    QCOMPARE(QFile::exists(pdf), yes);
    if (yes) {
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("/Count 2") || bytes.contains("/Count 3")); // pages follow the lines
    }
}

void TestLotoWindow::printFailure()
{
    // A file name inside a folder that does not exist makes the printing fail.
    m_w->setPrinterSetup([](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QStringLiteral("/nonexistent-folder/loto.pdf"));
    });
    spinOne(*m_w);
    rec().clear();
    m_w->findChild<QPushButton*>(QStringLiteral("yazdir"))->click();
    const auto said = rec().messages();
    // Two entries: said[0] comes before the failure and is not checked, and said[1] must be the
    // failure, shown in the error style.
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[1].text, printFailureText());
    QCOMPARE(said[1].style, int(core::StyleError));
    QCOMPARE(said[1].title, QStringLiteral("Hata"));
}

QTEST_MAIN(TestLotoWindow)
#include "test_lotowindow.moc"
