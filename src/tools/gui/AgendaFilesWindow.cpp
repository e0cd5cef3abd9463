/*
 * A tool window offering three pages in a stack: create a new agenda, open another agenda, and
 * take records from another agenda. They are chosen from an icon list whose fourth item closes the
 * window. Each command slot calls core::YardimciStop, then runs its work inside gui::runAction.
 * The form's choices go to checkNewAgenda/makeNewAgenda, checkChosenFile/openOtherAgenda or
 * runTransfer, together with hooks that close other windows, confirm updates and ask for
 * passwords. The window registers under kAgendaFilesName when built and releases that on close.
 * m_sourcePath carries the chosen source from kaynaksec to verial.
 */
#include "tools/gui/AgendaFilesWindow.h"

#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/gui/Dialogs.h"
#include "core/gui/Effects.h"
#include "core/gui/OpeningPasswordDialog.h"
#include "core/gui/Sounds.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/mainwindow/MainWindow.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "tools/DataTransfer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ajanda::tools {

namespace {

// Indexed by the same page value showPage uses as the stack index: 0 new, 1 open, 2 take. They
// serve both as list captions and as window titles.
const QString kPageCaptions[] = {QStringLiteral("Yeni Ajanda"), QStringLiteral("Ajanda Aç"),
                                 QStringLiteral("Veri Al")};

// The kinds' boxes with their mnemonics (the captions stay as shown).
QString boxCaption(RecordKind kind)
{
    // Each kind has a case. The empty return below is reached only for a value outside the enum.
    switch (kind) {
    case RecordKind::Addresses: return QStringLiteral("A&dres ve Telefon kayıtları ");
    case RecordKind::Reminders: return QStringLiteral("Hatırlatılacak i&şler ");
    case RecordKind::Expenses: return QStringLiteral("&Giderler");
    case RecordKind::Incomes: return QStringLiteral("Gel&irler");
    case RecordKind::Accounts: return QStringLiteral("&Cari hesaplar");
    case RecordKind::Cheques: return QStringLiteral("Çek s&enet");
    case RecordKind::Banks: return QStringLiteral("&Bankalar");
    case RecordKind::Cards: return QStringLiteral("&Kredi kartları");
    case RecordKind::Stocks: return QStringLiteral("&Mal ve döviz alışverişleri ile stoklar");
    case RecordKind::Cash: return QStringLiteral("Ka&sa kayıtları");
    case RecordKind::Rates: return QStringLiteral("Dö&viz ve altın kurları ");
    case RecordKind::Secret: return QStringLiteral("Gi&zli bilgiler dosyasındaki kayıtlarım");
    }
    return {};
}

const char* boxName(RecordKind kind)
{
    // Looked up by int(kind), so the order here must follow the numeric values of RecordKind.
    static const char* names[] = {"adres", "hatirlat", "gider", "gelir", "cari", "cek",
                                  "banka", "kredi", "stok", "kasa", "kur", "gizli"};
    return names[int(kind)];
}

QString ratesQuestion()
{
    // Asked by hazirla when the Selected mode leaves out Rates. Answering No means the user does
    // want them, so Rates is added.
    return QStringLiteral("Kurlar dosyasında kayıtlı olan döviz ve diğer kurların aktarılmasını seçmediniz... Bu "
                          "bilgiler bazı dosyalarda sağlıklı hesap yapılabilmesi için gerekli olacaktır. Yine de Kurlar "
                          "dosyasındaki bilgileri aktarmak istemediğinize emin misiniz ?...");
}

} // namespace

// ------------------------------------------------------------------ name box

AgendaNameEdit::AgendaNameEdit(QWidget* parent) : QLineEdit(parent)
{
    // Typed keys and pasted text alike: what is not allowed never stays.
    connect(this, &QLineEdit::textEdited, this, &AgendaNameEdit::keepAllowed);
}

// textEdited fires only for user edits, not for setText, so the setText below does not call this
// slot again.
void AgendaNameEdit::keepAllowed(const QString& text)
{
    const QString kept = filterAgendaName(text);
    if (kept == text)
        return;
    // The caret stays after what was kept of the text before it.
    const int caret = filterAgendaName(text.left(cursorPosition())).size();
    // The caret position is the filtered length of the text before the old caret. Example: if one
    // dropped character stood before a caret at 5, the caret returns at 4.
    setText(kept);
    // The clamp keeps the caret inside the new text.
    setCursorPosition(std::min(caret, int(kept.size())));
}

