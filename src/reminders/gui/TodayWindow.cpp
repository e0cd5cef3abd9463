/*
 * Shows today's tasks in one list under a tab bar with one tab per TodayTab, and lets the user
 * show, delete or mark done the selected task, change the sort, or place the window. listele
 * builds the filter for the current tab and date, hands it to TodayListModel, and keeps the
 * selected row where it still exists. kontrol closes the window when there are no reminders;
 * otherwise it shows the window and refills it. kontrol runs on the first show and on
 * remindersChanged, except while imle is writing. A one-second timer updates the clock labels,
 * refills the list after midnight and drives the alarms, while event filters keep the window
 * placed as its MDI area resizes.
 */
#include "reminders/gui/TodayWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/gui/Effects.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/ContextMenus.h"
#include "reminders/Alarms.h"
#include "reminders/gui/CategoryIcons.h"
#include "reminders/gui/TodayListModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QVBoxLayout>

namespace ajanda::reminders {

namespace {

// The settings that decide what the lists of done and undone tasks hold.
QString listSettings()
{
    const core::Settings s;
    // Joining the two texts gives one value to compare; the settingsChanged handler reloads only
    // when this value differs from the last one it saw.
    return s.text(core::keys::RemindAll) + s.text(core::keys::ShowAllDone);
}

QString registryName() { return QString::fromLatin1(core::WindowRegistry::TodayList); }

// Empty until setMenuChooser installs one; while it is set, popMenu shows no real menu.
TodayWindow::MenuChooser& menuChooser()
{
    static TodayWindow::MenuChooser c;
    return c;
}

TodayWindow::Launcher& launcher()
{
    // The default starts the program detached; setLauncher replaces it and returns the previous
    // one.
    static TodayWindow::Launcher l = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    return l;
}

bool isTodayOpen() { return core::WindowRegistry::instance().isOpen(registryName()); }

// Opens today's tasks after a resize of the main frame, as the frame's own
// resize handling does.
class FrameWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // m_pending folds a burst of resize events into one deferred check: further resizes are
        // ignored until the queued call has run.
        if (e->type() == QEvent::Resize && !m_pending) {
            auto* frame = qobject_cast<QWidget*>(o);
            if (frame && frame->isVisible() && !frame->isMinimized() && !isTodayOpen()) {
                m_pending = true;
                // The zero-delay timer runs openIfDue after the current event has been handled,
                // not inside the resize.
                QTimer::singleShot(0, this, [this] {
                    m_pending = false;
                    openIfDue();
                });
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    static void openIfDue()
    {
        // Does nothing while the agenda is switching, when the database is closed, or when the
        // reminder-form setting is off.
        if (isTodayOpen() || core::app().agendaSwitching || !core::app().jetDatabase.isOpen()
            || !core::Settings().isOn(core::keys::ReminderForm))
            return;
        bool any = false;
        try {
            any = TodayTasks().anyReminders();
        } catch (...) {
            // A failing query is dropped here, so a resize never raises.
            return;
        }
        if (any)
            gui::openTodayList();
    }
    bool m_pending = false;
};

} // namespace

TodayWindow::MenuChooser TodayWindow::setMenuChooser(MenuChooser chooser)
{
    // The old chooser is moved out before the new one is assigned, so the caller gets back exactly
    // what was installed.
    MenuChooser old = std::move(menuChooser());
    menuChooser() = std::move(chooser);
    return old;
}

TodayWindow::Launcher TodayWindow::setLauncher(Launcher l)
{
    Launcher old = std::move(launcher());
    launcher() = std::move(l);
    return old;
}

void TodayWindow::watchFrame(QWidget* frame)
{
    // The named direct child marks a frame as already watched, so repeated calls install only one
    // filter.
    if (frame && !frame->findChild<FrameWatcher*>(QStringLiteral("todayFrameWatcher"), Qt::FindDirectChildrenOnly)) {
        auto* w = new FrameWatcher(frame);
        w->setObjectName(QStringLiteral("todayFrameWatcher"));
        frame->installEventFilter(w);
    }
}

TodayWindow::TodayWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(registryName());
    setWindowTitle(QStringLiteral("Yapılacak işler !!!"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("view-calendar-tasks")));
    setAttribute(Qt::WA_DeleteOnClose);
    // The model is created before buildUi, which attaches it to the list view.
    m_model = new TodayListModel(TodayTasks(), this);
    buildUi();

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] {
        // Exceptions from tickClock stop here and do not escape the timer's slot; the timer keeps
        // running.
        try {
            tickClock();
        } catch (...) {
        }
    });
    m_clock->start();
    // Both labels are filled at once, so they are not blank during the first second.
    m_time->setText(core::Clock::time().toString(QStringLiteral("HH:mm:ss")));
    m_date->setText(core::formatDate(core::Clock::today()));

    connect(&core::events(), &core::AgendaEvents::remindersChanged, this, &TodayWindow::onRemindersChanged);
    // The settings window's "remindall" and "showall" choices change what the lists hold.
    connect(&core::events(), &core::AgendaEvents::settingsChanged, this,
            [this, shown = listSettings()]() mutable {
                if (listSettings() == shown)
                    return;
                shown = listSettings();
                gui::runAction([this] { listele(); });
            });
    m_registration.open(registryName(), this);
    // Sized like the home placement for an empty area size; showEvent places the window again once
    // its area is known.
    resize(todayHomeRect({}).size());
}

