#pragma once

#include "accounts/Banks.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::accounts {

// The list of the bank page: the rows of one filter in one sort order,
// opened on its last page and read backwards page by page along the
// order's index.
class BankModel : public gui::TailPagedModel<BankEntry> {
    Q_OBJECT
public:
    explicit BankModel(Banks banks, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter and order, from its end.
    void show(const BankFilter& f, BankSort s = BankSort::ByDate);
    const BankFilter& filter() const { return m_filter; }
    BankSort sort() const { return m_sort; }

protected:
    QList<BankEntry> readPage(const BankEntry* before, int count, bool* more) const override;

private:
    Banks m_banks;
    BankFilter m_filter;
    BankSort m_sort = BankSort::ByDate;
};

} // namespace ajanda::accounts
