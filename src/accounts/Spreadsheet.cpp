/*
 * Writes the cash box or a ledger out as a CSV file, and reads a CSV file back into a ledger.
 * Export streams rows through a csv Writer into a QSaveFile, so a failed write leaves any earlier
 * file as it was. Import is a LedgerCsvImport. The constructor reads the header, notes the
 * separator, decimal mark, charset and data start, and guesses a column mapping. scan judges every
 * row, counts the verdicts and keeps a checkpoint every kBlock rows. rows re-reads one block for
 * browsing, and importAccepted reads the file again and saves the accepted rows inside one
 * transaction. Each later pass reopens the path and seeks to offsets kept earlier, so those
 * offsets hold only while the file is unchanged.
 */
#include "accounts/Spreadsheet.h"

#include "core/Clock.h"
#include "core/Csv.h"
#include "engine/TurkishText.h"
#include "trade/Rates.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace ajanda::accounts {

namespace {

constexpr int kItemLength = 25;
constexpr int kDescriptionLength = 255;
// scan keeps the offset of rows 0, 256, 512 and so on, so rows() never reads more than 255 rows
// before the first one asked for. For example, first = 600 starts at block 2 (row 512) and passes
// over 88 rows.
constexpr qint64 kBlock = 256;       // rows between two checkpoints
// Only the first 1000 refused rows keep their line and reason; the counts still cover every row.
constexpr int kProblemsKept = 1000;
// Progress is reported when the row counter reaches a multiple of 2048, in both scan and
// importAccepted.
constexpr qint64 kProgressRows = 2048; // rows between two progress calls
// The largest amount the entry box takes (19 characters with the groups).
constexpr double kLargestAmount = 1e15;

// The name without its folder, used in the error texts.
QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Opens a QSaveFile, lets `write` fill it and report failure through `ok`, and returns the row
// count `write` gives. An open failure throws ReadOnlyDatabase; a failed write or commit throws
// DiskFull.
template <class Write>
qint64 exportTo(const QString& path, Write write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw db::DbError(db::ReadOnlyDatabase, fileName(path)
                                                    + QStringLiteral(" dosyası yazmak için açılamadı. Klasör yazmaya "
                                                                     "kapalı olabilir."));
    bool ok = true;
    const qint64 rows = write(file, &ok);
    // `ok` is tested before commit, so a failed write is never committed. cancelWriting drops the
    // temporary file, and any older file stays in place.
    if (!ok || !file.commit()) {
        file.cancelWriting();
        throw db::DbError(db::DiskFull, fileName(path)
                                            + QStringLiteral(" dosyası yazılamadı. Disk dolu veya klasör yazmaya "
                                                             "kapalı olabilir; varsa eski dosya olduğu gibi duruyor."));
    }
    return rows;
}

} // namespace

// ---------------------------------------------------------------- export

QStringList cashCaptions()
{
    // Six captions, in the order writeCashCsv writes its cells.
    return {QStringLiteral("Tarih"),         QStringLiteral("Saat"),     QStringLiteral("Kasaya giren"),
            QStringLiteral("Kasadan çıkan"), QStringLiteral("Açıklama"), QStringLiteral("Kaynak")};
}

QStringList ledgerCaptions(const LedgerKind& k)
{
    // The equivalents are listed USD, DM, gold, which is the order writeLedgerCsv writes musd,
    // mdm, mhas, not the order of EntryRates.
    return {QStringLiteral("Tarih"),         k.Word + QStringLiteral(" adı"),  k.Word + QStringLiteral(" TL"),
            QStringLiteral("USD karşılığı"), QStringLiteral("DM karşılığı"),  QStringLiteral("Altın karşılığı"),
            QStringLiteral("Açıklama"),      k.Word + QStringLiteral(" grubu")};
}

// Writes a caption row, then one row per cash row. It returns the data rows only, so a caption
// plus 10 rows gives 10. `ok` may be null.
qint64 writeCashCsv(const CashBox& box, const CashFilter& f, QIODevice& out, bool* ok)
{
    core::csv::Writer w(out);
    for (const QString& c : cashCaptions())
        w.text(c);
    w.endRow();
    box.forEachRow(f, [&](const CashRow& r) {
        w.date(r.tarih).raw(core::csv::time(r.saat.time())).num(r.giren);
        // A missing outgoing amount still writes an empty cell, so the later columns stay in
        // place.
        if (r.cikan)
            w.num(*r.cikan);
        else
            w.empty();
        w.text(r.aciklama).text(r.dosya.isEmpty() ? QString() : sourceName(r.dosya));
        w.endRow();
        // Returning false once the writer has failed stops forEachRow, so a full disk does not
        // keep the query running.
        return !w.failed();
    });
    if (ok)
        *ok = !w.failed();
    return w.rows() - 1;
}