// ------------------------------------------------------------------ window

AgendaFilesWindow::AgendaFilesWindow(QWidget* parent) : QWidget(parent)
{
    // The same name is used to register the window, below and in closeOthers.
    setObjectName(QString::fromLatin1(kAgendaFilesName));
    setWindowTitle(QStringLiteral("Yeni Ajanda"));
    // close() therefore ends the object's life. Slots that call close() return right after it.
    setAttribute(Qt::WA_DeleteOnClose);
    // checked() plays through this member only when it is set, so the sound can be replaced or
    // turned off.
    m_sound = [](const QString& name) { gui::playSound(name); };

    auto* barBox = new QGroupBox(QStringLiteral("Seçenekler"), this);
    barBox->setObjectName(QStringLiteral("secenekler"));
    m_bar = new QListWidget(barBox);
    m_bar->setObjectName(QStringLiteral("listbar"));
    m_bar->setAccessibleName(QStringLiteral("Seçenekler"));
    m_bar->setViewMode(QListView::IconMode);
    m_bar->setFlow(QListView::TopToBottom);
    m_bar->setMovement(QListView::Static);
    m_bar->setIconSize(QSize(32, 32));
    m_bar->setWrapping(false);
    m_bar->setSpacing(6);
    m_bar->setWordWrap(true);
    m_bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bar->setFixedWidth(120);
    // Rows 0 to 2 match the page values of the stack. The fourth row goes to showPage like the
    // others.
    const char* icons[] = {"document-new", "document-open", "document-import", "window-close"};
    const QString items[] = {kPageCaptions[0], kPageCaptions[1], kPageCaptions[2], QStringLiteral("Kapat")};
    for (int i = 0; i < 4; ++i) {
        auto* item = new QListWidgetItem(QIcon::fromTheme(QString::fromLatin1(icons[i])), items[i], m_bar);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setSizeHint(QSize(104, 64));
    }
    auto* bl = new QVBoxLayout(barBox);
    bl->addWidget(m_bar);
    connect(m_bar, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });
    // Activation covers the keyboard (Enter) as well as mouse clicks, so the list works without a
    // mouse.
    connect(m_bar, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    // The order of addition fixes the stack indexes that showPage and kPageCaptions rely on.
    m_pages->addWidget(buildNewPage());
    m_pages->addWidget(buildOpenPage());
    m_pages->addWidget(buildTakePage());

    auto* root = new QHBoxLayout(this);
    root->addWidget(barBox);
    root->addWidget(m_pages, 1);

    m_registration.open(QString::fromLatin1(kAgendaFilesName), this);
    // Showing the first page through showPage also sets the title, the list row and focus on the
    // name box.
    showPage(NewAgenda);
}

AgendaFilesWindow::~AgendaFilesWindow() = default;

