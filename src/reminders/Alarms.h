#pragma once

#include "reminders/Reminders.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The once-a-minute reminder alarm. A reminder falls due when the clock
// reaches its date and its "HH:mm" to the minute. The check runs every
// second, from the main window's timer while today's tasks are closed and
// from that window's own clock while it is open, and looks only in seconds
// 00 to 05 of a minute, so a late tick still catches the minute. Closing the
// alert with "Kapat" latches its minute: no further alert in that minute,
// the next minute rings as usual.
namespace ajanda::reminders {

// The rows due at a date and minute ("HH:mm"), in the order of their
// insertion; done rows never ring. One lookup along the (tarih, saat) index.
QList<Reminder> dueRows(const ReminderBook& book, const QDate& date, const QString& minute);

// "reminder"/"reminder": alarms ring only when its numeric value is 1
// (" 1", "1.0" and "01" count; "", "0", "2", "abc" do not).
bool alarmsOn();

// "sesuyar"/"sesuyar": how many times the alarm sound plays; "sürekli"
// (any letter case) is 3600, otherwise the leading number of the text
// (0 when there is none, never below 0).
int alarmRepeats();
int alarmRepeats(const QString& setting);

// The sound of one alert: plays once a second until the maximum is reached
// or the user silences it. The count grows even while sounds are off.
class AlarmSound {
public:
    void start(int maximum);  // count 0, not silenced
    // One second's step: true when the sound is to play now.
    bool step();
    void silence() { m_silenced = true; }
    void reset() { start(0); }
    int plays() const { return m_plays; }
    int maximum() const { return m_max; }
    bool silenced() const { return m_silenced; }

private:
    int m_plays = 0;
    int m_max = 0;
    bool m_silenced = false;
};

// Who drives a check: the main window's one-second timer, or the clock of
// today's tasks, which takes over while that window is open.
enum class TickSource { MainTimer, TodayClock };

// What one check did (for the callers' tests).
enum class TickResult {
    Idle,      // main timer while today's tasks are open, or an agenda is being switched
    Outside,   // seconds 06 to 59
    Latched,   // the minute was closed with "Kapat"
    Off,       // "reminder"/"reminder" is not 1
    NoRows,    // nothing due this minute
    Failed,    // the lookup failed; the next tick tries again
    Alerted,   // the alert was asked for
};

// One due minute, as the alert and the notification get it.
struct DueMinute {
    QDate date;
    QString minute; // "HH:mm"
    QList<Reminder> rows;
    bool firstOfMinute = false; // the first alert of this minute
};

class AlarmWatch {
public:
    using AlertHandler = std::function<void(const DueMinute&)>;

    explicit AlarmWatch(std::function<ReminderBook()> book = {});

    // The alert window: shown (or brought forward) and loaded with the
    // minute at every alerting tick.
    void setAlertHandler(AlertHandler h) { m_alert = std::move(h); }
    // The desktop notification, once per due minute; the default sends it
    // through Notifier.
    void setNoticeHandler(AlertHandler h) { m_notice = std::move(h); }

    TickResult tick(TickSource source);

    // "Kapat" on the alert that shows this minute.
    void latch(const QDate& date, const QString& minute);
    bool latched(const QDate& date, const QString& minute) const;
    void clear(); // tests and a new agenda

private:
    std::function<ReminderBook()> m_book;
    AlertHandler m_alert;
    AlertHandler m_notice;
    QDateTime m_latch;     // the latched minute
    QDateTime m_notified;  // the last minute a notification went out for
};

// The program's one watch: both clocks tick it, the alert latches it.
AlarmWatch& alarms();

// The minute of a moment as the alarm compares it.
QDateTime minuteOf(const QDate& date, const QString& minute);

} // namespace ajanda::reminders
