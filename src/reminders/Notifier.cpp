/*
 * Sends a desktop notice by the first route that works: a test sink if one is set, then the
 * freedesktop Notify call on the session bus, then the tray callback. The sink and tray callbacks
 * live in function-local statics. Their setters swap in a new callback and hand back the old one,
 * so a caller can restore it. Any exception thrown along the way is swallowed and reported as
 * NoticeRoute::None.
 */
#include "reminders/Notifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace ajanda::reminders {

namespace {

// Created on first use and empty until setTrayMessage gives it a callback; notify tests it for
// emptiness before calling.
Notifier::TrayMessage& tray()
{
    static Notifier::TrayMessage t;
    return t;
}

Notifier::Sink& sink()
{
    static Notifier::Sink s;
    return s;
}

// Arguments follow the Notify signature: app name, id to replace, icon, summary, body, actions,
// hints, timeout. A true result only means the message was queued on the bus, not that it was
// shown.
bool sendToService(const Notice& n)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(Notifier::Service),
                                                       QLatin1String(Notifier::Path),
                                                       QLatin1String(Notifier::Service), QStringLiteral("Notify"));
    QVariantMap hints;
    // Urgency byte 1 is the notification spec's "normal" level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(1)));
    call << QStringLiteral("Zeltrano Ajanda") // application
         << uint(0)                             // replaces nothing
         << QStringLiteral("x-office-calendar") // icon
         << n.summary << n.body << QStringList() << hints
         << int(-1);                            // the server's own time-out
    // Sent without waiting for the answer: a slow or broken service never
    // holds up the alert.
    return bus.send(call);
}

} // namespace

// Each row gives one "saat - notlar" line, so rows 09:00 "Toplantı" and 14:30 "Ödeme" give the
// body "09:00 - Toplantı\n14:30 - Ödeme". An empty list still gets the summary, with an empty
// body.
Notice noticeFor(const QList<Reminder>& rows)
{
    Notice n;
    n.summary = QStringLiteral("Yapmanız gereken iş var...");
    QStringList lines;
    for (const Reminder& r : rows)
        lines << r.saat + QStringLiteral(" - ") + r.notlar;
    n.body = lines.join(QLatin1Char('\n'));
    return n;
}

// Swapping rather than only assigning lets a caller put back the previous callback when it is
// done.
Notifier::TrayMessage Notifier::setTrayMessage(TrayMessage t)
{
    TrayMessage old = std::move(tray());
    tray() = std::move(t);
    return old;
}

Notifier::Sink Notifier::setSink(Sink s)
{
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

// The session bus needs an application object, hence the early false. A service that is not yet
// running still counts when the bus can start it on demand, as one of the activatable names.
bool Notifier::serviceAvailable()
{
    if (!QCoreApplication::instance())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface* iface = bus.interface();
    if (!iface)
        return false;
    const QDBusReply<bool> registered = iface->isServiceRegistered(QLatin1String(Service));
    if (registered.isValid() && registered.value())
        return true;
    const QDBusReply<QStringList> activatable = iface->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(QLatin1String(Service));
}

// A set sink takes every notice, reported as Service; the desktop is then never touched. The tray
// is tried only when the service is absent or the send could not be queued. If a sink throws, the
// notice is lost and the result is None.
NoticeRoute Notifier::notify(const Notice& notice)
{
    try {
        if (sink()) {
            sink()(notice);
            return NoticeRoute::Service;
        }
        if (serviceAvailable() && sendToService(notice))
            return NoticeRoute::Service;
        if (tray() && tray()(notice))
            return NoticeRoute::Tray;
    } catch (...) {
        // Silent: the alert window has already told the user.
    }
    return NoticeRoute::None;
}

} // namespace ajanda::reminders
