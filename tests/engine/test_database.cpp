/*
 * Exercises the database engine: refusing files that are no database, mapping failures to error
 * numbers with user and log texts, field rules, recordset movement and editing, nested
 * transactions, table definitions and in-place or rebuilding schema changes, and the lock file.
 * Before each test, init creates a new file with a random name in one shared temporary folder and
 * makes the hareket table from movements(). m_db keeps that file open for the test. Expected
 * failures go through errorOf, which turns a thrown DbError into its number so that a single
 * QCOMPARE states the expected code.
 */
#include "engine/Database.h"
#include "engine/Maintenance.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ajanda;
using db::FieldType;

namespace {

// Returns the number of a DbError thrown by f, or 0 when f returns normally. Any other exception
// is not caught and reaches the test framework.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e.number();
    }
    return 0;
}

// The table every test starts with. adi is required text of at most ten characters, saat defaults
// to the moment of entry and tutar defaults to 0. There is no primary key, and there are two
// non-unique indexes: one over tarih and saat, one over adi.
db::TableDef movements()
{
    return {"hareket",
            {{"tarih", FieldType::DateTime},
             {"saat", FieldType::DateTime, 0, false, "Now()"},
             {"adi", FieldType::Text, 10, true},
             {"tutar", FieldType::Double, 0, false, "0"},
             {"adet", FieldType::Long},
             {"aciklama", FieldType::Text, 255}},
            {},
            {{"ix_hareket_tarih", {"tarih", "saat"}, false}, {"ix_hareket_adi", {"adi"}, false}}};
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void openRefusesWhatIsNoDatabase_data();
    void openRefusesWhatIsNoDatabase();
    void missingTableAndField();
    void valuesRoundTrip();
    void fieldRulesRefuseAndStoreNothing_data();
    void fieldRulesRefuseAndStoreNothing();
    void queryErrors();
    void userTextKeepsSqlToTheLog_data();
    void userTextKeepsSqlToTheLog();
    void closedDatabaseIsInvalid();
    void recordsetMovesFindsAndEdits();
    void recordsetBookmarksAndRequery();
    void nestedTransactionsAreSavepoints();
    void transactionRollsBackWhenLeftUncommitted();
    void tableDefinitionRoundTrip();
    void addDropAlterKeepRowsIndexesAndCollation();
    void alterThatDoesNotFitChangesNothing();
    void exclusiveOpenIsRefusedWhileLocked();

private:
    // One folder serves every test of the object, so files from earlier tests stay in it until the
    // object is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
    db::Database m_db;
};

void TestDatabase::init()
{
    // The random name keeps each test on a new, empty file even though the folder is shared.
    m_path = m_dir.filePath(QString("t%1.db").arg(QRandomGenerator::global()->generate()));
    m_db = db::Database::create(m_path);
    m_db.createTable(movements());
}

void TestDatabase::openRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("error");
    // The missing row writes nothing, so open must report FileNotFound without creating the file.
    QTest::newRow("missing") << QByteArray() << false << int(db::FileNotFound);
    QTest::newRow("text") << QByteArray("Bu bir metin dosyasıdır.\nİkinci satır.\n") << true << int(db::NotValidDatabase);
    QByteArray random(8192, '\0');
    for (char& c : random)
        c = char(QRandomGenerator::global()->bounded(256));
    QTest::newRow("random bytes") << random << true << int(db::NotValidDatabase);
    // The content starts with SQLite's 16-byte header text, adds five more bytes and then 200
    // filler bytes, 221 bytes in all. A file that only looks like SQLite at its start must still
    // be refused.
    QByteArray truncatedHeader("SQLite format 3\0\x10\0\x01\x01", 21);
    truncatedHeader += QByteArray(200, '\x7f');
    QTest::newRow("damaged header") << truncatedHeader << true << int(db::NotValidDatabase);
}

