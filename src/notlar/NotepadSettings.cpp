/*
 * Reads and writes the note font and the recent-files list through core::Settings, each load or
 * save opening its own Settings for the application key. Font values are parsed one by one, so a
 * bad entry loses only that value, and the recent list is rewritten whole on every change.
 */
#include "notlar/NotepadSettings.h"

#include "core/Settings.h"

#include <optional>

namespace ajanda::notlar {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

std::optional<bool> readBool(const QString& v)
{
    const QString t = v.trimmed().toLower();
    // "-1" counts as true alongside "1"; anything else, an empty value included, gives nullopt so
    // the caller keeps its default.
    if (t == u"true" || t == u"1" || t == u"-1")
        return true;
    if (t == u"false" || t == u"0")
        return false;
    return std::nullopt;
}

QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

int colorToSetting(const QColor& c)
{
    const QColor rgb = c.toRgb();
    // Red goes in the low byte and blue in the third: pure blue (0,0,255) stores 16711680, and
    // pure red stores 255.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

QColor colorFromSetting(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

NoteFontSettings loadFontSettings()
{
    const core::Settings s(L(kFontAppKey));
    const QString sec = L(kFontSection);
    NoteFontSettings f;
    const auto flag = [&](const char* key, bool& out) {
        if (const auto b = readBool(s.value(sec, L(key))))
            out = *b;
    };
    const QString family = s.value(sec, QStringLiteral("font")).trimmed();
    if (!family.isEmpty())
        f.family = family;
    flag("fontbold", f.bold);
    flag("fontitalic", f.italic);
    flag("underline", f.underline);
    flag("strikethru", f.strikeOut);
    bool ok = false;
    const QString sizeText = s.value(sec, QStringLiteral("fontsize")).trimmed();
    // Earlier versions may have written a size such as "10,5" or "10.5".
    const double size = QString(sizeText).replace(u',', u'.').toDouble(&ok);
    // The range is checked before rounding, so "10,5" reads as 10.5 and becomes 11, while "0,6" is
    // refused.
    if (ok && size >= 1 && size <= 1638)
        f.pointSize = qRound(size);
    const qlonglong color = s.value(sec, QStringLiteral("color")).trimmed().toLongLong(&ok);
    // With a 64-bit parse, a value too large for int falls outside the range check and is refused.
    if (ok && color >= 0 && color <= 0xFFFFFF)
        f.color = colorFromSetting(static_cast<int>(color));
    return f;
}

void saveFontSettings(const NoteFontSettings& f)
{
    core::Settings(L(kFontAppKey))
        .setValues(L(kFontSection), {
                                        {QStringLiteral("font"), f.family},
                                        {QStringLiteral("fontbold"), boolText(f.bold)},
                                        {QStringLiteral("fontitalic"), boolText(f.italic)},
                                        {QStringLiteral("fontsize"), QString::number(f.pointSize)},
                                        {QStringLiteral("color"), QString::number(colorToSetting(f.color))},
                                        {QStringLiteral("underline"), boolText(f.underline)},
                                        {QStringLiteral("strikethru"), boolText(f.strikeOut)},
                                    });
}

QStringList recentFiles()
{
    const QStringList all =
        core::Settings(L(kRecentAppKey)).numbered(L(kRecentSection), L(kRecentPrefix), kRecentCount);
    QStringList out;
    // An empty first entry hides the whole list even when later keys hold paths; otherwise empty
    // keys in between are skipped.
    if (all.isEmpty() || all.first().isEmpty())
        return out;
    for (const QString& p : all)
        if (!p.isEmpty())
            out << p;
    return out;
}

bool addRecentFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    core::Settings s(L(kRecentAppKey));
    const QStringList stored = s.numbered(L(kRecentSection), L(kRecentPrefix), kRecentCount);
    if (stored.contains(path))
        return false;
    // Example: stored a, b, c, d and adding e gives e, a, b, c; empty stored entries close up.
    QStringList list{path};
    for (const QString& p : stored)
        if (!p.isEmpty() && list.size() < kRecentCount)
            list << p;
    QList<QPair<QString, QString>> values;
    // All kRecentCount keys are written, the unused ones as empty strings, so no earlier path
    // survives in a key past the list's end.
    for (int n = 1; n <= kRecentCount; ++n)
        values.append({L(kRecentPrefix) + QString::number(n), n <= list.size() ? list[n - 1] : QString()});
    s.setValues(L(kRecentSection), values);
    return true;
}

} // namespace ajanda::notlar
