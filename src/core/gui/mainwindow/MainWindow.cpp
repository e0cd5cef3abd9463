/*
 * Builds the main window: the menus, a side panel with two switchable bars plus a small
 * three-button bar, a status bar of nine labels, and the MDI area that holds the working windows.
 * Every menu entry, bar button and list item names a command key. trigger() looks that key up in
 * m_commands and either runs a built-in function or calls the opener registered through
 * setOpener(). After an opener it can call a procedure on the opened window through
 * WindowRegistry, press the matching bar button and play an animation. A command whose opener is
 * not registered is disabled, so refreshEnabled() runs each time the openers change. An
 * application-wide event filter handles working windows closing, fixed frame sizes, their
 * mnemonics, the first paint before the assistant starts, context menus and the caps lock state.
 */
#include "core/gui/mainwindow/MainWindow.h"

#include "core/AgendaEvents.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/IconTheme.h"
#include "core/gui/assistant/AssistantCharacter.h"
#include "core/gui/assistant/AssistantMessenger.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ajanda::gui {

namespace {

// Fixed width in pixels of the side panel while its bars are shown. List grid and item widths are
// this minus 24.
constexpr int SideWidth = 150;

// Names starting with ':' or ending in ".svg" are files under the shared icons folder. A missing
// file gives a null icon with no fallback to the theme.
QIcon resolveThemeIcon(const QString& name)
{
    if (name.startsWith(QLatin1Char(':')) || name.endsWith(QLatin1String(".svg"))) {
        const QString file = core::Paths::sharedDir() + QStringLiteral("icons/") + name;
        return QFileInfo::exists(file) ? QIcon(file) : QIcon();
    }
    // The theme's largest drawing of the picture, so that the 32-pixel list
    // bar gets a sharp picture where the theme has only small action icons.
    static QHash<QString, QIcon> cache;
    // The cache is static for the whole process and also keeps null results, so a name that was
    // not found is never searched again.
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    // A theme's category folders are listed once, not once per picture.
    static QHash<QString, QStringList> categoriesOf;
    QIcon icon;
    // Each theme search path is tried with the current theme's folder name; a folder with no
    // subfolders is skipped.
    for (const QString& base : QIcon::themeSearchPaths()) {
        const QDir theme(base + QLatin1Char('/') + QIcon::themeName());
        auto categories = categoriesOf.constFind(theme.path());
        if (categories == categoriesOf.constEnd())
            categories = categoriesOf.insert(theme.path(), theme.exists() ? theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                                                          : QStringList());
        if (categories->isEmpty())
            continue;
        // Sizes go from largest to smallest, and each size is tried in every category before the
        // next smaller one. So a 64-pixel drawing in any category wins over a 48-pixel one. Only
        // files laid out as category/size/name.svg are found.
        for (const char* size : {"64", "48", "32", "22", "16"}) {
            for (const QString& category : *categories) {
                const QString file = theme.filePath(category + QLatin1Char('/') + QLatin1String(size) + QLatin1Char('/')
                                                    + name + QStringLiteral(".svg"));
                if (QFileInfo(file).isFile()) {
                    icon = QIcon(file);
                    break;
                }
            }
            if (!icon.isNull())
                break;
        }
        if (!icon.isNull())
            break;
    }
    if (icon.isNull())
        icon = QIcon::fromTheme(name);
    cache.insert(name, icon);
    return icon;
}

// Looks its picture up the first time it is drawn or asked about: the menus'
// pictures cost nothing until a menu opens, and the bars' until they paint.
class DeferredIconEngine : public QIconEngine {
public:
    // Only the name is stored; the search through the theme waits until icon() is first called.
    explicit DeferredIconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Every override forwards to the resolved icon, so once the picture has been looked up the
        // engine behaves exactly as that icon does.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The scale is passed on to QIcon::pixmap as the device pixel ratio.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("ajanda-deferred"); }
    // The copy takes the resolved state with it, so a clone made after first use does not search
    // again. One made before resolves on its own, which then hits resolveThemeIcon's cache.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon()
    {
        // m_resolved is set even when the result is null, so a failed lookup is not repeated for
        // each paint.
        if (!m_resolved) {
            m_icon = resolveThemeIcon(m_name);
            m_resolved = true;
        }
        return m_icon;
    }

    QString m_name;
    QIcon m_icon;
    bool m_resolved = false;
};

// The QIcon takes ownership of the new engine.
QIcon themeIcon(const QString& name) { return QIcon(new DeferredIconEngine(name)); }

// Window name (WindowRegistry) -> standard bar button key.
const QHash<QString, QString>& buttonOfWindow()
{
    // Maps a window name to the key of its standard-bar button, for pressButton(). A window name
    // not listed here gives an empty key, which leaves every button released.
    static const QHash<QString, QString> map{
        {QStringLiteral("adres"), QStringLiteral("Adres")},
        {QStringLiteral("hatirlat"), QStringLiteral("unutma")},
        {QStringLiteral("hesaplar"), QStringLiteral("masraflar")},
        {QStringLiteral("stoklar"), QStringLiteral("doviz")},
        {QStringLiteral("kasa"), QStringLiteral("kasa")},
        {QStringLiteral("kurlar"), QStringLiteral("fiyatlar")},
        {QStringLiteral("raporlar"), QStringLiteral("raporlar")},
        {QStringLiteral("hesapmakinesi"), QStringLiteral("hesapmakinesi")},
        {QStringLiteral("telefon"), QStringLiteral("telefon")},
        {QStringLiteral("takvim"), QStringLiteral("takvim")},
        {QStringLiteral("gizli"), QStringLiteral("gizli")},
        {QStringLiteral("urlbank"), QStringLiteral("webadres")},
        {QStringLiteral("dunyasaatleri"), QStringLiteral("dsaat")},
        {QStringLiteral("dosyalar"), QStringLiteral("dosyalar")},
        {QStringLiteral("ayarlar"), QStringLiteral("ayarlar")},
    };
    return map;
}

// One standard-bar button. key names the button in m_buttons and in buttonOfWindow(); command is
// the key given to trigger().
struct ButtonDef {
    const char* key;
    const char* caption;
    const char* tip;
    const char* icon;
    const char* command;
};

// The order of these entries is the order of the buttons on the bar and in m_buttonOrder.
const ButtonDef kButtons[] = {
    {"Adres", "Adres", "Adres Telefon ve kişisel bilgiler", "view-pim-contacts", "adres"},
    {"unutma", "Hatırlat", "Hatırlatılacak işler, özel günler", "view-pim-tasks", "hatirlat"},
    {"masraflar", "Hesaplar", "Gelirler,giderler ve diğer hesaplar", "view-financial-list", "hesaplarac"},
    {"doviz", "Stoklar", "Dövizler ve diğer mal alışverişleri + stoklar", "view-currency-list", "stoklar"},
    {"kasa", "Kasa", "Kasanızdaki nakit hareketleri (TL)", "view-financial-account-cash", "kasa"},
    {"fiyatlar", "Kurlar", "Döviz ve altın kurları, borsa endeksi", "office-chart-line", "kurlar"},
    {"raporlar", "Raporlar", "Ayrıntılı raporlar", "office-report", "raporlarac"},
    {"hesapmakinesi", "Hesap m.", "Hesap makinesi", "accessories-calculator", "hesapmakinesi"},
    {"telefon", "Telefon", "Telefon arama", "call-start", "telefon"},
    {"takvim", "Takvim", "", "view-pim-calendar", "takvim"},
    {"gizli", "Gizli", "Gizli bilgiler", "document-encrypt", "gizli"},
    {"notlar", "Notlar", "Not defteri", "view-pim-notes", "notdefteri"},
    {"webadres", "www", "", "internet-web-browser", "urlbank"},
    {"dsaat", "Saat", "Dünya Saatleri", "preferences-system-time", "dunyasaatleri"},
    {"dosyalar", "Dosyalar", "Ajanda aç, yeni ajanda, veri al", "document-open", "dosyalarac"},
    {"ayarlar", "Ayarlar", "Program ", "configure", "ayarlar"},
    {"yardim", "Yardım", "", "help-contents", "yardimkonulari"},
    {"kapat", "Kapat", "Programı kapat", "application-exit", "kapat"},
};

// first and last are 1-based, inclusive positions in kItems. For example "CUSTOM" 5 to 9 takes
// kItems[4] through kItems[8].
struct GroupDef {
    const char* key;
    const char* caption;
    int first, last; // item numbers
};

// The ranges run 1 to 23 without gaps, which matches kItems' 23 entries. buildSidePanel indexes
// kItems[n - 1] with no bounds check, so every range must stay within the table.
const GroupDef kGroups[] = {
    {"kisisel", "Kişisel bilgiler", 1, 4},
    {"CUSTOM", "Kişisel hesaplar", 5, 9},
    {"OTHER", "Yardımcı araçlar", 10, 15},
    {"PROGRAM", "Program", 16, 20},
    {"ZELTRANO", "Zeltrano Yazılım", 21, 23},
};

// One item of the list bar. Its command is stored in the item at Qt::UserRole + 1.
struct ItemDef {
    const char* caption;
    const char* icon;
    const char* command;
};

const ItemDef kItems[] = {
    {"Adres Telefon ve kişisel bilgiler", "view-pim-contacts", "adres"},
    {"Hatırlatılacak ve yapılacak işler", "view-pim-tasks", "hatirlat"},
    {"Gizli bilgiler !!!", "document-encrypt", "gizli"},
    {"Not defteri", "view-pim-notes", "notdefteri"},
    {"Giderler, gelirler ve diğer hesaplar", "view-financial-list", "hesaplarac"},
    {"Alışverişler ve stoklar", "view-currency-list", "stoklar"},
    {"Kasa hareketleri", "view-financial-account-cash", "kasa"},
    {"Kurlar", "office-chart-line", "kurlar"},
    {"Hesap makinesi", "accessories-calculator", "hesapmakinesi"},
    {"Raporlar", "office-report", "raporlarac"},
    {"Telefon arama", "call-start", "telefon"},
    {"İnternet adres bankası", "internet-web-browser", "urlbank"},
    {"Takvim", "view-pim-calendar", "takvim"},
    {"Dünya saatleri", "preferences-system-time", "dunyasaatleri"},
    {"Loto", "applications-games", "loto"},
    {"Dosyalama işlemleri", "document-open", "dosyalarac"},
    {"Program ayarları", "configure", "ayarlar"},
    {"Bilgilerimi yedekle", "document-save-all", "yedekle"},
    {"Yardım", "help-contents", "yardimkonulari"},
    {"Programı kapat", "application-exit", "kapat"},
    {"Zeltrano Yazılım web sayfaları", "globe", "web"},
    {"Zeltrano Yazılıma e-mail gönder", "mail-message-new", "mail"},
    {"Zeltrano Yazılımı ara", "internet-telephony", "zeltranoara"},
};

// Wraps a path in double quotes for a desktop file's Exec line. Backslashes are doubled first so
// the backslashes added for quote, backtick and dollar are not doubled again. Example: /opt/a$b
// becomes "/opt/a\$b".
QString execQuote(const QString& path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('`'), QLatin1String("\\`"));
    out.replace(QLatin1Char('$'), QLatin1String("\\$"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Creates the parent folders without checking the result, writes the section header and then one
// line per entry, and marks the file executable for its owner. It returns false only when the file
// cannot be opened; write or permission errors still return true.
bool writeDesktopFile(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << QStringLiteral("[Desktop Entry]\n");
    for (const QString& l : lines)
        out << l << '\n';
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

// True when any LED folder whose name ends in "::" plus `which` reports a nonzero brightness. A
// missing folder, no matching LED, or every LED at 0 gives false.
bool lockLed(const char* which)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + QLatin1String(which)}, QDir::Dirs | QDir::System);
    for (const QString& n : names) {
        QFile f(leds.filePath(n) + QStringLiteral("/brightness"));
        // A brightness file that cannot be read counts as off.
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() != "0")
            return true;
    }
    return false;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    ensureIconTheme();
    setWindowTitle(QStringLiteral("Zeltrano - Ajanda 6.0"));
    setWindowState(Qt::WindowMaximized);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("x-office-calendar")));
    m_programDir = core::Paths::programDir();
    // Default hooks for the web and mail commands and for leaving the program; closeEvent and
    // startBackup call m_quit.
    m_openUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    m_quit = [] { QCoreApplication::exit(0); };

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // Filtering the viewport lets a right-click on the empty work area open the Tools menu.
    m_mdi->viewport()->installEventFilter(this);

    // Commands are defined before the menus and bars that refer to them. The view settings below
    // need the actions, buttons and stacked bars those builders create.
    defineCommands();
    buildMenus();
    buildSidePanel();
    buildStatusBar();

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_side);
    row->addWidget(m_mdi, 1);
    setCentralWidget(central);

    // Keeps the pressed bar button in step with whichever working window is active.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { syncPressed(); });
    // Ticks once a second to refresh the date, time and lock panels.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &MainWindow::onTick);
    m_timer.start();

    refreshEnabled();
    applyViewSettings();
    applyMenuHighlight();
    // Records the tray setting at start-up so applySettings() switches tray mode only when that
    // setting actually changes.
    m_trayWanted = core::Settings().isOn(core::keys::SystemTray);
    // The settings window's choices take effect here after each apply.
    connect(&core::events(), &core::AgendaEvents::settingsChanged, this, &MainWindow::applySettings);
    loadTips();
    // One tick at once, so the date and time panels are filled before the first second passes.
    onTick();
    // The application filter also sees events meant for the working windows and their children.
    // childEventFilter() and childMnemonic() rely on it.
    qApp->installEventFilter(this); // CAPS and NUM where the LEDs cannot be read
}

