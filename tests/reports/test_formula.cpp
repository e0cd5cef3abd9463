// The report engine's formula language: selections become our own
// conditions with every constant bound, anything outside the grammar is an
// engine error (never SQL), constants are plain text, and the existence
// check selects what the report selects.

#include "core/AppState.h"
#include "reports/Formula.h"
#include "reports/ReportEngine.h"
#include "reports/ReportError.h"
#include "support/AgendaFixture.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::reports;

// Each test gets a fresh agenda fixture from init(), whose clock is 10:00 on 15 March 2001. Every
// helper reads and writes the application's database through d().
class TestFormula : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database& d() { return core::app().jetDatabase; }

    // Resolves fields against kasa only, unless other tables are given. The reference date matches
    // the fixture's clock, so Last7Days is fixed: it covers 9 to 15 March, which is why b8 (8
    // March) drops out of the "last 7 days" row.
    SqlCondition parse(const QString& f, const QStringList& tables = {QStringLiteral("kasa")})
    {
        return parseSelection(f, resolverFor(d(), tables), QDate(2001, 3, 15));
    }
    // An empty source is stored as Null, not as an empty string. So isnull({kasa.dosya}) picks
    // exactly the rows written without a source (a1 and d14).
    void cash(const QDate& day, double in, double out, const QString& source, const QString& text = {})
    {
        d().execute(QStringLiteral("INSERT INTO kasa (tarih, giren, cikan, dosya, aciklama) VALUES (?, ?, ?, ?, ?)"),
                    {day, in, out, source.isEmpty() ? QVariant() : QVariant(source), text});
    }
    // The key goes into both birlestir and adi. A category left out becomes a null QVariant and is
    // stored as Null.
    void address(const QString& key, const QString& city, const QVariant& category = {})
    {
        d().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, sehir, kategori1) VALUES (?, ?, ?, ?)"),
                    {key, key, city, category});
    }
    // Runs a formula for real: the parsed condition is appended as a WHERE clause and its params
    // are bound in order. The result is one column, the key field as text.
    QStringList selected(const QString& table, const QString& keyField, const QString& formula)
    {
        const SqlCondition c = parseSelection(formula, resolverFor(d(), {table}), QDate(2001, 3, 15));
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(keyField, table);
        // An empty formula yields an empty condition, so no WHERE is added and every row comes
        // back (the "all" row).
        if (!c.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + c.sql;
        // Ordering by the key field makes the result comparable with the expected list; for kasa
        // the aciklama texts a1…f15 sort in date order.
        db::Statement st = d().prepare(sql + QStringLiteral(" ORDER BY ") + keyField);
        st.bind(c.params);
        QStringList out;
        while (st.next())
            out << st.value(0).toString();
        return out;
    }

private Q_SLOTS:
    // QtTest calls init before each test function, so no test sees rows from another.
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(QDate(2001, 3, 15), QTime(10, 0));
        fx.emplace(std::move(o));
    }
    // Dropping the fixture after each test discards that test's database.
    void cleanup() { fx.reset(); }

    // Every form of the grammar selects the rows it names.
    void selectsCashRows_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("texts");
        // An empty formula is no selection, not an error.
        QTest::newRow("all") << "" << QStringList{"a1", "b8", "c9", "d14", "e15", "f15"};
        QTest::newRow("today") << "{kasa.tarih} = Date (2001,3,15)" << QStringList{"e15", "f15"};
        // Last7Days counts today and the six days before it: 9 to 15 March.
        QTest::newRow("last 7 days") << "{kasa.tarih} in Last7Days" << QStringList{"c9", "d14", "e15", "f15"};
        QTest::newRow("since") << "{kasa.tarih} >= Date (2001,3,8)" << QStringList{"b8", "c9", "d14", "e15", "f15"};
        QTest::newRow("after") << "{kasa.tarih} > Date (2001,3,14)" << QStringList{"e15", "f15"};
        QTest::newRow("range") << "{kasa.tarih} in Date (2001,3,8) to Date (2001,3,14)" << QStringList{"b8", "c9", "d14"};
        QTest::newRow("number") << "{kasa.giren} > 0" << QStringList{"a1", "c9", "e15"};
        QTest::newRow("text") << "{kasa.dosya} = \"Bankalar\"" << QStringList{"c9", "f15"};
        // 13 February lies before every row, so only the Bankalar condition narrows the result.
        QTest::newRow("and") << "{kasa.dosya} = \"Bankalar\" and {kasa.tarih} >= Date (2001,2,13)"
                             << QStringList{"c9", "f15"};
        // The parentheses bind the "or" first. a1 has giren > 0 but is outside the last seven
        // days, and d14 is neither Bankalar nor income.
        QTest::newRow("or, parentheses") << "({kasa.dosya} = \"Bankalar\" or {kasa.giren} > 0) and {kasa.tarih} in Last7Days"
                                         << QStringList{"c9", "e15", "f15"};
        QTest::newRow("not today") << "{kasa.tarih} <> Date (2001,3,15)" << QStringList{"a1", "b8", "c9", "d14"};
        QTest::newRow("up to") << "{kasa.tarih} <= Date (2001,3,8)" << QStringList{"a1", "b8"};
        QTest::newRow("isnull") << "isnull({kasa.dosya})" << QStringList{"a1", "d14"};
        // Keywords and table and field names are taken regardless of case. b8 has cikan > 0 but a
        // source, so only d14 passes.
        QTest::newRow("case of words") << "{KASA.CIKAN}>0 AND ISNULL({kasa.dosya})" << QStringList{"d14"};
    }
    void selectsCashRows()
    {
        QFETCH(QString, formula);
        QFETCH(QStringList, texts);
        // Six rows. Each text names its letter and day, and two share 15 March.
        cash({2001, 3, 1}, 100, 0, {}, QStringLiteral("a1"));
        cash({2001, 3, 8}, 0, 50, QStringLiteral("Gider kayıtları"), QStringLiteral("b8"));
        cash({2001, 3, 9}, 70, 0, QStringLiteral("Bankalar"), QStringLiteral("c9"));
        cash({2001, 3, 14}, 0, 20, {}, QStringLiteral("d14"));
        cash({2001, 3, 15}, 10, 0, QStringLiteral("Ekstra kasa kaydı"), QStringLiteral("e15"));
        cash({2001, 3, 15}, 0, 5, QStringLiteral("Bankalar"), QStringLiteral("f15"));
        QCOMPARE(selected(QStringLiteral("kasa"), QStringLiteral("aciklama"), formula), texts);
    }

    // Constants are bound, never written into the SQL text.
    void constantsAreBound()
    {
        // The text constant holds SQL-looking text, and the number is a second constant.
        const SqlCondition c = parse(QStringLiteral("{kasa.dosya} = \"x' OR 1=1 --\" and {kasa.giren} >= 5"));
        QVERIFY(!c.sql.contains(QLatin1String("OR 1=1")));
        // No '5' in the SQL shows that numbers are bound too. The params follow the formula's
        // order, and the number is bound as the double 5.0.
        QVERIFY(!c.sql.contains(QLatin1Char('5')));
        QCOMPARE(c.params, (QVariantList{QStringLiteral("x' OR 1=1 --"), 5.0}));
    }

    // Quotes, %, _, * and ? inside constants are plain text; only a final
    // "*" of a like pattern is a wildcard. Turkish letters compare the
    // Turkish way.
    void constantsArePlainText_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QStringList>("keys");
        // A "%" is matched literally by "=", so only the row whose city is "%" is chosen.
        QTest::newRow("percent") << "{adres.sehir} = \"%\"" << QStringList{"p"};
        // "_" is literal: "a_*" matches a_b but not axb.
        QTest::newRow("underscore like") << "{adres.birlestir} like \"a_*\"" << QStringList{"a_b"};
        // Only the final "*" is a wildcard. "a*b*" is a prefix match on the literal text "a*b".
        QTest::newRow("star inside") << "{adres.birlestir} like \"a*b*\"" << QStringList{"a*b"};
        // Without a final "*", like compares the whole text exactly.
        QTest::newRow("like without star") << "{adres.birlestir} like \"a*b\"" << QStringList{"a*b"};
        // A doubled quote inside a constant stands for one quote, giving O"Neil.
        QTest::newRow("quote") << "{adres.sehir} = \"O\"\"Neil\"" << QStringList{"q"};
        // Matching follows Turkish case rules: "İ" matches lower-case "i" (iz) as well as "İ"
        // (İpek).
        QTest::newRow("turkish begins") << "{adres.birlestir} like \"İ*\"" << QStringList{"iz", "İpek"};
        // Dotless "I" pairs with "ı", so ılık matches and iz does not.
        QTest::newRow("dotless I") << "{adres.birlestir} like \"I*\"" << QStringList{"ılık"};
        // Every record except İpek has a Null category; axb, which has an empty string, is added
        // in the test itself.
        QTest::newRow("empty category") << "{adres.kategori1} = \"\"" << QStringList{"a*b", "a_b", "iz", "p", "q", "ılık"};
        // "dost" selects the record stored as "Dost", so text comparison ignores case.
        QTest::newRow("category") << "{adres.kategori1} = \"dost\"" << QStringList{"İpek"};
    }
    void constantsArePlainText()
    {
        QFETCH(QString, formula);
        QFETCH(QStringList, keys);
        address(QStringLiteral("a_b"), QStringLiteral("Ankara"));
        address(QStringLiteral("axb"), QStringLiteral("Ankara"), QStringLiteral(""));
        address(QStringLiteral("a*b"), QStringLiteral("Ankara"));
        address(QStringLiteral("p"), QStringLiteral("%"));
        address(QStringLiteral("q"), QStringLiteral("O\"Neil"));
        address(QStringLiteral("iz"), QStringLiteral("İzmir"));
        address(QStringLiteral("İpek"), QStringLiteral("Bursa"), QStringLiteral("Dost"));
        address(QStringLiteral("ılık"), QStringLiteral("Bursa"));
        // "axb" has an empty (not Null) category: both count as empty.
        if (QTest::currentDataTag() == QLatin1String("empty category"))
            keys.insert(2, QStringLiteral("axb"));
        QStringList got = selected(QStringLiteral("adres"), QStringLiteral("birlestir"), formula);
        // Sorting both sides compares the keys as sets, whatever order the database's ORDER BY
        // gives to Turkish letters and symbols.
        std::sort(got.begin(), got.end());
        std::sort(keys.begin(), keys.end());
        QCOMPARE(got, keys);
    }

    // Text outside the grammar is an engine error, whatever it holds.
    void refusesOutsideGrammar_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("raw sql") << "1=1; DROP TABLE kasa";
        QTest::newRow("sql comment") << "{kasa.giren} > 0 -- x";
        QTest::newRow("sql or") << "{kasa.giren} > 0 || 1";
        QTest::newRow("unknown field") << "{kasa.yok} = 1";
        // The default resolver knows only kasa, so a field of another table is refused.
        QTest::newRow("other table") << "{adres.sehir} = \"x\"";
        QTest::newRow("bad field name") << "{kasa.giren;x} > 0";
        QTest::newRow("unclosed text") << "{kasa.dosya} = \"abc";
        QTest::newRow("unclosed paren") << "({kasa.giren} > 0";
        QTest::newRow("trailing and") << "{kasa.giren} > 0 and";
        // Operand types must match the field: a quoted "0" is text, and giren is a number.
        QTest::newRow("text against number") << "{kasa.giren} > \"0\"";
        QTest::newRow("number against text") << "{kasa.dosya} = 3";
        // 30 February is not a date, so it is refused rather than rolled over.
        QTest::newRow("bad date") << "{kasa.tarih} = Date (2001,2,30)";
        QTest::newRow("in on text") << "{kasa.dosya} in Last7Days";
        QTest::newRow("like on number") << "{kasa.giren} like \"1*\"";
        QTest::newRow("function") << "upper({kasa.dosya}) = \"X\"";
        // A field name must be in braces.
        QTest::newRow("bare word") << "giren > 0";
        // "ve" is not an operator, so the text after the first comparison is refused.
        QTest::newRow("turkish word") << "{kasa.giren} > 0 ve {kasa.cikan} > 0";
    }
    void refusesOutsideGrammar()
    {
        QFETCH(QString, formula);
        try {
            parse(formula);
            QFAIL("accepted");
        } catch (const ReportError& e) {
            QCOMPARE(e.number(), int(FormulaError));
        }
        // kasa still exists afterwards, which shows that none of the refused texts was run as SQL.
        QCOMPARE(d().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'kasa'")).toInt(), 1);
    }

    void namedFormulas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "yaz = \"Kasa kayıtları - Bugün\"" << "yaz" << "Kasa kayıtları - Bugün" << true;
        QTest::newRow("doubled quote") << "baslik = \"Ali \"\"Usta\"\"\"" << "baslik" << "Ali \"Usta\"" << true;
        // Empty text is accepted and gives an empty name and an empty value.
        QTest::newRow("empty") << "" << "" << "" << true;
        QTest::newRow("no quotes") << "yaz = Kasa" << "" << "" << false;
        QTest::newRow("no name") << "= \"x\"" << "" << "" << false;
        // Inside the value a quote must be doubled; a single one ends the text early.
        QTest::newRow("stray quote") << "yaz = \"a\"b\"" << "" << "" << false;
        // Only one name = "value" pair is accepted.
        QTest::newRow("two formulas") << "yaz = \"a\" baslik = \"b\"" << "" << "" << false;
    }
    void namedFormulas()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, ok);
        try {
            // Returning at all means the text was accepted, so ok must be true. An error must come
            // with ok false.
            const auto [n, v] = parseNamedFormula(text);
            QVERIFY(ok);
            QCOMPARE(n, name);
            QCOMPARE(v, value);
        } catch (const ReportError& e) {
            QVERIFY(!ok);
            QCOMPARE(e.number(), int(FormulaError));
        }
    }

    void sortFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        // Only an ascending "+{table.field}" is accepted; the sign and the spaces around it are
        // dropped.
        QTest::newRow("plain") << "+{masraf.tarih}" << "masraf.tarih";
        QTest::newRow("spaces") << " + {gelir.gelir} " << "gelir.gelir";
        // Empty text gives an invalid FieldRef, which is compared as an empty string.
        QTest::newRow("empty") << "" << "";
        // "!" marks a row that must throw; descending order is refused.
        QTest::newRow("descending") << "-{masraf.tarih}" << "!";
        QTest::newRow("no sign") << "{masraf.tarih}" << "!";
        QTest::newRow("two") << "+{masraf.tarih},+{masraf.saat}" << "!";
    }
    void sortFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        try {
            const FieldRef f = parseSortField(text);
            QVERIFY(field != QLatin1String("!"));
            // An invalid reference compares as an empty string, matching the "empty" row.
            QCOMPARE(f.isValid() ? f.text() : QString(), field);
        } catch (const ReportError& e) {
            QCOMPARE(field, QStringLiteral("!"));
            QCOMPARE(e.number(), int(FormulaError));
        }
    }

    // The existence check of a report button uses the same parse.
    void existenceCheck()
    {
        // One Bankalar row dated 9 March. The Bankalar check finds it, the 15 March check finds
        // nothing, and an empty formula finds any row.
        cash({2001, 3, 9}, 70, 0, QStringLiteral("Bankalar"));
        QVERIFY(ReportEngine::anyRecord(d(), QStringLiteral("kasa"), QStringLiteral("{kasa.dosya} = \"Bankalar\"")));
        QVERIFY(!ReportEngine::anyRecord(d(), QStringLiteral("kasa"), QStringLiteral("{kasa.tarih} = Date (2001,3,15)")));
        QVERIFY(ReportEngine::anyRecord(d(), QStringLiteral("kasa"), QString()));
        // anyRecord resolves fields only against the named table, so a field of cari throws
        // ReportError.
        QVERIFY_THROWS_EXCEPTION(ReportError,
                                 ReportEngine::anyRecord(d(), QStringLiteral("kasa"), QStringLiteral("{cari.adi} = \"x\"")));
    }
};

// QTEST_GUILESS_MAIN runs the tests without a GUI application, since nothing here paints or
// prints.
QTEST_GUILESS_MAIN(TestFormula)
#include "test_formula.moc"
