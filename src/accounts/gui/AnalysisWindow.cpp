/*
 * Builds the two analysis windows and fills their month-by-column label cells from analysis
 * figures. The unit window has one grid, with an item or group choice for expenses or incomes, or
 * the trade profits. The income-expense window has three grids: expenses, incomes and profit. A
 * run goes hesapla, compute, showCells, showChart: compute builds the grids for the chosen year
 * and keeps them in m_grids with the filter used, and showCells writes the texts and totals, then
 * hands the grid in view to the chart. Any change of year, tab, option, list box or trade check
 * calls clearCells, which empties the cells and resets m_computed, so printing is refused until a
 * new calculation. Agenda events either recompute the figures or refill the lists. Windows open
 * through a registered factory, and a copy opens offset from the window that made it.
 */
#include "accounts/gui/AnalysisWindow.h"

#include "accounts/Ledger.h"
#include "accounts/gui/AnalysisChart.h"
#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/gui/Effects.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace ajanda::accounts {

using namespace analysis;

namespace {

// The year box lists these years in order, so a year's index is the year minus kFirstYear; for
// example, 2024 is index 34.
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;
// 200 twips at 15 twips a pixel.
constexpr int kCopyOffset = 13;

// Marks the list box that the checked option will read from.
const QString kChosenStyle = QStringLiteral("QComboBox { color: white; background-color: red; }");

// With the ChoosePrinter setting off, printing goes to the default QPrinter without a dialog; with
// it on, cancelling the dialog stops the print.
bool defaultPrinterSetup(QPrinter& printer)
{
    if (!core::Settings().isOn(core::keys::ChoosePrinter))
        return true;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

// Kept in a function static so that setPrinterSetup can replace the printer step for every window
// at once.
AnalysisWindow::PrinterSetup& printerSetup()
{
    static AnalysisWindow::PrinterSetup s = defaultPrinterSetup;
    return s;
}

// Shows the wait cursor for as long as the object lives, so the cursor is restored however compute
// is left.
class WaitPointer {
public:
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Returns the MDI frame when the window sits in one, else the window itself; moves are made on the
// frame so the whole framed window is placed.
QWidget* frameOf(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    return w;
}

// Returns the first column of every row. A database that is not open gives an empty list, so the
// boxes simply stay empty.
QStringList readList(const QString& sql)
{
    QStringList out;
    const db::Database& db = core::app().jetDatabase;
    if (!db.isOpen())
        return out;
    db::Statement st = db.prepare(sql);
    while (st.next())
        out << st.value(0).toString();
    return out;
}

} // namespace

QString AnalysisWindow::registryName(Kind kind)
{
    return QString::fromLatin1(kind == Kind::Unit ? UnitName : IncomeExpenseName);
}

// Returns the previous setup so a caller can put it back; an empty function restores the
// dialog-based default.
AnalysisWindow::PrinterSetup AnalysisWindow::setPrinterSetup(PrinterSetup setup)
{
    PrinterSetup old = std::move(printerSetup());
    printerSetup() = setup ? std::move(setup) : PrinterSetup(defaultPrinterSetup);
    return old;
}

// Registers once per kind; later calls find the factory already there and do nothing.
void AnalysisWindow::registerFactory(Kind kind)
{
    if (gui::hasWindowFactory(registryName(kind)))
        return;
    gui::registerWindowFactory(registryName(kind), [kind] { return static_cast<QWidget*>(new AnalysisWindow(kind)); });
}

QWidget* AnalysisWindow::open(Kind kind, bool fromAccounts)
{
    registerFactory(kind);
    // Opening goes through openWindowGuarded with the AuthorityOpenFile1 key; the callback runs
    // PelkYardimci only when the accounts window asked for the opening.
    return gui::openWindowGuarded(&core::keys::AuthorityOpenFile1, registryName(kind), 0, [fromAccounts](QWidget*) {
        if (fromAccounts)
            core::PelkYardimci(QStringLiteral("Read"), {});
    });
}

AnalysisWindow::AnalysisWindow(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(registryName(kind));
    setWindowTitle(kind == Kind::Unit ? QStringLiteral("Birim gelir-gider analizi")
                                      : QStringLiteral("Gelir - gider analizi"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
    m_registration.openCopy(registryName(kind), this);

    core::AgendaEvents& ev = core::events();
    connect(&ev, &core::AgendaEvents::expensesChanged, this, &AnalysisWindow::giddegistir);
    connect(&ev, &core::AgendaEvents::expenseItemsChanged, this, &AnalysisWindow::giddegistir);
    // A unit window reacts by tab: expense changes refill the expense lists, income changes refill
    // the income lists, and stock changes recompute the trade tab. Each slot checks the tab
    // itself.
    if (kind == Kind::Unit) {
        connect(&ev, &core::AgendaEvents::incomesChanged, this, &AnalysisWindow::geldegistir);
        connect(&ev, &core::AgendaEvents::incomeItemsChanged, this, &AnalysisWindow::geldegistir);
        connect(&ev, &core::AgendaEvents::stockChanged, this, &AnalysisWindow::hesap3);
    } else {
        // Incomes and trade profits are in this window's figures too.
        connect(&ev, &core::AgendaEvents::incomesChanged, this, &AnalysisWindow::giddegistir);
        connect(&ev, &core::AgendaEvents::incomeItemsChanged, this, &AnalysisWindow::giddegistir);
        connect(&ev, &core::AgendaEvents::stockChanged, this, &AnalysisWindow::giddegistir);
    }
}

AnalysisWindow::~AnalysisWindow() = default;

// ---------------------------------------------------------------- layout

QWidget* AnalysisWindow::buildGrid(int g, const std::array<QString, 4>& names, const QString& totalCaption)
{
    // Lays out a header row of column captions, twelve month rows and a bold total row in row
    // kMonths + 1. Cells are named by the column prefix plus the month number, for example gider1
    // to gider12, or prefix plus "top" for the totals, which buildUi may rename. Each label is
    // kept in m_cells[g][m][c], and that is the only way showCells and clearCells reach it.
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(12);
    for (int c = 0; c < kColumns; ++c) {
        auto* head = new QLabel(columnCaption(c), page);
        head->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = head->font();
        f.setBold(true);
        head->setFont(f);
        grid->addWidget(head, 0, c + 1);
    }
    for (int m = 0; m <= kMonths; ++m) {
        auto* caption = new QLabel(m < kMonths ? monthCaption(m) : totalCaption, page);
        if (m == kMonths) {
            QFont f = caption->font();
            f.setBold(true);
            caption->setFont(f);
        }
        grid->addWidget(caption, m + 1, 0);
        for (int c = 0; c < kColumns; ++c) {
            auto* l = new QLabel(page);
            l->setObjectName(m < kMonths ? names[size_t(c)] + QString::number(m + 1)
                                         : names[size_t(c)] + QStringLiteral("top"));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(c == TL ? 110 : 80);
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // The accessible name joins the month and the unit, for example "Ocak TL", because the
            // label has no caption of its own.
            l->setAccessibleName(caption->text().remove(QLatin1Char(':')).trimmed() + QLatin1Char(' ')
                                 + columnCaption(c));
            grid->addWidget(l, m + 1, c + 1);
            m_cells[size_t(g)][size_t(m)][size_t(c)] = l;
        }
    }
    // The stretch after the last column keeps the cells packed to the left.
    grid->setColumnStretch(kColumns + 1, 1);
    return page;
}

void AnalysisWindow::buildUi()
{
    const bool unit = m_kind == Kind::Unit;

    m_year = new QComboBox(this);
    // 111 entries, 1990 to 2100, in order; setYear depends on this order.
    for (int y = kFirstYear; y <= kLastYear; ++y)
        m_year->addItem(QString::number(y));
    QLabel* yearCaption = gui::labelledField(QStringLiteral("Analiz yapılacak yı&l :"), m_year,
                                             {.name = "yil", .accessibleName = QStringLiteral("Analiz yapılacak yıl"),
                                              .toolTip = QStringLiteral("Analiz yapılacak yıl")});
    // Opens on the current year, clamped into the box's range.
    setYear(core::Clock::today().year());
    // The filter catches Enter in the year box; see eventFilter.
    m_year->installEventFilter(this);

    m_hesapla = gui::commandButton(QStringLiteral("&Hesapla"), "hesapla", this,
                                   QStringLiteral("Seçili yıl için hesaplamayı başlatır"));
    m_yazdir = gui::commandButton(QStringLiteral("&Yazdır"), "yazdir", this,
                                  QStringLiteral("Analiz sonuçlarını yazıcıya gönderir"));
    m_yeni = gui::commandButton(QStringLiteral("Yeni a&naliz"), "yenianaliz", this,
                                QStringLiteral("Yeni analiz ekranı açmak için tıklayın"));
    m_kapat = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this, QStringLiteral("Pencereyi kapatın"));
    connect(m_hesapla, &QPushButton::clicked, this, &AnalysisWindow::hesapla);
    connect(m_yazdir, &QPushButton::clicked, this, &AnalysisWindow::yazdir);
    connect(m_yeni, &QPushButton::clicked, this, &AnalysisWindow::yeniAnaliz);
    connect(m_kapat, &QPushButton::clicked, this, &QWidget::close);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("sekme"));
    m_tabs->setAccessibleName(QStringLiteral("Analiz türü"));
    m_tabs->setDrawBase(true);
    m_stack = new QStackedWidget(this);
    if (unit) {
        m_tabs->addTab(QStringLiteral("Gid&erlerim"));
        m_tabs->addTab(QStringLiteral("G&elirlerim"));
        m_tabs->addTab(QStringLiteral("Döviz v&e mal alışveriş karlarım"));
        m_tabs->setTabToolTip(0, QStringLiteral("Yaptığınız giderler"));
        m_tabs->setTabToolTip(1, QStringLiteral("Elde ettiğiniz gelirler"));
        m_tabs->setTabToolTip(2, QStringLiteral("Döviz ve mal alışverişlerinden elde ettiğiniz karlar"));
        for (int i = 0; i < 3; ++i)
            m_tabs->setTabData(i, QStringLiteral("key%1").arg(i + 1));
        m_stack->addWidget(buildGrid(0, {QStringLiteral("gider"), QStringLiteral("gidhas"), QStringLiteral("gidusd"),
                                         QStringLiteral("giddm")},
                                     QStringLiteral("TOPLAM :")));

        m_options = new QWidget(this);
        m_byItem = new QRadioButton(m_options);
        m_byGroup = new QRadioButton(m_options);
        m_all = new QRadioButton(QStringLiteral("&Tümü"), m_options);
        m_byItem->setObjectName(QStringLiteral("secenekad"));
        m_byGroup->setObjectName(QStringLiteral("secenekgrup"));
        m_all->setObjectName(QStringLiteral("secenektumu"));
        // The item option is checked at the start, matching the Scope::Item that filter falls back
        // to.
        m_byItem->setChecked(true);
        auto* group = new QButtonGroup(m_options);
        for (QRadioButton* b : {m_byItem, m_byGroup, m_all}) {
            group->addButton(b);
            // Only the button being turned on reacts, so one switch within the group runs
            // onOptionChanged once, not twice.
            connect(b, &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    onOptionChanged();
            });
        }
        m_item = new QComboBox(m_options);
        m_itemCaption = gui::labelledField(QString(), m_item, {.name = "ad"});
        m_group = new QComboBox(m_options);
        m_groupCaption = gui::labelledField(QString(), m_group, {.name = "grup"});
        for (QComboBox* b : {m_item, m_group}) {
            b->setMinimumContentsLength(16);
            b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            // While fillItems or fillGroups rebuild a box, m_filling is set so the refill's own
            // index changes do not clear the cells; a user's choice does clear them.
            connect(b, &QComboBox::currentIndexChanged, this, [this] {
                if (!m_filling)
                    clearCells();
            });
        }
        auto* options = new QGridLayout(m_options);
        options->setContentsMargins(0, 0, 0, 0);
        options->addWidget(m_byItem, 0, 0);
        options->addWidget(m_itemCaption, 0, 1);
        options->addWidget(m_item, 0, 2);
        options->addWidget(m_byGroup, 1, 0);
        options->addWidget(m_groupCaption, 1, 1);
        options->addWidget(m_group, 1, 2);
        options->addWidget(m_all, 2, 0);
        options->setColumnStretch(3, 1);
    } else {
        m_tabs->addTab(QStringLiteral("Giderler"));
        m_tabs->addTab(QStringLiteral("Gelirler"));
        m_tabs->addTab(QStringLiteral("Kar"));
        m_tabs->setTabToolTip(0, QStringLiteral("Seçili yıl içerisinde yaptığınız giderler"));
        m_tabs->setTabToolTip(1, QStringLiteral("Seçili yıl içerisinde elde ettiğiniz gelirler"));
        m_tabs->setTabToolTip(2, QStringLiteral("Seçili yıl içerisinde elde ettiğiniz net kar toplamları"));
        m_stack->addWidget(buildGrid(0, {QStringLiteral("gider"), QStringLiteral("gidhas"), QStringLiteral("gidusd"),
                                         QStringLiteral("giddm")},
                                     QStringLiteral("GİDERLER :")));
        m_stack->addWidget(buildGrid(1, {QStringLiteral("kar"), QStringLiteral("karhas"), QStringLiteral("karusd"),
                                         QStringLiteral("kardm")},
                                     QStringLiteral("GELİRLER :")));
        m_stack->addWidget(buildGrid(2, {QStringLiteral("netkar"), QStringLiteral("netkarhas"),
                                         QStringLiteral("netkarusd"), QStringLiteral("netkardm")},
                                     QStringLiteral("KAR :")));
        // The totals carry the names of the earlier versions.
        const char* totals[3][4] = {{"gidertop", "giderhastop", "giderusdtop", "giderdmtop"},
                                    {"kartop", "karhastop", "karusdtop", "kardmtop"},
                                    {"netkartop", "netkarhastop", "netkarusdtop", "netkardmtop"}};
        // Renames the three total rows over buildGrid's names; for example, grid 0 column 1
        // becomes giderhastop instead of gidhastop.
        for (int g = 0; g < 3; ++g)
            for (int c = 0; c < kColumns; ++c)
                m_cells[size_t(g)][kMonths][size_t(c)]->setObjectName(QLatin1String(totals[g][c]));
        m_trade = new QCheckBox(QStringLiteral("&Mal alışverişleri"), this);
        m_trade->setObjectName(QStringLiteral("malalis"));
        m_trade->setToolTip(QStringLiteral("Gelirlere, döviz ve mal alışverişlerindeki kar veya zararları ekle/ekleme"));
        // The incomes change with it: the figures shown no longer hold.
        connect(m_trade, &QCheckBox::toggled, this, [this] { clearCells(); });
    }
    // The unit window's single total row gets the same names as the income-expense window's
    // expense grid.
    if (unit) {
        const char* totals[4] = {"gidertop", "giderhastop", "giderusdtop", "giderdmtop"};
        for (int c = 0; c < kColumns; ++c)
            m_cells[0][kMonths][size_t(c)]->setObjectName(QLatin1String(totals[c]));
    }

    m_chart = new AnalysisChart(this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ilerleme"));
    m_progress->setAccessibleName(QStringLiteral("Hesaplama ilerlemesi"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);
    // Shown only while compute runs.
    m_progress->hide();

    // Arrangement: year (and the trade box) over the tabs and options, the
    // commands at the right; the grid, then the chart below it.
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(yearCaption);
    yearRow->addWidget(m_year);
    if (m_trade)
        yearRow->addWidget(m_trade);
    yearRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(yearRow);
    left->addWidget(m_tabs);
    if (m_options)
        left->addWidget(m_options);
    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {m_hesapla, m_yazdir, m_yeni, m_kapat})
        commands->addWidget(b);
    commands->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(commands);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    root->addLayout(top);
    root->addWidget(m_stack);
    root->addWidget(m_chart, 1);
    root->addWidget(m_progress);

    // Tab order follows the layout: year, trade box, tabs, options and
    // boxes, commands, chart unit.
    QList<QWidget*> order{m_year};
    if (m_trade)
        order << m_trade;
    order << m_tabs;
    if (unit)
        order << m_byItem << m_item << m_byGroup << m_group << m_all;
    order << m_hesapla << m_yazdir << m_yeni << m_kapat << m_chart->columnBox();
    // Chains each widget to the next in the list; widgets not listed keep Qt's default order.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // A new year makes the shown figures stale.
    connect(m_year, &QComboBox::currentIndexChanged, this, [this] { clearCells(); });
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { onTabChanged(); });
    connect(m_chart->columnBox(), &QComboBox::currentIndexChanged, this, [this] { showChart(); });
    // The first onTabChanged sets the option texts and fills both boxes from the database; it runs
    // through runAction like the other database-reading slots.
    if (unit) {
        gui::runAction([this] {
            onTabChanged();
        });
    }
    // The window starts empty with m_computed false, so Yazdır asks for a calculation first.
    clearCells();
}

// ---------------------------------------------------------------- state

int AnalysisWindow::year() const { return m_year->currentText().toInt(); }

// Years outside the box are clamped: 1985 selects 1990, and 2150 selects 2100.
void AnalysisWindow::setYear(int year)
{
    year = std::clamp(year, kFirstYear, kLastYear);
    m_year->setCurrentIndex(year - kFirstYear);
}

// The unit window has only grid 0; the income-expense window shows its tab's grid, or 0 when no
// tab is current.
int AnalysisWindow::gridInView() const { return m_kind == Kind::Unit ? 0 : std::max(0, m_tabs->currentIndex()); }

// Tab indexes 0, 1 and 2 are expenses, incomes and trade; any other index reads as expenses.
UnitTab AnalysisWindow::unitTab() const
{
    switch (m_tabs->currentIndex()) {
    case 1: return UnitTab::Incomes;
    case 2: return UnitTab::Trade;
    default: return UnitTab::Expenses;
    }
}

// The kind check comes first, so the option buttons and boxes, which only a unit window builds,
// are never read on the other kind. A box with nothing chosen gives an empty name.
Filter AnalysisWindow::filter() const
{
    if (m_kind != Kind::Unit || unitTab() == UnitTab::Trade || m_all->isChecked())
        return {Scope::All, {}};
    if (m_byGroup->isChecked())
        return {Scope::Group, m_group->currentText()};
    return {Scope::Item, m_item->currentText()};
}

// Out-of-range indexes give nullptr; month kMonths is the total row.
QLabel* AnalysisWindow::cell(int g, int month, int column) const
{
    if (g < 0 || g > 2 || month < 0 || month > kMonths || column < 0 || column >= kColumns)
        return nullptr;
    return m_cells[size_t(g)][size_t(month)][size_t(column)];
}

// Every change that makes the shown figures stale ends here. m_computed false is what makes yazdir
// refuse, and m_hasFigures false keeps the chart empty.
void AnalysisWindow::clearCells()
{
    m_computed = false;
    m_hasFigures = false;
    m_grids = {};
    // Null entries are skipped, because a unit window only fills grid 0.
    for (auto& g : m_cells)
        for (auto& row : g)
            for (QLabel* l : row)
                if (l)
                    l->clear();
    m_chart->clear();
}

void AnalysisWindow::showCells()
{
    const int grids = m_kind == Kind::Unit ? 1 : 3;
    for (int g = 0; g < grids; ++g) {
        // Empty cells in the unit grid follow its tab's style. In the income-expense window the
        // incomes grid shows them plain and the other two as decimals.
        EmptyStyle empty = EmptyStyle::Decimal;
        if (m_kind == Kind::Unit)
            empty = unitEmptyStyle(unitTab());
        else if (g == 1)
            empty = EmptyStyle::Plain;
        const auto sums = totals(m_grids[size_t(g)]);
        for (int c = 0; c < kColumns; ++c) {
            for (int m = 0; m < kMonths; ++m)
                m_cells[size_t(g)][size_t(m)][size_t(c)]->setText(cellText(c, m_grids[size_t(g)].at(m, c), empty));
            // Row kMonths carries each column's total from totals().
            m_cells[size_t(g)][kMonths][size_t(c)]->setText(totalText(c, sums[size_t(c)]));
        }
    }
    // Set only here, so the chart has figures only between a computation and the next clearCells.
    m_hasFigures = true;
    showChart();
}

void AnalysisWindow::showChart()
{
    if (!m_hasFigures) {
        m_chart->clear();
        return;
    }
    m_chart->setGrid(m_grids[size_t(gridInView())]);
}

void AnalysisWindow::onTabChanged()
{
    if (m_kind == Kind::IncomeExpense) {
        // Switching tabs leaves the cells as they are.
        m_stack->setCurrentIndex(gridInView());
        // The chart follows the grid now in view, or stays empty when nothing is computed.
        showChart();
        return;
    }
    // On a unit window a tab change relabels the options for expenses or incomes, or hides them
    // for trade. It always clears the figures, because the one grid belongs to the earlier tab.
    const UnitTab tab = unitTab();
    const bool trade = tab == UnitTab::Trade;
    m_options->setVisible(!trade);
    if (!trade) {
        const bool income = tab == UnitTab::Incomes;
        m_byItem->setText(income ? QStringLiteral("Gelir &Adları") : QStringLiteral("Gider &Adları"));
        m_byGroup->setText(income ? QStringLiteral("Gelir &Grupları") : QStringLiteral("Gider &Grupları"));
        m_byItem->setToolTip(income ? QStringLiteral("Analizi gelir adına göre yapmak için burayı tıklayın")
                                    : QStringLiteral("Analizi gider adına göre yapmak için burayı tıklayın"));
        m_byGroup->setToolTip(income ? QStringLiteral("Analizi gelir grubuna göre yapmak için burayı tıklayın")
                                     : QStringLiteral("Analizi gider grubuna göre yapmak için burayı tıklayın"));
        m_itemCaption->setText(income ? QStringLiteral("Gelir adı :") : QStringLiteral("Gider adı :"));
        m_groupCaption->setText(income ? QStringLiteral("Gelir grubu :") : QStringLiteral("Gider grubu :"));
        m_item->setAccessibleName(income ? QStringLiteral("Gelir adı") : QStringLiteral("Gider adı"));
        m_group->setAccessibleName(income ? QStringLiteral("Gelir grubu") : QStringLiteral("Gider grubu"));
        m_item->setToolTip(income ? QStringLiteral("Analizi yapılacak gelir adı")
                                  : QStringLiteral("Analizi yapılacak gider adı"));
        m_group->setToolTip(income ? QStringLiteral("Analizi yapılacak gelir grupları")
                                   : QStringLiteral("Analizi yapılacak gider grupları"));
        // fillItems(false) drops the item choice because the list now holds the other side's
        // names; fillGroups keeps the group text if the new list has it.
        fillItems(false);
        fillGroups();
        colourChoice();
    }
    clearCells();
}

void AnalysisWindow::onOptionChanged()
{
    // The figures shown were computed for another choice: a printout would
    // put the new choice's heading over them.
    colourChoice();
    clearCells();
}

void AnalysisWindow::colourChoice()
{
    if (m_kind != Kind::Unit)
        return;
    m_item->setStyleSheet(m_byItem->isChecked() ? kChosenStyle : QString());
    m_group->setStyleSheet(m_byGroup->isChecked() ? kChosenStyle : QString());
}

void AnalysisWindow::fillItems(bool keepShown)
{
    const bool income = unitTab() == UnitTab::Incomes;
    const LedgerKind& k = income ? LedgerKind::incomes() : LedgerKind::expenses();
    const QString shown = m_item->currentText();
    m_filling = true;
    m_item->clear();
    // The item table and its name column share one name, itemField, so this reads every stored
    // name in alphabetical order.
    m_item->addItems(readList(QStringLiteral("SELECT %1 FROM %1 ORDER BY %1").arg(k.itemField)));
    // Nothing is chosen until the user chooses (or a refill keeps it).
    m_item->setCurrentIndex(keepShown && !shown.isEmpty() ? m_item->findText(shown) : -1);
    m_filling = false;
}

void AnalysisWindow::fillGroups()
{
    const bool income = unitTab() == UnitTab::Incomes;
    const LedgerKind& k = income ? LedgerKind::incomes() : LedgerKind::expenses();
    const QString shown = m_group->currentText();
    m_filling = true;
    m_group->clear();
    // Distinct, non-null groups from the item table; for example, items with groups A, A, B and
    // null give A and B.
    m_group->addItems(readList(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                                   .arg(k.groupField, k.itemField)));
    // Keeps the shown group while it is still in the list; otherwise findText gives -1 and nothing
    // is chosen.
    m_group->setCurrentIndex(shown.isEmpty() ? -1 : m_group->findText(shown));
    m_filling = false;
    // A refilled group list empties the cells.
    clearCells();
}

// ---------------------------------------------------------------- computing

bool AnalysisWindow::checkChoice()
{
    // Only a unit window on its expense or income tab needs a choice; every other case passes.
    if (m_kind != Kind::Unit || unitTab() == UnitTab::Trade)
        return true;
    const bool income = unitTab() == UnitTab::Incomes;
    const LedgerKind& k = income ? LedgerKind::incomes() : LedgerKind::expenses();
    const db::Database& db = core::app().jetDatabase;
    // Checks run in order: no names stored at all, then the group option with no group, then the
    // item option with no item. Only the first failure is told, and focus goes to the box that
    // needs filling.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(k.itemField)).toInt() == 0) {
        core::PelkYardimci(QStringLiteral("Decline"),
                           income ? QStringLiteral("Kaydedilmiş gelir adı yok...")
                                  : QStringLiteral("Kaydedilmiş gider adı yok..."),
                           QStringLiteral("48"), QStringLiteral("Hata"));
        return false;
    }
    if (m_byGroup->isChecked() && m_group->currentIndex() < 0) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           income ? QStringLiteral("Lütfen gelir grubunu seçin...")
                                  : QStringLiteral("Lütfen gider grubunu seçin..."),
                           QStringLiteral("48"), QStringLiteral("Hata"));
        m_group->setFocus();
        return false;
    }
    if (m_byItem->isChecked() && m_item->currentIndex() < 0) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           income ? QStringLiteral("Lütfen gelir adını seçin...")
                                  : QStringLiteral("Lütfen gider adını seçin..."),
                           QStringLiteral("48"), QStringLiteral("Hata"));
        m_item->setFocus();
        return false;
    }
    return true;
}

