#pragma once

#include "accounts/Cheques.h"

#include "accounts/gui/MovementModel.h"

namespace ajanda::accounts {

// The list of the cheques and notes page: the papers of one filter in one
// order, opened on its last page and read backwards page by page along the
// order's index, so the page opens as fast on a large agenda as on a small
// one.
class ChequesModel : public MovementModel<Cheques, Cheque, ChequeFilter, ChequeSort> {
    Q_OBJECT
public:
    explicit ChequesModel(Cheques cheques, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
};

} // namespace ajanda::accounts
