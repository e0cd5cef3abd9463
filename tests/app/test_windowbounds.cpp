// Every working window shows every control it enables: opened from its
// command in the real main window at 1024×768, in each of its panel states,
// each visible and enabled control lies inside its MDI sub-window and inside
// the visible part of the MDI area.
#include "accounts/gui/AccountsWindow.h"
#include "accounts/gui/CashBoxWindow.h"
#include "app/Wiring.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "core/schema/AgendaSchema.h"
#include "support/AgendaFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace ajanda;
using core::WindowRegistry;

namespace {

// The controls a user works with: boxes, buttons, lists, captions and
// frames; the parts inside a compound control or a list's viewport belong
// to it.
bool isControl(const QWidget* w, const QWidget* window)
{
    // Walks up from the widget's parent and stops before the working window. Any spin box, combo
    // box or scroll area on that path makes the widget an inner part of a larger control, so it is
    // not checked by itself. For example, the line edit inside an editable QComboBox is skipped,
    // while the combo box itself is checked.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractScrollArea*>(p))
            return false;
    // Only these kinds are counted. Plain QWidget or QFrame containers fall through to false and
    // are never bounds-checked.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QLabel*>(w)
        || qobject_cast<const QGroupBox*>(w);
}

// Builds a name for failure messages, using the first non-empty of: object name, accessible name,
// label text. It always prefixes the class name, as in QPushButton "kaydet".
QString describe(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = w->accessibleName();
    if (name.isEmpty())
        if (auto* l = qobject_cast<const QLabel*>(w))
            name = l->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

} // namespace

// Each data row opens one working window inside a real main window, puts it into a given panel
// state, and checks the geometry of every visible, enabled control.
class TestWindowBounds : public QObject {
    Q_OBJECT

    std::optional<testkit::AgendaFixture> m_fx;
    // Points into the fixture. It is cleared in cleanup before the fixture goes away.
    core::RecordingMessenger* m_rec = nullptr;
    std::unique_ptr<gui::MainWindow> m_window;

private Q_SLOTS:
    void init()
    {
        m_fx.emplace();
        m_rec = &m_fx->messages();
        core::Settings().setValue("authority", "cashcheck", "1"); // no one-time question before the panel
        m_window = std::make_unique<gui::MainWindow>();
        app::configureMainWindow(m_window.get());
        // The resize is only a request. The check after exposure fails if the main window ended up
        // larger than 1024×768, because then the bounds would be measured against more room than
        // the smallest target screen.
        m_window->resize(1024, 768);
        m_window->show();
        // Waits until the window is exposed, so the sizes read later are the ones actually laid
        // out.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(m_window->width() <= 1024 && m_window->height() <= 768);
    }

    void cleanup()
    {
        // Working windows are closed while their main window still exists. The messenger pointer
        // is cleared before the fixture that owns it is destroyed.
        gui::closeAllWindows();
        m_window.reset();
        m_rec = nullptr;
        m_fx.reset();
    }

