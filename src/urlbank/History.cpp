/*
 * Keeps the go box history as numbered settings values: entries reads them in number order, push
 * rewrites every value shifted one number up with the new address first in a single setValues, and
 * clear removes the section.
 */
#include "urlbank/History.h"

#include "core/Settings.h"

namespace ajanda::urlbank::history {

namespace {

core::Settings store() { return core::Settings(QString::fromLatin1(kAppKey)); }
// For example, key(3) yields "RecentNumber3".
QString key(int n) { return QString::fromLatin1(kPrefix) + QString::number(n); }

} // namespace

QStringList entries()
{
    const QStringList all = store().numbered(QString::fromLatin1(kSection), QString::fromLatin1(kPrefix), kMaxEntries);
    QStringList out;
    // An empty first entry hides the whole list, even if higher numbers still hold values.
    if (all.isEmpty() || all.first().isEmpty())
        return out;
    for (const QString& v : all)
        if (!v.isEmpty())
            out << v;
    return out;
}

void push(const QString& address)
{
    core::Settings s = store();
    const QStringList old =
        s.numbered(QString::fromLatin1(kSection), QString::fromLatin1(kPrefix), kMaxEntries - 1);
    QList<QPair<QString, QString>> values;
    // For n = 250 down to 1 a non-empty entry n becomes entry n + 1.
    for (int n = kMaxEntries - 1; n >= 1; --n)
        if (n - 1 < old.size() && !old[n - 1].isEmpty())
            values.append({key(n + 1), old[n - 1]});
    values.append({key(1), address});
    s.setValues(QString::fromLatin1(kSection), values);
}

void clear()
{
    store().removeSection(QString::fromLatin1(kSection));
}

} // namespace ajanda::urlbank::history