void TestDatabase::openRefusesWhatIsNoDatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(int, error);
    const QString path = m_dir.filePath("x.mdb");
    // All rows share one path, so the file left by the previous row is removed first.
    QFile::remove(path);
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QCOMPARE(errorOf([&] { db::Database::open(path); }), error);
    QCOMPARE(QFileInfo::exists(path), exists); // a missing file is never created
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content); // and a foreign one never changed
    }
}

// A missing table or column is ItemNotFound whether it comes from openTable, from SQL text or from
// a recordset field. hasField matches table and field names regardless of case.
void TestDatabase::missingTableAndField()
{
    QCOMPARE(errorOf([&] { m_db.openTable("OPT"); }), int(db::ItemNotFound));
    QCOMPARE(errorOf([&] { m_db.execute("SELECT VER4 FROM hareket"); }), int(db::ItemNotFound));
    QCOMPARE(errorOf([&] { m_db.execute("SELECT * FROM OPT"); }), int(db::ItemNotFound));
    auto rs = m_db.openTable("hareket");
    QCOMPARE(errorOf([&] { rs.value("yok"); }), int(db::ItemNotFound));
    QVERIFY(!m_db.hasField("hareket", "VER4"));
    QVERIFY(m_db.hasField("HAREKET", "Tutar"));
}

