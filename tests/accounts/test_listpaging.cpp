// Lists that read more rows while the user scrolls: a read that fails (the
// file locked by another program) never leaves the view's signal or data()
// as an exception. The user gets the engine's numbered message once, the
// list keeps the rows it holds, and scrolling again after the lock is gone
// reads on.

#include "accounts/gui/CashBoxModel.h"
#include "core/Messenger.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "trade/gui/RatesModel.h"

#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include <sqlite3.h>

#include <optional>

using namespace ajanda;

namespace {

constexpr int kRows = 300; // more than two pages of either list

// A second connection to the same file holding SQLite's exclusive lock, as
// another program writing to it does: nobody else can read meanwhile.
class ExclusiveHolder {
public:
    explicit ExclusiveHolder(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_ok = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveHolder() { release(); }
    bool holds() const { return m_ok; }
    void release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_ok = false;
};

QString numberedInUse()
{
    return db::DbError(db::FileInUse, db::describeError(db::FileInUse)).numbered();
}

} // namespace

class TestListPaging : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    QString path;
    db::Database db;
    core::RecordingMessenger* rec = nullptr;

    QList<qint64> cashRowIds(const accounts::CashBoxModel& m) const
    {
        QList<qint64> ids;
        for (int i = 0; i < m.rowCount(); ++i)
            ids << m.rowAt(i)->rowid;
        return ids;
    }

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        path = fx->agendaPath();
        db = fx->db();
        rec = &fx->messages();
        auto t = db.transaction();
        const QDate first(2001, 1, 1);
        for (int i = 0; i < kRows; ++i) {
            db.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, cikan, aciklama) VALUES (?,?,?,?)"),
                       {first.addDays(i), 100 + i, QVariant(), QStringLiteral("satır %1").arg(i)});
            trade::RateValues v{};
            v[trade::USD] = 1000 + i;
            trade::RateBook(db).add(first.addDays(i), v);
        }
        t.commit();
        // A locked file is reported at once, not after the engine's wait.
        sqlite3_busy_timeout(db.handle(), 0);
    }
    void cleanup()
    {
        rec = nullptr;
        db = {};
        fx.reset();
    }

    // The cash box's list scrolled to the top of what it holds while another
    // connection holds the file.
    void scrollingToTheTopWhileLocked()
    {
        accounts::CashBoxModel model{accounts::CashBox(db)};
        QTableView view;
        view.resize(400, 300);
        view.setModel(&model);
        model.follow(&view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scrollToBottom();
        QScrollBar* bar = view.verticalScrollBar();
        QVERIFY(bar->value() > bar->minimum());
        const QList<qint64> held = cashRowIds(model);
        QCOMPARE(held.size(), int(accounts::CashBoxModel::kPageSize));
        QVERIFY(model.hasEarlier());

        ExclusiveHolder other(path);
        QVERIFY(other.holds());
        try {
            bar->setValue(bar->minimum());
            // Again, in the same run of failures: no second message.
            bar->setValue(bar->minimum() + 1);
            bar->setValue(bar->minimum());
            QCOMPARE(model.fetchEarlier(), 0);
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("an exception left the list: ") + QString::fromLocal8Bit(e.what())));
        }
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().first().text, numberedInUse());
        QCOMPARE(rec->messages().first().style, int(core::StyleError));
        QCOMPARE(cashRowIds(model), held);
        QVERIFY(model.hasEarlier());

        // The lock is gone: the next scroll to the top reads on.
        other.release();
        bar->setValue(bar->minimum() + 1);
        bar->setValue(bar->minimum());
        QCOMPARE(model.rowCount(), 2 * int(accounts::CashBoxModel::kPageSize));
        QCOMPARE(cashRowIds(model).mid(accounts::CashBoxModel::kPageSize), held);
        QCOMPARE(rec->messages().size(), 1);

        // A new failure later is a new message.
        ExclusiveHolder again(path);
        QVERIFY(again.holds());
        QCOMPARE(model.fetchEarlier(), 0);
        QCOMPARE(rec->messages().size(), 2);
    }

    // The rate list reads its rows from data(), that is while painting.
    void rateCellsWhileLocked()
    {
        trade::RatesModel model{trade::RateBook(db)};
        QCOMPARE(model.rowCount(), kRows);
        const QModelIndex last = model.index(kRows - 1, 1);
        const QVariant lastShown = model.data(last, Qt::DisplayRole); // its page is held
        QVERIFY(!lastShown.toString().isEmpty());

        ExclusiveHolder other(path);
        QVERIFY(other.holds());
        QVariant first;
        try {
            first = model.data(model.index(0, 0), Qt::DisplayRole);
            for (int row = 0; row < kRows; row += 7)
                model.data(model.index(row, 1), Qt::DisplayRole);
            QVERIFY(!model.rateRow(1).has_value());
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("an exception left data(): ") + QString::fromLocal8Bit(e.what())));
        }
        QVERIFY(first.toString().isEmpty());
        QCOMPARE(model.data(last, Qt::DisplayRole), lastShown);
        QCoreApplication::processEvents(); // the message follows the painting
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->messages().first().text, numberedInUse());

        other.release();
        model.reload();
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString().isEmpty(), false);
        QCOMPARE(model.data(last, Qt::DisplayRole), lastShown);
        QCoreApplication::processEvents();
        QCOMPARE(rec->messages().size(), 1);

        // A list opened while the file is held: empty, with the message.
        ExclusiveHolder again(path);
        QVERIFY(again.holds());
        try {
            trade::RatesModel locked{trade::RateBook(db)};
            QCOMPARE(locked.rowCount(), 0);
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("an exception left the list: ") + QString::fromLocal8Bit(e.what())));
        }
        QCoreApplication::processEvents();
        QCOMPARE(rec->messages().size(), 2);
        QCOMPARE(rec->messages().last().text, numberedInUse());
    }
};

QTEST_MAIN(TestListPaging)
#include "test_listpaging.moc"
