/*
 * Runs the address bank window: a toolbar with a go box, a tab bar of pages (categories) and a
 * grid of link buttons, all backed by one open UrlBank. Selecting a tab sets m_page and reloads
 * the buttons through sil and then tabsec; m_rebuildingTabs silences tab changes while the bar is
 * rebuilt. Button actions first call remember, which stores m_button and m_buttonPage, and saving,
 * deleting, pasting and dropping later act on that remembered slot. Bank calls go through run,
 * which shows database errors while holding the three dialogs open. Opening or creating another
 * bank closes the dialogs and clears the remembered slot before the new bank is loaded.
 */
#include "urlbank/gui/UrlBankWindow.h"

#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/gui/Dialogs.h"
#include "core/gui/Effects.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/schema/AgendaSchema.h"
#include "urlbank/History.h"
#include "urlbank/Import.h"
#include "urlbank/gui/BankDialogs.h"
#include "urlbank/gui/IconSet.h"
#include "urlbank/gui/LinkButton.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ajanda::urlbank::gui {

using core::Answer;

namespace {

// Serves both as the window's object name and as its key in the window registration.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::UrlBank);
// Six blanks put in front of each title, so that the caption starts to the right of the icon box
// at the button's left edge.
const QString kSix = QStringLiteral("      ");
const QString kError = QStringLiteral("Hata");
const QString kNoPage = QStringLiteral("Tanımlanmış kategori bulunmadığı için işleme devam edilemiyor.");
const QString kOnlyIab = QStringLiteral("Lütfen sadece İnternet adres bankası (.iab) dosyalarından birini seçin.");
const QString kBankFilter = QStringLiteral("İnternet adres bankası dosyaları (*.iab)");

// The define dialog's copy memory: kept for the whole program run.
struct CopyMemory {
    QString title, address, description;
    int icon = 0;
};
// A function-local static, so a link copied in one bank can be pasted after another bank file has
// been opened.
CopyMemory& copyMemory()
{
    static CopyMemory m;
    return m;
}

using ajanda::gui::WaitCursor;

bool isIabName(const QString& fileName)
{
    // Only the ending is tested, without case, so "Links.IAB" passes.
    return fileName.endsWith(QLatin1String("iab"), Qt::CaseInsensitive);
}

QString canonical(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // instead and two paths can still be compared.
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

QString favouritesStart()
{
    // This is the folder that the last favourites import stored; it is used only while it still
    // exists as a directory.
    const QString last = core::Settings().text(core::keys::UrlBankFavorites);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return core::Paths::homeDir();
}

} // namespace

UrlBankWindow::UrlBankWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("İnternet adres Bankası"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The UI has to exist before the bank is opened, because opening writes the status panel and
    // fills the tab bar.
    buildUi();
    m_registration.open(kRegistryName, this);
    openStandardBank();
    // Fills the go box with the saved address history.
    OldWebAl();
}

UrlBankWindow::~UrlBankWindow()
{
    m_bank.close();
}

QString UrlBankWindow::standardBankPath()
{
    return core::Paths::appDir() + QString::fromLatin1(schema::kUrlBankFile);
}

// ---------------------------------------------------------------- layout

void UrlBankWindow::buildUi()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(22, 22));
    struct Tool {
        const char* tip;
        const char* icon;
    };
    // The order fixes what each index of m_tools means: 3 is the import tool, 7 the go tool and 8
    // the close tool. The menus, connections, layout and tab order below all rely on these
    // indexes.
    const Tool tools[9] = {{"Yeni internet adres bankası dosyası", "document-new"},
                           {"İnternet adres bankası aç", "document-open"},
                           {"Bul", "edit-find"},
                           {"İnternet Explorer kısayollarını al", "document-import"},
                           {"Kategori adını değiştir", "edit-rename"},
                           {"Yeni kategori ekle", "tab-new"},
                           {"Seçili kategoriyi sil", "tab-close"},
                           {"Bu web adresine git", "go-jump"},
                           {"Programı kapat", "window-close"}};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("buton%1").arg(i + 1));
        const QString tip = QString::fromUtf8(tools[i].tip);
        b->setText(tip);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setIcon(QIcon::fromTheme(QLatin1String(tools[i].icon)));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        m_tools[size_t(i)] = b;
    }
    // Each action is kept in m_menuItems so that menuItem can find it again by its object name.
    auto item = [this](QMenu* menu, const char* key, const QString& text, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(key));
        connect(a, &QAction::triggered, this, slot);
        m_menuItems << a;
    };
    auto* importMenu = new QMenu(this);
    item(importMenu, "ieal1", QStringLiteral("Seçeceğimi al"), [this] { IeFavoritesAl(true); });
    item(importMenu, "ieal2", QStringLiteral("Tümünü al"), [this] { IeFavoritesAl(false); });
    m_tools[3]->setMenu(importMenu);
    // With MenuButtonPopup the main part of the button runs its clicked action and only the arrow
    // opens the menu.
    m_tools[3]->setPopupMode(QToolButton::MenuButtonPopup);
    auto* goMenu = new QMenu(this);
    item(goMenu, "iegit1", QStringLiteral("Bu web adresine git"), [this] { git(); });
    item(goMenu, "iegit2", QStringLiteral("Geçmiş listesini sil"), [this] { gecmissil(); });
    m_tools[7]->setMenu(goMenu);
    m_tools[7]->setPopupMode(QToolButton::MenuButtonPopup);

    connect(m_tools[0], &QToolButton::clicked, this, &UrlBankWindow::YeniDosya);
    connect(m_tools[1], &QToolButton::clicked, this, &UrlBankWindow::DosyaAc);
    connect(m_tools[2], &QToolButton::clicked, this, &UrlBankWindow::bul);
    connect(m_tools[3], &QToolButton::clicked, this, [this] { IeFavoritesAl(true); });
    connect(m_tools[4], &QToolButton::clicked, this, &UrlBankWindow::TBtabdegistir);
    connect(m_tools[5], &QToolButton::clicked, this, &UrlBankWindow::TBtabekle);
    connect(m_tools[6], &QToolButton::clicked, this, &UrlBankWindow::TBtabsil);
    connect(m_tools[7], &QToolButton::clicked, this, &UrlBankWindow::git);
    connect(m_tools[8], &QToolButton::clicked, this, [this] {
        core::YardimciStop();
        close();
    });

    m_goBox = new QComboBox(this);
    m_goBox->setObjectName(QStringLiteral("webgit"));
    m_goBox->setEditable(true);
    // Typed addresses never become list items; the list is filled only by OldWebAl from the saved
    // history.
    m_goBox->setInsertPolicy(QComboBox::NoInsert);
    m_goBox->setToolTip(QStringLiteral("Gitmek istediğiniz site"));
    m_goBox->setAccessibleName(QStringLiteral("Gitmek istediğiniz site"));
    m_goBox->setMinimumWidth(260);
    m_goBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_goBox->lineEdit()->setMaxLength(255);
    // The filter lets the go box take a link dragged from a button; see eventFilter.
    m_goBox->lineEdit()->installEventFilter(this);
    m_goBox->lineEdit()->setAcceptDrops(true);
    connect(m_goBox->lineEdit(), &QLineEdit::returnPressed, this, &UrlBankWindow::goBoxEnter);

    // The first seven tools come before the go box, the go tool comes right after it, and the
    // close tool comes last.
    for (int i = 0; i < 7; ++i)
        m_toolbar->addWidget(m_tools[size_t(i)]);
    m_toolbar->addSeparator();
    m_toolbar->addWidget(m_goBox);
    m_toolbar->addWidget(m_tools[7]);
    m_toolbar->addSeparator();
    m_toolbar->addWidget(m_tools[8]);
    // The button that shows the commands a narrow window has no room for.
    for (QToolButton* more : m_toolbar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("Diğer komutlar"));

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));
    m_tabs->setAccessibleName(QStringLiteral("Kategoriler"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Changes made while the tabs are rebuilt are ignored, and so is index -1, which the bar
        // reports when it becomes empty.
        if (m_rebuildingTabs || index < 0)
            return;
        // Pages are numbered from 1, so tab 0 is page 1.
        m_page = index + 1;
        sil();
        tabsec();
    });
    connect(m_tabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        ajanda::gui::ContextMenus::instance().popup(QStringLiteral("mduzen"), m_tabs->mapToGlobal(pos), this);
    });

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* b = new LinkButton(i, this);
        m_buttons[size_t(i)] = b;
        // The buttons fill the grid column by column: index i goes to row i % kRows and column i /
        // kRows, so index kRows starts the second column. The tab order, which chains the buttons
        // by index, follows the same columns.
        grid->addWidget(b, i % kRows, i / kRows);
        connect(b, &QAbstractButton::clicked, this, [this, i] { clickButton(i); });
        connect(b, &LinkButton::defineRequested, this, &UrlBankWindow::defineButton);
        connect(b, &LinkButton::deleteRequested, this, &UrlBankWindow::deleteButton);
        connect(b, &LinkButton::dragRequested, this, &UrlBankWindow::startDrag);
        connect(b, &LinkButton::linkDropped, this, &UrlBankWindow::dropOnButton);
    }

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    m_panel1 = new QLabel(QString::fromLatin1(schema::kUrlBankFile), status);
    m_panel1->setObjectName(QStringLiteral("panel1"));
    m_panel2 = new QLabel(QStringLiteral("Yeni link : bir butonu tıklayın. Linki değiştirme / silme : mouse sağ düğmeyi "
                                         "tıklayın"),
                          status);
    m_panel2->setObjectName(QStringLiteral("panel2"));
    m_panel3 = new QToolButton(status);
    m_panel3->setObjectName(QStringLiteral("panel3"));
    m_panel3->setAutoRaise(true);
    m_panel3->setText(core::supportInfo().web);
    m_panel3->setAccessibleName(m_panel3->text());
    m_panel3->setToolTip(m_panel3->text());
    m_panel3->setFocusPolicy(Qt::TabFocus);
    connect(m_panel3, &QToolButton::clicked, this, [this] { core::shellOpen(m_panel3->text()); });
    status->addWidget(m_panel1);
    status->addWidget(m_panel2, 1);
    status->addPermanentWidget(m_panel3);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 2, 4, 0);
    main->setSpacing(2);
    main->addWidget(m_toolbar);
    main->addWidget(m_tabs);
    main->addLayout(grid);
    main->addWidget(status);

    // Keyboard order: the toolbar and the go box, the pages, the buttons
    // column by column, the home-page panel.
    QWidget* prev = m_tools[0];
    auto chain = [this, &prev](QWidget* w) {
        setTabOrder(prev, w);
        prev = w;
    };
    for (int i = 1; i < 7; ++i)
        chain(m_tools[size_t(i)]);
    chain(m_goBox);
    chain(m_tools[7]);
    chain(m_tools[8]);
    chain(m_tabs);
    for (LinkButton* b : m_buttons)
        chain(b);
    chain(m_panel3);
}

