/*
 * Tests the table definitions for three kinds of database file (agenda, labels and url bank) and
 * the files built from them. Helpers map a Kind to its table list, its creating function and its
 * file name. openFile either creates a fresh file in a temporary directory made for each test, or
 * opens the generated file from AJANDA_SHARE_DIR; when that file is absent it returns a closed
 * Database, so those rows skip. The tests move from the definitions themselves to the created
 * files, then to values the engine refuses or keeps, to cash-box running totals kept by triggers,
 * and finally to verifyAgainstDefinition reporting one line for each deliberate change.
 */
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

#include <functional>
#include <set>

using namespace ajanda;
using db::FieldType;

namespace {

// Chooses which table list, creator and file name the helpers below use; it is registered as a
// metatype so it can be a test data column.
enum class Kind { Agenda, Labels, UrlBank };

// Q_UNREACHABLE after the switch marks that every enumerator returns above, so a new Kind needs a
// case here.
const std::vector<db::TableDef>& tablesOf(Kind k)
{
    switch (k) {
    case Kind::Agenda: return schema::agendaTables();
    case Kind::Labels: return schema::labelTables();
    case Kind::UrlBank: return schema::urlBankTables();
    }
    Q_UNREACHABLE();
}

// Creates a new file of the kind at path; refusesExistingFile expects a DbError numbered
// DatabaseExists if the path is already taken.
void createFile(Kind k, const QString& path)
{
    switch (k) {
    case Kind::Agenda: schema::createAgenda(path); return;
    case Kind::Labels: schema::createLabelFile(path); return;
    case Kind::UrlBank: schema::createUrlBank(path); return;
    }
}

// The same name serves for fresh files inside the temporary directory.
QString shippedName(Kind k)
{
    switch (k) {
    case Kind::Agenda: return QString::fromLatin1(schema::kAgendaFile);
    case Kind::Labels: return QString::fromLatin1(schema::kLabelFile);
    case Kind::UrlBank: return QString::fromLatin1(schema::kUrlBankFile);
    }
    return {};
}

// A one-line form of every compared property, so a QCOMPARE failure prints exactly what differs.
// The collation flag is reported only for Text and Memo and shows as false for any other type, so
// it does not count there.
QString describe(const db::FieldDef& f)
{
    return QStringLiteral("%1 %2(%3) required=%4 default=[%5] tr=%6")
        .arg(f.name, db::fieldTypeName(f.type))
        .arg(f.effectiveSize())
        .arg(f.required)
        .arg(f.defaultValue)
        .arg(f.type == FieldType::Text || f.type == FieldType::Memo ? f.turkishCollation : false);
}

// Renders an index as "name (f1,f2)" plus " unique"; sorted lists of these compare index sets
// regardless of order.
QString describe(const db::IndexDef& ix)
{
    return QStringLiteral("%1 (%2)%3").arg(ix.name, ix.fields.join(QLatin1Char(',')), ix.unique ? " unique" : "");
}

// Collects the first column of each result row as text, writing NULL as <null>, so empty strings
// and NULLs stay apart in comparisons.
QStringList column(const db::Database& db, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    db::Statement st = db.prepare(sql);
    st.bind(params);
    while (st.next())
        out << (st.value(0).isNull() ? QStringLiteral("<null>") : st.value(0).toString());
    return out;
}

// The table name is spliced into the SQL text rather than bound, so it goes through
// quoteIdentifier.
qint64 count(const db::Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db::quoteIdentifier(table))).toLongLong();
}

// A row for `table` with every required field filled, nothing else given.
void insertMinimalRow(const db::Database& db, const db::TableDef& def)
{
    QStringList names, marks;
    QVariantList values;
    for (const db::FieldDef& f : def.fields) {
        if (!f.required)
            continue;
        names << db::quoteIdentifier(f.name);
        marks << QStringLiteral("?");
        // Text fields get "1" and every other type the number 1, which is enough to satisfy each
        // required field.
        values << (f.type == FieldType::Text ? QVariant(QStringLiteral("1")) : QVariant(1));
    }
    // With no required fields the column list would be empty, which SQL does not allow, so the row
    // is made from defaults alone.
    if (names.isEmpty())
        db.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(db::quoteIdentifier(def.name)));
    else
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(db::quoteIdentifier(def.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                   values);
}

} // namespace

// Lets Kind be stored in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Kind)

class TestSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void definitionsAreConsistent();
    void fixedFieldDefinitions_data();
    void fixedFieldDefinitions();

    void filesMatchDefinition_data();
    void filesMatchDefinition();
    void agendaSeeds_data();
    void agendaSeeds();
    void labelTemplatesFitTheSheet_data();
    void labelTemplatesFitTheSheet();
    void urlBankFirstPage_data();
    void urlBankFirstPage();
    void refusesExistingFile_data();
    void refusesExistingFile();

    void turkishKeyUniqueness_data();
    void turkishKeyUniqueness();
    void refusedValues_data();
    void refusedValues();
    void passwordDigestFits();
    void momentOfEntryDefault();
    void sameDayMovementsOrder();
    void cashTotalsFollowEveryWrite();
    void cashTotalsAddedToAnOlderFile();

    void verifyReportsDifferences_data();
    void verifyReportsDifferences();

private:
    // A fresh file of the kind, or the one the build shipped.
    db::Database openFile(Kind kind, bool shipped, db::Access access = db::Access::ReadOnly);
    // A newly created agenda opened for writing, the start of most value tests.
    db::Database freshAgenda();

    // Replaced in init before each test function; resetting the pointer destroys the previous
    // QTemporaryDir, which removes its directory and files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSchema::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed directory would make every later path invalid, so the test stops here.
    QVERIFY(m_dir->isValid());
}

db::Database TestSchema::openFile(Kind kind, bool shipped, db::Access access)
{
    // Returning a default Database lets callers check isOpen and skip, rather than fail, when the
    // files have not been generated.
    if (shipped) {
        // The generated files exist once the data target has been built.
        const QString share = qEnvironmentVariable("AJANDA_SHARE_DIR");
        const QString path = share.isEmpty() ? QString() : QDir(share).filePath(shippedName(kind));
        if (path.isEmpty() || !QFile::exists(path))
            return {};
        return db::Database::open(path, access);
    }
    // Because init makes a new directory each time, createFile never meets a file left by an
    // earlier row.
    const QString path = m_dir->filePath(shippedName(kind));
    createFile(kind, path);
    return db::Database::open(path, access);
}

