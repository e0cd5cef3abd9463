#pragma once

#include "accounts/Ledger.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::accounts {

// The list of an expense or income page: the entries of one filter in one
// sort order. Like the cash box's list it opens on its last page only and
// reads earlier pages when the view reaches the top of what it holds, so a
// page opens and re-lists after a save as fast on a large agenda as on a
// small one.
class LedgerModel : public gui::TailPagedModel<LedgerEntry> {
    Q_OBJECT
public:
    LedgerModel(Ledger ledger, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter and order, from its end.
    void show(const LedgerFilter& f, LedgerSort s = LedgerSort::ByDate);
    const LedgerFilter& filter() const { return m_filter; }
    LedgerSort sort() const { return m_sort; }
    const Ledger& ledger() const { return m_ledger; }

protected:
    QList<LedgerEntry> readPage(const LedgerEntry* before, int count, bool* more) const override;

private:
    Ledger m_ledger;
    LedgerFilter m_filter;
    LedgerSort m_sort = LedgerSort::ByDate;
};

} // namespace ajanda::accounts
