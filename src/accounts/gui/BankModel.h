#pragma once

#include "accounts/Banks.h"

#include "accounts/gui/MovementModel.h"

namespace ajanda::accounts {

// The list of the bank page: the rows of one filter in one sort order,
// opened on its last page and read backwards page by page along the
// order's index.
class BankModel : public MovementModel<Banks, BankEntry, BankFilter, BankSort> {
    Q_OBJECT
public:
    explicit BankModel(Banks banks, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
};

} // namespace ajanda::accounts
