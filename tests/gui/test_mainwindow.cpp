/*
 * Tests the application's main window: its menus, shortcuts, side bars, status panels, child
 * windows, companion programs, tips, desktop shortcut files, the assistant and the named context
 * menus. Each test builds a fresh MainWindow inside its own temporary home, so settings written by
 * one window are seen only by windows built later in the same test. The window reaches outside
 * code through hooks: setOpener installs the callback an entry runs and enables it, and the sound,
 * quit, help-topic and close-all hooks record effects instead of performing them. Messages and
 * questions go to a RecordingMessenger whose queued answers decide each question. init resets the
 * shared Clock before every test.
 */
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/gui/assistant/AssistantCharacter.h"
#include "core/gui/assistant/AssistantMessenger.h"
#include "core/WindowRegistry.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "support/AgendaFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBox>
#include <QToolButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCloseEvent>
#include <QVBoxLayout>
#include <QtTest>

using namespace ajanda;
using ajanda::gui::MainWindow;

namespace {

// Takes the string by value so stripping the mnemonic markers leaves the caller's text untouched;
// for example "&Kasa" compares as "Kasa".
QString plain(QString s) { return s.remove(QLatin1Char('&')); }

// The menu an action sits in, as "menu/submenu".
QString menuPath(MainWindow& w, QAction* a)
{
    // Scans every menu owned by the window and stops at the first one that holds the action; an
    // action in no menu yields an empty path, which fails any row that expects one.
    for (QMenu* m : w.findChildren<QMenu*>())
        if (m->actions().contains(a)) {
            QString path = plain(m->title());
            // Walks up through parent widgets for as long as each is a QMenu, putting its title in
            // front; a "Hesaplar" submenu under "Dosyalar" gives "Dosyalar/Hesaplar". The walk
            // ends at the first parent that is not a menu, so the menu bar and window never appear
            // in the path.
            for (QWidget* p = m->parentWidget(); auto* pm = qobject_cast<QMenu*>(p); p = pm->parentWidget())
                path = plain(pm->title()) + QLatin1Char('/') + path;
            return path;
        }
    return {};
}

// Creates a shell script that exits at once with status 0, so launching it as the backup program
// has no effect; returns false if either the write or the permission change fails.
bool writeScript(const QString& path)
{
    if (!testkit::writeFile(path, "#!/bin/sh\nexit 0\n"))
        return false;
    // Replaces all permissions with read, write and execute for the owner alone, which is enough
    // for the test process to run it.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Stands in for a working window: records the named procedures it gets.
class Receiver : public QObject {
    Q_OBJECT
public:
    // Each invocation is recorded as its procedure name followed by the argument, the exact string
    // the contextMenus rows compare against.
    QStringList calls;
    // Q_INVOKABLE makes these procedures callable by name through Qt's meta-object system.
    Q_INVOKABLE void gidermenu1(int i) { calls << QStringLiteral("gidermenu1 %1").arg(i); }
    Q_INVOKABLE void gun1menu(int i) { calls << QStringLiteral("gun1menu %1").arg(i); }
    Q_INVOKABLE void gun2menu(int i) { calls << QStringLiteral("gun2menu %1").arg(i); }
    Q_INVOKABLE void bugun() { calls << QStringLiteral("bugun"); }
    Q_INVOKABLE void etkmenu(int i) { calls << QStringLiteral("etkmenu %1").arg(i); }
    Q_INVOKABLE void adrmenu2(int i) { calls << QStringLiteral("adrmenu2 %1").arg(i); }
    Q_INVOKABLE void vcardmenu(int i) { calls << QStringLiteral("vcardmenu %1").arg(i); }
    Q_INVOKABLE void TBtabsil() { calls << QStringLiteral("TBtabsil"); }
};

// A window that may refuse to close.
class Refuser : public QWidget {
public:
    // Starts as true, so a close request fails until the test clears it.
    bool refuse = true;

protected:
    // Ignoring the close event makes QWidget::close return false and keeps the widget shown;
    // accepting lets it close normally.
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

// Drives a widget through its accessibility action interface instead of the mouse, the route an
// assistive tool takes.
void doAccessibleAction(QWidget* w, const QString& action)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    // QVERIFY only returns from this helper on failure; the failure is recorded, but the calling
    // test goes on.
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(action);
}

} // namespace

// Each private slot is run by QTest; a slot with a _data companion runs once per row of that
// table.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test, so a fixed time set by one test cannot reach the next.
    void init() { core::Clock::reset(); }
    void menuEntries_data();
    void menuEntries();
    void everyEntryHasItsOwnMnemonic();
    void shortcutsReachTheirCommands();
    void sidePanelBars();
    void openersEnableTheirEntries();
    void viewChoicesPersist();
    void statusPanels();
    void pressedButtonFollowsWindow();
    void windowMenu();
    void frameGoesWithItsWindow();
    void fixedFrameFollowsTheWindow();
    void smallBarAnswersAccessibility();
    void listItemsAnswerTheKeyboard();
    void missingCompanionPrograms_data();
    void missingCompanionPrograms();
    void backupQuestion_data();
    void backupQuestion();
    void tipsDrawAmongFirstSeventeen();
    void shortcutsWrittenAsDesktopFiles();
    void assistantGreetsAndToggles();
    void contextMenus_data();
    void contextMenus();
    void contextMenuEntries();
};