QWidget* AgendaFilesWindow::buildNewPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("yeniajanda"));
    m_name = new AgendaNameEdit(page);
    QLabel* caption = gui::labelledField(QStringLiteral("Yeni ajandanın &adı :"), m_name,
                                         {"dosyaadi", QStringLiteral("Yeni ajandanın adı"),
                                          QStringLiteral("Sadece rakamlar (0-9) ve Türkçe karakter içermeyen harfler "
                                                         "(A-Z, a-z); en çok 20 karakter"),
                                          0});
    // The extension is fixed text beside the box, so the name is typed without it.
    auto* ext = new QLabel(QStringLiteral(".mdb"), page);

    auto* modes = new QGroupBox(QStringLiteral("Aktarılacak bilgiler"), page);
    const QString modeCaptions[] = {
        QStringLiteral("Bu ajandaya açık olan ajandamın &tüm bilgilerini aktar"),
        QStringLiteral("Bu ajandaya açık olan ajandamın sadece aşağıda seçeceğim dosyalarındaki bilgilerini akta&r :"),
        QStringLiteral("Bu ajandaya hiçbir bilgiyi aktarma. (B&oş olarak hazırla)")};
    const char* modeNames[] = {"tumu", "secilen", "bos"};
    // The button ids 0 to 2 must equal the NewAgendaMode values, because newRequest converts the
    // position and the idClicked handler compares with int(NewAgendaMode::Empty).
    auto* group = new QButtonGroup(page);
    auto* ml = new QGridLayout(modes);
    for (int i = 0; i < 3; ++i) {
        m_newModes[size_t(i)] = new QRadioButton(modeCaptions[i], modes);
        m_newModes[size_t(i)]->setObjectName(QString::fromLatin1(modeNames[i]));
        group->addButton(m_newModes[size_t(i)], i);
    }
    // The default mode is to copy everything.
    m_newModes[0]->setChecked(true);
    ml->addWidget(m_newModes[0], 0, 0, 1, 2);
    ml->addWidget(m_newModes[1], 1, 0, 1, 2);
    for (int i = 0; i < kRecordKindCount; ++i) {
        auto* box = new QCheckBox(boxCaption(RecordKind(i)), modes);
        box->setObjectName(QString::fromLatin1(boxName(RecordKind(i))));
        m_newKinds[size_t(i)] = box;
        // Six boxes per column, from row 2. Example: kind 7 goes to row 3, column 1. The Empty
        // radio goes to row 8, below them.
        ml->addWidget(box, 2 + i % 6, i / 6);
        connect(box, &QCheckBox::clicked, this, [this] {
            checked();
            // Ticking a box chooses "selected".
            if (!m_settingBoxes)
                m_newModes[size_t(NewAgendaMode::Selected)]->setChecked(true);
        });
    }
    ml->addWidget(m_newModes[2], 8, 0, 1, 2);
    // Choosing All leaves the ticks as they are, but newRequest reads the boxes only in the
    // Selected mode.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        checked();
        if (id == int(NewAgendaMode::Empty)) {
            // While the flag is set, the box handlers do not switch the mode back to Selected.
            m_settingBoxes = true;
            for (QCheckBox* b : m_newKinds)
                b->setChecked(false);
            m_settingBoxes = false;
        }
    });

    // Created after the choices, so Tab reaches it last, as it is placed.
    m_prepare = gui::commandButton(QStringLiteral("&Hazırla"), "hazirla", page,
                                   QStringLiteral("Yeni ajanda dosyasını hazırla ve kullanmaya başla"));
    // The button and Enter in the name box both start the same creation.
    connect(m_prepare, &QPushButton::clicked, this, &AgendaFilesWindow::hazirla);
    connect(m_name, &QLineEdit::returnPressed, this, &AgendaFilesWindow::hazirla);
    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(m_name, 1);
    top->addWidget(ext);
    auto* lay = new QVBoxLayout(page);
    lay->addLayout(top);
    lay->addWidget(modes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_prepare);
    lay->addLayout(buttons);
    lay->addStretch(1);
    // "Boş olarak hazırla" stands below the boxes: Tab follows.
    QWidget::setTabOrder(m_newKinds.back(), m_newModes[2]);
    QWidget::setTabOrder(m_newModes[2], m_prepare);
    return page;
}

QWidget* AgendaFilesWindow::buildOpenPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("ajandaacsayfa"));
    auto* caption = new QLabel(QStringLiteral("Aktif Ajanda veritabanı :"), page);
    // Refilled by showPage on each visit, so after a switch it shows the new database path.
    m_active = new QLabel(page);
    m_active->setObjectName(QStringLiteral("aktifajanda"));
    m_active->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_active->setWordWrap(true);
    m_active->setAccessibleName(QStringLiteral("Aktif Ajanda veritabanı"));
    m_open = gui::commandButton(QStringLiteral("Ajanda &Aç"), "ajandaac", page,
                                QStringLiteral("Başka bir ajanda veritabanını aç"));
    connect(m_open, &QPushButton::clicked, this, &AgendaFilesWindow::ajandaac);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(caption);
    lay->addWidget(m_active);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_open);
    lay->addLayout(buttons);
    lay->addStretch(1);
    return page;
}

