/*
 * Implements a nine-page settings window, with the pages stacked behind a two-level tree. The
 * constructor builds every widget, loads the stored preferences into m_loaded, and copies them
 * into the widgets with fill(). Tamam and Uygula go through applyAll, which builds a Preferences
 * from m_loaded plus the widget values and hands it to prefs::apply. The result decides whether
 * m_loaded is replaced, the window closes or a page is shown. Some controls write to
 * core::Settings at once instead: sounds, guarded windows, the bars, the assistant and fonts.
 * m_filling mutes reactions while fill runs.
 */
#include "core/gui/settings/SettingsWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/gui/Dialogs.h"
#include "core/gui/Effects.h"
#include "core/gui/MaskedLineEdit.h"
#include "core/gui/Sounds.h"
#include "core/gui/assistant/AssistantMessenger.h"
#include "core/gui/settings/FontSample.h"
#include "core/gui/settings/NumberBox.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ajanda::gui {

namespace prefs = core::prefs;
namespace keys = core::keys;

namespace {

// Serves both as the window's object name and as the key under which m_registration registers it.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Settings);
const QString kHata = QStringLiteral("Hata");

// Shows the print dialog only when the ChoosePrinter setting is on. Otherwise the printer keeps
// its defaults and the result is true. A cancelled dialog gives false.
bool defaultPrinterSetup(QPrinter& printer)
{
    if (!core::Settings().isOn(keys::ChoosePrinter))
        return true;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

// The hook lives in a function-local static, so it outlasts any one window and setPrinterSetup can
// swap it. It starts as defaultPrinterSetup.
SettingsWindow::PrinterSetup& printerSetup()
{
    static SettingsWindow::PrinterSetup s = defaultPrinterSetup;
    return s;
}

// Starts the program detached and reports only whether it started.
bool defaultToolStarter(const QString& program, const QStringList& args)
{
    return QProcess::startDetached(program, args);
}

// Same static-hook pattern as printerSetup, replaced through setToolStarter.
SettingsWindow::ToolStarter& toolStarter()
{
    static SettingsWindow::ToolStarter s = defaultToolStarter;
    return s;
}

// Consecutive entries with the same group text share one parent in the tree (see buildUi). item is
// the tree text and caption is the title shown above the page.
struct PageInfo {
    const char* group;
    const char* item;
    const char* caption;
};
// In the order of pageKeys().
const PageInfo kPages[9] = {
    {"Güvenlik", "Program açılış şifresi", "Program şifresi"},
    {"Güvenlik", "Kullanıcı yetkileri", "Yetkiler"},
    {"Arabirim", "Özel ayarlar", "Özel"},
    {"Arabirim", "Zeltrano Asistanı", "Zeltrano Asistanı"},
    {"Araçlar", "Telefon ayarları", "Telefon"},
    {"Araçlar", "Zarf ayarları", "Zarf"},
    {"Araçlar", "Adres etiketi", "Etiket"},
    {"Araçlar", "Hatırlat", "Hatırlat"},
    {"Araçlar", "Otomatik yedekleme", "Yedek"},
};

// The row order of the guarded-windows list. Row i pairs with kOpenFileKeys[i] and with
// Preferences::openFiles[i].
const char* const kGuardedWindows[9] = {"Kasa",
                                        "Tüm Raporlar ve analizler",
                                        "Kurlar",
                                        "Gelir giderler ve diğer hesaplarım",
                                        "Adres Telefon",
                                        "Hatırlatılacak işler",
                                        "Not defteri",
                                        "Döviz ve mal stokları",
                                        "Özel telefon numaraları"};

// Indexed by list row in guardedEntryChanged, so it must keep the same order as kGuardedWindows.
const core::SettingKey* const kOpenFileKeys[9] = {
    &keys::AuthorityOpenFile0, &keys::AuthorityOpenFile1, &keys::AuthorityOpenFile2,
    &keys::AuthorityOpenFile3, &keys::AuthorityOpenFile4, &keys::AuthorityOpenFile5,
    &keys::AuthorityOpenFile6, &keys::AuthorityOpenFile7, &keys::AuthorityOpenFile8};

QCheckBox* checkBox(const QString& text, const char* name, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox* comboOf(const QStringList& items, const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

// A stored text that is not among the items selects the first item: findText returns -1, which
// becomes index 0.
void setCurrentText(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

// A title line at the top of a page.
QLabel* pageTitle(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The size is kept as text. An unparsable or non-positive size such as "" or "0" gives 10 pt,
// while "12" gives 12 pt.
QFont fontOf(const prefs::FontChoice& c)
{
    QFont f(c.name);
    bool ok = false;
    const double size = c.size.toDouble(&ok);
    f.setPointSizeF(ok && size > 0 ? size : 10);
    f.setBold(c.bold);
    f.setItalic(c.italic);
    f.setUnderline(c.underline);
    f.setStrikeOut(c.strikethru);
    return f;
}

} // namespace

// Returns the previous hook so a caller can put it back later. Passing an empty function restores
// the default.
SettingsWindow::PrinterSetup SettingsWindow::setPrinterSetup(PrinterSetup setup)
{
    PrinterSetup old = std::move(printerSetup());
    printerSetup() = setup ? std::move(setup) : PrinterSetup(defaultPrinterSetup);
    return old;
}

// Same swap-and-return rule as setPrinterSetup, for the hook used by openModemSettings.
SettingsWindow::ToolStarter SettingsWindow::setToolStarter(ToolStarter starter)
{
    ToolStarter old = std::move(toolStarter());
    toolStarter() = starter ? std::move(starter) : ToolStarter(defaultToolStarter);
    return old;
}

// The order of steps matters. fill needs the widgets from buildUi. etiketlistele fills the
// template combo before labelChosen looks up the stored name. The event connections come last,
// after the initial values are in place.
SettingsWindow::SettingsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Ayarlar"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
    // m_loaded is the baseline: preferences() starts from it and asistantazele compares with it.
    m_loaded = prefs::load();
    fill(m_loaded);
    etiketlistele();
    // When the use-template box was stored ticked, the stored template's values are loaded into
    // the label boxes.
    if (m_loaded.labelCheck)
        labelChosen(m_loaded.labelName);
    showPage(0);
    m_registration.open(kRegistryName, this);
    // settingsChanged is also emitted by this window itself (the bar boxes and assistantToggled).
    // asistantazele filters those cases by comparing with m_loaded.
    connect(&core::events(), &core::AgendaEvents::labelTemplatesChanged, this, &SettingsWindow::etiketlistele);
    connect(&core::events(), &core::AgendaEvents::settingsChanged, this, &SettingsWindow::asistantazele);
    move(0, 0);
}

SettingsWindow::~SettingsWindow() = default;

// ---------------------------------------------------------------- layout

void SettingsWindow::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);

    m_bar = new QTreeWidget(this);
    m_bar->setObjectName(QStringLiteral("listbar"));
    m_bar->setAccessibleName(QStringLiteral("Ayar bölümleri"));
    m_bar->setHeaderHidden(true);
    m_bar->setRootIsDecorated(false);
    m_bar->setFixedWidth(190);
    QTreeWidgetItem* group = nullptr;
    // A new parent item starts whenever the group text differs from the previous entry. For
    // example, the two "Güvenlik" entries give one parent with two children.
    for (int i = 0; i < 9; ++i) {
        const QString g = QString::fromUtf8(kPages[i].group);
        if (!group || group->text(0) != g) {
            group = new QTreeWidgetItem(m_bar, {g});
            // Group items are enabled but not selectable, and they carry no page index.
            group->setFlags(Qt::ItemIsEnabled);
            QFont f = group->font(0);
            f.setBold(true);
            group->setFont(0, f);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, {QString::fromUtf8(kPages[i].item)});
        // The page index is stored in UserRole. Only child items have it, which is how the
        // currentItemChanged handler skips group rows.
        item->setData(0, Qt::UserRole, i);
        // m_items[i] belongs to page i, so showPage can select the matching tree row.
        m_items.append(item);
    }
    m_bar->expandAll();
    connect(m_bar, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, Qt::UserRole).isValid())
            showPage(item->data(0, Qt::UserRole).toInt());
    });
    body->addWidget(m_bar);

    auto* right = new QVBoxLayout;
    m_pageCaption = pageTitle(QString(), this);
    m_pageCaption->setObjectName(QStringLiteral("pageCaption"));
    right->addWidget(m_pageCaption);
    m_pages = new QStackedWidget(this);
    // The insertion order must match kPages and prefs::pageKeys(), because all three are addressed
    // by the same index.
    m_pages->addWidget(buildPasswordPage());
    m_pages->addWidget(buildAuthorityPage());
    m_pages->addWidget(buildSpecialPage());
    m_pages->addWidget(buildAssistantPage());
    m_pages->addWidget(buildTelephonePage());
    m_pages->addWidget(buildEnvelopePage());
    m_pages->addWidget(buildLabelPage());
    m_pages->addWidget(buildReminderPage());
    m_pages->addWidget(buildBackupPage());
    right->addWidget(m_pages, 1);
    body->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = commandButton(QStringLiteral("&Tamam"), "tamam", this);
    auto* cancel = commandButton(QStringLiteral("İ&ptal"), "iptal", this);
    auto* apply = commandButton(QStringLiteral("&Uygula"), "uygula", this);
    connect(ok, &QPushButton::clicked, this, &SettingsWindow::tamam);
    connect(cancel, &QPushButton::clicked, this, &SettingsWindow::iptal);
    // The lambda drops uygula's bool result, which only tamam-style callers need.
    connect(apply, &QPushButton::clicked, this, [this] { uygula(); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    root->addLayout(buttons);
    // Esc is "İptal", as in every settings dialog.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With this context, Esc acts only while focus is inside this window.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, cancel, &QPushButton::click);

    // Every tick and option plays its sound while the window is open.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            connect(b, &QAbstractButton::clicked, this, [] { playSound(QStringLiteral("checked")); });
    // The sound connection above covers only the check boxes and radio buttons that exist at this
    // point. buildUi runs once, after all pages are built.
    resize(720, 470);
}

QWidget* SettingsWindow::buildPasswordPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    const auto box = [page](const char* name) {
        // Every password box has the maximum length of the opening password and shows red text.
        auto* e = new MaskedLineEdit(QLatin1Char('?'), page);
        e->setMaxLength(prefs::OpeningPasswordLength);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Text, Qt::red);
        e->setPalette(pal);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_opening = box("sifre");
    m_openingRepeat = box("sifreyinele");
    form->addRow(labelledField(QStringLiteral("Şi&fre :"), m_opening, {"sifre", QStringLiteral("Şifre")}), m_opening);
    form->addRow(labelledField(QStringLiteral("Şifreyi &yinele :"), m_openingRepeat,
                               {"sifreyinele", QStringLiteral("Şifreyi yinele")}),
                 m_openingRepeat);
    auto* note = new QLabel(
        QStringLiteral("Şifre için en fazla 5 karakter girebilirsiniz. Şifrenizi doğru girdiğinizi test amacıyla şifre "
                       "yineleme kutucuğuna belirlediğiniz şifreyi yeniden girin. Programı şifre korumalı yapmak "
                       "istemiyorsanız iki kucuktaki değerleri silin. Belirleyeceğiniz şifreyi unutursanız programı "
                       "açamazsınız.  !!!"),
        page);
    note->setWordWrap(true);
    form->addRow(note);
    // The edited flags record whether the user typed in a box. They go into preferences() with the
    // text, and applyAll clears them when it puts the placeholder text back.
    connect(m_opening, &QLineEdit::textEdited, this, [this] { m_openingEdited = true; });
    connect(m_openingRepeat, &QLineEdit::textEdited, this, [this] { m_repeatEdited = true; });
    return page;
}