db::Database TestSchema::freshAgenda()
{
    return openFile(Kind::Agenda, false, db::Access::ReadWrite);
}

// ------------------------------------------------------------ definitions

void TestSchema::definitionsAreConsistent()
{
    // The agenda's tables, with the old purchases table kept beside satis.
    QStringList names;
    // The sorted names are compared with the full list, so an added or removed table fails here.
    for (const db::TableDef& t : schema::agendaTables())
        names << t.name;
    names.sort();
    QCOMPARE(names, QStringList({"OPT", "adres", "banka", "cari", "cek", "doviz", "gelir", "geliradi", "giris",
                                 "gizlinot", "kartlar", "kasa", "kodlar", "kredi", "masraf", "masrafadi",
                                 "ozeletiket", "satis", "unutkategori", "unutma"}));

    // giris must copy into satis column for column.
    const db::TableDef* satis = schema::findTable(schema::agendaTables(), "satis");
    // The lookup uses "GIRIS" while the list holds "giris", so the test expects findTable to match
    // names regardless of case.
    const db::TableDef* giris = schema::findTable(schema::agendaTables(), "GIRIS");
    QVERIFY(satis && giris);
    QCOMPARE(giris->fields, satis->fields);

    // Index names are collected per file, because one database cannot hold two indexes of the same
    // name, while field names are checked per table. Both are lowercased, so names that differ
    // only in case count as duplicates.
    for (const auto* list : {&schema::agendaTables(), &schema::labelTables(), &schema::urlBankTables()}) {
        std::set<QString> indexNames;
        for (const db::TableDef& t : *list) {
            std::set<QString> fieldNames;
            for (const db::FieldDef& f : t.fields) {
                QVERIFY2(fieldNames.insert(f.name.toLower()).second, qPrintable(t.name + "." + f.name + " twice"));
                const QString where = t.name + "." + f.name;
                // Conventions that hold in every table.
                if (f.name == "saat" && t.name != "unutma")
                    QVERIFY2(f.type == FieldType::DateTime && f.defaultValue == db::kNowDefault, qPrintable(where));
                if (f.name == "stokkodu")
                    QVERIFY2(f.type == FieldType::Text && f.size == 20, qPrintable(where));
                if (f.name == "ay")
                    QVERIFY2(f.type == FieldType::Text && f.size == 2, qPrintable(where));
                if (f.name == "yil")
                    QVERIFY2(f.type == FieldType::Text && f.size == 4 && f.required, qPrintable(where));
                if (f.name == "aciklama")
                    QVERIFY2(f.type == FieldType::Text && f.size == 255, qPrintable(where));
                if (f.name == "yer" || f.name == "sec")
                    QVERIFY2(f.type == FieldType::Text && f.size == 1, qPrintable(where));
            }
            // Every primary key field must exist and be required.
            for (const QString& k : t.primaryKey)
                QVERIFY2(t.field(k) && t.field(k)->required, qPrintable(t.name + " key " + k));
            for (const db::IndexDef& ix : t.indexes) {
                QVERIFY2(indexNames.insert(ix.name.toLower()).second, qPrintable(ix.name + " twice"));
                // Each indexed field must exist in the table the index belongs to.
                for (const QString& f : ix.fields)
                    QVERIFY2(t.field(f), qPrintable(ix.name + " on missing " + f));
            }
        }
    }
}

void TestSchema::fixedFieldDefinitions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("defaultValue");

    // Types travel as ints because the data column is declared int.
    const int T = int(FieldType::Text), M = int(FieldType::Memo), D = int(FieldType::Double),
              L = int(FieldType::Long), C = int(FieldType::Counter), DT = int(FieldType::DateTime);
    // Each row is named table.field. Size is 0 for types without a width, and the default is empty
    // unless given.
    auto row = [](const char* t, const char* f, int type, int size, bool req, const char* dflt = "") {
        QTest::addRow("%s.%s", t, f) << QString(t) << QString(f) << type << size << req << QString(dflt);
    };
    row("adres", "birlestir", T, 80, true);
    row("adres", "adi", T, 15, false);
    row("adres", "soyadi", T, 20, false);
    row("adres", "email2", T, 255, false);
    row("adres", "resim", T, 150, false);
    row("adres", "otonumara", C, 0, false);
    row("adres", "kart", L, 0, false);
    row("adres", "notlar2", M, 0, false);
    row("adres", "dogumtarihi", DT, 0, false);
    row("adres", "kangrubu", T, 6, false);
    row("adres", "kimlikno", T, 11, false); // today's identity number has 11 digits
    row("unutma", "saat", T, 5, false);
    row("unutma", "kategori", L, 0, false);
    row("unutkategori", "kategori", T, 25, false);
    row("satis", "ay", T, 2, true);
    row("gelir", "ay", T, 2, false);
    row("gelir", "geliradi", T, 25, true);
    row("masraf", "masrafadi", T, 25, true);
    row("masraf", "gider", D, 0, false);
    row("cek", "ceksenet", T, 1, true);
    row("cek", "yer", T, 1, true);
    row("banka", "banka", T, 50, true);
    row("kartlar", "kartno", T, 50, true);
    row("kredi", "kartcins", T, 20, true);
    row("kasa", "giren", D, 0, false, "0");
    row("kasa", "cikan", D, 0, false);
    row("kasa", "saat", DT, 0, false, "Now()");
    row("kodlar", "stok", D, 0, false, "0");
    row("kodlar", "sira", L, 0, false);
    row("doviz", "saat", DT, 0, false, "Now()");
    row("doviz", "ECU", D, 0, false);
    row("doviz", "digerkur", D, 0, false);
    row("gizlinot", "gizli", T, 75, true);
    row("gizlinot", "gizlinot6", M, 0, false); // stored encrypted
    row("gizlinot", "gizlinot7", M, 0, false);
    row("ozeletiket", "ozeletiket13", T, 90, false);
    row("OPT", "OP1", T, 128, false);
    row("OPT", "yetsifre", T, 128, false);
    row("OPT", "sifre", T, 128, false);
    row("OPT", "VER4", T, 1, false);
    row("OPT", "anahtar", T, 255, false);
}

