// The yearly reminders of birthdays, wedding anniversaries and named special
// days against the stored `unutma` rows, and the proposed record numbers.

#include "contacts/SpecialDays.h"
#include "core/AgendaEvents.h"
#include "core/Settings.h"
#include "support/AgendaFixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;

namespace {

// Starts from Ali Kaya with all eight hat boxes "0", then lets each test add or override fields
// such as tarih<n> and hat<n>.
AddressValues record(const QList<QPair<QString, QVariant>>& more)
{
    AddressValues v;
    v.insert(QStringLiteral("adi"), QStringLiteral("Ali"));
    v.insert(QStringLiteral("soyadi"), QStringLiteral("Kaya"));
    for (int i = 1; i <= 8; ++i)
        v.insert(QStringLiteral("hat%1").arg(i), QStringLiteral("0"));
    for (const auto& p : more)
        v.insert(p.first, p.second);
    return v;
}

} // namespace

class TestSpecialDays : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

    struct Row {
        QString tarih, saat, notlar, birlestir;
        int kategori;
    };
    // Reads the rows back in insertion order, with the date turned into dd.MM.yyyy text to compare
    // with strings.
    QList<Row> rows()
    {
        QList<Row> out;
        db::Statement q = fx->db().prepare(
            QStringLiteral("SELECT tarih, saat, notlar, birlestir, kategori FROM unutma ORDER BY rowid"));
        while (q.next())
            out << Row{q.value(0).toDate().toString(QStringLiteral("dd.MM.yyyy")), q.value(1).toString(),
                       q.value(2).toString(), q.value(3).toString(), q.value(4).toInt()};
        return out;
    }

