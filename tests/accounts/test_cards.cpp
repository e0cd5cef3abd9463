// Credit cards without windows: cards and their checks, purchases, payments
// with their `masraf` and `kasa` rows in one transaction, limited
// corrections, deletions, the remaining limit over the card's number, and
// compression that keeps the remaining limit.

#include "accounts/CashBox.h"
#include "accounts/Cards.h"
#include "accounts/Ledger.h"
#include "core/AgendaEvents.h"
#include "support/AgendaFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

// kToday is the fixture's current date (set in init), so carry-over rows written by compress are
// dated kToday; every purchase and payment input is dated kEarlier, so a corrected date is easy to
// tell apart.
const QDate kToday(2001, 3, 5);
const QDate kEarlier(2001, 2, 20);
// init adds this number with two leading spaces, and numbers() is expected to return it without
// them, so the stored number is the trimmed text.
const QString kCard = QStringLiteral("4000 1234");

} // namespace

class TestCards : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Taken from the fixture in init and emptied in cleanup before the fixture is reset, so the
    // handle never outlives the fixture's database.
    db::Database db;

    // Each helper builds a fresh view over the same db on every call, so reads always see what
    // earlier calls committed.
    Cards cards() const { return Cards(db); }
    Ledger expenses() const { return Ledger(LedgerKind::expenses(), db); }
    QList<CashRow> cash() const { return CashBox(db).rows(CashFilter::all()); }
    // The table name is concatenated into the SQL text; it is only ever given literal table names
    // here.
    int count(const QString& table) const { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    PurchaseInput purchase(double amount, const QString& firm = QStringLiteral("Migros")) const
    {
        // Every purchase goes to kCard on kEarlier, and its description keeps surrounding spaces.
        return {kCard, firm, amount, kEarlier, QStringLiteral("  market ")};
    }
    PaymentInput payment(double amount, const QString& item = QStringLiteral("kart")) const
    {
        PaymentInput in;
        in.kartno = kCard;
        in.item = item;
        in.amount = amount;
        in.tarih = kEarlier;
        in.description = kCard;
        // The second rate is read back as the expense's usd rate, and musd is amount divided by
        // it: 100 / 500 = 0.2.
        in.rates = {10000, 500, 250};
        return in;
    }
    // Rows across `kredi`, `masraf` and the cash box; zero means a refused or failed save wrote
    // nothing anywhere.
    int totalRows() const { return count(QStringLiteral("kredi")) + count(QStringLiteral("masraf")) + cash().size(); }

private Q_SLOTS:
    void init()
    {
        // A fixed now of kToday 10:30 makes dates taken from the clock, such as the carry-over
        // row's, predictable.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
        // Payments need an existing expense item; the default item "kart" is stored as "KART" in
        // the movement and the expense, so the item is looked up without regard to case.
        QCOMPARE(expenses().addItem(QStringLiteral("KART"), QStringLiteral("BANKA")), ItemResult::Ok);
        // Every test starts from this one Visa card with a limit of 1000.
        QCOMPARE(cards().addCard(QStringLiteral("  ") + kCard, QStringLiteral("Visa"), 1000), CardProblem::None);
    }
    void cleanup()
    {
        // The database handle is dropped before the fixture, in this order, so nothing still
        // refers to the fixture's database when it is reset.
        db = {};
        fx.reset();
    }

    // The card commands' checks in order, and the card's fields.
    void cardCommands_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("problem");
        QTest::newRow("add empty number") << true << " " << "Visa" << 10.0 << int(CardProblem::NoNumber);
        // A zero limit is refused on add; the change row below refuses -1 the same way, so
        // negative limits are refused too.
        QTest::newRow("add no limit") << true << "5" << "Visa" << 0.0 << int(CardProblem::NoLimit);
        QTest::newRow("add no kind") << true << "5" << " " << 10.0 << int(CardProblem::NoKind);
        QTest::newRow("add twice") << true << kCard << "MC" << 10.0 << int(CardProblem::Exists);
        QTest::newRow("change unknown") << false << "5" << "MC" << 10.0 << int(CardProblem::UnknownCard);
        QTest::newRow("change no limit") << false << kCard << "MC" << -1.0 << int(CardProblem::NoLimit);
    }
    void cardCommands()
    {
        QFETCH(bool, add);
        QFETCH(QString, number);
        QFETCH(QString, kind);
        QFETCH(double, limit);
        QFETCH(int, problem);
        const Cards c = cards();
        // The add column picks addCard or changeCard for the same arguments.
        QCOMPARE(int(add ? c.addCard(number, kind, limit) : c.changeCard(number, kind, limit)), problem);
        // Whatever was refused, the single card from init must still be there with its kind and
        // limit unchanged.
        QCOMPARE(c.numbers(), QStringList{kCard});
        QCOMPARE(c.card(kCard)->kartcins, QStringLiteral("Visa"));
        QCOMPARE(c.card(kCard)->limit, 1000.0);
    }

    // "Kalan :" follows purchases and payments over the number alone, so a
    // corrected kind keeps the history.
    void remainingOverNumber()
    {
        const Cards c = cards();
        QCOMPARE(c.savePurchase(purchase(300)).problem, CardProblem::None);
        QCOMPARE(c.savePayment(payment(100)).problem, CardProblem::None);
        // 1000 limit - 300 purchase + 100 payment = 800.
        QCOMPARE(c.remaining(kCard), 800.0);
        QCOMPARE(c.changeCard(kCard, QStringLiteral("MasterCard"), 1500), CardProblem::None);
        QCOMPARE(c.card(kCard)->kartcins, QStringLiteral("MasterCard"));
        // The history is kept under the new limit: 1500 - 300 + 100 = 1300.
        QCOMPARE(c.remaining(kCard), 1300.0);
        // Only the current kind is listed, so "Visa" disappears once the card is changed.
        QCOMPARE(c.kinds(), QStringList{QStringLiteral("MasterCard")});
        // An unknown number has no remaining limit and gives 0.
        QCOMPARE(c.remaining(QStringLiteral("unknown")), 0.0);
        // overLimit is true when the amount exceeds the remaining 1300 plus the optional third
        // argument: 1301 > 1300, 1300 is not; 1400 > 1350, 1350 is not.
        QVERIFY(c.overLimit(kCard, 1301));
        QVERIFY(!c.overLimit(kCard, 1300));
        QVERIFY(c.overLimit(kCard, 1400, 50));
        QVERIFY(!c.overLimit(kCard, 1350, 50));
    }

    // A payment is its `kredi` row, its expense and the expense's cash
    // posting; the analyses hear of the expense.
    void paymentWritesExpenseAndCash()
    {
        // The spies are attached to the shared events object before the save, so they catch its
        // signals.
        QSignalSpy expensesSpy(&core::events(), &core::AgendaEvents::expensesChanged);
        QSignalSpy cardsSpy(&core::events(), &core::AgendaEvents::cardsChanged);
        QSignalSpy cashSpy(&core::events(), &core::AgendaEvents::cashMoved);
        const CardSaveResult r = cards().savePayment(payment(100));
        QCOMPARE(r.problem, CardProblem::None);
        const auto m = cards().movement(r.rowid);
        QVERIFY(m);
        // Payments are stored with yer "+" and take the card's kind and the expense item's name;
        // purchases use "-", as compressKeepsRemaining_data notes.
        QCOMPARE(m->yer, QStringLiteral("+"));
        QCOMPARE(m->kartcins, QStringLiteral("Visa"));
        QCOMPARE(m->gideradi, QStringLiteral("KART"));
        QCOMPARE(m->miktar, 100.0);
        QCOMPARE(m->tarih, kEarlier);
        QVERIFY(m->firmaadi.isEmpty());
        const auto e = expenses().entry(r.expenseRowid);
        QVERIFY(e);
        QCOMPARE(e->item, QStringLiteral("KART"));
        QCOMPARE(e->group, QStringLiteral("BANKA"));
        QCOMPARE(e->amount, 100.0);
        QCOMPARE(e->tarih, kEarlier);
        QCOMPARE(e->rates.usd, 500.0);
        // 100 paid at a usd rate of 500 gives 0.2.
        QCOMPARE(e->musd.value_or(0), 0.2);
        QCOMPARE(e->aciklama.value_or(QString()), kCard);
        const QList<CashRow> rows = cash();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].isOutflow());
        QCOMPARE(rows[0].amount(), 100.0);
        QCOMPARE(rows[0].dosya, QStringLiteral("Gider kayıtları"));
        // The cash posting is an outflow tagged as coming from the expense records, and its text
        // names the item.
        QCOMPARE(rows[0].aciklama, QStringLiteral("KART gider kalemi için ödenen."));
        // QTRY_COMPARE keeps processing events until the count matches, so signals delivered after
        // the save returns are still counted; each is expected exactly once.
        QTRY_COMPARE(cardsSpy.count(), 1);
        QTRY_COMPARE(expensesSpy.count(), 1);
        QTRY_COMPARE(cashSpy.count(), 1);

        // Deleting the payment keeps its expense and cash row.
        QVERIFY(cards().remove(r.rowid));
        QCOMPARE(count(QStringLiteral("kredi")), 0);
        QCOMPARE(count(QStringLiteral("masraf")), 1);
        QCOMPARE(cash().size(), 1);
        // The row is already gone, so a second remove reports false.
        QVERIFY(!cards().remove(r.rowid));
    }

    // Refused movements leave `kredi`, `masraf` and `kasa` untouched.
    void refusedMovements_data()
    {
        QTest::addColumn<bool>("isPayment");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text"); // firm or item
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("problem");
        QTest::newRow("empty number") << true << " " << "KART" << 10.0 << int(CardProblem::NoNumber);
        QTest::newRow("unknown card") << true << "9" << "KART" << 10.0 << int(CardProblem::UnknownCard);
        // Zero amount is refused; the purchase row with -3 below shows negative amounts are
        // refused as well.
        QTest::newRow("no amount") << true << kCard << "KART" << 0.0 << int(CardProblem::NoAmount);
        QTest::newRow("no item") << true << kCard << " " << 10.0 << int(CardProblem::NoItem);
        // The item must exist among the expense items; only KART was added in init.
        QTest::newRow("unknown item") << true << kCard << "YOK" << 10.0 << int(CardProblem::UnknownItem);
        QTest::newRow("purchase unknown card") << false << "9" << "Migros" << 10.0 << int(CardProblem::UnknownCard);
        QTest::newRow("purchase no firm") << false << kCard << "  " << 10.0 << int(CardProblem::NoFirm);
        QTest::newRow("purchase no amount") << false << kCard << "Migros" << -3.0 << int(CardProblem::NoAmount);
    }
    void refusedMovements()
    {
        QFETCH(bool, isPayment);
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(double, amount);
        QFETCH(int, problem);
        CardSaveResult r;
        if (isPayment) {
            PaymentInput in = payment(amount, text);
            // The helpers always use kCard, so the number is overwritten after the input is built.
            in.kartno = number;
            r = cards().savePayment(in);
        } else {
            PurchaseInput in = purchase(amount, text);
            in.kartno = number;
            r = cards().savePurchase(in);
        }
        QCOMPARE(int(r.problem), problem);
        // No refusal may leave a row in `kredi`, `masraf` or the cash box.
        QCOMPARE(totalRows(), 0);
    }

    // A failing expense posting takes the payment's row back with it.
    void failingPostingWritesNothing()
    {
        // Every insert into `kasa` now aborts, so the payment's cash posting fails after its
        // `kredi` and `masraf` rows; savePayment must throw DbError and roll those earlier rows
        // back too.
        db.execute(QStringLiteral("CREATE TRIGGER kasa_fails BEFORE INSERT ON kasa BEGIN SELECT RAISE(ABORT, 'disk'); END"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, cards().savePayment(payment(100)));
        QCOMPARE(totalRows(), 0);
    }

    // Corrections: a purchase's firm, date, amount and description; a
    // payment's date and description only, its expense untouched.
    void limitedCorrections()
    {
        const Cards c = cards();
        const CardSaveResult p = c.savePurchase(purchase(300));
        // An empty description is stored as no description, so aciklama comes back unset.
        QCOMPARE(c.correctPurchase(p.rowid, QStringLiteral("Boyner"), kToday, 350, QString()), CardProblem::None);
        auto m = c.movement(p.rowid);
        QCOMPARE(m->firmaadi, QStringLiteral("Boyner"));
        QCOMPARE(m->tarih, kToday);
        QCOMPARE(m->miktar, 350.0);
        QVERIFY(!m->aciklama);
        // A blank firm is refused, and the row keeps "Boyner".
        QCOMPARE(c.correctPurchase(p.rowid, QStringLiteral(" "), kToday, 350, QString()), CardProblem::NoFirm);
        // "Migros" came only from this row, so after the correction it is no longer listed among
        // the firms.
        QCOMPARE(c.firms(), QStringList{QStringLiteral("Boyner")});

        const CardSaveResult pay = c.savePayment(payment(100));
        // A payment takes only a new date and description; its amount stays 100 and its expense
        // keeps kEarlier.
        QCOMPARE(c.correctPayment(pay.rowid, kToday, QStringLiteral("yeni")), CardProblem::None);
        m = c.movement(pay.rowid);
        QCOMPARE(m->tarih, kToday);
        QCOMPARE(m->aciklama.value_or(QString()), QStringLiteral("yeni"));
        QCOMPARE(m->miktar, 100.0);
        QCOMPARE(expenses().entry(pay.expenseRowid)->tarih, kEarlier);
        // A payment is not corrected as a purchase, nor the other way.
        QCOMPARE(c.correctPurchase(pay.rowid, QStringLiteral("X"), kToday, 5, QString()), CardProblem::Missing);
        QCOMPARE(c.correctPayment(p.rowid, kToday, QString()), CardProblem::Missing);
    }

    // Deleting a card deletes its movements, not its expenses.
    void removeCardWithMovements()
    {
        const Cards c = cards();
        c.savePurchase(purchase(300));
        c.savePayment(payment(100));
        // A second card whose purchase must survive when kCard is removed.
        QCOMPARE(c.addCard(QStringLiteral("7"), QStringLiteral("Amex"), 50), CardProblem::None);
        PurchaseInput other = purchase(5);
        other.kartno = QStringLiteral("7");
        c.savePurchase(other);
        QCOMPARE(c.removeCard(QStringLiteral("9")), CardProblem::UnknownCard);
        QCOMPARE(c.removeCard(kCard), CardProblem::None);
        QCOMPARE(c.numbers(), QStringList{QStringLiteral("7")});
        // Only card "7"'s purchase remains in `kredi`, while the payment's expense stays in
        // `masraf`.
        QCOMPARE(count(QStringLiteral("kredi")), 1);
        QCOMPARE(count(QStringLiteral("masraf")), 1);
    }

    // Compression keeps "Kalan :" with one carry-over row, from the
    // database's limit; a card without a positive remaining limit is
    // refused and keeps its rows.
    void compressKeepsRemaining_data()
    {
        // The sign picks the command: a negative value saves a purchase of its size, a positive
        // one saves a payment.
        QTest::addColumn<QList<double>>("moves"); // - purchase, + payment
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("yer");
        QTest::addColumn<double>("amount");
        // Spent 300 and paid 100 leaves 200 owed, carried as one "-" row; the remaining 800 is
        // unchanged.
        QTest::newRow("purchases") << QList<double>{-300, 100} << int(CardProblem::None) << QStringLiteral("-") << 200.0;
        // Paid 300 against 100 spent leaves 200 in credit, carried as one "+" row, so the
        // remaining stays 1200.
        QTest::newRow("payments above") << QList<double>{-100, 300} << int(CardProblem::None) << QStringLiteral("+") << 200.0;
        // Net zero needs no carry-over, so no row is left and yer is empty.
        QTest::newRow("even") << QList<double>{-100, 100} << int(CardProblem::None) << QString() << 0.0;
        // savePurchase accepts a purchase over the limit; the remaining 1000 - 1200 = -200 then
        // makes compress refuse.
        QTest::newRow("over limit") << QList<double>{-1200} << int(CardProblem::NotValid) << QString() << 0.0;
        // A remaining of exactly 0 is not positive, so it is refused too.
        QTest::newRow("exactly spent") << QList<double>{-1000} << int(CardProblem::NotValid) << QString() << 0.0;
        QTest::newRow("no rows") << QList<double>{} << int(CardProblem::NoRows) << QString() << 0.0;
    }
    void compressKeepsRemaining()
    {
        QFETCH(QList<double>, moves);
        QFETCH(int, problem);
        QFETCH(QString, yer);
        QFETCH(double, amount);
        const Cards c = cards();
        for (double m : moves)
            QCOMPARE(m < 0 ? c.savePurchase(purchase(-m)).problem : c.savePayment(payment(m)).problem, CardProblem::None);
        // Snapshots taken before compress, so both the success and refusal paths can be checked
        // against them.
        const double before = c.remaining(kCard);
        const int rows = count(QStringLiteral("kredi"));
        const int expenseRows = count(QStringLiteral("masraf"));
        const CardCompressResult r = c.compress(kCard);
        QCOMPARE(int(r.problem), problem);
        // Compression, whether done or refused, must leave the remaining limit as it was.
        QCOMPARE(c.remaining(kCard), before);
        // Expenses are never touched by compression.
        QCOMPARE(count(QStringLiteral("masraf")), expenseRows);
        if (r.problem != CardProblem::None) {
            QCOMPARE(count(QStringLiteral("kredi")), rows);
            return;
        }
        QCOMPARE(r.yer, yer);
        const QList<CardMovement> left = c.rows(CardFilter::all());
        QCOMPARE(left.size(), yer.isEmpty() ? 0 : 1);
        if (!yer.isEmpty()) {
            QCOMPARE(left[0].yer, yer);
            QCOMPARE(left[0].miktar, amount);
            // The carry-over row uses firm "DEVİR", the clock's date and the shared
            // compressedText().
            QCOMPARE(left[0].firmaadi, QStringLiteral("DEVİR"));
            QCOMPARE(left[0].tarih, kToday);
            QCOMPARE(left[0].aciklama.value_or(QString()), Cards::compressedText());
        }
    }

    // Listings by kind and number, searches with quotes and wildcards.
    void listings()
    {
        const Cards c = cards();
        // A firm with a quote and a percent sign checks that neither is treated as SQL syntax.
        c.savePurchase(purchase(10, QStringLiteral("A'B %")));
        c.savePurchase(purchase(20, QStringLiteral("Migros")));
        c.savePayment(payment(5));
        QCOMPARE(c.rows(CardFilter::purchases()).size(), 2);
        QCOMPARE(c.rows(CardFilter::payments()).size(), 1);
        // Exact match ignores case: "a'b %" finds "A'B %".
        QCOMPARE(c.rows(CardFilter::textIs(QStringLiteral("firmaadi"), QStringLiteral("a'b %"))).size(), 1);
        // "%" is matched literally, so only the one firm containing it matches, not every row.
        QCOMPARE(c.rows(CardFilter::textContains(QStringLiteral("firmaadi"), QStringLiteral("%"))).size(), 1);
        QCOMPARE(c.rows(CardFilter::amountIs(20)).size(), 1);
        // All three movements are dated kEarlier.
        QCOMPARE(c.rows(CardFilter::onDate(kEarlier)).size(), 3);
        QCOMPARE(c.firms(), (QStringList{QStringLiteral("A'B %"), QStringLiteral("Migros")}));
        bool more = false;
        // With no anchor the page is taken from the end: 2 of the 3 rows, and more reports that
        // older rows remain.
        QCOMPARE(c.pageBefore(CardFilter::all(), CardSort::ByNumber, nullptr, 2, &more).size(), 2);
        QVERIFY(more);
    }
};

QTEST_GUILESS_MAIN(TestCards)
#include "test_cards.moc"