// ---------------------------------------------------------------- helpers

bool UrlBankWindow::run(const std::function<void()>& action)
{
    // Each of the three dialogs is held while the error is shown, so that the message taking
    // activation does not make them close themselves.
    const ajanda::gui::ActionRunner runner([this](const db::DbError& e) {
        SelfClosingDialog::Hold a(m_linkDialog), b(m_categoryDialog), c(m_searchDialog);
        ajanda::gui::showActionError(e, kError);
    });
    // Callers treat false as a failed bank call and stop before they change any button.
    return runner(action);
}

void UrlBankWindow::message(const QString& animation, const QString& text, const QString& style, const QString& title)
{
    // A dialog stays open for its own messages.
    SelfClosingDialog::Hold a(m_linkDialog), b(m_categoryDialog), c(m_searchDialog);
    core::PelkYardimci(animation, text, style, title);
}

bool UrlBankWindow::requireBank()
{
    // A bank with no pages leaves m_page at 0, so this also refuses an open bank that has no
    // category.
    if (m_bank.isOpen() && m_page > 0)
        return true;
    message(QStringLiteral("Decline"), kNoPage, QStringLiteral("16"), kError);
    return false;
}

void UrlBankWindow::remember(int index)
{
    // The page is stored with the slot, so a later save, delete or drop still targets the page the
    // slot was taken from, even after the tab has changed.
    m_button = index;
    m_buttonPage = m_page;
}