MainWindow::~MainWindow()
{
    // Removed first so no application event reaches a window that is being destroyed.
    qApp->removeEventFilter(this);
    // The working windows go first, while the bars they update still exist.
    disconnect(m_mdi, nullptr, this, nullptr);
    delete m_mdi;
    m_mdi = nullptr;
}

// ---------------------------------------------------------------- commands

void MainWindow::defineCommands()
{
    // A command that only opens its window. It is enabled only while an opener is registered under
    // that window's name.
    auto open = [this](const QString& key, const QString& opener, const QString& animation = {}) {
        m_commands.insert(key, Command{opener, {}, {}, {}, animation, {}});
    };
    // A command that opens a window and then calls `proc` with `args` on that same window through
    // WindowRegistry; both the opener and the window field are set to `opener`.
    auto page = [this](const QString& key, const QString& opener, const QString& proc, const QVariantList& args,
                       const QString& animation = {}) {
        m_commands.insert(key, Command{opener, opener, proc, args, animation, {}});
    };
    // A built-in command has no opener, so isCommandEnabled() always reports it enabled.
    auto builtin = [this](const QString& key, std::function<void()> run) {
        m_commands.insert(key, Command{{}, {}, {}, {}, {}, std::move(run)});
    };
    const QString sayfa = QStringLiteral("sayfasec");
    // New agenda, open agenda and data import all open the same files window, and each selects
    // page 0, 1 or 2 through the "sayfasec" procedure.
    page(QStringLiteral("yeniaj"), QStringLiteral("dosyalar"), sayfa, {0});
    page(QStringLiteral("ajandaac"), QStringLiteral("dosyalar"), sayfa, {1});
    page(QStringLiteral("verial"), QStringLiteral("dosyalar"), sayfa, {2});
    open(QStringLiteral("dosyalarac"), QStringLiteral("dosyalar"));
    open(QStringLiteral("adres"), QStringLiteral("adres"), QStringLiteral("Read"));
    open(QStringLiteral("hatirlat"), QStringLiteral("hatirlat"));
    open(QStringLiteral("bugun"), QStringLiteral("bugun"));
    open(QStringLiteral("hesaplarac"), QStringLiteral("hesaplar"));
    // Each account page calls the procedure named second, with no arguments, on the "hesaplar"
    // window.
    const char* pages[][2] = {{"giderler", "Agider"}, {"gelirler", "Agelir"}, {"cari", "Acari"},
                              {"ceksenet", "Aceksenet"}, {"banka", "Abanka"}, {"kredi", "Akredi"}};
    for (const auto& p : pages)
        page(QLatin1String(p[0]), QStringLiteral("hesaplar"), QLatin1String(p[1]), {});
    open(QStringLiteral("stoklar"), QStringLiteral("stoklar"));
    open(QStringLiteral("birimanaliz"), QStringLiteral("birimanaliz"), QStringLiteral("Searching"));
    open(QStringLiteral("gelirgideranaliz"), QStringLiteral("gelirgideranaliz"), QStringLiteral("Searching"));
    open(QStringLiteral("kasa"), QStringLiteral("kasa"));
    open(QStringLiteral("kurlar"), QStringLiteral("kurlar"));
    open(QStringLiteral("raporlarac"), QStringLiteral("raporlar"), QStringLiteral("Searching"));
    // rapor0 to rapor10 select report pages 0 to 10, one for each of the eleven entries in the
    // reports menu.
    for (int i = 0; i <= 10; ++i)
        page(QStringLiteral("rapor%1").arg(i), QStringLiteral("raporlar"), sayfa, {i}, QStringLiteral("Searching"));
    open(QStringLiteral("hesapmakinesi"), QStringLiteral("hesapmakinesi"));
    open(QStringLiteral("telefon"), QStringLiteral("telefon"));
    // The maker's phone number is read once, when the commands are defined, and stays fixed in the
    // command's arguments.
    page(QStringLiteral("zeltranoara"), QStringLiteral("telefon"), QStringLiteral("numarayaz"), {makerPhone()});
    open(QStringLiteral("alankodlari"), QStringLiteral("alankodlari"));
    open(QStringLiteral("dunyasaatleri"), QStringLiteral("dunyasaatleri"));
    open(QStringLiteral("takvim"), QStringLiteral("takvim"));
    open(QStringLiteral("gizli"), QStringLiteral("gizli"));
    open(QStringLiteral("urlbank"), QStringLiteral("urlbank"));
    open(QStringLiteral("ayarlar"), QStringLiteral("ayarlar"), QStringLiteral("Write"));
    // This page command passes a page name as a string instead of a page number.
    page(QStringLiteral("asistanayar"), QStringLiteral("ayarlar"), sayfa, {QStringLiteral("asistan")},
         QStringLiteral("Write"));
    open(QStringLiteral("yardimkonulari"), QStringLiteral("yardim"));
    open(QStringLiteral("hakkinda"), QStringLiteral("hakkinda"));
    // Help context numbers for nenasil1 to nenasil4, in menu order. These commands have both an
    // opener and a run function. They stay disabled until setHelpTopicHook() registers
    // "yardimkonusu", and trigger() then runs the function.
    const int topics[] = {9, 12, 7, 34};
    for (int i = 0; i < 4; ++i) {
        const int context = topics[i];
        m_commands.insert(QStringLiteral("nenasil%1").arg(i + 1),
                          Command{QStringLiteral("yardimkonusu"), {}, {}, {}, {}, [this, context] {
                                      if (m_helpTopic)
                                          m_helpTopic(context);
                                  }});
    }

    // A registered "kapat" opener replaces the plain close() of the main window.
    builtin(QStringLiteral("kapat"), [this] {
        if (m_openers.contains(QStringLiteral("kapat")))
            m_openers.value(QStringLiteral("kapat"))();
        else
            close();
    });
    builtin(QStringLiteral("anamenu"), [this] { leaveTray(); });
    // The cancel entries do nothing; choosing one only closes the menu.
    builtin(QStringLiteral("iptal1"), [] {});
    builtin(QStringLiteral("iptal2"), [] {});
    builtin(QStringLiteral("masaustuhesap"), [this] { startDesktopCalculator(); });
    builtin(QStringLiteral("notdefteri"), [this] { startNotepad(); });
    builtin(QStringLiteral("loto"), [this] { startLotto(); });
    builtin(QStringLiteral("yedekle"), [this] { startBackup(); });
    // kisayol1 to kisayol5 call createShortcut with 0 to 4.
    for (int i = 0; i < 5; ++i)
        builtin(QStringLiteral("kisayol%1").arg(i + 1), [this, i] { createShortcut(i); });
    builtin(QStringLiteral("standart"), [this] {
        playSound(QStringLiteral("baropen"));
        showStandardBar(true);
    });
    builtin(QStringLiteral("kategorik"), [this] {
        playSound(QStringLiteral("baropen"));
        showStandardBar(false);
    });
    builtin(QStringLiteral("panel"), [this] {
        playSound(QStringLiteral("baropen"));
        setSidePanelHidden(!sidePanelHidden());
    });
    builtin(QStringLiteral("durum"), [this] {
        playSound(QStringLiteral("baropen"));
        setStatusBarHidden(!statusBar()->isHidden());
    });
    // Minimises every working window.
    builtin(QStringLiteral("simge"), [this] {
        for (QMdiSubWindow* w : m_mdi->subWindowList())
            w->showMinimized();
    });
    builtin(QStringLiteral("goster"), [this] {
        for (QMdiSubWindow* w : m_mdi->subWindowList())
            w->showNormal();
    });
    // The m_closeAll hook, when one is set, replaces the MDI area's own closing of all child
    // windows.
    builtin(QStringLiteral("kapatpencere"), [this] {
        if (m_closeAll)
            m_closeAll();
        else
            m_mdi->closeAllSubWindows();
    });
    builtin(QStringLiteral("duzenle"), [this] { m_mdi->cascadeSubWindows(); });
    builtin(QStringLiteral("web"), [this] { m_openUrl(makerWeb()); });
    builtin(QStringLiteral("mail"), [this] { m_openUrl(QStringLiteral("mailto:") + makerMail()); });
    builtin(QStringLiteral("asistan"), [this] { toggleAssistant(); });
}

