/*
 * Runs the reminders window. It shows a month view and a form for one reminder above a column of
 * commands, with five pages below: a grid, an icon list, a category tree, a done list and the
 * holidays page. The grid model follows m_filter and is reread by the commands that change the
 * listing; the icon list, tree and done list are filled only when their page is shown, through
 * refillPage, after markStale clears their flags. Commands that offer choices open a named menu
 * through popMenu, and the unutmenu handlers act on the chosen index. Writes go through runWrite,
 * which counts them so that their own remindersChanged signal is skipped, while changes from
 * elsewhere bring a full tazele; m_moving stops programmatic selection moves from reloading the
 * form.
 */
#include "reminders/gui/RemindersWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"
#include "core/gui/Sounds.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/RecordListView.h"
#include "core/Paths.h"
#include "core/gui/Dialogs.h"
#include "reminders/Alarms.h"
#include "reminders/ICalendar.h"
#include "reminders/gui/CategoryDialog.h"
#include "reminders/gui/ICalendarPeriodDialog.h"
#include "reminders/gui/CategoryIcons.h"
#include "reminders/gui/HolidaysPage.h"
#include "reminders/gui/ReminderListModel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ajanda::reminders {

using core::PelkYardimci;
using core::YardimciStop;

namespace {

// The settings that decide what the pages of done and undone tasks hold.
QString listSettings()
{
    // The two texts are joined and compared as one string, so a change to either setting counts as
    // a change.
    const core::Settings s;
    return s.text(core::keys::RemindAll) + s.text(core::keys::ShowAllDone);
}

const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Reminders);
const QString kCr = QStringLiteral("\r");
constexpr int kTreeRowRole = Qt::UserRole + 1; // rowid of a reminder node, 0 on a category node
constexpr int kTreeCategoryRole = Qt::UserRole + 2;

// Empty by default; when set, popMenu takes its answer instead of showing a menu.
RemindersWindow::MenuChooser& menuChooser()
{
    static RemindersWindow::MenuChooser chooser;
    return chooser;
}

QTime defaultTime()
{
    // An empty or unreadable setting gives 11:00.
    const QTime t = QTime::fromString(core::Settings().text(core::keys::ReminderTime).trimmed(), QStringLiteral("HH:mm"));
    return t.isValid() ? t : QTime(11, 0);
}

// The text box: at most 230 characters, Enter ignored, yellow while it has
// the focus.
class ReminderTextEdit : public QPlainTextEdit {
public:
    // Tab moves the focus instead of typing a tab character, and lines wrap at the widget's width.
    explicit ReminderTextEdit(QWidget* parent) : QPlainTextEdit(parent)
    {
        setTabChangesFocus(true);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        paint(false);
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            const QString t = toPlainText();
            if (t.size() <= kMaxTypedText)
                return;
            // Pasted text is cut to the limit as typing would stop there.
            QTextCursor c = textCursor();
            // The cursor keeps its place but not past the cut: a cursor at 250 with a limit of 230
            // ends at 230.
            const int pos = std::min(c.position(), kMaxTypedText);
            // Blocks textChanged so that setPlainText does not run this handler again.
            const QSignalBlocker block(this);
            setPlainText(t.left(kMaxTypedText));
            c = textCursor();
            c.setPosition(pos);
            setTextCursor(c);
        });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Enter and Return are accepted without reaching the base class or the parent, so they
        // neither break the line nor travel further.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            return;
        }
        // A printable key without Ctrl or Alt counts as typing; the selection it would replace
        // comes off the length, so 230 characters with 5 selected still take a key.
        const bool typing = !e->text().isEmpty() && e->text().at(0).isPrint()
                            && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typing && toPlainText().size() - textCursor().selectedText().size() >= kMaxTypedText) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        QPlainTextEdit::insertFromMimeData(source);
        // Line breaks have no place in a reminder.
        const QString t = toPlainText();
        // Pasted or dropped text can carry line breaks; they become spaces, the result is cut to
        // kMaxTypedText and the cursor goes to the end.
        if (t.contains(QLatin1Char('\n'))) {
            const QSignalBlocker block(this);
            QString flat = t;
            flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
            setPlainText(flat.left(kMaxTypedText));
            moveCursor(QTextCursor::End);
        }
    }
    void focusInEvent(QFocusEvent* e) override
    {
        paint(true);
        QPlainTextEdit::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        paint(false);
        QPlainTextEdit::focusOutEvent(e);
    }

private:
    // Yellow base while focused, white otherwise, with black text in both cases.
    void paint(bool focused)
    {
        QPalette p = palette();
        p.setColor(QPalette::Base, focused ? QColor(Qt::yellow) : QColor(Qt::white));
        p.setColor(QPalette::Text, Qt::black);
        setPalette(p);
    }
};

// A caption that also answers clicks: left and right buttons.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void(Qt::MouseButton)> clicked)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A release counts only inside the label, so pressing and then dragging off does nothing;
        // the callback receives the button released.
        if (rect().contains(e->position().toPoint()) && m_clicked)
            m_clicked(e->button());
        QLabel::mouseReleaseEvent(e);
    }

private:
    std::function<void(Qt::MouseButton)> m_clicked;
};

QString dateText(const QDate& d)
{
    return core::formatDate(d);
}

} // namespace

// Returns the previous chooser so that a caller can restore it.
RemindersWindow::MenuChooser RemindersWindow::setMenuChooser(MenuChooser chooser)
{
    MenuChooser old = std::move(menuChooser());
    menuChooser() = std::move(chooser);
    return old;
}

RemindersWindow::RemindersWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Hatırlatılacak işler"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The grid model uses the Grid shape, and the icon and done lists use the one-column Items
    // shape; all three are built from m_book.
    m_gridModel = new ReminderListModel(m_book, ReminderListModel::Shape::Grid, this);
    m_iconModel = new ReminderListModel(m_book, ReminderListModel::Shape::Items, this);
    m_doneModel = new ReminderListModel(m_book, ReminderListModel::Shape::Items, this);
    buildUi();

    // The clock box is updated every second, and once straight away so it is not empty for the
    // first second.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &RemindersWindow::tickClock);
    m_clock->start();
    tickClock();

    connect(&core::events(), &core::AgendaEvents::remindersChanged, this, &RemindersWindow::onRemindersChanged);
    // The settings window's "remindall" and "showall" choices change what the pages hold.
    connect(&core::events(), &core::AgendaEvents::settingsChanged, this,
            [this, shown = listSettings()]() mutable {
                // shown is a snapshot taken when connecting; only a change to those two settings
                // marks the pages stale and refreshes, and the snapshot then moves on to the new
                // values.
                if (listSettings() == shown)
                    return;
                shown = listSettings();
                gui::runAction([this] {
                    tabseconay();
                    tazele();
                });
            });

    // Registers the window under kRegistryName; closeEvent releases it.
    m_registration.open(kRegistryName, this);

    // kategoriimaj fills the categories before tazele reads the lists, so the form and tree have
    // names; tazele then sets today and the default time again.
    m_month->setSelectedDate(core::Clock::today());
    updateCaption();
    // Month is the default unit of the repeat period.
    m_hatzaman->setCurrentIndex(int(Unit::Month));
    kategoriimaj();
    // The full list, its first row current; the form stays empty.
    tazele();
    m_tabs->setCurrentIndex(GridPage);
}

RemindersWindow::~RemindersWindow() = default;

CategoryDialog* RemindersWindow::categoryDialog() const
{
    return m_categoryDialog;
}

// ---------------------------------------------------------------- layout

