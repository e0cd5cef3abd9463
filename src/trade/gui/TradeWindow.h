#pragma once

#include "core/WindowRegistry.h"
#include "trade/Rates.h"

#include <QWidget>

class QListWidget;
class QStackedWidget;

namespace ajanda::trade {

class TradePage;

// "Mal ve döviz alışverişlerim + Stoklarım": the sales and the purchases
// pages, one shown at a time, chosen on the "İşlemler" list bar ("Kapat"
// closes the window). The stock page and the side panels come later; their
// list-bar item and the "&>>>>" buttons stay disabled until then.
//
// Registered as WindowRegistry::Stocks while it is open. It follows the
// changes of other windows: ratesChanged (the rates window's tazele) runs
// kurdegistir, stockChanged (movements written by other pages) refreshes
// both lists and the code logic, cashMoved runs dovizhesapla.
class TradeWindow : public QWidget {
    Q_OBJECT
public:
    enum Page { Sales, Purchases, Stocks, Close };

    explicit TradeWindow(QWidget* parent = nullptr);
    ~TradeWindow() override;

    QListWidget* pageBar() const { return m_bar; }
    TradePage* salesPage() const { return m_sales; }
    TradePage* purchasesPage() const { return m_purchases; }
    int currentPage() const;
    // The latest rates the profits use (Null as 0).
    const RateRow& heldRates() const { return m_rates; }

public Q_SLOTS:
    // The latest rates (kurgetir), held for the profits and the currency prices.
    void kurdegistir();
    // The sales list from its end, the last row current.
    void satistazele();
    // The purchases list from its end, the last row current.
    void giristazele();
    // The code logic of both pages again.
    void tumtazele();
    // The code lists of both pickers.
    void kodtazele();
    // The stock groups (the pages show a code's own group; nothing to refill yet).
    void gruptazele();
    // The totals panel; it comes with the side panels.
    void dovizhesapla();
    // The stock list; it comes with the stock page.
    void maltazele();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showPage(int page);
    void otherPagesMoved();

    QListWidget* m_bar = nullptr;
    QStackedWidget* m_pages = nullptr;
    TradePage* m_sales = nullptr;
    TradePage* m_purchases = nullptr;
    RateRow m_rates;
    core::WindowRegistration m_registration;
    bool m_activated = false;
    int m_busy = 0; // an action of this window is running: its own changes
};

} // namespace ajanda::trade
