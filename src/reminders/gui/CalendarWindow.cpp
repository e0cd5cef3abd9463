/*
 * Builds and drives the calendar window: a month view over a grid of the selected day's reminders,
 * with a row of buttons, a day count box and a date picker between them. Moves (picker, day count,
 * menu indexes, today) go through moveTo, which only changes the month view's selection and page.
 * Listing goes through list, which sets the model's filter and selects the first row; the selected
 * date links the two. The month's day table is filtered for keys, hover, tool tips and double
 * clicks. The window registers itself on construction and releases the registration only when a
 * close really goes ahead.
 */
#include "reminders/gui/CalendarWindow.h"

#include "core/AgendaEvents.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/RecordListView.h"
#include "reminders/Holidays.h"
#include "reminders/gui/ReminderListModel.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace ajanda::reminders {

namespace {

// The object name and the registry key are the same string, so the registry and lookups by object
// name agree.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Calendar);

// A function-local static, so it exists on first use; an empty std::function means popMenu pops up
// the real menu.
CalendarWindow::MenuChooser& menuChooser()
{
    static CalendarWindow::MenuChooser chooser;
    return chooser;
}

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

CalendarWindow::MenuChooser CalendarWindow::setMenuChooser(MenuChooser chooser)
{
    // The old chooser is moved out before the new one is installed, so a caller can put it back
    // later with the returned value.
    MenuChooser old = std::move(menuChooser());
    menuChooser() = std::move(chooser);
    return old;
}

QDate CalendarWindow::firstDate()
{
    // The month view, the picker and moveTo's range check all use this pair of bounds.
    return {1753, 1, 1};
}

QDate CalendarWindow::lastDate()
{
    return {9999, 12, 31};
}

CalendarWindow::CalendarWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Takvim"));
    // Closing destroys the window, so each open of the calendar builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    // The model must exist before buildUi, which hands it to the grid.
    m_model = new ReminderListModel(m_book, ReminderListModel::Shape::Grid, this);
    buildUi();

    // Each change to reminders relists the selected day; runAction wraps the reload as it does for
    // the other listings.
    connect(&core::events(), &core::AgendaEvents::remindersChanged, this,
            [this] { gui::runAction([this] { gunlistele(); }); });

    // Registered only after the UI is built, so registry calls never reach a window without
    // widgets.
    m_registration.open(kRegistryName, this);
    m_month->setSelectedDate(core::Clock::today());
    // Called directly because selecting the date the view already holds emits no selectionChanged,
    // and the tool tip would stay empty.
    updateToolTip();
    gunlistele();
}

CalendarWindow::~CalendarWindow() = default;

// ---------------------------------------------------------------- layout

