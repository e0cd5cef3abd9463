// "Veri Al" without its window: every kind transferred, twice; the keyed
// tables gaining only what they lack, the stock pairing, numbers after the
// open agenda's highest; a failure injected after every table, a source
// lacking a field, of another version or no agenda at all, each leaving
// both files as they were.
#include "core/AppState.h"
#include "core/schema/AgendaSchema.h"
#include "engine/DbError.h"
#include "support/AgendaFixture.h"
#include "tools/DataTransfer.h"
#include "vertup/Updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

#include <optional>

using namespace ajanda;
using tools::RecordKind;

namespace {

// Hashes the whole file with SHA-256 so a test can show that a file was left byte for byte as it
// was. A file that cannot be opened, such as the never-created path in the "missing" case of
// badSources, yields an empty array both before and after, so the comparison still holds.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Counts the rows of one table through db.scalar. The table name is joined into the SQL text as it
// stands, and every caller here passes a fixed agenda table name.
int count(const db::Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// Builds the source agenda in one transaction. Many of its keys match fillTarget's keys only when
// letter case is ignored, so the transfer tests can tell which rows are matched, which are kept
// and which are added.
void fillSource(const db::Database& db)
{
    auto tx = db.transaction();
    db.execute(QStringLiteral("INSERT INTO adres (birlestir, adi) VALUES ('AHMET', 'kaynak')"));
    db.execute(QStringLiteral("INSERT INTO adres (birlestir, adi) VALUES ('MEHMET', 'kaynak')"));
    db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar) VALUES ('2001-03-05', '10:00', 'ara')"));
    db.execute(QStringLiteral("INSERT INTO masrafadi (masrafadi, gidgrup) VALUES ('Kira', 'EV')"));
    // This row is inserted before the cheaper expense although it is dated a day later.
    // keyedTablesGainOnlyWhatTheyLack expects "5.0,100.0" in rowid order, which shows that
    // expenses are written by date and not in source order.
    db.execute(QStringLiteral("INSERT INTO masraf (tarih, ay, yil, masrafadi, gider) VALUES "
                              "('2001-03-06', '3', '2001', 'Kira', 100)"));
    db.execute(QStringLiteral("INSERT INTO masraf (tarih, ay, yil, masrafadi, gider) VALUES "
                              "('2001-03-05', '3', '2001', 'GENEL', 5)"));
    db.execute(QStringLiteral("INSERT INTO geliradi (geliradi) VALUES ('Maaş')"));
    db.execute(QStringLiteral("INSERT INTO gelir (tarih, ay, yil, geliradi, gelir) VALUES "
                              "('2001-03-05', '3', '2001', 'Maaş', 900)"));
    db.execute(QStringLiteral("INSERT INTO cari (adi, stokkodu) VALUES ('Ali', 'TL')"));
    db.execute(QStringLiteral("INSERT INTO cek (ceksenet, adi, stokkodu, yer) VALUES ('C', 'Veli', 'TL', '+')"));
    db.execute(QStringLiteral("INSERT INTO banka (banka, stokkodu) VALUES ('Ziraat', 'TL')"));
    // The limit column is quoted because LIMIT is an SQL keyword. Card '1111' also exists in the
    // target, so only '2222' is new, and its limit, left empty here, must still be Null after the
    // transfer.
    db.execute(QStringLiteral("INSERT INTO kartlar (kartno, kartcins, \"limit\") VALUES ('1111', 'VISA', 500)"));
    db.execute(QStringLiteral("INSERT INTO kartlar (kartno, kartcins) VALUES ('2222', 'MASTER')"));
    db.execute(QStringLiteral("INSERT INTO kredi (kartno, kartcins) VALUES ('1111', 'VISA')"));
    // USD is updated rather than inserted, because createAgenda already made it. Against the
    // target's USD (stok 1, miktar 5), the transfer gives stok 1+7 = 8, keeps miktar at 5 because
    // it is not empty, and fills the empty al with 2.
    db.execute(QStringLiteral("UPDATE kodlar SET stok = 7, miktar = 1, al = 2, sat = 3 WHERE stokkodu = 'USD'"));
    // DM's miktar of 8 fills the target's DM, whose miktar fillTarget leaves untouched, so
    // stocksArePairedAndAdded expects 8.
    db.execute(QStringLiteral("UPDATE kodlar SET stok = 2, miktar = 8 WHERE stokkodu = 'DM'"));
    // ALTIN has no counterpart in the target, so it is copied whole, tur 'M' included. Its sira of
    // 15 becomes 32, after the target's GUMUS at 31. A second transfer finds it by code and adds
    // stok 4 again, giving 8.
    db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, tur) VALUES ('ALTIN', 'Altın', 15, 4, 'M')"));
    // Lower-case 'gumus' pairs with the target's 'GUMUS' (sira 31) and not with 'GÜMÜŞ' (sira 30),
    // because u and ü stay distinct under Turkish case folding. Stok becomes 1+3 = 4 and the empty
    // al takes 9, while sira 30 keeps stok 1.
    db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok, al) VALUES ('gumus', 'Gümüş', 16, 3, 9)"));
    db.execute(QStringLiteral("INSERT INTO satis (tarih, ay, yil, stokkodu, adet) VALUES ('2001-03-05', '3', '2001', 'USD', 7)"));
    // This is the single cash entry of 50. After two Cash transfers everyKindTwice expects a cash
    // balance of 2 × 50 = 100.
    db.execute(QStringLiteral("INSERT INTO kasa (tarih, giren, aciklama) VALUES ('2001-03-05', 50, 'kaynak')"));
    db.execute(QStringLiteral("INSERT INTO doviz (tarih, USD) VALUES ('2001-03-05', 1.5)"));
    tx.commit();
}