void RemindersWindow::buildUi()
{
    m_month = new QCalendarWidget(this);
    m_month->setObjectName(QStringLiteral("takvim"));
    m_month->setAccessibleName(QStringLiteral("Takvim"));
    m_month->setFirstDayOfWeek(Qt::Monday);
    m_month->setGridVisible(true);
    m_month->setLocale(core::turkishLocale());
    m_month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_month->setContextMenuPolicy(Qt::CustomContextMenu);
    // The calendar's arrow buttons are found by their Qt-internal object names; any arrow whose
    // name does not match keeps its default accessible name.
    for (auto* arrow : m_month->findChildren<QToolButton*>()) {
        if (arrow->objectName() == QLatin1String("qt_calendar_prevmonth"))
            arrow->setAccessibleName(QStringLiteral("Önceki ay"));
        else if (arrow->objectName() == QLatin1String("qt_calendar_nextmonth"))
            arrow->setAccessibleName(QStringLiteral("Sonraki ay"));
    }

    m_today = gui::commandButton(QStringLiteral("B&ugün"), "bugun", this, QStringLiteral("Bugüne git"));
    m_clockBox = new QLineEdit(this);
    m_clockBox->setReadOnly(true);
    m_clockBox->setAlignment(Qt::AlignCenter);
    m_clockBox->setFocusPolicy(Qt::NoFocus);
    gui::setUpField(m_clockBox, {.name = "saatgoster", .accessibleName = QStringLiteral("Şu anki saat"),
                                 .toolTip = QStringLiteral("Şu anki saat"), .maxLength = 0});
    m_clockBox->setMaximumWidth(80);

    m_dateCaption = new QLabel(this);
    m_dateCaption->setObjectName(QStringLiteral("tarihyaz"));
    QFont bold = m_dateCaption->font();
    bold.setBold(true);
    m_dateCaption->setFont(bold);

    m_saat = new QTimeEdit(this);
    m_saat->setDisplayFormat(QStringLiteral("HH:mm"));
    // A left click on the caption lists the reminders at the picker's time.
    m_timeLabel = new ClickLabel(QStringLiteral("S&aat :"), this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            saatBul();
    });
    m_timeLabel->setBuddy(m_saat);
    gui::setUpField(m_saat, {.name = "saat", .accessibleName = QStringLiteral("Saat"),
                             .toolTip = QStringLiteral("Bu saatteki işleri listelemek için Saat yazısını tıklayın"),
                             .maxLength = 0});

    m_notlar = new ReminderTextEdit(this);
    // A left click lists the reminders with exactly this text, a right click those containing it.
    m_textLabel = new ClickLabel(QStringLiteral("&Hatırlatılacak iş :"), this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            tamBul();
        else if (b == Qt::RightButton)
            icerenBul();
    });
    m_textLabel->setBuddy(m_notlar);
    m_textLabel->setToolTip(QStringLiteral("Sol tık: bu işi aynen içeren kayıtlar, sağ tık: bu yazıyı içeren kayıtlar"));
    gui::setUpField(m_notlar, {.name = "notlar", .accessibleName = QStringLiteral("Hatırlatılacak iş"),
                               .toolTip = {}, .maxLength = 0});
    m_notlar->setMinimumHeight(60);

    m_kategori = new QComboBox(this);
    m_kategori->setIconSize(QSize(16, 16));
    m_kategori->setMaxVisibleItems(20);
    m_categoryLabel = new ClickLabel(QStringLiteral("Kateg&ori :"), this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            kategoriBul();
    });
    m_categoryLabel->setBuddy(m_kategori);
    gui::setUpField(m_kategori, {.name = "kategori", .accessibleName = QStringLiteral("Kategori"),
                                 .toolTip = QStringLiteral("Bu kategorideki işleri listelemek için Kategori yazısını "
                                                           "tıklayın"),
                                 .maxLength = 0});
    m_categoryButton = gui::commandButton(QStringLiteral("Ta&nımla..."), "kategoritanim", this,
                                          QStringLiteral("Kategori adlarını değiştir"));

    m_periodic = new QCheckBox(QStringLiteral("&Girdiğim tarih dahil                           süre ile hatırlat"),
                               this);
    m_periodic->setObjectName(QStringLiteral("periyodik"));
    m_periodic->setAccessibleName(QStringLiteral("Girdiğim tarih dahil süre ile hatırlat"));
    // Twelve is the starting count, and the field takes two characters.
    m_rutinay = new QLineEdit(QStringLiteral("12"), this);
    gui::setUpField(m_rutinay, {.name = "rutinay", .accessibleName = QStringLiteral("Hatırlatma süresi"),
                                .toolTip = QStringLiteral("Hatırlatma süresi"), .maxLength = 2});
    m_rutinay->setMaximumWidth(40);
    m_hatzaman = new QComboBox(this);
    // The selected index is cast to Unit when saving, so the order of unitNames must follow that
    // enum.
    m_hatzaman->addItems(unitNames());
    gui::setUpField(m_hatzaman, {.name = "hatzaman", .accessibleName = QStringLiteral("Hatırlatma süresi birimi"),
                                 .toolTip = {}, .maxLength = 0});

    m_save = gui::commandButton(QStringLiteral("&Kaydet"), "kaydet", this);
    m_correct = gui::commandButton(QStringLiteral("&Düzelt"), "duzelt", this);
    m_delete = gui::commandButton(QStringLiteral("&Sil"), "sil", this);
    m_markDone = gui::commandButton(QStringLiteral("Yapıldı i&mle"), "imle", this,
                                    QStringLiteral("Yapıldı olarak imle"));
    m_new = gui::commandButton(QStringLiteral("&Yeni"), "yeni", this);
    m_show = gui::commandButton(QStringLiteral("Göste&r"), "goster", this);
    m_all = gui::commandButton(QStringLiteral("&Tümü"), "tumu", this);
    m_report = gui::commandButton(QStringLiteral("Rapor&la"), "rapor", this,
                                  QStringLiteral("Hatırlatılacak işler raporu"));
    m_yearCalendar = gui::commandButton(QStringLiteral("Yıllık takv&im"), "yilliktakvim", this,
                                        QStringLiteral("Yıllık takvim"));
    m_icalExport = gui::commandButton(QStringLiteral("i&Calendar olarak dışa aktar..."), "icaldisa", this,
                                      QStringLiteral("Listedeki işleri takvim programlarının okuduğu dosyaya yaz"));
    m_icalImport = gui::commandButton(QStringLiteral("iCalendar iç&e aktar..."), "icalice", this,
                                      QStringLiteral("Bir takvim dosyasındaki etkinlikleri ve görevleri al"));
    m_close = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);
    // Enabled only when a reports window can be built.
    m_report->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    connect(m_report, &QPushButton::clicked, this, [] { gui::openReportsPage(10); });

    // Pages.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sekmeler"));
    m_tabs->setAccessibleName(QStringLiteral("Listeler"));
    m_grid = new gui::RecordListView(QStringLiteral("liste"), QStringLiteral("Düz liste"), this);
    m_grid->setModel(m_gridModel);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 86);
    m_grid->setColumnWidth(1, 50);
    m_grid->setAlternatingRowColors(true);

    // Shared builder for the icon and done lists. A click and a current-item change both load the
    // stored row by rowid from the book, not the model's copy; the click covers picking the item
    // that is already current.
    auto makeList = [this](const char* name, const QString& accessible, ReminderListModel* model) {
        auto* v = new QListView(this);
        v->setObjectName(QString::fromLatin1(name));
        v->setAccessibleName(accessible);
        v->setModel(model);
        v->setUniformItemSizes(true);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setIconSize(QSize(16, 16));
        // Lets eventFilter turn the Delete key into sil.
        v->installEventFilter(this);
        connect(v, &QListView::clicked, this, [this, model](const QModelIndex& i) {
            if (i.isValid())
                loadStored(model->data(i, ReminderListModel::RowIdRole).toLongLong());
        });
        connect(v->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, model](const QModelIndex& i) {
                    // m_moving is set while the code itself moves a selection, so those moves do
                    // not reload the form.
                    if (!m_moving && i.isValid())
                        loadStored(model->data(i, ReminderListModel::RowIdRole).toLongLong());
                });
        return v;
    };
    m_iconList = makeList("liste2", QStringLiteral("Kategori simgeli liste"), m_iconModel);
    m_doneList = makeList("yapilanlar", QStringLiteral("Yapılan işler"), m_doneModel);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("dizin"));
    m_tree->setAccessibleName(QStringLiteral("Kategori simgeli dizin liste"));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->installEventFilter(this);

    m_holidays = new HolidaysPage(this);

    m_tabs->addTab(m_grid, QStringLiteral("Liste"));
    m_tabs->setTabToolTip(GridPage, QStringLiteral("Düz liste"));
    m_tabs->addTab(m_iconList, categoryIcon(5), QStringLiteral("Liste2"));
    m_tabs->setTabToolTip(IconPage, QStringLiteral("Kategori simgeli liste"));
    m_tabs->addTab(m_tree, categoryIcon(12), QStringLiteral("Kategori"));
    m_tabs->setTabToolTip(TreePage, QStringLiteral("Kategori simgeli dizin liste"));
    m_tabs->addTab(m_doneList, categoryIcon(kDone), QStringLiteral("Yapılan işler"));
    // Page indexes follow the order of addTab, so that order must stay GridPage, IconPage,
    // TreePage, DonePage, HolidayPage.
    m_tabs->addTab(m_holidays, QStringLiteral("Bayramlar, dini günler, mali yükümlülükler"));

    // Layout: month view and clock on the left, the form beside it, the
    // commands on the right, the pages below.
    auto* left = new QVBoxLayout;
    left->addWidget(m_month);
    auto* todayRow = new QHBoxLayout;
    todayRow->addWidget(m_today);
    todayRow->addStretch();
    todayRow->addWidget(m_clockBox);
    left->addLayout(todayRow);

    auto* form = new QGridLayout;
    form->addWidget(m_dateCaption, 0, 0, 1, 3);
    form->addWidget(m_timeLabel, 1, 0);
    form->addWidget(m_saat, 1, 1);
    form->addWidget(m_textLabel, 2, 0, 1, 3);
    form->addWidget(m_notlar, 3, 0, 1, 3);
    form->addWidget(m_categoryLabel, 4, 0);
    form->addWidget(m_kategori, 4, 1);
    form->addWidget(m_categoryButton, 4, 2);
    form->addWidget(m_periodic, 5, 0, 1, 3);
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(m_rutinay);
    periodRow->addWidget(m_hatzaman);
    periodRow->addStretch();
    form->addLayout(periodRow, 6, 0, 1, 3);
    form->setColumnStretch(1, 1);
    form->setRowStretch(3, 1);

    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {m_save, m_correct, m_delete, m_markDone, m_new, m_show, m_all, m_report, m_yearCalendar,
                           m_icalExport, m_icalImport})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(m_close);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(form, 1);
    top->addLayout(commands);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_tabs, 1);

    // Commands.
    connect(m_save, &QPushButton::clicked, this, &RemindersWindow::kaydet);
    connect(m_correct, &QPushButton::clicked, this, &RemindersWindow::duzelt);
    connect(m_delete, &QPushButton::clicked, this, &RemindersWindow::sil);
    connect(m_markDone, &QPushButton::clicked, this, &RemindersWindow::imle);
    connect(m_new, &QPushButton::clicked, this, &RemindersWindow::yeni);
    connect(m_show, &QPushButton::clicked, this, &RemindersWindow::goster);
    connect(m_all, &QPushButton::clicked, this, &RemindersWindow::tumu);
    connect(m_categoryButton, &QPushButton::clicked, this, &RemindersWindow::kategoriTanimla);
    connect(m_yearCalendar, &QPushButton::clicked, this, [] { gui::openCalendar(); });
    connect(m_icalExport, &QPushButton::clicked, this, &RemindersWindow::disaAktar);
    connect(m_icalImport, &QPushButton::clicked, this, &RemindersWindow::iceAktar);
    // YardimciStop runs before closing; Escape reaches this handler too, through the shortcut
    // below.
    connect(m_close, &QPushButton::clicked, this, [this] {
        YardimciStop();
        this->close();
    });
    connect(m_today, &QPushButton::clicked, this, [this] {
        m_month->setSelectedDate(core::Clock::today());
        m_month->setFocus();
    });
    // selectionChanged has two handlers: this caption update and the holidays refresh below.
    connect(m_month, &QCalendarWidget::selectionChanged, this, &RemindersWindow::updateCaption);
    // The holidays page follows the month view into another year.
    connect(m_month, &QCalendarWidget::selectionChanged, this, [this] {
        // The holidays lists are per year, so the page refills only while it is shown and the year
        // has changed; before the first listing shown() is invalid, so its year differs and the
        // page is listed.
        if (m_tabs->currentIndex() == HolidayPage && m_month->selectedDate().year() != m_holidays->shown().year())
            m_holidays->listele(m_month->selectedDate());
    });
    // activated comes from a double click or Enter on a day and lists that day's reminders.
    connect(m_month, &QCalendarWidget::activated, this, [this](const QDate&) { gunListele(); });
    connect(m_month, &QCalendarWidget::customContextMenuRequested, this, [this] {
        const int page = m_tabs->currentIndex();
        // The period menu is offered only while the grid holds rows and neither the done page nor
        // the holidays page is shown.
        if (!listEmpty() && page != DonePage && page != HolidayPage)
            popMenu(QStringLiteral("unutmenu3"), m_month);
    });
    connect(m_periodic, &QCheckBox::clicked, this, [] { gui::playSound(QStringLiteral("checked")); });
    // A page switch updates the commands, fills the new page if it is stale and lists the holidays
    // for the selected date.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        gui::playSound(QStringLiteral("checked"));
        updateEnabling();
        refillPage();
        if (m_tabs->currentIndex() == HolidayPage)
            m_holidays->listele(m_month->selectedDate());
    });

    // The grid: a click or a key move loads the row reached.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                // The grid loads the model's held copy of the row, while the lists and the tree
                // read the stored row instead.
                if (m_moving || !cur.isValid())
                    return;
                if (const Reminder* r = m_gridModel->rowAt(cur.row()))
                    loadRow(*r);
            });
    // clicked also reloads the row that is already current, which currentRowChanged would not
    // report.
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (const Reminder* r = i.isValid() ? m_gridModel->rowAt(i.row()) : nullptr)
            loadRow(*r);
    });
    connect(m_grid, &gui::RecordListView::deleteRequested, this, &RemindersWindow::sil);

    // The tree: a category's rows are read when it is opened.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        // Only top-level category nodes fill on opening, and fillTreeCategory reads each of them
        // once.
        if (!item->parent())
            fillTreeCategory(item);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (m_moving || !item)
            return;
        // A rowid of 0 marks a category node: choosing it clears the form to a new reminder preset
        // to that category, whose number n is combo index n - 1.
        const qint64 rowid = item->data(0, kTreeRowRole).toLongLong();
        if (rowid > 0) {
            loadStored(rowid);
        } else {
            yenikayit();
            m_kategori->setCurrentIndex(item->data(0, kTreeCategoryRole).toInt() - 1);
        }
    });

    // Keys: F2, F3, F4 in the text box; Enter in the time picker; focusing
    // a periodic control ticks the box.
    m_notlar->installEventFilter(this);
    m_saat->installEventFilter(this);
    // The time editor's inner line edit receives the key presses, so it is filtered too;
    // eventFilter recognises it by its parent.
    if (auto* edit = m_saat->findChild<QLineEdit*>())
        edit->installEventFilter(this);
    m_rutinay->installEventFilter(this);
    m_hatzaman->installEventFilter(this);

    // Escape anywhere in the window clicks Close.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, m_close, &QPushButton::click);

    // Keyboard order follows the layout: month view, today, time, text,
    // category, periodic controls, commands, pages.
    QWidget* prev = m_month;
    // Each widget is chained after the one before it, giving the order of the list below.
    auto chain = [&prev, this](QWidget* w) {
        setTabOrder(prev, w);
        prev = w;
    };
    for (QWidget* w : std::initializer_list<QWidget*>{m_today, m_saat, m_notlar, m_kategori, m_categoryButton,
                                                      m_periodic, m_rutinay, m_hatzaman, m_save, m_correct, m_delete,
                                                      m_markDone, m_new, m_show, m_all, m_report, m_yearCalendar,
                                                      m_icalExport, m_icalImport, m_close, m_tabs, m_grid,
                                                      m_iconList, m_tree, m_doneList})
        chain(w);

    resize(900, 620);
}

