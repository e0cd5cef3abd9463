#pragma once

#include "accounts/Ledger.h"

#include "accounts/gui/MovementModel.h"

namespace ajanda::accounts {

// The list of an expense or income page: the entries of one filter in one
// sort order. Like the cash box's list it opens on its last page only and
// reads earlier pages when the view reaches the top of what it holds, so a
// page opens and re-lists after a save as fast on a large agenda as on a
// small one.
class LedgerModel : public MovementModel<Ledger, LedgerEntry, LedgerFilter, LedgerSort> {
    Q_OBJECT
public:
    LedgerModel(Ledger ledger, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    const Ledger& ledger() const { return book(); }
};

} // namespace ajanda::accounts