// The open agenda has some of the same keys already.
void fillTarget(const db::Database& db)
{
    auto tx = db.transaction();
    // Lower-case 'ahmet' is taken as the source's 'AHMET', so after a transfer adres holds 2 rows
    // and this row keeps adi 'hedef'.
    db.execute(QStringLiteral("INSERT INTO adres (birlestir, adi) VALUES ('ahmet', 'hedef')"));
    // Sets otonumara to 40 on the only address row, so any number the transfer gives a new address
    // must be above 40.
    db.execute(QStringLiteral("UPDATE adres SET otonumara = 40"));
    // With a dotted capital İ, 'KİRA' equals the source's 'Kira' only under Turkish case rules,
    // and this row must keep gidgrup 'HEDEF'.
    db.execute(QStringLiteral("INSERT INTO masrafadi (masrafadi, gidgrup) VALUES ('KİRA', 'HEDEF')"));
    // This card has the same number as the source's first card but a different kartcins, and the
    // transfer must keep that kartcins.
    db.execute(QStringLiteral("INSERT INTO kartlar (kartno, kartcins) VALUES ('1111', 'HEDEF')"));
    db.execute(QStringLiteral("UPDATE kodlar SET stok = 1, miktar = 5 WHERE stokkodu = 'USD'"));
    // These two codes differ only in Turkish letters, which tests whether pairing by code tells ü
    // from u. GUMUS at 31 also sets where ALTIN is numbered.
    db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok) VALUES ('GÜMÜŞ', 'Hedef', 30, 1)"));
    db.execute(QStringLiteral("INSERT INTO kodlar (stokkodu, cinsi, sira, stok) VALUES ('GUMUS', 'Hedef', 31, 1)"));
    tx.commit();
}

// Runs a single-value query on core::app().jetDatabase, the connection the checks below read the
// open agenda through.
QVariant value(const QString& sql) { return core::app().jetDatabase.scalar(sql); }

} // namespace

