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

void WindowRegistry::opened(const QString& name, QObject* window) { m_open.insert(name, window); }

void WindowRegistry::closed(const QString& name) { m_open.remove(name); }

bool WindowRegistry::isOpen(const QString& name) const { return window(name) != nullptr; }

QObject* WindowRegistry::window(const QString& name) const
{
    const auto it = m_open.constFind(name);
    return it == m_open.constEnd() ? nullptr : it->data();
}

QStringList WindowRegistry::openNames() const
{
    QStringList names;
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it)
        if (it->data())
            names << it.key();
    return names;
}

namespace {
bool invoke(QObject* w, const char* procedure, const QVariantList& args)
{
    const QMetaObject* mo = w->metaObject();
    for (int i = mo->methodOffset() > 0 ? 0 : 0; i < mo->methodCount(); ++i) {
        QMetaMethod m = mo->method(i);
        if (m.name() != procedure || m.parameterCount() != args.size())
            continue;
        QVariantList converted = args;
        QGenericArgument a[4];
        for (int p = 0; p < args.size() && p < 4; ++p) {
            converted[p].convert(QMetaType(m.parameterType(p)));
            a[p] = QGenericArgument(converted[p].typeName(), converted[p].constData());
        }
        return m.invoke(w, Qt::DirectConnection, a[0], a[1], a[2], a[3]);
    }
    return false;
}
} // namespace

bool WindowRegistry::call(const QString& name, const char* procedure, const QVariantList& args) const
{
    QObject* w = window(name);
    return w && invoke(w, procedure, args);
}

int WindowRegistry::broadcast(const char* procedure) const
{
    int n = 0;
    const auto windows = m_open.values();
    for (const QPointer<QObject>& w : windows)
        if (w && invoke(w, procedure, {}))
            ++n;
    return n;
}

void WindowRegistry::clear() { m_open.clear(); }

void WindowRegistration::open(const QString& name, QObject* window)
{
    release();
    m_name = name;
    m_window = window;
    WindowRegistry::instance().opened(name, window);
}

void WindowRegistration::release()
{
    if (m_name.isEmpty())
        return;
    WindowRegistry& reg = WindowRegistry::instance();
    if (m_window && reg.window(m_name) == m_window.data())
        reg.closed(m_name);
    m_name.clear();
    m_window.clear();
}

} // namespace ajanda::core
