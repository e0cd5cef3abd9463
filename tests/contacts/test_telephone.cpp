// The dial command and its refusals, the redial list, speed dial, the talk
// timer, the code files and the important-numbers tree, the caller saved as
// an address record, and call notes that never overwrite each other.

#include "contacts/AddressBook.h"
#include "contacts/Telephone.h"
#include "core/AgendaEvents.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "support/AgendaFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;

namespace {

// Returns the full path of the file written inside the temporary directory. If the file cannot be
// opened it returns an empty string, so the reader under test gets a path it cannot read.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

} // namespace

// init builds a new fixture before every test slot and cleanup destroys it afterwards, so
// addresses inserted by saveCaller or workPhones never reach the next slot.
class TestTelephone : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

private Q_SLOTS:
    void init()
    {
        testkit::AgendaFixture::Options o;
        // The fixture's clock is pinned to 1 June 2001, 09:05:07, so nothing that reads the
        // fixture's time depends on when the suite runs.
        o.now = QDateTime(QDate(2001, 6, 1), QTime(9, 5, 7));
        fx.emplace(std::move(o));
    }
    void cleanup() { fx.reset(); }

    // An empty expected value means the command must be refused; every other row is "ATDT", then
    // the prefix and a comma if there is a prefix, then the number, then ";\r".
    void dialCommand_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << "0212 555 12 34" << "" << QByteArray("ATDT0212 555 12 34;\r");
        // Both inputs are trimmed. The prefix of one space becomes empty, so no comma is written:
        // the result is "ATDT4441234;\r".
        QTest::newRow("trimmed") << "  4441234 " << " " << QByteArray("ATDT4441234;\r");
        QTest::newRow("outside-line prefix 0") << "4441234" << "0" << QByteArray("ATDT0,4441234;\r");
        // Brackets, hyphen, dot, slash, star, hash, comma, W and P all pass. With prefix 9 this
        // gives "ATDT9,(0312)-1.2/3*#,W,P;\r".
        QTest::newRow("every allowed sign") << "(0312)-1.2/3*#,W,P" << "9" << QByteArray("ATDT9,(0312)-1.2/3*#,W,P;\r");
        // A number of spaces only trims to nothing and is refused.
        QTest::newRow("empty") << "   " << "" << QByteArray();
        // These rows refuse a semicolon, a carriage return, an ampersand or any letter outside the
        // allowed set, whether it sits in the number or in the prefix.
        QTest::newRow("semicolon runs a command") << "123;ATH" << "" << QByteArray();
        QTest::newRow("carriage return") << "123\rATZ" << "" << QByteArray();
        QTest::newRow("ampersand") << "123&F" << "" << QByteArray();
        QTest::newRow("letters") << "abc" << "" << QByteArray();
        // A non-ASCII capital letter is refused like any other letter.
        QTest::newRow("Turkish digit-like letter") << "12İ" << "" << QByteArray();
        QTest::newRow("bad prefix") << "123" << "0;ATZ" << QByteArray();
        QTest::newRow("prefix with CR") << "123" << "0\rATZ" << QByteArray();
    }
    void dialCommand()
    {
        QFETCH(QString, number);
        QFETCH(QString, prefix);
        QFETCH(QByteArray, expected);
        QString why;
        QCOMPARE(contacts::dialCommand(number, prefix, &why), expected);
        // The reason must be filled exactly when the command is refused and left empty when a
        // command is returned.
        QCOMPARE(why.isEmpty(), !expected.isEmpty());
    }

    // Newest first, duplicates kept, the fifty-first pushes the oldest out.
    void redialList()
    {
        // Newest number first, duplicates kept, the list capped at fifty.
        core::Settings s;
        rememberNumber(s, QStringLiteral("111"));
        rememberNumber(s, QStringLiteral("222"));
        // Remembering "111" a second time adds a new entry rather than moving the old one.
        rememberNumber(s, QStringLiteral("111"));
        QCOMPARE(redialNumbers(s), (QStringList{"111", "222", "111"}));
        // Three entries plus fifty more makes 53. The three oldest, the first "111", "222", "111",
        // fall out, which leaves 1050 down to 1001.
        for (int i = 1; i <= 50; ++i)
            rememberNumber(s, QString::number(1000 + i));
        const QStringList list = redialNumbers(s);
        QCOMPARE(list.size(), 50);
        QCOMPARE(list.first(), QStringLiteral("1050"));
        QCOMPARE(list.last(), QStringLiteral("1001"));
        // Slots count from the newest: RecentNumber1 holds 1050, so RecentNumber10 holds 1050 − 9
        // = 1041.
        QCOMPARE(s.value(QStringLiteral("redial"), QStringLiteral("RecentNumber10")), QStringLiteral("1041"));
        // Clearing removes the whole section, not only its values.
        clearRedial(s);
        QVERIFY(redialNumbers(s).isEmpty());
        QVERIFY(!s.containsSection(QStringLiteral("redial")));
    }

    // Read by number (RecentNumber10 after RecentNumber9), gaps and junk
    // skipped; the next number closes the gaps.
    void redialGapsAndJunk()
    {
        core::Settings s;
        // The keys are read in numeric order, not text order. The value "9;ATZ" would fail the
        // dial check and is dropped. RecentNumber60 and the unnumbered key are also left out.
        s.setValues(QStringLiteral("redial"), {{"RecentNumber10", "10"}, {"RecentNumber2", "2"}, {"RecentNumber9", "9;ATZ"},
                                               {"RecentNumber1", "1"}, {"RecentNumber60", "60"}, {"other", "x"}});
        QCOMPARE(redialNumbers(s), (QStringList{"1", "2", "10"}));
        rememberNumber(s, QStringLiteral("0"));
        // Remembering "0" rewrites the section densely: RecentNumber1 to 4 hold 0, 1, 2, 10, and
        // the junk entries are gone.
        QCOMPARE(s.numbered(QStringLiteral("redial"), QStringLiteral("RecentNumber"), 4), (QStringList{"0", "1", "2", "10"}));
    }

    void speedDial()
    {
        core::Settings s;
        // The owner is stored as given, spaces included, while the number is trimmed. Slot 3 is
        // written under the key Dial3.
        QCOMPARE(storeSpeedDial(s, 3, QStringLiteral(" Ev "), QStringLiteral(" 2223344 ")), SpeedDialProblem::None);
        // The checks, in order: a blank owner gives NoOwner, a blank number gives NoNumber, a
        // number failing the dial check gives BadNumber. None of the three failed calls fills slot
        // 4.
        QCOMPARE(storeSpeedDial(s, 4, QStringLiteral(" "), QStringLiteral("1")), SpeedDialProblem::NoOwner);
        QCOMPARE(storeSpeedDial(s, 4, QStringLiteral("İş"), QStringLiteral(" ")), SpeedDialProblem::NoNumber);
        QCOMPARE(storeSpeedDial(s, 4, QStringLiteral("İş"), QStringLiteral("1;ATZ")), SpeedDialProblem::BadNumber);
        QList<SpeedDial> d = speedDials(s);
        // The list always has ten slots, empty ones included, so an index is the slot number.
        QCOMPARE(d.size(), 10);
        QCOMPARE(d.at(3).owner, QStringLiteral(" Ev "));
        QCOMPARE(d.at(3).number, QStringLiteral("2223344"));
        QVERIFY(d.at(4).empty());
        QCOMPARE(s.value(QStringLiteral("autodial"), QStringLiteral("Dial3")), QStringLiteral("2223344"));
        // A blank owner with a null number is not an error: it empties slot 3 and reports None.
        QCOMPARE(storeSpeedDial(s, 3, QStringLiteral(" "), QString()), SpeedDialProblem::None);
        QVERIFY(speedDials(s).at(3).empty());
    }

    void timerDisplay_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        // Under a minute only two-digit seconds are shown, under an hour mm:ss, beyond that
        // hh:mm:ss. For example 3605 seconds is 1 h 0 min 5 s, shown as "01:00:05".
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("5") << 5 << "05";
        QTest::newRow("59") << 59 << "59";
        QTest::newRow("60") << 60 << "01:00";
        QTest::newRow("59:59") << 3599 << "59:59";
        QTest::newRow("one hour") << 3600 << "01:00:00";
        QTest::newRow("five past") << 3605 << "01:00:05";
        // 99 × 3600 − 1 = 356399 seconds is the largest value shown, "98:59:59".
        QTest::newRow("98:59:59") << 99 * 3600 - 1 << "98:59:59";
    }
    void timerDisplay()
    {
        QFETCH(int, seconds);
        QFETCH(QString, expected);
        QCOMPARE(TalkTimer::display(seconds), expected);
    }
    void timerTicksAndWraps()
    {
        TalkTimer t;
        // 3605 ticks give the same result as the static display of 3605.
        for (int i = 0; i < 3605; ++i)
            t.tick();
        QCOMPARE(t.display(), QStringLiteral("01:00:05"));
        while (t.seconds() != 99 * 3600 - 1)
            t.tick();
        // One tick past 356399 wraps the timer to zero, shown as "00".
        t.tick();
        QCOMPARE(t.display(), QStringLiteral("00"));
    }

    // UTF-8, line ends of both kinds, reading stops at a broken line; each
    // node carries its own number, so a hyphen in a name does not matter.
    void codeFiles()
    {
        QTemporaryDir dir;
        // The first line ends in CR LF and the next in LF. "Bozuk satır" has no comma, so reading
        // stops there and İzmir after it is never read.
        const QString tr = writeFile(dir, "tr.tlf", "\xEF\xBB\xBFİstanbul (Avrupa),212\r\nÇanakkale,286\nBozuk satır\nİzmir,232\n");
        const QList<PhoneCode> codes = readCodeFile(tr);
        QCOMPARE(codes.size(), 2);
        // The name must come back without the three bytes placed in front of it in the file.
        QCOMPARE(codes.at(0).name, QStringLiteral("İstanbul (Avrupa)"));
        QCOMPARE(codes.at(1).code, QStringLiteral("286"));
        // A missing file gives an empty list, not an error.
        QVERIFY(readCodeFile(dir.filePath("missing.tlf")).isEmpty());

        // Area codes are dialled with "0 " in front. The node text is "name - 0 code" and the
        // number field carries "0 286" on its own.
        const PhoneNode root = areaCodeRoot(codes);
        QCOMPARE(root.key, QStringLiteral("trkod"));
        QCOMPARE(root.children.at(1).text, QStringLiteral("Çanakkale - 0 286"));
        QCOMPARE(root.children.at(1).number, QStringLiteral("0 286"));

        const QString in = writeFile(dir, "int.tlf", "Gine-Bissau,245\nABD,1\n");
        // Country codes get "00 " instead. The hyphen in "Gine-Bissau" is only part of the text,
        // because the number is taken from the node's own field.
        const PhoneNode world = countryCodeRoot(readCodeFile(in));
        QCOMPARE(world.key, QStringLiteral("intkod"));
        QCOMPARE(world.children.at(0).text, QStringLiteral("Gine-Bissau - 00 245"));
        QCOMPARE(world.children.at(0).number, QStringLiteral("00 245"));
    }

    void paddedLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // The name is padded with spaces to width minus the code's length. Ankara has 6 letters,
        // so 9 spaces and "312" make 18.
        QTest::newRow("area") << "Ankara" << "312" << 18 << "Ankara         312";
        // 17 letters plus 1 digit reach the width exactly, so no space is added.
        QTest::newRow("exact") << "Afyonkarahisar123" << "2" << 18 << "Afyonkarahisar1232";
        // 22 letters plus 3 digits pass 18: nothing is cut and no space is added.
        QTest::newRow("longer") << "Kahramanmaraş Elbistan" << "344" << 18 << "Kahramanmaraş Elbistan344";
        // 7 letters, 18 spaces and "49" make 27.
        QTest::newRow("country") << "Almanya" << "49" << 27 << "Almanya                  49";
    }
    void paddedLines()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(paddedCodeLine({name, code}, width), expected);
    }

    void importantNumbers()
    {
        QTemporaryDir dir;
        // Each line is key, text, number, icon. A key opens a group, an empty key adds an entry to
        // the current group, and "acil+" opens a subgroup inside the acil group even though ariza
        // was opened after it. ",bozuk" has too few fields, so reading stops and ",Sonra" is never
        // read.
        const QString path = writeFile(dir, "imptel.tlf",
                                       "acil,Acil numaralar,,1\n"
                                       ",Ambulans,112,2\n"
                                       ",Polis-İmdat,155,2\n"
                                       "ariza,Arıza,,3\n"
                                       "acil+,Deniz,158,4\n"
                                       ",Sahil Güvenlik,158,2\n"
                                       ",bozuk\n"
                                       ",Sonra,999,2\n");
        const QList<PhoneNode> groups = readImportantNumbers(path);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).key, QStringLiteral("acil"));
        // The icon is the fourth field of the group's line.
        QCOMPARE(groups.at(0).icon, 1);
        QCOMPARE(groups.at(0).children.size(), 3);
        QCOMPARE(groups.at(0).children.at(1).text, QStringLiteral("Polis-İmdat - 155"));
        QCOMPARE(groups.at(0).children.at(1).number, QStringLiteral("155"));
        const PhoneNode& sub = groups.at(0).children.at(2);
        // The subgroup's key is not the bare "acil+". Its text joins name and number with a space,
        // without the hyphen.
        QCOMPARE(sub.key, QStringLiteral("acil+5"));
        QCOMPARE(sub.text, QStringLiteral("Deniz 158"));
        // Sahil Güvenlik follows the subgroup's line and so goes into the subgroup.
        QCOMPARE(sub.children.size(), 1);
        QCOMPARE(sub.children.at(0).number, QStringLiteral("158"));
        // The ariza group stays empty: the lines after it belong to acil+, and reading stopped at
        // ",bozuk".
        QVERIFY(groups.at(1).children.isEmpty());
        QVERIFY(readImportantNumbers(dir.filePath("none")).isEmpty());
    }

    // The shipped files are found by the data-file lookup and read to the end.
    void shippedFiles()
    {
        // Counts the lines of the trimmed text, or −1 if the file cannot be opened, so a missing
        // file never matches a count.
        auto lines = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(f.readAll()).trimmed().split(QLatin1Char('\n')).size()) : -1;
        };
        const QString tr = core::Paths::findDataFile(QStringLiteral("tr.tlf"));
        const QList<PhoneCode> area = readCodeFile(tr);
        // One entry per line means no line of the shipped file is broken, since a broken line
        // would end the reading early.
        QCOMPARE(area.size(), lines(tr));
        QCOMPARE(area.size(), 82); // 81 provinces, Istanbul with both sides
        const QString in = core::Paths::findDataFile(QStringLiteral("int.tlf"));
        QCOMPARE(readCodeFile(in).size(), lines(in));
        const QString imp = core::Paths::findDataFile(QStringLiteral("imptel.tlf"));
        const QList<PhoneNode> groups = readImportantNumbers(imp);
        int count = 0;
        // Counts every node at every depth and requires each one to have a key or a number.
        std::function<void(const QList<PhoneNode>&)> walk = [&](const QList<PhoneNode>& nodes) {
            for (const PhoneNode& n : nodes) {
                ++count;
                QVERIFY(!n.key.isEmpty() || !n.number.isEmpty());
                walk(n.children);
            }
        };
        walk(groups);
        // The node count equals the line count, so each line of the file becomes exactly one node.
        QCOMPARE(count, lines(imp));
        QCOMPARE(groups.first().children.first().number, QStringLiteral("112"));
    }

    void saveCaller()
    {
        // Telephone numbers are saved through the address book into the fixture's database, and
        // the address-changed signal is watched.
        AddressBook book(fx->db());
        QSignalSpy changed(&core::events(), &core::AgendaEvents::addressesChanged);
        Caller empty;
        empty.tel = QStringLiteral("1");
        // A caller with a telephone but no name and no company is refused.
        QCOMPARE(contacts::saveCaller(book, empty), CallerProblem::NoNames);

        // The fields are first name, surname, company, telephone, street, city and the work flag.
        // Set to true, the flag sends the number and address to the work columns.
        Caller work{QStringLiteral(" Ayşe "), QStringLiteral("Işık"), QString(), QStringLiteral("2125551234"),
                    QStringLiteral("Bağdat Cad."), QStringLiteral("İstanbul"), true};
        qint64 id = 0;
        QCOMPARE(contacts::saveCaller(book, work, &id), CallerProblem::None);
        // QTRY_COMPARE waits, since the signal may be delivered through the event loop. A single
        // successful save gives exactly one signal.
        QTRY_COMPARE(changed.size(), 1);
        db::Statement q = fx->db().prepare(
            QStringLiteral("SELECT adi, soyadi, firma, birlestir, tel1, adres, sehir, evtel1 FROM adres WHERE rowid = ?"));
        q.bind({id});
        QVERIFY(q.next());
        // The first name is stored trimmed and the empty company as NULL. birlestir holds the same
        // key that recordKey builds from the names.
        QCOMPARE(q.value(0).toString(), QStringLiteral("Ayşe"));
        QVERIFY(q.value(2).isNull());
        QCOMPARE(q.value(3).toString(), recordKey(QStringLiteral("Ayşe"), QStringLiteral("Işık"), QString()));
        QCOMPARE(q.value(4).toString(), QStringLiteral("2125551234"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("İstanbul"));
        // With the work flag set, the home telephone column stays NULL.
        QVERIFY(q.value(7).isNull());

        Caller same = work;
        same.adi = QStringLiteral("AYŞE");
        // Only the case of the first name differs, and the save is still refused as a duplicate.
        QCOMPARE(contacts::saveCaller(book, same), CallerProblem::Exists);

        Caller home{QString(), QString(), QStringLiteral("Firma A.Ş."), QStringLiteral("3124445566"), QStringLiteral("Kızılay"),
                    QStringLiteral("Ankara"), false};
        // With the flag false the same data goes to the home columns: tel1 stays NULL, the number
        // lands in evtel1 and the city in sehir2.
        QCOMPARE(contacts::saveCaller(book, home, &id), CallerProblem::None);
        q = fx->db().prepare(QStringLiteral("SELECT tel1, evtel1, adres2, sehir2 FROM adres WHERE rowid = ?"));
        q.bind({id});
        QVERIFY(q.next());
        QVERIFY(q.value(0).isNull());
        QCOMPARE(q.value(1).toString(), QStringLiteral("3124445566"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("Ankara"));
    }

    // Two notes of the same second get two files; a second save of one note
    // rewrites its own file.
    void notesNeverOverwrite()
    {
        // The same instant as the fixture's clock.
        const QDateTime now(QDate(2001, 6, 1), QTime(9, 5, 7));
        const QString folder = noteFolder();
        QVERIFY(folder.endsWith(QStringLiteral("/Telnot/")));
        // The name is passed in and back out. Empty means a new file name is chosen and returned;
        // a filled name rewrites that file.
        QString first, second;
        QVERIFY(saveNote(folder, first, QStringLiteral("birinci"), now));
        // The name is "Telnot - " with day, month and year, then hours, minutes and seconds, then
        // ".txt".
        QCOMPARE(first, QStringLiteral("Telnot - 01062001 090507.txt"));
        QVERIFY(saveNote(folder, second, QStringLiteral("ikinci"), now));
        // The second note of the same second finds that name taken and gets " (2)".
        QCOMPARE(second, QStringLiteral("Telnot - 01062001 090507 (2).txt"));
        // Passing back the first name rewrites that file instead of making a third one.
        QVERIFY(saveNote(folder, first, QStringLiteral("birinci, düzeltilmiş"), now));
        QCOMPARE(first, QStringLiteral("Telnot - 01062001 090507.txt"));
        auto read = [&](const QString& n) {
            QFile f(QDir(folder).filePath(n));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QCOMPARE(read(first), QStringLiteral("birinci, düzeltilmiş"));
        QCOMPARE(read(second), QStringLiteral("ikinci"));
        // Only the two files exist, so the rewrite left no extra copy behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    void workPhones()
    {
        AddressBook book(fx->db());
        const QStringList names{"Cem", "Ali", "Zeki", "Bora", "Ömer"};
        // Zeki (i = 2) gets no work telephone, so the page never lists it. The others get 100 + i.
        for (int i = 0; i < names.size(); ++i) {
            AddressValues v;
            v.insert(QStringLiteral("adi"), names.at(i));
            if (i != 2)
                v.insert(QStringLiteral("tel1"), QString::number(100 + i));
            book.insert(normalised(v), NoSection);
        }
        // An empty key starts from the beginning. With a limit of 2 the first page holds Ali and
        // Bora.
        QList<WorkPhone> page = workPhonePage(fx->db(), {}, 2);
        QCOMPARE(page.size(), 2);
        QCOMPARE(page.at(0).key, QStringLiteral("Ali"));
        QCOMPARE(page.at(1).key, QStringLiteral("Bora"));
        // Passing the last key returns the records after it. The limit of 10 only caps the page,
        // and two remain: Cem, then Ömer.
        page = workPhonePage(fx->db(), page.last().key, 10);
        QCOMPARE(page.size(), 2);
        QCOMPARE(page.at(0).key, QStringLiteral("Cem"));
        QCOMPARE(page.at(1).key, QStringLiteral("Ömer"));
        // Ömer was inserted fifth (i = 4), so its number is 104.
        QCOMPARE(page.at(1).tel, QStringLiteral("104"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTelephone)
#include "test_telephone.moc"
