// The desktop notification of a reminder alarm, against a stand-in
// notification service on a private session bus of its own (a dbus-daemon
// started for this test): what it is sent, the routes when the service or
// the tray is missing, and one notification per due minute from the alarm.

#include "core/Clock.h"
#include "reminders/Alarms.h"
#include "reminders/Notifier.h"
#include "support/AgendaFixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <optional>

using namespace ajanda;
using namespace ajanda::reminders;

// What the stand-in service was sent.
class StandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Checks how Notifier::notify delivers a notice: to the org.freedesktop.Notifications service,
    // else to a tray callback, else nowhere. It also checks that AlarmWatch ticks lead to one
    // notification per due minute. initTestCase starts a private dbus-daemon and points
    // DBUS_SESSION_BUS_ADDRESS at it. StandIn is exported on a second, named connection to that
    // bus under Notifier::Service and Notifier::Path, so Notifier's calls on the default session
    // connection reach Notify, which records them. init clears the records and registers the
    // service; cleanup unregisters it if still up and clears the tray callback.
    struct Call {
        QString app, icon, summary, body;
    };
    // Appended in arrival order; cleared by init.
    QList<Call> calls;

public Q_SLOTS:
    // Has the Notify signature of the desktop notifications specification; returns the number of
    // calls so far as the id, so each id is distinct and nonzero.
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(replaces);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        calls << Call{app, icon, summary, body};
        return uint(calls.size());
    }
    // Only used as the ping in oneNotificationPerDueMinute.
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

class TestNotifier : public QObject {
    Q_OBJECT

    QProcess daemon;
    StandIn standIn;
    // Lets cleanup skip unregistering when a test already stopped the service.
    bool serviceUp = false;

