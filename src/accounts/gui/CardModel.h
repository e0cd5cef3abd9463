#pragma once

#include "accounts/Cards.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::accounts {

// The list of the card page: the rows of one filter in one sort order,
// opened on its last page and read backwards page by page along the
// order's index.
class CardModel : public gui::TailPagedModel<CardMovement> {
    Q_OBJECT
public:
    explicit CardModel(Cards cards, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter and order, from its end.
    void show(const CardFilter& f, CardSort s = CardSort::ByDate);
    const CardFilter& filter() const { return m_filter; }
    CardSort sort() const { return m_sort; }

protected:
    QList<CardMovement> readPage(const CardMovement* before, int count, bool* more) const override;

private:
    Cards m_cards;
    CardFilter m_filter;
    CardSort m_sort = CardSort::ByDate;
};

} // namespace ajanda::accounts