qint64 writeLedgerCsv(const Ledger& ledger, const LedgerFilter& f, LedgerSort s, QIODevice& out, bool* ok)
{
    core::csv::Writer w(out);
    for (const QString& c : ledgerCaptions(ledger.kind()))
        w.text(c);
    w.endRow();
    // Shadows the free equivalent(): it writes a stored equivalent with two decimals, or an empty
    // cell when it is Null (no rate).
    const auto equivalent = [&w](const std::optional<double>& v) {
        if (v)
            w.num(*v, 2);
        else
            w.empty();
    };
    ledger.forEachRow(f, s, [&](const LedgerEntry& e) {
        w.date(e.tarih).text(e.item).num(e.amount);
        equivalent(e.musd);
        equivalent(e.mdm);
        equivalent(e.mhas);
        // A Null description and an empty group both come out as empty cells.
        w.text(e.aciklama.value_or(QString())).text(e.group);
        w.endRow();
        return !w.failed();
    });
    if (ok)
        *ok = !w.failed();
    return w.rows() - 1;
}

qint64 exportCashCsv(const CashBox& box, const CashFilter& f, const QString& path)
{
    return exportTo(path, [&](QIODevice& out, bool* ok) { return writeCashCsv(box, f, out, ok); });
}

qint64 exportLedgerCsv(const Ledger& ledger, const LedgerFilter& f, LedgerSort s, const QString& path)
{
    return exportTo(path, [&](QIODevice& out, bool* ok) { return writeLedgerCsv(ledger, f, s, out, ok); });
}

// ---------------------------------------------------------------- import

QList<ImportField> importFields()
{
    // The fields a column can be given, Ignore first.
    return {ImportField::Ignore, ImportField::Date,        ImportField::Item,
            ImportField::Amount, ImportField::Description, ImportField::Group};
}

// The item and group captions take the kind's Word, so the same field reads as expense or income.
// The final return covers a value outside the enum.
QString importFieldName(ImportField f, const LedgerKind& k)
{
    switch (f) {
    case ImportField::Ignore:
        return QStringLiteral("Alınmaz");
    case ImportField::Date:
        return QStringLiteral("Tarih");
    case ImportField::Item:
        return k.Word + QStringLiteral(" adı");
    case ImportField::Amount:
        return QStringLiteral("Tutar");
    case ImportField::Description:
        return QStringLiteral("Açıklama");
    case ImportField::Group:
        return k.Word + QStringLiteral(" grubu");
    }
    return {};
}

// Each caption is simplified and folded with trFold, then compared with fixed lists folded the
// same way, so letter case and extra spaces do not matter. Only the first column that matches a
// field keeps it; later matches become Ignore. For example, captions Tarih, Gider adı, Tutar,
// Tarih give Date, Item, Amount, Ignore.
QList<ImportField> LedgerCsvImport::guessMapping(const QStringList& header)
{
    const auto fieldOf = [](const QString& caption) {
        const QString c = text::trFold(caption.simplified());
        const auto is = [&c](std::initializer_list<const char*> names) {
            for (const char* n : names)
                if (c == text::trFold(QString::fromUtf8(n)))
                    return true;
            return false;
        };
        if (is({"tarih", "tarihi", "işlem tarihi", "date"}))
            return ImportField::Date;
        if (is({"gider adı", "gelir adı", "gider kalemi", "gelir kalemi", "kalem", "ad", "adı", "gider", "gelir"}))
            return ImportField::Item;
        if (is({"gider tl", "gelir tl", "tutar", "tutarı", "tutar tl", "tutar (tl)", "miktar", "tl", "gider tutarı",
                "gelir tutarı", "amount"}))
            return ImportField::Amount;
        if (is({"açıklama", "aciklama", "açıklaması", "not"}))
            return ImportField::Description;
        if (is({"gider grubu", "gelir grubu", "grup", "grubu"}))
            return ImportField::Group;
        return ImportField::Ignore;
    };
    QList<ImportField> out;
    QSet<ImportField> taken;
    for (const QString& caption : header) {
        ImportField f = fieldOf(caption);
        if (f != ImportField::Ignore && taken.contains(f))
            f = ImportField::Ignore;
        // Inserting Ignore is harmless, because the duplicate test above skips Ignore.
        taken.insert(f);
        out << f;
    }
    return out;
}