// An empty function removes the opener. The enabled state of menus, buttons and list items is
// refreshed at once, either way.
void MainWindow::setOpener(const QString& key, std::function<void()> opener)
{
    if (opener)
        m_openers.insert(key, std::move(opener));
    else
        m_openers.remove(key);
    refreshEnabled();
}

void MainWindow::setHelpTopicHook(std::function<void(int)> hook)
{
    m_helpTopic = std::move(hook);
    // The registered opener does nothing; it only enables the nenasil commands, whose own run
    // function calls m_helpTopic.
    setOpener(QStringLiteral("yardimkonusu"), m_helpTopic ? std::function<void()>([] {}) : std::function<void()>());
}

bool MainWindow::isCommandEnabled(const QString& command) const
{
    // An unknown command is disabled, a command with no opener is enabled, and any other is
    // enabled while its opener is registered.
    const auto it = m_commands.constFind(command);
    if (it == m_commands.constEnd())
        return false;
    if (it->opener.isEmpty())
        return true;
    return m_openers.contains(it->opener);
}

void MainWindow::trigger(const QString& command)
{
    // The same check guards against disabled list items or stale keys; nothing runs for them.
    if (!isCommandEnabled(command))
        return;
    const Command c = m_commands.value(command);
    // A run function takes precedence, even for commands that also name an opener.
    if (c.run) {
        c.run();
    } else {
        // The wait cursor covers the opener and the procedure call and is restored at the end of
        // this branch.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_openers.value(c.opener)();
        if (!c.procedure.isEmpty())
            core::WindowRegistry::instance().call(c.window, c.procedure.toLatin1().constData(), c.args);
        // The window's bar button is pressed only if the opener really left the window open.
        if (core::WindowRegistry::instance().isOpen(c.opener))
            pressButton(c.opener);
        // After a window opens, its animation plays with no text.
        if (!c.animation.isEmpty())
            say(c.animation, {});
        QApplication::restoreOverrideCursor();
    }
    // Runs for built-ins too, so a command that changed the active window leaves the right button
    // pressed.
    syncPressed();
}

void MainWindow::refreshEnabled()
{
    // Actions with no command, such as the tray separator, are left alone.
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
        if (m_commands.contains(it.key()))
            it.value()->setEnabled(isCommandEnabled(it.key()));
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it)
        it.value()->setEnabled(isCommandEnabled(m_buttonCommand.value(it.key())));
    for (QListWidget* list : m_lists)
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const bool on = isCommandEnabled(item->data(Qt::UserRole + 1).toString());
            // A disabled item loses every flag, so it can be neither clicked nor selected;
            // trigger() also refuses it.
            item->setFlags(on ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags);
        }
    // While the bars are hidden, the two choices between the bars are disabled. m_barGroup is null
    // until buildMenus() has run.
    if (m_barGroup) {
        const bool hidden = sidePanelHidden();
        m_actions.value(QStringLiteral("standart"))->setEnabled(!hidden);
        m_actions.value(QStringLiteral("kategorik"))->setEnabled(!hidden);
    }
}

// ---------------------------------------------------------------- menus

QAction* MainWindow::addEntry(QMenu* menu, const QString& key, const QString& text, const QString& icon,
                              const QKeySequence& shortcut)
{
    // The object name is the command key. A shortcut gets application context so it works while a
    // working window has the focus.
    auto* a = menu->addAction(themeIcon(icon), text);
    a->setObjectName(key);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(a, &QAction::triggered, this, [this, key] { trigger(key); });
    // A later entry with the same key would replace this one in m_actions.
    m_actions.insert(key, a);
    return a;
}

