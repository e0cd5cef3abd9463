/*
 * Supplies the text of the cash-box list on top of the tail-paged base. Each page is read from the
 * CashBox through pageBefore with the current filter, and setFilter swaps the filter and reloads,
 * so the view starts again from the end of the new row set. There are four columns: date, time,
 * cash in and cash out. The money columns are right-aligned.
 */
#include "accounts/gui/CashBoxModel.h"

#include "core/Formats.h"


namespace ajanda::accounts {

namespace {

const QStringList& headers()
{
    // The column count and the header texts both come from this one list, so adding a header also
    // adds a column that data must then fill.
    static const QStringList h = {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Kasaya giren"),
                                  QStringLiteral("Kasadan çıkan")};
    return h;
}

} // namespace

CashBoxModel::CashBoxModel(CashBox box, QObject* parent) : TailPagedModel(parent), m_box(std::move(box))
{
    reload();
}

QList<CashRow> CashBoxModel::readPage(const CashRow* before, int count, bool* more) const
{
    return m_box.pageBefore(m_filter, before, count, more);
}

int CashBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers().size());
}

void CashBoxModel::setFilter(const CashFilter& f)
{
    m_filter = f;
    reload();
}

QVariant CashBoxModel::data(const QModelIndex& index, int role) const
{
    const CashRow* r = index.isValid() ? rowAt(index.row()) : nullptr;
    // When rowAt gives no row, the cell is empty in every role, alignment included.
    if (!r)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() >= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return core::formatDate(r->tarih);
    case 1:
        // Only the time part of saat is shown, because the date already has its own column.
        return r->saat.time().toString(QStringLiteral("HH:mm:ss"));
    case 2:
        return core::formatMoney(r->giren);
    case 3:
        // cikan is optional: a row with no outflow leaves this cell blank instead of showing zero.
        return r->cikan ? core::formatMoney(*r->cikan) : QString();
    }
    return {};
}

QVariant CashBoxModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers().size())
        return headers().at(section);
    return QAbstractTableModel::headerData(section, o, role);
}

} // namespace ajanda::accounts