bool AnalysisWindow::compute(bool withMessages)
{
    // With withMessages false, as in the event-driven recomputes, checkChoice is skipped and the
    // computation uses whatever filter() returns.
    if (withMessages && !checkChoice())
        return false;
    const db::Database& db = core::app().jetDatabase;
    const int y = year();
    WaitPointer wait;
    m_progress->setValue(0);
    m_progress->show();
    // Grids this kind does not compute stay default-constructed.
    std::array<Grid, 3> grids{};
    if (m_kind == Kind::IncomeExpense) {
        const bool trade = m_trade->isChecked();
        m_progress->setRange(0, 193);
        grids[0] = monthSums(db, Side::Expenses, y);
        m_progress->setValue(48);
        grids[1] = monthSums(db, Side::Incomes, y);
        m_progress->setValue(96);
        // With the trade box checked, trade profits are added to the incomes grid before the
        // profit grid is made from incomes and expenses.
        if (trade)
            grids[1] = added(grids[1], tradeProfits(db, y));
        m_progress->setValue(192);
        grids[2] = profit(grids[1], grids[0]);
    } else if (unitTab() == UnitTab::Trade) {
        m_progress->setRange(0, 98);
        grids[0] = tradeProfits(db, y);
    } else {
        m_progress->setRange(0, 49);
        grids[0] = monthSums(db, unitTab() == UnitTab::Incomes ? Side::Incomes : Side::Expenses, y, filter());
    }
    // The bar is filled to the end whatever range the branch set.
    m_progress->setValue(m_progress->maximum());
    m_grids = grids;
    // Kept with the grids so printLines describes the figures actually computed, not the boxes'
    // current state.
    m_computedFilter = filter();
    showCells();
    m_progress->hide();
    return true;
}

