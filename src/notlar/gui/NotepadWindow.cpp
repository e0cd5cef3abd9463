/*
 * The notepad's main frame: an MDI area of note windows, with menus, a toolbar and a status bar
 * that act on the active note. Commands are QActions kept in m_actions by object name, and each
 * one runs inside guarded, so a thrown std::exception becomes an error message. Creating or
 * opening a note takes a slot from m_slots and closing it releases the slot; updateMenus uses that
 * slot count to enable note commands and, through a zero timer, to swap the menu bar between the
 * frame's single File menu and the full set. File reading and writing, search and font choice go
 * through free functions, while this class holds the last folder, the search state and the
 * recent-file entries.
 */
#include "notlar/gui/NotepadWindow.h"

#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/gui/Dialogs.h"
#include "core/gui/IconTheme.h"
#include "core/gui/WaitCursor.h"
#include "notlar/Editing.h"
#include "notlar/NotepadSettings.h"
#include "notlar/gui/FindDialog.h"
#include "notlar/gui/KeyLocks.h"
#include "notlar/gui/NoteEdit.h"
#include "notlar/gui/NoteFontDialog.h"
#include "notlar/gui/NotePrint.h"
#include "notlar/gui/NoteWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

#include <exception>

namespace ajanda::notlar {

namespace {

// The hourglass while a file is read or written.
using ajanda::gui::WaitCursor;

void message(const QString& text, int style, const QString& title)
{
    core::messenger().say({}, text, style, title);
}

// Runs a command; a failure shows its description and the program goes on.
template <class F>
void guarded(F&& f)
{
    // Only std::exception is caught; its what() text is read in the local 8-bit encoding and shown
    // as an error, and the program goes on.
    try {
        f();
    } catch (const std::exception& e) {
        message(QStringLiteral("0 ") + QString::fromLocal8Bit(e.what()), core::StyleError, NotepadWindow::title());
    }
}

// Doubling each '&' keeps a path from turning a letter into a mnemonic: "a&b.txt" shows as
// "a&&b.txt" in the menu.
QString escapedMenuText(QString s) { return s.replace(u'&', QStringLiteral("&&")); }

// The text colour is set for the active, inactive and disabled groups, so it does not change when
// the frame loses focus; fontOf reads it back from the active group.
void applyFont(NoteEdit* edit, const NoteFontSettings& f)
{
    edit->setFont(toFont(f));
    QPalette p = edit->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Text, f.color);
    edit->setPalette(p);
}

NoteFontSettings fontOf(const NoteEdit* edit)
{
    return fromFont(edit->font(), edit->palette().color(QPalette::Active, QPalette::Text));
}

} // namespace

QString NotepadWindow::title() { return QStringLiteral("Zeltrano Yazılım - Not defteri"); }

// The last folder starts at the home directory and moves to the folder of each file opened or
// written.
NotepadWindow::NotepadWindow(QWidget* parent) : QMainWindow(parent), m_lastFolder(core::Paths::homeDir())
{
    setObjectName(QStringLiteral("NotepadWindow"));
    setWindowTitle(title());
    gui::ensureIconTheme();
    setWindowIcon(QIcon::fromTheme(QStringLiteral("accessories-text-editor")));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("notes"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusBar();

    m_find = new FindDialog(this);
    // A find request copies the box's text, case and direction into m_search before searching, so
    // findNext can repeat the search after the box is closed.
    connect(m_find, &FindDialog::findRequested, this, [this] {
        m_search.text = m_find->text();
        m_search.matchCase = m_find->matchCase();
        m_search.down = m_find->down();
        runSearch();
    });

    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        // When another note becomes active, a visible find box is raised above it, and the status
        // line is refreshed for the new note.
        if (m_find && m_find->isVisible() && activeNote())
            m_find->raise();
        updateInformation();
    });

    resize(800, 560);
    // Without a primary screen the window keeps 800 by 560; otherwise the size is clamped to the
    // available area and the window is centred on it.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        resize(std::min(800, avail.width()), std::min(560, avail.height()));
        move(avail.center() - rect().center());
    }
    m_search.down = true;
    refreshRecentFiles();
    updateMenus();

    // Caps and Num Lock are polled once a second, and eventFilter also re-reads them after those
    // keys are released.
    auto* locks = new QTimer(this);
    connect(locks, &QTimer::timeout, this, &NotepadWindow::updateKeyLocks);
    locks->start(1000);
    updateKeyLocks();
    // An application-wide filter sees key releases in every widget; the destructor removes it
    // first.
    qApp->installEventFilter(this);
}

