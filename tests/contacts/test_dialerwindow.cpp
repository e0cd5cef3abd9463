// The telephone codes window: fixed-width lines from the shipped files, a
// chosen line in the box above its list, a missing file leaving its list
// empty, Esc closing it.

#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/AreaCodesWindow.h"
#include "contacts/gui/DialerWindow.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "support/AgendaFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTreeWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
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
    // If opening, granting or unlocking the pseudo-terminal fails, construction stops early; the
    // path stays empty, and ok() is false.
    FakeModem()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        // This slave path is the port the dialer opens.
        m_path = QString::fromLocal8Bit(::ptsname(m_master));
        // Held open so that the master never sees a hang-up between calls.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        // Raw mode turns off echo and CR translation, so the dialer's bytes reach the master
        // unchanged and nothing is echoed back to the dialer.
        termios t{};
        if (m_slave >= 0 && ::tcgetattr(m_slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_slave, TCSANOW, &t);
        }
        // The notifier fires whenever the dialer has written to the slave.
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readSome(); });
    }
    ~FakeModem() override
    {
        // The notifier goes before the descriptor it watches is closed.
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
    void readSome()
    {
        char buf[256];
        for (;;) {
            // The loop stops on end of data or on -1 once the non-blocking read has nothing left.
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            received.append(buf, int(n));
            m_pending.append(buf, int(n));
        }
        // Each CR gets one reply. For example, "ATDT...;\rATH\r" gives two replies, and bytes
        // after the last CR wait in m_pending.
        while (m_pending.contains('\r')) {
            m_pending = m_pending.mid(m_pending.indexOf('\r') + 1);
            if (!reply.isEmpty()) {
                // The reply is framed by CR LF on both sides.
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

namespace {

void usePort(const QString& path)
{
    core::Settings s;
    // The path is stored as "device2" in the "commport" group, and port 2 is selected, so the
    // dialer opens the fake modem.
    s.setValue(QStringLiteral("commport"), QStringLiteral("device2"), path);
    s.set(core::keys::CommPort, 2);
}

} // namespace

class TestDialerWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

private Q_SLOTS:
    // Each test function gets a fresh fixture, built before it and dropped after it.
    void init() { fx.emplace(); }
    void cleanup() { fx.reset(); }

    // What the modem receives for a typed number and the window's state
    // after each answer or silence.
    void dialAndAnswers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("connected");
        // Only the OK row counts as connected; error answers and silence do not.
        QTest::newRow("OK") << QByteArray("OK") << true;
        QTest::newRow("ERROR") << QByteArray("ERROR") << false;
        QTest::newRow("NO DIALTONE") << QByteArray("NO DIALTONE") << false;
        QTest::newRow("BUSY") << QByteArray("BUSY") << false;
        QTest::newRow("silence") << QByteArray() << false;
    }
    void dialAndAnswers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, connected);
        FakeModem modem;
        QVERIFY(modem.ok());
        modem.reply = reply;
        usePort(modem.path());
        // "0" is sent before the number followed by a comma, as the expected "ATDT0,4441234;"
        // shows.
        core::Settings().set(core::keys::CommOut, QStringLiteral("0"));
        DialerWindow w;
        // The window lives on the stack, so closing it must not delete it.
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        // A short timeout lets the silence row finish well within the 5 second wait.
        w.modem().setTimeout(400);
        w.show();
        QSignalSpy done(&w.modem(), &ModemLink::finished);
        w.numarayaz(QStringLiteral("4441234"));
        w.teldevam();
        // While a call is pending, dialing again and editing the number are blocked.
        QVERIFY(!w.dialButton()->isEnabled());
        QVERIFY(!w.numberBox()->isEnabled());
        QVERIFY(done.wait(5000));
        // The bytes reach the fake modem through the event loop, so the check is retried.
        QTRY_VERIFY(modem.received.startsWith("ATDT0,4441234;\r"));
        // The number is kept for redial and as the last one dialed, whatever the answer was.
        QCOMPARE(redialNumbers(core::Settings()), QStringList{QStringLiteral("4441234")});
        QCOMPARE(lastDialed(), QStringLiteral("4441234"));
        if (connected) {
            QCOMPARE(w.statusLabel()->text(), QStringLiteral("Telefon aranıyor... Lütfen ahizeyi kaldırın..."));
            QVERIFY(w.hangUpButton()->isEnabled());
            QVERIFY(!w.dialButton()->isEnabled());
            w.kes();
            // Hanging up adds exactly "ATH\r" after the dial command.
            QTRY_COMPARE(modem.received, QByteArray("ATDT0,4441234;\rATH\r"));
        } else {
            QVERIFY(!fx->messages().lastText().isEmpty());
            // A failed call also ends by hanging up.
            QTRY_VERIFY(modem.received.endsWith("ATH\r"));
        }
        // Both paths end in the same ready state.
        QCOMPARE(w.statusLabel()->text(), QStringLiteral("Telefon arama hazır..."));
        QVERIFY(w.dialButton()->isEnabled());
        QVERIFY(w.numberBox()->isEnabled());
        QVERIFY(!w.hangUpButton()->isEnabled());
        QVERIFY(!w.modem().connected());
    }

    // Refused numbers never reach the port nor the redial list.
    void refusedNumbers()
    {
        FakeModem modem;
        QVERIFY(modem.ok());
        modem.reply = "OK";
        usePort(modem.path());
        DialerWindow w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        // A number holding ";" and letters is refused before any byte is written.
        w.numarayaz(QStringLiteral("123;ATZ"));
        w.teldevam();
        QVERIFY(!w.modem().waiting());
        QVERIFY(fx->messages().lastText().contains(QStringLiteral("çevrilemeyen")));
        // An outside-line prefix holding "&F" makes even a plain number refused.
        core::Settings().set(core::keys::CommOut, QStringLiteral("9&F"));
        w.numarayaz(QStringLiteral("123"));
        w.teldevam();
        QVERIFY(!w.modem().waiting());
        // The short wait gives any stray bytes time to arrive.
        QTest::qWait(50);
        QVERIFY(modem.received.isEmpty());
        QVERIFY(redialNumbers(core::Settings()).isEmpty());
    }

    // A protected speed-dial number is dialed once, never shown nor kept.
    void protectedSpeedDial()
    {
        FakeModem modem;
        QVERIFY(modem.ok());
        modem.reply = "OK";
        usePort(modem.path());
        core::Settings s;
        QCOMPARE(storeSpeedDial(s, 2, QStringLiteral("Annem"), QStringLiteral("2165550000")), SpeedDialProblem::None);
        // With this setting on, the speed-dial entry behaves as protected, as the following checks
        // show.
        s.set(core::keys::AuthorityOpenFile8, true);
        DialerWindow w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(w.speedButton(2)->text(), QStringLiteral("Annem"));
        QSignalSpy done(&w.modem(), &ModemLink::finished);
        w.speedDial(2);
        QVERIFY(done.wait(5000));
        // No outside-line prefix is set here, and nothing but the one dial command is sent.
        QCOMPARE(modem.received, QByteArray("ATDT2165550000;\r"));
        QVERIFY(lastDialed() != QStringLiteral("2165550000"));
        QVERIFY(w.numberBox()->currentText().isEmpty());
        QVERIFY(redialNumbers(core::Settings()).isEmpty());
        w.kes();
    }

    // A caller kept as an address record starts an open address book's form
    // anew and reaches its drop-down lists.
    void savedCallerRefreshesTheAddressBook()
    {
        AddressBookWindow book;
        book.setAttribute(Qt::WA_DeleteOnClose, false);
        // The address book starts with a half-filled form.
        book.setBoxText(QStringLiteral("adi"), QStringLiteral("Yarım kalan"));
        DialerWindow w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.findChild<QLineEdit*>(QStringLiteral("adi"))->setText(QStringLiteral("Ayşe"));
        w.findChild<QLineEdit*>(QStringLiteral("sehir"))->setText(QStringLiteral("Çorum"));
        w.findChild<QPushButton*>(QStringLiteral("arayankaydet"))->click();
        // Saving the caller adds exactly one address row.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM adres")).toInt(), 1);
        // The open book's half-filled form is cleared.
        QVERIFY(book.boxText(QStringLiteral("adi")).isEmpty());
        auto* city = book.findChild<QComboBox*>(QStringLiteral("sehir"));
        QVERIFY(city);
        // The new city reaches the book's city drop-down.
        QVERIFY(city->findText(QStringLiteral("Çorum")) >= 0);
    }

    void codeTree()
    {
        DialerWindow w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        // Tab 4 holds the code tree, and top-level item 1 is searched for the country.
        w.pages()->setCurrentIndex(4);
        QTreeWidget* t = w.codeTree();
        QVERIFY(t->topLevelItemCount() >= 3);
        QTreeWidgetItem* world = t->topLevelItem(1);
        QTreeWidgetItem* gb = nullptr;
        for (int i = 0; i < world->childCount(); ++i)
            if (world->child(i)->text(0).startsWith(QStringLiteral("Gine-Bissau")))
                gb = world->child(i);
        QVERIFY(gb);
        Q_EMIT t->itemClicked(gb, 0);
        // Clicking a country puts its code in the number box, with "00" in front.
        QCOMPARE(w.numberBox()->currentText(), QStringLiteral("00 245"));
        Q_EMIT t->itemClicked(world, 0);
        // Clicking a group instead of a country clears the box.
        QVERIFY(w.numberBox()->currentText().isEmpty());
    }

    void codesWindow()
    {
        // QPointer becomes null when the window is deleted, so the test can wait for Esc to close
        // it.
        QPointer<AreaCodesWindow> w = new AreaCodesWindow;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::AreaCodes)));
        // The shipped area-code file gives 82 lines.
        QCOMPARE(w->areaList()->count(), 82);
        // Names are padded to a fixed column, so the codes only line up in a fixed-pitch font,
        // which is checked next in three ways.
        QCOMPARE(w->areaList()->item(0)->text(), QStringLiteral("Adana          322"));
        QVERIFY(w->areaList()->font().fixedPitch() || w->areaList()->font().styleHint() == QFont::TypeWriter
                || QFontInfo(w->areaList()->font()).fixedPitch());
        QList<QListWidgetItem*> de = w->countryList()->findItems(QStringLiteral("Almanya"), Qt::MatchStartsWith);
        QCOMPARE(de.size(), 1);
        QCOMPARE(de.first()->text(), QStringLiteral("Almanya                  49"));
        w->countryList()->setCurrentItem(de.first());
        // Selecting a country copies its line into the box above the list.
        QCOMPARE(w->countryBox()->text(), de.first()->text());
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(!w);
        // Closing the window removes it from the registry.
        QVERIFY(!core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::AreaCodes)));
    }

    // A user's own broken "int.tlf" in the data folder wins and stops at
    // its broken line; the area codes still come from the shipped file.
    void ownFileWins()
    {
        QFile f(fx->home().appDir() + QStringLiteral("int.tlf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The second line has no comma, so reading stops there and only the first country is
        // loaded.
        f.write("Almanya,49\nbozuk\nFransa,33\n");
        f.close();
        AreaCodesWindow w;
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        QCOMPARE(w.countryList()->count(), 1);
        // The area codes still come from the shipped file.
        QCOMPARE(w.areaList()->count(), 82);
    }
};

QTEST_MAIN(TestDialerWindow)
#include "test_dialerwindow.moc"
