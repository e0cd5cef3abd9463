/*
 * Tests the Turkish text helpers: casing with dotted and dotless i, alphabetical ordering through
 * trCompare, literal begins-with and contains matching, and the same rules applied through an SQL
 * column. Each data-driven slot pairs a _data function that fills rows with a slot that fetches
 * one row at a time, as QtTest requires. The SQL test works on a database file inside a
 * QTemporaryDir, so each run starts from an empty table and nothing stays behind.
 */
#include "engine/Database.h"
#include "engine/TurkishText.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ajanda;

class TestTurkish : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void casing_data();
    void casing();
    void order();
    void compare_data();
    void compare();
    void matching_data();
    void matching();
    void sqlSortsAndSearches();
};

void TestTurkish::casing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    // Lowercase i must become dotted İ, not plain I, which is where Turkish casing differs from
    // QString::toUpper.
    QTest::newRow("dotted i") << "istanbul" << "İSTANBUL" << "istanbul";
    QTest::newRow("dotless i") << "ılık ISI" << "ILIK ISI" << "ılık ısı";
    QTest::newRow("letters") << "çğöşü ÇĞÖŞÜ" << "ÇĞÖŞÜ ÇĞÖŞÜ" << "çğöşü çğöşü";
    // Capital dotted İ lowercases to plain i.
    QTest::newRow("capital dotted") << "İzmir" << "İZMİR" << "izmir";
}

void TestTurkish::casing()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(text::trUpper(text), upper);
    QCOMPARE(text::trLower(text), lower);
}

void TestTurkish::order()
{
    QStringList words = {"Zeki", "çiçek", "Ünal", "ılgaz", "İnci", "Öztürk", "Cem", "Şule", "Uğur", "Gül",
                         "Ğ", "Hakan", "ırmak", "Irmak", "Osman", "Sema", "Tarık", "12", "Ahmet", "Yusuf", "Can"};
    // trCompare's sign is turned into a strict less-than, which is what std::sort needs.
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) { return text::trCompare(a, b) < 0; });
    // The expected order follows the Turkish alphabet: digits before letters, c before ç, g before
    // ğ and ı before i.
    const QStringList expected = {"12", "Ahmet", "Can", "Cem", "çiçek", "Gül", "Ğ", "Hakan", "ılgaz", "ırmak", "Irmak",
                                  "İnci", "Osman", "Öztürk", "Sema", "Şule", "Tarık", "Uğur", "Ünal", "Yusuf", "Zeki"};
    // "ırmak" and "Irmak" are equal; only their relative position may vary
    QCOMPARE(words.size(), expected.size());
    // Items are compared with trCompare rather than QString equality, so swapping two equal words
    // passes, while any misplaced distinct word fails and the message names both.
    for (int i = 0; i < words.size(); ++i)
        QVERIFY2(text::trCompare(words[i], expected[i]) == 0, qPrintable(words[i] + " / " + expected[i]));
}

void TestTurkish::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    // "ALİ" lowercases to "ali", so the names are equal once case is ignored.
    QTest::newRow("case-insensitive") << "ALİ KAYA" << "Ali Kaya" << 0;
    // "ALI" has a dotless I, which sorts before i, so this side is smaller.
    QTest::newRow("I is not i") << "ALI KAYA" << "Ali Kaya" << -1;
    QTest::newRow("ı equals I") << "ılık" << "ILIK" << 0;
    QTest::newRow("prefix first") << "Ali" << "Ali Kaya" << -1;
    QTest::newRow("c before ç") << "cz" << "ça" << -1;
    QTest::newRow("z after ü") << "z" << "ü" << 1;
    // A space sorts before every letter, so "Ali Z" comes first even though Z comes after a.
    QTest::newRow("space before letters") << "Ali Z" << "Alia" << -1;
    // The letters are equal at the primary level, so the circumflex breaks the tie and the
    // accented word sorts after.
    QTest::newRow("accent is secondary") << "Kâzım" << "Kazım" << 1;
    // Here m against n decides at the primary level first, and the accent no longer counts.
    QTest::newRow("accent after primary") << "Kâzım" << "Kazın" << -1;
    QTest::newRow("empty") << "" << "a" << -1;
}

void TestTurkish::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int r = text::trCompare(a, b);
    // (r > 0) - (r < 0) reduces any magnitude to -1, 0 or 1. For example, r = 7 gives 1.
    QCOMPARE((r > 0) - (r < 0), sign);
    const int back = text::trCompare(b, a);
    // Swapping the arguments must flip the sign, which checks that the comparison is
    // antisymmetric.
    QCOMPARE((back > 0) - (back < 0), -sign);
}

