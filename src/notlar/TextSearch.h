#pragma once

#include <QString>
#include <QStringView>

// Searching a note: down or up from the caret, with or without case
// matching, the case folded the Turkish way (i/İ, ı/I) character by
// character as it compares, so a search never copies the note.
namespace ajanda::notlar {

// One character in upper case the Turkish way.
inline QChar turkishUpper(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'i')
        return QChar(0x0130); // İ
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') ? QChar(char16_t(u - 0x20)) : c;
    if (u == 0x0131) // ı
        return QChar(u'I');
    return c.toUpper();
}

// The start of the first occurrence of `needle` at or after `from` (down),
// or of the last one starting at or before `from` (up); -1 when none.
// `matchCase` false compares both in Turkish upper case.
qsizetype findText(QStringView haystack, QStringView needle, qsizetype from, bool down, bool matchCase);

// What every note's search shares.
struct SearchState {
    QString text;               // searched last
    bool matchCase = false;
    bool down = true;
    qsizetype lastCaret = -1;   // where the last search left the caret
    bool firstSearch = true;    // set whenever the find window opens
};

// One press of "Bul" or F3 in a note whose caret (the start of its
// selection) is at `caret`: down finds the first occurrence from the caret
// on, one further when the caret is still where the last search left it;
// up finds the nearest occurrence starting before the caret. Remembers the
// new caret and clears the first-search mark. -1 when nothing is found.
qsizetype searchNext(SearchState& s, QStringView haystack, qsizetype caret);

// "Bulunamadı : "needle"".
QString notFoundText(const QString& needle);

} // namespace ajanda::notlar
