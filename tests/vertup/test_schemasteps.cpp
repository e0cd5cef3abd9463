// The schema update on agenda files of earlier versions: each older layout
// comes out like a fresh file with all its data, a second run changes
// nothing, a failure at any item leaves the original byte for byte, and the
// reruns of updates 7 and 8 keep what the user has.
#include "OldLayouts.h"

#include "core/Passwords.h"
#include "core/RegistryPassword.h"
#include "core/schema/AgendaSchema.h"
#include "engine/Database.h"
#include "support/TestKit.h"
#include "vertup/SchemaSteps.h"
#include "vertup/Updater.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ajanda;
using ajanda::db::Database;
using ajanda::vertup::StepOptions;
using ajanda::vertup::UpdateResult;

namespace {

// 62 characters, longer than the width of 45 that before7 gives email and email2.
const QString kLongMail = QStringLiteral("omer.sahin.cok.uzun.bir.adres@uzun-bir-alan-adi.example.com.tr");

// Field names of the first layout, by today's name.
QString n(const QString& layout, const QString& table, const QString& field)
{
    // Only the "first" layout uses other field names, so every other layout returns the name
    // unchanged. For example, n("first", "kasa", "cikan") gives "çıkan", but n("six", "kasa",
    // "cikan") gives "cikan".
    if (layout != QLatin1String("first"))
        return field;
    static const QHash<QString, QString> adres = {{"adi", "adı"}, {"soyadi", "soyadı"}, {"birlestir", "birleştir"},
                                                  {"sehir", "şehir"}, {"notlar2", "notlar"}};
    static const QHash<QString, QString> moves = {{"yil", "yıl"}, {"aciklama", "açıklama"}, {"masrafadi", "masrafadı"},
                                                  {"cikan", "çıkan"}, {"sira", "sıra"}};
    // adres has its own map. Outside adres, birlestir is renamed only in unutma, and every other
    // table uses the shared map.
    if (table == QLatin1String("adres"))
        return adres.value(field, field);
    if (table == QLatin1String("unutma") && field == QLatin1String("birlestir"))
        return QStringLiteral("birleştir");
    return moves.value(field, field);
}

QString t(const QString& layout, const QString& table)
{
    // Table names differ only in the first layout. Names missing from the map stay as they are.
    if (layout != QLatin1String("first"))
        return table;
    static const QHash<QString, QString> names = {{"satis", "satış"}, {"giris", "giriş"}, {"masrafadi", "masrafadı"}};
    return names.value(table, table);
}

void insert(const Database& d, const QString& layout, const QString& table, const QList<QPair<QString, QVariant>>& values)
{
    QStringList cols, marks;
    QVariantList params;
    for (const auto& [f, v] : values) {
        // Any field the layout lacks is skipped, so one call works for every layout and stores
        // only what that layout can hold.
        if (!d.hasField(t(layout, table), n(layout, table, f)))
            continue;
        cols << db::quoteIdentifier(n(layout, table, f));
        marks << QStringLiteral("?");
        params << v;
    }
    d.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(db::quoteIdentifier(t(layout, table)), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

// The same data in every layout, as far as the layout can hold it.
void fill(const QString& path, const QString& layout)
{
    Database d = Database::open(path);
    // All rows are written in one transaction and committed at the end.
    auto tx = d.transaction();
    insert(d, layout, QStringLiteral("adres"),
           {{"birlestir", QStringLiteral("Şahin Ömer")}, {"adi", QStringLiteral("Ömer")}, {"soyadi", QStringLiteral("Şahin")},
            {"sehir", QStringLiteral("İzmir")}, {"email", kLongMail}, {"notlar2", QStringLiteral("Eski not ı")}});
    // The second person leaves soyadi, sehir, email and notlar2 empty, and these later read back
    // as <null>.
    insert(d, layout, QStringLiteral("adres"), {{"birlestir", QStringLiteral("Çelik Ayşe")}, {"adi", QStringLiteral("Ayşe")}});
    const QStringList notes = {QStringLiteral("Ali doğum günü"), QStringLiteral("Kira ÖDEMESİ"),
                               QStringLiteral("Borç tahsil ödeme"), QStringLiteral("Toplantı")};
    // After the update, the four reminders are expected to carry categories 6, 3, 4 and 1, in this
    // order.
    for (const QString& text : notes)
        insert(d, layout, QStringLiteral("unutma"),
               {{"tarih", QDate(2001, 3, 15)}, {"saat", QStringLiteral("11:00")}, {"notlar", text}, {"birlestir", text}});
    // Two sales rows with adet 10 and 20 and tutar 1000 and 2000. "yer" is kept only where the
    // layout has it, which before8 and the older layouts do not.
    for (int i = 1; i <= 2; ++i)
        insert(d, layout, QStringLiteral("satis"),
               {{"tarih", QDate(2001, 3, i)}, {"ay", QStringLiteral("3")}, {"yil", QStringLiteral("2001")},
                {"stokkodu", QStringLiteral("USD")}, {"adet", 10.0 * i}, {"tutar", 1000.0 * i},
                {"aciklama", QStringLiteral("satış %1").arg(i)}, {"kasa", QStringLiteral("0")}, {"yer", QStringLiteral("-")}});
    insert(d, layout, QStringLiteral("giris"),
           {{"tarih", QDate(2001, 2, 1)}, {"ay", QStringLiteral("2")}, {"yil", QStringLiteral("2001")},
            {"stokkodu", QStringLiteral("USD")}, {"adet", 5.0}, {"tutar", 400.0}, {"aciklama", QStringLiteral("alış")},
            {"kasa", QStringLiteral("0")}, {"yer", QStringLiteral("+")}});
    // The first layout has neither this table nor gelir.geliradi, so its income row has no item,
    // and the update is expected to give it GENEL.
    if (d.hasTable(QStringLiteral("geliradi")))
        insert(d, layout, QStringLiteral("geliradi"), {{"geliradi", QStringLiteral("Maaş")}});
    insert(d, layout, QStringLiteral("gelir"),
           {{"tarih", QDate(2001, 1, 5)}, {"ay", QStringLiteral("1")}, {"yil", QStringLiteral("2001")}, {"gelir", 250.0},
            {"geliradi", QStringLiteral("Maaş")}, {"aciklama", QStringLiteral("kira geliri")}});
    insert(d, layout, QStringLiteral("masrafadi"), {{"masrafadi", QStringLiteral("Kira")}});
    insert(d, layout, QStringLiteral("masraf"),
           {{"tarih", QDate(2001, 1, 6)}, {"ay", QStringLiteral("1")}, {"yil", QStringLiteral("2001")},
            {"masrafadi", QStringLiteral("Kira")}, {"gider", 100.0}});
    // 500 in, 120 out and 30 in give the cash balance of 410 that is checked later.
    for (const auto& [in, out] : {std::pair{500.0, 0.0}, std::pair{0.0, 120.0}, std::pair{30.0, 0.0}})
        insert(d, layout, QStringLiteral("kasa"),
               {{"tarih", QDate(2001, 1, 1)}, {"giren", in}, {"cikan", out}, {"aciklama", QStringLiteral("açılış")}});
    int order = 0;
    // Each standard currency gets the next order number and tur D. ALTIN follows with no tur, so
    // the later checks count all codes plus ALTIN and the marked ones without it.
    for (const auto& c : schema::standardCurrencies())
        insert(d, layout, QStringLiteral("kodlar"),
               {{"stokkodu", c.code}, {"cinsi", c.name}, {"sira", ++order}, {"stok", 0.0}, {"tur", QStringLiteral("D")}});
    insert(d, layout, QStringLiteral("kodlar"),
           {{"stokkodu", QStringLiteral("ALTIN")}, {"cinsi", QStringLiteral("Bilezik")}, {"sira", ++order}, {"stok", 0.0}});
    // cari is missing only in the first layout. The yer values 1 and 2 are expected to come out of
    // the update as + and -.
    if (d.hasTable(QStringLiteral("cari"))) {
        insert(d, layout, QStringLiteral("cari"),
               {{"adi", QStringLiteral("Veli")}, {"stokkodu", QStringLiteral("TL")}, {"miktar", 50.0}, {"yer", QStringLiteral("1")}});
        insert(d, layout, QStringLiteral("cari"),
               {{"adi", QStringLiteral("Veli")}, {"stokkodu", QStringLiteral("TL")}, {"miktar", 20.0}, {"yer", QStringLiteral("2")}});
    }
    insert(d, layout, QStringLiteral("OPT"), {{"OP1", QStringLiteral("abc")}});
    tx.commit();
}

void writeLayout(const QString& path, const QString& layout)
{
    // Any other name, here "six", writes a file through today's engine. All layouts are then
    // filled with the same data.
    if (layout == QLatin1String("first"))
        oldlayouts::write(path, oldlayouts::first());
    else if (layout == QLatin1String("before7"))
        oldlayouts::write(path, oldlayouts::before7());
    else if (layout == QLatin1String("before8"))
        oldlayouts::write(path, oldlayouts::before8());
    else
        oldlayouts::writeVersion6(path);
    fill(path, layout);
}

StepOptions handshake()
{
    // Only renaming is switched on. Every other option keeps its default.
    StepOptions o;
    o.renaming = true;
    return o;
}

// Every file beside the agenda except the agenda itself.
QStringList others(const QString& path)
{
    // Lists hidden files too, then removes the agenda's own name, so only the files created beside
    // it remain.
    QFileInfo fi(path);
    QStringList out = QDir(fi.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    out.removeAll(fi.fileName());
    return out;
}

// Sorting copies by name lets fields and indexes be compared regardless of their stored order.
template <typename T>
std::vector<T> sortedByName(std::vector<T> v)
{
    std::sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.name < b.name; });
    return v;
}

} // namespace

class TestSchemaSteps : public QObject {
    Q_OBJECT

