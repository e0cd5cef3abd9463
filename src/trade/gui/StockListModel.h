#pragma once

#include "trade/StockCodes.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::trade {

// The stock list of the stock page: the codes of one filter in `sira`
// order, "Stok kodu", "Cinsi", "Stok", "Grup". It opens on its last page and
// reads earlier ones as the view reaches the top of what it holds.
class StockListModel : public gui::TailPagedModel<CodeRow> {
    Q_OBJECT
public:
    explicit StockListModel(StockCodes codes, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter, from its end.
    void show(const CodeFilter& f);
    const CodeFilter& filter() const { return m_filter; }

protected:
    QList<CodeRow> readPage(const CodeRow* before, int count, bool* more) const override;

private:
    StockCodes m_codes;
    CodeFilter m_filter;
};

} // namespace ajanda::trade