void AnalysisWindow::hesapla()
{
    // m_computed becomes true only after a successful hesapla, and the beep marks its end.
    gui::runAction([this] {
        if (!compute(true))
            return;
        m_computed = true;
        QApplication::beep();
    });
}

void AnalysisWindow::giddegistir()
{
    gui::runAction([this] {
        if (m_kind == Kind::IncomeExpense) {
            // The figures follow every change at once.
            m_computed = compute(false);
            return;
        }
        // A unit window only refills its lists, and only while its expense tab shows; fillGroups
        // then also clears the figures.
        if (unitTab() != UnitTab::Expenses)
            return;
        fillItems(true);
        fillGroups();
        colourChoice();
    });
}

void AnalysisWindow::geldegistir()
{
    // Income changes matter to a unit window only while its income tab shows.
    if (m_kind != Kind::Unit || unitTab() != UnitTab::Incomes)
        return;
    gui::runAction([this] {
        fillItems(true);
        fillGroups();
        colourChoice();
    });
}

void AnalysisWindow::hesap3()
{
    if (m_kind != Kind::Unit || unitTab() != UnitTab::Trade)
        return;
    gui::runAction([this] {
        // The month rows and the totals follow; the flag stays as it was.
        const bool before = m_computed;
        compute(false);
        m_computed = before;
    });
}

