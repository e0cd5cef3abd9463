/*
 * Implements Turkish text order and matching, both for Qt strings and, through registerTurkish,
 * inside SQLite. Each character becomes a Key (class, alphabet rank or code point, accent flag).
 * compareUtf8 walks two UTF-8 strings key by key and serves both trCompare and the TR collation.
 * foldString maps letters to their unaccented capitals, which case- and accent-blind matching
 * builds on. SQL on a connection can use TR and the tr_* functions only after registerTurkish has
 * run on that connection.
 */
#include "engine/TurkishText.h"

#include <QChar>
#include <sqlite3.h>

namespace ajanda::text {

namespace {

// Primary sort key of one character: a class (0 other characters by code
// point, 1 letters of the alphabet by rank, 2 further letters by code
// point, 3 the sentinel U+FFFF above everything) and a value.
struct Key {
    int cls;
    char32_t value;
    bool accented; // secondary difference: â against a
    // Equality and order ignore the accent flag, so â and a share a primary key, and the flag only
    // breaks ties in compareUtf8.
    bool operator==(const Key& o) const { return cls == o.cls && value == o.value; }
    bool operator<(const Key& o) const { return cls != o.cls ? cls < o.cls : value < o.value; }
};

// Base letter of an accented Latin letter, upper case, Turkish dotted I.
char32_t baseLetter(char32_t c, bool* accented)
{
    *accented = false;
    switch (c) {
    // Turkish lower i has the dotted capital İ, and dotless ı has plain I, so the two letters
    // never merge.
    case U'i': return U'İ';
    case U'ı': return U'I';
    case U'ç': return U'Ç';
    case U'ğ': return U'Ğ';
    case U'ö': return U'Ö';
    case U'ş': return U'Ş';
    case U'ü': return U'Ü';
    case U'Ç': case U'Ğ': case U'Ö': case U'Ş': case U'Ü': case U'İ': case U'I':
        return c;
    case U'â': case U'Â': case U'à': case U'À': case U'á': case U'Á': case U'ä': case U'Ä': case U'ã': case U'Ã': case U'å': case U'Å':
        *accented = true; return U'A';
    case U'ê': case U'Ê': case U'é': case U'É': case U'è': case U'È': case U'ë': case U'Ë':
        *accented = true; return U'E';
    // Accented forms of i take the dotted İ, the capital of Turkish i.
    case U'î': case U'Î': case U'í': case U'Í': case U'ì': case U'Ì': case U'ï': case U'Ï':
        *accented = true; return U'İ';
    case U'ô': case U'Ô': case U'ó': case U'Ó': case U'ò': case U'Ò': case U'õ': case U'Õ':
        *accented = true; return U'O';
    case U'û': case U'Û': case U'ú': case U'Ú': case U'ù': case U'Ù':
        *accented = true; return U'U';
    default:
        break;
    }
    // ASCII letters are uppercased directly by subtracting 32. Other characters go through
    // QChar::toUpper.
    if (c < 0x80) {
        if (c >= U'a' && c <= U'z')
            return c - 32;
        return c;
    }
    return QChar::toUpper(c);
}

int alphabetRank(char32_t upper)
{
    static const char32_t alphabet[] = U"ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ";
    for (int i = 0; alphabet[i]; ++i)
        if (alphabet[i] == upper)
            return i + 1;
    return 0;
}

Key keyOf(char32_t c)
{
    // U+FFFF goes above every other key, which beginsWith relies on for its upper bound.
    if (c == 0xFFFF)
        return {3, 0, false};
    // ASCII digits and punctuation fall in class 0 by code point, so they sort before every
    // letter.
    if (c < 0x80 && !((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')))
        return {0, c, false};
    bool accented = false;
    const char32_t base = baseLetter(c, &accented);
    if (const int rank = alphabetRank(base))
        return {1, char32_t(rank), accented};
    // A letter outside the list, such as a Greek one, falls in class 2 by its capital's code
    // point, after all listed letters.
    if (QChar::isLetter(c))
        return {2, base, accented};
    return {0, c, false};
}

// Decodes one code point from UTF-8; advances p. Malformed bytes read as
// themselves so that comparison stays total and deterministic.
char32_t nextUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = 0;
    char32_t c;
    if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; }
    else return 0xDC00 + b;
    for (int i = 0; i < extra; ++i) {
        if (p >= end || (*p & 0xC0) != 0x80)
            return 0xDC00 + b;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

int compareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    int secondary = 0;
    while (a < ea && b < eb) {
        const unsigned char ca = *a, cb = *b;
        // Two ASCII bytes that differ only in case are equal here, except for the pair I/i. No
        // secondary difference is recorded, so "abc" and "ABC" compare as 0.
        if (ca < 0x80 && cb < 0x80) { // fast path for plain ASCII
            ++a; ++b;
            if (ca == cb)
                continue;
            const unsigned char ua = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
            const unsigned char ub = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
            if (ua == ub && ua != 'I')
                continue;
            // 'i' and 'I' are different letters in Turkish; go the long way
            const Key ka = keyOf(ca), kb = keyOf(cb);
            if (ka == kb)
                continue;
            return ka < kb ? -1 : 1;
        }
        const Key ka = keyOf(nextUtf8(a, ea));
        const Key kb = keyOf(nextUtf8(b, eb));
        if (!(ka == kb))
            return ka < kb ? -1 : 1;
        // Only the first accent difference is kept, and it counts only when all keys match and
        // both strings end together. "Kâtip" then sorts just after "Katip".
        if (!secondary && ka.accented != kb.accented)
            secondary = ka.accented ? 1 : -1;
    }
    // When one string is a prefix of the other in keys, the longer one sorts after, whatever the
    // accents.
    if (a < ea)
        return 1;
    if (b < eb)
        return -1;
    return secondary;
}

// Letters become their unaccented capitals, for example "kâtip" becomes "KATİP". Non-letters stay
// as they are.
QString foldString(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const char32_t c : s.toUcs4()) {
        bool accented = false;
        const Key k = keyOf(c);
        const char32_t mapped = (k.cls == 1 || k.cls == 2) ? baseLetter(c, &accented) : c;
        out += QString::fromUcs4(&mapped, 1);
    }
    return out;
}

int collateTR(void*, int na, const void* a, int nb, const void* b)
{
    return compareUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

// Reads by byte count, so the text is not cut short at an embedded zero byte.
QString argText(sqlite3_value* v)
{
    const auto* t = sqlite3_value_text(v);
    return QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is destroyed when this function
    // returns.
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

// NULL in gives NULL out, as with tr_upper and tr_lower. tr_begins and tr_contains instead give 0
// for a NULL argument.
void sqlFold(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, foldString(argText(argv[0])));
}

void sqlUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, trUpper(argText(argv[0])));
}

void sqlLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, trLower(argText(argv[0])));
}

