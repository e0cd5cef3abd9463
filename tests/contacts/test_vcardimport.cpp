// Address cards into and out of the agenda: the key rules of a typed
// record, conflicts with stored keys (replace, keep both, skip, apply to
// all, stop), bad cards asked about before anything is written, files that
// are not cards at all, the export of a list and of one record, and the one
// change notice after the commit.

#include "contacts/AddressBook.h"
#include "contacts/VCard.h"
#include "contacts/VCardImport.h"
#include "core/AgendaEvents.h"
#include "engine/DbError.h"
#include "support/AgendaFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;

namespace {

// Builds a minimal vCard 3.0 in UTF-8 with CRLF line ends: the surname comes first because N holds
// family;given. Any extra property lines in more go just before END and must end in CRLF
// themselves. For example, card("Kaya", "Ali") gives BEGIN, VERSION, "N:Kaya;Ali" and END, one per
// line.
QByteArray card(const QString& soyadi, const QString& adi, const QString& more = {})
{
    return (QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;%2\r\n").arg(soyadi, adi) + more +
            QStringLiteral("END:VCARD\r\n"))
        .toUtf8();
}

// Fills the three fields the record's key is built from; firma is inserted even when empty.
AddressValues person(const QString& adi, const QString& soyadi, const QString& firma = {})
{
    AddressValues v;
    v.insert(QStringLiteral("adi"), adi);
    v.insert(QStringLiteral("soyadi"), soyadi);
    v.insert(QStringLiteral("firma"), firma);
    return v;
}

} // namespace

