/*
 * Maps field types to their Jet type names, gives a text column's width with the default of 255,
 * and finds a table's field by name, ignoring case.
 */
#include "engine/TableDef.h"

namespace ajanda::db {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QStringLiteral("TEXT");
    case FieldType::Memo: return QStringLiteral("MEMO");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Long: return QStringLiteral("LONG");
    case FieldType::Counter: return QStringLiteral("COUNTER");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    }
    // Reached only for a value outside the enumerators; it gives an empty name.
    return {};
}

// A Text field of size 0 gives 255 and one of size 50 gives 50. Every other type gives 0.
int FieldDef::effectiveSize() const
{
    if (type != FieldType::Text)
        return 0;
    return size > 0 ? size : 255;
}

const FieldDef* TableDef::field(const QString& n) const
{
    for (const FieldDef& f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace ajanda::db
