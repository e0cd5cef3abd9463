#pragma once

#include "accounts/CashBox.h"

#include <QAbstractTableModel>

class QTableView;

namespace ajanda::accounts {

// The list of the cash-box window: the `kasa` rows of one filter in the
// order tarih, saat, insertion. It opens on its last page only and reads
// earlier pages, a page at a time, when the view is scrolled to the top of
// what it holds, so the window opens on its last row as fast with a million
// movements as with a thousand. Nothing is counted or read in full.
class CashBoxModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 128;

    explicit CashBoxModel(CashBox box, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Shows the rows of another filter, from its end.
    void setFilter(const CashFilter& f);
    const CashFilter& filter() const { return m_filter; }
    // Reads the list again from its end (after a change).
    void reload();
    // Whether rows before the first one held exist; reads the page before.
    bool hasEarlier() const { return m_more; }
    int fetchEarlier();
    // Reads earlier pages until the row is held; its place, or -1.
    int ensureLoaded(qint64 rowid);

    const CashRow* rowAt(int row) const;
    int rowOf(qint64 rowid) const;
    int pagesRead() const { return m_pagesRead; }
    const CashBox& box() const { return m_box; }

    // Keeps `view` reading earlier pages when it reaches the top.
    void follow(QTableView* view);

private:
    CashBox m_box;
    CashFilter m_filter;
    QList<CashRow> m_rows;
    bool m_more = false;
    int m_pagesRead = 0;
};

} // namespace ajanda::accounts
