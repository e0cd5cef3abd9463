#include "accounts/gui/CashBoxModel.h"

#include "core/Formats.h"

#include <QScrollBar>
#include <QTableView>

namespace ajanda::accounts {

namespace {

const QStringList& headers()
{
    static const QStringList h = {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Kasaya giren"),
                                  QStringLiteral("Kasadan çıkan")};
    return h;
}

} // namespace

CashBoxModel::CashBoxModel(CashBox box, QObject* parent) : QAbstractTableModel(parent), m_box(std::move(box))
{
    m_rows = m_box.pageBefore(m_filter, nullptr, kPageSize, &m_more);
    m_pagesRead = 1;
}

int CashBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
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

void CashBoxModel::reload()
{
    beginResetModel();
    m_rows = m_box.pageBefore(m_filter, nullptr, kPageSize, &m_more);
    m_pagesRead = 1;
    endResetModel();
}

int CashBoxModel::fetchEarlier()
{
    if (!m_more || m_rows.isEmpty())
        return 0;
    bool more = false;
    const CashRow first = m_rows.first();
    const QList<CashRow> page = m_box.pageBefore(m_filter, &first, kPageSize, &more);
    ++m_pagesRead;
    m_more = more;
    if (page.isEmpty())
        return 0;
    beginInsertRows({}, 0, int(page.size()) - 1);
    m_rows = page + m_rows;
    endInsertRows();
    return int(page.size());
}

int CashBoxModel::ensureLoaded(qint64 rowid)
{
    for (;;) {
        const int at = rowOf(rowid);
        if (at >= 0)
            return at;
        if (fetchEarlier() == 0)
            return -1;
    }
}

const CashRow* CashBoxModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int CashBoxModel::rowOf(qint64 rowid) const
{
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        if (m_rows.at(i).rowid == rowid)
            return i;
    return -1;
}

void CashBoxModel::follow(QTableView* view)
{
    QScrollBar* bar = view->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, view, bar](int value) {
        if (value != bar->minimum() || !m_more)
            return;
        const int added = fetchEarlier();
        if (added > 0)
            view->scrollTo(index(added, 0), QAbstractItemView::PositionAtTop);
    });
}

QVariant CashBoxModel::data(const QModelIndex& index, int role) const
{
    const CashRow* r = index.isValid() ? rowAt(index.row()) : nullptr;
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
        return r->saat.time().toString(QStringLiteral("HH:mm:ss"));
    case 2:
        return core::formatMoney(r->giren);
    case 3:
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
