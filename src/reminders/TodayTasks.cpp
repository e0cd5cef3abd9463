/*
 * Builds the filters, orders, captions and window rectangles of the today's-tasks window, and
 * reads its rows. todayFilter turns a tab and the settings from TodayOptions::fromSettings into a
 * Filter. TodayTasks::page runs that filter's condition on `unutma` with orderOf's ORDER BY and
 * LIMIT/OFFSET. Lookups, deletions and marking done go through the wrapped ReminderBook.
 */
#include "reminders/TodayTasks.h"

#include "core/Formats.h"
#include "core/Settings.h"

#include <QStandardPaths>

namespace ajanda::reminders {

namespace {

// rowid ends each order, so rows equal in the other keys keep insertion order and pages neither
// overlap nor skip rows between offsets.
QString orderOf(TodaySort sort)
{
    switch (sort) {
    case TodaySort::ByDate:
        return QStringLiteral(" ORDER BY tarih, saat, rowid");
    case TodaySort::ByTime:
        return QStringLiteral(" ORDER BY saat, tarih, rowid");
    case TodaySort::ByCategory:
        // COALESCE puts rows with no category together with category 1.
        return QStringLiteral(" ORDER BY COALESCE(kategori, 1), tarih, saat, rowid");
    }
    return QStringLiteral(" ORDER BY tarih, saat, rowid");
}

} // namespace

TodayOptions TodayOptions::fromSettings()
{
    const core::Settings s;
    TodayOptions o;
    // Any stored text other than "0", an empty one included, turns the option on.
    o.allUntilToday = s.text(core::keys::RemindAll).trimmed() != QLatin1String("0");
    o.hideDone = s.text(core::keys::ShowAllDone).trimmed() != QLatin1String("0");
    return o;
}

Filter todayFilter(TodayTab tab, const QDate& today, const TodayOptions& options)
{
    const QDate tomorrow = today.addDays(1);
    Filter f;
    switch (tab) {
    case TodayTab::Today:
        // With allUntilToday the Today tab also holds every earlier row, so it covers what
        // UntilToday shows as well.
        f = options.allUntilToday ? Filter{QStringLiteral("tarih <= ?"), {today}} : Filter::onDate(today);
        break;
    case TodayTab::UntilToday:
        f = {QStringLiteral("tarih < ?"), {today}};
        break;
    case TodayTab::Tomorrow:
        f = Filter::onDate(tomorrow);
        break;
    case TodayTab::Later:
        // With today 15 March: UntilToday is before the 15th, Tomorrow is the 16th, Later is the
        // 17th on.
        f = {QStringLiteral("tarih > ?"), {tomorrow}};
        break;
    case TodayTab::Done:
        // The done tab returns before hideDone is applied; adding notDone to it would leave
        // nothing.
        return Filter::done();
    }
    return options.hideDone ? f.and_(Filter::notDone()) : f;
}

QString todayTabCaption(TodayTab tab)
{
    switch (tab) {
    case TodayTab::Today:
        return QStringLiteral("&Bugün");
    case TodayTab::UntilToday:
        return QStringLiteral("B&ugüne kadar");
    case TodayTab::Tomorrow:
        return QStringLiteral("&Yarın");
    case TodayTab::Later:
        return QStringLiteral("&Diğer");
    case TodayTab::Done:
        return {};
    }
    return {};
}

QString todayTabToolTip(TodayTab tab)
{
    switch (tab) {
    case TodayTab::Today:
        return QStringLiteral("Bugün yapılacak işler");
    case TodayTab::UntilToday:
        return QStringLiteral("Bugüne kadar yapılmamış tüm işler");
    case TodayTab::Tomorrow:
        return QStringLiteral("Yarın yapmanız gereken işler");
    case TodayTab::Later:
        return QStringLiteral("Yarından sonra yapmanız gereken tüm işler");
    case TodayTab::Done:
        return QStringLiteral("Yapıldı olarak imlenen işler");
    }
    return {};
}

QString dateToolTip(const QDate& d)
{
    return longTurkishDate(d) + QStringLiteral(" - Yılın ")
           + QString::number(sundayWeekOfYear(d)) + QStringLiteral(". haftası ") + QString::number(d.dayOfYear())
           + QStringLiteral(". günü...");
}

// ---------------------------------------------------------------- placement

namespace {
// Divides by 15, rounding to nearest for non-negative twips: 4000 gives 267, 3945 gives 263, 2980
// gives 199, 100 gives 7.
constexpr int px(int twips) { return (twips * 2 + 15) / 30; } // rounded, 15 twips to a pixel
} // namespace

QRect todayHomeRect(const QSize& area)
{
    // x lies 267 pixels in from the right and the window is 263 wide, leaving a 4-pixel gap.
    return {area.width() - px(4000), 0, px(3945), px(2980)};
}

QRect todayWideRect(const QSize& area)
{
    // The qMax floors keep the widened window at least the home size on a small area.
    return {0, 0, qMax(px(3945), area.width() - px(100)), qMax(px(2980), area.height() / 2)};
}

QRect todayTallRect(const QSize& area)
{
    return {area.width() - px(4000), 0, px(3945), qMax(px(2980), area.height())};
}

QStringList dateTimeSettingsCommand()
{
    // Tried in this order; the first executable found on the PATH wins.
    static const QList<QStringList> tools = {
        {QStringLiteral("gnome-control-center"), QStringLiteral("datetime")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_clock")},
        {QStringLiteral("kcmshell6"), QStringLiteral("kcm_clock")},
        {QStringLiteral("kcmshell5"), QStringLiteral("clock")},
        {QStringLiteral("cinnamon-settings"), QStringLiteral("calendar")},
        {QStringLiteral("mate-time-admin")},
        {QStringLiteral("time-admin")},
    };
    for (const QStringList& t : tools) {
        const QString exe = QStandardPaths::findExecutable(t.first());
        if (!exe.isEmpty())
            return QStringList{exe} + t.mid(1);
    }
    return {};
}

// ---------------------------------------------------------------- the lists

TodayTasks::TodayTasks(ReminderBook book) : m_book(std::move(book)) {}

TodayTasks::TodayTasks() : TodayTasks(ReminderBook()) {}

QList<Reminder> TodayTasks::page(const Filter& f, TodaySort sort, int offset, int limit, bool* more) const
{
    db::Statement st = m_book.database().prepare(
        QStringLiteral("SELECT ") + kReminderColumns + QStringLiteral(" FROM unutma WHERE ")
        + f.where + orderOf(sort) + QStringLiteral(" LIMIT ? OFFSET ?"));
    // The condition's own values come first, matching the order of the placeholders, then limit +
    // 1 and the offset; the one extra row only tells whether more exist and is not returned.
    st.bind(f.params + QVariantList{limit + 1, offset});
    QList<Reminder> out;
    bool extra = false;
    while (st.next()) {
        // With limit 10 and 11 rows found, ten are returned and more is true; limit 0 returns
        // nothing, and more is true whenever any row matches.
        if (out.size() == limit) {
            extra = true;
            break;
        }
        out << readReminderRow(st);
    }
    // more may be null when the caller does not need it.
    if (more)
        *more = extra;
    return out;
}

bool TodayTasks::anyReminders() const
{
    // Filter::everything has the condition "1", so any row at all counts.
    return m_book.any(Filter::everything());
}

std::optional<Reminder> TodayTasks::find(qint64 rowid) const
{
    return m_book.row(rowid);
}

bool TodayTasks::remove(qint64 rowid) const
{
    return m_book.remove(rowid);
}

bool TodayTasks::markDone(qint64 rowid) const
{
    return m_book.markDone(rowid);
}

} // namespace ajanda::reminders