    std::unique_ptr<testkit::TestHome> home;
    QString agenda() const { return home->appDir() + QStringLiteral("ajanda.mdb"); }

private Q_SLOTS:
    void init() { home = std::make_unique<testkit::TestHome>(); }
    void cleanup()
    {
        // The hooks are cleared so a throwing hook from one test does not reach the next.
        vertup::setItemHook({});
        vertup::setUpdateHook({});
        home.reset();
    }

    void olderLayoutComesOutLikeAFreshFile_data();
    void olderLayoutComesOutLikeAFreshFile();
    void secondRunChangesNothing_data() { olderLayoutComesOutLikeAFreshFile_data(); }
    void secondRunChangesNothing();
    void failureAtAnyItemKeepsTheOriginal_data();
    void failureAtAnyItemKeepsTheOriginal();
    void itemIsAllOrNothing();
    void longMailAddressesSurviveTheWidening();
    void purchasesAreMergedOnce();
    void categoriesTheUserChoseStay();
    void authorityPasswordComesOverOnlyToAFileWithout_data();
    void authorityPasswordComesOverOnlyToAFileWithout();
    void duplicateStockCodeStopsTheUpdate();
    void badFiles_data();
    void badFiles();
    void currentFileIsNotTouched();
};

void TestSchemaSteps::olderLayoutComesOutLikeAFreshFile_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("first layout") << "first";
    QTest::newRow("before update 7") << "before7";
    QTest::newRow("before update 8") << "before8";
    QTest::newRow("6 with a narrow kimlikno") << "six";
}

