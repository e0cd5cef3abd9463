#pragma once

#include "accounts/CurrentAccounts.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::accounts {

// The list of the current-accounts page: the rows of one filter in one sort
// order, opened on its last page and read backwards page by page along the
// order's index, so the page opens as fast on a large agenda as on a small
// one.
class CurrentAccountsModel : public gui::TailPagedModel<CurrentEntry> {
    Q_OBJECT
public:
    explicit CurrentAccountsModel(CurrentAccounts accounts, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter and order, from its end.
    void show(const CurrentFilter& f, CurrentSort s = CurrentSort::ByDate);
    const CurrentFilter& filter() const { return m_filter; }
    CurrentSort sort() const { return m_sort; }

protected:
    QList<CurrentEntry> readPage(const CurrentEntry* before, int count, bool* more) const override;

private:
    CurrentAccounts m_accounts;
    CurrentFilter m_filter;
    CurrentSort m_sort = CurrentSort::ByDate;
};

} // namespace ajanda::accounts
