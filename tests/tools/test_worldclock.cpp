// The world clocks without a window: the city table and its zones, the
// time and date lines for fixed UTC moments in winter and summer, across
// midnight, month and year ends, whatever zone the computer is set to, and
// the stored last city.
#include "core/Settings.h"
#include "support/TestKit.h"
#include "tools/WorldClock.h"

#include <QTimeZone>
#include <QtTest>

#include <ctime>
#include <optional>

using namespace ajanda;
using namespace ajanda::tools;

namespace {

// Returns the city's position in cityNames(), or -1 when the UTF-8 name is not in the list.
int indexOf(const char* name)
{
    return int(cityNames().indexOf(QString::fromUtf8(name)));
}

// Sets the computer's zone (TZ) for the life of the object.
class ComputerZone {
public:
    // An empty zone gives the ScopedEnv no value, which the times data treats as running with TZ
    // unset; tzset() makes the C library reread TZ, so local-time conversions made afterwards use
    // the new zone.
    explicit ComputerZone(const QString& zone)
    {
        m_env.emplace("TZ", zone.isEmpty() ? std::optional<QString>() : std::optional<QString>(zone));
        tzset();
    }
    ~ComputerZone()
    {
        // The environment is restored before tzset(), so the C library rereads the restored TZ;
        // calling tzset() first would leave later tests in the test's zone.
        m_env.reset();
        tzset();
    }

private:
    // Held in an optional so the destructor can end it, and restore TZ, before its own tzset()
    // call.
    std::optional<testkit::ScopedEnv> m_env;
};

} // namespace

class TestWorldClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the ends of the table: the test expects index 147 to be the last city, and both 148
    // and -1 to give an empty name and an empty zone.
    void table()
    {
        QCOMPARE(cityNames().size(), kCityCount);
        QCOMPARE(cityName(0), QStringLiteral("ABU DABI"));
        QCOMPARE(cityName(52), QStringLiteral("GREENWICH (Mean Time)"));
        QCOMPARE(cityName(65), QStringLiteral("İSTANBUL"));
        // kDefaultCity is the city that readLastCity and cityFromSetting fall back on; the
        // lastCityText rows expect it to be 65.
        QCOMPARE(cityName(kDefaultCity), QStringLiteral("İSTANBUL"));
        QCOMPARE(cityName(102), QStringLiteral("NEW FOUNDLAND"));
        QCOMPARE(cityName(147), QStringLiteral("ZÜRİH"));
        QCOMPARE(cityName(148), QString());
        QCOMPARE(cityName(-1), QString());
        QCOMPARE(cityZone(148), QByteArray());
        // Every zone loads on a system with the time-zone data installed.
        QStringList missing;
        // Every bad zone is collected before failing, so one run names all the cities whose zone
        // id does not load.
        for (int i = 0; i < kCityCount; ++i)
            if (!QTimeZone(cityZone(i)).isValid())
                missing << cityName(i) + QLatin1Char(' ') + QString::fromLatin1(cityZone(i));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void zones_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QByteArray>("zone");
        // Several cities share one zone id (three Turkish cities map to Europe/Istanbul, four
        // Indian ones to Asia/Kolkata), and old or Turkish spellings such as LENINGRAD or ÇONGCİN
        // must still map to the current id.
        const char* rows[][2] = {
            {"İSTANBUL", "Europe/Istanbul"},  {"ANKARA", "Europe/Istanbul"},
            {"İZMİR", "Europe/Istanbul"},     {"BOMBAY", "Asia/Kolkata"},
            {"MADRAS", "Asia/Kolkata"},       {"KALKÜTA", "Asia/Kolkata"},
            {"YENİ DELHİ", "Asia/Kolkata"},   {"LENINGRAD", "Europe/Moscow"},
            {"ST. PETERSBURG", "Europe/Moscow"}, {"KAZAN", "Europe/Moscow"},
            {"ALASKA", "America/Anchorage"},  {"ARIZONA", "America/Phoenix"},
            {"INDIANA", "America/Indiana/Indianapolis"}, {"AZORE", "Atlantic/Azores"},
            {"GREENWICH (Mean Time)", "Etc/GMT"}, {"ENIWETON", "Pacific/Kwajalein"},
            {"KWAJALEIN", "Pacific/Kwajalein"}, {"MARSHALL ISLANDS", "Pacific/Majuro"},
            {"SAMOA", "Pacific/Pago_Pago"},   {"SOLOMON ISLANDS", "Pacific/Guadalcanal"},
            {"NEW FOUNDLAND", "America/St_Johns"}, {"İSRAİL", "Asia/Jerusalem"},
            {"TEL AVIV", "Asia/Jerusalem"},   {"ÇONGCİN", "Asia/Shanghai"},
            {"URUMÇİ", "Asia/Shanghai"},      {"LONDRA", "Europe/London"},
            {"NEW YORK", "America/New_York"}, {"ADELAIDE", "Australia/Adelaide"},
        };
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QByteArray(r[1]);
    }
    void zones()
    {
        QFETCH(QString, city);
        QFETCH(QByteArray, zone);
        // Without the check, a misspelt row would pass -1 to cityZone and compare an empty id.
        const int i = int(cityNames().indexOf(city));
        QVERIFY(i >= 0);
        QCOMPARE(cityZone(i), zone);
    }

    void times_data()
    {
        QTest::addColumn<QString>("computerZone"); // TZ; empty: unset
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");

        // Winter and summer at 10:00 UTC separate the zones that move their clocks from those that
        // do not. London shows 10:00 and then 11:00, and New York 05:00 and then 06:00. Adelaide
        // goes the other way: 20:30 in January at +10:30, and 19:30 in July at +9:30. Ankara (+3),
        // Bombay (+5:30) and Arizona (-7) read the same in both seasons.
        const QDateTime winter(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
        const QDateTime summer(QDate(2026, 7, 15), QTime(10, 0), Qt::UTC);
        struct Row {
            const char* city;
            QDateTime utc;
            const char* time;
            const char* date;
        };
        // Dates read as a two-digit day, the Turkish month name, the year and the Turkish weekday,
        // e.g. "01 Şubat 2026 Pazar".
        const Row rows[] = {
            {"ANKARA", winter, "13:00:00", "15 Ocak 2026 Perşembe"},
            {"LONDRA", winter, "10:00:00", "15 Ocak 2026 Perşembe"},
            {"NEW YORK", winter, "05:00:00", "15 Ocak 2026 Perşembe"},
            {"BOMBAY", winter, "15:30:00", "15 Ocak 2026 Perşembe"},
            {"NEW FOUNDLAND", winter, "06:30:00", "15 Ocak 2026 Perşembe"},
            {"ADELAIDE", winter, "20:30:00", "15 Ocak 2026 Perşembe"},
            {"ARIZONA", winter, "03:00:00", "15 Ocak 2026 Perşembe"},
            {"ANKARA", summer, "13:00:00", "15 Temmuz 2026 Çarşamba"},
            {"LONDRA", summer, "11:00:00", "15 Temmuz 2026 Çarşamba"},
            {"PARIS", summer, "12:00:00", "15 Temmuz 2026 Çarşamba"},
            {"NEW YORK", summer, "06:00:00", "15 Temmuz 2026 Çarşamba"},
            {"BOMBAY", summer, "15:30:00", "15 Temmuz 2026 Çarşamba"},
            {"NEW FOUNDLAND", summer, "07:30:00", "15 Temmuz 2026 Çarşamba"},
            {"ADELAIDE", summer, "19:30:00", "15 Temmuz 2026 Çarşamba"},
            {"ARIZONA", summer, "03:00:00", "15 Temmuz 2026 Çarşamba"},
            {"GREENWICH (Mean Time)", summer, "10:00:00", "15 Temmuz 2026 Çarşamba"},
            // Across midnight into the next month, and back into the last
            // day of the month before.
            {"İSTANBUL", QDateTime(QDate(2026, 1, 31), QTime(22, 30), Qt::UTC), "01:30:00", "01 Şubat 2026 Pazar"},
            {"LOS ANGELES", QDateTime(QDate(2026, 3, 1), QTime(5, 0), Qt::UTC), "21:00:00",
             "28 Şubat 2026 Cumartesi"},
            {"LOS ANGELES", QDateTime(QDate(2028, 3, 1), QTime(5, 0), Qt::UTC), "21:00:00",
             "29 Şubat 2028 Salı"},
            // Across the year end, in the southern summer.
            {"AUCKLAND", QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC), "12:30:00", "01 Ocak 2027 Cuma"},
            {"SAMOA", QDateTime(QDate(2027, 1, 1), QTime(5, 0), Qt::UTC), "18:00:00", "31 Aralık 2026 Perşembe"},
            // The night the clocks go forward in Istanbul's neighbours.
            {"ATİNA", QDateTime(QDate(2026, 3, 29), QTime(0, 59, 59), Qt::UTC), "02:59:59", "29 Mart 2026 Pazar"},
            {"ATİNA", QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC), "04:00:00", "29 Mart 2026 Pazar"},
        };
        // The empty entry leaves TZ unset. Each of the 6 computer zones is crossed with all 23
        // rows, making 138 test rows.
        const char* zones[] = {"", "UTC", "America/New_York", "Asia/Kolkata", "Europe/Istanbul", "Australia/Adelaide"};
        for (const char* z : zones)
            for (const Row& r : rows)
                QTest::addRow("%s, %s %s, computer in %s", r.city, qPrintable(r.utc.toString(Qt::ISODate)), r.time,
                              *z ? z : "the default zone")
                    << QString::fromLatin1(z) << r.utc << QString::fromUtf8(r.city) << QString::fromLatin1(r.time)
                    << QString::fromUtf8(r.date);
    }
    void times()
    {
        QFETCH(QString, computerZone);
        QFETCH(QDateTime, utc);
        QFETCH(QString, city);
        QFETCH(QString, time);
        QFETCH(QString, date);
        // Kept alive to the end of the function, so both cityTime calls run under the same
        // computer zone.
        const ComputerZone zone(computerZone);
        const int i = int(cityNames().indexOf(city));
        QVERIFY(i >= 0);
        // cityTime is expected to succeed for every listed city, so valid must be set.
        const CityTime t = cityTime(i, utc);
        QVERIFY(t.valid);
        QCOMPARE(t.time, time);
        QCOMPARE(t.date, date);
        // The same instant given as the computer's local time reads alike.
        const CityTime local = cityTime(i, utc.toLocalTime());
        QCOMPARE(local.time, time);
        QCOMPARE(local.date, date);
    }

    // An unknown zone id gives valid false with placeholder lines, and indexes past either end of
    // the table give the same placeholders.
    void unknownZone()
    {
        const QDateTime now(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
        const CityTime t = zoneTime("Nowhere/Atlantis", now);
        QVERIFY(!t.valid);
        QCOMPARE(t.time, QStringLiteral("--:--:--"));
        QCOMPARE(t.date, QStringLiteral("Saat dilimi bulunamadı"));
        QCOMPARE(cityTime(148, now).time, QStringLiteral("--:--:--"));
        QCOMPARE(cityTime(-1, now).date, QStringLiteral("Saat dilimi bulunamadı"));
    }

    // cityFromSetting accepts whole numbers from 0 to 147 and ignores surrounding blanks. Anything
    // else gives 65: numbers out of range, negatives, non-numbers, a comma decimal and empty text.
    void lastCityText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("city");
        QTest::newRow("stored") << "12" << 12;
        QTest::newRow("first") << "0" << 0;
        QTest::newRow("last") << "147" << 147;
        QTest::newRow("blanks") << " 3 " << 3;
        QTest::newRow("past the end") << "148" << 65;
        QTest::newRow("negative") << "-1" << 65;
        QTest::newRow("not a number") << "abc" << 65;
        QTest::newRow("decimal") << "12,5" << 65;
        QTest::newRow("empty") << "" << 65;
    }
    void lastCityText()
    {
        QFETCH(QString, text);
        QFETCH(int, city);
        QCOMPARE(cityFromSetting(text), city);
    }

    // With nothing stored, readLastCity gives the default city. TOKYO is then stored as the
    // decimal text "134" under City/LastCity of the WorldTime settings.
    void lastCityStored()
    {
        testkit::TestHome home;
        QCOMPARE(readLastCity(), kDefaultCity);
        storeLastCity(indexOf("TOKYO"));
        QCOMPARE(readLastCity(), 134);
        QCOMPARE(core::Settings(QStringLiteral("WorldTime")).value(QStringLiteral("City"), QStringLiteral("LastCity")),
                 QStringLiteral("134"));
        // The out-of-range index is ignored, so the earlier TOKYO stays stored.
        storeLastCity(500); // nothing outside the list is stored
        QCOMPARE(readLastCity(), 134);
        // A bad value written straight into the settings is rejected on reading, and the default
        // comes back.
        core::Settings(QStringLiteral("WorldTime")).setValue(QStringLiteral("City"), QStringLiteral("LastCity"),
                                                             QStringLiteral("999"));
        QCOMPARE(readLastCity(), kDefaultCity);
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestWorldClock)
#include "test_worldclock.moc"
