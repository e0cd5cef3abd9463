#pragma once

#include "core/WindowRegistry.h"

#include "accounts/CashBox.h"
#include "core/gui/widgets/RecordListView.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ajanda::gui {
class AmountEdit;
}

namespace ajanda::accounts {

class CashBoxModel;

// "Kasamdaki TL hareketleri": the movements of the cash box, its balance
// and the balance at the start of the day; listing by date, description,
// amount and source with optional totals; manual entries; deleting one row,
// a source's rows or every row, optionally keeping the balance with a
// balancing row. Registered as WindowRegistry::CashBox while it is open;
// every committed cash movement (AgendaEvents::cashMoved) refreshes it
// through kasatazele.
class CashBoxWindow : public QWidget {
    Q_OBJECT
public:
    explicit CashBoxWindow(QWidget* parent = nullptr);
    ~CashBoxWindow() override;

    // Controls, for the main window and the tests.
    QTableView* list() const { return m_list; }
    CashBoxModel* model() const { return m_model; }
    QLabel* balanceLabel() const { return m_tumkasa; }
    QLabel* dayStartLabel() const { return m_gunbasi; }
    QLineEdit* descriptionBox() const { return m_aciklama; }
    gui::AmountEdit* amountBox() const { return m_yazmiktar; }
    QRadioButton* inRadio() const { return m_girenRadio; }
    QRadioButton* outRadio() const { return m_cikanRadio; }
    QLineEdit* criterionBox() const { return m_bul; }
    QComboBox* sourceList() const { return m_dosya; }
    QComboBox* deleteSourceList() const { return m_dosya2; }
    QCheckBox* totalsCheck() const { return m_hesapla; }
    QDateEdit* firstDateEdit() const { return m_tarihilk; }
    QDateEdit* lastDateEdit() const { return m_tarihson; }
    QDateEdit* entryDateEdit() const { return m_tarih; }
    gui::AmountEdit* inBox() const { return m_giren; }
    gui::AmountEdit* outBox() const { return m_cikan; }
    QLineEdit* entryDescriptionBox() const { return m_aciklama2; }
    QGroupBox* entryPanel() const { return m_entryPanel; }
    QGroupBox* deletePanel() const { return m_deletePanel; }
    bool expanded() const { return m_expanded; }
    // The stored row the selection shows; 0 when none.
    qint64 currentRowId() const;

public Q_SLOTS:
    // Balances, the full list in order, the last row selected. Runs on
    // every cashMoved: each posting and each change made here.
    void kasatazele();

    // Commands.
    void ekle();        // "&Ekle >>": open the entry panel
    void iptal();       // "İpta&l  >>>": close it
    void kaydet();      // "&Kaydet": a manual row
    void sil();         // "&Sil": the selected row
    void kaynakSil();   // "<< Bu kayıtları sil"
    void tumunuSil();   // "Tüm kasa hesaplarını sil"
    void bugun();       // "&Bugün"
    void arasi();       // "&Arası"
    void tumu();        // "&Tümü" in the period frame
    void filtreKaldir(); // "Tü&mü": drop the filter
    void csvKaydet();   // "&CSV olarak kaydet...": the rows listed, to a file
    void bulListele();  // the criterion's list button, Enter in `bul`
    void dosyaListele(); // the source's list button, Enter in `dosya`
    // The detail boxes' keys: F2 find the previous row, F3 list equal
    // values, F4 (description only) list containing ones.
    void selectPreviousMatching(const CashFilter& condition);
    void aciklamaAra(int key);
    void miktarAra(int key);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildUi();
    bool showFull(); // false when the records could not be read (and that was told)
    void selectLast();
    void selectRow(int row);
    void showRow(int row);
    // Shows a filter's rows; false (and the list unchanged) when none match.
    bool showFilter(const CashFilter& f);
    void showTotals(const Report& r);
    void setExpanded(bool on);
    // Takes the size the layout asks for, inside the MDI area.
    void fitToContents();
    // Moves the MDI frame back inside the area where it grew past an edge.
    void keepFrameInside();
    // Tab goes through the controls in the order they are seen.
    void arrangeTabOrder(const QList<QWidget*>& order);
    // Runs one user action; a failure is told by dbFailed and gives false.
    bool run(const std::function<void()>& action);
    void dbFailed(const QString& what);
    const CashRow* currentRow() const;
    // Asks whether the balance before a bulk deletion is to be kept.
    bool askKeepBalance(const QString& text);

    CashBox m_box;
    CashBoxModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QLineEdit* m_aciklama = nullptr;
    gui::AmountEdit* m_yazmiktar = nullptr;
    QRadioButton* m_girenRadio = nullptr;
    QRadioButton* m_cikanRadio = nullptr;
    QLineEdit* m_bul = nullptr;
    QComboBox* m_dosya = nullptr;
    QCheckBox* m_hesapla = nullptr;
    QPushButton* m_bugunButton = nullptr;
    QPushButton* m_arasiButton = nullptr;
    QDateEdit* m_tarihilk = nullptr;
    QDateEdit* m_tarihson = nullptr;
    QLabel* m_tumkasa = nullptr;
    QLabel* m_gunbasi = nullptr;
    QPushButton* m_ekleButton = nullptr;
    QGroupBox* m_entryPanel = nullptr;
    QDateEdit* m_tarih = nullptr;
    gui::AmountEdit* m_giren = nullptr;
    gui::AmountEdit* m_cikan = nullptr;
    QLineEdit* m_aciklama2 = nullptr;
    QPushButton* m_kaydetButton = nullptr;
    QPushButton* m_iptalButton = nullptr;
    QGroupBox* m_deletePanel = nullptr;
    QComboBox* m_dosya2 = nullptr;
    bool m_expanded = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::accounts
