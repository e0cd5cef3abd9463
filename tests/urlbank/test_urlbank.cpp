// The address bank's logic: pages, links, moves and swaps, closing up,
// search, imports and the go box's history, each checked on the stored rows.
#include "core/Settings.h"
#include "core/schema/AgendaSchema.h"
#include "support/TestKit.h"
#include "urlbank/History.h"
#include "urlbank/Import.h"
#include "urlbank/UrlBank.h"

#include <QFile>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::urlbank;

// Links read in failure messages.
namespace ajanda::urlbank {
// QtTest finds this overload by argument-dependent lookup when a QCOMPARE on two Link values
// fails, so it has to live in Link's own namespace. The buffer that QTest::toString returns
// belongs to the test framework.
char* toString(const Link& l)
{
    // Title, address and description go into %3 to %5 through one multi-argument arg call, which
    // fills all three at once. The tab, position and icon number go in by separate calls.
    return QTest::toString(QStringLiteral("Link{%1, %2, %3, %4, %5, %6}")
                               .arg(l.tab)
                               .arg(l.sirano)
                               .arg(l.baslik, l.url, l.aciklama)
                               .arg(l.simge));
}
} // namespace ajanda::urlbank

namespace {

// Every row of both tables, in a fixed order, as text: two dumps are equal
// exactly when the file's contents are.
QStringList dump(const db::Database& db)
{
    // Pages come first and links after, each in a fixed order. Either list being longer, shorter
    // or different makes the dumps unequal.
    QStringList out;
    // Pages are ordered by number, and rowid breaks ties, so two rows with the same number still
    // dump in a repeatable order.
    db::Statement t = db.prepare(QStringLiteral("SELECT tabno, tabadi FROM tabsec ORDER BY tabno, rowid"));
    while (t.next())
        out << QStringLiteral("P %1 %2").arg(t.value(0).toInt()).arg(t.value(1).toString());
    // ifnull writes a NULL description as the literal text <null>. A stored NULL and an empty
    // string therefore dump differently, which the "blank description: Null" case relies on.
    db::Statement u = db.prepare(QStringLiteral(
        "SELECT tab, sirano, baslik, url, ifnull(urlaciklama, '<null>'), simge FROM urlbank ORDER BY tab, sirano, rowid"));
    while (u.next())
        out << QStringLiteral("L %1 %2 %3 %4 %5 %6")
                   .arg(u.value(0).toInt())
                   .arg(u.value(1).toInt())
                   .arg(u.value(2).toString(), u.value(3).toString(), u.value(4).toString())
                   .arg(u.value(5).toInt());
    return out;
}

Link makeLink(int tab, int sirano, const QString& title, int icon = 5)
{
    return Link{tab, sirano, title, QStringLiteral("https://") + title.toLower() + QStringLiteral(".example"),
                QStringLiteral("about ") + title, icon};
}

} // namespace

// Each test function gets a fresh TestHome holding a freshly created empty bank, from init.
// cleanup undoes this in reverse order.
class TestUrlBank : public QObject {
    Q_OBJECT

    std::optional<testkit::TestHome> m_home;
    // Replaced in every init by the bank opened on that test's new file, then closed in cleanup.
    UrlBank m_bank;

    // The file name is appended straight onto appDir(), so the bank sits directly in the home's
    // application folder.
    QString bankPath() const { return m_home->appDir() + QStringLiteral("test.iab"); }
    // Raw database access lets tests read rows and plant triggers without going through UrlBank's
    // own checks.
    const db::Database& d() const { return m_bank.database(); }

    // A bank with pages A, B, C, D and two links on each.
    void fourPages()
    {
        // A new bank already has page 1, named Yeni, so it is renamed rather than added. B, C and
        // D then become pages 2 to 4. Every page gets links at positions 1 and 7. The failure
        // tests below aim their triggers at position 7 and at page 4.
        QVERIFY(m_bank.renamePage(1, QStringLiteral("A")));
        for (const char* n : {"B", "C", "D"})
            QVERIFY(m_bank.addPage(QLatin1String(n)) > 0);
        for (int tab = 1; tab <= 4; ++tab) {
            QVERIFY(m_bank.saveLink(makeLink(tab, 1, QStringLiteral("L%1a").arg(tab))));
            QVERIFY(m_bank.saveLink(makeLink(tab, 7, QStringLiteral("L%1b").arg(tab))));
        }
    }

