/*
 * Keeps one process-wide source of the moment behind a mutex: a pinned moment, which is invalid
 * while the system clock is followed, and a millisecond shift that every reading adds. Both
 * setFixed and reset clear the shift.
 */
#include "core/Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace ajanda::core {

namespace {

struct ClockState {
    QMutex mutex;
    QDateTime fixed; // invalid: follow the system clock
    qint64 offset = 0;
};

ClockState& state()
{
    static ClockState s;
    return s;
}

} // namespace

QDateTime Clock::now()
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    // Example: setFixed(10:00:00) then advance(1500) makes now() 10:00:01.500. Without setFixed,
    // the shift is added to the system time instead.
    const QDateTime base = s.fixed.isValid() ? s.fixed : QDateTime::currentDateTime();
    return s.offset == 0 ? base : base.addMSecs(s.offset);
}

QDate Clock::today()
{
    return now().date();
}

QTime Clock::time()
{
    return now().time();
}

void Clock::setFixed(const QDateTime& moment)
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    s.fixed = moment;
    s.offset = 0;
}

void Clock::advance(qint64 msecs)
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    s.offset += msecs;
}

void Clock::reset()
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    s.fixed = QDateTime();
    s.offset = 0;
}

bool Clock::isFixed()
{
    ClockState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.fixed.isValid();
}

} // namespace ajanda::core
