// Evaluating a report: rows, their order (Turkish alphabet), groups with
// sums, totals, headings and footers from named formulas, sort fields that
// replace the template's order, rows from memory, and the engine's reset.

#include "core/AppState.h"
#include "core/Paths.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "support/AgendaFixture.h"

#include <QFile>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports;

class TestEngine : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // The engine under test reads the same database that the fixture sets up through the
    // application state.
    db::Database& d() { return core::app().jetDatabase; }

    // Stores the day, the time on that day, and the month and year as strings. An empty group
    // becomes NULL rather than an empty string, so the grouped reports see those expenses as
    // having no group.
    void expense(const QDate& day, const QString& time, const QString& item, double amount, const QString& group = {})
    {
        d().execute(QStringLiteral("INSERT INTO masraf (tarih, saat, ay, yil, masrafadi, gider, gidgrup) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {day, QDateTime(day, QTime::fromString(time, QStringLiteral("HH:mm"))), QString::number(day.month()),
                     QString::number(day.year()), item, amount, group.isEmpty() ? QVariant() : QVariant(group)});
    }
    // Templates are looked up under the application directory, so a file written here can be named
    // by its bare file name in reportFile.
    void writeTemplate(const QString& name, const QByteArray& json)
    {
        QFile f(core::Paths::appDir() + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // Collects cell c of every row, top to bottom, so a test can compare the order of one column
    // in a single QCOMPARE.
    static QStringList column(const ReportResult& r, int c)
    {
        QStringList out;
        for (const QStringList& row : r.rows)
            out << row[c];
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // The clock is fixed to 15 March 2001 so that any date logic in the engine gives the same
        // result on every run.
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(QDate(2001, 3, 15), QTime(10, 0));
        fx.emplace(std::move(o));
        // Six expenses are added. Three are in the Mutfak group and two have no group. Zeytin
        // falls in February, outside the March selections. The İlaç name carries a quote and a
        // semicolon to exercise escaping.
        expense({2001, 3, 2}, QStringLiteral("09:00"), QStringLiteral("Şeker"), 1500000, QStringLiteral("Mutfak"));
        expense({2001, 3, 1}, QStringLiteral("10:00"), QStringLiteral("Çay"), 250000, QStringLiteral("Mutfak"));
        expense({2001, 3, 2}, QStringLiteral("08:00"), QStringLiteral("Ulaşım"), 75000);
        expense({2001, 3, 1}, QStringLiteral("11:00"), QStringLiteral("Ilık su"), 10000, QStringLiteral("Mutfak"));
        expense({2001, 3, 3}, QStringLiteral("12:00"), QStringLiteral("İlaç \"A\";1"), 1000000);
        expense({2001, 2, 3}, QStringLiteral("12:00"), QStringLiteral("Zeytin"), 5);
    }
    // Dropping the fixture after each test gives the next init() a fresh database and directory.
    void cleanup() { fx.reset(); }

    // The day-grouped expense report: groups by date with sums, rows by
    // time inside each day, grand totals, and the heading from `baslik`.
    void groupedByDay()
    {
        ReportEngine e;
        // reset() runs before the fields are set. It also takes dataFile from the application's
        // database path, as resetKeepsTitle shows.
        e.reset();
        e.reportFile = QStringLiteral("gid.rpt");
        e.windowTitle = QStringLiteral("Giderler - Tüm giderler - 1 ile 3 arası");
        e.selectionFormula = QStringLiteral("{masraf.tarih} in Date (2001,3,1) to Date (2001,3,3)");
        // The engine has numbered formula slots, each of the form "name = value". The heading is
        // drawn from the one named baslik.
        e.formulas[0] = QStringLiteral("baslik = \"Giderler - Tüm giderler\"");
        const ReportResult r = e.evaluate(d());
        QCOMPARE(r.title, QStringLiteral("Giderler - Tüm giderler - 1 ile 3 arası"));
        QCOMPARE(r.heading, QStringLiteral("Giderler - Tüm giderler"));
        // Rows are ordered by day, then by time within the day. So Çay (10:00) comes before Ilık
        // su (11:00) on the 1st, and Ulaşım (08:00) before Şeker (09:00) on the 2nd.
        QCOMPARE(column(r, 2), (QStringList{"Çay", "Ilık su", "Ulaşım", "Şeker", "İlaç \"A\";1"}));
        QCOMPARE(column(r, 1), (QStringList{"10:00", "11:00", "08:00", "09:00", "12:00"}));
        QCOMPARE(r.groups.size(), 3);
        QCOMPARE(r.groups[0].caption, QStringLiteral("Tarih : 01.03.2001"));
        QCOMPARE(r.groups[0].firstRow, 0);
        QCOMPARE(r.groups[0].rowCount, 2);
        QCOMPARE(r.groups[1].firstRow, 2);
        // The group for 2 March sums Şeker 1.500.000 and Ulaşım 75.000, giving 1.575.000, with
        // Turkish thousands separators.
        QCOMPARE(r.groups[1].sums[4], QStringLiteral("1.575.000"));
        // Only columns the template sums get a value. The name column stays empty.
        QCOMPARE(r.groups[1].sums[2], QString());
        QCOMPARE(r.groups[2].rowCount, 1);
        // The grand total is 1.500.000 + 250.000 + 75.000 + 10.000 + 1.000.000 = 2.835.000. Zeytin
        // is in February, so the selection leaves it out.
        QCOMPARE(r.totals[4], QStringLiteral("2.835.000"));
        QCOMPARE(r.totals[0], QString());
        QCOMPARE(r.columns[4].caption, QStringLiteral("Tutar (TL)"));
        // The orientation comes from the template, since the test never sets it.
        QVERIFY(r.landscape);
    }

    // Sort fields replace the template's order; names sort the Turkish way
    // (C Ç ... I İ ... S Ş ... U Ü), and a group key still sorts first.
    void sortFieldsReplaceOrder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("sort");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("flat, by name") << "gid2.rpt" << QStringList{"+{masraf.masrafadi}", "+{masraf.tarih}"}
                                       << QStringList{"Çay", "Ilık su", "İlaç \"A\";1", "Şeker", "Ulaşım", "Zeytin"};
        // The amounts rise from 5 through 10.000, 75.000, 250.000 and 1.000.000 to 1.500.000.
        QTest::newRow("flat, by amount") << "gid2.rpt" << QStringList{"+{masraf.gider}"}
                                         << QStringList{"Zeytin", "Ilık su", "Ulaşım", "Çay", "İlaç \"A\";1", "Şeker"};
        // With no sort fields, the rows follow the template's own date-then-time order, so
        // February's Zeytin comes first.
        QTest::newRow("flat, template order") << "gid2.rpt" << QStringList{}
                                              << QStringList{"Zeytin", "Çay", "Ilık su", "Ulaşım", "Şeker", "İlaç \"A\";1"};
        // The day grouping still leads, and amount only orders rows within a day. On 1 March, Ilık
        // su (10.000) therefore precedes Çay (250.000), while Ulaşım and Şeker keep their amount
        // order on the 2nd.
        QTest::newRow("grouped by day, by amount")
            << "gid.rpt" << QStringList{"+{masraf.gider}"}
            << QStringList{"Zeytin", "Ilık su", "Çay", "Ulaşım", "Şeker", "İlaç \"A\";1"};
    }
    void sortFieldsReplaceOrder()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, sort);
        QFETCH(QStringList, names);
        ReportEngine e;
        e.reset();
        e.reportFile = file;
        // Sort fields fill the slots from index 0. An empty list leaves every slot empty, which
        // the engine treats as "use the template order".
        for (int i = 0; i < sort.size(); ++i)
            e.sortFields[i] = sort[i];
        QCOMPARE(column(e.evaluate(d()), 2), names);
    }

    // The totals-only report groups by item with sums and shows no details.
    void totalsByGroup()
    {
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("gidsum2.rpt");
        // The selection keeps only the three Mutfak expenses, which give one group.
        e.selectionFormula = QStringLiteral("{masraf.gidgrup} = \"Mutfak\"");
        const ReportResult r = e.evaluate(d());
        QVERIFY(!r.showDetails);
        QCOMPARE(r.groups.size(), 1);
        QCOMPARE(r.groups[0].caption, QStringLiteral("Mutfak"));
        // The Mutfak sum is 1.500.000 + 250.000 + 10.000 = 1.760.000. The single group's sum
        // equals the grand total.
        QCOMPARE(r.groups[0].sums[1], QStringLiteral("1.760.000"));
        QCOMPARE(r.groups[0].sums[0], QString());
        QCOMPARE(r.totals[1], QStringLiteral("1.760.000"));
    }

    // Footers and captions take named formulas; a missing one gives its
    // fallback or nothing.
    void footersFromFormulas()
    {
        // "{@name}" is replaced by the value of the named formula. "{@name|text}" uses the text
        // when no formula has that name. A missing name with no fallback gives an empty string.
        writeTemplate(QStringLiteral("f.rpt"), R"({"table": "masraf", "heading": "{@baslik}",
            "columns": [{"field": "masraf.gider", "caption": "{@c0|Tutar}", "format": "money"}],
            "footers": ["Limit : {@toplimit}", "Bakiye : {@topbakiye}", "{@yok}"]})");
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("f.rpt");
        e.formulas[0] = QStringLiteral("baslik = \"Kartlar\"");
        e.formulas[1] = QStringLiteral("toplimit = \"1.000.000\"");
        e.formulas[2] = QStringLiteral("topbakiye = \"250.000\"");
        const ReportResult r = e.evaluate(d());
        QCOMPARE(r.heading, QStringLiteral("Kartlar"));
        QCOMPARE(r.columns[0].caption, QStringLiteral("Tutar"));
        QCOMPARE(r.footers, (QStringList{"Limit : 1.000.000", "Bakiye : 250.000", ""}));
        // The template defines no totals, so the result has no totals row at all.
        QVERIFY(r.totals.isEmpty());
    }

    // A malformed named formula or sort field is a formula error, not a
    // half-made report.
    void badFormulasAreEngineErrors_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("sort");
        // The cases are: a number compared with a string literal, a formula value missing its
        // quotes, a sort field without a leading + or - sign, and a sort field on a table the
        // template does not read.
        QTest::newRow("selection") << "{masraf.gider} > \"x\"" << "" << "";
        QTest::newRow("formula") << "" << "baslik = Giderler" << "";
        QTest::newRow("sort") << "" << "" << "{masraf.gider}";
        QTest::newRow("sort field of other table") << "" << "" << "+{kasa.giren}";
    }
    void badFormulasAreEngineErrors()
    {
        QFETCH(QString, selection);
        QFETCH(QString, formula);
        QFETCH(QString, sort);
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("gid2.rpt");
        e.selectionFormula = selection;
        e.formulas[3] = formula;
        // The bad sort field goes in slot 2 while slots 0 and 1 stay empty. The check must
        // therefore not stop at the first empty slot.
        e.sortFields[2] = sort;
        try {
            e.evaluate(d());
            QFAIL("evaluated");
        } catch (const ReportError& err) {
            // Each case must throw ReportError with the FormulaError number. Returning normally
            // fails the test.
            QCOMPARE(err.number(), int(FormulaError));
        }
    }

    // The selection of one month uses the date index.
    void monthUsesDateIndex()
    {
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("cash.rpt");
        e.selectionFormula = QStringLiteral("{kasa.tarih} in Date (2001,3,1) to Date (2001,3,31)");
        // Only the SQL is built here; nothing is evaluated. EXPLAIN QUERY PLAN then shows how
        // SQLite would run that query with the same bound parameters.
        const auto q = e.buildQuery(d(), loadTemplate(findTemplate(e.reportFile), {}));
        db::Statement st = d().prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql);
        st.bind(q.params);
        QString plan;
        while (st.next())
            plan += st.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(QLatin1String("ix_kasa_tarih")), qPrintable(plan));
        // The absence of a temporary B-tree means the date range is both filtered and ordered
        // through the index, with no separate sort step.
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
    }

    // Secret information comes from memory, sorted by title the Turkish way.
    void rowsFromMemory()
    {
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("secret.rpt");
        e.windowTitle = QStringLiteral("Gizli bilgiler...");
        e.formulas[0] = QStringLiteral("c0 = \"Banka hesabı :\"");
        MemoryRows m;
        // The nine field names match the nine values in each memory row, by position.
        m.fields = QStringList{"gizlinot.gizli", "gizlinot.gizlinot0"};
        for (int i = 1; i < 8; ++i)
            m.fields << QStringLiteral("gizlinot.gizlinot%1").arg(i);
        m.rows = {QVariantList{"Şifre", "a", {}, {}, {}, {}, {}, {}, "not"}, QVariantList{"Sabah", "b", {}, {}, {}, {}, {}, {}, {}}};
        e.setMemoryRows(m);
        const ReportResult r = e.evaluate(d());
        // Memory rows are sorted by title the Turkish way, so Sabah comes before Şifre even though
        // Şifre was given first.
        QCOMPARE(column(r, 0), (QStringList{"Sabah", "Şifre"}));
        // After sorting, Şifre is row 1. Its last field, gizlinot7, still holds "not", so whole
        // rows move together during the sort.
        QCOMPARE(r.rows[1][8], QStringLiteral("not"));
        QCOMPARE(r.columns[1].caption, QStringLiteral("Banka hesabı :"));
        // This caption is not set by any formula here, so it comes from the secret.rpt template.
        QCOMPARE(r.columns[2].caption, QStringLiteral("Hesap numarası :"));
        // The memory rows are never written to the gizlinot table.
        QCOMPARE(d().scalar(QStringLiteral("SELECT count(*) FROM gizlinot")).toInt(), 0);
        // A selection cannot be applied to rows from memory.
        e.selectionFormula = QStringLiteral("{gizlinot.gizli} = \"Sabah\"");
        // The selection is rejected with an exception rather than being ignored.
        QVERIFY_THROWS_EXCEPTION(ReportError, e.evaluate(d()));
        // reset() drops them.
        e.reset();
        QVERIFY(!e.hasMemoryRows());
    }

    // reset() empties everything but the window title.
    void resetKeepsTitle()
    {
        // The path is set before the engine is built, so reset() can be seen copying it into
        // dataFile.
        core::app().databasePath = QStringLiteral("/x/ajanda.mdb");
        ReportEngine e;
        e.reportFile = QStringLiteral("a.rpt");
        e.windowTitle = QStringLiteral("Başlık");
        e.selectionFormula = QStringLiteral("x");
        e.formulas[6] = QStringLiteral("y");
        e.sortFields[2] = QStringLiteral("z");
        e.reset();
        QVERIFY(e.reportFile.isEmpty());
        QVERIFY(e.selectionFormula.isEmpty());
        QVERIFY(e.formulas[6].isEmpty());
        QVERIFY(e.sortFields[2].isEmpty());
        QCOMPARE(e.windowTitle, QStringLiteral("Başlık"));
        // reset() clears the report settings but points dataFile at the application's current
        // database path.
        QCOMPARE(e.dataFile, QStringLiteral("/x/ajanda.mdb"));
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
