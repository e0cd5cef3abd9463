#pragma once

#include "contacts/AddressBook.h"

#include <QAbstractTableModel>
#include <QList>

namespace ajanda::contacts {

// The grid of the address book: one column (the key, or the company in the
// company view) of the current list, read page by page from the top as the
// view scrolls down, along the list's index order. Nothing is counted.
// A failed page read keeps the rows held and shows the numbered message.
class AddressListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The first page fills a window's grid; the view asks for more as it
    // is scrolled, a larger page at a time.
    static constexpr int kFirstPage = 32;
    static constexpr int kPageSize = 128;

    AddressListModel(const AddressBook& book, QObject* parent = nullptr);

    // Shows a list from its top. Throws as the engine does.
    void setQuery(const ListQuery& q);
    const ListQuery& query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const ListRow* rowAt(int row) const;
    // The place of a record, reading further pages until it is held; -1.
    int ensureLoaded(qint64 rowid);

private:
    const AddressBook& m_book;
    ListQuery m_query;
    QList<ListRow> m_rows;
    bool m_more = false;
    bool m_failing = false;
};

} // namespace ajanda::contacts
