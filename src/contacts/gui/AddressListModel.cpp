/*
 * Fills a one-column Qt table from AddressBook::page, keeping every row read so far and reading
 * the next page from after the last held row. setQuery replaces the list with its first 32 rows.
 * The view then calls canFetchMore and fetchMore to append 128 rows at a time while the engine
 * reports more. ensureLoaded reuses fetchMore to read on until a record is held. A failed page
 * read leaves the held rows as they are.
 */
#include "contacts/gui/AddressListModel.h"

#include "core/Messenger.h"
#include "engine/DbError.h"

namespace ajanda::contacts {

AddressListModel::AddressListModel(const AddressBook& book, QObject* parent) : QAbstractTableModel(parent), m_book(book)
{
}

void AddressListModel::setQuery(const ListQuery& q)
{
    bool more = false;
    // The first page is read before beginResetModel, so a throwing read leaves the old list and
    // view untouched.
    QList<ListRow> rows = m_book.page(q, nullptr, kFirstPage, &more);
    beginResetModel();
    m_query = q;
    m_rows = std::move(rows);
    m_more = more;
    m_failing = false;
    endResetModel();
}

int AddressListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AddressListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant AddressListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const ListRow& r = m_rows.at(index.row());
    return m_query.view == View::Company ? r.firma : r.key;
}

QVariant AddressListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole || o != Qt::Horizontal || section != 0)
        return {};
    return m_query.view == View::Company ? QStringLiteral("Firma") : QStringLiteral("Adı, Soyadı ve Firma adı");
}

bool AddressListModel::canFetchMore(const QModelIndex& parent) const
{
    // Needs at least one held row because fetchMore passes the last row to the engine as the place
    // to continue from.
    return !parent.isValid() && m_more && !m_rows.isEmpty();
}

void AddressListModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    bool more = false;
    QList<ListRow> page;
    try {
        page = m_book.page(m_query, &m_rows.last(), kPageSize, &more);
    } catch (const db::DbError& e) {
        // Only the first failure in a run of failures shows the message; a later successful read
        // clears the flag.
        if (!m_failing) {
            m_failing = true;
            // fetchMore is called by the view, so a failing message call is swallowed and nothing
            // escapes it.
            try {
                core::PelkYardimci({}, e.numbered(), QStringLiteral("16"), core::defaultTitle());
            } catch (...) {
            }
        }
        return;
    } catch (...) {
        return;
    }
    m_failing = false;
    // m_more is taken even from an empty page, so the view stops asking when the engine reports no
    // more.
    m_more = more;
    if (page.isEmpty())
        return;
    // Example: with 32 rows held and a page of 128, rows 32 to 159 are announced.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size()) - 1);
    m_rows += page;
    endInsertRows();
}

const ListRow* AddressListModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int AddressListModel::ensureLoaded(qint64 rowid)
{
    for (;;) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).rowid == rowid)
                return i;
        if (!m_more)
            return -1;
        const int before = int(m_rows.size());
        fetchMore({});
        // A failed read leaves the row count unchanged while m_more stays set, so this check stops
        // the loop with -1.
        if (m_rows.size() == before)
            return -1;
    }
}

} // namespace ajanda::contacts