// One row per action key: its expected visible text, its menu path and its shortcut in portable
// form, where an empty shortcut means the action has none.
void TestMainWindow::menuEntries_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    // The key serves both as the row's name and as its first column; the shortcut defaults to
    // empty.
    auto row = [](const char* key, const char* path, const char* text, const char* sc = "") {
        QTest::newRow(key) << QString::fromUtf8(key) << QString::fromUtf8(path) << QString::fromUtf8(text)
                           << QString::fromUtf8(sc);
    };
    row("yeniaj", "Dosyalar", "Yeni Ajanda", "Ctrl+N");
    row("ajandaac", "Dosyalar", "Ajanda Aç", "Ctrl+O");
    row("verial", "Dosyalar", "Veri Al", "Ctrl+L");
    row("adres", "Dosyalar", "Adres Telefon", "Ctrl+A");
    row("hatirlat", "Dosyalar/Hatırlatılacak işler", "Hatırlatılacak işler", "Ctrl+H");
    row("bugun", "Dosyalar/Hatırlatılacak işler", "Bugün yapılacak işler", "Ctrl+Y");
    row("giderler", "Dosyalar/Hesaplar", "Giderler", "Ctrl+G");
    row("gelirler", "Dosyalar/Hesaplar", "Gelirler");
    row("cari", "Dosyalar/Hesaplar", "Cari hesaplar");
    row("ceksenet", "Dosyalar/Hesaplar", "Çek senet");
    row("banka", "Dosyalar/Hesaplar", "Banka hesapları");
    row("kredi", "Dosyalar/Hesaplar", "Kredi kartları");
    row("stoklar", "Dosyalar/Hesaplar", "Dövizler ve diğer stoklar", "Ctrl+S");
    row("birimanaliz", "Dosyalar/Hesaplar", "Birim gelir-gider analizi", "Shift+F3");
    row("gelirgideranaliz", "Dosyalar/Hesaplar", "Gelir gider analizi", "Shift+F4");
    row("kasa", "Dosyalar", "Kasa", "Ctrl+K");
    row("kurlar", "Dosyalar", "Kurlar", "Ctrl+U");
    row("rapor0", "Dosyalar/Raporlar", "Adresler", "Ctrl+R");
    row("rapor5", "Dosyalar/Raporlar", "Stoklar");
    row("rapor10", "Dosyalar/Raporlar", "Hatırlatılacak işler");
    row("kapat", "Dosyalar", "Programı kapat");
    row("anamenu", "Dosyalar", "Ana menüyü göster");
    row("iptal1", "Dosyalar", "İptal");
    row("hesapmakinesi", "Araçlar", "Hesap makinesi", "Ctrl+M");
    row("masaustuhesap", "Araçlar", "Masaüstü hesap makinesi");
    row("telefon", "Araçlar", "Telefon arama", "Ctrl+T");
    row("alankodlari", "Araçlar", "Telefon alan ve ülke kodları");
    row("dunyasaatleri", "Araçlar", "Dünya saatleri");
    row("takvim", "Araçlar", "Takvim");
    row("gizli", "Araçlar", "Gizli bilgiler");
    row("notdefteri", "Araçlar", "Not defteri", "Ctrl+D");
    row("loto", "Araçlar", "Loto");
    row("urlbank", "Araçlar", "İnternet adres bankası", "Ctrl+W");
    row("ayarlar", "Araçlar", "Ayarlar", "Ctrl+F1");
    row("yedekle", "Araçlar", "Bilgilerimi Yedekle...");
    row("kisayol1", "Araçlar/Kısayol oluştur", "Zeltrano Ajanda-Masaüstüne");
    row("kisayol5", "Araçlar/Kısayol oluştur", "Yedekleme Programı-Masaüstüne");
    row("iptal2", "Araçlar", "İptal");
    row("standart", "Görünüm", "Standart araç çubuğu");
    row("kategorik", "Görünüm", "Kategorik araç çubuğu");
    row("panel", "Görünüm", "Araç çubuğunu gizle/göster");
    row("durum", "Görünüm", "Durum çubuğunu gizle/göster");
    row("simge", "Pencere", "Pencereleri simgeleştir");
    row("goster", "Pencere", "pencereleri göster");
    row("kapatpencere", "Pencere", "Pencereleri kapat");
    row("duzenle", "Pencere", "Pencereleri düzenle");
    // This entry carries its F1 hint as padded text inside the label rather than as a shortcut, so
    // its shortcut column stays empty.
    row("yardimkonulari", "Yardım", "Yardım konuları                        F1");
    row("nenasil1", "Yardım/Ne - Nasıl ???", "Programı kullanmaya başlarken ne yapmalıyım ???");
    row("nenasil4", "Yardım/Ne - Nasıl ???", "Programı bilgisayarımdan nasıl kaldırabilirim ???");
    row("asistanayar", "Yardım", "Zeltrano asistanı");
    row("web", "Yardım/İnternet", "Zeltrano Yazılım web sayfaları");
    row("mail", "Yardım/İnternet", "Zeltrano Yazılım'a E-mail gönder");
    row("hakkinda", "Yardım", "Program hakkında");
}

void TestMainWindow::menuEntries()
{
    QFETCH(QString, key);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    // Every row builds its own home and window, so no row depends on another's state.
    testkit::TestHome home;
    MainWindow w;
    QAction* a = w.action(key);
    QVERIFY(a);
    QCOMPARE(plain(a->text()), text);
    QCOMPARE(menuPath(w, a), path);
    // PortableText gives the "Ctrl+N" form regardless of platform or locale, matching the table.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
    // Icons are required on every entry, not only on those that have shortcuts.
    QVERIFY2(!a->icon().isNull(), "every entry has a picture");
}

// Checks the title, then that within each menu every entry has a mnemonic and no two entries share
// one; the same letter may repeat across different menus.
void TestMainWindow::everyEntryHasItsOwnMnemonic()
{
    testkit::TestHome home;
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Zeltrano - Ajanda 6.0"));
    const QList<QMenu*> menus = w.findChildren<QMenu*>();
    // Counts submenus as well as top-level menus.
    QVERIFY(menus.size() >= 10);
    for (QMenu* m : menus) {
        if (m->objectName() == QLatin1String("acikpencereler"))
            continue; // filled when it opens
        QSet<QChar> seen;
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            // The first '&' marks the mnemonic; the check also demands a character after it, so a
            // trailing '&' fails.
            const int amp = a->text().indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0 && amp + 1 < a->text().size(), qPrintable(a->text()));
            // Lower-cased so that 'K' and 'k' count as the same key.
            const QChar c = a->text().at(amp + 1).toLower();
            QVERIFY2(!seen.contains(c), qPrintable(m->title() + ": " + a->text()));
            seen.insert(c);
        }
    }
    // The tray-only entries stay hidden outside tray mode, and without a
    // tray (as here) the frame never goes there.
    w.setTrayMode(true);
    // Tray mode only takes effect when the platform offers a system tray, so the test accepts
    // either outcome as long as the window reports it truthfully.
    QCOMPARE(w.inTrayMode(), QSystemTrayIcon::isSystemTrayAvailable());
    // The tray-only entries are visible exactly when the window is in tray mode.
    for (const char* key : {"anamenu", "iptal1", "iptal2"})
        QCOMPARE(w.action(QLatin1String(key))->isVisible(), w.inTrayMode());
}