// Values come back with the Qt types of their fields. A QDate bound for tarih reads back as a
// QDate, and saat is filled by its Now() default and reads back as a QDateTime.
void TestDatabase::valuesRoundTrip()
{
    const QDate day(2001, 3, 5);
    m_db.execute("INSERT INTO hareket (tarih, adi, tutar, adet, aciklama) VALUES (?, ?, ?, ?, ?)",
                 {day, QString("Şeker"), 1250000.5, 7, QVariant()});
    // Only tarih and adi are named here, so tutar takes its default of 0 and adet stays null.
    m_db.execute("INSERT INTO hareket (tarih, adi) VALUES (?, ?)", {day, QString("Çay")});
    // Both rows share the same tarih, so saat and then rowid decide their order.
    auto st = m_db.prepare("SELECT tarih, saat, adi, tutar, adet, aciklama FROM hareket ORDER BY tarih, saat, rowid");
    QVERIFY(st.next());
    QCOMPARE(st.value("tarih").toDate(), day);
    QCOMPARE(st.value("tarih").typeId(), int(QMetaType::QDate));
    QCOMPARE(st.value("saat").typeId(), int(QMetaType::QDateTime)); // filled by the default
    QVERIFY(qAbs(st.value("saat").toDateTime().secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(st.value("adi").toString(), QString("Şeker"));
    QCOMPARE(st.value("tutar").toDouble(), 1250000.5);
    QCOMPARE(st.value("adet").toLongLong(), 7);
    QVERIFY(st.value("aciklama").isNull());
    QVERIFY(st.next());
    QCOMPARE(st.value("tutar").toDouble(), 0.0); // default
    QVERIFY(st.value("adet").isNull());
    QVERIFY(!st.next());
    QCOMPARE(m_db.scalar("SELECT tarih FROM hareket WHERE tarih = ? LIMIT 1", {day}).toDate(), day);
    // sums over nothing read 0 when written with TOTAL
    QCOMPARE(m_db.scalar("SELECT total(tutar) AS kalanyaz FROM hareket WHERE adi = ?", {QString("yok")}).toDouble(), 0.0);
}

// Each row breaks one rule of hareket. Eleven characters go into the ten-character adi, once in
// Turkish letters to show that length counts characters rather than UTF-8 bytes. adi is also given
// as null and as empty, and text goes into the numeric tutar.
void TestDatabase::fieldRulesRefuseAndStoreNothing_data()
{
    QTest::addColumn<QVariant>("adi");
    QTest::addColumn<QVariant>("tutar");
    QTest::addColumn<int>("error");
    QTest::newRow("too long") << QVariant(QString("Onbir harf!")) << QVariant(1.0) << int(db::FieldTooSmall);
    QTest::newRow("too long in Turkish letters") << QVariant(QString("ĞÜŞİÖÇığüşö")) << QVariant(1.0) << int(db::FieldTooSmall);
    QTest::newRow("required null") << QVariant() << QVariant(1.0) << int(db::RequiredField);
    QTest::newRow("required empty") << QVariant(QString("")) << QVariant(1.0) << int(db::ZeroLengthNotAllowed);
    QTest::newRow("text into number") << QVariant(QString("a")) << QVariant(QString("on")) << int(db::TypeConversion);
}

// Each rule is tried twice, through SQL and through a recordset. Both must refuse with the same
// number and leave the table empty.
void TestDatabase::fieldRulesRefuseAndStoreNothing()
{
    QFETCH(QVariant, adi);
    QFETCH(QVariant, tutar);
    QFETCH(int, error);
    QCOMPARE(errorOf([&] { m_db.execute("INSERT INTO hareket (adi, tutar) VALUES (?, ?)", {adi, tutar}); }), error);
    auto rs = m_db.openTable("hareket");
    rs.addNew();
    rs.setValue("adi", adi);
    rs.setValue("tutar", tutar);
    QCOMPARE(errorOf([&] { rs.update(); }), error);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM hareket").toInt(), 0);
    // ten Turkish letters fit a ten-character field
    m_db.execute("INSERT INTO hareket (adi) VALUES (?)", {QString("ĞÜŞİÖÇığüş")});
}

// A misspelled keyword, an unclosed parenthesis and a placeholder with no bound value all map to
// QuerySyntax.
void TestDatabase::queryErrors()
{
    QCOMPARE(errorOf([&] { m_db.execute("SELEC * FROM hareket"); }), int(db::QuerySyntax));
    QCOMPARE(errorOf([&] { m_db.execute("SELECT * FROM hareket WHERE (adi = ?", {1}); }), int(db::QuerySyntax));
    QCOMPARE(errorOf([&] { m_db.execute("SELECT * FROM hareket WHERE adi = ?", {}); }), int(db::QuerySyntax));
}

// Each row pairs a failing statement and its parameters with the expected error number and a
// phrase SQLite uses for that failure.
void TestDatabase::userTextKeepsSqlToTheLog_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("sqliteSays"); // part of SQLite's own message
    QTest::newRow("syntax") << "SELEC * FROM hareket" << QVariantList{} << int(db::QuerySyntax) << "syntax error";
    QTest::newRow("open parenthesis") << "SELECT * FROM hareket WHERE (adi = ?" << QVariantList{1}
                                      << int(db::QuerySyntax) << "incomplete input";
    QTest::newRow("missing table") << "SELECT * FROM OPT WHERE VER4 = ?" << QVariantList{1} << int(db::ItemNotFound)
                                   << "no such table";
    QTest::newRow("missing field") << "SELECT VER4 FROM hareket" << QVariantList{} << int(db::ItemNotFound)
                                   << "no such column";
    QTest::newRow("values missing") << "SELECT * FROM hareket WHERE adi = ?" << QVariantList{} << int(db::QuerySyntax)
                                    << "";
    QTest::newRow("too long") << "INSERT INTO hareket (tarih, adi) VALUES (?, ?)"
                              << QVariantList{QDate(2001, 3, 5), "onbirharfli"} << int(db::FieldTooSmall)
                              << "CHECK constraint failed";
    QTest::newRow("required") << "INSERT INTO hareket (tarih, adi) VALUES (?, NULL)" << QVariantList{QDate(2001, 3, 5)}
                              << int(db::RequiredField) << "NOT NULL constraint failed";
}

void TestDatabase::userTextKeepsSqlToTheLog()
{
    // The user reads the number and the Turkish description; the statement
    // and SQLite's words go to the log only.
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(int, error);
    QFETCH(QString, sqliteSays);
    try {
        m_db.execute(sql, params);
        QFAIL("the statement did not fail");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), error);
        const QString shown = e.numbered();
        // The text shown to the user starts with the number, two spaces and the engine's
        // description of that number.
        QVERIFY2(shown.startsWith(QString::number(error) + "  " + db::describeError(error)), qPrintable(shown));
        // The pattern is compiled once. Statement keywords, table names and SQLite's phrases,
        // matched as whole words regardless of case, must appear neither in the shown text nor in
        // the description.
        static const QRegularExpression sqlWords(
            QStringLiteral("\\b(SELEC|SELECT|INSERT|FROM|WHERE|VALUES|NULL|hareket|OPT|constraint|syntax|error|no such)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!shown.contains(sqlWords), qPrintable(shown));
        QVERIFY2(!e.description().contains(sqlWords), qPrintable(e.description()));
        // The detail and what() carry the statement, and the detail also carries SQLite's own
        // words, so the log keeps what the user never sees.
        QVERIFY2(e.detail().contains(sql), qPrintable(e.detail()));
        QVERIFY2(e.detail().contains(sqliteSays), qPrintable(e.detail()));
        QVERIFY(QString::fromUtf8(e.what()).contains(sql)); // what the log writes
    }
}

// st is prepared through m_db and other is a copy of m_db. After m_db is closed, both fail with
// ObjectInvalid. Reopening the path shows the table survived.
void TestDatabase::closedDatabaseIsInvalid()
{
    auto st = m_db.prepare("SELECT * FROM hareket");
    db::Database other = m_db;
    m_db.close();
    QCOMPARE(errorOf([&] { st.next(); }), int(db::ObjectInvalid));
    QCOMPARE(errorOf([&] { other.execute("SELECT 1"); }), int(db::ObjectInvalid));
    m_db = db::Database::open(m_path);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM hareket").toInt(), 0);
}

void TestDatabase::recordsetMovesFindsAndEdits()
{
    for (const char* n : {"Ayşe", "Bora", "Cem", "Işık"})
        m_db.execute("INSERT INTO hareket (adi, tutar) VALUES (?, ?)", {QString::fromUtf8(n), 10});
    // The fourth argument orders the recordset by adi, so the first record is Ayşe and the last is
    // Işık.
    auto rs = m_db.openTable("hareket", {}, {}, "adi");
    QCOMPARE(rs.recordCount(), 4);
    QCOMPARE(rs.text("adi"), QString("Ayşe"));
    rs.moveLast();
    QCOMPARE(rs.text("adi"), QString("Işık"));
    rs.moveNext();
    QVERIFY(rs.eof());
    // Past the end there is no current record, so reading a field and moving further both fail
    // with NoCurrentRecord.
    QCOMPARE(errorOf([&] { rs.value("adi"); }), int(db::NoCurrentRecord));
    QCOMPARE(errorOf([&] { rs.moveNext(); }), int(db::NoCurrentRecord));
    rs.moveFirst();
    // Moving before the first record sets bof without throwing.
    rs.movePrevious();
    QVERIFY(rs.bof());

    // Matching folds case by Turkish rules, so IŞIK finds Işık.
    QVERIFY(rs.findFirst("adi", QString("IŞIK")));
    QCOMPARE(rs.text("adi"), QString("Işık"));
    QVERIFY(!rs.findFirst("adi", QString("işık"))); // dotted i is another letter
    // The predicate form also searches from the first record. Cem is the first name with exactly
    // three letters.
    QVERIFY(rs.findFirst([](const db::Recordset& r) { return r.text("adi").size() == 3; }));
    QCOMPARE(rs.text("adi"), QString("Cem"));
    // The search runs backward from Cem, and Bora is the nearest earlier record with tutar 10.
    QVERIFY(rs.findPrevious([](const db::Recordset& r) { return r.value("tutar").toDouble() == 10; }));
    QCOMPARE(rs.text("adi"), QString("Bora"));
    QVERIFY(!rs.findNext([](const db::Recordset& r) { return r.text("adi") == "Yok"; }));
    QCOMPARE(rs.text("adi"), QString("Bora")); // a failed find keeps the position

    rs.edit();
    rs.setValue("tutar", 25.5);
    rs.update();
    QCOMPARE(m_db.scalar("SELECT tutar FROM hareket WHERE adi = 'Bora'").toDouble(), 25.5);

    // After addNew and update, the recordset stands on the new row, and the defaults filled by the
    // table are read back into it.
    rs.addNew();
    rs.setValue("adi", QString("Deniz"));
    rs.update();
    QCOMPARE(rs.text("adi"), QString("Deniz"));
    QCOMPARE(rs.value("tutar").toDouble(), 0.0); // the default, read back
    QVERIFY(!rs.isNull("saat"));
    QCOMPARE(rs.recordCount(), 5);

    // cem finds Cem regardless of case. Deleting it drops the count from 5 to 4 in both the
    // recordset and the table.
    QVERIFY(rs.findFirst("adi", QString("cem")));
    rs.deleteCurrent();
    QCOMPARE(rs.recordCount(), 4);
    QCOMPARE(m_db.scalar("SELECT count(*) FROM hareket WHERE adi = 'Cem'").toInt(), 0);

    rs.moveFirst();
    // setValue without a preceding edit or addNew is refused with UpdateWithoutEdit.
    QCOMPARE(errorOf([&] { rs.setValue("tutar", 1); }), int(db::UpdateWithoutEdit));
    // openQuery gives a result that cannot be updated, so edit must fail, with any error number.
    auto snapshot = m_db.openQuery("SELECT adi FROM hareket");
    QVERIFY(!snapshot.updatable());
    QVERIFY(errorOf([&] { snapshot.edit(); }) != 0);
}

void TestDatabase::recordsetBookmarksAndRequery()
{
    for (int i = 0; i < 5; ++i)
        m_db.execute("INSERT INTO hareket (adi, adet) VALUES (?, ?)", {QString("K%1").arg(i), i});
    // The filter adet >= 1 keeps K1 to K4, so the bookmark is taken on K2, the second record.
    auto rs = m_db.openTable("hareket", "adet >= ?", {1});
    QCOMPARE(rs.recordCount(), 4);
    rs.moveNext();
    const auto mark = rs.bookmark();
    const QString name = rs.text("adi");
    rs.moveLast();
    QVERIFY(rs.gotoBookmark(mark));
    QCOMPARE(rs.text("adi"), name);
    m_db.execute("INSERT INTO hareket (adi, adet) VALUES ('Yeni', 9)");
    m_db.execute("DELETE FROM hareket WHERE adi = ?", {name});
    // Requery picks up the insert of Yeni and the delete of K2. The count stays 4, and the
    // bookmark of the deleted row no longer resolves.
    rs.requery();
    QCOMPARE(rs.recordCount(), 4);
    QVERIFY(!rs.gotoBookmark(mark));
    rs.moveLast();
    QCOMPARE(rs.text("adi"), QString("Yeni"));
}

// The first inner rollback undoes only iç and leaves the outer transaction open. The second inner
// commit keeps iç2, which lands only when outer commits.
void TestDatabase::nestedTransactionsAreSavepoints()
{
    {
        auto outer = m_db.transaction();
        m_db.execute("INSERT INTO hareket (adi) VALUES ('dış')");
        {
            auto inner = m_db.transaction();
            m_db.execute("INSERT INTO hareket (adi) VALUES ('iç')");
            inner.rollback();
        }
        {
            auto inner = m_db.transaction();
            m_db.execute("INSERT INTO hareket (adi) VALUES ('iç2')");
            inner.commit();
        }
        outer.commit();
    }
    QCOMPARE(m_db.scalar("SELECT group_concat(adi, ',') FROM (SELECT adi FROM hareket ORDER BY rowid)").toString(),
             QString("dış,iç2"));
    QVERIFY(!m_db.inTransaction());
}

// The second insert is seventeen characters for a ten-character adi, so it throws before commit.
// tx then leaves scope uncommitted and the first insert is rolled back too.
void TestDatabase::transactionRollsBackWhenLeftUncommitted()
{
    try {
        auto tx = m_db.transaction();
        m_db.execute("INSERT INTO hareket (adi) VALUES ('yarım')");
        m_db.execute("INSERT INTO hareket (adi) VALUES (?)", {QString("fazla uzun bir ad")});
        tx.commit();
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), int(db::FieldTooSmall));
    }
    QCOMPARE(m_db.scalar("SELECT count(*) FROM hareket").toInt(), 0);
    QVERIFY(!m_db.inTransaction());
}

