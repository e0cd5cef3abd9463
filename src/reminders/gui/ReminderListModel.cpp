/*
 * Holds the rows of one Filter, read from a ReminderBook a page at a time, for table and list
 * views. reload, and setFilter through it, reads the first page with pageAfter and resets the
 * model. fetchMore, through readNext, appends the page after the last held row, and clear empties
 * the list with nothing read. m_more keeps the book's answer on whether rows remain, and rowOf,
 * ensureLoaded and refreshRow look rows up by rowid among those already held.
 */
#include "reminders/gui/ReminderListModel.h"

#include "core/Formats.h"
#include "core/Messenger.h"
#include "engine/DbError.h"
#include "reminders/gui/CategoryIcons.h"

namespace ajanda::reminders {

ReminderListModel::ReminderListModel(ReminderBook book, Shape shape, QObject* parent)
    : QAbstractTableModel(parent), m_book(std::move(book)), m_shape(shape)
{
}

int ReminderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReminderListModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_shape == Shape::Grid ? 3 : 1;
}

QVariant ReminderListModel::data(const QModelIndex& index, int role) const
{
    const Reminder* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    // The two custom roles are answered before the shape is checked, so either shape gives the
    // rowid and the category.
    if (role == RowIdRole)
        return r->rowid;
    if (role == CategoryRole)
        return r->kategori;
    if (m_shape == Shape::Items) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return r->birlestir;
        if (role == Qt::DecorationRole)
            return categoryIcon(r->kategori);
        return {};
    }
    // In the grid the category icon sits beside the note in column 2, not beside the date.
    if (role == Qt::DecorationRole && index.column() == 2)
        return categoryIcon(r->kategori);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return core::formatDate(r->tarih);
    case 1:
        return r->saat;
    case 2:
        return r->notlar;
    }
    return {};
}

QVariant ReminderListModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QStringList grid = {QStringLiteral("Tarih"), QStringLiteral("Saat"),
                                     QStringLiteral("Hatırlatılacak iş")};
    if (o == Qt::Horizontal && role == Qt::DisplayRole) {
        if (m_shape == Shape::Grid && section >= 0 && section < grid.size())
            return grid.at(section);
        if (m_shape == Shape::Items && section == 0)
            return QStringLiteral("Hatırlatılacak iş");
    }
    return QAbstractTableModel::headerData(section, o, role);
}

bool ReminderListModel::canFetchMore(const QModelIndex& parent) const
{
    // An empty list has no last row to page after, so it never asks for more, even while m_more is
    // set.
    return !parent.isValid() && m_more && !m_rows.isEmpty();
}

void ReminderListModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        readNext();
}

int ReminderListModel::readNext() noexcept
{
    if (!m_more || m_rows.isEmpty())
        return 0;
    QList<Reminder> page;
    bool more = false;
    try {
        // The last held row is the cursor: with 128 rows held, the next call asks for up to
        // kPageSize rows following row 128.
        const Reminder last = m_rows.last();
        page = m_book.pageAfter(m_filter, &last, kPageSize, &more);
    } catch (const std::exception& e) {
        // Only the first failure of a run shows a message; the next successful page, or a reload,
        // clears the flag.
        if (!m_readFailing) {
            m_readFailing = true;
            const auto* de = dynamic_cast<const db::DbError*>(&e);
            // Any exception from showing the message is swallowed, keeping the function noexcept.
            try {
                core::PelkYardimci({}, de ? de->numbered() : QString::fromLocal8Bit(e.what()), QStringLiteral("16"),
                                   core::defaultTitle());
            } catch (...) {
            }
        }
        return 0;
    }
    m_readFailing = false;
    // A successful read counts as a page even when it brings no rows.
    ++m_pagesRead;
    m_more = more;
    if (page.isEmpty())
        return 0;
    // Inserted range: with 128 rows held and a page of 40, rows 128 to 167 are announced.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size()) - 1);
    m_rows += page;
    endInsertRows();
    return int(page.size());
}

void ReminderListModel::setFilter(const Filter& f)
{
    m_filter = f;
    reload();
}

void ReminderListModel::reload()
{
    bool more = false;
    // The page is read before the reset, so a throwing read leaves the old rows in place and the
    // exception reaches the caller.
    QList<Reminder> rows = m_book.pageAfter(m_filter, nullptr, kPageSize, &more);
    m_readFailing = false;
    beginResetModel();
    m_rows = std::move(rows);
    m_more = more;
    m_pagesRead = 1;
    endResetModel();
}

void ReminderListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_more = false;
    m_pagesRead = 0;
    endResetModel();
}

const Reminder* ReminderListModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int ReminderListModel::rowOf(qint64 rowid) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).rowid == rowid)
            return i;
    return -1;
}

int ReminderListModel::ensureLoaded(qint64 rowid)
{
    // Each pass scans the held rows and then reads one more page; it stops when readNext adds
    // nothing, whether at the end, on an empty page or on a failed read.
    for (;;) {
        const int at = rowOf(rowid);
        if (at >= 0)
            return at;
        if (readNext() == 0)
            return -1;
    }
}

void ReminderListModel::refreshRow(const Reminder& r)
{
    const int at = rowOf(r.rowid);
    if (at < 0)
        return;
    // Only a row already held is replaced; one not yet read arrives fresh with its page.
    // dataChanged covers every column of that row.
    m_rows[at] = r;
    Q_EMIT dataChanged(index(at, 0), index(at, columnCount() - 1));
}

} // namespace ajanda::reminders
