#pragma once

#include "accounts/Cards.h"
#include "accounts/gui/CardModel.h"
#include "accounts/gui/PageList.h"
#include "core/gui/widgets/RecordListView.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ajanda::gui {
class AmountEdit;
}

namespace ajanda::accounts {

// The "Kredi kartları" page of the accounts window: the user's cards with
// their limits ("Kredi kartlarım"), and the cards' purchases and payments
// ("Kredi kartı işlemlerim", one tab each) with the limit still available.
// A payment is saved at once as an expense under the chosen expense item,
// with its cash posting, in the same transaction. Every change is one
// transaction of Cards; the page re-lists after the commit.
class CardPage : public QWidget {
    Q_OBJECT
public:
    enum Tab { PurchaseTab = 0, PaymentTab = 1 };

    explicit CardPage(QWidget* parent = nullptr);

    const Cards& cards() const { return m_cards; }

    // Controls, for the window and the tests.
    gui::RecordListView* list() const { return m_list; }
    CardModel* model() const { return m_model; }
    QComboBox* numberBox() const { return m_number; }
    QComboBox* kindBox() const { return m_kind; }
    gui::AmountEdit* limitBox() const { return m_limit; }
    QLabel* remainingLabel() const { return m_remaining; }
    QTabWidget* tabs() const { return m_tabs; }
    QComboBox* firmBox() const { return m_firm; }
    gui::AmountEdit* purchaseAmount() const { return m_amount[0]; }
    QDateEdit* purchaseDate() const { return m_date[0]; }
    QLineEdit* purchaseDescription() const { return m_description[0]; }
    QComboBox* itemBox() const { return m_item; }
    gui::AmountEdit* paymentAmount() const { return m_amount[1]; }
    QDateEdit* paymentDate() const { return m_date[1]; }
    QLineEdit* paymentDescription() const { return m_description[1]; }
    QPushButton* reportButton() const { return m_report; }
    const CardMovement* currentMovement() const { return m_rows.current(); }

    // The rates the expense page holds, for a payment's expense.
    void setHeldRates(const EntryRates& r) { m_rates = r; }
    void relist() { m_rows.relist(); }
    void focusFirst();
    // `Akredi`: focuses the card number.
    void goster();

public Q_SLOTS:
    void kartEkle();    // the cards' "Ekle"
    void kartDuzelt();  // the cards' "Düzelt"
    void kartSil();     // the cards' "Sil"
    void sikistir();    // the compress button
    void kaydet();      // "&Kaydet"
    void duzelt();      // "&Düzelt"
    void sil();         // "&Sil"
    void yeni();        // "&Yeni"
    void tumu();        // "Tümü"
    void rapor();       // "Rapor": the reports window on its cards page
    // The sort pop-up's index: 0 by card number, 1 purchases, 2 payments.
    void kredimenu1(int index);
    void showSortMenu(const QPoint& globalPos);
    // The card in the number box: its limit, kind and remaining limit.
    void kartsec();
    // The expense items changed: the item box is refilled, keeping its text.
    void gideradlaritazele();

Q_SIGNALS:
    void closeRequested(); // "Ka&pat"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void refillLists();
    void resetMovement();
    void showMovement(const CardMovement& m);
    void showRemaining();
    void listTab(int tab);
    void searchDate(int key, int tab);
    // `kontrol6`: the card and the boxes of `tab`, with their messages;
    // false when anything stopped it.
    bool checkMovement(int tab);
    bool checkCardBoxes();
    double amountOf(int tab) const;
    void setText(QComboBox* box, const QString& text);

    Cards m_cards;
    listing::PageList<Cards, CardModel> m_rows{m_cards, [this](const CardMovement& m) { showMovement(m); },
                                               [] { return QStringLiteral("Kredi kartı"); }};
    CardModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QComboBox* m_number = nullptr;
    QComboBox* m_kind = nullptr;
    gui::AmountEdit* m_limit = nullptr;
    QLabel* m_remaining = nullptr;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_firm = nullptr;
    QComboBox* m_item = nullptr;
    gui::AmountEdit* m_amount[2] = {};
    QDateEdit* m_date[2] = {};
    QLineEdit* m_description[2] = {};
    QLabel* m_numberCaption = nullptr;
    QLabel* m_firmCaption = nullptr;
    QLabel* m_itemCaption = nullptr;
    QLabel* m_amountCaption[2] = {};
    QLabel* m_dateCaption[2] = {};
    QPushButton* m_report = nullptr;
    EntryRates m_rates;
    bool m_filling = false;
};

} // namespace ajanda::accounts