    // The command and state columns may hold several comma-separated names, which are run in
    // order. mustCheck is the object name of a control that must be among those checked. When it
    // is empty, no particular control is required.
    void everyEnabledControlIsInside_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("state");     // a command of the window that changes what it shows
        QTest::addColumn<QString>("mustCheck"); // a control the case is about
        QTest::newRow("rates") << "kurlar" << WindowRegistry::Rates << "" << "";
        QTest::newRow("address book") << "adres" << WindowRegistry::AddressBook << "" << "kaydet";
        QTest::newRow("telephone") << "telefon" << WindowRegistry::Dialer << "" << "cevir";
        QTest::newRow("telephone, speed dial") << "telefon" << WindowRegistry::Dialer << "panelAcKapa" << "oto9";
        QTest::newRow("telephone codes") << "alankodlari" << WindowRegistry::AreaCodes << "" << "kapat";
        QTest::newRow("address bank") << "urlbank" << WindowRegistry::UrlBank << "" << "Command74";
        QTest::newRow("purchases and sales") << "stoklar" << WindowRegistry::Stocks << "" << "kaydet";
        QTest::newRow("purchases and sales, side panels") << "stoklar" << WindowRegistry::Stocks << "goster" << "khas";
        QTest::newRow("reminders") << "hatirlat" << WindowRegistry::Reminders << "" << "kapat";
        QTest::newRow("calendar") << "takvim" << WindowRegistry::Calendar << "" << "kapat";
        QTest::newRow("calculator") << "hesapmakinesi" << WindowRegistry::Calculator << "" << "esit";
        QTest::newRow("settings, passwords") << "ayarlar" << WindowRegistry::Settings << "Aguvenlik" << "sifre";
        QTest::newRow("settings, authority") << "ayarlar" << WindowRegistry::Settings << "Ayetkiler" << "yetkisifre";
        QTest::newRow("settings, special") << "ayarlar" << WindowRegistry::Settings << "Aozel" << "printer";
        QTest::newRow("settings, assistant") << "ayarlar" << WindowRegistry::Settings << "Aasistan" << "asistan";
        QTest::newRow("settings, telephone") << "ayarlar" << WindowRegistry::Settings << "Atelefon" << "modemayar";
        QTest::newRow("settings, envelope") << "ayarlar" << WindowRegistry::Settings << "Azarf" << "envelope";
        QTest::newRow("settings, labels") << "ayarlar" << WindowRegistry::Settings << "Aetiket" << "yazitipiornek";
        QTest::newRow("settings, reminders") << "ayarlar" << WindowRegistry::Settings << "Ahatirlat" << "showall";
        QTest::newRow("settings, backup") << "ayarlar" << WindowRegistry::Settings << "Ayedek" << "autosave";
        QTest::newRow("reports") << "raporlarac" << WindowRegistry::Reports << "" << "kapat";
        QTest::newRow("unit analysis") << "birimanaliz" << "birimanaliz" << "" << "grafikbirim";
        QTest::newRow("unit analysis, computed") << "birimanaliz" << "birimanaliz" << "hesapla" << "gidertop";
        QTest::newRow("income-expense analysis") << "gelirgideranaliz" << "gelirgideranaliz" << "hesapla"
                                                 << "giderdmtop";
        QTest::newRow("calculator, tape shown") << "hesapmakinesi" << WindowRegistry::Calculator << "seritAcKapa"
                                                << "altin";
        QTest::newRow("cash box") << "kasa" << WindowRegistry::CashBox << "" << "ekle";
        QTest::newRow("cash box, entry panel") << "kasa" << WindowRegistry::CashBox << "ekle" << "aciklama2";
        QTest::newRow("cash box, deletion panel") << "kasa" << WindowRegistry::CashBox << "ekle" << "kaynakSil";
        // Two slots run in sequence: "ekle" opens the panels and "iptal" should close them again,
        // after which "ekle" must be visible once more.
        QTest::newRow("cash box, panels closed again") << "kasa" << WindowRegistry::CashBox << "ekle,iptal"
                                                      << "ekle";
        QTest::newRow("accounts, expenses") << "giderler" << WindowRegistry::Accounts << "" << "aciklama";
        QTest::newRow("accounts, incomes") << "gelirler" << WindowRegistry::Accounts << "" << "aciklama2";
        QTest::newRow("accounts, current accounts") << "cari" << WindowRegistry::Accounts << "" << "sikistir";
        QTest::newRow("accounts, cheques and notes") << "ceksenet" << WindowRegistry::Accounts << "" << "tahsilet";
        QTest::newRow("accounts, banks") << "banka" << WindowRegistry::Accounts << "" << "bankasikistir";
        QTest::newRow("accounts, credit cards") << "kredi" << WindowRegistry::Accounts << "" << "kartsikistir";
        // Both commands are triggered. The window column picks which of the two opened windows is
        // examined.
        QTest::newRow("accounts after the cash box") << "kasa,giderler" << WindowRegistry::Accounts << "" << "aciklama";
        QTest::newRow("new agenda") << "yeniaj" << "dosyalar" << "" << "hazirla";
        QTest::newRow("take data") << "verial" << "dosyalar" << "" << "verial";
        QTest::newRow("cash box after the accounts, entry panel") << "giderler,kasa" << WindowRegistry::CashBox << "ekle"
                                                                 << "aciklama2";
    }