// Presses each shortcut on a shown, active window and checks that exactly one opener ran, and the
// right one.
void TestMainWindow::shortcutsReachTheirCommands()
{
    testkit::AgendaFixture fx({.agenda = false});
    MainWindow w;
    QStringList opened;
    // Every opener a shortcut can reach is installed and records its own key; several shortcuts
    // share one opener, such as Ctrl+N, Ctrl+O and Ctrl+L all reaching "dosyalar", and Ctrl+G
    // reaching "hesaplar".
    for (const char* key : {"dosyalar", "adres", "hatirlat", "bugun", "hesaplar", "stoklar", "birimanaliz",
                            "gelirgideranaliz", "kasa", "kurlar", "raporlar", "hesapmakinesi", "telefon", "urlbank",
                            "ayarlar", "yardim"})
        w.setOpener(QLatin1String(key), [&opened, key] { opened << QLatin1String(key); });
    w.show();
    // Key clicks only fire window shortcuts once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const struct { QKeyCombination keys; const char* opener; } cases[] = {
        {Qt::CTRL | Qt::Key_N, "dosyalar"},      {Qt::CTRL | Qt::Key_O, "dosyalar"},
        {Qt::CTRL | Qt::Key_L, "dosyalar"},      {Qt::CTRL | Qt::Key_A, "adres"},
        {Qt::CTRL | Qt::Key_H, "hatirlat"},      {Qt::CTRL | Qt::Key_Y, "bugun"},
        {Qt::CTRL | Qt::Key_G, "hesaplar"},      {Qt::CTRL | Qt::Key_S, "stoklar"},
        {Qt::SHIFT | Qt::Key_F3, "birimanaliz"}, {Qt::SHIFT | Qt::Key_F4, "gelirgideranaliz"},
        {Qt::CTRL | Qt::Key_K, "kasa"},          {Qt::CTRL | Qt::Key_U, "kurlar"},
        {Qt::CTRL | Qt::Key_R, "raporlar"},      {Qt::CTRL | Qt::Key_M, "hesapmakinesi"},
        {Qt::CTRL | Qt::Key_T, "telefon"},       {Qt::CTRL | Qt::Key_W, "urlbank"},
        {Qt::CTRL | Qt::Key_F1, "ayarlar"},      {Qt::Key_F1, "yardim"},
    };
    // The list is cleared per case, so a shortcut that fires twice or fires a second opener fails
    // the comparison.
    for (const auto& c : cases) {
        opened.clear();
        QTest::keyClick(&w, c.keys.key(), c.keys.keyboardModifiers());
        QCOMPARE(opened, QStringList{QLatin1String(c.opener)});
    }
}

void TestMainWindow::sidePanelBars()
{
    testkit::TestHome home;
    MainWindow w;
    const QStringList keys{"Adres", "unutma", "masraflar", "doviz", "kasa", "fiyatlar", "raporlar",
                           "hesapmakinesi", "telefon", "takvim", "gizli", "notlar", "webadres", "dsaat",
                           "dosyalar", "ayarlar", "yardim", "kapat"};
    // The bar's buttons must appear in exactly this order.
    QCOMPARE(w.barButtonKeys(), keys);
    // Spot checks of caption, tip and accessible name; the "ayarlar" tip keeps its trailing space
    // and is compared exactly.
    const struct { const char* key; const char* caption; const char* tip; } checks[] = {
        {"Adres", "Adres", "Adres Telefon ve kişisel bilgiler"},
        {"masraflar", "Hesaplar", "Gelirler,giderler ve diğer hesaplar"},
        {"kasa", "Kasa", "Kasanızdaki nakit hareketleri (TL)"},
        {"hesapmakinesi", "Hesap m.", "Hesap makinesi"},
        {"ayarlar", "Ayarlar", "Program "},
        {"kapat", "Kapat", "Programı kapat"},
    };
    for (const auto& c : checks) {
        QToolButton* b = w.barButton(QLatin1String(c.key));
        QCOMPARE(b->text(), QString::fromUtf8(c.caption));
        QCOMPARE(b->toolTip(), QString::fromUtf8(c.tip));
        QCOMPARE(b->accessibleName(), QString::fromUtf8(c.caption));
        QVERIFY(!b->icon().isNull());
    }

    QToolBox* bar = w.listBar();
    QCOMPARE(bar->count(), 5);
    const QStringList groups{"Kişisel bilgiler", "Kişisel hesaplar", "Yardımcı araçlar", "Program",
                             "Zeltrano Yazılım"};
    // n counts items across all groups, so item ids keep counting rather than restarting per
    // group: with four items in the first group, the third item of the second group is "2Item7".
    int n = 0;
    for (int g = 0; g < bar->count(); ++g) {
        QCOMPARE(bar->itemText(g), groups[g]);
        auto* list = qobject_cast<QListWidget*>(bar->widget(g));
        QCOMPARE(list->iconSize(), QSize(32, 32));
        for (int i = 0; i < list->count(); ++i) {
            ++n;
            QCOMPARE(list->item(i)->data(Qt::UserRole).toString(), QStringLiteral("%1Item%2").arg(g + 1).arg(n));
            QVERIFY(!list->item(i)->icon().isNull());
        }
    }
    // Twenty-three items in all across the five groups.
    QCOMPARE(n, 23);
    QCOMPARE(qobject_cast<QListWidget*>(bar->widget(4))->item(2)->text(), QStringLiteral("Zeltrano Yazılımı ara"));
}