QWidget* SettingsWindow::buildAuthorityPage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    col->addWidget(pageTitle(QStringLiteral("Aşağıdaki işlemleri şifre ile engelleyebilirsiniz..."), page));
    m_correctErase = checkBox(QStringLiteral("&Düzeltme işlemlerini engelle"), "correcterase", page);
    m_correctErase2 = checkBox(QStringLiteral("&Silme işlemlerini engelle"), "correcterase2", page);
    m_oldDate = checkBox(QStringLiteral("&Farklı tarihli kayıt girilmesini engelle"), "olddate", page);
    m_openFile = checkBox(QStringLiteral("&Bu dosyaların açılmasına izin verme"), "openfile", page);
    col->addWidget(m_correctErase);
    col->addWidget(m_correctErase2);
    col->addWidget(m_oldDate);
    col->addWidget(m_openFile);
    m_openFiles = new QListWidget(page);
    m_openFiles->setObjectName(QStringLiteral("openfiles"));
    m_openFiles->setAccessibleName(QStringLiteral("Açılması engellenecek dosyalar"));
    for (const char* name : kGuardedWindows) {
        auto* item = new QListWidgetItem(QString::fromUtf8(name), m_openFiles);
        // Each row is user-checkable and starts unchecked. fill then sets the real states with the
        // list's signals blocked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    col->addWidget(m_openFiles, 1);
    // A checkbox change in the list takes effect at once through guardedEntryChanged, not at apply
    // time.
    connect(m_openFiles, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        guardedEntryChanged(m_openFiles->row(item), item->checkState() == Qt::Checked);
    });
    // The list is enabled only while the "do not allow opening" box is ticked (see
    // updateDependents).
    connect(m_openFile, &QCheckBox::toggled, this, [this] { updateDependents(); });
    auto* row = new QHBoxLayout;
    m_authority = new MaskedLineEdit(QLatin1Char('?'), page);
    m_authority->setMaxLength(prefs::AuthorityPasswordLength);
    row->addWidget(labelledField(QStringLiteral("&Yetki şifresi :"), m_authority,
                                 {"yetkisifre", QStringLiteral("Yetki şifresi")}));
    row->addWidget(m_authority);
    row->addStretch();
    col->addLayout(row);
    // Same edited flag as on the password page, reset by fill and by a successful apply.
    connect(m_authority, &QLineEdit::textEdited, this, [this] { m_authorityEdited = true; });
    return page;
}