void MainWindow::buildMenus()
{
    auto topMenu = [this](const QString& key, const QString& title) {
        // Each top menu is registered under its key; popup(), giveMnemonics() and applySettings'
        // menus all find it there.
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(key);
        m_menus.insert(key, m);
        return m;
    };
    // &Dosyalar
    QMenu* files = topMenu(QStringLiteral("dosyalar"), QStringLiteral("&Dosyalar"));
    addEntry(files, QStringLiteral("yeniaj"), QStringLiteral("&Yeni Ajanda"), QStringLiteral("document-new"),
             QKeySequence(Qt::CTRL | Qt::Key_N));
    addEntry(files, QStringLiteral("ajandaac"), QStringLiteral("Aja&nda Aç"), QStringLiteral("document-open"),
             QKeySequence(Qt::CTRL | Qt::Key_O));
    addEntry(files, QStringLiteral("verial"), QStringLiteral("&Veri Al"), QStringLiteral("document-import"),
             QKeySequence(Qt::CTRL | Qt::Key_L));
    files->addSeparator();
    addEntry(files, QStringLiteral("adres"), QStringLiteral("&Adres Telefon"), QStringLiteral("view-pim-contacts"),
             QKeySequence(Qt::CTRL | Qt::Key_A));
    QMenu* reminders = files->addMenu(themeIcon(QStringLiteral("view-pim-tasks")), QStringLiteral("&Hatırlatılacak işler"));
    reminders->setObjectName(QStringLiteral("hatirlatmenu"));
    m_menus.insert(reminders->objectName(), reminders);
    addEntry(reminders, QStringLiteral("hatirlat"), QStringLiteral("&Hatırlatılacak işler"),
             QStringLiteral("view-pim-tasks"), QKeySequence(Qt::CTRL | Qt::Key_H));
    addEntry(reminders, QStringLiteral("bugun"), QStringLiteral("&Bugün yapılacak işler"),
             QStringLiteral("view-calendar-day"), QKeySequence(Qt::CTRL | Qt::Key_Y));
    QMenu* accounts = files->addMenu(themeIcon(QStringLiteral("view-financial-list")), QStringLiteral("H&esaplar"));
    accounts->setObjectName(QStringLiteral("hesaplarmenu"));
    m_menus.insert(accounts->objectName(), accounts);
    addEntry(accounts, QStringLiteral("giderler"), QStringLiteral("&Giderler"), QStringLiteral("taxes-finances"),
             QKeySequence(Qt::CTRL | Qt::Key_G));
    addEntry(accounts, QStringLiteral("gelirler"), QStringLiteral("G&elirler"), QStringLiteral("format-currency"));
    addEntry(accounts, QStringLiteral("cari"), QStringLiteral("&Cari hesaplar"), QStringLiteral("view-pim-contacts"));
    addEntry(accounts, QStringLiteral("ceksenet"), QStringLiteral("Çek &senet"), QStringLiteral("x-office-document"));
    addEntry(accounts, QStringLiteral("banka"), QStringLiteral("&Banka hesapları"), QStringLiteral("view-bank"));
    addEntry(accounts, QStringLiteral("kredi"), QStringLiteral("&Kredi kartları"), QStringLiteral("wallet-open"));
    accounts->addSeparator();
    addEntry(accounts, QStringLiteral("stoklar"), QStringLiteral("&Dövizler ve diğer stoklar"),
             QStringLiteral("view-currency-list"), QKeySequence(Qt::CTRL | Qt::Key_S));
    accounts->addSeparator();
    addEntry(accounts, QStringLiteral("birimanaliz"), QStringLiteral("Biri&m gelir-gider analizi"),
             QStringLiteral("view-statistics"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    addEntry(accounts, QStringLiteral("gelirgideranaliz"), QStringLiteral("Geli&r gider analizi"),
             QStringLiteral("office-chart-line"), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    addEntry(files, QStringLiteral("kasa"), QStringLiteral("&Kasa"), QStringLiteral("view-financial-account-cash"),
             QKeySequence(Qt::CTRL | Qt::Key_K));
    addEntry(files, QStringLiteral("kurlar"), QStringLiteral("K&urlar"), QStringLiteral("office-chart-line"),
             QKeySequence(Qt::CTRL | Qt::Key_U));
    QMenu* reports = files->addMenu(themeIcon(QStringLiteral("office-report")), QStringLiteral("&Raporlar"));
    reports->setObjectName(QStringLiteral("raporlarmenu"));
    m_menus.insert(reports->objectName(), reports);
    // reportNames[i] labels command rapor<i>; only rapor0 gets Ctrl+R.
    const char* reportNames[] = {"Adresler", "Giderler", "Gelirler", "Kasa", "Kurlar", "Stoklar", "Cari",
                                 "Çek senet", "Bankalar", "Kredi kartları", "Hatırlatılacak işler"};
    for (int i = 0; i <= 10; ++i)
        addEntry(reports, QStringLiteral("rapor%1").arg(i), QString::fromUtf8(reportNames[i]),
                 QStringLiteral("office-report"), i == 0 ? QKeySequence(Qt::CTRL | Qt::Key_R) : QKeySequence());
    files->addSeparator();
    addEntry(files, QStringLiteral("kapat"), QStringLiteral("Programı ka&pat"), QStringLiteral("application-exit"));
    // The separator is kept in m_actions only so showTrayEntries() can show or hide it; having no
    // command, refreshEnabled() skips it.
    QAction* traySep = files->addSeparator();
    traySep->setObjectName(QStringLiteral("traysep"));
    m_actions.insert(QStringLiteral("traysep"), traySep);
    addEntry(files, QStringLiteral("anamenu"), QStringLiteral("Ana menüyü göster"), QStringLiteral("go-home"));
    addEntry(files, QStringLiteral("iptal1"), QStringLiteral("İptal"), QStringLiteral("dialog-cancel"));

    // &Araçlar
    QMenu* tools = topMenu(QStringLiteral("araclar"), QStringLiteral("&Araçlar"));
    addEntry(tools, QStringLiteral("hesapmakinesi"), QStringLiteral("Hesap &makinesi"),
             QStringLiteral("accessories-calculator"), QKeySequence(Qt::CTRL | Qt::Key_M));
    addEntry(tools, QStringLiteral("masaustuhesap"), QStringLiteral("Masaüstü hesap makinesi"),
             QStringLiteral("system-run"));
    tools->addSeparator();
    addEntry(tools, QStringLiteral("telefon"), QStringLiteral("&Telefon arama"), QStringLiteral("call-start"),
             QKeySequence(Qt::CTRL | Qt::Key_T));
    addEntry(tools, QStringLiteral("alankodlari"), QStringLiteral("T&elefon alan ve ülke kodları"),
             QStringLiteral("internet-telephony"));
    addEntry(tools, QStringLiteral("dunyasaatleri"), QStringLiteral("Dünya saatleri"),
             QStringLiteral("preferences-system-time"));
    addEntry(tools, QStringLiteral("takvim"), QStringLiteral("Tak&vim"), QStringLiteral("view-pim-calendar"));
    addEntry(tools, QStringLiteral("gizli"), QStringLiteral("&Gizli bilgiler"), QStringLiteral("document-encrypt"));
    addEntry(tools, QStringLiteral("notdefteri"), QStringLiteral("&Not defteri"), QStringLiteral("view-pim-notes"),
             QKeySequence(Qt::CTRL | Qt::Key_D));
    addEntry(tools, QStringLiteral("loto"), QStringLiteral("&Loto"), QStringLiteral("applications-games"));
    addEntry(tools, QStringLiteral("urlbank"), QStringLiteral("İnternet adres bankası"),
             QStringLiteral("internet-web-browser"), QKeySequence(Qt::CTRL | Qt::Key_W));
    tools->addSeparator();
    addEntry(tools, QStringLiteral("ayarlar"), QStringLiteral("&Ayarlar"), QStringLiteral("configure"),
             QKeySequence(Qt::CTRL | Qt::Key_F1));
    addEntry(tools, QStringLiteral("yedekle"), QStringLiteral("&Bilgilerimi Yedekle..."),
             QStringLiteral("document-save-all"));
    QMenu* shortcuts = tools->addMenu(themeIcon(QStringLiteral("user-desktop")), QStringLiteral("&Kısayol oluştur"));
    shortcuts->setObjectName(QStringLiteral("kisayolmenu"));
    m_menus.insert(shortcuts->objectName(), shortcuts);
    const char* shortcutNames[] = {"Zeltrano Ajanda-Masaüstüne", "Zeltrano Ajanda-Başlangıç klasörüne",
                                   "Zeltrano Ajanda-Başlat menüsüne", "Zeltrano Ajanda Web kısayolu-Masaüstüne",
                                   "Yedekleme Programı-Masaüstüne"};
    const char* shortcutIcons[] = {"user-desktop", "system-run", "show-menu", "globe", "document-save-all"};
    for (int i = 0; i < 5; ++i)
        addEntry(shortcuts, QStringLiteral("kisayol%1").arg(i + 1), QString::fromUtf8(shortcutNames[i]),
                 QLatin1String(shortcutIcons[i]));
    addEntry(tools, QStringLiteral("iptal2"), QStringLiteral("İptal"), QStringLiteral("dialog-cancel"));

    // &Görünüm
    QMenu* view = topMenu(QStringLiteral("gorunum"), QStringLiteral("&Görünüm"));
    // The group makes the two bar choices mutually exclusive checkable entries.
    m_barGroup = new QActionGroup(this);
    QAction* std = addEntry(view, QStringLiteral("standart"), QStringLiteral("Standart araç çubuğu"),
                            QStringLiteral("view-split-left-right"));
    QAction* cat = addEntry(view, QStringLiteral("kategorik"), QStringLiteral("Kategorik araç çubuğu"),
                            QStringLiteral("view-list-icons"));
    for (QAction* a : {std, cat}) {
        a->setCheckable(true);
        m_barGroup->addAction(a);
    }
    view->addSeparator();
    addEntry(view, QStringLiteral("panel"), QStringLiteral("Araç çubuğunu gizle/göster"), QStringLiteral("show-menu"));
    addEntry(view, QStringLiteral("durum"), QStringLiteral("Durum çubuğunu gizle/göster"),
             QStringLiteral("kt-show-statusbar"));

    // &Pencere
    QMenu* win = topMenu(QStringLiteral("pencere"), QStringLiteral("&Pencere"));
    addEntry(win, QStringLiteral("simge"), QStringLiteral("Pencereleri simgeleştir"), QStringLiteral("window-minimize"));
    addEntry(win, QStringLiteral("goster"), QStringLiteral("pencereleri göster"), QStringLiteral("window-restore"));
    addEntry(win, QStringLiteral("kapatpencere"), QStringLiteral("Pencereleri kapat"), QStringLiteral("window-close"));
    addEntry(win, QStringLiteral("duzenle"), QStringLiteral("Pencereleri düzenle"), QStringLiteral("window-duplicate"));
    win->addSeparator();
    QMenu* list = win->addMenu(themeIcon(QStringLiteral("view-list-details")), QStringLiteral("Açık Pencereler"));
    list->setObjectName(QStringLiteral("acikpencereler"));
    m_menus.insert(list->objectName(), list);
    connect(list, &QMenu::aboutToShow, this, &MainWindow::fillWindowList);

    // &Yardım
    QMenu* help = topMenu(QStringLiteral("yardimmenu"), QStringLiteral("&Yardım"));
    addEntry(help, QStringLiteral("yardimkonulari"), QStringLiteral("Yardım konuları                        F1"),
             QStringLiteral("help-contents"));
    QMenu* how = help->addMenu(themeIcon(QStringLiteral("help-hint")), QStringLiteral("Ne - Nasıl ???"));
    how->setObjectName(QStringLiteral("nenasil"));
    m_menus.insert(how->objectName(), how);
    const char* topics[] = {"Programı kullanmaya başlarken ne yapmalıyım ???", "Kayıtları nasıl ararım - listelerim ???",
                            "Bilgilerimi nasıl yedekleyebilirim ???",
                            "Programı bilgisayarımdan nasıl kaldırabilirim ???"};
    for (int i = 0; i < 4; ++i)
        addEntry(how, QStringLiteral("nenasil%1").arg(i + 1), QString::fromUtf8(topics[i]),
                 QStringLiteral("help-whatsthis"));
    help->addSeparator();
    // A name ending in ".svg" is loaded from the shared icons folder, not from the theme.
    addEntry(help, QStringLiteral("asistanayar"), QStringLiteral("Zeltrano asistanı"), QStringLiteral("zeltrano-asistan.svg"));
    QMenu* net = help->addMenu(themeIcon(QStringLiteral("globe")), QStringLiteral("İnternet"));
    net->setObjectName(QStringLiteral("internet"));
    m_menus.insert(net->objectName(), net);
    addEntry(net, QStringLiteral("web"), QStringLiteral("Zeltrano Yazılım web sayfaları"),
             QStringLiteral("internet-web-browser"));
    addEntry(net, QStringLiteral("mail"), QStringLiteral("Zeltrano Yazılım'a E-mail gönder"),
             QStringLiteral("mail-message-new"));
    help->addSeparator();
    addEntry(help, QStringLiteral("hakkinda"), QStringLiteral("Program hakkında"), QStringLiteral("help-about"));

    // F1 opens the help contents as the entry's text says, without a second
    // shortcut column in the menu.
    auto* f1 = new QAction(this);
    f1->setShortcut(QKeySequence(Qt::Key_F1));
    f1->setShortcutContext(Qt::ApplicationShortcut);
    connect(f1, &QAction::triggered, this, [this] { trigger(QStringLiteral("yardimkonulari")); });
    // Added to the main window so its application-wide shortcut is active.
    addAction(f1);

    // Runs once every menu is filled. The open-windows list, filled on each opening, numbers its
    // own entries instead.
    for (QMenu* m : m_menus)
        giveMnemonics(m);
    // The tray-only entries start hidden and appear only in tray mode.
    showTrayEntries(false);
}

// Entries written without a mnemonic get the first letter not yet taken in
// their menu, so every command can be reached from the keyboard.
void MainWindow::giveMnemonics(QMenu* menu)
{
    // The first pass collects letters already taken by an explicit '&', in lower case so "K" and
    // "k" count as the same letter.
    QSet<QChar> used;
    for (QAction* a : menu->actions()) {
        const QString t = a->text();
        const int amp = t.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < t.size())
            used.insert(t.at(amp + 1).toLower());
    }
    for (QAction* a : menu->actions()) {
        QString t = a->text();
        // Entries that already have an '&' are skipped, and an entry with no free letter stays
        // without one. Example: with "&Yeni", "Kurlar" and "Kasa", y is taken, Kurlar gets
        // "&Kurlar", and Kasa gets "K&asa".
        if (a->isSeparator() || t.contains(QLatin1Char('&')))
            continue;
        for (int i = 0; i < t.size(); ++i) {
            if (!t.at(i).isLetter() || used.contains(t.at(i).toLower()))
                continue;
            used.insert(t.at(i).toLower());
            t.insert(i, QLatin1Char('&'));
            a->setText(t);
            break;
        }
    }
}

void MainWindow::showTrayEntries(bool on)
{
    // The separator and the three entries are shown and hidden together.
    for (const char* key : {"traysep", "anamenu", "iptal1", "iptal2"})
        if (QAction* a = m_actions.value(QLatin1String(key)))
            a->setVisible(on);
}

void MainWindow::fillWindowList()
{
    QMenu* list = m_menus.value(QStringLiteral("acikpencereler"));
    // Rebuilt each time the menu is about to open, so it always lists the current windows. "&1",
    // "&2" and so on give the first entries number mnemonics.
    list->clear();
    int n = 0;
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        ++n;
        QAction* a = list->addAction(QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        // A QPointer, so choosing the entry for a window closed after the list was built does
        // nothing.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w) {
                if (w->isMinimized())
                    w->showNormal();
                m_mdi->setActiveSubWindow(w);
            }
        });
    }
    // An empty MDI area shows a single disabled placeholder entry.
    if (n == 0)
        list->addAction(QStringLiteral("(Açık pencere yok)"))->setEnabled(false);
}