// init gives each test a fresh target agenda and source file, and cleanup tears them down, so no
// test sees another test's transfers.
class TestDataTransfer : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Path of the source agenda file, which init creates and fills under the fixture's home.
    QString source;
    // Counts calls to the closeAllWindows hook; everyKindTwice expects one call per transfer.
    int closed = 0;
    // Answers handed to confirmUpdate, one per question in queue order. Once the queue is empty,
    // every later question is answered no.
    QList<bool> updateAnswers;

    // The lambdas capture this, so the hooks are valid only while this test object lives. Each
    // runTransfer call gets a fresh set.
    tools::TransferHooks hooks()
    {
        tools::TransferHooks h;
        h.closeAllWindows = [this] { ++closed; };
        h.confirmUpdate = [this] { return updateAnswers.isEmpty() ? false : updateAnswers.takeFirst(); };
        return h;
    }

    // Snapshot of the open agenda, used to compare before and after a transfer. It holds fifteen
    // row counts in a fixed order, then every kodlar stok joined into one string, so a changed
    // stock amount shows even when no row count changes.
    QStringList tableCounts()
    {
        QStringList out;
        for (const char* t : {"adres", "unutma", "masraf", "masrafadi", "gelir", "geliradi", "cari", "cek", "banka",
                              "kartlar", "kredi", "kodlar", "satis", "kasa", "doviz"})
            out << QString::number(count(core::app().jetDatabase, QLatin1String(t)));
        out << value(QStringLiteral("SELECT group_concat(stok) FROM kodlar")).toString();
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // The target is written first by fillTarget; the source is then created as a separate
        // agenda file.
        fx.emplace();
        fillTarget(fx->db());
        source = fx->home().path(QStringLiteral("kaynak/eski.mdb"));
        // The kaynak folder is made first so that createAgenda can write the file inside it.
        QDir().mkpath(QFileInfo(source).absolutePath());
        schema::createAgenda(source);
        // The Database returned by open is a temporary, so it lives only until the end of this
        // statement, before any transfer runs.
        fillSource(db::Database::open(source));
        closed = 0;
        updateAnswers.clear();
    }
    void cleanup()
    {
        // The transfer and update hooks are set through free functions rather than on the fixture.
        // Clearing them keeps a throwing hook from reaching the next test.
        tools::setTransferHook({});
        vertup::setUpdateHook({});
        fx.reset();
    }

    void everyKindTwice_data();
    void everyKindTwice();
    void stocksArePairedAndAdded();
    void keyedTablesGainOnlyWhatTheyLack();
    void allKindsInOneGo();
    void failureAfterAnyTableChangesNothing_data();
    void failureAfterAnyTableChangesNothing();
    void badSources_data();
    void badSources();
    void otherVersion();
    void otherVersionWhoseUpdateFails();
};

// Each row names a kind, one table it fills, and that table's row count after one transfer and
// after two. Keyed tables (adres, masrafadi, geliradi, kartlar, kodlar) keep their count the
// second time because nothing is missing any more. Movement tables gain the source rows again, for
// example masraf 2 then 4.
void TestDataTransfer::everyKindTwice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("first");  // rows of `table` after one transfer
    QTest::addColumn<int>("second"); // and after two
    QTest::newRow("addresses") << int(RecordKind::Addresses) << "adres" << 2 << 2;
    QTest::newRow("reminders") << int(RecordKind::Reminders) << "unutma" << 1 << 2;
    QTest::newRow("expenses") << int(RecordKind::Expenses) << "masraf" << 2 << 4;
    QTest::newRow("expense names") << int(RecordKind::Expenses) << "masrafadi" << 2 << 2;
    QTest::newRow("incomes") << int(RecordKind::Incomes) << "gelir" << 1 << 2;
    QTest::newRow("income names") << int(RecordKind::Incomes) << "geliradi" << 2 << 2;
    QTest::newRow("accounts") << int(RecordKind::Accounts) << "cari" << 1 << 2;
    QTest::newRow("cheques") << int(RecordKind::Cheques) << "cek" << 1 << 2;
    QTest::newRow("banks") << int(RecordKind::Banks) << "banka" << 1 << 2;
    QTest::newRow("cards") << int(RecordKind::Cards) << "kartlar" << 2 << 2;
    QTest::newRow("card movements") << int(RecordKind::Cards) << "kredi" << 1 << 2;
    // kodlar has 17 rows after the first run and still 17 after the second, because ALTIN, added
    // the first time, is matched by code the second time.
    QTest::newRow("stock codes") << int(RecordKind::Stocks) << "kodlar" << 17 << 17;
    QTest::newRow("stock movements") << int(RecordKind::Stocks) << "satis" << 1 << 2;
    QTest::newRow("cash") << int(RecordKind::Cash) << "kasa" << 1 << 2;
    QTest::newRow("rates") << int(RecordKind::Rates) << "doviz" << 1 << 2;
}