    // Plants a trigger that aborts any UPDATE on the table whose old row meets the condition. An
    // operation that rewrites several rows then fails partway through, after its earlier rows have
    // been changed. The trigger name is fixed, so a test can plant only one.
    void failOn(const QString& table, const QString& when)
    {
        d().execute(QStringLiteral("CREATE TRIGGER fails BEFORE UPDATE ON ") + table + QStringLiteral(" WHEN ") + when +
                    QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    }

private Q_SLOTS:
    // The home must exist before createEmpty writes the file into it. open is then given that same
    // path.
    void init()
    {
        m_home.emplace();
        UrlBank::createEmpty(bankPath());
        m_bank = UrlBank::open(bankPath());
    }
    // The bank is closed before the home is reset, so the database file is not held open while its
    // folder goes away.
    void cleanup()
    {
        m_bank.close();
        m_home.reset();
    }

    // ------------------------------------------------------------ files

    void newBankHasOnePageYeni()
    {
        // A new file holds one page, number 1 named Yeni, and no links. The schema check returns
        // an empty list when the tables match their definition.
        QCOMPARE(dump(d()), QStringList{QStringLiteral("P 1 Yeni")});
        QVERIFY(schema::verifyAgainstDefinition(d(), schema::urlBankTables()).isEmpty());
    }

    void newBankRefusesAnExistingFile()
    {
        // Saving a link first makes the file differ from a new one. An unchanged dump afterwards
        // then shows that createEmpty did not overwrite the existing file.
        QVERIFY(m_bank.saveLink(makeLink(1, 1, QStringLiteral("Kept"))));
        const QStringList before = dump(d());
        try {
            UrlBank::createEmpty(bankPath());
            QFAIL("an existing file was accepted");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), int(db::DatabaseExists));
        }
        QCOMPARE(dump(d()), before);
    }

    // The contents column also chooses how the file is made. "agenda" and "damaged" are keywords
    // that build those files, other text is written as is, and empty means no file exists.
    void badFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::addColumn<int>("error");
        QTest::newRow("missing") << QByteArray() << int(db::FileNotFound);
        QTest::newRow("text file") << QByteArray("URL=http://x.example\n") << int(db::NotValidDatabase);
        QTest::newRow("agenda, no bank") << QByteArray("agenda") << int(db::NotValidDatabase);
        QTest::newRow("damaged bank") << QByteArray("damaged") << int(db::NotValidDatabase);
    }
    void badFilesAreRefused()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, error);
        const QString path = m_home->appDir() + QStringLiteral("other.iab");
        if (contents == "agenda") {
            schema::createAgenda(path);
        } else if (contents == "damaged") {
            // The damaged file starts as a real bank. Every seventh byte from offset 100 onward is
            // then overwritten with the same value. The size check guarantees that many bytes past
            // the start get damaged.
            QVERIFY(QFile::copy(bankPath(), path));
            QByteArray bytes = testkit::readFile(path);
            QVERIFY(bytes.size() > 4096);
            for (int i = 100; i < bytes.size(); i += 7)
                bytes[i] = char(0xA5);
            QVERIFY(testkit::writeFile(path, bytes));
        } else if (!contents.isEmpty()) {
            QVERIFY(testkit::writeFile(path, contents));
        }
        // The bytes are taken before the open attempt, so the last checks show that neither the
        // failed open nor isBank wrote to the file.
        const QByteArray before = testkit::readFile(path);
        try {
            UrlBank b = UrlBank::open(path);
            QFAIL("a bad file was opened");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), error);
        }
        QVERIFY(!UrlBank::isBank(path));
        QCOMPARE(testkit::readFile(path), before);
        // For the "missing" row, this confirms that the failed open and isBank did not create the
        // file.
        QVERIFY(contents.size() || !QFile::exists(path));
    }

    // ------------------------------------------------------------ pages

    void addAndRenamePages()
    {
        // addPage returns the new page's number, one past the highest page. Here the new pages are
        // 2 and then 3.
        QCOMPARE(m_bank.addPage(QStringLiteral("Haberler")), 2);
        // The stored name keeps only its first 25 characters. "Bu ad yirmi beş karakterd" is 25
        // characters long, so the rest of the given name is dropped.
        QCOMPARE(m_bank.addPage(QStringLiteral("Bu ad yirmi beş karakterden uzun")), 3);
        QVERIFY(m_bank.renamePage(2, QStringLiteral("Gazeteler")));
        QCOMPARE(dump(d()), (QStringList{QStringLiteral("P 1 Yeni"), QStringLiteral("P 2 Gazeteler"),
                                          QStringLiteral("P 3 Bu ad yirmi beş karakterd")}));
    }

    void blankPageNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }
    // Both empty and all-blank names are refused. addPage reports this with 0 and renamePage with
    // false, and neither writes anything.
    void blankPageNamesAreRefused()
    {
        QFETCH(QString, name);
        QCOMPARE(m_bank.addPage(name), 0);
        QVERIFY(!m_bank.renamePage(1, name));
        QCOMPARE(dump(d()), QStringList{QStringLiteral("P 1 Yeni")});
    }

    void the251stPageIsRefused()
    {
        // Page 1 already exists, so the loop starts at 2. Each new page's number must equal the
        // loop counter, all the way up to kMaxPages.
        for (int i = 2; i <= kMaxPages; ++i)
            QCOMPARE(m_bank.addPage(QStringLiteral("S%1").arg(i)), i);
        // The count of 250 here shows kMaxPages is 250. The next addPage returns 0 and adds
        // nothing, and page 251 is not found.
        QCOMPARE(m_bank.pageCount(), 250);
        QCOMPARE(m_bank.addPage(QStringLiteral("Fazla")), 0);
        QCOMPARE(m_bank.pageCount(), 250);
        QVERIFY(!m_bank.page(251));
    }

    void deletingAPageRenumbersTheLaterOnes()
    {
        fourPages();
        // Deleting page 2 removes B and its links. C and D move down to 2 and 3, and their links'
        // tab column moves with them. Every link keeps its position, 1 or 7.
        m_bank.deletePage(2);
        QCOMPARE(dump(d()), (QStringList{
                                QStringLiteral("P 1 A"), QStringLiteral("P 2 C"), QStringLiteral("P 3 D"),
                                QStringLiteral("L 1 1 L1a https://l1a.example about L1a 5"),
                                QStringLiteral("L 1 7 L1b https://l1b.example about L1b 5"),
                                QStringLiteral("L 2 1 L3a https://l3a.example about L3a 5"),
                                QStringLiteral("L 2 7 L3b https://l3b.example about L3b 5"),
                                QStringLiteral("L 3 1 L4a https://l4a.example about L4a 5"),
                                QStringLiteral("L 3 7 L4b https://l4b.example about L4b 5"),
                            }));
    }

    void deletingTheOnlyPageLeavesYeni()
    {
        // A link on the only page goes with it. The bank then holds a fresh page 1 named Yeni and
        // no links.
        QVERIFY(m_bank.saveLink(makeLink(1, 3, QStringLiteral("X"))));
        m_bank.deletePage(1);
        QCOMPARE(dump(d()), QStringList{QStringLiteral("P 1 Yeni")});
    }

    void ensurePageAddsYeniToAnEmptyFile()
    {
        // With no page rows left, ensurePage adds Yeni and returns true. A second call finds a
        // page and returns false.
        d().execute(QStringLiteral("DELETE FROM tabsec"));
        QVERIFY(m_bank.ensurePage());
        QVERIFY(!m_bank.ensurePage());
        QCOMPARE(dump(d()), QStringList{QStringLiteral("P 1 Yeni")});
    }

    // ------------------------------------------------------------ links

    void savingALinkFillsTheBlanks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("row");
        // Every row saves at page 1, position 4. Each later row leaves one field blank to show how
        // it is filled: the address stands in for a blank title, icon 0 becomes 32, and an empty
        // description is stored as NULL.
        QTest::newRow("everything given") << "Haber" << "Günün haberleri" << 7
                                          << "L 1 4 Haber http://haber.example Günün haberleri 7";
        QTest::newRow("blank title: the address") << "  " << "x" << 7 << "L 1 4 http://haber.example http://haber.example x 7";
        QTest::newRow("no icon: 32") << "Haber" << "x" << 0 << "L 1 4 Haber http://haber.example x 32";
        QTest::newRow("blank description: Null") << "Haber" << "" << 3 << "L 1 4 Haber http://haber.example <null> 3";
    }
    void savingALinkFillsTheBlanks()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(int, icon);
        QFETCH(QString, row);
        QVERIFY(m_bank.saveLink(Link{1, 4, title, QStringLiteral("http://haber.example"), description, icon}));
        // Entry 0 of the dump is the page row, so entry 1 is the only link row.
        QCOMPARE(dump(d()).value(1), row);
        // Saving again at the same place edits the row.
        QVERIFY(m_bank.saveLink(Link{1, 4, QStringLiteral("Yeni ad"), QStringLiteral("http://haber.example"), {}, 9}));
        QCOMPARE(dump(d()).mid(1),
                 QStringList{QStringLiteral("L 1 4 Yeni ad http://haber.example <null> 9")});
    }

    void blankAddressesAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        QTest::newRow("only the prefix") << QStringLiteral("http://");
        QTest::newRow("prefix with blanks") << QStringLiteral(" http:// ");
    }
    void blankAddressesAreRefused()
    {
        QFETCH(QString, url);
        QVERIFY(!m_bank.saveLink(Link{1, 1, QStringLiteral("T"), url, {}, 1}));
        // isBlankAddress agrees with saveLink's refusal for each of these inputs.
        QVERIFY(isBlankAddress(url));
        QCOMPARE(dump(d()), QStringList{QStringLiteral("P 1 Yeni")});
    }

    void deleteMoveAndSwap()
    {
        QVERIFY(m_bank.saveLink(makeLink(1, 1, QStringLiteral("A"), 3)));
        QVERIFY(m_bank.saveLink(Link{1, 2, QStringLiteral("B"), QStringLiteral("https://b.example"), {}, 9}));
        QVERIFY(m_bank.saveLink(makeLink(1, 5, QStringLiteral("C"), 4)));

        // A swap exchanges the contents of positions 1 and 2. Both rows keep their positions, and
        // only title, address, description and icon trade places.
        QVERIFY(m_bank.swapLinks(1, 1, 2));
        QCOMPARE(dump(d()).mid(1), (QStringList{QStringLiteral("L 1 1 B https://b.example <null> 9"),
                                                QStringLiteral("L 1 2 A https://a.example about A 3"),
                                                QStringLiteral("L 1 5 C https://c.example about C 4")}));
        // Moving onto a position that already holds a link is refused. A move onto an empty
        // position, here 75, succeeds.
        QVERIFY(!m_bank.moveLink(1, 5, 1)); // taken
        QVERIFY(m_bank.moveLink(1, 5, 75));
        // A swap needs a link at both positions. Position 5 is empty after the move, so the swap
        // fails.
        QVERIFY(!m_bank.swapLinks(1, 5, 75)); // one side empty
        QVERIFY(m_bank.deleteLink(1, 1));
        // Deleting an empty position reports false.
        QVERIFY(!m_bank.deleteLink(1, 1));
        QCOMPARE(dump(d()).mid(1), (QStringList{QStringLiteral("L 1 2 A https://a.example about A 3"),
                                                QStringLiteral("L 1 75 C https://c.example about C 4")}));
        // With links left only at 2 and 75, 73 of the 75 buttons are free, and the lowest free one
        // is 1.
        QCOMPARE(m_bank.freeButtons(1).size(), 73);
        QCOMPARE(m_bank.freeButtons(1).first(), 1);
    }

    void closingUpNumbersFromOne()
    {
        fourPages();
        QVERIFY(m_bank.saveLink(makeLink(2, 70, QStringLiteral("Z"))));
        // Page 2 has links at 1, 7 and 70, which are renumbered 1, 2 and 3 in their old order.
        // Page 1 still has a link at 7, which shows that closing up touches only the page it is
        // given.
        m_bank.closeUp(2);
        QCOMPARE(m_bank.links(2).size(), 3);
        QCOMPARE(m_bank.links(2)[0].sirano, 1);
        QCOMPARE(m_bank.links(2)[1].sirano, 2);
        QCOMPARE(m_bank.links(2)[1].baslik, QStringLiteral("L2b"));
        QCOMPARE(m_bank.links(2)[2].sirano, 3);
        QCOMPARE(m_bank.links(2)[2].baslik, QStringLiteral("Z"));
        QCOMPARE(m_bank.links(1)[1].sirano, 7); // other pages stay
    }

    // A failure midway leaves the file as it was.
    void aFailureMidwayChangesNothing_data()
    {
        // Operation 0 swaps positions 1 and 7 on page 3. Operation 1 deletes page 2, which
        // renumbers page 4 and its links. Operation 2 closes up page 3, where 1, 7 and 20 become
        // 1, 2 and 3, so the update of the row at 7 fails.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("when");
        QTest::newRow("swap, second row") << 0 << "urlbank" << "OLD.sirano = 7";
        QTest::newRow("page deletion, page renumbering") << 1 << "tabsec" << "OLD.tabno = 4";
        QTest::newRow("page deletion, link renumbering") << 1 << "urlbank" << "OLD.tab = 4";
        QTest::newRow("closing up, second row") << 2 << "urlbank" << "OLD.sirano = 7";
    }
    void aFailureMidwayChangesNothing()
    {
        QFETCH(int, operation);
        QFETCH(QString, table);
        QFETCH(QString, when);
        fourPages();
        // The extra link at 20 gives page 3 three links, so closing up must rewrite more than one
        // row.
        QVERIFY(m_bank.saveLink(makeLink(3, 20, QStringLiteral("late"))));
        failOn(table, when);
        // The trigger is schema, not a row, so taking the dump after planting it still captures
        // the rows as they were.
        const QStringList before = dump(d());
        bool threw = false;
        try {
            switch (operation) {
            case 0: m_bank.swapLinks(3, 1, 7); break;
            case 1: m_bank.deletePage(2); break;
            default: m_bank.closeUp(3); break;
            }
        } catch (const db::DbError&) {
            threw = true;
        }
        QVERIFY(threw);
        // An identical dump and no open transaction show that every row changed before the failure
        // was rolled back.
        QCOMPARE(dump(d()), before);
        QVERIFY(!d().inTransaction());
    }

    // ------------------------------------------------------------ search

    void searchIgnoresTurkishCaseAndWildcards_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        // Hits are compared as a list, so their order matters too.
        QTest::addColumn<QStringList>("found"); // "tab/sirano"
        // "İSTANBUL" finds both "istanbul rehberi" and "Yeni İstanbul", so case is compared under
        // Turkish rules. "ışık" likewise finds "IŞIK".
        QTest::newRow("Turkish capitals") << int(SearchField::Title) << "İSTANBUL" << QStringList{"1/1", "2/3"};
        QTest::newRow("dotless i") << int(SearchField::Title) << "ışık" << QStringList{"1/2"};
        // "%" and "_" match only themselves. "a_b" finds a_b.example but not aXb.example, and
        // "İst%" finds nothing.
        QTest::newRow("percent is plain") << int(SearchField::Title) << "%" << QStringList{"2/1"};
        QTest::newRow("underscore is plain") << int(SearchField::Address) << "a_b" << QStringList{"2/1"};
        QTest::newRow("no match for a wildcard") << int(SearchField::Title) << "İst%" << QStringList{};
        QTest::newRow("description") << int(SearchField::Description) << "ŞEHİR" << QStringList{"1/1"};
        QTest::newRow("blank") << int(SearchField::Title) << "  " << QStringList{};
    }
    void searchIgnoresTurkishCaseAndWildcards()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(m_bank.addPage(QStringLiteral("İkinci")), 2);
        QVERIFY(m_bank.saveLink(Link{1, 1, QStringLiteral("istanbul rehberi"), QStringLiteral("https://ist.example"),
                                     QStringLiteral("şehir rehberi"), 1}));
        QVERIFY(m_bank.saveLink(Link{1, 2, QStringLiteral("IŞIK"), QStringLiteral("https://isik.example"), {}, 1}));
        QVERIFY(m_bank.saveLink(Link{2, 1, QStringLiteral("%100 indirim"), QStringLiteral("https://a_b.example"), {}, 1}));
        QVERIFY(m_bank.saveLink(Link{2, 3, QStringLiteral("Yeni İstanbul"), QStringLiteral("https://aXb.example"), {}, 1}));
        QStringList got;
        for (const SearchHit& h : m_bank.search(SearchField(field), text))
            got << QStringLiteral("%1/%2").arg(h.link.tab).arg(h.link.sirano);
        QCOMPARE(got, found);
        // pageName carries the name of the hit's page: Yeni for page 1 and İkinci for page 2.
        if (!found.isEmpty())
            QCOMPARE(m_bank.search(SearchField(field), text).first().pageName,
                     found.first().startsWith(QLatin1Char('1')) ? QStringLiteral("Yeni") : QStringLiteral("İkinci"));
    }

    // ------------------------------------------------------------ imports

    void shortcutFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents");
        // An empty title means readShortcut must return no value at all.
        QTest::addColumn<QString>("title"); // empty: skipped
        QTest::addColumn<QString>("url");
        QTest::newRow("classic") << "Haberler.url" << QByteArray("[InternetShortcut]\r\nURL=http://haber.example/\r\n")
                                 << "Haberler" << "http://haber.example/";
        QTest::newRow("URL on line 1") << "A.url" << QByteArray("URL=https://a.example\n") << "A" << "https://a.example";
        QTest::newRow("URL on line 3 is not read")
            << "A.url" << QByteArray("[InternetShortcut]\n[DEFAULT]\nURL=https://a.example\n") << "" << "";
        // When both URL= and BASEURL= appear, whichever comes later supplies the address.
        QTest::newRow("the later line wins")
            << "A.url" << QByteArray("BASEURL=https://base.example\nURL=https://a.example\n") << "A" << "https://a.example";
        QTest::newRow("BASEURL last") << "A.url" << QByteArray("URL=https://a.example\nBASEURL=https://b.example\n") << "A"
                                      << "https://b.example";
        QTest::newRow("byte-order mark") << "A.url" << QByteArray("\xEF\xBB\xBFURL=https://a.example\r\n") << "A"
                                         << "https://a.example";
        QTest::newRow("Windows-1254 address")
            << "A.url" << QByteArray("[InternetShortcut]\r\nURL=https://a.example/\xDD\xFE\r\n") << "A"
            << QStringLiteral("https://a.example/İş");
        // The title is the file name without .url, cut to 20 characters. "Çok uzun bir kısayol" is
        // exactly 20.
        QTest::newRow("long title cut to 20")
            << "Çok uzun bir kısayol dosyası adı.url" << QByteArray("URL=https://a.example\n") << "Çok uzun bir kısayol"
            << "https://a.example";
        QTest::newRow("empty") << "A.url" << QByteArray() << "" << "";
        // The explicit length of 25 keeps the NUL and control bytes in the array, and their
        // presence makes the file refused.
        QTest::newRow("binary") << "A.url" << QByteArray("URL=https://a.example\n\0\x01\x02", 25) << "" << "";
        // Addresses other than http, https or mailto are refused: local files, scripts and bare
        // program paths.
        QTest::newRow("a file path") << "A.url" << QByteArray("URL=file:///etc/passwd\n") << "" << "";
        QTest::newRow("a script") << "A.url" << QByteArray("URL=javascript:alert(1)\n") << "" << "";
        QTest::newRow("a program") << "A.url" << QByteArray("URL=/usr/bin/xterm\n") << "" << "";
        QTest::newRow("a mail address") << "Yaz.url" << QByteArray("URL=mailto:a@b.example\n") << "Yaz"
                                        << "mailto:a@b.example";
        // A file named only ".url" has no name to use as a title and is refused.
        QTest::newRow("no name") << ".url" << QByteArray("URL=https://a.example\n") << "" << "";
    }
    void shortcutFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        QFETCH(QString, title);
        QFETCH(QString, url);
        const QString path = m_home->path(QStringLiteral("fav/") + fileName);
        QVERIFY(testkit::writeFile(path, contents));
        const std::optional<Shortcut> s = readShortcut(fileName, path);
        QCOMPARE(s.has_value(), !title.isEmpty());
        if (s) {
            QCOMPARE(s->title, title);
            QCOMPARE(s->url, url);
            // The description is the whole file name minus its four-character ".url" ending, uncut
            // even where the title is cut.
            QCOMPARE(s->description, fileName.left(fileName.size() - 4));
        }
    }

    void addressesAreCutTo150()
    {
        // 18 characters of prefix plus 200 letters. Only the first 150 characters are kept.
        const QString longUrl = QStringLiteral("https://a.example/") + QString(200, QLatin1Char('x'));
        const std::optional<Shortcut> s = parseShortcut(QStringLiteral("A.url"), ("URL=" + longUrl).toUtf8());
        QVERIFY(s);
        QCOMPARE(s->url, longUrl.left(150));
    }

    void bookmarkExport()
    {
        const QByteArray html =
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
            "<DL><p>\n"
            "<DT><H3>Klasör</H3>\n"
            "<DT><A HREF=\"https://haber.example/\" ADD_DATE=\"1\">Günün &amp; haberleri, çok uzun bir başlık</A>\n"
            "<DT><A HREF=\"javascript:void(0)\">Betik</A>\n"
            "<DT><a href='http://b.example/?a=1&amp;b=2'><b>B</b> sitesi</a>\n"
            "<DT><A HREF=\"file:///home/x\">Dosya</A>\n"
            "<DT><A HREF=\"https://empty.example/\"></A>\n"
            "</DL>\n";
        // The file is recognised by its contents, so the name "export" with no extension also
        // passes. Shortcut text does not.
        QVERIFY(looksLikeBookmarks(QStringLiteral("bookmarks.html"), html));
        QVERIFY(looksLikeBookmarks(QStringLiteral("export"), html));
        QVERIFY(!looksLikeBookmarks(QStringLiteral("a.url"), QByteArray("URL=https://a.example")));
        // Of the five anchors, the script, the local file and the one with empty text are dropped.
        // Entities are decoded and inner tags stripped. The title is cut to 20 characters ("Günün
        // & haberleri, ç"), while the description keeps the full text.
        const QList<Shortcut> got = parseBookmarks(html);
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0], (Shortcut{QStringLiteral("Günün & haberleri, ç"), QStringLiteral("https://haber.example/"),
                                   QStringLiteral("Günün & haberleri, çok uzun bir başlık")}));
        QCOMPARE(got[1], (Shortcut{QStringLiteral("B sitesi"), QStringLiteral("http://b.example/?a=1&b=2"),
                                   QStringLiteral("B sitesi")}));
        QVERIFY(parseBookmarks("<html><body><p>Bağlantı yok</p></body></html>").isEmpty());
    }

    // "Tümünü al" with 3 free buttons and 10 files: the first 3 in listing order.
    void importFillsTheFreeButtonsInOrder()
    {
        // Page 1 is filled except positions 4, 30 and 75.
        for (int s = 1; s <= kButtonCount; ++s)
            if (s != 4 && s != 30 && s != 75)
                QVERIFY(m_bank.saveLink(makeLink(1, s, QStringLiteral("T%1").arg(s))));
        // Files are written from Site9 down to Site0. That Site0 is still placed first shows the
        // order comes from shortcutFiles' listing, not from the order the files were created.
        for (int i = 9; i >= 0; --i)
            QVERIFY(testkit::writeFile(m_home->path(QStringLiteral("fav/Site%1.url").arg(i)),
                                       QStringLiteral("[InternetShortcut]\nURL=https://s%1.example/\n").arg(i).toUtf8()));
        // The file in a subfolder and the .txt file are both left out, which is why exactly 10
        // files are listed.
        QVERIFY(testkit::writeFile(m_home->path(QStringLiteral("fav/sub/Deep.url")), "URL=https://deep.example\n"));
        QVERIFY(testkit::writeFile(m_home->path(QStringLiteral("fav/note.txt")), "URL=https://txt.example\n"));
        const QStringList files = urlbank::shortcutFiles(m_home->path(QStringLiteral("fav")));
        QCOMPARE(files.size(), 10);
        QList<Shortcut> items;
        for (const QString& f : files)
            if (std::optional<Shortcut> s = readShortcut(QFileInfo(f).fileName(), f))
                items << *s;
        // Free positions are filled in ascending order from the front of the list. Site0 goes to
        // 4, Site1 to 30 and Site2 to 75, each with its name as description and kImportIcon. The
        // other seven items are not placed.
        const QList<Link> placed = m_bank.importLinks(1, items);
        QCOMPARE(placed.size(), 3);
        QCOMPARE(m_bank.link(1, 4)->baslik, QStringLiteral("Site0"));
        QCOMPARE(m_bank.link(1, 30)->baslik, QStringLiteral("Site1"));
        QCOMPARE(*m_bank.link(1, 75), (Link{1, 75, QStringLiteral("Site2"), QStringLiteral("https://s2.example/"),
                                            QStringLiteral("Site2"), kImportIcon}));
        QVERIFY(m_bank.freeButtons(1).isEmpty());
        // With no free position left, a second import places nothing, and the page stays at 75
        // links.
        QCOMPARE(m_bank.importLinks(1, items).size(), 0);
        QCOMPARE(m_bank.links(1).size(), 75);
    }

    void decodingText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("Çiğdem\r\n") << QStringLiteral("Çiğdem\n");
        // Bytes that are not valid UTF-8 are read as Windows-1254. CRLF becomes LF, 0x80 becomes
        // the euro sign, and a UTF-8 byte-order mark is dropped.
        QTest::newRow("Windows-1254") << QByteArray("\xC7i\xF0\x64\x65m \xDD\xFE\xFD\xDE\xD0") << QStringLiteral("Çiğdem İşıŞĞ");
        QTest::newRow("euro sign") << QByteArray("\x80") << QStringLiteral("€");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("x");
    }
    void decodingText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes), text);
        // A NUL byte yields a null string, which marks binary input. Empty input yields an empty
        // but non-null string, so "empty" and "binary" can be told apart.
        QVERIFY(decodeText(QByteArray("a\0b", 3)).isNull());
        QVERIFY(!decodeText(QByteArray()).isNull());
    }

    void importableAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ok");
        QTest::newRow("http") << "http://a.example" << true;
        // The scheme is matched without regard to case. Only http, https and mailto pass.
        QTest::newRow("https upper case") << "HTTPS://A.EXAMPLE/x" << true;
        QTest::newRow("mailto") << "mailto:a@b.example" << true;
        QTest::newRow("ftp") << "ftp://a.example" << false;
        QTest::newRow("file") << "file:///etc" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("bare path") << "/bin/sh" << false;
        // A scheme with nothing after it is refused too, for both http and mailto.
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("empty mailto") << "mailto:" << false;
    }
    void importableAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, ok);
        QCOMPARE(isImportableAddress(address), ok);
    }

    // ------------------------------------------------------------ history

    void historyKeepsNewestFirstWithDuplicates()
    {
        QVERIFY(history::entries().isEmpty());
        // push puts each address at the front and keeps duplicates. "a.example" therefore appears
        // both first and third.
        history::push(QStringLiteral("a.example"));
        history::push(QStringLiteral("b.example"));
        history::push(QStringLiteral("a.example"));
        QCOMPARE(history::entries(), (QStringList{"a.example", "b.example", "a.example"}));
        core::Settings s(QStringLiteral("urlbank"));
        // Entries are stored in the urlbank settings under section redial as RecentNumber1,
        // RecentNumber2 and so on, with 1 the newest.
        QCOMPARE(s.value(QStringLiteral("redial"), QStringLiteral("RecentNumber1")), QStringLiteral("a.example"));
        QCOMPARE(s.value(QStringLiteral("redial"), QStringLiteral("RecentNumber3")), QStringLiteral("a.example"));
        history::clear();
        QVERIFY(history::entries().isEmpty());
        // clear removes the whole redial section, not just its keys.
        QVERIFY(!s.containsSection(QStringLiteral("redial")));
    }

    void historyHoldsAtMost251()
    {
        // After 260 pushes only the newest 251 remain. Entry k holds s(261−k), so entry 1 is s260
        // and entry 251 is s10.
        for (int i = 1; i <= 260; ++i)
            history::push(QStringLiteral("s%1").arg(i));
        const QStringList e = history::entries();
        QCOMPARE(e.size(), 251);
        QCOMPARE(e.first(), QStringLiteral("s260"));
        QCOMPARE(e.last(), QStringLiteral("s10"));
        // Read by number, not in the file's order: entry 10 comes after 9.
        QCOMPARE(e[9], QStringLiteral("s251"));
        // No key is written past RecentNumber251.
        QCOMPARE(core::Settings(QStringLiteral("urlbank")).value(QStringLiteral("redial"), QStringLiteral("RecentNumber252")),
                 QString());
    }

    void historyIsEmptyWhenTheFirstEntryIs()
    {
        core::Settings s(QStringLiteral("urlbank"));
        // Reading stops at the first missing number. With RecentNumber1 absent, the entry stored
        // under 2 is never reached.
        s.setValue(QStringLiteral("redial"), QStringLiteral("RecentNumber2"), QStringLiteral("x.example"));
        QVERIFY(history::entries().isEmpty());
    }
};

QTEST_MAIN(TestUrlBank)
#include "test_urlbank.moc"