void TestMainWindow::openersEnableTheirEntries()
{
    testkit::AgendaFixture fx({.agenda = false});
    MainWindow w;
    // Second group, third row, whose id is "2Item7".
    auto* cashItem = qobject_cast<QListWidget*>(w.listBar()->widget(1))->item(2); // 2Item7
    // Without an opener the menu action, the bar button and the list item all start disabled.
    QVERIFY(!w.action(QStringLiteral("kasa"))->isEnabled());
    QVERIFY(!w.barButton(QStringLiteral("kasa"))->isEnabled());
    QVERIFY(!(cashItem->flags() & Qt::ItemIsEnabled));
    int opened = 0;
    // Installing the opener enables all three places at once.
    w.setOpener(QStringLiteral("kasa"), [&] { ++opened; });
    QVERIFY(w.action(QStringLiteral("kasa"))->isEnabled());
    QVERIFY(w.barButton(QStringLiteral("kasa"))->isEnabled());
    QVERIFY(cashItem->flags() & Qt::ItemIsEnabled);
    // The action and the bar button both reach the same opener, hence a count of 2.
    w.action(QStringLiteral("kasa"))->trigger();
    w.barButton(QStringLiteral("kasa"))->click();
    QCOMPARE(opened, 2);
    // Built-in commands work without openers; the rest stay off.
    QVERIFY(w.action(QStringLiteral("yedekle"))->isEnabled());
    QVERIFY(w.action(QStringLiteral("standart"))->isEnabled());
    QVERIFY(!w.action(QStringLiteral("rapor3"))->isEnabled());
    QVERIFY(!w.action(QStringLiteral("nenasil2"))->isEnabled());
    int topic = 0;
    // The help-topic hook receives the number the entry carries; for nenasil2 the test expects 12.
    w.setHelpTopicHook([&](int c) { topic = c; });
    w.action(QStringLiteral("nenasil2"))->trigger();
    QCOMPARE(topic, 12);
}

// Three windows in turn: the first changes the view choices, the second must come up with them,
// and the third must see the defaults restored by the second.
void TestMainWindow::viewChoicesPersist()
{
    testkit::TestHome home;
    QStringList sounds;
    {
        MainWindow w;
        // Every view toggle plays the "baropen" sound, one per trigger.
        w.setSoundHook([&](const QString& s) { sounds << s; });
        QVERIFY(w.standardBarShown());
        w.action(QStringLiteral("kategorik"))->trigger();
        QVERIFY(!w.standardBarShown());
        // Hiding the side panel also disables both bar choices.
        w.action(QStringLiteral("panel"))->trigger();
        QVERIFY(w.sidePanelHidden());
        QVERIFY(!w.action(QStringLiteral("standart"))->isEnabled());
        QVERIFY(!w.action(QStringLiteral("kategorik"))->isEnabled());
        w.action(QStringLiteral("durum"))->trigger();
        QVERIFY(w.statusBar()->isHidden());
        QCOMPARE(sounds, (QStringList{"baropen", "baropen", "baropen"}));
    }
    // Read after the first window is gone, so these values come from what that window stored.
    const core::Settings s;
    QCOMPARE(s.get(QStringLiteral("toolbar"), QStringLiteral("selected")), QStringLiteral("2"));
    QCOMPARE(s.get(QStringLiteral("efect"), QStringLiteral("toolbarvisible")), QStringLiteral("1"));
    QCOMPARE(s.get(QStringLiteral("efect"), QStringLiteral("statusbarvisible")), QStringLiteral("1"));
    {
        MainWindow w;
        QVERIFY(!w.standardBarShown());
        QVERIFY(w.sidePanelHidden());
        QVERIFY(w.statusBar()->isHidden());
        QVERIFY(w.action(QStringLiteral("kategorik"))->isChecked());
        // Showing the panel again re-enables the bar choices, which the next trigger needs.
        w.action(QStringLiteral("panel"))->trigger();
        QVERIFY(w.action(QStringLiteral("standart"))->isEnabled());
        w.action(QStringLiteral("standart"))->trigger();
        w.action(QStringLiteral("durum"))->trigger();
    }
    // The second window undid all three changes, so the third sees every default.
    MainWindow w;
    QVERIFY(w.standardBarShown());
    QVERIFY(!w.sidePanelHidden());
    QVERIFY(!w.statusBar()->isHidden());
}

void TestMainWindow::statusPanels()
{
    testkit::TestHome home;
    // A fixed clock makes the date and time panels predictable, for example "14:05:07".
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
    MainWindow w;
    // All nine panels key1 to key9 must exist.
    for (int i = 1; i <= 9; ++i)
        QVERIFY(w.statusPanel(QStringLiteral("key%1").arg(i)));
    QCOMPARE(w.statusPanel(QStringLiteral("key4"))->text(), QStringLiteral("ajanda.mdb"));
    QCOMPARE(w.statusPanel(QStringLiteral("key4"))->toolTip(), QStringLiteral("Açık olan ajanda"));
    QCOMPARE(w.statusPanel(QStringLiteral("key5"))->text(), QStringLiteral("CAPS"));
    QCOMPARE(w.statusPanel(QStringLiteral("key6"))->text(), QStringLiteral("NUM"));
    // The expected date comes from core::formatDate, so the test does not assume a date format.
    QCOMPARE(w.statusPanel(QStringLiteral("key7"))->text(), core::formatDate(QDate(2026, 3, 9)));
    QCOMPARE(w.statusPanel(QStringLiteral("key8"))->text(), QStringLiteral("14:05:07"));
    QCOMPARE(w.statusPanel(QStringLiteral("key9"))->text(), QStringLiteral("Yardım için F1 e basın..."));
    // Changing the agenda name updates its panel directly.
    w.setAgendaName(QStringLiteral("ev.mdb"));
    QCOMPARE(w.statusPanel(QStringLiteral("key4"))->text(), QStringLiteral("ev.mdb"));
    // Double-clicking the time opens the reminders.
    int reminders = 0;
    w.setOpener(QStringLiteral("hatirlat"), [&] { ++reminders; });
    // A double click on the time panel runs the "hatirlat" opener.
    QTest::mouseDClick(w.statusPanel(QStringLiteral("key8")), Qt::LeftButton);
    QCOMPARE(reminders, 1);
    // Also reset here, besides init, so the fixed time ends with this test.
    core::Clock::reset();
}

