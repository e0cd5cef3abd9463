#pragma once

#include "core/WindowRegistry.h"

#include "accounts/Ledger.h"
#include "trade/Rates.h"

#include <QWidget>

class QListWidget;
class QStackedWidget;

namespace ajanda::accounts {

class BankPage;
class CardPage;
class ChequesPage;
class CurrentAccountsPage;
class LedgerPage;

// "Gelir - gider ve diğer hesaplar": six ledgers on six pages, one shown at
// a time, chosen on the "İşlemler" list bar or by the main window's
// "H&esaplar" entries through the page procedures: expenses, incomes,
// current accounts, cheques and notes, bank accounts and credit cards.
//
// Registered as WindowRegistry::Accounts while it is open: the main window
// calls its page procedures and sort procedures; ratesChanged (the rates
// window's tazele) runs its kurdegistir.
class AccountsWindow : public QWidget {
    Q_OBJECT
public:
    enum Page { Expenses, Incomes, CurrentAccounts, Cheques, Banks, CreditCards };

    explicit AccountsWindow(QWidget* parent = nullptr);
    ~AccountsWindow() override;

    QListWidget* pageBar() const { return m_bar; }
    LedgerPage* expensesPage() const { return m_expenses; }
    LedgerPage* incomesPage() const { return m_incomes; }
    CurrentAccountsPage* currentAccountsPage() const { return m_current; }
    ChequesPage* chequesPage() const { return m_cheques; }
    BankPage* bankPage() const { return m_banks; }
    CardPage* cardPage() const { return m_cards; }
    int currentPage() const;
    // The rates held for both pages (the last row loaded; Null as 0).
    const trade::RateRow& heldRates() const { return m_rates; }

public Q_SLOTS:
    // Page procedures.
    void Agider();
    void Agelir();
    void Acari();
    void Aceksenet();
    void Abanka();
    void Akredi();
    // The sort pop-ups of the two lists, with the chosen index.
    void gidermenu1(int index);
    void gelirmenu1(int index);
    // The current accounts' sort and filter pop-up, with the chosen index.
    void borcvermenu1(int index);
    // The cheques and notes' sort and filter pop-up, with the chosen index.
    void borcalmenu1(int index);
    // The bank page's sort and filter pop-up, with the chosen index.
    void bankamenu1(int index);
    // The card page's sort and filter pop-up, with the chosen index.
    void kredimenu1(int index);
    // The latest rates into both pages (after the rates window changed them).
    void kurdegistir();
    // The rate buttons: the rates of a date (invalid: the latest), then a beep.
    void loadRates(const QDate& date);
    // The stock codes changed: the unit boxes of the pages that keep any
    // unit follow, keeping their texts.
    void stklisttazele();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showPage(int page);
    // kurgetir into both pages; a missing row is told, the boxes keep their values.
    void holdRates(const QDate& date);

    QListWidget* m_bar = nullptr;
    QStackedWidget* m_pages = nullptr;
    LedgerPage* m_expenses = nullptr;
    LedgerPage* m_incomes = nullptr;
    CurrentAccountsPage* m_current = nullptr;
    ChequesPage* m_cheques = nullptr;
    BankPage* m_banks = nullptr;
    CardPage* m_cards = nullptr;
    trade::RateRow m_rates;
    core::WindowRegistration m_registration;
    bool m_activated = false;
};

} // namespace ajanda::accounts