// ---------------------------------------------------------------- printing

QList<PrintLine> AnalysisWindow::printLines() const
{
    const QDate today = core::Clock::today();
    if (m_kind == Kind::IncomeExpense)
        return incomeExpenseLines({year(), today, m_grids[0], m_grids[1], m_grids[2], EmptyStyle::Plain});
    return unitLines({year(), today, unitTab(), m_computedFilter, m_grids[0]});
}

void AnalysisWindow::yazdir()
{
    // Refused unless hesapla succeeded, or an income-expense recompute ran, after the last
    // clearCells.
    if (!m_computed) {
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QStringLiteral("Lütfen önce hesapla butonuna basarak hesaplamayı başlatın..."),
                           QStringLiteral("48"), QStringLiteral("Hata"));
        return;
    }
    const core::Answer a =
        core::askQuestion(QStringLiteral("Hesaplar yazdırılacak...Devam etmek istediğinize emin misiniz ?..."),
                          QStringLiteral("Yazdırmayı onayla"));
    if (a != core::Answer::Yes)
        return;
    gui::runAction([this] {
        QPrinter printer;
        // printerSetup is either the dialog-based default or whatever setPrinterSetup installed.
        if (!printerSetup()(printer))
            return; // cancelled: nothing is printed
        printOn(printer);
    });
}