    static QDBusConnection standInBus()
    {
        // A connection named "standin", apart from the default session connection; calling this
        // again returns the same open connection.
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("standin"));
    }
    void startService()
    {
        QDBusConnection bus = standInBus();
        // ExportAllSlots exposes Notify and GetCapabilities.
        QVERIFY(bus.registerObject(QLatin1String(Notifier::Path), &standIn, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QLatin1String(Notifier::Service)));
        serviceUp = true;
    }
    void stopService()
    {
        QDBusConnection bus = standInBus();
        bus.unregisterService(QLatin1String(Notifier::Service));
        bus.unregisterObject(QLatin1String(Notifier::Path));
        serviceUp = false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A bus of our own: nothing reaches the desktop of whoever runs the
        // tests, and the stand-in cannot clash with a real service.
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (exe.isEmpty())
            QSKIP("dbus-daemon is not installed");
        daemon.setProgram(exe);
        // --print-address writes the bus address on stdout ending in a newline; --nofork keeps the
        // daemon as this child so terminate() reaches it.
        daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        daemon.start();
        if (!daemon.waitForStarted())
            QSKIP("dbus-daemon does not start");
        QByteArray address;
        // Reads until the line is complete, waiting at most 10 s for each chunk.
        while (!address.contains('\n') && daemon.waitForReadyRead(10000))
            address += daemon.readAllStandardOutput();
        address = address.trimmed();
        if (address.isEmpty())
            QSKIP("dbus-daemon gave no address");
        // Set before the first sessionBus() call, which connects to the address found in this
        // variable.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(standInBus().isConnected());
    }
    void cleanupTestCase()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            // Waits at most 5 s for the daemon to exit.
            daemon.waitForFinished(5000);
        }
    }
    void init()
    {
        standIn.calls.clear();
        startService();
    }
    void cleanup()
    {
        if (serviceUp)
            stopService();
        // An empty callback means no tray; withoutTheServiceTheTrayOrNothing starts from that
        // state.
        Notifier::setTrayMessage({});
    }

    void theServiceGetsSummaryAndBody()
    {
        QVERIFY(Notifier::serviceAvailable());
        Reminder a, b;
        a.saat = QStringLiteral("14:30");
        a.notlar = QStringLiteral("Ahmet'i ara");
        b.saat = QStringLiteral("14:30");
        b.notlar = QStringLiteral("Faturayı öde");
        QCOMPARE(Notifier::notify(noticeFor({a, b})), NoticeRoute::Service);
        // Delivery goes through the event loop, so QTRY waits for it.
        QTRY_COMPARE(standIn.calls.size(), 1);
        QCOMPARE(standIn.calls.first().summary, QStringLiteral("Yapmanız gereken iş var..."));
        // Each reminder becomes "saat - notlar", one per line.
        QCOMPARE(standIn.calls.first().body, QStringLiteral("14:30 - Ahmet'i ara\n14:30 - Faturayı öde"));
        QCOMPARE(standIn.calls.first().app, QStringLiteral("Zeltrano Ajanda"));
    }

    void withoutTheServiceTheTrayOrNothing()
    {
        // Stopped in the test; serviceUp turns false so cleanup does not repeat it.
        stopService();
        QVERIFY(!Notifier::serviceAvailable());
        const Notice n{QStringLiteral("Yapmanız gereken iş var..."), QStringLiteral("09:00 - x")};
        QCOMPARE(Notifier::notify(n), NoticeRoute::None); // no tray either: silence
        QList<Notice> tray;
        Notifier::setTrayMessage([&](const Notice& x) {
            tray << x;
            return true;
        });
        QCOMPARE(Notifier::notify(n), NoticeRoute::Tray);
        QCOMPARE(tray.size(), 1);
        QCOMPARE(tray.first().body, n.body);
        // A tray that cannot show it, or that throws, is silence as well.
        Notifier::setTrayMessage([](const Notice&) { return false; });
        QCOMPARE(Notifier::notify(n), NoticeRoute::None);
        Notifier::setTrayMessage([](const Notice&) -> bool { throw std::runtime_error("tray gone"); });
        QCOMPARE(Notifier::notify(n), NoticeRoute::None);
        QVERIFY(standIn.calls.isEmpty());
    }

    void theServiceWinsOverTheTray()
    {
        bool trayUsed = false;
        // Marks use and reports success; with the service answering it must stay unused.
        Notifier::setTrayMessage([&](const Notice&) { return trayUsed = true; });
        QCOMPARE(Notifier::notify({QStringLiteral("s"), QStringLiteral("b")}), NoticeRoute::Service);
        QTRY_COMPARE(standIn.calls.size(), 1);
        QVERIFY(!trayUsed);
    }

    void oneNotificationPerDueMinute()
    {
        testkit::AgendaFixture::Options o;
        o.now = QDateTime(QDate(2026, 3, 12), QTime(14, 30, 0));
        testkit::AgendaFixture fx(std::move(o));
        // Two rows due at 14:30 and one at 14:31, all category 1.
        for (const char* t : {"14:30", "14:30", "14:31"})
            fx.db().execute(
                QStringLiteral("INSERT INTO unutma (tarih, saat, notlar, birlestir, kategori) VALUES (?, ?, ?, ?, 1)"),
                QVariantList{QDate(2026, 3, 12), QString::fromLatin1(t), QString(QStringLiteral("iş ") + QString::fromLatin1(t)),
                             QStringLiteral("iş")});
        AlarmWatch watch([&] { return ReminderBook(fx.db()); });
        int alerts = 0;
        watch.setAlertHandler([&](const DueMinute&) { ++alerts; });
        // Seconds 00 to 05 of two minutes: twelve alerting ticks.
        for (int minute = 0; minute < 2; ++minute) {
            core::Clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(14, 30 + minute, 0)));
            // Eight ticks a second apart per minute; only those at seconds 0 to 5 alert, so 6 per
            // minute.
            for (int s = 0; s < 8; ++s) {
                watch.tick(TickSource::MainTimer);
                core::Clock::advance(1000);
            }
        }
        QCOMPARE(alerts, 12);
        // Twelve alerts but two notifications: one per due minute, the two 14:30 rows sharing one
        // body.
        QTRY_COMPARE(standIn.calls.size(), 2);
        QCOMPARE(standIn.calls.at(0).body, QStringLiteral("14:30 - iş 14:30\n14:30 - iş 14:30"));
        QCOMPARE(standIn.calls.at(1).body, QStringLiteral("14:31 - iş 14:31"));
        // A round trip after them: every notice sent before it has arrived.
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            QLatin1String(Notifier::Service), QLatin1String(Notifier::Path), QLatin1String(Notifier::Service),
            QStringLiteral("GetCapabilities"));
        // BlockWithGui keeps the event loop running, so StandIn in this same process can answer.
        QCOMPARE(QDBusConnection::sessionBus().call(ping, QDBus::BlockWithGui).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(standIn.calls.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestNotifier)
#include "test_notifier.moc"
