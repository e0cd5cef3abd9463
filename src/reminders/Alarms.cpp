/*
 * Decides on each tick whether reminders ring. tick runs its gates in order: the main timer idles
 * while today's list is open, an agenda switch idles, seconds past 05 are skipped, a latched
 * minute stops, the setting must be on, and only then are the due rows looked up. Rows found send
 * the notice once per minute, tracked in m_notified, and the alert on every such tick. latch and
 * clear manage the stored minutes; alarms() gives the one shared watch, and AlarmSound counts the
 * plays of one alert.
 */
#include "reminders/Alarms.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "engine/TurkishText.h"
#include "reminders/Notifier.h"

#include <QRegularExpression>

namespace ajanda::reminders {

namespace {

// The leading number of a setting's text, as the old numeric reading took
// it: blanks first, digits with an optional fraction; none gives 0.
double leadingNumber(const QString& text)
{
    // Examples: "  12.5abc" gives 12.5, "01" gives 1, "+1" gives 1, "abc" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?[0-9]+(?:\\.[0-9]*)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

} // namespace

QList<Reminder> dueRows(const ReminderBook& book, const QDate& date, const QString& minute)
{
    // COALESCE counts a null kategori as 1, so only rows whose kategori is 2 are left out; date
    // and minute are bound as parameters.
    const Filter due{QStringLiteral("tarih = ? AND saat = ? AND COALESCE(kategori, 1) <> 2"), {date, minute}};
    return book.rows(due);
}

bool alarmsOn()
{
    return leadingNumber(core::Settings().text(core::keys::Reminder)) == 1.0;
}

int alarmRepeats(const QString& setting)
{
    // Both sides are folded with trFold, so any letter case of "sürekli" gives the 3600 cap.
    if (text::trFold(setting.trimmed()) == text::trFold(QStringLiteral("sürekli")))
        return 3600;
    const double n = leadingNumber(setting);
    if (n <= 0)
        return 0;
    // The fraction is cut off and the result capped: "2.7" gives 2 and "5000" gives 3600.
    return n >= 3600 ? 3600 : int(n);
}

int alarmRepeats()
{
    return alarmRepeats(core::Settings().text(core::keys::AlarmRepeats));
}

// ---------------------------------------------------------------- sound

void AlarmSound::start(int maximum)
{
    m_plays = 0;
    // A negative maximum becomes 0, so step returns false at once.
    m_max = maximum < 0 ? 0 : maximum;
    m_silenced = false;
}

bool AlarmSound::step()
{
    // The check comes before the count: after start(3), three steps return true and the fourth
    // returns false.
    if (m_silenced || m_plays >= m_max)
        return false;
    ++m_plays;
    return true;
}

// ---------------------------------------------------------------- the watch

QDateTime minuteOf(const QDate& date, const QString& minute)
{
    const QTime t = QTime::fromString(minute, QStringLiteral("HH:mm"));
    // An unparsable minute text maps to 00:00 of that date.
    return QDateTime(date, t.isValid() ? t : QTime(0, 0));
}

AlarmWatch::AlarmWatch(std::function<ReminderBook()> book) : m_book(std::move(book))
{
    // An empty factory is replaced, so m_book() can always be called.
    if (!m_book)
        m_book = [] { return ReminderBook(); };
    m_notice = [](const DueMinute& due) { Notifier::notify(noticeFor(due.rows)); };
}

TickResult AlarmWatch::tick(TickSource source)
{
    // The main timer rests while today's tasks keep their own clock.
    if (source == TickSource::MainTimer
        && core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::TodayList)))
        return TickResult::Idle;
    if (core::app().agendaSwitching)
        return TickResult::Idle;
    const QDateTime now = core::Clock::now();
    // For example, 14:30:05 is still checked, while 14:30:06 returns Outside.
    if (now.time().second() > 5)
        return TickResult::Outside;
    const QDate date = now.date();
    const QString minute = now.time().toString(QStringLiteral("HH:mm"));
    // The latch is tested before the setting and the lookup, so a closed minute costs no query.
    if (latched(date, minute))
        return TickResult::Latched;
    if (!alarmsOn())
        return TickResult::Off;
    DueMinute due;
    due.date = date;
    due.minute = minute;
    // An exception from building the book or from the lookup leaves both stored minutes untouched,
    // so the next tick tries again.
    try {
        due.rows = dueRows(m_book(), date, minute);
    } catch (...) {
        return TickResult::Failed; // ignored for this tick
    }
    if (due.rows.isEmpty())
        return TickResult::NoRows;
    const QDateTime at = minuteOf(date, minute);
    // m_notified is set right after this comparison, so within one minute only the first alerting
    // tick sends the notice, while the alert runs on every one.
    due.firstOfMinute = m_notified != at;
    m_notified = at;
    if (due.firstOfMinute && m_notice)
        m_notice(due);
    if (m_alert)
        m_alert(due);
    return TickResult::Alerted;
}

void AlarmWatch::latch(const QDate& date, const QString& minute)
{
    m_latch = minuteOf(date, minute);
}

bool AlarmWatch::latched(const QDate& date, const QString& minute) const
{
    return m_latch.isValid() && m_latch == minuteOf(date, minute);
}

void AlarmWatch::clear()
{
    // Clearing both lets the same minute ring and notify again.
    m_latch = {};
    m_notified = {};
}

AlarmWatch& alarms()
{
    // Built on the first call with the default book factory.
    static AlarmWatch watch;
    return watch;
}

} // namespace ajanda::reminders
