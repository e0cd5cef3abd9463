#pragma once

#include "engine/Database.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The stock of the agenda: the stock codes of `kodlar` (the fourteen
// standard currencies and the user's own goods) and the movement rows of
// `satis` that change them. Every page that moves stock (purchases and
// sales, current accounts, cheques, banks) goes through this ledger: it
// looks a code up by its key, writes movement rows, changes a code's stock
// by a quantity (refused when the stock would go below 0) and recounts a
// code from its rows.
//
// Nothing here opens a transaction of its own except where a call says so:
// the callers wrap a row, its stock change and its cash posting into one.
namespace ajanda::trade {

// Quantities are decimal numbers (pieces, kg, g, metres ...). Sums of them
// carry binary noise (0.1 + 0.2 is 0.30000000000000004); stock figures are
// compared with this tolerance and noise below it is absorbed when a figure
// is stored.
inline constexpr double kQuantityTolerance = 1e-6;

// `value` with binary noise taken off: rounded to nine decimals (below a
// million, where that is exact), and 0 within the tolerance of 0.
double settleQuantity(double value);
// stock >= needed, within the tolerance.
bool covers(double stock, double needed);
// value < 0 beyond the tolerance.
bool belowZero(double value);
// A quantity as the boxes and messages show it: Turkish grouping, up to six
// decimals, no trailing zeros ("1.250", "2,5").
QString formatQuantity(double value);

// The largest magnitude any number of a movement may have: every whole
// number up to it, and every amount with cents well beyond the figures a
// person keeps, is held exactly by a DOUBLE field.
inline constexpr double kLargestStored = 1e15;
bool storable(double value);
bool storable(const std::optional<double>& value);

struct StockCode {
    QString stokkodu;
    QString cinsi; // empty for Null
    int sira = 0;
    QString tur;   // "D": a standard currency code
    double stok = 0;
    std::optional<double> miktar, al, sat, ilkmevcut;
    QString grup;  // empty for Null

    bool isCurrency() const { return tur == QLatin1String("D"); }
};

// One row of `satis`. Optional members are Null when empty.
struct StockRow {
    qint64 rowid = 0;
    QDate tarih;
    QDateTime saat; // the moment of insertion (read only)
    QString ay, yil;
    QString stokkodu;
    std::optional<QString> cinsi;
    std::optional<QString> grup;
    std::optional<double> adet;
    std::optional<double> tutar;
    std::optional<double> iscilik;
    std::optional<double> birim;
    std::optional<double> maliyet, kartl, kargr, karusd, kardm;
    std::optional<QString> aciklama;
    std::optional<QString> kasa; // "1": not posted to the cash box, "0": posted
    QString yer;                 // "-" sale, "+" purchase

    bool isSale() const { return yer == QLatin1String("-"); }
    // In the cash box: kasa is "0".
    bool inCashBox() const { return kasa && *kasa == QLatin1String("0"); }
    // The list key, as stored.
    QString keyTarih, keySaat;
};

// What a stock change can be refused for.
enum class StockProblem {
    None,
    NoCode,    // the code is not in `kodlar`
    BelowZero, // the stock would go below 0
};

class StockLedger {
public:
    explicit StockLedger(db::Database db);
    StockLedger(); // the open agenda

    const db::Database& database() const { return m_db; }

    // A code as it is kept: trimmed, cut to 20 characters, Turkish upper case.
    static QString codeKey(const QString& typed);
    // `ay` and `yil` of a movement date ("3", "2001").
    static QString ay(const QDate& d);
    static QString yil(const QDate& d);

    // ---- codes
    // The code's row by its key (any letter case), or nullopt.
    std::optional<StockCode> code(const QString& key) const;
    // Every code in `sira` order.
    QList<StockCode> codes() const;
    // The distinct non-empty groups of the codes, in alphabetical order.
    QStringList groups() const;

    // ---- stock
    // `kodlar`.`stok` of the code; 0 when it is not there.
    double stock(const QString& key) const;
    // The code's stock changed by `delta`; refused (nothing written) when the
    // code is missing or the stock would go below 0.
    StockProblem change(const QString& key, double delta) const;
    // Purchases and sales of the code from its rows (through the stokkodu
    // index): Sum(adet) of the "+" rows and of the "-" rows, Null as 0.
    double purchased(const QString& key) const;
    double sold(const QString& key) const;
    // The query both read: the purchases and the sales of the code `?`.
    static QString countQuery();
    // `stokkont`: the code's stock recomputed as purchases − sales (0 when
    // negative), stored exactly (noise absorbed) and returned.
    double recount(const QString& key) const;

    // ---- movement rows
    // Appends a row (saat takes its default; ay and yil follow tarih); the
    // new row's id. The stock is not touched: see move().
    qint64 insert(const StockRow& row) const;
    // Rewrites every field of a row but saat and yer.
    void update(qint64 rowid, const StockRow& row) const;
    bool remove(qint64 rowid) const;
    std::optional<StockRow> row(qint64 rowid) const;

    // A movement of another page: its row appended and the code's stock
    // changed by its quantity ("+" adds, "-" takes), in one transaction
    // (joining the caller's). Refused, with nothing written, when the code is
    // missing or a "-" movement is beyond the stock; the row's id otherwise.
    struct Moved {
        StockProblem problem = StockProblem::None;
        qint64 rowid = 0;
    };
    Moved move(const StockRow& row) const;

    // Notifies stockChanged once the change on this ledger's database is
    // committed.
    void notifyChanged() const;

    // The select list readRow() reads, for the listings.
    static QString selectList();
    static StockRow readRow(const db::Statement& st);

private:
    db::Database m_db;
};

} // namespace ajanda::trade