NotepadWindow::~NotepadWindow()
{
    qApp->removeEventFilter(this);
    // The notes go first, while the frame is still whole: nothing they
    // signal on the way out reaches it.
    QObject::disconnect(m_mdi, nullptr, this, nullptr);
    for (NoteWindow* n : notes()) {
        QObject::disconnect(n, nullptr, this, nullptr);
        QObject::disconnect(n->edit(), nullptr, this, nullptr);
    }
    // Deleting the area now destroys every note while this frame is still whole, after the
    // connections back to it were cut.
    delete m_mdi;
    m_mdi = nullptr;
}

QAction* NotepadWindow::makeAction(const QString& name, const QString& text, std::function<void()> run,
                                   const QKeySequence& key)
{
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    // The function is moved into the slot, and every trigger runs it through guarded.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { guarded(run); });
    m_actions.insert(name, a);
    return a;
}

void NotepadWindow::buildActions()
{
    makeAction(QStringLiteral("yeni"), QStringLiteral("&Yeni"), [this] { newNote(); });
    makeAction(QStringLiteral("ac"), QStringLiteral("&Aç"), [this] { open(); });
    makeAction(QStringLiteral("kapat"), QStringLiteral("&Kapat"), [this] { closeNote(); });
    makeAction(QStringLiteral("kaydet"), QStringLiteral("Ka&ydet"), [this] { save(); });
    makeAction(QStringLiteral("yeniadla"), QStringLiteral("Ye&ni adla kaydet"), [this] { saveAs(); });
    makeAction(QStringLiteral("yazdir"), QStringLiteral("Yazdır"), [this] { print(); });
    // Exit is not built with makeAction: it closes the frame directly, so closeEvent runs each
    // note's close check, and it is not wrapped in guarded.
    auto* exit = new QAction(QStringLiteral("&Çıkış"), this);
    exit->setObjectName(QStringLiteral("cikis"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    m_actions.insert(exit->objectName(), exit);

    makeAction(QStringLiteral("kes"), QStringLiteral("&Kes"), [this] { cut(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    makeAction(QStringLiteral("kopyala"), QStringLiteral("K&opyala"), [this] { copy(); },
               QKeySequence(Qt::CTRL | Qt::Key_C));
    makeAction(QStringLiteral("yapistir"), QStringLiteral("&Yapıştır"), [this] { paste(); },
               QKeySequence(Qt::CTRL | Qt::Key_V));
    makeAction(QStringLiteral("sil"), QStringLiteral("&Sil"), [this] { deleteSelection(); },
               QKeySequence(Qt::Key_Delete));
    makeAction(QStringLiteral("tumunusec"), QStringLiteral("&Tümünü seç"), [this] { selectAll(); });
    makeAction(QStringLiteral("tarihzaman"), QStringLiteral("Tarih/&zaman"), [this] { insertDateTime(); });
    makeAction(QStringLiteral("bul"), QStringLiteral("&Bul"), [this] { showFind(); });
    makeAction(QStringLiteral("sonrakinibul"), QStringLiteral("&Sonrakini bul"), [this] { findNext(); },
               QKeySequence(Qt::Key_F3));
    makeAction(QStringLiteral("yazitipleri"), QStringLiteral("&Yazı tipleri"), [this] { chooseFont(); });
    makeAction(QStringLiteral("sirala"), QStringLiteral("&Sırala"), [this] { cascade(); });
    makeAction(QStringLiteral("dose"), QStringLiteral("&Döşe"), [this] { tileHorizontally(); });
    makeAction(QStringLiteral("basamakla"), QStringLiteral("&Basamakla"), [this] { arrangeIcons(); });

    // One separator and kRecentCount recent-file actions are made once; refreshRecentFiles later
    // relabels or hides them, and their numbers start at 1 to match openRecent.
    m_recentSeparator = new QAction(this);
    m_recentSeparator->setSeparator(true);
    for (int i = 1; i <= kRecentCount; ++i) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("recent%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { guarded([&] { openRecent(i); }); });
        m_actions.insert(a->objectName(), a);
        m_recent << a;
    }
}

void NotepadWindow::buildMenus()
{
    const auto act = [this](const char* name) { return m_actions.value(QString::fromLatin1(name)); };
    // There are two File menus: m_frameFile when no note is open and m_noteFile when one is; both
    // hold the same QAction objects, so enabling an action changes it in both.
    m_frameFile = new QMenu(QStringLiteral("&Dosya"), this);
    m_frameFile->setObjectName(QStringLiteral("cerceveDosya"));
    m_frameFile->addAction(act("yeni"));
    m_frameFile->addAction(act("ac"));
    m_frameFile->addSeparator();
    m_frameFile->addAction(act("cikis"));
    m_frameFile->addAction(m_recentSeparator);
    m_frameFile->addActions(m_recent);

    m_noteFile = new QMenu(QStringLiteral("&Dosya"), this);
    m_noteFile->setObjectName(QStringLiteral("notDosya"));
    m_noteFile->addAction(act("yeni"));
    m_noteFile->addAction(act("ac"));
    m_noteFile->addAction(act("kapat"));
    m_noteFile->addSeparator();
    m_noteFile->addAction(act("kaydet"));
    m_noteFile->addAction(act("yeniadla"));
    m_noteFile->addSeparator();
    m_noteFile->addAction(act("yazdir"));
    m_noteFile->addSeparator();
    m_noteFile->addAction(act("cikis"));
    m_noteFile->addAction(m_recentSeparator);
    m_noteFile->addActions(m_recent);
    // The window list is rebuilt every time the menu opens; each menu keeps its own list of added
    // entries so only those are removed.
    connect(m_noteFile, &QMenu::aboutToShow, this, [this] { fillWindowList(m_noteFile, m_fileWindowList); });

    m_edit = new QMenu(QStringLiteral("&Düzen"), this);
    m_edit->setObjectName(QStringLiteral("duzen"));
    for (const char* n : {"kes", "kopyala", "yapistir", "sil"})
        m_edit->addAction(act(n));
    m_edit->addSeparator();
    m_edit->addAction(act("tumunusec"));
    m_edit->addAction(act("tarihzaman"));

    m_searchMenu = new QMenu(QStringLiteral("&Ara"), this);
    m_searchMenu->setObjectName(QStringLiteral("ara"));
    m_searchMenu->addAction(act("bul"));
    m_searchMenu->addAction(act("sonrakinibul"));

    m_options = new QMenu(QStringLiteral("&Seçenekler"), this);
    m_options->setObjectName(QStringLiteral("secenekler"));
    m_options->addAction(act("yazitipleri"));

    m_window = new QMenu(QStringLiteral("&Pencere"), this);
    m_window->setObjectName(QStringLiteral("pencere"));
    m_window->addAction(act("sirala"));
    m_window->addAction(act("dose"));
    m_window->addAction(act("basamakla"));
    connect(m_window, &QMenu::aboutToShow, this, [this] { fillWindowList(m_window, m_windowWindowList); });
}

void NotepadWindow::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Araç çubuğu"));
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setMovable(false);
    struct Key {
        const char* icon;
        const char* tip;
        std::function<void()> run;
    };
    // The order matters: index i names the action key(i+1), entries from index 2 (Kaydet) on need
    // an open note, and separators follow indexes 1, 3 and 6.
    const QList<Key> keys = {
        {"document-new", "yeni not ekle", [this] { newNote(); }},
        {"document-open", "Dosya aç", [this] { open(); }},
        {"document-save", "Kaydet", [this] { save(); }},
        {"document-print", "Yazdır", [this] { print(); }},
        {"edit-cut", "Kes", [this] { cut(); }},
        {"edit-copy", "Kopyala", [this] { copy(); }},
        {"edit-paste", "Yapıştır", [this] { paste(); }},
        {"preferences-desktop-font", "Yazıtipleri", [this] { chooseFont(); }},
        {"edit-find", "Bul", [this] { showFind(); }},
    };
    for (int i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        const QString tip = QString::fromUtf8(k.tip);
        auto* a = m_toolBar->addAction(QIcon::fromTheme(QString::fromLatin1(k.icon)), tip);
        a->setObjectName(QStringLiteral("key%1").arg(i + 1));
        a->setToolTip(tip);
        // The function is copied so the slot keeps it after the local list is destroyed at the end
        // of this method.
        const auto run = k.run;
        connect(a, &QAction::triggered, this, [run] { guarded(run); });
        m_actions.insert(a->objectName(), a);
        if (i >= 2)
            m_noteTools << a;
        if (i == 1 || i == 3 || i == 6)
            m_toolBar->addSeparator();
    }
}

void NotepadWindow::buildStatusBar()
{
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("bilgi"));
    m_info->setAccessibleName(QStringLiteral("Bilgi"));
    m_caps = new QLabel(QStringLiteral("CAPS"), this);
    m_caps->setObjectName(QStringLiteral("caps"));
    m_num = new QLabel(QStringLiteral("NUM"), this);
    m_num->setObjectName(QStringLiteral("num"));
    for (QLabel* l : {m_caps, m_num}) {
        l->setAlignment(Qt::AlignCenter);
        // Both labels get the width of "CAPS" plus 16 pixels, so NUM and CAPS take the same space.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 16);
        l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }
    // The information label takes the stretch; CAPS and NUM stay at the right edge.
    statusBar()->addWidget(m_info, 1);
    statusBar()->addPermanentWidget(m_caps);
    statusBar()->addPermanentWidget(m_num);
    updateInformation();
}

void NotepadWindow::updateKeyLocks()
{
    const KeyLocks k = readKeyLocks();
    // A lock whose state cannot be read looks the same as one that is off, but gets no tooltip.
    m_caps->setEnabled(k.caps.value_or(false));
    m_num->setEnabled(k.num.value_or(false));
    m_caps->setToolTip(k.caps ? (*k.caps ? QStringLiteral("Büyük harf kilidi açık") : QStringLiteral("Büyük harf kilidi kapalı"))
                              : QString());
    m_num->setToolTip(k.num ? (*k.num ? QStringLiteral("Sayı kilidi açık") : QStringLiteral("Sayı kilidi kapalı"))
                            : QString());
}

bool NotepadWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // The lock state is read 50 ms after the key is released rather than at once; the event
        // itself is passed on unchanged.
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            QTimer::singleShot(50, this, &NotepadWindow::updateKeyLocks);
    }
    return QMainWindow::eventFilter(watched, e);
}

void NotepadWindow::showMenuBar()
{
    m_menuBarPending = false;
    const bool any = m_slots.openNotes() > 0;
    QMenuBar* bar = menuBar();
    // The bar is rebuilt only when the state flips between no notes and some notes; the first
    // call, with no stored state, always builds it.
    if (m_menuBarShowsNotes.has_value() && *m_menuBarShowsNotes == any)
        return;
    m_menuBarShowsNotes = any;
    bar->clear();
    if (any) {
        for (QMenu* m : {m_noteFile, m_edit, m_searchMenu, m_options, m_window})
            bar->addMenu(m);
    } else {
        bar->addMenu(m_frameFile);
    }
}

void NotepadWindow::updateMenus()
{
    const bool any = m_slots.openNotes() > 0;
    // The menu bar changes once the command that opened or closed the note
    // (often chosen from that very bar) has returned.
    if (!m_menuBarShowsNotes.has_value()) {
        // The first call, from the constructor, builds the bar at once, so the frame never appears
        // without a menu bar.
        showMenuBar();
    } else if (!m_menuBarPending) {
        m_menuBarPending = true;
        QTimer::singleShot(0, this, &NotepadWindow::showMenuBar);
    }
    // Toolbar buttons from Kaydet on and every listed action follow whether any slot is taken;
    // Yeni, Aç and Çıkış stay enabled always.
    for (QAction* a : m_noteTools)
        a->setEnabled(any);
    for (const char* n : {"kapat", "kaydet", "yeniadla", "yazdir", "kes", "kopyala", "yapistir", "sil", "tumunusec",
                          "tarihzaman", "bul", "sonrakinibul", "yazitipleri", "sirala", "dose", "basamakla"})
        m_actions.value(QString::fromLatin1(n))->setEnabled(any);
    updateInformation();
}

void NotepadWindow::fillWindowList(QMenu* menu, QList<QAction*>& added)
{
    // The entries added last time, the separator included, are removed and deleted before the list
    // is built again.
    for (QAction* a : added) {
        menu->removeAction(a);
        delete a;
    }
    added.clear();
    const QList<NoteWindow*> list = notes();
    if (list.isEmpty())
        return;
    added << menu->addSeparator();
    int n = 0;
    for (NoteWindow* w : list) {
        ++n;
        // Only the first nine notes get a numeric mnemonic: the third note with caption
        // "C:\a&b.txt" shows as "&3 C:\a&&b.txt", and the tenth has no number.
        const QString text = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QString()) + escapedMenuText(w->caption());
        QAction* a = menu->addAction(text);
        a->setCheckable(true);
        a->setChecked(w == activeNote());
        // The note may close while its menu entry still exists; the QPointer then reads null and
        // the trigger does nothing.
        QPointer<NoteWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdi->setActiveSubWindow(target);
        });
        added << a;
    }
}