    void everyEnabledControlIsInside()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, state);
        QFETCH(QString, mustCheck);
        // Each command must be enabled before it is triggered. Processing events after each one
        // lets the window it opens appear before the next command runs.
        for (const QString& c : command.split(QLatin1Char(','))) {
            QVERIFY2(m_window->isCommandEnabled(c), qPrintable(c));
            m_window->trigger(c);
            QApplication::processEvents();
        }
        auto* w = qobject_cast<QWidget*>(WindowRegistry::instance().window(window));
        QVERIFY(w);
        // SkipEmptyParts makes an empty state column invoke nothing. invokeMethod calls a slot by
        // name with no arguments and returns false when no such invokable exists, so the failure
        // names the missing slot.
        for (const QString& c : state.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QVERIFY2(QMetaObject::invokeMethod(w, c.toLatin1().constData()), qPrintable(c));
            QApplication::processEvents();
        }
        // One more event-loop pass, so events posted by the last step are handled before any
        // geometry is read.
        QApplication::processEvents();

        QMdiArea* area = m_window->mdiArea();
        QWidget* viewport = area->viewport();
        // The working window must sit directly inside an MDI sub-window. A window shown any other
        // way fails here.
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        // Viewport coordinates start at 0,0, so this rectangle is the part of the MDI area that
        // can be seen.
        const QRect visible = viewport->rect();
        // For example, a window placed at 4,23 inside its frame with size 400×300 gives inner 4,23
        // 400×300. The check below then fails only if that rectangle reaches past the frame's own
        // rect.
        const QRect inner = QRect(w->mapTo(sub, QPoint(0, 0)), w->size()); // the client area of the frame
        QVERIFY2(sub->rect().contains(inner), "the window is larger than its frame");

        int checked = 0;
        // Starts as true when no particular control is required, so only a named control can fail
        // the final check.
        bool sawMust = mustCheck.isEmpty();
        // findChildren is recursive and includes hidden widgets, so the filter below decides what
        // is counted.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisible() || !c->isEnabled() || !isControl(c, w))
                continue;
            ++checked;
            sawMust = sawMust || c->objectName() == mustCheck;
            // Example: a control at x 390, width 20, in a window whose inner rectangle is x 4 with
            // width 400 maps to x 394. Its right edge at 413 lies past inner's right edge at 403,
            // so the row fails with both sizes in the message.
            const QRect inSub(c->mapTo(sub, QPoint(0, 0)), c->size());
            QVERIFY2(inner.contains(inSub),
                     qPrintable(describe(c) + QStringLiteral(" lies outside its window: %1,%2 %3x%4 in %5x%6")
                                    .arg(inSub.x())
                                    .arg(inSub.y())
                                    .arg(inSub.width())
                                    .arg(inSub.height())
                                    .arg(inner.width())
                                    .arg(inner.height())));
            // The second check catches controls that fit their frame but fall outside the visible
            // MDI area, for example when the frame itself is placed partly past the viewport's
            // edge.
            const QRect inArea(c->mapTo(viewport, QPoint(0, 0)), c->size());
            QVERIFY2(visible.contains(inArea),
                     qPrintable(describe(c) + QStringLiteral(" lies outside the visible area: %1,%2 %3x%4 in %5x%6")
                                    .arg(inArea.x())
                                    .arg(inArea.y())
                                    .arg(inArea.width())
                                    .arg(inArea.height())
                                    .arg(visible.width())
                                    .arg(visible.height())));
        }
        // More than five controls must have been checked. This stops a window that shows almost
        // nothing, or a state that hid everything, from passing without any control being tested.
        QVERIFY(checked > 5);
        QVERIFY2(sawMust, qPrintable(mustCheck + QStringLiteral(" was not shown and enabled")));
    }
};

// Offscreen, the screen is a 1024×768 one, the smallest the windows are
// made for (the platform's own is 800×800).
int main(int argc, char** argv)
{
    // The screen file is written only when no platform is chosen or the plain offscreen one is.
    // Any other platform keeps its own screens, and if the temporary directory is invalid nothing
    // changes.
    QTemporaryDir dir;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (dir.isValid() && (platform.isEmpty() || platform == "offscreen")) {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1024, "height": 768,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        // The variable must be set before QApplication is constructed, because the platform plugin
        // and its configuration file are read then.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWindowBounds test;
    // Records this source file's location, so QFINDTESTDATA can resolve test data relative to it.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_windowbounds.moc"