private Q_SLOTS:
    void init()
    {
        testkit::AgendaFixture::Options o;
        // The fixed clock is 1 June 2001, 09:00, so proposals start in 2001.
        o.now = QDateTime(QDate(2001, 6, 1), QTime(9, 0));
        fx.emplace(std::move(o));
    }
    void cleanup() { fx.reset(); }

    void occurrences_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("ordinary day") << QDate(1970, 3, 15) << 2001 << QDate(2001, 3, 15);
        // A 29 February falls back to 28 February in common years; 2100 is a common year and 2000
        // a leap year.
        QTest::newRow("leap day, common year") << QDate(1972, 2, 29) << 2001 << QDate(2001, 2, 28);
        QTest::newRow("leap day, leap year") << QDate(1972, 2, 29) << 2004 << QDate(2004, 2, 29);
        QTest::newRow("century without leap day") << QDate(1972, 2, 29) << 2100 << QDate(2100, 2, 28);
        QTest::newRow("year 2000 has it") << QDate(1972, 2, 29) << 2000 << QDate(2000, 2, 29);
        QTest::newRow("31 December") << QDate(1980, 12, 31) << 2001 << QDate(2001, 12, 31);
    }
    void occurrences()
    {
        QFETCH(QDate, date);
        QFETCH(int, year);
        QFETCH(QDate, expected);
        QCOMPARE(occurrenceIn(date, year), expected);
    }

    // A birthday of 15.03.1970 saved in 2001: 15 March 2001 .. 2050, the
    // key + " doğum günü", category 6, the reminder time setting.
    void birthdayRows()
    {
        // "9:30" is padded to "09:30".
        core::Settings().set(core::keys::ReminderTime, QStringLiteral("9:30"));
        QCOMPARE(specialDayTime(), QStringLiteral("09:30"));
        const AddressValues v = record({{QStringLiteral("tarih1"), QDate(1970, 3, 15)}, {QStringLiteral("hat1"), QStringLiteral("1")}});
        QSignalSpy changed(&core::events(), &core::AgendaEvents::remindersChanged);
        // Fifty rows, one a year from 2001 to 2050, starting in 2001 even though 15 March comes
        // before the 1 June save date; the return value is the number of rows written.
        QCOMPARE(writeSpecialDays(fx->db(), specialDayReminders(v, {}, NoSection, QDate(2001, 6, 1), specialDayTime())), 50);
        const QList<Row> r = rows();
        QCOMPARE(r.size(), 50);
        QCOMPARE(r.first().tarih, QStringLiteral("15.03.2001"));
        QCOMPARE(r.last().tarih, QStringLiteral("15.03.2050"));
        for (int i = 0; i < 50; ++i) {
            QCOMPARE(r[i].tarih, QStringLiteral("15.03.%1").arg(2001 + i));
            QCOMPARE(r[i].saat, QStringLiteral("09:30"));
            QCOMPARE(r[i].notlar, QStringLiteral("Ali Kaya doğum günü"));
            QCOMPARE(r[i].kategori, 6);
        }
        // birlestir joins date, time and note with " - ".
        QCOMPARE(r.first().birlestir, QStringLiteral("15.03.2001 - 09:30 - Ali Kaya doğum günü"));
        // QTRY allows the change signal to arrive through the event loop; exactly one arrives for
        // the whole write.
        QTRY_COMPARE(changed.count(), 1);
    }

    void leapDayRows()
    {
        // tarih2 ticked by hat2 is the wedding anniversary, category 7. From 1 January 2001, index
        // 3 is 2004, a leap year, so 29 February stays.
        const AddressValues v = record({{QStringLiteral("tarih2"), QDate(1996, 2, 29)}, {QStringLiteral("hat2"), QStringLiteral("1")}});
        const auto r = specialDayReminders(v, {}, NoSection, QDate(2001, 1, 1), QStringLiteral("11:00"));
        QCOMPARE(r.size(), 50);
        QCOMPARE(r[0].tarih, QDate(2001, 2, 28));
        QCOMPARE(r[3].tarih, QDate(2004, 2, 29));
        QCOMPARE(r[4].tarih, QDate(2005, 2, 28));
        QCOMPARE(r[0].notlar, QStringLiteral("Ali Kaya evlenme yıldönümü"));
        QCOMPARE(r[0].kategori, 7);
    }

    // Which dates a save writes, and how many rows.
    void whichDates_data()
    {
        // Categories are 6 for the birthday (box 1), 7 for the anniversary (box 2) and 5 for each
        // of boxes 3 to 8.
        QTest::addColumn<bool>("correction");
        QTest::addColumn<QString>("storedFlags"); // hat1 .. hat8 before
        QTest::addColumn<QString>("flags");       // hat1 .. hat8 now
        QTest::addColumn<bool>("datesOff");
        QTest::addColumn<QList<int>>("categories"); // one per written date, in order
        QTest::newRow("new, nothing ticked") << false << "" << "00000000" << false << QList<int>{};
        QTest::newRow("new, birthday and day 1") << false << "" << "10100000" << false << QList<int>{6, 5};
        QTest::newRow("new, all eight") << false << "" << "11111111" << false << QList<int>{6, 7, 5, 5, 5, 5, 5, 5};
        // A correction writes only dates whose box is ticked now but was not in the stored record;
        // unticking writes nothing. With the dates section flag set, nothing is written at all.
        QTest::newRow("correction, unchanged") << true << "11000000" << "11000000" << false << QList<int>{};
        QTest::newRow("correction, one newly ticked") << true << "10000000" << "11000000" << false << QList<int>{7};
        QTest::newRow("correction, unticked") << true << "11000000" << "01000000" << false << QList<int>{};
        QTest::newRow("dates section off, new") << false << "" << "11000000" << true << QList<int>{};
        QTest::newRow("dates section off, correction") << true << "00000000" << "11000000" << true << QList<int>{};
    }
    void whichDates()
    {
        QFETCH(bool, correction);
        QFETCH(QString, storedFlags);
        QFETCH(QString, flags);
        QFETCH(bool, datesOff);
        QFETCH(QList<int>, categories);
        QList<QPair<QString, QVariant>> more;
        for (int i = 1; i <= 8; ++i) {
            // Date i is the 10th of month i in 1980, so the sixth named day, box 8, falls on 10
            // August.
            more << qMakePair(QStringLiteral("tarih%1").arg(i), QVariant(QDate(1980, i, 10)));
            more << qMakePair(QStringLiteral("hat%1").arg(i), QVariant(QString(flags[i - 1])));
        }
        // Named days 1 to 6 take their names from specialDayNameField; the note is the full name
        // followed by that name.
        for (int d = 1; d <= 6; ++d)
            more << qMakePair(specialDayNameField(d), QVariant(QStringLiteral("Gün%1").arg(d)));
        const AddressValues v = record(more);
        AddressValues stored;
        if (correction) {
            stored = v;
            for (int i = 1; i <= 8; ++i)
                stored.insert(QStringLiteral("hat%1").arg(i), QString(storedFlags[i - 1]));
        }
        const auto r = specialDayReminders(v, stored, datesOff ? DatesSection : NoSection, QDate(2001, 6, 1),
                                           QStringLiteral("11:00"));
        QCOMPARE(r.size(), categories.size() * 50);
        for (int k = 0; k < categories.size(); ++k)
            QCOMPARE(r[k * 50].kategori, categories[k]);
        if (flags == QLatin1String("11111111") && !correction) {
            QCOMPARE(r[2 * 50].notlar, QStringLiteral("Ali Kaya Gün1"));
            QCOMPARE(r[7 * 50].notlar, QStringLiteral("Ali Kaya Gün6"));
            QCOMPARE(r[7 * 50].tarih, QDate(2001, 8, 10));
        }
    }

    // A date without its box, or a box without its date, writes nothing.
    void needsDateAndBox()
    {
        // Either half missing, the date or its ticked box, gives no reminders.
        const AddressValues noDate = record({{QStringLiteral("hat1"), QStringLiteral("1")}});
        QVERIFY(specialDayReminders(noDate, {}, NoSection, QDate(2001, 6, 1), QStringLiteral("11:00")).isEmpty());
        const AddressValues noBox = record({{QStringLiteral("tarih1"), QDate(1970, 3, 15)}});
        QVERIFY(specialDayReminders(noBox, {}, NoSection, QDate(2001, 6, 1), QStringLiteral("11:00")).isEmpty());
    }

    void badTimeSetting()
    {
        // An unreadable time setting falls back to "11:00".
        core::Settings().set(core::keys::ReminderTime, QStringLiteral("sabah"));
        QCOMPARE(specialDayTime(), QStringLiteral("11:00"));
    }

    void numbers()
    {
        // On an empty table both the proposed number and the count number are "1".
        QCOMPARE(proposeNumber(fx->db()), QStringLiteral("1"));
        QCOMPARE(countNumber(fx->db()), QStringLiteral("1"));
        // Three records (otonumara 1 .. 3); "4" and "5" are already used as numbers.
        for (const char* n : {"4", "5", "x"})
            fx->db().execute(QStringLiteral("INSERT INTO adres (birlestir, adi, numara) VALUES (?, ?, ?)"),
                             {QString::fromLatin1(n), QString::fromLatin1(n), QString::fromLatin1(n)});
        const qint64 top = fx->db().scalar(QStringLiteral("SELECT MAX(otonumara) FROM adres")).toLongLong();
        // With top = 3 the numbers become "4", "5", "4". The proposal is one past the largest
        // numeric number, 5 + 1 = 6 = top + 3, while the count number is the three rows plus one,
        // "4".
        fx->db().execute(QStringLiteral("UPDATE adres SET numara = ? WHERE otonumara = ?"), {QString::number(top + 1), top});
        fx->db().execute(QStringLiteral("UPDATE adres SET numara = ? WHERE otonumara = ?"), {QString::number(top + 2), top - 1});
        QCOMPARE(proposeNumber(fx->db()), QString::number(top + 3));
        QCOMPARE(countNumber(fx->db()), QStringLiteral("4"));
    }
};

QTEST_MAIN(TestSpecialDays)
#include "test_specialdays.moc"