void TestDatabase::tableDefinitionRoundTrip()
{
    db::TableDef def = movements();
    def.name = "kart";
    // A counter, a memo field and a primary key are added, which movements lacks, so the round
    // trip covers them as well.
    def.fields.insert(def.fields.begin(), {"no", FieldType::Counter});
    def.fields.push_back({"notlar", FieldType::Memo});
    def.primaryKey = {"adi"};
    def.indexes = {{"ix_kart_tarih", {"tarih", "saat"}, false}};
    m_db.createTable(def);
    // The lookup ignores case, but the name read back keeps the case it was created with.
    const db::TableDef back = m_db.tableDef("KART");
    QCOMPARE(back.name, QString("kart"));
    QCOMPARE(back.fields.size(), def.fields.size());
    for (size_t i = 0; i < def.fields.size(); ++i)
        QVERIFY2(back.fields[i] == def.fields[i], qPrintable(def.fields[i].name));
    QCOMPARE(back.primaryKey, def.primaryKey);
    QCOMPARE(back.indexes.size(), size_t(1));
    QVERIFY(back.indexes[0] == def.indexes[0]);
    QCOMPARE(errorOf([&] { m_db.tableDef("yok"); }), int(db::ItemNotFound));

    // a counter is never reused
    m_db.execute("INSERT INTO kart (adi) VALUES ('a')");
    // Counter values are not reused: a gets 1 and b gets 2, and after b is deleted, c gets 3.
    m_db.execute("INSERT INTO kart (adi) VALUES ('b')");
    m_db.execute("DELETE FROM kart WHERE adi = 'b'");
    m_db.execute("INSERT INTO kart (adi) VALUES ('c')");
    QCOMPARE(m_db.scalar("SELECT no FROM kart WHERE adi = 'c'").toInt(), 3);
}

