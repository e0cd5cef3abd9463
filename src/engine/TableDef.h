#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace ajanda::db {

// Field types of the agenda files. TEXT(n) keeps its width; the engine
// refuses longer values. COUNTER is a never-reused increasing number.
enum class FieldType { Text, Memo, Double, Long, Counter, DateTime };

QString fieldTypeName(FieldType type); // "TEXT", "MEMO", "DOUBLE", ...

// Default expression meaning "the moment of insertion", Jet's Now().
inline constexpr const char* kNowDefault = "Now()";

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;              // characters for Text (0 = the engine's maximum 255)
    bool required = false;     // not Null and, for text, not empty
    QString defaultValue;      // a literal ("0", "'GENEL'") or "Now()"; empty = none
    bool turkishCollation = true; // text columns compare the Turkish way

    int effectiveSize() const; // size, or 255 for Text without one, 0 for others
    bool operator==(const FieldDef&) const = default;
};

struct IndexDef {
    QString name;              // unique within the file
    QStringList fields;
    bool unique = false;
    bool operator==(const IndexDef&) const = default;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    QStringList primaryKey;            // fields of the primary index, if any
    std::vector<IndexDef> indexes;     // further indexes

    const FieldDef* field(const QString& name) const; // case-insensitive
    QString primaryIndexName() const { return primaryIndexName(name); }
    static QString primaryIndexName(const QString& table) { return table + QStringLiteral("_PrimaryKey"); }
};

} // namespace ajanda::db
