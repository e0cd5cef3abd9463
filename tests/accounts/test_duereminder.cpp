// The reminder a due date becomes: its `unutma` row at 11:00 with its note,
// category and joined text, the weekend copies under each setting, all in
// one transaction.

#include "accounts/DueReminder.h"
#include "core/AgendaEvents.h"
#include "core/Settings.h"
#include "support/AgendaFixture.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;

// Each test runs against a new fixture whose clock reads 2001-03-05 10:30, and `db` is a handle to
// that fixture's database.
class TestDueReminder : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Copied from the fixture in init() and cleared in cleanup() before the fixture is reset, so
    // this class holds no handle once the fixture is released.
    db::Database db;

    // The columns of one `unutma` row that the tests compare; rows() returns them in rowid order,
    // so the due date's own row, written first, is at index 0 and its copies follow.
    struct Row {
        QDate tarih;
        QString saat, notlar, birlestir;
        int kategori;
    };
    QList<Row> rows() const
    {
        // The columns are read by position, so the SELECT list must stay in the same order as the
        // fields of Row.
        db::Statement st =
            db.prepare(QStringLiteral("SELECT tarih, saat, notlar, birlestir, kategori FROM unutma ORDER BY rowid"));
        QList<Row> out;
        while (st.next())
            out << Row{st.value(0).toDate(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString(),
                       st.value(4).toInt()};
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for each test keeps rows, triggers and settings from one test out of the
        // next.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(QDate(2001, 3, 5), QTime(10, 30))});
        db = fx->db();
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // The amount text is put into the note unchanged, whether it is "1.250" or "2,50", with two
    // spaces on each side of the unit; lending gives category 4 and borrowing category 3.
    void textsAndCategories()
    {
        const DueReminder lent = lendingReminder(QStringLiteral("Ali"), QStringLiteral("1.250"), QStringLiteral("TL"),
                                                 QDate(2001, 4, 2));
        QCOMPARE(lent.notlar, QStringLiteral("Ali kişi veya firma, aldığı 1.250  TL  borcunu ödeyecek !!!"));
        QCOMPARE(lent.kategori, 4);
        const DueReminder debt = borrowingReminder(QStringLiteral("Ali"), QStringLiteral("2,50"), QStringLiteral("ALTIN"),
                                                   QDate(2001, 4, 2));
        QCOMPARE(debt.notlar,
                 QStringLiteral("Ali adlı kişi veya firmadan aldığınız 2,50  ALTIN  borcunuzu bugün ödeyeceksiniz !!!"));
        QCOMPARE(debt.kategori, 3);
    }

    // A due date on a weekday is one row; on a weekend the settings add the
    // Monday after and the Friday before, at the same time.
    void weekendCopies_data()
    {
        QTest::addColumn<QDate>("due");
        // `monday` and `friday` are the setting strings "1" or "0" that writeDueReminder reads
        // when it is given no rule.
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QString>("friday");
        QTest::addColumn<QList<QDate>>("dates");
        // 2001-04-07 is a Saturday, so the 8th is the Sunday, the 9th the Monday after and the 6th
        // the Friday before.
        const QDate sat(2001, 4, 7), sun(2001, 4, 8), mon(2001, 4, 9), fri(2001, 4, 6), wed(2001, 4, 4);
        QTest::newRow("weekday, both on") << wed << "1" << "1" << QList<QDate>{wed};
        QTest::newRow("Saturday, none") << sat << "0" << "0" << QList<QDate>{sat};
        QTest::newRow("Saturday, Monday") << sat << "1" << "0" << QList<QDate>{sat, mon};
        QTest::newRow("Saturday, Friday") << sat << "0" << "1" << QList<QDate>{sat, fri};
        // With both settings on, the Monday copy is written before the Friday copy.
        QTest::newRow("Sunday, both") << sun << "1" << "1" << QList<QDate>{sun, mon, fri};
    }
    void weekendCopies()
    {
        QFETCH(QDate, due);
        QFETCH(QString, monday);
        QFETCH(QString, friday);
        QFETCH(QList<QDate>, dates);
        core::Settings s;
        s.setValue("remindermon", "remindermon", monday);
        s.setValue("reminderfri", "reminderfri", friday);
        const DueReminder r = lendingReminder(QStringLiteral("Ali"), QStringLiteral("100"), QStringLiteral("USD"), due);
        // The return value is the number of rows written, the due date's own row plus each weekend
        // copy.
        QCOMPARE(writeDueReminder(db, r), int(dates.size()));
        const QList<Row> got = rows();
        QCOMPARE(got.size(), dates.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].tarih, dates[i]);
            // Every row, copies included, gets 11:00 and the lending category.
            QCOMPARE(got[i].saat, QStringLiteral("11:00"));
            QCOMPARE(got[i].kategori, 4);
        }
        QCOMPARE(got[0].notlar, r.notlar);
        // `birlestir` joins the date, the time and the note; for the Wednesday row it reads
        // "04.04.2001 - 11:00 - " followed by the note.
        QCOMPARE(got[0].birlestir, due.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - 11:00 - ") + r.notlar);
        // The copies keep the original note as a prefix and then add " ( Tarih= ", so they differ
        // from row 0.
        for (int i = 1; i < got.size(); ++i)
            QVERIFY(got[i].notlar.startsWith(r.notlar + QStringLiteral(" ( Tarih= ")));
    }

    // The row and its copies are one transaction: a failing copy leaves no
    // row, and the windows hear of nothing.
    void rowAndCopiesAreOneTransaction()
    {
        // Notices that setup left queued are delivered before the spy starts counting.
        QCoreApplication::processEvents();
        QSignalSpy told(&core::events(), &core::AgendaEvents::remindersChanged);
        // The trigger lets the first insert through and aborts each one after it, so the due
        // date's row is written and its first copy fails.
        db.execute(QStringLiteral("CREATE TRIGGER second_fails BEFORE INSERT ON unutma WHEN (SELECT count(*) FROM unutma) "
                                  "> 0 BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        const DueReminder r = borrowingReminder(QStringLiteral("Ali"), QStringLiteral("100"), QStringLiteral("TL"),
                                                QDate(2001, 4, 7));
        // The rule is passed explicitly, so the settings play no part; for a Saturday, {true,
        // true} asks for three rows.
        QVERIFY_THROWS_EXCEPTION(db::DbError, writeDueReminder(db, r, reminders::WeekendRule{true, true}));
        QCoreApplication::processEvents();
        // The row inserted before the failing copy is rolled back with it.
        QCOMPARE(rows().size(), 0);
        QCOMPARE(told.count(), 0);
        db.execute(QStringLiteral("DROP TRIGGER second_fails"));
        // With the trigger gone, the same call writes the Saturday, Monday and Friday rows.
        QCOMPARE(writeDueReminder(db, r, reminders::WeekendRule{true, true}), 3);
        QCoreApplication::processEvents();
        // Three rows give one notice, and it arrives only from the event loop.
        QCOMPARE(told.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDueReminder)
#include "test_duereminder.moc"
