// The amount box's key rules, typed through real key events.

#include "core/gui/widgets/AmountEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using ajanda::gui::AmountEdit;

// Each test function, and each data row, gets a freshly shown window from init(), so grouping and
// length limits start from the box's defaults every time. The real key, paste and focus events
// reach AmountEdit as they would for a user.
class TestAmountEdit : public QObject {
    Q_OBJECT

    // Focus goes back and forth between the box and this neighbour.
    std::unique_ptr<QWidget> top;
    // Both pointers are children of top, so `cleanup()` deletes them when it resets top; nothing
    // else deletes them.
    AmountEdit* box = nullptr;
    // The neighbour exists only to take focus away, so the box receives the focus-out event that
    // regroups its text and restores its colour.
    QLineEdit* other = nullptr;

    // `processEvents` delivers the focus-in event before the caller checks anything; the focus
    // test reads the selection and palette right after this returns.
    void focusBox()
    {
        box->setFocus();
        QApplication::processEvents();
    }
    // Moving focus to the neighbour is what makes the box give it up; the event loop must run
    // before the regrouped text can be read.
    void leaveBox()
    {
        other->setFocus();
        QApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        top = std::make_unique<QWidget>();
        box = new AmountEdit(top.get());
        other = new QLineEdit(top.get());
        // Without a layout both children sit at the origin; moving the neighbour down keeps it
        // from covering the box.
        other->move(0, 40);
        top->show();
        top->activateWindow();
        // Focus only changes in an exposed, active window. If exposure times out, the test stops
        // here instead of failing later on focus checks.
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
    }
    // Resetting the window deletes box and other with it; both pointers dangle until the next
    // `init()` sets them again.
    void cleanup() { top.reset(); }

