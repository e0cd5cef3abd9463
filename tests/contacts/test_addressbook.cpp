// The address book without windows: keys, trimming and cuts, validation,
// saving, correcting and deleting against the stored rows, and the lists
// (letters, fields, categories, criterion, label state, tree groupings).

#include "contacts/AddressBook.h"
#include "core/AgendaEvents.h"
#include "engine/DbError.h"
#include "support/AgendaFixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;

namespace {

// All three fields are always inserted, with firma set to an empty string when it is not given.
// normalised therefore sees an empty firma, not a missing one.
AddressValues person(const QString& adi, const QString& soyadi, const QString& firma = {})
{
    AddressValues v;
    v.insert(QStringLiteral("adi"), adi);
    v.insert(QStringLiteral("soyadi"), soyadi);
    v.insert(QStringLiteral("firma"), firma);
    return v;
}

// The keys are collected in row order, so comparing these lists also checks sorting.
QStringList keysOf(const QList<ListRow>& rows)
{
    QStringList out;
    for (const ListRow& r : rows)
        out << r.key;
    return out;
}

} // namespace

// Each test starts from an empty fixture and a book on its database, with no windows. Rows are
// inserted through normalised, and results are read back either through the book or straight from
// adres.
class TestAddressBook : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Kept in an optional so that it is built after the fixture and reset before it. The book
    // works on the fixture's database.
    std::optional<AddressBook> book;

    // Like the window, this normalises before inserting, so the tests store what a user's typing
    // would become. off lists the switched-off sections.
    qint64 add(const AddressValues& typed, Sections off = NoSection) { return book->insert(normalised(typed), off); }

    // The extra pairs are inserted after the three names, so they add fields or override a name.
    qint64 add(const QString& adi, const QString& soyadi, const QString& firma = {},
               const QList<QPair<QString, QVariant>>& more = {})
    {
        AddressValues v = person(adi, soyadi, firma);
        for (const auto& p : more)
            v.insert(p.first, p.second);
        return add(v);
    }

    // This reads one column with plain SQL, which shows what the file holds and not what load
    // returns. The column name is put into the text, so only the fixed names used in these tests
    // are passed.
    QVariant stored(qint64 rowid, const char* field)
    {
        return fx->db().scalar(QStringLiteral("SELECT %1 FROM adres WHERE rowid = ?").arg(QLatin1String(field)), {rowid});
    }

    // A first page (no previous row) of up to 1000 rows, which is more than any test stores, so it
    // gives the whole list.
    QStringList all(const ListQuery& q) { return keysOf(book->page(q, nullptr, 1000)); }