void TestDataTransfer::everyKindTwice()
{
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(int, first);
    QFETCH(int, second);
    // Hashed before the first run, so the last checks can show that two transfers left the source
    // file unchanged.
    const QByteArray sourceHash = fileHash(source);
    // A set with only one kind, so only that kind's tables are written.
    const tools::KindSet kinds{RecordKind(kind)};
    QVERIFY(tools::runTransfer(source, kinds, hooks()));
    QCOMPARE(fx->messages().lastText(), tools::transferDoneText());
    QCOMPARE(count(fx->db(), table), first);
    QVERIFY(tools::runTransfer(source, kinds, hooks()));
    QCOMPARE(count(fx->db(), table), second);
    QCOMPARE(fileHash(source), sourceHash);
    // closeAllWindows ran once in each of the two transfers.
    QCOMPARE(closed, 2);
    // agendaSwitching must be false again once the transfer returns.
    QVERIFY(!core::app().agendaSwitching);
    // Only Cash is checked for a derived figure: two transfers of the single entry of 50 give 100.
    if (kind == int(RecordKind::Cash))
        QCOMPARE(schema::cashBalance(fx->db()), 100.0);
}

// The expected values are traced from fillSource and fillTarget. USD gets stok 1+7 = 8, keeps the
// target's miktar of 5, and fills its empty al with 2. The second run adds 7 again for 15 and
// gives ALTIN 4+4 = 8, while the row count stays at 17.
void TestDataTransfer::stocksArePairedAndAdded()
{
    QVERIFY(tools::runTransfer(source, {RecordKind::Stocks}, hooks()));
    // The first fourteen by position: stock added, empty values filled.
    QCOMPARE(value(QStringLiteral("SELECT stok FROM kodlar WHERE stokkodu = 'USD'")).toDouble(), 8.0);
    QCOMPARE(value(QStringLiteral("SELECT miktar FROM kodlar WHERE stokkodu = 'USD'")).toDouble(), 5.0);
    QCOMPARE(value(QStringLiteral("SELECT al FROM kodlar WHERE stokkodu = 'USD'")).toDouble(), 2.0);
    QCOMPARE(value(QStringLiteral("SELECT miktar FROM kodlar WHERE stokkodu = 'DM'")).toDouble(), 8.0);
    // Further codes by code, letter case ignored the Turkish way.
    QCOMPARE(value(QStringLiteral("SELECT stok FROM kodlar WHERE cinsi = 'Hedef' AND sira = 31")).toDouble(), 4.0);
    QCOMPARE(value(QStringLiteral("SELECT al FROM kodlar WHERE sira = 31")).toDouble(), 9.0);
    QCOMPARE(value(QStringLiteral("SELECT stok FROM kodlar WHERE sira = 30")).toDouble(), 1.0);
    // A missing code comes after the open agenda's last one, whole.
    QCOMPARE(value(QStringLiteral("SELECT sira FROM kodlar WHERE stokkodu = 'ALTIN'")).toInt(), 32);
    QCOMPARE(value(QStringLiteral("SELECT tur FROM kodlar WHERE stokkodu = 'ALTIN'")).toString(), QStringLiteral("M"));
    // Twice doubles the stock of matching items.
    QVERIFY(tools::runTransfer(source, {RecordKind::Stocks}, hooks()));
    QCOMPARE(value(QStringLiteral("SELECT stok FROM kodlar WHERE stokkodu = 'USD'")).toDouble(), 15.0);
    QCOMPARE(value(QStringLiteral("SELECT stok FROM kodlar WHERE stokkodu = 'ALTIN'")).toDouble(), 8.0);
    QCOMPARE(count(fx->db(), QStringLiteral("kodlar")), 17);
}

