// The modem link against a fake modem on a pseudo-terminal: the bytes it
// receives, and what each answer (or silence) leaves behind.

#include "contacts/Modem.h"
#include "contacts/Telephone.h"
#include "core/Settings.h"
#include "support/AgendaFixture.h"

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace ajanda;
using namespace ajanda::contacts;

namespace {

// A modem that answers each command ending in CR with `reply` (nothing
// when empty), and keeps every byte it received.
class FakeModem : public QObject {
public:
    FakeModem()
    {
        // On any failure to open, grant or unlock the master, the constructor returns early with
        // an empty path, so ok() is false and the test stops at its QVERIFY.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open so that the master never sees a hang-up between calls.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        // Raw mode on the slave keeps CR from being turned into newline and turns echo off, so the
        // fake sees the exact bytes and finds each '\r'.
        termios t{};
        if (m_slave >= 0 && ::tcgetattr(m_slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_slave, TCSANOW, &t);
        }
        // Whenever the link writes to the slave, the master becomes readable and readSome runs
        // from the event loop.
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readSome(); });
    }
    ~FakeModem() override
    {
        // The notifier goes first so it is not watching a descriptor that is already closed.
        m_notifier.reset();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    bool ok() const { return !m_path.isEmpty() && m_slave >= 0; }
    QString path() const { return m_path; }
    QByteArray received;
    QByteArray reply;

private:
    // Drains all waiting bytes into received and m_pending, then answers once per CR found, so a
    // command split over several reads is answered only when its CR arrives. An empty reply sends
    // nothing, which is how the silence case produces a timeout.
    void readSome()
    {
        char buf[256];
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            received.append(buf, int(n));
            m_pending.append(buf, int(n));
        }
        while (m_pending.contains('\r')) {
            m_pending = m_pending.mid(m_pending.indexOf('\r') + 1);
            if (!reply.isEmpty()) {
                const QByteArray out = "\r\n" + reply + "\r\n";
                [[maybe_unused]] const ssize_t w = ::write(m_master, out.constData(), size_t(out.size()));
            }
        }
    }
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace

class TestModem : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

    // Every port number on a device that does not exist, port `n` on the fake.
    static void usePort(int n, const QString& path)
    {
        core::Settings s;
        QList<QPair<QString, QString>> v;
        for (int i = 1; i <= 24; ++i)
            v.append({QStringLiteral("device%1").arg(i), i == n ? path : QStringLiteral("/nonexistent/tty%1").arg(i)});
        s.setValues(QStringLiteral("commport"), v);
        s.set(core::keys::CommPort, n);
    }

