// Address cards without the agenda: cards written by other programs (khard
// 3.0 and 4.0, abook), the old forms (quoted-printable, character sets,
// folding, escapes), every bad-input case with the line it names, the
// folding of the writer and a round trip of every field a card carries.

#include "contacts/VCard.h"
#include "core/Interchange.h"
#include "support/TestKit.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace ajanda;
using namespace ajanda::contacts;

namespace {

// Holds the result of reading one input: a normalised record per card, every problem from both
// reading and converting, and what the reader reports for files that are not card files.
struct Read {
    QList<AddressValues> records;
    QList<core::LineProblem> problems;
    qint64 notCards = 0;
};

// Problems are collected after every card so they stay in reading order. The last collection
// catches problems found after the final card, such as a card left unclosed at the end of the
// input.
Read readAll(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    VCardReader reader(buffer);
    Read out;
    VCard card;
    while (reader.next(card)) {
        out.problems += reader.takeProblems();
        // The conversion adds its problems to the same list, so a test sees reader and conversion
        // problems together.
        out.records << normalised(cardToAddress(card, &out.problems));
    }
    out.problems += reader.takeProblems();
    out.notCards = reader.notACardFileAt();
    return out;
}

// A fixture of tests/contacts/data.
QString dataFile(const QString& name)
{
    // Resolves a file under contacts/data through the test kit's data lookup.
    return testkit::testData(QStringLiteral("contacts/data/") + name);
}

// Returns empty bytes when the file cannot be opened. The fixtures test checks for this first and
// names the file.
QByteArray fixture(const QString& name)
{
    QFile f(dataFile(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Turns every LF into CR LF, so bad inputs can be written with "\n" alone. A text that already had
// "\r\n" would end up with "\r\r\n".
QByteArray crlf(const char* text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// Dates are shown as yyyy-MM-dd and everything else as text, so a date field compares against a
// plain string row.
QString shown(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
}

} // namespace

class TestVCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The file, how many cards it must give, which card to look at, the field and the expected
        // text. The value is read as UTF-8 because it holds Turkish letters.
        const auto row = [](const char* tag, const char* file, int cards, int card, const char* field, const char* value) {
            QTest::newRow(tag) << QString::fromLatin1(file) << cards << card << QString::fromLatin1(field)
                               << QString::fromUtf8(value);
        };
        // khard, vCard 3.0
        row("3.0 first name and middle", "khard-3.0.vcf", 2, 0, "adi", "İsmail Şükrü");
        // The given and middle names both land in adi, as the row before this one shows.
        row("3.0 surname", "khard-3.0.vcf", 2, 0, "soyadi", "Öztürk");
        row("3.0 salutation", "khard-3.0.vcf", 2, 0, "hitap", "Dr.");
        // The organisation's unit is not added to the company name.
        row("3.0 company, unit left out", "khard-3.0.vcf", 2, 0, "firma", "Işık Yazılım Ltd. Şti.");
        row("3.0 title", "khard-3.0.vcf", 2, 0, "meslek", "Yazılım Mühendisi");
        row("3.0 work street, escaped comma", "khard-3.0.vcf", 2, 0, "adres", "Atatürk Bulvarı No: 101, Kat 3");
        // City and region are joined with a slash.
        row("3.0 work city/region", "khard-3.0.vcf", 2, 0, "sehir", "Çankaya/Ankara");
        row("3.0 work code", "khard-3.0.vcf", 2, 0, "postakodu", "06680");
        row("3.0 home street", "khard-3.0.vcf", 2, 0, "adres2", "Gül Sokak 7");
        row("3.0 home city", "khard-3.0.vcf", 2, 0, "sehir2", "Ankara");
        row("3.0 birthday", "khard-3.0.vcf", 2, 0, "tarih1", "1970-12-31");
        row("3.0 anniversary", "khard-3.0.vcf", 2, 0, "tarih2", "2005-06-18");
        row("3.0 categories 1", "khard-3.0.vcf", 2, 0, "kategori", "İş");
        row("3.0 categories 2", "khard-3.0.vcf", 2, 0, "kategori1", "Yazılımcılar");
        row("3.0 work e-mail", "khard-3.0.vcf", 2, 0, "email", "i.ozturk@isik.example.tr");
        row("3.0 home e-mail", "khard-3.0.vcf", 2, 0, "email2", "ismail@ev.example.tr");
        row("3.0 mobile", "khard-3.0.vcf", 2, 0, "cep", "0533 123 45 67");
        row("3.0 home phone", "khard-3.0.vcf", 2, 0, "evtel1", "0312 222 33 44");
        row("3.0 work phone 1", "khard-3.0.vcf", 2, 0, "tel1", "0312 444 55 66");
        row("3.0 work phone 2", "khard-3.0.vcf", 2, 0, "tel2", "0312 444 55 67");
        row("3.0 fax", "khard-3.0.vcf", 2, 0, "fax", "0312 444 55 68");
        row("3.0 web", "khard-3.0.vcf", 2, 0, "web", "https://isik.example.tr/ğüşiöç");
        // An escaped comma, semicolon and backslash come back as plain characters, "\n" becomes a
        // line break, and a folded line is joined again.
        row("3.0 folded note with escapes", "khard-3.0.vcf", 2, 0, "notlar2",
            "Çok uzun bir not: ğüşıöç ĞÜŞİÖÇ, virgül; noktalı virgül ve ters bölü \\ işareti.\nİkinci satır.");
        row("3.0 second card", "khard-3.0.vcf", 2, 1, "firma", "Doğa Derneği");
        row("3.0 second card phone", "khard-3.0.vcf", 2, 1, "tel1", "+90 232 555 00 11");
        // khard, vCard 4.0
        row("4.0 name", "khard-4.0.vcf", 1, 0, "soyadi", "Işıklı");
        // A basic-form date is read, here a leap day.
        row("4.0 basic date", "khard-4.0.vcf", 1, 0, "tarih1", "1988-02-29");
        row("4.0 tel uri", "khard-4.0.vcf", 1, 0, "cep", "0544 765 43 21");
        row("4.0 work voice", "khard-4.0.vcf", 1, 0, "tel1", "0216 111 22 33");
        row("4.0 home city/country", "khard-4.0.vcf", 1, 0, "sehir2", "İzmir/Türkiye");
        row("4.0 home street", "khard-4.0.vcf", 1, 0, "adres2", "Çınar Mah. 5. Sokak");
        row("4.0 note with quotes", "khard-4.0.vcf", 1, 0, "notlar2", "Şu notta ünlem! ve \"tırnak\" var");
        // abook, vCard 2.1 style without VERSION
        row("abook name", "abook.vcf", 2, 0, "adi", "Ayşe");
        // An address with no type is treated as the work address.
        row("abook untyped address is the work one", "abook.vcf", 2, 0, "adres", "İnönü Cad. No: 12, Daire 4");
        row("abook city/state/country", "abook.vcf", 2, 0, "sehir", "Kadıköy/İstanbul/Türkiye");
        row("abook bare HOME", "abook.vcf", 2, 0, "evtel1", "0216 555 12 34");
        row("abook bare WORK", "abook.vcf", 2, 0, "tel1", "0212 444 56 78");
        row("abook bare FAX", "abook.vcf", 2, 0, "fax", "0212 444 56 79");
        // Two e-mail addresses of one type share the field, joined by ", ".
        row("abook two e-mails", "abook.vcf", 2, 0, "email", "ayse@ornek.com.tr, ayse.caglar@posta.tr");
        row("abook leap birthday", "abook.vcf", 2, 0, "tarih1", "1980-02-29");
        // A semicolon left unescaped in a note is kept as text.
        row("abook unescaped semicolon in note", "abook.vcf", 2, 0, "notlar2", "Ürün müdürü; Şubat toplantısı");
        row("abook second card", "abook.vcf", 2, 1, "cep", "0555 999 88 77");
    }
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(int, cards);
        QFETCH(int, card);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const QByteArray bytes = fixture(file);
        QVERIFY2(!bytes.isEmpty(), qPrintable(file));
        const Read r = readAll(bytes);
        // No problem may be reported. value(0) gives an empty problem when there is none, so the
        // message is safe to build.
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.value(0).text()));
        QCOMPARE(r.records.size(), cards);
        QCOMPARE(shown(r.records.at(card).value(field)), value);
    }

    // The forms older writers use, each in a small card of its own.
    void oldForms_data()
    {
        // Each row is one whole card, the field to check and its expected text.
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // A 3.0 head with a name, shared by most rows.
        const QByteArray head = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kaya;Ali\r\n";
        const QByteArray tail = "END:VCARD\r\n";
        // Quoted-printable with a named character set. A "=" at the end of a line joins the next
        // line to it; the expected text is given with the row.
        QTest::newRow("quoted-printable, ISO-8859-9, soft breaks")
            << head + "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-9:=DE=FEk=FD =C7=E7=\r\n=F0=FC=\r\n=FD=DD\r\n" + tail
            << "notlar2" << QString::fromUtf8("Şşkı Ççğüıİ");
        // Version 2.1 allows QUOTED-PRINTABLE to stand without "ENCODING=". The second name part
        // shows the surname is the first component.
        QTest::newRow("2.1 bare QUOTED-PRINTABLE, UTF-8")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;QUOTED-PRINTABLE:=C3=96zt=C3=BCrk;=C4=B0pek\r\n") + tail
            << "soyadi" << QString::fromUtf8("Öztürk");
        // An encoded CR LF stays inside the value as a line break.
        QTest::newRow("quoted-printable line break kept")
            << head + "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:bir=0D=0Aiki\r\n" + tail << "notlar2"
            << QStringLiteral("bir\r\niki");
        QTest::newRow("windows-1254 bytes named")
            << head + "ORG;CHARSET=windows-1254:\xD0\xFD\xFE Ltd\r\n" + tail << "firma" << QString::fromUtf8("Ğış Ltd");
        // No character set is named, and the bytes are still read as the row's expected text.
        QTest::newRow("windows-1254 bytes unnamed")
            << head + "ORG:G\xFCne\xFE A.\xDE.\r\n" + tail << "firma" << QString::fromUtf8("Güneş A.Ş.");
        // A continuation line may start with a tab. The fold falls inside a two-byte character, so
        // lines are joined before they are decoded.
        QTest::newRow("folded with a tab, inside a character")
            << head + "NOTE:a\xC4\r\n\t\xB1\x62\r\n" + tail << "notlar2" << QString::fromUtf8("aıb");
        // A capital "\N" is a line break too.
        QTest::newRow("escapes") << head + "NOTE:a\\,b\\;c\\nd\\Ne\\\\f\r\n" + tail << "notlar2"
                                 << QStringLiteral("a,b;c\nd\ne\\f");
        // The "item1." group is dropped. A quoted parameter may hold ":" and ";" without ending
        // the name part, and a home e-mail lands in email2.
        QTest::newRow("group and quoted parameter")
            << head + "item1.EMAIL;TYPE=\"home,pref\";X-LABEL=\"a:b;c\":ev@ornek.tr\r\n" + tail << "email2"
            << QStringLiteral("ev@ornek.tr");
        // Lower-case property names and bare LF line ends are accepted, and a cell telephone lands
        // in cep.
        QTest::newRow("lower-case names, LF ends")
            << QByteArray("begin:vcard\nversion:4.0\nn:Demir;Can\ntel;type=cell:0500\nend:vcard\n") << "cep"
            << QStringLiteral("0500");
        // With only FN given, the words before the last one become the first name.
        QTest::newRow("formatted name only") << QByteArray("BEGIN:VCARD\r\nFN:Ali Rıza Kaya\r\nEND:VCARD\r\n")
                                             << "adi" << QString::fromUtf8("Ali Rıza");
        // The time after the date is dropped.
        QTest::newRow("extended date with time")
            << head + "BDAY:1985-04-15T00:00:00Z\r\n" + tail << "tarih1" << QStringLiteral("1985-04-15");
        // "M" becomes "Erkek", whatever text follows it.
        QTest::newRow("gender") << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Kaya;Ali\r\nGENDER:M;erkek\r\nEND:VCARD\r\n")
                                << "cinsiyet" << QStringLiteral("Erkek");
        // Only four fax slots exist (fax to fax4), so the fifth number is kept in the notes as
        // "Faks: 5".
        QTest::newRow("phones beyond the slots go to the notes")
            << head + "TEL;TYPE=fax:1\r\nTEL;TYPE=fax:2\r\nTEL;TYPE=fax:3\r\nTEL;TYPE=fax:4\r\nTEL;TYPE=fax:5\r\n" + tail
            << "notlar2" << QStringLiteral("Faks: 5");
        // Seven categories over two lines: a to e fill the slots, and f and g go to the notes.
        QTest::newRow("categories beyond the slots go to the notes")
            << head + "CATEGORIES:a,b,c\r\nCATEGORIES:d,e,f,g\r\n" + tail << "notlar2"
            << QStringLiteral("Kategoriler: f, g");
        // The expected value shows the country written after the street rather than with the city.
        QTest::newRow("a long city goes on with the street")
            << head + "ADR;TYPE=work:;;Cad. 1;Küçükçekmece;İstanbul;34000;Türkiye\r\n" + tail << "adres"
            << QString::fromUtf8("Cad. 1, Türkiye");
    }
    void oldForms()
    {
        QFETCH(QByteArray, card);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const Read r = readAll(card);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.value(0).text()));
        // Each row makes exactly one record with no problems.
        QCOMPARE(r.records.size(), 1);
        QCOMPARE(shown(r.records.first().value(field)), value);
    }

    // Every bad input names its line; a bad line is left out of its card,
    // a card that does not close properly is left out whole.
    void badInput_data()
    {
        // The bytes, how many cards survive, the line the single problem names, and a part of its
        // message.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("cards");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("no END at the end") << crlf("BEGIN:VCARD\nN:Kaya;Ali\n") << 0 << qint64(1)
                                           << QStringLiteral("END:VCARD yok");
        QTest::newRow("a card begins inside a card")
            << crlf("BEGIN:VCARD\nN:Kaya;Ali\nBEGIN:VCARD\nN:Demir;Can\nEND:VCARD\n") << 1 << qint64(1)
            << QStringLiteral("kapanmadan yeni kart");
        QTest::newRow("END without BEGIN")
            << crlf("BEGIN:VCARD\nN:Kaya;Ali\nEND:VCARD\nEND:VCARD\n") << 1 << qint64(4)
            << QStringLiteral("BEGIN:VCARD olmadan");
        // Only the line without a colon is dropped; the card stays.
        QTest::newRow("line without colon") << crlf("BEGIN:VCARD\nN:Kaya;Ali\nTEL 0212\nEND:VCARD\n") << 1 << qint64(3)
                                            << QStringLiteral("\":\" yok");
        QTest::newRow("unknown charset")
            << crlf("BEGIN:VCARD\nN:Kaya;Ali\nNOTE;CHARSET=x-bilinmez:abc\nEND:VCARD\n") << 1 << qint64(3)
            << QStringLiteral("bilinmeyen karakter takımı: x-bilinmez");
        QTest::newRow("impossible date") << crlf("BEGIN:VCARD\nN:Kaya;Ali\nBDAY:20010230\nEND:VCARD\n") << 1 << qint64(3)
                                         << QStringLiteral("geçersiz tarih: 20010230");
        QTest::newRow("date without year") << crlf("BEGIN:VCARD\nVERSION:4.0\nN:Kaya;Ali\nBDAY:--0415\nEND:VCARD\n") << 1
                                           << qint64(4) << QStringLiteral("yılı olmayan tarih");
        QTest::newRow("date as text") << crlf("BEGIN:VCARD\nN:Kaya;Ali\nBDAY;VALUE=text:bahar\nEND:VCARD\n") << 1
                                      << qint64(3) << QStringLiteral("tarih olarak okunamadı");
        QTest::newRow("broken quoted-printable")
            << crlf("BEGIN:VCARD\nN:Kaya;Ali\nNOTE;ENCODING=QUOTED-PRINTABLE:a=ZZb\nEND:VCARD\n") << 1 << qint64(3)
            << QStringLiteral("quoted-printable");
        // An unknown version drops the whole card and is reported at its BEGIN line.
        QTest::newRow("unknown version") << crlf("BEGIN:VCARD\nVERSION:5.0\nN:Kaya;Ali\nEND:VCARD\n") << 0 << qint64(1)
                                         << QStringLiteral("sürümü: 5.0");
        QTest::newRow("lines between cards")
            << crlf("BEGIN:VCARD\nN:Kaya;Ali\nEND:VCARD\nçöp\nçöp\nBEGIN:VCARD\nN:Demir;Can\nEND:VCARD\n") << 2 << qint64(4)
            << QStringLiteral("dışında kalan 2 satır");
        QTest::newRow("a line too long")
            << QByteArray("BEGIN:VCARD\r\nN:Kaya;Ali\r\nNOTE:") + QByteArray(1100000, 'x') + "\r\nEND:VCARD\r\n" << 1
            << qint64(3) << QStringLiteral("çok uzun");
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, cards);
        QFETCH(qint64, line);
        QFETCH(QString, message);
        const Read r = readAll(bytes);
        QCOMPARE(r.records.size(), cards);
        // Each row must give exactly one problem.
        QCOMPARE(r.problems.size(), 1);
        QCOMPARE(r.problems.first().line, line);
        QVERIFY2(r.problems.first().message.contains(message), qPrintable(r.problems.first().message));
        // The rest of a card with a bad line is still read.
        if (cards > 0)
            QVERIFY(!r.records.first().value(QStringLiteral("soyadi")).isNull());
    }

    void notACardFile()
    {
        // The input is CR LF text of separated values, not cards, so no record comes back and the
        // reader reports 2.
        const Read r = readAll(crlf("\nAdı;Soyadı\nAli;Kaya\n"));
        QCOMPARE(r.records.size(), 0);
        QCOMPARE(r.notCards, qint64(2));
    }

    // A picture, a sound or a key is never looked at, whatever it names.
    void picturesAreSkipped()
    {
        // An inline base64 picture of 300 bytes plus 50 folded lines of 74 bytes, each
        // continuation starting with a space.
        QByteArray inline64 = "PHOTO;ENCODING=b;TYPE=JPEG:" + QByteArray(300, 'A') + "\r\n";
        for (int i = 0; i < 50; ++i)
            inline64 += " " + QByteArray(74, 'A') + "\r\n";
        const Read r = readAll("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kaya;Ali\r\n" + inline64 +
                               "PHOTO;VALUE=uri:file:///etc/passwd\r\nSOUND;VALUE=uri:http://ornek.tr/a.wav\r\n"
                               "X-AJANDA-RESIM:/etc/passwd\r\nX-AJANDA-HAT1:1\r\nTEL:0212\r\nEND:VCARD\r\n");
        // The inline picture, the picture and sound addresses, and both X-AJANDA lines are ignored
        // without any problem.
        QVERIFY(r.problems.isEmpty());
        QCOMPARE(r.records.size(), 1);
        const AddressValues& v = r.records.first();
        QVERIFY(v.value(QStringLiteral("resim")).isNull());
        // hat1 stays "0", not the 1 the card names, and the notes stay NULL, so nothing skipped
        // was moved into them.
        QCOMPARE(v.value(QStringLiteral("hat1")).toString(), QStringLiteral("0"));
        QCOMPARE(v.value(QStringLiteral("tel1")).toString(), QStringLiteral("0212"));
        QVERIFY(v.value(QStringLiteral("notlar2")).isNull());
    }

    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << QStringLiteral("NOTE:kısa");
        // 5 + 70 = 75 octets fit on one line with no fold.
        QTest::newRow("exactly 75 octets") << QStringLiteral("NOTE:") + QString(70, QLatin1Char('a'));
        QTest::newRow("long ascii") << QStringLiteral("NOTE:") + QString(400, QLatin1Char('a'));
        QTest::newRow("long Turkish, two octets a letter") << QStringLiteral("NOTE:") + QString::fromUtf8("ğüşıöçĞÜŞİÖÇ").repeated(30);
        // After "NOTE:a", 23 three-octet characters fill exactly 75 octets. A continuation line
        // has 74 octets after its space, which no multiple of three fills, so the writer must
        // break early.
        QTest::newRow("three octets at the edges") << QStringLiteral("NOTE:a") + QString::fromUtf8("€").repeated(90);
    }
    void folding()
    {
        QFETCH(QString, text);
        // The writer must end with CR LF. Every piece between LFs, without its CR, may hold at
        // most 75 octets; each later piece starts with one space; each piece must be valid UTF-8
        // on its own; and joined they must give back the text.
        const QByteArray folded = foldLine(text.toUtf8());
        QVERIFY(folded.endsWith("\r\n"));
        QByteArray unfolded;
        const QList<QByteArray> pieces = folded.left(folded.size() - 2).split('\n');
        for (int i = 0; i < pieces.size(); ++i) {
            QByteArray p = pieces.at(i);
            if (p.endsWith('\r'))
                p.chop(1);
            QVERIFY2(p.size() <= 75, qPrintable(QString::number(p.size())));
            if (i > 0) {
                QVERIFY(p.startsWith(' '));
                p.remove(0, 1);
            }
            QVERIFY2(core::isValidUtf8(p), "a character was split");
            unfolded += p;
        }
        QCOMPARE(QString::fromUtf8(unfolded), text);
    }

    // Every field a card carries comes back exactly, Turkish letters,
    // commas, semicolons, backslashes and line breaks included.
    void roundTrip()
    {
        AddressValues r;
        const auto set = [&r](const char* f, const char* v) { r.insert(QString::fromLatin1(f), QString::fromUtf8(v)); };
        set("adi", "İsmail Şükrü");
        set("soyadi", "Öztürk-Çağlayan");
        set("firma", "Işık; Yazılım, Ltd.");
        set("hitap", "Sayın ");
        set("meslek", "Mühendis");
        set("adres", "Atatürk Bulvarı No: 101, Kat 3\\A");
        set("sehir", "Çankaya/Ankara");
        set("postakodu", "06680");
        set("adres2", "Gül Sokak; 7");
        set("sehir2", "İzmir");
        set("postakodu2", "35000");
        // Sixteen telephone slots numbered 01 to 16, each with a comma, so the writer's escaping
        // and each slot's type are checked.
        const char* phones[] = {"tel1", "tel2", "tel3", "tel4", "evtel1", "evtel2", "evtel3", "evtel4",
                                "cep",  "cep2", "cep3", "cep4", "fax",    "fax2",   "fax3",   "fax4"};
        int n = 0;
        for (const char* f : phones)
            r.insert(QString::fromLatin1(f), QStringLiteral("0212 555 %1, 12").arg(++n, 2, 10, QLatin1Char('0')));
        set("email", "ali@ornek.com.tr, ayşe@örnek.tr");
        set("email2", "ev@ornek.tr");
        set("web", "https://ornek.com.tr/ğ?a=1;b=2,3");
        set("web2", "http://ev.ornek.tr");
        set("icq1", "123456789");
        set("notlar2", "Birinci satır; virgül, ters bölü \\\nİkinci satır: ĞÜŞİÖÇ ğüşıöç " "uzun uzun uzun uzun uzun uzun uzun uzun");
        set("kategori", "Arkadaşlarım");
        set("kategori2", "İş");
        set("kategori4", "Şirket");
        set("numara", "A-17");
        set("vd", "Kadıköy");
        set("vn", "1234567890");
        set("burc", "Oğlak");
        set("takim", "Beşiktaş");
        set("kimlikno", "10000000146");
        set("cinsiyet", "Erkek");
        set("babaadi", "Rıza");
        set("anaadi", "Gülşen");
        set("dogumyeri", "Ödemiş");
        set("nil", "İzmir");
        set("nilce", "Ödemiş");
        set("nmahkoy", "Çaylı");
        set("cilt", "12");
        set("aile", "34");
        set("sayfa", "56");
        set("uyruk", "T.C.");
        set("ogrenim", "Üniversite");
        set("medeni", "Evli");
        set("kangrubu", "AB Rh+");
        set("ozelgun", "Düğün yıldönümü");
        set("ozelgun6", "Şirketin kuruluşu");
        // ozelnot0 to ozelnot5, each with a semicolon and a comma.
        for (int i = 0; i <= 5; ++i)
            r.insert(QStringLiteral("ozelnot%1").arg(i), QString::fromUtf8("özel not %1: çğ; ,").arg(i));
        r.insert(QStringLiteral("tarih"), QDate(2026, 12, 18));
        r.insert(QStringLiteral("tarih1"), QDate(1970, 12, 31));
        r.insert(QStringLiteral("tarih2"), QDate(1996, 2, 29));
        r.insert(QStringLiteral("tarih3"), QDate(2000, 1, 1));
        r.insert(QStringLiteral("tarih8"), QDate(1923, 10, 29));
        r.insert(QStringLiteral("dogumtarihi"), QDate(1970, 12, 31));
        // Set to 0, with the record normalised before writing, so the copy compared later holds
        // the same forms that reading gives back.
        r.insert(QStringLiteral("kart"), 0);
        const AddressValues original = normalised(r);

        const QByteArray bytes = vcardBytes(original);
        // 75 octets plus the CR, and each line valid UTF-8, so no fold splits a character.
        for (const QByteArray& l : bytes.split('\n')) {
            QVERIFY(l.size() <= 76); // 75 octets and the CR
            QVERIFY(core::isValidUtf8(l));
        }
        QVERIFY(bytes.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
        // FN joins first name and surname, and the trailing space of the salutation survives in
        // N's prefix part.
        QVERIFY(bytes.contains("\r\nFN:İsmail Şükrü Öztürk-Çağlayan\r\n"));
        QVERIFY(bytes.contains("\r\nN:Öztürk-Çağlayan;İsmail Şükrü;;Sayın ;\r\n"));
        QVERIFY(bytes.contains("\r\nBDAY:19701231\r\n"));
        // cep is the ninth slot, so it holds "0212 555 09, 12", and its comma is written escaped.
        QVERIFY(bytes.contains("\r\nTEL;TYPE=cell:0212 555 09\\, 12\r\n"));

        const Read back = readAll(bytes);
        QVERIFY2(back.problems.isEmpty(), qPrintable(back.problems.value(0).text()));
        QCOMPARE(back.records.size(), 1);
        // Every form field, dates included, must compare equal; the message shows both values.
        for (const QString& f : formFields())
            QVERIFY2(back.records.first().value(f) == original.value(f),
                     qPrintable(f + QStringLiteral(": ") + shown(back.records.first().value(f)) + QStringLiteral(" <> ") +
                                shown(original.value(f))));
    }

    // What the card cannot hold is said, not guessed: no picture path and
    // no remind flags travel.
    void writesNoPictureOrFlags()
    {
        AddressValues r;
        r.insert(QStringLiteral("adi"), QStringLiteral("Ali"));
        r.insert(QStringLiteral("resim"), QStringLiteral("/home/ali/resim.png"));
        r.insert(QStringLiteral("hat1"), QStringLiteral("1"));
        r.insert(QStringLiteral("tarih1"), QDate(1970, 1, 2));
        // The picture path and the remind flag are set but must not appear, not even as a PHOTO
        // line.
        const QByteArray bytes = vcardBytes(normalised(r));
        QVERIFY(!bytes.contains("resim.png"));
        QVERIFY(!bytes.contains("HAT1"));
        QVERIFY(!bytes.contains("PHOTO"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Basic and extended forms, with or without a time, give the date.
        QTest::newRow("basic") << QStringLiteral("19850415") << QDate(1985, 4, 15);
        QTest::newRow("extended") << QStringLiteral("1985-04-15") << QDate(1985, 4, 15);
        QTest::newRow("with time") << QStringLiteral("19850415T103000Z") << QDate(1985, 4, 15);
        QTest::newRow("leap day") << QStringLiteral("20000229") << QDate(2000, 2, 29);
        // 1900 is not a leap year, month 13 and text are no dates, and year 0 is refused. Each
        // gives a null date.
        QTest::newRow("no leap day") << QStringLiteral("19000229") << QDate();
        QTest::newRow("month 13") << QStringLiteral("19851301") << QDate();
        QTest::newRow("text") << QStringLiteral("bahar") << QDate();
        QTest::newRow("year 0") << QStringLiteral("00000101") << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseCardDate(text), date);
    }
};

QTEST_GUILESS_MAIN(TestVCard)
#include "test_vcard.moc"
