/*
 * Feeds the stock list four columns from StockCodes, one page at a time. The paging base class
 * asks readPage for the rows before a given row, and readPage passes the current filter to
 * pageBefore, so every page is read under the same filter. show replaces the filter and reloads,
 * so later pages follow the new one. data turns each loaded CodeRow into its code, description,
 * formatted stock quantity and group.
 */
#include "trade/gui/StockListModel.h"

namespace ajanda::trade {

namespace {

constexpr int kColumns = 4;

} // namespace

StockListModel::StockListModel(StockCodes codes, QObject* parent) : TailPagedModel(parent), m_codes(std::move(codes)) {}

QList<CodeRow> StockListModel::readPage(const CodeRow* before, int count, bool* more) const
{
    return m_codes.pageBefore(m_filter, before, count, more);
}

int StockListModel::columnCount(const QModelIndex& parent) const
{
    // Only the root index has columns; a valid parent gets none, which keeps the model flat.
    return parent.isValid() ? 0 : kColumns;
}

void StockListModel::show(const CodeFilter& f)
{
    m_filter = f;
    reload();
}

QVariant StockListModel::data(const QModelIndex& index, int role) const
{
    // A row that rowAt cannot give, such as one not loaded, gets no data in any role.
    const CodeRow* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    const int c = index.column();
    // Only the stock quantity column is right-aligned; the other three columns are left-aligned.
    if (role == Qt::TextAlignmentRole)
        return c == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (c) {
    case 0:
        return r->code.stokkodu;
    case 1:
        return r->code.cinsi;
    case 2:
        return formatQuantity(r->code.stok);
    case 3:
        return r->code.grup;
    }
    return {};
}

QVariant StockListModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char* const captions[kColumns] = {"Stok kodu", "Cinsi", "Stok", "Grup"};
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    return QString::fromLatin1(captions[section]);
}

} // namespace ajanda::trade
