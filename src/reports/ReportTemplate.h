#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ajanda::reports {

// How a value is shown in a report cell.
enum class CellFormat {
    Text,     // as stored
    Date,     // the user's date format
    Time,     // "hh:mm" of a moment or a time text
    Money,    // "#,##0"
    Decimal,  // "0.00"
    Rate,     // "0.0000"
    Quantity, // grouped, with the decimals it has (stock amounts)
};

// A field reference "table.field" as templates and formulas write it.
struct FieldRef {
    QString table;
    QString field;
    bool isValid() const { return !table.isEmpty() && !field.isEmpty(); }
    QString text() const { return table + QLatin1Char('.') + field; }
    bool operator==(const FieldRef&) const = default;
};

struct TemplateColumn {
    FieldRef field;
    QString caption;
    CellFormat format = CellFormat::Text;
    Qt::Alignment alignment = Qt::AlignLeft;
    double widthMm = 25;
};

// A report template (".rpt"): a small UTF-8 JSON object.
//
//   {
//     "table": "kredi",                                  the table read
//     "join": {"table": "kartlar", "on": "kartno"},      optional: left join on a field both have
//     "orientation": "portrait" | "landscape",
//     "colour": true | false,                            coloured captions and group lines
//     "heading": "{@baslik}",                            text; {@name} is a named formula's value
//     "columns": [{"field": "kredi.tarih", "caption": "Tarih", "format": "date",
//                  "align": "left" | "center" | "right", "width": 22}, ...],
//     "sort": ["kredi.tarih", "kredi.saat"],             default order (sort fields replace it)
//     "group": {"field": "kredi.kartno", "format": "text", "caption": "Kart : ",
//               "sums": ["kredi.miktar"]},               optional: one group level with sums
//     "totals": ["kredi.miktar"],                        grand totals under the last row
//     "footers": ["Kredi limiti : {@toplimit}"]          lines after the totals
//   }
//
// Every field named must be a real column of the table or the joined table;
// sums and totals must be shown columns.
struct ReportTemplate {
    QString fileName;
    QString table;
    QString joinTable;
    QString joinField;
    bool landscape = false;
    bool coloured = false;
    bool details = true; // false: group lines and sums only ("details": false)
    QString heading;
    QList<TemplateColumn> columns;
    QList<FieldRef> sort;
    FieldRef groupField;
    CellFormat groupFormat = CellFormat::Text;
    QString groupCaption;
    QList<FieldRef> groupSums;
    QList<FieldRef> totals;
    QStringList footers;

    bool hasGroup() const { return groupField.isValid(); }
    bool hasJoin() const { return !joinTable.isEmpty(); }
    // The tables a field may come from.
    bool knowsTable(const QString& table) const;
    int columnOf(const FieldRef& f) const; // -1 when not shown
    // Every field the report reads: columns, sort, group (no duplicates).
    QList<FieldRef> fieldsRead() const;
};

// True when `table` has a column `field` (in the open agenda); with an
// empty field, true when the table exists.
using ColumnCheck = std::function<bool(const QString& table, const QString& field)>;

// Reads and checks a template. A missing or unreadable file, text that is
// not a JSON object, a wrong shape or a field that `hasColumn` does not
// know: ReportError 20504 naming the file and what is wrong.
ReportTemplate loadTemplate(const QString& path, const ColumnCheck& hasColumn);
ReportTemplate parseTemplate(const QByteArray& json, const QString& fileName, const ColumnCheck& hasColumn);

// Where a template named by its file name is found: the user's own copy in
// the data folder first (beside the agenda, then in its "reports" folder),
// then the shipped "reports" folder. A path with a folder is used as it is.
// Empty when there is none.
QString findTemplate(const QString& fileName);

// "tarih" -> Date, ... (the names the JSON uses); false for an unknown name.
bool cellFormatFromName(const QString& name, CellFormat* out);
// A field reference "table.field" (letters, digits and '_' only).
FieldRef parseFieldRef(const QString& text);

} // namespace ajanda::reports