QWidget* SettingsWindow::buildSpecialPage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    m_sound = checkBox(QStringLiteral("Sesleri &etkinleştir"), "ses", page);
    col->addWidget(m_sound);
    m_soundButtons = new QWidget(page);
    auto* grid = new QGridLayout(m_soundButtons);
    grid->setContentsMargins(20, 0, 0, 0);
    const QString titles[3] = {QStringLiteral("&Açılış sesi..."), QStringLiteral("&Kapanış sesi..."),
                               QStringLiteral("&Hatırlatma sesi...")};
    const char* names[3] = {"sound1", "sound2", "sound3"};
    const char* plays[3] = {"ses1", "ses2", "ses3"};
    const QString playTips[3] = {QStringLiteral("Açılış sesini dinlemek için tıklayın"),
                                 QStringLiteral("Kapanış sesini dinlemek için tıklayın"),
                                 QStringLiteral("Hatırlatma sesini dinlemek için tıklayın")};
    const QString playCaptions[3] = {QStringLiteral("ses &1"), QStringLiteral("ses &2"), QStringLiteral("ses &3")};
    // Index i is captured by value, so each row knows its slot: 0 opening, 1 closing, 2 reminder.
    // This matches the arrays in chooseSound.
    for (int i = 0; i < 3; ++i) {
        auto* choose = commandButton(titles[i], names[i], m_soundButtons);
        connect(choose, &QPushButton::clicked, this, [this, i] { chooseSound(i); });
        auto* play = commandButton(playCaptions[i], plays[i], m_soundButtons, playTips[i]);
        connect(play, &QPushButton::clicked, this, [i] {
            if (i == 0)
                playStartSound();
            else if (i == 1)
                playCloseSound();
            else
                playReminderSound();
        });
        grid->addWidget(choose, i, 0);
        grid->addWidget(play, i, 1);
    }
    auto* standard = commandButton(QStringLiteral("&Standart sesler"), "standartses", m_soundButtons,
                                   QStringLiteral("Programın kendi ses dosyalarını kullan"));
    connect(standard, &QPushButton::clicked, this, &SettingsWindow::standardSounds);
    // The standard-sounds button sits on row 3, under the three sound rows.
    grid->addWidget(standard, 3, 0);
    col->addWidget(m_soundButtons);
    // The sound buttons are shown only while sounds are enabled.
    connect(m_sound, &QCheckBox::toggled, this, [this] { updateDependents(); });

    m_tray = checkBox(QStringLiteral("Programı simge durumunda &çalıştır"), "systemtray", page);
    m_closeNoAsk = checkBox(QStringLiteral("Programı kapatırken &onay isteme"), "clq", page);
    m_effect = checkBox(QStringLiteral("Pencerelere kapatma e&fekti uygula"), "efect", page);
    m_sidePanel = checkBox(QStringLiteral("Araç çu&buğunu gizle"), "toolbarvisible", page);
    m_statusBar = checkBox(QStringLiteral("&Durum çubuğunu gizle"), "statusbarvisible", page);
    m_adrStart = checkBox(QStringLiteral("Adres dosyasında &No kutucuğundan başla"), "adrstart", page);
    m_adrAutoNr = checkBox(QStringLiteral("Her &zaman otomatik numara belirle"), "adrautonr", page);
    m_autoList = checkBox(QStringLiteral("Adres dosyasında açılır l&isteleri otomatik doldur"), "autolist", page);
    m_stockList = checkBox(QStringLiteral("Sadece stoklarda kalan &malları listele"), "stocklist", page);
    m_printer = checkBox(QStringLiteral("&Rapor alırken yazıcıyı seçeyim"), "printer", page);
    for (QCheckBox* c : {m_tray, m_closeNoAsk, m_effect, m_sidePanel, m_statusBar, m_adrStart, m_adrAutoNr, m_autoList,
                         m_stockList, m_printer})
        col->addWidget(c);
    col->addStretch();
    // The bars follow their boxes at once.
    connect(m_sidePanel, &QCheckBox::clicked, this, [](bool on) {
        core::Settings().set(keys::SidePanelHidden, on);
        Q_EMIT core::events().settingsChanged();
    });
    connect(m_statusBar, &QCheckBox::clicked, this, [](bool on) {
        core::Settings().set(keys::StatusBarHidden, on);
        Q_EMIT core::events().settingsChanged();
    });
    return page;
}

QWidget* SettingsWindow::buildAssistantPage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    m_assistant = checkBox(QStringLiteral("Zeltrano Asistanı bana &yardımcı olsun"), "asistan", page);
    m_greets = checkBox(QStringLiteral("Zeltrano Asistanı program açılırken &selamlasın"), "start", page);
    m_animation = checkBox(QStringLiteral("Zeltrano Asistanı &canlandırmalarını göster"), "animation", page);
    m_chooseCharacter = commandButton(QStringLiteral("&Asistan seç"), "asistansec", page);
    col->addWidget(m_assistant);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(20, 0, 0, 0);
    inner->addWidget(m_greets);
    inner->addWidget(m_animation);
    auto* row = new QHBoxLayout;
    row->addWidget(m_chooseCharacter);
    row->addStretch();
    inner->addLayout(row);
    col->addLayout(inner);
    col->addStretch();
    // clicked, not toggled: assistantToggled runs only on a user click. The setChecked calls in
    // fill and asistantazele leave the assistant alone.
    connect(m_assistant, &QCheckBox::clicked, this, &SettingsWindow::assistantToggled);
    connect(m_chooseCharacter, &QPushButton::clicked, this, &SettingsWindow::chooseCharacter);
    return page;
}

QWidget* SettingsWindow::buildTelephonePage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    QStringList ports;
    // Port numbers 1 to 12. Combo index i means port i + 1.
    for (int i = 1; i <= 12; ++i)
        ports << QString::number(i);
    m_port = comboOf(ports, "commport", page);
    m_device = new QLineEdit(page);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(m_port);
    portRow->addWidget(labelledField(QStringLiteral("A&ygıt :"), m_device,
                                     {"device", QStringLiteral("İletişim portunun aygıtı"),
                                      QStringLiteral("Seçilen port numarasının bilgisayardaki aygıt yolu"), 100}));
    portRow->addWidget(m_device, 1);
    form->addRow(labelledField(QStringLiteral("İletişim p&ortu :"), m_port, {"commport", QStringLiteral("İletişim portu")}),
                 portRow);
    // Choosing a port fills the device box with the path prefs::deviceOfPort gives for it. During
    // fill the stored device text is kept instead.
    connect(m_port, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling)
            m_device->setText(prefs::deviceOfPort(i + 1));
    });
    m_commOut = new QLineEdit(page);
    // Up to three characters, each a digit, '*', '#' or ','.
    m_commOut->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*#,]{0,3}")), m_commOut));
    form->addRow(labelledField(QStringLiteral("Dış &hat için önce çevrilecek numara :"), m_commOut,
                               {"commout", QStringLiteral("Dış hat için önce çevrilecek numara"), {}, 3}),
                 m_commOut);
    const auto choice = [&](QComboBox*& box, const QStringList& items, const char* name, const QString& caption,
                            const QString& accessible, const QString& hint) {
        // box is a reference to the member pointer, so each call stores its new combo in the
        // member passed in.
        box = comboOf(items, name, page);
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(hint, page));
        row->addStretch();
        form->addRow(labelledField(caption, box, {name, accessible}), row);
    };
    choice(m_baud, prefs::baudRates(), "baudratemodem", QStringLiteral("&Bit hızı :"), QStringLiteral("Bit hızı"),
           QStringLiteral("Standart = 9600"));
    choice(m_parity, prefs::parities(), "paritymodem", QStringLiteral("&Eşlik :"), QStringLiteral("Eşlik"),
           QStringLiteral("Standart = None"));
    choice(m_dataBits, prefs::dataBitChoices(), "databitmodem", QStringLiteral("&Veri bitleri :"),
           QStringLiteral("Veri bitleri"), QStringLiteral("Standart = 8"));
    choice(m_stopBits, prefs::stopBitChoices(), "stopbitmodem", QStringLiteral("&Dur bitleri :"),
           QStringLiteral("Dur bitleri"), QStringLiteral("Standart = 1"));
    auto* modem = commandButton(QStringLiteral("&Modem ayarları..."), "modemayar", page,
                                QStringLiteral("Sistemin modem ayarlarını açar"));
    connect(modem, &QPushButton::clicked, this, &SettingsWindow::openModemSettings);
    auto* row = new QHBoxLayout;
    row->addWidget(modem);
    row->addStretch();
    form->addRow(row);
    return page;
}

