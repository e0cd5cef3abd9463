#pragma once

#include <QList>
#include <QObject>

namespace ajanda::db {
class Database;
}

namespace ajanda::core {

// The changes one part of the program makes and other windows follow. Code
// that changes the agenda tells it here once the change is committed
// (notifyAfterCommit); open windows connect the signals they care about in
// their constructors, to their named refresh procedures. One instance,
// reached through events().
class AgendaEvents : public QObject {
    Q_OBJECT
public:
    using Signal = void (AgendaEvents::*)();

    // Emits `signal` for a change written on `db`: at once when no
    // transaction is open there; otherwise once the outermost transaction
    // has committed and control is back in the event loop (one emission per
    // signal however many changes the transaction made), and never when it
    // is rolled back.
    void notifyAfterCommit(const db::Database& db, Signal signal);

Q_SIGNALS:
    void cashMoved();           // a `kasa` row written or deleted
    void ratesChanged();        // `doviz`: the rates window's tazele
    void expenseItemsChanged(); // `masrafadi`
    void incomeItemsChanged();  // `geliradi`
    void expensesChanged();     // `masraf`
    void incomesChanged();      // `gelir`
    void remindersChanged();    // `unutma`
    void addressesChanged();    // the address book
    void callerSaved();         // a caller kept as an address record by the telephone window
    void stockChanged();        // `kodlar` stocks and `satis`
    void stockCodesChanged();   // a `kodlar` code defined, changed or deleted
    void accountsChanged();     // current accounts
    void labelTitlesChanged();  // the user's label titles
    void chequesChanged();      // `cek`: cheques and promissory notes
    void banksChanged();        // `banka`
    void cardsChanged();        // `kartlar` and `kredi`
    void reminderCategoriesChanged(); // the reminder category names
    void labelTemplatesChanged();     // the label templates of "etiket.etk"
    void settingsChanged();     // the settings window applied its values

private:
    void queue(Signal signal);
    void flush();
    QList<Signal> m_pending;
};

AgendaEvents& events();

} // namespace ajanda::core