QList<NoteWindow*> NotepadWindow::notes() const
{
    QList<NoteWindow*> out;
    // Creation order keeps the numbering stable as notes are activated; sub-windows that are not
    // notes are left out.
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* n = qobject_cast<NoteWindow*>(w))
            out << n;
    return out;
}

NoteWindow* NotepadWindow::activeNote() const
{
    // activeSubWindow is null while the frame is not the active window.
    if (auto* n = qobject_cast<NoteWindow*>(m_mdi->activeSubWindow()))
        return n;
    // While the frame itself is not active, the note on top.
    if (auto* n = qobject_cast<NoteWindow*>(m_mdi->currentSubWindow()))
        return n;
    return nullptr;
}

QAction* NotepadWindow::action(const QString& name) const { return m_actions.value(name); }

FindDialog* NotepadWindow::findDialog() const { return m_find; }

NoteWindow* NotepadWindow::makeNote()
{
    // The slot is taken before the window exists and given back in the noteClosed handler.
    const int slot = m_slots.take();
    auto* note = new NoteWindow(slot);
    note->setCloseCheck([this](NoteWindow* n) { return askToClose(n); });
    connect(note, &NoteWindow::noteClosed, this, [this](int s) {
        m_slots.release(s);
        // The window leaves the area after this event; count by slots.
        updateMenus();
    });
    NoteEdit* edit = note->edit();
    connect(edit, &QPlainTextEdit::cursorPositionChanged, this, &NotepadWindow::updateInformation);
    connect(edit, &NoteEdit::pasteRefused, this, [] {
        message(QStringLiteral("Bu dosya, not defterinde açılamayacak derecede büyük...") + QLatin1Char('\n')
                    + QStringLiteral("Not defterinde görüntüleyebileceğiniz maksimum dosya büyüklüğü 64KB tır..."),
                core::StyleWarning, title());
    });
    // Every new note starts from the saved font settings, not from the font of the note currently
    // active.
    applyFont(edit, loadFontSettings());
    m_mdi->addSubWindow(note);
    return note;
}

