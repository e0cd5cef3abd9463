// What the e-mail, web and ICQ buttons hand to the desktop: only http(s)
// pages and one "mailto:" of addresses, never a path, another scheme or a
// "?" part.

#include "contacts/ContactActions.h"
#include "core/Settings.h"
#include "support/AgendaFixture.h"

#include <QFile>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;

// Each data row pairs an input with the expected result. An empty expected string means refusal,
// because value_or turns a missing result into an empty QString.
class TestContactActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void web_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("no scheme") << "www.ornek.com.tr" << "http://www.ornek.com.tr";
        QTest::newRow("blanks around") << "  ornek.com/sayfa " << "http://ornek.com/sayfa";
        QTest::newRow("host and port") << "ornek.com:8080/a" << "http://ornek.com:8080/a";
        QTest::newRow("http") << "http://ornek.com" << "http://ornek.com";
        // With https, the scheme's case and the query are kept exactly as typed.
        QTest::newRow("https") << "HTTPS://ornek.com/x?y=1" << "HTTPS://ornek.com/x?y=1";
        // From here on, every row is refused: non-web schemes, plain paths, text with a blank
        // inside, blank-only input, and a scheme with no host.
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("file without slashes") << "file:/etc/passwd" << "";
        QTest::newRow("program path") << "/usr/bin/xterm" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("mailto") << "mailto:a@b.com" << "";
        QTest::newRow("ftp") << "ftp://ornek.com" << "";
        QTest::newRow("blank inside") << "www.ornek.com -e x" << "";
        QTest::newRow("empty") << "   " << "";
        QTest::newRow("scheme without host") << "http://" << "";
    }
    void web()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        const std::optional<QString> got = webAddress(typed);
        QCOMPARE(got.value_or(QString()), opened);
    }

    void mail_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("one") << QStringList{"ali@ornek.com"} << "mailto:ali@ornek.com";
        // Each box is trimmed, and the addresses are joined with commas after a single "mailto:".
        QTest::newRow("two boxes") << QStringList{"ali@ornek.com", " veli@ornek.com "}
                                   << "mailto:ali@ornek.com,veli@ornek.com";
        // Commas and semicolons split one box into several addresses, and empty boxes add nothing.
        QTest::newRow("several in a box") << QStringList{"a@x.com, b@y.com;c@z.com", ""}
                                          << "mailto:a@x.com,b@y.com,c@z.com";
        // "?" and "/" are percent-encoded, so the text stays inside the address and cannot start a
        // query part.
        QTest::newRow("attachment rides along") << QStringList{"a@x.com?attach=/etc/passwd"}
                                                << "mailto:a@x.com%3Fattach=%2Fetc%2Fpasswd";
        // "%" and "#" are encoded too, so they cannot be read as an escape or a fragment.
        QTest::newRow("percent and hash") << QStringList{"a%b#c@x.com"} << "mailto:a%25b%23c@x.com";
        // Non-ASCII letters are sent as percent-encoded UTF-8 bytes, with two bytes for this
        // letter.
        QTest::newRow("Turkish letters") << QStringList{"şule@x.com"} << "mailto:%C5%9Fule@x.com";
        QTest::newRow("not an address") << QStringList{"ali"} << "";
        QTest::newRow("two at signs") << QStringList{"a@b@c"} << "";
        QTest::newRow("blank inside") << QStringList{"a b@c.com"} << "";
        QTest::newRow("empty") << QStringList{"", " , "} << "";
    }
    void mail()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, opened);
        const std::optional<QString> got = mailtoAddress(splitAddresses(boxes));
        QCOMPARE(got.value_or(QString()), opened);
        // An accepted result never holds a raw "?".
        if (got)
            QVERIFY(!got->contains(QLatin1Char('?')));
    }

    void icq_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("opened");
        // The number is trimmed and appended to the prefix as it stands.
        QTest::newRow("digits") << "http://wwp.icq.com/" << " 12345678 " << "http://wwp.icq.com/12345678";
        QTest::newRow("query prefix") << "http://ornek.com/whitepages?uin=" << "42" << "http://ornek.com/whitepages?uin=42";
        // Only digits are accepted, and the next rows show that a prefix which is not an http page
        // is refused too.
        QTest::newRow("letters") << "http://wwp.icq.com/" << "123abc" << "";
        QTest::newRow("path trick") << "http://wwp.icq.com/" << "1/../../x" << "";
        QTest::newRow("empty") << "http://wwp.icq.com/" << "" << "";
        QTest::newRow("file prefix") << "file:///tmp/" << "123" << "";
        QTest::newRow("program prefix") << "/usr/bin/xterm " << "123" << "";
    }
    void icq()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, number);
        QFETCH(QString, opened);
        QCOMPARE(icqAddress(prefix, number).value_or(QString()), opened);
    }

    // The prefix comes from the first line of "icqpath.icq", else the setting.
    void icqPrefixFile()
    {
        testkit::AgendaFixture fx;
        const QString folder = fx.home().appDir();
        // With no file and no setting, the default prefix is used.
        QCOMPARE(icqPrefix(folder), QStringLiteral("http://wwp.icq.com/"));
        core::Settings().set(core::keys::IcqPage, QStringLiteral("https://icq.ornek/"));
        // The setting overrides the default.
        QCOMPARE(icqPrefix(folder), QStringLiteral("https://icq.ornek/"));
        QFile f(folder + QStringLiteral("/icqpath.icq"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file's first line, without its CR LF, wins over the setting, and the second line is
        // ignored.
        f.write("http://dosya.ornek/uin=\r\nikinci satir\r\n");
        f.close();
        QCOMPARE(icqPrefix(folder), QStringLiteral("http://dosya.ornek/uin="));
    }

    // The list's addresses: every work and home e-mail, in list order.
    void listAddresses()
    {
        testkit::AgendaFixture fx;
        AddressBook book(fx.db());
        auto add = [&](const char* adi, const char* e1, const char* e2) {
            AddressValues v;
            v.insert(QStringLiteral("adi"), QString::fromUtf8(adi));
            v.insert(QStringLiteral("email"), QString::fromUtf8(e1));
            v.insert(QStringLiteral("email2"), QString::fromUtf8(e2));
            book.insert(normalised(v), NoSection);
        };
        QVERIFY(listEmails(book, ListQuery::all()).isEmpty());
        add("Can", "", "");
        // A record with no e-mail adds nothing to the list.
        QVERIFY(listEmails(book, ListQuery::all()).isEmpty());
        add("Ali", "ali@is.com", "ali@ev.com");
        // One field holding two addresses gives two entries.
        add("Berk", "", "b1@x.com, b2@x.com");
        QCOMPARE(listEmails(book, ListQuery::all()),
                 (QStringList{"ali@is.com", "ali@ev.com", "b1@x.com", "b2@x.com"}));
        // A letter query on the Standard view narrows the list to Berk's record.
        QCOMPARE(listEmails(book, ListQuery::letter(View::Standard, QStringLiteral("B"))),
                 (QStringList{"b1@x.com", "b2@x.com"}));
    }
};

QTEST_MAIN(TestContactActions)
#include "test_contactactions.moc"