// The reader detects the separator, decimal mark and charset on the header line. They are kept so
// that every later pass assumes them instead of guessing again. m_dataStart and m_dataLine let
// each pass start right after the header with true line numbers.
LedgerCsvImport::LedgerCsvImport(Ledger ledger, const QString& path) : m_ledger(std::move(ledger)), m_path(path)
{
    QFile file(path);
    if (!file.exists())
        throw db::DbError(db::FileNotFound, fileName(path) + QStringLiteral(" dosyası bulunamadı."));
    if (!file.open(QIODevice::ReadOnly))
        throw core::notExpectedFormat(fileName(path), QStringLiteral("dosya okunamıyor"));
    if (!core::looksLikeText(file))
        throw core::notExpectedFormat(fileName(path), QStringLiteral("bir metin dosyası değil"));
    core::csv::Reader reader(file);
    core::csv::Record rec;
    if (!reader.next(rec))
        throw core::notExpectedFormat(fileName(path), reader.failed() ? QStringLiteral("dosya okunamıyor")
                                                                      : QStringLiteral("dosya boş"));
    if (!reader.problem().isEmpty())
        throw core::notExpectedFormat(fileName(path), reader.problem(), rec.line);
    // A single cell means none of the separators split the header, so the file is refused here
    // rather than mapped to one column.
    if (rec.cells.size() < 2)
        throw core::notExpectedFormat(fileName(path),
                                      QStringLiteral("başlık satırında \";\", \",\" veya sekme ile ayrılmış sütunlar yok"),
                                      rec.line);
    for (const QString& c : rec.cells)
        m_header << c.trimmed();
    m_separator = reader.separator();
    m_decimal = reader.decimalMark();
    m_charset = reader.charset();
    m_dataStart = reader.position();
    m_dataLine = rec.line + 1;
    m_mapping = guessMapping(m_header);
}

LedgerCsvImport::~LedgerCsvImport() = default;

// The mapping is cut or padded with Ignore to the header's length, so each header column has
// exactly one entry. For example, 6 columns with 4 fields given leaves the last two ignored.
void LedgerCsvImport::setMapping(const QList<ImportField>& mapping)
{
    QList<ImportField> m = mapping.mid(0, m_header.size());
    while (m.size() < m_header.size())
        m << ImportField::Ignore;
    m_mapping = m;
}

// Date, item and amount must each be mapped to some column; description and group are optional.
// The result is an empty string when nothing is missing.
QString LedgerCsvImport::mappingProblem() const
{
    QStringList missing;
    for (ImportField f : {ImportField::Date, ImportField::Item, ImportField::Amount})
        if (!m_mapping.contains(f))
            missing << importFieldName(f, m_ledger.kind());
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Şu bilgilerin hangi sütunda olduğunu seçmediniz: ") + missing.join(QStringLiteral(", "))
        + QStringLiteral(".");
}