// Three kinds go through in one run. Target rows whose key matches a source row the Turkish
// case-insensitive way ('ahmet'/'AHMET', 'KİRA'/'Kira', card 1111) keep their own values; only
// source rows with no match are added.
void TestDataTransfer::keyedTablesGainOnlyWhatTheyLack()
{
    QVERIFY(tools::runTransfer(source, {RecordKind::Addresses, RecordKind::Expenses, RecordKind::Cards}, hooks()));
    // The open agenda's own records stay as they are.
    QCOMPARE(value(QStringLiteral("SELECT adi FROM adres WHERE birlestir = 'AHMET'")).toString(), QStringLiteral("hedef"));
    QCOMPARE(value(QStringLiteral("SELECT gidgrup FROM masrafadi WHERE masrafadi = 'kira'")).toString(),
             QStringLiteral("HEDEF"));
    QCOMPARE(value(QStringLiteral("SELECT kartcins FROM kartlar WHERE kartno = '1111'")).toString(), QStringLiteral("HEDEF"));
    // Card 2222 is new and must arrive with its limit Null, as it is in the source.
    QCOMPARE(value(QStringLiteral("SELECT \"limit\" FROM kartlar WHERE kartno = '2222'")).isNull(), true);
    // New address numbers follow the open agenda's highest.
    QVERIFY(value(QStringLiteral("SELECT otonumara FROM adres WHERE birlestir = 'MEHMET'")).toInt() > 40);
    // Expenses in date order, with their item names.
    QCOMPARE(value(QStringLiteral("SELECT group_concat(gider) FROM (SELECT gider FROM masraf ORDER BY rowid)")).toString(),
             QStringLiteral("5.0,100.0"));
}

void TestDataTransfer::allKindsInOneGo()
{
    const QByteArray sourceHash = fileHash(source);
    QVERIFY(tools::runTransfer(source, tools::transferableKinds(), hooks()));
    // The expected counts follow tableCounts' order: adres 2, unutma 1, masraf 2, masrafadi 2,
    // gelir 1, geliradi 2, cari 1, cek 1, banka 1, kartlar 2, kredi 1, kodlar 17, satis 1, kasa 1,
    // doviz 1. mid(0, 15) leaves out the stok string.
    QCOMPARE(tableCounts().mid(0, 15),
             QStringList({"2", "1", "2", "2", "1", "2", "1", "1", "1", "2", "1", "17", "1", "1", "1"}));
    QCOMPARE(fileHash(source), sourceHash);
    // Nothing of the source is kept attached.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM pragma_database_list")).toInt(), 1);
}

// Each row names the stage after which the transfer hook throws. There is one stage per table
// written, plus before-commit, which is reached once every table is done. The "transfer:" prefix
// matches the stage strings the hook receives.
void TestDataTransfer::failureAfterAnyTableChangesNothing_data()
{
    QTest::addColumn<QString>("failAt");
    for (const char* t : {"kodlar", "satis", "masrafadi", "masraf", "geliradi", "gelir", "cari", "cek", "banka",
                          "kartlar", "kredi", "kasa", "adres", "doviz", "unutma", "before-commit"})
        QTest::newRow(t) << QStringLiteral("transfer:") + QLatin1String(t);
}

