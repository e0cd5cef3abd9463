// Report templates: every shipped template reads and names only real
// columns; a missing, malformed or wrong template is engine error 20504.

#include "core/AppState.h"
#include "core/Paths.h"
#include "core/schema/AgendaSchema.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "reports/ReportTemplate.h"
#include "support/AgendaFixture.h"

#include <QDir>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports;

// Each data row runs on a new agenda fixture, and each template is checked twice: against the live
// database through realColumns and against the schema's own table definitions.
class TestTemplate : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // All database checks and report evaluations here go to core::app().jetDatabase, so they see
    // whatever database the application state holds while the fixture is alive.
    db::Database& d() { return core::app().jetDatabase; }
    ColumnCheck realColumns()
    {
        // An empty field name asks about the table alone, so ("kasa", "") calls hasTable("kasa"),
        // while ("kasa", "tutar") calls hasField for that pair.
        return [this](const QString& t, const QString& f) { return f.isEmpty() ? d().hasTable(t) : d().hasField(t, f); };
    }

private Q_SLOTS:
    // Qt calls init and cleanup around every data row, so emplace and reset give each row a fresh
    // fixture with no state carried over.
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    // Every family of the reports window, plain and coloured, and the
    // secret-information report.
    void shippedTemplates_data()
    {
        // An empty coloured name marks a template with no coloured twin, as for secret.rpt; each
        // row is named after its plain file.
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("coloured");
        const QList<QPair<const char*, const char*>> names = {
            {"adr.rpt", "radr.rpt"},         {"adr2.rpt", "radr2.rpt"},     {"adr3.rpt", "radr3.rpt"},
            {"adr4.rpt", "radr4.rpt"},       {"gidsum1.rpt", "rgidsm1.rpt"}, {"gidsum2.rpt", "rgidsm2.rpt"},
            {"gid.rpt", "rgid.rpt"},         {"gid2.rpt", "rgid2.rpt"},     {"gelsum1.rpt", "rgelsm1.rpt"},
            {"gelsum2.rpt", "rgelsm2.rpt"},  {"gel.rpt", "rgel.rpt"},       {"gel2.rpt", "rgel2.rpt"},
            {"cash.rpt", "rcash.rpt"},       {"currency.rpt", "rcurrenc.rpt"}, {"sale.rpt", "rsale.rpt"},
            {"sale2.rpt", "rsale2.rpt"},     {"code.rpt", "rcode.rpt"},     {"alver.rpt", "ralver.rpt"},
            {"cek.rpt", "rcek.rpt"},         {"bank.rpt", "rbank.rpt"},     {"credit.rpt", "rcredit.rpt"},
            {"remind.rpt", "rremind.rpt"},   {"secret.rpt", ""}};
        for (const auto& [p, c] : names)
            QTest::newRow(p) << QString::fromLatin1(p) << QString::fromLatin1(c);
    }
    void shippedTemplates()
    {
        QFETCH(QString, plain);
        QFETCH(QString, coloured);
        // The test writes no own copy, so the path must resolve to the shared directory; the
        // failure message shows where it did resolve.
        const QString path = findTemplate(plain);
        QVERIFY2(path.startsWith(core::Paths::sharedDir()), qPrintable(path));
        // Loading throws when a named table or column is not real, so reaching the next line
        // already proves every column exists.
        const ReportTemplate t = loadTemplate(path, realColumns());
        QVERIFY(!t.coloured);
        QVERIFY(!t.columns.isEmpty());
        // Also against the schema's own definition.
        const auto& tables = schema::agendaTables();
        // The live database could hold columns the schema does not declare, so every field read
        // must also be declared in the schema's table of that name.
        for (const FieldRef& f : t.fieldsRead()) {
            const db::TableDef* def = schema::findTable(tables, f.table);
            QVERIFY2(def && def->field(f.field), qPrintable(f.text()));
        }
        // A coloured twin must be flagged coloured and must match the plain template in table and
        // column count, so both variants show the same data.
        if (!coloured.isEmpty()) {
            const ReportTemplate r = loadTemplate(findTemplate(coloured), realColumns());
            QVERIFY(r.coloured);
            QCOMPARE(r.columns.size(), t.columns.size());
            QCOMPARE(r.table, t.table);
        }
        // And it runs on a new agenda.
        ReportEngine e;
        // reset comes before reportFile and the first formula slot are set; the result must have
        // as many columns as the template.
        e.reset();
        e.reportFile = plain;
        e.formulas[0] = QStringLiteral("baslik = \"x\"");
        const ReportResult r = e.evaluate(d());
        QCOMPARE(r.columns.size(), t.columns.size());
    }

    // A user's own copy in the data folder wins over the shipped one.
    void ownCopyWins()
    {
        // The one-column copy in appDir must be what findTemplate returns for cash.rpt; a single
        // column with caption "Benim" tells it apart from the shipped file.
        QFile f(core::Paths::appDir() + QStringLiteral("cash.rpt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"table": "kasa", "columns": [{"field": "kasa.aciklama", "caption": "Benim"}]})");
        f.close();
        const ReportTemplate t = loadTemplate(findTemplate(QStringLiteral("cash.rpt")), realColumns());
        QCOMPARE(t.columns.size(), 1);
        QCOMPARE(t.columns[0].caption, QStringLiteral("Benim"));
    }

    // Each row is a template body that parseTemplate must refuse, from unparsable text to a name
    // not in the schema, a field of another table, an unknown format, a total of an unshown
    // column, an unknown sort field, a refused join and a table name with extra SQL text.
    void refusesBadTemplates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("table: kasa");
        QTest::newRow("array") << QByteArray("[1, 2]");
        QTest::newRow("no table") << QByteArray(R"({"columns": [{"field": "kasa.tarih"}]})");
        QTest::newRow("unknown table") << QByteArray(R"({"table": "yok", "columns": [{"field": "yok.a"}]})");
        QTest::newRow("unknown field") << QByteArray(R"({"table": "kasa", "columns": [{"field": "kasa.tutar"}]})");
        QTest::newRow("field of other table")
            << QByteArray(R"({"table": "kasa", "columns": [{"field": "masraf.gider"}]})");
        QTest::newRow("no columns") << QByteArray(R"({"table": "kasa", "columns": []})");
        QTest::newRow("bad format") << QByteArray(R"({"table": "kasa", "columns": [{"field": "kasa.giren", "format": "para"}]})");
        QTest::newRow("sum not shown")
            << QByteArray(R"({"table": "kasa", "columns": [{"field": "kasa.giren"}], "totals": ["kasa.cikan"]})");
        QTest::newRow("unknown sort field")
            << QByteArray(R"({"table": "kasa", "columns": [{"field": "kasa.giren"}], "sort": ["kasa.zaman"]})");
        QTest::newRow("bad join") << QByteArray(
            R"({"table": "kredi", "join": {"table": "kartlar", "on": "firmaadi"}, "columns": [{"field": "kredi.tarih"}]})");
        QTest::newRow("injected name")
            << QByteArray(R"({"table": "kasa; DROP TABLE kasa", "columns": [{"field": "kasa.giren"}]})");
    }
    void refusesBadTemplates()
    {
        QFETCH(QByteArray, json);
        try {
            // The file name passed in becomes the start of the error description; QFAIL runs only
            // if nothing was thrown.
            parseTemplate(json, QStringLiteral("bozuk.rpt"), realColumns());
            QFAIL("accepted");
        } catch (const ReportError& e) {
            // Every cause of refusal carries the same number, ReportFileError.
            QCOMPARE(e.number(), int(ReportFileError));
            QVERIFY(e.description().startsWith(QLatin1String("bozuk.rpt")));
        }
    }

    // A template name that cannot be found makes evaluate throw ReportFileError instead of
    // returning an empty result.
    void missingFileIs20504()
    {
        ReportEngine e;
        e.reset();
        e.reportFile = QStringLiteral("yok.rpt");
        try {
            e.evaluate(d());
            QFAIL("evaluated");
        } catch (const ReportError& err) {
            QCOMPARE(err.number(), int(ReportFileError));
        }
    }
};

// The guiless main is enough because no widget is created here.
QTEST_GUILESS_MAIN(TestTemplate)
#include "test_template.moc"
