#pragma once

#include "reminders/Reminders.h"

#include <QAbstractTableModel>

namespace ajanda::reminders {

// A list of reminders in the order tarih, saat, insertion, read a page at a
// time from the top: only the first page is read when the list opens, the
// next one when the view scrolls to the end of what it holds, so the window
// opens on its first row as fast on a large agenda as on a small one.
// Nothing is counted. As a grid it has the columns "Tarih", "Saat" and
// "Hatırlatılacak iş"; as an item list one column, the display text
// `birlestir` with the category icon. Every item carries its row.
//
// Views ask for pages while they paint, so fetchMore never throws: a page
// that cannot be read leaves the list as it is, and the engine's numbered
// message is shown once for the run of failures. reload() throws as the
// engine does.
class ReminderListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 128;
    enum class Shape { Grid, Items };
    static constexpr int RowIdRole = Qt::UserRole + 1;
    static constexpr int CategoryRole = Qt::UserRole + 2;

    ReminderListModel(ReminderBook book, Shape shape, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Shows the rows of a filter, from the top.
    void setFilter(const Filter& f);
    const Filter& filter() const { return m_filter; }
    // Reads the list again from the top.
    void reload();
    // Empties the list (nothing read).
    void clear();

    const Reminder* rowAt(int row) const;
    int rowOf(qint64 rowid) const;
    // Reads further pages until the row is held; its place, or -1.
    int ensureLoaded(qint64 rowid);
    // Replaces a held row with its stored state (after a correction).
    void refreshRow(const Reminder& r);
    int pagesRead() const { return m_pagesRead; }
    const ReminderBook& book() const { return m_book; }

private:
    int readNext() noexcept;

    ReminderBook m_book;
    Shape m_shape;
    Filter m_filter;
    QList<Reminder> m_rows;
    bool m_more = false;
    bool m_readFailing = false;
    int m_pagesRead = 0;
};

} // namespace ajanda::reminders