QWidget* AgendaFilesWindow::buildTakePage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("verialsayfa"));
    m_sourceButton = gui::commandButton(QStringLiteral("Veri alınacak dos&ya"), "kaynaksec", page,
                                        QStringLiteral("Kayıtların alınacağı ajanda veritabanını seçin"));
    connect(m_sourceButton, &QPushButton::clicked, this, &AgendaFilesWindow::kaynaksec);
    auto* caption = new QLabel(QStringLiteral("Kaynak veritabanı :"), page);
    m_source = new QLabel(page);
    m_source->setObjectName(QStringLiteral("kaynak"));
    m_source->setWordWrap(true);
    m_source->setAccessibleName(QStringLiteral("Kaynak veritabanı"));

    auto* kinds = new QGroupBox(QStringLiteral("Alınacak dosyalar"), page);
    auto* group = new QButtonGroup(page);
    // Id 0 is the chosen-files mode and id 1 is all files. takeKinds reads the buttons directly,
    // not the ids.
    m_takeChosen = new QRadioButton(QStringLiteral("Aşağıdaki dosyaları a&l"), kinds);
    m_takeChosen->setObjectName(QStringLiteral("secilenleri"));
    m_takeAll = new QRadioButton(QStringLiteral("&Tüm dosyaları al"), kinds);
    m_takeAll->setObjectName(QStringLiteral("tumunu"));
    group->addButton(m_takeChosen, 0);
    group->addButton(m_takeAll, 1);
    m_takeChosen->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this] { checked(); });
    auto* kl = new QGridLayout(kinds);
    kl->addWidget(m_takeChosen, 0, 0, 1, 2);
    // Placement uses this running count rather than i, so the skipped Secret kind leaves no gap in
    // the grid.
    int shown = 0;
    for (int i = 0; i < kRecordKindCount; ++i) {
        if (RecordKind(i) == RecordKind::Secret)
            continue;
        auto* box = new QCheckBox(boxCaption(RecordKind(i)), kinds);
        box->setObjectName(QString::fromLatin1(boxName(RecordKind(i))));
        // The slot for Secret stays null, which takeKinds checks before reading a box.
        m_takeKinds[size_t(i)] = box;
        kl->addWidget(box, 1 + shown % 6, shown / 6);
        ++shown;
        // Unlike the new-agenda page, ticking a box here does not switch to the chosen-files mode.
        connect(box, &QCheckBox::clicked, this, [this] { checked(); });
    }
    // Row 7 is below the six rows of boxes (1 to 6).
    kl->addWidget(m_takeAll, 7, 0, 1, 2);
    m_take = gui::commandButton(QStringLiteral("A&janda Al"), "verial", page,
                                QStringLiteral("Seçilen kayıtları açık olan ajandaya aktar"));
    connect(m_take, &QPushButton::clicked, this, &AgendaFilesWindow::verial);

    auto* lay = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(m_sourceButton);
    top->addStretch(1);
    lay->addLayout(top);
    lay->addWidget(caption);
    lay->addWidget(m_source);
    lay->addWidget(kinds);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_take);
    lay->addLayout(buttons);
    lay->addStretch(1);
    return page;
}

int AgendaFilesWindow::currentPage() const { return m_pages->currentIndex(); }

void AgendaFilesWindow::showPage(int page)
{
    // This is the only page value that closes. It is handled before the range check below.
    if (page == Close) {
        core::YardimciStop();
        close();
        return;
    }
    // Any other value outside the three pages is ignored without a change.
    if (page < NewAgenda || page > TakeData)
        return;
    m_pages->setCurrentIndex(page);
    m_bar->setCurrentRow(page);
    setWindowTitle(kPageCaptions[page]);
    if (page == OpenAgenda)
        m_active->setText(QDir::toNativeSeparators(core::app().databasePath));
    // Focus goes to each page's first control: the name box, the open button or the source button.
    QWidget* focus = page == NewAgenda ? static_cast<QWidget*>(m_name) : page == OpenAgenda ? m_open : m_sourceButton;
    focus->setFocus();
}

// Forwards to showPage, so the same bounds and Close handling apply.
void AgendaFilesWindow::sayfasec(int page) { showPage(page); }
void AgendaFilesWindow::Ayeniajanda() { showPage(NewAgenda); }
void AgendaFilesWindow::Aajandaac() { showPage(OpenAgenda); }
void AgendaFilesWindow::Averial() { showPage(TakeData); }

void AgendaFilesWindow::checked()
{
    // The sound is played on each tick or radio click on both pages.
    if (m_sound)
        m_sound(QStringLiteral("checked"));
}

void AgendaFilesWindow::closeOthers()
{
    // Every working window but this one: it stays to say how it went.
    m_registration.release();
    // The registration is dropped first so that closing all windows leaves this one open.
    gui::closeAllWindows();
    // Re-registering lets closeEvent release the registration as usual afterwards.
    m_registration.open(QString::fromLatin1(kAgendaFilesName), this);
}

