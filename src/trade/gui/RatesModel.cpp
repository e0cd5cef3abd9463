/*
 * Serves the rate list to a table view without reading it whole: the constructor and reload() read
 * only the row count, and cached() reads pages of kPageSize rows on demand into m_pages, dropping
 * the earliest-read page once kMaxPages are held. data(), rateRow() and rowIdAt() all go through
 * cached(), so a failed page read turns into empty cells or nullopt instead of an exception.
 * readFailed() is the single place failures end up: it logs every one and queues the numbered
 * message only for the first failure since the last successful page read or reload.
 */
#include "trade/gui/RatesModel.h"

#include "core/Formats.h"
#include "core/Messenger.h"

#include <QCoreApplication>
#include <QTimer>

namespace ajanda::trade {

namespace {

// At most 32 pages of 128 rows are held, so 4096 rows stay in memory however long the list is.
constexpr int kMaxPages = 32;

// The grid shows the date and eighteen rates; the user's own rate is only
// in its box.
constexpr int kColumns = 1 + DIGERKUR;

// Built once on first call. Its order must match the columns of data(): "Tarih" first, then one
// entry per rate index up to DIGERKUR.
const QStringList& headers()
{
    static const QStringList h = {
        QStringLiteral("Tarih"), QStringLiteral("USD"),  QStringLiteral("DM"),  QStringLiteral("STRL"),
        QStringLiteral("JPY"),   QStringLiteral("FFR"),  QStringLiteral("SFR"), QStringLiteral("AD"),
        QStringLiteral("HFL"),   QStringLiteral("DK"),   QStringLiteral("KD"),  QStringLiteral("ASL"),
        QStringLiteral("IL"),    QStringLiteral("BFR"),  QStringLiteral("EURO"), QStringLiteral("24 ayar altın"),
        QStringLiteral("Cumhuriyet"), QStringLiteral("Ons"), QStringLiteral("Borsa")};
    return h;
}

} // namespace

// If the count cannot be read, m_count stays 0, so the view shows no rows until a reload succeeds.
RatesModel::RatesModel(RateBook book, QObject* parent) : QAbstractTableModel(parent), m_book(std::move(book))
{
    // The window opens even when the list cannot be read: empty, with the
    // message.
    try {
        m_count = m_book.count();
    } catch (const db::DbError& e) {
        readFailed(e.numbered(), e.what());
    }
}

int RatesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int RatesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

void RatesModel::reload()
{
    // The count is read before beginResetModel(), so a throw here leaves the model and the view
    // exactly as they were.
    const int count = m_book.count();
    beginResetModel();
    m_pages.clear();
    m_pageOrder.clear();
    m_failedPages.clear();
    m_readFailing = false;
    m_pagesRead = 0;
    m_count = count;
    endResetModel();
}

void RatesModel::readFailed(const QString& numbered, const char* what) const noexcept
{
    qCWarning(db::lcDatabase, "reading the rate list: %s", what);
    // m_readFailing stays set until a page is read successfully or the list is reloaded; failures
    // in between are only logged.
    if (m_readFailing)
        return;
    m_readFailing = true;
    // Not from inside data(): a message box would paint the view again
    // while it is painting.
    QTimer::singleShot(0, QCoreApplication::instance(), [numbered] {
        core::PelkYardimci({}, numbered, QStringLiteral("16"), core::defaultTitle());
    });
}

const RateRow* RatesModel::cached(int row) const noexcept
{
    // Worked example: row 300 lies in page 300 / 128 = 2, which is read as rows 256..383, and the
    // row sits at offset 300 - 256 = 44 within it.
    if (row < 0 || row >= m_count)
        return nullptr;
    const int page = row / kPageSize;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // A page that failed once is not asked for again while painting; only reload() clears
        // m_failedPages.
        if (m_failedPages.contains(page))
            return nullptr;
        QList<RateRow> rows;
        try {
            rows = m_book.page(page * kPageSize, kPageSize);
        } catch (const db::DbError& e) {
            m_failedPages.insert(page);
            readFailed(e.numbered(), e.what());
            return nullptr;
        } catch (const std::exception& e) {
            m_failedPages.insert(page);
            readFailed(db::DbError(db::GeneralFailure, db::describeError(db::GeneralFailure)).numbered(), e.what());
            return nullptr;
        }
        // A successful read ends the run of failures, so the next failure shows its message again.
        m_readFailing = false;
        // Pages are evicted in the order they were first read, not by last use.
        if (m_pages.size() >= kMaxPages) {
            m_pages.remove(m_pageOrder.takeFirst());
        }
        it = m_pages.insert(page, std::move(rows));
        m_pageOrder.append(page);
        ++m_pagesRead;
    }
    const int i = row - page * kPageSize;
    // The last page can be shorter than kPageSize, and rows may have been deleted since the count
    // was read: an offset past its end gives null.
    return i < it->size() ? &it->at(i) : nullptr;
}

std::optional<RateRow> RatesModel::rateRow(int row) const
{
    if (const RateRow* r = cached(row))
        return *r;
    return std::nullopt;
}

int RatesModel::rowOf(qint64 rowid) const noexcept
{
    try {
        // Any value position() returns, including its own answer for a missing row, is passed
        // through; only an engine error becomes -1.
        return m_book.position(rowid);
    } catch (const db::DbError& e) {
        readFailed(e.numbered(), e.what());
        return -1;
    }
}

qint64 RatesModel::rowIdAt(int row) const
{
    const RateRow* r = cached(row);
    // 0 stands for a row that could not be read.
    return r ? r->rowid : 0;
}

QVariant RatesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Alignment is answered without reading a page: the date is left-aligned, the rates
    // right-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Roles other than display and accessible text return early, so they never start a page read.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const RateRow* r = cached(index.row());
    if (!r)
        return {};
    if (index.column() == 0)
        return core::formatDate(r->tarih);
    // Column 1 maps to rate index 0 (USD), column 2 to index 1, and so on up to DIGERKUR.
    const int rate = index.column() - 1;
    return formatRate(rate, r->values[size_t(rate)]);
}

QVariant RatesModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
        return headers().at(section);
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace ajanda::trade
