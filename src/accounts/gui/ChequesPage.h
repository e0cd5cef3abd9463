#pragma once

#include "accounts/Cheques.h"
#include "accounts/gui/ChequesModel.h"
#include "accounts/gui/PageList.h"
#include "core/gui/widgets/RecordListView.h"

#include <QDate>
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

namespace ajanda::accounts {

class ChequesModel;
class UnitAmountEdit;
class UnitBox;

// The "Çek / Senet hesapları" page of the accounts window: cheques and
// promissory notes received or given, with bank, number, endorsement,
// amount in any unit, issue and due dates; saving moves nothing, collecting
// or paying moves the cash or the stock once and marks the paper done (or
// deletes it). Every change is one transaction of Cheques; the page
// re-lists after the commit.
class ChequesPage : public QWidget {
    Q_OBJECT
public:
    explicit ChequesPage(QWidget* parent = nullptr);

    const Cheques& cheques() const { return m_cheques; }

    // Controls, for the window and the tests.
    gui::RecordListView* list() const { return m_list; }
    ChequesModel* model() const { return m_model; }
    QRadioButton* chequeOption() const { return m_cheque; }
    QRadioButton* noteOption() const { return m_note; }
    QRadioButton* receivedOption() const { return m_received; }
    QRadioButton* givenOption() const { return m_given; }
    QComboBox* personBox() const { return m_person; }
    QLabel* personCaption() const { return m_personCaption; }
    QComboBox* bankBox() const { return m_bank; }
    QLineEdit* numberBox() const { return m_number; }
    QLabel* numberCaption() const { return m_numberCaption; }
    QLineEdit* endorsementBox() const { return m_endorsement; }
    QLabel* endorsementCaption() const { return m_endorsementCaption; }
    UnitBox* unitBox() const { return m_unit; }
    QLabel* unitName() const { return m_unitName; }
    UnitAmountEdit* amountBox() const { return m_amount; }
    QDateEdit* dateEdit() const { return m_date; }
    QDateEdit* dueEdit() const { return m_due; }
    QLineEdit* descriptionBox() const { return m_description; }
    QGroupBox* settleFrame() const { return m_frame; }
    QCheckBox* moveBox() const { return m_move; }
    QCheckBox* deleteBox() const { return m_deleteDone; }
    QPushButton* actionButton() const { return m_action; }
    QLabel* doneLabel() const { return m_doneLabel; }
    QPushButton* reportButton() const { return m_report; }
    const Cheque* currentCheque() const { return m_rows.current(); }

    // "Çek" or "Senet", following the kind option.
    QString kind() const;
    // The due date shown; invalid when the box is empty.
    QDate dueDate() const;
    void setDueDate(const QDate& d);
    // The full list from its end, the last row selected.
    void relist() { m_rows.relist(); }
    void focusFirst();
    // `Aceksenet`: looks the unit up again and focuses the person box.
    void goster();

public Q_SLOTS:
    void kaydet();    // "&Kaydet"
    void duzelt();    // "&Düzelt"
    void sil();       // "&Sil"
    void yeni();      // "&Yeni"
    void tumu();      // "Tümü"
    void tahsil();    // "Tahsil et" / "Öde"
    void rapor();     // the reports window on its cheque page
    // The sort pop-up's index: 0 name, 1 bank, 2 amount, 3 unit, 4 date,
    // 5 due date, 6-9 received or given cheques or notes.
    void borcalmenu1(int index);
    // The list's sort pop-up ("cekmenu") at a screen position.
    void showSortMenu(const QPoint& globalPos);
    // Stock codes changed: the unit box is refilled, keeping its text.
    void stklisttazele();

Q_SIGNALS:
    void closeRequested(); // "Ka&pat"

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void refillLists();
    void resetEntry();
    void showEntry(const Cheque& c);
    void showDone(bool done, bool received);
    void unitChanged();
    void kindChanged();
    void directionChanged();
    void searchDate(int key, bool due);
    // The boxes as a save or a correction takes them, after the checks and
    // questions they share; nullopt when one stopped it.
    std::optional<ChequeInput> takeInput(bool newEntry);
    void askReminder(const ChequeInput& in, const Unit& unit);
    void stockShortMessage(const QString& unit, double stock, double amount);
    void unknownUnitMessage(const QString& unit);

    Cheques m_cheques;
    listing::PageList<Cheques, ChequesModel> m_rows{m_cheques, [this](const Cheque& c) { showEntry(c); },
                                                    [] { return QStringLiteral("Çek ve senet"); }, "cheques"};
    ChequesModel* m_model = nullptr;
    gui::RecordListView* m_list = nullptr;
    QRadioButton* m_cheque = nullptr;
    QRadioButton* m_note = nullptr;
    QRadioButton* m_received = nullptr;
    QRadioButton* m_given = nullptr;
    QComboBox* m_person = nullptr;
    QComboBox* m_bank = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_endorsement = nullptr;
    UnitBox* m_unit = nullptr;
    QLabel* m_unitName = nullptr;
    UnitAmountEdit* m_amount = nullptr;
    QDateEdit* m_date = nullptr;
    QDateEdit* m_due = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_personCaption = nullptr;
    QLabel* m_bankCaption = nullptr;
    QLabel* m_numberCaption = nullptr;
    QLabel* m_endorsementCaption = nullptr;
    QLabel* m_unitCaption = nullptr;
    QLabel* m_amountCaption = nullptr;
    QLabel* m_dateCaption = nullptr;
    QLabel* m_dueCaption = nullptr;
    QGroupBox* m_frame = nullptr;
    QCheckBox* m_move = nullptr;
    QCheckBox* m_deleteDone = nullptr;
    QPushButton* m_action = nullptr;
    QLabel* m_doneLabel = nullptr;
    QPushButton* m_report = nullptr;
    bool m_filling = false;
};

} // namespace ajanda::accounts
