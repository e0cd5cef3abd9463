/*
 * findText scans start positions one by one; searchNext derives its start from the caret and the
 * shared SearchState and records where the caret lands.
 */
#include "notlar/TextSearch.h"

namespace ajanda::notlar {

namespace {

bool matchesAt(QStringView h, QStringView n, qsizetype at, bool matchCase)
{
    if (matchCase) {
        for (qsizetype k = 0; k < n.size(); ++k)
            if (h[at + k] != n[k])
                return false;
        return true;
    }
    for (qsizetype k = 0; k < n.size(); ++k)
        if (turkishUpper(h[at + k]) != turkishUpper(n[k]))
            return false;
    return true;
}

} // namespace

qsizetype findText(QStringView h, QStringView n, qsizetype from, bool down, bool matchCase)
{
    if (n.isEmpty() || n.size() > h.size())
        return -1;
    const qsizetype last = h.size() - n.size(); // the last start that fits
    if (down) {
        for (qsizetype i = std::max<qsizetype>(from, 0); i <= last; ++i)
            if (matchesAt(h, n, i, matchCase))
                return i;
        return -1;
    }
    // A caret past the end starts at the last fit: "ab" in "abcab" searched up from 4 starts at 3
    // and matches there.
    for (qsizetype i = std::min(from, last); i >= 0; --i)
        if (matchesAt(h, n, i, matchCase))
            return i;
    return -1;
}

qsizetype searchNext(SearchState& s, QStringView haystack, qsizetype caret)
{
    const bool again = caret == s.lastCaret && !s.firstSearch;
    // Up starts one before the caret, so a match at the caret itself is passed over. Down example:
    // after a match at 0 leaves the caret at 0, the next press searches from 1.
    const qsizetype found = s.down ? findText(haystack, s.text, caret + (again ? 1 : 0), true, s.matchCase)
                                   : findText(haystack, s.text, caret - 1, false, s.matchCase);
    s.lastCaret = found >= 0 ? found : caret;
    s.firstSearch = false;
    return found;
}

QString notFoundText(const QString& needle)
{
    return QStringLiteral("Bulunamadı : ") + QLatin1Char('"') + needle + QLatin1Char('"');
}

} // namespace ajanda::notlar
