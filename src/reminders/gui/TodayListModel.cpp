/*
 * Serves the rows of one today's-tasks tab to a list view, reading them from TodayTasks in pages
 * of kPageSize. setQuery stores the filter and sort and calls reload, which replaces the held rows
 * with the first page under a model reset. As the view scrolls, it calls canFetchMore and
 * fetchMore, and each call appends the next page starting at the number of rows already held.
 * m_more records whether the engine reported rows past the last page, and m_pages counts the pages
 * read since the last reset. setCategory changes one held row in place, without a reload.
 */
#include "reminders/gui/TodayListModel.h"

#include "reminders/gui/CategoryIcons.h"

namespace ajanda::reminders {

TodayListModel::TodayListModel(TodayTasks tasks, QObject* parent)
    : QAbstractListModel(parent), m_tasks(std::move(tasks))
{
}

int TodayListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invalid root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TodayListModel::data(const QModelIndex& index, int role) const
{
    const Reminder* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return r->birlestir;
    case Qt::DecorationRole:
        return categoryIcon(r->kategori);
    case RowIdRole:
        return r->rowid;
    case CategoryRole:
        return r->kategori;
    default:
        return {};
    }
}

bool TodayListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more;
}

void TodayListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_more)
        return;
    QList<Reminder> page;
    bool more = false;
    try {
        // The offset is the count already held, so with 100 rows held the next page starts at row
        // 100.
        page = m_tasks.page(m_filter, m_sort, int(m_rows.size()), kPageSize, &more);
    } catch (...) {
        m_more = false; // the next reload tries again
        return;
    }
    ++m_pages;
    m_more = more;
    // An empty page still takes the engine's answer for m_more; the insert is skipped because
    // first..last would be an invalid range.
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size()) - 1);
    m_rows += page;
    endInsertRows();
}

void TodayListModel::setQuery(const Filter& f, TodaySort sort)
{
    m_filter = f;
    m_sort = sort;
    reload();
}

void TodayListModel::reload()
{
    bool more = false;
    // The page is read before beginResetModel, so if the engine throws, the rows, the flags and
    // the attached views stay as they were.
    QList<Reminder> rows = m_tasks.page(m_filter, m_sort, 0, kPageSize, &more);
    beginResetModel();
    m_rows = std::move(rows);
    m_more = more;
    m_pages = 1;
    endResetModel();
}

void TodayListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_more = false;
    m_pages = 0;
    endResetModel();
}

const Reminder* TodayListModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int TodayListModel::rowOf(qint64 rowid) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).rowid == rowid)
            return i;
    return -1;
}

void TodayListModel::setCategory(qint64 rowid, int kategori)
{
    const int at = rowOf(rowid);
    if (at < 0)
        return;
    m_rows[at].kategori = kategori;
    Q_EMIT dataChanged(index(at), index(at));
}

} // namespace ajanda::reminders