QString UrlBankWindow::toolTipOf(const Link& l) const
{
    // A link whose description is "x" and whose address is "a" gets the tip "a | x"; without a
    // description only the address is shown.
    return l.aciklama.isEmpty() ? l.url : l.url + QStringLiteral(" | ") + l.aciklama;
}

void UrlBankWindow::showLink(int index, const Link& l)
{
    LinkButton* b = m_buttons[size_t(index)];
    // An empty title leaves the caption empty, and hasLink then reports the button as empty even
    // when a link is stored there.
    b->setCaption(l.baslik.isEmpty() ? QString() : kSix + l.baslik);
    b->setToolTip(toolTipOf(l));
    b->setIconNumber(l.simge);
}

QString UrlBankWindow::pageName(int page) const
{
    // Tab texts keep "&" doubled so that QTabBar shows it literally; this reverses that, turning
    // "A&&B" into "A&B". A page outside 1..count gives an empty name.
    return page >= 1 && page <= m_tabs->count() ? m_tabs->tabText(page - 1).replace(QStringLiteral("&&"), QStringLiteral("&"))
                                                : QString();
}

QLabel* UrlBankWindow::statusPanel(int n) const
{
    // Only panels 1 and 2 are labels; any other number gives null.
    return n == 1 ? m_panel1 : n == 2 ? m_panel2 : nullptr;
}

LinkDialog* UrlBankWindow::linkDialog() const { return m_linkDialog; }
CategoryDialog* UrlBankWindow::categoryDialog() const { return m_categoryDialog; }
SearchDialog* UrlBankWindow::searchDialog() const { return m_searchDialog; }