void AnalysisWindow::printOn(QPrinter& printer)
{
    const QList<PrintLine> lines = printLines();
    QPainter p;
    if (!p.begin(&printer)) {
        core::showPrinterError();
        return;
    }
    p.setFont(core::applyLabelFont());
    const double dpi = printer.resolution();
    // Twips are 1/1440 inch; at 600 dpi, the 720-twip margin is 300 device pixels.
    const auto twips = [dpi](int t) { return int(t * dpi / 1440.0); };
    const int margin = twips(720); // half an inch
    const int lineHeight = p.fontMetrics().lineSpacing();
    const int space = p.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QRect page = p.viewport();
    // y is a baseline, so the first line sits one ascent below the top margin.
    int y = margin + p.fontMetrics().ascent();
    for (const PrintLine& line : lines) {
        // A line whose baseline would pass the bottom margin starts a new page; if newPage fails,
        // the painter is ended and nothing more is drawn.
        if (y > page.height() - margin) {
            if (!printer.newPage()) {
                p.end();
                core::showPrinterError();
                return;
            }
            y = margin + p.fontMetrics().ascent();
        }
        int x = margin;
        for (const PrintPart& part : line) {
            // A long text pushes the next one on rather than under it.
            x = std::max(x, margin + twips(part.twips));
            // Example at 600 dpi: a part at 2880 twips starts at 300 + 1200 = 1500 pixels, unless
            // the text before it already ends past that point.
            p.drawText(x, y, part.text);
            x += p.fontMetrics().horizontalAdvance(part.text) + space;
        }
        y += lineHeight;
    }
    // A failure while finishing the job is reported the same way as a failure to begin.
    if (!p.end())
        core::showPrinterError();
}