// Read back from a created file, so a definition the engine cannot keep
// (a width, a default) fails here as well.
void TestSchema::fixedFieldDefinitions()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(bool, required);
    QFETCH(QString, defaultValue);

    // A new file for each row; the definition is read back through tableDef rather than taken from
    // agendaTables.
    db::Database agenda = freshAgenda();
    const db::TableDef def = agenda.tableDef(table);
    const db::FieldDef* f = def.field(field);
    QVERIFY(f);
    QCOMPARE(int(f->type), type);
    QCOMPARE(f->size, size);
    QCOMPARE(f->required, required);
    QCOMPARE(f->defaultValue, defaultValue);
}

// --------------------------------------------------------- created files

void TestSchema::filesMatchDefinition_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("shipped");
    // Each kind is checked twice, as a file created now and as the generated file; the generated
    // rows skip when AJANDA_SHARE_DIR lacks the file.
    for (bool shipped : {false, true}) {
        const char* origin = shipped ? "shipped" : "new";
        QTest::addRow("%s agenda", origin) << Kind::Agenda << shipped;
        QTest::addRow("%s labels", origin) << Kind::Labels << shipped;
        QTest::addRow("%s url bank", origin) << Kind::UrlBank << shipped;
    }
}

void TestSchema::filesMatchDefinition()
{
    QFETCH(Kind, kind);
    QFETCH(bool, shipped);
    db::Database db = openFile(kind, shipped);
    if (!db.isOpen())
        QSKIP("no generated data files in AJANDA_SHARE_DIR");
    const auto& tables = tablesOf(kind);

    // verifyAgainstDefinition's own report comes first; the direct comparison below still shows
    // precisely what differs if that report misses something.
    const QStringList problems = schema::verifyAgainstDefinition(db, tables);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));

    QStringList expected;
    for (const db::TableDef& t : tables)
        expected << t.name;
    if (kind == Kind::Agenda)
        expected << schema::kCashTotalsTable; // kept by triggers, not typed into
    expected.sort();
    QStringList actual = db.tableNames();
    actual.sort();
    QCOMPARE(actual, expected);

    // Field by field, in the defined order, as the engine reads them back.
    for (const db::TableDef& want : tables) {
        const db::TableDef have = db.tableDef(want.name);
        QCOMPARE(have.fields.size(), want.fields.size());
        // describe is compared first so a failure prints readable values; the == check after it
        // also catches any FieldDef member that describe leaves out.
        for (size_t i = 0; i < want.fields.size(); ++i) {
            QCOMPARE(describe(have.fields[i]), describe(want.fields[i]));
            QVERIFY2(have.fields[i] == want.fields[i], qPrintable(want.name + "." + want.fields[i].name));
        }
        QCOMPARE(have.primaryKey, want.primaryKey);
        QStringList wantIx, haveIx;
        for (const auto& ix : want.indexes)
            wantIx << describe(ix);
        for (const auto& ix : have.indexes)
            haveIx << describe(ix);
        wantIx.sort();
        haveIx.sort();
        QCOMPARE(haveIx, wantIx);
    }
    // The created file must also pass the engine's own integrity check.
    QVERIFY(db.integrityProblems().isEmpty());
}

void TestSchema::agendaSeeds_data()
{
    QTest::addColumn<bool>("shipped");
    QTest::newRow("new") << false;
    QTest::newRow("shipped") << true;
}