NoteWindow* NotepadWindow::newNote()
{
    NoteWindow* note = makeNote();
    // A new note starts with empty text and a default-constructed TextFormat.
    note->edit()->setNoteText({}, TextFormat{});
    note->show();
    note->edit()->setFocus();
    updateMenus();
    return note;
}

QString NotepadWindow::startFolder() const
{
    // The folder of the active note's file, if it has one; otherwise the folder last read from or
    // written to.
    if (NoteWindow* n = activeNote(); n && !n->filePath().isEmpty())
        return QFileInfo(n->filePath()).absolutePath();
    return m_lastFolder;
}

void NotepadWindow::open()
{
    const QString path =
        gui::dialogs().openFileName(this, QStringLiteral("Aç"), startFolder(), fileFilter());
    // An empty name from the dialog is a cancel.
    if (path.isEmpty())
        return;
    openFile(path, true);
}

NoteWindow* NotepadWindow::openFile(const QString& path, bool addToRecent)
{
    ReadResult r;
    {
        // The file is read before any note is made, so a failed read takes no slot and creates no
        // window; the wait cursor ends with this scope, before any message appears.
        WaitCursor wait;
        r = readNoteFile(path);
    }
    switch (r.status) {
    case ReadResult::TooLarge:
        message(QStringLiteral("Bu dosya, not defterinde açılamayacak derecede büyük...") + QLatin1Char('\n')
                    + QStringLiteral("Not defterinde görüntüleyebileceğiniz maksimum dosya büyüklüğü 64KB tır..."),
                core::StyleWarning, title());
        return nullptr;
    case ReadResult::NotFound:
        message(QStringLiteral("Dosya bulunamadı: ") + path, core::StyleWarning, QStringLiteral("Hata"));
        return nullptr;
    case ReadResult::Failed:
        message(r.error, core::StyleError, QStringLiteral("Hata"));
        return nullptr;
    case ReadResult::Ok:
        break;
    }
    NoteWindow* note = nullptr;
    {
        WaitCursor wait;
        note = makeNote();
        // The absolute path is used for the caption, the recent list and the last folder.
        const QString absolute = QFileInfo(path).absoluteFilePath();
        note->setFilePath(absolute);
        note->edit()->setNoteText(r.decoded.text, r.decoded.format);
        note->show();
        note->edit()->setFocus();
        m_lastFolder = QFileInfo(absolute).absolutePath();
    }
    // The recent menu is refreshed only when addRecentFile reports a change.
    if (addToRecent && addRecentFile(note->filePath()))
        refreshRecentFiles();
    updateMenus();
    return note;
}

