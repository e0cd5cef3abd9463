#pragma once

#include "accounts/CurrentAccounts.h"
#include "accounts/gui/CurrentAccountsModel.h"
#include "accounts/gui/PageList.h"
#include "core/gui/widgets/RecordListView.h"
#include "trade/Rates.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ajanda::accounts {

class CurrentAccountsModel;
class UnitAmountEdit;
class UnitBox;

// The "Cari hesapları" page of the accounts window: money and goods lent to
// or borrowed from a person or firm, in any unit, with an optional due date;
// the person's and everyone's balance in the unit and its value today; the
// closing and the compression of an account; listings by every box and the
// sorts. Every change is one transaction of CurrentAccounts; the page
// re-lists after the commit.
class CurrentAccountsPage : public QWidget {
    Q_OBJECT
public:
    explicit CurrentAccountsPage(QWidget* parent = nullptr);

    const CurrentAccounts& accounts() const { return m_accounts; }

    // Controls, for the window and the tests.
    gui::RecordListView* list() const { return m_list; }
    CurrentAccountsModel* model() const { return m_model; }
    QComboBox* personBox() const { return m_person; }
    UnitBox* unitBox() const { return m_unit; }
    QLabel* unitName() const { return m_unitName; }
    UnitAmountEdit* amountBox() const { return m_amount; }
    QLabel* amountCaption() const { return m_amountCaption; }
    QRadioButton* lentOption() const { return m_lent; }
    QRadioButton* borrowedOption() const { return m_borrowed; }
    QCheckBox* moveBox() const { return m_move; }
    QDateEdit* dateEdit() const { return m_date; }
    QDateEdit* dueEdit() const { return m_due; }
    QLineEdit* descriptionBox() const { return m_description; }
    QGroupBox* balancePanel() const { return m_panel; }
    QPushButton* panelToggle() const { return m_toggle; }
    QListWidget* usedUnits() const { return m_usedUnits; }
    // 0 given, 1 taken, 2 balance, 3 today's value; +4 for every person.
    QLabel* value(int i) const { return m_value[i]; }
    QLabel* balanceCaptionLabel(bool all) const { return m_balanceCaption[all ? 1 : 0]; }
    QLabel* panelUnit() const { return m_panelUnit; }
    const CurrentEntry* currentEntry() const { return m_rows.current(); }

    // The due date shown; invalid when the box is empty.
    QDate dueDate() const;
    void setDueDate(const QDate& d);
    // The rates the window holds, for today's values.
    void setHeldRates(const trade::RateRow& rates);
    // The full list from its end, the last row selected.
    void relist() { m_rows.relist(); }
    void focusFirst();
    // `Acari`: looks the unit up again and focuses the person box.
    void goster();

public Q_SLOTS:
    void kaydet();       // "&Kaydet"
    void duzelt();       // "&Düzelt"
    void sil();          // "&Sil"
    void yeni();         // "&Yeni"
    void tumu();         // "Tümü"
    void hesabiKapat();  // "Hesabı kapat"
    void sikistir();     // the compress button
    void kuruAl();       // takes the unit chosen in "İşlem yapılan kurlar :"
    void panelDegistir(); // the "Ç"/"Ê" toggle and F5
    // The sort pop-up's index: 0 name, 1 amount, 2 unit, 3 date, 4 due
    // date, 5 receivables, 6 debts.
    void borcvermenu1(int index);
    // The list's sort pop-up ("borcvermenu") at a screen position.
    void showSortMenu(const QPoint& globalPos);
    // Stock codes changed: the unit box is refilled, keeping its text.
    void stklisttazele();
    // The balances of the person and unit, then today's value.
    void caribakiyebul();
    void sondegerbul();

Q_SIGNALS:
    void closeRequested(); // "Ka&pat"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void refillPersons();
    void resetEntry(bool keepPerson);
    void showEntry(const CurrentEntry& e);
    void unitChanged();
    void directionChanged();
    void clearBalances();
    void listDirection(bool lent);
    void searchDate(int key, bool due);
    // The questions and checks of a save, then the save, the reminder and
    // the fresh entry; false when anything stopped it.
    bool save();
    void askReminder(const CurrentInput& in, const Unit& unit);
    void stockShortMessage(const QString& unit, double stock, double amount);

    CurrentAccounts m_accounts;
    listing::PageList<CurrentAccounts, CurrentAccountsModel> m_rows{
        m_accounts, [this](const CurrentEntry& e) { showEntry(e); }, [] { return QStringLiteral("Cari hesap"); }};
    CurrentAccountsModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QComboBox* m_person = nullptr;
    UnitBox* m_unit = nullptr;
    QLabel* m_unitName = nullptr;
    UnitAmountEdit* m_amount = nullptr;
    QRadioButton* m_lent = nullptr;
    QRadioButton* m_borrowed = nullptr;
    QCheckBox* m_move = nullptr;
    QDateEdit* m_date = nullptr;
    QDateEdit* m_due = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_personCaption = nullptr;
    QLabel* m_unitCaption = nullptr;
    QLabel* m_amountCaption = nullptr;
    QLabel* m_dateCaption = nullptr;
    QLabel* m_dueCaption = nullptr;
    QGroupBox* m_panel = nullptr;
    QPushButton* m_toggle = nullptr;
    QListWidget* m_usedUnits = nullptr;
    QLabel* m_value[8] = {};
    QLabel* m_balanceCaption[2] = {};
    QLabel* m_panelUnit = nullptr;
    trade::RateRow m_rates;
    bool m_filling = false;
    bool m_balancesStale = false; // to be read once the page is in sight
};

} // namespace ajanda::accounts
