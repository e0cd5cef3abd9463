#pragma once

#include "core/gui/TailPagedModel.h"

#include <QList>
#include <QModelIndex>
#include <QObject>

#include <utility>

namespace ajanda::accounts {

// The list of a movement page of the accounts window: the rows of one
// filter in one sort order, opened on its last page and read backwards page
// by page along the order's index. `Book` gives `pageBefore`; a subclass
// says how a row is shown.
template <class Book, class Row, class Filter, class Sort>
class MovementModel : public gui::TailPagedModel<Row> {
public:
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }

    // Shows another filter and order, from its end.
    void show(const Filter& f, Sort s = Sort::ByDate)
    {
        m_filter = f;
        m_sort = s;
        this->reload();
    }
    const Filter& filter() const { return m_filter; }
    Sort sort() const { return m_sort; }

protected:
    MovementModel(Book book, int columns, QObject* parent)
        : gui::TailPagedModel<Row>(parent), m_book(std::move(book)), m_columns(columns)
    {
    }

    const Book& book() const { return m_book; }

    QList<Row> readPage(const Row* before, int count, bool* more) const override
    {
        return m_book.pageBefore(m_filter, m_sort, before, count, more);
    }

private:
    Book m_book;
    Filter m_filter;
    Sort m_sort = Sort::ByDate;
    int m_columns;
};

} // namespace ajanda::accounts
