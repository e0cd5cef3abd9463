// Purchases and sales without windows: totals and profits, the rows, stock
// and cash postings of saves, corrections and deletions, their limits, the
// listings, and actions that fail half-way.

#include "core/AgendaEvents.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "support/AgendaFixture.h"
#include "trade/Trade.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::trade;

namespace {

// The fixed day every test runs on; init sets the fixture clock to 10:30 of it, and dates in the
// checks are counted from it.
const QDate kToday(2001, 3, 5);
const QString kNow = QStringLiteral("05.03.2001 10:30:00");

// One kasa row as cash() reads it back, so a test can compare the date, both amounts, the text and
// the dosya of each posting.
struct Cash {
    QDate tarih;
    // Read through COALESCE, so a posting that fills only one side shows 0 on the other instead of
    // a null.
    double giren = 0, cikan = 0;
    QString aciklama, dosya;
};

} // namespace

class TestTrade : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;

    // Each test row picks purchases or sales through the purchase flag, and the two kinds differ
    // only by the TradeKind handed to Trade.
    const TradeKind& kind(bool purchase) const { return purchase ? TradeKind::purchases() : TradeKind::sales(); }
    // A new Trade over the same db on each call; saves, corrections and lookups made through
    // different Trade objects meet only through the database.
    Trade trade(bool purchase) const { return Trade(kind(purchase), db); }

    // Adds a stock code whose cinsi, grup, al and sat are fixed, with the given stock; the row
    // checks later expect exactly this cinsi and grup.
    void addCode(const QString& code, double stok)
    {
        db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, grup, al, sat) "
                                  "VALUES (?, '22 ayar bilezik', 100, ?, 'TAKI', 100, 120)"),
                   {code, stok});
    }
    // Reads the stock held in kodlar, by default for BİLEZİK, which init creates with a stock of
    // 10.
    double stok(const QString& code = QStringLiteral("BİLEZİK")) const
    {
        return db.scalar(QStringLiteral("SELECT stok FROM kodlar WHERE stokkodu = ?"), {code}).toDouble();
    }
    // The table name is joined into the SQL, so only the fixed names used in this file are passed.
    int count(const QString& table) const { return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // Returns every kasa row in insertion order, so c.last() is the newest posting and counts
    // taken before an action show how many rows it added.
    QList<Cash> cash() const
    {
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT tarih, COALESCE(giren, 0), COALESCE(cikan, 0), aciklama, dosya FROM kasa ORDER BY rowid"));
        QList<Cash> out;
        while (st.next())
            out << Cash{st.value(0).toDate(), st.value(1).toDouble(), st.value(2).toDouble(), st.value(3).toString(),
                        st.value(4).toString()};
        return out;
    }
    // Builds an entry with iscilik 100 and birim 120 fixed and the profit worked out by karhesap
    // with rates 10000, 500 and 250, for purchases as well as sales.
    static TradeInput input(const QString& code, const QString& adet, const QString& tutar, bool noCash = false,
                            QDate d = kToday)
    {
        TradeInput in;
        in.tarih = d;
        in.code = code;
        in.adet = adet;
        in.tutar = tutar;
        in.iscilik = QStringLiteral("100");
        in.birim = QStringLiteral("120");
        in.noCash = noCash;
        // With tutar 1.250 and adet 2,5 this gives maliyet 2,5 × 100 = 250 and kartl 1.250 − 250 =
        // 1.000, which aSaveWritesRowStockAndPosting reads back.
        in.profit = karhesap(tutar, adet, in.iscilik, {10000, 500, 250});
        return in;
    }
    // Makes every insertion into `kasa` fail, as a full disk would.
    void breakCashBox()
    {
        // SQLite's RAISE(ABORT) turns each insert into kasa into an error, while the rows already
        // in kasa stay readable.
        db.execute(QStringLiteral("CREATE TRIGGER kasa_fails BEFORE INSERT ON kasa BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    }
    // satis, kodlar and kasa as text, to see that nothing changed.
    QString snapshot() const
    {
        QString s;
        // rowid is included for satis and kasa, so a row deleted and written again under a new
        // rowid still counts as a change.
        for (const char* sql : {"SELECT rowid, * FROM satis ORDER BY rowid", "SELECT * FROM kodlar ORDER BY stokkodu",
                                "SELECT rowid, * FROM kasa ORDER BY rowid"}) {
            db::Statement st = db.prepare(QString::fromLatin1(sql));
            while (st.next()) {
                for (int i = 0; i < st.columnCount(); ++i)
                    s += st.value(i).toString() + QLatin1Char('|');
                s += QLatin1Char('\n');
            }
        }
        return s;
    }
    // Shared data rows for the tests that only need to run once per kind.
    void kinds()
    {
        QTest::addColumn<bool>("purchase");
        QTest::newRow("sales") << false;
        QTest::newRow("purchases") << true;
    }

private Q_SLOTS:
    // Each test starts from a new fixture and a BİLEZİK code with a stock of 10, so no rows or
    // postings carry over between tests.
    void init()
    {
        // The fixed now gives the saat of saved rows and the time written into the text of
        // correction and deletion postings.
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
        addCode(QStringLiteral("BİLEZİK"), 10);
    }
    void cleanup()
    {
        // The copied handle is dropped before the fixture that gave it is reset.
        db = {};
        fx.reset();
    }

    // ------------------------------------------------------------ calculations

    void totals_data()
    {
        QTest::addColumn<QString>("adet");
        QTest::addColumn<QString>("birim");
        QTest::addColumn<QString>("tutar");
        // Amounts use "." between thousands and "," before decimals: 3 × 1.250 gives 3.750.
        QTest::newRow("product") << "3" << "1.250" << "3.750";
        QTest::newRow("decimal quantity") << "2,5" << "1.000" << "2.500";
        // 0,125 × 9 = 1,125, and the total is shown rounded to a whole number, "1".
        QTest::newRow("rounded") << "0,125" << "9" << "1";
        QTest::newRow("empty quantity") << "" << "1.000" << "0";
        QTest::newRow("zero price") << "3" << "0" << "0";
        // A quantity that does not read as a number counts as zero, so the total is "0" rather
        // than an error.
        QTest::newRow("text") << "üç" << "1.000" << "0";
    }
    void totals()
    {
        QFETCH(QString, adet);
        QFETCH(QString, birim);
        QFETCH(QString, tutar);
        QCOMPARE(tutarhesap(adet, birim), tutar);
    }

    void aTypedTotalSetsTheUnitPrice()
    {
        // The unit price is the total divided by the quantity: 3.000 / 4 = 750, and 1.000 / 0,5 =
        // 2.000.
        QCOMPARE(unitFromTotal(QStringLiteral("3.000"), QStringLiteral("4")), std::optional<QString>(QStringLiteral("750")));
        QCOMPARE(unitFromTotal(QStringLiteral("1.000"), QStringLiteral("0,5")),
                 std::optional<QString>(QStringLiteral("2.000")));
        // A zero or empty quantity, or an empty total, gives no unit price rather than a division
        // by zero.
        QVERIFY(!unitFromTotal(QStringLiteral("3.000"), QStringLiteral("0")));
        QVERIFY(!unitFromTotal(QStringLiteral("3.000"), QString()));
        QVERIFY(!unitFromTotal(QString(), QStringLiteral("2")));
    }

    void profits_data()
    {
        QTest::addColumn<bool>("purchase");
        // For sales karhesap takes tutar, adet and iscilik; for purchases karhesap2 takes adet,
        // iscilik and birim.
        QTest::addColumn<QStringList>("boxes"); // tutar, adet, iscilik, birim
        QTest::addColumn<QList<double>>("rates"); // has, usd, dm
        QTest::addColumn<QStringList>("shown");   // maliyet, kartl, kargr, karusd, kardm
        // Sale: maliyet 2 × 1.000 = 2.000, kartl 3.000 − 2.000 = 1.000, then 1.000 divided by each
        // rate: 1.000 / 10000 = 0,10, 1.000 / 500 = 2,00 and 1.000 / 250 = 4,00.
        QTest::newRow("sale")
            << false << QStringList{"3.000", "2", "1.000", ""} << QList<double>{10000, 500, 250}
            << QStringList{"2.000", "1.000", "0,10", "2,00", "4,00"};
        QTest::newRow("sale at a loss") << false << QStringList{"1.500", "2", "1.000", ""}
                                        << QList<double>{10000, 500, 250}
                                        << QStringList{"2.000", "-500", "-0,05", "-1,00", "-2,00"};
        // A rate of 0 shows that figure as "0" while kartl and the other figures are still worked
        // out.
        QTest::newRow("sale without a gold rate")
            << false << QStringList{"1.500", "2", "1.000", ""} << QList<double>{0, 500, 0}
            << QStringList{"2.000", "-500", "0", "-1,00", "0"};
        QTest::newRow("sale, no rates") << false << QStringList{"3.000", "2", "1.000", ""} << QList<double>{0, 0, 0}
                                        << QStringList{"2.000", "1.000", "0", "0", "0"};
        // An empty total counts as 0, so the whole maliyet of 2.000 becomes the loss.
        QTest::newRow("sale, empty total") << false << QStringList{"", "2", "1.000", ""}
                                           << QList<double>{10000, 500, 250}
                                           << QStringList{"2.000", "-2.000", "-0,20", "-4,00", "-8,00"};
        // A quantity given as text zeroes every figure, and so does an empty purchase value in the
        // next row.
        QTest::newRow("sale, text") << false << QStringList{"3.000", "iki", "1.000", ""} << QList<double>{1, 1, 1}
                                    << QStringList{"0", "0", "0", "0", "0"};
        QTest::newRow("sale, no purchase value") << false << QStringList{"3.000", "2", "", ""}
                                                 << QList<double>{1, 1, 1} << QStringList{"0", "0", "0", "0", "0"};
        // Purchase: maliyet 4 × 1.000 = 4.000 and kartl 4 × (1.000 − 900) = 400, so 400 / 10000
        // shows 0,04.
        QTest::newRow("purchase") << true << QStringList{"", "4", "1.000", "900"} << QList<double>{10000, 500, 250}
                                  << QStringList{"4.000", "400", "0,04", "0,80", "1,60"};
        // Paying 1.200 against a value of 1.000 gives kartl 2,5 × (1.000 − 1.200) = −500; the usd
        // rate is 0, so that figure shows "0".
        QTest::newRow("purchase above the market")
            << true << QStringList{"", "2,5", "1.000", "1.200"} << QList<double>{10000, 0, 250}
            << QStringList{"2.500", "-500", "-0,05", "0", "-2,00"};
        QTest::newRow("purchase, text") << true << QStringList{"", "4", "bin", "900"} << QList<double>{1, 1, 1}
                                        << QStringList{"0", "0", "0", "0", "0"};
    }
    void profits()
    {
        QFETCH(bool, purchase);
        QFETCH(QStringList, boxes);
        QFETCH(QList<double>, rates);
        QFETCH(QStringList, shown);
        const ProfitRates r{rates[0], rates[1], rates[2]};
        // Only the boxes the kind uses are passed: tutar is not given to karhesap2 and birim is
        // not given to karhesap.
        const Profit p = purchase ? karhesap2(boxes[1], boxes[2], boxes[3], r) : karhesap(boxes[0], boxes[1], boxes[2], r);
        QCOMPARE((QStringList{p.maliyet, p.kartl, p.kargr, p.karusd, p.kardm}), shown);
    }

    // The loss question follows the profit in TL, which is there without any
    // rate (the gold figure reads "0" when there is no gold rate).
    void aLossIsToldByTheProfitInLira()
    {
        // With no rates kargr reads "0", yet kartl is 1.500 − 2 × 1.000 = −500, so isLoss still
        // answers yes.
        const Profit withoutGold = karhesap(QStringLiteral("1.500"), QStringLiteral("2"), QStringLiteral("1.000"), {});
        QCOMPARE(withoutGold.kargr, QStringLiteral("0"));
        QVERIFY(Trade::isLoss(withoutGold));
        // 2.500 − 2.000 = 500 is a profit, so this is not a loss.
        QVERIFY(!Trade::isLoss(karhesap(QStringLiteral("2.500"), QStringLiteral("2"), QStringLiteral("1.000"), {})));
        // A purchase is a loss when it cost more than its value: 1 × (100 − 150) = −50.
        QVERIFY(Trade::isLoss(karhesap2(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("150"), {})));
    }

    // ------------------------------------------------------------ saving

    void aSaveWritesRowStockAndPosting_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<bool>("noCash");
        QTest::newRow("sale, posted") << false << false;
        QTest::newRow("sale, not posted") << false << true;
        QTest::newRow("purchase, posted") << true << false;
        QTest::newRow("purchase, not posted") << true << true;
    }
    void aSaveWritesRowStockAndPosting()
    {
        QFETCH(bool, purchase);
        QFETCH(bool, noCash);
        // The entry is dated three days back, to show that the row and its posting take the
        // entry's date and not the clock's.
        const QDate d = kToday.addDays(-3);
        // The code is typed in lower case; the row stores the kodlar spelling "BİLEZİK". From a
        // stock of 10, a purchase of 2,5 gives 12,5 and a sale gives 7,5.
        TradeInput in = input(QStringLiteral("bilezik"), QStringLiteral("2,5"), QStringLiteral("1.250"), noCash, d);
        // The surrounding spaces are trimmed before the row is written, and "kuyumcu" is read
        // back.
        in.aciklama = QStringLiteral("  kuyumcu  ");
        QSignalSpy stockSpy(&core::events(), &core::AgendaEvents::stockChanged);
        QSignalSpy cashSpy(&core::events(), &core::AgendaEvents::cashMoved);
        const TradeResult r = trade(purchase).save(in);
        QVERIFY(r.ok());
        // The result carries the new stock, which must equal the value stored in kodlar.
        QCOMPARE(r.stock, purchase ? 12.5 : 7.5);
        QCOMPARE(stok(), purchase ? 12.5 : 7.5);

        const auto row = trade(purchase).entry(r.rowid);
        QVERIFY(row);
        QCOMPARE(row->tarih, d);
        // ay and yil are taken from the entry date as text, without a leading zero.
        QCOMPARE(row->ay, QStringLiteral("3"));
        QCOMPARE(row->yil, QStringLiteral("2001"));
        QCOMPARE(row->stokkodu, QStringLiteral("BİLEZİK"));
        QCOMPARE(row->cinsi, std::optional<QString>(QStringLiteral("22 ayar bilezik")));
        QCOMPARE(row->grup, std::optional<QString>(QStringLiteral("TAKI")));
        QCOMPARE(row->adet, std::optional<double>(2.5));
        QCOMPARE(row->tutar, std::optional<double>(1250));
        QCOMPARE(row->iscilik, std::optional<double>(100));
        QCOMPARE(row->birim, std::optional<double>(120));
        // These profit figures come from the TradeInput and not from the row's kind: 250, 1.000
        // and then 1.000 divided by 10000, 500 and 250.
        QCOMPARE(row->maliyet, std::optional<double>(250));
        QCOMPARE(row->kartl, std::optional<double>(1000));
        QCOMPARE(row->kargr, std::optional<double>(0.1));
        QCOMPARE(row->karusd, std::optional<double>(2));
        QCOMPARE(row->kardm, std::optional<double>(4));
        QCOMPARE(row->aciklama, std::optional<QString>(QStringLiteral("kuyumcu")));
        // The kasa column stores the noCash tick as "1" or "0".
        QCOMPARE(row->kasa, std::optional<QString>(noCash ? QStringLiteral("1") : QStringLiteral("0")));
        // yer tells the two kinds apart inside the one satis table: "+" for purchases, "-" for
        // sales.
        QCOMPARE(row->yer, purchase ? QStringLiteral("+") : QStringLiteral("-"));
        QVERIFY(row->saat.isValid());

        const QList<Cash> c = cash();
        QCOMPARE(c.size(), noCash ? 0 : 1);
        if (!noCash) {
            QCOMPARE(c[0].tarih, d);
            // A sale brings cash into kasa as giren and a purchase takes it out as cikan, each for
            // the full tutar.
            QCOMPARE(c[0].giren, purchase ? 0.0 : 1250.0);
            QCOMPARE(c[0].cikan, purchase ? 1250.0 : 0.0);
            QCOMPARE(c[0].aciklama, purchase ? QStringLiteral("BİLEZİK kodlu maldan 2,5 birim alış.")
                                             : QStringLiteral("BİLEZİK kodlu maldan 2,5 birim satış."));
            QCOMPARE(c[0].dosya, purchase ? QStringLiteral("Döviz alışları") : QStringLiteral("Döviz satışları"));
        }
        // The signals are only delivered once queued events run, so the counts are read after this
        // call.
        QCoreApplication::processEvents(); // what was queued for after the commit
        QCOMPARE(stockSpy.count(), 1);
        QCOMPARE(cashSpy.count(), noCash ? 0 : 1);
    }

    void aZeroAmountPostsNothing_data() { kinds(); }
    void aZeroAmountPostsNothing()
    {
        QFETCH(bool, purchase);
        // A zero amount still saves the row and moves the stock, but writes no kasa posting.
        QVERIFY(trade(purchase).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("0"))).ok());
        QCOMPARE(count(QStringLiteral("kasa")), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT tutar FROM satis")).toDouble(), 0.0);
    }

    void entriesAreChecked_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("adet");
        QTest::addColumn<int>("problem");
        // A code of only spaces counts as no code.
        QTest::newRow("no code") << false << " " << "1" << int(TradeProblem::NoCode);
        QTest::newRow("unknown code") << true << "YOK" << "1" << int(TradeProblem::UnknownCode);
        QTest::newRow("empty quantity") << false << "BİLEZİK" << "" << int(TradeProblem::NoQuantity);
        QTest::newRow("zero quantity") << true << "BİLEZİK" << "0" << int(TradeProblem::NoQuantity);
        // A quantity that reads as zero, as text, or below zero is refused as NoQuantity.
        QTest::newRow("zero with decimals") << true << "BİLEZİK" << "0,0" << int(TradeProblem::NoQuantity);
        QTest::newRow("text quantity") << false << "BİLEZİK" << "bir" << int(TradeProblem::NoQuantity);
        QTest::newRow("negative quantity") << true << "BİLEZİK" << "-2" << int(TradeProblem::NoQuantity);
        // Selling exactly the stock of 10 is allowed, and the code is matched regardless of letter
        // case; 10,5 goes past the stock.
        QTest::newRow("sale of the whole stock") << false << "bilezik" << "10" << int(TradeProblem::None);
        QTest::newRow("sale beyond the stock") << false << "BİLEZİK" << "10,5" << int(TradeProblem::BeyondStock);
        // USD is expected to be a known code with no stock: a sale reports NoStock and not
        // UnknownCode, while a purchase is accepted.
        QTest::newRow("sale of a currency without stock") << false << "USD" << "1" << int(TradeProblem::NoStock);
        QTest::newRow("purchase of a currency") << true << "USD" << "100" << int(TradeProblem::None);
        // A quantity this large is refused before anything is written.
        QTest::newRow("too large") << true << "BİLEZİK" << "9999999999999999999" << int(TradeProblem::TooLarge);
    }
    void entriesAreChecked()
    {
        QFETCH(bool, purchase);
        QFETCH(QString, code);
        QFETCH(QString, adet);
        QFETCH(int, problem);
        // Taken before the save, so a refused entry must leave satis, kodlar and kasa exactly as
        // they were.
        const QString before = snapshot();
        const TradeInput in = input(code, adet, QStringLiteral("1.000"));
        const TradeResult r = trade(purchase).save(in);
        QCOMPARE(int(r.problem), problem);
        if (problem != int(TradeProblem::None)) {
            QCOMPARE(snapshot(), before); // nothing half-written
        } else {
            QCOMPARE(count(QStringLiteral("satis")), 1);
            QCOMPARE(count(QStringLiteral("kasa")), 1);
        }
        // The window's own order of checks gives the same answer.
        const TradeProblem first = trade(purchase).checkEntry(in);
        // checkEntry is only compared when it finds a problem; when it passes, save still has the
        // last word.
        if (first != TradeProblem::None)
            QCOMPARE(int(first), problem);
    }

    // Decimal quantities bought and then sold in full: every digit counts.
    void decimalQuantitiesCanBeSoldInFull()
    {
        // Starting from zero stock, the stock afterwards is exactly the sum of the three
        // purchases: 0,1 + 0,2 + 0,125 = 0,425.
        db.execute(QStringLiteral("UPDATE kodlar SET stok = 0 WHERE stokkodu = 'BİLEZİK'"));
        for (const char* q : {"0,1", "0,2", "0,125"})
            QVERIFY(trade(true).save(input(QStringLiteral("BİLEZİK"), QString::fromLatin1(q), QStringLiteral("0"))).ok());
        // A correction recounts the code from its rows.
        const qint64 last = trade(true).rows(TradeFilter::all()).last().rowid;
        QVERIFY(trade(true).correct(last, input(QStringLiteral("BİLEZİK"), QStringLiteral("0,125"), QStringLiteral("0"))).ok());
        QCOMPARE(stok(), 0.425);
        // Selling 0,4251 is 0,0001 over the 0,425 held and is refused, while exactly 0,425 is
        // accepted and leaves 0.
        QCOMPARE(trade(false).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("0,4251"), QStringLiteral("0"))).problem,
                 TradeProblem::BeyondStock);
        QVERIFY(trade(false).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("0,425"), QStringLiteral("0"))).ok());
        QCOMPARE(stok(), 0.0);
    }

    // ------------------------------------------------------------ corrections

    // The cash correction: before = the stored amount when it was posted,
    // after = the new amount when it is to be posted, d = after − before.
    void aCorrectionPostsTheDifference_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<bool>("oldNoCash");
        QTest::addColumn<QString>("newAmount");
        QTest::addColumn<bool>("newNoCash");
        QTest::addColumn<double>("giren");
        QTest::addColumn<double>("cikan");
        QTest::addColumn<QString>("text");
        const QString saleUp = QStringLiteral(" Mal satış kaydının düzeltilmesi sonucu kasaya eklenen.");
        const QString saleDown = QStringLiteral(" Mal satış kaydının  düzeltilmesi sonucu kasadan çıkan.");
        const QString buyUp = QStringLiteral(" Mal alış düzeltmesi sonucu kasadan çıkan.");
        const QString buyDown = QStringLiteral(" Mal alış düzeltmesi sonucu kasaya giren.");
        // The entry was 1.000 and posted; raised to 1.500 the difference of 500 comes in as giren.
        QTest::newRow("sale raised") << false << false << "1.500" << false << 500.0 << 0.0 << saleUp;
        QTest::newRow("sale lowered") << false << false << "600" << false << 0.0 << 400.0 << saleDown;
        // Ticking noCash makes after 0, so d = 0 − 1.000 and the whole 1.000 goes out, whatever
        // the new amount is, as the next row shows.
        QTest::newRow("sale ticked") << false << false << "1.000" << true << 0.0 << 1000.0 << saleDown;
        QTest::newRow("sale ticked and raised") << false << false << "1.500" << true << 0.0 << 1000.0 << saleDown;
        // Unticking makes before 0, so the full 1.000 is posted.
        QTest::newRow("sale unticked") << false << true << "1.000" << false << 1000.0 << 0.0 << saleUp;
        QTest::newRow("sale unchanged") << false << false << "1.000" << false << 0.0 << 0.0 << QString();
        // With both ticks before and after are both 0, so nothing is posted even though the amount
        // changed.
        QTest::newRow("sale, both ticked") << false << true << "1.500" << true << 0.0 << 0.0 << QString();
        // For purchases the direction is the other way round: a raise takes the difference out as
        // cikan.
        QTest::newRow("purchase raised") << true << false << "1.500" << false << 0.0 << 500.0 << buyUp;
        QTest::newRow("purchase lowered") << true << false << "600" << false << 400.0 << 0.0 << buyDown;
        QTest::newRow("purchase ticked") << true << false << "1.000" << true << 1000.0 << 0.0 << buyDown;
        QTest::newRow("purchase unticked") << true << true << "1.000" << false << 0.0 << 1000.0 << buyUp;
    }
    void aCorrectionPostsTheDifference()
    {
        QFETCH(bool, purchase);
        QFETCH(bool, oldNoCash);
        QFETCH(QString, newAmount);
        QFETCH(bool, newNoCash);
        QFETCH(double, giren);
        QFETCH(double, cikan);
        QFETCH(QString, text);
        // The clock is set two days after the entry; the correction posting takes this date and
        // time, not the entry's.
        core::Clock::setFixed(QDateTime(kToday.addDays(2), QTime(14, 5, 9)));
        const Trade t = trade(purchase);
        const TradeResult saved =
            t.save(input(QStringLiteral("BİLEZİK"), QStringLiteral("2"), QStringLiteral("1.000"), oldNoCash, kToday));
        QVERIFY(saved.ok());
        const int before = count(QStringLiteral("kasa"));
        const TradeResult r =
            t.correct(saved.rowid, input(QStringLiteral("BİLEZİK"), QStringLiteral("2"), newAmount, newNoCash, kToday));
        QVERIFY(r.ok());
        // The row takes the new amount even when no cash moves.
        QCOMPARE(t.entry(saved.rowid)->tutar, std::optional<double>(core::parseAmount(newAmount)));
        const QList<Cash> c = cash();
        // Exactly one movement, or none.
        QCOMPARE(c.size() - before, text.isEmpty() ? 0 : 1);
        if (text.isEmpty())
            return;
        QCOMPARE(c.last().tarih, kToday.addDays(2)); // dated today
        QCOMPARE(c.last().giren, giren);
        QCOMPARE(c.last().cikan, cikan);
        // The text is the clock time in the Formats style followed by the fixed sentence for that
        // direction and kind.
        QCOMPARE(c.last().aciklama, QStringLiteral("07.03.2001 14:05:09") + text);
        QCOMPARE(c.last().dosya, purchase ? QStringLiteral("Döviz alışları") : QStringLiteral("Döviz satışları"));
    }

    void aCorrectionKeepsItsCodeAndTheStockAboveZero_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("adet");
        QTest::addColumn<int>("problem");
        QTest::addColumn<double>("stock");
        // The stock is 10; the stored entry is of 4.
        QTest::newRow("sale, other code") << false << "USD" << "4" << int(TradeProblem::CodeChanged) << 6.0;
        // The same code in lower case is not a change of code: the sale of 4 becomes 5 and the
        // stock goes from 6 to 5.
        QTest::newRow("sale, same code other case") << false << "bilezik" << "5" << int(TradeProblem::None) << 5.0;
        QTest::newRow("sale raised to the stock") << false << "BİLEZİK" << "10" << int(TradeProblem::None) << 0.0;
        // Raising the sale to 10,5 would need 6,5 more from a stock of 6, so it is refused and the
        // stock stays at 6.
        QTest::newRow("sale raised beyond") << false << "BİLEZİK" << "10,5" << int(TradeProblem::ChangeBelowZero)
                                            << 6.0;
        QTest::newRow("purchase, other code") << true << "DM" << "4" << int(TradeProblem::CodeChanged) << 14.0;
        // Lowering the purchase from 4 to 1 takes 3 off the 14, leaving 11.
        QTest::newRow("purchase lowered") << true << "BİLEZİK" << "1" << int(TradeProblem::None) << 11.0;
        QTest::newRow("unknown code") << true << "YOK" << "1" << int(TradeProblem::UnknownCode) << 14.0;
        QTest::newRow("no quantity") << true << "BİLEZİK" << "0" << int(TradeProblem::NoQuantity) << 14.0;
    }
    void aCorrectionKeepsItsCodeAndTheStockAboveZero()
    {
        QFETCH(bool, purchase);
        QFETCH(QString, code);
        QFETCH(QString, adet);
        QFETCH(int, problem);
        QFETCH(double, stock);
        // 10 bought, then the entry of 4 that is corrected.
        db.execute(QStringLiteral("UPDATE kodlar SET stok = 0"));
        QVERIFY(trade(true).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("10"), QStringLiteral("0"))).ok());
        const Trade t = trade(purchase);
        const TradeResult saved = t.save(input(QStringLiteral("BİLEZİK"), QStringLiteral("4"), QStringLiteral("1.000")));
        QVERIFY(saved.ok());
        // Taken after both saves, so a refused correction must leave every row, stock and posting
        // as it was.
        const QString before = snapshot();
        const TradeResult r = t.correct(saved.rowid, input(code, adet, QStringLiteral("1.000")));
        QCOMPARE(int(r.problem), problem);
        if (problem == int(TradeProblem::CodeChanged))
            QCOMPARE(r.oldCode, QStringLiteral("BİLEZİK"));
        if (problem != int(TradeProblem::None))
            QCOMPARE(snapshot(), before);
        QCOMPARE(stok(), stock);
    }

    void aPurchaseLoweredBelowWhatWasSoldIsRefused()
    {
        // The stock starts at 10 from init; buying 5 makes 15 and selling 14 leaves 1.
        const TradeResult bought =
            trade(true).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("5"), QStringLiteral("0")));
        QVERIFY(trade(false).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("14"), QStringLiteral("0"))).ok());
        QCOMPARE(stok(), 1.0);
        const QString before = snapshot();
        // Lowering the purchase from 5 to 3 would take 2 from a stock of 1 and is refused;
        // deleting it would take 5 and is refused too.
        QCOMPARE(trade(true).correct(bought.rowid, input(QStringLiteral("BİLEZİK"), QStringLiteral("3"), QStringLiteral("0"))).problem,
                 TradeProblem::ChangeBelowZero);
        QCOMPARE(trade(true).remove(bought.rowid).problem, TradeProblem::DeleteBelowZero);
        QCOMPARE(snapshot(), before);
        // Lowering to 4 takes exactly the 1 held; the stock is then recounted from the rows, where
        // the 10 set in kodlar by init has no row.
        QVERIFY(trade(true).correct(bought.rowid, input(QStringLiteral("BİLEZİK"), QStringLiteral("4"), QStringLiteral("0"))).ok());
        // The recount: purchases 4 − sales 14, never below 0.
        QCOMPARE(stok(), 0.0);
    }

    // ------------------------------------------------------------ deletions

    void aDeletionReversesItsPosting_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<bool>("noCash");
        QTest::addColumn<QString>("amount");
        QTest::newRow("sale") << false << false << "1.000";
        QTest::newRow("sale, ticked") << false << true << "1.000";
        QTest::newRow("purchase") << true << false << "1.000";
        QTest::newRow("purchase, ticked") << true << true << "1.000";
        QTest::newRow("opening purchase of amount 0") << true << false << "0";
    }
    void aDeletionReversesItsPosting()
    {
        QFETCH(bool, purchase);
        QFETCH(bool, noCash);
        QFETCH(QString, amount);
        const Trade t = trade(purchase);
        // The entry is dated nine days back, while the reversing posting is dated by the clock set
        // below.
        const TradeResult saved = t.save(input(QStringLiteral("BİLEZİK"), QStringLiteral("3"), amount, noCash, kToday.addDays(-9)));
        QVERIFY(saved.ok());
        const int before = count(QStringLiteral("kasa"));
        // The time set here is written at the start of the reversing posting's text.
        core::Clock::setFixed(QDateTime(kToday, QTime(9, 8, 7)));
        const TradeResult r = t.remove(saved.rowid);
        QVERIFY(r.ok());
        QVERIFY(!t.entry(saved.rowid));
        // The 10 from init has no row, so once the only row is deleted the recount leaves 0.
        QCOMPARE(stok(), 0.0); // recounted from the rows: none are left
        // Only an entry that was posted and had an amount above zero gets a reversing posting.
        const bool posts = !noCash && amount != QLatin1String("0");
        const QList<Cash> c = cash();
        QCOMPARE(c.size() - before, posts ? 1 : 0);
        if (!posts)
            return;
        QCOMPARE(c.last().tarih, kToday);
        // Deleting a purchase brings its 1.000 back in as giren; deleting a sale takes it out as
        // cikan.
        QCOMPARE(c.last().giren, purchase ? 1000.0 : 0.0);
        QCOMPARE(c.last().cikan, purchase ? 0.0 : 1000.0);
        QCOMPARE(c.last().aciklama,
                 QStringLiteral("05.03.2001 09:08:07")
                     + (purchase ? QStringLiteral(" Mal alış kaydının silinmesi sonucu kasaya giren.")
                                 : QStringLiteral(" mal satış kaydının silinmesi sonucu kasadan çıkan.")));
    }

    // ------------------------------------------------------------ failures

    // A posting that fails leaves the row, the stock and the cash box as
    // they were, for every action.
    void aFailedPostingLeavesNothingHalfDone_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<int>("action"); // 0 save, 1 correct, 2 remove
        // Makes six rows, each kind with each action, named by the kind and the action number.
        for (bool p : {false, true})
            for (int a : {0, 1, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(p ? "purchase" : "sale").arg(a))) << p << a;
    }
    void aFailedPostingLeavesNothingHalfDone()
    {
        QFETCH(bool, purchase);
        QFETCH(int, action);
        const Trade t = trade(purchase);
        // An amount of 1.000 that is posted, so deleting it, like the save and the correction
        // below, has to write to kasa.
        const TradeResult saved = t.save(input(QStringLiteral("BİLEZİK"), QStringLiteral("2"), QStringLiteral("1.000")));
        QVERIFY(saved.ok());
        // From here on every write to kasa fails; the saved entry above already holds its posting.
        breakCashBox();
        QSignalSpy stockSpy(&core::events(), &core::AgendaEvents::stockChanged);
        // The stockChanged queued by the earlier save is delivered and then cleared, so only the
        // failed action is counted.
        QCoreApplication::processEvents();
        stockSpy.clear();
        const QString before = snapshot();
        bool threw = false;
        // Each action must raise db::DbError; the return values are not used.
        try {
            if (action == 0)
                t.save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("500")));
            else if (action == 1)
                t.correct(saved.rowid, input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("500")));
            else
                t.remove(saved.rowid);
        } catch (const db::DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        // The row, the stock and kasa are all unchanged, so nothing from the failed action was
        // kept.
        QCOMPARE(snapshot(), before);
        QCoreApplication::processEvents();
        // No stockChanged may be delivered for an action that did not commit.
        QCOMPARE(stockSpy.count(), 0);
    }

    // ------------------------------------------------------------ lists

    void listsHoldOnlyTheirKind()
    {
        // Purchases and sales are mixed in the one satis table, so the sale lists must skip the
        // five purchases.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(trade(true).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("0"))).ok());
            QVERIFY(trade(false).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("0"))).ok());
        }
        bool more = true;
        // Without a cursor the page is the newest 3 sales; more says older sales remain.
        const QList<StockRow> last = trade(false).pageBefore(TradeFilter::all(), nullptr, 3, &more);
        QCOMPARE(last.size(), 3);
        QVERIFY(more);
        for (const StockRow& r : last)
            QCOMPARE(r.yer, QStringLiteral("-"));
        // The first row of the newer page is the cursor; only 2 sales lie before it, so more turns
        // false.
        const QList<StockRow> earlier = trade(false).pageBefore(TradeFilter::all(), &last.first(), 3, &more);
        QCOMPARE(earlier.size(), 2);
        QVERIFY(!more);
        QVERIFY(earlier.last().rowid < last.first().rowid);
    }

    // One page read from the end of the kind's index, whatever the mix.
    void theListIsReadThroughItsIndex()
    {
        db::Statement st = db.prepare(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT ") + StockLedger::selectList()
            + QStringLiteral(" FROM satis WHERE yer = ? AND (1) AND (tarih, saat, rowid) < (?, ?, ?) "
                             "ORDER BY tarih DESC, saat DESC, rowid DESC LIMIT ?"));
        // One value for each placeholder: yer, then tarih, saat and rowid for the cursor, then the
        // page size.
        st.bind({QStringLiteral("-"), QStringLiteral("2001-03-05"), QStringLiteral("x"), 1, 129});
        QString plan;
        while (st.next())
            plan += st.value(3).toString() + QLatin1Char('\n');
        // ix_satis_yer must be used, and no TEMP B-TREE means the order comes from the index
        // without a sort step.
        QVERIFY2(plan.contains(QStringLiteral("ix_satis_yer")), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    }

    void searchesTakeAwkwardTextAsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("contains");
        QTest::addColumn<int>("found");
        // textIs compares the whole text, so quotes are taken as they are.
        QTest::newRow("quote") << "o'nun \"ilk\"" << false << 1;
        QTest::newRow("quote inside") << "'nun \"" << true << 1;
        QTest::newRow("percent") << "%50" << true << 1;
        // A lone % finds only "%50 indirim", so % is matched as a character and not as a wildcard
        // that would take both rows.
        QTest::newRow("percent alone") << "%" << true << 1;
        // Neither _ nor * acts as a wildcard: no row holds them, so nothing is found.
        QTest::newRow("underscore") << "_" << true << 0;
        QTest::newRow("star") << "*" << true << 0;
        // The exact search ignores letter case, including the dotted capital İ.
        QTest::newRow("letter case") << "O'NUN \"İLK\"" << false << 1;
    }
    void searchesTakeAwkwardTextAsText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, contains);
        QFETCH(int, found);
        TradeInput a = input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("0"));
        a.aciklama = QStringLiteral("o'nun \"ilk\"");
        TradeInput b = a;
        b.aciklama = QStringLiteral("%50 indirim");
        QVERIFY(trade(true).save(a).ok());
        QVERIFY(trade(true).save(b).ok());
        // Both rows are purchases; contains looks for the text anywhere in aciklama, textIs for
        // the whole of it.
        const TradeFilter f = contains ? TradeFilter::textContains(QStringLiteral("aciklama"), typed)
                                       : TradeFilter::textIs(QStringLiteral("aciklama"), typed);
        QCOMPARE(trade(true).rows(f).size(), found);
        // The sale list finds nothing, as every row is a purchase.
        QCOMPARE(trade(false).rows(f).size(), 0); // never the other kind's rows
    }

    // A shown amount is searched as the number it shows.
    void anAmountIsSearchedAsItsNumber()
    {
        QVERIFY(trade(false).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("1.500"))).ok());
        // boxNumber reads the shown text the same way as the amounts: "1.500" is 1500, not 1,5.
        const auto v = boxNumber(QStringLiteral("1.500"));
        QCOMPARE(v, std::optional<double>(1500));
        QCOMPARE(trade(false).rows(TradeFilter::numberIs(QStringLiteral("tutar"), *v)).size(), 1);
    }

    // After a deletion the list goes to the first remaining entry of the
    // deleted one's date.
    void theFirstEntryOfADate()
    {
        const QDate d = kToday.addDays(-1);
        // Two sales on the same day: a is saved first, so it is the first entry of that date.
        const qint64 a = trade(false).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("0"), false, d)).rowid;
        const qint64 b = trade(false).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("0"), false, d)).rowid;
        // Only a purchase lies on the day before, and the sale list must not offer it.
        trade(true).save(input(QStringLiteral("BİLEZİK"), QStringLiteral("1"), QStringLiteral("0"), false, d.addDays(-1)));
        QCOMPARE(trade(false).firstOfDate(d)->rowid, a);
        QVERIFY(trade(false).remove(a).ok());
        QCOMPARE(trade(false).firstOfDate(d)->rowid, b);
        // No sale lies on that date, so there is no entry to go to.
        QVERIFY(!trade(false).firstOfDate(d.addDays(-1))); // a purchase's date
        QCOMPARE(trade(false).rows(TradeFilter::onDate(d)).size(), 1);
    }
};

QTEST_MAIN(TestTrade)
#include "test_trade.moc"