// ---------------------------------------------------------------- copies

void AnalysisWindow::yeniAnaliz()
{
    // The position is read from this window's frame before the copy opens.
    const QPoint from = frameOf(this)->pos();
    registerFactory(m_kind);
    QWidget* w = gui::openAnotherWindow(registryName(m_kind));
    if (auto* copy = qobject_cast<AnalysisWindow*>(w)) {
        // The copy is marked as placed so that its showEvent does not send it to the corner, then
        // moved 13 pixels right and down from this window.
        copy->m_placed = true;
        frameOf(copy)->move(from + QPoint(kCopyOffset, kCopyOffset));
    }
}

// ---------------------------------------------------------------- events

void AnalysisWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only a window that yeniAnaliz did not place goes to the corner, and only on its first show.
    if (m_placed)
        return;
    m_placed = true;
    // The first window opens in the top left corner of the working area.
    frameOf(this)->move(0, 0);
}

void AnalysisWindow::closeEvent(QCloseEvent* e)
{
    // closeWithEffect may refuse the close; the window then stays registered and connected.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_registration.release();
    // The window is deleted after close, so agenda events are cut off here.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

void AnalysisWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool AnalysisWindow::eventFilter(QObject* o, QEvent* e)
{
    // Only Enter in the year box is taken here; every other key and widget goes on to QWidget.
    if (o == m_year && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the year box goes back to the current year.
            setYear(core::Clock::today().year());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::accounts