// ---------------------------------------------------------------- side panel

void MainWindow::buildSidePanel()
{
    m_side = new QWidget(this);
    m_side->setObjectName(QStringLiteral("sidePanel"));
    // Layout item 0 is the stacked bars and item 1 the small bar; setSidePanelHidden() and
    // applyViewSettings() read item 1 for the collapsed width.
    auto* col = new QVBoxLayout(m_side);
    col->setContentsMargins(2, 2, 2, 2);
    col->setSpacing(2);
    m_bars = new QStackedWidget(m_side);
    // Filtering the bars (and the widgets below) lets a right-click anywhere on them open the View
    // menu.
    m_bars->installEventFilter(this);

    // Standard button bar.
    auto* scroll = new QScrollArea(m_bars);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_buttonBar = new QWidget(scroll);
    m_buttonBar->setObjectName(QStringLiteral("standartBar"));
    m_buttonBar->installEventFilter(this);
    auto* buttons = new QVBoxLayout(m_buttonBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    // Stack page 0 is this scrolling button bar and page 1 the list bar; standardBarShown() relies
    // on that order.
    for (const ButtonDef& b : kButtons) {
        auto* tb = new QToolButton(m_buttonBar);
        const QString key = QLatin1String(b.key);
        tb->setObjectName(key);
        tb->setText(QString::fromUtf8(b.caption));
        tb->setToolTip(QString::fromUtf8(b.tip));
        tb->setAccessibleName(QString::fromUtf8(b.caption));
        tb->setAccessibleDescription(QString::fromUtf8(b.tip));
        tb->setIcon(themeIcon(QLatin1String(b.icon)));
        tb->setIconSize(QSize(24, 24));
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tb->setAutoRaise(true);
        tb->setCheckable(true);
        tb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Each button is filtered so that right-clicks on it reach the View menu.
        tb->installEventFilter(this);
        const QString cmd = QLatin1String(b.command);
        // Triggers on every toggle, checking and unchecking alike, so a second click on a pressed
        // button runs its command again.
        connectCommandButton(tb, [this, cmd] {
            trigger(cmd);
            syncPressed(); // a command that opens no window leaves no button pressed
        });
        buttons->addWidget(tb);
        m_buttons.insert(key, tb);
        m_buttonOrder << key;
        m_buttonCommand.insert(key, cmd);
    }
    buttons->addStretch();
    scroll->setWidget(m_buttonBar);
    m_bars->addWidget(scroll);

    // Categorical list bar.
    m_listBar = new QToolBox(m_bars);
    m_listBar->setObjectName(QStringLiteral("kategorikBar"));
    m_listBar->installEventFilter(this);
    for (const GroupDef& g : kGroups) {
        auto* list = new QListWidget(m_listBar);
        list->setObjectName(QLatin1String(g.key));
        list->setViewMode(QListView::IconMode);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(false);
        list->setMovement(QListView::Static);
        list->setResizeMode(QListView::Adjust);
        list->setIconSize(QSize(32, 32));
        list->setWordWrap(true);
        list->setGridSize(QSize(SideWidth - 24, 80));
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFrameShape(QFrame::NoFrame);
        list->viewport()->installEventFilter(this);
        // 1-based group number, found from the entry's position in kGroups.
        const int groupNo = int(&g - kGroups) + 1;
        for (int n = g.first; n <= g.last; ++n) {
            const ItemDef& d = kItems[n - 1];
            auto* item = new QListWidgetItem(themeIcon(QLatin1String(d.icon)), QString::fromUtf8(d.caption), list);
            // UserRole holds an id such as "2Item5" for group 2, item 5. UserRole + 1 holds the
            // command that trigger() and refreshEnabled() read.
            item->setData(Qt::UserRole, QStringLiteral("%1Item%2").arg(groupNo).arg(n));
            item->setData(Qt::UserRole + 1, QLatin1String(d.command));
            item->setToolTip(item->text());
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            item->setSizeHint(QSize(SideWidth - 24, 76));
        }
        // Clearing the selection after the command keeps the clicked item from staying
        // highlighted.
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            trigger(item->data(Qt::UserRole + 1).toString());
            item->listWidget()->clearSelection();
        });
        m_listBar->addItem(list, QString::fromUtf8(g.caption));
        m_lists << list;
    }
    // Opening another group of the list bar plays the bar sound.
    connect(m_listBar, &QToolBox::currentChanged, this, [this] { playSound(QStringLiteral("baropen")); });
    m_bars->addWidget(m_listBar);
    col->addWidget(m_bars, 1);

    // The small three-button bar.
    auto* small = new QWidget(m_side);
    small->setObjectName(QStringLiteral("kucukBar"));
    auto* row = new QHBoxLayout(small);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto smallButton = [&](const QString& key, const QString& tip, const QString& icon) {
        auto* tb = new QToolButton(small);
        tb->setObjectName(key);
        tb->setToolTip(tip);
        tb->setAccessibleName(tip);
        tb->setIcon(themeIcon(icon));
        tb->setCheckable(true);
        tb->setAutoRaise(true);
        row->addWidget(tb);
        return tb;
    };
    m_bak1 = smallButton(QStringLiteral("bak1"), QStringLiteral("Standart araç çubuğu"),
                         QStringLiteral("view-split-left-right"));
    m_bak2 = smallButton(QStringLiteral("bak2"), QStringLiteral("Kategorik araç çubuğu"), QStringLiteral("view-list-icons"));
    m_assistantButton = smallButton(QStringLiteral("asistan"), QStringLiteral("Zeltrano Asistanı gizle/göster"),
                                    QStringLiteral("zeltrano-asistan.svg"));
    // A click can uncheck the button even though its bar stays shown. The command runs, then the
    // button is set back quietly to match the bar. Example: clicking bak1 while the standard bar
    // shows unchecks it, "standart" shows that bar again, and bak1 is checked again.
    connectCommandButton(m_bak1, [this] {
        trigger(QStringLiteral("standart"));
        setCheckedQuietly(m_bak1, standardBarShown());
    });
    connectCommandButton(m_bak2, [this] {
        trigger(QStringLiteral("kategorik"));
        setCheckedQuietly(m_bak2, !standardBarShown());
    });
    connectCommandButton(m_assistantButton, [this] { toggleAssistant(); });
    row->addStretch();
    col->addWidget(small);
    m_side->setFixedWidth(SideWidth);
}

// Runs `run` on every toggle of the button, in either direction.
void MainWindow::connectCommandButton(QToolButton* button, std::function<void()> run)
{
    // A click toggles a checkable button first, and the accessibility
    // toggle action only toggles it: `toggled` is the one signal every way
    // of pressing it sends.
    connect(button, &QAbstractButton::toggled, this, [run = std::move(run)] { run(); });
}

void MainWindow::setCheckedQuietly(QAbstractButton* button, bool checked)
{
    // Does nothing for a null button or an unchanged state. The blocker keeps toggled silent, so
    // setting the state here never runs the button's command.
    if (!button || button->isChecked() == checked)
        return;
    const QSignalBlocker quiet(button);
    button->setChecked(checked);
}