void LedgerCsvImport::openReader(QFile& file, std::unique_ptr<core::csv::Reader>& reader) const
{
    file.setFileName(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw core::notExpectedFormat(fileName(m_path), QStringLiteral("dosya okunamıyor"));
    reader = std::make_unique<core::csv::Reader>(file);
    // Assumes the header's separator and charset and seeks past the header, so the data rows carry
    // the same line numbers as in the first read.
    reader->assume(m_separator, m_charset);
    reader->seek(m_dataStart, m_dataLine);
}

// Returns false only for a blank row with no reader problem; such rows are skipped and not counted
// anywhere. Otherwise it returns true, with row.accepted and row.reason set. Text cells are
// unprotected, while date and amount stay raw for parsing. The checks run in order: reader
// problem, extra cells, item length, date, amount, description, then Ledger::check.
bool LedgerCsvImport::judge(const core::csv::Record& rec, const QString& problem, ImportRow& row,
                            QSet<QString>& created) const
{
    row = ImportRow{};
    row.line = rec.line;
    bool any = false;
    const qsizetype n = std::min(rec.cells.size(), m_mapping.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString& c = rec.cells.at(i);
        any = any || !c.trimmed().isEmpty();
        switch (m_mapping.at(i)) {
        case ImportField::Date:
            row.date = c;
            break;
        case ImportField::Item:
            row.item = core::csv::unprotect(c);
            break;
        case ImportField::Amount:
            row.amount = c;
            break;
        case ImportField::Description:
            row.description = core::csv::unprotect(c);
            break;
        case ImportField::Group:
            row.group = core::csv::unprotect(c);
            break;
        case ImportField::Ignore:
            break;
        }
    }
    // Cells beyond the mapping still make a row non-blank, so the extra-cell refusal below can see
    // them.
    for (qsizetype i = n; i < rec.cells.size(); ++i)
        any = any || !rec.cells.at(i).trimmed().isEmpty();
    if (!any && problem.isEmpty())
        return false;

    const LedgerKind& k = m_ledger.kind();
    const auto refuse = [&row](const QString& why) {
        row.accepted = false;
        row.reason = why;
        return true;
    };
    if (!problem.isEmpty())
        return refuse(problem);
    if (rec.cells.size() > m_header.size())
        return refuse(QStringLiteral("satırda başlıktakinden fazla hücre var (%1, başlıkta %2)")
                          .arg(rec.cells.size())
                          .arg(m_header.size()));

    // The item, as the item box takes it.
    const QString item = row.item.trimmed();
    if (item.size() > kItemLength)
        return refuse(k.word + QStringLiteral(" adı %1 karakterden uzun").arg(kItemLength));

    // The date.
    bool shape = false;
    const QDate date = core::csv::parseDate(row.date, &shape);
    // The parse runs first, but emptiness is reported before shape and validity. Day 31 in a
    // 30-day month has the right shape but is not a valid date.
    if (row.date.trimmed().isEmpty())
        return refuse(QStringLiteral("tarih yok"));
    if (!shape)
        return refuse(QStringLiteral("tarih okunamadı: \"%1\"").arg(row.date.trimmed()));
    if (!date.isValid())
        return refuse(QStringLiteral("böyle bir tarih yok: %1").arg(row.date.trimmed()));

    // The amount: the entry box takes whole, positive lira.
    double amount = 0;
    const QString amountText = row.amount.trimmed();
    // An empty amount leaves 0, which Ledger::check then reports as NoAmount.
    if (!amountText.isEmpty() && !core::csv::parseNumber(amountText, m_decimal, &amount))
        return refuse(QStringLiteral("tutar bir sayı değil: \"%1\"").arg(amountText));
    if (amount < 0)
        return refuse(QStringLiteral("tutar eksi olamaz: %1").arg(amountText));
    // Fractions are refused: 12,50 read with a comma decimal mark gives 12.5 and is rejected.
    if (amount != std::floor(amount))
        return refuse(QStringLiteral("tutar tam lira olmalı (kuruş girilmez): %1").arg(amountText));
    if (amount >= kLargestAmount)
        return refuse(QStringLiteral("tutar çok büyük: %1").arg(amountText));

    // The description box takes 255 characters.
    const QString description = row.description.trimmed();
    if (description.size() > kDescriptionLength)
        return refuse(QStringLiteral("açıklama %1 karakterden uzun").arg(kDescriptionLength));

    row.input.item = item;
    row.input.tarih = date;
    row.input.amount = amount;
    row.input.description = description;

    // The checks of a typed entry, in their order.
    switch (m_ledger.check(row.input)) {
    case LedgerProblem::NoItem:
        return refuse(k.word + QStringLiteral(" adı yok"));
    // check stops at UnknownItem before it reaches NoAmount, so a new item's row must test the
    // zero amount itself. The folded name goes into `created`, so each distinct new item counts
    // once however many rows use it.
    case LedgerProblem::UnknownItem: {
        const QString name = Ledger::itemName(item);
        if (!m_createItems)
            return refuse(name + QStringLiteral(" ") + k.word + QStringLiteral(" adı programa tanıtılmamış"));
        row.newItem = true;
        if (amount == 0)
            return refuse(QStringLiteral("tutar yok"));
        created.insert(text::trFold(name));
        break;
    }
    case LedgerProblem::NoAmount:
        return refuse(QStringLiteral("tutar yok"));
    case LedgerProblem::None:
        break;
    }
    row.accepted = true;
    return true;
}

// Rebuilds counts, problems and checkpoints from the top of the data. The browsing reader is
// dropped first because its checkpoints are about to change, and the reader goes before its file.
// A cancelled progress call returns false and leaves partial counts.
bool LedgerCsvImport::scan(const Progress& progress)
{
    m_counts = {};
    m_problems.clear();
    m_checkpoints.clear();
    m_browse.reset();
    m_browseFile.reset();
    QFile file;
    std::unique_ptr<core::csv::Reader> reader;
    openReader(file, reader);
    const QDate today = core::Clock::today();
    QSet<QString> created;
    core::csv::Record rec;
    ImportRow row;
    for (;;) {
        // The offset is taken before next(), so a checkpoint points at the start of its record.
        const qint64 offset = reader->position();
        if (!reader->next(rec))
            break;
        if (!judge(rec, reader->problem(), row, created))
            continue;
        // Tested before the increment, so the checkpoints fall on rows 0, 256 and so on. Blank
        // rows get no index, which matches how rows() counts.
        if (m_counts.rows % kBlock == 0)
            m_checkpoints << Checkpoint{offset, rec.line};
        ++m_counts.rows;
        if (row.accepted) {
            ++m_counts.accepted;
            // notToday counts accepted rows dated on a day other than today's.
            if (row.input.tarih != today)
                ++m_counts.notToday;
        } else {
            ++m_counts.refused;
            if (m_problems.size() < kProblemsKept)
                m_problems << core::LineProblem{row.line, row.reason};
        }
        if (progress && m_counts.rows % kProgressRows == 0 && !progress(reader->position(), reader->size()))
            return false;
    }
    if (reader->failed())
        throw core::notExpectedFormat(fileName(m_path), QStringLiteral("dosya okunurken hata oluştu"));
    m_counts.newItems = created.size();
    return true;
}

// Returns up to `count` judged rows starting at index `first`. The list is empty when `first` is
// outside the scanned rows. The browsing reader is opened on first use and kept for later calls.
QList<ImportRow> LedgerCsvImport::rows(qint64 first, int count)
{
    QList<ImportRow> out;
    if (first < 0 || first >= m_counts.rows || count <= 0)
        return out;
    const qint64 block = first / kBlock;
    if (block >= m_checkpoints.size())
        return out;
    if (!m_browse) {
        m_browseFile = std::make_unique<QFile>();
        openReader(*m_browseFile, m_browse);
    }
    const Checkpoint& c = m_checkpoints.at(block);
    m_browse->seek(c.offset, c.line);
    // A new item is marked on each of its rows, so a block read alone
    // gives the verdicts of the whole pass.
    QSet<QString> created;
    core::csv::Record rec;
    ImportRow row;
    qint64 index = block * kBlock;
    while (out.size() < count && m_browse->next(rec)) {
        if (!judge(rec, m_browse->problem(), row, created))
            continue;
        if (index >= first)
            out << row;
        ++index;
    }
    return out;
}

// Rates are looked up once per date and kept in m_rates. A date with no rate row gets all zeros,
// which equivalent() stores as Null.
EntryRates LedgerCsvImport::ratesOf(const QDate& d)
{
    const auto found = m_rates.constFind(d);
    if (found != m_rates.constEnd())
        return *found;
    const trade::RateLookup r = trade::kurgetir(m_ledger.database(), d);
    const EntryRates rates = r.found() ? EntryRates{r.row.rate(trade::HAS), r.row.rate(trade::USD),
                                                    r.row.rate(trade::DM)}
                                       : EntryRates{};
    m_rates.insert(d, rates);
    return rates;
}

// Judges the file again row by row and saves accepted rows inside one transaction. It returns the
// number saved, or -1 when progress cancels before commit. A read error throws before commit is
// reached.
qint64 LedgerCsvImport::importAccepted(const Progress& progress)
{
    QFile file;
    std::unique_ptr<core::csv::Reader> reader;
    openReader(file, reader);
    db::Database db = m_ledger.database();
    db::Transaction t = db.transaction();
    QSet<QString> created;
    core::csv::Record rec;
    ImportRow row;
    qint64 stored = 0, read = 0;
    // -1 when no column is mapped to the group field.
    const int groupColumn = int(m_mapping.indexOf(ImportField::Group));
    while (reader->next(rec)) {
        if (!judge(rec, reader->problem(), row, created))
            continue;
        // `read` counts refused rows too, so progress is spaced as in scan.
        ++read;
        if (progress && read % kProgressRows == 0 && !progress(reader->position(), reader->size()))
            return -1; // rolled back
        if (!row.accepted)
            continue;
        // The first accepted row of a new item creates it, with that row's group; later rows find
        // it already there.
        if (row.newItem && !m_ledger.item(row.input.item))
            m_ledger.addItem(row.input.item, groupColumn >= 0 ? row.group : QString());
        // Rates are set just before save, because judge fills only the typed fields.
        row.input.rates = ratesOf(row.input.tarih);
        m_ledger.save(row.input);
        ++stored;
    }
    if (reader->failed())
        throw core::notExpectedFormat(fileName(m_path), QStringLiteral("dosya okunurken hata oluştu"));
    t.commit();
    return stored;
}

} // namespace ajanda::accounts
