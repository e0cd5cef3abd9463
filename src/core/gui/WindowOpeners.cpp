/*
 * Keeps a name-to-factory table and three hooks (frame host, bar-button hook, main frame) in
 * function-local statics, and opens and closes working windows through WindowRegistry.
 * openWindowGuarded asks for authority, reuses the window the registry already holds or builds one
 * through buildWindow, then shows and raises its frame (the MDI subwindow when there is one), runs
 * an optional prepare step and presses a bar button. openAnotherWindow always builds a new copy
 * and asks no authority question. closeAllWindows walks closingOrder, where "*" expands to every
 * open name the list does not contain. Factories and hooks must be set before the openers can
 * build windows or hand them to the frame.
 */
#include "core/gui/WindowOpeners.h"

#include "core/Authority.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/widgets/ActionRunner.h"

#include <QGuiApplication>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace ajanda::gui {

using core::WindowRegistry;

namespace {

// Function-local statics are built on first use, so registration from any file works whatever the
// order of static initialisation.
QHash<QString, WindowFactory>& factories()
{
    static QHash<QString, WindowFactory> f;
    return f;
}
std::function<void(QWidget*)>& host()
{
    static std::function<void(QWidget*)> h;
    return h;
}
std::function<void(int)>& barHook()
{
    static std::function<void(int)> h;
    return h;
}
// A QPointer, so mainFrame() returns nullptr once the frame widget has been destroyed instead of a
// dangling pointer.
QPointer<QWidget>& frame()
{
    static QPointer<QWidget> f;
    return f;
}

// A widget placed in an MDI area sits inside a QMdiSubWindow, and that subwindow is what must be
// restored, raised or closed; a widget with no such parent is its own frame.
QWidget* frameOf(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    return w;
}

// Builds a window of `windowName` by its factory and hands it to the frame;
// nullptr when there is no factory or the window cannot be built.
QWidget* buildWindow(const QString& windowName, std::optional<WaitCursor>& busy)
{
    WindowRegistry& reg = WindowRegistry::instance();
    const auto it = factories().constFind(windowName);
    // A name registered with an empty factory is treated like an unregistered one here, although
    // hasWindowFactory still reports it as present.
    if (it == factories().constEnd() || !*it)
        return nullptr;
    // A window that cannot be built (its file locked or damaged while
    // it reads its first rows) is told in the numbered message; the
    // main window goes on without it.
    const WindowFactory& factory = *it;
    // `busy` is taken by reference so the handler can drop the wait cursor before the error
    // message appears.
    const ActionRunner guarded([&busy](const db::DbError& e) {
        busy.reset(); // the message is read with the normal pointer
        showActionError(e);
    });
    QWidget* w = nullptr;
    // A failed run and a factory that returns nullptr end the same way, so callers need only one
    // null check.
    if (!guarded([&] { w = factory(); }) || !w)
        return nullptr;
    // Windows that add themselves to the registry while they are built are already listed; any
    // other window is recorded here, so later window() lookups and closeAllWindows find it.
    if (!reg.windows(windowName).contains(w))
        reg.openedCopy(windowName, w); // a window that does not register itself
    // The host is called only after the window is registered; with no host set, the window is not
    // handed to any frame.
    if (host())
        host()(w);
    return w;
}

void showAndFocus(QWidget* w)
{
    QWidget* f = frameOf(w);
    // showNormal() for a minimised frame, because show() alone would leave it minimised.
    if (f->isMinimized())
        f->showNormal();
    else
        f->show();
    w->show();
    w->update();
    f->raise();
    f->activateWindow();
    w->setFocus();
}

} // namespace

QWidget* openAnotherWindow(const QString& windowName)
{
    // Built in place at once, so the cursor shows for the whole build; it is an optional so
    // buildWindow can reset it early on an error.
    std::optional<WaitCursor> busy(std::in_place);
    QWidget* w = buildWindow(windowName, busy);
    if (w)
        showAndFocus(w);
    return w;
}

void registerWindowFactory(const QString& windowName, WindowFactory factory)
{
    factories().insert(windowName, std::move(factory));
}

bool hasWindowFactory(const QString& windowName) { return factories().contains(windowName); }

void setFrameHost(std::function<void(QWidget*)> h) { host() = std::move(h); }
void setBarButtonHook(std::function<void(int)> hook) { barHook() = std::move(hook); }
void setMainFrame(QWidget* f) { frame() = f; }
QWidget* mainFrame() { return frame().data(); }

QWidget* openWindowGuarded(const core::SettingKey* flagKey, const QString& windowName, int barButton,
                           const std::function<void(QWidget*)>& prepare)
{
    // The authority check comes first, so a refusal returns nullptr before any cursor change or
    // window lookup.
    if (!core::authorizeWindow(flagKey, windowName))
        return nullptr;
    std::optional<WaitCursor> busy(std::in_place);
    WindowRegistry& reg = WindowRegistry::instance();
    // An open window of this name is reused; a new one is built only when the registry holds none.
    auto* w = qobject_cast<QWidget*>(reg.window(windowName));
    if (!w) {
        w = buildWindow(windowName, busy);
        if (!w)
            return nullptr;
    }
    QWidget* f = frameOf(w);
    if (f->isMinimized())
        f->showNormal();
    else
        f->show();
    w->show();
    // `prepare` runs on both reused and newly built windows, after show() and before focus is
    // given.
    if (prepare)
        prepare(w);
    w->update();
    f->raise();
    f->activateWindow();
    w->setFocus();
    // 0 or any negative value presses no button, and nothing is pressed when no hook is set.
    if (barButton > 0 && barHook())
        barHook()(barButton);
    return w;
}