QWidget* SettingsWindow::buildEnvelopePage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    m_envelope = checkBox(QStringLiteral("Zarf üzerinde &gönderen bilgileri yer alsın."), "envelope", page);
    col->addWidget(m_envelope);
    m_senderBlock = new QWidget(page);
    auto* senderGrid = new QGridLayout(m_senderBlock);
    senderGrid->setContentsMargins(0, 0, 0, 0);
    const QString accessible[4] = {QStringLiteral("Gönderen firma"), QStringLiteral("Gönderen kişi veya bölüm"),
                                   QStringLiteral("Gönderen adresi"), QStringLiteral("Gönderen şehri")};
    const char* names[4] = {"returnadres", "returnadres2", "returnadres3", "returnadres4"};
    // Four sender lines, labelled "#1" to "#4", each under its own object name.
    for (int i = 0; i < 4; ++i) {
        m_returnAddress[i] = new QLineEdit(m_senderBlock);
        senderGrid->addWidget(labelledField(QStringLiteral("#&%1").arg(i + 1), m_returnAddress[i],
                                            {names[i], accessible[i], {}, 50}),
                              i, 0);
        senderGrid->addWidget(m_returnAddress[i], i, 1);
    }
    auto* senderPos = new QGroupBox(QStringLiteral("Gönderen bilgilerinin yeri (mm)"), m_senderBlock);
    auto* sp = new QHBoxLayout(senderPos);
    m_sendLeft = new NumberBox(NumberBox::Kind::Decimal, senderPos);
    m_sendTop = new NumberBox(NumberBox::Kind::Decimal, senderPos);
    sp->addWidget(labelledField(QStringLiteral("Soldan :"), m_sendLeft, {"sendleft", QStringLiteral("Gönderen soldan")}));
    sp->addWidget(m_sendLeft);
    sp->addWidget(labelledField(QStringLiteral("Üstten :"), m_sendTop, {"sendtop", QStringLiteral("Gönderen üstten")}));
    sp->addWidget(m_sendTop);
    // The position group spans rows 0 to 3 in column 2, beside the four address lines.
    senderGrid->addWidget(senderPos, 0, 2, 4, 1);
    col->addWidget(m_senderBlock);
    connect(m_envelope, &QCheckBox::toggled, this, [this] { updateDependents(); });

    m_envelopeTabs = new QTabWidget(page);
    m_envelopeTabs->setObjectName(QStringLiteral("zarfsekme"));
    // Size
    auto* size = new QWidget(m_envelopeTabs);
    auto* sg = new QGridLayout(size);
    m_standardSize = new QRadioButton(QStringLiteral("&Standart boyut :"), size);
    m_standardSize->setObjectName(QStringLiteral("envelopeopt1"));
    m_ownSize = new QRadioButton(QStringLiteral("Ö&zel boyut :"), size);
    m_ownSize->setObjectName(QStringLiteral("envelopeopt2"));
    m_sizes = comboOf(prefs::envelopeSizes(), "envelopesize", size);
    m_sizes->setAccessibleName(QStringLiteral("Standart zarf boyutu"));
    m_width = new NumberBox(NumberBox::Kind::Decimal, size);
    m_height = new NumberBox(NumberBox::Kind::Decimal, size);
    sg->addWidget(m_standardSize, 0, 0);
    sg->addWidget(m_sizes, 0, 1, 1, 4);
    sg->addWidget(m_ownSize, 1, 0);
    sg->addWidget(labelledField(QStringLiteral("Genişlik :"), m_width, {"zarfwidth", QStringLiteral("Zarf genişliği (mm)"),
                                                                       QStringLiteral("162 ile 558 mm arası")}),
                  1, 1);
    sg->addWidget(m_width, 1, 2);
    sg->addWidget(labelledField(QStringLiteral("Yükseklik :"), m_height, {"zarfheight", QStringLiteral("Zarf yüksekliği (mm)"),
                                                                         QStringLiteral("54 ile 558 mm arası")}),
                  1, 3);
    sg->addWidget(m_height, 1, 4);
    sg->setRowStretch(2, 1);
    // The button group makes the standard-size and own-size options exclusive.
    auto* sizeGroup = new QButtonGroup(size);
    sizeGroup->addButton(m_standardSize);
    sizeGroup->addButton(m_ownSize);
    // Focusing a box picks its option.
    m_sizes->installEventFilter(this);
    m_width->installEventFilter(this);
    m_height->installEventFilter(this);
    // activated fires only on a user choice, so fill's setCurrentIndex does not flip the option.
    connect(m_sizes, &QComboBox::activated, this, [this] { m_standardSize->setChecked(true); });
    connect(m_width, &QLineEdit::textEdited, this, [this] { m_ownSize->setChecked(true); });
    connect(m_height, &QLineEdit::textEdited, this, [this] { m_ownSize->setChecked(true); });
    m_envelopeTabs->addTab(size, QStringLiteral("Boyut"));
    // Feed
    auto* feed = new QWidget(m_envelopeTabs);
    auto* fl = new QHBoxLayout(feed);
    m_landscape = new QRadioButton(QStringLiteral("&Yatay"), feed);
    m_landscape->setObjectName(QStringLiteral("orientation1"));
    m_portrait = new QRadioButton(QStringLiteral("&Dikey"), feed);
    m_portrait->setObjectName(QStringLiteral("orientation2"));
    fl->addWidget(m_landscape);
    fl->addWidget(m_portrait);
    fl->addStretch();
    m_envelopeTabs->addTab(feed, QStringLiteral("Besleme"));
    // Positions and fonts
    auto* more = new QWidget(m_envelopeTabs);
    auto* ml = new QGridLayout(more);
    m_receiveLeft = new NumberBox(NumberBox::Kind::Decimal, more);
    m_receiveTop = new NumberBox(NumberBox::Kind::Decimal, more);
    ml->addWidget(labelledField(QStringLiteral("Alıcı soldan :"), m_receiveLeft,
                                {"receiveleft", QStringLiteral("Alıcı soldan (mm)")}),
                  0, 0);
    ml->addWidget(m_receiveLeft, 0, 1);
    ml->addWidget(labelledField(QStringLiteral("Alıcı üstten :"), m_receiveTop,
                                {"receivetop", QStringLiteral("Alıcı üstten (mm)")}),
                  0, 2);
    ml->addWidget(m_receiveTop, 0, 3);
    auto* senderFont = commandButton(QStringLiteral("Gö&nderen yazıtipi..."), "gonderenfont", more);
    auto* receiverFont = commandButton(QStringLiteral("&Alıcı yazıtipi..."), "alicifont", more);
    connect(senderFont, &QPushButton::clicked, this, [this] { chooseFont(prefs::FontSlot::Sender); });
    connect(receiverFont, &QPushButton::clicked, this, [this] { chooseFont(prefs::FontSlot::Receiver); });
    ml->addWidget(senderFont, 1, 0, 1, 2);
    ml->addWidget(receiverFont, 1, 2, 1, 2);
    ml->setRowStretch(2, 1);
    m_envelopeTabs->addTab(more, QStringLiteral("Alıcı ve yazıtipleri"));
    col->addWidget(m_envelopeTabs, 1);
    return page;
}

