// The valuation of what the user owns: currencies at the rates given,
// other goods at their standard purchase value, the cash box from its
// running totals, and the total.

#include "core/SharedRoutines.h"
#include "support/AgendaFixture.h"
#include "trade/Valuation.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::trade;

namespace {

const QDate kToday(2001, 3, 5);

} // namespace

// Each test gets a fresh fixture and works on its database through db, setting stocks and cash
// movements before calling dovizhesapla or the currency helpers.
class TestValuation : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;

    void setStock(const QString& code, double stok)
    {
        // Changes only a code that already exists in kodlar.
        db.execute(QStringLiteral("UPDATE kodlar SET stok = ? WHERE stokkodu = ?"), {stok, code});
    }
    void addGoods(const QString& code, double stok, const QVariant& al)
    {
        // sira is fixed at 50 for goods added here; al may be a null QVariant, which leaves the
        // code without a standard price.
        db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, sira, stok, al) VALUES (?, 50, ?, ?)"), {code, stok, al});
    }
    void post(bool in, double amount)
    {
        // Each movement is dated kToday and described as "deneme".
        core::postCashMovement(db, {kToday, in ? core::CashMovement::Direction::In : core::CashMovement::Direction::Out,
                                    amount, QStringLiteral("deneme"), QString()});
    }

private Q_SLOTS:
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
    }
    void cleanup()
    {
        // db is emptied before the fixture it came from goes.
        db = {};
        fx.reset();
    }

    void currenciesAreFoundByName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("index");
        QTest::newRow("USD") << "USD" << int(USD);
        QTest::newRow("ECU") << "ECU" << int(ECU);
        QTest::newRow("lower case") << "strl" << int(STRL);
        QTest::newRow("gold is no currency code") << "HAS" << -1;
        QTest::newRow("goods") << "BİLEZİK" << -1;
    }
    void currenciesAreFoundByName()
    {
        QFETCH(QString, code);
        QFETCH(int, index);
        QCOMPARE(currencyIndex(code), index);
        CurrencyRates r{};
        // Gives each index the rate 100 + index, so a found code's rate proves its index and a
        // code not found gets 0.
        for (int i = 0; i <= ECU; ++i)
            r[size_t(i)] = 100 + i;
        QCOMPARE(currencyRate(r, code), index < 0 ? 0.0 : 100.0 + index);
    }

    void theFourTotals_data()
    {
        QTest::addColumn<QString>("toplam");
        QTest::addColumn<QString>("toplam2");
        QTest::addColumn<QString>("kasa");
        QTest::addColumn<QString>("tumtop");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<bool>("goods");
        // 100 USD at 1.500 + 10 DM at 800 + 2 JPY at 12,5
        QTest::newRow("everything") << "158.025" << "2.500" << "3.800" << "164.325" << true << true;
        QTest::newRow("an empty cash box") << "158.025" << "2.500" << "0" << "160.525" << false << true;
        QTest::newRow("no other goods") << "158.025" << "0" << "3.800" << "161.825" << true << false;
    }
    void theFourTotals()
    {
        QFETCH(QString, toplam);
        QFETCH(QString, toplam2);
        QFETCH(QString, kasa);
        QFETCH(QString, tumtop);
        QFETCH(bool, cash);
        QFETCH(bool, goods);
        setStock(QStringLiteral("USD"), 100);
        setStock(QStringLiteral("DM"), 10);
        setStock(QStringLiteral("JPY"), 2);
        setStock(QStringLiteral("ECU"), 7); // no rate: worth 0
        if (goods) {
            addGoods(QStringLiteral("BİLEZİK"), 2, 1000);
            addGoods(QStringLiteral("KÜPE"), 5, {});   // no standard price: 0
            addGoods(QStringLiteral("YÜZÜK"), 0, 50);  // nothing in stock
            addGoods(QStringLiteral("HALI"), 0.5, 1000);
        }
        if (cash) {
            post(true, 5000);
            post(false, 1200);
        }
        CurrencyRates r{};
        r[USD] = 1500;
        r[DM] = 800;
        r[JPY] = 12.5;
        const Valuation v = dovizhesapla(db, r);
        QCOMPARE(v.currenciesText(), toplam);
        QCOMPARE(v.othersText(), toplam2);
        QCOMPARE(v.cashText(), kasa);
        QCOMPARE(v.totalText(), tumtop);
    }

    // An older file whose currency codes carry other `sira` values is valued
    // by the codes' names.
    void currenciesKeepTheirRatesWhateverTheirOrder()
    {
        // Reverses the sira of every row with tur = 'D'; valued by name, 2 × 1.000 + 3 × 10 still
        // gives 2.030.
        db.execute(QStringLiteral("UPDATE kodlar SET sira = 20 - sira WHERE tur = 'D'"));
        setStock(QStringLiteral("USD"), 2);
        setStock(QStringLiteral("DM"), 3);
        CurrencyRates r{};
        r[USD] = 1000;
        r[DM] = 10;
        QCOMPARE(dovizhesapla(db, r).currencies, 2030.0);
    }

    // The cash comes from the running totals the file keeps, never from a
    // sum over every movement.
    void cashComesFromTheRunningTotals()
    {
        post(true, 700);
        post(false, 200);
        QCOMPARE(dovizhesapla(db, {}).cash, 500.0);
        // Only the running total changes, not the movements: 10.000 − 200 = 9.800, which a sum
        // over the movements would not give.
        db.execute(QStringLiteral("UPDATE kasatoplam SET giren = 10000"));
        QCOMPARE(dovizhesapla(db, {}).cash, 9800.0);
    }

    void ratesOfARow()
    {
        RateRow row;
        row.values[USD] = 1500;
        row.values[ECU] = 900;
        row.values[HAS] = 12000; // not a currency
        // DM was never set in the row, so its rate comes out as 0.
        const CurrencyRates r = currencyRates(row);
        QCOMPARE(r[USD], 1500.0);
        QCOMPARE(r[DM], 0.0);
        QCOMPARE(r[ECU], 900.0);
    }
};

// QTEST_GUILESS_MAIN, since this test shows no widgets.
QTEST_GUILESS_MAIN(TestValuation)
#include "test_valuation.moc"
