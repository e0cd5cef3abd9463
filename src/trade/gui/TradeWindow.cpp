#include "trade/gui/TradeWindow.h"

#include "core/AgendaEvents.h"
#include "core/Messenger.h"
#include "core/gui/Effects.h"
#include "trade/gui/TradePage.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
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
    // The stock page is not built yet.
    QListWidgetItem* stocks = m_bar->item(Stocks);
    stocks->setFlags(stocks->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    stocks->setToolTip(QStringLiteral("Bu bölüm henüz kullanılamıyor"));
    auto* bl = new QVBoxLayout(barBox);
    bl->addWidget(m_bar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    m_sales = new TradePage(TradeKind::sales(), m_pages);
    m_purchases = new TradePage(TradeKind::purchases(), m_pages);
    m_pages->addWidget(m_sales);
    m_pages->addWidget(m_purchases);
    connect(m_bar, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });
    connect(m_bar, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });

    auto* root = new QHBoxLayout(this);
    root->addWidget(barBox);
    root->addWidget(m_pages, 1);

    m_registration.open(kRegistryName, this);
    connect(&core::events(), &core::AgendaEvents::ratesChanged, this, &TradeWindow::kurdegistir);
    connect(&core::events(), &core::AgendaEvents::cashMoved, this, &TradeWindow::dovizhesapla);
    connect(&core::events(), &core::AgendaEvents::stockChanged, this, &TradeWindow::otherPagesMoved);
    // The pages' own changes are refreshed by the pages themselves.
    for (TradePage* p : {m_sales, m_purchases})
        p->setBusyCounter(&m_busy);
    kurdegistir();
    m_pages->setCurrentWidget(m_sales);
    m_bar->setCurrentRow(Sales);
    m_sales->clearPage();
}

TradeWindow::~TradeWindow() = default;

int TradeWindow::currentPage() const
{
    return m_pages->currentWidget() == m_purchases ? Purchases : Sales;
}

void TradeWindow::showPage(int page)
{
    if (page == Close) {
        core::YardimciStop();
        close();
        return;
    }
    TradePage* p = page == Sales ? m_sales : page == Purchases ? m_purchases : nullptr;
    if (!p)
        return; // the stock page is still to come
    const bool switching = m_pages->currentWidget() != p;
    m_pages->setCurrentWidget(p);
    m_bar->setCurrentRow(page);
    if (switching && p == m_purchases)
        p->clearPage();
    p->focusFirst();
}

void TradeWindow::kurdegistir()
{
    RateLookup found;
    try {
        found = kurgetir();
    } catch (const db::DbError& e) {
        qWarning("trade: %s", qPrintable(e.numbered()));
        found.status = LookupStatus::NoRates;
    }
    m_rates = found.found() ? found.row : RateRow{};
    const ProfitRates profit{m_rates.rate(HAS), m_rates.rate(USD), m_rates.rate(DM)};
    // The rate of a currency code is the rate-list entry sira − 1.
    const RateRow held = m_rates;
    const auto currency = [held](int sira) { return sira >= 1 && sira <= ECU + 1 ? held.rate(sira - 1) : 0.0; };
    m_sales->setRates(profit, currency);
    m_purchases->setRates(profit, currency);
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
}

void TradeWindow::kodtazele()
{
    m_sales->refillCodes();
    m_purchases->refillCodes();
}

void TradeWindow::gruptazele() {}

void TradeWindow::dovizhesapla() {}

void TradeWindow::maltazele() {}

void TradeWindow::otherPagesMoved()
{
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
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_registration.release();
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