void RemindersWindow::updateEnabling()
{
    const int page = m_tabs->currentIndex();
    const bool holidays = page == HolidayPage;
    // The holidays page allows none of the editing commands; the done page also disables Show and
    // Mark done.
    for (QPushButton* b : {m_save, m_correct, m_delete, m_new, m_all})
        b->setEnabled(!holidays);
    m_show->setEnabled(page != DonePage && !holidays);
    m_markDone->setEnabled(page != DonePage && !holidays);
}

void RemindersWindow::updateCaption()
{
    m_dateCaption->setText(core::turkishLocale().toString(m_month->selectedDate(), QStringLiteral("dd MMMM yyyy")));
}

void RemindersWindow::tickClock()
{
    m_clockBox->setText(core::Clock::time().toString(QStringLiteral("HH:mm:ss")));
}

// ---------------------------------------------------------------- rows and views

bool RemindersWindow::run(const std::function<void()>& action)
{
    // Callers treat false as a failed action and stop there.
    return gui::runAction(action, QStringLiteral("Hata"));
}

bool RemindersWindow::runWrite(const std::function<void()>& action)
{
    // Every write of the book tells remindersChanged once, at once or after
    // its commit; a write that fails is rolled back and tells nothing.
    ++m_ownWrites;
    // The count rises before the action so that the remindersChanged it sends is recognised as
    // ours. On failure it falls back unless the signal was already used up: 0 becomes 1, and a
    // failure before signalling brings it back to 0.
    const bool ok = run(action);
    if (!ok && m_ownWrites > 0)
        --m_ownWrites;
    return ok;
}