QWidget* SettingsWindow::buildLabelPage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    m_template = new QComboBox(page);
    // The combo is editable so a new name can be typed. NoInsert keeps typed names out of the
    // list, which only etiketlistele fills.
    m_template->setEditable(true);
    m_template->setInsertPolicy(QComboBox::NoInsert);
    m_template->lineEdit()->setMaxLength(60);
    auto* top = new QHBoxLayout;
    top->addWidget(labelledField(QStringLiteral("Şa&blon :"), m_template,
                                 {"etiketadi", QStringLiteral("Etiket şablonu"),
                                  QStringLiteral("Etiket şablonunun adı (en fazla 30 karakter)")}));
    top->addWidget(m_template, 1);
    col->addLayout(top);
    // Picking an existing template loads its values into the eight boxes.
    connect(m_template, &QComboBox::activated, this, [this](int i) { labelChosen(m_template->itemText(i)); });

    auto* grid = new QGridLayout;
    const QString captions[8] = {QStringLiteral("Yatay sayı :"),   QStringLiteral("Dikey sayı :"),
                                 QStringLiteral("Genişlik :"),     QStringLiteral("Yükseklik :"),
                                 QStringLiteral("Sol boşluk :"),   QStringLiteral("Üst boşluk :"),
                                 QStringLiteral("Yatay aralık :"), QStringLiteral("Dikey aralık :")};
    const char* names[8] = {"yataysayi", "dikeysayi", "genislik", "yukseklik",
                            "solbosluk", "ustbosluk", "yatayaralik", "dikeyaralik"};
    for (int i = 0; i < 8; ++i) {
        // The first two boxes are counts and take digits only. The other six are decimal
        // centimetre values.
        m_labelBoxes[i] = new NumberBox(i < 2 ? NumberBox::Kind::Count : NumberBox::Kind::Decimal, page);
        QString accessible = captions[i];
        // Removes the trailing " :": "Yatay sayı :" becomes "Yatay sayı".
        accessible.chop(2);
        grid->addWidget(labelledField(captions[i], m_labelBoxes[i],
                                      {names[i], accessible, i < 2 ? QStringLiteral("Etiket sayısı")
                                                                   : QStringLiteral("Santimetre; ondalık ayırıcı virgül")}),
                        i / 2, (i % 2) * 2);
        grid->addWidget(m_labelBoxes[i], i / 2, (i % 2) * 2 + 1);
    }
    col->addLayout(grid);
    auto* unit = new QLabel(QStringLiteral("Genişlik, yükseklik, boşluk ve aralıklar santimetre olarak girilir."), page);
    unit->setWordWrap(true);
    col->addWidget(unit);

    auto* buttons = new QHBoxLayout;
    auto* fresh = commandButton(QStringLiteral("&Yeni"), "yeni", page, QStringLiteral("Yeni bir etiket şablonu tanımla"));
    auto* save = commandButton(QStringLiteral("&Kaydet"), "kaydet", page);
    auto* remove = commandButton(QStringLiteral("&Sil"), "sil", page);
    auto* font = commandButton(QStringLiteral("Yazıt&ipi..."), "etiketfont", page,
                               QStringLiteral("Adres etiketlerinin yazıtipi"));
    auto* sample = commandButton(QStringLiteral("&?"), "yazitipiornek", page,
                                 QStringLiteral("Tüm yazıtiplerinden örnekler yazdır"));
    connect(fresh, &QPushButton::clicked, this, &SettingsWindow::newTemplate);
    connect(save, &QPushButton::clicked, this, &SettingsWindow::saveTemplate);
    connect(remove, &QPushButton::clicked, this, &SettingsWindow::deleteTemplate);
    connect(font, &QPushButton::clicked, this, [this] { chooseFont(prefs::FontSlot::Label); });
    connect(sample, &QPushButton::clicked, this, &SettingsWindow::printFontSample);
    for (QPushButton* b : {fresh, save, remove, font, sample})
        buttons->addWidget(b);
    buttons->addStretch();
    col->addLayout(buttons);
    // Only the state of this box goes through apply. The template values are saved with the Kaydet
    // button.
    m_useTemplate = checkBox(QStringLiteral("Bunu ku&llan :"), "check", page);
    m_useTemplate->setToolTip(QStringLiteral("Etiket hazırlarken her zaman yukarıdaki şablonu kullan"));
    col->addWidget(m_useTemplate);
    col->addStretch();
    return page;
}

QWidget* SettingsWindow::buildReminderPage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    m_reminder = checkBox(QStringLiteral("Hatırlatılacak iş varsa beni u&yar"), "reminder", page);
    col->addWidget(m_reminder);
    auto* form = new QFormLayout;
    m_repeats = comboOf(prefs::alarmRepeatChoices(), "sesuyar", page);
    form->addRow(labelledField(QStringLiteral("Alarm sesi &kaç kez çalsın :"), m_repeats,
                               {"sesuyar", QStringLiteral("Alarm sesi kaç kez çalsın")}),
                 m_repeats);
    m_reminderTime = new QTimeEdit(page);
    // The reminder time is edited to the minute.
    m_reminderTime->setDisplayFormat(QStringLiteral("HH:mm"));
    form->addRow(labelledField(QStringLiteral("Her &zaman bu saatte hatırlat ="), m_reminderTime,
                               {"reminderme", QStringLiteral("Her zaman bu saatte hatırlat")}),
                 m_reminderTime);
    col->addLayout(form);
    m_reminderForm = checkBox(QStringLiteral("Yapılacak işler penceresini her zaman &göster"), "reminderform", page);
    m_friday = checkBox(QStringLiteral("Son iş günü hatırlat (&Cuma günü)"), "reminderfri", page);
    m_monday = checkBox(QStringLiteral("İlk iş günü hatırlat (Pazart&esi günü)"), "remindermon", page);
    m_remindAll = checkBox(
        QStringLiteral("Yapılacak işler penceresinde bugün ve bugüne kadar yapılmamış işleri gö&ster."), "remindall", page);
    m_showAll = checkBox(QStringLiteral("Yapılmış işleri yapılanlarda g&öster"), "showall", page);
    for (QCheckBox* c : {m_reminderForm, m_friday, m_monday, m_remindAll, m_showAll})
        col->addWidget(c);
    col->addStretch();
    return page;
}

QWidget* SettingsWindow::buildBackupPage()
{
    auto* page = new QWidget(this);
    auto* col = new QVBoxLayout(page);
    m_autoSave = checkBox(QStringLiteral("Programı kapatırken, bilgilerimin depolandığı veritabanını her zaman "
                                         "aşağıdaki klasöre &yedekle"),
                          "autosave", page);
    col->addWidget(m_autoSave);
    auto* row = new QHBoxLayout;
    m_chooseFolder = commandButton(QStringLiteral("&Klasör seç..."), "klasorsec", page,
                                   QStringLiteral("Yedeğin alınacağı klasörü seçin"));
    m_folder = new QLabel(page);
    m_folder->setObjectName(QStringLiteral("klasor"));
    m_folder->setAccessibleName(QStringLiteral("Yedekleme klasörü"));
    // The folder can be selected by mouse but not edited. It changes only through
    // chooseBackupFolder, and preferences() reads it back from this label.
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folder->setFrameShape(QFrame::StyledPanel);
    m_folder->setMinimumWidth(200);
    row->addWidget(m_chooseFolder);
    row->addWidget(m_folder, 1);
    col->addLayout(row);
    m_askSave = checkBox(QStringLiteral("Yedeklemeden önce &onay iste"), "asksave", page);
    m_askOverwrite = checkBox(QStringLiteral("Eski dosya üzerine yazmadan önce o&nay iste"), "askover", page);
    col->addWidget(m_askSave);
    col->addWidget(m_askOverwrite);
    col->addStretch();
    connect(m_autoSave, &QCheckBox::toggled, this, [this] { updateDependents(); });
    connect(m_chooseFolder, &QPushButton::clicked, this, &SettingsWindow::chooseBackupFolder);
    return page;
}

// ---------------------------------------------------------------- values

void SettingsWindow::fill(const prefs::Preferences& p)
{
    // While m_filling is set, the port handler and guardedEntryChanged ignore the setter-driven
    // signals below.
    m_filling = true;
    m_opening->setText(p.opening.text);
    m_openingRepeat->setText(p.openingRepeat.text);
    // setText does not emit textEdited, so the flags are reset explicitly. The boxes start as
    // unedited.
    m_openingEdited = m_repeatEdited = false;
    m_correctErase->setChecked(p.correctErase);
    m_correctErase2->setChecked(p.correctErase2);
    m_oldDate->setChecked(p.oldDate);
    m_openFile->setChecked(p.openFile);
    {
        // Blocking the list's signals keeps itemChanged from firing for each row as its state is
        // set.
        const QSignalBlocker quiet(m_openFiles);
        for (int i = 0; i < 9; ++i)
            m_openFiles->item(i)->setCheckState(p.openFiles[i] ? Qt::Checked : Qt::Unchecked);
    }
    m_authority->setText(p.authority.text);
    m_authorityEdited = false;

    m_sound->setChecked(p.sound);
    m_tray->setChecked(p.systemTray);
    m_closeNoAsk->setChecked(p.closeWithoutAsking);
    m_effect->setChecked(p.closeEffect);
    m_sidePanel->setChecked(p.sidePanelHidden);
    m_statusBar->setChecked(p.statusBarHidden);
    m_adrStart->setChecked(p.addressStart);
    m_adrAutoNr->setChecked(p.addressAutoNumber);
    m_autoList->setChecked(p.addressAutoList);
    m_stockList->setChecked(p.stockListRemaining);
    m_printer->setChecked(p.choosePrinter);

    m_assistant->setChecked(p.assistant);
    m_greets->setChecked(p.assistantGreets);
    m_animation->setChecked(p.assistantAnimation);

    // The stored port number is 1-based and the combo index 0-based: port 3 is index 2.
    m_port->setCurrentIndex(p.commPort - 1);
    m_device->setText(p.commDevice);
    m_commOut->setText(p.commOut);
    setCurrentText(m_baud, p.baudRate);
    setCurrentText(m_parity, p.parity);
    setCurrentText(m_dataBits, p.dataBits);
    setCurrentText(m_stopBits, p.stopBits);

    m_envelope->setChecked(p.envelope);
    for (int i = 0; i < 4; ++i)
        m_returnAddress[i]->setText(p.returnAddress[i]);
    m_sendLeft->setText(p.sendLeft);
    m_sendTop->setText(p.sendTop);
    m_receiveLeft->setText(p.receiveLeft);
    m_receiveTop->setText(p.receiveTop);
    (p.envelopeOption == 2 ? m_ownSize : m_standardSize)->setChecked(true);
    m_sizes->setCurrentIndex(p.envelopeSize);
    m_width->setText(p.envelopeWidth);
    m_height->setText(p.envelopeHeight);
    (p.orientation == 2 ? m_portrait : m_landscape)->setChecked(true);

    m_useTemplate->setChecked(p.labelCheck);

    m_reminder->setChecked(p.reminder);
    setCurrentText(m_repeats, p.alarmRepeats);
    m_reminderTime->setTime(p.reminderTime);
    m_reminderForm->setChecked(p.reminderForm);
    m_friday->setChecked(p.remindFriday);
    m_monday->setChecked(p.remindMonday);
    m_remindAll->setChecked(p.remindAll);
    m_showAll->setChecked(p.showAllDone);

    m_autoSave->setChecked(p.autoSave);
    m_folder->setText(p.backupFolder);
    m_folder->setToolTip(p.backupFolder);
    m_askSave->setChecked(p.askSave);
    m_askOverwrite->setChecked(p.askOverwrite);
    m_filling = false;
    // toggled fires only when a box actually changes, so this final call makes visibility right
    // even when no box changed.
    updateDependents();
}