TodayWindow::~TodayWindow() = default;

void TodayWindow::buildUi()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 3, 4, 4);
    top->setSpacing(3);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("sekmeler"));
    m_tabs->setAccessibleName(QStringLiteral("Yapılacak işler"));
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // A tab's index equals its TodayTab value, which currentTab and setCurrentTab rely on.
    for (int i = 0; i < kTodayTabCount; ++i) {
        const auto tab = TodayTab(i);
        const int at = m_tabs->addTab(todayTabCaption(tab));
        m_tabs->setTabToolTip(at, todayTabToolTip(tab));
        if (tab == TodayTab::Done) {
            m_tabs->setTabIcon(at, categoryIcon(kDone));
            m_tabs->setAccessibleTabName(at, todayTabToolTip(tab));
        }
    }
    top->addWidget(m_tabs);

    // One column as wide as the list: long texts end in "...", the tool
    // tip gives them whole.
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("liste"));
    m_list->setAccessibleName(QStringLiteral("Yapılacak işler listesi"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderHidden(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    top->addWidget(m_list, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("tarih"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("saat"));
    for (QLabel* l : {m_date, m_time}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        bottom->addWidget(l, 1);
    }
    m_date->setAccessibleName(QStringLiteral("Bugünün tarihi"));
    m_time->setAccessibleName(QStringLiteral("Saat"));
    m_time->setToolTip(QStringLiteral("Tarih ve saat ayarları"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ilerleme"));
    m_progress->setAccessibleName(QStringLiteral("Liste dolduruluyor"));
    m_progress->setTextVisible(false);
    m_progress->hide();
    bottom->addWidget(m_progress, 2);
    top->addLayout(bottom);

    m_tabs->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    // Each tab change refills the list for the tab's days.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { gui::runAction([this] { listele(); }); });
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            goster();
    });
    connect(m_list, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& p) { popMenu(m_list->viewport()->mapToGlobal(p)); });
    setTabOrder(m_tabs, m_list);
}

TodayTab TodayWindow::currentTab() const
{
    const int i = m_tabs->currentIndex();
    // An index outside the tab range (-1 for a bar with no tabs) falls back to Today.
    return i >= 0 && i < kTodayTabCount ? TodayTab(i) : TodayTab::Today;
}

void TodayWindow::setCurrentTab(TodayTab tab)
{
    m_tabs->setCurrentIndex(int(tab));
}

const Reminder* TodayWindow::selected() const
{
    const QModelIndex cur = m_list->currentIndex();
    // The pointer points into the model's rows and dies with the next reload or fetch, so callers
    // copy rowid and text before anything that may refill the list.
    return cur.isValid() ? m_model->rowAt(cur.row()) : nullptr;
}

// ---------------------------------------------------------------- filling

void TodayWindow::kontrol()
{
    bool any = false;
    // If the query fails, the window is left as it is.
    if (!gui::runAction([&] { any = TodayTasks().anyReminders(); }, QStringLiteral("Hata")))
        return;
    if (!any) {
        close();
        return;
    }
    if (!isVisible()) {
        // Inside an MDI area the subwindow frame is shown as well as the widget.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->show();
        show();
    }
    gui::runAction([this] { listele(); }, QStringLiteral("Hata"));
}

void TodayWindow::listele()
{
    const QDate today = core::Clock::today();
    m_date->setText(core::formatDate(today));
    m_date->setToolTip(dateToolTip(today));
    // The selection is remembered by rowid, 0 for none. After the reload the same task becomes
    // current again; if it is gone, row 0 is taken.
    const qint64 keep = selected() ? selected()->rowid : 0;
    // A 0..0 range makes the bar an indeterminate busy indicator.
    m_progress->setRange(0, 0);
    m_progress->show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restore's destructor puts back the cursor and hides the bar on every exit, including when
    // setQuery throws.
    struct Restore {
        QProgressBar* bar;
        ~Restore()
        {
            QGuiApplication::restoreOverrideCursor();
            bar->hide();
        }
    } restore{m_progress};
    m_model->setQuery(todayFilter(currentTab(), today, TodayOptions::fromSettings()), m_sort);
    const int at = keep ? m_model->rowOf(keep) : -1;
    if (m_model->rowCount() > 0)
        m_list->setCurrentIndex(m_model->index(at >= 0 ? at : 0));
    m_list->setToolTip(selected() ? selected()->birlestir : QString());
}

void TodayWindow::onRemindersChanged()
{
    // Notifications arriving while imle holds m_ownWrite are ignored, because imle updates its own
    // row itself instead of refilling the whole list.
    if (m_ownWrite)
        return;
    kontrol();
}

// ---------------------------------------------------------------- clock

void TodayWindow::tickClock()
{
    const QString now = core::Clock::time().toString(QStringLiteral("HH:mm:ss"));
    // Returns early within the same second, so the date check and the alarm tick run at most once
    // per displayed second.
    if (now == m_time->text())
        return;
    m_time->setText(now);
    const QString today = core::formatDate(core::Clock::today());
    if (today != m_date->text()) {
        // Past midnight the tabs mean other days.
        m_date->setText(today);
        gui::runAction([this] { listele(); });
    }
    alarms().tick(TickSource::TodayClock);
}

// ---------------------------------------------------------------- commands

void TodayWindow::goster()
{
    const Reminder* item = selected();
    if (!item)
        return;
    // The rowid and text are copied first, because the model row may be replaced while runAction
    // runs.
    const qint64 rowid = item->rowid;
    m_lastText = item->birlestir;
    std::optional<Reminder> row;
    // The row is read again from the engine; if it was deleted meanwhile, nothing opens.
    if (!gui::runAction([&] { row = TodayTasks().find(rowid); }, QStringLiteral("Hata")) || !row)
        return; // gone meanwhile
    if (!gui::openReminders())
        return; // refused or not there
    // kayitgoster in the reminders window loads that row on its first page and focuses its list.
    core::WindowRegistry::instance().call(QString::fromLatin1(core::WindowRegistry::Reminders), "kayitgoster",
                                          {QVariant::fromValue<qlonglong>(rowid)});
}

void TodayWindow::sil()
{
    const Reminder* item = selected();
    if (!item)
        return;
    const qint64 rowid = item->rowid;
    const QString text = item->birlestir;
    m_lastText = text;
    // Deletion needs authorization first, then a Yes to the confirmation that shows the task's
    // text.
    if (!core::authorizeDelete())
        return;
    if (core::askToDestroy(text + QLatin1Char('\n') + QStringLiteral("Bu kaydı TAMAMEN silmek istediğinize emin misiniz ?.."),
                           QStringLiteral("Yapılacak işler"))
        != core::Answer::Yes)
        return;
    // The guard tells whether this window still exists once runAction returns, before any member
    // is used.
    QPointer<TodayWindow> self(this);
    bool removed = false;
    // The change goes to the calendar and the reminders window through
    // remindersChanged; this window refills with it (kontrol).
    if (!gui::runAction([&] { removed = TodayTasks().remove(rowid); }, QStringLiteral("Hata")) || !self)
        return;
    if (removed)
        QApplication::beep();
}

void TodayWindow::imle()
{
    const Reminder* item = selected();
    if (!item)
        return;
    const qint64 rowid = item->rowid;
    m_lastText = item->birlestir;
    bool marked = false;
    // The flag is set around the write only, and it is cleared again whether or not the write
    // succeeds.
    m_ownWrite = true;
    const bool ok = gui::runAction([&] { marked = TodayTasks().markDone(rowid); }, QStringLiteral("Hata"));
    m_ownWrite = false;
    if (!ok || !marked)
        return;
    // The task stays in the list with the done category, so its icon changes without a reload; the
    // reminders window refills its current page through tabsec.
    m_model->setCategory(rowid, kDone);
    core::WindowRegistry::instance().call(QString::fromLatin1(core::WindowRegistry::Reminders), "tabsec");
}

QList<bool> TodayWindow::menuEnabled() const
{
    // Indexed like the yapkisayol menu: 0 show, 1 delete, 2 mark done, 3 new, 5–7 sort by date,
    // time or category, 9–12 placements, 14 settings.
    QList<bool> on(17, true);
    const bool items = m_model->rowCount() > 0;
    for (int i : {0, 1, 2, 5, 6, 7})
        on[i] = items;
    if (items) {
        // With rows present, sort by category is off on the Done tab, and mark done is off when
        // the selected task is already done.
        on[7] = currentTab() != TodayTab::Done;
        on[2] = !(selected() && selected()->kategori == kDone);
    }
    for (int i : {4, 8, 13, 15})
        on[i] = false; // separators
    return on;
}

void TodayWindow::popMenu(const QPoint& globalPos)
{
    const QList<bool> enabled = menuEnabled();
    if (menuChooser()) {
        const int index = menuChooser()(enabled);
        // A chosen index is dispatched only when it is in range and enabled; -1 or a disabled
        // entry does nothing.
        if (index >= 0 && index < enabled.size() && enabled.at(index))
            gui::ContextMenus::instance().dispatch(QStringLiteral("yapkisayol"), index);
        return;
    }
    QMenu* menu = gui::ContextMenus::instance().build(QStringLiteral("yapkisayol"), this);
    if (!menu)
        return;
    for (QAction* a : menu->actions()) {
        const int i = a->data().toInt();
        // Each action's data holds its index into `enabled`.
        if (!a->isSeparator() && i >= 0 && i < enabled.size())
            a->setEnabled(enabled.at(i));
    }
    // exec runs a nested event loop. If the menu is destroyed meanwhile, the QPointer reads null
    // and the delete does nothing.
    QPointer<QMenu> guard(menu);
    QAction* chosen = menu->exec(globalPos);
    const int index = chosen ? chosen->data().toInt() : -1;
    delete guard.data();
    if (index >= 0)
        gui::ContextMenus::instance().dispatch(QStringLiteral("yapkisayol"), index);
}

void TodayWindow::kisayolmenu(int index)
{
    switch (index) {
    case 0:
        goster();
        break;
    case 1:
        sil();
        break;
    case 2:
        imle();
        break;
    case 3:
        if (gui::openReminders())
            core::WindowRegistry::instance().call(QString::fromLatin1(core::WindowRegistry::Reminders), "yenikayit");
        break;
    case 5:
    case 6:
    case 7:
        // 5 sorts by date, 6 by time, 7 by category; the list is then refilled in the new order.
        m_sort = index == 5 ? TodaySort::ByDate : index == 6 ? TodaySort::ByTime : TodaySort::ByCategory;
        gui::runAction([this] { listele(); });
        break;
    case 9:
        place(Placement::Wide);
        break;
    case 10:
        place(Placement::Tall);
        break;
    case 11:
        place(Placement::Full);
        break;
    case 12:
        place(Placement::Home);
        break;
    case 14:
        // The settings window on its reminder page, once it exists.
        if (gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Settings)) && gui::openSettings()) {
            core::WindowRegistry::instance().call(QString::fromLatin1(core::WindowRegistry::Settings), "sayfasec",
                                                  {QStringLiteral("hatirlat")});
            core::PelkYardimci(QStringLiteral("Write"), {});
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- placement

QMdiArea* TodayWindow::area() const
{
    // The area exists only when the window sits directly in an MDI subwindow.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return frame->mdiArea();
    return nullptr;
}

void TodayWindow::placeHome()
{
    place(Placement::Home);
}

void TodayWindow::place(Placement p)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* a = area();
    // Outside an MDI frame there is nothing to place. The placement is stored first, so later
    // resizes of the area apply it again.
    if (!frame || !a)
        return;
    m_placement = p;
    if (p == Placement::Full) {
        frame->showMaximized();
        return;
    }
    // The frame is restored from maximized or minimized before its geometry is set.
    if (frame->isMaximized() || frame->isMinimized())
        frame->showNormal();
    // All three rectangles are computed from the area's viewport size.
    const QSize size = a->viewport()->size();
    switch (p) {
    case Placement::Home:
        frame->setGeometry(todayHomeRect(size));
        break;
    case Placement::Wide:
        frame->setGeometry(todayWideRect(size));
        break;
    case Placement::Tall:
        frame->setGeometry(todayTallRect(size));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- events

void TodayWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show installs the area filter, places the window and schedules kontrol; later
    // shows, such as kontrol's own show(), skip this.
    if (m_activated)
        return;
    m_activated = true;
    if (QMdiArea* a = area()) {
        m_area = a;
        a->installEventFilter(this);
    }
    place(Placement::Home);
    // Deferred until the show has finished. kontrol may then close the window again when there are
    // no reminders.
    QTimer::singleShot(0, this, [this] {
        kontrol();
        m_list->setFocus();
    });
}

bool TodayWindow::eventFilter(QObject* o, QEvent* e)
{
    try {
        const QEvent::Type type = e->type();
        // The event type first: while the frame is torn down the area is
        // no longer a QMdiArea, and the guarded pointer must not be read.
        if (type == QEvent::Resize && o == m_area) {
            // The side panel shown or hidden, or the frame resized: the
            // window keeps its place from the right edge.
            if (m_placement != Placement::Free && m_placement != Placement::Full)
                QTimer::singleShot(0, this, [this] { place(m_placement); });
            // The area is not stopped; it still handles its own resize.
            return false;
        }
        if (type == QEvent::KeyPress && (o == m_tabs || o == m_list)) {
            auto* ke = static_cast<QKeyEvent*>(e);
            // Escape closes the window from either the tab bar or the list, and the key is
            // consumed.
            if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier) {
                close();
                return true;
            }
            if (o == m_list && ke->key() == Qt::Key_Delete && ke->modifiers() == Qt::NoModifier) {
                if (m_model->rowCount() > 0)
                    sil();
                // Delete is consumed even on an empty list, where it does nothing.
                return true;
            }
        }
        if (o == m_list->viewport() && type == QEvent::MouseMove)
            m_list->setToolTip(selected() ? selected()->birlestir : QString());
        if (o == m_date && (type == QEvent::Enter || type == QEvent::MouseMove))
            m_date->setToolTip(dateToolTip(core::Clock::today()));
        if (type == QEvent::MouseButtonRelease && (o == m_date || o == m_time)) {
            auto* me = static_cast<QMouseEvent*>(e);
            // A release counts as a click only inside the label, so a press dragged off the label
            // and released does nothing.
            if (me->button() == Qt::LeftButton && static_cast<QWidget*>(o)->rect().contains(me->position().toPoint())) {
                if (o == m_date) {
                    gui::openCalendar();
                } else {
                    const QStringList cmd = dateTimeSettingsCommand();
                    // The first word is the program and the rest are its arguments; an empty
                    // command or an empty launcher does nothing.
                    if (!cmd.isEmpty() && launcher())
                        launcher()(cmd.first(), cmd.mid(1));
                }
                return true;
            }
        }
    } catch (...) {
    }
    // Exceptions thrown above are dropped, so every event still reaches the base filter.
    return QWidget::eventFilter(o, e);
}

void TodayWindow::closeEvent(QCloseEvent* e)
{
    // When closeWithEffect returns false, the close is ignored and the window stays open.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    // The clock and the area filter are stopped before the registration is released, so no tick
    // and no area resize reaches the closing window.
    m_clock->stop();
    if (m_area)
        m_area->removeEventFilter(this);
    m_registration.release();
    QWidget::closeEvent(e);
}

} // namespace ajanda::reminders
