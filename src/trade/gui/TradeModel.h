#pragma once

#include "trade/Trade.h"

#include "core/gui/TailPagedModel.h"

namespace ajanda::trade {

// The list of the sales or the purchases page: the entries of one filter in
// list order. It opens on its last page only and reads earlier pages as the
// view reaches the top of what it holds, so a page opens and re-lists after
// a save as fast on a large agenda as on a small one, whatever the mix of
// sales and purchases.
class TradeModel : public gui::TailPagedModel<StockRow> {
    Q_OBJECT
public:
    TradeModel(Trade trade, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter, from its end.
    void show(const TradeFilter& f);
    const TradeFilter& filter() const { return m_filter; }
    const Trade& trade() const { return m_trade; }

protected:
    QList<StockRow> readPage(const StockRow* before, int count, bool* more) const override;

private:
    Trade m_trade;
    TradeFilter m_filter;
};

} // namespace ajanda::trade
