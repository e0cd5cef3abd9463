// The "Hatırlatılacak işler" window driven through its real widgets,
// offscreen, with a recording messenger, a fixed clock and the pop-up menus
// answered by the test.

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "reminders/Reminders.h"
#include "reminders/gui/CategoryDialog.h"
#include "reminders/gui/ReminderListModel.h"
#include "reminders/gui/RemindersWindow.h"
#include "support/AgendaFixture.h"
#include "support/FocusWalk.h"
#include "core/gui/widgets/RecordListView.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;
using core::Answer;
using core::RecordingMessenger;

namespace {

// The message the window gives when a command finds no rows to work on; showNeedsRows and the
// searches with no match compare the messenger's last text against it.
const QString kNoRecord = QStringLiteral("Düzeltilecek, silinecek, listelenecek veya raporlanacak kayıt bulunamadı...");

} // namespace

// Each private slot runs between init and cleanup, so every test gets a new fixture, an empty
// reminder table, fresh settings, a fresh menu chooser and a new window.
class TestRemindersWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Points into the messenger owned by fx. It is valid only between init and cleanup, and it is
    // cleared before the fixture is reset.
    RecordingMessenger* rec = nullptr;
    // A QPointer becomes null if the window deletes itself, so the delete in cleanup is harmless
    // in that case and when open was never called.
    QPointer<RemindersWindow> w;
    // The menu names the chooser was asked for, in the order the window asked.
    QStringList menusOpened;
    // Queued menu answers, used front first; once the queue is empty the chooser answers -1.
    QList<int> menuAnswers;
    // Every date that put and the expectations use is counted from this day, and init sets the
    // clock to it at 10:30.
    const QDate today{2001, 3, 15}; // a Thursday

    // Builds a new ReminderBook over the application database on each call, so each read sees what
    // the window has written by then.
    ReminderBook book() const { return ReminderBook(core::app().jetDatabase); }

    // Writes a row straight into the table without going through the window. birlestir is filled
    // from joinedText of the same date, time and text, so it matches the other columns. The
    // category defaults to 1, and a null QVariant leaves it empty.
    qint64 put(const QDate& tarih, const QString& saat, const QString& text, const QVariant& kategori = 1)
    {
        core::app().jetDatabase.execute(
            QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, ?)"),
            {tarih, saat, text, joinedText(tarih, saat, text), kategori});
        // Read straight after the insert, so it is this row's rowid. Tests use it later to find
        // the row again.
        return core::app().jetDatabase.lastInsertRowId();
    }
    // Returns nullptr when the window is never exposed, so QVERIFY(open()) fails the test.
    // processEvents lets work queued while the window was shown run before any check.
    RemindersWindow* open()
    {
        w = new RemindersWindow;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        QApplication::processEvents();
        return w;
    }
    // Finds the button by objectName and insists that it is enabled. A click on a disabled command
    // then fails the test instead of doing nothing. On a failed check QVERIFY2 returns from this
    // helper and records the failure.
    void click(const char* name)
    {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QVERIFY2(b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The box gets focus first, so it is the focus widget, as it would be when the user types.
    void typeText(const QString& text)
    {
        w->textBox()->setFocus();
        w->textBox()->setPlainText(text); // QTest types ASCII only
    }
    // The text of every grid row in the model's order. Tests compare the order as well as the
    // contents.
    QStringList gridTexts() const
    {
        QStringList out;
        for (int i = 0; i < w->gridModel()->rowCount(); ++i)
            out << w->gridModel()->rowAt(i)->notlar;
        return out;
    }
    // The same reading for any ReminderListModel, such as the done page or the icon page.
    QStringList itemTexts(ReminderListModel* m) const
    {
        QStringList out;
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->rowAt(i)->notlar;
        return out;
    }
    // Clicks the centre of the row's cell in column 2 through the viewport, so the selection goes
    // through the view's own mouse handling. The grid is focused first, as it would be after a
    // user's click.
    void selectGridRow(int row)
    {
        w->grid()->setFocus();
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {},
                          w->grid()->visualRect(w->gridModel()->index(row, 2)).center());
        QApplication::processEvents();
    }
    // The form as the user fills it.
    void fill(const QDate& date, const QTime& time, const QString& text, int category = 1)
    {
        w->monthView()->setSelectedDate(date);
        w->timeEdit()->setTime(time);
        typeText(text);
        w->categoryBox()->setCurrentIndex(category - 1);
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for each test, with the clock fixed at 10:30 on today.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(today, QTime(10, 30)),
                                                   .noShippedFiles = true,
                                                   .strictRegistry = true,
                                                   .authorityPrompt = true});
        rec = &fx->messages();
        menusOpened.clear();
        menuAnswers.clear();
        // The chooser is static on RemindersWindow and captures this. cleanup therefore replaces
        // it with an empty function before the test object could outlive it.
        RemindersWindow::setMenuChooser([this](const QString& menu) {
            menusOpened << menu;
            return menuAnswers.isEmpty() ? -1 : menuAnswers.takeFirst();
        });
        // No today's tasks window pops up in these tests.
        core::Settings().set(core::keys::ReminderForm, false);
    }
    void cleanup()
    {
        // The window is destroyed while the fixture it was built on still exists; the fixture is
        // reset last.
        delete w;
        RemindersWindow::setMenuChooser({});
        rec = nullptr;
        fx.reset();
    }

    // ------------------------------------------------------------ opening and views

    void opensOnFullList_data()
    {
        // showall is the ShowAllDone value to set, where a null string means the key is left
        // unset. grid is the expected grid order.
        QTest::addColumn<QString>("showall");
        QTest::addColumn<QStringList>("grid");
        QTest::newRow("default") << QString() << QStringList{"a", "b"};
        QTest::newRow("1") << "1" << QStringList{"a", "b"};
        QTest::newRow("any other value") << "evet" << QStringList{"a", "b"};
        // Only "0" brings the done row into the grid. Empty, "1" and any other text hide it.
        QTest::newRow("0") << "0" << QStringList{"a", "done", "b"};
    }
    void opensOnFullList()
    {
        QFETCH(QString, showall);
        QFETCH(QStringList, grid);
        // QString() from the default row is null, so that row never sets the key.
        if (!showall.isNull())
            core::Settings().set(core::keys::ShowAllDone, showall);
        // This row is inserted first but listed last, so the grid orders rows by date and time,
        // not by insertion.
        put(today.addDays(1), QStringLiteral("09:00"), QStringLiteral("b"), QVariant()); // empty category
        put(today, QStringLiteral("08:00"), QStringLiteral("a"), 5);
        put(today, QStringLiteral("08:30"), QStringLiteral("done"), kDone);
        QVERIFY(open());
        QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::Reminders)));
        QCOMPARE(gridTexts(), grid);
        QCOMPARE(w->grid()->currentIndex().row(), 0);
        QVERIFY(w->currentRow());
        QCOMPARE(w->currentRow()->notlar, QStringLiteral("a"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Hatırlatılacak işler"));
        QCOMPARE(w->dateCaption()->text(), QStringLiteral("15 Mart 2001"));
        // With the clock at 10:30, the time box starts at 11:00.
        QCOMPARE(w->timeEdit()->time(), QTime(11, 0));
        QCOMPARE(w->categoryBox()->count(), 92);
        QCOMPARE(w->countBox()->text(), QStringLiteral("12"));
        QCOMPARE(w->unitBox()->currentText(), QStringLiteral("ay"));

        // The tree: the categories present, a category's rows read when it
        // is opened; a row without a category sits under 1.
        w->pages()->setCurrentIndex(RemindersWindow::TreePage);
        QTreeWidget* tree = w->tree();
        QStringList roots;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            roots << tree->topLevelItem(i)->text(0);
        // Root order is the no-category node, then the done node (only when ShowAllDone is "0"),
        // then the names of the categories in use. Category 5 is at index 4 of the zero-based name
        // list.
        QStringList expectedRoots{QStringLiteral("<Kategori dışı>")};
        if (showall == QLatin1String("0"))
            expectedRoots << QStringLiteral("Yapıldı");
        expectedRoots << book().categoryNames().at(4);
        QCOMPARE(roots, expectedRoots);
        // A category's rows are read only when its node is expanded: no children before
        // expandItem, one child after it.
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        tree->expandItem(tree->topLevelItem(0));
        QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
        // A child's text is the date as dd.MM.yyyy, the time and the note, joined by " - ".
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("16.03.2001 - 09:00 - b"));

        // The done list shows only done rows, whatever the setting.
        w->pages()->setCurrentIndex(RemindersWindow::DonePage);
        // The done page ignores ShowAllDone and lists only rows in kDone.
        QCOMPARE(itemTexts(w->doneModel()), QStringList{"done"});
        w->pages()->setCurrentIndex(RemindersWindow::IconPage);
        // The icon page follows the grid's listing for every setting value.
        QCOMPARE(itemTexts(w->iconModel()), grid);
    }

    // Every item carries its row: two rows with the same date, time, text
    // and category each load themselves.
    void itemsCarryTheirRow()
    {
        // Two rows that are identical in every column except rowid. A lookup by content could not
        // tell them apart.
        const qint64 a = put(today, QStringLiteral("10:00"), QStringLiteral("aynı"), 3);
        const qint64 b = put(today, QStringLiteral("10:00"), QStringLiteral("aynı"), 3);
        QVERIFY(open());
        w->pages()->setCurrentIndex(RemindersWindow::IconPage);
        QListView* list = w->iconList();
        QCOMPARE(w->iconModel()->rowCount(), 2);
        // Clicking the second item must load b and clicking the first must load a, so each item
        // resolves to its own rowid.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(w->iconModel()->index(1, 0)).center());
        QCOMPARE(w->currentRow()->rowid, b);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(w->iconModel()->index(0, 0)).center());
        QCOMPARE(w->currentRow()->rowid, a);
    }

    void pagesEnableTheirCommands_data()
    {
        // page is a RemindersWindow page index. disabled is the sorted list of object names of
        // buttons expected to be disabled, and every other button must be enabled.
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("grid") << int(RemindersWindow::GridPage) << QStringList{"rapor"};
        QTest::newRow("done list") << int(RemindersWindow::DonePage)
                                   << QStringList{"goster", "imle", "rapor"};
        QTest::newRow("holidays") << int(RemindersWindow::HolidayPage)
                                  << QStringList{"duzelt", "goster", "imle", "kaydet", "rapor", "sil", "tumu",
                                                 "yeni"};
    }
    void pagesEnableTheirCommands()
    {
        QFETCH(int, page);
        QFETCH(QStringList, disabled);
        QVERIFY(open());
        w->pages()->setCurrentIndex(page);
        QStringList off;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (!b->isEnabled())
                off << b->objectName();
        // Sorting makes the comparison independent of the order findChildren returns.
        off.sort();
        QCOMPARE(off, disabled);
    }

    void tabFollowsTheLayout()
    {
        QVERIFY(open());
        w->findChild<QPushButton*>(QStringLiteral("bugun"))->setFocus();
        const QList<QWidget*> boxes{w->findChild<QPushButton*>(QStringLiteral("bugun")),
                                    w->timeEdit(),
                                    w->textBox(),
                                    w->categoryBox(),
                                    w->periodicBox(),
                                    w->countBox(),
                                    w->unitBox(),
                                    w->findChild<QPushButton*>(QStringLiteral("kaydet")),
                                    w->findChild<QPushButton*>(QStringLiteral("kapat"))};
        // Focus starts on the "bugun" button. The names tabWalk reports must equal the boxes'
        // object names in this order.
        QCOMPARE(testkit::tabWalk(w, boxes, 80), testkit::objectNames(boxes));
    }

    // ------------------------------------------------------------ the text box

    void textBoxTakesOneLineOf230()
    {
        QVERIFY(open());
        w->textBox()->setFocus();
        // Return is not taken into the text, so the box holds a single line.
        QTest::keyClicks(w->textBox(), QStringLiteral("ab"));
        QTest::keyClick(w->textBox(), Qt::Key_Return);
        QTest::keyClicks(w->textBox(), QString(240, QLatin1Char('x')));
        // The box stops at 230 characters: the 2 typed first plus 228 of the 240 x's.
        QCOMPARE(w->textBox()->toPlainText(), QStringLiteral("ab") + QString(228, QLatin1Char('x')));
        w->textBox()->setFocus();
        // The box's base colour is yellow while it has focus and white after focus leaves it.
        QCOMPARE(w->textBox()->palette().color(QPalette::Base), QColor(Qt::yellow));
        w->countBox()->setFocus();
        QCOMPARE(w->textBox()->palette().color(QPalette::Base), QColor(Qt::white));
        // Focusing a periodic control ticks the box.
        QVERIFY(w->periodicBox()->isChecked());
    }

    // ------------------------------------------------------------ saving

    void savesWithWeekendCopies()
    {
        // Both settings are on. A date that falls on a weekend then also gets a copy on the Friday
        // before and on the Monday after.
        core::Settings().set(core::keys::RemindMonday, true);
        core::Settings().set(core::keys::RemindFriday, true);
        QVERIFY(open());
        // The chosen day is a Saturday, two days after today. The copies land one day earlier and
        // two days later, and the day itself keeps the plain text.
        fill(QDate(2001, 3, 17), QTime(9, 5), QStringLiteral("Vergi"), 7);
        click("kaydet");
        QStringList got;
        for (const Reminder& r : book().rows(Filter::everything()))
            got << r.tarih.toString(Qt::ISODate) + QLatin1Char('|') + r.saat + QLatin1Char('|') + r.notlar
                       + QLatin1Char('|') + QString::number(r.kategori);
        // Only the copies carry " ( Tarih= dd.MM.yyyy )" with the chosen day. All three keep the
        // time and category 7, and rows come back in date order.
        QCOMPARE(got, (QStringList{"2001-03-16|09:05|Vergi ( Tarih= 17.03.2001 )|7", "2001-03-17|09:05|Vergi|7",
                                   "2001-03-19|09:05|Vergi ( Tarih= 17.03.2001 )|7"}));
        // A successful save empties the text box, reloads the grid and shows no message.
        QCOMPARE(w->textBox()->toPlainText(), QString());
        QCOMPARE(w->gridModel()->rowCount(), 3);
        QVERIFY(rec->messages().isEmpty());
    }

    void savesAMonthlySeries()
    {
        QVERIFY(open());
        // Starts on the 31st of a month, and the next month is a leap February.
        fill(QDate(2004, 1, 31), QTime(9, 0), QStringLiteral("Kira"));
        w->periodicBox()->setChecked(true);
        w->countBox()->setText(QStringLiteral("3"));
        click("kaydet");
        QStringList got;
        for (const Reminder& r : book().rows(Filter::everything()))
            got << r.tarih.toString(Qt::ISODate);
        // The second row clamps to the 29th, and the third is back on the 31st. Each date is
        // counted from the first day, not from the row before it; otherwise the third would be the
        // 29th.
        QCOMPARE(got, (QStringList{"2004-01-31", "2004-02-29", "2004-03-31"}));
        // A successful save unticks the periodic box.
        QVERIFY(!w->periodicBox()->isChecked());
    }

    // A count that is not a whole number from 1 to 99 is refused with the
    // count message; nothing is written and the form stays as typed.
    void badCountIsRefused_data()
    {
        // Empty, zero, a zero written with two digits, a negative number and letters are all
        // refused the same way.
        QTest::addColumn<QString>("count");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("double zero") << "00";
        QTest::newRow("negative") << "-1";
        QTest::newRow("letters") << "ab";
    }
    void badCountIsRefused()
    {
        QFETCH(QString, count);
        QVERIFY(open());
        fill(today, QTime(9, 0), QStringLiteral("Kira"));
        w->periodicBox()->setChecked(true);
        w->countBox()->setText(count);
        click("kaydet");
        QCOMPARE(rec->lastText(),
                 QStringLiteral("Lütfen hatırlatılacak süre kutucuğuna geçerli değer girin.(1 ile 99 arası)"));
        QCOMPARE(book().count(Filter::everything()), 0);
        QCOMPARE(w->textBox()->toPlainText(), QStringLiteral("Kira"));
        // After the refusal the count box has focus, so the user can retype the count there.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->countBox()));
    }

    void emptyTextIsRefused()
    {
        QVERIFY(open());
        // Text made only of spaces counts as no text.
        fill(today, QTime(9, 0), QStringLiteral("   "));
        click("kaydet");
        QCOMPARE(rec->lastText(), QStringLiteral("Hatırlatılmasını istediğiniz işi yazmadınız..."));
        QCOMPARE(rec->messages().last().title, QStringLiteral("Bilgi giris hatası"));
        QCOMPARE(book().count(Filter::everything()), 0);
    }

    // ------------------------------------------------------------ correcting

    // Categories 39 and 40 both have an empty name: moving a row from one
    // to the other is a change.
    void correctsOneRow()
    {
        // Same text, one month apart, both in category 39. Only the selected row may change.
        const qint64 a = put(today, QStringLiteral("10:00"), QStringLiteral("Kira"), 39);
        const qint64 other = put(today.addMonths(1), QStringLiteral("10:00"), QStringLiteral("Kira"), 39);
        QVERIFY(open());
        selectGridRow(0);
        QCOMPARE(w->textBox()->toPlainText(), QStringLiteral("Kira"));
        w->categoryBox()->setCurrentIndex(39); // 40
        // Answer 0 of this menu corrects only the selected row. The confirmation below defaults to
        // No, and the queued Yes accepts it.
        menuAnswers << 0;
        rec->answers << Answer::Yes;
        click("duzelt");
        QCOMPARE(menusOpened, QStringList{"unutmenu2"});
        QCOMPARE(rec->messages().last().title, QStringLiteral("Değiştirmeyi onayla"));
        QCOMPARE(rec->messages().last().defaultAnswer, Answer::No);
        QCOMPARE(book().row(a)->kategori, 40);
        // The other row with the same text keeps category 39.
        QCOMPARE(book().row(other)->kategori, 39);

        // Nothing changed now.
        menuAnswers << 0;
        // The form now matches the stored row, so the command stops with a message instead of
        // writing.
        click("duzelt");
        QCOMPARE(rec->lastText(), QStringLiteral("Kayıtta değişiklik yapmadınız..."));
    }

    void correctsASeries()
    {
        // a and c share the text and the category but differ in date and time. b has the same text
        // and is done.
        const qint64 a = put(today, QStringLiteral("10:00"), QStringLiteral("Kira"), 4);
        const qint64 b = put(today.addMonths(1), QStringLiteral("10:00"), QStringLiteral("Kira"), kDone);
        const qint64 c = put(today.addMonths(2), QStringLiteral("11:00"), QStringLiteral("Kira"), 4);
        // ShowAllDone "0" lists the done row in the grid as well. Row 0 is still a, the earliest.
        core::Settings().set(core::keys::ShowAllDone, QStringLiteral("0"));
        QVERIFY(open());
        selectGridRow(0);
        typeText(QStringLiteral("Kira öde"));
        w->timeEdit()->setTime(QTime(8, 0));
        // Answer 1 of the correction menu corrects the series. The first message is the
        // confirmation, and its text counts 2 rows.
        menuAnswers << 1;
        rec->answers << Answer::Yes;
        click("duzelt");
        QCOMPARE(rec->messages()[0].title, QStringLiteral("Seri Kayıt Düzeltmeyi onayla"));
        QVERIFY(rec->messages()[0].text.contains(QStringLiteral("Toplam : 2 adet kayıt değiştirilecek...")));
        QCOMPARE(rec->lastText(), QStringLiteral("Seri kayıt Düzeltme işlemi başarıyla tamamlandı..."));
        QCOMPARE(book().row(a)->notlar, QStringLiteral("Kira öde"));
        QCOMPARE(book().row(a)->saat, QStringLiteral("08:00"));
        // The series correction leaves b in kDone on its own date, and c keeps its old text.
        QCOMPARE(book().row(b)->kategori, kDone);
        QCOMPARE(book().row(b)->tarih, today.addMonths(1));
        QCOMPARE(book().row(c)->notlar, QStringLiteral("Kira"));
    }

    // A refused authority password stops correcting and deleting before
    // their menus.
    void refusedAuthorityStops_data()
    {
        // command is the button's object name. deleting picks which authority setting is turned
        // on.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("correct") << "duzelt" << false;
        QTest::newRow("delete") << "sil" << true;
    }
    void refusedAuthorityStops()
    {
        QFETCH(QString, command);
        QFETCH(bool, deleting);
        core::app().authorityPassword = QStringLiteral("patron");
        // Deleting is guarded by AuthorityCorrectErase2 and correcting by AuthorityCorrectErase.
        core::Settings().set(deleting ? core::keys::AuthorityCorrectErase2 : core::keys::AuthorityCorrectErase, true);
        const qint64 a = put(today, QStringLiteral("10:00"), QStringLiteral("Kira"), 1);
        QVERIFY(open());
        selectGridRow(0);
        typeText(QStringLiteral("Kira değişti"));
        menuAnswers << 0;
        rec->answers << Answer::Yes;
        // A refused password gives exactly one prompt. No menu opens, no message is shown and the
        // row keeps its text.
        fx->authorityAnswers << false;
        click(command.toLatin1().constData());
        QCOMPARE(fx->authorityPrompts(), 1);
        QVERIFY(menusOpened.isEmpty());
        QVERIFY(rec->messages().isEmpty());
        QCOMPARE(book().row(a)->notlar, QStringLiteral("Kira"));

        // The 0 and the Yes queued for the first attempt are still unused, so the second attempt
        // takes them once the password is accepted and its menu opens.
        fx->authorityAnswers << true;
        click(command.toLatin1().constData());
        QCOMPARE(menusOpened.size(), 1);
    }

    // ------------------------------------------------------------ deleting

    void deletes_data()
    {
        // entry is the answer to the delete menu, left is the sorted notes expected to remain, and
        // question is part of the confirmation text.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("question");
        QTest::newRow("the row") << 0 << QStringList{"Kira", "Başka", "yapıldı"}
                                 << "Bu kaydı TAMAMEN silmek istediğinize emin misiniz ?..";
        // Entry 1 deletes both Kira rows, and the confirmation counts 2 of them.
        QTest::newRow("the series") << 1 << QStringList{"Başka", "yapıldı"} << "(Toplam 2 adet kayıt silinecektir.)";
        QTest::newRow("done rows") << 2 << QStringList{"Kira", "Kira", "Başka"}
                                   << "Yapıldı olarak imlenen tüm kayıtlar silinecek...";
    }
    void deletes()
    {
        QFETCH(int, entry);
        QFETCH(QStringList, left);
        QFETCH(QString, question);
        // The two Kira rows share their text on different days and at different times and form the
        // series. The done row is hidden from the grid by default, so grid row 0 is today's 10:00
        // Kira.
        put(today, QStringLiteral("10:00"), QStringLiteral("Kira"), 1);
        put(today.addDays(3), QStringLiteral("12:00"), QStringLiteral("Kira"), 1);
        put(today.addDays(1), QStringLiteral("10:00"), QStringLiteral("Başka"), 1);
        put(today, QStringLiteral("09:00"), QStringLiteral("yapıldı"), kDone);
        QVERIFY(open());
        selectGridRow(0);
        menuAnswers << entry;
        rec->answers << Answer::Yes;
        click("sil");
        QCOMPARE(menusOpened, QStringList{"unutmenu"});
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages()[0].title, QStringLiteral("Kayıt silmeyi onayla"));
        QVERIFY2(rec->messages()[0].text.contains(question), qPrintable(rec->messages()[0].text));
        QCOMPARE(rec->messages()[0].defaultAnswer, Answer::No);
        QStringList got;
        for (const Reminder& r : book().rows(Filter::everything()))
            got << r.notlar;
        // Both lists are sorted, so only which rows remain is compared, not their order.
        got.sort();
        left.sort();
        QCOMPARE(got, left);
        // The form is cleared after a delete.
        QCOMPARE(w->textBox()->toPlainText(), QString());
    }

    void deleteOnTreeNeedsARow()
    {
        put(today, QStringLiteral("10:00"), QStringLiteral("Kira"), 1);
        QVERIFY(open());
        w->pages()->setCurrentIndex(RemindersWindow::TreePage);
        // A top-level tree item is a category node, not a row, so delete asks for a row and does
        // nothing else.
        w->tree()->setCurrentItem(w->tree()->topLevelItem(0));
        click("sil");
        QCOMPARE(rec->lastText(), QStringLiteral("Lütfen silinecek kaydı seçin..."));
        QVERIFY(menusOpened.isEmpty());
        QCOMPARE(book().count(Filter::everything()), 1);
    }

    // ------------------------------------------------------------ done

    void marksDone()
    {
        const qint64 a = put(today, QStringLiteral("10:00"), QStringLiteral("Kira"), 1);
        QVERIFY(open());
        selectGridRow(0);
        // Entry 0 of the done menu marks the selected row done without any message.
        menuAnswers << 0;
        click("imle");
        QCOMPARE(menusOpened, QStringList{"unutmenu4"});
        QCOMPARE(book().row(a)->kategori, kDone);
        QVERIFY(rec->messages().isEmpty());
        menuAnswers << 0;
        // Marking the same row again is answered with a message that it is already done.
        click("imle");
        QCOMPARE(rec->lastText(), QStringLiteral("Bu kayıt zaten yapıldı olarak imlenmiş..."));
    }

    void marksEveryPastRowDone()
    {
        // A row from yesterday with no category, and one at the very start of today. The clock is
        // at 10:30, yet only the earlier day counts as past.
        const qint64 past = put(today.addDays(-1), QStringLiteral("10:00"), QStringLiteral("dün"), QVariant());
        const qint64 now = put(today, QStringLiteral("00:00"), QStringLiteral("bugün"), 1);
        QVERIFY(open());
        // Entry 1 marks every past undone row, after a confirmation titled "Onayla". The grid then
        // hides the row it marked.
        menuAnswers << 1;
        rec->answers << Answer::Yes;
        click("imle");
        QCOMPARE(rec->messages()[0].title, QStringLiteral("Onayla"));
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Bugüne kadar yapılmayan tüm işleriniz")));
        QCOMPARE(book().row(past)->kategori, kDone);
        QCOMPARE(book().row(now)->kategori, 1);
        QCOMPARE(gridTexts(), QStringList{"bugün"});

        // With no past undone rows left, the same command only answers with a message.
        rec->clear();
        menuAnswers << 1;
        rec->answers << Answer::Yes;
        click("imle");
        QCOMPARE(rec->lastText(), QStringLiteral("Bugüne kadar yapılmamış işiniz yok..."));
    }

    // ------------------------------------------------------------ showing and searching

    void showsAPeriod()
    {
        // One row tomorrow and one 40 days away.
        put(today.addDays(1), QStringLiteral("10:00"), QStringLiteral("yarın"), 1);
        put(today.addDays(40), QStringLiteral("10:00"), QStringLiteral("sonra"), 1);
        QVERIFY(open());
        // Entry 1 of the show menu lists tomorrow's row but not the later one. The text box then
        // shows that row's text.
        menuAnswers << 1;
        click("goster");
        QCOMPARE(menusOpened, QStringList{"unutmenu3"});
        QCOMPARE(gridTexts(), QStringList{"yarın"});
        QCOMPARE(w->textBox()->toPlainText(), QStringLiteral("yarın"));
        // The other pages follow the same listing.
        w->pages()->setCurrentIndex(RemindersWindow::IconPage);
        QCOMPARE(itemTexts(w->iconModel()), QStringList{"yarın"});

        // Entry 0 is called directly. It finds nothing for today, says so and puts back the full
        // list.
        w->unutmenu3(0);
        QCOMPARE(rec->lastText(), QStringLiteral("Bugün yapmanız gereken iş yok..."));
        QCOMPARE(gridTexts(), (QStringList{"yarın", "sonra"}));
    }

    void showNeedsRows()
    {
        // With an empty table the show command gives the no-record message before any menu.
        QVERIFY(open());
        click("goster");
        QCOMPARE(rec->lastText(), kNoRecord);
        QVERIFY(menusOpened.isEmpty());
    }

    // The typed text is plain text: quotes and wildcards match themselves.
    void searches_data()
    {
        // key is F3 or F4 and typed is the search text. found is the expected grid, where empty
        // means the no-record message with all six rows kept.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found"); // empty: the no-record message and the full list
        // F3 needs the whole text and ignores case, Turkish dotted capital İ included. F4 matches
        // any part of the text.
        QTest::newRow("F3 exact") << int(Qt::Key_F3) << "KİRA" << QStringList{"kira"};
        QTest::newRow("F3 percent") << int(Qt::Key_F3) << "%" << QStringList{"%"};
        // "*" and "?" match no row, while "%" and "_" match only rows that contain them. None of
        // the four acts as a wildcard.
        QTest::newRow("F3 star") << int(Qt::Key_F3) << "*" << QStringList{};
        QTest::newRow("F3 quote") << int(Qt::Key_F3) << "Ali'nin" << QStringList{"Ali'nin"};
        QTest::newRow("F4 contains") << int(Qt::Key_F4) << "İR" << QStringList{"kira", "kiralık"};
        QTest::newRow("F4 underscore") << int(Qt::Key_F4) << "_" << QStringList{"a_b"};
        QTest::newRow("F4 percent") << int(Qt::Key_F4) << "%" << QStringList{"%"};
        QTest::newRow("F4 question") << int(Qt::Key_F4) << "?" << QStringList{};
        QTest::newRow("F4 quote") << int(Qt::Key_F4) << "'" << QStringList{"Ali'nin"};
    }
    void searches()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        int day = 0;
        // Six rows on consecutive days, so the grid lists them in this order.
        for (const char* t : {"kira", "kiralık", "%", "a_b", "ab", "Ali'nin"})
            put(today.addDays(day++), QStringLiteral("10:00"), QString::fromUtf8(t), 1);
        QVERIFY(open());
        typeText(typed);
        // The key is pressed with the text box focused, where the search keys are taken.
        QTest::keyClick(w->textBox(), Qt::Key(key));
        if (found.isEmpty()) {
            QCOMPARE(rec->lastText(), kNoRecord);
            QCOMPARE(w->gridModel()->rowCount(), 6);
        } else {
            QVERIFY(rec->messages().isEmpty());
            QCOMPARE(gridTexts(), found);
        }
    }

    void nextMatchWithF2()
    {
        // "Ara" and "ara" differ only in case and sit on different days, with "Başka" between them
        // in the grid.
        put(today, QStringLiteral("08:00"), QStringLiteral("Ara"), 1);
        put(today, QStringLiteral("09:00"), QStringLiteral("Başka"), 1);
        const qint64 second = put(today.addDays(1), QStringLiteral("10:00"), QStringLiteral("ara"), 1);
        QVERIFY(open());
        selectGridRow(0);
        // F2 goes from the selected row to the next row whose text matches without regard to case,
        // here grid row 2.
        QTest::keyClick(w->textBox(), Qt::Key_F2);
        QCOMPARE(w->currentRow()->rowid, second);
        QCOMPARE(w->grid()->currentIndex().row(), 2);
        QTest::keyClick(w->textBox(), Qt::Key_F2); // past the last: stays
        QCOMPARE(w->currentRow()->rowid, second);
    }

    void listsADayAndACategory()
    {
        put(today, QStringLiteral("10:00"), QStringLiteral("bugün"), QVariant());
        put(today.addDays(2), QStringLiteral("10:00"), QStringLiteral("sonra"), 6);
        QVERIFY(open());
        w->monthView()->setSelectedDate(today.addDays(2));
        // gunListele lists the rows of the day selected in the month view.
        w->gunListele();
        QCOMPARE(gridTexts(), QStringList{"sonra"});
        w->monthView()->setSelectedDate(today.addDays(1));
        w->gunListele();
        // An empty day is named as dd.MM.yyyy in the message, and the grid returns to the full
        // list.
        QCOMPARE(rec->lastText(), QStringLiteral("16.03.2001 tarihinde yapmanız gereken iş yok..."));
        QCOMPARE(gridTexts(), (QStringList{"bugün", "sonra"}));
        // Category 1 takes the row without one.
        w->categoryBox()->setCurrentIndex(0);
        w->kategoriBul();
        QCOMPARE(gridTexts(), QStringList{"bugün"});
    }

    // ------------------------------------------------------------ elsewhere

    // A change written by another window reloads the list; the window's own
    // changes do not reset its form twice.
    void followsChangesElsewhere()
    {
        QVERIFY(open());
        // The row is written through put, not by the window. Only the notification below can make
        // the grid show it.
        put(today, QStringLiteral("10:00"), QStringLiteral("başka pencereden"), 1);
        // This raises the same remindersChanged event on the application database that a change
        // written elsewhere would.
        core::events().notifyAfterCommit(core::app().jetDatabase, &core::AgendaEvents::remindersChanged);
        QCOMPARE(gridTexts(), QStringList{"başka pencereden"});
    }

    void categoryDialogRenames()
    {
        QVERIFY(open());
        // Index 40 of the combo is category 41, and the dialog opens with the same row selected.
        w->categoryBox()->setCurrentIndex(40);
        click("kategoritanim");
        CategoryDialog* d = w->categoryDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Hatırlatılacak iş kategori tanımlama..."));
        QCOMPARE(d->list()->count(), 92);
        QCOMPARE(d->list()->currentRow(), 40);
        // Unchanged, the name is refused with a message.
        d->degistir();
        QCOMPARE(rec->lastText(), QStringLiteral("Kategoride değişiklik yapmadınız..."));
        // The spaces around the name are trimmed. The new name is then stored at the same
        // zero-based index and appears in both the combo and the dialog list.
        d->nameBox()->setText(QStringLiteral("  Bahçe  "));
        d->degistir();
        QCOMPARE(book().categoryNames().at(40), QStringLiteral("Bahçe"));
        QCOMPARE(w->categoryBox()->itemText(40), QStringLiteral("Bahçe"));
        QCOMPARE(d->list()->item(40)->text(), QStringLiteral("Bahçe"));
    }
};

// Builds the application and runs every private slot, calling init and cleanup around each test
// and once for each row of a _data function.
QTEST_MAIN(TestRemindersWindow)
#include "test_reminderswindow.moc"