// The checked bar button tracks the active child window: a new window checks its button, and
// closing it checks the button of the window that becomes active.
void TestMainWindow::pressedButtonFollowsWindow()
{
    testkit::TestHome home;
    MainWindow w;
    w.show();
    auto* cash = new QWidget;
    cash->setWindowTitle(QStringLiteral("Kasa"));
    // The key is given explicitly, so "kasa" is checked.
    w.addChildWindow(cash, QStringLiteral("kasa"));
    QVERIFY(w.barButton(QStringLiteral("kasa"))->isChecked());
    auto* rates = new QWidget;
    rates->setObjectName(QStringLiteral("kurlar"));
    // No key is passed here; the child's object name "kurlar" leads to the "fiyatlar" button being
    // checked.
    QMdiSubWindow* ratesSub = w.addChildWindow(rates);
    QVERIFY(w.barButton(QStringLiteral("fiyatlar"))->isChecked());
    QVERIFY(!w.barButton(QStringLiteral("kasa"))->isChecked());
    ratesSub->close();
    // Closing the frame completes through events, so the check is retried until the button clears.
    QTRY_VERIFY(!w.barButton(QStringLiteral("fiyatlar"))->isChecked());
    QVERIFY(w.barButton(QStringLiteral("kasa"))->isChecked());
}

// Checks the minimise and show commands on all frames, the numbered list of open windows and that
// closing all goes through the hook.
void TestMainWindow::windowMenu()
{
    testkit::TestHome home;
    MainWindow w;
    w.show();
    QList<QMdiSubWindow*> subs;
    for (const char* title : {"Kasa", "Kurlar"}) {
        auto* child = new QWidget;
        child->setWindowTitle(QLatin1String(title));
        subs << w.addChildWindow(child);
    }
    w.action(QStringLiteral("simge"))->trigger();
    for (QMdiSubWindow* s : subs)
        QVERIFY(s->isMinimized());
    w.action(QStringLiteral("goster"))->trigger();
    for (QMdiSubWindow* s : subs)
        QVERIFY(!s->isMinimized());
    // This menu is filled only when about to show, so the signal is sent by hand; its entries are
    // numbered from 1 in the order the windows were added.
    QMenu* list = w.menu(QStringLiteral("acikpencereler"));
    Q_EMIT list->aboutToShow();
    QStringList titles;
    for (QAction* a : list->actions())
        titles << plain(a->text());
    QCOMPARE(titles, (QStringList{"1 Kasa", "2 Kurlar"}));
    int closeAll = 0;
    // With the hook set, the command calls it once rather than closing the frames itself.
    w.setCloseAllHook([&] { ++closeAll; });
    w.action(QStringLiteral("kapatpencere"))->trigger();
    QCOMPARE(closeAll, 1);
}

// A frame must vanish when its window closes or is deleted, yet stay while the window refuses to
// close.
void TestMainWindow::frameGoesWithItsWindow()
{
    testkit::TestHome home;
    MainWindow w;
    w.show();
    // Closed from inside.
    auto* closing = new QWidget;
    w.addChildWindow(closing);
    // Closing from inside removes the frame at once; the count is checked without waiting.
    QVERIFY(closing->close());
    QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
    // Deleted.
    QPointer<QWidget> deleted = new QWidget;
    QPointer<QMdiSubWindow> deletedFrame = w.addChildWindow(deleted);
    delete deleted.data();
    // The frame goes away later than the deleted child, so the check is retried.
    QTRY_VERIFY(!deletedFrame);
    QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
    // A window that refuses keeps its frame, also when the frame is then
    // minimised and shown again.
    auto* refuser = new Refuser;
    QMdiSubWindow* sub = w.addChildWindow(refuser);
    // The refusing window returns false, and its frame must stay.
    QVERIFY(!refuser->close());
    // Lets queued handling run, so a frame removal that was wrongly queued would show up.
    QCoreApplication::processEvents();
    sub->showMinimized();
    sub->showNormal();
    QCoreApplication::processEvents();
    // Minimising and restoring must neither drop the frame nor hide the refusing window.
    QCOMPARE(w.mdiArea()->subWindowList(), QList<QMdiSubWindow*>{sub});
    QVERIFY(refuser->isVisible());
    refuser->refuse = false;
    // Once refusal is off, closing through the frame removes it at once.
    sub->close(); // the frame's own close button
    QCOMPARE(w.mdiArea()->subWindowList().size(), 0);
}

// A child marked fixedBorder gets a frame of fixed size, without a maximise button, that resizes
// whenever the child's fixed-size layout changes.
void TestMainWindow::fixedFrameFollowsTheWindow()
{
    testkit::TestHome home;
    MainWindow w;
    w.show();
    auto* child = new QWidget;
    child->setProperty("fixedBorder", true);
    auto* lay = new QVBoxLayout(child);
    // SetFixedSize makes the child's layout hold the child at its size hint, so showing or hiding
    // a part changes that size.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QLabel(QStringLiteral("Liste"), child);
    top->setFixedSize(300, 120);
    lay->addWidget(top);
    auto* panel = new QLabel(QStringLiteral("Yeni kayıt"), child);
    panel->setFixedSize(300, 150);
    panel->hide();
    lay->addWidget(panel);
    QMdiSubWindow* sub = w.addChildWindow(child);
    // The frame cannot be maximised and its minimum equals its maximum, so the user cannot resize
    // it.
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QCOMPARE(child->size(), child->minimumSize());
    const QSize before = sub->size();
    // Showing the 150-pixel panel must grow the frame by at least 150 in height, layout spacing
    // included, while the width stays the same.
    panel->show(); // the window grows
    QTRY_VERIFY(sub->height() >= before.height() + 150);
    QCOMPARE(sub->width(), before.width());
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    QTRY_COMPARE(child->size(), child->minimumSize());
    panel->hide(); // and shrinks back
    // Hiding the panel must bring the frame back to exactly its earlier size.
    QTRY_COMPARE(sub->size(), before);

    // Without the mark the frame stays sizeable.
    QMdiSubWindow* plain = w.addChildWindow(new QLabel(QStringLiteral("Hesaplar")));
    // An unmarked child keeps a frame whose minimum and maximum differ.
    QVERIFY(plain->minimumSize() != plain->maximumSize());
}

