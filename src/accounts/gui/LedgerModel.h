#pragma once

#include "accounts/Ledger.h"

#include <QAbstractTableModel>

class QTableView;

namespace ajanda::accounts {

// The list of an expense or income page: the entries of one filter in one
// sort order. Like the cash box's list it opens on its last page only and
// reads earlier pages when the view reaches the top of what it holds, so a
// page opens and re-lists after a save as fast on a large agenda as on a
// small one.
class LedgerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 128;

    LedgerModel(Ledger ledger, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows another filter and order, from its end.
    void show(const LedgerFilter& f, LedgerSort s = LedgerSort::ByDate);
    const LedgerFilter& filter() const { return m_filter; }
    LedgerSort sort() const { return m_sort; }
    // Reads the list again from its end.
    void reload();
    bool hasEarlier() const { return m_more; }
    int fetchEarlier();
    // Reads earlier pages until the entry is held; its place, or -1.
    int ensureLoaded(qint64 rowid);

    const LedgerEntry* rowAt(int row) const;
    int rowOf(qint64 rowid) const;
    const Ledger& ledger() const { return m_ledger; }

    // Keeps `view` reading earlier pages when it reaches the top.
    void follow(QTableView* view);

private:
    Ledger m_ledger;
    LedgerFilter m_filter;
    LedgerSort m_sort = LedgerSort::ByDate;
    QList<LedgerEntry> m_rows;
    bool m_more = false;
};

} // namespace ajanda::accounts
