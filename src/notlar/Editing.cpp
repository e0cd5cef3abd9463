/*
 * Small rules for the note editor: what a delete removes, how the date and time are written, and
 * which file name a save uses or proposes.
 */
#include "notlar/Editing.h"

#include <QFileInfo>
#include <QLocale>

namespace ajanda::notlar {

Range deletionRange(QStringView text, qsizetype selectionStart, qsizetype selectionEnd)
{
    // The ends are ordered and clamped, so a reversed or out-of-range selection still gives a
    // valid range. For example, start 7 and end 3 in a 5-character text give a=3, b=5 and length
    // 2.
    const qsizetype a = std::clamp<qsizetype>(std::min(selectionStart, selectionEnd), 0, text.size());
    const qsizetype b = std::clamp<qsizetype>(std::max(selectionStart, selectionEnd), 0, text.size());
    if (b > a)
        return {a, b - a};
    if (a >= text.size())
        return {a, 0};
    // With no selection, a CR LF pair or a surrogate pair is removed whole, so the text never
    // keeps half of either.
    const bool pair = a + 1 < text.size()
                      && ((text[a] == u'\r' && text[a + 1] == u'\n')
                          || (text[a].isHighSurrogate() && text[a + 1].isLowSurrogate()));
    return {a, pair ? 2 : 1};
}

QString dateTimeText(const QDateTime& moment)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(moment, QLocale::ShortFormat);
}

bool savesWithoutAsking(const QString& filePath)
{
    return !filePath.isEmpty() && filePath.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

QString proposedSaveName(const QString& filePath)
{
    return filePath.isEmpty() ? QStringLiteral("yeni.txt") : filePath;
}

QString withDefaultSuffix(const QString& chosen)
{
    // A name that already has any suffix, such as "not.md", is kept as chosen, while "not" becomes
    // "not.txt".
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QStringLiteral(".txt");
}

QString fileFilter() { return QStringLiteral("Text Dosyalar (*.txt);;Tüm Dosyalar (*)"); }

QString closeQuestion(const QString& caption)
{
    return QLatin1Char('[') + caption + QStringLiteral("] notu değiştirildi.") + QLatin1Char('\n')
           + QStringLiteral("Değişiklikler kaydedilsin mi?");
}

} // namespace ajanda::notlar
