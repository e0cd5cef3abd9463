#pragma once

#include "reports/ReportTemplate.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>

// The report engine's formula language.
//
// A selection formula is a record condition:
//
//   condition  := term { "or" term }
//   term       := factor { "and" factor }
//   factor     := "(" condition ")"
//               | "isnull" "(" field ")"
//               | field op constant                  op: =  <>  >  >=  <  <=
//               | field "in" date "to" date          both days included
//               | field "in" "Last7Days"             the 7 days ending today
//               | field "like" text                  a final "*" means "begins with"
//   field      := "{" table "." name "}"
//   constant   := text | number | date
//   text       := '"' characters, a quotation mark doubled '"'
//   date       := "Date" "(" year "," month "," day ")"
//
// Words are read without regard to case. Inside a text constant every
// character is plain text (quotes, %, _, * and ? included); only a "*" at the
// very end of a like pattern is a wildcard. A text compared with "" also
// matches an empty (Null) field. Anything else is a FormulaError (20515):
// the formula never becomes SQL text, only our own conditions with every
// constant bound.
namespace ajanda::reports {

enum class FieldKind { Text, Number, Date };

// The SQL of a field ("table"."field") and its kind; throws ReportError
// (FormulaError) for a field the report does not read from.
struct ResolvedField {
    QString sql;
    FieldKind kind = FieldKind::Text;
};
using FieldResolver = std::function<ResolvedField(const FieldRef&)>;

struct SqlCondition {
    QString sql;          // empty: every record
    QVariantList params;  // the bound constants, in order
};

// Parses a selection formula (empty or blank: every record). `today` is
// the day Last7Days ends on.
SqlCondition parseSelection(const QString& formula, const FieldResolver& resolve, const QDate& today);

// A named formula, written exactly name = "value" (a quotation mark inside
// the value doubled). Empty text gives an empty name.
std::pair<QString, QString> parseNamedFormula(const QString& text);

// A sort field, written exactly +{table.field}. Empty text gives an
// invalid reference.
FieldRef parseSortField(const QString& text);

} // namespace ajanda::reports