void RemindersWindow::onRemindersChanged()
{
    // Our own writes refresh the window themselves.
    if (m_ownWrites > 0) {
        // One pending own write is used up and the reload skipped, since the command refreshes the
        // window itself.
        --m_ownWrites;
        return;
    }
    // Changes from elsewhere refresh the whole window through tazele.
    gui::runAction([this] { tazele(); });
}

bool RemindersWindow::listEmpty() const
{
    // Counts only the rows held by the grid model, so an empty first page means empty.
    return m_gridModel->rowCount() == 0;
}

int RemindersWindow::chosenCategory() const
{
    // Combo index i is category i + 1; an empty combo gives 0.
    return m_kategori->currentIndex() + 1;
}

QString RemindersWindow::categoryName(int n) const
{
    // Numbers outside the combo give an empty name.
    return n >= 1 && n <= m_kategori->count() ? m_kategori->itemText(n - 1) : QString();
}

QString RemindersWindow::pickerTime() const
{
    return storedTime(m_saat->time());
}

// Sets m_current and fills the form from the row; selecting its date also fires the calendar's
// selectionChanged handlers.
void RemindersWindow::loadRow(const Reminder& r)
{
    m_current = r;
    if (r.tarih.isValid())
        m_month->setSelectedDate(r.tarih);
    const QTime t = QTime::fromString(r.saat, QStringLiteral("HH:mm"));
    // A time that does not parse as HH:mm shows as 00:00.
    m_saat->setTime(t.isValid() ? t : QTime(0, 0));
    m_notlar->setPlainText(r.notlar);
    // Category n is combo index n - 1.
    m_kategori->setCurrentIndex(r.kategori - 1);
    updateCaption();
}

void RemindersWindow::loadStored(qint64 rowid)
{
    std::optional<Reminder> r;
    // Reads the stored state rather than a held copy; a failed read leaves the form as it was, and
    // a missing row shows the no-record message.
    if (!run([&] { r = m_book.row(rowid); }))
        return;
    if (!r) {
        core::showNoRecordMessage();
        return;
    }
    loadRow(*r);
}

void RemindersWindow::selectInGrid(qint64 rowid)
{
    // May read further pages until the row is held; a row outside the filter leaves the selection
    // alone.
    const int at = m_gridModel->ensureLoaded(rowid);
    if (at < 0)
        return;
    // Guards the selection handlers so that this move does not reload the form.
    m_moving = true;
    m_grid->selectRecord(at);
    m_moving = false;
}

void RemindersWindow::markStale()
{
    // Only the lazily filled pages go stale; the grid model is refilled by the callers.
    m_iconFilled = m_treeFilled = m_doneFilled = false;
}

void RemindersWindow::reloadFull()
{
    // m_filter drives the grid and the icon list, while m_listing is the base that the tree and
    // the done list narrow; a full reload resets the listing to everything.
    m_filter = Filter::fullList(leaveOutDone());
    m_listing = Filter::everything();
    m_gridModel->setFilter(m_filter);
    markStale();
    // m_current follows the first row, or is cleared when there is none; the form itself is not
    // filled here.
    m_current.reset();
    if (const Reminder* r = m_gridModel->rowAt(0)) {
        m_current = *r;
        selectInGrid(r->rowid);
    }
}

void RemindersWindow::refillPage()
{
    // A throw inside leaves that page's flag unset, so the next refill tries again.
    run([this] {
        switch (m_tabs->currentIndex()) {
        case IconPage:
            if (!m_iconFilled) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                m_iconModel->setFilter(m_filter);
                QApplication::restoreOverrideCursor();
                m_iconFilled = true;
                m_iconList->scrollToTop();
            }
            break;
        case TreePage:
            if (!m_treeFilled) {
                fillTree();
                m_treeFilled = true;
            }
            break;
        case DonePage:
            if (!m_doneFilled) {
                // The done list takes the listing narrowed to done rows, whatever leaveOutDone
                // says.
                m_doneModel->setFilter(m_listing.and_(Filter::done()));
                m_doneFilled = true;
                m_doneList->scrollToTop();
            }
            break;
        default:
            break;
        }
    });
    // setFilter can throw between setting and restoring the wait cursor; any override cursor still
    // set is restored here.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void RemindersWindow::fillTree()
{
    // Clearing changes the current item, and m_moving keeps that from resetting the form.
    m_moving = true;
    m_tree->clear();
    m_moving = false;
    // Only the categories are listed here; their rows are read when a node is opened, and
    // ShowIndicator gives each node an expander before it has children.
    const Filter f = leaveOutDone() ? m_listing.and_(Filter::notDone()) : m_listing;
    for (int n : m_book.categoriesPresent(f)) {
        auto* root = new QTreeWidgetItem(m_tree);
        root->setText(0, categoryName(n));
        root->setIcon(0, categoryIcon(n));
        root->setData(0, kTreeRowRole, 0);
        root->setData(0, kTreeCategoryRole, n);
        // A category without a name is announced as "Kategori n".
        root->setData(0, Qt::AccessibleTextRole,
                      categoryName(n).isEmpty() ? QStringLiteral("Kategori %1").arg(n) : categoryName(n));
        root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void RemindersWindow::fillTreeCategory(QTreeWidgetItem* root)
{
    // Rows read once stay until fillTree rebuilds the tree; closing and reopening a node does not
    // read again.
    if (root->childCount() > 0)
        return;
    const int n = root->data(0, kTreeCategoryRole).toInt();
    // The same filter as fillTree, narrowed to the node's category.
    const Filter f = (leaveOutDone() ? m_listing.and_(Filter::notDone()) : m_listing).and_(Filter::category(n));
    QList<Reminder> rows;
    if (!run([&] { rows = m_book.rows(f); }))
        return;
    m_moving = true;
    for (const Reminder& r : rows) {
        auto* child = new QTreeWidgetItem(root);
        child->setText(0, r.birlestir);
        child->setIcon(0, categoryIcon(n));
        child->setData(0, kTreeRowRole, r.rowid);
        child->setData(0, kTreeCategoryRole, n);
    }
    m_moving = false;
    // After filling, an empty category loses its expander.
    root->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool RemindersWindow::treeCategorySelected() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // A category node carries rowid 0; no current item gives false.
    return item && item->data(0, kTreeRowRole).toLongLong() == 0;
}

// Shows the rows of f in the grid and, when there are any, makes f both m_filter and m_listing,
// selects and loads the first row and refills the shown page. An empty result falls back to the
// full list and returns false, leaving the form untouched.
bool RemindersWindow::showFiltered(const Filter& f)
{
    bool any = false;
    if (!run([&] {
            m_gridModel->setFilter(f);
            any = m_gridModel->rowCount() > 0;
        }))
        return false;
    if (!any) {
        // The grid now holds f's empty result, so the full list is read back before returning.
        run([this] { reloadFull(); });
        refillPage();
        return false;
    }
    m_filter = f;
    m_listing = f;
    markStale();
    // rowAt(0) exists here because any was true.
    const Reminder first = *m_gridModel->rowAt(0);
    selectInGrid(first.rowid);
    loadRow(first);
    refillPage();
    return true;
}

void RemindersWindow::clearForm()
{
    m_notlar->clear();
    m_periodic->setChecked(false);
}

void RemindersWindow::afterDeletionReset()
{
    clearForm();
    m_month->setSelectedDate(core::Clock::today());
    m_saat->setTime(defaultTime());
    updateCaption();
    m_notlar->setFocus();
    QApplication::beep();
}

// Saving for a later day opens nothing; a date of today or earlier opens today's list when the
// setting asks for it and the list is not already open.
void RemindersWindow::afterChange(const QDate& date)
{
    // Today's tasks follow remindersChanged while open; when closed they
    // open for work due today or earlier, as the settings ask.
    if (date.isValid() && date <= core::Clock::today() && core::Settings().isOn(core::keys::ReminderForm)
        && !core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::TodayList)))
        gui::openTodayList();
}