SwitchHooks AgendaFilesWindow::switchHooks()
{
    SwitchHooks h;
    // The callers run under a wait cursor. Each dialog hook below pops that cursor before its
    // modal dialog and pushes it again afterwards, so the override stack stays balanced.
    h.closeAllWindows = [this] { closeOthers(); };
    h.confirmUpdate = [] {
        QApplication::restoreOverrideCursor();
        const bool yes =
            core::askToDestroy(updateQuestionText(), QStringLiteral("Güncellemeyi onayla")) == core::Answer::Yes;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    };
    h.askOpeningPassword = [this](const QString& stored) {
        // When set, m_askPassword replaces the dialog entirely, and no cursor change is made.
        if (m_askPassword)
            return m_askPassword(stored);
        QApplication::restoreOverrideCursor();
        // The other agenda's password; an older plain one is upgraded once
        // that agenda is in use.
        gui::OpeningPasswordDialog d(nullptr,
                                     [stored](const QString& typed) { return core::checkPassword(stored, typed); });
        // The dialog checks each typed password against the stored one. Only acceptance counts as
        // entered.
        const bool entered = d.exec() == QDialog::Accepted;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return entered;
    };
    h.showAgendaName = [](const QString& name) {
        // qobject_cast gives null when the main frame is not a MainWindow, and then no name is
        // shown.
        if (auto* w = qobject_cast<gui::MainWindow*>(gui::mainFrame()))
            w->setAgendaName(name);
    };
    h.showTodayList = [] { gui::openTodayList(); };
    return h;
}

NewAgendaRequest AgendaFilesWindow::newRequest() const
{
    NewAgendaRequest r;
    r.name = m_name->text();
    // The radios share an exclusive group, so the loop ends with the single checked mode.
    for (int i = 0; i < 3; ++i)
        if (m_newModes[size_t(i)]->isChecked())
            r.mode = NewAgendaMode(i);
    // Kinds are collected only in the Selected mode. For All and Empty the set stays empty.
    if (r.mode == NewAgendaMode::Selected)
        for (int i = 0; i < kRecordKindCount; ++i)
            if (m_newKinds[size_t(i)]->isChecked())
                r.kinds.insert(RecordKind(i));
    return r;
}

KindSet AgendaFilesWindow::takeKinds() const
{
    // All returns transferableKinds() whatever the boxes say.
    if (m_takeAll->isChecked())
        return transferableKinds();
    KindSet k;
    for (int i = 0; i < kRecordKindCount; ++i)
        if (m_takeKinds[size_t(i)] && m_takeKinds[size_t(i)]->isChecked())
            k.insert(RecordKind(i));
    return k;
}

