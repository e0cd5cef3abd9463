#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace ajanda::core {

// Keeps each working window's open flag. A window registers itself when it
// loads and unregisters when it unloads. The main window and its pop-up
// menus reach an open window's named procedures (gidermenu1, Agelir, ...)
// through call(), which does nothing while the window is closed; changes to
// the agenda reach windows through AgendaEvents, never by name. Named
// procedures are public slots or Q_INVOKABLE methods of the window.
//
// A call to an open window that has no such procedure (a misspelt name,
// arguments it does not take) is a programming fault: it is logged with
// qCritical, asserts in debug builds, and throws MissingProcedure while the
// registry is strict (tests switch that on, so such a call fails the test).
//
// Some kinds may be open several times at once (the analysis windows): each
// copy registers under the kind's name with openedCopy(). A call by name
// reaches every open copy, window() gives the first one opened, and the kind
// counts as open until its last copy closes.
class WindowRegistry {
public:
    // Window names used across the program.
    static constexpr const char* Stocks = "stoklar";       // items and stocks
    static constexpr const char* Rates = "kurlar";
    static constexpr const char* AreaCodes = "alankodlari";
    static constexpr const char* Secret = "gizli";
    static constexpr const char* Reminders = "hatirlat";
    static constexpr const char* Calendar = "takvim";
    static constexpr const char* CashBox = "kasa";
    static constexpr const char* Calculator = "hesapmakinesi";
    static constexpr const char* Accounts = "hesaplar";
    static constexpr const char* TodayList = "bugun";
    static constexpr const char* AddressBook = "adres";
    static constexpr const char* Reports = "raporlar";
    static constexpr const char* Settings = "ayarlar";
    static constexpr const char* About = "hakkinda";
    static constexpr const char* ReminderAlert = "uyari";
    static constexpr const char* Authority = "yetki";
    static constexpr const char* Dialer = "telefon";
    static constexpr const char* UrlBank = "urlbank";
    static constexpr const char* ReportPreview = "raporonizleme"; // every report preview, several at once

    static WindowRegistry& instance();

    void opened(const QString& name, QObject* window);      // the one window of `name`
    void openedCopy(const QString& name, QObject* window);  // one more copy of kind `name`
    void closed(const QString& name);                       // every window of `name`
    void closed(const QString& name, const QObject* window); // that window only
    bool isOpen(const QString& name) const;  // windowOpenFlag
    QObject* window(const QString& name) const;
    QList<QObject*> windows(const QString& name) const; // every open copy, first opened first
    template <class T> T* find(const QString& name) const { return qobject_cast<T*>(window(name)); }
    QStringList openNames() const;

    // Calls a named procedure of every open window of `name`; false when
    // none is open.
    bool call(const QString& name, const char* procedure, const QVariantList& args = {}) const;
    // True when `window` has a public procedure of that name taking `args`.
    static bool hasProcedure(const QObject* window, const char* procedure, const QVariantList& args = {});

    // What a strict registry throws for a call to a missing procedure.
    struct MissingProcedure : std::logic_error {
        using std::logic_error::logic_error;
    };
    void setStrict(bool on) { m_strict = on; } // tests
    bool strict() const { return m_strict; }

    void clear(); // tests

private:
    bool callOne(const QString& name, QObject* w, const char* procedure, const QVariantList& args) const;

    QHash<QString, QList<QPointer<QObject>>> m_open;
    bool m_strict = false;
};

// A window's entry in the registry for as long as it is open: open() when
// the window loads, release() when it closes (and at the latest when the
// window goes). Releases only its own entry, never a newer window's.
class WindowRegistration {
public:
    WindowRegistration() = default;
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;
    ~WindowRegistration() { release(); }

    void open(const QString& name, QObject* window);
    void openCopy(const QString& name, QObject* window); // a kind with several copies
    void release();
    bool isOpen() const { return !m_name.isEmpty(); }

private:
    QString m_name;
    QPointer<QObject> m_window;
};

} // namespace ajanda::core
