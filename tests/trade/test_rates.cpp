// The rate table without windows: the lookup, entries, corrections,
// deletions, cross rates and percentage changes.

#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"
#include "trade/Rates.h"

#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::trade;

namespace {

// Builds the full list of kRateCount box texts, all empty except the listed indices.
// `RateBook::add`, `RateBook::correct` and `parseRateTexts` take this kind of list.
QStringList boxes(std::initializer_list<std::pair<int, QString>> filled)
{
    QStringList t;
    for (int i = 0; i < kRateCount; ++i)
        t << QString();
    for (const auto& [i, s] : filled)
        t[i] = s;
    return t;
}

} // namespace

// Runs without windows against the fixture's database. Each test function gets a fresh fixture
// from `init()`, so no rows carry over between tests.
class TestRates : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // A handle taken from the fixture. `cleanup()` empties it first so it is not left pointing
    // into a fixture already torn down.
    db::Database db;

    // A row with an explicit moment of entry, as older files and quick
    // successive entries hold them.
    qint64 put(const QString& tarih, const QString& saat, std::initializer_list<std::pair<int, double>> rates)
    {
        // Only the column names go into the SQL text; values are bound through the "?" marks. An
        // empty saat binds a null QVariant, so the column is written as NULL.
        QStringList cols{QStringLiteral("tarih"), QStringLiteral("saat")};
        QVariantList vals{tarih, saat.isEmpty() ? QVariant() : QVariant(saat)};
        for (const auto& [i, v] : rates) {
            cols << rateFields().at(i);
            vals << v;
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        db.execute(QStringLiteral("INSERT INTO doviz (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')), vals);
        // Returns the new rowid so tests can refer to the exact row they inserted.
        return db.lastInsertRowId();
    }
    // Counts through RateBook rather than raw SQL, so the tests see the table as the code under
    // test does.
    int rows() const { return RateBook(db).count(); }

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

    // ------------------------------------------------------------ lookup

    void lookupOnEmptyTable()
    {
        // With no rows, both the latest lookup and a lookup by date report NoRates, and a missing
        // rate reads as 0.
        QCOMPARE(kurgetir(db).status, LookupStatus::NoRates);
        QCOMPARE(kurgetir(db, QDate(2001, 3, 5)).status, LookupStatus::NoRates);
        QCOMPARE(kurgetir(db).row.rate(USD), 0.0);
    }

    // The five rows inserted by `lookup()` decide each case. Three share 2001-03-05; the 100 and
    // 200 rows share one moment, and the 300 row has an earlier moment. Ordering by moment and
    // then rowid makes the later-inserted 200 win, and the 300 row loses despite being inserted
    // last. The lookup keys on tarih, so the 03-04 row is found even though its saat lies days
    // later.
    void lookup_data()
    {
        QTest::addColumn<bool>("latest");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("usd");
        QTest::addColumn<double>("dm");
        QTest::newRow("latest: newest date, its Null USD reads 0") << true << QDate() << int(LookupStatus::Found) << 0.0 << 7.0;
        QTest::newRow("same date and moment: the later insertion") << false << QDate(2001, 3, 5) << int(LookupStatus::Found) << 200.0 << 0.0;
        QTest::newRow("a date with one row") << false << QDate(2001, 3, 4) << int(LookupStatus::Found) << 50.0 << 0.0;
        QTest::newRow("no fallback to an earlier date") << false << QDate(2001, 3, 7) << int(LookupStatus::NoRowOfDate) << 0.0 << 0.0;
        QTest::newRow("no fallback to a later date") << false << QDate(2001, 3, 1) << int(LookupStatus::NoRowOfDate) << 0.0 << 0.0;
        // 30 February is not a valid QDate. Since the table has rows, this reports NoRowOfDate
        // rather than NoRates.
        QTest::newRow("invalid date") << false << QDate(2001, 2, 30) << int(LookupStatus::NoRowOfDate) << 0.0 << 0.0;
    }
    void lookup()
    {
        QFETCH(bool, latest);
        QFETCH(QDate, date);
        QFETCH(int, status);
        QFETCH(double, usd);
        QFETCH(double, dm);
        put("2001-03-05", "2001-03-05 10:00:00.000", {{USD, 100}});
        put("2001-03-05", "2001-03-05 10:00:00.000", {{USD, 200}});
        put("2001-03-05", "2001-03-05 09:00:00.000", {{USD, 300}}); // entered later, earlier moment
        put("2001-03-04", "2001-03-09 12:00:00.000", {{USD, 50}});   // typed in days later
        put("2001-03-06", "2001-03-06 08:00:00.000", {{DM, 7}});

        const RateLookup r = latest ? kurgetir(db) : kurgetir(db, date);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.row.rate(USD), usd);
        // A rate can be read by index or by its lower-case field name. HAS, set in no row, reads
        // 0.
        QCOMPARE(r.row.rate(QStringLiteral("dm")), dm);
        QCOMPARE(r.row.rate(HAS), 0.0);
    }

    void lookupIsIndexed_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("latest") << QStringLiteral("SELECT rowid FROM doviz ORDER BY tarih DESC, saat DESC, rowid DESC LIMIT 1");
        QTest::newRow("of a date") << QStringLiteral("SELECT rowid FROM doviz WHERE tarih >= '2001-03-05' AND tarih < "
                                                     "'2001-03-06' ORDER BY tarih DESC, saat DESC, rowid DESC LIMIT 1");
        QTest::newRow("list") << QStringLiteral("SELECT rowid FROM doviz ORDER BY tarih, saat, rowid LIMIT 100");
    }
    // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the step detail. The check passes only if
    // an index is named and no TEMP B-TREE appears, which means the ORDER BY is served by an index
    // rather than a separate sort.
    void lookupIsIndexed()
    {
        QFETCH(QString, query);
        db::Statement st = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + query);
        QString detail;
        while (st.next())
            detail += st.value(3).toString() + QLatin1Char(' ');
        QVERIFY2(detail.contains(QLatin1String("INDEX")) && !detail.contains(QLatin1String("TEMP B-TREE")),
                 qPrintable(detail));
    }

    // ------------------------------------------------------------ entry

    void saveRefused_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("field");
        const QDate d(2001, 3, 5);
        QTest::newRow("all empty") << boxes({}) << d << int(EntryProblem::AllEmpty) << -1;
        // Zeros of any length count as empty, like blank or space-only boxes.
        QTest::newRow("only zeros") << boxes({{USD, "0"}, {borsaIndex(), "000"}}) << d << int(EntryProblem::AllEmpty) << -1;
        QTest::newRow("blanks") << boxes({{DM, "   "}}) << d << int(EntryProblem::AllEmpty) << -1;
        QTest::newRow("text") << boxes({{USD, "1.250.000"}, {DM, "abc"}}) << d << int(EntryProblem::NotANumber) << int(DM);
        // A point here is taken as a group mark, so "270.5" has a badly placed group and is not a
        // number. The rows use a comma for decimals.
        QTest::newRow("decimal point") << boxes({{ONS, "270.5"}}) << d << int(EntryProblem::NotANumber) << int(ONS);
        QTest::newRow("misplaced group") << boxes({{HAS, "1.25.000"}}) << d << int(EntryProblem::NotANumber) << int(HAS);
        QTest::newRow("no date") << boxes({{USD, "5"}}) << QDate() << int(EntryProblem::BadDate) << -1;
    }
    void saveRefused()
    {
        QFETCH(QStringList, texts);
        QFETCH(QDate, date);
        QFETCH(int, problem);
        QFETCH(int, field);
        // Every refused add must write nothing, whatever the problem.
        const SaveResult r = RateBook(db).add(date, texts);
        QCOMPARE(int(r.problem), problem);
        QCOMPARE(r.field, field);
        QCOMPARE(rows(), 0);
    }

    // "1.250.000" is stored as 1250000, "270,5" as 270.5, and "0" as NULL. The second row for the
    // same date is the one the date lookup returns. Only that row lacks USD, so exactly one USD
    // NULL is counted.
    void saveStoresNullsAndAmounts()
    {
        RateBook book(db);
        const SaveResult a = book.add(QDate(2001, 3, 5), boxes({{USD, "1.250.000"}, {DM, "0"}, {ONS, "270,5"}}));
        QVERIFY(a.ok());
        const SaveResult b = book.add(QDate(2001, 3, 5), boxes({{BORSA, "12345"}}));
        QVERIFY(b.ok());
        QCOMPARE(rows(), 2);

        const RateRow first = *book.row(a.rowid);
        QCOMPARE(first.values[USD], std::optional<double>(1250000));
        QVERIFY(!first.values[DM]); // "0" is Null, not 0
        QCOMPARE(first.rate(ONS), 270.5);
        QVERIFY(first.saat.isValid()); // the moment of insertion, from the default
        QVERIFY(db.scalar("SELECT DM IS NULL FROM doviz WHERE rowid = ?", {a.rowid}).toBool());

        // The lookup returns row b, whose USD is NULL, so it reads 0; a missing rate does not fall
        // back to row a.
        const RateLookup r = kurgetir(db, QDate(2001, 3, 5));
        QCOMPARE(r.row.rowid, b.rowid);
        QCOMPARE(r.row.rate(BORSA), 12345.0);
        QCOMPARE(r.row.rate(USD), 0.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM doviz WHERE USD IS NULL").toInt(), 1);
    }

    // ------------------------------------------------------------ correct and delete

    void correctChangesOnlyThatRow()
    {
        RateBook book(db);
        const qint64 a = put("2001-03-05", "2001-03-05 10:00:00.000", {{USD, 100}});
        const qint64 b = put("2001-03-05", "2001-03-05 11:00:00.000", {{USD, 110}});
        const qint64 c = put("2001-03-08", "2001-03-08 11:00:00.000", {{USD, 150}});

        // After the % search the boxes show the first row of the start date
        // while the list stays on the latest: the correction goes to the
        // row shown.
        const PercentChange pc = percentSince(book, QDate(2001, 3, 5));
        QCOMPARE(pc.start.rowid, a);
        QVERIFY(book.correct(pc.start.rowid, pc.start.tarih, boxes({{USD, "105"}})).ok());
        QCOMPARE(book.row(a)->rate(USD), 105.0);
        QCOMPARE(book.row(b)->rate(USD), 110.0);
        QCOMPARE(book.row(c)->rate(USD), 150.0);

        // A correction may move the row to another date.
        QVERIFY(book.correct(b, QDate(2001, 3, 9), boxes({{USD, "120"}})).ok());
        // Moving b to 03-09 puts it after c's 03-08, so b becomes the latest row.
        QCOMPARE(kurgetir(db).row.rowid, b);

        // Refused corrections write nothing.
        QCOMPARE(int(book.correct(c, QDate(2001, 3, 8), boxes({})).problem), int(EntryProblem::AllEmpty));
        QCOMPARE(int(book.correct(c, QDate(2001, 3, 8), boxes({{DM, "x"}})).problem), int(EntryProblem::NotANumber));
        QCOMPARE(book.row(c)->rate(USD), 150.0);
        QVERIFY(book.remove(c));
        // Once c is removed, a correction of it is refused as NoSuchRow. Only a and b remain.
        QCOMPARE(int(book.correct(c, QDate(2001, 3, 8), boxes({{USD, "1"}})).problem), int(EntryProblem::NoSuchRow));
        QCOMPARE(rows(), 2);
    }

    // `remove` reports true only for a row that still exists, so removing b a second time gives
    // false. `removeDate` returns how many rows it deleted: one for 03-06 and then zero.
    void deleteByRowAndByDate()
    {
        RateBook book(db);
        const qint64 a = put("2001-03-05", "2001-03-05 10:00:00.000", {{USD, 100}});
        const qint64 b = put("2001-03-05", "2001-03-05 10:00:00.000", {{USD, 110}});
        const qint64 c = put("2001-03-06", "2001-03-06 10:00:00.000", {{USD, 120}});
        const qint64 d = put("2001-03-07", "2001-03-07 10:00:00.000", {{USD, 130}});

        QVERIFY(book.remove(b));
        QVERIFY(!book.remove(b));
        QVERIFY(!book.row(b));
        // After deleting, the window stays on the last row of the same date.
        QCOMPARE(book.lastOfDate(QDate(2001, 3, 5))->rowid, a);

        QCOMPARE(book.removeDate(QDate(2001, 3, 6)), 1);
        QVERIFY(!book.row(c));
        QCOMPARE(book.removeDate(QDate(2001, 3, 6)), 0);
        QVERIFY(book.row(a) && book.row(d));
        // A date is always a bound value: a text that only looks like one
        // in the date field matches nothing and breaks nothing.
        QCOMPARE(book.removeDate(QDate()), 0);
        QCOMPARE(rows(), 2);
    }

    // Days are inserted from 30 down to 1, so rowids run against the date order; a list sorted by
    // rowid alone would come out reversed. Within a day, x and y share a moment, and the lower
    // rowid x comes first. Prepending y and then x builds the expected order day 1 to 30.
    void listOrderPagesAndPositions()
    {
        RateBook book(db);
        QList<qint64> order; // expected list order
        for (int day = 30; day >= 1; --day) {
            const QString t = QDate(2001, 1, day).toString(Qt::ISODate);
            const qint64 x = put(t, t + " 10:00:00.000", {{USD, double(day)}});
            const qint64 y = put(t, t + " 10:00:00.000", {{USD, double(day) + 0.5}});
            order.prepend(y);
            order.prepend(x);
        }
        // order now runs day 1 .. 30 as x, y pairs
        QList<qint64> seen;
        // Offsets 0, 7, …, 56 read nine pages; the one at 56 returns only four of the 60 rows.
        for (int off = 0; off < 60; off += 7)
            for (const RateRow& r : book.page(off, 7))
                seen << r.rowid;
        QCOMPARE(seen, order);
        // An offset of 55 leaves five rows, 55 to 59, even though ten are asked for.
        QCOMPARE(book.page(55, 10).size(), 5);
        for (int i : {0, 1, 29, 58, 59})
            QCOMPARE(book.position(order.at(i)), i);
        QCOMPARE(book.position(999999), -1);
        // Day 3 follows days 1 and 2, two rows each, so its first and last rows are list positions
        // 4 and 5.
        QCOMPARE(book.firstOfDate(QDate(2001, 1, 3))->rowid, order.at(4));
        QCOMPARE(book.lastOfDate(QDate(2001, 1, 3))->rowid, order.at(5));
    }

    // ------------------------------------------------------------ cross rates

    void cross_data()
    {
        // Each cross value has four decimals and a decimal comma. For example, USD 1.250.000 over
        // DM 625.000 gives 2,0000, and STRL 2.000.000 over USD 1.250.000 gives 1,6000.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("values"); // the fifteen values; empty = refused
        const QString m = QStringLiteral("eksik bilgi");
        QTest::newRow("all filled")
            << boxes({{USD, "1.250.000"}, {DM, "625.000"}, {STRL, "2.000.000"}, {JPY, "10.000"}, {FFR, "200.000"},
                      {SFR, "800.000"}, {AD, "700.000"}, {HFL, "500.000"}, {DK, "160.000"}, {KD, "850.000"},
                      {ASL, "90.000"}, {IL, "600"}, {BFR, "30.000"}, {ECU, "1.100.000"}, {HAS, "12.500.000"}})
            << QStringList{"2,0000", "1,6000", "125,0000", "6,2500", "1,5625", "1,7857", "2,5000", "7,8125",
                           "1,4706", "13,8889", "2083,3333", "41,6667", "10,0000", "20,0000", "0,8800"};
        // Every line whose other rate is missing shows the marker text m. HAS 3.000 against USD
        // 1.000 still gives 3,0000.
        QTest::newRow("DM missing")
            << boxes({{USD, "1.000"}, {HAS, "3.000"}})
            << QStringList{m, m, m, m, m, m, m, m, m, m, m, m, "3,0000", m, m};
        // Without USD, or with USD at zero, no line is made and `usdMissing` is set; an empty
        // expected list stands for that.
        QTest::newRow("USD missing") << boxes({{DM, "625.000"}}) << QStringList{};
        QTest::newRow("USD zero") << boxes({{USD, "0"}, {DM, "1"}}) << QStringList{};
    }
    void cross()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, values);
        const ParsedRates p = parseRateTexts(texts);
        const CrossRates c = crossRates(p.values);
        QCOMPARE(c.usdMissing, values.isEmpty());
        QStringList got;
        for (const CrossLine& l : c.lines)
            got << l.value;
        QCOMPARE(got, values);
    }

    // The message has the date line, a blank line and one line for each of the fifteen values, 17
    // in all. USD 1.000 over DM 500 gives 2,0000, and rates without a box read the marker text.
    void crossMessage()
    {
        const CrossRates c = crossRates(parseRateTexts(boxes({{USD, "1.000"}, {DM, "500"}})).values);
        const QStringList lines = c.message(QStringLiteral("05.03.2001")).split('\n');
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.at(0), QStringLiteral("TARİH : 05.03.2001"));
        QCOMPARE(lines.at(1), QString());
        QCOMPARE(lines.at(2), QStringLiteral("USD / DM :2,0000"));
        QCOMPARE(lines.at(12), QStringLiteral("USD / İL :eksik bilgi"));
        QCOMPARE(lines.at(16), QStringLiteral("ECU / USD :eksik bilgi"));
    }

    // ------------------------------------------------------------ % change

    void percent()
    {
        // With no rows, nothing is found for any start date.
        RateBook book(db);
        QVERIFY(!percentSince(book, QDate(2001, 1, 1)).found);
        put("2001-01-01", "2001-01-01 10:00:00.000", {{USD, 100}, {DM, 50}, {HAS, 8}, {BORSA, 400}, {CUM, 3}});
        put("2001-01-01", "2001-01-01 11:00:00.000", {{USD, 999}}); // the second row of the start date is not used
        put("2001-03-05", "2001-03-05 10:00:00.000", {{USD, 112.5}, {DM, 45}, {HAS, 10}, {ONS, 270}, {BORSA, 400}});

        // No row carries 2001-01-02, and the search does not fall back to a nearby date.
        QVERIFY(!percentSince(book, QDate(2001, 1, 2)).found);
        const PercentChange pc = percentSince(book, QDate(2001, 1, 1));
        QVERIFY(pc.found);
        QCOMPARE(pc.start.rate(USD), 100.0);
        // The changes follow from the rows: USD from 100 to 112.5 is 12,50; DM from 50 to 45 is
        // -10,00; HAS from 8 to 10 is 25,00. BORSA, unchanged, is 0,00.
        QCOMPARE(pc.results.at(USD), QStringLiteral("12,50"));
        QCOMPARE(pc.results.at(DM), QStringLiteral("-10,00"));
        QCOMPARE(pc.results.at(HAS), QStringLiteral("25,00"));
        QCOMPARE(pc.results.at(BORSA), QStringLiteral("0,00"));
        // A rate empty in the latest row gives an empty result. One empty at the start, like ONS,
        // or in both rows, like STRL, gives the no-record text.
        QCOMPARE(pc.results.at(CUM), QString());                   // latest Null
        QCOMPARE(pc.results.at(ONS), QStringLiteral("kayıt yok")); // start empty
        QCOMPARE(pc.results.at(STRL), QStringLiteral("kayıt yok"));

        const QStringList lines = pc.message("01.01.2001", "05.03.2001").split('\n');
        // Three heading lines, fourteen currency lines, one blank line and five lines for the
        // other rates.
        QCOMPARE(lines.size(), 3 + 14 + 1 + 5);
        QCOMPARE(lines.at(0), QStringLiteral("01.01.2001 - 05.03.2001"));
        QCOMPARE(lines.at(1), QStringLiteral("arası kurlardaki % değişim :"));
        QCOMPARE(lines.at(3), QStringLiteral("USD = \t12,50"));
        QCOMPARE(lines.at(16), QStringLiteral("EURO = \tkayıt yok"));
        QCOMPARE(lines.at(17), QString());
        QCOMPARE(lines.at(18), QStringLiteral("Altın = \t25,00"));
        QCOMPARE(lines.at(22), QStringLiteral("Diğer = \tkayıt yok"));

        // With the latest row on the start date every filled rate is 0,00.
        const PercentChange same = percentSince(book, QDate(2001, 3, 5));
        QCOMPARE(same.results.at(USD), QStringLiteral("0,00"));
        QCOMPARE(same.results.at(ONS), QStringLiteral("0,00"));
    }

private:
    static int borsaIndex() { return BORSA; }
};

// No widgets are created, so the test runs with only a core application.
QTEST_GUILESS_MAIN(TestRates)
#include "test_rates.moc"