void TestDatabase::addDropAlterKeepRowsIndexesAndCollation()
{
    // With adi as the primary key, the duplicate insert at the end shows that the key and adi's
    // Turkish collation survived the rebuilds: AD 7 matches the existing Ad 7.
    m_db.setPrimaryKey("hareket", {"adi"});
    try {
    for (int i = 0; i < 50; ++i)
        m_db.execute("INSERT INTO hareket (tarih, adi, tutar) VALUES (?, ?, ?)",
                     {QDate(2001, 1, 1).addDays(i), QString("Ad %1").arg(i), i * 1.5});
    // Deleting Ad 3 leaves a gap in the rowids, so the before and after strings also show that
    // rowids are kept.
    m_db.execute("DELETE FROM hareket WHERE adi = 'Ad 3'");
    const QString before = m_db.scalar("SELECT group_concat(rowid || ':' || adi || ':' || tutar, '|') FROM hareket").toString();

    // a running total kept by a trigger must keep running after rebuilds
    m_db.execute("CREATE TABLE toplam (t DOUBLE)");
    // toplam starts at the current sum. From here on, the trigger adds each inserted tutar to it.
    m_db.execute("INSERT INTO toplam VALUES ((SELECT total(tutar) FROM hareket))");
    m_db.execute("CREATE TRIGGER hareket_toplam AFTER INSERT ON hareket BEGIN "
                 "UPDATE toplam SET t = t + coalesce(NEW.tutar, 0); END");

    // in place
    m_db.addField("hareket", {"VER4", FieldType::Text, 1});
    // needs a rebuild: a moment-of-entry default cannot be added in place
    m_db.addField("hareket", {"kayit", FieldType::DateTime, 0, false, "Now()"});
    // a field used by an index
    m_db.dropField("hareket", "tarih");
    // aciklama narrows from 255 to 100 characters. No row has a value there, so the change fits.
    m_db.alterField("hareket", db::FieldDef{"aciklama", FieldType::Text, 100});

    const db::TableDef def = m_db.tableDef("hareket");
    QVERIFY(!def.field("tarih"));
    QVERIFY(def.field("VER4"));
    QCOMPARE(def.field("kayit")->defaultValue, QString("Now()"));
    QCOMPARE(def.field("aciklama")->size, 100);
    QCOMPARE(def.field("adi")->size, 10);
    QVERIFY(def.field("adi")->required);
    QVERIFY(def.field("adi")->turkishCollation);
    QCOMPARE(def.primaryKey, QStringList{"adi"});
    QCOMPARE(def.indexes.size(), size_t(1)); // the date index went with its field
    QCOMPARE(def.indexes[0].name, QString("ix_hareket_adi"));
    QCOMPARE(m_db.scalar("SELECT group_concat(rowid || ':' || adi || ':' || tutar, '|') FROM hareket").toString(), before);
    QCOMPARE(errorOf([&] { m_db.execute("INSERT INTO hareket (adi) VALUES ('AD 7')"); }), int(db::DuplicateKey));
    const double total = m_db.scalar("SELECT t FROM toplam").toDouble();
    m_db.execute("INSERT INTO hareket (adi, tutar) VALUES ('Yeni', 10)");
    // The trigger still fires after the rebuilds, so t grows by exactly 10.
    QCOMPARE(m_db.scalar("SELECT t FROM toplam").toDouble(), total + 10);
    QCOMPARE(errorOf([&] { m_db.dropField("hareket", "yok"); }), int(db::ItemNotFound));
    QVERIFY(m_db.integrityProblems().isEmpty());
    } catch (const db::DbError& e) { QFAIL(e.what()); }
}

