#pragma once

#include "accounts/Cheques.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::accounts {

// The list of the cheques and notes page: the papers of one filter in one
// order, opened on its last page and read backwards page by page along the
// order's index, so the page opens as fast on a large agenda as on a small
// one.
class ChequesModel : public gui::TailPagedModel<Cheque> {
    Q_OBJECT
public:
    explicit ChequesModel(Cheques cheques, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter and order, from its end.
    void show(const ChequeFilter& f, ChequeSort s = ChequeSort::ByDate);
    const ChequeFilter& filter() const { return m_filter; }
    ChequeSort sort() const { return m_sort; }

protected:
    QList<Cheque> readPage(const Cheque* before, int count, bool* more) const override;

private:
    Cheques m_cheques;
    ChequeFilter m_filter;
    ChequeSort m_sort = ChequeSort::ByDate;
};

} // namespace ajanda::accounts
