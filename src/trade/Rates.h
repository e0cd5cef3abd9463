#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The exchange rates of the agenda (table `doviz`): one row per set of rates
// of a date, read back in the order tarih, saat, insertion. Everything here
// works without widgets; the "Kurlar" window and every rate-using window
// reach the table through these routines.
namespace ajanda::trade {

// The nineteen rates of a row, in the order the window, the grid and the
// messages use them.
enum RateIndex : int {
    USD, DM, STRL, JPY, FFR, SFR, AD, HFL, DK, KD, ASL, IL, BFR, ECU, // TL per unit
    HAS,      // TL per gram of 24-carat gold
    CUM,      // TL per Cumhuriyet gold coin
    ONS,      // US dollars per troy ounce of gold
    BORSA,    // stock-exchange index
    DIGERKUR, // the user's own rate, named by ozeletiket6
};
inline constexpr int kRateCount = 19;

// Field names of `doviz`, in RateIndex order.
const QStringList& rateFields();
// The TL rates USD .. ECU, HAS and cum are shown in the money format;
// ons, borsa and digerkur as stored.
inline bool isMoneyRate(int i) { return i >= USD && i <= CUM; }

// A rate as it is shown in its box: money format for the TL rates, the plain
// number otherwise ("270,5"); empty for Null.
QString formatRate(int index, const std::optional<double>& value);

using RateValues = std::array<std::optional<double>, kRateCount>; // nullopt = Null

struct RateRow {
    qint64 rowid = 0;  // 0 while not stored
    QDate tarih;
    QDateTime saat;    // invalid when Null
    RateValues values;

    // Null reads as 0, as every rate user expects.
    double rate(int index) const { return values[size_t(index)].value_or(0.0); }
    double rate(const QString& field) const;
    bool allEmpty() const;
};

// ---------------------------------------------------------------- lookup

enum class LookupStatus {
    Found,
    NoRates,     // the table has no row at all
    NoRowOfDate, // a date was asked for and no row has exactly that date
};

struct RateLookup {
    LookupStatus status = LookupStatus::NoRates;
    RateRow row; // valid when found; every rate of a missing row reads 0
    bool found() const { return status == LookupStatus::Found; }
};

// `kurgetir`: the latest row (by tarih, saat, then insertion), or the latest
// row of exactly `date`; never a row of another date.
RateLookup kurgetir(const db::Database& db);
RateLookup kurgetir(const db::Database& db, const QDate& date);
// The same on the open agenda (app().jetDatabase).
RateLookup kurgetir();
RateLookup kurgetir(const QDate& date);

// ---------------------------------------------------------------- entry

// What a set of box texts can be refused for.
enum class EntryProblem {
    None,
    AllEmpty,   // all nineteen boxes empty (or "0")
    NotANumber, // a box holds text that is not an amount; `field` names it
    BadDate,    // no valid date
    NoSuchRow,  // a correction of a row that is no longer there
};

struct ParsedRates {
    EntryProblem problem = EntryProblem::None;
    int field = -1; // the refused box with NotANumber
    RateValues values;
};

// Reads nineteen box texts ("1.250.000", "270,5"): "" and "0" are Null.
ParsedRates parseRateTexts(const QStringList& texts);

struct SaveResult {
    EntryProblem problem = EntryProblem::None;
    int field = -1;
    qint64 rowid = 0; // the row written
    bool ok() const { return problem == EntryProblem::None; }
};

// Messages of the rate window that the domain decides on.
QString allEmptyMessage(bool correcting); // the save and the correction differ by a blank
QString notANumberMessage(int field);

// ---------------------------------------------------------------- the table

// The rows of `doviz` on one database. Each writing call is one transaction.
class RateBook {
public:
    explicit RateBook(db::Database db);
    RateBook(); // the open agenda

    const db::Database& database() const { return m_db; }

    int count() const;
    std::optional<RateRow> row(qint64 rowid) const;
    std::optional<RateRow> latest() const;
    // The first and the last row of exactly `date` in list order.
    std::optional<RateRow> firstOfDate(const QDate& date) const;
    std::optional<RateRow> lastOfDate(const QDate& date) const;
    // The row's place in the list (0-based); -1 when it is not there.
    int position(qint64 rowid) const;
    // `limit` rows of the list from `offset`, in list order. Pages near the
    // end are read backwards from the end, so the last page costs as little
    // as the first.
    QList<RateRow> page(int offset, int limit) const;

    // A new row from box texts; saat takes the moment of insertion.
    SaveResult add(const QDate& tarih, const QStringList& texts) const;
    SaveResult add(const QDate& tarih, const RateValues& values) const;
    // Replaces the date and the rates of exactly the row `rowid`.
    SaveResult correct(qint64 rowid, const QDate& tarih, const QStringList& texts) const;
    // Deletes one row; false when it was not there.
    bool remove(qint64 rowid) const;
    // Deletes every row of `date`; returns how many went.
    int removeDate(const QDate& date) const;

private:
    std::optional<RateRow> one(const QString& whereAndOrder, const QVariantList& params) const;
    db::Database m_db;
};

// ---------------------------------------------------------------- cross rates

struct CrossLine {
    QString label; // "USD / DM :"
    QString value; // "1,2345", or "eksik bilgi"
};

struct CrossRates {
    bool usdMissing = false; // refused: every line is based on the dollar
    QList<CrossLine> lines;  // fifteen lines in the order of the table
    // "TARİH : " + date, an empty line and the fifteen lines.
    QString message(const QString& dateText) const;
};

// "Pariteler" of the rates shown. A missing or zero divisor or dividend
// gives "eksik bilgi".
CrossRates crossRates(const RateValues& shown);
QString usdMissingMessage();

// ---------------------------------------------------------------- % change

struct PercentChange {
    bool found = false;  // false: no row of the start date
    RateRow start;       // the first row of the start date
    RateRow latest;      // the latest row of the table
    QStringList results; // nineteen texts: "12,50", "kayıt yok", or empty
    // The text of the "Kur değişim yüzdeleri" box.
    QString message(const QString& startText, const QString& latestText) const;
};

// 100 × (latest − start) ÷ start per rate: an empty (or zero) start gives
// "kayıt yok", a Null latest value an empty result.
QStringList percentChanges(const RateValues& start, const RateValues& latest);
PercentChange percentSince(const RateBook& book, const QDate& startDate);

} // namespace ajanda::trade
