#include "accounts/gui/LedgerModel.h"

#include "core/Formats.h"

#include <QScrollBar>
#include <QTableView>

namespace ajanda::accounts {

namespace {

constexpr int kColumns = 8;

QString decimal(const std::optional<double>& v)
{
    return v ? core::formatDecimal(*v) : QString();
}

} // namespace

LedgerModel::LedgerModel(Ledger ledger, QObject* parent) : QAbstractTableModel(parent), m_ledger(std::move(ledger))
{
}

int LedgerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LedgerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

void LedgerModel::show(const LedgerFilter& f, LedgerSort s)
{
    m_filter = f;
    m_sort = s;
    reload();
}

void LedgerModel::reload()
{
    const QList<LedgerEntry> rows = m_ledger.pageBefore(m_filter, m_sort, nullptr, kPageSize, &m_more);
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int LedgerModel::fetchEarlier()
{
    if (!m_more || m_rows.isEmpty())
        return 0;
    bool more = false;
    const LedgerEntry first = m_rows.first();
    const QList<LedgerEntry> page = m_ledger.pageBefore(m_filter, m_sort, &first, kPageSize, &more);
    m_more = more;
    if (page.isEmpty())
        return 0;
    beginInsertRows({}, 0, int(page.size()) - 1);
    m_rows = page + m_rows;
    endInsertRows();
    return int(page.size());
}

int LedgerModel::ensureLoaded(qint64 rowid)
{
    for (;;) {
        const int at = rowOf(rowid);
        if (at >= 0)
            return at;
        if (fetchEarlier() == 0)
            return -1;
    }
}

const LedgerEntry* LedgerModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int LedgerModel::rowOf(qint64 rowid) const
{
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        if (m_rows.at(i).rowid == rowid)
            return i;
    return -1;
}

void LedgerModel::follow(QTableView* view)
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

QVariant LedgerModel::data(const QModelIndex& index, int role) const
{
    const LedgerEntry* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() >= 2 && index.column() <= 5 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return core::formatDate(r->tarih);
    case 1:
        return r->item;
    case 2:
        return core::formatMoney(r->amount);
    case 3:
        return decimal(r->musd);
    case 4:
        return decimal(r->mdm);
    case 5:
        return decimal(r->mhas);
    case 6:
        return r->aciklama.value_or(QString());
    case 7:
        return r->group;
    }
    return {};
}

QVariant LedgerModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, o, role);
    const LedgerKind& k = m_ledger.kind();
    switch (section) {
    case 0:
        return QStringLiteral("Tarih");
    case 1:
        return QString(k.Word + QStringLiteral(" adı"));
    case 2:
        return QString(k.Word + QStringLiteral(" TL"));
    case 3:
        return QStringLiteral("USD karşılığı");
    case 4:
        return QStringLiteral("DM karşılığı");
    case 5:
        return QStringLiteral("Altın karşılığı");
    case 6:
        return QStringLiteral("Açıklama");
    case 7:
        return QString(k.Word + QStringLiteral(" grubu"));
    }
    return {};
}

} // namespace ajanda::accounts
