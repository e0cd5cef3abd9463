// The tax calendar file "mali.rmn": the record form with its quotation
// marks, days past the month's end, weekends, the two declaration notes,
// groups and stray date lines, files broken half-way, a missing file, and
// the shipped file found after the user's own.

#include "reminders/Holidays.h"
#include "reminders/TaxCalendar.h"
#include "support/TestKit.h"

#include <QtTest>

using namespace ajanda;
using namespace ajanda::reminders;

namespace {

// A group line and a date line of the file.
QByteArray group(const char* key, const char* title, int icon = 5)
{
    return QByteArray("\"") + key + "\",\"" + title + "\",," + QByteArray::number(icon) + ",,,,,,,,,,,,\n";
}
QByteArray dates(int day, const QList<int>& months, int icon = 7)
{
    QByteArray line = ",," + QByteArray::number(day) + "," + QByteArray::number(icon);
    for (int m = 1; m <= 12; ++m)
        line += months.contains(m) ? "," + QByteArray::number(m) : QByteArray(",-");
    return line + "\n";
}
QList<QDate> datesOf(const TaxGroup& g)
{
    QList<QDate> out;
    for (const TaxItem& i : g.items)
        if (i.date.isValid())
            out << i.date;
    return out;
}

} // namespace

class TestTaxCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void records_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("fields");
        const QStringList tail(12, QString());
        QTest::newRow("plain") << ",,28,12,1,2,3,4,5,6,7,8,9,10,11,12" << true
                               << QStringList{"", "", "28", "12", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                              "11", "12"};
        QTest::newRow("quoted with a comma") << "\"kdv\",\"KDV, beyanname\",,3,,,,,,,,,,,," << true
                                             << (QStringList{"kdv", "KDV, beyanname", "", "3"} + tail);
        QTest::newRow("doubled quotes and blanks") << " \"a\" , \"say \"\"evet\"\"\" ,, 4 ,,,,,,,,,,,," << true
                                                   << (QStringList{"a", "say \"evet\"", "", "4"} + tail);
        QTest::newRow("fifteen fields") << ",,28,12,1,2,3,4,5,6,7,8,9,10,11" << false << QStringList{};
        QTest::newRow("seventeen fields") << ",,28,12,1,2,3,4,5,6,7,8,9,10,11,12,1" << false << QStringList{};
        QTest::newRow("unclosed quote") << "\"kdv,KDV,,3,,,,,,,,,,,," << false << QStringList{};
        QTest::newRow("text after a quote") << "\"kdv\"x,KDV,,3,,,,,,,,,,,," << false << QStringList{};
        QTest::newRow("stray quote") << "kd\"v,KDV,,3,,,,,,,,,,,," << false << QStringList{};
    }
    void records()
    {
        QFETCH(QString, line);
        QFETCH(bool, ok);
        QFETCH(QStringList, fields);
        QStringList got;
        QCOMPARE(splitTaxRecord(line, &got), ok);
        if (ok)
            QCOMPARE(got, fields);
    }

    // Day 31 in the short months of 2001: the month's last day, a weekend
    // one moved to the Monday after.
    void theThirtyFirst()
    {
        const TaxCalendar c = parseTaxCalendar(group("x", "Ay sonu") + dates(31, {2, 4, 6, 9, 11, 12}), 2001);
        QVERIFY(!c.broken());
        QCOMPARE(c.groups.size(), 1);
        QCOMPARE(datesOf(c.groups.at(0)),
                 (QList<QDate>{QDate(2001, 2, 28),   // Wednesday
                               QDate(2001, 4, 30),   // Monday
                               QDate(2001, 7, 2),    // 30 June, a Saturday
                               QDate(2001, 10, 1),   // 30 September, a Sunday
                               QDate(2001, 11, 30),  // Friday
                               QDate(2001, 12, 31)})); // Monday
        // A leap year's February: 29 February 2004 was a Sunday.
        QCOMPARE(datesOf(parseTaxCalendar(group("x", "Şubat") + dates(31, {2}), 2004).groups.at(0)),
                 QList<QDate>{QDate(2004, 3, 1)});
    }

    void weekends()
    {
        // 17 March 2001 is a Saturday, 17 June a Sunday, 17 May a Thursday.
        const TaxCalendar c = parseTaxCalendar(group("g", "Geçici") + dates(17, {3, 5, 6}, 16), 2001);
        const TaxGroup& g = c.groups.at(0);
        QCOMPARE(datesOf(g), (QList<QDate>{QDate(2001, 3, 19), QDate(2001, 5, 17), QDate(2001, 6, 18)}));
        QCOMPARE(g.items.at(0).text, longTurkishDate(QDate(2001, 3, 19)));
        QCOMPARE(g.items.at(0).text, QStringLiteral("19 Mart 2001 Pazartesi"));
        QCOMPARE(g.items.at(0).icon, 16);
        QCOMPARE(g.key, QStringLiteral("g"));
        QCOMPARE(g.title, QStringLiteral("Geçici"));
        QCOMPARE(g.icon, 5);
    }

    // The notes come once a reading, before the first date of the first
    // "kurumlar" and "gelir" groups; other groups get none.
    void declarationNotes()
    {
        const QByteArray file = group("kdv", "KDV") + dates(28, {1}) + group("kurumlar", "Kurumlar vergisi")
                                + dates(30, {4}) + dates(25, {4}) + group("gelir", "Gelir vergisi") + dates(31, {3, 7})
                                + group("kurumlar", "Kurumlar, yine") + dates(30, {10});
        const TaxCalendar c = parseTaxCalendar(file, 2001);
        QVERIFY(!c.broken());
        QCOMPARE(c.groups.size(), 4);
        auto texts = [](const TaxGroup& g) {
            QStringList out;
            for (const TaxItem& i : g.items)
                out << (i.date.isValid() ? i.date.toString(Qt::ISODate) : i.text + "/" + QString::number(i.icon));
            return out;
        };
        QCOMPARE(texts(c.groups.at(0)), QStringList{"2001-01-29"}); // 28 January 2001 was a Sunday
        QCOMPARE(texts(c.groups.at(1)),
                 (QStringList{"Nisan sonuna kadar beyanname verilir/9", "2001-04-30", "2001-04-25"}));
        QCOMPARE(texts(c.groups.at(2)),
                 (QStringList{"Mart sonuna kadar beyanname verilir/9", "2001-04-02", "2001-07-31"}));
        QCOMPARE(texts(c.groups.at(3)), QStringList{"2001-10-30"}); // its own group, no second note
    }

    void groupsAndStrayLines()
    {
        // A date line before any group is skipped; empty lines, CRLF and a
        // byte-order mark are fine; a group without dates stays.
        const QByteArray file = "\xEF\xBB\xBF" + dates(10, {1}) + "\r\n" + group("a", "Özel iletişim vergisi")
                                + group("b", "Damga") + dates(10, {1, 2});
        QByteArray crlf = file;
        crlf.replace("\n", "\r\n");
        const TaxCalendar c = parseTaxCalendar(crlf, 2001);
        QVERIFY(!c.broken());
        QCOMPARE(c.groups.size(), 2);
        QCOMPARE(c.groups.at(0).title, QStringLiteral("Özel iletişim vergisi"));
        QVERIFY(c.groups.at(0).items.isEmpty());
        QCOMPARE(datesOf(c.groups.at(1)), (QList<QDate>{QDate(2001, 1, 10), QDate(2001, 2, 12)}));
    }

    // A broken line stops the reading; what was read before stays.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("too few fields") << QByteArray(",,28,12,1,2\n");
        QTest::newRow("day not a number") << QByteArray(",,yirmi,12,1,-,-,-,-,-,-,-,-,-,-,-\n");
        QTest::newRow("no day") << QByteArray(",,,12,1,-,-,-,-,-,-,-,-,-,-,-\n");
        QTest::newRow("day 0") << dates(0, {1});
        QTest::newRow("day 32") << dates(32, {1});
        QTest::newRow("month 13") << QByteArray(",,10,12,13,-,-,-,-,-,-,-,-,-,-,-\n");
        QTest::newRow("month 0") << QByteArray(",,10,12,0,-,-,-,-,-,-,-,-,-,-,-\n");
        QTest::newRow("month as a word") << QByteArray(",,10,12,Ocak,-,-,-,-,-,-,-,-,-,-,-\n");
        QTest::newRow("icon as a word") << QByteArray(",,10,mavi,1,-,-,-,-,-,-,-,-,-,-,-\n");
        QTest::newRow("unclosed quote") << QByteArray("\"c,\"C\",,3,,,,,,,,,,,,\n");
    }
    void brokenFiles()
    {
        QFETCH(QByteArray, bad);
        const QByteArray file = group("a", "A") + dates(10, {1, 2}) + bad + group("b", "B") + dates(10, {3});
        const TaxCalendar c = parseTaxCalendar(file, 2001);
        QVERIFY(c.broken());
        QCOMPARE(c.brokenLine, 3);
        QCOMPARE(c.groups.size(), 1);
        QCOMPARE(datesOf(c.groups.at(0)), (QList<QDate>{QDate(2001, 1, 10), QDate(2001, 2, 12)}));
    }

    void missingOrUnreadable()
    {
        testkit::TestHome home;
        const TaxCalendar none = readTaxCalendar(home.path("yok.rmn"), 2001);
        QVERIFY(none.groups.isEmpty());
        QVERIFY(!none.broken());
        QVERIFY(readTaxCalendar(QString(), 2001).groups.isEmpty());
        // A folder by that name cannot be read as a file.
        QVERIFY(QDir().mkpath(home.path("klasor.rmn")));
        QVERIFY(!readTaxCalendar(home.path("klasor.rmn"), 2001).broken());
    }

    // The shipped file is found, reads to its end and has the two groups
    // the notes belong to; a user's own copy wins.
    void shippedAndOwnFiles()
    {
        testkit::TestHome home;
        const QString shipped = taxCalendarPath();
        QVERIFY2(!shipped.isEmpty(), "mali.rmn is not shipped");
        const TaxCalendar c = readTaxCalendar(shipped, 2026);
        QVERIFY(!c.broken());
        QStringList keys;
        for (const TaxGroup& g : c.groups) {
            keys << g.key;
            QVERIFY2(!g.items.isEmpty(), qPrintable(g.key));
            for (const TaxItem& i : g.items)
                QVERIFY(!i.date.isValid() || (i.date.dayOfWeek() <= 5 && i.date.year() >= 2026));
        }
        QVERIFY(keys.contains("kurumlar"));
        QVERIFY(keys.contains("gelir"));

        QVERIFY(testkit::writeFile(home.appDir() + "mali.rmn", group("kendi", "Kendi dosyam") + dates(5, {1})));
        QCOMPARE(taxCalendarPath(), home.appDir() + "mali.rmn");
        QCOMPARE(readTaxCalendar(taxCalendarPath(), 2026).groups.at(0).key, QStringLiteral("kendi"));
    }
};

QTEST_GUILESS_MAIN(TestTaxCalendar)
#include "test_taxcalendar.moc"