// Each test slot runs against a fresh fixture and a book bound to that fixture's database, both
// made in init and dropped in cleanup.
class TestVCardImport : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    // Optional so it can be rebuilt over a new fixture's database, as exportList does halfway
    // through.
    std::optional<AddressBook> book;
    // Number of times the conflict callback was called in the current test; init sets it back to
    // zero.
    int asked = 0;

    // Wraps the bytes in a read-only QBuffer and imports them under the fixed name "kisiler.vcf",
    // which notTheFormat expects at the start of its error text. The conflict callback ignores
    // both records, counts each call in asked and returns the same answer every time, so one
    // answer row drives a whole file.
    VCardImportResult import(const QByteArray& bytes, ConflictAnswer answer = {})
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return importVCards(*book, buffer, QStringLiteral("kisiler.vcf"), [this, answer](const AddressValues&, const AddressValues&) {
            ++asked;
            return answer;
        });
    }

    QStringList keys()
    {
        QStringList out;
        // Reads keys in the book's page order with a limit of 1000, well above the 50 records the
        // largest test here creates; tests that don't assert an order sort the result.
        for (const ListRow& r : book->page(ListQuery::all(), nullptr, 1000))
            out << r.key;
        return out;
    }

    QVariant field(const QString& key, const char* f)
    {
        // Reads one column of table adres straight from the database, matched by birlestir, so
        // tests see what was stored rather than what the book reports. The column name is spliced
        // into the SQL, so only fixed literals are passed; the key is a bound parameter.
        return fx->db().scalar(QStringLiteral("SELECT %1 FROM adres WHERE birlestir = ?").arg(QLatin1String(f)), {key});
    }

    // Stores a record with the note "eski not" so the conflict tests can tell whether a replace
    // emptied fields the card lacks.
    qint64 add(const QString& adi, const QString& soyadi, const QString& tel = {})
    {
        AddressValues v = person(adi, soyadi);
        v.insert(QStringLiteral("tel1"), tel);
        v.insert(QStringLiteral("notlar2"), QStringLiteral("eski not"));
        return book->insert(normalised(v), NoSection);
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture per test keeps records, messages and signals from leaking between slots.
        fx.emplace();
        book.emplace(fx->db());
        asked = 0;
    }
    void cleanup()
    {
        // The book goes first because it was built on fx->db().
        book.reset();
        fx.reset();
    }

    // The key is the typed record's: names cut to the boxes' lengths, the
    // company alone, the formatted name split when N is missing.
    void keyRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        // Nothing is cut here: the key is the given name, a space, then the surname.
        QTest::newRow("name") << card(QStringLiteral("Kaya"), QStringLiteral("Ali")) << QStringLiteral("Ali Kaya");
        // With a company the key gets " /  " (one space, slash, two spaces) and then the company.
        QTest::newRow("name and company") << card(QStringLiteral("Kaya"), QStringLiteral("Ali"), QStringLiteral("ORG:Kaya Ltd\r\n"))
                                          << QStringLiteral("Ali Kaya /  Kaya Ltd");
        // A version 4.0 organisation card with an empty N: the key is the company alone, with no
        // separator.
        QTest::newRow("company only")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:org\r\nFN:Doğa Derneği\r\nN:;;;;\r\nORG:Doğa Derneği\r\nEND:VCARD\r\n")
            << QString::fromUtf8("Doğa Derneği");
        // The given name is cut to its first 15 characters, "Abdurrahmangazi", and then the
        // surname follows.
        QTest::newRow("first name cut to 15")
            << card(QStringLiteral("Kaya"), QStringLiteral("Abdurrahmangazi Şerafettin")) << QString::fromUtf8("Abdurrahmangazi Kaya");
        // With no N line the formatted name is split into the name fields; here the key reads back
        // as the whole formatted name.
        QTest::newRow("formatted name only") << QByteArray("BEGIN:VCARD\r\nFN:Ali Rıza Kaya\r\nEND:VCARD\r\n")
                                             << QString::fromUtf8("Ali Rıza Kaya");
    }
    void keyRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        // The agenda starts empty, so no card conflicts and the default answer is never used.
        const VCardImportResult r = import(bytes);
        QCOMPARE(r.added, qint64(1));
        QCOMPARE(keys(), QStringList{key});
    }

    void fixtureWhole()
    {
        // Goes through the file-path overload with an empty callback, reading a card file from the
        // test data.
        QFile f(testkit::testData(QStringLiteral("contacts/data/khard-3.0.vcf")));
        QVERIFY(f.exists());
        const VCardImportResult r = importVCards(*book, f.fileName(), {});
        QCOMPARE(r.added, qint64(2));
        QCOMPARE(keys(), (QStringList{QString::fromUtf8("Çiçek Ağaç /  Doğa Derneği"),
                                      QString::fromUtf8("İsmail Şükrü Öztürk /  Işık Yazılım Ltd. Şti.")}));
        // keys().at(1) is the second record in page order, the İsmail Şükrü Öztürk one; a city
        // containing a slash, a birthday and two flags are checked on it.
        QCOMPARE(field(keys().at(1), "sehir").toString(), QString::fromUtf8("Çankaya/Ankara"));
        QCOMPARE(field(keys().at(1), "tarih1").toDate(), QDate(1970, 12, 31));
        QCOMPARE(field(keys().at(1), "kart").toInt(), 1);
        QCOMPARE(field(keys().at(1), "hat1").toString(), QStringLiteral("0")); // no reminder is set up
    }

    // A stored key: the three answers, each on a record with other values.
    void conflicts_data()
    {
        // Per row: the keys expected besides "Can Demir", and the phone and note expected on the
        // record that holds the conflicting key afterwards.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("note");
        // Replace keeps one record under the card's own letter case, "ali KAYA", and empties the
        // note because the card has none.
        QTest::newRow("replace") << int(ConflictChoice::Replace) << QStringList{QStringLiteral("ali KAYA")}
                                 << QStringLiteral("0212 999") << QString();
        // Keep both leaves the stored record as it was and adds the card under the surname with "
        // (2)" appended.
        QTest::newRow("keep both") << int(ConflictChoice::KeepBoth)
                                   << QStringList{QStringLiteral("Ali Kaya"), QStringLiteral("ali KAYA (2)")}
                                   << QStringLiteral("0212 111") << QStringLiteral("eski not");
        QTest::newRow("skip") << int(ConflictChoice::Skip) << QStringList{QStringLiteral("Ali Kaya")}
                              << QStringLiteral("0212 111") << QStringLiteral("eski not");
    }
    void conflicts()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, keys);
        QFETCH(QString, tel);
        QFETCH(QString, note);
        // The stored record that the first card in the file will conflict with.
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"), QStringLiteral("0212 111"));
        // Letter case does not make another key.
        const VCardImportResult r =
            import(card(QStringLiteral("KAYA"), QStringLiteral("ali"), QStringLiteral("TEL:0212 999\r\n")) +
                       card(QStringLiteral("Demir"), QStringLiteral("Can")),
                   ConflictAnswer{ConflictChoice(choice), false});
        // Only the first card conflicts; "Can Demir" is new, which is why the callback runs once
        // and added is 1 in every row.
        QCOMPARE(asked, 1);
        QCOMPARE(r.added, qint64(1));
        keys << QStringLiteral("Can Demir");
        // Both lists are sorted without regard to case, so the check doesn't depend on the book's
        // page order.
        keys.sort(Qt::CaseInsensitive);
        QStringList got = this->keys();
        got.sort(Qt::CaseInsensitive);
        QCOMPARE(got, keys);
        // Replace writes the card over the record (what the card lacks is emptied).
        const QString stored = choice == int(ConflictChoice::Replace) ? QStringLiteral("ali KAYA") : QStringLiteral("Ali Kaya");
        QCOMPARE(field(stored, "tel1").toString(), tel);
        QCOMPARE(field(stored, "notlar2").toString(), note);
        // Under keep both, the new copy carries the card's phone number.
        if (choice == int(ConflictChoice::KeepBoth))
            QCOMPARE(field(QStringLiteral("ali KAYA (2)"), "tel1").toString(), QStringLiteral("0212 999"));
    }

    // Replacing never wipes what a card cannot hold: the picture and the
    // remind flags always stay, the agenda's own fields stay under a card
    // from another program and follow a card written here.
    void replaceKeepsWhatCardsCannotHold_data()
    {
        // Row one has no agenda number, so numara stays "A-1" and kart stays 0; row two carries
        // X-AJANDA-NUMARA, so numara becomes "B-2" and kart becomes 1.
        QTest::addColumn<QString>("more");
        QTest::addColumn<QString>("numara");
        QTest::newRow("another program's card") << QString() << QStringLiteral("A-1");
        QTest::newRow("a card written here") << QStringLiteral("X-AJANDA-NUMARA:B-2\r\n") << QStringLiteral("B-2");
    }
    void replaceKeepsWhatCardsCannotHold()
    {
        QFETCH(QString, more);
        QFETCH(QString, numara);
        AddressValues v = person(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        v.insert(QStringLiteral("resim"), QStringLiteral("/home/ali/ali.png"));
        // Set to the card's BDAY (19700102) so the birthday reads the same whichever side wins.
        v.insert(QStringLiteral("tarih1"), QDate(1970, 1, 2));
        v.insert(QStringLiteral("hat1"), QStringLiteral("1"));
        v.insert(QStringLiteral("numara"), QStringLiteral("A-1"));
        v.insert(QStringLiteral("kart"), 0);
        v.insert(QStringLiteral("tel1"), QStringLiteral("0212 111"));
        book->insert(normalised(v), NoSection);
        import(card(QStringLiteral("Kaya"), QStringLiteral("Ali"), QStringLiteral("BDAY:19700102\r\nTEL:0212 999\r\n") + more),
               ConflictAnswer{ConflictChoice::Replace, false});
        QCOMPARE(field(QStringLiteral("Ali Kaya"), "tel1").toString(), QStringLiteral("0212 999"));
        QCOMPARE(field(QStringLiteral("Ali Kaya"), "resim").toString(), QStringLiteral("/home/ali/ali.png"));
        QCOMPARE(field(QStringLiteral("Ali Kaya"), "hat1").toString(), QStringLiteral("1"));
        QCOMPARE(field(QStringLiteral("Ali Kaya"), "numara").toString(), numara);
        QCOMPARE(field(QStringLiteral("Ali Kaya"), "kart").toInt(), more.isEmpty() ? 0 : 1);
    }

    // Two stored records conflict with the first two cards, and the two "Ece Öz" cards conflict
    // with each other. The answer has its apply-to-all flag set, so one question covers all three
    // conflicts: added 1 (the first Ece), keptBoth 3, and the total is 2 stored plus 1 plus 3,
    // which is 6.
    void applyToAll()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        add(QStringLiteral("Can"), QStringLiteral("Demir"));
        const VCardImportResult r = import(card(QStringLiteral("Kaya"), QStringLiteral("Ali")) +
                                               card(QStringLiteral("Demir"), QStringLiteral("Can")) +
                                               // the same key twice in the file meets the first one
                                               card(QStringLiteral("Öz"), QStringLiteral("Ece")) +
                                               card(QStringLiteral("Öz"), QStringLiteral("Ece")),
                                           ConflictAnswer{ConflictChoice::KeepBoth, true});
        QCOMPARE(asked, 1);
        QCOMPARE(r.added, qint64(1));
        QCOMPARE(r.keptBoth, qint64(3));
        QCOMPARE(book->total(), qint64(6));
        // The second "Ece Öz" met the first one, written earlier in the same import, and got the "
        // (2)" suffix.
        QVERIFY(book->findKey(QStringLiteral("Ece Öz (2)")) != 0);
    }

    // "Keep both" stays within the field's length and finds a free number.
    void freeKey()
    {
        // 20 characters long. The stored key "Çokuzunsoyadıola (2)" is the surname cut to 16
        // characters plus the 4-character " (2)", which is still 20.
        const QString twenty = QStringLiteral("Çokuzunsoyadıolanbir");
        book->insert(normalised(person(QStringLiteral("Ali"), twenty)), NoSection);
        book->insert(normalised(person(QStringLiteral("Ali"), QStringLiteral("Çokuzunsoyadıola (2)"))), NoSection);
        // "(2)" is already taken, so withFreeKey goes on to "(3)" and cuts the surname the same
        // way, to "Çokuzunsoyadıola (3)".
        const AddressValues v = withFreeKey(*book, normalised(person(QStringLiteral("Ali"), twenty)));
        QCOMPARE(v.value(QStringLiteral("soyadi")).toString(), QStringLiteral("Çokuzunsoyadıola (3)"));
        // When a company is present the number goes on firma instead of the surname.
        const AddressValues firm = withFreeKey(*book, normalised(person(QStringLiteral("Ali"), twenty, QStringLiteral("Kaya Ltd"))));
        QCOMPARE(firm.value(QStringLiteral("firma")).toString(), QStringLiteral("Kaya Ltd (2)"));
    }

    // Stopping at a conflict leaves the agenda as it was, even the cards
    // written before it.
    void stopLeavesAgendaUntouched()
    {
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        // processEvents and clear throw away any notice left by add(), so only the import's
        // notices are counted.
        QSignalSpy changed(&core::events(), &core::AgendaEvents::addressesChanged);
        QCoreApplication::processEvents();
        changed.clear();
        // "Can Demir" comes before the conflicting card. Its absence afterwards shows that the
        // stop rolls back what was already written.
        const VCardImportResult r = import(card(QStringLiteral("Demir"), QStringLiteral("Can")) +
                                               card(QStringLiteral("Kaya"), QStringLiteral("Ali")),
                                           ConflictAnswer{ConflictChoice::Stop, false});
        QVERIFY(r.stopped);
        QCOMPARE(r.imported(), qint64(0));
        QCOMPARE(keys(), QStringList{QStringLiteral("Ali Kaya")});
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        // No transaction is left open after the rollback.
        QVERIFY(!fx->db().inTransaction());
    }

    // Bad lines and cards are asked about once, before anything is
    // written; "Hayır" (the default) imports nothing.
    void badCardsAsked_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("stop") << false;
        QTest::newRow("go on") << true;
    }
    void badCardsAsked()
    {
        QFETCH(bool, goOn);
        // Queues the one answer the import's question will receive.
        fx->messages().answers = {goOn ? core::Answer::Yes : core::Answer::No};
        const QByteArray bytes = card(QStringLiteral("Kaya"), QStringLiteral("Ali"), QStringLiteral("BDAY:20010230\r\n")) +
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:adsız\r\nEND:VCARD\r\n" +
                                 card(QStringLiteral("Demir"), QStringLiteral("Can"));
        const VCardImportResult r = import(bytes);
        // Both problems arrive in one question, and it is asked before any record is written.
        QCOMPARE(fx->messages().entries.size(), 1);
        const auto& q = fx->messages().entries.first();
        QCOMPARE(q.kind, core::RecordingMessenger::Entry::Question);
        QCOMPARE(q.defaultAnswer, core::Answer::No);
        QCOMPARE(q.title, vcardImportTitle());
        QVERIFY2(q.text.contains(QStringLiteral("4. satır: geçersiz tarih: 20010230")), qPrintable(q.text));
        QVERIFY2(q.text.contains(QStringLiteral("6. satır: adı, soyadı ve firma adı olmayan kart")), qPrintable(q.text));
        QCOMPARE(r.problems, qint64(2));
        if (!goOn) {
            QVERIFY(r.stopped);
            QCOMPARE(book->total(), qint64(0));
            return;
        }
        // When going on, the two named cards are stored and the nameless one is left out; the
        // invalid birthday is dropped, so tarih1 stays null.
        QCOMPARE(r.added, qint64(2));
        QVERIFY(field(QStringLiteral("Ali Kaya"), "tarih1").isNull());
    }

    // A file that is not cards at all is one numbered error naming it, and
    // nothing changes.
    void notTheFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        // The explicit length keeps the bytes after the first zero byte, which the plain
        // char-pointer constructor would stop at.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QStringLiteral("metin dosyası değil");
        QTest::newRow("a spreadsheet") << QByteArray("Adı;Soyadı\r\nAli;Kaya\r\n") << QStringLiteral("BEGIN:VCARD ile başlamıyor (1. satır)");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("dosyada kart yok");
        QTest::newRow("only a card without a name")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:x\r\nEND:VCARD\r\n")
            << QStringLiteral("alınabilecek kart yok (1. satır: adı, soyadı ve firma adı olmayan kart");
        QTest::newRow("cut short") << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Kaya;Ali\r\n")
                                   << QStringLiteral("END:VCARD yok");
    }
    void notTheFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        // One record beforehand, so a total of 1 afterwards shows that nothing was added or
        // removed.
        add(QStringLiteral("Ali"), QStringLiteral("Kaya"));
        try {
            import(bytes);
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // Every one of these cases ends in the same error number, 3274, and a description that
            // starts with the file name passed to the import.
            QCOMPARE(e.number(), 3274);
            QVERIFY2(e.description().startsWith(QStringLiteral("kisiler.vcf dosyası beklenen biçimde değil: ")),
                     qPrintable(e.description()));
            QVERIFY2(e.description().contains(why), qPrintable(e.description()));
        }
        QCOMPARE(book->total(), qint64(1));
        // Unlike bad cards in a valid file, a file that isn't cards raises no question at all.
        QVERIFY(fx->messages().entries.isEmpty());
    }

    void oneNoticeAfterCommit()
    {
        // The surnames Kaya0 to Kaya49 are all different, so none of the 50 cards conflict.
        // Exactly one addressesChanged is expected once queued events run.
        QSignalSpy changed(&core::events(), &core::AgendaEvents::addressesChanged);
        QByteArray bytes;
        for (int i = 0; i < 50; ++i)
            bytes += card(QStringLiteral("Kaya%1").arg(i), QStringLiteral("Ali"));
        QCOMPARE(import(bytes).added, qint64(50));
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
    }

    // The shown list goes out in list order and comes back whole into
    // another agenda.
    void exportList()
    {
        // The note holds a newline, a semicolon and a comma, all of which vCard text has to
        // escape; 29 February 1980 tests a leap day on the way out and back.
        AddressValues a = person(QStringLiteral("Şule"), QStringLiteral("Işık"), QStringLiteral("Ğ Ltd"));
        a.insert(QStringLiteral("tel1"), QStringLiteral("0212 1"));
        a.insert(QStringLiteral("notlar2"), QStringLiteral("satır 1\nsatır 2; ve, dahası"));
        a.insert(QStringLiteral("tarih1"), QDate(1980, 2, 29));
        book->insert(normalised(a), NoSection);
        book->insert(normalised(person(QStringLiteral("Can"), QStringLiteral("Demir"))), NoSection);
        book->insert(normalised(person(QStringLiteral("Selin"), QStringLiteral("Öz"))), NoSection);
        // Lives outside the fixture's home so the file is still there after the fixture is
        // replaced below.
        QTemporaryDir outside; // the agenda's home goes with its fixture
        const QString path = outside.filePath(QStringLiteral("liste.vcf"));
        // The expected count of 2 means "Can Demir" is left out, and Selin's card comes before
        // Şule's, following list order.
        QCOMPARE(exportVCards(*book, ListQuery::criterion(View::Standard, QStringLiteral("l")), path), qint64(2));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.count("BEGIN:VCARD"), 2);
        QVERIFY(bytes.indexOf("FN:Selin Öz") < bytes.indexOf("FN:Şule Işık"));

        // Loaded before the teardown, for comparison with what comes back in the new agenda.
        const AddressValues stored = book->load(book->findKey(QStringLiteral("Şule Işık /  Ğ Ltd")));
        fx.reset();
        book.reset();
        // A fresh, empty agenda that reads the exported file back.
        fx.emplace();
        book.emplace(fx->db());
        QCOMPARE(importVCards(*book, path, {}).added, qint64(2));
        const AddressValues back = book->load(book->findKey(QStringLiteral("Şule Işık /  Ğ Ltd")));
        // Every form field except otonumara must come back equal to what was stored.
        for (const QString& field : formFields())
            if (field != QLatin1String("otonumara"))
                QVERIFY2(back.value(field) == stored.value(field), qPrintable(field));
    }

    void exportOne()
    {
        // A second record is added next, so a single BEGIN in the file shows that only the record
        // with this id was written.
        const qint64 id = book->insert(normalised(person(QStringLiteral("Can"), QStringLiteral("Demir"))), NoSection);
        book->insert(normalised(person(QStringLiteral("Ali"), QStringLiteral("Kaya"))), NoSection);
        const QString path = fx->home().root() + QStringLiteral("/bir.vcf");
        exportVCard(*book, id, path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.count("BEGIN:VCARD"), 1);
        // N is written with all five components, the last three empty.
        QVERIFY(bytes.contains("\r\nN:Demir;Can;;;\r\n"));
        // The same record gets the same identity in every export.
        const qsizetype uid = bytes.indexOf("\r\nUID:urn:uuid:");
        QVERIFY(uid > 0);
        // Keeps a fixed 56-byte slice starting at the UID line; the second export of the same id
        // must contain exactly this slice.
        const QByteArray first = bytes.mid(uid, 56);
        // Closed before the second export so that reopening reads the file that export writes.
        f.close();
        exportVCard(*book, id, path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(first));
    }

    // A target that cannot be written is an error, never a success, and a
    // file already there stays whole.
    void failedExport_data()
    {
        QTest::addColumn<QString>("target");
        // The target is an existing directory.
        QTest::newRow("a folder") << QStringLiteral("klasor");
        // The target's parent directory doesn't exist.
        QTest::newRow("a missing folder") << QStringLiteral("yok/liste.vcf");
    }
    void failedExport()
    {
        QFETCH(QString, target);
        book->insert(normalised(person(QStringLiteral("Can"), QStringLiteral("Demir"))), NoSection);
        QDir(fx->home().root()).mkpath(QStringLiteral("klasor"));
        // A file already in the folder that a failed export must leave unchanged.
        QFile old(fx->home().root() + QStringLiteral("/klasor/eski.vcf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski");
        old.close();
        try {
            exportVCards(*book, ListQuery::all(), fx->home().root() + QLatin1Char('/') + target);
            QFAIL("no error");
        } catch (const db::DbError& e) {
            // Both targets give error 3035 rather than a count.
            QCOMPARE(e.number(), 3035);
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("eski"));
        // The folder holds only the old file, so no partial or temporary file is left behind.
        QCOMPARE(QDir(fx->home().root() + QStringLiteral("/klasor")).entryList(QDir::Files), QStringList{QStringLiteral("eski.vcf")});
    }

    // A writer whose device fails says so.
    void writerFailure()
    {
        // Never opened, so every write to it fails; write returns false and failed() stays set.
        QBuffer closed;
        VCardWriter w(closed);
        QVERIFY(!w.write(normalised(person(QStringLiteral("Can"), QStringLiteral("Demir")))));
        QVERIFY(w.failed());
    }
};

QTEST_MAIN(TestVCardImport)
#include "test_vcardimport.moc"
