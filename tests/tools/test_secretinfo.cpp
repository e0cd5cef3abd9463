// The secret information without its window: the password set, entered
// wrongly and rightly, changed (and a change failing midway); older plain
// passwords and plain rows; records saved, overwritten, deleted and looked
// up; altered values, a missing or damaged key; the agenda file's raw
// bytes searched for what was saved; and the clearing used by other pages.
#include "core/Passwords.h"
#include "engine/DbError.h"
#include "support/AgendaFixture.h"
#include "tools/SecretInfo.h"

#include <QtTest>

#include <optional>

using namespace ajanda;
using tools::SecretInfo;
using tools::SecretRecord;

namespace {

// Builds a record from a title and up to kSecretFieldCount values, in order. Extra values are
// dropped, and fields not given stay as a default SecretRecord leaves them; for example, {"x"}
// fills only fields[0].
SecretRecord record(const QString& title, const QStringList& fields)
{
    SecretRecord r;
    r.title = title;
    for (int i = 0; i < fields.size() && i < tools::kSecretFieldCount; ++i)
        r.fields[size_t(i)] = fields[i];
    return r;
}

// Reads one OPT column from the row that scalar returns. The column name is spliced into the SQL
// unquoted, and every caller passes a fixed column name.
QVariant opt(const db::Database& db, const char* field)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM OPT").arg(QLatin1String(field)));
}

} // namespace

// init gives each test a fresh agenda. A second SecretInfo on the same database shows what was
// really stored, rather than what one instance holds in memory.
class TestSecretInfo : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

    // The agenda file's bytes, after every commit has reached it.
    QByteArray rawFile()
    {
        // Checkpoints the write-ahead log into the main file. Without it, recently committed
        // values could sit only in the -wal file, and the searches for absent clear text would
        // pass without proving anything.
        fx->db().execute(QStringLiteral("PRAGMA wal_checkpoint"));
        return testkit::readFile(fx->agendaPath());
    }

