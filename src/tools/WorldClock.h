#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The world clocks of "Dünya Saatleri": a fixed list of 148 cities, each
// with its IANA time zone, and the time and date lines shown for one of
// them. The time of a city is the UTC moment converted through the city's
// zone, so it is right in summer and winter and whatever zone the computer
// itself is set to.
namespace ajanda::tools {

inline constexpr int kCityCount = 148;
inline constexpr int kDefaultCity = 65; // İSTANBUL

// The settings of the clocks: application key "WorldTime", section "City",
// key "LastCity" (the list position of the city shown last).
inline constexpr const char* kWorldTimeAppKey = "WorldTime";
inline constexpr const char* kWorldTimeSection = "City";
inline constexpr const char* kLastCityKey = "LastCity";

// The names in list order, as the drop-down list shows them.
const QStringList& cityNames();
QString cityName(int index);   // empty outside 0 ... 147
QByteArray cityZone(int index); // the IANA zone id; empty outside the list

struct CityTime {
    bool valid = false; // false: the zone could not be loaded
    QString time;       // "HH:mm:ss", or "--:--:--"
    QString date;       // "dd MMMM yyyy dddd" in Turkish, or "Saat dilimi bulunamadı"
};

// The lines of city `index` at the moment `utcNow` (UTC, local or with an offset: it is
// taken as the instant it names).
CityTime cityTime(int index, const QDateTime& utcNow);
// The same lines for a zone id (the city table's, or any other).
CityTime zoneTime(const QByteArray& zone, const QDateTime& utcNow);

// The city a stored "LastCity" text names: a whole number from 0 to 147,
// else İSTANBUL.
int cityFromSetting(const QString& text);
// Reads and writes "WorldTime"/"City"/"LastCity".
int readLastCity();
void storeLastCity(int index);

} // namespace ajanda::tools