// Each opener pairs an authority key, a registry name and a bar button number.
QWidget* openSettings()
{
    return openWindowGuarded(&core::keys::AuthorityPassword, QString::fromLatin1(WindowRegistry::Settings), 16);
}
QWidget* openReports()
{
    return openWindowGuarded(&core::keys::AuthorityOpenFile1, QString::fromLatin1(WindowRegistry::Reports), 7);
}
QWidget* openReminders()
{
    return openWindowGuarded(&core::keys::AuthorityOpenFile5, QString::fromLatin1(WindowRegistry::Reminders), 2);
}
QWidget* openAccounts()
{
    return openWindowGuarded(&core::keys::AuthorityOpenFile3, QString::fromLatin1(WindowRegistry::Accounts), 3);
}
// An empty `{}` key converts to nullptr, so the calendar, dialer and today-list openers never ask
// for authority.
QWidget* openCalendar() { return openWindowGuarded({}, QString::fromLatin1(WindowRegistry::Calendar), 10); }
QWidget* openDialer(const QString& number)
{
    return openWindowGuarded({}, QString::fromLatin1(WindowRegistry::Dialer), 9, [number](QWidget*) {
        // An empty number leaves the dialer as it was; the call goes to the window through the
        // registry by name, not through the widget pointer passed in.
        if (!number.isEmpty())
            WindowRegistry::instance().call(QString::fromLatin1(WindowRegistry::Dialer), "numarayaz", {number});
    });
}
QWidget* openTodayList() { return openWindowGuarded({}, QString::fromLatin1(WindowRegistry::TodayList), 0); }
QWidget* openReportsPage(int page)
{
    return openWindowGuarded(&core::keys::AuthorityOpenFile1, QString::fromLatin1(WindowRegistry::Reports), 7,
                             [page](QWidget*) {
                                 WindowRegistry::instance().call(QString::fromLatin1(WindowRegistry::Reports),
                                                                 "sayfasec", {page});
                             });
}
QWidget* openSettingsPage(const QString& page)
{
    return openWindowGuarded(&core::keys::AuthorityPassword, QString::fromLatin1(WindowRegistry::Settings), 16,
                             [page](QWidget*) {
                                 WindowRegistry::instance().call(QString::fromLatin1(WindowRegistry::Settings),
                                                                 "sayfasec", {page});
                             });
}

// Names close in list order; "*" marks the point where every open window not named in the list is
// closed.
const QStringList& closingOrder()
{
    static const QStringList order = {
        QString::fromLatin1(WindowRegistry::Stocks),        QString::fromLatin1(WindowRegistry::Rates),
        QString::fromLatin1(WindowRegistry::AreaCodes),     QString::fromLatin1(WindowRegistry::Secret),
        QString::fromLatin1(WindowRegistry::Reminders),     QString::fromLatin1(WindowRegistry::Calendar),
        QString::fromLatin1(WindowRegistry::CashBox),       QString::fromLatin1(WindowRegistry::Calculator),
        QString::fromLatin1(WindowRegistry::Accounts),      QString::fromLatin1(WindowRegistry::TodayList),
        QStringLiteral("*"),
        QString::fromLatin1(WindowRegistry::AddressBook),   QString::fromLatin1(WindowRegistry::Reports),
        QString::fromLatin1(WindowRegistry::Settings),      QString::fromLatin1(WindowRegistry::About),
        QString::fromLatin1(WindowRegistry::ReminderAlert), QString::fromLatin1(WindowRegistry::Authority),
        QString::fromLatin1(WindowRegistry::Dialer),        QString::fromLatin1(WindowRegistry::UrlBank),
    };
    return order;
}

namespace {
// Closes every registered copy of one window kind and removes each one from the registry that the
// close did not already remove.
void closeNamed(const QString& name)
{
    WindowRegistry& reg = WindowRegistry::instance();
    // Every copy of a kind that may be open several times.
    for (QObject* o : reg.windows(name)) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
            // The guard turns null if close() deletes the widget, so the check below never touches
            // a destroyed object.
            QPointer<QWidget> guard(w);
            frameOf(w)->close();
            // A window that is gone or hidden is closed, whether or not it
            // cleared its own flag.
            if (!guard || !guard->isVisible())
                reg.closed(name, o);
        } else {
            // A registry entry that is not a widget has nothing to close and is only removed.
            reg.closed(name, o);
        }
    }
}
} // namespace

void closeAllWindows()
{
    // Held for the whole loop, so every close runs under the suppressor.
    EffectSuppressor noEffects;
    WindowRegistry& reg = WindowRegistry::instance();
    for (const QString& name : closingOrder()) {
        if (name != QLatin1String("*")) {
            closeNamed(name);
            continue;
        }
        // The open names are read only when "*" is reached, so windows closed earlier are no
        // longer in the list; sorting gives the remaining ones a fixed order.
        QStringList others = reg.openNames();
        others.sort();
        // Names that are in closingOrder are skipped here because they close in their own place in
        // the list.
        for (const QString& other : others)
            if (!closingOrder().contains(other))
                closeNamed(other);
    }
}

} // namespace ajanda::gui
