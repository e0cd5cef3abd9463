#pragma once

#include "trade/StockCodes.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ajanda::gui {
class RecordListView;
}

namespace ajanda::trade {

class StockListModel;

// "Stoklarım", the third page of the purchases window: the user defines his
// goods (a code with its group, description, standard values and opening
// quantity), changes and deletes them, and lists his codes and their stock.
// Every change is one transaction of StockCodes; the page refreshes after
// it has been committed and tells the window (codesChanged).
class StockPage : public QWidget {
    Q_OBJECT
public:
    explicit StockPage(QWidget* parent = nullptr);
    ~StockPage() override;

    // Controls, for the window and the tests.
    QLineEdit* codeBox() const { return m_code; }
    QComboBox* groupBox() const { return m_group; }
    QLabel* stockLabel() const { return m_stock; }
    QLineEdit* descriptionBox() const { return m_cinsi; }
    // Miktar, Al, Sat, IlkMevcut
    QLineEdit* standardBox(int field) const { return m_standard[field]; }
    QLabel* groupCaption() const { return m_groupCaption; }
    QLabel* descriptionCaption() const { return m_cinsiCaption; }
    QTableView* list() const;
    StockListModel* model() const { return m_model; }
    QPushButton* panelButton() const { return m_panel; }

    // The code in the box as it is kept (upper case).
    QString shownCode() const;
    void focusFirst();
    void setBusyCounter(int* counter) { m_busy = counter; }

public Q_SLOTS:
    void kaydet();     // "&Kaydet": a new code
    void duzelt();     // "&Düzelt": the code's fields
    void sil();        // "&Sil": the code
    void yeni();       // "&Yeni"
    void tumu();       // "Tü&mü"
    void inStock();    // "> 0"
    void everyCode();  // ">= 0"
    // The stock list as the "stocklist" setting chooses, the shown code (or
    // the last row) current.
    void maltazele();
    // The group box refilled with the groups in use.
    void gruptazele();
    // Shows the code in the box again (its stock may have moved).
    void showCode();
    // The same for a code that is kept; a new code being typed keeps the
    // boxes the user has filled.
    void showKnownCode();

Q_SIGNALS:
    // A code was defined, changed or deleted (after the commit).
    void codesChanged();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    CodeInput input() const;
    void emptyBoxes();
    void clearCode();
    void listBy(const CodeFilter& f);
    void backToSetting();
    void selectCode(const QString& code);
    void selectLast();
    void rowChosen(int row);
    bool run(const std::function<void()>& action);
    void dbFailed(const QString& what);
    // The message of a refused check; false when there was none.
    bool refused(const CodeResult& r, bool change);
    bool askEmptyDescription();

    StockCodes m_codes;
    StockListModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QLineEdit* m_code = nullptr;
    QComboBox* m_group = nullptr;
    QLabel* m_stock = nullptr;
    QLineEdit* m_cinsi = nullptr;
    QLineEdit* m_standard[4] = {};
    QLabel* m_standardCaption[4] = {};
    QLabel* m_groupCaption = nullptr;
    QLabel* m_cinsiCaption = nullptr;
    QPushButton* m_panel = nullptr;
    bool m_filling = false; // the page fills its boxes or moves its list itself
    int* m_busy = nullptr;
};

} // namespace ajanda::trade