void TestSchemaSteps::olderLayoutComesOutLikeAFreshFile()
{
    QFETCH(QString, layout);
    writeLayout(agenda(), layout);
    const QByteArray before = testkit::readFile(agenda());

    const UpdateResult r = vertup::updateAgenda(agenda(), handshake());
    // The failure reason is printed if the run did not succeed.
    QVERIFY2(r.succeeded(), qPrintable(r.reason));
    QCOMPARE(r.outcome, UpdateResult::Outcome::Updated);
    // The original is kept beside it, as it was.
    QVERIFY(r.keptOriginal.contains(QStringLiteral("ajanda-guncelleme-oncesi-")));
    // The kept copy must be byte for byte the file as it was written, and it must be the only file
    // beside the agenda.
    QCOMPARE(testkit::readFile(r.keptOriginal), before);
    QCOMPARE(others(agenda()), QStringList{QFileInfo(r.keptOriginal).fileName()});

    const QString freshPath = home->path(QStringLiteral("fresh.mdb"));
    // A new agenda serves as the reference layout, and both files are opened read-only for the
    // comparison.
    schema::createAgenda(freshPath);
    Database fresh = Database::open(freshPath, db::Access::ReadOnly);
    Database d = Database::open(agenda(), db::Access::ReadOnly);
    QCOMPARE(vertup::layoutDifferences(d), QStringList());
    QVERIFY(d.integrityProblems().isEmpty());
    // Table by table as a new file has them.
    QCOMPARE(d.tableNames(), fresh.tableNames() << QStringList());
    for (const QString& table : fresh.tableNames()) {
        const db::TableDef want = fresh.tableDef(table);
        const db::TableDef have = d.tableDef(table);
        // Fields and indexes are compared as sorted lists, while the primary key is compared in
        // its order.
        QVERIFY2(sortedByName(have.fields) == sortedByName(want.fields), qPrintable(table));
        QCOMPARE(have.primaryKey, want.primaryKey);
        QVERIFY2(sortedByName(have.indexes) == sortedByName(want.indexes), qPrintable(table));
    }

    // The data, row by row.
    auto rows = [&](const QString& sql) {
        QStringList out;
        // Each row becomes its cells joined by "|", with a null cell written as <null>, so rows
        // compare as plain text.
        db::Statement st = d.prepare(sql);
        st.bind(QVariantList{});
        while (st.next()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    QCOMPARE(rows(QStringLiteral("SELECT birlestir, adi, soyadi, sehir, email, notlar2 FROM adres ORDER BY birlestir")),
             (QStringList{QStringLiteral("Çelik Ayşe|Ayşe|<null>|<null>|<null>|<null>"),
                          QStringLiteral("Şahin Ömer|Ömer|Şahin|İzmir|") + kLongMail + QStringLiteral("|Eski not ı")}));
    // An identity number of 11 digits fits now.
    {
        // A separate writable connection in its own block, closed before the reads go on, stores
        // an identity number of 11 digits.
        Database w = Database::open(agenda());
        w.execute(QStringLiteral("UPDATE adres SET kimlikno = '12345678901'"));
    }
    QCOMPARE(rows(QStringLiteral("SELECT notlar, kategori FROM unutma ORDER BY rowid")),
             (QStringList{QStringLiteral("Ali doğum günü|6"), QStringLiteral("Kira ÖDEMESİ|3"),
                          QStringLiteral("Borç tahsil ödeme|4"), QStringLiteral("Toplantı|1")}));
    // The category table is filled with exactly the number of slots the schema defines.
    QCOMPARE(d.scalar(QStringLiteral("SELECT count(*) FROM unutkategori")).toInt(), schema::kReminderCategorySlots);
    // Purchases joined the sales once; a "6" file had that already.
    QStringList sales{QStringLiteral("2001-03-01|3|2001|USD|10|1000|satış 1|-"),
                      QStringLiteral("2001-03-02|3|2001|USD|20|2000|satış 2|-")};
    // In the "six" file the purchase was never copied into the sales, so only the older layouts
    // expect the third row. giris keeps its one row in every case.
    if (layout != QLatin1String("six"))
        sales << QStringLiteral("2001-02-01|2|2001|USD|5|400|alış|+");
    QCOMPARE(rows(QStringLiteral("SELECT tarih, ay, yil, stokkodu, adet, tutar, aciklama, yer FROM satis ORDER BY rowid")),
             sales);
    QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM giris")), QStringList{QStringLiteral("1")});
    // An income without an item gets GENEL, and GENEL is an item then.
    const QString item = layout == QLatin1String("first") ? QStringLiteral("GENEL") : QStringLiteral("Maaş");
    QCOMPARE(rows(QStringLiteral("SELECT geliradi, gelir, aciklama FROM gelir")), QStringList{item + QStringLiteral("|250|kira geliri")});
    QCOMPARE(rows(QStringLiteral("SELECT geliradi FROM geliradi")), QStringList{item});
    QCOMPARE(rows(QStringLiteral("SELECT masrafadi, gider FROM masraf")), QStringList{QStringLiteral("Kira|100")});
    QCOMPARE(rows(QStringLiteral("SELECT masrafadi FROM masrafadi")), QStringList{QStringLiteral("Kira")});
    // The balance is 500 - 120 + 30 = 410.
    QCOMPARE(schema::cashBalance(d), 410.0);
    QCOMPARE(rows(QStringLiteral("SELECT giren, cikan, aciklama FROM kasa ORDER BY rowid")),
             (QStringList{QStringLiteral("500|0|açılış"), QStringLiteral("0|120|açılış"), QStringLiteral("30|0|açılış")}));
    QCOMPARE(d.scalar(QStringLiteral("SELECT count(*) FROM kodlar")).toInt(), 15);
    // The standard currencies are marked, the goods are not.
    QCOMPARE(d.scalar(QStringLiteral("SELECT count(*) FROM kodlar WHERE tur = 'D'")).toInt(), 14);
    QVERIFY(d.scalar(QStringLiteral("SELECT tur FROM kodlar WHERE stokkodu = 'ALTIN'")).isNull());
    // One label row, whose first and last columns hold the first and last default texts.
    QCOMPARE(rows(QStringLiteral("SELECT ozeletiket0, ozeletiket13 FROM ozeletiket")),
             QStringList{schema::defaultLabelTexts().first() + QLatin1Char('|') + schema::defaultLabelTexts().last()});
    if (layout != QLatin1String("first"))
        QCOMPARE(rows(QStringLiteral("SELECT adi, miktar, yer FROM cari ORDER BY rowid")),
                 (QStringList{QStringLiteral("Veli|50|+"), QStringLiteral("Veli|20|-")}));
    QCOMPARE(d.scalar(QStringLiteral("SELECT OP1 FROM OPT")).toString(), QStringLiteral("abc"));
    QCOMPARE(d.scalar(QStringLiteral("SELECT count(*) FROM OPT")).toInt(), 1);
}

void TestSchemaSteps::secondRunChangesNothing()
{
    QFETCH(QString, layout);
    writeLayout(agenda(), layout);
    // The first update must succeed, and its result becomes the baseline that the reruns must
    // leave untouched.
    QVERIFY(vertup::updateAgenda(agenda(), handshake()).succeeded());
    const QStringList beside = others(agenda());
    const QByteArray once = testkit::readFile(agenda());

    // Every update asked for again (the main program clears the flags), and
    // with every flag set.
    StepOptions done;
    // Sets every done flag, so the second rerun has each update marked as already done.
    done.done.fill(true);
    for (const StepOptions& o : {handshake(), done}) {
        const UpdateResult r = vertup::updateAgenda(agenda(), o);
        QVERIFY2(r.succeeded(), qPrintable(r.reason));
        QCOMPARE(r.outcome, UpdateResult::Outcome::NothingToDo);
        QCOMPARE(testkit::readFile(agenda()), once);
        QCOMPARE(others(agenda()), beside);
    }
}

void TestSchemaSteps::failureAtAnyItemKeepsTheOriginal_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("failAt");
    // The items a full run goes through, each a row.
    for (const QString& layout : {QStringLiteral("first"), QStringLiteral("six")}) {
        // A throwaway home for a real run that only records the names the hooks see. The hooks are
        // cleared straight after it.
        testkit::TestHome scratch;
        const QString path = scratch.appDir() + QStringLiteral("deneme.mdb");
        writeLayout(path, layout);
        QStringList items;
        vertup::setItemHook([&](const QString& item) { items << item; });
        vertup::setUpdateHook([&](const QString& stage) { items << stage; });
        vertup::updateAgenda(path, handshake());
        vertup::setItemHook({});
        vertup::setUpdateHook({});
        // Adding one more field is the same item over and over: the first
        // and the last of each step stand for the rest.
        for (int i = 0; i < items.size(); ++i) {
            const QString& item = items[i];
            auto kind = [](const QString& x) {
                // A name ending in " ekle" is reduced to its part before the first ':'. Any other
                // name stays whole.
                return x.endsWith(QStringLiteral(" ekle")) ? x.section(QLatin1Char(':'), 0, 0) : x;
            };
            const bool sameAsBefore = i > 0 && kind(items[i - 1]) == kind(item);
            const bool sameAsAfter = i + 1 < items.size() && kind(items[i + 1]) == kind(item);
            // Inside a run of the same kind, only the first and the last become rows. With three
            // adjacent " ekle" items sharing that part, only the first and the third are kept.
            if (sameAsBefore && sameAsAfter)
                continue;
            QTest::addRow("%s: %s", qPrintable(layout), qPrintable(item)) << layout << item;
        }
    }
}

void TestSchemaSteps::failureAtAnyItemKeepsTheOriginal()
{
    QFETCH(QString, layout);
    QFETCH(QString, failAt);
    writeLayout(agenda(), layout);
    const QByteArray before = testkit::readFile(agenda());
    // Throws disk-full when the item or stage name matches the row, so both item hooks and stage
    // hooks can fail.
    auto fail = [&](const QString& name) {
        if (name == failAt)
            throw db::DbError(db::DiskFull, db::describeError(db::DiskFull));
    };
    vertup::setItemHook(fail);
    vertup::setUpdateHook(fail);

    const UpdateResult r = vertup::updateAgenda(agenda(), handshake());
    QCOMPARE(r.outcome, UpdateResult::Outcome::Failed);
    QCOMPARE(r.errorNumber, int(db::DiskFull));
    QCOMPARE(testkit::readFile(agenda()), before);
    // After the failure no kept copy or other file may remain.
    QCOMPARE(others(agenda()), QStringList());
}

void TestSchemaSteps::itemIsAllOrNothing()
{
    // The copy of the notes fails after the memo field was added: the old
    // field stays with its notes and the new one is not left behind.
    oldlayouts::write(agenda(), oldlayouts::first());
    // The trigger aborts any update of notlar2, so the copy of the notes within update 2 fails.
    fill(agenda(), QStringLiteral("first"));
    Database d = Database::open(agenda());
    d.execute(QStringLiteral("CREATE TRIGGER engel BEFORE UPDATE OF notlar2 ON adres BEGIN SELECT RAISE(ABORT, 'engel'); END"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, vertup::runStep(d, vertup::Step::Update2, handshake(), true));
    // After the exception the first layout's notlar is still there with its note, and no notlar2
    // is left.
    QVERIFY(d.hasField(QStringLiteral("adres"), QStringLiteral("notlar")));
    QVERIFY(!d.hasField(QStringLiteral("adres"), QStringLiteral("notlar2")));
    QCOMPARE(d.scalar(QStringLiteral("SELECT notlar FROM adres WHERE notlar IS NOT NULL")).toString(), QStringLiteral("Eski not ı"));
}

void TestSchemaSteps::longMailAddressesSurviveTheWidening()
{
    // Written when the field was 45 wide; the address is longer.
    writeLayout(agenda(), QStringLiteral("before7"));
    Database d = Database::open(agenda());
    QVERIFY(vertup::runStep(d, vertup::Step::Update7, handshake(), true));
    // email and email2 are both 255 wide, the long address reads back unchanged, and no temporary
    // field is left behind.
    QCOMPARE(d.tableDef(QStringLiteral("adres")).field(QStringLiteral("email"))->effectiveSize(), 255);
    QCOMPARE(d.tableDef(QStringLiteral("adres")).field(QStringLiteral("email2"))->effectiveSize(), 255);
    QCOMPARE(d.scalar(QStringLiteral("SELECT email FROM adres WHERE email IS NOT NULL")).toString(), kLongMail);
    QVERIFY(!d.hasField(QStringLiteral("adres"), QStringLiteral("email1tmp")));
    // Again: nothing to do.
    QVERIFY(!vertup::runStep(d, vertup::Step::Update7, handshake(), false));

    // A file that had the widening: update 7 again keeps a long address whole.
    const QString other = home->path(QStringLiteral("alti.mdb"));
    writeLayout(other, QStringLiteral("six"));
    Database six = Database::open(other);
    // 150 + 13 = 163 characters, longer than 45. Both adres rows get it in both fields, and both
    // must still match after update 7.
    const QString longer = QString(150, QLatin1Char('a')) + QStringLiteral("@ornek.com.tr");
    six.execute(QStringLiteral("UPDATE adres SET email = ?, email2 = ?"), {longer, longer});
    vertup::runStep(six, vertup::Step::Update7, handshake(), true);
    QCOMPARE(six.scalar(QStringLiteral("SELECT count(*) FROM adres WHERE email = ?1 AND email2 = ?1"), {longer}).toInt(), 2);
}

void TestSchemaSteps::purchasesAreMergedOnce()
{
    // A current file keeps its old purchases table after the merge.
    writeLayout(agenda(), QStringLiteral("six"));
    Database d = Database::open(agenda());
    // The purchases are copied into the sales by hand, as an earlier merge would have done, with
    // adet read as "-10,-20,+5".
    d.execute(QStringLiteral("UPDATE satis SET yer = '-'"));
    d.execute(QStringLiteral("UPDATE giris SET yer = '+'"));
    d.execute(QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, adet, tutar, yer) "
                             "SELECT tarih, ay, yil, stokkodu, adet, tutar, yer FROM giris"));
    const QString before = d.scalar(QStringLiteral("SELECT group_concat(yer || CAST(adet AS INTEGER), ',') FROM (SELECT yer, adet FROM satis ORDER BY rowid)")).toString();
    QCOMPARE(before, QStringLiteral("-10,-20,+5"));
    // Update 8 must not merge the purchases a second time: the same sequence must read back.
    vertup::runStep(d, vertup::Step::Update8, handshake(), true);
    QCOMPARE(d.scalar(QStringLiteral("SELECT group_concat(yer || CAST(adet AS INTEGER), ',') FROM (SELECT yer, adet FROM satis ORDER BY rowid)")).toString(), before);
}

