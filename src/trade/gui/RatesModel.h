#pragma once

#include "trade/Rates.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>

namespace ajanda::trade {

// The rate list of the "Kurlar" window: every row of `doviz` in the order
// tarih, saat, insertion. Only the row count is read when the list opens;
// rows are read a page at a time when the view first needs them, from the
// front or from the back, so the window opens on its last row as fast with
// twenty years of rates as with one week.
//
// The view asks for rows while it paints, so reading never throws: a page
// that cannot be read (the file is locked by another program, an I/O error)
// shows empty cells and is not read again until the next reload; the
// engine's numbered message is shown once for the run of failures, after
// the view has finished painting.
class RatesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 128;

    explicit RatesModel(RateBook book, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Reads the count again and forgets every page (after a change). Throws
    // the engine's error when the count cannot be read; the rows held stay.
    void reload();
    // The row at a place in the list; nullopt outside it.
    std::optional<RateRow> rateRow(int row) const;
    qint64 rowIdAt(int row) const;
    // The place of a stored row; -1 when it is gone.
    int rowOf(qint64 rowid) const noexcept;
    // How many pages were read since the last reload (for the speed checks).
    int pagesRead() const { return m_pagesRead; }

    const RateBook& book() const { return m_book; }

private:
    const RateRow* cached(int row) const noexcept;
    void readFailed(const QString& numbered, const char* what) const noexcept;

    RateBook m_book;
    int m_count = 0;
    mutable QHash<int, QList<RateRow>> m_pages;
    mutable QList<int> m_pageOrder; // oldest first, to bound the cache
    mutable int m_pagesRead = 0;
    mutable QSet<int> m_failedPages; // not read again until the next reload
    mutable bool m_readFailing = false;
};

} // namespace ajanda::trade