void NotepadWindow::openRecent(int number)
{
    const QStringList list = recentFiles();
    // number is 1-based, as in the recent actions' names; a number outside the current list does
    // nothing.
    if (number < 1 || number > list.size())
        return;
    // openFile is told not to add the path to the recent list; the menu is refreshed afterwards
    // anyway.
    openFile(list[number - 1], false);
    refreshRecentFiles();
}

void NotepadWindow::refreshRecentFiles()
{
    const QStringList list = recentFiles();
    m_recentSeparator->setVisible(!list.isEmpty());
    for (int i = 0; i < m_recent.size(); ++i) {
        QAction* a = m_recent[i];
        // Entries past the list's length are hidden: with two recent files only recent1 and
        // recent2 show; each entry keeps its raw path as data.
        a->setVisible(i < list.size());
        if (i < list.size()) {
            a->setText(QStringLiteral("&%1 ").arg(i + 1) + escapedMenuText(list[i]));
            a->setData(list[i]);
        }
    }
}

void NotepadWindow::closeNote()
{
    if (NoteWindow* n = activeNote())
        n->close();
}

QString NotepadWindow::askSaveName(const QString& dialogTitle, const QString& proposed)
{
    // An empty proposal starts in the start folder, an absolute one is kept, and a relative one is
    // joined to the start folder: "not.txt" with start folder "/home/u" becomes "/home/u/not.txt".
    const QString start =
        proposed.isEmpty() ? startFolder()
                           : (QFileInfo(proposed).isAbsolute() ? proposed : QDir(startFolder()).filePath(proposed));
    const QString chosen = gui::dialogs().saveFileName(this, dialogTitle, start, fileFilter());
    const QString path = withDefaultSuffix(chosen);
    // The dialog asked about the name as typed; the ".txt" file is another.
    if (path != chosen && QFileInfo::exists(path)
        && core::askToDestroy(QFileInfo(path).fileName() + QStringLiteral(" zaten var.\nBunu değiştirmek istiyor musunuz?"),
                              title())
               != core::Answer::Yes)
        return {};
    return path;
}