void TestSchema::agendaSeeds()
{
    QFETCH(bool, shipped);
    db::Database db = openFile(Kind::Agenda, shipped);
    if (!db.isOpen())
        QSKIP("no generated data files in AJANDA_SHARE_DIR");

    // Categories: 92 picture slots, the first 38 named in order.
    QStringList expectedCategories = schema::reminderCategoryNames();
    // The named list holds 38 entries. Slots 39 to 92 are padded with <null> because their
    // kategori is NULL, so ORDER BY imajno gives 38 names and then 54 NULLs.
    QCOMPARE(expectedCategories.size(), 38);
    QCOMPARE(expectedCategories.first(), QStringLiteral("<Kategori dışı>"));
    QCOMPARE(expectedCategories.at(1), QStringLiteral("Yapıldı"));
    QCOMPARE(expectedCategories.last(), QStringLiteral("Umut"));
    for (int i = 39; i <= 92; ++i)
        expectedCategories << QStringLiteral("<null>");
    QCOMPARE(column(db, "SELECT kategori FROM unutkategori ORDER BY imajno"), expectedCategories);
    QStringList slotNumbers;
    for (int i = 1; i <= 92; ++i)
        slotNumbers << QString::number(i);
    // Read in rowid order, imajno runs 1 to 92, so the slots were inserted in slot order.
    QCOMPARE(column(db, "SELECT imajno FROM unutkategori ORDER BY rowid"), slotNumbers);

    // The fourteen currencies, in order, all standard and empty.
    QCOMPARE(column(db, "SELECT stokkodu FROM kodlar ORDER BY sira"),
             QStringList({"USD", "DM", "STRL", "JPY", "FFR", "SFR", "AD", "HFL", "DK", "KD", "ASL", "IL", "BFR", "ECU"}));
    // sira runs from 1 to 14 without gaps.
    QCOMPARE(column(db, "SELECT sira FROM kodlar ORDER BY sira").join(','), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14"));
    // All 14 rows must have tur 'D', stok 0 and a nonempty cinsi.
    QCOMPARE(db.scalar("SELECT count(*) FROM kodlar WHERE tur = 'D' AND stok = 0 AND cinsi <> ''").toInt(), 14);
    QCOMPARE(db.scalar("SELECT cinsi FROM kodlar WHERE stokkodu = 'STRL'").toString(), QStringLiteral("İngiliz Sterlini"));
    QCOMPARE(db.scalar("SELECT cinsi FROM kodlar WHERE stokkodu = 'ECU'").toString(), QStringLiteral("EURO"));
    // The rate fields of doviz follow the same order.
    const db::TableDef doviz = db.tableDef("doviz");
    QStringList rateFields;
    // Fields 2 to 15 of doviz, fourteen in all, must carry the currency codes in sira order; this
    // depends on the exact field order of doviz.
    for (size_t i = 2; i < 16; ++i)
        rateFields << doviz.fields[i].name;
    QCOMPARE(rateFields, column(db, "SELECT stokkodu FROM kodlar ORDER BY sira"));

    // OPT: exactly one row, current version, no passwords.
    QCOMPARE(count(db, "OPT"), 1);
    db::Recordset opt = db.openTable("OPT");
    QCOMPARE(opt.text("VER4"), QString(schema::kSchemaVersion));
    // Pinned to "6" as well as to kSchemaVersion, so changing the constant alone fails here.
    QCOMPARE(opt.text("VER4"), QStringLiteral("6"));
    for (const char* f : {"OP1", "yetsifre", "sifre", "newajfile"})
        QVERIFY2(opt.isNull(f), f);

    // One row of labels with their default texts.
    QCOMPARE(count(db, "ozeletiket"), 1);
    db::Recordset labels = db.openTable("ozeletiket");
    // ozeletiket0 to ozeletiket5, six fields, share one default text.
    for (int i = 0; i <= 5; ++i)
        QCOMPARE(labels.text(QStringLiteral("ozeletiket%1").arg(i)), QStringLiteral("Tıklayın bu notun etiketini siz belirleyin..."));
    QCOMPARE(labels.text("ozeletiket6"), QStringLiteral("Kullanıcı tanımlı kur :"));
    QCOMPARE(labels.text("ozeletiket7"), QStringLiteral("Hesap adı :"));
    QCOMPARE(labels.text("ozeletiket8"), QStringLiteral("Hesap numarası :"));
    QCOMPARE(labels.text("ozeletiket9"), QStringLiteral("Kullanıcı adı :"));
    QCOMPARE(labels.text("ozeletiket10"), QStringLiteral("Kullanıcı şifresi :"));
    QCOMPARE(labels.text("ozeletiket11"), QStringLiteral("Özel #1:"));
    QCOMPARE(labels.text("ozeletiket12"), QStringLiteral("Özel #2:"));
    QCOMPARE(labels.text("ozeletiket13"), QStringLiteral("Özel #3:"));

    QCOMPARE(column(db, "SELECT geliradi FROM geliradi"), QStringList({"GENEL"}));
    QCOMPARE(column(db, "SELECT masrafadi FROM masrafadi"), QStringList({"GENEL"}));

    // Everything else starts empty.
    const QStringList seeded = {"unutkategori", "kodlar", "OPT", "ozeletiket", "geliradi", "masrafadi"};
    // Every agenda table outside the seeded list, satis and giris included, must hold no rows.
    for (const db::TableDef& t : schema::agendaTables())
        if (!seeded.contains(t.name))
            QVERIFY2(count(db, t.name) == 0, qPrintable(t.name));
}

void TestSchema::labelTemplatesFitTheSheet_data()
{
    // Uses the same new and shipped rows as agendaSeeds.
    agendaSeeds_data();
}

void TestSchema::labelTemplatesFitTheSheet()
{
    QFETCH(bool, shipped);
    db::Database db = openFile(Kind::Labels, shipped);
    if (!db.isOpen())
        QSKIP("no generated data files in AJANDA_SHARE_DIR");
    // An A4 sheet in centimetres; kSlack absorbs floating-point error in the sums below.
    constexpr double kA4Width = 21.0, kA4Height = 29.7, kSlack = 1e-9;

    db::Recordset rs = db.openQuery("SELECT * FROM etiket ORDER BY otono");
    QVERIFY(rs.recordCount() >= 5);
    QSet<QString> names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text("etiketadi");
        // Names are 1 to 30 characters long (refusedValues shows 31 is refused) and may not
        // repeat.
        QVERIFY2(!name.isEmpty() && name.size() <= 30, qPrintable(name));
        QVERIFY2(!names.contains(name), qPrintable(name + " twice"));
        names.insert(name);
        const int across = rs.value("yataysayi").toInt(), down = rs.value("dikeysayi").toInt();
        const double w = rs.value("genislik").toDouble(), h = rs.value("yukseklik").toDouble();
        const double left = rs.value("solbosluk").toDouble(), top = rs.value("ustbosluk").toDouble();
        const double gapX = rs.value("yatayaralik").toDouble(), gapY = rs.value("dikeyaralik").toDouble();
        QVERIFY2(across > 0 && down > 0 && w > 0 && h > 0, qPrintable(name));
        QVERIFY2(left >= 0 && top >= 0 && gapX >= 0 && gapY >= 0, qPrintable(name));
        // The width used is the left margin plus across labels plus the across - 1 gaps between
        // them; for example, 3 labels of 7 cm with no margin or gap take exactly 21.0 cm and fit.
        QVERIFY2(left + across * w + (across - 1) * gapX <= kA4Width + kSlack, qPrintable(name + " too wide"));
        // The same sum downward: the top margin, down labels and down - 1 gaps must fit within
        // 29.7 cm.
        QVERIFY2(top + down * h + (down - 1) * gapY <= kA4Height + kSlack, qPrintable(name + " too tall"));
        // Sizes are centimetres: no label is smaller than a stamp or larger than half a sheet.
        QVERIFY2(w >= 2 && w <= 10.5 && h >= 1 && h <= 14.85, qPrintable(name));
    }
}

void TestSchema::urlBankFirstPage_data()
{
    agendaSeeds_data();
}