bool MainWindow::standardBarShown() const { return m_bars->currentIndex() == 0; }
bool MainWindow::sidePanelHidden() const { return m_bars->isHidden(); }

void MainWindow::showStandardBar(bool standard)
{
    // The View menu entry, both small buttons and the setting all follow; the setting stores 1 for
    // standard and 2 for categorical.
    m_bars->setCurrentIndex(standard ? 0 : 1);
    m_actions.value(standard ? QStringLiteral("standart") : QStringLiteral("kategorik"))->setChecked(true);
    setCheckedQuietly(m_bak1, standard);
    setCheckedQuietly(m_bak2, !standard);
    core::Settings().set(core::keys::ToolbarSelected, standard ? 1 : 2);
}

void MainWindow::setSidePanelHidden(bool hidden)
{
    // The bars go; the small three-button bar stays to bring them back.
    m_bars->setHidden(hidden);
    // Collapsed width is the small bar's size hint plus 4, the 2-pixel margins on each side of the
    // panel's layout.
    m_side->setFixedWidth(hidden ? m_side->layout()->itemAt(1)->widget()->sizeHint().width() + 4 : SideWidth);
    core::Settings().set(core::keys::SidePanelHidden, hidden);
    // Refreshing disables the bar choices while the bars are hidden.
    refreshEnabled();
}

void MainWindow::setStatusBarHidden(bool hidden)
{
    statusBar()->setHidden(hidden);
    core::Settings().set(core::keys::StatusBarHidden, hidden);
}

void MainWindow::applyViewSettings()
{
    const core::Settings s;
    // Only "1" selects the standard bar; any other value, empty included, selects the list bar.
    const bool standard = s.text(core::keys::ToolbarSelected) == QLatin1String("1");
    m_bars->setCurrentIndex(standard ? 0 : 1);
    m_actions.value(standard ? QStringLiteral("standart") : QStringLiteral("kategorik"))->setChecked(true);
    setCheckedQuietly(m_bak1, standard);
    setCheckedQuietly(m_bak2, !standard);
    const bool panelHidden = s.isOn(core::keys::SidePanelHidden);
    m_bars->setHidden(panelHidden);
    // Same collapsed-width rule as setSidePanelHidden(), without writing the setting back.
    m_side->setFixedWidth(panelHidden ? m_side->layout()->itemAt(1)->widget()->sizeHint().width() + 4 : SideWidth);
    statusBar()->setHidden(s.isOn(core::keys::StatusBarHidden));
    refreshEnabled();
}

void MainWindow::applySettings()
{
    applyViewSettings();
    applyMenuHighlight();
    // Tray mode changes only when the setting itself has changed since it was last applied, not on
    // every settings change.
    const bool tray = core::Settings().isOn(core::keys::SystemTray);
    if (tray != m_trayWanted) {
        m_trayWanted = tray;
        setTrayMode(tray);
    }
    AssistantMessenger* a = AssistantMessenger::current();
    // The assistant button follows whether the character is actually shown, quietly so it does not
    // toggle the assistant.
    setCheckedQuietly(m_assistantButton, a && a->isShown());
}

void MainWindow::applyMenuHighlight()
{
    // "1" (and any value but "0"): the highlighted entry is drawn raised,
    // like a button; "0": the style's own selection.
    const bool raised = core::Settings().text(core::keys::MenuHighlightStyle).trimmed() != QLatin1String("0");
    const QString sheet = raised ? QStringLiteral("QMenu::item:selected { background: palette(button); "
                                                  "color: palette(button-text); border: 2px outset palette(mid); }")
                                 : QString();
    // Only menus that are children of this window are styled, and only when their sheet differs,
    // which avoids restyling unchanged menus.
    for (QMenu* m : findChildren<QMenu*>())
        if (m->styleSheet() != sheet)
            m->setStyleSheet(sheet);
}

void MainWindow::pressButton(const QString& windowName)
{
    // An unknown or empty window name maps to no key, so every button ends up released.
    m_pressed = buttonOfWindow().value(windowName);
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it)
        setCheckedQuietly(it.value(), it.key() == m_pressed && !m_pressed.isEmpty());
}

QString MainWindow::pressedButton() const { return m_pressed; }

void MainWindow::syncPressed()
{
    QString name;
    if (QMdiSubWindow* w = m_mdi->activeSubWindow())
        if (QWidget* child = w->widget()) {
            // The name set by addChildWindow() takes precedence over the child's object name. With
            // no active window every button is released.
            name = child->property("ajandaWindow").toString();
            if (name.isEmpty())
                name = child->objectName();
        }
    pressButton(name);
}

QMdiSubWindow* MainWindow::addChildWindow(QWidget* window, const QString& windowName)
{
    // The property lets syncPressed() find the window's bar button later.
    if (!windowName.isEmpty())
        window->setProperty("ajandaWindow", windowName);
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    // Closing a frame deletes it together with its window.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Held as a plain widget: when the frame itself is being destroyed (it
    // takes its window along), it is no longer a QMdiSubWindow.
    const QPointer<QWidget> frame(sub);
    connect(window, &QObject::destroyed, this, [this, frame] {
        // A window deleted without closing takes its frame along.
        if (frame)
            QTimer::singleShot(0, frame, [frame] {
                if (frame)
                    frame->close();
            });
        // m_mdi is null during ~MainWindow, which keeps the deferred syncPressed() from running
        // then.
        if (m_mdi)
            QTimer::singleShot(0, this, [this] { syncPressed(); });
    });
    if (window->property("fixedBorder").toBool()) {
        // A "fixedBorder" window gets a frame with title, menu, minimise and close buttons but no
        // maximise button, and childEventFilter() keeps its size fixed.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // The size the window asked for before it came here is its size.
        window->setProperty("ajandaBaseSize", window->testAttribute(Qt::WA_Resized) ? window->size() : QSize());
        fitFixedFrame(window);
    }
    sub->show();
    // A frame that comes up minimised is restored, so the new window is visible and active.
    if (sub->isMinimized())
        sub->showNormal();
    m_mdi->setActiveSubWindow(sub);
    syncPressed();
    return sub;
}

// The frame of a fixed-border window: exactly the window's size (its fixed
// size where its layout fixes one, else its first size, grown to what it
// asks for) plus the frame's title and borders.
void MainWindow::fitFixedFrame(QWidget* child)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    // Only windows sitting directly in an MDI frame are fitted.
    if (!sub)
        return;
    QSize inner;
    // Equal minimum and maximum sizes are taken as a fixed layout size. Otherwise the largest of
    // size hint, first size and minimum hint is used; for example hint 300x200, first size 320x180
    // and minimum 100x100 give 320x200.
    if (child->minimumSize() == child->maximumSize()) // a layout of fixed size
        inner = child->minimumSize();
    else
        inner = child->sizeHint().expandedTo(child->property("ajandaBaseSize").toSize())
                    .expandedTo(child->minimumSizeHint());
    // The frame's contents margins plus its layout's margins are the room taken by title and
    // borders.
    QMargins m = sub->contentsMargins();
    if (sub->layout())
        m += sub->layout()->contentsMargins();
    const QSize outer = inner.grownBy(m);
    // The size is set only when it differs, so a layout request that changes nothing leaves the
    // frame alone.
    if (sub->minimumSize() != outer || sub->maximumSize() != outer)
        sub->setFixedSize(outer);
}

// Events of the working windows inside the MDI area.
bool MainWindow::childEventFilter(QWidget* child, QEvent* event)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    // Returns false in every case, so the working window still handles the event itself.
    if (!sub)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // Whether the window takes the close is known only when it hides;
        // the mark lives until control returns to the event loop.
        child->setProperty("ajandaClosing", true);
        // The deferred clear has the child as its context, so it is dropped if the child is
        // deleted first.
        QTimer::singleShot(0, child, [child] { child->setProperty("ajandaClosing", QVariant()); });
        break;
    case QEvent::Hide:
        if (child->property("ajandaClosing").toBool()) {
            child->setProperty("ajandaClosing", QVariant());
            sub->close(); // a frame already closing just goes on
        }
        break;
    case QEvent::LayoutRequest:
        if (child->property("fixedBorder").toBool()) {
            // The application filter sees the request before the window's
            // layout does: let the layout set the window's new size first.
            if (child->layout())
                child->layout()->activate();
            fitFixedFrame(child);
        }
        break;
    default:
        break;
    }
    return false;
}