bool NotepadWindow::writeNote(NoteWindow* note, const QString& path)
{
    NoteEdit* edit = note->edit();
    // The written format comes from effectiveFormat applied to the text and the edit's format; it
    // is stored back on success, so later saves start from it.
    const QString& text = edit->noteText();
    const TextFormat format = effectiveFormat(text, edit->textFormat());
    WriteResult r;
    {
        WaitCursor wait;
        r = writeNoteFile(path, text, format);
    }
    // On a failed write the note keeps its old path and changed flag, and false is returned.
    if (!r.ok) {
        message(r.error, core::StyleWarning, title());
        return false;
    }
    edit->setTextFormat(format);
    note->setFilePath(QFileInfo(path).absoluteFilePath());
    note->setChanged(false);
    m_lastFolder = QFileInfo(path).absolutePath();
    return true;
}

bool NotepadWindow::save(NoteWindow* note)
{
    if (!note)
        note = activeNote();
    if (!note)
        return false;
    // savesWithoutAsking decides from the current path alone; otherwise a name is asked for with
    // no proposal.
    if (savesWithoutAsking(note->filePath()))
        return writeNote(note, note->filePath());
    const QString name = askSaveName(QStringLiteral("Kaydet"), {});
    if (name.isEmpty())
        return false;
    return writeNote(note, name);
}

bool NotepadWindow::saveAs(NoteWindow* note)
{
    if (!note)
        note = activeNote();
    if (!note)
        return false;
    // Unlike save, a successful "Ye&ni adla kaydet" proposes a name from the current path and also
    // adds the new path to the recent files.
    const QString name = askSaveName(QStringLiteral("Yeni adla kaydet"), proposedSaveName(note->filePath()));
    if (name.isEmpty())
        return false;
    if (!writeNote(note, name))
        return false;
    if (addRecentFile(note->filePath()))
        refreshRecentFiles();
    return true;
}

