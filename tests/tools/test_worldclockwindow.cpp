// The "Dünya Saatleri" windows driven through their real widgets,
// offscreen: the city they open on, the lines for a fixed moment whatever
// the computer's zone, more clocks from the button, the last city across
// windows, the caption while minimised and closing every clock at once.
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "support/AgendaFixture.h"
#include "tools/WorldClock.h"
#include "tools/gui/WorldClockWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <ctime>
#include <optional>

using namespace ajanda;
using tools::WorldClockWindow;

namespace {

// 15 January 2026, 10:00 UTC.
const QDateTime kWinter(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);

// Writes raw text, so tests can plant values the window must reject, such as "abc" or "-3".
void storeCity(const QString& text)
{
    core::Settings(QStringLiteral("WorldTime")).setValue(QStringLiteral("City"), QStringLiteral("LastCity"), text);
}

QString storedCity()
{
    return core::Settings(QStringLiteral("WorldTime")).value(QStringLiteral("City"), QStringLiteral("LastCity"));
}

} // namespace

class TestWorldClockWindow : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> fx;

    // openFirst returns a QWidget, so the result is cast. It gives nullptr when the window is not
    // of the expected type or is never exposed, so the callers' QVERIFY fails instead of testing a
    // window that was never shown.
    WorldClockWindow* openOne()
    {
        auto* w = qobject_cast<WorldClockWindow*>(WorldClockWindow::openFirst());
        return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts from a new fixture whose program clock is fixed at kWinter.
        fx.emplace(testkit::AgendaFixture::Options{.now = kWinter, .strictRegistry = true});
    }
    void cleanup()
    {
        // Windows are closed and their deferred deletions run before the fixture is reset, so no
        // window outlives the fixture it was opened under.
        gui::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fx.reset();
    }

    void opensOnTheStoredCity_data()
    {
        QTest::addColumn<QString>("stored"); // "-": nothing stored
        QTest::addColumn<QString>("city");
        // With nothing stored, or with a stored value outside 0..147 or not a number, the window
        // opens on İSTANBUL.
        QTest::newRow("nothing stored") << "-" << "İSTANBUL";
        QTest::newRow("TOKYO") << "134" << "TOKYO";
        QTest::newRow("not a number") << "abc" << "İSTANBUL";
        QTest::newRow("past the list") << "148" << "İSTANBUL";
        QTest::newRow("negative") << "-3" << "İSTANBUL";
    }
    void opensOnTheStoredCity()
    {
        QFETCH(QString, stored);
        QFETCH(QString, city);
        if (stored != QLatin1String("-"))
            storeCity(stored);
        WorldClockWindow* w = openOne();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dünya Saatleri"));
        QCOMPARE(w->cityList()->count(), tools::kCityCount);
        QCOMPARE(w->cityList()->currentText(), city);
        QVERIFY(w->cityList()->font().bold());
        QCOMPARE(w->newButton()->toolTip(), QStringLiteral("Yeni dünya saati"));
        // The clock ticks once a second from the moment the window opens.
        QCOMPARE(w->timer()->interval(), 1000);
        QVERIFY(w->timer()->isActive());
        // The first window is registered under "dunyasaatleri".
        QCOMPARE(core::WindowRegistry::instance().window(QStringLiteral("dunyasaatleri")), static_cast<QObject*>(w));
    }

    // The lines of a fixed UTC moment, with the computer in other zones.
    void showsTheCityTime_data()
    {
        QTest::addColumn<QString>("computerZone");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("date");
        for (const char* z : {"UTC", "America/New_York", "Asia/Tokyo"}) {
            QTest::addRow("ANKARA, computer in %s", z) << z << "ANKARA" << "13:00:00" << "15 Ocak 2026 Perşembe";
            QTest::addRow("NEW YORK, computer in %s", z) << z << "NEW YORK" << "05:00:00" << "15 Ocak 2026 Perşembe";
            // Auckland at +13 turns 10:00 UTC into 23:00 the same day, while Samoa at -11 gives
            // 23:00 on the day before.
            QTest::addRow("AUCKLAND, computer in %s", z) << z << "AUCKLAND" << "23:00:00" << "15 Ocak 2026 Perşembe";
            QTest::addRow("SAMOA, computer in %s", z) << z << "SAMOA" << "23:00:00" << "14 Ocak 2026 Çarşamba";
        }
    }
    void showsTheCityTime()
    {
        QFETCH(QString, computerZone);
        QFETCH(QString, city);
        QFETCH(QString, time);
        QFETCH(QString, date);
        // TZ is set before tzset(), so toLocalTime below converts with the zone of this row.
        testkit::ScopedEnv tz("TZ", computerZone);
        tzset();
        // The program clock holds the same instant as the computer's local time.
        core::Clock::setFixed(kWinter.toLocalTime());
        WorldClockWindow* w = openOne();
        QVERIFY(w);
        w->cityList()->setCurrentText(city);
        QCOMPARE(w->timeLine()->text(), time);
        QCOMPARE(w->dateLine()->text(), date);
        // Here 61 seconds move 10:00:00 to 10:01:01. All four cities have whole-hour offsets, so
        // their minutes and seconds always end "01:01". tick() is called directly rather than
        // waiting for the timer.
        core::Clock::advance(61 * 1000);
        w->tick();
        QCOMPARE(w->timeLine()->text().right(5), QStringLiteral("01:01"));
        // Puts the program clock back on the fixture's instant before cleanup.
        core::Clock::setFixed(kWinter);
    }

    void moreClocksFromTheButton()
    {
        storeCity(QStringLiteral("134"));
        WorldClockWindow* a = openOne();
        QVERIFY(a);
        // Changing the list does not store the city; storing happens when a window closes, as
        // lastCityAcrossWindows shows.
        a->cityList()->setCurrentText(QStringLiteral("LONDRA"));
        QTest::mouseClick(a->newButton(), Qt::LeftButton);
        QCOMPARE(WorldClockWindow::openWindows().size(), 2);
        WorldClockWindow* b = WorldClockWindow::openWindows().last();
        QVERIFY(b != a);
        // Both are copies of one kind; the registry's first is the first opened.
        QCOMPARE(core::WindowRegistry::instance().windows(QStringLiteral("dunyasaatleri")).size(), 2);
        QCOMPARE(core::WindowRegistry::instance().window(QStringLiteral("dunyasaatleri")), static_cast<QObject*>(a));
        QCOMPARE(b->cityList()->currentText(), QStringLiteral("TOKYO")); // the stored city, not the other window's
        QCOMPARE(a->cityList()->currentText(), QStringLiteral("LONDRA"));
        // The main window's command brings the first one forward.
        QCOMPARE(WorldClockWindow::openFirst(), static_cast<QWidget*>(a));
        QCOMPARE(WorldClockWindow::openWindows().size(), 2);
    }

    // The city of the window closed last is the next window's.
    void lastCityAcrossWindows()
    {
        WorldClockWindow* a = openOne();
        QVERIFY(a);
        QCOMPARE(a->cityList()->currentText(), QStringLiteral("İSTANBUL"));
        a->cityList()->setCurrentText(QStringLiteral("PARIS"));
        QVERIFY(a->close());
        // PARIS is index 105, and it is written when the window closes.
        QCOMPARE(storedCity(), QStringLiteral("105"));
        // The deferred deletions run first; only then is the window gone from openWindows and from
        // the registry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(WorldClockWindow::openWindows().isEmpty());
        QVERIFY(!core::WindowRegistry::instance().isOpen(QStringLiteral("dunyasaatleri")));
        WorldClockWindow* b = openOne();
        QVERIFY(b);
        QCOMPARE(b->cityList()->currentText(), QStringLiteral("PARIS"));
        QCOMPARE(b->registryName(), QStringLiteral("dunyasaatleri"));
    }

    void closingAllClosesEveryClock()
    {
        QVERIFY(openOne());
        WorldClockWindow::openAnother();
        WorldClockWindow::openAnother();
        QCOMPARE(WorldClockWindow::openWindows().size(), 3);
        // One window is given another city so that closing is tested with a changed list as well.
        WorldClockWindow::openWindows().last()->cityList()->setCurrentText(QStringLiteral("OSLO"));
        gui::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(WorldClockWindow::openWindows().isEmpty());
        // The prefix check covers whatever names the extra copies are registered under.
        for (const QString& name : core::WindowRegistry::instance().openNames())
            QVERIFY2(!name.startsWith(QLatin1String("dunyasaatleri")), qPrintable(name));
    }

    void captionWhileMinimised()
    {
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        // Added to its own QMdiArea, not through openFirst, so the caption can be watched on the
        // subwindow as well.
        auto* w = new WorldClockWindow;
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        w->cityList()->setCurrentText(QStringLiteral("OSAKA"));
        sub->showMinimized();
        // While minimised, the caption carries the current city after a lower-case "saatleri/",
        // and the subwindow shows the same text.
        QCOMPARE(w->windowTitle(), QStringLiteral("Dünya saatleri/OSAKA"));
        QCOMPARE(sub->windowTitle(), QStringLiteral("Dünya saatleri/OSAKA"));
        sub->showNormal();
        QCOMPARE(w->windowTitle(), QStringLiteral("Dünya Saatleri"));
        // Another window taking the focus is no change of the caption.
        auto* other = area.addSubWindow(new QLabel(QStringLiteral("başka")));
        other->show();
        // Activating another subwindow and then coming back must leave the normal caption in
        // place.
        area.setActiveSubWindow(other);
        area.setActiveSubWindow(sub);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dünya Saatleri"));
        sub->close();
    }

    void everythingInside()
    {
        WorldClockWindow* w = openOne();
        QVERIFY(w);
        for (QWidget* c : {static_cast<QWidget*>(w->cityList()), static_cast<QWidget*>(w->newButton()),
                           static_cast<QWidget*>(w->dateLine()), static_cast<QWidget*>(w->timeLine())}) {
            QVERIFY(c->isVisible());
            // Each control must be visible and lie wholly inside the window's rectangle.
            QVERIFY(w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())));
        }
        // A long date, with a long month and weekday name, must fit the date line's width.
        QVERIFY(w->dateLine()->fontMetrics().horizontalAdvance(QStringLiteral("30 Eylül 2026 Çarşamba"))
                <= w->dateLine()->width());
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestWorldClockWindow)
#include "test_worldclockwindow.moc"