void TestTurkish::matching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("begins");
    QTest::addColumn<bool>("contains");
    QTest::newRow("case") << "İstanbul Şubesi" << "istanbul" << true << true;
    QTest::newRow("dotless") << "IŞIK" << "ışı" << true << true;
    // "IŞIK" lowers to "ışık", so the dotted "işi" appears neither at the start nor inside.
    QTest::newRow("not dotted") << "IŞIK" << "işi" << false << false;
    QTest::newRow("inside") << "Yapı Kredi" << "KREDİ" << false << true;
    // '%' and '_' are LIKE wildcards and '*' and '?' are glob wildcards, and all of them must
    // match only themselves.
    QTest::newRow("percent plain") << "%50 indirim" << "%5" << true << true;
    QTest::newRow("percent is no wildcard") << "150 indirim" << "%5" << false << false;
    QTest::newRow("underscore") << "a_b" << "_" << false << true;
    QTest::newRow("underscore no wildcard") << "ab" << "a_" << false << false;
    QTest::newRow("star no wildcard") << "abc" << "a*" << false << false;
    QTest::newRow("question no wildcard") << "abc" << "a?c" << false << false;
    // An apostrophe must not break the match or need escaping by the caller.
    QTest::newRow("quote") << "O'Neil" << "o'n" << true << true;
}

void TestTurkish::matching()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(bool, begins);
    QFETCH(bool, contains);
    QCOMPARE(text::trBeginsWith(text, part), begins);
    QCOMPARE(text::trContains(text, part), contains);
}

// The same rules through SQL: the TR collation on a column, its unique
// index, and the index-friendly "begins with" range.
void TestTurkish::sqlSortsAndSearches()
{
    QTemporaryDir dir;
    db::Database d = db::Database::create(dir.filePath("t.db"));
    // The table has one text column. The duplicate-key check below shows that its index treats
    // names that are equal in Turkish as the same key.
    d.createTable({"kisi", {{"ad", db::FieldType::Text, 40, true}}, {"ad"}, {}});
    const QStringList names = {"Şule", "selim", "Ali Kaya", "ıhlamur", "İpek", "Irmak", "%5 Ltd", "a_b", "Çelik", "can"};
    for (const QString& n : names)
        d.execute("INSERT INTO kisi (ad) VALUES (?)", {n});

    try {
        // "ALİ KAYA" equals the existing "Ali Kaya" under Turkish rules, so the insert must throw
        // DbError with DuplicateKey. Reaching QFAIL means it was accepted.
        d.execute("INSERT INTO kisi (ad) VALUES (?)", {QString("ALİ KAYA")});
        QFAIL("duplicate accepted");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), int(db::DuplicateKey));
    }
    d.execute("INSERT INTO kisi (ad) VALUES (?)", {QString("ALI KAYA")}); // a different name in Turkish

    QStringList sorted;
    auto st = d.prepare("SELECT ad FROM kisi ORDER BY ad");
    while (st.next())
        sorted << st.value(0).toString();
    QCOMPARE(sorted, (QStringList{"%5 Ltd", "a_b", "ALI KAYA", "Ali Kaya", "can", "Çelik", "ıhlamur", "Irmak", "İpek",
                                  "selim", "Şule"}));

    // Builds the WHERE clause from the condition's SQL text and binds its parameters in order.
    auto search = [&](const text::Condition& c) {
        QStringList out;
        auto q = d.prepare("SELECT ad FROM kisi WHERE " + c.sql + " ORDER BY ad");
        q.bind(c.params);
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // The prefix "i" must match only İpek, not the dotless names.
    QCOMPARE(search(text::beginsWith("ad", "i")), QStringList{"İpek"});
    QCOMPARE(search(text::beginsWith("ad", "I")), (QStringList{"ıhlamur", "Irmak"}));
    QCOMPARE(search(text::beginsWith("ad", "%")), QStringList{"%5 Ltd"});
    QCOMPARE(search(text::beginsWith("ad", "a_")), QStringList{"a_b"});
    QCOMPARE(search(text::contains("ad", "KAYA")), (QStringList{"ALI KAYA", "Ali Kaya"}));
    QCOMPARE(search(text::contains("ad", "_")), QStringList{"a_b"});
    // An empty prefix matches every row: the 10 names plus "ALI KAYA" gives 11.
    QCOMPARE(search(text::beginsWith("ad", "")).size(), names.size() + 1);

    const text::Condition c = text::beginsWith("ad", "x");
    // In SQLite's EXPLAIN QUERY PLAN output, the detail column names an index when one is used.
    // This checks that beginsWith produces a condition the index can serve.
    auto explain = d.prepare("EXPLAIN QUERY PLAN SELECT ad FROM kisi WHERE " + c.sql);
    explain.bind(c.params);
    QString plan;
    while (explain.next())
        plan += explain.value("detail").toString();
    QVERIFY2(plan.contains("INDEX"), qPrintable(plan));
}

QTEST_GUILESS_MAIN(TestTurkish)
#include "test_turkish.moc"