void TestSchema::urlBankFirstPage()
{
    QFETCH(bool, shipped);
    db::Database db = openFile(Kind::UrlBank, shipped);
    if (!db.isOpen())
        QSKIP("no generated data files in AJANDA_SHARE_DIR");

    // tabno and tabadi are joined so a single list comparison checks both.
    QCOMPARE(column(db, "SELECT tabno || ' ' || tabadi FROM tabsec"), QStringList({"1 Genel"}));
    db::Recordset rs = db.openQuery("SELECT * FROM urlbank ORDER BY tab, sirano");
    QVERIFY(rs.recordCount() >= 5);
    QVERIFY(rs.recordCount() <= 75); // buttons on a page
    int expected = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString title = rs.text("baslik");
        QCOMPARE(rs.value("tab").toInt(), 1);
        QCOMPARE(rs.value("sirano").toInt(), ++expected); // buttons fill from the first
        QVERIFY2(!title.isEmpty() && title.size() <= 20, qPrintable(title)); // what the title box takes
        QVERIFY2(rs.text("url").startsWith("https://") && rs.text("url").size() <= 150, qPrintable(rs.text("url")));
        QVERIFY2(rs.text("urlaciklama").size() <= 150, qPrintable(title));
        const int icon = rs.value("simge").toInt();
        // simge must be present and between 1 and 32.
        QVERIFY2(!rs.isNull("simge") && icon >= 1 && icon <= 32, qPrintable(title));
    }
}

void TestSchema::refusesExistingFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("agenda") << Kind::Agenda;
    QTest::newRow("labels") << Kind::Labels;
    QTest::newRow("url bank") << Kind::UrlBank;
}

void TestSchema::refusesExistingFile()
{
    QFETCH(Kind, kind);
    // A file that is not a database, at the very path createFile will be given.
    const QString path = m_dir->filePath("var.dosya");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kullanıcının dosyası");
    }
    // createFile must throw a DbError numbered DatabaseExists, and returning normally fails the
    // test. Afterwards the bytes on disk must be unchanged.
    try {
        createFile(kind, path);
        QFAIL("an existing file was overwritten");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), int(db::DatabaseExists));
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("kullanıcının dosyası"));
}

// ------------------------------------------------------- stored values

void TestSchema::turkishKeyUniqueness_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("first");  // empty: the seeded row is the first
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("duplicate");

    // Under Turkish case rules i pairs with İ and ı with I, so ALİ KAYA equals Ali Kaya while ALI
    // KAYA does not.
    QTest::newRow("dotted capital İ") << "adres" << "Ali Kaya" << "ALİ KAYA" << true;
    QTest::newRow("dotless capital I") << "adres" << "Ali Kaya" << "ALI KAYA" << false;
    QTest::newRow("ı against I") << "adres" << "Işık Ilgaz" << "IŞIK ILGAZ" << true;
    QTest::newRow("ş ç ğ ö ü") << "adres" << "şükrü çağdaş öğüt" << "ŞÜKRÜ ÇAĞDAŞ ÖĞÜT" << true;
    QTest::newRow("s against ş") << "adres" << "Sule" << "Şule" << false;
    // The seeded rows (GENEL, USD) are the first key, so differently cased copies must collide
    // with them.
    QTest::newRow("seeded income item") << "geliradi" << "" << "genel" << true;
    QTest::newRow("seeded expense item") << "masrafadi" << "" << "Genel" << true;
    QTest::newRow("seeded currency") << "kodlar" << "" << "usd" << true;
    QTest::newRow("card number") << "kartlar" << "4543 1234" << "4543 1234" << true;
    QTest::newRow("secret title") << "gizlinot" << "banka" << "BANKA" << true;
}

void TestSchema::turkishKeyUniqueness()
{
    QFETCH(QString, table);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, duplicate);

    db::Database db = freshAgenda();
    const db::TableDef* def = schema::findTable(schema::agendaTables(), table);
    // The insert fills only the key field, so the key must consist of a single field.
    QVERIFY(def && def->primaryKey.size() == 1);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, def->primaryKey.first());
    // An empty first means the seeded row already holds the key.
    if (!first.isEmpty())
        db.execute(sql, {first});
    const qint64 before = count(db, table);
    // Both paths check the row count, so an accepted insert adds exactly one row and a refused one
    // adds none.
    try {
        db.execute(sql, {second});
        QVERIFY2(!duplicate, "a second key equal the Turkish way was accepted");
        QCOMPARE(count(db, table), before + 1);
    } catch (const db::DbError& e) {
        QVERIFY2(duplicate, qPrintable(e.numbered()));
        QCOMPARE(e.number(), int(db::DuplicateKey));
        QCOMPARE(count(db, table), before);
    }
}

void TestSchema::refusedValues_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("error"); // 0: accepted

    // Sixteen characters, one more than the 15 that adi holds.
    const QString sixteen = QStringLiteral("Abdurrahmanoğlu1");
    QTest::newRow("first name of 16") << "adres" << QStringList{"birlestir", "adi"} << QVariantList{"x", sixteen}
                                      << int(db::FieldTooSmall);
    // The width counts characters, not bytes: 15 Turkish letters fit.
    QTest::newRow("first name of 15 Turkish letters")
        << "adres" << QStringList{"birlestir", "adi"} << QVariantList{"x", QStringLiteral("ŞŞŞŞŞĞĞĞĞĞİİİİİ")} << 0;
    // birlestir holds 80 characters, so 81 is one too many.
    QTest::newRow("display key of 81") << "adres" << QStringList{"birlestir"} << QVariantList{QString(81, 'a')}
                                       << int(db::FieldTooSmall);
    QTest::newRow("display key Null") << "adres" << QStringList{"birlestir", "adi"} << QVariantList{QVariant(), "Ali"}
                                      << int(db::RequiredField);
    // An empty string is refused with its own error, separate from the NULL case above.
    QTest::newRow("display key empty") << "adres" << QStringList{"birlestir"} << QVariantList{""}
                                       << int(db::ZeroLengthNotAllowed);
    QTest::newRow("month missing on a sale") << "satis" << QStringList{"yil", "stokkodu"} << QVariantList{"2001", "USD"}
                                             << int(db::RequiredField);
    // ay is required on satis but not on gelir, so the same omission is refused on one table and
    // accepted on the other.
    QTest::newRow("month missing on an income")
        << "gelir" << QStringList{"yil", "geliradi"} << QVariantList{"2001", "GENEL"} << 0;
    QTest::newRow("expense item empty") << "masraf" << QStringList{"yil", "masrafadi"} << QVariantList{"2001", ""}
                                        << int(db::ZeroLengthNotAllowed);
    QTest::newRow("stock code of 21") << "kodlar" << QStringList{"stokkodu"} << QVariantList{QString(21, 'K')}
                                      << int(db::FieldTooSmall);
    QTest::newRow("stock code of 20") << "cari" << QStringList{"adi", "stokkodu"}
                                      << QVariantList{"Ali", QString(20, 'K')} << 0;
    QTest::newRow("cheque without direction")
        << "cek" << QStringList{"ceksenet", "adi", "stokkodu"} << QVariantList{"Ç", "Ali", "TL"} << int(db::RequiredField);
    // unutma.saat is Text(5), and "12:00 " with its trailing space is 6 characters.
    QTest::newRow("reminder time of 6") << "unutma" << QStringList{"saat"} << QVariantList{"12:00 "}
                                        << int(db::FieldTooSmall);
    QTest::newRow("label name of 31") << "etiket" << QStringList{"etiketadi"} << QVariantList{QString(31, 'e')}
                                      << int(db::FieldTooSmall);
    // Leaving out url is refused as a missing required field.
    QTest::newRow("link without address") << "urlbank" << QStringList{"sirano", "tab", "baslik"}
                                          << QVariantList{1, 1, "boş"} << int(db::RequiredField);
    // baslik takes 150 characters here, although urlBankFirstPage limits shipped titles to 20.
    QTest::newRow("link title of 150") << "urlbank" << QStringList{"sirano", "tab", "baslik", "url"}
                                       << QVariantList{1, 1, QString(150, 'w'), QString(150, 'w')} << 0;
}