// ---------------------------------------------------------------- named procedures

void RemindersWindow::tazele()
{
    // Full refresh: every page goes stale, the grid reads from the top, the form is emptied and
    // today and the default time are set; clearForm keeps the category.
    markStale();
    run([this] { reloadFull(); });
    refillPage();
    clearForm();
    m_month->setSelectedDate(core::Clock::today());
    m_saat->setTime(defaultTime());
    updateCaption();
}

void RemindersWindow::kayitbul()
{
    // Reads the current row's stored state back into the form.
    if (!m_current) {
        core::showNoRecordMessage();
        return;
    }
    loadStored(m_current->rowid);
}

void RemindersWindow::kayitsec(qlonglong rowid)
{
    loadStored(rowid);
    // The grid row is selected only when the load found that row.
    if (m_current && m_current->rowid == rowid)
        selectInGrid(rowid);
}

void RemindersWindow::kayitgoster(qlonglong rowid)
{
    // The grid page is shown first so that tabsec focuses the grid.
    m_tabs->setCurrentIndex(GridPage);
    kayitsec(rowid);
    tabsec();
}

void RemindersWindow::kategoriimaj()
{
    QStringList names;
    if (!run([&] { names = m_book.categoryNames(); }))
        return;
    // Blocks the combo's signals while rebuilding; item i holds category i + 1 as its data, with
    // that category's icon.
    const QSignalBlocker block(m_kategori);
    m_kategori->clear();
    for (int i = 0; i < names.size(); ++i)
        m_kategori->addItem(categoryIcon(i + 1), names.at(i), i + 1);
    m_kategori->setCurrentIndex(0);
}

void RemindersWindow::yenikayit()
{
    m_month->setSelectedDate(core::Clock::today());
    m_saat->setTime(defaultTime());
    clearForm();
    m_kategori->setCurrentIndex(0);
    updateCaption();
}

void RemindersWindow::tabsec()
{
    // Focus goes to the view of the shown page, or to the tab bar on the holidays page.
    switch (m_tabs->currentIndex()) {
    case GridPage:
        m_grid->setFocus();
        break;
    case IconPage:
        m_iconList->setFocus();
        break;
    case TreePage:
        m_tree->setFocus();
        break;
    case DonePage:
        m_doneList->setFocus();
        break;
    default:
        m_tabs->setFocus();
        break;
    }
}

void RemindersWindow::tabseconay()
{
    // All lazy pages go stale and only the shown one is filled again; the grid is untouched.
    markStale();
    refillPage();
}

void RemindersWindow::tarihgoster(const QDate& day)
{
    // An invalid day is ignored.
    if (!day.isValid())
        return;
    m_month->setSelectedDate(day);
    updateCaption();
}

// ---------------------------------------------------------------- saving

void RemindersWindow::kaydet()
{
    YardimciStop();
    SaveRequest r;
    // The date comes from the calendar's selection.
    r.date = m_month->selectedDate();
    updateCaption();
    r.time = m_saat->time();
    r.text = m_notlar->toPlainText().trimmed();
    r.kategori = chosenCategory();
    r.periodic = m_periodic->isChecked();
    r.countText = m_rutinay->text().trimmed();
    // An empty unit combo gives -1, taken as the first unit.
    r.unit = Unit(std::max(0, m_hatzaman->currentIndex()));
    // checkSave rejects the request before any write; the problem decides the message and which
    // field gets the focus.
    const SaveProblem p = checkSave(r);
    if (p != SaveProblem::None) {
        PelkYardimci(p == SaveProblem::BadCount ? QString() : QStringLiteral("Surprised"), saveProblemText(p),
                     QStringLiteral("16"), saveProblemTitle(p));
        if (p == SaveProblem::NoText)
            m_notlar->setFocus();
        else if (p == SaveProblem::BadCount)
            m_rutinay->setFocus();
        return;
    }
    // The weekend rule is read from the settings at each save.
    const WeekendRule rule = WeekendRule::fromSettings();
    if (!runWrite([&] { m_book.save(r, rule); }))
        return;
    // After a save the lists are read again from the top, and today's list may open for the saved
    // date.
    markStale();
    run([this] { reloadFull(); });
    refillPage();
    afterChange(r.date);
    QApplication::beep();
    // clearForm empties the text and unticks the periodic box, keeping date, time and category for
    // the next entry.
    clearForm();
    m_notlar->setFocus();
}

// ---------------------------------------------------------------- correcting

void RemindersWindow::duzelt()
{
    YardimciStop();
    // Authorisation comes first, then a current row and a non-empty text; only then is the
    // correction menu shown.
    if (!core::authorizeEdit())
        return;
    if (listEmpty() || !m_current) {
        core::showNoRecordMessage();
        m_notlar->setFocus();
        return;
    }
    if (m_notlar->toPlainText().trimmed().isEmpty()) {
        PelkYardimci({}, QStringLiteral("Hatırlatılmasını istediğiniz işi yazmadınız..."), QStringLiteral("16"),
                     QStringLiteral("Bilgi giris hatası"));
        m_notlar->setFocus();
        return;
    }
    popMenu(QStringLiteral("unutmenu2"), m_correct);
}