// bak1 and bak2 act as an exclusive pair when driven by accessibility: toggling the checked one
// again keeps it checked, and toggling the other switches the bar.
void TestMainWindow::smallBarAnswersAccessibility()
{
    testkit::TestHome home;
    MainWindow w;
    w.show();
    auto* bak1 = w.findChild<QToolButton*>(QStringLiteral("bak1"));
    auto* bak2 = w.findChild<QToolButton*>(QStringLiteral("bak2"));
    doAccessibleAction(bak2, QAccessibleActionInterface::toggleAction());
    QVERIFY(!w.standardBarShown());
    QVERIFY(bak2->isChecked());
    QVERIFY(!bak1->isChecked());
    doAccessibleAction(bak2, QAccessibleActionInterface::toggleAction()); // stays on its bar
    QVERIFY(!w.standardBarShown());
    QVERIFY(bak2->isChecked());
    doAccessibleAction(bak1, QAccessibleActionInterface::toggleAction());
    QVERIFY(w.standardBarShown());
    QVERIFY(bak1->isChecked());
    QVERIFY(!bak2->isChecked());
}

// Return and Space on the current list item run its opener; an item with no opener does nothing.
void TestMainWindow::listItemsAnswerTheKeyboard()
{
    testkit::AgendaFixture fx({.agenda = false});
    MainWindow w;
    int opened = 0;
    w.setOpener(QStringLiteral("kasa"), [&] { ++opened; });
    w.showStandardBar(false);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.listBar()->setCurrentIndex(1);
    auto* list = qobject_cast<QListWidget*>(w.listBar()->widget(1));
    // The third row of the second group, the same cash item as in openersEnableTheirEntries.
    list->setCurrentRow(2); // 2Item7 "Kasa hareketleri"
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(opened, 1);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(opened, 2);
    // No opener was installed for this row, so the count must stay at 2.
    list->setCurrentRow(0); // the address book has no opener: nothing
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(opened, 2);
}

// Each row names a command that starts a companion program, together with the title and text of
// the message shown when that program cannot be found.
void TestMainWindow::missingCompanionPrograms_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("notepad") << "notdefteri" << "Dosya yok"
                             << "Not defteri bulunamadı...\nBu dosya, Zeltrano Ajandayı yüklediğiniz dizin altında "
                                "olmalı ve ' notlar ' adı değiştirilmemelidir...";
    QTest::newRow("lotto") << "loto" << "Dosya yok"
                           << "Loto programı bulunamadı...\nBu dosya, Zeltrano Ajandayı yüklediğiniz dizin altında "
                              "olmalı ve ' loto ' adı değiştirilmemelidir...";
    QTest::newRow("backup") << "yedekle" << "Dosya yok" << "Yedekleme dosyası bulunamadı...";
    QTest::newRow("desktop calculator") << "masaustuhesap" << "Program yok"
                                        << "Masaüstü hesap makinesi bulunamadı...\nBu programı kurmamış olabilirsiniz.";
}

void TestMainWindow::missingCompanionPrograms()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, text);
    testkit::AgendaFixture fx({.agenda = false});
    testkit::TestHome& home = fx.home();
    // PATH and the program directory both point at the empty home root, so none of the programs
    // can be found.
    testkit::ScopedEnv path("PATH", home.root());
    core::RecordingMessenger* rec = &fx.messages();
    // An answer is queued in case a question is asked; the test only checks the last message.
    rec->answers = {core::Answer::No};
    MainWindow w;
    w.setProgramDir(home.root());
    bool quit = false;
    w.setQuitHook([&] { quit = true; });
    w.trigger(command);
    // The last message must be a plain message with the "Surprised" animation, style 16 and the
    // row's texts, and the quit hook must not run.
    const auto m = rec->messages().last();
    QCOMPARE(m.kind, core::RecordingMessenger::Entry::Message);
    QCOMPARE(m.animation, QStringLiteral("Surprised"));
    QCOMPARE(m.style, 16);
    QCOMPARE(m.title, title);
    QCOMPARE(m.text, text);
    QVERIFY(!quit);
}

void TestMainWindow::backupQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("quits");
    QTest::newRow("yes") << int(core::Answer::Yes) << true;
    QTest::newRow("no") << int(core::Answer::No) << false;
    QTest::newRow("cancel") << int(core::Answer::Cancel) << false;
}

// With a backup script present, the command first asks a three-way question; only Yes runs the
// quit hook.
void TestMainWindow::backupQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, quits);
    testkit::AgendaFixture fx({.agenda = false});
    testkit::TestHome& home = fx.home();
    // The script lives in bin under the home, and that directory becomes the program directory, so
    // the program is found.
    QVERIFY(writeScript(home.path(QStringLiteral("bin/yedekle"))));
    core::RecordingMessenger* rec = &fx.messages();
    rec->answers = {core::Answer(answer)};
    MainWindow w;
    w.setProgramDir(home.path(QStringLiteral("bin")));
    bool quit = false;
    w.setQuitHook([&] { quit = true; });
    w.trigger(QStringLiteral("yedekle"));
    // Exactly one entry is recorded, the question, with no message before or after it.
    QCOMPARE(rec->messages().size(), 1);
    const auto q = rec->messages().first();
    QCOMPARE(q.kind, core::RecordingMessenger::Entry::Question);
    QCOMPARE(q.animation, QStringLiteral("Confused"));
    QCOMPARE(q.title, QStringLiteral("Zeltrano"));
    QCOMPARE(q.buttons, core::Buttons::YesNoCancel);
    QVERIFY(q.text.endsWith(QStringLiteral("\n\nYedekleme programını açmadan önce Zeltrano Ajanda'nın kapatılmasını "
                                           "ister misiniz ???")));
    // Expects the recorder's unexpectedQuestions count to stay at 0.
    QCOMPARE(rec->unexpectedQuestions, 0);
    QCOMPARE(quit, quits);
}