void TestSchema::refusedValues()
{
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, values);
    QFETCH(int, error);

    // The table name decides which kind of file to create: the labels and url bank lists are
    // searched first, and any other table is taken to be an agenda table.
    const Kind kind = schema::findTable(schema::labelTables(), table)     ? Kind::Labels
                      : schema::findTable(schema::urlBankTables(), table) ? Kind::UrlBank
                                                                          : Kind::Agenda;
    db::Database db = openFile(kind, false, db::Access::ReadWrite);
    const qint64 before = count(db, table);
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << "?";
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.join(','), marks.join(','));
    // Stays 0 when no DbError is thrown, and 0 is what the error column uses for an accepted
    // insert.
    int got = 0;
    try {
        db.execute(sql, values);
    } catch (const db::DbError& e) {
        got = e.number();
    }
    QCOMPARE(got, error);
    // A refused insert must leave no row behind.
    QCOMPARE(count(db, table), before + (error ? 0 : 1));
}

void TestSchema::passwordDigestFits()
{
    // sodium_init returns 0, or 1 if already initialised; a negative value means failure.
    QVERIFY(sodium_init() >= 0);
    // crypto_pwhash_STRBYTES counts the terminating NUL, so a digest has at most STRBYTES - 1
    // characters.
    char digest[crypto_pwhash_STRBYTES];
    const char password[] = "şifre";
    // Minimum limits keep the hash quick; only the digest's form and length matter here.
    QCOMPARE(crypto_pwhash_str(digest, password, sizeof password - 1, crypto_pwhash_OPSLIMIT_MIN,
                               crypto_pwhash_MEMLIMIT_MIN),
             0);
    // The longest digest the library may ever write.
    const QString longest(crypto_pwhash_STRBYTES - 1, QLatin1Char('$'));

    db::Database db = freshAgenda();
    for (const char* field : {"OP1", "yetsifre", "sifre"}) {
        // Both the real digest and a string of the largest possible length must round-trip
        // unchanged through each of the three password fields.
        for (const QString& value : {QString::fromLatin1(digest), longest}) {
            db.execute(QStringLiteral("UPDATE \"OPT\" SET %1 = ?").arg(field), {value});
            QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM \"OPT\"").arg(field)).toString(), value);
        }
    }
    // After the loop OP1 holds the longest string, so its full length shows nothing was cut off.
    const QByteArray stored = db.scalar("SELECT OP1 FROM \"OPT\"").toString().toLatin1();
    QCOMPARE(stored.size(), int(crypto_pwhash_STRBYTES - 1));
    db.execute("UPDATE \"OPT\" SET OP1 = ?", {QString::fromLatin1(digest)});
    const QByteArray back = db.scalar("SELECT OP1 FROM \"OPT\"").toString().toLatin1();
    // The digest read back still verifies the password, so storage changed none of its bytes.
    QCOMPARE(crypto_pwhash_str_verify(back.constData(), password, sizeof password - 1), 0);
}

