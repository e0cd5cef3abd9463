// The cash box without windows: balances, listings, source names, totals
// messages, manual entries and the deletions with their balancing row.

#include "accounts/CashBox.h"
#include "core/Formats.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::accounts;

namespace {

// Row dates are offsets from kToday; reports and balances take this date as an argument.
const QDate kToday(2001, 3, 5);

// One raw `kasa` row written by put, so a test controls every column directly.
struct Row {
    int day; // days from today
    double giren;
    // Inflow rows pass -1 to store NULL in cikan.
    double cikan; // < 0: Null
    QString aciklama;
    // An empty source is stored as NULL.
    QString dosya;
    // When empty, saat is left out of the INSERT so the table's default fills it.
    QString saat = {};
};

} // namespace

// Needed so QList<Row> and CashFilter can be used as QTest data columns.
Q_DECLARE_METATYPE(QList<Row>)
Q_DECLARE_METATYPE(ajanda::accounts::CashFilter)

class TestCashBox : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;

    qint64 put(const Row& r)
    {
        // Columns are bound in the INSERT's order: tarih, giren, cikan, aciklama, dosya, then saat
        // when given.
        QVariantList v{kToday.addDays(r.day), r.giren, r.cikan < 0 ? QVariant() : QVariant(r.cikan), r.aciklama,
                       r.dosya.isEmpty() ? QVariant() : QVariant(r.dosya)};
        if (r.saat.isEmpty()) {
            db.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, cikan, aciklama, dosya) VALUES (?,?,?,?,?)"), v);
        } else {
            v << r.saat;
            db.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, cikan, aciklama, dosya, saat) VALUES (?,?,?,?,?,?)"), v);
        }
        return db.lastInsertRowId();
    }
    void fill(const QList<Row>& rows)
    {
        for (const Row& r : rows)
            put(r);
    }
    // The sample ledger most cases list from.
    void sample()
    {
        // Worked totals: in 1000 + 12000 + 300 = 13300, out 250 + 12 = 262, balance 13038; the
        // balance at the start of today is 1000 - 250 + 12000 = 12750. The lowercase "maaş" row
        // comes from "Döviz alışları".
        fill({{-40, 1000, -1, QStringLiteral("Açılış"), kManualSource},
              {-3, 0, 250, QStringLiteral("Market \"indirim\" %50"), QStringLiteral("Gider kayıtları")},
              {-1, 12000, -1, QStringLiteral("Maaş"), QStringLiteral("Gelir kayıtları")},
              {0, 0, 12, QStringLiteral("maaş"), QStringLiteral("Döviz alışları")},
              {0, 300, -1, QStringLiteral("Satış"), QStringLiteral("Döviz satışları")}});
    }
    QStringList descriptions(const QList<CashRow>& rows) const
    {
        QStringList out;
        for (const CashRow& r : rows)
            out << r.aciklama;
        return out;
    }
    CashBox box() const { return CashBox(db); }

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        db = fx->db();
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    void balances_data()
    {
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("dayStart");
        QTest::newRow("empty") << QList<Row>{} << 0.0 << 0.0;
        QTest::newRow("before today moves both") << QList<Row>{{-1, 500, -1, "a", {}}} << 500.0 << 500.0;
        QTest::newRow("today moves the balance only") << QList<Row>{{0, 500, -1, "a", {}}} << 500.0 << 0.0;
        // balance counts every row: 800 - 300 - 1000 = -500; dayStart counts only rows before the
        // date: 800 - 300 = 500.
        QTest::newRow("outflow with giren 0") << QList<Row>{{-2, 800, -1, "a", {}}, {-1, 0, 300, "b", {}}, {0, 0, 1000, "c", {}}}
                                              << -500.0 << 500.0;
        // Rows dated after today still count toward the balance but not toward today's starting
        // balance.
        QTest::newRow("future rows") << QList<Row>{{3, 70, -1, "a", {}}} << 70.0 << 0.0;
    }
    void balances()
    {
        QFETCH(QList<Row>, rows);
        QFETCH(double, balance);
        QFETCH(double, dayStart);
        fill(rows);
        QCOMPARE(box().balance(), balance);
        QCOMPARE(box().dayStartBalance(kToday), dayStart);
    }

    void sourceNamesBothWays()
    {
        // Nine source names, five of which may be deleted in bulk.
        QCOMPARE(sourceNames().size(), 9);
        QCOMPARE(deletableSourceNames(),
                 (QStringList{kManualSource, "Gider kayıtları", "Gelir kayıtları", "Mal alışları", "Mal satışları"}));
        // Every list name survives a round trip through its stored code.
        for (const QString& n : sourceNames())
            QCOMPARE(sourceName(sourceCode(n)), n);
        // The "Mal" list names are stored under "Döviz" codes, and names without a mapping, such
        // as "Bankalar", pass through unchanged.
        QCOMPARE(sourceCode("Mal alışları"), QStringLiteral("Döviz alışları"));
        QCOMPARE(sourceCode("Mal satışları"), QStringLiteral("Döviz satışları"));
        QCOMPARE(sourceName("Döviz alışları"), QStringLiteral("Mal alışları"));
        QCOMPARE(sourceCode("Bankalar"), QStringLiteral("Bankalar"));
    }

    void listings_data()
    {
        QTest::addColumn<CashFilter>("filter");
        QTest::addColumn<QStringList>("expected");
        const QString market = QStringLiteral("Market \"indirim\" %50");
        QTest::newRow("all, in date order") << CashFilter::all()
                                            << QStringList{"Açılış", market, "Maaş", "maaş", "Satış"};
        QTest::newRow("today") << CashFilter::onDate(kToday) << QStringList{"maaş", "Satış"};
        QTest::newRow("period") << CashFilter::between(kToday.addDays(-3), kToday.addDays(-1))
                                << QStringList{market, "Maaş"};
        // Exact description match ignores case, including the Turkish "Ş", so both salary rows
        // match.
        QTest::newRow("description exact, case ignored") << CashFilter::descriptionIs("MAAŞ") << QStringList{"Maaş", "maaş"};
        QTest::newRow("description with quotes") << CashFilter::descriptionIs(market) << QStringList{market};
        QTest::newRow("contains a quote") << CashFilter::descriptionContains("\"indirim\"") << QStringList{market};
        QTest::newRow("percent is plain text") << CashFilter::descriptionContains("%") << QStringList{market};
        // No description contains "_", so an empty result shows it is not a one-character
        // wildcard.
        QTest::newRow("underscore is plain text") << CashFilter::descriptionContains("_") << QStringList{};
        QTest::newRow("contains, empty = all") << CashFilter::descriptionContains("")
                                               << QStringList{"Açılış", market, "Maaş", "maaş", "Satış"};
        // parseAmount reads "." as a thousands separator, so "12.000" is 12000.
        QTest::newRow("amount typed 12.000 is 12000") << CashFilter::amountIn(core::parseAmount("12.000"))
                                                      << QStringList{"Maaş"};
        QTest::newRow("amount out 12") << CashFilter::amountOut(12) << QStringList{"maaş"};
        QTest::newRow("source by list name") << CashFilter::source(sourceCode("Mal alışları")) << QStringList{"maaş"};
        QTest::newRow("source nothing") << CashFilter::source("Bankalar") << QStringList{};
    }
    void listings()
    {
        QFETCH(CashFilter, filter);
        QFETCH(QStringList, expected);
        sample();
        QCOMPARE(descriptions(box().rows(filter)), expected);
        // any() must agree with whether the listing is empty.
        QCOMPARE(box().any(filter), !expected.isEmpty());
        // Read from the end a page at a time, the list is the same.
        QList<CashRow> paged;
        // Paging walks backwards from the end, prepending each page, until more is false or a page
        // comes back empty.
        bool more = true;
        const CashRow* before = nullptr;
        QList<CashRow> page;
        while (more) {
            page = box().pageBefore(filter, before, 2, &more);
            paged = page + paged;
            if (page.isEmpty())
                break;
            // paged was just rebuilt by the assignment above, so the anchor pointer is taken again
            // from its new first row, the oldest row read so far.
            before = &paged.first();
        }
        QCOMPARE(descriptions(paged), expected);
    }

    void orderFollowsDateThenMomentThenInsertion()
    {
        const QString t = QStringLiteral("2001-03-05 10:00:00.000");
        // "z" is dated the day before but its saat is later, and "b" and "c" share date and saat;
        // the expected order z, a, b, c therefore sorts by date, then saat, then insertion.
        fill({{0, 1, -1, "b", {}, t}, {0, 2, -1, "c", {}, t}, {0, 3, -1, "a", {}, QStringLiteral("2001-03-05 09:00:00.000")},
              {-1, 4, -1, "z", {}, QStringLiteral("2001-03-06 09:00:00.000")}});
        QCOMPARE(descriptions(box().rows(CashFilter::all())), (QStringList{"z", "a", "b", "c"}));
        bool more = false;
        // Without an anchor the last three rows come back in order, and more reports that "z" is
        // older.
        QCOMPARE(descriptions(box().pageBefore(CashFilter::all(), nullptr, 3, &more)), (QStringList{"a", "b", "c"}));
        QVERIFY(more);
        const auto last = box().lastOfDate(kToday);
        QVERIFY(last);
        QCOMPARE(last->aciklama, QStringLiteral("c"));
        const auto prev = box().previous(CashFilter::descriptionIs("b"), &*last);
        QVERIFY(prev);
        QCOMPARE(prev->aciklama, QStringLiteral("b"));
        // previous() only looks strictly before the anchor, so the anchor row itself never
        // matches.
        QVERIFY(!box().previous(CashFilter::descriptionIs("c"), &*last));
    }

    void totalsMessages()
    {
        sample();
        const Report day = box().dayReport(kToday);
        QCOMPARE(day.title, QStringLiteral("05.03.2001 kasa işlemleri"));
        // 12750 at the start of the day, + 300 - 12 = 13038, with "." grouping thousands.
        QCOMPARE(day.text, QStringLiteral("TARİH : 05.03.2001\r\rGÜN BAŞI KASA MEVCUDU :12.750\r\r"
                                          "KASAYA GİREN NAKİT : 300 TL\r\rKASADAN ÇIKAN NAKİT : 12 TL\r\r"
                                          "KASADA KALAN NAKİT : 13.038 TL"));
        const Report quiet = box().dayReport(kToday.addDays(-40));
        // Day -40 has only the opening inflow, so only the outflow line reads "YOK".
        QVERIFY(quiet.text.contains(QStringLiteral("KASADAN ÇIKAN NAKİT : YOK\r")));
        QVERIFY(!quiet.text.contains(QStringLiteral("KASAYA GİREN NAKİT : YOK")));
        const Report none = box().dayReport(kToday.addDays(1));
        // With no rows the inflow line reads "YOK" with a space before the line break, unlike the
        // outflow line above.
        QVERIFY(none.text.contains(QStringLiteral("KASAYA GİREN NAKİT : YOK \r")));

        const Report period = box().periodReport(kToday.addDays(-3), kToday);
        QCOMPARE(period.title, QStringLiteral("Kasa işlemleri"));
        // The period covers days -3 to 0: in 12000 + 300 = 12300, out 250 + 12 = 262, and left
        // 12038 is their difference, without the earlier opening 1000.
        QCOMPARE(period.text, QStringLiteral("TARİH : 02.03.2001 ile 05.03.2001 arası\r\rKASAYA GİREN NAKİT : 12.300 TL\r\r"
                                             "KASADAN ÇIKAN NAKİT : 262 TL\r\rKASADA KALAN NAKİT : 12.038 TL"));
        const Report all = box().allReport();
        QCOMPARE(all.title, QStringLiteral("Tüm kasa işlemleri"));
        QCOMPARE(all.text, QStringLiteral("TÜM KASA KAYITLARI\r\rKASAYA GİREN NAKİT : 13.300 TL\r\r"
                                          "KASADAN ÇIKAN NAKİT : 262 TL\r\rKASADA KALAN NAKİT : 13.038 TL"));

        const Report crit = box().criterionReport(criterionHeading("maaş"), CashFilter::descriptionContains("maaş"), kToday);
        QCOMPARE(crit.title, QStringLiteral("Kriter sonuçları"));
        // "maaş" matches both salary rows regardless of case: 12000 in (day -1) and 12 out
        // (today). Both fall in this year and month, and only the outflow falls today.
        QCOMPARE(crit.text, QStringLiteral("maaş kriteri sonuçları \r\r"
                                           "TÜM KAYITLAR:\rKASAYA GİREN NAKİT   : 12.000 TL\rKASADAN ÇIKAN NAKİT : 12 TL\r\r"
                                           "BU YIL:\rKASAYA GİREN NAKİT   : 12.000 TL\rKASADAN ÇIKAN NAKİT : 12 TL\r\r"
                                           "BU AY:\rKASAYA GİREN NAKİT   : 12.000 TL\rKASADAN ÇIKAN NAKİT : 12 TL\r\r"
                                           "BUGÜN:\rKASAYA GİREN NAKİT   : 0 TL\rKASADAN ÇIKAN NAKİT : 12 TL"));
        QCOMPARE(criterionHeading(QString()), QStringLiteral("Tüm kayıtlar "));
        const Report src = box().criterionReport(sourceHeading("Mal alışları"),
                                                 CashFilter::source(sourceCode("Mal alışları")), kToday);
        // Only the 12 outflow comes from "Döviz alışları", which is listed as "Mal alışları".
        QVERIFY(src.text.startsWith(QStringLiteral("Mal alışları işleminden kaynaklanan kasa hesapları\r\rTÜM KAYITLAR:\r"
                                                   "KASAYA GİREN NAKİT   : 0 TL\rKASADAN ÇIKAN NAKİT : 12 TL")));
    }

    void manualEntries_data()
    {
        QTest::addColumn<QString>("giren");
        QTest::addColumn<QString>("cikan");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("problem");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("inflow");
        // With no amount and a blank description the entry reads as Nothing; "0" counts as no
        // amount.
        QTest::newRow("nothing") << "" << "0" << "  " << int(EntryProblem::Nothing) << 0.0 << true;
        QTest::newRow("no amount") << "0" << "" << "x" << int(EntryProblem::NoAmount) << 0.0 << true;
        // Only one of giren and cikan may hold an amount.
        QTest::newRow("both") << "5" << "6" << "x" << int(EntryProblem::BothAmounts) << 0.0 << true;
        QTest::newRow("text for an amount") << "abc" << "" << "x" << int(EntryProblem::BadAmount) << 0.0 << true;
        // A decimal comma is refused: amounts are whole numbers with "." grouping.
        QTest::newRow("decimals") << "" << "12,5" << "x" << int(EntryProblem::BadAmount) << 0.0 << true;
        QTest::newRow("no description") << "5" << "" << "   " << int(EntryProblem::NoDescription) << 0.0 << true;
        QTest::newRow("in, grouped") << "12.000" << "" << " Açılış " << int(EntryProblem::None) << 12000.0 << true;
        // "1.250.000" is read as 1,250,000 and stored as an outflow.
        QTest::newRow("out") << "0" << "1.250.000" << "Kira" << int(EntryProblem::None) << 1250000.0 << false;
    }
    void manualEntries()
    {
        QFETCH(QString, giren);
        QFETCH(QString, cikan);
        QFETCH(QString, description);
        QFETCH(int, problem);
        QFETCH(double, amount);
        QFETCH(bool, inflow);
        ManualEntry e;
        QCOMPARE(int(readManualEntry(giren, cikan, description, &e)), problem);
        // entryProblemText is empty exactly when there is no problem.
        QVERIFY(entryProblemText(EntryProblem(problem)).isEmpty() == (problem == int(EntryProblem::None)));
        if (problem != int(EntryProblem::None))
            return;
        const qint64 id = box().addManual(kToday.addDays(-1), e);
        const auto r = box().row(id);
        QVERIFY(r);
        QCOMPARE(r->tarih, kToday.addDays(-1));
        QCOMPARE(r->amount(), amount);
        QCOMPARE(r->isOutflow(), !inflow);
        // The description is stored trimmed and the source is always the manual one.
        QCOMPARE(r->aciklama, description.trimmed());
        QCOMPARE(r->dosya, kManualSource);
        QVERIFY(r->saat.isValid()); // the moment of insertion, from the table's default
        // A single manual row makes the balance its signed amount.
        QCOMPARE(box().balance(), inflow ? amount : -amount);
    }

    void deletions_data()
    {
        QTest::addColumn<QString>("listName"); // empty: everything
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<double>("balanceAfter");
        QTest::addColumn<double>("balancingIn");
        QTest::addColumn<double>("balancingOut"); // < 0: Null
        // Balance before deletion: 1000 - 400 + 150 - 900 = -150.
        const QList<Row> ledger{{-5, 1000, -1, "a", kManualSource},
                                {-2, 0, 400, "b", "Döviz alışları"},
                                {-1, 150, -1, "c", "Döviz alışları"},
                                {0, 0, 900, "d", "Gider kayıtları"}};
        // All four rows go and the kept balance -150 is written as an outflow of 150, so the
        // balance stays -150.
        QTest::newRow("everything, kept") << QString() << ledger << true << 4 << -150.0 << 0.0 << 150.0;
        // Without a balancing row nothing is left, so the balance is 0.
        QTest::newRow("everything, not kept") << QString() << ledger << false << 4 << 0.0 << 0.0 << -1.0;
        // The two "Döviz alışları" rows net -400 + 150 = -250, written back as an outflow of 250;
        // the balance stays -150.
        QTest::newRow("source by list name, kept") << "Mal alışları" << ledger << true << 2 << -150.0 << 0.0 << 250.0;
        // Without balancing, only 1000 - 900 = 100 remains.
        QTest::newRow("source, not kept") << "Mal alışları" << ledger << false << 2 << 100.0 << 0.0 << -1.0;
        // A net of zero is written as giren 0 with cikan NULL.
        QTest::newRow("source netting to zero writes 0")
            << "Gelir kayıtları" << QList<Row>{{-1, 300, -1, "x", "Gelir kayıtları"}, {0, 0, 300, "y", "Gelir kayıtları"}}
            << true << 2 << 0.0 << 0.0 << -1.0;
        // A positive net goes into giren, with cikan NULL.
        QTest::newRow("positive balance kept in giren")
            << QString() << QList<Row>{{-1, 700, -1, "x", kManualSource}} << true << 1 << 700.0 << 700.0 << -1.0;
    }
    void deletions()
    {
        QFETCH(QString, listName);
        QFETCH(QList<Row>, rows);
        QFETCH(bool, keep);
        QFETCH(int, deleted);
        QFETCH(double, balanceAfter);
        QFETCH(double, balancingIn);
        QFETCH(double, balancingOut);
        fill(rows);
        const int before = box().count(CashFilter::all());
        const QString text = listName.isEmpty() ? allBalancingText() : sourceBalancingText(listName);
        const int n = listName.isEmpty() ? box().deleteAll(keep, text, kToday)
                                         : box().deleteSource(sourceCode(listName), keep, text, kToday);
        QCOMPARE(n, deleted);
        // Deleted rows leave, and one balancing row is added only when keep is set.
        QCOMPARE(box().count(CashFilter::all()), before - deleted + (keep ? 1 : 0));
        QCOMPARE(box().balance(), balanceAfter);
        // The balancing row is found by its text, which is unique in these ledgers.
        const QList<CashRow> balancing = box().rows(CashFilter::descriptionIs(text));
        QCOMPARE(balancing.size(), keep ? 1 : 0);
        if (!keep)
            return;
        const CashRow& b = balancing.first();
        // The balancing row takes the date passed in and the manual source.
        QCOMPARE(b.tarih, kToday);
        QCOMPARE(b.dosya, kManualSource);
        QCOMPARE(b.giren, balancingIn);
        QCOMPARE(b.cikan.has_value(), balancingOut >= 0);
        if (b.cikan)
            QCOMPARE(*b.cikan, balancingOut);
    }

    void deleteOneRow()
    {
        const qint64 a = put({0, 10, -1, "a", {}});
        put({0, 20, -1, "b", {}});
        QVERIFY(box().deleteRow(a));
        // The row is gone, so a second delete reports false.
        QVERIFY(!box().deleteRow(a));
        QCOMPARE(box().balance(), 20.0);
        // The balancing text is built from the list name.
        QCOMPARE(sourceBalancingText("Gider kayıtları"),
                 QStringLiteral("Gider kayıtları işlemlerinden kaynaklanan kayıtların silinmesi sonucu kasa düzeltme"));
    }
};

QTEST_GUILESS_MAIN(TestCashBox)
#include "test_cashbox.moc"
