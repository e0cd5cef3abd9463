// Calendar files in and out: files written by other calendar programs,
// round trips of every field, time zones and recurring items, and every
// kind of bad input leaving the agenda untouched or wholly imported.

#include "core/AgendaEvents.h"
#include "core/Settings.h"
#include "reminders/ICalendar.h"
#include "reminders/Reminders.h"
#include "support/AgendaFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;

namespace {

QDate d(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// One stored row: "yyyy-MM-dd HH:mm kategori notlar".
QString line(const Reminder& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.tarih.toString(Qt::ISODate), r.saat).arg(r.kategori).arg(r.notlar);
}

// A fixture of tests/reminders/data.
QString dataFile(const QString& name)
{
    return testkit::testData(QStringLiteral("reminders/data/") + name);
}

QByteArray calendar(const QByteArray& body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

QByteArray vevent(const QByteArray& props)
{
    return "BEGIN:VEVENT\r\nUID:x@test\r\n" + props + "END:VEVENT\r\n";
}

} // namespace

class TestICalendar : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;
    db::Database db;
    QTemporaryDir dir;

    ReminderBook book() const { return ReminderBook(db); }

    QStringList stored() const
    {
        QStringList out;
        for (const Reminder& r : book().rows(Filter::everything()))
            out << line(r);
        return out;
    }
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("in.ics"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the test file");
        f.write(bytes);
        return path;
    }
    qint64 put(const QString& tarih, const QVariant& saat, const QString& text, int kategori)
    {
        return appendReminder(db, NewReminder{d(tarih.toLatin1().constData()), saat.toString(), text, kategori});
    }
    static ImportRequest period(const char* from, const char* to)
    {
        ImportRequest r;
        r.from = d(from);
        r.to = d(to);
        return r;
    }
    // Imports, answering the go-on question with `answer`; the problems asked about.
    ImportResult import(const QString& path, const ImportRequest& r, bool answer = true,
                        QList<core::LineProblem>* asked = nullptr)
    {
        return importICalendar(db, path, r, [&](const QList<core::LineProblem>& problems, qint64) {
            if (asked)
                *asked = problems;
            return answer;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Local time is Istanbul's, whatever the machine's.
        qputenv("TZ", "Europe/Istanbul");
        tzset();
        QVERIFY(dir.isValid());
    }
    void init()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(d("2026-03-01"), QTime(10, 0));
        fx.emplace(std::move(o));
        db = fx->db();
    }
    void cleanup()
    {
        db = {};
        fx.reset();
    }

    // ------------------------------------------------------------ files of other programs

    // calcurse's export: floating times, an all-day item, a weekly rule with
    // UNTIL and EXDATE, and to-dos without a date (the bad items here).
    void calcurseExport()
    {
        const QString path = dataFile(QStringLiteral("calcurse-export.ics"));
        QVERIFY(QFile::exists(path));
        const CalendarSurvey s = surveyICalendar(path);
        QCOMPARE(s.items, 6);
        QVERIFY(s.recurring);
        QList<core::LineProblem> asked;
        const ImportResult r = import(path, period("2026-03-01", "2026-12-31"), true, &asked);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].line, 25);
        QCOMPARE(asked[0].message, QStringLiteral("görevin tarihi (DUE, DTSTART) yok"));
        QCOMPARE(asked[1].line, 29);
        QCOMPARE(r.items, 4);
        QCOMPARE(r.rows, 8);
        QCOMPARE(stored(), (QStringList{
                               QStringLiteral("2026-03-02 14:00 1 Haftalık toplantı (Çarşamba değil)"),
                               QStringLiteral("2026-03-09 14:00 1 Haftalık toplantı (Çarşamba değil)"),
                               QStringLiteral("2026-03-15 09:30 1 Vergi ödemesi: KDV beyannamesi"),
                               QStringLiteral("2026-03-20 11:00 1 Şükrü'nün doğum günü"),
                               QStringLiteral("2026-03-23 14:00 1 Haftalık toplantı (Çarşamba değil)"),
                               QStringLiteral("2026-03-30 14:00 1 Haftalık toplantı (Çarşamba değil)"),
                               QStringLiteral("2026-04-06 14:00 1 Haftalık toplantı (Çarşamba değil)"),
                               QStringLiteral("2026-12-31 23:45 1 Yılbaşı çağrısı"),
                           }));
        // The display key is built as the window builds it.
        QCOMPARE(book().rows(Filter::everything()).first().birlestir,
                 QStringLiteral("02.03.2026 - 14:00 - Haftalık toplantı (Çarşamba değil)"));
    }

    // A calendar program's file with its VTIMEZONEs: an all-day holiday, a
    // weekly rule with an EXDATE in a zone and one occurrence moved by a
    // RECURRENCE-ID, a flight in UTC, a zone only the file describes, and
    // to-dos with a due time, one of them completed.
    void calendarProgramFile()
    {
        fx->messages().answers.clear();
        core::Settings().set(core::keys::ReminderTime, QStringLiteral("08:45"));
        ImportRequest req = period("2026-03-01", "2026-03-31");
        req.allDayTime = allDayTime();
        QList<core::LineProblem> asked;
        const ImportResult r = import(dataFile(QStringLiteral("thunderbird.ics")), req, false, &asked);
        QVERIFY(asked.isEmpty());
        QCOMPARE(r.items, 7);
        QCOMPARE(r.rows, 9);
        QCOMPARE(stored(), (QStringList{
                               QStringLiteral("2026-03-01 08:45 2 Sigorta poliçesini yenile"),
                               QStringLiteral("2026-03-03 09:30 12 Haftalık ekip toplantısı, ofiste"),
                               QStringLiteral("2026-03-18 14:00 12 Haftalık ekip toplantısı, ofiste"),
                               QStringLiteral("2026-03-20 12:00 3 Öğle yemeği için ağaç işleri ödemesini yap"),
                               QStringLiteral("2026-03-24 09:30 12 Haftalık ekip toplantısı, ofiste"),
                               QStringLiteral("2026-03-31 09:30 12 Haftalık ekip toplantısı, ofiste"),
                               QStringLiteral("2026-04-05 08:15 1 Uçuş İstanbul - İzmir"),
                               QStringLiteral("2026-04-06 16:30 1 Görüşme (Outlook'tan gelen)"),
                               QStringLiteral("2026-04-23 08:45 21 Ulusal Egemenlik ve Çocuk Bayramı"),
                           }));
    }

    // Reading a file again writes nothing twice; rows alike within one
    // file all go in.
    void secondReadingAddsNothing()
    {
        const QString path = write(calendar(vevent("DTSTART:20260105T090000\r\nSUMMARY:Aynı\r\n")
                                            + vevent("DTSTART:20260105T090000\r\nSUMMARY:Aynı\r\n")
                                            + vevent("DTSTART:20260106T090000\r\nSUMMARY:Başka\r\n")));
        const ImportResult first = import(path, period("2026-01-01", "2026-12-31"));
        QCOMPARE(first.rows, 3);
        QCOMPARE(first.already, 0);
        db.execute(QStringLiteral("DELETE FROM unutma WHERE notlar = 'Başka'"));
        const ImportResult second = import(path, period("2026-01-01", "2026-12-31"));
        QCOMPARE(second.items, 3);
        QCOMPARE(second.rows, 1);
        QCOMPARE(second.already, 2);
        QCOMPARE(stored(), (QStringList{QStringLiteral("2026-01-05 09:00 1 Aynı"), QStringLiteral("2026-01-05 09:00 1 Aynı"),
                                        QStringLiteral("2026-01-06 09:00 1 Başka")}));
    }

    // Times in a zone or in UTC become local (Istanbul) time; floating
    // times stay as written; a zone libical knows needs no VTIMEZONE.
    void timeZones_data()
    {
        QTest::addColumn<QByteArray>("dtstart");
        QTest::addColumn<QString>("row");
        QTest::newRow("utc") << QByteArray("DTSTART:20260115T090000Z") << "2026-01-15 12:00";
        QTest::newRow("new york, winter") << QByteArray("DTSTART;TZID=America/New_York:20260115T090000")
                                          << "2026-01-15 17:00";
        QTest::newRow("new york, summer") << QByteArray("DTSTART;TZID=America/New_York:20260715T090000")
                                          << "2026-07-15 16:00";
        QTest::newRow("berlin, into the next day") << QByteArray("DTSTART;TZID=Europe/Berlin:20261231T230000")
                                                   << "2027-01-01 01:00";
        QTest::newRow("libical's own prefix")
            << QByteArray("DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Berlin:20260115T090000")
            << "2026-01-15 11:00";
        QTest::newRow("floating") << QByteArray("DTSTART:20260115T090000") << "2026-01-15 09:00";
        QTest::newRow("all day") << QByteArray("DTSTART;VALUE=DATE:20260115") << "2026-01-15 11:00";
    }
    void timeZones()
    {
        QFETCH(QByteArray, dtstart);
        QFETCH(QString, row);
        import(write(calendar(vevent(dtstart + "\r\nSUMMARY:Saat\r\n"))), period("2026-01-01", "2026-12-31"));
        QCOMPARE(stored(), QStringList{row + QStringLiteral(" 1 Saat")});
    }

    // A zone libical does not know is taken from the file's VTIMEZONE,
    // wherever in the file it stands.
    void zoneOfTheFile()
    {
        const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Benim Bölgem\r\nBEGIN:STANDARD\r\n"
                                "DTSTART:16010101T000000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0500\r\n"
                                "END:STANDARD\r\nEND:VTIMEZONE\r\n";
        import(write(calendar(vevent("DTSTART;TZID=Benim Bölgem:20260115T090000\r\nSUMMARY:Uzak\r\n") + zone)),
               period("2026-01-01", "2026-12-31"));
        QCOMPARE(stored(), QStringList{QStringLiteral("2026-01-15 17:00 1 Uzak")});
    }

    // A weekly rule in a zone with summer time keeps its wall time across
    // the change, and its local time follows.
    void ruleAcrossSummerTime()
    {
        import(write(calendar(vevent("DTSTART;TZID=Europe/Berlin:20260322T100000\r\n"
                                    "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Hafta\r\n"))),
               period("2026-01-01", "2026-12-31"));
        QCOMPARE(stored(), (QStringList{QStringLiteral("2026-03-22 12:00 1 Hafta"),
                                        QStringLiteral("2026-03-29 11:00 1 Hafta"),
                                        QStringLiteral("2026-04-05 11:00 1 Hafta")}));
    }

    // Recurring items give only the occurrences within the period; a rule
    // without an end stops at the period's end; RDATEs add, EXDATEs (also
    // whole days) take away; single items come whatever their date.
    void recurrencePeriod_data()
    {
        QTest::addColumn<QByteArray>("props");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("daily without end") << QByteArray("DTSTART:20260101T080000\r\nRRULE:FREQ=DAILY\r\n")
                                           << QStringList{"2026-03-01", "2026-03-02", "2026-03-03"};
        QTest::newRow("started long ago")
            << QByteArray("DTSTART:19900302T080000\r\nRRULE:FREQ=YEARLY\r\n") << QStringList{"2026-03-02"};
        QTest::newRow("count before the period")
            << QByteArray("DTSTART:20260220T080000\r\nRRULE:FREQ=DAILY;COUNT=10\r\n")
            << QStringList{"2026-03-01"};
        QTest::newRow("rdate and exdate")
            << QByteArray("DTSTART:20260301T080000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
                          "RDATE:20260303T200000\r\nEXDATE;VALUE=DATE:20260302\r\n")
            << QStringList{"2026-03-01", "2026-03-03", "2026-03-03"};
        QTest::newRow("rdate only") << QByteArray("DTSTART:20260210T080000\r\nRDATE:20260302T080000,20260401T080000\r\n")
                                    << QStringList{"2026-03-02"};
        QTest::newRow("nothing in the period")
            << QByteArray("DTSTART:20250101T080000\r\nRRULE:FREQ=DAILY;UNTIL=20250110T080000\r\n") << QStringList{};
        QTest::newRow("single item outside") << QByteArray("DTSTART:20200101T080000\r\n")
                                             << QStringList{"2020-01-01"};
    }
    void recurrencePeriod()
    {
        QFETCH(QByteArray, props);
        QFETCH(QStringList, dates);
        import(write(calendar(vevent(props + "SUMMARY:Tekrar\r\n"))), period("2026-03-01", "2026-03-03"));
        QStringList got;
        for (const Reminder& r : book().rows(Filter::everything()))
            got << r.tarih.toString(Qt::ISODate);
        QCOMPARE(got, dates);
    }

    // A rule that would give more occurrences than the cap within the
    // period is one problem; it never runs on.
    void ruleWithoutEndIsCapped()
    {
        QList<core::LineProblem> asked;
        const QString path = write(calendar(vevent("DTSTART:20260101T000000\r\nRRULE:FREQ=MINUTELY\r\nSUMMARY:Dakika\r\n")
                                            + vevent("DTSTART:20260105T090000\r\nSUMMARY:İyi\r\n")));
        const ImportResult r = import(path, period("2026-01-01", "2026-12-31"), true, &asked);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].line, 7);
        QVERIFY(asked[0].message.contains(QStringLiteral("10000")));
        QCOMPARE(r.items, 1);
        QCOMPARE(stored(), QStringList{QStringLiteral("2026-01-05 09:00 1 İyi")});
    }

    // ------------------------------------------------------------ round trip

    void roundTrip()
    {
        const QString longText = QStringLiteral("Çağrı: ğüşıöç ĞÜŞİÖÇ; virgül, ters bölü \\ ve \"tırnak\" ") +
                                 QString(180, QChar(0x131)); // 'ı' past the folding width
        book().renameCategory(50, QStringLiteral("Gölgeli iş"));
        put(QStringLiteral("2026-03-15"), QStringLiteral("09:05"), QStringLiteral("Vergi ödemesi"), 3);
        put(QStringLiteral("2026-03-15"), QStringLiteral("09:05"), QStringLiteral("Vergi ödemesi"), 3);
        put(QStringLiteral("2026-03-16"), QStringLiteral("00:00"), longText, 50);
        put(QStringLiteral("2026-07-01"), QStringLiteral("23:59"), QStringLiteral("İğneada yolculuğu"), 2);
        put(QStringLiteral("2026-08-30"), QStringLiteral("11:00"), QStringLiteral("Zafer Bayramı"), 77);
        const QStringList before = stored();

        const QString path = dir.filePath(QStringLiteral("out.ics"));
        QCOMPARE(exportICalendar(book(), Filter::everything(), path, true), 5);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(core::isValidUtf8(bytes));
        // Every not-done reminder rings; the done one does not.
        QCOMPARE(bytes.count("BEGIN:VALARM"), 4);
        QVERIFY(bytes.contains("DTSTART:20260315T060500Z"));
        QVERIFY(bytes.contains("CATEGORIES:Ödeme"));
        // Two rows alike get two UIDs; exporting again gives the same ones.
        QVERIFY(bytes.contains(reminderUid(d("2026-03-15"), QStringLiteral("09:05"), QStringLiteral("Vergi ödemesi"), 0)
                                   .toUtf8()));
        QVERIFY(bytes.contains(reminderUid(d("2026-03-15"), QStringLiteral("09:05"), QStringLiteral("Vergi ödemesi"), 1)
                                   .toUtf8()));

        db.execute(QStringLiteral("DELETE FROM unutma"));
        const ImportResult r = import(path, period("2026-01-01", "2026-01-02"), false);
        QCOMPARE(r.problems.size(), 0);
        QCOMPARE(stored(), before);
    }

    // A row without a time of day goes out as an all-day event and comes
    // back at the default time; rows without a date are left out.
    void rowWithoutTime()
    {
        put(QStringLiteral("2026-05-01"), QString(), QStringLiteral("Emek ve Dayanışma Günü"), 21);
        db.execute(QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (NULL, '10:00', 'x', 'x', 1)"));
        const QString path = dir.filePath(QStringLiteral("allday.ics"));
        QCOMPARE(exportICalendar(book(), Filter::everything(), path, false), 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("DTSTART;VALUE=DATE:20260501"));
        QVERIFY(!bytes.contains("VALARM"));
        db.execute(QStringLiteral("DELETE FROM unutma"));
        import(path, period("2026-01-01", "2026-01-02"));
        QCOMPARE(stored(), QStringList{QStringLiteral("2026-05-01 11:00 21 Emek ve Dayanışma Günü")});
    }

    // Only the rows of the filter go out, in list order.
    void exportsTheShownRows()
    {
        put(QStringLiteral("2026-03-02"), QStringLiteral("10:00"), QStringLiteral("Birinci"), 1);
        put(QStringLiteral("2026-03-01"), QStringLiteral("10:00"), QStringLiteral("İkinci"), 1);
        put(QStringLiteral("2026-04-01"), QStringLiteral("10:00"), QStringLiteral("Dışarıda"), 1);
        const QString path = dir.filePath(QStringLiteral("shown.ics"));
        QCOMPARE(exportICalendar(book(), Filter::between(d("2026-03-01"), d("2026-03-31")), path, true), 2);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.contains("Dışarıda"));
        QVERIFY(bytes.indexOf("İkinci") < bytes.indexOf("Birinci"));
    }

    // A write that cannot happen is an error, never a success, and leaves
    // nothing behind.
    void failedWriteIsReported()
    {
        put(QStringLiteral("2026-03-02"), QStringLiteral("10:00"), QStringLiteral("Bir"), 1);
        const QString path = dir.filePath(QStringLiteral("yok/klasör/out.ics"));
        try {
            exportICalendar(book(), Filter::everything(), path, true);
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 75);
            QVERIFY(e.description().contains(QStringLiteral("out.ics")));
        }
        QVERIFY(!QFile::exists(path));
    }

    // ------------------------------------------------------------ bad input

    // Files that are not calendars at all: one numbered error, nothing written.
    void notACalendar_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty") << QByteArray() << "içinde takvim (VCALENDAR) yok";
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "metin dosyası değil";
        QTest::newRow("a vCard") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ali\r\nEND:VCARD\r\n")
                                 << "takvim (BEGIN:VCALENDAR) ile başlamıyor (1. satır)";
        QTest::newRow("nothing inside") << calendar("X-WR-CALNAME:Boş\r\n") << "içinde etkinlik ya da görev yok";
        QTest::newRow("only journals") << calendar("BEGIN:VJOURNAL\r\nSUMMARY:x\r\nEND:VJOURNAL\r\n")
                                       << "içinde etkinlik ya da görev yok";
        QTest::newRow("every item bad")
            << calendar(vevent("DTSTART:20261345T100000\r\nSUMMARY:x\r\n"))
            << "hiçbir kayıt okunamadı; 6. satır: tarih geçersiz";
    }
    void notACalendar()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        put(QStringLiteral("2026-03-02"), QStringLiteral("10:00"), QStringLiteral("Eski"), 1);
        const QStringList before = stored();
        const QString path = write(bytes, QStringLiteral("kötü.ics"));
        try {
            import(path, period("2026-01-01", "2026-12-31"));
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), core::NotExpectedFormat);
            QCOMPARE(e.description(), QStringLiteral("kötü.ics dosyası beklenen biçimde değil: ") + why);
        }
        QCOMPARE(stored(), before);
    }

    // Each bad item is a problem naming its line; "Hayır" leaves the agenda
    // as it was, "Evet" imports every good item and none of the bad.
    void badItems_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("message");
        // The bad event starts on line 4; its UID is line 5.
        QTest::newRow("impossible date") << vevent("SUMMARY:x\r\nDTSTART:20260231T100000\r\n") << qint64(7)
                                         << "tarih geçersiz";
        QTest::newRow("impossible hour") << vevent("DTSTART:20260201T250000\r\nSUMMARY:x\r\n") << qint64(6)
                                         << "tarih geçersiz";
        QTest::newRow("unknown zone") << vevent("SUMMARY:x\r\nDTSTART;TZID=Mars/Olympus:20260201T100000\r\n")
                                      << qint64(7) << "saat dilimi bilinmiyor: Mars/Olympus";
        QTest::newRow("line without a name") << vevent("SUMMARY:x\r\nbu bir satır değil\r\nDTSTART:20260201T100000\r\n")
                                             << qint64(7) << "satır bozuk";
        QTest::newRow("value libical cannot read") << vevent("DTSTART:20260201T100000\r\nDTEND:yarın\r\nSUMMARY:x\r\n")
                                                   << qint64(7) << "DTEND değeri okunamadı";
        QTest::newRow("bad rule") << vevent("DTSTART:20260201T100000\r\nRRULE:FREQ=ARADA\r\nSUMMARY:x\r\n")
                                  << qint64(7) << "RRULE değeri okunamadı";
        QTest::newRow("no date") << vevent("SUMMARY:x\r\n") << qint64(4) << "etkinliğin tarihi (DTSTART) yok";
        QTest::newRow("no text") << vevent("DTSTART:20260201T100000\r\n") << qint64(4)
                                 << "kaydın metni (SUMMARY) yok";
        QTest::newRow("text too long") << vevent("DTSTART:20260201T100000\r\nSUMMARY:" + QByteArray(256, 'a') + "\r\n")
                                       << qint64(7) << "metin 255 karakterden uzun (256 karakter)";
        QTest::newRow("no end") << QByteArray("BEGIN:VEVENT\r\nDTSTART:20260201T100000\r\nSUMMARY:x\r\n")
                                << qint64(4) << "VEVENT kaydının END satırı yok";
        QTest::newRow("wrong end") << QByteArray("BEGIN:VTODO\r\nDUE:20260201T100000\r\nSUMMARY:x\r\nEND:VEVENT\r\n")
                                   << qint64(4) << "VTODO kaydı END:VEVENT ile bitiyor";
        // (A NUL in the first 4 KiB makes the whole file binary.)
        QTest::newRow("nul byte") << vevent("X-PAD:" + QByteArray(5000, 'p') + "\r\n"
                                            + QByteArray("SUMMARY:a\0b\r\nDTSTART:20260201T100000\r\n", 38))
                                  << qint64(7) << "satırda geçersiz karakter var";
    }
    void badItems()
    {
        QFETCH(QByteArray, bad);
        QFETCH(qint64, line);
        QFETCH(QString, message);
        put(QStringLiteral("2026-03-02"), QStringLiteral("10:00"), QStringLiteral("Eski"), 1);
        const QStringList before = stored();
        const QString path = write(calendar(bad + vevent("DTSTART:20260105T090000\r\nSUMMARY:İyi\r\n")));
        QCoreApplication::processEvents();
        QSignalSpy changed(&core::events(), &core::AgendaEvents::remindersChanged);

        QList<core::LineProblem> asked;
        const ImportResult no = import(path, period("2026-01-01", "2026-12-31"), false, &asked);
        QVERIFY(no.stopped);
        QCOMPARE(asked, (QList<core::LineProblem>{{line, message}}));
        QCOMPARE(stored(), before);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);

        const ImportResult yes = import(path, period("2026-01-01", "2026-12-31"), true);
        QCOMPARE(yes.items, 1);
        QCOMPARE(stored(), QStringList{QStringLiteral("2026-01-05 09:00 1 İyi")} + before);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
    }

    // The default question is the messenger's, and it defaults to "Hayır".
    void asksThroughTheMessenger()
    {
        const QString path = write(calendar(vevent("DTSTART:20260231T100000\r\nSUMMARY:x\r\n")
                                            + vevent("DTSTART:20260105T090000\r\nSUMMARY:İyi\r\n")));
        fx->messages().answers = {core::Answer::No};
        QVERIFY(importICalendar(db, path, period("2026-01-01", "2026-12-31")).stopped);
        QCOMPARE(fx->messages().entries.size(), 1);
        QCOMPARE(fx->messages().entries[0].defaultAnswer, core::Answer::No);
        QVERIFY(fx->messages().entries[0].text.contains(QStringLiteral("6. satır: tarih geçersiz")));
        QVERIFY(stored().isEmpty());
    }

    // A file of an old Turkish program in Windows-1254 keeps its letters.
    void windows1254Text()
    {
        const QByteArray summary = QStringLiteral("Şükrü'ye çiçek gönder").toUtf8();
        QByteArray bytes = calendar(vevent("DTSTART:20260105T090000\r\nSUMMARY:" + summary + "\r\n"));
        bytes.replace(summary, QByteArray("\xDE\xFCkr\xFC'ye \xE7i\xE7""ek g\xF6nder"));
        import(write(bytes), period("2026-01-01", "2026-12-31"));
        QCOMPARE(stored(), QStringList{QStringLiteral("2026-01-05 09:00 1 Şükrü'ye çiçek gönder")});
    }

    // Folded lines, lower-case names, LF line ends, a byte-order mark, and
    // properties and parameters of newer standards or other programs.
    void lenientForms()
    {
        const QByteArray bytes = "\xEF\xBB\xBF" "begin:vcalendar\nversion:2.0\nbegin:vevent\ndtstart:20260105T090000\n"
                                 "summary:Uzun bir \n satır katlanmış\nSTYLED-DESCRIPTION:<b>x</b>\n"
                                 "ATTENDEE;EMAIL=\"a@b\";X-NUM=1:mailto:a@b\nend:vevent\nend:vcalendar\n";
        import(write(bytes), period("2026-01-01", "2026-12-31"));
        QCOMPARE(stored(), QStringList{QStringLiteral("2026-01-05 09:00 1 Uzun bir satır katlanmış")});
    }

    // A line of megabytes without a line end is a problem, not a crash or
    // a memory hog.
    void hugeLine()
    {
        const QByteArray bytes = calendar(vevent("DTSTART:20260105T090000\r\nSUMMARY:" + QByteArray(3 << 20, 'x')
                                                + "\r\n")
                                          + vevent("DTSTART:20260106T090000\r\nSUMMARY:Kısa\r\n"));
        QList<core::LineProblem> asked;
        import(write(bytes), period("2026-01-01", "2026-12-31"), true, &asked);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].line, 7);
        QCOMPARE(stored(), QStringList{QStringLiteral("2026-01-06 09:00 1 Kısa")});
    }

    // Cancelled events are left out; a completed to-do is done; a category
    // is found by its name the Turkish way, or by its number.
    void statusAndCategories()
    {
        const QString path = write(calendar(
            vevent("DTSTART:20260105T090000\r\nSUMMARY:İptal\r\nSTATUS:CANCELLED\r\n")
            + vevent("DTSTART:20260106T090000\r\nSUMMARY:Ad\r\nCATEGORIES:Work,DOĞUM GÜNÜ\r\n")
            + vevent("DTSTART:20260107T090000\r\nSUMMARY:Sayı\r\nCATEGORIES:Bilgi\r\nX-AJANDA-CATEGORY:88\r\n")
            + "BEGIN:VTODO\r\nDTSTART:20260108T090000\r\nSUMMARY:Bitti\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n"));
        const ImportResult r = import(path, period("2026-01-01", "2026-12-31"));
        QCOMPARE(r.skipped, 1);
        QCOMPARE(stored(), (QStringList{QStringLiteral("2026-01-06 09:00 6 Ad"), QStringLiteral("2026-01-07 09:00 88 Sayı"),
                                        QStringLiteral("2026-01-08 09:00 2 Bitti")}));
    }
};

QTEST_GUILESS_MAIN(TestICalendar)
#include "test_icalendar.moc"