void AgendaFilesWindow::hazirla()
{
    core::YardimciStop();
    gui::runAction([this] {
        NewAgendaRequest r = newRequest();
        try {
            // checkNewAgenda reports a rejection by throwing AgendaRefusal. The refusal's own
            // text, style and title are shown, and nothing is created.
            checkNewAgenda(core::app().appDir, r);
        } catch (const AgendaRefusal& refusal) {
            core::PelkYardimci(QStringLiteral("Surprised"), refusal.text(), refusal.style(), refusal.title());
            // For every reason except NoKind, the name is selected for retyping. NoKind leaves
            // focus where it was.
            if (refusal.reason() != AgendaRefusal::Reason::NoKind) {
                m_name->setFocus();
                m_name->selectAll();
            }
            return;
        }
        // The question is asked only in the Selected mode when Rates is missing. No ticks the
        // Rates box and adds Rates. Yes, or any other answer, keeps Rates out.
        if (r.mode == NewAgendaMode::Selected && !r.kinds.count(RecordKind::Rates)
            && core::askQuestion(ratesQuestion(), QStringLiteral("Kurlar dosyası")) == core::Answer::No) {
            m_newKinds[size_t(RecordKind::Rates)]->setChecked(true);
            r.kinds.insert(RecordKind::Rates);
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // An empty result leaves the window open, with its choices kept, for another try.
        const QString made = makeNewAgenda(r, switchHooks());
        QApplication::restoreOverrideCursor();
        if (!made.isEmpty())
            close();
    });
}

QString AgendaFilesWindow::ajdosyaac()
{
    // The picker starts in the stored program folder, or in appDir when that setting is empty.
    const QString start = core::Settings().text(core::keys::ProgramDir);
    const QString path = gui::dialogs().openFileName(this, QStringLiteral("Ajanda veritabanını seçin."),
                                                     start.isEmpty() ? core::app().appDir : start,
                                                     QStringLiteral("Zeltrano Ajanda dosyaları (*.mdb)"));
    // A cancelled dialog returns empty, and every caller stops on an empty path.
    if (path.isEmpty())
        return {};
    try {
        // The choice is checked against the open database path. A refusal is shown and turned into
        // an empty result.
        checkChosenFile(path, core::app().databasePath);
    } catch (const AgendaRefusal& r) {
        core::PelkYardimci(QStringLiteral("Surprised"), r.text(), r.style(),
                           r.reason() == AgendaRefusal::Reason::NotAgendaFile ? r.title() : QString());
        return {};
    }
    return path;
}

void AgendaFilesWindow::ajandaac()
{
    core::YardimciStop();
    gui::runAction([this] {
        const QString path = ajdosyaac();
        if (path.isEmpty())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const SwitchOutcome out = openOtherAgenda(path, switchHooks());
        QApplication::restoreOverrideCursor();
        // Any outcome other than Switched keeps the window open.
        if (out == SwitchOutcome::Switched)
            close();
    });
}

void AgendaFilesWindow::kaynaksec()
{
    core::YardimciStop();
    gui::runAction([this] {
        const QString path = ajdosyaac();
        if (path.isEmpty())
            return;
        // A cancelled or refused choice returns before this line, so the earlier source stays
        // selected.
        m_sourcePath = path;
        m_source->setText(QDir::toNativeSeparators(path));
    });
}

void AgendaFilesWindow::verial()
{
    core::YardimciStop();
    gui::runAction([this] {
        // The checks run in order: source chosen, at least one kind, general confirmation, then an
        // extra confirmation when Stocks is included. Any failure stops before the transfer.
        if (m_sourcePath.isEmpty()) {
            core::PelkYardimci(QStringLiteral("Surprised"),
                               QStringLiteral("Lütfen verileri alacağınız veritabanını seçin."), QStringLiteral("48"),
                               QStringLiteral("Hata"));
            return;
        }
        const KindSet kinds = takeKinds();
        if (kinds.empty()) {
            // A NoKind refusal is built only to reuse its text, style and title.
            const AgendaRefusal r(AgendaRefusal::Reason::NoKind);
            core::PelkYardimci(QStringLiteral("Surprised"), r.text(), r.style(), r.title());
            return;
        }
        const QString db = QDir::toNativeSeparators(core::app().databasePath);
        if (core::askQuestion(QDir::toNativeSeparators(m_sourcePath)
                                  + QStringLiteral(" kaynağındaki ajanda veritabanında yer alan seçtiğiniz dosyalardaki "
                                                   "kayıtlar ")
                                  + db
                                  + QStringLiteral(" konumundaki hedef ajanda veritabanına aktarılacaktır.\n\nBu aktarma "
                                                   "sırasında dosyaların yapısı gereği yinelenen kayıtlar (örneğin aynı "
                                                   "stok kodları veya gider adları) aktarılmayacaktır.\n\nDevam etmek "
                                                   "istediğinize emin misiniz ???"),
                              QStringLiteral("Onayla"))
            != core::Answer::Yes)
            return;
        // Only an explicit Yes continues. Any other answer cancels the whole transfer.
        if (kinds.count(RecordKind::Stocks)
            && core::askQuestion(
                   QStringLiteral("Kaynak veritabanında yer alan mal alışverişleri ve stoklar dosyasının da aktarılmasını "
                                  "istiyorsunuz.\n\nBu işlem, açık olan veritabanınızdaki eşleşen stoklarınıza kaynak "
                                  "veritabanındaki stoklar ve alışveriş kayıtları eklenecek ve açık olan veritabanınızdaki "
                                  "eşleşen mal stok değerleri artacaktır...\n\nDevam etmek istediğinize emin misiniz ???"),
                   QStringLiteral("Onayla"))
                   != core::Answer::Yes)
            return;
        TransferHooks h;
        h.closeAllWindows = [this] { closeOthers(); };
        h.confirmUpdate = [] {
            QApplication::restoreOverrideCursor();
            // Unlike switchHooks, the update confirmation here uses askQuestion with
            // versionQuestionText.
            const bool yes = core::askQuestion(versionQuestionText(), QStringLiteral("Onayla")) == core::Answer::Yes;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return yes;
        };
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The window stays open after the transfer, whatever its result.
        runTransfer(m_sourcePath, kinds, h);
        QApplication::restoreOverrideCursor();
    });
}

void AgendaFilesWindow::closeEvent(QCloseEvent* e)
{
    // If closeWithEffect returns false the close is refused, and the registration stays in place.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    // The registration is released only on a close that goes through.
    m_registration.release();
    QWidget::closeEvent(e);
}

void AgendaFilesWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape stops the helper and closes, like the Close item in the list.
    if (e->key() == Qt::Key_Escape) {
        core::YardimciStop();
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace ajanda::tools