prefs::Preferences SettingsWindow::preferences() const
{
    // Starting from m_loaded keeps every field that has no widget here at its loaded value.
    prefs::Preferences p = m_loaded;
    // Each password carries whether it was set at load, whether it was typed in, and the current
    // box text.
    p.opening = {m_loaded.opening.wasSet, m_openingEdited, m_opening->text()};
    p.openingRepeat = {m_loaded.openingRepeat.wasSet, m_repeatEdited, m_openingRepeat->text()};
    p.authority = {m_loaded.authority.wasSet, m_authorityEdited, m_authority->text()};
    p.correctErase = m_correctErase->isChecked();
    p.correctErase2 = m_correctErase2->isChecked();
    p.oldDate = m_oldDate->isChecked();
    p.openFile = m_openFile->isChecked();
    for (int i = 0; i < 9; ++i)
        p.openFiles[i] = m_openFiles->item(i)->checkState() == Qt::Checked;

    p.sound = m_sound->isChecked();
    p.systemTray = m_tray->isChecked();
    p.closeWithoutAsking = m_closeNoAsk->isChecked();
    p.closeEffect = m_effect->isChecked();
    p.sidePanelHidden = m_sidePanel->isChecked();
    p.statusBarHidden = m_statusBar->isChecked();
    p.addressStart = m_adrStart->isChecked();
    p.addressAutoNumber = m_adrAutoNr->isChecked();
    p.addressAutoList = m_autoList->isChecked();
    p.stockListRemaining = m_stockList->isChecked();
    p.choosePrinter = m_printer->isChecked();

    p.assistant = m_assistant->isChecked();
    p.assistantGreets = m_greets->isChecked();
    p.assistantAnimation = m_animation->isChecked();

    // This reverses fill's mappings: index + 1 for the port, and 1 or 2 for the envelope option
    // and orientation.
    p.commPort = m_port->currentIndex() + 1;
    p.commDevice = m_device->text();
    p.commOut = m_commOut->text();
    p.baudRate = m_baud->currentText();
    p.parity = m_parity->currentText();
    p.dataBits = m_dataBits->currentText();
    p.stopBits = m_stopBits->currentText();

    p.envelope = m_envelope->isChecked();
    for (int i = 0; i < 4; ++i)
        p.returnAddress[i] = m_returnAddress[i]->text();
    p.sendLeft = m_sendLeft->text();
    p.sendTop = m_sendTop->text();
    p.receiveLeft = m_receiveLeft->text();
    p.receiveTop = m_receiveTop->text();
    p.envelopeOption = m_ownSize->isChecked() ? 2 : 1;
    p.envelopeSize = m_sizes->currentIndex();
    p.envelopeWidth = m_width->text();
    p.envelopeHeight = m_height->text();
    p.orientation = m_portrait->isChecked() ? 2 : 1;

    p.labelCheck = m_useTemplate->isChecked();
    // The template name comes from the combo's edit text, which may name no saved template.
    p.labelName = m_template->currentText();

    p.reminder = m_reminder->isChecked();
    p.alarmRepeats = m_repeats->currentText();
    p.reminderTime = m_reminderTime->time();
    p.reminderForm = m_reminderForm->isChecked();
    p.remindFriday = m_friday->isChecked();
    p.remindMonday = m_monday->isChecked();
    p.remindAll = m_remindAll->isChecked();
    p.showAllDone = m_showAll->isChecked();

    p.autoSave = m_autoSave->isChecked();
    p.backupFolder = m_folder->text();
    p.askSave = m_askSave->isChecked();
    p.askOverwrite = m_askOverwrite->isChecked();
    return p;
}

void SettingsWindow::updateDependents()
{
    // This changes only visibility and enabled state. Hidden boxes keep their values and
    // preferences() still reads them.
    m_openFiles->setEnabled(m_openFile->isChecked());
    m_soundButtons->setVisible(m_sound->isChecked());
    const bool assistant = m_assistant->isChecked();
    m_greets->setVisible(assistant);
    m_animation->setVisible(assistant);
    m_chooseCharacter->setVisible(assistant);
    m_senderBlock->setVisible(m_envelope->isChecked());
    const bool backup = m_autoSave->isChecked();
    m_chooseFolder->setEnabled(backup);
    m_folder->setVisible(backup);
    m_askSave->setVisible(backup);
    m_askOverwrite->setVisible(backup);
}

// ---------------------------------------------------------------- pages

void SettingsWindow::showPage(int index)
{
    // Indexes outside the stack are ignored, which also guards the kPages and m_items lookups.
    if (index < 0 || index >= m_pages->count())
        return;
    m_pages->setCurrentIndex(index);
    m_pageCaption->setText(QString::fromUtf8(kPages[index].caption));
    if (m_bar->currentItem() != m_items.at(index)) {
        // Signals are blocked so selecting the tree row does not call showPage again through
        // currentItemChanged.
        const QSignalBlocker quiet(m_bar);
        m_bar->setCurrentItem(m_items.at(index));
    }
}

// value() gives an empty string when the index has no key.
QString SettingsWindow::currentPage() const { return prefs::pageKeys().value(m_pages->currentIndex()); }

void SettingsWindow::sayfasec(const QString& key)
{
    // The key is lower-cased before lookup. A key not in pageKeys() is ignored.
    const int i = prefs::pageKeys().indexOf(key.toLower());
    if (i >= 0)
        showPage(i);
}

// Each of these entry points opens one page by its key.
void SettingsWindow::Aguvenlik() { sayfasec(QStringLiteral("guvenlik")); }
void SettingsWindow::Ayetkiler() { sayfasec(QStringLiteral("yetkiler")); }
void SettingsWindow::Aozel() { sayfasec(QStringLiteral("ozel")); }
void SettingsWindow::Aasistan() { sayfasec(QStringLiteral("asistan")); }
void SettingsWindow::Atelefon() { sayfasec(QStringLiteral("telefon")); }
void SettingsWindow::Azarf() { sayfasec(QStringLiteral("zarf")); }
void SettingsWindow::Aetiket() { sayfasec(QStringLiteral("etiket")); }
void SettingsWindow::Ahatirlat() { sayfasec(QStringLiteral("hatirlat")); }
void SettingsWindow::Ayedek() { sayfasec(QStringLiteral("yedek")); }

