#pragma once

#include "accounts/CashBox.h"
#include "accounts/Ledger.h"
#include "core/Interchange.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;
class QIODevice;

namespace ajanda::core::csv {
class Reader;
struct Record;
}

// The cash box, expense and income lists as spreadsheet files, and
// expenses or incomes read from one.
//
// Export writes the rows a window lists (its filter and order), read one
// at a time off the query, in the Turkish spreadsheet convention of
// core::csv, through a QSaveFile: a failed write leaves an older file
// whole and is an error, never a success.
//
// Import reads a file twice, streamed: once to judge every row (the
// preview), and once to store the accepted rows with their cash postings
// through Ledger::save, all in one transaction. A row is judged with the
// checks of typing an entry (Ledger::check) and those the entry boxes make
// by their nature: a real date, a whole positive amount, texts within
// their lengths.
namespace ajanda::accounts {

// Progress of a long pass: bytes done and the file's size; false stops it.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// ---------------------------------------------------------------- export

// The captions of the exported lists, in column order.
QStringList cashCaptions();
QStringList ledgerCaptions(const LedgerKind& kind);

// Writes the list to a device; returns the rows written (without the
// caption line). False in *ok when a write failed.
qint64 writeCashCsv(const CashBox& box, const CashFilter& f, QIODevice& out, bool* ok = nullptr);
qint64 writeLedgerCsv(const Ledger& ledger, const LedgerFilter& f, LedgerSort s, QIODevice& out, bool* ok = nullptr);

// The same into a file. db::DbError 3051 when it cannot be opened for
// writing, 3035 when writing fails; the older file then stays as it was.
qint64 exportCashCsv(const CashBox& box, const CashFilter& f, const QString& path);
qint64 exportLedgerCsv(const Ledger& ledger, const LedgerFilter& f, LedgerSort s, const QString& path);

// ---------------------------------------------------------------- import

// What a column of the file goes into.
enum class ImportField { Ignore, Date, Item, Amount, Description, Group };
// The names the mapping boxes show, for a kind: "Alınmaz", "Tarih",
// "Gider adı", "Tutar", "Açıklama", "Gider grubu".
QString importFieldName(ImportField f, const LedgerKind& kind);
QList<ImportField> importFields(); // in box order

// One row of the file and its verdict.
struct ImportRow {
    qint64 line = 0;
    // The cells of the mapped columns, as read.
    QString date, item, amount, description, group;
    bool accepted = false;
    bool newItem = false; // accepted with an item that is to be created
    QString reason;       // why it is refused (empty when accepted)
    EntryInput input;     // what is saved (valid when accepted)
};

struct ImportCounts {
    qint64 rows = 0;     // data rows read (blank ones not counted)
    qint64 accepted = 0;
    qint64 refused = 0;
    qint64 notToday = 0;  // accepted rows dated other than today
    qint64 newItems = 0;  // distinct item names to be created
};

class LedgerCsvImport {
public:
    // Opens the file for reading and reads its caption line. A file that
    // cannot be a spreadsheet of entries (not text, empty, a caption line
    // without separate columns) is core::notExpectedFormat; a missing
    // file 3024.
    LedgerCsvImport(Ledger ledger, const QString& path);
    ~LedgerCsvImport();
    LedgerCsvImport(const LedgerCsvImport&) = delete;
    LedgerCsvImport& operator=(const LedgerCsvImport&) = delete;

    const Ledger& ledger() const { return m_ledger; }
    const QString& path() const { return m_path; }
    const QStringList& header() const { return m_header; }
    QChar separator() const { return m_separator; }
    QString charset() const { return m_charset; }

    // One field per column of the caption line; guessed from the
    // captions ("Tarih", "Gider adı", "Gider TL", "Tutar", "Açıklama",
    // "Gider grubu" ...), each field taken by the first column that names
    // it. A field given to a second column is taken from the first.
    const QList<ImportField>& mapping() const { return m_mapping; }
    void setMapping(const QList<ImportField>& mapping);
    static QList<ImportField> guessMapping(const QStringList& header);
    // Rows whose item is not in the item table: refused (as typing them
    // is) unless `create` is set, when the item is created as the items'
    // "Ekle" does (upper case, at most 25 characters, with the group
    // column when it is mapped) in the import's transaction.
    bool createItems() const { return m_createItems; }
    void setCreateItems(bool create) { m_createItems = create; }
    // What the mapping lacks ("Tarih", the item or the amount column):
    // its message; empty when it is complete.
    QString mappingProblem() const;

    // Reads the whole file and judges every row: the counts, the first
    // problems and the places rows() reads from. False when stopped.
    bool scan(const Progress& progress = {});
    const ImportCounts& counts() const { return m_counts; }
    // The first refused rows (at most 1000) as line problems.
    const QList<core::LineProblem>& problems() const { return m_problems; }
    // Rows [first, first + count) of the last scan, read again from the
    // file (a preview shows them page by page).
    QList<ImportRow> rows(qint64 first, int count);

    // Stores every accepted row (and the items to create) in one
    // transaction with each row's cash posting, the rates of the row's
    // date (none: 0, as an entry without rates). Returns the rows stored;
    // -1 when stopped (nothing stored). A failure stores nothing.
    qint64 importAccepted(const Progress& progress = {});

private:
    struct Checkpoint {
        qint64 offset = 0;
        qint64 line = 0;
    };
    void openReader(QFile& file, std::unique_ptr<core::csv::Reader>& reader) const;
    // False for a blank row (every mapped cell empty): not a row at all.
    bool judge(const core::csv::Record& rec, const QString& problem, ImportRow& row, QSet<QString>& created) const;
    EntryRates ratesOf(const QDate& d);

    Ledger m_ledger;
    QString m_path;
    QStringList m_header;
    QChar m_separator;
    QChar m_decimal;
    QString m_charset;
    QList<ImportField> m_mapping;
    bool m_createItems = false;
    ImportCounts m_counts;
    QList<core::LineProblem> m_problems;
    QList<Checkpoint> m_checkpoints; // every kBlock rows
    qint64 m_dataStart = 0;          // offset after the caption line
    qint64 m_dataLine = 2;
    QHash<QDate, EntryRates> m_rates;
    // The preview's reader, kept between pages.
    std::unique_ptr<QFile> m_browseFile;
    std::unique_ptr<core::csv::Reader> m_browse;
};

} // namespace ajanda::accounts
