#pragma once

#include <QString>
#include <QVariantList>

struct sqlite3;

namespace ajanda::text {

// Turkish casing: i <-> İ, ı <-> I, everything else as Unicode does it.
QString trUpper(const QString& s);
QString trLower(const QString& s);

// Case folded the Turkish way, for equality and matching.
QString trFold(const QString& s);

// Turkish alphabetical order, case-insensitive:
// A B C Ç D E F G Ğ H I İ J K L M N O Ö P (Q) R S Ş T U Ü V (W X) Y Z.
// Digits and punctuation sort before letters; letters outside the alphabet
// after Z. Returns <0, 0 or >0. Deterministic: no locale, no ICU.
int trCompare(const QString& a, const QString& b);

// Plain-text matching; the user's %, _, *, ? and quotes have no special meaning.
bool trBeginsWith(const QString& text, const QString& prefix);
bool trContains(const QString& text, const QString& part);

// Registers on one connection: the collation TR and the SQL functions
// tr_fold(x), tr_upper(x), tr_lower(x), tr_begins(x, p), tr_contains(x, p).
void registerTurkish(sqlite3* db);

// A condition for a WHERE clause and the values it binds, for "begins with"
// and "contains" searches on a column (the column name is ours, never the
// user's). beginsWith keeps the column's index usable.
struct Condition {
    QString sql;
    QVariantList params;
};
Condition beginsWith(const QString& column, const QString& userText);
Condition contains(const QString& column, const QString& userText);

} // namespace ajanda::text