// Every table with a moment of entry fills it by itself, to the millisecond.
void TestSchema::momentOfEntryDefault()
{
    db::Database db = freshAgenda();
    // yyyy-mm-dd hh:mm:ss.mmm, with exactly three digits of milliseconds.
    static const QRegularExpression format(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"));
    int tables = 0;
    for (const db::TableDef& def : schema::agendaTables()) {
        const db::FieldDef* saat = def.field("saat");
        // Only tables whose saat defaults to kNowDefault are checked; unutma.saat, a Text(5)
        // field, is skipped this way.
        if (!saat || saat->defaultValue != db::kNowDefault)
            continue;
        ++tables;
        // One millisecond of slack on each side, because the stored moment keeps only
        // milliseconds.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        insertMinimalRow(db, def);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

        const QString table = db::quoteIdentifier(def.name);
        // CAST to TEXT shows the stored form, while the next query checks that the engine reads
        // the value back as a QDateTime.
        const QString raw = db.scalar(QStringLiteral("SELECT CAST(saat AS TEXT) FROM %1 ORDER BY rowid DESC").arg(table)).toString();
        QVERIFY2(format.match(raw).hasMatch(), qPrintable(def.name + ": " + raw));
        const QVariant read = db.scalar(QStringLiteral("SELECT saat FROM %1 ORDER BY rowid DESC").arg(table));
        QCOMPARE(read.typeId(), int(QMetaType::QDateTime));
        const QDateTime moment = read.toDateTime();
        QVERIFY2(moment >= before && moment <= after,
                 qPrintable(def.name + ": " + raw + " outside " + before.toString(Qt::ISODateWithMs) + " .. "
                            + after.toString(Qt::ISODateWithMs)));
    }
    QCOMPARE(tables, 9); // satis, giris, gelir, masraf, cari, banka, kredi, kasa, doviz

    // The cash box's other default: an outflow row reads 0 in, not Null.
    db.execute("INSERT INTO kasa (tarih, cikan) VALUES (?, 500)", {QDate(2001, 3, 15)});
    // typeof shows the default 0 stored as a real, so giren reads 0.0 and not NULL.
    QCOMPARE(db.scalar("SELECT typeof(giren) || ' ' || giren FROM kasa ORDER BY rowid DESC").toString(),
             QStringLiteral("real 0.0"));
    // stok defaults to 0, so adding 2.5 gives 2.5 rather than NULL.
    db.execute("INSERT INTO kodlar (stokkodu, sira) VALUES ('HAS', 15)");
    db.execute("UPDATE kodlar SET stok = stok + 2.5 WHERE stokkodu = 'HAS'");
    QCOMPARE(db.scalar("SELECT stok FROM kodlar WHERE stokkodu = 'HAS'").toDouble(), 2.5);
}

// The balance read from the running totals always equals the sum over
// every movement, whatever writes to kasa.
void TestSchema::cashTotalsFollowEveryWrite()
{
    db::Database db = freshAgenda();
    // The reference balance: total() treats NULL as 0 and returns 0.0 for no rows, so it suits any
    // mix of rows.
    auto fullSum = [&] { return db.scalar("SELECT total(giren) - total(cikan) FROM kasa").toDouble(); };
    QCOMPARE(schema::cashBalance(db), 0.0);
    db.execute("INSERT INTO kasa (tarih, giren, dosya) VALUES ('2020-01-01', 1000, 'Ekstra kasa kaydı')");
    db.execute("INSERT INTO kasa (tarih, cikan, dosya) VALUES ('2020-01-02', 250, 'Gider kayıtları')");
    // A row with 0 in and NULL out changes nothing: 1000 - 250 = 750.
    db.execute("INSERT INTO kasa (tarih, giren, cikan) VALUES ('2020-01-03', 0, NULL)");
    QCOMPARE(schema::cashBalance(db), 750.0);
    // Raising the outflow from 250 to 300 moves the balance to 700.
    db.execute("UPDATE kasa SET cikan = 300 WHERE dosya = 'Gider kayıtları'");
    QCOMPARE(schema::cashBalance(db), fullSum());
    {
        // tx goes out of scope without a commit. The test expects this to roll back the trigger's
        // update to the totals as well, so the balance stays 700.
        auto tx = db.transaction(); // a rolled-back write leaves the totals too
        db.execute("INSERT INTO kasa (tarih, giren) VALUES ('2020-01-04', 5000)");
    }
    QCOMPARE(schema::cashBalance(db), 700.0);
    // The test expects the upper-case value to match 'Ekstra kasa kaydı', whose ı pairs with I, so
    // the 1000 row goes: 700 - 1000 = -300.
    db.execute("DELETE FROM kasa WHERE dosya = ?", {QString("EKSTRA KASA KAYDI")});
    QCOMPARE(schema::cashBalance(db), -300.0);
    QCOMPARE(schema::cashBalance(db), fullSum());
    // a field added later rebuilds the table; the totals keep running
    db.addField("kasa", {"yeni", db::FieldType::DateTime, 0, false, "Now()"});
    db.execute("INSERT INTO kasa (tarih, giren) VALUES ('2020-01-05', 50)");
    QCOMPARE(schema::cashBalance(db), -250.0);
    // ensureCashTotals returns false when the totals table and its triggers are already present.
    QVERIFY(!schema::ensureCashTotals(db)); // nothing missing
}

// Dropping the three triggers and the totals table gives a file without them. cashBalance then
// falls back to summing kasa, and ensureCashTotals must rebuild them starting from the existing
// 400 - 150 = 250.
void TestSchema::cashTotalsAddedToAnOlderFile()
{
    db::Database db = freshAgenda();
    db.execute("DROP TRIGGER kasatoplam_ekle");
    db.execute("DROP TRIGGER kasatoplam_sil");
    db.execute("DROP TRIGGER kasatoplam_degistir");
    db.execute("DROP TABLE kasatoplam");
    db.execute("INSERT INTO kasa (tarih, giren) VALUES ('2020-01-01', 400)");
    db.execute("INSERT INTO kasa (tarih, cikan) VALUES ('2020-01-01', 150)");
    QCOMPARE(schema::cashBalance(db), 250.0); // without the totals: the full sum
    // true here means something was added.
    QVERIFY(schema::ensureCashTotals(db));
    QCOMPARE(schema::cashBalance(db), 250.0);
    // The rebuilt triggers track new writes: 250 + 100 = 350.
    db.execute("INSERT INTO kasa (tarih, giren) VALUES ('2020-01-02', 100)");
    QCOMPARE(schema::cashBalance(db), 350.0);
}

// Rows must sort by tarih, then saat, then rowid.
void TestSchema::sameDayMovementsOrder()
{
    db::Database db = freshAgenda();
    const QString insert = QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama) VALUES (?, 1, ?)");
    db.execute(insert, {QDate(2001, 10, 2), "A"});
    db.execute(insert, {QDate(2001, 9, 30), "B"}); // an earlier day, entered later
    db.execute(insert, {QDate(2001, 10, 2), "C"}); // the same day, entered after A
    // A row entered later with an earlier moment: the moment decides, not the entry order.
    db.execute("INSERT INTO kasa (tarih, saat, giren, aciklama) VALUES (?, ?, 1, 'D')",
               {QDate(2001, 10, 2), QDateTime(QDate(2001, 10, 2), QTime(8, 0))});

    const QString list = QStringLiteral("SELECT aciklama FROM kasa ORDER BY tarih, saat, rowid");
    // B has the earliest day. D's 08:00 comes before A and C, whose saat defaults to their moment
    // of entry, and A then precedes C.
    QCOMPARE(column(db, list), QStringList({"B", "D", "A", "C"}));
    QCOMPARE(db.scalar("SELECT tarih FROM kasa WHERE aciklama = 'B'").toDate(), QDate(2001, 9, 30));

    // The list is read straight from the date index, without a sort.
    QStringList details;
    // Each EXPLAIN QUERY PLAN row has a detail column describing one step of the plan.
    db::Statement st = db.prepare("EXPLAIN QUERY PLAN " + list);
    while (st.next())
        details << st.value("detail").toString();
    QVERIFY2(details.join(' ').contains("ix_kasa_tarih"), qPrintable(details.join(" | ")));
    // A TEMP B-TREE step would mean SQLite sorts the rows itself, so its absence shows that
    // ix_kasa_tarih supplies the whole ORDER BY.
    QVERIFY2(!details.join(' ').contains("TEMP B-TREE"), qPrintable(details.join(" | ")));
}