void sqlBegins(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, trBeginsWith(argText(argv[0]), argText(argv[1])) ? 1 : 0);
}

void sqlContains(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_int(ctx, 0);
    sqlite3_result_int(ctx, trContains(argText(argv[0]), argText(argv[1])) ? 1 : 0);
}

} // namespace

// i and ı are replaced before toUpper because QString::toUpper does not follow the Turkish locale
// and would turn i into plain I.
QString trUpper(const QString& s)
{
    QString t = s;
    t.replace(QChar(u'i'), QChar(u'İ'));
    t.replace(QChar(u'ı'), QChar(u'I'));
    return t.toUpper();
}

QString trLower(const QString& s)
{
    QString t = s;
    t.replace(QChar(u'I'), QChar(u'ı'));
    t.replace(QChar(u'İ'), QChar(u'i'));
    return t.toLower();
}

QString trFold(const QString& s)
{
    return foldString(s);
}

int trCompare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), ua.size(),
                       reinterpret_cast<const unsigned char*>(ub.constData()), ub.size());
}

// Both sides are folded, so case and accents are ignored: "İSTANBUL" begins with "ist".
bool trBeginsWith(const QString& text, const QString& prefix)
{
    return foldString(text).startsWith(foldString(prefix));
}

bool trContains(const QString& text, const QString& part)
{
    return foldString(text).contains(foldString(part));
}

void registerTurkish(sqlite3* db)
{
    sqlite3_create_collation(db, "TR", SQLITE_UTF8, nullptr, collateTR);
    // SQLITE_DETERMINISTIC tells SQLite that the same arguments always give the same result.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tr_fold", 1, flags, nullptr, sqlFold, nullptr, nullptr);
    sqlite3_create_function(db, "tr_upper", 1, flags, nullptr, sqlUpper, nullptr, nullptr);
    sqlite3_create_function(db, "tr_lower", 1, flags, nullptr, sqlLower, nullptr, nullptr);
    sqlite3_create_function(db, "tr_begins", 2, flags, nullptr, sqlBegins, nullptr, nullptr);
    sqlite3_create_function(db, "tr_contains", 2, flags, nullptr, sqlContains, nullptr, nullptr);
}

// For "ist" the condition is column >= "ist" and column < "ist" followed by U+FFFF. "İstanbul"
// passes, because its first three keys match and a class-1 letter sorts below the class-3
// sentinel.
Condition beginsWith(const QString& column, const QString& userText)
{
    // Empty user text gives an always-true condition with no parameters.
    if (userText.isEmpty())
        return {QStringLiteral("1"), {}};
    // A range on the column's own TR order: every text that begins with the
    // prefix (in any case) sorts between the prefix and the prefix followed
    // by the highest character. The index on the column stays usable.
    return {QString(column + QStringLiteral(" >= ? COLLATE TR AND ") + column + QStringLiteral(" < ? COLLATE TR")),
            {userText, QString(userText + QChar(0xFFFF))}};
}

Condition contains(const QString& column, const QString& userText)
{
    if (userText.isEmpty())
        return {QStringLiteral("1"), {}};
    // tr_contains runs once per row as a function call rather than as a range on the column.
    return {QString(QStringLiteral("tr_contains(") + column + QStringLiteral(", ?)")), {userText}};
}

} // namespace ajanda::text