bool NotepadWindow::askToClose(NoteWindow* note)
{
    // An unchanged note closes without a question.
    if (!note->isChanged())
        return true;
    // The note is activated first so the question is shown with its text in front.
    m_mdi->setActiveSubWindow(note);
    // Yes, No and Cancel, with Yes as the default answer.
    const core::Answer a = core::messenger().ask({}, closeQuestion(note->caption()), windowTitle(),
                                                 core::Buttons::YesNoCancel, core::StyleWarning, core::Answer::Yes);
    switch (a) {
    case core::Answer::No:
        return true;
    case core::Answer::Yes: {
        // A note never saved asks for its name; the others go to their file.
        QString path = note->filePath();
        if (path.isEmpty())
            path = askSaveName(QStringLiteral("Kaydet"), proposedSaveName(path));
        // A cancelled name or a failed write keeps the note and its text.
        return !path.isEmpty() && writeNote(note, path);
    }
    default:
        // Cancel, or any other answer, keeps the note open.
        return false;
    }
}

void NotepadWindow::closeEvent(QCloseEvent* e)
{
    // Every note in turn; one that stays open keeps the program running.
    for (NoteWindow* n : notes()) {
        // close() is false when the note's close check refused; notes closed before it stay closed
        // and the program keeps running.
        if (!n->close()) {
            e->ignore();
            return;
        }
    }
    // The find box is closed with the frame, since it has its own window.
    if (m_find)
        m_find->close();
    e->accept();
}

void NotepadWindow::print()
{
    NoteWindow* note = activeNote();
    if (!note)
        return;
    const QString& text = note->edit()->noteText();
    // An empty note only gets a message; no printer is made.
    if (text.isEmpty()) {
        message(QStringLiteral("Aktif olan dosyada yazdırılacak bilgi yok..."), 0, title());
        return;
    }
    std::unique_ptr<QPrinter> printer = makePrinter();
    bool ok = false;
    {
        WaitCursor wait;
        // A null printer from the factory counts as a failure; only the edit's font family is
        // passed, since printNote sets the size itself.
        ok = printer && printNote(*printer, text, note->edit()->font().family());
    }
    if (!ok)
        message(QStringLiteral("Bir hata oluştu...") + QLatin1Char('\n')
                    + QStringLiteral("Bilgisayarınıza bağlı bir yazıcı olmayabilir.") + QLatin1Char('\n')
                    + QStringLiteral("Yazıcınız kapalı olabilir."),
                core::StyleError, QStringLiteral("Hata"));
}

void NotepadWindow::chooseFont()
{
    NoteWindow* note = activeNote();
    if (!note)
        return;
    // The dialog starts from the active note's current font and text colour; nullopt means it was
    // cancelled.
    const std::optional<NoteFontSettings> chosen = chooseNoteFont(this, fontOf(note->edit()));
    if (!chosen)
        return;
    // An empty family or a size below 1 is rejected before anything is applied or saved.
    if (chosen->family.isEmpty() || chosen->pointSize < 1) {
        message(QStringLiteral("Bu yazı tipinde bir sorun var... Lütfen listeden başka bir yazı tipi seçin..."),
                core::StyleError, QStringLiteral("Uyarı"));
        return;
    }
    applyFont(note->edit(), *chosen);
    // The choice is saved, so every note created later starts with it through makeNote.
    saveFontSettings(*chosen);
}

void NotepadWindow::cut()
{
    if (NoteWindow* n = activeNote())
        n->edit()->cut();
}

void NotepadWindow::copy()
{
    if (NoteWindow* n = activeNote())
        n->edit()->copy();
}

void NotepadWindow::paste()
{
    if (NoteWindow* n = activeNote())
        n->edit()->paste(); // checked against the size limit by the box
}