QAction* UrlBankWindow::menuItem(const QString& key) const
{
    for (QAction* a : m_menuItems)
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// ---------------------------------------------------------------- files and pages

void UrlBankWindow::openStandardBank()
{
    // The path and the file name in the status bar are set before opening, so they show the
    // standard file even when opening fails.
    m_path = standardBankPath();
    m_panel1->setText(QFileInfo(m_path).fileName());
    try {
        m_bank = UrlBank::open(m_path);
    } catch (const db::DbError& e) {
        // A missing file gets its own message; any other error shows its number and description.
        // In both cases m_bank stays closed, and requireBank refuses all later actions.
        if (e.number() == db::FileNotFound)
            message(QStringLiteral("Surprised"),
                    QStringLiteral("Zeltrano internet bankası standart veritabanı dosyası (urlvt.iab) bulunamadı.. Bu "
                                   "dosya programın çalışabilmesi için gereklidir."),
                    QStringLiteral("16"), kError);
        else
            message(QStringLiteral("Surprised"), QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                    QStringLiteral("16"), kError);
        return;
    }
    basla();
}

void UrlBankWindow::basla()
{
    if (!m_bank.isOpen())
        return;
    QList<Page> pages;
    if (!run([&] {
            m_bank.ensurePage();
            pages = m_bank.pages();
        }))
        return;
    // Without this flag, each removeTab and addTab call could fire currentChanged and reload the
    // buttons.
    m_rebuildingTabs = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const Page& p : pages)
        m_tabs->addTab(QString(p.tabadi).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_tabs->setCurrentIndex(0);
    m_rebuildingTabs = false;
    // Because the tab signal was silenced, the page is set here directly: 0 for a bank with no
    // pages, in which case tabsec returns at once.
    m_page = pages.isEmpty() ? 0 : 1;
    sil();
    tabsec();
}

void UrlBankWindow::removeAllTabs()
{
    m_rebuildingTabs = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_rebuildingTabs = false;
    m_page = 0;
}

void UrlBankWindow::sil()
{
    // tabsec fills only the slots that have a stored link, so the buttons must be emptied first or
    // links from the previous page would remain.
    for (LinkButton* b : m_buttons)
        b->clearLink();
}

void UrlBankWindow::tabsec()
{
    if (!m_bank.isOpen() || m_page < 1)
        return;
    QList<Link> links;
    if (!run([&] { links = m_bank.links(m_page); }))
        return;
    // Slots are numbered from 1, so slot 1 is button 0; slots outside 1..kButtonCount are skipped.
    for (const Link& l : links)
        if (l.sirano >= 1 && l.sirano <= kButtonCount)
            showLink(l.sirano - 1, l);
}

void UrlBankWindow::switchTo(UrlBank bank, const QString& path)
{
    // The dialogs refer to pages and slots of the bank being replaced, so they are closed first.
    for (QDialog* d : {static_cast<QDialog*>(m_linkDialog.data()), static_cast<QDialog*>(m_categoryDialog.data()),
                       static_cast<QDialog*>(m_searchDialog.data())})
        if (d)
            d->close();
    m_bank.close();
    m_bank = std::move(bank);
    m_path = path;
    // The remembered slot is cleared so that a save, delete or drop cannot land on a page of the
    // new bank.
    m_button = -1;
    m_buttonPage = 0;
    m_address.clear();
    sil();
    // Clearing the tabs and m_page here means that if basla stops early on an error, no page of
    // the old bank is left selected.
    removeAllTabs();
    basla();
    m_panel1->setText(QFileInfo(path).fileName());
}

void UrlBankWindow::DosyaAc()
{
    const QString path = ajanda::gui::dialogs().openFileName(this, QStringLiteral("İnternet adres bankası dosyası seçin"),
                                                             core::Paths::appDir(), kBankFilter);
    if (path.isEmpty())
        return;
    if (!isIabName(QFileInfo(path).fileName())) {
        message(QStringLiteral("Surprised"), kOnlyIab, QStringLiteral("16"), kError);
        return;
    }
    // Reopening the file already in use is refused; canonical paths make different spellings of
    // the same file compare equal.
    if (m_bank.isOpen() && canonical(path) == canonical(m_path)) {
        message(QStringLiteral("Surprised"), QStringLiteral("Bu dosya zaten açık..."), QStringLiteral("48"), kError);
        return;
    }
    // The chosen file is checked before anything changes; the open bank
    // stays when it cannot be used.
    UrlBank chosen;
    try {
        WaitCursor busy;
        // The file is opened into a local bank first, so a failure leaves the current bank
        // untouched.
        chosen = UrlBank::open(path);
    } catch (const db::DbError& e) {
        const QString why = e.number() == db::FileNotFound
                                ? QStringLiteral("Seçtiğiniz dosya bulunamadı.")
                                : QStringLiteral("Seçtiğiniz dosya bir İnternet adres bankası dosyası değil ya da "
                                                 "dosya bozuk.");
        message(QStringLiteral("Surprised"),
                why + QStringLiteral("\nAçık olan dosya ile çalışmaya devam edebilirsiniz.\n\n") + e.numbered(),
                QStringLiteral("16"), kError);
        return;
    }
    // The absolute path is stored, so the next "already open" check compares like with like.
    switchTo(std::move(chosen), QFileInfo(path).absoluteFilePath());
}

void UrlBankWindow::YeniDosya()
{
    QString path = ajanda::gui::dialogs().saveFileName(this, QStringLiteral("Yeni İnternet adres bankası dosyası"),
                                                       core::Paths::appDir(), kBankFilter);
    if (path.isEmpty())
        return;
    // Only the chosen file name is kept; the file is always created in the application folder,
    // whatever folder was picked in the dialog.
    QString title = QFileInfo(path).fileName();
    if (title.isEmpty())
        return;
    // A name without a suffix gets ".iab", so "links" becomes "links.iab"; a name with another
    // suffix, such as "links.txt", is refused below.
    if (QFileInfo(title).suffix().isEmpty())
        title += QStringLiteral(".iab");
    if (!isIabName(title)) {
        message(QStringLiteral("Surprised"), kOnlyIab, QStringLiteral("16"), kError);
        return;
    }
    // New banks are made in the user's data folder under the chosen name.
    const QString target = core::Paths::appDir() + title;
    // An existing file is never overwritten.
    if (QFileInfo::exists(target)) {
        message(QStringLiteral("Surprised"), QStringLiteral("Bu adla kaydedilmiş bir dosya zaten var."),
                QStringLiteral("16"), kError);
        return;
    }
    UrlBank created;
    try {
        WaitCursor busy;
        // If either creating or opening fails, the current bank stays in use.
        UrlBank::createEmpty(target);
        created = UrlBank::open(target);
    } catch (const db::DbError& e) {
        message(QStringLiteral("Surprised"),
                QStringLiteral("Yeni İnternet adres bankası dosyası oluşturulamadı. Açık olan dosya ile çalışmaya "
                               "devam edebilirsiniz.\n\n") +
                    e.numbered(),
                QStringLiteral("16"), kError);
        return;
    }
    switchTo(std::move(created), target);
}

void UrlBankWindow::TBtabekle()
{
    if (!requireBank())
        return;
    int count = 0;
    // The page limit is checked before the dialog opens; addOrRenamePage checks again through the
    // result of addPage.
    if (!run([&] { count = m_bank.pageCount(); }))
        return;
    if (count >= kMaxPages) {
        message(QStringLiteral("Surprised"),
                QStringLiteral("Bir internet adres dosyasına en fazla 250 kategori ekleyebilirsiniz. Bu limit şu an "
                               "dolu..."),
                QStringLiteral("16"), kError);
        return;
    }
    // Only one category dialog exists at a time; the previous one is closed before the pointer is
    // replaced.
    if (m_categoryDialog)
        m_categoryDialog->close();
    m_categoryDialog = new CategoryDialog(CategoryDialog::Mode::Add, {}, this);
    // Adding and renaming share one slot, which tells them apart by the dialog's mode.
    connect(m_categoryDialog, &CategoryDialog::nameChosen, this, &UrlBankWindow::addOrRenamePage);
    m_categoryDialog->show();
    m_categoryDialog->raise();
    m_categoryDialog->activateWindow();
}

void UrlBankWindow::TBtabdegistir()
{
    if (!requireBank())
        return;
    if (m_categoryDialog)
        m_categoryDialog->close();
    m_categoryDialog = new CategoryDialog(CategoryDialog::Mode::Rename, pageName(m_page), this);
    connect(m_categoryDialog, &CategoryDialog::nameChosen, this, &UrlBankWindow::addOrRenamePage);
    m_categoryDialog->show();
    m_categoryDialog->raise();
    m_categoryDialog->activateWindow();
}

void UrlBankWindow::addOrRenamePage(const QString& name)
{
    // The dialog is reached through the member pointer, which is null once it has gone, and the
    // call then does nothing.
    CategoryDialog* d = m_categoryDialog;
    if (!d)
        return;
    // A blank name keeps the dialog open, because message holds it, with its box cleared and
    // focused for another try.
    if (name.trimmed().isEmpty()) {
        message(QStringLiteral("Surprised"), QStringLiteral("Lütfen kategori başlığını girin"), QStringLiteral("48"),
                kError);
        d->nameBox()->clear();
        d->nameBox()->setFocus();
        return;
    }
    if (!requireBank())
        return;
    // The tab text is cut to kPageNameLength with "&" doubled, while the name passed to the bank
    // is the full one.
    const QString shown = QString(name.left(kPageNameLength)).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (d->mode() == CategoryDialog::Mode::Add) {
        int added = 0;
        if (!run([&] { added = m_bank.addPage(name); }))
            return;
        // addPage returns 0 when the bank refuses another page, and that is reported as the page
        // limit.
        if (added == 0) {
            message(QStringLiteral("Surprised"),
                    QStringLiteral("Bir internet adres dosyasına en fazla 250 kategori ekleyebilirsiniz. Bu limit şu "
                                   "an dolu..."),
                    QStringLiteral("16"), kError);
            d->close();
            return;
        }
        m_rebuildingTabs = true;
        m_tabs->addTab(shown);
        m_rebuildingTabs = false;
        // requireBank guarantees at least one tab, so the new last index always differs from the
        // current one. The change therefore fires currentChanged, whose handler sets m_page and
        // reloads the buttons.
        m_tabs->setCurrentIndex(m_tabs->count() - 1); // empties the buttons
    } else {
        bool renamed = false;
        if (!run([&] { renamed = m_bank.renamePage(m_page, name); }))
            return;
        // The tab keeps its old text unless renamePage reports success.
        if (renamed)
            m_tabs->setTabText(m_page - 1, shown);
    }
    d->close();
}

void UrlBankWindow::TBtabsil()
{
    if (!requireBank())
        return;
    if (m_tabs->count() == 0) {
        message(QStringLiteral("Decline"), QStringLiteral("Silincek kategori yok..."), QStringLiteral("16"), kError);
        return;
    }
    const QString text = pageName(m_page) +
                         QStringLiteral(" adlı kategoriyi ve bu kategori altında yer alan tüm linkleri silmek "
                                        "istediğinize emin misiniz ???");
    // Any answer other than Yes cancels the deletion.
    if (core::askToDestroy(text, QStringLiteral("Kategori silmeyi onayla")) != Answer::Yes)
        return;
    // The position is saved so that, after deletion, the page now in the same place is selected.
    const int index = m_page - 1;
    QList<Page> pages;
    if (!run([&] {
            m_bank.deletePage(m_page);
            pages = m_bank.pages();
        }))
        return;
    m_rebuildingTabs = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const Page& p : pages)
        m_tabs->addTab(QString(p.tabadi).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // Deleting the last of 5 pages (index 4) leaves 4, so index 3 is selected; deleting the only
    // page gives -1, and m_page then becomes 0.
    const int selected = std::min(index, int(pages.size()) - 1);
    m_tabs->setCurrentIndex(selected);
    m_rebuildingTabs = false;
    m_page = selected + 1;
    // The remembered slot may belong to the deleted page, so it is cleared.
    m_button = -1;
    sil();
    tabsec();
}

void UrlBankWindow::botonlariduzenle()
{
    if (!requireBank())
        return;
    if (!run([&] { m_bank.closeUp(m_page); }))
        return;
    // After closeUp changes the page in the bank, the buttons are reloaded from scratch.
    sil();
    tabsec();
}

bool UrlBankWindow::BosButonKontrol()
{
    if (!m_bank.isOpen() || m_page < 1)
        return false;
    bool free = false;
    // The result of run is ignored; on an error free stays false, so the caller sees no free
    // button.
    run([&] { free = m_bank.hasFreeButton(m_page); });
    return free;
}

// ---------------------------------------------------------------- link buttons

void UrlBankWindow::clickButton(int index)
{
    if (!requireBank())
        return;
    // Clicking an empty button opens the define dialog for that slot, with the remembered address
    // cleared.
    if (!m_buttons[size_t(index)]->hasLink()) {
        remember(index);
        m_address.clear();
        openLinkDialog(index);
        return;
    }
    std::optional<Link> l;
    if (!run([&] { l = m_bank.link(m_page, index + 1); }))
        return;
    remember(index);
    // The slot is remembered even when the bank has no link at that place.
    if (!l)
        return;
    m_address = l->url;
    core::shellOpen(l->url);
}

void UrlBankWindow::defineButton(int index)
{
    // The button takes focus even when the bank then refuses the action.
    m_buttons[size_t(index)]->setFocus();
    if (!requireBank())
        return;
    remember(index);
    openLinkDialog(index);
}

void UrlBankWindow::openLinkDialog(int index)
{
    // The dialog is built once and reused while the pointer still holds it, so the signals are
    // connected only once.
    if (!m_linkDialog) {
        m_linkDialog = new LinkDialog(this);
        connect(m_linkDialog, &LinkDialog::saveRequested, this, &UrlBankWindow::saveFromDialog);
        connect(m_linkDialog, &LinkDialog::deleteRequested, this, &UrlBankWindow::deleteFromDialog);
        connect(m_linkDialog, &LinkDialog::copyRequested, this, &UrlBankWindow::copyFromDialog);
        connect(m_linkDialog, &LinkDialog::pasteRequested, this, &UrlBankWindow::pasteIntoDialog);
        connect(m_linkDialog, &LinkDialog::sampleClicked, this, [this] {
            const QString a = m_linkDialog->address();
            // The sample opens the typed address while the dialog is held, so the browser taking
            // activation does not close it.
            if (!isBlankAddress(a)) {
                SelfClosingDialog::Hold hold(m_linkDialog);
                core::shellOpen(a);
            }
        });
    }
    LinkDialog* d = m_linkDialog;
    const LinkButton* b = m_buttons[size_t(index)];
    std::optional<Link> l;
    // The link is read only for a button that shows one; a failed read falls through to empty
    // boxes.
    if (b->hasLink())
        run([&] { l = m_bank.link(m_page, index + 1); });
    if (l) {
        m_address = l->url;
        // The icon appears beside the sample only when the button itself shows one.
        d->load(*l, pageName(m_page), b->iconNumber() > 0);
    } else {
        d->clearBoxes(pageName(m_page));
    }
    d->show();
    d->raise();
    d->activateWindow();
    d->titleBox()->setFocus();
}

bool UrlBankWindow::UrlKontrol()
{
    LinkDialog* d = m_linkDialog;
    if (!d)
        return false;
    // Saving and copying both stop here when isBlankAddress rejects the address; focus goes back
    // to the address box.
    if (isBlankAddress(d->address())) {
        message(QStringLiteral("Surprised"), QStringLiteral("Lütfen web sitesinin adresini girin..."),
                QStringLiteral("48"), QStringLiteral("Eksik bilgi"));
        d->addressBox()->setFocus();
        return false;
    }
    return true;
}

void UrlBankWindow::saveFromDialog()
{
    LinkDialog* d = m_linkDialog;
    if (!d || !UrlKontrol())
        return;
    // m_button is -1 when no slot is remembered, for example after a page was deleted or a bank
    // was switched.
    if (!requireBank() || m_button < 0)
        return;
    // When the sample shows no icon the link gets kDefaultIcon; otherwise an icon chosen in the
    // list wins over the sample's. For example, sample 5 with list choice 7 gives 7, and sample 5
    // with no choice gives 5.
    const int icon = d->sampleIcon() == 0 ? kDefaultIcon : (d->selectedIcon() ? d->selectedIcon() : d->sampleIcon());
    // The link goes to the remembered page and 1-based slot, not necessarily the tab shown now.
    const Link l{m_buttonPage, m_button + 1, d->title(), d->address(), d->description(), icon};
    std::optional<Link> stored;
    if (!run([&] {
            m_bank.saveLink(l);
            // The stored link is read back so that the button shows what the bank actually kept.
            stored = m_bank.link(l.tab, l.sirano);
        }))
        return;
    m_address = l.url;
    // The buttons are updated only when the remembered page is the one on screen.
    if (stored && m_buttonPage == m_page)
        showLink(m_button, *stored);
    d->close();
}

void UrlBankWindow::copyFromDialog()
{
    LinkDialog* d = m_linkDialog;
    if (!d || !UrlKontrol())
        return;
    CopyMemory& m = copyMemory();
    // A blank title is replaced by the address, so the pasted link always gets a caption.
    m.title = d->title().trimmed().isEmpty() ? d->address() : d->title();
    m.address = d->address();
    m.description = d->description();
    // This is the icon chosen in the list, 0 when none is chosen.
    m.icon = d->selectedIcon();
}

void UrlBankWindow::pasteIntoDialog()
{
    LinkDialog* d = m_linkDialog;
    if (!d)
        return;
    const CopyMemory& m = copyMemory();
    // Pasting is refused when the memory has a blank address or icon 0.
    if (isBlankAddress(m.address) || m.icon == 0) {
        message(QStringLiteral("Decline"), QStringLiteral("Kopyalanmış url bilgisi bulunamadı."), QStringLiteral("48"),
                kError);
        return;
    }
    // The title is cut to kTitleLength, and the pasted link is saved into the remembered slot at
    // once, without another press of the save button.
    d->setBoxes(m.title.left(kTitleLength), m.address, m.description, m.icon);
    saveFromDialog();
}

void UrlBankWindow::deleteFromDialog()
{
    // The hold covers the whole deletion, including the question and any error; the dialog is
    // closed only when deletion is reported.
    SelfClosingDialog::Hold hold(m_linkDialog);
    if (ButonSil() && m_linkDialog)
        m_linkDialog->close();
}

bool UrlBankWindow::ButonSil()
{
    if (!requireBank() || m_button < 0)
        return false;
    bool deleted = false;
    {
        // This inner hold covers only the question; run holds the dialogs again for any error.
        SelfClosingDialog::Hold hold(m_linkDialog);
        if (core::askToDestroy(QStringLiteral("Bu internet linkini silmek istediğinize emin misiniz ?..."),
                               QStringLiteral("Onayla")) != Answer::Yes)
            return false;
    }
    if (!run([&] { deleted = m_bank.deleteLink(m_buttonPage, m_button + 1); }))
        return false;
    // The button is emptied only while its page is the one on screen.
    if (m_buttonPage == m_page)
        m_buttons[size_t(m_button)]->clearLink();
    return deleted;
}

void UrlBankWindow::deleteButton(int index)
{
    // Delete on an empty button does nothing.
    if (!m_buttons[size_t(index)]->hasLink())
        return;
    if (!requireBank())
        return;
    remember(index);
    ButonSil();
}

// ---------------------------------------------------------------- drag and drop

bool UrlBankWindow::beginDrag(int index)
{
    if (!requireBank())
        return false;
    if (!m_buttons[size_t(index)]->hasLink())
        return false;
    std::optional<Link> l;
    if (!run([&] { l = m_bank.link(m_page, index + 1); }) || !l)
        return false;
    m_address = l->url;
    // The remembered slot becomes the drag source, which dropOnButton and dropOnGoBox read later.
    remember(index);
    return true;
}

void UrlBankWindow::startDrag(int index)
{
    if (!beginDrag(index))
        return;
    auto* mime = new QMimeData;
    // The payload is "page:index", for example "3:7"; drop targets check only the MIME type and
    // take the source from the remembered slot.
    mime->setData(QLatin1String(kLinkMimeType), QByteArray::number(m_page) + ':' + QByteArray::number(index));
    auto* drag = new QDrag(m_buttons[size_t(index)]);
    drag->setMimeData(mime);
    drag->setPixmap(linkPixmap(m_buttons[size_t(index)]->iconNumber()));
    drag->setHotSpot(QPoint(8, 8));
    // exec returns only when the drag ends, so any drop handler has already run by then.
    drag->exec(Qt::MoveAction);
}

void UrlBankWindow::dropOnButton(int target)
{
    if (!requireBank())
        return;
    const int source = m_button;
    // A drop is ignored when there is no source, when the source page is no longer shown, or when
    // a link is dropped on its own button.
    if (source < 0 || m_buttonPage != m_page || target == source)
        return;
    WaitCursor busy;
    // Dropping on a button that has a link swaps the two links; dropping on an empty one moves the
    // link there.
    const bool swap = m_buttons[size_t(target)]->hasLink();
    std::optional<Link> a, b;
    if (!run([&] {
            if (swap)
                m_bank.swapLinks(m_page, source + 1, target + 1);
            else
                m_bank.moveLink(m_page, source + 1, target + 1);
            // Both slots are read back; the one left empty after a move gets clearLink.
            a = m_bank.link(m_page, source + 1);
            b = m_bank.link(m_page, target + 1);
        }))
        return;
    for (auto [index, l] : {std::pair{source, a}, std::pair{target, b}}) {
        if (l)
            showLink(index, *l);
        else
            m_buttons[size_t(index)]->clearLink();
    }
    // The remembered slot follows the link to its new place.
    m_button = target;
}

void UrlBankWindow::dropOnGoBox()
{
    // The go box receives the address that beginDrag stored for the dragged link.
    m_goBox->setEditText(m_address);
}

bool UrlBankWindow::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_goBox->lineEdit()) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so this cast is valid for both event
            // types.
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (d->mimeData()->hasFormat(QLatin1String(kLinkMimeType))) {
                d->acceptProposedAction();
                // Returning true keeps the line edit from handling the link drag itself.
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->mimeData()->hasFormat(QLatin1String(kLinkMimeType))) {
                d->acceptProposedAction();
                dropOnGoBox();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- imports

void UrlBankWindow::IeFavoritesAl(bool oneFile)
{
    if (!requireBank())
        return;
    // Importing needs at least one free button on the current page.
    if (!BosButonKontrol()) {
        message(QStringLiteral("Confused"),
                QStringLiteral("Açık olan kategoride boş buton yok. Lütfen başka bir kategori seçin veya yeni bir "
                               "kategori yaratın..."),
                QStringLiteral("48"), QStringLiteral("Zeltrano"));
        return;
    }
    const QString start = favouritesStart();
    if (oneFile) {
        const QString path = ajanda::gui::dialogs().openFileName(
            this, QStringLiteral("İnternet Explorer Sık Kullanılanlar"), start,
            QStringLiteral("İnternet kısayol dosyaları (*.url);;Yer imi dosyaları (*.html *.htm)"));
        if (path.isEmpty())
            return;
        const QFileInfo fi(path);
        if (!fi.isFile()) {
            message(QStringLiteral("Surprised"), QStringLiteral("Seçtiğiniz dosya bulunamadı."), QStringLiteral("48"),
                    kError);
            return;
        }
        // The folder is stored so that favouritesStart offers it next time.
        core::Settings().set(core::keys::UrlBankFavorites, fi.absolutePath());
        QByteArray bytes;
        {
            QFile f(path);
            // A file larger than kMaxImportFileSize, or one that cannot be opened, leaves the
            // bytes empty, and the parsers then find nothing to import.
            if (fi.size() <= kMaxImportFileSize && f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
        }
        const QString nothing = QStringLiteral("Seçtiğiniz dosyada alınabilecek bir internet adresi bulunamadı.");
        // A bookmark file can give many shortcuts; any other file is taken as a single shortcut.
        if (looksLikeBookmarks(path, bytes)) {
            const QList<Shortcut> items = parseBookmarks(bytes);
            if (items.isEmpty())
                message(QStringLiteral("Decline"), nothing, QStringLiteral("48"), kError);
            else
                importShortcuts(items);
        } else if (!parseShortcut(fi.fileName(), bytes)) {
            message(QStringLiteral("Decline"), nothing, QStringLiteral("48"), kError);
        } else {
            AlIeUrl(fi.fileName(), fi.absoluteFilePath());
        }
        return;
    }
    // The folder browser itself, so that a folder that has gone is told
    // rather than taken for a cancel.
    const QString folder = ajanda::gui::dialogs().existingDirectory(
        this, QStringLiteral("Lütfen sık kullanılanlar klasörünü seçin"), start);
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        message(QStringLiteral("Surprised"), QStringLiteral("Sık kullanılanlar klasörü bulunamadı:\n") + folder,
                QStringLiteral("48"), kError);
        return;
    }
    core::Settings().set(core::keys::UrlBankFavorites, QFileInfo(folder).absoluteFilePath());
    QList<Shortcut> items;
    {
        WaitCursor busy;
        // Files that readShortcut rejects are skipped, and the rest are imported together.
        for (const QString& f : shortcutFiles(folder))
            if (std::optional<Shortcut> s = readShortcut(QFileInfo(f).fileName(), f))
                items << *s;
    }
    importShortcuts(items);
}

bool UrlBankWindow::AlIeUrl(const QString& fileName, const QString& fullPath)
{
    if (fileName.isEmpty() || !requireBank())
        return false;
    const std::optional<Shortcut> s = readShortcut(fileName, fullPath);
    if (!s)
        return false;
    QList<Link> placed;
    // importLinks returns only the links it actually placed, each with its slot.
    if (!run([&] { placed = m_bank.importLinks(m_page, {*s}); }))
        return false;
    for (const Link& l : placed)
        showLink(l.sirano - 1, l);
    // True only when the shortcut was given a button.
    return !placed.isEmpty();
}

void UrlBankWindow::importShortcuts(const QList<Shortcut>& items)
{
    // An empty list makes no call to the bank.
    if (items.isEmpty())
        return;
    QList<Link> placed;
    if (!run([&] { placed = m_bank.importLinks(m_page, items); }))
        return;
    for (const Link& l : placed)
        showLink(l.sirano - 1, l);
}

// ---------------------------------------------------------------- go box and history

void UrlBankWindow::goBoxEnter()
{
    // Enter opens the address without recording it; only the go tool adds it to the history.
    const QString text = m_goBox->currentText().trimmed();
    if (!text.isEmpty())
        core::shellOpen(text);
}

void UrlBankWindow::git()
{
    const QString text = m_goBox->currentText().trimmed();
    if (text.isEmpty())
        return;
    // Only an address the desktop accepted goes into the history.
    if (!core::shellOpen(text))
        return;
    SaveRecentWebFiles(text);
    // The list is reloaded with the new entry, and the text is then restored.
    OldWebAl();
    m_goBox->setEditText(text);
}

void UrlBankWindow::OldWebAl()
{
    const QString text = m_goBox->currentText();
    // clear also empties the edit text, so the text is saved before and set back after.
    m_goBox->clear();
    m_goBox->addItems(history::entries());
    m_goBox->setEditText(text);
}

void UrlBankWindow::SaveRecentWebFiles(const QString& address)
{
    history::push(address);
}

void UrlBankWindow::gecmissil()
{
    // The items of the box are the history entries, so a count of 0 means there is nothing to
    // clear.
    if (m_goBox->count() == 0) {
        message(QStringLiteral("Decline"), QStringLiteral("Listede silinecek kayıt yok..."), QStringLiteral("16"),
                QStringLiteral("Uyarı"));
        return;
    }
    if (core::askToDestroy(QStringLiteral("Git çubuğunda yer alan ve geçmişte bağlandığınız siteler listesini "
                                          "sıfırlamak istediğinize emin misiniz ?..."),
                           QStringLiteral("Onayla")) != Answer::Yes)
        return;
    history::clear();
    const QString text = m_goBox->currentText();
    // The saved history and the list are both emptied, but the typed text is kept.
    m_goBox->clear();
    m_goBox->setEditText(text);
    QApplication::beep();
}

// ---------------------------------------------------------------- search

void UrlBankWindow::bul()
{
    if (!requireBank())
        return;
    // A fresh dialog is built each time so that its page list matches the current tabs.
    if (m_searchDialog)
        m_searchDialog->close();
    QStringList names;
    for (int i = 0; i < m_tabs->count(); ++i)
        names << pageName(i + 1);
    m_searchDialog = new SearchDialog(names, this);
    connect(m_searchDialog, &SearchDialog::findRequested, this, &UrlBankWindow::findInDialog);
    connect(m_searchDialog, &SearchDialog::openRequested, this, &UrlBankWindow::openFromSearch);
    m_searchDialog->show();
    m_searchDialog->raise();
    m_searchDialog->activateWindow();
    m_searchDialog->textBox()->setFocus();
}

void UrlBankWindow::findInDialog()
{
    SearchDialog* d = m_searchDialog;
    if (!d)
        return;
    // In category mode the page box is used and the text box is ignored.
    if (d->where() == SearchDialog::Category) {
        const int index = d->pageBox()->currentIndex();
        if (index < 0) {
            message(QStringLiteral("Surprised"), QStringLiteral("Lütfen gidilecek kategoriyi seçin"),
                    QStringLiteral("48"), kError);
            return;
        }
        if (!requireBank())
            return;
        // Selecting the tab fires currentChanged, which reloads the buttons; choosing the tab
        // already shown changes nothing.
        if (index < m_tabs->count())
            m_tabs->setCurrentIndex(index);
        d->close();
        return;
    }
    const QString text = d->textBox()->text();
    if (text.trimmed().isEmpty()) {
        message(QStringLiteral("Surprised"), QStringLiteral("Lütfen aranacak kriteri girin"), QStringLiteral("48"),
                kError);
        return;
    }
    if (!requireBank())
        return;
    // Every search choice other than Title and Address searches descriptions.
    const SearchField field = d->where() == SearchDialog::Title     ? SearchField::Title
                              : d->where() == SearchDialog::Address ? SearchField::Address
                                                                    : SearchField::Description;
    QList<SearchHit> hits;
    if (!run([&] { hits = m_bank.search(field, text); }))
        return;
    if (hits.isEmpty()) {
        message(QStringLiteral("Decline"),
                QStringLiteral("Aradığınız kriter bulunamadı.\n\nLütfen aranacak yer bölümünden doğru yeri seçtiğinize "
                               "emin olun."),
                QStringLiteral("48"), QStringLiteral("Bilgi yok"));
        return;
    }
    // The hits replace the list, and the dialog stays open so that a line can be opened.
    d->showResults(hits);
}

void UrlBankWindow::openFromSearch()
{
    SearchDialog* d = m_searchDialog;
    if (!d)
        return;
    const QString a = d->chosenAddress();
    // A beep is the only response when no line is chosen.
    if (a.isEmpty()) {
        QApplication::beep();
        return;
    }
    // The dialog is held so that the browser taking activation does not close it.
    SelfClosingDialog::Hold hold(d);
    core::shellOpen(a);
}

// ---------------------------------------------------------------- closing

void UrlBankWindow::closeEvent(QCloseEvent* e)
{
    // When closeWithEffect returns false the close is cancelled, and the bank and registration
    // stay as they are.
    if (!ajanda::gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    // The dialogs are closed first, then the bank, then the registration is released.
    for (QDialog* d : {static_cast<QDialog*>(m_linkDialog.data()), static_cast<QDialog*>(m_categoryDialog.data()),
                       static_cast<QDialog*>(m_searchDialog.data())})
        if (d)
            d->close();
    m_bank.close();
    m_registration.release();
    QWidget::closeEvent(e);
}

} // namespace ajanda::urlbank::gui
