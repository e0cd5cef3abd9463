// Current accounts without windows: the `cari`, `kasa`, `satis` and `kodlar`
// rows of saves, corrections, deletions, closings and compressions, in TL, a
// currency and goods, ticked and clear; balances, today's values, persons,
// listings, refusals and actions that fail half-way.

#include "accounts/CashBox.h"
#include "accounts/CurrentAccounts.h"
#include "core/AgendaEvents.h"
#include "core/Clock.h"
#include "support/AgendaFixture.h"
#include "trade/StockLedger.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

// Tests CurrentAccounts against a fresh fixture database for each test, driving its save, remove,
// correct, closing and compress calls and then reading the raw `cari`, `kasa`, `satis` and
// `kodlar` tables to check what was written. Qt Test runs init before each private slot and
// cleanup after it, so no test sees another's rows. The fixture's clock is pinned to kToday at
// 10:30, while every input built by the helper is dated kEarlier, so the tests can tell dates
// taken from the clock from dates taken from the entry. Free functions such as todayValue,
// balanceCaption and formatUnitAmount are checked directly, without the database.
const QDate kToday(2001, 3, 5);
// Every input from the helper carries this as tarih1; it differs from kToday so that cash rows
// (dated by the clock) and `satis` rows (dated like the entry) can be told apart.
const QDate kEarlier(2001, 2, 20);

} // namespace

