// Bank accounts without windows: the `banka`, `kasa`, `satis` and `kodlar`
// rows of deposits, withdrawals, corrections, deletions and compressions in
// TL and a currency, ticked and clear; balances, the bank list, listings and
// refusals, and actions that fail half-way.

#include "accounts/Banks.h"
#include "accounts/CashBox.h"
#include "core/AgendaEvents.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "trade/StockLedger.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

// Clock date of the fixture set up in init; cash postings and compressed rows carry this date, so
// the tests can tell them apart from rows dated by the input.
const QDate kToday(2001, 3, 5);
// Date that input() puts on every bank row; bank and stock rows keep it, unlike cash postings.
const QDate kEarlier(2001, 2, 20);

} // namespace

class TestBanks : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Handle taken from the fixture in init and dropped in cleanup before the fixture itself is
    // reset.
    db::Database db;

    // A new Banks over the same handle on each call, so no state is carried between calls apart
    // from the database.
    Banks banks() const { return Banks(db); }
    // Every `kasa` row through CashBox; the tests use it to count cash postings and counter-rows.
    QList<CashRow> cash() const { return CashBox(db).rows(CashFilter::all()); }
    // The table name is appended to the SQL as it is, so callers pass only the literal table names
    // used here.
    int count(const QString& table) const { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    double stock(const QString& code) const { return trade::StockLedger(db).stock(code); }
    void setStock(const QString& code, double v) const
    {
        // Writes `kodlar.stok` straight, with no `satis` row; tests use it to set a starting stock
        // or to make stock look spent.
        db.execute(QStringLiteral("UPDATE kodlar SET stok = ? WHERE stokkodu = ?"), {v, code});
    }
    // Builds a save request with the given bank, code, amount and direction; the date is always
    // kEarlier, the box is ticked unless told otherwise, and the description is left at its
    // default.
    BankInput input(const QString& bank, const QString& code, double amount, bool deposit, bool ticked = true) const
    {
        BankInput in;
        in.banka = bank;
        in.currency = code;
        in.amount = amount;
        in.deposit = deposit;
        in.tarih = kEarlier;
        in.moveStock = ticked;
        return in;
    }
    // The seven columns in the order the expected lists use; an empty list means the rowid no
    // longer exists.
    QVariantList bankRow(qint64 rowid) const
    {
        db::Statement st = db.prepare(
            QStringLiteral("SELECT banka, stokkodu, tarih, miktar, yer, sec, aciklama FROM banka WHERE rowid = ?"));
        st.bind({rowid});
        if (!st.next())
            return {};
        QVariantList out;
        for (int i = 0; i < 7; ++i)
            out << st.value(i);
        return out;
    }
    // Newest `satis` row by rowid, ten columns; index 0 is `tarih` and index 9 is `yer`, which the
    // deletion checks read.
    QVariantList lastStockRow() const
    {
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT tarih, ay, yil, stokkodu, cinsi, adet, tutar, aciklama, kasa, yer FROM satis ORDER BY rowid DESC LIMIT 1"));
        if (!st.next())
            return {};
        QVariantList out;
        for (int i = 0; i < 10; ++i)
            out << st.value(i);
        return out;
    }
    // A BEFORE INSERT trigger that raises ABORT, so any insert into that table fails and the code
    // under test sees a database error part-way through its work.
    void breakTable(const QString& table)
    {
        db.execute(QStringLiteral("CREATE TRIGGER %1_fails BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk'); END")
                       .arg(table));
    }

private Q_SLOTS:
    // Each test gets a fresh fixture whose clock reads kToday at 10:30.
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

    // A ticked TL row posts cash dated today ("Bankalar"); its deletion
    // posts the counter-row; the balances follow.
    void tickedTlPostsAndReverses_data()
    {
        QTest::addColumn<bool>("deposit");
        QTest::newRow("deposit") << true;
        QTest::newRow("withdrawal") << false;
    }
    // The bank row keeps kEarlier, while the cash posting and its counter-row are dated kToday.
    void tickedTlPostsAndReverses()
    {
        QFETCH(bool, deposit);
        const Banks b = banks();
        // Padded bank name and lower-case code; the stored row shows them trimmed and upper-cased.
        BankInput in = input(QStringLiteral("  Ziraat  "), QStringLiteral("tl"), 1000, deposit);
        in.description = QStringLiteral("  maaş  ");
        // QTRY_COMPARE below lets the banksChanged signal arrive after queued delivery, not only
        // at once.
        QSignalSpy spy(&core::events(), &core::AgendaEvents::banksChanged);
        const BankSaveResult r = b.save(in);
        QCOMPARE(r.problem, BankProblem::None);
        QCOMPARE(bankRow(r.rowid), (QVariantList{QStringLiteral("Ziraat"), QStringLiteral("TL"), kEarlier, 1000.0,
                                                 deposit ? QStringLiteral("+") : QStringLiteral("-"), QStringLiteral("1"),
                                                 QStringLiteral("maaş")}));
        // Looking the balance up with a differently cased name still finds the row: a deposit
        // gives +1000, a withdrawal -1000.
        QCOMPARE(b.balance(QStringLiteral("ZİRAAT"), QStringLiteral("TL")), deposit ? 1000.0 : -1000.0);
        QList<CashRow> rows = cash();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].tarih, kToday);
        QCOMPARE(rows[0].amount(), 1000.0);
        // Money put into the bank leaves the cash box, so a deposit is a cash outflow and a
        // withdrawal is an inflow.
        QCOMPARE(rows[0].isOutflow(), deposit);
        QCOMPARE(rows[0].dosya, QStringLiteral("Bankalar"));
        QCOMPARE(rows[0].aciklama, deposit ? QStringLiteral("Ziraat bankasına yatırdınız")
                                           : QStringLiteral("Ziraat bankasından çektiniz"));
        QTRY_COMPARE(spy.count(), 1);

        // Deletion leaves the first cash row and adds a counter-row in the opposite direction, so
        // there are two rows afterwards.
        QCOMPARE(b.remove(r.rowid).problem, BankProblem::None);
        QCOMPARE(count(QStringLiteral("banka")), 0);
        rows = cash();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].isOutflow(), !deposit);
        QCOMPARE(rows[1].dosya, QStringLiteral("Bankalar"));
        QCOMPARE(rows[1].aciklama, deposit ? QStringLiteral("Ziraat bankasına para yatırma kaydının silinmesi sonucu")
                                           : QStringLiteral("Ziraat bankasından para çekme kaydının silinmesi sonucu"));
        // A second deletion of the same rowid reports Missing and posts no further cash row.
        QCOMPARE(b.remove(r.rowid).problem, BankProblem::Missing);
        QCOMPARE(cash().size(), 2);
    }

    // A ticked currency row moves stock through `satis` and `kodlar`, with
    // the code's `cinsi`; its deletion moves it back.
    void tickedCurrencyMovesStock_data()
    {
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<double>("after");
        // With stock at 500, a deposit of 200 into the bank takes it to 300, and a withdrawal
        // brings it to 700.
        QTest::newRow("deposit") << true << 300.0;
        QTest::newRow("withdrawal") << false << 700.0;
    }
    void tickedCurrencyMovesStock()
    {
        QFETCH(bool, deposit);
        QFETCH(double, after);
        setStock(QStringLiteral("USD"), 500);
        // `cinsi` of USD as held in `kodlar`; when it is empty the `satis` row is expected to hold
        // NULL there.
        const QString cinsi = db.scalar(QStringLiteral("SELECT cinsi FROM kodlar WHERE stokkodu = 'USD'")).toString();
        const Banks b = banks();
        const BankSaveResult r = b.save(input(QStringLiteral("Garanti"), QStringLiteral("usd"), 200, deposit));
        QCOMPARE(r.problem, BankProblem::None);
        QCOMPARE(bankRow(r.rowid).at(1), QVariant(QStringLiteral("USD")));
        QCOMPARE(stock(QStringLiteral("USD")), after);
        // The `satis` row is dated kEarlier with month "2" and year "2001" as text, `adet` 200 and
        // `tutar` 0; a deposit is stock going out ("-").
        QCOMPARE(lastStockRow(),
                 (QVariantList{kEarlier, QStringLiteral("2"), QStringLiteral("2001"), QStringLiteral("USD"),
                               cinsi.isEmpty() ? QVariant() : QVariant(cinsi), 200.0, 0.0,
                               deposit ? QStringLiteral("Garanti bankasına yatırdınız.")
                                       : QStringLiteral("Garanti bankasından çektiniz."),
                               QStringLiteral("1"), deposit ? QStringLiteral("-") : QStringLiteral("+")}));
        // A currency row moves stock only and posts nothing to cash.
        QCOMPARE(cash().size(), 0);
        QCOMPARE(b.remove(r.rowid).problem, BankProblem::None);
        // Deletion adds a second `satis` row with the opposite `yer`, still dated kEarlier, which
        // restores the stock to 500.
        QCOMPARE(stock(QStringLiteral("USD")), 500.0);
        QCOMPARE(lastStockRow().at(9), QVariant(deposit ? QStringLiteral("+") : QStringLiteral("-")));
        QCOMPARE(lastStockRow().at(0), QVariant(kEarlier));
        QCOMPARE(count(QStringLiteral("satis")), 2);
    }

    // A clear box moves nothing, now or at the deletion; a correction
    // touches only bank, date and description.
    void clearBoxAndCorrection()
    {
        const Banks b = banks();
        // Box left clear: `sec` is stored as "0" and nothing moves.
        const BankSaveResult r = b.save(input(QStringLiteral("Akbank"), QStringLiteral("DM"), 50, true, false));
        QCOMPARE(r.problem, BankProblem::None);
        // An empty description is stored as NULL, as the next comparison shows.
        QVERIFY(b.correct(r.rowid, QStringLiteral("Yapı Kredi"), kToday, QString()));
        // Code, amount, `yer` and `sec` stay as saved; only bank, date and description change.
        QCOMPARE(bankRow(r.rowid), (QVariantList{QStringLiteral("Yapı Kredi"), QStringLiteral("DM"), kToday, 50.0,
                                                 QStringLiteral("+"), QStringLiteral("0"), QVariant()}));
        // A blank bank name makes the correction fail.
        QVERIFY(!b.correct(r.rowid, QStringLiteral("   "), kToday, QString()));
        QCOMPARE(b.remove(r.rowid).problem, BankProblem::None);
        QCOMPARE(count(QStringLiteral("satis")) + cash().size(), 0);
        // Correcting a deleted row also returns false.
        QVERIFY(!b.correct(r.rowid, QStringLiteral("X"), kToday, QString()));
    }

    // Every refusal leaves the tables as they were.
    void refusals_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("deposit");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("problem");
        // Each row breaks a single rule; the bank, amount, currency and code checks are hit one
        // per row.
        QTest::newRow("empty bank") << "  " << "TL" << 10.0 << true << true << int(BankProblem::NoBank);
        QTest::newRow("zero amount") << "A" << "TL" << 0.0 << true << true << int(BankProblem::NoAmount);
        QTest::newRow("negative") << "A" << "TL" << -5.0 << true << true << int(BankProblem::NoAmount);
        QTest::newRow("no currency") << "A" << " " << 5.0 << true << true << int(BankProblem::NoCurrency);
        // XYZ is not in `kodlar`; with the box ticked the withdrawal is refused as UnknownCode.
        QTest::newRow("unknown ticked") << "A" << "XYZ" << 5.0 << false << true << int(BankProblem::UnknownCode);
        // A deposit of 501 against a stock of 500 is refused; the result reports the 500 on hand.
        QTest::newRow("deposit beyond stock") << "A" << "USD" << 501.0 << true << true << int(BankProblem::StockShort);
    }
    void refusals()
    {
        QFETCH(QString, bank);
        QFETCH(QString, code);
        QFETCH(double, amount);
        QFETCH(bool, deposit);
        QFETCH(bool, ticked);
        QFETCH(int, problem);
        setStock(QStringLiteral("USD"), 500);
        const BankSaveResult r = banks().save(input(bank, code, amount, deposit, ticked));
        QCOMPARE(int(r.problem), problem);
        if (r.problem == BankProblem::StockShort)
            QCOMPARE(r.stock, 500.0);
        // No row in `banka`, `satis` or `kasa` after any refusal.
        QCOMPARE(count(QStringLiteral("banka")) + count(QStringLiteral("satis")) + cash().size(), 0);
        QCOMPARE(stock(QStringLiteral("USD")), 500.0);
    }

    // An unknown code with a clear box is kept as typed, upper-cased.
    void unknownCodeClearIsKept()
    {
        // The clear box lets an unknown code through, stored upper-cased.
        const BankSaveResult r = banks().save(input(QStringLiteral("A"), QStringLiteral("xyz"), 5, true, false));
        QCOMPARE(r.problem, BankProblem::None);
        QCOMPARE(bankRow(r.rowid).at(1), QVariant(QStringLiteral("XYZ")));
    }

    // Deleting a ticked withdrawal whose stock is gone is refused whole.
    void deletingSpentWithdrawalRefused()
    {
        const Banks b = banks();
        // The ticked withdrawal raises USD stock by 200; setting it to 150 afterwards means
        // undoing it would leave -50.
        const BankSaveResult r = b.save(input(QStringLiteral("A"), QStringLiteral("USD"), 200, false));
        setStock(QStringLiteral("USD"), 150);
        const int rows = count(QStringLiteral("satis"));
        // The refusal keeps the bank row, writes no `satis` row and leaves the stock at 150.
        QCOMPARE(b.remove(r.rowid).problem, BankProblem::StockBelowZero);
        QCOMPARE(count(QStringLiteral("banka")), 1);
        QCOMPARE(count(QStringLiteral("satis")), rows);
        QCOMPARE(stock(QStringLiteral("USD")), 150.0);
    }

    // A failing posting or stock movement leaves no row behind.
    void failureHalfWayWritesNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("broken");
        QTest::newRow("cash") << "TL" << "kasa";
        QTest::newRow("stock") << "USD" << "satis";
    }
    // The first save succeeds before the table is broken; then both the save and the removal throw
    // DbError.
    void failureHalfWayWritesNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, broken);
        const Banks b = banks();
        const BankSaveResult kept = b.save(input(QStringLiteral("A"), code, 10, false));
        QCOMPARE(kept.problem, BankProblem::None);
        breakTable(broken);
        QVERIFY_THROWS_EXCEPTION(db::DbError, b.save(input(QStringLiteral("A"), code, 10, false)));
        QVERIFY_THROWS_EXCEPTION(db::DbError, b.remove(kept.rowid));
        // Still one bank row: the failed save left no bank row, and the failed removal kept the
        // first one.
        QCOMPARE(count(QStringLiteral("banka")), 1);
        // Only the USD case moved stock: the kept withdrawal of 10 from a starting stock of 0; for
        // TL the stock stays 0.
        QCOMPARE(stock(QStringLiteral("USD")), code == QLatin1String("USD") ? 10.0 : 0.0);
    }

    // Compression keeps the balance of the bank and currency, taken inside
    // the transaction, as one row; other currencies and banks stay.
    void compressKeepsBalance_data()
    {
        QTest::addColumn<QList<double>>("moves"); // + deposit, - withdrawal
        QTest::addColumn<QString>("yer");
        QTest::addColumn<double>("kept");
        // 100 - 400 = -300 leaves a "-" row of 300; 500 - 200 = +300 leaves a "+" row of 300; 200
        // - 200 = 0 leaves no row.
        QTest::newRow("negative") << QList<double>{100, -400} << QStringLiteral("-") << 300.0;
        QTest::newRow("positive") << QList<double>{500, -200} << QStringLiteral("+") << 300.0;
        QTest::newRow("zero") << QList<double>{200, -200} << QString() << 0.0;
    }
    void compressKeepsBalance()
    {
        QFETCH(QList<double>, moves);
        QFETCH(QString, yer);
        QFETCH(double, kept);
        const Banks b = banks();
        for (double m : moves)
            QCOMPARE(b.save(input(QStringLiteral("İş Bankası"), QStringLiteral("DM"), std::abs(m), m > 0, false)).problem,
                     BankProblem::None);
        // A TL row of the same bank and a DM row of another bank, which compression must not
        // touch; hence left.size() + 2 below.
        b.save(input(QStringLiteral("İş Bankası"), QStringLiteral("TL"), 70, true, false));
        b.save(input(QStringLiteral("Vakıf"), QStringLiteral("DM"), 30, true, false));
        const double before = b.balance(QStringLiteral("İş Bankası"), QStringLiteral("DM"));
        // Lower-case bank and currency still find the rows.
        const BankCompressResult r = b.compress(QStringLiteral("iş bankası"), QStringLiteral("dm"));
        QVERIFY(r.found);
        QCOMPARE(b.balance(QStringLiteral("İş Bankası"), QStringLiteral("DM")), before);
        const QList<BankEntry> left =
            b.rows(BankFilter{QStringLiteral("banka = ? AND stokkodu = 'DM'"), {QStringLiteral("İş Bankası")}});
        if (yer.isEmpty()) {
            QCOMPARE(left.size(), 0);
        } else {
            QCOMPARE(left.size(), 1);
            QCOMPARE(left[0].yer, yer);
            QCOMPARE(left[0].miktar, kept);
            // The row left by compression is dated kToday, unticked, and carries
            // Banks::compressedText().
            QCOMPARE(left[0].tarih, kToday);
            QVERIFY(!left[0].sec);
            QCOMPARE(left[0].aciklama.value_or(QString()), Banks::compressedText());
        }
        QCOMPARE(count(QStringLiteral("banka")), left.size() + 2);
        // Clear rows and their compression post neither cash nor stock.
        QCOMPARE(cash().size() + count(QStringLiteral("satis")), 0);
        // An unknown bank or an empty currency reports nothing found.
        QVERIFY(!b.compress(QStringLiteral("Yok"), QStringLiteral("DM")).found);
        QVERIFY(!b.compress(QStringLiteral("İş Bankası"), QString()).found);
    }

    // Balances, the bank list (one spelling per bank), listings and
    // searches with quotes and wildcards as plain text.
    void balancesListsAndSearches()
    {
        const Banks b = banks();
        // "ziraat" and "ZİRAAT" count as one bank: the list shows it once, and its TL balance is
        // 100 - 30 = 70.
        b.save(input(QStringLiteral("ziraat"), QStringLiteral("TL"), 100, true, false));
        b.save(input(QStringLiteral("ZİRAAT"), QStringLiteral("TL"), 30, false, false));
        b.save(input(QStringLiteral("Akbank"), QStringLiteral("TL"), 5, true, false));
        // Quote and percent sign in the bank name and in the description check that searches take
        // them as plain text.
        BankInput odd = input(QStringLiteral("O'Neil %"), QStringLiteral("USD"), 7, true, false);
        odd.description = QStringLiteral("a'b %_");
        b.save(odd);
        QCOMPARE(b.banks(), (QStringList{QStringLiteral("Akbank"), QStringLiteral("O'Neil %"), QStringLiteral("ziraat")}));
        QCOMPARE(b.balance(QStringLiteral("Ziraat"), QStringLiteral("TL")), 70.0);
        // TL total over all banks: 70 from Ziraat plus 5 from Akbank gives 75.
        QCOMPARE(b.total(QStringLiteral("tl")), 75.0);
        QCOMPARE(b.total(QStringLiteral("USD")), 7.0);
        // An empty bank name has a zero balance.
        QCOMPARE(b.balance(QString(), QStringLiteral("TL")), 0.0);
        // Four rows: one withdrawal (the 30) and three deposits.
        QCOMPARE(b.rows(BankFilter::withdrawals()).size(), 1);
        QCOMPARE(b.rows(BankFilter::deposits()).size(), 3);
        // Exact text match ignores case and takes the quote and "%" literally.
        QCOMPARE(b.rows(BankFilter::textIs(QStringLiteral("banka"), QStringLiteral("o'neil %"))).size(), 1);
        QCOMPARE(b.rows(BankFilter::textContains(QStringLiteral("aciklama"), QStringLiteral("'b %_"))).size(), 1);
        // "%" is matched as a character, so only the row whose description holds it is found.
        QCOMPARE(b.rows(BankFilter::textContains(QStringLiteral("aciklama"), QStringLiteral("%"))).size(), 1);
        QCOMPARE(b.rows(BankFilter::amountIs(30)).size(), 1);
        QCOMPARE(b.rows(BankFilter::all(), BankSort::ByBank).first().banka, QStringLiteral("Akbank"));
        QCOMPARE(b.rows(BankFilter::all(), BankSort::ByCode).last().stokkodu, QStringLiteral("USD"));
        bool more = true;
        // With no anchor the first page holds 3 of the 4 rows and reports that more remain.
        const QList<BankEntry> page = b.pageBefore(BankFilter::all(), BankSort::ByDate, nullptr, 3, &more);
        QCOMPARE(page.size(), 3);
        QVERIFY(more);
        // Anchored on the first row of that page, the single remaining row comes back and `more`
        // turns false.
        const QList<BankEntry> first = b.pageBefore(BankFilter::all(), BankSort::ByDate, &page.first(), 3, &more);
        QCOMPARE(first.size(), 1);
        QVERIFY(!more);
        // The fixed list has 15 currencies, TL first and ECU last.
        QCOMPARE(Banks::fixedCurrencies().size(), 15);
        QCOMPARE(Banks::fixedCurrencies().first(), QStringLiteral("TL"));
        QCOMPARE(Banks::fixedCurrencies().last(), QStringLiteral("ECU"));
    }

    // A file made before the firm and currency indexes differs from the
    // definition, so the start-up's check sends it through the schema update.
    void olderFilesLackTheNewIndexes()
    {
        // A fresh fixture matches the definition, so no differences are listed.
        QVERIFY(schema::verifyAgainstDefinition(db, schema::agendaTables()).isEmpty());
        db.execute(QStringLiteral("DROP INDEX ix_kredi_firmaadi"));
        db.execute(QStringLiteral("DROP INDEX ix_banka_stokkodu"));
        // After the two indexes are dropped, the differences name each of them.
        const QString found = schema::verifyAgainstDefinition(db, schema::agendaTables()).join(QLatin1Char('\n'));
        QVERIFY2(found.contains(QStringLiteral("ix_kredi_firmaadi")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("ix_banka_stokkodu")), qPrintable(found));
    }
};

QTEST_GUILESS_MAIN(TestBanks)
#include "test_banks.moc"
