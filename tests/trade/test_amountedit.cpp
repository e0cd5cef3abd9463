// The amount box's key rules, typed through real key events.

#include "trade/gui/AmountEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using ajanda::trade::AmountEdit;

class TestAmountEdit : public QObject {
    Q_OBJECT

    // Focus goes back and forth between the box and this neighbour.
    std::unique_ptr<QWidget> top;
    AmountEdit* box = nullptr;
    QLineEdit* other = nullptr;

    void focusBox()
    {
        box->setFocus();
        QApplication::processEvents();
    }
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
        other->move(0, 40);
        top->show();
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(top.get()));
    }
    void cleanup() { top.reset(); }

    void keys_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("refusals");
        QTest::newRow("grouped as typed") << true << "1250000" << "1.250.000" << 1250000.0 << 0;
        QTest::newRow("plus appends 000") << true << "12+" << "12.000" << 12000.0 << 0;
        QTest::newRow("plus twice") << true << "1++" << "1.000.000" << 1000000.0 << 0;
        QTest::newRow("decimal comma refused") << true << "12," << "" << 0.0 << 1;
        QTest::newRow("typing goes on after a refusal") << true << "12,5" << "5" << 5.0 << 1;
        QTest::newRow("letters refused") << true << "12a" << "" << 0.0 << 1;
        QTest::newRow("group marks come by themselves") << true << "1.2" << "12" << 12.0 << 0;
        QTest::newRow("leading zeros dropped") << true << "007" << "7" << 7.0 << 0;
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
        box->setGrouped(grouped);
        QSignalSpy refused(box, &AmountEdit::refused);
        focusBox();
        QTest::keyClicks(box, keys);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->value(), value);
        QCOMPARE(refused.count(), refusals);
    }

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

QTEST_MAIN(TestAmountEdit)
#include "test_amountedit.moc"