void RemindersWindow::unutmenu1(int index)
{
    // Index 0 corrects the current row and 1 its series; other indexes do nothing.
    if (index != 0 && index != 1)
        return;
    if (listEmpty() || !m_current) {
        core::showNoRecordMessage();
        return;
    }
    // A copy, taken before any reload can move m_current.
    const Reminder cur = *m_current;
    const QDate date = m_month->selectedDate();
    const QString saat = pickerTime();
    const QString text = m_notlar->toPlainText().trimmed();
    const int cat = chosenCategory();
    if (text.isEmpty()) {
        PelkYardimci({}, QStringLiteral("Hatırlatılmasını istediğiniz işi yazmadınız..."), QStringLiteral("16"),
                     QStringLiteral("Bilgi giris hatası"));
        m_notlar->setFocus();
        return;
    }
    // Nothing is written when date, time, text and category all match the row.
    if (ReminderBook::unchanged(cur, date, saat, text, cat)) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Kayıtta değişiklik yapmadınız..."),
                     QStringLiteral("16"), QStringLiteral("Uyarı"));
        return;
    }
    if (index == 0) {
        const QString q = QStringList{QStringLiteral("GEÇERLİ KAYIT :"),
                                      QString(),
                                      QStringLiteral("TARİH : ") + dateText(cur.tarih),
                                      QStringLiteral("SAAT : ") + cur.saat,
                                      QStringLiteral("NOT    : ") + cur.notlar,
                                      QStringLiteral("KATEGORİ : ") + categoryName(cur.kategori),
                                      QString(),
                                      QStringLiteral("YERİNE KONULACAK KAYIT :"),
                                      QString(),
                                      QStringLiteral("TARİH : ") + dateText(date),
                                      QStringLiteral("SAAT : ") + saat,
                                      QStringLiteral("NOT    : ") + text,
                                      QStringLiteral("KATEGORİ : ") + categoryName(cat),
                                      QString(),
                                      QStringLiteral("Kaydın bu şekilde değiştirilmesini onaylıyor musunuz ?...")}
                              .join(kCr);
        // The confirmation lists the current and the new values, one per line.
        if (core::askToDestroy(q, QStringLiteral("Değiştirmeyi onayla")) != core::Answer::Yes)
            return;
        bool updated = false;
        // A false result from update is treated as the row being gone.
        if (!runWrite([&] { updated = m_book.update(cur.rowid, date, saat, text, cat); }))
            return;
        if (!updated) {
            core::showNoRecordMessage();
            return;
        }
        // The earlier of the old and new dates is passed, so moving a past reminder to a later day
        // can still open today's list; if either date is invalid, the new date is used.
        afterChange(date.isValid() && cur.tarih.isValid() ? std::min(date, cur.tarih) : date);
        // The edited row shows its new state where it stands; the other
        // pages are read again when shown.
        std::optional<Reminder> fresh;
        // The row shows its new state in each model that holds it; a model that does not hold it
        // is untouched.
        run([&] { fresh = m_book.row(cur.rowid); });
        if (fresh) {
            m_current = *fresh;
            m_gridModel->refreshRow(*fresh);
            m_iconModel->refreshRow(*fresh);
            m_doneModel->refreshRow(*fresh);
        }
        // A change of category also makes the icon and done lists stale; the tree always goes
        // stale because its nodes group rows by category and show their text.
        const bool categoryMoved = fresh && fresh->kategori != cur.kategori;
        m_iconFilled = m_iconFilled && !categoryMoved;
        m_doneFilled = m_doneFilled && !categoryMoved;
        m_treeFilled = false;
        refillPage();
        m_notlar->setFocus();
        return;
    }
    // The series: the rows with the same time and text.
    int count = 0;
    // The count goes into the confirmation before anything is written.
    if (!run([&] { count = m_book.seriesCount(cur); }))
        return;
    const QString q = QStringList{QStringLiteral("GEÇERLİ KAYIT :"),
                                  QString(),
                                  QStringLiteral("SAAT : ") + cur.saat,
                                  QStringLiteral("NOT    : ") + cur.notlar,
                                  QStringLiteral("KATEGORİ : ") + categoryName(cur.kategori),
                                  QString(),
                                  QStringLiteral("YERİNE KONULACAK KAYIT :"),
                                  QString(),
                                  QStringLiteral("SAAT : ") + saat,
                                  QStringLiteral("NOT    : ") + text,
                                  QStringLiteral("KATEGORİ : ") + categoryName(cat),
                                  QString(),
                                  QStringLiteral("Toplam : ") + QString::number(count)
                                      + QStringLiteral(" adet kayıt değiştirilecek..."),
                                  QString(),
                                  QStringLiteral("Kayıtlı tarihlerde bir değişiklik yapılmayacak..."),
                                  QStringLiteral("Kayıtların bu şekilde değiştirilmesini onaylıyor musunuz ?...")}
                          .join(kCr);
    if (core::askToDestroy(q, QStringLiteral("Seri Kayıt Düzeltmeyi onayla")) != core::Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Wait cursor around the series update, restored whether or not it succeeds.
    const bool ok = runWrite([&] { m_book.updateSeries(cur, saat, text, cat); });
    QApplication::restoreOverrideCursor();
    if (!ok)
        return;
    // The series rows lie on many dates, so today stands for all of them.
    afterChange(core::Clock::today());
    markStale();
    // The grid is read again under the same filter and the corrected row is selected again;
    // m_current takes that row's stored state.
    run([this, &cur] {
        m_gridModel->reload();
        selectInGrid(cur.rowid);
        if (std::optional<Reminder> fresh = m_book.row(cur.rowid))
            m_current = *fresh;
    });
    refillPage();
    PelkYardimci(QStringLiteral("Congratulate"), QStringLiteral("Seri kayıt Düzeltme işlemi başarıyla tamamlandı..."),
                 QStringLiteral("48"), QStringLiteral("İşlem tamam"));
}

// ---------------------------------------------------------------- deleting

void RemindersWindow::sil()
{
    YardimciStop();
    // Authorisation comes first, then a non-empty grid.
    if (!core::authorizeDelete())
        return;
    if (listEmpty()) {
        core::showNoRecordMessage();
        m_notlar->setFocus();
        return;
    }
    // On the tree page an empty form or a category node means that no row is chosen.
    if (m_tabs->currentIndex() == TreePage && (m_notlar->toPlainText().trimmed().isEmpty() || treeCategorySelected())) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen silinecek kaydı seçin..."),
                     QStringLiteral("16"), QStringLiteral("Hata"));
        return;
    }
    // The form is refilled from m_current so it matches the row that the prompt will name.
    if (m_current)
        loadRow(*m_current);
    popMenu(QStringLiteral("unutmenu"), m_delete);
}

void RemindersWindow::unutmenu2(int index)
{
    // Index 0 deletes the current row, 1 every row with its text and 2 every done row; other
    // indexes do nothing.
    if (index < 0 || index > 2)
        return;
    const QString title = QStringLiteral("Kayıt silmeyi onayla");
    if (index == 2) {
        const QString q = QStringLiteral("Yapıldı olarak imlenen tüm kayıtlar silinecek...") + kCr + kCr
                          + QStringLiteral("Devam etmek istediğinize emin misiniz ?)");
        if (core::askToDestroy(q, title) != core::Answer::Yes)
            return;
        if (!runWrite([this] { m_book.removeDone(); }))
            return;
        run([this] { reloadFull(); });
        // The done rows are gone, so the done list is emptied at once instead of waiting for a
        // refill.
        m_doneModel->clear();
        refillPage();
        afterChange(core::Clock::today());
        afterDeletionReset();
        return;
    }
    if (listEmpty() || !m_current) {
        core::showNoRecordMessage();
        return;
    }
    const Reminder cur = *m_current;
    if (index == 0) {
        const QString q = QStringLiteral("TARİH : ") + dateText(cur.tarih) + kCr + QStringLiteral("YAPILACAK İŞ : ")
                          + cur.notlar + kCr + kCr
                          + QStringLiteral("Bu kaydı TAMAMEN silmek istediğinize emin misiniz ?..");
        if (core::askToDestroy(q, title) != core::Answer::Yes)
            return;
        if (!runWrite([&] { m_book.remove(cur.rowid); }))
            return;
        // After the full reload, the first remaining row on the deleted row's date under the
        // current filter becomes current, when one exists.
        run([this, &cur] {
            reloadFull();
            // The first row of the same date, when one is left.
            if (cur.tarih.isValid())
                if (std::optional<Reminder> same = m_book.first(m_filter.and_(Filter::onDate(cur.tarih)))) {
                    selectInGrid(same->rowid);
                    m_current = *same;
                }
        });
    } else {
        int count = 0;
        // The text series is counted by text alone, unlike the correction series.
        if (!run([&] { count = m_book.textSeriesCount(cur.notlar); }))
            return;
        const QString q =
            QStringLiteral("TARİH : ") + dateText(cur.tarih) + kCr + QStringLiteral("YAPILACAK İŞ :") + cur.notlar + kCr
            + kCr
            + QStringLiteral("Gün, Hafta, Ay veya Yıl bazında seri olarak kaydettiğiniz bu kayıtların TÜMÜNÜ TAMAMEN "
                             "silmek istediğinize emin misiniz ?..")
            + kCr + kCr + QStringLiteral("(Toplam ") + QString::number(count)
            + QStringLiteral(" adet kayıt silinecektir.)");
        if (core::askToDestroy(q, title) != core::Answer::Yes)
            return;
        if (!runWrite([&] { m_book.removeTextSeries(cur.notlar); }))
            return;
        run([this] { reloadFull(); });
    }
    refillPage();
    // Both single and series deletion end here with the list refreshed and the form reset to
    // today.
    afterChange(core::Clock::today());
    afterDeletionReset();
}

