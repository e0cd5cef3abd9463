#pragma once

#include "accounts/Analysis.h"
#include "core/WindowRegistry.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace ajanda::accounts {

class AnalysisChart;

// The two analysis windows, one class with a kind:
// - "Gelir - gider analizi" (registered as "gelirgideranaliz"): expenses,
//   incomes (optionally with the trade profits) and their difference, one
//   grid at a time on the tabs "Giderler", "Gelirler", "Kar";
// - "Birim gelir-gider analizi" ("birimanaliz"): the expenses or incomes of
//   one item, one group or all, or the trade profits.
// Both kinds may be open several times ("Yeni analiz"); every copy follows
// the changes of the agenda. A computation sets the computed flag that
// printing needs; a change of year, tab, option, item or group empties the
// cells and the chart and clears it.
class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { IncomeExpense, Unit };
    static constexpr const char* IncomeExpenseName = "gelirgideranaliz";
    static constexpr const char* UnitName = "birimanaliz";
    static QString registryName(Kind kind);

    explicit AnalysisWindow(Kind kind, QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // Registers the window factory of `kind` (once).
    static void registerFactory(Kind kind);
    // Opens (or brings forward) the first window of `kind`, asking for
    // authority ("openfile1") only when none is open. From the accounts
    // pages' buttons the assistant plays "Read".
    static QWidget* open(Kind kind, bool fromAccounts = false);

    // Prepares the printer; false cancels. The default shows the printer
    // dialog when "printer"/"printer" is "1". Tests print to PDF through it.
    using PrinterSetup = std::function<bool(QPrinter&)>;
    static PrinterSetup setPrinterSetup(PrinterSetup setup); // returns the previous one

    Kind kind() const { return m_kind; }
    bool computed() const { return m_computed; }
    int year() const;
    void setYear(int year);
    QComboBox* yearBox() const { return m_year; }
    QTabBar* tabs() const { return m_tabs; }
    QCheckBox* tradeBox() const { return m_trade; }             // income-expense only
    QRadioButton* itemOption() const { return m_byItem; }       // unit only
    QRadioButton* groupOption() const { return m_byGroup; }
    QRadioButton* allOption() const { return m_all; }
    QComboBox* itemBox() const { return m_item; }
    QComboBox* groupBox() const { return m_group; }
    QProgressBar* progress() const { return m_progress; }
    AnalysisChart* chart() const { return m_chart; }
    // The label of a month (0-11) and column in grid `g` (0 expenses,
    // 1 incomes, 2 profit; the unit analysis has grid 0 only); month 12 is
    // the total row.
    QLabel* cell(int g, int month, int column) const;
    // The figures of grid `g` as computed (empty before a computation).
    const analysis::Grid& grid(int g) const { return m_grids[size_t(g)]; }

    // The lines printed by yazdir() for the shown figures.
    QList<analysis::PrintLine> printLines() const;

public Q_SLOTS:
    void hesapla();     // "&Hesapla"
    void yazdir();      // print the table
    void yeniAnaliz();  // one more window of this kind, 200 twips right and down
    void giddegistir(); // expenses changed
    void geldegistir(); // incomes changed (unit analysis)
    void hesap3();      // trade changed (unit analysis)

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    QWidget* buildGrid(int g, const std::array<QString, 4>& names, const QString& totalCaption);
    bool compute(bool withMessages);
    bool checkChoice();
    void clearCells();
    void showCells();
    void showChart();
    int gridInView() const;
    analysis::UnitTab unitTab() const;
    analysis::Filter filter() const;
    void onTabChanged();
    void onOptionChanged();
    void fillItems(bool keepShown);
    void fillGroups();
    void colourChoice();
    void printOn(QPrinter& printer);

    Kind m_kind;
    bool m_computed = false;
    bool m_hasFigures = false;
    bool m_placed = false;
    bool m_filling = false;
    std::array<analysis::Grid, 3> m_grids{};
    analysis::Filter m_computedFilter;
    std::array<std::array<std::array<QLabel*, 4>, 13>, 3> m_cells{};

    QComboBox* m_year = nullptr;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QCheckBox* m_trade = nullptr;
    QWidget* m_options = nullptr;
    QRadioButton* m_byItem = nullptr;
    QRadioButton* m_byGroup = nullptr;
    QRadioButton* m_all = nullptr;
    QLabel* m_itemCaption = nullptr;
    QComboBox* m_item = nullptr;
    QLabel* m_groupCaption = nullptr;
    QComboBox* m_group = nullptr;
    QProgressBar* m_progress = nullptr;
    AnalysisChart* m_chart = nullptr;
    QPushButton* m_hesapla = nullptr;
    QPushButton* m_yazdir = nullptr;
    QPushButton* m_yeni = nullptr;
    QPushButton* m_kapat = nullptr;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::accounts