// ----------------------------------------------------------- verification

namespace {

// One deliberate change to a fresh agenda, paired with a fragment of the single problem line
// verifyAgainstDefinition must then report.
struct Mutation {
    // Also serves as the data row name.
    const char* name;
    std::function<void(const db::Database&)> apply;
    const char* expected; // part of the one line reported
};

// Returns a copy of the defined field for a mutation to edit and write back with alterField; the
// table and field must exist, since both lookups are dereferenced directly.
db::FieldDef definedField(const char* table, const char* field)
{
    return *schema::findTable(schema::agendaTables(), table)->field(field);
}

const std::vector<Mutation>& mutations()
{
    // Built once on first use; the _data function and the test index into the same list by
    // position.
    static const std::vector<Mutation> list = {
        {"missing table", [](const db::Database& db) { db.dropTable("kartlar"); }, "kartlar: tablo yok"},
        {"missing field", [](const db::Database& db) { db.dropField("adres", "medeni"); }, "adres.medeni: alan yok"},
        {"narrower text",
         [](const db::Database& db) {
             auto f = definedField("adres", "adi");
             f.size = 10;
             db.alterField("adres", f);
         },
         "adres.adi: türü TEXT(15) olmalı, dosyada TEXT(10)"},
        {"text without width",
         [](const db::Database& db) {
             // With size 0 the file is expected to report TEXT(255), as the expected line shows.
             auto f = definedField("kasa", "dosya");
             f.size = 0;
             db.alterField("kasa", f);
         },
         "kasa.dosya: türü TEXT(50) olmalı, dosyada TEXT(255)"},
        {"other type",
         [](const db::Database& db) {
             auto f = definedField("doviz", "USD");
             f.type = FieldType::Text;
             f.size = 20;
             db.alterField("doviz", f);
         },
         "doviz.USD: türü DOUBLE olmalı, dosyada TEXT(20)"},
        {"default lost",
         [](const db::Database& db) {
             auto f = definedField("kasa", "giren");
             f.defaultValue.clear();
             db.alterField("kasa", f);
         },
         "kasa.giren: varsayılan değer 0 olmalı, dosyada yok"},
        {"moment default lost",
         [](const db::Database& db) {
             auto f = definedField("masraf", "saat");
             f.defaultValue.clear();
             db.alterField("masraf", f);
         },
         "masraf.saat: varsayılan değer Now() olmalı, dosyada yok"},
        {"no longer required",
         [](const db::Database& db) {
             auto f = definedField("satis", "ay");
             f.required = false;
             db.alterField("satis", f);
         },
         "satis.ay: zorunlu olmalı"},
        {"without Turkish collation",
         [](const db::Database& db) {
             auto f = definedField("adres", "soyadi");
             f.turkishCollation = false;
             db.alterField("adres", f);
         },
         "adres.soyadi: Türkçe sıralama (TR) ile karşılaştırılmıyor"},
        {"missing primary key", [](const db::Database& db) { db.dropPrimaryKey("kodlar"); },
         "kodlar: birincil anahtar (stokkodu) yok"},
        {"missing index", [](const db::Database& db) { db.dropIndex("ix_kasa_tarih"); },
         "kasa: dizin ix_kasa_tarih (tarih, saat) yok"},
        {"index on other fields",
         [](const db::Database& db) {
             // Recreated under the same name on tarih alone, so the problem found is a wrong field
             // list rather than a missing index.
             db.dropIndex("ix_unutma_tarih");
             db.createIndex("unutma", db::IndexDef{"ix_unutma_tarih", {"tarih"}, false});
         },
         "unutma: dizin ix_unutma_tarih (tarih, saat) olmalı, dosyada (tarih)"},
        {"index made unique",
         [](const db::Database& db) {
             // Same field as before, but now unique.
             db.dropIndex("ix_adres_firma");
             db.createIndex("adres", db::IndexDef{"ix_adres_firma", {"firma"}, true});
         },
         "adres: dizin ix_adres_firma benzersiz olmamalı"},
    };
    return list;
}

} // namespace

void TestSchema::verifyReportsDifferences_data()
{
    QTest::addColumn<int>("which");
    // Each row is named after Mutation::name and carries the mutation's position in the list.
    for (size_t i = 0; i < mutations().size(); ++i)
        QTest::newRow(mutations()[i].name) << int(i);
}

void TestSchema::verifyReportsDifferences()
{
    QFETCH(int, which);
    const Mutation& m = mutations()[which];
    db::Database db = freshAgenda();
    // Extra tables and fields of older files are no difference.
    db.addField("adres", db::FieldDef{"eskialan", FieldType::Text, 10, false, {}, true});
    db.createTable(db::TableDef{"eskitablo", {db::FieldDef{"x", FieldType::Long, 0, false, {}, false}}, {}, {}});
    // The added field and table are not reported, so the single problem found after m.apply comes
    // from the mutation alone.
    QVERIFY(schema::verifyAgainstDefinition(db, schema::agendaTables()).isEmpty());

    m.apply(db);
    const QStringList problems = schema::verifyAgainstDefinition(db, schema::agendaTables());
    // Exactly one line, so no single change is ever reported twice.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QString::fromUtf8(m.expected)), qPrintable(problems.first()));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
