#pragma once

#include "core/gui/TailPagedModel.h"

#include <QTableView>

namespace ajanda::gui {

// The list of a working window: whole rows selected one at a time, nothing
// edited in place, no row numbers, rows of one fixed height. Delete asks the
// window to delete the selected record (deleteRequested); the window decides
// what the other keys do.
class RecordListView : public QTableView {
    Q_OBJECT
public:
    RecordListView(const QString& objectName, const QString& accessibleName, QWidget* parent = nullptr);

    // A lazy list that opens on its last page: shown here, and its earlier
    // pages read as the list is scrolled to the top of what it holds.
    template <class Row>
    void setPagedModel(TailPagedModel<Row>* model)
    {
        setModel(model);
        model->follow(this);
    }

    // Makes `row` the current, selected row and scrolls it into sight;
    // false (nothing changed) when the list has no such row.
    bool selectRecord(int row);

Q_SIGNALS:
    // Delete was pressed in the list.
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace ajanda::gui
