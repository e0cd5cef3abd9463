#pragma once

#include "core/WindowRegistry.h"
#include "engine/Database.h"
#include "reports/Labels.h"
#include "reports/ReportEngine.h"
#include "reports/ReportRequests.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ajanda::reports {

// "Raporlar": eleven report families on eleven pages, each narrowed by
// period, subject and kind and sent to the preview or the printer; the
// "Adresler" page also prints address labels. The window writes nothing:
// it reads its lists, builds the page's request (ReportRequests) and hands
// it to the engine (ReportRunner), or the label buttons to LabelPrinter.
//
// Registered as WindowRegistry::Reports while open. Its list refreshes are
// public slots connected to the change signals: stockCodesChanged
// (stoktazele), expenseItemsChanged (giddegistir), incomeItemsChanged
// (geldegistir), labelTemplatesChanged (etikettazele), addressesChanged
// (kategoritazele, sehirtazele), accountsChanged (caritazele),
// chequesChanged (cektazele), banksChanged (bankatazele), cardsChanged
// (karttazele) and reminderCategoriesChanged (unutkategoritazele).
class ReportsWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int currentPage READ currentPage)
public:
    explicit ReportsWindow(QWidget* parent = nullptr);
    ~ReportsWindow() override;

    // Where labels are printed: the printer by default, one job per page.
    using LabelSinkFactory = std::function<std::unique_ptr<labels::LabelSink>()>;
    static LabelSinkFactory setLabelSinkFactory(LabelSinkFactory f); // returns the previous one

    QTabWidget* pages() const { return m_tabs; }
    QTabWidget* addressTabs() const { return m_addressTabs; }
    int currentPage() const;
    const ReportEngine& engine() const { return m_engine; }
    // The last outcome of a label button.
    const labels::LabelOutcome& lastLabelOutcome() const { return m_lastLabel; }

    // The request the current page's report button would send now.
    BuiltRequest currentRequest() const;