// ---------------------------------------------------------------- showing

void RemindersWindow::goster()
{
    YardimciStop();
    // The period menu needs rows in the grid.
    if (listEmpty()) {
        core::showNoRecordMessage();
        m_notlar->setFocus();
        return;
    }
    popMenu(QStringLiteral("unutmenu3"), m_show);
}

void RemindersWindow::unutmenu3(int index)
{
    // periodOfMenuIndex maps the index to a period; an index with no period does nothing.
    const std::optional<Period> p = periodOfMenuIndex(index);
    if (!p)
        return;
    // The period is measured from today, so the calendar and the time go back to today first.
    const QDate today = core::Clock::today();
    m_month->setSelectedDate(today);
    m_saat->setTime(defaultTime());
    updateCaption();
    if (m_tabs->currentIndex() == HolidayPage)
        m_holidays->listele(today);
    // With no match, showFiltered has already restored the full list; only the message and the
    // cleared form remain.
    if (showFiltered(periodFilter(*p, today))) {
        tabsec();
    } else {
        PelkYardimci(QStringLiteral("Decline"), periodEmptyMessage(*p), QStringLiteral("48"), QStringLiteral("Hata"));
        clearForm();
    }
    afterChange(today);
}

void RemindersWindow::gunListele()
{
    const int page = m_tabs->currentIndex();
    // Activating a day does nothing on the done and holidays pages.
    if (page == DonePage || page == HolidayPage)
        return;
    const QDate day = m_month->selectedDate();
    updateCaption();
    if (showFiltered(Filter::onDate(day)))
        return;
    PelkYardimci(QStringLiteral("Decline"), dateText(day) + QStringLiteral(" tarihinde yapmanız gereken iş yok..."),
                 QStringLiteral("48"), QStringLiteral("Uyarı"));
    clearForm();
    // The day is selected again and the calendar focused so that another day can be picked.
    m_month->setSelectedDate(day);
    m_month->setFocus();
}

// ---------------------------------------------------------------- searches

void RemindersWindow::tamBul()
{
    markStale();
    // With no match, showFiltered has already read back the full list.
    if (showFiltered(Filter::textIs(m_notlar->toPlainText().trimmed())))
        tabsec();
    else
        core::showNoRecordMessage();
}

void RemindersWindow::saatBul()
{
    markStale();
    if (showFiltered(Filter::timeIs(pickerTime())))
        tabsec();
    else
        core::showNoRecordMessage();
}

void RemindersWindow::kategoriBul()
{
    markStale();
    const int cat = chosenCategory();
    if (showFiltered(Filter::category(cat)))
        tabsec();
    else
        core::showNoRecordMessage();
    // The combo is set back to the searched category whichever way the search went.
    m_kategori->setCurrentIndex(cat - 1);
}

void RemindersWindow::icerenBul()
{
    markStale();
    const QString text = m_notlar->toPlainText().trimmed();
    // The full list is read first; an empty agenda stops here with the no-record message.
    run([this] { reloadFull(); });
    if (listEmpty()) {
        refillPage();
        core::showNoRecordMessage();
        return;
    }
    if (showFiltered(Filter::textContains(text))) {
        // Loading the first match put that row's full text in the box, so the searched text is put
        // back for the next search.
        m_notlar->setPlainText(text);
        tabsec();
    } else {
        core::showNoRecordMessage();
    }
}

void RemindersWindow::sonrakiBul()
{
    // F2: the next row after the current one under m_filter whose text matches; an empty box does
    // nothing.
    const QString text = m_notlar->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    std::optional<Reminder> next;
    // The current row is copied so the pointer passed to nextMatch stays valid while the lambda
    // runs.
    const std::optional<Reminder> from = m_current;
    if (!run([&] { next = m_book.nextMatch(m_filter, from ? &*from : nullptr, text); }))
        return;
    if (!next) {
        // No further match only beeps.
        QApplication::beep();
        return;
    }
    // The match is selected in the grid, reading pages as needed, and loaded into the form.
    selectInGrid(next->rowid);
    loadRow(*next);
}

// ---------------------------------------------------------------- done

void RemindersWindow::imle()
{
    YardimciStop();
    popMenu(QStringLiteral("unutmenu4"), m_markDone);
}

void RemindersWindow::unutmenu4(int index)
{
    // Index 0 marks the current row done and 1 every undone row before today; other indexes do
    // nothing.
    if (index != 0 && index != 1)
        return;
    if (listEmpty()) {
        core::showNoRecordMessage();
        return;
    }
    if (index == 0) {
        // On the tree page an empty form and a category node are each refused with their own
        // message.
        if (m_tabs->currentIndex() == TreePage) {
            if (m_notlar->toPlainText().trimmed().isEmpty()) {
                PelkYardimci({}, QStringLiteral("Lütfen imlenecek kaydı seçin..."), QStringLiteral("16"),
                             QStringLiteral("Hata"));
                return;
            }
            if (treeCategorySelected()) {
                PelkYardimci({}, QStringLiteral("Lütfen + imini tıklayarak yapıldı olarak imlenecek kaydı seçin..."),
                             QStringLiteral("16"), QStringLiteral("Uyarı"));
                return;
            }
        }
        if (!m_current) {
            core::showNoRecordMessage();
            return;
        }
        // A row already marked done is refused.
        if (m_current->done()) {
            PelkYardimci({}, QStringLiteral("Bu kayıt zaten yapıldı olarak imlenmiş..."), QStringLiteral("48"),
                         QStringLiteral("Uyarı"));
            return;
        }
        const qint64 id = m_current->rowid;
        if (!runWrite([&] { m_book.markDone(id); }))
            return;
        std::optional<Reminder> fresh;
        // The grid and icon models show the new state; the current tree node switches to the done
        // icon when it is the marked row.
        run([&] { fresh = m_book.row(id); });
        if (fresh) {
            m_current = *fresh;
            m_gridModel->refreshRow(*fresh);
            m_iconModel->refreshRow(*fresh);
            if (QTreeWidgetItem* item = m_tree->currentItem(); item && item->data(0, kTreeRowRole).toLongLong() == id)
                item->setIcon(0, categoryIcon(kDone));
        }
        // The other pages are read again when shown.
        const int page = m_tabs->currentIndex();
        // The page being looked at keeps its updated rows and the others go stale; the done list
        // always goes stale, having gained a row. On the grid page, for example, both the icon
        // list and the tree are read again when next shown.
        m_iconFilled = m_iconFilled && page == IconPage;
        m_treeFilled = m_treeFilled && page == TreePage;
        m_doneFilled = false;
        afterChange(core::Clock::today());
        QApplication::beep();
        return;
    }
    const QString q = QStringLiteral("Bugüne kadar (Bugün hariç) yapılmamış olan tüm işleriniz yapıldı olarak "
                                     "imlenecektir.")
                      + kCr + kCr + QStringLiteral("Devam etmek istediğinize emin misiniz ?...");
    if (core::askToDestroy(q, QStringLiteral("Onayla")) != core::Answer::Yes)
        return;
    const QDate today = core::Clock::today();
    int count = 0;
    // Counting comes after confirmation and before writing, so nothing is written when there is
    // nothing to mark.
    if (!run([&] { count = m_book.pastUndoneCount(today); }))
        return;
    if (count == 0) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Bugüne kadar yapılmamış işiniz yok..."),
                     QStringLiteral("16"), QStringLiteral("Uyarı"));
        return;
    }
    if (!runWrite([&] { m_book.markPastDone(today); }))
        return;
    // The lists, the form and today's list are refreshed as after a deletion.
    run([this] { reloadFull(); });
    refillPage();
    afterChange(today);
    afterDeletionReset();
    PelkYardimci(QStringLiteral("Congratulate"),
                 QStringLiteral("Bugüne kadar yapılmayan tüm işleriniz yapıldı olarak imlendi. Bu işleri yapılan "
                                "işler bölümünde görebilir, dilediğiniz zaman silebilirsiniz."),
                 QStringLiteral("64"), QStringLiteral("İşlem tamam"));
}

