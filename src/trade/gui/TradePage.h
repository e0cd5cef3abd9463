#pragma once

#include "trade/Trade.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace ajanda::gui {
class AmountEdit;
class RecordListView;
}

namespace ajanda::trade {

class TradeModel;

// One of the twin entry pages of the purchases and sales window: "Sattığım
// mallar" or "Aldığım mallar". A code with its description, stock and group;
// quantity, unit values and total; the profit in TL and at the held rates in
// gold, dollars and marks; the note and the cash box choice; the list of the
// page's entries with its searches. Every change is one transaction of the
// trade; the page refreshes only after it has been committed.
class TradePage : public QWidget {
    Q_OBJECT
public:
    explicit TradePage(const TradeKind& kind, QWidget* parent = nullptr);
    ~TradePage() override;

    const TradeKind& kind() const { return m_trade.kind(); }
    const Trade& trade() const { return m_trade; }
    bool purchase() const { return kind().purchase; }

    // Controls, for the window and the tests.
    QTableView* list() const;
    TradeModel* model() const { return m_model; }
    QDateEdit* dateEdit() const { return m_date; }
    QComboBox* codeBox() const { return m_code; }
    QLineEdit* descriptionBox() const { return m_cinsi; }
    QLabel* stockLabel() const { return m_stock; }
    QLineEdit* groupBox() const { return m_group; }
    QLineEdit* quantityBox() const { return m_adet; }
    gui::AmountEdit* unitValueBox() const { return m_iscilik; } // iscilik / iscilik2
    gui::AmountEdit* unitPriceBox() const { return m_birim; }   // birim / xbirim
    gui::AmountEdit* totalBox() const { return m_tutar; }
    QCheckBox* noCashBox() const { return m_noCash; }
    QPlainTextEdit* noteBox() const { return m_note; }
    // 0 maliyet, 1 kartl, 2 karusd, 3 kardm, 4 kargr
    QLabel* resultLabel(int i) const { return m_result[i]; }
    QLabel* codeCaption() const { return m_codeCaption; }
    QLabel* dateCaption() const { return m_dateCaption; }
    QLabel* descriptionCaption() const { return m_cinsiCaption; }
    QLabel* quantityCaption() const { return m_adetCaption; }
    QLabel* totalCaption() const { return m_tutarCaption; }
    QPushButton* saveButton() const { return m_kaydet; }
    QPushButton* changeButton() const { return m_duzelt; }
    QPushButton* panelButton() const { return m_panel; }
    const StockRow* currentEntry() const;
    // The code takes its unit values from the rate list (a currency without
    // a standard price): the quantity box takes whole units.
    bool pricedFromRates() const { return m_fromRates; }

    // The rates the window holds: the profits and the currency prices (a
    // currency's rate found by its code).
    void setRates(const ProfitRates& profit, const std::function<double(const QString& code)>& currencyRate);
    // A code is in the code box.
    bool hasCode() const { return !shownCode().isEmpty(); }
    // The side panel's rate of the currency `code` was edited: with a code
    // chosen, that currency's unit values take the new rate and the profit
    // follows; with none, the code logic runs again.
    void currencyRateEdited(const QString& code, double rate);
    // The profit again at the rates held (karhesap / karhesap2).
    void refreshProfit() { showProfit(); }
    // The page's full list from its end, the last entry current.
    void relist();
    // Refills the code picker from `kodlar`, keeping the typed code.
    void refillCodes();
    // Runs the code logic again for the code in the box.
    void codeChanged();
    // Date today, empty code (which clears the page), empty note, box clear.
    void clearPage();
    void focusFirst();
    // Counted up while one of the page's own actions runs, so that the
    // window can tell its own changes from those of other windows.
    void setBusyCounter(int* counter) { m_busy = counter; }

public Q_SLOTS:
    void kaydet(); // "&Kaydet"
    void duzelt(); // "&Düzelt"
    void sil();    // "&Sil"
    void yeni();   // "&Yeni"
    void tumu();   // "Tü&mü"

Q_SIGNALS:
    // An entry was stored, changed or deleted (after the commit).
    void entriesChanged();
    // "&>>>>": the side panels shown or hidden.
    void panelRequested();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    QString name(const char* sale, const char* purchase) const;
    TradeInput input() const;
    // The code logic: `fill` false only looks the code up (showing a row).
    void chooseCode(bool fill);
    void emptyBoxes();
    void showEntry(const StockRow& r);
    void selectRow(int row);
    void selectLast();
    void selectEntry(qint64 rowid);
    void recompute();       // tutarhesap + karhesap (or their purchase twins)
    void totalTyped();      // a typed total sets the unit price
    void showProfit();      // karhesap / karhesap2
    void quantityEdited(const QString& text);
    void quantityKey(QKeyEvent* k, bool* handled);
    bool listBy(const TradeFilter& f, bool dateLabel = false);
    void search(int key, const QString& field, const QString& value, int kind); // 0 text, 1 number, 2 date
    void searchBox(QObject* box, int key);
    bool run(const std::function<void()>& action);
    void dbFailed(const QString& what);
    void storeFailed();
    bool askZeroAmount();
    bool askLoss();
    void afterChange();
    QString shownCode() const;

    Trade m_trade;
    TradeModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QDateEdit* m_date = nullptr;
    QComboBox* m_code = nullptr;
    QLineEdit* m_cinsi = nullptr;
    QLabel* m_stock = nullptr;
    QLineEdit* m_group = nullptr;
    QLineEdit* m_adet = nullptr;
    gui::AmountEdit* m_iscilik = nullptr;
    gui::AmountEdit* m_birim = nullptr;
    gui::AmountEdit* m_tutar = nullptr;
    QCheckBox* m_noCash = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QLabel* m_result[5] = {};
    QLabel* m_dateCaption = nullptr;
    QLabel* m_codeCaption = nullptr;
    QLabel* m_cinsiCaption = nullptr;
    QLabel* m_adetCaption = nullptr;
    QLabel* m_iscilikCaption = nullptr;
    QLabel* m_birimCaption = nullptr;
    QLabel* m_tutarCaption = nullptr;
    QPushButton* m_kaydet = nullptr;
    QPushButton* m_duzelt = nullptr;
    QPushButton* m_panel = nullptr;
    ProfitRates m_rates;
    std::function<double(const QString&)> m_currencyRate;
    bool m_fromRates = false;
    bool m_filling = false; // the boxes are being filled by the page itself
    int* m_busy = nullptr;
};

} // namespace ajanda::trade