void NotepadWindow::deleteSelection()
{
    NoteWindow* n = activeNote();
    if (!n)
        return;
    NoteEdit* edit = n->edit();
    QTextCursor c = edit->textCursor();
    // The range to delete comes from deletionRange on the text and the selection bounds; a zero
    // length leaves the text and cursor as they are.
    const Range r = deletionRange(edit->noteText(), c.selectionStart(), c.selectionEnd());
    if (r.length == 0)
        return;
    // The anchor is set at the start and moved to the end, so the range is removed as one edit and
    // the caret ends where the range began.
    c.setPosition(static_cast<int>(r.start));
    c.setPosition(static_cast<int>(r.start + r.length), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    edit->setTextCursor(c);
}

void NotepadWindow::selectAll()
{
    if (NoteWindow* n = activeNote())
        n->edit()->selectAll();
}

void NotepadWindow::insertDateTime()
{
    NoteWindow* n = activeNote();
    if (!n)
        return;
    // When insertChecked reports false the system beeps.
    if (!n->edit()->insertChecked(dateTimeText(core::Clock::now())))
        QApplication::beep();
}

void NotepadWindow::showFind()
{
    NoteWindow* n = activeNote();
    if (!n)
        return;
    const QString selected = n->edit()->textCursor().selectedText();
    // A selection across lines is not something the box can hold.
    const bool usable = !selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator);
    // Without a usable selection the box shows the last search text.
    m_find->setText(usable ? selected : m_search.text);
    m_find->setMatchCase(m_search.matchCase);
    m_find->setDown(m_search.down);
    // firstSearch is set every time the box is shown and is passed to searchNext with the rest of
    // the search state.
    m_search.firstSearch = true;
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->textBox()->setFocus();
}

void NotepadWindow::findNext()
{
    if (!activeNote())
        return;
    // With no search text yet, F3 opens the box instead of searching.
    if (m_search.text.isEmpty()) {
        showFind();
        return;
    }
    runSearch();
}

void NotepadWindow::runSearch()
{
    NoteWindow* n = activeNote();
    if (!n || m_search.text.isEmpty())
        return;
    NoteEdit* edit = n->edit();
    QTextCursor c = edit->textCursor();
    // searchNext gets the search state, the whole note text and the selection start; a negative
    // result means no match.
    const qsizetype found = searchNext(m_search, edit->noteText(), c.selectionStart());
    if (found < 0) {
        message(notFoundText(m_search.text), core::StyleWarning, QStringLiteral("Hata"));
        return;
    }
    c.setPosition(static_cast<int>(found));
    // The match is selected with the length of the search text: a match at 12 for "abc" selects 12
    // to 15 and scrolls it into view.
    c.setPosition(static_cast<int>(found + m_search.text.size()), QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    edit->ensureCursorVisible();
}

void NotepadWindow::cascade() { m_mdi->cascadeSubWindows(); }

void NotepadWindow::tileHorizontally()
{
    QList<QMdiSubWindow*> shown;
    // Only visible, non-minimized windows are tiled, in creation order.
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (w->isVisible() && !w->isMinimized())
            shown << w;
    if (shown.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    // Heights come from integer division, so the remainder stays empty at the bottom: 500 pixels
    // over 3 windows gives 166 each and 2 unused.
    const int h = area.height() / static_cast<int>(shown.size());
    int y = 0;
    for (QMdiSubWindow* w : shown) {
        // A maximized window is restored first, since its geometry could not be set while
        // maximized.
        if (w->isMaximized())
            w->showNormal();
        w->setGeometry(0, y, area.width(), h);
        y += h;
    }
}

void NotepadWindow::arrangeIcons()
{
    const QRect area = m_mdi->viewport()->rect();
    int x = 0;
    // Minimized windows are lined up left to right from the area's bottom edge.
    int y = area.bottom();
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized())
            continue;
        const QSize s = w->size();
        // A row is full when the next window would pass the right edge; x > 0 puts at least one
        // window in each row, and the next row starts one window height higher.
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            y -= s.height();
        }
        // rect().bottom() is the height minus 1, so adding 1 puts each window's lower edge on the
        // area's last row of pixels.
        w->move(x, y - s.height() + 1);
        x += s.width();
    }
}

void NotepadWindow::updateInformation()
{
    // Does nothing before the status bar has been built.
    if (!m_info)
        return;
    NoteWindow* n = activeNote();
    // The slot count is tested too, because a closing note can still be the active sub-window
    // while its noteClosed handler runs.
    if (!n || m_slots.openNotes() == 0) {
        m_info->setText(QStringLiteral("Yeni bir not ekleyin ya da bir dosya açın."));
        return;
    }
    const QTextCursor c = n->edit()->textCursor();
    // Line and column are 1-based: the caret at the start of the second line shows "Satır 2, Sütun
    // 1", followed by the note's byte size and the kMaxFileBytes limit.
    m_info->setText(QStringLiteral("Satır %1, Sütun %2   |   %3 / %4 bayt")
                        .arg(c.blockNumber() + 1)
                        .arg(c.positionInBlock() + 1)
                        .arg(n->edit()->byteSize())
                        .arg(kMaxFileBytes));
}

} // namespace ajanda::notlar