void CalendarWindow::buildUi()
{
    m_month = new QCalendarWidget(this);
    m_month->setObjectName(QStringLiteral("takvim"));
    m_month->setAccessibleName(QStringLiteral("Takvim"));
    m_month->setFirstDayOfWeek(Qt::Monday);
    m_month->setGridVisible(true);
    m_month->setLocale(core::turkishLocale());
    m_month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_month->setDateRange(firstDate(), lastDate());
    m_month->setContextMenuPolicy(Qt::CustomContextMenu);
    m_month->setMinimumSize(420, 250);
    // The month arrows are Qt's own tool buttons, found by their internal object names only to
    // give them Turkish accessible names.
    for (auto* arrow : m_month->findChildren<QToolButton*>()) {
        if (arrow->objectName() == QLatin1String("qt_calendar_prevmonth"))
            arrow->setAccessibleName(QStringLiteral("Önceki ay"));
        else if (arrow->objectName() == QLatin1String("qt_calendar_nextmonth"))
            arrow->setAccessibleName(QStringLiteral("Sonraki ay"));
    }
    // The day table is also found by its Qt internal name; if it is not there, m_monthCells stays
    // null and eventFilter and updateToolTip skip it.
    if (auto* cells = m_month->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
        m_monthCells = cells;
        cells->installEventFilter(this);
        // Keys arrive at the table but mouse events at its viewport, so both are filtered; mouse
        // tracking delivers MouseMove without a pressed button.
        cells->viewport()->installEventFilter(this);
        cells->viewport()->setMouseTracking(true);
    }

    m_listToday = gui::commandButton(QStringLiteral("< &Bugün"), "bugunliste", this,
                                     QStringLiteral("Bugün yapılacak işleri listele"));
    m_listAll = gui::commandButton(QStringLiteral("< &Tümü"), "tumu", this,
                                   QStringLiteral("Tüm yapılacak işleri listele"));
    m_gitgun = new QLineEdit(this);
    // A maximum length of four keeps the count at most four characters, e.g. 9999 days forward or
    // -999 back.
    QLabel* daysLabel = gui::labelledField(QStringLiteral("&Gün :"), m_gitgun,
                                           {.name = "gitgun", .accessibleName = QStringLiteral("Gidilecek gün sayısı"),
                                            .toolTip = QStringLiteral("Kaç gün sonraya gidilecek ?"), .maxLength = 4});
    m_gitgun->setMaximumWidth(60);
    m_go = gui::commandButton(QStringLiteral("<< gün sonraya g&it"), "git", this,
                              QStringLiteral("Aktif günden girdiğiniz gün kadar ileriye git"));
    m_picker = gui::dateBox("tarihsec", QStringLiteral("Gidilecek tarih"), this);
    m_picker->setDateRange(firstDate(), lastDate());
    m_picker->setDate(core::Clock::today());
    m_picker->setToolTip(QStringLiteral("Seçeceğim tarihe git"));
    auto* pickerLabel = new QLabel(QStringLiteral("Ta&rih :"), this);
    pickerLabel->setBuddy(m_picker);
    m_today = gui::commandButton(QStringLiteral("Bugü&n"), "bugun", this, QStringLiteral("Bugüne git"));
    auto* close = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);

    m_grid = new gui::RecordListView(QStringLiteral("liste"), QStringLiteral("Seçili günün yapılacak işleri"), this);
    m_grid->setModel(m_model);
    // Rows are six pixels taller than the font so the text is not clipped.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 86);
    m_grid->setColumnWidth(1, 50);
    m_grid->setAlternatingRowColors(true);
    m_grid->setMinimumHeight(120);

    auto* moves = new QHBoxLayout;
    moves->addWidget(m_listToday);
    moves->addWidget(m_listAll);
    moves->addSpacing(12);
    moves->addWidget(daysLabel);
    moves->addWidget(m_gitgun);
    moves->addWidget(m_go);
    moves->addSpacing(12);
    moves->addWidget(pickerLabel);
    moves->addWidget(m_picker);
    moves->addWidget(m_today);
    moves->addStretch();
    moves->addWidget(close);

    auto* main = new QVBoxLayout(this);
    main->addWidget(m_month, 3);
    main->addLayout(moves);
    main->addWidget(m_grid, 2);

    connect(m_month, &QCalendarWidget::clicked, this, [this](const QDate&) { gunlistele(); });
    connect(m_month, &QCalendarWidget::selectionChanged, this, &CalendarWindow::updateToolTip);
    connect(m_month, &QCalendarWidget::customContextMenuRequested, this, &CalendarWindow::popMenu);
    connect(m_listToday, &QPushButton::clicked, this, &CalendarWindow::bugunlistele);
    connect(m_listAll, &QPushButton::clicked, this, &CalendarWindow::tumlistele);
    connect(m_go, &QPushButton::clicked, this, &CalendarWindow::gitgun);
    connect(m_gitgun, &QLineEdit::returnPressed, this, &CalendarWindow::gitgun);
    // The picker only moves the month view; it does not relist.
    connect(m_picker, &QDateEdit::dateChanged, this, [this](const QDate& d) { moveTo(d); });
    connect(m_today, &QPushButton::clicked, this, &CalendarWindow::bugun);

    // Esc is routed through this button below, so both run YardimciStop before closing.
    connect(close, &QPushButton::clicked, this, [this] {
        core::YardimciStop();
        this->close();
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, close, &QPushButton::click);

    QWidget* prev = m_month;
    // Chains the tab order from the month view through the controls to the grid, in layout order.
    for (QWidget* w : std::initializer_list<QWidget*>{m_listToday, m_listAll, m_gitgun, m_go, m_picker, m_today,
                                                      close, m_grid}) {
        setTabOrder(prev, w);
        prev = w;
    }

    resize(620, 560);
}

// ---------------------------------------------------------------- lists

void CalendarWindow::list(const Filter& f)
{
    // With no matching rows nothing is selected; otherwise the first record is.
    gui::runAction([&] {
        m_model->setFilter(f);
        if (m_model->rowCount() > 0)
            m_grid->selectRecord(0);
    });
}

void CalendarWindow::gunlistele()
{
    list(Filter::onDate(m_month->selectedDate()));
}

void CalendarWindow::tumlistele()
{
    list(Filter::everything());
}

void CalendarWindow::bugunlistele()
{
    // The move must come first because gunlistele reads the month view's selected date; if today
    // is out of range the day already selected is listed.
    bugun();
    gunlistele();
}

// ---------------------------------------------------------------- moves

bool CalendarWindow::moveTo(const QDate& d)
{
    // An invalid date, e.g. from a day count that overflows the range, is caught here as well, and
    // the month view is left unchanged.
    if (!d.isValid() || d < firstDate() || d > lastDate()) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QStringLiteral("Bu tarihe gidilemez... Takvim ") + core::formatDate(firstDate())
                               + QStringLiteral(" ile ") + core::formatDate(lastDate())
                               + QStringLiteral(" arasındaki günleri gösterir."),
                           QStringLiteral("48"), QStringLiteral("Uyarı"));
        return false;
    }
    m_month->setSelectedDate(d);
    // Selecting alone may leave another month on screen, so the page is turned to the date's month
    // too.
    m_month->setCurrentPage(d.year(), d.month());
    return true;
}