// Each private slot is one test case; a slot with a `_data` twin runs once per row that twin adds.
class TestCurrentAccounts : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Handle taken from the fixture; it is emptied in cleanup before the fixture itself is reset.
    db::Database db;

    // A new CurrentAccounts is built on each call over the shared handle, so tests hold no state
    // in it beyond the database.
    CurrentAccounts accounts() const { return CurrentAccounts(db); }
    // The tests index this list as if it were in posting order, e.g. rows[1] as the counter-row
    // written after rows[0].
    QList<CashRow> cash() const { return CashBox(db).rows(CashFilter::all()); }
    // The table name is concatenated into the SQL, so only the fixed table names used in this file
    // are passed.
    int count(const QString& table) const { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // Stock is read through StockLedger rather than the raw column, so the tests check what the
    // ledger reports.
    double stock(const QString& code) const { return trade::StockLedger(db).stock(code); }
    void setStock(const QString& code, double v) const
    {
        // Writes `kodlar.stok` directly, bypassing `satis`, to set a starting stock or stand for
        // goods sold meanwhile; the code must already be in the form StockLedger::codeKey gives.
        db.execute(QStringLiteral("UPDATE kodlar SET stok = ? WHERE stokkodu = ?"), {v, code});
    }
    CurrentInput input(const QString& name, const QString& unit, double amount, bool lent, bool ticked = true) const
    {
        // Only the person, unit, amount, direction and tick are set here; tarih2 and description
        // stay at their defaults unless a test sets them.
        CurrentInput in;
        in.adi = name;
        in.unit = unit;
        in.amount = amount;
        in.lent = lent;
        in.tarih1 = kEarlier;
        in.moveStock = ticked;
        return in;
    }
    // Makes every insertion into `table` fail, as a full disk would.
    void breakTable(const QString& table)
    {
        // The BEFORE INSERT trigger aborts every insert with the message 'disk', which the tests
        // expect to surface as db::DbError; the trigger is named after the table so mendTable can
        // drop it.
        db.execute(QStringLiteral("CREATE TRIGGER %1_fails BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk'); END")
                       .arg(table));
    }
    void mendTable(const QString& table) { db.execute(QStringLiteral("DROP TRIGGER %1_fails").arg(table)); }
    QVariantList cariRow(qint64 rowid) const
    {
        // Columns come back in this fixed order, and tests index them: 1 is stokkodu, 5 tarih2, 6
        // sec, 7 aciklama.
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT adi, stokkodu, miktar, yer, tarih1, tarih2, sec, aciklama FROM cari WHERE rowid = ?"));
        st.bind({rowid});
        // An empty list stands for a missing row, which a comparison against a full row will fail.
        if (!st.next())
            return {};
        QVariantList out;
        for (int i = 0; i < 8; ++i)
            out << st.value(i);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // Pinning the clock makes every date taken from "now" equal kToday.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
        // One goods code is added: ALTIN named Bilezik with `sira` 50 and a NULL `tur`, which the
        // units test expects to sort last and not to count as money.
        db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, tur, stok) VALUES ('ALTIN', 'Bilezik', 50, "
                                  "NULL, 0)"));
    }
    void cleanup()
    {
        // The handle is released before the fixture it came from is destroyed.
        db = {};
        fx.reset();
    }

    // A ticked TL entry posts the cash of the day it is saved, and its
    // deletion posts the counter-row; the stored row is exact.
    void tickedTlPostsAndReverses_data()
    {
        QTest::addColumn<bool>("lent");
        QTest::newRow("lending") << true;
        QTest::newRow("borrowing") << false;
    }
    void tickedTlPostsAndReverses()
    {
        QFETCH(bool, lent);
        const CurrentAccounts c = accounts();
        // The unit is given in lower case and the description padded with spaces, to check that
        // the stored row has "TL" and a trimmed description.
        CurrentInput in = input(QStringLiteral("Ali Veli"), QStringLiteral("tl"), 100, lent);
        in.tarih2 = QDate(2001, 4, 1);
        in.description = QStringLiteral("  kira  ");
        const SaveResult r = c.save(in);
        QCOMPARE(r.problem, CurrentProblem::None);
        // The stored `yer` is "+" for lending and "-" for borrowing, and `sec` is "1" because the
        // entry is ticked.
        QCOMPARE(cariRow(r.rowid),
                 (QVariantList{QStringLiteral("Ali Veli"), QStringLiteral("TL"), 100.0,
                               lent ? QStringLiteral("+") : QStringLiteral("-"), kEarlier, QDate(2001, 4, 1),
                               QStringLiteral("1"), QStringLiteral("kira")}));
        QList<CashRow> rows = cash();
        QCOMPARE(rows.size(), 1);
        // The cash row is dated by the clock (kToday), not by the entry's tarih1 (kEarlier).
        QCOMPARE(rows[0].tarih, kToday);
        QCOMPARE(rows[0].amount(), 100.0);
        // Lending is money going out, so the cash row is an outflow exactly when `lent` is true.
        QCOMPARE(rows[0].isOutflow(), lent);
        QCOMPARE(rows[0].dosya, lent ? QStringLiteral("Borç verme") : QStringLiteral("Borç alma"));
        QCOMPARE(rows[0].aciklama, lent ? QStringLiteral("Ali Veli adlı kişi veya firmaya borç olarak verdiniz")
                                        : QStringLiteral("Ali Veli adlı kişi veya firmadan borç olarak aldınız"));
        // A TL entry touches cash only, never `satis`.
        QCOMPARE(count(QStringLiteral("satis")), 0);

        // Deleting removes the `cari` row and appends a counter-row in the opposite direction,
        // under the same `dosya` as the original.
        QCOMPARE(c.remove(r.rowid).problem, CurrentProblem::None);
        QCOMPARE(count(QStringLiteral("cari")), 0);
        rows = cash();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].tarih, kToday);
        QCOMPARE(rows[1].amount(), 100.0);
        QCOMPARE(rows[1].isOutflow(), !lent);
        QCOMPARE(rows[1].dosya, lent ? QStringLiteral("Borç verme") : QStringLiteral("Borç alma"));
        QCOMPARE(rows[1].aciklama,
                 lent ? QStringLiteral("Ali Veli adlı kişi veya firmadan olan alacak kaydının silinmesi sonucu")
                      : QStringLiteral("Ali Veli adlı kişi veya firmadan olan borç kaydının silinmesi sonucu"));
        // A second deletion finds nothing and reverses nothing.
        QCOMPARE(c.remove(r.rowid).problem, CurrentProblem::Missing);
        // The failed second deletion leaves the two cash rows as they were.
        QCOMPARE(cash().size(), 2);
    }

    // A ticked currency or goods entry moves stock through `satis` and
    // `kodlar`; its deletion moves it back, dated like the entry.
    void tickedUnitMovesStock_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("lent");
        QTest::addColumn<double>("after");
        // Stock starts at 100, so lending 50 leaves 50 and borrowing 50 gives 150; the lower-case
        // spellings check that the unit is normalised.
        QTest::newRow("lending USD") << QStringLiteral("USD") << true << 50.0;
        QTest::newRow("borrowing USD") << QStringLiteral("usd") << false << 150.0;
        QTest::newRow("lending goods") << QStringLiteral("ALTIN") << true << 50.0;
        QTest::newRow("borrowing goods") << QStringLiteral("altın") << false << 150.0;
    }
    void tickedUnitMovesStock()
    {
        QFETCH(QString, unit);
        QFETCH(bool, lent);
        QFETCH(double, after);
        // The expected code comes from codeKey, so "usd" and "altın" must reach the same `kodlar`
        // rows as "USD" and "ALTIN".
        const QString code = trade::StockLedger::codeKey(unit);
        setStock(code, 100);
        const CurrentAccounts c = accounts();
        const SaveResult r = c.save(input(QStringLiteral("Ali"), unit, 50, lent));
        QCOMPARE(r.problem, CurrentProblem::None);
        // The stored stokkodu is the normalised code, not the spelling given.
        QCOMPARE(cariRow(r.rowid)[1].toString(), code);
        QCOMPARE(stock(code), after);
        // A non-TL entry posts no cash.
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT tarih, ay, yil, stokkodu, adet, cinsi, tutar, aciklama, kasa, yer FROM satis ORDER BY rowid"));
        QVERIFY(st.next());
        // `satis` takes the entry's date and also keeps its month and year as separate text
        // columns: "2" and "2001" for kEarlier.
        QCOMPARE(st.value(0).toDate(), kEarlier);
        QCOMPARE(st.value(1).toString(), QStringLiteral("2"));
        QCOMPARE(st.value(2).toString(), QStringLiteral("2001"));
        QCOMPARE(st.value(3).toString(), code);
        QCOMPARE(st.value(4).toDouble(), 50.0);
        // `cinsi` is the unit's name from `kodlar`: the fixture's name for USD, or the Bilezik
        // inserted in init.
        QCOMPARE(st.value(5).toString(), code == QLatin1String("USD") ? QStringLiteral("Amerikan Doları")
                                                                      : QStringLiteral("Bilezik"));
        // The stock movement carries no money amount.
        QCOMPARE(st.value(6).toDouble(), 0.0);
        QCOMPARE(st.value(7).toString(), lent ? QStringLiteral("Ali adlı kişi veya firmaya borç olarak verdiniz.")
                                              : QStringLiteral("Ali adlı kişi veya firmadan borç olarak aldınız."));
        QCOMPARE(st.value(8).toString(), QStringLiteral("1"));
        // The `satis` direction is the opposite of the `cari` one: lending takes stock out ("-"),
        // borrowing brings it in ("+").
        QCOMPARE(st.value(9).toString(), lent ? QStringLiteral("-") : QStringLiteral("+"));
        QVERIFY(!st.next());

        QCOMPARE(c.remove(r.rowid).problem, CurrentProblem::None);
        QCOMPARE(stock(code), 100.0);
        // Newest row first, so the first result is the reversing row written by the deletion.
        db::Statement back = db.prepare(QStringLiteral("SELECT tarih, aciklama, yer, adet FROM satis ORDER BY rowid DESC"));
        QVERIFY(back.next());
        // The reversal is dated like the entry, not by the clock.
        QCOMPARE(back.value(0).toDate(), kEarlier);
        QCOMPARE(back.value(1).toString(),
                 lent ? QStringLiteral("Ali adlı kişi veya firmadan olan alacak kaydının silinmesi sonucu.")
                      : QStringLiteral("Ali adlı kişi veya firmadan olan borç kaydının silinmesi sonucu."));
        // The reversal's direction undoes the original's: "+" after a lending, "-" after a
        // borrowing.
        QCOMPARE(back.value(2).toString(), lent ? QStringLiteral("+") : QStringLiteral("-"));
        QCOMPARE(back.value(3).toDouble(), 50.0);
    }

    // A clear box moves nothing, when saved or deleted.
    void clearBoxMovesNothing()
    {
        // USD stock is 10, far below the 500 saved below, to show that an unticked entry skips the
        // stock check.
        setStock(QStringLiteral("USD"), 10);
        const CurrentAccounts c = accounts();
        for (const QString& unit : {QStringLiteral("TL"), QStringLiteral("USD")}) {
            const SaveResult r = c.save(input(QStringLiteral("Ali"), unit, 500, true, false));
            QCOMPARE(r.problem, CurrentProblem::None); // beyond the stock, but the stock is not touched
            // `sec` is "0" for an unticked entry.
            QCOMPARE(cariRow(r.rowid)[6].toString(), QStringLiteral("0"));
            QCOMPARE(c.remove(r.rowid).problem, CurrentProblem::None);
        }
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QCOMPARE(stock(QStringLiteral("USD")), 10.0);
    }

    // Refusals write nothing: no person, no amount, an unknown unit, a
    // ticked lending beyond the stock.
    void refusalsWriteNothing_data()
    {
        // The problem is carried as int so the data table needs no registered enum type.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("problem");
        // A name of spaces only counts as no name.
        QTest::newRow("no person") << QStringLiteral("   ") << QStringLiteral("TL") << 10.0 << int(CurrentProblem::NoName);
        QTest::newRow("zero") << QStringLiteral("Ali") << QStringLiteral("TL") << 0.0 << int(CurrentProblem::NoAmount);
        QTest::newRow("negative") << QStringLiteral("Ali") << QStringLiteral("ALTIN") << -2.0
                                  << int(CurrentProblem::NoAmount);
        // An amount this large is refused as if there were no amount.
        QTest::newRow("too large") << QStringLiteral("Ali") << QStringLiteral("TL") << 1e18
                                   << int(CurrentProblem::NoAmount);
        QTest::newRow("unknown unit") << QStringLiteral("Ali") << QStringLiteral("XYZ") << 10.0
                                      << int(CurrentProblem::UnknownUnit);
        // A null string is refused as an unknown unit, like a code that is not in `kodlar`.
        QTest::newRow("empty unit") << QStringLiteral("Ali") << QString() << 10.0 << int(CurrentProblem::UnknownUnit);
        // 50 USD asked against the 30 set below.
        QTest::newRow("beyond stock") << QStringLiteral("Ali") << QStringLiteral("USD") << 50.0
                                      << int(CurrentProblem::StockShort);
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(double, amount);
        QFETCH(int, problem);
        setStock(QStringLiteral("USD"), 30);
        const CurrentAccounts c = accounts();
        const CurrentInput in = input(name, unit, amount, true);
        const SaveResult r = c.save(in);
        QCOMPARE(int(r.problem), problem);
        // On a shortage the result reports the stock on hand, 30 here, and stockShortage gives the
        // same figure for the same input.
        if (r.problem == CurrentProblem::StockShort) {
            QCOMPARE(r.stock, 30.0);
            QCOMPARE(*c.stockShortage(in), 30.0);
        }
        // Whichever check refuses, no table gains a row and the stock is unchanged.
        QCOMPARE(count(QStringLiteral("cari")), 0);
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(count(QStringLiteral("satis")), 0);
        QCOMPARE(stock(QStringLiteral("USD")), 30.0);
    }

    // Deleting a ticked borrowing whose goods have gone since is refused,
    // and nothing changes.
    void deletionBelowZeroIsRefused()
    {
        const CurrentAccounts c = accounts();
        // A ticked borrowing of 50 USD raises the stock to 50, as the next line checks.
        const SaveResult r = c.save(input(QStringLiteral("Ali"), QStringLiteral("USD"), 50, false));
        QCOMPARE(stock(QStringLiteral("USD")), 50.0);
        setStock(QStringLiteral("USD"), 20); // 30 sold meanwhile
        // Reversing the borrowing would take 50 out of the 20 left, which would go below zero.
        const RemoveResult d = c.remove(r.rowid);
        QCOMPARE(d.problem, CurrentProblem::StockBelowZero);
        // The entry and its stock movement both survive the refusal.
        QCOMPARE(count(QStringLiteral("cari")), 1);
        QCOMPARE(count(QStringLiteral("satis")), 1);
        QCOMPARE(stock(QStringLiteral("USD")), 20.0);
    }

    // A failure in the middle of a save or a deletion leaves nothing
    // half-done, and a retry after it moves cash or stock once.
    void failureHalfWayLeavesNothing_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("moveTable");
        // TL entries move money through `kasa`, USD entries move stock through `satis`; each row
        // breaks the table its unit writes to.
        QTest::newRow("TL") << QStringLiteral("TL") << QStringLiteral("kasa");
        QTest::newRow("USD") << QStringLiteral("USD") << QStringLiteral("satis");
    }
    void failureHalfWayLeavesNothing()
    {
        QFETCH(QString, unit);
        QFETCH(QString, moveTable);
        setStock(QStringLiteral("USD"), 100);
        const CurrentAccounts c = accounts();
        breakTable(moveTable);
        // The `cari` insert happens inside the failing save, so the zero count checks that it was
        // rolled back with the failed movement.
        QVERIFY_THROWS_EXCEPTION(db::DbError, c.save(input(QStringLiteral("Ali"), unit, 40, true)));
        QCOMPARE(count(QStringLiteral("cari")), 0);
        QCOMPARE(stock(QStringLiteral("USD")), 100.0);
        mendTable(moveTable);

        // Once the trigger is dropped the same save goes through and writes exactly one movement.
        const SaveResult r = c.save(input(QStringLiteral("Ali"), unit, 40, true));
        QCOMPARE(count(moveTable), 1);
        breakTable(moveTable);
        // The deletion also inserts into the broken table, so it throws too.
        QVERIFY_THROWS_EXCEPTION(db::DbError, c.remove(r.rowid));
        QCOMPARE(count(QStringLiteral("cari")), 1);
        QCOMPARE(count(moveTable), 1);
        // While the entry lives, the USD case holds 100 − 40 = 60; the TL case never touches USD.
        QCOMPARE(stock(QStringLiteral("USD")), unit == QLatin1String("USD") ? 60.0 : 100.0);
        mendTable(moveTable);
        QCOMPARE(c.remove(r.rowid).problem, CurrentProblem::None);
        // After the successful deletion the row is gone, so a second one reports Missing and
        // writes nothing.
        QCOMPARE(c.remove(r.rowid).problem, CurrentProblem::Missing);
        // Exactly two movements in all, the posting and its reversal, despite the failed attempts.
        QCOMPARE(count(moveTable), 2);
        QCOMPARE(stock(QStringLiteral("USD")), 100.0);
    }

    // A correction rewrites the name, the dates and the description only,
    // and moves nothing.
    void correctionChangesOnlyItsFields()
    {
        const CurrentAccounts c = accounts();
        // A ticked TL save posts one cash row; corrections must not add to it.
        const SaveResult r = c.save(input(QStringLiteral("Ali"), QStringLiteral("TL"), 100, true));
        // correct returns whether it rewrote the row; the name is trimmed as on a save.
        QVERIFY(c.correct(r.rowid, QStringLiteral("  Veli  "), QDate(2001, 1, 2), QDate(2001, 6, 1), QStringLiteral("not")));
        QCOMPARE(cariRow(r.rowid), (QVariantList{QStringLiteral("Veli"), QStringLiteral("TL"), 100.0, QStringLiteral("+"),
                                                 QDate(2001, 1, 2), QDate(2001, 6, 1), QStringLiteral("1"),
                                                 QStringLiteral("not")}));
        // An invalid date and a null string clear tarih2 and aciklama to NULL rather than keeping
        // the old values.
        QVERIFY(c.correct(r.rowid, QStringLiteral("Veli"), QDate(2001, 1, 2), QDate(), QString()));
        QVERIFY(cariRow(r.rowid)[5].isNull());
        QVERIFY(cariRow(r.rowid)[7].isNull());
        // A blank name and an unknown rowid are both refused with false.
        QVERIFY(!c.correct(r.rowid, QStringLiteral("  "), QDate(2001, 1, 2), QDate(), QString()));
        QVERIFY(!c.correct(r.rowid + 99, QStringLiteral("Veli"), QDate(2001, 1, 2), QDate(), QString()));
        QCOMPARE(cash().size(), 1);
    }

    // Names compare the Turkish way whatever their capitals: one person,
    // kept in the first spelling; quotes and "%" are plain characters.
    void namesCompareTheTurkishWay()
    {
        const CurrentAccounts c = accounts();
        // All entries are unticked, so no cash is posted and the 5 USD passes with no stock on
        // hand.
        c.save(input(QStringLiteral("Ali İpek"), QStringLiteral("TL"), 100, true, false));
        c.save(input(QStringLiteral("ALİ İPEK"), QStringLiteral("TL"), 30, false, false));
        c.save(input(QStringLiteral("ali ipek"), QStringLiteral("USD"), 5, true, false));
        c.save(input(QStringLiteral("O'Neil %10"), QStringLiteral("TL"), 7, true, false));
        c.save(input(QStringLiteral("Işık Çelik"), QStringLiteral("TL"), 1, true, false));
        // A 29-character name, which persons lists cut to its first 25 characters.
        c.save(input(QStringLiteral("12345678901234567890123456789"), QStringLiteral("TL"), 1, true, false));
        // The three spellings of Ali İpek collapse into the first one saved, and the list comes
        // back sorted with the digits first.
        QCOMPARE(c.persons(), (QStringList{QStringLiteral("1234567890123456789012345"), QStringLiteral("Ali İpek"),
                                           QStringLiteral("Işık Çelik"), QStringLiteral("O'Neil %10")}));
        // The lookup matches across İ/i and capitals; balance() is given − taken, 100 − 30 = 70.
        const Balance b = c.balance(QStringLiteral("ALİ ipek"), QStringLiteral("TL"));
        QCOMPARE(b.given, 100.0);
        QCOMPARE(b.taken, 30.0);
        QCOMPARE(b.balance(), 70.0);
        // A person's units are listed once each, TL before USD.
        QCOMPARE(c.unitsOf(QStringLiteral("ali İPEK")), (QStringList{QStringLiteral("TL"), QStringLiteral("USD")}));
        QCOMPARE(c.balance(QStringLiteral("O'Neil %10"), QStringLiteral("TL")).given, 7.0);
        // "_" is a plain character, not a wildcard, so this name matches nothing.
        QCOMPARE(c.balance(QStringLiteral("O'Neil _10"), QStringLiteral("TL")).given, 0.0);
        // The total adds up every person's TL rows: given 100 + 7 + 1 + 1 = 109, taken 30.
        const Balance all = c.total(QStringLiteral("tl"));
        QCOMPARE(all.given, 109.0);
        QCOMPARE(all.taken, 30.0);
        QCOMPARE(c.total(QStringLiteral("ALTIN")).balance(), 0.0);
        // "%1" matches the literal "%10"; "_1" would match it too if it were a wildcard, so the
        // false below shows that it is taken literally.
        QCOMPARE(c.any(CurrentFilter::textContains(QStringLiteral("adi"), QStringLiteral("%1"))), true);
        QCOMPARE(c.any(CurrentFilter::textContains(QStringLiteral("adi"), QStringLiteral("_1"))), false);
        // textIs compares whole values in the same case-insensitive way, quote included.
        QCOMPARE(c.any(CurrentFilter::textIs(QStringLiteral("adi"), QStringLiteral("o'neil %10"))), true);
    }

    // Today's value: TL as it is, a currency at its rate found by name, no
    // rate "Kur yok", anything else empty.
    void todayValues_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("person");
        QTest::addColumn<double>("all");
        // The person balance is Balance{10, 50}, i.e. −40, and the overall one is {100, 40}, i.e.
        // 60; at rate 1000 these become −40000 and 60000, and at rate 2 −80 and 120.
        QTest::newRow("TL") << QStringLiteral("TL") << 0.0 << int(TodayValue::Kind::Tl) << -40.0 << 60.0;
        QTest::newRow("USD") << QStringLiteral("USD") << 1000.0 << int(TodayValue::Kind::Valued) << -40000.0 << 60000.0;
        QTest::newRow("ECU, the fourteenth") << QStringLiteral("ecu") << 2.0 << int(TodayValue::Kind::Valued) << -80.0
                                             << 120.0;
        // A currency whose rate is zero gives NoRate and zero values.
        QTest::newRow("no rate") << QStringLiteral("DM") << 0.0 << int(TodayValue::Kind::NoRate) << 0.0 << 0.0;
        // Even with a rate set, HAS and goods such as ALTIN are not valued as currencies.
        QTest::newRow("gold is no currency") << QStringLiteral("HAS") << 9.0 << int(TodayValue::Kind::NotCurrency)
                                             << 0.0 << 0.0;
        QTest::newRow("goods") << QStringLiteral("ALTIN") << 9.0 << int(TodayValue::Kind::NotCurrency) << 0.0 << 0.0;
    }
    void todayValues()
    {
        QFETCH(QString, unit);
        QFETCH(double, rate);
        QFETCH(int, kind);
        QFETCH(double, person);
        QFETCH(double, all);
        trade::RateRow rates;
        // Only units found in the rate field list get a rate; others leave the RateRow at its
        // defaults.
        const int at = trade::rateFields().indexOf(unit.toUpper());
        if (at >= 0)
            rates.values[size_t(at)] = rate;
        const TodayValue v = todayValue(unit, Balance{10, 50}, Balance{100, 40}, rates);
        QCOMPARE(int(v.kind), kind);
        QCOMPARE(v.person, person);
        QCOMPARE(v.all, all);
        // The caption depends only on the sign of the balance: negative is a debt, positive a
        // receivable, zero neutral.
        QCOMPARE(balanceCaption(-40), QStringLiteral("Borcunuz :"));
        QCOMPARE(balanceCaption(60), QStringLiteral("Alacağınız :"));
        QCOMPARE(balanceCaption(0), QStringLiteral("Bakiye"));
    }

    // Closing saves the opposite of the balance taken from the rows, with
    // its cash row; a zero balance has nothing to close.
    void closingAnAccount()
    {
        const CurrentAccounts c = accounts();
        c.save(input(QStringLiteral("Ali"), QStringLiteral("TL"), 100, true));
        // "ali" is the same person as "Ali", so the TL balance is 100 − 30 = 70 in favour.
        c.save(input(QStringLiteral("ali"), QStringLiteral("TL"), 30, false));
        // Looked up with yet another spelling; the entry takes the first saved spelling, is a
        // borrowing of 70 to cancel the receivable, is ticked, is dated by the clock and has no
        // tarih2.
        const auto in = c.closingEntry(QStringLiteral("ALİ"), QStringLiteral("TL"));
        QVERIFY(in);
        QCOMPARE(in->adi, QStringLiteral("Ali"));
        QCOMPARE(in->lent, false);
        QCOMPARE(in->amount, 70.0);
        QCOMPARE(in->moveStock, true);
        QCOMPARE(in->tarih1, kToday);
        QVERIFY(!in->tarih2.isValid());
        QCOMPARE(in->description, QStringLiteral("Tüm hesaplar sıfırlandı"));
        // Saving the closing entry like any other ticked TL borrowing posts the third cash row, an
        // inflow of 70.
        const SaveResult r = c.save(*in);
        QCOMPARE(r.problem, CurrentProblem::None);
        QCOMPARE(c.balance(QStringLiteral("Ali"), QStringLiteral("TL")).balance(), 0.0);
        const QList<CashRow> rows = cash();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].giren, 70.0);
        // Once the balance is zero there is nothing to close; an empty name and an unknown person
        // also give no entry.
        QVERIFY(!c.closingEntry(QStringLiteral("Ali"), QStringLiteral("TL")));
        QVERIFY(!c.closingEntry(QString(), QStringLiteral("TL")));
        QVERIFY(!c.closingEntry(QStringLiteral("Nobody"), QStringLiteral("TL")));
    }

    // Compressing keeps the balance summed from the rows as one row, with
    // no cash or stock movement; a zero balance keeps no row.
    void compressing_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("taken");
        QTest::addColumn<int>("rowsLeft");
        QTest::addColumn<QString>("yer");
        // 60 given − 100 taken leaves a debt of 40 ("-"), 100 − 60 a receivable of 40 ("+"), and
        // 50 − 50 nothing.
        QTest::newRow("debt of 40") << 60.0 << 100.0 << 1 << QStringLiteral("-");
        QTest::newRow("receivable of 40") << 100.0 << 60.0 << 1 << QStringLiteral("+");
        QTest::newRow("settled") << 50.0 << 50.0 << 0 << QString();
    }
    void compressing()
    {
        QFETCH(double, given);
        QFETCH(double, taken);
        QFETCH(int, rowsLeft);
        QFETCH(QString, yer);
        const CurrentAccounts c = accounts();
        c.save(input(QStringLiteral("Ali"), QStringLiteral("TL"), given, true));
        c.save(input(QStringLiteral("Ali"), QStringLiteral("TL"), taken, false));
        // Another unit of the same person and another person's row are added to show that
        // compressing leaves them alone.
        c.save(input(QStringLiteral("Ali"), QStringLiteral("USD"), 5, false));
        c.save(input(QStringLiteral("Veli"), QStringLiteral("TL"), 9, false));
        // The counts include the movements of the ticked saves above; compressing must add none.
        const int cashBefore = count(QStringLiteral("kasa"));
        const int stockBefore = count(QStringLiteral("satis"));
        // Name and unit are matched regardless of capitals.
        const CompressResult r = c.compress(QStringLiteral("ALİ"), QStringLiteral("tl"));
        QVERIFY(r.found);
        // The reported balance is signed, given − taken.
        QCOMPARE(r.balance, given - taken);
        const QList<CurrentEntry> left = c.rows(CurrentFilter::textIs(QStringLiteral("stokkodu"), QStringLiteral("TL")));
        // The filter takes all TL rows, so Veli's row is counted with Ali's compressed row; the
        // test reads the last row as Ali's.
        QCOMPARE(left.size(), rowsLeft + 1); // Veli's row stays
        if (rowsLeft) {
            const CurrentEntry& e = left.last();
            QCOMPARE(e.adi, QStringLiteral("Ali"));
            QCOMPARE(e.yer, yer);
            // The amount is stored as the size of the balance, 40, with its sign carried in `yer`.
            QCOMPARE(e.miktar, 40.0);
            QCOMPARE(e.tarih1, kToday);
            QVERIFY(!e.tarih2.isValid());
            // The kept row is unticked, which is why it moves no cash or stock.
            QCOMPARE(e.sec, false);
            QCOMPARE(*e.aciklama, QStringLiteral("Tüm hesaplar silindi ve bakiye tek kayıtla korundu."));
        }
        // Ali's USD row survives untouched.
        QCOMPARE(c.balance(QStringLiteral("Ali"), QStringLiteral("USD")).taken, 5.0);
        QCOMPARE(count(QStringLiteral("kasa")), cashBefore);
        QCOMPARE(count(QStringLiteral("satis")), stockBefore);
        // An unknown person or an empty name reports nothing found.
        QVERIFY(!c.compress(QStringLiteral("Nobody"), QStringLiteral("TL")).found);
        QVERIFY(!c.compress(QString(), QStringLiteral("TL")).found);
    }

    // Units: "TL" first, then the codes in `sira` order; looked up by code.
    void units()
    {
        const CurrentAccounts c = accounts();
        const QStringList u = c.units();
        // "TL" first, then the codes in `sira` order: USD second, ECU at index 14, and the ALTIN
        // added in init (`sira` 50) last of 16.
        QCOMPARE(u.size(), 16);
        QCOMPARE(u.first(), QStringLiteral("TL"));
        QCOMPARE(u.at(1), QStringLiteral("USD"));
        QCOMPARE(u.at(14), QStringLiteral("ECU"));
        QCOMPARE(u.last(), QStringLiteral("ALTIN"));
        // unit() looks codes up regardless of capitals and returns nothing for an unknown one.
        QCOMPARE(c.unit(QStringLiteral("tl"))->name, QStringLiteral("TÜRK LİRASI"));
        QVERIFY(c.unit(QStringLiteral("tl"))->money);
        QVERIFY(c.unit(QStringLiteral("usd"))->money);
        QVERIFY(!c.unit(QStringLiteral("altın"))->money);
        QCOMPARE(c.unit(QStringLiteral("altın"))->name, QStringLiteral("Bilezik"));
        QVERIFY(!c.unit(QStringLiteral("XYZ")));
        // Money amounts have no decimals and "." between thousands; other units have two decimals
        // after a comma.
        QCOMPARE(formatUnitAmount(1250, true), QStringLiteral("1.250"));
        QCOMPARE(formatUnitAmount(2.5, false), QStringLiteral("2,50"));
    }

    // The lists: receivables, debts, every sort, read page by page from the
    // end in the same order as in full.
    void listsAndPages_data()
    {
        QTest::addColumn<int>("sort");
        // One data row for each sort from 0 to 4, each cast to CurrentSort below.
        for (int s = 0; s <= 4; ++s)
            QTest::newRow(qPrintable(QString::number(s))) << s;
    }
    void listsAndPages()
    {
        QFETCH(int, sort);
        const CurrentAccounts c = accounts();
        // 23 unticked entries over five persons; every third (i = 0, 3, …, 21) is USD, and the
        // even i, 12 of them, are lendings, leaving 11 borrowings.
        for (int i = 0; i < 23; ++i) {
            CurrentInput in = input(QStringLiteral("Kişi %1").arg(i % 5), i % 3 ? QStringLiteral("TL") : QStringLiteral("USD"),
                                    double(i % 7 + 1), i % 2 == 0, false);
            // tarih1 spreads over four days, and only TL entries get a tarih2, so the sorts also
            // meet NULL dates.
            in.tarih1 = kEarlier.addDays(i % 4);
            if (i % 3)
                in.tarih2 = kToday.addDays(i % 6);
            c.save(in);
        }
        const CurrentSort s = CurrentSort(sort);
        for (const CurrentFilter& f : {CurrentFilter::all(), CurrentFilter::lent(), CurrentFilter::borrowed()}) {
            const QList<CurrentEntry> full = c.rows(f, s);
            QList<CurrentEntry> paged;
            bool more = true;
            // A null anchor asks for the last page.
            const CurrentEntry* before = nullptr;
            CurrentEntry first;
            while (more) {
                // Each call gives up to 4 rows that precede the anchor in the chosen order and
                // sets `more`; prepending each page rebuilds the full order from its end.
                const QList<CurrentEntry> page = c.pageBefore(f, s, before, 4, &more);
                paged = page + paged;
                // An empty page ends the loop even if `more` stays true.
                if (page.isEmpty())
                    break;
                // The anchor is copied out of the page, because the page is destroyed at the end
                // of each pass while the pointer is used in the next.
                first = page.first();
                before = &first;
            }
            QCOMPARE(paged.size(), full.size());
            // Paging must give the same rows in the same order as the full listing.
            for (int i = 0; i < full.size(); ++i)
                QCOMPARE(paged[i].rowid, full[i].rowid);
        }
        // These counts follow from the even and odd i above.
        QCOMPARE(c.rows(CurrentFilter::lent()).size(), 12);
        QCOMPARE(c.rows(CurrentFilter::borrowed()).size(), 11);
        for (const CurrentEntry& e : c.rows(CurrentFilter::lent()))
            QCOMPARE(e.yer, QStringLiteral("+"));
    }

    // The windows hear of a change once it is committed, never of one
    // rolled back.
    void changesAreToldOnceCommitted()
    {
        using core::AgendaEvents;
        QCoreApplication::processEvents(); // what earlier tests left queued
        // The spies listen on the shared events object, so signals from any writer are counted.
        QSignalSpy accountsSpy(&core::events(), &AgendaEvents::accountsChanged);
        QSignalSpy cashSpy(&core::events(), &AgendaEvents::cashMoved);
        QSignalSpy stockSpy(&core::events(), &AgendaEvents::stockChanged);
        const CurrentAccounts c = accounts();
        {
            // The guard is left at the end of the block without a commit; the test expects both
            // saves rolled back and no signal sent.
            auto tx = db.transaction();
            c.save(input(QStringLiteral("Ali"), QStringLiteral("TL"), 10, true));
            c.save(input(QStringLiteral("Ali"), QStringLiteral("USD"), 10, false));
        }
        // Events are processed before counting, so queued signals have arrived if they were sent.
        QCoreApplication::processEvents();
        QCOMPARE(accountsSpy.count(), 0);
        QCOMPARE(cashSpy.count(), 0);
        QCOMPARE(stockSpy.count(), 0);
        c.save(input(QStringLiteral("Ali"), QStringLiteral("TL"), 10, true));
        c.save(input(QStringLiteral("Ali"), QStringLiteral("USD"), 10, false));
        QCoreApplication::processEvents();
        // Each committed save tells of a change to the accounts once; only the TL one moves cash
        // and only the USD one moves stock.
        QCOMPARE(accountsSpy.count(), 2);
        QCOMPARE(cashSpy.count(), 1);
        QCOMPARE(stockSpy.count(), 1);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestCurrentAccounts)
#include "test_currentaccounts.moc"