void TestDataTransfer::failureAfterAnyTableChangesNothing()
{
    QFETCH(QString, failAt);
    const QByteArray sourceHash = fileHash(source);
    const QStringList before = tableCounts();
    // The hook is called with each stage name. Throwing DbError at the chosen stage breaks off the
    // transfer there. The lambda captures a copy of failAt.
    tools::setTransferHook([failAt](const QString& s) {
        if (s == failAt)
            throw db::DbError(db::GeneralFailure, QStringLiteral("deneme"));
    });
    QVERIFY(!tools::runTransfer(source, tools::transferableKinds(), hooks()));
    // The failure message must carry the thrown text "deneme" after the general error heading.
    QCOMPARE(fx->messages().lastText(), QStringLiteral("Bir sorun oluştu...\n\n3000 deneme"));
    // The done text must not appear anywhere in the message log, not only as the last message.
    for (const auto& e : fx->messages().messages())
        QVERIFY(e.text != tools::transferDoneText());
    // The whole snapshot, stock amounts included, must equal the one taken before, so the tables
    // written before the failure were rolled back.
    QCOMPARE(tableCounts(), before);
    QCOMPARE(fileHash(source), sourceHash);
    QVERIFY(!core::app().agendaSwitching);
    // The source is detached even on failure, so only the main database is listed.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM pragma_database_list")).toInt(), 1);
}

// Each row sets up one bad source through a tag that badSources handles, and gives the expected
// start of the last message.
void TestDataTransfer::badSources_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    // A missing field and a missing table are both reported with the same older-source text.
    QTest::newRow("missing a field") << "field" << tools::olderSourceText();
    QTest::newRow("missing a table") << "table" << tools::olderSourceText();
    QTest::newRow("not .mdb") << "txt" << "Lütfen sadece Zeltrano Ajanda veritabanlarından (.mdb) birini seçin.";
    QTest::newRow("text file named .mdb") << "text" << "Açmaya çalıştığınız dosya geçerli";
    QTest::newRow("another program's file") << "foreign" << "Açmaya çalıştığınız dosya geçerli";
    QTest::newRow("the open agenda") << "self" << "Bu dosya zaten açık...";
    QTest::newRow("missing file") << "missing" << "Bir sorun oluştu...\n\n3024";
    QTest::newRow("nothing ticked") << "none" << "Aktarılacak dosya veya dosyaları işaretlemediniz...";
}

