// The expense and income ledgers without windows: the rows and cash postings
// of saves, corrections and deletions, equivalents, items and their entries,
// listings, searches and sorts, and actions that fail half-way.

#include "accounts/CashBox.h"
#include "accounts/Ledger.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

// The fixture's clock date; postings from corrections and deletions are dated on it, and their
// text starts with "05.03.2001".
const QDate kToday(2001, 3, 5);

// An empty optional becomes an invalid QVariant, so data rows can expect QVariant() for "no
// value".
QVariant opt(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

// Each test runs on a new fixture; kinds() supplies the expense and income ledgers to the
// data-driven tests.
class TestLedger : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;

    // A true `income` selects LedgerKind::incomes(), anything else LedgerKind::expenses().
    const LedgerKind& kind(bool income) const { return income ? LedgerKind::incomes() : LedgerKind::expenses(); }
    Ledger ledger(bool income) const { return Ledger(kind(income), db); }
    // Tests index the result by the order of writing: the first posting is at 0, later ones
    // follow.
    QList<CashRow> cash() const { return CashBox(db).rows(CashFilter::all()); }
    // The table name is joined into the SQL text and is only ever given a fixed name here.
    int count(const QString& table) const { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // The rates are gold, dollar and mark in that order, so an amount of 1000 has equivalents 0.1,
    // 2 and 4.
    EntryInput input(const QString& item, double amount, const QString& description = {}, QDate d = kToday) const
    {
        return {item, d, amount, {10000, 500, 250}, description};
    }
    // Every kind once, as a data row.
    void kinds()
    {
        QTest::addColumn<bool>("income");
        QTest::newRow("expenses") << false;
        QTest::newRow("incomes") << true;
    }
    // Makes every insertion into `kasa` fail, as a full disk would.
    void breakCashBox()
    {
        // The trigger stays in place for the rest of the test and goes away when the fixture is
        // reset.
        db.execute(QStringLiteral("CREATE TRIGGER kasa_fails BEFORE INSERT ON kasa BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    }

private Q_SLOTS:
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // The postings go to the ledger's own database, in its transaction.
    void postingsGoToTheLedgersDatabase()
    {
        // The postings below still land in `cash()`, which shows that the ledger writes them
        // through its own database and does not use this one.
        core::app().jetDatabase = {}; // no open agenda to fall back on
        const Ledger l = ledger(false);
        l.addItem(QStringLiteral("KIRA"), {});
        const qint64 id = l.save(input(QStringLiteral("KIRA"), 100));
        QVERIFY(l.correct(id, input(QStringLiteral("KIRA"), 150)));
        QVERIFY(l.remove(id));
        const QList<CashRow> rows = cash();
        // The save posts 100 out, raising the amount to 150 posts the 50 difference out, and the
        // removal posts the whole 150 back in.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].cikan.value_or(0), 100.0);
        QCOMPARE(rows[1].cikan.value_or(0), 50.0);
        QCOMPARE(rows[2].giren, 150.0);
    }

    // Entries, items and the cash box are told of a change once it is
    // committed, never of one that is rolled back.
    void changesAreToldOnceCommitted_data() { kinds(); }
    void changesAreToldOnceCommitted()
    {
        QFETCH(bool, income);
        using core::AgendaEvents;
        AgendaEvents& ev = core::events();
        // The spies on the other kind's signals must stay at zero: a change to one ledger never
        // notifies the other.
        QSignalSpy entries(&ev, income ? &AgendaEvents::incomesChanged : &AgendaEvents::expensesChanged);
        QSignalSpy items(&ev, income ? &AgendaEvents::incomeItemsChanged : &AgendaEvents::expenseItemsChanged);
        QSignalSpy otherEntries(&ev, income ? &AgendaEvents::expensesChanged : &AgendaEvents::incomesChanged);
        QSignalSpy otherItems(&ev, income ? &AgendaEvents::expenseItemsChanged : &AgendaEvents::incomeItemsChanged);
        QSignalSpy moved(&ev, &AgendaEvents::cashMoved);
        const Ledger l = ledger(income);

        QCOMPARE(l.addItem(QStringLiteral("KIRA"), {}), ItemResult::Ok);
        QCOMPARE(items.count(), 1);
        // A refused duplicate emits nothing.
        QCOMPARE(l.addItem(QStringLiteral("KIRA"), {}), ItemResult::Exists); // nothing changed
        QCOMPARE(items.count(), 1);
        const qint64 id = l.save(input(QStringLiteral("KIRA"), 100));
        // The entries notice is emitted synchronously at the save's own commit, while the cash
        // notice is queued.
        QCOMPARE(entries.count(), 1); // committed by the save itself: at once
        QCOMPARE(moved.count(), 0);   // its posting: from the event loop
        QCoreApplication::processEvents();
        QCOMPARE(moved.count(), 1);

        {
            // The transaction is never committed, so its destructor rolls back both the correction
            // and the rename.
            auto tx = db.transaction();
            QVERIFY(l.correct(id, input(QStringLiteral("KIRA"), 150)));
            QCOMPARE(l.changeItem(QStringLiteral("KIRA"), QStringLiteral("EV"), {}), ItemResult::Ok);
            // rolled back here
        }
        // Rolled-back work emits nothing, even once queued notices have been delivered.
        QCoreApplication::processEvents();
        QCOMPARE(entries.count(), 1);
        QCOMPARE(items.count(), 1);
        QCOMPARE(moved.count(), 1);

        {
            auto tx = db.transaction();
            QVERIFY(l.correct(id, input(QStringLiteral("KIRA"), 150)));
            QVERIFY(l.remove(id));
            // The removal has already taken the only entry, so deleting the item deletes 0
            // entries.
            QCOMPARE(l.deleteItem(QStringLiteral("KIRA")), 0);
            tx.commit();
        }
        QCOMPARE(entries.count(), 1); // not before the event loop
        QCoreApplication::processEvents();
        // The correction and the removal are merged into one entries notice and one cash notice;
        // the item deletion gives the second items notice.
        QCOMPARE(entries.count(), 2); // one transaction, one notice of each
        QCOMPARE(items.count(), 2);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(otherEntries.count(), 0);
        QCOMPARE(otherItems.count(), 0);
    }

    // An equivalent is the amount divided by the rate and rounded to two decimals; 1000 at 3 is
    // 333.333 and becomes 333.33, 2 at 3 is 0.667 and becomes 0.67, and a zero rate gives no
    // value.
    void equivalents_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("gold") << 1000.0 << 10000.0 << QVariant(0.10);
        QTest::newRow("dollar") << 1000.0 << 500.0 << QVariant(2.0);
        QTest::newRow("mark") << 1000.0 << 250.0 << QVariant(4.0);
        QTest::newRow("rounded") << 1000.0 << 3.0 << QVariant(333.33);
        QTest::newRow("rounded up") << 2.0 << 3.0 << QVariant(0.67);
        QTest::newRow("no rate") << 1000.0 << 0.0 << QVariant();
        // Halves go away from zero, read as the decimal number they stand
        // for, though their binary neighbours lie just below the half.
        QTest::newRow("201 at 200 is 1.005") << 201.0 << 200.0 << QVariant(1.01);
        // 1005 / 1000 is 1.005, which rounds up to 1.01.
        QTest::newRow("1005 at 1000") << 1005.0 << 1000.0 << QVariant(1.01);
        QTest::newRow("half a cent") << 1.0 << 200.0 << QVariant(0.01);
        QTest::newRow("0.015") << 3.0 << 200.0 << QVariant(0.02);
        QTest::newRow("1.015") << 203.0 << 200.0 << QVariant(1.02);
        QTest::newRow("2.675") << 107.0 << 40.0 << QVariant(2.68);
        QTest::newRow("6172.835") << 1234567.0 << 200.0 << QVariant(6172.84);
        QTest::newRow("negative half") << -201.0 << 200.0 << QVariant(-1.01);
        // 2009 / 2000 is 1.0045, below the half, so it rounds down to 1.00.
        QTest::newRow("just below the half") << 2009.0 << 2000.0 << QVariant(1.0);
        // An exact two-decimal quotient, 5 / 4 = 1.25, is kept as it is.
        QTest::newRow("exact") << 5.0 << 4.0 << QVariant(1.25);
    }
    void equivalents()
    {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(QVariant, expected);
        QCOMPARE(opt(equivalent(amount, rate)), expected);
    }

    // What is stored is what the boxes showed: the same rounding, the same text.
    void storedEquivalentsAreTheShownOnes_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        // `shown` is the text the boxes display, with a comma as the decimal separator.
        QTest::addColumn<QString>("shown");
        QTest::newRow("201 at 200") << 201.0 << 200.0 << "1,01";
        QTest::newRow("1 at 200") << 1.0 << 200.0 << "0,01";
        QTest::newRow("203 at 200") << 203.0 << 200.0 << "1,02";
        QTest::newRow("107 at 40") << 107.0 << 40.0 << "2,68";
        QTest::newRow("1000 at 3") << 1000.0 << 3.0 << "333,33";
    }
    void storedEquivalentsAreTheShownOnes()
    {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(QString, shown);
        const Ledger l = ledger(false);
        QCOMPARE(core::formatDecimal(*equivalent(amount, rate)), shown);
        // All three rates are the same, so mhas, musd and mdm must all hold the same value.
        const LedgerEntry e = *l.entry(l.save({QStringLiteral("GENEL"), kToday, amount, {rate, rate, rate}, {}}));
        for (const auto& stored : {e.mhas, e.musd, e.mdm}) {
            QVERIFY(stored);
            QCOMPARE(core::formatDecimal(*stored), shown);
            // The stored number equals equivalent() exactly, not only when both are shown as text.
            QCOMPARE(*stored, *equivalent(amount, rate));
        }
    }

    void saveWritesTheEntryAndItsPosting_data() { kinds(); }
    void saveWritesTheEntryAndItsPosting()
    {
        QFETCH(bool, income);
        const Ledger l = ledger(income);
        // The name and the group are trimmed and upper-cased with Turkish case rules, so "  kira "
        // becomes "KİRA" and "ev" becomes "EV".
        QCOMPARE(l.addItem(QStringLiteral("  kira "), QStringLiteral("ev")), ItemResult::Ok);
        // A lower-case name finds the item and is stored as the item reads.
        EntryInput in = input(QStringLiteral("kira"), 1000, QStringLiteral("  Mart  "), kToday.addDays(-10));
        // A zero rate leaves that equivalent Null, while the rate itself is stored as 0.
        in.rates.dm = 0; // an empty mark rate
        QCOMPARE(l.check(in), LedgerProblem::None);
        const qint64 id = l.save(in);
        const LedgerEntry e = *l.entry(id);
        QCOMPARE(e.item, QStringLiteral("KİRA"));
        QCOMPARE(e.group, QStringLiteral("EV"));
        QCOMPARE(e.tarih, kToday.addDays(-10));
        // kToday minus 10 days is 2001-02-23, so `ay` holds "2", with no leading zero.
        QCOMPARE(e.ay, QStringLiteral("2"));
        QCOMPARE(e.yil, QStringLiteral("2001"));
        QCOMPARE(e.amount, 1000.0);
        QCOMPARE(e.rates.has, 10000.0);
        QCOMPARE(e.rates.dm, 0.0);
        QCOMPARE(opt(e.mhas), QVariant(0.1));
        QCOMPARE(opt(e.musd), QVariant(2.0));
        QCOMPARE(opt(e.mdm), QVariant());
        // The description is trimmed: "  Mart  " is stored as "Mart".
        QCOMPARE(e.aciklama.value_or(QString()), QStringLiteral("Mart"));

        const QList<CashRow> c = cash();
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].tarih, kToday.addDays(-10));
        // An expense posts money out of the cash box and an income posts money in.
        QCOMPARE(c[0].isOutflow(), !income);
        QCOMPARE(c[0].amount(), 1000.0);
        QCOMPARE(c[0].aciklama, income ? QStringLiteral("KİRA gelir kalemi ile elde edilen gelir.")
                                       : QStringLiteral("KİRA gider kalemi için ödenen."));
        // `dosya` names the ledger that produced the posting.
        QCOMPARE(c[0].dosya, income ? QStringLiteral("Gelir kayıtları") : QStringLiteral("Gider kayıtları"));

        // An empty description is Null.
        const qint64 id2 = l.save(input(QStringLiteral("KİRA"), 5));
        QVERIFY(!l.entry(id2)->aciklama.has_value());
    }

    // The checks run in a fixed order: a blank item is reported before an unknown item, and both
    // are reported before a zero amount; "kıra" with a dotless ı upper-cases to "KIRA" and so
    // finds the item.
    void checksInOrder()
    {
        const Ledger l = ledger(false);
        l.addItem(QStringLiteral("KIRA"), {});
        QCOMPARE(l.check(input(QStringLiteral("  "), 0)), LedgerProblem::NoItem);
        QCOMPARE(l.check(input(QStringLiteral("YOK"), 0)), LedgerProblem::UnknownItem);
        QCOMPARE(l.check(input(QStringLiteral("kıra"), 0)), LedgerProblem::NoAmount);
        QCOMPARE(l.check(input(QStringLiteral("KIRA"), 10)), LedgerProblem::None);
    }

    void corrections_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<double>("newAmount");
        QTest::addColumn<QString>("description");
        // "-" means money out, "+" means money in; the posting text starts with today's date and a
        // space.
        QTest::addColumn<QString>("sign"); // "" = no posting
        QTest::addColumn<QString>("posting");
        const QString now = QStringLiteral("05.03.2001 ");
        QTest::newRow("expense raised") << false << 1500.0 << "x" << "-"
                                        << now + "KİRA gider kaleminde yapılan düzeltme düzeltmesi sonucu kasadan çıkan.";
        QTest::newRow("expense lowered") << false << 500.0 << "x" << "+"
                                         << now + "KİRA gider kaleminde yapılan düzeltme düzeltmesi sonucu kasaya eklenen.";
        // When the amount stays at 1000, nothing is posted, even though the description changes.
        QTest::newRow("expense description cleared") << false << 1000.0 << "" << "" << "";
        QTest::newRow("income raised") << true << 1500.0 << "x" << "+"
                                       << now + "KİRA gelir kaydında yapılan düzeltme sonucu kasaya giren.";
        QTest::newRow("income lowered") << true << 500.0 << "x" << "-"
                                        << now + "KİRA gelir kaydında yapılan düzeltme sonucu kasadan çıkan.";
        QTest::newRow("income description cleared") << true << 1000.0 << "" << "" << "";
    }
    void corrections()
    {
        QFETCH(bool, income);
        QFETCH(double, newAmount);
        QFETCH(QString, description);
        QFETCH(QString, sign);
        QFETCH(QString, posting);
        const Ledger l = ledger(income);
        l.addItem(QStringLiteral("KİRA"), {});
        const qint64 id = l.save(input(QStringLiteral("KİRA"), 1000, QStringLiteral("eski"), kToday.addDays(-40)));
        EntryInput in = input(QStringLiteral("KİRA"), newAmount, description, kToday.addDays(-40));
        // Only the dollar rate is set, so mhas is Null and musd is the new amount divided by 1000.
        in.rates = {0, 1000, 0};
        QVERIFY(l.correct(id, in));
        const LedgerEntry e = *l.entry(id);
        QCOMPARE(e.amount, newAmount);
        QCOMPARE(e.aciklama.has_value(), !description.isEmpty());
        QCOMPARE(opt(e.mhas), QVariant());
        QCOMPARE(opt(e.musd), QVariant(newAmount / 1000));
        const QList<CashRow> c = cash();
        // The original save's posting is always present, and a correction adds at most one more.
        QCOMPARE(c.size(), sign.isEmpty() ? 1 : 2);
        if (!sign.isEmpty()) {
            // A correction posting is dated today, not on the entry's date 40 days back.
            QCOMPARE(c[1].tarih, kToday);
            QCOMPARE(c[1].isOutflow(), sign == QLatin1String("-"));
            // The posted amount is the difference: |1500 - 1000| and |500 - 1000| are both 500.
            QCOMPARE(c[1].amount(), 500.0);
            QCOMPARE(c[1].aciklama, posting);
            QCOMPARE(c[1].dosya, kind(income).source);
        }
        // Correcting an id that does not exist returns false.
        QVERIFY(!l.correct(id + 100, in));
    }

    void deletionPostsItsCounterRow_data() { kinds(); }
    // Removing an entry posts a counter row in the opposite direction, dated today, which brings
    // the balance back to zero.
    void deletionPostsItsCounterRow()
    {
        QFETCH(bool, income);
        const Ledger l = ledger(income);
        l.addItem(QStringLiteral("KİRA"), {});
        const qint64 id = l.save(input(QStringLiteral("KİRA"), 1000, {}, kToday.addDays(-3)));
        const auto gone = l.remove(id);
        QVERIFY(gone);
        QCOMPARE(gone->amount, 1000.0);
        QVERIFY(!l.entry(id));
        const QList<CashRow> c = cash();
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[1].tarih, kToday);
        QCOMPARE(c[1].isOutflow(), income);
        QCOMPARE(c[1].amount(), 1000.0);
        QCOMPARE(c[1].aciklama, income ? QStringLiteral("05.03.2001 Gelir kaydının silinmesinden dolayı karşı kayıt.")
                                       : QStringLiteral("05.03.2001 KİRA gider kaydının silinmesinden dolayı karşı kayıt."));
        QCOMPARE(CashBox(db).balance(), 0.0);
        // A second removal finds nothing and returns an empty result.
        QVERIFY(!l.remove(id));
    }

    // Each failure throws DbError and leaves `masraf`, the entry and the cash box as they were,
    // with no transaction left open.
    void aFailedPostingLeavesNothingHalfDone()
    {
        const Ledger l = ledger(false);
        l.addItem(QStringLiteral("KİRA"), {});
        const qint64 id = l.save(input(QStringLiteral("KİRA"), 1000, QStringLiteral("ilk")));
        breakCashBox();
        // The new entry's insert is rolled back together with its failed posting, so `masraf`
        // still holds one row.
        QVERIFY_THROWS_EXCEPTION(db::DbError, l.save(input(QStringLiteral("KİRA"), 700)));
        QCOMPARE(count(QStringLiteral("masraf")), 1);
        QVERIFY_THROWS_EXCEPTION(db::DbError, l.correct(id, input(QStringLiteral("KİRA"), 2000, QStringLiteral("yeni"))));
        QCOMPARE(l.entry(id)->amount, 1000.0);
        QCOMPARE(*l.entry(id)->aciklama, QStringLiteral("ilk"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, l.remove(id));
        QVERIFY(l.entry(id));
        QCOMPARE(cash().size(), 1);
        QVERIFY(!db.inTransaction());
        // A correction that posts nothing still goes through.
        QVERIFY(l.correct(id, input(QStringLiteral("KİRA"), 1000, QStringLiteral("yeni"))));
    }

    void items_data() { kinds(); }
    void items()
    {
        QFETCH(bool, income);
        const Ledger l = ledger(income);
        QCOMPARE(l.items(), QStringList{QStringLiteral("GENEL")}); // every new agenda has it
        // Item names are matched case-insensitively; "genel" finds GENEL, which has no entries, so
        // 0 is returned.
        QCOMPARE(l.deleteItem(QStringLiteral("genel")), 0);
        QVERIFY(!l.hasItems());
        QCOMPARE(l.addItem(QStringLiteral("   "), {}), ItemResult::EmptyName);
        QCOMPARE(l.addItem(QStringLiteral("market alışverişi ve diğer giderler"), QStringLiteral("mutfak ve ev")),
                 ItemResult::Ok);
        // The upper-cased name is cut to its first 25 characters, and the group comes back as
        // "MUTFAK VE", 9 of its 12 characters.
        QCOMPARE(l.items(), QStringList{QStringLiteral("MARKET ALIŞVERİŞİ VE DİĞE")});
        QCOMPARE(l.groups(), QStringList{QStringLiteral("MUTFAK VE")});
        // The new name is upper-cased and cut in the same way before it is compared, so this
        // matches the stored item.
        QCOMPARE(l.addItem(QStringLiteral("Market alışverişi ve diğe"), {}), ItemResult::Exists);
        QCOMPARE(l.addItem(QStringLiteral("su"), {}), ItemResult::Ok);
        QCOMPARE(l.addItem(QStringLiteral("ısıtma"), QStringLiteral("ev")), ItemResult::Ok);
        // items() is returned in alphabetical order.
        QCOMPARE(l.items(), (QStringList{QStringLiteral("ISITMA"), QStringLiteral("MARKET ALIŞVERİŞİ VE DİĞE"),
                                         QStringLiteral("SU")}));
        QCOMPARE(l.groups(), (QStringList{QStringLiteral("EV"), QStringLiteral("MUTFAK VE")}));
        // item() returns the name paired with its group; SU was added without a group, so the
        // group is empty.
        QCOMPARE(l.item(QStringLiteral("su"))->second, QString());

        l.save(input(QStringLiteral("SU"), 10));
        l.save(input(QStringLiteral("SU"), 20));
        l.save(input(QStringLiteral("ISITMA"), 30));
        const int cashRows = cash().size();

        struct Change {
            const char* from;
            const char* to;
            const char* group;
            ItemResult result;
        };
        // The changes run in order and each depends on the ones before: after the fourth, SU no
        // longer exists.
        const Change changes[] = {
            {"SU", "ISITMA", "", ItemResult::Exists},   // to another item: refused
            {"YOK", "ELEKTRİK", "", ItemResult::Missing},
            {"SU", "su", "", ItemResult::NoChange},
            {"SU", "şebeke suyu", "fatura", ItemResult::Ok}, // renamed, entries follow with the group
            {"ŞEBEKE SUYU", "ŞEBEKE SUYU", "", ItemResult::Ok}, // out of its group
        };
        for (const Change& c : changes)
            QCOMPARE(l.changeItem(QString::fromUtf8(c.from), QString::fromUtf8(c.to), QString::fromUtf8(c.group)),
                     c.result);
        QVERIFY(!l.item(QStringLiteral("SU")));
        // Both SU entries moved to the new name, and clearing the group in the last change cleared
        // it on the entries as well.
        QCOMPARE(l.rows(LedgerFilter::textIs(kind(income).itemField, QStringLiteral("ŞEBEKE SUYU"))).size(), 2);
        QCOMPARE(l.rows(LedgerFilter::textIs(kind(income).groupField, QStringLiteral("FATURA"))).size(), 0);
        // ISITMA's entry was not touched by the renames and keeps group EV.
        QCOMPARE(l.rows(LedgerFilter::textIs(kind(income).itemField, QStringLiteral("ISITMA")))[0].group,
                 QStringLiteral("EV"));

        // Deleting an item takes its entries and leaves the cash box alone.
        QCOMPARE(l.deleteItem(QStringLiteral("şebeke suyu")), 2);
        QCOMPARE(l.deleteItem(QStringLiteral("şebeke suyu")), 0);
        QCOMPARE(l.rows(LedgerFilter::all()).size(), 1);
        QCOMPARE(cash().size(), cashRows);
    }

    // Renaming updates the item's entries, and the trigger makes the update of the "boom" entry
    // fail part-way; the item, both entries and the item row must all stay as they were.
    void aFailedRenameChangesNothing()
    {
        const Ledger l = ledger(false);
        l.addItem(QStringLiteral("SU"), QStringLiteral("EV"));
        l.save(input(QStringLiteral("SU"), 10));
        l.save(input(QStringLiteral("SU"), 20, QStringLiteral("boom")));
        db.execute(QStringLiteral("CREATE TRIGGER masraf_fails BEFORE UPDATE ON masraf WHEN OLD.aciklama = 'boom' "
                                  "BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, l.changeItem(QStringLiteral("SU"), QStringLiteral("SULAR"), {}));
        QVERIFY(l.item(QStringLiteral("SU")));
        QVERIFY(!l.item(QStringLiteral("SULAR")));
        QCOMPARE(l.rows(LedgerFilter::textIs(QStringLiteral("masrafadi"), QStringLiteral("SU"))).size(), 2);
        db.execute(QStringLiteral("CREATE TRIGGER masraf_nodelete BEFORE DELETE ON masraf WHEN OLD.aciklama = 'boom' "
                                  "BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        // Deleting the item fails on the same entry, so the item and both of its entries remain.
        QVERIFY_THROWS_EXCEPTION(db::DbError, l.deleteItem(QStringLiteral("SU")));
        QVERIFY(l.item(QStringLiteral("SU")));
        QCOMPARE(count(QStringLiteral("masraf")), 2);
    }

    void listsSearchesAndSorts()
    {
        const Ledger l = ledger(false);
        const QString f = QStringLiteral("masrafadi");
        l.addItem(QStringLiteral("KİRA"), QStringLiteral("EV"));
        l.addItem(QStringLiteral("ÇAY"), {});
        l.addItem(QStringLiteral("AİDAT"), QStringLiteral("EV"));
        struct E {
            const char* item;
            double amount;
            int day;
            const char* description;
        };
        // `day` is an offset from kToday; two of the descriptions hold a quote and a percent sign
        // to test searching for them.
        const E entries[] = {{"KİRA", 300, -2, "Mart \"kirası\""},
                             {"ÇAY", 50, -1, "100% çay"},
                             {"AİDAT", 120, -1, ""},
                             {"KİRA", 50, 0, "nisan"}};
        for (const E& e : entries)
            l.save(input(QString::fromUtf8(e.item), e.amount, QString::fromUtf8(e.description), kToday.addDays(e.day)));

        // Formats rows as "ITEM/amount" joined by spaces; no rows gives an empty string.
        auto items = [](const QList<LedgerEntry>& rows) {
            QStringList out;
            for (const LedgerEntry& e : rows)
                out << e.item + QLatin1Char('/') + QString::number(e.amount);
            return out.join(QLatin1Char(' '));
        };
        const struct {
            LedgerSort sort;
            const char* expected;
        } sorts[] = {{LedgerSort::ByDate, "KİRA/300 ÇAY/50 AİDAT/120 KİRA/50"},
                     {LedgerSort::ByItem, "AİDAT/120 ÇAY/50 KİRA/300 KİRA/50"},
                     {LedgerSort::ByAmount, "ÇAY/50 KİRA/50 AİDAT/120 KİRA/300"},
                     {LedgerSort::ByGroup, "ÇAY/50 KİRA/300 AİDAT/120 KİRA/50"}};
        for (const auto& s : sorts) {
            QCOMPARE(items(l.rows(LedgerFilter::all(), s.sort)), QString::fromUtf8(s.expected));
            // Read a page at a time from the end, the list reads the same.
            QList<LedgerEntry> paged;
            bool more = true;
            while (more) {
                // Each call returns one row before the current first row, or from the end when
                // none is given, and sets `more` to false when nothing is left before it.
                const QList<LedgerEntry> p =
                    l.pageBefore(LedgerFilter::all(), s.sort, paged.isEmpty() ? nullptr : &paged.first(), 1, &more);
                paged = p + paged;
            }
            QCOMPARE(items(paged), QString::fromUtf8(s.expected));
        }

        // Searches take quotes and "%" as plain text.
        const struct {
            LedgerFilter filter;
            const char* expected;
        } searches[] = {
            {LedgerFilter::textIs(f, QStringLiteral("kira")), "KİRA/300 KİRA/50"},
            {LedgerFilter::textContains(f, QStringLiteral("i")), "KİRA/300 AİDAT/120 KİRA/50"},
            {LedgerFilter::textIs(QStringLiteral("gidgrup"), QStringLiteral("ev")), "KİRA/300 AİDAT/120 KİRA/50"},
            {LedgerFilter::amountIs(QStringLiteral("gider"), 50), "ÇAY/50 KİRA/50"},
            {LedgerFilter::textIs(QStringLiteral("aciklama"), QStringLiteral("mart \"KİRASI\"")), "KİRA/300"},
            {LedgerFilter::textContains(QStringLiteral("aciklama"), QStringLiteral("0%")), "ÇAY/50"},
            {LedgerFilter::textContains(QStringLiteral("aciklama"), QStringLiteral("%")), "ÇAY/50"},
            {LedgerFilter::textContains(QStringLiteral("aciklama"), QStringLiteral("\"")), "KİRA/300"},
            {LedgerFilter::textIs(f, QStringLiteral("' OR 1=1 --")), ""},
            {LedgerFilter::onDate(kToday.addDays(-1)), "ÇAY/50 AİDAT/120"},
        };
        for (const auto& s : searches)
            QCOMPARE(items(l.rows(s.filter)), QString::fromUtf8(s.expected));
        QVERIFY(!l.any(LedgerFilter::textIs(f, QStringLiteral("SU"))));

        // F2: the previous matching entry from the current one.
        const QList<LedgerEntry> all = l.rows(LedgerFilter::all());
        const LedgerFilter kira = LedgerFilter::textIs(f, QStringLiteral("KİRA"));
        // With no current row, previous() returns the last matching entry; from the first KİRA
        // entry there is none before it.
        QCOMPARE(l.previous(kira, LedgerSort::ByDate, nullptr)->amount, 50.0);
        QCOMPARE(l.previous(kira, LedgerSort::ByDate, &all[3])->amount, 300.0);
        QVERIFY(!l.previous(kira, LedgerSort::ByDate, &all[0]));

        // The day has ÇAY at 50 and AİDAT at 120; the gold total 0.02 is the sum of two rounded
        // 0.01 values, not 170 / 10000 = 0.017 rounded, and the dollar and mark totals add 0.10 +
        // 0.24 and 0.20 + 0.48.
        const DayTotals t = l.dayTotals(kToday.addDays(-1));
        QCOMPARE(t.tl, 170.0);
        QCOMPARE(t.has, 0.02); // 0.01 + 0.01
        QCOMPARE(t.usd, 0.34);
        QCOMPARE(t.dm, 0.68);
        // A day with no entries totals 0.
        QCOMPARE(l.dayTotals(kToday.addDays(5)).tl, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestLedger)
#include "test_ledger.moc"
