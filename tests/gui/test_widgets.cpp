// The shared pieces every working window is built from: the labelled field,
// the action runner (and the window opener that uses it), the record list.
#include "core/Messenger.h"
#include "core/WindowRegistry.h"
#include "core/gui/TailPagedModel.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/RecordListView.h"
#include "support/AgendaFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <stdexcept>

using namespace ajanda;
using namespace ajanda::gui;
using core::RecordingMessenger;

namespace {

// Row type holding only the rowid; the model below uses the first row it holds as the key for
// reading the page that precedes it.
struct NumberRow {
    qint64 rowid = 0;
};

// Rows 1..count, read a page at a time from the end.
class NumberModel : public TailPagedModel<NumberRow> {
public:
    explicit NumberModel(int count) : m_count(count) {}
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    // Returns the rowid only for the display role; rowAt yields null for a row the model does not
    // hold, and that also gives an empty QVariant.
    QVariant data(const QModelIndex& i, int role) const override
    {
        const NumberRow* r = rowAt(i.row());
        return r && role == Qt::DisplayRole ? QVariant(r->rowid) : QVariant();
    }

protected:
    // Reads the block of up to count ids that ends just before `before`, or at m_count on the
    // first read, and sets *more while ids below the block remain. With 10 rows and count 4, the
    // first read gives 7..10, then 3..6, then start is clamped to 1 and gives 1..2 with *more
    // false.
    QList<NumberRow> readPage(const NumberRow* before, int count, bool* more) const override
    {
        const qint64 end = before ? before->rowid - 1 : m_count;
        const qint64 start = qMax<qint64>(1, end - count + 1);
        QList<NumberRow> rows;
        for (qint64 id = start; id <= end; ++id)
            rows.append(NumberRow{id});
        *more = start > 1;
        return rows;
    }

private:
    int m_count;
};

// One builder serves both as the thrown error and as the source of the expected message text, so
// the comparison does not depend on how describeError words code 3356.
db::DbError lockedFile()
{
    return db::DbError(3356, db::describeError(3356), QStringLiteral("test"));
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    RecordingMessenger* rec = nullptr;

private Q_SLOTS:
    void init()
    {
        // Each test gets a fresh fixture, so the recording messenger starts with no messages; rec
        // points into it.
        fx.emplace(testkit::AgendaFixture::Options{.agenda = false});
        rec = &fx->messages();
    }
    void cleanup()
    {
        // rec is cleared before the fixture is destroyed, so no test can reach a messenger that no
        // longer exists.
        rec = nullptr;
        fx.reset();
    }

    // One call gives the box its caption (whose mnemonic reaches it), its
    // accessible name, tip and length.
    void fieldBuilder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("line edit") << "line";
        QTest::newRow("editable combo box") << "combo";
        QTest::newRow("date picker") << "date";
    }
    void fieldBuilder()
    {
        QFETCH(QString, kind);
        QWidget window;
        QWidget* box = nullptr;
        if (kind == QLatin1String("line")) {
            box = new QLineEdit(&window);
        } else if (kind == QLatin1String("combo")) {
            auto* c = new QComboBox(&window);
            c->setEditable(true);
            box = c;
        } else {
            box = new QDateEdit(&window);
        }
        // The same call is run on a line edit, an editable combo box and a date picker; the
        // caption is expected as the return value, parented to the box's window and with its
        // mnemonic text unchanged.
        QLabel* caption = gui::labelledField(QStringLiteral("A&çıklama :"), box,
                                        {.name = "aciklama",
                                         .accessibleName = QStringLiteral("Açıklama"),
                                         .toolTip = QStringLiteral("F2: bul"),
                                         .maxLength = 25});
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("A&çıklama :"));
        QCOMPARE(caption->buddy(), box);
        QCOMPARE(caption->parentWidget(), &window);
        QCOMPARE(box->objectName(), QStringLiteral("aciklama"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Açıklama"));
        QCOMPARE(box->toolTip(), QStringLiteral("F2: bul"));
        // The length limit is checked only where a text box exists: on the line edit itself, or on
        // the combo box's inner line edit; the date picker has no such check.
        if (auto* line = qobject_cast<QLineEdit*>(box))
            QCOMPARE(line->maxLength(), 25);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            QCOMPARE(combo->lineEdit()->maxLength(), 25);
    }

    // Whatever the action throws stays in the runner: one numbered message,
    // false back; an action that succeeds says nothing.
    void actionRunner_data()
    {
        // The row code selects what the action throws; ran is both the expected return value and
        // whether the action reached its last line.
        QTest::addColumn<int>("thrown"); // 0 nothing, 1 engine error, 2 other exception
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing thrown") << 0 << true << QString();
        QTest::newRow("engine error") << 1 << false << lockedFile().numbered();
        // A non-engine exception is expected to be reported as the general-failure message, not
        // with its own text.
        QTest::newRow("other exception") << 2 << false
                                          << db::DbError(db::GeneralFailure, db::describeError(db::GeneralFailure))
                                                 .numbered();
    }
    void actionRunner()
    {
        QFETCH(int, thrown);
        QFETCH(bool, ran);
        QFETCH(QString, text);
        bool ended = false;
        const bool result = runAction(
            [&] {
                if (thrown == 1)
                    throw lockedFile();
                if (thrown == 2)
                    throw std::runtime_error("broken");
                ended = true;
            },
            QStringLiteral("Hata"));
        QCOMPARE(result, ran);
        QCOMPARE(ended, ran);
        if (ran) {
            QVERIFY(rec->messages().isEmpty());
            return;
        }
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().first().text, text);
        // Both failure rows expect the same style value and the title passed to runAction.
        QCOMPARE(rec->messages().first().style, 16);
        QCOMPARE(rec->messages().first().title, QStringLiteral("Hata"));
    }

