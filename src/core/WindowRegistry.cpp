/*
 * Keeps a process-wide map from window names to guarded pointers, so dead windows read as closed.
 * Calls a window's public slot or invokable method by name through Qt's meta-object system.
 * WindowRegistration ties one window to one entry and removes it again on release or reuse.
 */
#include "core/WindowRegistry.h"

#include <QGenericArgument>
#include <QMetaMethod>
#include <QMetaObject>

namespace ajanda::core {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry r;
    return r;
}

void WindowRegistry::opened(const QString& name, QObject* window)
{
    // Replaces the whole list: any earlier copies under the same name are dropped.
    m_open.insert(name, {QPointer<QObject>(window)});
}

void WindowRegistry::openedCopy(const QString& name, QObject* window)
{
    QList<QPointer<QObject>>& copies = m_open[name];
    // Drops dead pointers and this same window before appending, so a window is never listed
    // twice.
    copies.removeIf([window](const QPointer<QObject>& p) { return !p || p.data() == window; });
    copies.append(window);
}

// Removes every copy under the name.
void WindowRegistry::closed(const QString& name) { m_open.remove(name); }

void WindowRegistry::closed(const QString& name, const QObject* window)
{
    const auto it = m_open.find(name);
    if (it == m_open.end())
        return;
    // Compares addresses only: the window may be on its way out.
    it->removeIf([window](const QPointer<QObject>& p) { return !p || p.data() == window; });
    // An empty entry is erased so lookups find no name at all.
    if (it->isEmpty())
        m_open.erase(it);
}

bool WindowRegistry::isOpen(const QString& name) const { return window(name) != nullptr; }

QObject* WindowRegistry::window(const QString& name) const
{
    const auto it = m_open.constFind(name);
    if (it == m_open.constEnd())
        return nullptr;
    // Entries whose windows died without closed stay in the map; only a live pointer counts.
    for (const QPointer<QObject>& p : *it)
        if (p)
            return p.data();
    return nullptr;
}

QList<QObject*> WindowRegistry::windows(const QString& name) const
{
    QList<QObject*> out;
    const auto it = m_open.constFind(name);
    if (it != m_open.constEnd())
        for (const QPointer<QObject>& p : *it)
            if (p)
                out << p.data();
    return out;
}

QStringList WindowRegistry::openNames() const
{
    QStringList names;
    // Names whose pointers have all died are skipped.
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it)
        if (window(it.key()))
            names << it.key();
    return names;
}

namespace {

// The public slot or invokable method `procedure` of `w` taking `count`
// arguments that `args` convert to; an invalid method when there is none.
QMetaMethod findProcedure(const QObject* w, const char* procedure, const QVariantList& args)
{
    const QMetaObject* mo = w->metaObject();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.name() != procedure || m.parameterCount() != args.size() || m.access() != QMetaMethod::Public
            || (m.methodType() != QMetaMethod::Slot && m.methodType() != QMetaMethod::Method))
            continue;
        // More than four arguments never match, because callOne has only four argument slots.
        bool fits = args.size() <= 4;
        for (int p = 0; fits && p < args.size(); ++p)
            fits = m.parameterType(p) == QMetaType::QVariant
                || QMetaType::canConvert(args[p].metaType(), QMetaType(m.parameterType(p)));
        if (fits)
            return m;
    }
    return {};
}

} // namespace

bool WindowRegistry::hasProcedure(const QObject* window, const char* procedure, const QVariantList& args)
{
    return window && findProcedure(window, procedure, args).isValid();
}

bool WindowRegistry::call(const QString& name, const char* procedure, const QVariantList& args) const
{
    // Works on a snapshot of the list, so windows that close during the loop do not disturb it.
    const QList<QObject*> open = windows(name);
    if (open.isEmpty())
        return false;
    bool ok = true;
    for (QObject* w : open) {
        // A procedure may close a copy; the others are still told.
        QPointer<QObject> guard(w);
        if (guard)
            ok = callOne(name, guard.data(), procedure, args) && ok;
    }
    return ok;
}

bool WindowRegistry::callOne(const QString& name, QObject* w, const char* procedure, const QVariantList& args) const
{
    const QMetaMethod m = findProcedure(w, procedure, args);
    if (!m.isValid()) {
        const QString fault = QStringLiteral("window \"%1\" has no procedure %2 taking %3 argument(s)")
                                  .arg(name, QString::fromLatin1(procedure))
                                  .arg(args.size());
        qCritical("registry: %s", qPrintable(fault));
        // In strict mode this throws. Otherwise it asserts in debug builds and returns false.
        if (m_strict)
            throw MissingProcedure(fault.toStdString());
        Q_ASSERT_X(false, "WindowRegistry::call", qPrintable(fault));
        return false;
    }
    // QGenericArgument holds only pointers, so the converted values must live in this copy until
    // invoke returns.
    QVariantList converted = args;
    QGenericArgument a[4];
    for (int p = 0; p < converted.size(); ++p) {
        if (m.parameterType(p) == QMetaType::QVariant) {
            a[p] = QGenericArgument("QVariant", &converted[p]);
            continue;
        }
        // Converts in place; typeName then names the parameter's type.
        converted[p].convert(QMetaType(m.parameterType(p)));
        a[p] = QGenericArgument(converted[p].typeName(), converted[p].constData());
    }
    // Unfilled slots stay default-constructed, so they carry no argument. The call runs
    // synchronously in the caller's thread.
    return m.invoke(w, Qt::DirectConnection, a[0], a[1], a[2], a[3]);
}

void WindowRegistry::clear() { m_open.clear(); }

void WindowRegistration::open(const QString& name, QObject* window)
{
    // Leaves any earlier entry first, so reusing a registration never leaves a stale one behind.
    release();
    m_name = name;
    m_window = window;
    WindowRegistry::instance().opened(name, window);
}

void WindowRegistration::openCopy(const QString& name, QObject* window)
{
    release();
    m_name = name;
    m_window = window;
    WindowRegistry::instance().openedCopy(name, window);
}

void WindowRegistration::release()
{
    if (m_name.isEmpty())
        return;
    WindowRegistry& reg = WindowRegistry::instance();
    // Removes only its own window; other copies stay. If the window is already gone, its dead
    // pointer is pruned by later calls.
    if (m_window)
        reg.closed(m_name, m_window.data());
    m_name.clear();
    m_window.clear();
}

} // namespace ajanda::core