private Q_SLOTS:
    // Each test gets a new fixture, so settings written by one test do not reach the next.
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    void settingsText()
    {
        core::Settings s;
        // The text is baud, first letter of parity, data bits and stop bits; parsing "2400,O,7,2"
        // goes the other way. Without a stored device, port n maps to /dev/ttyS(n-1); a stored
        // deviceN overrides it.
        QCOMPARE(portSettingsText(s), QStringLiteral("9600,N,8,1"));
        s.set(core::keys::ModemParity, QStringLiteral("Even"));
        s.set(core::keys::ModemBaudRate, 19200);
        QCOMPARE(portSettingsText(s), QStringLiteral("19200,E,8,1"));
        const PortSettings ps = parsePortSettings(QStringLiteral("2400,O,7,2"));
        QCOMPARE(ps.baud, 2400);
        QCOMPARE(ps.parity, QSerialPort::OddParity);
        QCOMPARE(ps.dataBits, QSerialPort::Data7);
        QCOMPARE(ps.stopBits, QSerialPort::TwoStop);
        QCOMPARE(devicePath(s, 3), QStringLiteral("/dev/ttyS2"));
        QCOMPARE(devicePath(s, 20), QStringLiteral("/dev/ttyS19"));
        s.setValue(QStringLiteral("commport"), QStringLiteral("device3"), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(devicePath(s, 3), QStringLiteral("/dev/ttyUSB0"));
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<ModemLink::Result>("result");
        QTest::newRow("OK") << QByteArray("OK") << ModemLink::Result::Ok;
        QTest::newRow("ERROR") << QByteArray("ERROR") << ModemLink::Result::Error;
        QTest::newRow("NO DIALTONE") << QByteArray("NO DIALTONE") << ModemLink::Result::NoDialtone;
        QTest::newRow("BUSY") << QByteArray("BUSY") << ModemLink::Result::Busy;
        QTest::newRow("silence") << QByteArray() << ModemLink::Result::TimedOut;
    }
    // The exact command reaches the modem; only OK keeps the port open, and
    // a hang-up sends ATH. Any other answer or silence closes the port and
    // lets the next dial start.
    void answers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(ModemLink::Result, result);
        FakeModem modem;
        QVERIFY(modem.ok());
        modem.reply = reply;
        usePort(2, modem.path());
        ModemLink link;
        // A 500 ms timeout makes the silence row finish well inside the 5 s wait.
        link.setTimeout(500);
        QSignalSpy done(&link, &ModemLink::finished);
        const QByteArray cmd = dialCommand(QStringLiteral("4441234"), QStringLiteral("0"));
        QVERIFY(link.dial(2, cmd));
        QVERIFY(link.waiting());
        QVERIFY(!link.dial(2, cmd)); // no second dial inside the first
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().first().value<ModemLink::Result>(), result);
        QVERIFY(!link.waiting());
        // The dial command puts the prefix and a comma before the number and ends with ";" and CR.
        QCOMPARE(modem.received.left(cmd.size()), QByteArray("ATDT0,4441234;\r"));
        if (result == ModemLink::Result::Ok) {
            QVERIFY(link.connected());
            link.hangUp();
            QVERIFY(!link.connected());
            // QTRY keeps polling because the ATH bytes reach the fake only through the event loop.
            QTRY_COMPARE(modem.received, QByteArray("ATDT0,4441234;\rATH\r"));
        } else {
            QVERIFY(!link.connected());
            QTRY_VERIFY(modem.received.endsWith("ATH\r"));
            QVERIFY(!ModemLink::resultMessage(result).isEmpty());
            // The port is free again: a new dial goes out.
            modem.received.clear();
            modem.reply = "OK";
            QVERIFY(link.dial(2, dialCommand(QStringLiteral("112"), {})));
            QVERIFY(done.wait(5000));
            QCOMPARE(done.last().first().value<ModemLink::Result>(), ModemLink::Result::Ok);
            QCOMPARE(modem.received, QByteArray("ATDT112;\r"));
        }
    }

    void portThatCannotOpen()
    {
        usePort(5, QStringLiteral("/nonexistent/ttyX"));
        ModemLink link;
        QSignalSpy done(&link, &ModemLink::finished);
        // A device that cannot open makes dial fail at once with an error text and no finished
        // signal.
        QVERIFY(!link.dial(5, dialCommand(QStringLiteral("1"), {})));
        QVERIFY(!link.waiting());
        QVERIFY(!link.lastError().isEmpty());
        QCOMPARE(done.size(), 0);
    }

    // Ports that cannot open are passed over; a silent port times out; the
    // first that answers is stored. No answer anywhere gives 0.
    void detection()
    {
        // Port 4 goes to a fake that never answers and port 17 to one that replies OK; every other
        // port cannot open. The 200 ms probe timeout keeps the silent port short.
        FakeModem silent;
        FakeModem modem;
        QVERIFY(silent.ok() && modem.ok());
        modem.reply = "OK";
        usePort(17, modem.path());
        core::Settings().setValue(QStringLiteral("commport"), QStringLiteral("device4"), silent.path());
        ModemLink link;
        link.setProbeTimeout(200);
        QSignalSpy found(&link, &ModemLink::detected);
        QVERIFY(link.detect());
        QVERIFY(found.wait(10000));
        QCOMPARE(found.first().first().toInt(), 17);
        QCOMPARE(core::Settings().integer(core::keys::CommPort), 17);
        // Each port that opens receives the probe "AT1;" and then ATH.
        QCOMPARE(silent.received, QByteArray("AT1;\rATH\r"));
        QTRY_COMPARE(modem.received, QByteArray("AT1;\rATH\r"));

        // Pointing all 24 devices at missing paths leaves nothing that can answer, so detection
        // reports port 0.
        usePort(1, QStringLiteral("/nonexistent/tty"));
        QVERIFY(link.detect());
        QVERIFY(found.wait(10000));
        QCOMPARE(found.last().first().toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestModem)
#include "test_modem.moc"
