/*
 * Hosts the sales, purchases and stock pages in a stack beside a list bar whose row numbers double
 * as Page values, with a hidden side column holding the rate panel and the totals panel. Rates
 * flow one way: kurdegistir reads them into the rate panel, passRates hands the panel's figures to
 * both entry pages, and panel edits reach the page in front through rateEdited. Global agenda
 * events drive refreshes, except while m_busy shows that one of this window's own pages is acting.
 * Totals are worked out only while the side column is visible.
 */
#include "trade/gui/TradeWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Messenger.h"
#include "core/gui/Effects.h"
#include "core/gui/widgets/ActionRunner.h"
#include "trade/Valuation.h"
#include "trade/gui/RatePanel.h"
#include "trade/gui/StockPage.h"
#include "trade/gui/TradePage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ajanda::trade {

namespace {

const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Stocks);

struct BarItem {
    const char* caption;
    const char* icon;
};
// Order matters: a clicked row's index goes straight to showPage and is compared with Sales,
// Purchases, Stocks and Close, so the rows must stay in the enum's order.
const BarItem kBarItems[] = {{"Sattığım mallar", "go-up"},
                             {"Aldığım mallar", "go-down"},
                             {"Stoklarım", "view-currency-list"},
                             {"Kapat", "window-close"}};

} // namespace

TradeWindow::TradeWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Mal ve döviz alışverişlerim + Stoklarım"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* barBox = new QGroupBox(QStringLiteral("İşlemler"), this);
    barBox->setObjectName(QStringLiteral("islemler"));
    m_bar = new QListWidget(barBox);
    m_bar->setObjectName(QStringLiteral("listbar"));
    m_bar->setAccessibleName(QStringLiteral("İşlemler"));
    m_bar->setViewMode(QListView::IconMode);
    m_bar->setFlow(QListView::TopToBottom);
    m_bar->setMovement(QListView::Static);
    m_bar->setIconSize(QSize(32, 32));
    m_bar->setWrapping(false);
    m_bar->setSpacing(6);
    m_bar->setWordWrap(true);
    m_bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bar->setFixedWidth(120);
    for (const BarItem& b : kBarItems) {
        auto* item = new QListWidgetItem(QIcon::fromTheme(QString::fromLatin1(b.icon)), QString::fromUtf8(b.caption), m_bar);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setSizeHint(QSize(104, 64));
    }
    auto* bl = new QVBoxLayout(barBox);
    bl->addWidget(m_bar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    m_sales = new TradePage(TradeKind::sales(), m_pages);
    m_purchases = new TradePage(TradeKind::purchases(), m_pages);
    m_stocks = new StockPage(m_pages);
    m_pages->addWidget(m_sales);
    m_pages->addWidget(m_purchases);
    m_pages->addWidget(m_stocks);

    // The side panels, hidden until "&>>>>".
    m_side = new QWidget(this);
    m_side->setObjectName(QStringLiteral("yanpaneller"));
    m_ratePanel = new RatePanel(m_side);
    m_totals = new TotalsPanel(m_side);
    auto* sl = new QVBoxLayout(m_side);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(m_ratePanel);
    sl->addWidget(m_totals);
    sl->addStretch(1);
    m_side->hide();
    connect(m_ratePanel, &RatePanel::rateEdited, this, &TradeWindow::rateEdited);
    // Kept so setPanelsShown can relabel all three toggle buttons at once, whichever page is in
    // front.
    m_panelButtons = {m_sales->panelButton(), m_purchases->panelButton(), m_stocks->panelButton()};
    connect(m_sales, &TradePage::panelRequested, this, &TradeWindow::goster);
    connect(m_purchases, &TradePage::panelRequested, this, &TradeWindow::goster);
    connect(m_stocks->panelButton(), &QPushButton::clicked, this, &TradeWindow::goster);
    connect(m_stocks, &StockPage::codesChanged, this, &TradeWindow::codesChanged);
    // Both a click and keyboard activation switch pages through the same row index.
    connect(m_bar, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });
    connect(m_bar, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });

    auto* root = new QHBoxLayout(this);
    root->addWidget(barBox);
    root->addWidget(m_pages, 1);
    root->addWidget(m_side);

    m_registration.open(kRegistryName, this);
    connect(&core::events(), &core::AgendaEvents::ratesChanged, this, &TradeWindow::kurdegistir);
    connect(&core::events(), &core::AgendaEvents::cashMoved, this, &TradeWindow::dovizhesapla);
    connect(&core::events(), &core::AgendaEvents::stockChanged, this, &TradeWindow::otherPagesMoved);
    // The pages' own changes are refreshed by the pages themselves.
    for (TradePage* p : {m_sales, m_purchases})
        p->setBusyCounter(&m_busy);
    m_stocks->setBusyCounter(&m_busy);
    // Rates reach the pages before the sales page is cleared; the dovizhesapla inside returns at
    // once because the side column starts hidden.
    kurdegistir();
    m_pages->setCurrentWidget(m_sales);
    m_bar->setCurrentRow(Sales);
    m_sales->clearPage();
}

