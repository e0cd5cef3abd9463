#pragma once

#include "core/SettingKeys.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Opening and closing the working windows of the main program. A window
// kind registers a factory once it exists; the openers check the authority
// flag, then show the window (or bring an open one forward).
namespace ajanda::gui {

using WindowFactory = std::function<QWidget*()>;
// `windowName` is one of the WindowRegistry names.
void registerWindowFactory(const QString& windowName, WindowFactory factory);
bool hasWindowFactory(const QString& windowName);

// The main frame: shows new working windows inside it (an MDI area) and
// presses a window's button on its bar. Until one is set, windows open as
// top-level windows.
void setFrameHost(std::function<void(QWidget*)> host);
void setBarButtonHook(std::function<void(int)> hook);
void setMainFrame(QWidget* frame);
QWidget* mainFrame();

// The opener pattern: when `flagKey` guards the window
// (core::keys::AuthorityOpenFile0 ... AuthorityOpenFile8, AuthorityPassword,
// or nullptr for none) and it is not open yet, asks
// for authority and stops on a refusal; then shows the window, gives it the
// focus, restores it when minimised and presses its bar button (0 = none).
// The window, or nullptr when refused or when no factory is registered.
QWidget* openWindowGuarded(const core::SettingKey* flagKey, const QString& windowName, int barButton,
                           const std::function<void(QWidget*)>& prepare = {});

// One more copy of a kind that may be open several times (it registers
// with WindowRegistry::openedCopy): built by its factory even while others
// are open, shown and focused. No authority question: the caller is a copy
// that is open already.
QWidget* openAnotherWindow(const QString& windowName);

QWidget* openSettings();
QWidget* openReports();
QWidget* openReminders();
QWidget* openAccounts();
QWidget* openCalendar();
// The dialing window; a number goes into its number box (its numarayaz).
QWidget* openDialer(const QString& number = {});
QWidget* openTodayList();
// The reports window on one of its pages (0 addresses ... 10 reminders, its
// sayfasec), for the report buttons of other windows.
QWidget* openReportsPage(int page);
// The settings window on one of its pages (its sayfasec: "guvenlik",
// "yetkiler", "ozel", "asistan", "telefon", "zarf", "etiket", "hatirlat",
// "yedek").
QWidget* openSettingsPage(const QString& page);

// Closes every open working window, in this order: items and stocks, rates,
// area codes, secret information, reminders, calendar, cash box, calculator,
// accounts, today's work, the analysis and world-clock windows (any other
// open window), address book, reports, settings, about, reminder alert,
// authority dialog, telephone, internet address bank. No closing effects.
void closeAllWindows();
// The names in that order; "*" stands for every window not named.
const QStringList& closingOrder();

} // namespace ajanda::gui
