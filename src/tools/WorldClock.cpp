/*
 * Maps list positions to city names and IANA zone ids from a fixed table, turns an instant into
 * one city's time and Turkish date lines, and saves and restores the chosen position in the
 * settings. Zones are loaded lazily through a cache kept for the whole run, and the name list is
 * built once on first use. Each index lookup returns an empty value outside 0 … kCityCount-1.
 * zoneTime turns an empty or unknown zone into placeholder lines with valid left false. Stored
 * text passes through cityFromSetting, so any unreadable or out-of-range value falls back to
 * kDefaultCity.
 */
#include "tools/WorldClock.h"

#include "core/Formats.h"
#include "core/Settings.h"

#include <QHash>
#include <QTimeZone>

namespace ajanda::tools {

namespace {

// The table position of each entry is the index callers use and the number stored as LastCity, so
// reordering entries changes which city a saved setting names.
struct City {
    // cityNames converts these bytes with QString::fromUtf8, so they must stay valid UTF-8.
    const char* name; // UTF-8
    // Passed unchanged to QTimeZone through zoneFor; an id the system zone database does not know
    // gives an invalid zone and the placeholder lines.
    const char* zone;
};

// In list order. Cities sharing a country's zone take that zone; names that
// are regions or islands take the zone of the place they stand for.
const City kCities[kCityCount] = {
    {"ABU DABI", "Asia/Dubai"},
    {"ADELAIDE", "Australia/Adelaide"},
    {"ADIS ABABA", "Africa/Addis_Ababa"},
    {"ALASKA", "America/Anchorage"},
    {"ALMA ATA", "Asia/Almaty"},
    {"AMSTERDAM", "Europe/Amsterdam"},
    {"ANKARA", "Europe/Istanbul"},
    {"ARIZONA", "America/Phoenix"},
    {"AŞKABAT", "Asia/Ashgabat"},
    {"ATİNA", "Europe/Athens"},
    {"ATLANTA", "America/New_York"}, // 10
    {"AUCKLAND", "Pacific/Auckland"},
    {"AZORE", "Atlantic/Azores"},
    {"BAĞDAT", "Asia/Baghdad"},
    {"BAHREYN", "Asia/Bahrain"},
    {"BAKÜ", "Asia/Baku"},
    {"BANGKOK", "Asia/Bangkok"},
    {"BARCELONA", "Europe/Madrid"},
    {"BELGRAD", "Europe/Belgrade"},
    {"BERLIN", "Europe/Berlin"},
    {"BERN", "Europe/Zurich"}, // 20
    {"BEYRUT", "Asia/Beirut"},
    {"BİŞKEK", "Asia/Bishkek"},
    {"BOGOTA", "America/Bogota"},
    {"BOMBAY", "Asia/Kolkata"},
    {"BONN", "Europe/Berlin"},
    {"BRATISLAVA", "Europe/Bratislava"},
    {"BRISBANE", "Australia/Brisbane"},
    {"BRÜKSEL", "Europe/Brussels"},
    {"BUDAPEŞTE", "Europe/Budapest"},
    {"BUENOS AIRES", "America/Argentina/Buenos_Aires"}, // 30
    {"CAKARTA", "Asia/Jakarta"},
    {"CANBERRA", "Australia/Sydney"},
    {"CAPE VERDE", "Atlantic/Cape_Verde"},
    {"CARACAS", "America/Caracas"},
    {"CASABLANCA", "Africa/Casablanca"},
    {"CHICAGO", "America/Chicago"},
    {"COLOMBO", "Asia/Colombo"},
    {"ÇONGCİN", "Asia/Shanghai"},
    {"DAKAR", "Africa/Dakar"},
    {"DAKKA", "Asia/Dhaka"}, // 40
    {"DALLAS", "America/Chicago"},
    {"DARWIN", "Australia/Darwin"},
    {"DUBLIN", "Europe/Dublin"},
    {"DUSSELDORF", "Europe/Berlin"},
    {"DUŞANBE", "Asia/Dushanbe"},
    {"EDINBURGH", "Europe/London"},
    {"EKATERINBURG", "Asia/Yekaterinburg"},
    {"ENIWETON", "Pacific/Kwajalein"},
    {"FIJI", "Pacific/Fiji"},
    {"FRANKFURT", "Europe/Berlin"}, // 50
    {"GEORGETOWN", "America/Guyana"},
    {"GREENWICH (Mean Time)", "Etc/GMT"},
    {"GUAM", "Pacific/Guam"},
    {"HANOI", "Asia/Ho_Chi_Minh"},
    {"HAVANA", "America/Havana"},
    {"HAWAII", "Pacific/Honolulu"},
    {"HELSINKI", "Europe/Helsinki"},
    {"HOBART", "Australia/Hobart"},
    {"HONG KONG", "Asia/Hong_Kong"},
    {"HONOLULU", "Pacific/Honolulu"}, // 60
    {"HOUSTON", "America/Chicago"},
    {"INDIANA", "America/Indiana/Indianapolis"},
    {"İSLAMABAD", "Asia/Karachi"},
    {"İSRAİL", "Asia/Jerusalem"},
    {"İSTANBUL", "Europe/Istanbul"},
    {"İZMİR", "Europe/Istanbul"},
    {"JAKARTA", "Asia/Jakarta"},
    {"JOHANNESBURG", "Africa/Johannesburg"},
    {"KABİL", "Asia/Kabul"},
    {"KAHİRE", "Africa/Cairo"}, // 70
    {"KALKÜTA", "Asia/Kolkata"},
    {"KAMCHATKA", "Asia/Kamchatka"},
    {"KARACHI", "Asia/Karachi"},
    {"KAZAN", "Europe/Moscow"},
    {"KIEV", "Europe/Kyiv"},
    {"KINGSTON", "America/Jamaica"},
    {"KOLOMBO", "Asia/Colombo"},
    {"KOPENHAG", "Europe/Copenhagen"},
    {"KUVEYT", "Asia/Kuwait"},
    {"KUALA LUMPUR", "Asia/Kuala_Lumpur"}, // 80
    {"KWAJALEIN", "Pacific/Kwajalein"},
    {"LENINGRAD", "Europe/Moscow"},
    {"LIMA", "America/Lima"},
    {"LISBON", "Europe/Lisbon"},
    {"LONDRA", "Europe/London"},
    {"LOS ANGELES", "America/Los_Angeles"},
    {"MADRAS", "Asia/Kolkata"},
    {"MADRID", "Europe/Madrid"},
    {"MAGADAN", "Asia/Magadan"},
    {"MARSHALL ISLANDS", "Pacific/Majuro"}, // 90
    {"MELBOURNE", "Australia/Melbourne"},
    {"MEXICO CITY", "America/Mexico_City"},
    {"MIAMI", "America/New_York"},
    {"MIDWAY", "Pacific/Midway"},
    {"MINSK", "Europe/Minsk"},
    {"MONROVIA", "Africa/Monrovia"},
    {"MONTREAL", "America/Toronto"},
    {"MOSKOVA", "Europe/Moscow"},
    {"MUSCAT", "Asia/Muscat"},
    {"NAIROBI", "Africa/Nairobi"}, // 100
    {"NEW YORK", "America/New_York"},
    {"NEW FOUNDLAND", "America/St_Johns"},
    {"OSAKA", "Asia/Tokyo"},
    {"OSLO", "Europe/Oslo"},
    {"PARIS", "Europe/Paris"},
    {"PEKİN", "Asia/Shanghai"},
    {"PERTH", "Australia/Perth"},
    {"PORT MORESBY", "Pacific/Port_Moresby"},
    {"PRAG", "Europe/Prague"},
    {"QUEBEC", "America/Toronto"}, // 110
    {"REYKJAVIK", "Atlantic/Reykjavik"},
    {"RIO DE JANEIRO", "America/Sao_Paulo"},
    {"RIYAD", "Asia/Riyadh"},
    {"ROMA", "Europe/Rome"},
    {"SAMOA", "Pacific/Pago_Pago"},
    {"SAN FRANCISCO", "America/Los_Angeles"},
    {"SANTIAGO", "America/Santiago"},
    {"SAO PAULO", "America/Sao_Paulo"},
    {"SAPPORO", "Asia/Tokyo"},
    {"SARAJEVO", "Europe/Sarajevo"}, // 120
    {"SEUL", "Asia/Seoul"},
    {"SHANGAI", "Asia/Shanghai"},
    {"SINGAPUR", "Asia/Singapore"},
    {"SOLOMON ISLANDS", "Pacific/Guadalcanal"},
    {"ST. PETERSBURG", "Europe/Moscow"},
    {"STOCKHOLM", "Europe/Stockholm"},
    {"SYDNEY", "Australia/Sydney"},
    {"TAHRAN", "Asia/Tehran"},
    {"TAIPEI", "Asia/Taipei"},
    {"TAŞKENT", "Asia/Tashkent"}, // 130
    {"TBILISI", "Asia/Tbilisi"},
    {"TEL AVIV", "Asia/Jerusalem"},
    {"TIJUANA", "America/Tijuana"},
    {"TOKYO", "Asia/Tokyo"},
    {"TORONTO", "America/Toronto"},
    {"URUMÇİ", "Asia/Shanghai"},
    {"VANCOUVER", "America/Vancouver"},
    {"VARŞOVA", "Europe/Warsaw"},
    {"VİYANA", "Europe/Vienna"},
    {"VLADIVOSTOK", "Asia/Vladivostok"}, // 140
    {"VOLVOGRAD", "Europe/Volgograd"},
    {"WASHINGTON DC", "America/New_York"},
    {"WELLINGTON", "Pacific/Auckland"},
    {"WINNIPEG", "America/Winnipeg"},
    {"YAKUTSK", "Asia/Yakutsk"},
    {"YENİ DELHİ", "Asia/Kolkata"},
    {"ZÜRİH", "Europe/Zurich"},
};

// Loading a zone reads its file: each is loaded once per run.
QTimeZone zoneFor(const QByteArray& id)
{
    // Invalid results are cached too, so an unknown id is tried only once per run rather than on
    // every tick.
    static QHash<QByteArray, QTimeZone> loaded;
    auto it = loaded.constFind(id);
    if (it == loaded.constEnd())
        it = loaded.insert(id, id.isEmpty() ? QTimeZone() : QTimeZone(id));
    return *it;
}

} // namespace

const QStringList& cityNames()
{
    // A static initialised from a lambda is built once, on the first call, and the same reference
    // is returned afterwards.
    static const QStringList names = [] {
        QStringList n;
        n.reserve(kCityCount);
        for (const City& c : kCities)
            n << QString::fromUtf8(c.name);
        return n;
    }();
    return names;
}

QString cityName(int index)
{
    // Example: cityName(147) gives "ZÜRİH", while cityName(148) and cityName(-1) give an empty
    // QString.
    return index >= 0 && index < kCityCount ? cityNames().at(index) : QString();
}

QByteArray cityZone(int index)
{
    // The bytes are copied out of the table. An out-of-range index yields an empty id, which
    // zoneTime then reports as "Saat dilimi bulunamadı".
    return index >= 0 && index < kCityCount ? QByteArray(kCities[index].zone) : QByteArray();
}

CityTime zoneTime(const QByteArray& zone, const QDateTime& utcNow)
{
    // Starts with valid false, which the early return below keeps.
    CityTime out;
    const QTimeZone tz = zoneFor(zone);
    // An invalid instant is handled the same way as an unknown zone: placeholders, not a wrong
    // time.
    if (!tz.isValid() || !utcNow.isValid()) {
        out.time = QStringLiteral("--:--:--");
        out.date = QStringLiteral("Saat dilimi bulunamadı");
        return out;
    }
    // toTimeZone keeps the instant and changes only its presentation. Example: 12:00 UTC becomes
    // 15:00:00 in Europe/Istanbul.
    const QDateTime there = utcNow.toTimeZone(tz);
    out.valid = true;
    // The fixed 24-hour pattern makes the time line independent of the locale.
    out.time = there.toString(QStringLiteral("HH:mm:ss"));
    // Month and weekday names come from the Turkish locale, e.g. "05 Mart 2025 Çarşamba".
    out.date = core::turkishLocale().toString(there, QStringLiteral("dd MMMM yyyy dddd"));
    return out;
}

CityTime cityTime(int index, const QDateTime& utcNow)
{
    // An out-of-range index reaches zoneTime as an empty id and yields the placeholder lines.
    return zoneTime(cityZone(index), utcNow);
}

int cityFromSetting(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are tolerated: " 12 " reads as 12. Text such as "12a" fails to convert,
    // so it gives kDefaultCity.
    const int n = text.trimmed().toInt(&ok);
    // A readable but out-of-range number also falls back. Example: "148" or "-1" gives 65.
    return ok && n >= 0 && n < kCityCount ? n : kDefaultCity;
}

int readLastCity()
{
    // The default text makes a missing key read as kDefaultCity.
    const core::Settings s(QString::fromLatin1(kWorldTimeAppKey));
    return cityFromSetting(s.value(QString::fromLatin1(kWorldTimeSection), QString::fromLatin1(kLastCityKey),
                                   QString::number(kDefaultCity)));
}

void storeLastCity(int index)
{
    // An out-of-range index is dropped silently, leaving the previously stored city in place.
    if (index < 0 || index >= kCityCount)
        return;
    core::Settings s(QString::fromLatin1(kWorldTimeAppKey));
    // Stored as decimal text, the form cityFromSetting reads back.
    s.setValue(QString::fromLatin1(kWorldTimeSection), QString::fromLatin1(kLastCityKey), QString::number(index));
}

} // namespace ajanda::tools