void TestMainWindow::tipsDrawAmongFirstSeventeen()
{
    testkit::AgendaFixture fx({.agenda = false});
    testkit::TestHome& home = fx.home();
    core::RecordingMessenger* rec = &fx.messages();
    MainWindow w;
    const QStringList tips = w.tips();
    QVERIFY2(tips.size() >= 20, "TIPOFDAY.DAT is shipped with our tips");
    const QStringList& anims = gui::AssistantCharacter::tipAnimations();
    // Four hundred draws: each message's animation must come from the first TipDrawCount entries
    // of tipAnimations, and texts cycle through the tips in order, so the i-th text is tips[i %
    // size]; with 20 tips the 21st draw shows tips[0] again.
    for (int i = 0; i < 400; ++i)
        w.showTip();
    QCOMPARE(rec->messages().size(), 400);
    for (int i = 0; i < 400; ++i) {
        const auto m = rec->messages().at(i);
        const int idx = anims.indexOf(m.animation);
        QVERIFY2(idx >= 0 && idx < gui::AssistantCharacter::TipDrawCount, qPrintable(m.animation));
        QCOMPARE(m.text, tips.at(i % tips.size()));
    }
    // A user's own tips file wins over the shipped one.
    QVERIFY(testkit::writeFile(home.appDir() + QStringLiteral("TIPOFDAY.DAT"), "Birinci\n\nİkinci\n"));
    // Tips are read again only when loadTips is called; the window does not notice the new file by
    // itself.
    w.loadTips();
    QCOMPARE(w.tips(), (QStringList{"Birinci", "İkinci"}));
}

// Each "kisayol" action must write a desktop entry file in its place and report success with one
// information message.
void TestMainWindow::shortcutsWrittenAsDesktopFiles()
{
    testkit::AgendaFixture fx({.agenda = false});
    testkit::TestHome& home = fx.home();
    // HOME and XDG_DATA_HOME point into the test home, so the desktop, autostart and applications
    // files are written there.
    testkit::ScopedEnv h("HOME", home.root());
    testkit::ScopedEnv data("XDG_DATA_HOME", home.path(QStringLiteral("data")));
    core::RecordingMessenger* rec = &fx.messages();
    MainWindow w;
    // A program directory with a space in its name checks that the Exec lines are quoted.
    w.setProgramDir(home.path(QStringLiteral("pro gram")));
    const QString prog = home.path(QStringLiteral("pro gram/"));
    const struct { int which; QString file; QStringList lines; } cases[] = {
        {0, home.path(QStringLiteral("Desktop/Zeltrano Ajanda.desktop")),
         {"Type=Application", "Name=Zeltrano Ajanda", "Exec=\"" + prog + "ajanda\""}},
        {1, home.configDir() + QStringLiteral("autostart/Zeltrano Ajanda.desktop"),
         {"Type=Application", "Exec=\"" + prog + "ajanda\""}},
        {2, home.path(QStringLiteral("data/applications/Zeltrano Ajanda.desktop")),
         {"Type=Application", "Exec=\"" + prog + "ajanda\""}},
        {3, home.path(QStringLiteral("Desktop/Zeltrano Ajanda Web.desktop")),
         {"Type=Link", "URL=" + MainWindow::makerWeb()}},
        {4, home.path(QStringLiteral("Desktop/Zeltrano Yedek.desktop")),
         {"Name=Zeltrano Yedek", "Exec=\"" + prog + "yedekle\""}},
    };
    for (const auto& c : cases) {
        rec->clear();
        // Case numbers 0 to 4 map to actions kisayol1 to kisayol5.
        w.action(QStringLiteral("kisayol%1").arg(c.which + 1))->trigger();
        // The first line must be the group header; the other expected lines only need to be
        // present, in any order.
        const QStringList lines = QString::fromUtf8(testkit::readFile(c.file)).split(QLatin1Char('\n'));
        QVERIFY2(lines.value(0) == QLatin1String("[Desktop Entry]"), qPrintable(c.file));
        for (const QString& l : c.lines)
            QVERIFY2(lines.contains(l), qPrintable(c.file + ": " + l));
        // Each shortcut yields one message with the "Congratulate_2" animation, style 64 and the
        // title "Bilgi".
        QCOMPARE(rec->messages().size(), 1);
        QCOMPARE(rec->lastText(), QStringLiteral("Kısayol oluşturma işlemi tamamlandı..."));
        QCOMPARE(rec->messages().first().animation, QStringLiteral("Congratulate_2"));
        QCOMPARE(rec->messages().first().style, 64);
        QCOMPARE(rec->messages().first().title, QStringLiteral("Bilgi"));
    }
}