// A working window's own mnemonics win over the main menu's while it is the
// active window: Alt+letter goes to the window's button (or label buddy)
// with that letter when it has one; the menu bar keeps the others.
bool MainWindow::childMnemonic(QKeyEvent* event, bool activate)
{
    // Only Alt on its own counts (Alt+Shift does not), never the Alt key alone, and only while the
    // main window is active with no popup open.
    if (event->modifiers() != Qt::AltModifier || event->key() == Qt::Key_Alt || event->key() == 0
        || QApplication::activeWindow() != this || QApplication::activePopupWidget())
        return false;
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    QWidget* child = sub ? sub->widget() : nullptr;
    // Minimised or invisible working windows keep the main menu's mnemonics.
    if (!child || sub->isMinimized() || !child->isVisible())
        return false;
    const QKeySequence pressed(event->keyCombination());
    QList<QWidget*> targets;
    // Every visible and enabled descendant is considered: buttons by their text, and labels only
    // when they have an enabled buddy.
    const QList<QWidget*> all = child->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy() && l->buddy()->isEnabled())
            text = l->text();
        // QKeySequence::mnemonic turns the '&' letter of a text into Alt+letter, which must match
        // the pressed keys exactly.
        if (!text.isEmpty() && QKeySequence::mnemonic(text).matches(pressed) == QKeySequence::ExactMatch)
            targets << w;
    }
    if (targets.isEmpty())
        return false;
    // With activate false the caller only learns that the window owns the key; ShortcutOverride
    // uses this to take the key from the menu bar.
    if (!activate)
        return true;
    if (targets.size() == 1) {
        QWidget* t = targets.first();
        if (auto* l = qobject_cast<QLabel*>(t)) {
            QWidget* buddy = l->buddy();
            // A label's buddy gets the focus if it accepts focus, and is also clicked if it is a
            // button.
            if (buddy->focusPolicy() != Qt::NoFocus)
                buddy->setFocus(Qt::ShortcutFocusReason);
            if (auto* b = qobject_cast<QAbstractButton*>(buddy))
                b->click();
        } else if (auto* b = qobject_cast<QAbstractButton*>(t)) {
            b->click();
        }
        return true;
    }
    // Several with one letter: each press moves the focus to the next.
    QWidget* focus = QApplication::focusWidget();
    auto focusOf = [](QWidget* w) {
        auto* l = qobject_cast<QLabel*>(w);
        return l ? l->buddy() : w;
    };
    // Focus moves to the target after the one holding it, wrapping around, or to the first if none
    // holds it. Example with three targets: focus on the second goes to the third, and focus on
    // the third goes back to the first.
    int next = 0;
    for (int i = 0; i < targets.size(); ++i)
        if (focusOf(targets.at(i)) == focus)
            next = (i + 1) % int(targets.size());
    focusOf(targets.at(next))->setFocus(Qt::ShortcutFocusReason);
    return true;
}

// ---------------------------------------------------------------- status bar

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->installEventFilter(this);
    // Panels key1 to key9 in this order. onTick() writes key7 (date) and key8 (time),
    // updateLocks() enables key5 and key6, setAgendaName() writes key4, and key9 alone stretches.
    const QString texts[9] = {QStringLiteral("Zeltrano Ajanda 6.0"),
                              makerWeb(),
                              makerPhone(),
                              QStringLiteral("ajanda.mdb"),
                              QStringLiteral("CAPS"),
                              QStringLiteral("NUM"),
                              {},
                              {},
                              QStringLiteral("Yardım için F1 e basın...")};
    for (int i = 0; i < 9; ++i) {
        auto* l = new QLabel(texts[i], bar);
        const QString key = QStringLiteral("key%1").arg(i + 1);
        l->setObjectName(key);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        // Each panel is filtered for double-click commands and the Tools context menu.
        l->installEventFilter(this);
        bar->addWidget(l, i == 8 ? 1 : 0);
        m_panels.insert(key, l);
    }
    m_panels.value(QStringLiteral("key4"))->setToolTip(QStringLiteral("Açık olan ajanda"));
}

void MainWindow::setAgendaName(const QString& name) { m_panels.value(QStringLiteral("key4"))->setText(name); }

void MainWindow::updateLocks()
{
    // Caps comes from counted key presses once eventFilter() found no LED folder; NUM is always
    // read from the LEDs. A disabled panel is drawn greyed to show the lock is off.
    const bool caps = m_capsFromKeys ? m_capsOn : lockLed("capslock");
    m_panels.value(QStringLiteral("key5"))->setEnabled(caps);
    m_panels.value(QStringLiteral("key6"))->setEnabled(lockLed("numlock"));
}

void MainWindow::onTick()
{
    m_panels.value(QStringLiteral("key7"))->setText(core::formatDate(core::Clock::today()));
    m_panels.value(QStringLiteral("key8"))->setText(core::Clock::time().toString(QStringLiteral("HH:mm:ss")));
    updateLocks();
    // tick is emitted after the panels are updated.
    Q_EMIT tick();
}

// ---------------------------------------------------------------- events

void MainWindow::popup(QMenu* menu, const QPoint& pos)
{
    // The flag blocks a second menu while exec() runs its own event loop, for example a tray click
    // during an open popup. exec() returns only when the menu closes.
    if (m_popupOpen || !menu)
        return;
    m_popupOpen = true;
    menu->exec(pos);
    m_popupOpen = false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The working windows' own events come here through the application
    // filter.
    const QEvent::Type type = event->type();
    // The first paint of any widget in this window, while a start is pending, schedules
    // connectAssistant() for after that paint. Clearing the flag first makes this happen once.
    if (m_assistantPending && type == QEvent::Paint)
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this) {
            m_assistantPending = false;
            QTimer::singleShot(0, this, [this] { connectAssistant(); });
        }
    // Passed on only for widgets whose parent is an MDI frame placed directly in the viewport,
    // which are the working windows themselves.
    if (type == QEvent::Close || type == QEvent::Hide || type == QEvent::LayoutRequest)
        if (auto* w = qobject_cast<QWidget*>(watched); w && m_mdi && w->parentWidget()
            && w->parentWidget()->parentWidget() == m_mdi->viewport()
            && qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            childEventFilter(w, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override keeps the key from the shortcuts (the menu
        // bar's among them); it then comes as the key press below.
        if (childMnemonic(static_cast<QKeyEvent*>(event), false)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(event);
        // The work area, the status bar and its panels open the Tools menu; the bars and anything
        // inside them open the View menu.
        if (watched == m_mdi->viewport() || watched == statusBar() || m_panels.values().contains(watched)) {
            popup(m_menus.value(QStringLiteral("araclar")), ce->globalPos());
            return true;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == m_bars || m_bars->isAncestorOf(w))) {
            popup(m_menus.value(QStringLiteral("gorunum")), ce->globalPos());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        static const QHash<QString, QString> panelCommand{{QStringLiteral("key2"), QStringLiteral("web")},
                                                          {QStringLiteral("key3"), QStringLiteral("zeltranoara")},
                                                          {QStringLiteral("key4"), QStringLiteral("yeniaj")},
                                                          {QStringLiteral("key7"), QStringLiteral("bugun")},
                                                          {QStringLiteral("key8"), QStringLiteral("hatirlat")}};
        // A double-click on any panel is consumed; only key2, key3, key4, key7 and key8 run a
        // command.
        if (auto* l = qobject_cast<QLabel*>(watched); l && m_panels.value(l->objectName()) == l) {
            const QString cmd = panelCommand.value(l->objectName());
            if (!cmd.isEmpty())
                trigger(cmd);
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (childMnemonic(ke, true))
            return true;
        // Enter or the space bar on a list-bar item runs it, as a click does.
        if (auto* list = qobject_cast<QListWidget*>(watched); list && m_lists.contains(list)
            && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Space)) {
            if (QListWidgetItem* item = list->currentItem(); item && (item->flags() & Qt::ItemIsEnabled))
                trigger(item->data(Qt::UserRole + 1).toString());
            return true;
        }
        // Without an LED folder, caps is tracked by counting Caps Lock presses anywhere in the
        // application, starting from off.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock && !QFileInfo::exists(QStringLiteral("/sys/class/leds"))) {
            m_capsFromKeys = true;
            m_capsOn = !m_capsOn;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Minimising hides the character; tray mode waits until the state change has finished.
    if (isMinimized()) {
        if (AssistantMessenger* a = AssistantMessenger::current())
            a->hideAssistant();
        if (core::Settings().isOn(core::keys::SystemTray))
            QTimer::singleShot(0, this, [this] { setTrayMode(true); });
    } else if (isMaximized() && m_activated && !m_trayMode) {
        say(QStringLiteral("Congratulate_2"), {});
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Everything below runs only on the first show.
    if (m_activated)
        return;
    m_activated = true;
    applyViewSettings();
    // m_assistantAfterPaint defers the assistant until this window has painted once.
    if (m_assistantAfterPaint)
        m_assistantPending = true; // see eventFilter()
    else
        connectAssistant();
    // A frame loaded straight into the tray is shown first by "Ana menüyü
    // göster": it must not go back to the tray then.
    if (!m_tray && core::Settings().isOn(core::keys::SystemTray))
        QTimer::singleShot(0, this, [this] { setTrayMode(true); });
}

// ---------------------------------------------------------------- tray

void MainWindow::setTrayMode(bool on)
{
    // Without a system tray, minimising stays ordinary and m_trayMode stays false.
    if (on == m_trayMode)
        return;
    if (on) {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return; // no tray: minimising stays ordinary
        // The tray icon is created once. A left click opens the Files menu and a right click the
        // Tools menu, both at the cursor.
        if (!m_tray) {
            m_tray = new QSystemTrayIcon(windowIcon(), this);
            m_tray->setToolTip(QStringLiteral("Zeltrano Ajanda 6.0"));
            connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::Trigger)
                    popup(m_menus.value(QStringLiteral("dosyalar")), QCursor::pos());
                else if (r == QSystemTrayIcon::Context)
                    popup(m_menus.value(QStringLiteral("araclar")), QCursor::pos());
            });
        }
        m_trayMode = true;
        m_tray->show();
        // The character is hidden, the tray-only entries appear and the window is hidden.
        if (AssistantMessenger* a = AssistantMessenger::current())
            a->hideAssistant();
        showTrayEntries(true);
        hide();
        setWindowState(Qt::WindowMaximized); // comes back maximised
    } else {
        m_trayMode = false;
        if (m_tray)
            m_tray->hide();
        showTrayEntries(false);
        // Leaving the tray hides its icon and the tray-only entries and brings the window back
        // maximised.
        showMaximized();
    }
}

void MainWindow::leaveTray()
{
    setTrayMode(false);
    say(QStringLiteral("Congratulate_2"), {});
}

// ---------------------------------------------------------------- helpers

void MainWindow::say(const QString& animation, const QString& text, const QString& style, const QString& title)
{
    // All four arguments are passed to core::PelkYardimci unchanged.
    core::PelkYardimci(animation, text, style, title);
}

void MainWindow::playSound(const QString& name)
{
    // With no sound hook set, sounds are silent.
    if (m_sound)
        m_sound(name);
}

// withSlash makes m_programDir end in a slash, so m_programDir + program is a path inside it.
void MainWindow::setProgramDir(const QString& dir) { m_programDir = core::Paths::withSlash(dir); }

QString MainWindow::makerWeb() { return core::supportInfo().web; }
QString MainWindow::makerMail() { return core::supportInfo().email; }
QString MainWindow::makerPhone() { return core::supportInfo().phone; }

// ---------------------------------------------------------------- programs

bool MainWindow::launchCompanion(const QString& program, const QString& missingTitle, const QString& missingText)
{
    const QString path = m_programDir + program;
    const QFileInfo fi(path);
    // A file that is missing or not executable brings up a "Surprised" message instead of starting
    // anything.
    if (!fi.isFile() || !fi.isExecutable()) {
        say(QStringLiteral("Surprised"), missingText, QStringLiteral("16"), missingTitle);
        return false;
    }
    // The program starts detached, in the program folder, with no arguments.
    return QProcess::startDetached(path, {}, m_programDir); // other start errors are ignored
}

bool MainWindow::startNotepad()
{
    const bool ok = launchCompanion(
        QStringLiteral("notlar"), QStringLiteral("Dosya yok"),
        QStringLiteral("Not defteri bulunamadı...") + QLatin1Char('\n')
            + QStringLiteral("Bu dosya, Zeltrano Ajandayı yüklediğiniz dizin altında olmalı ve ' notlar ' adı "
                             "değiştirilmemelidir..."));
    // The "Write" animation plays only when the notepad actually started.
    if (ok)
        say(QStringLiteral("Write"), {});
    return ok;
}

bool MainWindow::startLotto()
{
    return launchCompanion(QStringLiteral("loto"), QStringLiteral("Dosya yok"),
                           QStringLiteral("Loto programı bulunamadı...") + QLatin1Char('\n')
                               + QStringLiteral("Bu dosya, Zeltrano Ajandayı yüklediğiniz dizin altında olmalı ve ' "
                                                "loto ' adı değiştirilmemelidir..."));
}

bool MainWindow::startBackup()
{
    // Cancel stops everything. Yes starts the backup program and then quits the agenda if the
    // start succeeded. No only starts it.
    const core::Answer a = core::askQuestion(
        QStringLiteral("Yedekleme programının hatasız çalışabilmesi için veritabanı yedekleme işlemine başlamadan "
                       "önce Zeltrano Ajanda'yı kapatmanız gerekir...")
            + QStringLiteral("\n\n")
            + QStringLiteral("Yedekleme programını açmadan önce Zeltrano Ajanda'nın kapatılmasını ister misiniz ???"),
        QStringLiteral("Zeltrano"), core::Buttons::YesNoCancel, QStringLiteral("Confused"));
    if (a == core::Answer::Cancel)
        return false;
    const bool ok = launchCompanion(QStringLiteral("yedekle"), QStringLiteral("Dosya yok"),
                                    QStringLiteral("Yedekleme dosyası bulunamadı..."));
    if (ok && a == core::Answer::Yes && m_quit)
        m_quit();
    return ok;
}

bool MainWindow::startDesktopCalculator()
{
    // The first of these names found on the search path is started; its start result is returned.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    say(QStringLiteral("Surprised"),
        QStringLiteral("Masaüstü hesap makinesi bulunamadı...") + QLatin1Char('\n')
            + QStringLiteral("Bu programı kurmamış olabilirsiniz."),
        QStringLiteral("16"), QStringLiteral("Program yok"));
    return false;
}