void SettingsWindow::asistantazele()
{
    const core::Settings s;
    // Only a change made elsewhere (the main window's assistant button)
    // replaces what the boxes hold.
    if (s.isOn(keys::Assistant) == m_loaded.assistant)
        return;
    // Blocking m_assistant keeps its toggled signal from firing. clicked, and so assistantToggled,
    // is not emitted by setChecked anyway.
    const QSignalBlocker quiet(m_assistant);
    m_assistant->setChecked(s.isOn(keys::Assistant));
    m_greets->setChecked(s.isOn(keys::AssistantGreets));
    m_animation->setChecked(s.isOn(keys::AssistantAnimation));
    // Updating the baseline makes a repeated settingsChanged with the same value do nothing.
    m_loaded.assistant = m_assistant->isChecked();
    updateDependents();
}

// ---------------------------------------------------------------- apply

bool SettingsWindow::uygula()
{
    core::YardimciStop();
    // The confirmation appears only after applyAll reports a full apply.
    if (!applyAll())
        return false;
    core::PelkYardimci(QStringLiteral("Congratulate_2"),
                       QStringLiteral("Yaptığınız değişiklikler kaydedildi ve programa uygulandı."), QStringLiteral("64"),
                       QStringLiteral("Bilgi"));
    return true;
}

bool SettingsWindow::applyAll()
{
    bool applied = false;
    // applied is written only in the Applied case, so every other outcome returns false.
    runAction([&] {
        prefs::Preferences p = preferences();
        const prefs::ApplyResult r = prefs::apply(p);
        // When the authority was cleared, the three boxes that depend on it are unticked in the
        // window.
        if (r.authorityCleared) {
            m_correctErase->setChecked(false);
            m_correctErase2->setChecked(false);
            m_openFile->setChecked(false);
        }
        switch (r.outcome) {
        case prefs::Outcome::Applied:
            applied = true;
            // The applied preferences become the new baseline.
            m_loaded = p;
            // Stored passwords are never shown back. A set password becomes a placeholder of its
            // fixed length, and an unset one becomes empty text. The edited flags are then
            // cleared.
            m_loaded.opening.text = m_loaded.openingRepeat.text =
                p.opening.wasSet ? prefs::passwordPlaceholder(prefs::OpeningPasswordLength) : QString();
            m_loaded.authority.text =
                p.authority.wasSet ? prefs::passwordPlaceholder(prefs::AuthorityPasswordLength) : QString();
            m_opening->setText(m_loaded.opening.text);
            m_openingRepeat->setText(m_loaded.openingRepeat.text);
            m_authority->setText(m_loaded.authority.text);
            m_openingEdited = m_repeatEdited = m_authorityEdited = false;
            QApplication::beep();
            break;
        case prefs::Outcome::Declined:
            // A declined apply closes the window. Because of WA_DeleteOnClose, the window is then
            // deleted.
            close();
            break;
        case prefs::Outcome::Stopped:
            // A stopped apply shows the page it names, if any, so the offending box is visible.
            if (!r.page.isEmpty())
                sayfasec(r.page);
            break;
        case prefs::Outcome::Failed:
            break;
        }
    });
    return applied;
}

void SettingsWindow::tamam()
{
    core::YardimciStop();
    // The window stays open when apply did not go through.
    if (applyAll())
        close();
}

void SettingsWindow::iptal()
{
    core::YardimciStop();
    // Settings already written at once, such as sounds, bars, guarded windows, assistant and
    // fonts, are not undone.
    close();
}

// ---------------------------------------------------------------- immediate effects

void SettingsWindow::guardedEntryChanged(int row, bool on)
{
    // Rows 0 to 8 index kOpenFileKeys. Changes made while fill runs are ignored.
    if (m_filling || row < 0 || row >= 9)
        return;
    playSound(QStringLiteral("checked"));
    core::Settings().set(*kOpenFileKeys[row], on);
}

void SettingsWindow::chooseSound(int which)
{
    const QString titles[3] = {QStringLiteral("Ajanda açılış sesini seçin."), QStringLiteral("Ajanda kapanış sesini seçin."),
                               QStringLiteral("Ajanda hatırlatma sesini seçin.")};
    // which, from 0 to 2, indexes both titles and keysOf: 0 opening, 1 closing, 2 reminder.
    const core::SettingKey* keysOf[3] = {&keys::StartSound, &keys::CloseSound, &keys::ReminderSound};
    const QString file = dialogs().openFileName(this, titles[which], core::Paths::appDir(),
                                                QStringLiteral("Zeltrano Ajanda ses dosyaları (*.wav)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    // The name must end in "wav" in any case and must be an existing file. Otherwise an error is
    // shown and nothing is stored.
    if (!file.endsWith(QLatin1String("wav"), Qt::CaseInsensitive) || !QFileInfo(file).isFile()) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QStringLiteral("Lütfen sadece Zeltrano Ajanda ses dosyalarından (.wav) birini seçin."),
                           QStringLiteral("16"), kHata);
        return;
    }
    core::Settings().set(*keysOf[which], QFileInfo(file).absoluteFilePath());
}

void SettingsWindow::standardSounds()
{
    // All three sound keys go back to their defaults in a single set call.
    core::Settings().set({{keys::StartSound, core::settingDefault(keys::StartSound)},
                          {keys::CloseSound, core::settingDefault(keys::CloseSound)},
                          {keys::ReminderSound, core::settingDefault(keys::ReminderSound)}});
}

void SettingsWindow::assistantToggled(bool on)
{
    AssistantMessenger* a = AssistantMessenger::current();
    // Turning on ticks both sub-options. keys::Assistant is written, and the assistant shown, only
    // when an assistant object exists and is not already shown.
    if (on) {
        m_greets->setChecked(true);
        m_animation->setChecked(true);
        updateDependents();
        if (a && !a->isShown()) {
            core::Settings().set(keys::Assistant, true);
            if (a->showAssistant(false))
                core::PelkYardimci(QStringLiteral("Congratulate"), {});
        }
    } else {
        // Turning off unticks both sub-options. The assistant is unloaded only when it is shown
        // and its character file exists, while keys::Assistant is set to false in every case.
        m_greets->setChecked(false);
        m_animation->setChecked(false);
        updateDependents();
        if (a && a->isShown() && QFileInfo::exists(AssistantMessenger::characterPath()))
            a->unloadAssistant();
        core::Settings().set(keys::Assistant, false);
    }
    // Updating m_loaded first lets asistantazele ignore the settingsChanged emitted below.
    m_loaded.assistant = on;
    Q_EMIT core::events().settingsChanged(); // the main window's assistant button
}

void SettingsWindow::chooseCharacter()
{
    const QString file = dialogs().openFileName(this, QStringLiteral("Asistan seç"), core::Paths::appDir(),
                                                QStringLiteral("Microsoft Agent Karakterleri (*.acs)"));
    if (file.isEmpty())
        return;
    // The name must end in "acs" in any case and be an existing file before anything is stored.
    if (!file.endsWith(QLatin1String("acs"), Qt::CaseInsensitive) || !QFileInfo(file).isFile()) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen geçerli bir Zeltrano Asistanı seçin...."),
                           QStringLiteral("48"), kHata);
        return;
    }
    // The new path is stored before reloading. On a failed load it is removed again below.
    core::Settings().set(keys::AssistantCharacter, QFileInfo(file).absoluteFilePath());
    AssistantMessenger* a = AssistantMessenger::current();
    if (!a)
        return;
    a->unloadAssistant();
    if (!a->showAssistant(false)) {
        core::PelkYardimci({},
                           QStringLiteral("Asistan yüklenirken bir hata ile karşılaşıldı. Lütfen başka bir asistan seçin "
                                          "veya programı yeniden başlatın."),
                           QStringLiteral("16"), kHata);
        core::Settings().remove(keys::AssistantCharacter);
        // setChecked does not emit clicked, so assistantToggled(false) is called directly to hide
        // the options and store the off state.
        m_assistant->setChecked(false);
        assistantToggled(false);
    }
}