void TestSchemaSteps::categoriesTheUserChoseStay()
{
    writeLayout(agenda(), QStringLiteral("six"));
    Database d = Database::open(agenda());
    // Row 1 chosen by the user though its text names a birthday; the rest Null.
    d.execute(QStringLiteral("UPDATE unutma SET kategori = 11 WHERE notlar = 'Ali doğum günü'"));
    d.execute(QStringLiteral("INSERT INTO unutkategori (imajno, kategori) VALUES (1, 'Kategori dışı'), (39, 'Bahçe')"));
    vertup::runStep(d, vertup::Step::Update8, handshake(), true);
    QCOMPARE(d.scalar(QStringLiteral("SELECT group_concat(kategori, ',') FROM (SELECT kategori FROM unutma ORDER BY rowid)")).toString(), QStringLiteral("11,3,4,1"));
    QCOMPARE(d.scalar(QStringLiteral("SELECT count(*) FROM unutkategori")).toInt(), 2);
    // A second run: nothing to do at all.
    QVERIFY(!vertup::runStep(d, vertup::Step::Update8, handshake(), false));
}

void TestSchemaSteps::authorityPasswordComesOverOnlyToAFileWithout_data()
{
    QTest::addColumn<QString>("inFile");     // OPT.yetsifre before: empty = Null
    QTest::addColumn<QString>("registry");   // "authority"/"password"
    QTest::addColumn<QString>("typedWorks"); // the password that opens afterwards; empty: stays Null
    const QString scrambled = core::scrambleRegistryPassword(QStringLiteral("gizli1"));
    QTest::newRow("scrambled into an empty file") << QString() << scrambled << "gizli1";
    QTest::newRow("digest into an empty file") << QString() << core::hashPassword(QStringLiteral("dgst")) << "dgst";
    QTest::newRow("the file keeps its own") << core::hashPassword(QStringLiteral("eski")) << scrambled << "eski";
    QTest::newRow("empty form") << QString() << core::scrambleRegistryPassword(QString()) << QString();
    QTest::newRow("digest of the empty text") << QString() << core::hashPassword(QString()) << QString();
    QTest::newRow("short scrambled text") << QString() << QStringLiteral("zA9#jk2Q7w!Lt") << QString();
    QTest::newRow("no registry value") << QString() << QString() << QString();
}