// Forty characters cannot fit into twenty, so the alter is refused with FieldTooSmall. The
// definition and the data stay as they were, and no transaction is left open.
void TestDatabase::alterThatDoesNotFitChangesNothing()
{
    m_db.execute("INSERT INTO hareket (adi, aciklama) VALUES ('a', ?)", {QString(40, QChar('x'))});
    const db::TableDef before = m_db.tableDef("hareket");
    QCOMPARE(errorOf([&] { m_db.alterField("hareket", db::FieldDef{"aciklama", FieldType::Text, 20}); }), int(db::FieldTooSmall));
    const db::TableDef after = m_db.tableDef("hareket");
    QVERIFY(after.fields == before.fields);
    QCOMPARE(m_db.scalar("SELECT length(aciklama) FROM hareket").toInt(), 40);
    QVERIFY(!m_db.inTransaction());
}

void TestDatabase::exclusiveOpenIsRefusedWhileLocked()
{
    // Another process holds the lock: a child that stays alive.
    QProcess holder;
    holder.start("sleep", {"30"});
    QVERIFY(holder.waitForStarted());
    QFile lock(db::FileLock::lockPathFor(m_path));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // The lock file names the live child's process id, a program name and this host, so it counts
    // as held by another running process.
    lock.write(QByteArray::number(holder.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    // Only the exclusive open is refused with FileInUse while that process lives.
    QCOMPARE(errorOf([&] { db::Database::open(m_path, db::Access::ReadWrite, db::Sharing::Exclusive); }),
             int(db::FileInUse));
    db::Database shared = db::Database::open(m_path); // shared opens are not refused
    QVERIFY(shared.isOpen());
    holder.kill();
    holder.waitForFinished();
    // the owner is gone: its lock is stale and taken over
    db::Database exclusive = db::Database::open(m_path, db::Access::ReadWrite, db::Sharing::Exclusive);
    QVERIFY(exclusive.isOpen());
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