void CalendarWindow::bugun()
{
    moveTo(core::Clock::today());
}

void CalendarWindow::gitgun()
{
    bool ok = false;
    // Text that is not a whole number (empty, letters) does nothing; a negative number moves back,
    // e.g. -10 from the 15th goes to the 5th of the month.
    const int days = m_gitgun->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    moveTo(m_month->selectedDate().addDays(days));
}

void CalendarWindow::gun1menu(int index)
{
    // Index 2 gives 30 days after today, 3 gives 60, 4 gives 90 and 5 gives 120; other indexes are
    // ignored.
    if (index >= 2 && index <= 5)
        moveTo(core::Clock::today().addDays(30 * (index - 1)));
}

void CalendarWindow::gun2menu(int index)
{
    // Index 7 gives 30 days after the selected day, up to index 10 with 120.
    if (index >= 7 && index <= 10)
        moveTo(m_month->selectedDate().addDays(30 * (index - 6)));
}

void CalendarWindow::hatirlatac()
{
    // The day is captured by value now, so the callback passes the double-clicked day even if the
    // selection changes while the window opens.
    const QDate day = m_month->selectedDate();
    gui::openWindowGuarded(&core::keys::AuthorityOpenFile5, QString::fromLatin1(core::WindowRegistry::Reminders), 2,
                           [day](QWidget*) {
                               core::WindowRegistry::instance().call(
                                   QString::fromLatin1(core::WindowRegistry::Reminders), "tarihgoster", {day});
                           });
}

void CalendarWindow::popMenu(const QPoint& pos)
{
    const QString menu = QStringLiteral("git");
    // A set chooser replaces the pop-up: its index goes straight to dispatch, and a negative
    // answer means no choice.
    if (menuChooser()) {
        const int index = menuChooser()(menu);
        if (index >= 0)
            gui::ContextMenus::instance().dispatch(menu, index);
        return;
    }
    // Without a chooser the menu pops up at the click, mapped from month view coordinates to the
    // screen.
    gui::ContextMenus::instance().popup(menu, m_month->mapToGlobal(pos), this);
}

// ---------------------------------------------------------------- tool tip

QString CalendarWindow::monthToolTip() const
{
    return m_month->toolTip();
}

void CalendarWindow::updateToolTip()
{
    const QString text = calendarToolTip(m_month->selectedDate(), core::Clock::today());
    m_month->setToolTip(text);
    // The same text goes on the day table, since hovering over the cells shows its tool tip, not
    // the calendar's.
    if (m_monthCells)
        m_monthCells->setToolTip(text);
}

// ---------------------------------------------------------------- events

bool CalendarWindow::eventFilter(QObject* o, QEvent* e)
{
    // Only events of the day table or its viewport are handled; all others go to the base filter
    // untouched.
    const bool cells = m_monthCells && (o == m_monthCells || o == static_cast<QTableView*>(m_monthCells)->viewport());
    if (!cells)
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (isEnter(k)) {
            // Enter lists today.
            bugunlistele();
            // Consumed so the calendar does not act on Enter itself.
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Listing on release lets arrow keys move the selection first; auto-repeat is skipped so
        // holding a key does not relist at every step, and Enter is skipped as its press has
        // already listed.
        if (!isEnter(k) && !k->isAutoRepeat())
            gunlistele();
        break;
    }
    case QEvent::MouseMove:
        // Refreshed on every move so the count follows the current day and selection.
        updateToolTip();
        break;
    case QEvent::ToolTip: {
        updateToolTip();
        auto* help = static_cast<QHelpEvent*>(e);
        // Shown by hand with the fresh text and consumed, so the default tool tip does not show
        // too.
        QToolTip::showText(help->globalPos(), m_month->toolTip(), static_cast<QWidget*>(o));
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // The first click has selected the day.
            hatirlatac();
            // Consumed so the month view does not handle the double click as well.
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void CalendarWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Positioning and focus happen on the first show only, not when the window is shown again.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The window opens in the top left corner of the working area.
    if (QWidget* frame = parentWidget())
        frame->move(0, 0);
    // Deferred to the event loop so the focus is set once showing has finished.
    QTimer::singleShot(0, this, [this] { m_month->setFocus(); });
}

void CalendarWindow::closeEvent(QCloseEvent* e)
{
    if (!gui::closeWithEffect(this, 40)) {
        // The close was refused: the window stays open and registered.
        e->ignore();
        return;
    }
    // Released only when the close goes ahead, right before the base class accepts it.
    m_registration.release();
    QWidget::closeEvent(e);
}

} // namespace ajanda::reminders
