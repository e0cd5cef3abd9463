// The stock ledger without windows: code lookups, stock changes and their
// limit, recounts of decimal quantities, and movements of other pages.

#include "core/AgendaEvents.h"
#include "support/AgendaFixture.h"
#include "trade/StockLedger.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::trade;

namespace {

const QDate kToday(2001, 3, 5);

} // namespace

class TestStockLedger : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;

    // Inserts a goods code of cinsi 'mal', sira 100 and group 'TAKI' with the given stock. The
    // code is stored exactly as passed and does not go through codeKey, so callers pass the
    // upper-case key that lookups will reach.
    void addCode(const QString& code, double stok = 0)
    {
        db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, grup) VALUES (?, 'mal', 100, ?, 'TAKI')"),
                   {code, stok});
    }
    // Adds a satis row dated kToday, with ay '3' and yil '2001' matching that date, zero tutar and
    // kasa '1'. The recount tests use yer '+' for bought rows and '-' for sold ones.
    void addRow(const QString& code, const QString& yer, double adet)
    {
        db.execute(QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, adet, tutar, kasa, yer) "
                                  "VALUES (?, '3', '2001', ?, ?, 0, '1', ?)"),
                   {kToday, code, adet, yer});
    }
    double stok(const QString& code) const
    {
        return db.scalar(QStringLiteral("SELECT stok FROM kodlar WHERE stokkodu = ?"), {code}).toDouble();
    }