    // The rows expect a refused key to empty the box and emit `refused` once. Typing then starts
    // afresh: "12,5" ends as "5". A typed "." is neither refused nor kept, because the marks are
    // the box's own.
    void keys_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("refusals");
        QTest::newRow("grouped as typed") << true << "1250000" << "1.250.000" << 1250000.0 << 0;
        // `+` multiplies by a thousand: 12 becomes 12000, shown grouped as "12.000". Twice from 1
        // gives 1000000.
        QTest::newRow("plus appends 000") << true << "12+" << "12.000" << 12000.0 << 0;
        QTest::newRow("plus twice") << true << "1++" << "1.000.000" << 1000000.0 << 0;
        QTest::newRow("decimal comma refused") << true << "12," << "" << 0.0 << 1;
        QTest::newRow("typing goes on after a refusal") << true << "12,5" << "5" << 5.0 << 1;
        QTest::newRow("letters refused") << true << "12a" << "" << 0.0 << 1;
        QTest::newRow("group marks come by themselves") << true << "1.2" << "12" << 12.0 << 0;
        QTest::newRow("leading zeros dropped") << true << "007" << "7" << 7.0 << 0;
        // With grouping off the digits stay bare, but `+` and the refusals work the same as in
        // grouped mode.
        QTest::newRow("ungrouped keeps the digits") << false << "1250000" << "1250000" << 1250000.0 << 0;
        QTest::newRow("ungrouped plus") << false << "27+" << "27000" << 27000.0 << 0;
        QTest::newRow("ungrouped comma refused") << false << "12," << "" << 0.0 << 1;
        QTest::newRow("ungrouped letters refused") << false << "x" << "" << 0.0 << 1;
    }
    void keys()
    {
        QFETCH(bool, grouped);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, refusals);
        // Grouping is set before the box gets focus, so the focus-in handling already sees the
        // chosen mode.
        box->setGrouped(grouped);
        // The spy is created before any key is typed, so it counts every refusal the sequence
        // causes.
        QSignalSpy refused(box, &AmountEdit::refused);
        focusBox();
        QTest::keyClicks(box, keys);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->value(), value);
        QCOMPARE(refused.count(), refusals);
    }

    // The caret is tied to the digit before it, not to a character position. After Home and 5, the
    // text "51.234" moves a mark, yet the caret stays at 1, right after the 5. End and Backspace
    // then drop the 4, and 5123 regroups as "5.123".
    void caretStaysAfterItsDigit()
    {
        focusBox();
        QTest::keyClicks(box, "1234");
        QCOMPARE(box->text(), QStringLiteral("1.234"));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, "5");
        QCOMPARE(box->text(), QStringLiteral("51.234"));
        QCOMPARE(box->cursorPosition(), 1);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("5.123"));
    }

    // Every amount goes in up to the box's limit, whatever the grouping
    // does meanwhile: typed one digit at a time, pasted, corrected in the
    // middle. `steps` is a list of actions: digits and "+" or "," typed,
    // "<" Backspace, ">" Delete, "h" Home, "e" End, "l" left, "r" right, "v" paste of
    // the clipboard. `texts` is the text after each action; `caret` where
    // the caret ends.
    void editing_data()
    {
        // Each row gives a length limit and a start typed before the steps. It also gives the
        // clipboard text for "v", the expected text after every step, and the final value and
        // caret.
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("caret");
        // 32767 is QLineEdit's default maximum length, so these rows run in practice without a
        // limit.
        const int none = 32767;
        // The caret ends at 11, the length of "123.456.789": it follows the last digit however
        // many marks are added.
        QTest::newRow("one to nine digits")
            << none << "" << "" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}
            << QStringList{"1", "12", "123", "1.234", "12.345", "123.456", "1.234.567", "12.345.678", "123.456.789"}
            << 123456789.0 << 11;
        QTest::newRow("paste") << none << "" << "1234567" << QStringList{"v"} << QStringList{"1.234.567"} << 1234567.0
                               << 9;
        // The three pasted digits go in front of "12", giving 34512 shown as "34.512". The caret
        // sits after "34.5", at 4: three digits plus one mark.
        QTest::newRow("paste into the middle") << none << "12" << "345" << QStringList{"h", "v"}
                                               << QStringList{"12", "34.512"} << 34512.0 << 4;
        // Three Right presses from Home put the caret after "1.2", at 3. A 9 typed there gives
        // 12934, shown as "12.934", with the caret after the 9 at 4.
        QTest::newRow("digit in the middle") << none << "1234" << "" << QStringList{"h", "r", "r", "r", "9"}
                                             << QStringList{"1.234", "1.234", "1.234", "1.234", "12.934"} << 12934.0
                                             << 4;
        QTest::newRow("fifth digit after the first") << none << "1234" << "" << QStringList{"h", "r", "5"}
                                                     << QStringList{"1.234", "1.234", "15.234"} << 15234.0 << 2;
        // End and two Left presses put the caret before "45". Backspace removes the 3, and 1245
        // shows as "1.245" with the caret after "1.2", at 3.
        QTest::newRow("backspace in the middle") << none << "12345" << "" << QStringList{"e", "l", "l", "<"}
                                                 << QStringList{"12.345", "12.345", "12.345", "1.245"} << 1245.0 << 3;
        // With the caret just after the mark in "12.|345", Backspace skips the mark and removes
        // the 2. This gives "1.345" with the caret after the 1.
        QTest::newRow("backspace after a group mark") << none << "12345" << "" << QStringList{"h", "r", "r", "r", "<"}
                                                      << QStringList{"12.345", "12.345", "12.345", "12.345", "1.345"}
                                                      << 1345.0 << 1;
        // With the caret just before the mark in "12|.345", Delete skips the mark and removes the
        // 3. The two digits before the caret stay, so it lands at 3 in "1.245".
        QTest::newRow("delete before a group mark") << none << "12345" << "" << QStringList{"h", "r", "r", ">"}
                                                    << QStringList{"12.345", "12.345", "12.345", "1.245"} << 1245.0
                                                    << 3;
        QTest::newRow("plus appends 000") << none << "12345" << "" << QStringList{"+"} << QStringList{"12.345.000"}
                                          << 12345000.0 << 10;
        QTest::newRow("comma refused") << none << "12345" << "" << QStringList{","} << QStringList{""} << 0.0 << 0;
        // A limit of 15 characters holds 12 grouped digits.
        QTest::newRow("up to the limit") << 15 << "12345678901" << "" << QStringList{"2", "3"}
                                         << QStringList{"123.456.789.012", "123.456.789.012"} << 123456789012.0
                                         << 15;
        // 18 digits fill 23 of 24 characters; a 19th would need 25.
        QTest::newRow("not cut short at the limit")
            << 24 << "123456789012345678" << "" << QStringList{"9"}
            << QStringList{"123.456.789.012.345.678"} << 123456789012345678.0 << 23;
        // Thirteen digits would group to 17 characters, over the limit of 15, so the whole paste
        // is turned down. Nothing is inserted and the caret stays at 0.
        QTest::newRow("paste too long for the limit") << 15 << "" << "1234567890123" << QStringList{"v"}
                                                      << QStringList{""} << 0.0 << 0;
    }
    void editing()
    {
        QFETCH(int, maxLength);
        QFETCH(QString, start);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, texts);
        QFETCH(double, value);
        QFETCH(int, caret);
        // The limit is set before the start text is typed, so the start text is subject to it too.
        box->setMaxLength(maxLength);
        focusBox();
        if (!start.isEmpty())
            QTest::keyClicks(box, start);
        if (!clipboard.isEmpty())
            QApplication::clipboard()->setText(clipboard);
        for (int i = 0; i < steps.size(); ++i) {
            const QString& step = steps.at(i);
            // Letters stand for navigation and editing keys; any other step string is typed as
            // ordinary characters.
            if (step == "<")
                QTest::keyClick(box, Qt::Key_Backspace);
            else if (step == ">")
                QTest::keyClick(box, Qt::Key_Delete);
            else if (step == "h")
                QTest::keyClick(box, Qt::Key_Home);
            else if (step == "e")
                QTest::keyClick(box, Qt::Key_End);
            else if (step == "l")
                QTest::keyClick(box, Qt::Key_Left);
            else if (step == "r")
                QTest::keyClick(box, Qt::Key_Right);
            else if (step == "v")
                QTest::keySequence(box, QKeySequence::Paste);
            else
                QTest::keyClicks(box, step);
            // The failure message names the step by its 1-based number and shows the text actually
            // reached.
            QVERIFY2(box->text() == texts.at(i),
                     qPrintable(QString("after step %1 (%2): \"%3\"").arg(i + 1).arg(step, box->text())));
        }
        QCOMPARE(box->value(), value);
        QCOMPARE(box->cursorPosition(), caret);
    }

    // The rate boxes of the money pages are plain line edits that group as
    // they are typed through the same two helpers.
    void groupingHelpers_data()
    {
        // Each row gives a text and whether `isTypedAmount` accepts it. Every accepted row holds
        // the digits 12345 in some arrangement.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("amount");
        QTest::newRow("regrouped mid-way") << "1.2345" << true;
        QTest::newRow("marks anywhere") << "1.2.3.4.5" << true;
        QTest::newRow("plain") << "12345" << true;
        QTest::newRow("comma") << "12,5" << false;
        QTest::newRow("letter") << "12a" << false;
        QTest::newRow("marks only") << "." << false;
    }
    // The two static helpers work on any QLineEdit. `regroup` returns true for every row here,
    // amounts or not. It returns false only when the grouped text would exceed the edit's maximum
    // length, and then it leaves the text alone.
    void groupingHelpers()
    {
        QFETCH(QString, text);
        QFETCH(bool, amount);
        QCOMPARE(AmountEdit::isTypedAmount(text), amount);
        QLineEdit plain;
        plain.setMaxLength(15);
        plain.setText(text);
        // With the caret at the end, the regrouped caret is expected at 6, the end of "12.345".
        plain.setCursorPosition(text.size());
        QCOMPARE(AmountEdit::regroup(&plain), true);
        if (amount) {
            QCOMPARE(plain.text(), QStringLiteral("12.345"));
            QCOMPARE(plain.cursorPosition(), 6);
        }
        // "12345" grouped is "12.345", six characters, which a limit of five cannot hold.
        plain.setMaxLength(5);
        plain.setText(QStringLiteral("12345"));
        QCOMPARE(AmountEdit::regroup(&plain), false); // "12.345" does not fit
        QCOMPARE(plain.text(), QStringLiteral("12345"));
    }

    // Zero is shown while focused but left empty on focus-out, in both modes. An ungrouped value
    // keeps its decimal comma.
    void focus_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("shown");   // before the focus arrives
        QTest::addColumn<QString>("focused"); // while the box has it
        QTest::addColumn<QString>("left");    // after it leaves
        QTest::newRow("grouped value") << true << "1.250.000" << "1250000" << "1.250.000";
        QTest::newRow("zero becomes empty") << true << "0" << "0" << "";
        QTest::newRow("ungrouped zero") << false << "0" << "0" << "";
        QTest::newRow("ungrouped value") << false << "270,5" << "270,5" << "270,5";
    }
    // The box is unfocused before `setText`, so only the following focus-in turns "1.250.000" into
    // bare digits. It selects them all and colours the base yellow; leaving regroups the text and
    // sets the base back to white.
    void focus()
    {
        QFETCH(bool, grouped);
        QFETCH(QString, shown);
        QFETCH(QString, focused);
        QFETCH(QString, left);
        box->setGrouped(grouped);
        leaveBox();
        box->setText(shown);
        focusBox();
        QCOMPARE(box->text(), focused);
        QCOMPARE(box->selectedText(), focused);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::yellow));
        leaveBox();
        QCOMPARE(box->text(), left);
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // Enter reaches the QLineEdit `returnPressed` signal exactly once. `setValue` writes the
    // grouped text "1.250.000" or, ungrouped, "270,5" with a decimal comma. The static `grouped`
    // marks only the whole part and returns non-numeric text unchanged.
    void enterAndValues()
    {
        QSignalSpy enter(box, &QLineEdit::returnPressed);
        focusBox();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);
        box->setValue(1250000);
        QCOMPARE(box->text(), QStringLiteral("1.250.000"));
        box->setGrouped(false);
        box->setValue(270.5);
        QCOMPARE(box->text(), QStringLiteral("270,5"));
        QCOMPARE(box->value(), 270.5);
        QCOMPARE(AmountEdit::grouped(QStringLiteral("1234567,5")), QStringLiteral("1.234.567,5"));
        QCOMPARE(AmountEdit::grouped(QStringLiteral("abc")), QStringLiteral("abc"));
    }
};

// A full QApplication is needed because the tests create and show widgets.
QTEST_MAIN(TestAmountEdit)
#include "test_amountedit.moc"
