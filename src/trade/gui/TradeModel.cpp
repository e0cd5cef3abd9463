/*
 * Presents the entries of one TradeFilter as an eight-column table for the sales or purchases
 * page. Rows come a page at a time from the Trade object's pageBefore, while the TailPagedModel
 * base does the paging. show swaps the filter and reloads. data formats each column as date, code,
 * quantity, money, note or group, and right-aligns the numeric ones. headerData names columns 5
 * and 6 by whether the trade kind is a purchase.
 */
#include "trade/gui/TradeModel.h"

#include "core/Formats.h"

namespace ajanda::trade {

namespace {

// Must agree with the cases in data and headerData, which handle columns 0 to 7.
constexpr int kColumns = 8;

// An absent amount gives empty text, so a missing value shows as a blank cell, not as zero.
QString money(const std::optional<double>& v)
{
    return v ? core::formatMoney(*v) : QString();
}

} // namespace

TradeModel::TradeModel(Trade trade, QObject* parent) : TailPagedModel(parent), m_trade(std::move(trade)) {}

// Hands the current filter, the anchor row, the page size and the more flag straight to
// Trade::pageBefore.
QList<StockRow> TradeModel::readPage(const StockRow* before, int count, bool* more) const
{
    return m_trade.pageBefore(m_filter, before, count, more);
}

int TradeModel::columnCount(const QModelIndex& parent) const
{
    // A table model: child indexes have no columns.
    return parent.isValid() ? 0 : kColumns;
}

void TradeModel::show(const TradeFilter& f)
{
    // The filter is set before reload, so every page read by the reload already uses the new
    // filter.
    m_filter = f;
    reload();
}

QVariant TradeModel::data(const QModelIndex& index, int role) const
{
    // Rows the model does not hold give null, and such indexes answer with an empty variant.
    const StockRow* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    const int c = index.column();
    // Alignment is answered before the role check: quantity, total and the two unit values
    // (columns 2, 3, 5 and 6) are right-aligned, the rest left.
    if (role == Qt::TextAlignmentRole)
        return (c == 2 || c == 3 || c == 5 || c == 6) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // The accessible text role gets the same text as the display role.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (c) {
    case 0:
        return core::formatDate(r->tarih);
    case 1:
        return r->stokkodu;
    case 2:
        // Quantity goes through formatQuantity, not the money format.
        return r->adet ? formatQuantity(*r->adet) : QString();
    case 3:
        return money(r->tutar);
    case 4:
        return r->aciklama.value_or(QString());
    case 5:
        return money(r->iscilik);
    case 6:
        return money(r->birim);
    case 7:
        return r->grup.value_or(QString());
    }
    return {};
}

QVariant TradeModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers, other roles and out-of-range sections fall back to the base class.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    // Columns 5 and 6 show iscilik and birim. A purchase names them market value and unit
    // purchase; a sale names them unit purchase and unit sale.
    const bool purchase = m_trade.kind().purchase;
    switch (section) {
    case 0:
        return QStringLiteral("Tarih");
    case 1:
        return QStringLiteral("Kod");
    case 2:
        return QStringLiteral("Miktar");
    case 3:
        return QStringLiteral("Tutar");
    case 4:
        return QStringLiteral("Açıklama");
    case 5:
        return purchase ? QStringLiteral("Piyasa") : QStringLiteral("Br. alış");
    case 6:
        return purchase ? QStringLiteral("Br. alış") : QStringLiteral("Br. satış");
    case 7:
        return QStringLiteral("Grup");
    }
    return {};
}

} // namespace ajanda::trade