TradeWindow::~TradeWindow() = default;

int TradeWindow::currentPage() const
{
    if (m_pages->currentWidget() == m_stocks)
        return Stocks;
    return m_pages->currentWidget() == m_purchases ? Purchases : Sales;
}

void TradeWindow::showPage(int page)
{
    if (page == Close) {
        core::YardimciStop();
        close();
        return;
    }
    if (page == Stocks) {
        m_pages->setCurrentWidget(m_stocks);
        m_bar->setCurrentRow(Stocks);
        m_stocks->focusFirst();
        return;
    }
    // A row outside the four pages, such as -1, matches none of them and is ignored.
    TradePage* p = page == Sales ? m_sales : page == Purchases ? m_purchases : nullptr;
    if (!p)
        return;
    const bool switching = m_pages->currentWidget() != p;
    m_pages->setCurrentWidget(p);
    m_bar->setCurrentRow(page);
    // Only a switch to the purchases page clears it; returning to the sales page, or choosing the
    // page already shown, keeps what is typed.
    if (switching && p == m_purchases)
        p->clearPage();
    p->focusFirst();
}

void TradeWindow::kurdegistir()
{
    RateLookup found;
    // A database error is logged and treated like finding no rates, so the panel then shows an
    // empty RateRow.
    try {
        found = kurgetir();
    } catch (const db::DbError& e) {
        qWarning("trade: %s", qPrintable(e.numbered()));
        found.status = LookupStatus::NoRates;
    }
    m_rates = found.found() ? found.row : RateRow{};
    m_ratePanel->showRates(m_rates, found.found());
    passRates();
    dovizhesapla();
}

void TradeWindow::passRates()
{
    // The pages work with the rates the panel shows (the latest ones, or
    // the user's what-if); a currency's rate is found by its code.
    const ProfitRates profit{m_ratePanel->rate(HAS), m_ratePanel->rate(USD), m_ratePanel->rate(DM)};
    const CurrencyRates shown = m_ratePanel->currencyRates();
    // The lambda holds its own copy of the panel's currency rates as they are now, so a later
    // panel edit reaches the pages only through another passRates.
    const auto currency = [shown](const QString& code) { return currencyRate(shown, code); };
    m_sales->setRates(profit, currency);
    m_purchases->setRates(profit, currency);
}

// passRates runs first so the page logic sees the edited figure. For gold, with sales in front,
// the code logic reruns only when a code is shown; otherwise the purchases page recomputes its
// profit if it has a code, else reruns its code logic. A currency edit goes to the sales page when
// it is in front and to the purchases page otherwise, including when the stock page is shown.
// Other indices only refresh the totals.
void TradeWindow::rateEdited(int index)
{
    passRates();
    const bool salesInFront = currentPage() == Sales;
    if (index == HAS) {
        // The gold: the sale's code logic again; the purchase's gain follows.
        if (salesInFront) {
            if (m_sales->hasCode())
                m_sales->codeChanged();
        } else if (m_purchases->hasCode()) {
            m_purchases->refreshProfit();
        } else {
            m_purchases->codeChanged();
        }
    } else if (index >= USD && index <= ECU) {
        TradePage* p = salesInFront ? m_sales : m_purchases;
        p->currencyRateEdited(rateFields().at(index), m_ratePanel->rate(index));
    }
    dovizhesapla();
}