void TestMainWindow::assistantGreetsAndToggles()
{
    testkit::TestHome home;
    // The raw pointer is taken before ownership moves into setMessenger, so the test can still
    // reach the assistant and its character.
    auto owned = std::make_unique<gui::AssistantMessenger>(std::make_unique<core::RecordingMessenger>());
    gui::AssistantMessenger* assistant = owned.get();
    core::setMessenger(std::move(owned));
    gui::AssistantCharacter* c = assistant->character();
    {
        MainWindow w;
        w.show();
        QToolButton* button = w.findChild<QToolButton*>(QStringLiteral("asistan"));
        // Showing the window shows the character, checks its button and plays "Show" then "Greet".
        QVERIFY(c->isShown());
        QVERIFY(button->isChecked());
        QCOMPARE(c->playedAnimations(), (QStringList{"Show", "Greet"}));
        QVERIFY(c->balloonText().startsWith(QStringLiteral("Merhaba... Ben Zeltrano asistanınızım...")));

        // Double-clicking the character speaks a tip.
        c->clearPlayed();
        QTest::mouseDClick(c, Qt::LeftButton);
        QCOMPARE(c->balloonText(), w.tips().first());
        QVERIFY(gui::AssistantCharacter::tipAnimations().indexOf(c->playedAnimations().last())
                < gui::AssistantCharacter::TipDrawCount);

        // Turning the assistant off hides the character and stores "0" under all three keys.
        button->click(); // off: unloaded, and the three settings go to "0"
        QVERIFY(!c->isShown());
        QVERIFY(!button->isChecked());
        const core::Settings s;
        for (const char* key : {"asistan", "start", "animation"})
            QCOMPARE(s.get(QStringLiteral("asistan"), QLatin1String(key)), QStringLiteral("0"));

        // Turning it back on stores "1" under all three keys and plays its line with
        // "Congratulate_2".
        button->click(); // on again, with its line
        QVERIFY(c->isShown());
        QVERIFY(button->isChecked());
        for (const char* key : {"asistan", "start", "animation"})
            QCOMPARE(s.get(QStringLiteral("asistan"), QLatin1String(key)), QStringLiteral("1"));
        QCOMPARE(c->currentAnimation(), QStringLiteral("Congratulate_2"));
        QCOMPARE(c->balloonText(), QStringLiteral("Merhaba... İşler nasıl ??? Umarım iyidir."));
    }
    // Clears the installed messenger once the window is gone, so later tests do not use this
    // assistant.
    core::setMessenger({});
}

// Each row dispatches an entry index of a named menu while a window of the given name is open, and
// gives the call the Receiver should record; empty means nothing is forwarded and dispatch returns
// false.
void TestMainWindow::contextMenus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("received"); // empty: not forwarded
    QTest::newRow("expenses sort") << "gidermenu" << "hesaplar" << 2 << "gidermenu1 2";
    QTest::newRow("expenses cancel") << "gidermenu" << "hesaplar" << 5 << "gidermenu1 5";
    // Index 4 of this menu is a separator and index 6 lies past its end; neither is forwarded.
    QTest::newRow("separator") << "gidermenu" << "hesaplar" << 4 << "";
    QTest::newRow("past the end") << "gidermenu" << "hesaplar" << 6 << "";
    QTest::newRow("calendar today") << "git" << "takvim" << 0 << "bugun";
    QTest::newRow("calendar from today") << "git" << "takvim" << 3 << "gun1menu 3";
    QTest::newRow("calendar from chosen day") << "git" << "takvim" << 9 << "gun2menu 9";
    // The number forwarded need not equal the menu index: index 2 reaches etkmenu with 1, and
    // index 3 with 2.
    QTest::newRow("labels, business") << "etklist" << "adres" << 2 << "etkmenu 1";
    QTest::newRow("labels, home") << "etklist" << "adres" << 3 << "etkmenu 2";
    QTest::newRow("labels, settings need a handler") << "etklist" << "adres" << 5 << "";
    QTest::newRow("address list") << "listadr" << "adres" << 2 << "adrmenu2 2";
    QTest::newRow("address cards, import") << "vcard" << "adres" << 3 << "vcardmenu 3";
    QTest::newRow("address bank") << "mduzen" << "urlbank" << 2 << "TBtabsil";
    // With no window open, dispatch has nowhere to go and returns false.
    QTest::newRow("window closed") << "gidermenu" << "" << 1 << "";
}

void TestMainWindow::contextMenus()
{
    QFETCH(QString, menu);
    QFETCH(QString, window);
    QFETCH(int, index);
    QFETCH(QString, received);
    auto& registry = core::WindowRegistry::instance();
    // The registry is shared by the whole program, so it is cleared before the row starts;
    // clearing again at the end keeps this row's receiver, which lives on the stack, out of later
    // rows.
    registry.clear();
    Receiver r;
    if (!window.isEmpty())
        registry.opened(window, &r);
    // Success must match whether a call was expected, and the Receiver must hold exactly that call
    // or nothing.
    const bool ok = gui::ContextMenus::instance().dispatch(menu, index);
    QCOMPARE(ok, !received.isEmpty());
    QCOMPARE(r.calls, received.isEmpty() ? QStringList() : QStringList{received});
    registry.clear();
}

void TestMainWindow::contextMenuEntries()
{
    auto& menus = gui::ContextMenus::instance();
    // Eighteen named menus are defined.
    QCOMPARE(menus.names().size(), 18);
    for (const QString& name : menus.names()) {
        // build hands the new menu to the caller, held here so it is deleted each round.
        std::unique_ptr<QMenu> m(menus.build(name));
        const auto* def = menus.find(name);
        // A built menu has one action per defined entry, each carrying its index as data, and
        // entries written as "-" become separators.
        QCOMPARE(m->actions().size(), def->entries.size());
        for (int i = 0; i < def->entries.size(); ++i) {
            QCOMPARE(m->actions()[i]->data().toInt(), i);
            QCOMPARE(m->actions()[i]->isSeparator(), def->entries[i] == QLatin1String("-"));
        }
    }
    QCOMPARE(menus.find(QStringLiteral("cekmenu"))->entries.value(9), QStringLiteral("Verilen senetleri listele"));
    QCOMPARE(menus.find(QStringLiteral("yapkisayol"))->entries.size(), 17);
    QCOMPARE(menus.find(QStringLiteral("unutmenu3"))->entries.size(), 12);
    // A window may take a menu over.
    QList<int> got;
    // A handler takes the menu over: index 5, which is not forwarded without a handler, now
    // reaches it and dispatch returns true.
    menus.setHandler(QStringLiteral("etklist"), [&](int i) { got << i; });
    QVERIFY(menus.dispatch(QStringLiteral("etklist"), 5));
    // Index 4 is not passed to the handler and returns false, so got holds only 5.
    QVERIFY(!menus.dispatch(QStringLiteral("etklist"), 4));
    // Removing the handler restores normal forwarding for later tests, since the menus object is
    // shared.
    menus.setHandler(QStringLiteral("etklist"), {});
    QCOMPARE(got, QList<int>{5});
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