private Q_SLOTS:
    // Every slot gets a fresh fixture with its clock fixed at 10:30 on kToday, and db is taken
    // from that fixture.
    void init()
    {
        fx.emplace(testkit::AgendaFixture::Options{.now = QDateTime(kToday, QTime(10, 30))});
        db = fx->db();
    }
    // The database handle is dropped before the fixture that owns the database is reset.
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // codeKey trims the text, upper-cases it with Turkish letter rules (i becomes İ, ı becomes I)
    // and keeps at most 20 characters. The 26-letter row keeps the first 20 letters, with its i
    // turned into İ. A blank entry becomes an empty key.
    void codesAreKeptInTurkishUpperCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::newRow("dotted i") << " iğne " << "İĞNE";
        QTest::newRow("dotless ı") << "kılıç" << "KILIÇ";
        QTest::newRow("cut to 20") << "abcdefghijklmnopqrstuvwxyz" << "ABCDEFGHİJKLMNOPQRST";
        QTest::newRow("blank") << "   " << "";
    }
    void codesAreKeptInTurkishUpperCase()
    {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QCOMPARE(StockLedger::codeKey(typed), key);
    }

    // Lookups go through the key, so the lower-case "iğne" finds the stored "İĞNE". The fixture's
    // standard codes are present here, which is why "usd" resolves to a currency.
    void lookUpByKeyInAnyCase()
    {
        addCode(QStringLiteral("İĞNE"), 3);
        const StockLedger l(db);
        const auto c = l.code(QStringLiteral("iğne"));
        QVERIFY(c);
        QCOMPARE(c->stokkodu, QStringLiteral("İĞNE"));
        QCOMPARE(c->stok, 3.0);
        QCOMPARE(c->grup, QStringLiteral("TAKI"));
        QVERIFY(!c->isCurrency());
        // The result is dereferenced unchecked, so this line relies on USD being among the
        // fixture's standard codes.
        QVERIFY(l.code(QStringLiteral("usd"))->isCurrency());
        QVERIFY(!l.code(QStringLiteral("YOK")));
        QVERIFY(!l.code(QString()));
        // The standard currencies come first, in their fixed order.
        const QList<StockCode> all = l.codes();
        // codes() puts the 14 standard currencies first, from USD at index 0 to ECU at index 13,
        // then the added codes. Only TAKI comes back from groups(), so the standard codes
        // contribute no group in this database.
        QCOMPARE(all.first().stokkodu, QStringLiteral("USD"));
        QCOMPARE(all.at(13).stokkodu, QStringLiteral("ECU"));
        QCOMPARE(all.last().stokkodu, QStringLiteral("İĞNE"));
        QCOMPARE(l.groups(), QStringList{QStringLiteral("TAKI")});
    }

    // A change adds delta to the stock and is refused when the result would fall below zero,
    // leaving the stock as it was. 0.1 + 0.2 - 0.3 is a tiny positive value in doubles and is
    // still accepted. Going 0.00001 over is refused, so whatever tolerance the check uses is
    // smaller than that.
    void aChangeBelowZeroIsRefused_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("delta");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("after");
        QTest::newRow("add") << 1.0 << 2.5 << false << 3.5;
        QTest::newRow("take all") << 2.5 << -2.5 << false << 0.0;
        QTest::newRow("take more") << 2.5 << -2.6 << true << 2.5;
        QTest::newRow("noise of decimal sums") << 0.1 + 0.2 << -0.3 << false << 0.0;
        QTest::newRow("a millionth more") << 1.0 << -1.00001 << true << 1.0;
    }
    // Each row starts from a fresh UN code holding the given stock. The last check also shows that
    // an unknown code reports NoCode instead of a limit problem.
    void aChangeBelowZeroIsRefused()
    {
        QFETCH(double, stock);
        QFETCH(double, delta);
        QFETCH(bool, refused);
        QFETCH(double, after);
        addCode(QStringLiteral("UN"), stock);
        const StockLedger l(db);
        QCOMPARE(l.change(QStringLiteral("un"), delta), refused ? StockProblem::BelowZero : StockProblem::None);
        QCOMPARE(stok(QStringLiteral("UN")), after);
        QCOMPARE(l.change(QStringLiteral("YOK"), 1), StockProblem::NoCode);
    }

    // The recount keeps every digit of decimal quantities (a figure rounded
    // to two decimals would refuse selling the whole stock of 0,125 kg).
    void recountStoresTheExactSum_data()
    {
        // A recount is the sum of the code's '+' rows minus its '-' rows. For example 1.25 + 0.125
        // - 0.375 gives 1.0. When more is sold than bought, the expected figure is 0, not -2.
        QTest::addColumn<QList<double>>("bought");
        QTest::addColumn<QList<double>>("sold");
        QTest::addColumn<double>("stock");
        QTest::newRow("decimals") << QList<double>{1.25, 0.125} << QList<double>{0.375} << 1.0;
        QTest::newRow("three decimals") << QList<double>{0.125} << QList<double>{} << 0.125;
        QTest::newRow("binary noise") << QList<double>{0.1, 0.2} << QList<double>{0.3} << 0.0;
        QTest::newRow("more sold than bought") << QList<double>{1} << QList<double>{3} << 0.0;
        QTest::newRow("nothing") << QList<double>{} << QList<double>{} << 0.0;
    }
    // UN starts at 99, so a matching result shows that the recount replaces the stored stock
    // instead of adding to it. ŞEKER has its own bought row, which must not count toward UN.
    void recountStoresTheExactSum()
    {
        QFETCH(QList<double>, bought);
        QFETCH(QList<double>, sold);
        QFETCH(double, stock);
        addCode(QStringLiteral("UN"), 99);
        addCode(QStringLiteral("ŞEKER"), 7);
        addRow(QStringLiteral("ŞEKER"), QStringLiteral("+"), 50);
        for (double q : bought)
            addRow(QStringLiteral("UN"), QStringLiteral("+"), q);
        for (double q : sold)
            addRow(QStringLiteral("UN"), QStringLiteral("-"), q);
        const StockLedger l(db);
        // The lower-case code reaches UN through its key; recount both returns the new figure and
        // stores it.
        QCOMPARE(l.recount(QStringLiteral("un")), stock);
        QCOMPARE(stok(QStringLiteral("UN")), stock);
        QCOMPARE(stok(QStringLiteral("ŞEKER")), 7.0); // other codes are left alone
        // What was recounted can be taken out in full.
        QCOMPARE(l.change(QStringLiteral("UN"), -stock), StockProblem::None);
    }

    // A recount reads only the code's rows, through its index.
    void recountGoesThroughTheCodeIndex()
    {
        // SQLite's EXPLAIN QUERY PLAN is run over the ledger's own count query. Each plan row
        // carries its detail text in column 3, and those texts are collected into one string.
        db::Statement st = db.prepare(
            QStringLiteral("EXPLAIN QUERY PLAN ") + StockLedger::countQuery());
        // Any code works here, because the plan depends on the query's shape and not on the bound
        // value.
        st.bind({QStringLiteral("UN")});
        QString plan;
        while (st.next())
            plan += st.value(3).toString() + QLatin1Char('\n');
        // The plan is printed on failure. If countQuery or the schema changes, the index
        // ix_satis_stokkodu must still be chosen.
        QVERIFY2(plan.contains(QStringLiteral("ix_satis_stokkodu")), qPrintable(plan));
    }

    // Another page's movement: the row and the stock together, or nothing.
    void aMovementWritesItsRowAndStockTogether()
    {
        // UN holds 2, so taking 3 must be refused. That refused move may leave no satis row, no
        // stock change and no stockChanged signal.
        addCode(QStringLiteral("UN"), 2);
        const StockLedger l(db);
        QSignalSpy changed(&core::events(), &core::AgendaEvents::stockChanged);
        StockRow r;
        r.tarih = kToday;
        r.stokkodu = QStringLiteral("un");
        r.adet = 3;
        r.tutar = 0;
        r.kasa = QStringLiteral("1");
        r.yer = QStringLiteral("-");
        QCOMPARE(l.move(r).problem, StockProblem::BelowZero);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM satis")).toInt(), 0);
        QCOMPARE(stok(QStringLiteral("UN")), 2.0);
        QCOMPARE(changed.count(), 0);

        // Taking 1.5 out of 2 is allowed. The row is stored under the key UN although "un" was
        // given, ay and yil come from tarih, and the stock becomes 2 - 1.5 = 0.5.
        r.adet = 1.5;
        const StockLedger::Moved m = l.move(r);
        QCOMPARE(m.problem, StockProblem::None);
        // move returns the new row's rowid in Moved, and row() reads that row back.
        const auto row = l.row(m.rowid);
        QVERIFY(row);
        QCOMPARE(row->stokkodu, QStringLiteral("UN"));
        QCOMPARE(row->ay, QStringLiteral("3"));
        QCOMPARE(row->yil, QStringLiteral("2001"));
        QCOMPARE(row->adet, std::optional<double>(1.5));
        QVERIFY(row->saat.isValid()); // the column's default
        QCOMPARE(stok(QStringLiteral("UN")), 0.5);
        // QTRY_COMPARE lets the event loop run, so the one stockChanged may be delivered after
        // move returns.
        QTRY_COMPARE(changed.count(), 1);
    }

    // formatQuantity uses a dot between thousands and a comma before decimals, and drops trailing
    // zeros. 1250 shows as "1.250", 0.125 keeps all three decimals, and the binary noise of 0.1 +
    // 0.2 shows as "0,3".
    void quantitiesAreShownWithTheirDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << 1250.0 << "1.250";
        QTest::newRow("half") << 2.5 << "2,5";
        QTest::newRow("noise") << 0.1 + 0.2 << "0,3";
        QTest::newRow("grams") << 0.125 << "0,125";
    }
    void quantitiesAreShownWithTheirDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(formatQuantity(value), shown);
    }
};

QTEST_MAIN(TestStockLedger)
#include "test_stockledger.moc"