    // A window whose construction fails (its model reads a locked file) is
    // not opened: the numbered message once, no window, the program goes on.
    void windowThatCannotBeBuilt()
    {
        const QString name = QStringLiteral("kasa");
        int built = 0;
        // The factory throws on every call, and built counts the calls, so the test can show it
        // was tried exactly once.
        registerWindowFactory(name, [&built]() -> QWidget* {
            ++built;
            throw lockedFile();
        });
        QWidget* w = nullptr;
        try {
            // Any exception escaping openWindowGuarded fails the test; the opener must absorb it
            // and return null.
            w = openWindowGuarded({}, name, 0);
        } catch (...) {
            QFAIL("the error left the opener");
        }
        QCOMPARE(w, nullptr);
        QCOMPARE(built, 1);
        QVERIFY(!core::WindowRegistry::instance().isOpen(name));
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().first().text, lockedFile().numbered());
        QCOMPARE(rec->messages().first().style, 16);
        // Replacing the factory with an empty one leaves no lambda registered that refers to the
        // local built after this test returns.
        registerWindowFactory(name, {});
    }

    // The list reads the page before its first row when it is scrolled to
    // the top, and Delete asks for a deletion.
    void recordListFollowsEarlierPages()
    {
        NumberModel model(300);
        // reload fills the model with the last page only, which the rowCount check below relies
        // on.
        model.reload();
        RecordListView view(QStringLiteral("liste"), QStringLiteral("Kayıtlar"));
        view.setPagedModel(&model);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.accessibleName(), QStringLiteral("Kayıtlar"));
        QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(model.rowCount(), int(NumberModel::kPageSize));

        // Selecting the last held row must scroll the view down, so the scroll bar leaves its
        // minimum; one past the end must be refused.
        QVERIFY(view.selectRecord(model.rowCount() - 1));
        QCOMPARE(model.rowAt(view.currentIndex().row())->rowid, qint64(300));
        QVERIFY(!view.selectRecord(model.rowCount()));
        QVERIFY(view.verticalScrollBar()->value() > view.verticalScrollBar()->minimum());

        // Reaching the top makes the view read the page before its first row, which is put in
        // front. With 300 rows and page size P, rows now start at 300 − 2P + 1.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
        QCOMPARE(model.rowCount(), 2 * NumberModel::kPageSize);
        QCOMPARE(model.pagesRead(), 2);
        QCOMPARE(model.rowAt(0)->rowid, qint64(300 - 2 * NumberModel::kPageSize + 1));

        QSignalSpy deleted(&view, &RecordListView::deleteRequested);
        // A single Delete key press must emit exactly one deletion request.
        QTest::keyClick(&view, Qt::Key_Delete);
        QCOMPARE(deleted.size(), 1);
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