private Q_SLOTS:
    void init()
    {
        fx.emplace();
        book.emplace(fx->db());
    }
    void cleanup()
    {
        book.reset();
        fx.reset();
    }

    // The key joins the names with one blank. When a name is present, the company follows after a
    // slash and two blanks. A company alone is the key itself, and no names and no company give an
    // empty key.
    void keys_data()
    {
        QTest::addColumn<QString>("adi");
        QTest::addColumn<QString>("soyadi");
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("key");
        QTest::newRow("all three") << "Ali" << "Kaya" << "Kaya Ltd" << "Ali Kaya /  Kaya Ltd";
        QTest::newRow("company only") << "" << "" << "Kaya Ltd" << "Kaya Ltd";
        QTest::newRow("surname only") << "" << "Kaya" << "" << "Kaya";
        QTest::newRow("first name only") << "Ali" << "" << "" << "Ali";
        QTest::newRow("first name and company") << "Ali" << "" << "Kaya Ltd" << "Ali /  Kaya Ltd";
        QTest::newRow("surname and company") << "" << "Kaya" << "Kaya Ltd" << "Kaya /  Kaya Ltd";
        QTest::newRow("names") << "Ali" << "Kaya" << "" << "Ali Kaya";
        QTest::newRow("none") << "" << "" << "" << "";
        // Typed with blanks around: the key is built from the trimmed names.
        QTest::newRow("trailing blank") << "Ali " << "Kaya  " << "" << "Ali Kaya";
        // Every part is trimmed, the company included, before the key is built.
        QTest::newRow("leading blanks") << "  Ali" << " Kaya" << "  Kaya Ltd " << "Ali Kaya /  Kaya Ltd";
        QTest::newRow("blank names") << "   " << " " << "Kaya Ltd" << "Kaya Ltd";
        // Cut to 15 characters first: the sixteenth character is gone, and
        // the blank the cut leaves at the end with it.
        QTest::newRow("cut") << "Abdurrahmanşah Ali" << "Kaya" << "" << "Abdurrahmanşah Kaya";
    }
    void keys()
    {
        QFETCH(QString, adi);
        QFETCH(QString, soyadi);
        QFETCH(QString, firma);
        QFETCH(QString, key);
        // The key is built from normalised values, so trimming and cutting happen first. For
        // example, "Abdurrahmanşah Ali" has 18 characters, and its first 15 end in a blank.
        QCOMPARE(recordKey(normalised(person(adi, soyadi, firma))), key);
    }

    void normalisedValues()
    {
        AddressValues typed = person(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        // hitap is the one field here that keeps its trailing blank.
        typed.insert(QStringLiteral("hitap"), QStringLiteral("Sayın "));
        // Values made only of blanks become Null and not empty strings.
        typed.insert(QStringLiteral("burc"), QStringLiteral(" "));
        typed.insert(QStringLiteral("cinsiyet"), QStringLiteral(" "));
        typed.insert(QStringLiteral("kangrubu"), QStringLiteral("A Rh +"));
        // Trimming happens before cutting. The leading blanks go first, then the first 25
        // characters remain: "Kahramanmaraş" (13), a blank, "Türkoğlu" (8), a blank and "Şe".
        typed.insert(QStringLiteral("sehir"), QStringLiteral("  Kahramanmaraş Türkoğlu Şekeroba "));
        // 45 characters are cut to 40.
        typed.insert(QStringLiteral("firma"), QString(45, QLatin1Char('x')));
        typed.insert(QStringLiteral("kategori"), QStringLiteral(" Banka "));
        // An empty box and a field never typed (adres, tarih1) both come out as Null.
        typed.insert(QStringLiteral("tel1"), QString());
        // The boolean true is stored as the number 1.
        typed.insert(QStringLiteral("kart"), true);
        const AddressValues v = normalised(typed);
        QCOMPARE(v.value("hitap").toString(), QStringLiteral("Sayın ")); // not trimmed
        QVERIFY(v.value("burc").isNull());
        QVERIFY(v.value("cinsiyet").isNull());
        QCOMPARE(v.value("kangrubu").toString(), QStringLiteral("A Rh +"));
        QCOMPARE(v.value("sehir").toString(), QStringLiteral("Kahramanmaraş Türkoğlu Şe"));
        QCOMPARE(v.value("firma").toString().size(), 40);
        QCOMPARE(v.value("kategori").toString(), QStringLiteral("Banka"));
        QVERIFY(v.value("tel1").isNull());
        QVERIFY(v.value("adres").isNull());
        QVERIFY(v.value("tarih1").isNull());
        QCOMPARE(v.value("kart").toInt(), 1);
        // hat3 was never typed, yet it comes out as "0".
        QCOMPARE(v.value("hat3").toString(), QStringLiteral("0"));
    }

    // Only strings of 11 digits with no leading zero can be valid. The two "wrong" rows each
    // differ from "valid 1" in a single digit, which shows that both the tenth and the last digit
    // are checked.
    void identityNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid 1") << "10000000146" << true;
        QTest::newRow("valid 2") << "12345678950" << true;
        QTest::newRow("valid 3") << "98765432150" << true;
        QTest::newRow("tenth digit wrong") << "10000000156" << false;
        QTest::newRow("last digit wrong") << "10000000147" << false;
        QTest::newRow("starts with 0") << "01234567890" << false;
        QTest::newRow("ten digits") << "1000000014" << false;
        QTest::newRow("twelve digits") << "100000001460" << false;
        QTest::newRow("a letter") << "1000000014a" << false;
        QTest::newRow("blank inside") << "10000 00146" << false;
        QTest::newRow("empty") << "" << false;
    }
    void identityNumbers()
    {
        QFETCH(QString, number);
        QFETCH(bool, valid);
        // Called directly, without a book or a database.
        QCOMPARE(validIdentityNumber(number), valid);
    }

    // A new record lands in `adres` exactly as typed, after trimming and
    // cutting; empty boxes are Null; one change notification after commit.
    void saveWritesTheRow()
    {
        // The spy is attached before the insert, so it sees the notification the insert sends.
        QSignalSpy changed(&core::events(), &core::AgendaEvents::addressesChanged);
        AddressValues v = person(QStringLiteral(" Ali "), QStringLiteral("Kaya"), QStringLiteral("Kaya Ltd"));
        v.insert(QStringLiteral("tel1"), QStringLiteral("0212 555 11 22"));
        // Dates are stored as ISO text, as the reads below show.
        v.insert(QStringLiteral("tarih"), QDate(2001, 3, 5));
        v.insert(QStringLiteral("tarih1"), QDate(1970, 1, 2));
        v.insert(QStringLiteral("kimlikno"), QStringLiteral("10000000146"));
        v.insert(QStringLiteral("notlar2"), QStringLiteral("iki\nsatır"));
        v.insert(QStringLiteral("kart"), 1);
        const qint64 id = add(v);
        // The key is stored in birlestir and built from the trimmed adi.
        QCOMPARE(stored(id, "birlestir").toString(), QStringLiteral("Ali Kaya /  Kaya Ltd"));
        QCOMPARE(stored(id, "adi").toString(), QStringLiteral("Ali"));
        QCOMPARE(stored(id, "tel1").toString(), QStringLiteral("0212 555 11 22"));
        QCOMPARE(stored(id, "tarih").toString(), QStringLiteral("2001-03-05"));
        QCOMPARE(stored(id, "tarih1").toString(), QStringLiteral("1970-01-02"));
        QCOMPARE(stored(id, "kimlikno").toString(), QStringLiteral("10000000146"));
        QCOMPARE(stored(id, "notlar2").toString(), QStringLiteral("iki\nsatır"));
        QCOMPARE(stored(id, "kart").toInt(), 1);
        // hat1 was not typed but is stored as "0", not as Null.
        QCOMPARE(stored(id, "hat1").toString(), QStringLiteral("0"));
        QVERIFY(stored(id, "tel2").isNull());
        QVERIFY(stored(id, "burc").isNull());
        QVERIFY(stored(id, "tarih2").isNull());
        // An otonumara is given even though none was typed.
        QVERIFY(!stored(id, "otonumara").isNull());
        // QTRY waits while events run, so a notification delivered later still counts. Exactly one
        // is expected.
        QTRY_COMPARE(changed.size(), 1);
    }

    void duplicates_data()
    {
        QTest::addColumn<QString>("adi");
        QTest::addColumn<QString>("soyadi");
        QTest::addColumn<QString>("firma");
        QTest::addColumn<bool>("taken");
        // Stored: "Ali Işık /  İz Ltd".
        QTest::newRow("same") << "Ali" << "Işık" << "İz Ltd" << true;
        // Trailing blanks are trimmed away before keys are compared.
        QTest::newRow("trailing blank") << "Ali " << "Işık " << "İz Ltd " << true;
        QTest::newRow("leading blank") << " Ali" << "Işık" << " İz Ltd" << true;
        QTest::newRow("upper case, Turkish") << "ALİ" << "IŞIK" << "İZ LTD" << true;
        QTest::newRow("lower case, Turkish") << "ali" << "ışık" << "iz ltd" << true;
        // "ALI" lowers to "alı", which is not "ali", so this is a different key.
        QTest::newRow("dotted and dotless differ") << "ALI" << "Işık" << "İz Ltd" << false;
        QTest::newRow("other company") << "Ali" << "Işık" << "Öz Ltd" << false;
        // Without the company the key is just "Ali Işık", so it does not collide.
        QTest::newRow("no company") << "Ali" << "Işık" << "" << false;
    }
    void duplicates()
    {
        QFETCH(QString, adi);
        QFETCH(QString, soyadi);
        QFETCH(QString, firma);
        QFETCH(bool, taken);
        add(QStringLiteral("Ali"), QStringLiteral("Işık"), QStringLiteral("İz Ltd"));
        const AddressValues v = normalised(person(adi, soyadi, firma));
        // check is asked first. For a taken key the insert is then tried anyway and must throw, so
        // the database refuses a duplicate too, and not only check does.
        QCOMPARE(book->check(v, NoSection).refusal, taken ? Refusal::DuplicateKey : Refusal::None);
        if (taken) {
            QVERIFY_THROWS_EXCEPTION(db::DbError, book->insert(v, NoSection));
        } else {
            book->insert(v, NoSection);
        }
        // A refused insert leaves only the stored row, while an accepted one makes two.
        QCOMPARE(book->total(), taken ? 1 : 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("day");
        // tarih5 is given without a name for that day. For this refusal, specialDay is expected to
        // be 3, while the other rows expect 0.
        QTest::newRow("special day without name")
            << "tarih5" << QVariant(QDate(2001, 5, 1)) << int(Refusal::SpecialDayName) << 3;
        // Eleven digits that fail the check.
        QTest::newRow("bad identity") << "kimlikno" << QVariant("12345678901") << int(Refusal::BadIdentity) << 0;
        // A wrong length gives the same refusal as a failed checksum.
        QTest::newRow("short identity") << "kimlikno" << QVariant("1234567890") << int(Refusal::BadIdentity) << 0;
        QTest::newRow("good identity") << "kimlikno" << QVariant("12345678950") << int(Refusal::None) << 0;
        // With adi blank here, and soyadi and firma blank as built below, the record has no name
        // at all.
        QTest::newRow("blank names") << "adi" << QVariant("  ") << int(Refusal::NoName) << 0;
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, refusal);
        QFETCH(int, day);
        // Only the blank-name row starts without names. Every other row starts from Ali Kaya, so
        // its single field is what decides the result.
        AddressValues v = field == QLatin1String("adi") ? person({}, QStringLiteral(" "), {})
                                                       : person(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        v.insert(field, value);
        const Problem p = book->check(normalised(v), NoSection);
        QCOMPARE(int(p.refusal), refusal);
        QCOMPARE(p.specialDay, day);
    }

    // A switched-off section is not checked either.
    void switchedOffSectionsAreNotChecked()
    {
        AddressValues v = person(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        v.insert(QStringLiteral("kimlikno"), QStringLiteral("123"));
        v.insert(QStringLiteral("tarih3"), QDate(2001, 1, 1));
        // Personal and dates are off, so a three-digit kimlikno and an unnamed tarih3 pass without
        // refusal.
        QVERIFY(book->check(normalised(v), PersonalSection | DatesSection).refusal == Refusal::None);
    }

    // A correction keeps an identity number it did not change, even one
    // written by an earlier version that would not pass today's check.
    void unchangedIdentityIsKept()
    {
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        // The ten-digit value is written with plain SQL to get past check.
        fx->db().execute(QStringLiteral("UPDATE adres SET kimlikno = '1234567890' WHERE rowid = ?"), {id});
        const AddressValues stored = book->load(id);
        AddressValues v = stored;
        v.insert(QStringLiteral("soyadi"), QStringLiteral("Kayalı"));
        // When the stored values are passed in, check can see that kimlikno is unchanged and
        // leaves it unchecked.
        QVERIFY(book->check(normalised(v), NoSection, id, stored).refusal == Refusal::None);
        v.insert(QStringLiteral("kimlikno"), QStringLiteral("1234567891"));
        // Once kimlikno is changed, the same old-width value is checked and refused.
        QVERIFY(book->check(normalised(v), NoSection, id, stored).refusal == Refusal::BadIdentity);
    }

    // A file of the earlier layout holds ten characters: a valid 11-digit
    // number is refused with our own reason, never by the engine.
    void olderFileIdentityWidth()
    {
        db::FieldDef narrow{QStringLiteral("kimlikno"), db::FieldType::Text, 10, false, {}, true};
        // The kimlikno column is narrowed to 10 characters before a new AddressBook is made on the
        // database.
        fx->db().alterField(QStringLiteral("adres"), narrow);
        AddressBook old(fx->db());
        // fileWidth reports the column as the file actually holds it.
        QCOMPARE(old.fileWidth(QStringLiteral("kimlikno")), 10);
        AddressValues v = person(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        v.insert(QStringLiteral("kimlikno"), QStringLiteral("10000000146"));
        // The number passes validIdentityNumber but is 11 characters long, so the width refusal
        // comes first and the engine never gets to reject the write.
        QVERIFY(old.check(normalised(v), NoSection).refusal == Refusal::IdentityTooWide);
        // This book was built before the change, and the test only asks it for a width of at least
        // 10.
        QCOMPARE(book->fileWidth(QStringLiteral("kimlikno")) >= 10, true);
    }

    void newAgendaHoldsElevenDigits()
    {
        // A newly created agenda holds all 11 digits.
        QCOMPARE(book->fileWidth(QStringLiteral("kimlikno")), 11);
    }

    void correctionWritesAllFields()
    {
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {},
                              {{QStringLiteral("sehir"), QStringLiteral("Ankara")}});
        // The correction starts from the loaded row, so every field is written back, including the
        // unchanged ones.
        AddressValues v = book->load(id);
        v.insert(QStringLiteral("adi"), QStringLiteral(" Veli "));
        // A box that was emptied is stored as Null, not kept at its old value.
        v.insert(QStringLiteral("sehir"), QString());
        // The key is rebuilt from the trimmed new adi.
        QVERIFY(book->update(id, normalised(v), NoSection));
        QCOMPARE(stored(id, "birlestir").toString(), QStringLiteral("Veli Kaya"));
        QCOMPARE(stored(id, "adi").toString(), QStringLiteral("Veli"));
        QVERIFY(stored(id, "sehir").isNull());
    }

    // A correction into another record's key writes nothing at all.
    void correctionCollisionWritesNothing()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        const qint64 id = add(QStringLiteral("Veli"), QStringLiteral("Kaya"), {},
                              {{QStringLiteral("meslek"), QStringLiteral("Mimar")}});
        QTest::qWait(0); // the notifications of the saves above
        // The spy is attached only after the earlier notifications have been delivered, so it
        // counts this correction alone.
        QSignalSpy changed(&core::events(), &core::AgendaEvents::addressesChanged);
        AddressValues v = book->load(id);
        // After trimming, "ALİ" matches "Ali" under Turkish casing, which makes Ali Kaya's key.
        v.insert(QStringLiteral("adi"), QStringLiteral("ALİ "));
        v.insert(QStringLiteral("meslek"), QStringLiteral("Doktor"));
        QVERIFY(book->check(normalised(v), NoSection, id).refusal == Refusal::DuplicateKey);
        // update returns false on a collision, and the whole row stays as it was. meslek is not
        // written either.
        QVERIFY(!book->update(id, normalised(v), NoSection));
        QCOMPARE(stored(id, "birlestir").toString(), QStringLiteral("Veli Kaya"));
        QCOMPARE(stored(id, "meslek").toString(), QStringLiteral("Mimar"));
        QTest::qWait(0);
        // A refused correction sends no change notification.
        QCOMPARE(changed.size(), 0);
        // Its own key, in another case, is no collision.
        v.insert(QStringLiteral("adi"), QStringLiteral("VELİ"));
        // A record's own key is excluded from the collision check. The stored key takes the new
        // casing.
        QVERIFY(book->check(normalised(v), NoSection, id).refusal == Refusal::None);
        QVERIFY(book->update(id, normalised(v), NoSection));
        QCOMPARE(stored(id, "birlestir").toString(), QStringLiteral("VELİ Kaya"));
    }

    // Each row gives a section, a field inside it, the value stored first and the value typed
    // later. A null typed value stands for a box that was emptied.
    void switchedOffSectionsKeepStoredValues_data()
    {
        QTest::addColumn<unsigned>("section");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("typed");
        QTest::newRow("notes") << unsigned(NotesSection) << "notlar2" << QVariant("eski not") << QVariant("yeni");
        QTest::newRow("picture") << unsigned(PictureSection) << "resim" << QVariant("/a.png") << QVariant("/b.png");
        QTest::newRow("user notes") << unsigned(UserNotesSection) << "ozelnot3" << QVariant("x") << QVariant("y");
        QTest::newRow("dates") << unsigned(DatesSection) << "tarih2" << QVariant(QDate(1990, 6, 1))
                               << QVariant(QDate(1991, 6, 1));
        QTest::newRow("day names") << unsigned(DatesSection) << "ozelgun2" << QVariant("Bayram") << QVariant();
        QTest::newRow("personal") << unsigned(PersonalSection) << "babaadi" << QVariant("Hasan") << QVariant();
        QTest::newRow("personal date") << unsigned(PersonalSection) << "dogumtarihi" << QVariant(QDate(1970, 1, 1))
                                       << QVariant();
    }
    void switchedOffSectionsKeepStoredValues()
    {
        QFETCH(unsigned, section);
        QFETCH(QString, field);
        QFETCH(QVariant, before);
        QFETCH(QVariant, typed);
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{field, before}});
        AddressValues v = book->load(id);
        v.insert(field, typed);
        v.insert(QStringLiteral("meslek"), QStringLiteral("Mimar"));
        // With that section off, the correction still writes meslek but leaves the field
        // untouched.
        QVERIFY(book->update(id, normalised(v), section));
        // The stored value survives both a different typed value and an emptied box.
        QCOMPARE(book->load(id).value(field), before);
        QCOMPARE(stored(id, "meslek").toString(), QStringLiteral("Mimar"));
        // Saved anew with the section off: the field stays empty.
        AddressValues fresh = person(QStringLiteral("Veli"), QStringLiteral("Kaya"));
        fresh.insert(field, before);
        // On a new insert with the section off, the typed value is dropped and not stored.
        const qint64 other = add(fresh, section);
        QVERIFY(stored(other, field.toLatin1().constData()).isNull());
    }

    void reusedNumber()
    {
        const qint64 id = add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("numara"), "17"}});
        QVERIFY(book->numberUsed(QStringLiteral("17")));
        // The number's own record is excluded, so a record keeping its number is not flagged.
        QVERIFY(!book->numberUsed(QStringLiteral("17"), id));
        QVERIFY(!book->numberUsed(QStringLiteral("18")));
        // An empty number never counts as used.
        QVERIFY(!book->numberUsed(QString()));
    }

    void removeDeletesOneRow()
    {
        const qint64 a = add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        add(QStringLiteral("Veli"), QStringLiteral("Kaya"));
        QVERIFY(book->remove(a));
        // A second remove of the same row returns false, because nothing was deleted.
        QVERIFY(!book->remove(a));
        QCOMPARE(all(ListQuery::all()), QStringList{QStringLiteral("Veli Kaya")});
    }

    void lists_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("keys");
        // The expected keys are joined by "|". An empty string means an empty list.
        const auto row = [](const char* name, int which, const QString& keys) {
            QTest::newRow(name) << which << (keys.isEmpty() ? QStringList() : keys.split(QLatin1Char('|')));
        };
        // The order ignores case and follows the Turkish alphabet. "%" comes first, C comes before
        // Ç, ı before İ, and O before Ö. A blank sorts before "_", so "Ali Kaya" comes ahead of
        // "ali_veli".
        row("all, Turkish order", 0,
            "%ortak|Ali Kaya|ali_veli|Burak Yavuz|Cem Ayaz|Çağla Işık /  Çınar AŞ|ılgaz Ök|İpek Öz|Oya Uz /  Çınar AŞ|"
            "Ömer Şen");
        row("letter C", 1, "Cem Ayaz");
        row("letter Ç", 2, "Çağla Işık /  Çınar AŞ");
        row("letter I takes ı", 3, "ılgaz Ök");
        row("letter İ", 4, "İpek Öz");
        row("surname contains ya", 5, "Ali Kaya|Burak Yavuz|Cem Ayaz");
        row("surname equals, any case", 6, "Ali Kaya");
        // "%" and "_" match only themselves, not any text, so each finds just the one key that
        // contains it.
        row("percent is plain", 7, "%ortak");
        row("underscore is plain", 8, "ali_veli");
        // A single quote finds nothing, and the query still runs.
        row("quote is plain", 9, "");
        row("company view", 10, "Çağla Işık /  Çınar AŞ|Oya Uz /  Çınar AŞ");
        // In the company view the letter O matches nothing, even though Oya's key begins with O.
        row("company view letter", 11, "");
        // The criterion ÇINAR in capitals finds both records of Çınar AŞ.
        row("criterion", 12, "Çağla Işık /  Çınar AŞ|Oya Uz /  Çınar AŞ");
        // Slot 0 with BANKA finds both Banka and banka, whatever their case.
        row("category slot", 13, "Ali Kaya|Cem Ayaz");
        // Every non-empty slot must match. Ali has Banka but no Okul, so only Cem remains.
        row("all categories", 14, "Cem Ayaz");
        // Burak is the one record with kart set. The unticked list holds all the other nine.
        row("label ticked", 15, "Burak Yavuz");
        row("label not ticked", 16,
            "%ortak|Ali Kaya|ali_veli|Cem Ayaz|Çağla Işık /  Çınar AŞ|ılgaz Ök|İpek Öz|Oya Uz /  Çınar AŞ|Ömer Şen");
        // A date is matched as a date value, and only Ömer has tarih on 5 March 2001.
        row("date", 17, "Ömer Şen");
        row("star is plain", 18, "");
        // "*" as a letter means no letter filter, while in the contains search above it matched
        // only a literal star.
        row("star letter lists all", 19,
            "%ortak|Ali Kaya|ali_veli|Burak Yavuz|Cem Ayaz|Çağla Işık /  Çınar AŞ|ılgaz Ök|İpek Öz|Oya Uz /  Çınar AŞ|"
            "Ömer Şen");
    }
    void lists()
    {
        QFETCH(int, which);
        QFETCH(QStringList, keys);
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("kategori"), "Banka"}});
        add(QStringLiteral("Burak"), QStringLiteral("Yavuz"), {}, {{QStringLiteral("kart"), 1}});
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"), {},
            {{QStringLiteral("kategori"), "banka"}, {QStringLiteral("kategori2"), "Okul"}});
        add(QStringLiteral("Çağla"), QStringLiteral("Işık"), QStringLiteral("Çınar AŞ"));
        add(QStringLiteral("Oya"), QStringLiteral("Uz"), QStringLiteral("Çınar AŞ"));
        add(QStringLiteral("ılgaz"), QStringLiteral("Ök"));
        add(QStringLiteral("İpek"), QStringLiteral("Öz"));
        add(QStringLiteral("Ömer"), QStringLiteral("Şen"), {}, {{QStringLiteral("tarih"), QDate(2001, 3, 5)}});
        add(QStringLiteral("%ortak"), QString());
        add(QStringLiteral("ali_veli"), QString());
        const View s = View::Standard;
        const QList<ListQuery> queries{
            ListQuery::all(),
            ListQuery::letter(s, QStringLiteral("C")),
            ListQuery::letter(s, QStringLiteral("Ç")),
            ListQuery::letter(s, QStringLiteral("I")),
            ListQuery::letter(s, QStringLiteral("İ")),
            ListQuery::contains(s, QStringLiteral("soyadi"), QStringLiteral("ya")),
            ListQuery::equals(s, QStringLiteral("soyadi"), QStringLiteral("KAYA")),
            ListQuery::contains(s, QStringLiteral("adi"), QStringLiteral("%")),
            ListQuery::contains(s, QStringLiteral("adi"), QStringLiteral("_")),
            ListQuery::contains(s, QStringLiteral("adi"), QStringLiteral("'")),
            ListQuery::all(View::Company),
            ListQuery::letter(View::Company, QStringLiteral("O")),
            ListQuery::criterion(s, QStringLiteral("ÇINAR")),
            ListQuery::category(s, 0, QStringLiteral("BANKA")),
            ListQuery::allCategories(s, {QStringLiteral("Banka"), {}, QStringLiteral("Okul"), {}, {}}),
            ListQuery::labelState(s, true),
            ListQuery::labelState(s, false),
            ListQuery::equals(s, QStringLiteral("tarih"), QDate(2001, 3, 5)),
            ListQuery::contains(s, QStringLiteral("adi"), QStringLiteral("*")),
            ListQuery::letter(s, QStringLiteral("*")),
        };
        // The index comes from the data row. count has to agree with the number of rows that page
        // returns.
        const ListQuery& q = queries.at(which);
        QCOMPARE(all(q), keys);
        QCOMPARE(book->count(q), qint64(keys.size()));
    }

    // Pages follow each other without gaps or repeats, in both views (the
    // company view has many records of one company).
    void pagesFollowEachOther_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("standard") << int(View::Standard);
        QTest::newRow("company") << int(View::Company);
    }
    void pagesFollowEachOther()
    {
        QFETCH(int, view);
        // Every third record (i = 0, 3, …, 24, which is 9 records) goes to "Bir Firma", and the
        // other 16 go to "Firma". This gives the company view long runs with the same company.
        for (int i = 0; i < 25; ++i)
            add(QStringLiteral("Kişi%1").arg(i, 2, 10, QLatin1Char('0')), QString(),
                i % 3 ? QStringLiteral("Firma") : QStringLiteral("Bir Firma"));
        const ListQuery q = ListQuery::all(View(view));
        // A single page of up to 100 rows holds all 25 and is the reference order.
        const QList<ListRow> whole = book->page(q, nullptr, 100);
        QCOMPARE(whole.size(), 25);
        QList<ListRow> paged;
        bool more = true;
        while (more) {
            // Each page continues after the last row already collected, 4 rows at a time, until
            // more turns false. 25 rows take 7 pages.
            const QList<ListRow> p = book->page(q, paged.isEmpty() ? nullptr : &paged.last(), 4, &more);
            paged += p;
            // The loop is bounded, so paging that repeated rows would fail here instead of running
            // forever.
            QVERIFY(paged.size() <= 25);
        }
        QCOMPARE(keysOf(paged), keysOf(whole));
    }

    void nextMatchWrapsAround()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("sehir"), "Ankara"}});
        add(QStringLiteral("Burak"), QStringLiteral("Yavuz"), {}, {{QStringLiteral("sehir"), "İzmir"}});
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"), {}, {{QStringLiteral("sehir"), "ANKARA"}});
        // equals ignores case, so Ankara and ANKARA both match and İzmir does not.
        const ListQuery q = ListQuery::equals(View::Standard, QStringLiteral("sehir"), QStringLiteral("ankara"));
        QCOMPARE(book->nextMatch(q, {})->key, QStringLiteral("Ali Kaya"));
        // The search continues after the given key in list order.
        QCOMPARE(book->nextMatch(q, QStringLiteral("Ali Kaya"))->key, QStringLiteral("Cem Ayaz"));
        // After the last match it wraps around to the first one.
        QCOMPARE(book->nextMatch(q, QStringLiteral("Cem Ayaz"))->key, QStringLiteral("Ali Kaya"));
        // When nothing matches, the result is empty.
        QVERIFY(!book->nextMatch(ListQuery::equals(View::Standard, QStringLiteral("sehir"), QStringLiteral("Bursa")), {}));
        // The starting letter is compared case-insensitively, so "b" finds Burak.
        QCOMPARE(book->firstStartingWith(ListQuery::all(), QStringLiteral("b"))->key, QStringLiteral("Burak Yavuz"));
    }

    void treeGroupings_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("firstMembers");
        // Groups are the distinct first letters in Turkish order. Ali and Ayşe share A, and Ayşe's
        // key carries her company.
        QTest::newRow("letters") << int(Grouping::Letter) << false << QStringList{"A", "C", "Ç", "İ"}
                                 << QStringList{"Ali Kaya", "Ayşe Kaya /  Çınar AŞ"};
        QTest::newRow("letters, filtered") << int(Grouping::Letter) << true << QStringList{"A", "Ç"}
                                           << QStringList{"Ali Kaya", "Ayşe Kaya /  Çınar AŞ"};
        // Only records with a firma form company groups. Members are sorted by key.
        QTest::newRow("company") << int(Grouping::Company) << false << QStringList{"Çınar AŞ"}
                                 << QStringList{"Ayşe Kaya /  Çınar AŞ", "Çağla Işık /  Çınar AŞ"};
        // Ankara and ankara fall into one group named Ankara, with Ali and Cem as its members.
        QTest::newRow("work city") << int(Grouping::WorkCity) << false << QStringList{"Ankara", "İzmir"}
                                   << QStringList{"Ali Kaya", "Cem Ayaz"};
        // The filter keeps only surnames containing k. Cem Ayaz drops out, so Ankara holds only
        // Ali, and İpek Öz's İzmir disappears.
        QTest::newRow("work city, filtered") << int(Grouping::WorkCity) << true << QStringList{"Ankara"}
                                             << QStringList{"Ali Kaya"};
        // Only İpek has a sehir2, so there is a single group.
        QTest::newRow("home city") << int(Grouping::HomeCity) << false << QStringList{"Bursa"}
                                   << QStringList{"İpek Öz"};
        // Cem's kategori1 value Okul forms the only group.
        QTest::newRow("category 2") << int(Grouping::Category2) << false << QStringList{"Okul"}
                                    << QStringList{"Cem Ayaz"};
        // Empty meslek values form no group. Doktor sorts before Mimar.
        QTest::newRow("profession") << int(Grouping::Profession) << false << QStringList{"Doktor", "Mimar"}
                                    << QStringList{"Ali Kaya"};
    }
    void treeGroupings()
    {
        QFETCH(int, grouping);
        QFETCH(bool, filtered);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, firstMembers);
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {},
            {{QStringLiteral("sehir"), "Ankara"}, {QStringLiteral("meslek"), "Doktor"}});
        add(QStringLiteral("Ayşe"), QStringLiteral("Kaya"), QStringLiteral("Çınar AŞ"));
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"), {},
            {{QStringLiteral("sehir"), "ankara"}, {QStringLiteral("kategori1"), "Okul"}, {QStringLiteral("meslek"), "Mimar"}});
        add(QStringLiteral("Çağla"), QStringLiteral("Işık"), QStringLiteral("Çınar AŞ"));
        add(QStringLiteral("İpek"), QStringLiteral("Öz"), {},
            {{QStringLiteral("sehir"), "İzmir"}, {QStringLiteral("sehir2"), "Bursa"}});
        // The filter: surnames containing "k" (Kaya, Kaya, Işık).
        const ListQuery filter = filtered ? ListQuery::contains(View::Standard, QStringLiteral("soyadi"), QStringLiteral("k"))
                                          : ListQuery::all();
        const Grouping g = Grouping(grouping);
        // The group names come back in order for the chosen grouping and filter.
        QCOMPARE(book->groups(g, filter), groups);
        // Only the first group's members are compared, under the same filter.
        QCOMPARE(keysOf(book->members(g, groups.first(), filter)), firstMembers);
    }

    void distinctValuesForLists()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), {}, {{QStringLiteral("sehir"), "İzmir"}});
        add(QStringLiteral("Veli"), QStringLiteral("Kaya"), {}, {{QStringLiteral("sehir"), "Çorum"}});
        add(QStringLiteral("Cem"), QStringLiteral("Ayaz"), {}, {{QStringLiteral("sehir"), "Ankara"}});
        add(QStringLiteral("Can"), QStringLiteral("Ak"));
        // Each value appears once, in Turkish order with Ç between A and İ. Can has no sehir and
        // adds nothing.
        QCOMPARE(book->distinctValues(QStringLiteral("sehir")), (QStringList{"Ankara", "Çorum", "İzmir"}));
        // Kaya is stored twice but listed once.
        QCOMPARE(book->distinctValues(QStringLiteral("soyadi")), (QStringList{"Ak", "Ayaz", "Kaya"}));
    }
};

// Nothing here opens a window, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestAddressBook)
#include "test_addressbook.moc"
