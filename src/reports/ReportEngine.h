#pragma once

#include "engine/Database.h"
#include "reports/Formula.h"
#include "reports/ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

namespace ajanda::reports {

// A produced report: everything the preview, the printer, the exports and
// the tests read. Cells hold the values as shown.
struct ReportResult {
    struct Column {
        QString caption;
        CellFormat format = CellFormat::Text;
        Qt::Alignment alignment = Qt::AlignLeft;
        double widthMm = 25;
    };
    struct Group {
        QString caption;      // the group line: template caption + the key as shown
        int firstRow = 0;     // index into rows
        int rowCount = 0;
        QStringList sums;     // one per column; empty where nothing is summed
    };

    QString title;            // the window title
    QString heading;          // the heading printed on every page
    bool landscape = false;
    bool coloured = false;
    bool showDetails = true;  // false: the printed report shows group lines and sums only
    QList<Column> columns;
    QList<QStringList> rows;  // detail rows in report order
    QList<Group> groups;      // empty for a report without groups
    QStringList totals;       // one per column (empty where none); empty list: no totals line
    QStringList footers;      // lines after the totals
    QHash<QString, QString> formulas; // named formulas as given

    bool isEmpty() const { return rows.isEmpty(); }
};

// Rows handed to the engine from memory instead of the agenda (secret
// information is decrypted only into memory, never into a file). `fields`
// names each value's field as "table.field".
struct MemoryRows {
    QStringList fields;
    QList<QVariantList> rows;
};

enum class Destination { Preview, Printer };

// The report engine of the reports window. Its settings persist from one
// report to the next until reset(); the window title is not reset.
//
//   engine.reset();                                   // basla
//   engine.reportFile = "cash.rpt";
//   engine.windowTitle = "Kasa kayıtları - Bugün";
//   engine.selectionFormula = "{kasa.tarih} = Date (2001,3,15)";
//   engine.formulas[0] = "yaz = \"Kasa kayıtları - Bugün\"";
//   engine.sortFields[0] = "+{kasa.tarih}";
//   ReportResult r = engine.evaluate(db);             // ReportError on failure
class ReportEngine {
public:
    static constexpr int kFormulaCount = 7;
    static constexpr int kSortFieldCount = 3;

    QString reportFile;        // a file name (looked up as a data file) or a full path
    QString windowTitle;
    QString selectionFormula;
    std::array<QString, kFormulaCount> formulas;
    std::array<QString, kSortFieldCount> sortFields;
    QString dataFile;          // informative: the agenda the report reads
    Destination destination = Destination::Preview;

    // Empties the report file, the selection, the formulas and the sort
    // fields, drops memory rows and sets the data file to the open agenda.
    void reset();

    // Rows from memory replace the agenda's rows; the template's columns
    // name their fields. A selection formula cannot be used with them.
    void setMemoryRows(MemoryRows rows);
    bool hasMemoryRows() const { return m_memory.has_value(); }

    // Reads the template, checks it against `db`, parses every formula and
    // runs the query. ReportError: 20504 for the template, 20515 for a
    // formula or sort field, 20599 when the agenda cannot be read.
    ReportResult evaluate(const db::Database& db) const;

    // The SELECT the evaluation runs, with its bound values (for checks).
    struct Query {
        QString sql;
        QVariantList params;
        QList<FieldRef> fields; // the columns of the SELECT, in order
    };
    Query buildQuery(const db::Database& db, const ReportTemplate& t) const;

    // The existence check of a report button: true when `table` holds a row
    // matching `selection` (the same grammar; fields of `table` only).
    static bool anyRecord(const db::Database& db, const QString& table, const QString& selection);

    // The named formulas as name -> value (20515 for a malformed one).
    QHash<QString, QString> namedFormulas() const;
    // The sort fields given (20515 for a malformed one).
    QList<FieldRef> givenSortFields() const;

private:
    std::optional<MemoryRows> m_memory;
};

// Replaces every {@name} (or {@name|fallback}) in `text` by the named
// formula's value; a name without a value gives the fallback, else "".
QString substituteFormulas(const QString& text, const QHash<QString, QString>& formulas);

// A value as a cell of the given format shows it ("" for Null).
QString formatCell(const QVariant& value, CellFormat format);

// The resolver of a formula over the given tables of `db`.
FieldResolver resolverFor(const db::Database& db, const QStringList& tables);

} // namespace ajanda::reports