void SettingsWindow::chooseFont(prefs::FontSlot slot)
{
    prefs::FontChoice c = prefs::readFont(slot);
    QFont font = fontOf(c);
    // Cancelling the font dialog leaves the stored choice untouched.
    if (!dialogs().chooseFont(this, QStringLiteral("Yazıtipi"), font))
        return;
    c.name = font.family();
    c.bold = font.bold();
    c.italic = font.italic();
    c.underline = font.underline();
    c.strikethru = font.strikeOut();
    // The size is stored as a rounded whole number: 10.5 pt becomes "11", and a font with no point
    // size becomes "10".
    c.size = QString::number(qRound(font.pointSizeF() > 0 ? font.pointSizeF() : 10.0));
    int r = 0, g = 0, b = 0;
    // The colour is kept in BGR order. It is converted to RGB for the dialog and back for storage.
    prefs::rgbFromBgr(c.color, &r, &g, &b);
    const QColor colour = dialogs().chooseColor(this, QStringLiteral("Yazı rengi"), QColor(r, g, b));
    // A cancelled colour dialog gives an invalid colour, which keeps the old colour while the font
    // itself is still saved.
    if (colour.isValid())
        c.color = prefs::bgrFromRgb(colour.red(), colour.green(), colour.blue());
    if (!prefs::storeFont(slot, c)) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Yazıtipi ayarı kaydedilemedi..."),
                           QStringLiteral("16"), kHata);
        return;
    }
    // The size warning applies only to the label font, and only after it has been stored.
    if (slot == prefs::FontSlot::Label && c.size.toInt() > 8)
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QStringLiteral("8 puntodan büyük bir yazıtipi seçtiniz. Büyük yazıtipi kullanmanız "
                                          "etiketlerinizin düzgün çıkmamasına neden olabilir..."),
                           QStringLiteral("64"), QStringLiteral("Bilgi"));
}

void SettingsWindow::chooseBackupFolder()
{
    const QString folder = browseFolder(this, QStringLiteral("Yedekleme klasörünü seçin"), m_folder->text());
    // An empty result means no folder was chosen, and the shown folder stays.
    if (folder.isEmpty())
        return;
    // The folder is shown with a trailing separator and is only stored when the settings are
    // applied.
    const QString shown = core::Paths::withSlash(folder);
    m_folder->setText(shown);
    m_folder->setToolTip(shown);
}

void SettingsWindow::openModemSettings()
{
    // The desktop's own tool for modems and network connections, if any.
    const std::pair<const char*, QStringList> tools[] = {
        {"nm-connection-editor", {}},
        {"gnome-control-center", {QStringLiteral("network")}},
        {"systemsettings", {QStringLiteral("kcm_networkmanagement")}},
    };
    // The first listed program found on the executable path is started with its arguments. If none
    // is found, nothing happens.
    for (const auto& [program, args] : tools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty()) {
            toolStarter()(path, args);
            return;
        }
    }
}

// ---------------------------------------------------------------- label templates

void SettingsWindow::etiketlistele()
{
    runAction([this] {
        // The typed or shown name is kept across the reload: the list is refilled with signals
        // blocked, nothing is selected, and the text is put back.
        const QString shown = m_template->currentText();
        const QStringList names = prefs::LabelTemplates::open().names();
        const QSignalBlocker quiet(m_template);
        m_template->clear();
        m_template->addItems(names);
        m_template->setCurrentIndex(-1);
        m_template->setEditText(shown);
    });
}

void SettingsWindow::labelChosen(const QString& name)
{
    runAction([&] {
        // A name with no saved template leaves the boxes as they are.
        if (const std::optional<prefs::LabelRow> row = prefs::LabelTemplates::open().find(name))
            showTemplate(*row);
    });
}

void SettingsWindow::showTemplate(const prefs::LabelRow& row)
{
    const prefs::LabelBoxes b = prefs::boxesOf(row);
    m_template->setEditText(b.name);
    // The order matches m_labelBoxes and the captions in buildLabelPage: across, down, width,
    // height, left, top, horizontal gap, vertical gap.
    const QString values[8] = {b.across, b.down, b.width, b.height, b.left, b.top, b.hGap, b.vGap};
    for (int i = 0; i < 8; ++i)
        m_labelBoxes[i]->setText(values[i]);
}

void SettingsWindow::newTemplate()
{
    core::YardimciStop();
    // Only the window is cleared, and nothing is removed from storage.
    m_template->setCurrentIndex(-1);
    m_template->setEditText(QString());
    for (QLineEdit* e : m_labelBoxes)
        e->clear();
    m_template->setFocus();
}

void SettingsWindow::saveTemplate()
{
    core::YardimciStop();
    runAction([this] {
        prefs::LabelTemplates t = prefs::LabelTemplates::open();
        // The boxes' texts go in as they stand, with the combo text as the name.
        const prefs::LabelBoxes b{m_template->currentText(),  m_labelBoxes[0]->text(), m_labelBoxes[1]->text(),
                                  m_labelBoxes[2]->text(),     m_labelBoxes[3]->text(), m_labelBoxes[4]->text(),
                                  m_labelBoxes[5]->text(),     m_labelBoxes[6]->text(), m_labelBoxes[7]->text()};
        const auto saved = t.save(b);
        // Any result other than Added or Overwritten leaves the window unchanged.
        if (saved != prefs::LabelTemplates::Saved::Added && saved != prefs::LabelTemplates::Saved::Overwritten)
            return;
        // The name is shown in the form prefs::templateName gives it. etiketlistele keeps this
        // text while it reloads the list.
        m_template->setEditText(prefs::templateName(b.name));
        etiketlistele();
        // The saved row is read back so the boxes show what was stored.
        if (const auto row = t.find(b.name))
            showTemplate(*row);
    });
}

void SettingsWindow::deleteTemplate()
{
    core::YardimciStop();
    runAction([this] {
        prefs::LabelTemplates t = prefs::LabelTemplates::open();
        // When removal fails, the name and boxes stay as they are.
        if (!t.remove(m_template->currentText()))
            return;
        m_template->setEditText(QString());
        for (QLineEdit* e : m_labelBoxes)
            e->clear();
        etiketlistele();
        QApplication::beep();
    });
}

void SettingsWindow::printFontSample()
{
    core::YardimciStop();
    if (core::askQuestion(QStringLiteral("Sisteminizdeki tüm yazıtipleri ve bu yazıtipi ile örnekler yazdırılacak... Bu "
                                         "işlem etiket veya zarf yazdırırken hangi yazıtiplerinin Türkçe karakterleri "
                                         "desteklediği konusunda sizi bilgilendirecektir... \n\n"
                                         "Devam etmek istediğinize emin misiniz ???"),
                          QStringLiteral("Onayla")) != core::Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    {
        // The printer lives only in this block and is destroyed before the cursor is restored and
        // any error is shown.
        QPrinter printer;
        // A refused or cancelled printer setup returns quietly, with no error message.
        if (!printerSetup()(printer)) {
            QApplication::restoreOverrideCursor();
            return;
        }
        QStringList families;
        // Private font families are left out of the sample.
        for (const QString& f : QFontDatabase::families())
            if (!QFontDatabase::isPrivateFamily(f))
                families << f;
        ok = gui::printFontSample(printer, families);
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        core::showPrinterError();
}

// ---------------------------------------------------------------- closing

bool SettingsWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == m_sizes)
            m_standardSize->setChecked(true);
        else if (o == m_width || o == m_height)
            m_ownSize->setChecked(true);
    }
    // The event is passed on and not consumed, so the box still takes focus normally.
    return QWidget::eventFilter(o, e);
}

void SettingsWindow::closeEvent(QCloseEvent* e)
{
    core::YardimciStop();
    // If closeWithEffect returns false, the close is refused and the window stays open.
    if (!closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_registration.release();
    // After closing, no more agenda events reach this window's slots.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

} // namespace ajanda::gui