QStringList MainWindow::createShortcut(int which)
{
    // Without a desktop location, ~/Desktop is used.
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        desktop = QDir::homePath() + QStringLiteral("/Desktop");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString icon = QStringLiteral("x-office-calendar");
    // Application entries point Exec at the quoted program in the program folder and run it from
    // that folder.
    auto appLines = [&](const QString& name, const QString& program) {
        return QStringList{QStringLiteral("Type=Application"), QStringLiteral("Version=1.0"),
                           QStringLiteral("Name=") + name, QStringLiteral("Exec=") + execQuote(m_programDir + program),
                           QStringLiteral("Path=") + m_programDir, QStringLiteral("Icon=") + icon,
                           QStringLiteral("Terminal=false"), QStringLiteral("Categories=Office;Calendar;")};
    };
    const QString ajanda = QStringLiteral("Zeltrano Ajanda");
    QStringList written;
    auto put = [&](const QString& path, const QStringList& lines) {
        if (writeDesktopFile(path, lines))
            written << path;
    };
    // Cases 0 to 4 write one file each and return the paths written. Any other value returns an
    // empty list without the completion message.
    switch (which) {
    case 0: put(desktop + QStringLiteral("/Zeltrano Ajanda.desktop"), appLines(ajanda, QStringLiteral("ajanda"))); break;
    case 1:
        put(config + QStringLiteral("/autostart/Zeltrano Ajanda.desktop"), appLines(ajanda, QStringLiteral("ajanda")));
        break;
    case 2: put(apps + QStringLiteral("/Zeltrano Ajanda.desktop"), appLines(ajanda, QStringLiteral("ajanda"))); break;
    case 3:
        put(desktop + QStringLiteral("/Zeltrano Ajanda Web.desktop"),
            {QStringLiteral("Type=Link"), QStringLiteral("Version=1.0"), QStringLiteral("Name=Zeltrano Ajanda Web"),
             QStringLiteral("URL=") + makerWeb(), QStringLiteral("Icon=internet-web-browser")});
        break;
    case 4:
        put(desktop + QStringLiteral("/Zeltrano Yedek.desktop"),
            appLines(QStringLiteral("Zeltrano Yedek"), QStringLiteral("yedekle")));
        break;
    default: return written;
    }
    say(QStringLiteral("Congratulate_2"), QStringLiteral("Kısayol oluşturma işlemi tamamlandı..."),
        QStringLiteral("64"), QStringLiteral("Bilgi"));
    return written;
}

// ---------------------------------------------------------------- tips and assistant

void MainWindow::loadTips()
{
    // A missing or unreadable tips file leaves the list empty and beeps once.
    m_tips.clear();
    const QString path = core::Paths::findDataFile(QStringLiteral("TIPOFDAY.DAT"));
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QApplication::beep();
        return;
    }
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Lines are trimmed and blank ones dropped, so m_tips holds only text.
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            m_tips << line;
    }
}

void MainWindow::showTip()
{
    if (m_tips.isEmpty())
        return;
    // The animation is drawn at random from the tip animations.
    const QString animation = AssistantCharacter::drawTipAnimation(*QRandomGenerator::global());
    // Tips are shown in file order. The modulo keeps the index in range even if the list has
    // become shorter.
    const QString tip = m_tips.at(m_tipIndex % m_tips.size());
    m_tipIndex = (m_tipIndex + 1) % m_tips.size();
    say(animation, tip);
}

void MainWindow::connectAssistant()
{
    AssistantMessenger* a = AssistantMessenger::current();
    if (!a)
        return;
    AssistantCharacter* c = a->character();
    // UniqueConnection stops repeated calls from showing two tips per double-click.
    connect(c, &AssistantCharacter::doubleClicked, this, &MainWindow::showTip, Qt::UniqueConnection);
    // A right-click on the character stops its animation and balloon, then opens the Files menu
    // where the mouse is.
    connect(c, &AssistantCharacter::rightClicked, this, [this, c](const QPoint& pos) {
        c->stop();
        popup(m_menus.value(QStringLiteral("dosyalar")), pos);
    });
    // When the character hides itself, the assistant button is released quietly.
    connect(c, &AssistantCharacter::hidden, this, [this] { setCheckedQuietly(m_assistantButton, false); });
    if (core::Settings().isOn(core::keys::Assistant))
        setCheckedQuietly(m_assistantButton, a->showAssistant(true));
}

void MainWindow::toggleAssistant()
{
    AssistantMessenger* a = AssistantMessenger::current();
    if (!a) {
        setCheckedQuietly(m_assistantButton, false);
        return;
    }
    core::Settings s;
    const auto setAll = [&s](const QString& v) {
        s.set({{core::keys::Assistant, v}, {core::keys::AssistantGreets, v}, {core::keys::AssistantAnimation, v}});
    };
    // Switching off unloads the character and turns the assistant, greeting and animation settings
    // off together.
    if (a->isShown() && QFileInfo::exists(AssistantMessenger::characterPath())) {
        a->unloadAssistant();
        setAll(QStringLiteral("0"));
        setCheckedQuietly(m_assistantButton, false);
        Q_EMIT core::events().settingsChanged(); // the settings window's assistant boxes
        return;
    }
    // Switching on turns all three settings on, then shows the character without greeting; the
    // button reflects whether showing worked.
    setAll(QStringLiteral("1"));
    const bool shown = a->showAssistant(false);
    setCheckedQuietly(m_assistantButton, shown);
    // The settings signal also reaches applySettings() in this window, which syncs the assistant
    // button once more.
    Q_EMIT core::events().settingsChanged();
    if (shown)
        say(QStringLiteral("Congratulate_2"), QStringLiteral("Merhaba... İşler nasıl ??? Umarım iyidir."));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // m_shutdownCheck may refuse the close. Once a close is accepted, m_shutDown skips the check
    // for any later close event.
    if (!m_shutDown && m_shutdownCheck && !m_shutdownCheck()) {
        event->ignore();
        return;
    }
    m_shutDown = true;
    event->accept();
    if (m_quit)
        m_quit();
}

} // namespace ajanda::gui
