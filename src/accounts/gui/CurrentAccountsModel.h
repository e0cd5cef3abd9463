#pragma once

#include "accounts/CurrentAccounts.h"

#include "accounts/gui/MovementModel.h"

namespace ajanda::accounts {

// The list of the current-accounts page: the rows of one filter in one sort
// order, opened on its last page and read backwards page by page along the
// order's index, so the page opens as fast on a large agenda as on a small
// one.
class CurrentAccountsModel : public MovementModel<CurrentAccounts, CurrentEntry, CurrentFilter, CurrentSort> {
    Q_OBJECT
public:
    explicit CurrentAccountsModel(CurrentAccounts accounts, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
};

} // namespace ajanda::accounts
