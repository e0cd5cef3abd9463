#pragma once

#include "core/WindowRegistry.h"
#include "core/gui/widgets/RecordListView.h"

#include "trade/Rates.h"

#include <QWidget>

#include <array>
#include <functional>

class QDateEdit;
class QLabel;
class QPrinter;
class QPushButton;
class QTableView;
class QTimeEdit;
class QTimer;

namespace ajanda::gui {
class AmountEdit;
class LabelTitleDialog;
}

namespace ajanda::trade {

class RatesModel;

// "Kurlar": the exchange rates typed in by hand, one row per date, with the
// list of every row, cross rates, the change since a chosen date, printing
// and the download page. A working window of the main window (an MDI child);
// while it is open it is registered as WindowRegistry::Rates.
class RatesWindow : public QWidget {
    Q_OBJECT
public:
    explicit RatesWindow(QWidget* parent = nullptr);
    ~RatesWindow() override;

    // Prepares the printer before the rates are printed; false cancels
    // (a cancelled printer dialog). The default shows the printer dialog
    // when "printer"/"printer" is "1". Tests print to PDF through it.
    using PrinterSetup = std::function<bool(QPrinter&)>;
    static PrinterSetup setPrinterSetup(PrinterSetup setup); // returns the previous one

    // The address the download button opens: the first line of
    // "currency.web" (a user's own copy first, then the shipped one), else
    // the rates page of the settings; `fromFile` tells which.
    static QString downloadAddress(bool* fromFile = nullptr);

    // Boxes and lists, for the main window and the tests.
    gui::AmountEdit* rateBox(int index) const { return m_boxes[size_t(index)]; }
    QTableView* list() const { return m_list; }
    RatesModel* model() const { return m_model; }
    QDateEdit* dateEdit() const { return m_tarih; }
    QDateEdit* startDateEdit() const { return m_tarih2; }
    QTimeEdit* timeEdit() const { return m_saat; }
    QPushButton* userRateLabel() const { return m_userLabel; }
    gui::LabelTitleDialog* labelDialog() const { return m_labelDialog; }
    bool newRecordMode() const { return m_newRecord; }
    // The stored row the boxes show; 0 while they hold a new entry.
    qint64 shownRowId() const { return m_shownRowId; }

public Q_SLOTS:
    // Commands.
    void kaydet();       // "&Kaydet": store the boxes as a new row
    void duzelt();       // "&Düzelt": store the boxes into the row shown
    void kayitSil();     // "&Sil": delete the list's current row
    void yeni();         // "&Yeni": an empty form for a new row
    void sonKayit();     // "S&on kayıt": the latest row
    void gunBul();       // "< &Gün bul": the first row of the start date
    void pariteler();    // "P&ariteler": cross rates of the boxes
    void yuzdeBul();     // "< % &bul": change of every rate since the start date
    void yazdir();       // print the rates shown
    void indir();        // open the download page
    void etiketDegistir(); // the user-defined rate's title

    // Named procedures.
    void sil();          // empties the boxes and starts a new entry (deletes nothing)
    void etikettazele(); // reloads the user-defined rate's title
    void tazele();       // tells the rate users to read their rates again (ratesChanged)

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void kurbul(const RateRow& row);       // show a row in the boxes
    void showListRow(int row);             // show the list's row in the boxes
    void selectListRow(int row);           // move the list without showing the row
    void selectRowId(qint64 rowid);
    void moveToLast();
    QStringList boxTexts() const;
    RateValues boxValues() const;
    bool refuseEntry(const SaveResult& r, bool correcting);
    // Reads the list again; false (the message shown) when it cannot be read.
    bool relist();
    void dbFailed(const db::DbError& e);
    // Runs one user action; a failure is told by dbFailed and gives false.
    bool run(const std::function<void()>& action);
    void printRates(QPrinter& printer);
    void tickClock();

    RatesModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QDateEdit* m_tarih = nullptr;
    QDateEdit* m_tarih2 = nullptr;
    QTimeEdit* m_saat = nullptr;
    std::array<gui::AmountEdit*, kRateCount> m_boxes{};
    QPushButton* m_userLabel = nullptr;
    gui::LabelTitleDialog* m_labelDialog = nullptr;
    QTimer* m_clock = nullptr;

    bool m_newRecord = false;
    bool m_moving = false;        // the list moves under program control
    bool m_shownOnce = false;
    core::WindowRegistration m_registration;
    qint64 m_shownRowId = 0;
};

} // namespace ajanda::trade
