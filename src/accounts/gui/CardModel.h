#pragma once

#include "accounts/Cards.h"

#include "accounts/gui/MovementModel.h"

namespace ajanda::accounts {

// The list of the card page: the rows of one filter in one sort order,
// opened on its last page and read backwards page by page along the
// order's index.
class CardModel : public MovementModel<Cards, CardMovement, CardFilter, CardSort> {
    Q_OBJECT
public:
    explicit CardModel(Cards cards, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
};

} // namespace ajanda::accounts
