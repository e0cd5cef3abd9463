#pragma once

#include "reminders/TodayTasks.h"

#include <QAbstractListModel>

namespace ajanda::reminders {

// One tab of today's tasks: items `birlestir` with the category icon, in
// the order chosen, read a page at a time as the list is scrolled. Every
// item carries its row. A page that cannot be read leaves the list as it
// is (fetchMore never throws); setFilter and reload throw as the engine does.
class TodayListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    static constexpr int RowIdRole = Qt::UserRole + 1;
    static constexpr int CategoryRole = Qt::UserRole + 2;

    explicit TodayListModel(TodayTasks tasks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void setQuery(const Filter& f, TodaySort sort);
    void reload();
    void clear();

    const Reminder* rowAt(int row) const;
    int rowOf(qint64 rowid) const;
    // Gives a held row the category it now has.
    void setCategory(qint64 rowid, int kategori);
    int pagesRead() const { return m_pages; }

private:
    TodayTasks m_tasks;
    Filter m_filter;
    TodaySort m_sort = TodaySort::ByDate;
    QList<Reminder> m_rows;
    bool m_more = false;
    int m_pages = 0;
};

} // namespace ajanda::reminders