void TestSchemaSteps::authorityPasswordComesOverOnlyToAFileWithout()
{
    QFETCH(QString, inFile);
    QFETCH(QString, registry);
    QFETCH(QString, typedWorks);
    writeLayout(agenda(), QStringLiteral("six"));
    Database d = Database::open(agenda());
    // An empty text stands for Null.
    d.execute(QStringLiteral("UPDATE OPT SET yetsifre = ?"), {inFile.isEmpty() ? QVariant() : QVariant(inFile)});
    StepOptions o = handshake();
    o.registryAuthority = registry;
    vertup::runStep(d, vertup::Step::Update7, o, true);
    const QVariant stored = d.scalar(QStringLiteral("SELECT yetsifre FROM OPT"));
    // Either yetsifre stays Null, or it holds a digest that accepts the expected password. A value
    // already in the file must come out unchanged.
    if (typedWorks.isEmpty()) {
        QVERIFY(stored.isNull());
    } else {
        QVERIFY(core::isPasswordDigest(stored.toString()));
        QVERIFY(core::checkPassword(stored.toString(), typedWorks));
    }
    if (!inFile.isEmpty())
        QCOMPARE(stored.toString(), inFile);
}

void TestSchemaSteps::duplicateStockCodeStopsTheUpdate()
{
    // An older file whose stock codes lost their key, with one code twice.
    oldlayouts::Layout l = oldlayouts::before8();
    // Without the key, the second USD (written in lower case) can be inserted.
    oldlayouts::find(l, QStringLiteral("kodlar"))->primaryKey.clear();
    oldlayouts::write(agenda(), l);
    fill(agenda(), QStringLiteral("before8"));
    {
        Database d = Database::open(agenda());
        d.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, sira) VALUES ('usd', 16)"));
    }
    const QByteArray before = testkit::readFile(agenda());
    const UpdateResult r = vertup::updateAgenda(agenda(), handshake());
    QCOMPARE(r.outcome, UpdateResult::Outcome::Failed);
    QCOMPARE(r.errorNumber, int(db::DuplicateKey));
    // The reason must name the duplicate code, in any case, and the table.
    QVERIFY2(r.reason.contains(QStringLiteral("USD"), Qt::CaseInsensitive) && r.reason.contains(QStringLiteral("kodlar")),
             qPrintable(r.reason));
    QCOMPARE(testkit::readFile(agenda()), before);
    QCOMPARE(others(agenda()), QStringList());
}

