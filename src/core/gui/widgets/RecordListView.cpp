/*
 * Sets up a table view as a record list where one whole row is selected at a time, and adds row
 * selection from code and a signal for the Delete key.
 */
#include "core/gui/widgets/RecordListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace ajanda::gui {

RecordListView::RecordListView(const QString& objectName, const QString& accessibleName, QWidget* parent)
    : QTableView(parent)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

bool RecordListView::selectRecord(int row)
{
    QAbstractItemModel* m = model();
    // An out-of-range row changes nothing. With 5 rows, rows 0 to 4 are accepted and row 5 or -1
    // returns false.
    if (!m || row < 0 || row >= m->rowCount())
        return false;
    const QModelIndex i = m->index(row, 0);
    // The row's first-column index becomes current and replaces any earlier selection with its
    // whole row, so arrow keys continue from it.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
    return true;
}

void RecordListView::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete) {
        // Delete is consumed here and never reaches QTableView; every other key gets the base
        // handling.
        e->accept();
        Q_EMIT deleteRequested();
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace ajanda::gui
