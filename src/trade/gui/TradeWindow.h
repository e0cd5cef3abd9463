#pragma once

#include "core/WindowRegistry.h"
#include "trade/Rates.h"

#include <QWidget>

class QListWidget;
class QPushButton;
class QStackedWidget;

namespace ajanda::trade {

class RatePanel;
class StockPage;
class TotalsPanel;
class TradePage;

// "Mal ve döviz alışverişlerim + Stoklarım": the sales, the purchases and the
// stock pages, one shown at a time, chosen on the "İşlemler" list bar
// ("Kapat" closes the window). "&>>>>" on every page widens the window and
// shows the side panels: the latest rates (which the user may edit for a
// what-if, never stored) and what everything he owns is worth.
//
// Registered as WindowRegistry::Stocks while it is open. It follows the
// changes of other windows: ratesChanged (the rates window's tazele) runs
// kurdegistir, stockChanged (movements written by other pages) refreshes
// the lists and the code logic, cashMoved runs dovizhesapla; the totals are
// worked out only while the panels are shown.
class TradeWindow : public QWidget {
    Q_OBJECT
public:
    enum Page { Sales, Purchases, Stocks, Close };

    explicit TradeWindow(QWidget* parent = nullptr);
    ~TradeWindow() override;

    QListWidget* pageBar() const { return m_bar; }
    TradePage* salesPage() const { return m_sales; }
    TradePage* purchasesPage() const { return m_purchases; }
    StockPage* stockPage() const { return m_stocks; }
    RatePanel* ratePanel() const { return m_ratePanel; }
    TotalsPanel* totalsPanel() const { return m_totals; }
    int currentPage() const;
    // The latest rates as read (Null as 0); the panel may show others.
    const RateRow& heldRates() const { return m_rates; }
    bool panelsShown() const { return m_panelsShown; }
    // The side panels shown or hidden, the window widened or narrowed.
    void setPanelsShown(bool shown);

public Q_SLOTS:
    // The latest rates (kurgetir) into the rate panel, which the profits and
    // the currency prices use; dovizhesapla while the panels are shown.
    void kurdegistir();
    // The sales list from its end, the last row current.
    void satistazele();
    // The purchases list from its end, the last row current.
    void giristazele();
    // The code logic of the three pages again and the stock list.
    void tumtazele();
    // The code lists of both pickers.
    void kodtazele();
    // The stock groups of the stock page's group box (the entry pages show a
    // code's own group).
    void gruptazele();
    // The totals panel, while it is shown.
    void dovizhesapla();
    // The stock list of the stock page.
    void maltazele();
    // "&>>>>" / "&<<<<".
    void goster();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showPage(int page);
    void otherPagesMoved();
    void codesChanged();
    void passRates();
    void rateEdited(int index);

    QListWidget* m_bar = nullptr;
    QStackedWidget* m_pages = nullptr;
    TradePage* m_sales = nullptr;
    TradePage* m_purchases = nullptr;
    StockPage* m_stocks = nullptr;
    QWidget* m_side = nullptr;
    RatePanel* m_ratePanel = nullptr;
    TotalsPanel* m_totals = nullptr;
    QList<QPushButton*> m_panelButtons;
    bool m_panelsShown = false;
    int m_narrowWidth = 0;
    RateRow m_rates;
    core::WindowRegistration m_registration;
    bool m_activated = false;
    int m_busy = 0; // an action of this window is running: its own changes
};

} // namespace ajanda::trade
