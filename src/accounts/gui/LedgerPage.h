#pragma once

#include "accounts/Ledger.h"
#include "accounts/gui/LedgerModel.h"
#include "accounts/gui/PageList.h"
#include "core/gui/widgets/RecordListView.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ajanda::gui {
class AmountEdit;
}

namespace ajanda::accounts {

// One of the twin pages of the accounts window: "Giderler" or "Gelirler".
// Entries with their item, date, amount, rates and equivalents; the items
// and their groups; listings by every box, the day totals and the sorts.
// Every change is one transaction of the ledger; the page refreshes its
// list and tells the other windows only after it has been committed.
class LedgerPage : public QWidget {
    Q_OBJECT
public:
    explicit LedgerPage(const LedgerKind& kind, QWidget* parent = nullptr);

    const LedgerKind& kind() const { return m_ledger.kind(); }
    const Ledger& ledger() const { return m_ledger; }

    // Controls, for the window and the tests.
    QTableView* list() const { return m_list; }
    LedgerModel* model() const { return m_model; }
    QComboBox* itemBox() const { return m_item; }
    QComboBox* groupBox() const { return m_group; }
    QDateEdit* dateEdit() const { return m_date; }
    gui::AmountEdit* amountBox() const { return m_amount; }
    QLineEdit* descriptionBox() const { return m_description; }
    QLineEdit* rateBox(int i) const { return m_rate[i]; }       // 0 gold, 1 dollar, 2 mark
    QLabel* equivalentLabel(int i) const { return m_equiv[i]; } // 0 gold, 1 dollar, 2 mark
    QLabel* dateCaption() const { return m_dateCaption; }
    QLabel* amountCaption() const { return m_amountCaption; }
    QLabel* descriptionCaption() const { return m_descriptionCaption; }
    const LedgerEntry* currentEntry() const { return m_rows.current(); }
    // The item pair remembered when an item was chosen (name, group).
    QString selectedItem() const { return m_selectedItem; }

    // The rates the window holds, written into the rate boxes.
    void setHeldRates(const EntryRates& r);
    // The full list from its end, the last entry selected.
    void relist() { m_rows.relist(); }
    // Empties both item boxes and forgets the chosen item.
    void clearItem();
    // Fills the item and group lists again.
    void refillItems();
    // The focus on the page's first box.
    void focusFirst();

public Q_SLOTS:
    void kaydet();  // "&Kaydet"
    void duzelt();  // "&Düzelt"
    void sil();     // "&Sil"
    void yeni();    // "&Yeni"
    void tumu();    // "&Tümü"
    void csvKaydet(); // "&CSV olarak kaydet...": the list as it stands
    void csvAl();     // "CS&V'den gider al..." / "... gelir al..."
    void adEkle();   // the items' "Ekle"
    void adDuzelt(); // the items' "Düzelt"
    void adSil();    // the items' "Sil"
    // The sort pop-up's index: 0 date, 1 item, 2 amount, 3 group.
    void sirala(int index);
    // The list's sort pop-up ("gidermenu" / "gelirmenu") at a screen position.
    void showSortMenu(const QPoint& globalPos);
    // Lists the entries of the date in the picker and shows the day totals.
    void tarihListele();
    // Shows the day totals of a date.
    void gunbul(const QDate& d);

Q_SIGNALS:
    // The rate buttons: the rates of a date (invalid: the latest).
    void ratesRequested(const QDate& date);
    // "Ka&pat".
    void closeRequested();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    QString word() const;   // "gider"
    QString Word() const;   // "Gider"
    QString name(const char* base) const; // object names: the income page's end in "2"
    bool check(bool isNew);
    EntryInput input() const;
    void resetBoxes(bool focus);
    void showEntry(const LedgerEntry& e);
    void updateEquivalents();
    void itemTyped(const QString& text);
    void itemChosen(int index);
    // The listings: false (and the full list back) when nothing matches.
    void listAmount();
    void listDescription(bool exact);
    void rateEdited(int i, const QString& text);
    double rateValue(int i) const;

    Ledger m_ledger;
    listing::PageList<Ledger, LedgerModel> m_rows{m_ledger, [this](const LedgerEntry& e) { showEntry(e); },
                                                  [this] { return Word(); }};
    LedgerModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QComboBox* m_item = nullptr;
    QComboBox* m_group = nullptr;
    QDateEdit* m_date = nullptr;
    gui::AmountEdit* m_amount = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_rate[3] = {};
    QLabel* m_equiv[3] = {};
    QLabel* m_dateCaption = nullptr;
    QLabel* m_amountCaption = nullptr;
    QLabel* m_descriptionCaption = nullptr;
    EntryRates m_held;
    QString m_rateOnFocus[3];
    QString m_selectedItem, m_selectedGroup;
    bool m_filling = false;
    bool m_typed = false; // the item box holds typed text, not a choice
    bool m_groupEdited = false; // the group box was typed in since the item was chosen
};

} // namespace ajanda::accounts