public Q_SLOTS:
    // The page procedure (0 addresses ... 10 reminders).
    void sayfasec(int page);

    // List refreshes.
    void stoktazele();
    void giddegistir();
    void geldegistir();
    void etikettazele();
    void kategoritazele();
    void sehirtazele();
    void caritazele();
    void cektazele();
    void bankatazele();
    void karttazele();
    void unutkategoritazele();

    // Commands.
    void raporla();      // the current page's report button
    void odenenler();    // "Ödenenler" of the cheques page
    void tumbilgiler();  // "Tüm bilgileri raporla" of the addresses page
    void etiketTum();
    void etiketSehir();
    void etiketHarf();
    void etiketKategori();
    void etiketSinama();
    void etiketYeni();
    void etiketYaziTipi();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct PeriodBox {
        QGroupBox* box = nullptr;
        QRadioButton* all = nullptr;
        QRadioButton* today = nullptr;
        QRadioButton* week = nullptr;
        QRadioButton* month = nullptr; // none on the reminders page
        QRadioButton* range = nullptr;
        QDateEdit* first = nullptr;
        QDateEdit* last = nullptr;
        PeriodChoice choice() const;
    };
    struct Page {
        QWidget* widget = nullptr;
        PeriodBox period;
        QRadioButton* allSubject = nullptr; // the page's "all" option
        QPushButton* report = nullptr;
    };

    void buildUi();
    QWidget* buildAddressPage();
    QWidget* buildLedgerPage(bool incomes);
    QWidget* buildCashPage();
    QWidget* buildRatesPage();
    QWidget* buildStockPage();
    QWidget* buildCurrentPage();
    QWidget* buildChequePage();
    QWidget* buildBankPage();
    QWidget* buildCardPage();
    QWidget* buildReminderPage();
    PeriodBox makePeriod(QWidget* parent, bool withMonth, const QString& caption = {});
    QRadioButton* option(const QString& text, const char* name, QWidget* parent);
    QComboBox* listBox(const char* name, const QString& accessibleName, QWidget* parent, QRadioButton* selects);
    QPushButton* reportButton(QWidget* parent, const char* name);

    void resetPage(int page);
    void showPreviewMode();
    void send(const BuiltRequest& b);
    void refuse(const Refusal& r);
    void fill(QComboBox* box, const QStringList& items, const QString& keep = {});
    QDate today() const;

    // Labels.
    labels::LabelOptions labelOptions() const;
    void runLabels(const std::function<labels::LabelOutcome(labels::LabelPrinter&, labels::LabelOptions&)>& button);
    void copiesEdited(const QString& text);
    void copiesLeft();
    void startEdited(const QString& text);

    db::Database m_db;
    ReportEngine m_engine;
    core::WindowRegistration m_registration;
    bool m_activated = false;
    labels::LabelOutcome m_lastLabel;

    QTabWidget* m_tabs = nullptr;
    Page m_pages[PageCount];
    QCheckBox* m_preview = nullptr;
    QCheckBox* m_coloured = nullptr;
    QPushButton* m_close = nullptr;

    // Addresses, shared by both of its tabs.
    QTabWidget* m_addressTabs = nullptr;
    QComboBox* m_city = nullptr;
    QComboBox* m_letter = nullptr;
    QRadioButton* m_partName = nullptr;
    QRadioButton* m_partSurname = nullptr;
    QRadioButton* m_partCompany = nullptr;
    QTabWidget* m_categoryTabs = nullptr;
    QComboBox* m_categories[5] = {};
    // "Adresleri raporla"
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_detailed = nullptr;
    QRadioButton* m_notes = nullptr;
    QRadioButton* m_adrAll = nullptr;
    QRadioButton* m_adrCity = nullptr;
    QRadioButton* m_adrLetter = nullptr;
    QRadioButton* m_adrCategory = nullptr;
    QRadioButton* m_byName = nullptr;
    QRadioButton* m_byNumber = nullptr;
    QComboBox* m_person = nullptr;
    QComboBox* m_number = nullptr;
    // "Adres etiketi bas"
    QComboBox* m_template = nullptr;
    QPushButton* m_newTemplate = nullptr;
    QToolButton* m_fontButton = nullptr;
    QRadioButton* m_work = nullptr;
    QRadioButton* m_home = nullptr;
    QCheckBox* m_noCheck = nullptr;
    QCheckBox* m_phone = nullptr;
    QCheckBox* m_copiesOn = nullptr;
    QLineEdit* m_copies = nullptr;
    QCheckBox* m_startOn = nullptr;
    QLineEdit* m_start = nullptr;
    QCheckBox* m_allSlots = nullptr;

    // Expenses and incomes (0 expenses, 1 incomes).
    struct Ledger {
        QRadioButton* byName = nullptr;
        QRadioButton* byGroup = nullptr;
        QComboBox* names = nullptr;
        QComboBox* groups = nullptr;
        QRadioButton* totals = nullptr;
        QRadioButton* byDay = nullptr;
        QRadioButton* plain = nullptr;
        QComboBox* order = nullptr;
    } m_ledger[2];

    // Cash.
    QRadioButton* m_cashSource = nullptr;
    QRadioButton* m_cashIn = nullptr;
    QRadioButton* m_cashOut = nullptr;
    QComboBox* m_sources = nullptr;

    // Stocks.
    QRadioButton* m_purchases = nullptr;
    QRadioButton* m_sales = nullptr;
    QRadioButton* m_both = nullptr;
    QRadioButton* m_stocks = nullptr;
    QGroupBox* m_codeBox = nullptr;
    QRadioButton* m_oneCode = nullptr;
    QRadioButton* m_oneGroup = nullptr;
    QComboBox* m_codes = nullptr;
    QComboBox* m_groups = nullptr;
    QCheckBox* m_inStock = nullptr;

    // Current accounts, cheques, banks, cards: one name each.
    QRadioButton* m_onePerson = nullptr;
    QComboBox* m_persons = nullptr;
    QRadioButton* m_curLent = nullptr;
    QRadioButton* m_curBorrowed = nullptr;
    QComboBox* m_curOrder = nullptr;

    QRadioButton* m_cheques = nullptr;
    QRadioButton* m_notesOnly = nullptr;
    QRadioButton* m_oneCounterpart = nullptr;
    QComboBox* m_counterparts = nullptr;
    QCheckBox* m_unpaid = nullptr;
    QCheckBox* m_byDue = nullptr;
    QPushButton* m_paid = nullptr;

    QRadioButton* m_oneBank = nullptr;
    QComboBox* m_banks = nullptr;
    QRadioButton* m_deposits = nullptr;
    QRadioButton* m_withdrawals = nullptr;
    QComboBox* m_bankOrder = nullptr;

    QRadioButton* m_oneCard = nullptr;
    QComboBox* m_cards = nullptr;
    QRadioButton* m_spending = nullptr;
    QRadioButton* m_payments = nullptr;

    // Reminders.
    QRadioButton* m_remCategory = nullptr;
    QRadioButton* m_remDone = nullptr;
    QComboBox* m_remCategories = nullptr;
};

} // namespace ajanda::reports
