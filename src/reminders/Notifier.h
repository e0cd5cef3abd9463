#pragma once

#include "reminders/Reminders.h"

#include <QList>
#include <QString>

#include <functional>

// The desktop notification that goes with a reminder alarm: through the
// freedesktop notification service (org.freedesktop.Notifications on the
// session bus) when one is there; otherwise through the tray icon's message
// where the program has a tray; otherwise nothing. Every failure is silent:
// the alert window is the alarm, the notification only its echo.
namespace ajanda::reminders {

struct Notice {
    QString summary;
    QString body;
};

// "Yapmanız gereken iş var..." with one line per due row: its time and text.
Notice noticeFor(const QList<Reminder>& rows);

enum class NoticeRoute { None, Service, Tray };

class Notifier {
public:
    static constexpr const char* Service = "org.freedesktop.Notifications";
    static constexpr const char* Path = "/org/freedesktop/Notifications";

    // Sends a notice; the route it took.
    static NoticeRoute notify(const Notice& notice);

    // The tray's message (set by the main program while it has a tray icon;
    // returns false when there is no tray to show it).
    using TrayMessage = std::function<bool(const Notice&)>;
    static TrayMessage setTrayMessage(TrayMessage tray);

    // Test seam: every notice goes here instead of the desktop.
    using Sink = std::function<void(const Notice&)>;
    static Sink setSink(Sink sink);

    // Whether the notification service is on the session bus.
    static bool serviceAvailable();
};

} // namespace ajanda::reminders