void TestDataTransfer::badSources()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // By default the prepared source and every kind are used; each branch below spoils one of the
    // two.
    QString path = source;
    tools::KindSet kinds = tools::transferableKinds();
    if (kind == QLatin1String("field")) {
        // Drops banka.aciklama from the source. The hash is taken after this, so the test checks
        // the spoiled file against itself.
        db::Database::open(source).execute(QStringLiteral("ALTER TABLE banka DROP COLUMN aciklama"));
    } else if (kind == QLatin1String("table")) {
        db::Database::open(source).execute(QStringLiteral("DROP TABLE doviz"));
    } else if (kind == QLatin1String("txt")) {
        path = fx->home().path(QStringLiteral("kaynak/eski.txt"));
        // The same agenda contents under a .txt name, which is rejected by its extension.
        QFile::copy(source, path);
    } else if (kind == QLatin1String("text")) {
        path = fx->home().path(QStringLiteral("kaynak/metin.mdb"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // f is closed when this block ends, so the bytes are on disk before fileHash reads them.
        f.write("metin\n");
    } else if (kind == QLatin1String("foreign")) {
        path = fx->home().path(QStringLiteral("kaynak/baska.mdb"));
        // A valid database that holds only an unrelated table.
        db::Database::create(path).execute(QStringLiteral("CREATE TABLE musteri (ad TEXT)"));
    } else if (kind == QLatin1String("self")) {
        // The fixture's own open agenda is given as the source.
        path = fx->agendaPath();
    } else if (kind == QLatin1String("missing")) {
        // This path is never created, so its hash is empty before and after.
        path = fx->home().path(QStringLiteral("kaynak/yok.mdb"));
    } else if (kind == QLatin1String("none")) {
        // A valid source with no kind ticked.
        kinds.clear();
    }
    // Taken after the setup above, so each case checks that the transfer leaves the prepared file
    // as it was.
    const QByteArray sourceHash = fileHash(path);
    const QStringList before = tableCounts();
    QVERIFY(!tools::runTransfer(path, kinds, hooks()));
    // startsWith is used because some messages go on after the expected prefix. QVERIFY2 prints
    // the actual text on failure.
    QVERIFY2(fx->messages().lastText().startsWith(text), qPrintable(fx->messages().lastText()));
    QCOMPARE(tableCounts(), before);
    QCOMPARE(fileHash(path), sourceHash);
}

void TestDataTransfer::otherVersion()
{
    // Changing VER4 in the source's OPT row makes it an agenda of another version, which brings up
    // the confirmUpdate question.
    db::Database::open(source).execute(QStringLiteral("UPDATE OPT SET VER4 = '5'"));
    const QByteArray sourceHash = fileHash(source);
    const QStringList before = tableCounts();
    // The listings include hidden files, so a copy or journal left behind in the source folder or
    // the app directory would show.
    const QStringList folder = QDir(QFileInfo(source).absolutePath()).entryList(QDir::Files | QDir::Hidden);
    const QStringList mine = QDir(fx->home().appDir()).entryList(QDir::Files | QDir::Hidden);

    // With the single answer no, the transfer stops and the target tables stay as they were.
    updateAnswers = {false};
    QVERIFY(!tools::runTransfer(source, tools::transferableKinds(), hooks()));
    QCOMPARE(tableCounts(), before);

    // Yes: a copy is brought up to date and read; the source never changes.
    updateAnswers = {true};
    // Only Reminders is transferred, and its one source row must arrive.
    QVERIFY(tools::runTransfer(source, {RecordKind::Reminders}, hooks()));
    QCOMPARE(count(fx->db(), QStringLiteral("unutma")), 1);
    QCOMPARE(fileHash(source), sourceHash);
    QCOMPARE(QDir(QFileInfo(source).absolutePath()).entryList(QDir::Files | QDir::Hidden), folder);
    QCOMPARE(QDir(fx->home().appDir()).entryList(QDir::Files | QDir::Hidden), mine);
}

void TestDataTransfer::otherVersionWhoseUpdateFails()
{
    db::Database::open(source).execute(QStringLiteral("UPDATE OPT SET VER4 = '5'"));
    const QByteArray sourceHash = fileHash(source);
    const QStringList before = tableCounts();
    const QStringList mine = QDir(fx->home().appDir()).entryList(QDir::Files | QDir::Hidden);
    // The update hook throws at the "vertup:updated" stage, so the failure comes after the
    // temporary copy was made and updated.
    vertup::setUpdateHook([](const QString& stage) {
        if (stage == QLatin1String("vertup:updated"))
            throw db::DbError(db::GeneralFailure, QStringLiteral("deneme"));
    });
    // The answer is yes to the update, so the failing update path is reached.
    updateAnswers = {true};
    QVERIFY(!tools::runTransfer(source, tools::transferableKinds(), hooks()));
    QVERIFY2(fx->messages().lastText().startsWith(QStringLiteral("Bir sorun oluştu...")),
             qPrintable(fx->messages().lastText()));
    QCOMPARE(tableCounts(), before);
    QCOMPARE(fileHash(source), sourceHash);
    // The temporary copy is gone.
    QCOMPARE(QDir(fx->home().appDir()).entryList(QDir::Files | QDir::Hidden), mine);
    QVERIFY(!core::app().agendaSwitching);
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestDataTransfer)
#include "test_datatransfer.moc"