private Q_SLOTS:
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    // A password is accepted with one to ten characters. The empty text, a single space and an
    // inner space all fail. Turkish letters count as one character each, so "şifreĞİ" (7) passes,
    // "0123456789" (10) passes, and one more character fails.
    void passwordRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a space") << " " << false;
        QTest::newRow("inner space") << "ab cd" << false;
        QTest::newRow("one") << "x" << true;
        QTest::newRow("ten") << "0123456789" << true;
        QTest::newRow("eleven") << "0123456789a" << false;
        QTest::newRow("Turkish letters") << "şifreĞİ" << true;
    }
    void passwordRules()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QCOMPARE(SecretInfo::acceptablePassword(typed), ok);
    }

    // First time, then wrong and right entries in a fresh store; the digest
    // and the key text are stored, never the typed password.
    void firstPasswordThenEntry()
    {
        SecretInfo s(fx->db());
        // A fresh store with no password opens in FirstTime mode, and unlock then refuses any
        // text.
        QCOMPARE(s.mode(), SecretInfo::Mode::FirstTime);
        QVERIFY(!s.isUnlocked());
        QCOMPARE(s.unlock(QStringLiteral("gizli1")), SecretInfo::Unlock::WrongPassword);
        // setFirstPassword stores the digest and the key text, and leaves this instance unlocked.
        s.setFirstPassword(QStringLiteral("gizli1"));
        QVERIFY(s.isUnlocked()); // admitted without typing it again
        const QString digest = opt(fx->db(), "sifre").toString();
        QVERIFY(core::isPasswordDigest(digest));
        const QString keyText = opt(fx->db(), "anahtar").toString();
        QVERIFY(!keyText.isEmpty());
        // The key text must fit in 255 characters; on failure the message prints its actual
        // length.
        QVERIFY2(keyText.size() <= 255, qPrintable(QString::number(keyText.size())));
        QVERIFY(!keyText.contains(QLatin1String("gizli1")));
        s.save(record(QStringLiteral("Banka"), {QStringLiteral("Hesap-AAA")}));

        // A second instance reads the stored digest, so it is in Entry mode and starts locked.
        SecretInfo again(fx->db());
        QCOMPARE(again.mode(), SecretInfo::Mode::Entry);
        // These are near misses: empty, changed case, one character short, one extra, and a
        // leading space. None of them is trimmed or case-folded into a match.
        for (const char* wrong : {"", "Gizli1", "gizli", "gizli12", " gizli1"})
            QCOMPARE(again.unlock(QString::fromUtf8(wrong)), SecretInfo::Unlock::WrongPassword);
        QVERIFY(!again.isUnlocked());
        // A lookup while locked throws SecretError rather than returning nothing.
        QVERIFY_THROWS_EXCEPTION(tools::SecretError, again.find(QStringLiteral("Banka")));
        QCOMPARE(again.unlock(QStringLiteral("gizli1")), SecretInfo::Unlock::Opened);
        // The record saved by the first instance opens after the second instance's unlock.
        QCOMPARE(again.find(QStringLiteral("Banka"))->fields[0], QStringLiteral("Hesap-AAA"));
        QCOMPARE(opt(fx->db(), "sifre").toString(), digest); // nothing rewritten
        QCOMPARE(opt(fx->db(), "anahtar").toString(), keyText);
        again.lock();
        QVERIFY(!again.isUnlocked());
    }

    // The raw bytes of the file show the titles and none of the contents.
    void fileHoldsNoClearText()
    {
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("pw"));
        // Fields 0 to 3 and field 7 are filled, and fields 4 to 6 are left empty.
        s.save(record(QStringLiteral("Başlık-Görünür"),
                      {QStringLiteral("HesapAdiXYZ"), QStringLiteral("TR330006100519786457841326"),
                       QStringLiteral("kullanici_qwe"), QStringLiteral("SifreDegeri!42"), {}, {}, {},
                       QStringLiteral("Uzun gizli not metni burada")}));
        // The second record repeats the same value in field 1, so the stored forms of the two
        // records can be compared below.
        s.save(record(QStringLiteral("İkinci"), {QStringLiteral("ikinciDeger"), QStringLiteral("TR330006100519786457841326")}));
        const QByteArray raw = rawFile();
        // The title is stored in clear. Finding it shows that rawFile really sees saved rows, so
        // the absences checked below mean something.
        QVERIFY(raw.contains(QStringLiteral("Başlık-Görünür").toUtf8()));
        // Each value is checked on its own, so a failure names the one that was found.
        for (const char* secret : {"HesapAdiXYZ", "TR330006100519786457841326", "kullanici_qwe", "SifreDegeri!42",
                                   "Uzun gizli not", "ikinciDeger"})
            QVERIFY2(!raw.contains(secret), secret);
        // The same text in two records seals differently (a fresh nonce each).
        const QString a = fx->db().scalar(QStringLiteral("SELECT gizlinot1 FROM gizlinot WHERE gizli = ?"),
                                          {QStringLiteral("Başlık-Görünür")}).toString();
        // a and b are the stored field 1 of each record, and both hold the same clear text.
        const QString b =
            fx->db().scalar(QStringLiteral("SELECT gizlinot1 FROM gizlinot WHERE gizli = ?"), {QStringLiteral("İkinci")}).toString();
        QVERIFY(tools::secretcrypto::isSealed(a));
        QVERIFY(a != b);
    }

    // Changing re-wraps the key: the records stay readable under the new
    // password, the old one no longer opens, and the rows are not touched.
    void changeKeepsRecords()
    {
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("eski"));
        s.save(record(QStringLiteral("Kart"), {QStringLiteral("1234"), {}, {}, {}, {}, {}, {}, QStringLiteral("not")}));
        // The sealed field 0 before the change. It must be exactly the same afterwards, because
        // only the key text is rewritten.
        const QString before = fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot")).toString();
        s.changePassword(QStringLiteral("yeni"));
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot")).toString(), before);

        // A new instance checks the stored state: the old password now fails, and the new one
        // opens the same record, fields 0 and 7 included.
        SecretInfo other(fx->db());
        QCOMPARE(other.unlock(QStringLiteral("eski")), SecretInfo::Unlock::WrongPassword);
        QCOMPARE(other.unlock(QStringLiteral("yeni")), SecretInfo::Unlock::Opened);
        const auto r = other.find(QStringLiteral("Kart"));
        QVERIFY(r);
        QCOMPARE(r->fields[0], QStringLiteral("1234"));
        QCOMPARE(r->fields[7], QStringLiteral("not"));
    }

    // A change that fails after the digest was written leaves the old
    // password and its key working: both are written in one transaction.
    void changeFailingMidway()
    {
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("eski"));
        s.save(record(QStringLiteral("Kart"), {QStringLiteral("1234")}));
        // The trigger aborts any UPDATE of OPT.anahtar, so the change fails after the digest was
        // written, and the transaction must undo that write.
        fx->db().execute(QStringLiteral("CREATE TRIGGER no_key BEFORE UPDATE OF anahtar ON OPT "
                                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        // The database error reaches the caller as DbError.
        QVERIFY_THROWS_EXCEPTION(db::DbError, s.changePassword(QStringLiteral("yeni")));
        // The trigger is dropped before going on, so later writes to the key are not blocked.
        fx->db().execute(QStringLiteral("DROP TRIGGER no_key"));
        // After the failed change, this instance stays unlocked and can still read records.
        QVERIFY(s.isUnlocked());
        QCOMPARE(s.find(QStringLiteral("Kart"))->fields[0], QStringLiteral("1234"));

        SecretInfo other(fx->db());
        // In the stored state, the new password does not open and the old one still does.
        QCOMPARE(other.unlock(QStringLiteral("yeni")), SecretInfo::Unlock::WrongPassword);
        QCOMPARE(other.unlock(QStringLiteral("eski")), SecretInfo::Unlock::Opened);
        QCOMPARE(other.find(QStringLiteral("Kart"))->fields[0], QStringLiteral("1234"));
    }

    // A file of an earlier version: the typed password in OPT.sifre and
    // rows in clear. The right entry stores the digest and a key and seals
    // the rows; the clear text is gone from the file.
    void olderPlainPasswordAndRows()
    {
        db::Database& db = fx->db();
        // Makes the file look like an earlier version: OPT.sifre holds the typed password itself,
        // and there is no key text.
        db.execute(QStringLiteral("UPDATE OPT SET sifre = ?, anahtar = NULL"), {QStringLiteral("eski12")});
        // A row in clear with fields 0, 3 and 7 set.
        db.execute(QStringLiteral("INSERT INTO gizlinot (gizli, gizlinot0, gizlinot3, gizlinot7) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("Eski kayıt"), QStringLiteral("EskiHesapQQQ"), QStringLiteral("EskiSifreWWW"),
                    QStringLiteral("Eski not metni ZZZ")});
        // A row whose field 1 is an empty string, not Null.
        db.execute(QStringLiteral("INSERT INTO gizlinot (gizli, gizlinot1) VALUES (?, ?)"),
                   {QStringLiteral("Boşluklu"), QStringLiteral("")});
        // This check shows that the clear value is in the file before unlocking.
        QVERIFY(rawFile().contains("EskiHesapQQQ"));

        SecretInfo s(db);
        QCOMPARE(s.mode(), SecretInfo::Mode::Entry);
        // A wrong entry leaves the plain password untouched.
        QCOMPARE(s.unlock(QStringLiteral("eski1")), SecretInfo::Unlock::WrongPassword);
        QCOMPARE(opt(db, "sifre").toString(), QStringLiteral("eski12"));
        // The right entry replaces the plain password with a digest, creates a key text and seals
        // the clear rows.
        QCOMPARE(s.unlock(QStringLiteral("eski12")), SecretInfo::Unlock::Opened);
        QVERIFY(core::isPasswordDigest(opt(db, "sifre").toString()));
        QVERIFY(!opt(db, "anahtar").isNull());
        const auto r = s.find(QStringLiteral("Eski kayıt"));
        QVERIFY(r);
        QCOMPARE(r->fields[0], QStringLiteral("EskiHesapQQQ"));
        QCOMPARE(r->fields[3], QStringLiteral("EskiSifreWWW"));
        QCOMPARE(r->fields[7], QStringLiteral("Eski not metni ZZZ"));
        // The empty string is written back as Null rather than sealed.
        QVERIFY(db.scalar(QStringLiteral("SELECT gizlinot1 IS NULL FROM gizlinot WHERE gizli = ?"),
                          {QStringLiteral("Boşluklu")}).toBool());
        const QByteArray raw = rawFile();
        for (const char* secret : {"EskiHesapQQQ", "EskiSifreWWW", "Eski not metni"})
            QVERIFY2(!raw.contains(secret), secret);

        // A new instance opens with the same password against the stored digest and reads the
        // sealed row.
        SecretInfo again(db);
        QCOMPARE(again.unlock(QStringLiteral("eski12")), SecretInfo::Unlock::Opened);
        QCOMPARE(again.find(QStringLiteral("Eski kayıt"))->fields[0], QStringLiteral("EskiHesapQQQ"));
    }

    // Rows in clear with no password yet are sealed when it is set.
    void firstPasswordSealsPlainRows()
    {
        // A row in clear in field 2, with no password set yet.
        fx->db().execute(QStringLiteral("INSERT INTO gizlinot (gizli, gizlinot2) VALUES (?, ?)"),
                         {QStringLiteral("Açık"), QStringLiteral("AcikDegerRRR")});
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("p"));
        // After setFirstPassword, the stored field 2 is sealed and the clear text is gone from the
        // file, yet find still returns the value.
        QVERIFY(tools::secretcrypto::isSealed(fx->db().scalar(QStringLiteral("SELECT gizlinot2 FROM gizlinot")).toString()));
        QVERIFY(!rawFile().contains("AcikDegerRRR"));
        QCOMPARE(s.find(QStringLiteral("Açık"))->fields[2], QStringLiteral("AcikDegerRRR"));
    }

    // Adding, overwriting, deleting; trimming, blank fields Null; titles
    // with quotes and wildcards stored and found as plain text.
    void records()
    {
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("p"));
        // save returns true for a new title. The spaces around it are trimmed, so the title is
        // stored as "Boş kayıt".
        QVERIFY(s.save(record(QStringLiteral("  Boş kayıt  "), {})));
        QVERIFY(s.exists(QStringLiteral("Boş kayıt")));
        // COALESCE over all eight columns is Null only when every column is Null. So a record with
        // no values stores Null in each field, not empty strings.
        QCOMPARE(fx->db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM gizlinot WHERE gizli = ? AND COALESCE(gizlinot0, gizlinot1, "
                                            "gizlinot2, gizlinot3, gizlinot4, gizlinot5, gizlinot6, gizlinot7) IS NULL"),
                             {QStringLiteral("Boş kayıt")})
                     .toInt(),
                 1);
        const auto blank = s.find(QStringLiteral("Boş kayıt"));
        QVERIFY(blank);
        // Null fields come back as empty strings.
        for (const QString& f : blank->fields)
            QVERIFY(f.isEmpty());

        // These titles hold quotes, % and _ (the SQL LIKE wildcards), and * and ? (the glob
        // wildcards). Each is saved with a field 0 built from the title.
        for (const char* t : {"O'Neil \"ev\"", "100%", "a*b", "_?"})
            QVERIFY(s.save(record(QString::fromUtf8(t), {QString::fromUtf8(t) + QStringLiteral(" içerik")})));
        // A lookup matches the whole title as text: "100" does not find "100%", and neither "%"
        // nor "*" finds anything.
        QVERIFY(!s.exists(QStringLiteral("100")));
        QVERIFY(!s.exists(QStringLiteral("a")));
        QVERIFY(!s.find(QStringLiteral("%")));
        QVERIFY(!s.find(QStringLiteral("*")));
        QCOMPARE(s.find(QStringLiteral("O'Neil \"ev\""))->fields[0], QStringLiteral("O'Neil \"ev\" içerik"));
        // Lookups trim the title too, so " a*b " finds "a*b".
        QCOMPARE(s.find(QStringLiteral(" a*b "))->fields[0], QStringLiteral("a*b içerik"));

        // overwrite: trimmed, cut at the widths
        QVERIFY(!s.save(record(QStringLiteral("100%"), {QStringLiteral("  yeni  "), QString(80, QLatin1Char('x')), {}, {},
                                                         {}, {}, {}, QString(64010, QLatin1Char('n'))})));
        const auto r = s.find(QStringLiteral("100%"));
        QCOMPARE(r->fields[0], QStringLiteral("yeni"));
        QCOMPARE(r->fields[1].size(), tools::kSecretLineMax);
        QCOMPARE(r->fields[7].size(), tools::kSecretNoteMax);
        // Five records remain: the blank one and the four wildcard titles. The overwrite added
        // none.
        QCOMPARE(s.count(), 5);

        // remove returns true once, then false, and also false for an unknown title and for a
        // title of spaces only.
        QVERIFY(s.remove(QStringLiteral("a*b")));
        QVERIFY(!s.remove(QStringLiteral("a*b")));
        QVERIFY(!s.remove(QStringLiteral("yok böyle")));
        QVERIFY(!s.remove(QStringLiteral("  ")));
        QCOMPARE(s.count(), 4);
        // A title that trims to nothing cannot be saved, and save throws std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.save(record(QStringLiteral("   "), {QStringLiteral("x")})));
    }

    void titlesInListOrder()
    {
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("p"));
        // The titles are saved out of order and in mixed case.
        for (const char* t : {"Zeytin", "çiçek", "Cam", "ılık", "İnce", "Ana"})
            s.save(record(QString::fromUtf8(t), {QStringLiteral("x")}));
        const QStringList all = s.titles();
        // This is Turkish alphabetical order with case ignored: c comes before ç, dotless ı before
        // dotted İ, and Zeytin last.
        QCOMPARE(all, (QStringList{QStringLiteral("Ana"), QStringLiteral("Cam"), QStringLiteral("çiçek"),
                                   QStringLiteral("ılık"), QStringLiteral("İnce"), QStringLiteral("Zeytin")}));
        // titles(after, limit): an empty start gives the first two titles, starting after "Cam"
        // gives the next two, and after the last title the list is empty.
        QCOMPARE(s.titles({}, 2), all.mid(0, 2));
        QCOMPARE(s.titles(all[1], 2), all.mid(2, 2));
        QCOMPARE(s.titles(all[5], 2), QStringList());
        // the list reads without the key
        s.lock();
        QCOMPARE(s.titles(), all);
    }

    // An altered value, a value moved to another field or record, and a
    // renamed title do not open; the other fields still do, and nothing is
    // written.
    void alteredValues_data()
    {
        // Each row damages Bir's field 0 in a different way.
        QTest::addColumn<QString>("sql");
        // Replaces character 31 with 'B' if it was 'A', and with 'A' otherwise, so exactly one
        // character always changes.
        QTest::newRow("a character changed")
            << "UPDATE gizlinot SET gizlinot0 = substr(gizlinot0, 1, 30) || "
               "CASE substr(gizlinot0, 31, 1) WHEN 'A' THEN 'B' ELSE 'A' END || substr(gizlinot0, 32) WHERE gizli = 'Bir'";
        // Keeps only the first 20 characters.
        QTest::newRow("cut short") << "UPDATE gizlinot SET gizlinot0 = substr(gizlinot0, 1, 20) WHERE gizli = 'Bir'";
        QTest::newRow("not base64") << "UPDATE gizlinot SET gizlinot0 = '$xc1$@@@@' WHERE gizli = 'Bir'";
        // Copies Bir's own sealed field 1 into field 0: a valid sealed value in the wrong field.
        QTest::newRow("moved from another field")
            << "UPDATE gizlinot SET gizlinot0 = (SELECT gizlinot1 FROM gizlinot WHERE gizli = 'Bir') WHERE gizli = 'Bir'";
        // Copies İki's sealed field 0 into Bir's: a valid sealed value from another record.
        QTest::newRow("moved from another record")
            << "UPDATE gizlinot SET gizlinot0 = (SELECT gizlinot0 FROM gizlinot WHERE gizli = 'İki') WHERE gizli = 'Bir'";
    }
    void alteredValues()
    {
        QFETCH(QString, sql);
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("p"));
        // Two records are saved, so one can be damaged while the other is checked as untouched.
        s.save(record(QStringLiteral("Bir"), {QStringLiteral("birinci"), QStringLiteral("ikinci")}));
        s.save(record(QStringLiteral("İki"), {QStringLiteral("başka")}));
        fx->db().execute(sql);
        // The altered stored value, compared again at the end to show that reading wrote nothing
        // back.
        const QString stored = fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot WHERE gizli = 'Bir'")).toString();
        bool damaged = false;
        // find still returns the record but sets damaged. The altered field comes back empty,
        // while field 1 still opens.
        const auto r = s.find(QStringLiteral("Bir"), &damaged);
        QVERIFY(r);
        QVERIFY(damaged);
        QCOMPARE(r->fields[0], QString());
        QCOMPARE(r->fields[1], QStringLiteral("ikinci"));
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot WHERE gizli = 'Bir'")).toString(), stored);
        // allRecords returns both records and sets count to 1 here, where one record was altered.
        int count = 0;
        QCOMPARE(s.allRecords(&count).size(), 2);
        QCOMPARE(count, 1);
        // The flag starts true, so the check shows that find clears it for the undamaged İki.
        bool otherDamaged = true;
        QVERIFY(s.find(QStringLiteral("İki"), &otherDamaged));
        QVERIFY(!otherDamaged);
    }

    void renamedTitle()
    {
        SecretInfo s(fx->db());
        s.setFirstPassword(QStringLiteral("p"));
        s.save(record(QStringLiteral("Bir"), {QStringLiteral("birinci")}));
        // Renames the title directly in the table. find under the new title returns the record but
        // reports damage.
        fx->db().execute(QStringLiteral("UPDATE gizlinot SET gizli = 'Başka'"));
        bool damaged = false;
        QVERIFY(s.find(QStringLiteral("Başka"), &damaged));
        QVERIFY(damaged);
    }

    // A missing or damaged key text: with nothing sealed, a new key at the
    // entry; with sealed rows, KeyDamaged and the rows kept.
    void missingOrDamagedKey_data()
    {
        // Each row replaces OPT.anahtar with one unusable key text, Null included.
        QTest::addColumn<QVariant>("keyText");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("garbage") << QVariant(QStringLiteral("xk1$2$67108864$@@$@@$@@"));
        QTest::newRow("wrong version") << QVariant(QStringLiteral("xk9$2$67108864$a$b$c"));
        QTest::newRow("huge memory") << QVariant(QStringLiteral("xk1$2$999999999999$AAAAAAAAAAAAAAAAAAAAAA==$a$b"));
    }
    void missingOrDamagedKey()
    {
        QFETCH(QVariant, keyText);
        {
            // The first instance sets a password with no records and then goes out of scope, so
            // later instances read only what was stored.
            SecretInfo s(fx->db());
            s.setFirstPassword(QStringLiteral("p"));
        }
        // Damages the key text while nothing is sealed yet.
        fx->db().execute(QStringLiteral("UPDATE OPT SET anahtar = ?"), {keyText});
        {
            SecretInfo s(fx->db());
            QCOMPARE(s.unlock(QStringLiteral("p")), SecretInfo::Unlock::Opened); // nothing sealed: a new key
            // A new key text has been written.
            QVERIFY(!opt(fx->db(), "anahtar").isNull());
            // This record is sealed under the new key.
            s.save(record(QStringLiteral("Kayıt"), {QStringLiteral("değer")}));
        }
        // Damages the key text again, this time with a sealed row present.
        fx->db().execute(QStringLiteral("UPDATE OPT SET anahtar = ?"), {keyText});
        const QString stored = fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot")).toString();
        SecretInfo s(fx->db());
        // A wrong password still reports WrongPassword; only the right password reveals
        // KeyDamaged.
        QCOMPARE(s.unlock(QStringLiteral("x")), SecretInfo::Unlock::WrongPassword);
        QCOMPARE(s.unlock(QStringLiteral("p")), SecretInfo::Unlock::KeyDamaged);
        QVERIFY(!s.isUnlocked());
        // Neither the damaged key text nor the sealed row is replaced.
        QCOMPARE(opt(fx->db(), "anahtar"), keyText);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT gizlinot0 FROM gizlinot")).toString(), stored);
    }

    void keyTextRoundTrip()
    {
        // A random key, wrapped under a ten-character password.
        auto k = tools::SecretKey::random();
        const QString text = tools::secretcrypto::wrapKey(*k, QStringLiteral("0123456789"));
        QVERIFY(text.size() <= 255);
        QVERIFY(text.startsWith(QLatin1String("xk1$")));
        auto back = tools::secretcrypto::unwrapKey(text, QStringLiteral("0123456789"));
        // Unwrapping with the same password gives back the same 32 key bytes.
        QVERIFY(back);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(back->data()), 32),
                 QByteArray(reinterpret_cast<const char*>(k->data()), 32));
        // With one character less, unwrap returns nothing.
        QVERIFY(!tools::secretcrypto::unwrapKey(text, QStringLiteral("012345678")));
        // the key-derivation settings are covered by the tag
        QString weaker = text;
        weaker.replace(QStringLiteral("xk1$2$"), QStringLiteral("xk1$3$"));
        QVERIFY(!tools::secretcrypto::unwrapKey(weaker, QStringLiteral("0123456789")));
    }

    // Password, key and rows go together, inside the caller's transaction.
    void clearing()
    {
        {
            // Sets up a password, a key and one record, then lets the instance go out of scope.
            SecretInfo s(fx->db());
            s.setFirstPassword(QStringLiteral("p"));
            s.save(record(QStringLiteral("A"), {QStringLiteral("1")}));
        }
        {
            // The clearing runs inside a transaction that is then rolled back, so the row and the
            // password come back.
            db::Transaction tx = fx->db().transaction();
            tools::clearSecretInformation(fx->db());
            QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM gizlinot")).toInt(), 0);
            tx.rollback();
        }
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM gizlinot")).toInt(), 1);
        QVERIFY(!opt(fx->db(), "sifre").isNull());
        {
            // This time the transaction commits: the rows, sifre and anahtar are all gone, and a
            // new instance is back in FirstTime mode.
            db::Transaction tx = fx->db().transaction();
            tools::clearSecretInformation(fx->db());
            tx.commit();
        }
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM gizlinot")).toInt(), 0);
        QVERIFY(opt(fx->db(), "sifre").isNull());
        QVERIFY(opt(fx->db(), "anahtar").isNull());
        SecretInfo s(fx->db());
        QCOMPARE(s.mode(), SecretInfo::Mode::FirstTime);
        // and on its own, outside any transaction
        s.setFirstPassword(QStringLiteral("q"));
        // Called without a transaction it still clears, so the next instance is in FirstTime mode
        // again.
        tools::clearSecretInformation(fx->db());
        QCOMPARE(SecretInfo(fx->db()).mode(), SecretInfo::Mode::FirstTime);
    }
};

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestSecretInfo)
#include "test_secretinfo.moc"