void TradeWindow::satistazele()
{
    m_sales->relist();
}

void TradeWindow::giristazele()
{
    m_purchases->relist();
}

void TradeWindow::tumtazele()
{
    m_sales->codeChanged();
    m_purchases->codeChanged();
    m_stocks->showKnownCode();
    m_stocks->maltazele();
}

void TradeWindow::kodtazele()
{
    m_sales->refillCodes();
    m_purchases->refillCodes();
}

void TradeWindow::gruptazele()
{
    m_stocks->gruptazele();
}

void TradeWindow::dovizhesapla()
{
    // Hidden totals are not computed; setPanelsShown calls this again when the column appears.
    if (!m_panelsShown)
        return;
    Valuation v;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is restored whatever runAction reports, and the totals panel keeps its
    // previous figures unless the valuation is reported done.
    const bool done = gui::runAction([&] { v = trade::dovizhesapla(core::app().jetDatabase, m_ratePanel->currencyRates()); });
    QApplication::restoreOverrideCursor();
    if (done)
        m_totals->showValuation(v);
}

void TradeWindow::maltazele()
{
    m_stocks->maltazele();
}

void TradeWindow::goster()
{
    setPanelsShown(!m_panelsShown);
}

void TradeWindow::setPanelsShown(bool shown)
{
    if (shown == m_panelsShown)
        return;
    m_panelsShown = shown;
    if (shown) {
        // The narrow width is remembered before widening so hiding can restore it. Example: width
        // 800, side hint 300, spacing 6 gives 1106, unless the minimum size hint is wider.
        m_narrowWidth = width();
        m_side->show();
        resize(std::max(width() + m_side->sizeHint().width() + layout()->spacing(), minimumSizeHint().width()),
               height());
    } else {
        m_side->hide();
        // Activating the layout lets it settle without the side column before the width shrinks;
        // with no remembered width the side column's own width is taken off.
        layout()->activate();
        resize(m_narrowWidth > 0 ? m_narrowWidth : width() - m_side->width(), height());
    }
    for (QPushButton* b : m_panelButtons)
        b->setText(shown ? QStringLiteral("&<<<<") : QStringLiteral("&>>>>"));
    dovizhesapla();
}

void TradeWindow::codesChanged()
{
    // A code of the stock page was stored, changed or deleted: the pickers
    // of the entry pages, and the totals (standard values and stock).
    kodtazele();
    dovizhesapla();
}

void TradeWindow::otherPagesMoved()
{
    // While m_busy is above zero the stock change came from one of this window's own pages, which
    // refresh themselves, so nothing is redone here.
    if (m_busy > 0)
        return;
    satistazele();
    giristazele();
    dovizhesapla();
    tumtazele();
}

void TradeWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_activated)
        return;
    // The first activation: both lists at their last rows, a clear sales page.
    m_activated = true;
    // Deferred to the next event loop turn so the move to the top-left of the MDI area happens
    // after the frame has been placed; a maximized or minimized frame is not moved.
    QTimer::singleShot(0, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            if (!frame->isMaximized() && !frame->isMinimized())
                frame->move(0, 0);
    });
    giristazele();
    satistazele();
    m_sales->yeni();
    if (currentPage() == Purchases)
        m_purchases->clearPage();
}

void TradeWindow::closeEvent(QCloseEvent* e)
{
    // When closeWithEffect reports false the close event is ignored and the window stays open and
    // registered.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_registration.release();
    // Dropping every connection from the global events stops refreshes from reaching the window
    // between closing and its deferred deletion under WA_DeleteOnClose.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

void TradeWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        core::YardimciStop();
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace ajanda::trade
