#pragma once

#include "accounts/Spreadsheet.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace ajanda::accounts {

// The rows of a judged file, read page by page from the file as the view
// shows them: line, the mapped cells and the verdict.
class CsvRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CsvRowsModel(LedgerCsvImport& import, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // After a new scan.
    void reset();
    // The verdict of a row ("Alınacak" or the reason).
    static QString verdict(const ImportRow& r);

private:
    const ImportRow* row(int r) const;
    LedgerCsvImport& m_import;
    mutable QHash<qint64, QList<ImportRow>> m_pages;
    mutable QList<qint64> m_recent; // pages by last use, the newest last
    mutable bool m_failed = false;
};

// "CSV'den gider al" / "CSV'den gelir al": the preview of a spreadsheet
// file before it is imported. One box per column says what it goes into
// (guessed from the captions, changeable); a list shows every row's
// verdict; the counts; the choice to create unknown items. The command
// button imports the accepted rows ("Hatalı satırlar olmadan &al" when
// some are refused, then "&Vazgeç" is the default) or stops.
class CsvImportDialog : public QDialog {
    Q_OBJECT
public:
    CsvImportDialog(LedgerCsvImport& import, QWidget* parent = nullptr);

    // Shows the dialog and waits; true when the rows are to be imported.
    // Tests answer through the seam instead.
    bool ask();
    using Answer = std::function<bool(CsvImportDialog&)>;
    // Replaces the waiting of ask(): the answer gets the dialog, may use its
    // controls, and returns the choice. Returns the previous one.
    static Answer setAnswer(Answer answer);

    // Controls, for the tests.
    QComboBox* mappingBox(int column) const { return m_boxes.value(column); }
    QCheckBox* createItemsBox() const { return m_create; }
    QTableView* rowsView() const { return m_view; }
    CsvRowsModel* rowsModel() const { return m_model; }
    QLabel* countsLabel() const { return m_counts; }
    QLabel* problemLabel() const { return m_problem; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* stopButton() const { return m_stop; }

public Q_SLOTS:
    // Judges the file again with the boxes' mapping and choice.
    void rescan();

private:
    void showCounts();

    LedgerCsvImport& m_importer;
    QList<QComboBox*> m_boxes;
    QCheckBox* m_create = nullptr;
    QTableView* m_view = nullptr;
    CsvRowsModel* m_model = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_stop = nullptr;
};

// The whole command "CSV'den gider/gelir al...": the file (through
// gui::dialogs()), the first reading with a progress bar, the preview,
// the authority for entries dated other than today ("olddate"), the import
// in one transaction and the message of how many rows went in. Every
// failure is its numbered message and stores nothing. The rows stored.
qint64 importLedgerCsv(QWidget* owner, const Ledger& ledger);

} // namespace ajanda::accounts
