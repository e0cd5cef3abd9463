#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ajanda::core {

// The one source of "now" for the whole program. Normally it follows the
// system clock; tests pin it to a moment and move it forward by hand.
// Every member is safe to call from any thread.
class Clock {
public:
    static QDateTime now();
    static QDate today();
    static QTime time();

    // Freeze the clock at a moment (local time); now() returns it until
    // advanced or reset.
    static void setFixed(const QDateTime& moment);
    // Move the clock forward (or back, with a negative value). On a running
    // clock this shifts the system time by the accumulated amount.
    static void advance(qint64 msecs);
    // Back to the system clock, without any shift.
    static void reset();
    static bool isFixed();
};

} // namespace ajanda::core
