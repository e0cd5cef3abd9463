/*
 * Delays change signals until the database commits and merges repeats. Outside a transaction a
 * signal is emitted at once. Inside one, a keyed after-commit callback queues it, and the queued
 * signals are emitted together by one queued flush from the event loop, each signal once per
 * batch.
 */
#include "core/AgendaEvents.h"

#include "engine/Database.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace ajanda::core {

AgendaEvents& events()
{
    static AgendaEvents e;
    return e;
}

void AgendaEvents::notifyAfterCommit(const db::Database& db, Signal signal)
{
    if (!db.isOpen() || !db.inTransaction()) {
        Q_EMIT(this->*signal)();
        return;
    }
    QPointer<AgendaEvents> self(this);
    // One kept item per signal and transaction, however many rows notify.
    QByteArray key(reinterpret_cast<const char*>(&signal), sizeof signal);
    key += QByteArray::number(quintptr(this));
    if (!db.runAfterCommit(
            [self, signal] {
                // The QPointer drops the callback when this object is destroyed before the commit.
                if (self)
                    self->queue(signal);
            },
            key))
        queue(signal); // a transaction the engine cannot follow: from the event loop
}

void AgendaEvents::queue(Signal signal)
{
    // Without an application object there is no event loop to run a flush, so the signal goes out
    // at once.
    if (!QCoreApplication::instance()) {
        Q_EMIT(this->*signal)();
        return;
    }
    if (m_pending.contains(signal))
        return;
    // Only the first pending signal posts a flush; later ones join the list, and repeats are
    // dropped by the check above.
    const bool first = m_pending.isEmpty();
    m_pending.append(signal);
    if (first)
        QMetaObject::invokeMethod(this, &AgendaEvents::flush, Qt::QueuedConnection);
}

void AgendaEvents::flush()
{
    // The list is taken and cleared before emitting, so a slot that notifies again starts a new
    // batch with its own flush.
    const QList<Signal> pending = std::exchange(m_pending, {});
    for (Signal s : pending)
        Q_EMIT(this->*s)();
}

} // namespace ajanda::core
