#pragma once

#include "core/Messenger.h"
#include "engine/DbError.h"

#include <QAbstractTableModel>
#include <QList>
#include <QScrollBar>
#include <QTableView>

namespace ajanda::gui {

// A list that opens on its last page and reads earlier pages, one at a time,
// when its view is scrolled to the top of what it holds. Nothing is counted
// or read in full, so a window opens on its last row as fast on ten years of
// movements as on one week. A subclass says how to read the page before a
// row (walking its list's index backwards) and how to show a row.
//
// Reading an earlier page happens while the user scrolls, so it never
// throws: when the read fails (the file is locked by another program, an
// I/O error) the list keeps the rows it holds, the engine's numbered message
// is shown once for the run of failures, and a later scroll tries again.
// `reload()` throws as the engine does: its callers say what failed.
//
// Row needs a `rowid` member (qint64).
template <class Row>
class TailPagedModel : public QAbstractTableModel {
public:
    static constexpr int kPageSize = 128;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    // Reads the list again from its end (after a change or a new filter).
    void reload()
    {
        bool more = false;
        QList<Row> rows = readPage(nullptr, kPageSize, &more);
        m_readFailing = false;
        beginResetModel();
        m_rows = std::move(rows);
        m_more = more;
        m_pagesRead = 1;
        endResetModel();
    }

    // Whether rows before the first one held exist.
    bool hasEarlier() const { return m_more; }

    // Reads the page before the first row held; how many rows came. A read
    // that fails adds nothing and returns 0 (see above).
    int fetchEarlier() noexcept
    {
        if (!m_more || m_rows.isEmpty())
            return 0;
        bool more = false;
        const Row first = m_rows.first();
        QList<Row> page;
        try {
            page = readPage(&first, kPageSize, &more);
        } catch (const db::DbError& e) {
            readFailed(e);
            return 0;
        } catch (const std::exception& e) {
            readFailed(db::DbError(db::GeneralFailure, db::describeError(db::GeneralFailure),
                                   QString::fromLocal8Bit(e.what())));
            return 0;
        }
        m_readFailing = false;
        ++m_pagesRead;
        m_more = more;
        if (page.isEmpty())
            return 0;
        beginInsertRows({}, 0, int(page.size()) - 1);
        m_rows = page + m_rows;
        endInsertRows();
        return int(page.size());
    }

    // Reads earlier pages until the row is held; its place, or -1.
    int ensureLoaded(qint64 rowid)
    {
        for (;;) {
            const int at = rowOf(rowid);
            if (at >= 0)
                return at;
            if (fetchEarlier() == 0)
                return -1;
        }
    }

    const Row* rowAt(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr; }

    int rowOf(qint64 rowid) const
    {
        for (int i = int(m_rows.size()) - 1; i >= 0; --i)
            if (m_rows.at(i).rowid == rowid)
                return i;
        return -1;
    }

    int pagesRead() const { return m_pagesRead; }

    // Keeps `view` reading earlier pages when it reaches the top.
    void follow(QTableView* view)
    {
        QScrollBar* bar = view->verticalScrollBar();
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this, view, bar](int value) {
            if (value != bar->minimum() || !m_more)
                return;
            const int added = fetchEarlier();
            if (added > 0)
                view->scrollTo(this->index(added, 0), QAbstractItemView::PositionAtTop);
        });
    }

protected:
    // The `count` rows just before `before` (the last ones when null), in
    // list order; `more` tells whether rows before those exist.
    virtual QList<Row> readPage(const Row* before, int count, bool* more) const = 0;

private:
    void readFailed(const db::DbError& e) noexcept
    {
        qCWarning(db::lcDatabase, "reading an earlier page: %s", e.what());
        if (m_readFailing)
            return;
        m_readFailing = true;
        try {
            core::PelkYardimci({}, e.numbered(), QStringLiteral("16"), core::defaultTitle());
        } catch (...) {
        }
    }

    QList<Row> m_rows;
    bool m_readFailing = false; // the last read failed; its message is shown
    bool m_more = false;
    int m_pagesRead = 0;
};

} // namespace ajanda::gui
