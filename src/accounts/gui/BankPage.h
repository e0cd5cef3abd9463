#pragma once

#include "accounts/Banks.h"
#include "accounts/gui/BankModel.h"
#include "accounts/gui/PageList.h"
#include "core/gui/widgets/RecordListView.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ajanda::gui {
class AmountEdit;
}

namespace ajanda::accounts {

// The "Banka işlemleri" page of the accounts window: deposits into and
// withdrawals from banks in TL or a currency, the chosen bank's balance and
// every bank's balance in the currency, the compression of a bank's rows in
// one currency, listings by every box and the sorts. Every change is one
// transaction of Banks; the page re-lists after the commit.
class BankPage : public QWidget {
    Q_OBJECT
public:
    explicit BankPage(QWidget* parent = nullptr);

    const Banks& banks() const { return m_banks; }

    // Controls, for the window and the tests.
    gui::RecordListView* list() const { return m_list; }
    BankModel* model() const { return m_model; }
    QComboBox* bankBox() const { return m_bank; }
    QDateEdit* dateEdit() const { return m_date; }
    QRadioButton* depositOption() const { return m_deposit; }
    QRadioButton* withdrawalOption() const { return m_withdrawal; }
    gui::AmountEdit* amountBox() const { return m_amount; }
    QComboBox* currencyBox() const { return m_currency; }
    QCheckBox* moveBox() const { return m_move; }
    QLineEdit* descriptionBox() const { return m_description; }
    QLabel* bankBalance() const { return m_balance; }
    QLabel* allBalance() const { return m_allBalance; }
    QPushButton* reportButton() const { return m_report; }
    const BankEntry* currentEntry() const { return m_rows.current(); }

    // The full list from its end, the last row selected.
    void relist() { m_rows.relist(); }
    void focusFirst();
    // `Abanka`: shows the page's state and focuses the bank box.
    void goster();

public Q_SLOTS:
    void kaydet();    // "&Kaydet"
    void duzelt();    // "&Düzelt"
    void sil();       // "&Sil"
    void yeni();      // "&Yeni"
    void tumu();      // "Tümü"
    void sikistir();  // the compress button
    void rapor();     // "Rapor": the reports window on its banks page
    // The sort pop-up's index: 0 bank, 1 date, 2 currency, 3 deposits,
    // 4 withdrawals.
    void bankamenu1(int index);
    void showSortMenu(const QPoint& globalPos);
    // "Bu banka :" and "Tümü :" for the bank and currency in the boxes.
    void bakiyebul();

Q_SIGNALS:
    void closeRequested(); // "Ka&pat"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void refillBanks();
    void resetEntry(bool keepBank);
    void showEntry(const BankEntry& e);
    void directionChanged();
    void currencyTyped(const QString& text);
    void listDirection();
    void searchDate(int key);
    void problemMessage(BankProblem p, const BankInput& in, double stock);
    QString currency() const;

    Banks m_banks;
    listing::PageList<Banks, BankModel> m_rows{m_banks, [this](const BankEntry& e) { showEntry(e); },
                                               [] { return QStringLiteral("Banka"); }};
    BankModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QComboBox* m_bank = nullptr;
    QDateEdit* m_date = nullptr;
    QRadioButton* m_deposit = nullptr;
    QRadioButton* m_withdrawal = nullptr;
    gui::AmountEdit* m_amount = nullptr;
    QComboBox* m_currency = nullptr;
    QCheckBox* m_move = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_bankCaption = nullptr;
    QLabel* m_dateCaption = nullptr;
    QLabel* m_amountCaption = nullptr;
    QLabel* m_balance = nullptr;
    QLabel* m_allBalance = nullptr;
    QPushButton* m_report = nullptr;
    bool m_filling = false;
    bool m_balancesStale = false; // to be read once the page is in sight
};

} // namespace ajanda::accounts