void TestSchemaSteps::badFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number");
    QTest::newRow("missing") << "missing" << int(db::FileNotFound);
    QTest::newRow("not a database") << "text" << int(db::NotValidDatabase);
    QTest::newRow("no OPT") << "noopt" << int(db::NotValidDatabase);
    QTest::newRow("read-only folder") << "readonly" << int(db::ReadOnlyDatabase);
}

void TestSchemaSteps::badFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, number);
    // A folder of its own, so its permissions can be changed without affecting the home folder.
    const QString folder = home->path(QStringLiteral("kutu/"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("ajanda.mdb");
    if (kind == QLatin1String("text")) {
        QVERIFY(testkit::writeFile(path, "bir metin, veritabanı değil\n"));
    } else if (kind == QLatin1String("noopt")) {
        Database d = Database::create(path);
        d.execute(QStringLiteral("CREATE TABLE adres (birlestir TEXT(80))"));
    } else if (kind == QLatin1String("readonly")) {
        writeLayout(path, QStringLiteral("before8"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // If the folder stays writable, as it does for root, permissions are restored and the row
        // is skipped.
        if (QFileInfo(folder).isWritable() || ::geteuid() == 0) {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("the folder stays writable for this user");
        }
    }
    const QByteArray before = testkit::readFile(path);
    const UpdateResult r = vertup::updateAgenda(path, handshake());
    // Permissions are restored before the checks, because a failing QCOMPARE returns early and
    // would leave the folder unwritable.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.outcome, UpdateResult::Outcome::Failed);
    QCOMPARE(r.errorNumber, number);
    QVERIFY(r.reason.startsWith(QString::number(number)));
    if (kind == QLatin1String("missing")) {
        // A missing file must not be created, and the folder must stay empty.
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    } else {
        QCOMPARE(testkit::readFile(path), before);
        QCOMPARE(others(path), QStringList());
    }
}

void TestSchemaSteps::currentFileIsNotTouched()
{
    schema::createAgenda(agenda());
    const QByteArray before = testkit::readFile(agenda());
    // The modification time is checked as well as the contents, so even a write that changes
    // nothing would be caught.
    const QDateTime modified = QFileInfo(agenda()).lastModified();
    const UpdateResult r = vertup::updateAgenda(agenda(), handshake());
    QCOMPARE(r.outcome, UpdateResult::Outcome::NothingToDo);
    QCOMPARE(testkit::readFile(agenda()), before);
    QCOMPARE(QFileInfo(agenda()).lastModified(), modified);
    QCOMPARE(others(agenda()), QStringList());
}

QTEST_GUILESS_MAIN(TestSchemaSteps)
#include "test_schemasteps.moc"
