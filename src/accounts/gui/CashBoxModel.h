#pragma once

#include "accounts/CashBox.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::accounts {

// The list of the cash-box window: the `kasa` rows of one filter in the
// order tarih, saat, insertion. It opens on its last page only and reads
// earlier pages, a page at a time, when the view is scrolled to the top of
// what it holds, so the window opens on its last row as fast with a million
// movements as with a thousand. Nothing is counted or read in full.
class CashBoxModel : public gui::TailPagedModel<CashRow> {
    Q_OBJECT
public:
    explicit CashBoxModel(CashBox box, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows the rows of another filter, from its end.
    void setFilter(const CashFilter& f);
    const CashFilter& filter() const { return m_filter; }
    const CashBox& box() const { return m_box; }

protected:
    QList<CashRow> readPage(const CashRow* before, int count, bool* more) const override;

private:
    CashBox m_box;
    CashFilter m_filter;
};

} // namespace ajanda::accounts