// ---------------------------------------------------------------- other commands

void RemindersWindow::tumu()
{
    YardimciStop();
    // The full list is shown again and the text cleared for a new entry.
    markStale();
    run([this] { reloadFull(); });
    refillPage();
    clearForm();
    m_notlar->setFocus();
}

void RemindersWindow::yeni()
{
    YardimciStop();
    markStale();
    // The form is reset to today before the lists are read again, and the holidays page follows
    // the new date.
    yenikayit();
    run([this] { reloadFull(); });
    refillPage();
    if (m_tabs->currentIndex() == HolidayPage)
        m_holidays->listele(m_month->selectedDate());
    m_notlar->setFocus();
}

void RemindersWindow::kategoriTanimla()
{
    // An open dialog is raised instead of opening a second one.
    if (m_categoryDialog) {
        m_categoryDialog->raise();
        m_categoryDialog->activateWindow();
        return;
    }
    auto* dialog = new CategoryDialog(m_book, chosenCategory(), this);
    dialog->setWindowFlag(Qt::Dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // After a rename the combo is rebuilt, the form reset and the tree, whose nodes carry category
    // names, marked stale.
    connect(dialog, &CategoryDialog::renamed, this, [this] {
        kategoriimaj();
        yenikayit();
        m_treeFilled = false;
    });
    m_categoryDialog = dialog;
    dialog->show();
    dialog->activateWindow();
}

// ---------------------------------------------------------------- calendar files

namespace {
const QString kCalendarFilter = QStringLiteral("iCalendar dosyaları (*.ics *.ical *.icalendar);;Tüm dosyalar (*)");
} // namespace

Filter RemindersWindow::shownFilter() const
{
    // An export takes what the shown page lists: the tree's base listing, the done rows of the
    // listing, or m_filter for the grid, the icon list and the holidays page.
    switch (m_tabs->currentIndex()) {
    case TreePage:
        return leaveOutDone() ? m_listing.and_(Filter::notDone()) : m_listing;
    case DonePage:
        return m_listing.and_(Filter::done());
    default:
        return m_filter;
    }
}

void RemindersWindow::disaAktar()
{
    const Filter shown = shownFilter();
    bool any = false;
    // Rows are checked for before asking for a file, so an empty listing never opens the file
    // dialog.
    if (!run([&] { any = m_book.any(shown); }))
        return;
    if (!any) {
        core::showNoRecordMessage();
        return;
    }
    const QString path = gui::chooseExportFile(this, QStringLiteral("iCalendar olarak dışa aktar"),
                                               core::Paths::homeDir(), kCalendarFilter, QStringLiteral(".ics"));
    if (path.isEmpty())
        return;
    int written = 0;
    if (!run([&] {
            // WaitCursor is scoped inside the action, so it ends even when the export throws.
            const gui::WaitCursor busy;
            written = exportICalendar(m_book, shown, path, alarmsOn());
        }))
        return;
    PelkYardimci(QStringLiteral("Congratulate"),
                 QStringLiteral("%1 hatırlatılacak iş %2 dosyasına yazıldı.").arg(written).arg(QFileInfo(path).fileName()),
                 QStringLiteral("64"), QStringLiteral("İşlem tamam"));
}

void RemindersWindow::iceAktar()
{
    const QString path = gui::dialogs().openFileName(this, QStringLiteral("iCalendar içe aktar"),
                                                     core::Paths::homeDir(), kCalendarFilter);
    if (path.isEmpty())
        return;
    CalendarSurvey survey;
    if (!run([&] {
            const gui::WaitCursor busy;
            // The survey tells whether the file has recurring entries; only then is a period asked
            // for.
            survey = surveyICalendar(path);
        }))
        return;
    ImportRequest request;
    // The default period runs from today to a year on.
    request.from = core::Clock::today();
    request.to = request.from.addYears(1);
    request.allDayTime = allDayTime();
    if (survey.recurring) {
        const auto chosen = ICalendarPeriodDialog::ask(this, {request.from, request.to});
        if (!chosen)
            return;
        request.from = chosen->from;
        request.to = chosen->to;
    }
    // Called by the importer with the problem lines and the count of good ones; it lifts the wait
    // cursor for the question and sets it back afterwards.
    const auto goOn = [](const QList<core::LineProblem>& problems, qint64 good) {
        QApplication::restoreOverrideCursor();
        const bool yes = core::askToSkipBadLines(problems, good, QStringLiteral("iCalendar içe aktar"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return yes;
    };
    ImportResult result;
    // The lists follow through remindersChanged once the rows are committed.
    if (!run([&] {
            const gui::WaitCursor busy;
            result = importICalendar(m_book.database(), path, request, goOn);
        }))
        return;
    // A stopped import shows no summary.
    if (result.stopped)
        return;
    // For example, 10 items that gave 14 rows, with 2 already present and 1 skipped, produce three
    // sentences.
    QString text = QStringLiteral("%1 etkinlik ve görevden %2 hatırlatılacak iş alındı.").arg(result.items).arg(result.rows);
    if (result.already > 0)
        text += QStringLiteral(" %1 hatırlatılacak iş ajandada zaten vardı.").arg(result.already);
    if (result.skipped > 0)
        text += QStringLiteral(" İptal edilmiş ya da seçilen dönemin dışında kalan %1 kayıt alınmadı.").arg(result.skipped);
    PelkYardimci(QStringLiteral("Congratulate"), text, QStringLiteral("64"), QStringLiteral("İşlem tamam"));
}

void RemindersWindow::popMenu(const QString& menu, QWidget* under)
{
    // A chooser answers with an index; a negative index means nothing was chosen, and any other is
    // dispatched as if that menu item had been picked.
    if (menuChooser()) {
        const int index = menuChooser()(menu);
        if (index >= 0)
            gui::ContextMenus::instance().dispatch(menu, index);
        return;
    }
    // Otherwise the menu pops up just below the widget's bottom-left corner.
    gui::ContextMenus::instance().popup(menu, under->mapToGlobal(QPoint(0, under->height())), this);
}

// ---------------------------------------------------------------- events

void RemindersWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show moves the frame and sets the focus.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The window opens in the top left corner of the working area.
    if (QWidget* frame = parentWidget())
        frame->move(0, 0);
    // Deferred to the event loop so that the focus lands after the show has finished.
    QTimer::singleShot(0, this, [this] { m_notlar->setFocus(); });
}

void RemindersWindow::closeEvent(QCloseEvent* e)
{
    // closeWithEffect may refuse, and the ignored event keeps the window open.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    // The clock, the category dialog and the registration are released only on a close that goes
    // ahead.
    m_clock->stop();
    if (m_categoryDialog)
        m_categoryDialog->close();
    m_registration.release();
    QWidget::closeEvent(e);
}

bool RemindersWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // F2, F3 and F4 act only in the text box and only without modifiers.
        if (o == m_notlar && k->modifiers() == Qt::NoModifier) {
            if (k->key() == Qt::Key_F2) {
                sonrakiBul();
                return true;
            }
            if (k->key() == Qt::Key_F3) {
                tamBul();
                return true;
            }
            if (k->key() == Qt::Key_F4) {
                icerenBul();
                return true;
            }
        }
        // Enter in the time picker, or in its inner line edit, puts in the current clock time.
        if (enter && (o == m_saat || o->parent() == m_saat)) {
            m_saat->setTime(core::Clock::time());
            return true;
        }
        // Delete in the lists and the tree asks to delete; the grid has its own deleteRequested.
        if (k->key() == Qt::Key_Delete && (o == m_iconList || o == m_tree || o == m_doneList)) {
            sil();
            return true;
        }
    } else if (e->type() == QEvent::FocusIn && (o == m_rutinay || o == m_hatzaman)) {
        m_periodic->setChecked(true);
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::reminders
