#pragma once

#include "contacts/Modem.h"
#include "contacts/Telephone.h"
#include "core/WindowRegistry.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace ajanda::contacts {

// "Telefon arama": dials a number through the modem; the user then picks up
// the handset. The redial list, ten speed-dial buttons, a keypad, the
// address book's work telephones, the code tree, the talk timer, a caller
// saved as an address record and call notes. While the modem is asked,
// "Çevir" and the number box are disabled; any answer or the time-out ends
// the wait. Registered as WindowRegistry::Dialer while open.
class DialerWindow : public QWidget {
    Q_OBJECT
public:
    explicit DialerWindow(QWidget* parent = nullptr);
    ~DialerWindow() override;

    QComboBox* numberBox() const { return m_number; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* dialButton() const { return m_dial; }
    QPushButton* hangUpButton() const { return m_hangUp; }
    QLabel* timerLabel() const { return m_timerLabel; }
    ModemLink& modem() { return m_modem; }
    QTabWidget* pages() const { return m_pages; }
    QListWidget* workPhones() const { return m_work; }
    QTreeWidget* codeTree() const { return m_tree; }
    QPushButton* speedButton(int i) const { return m_speed.value(i); }

public Q_SLOTS:
    // Named procedures.
    void teldevam();                         // dials the number in the box
    void listetazele();                      // the work-telephone list is stale
    void ototelreg();                        // reloads the speed-dial captions
    void numarayaz(const QString& number);   // a number into the box

    // Commands.
    void kes();              // "Ahizeyi kaldır/Kes"
    void temizle();          // clears the redial list
    void portBul();          // port detection
    void speedDial(int i);   // left click on speed-dial button i
    void tanimla(int i);     // "Otomatik numara tanımlama" for button i
    void arayanKaydet();     // save caller
    void notKaydet();        // save the note
    void yeniNot();          // "Yeni not"
    void klasorAc();         // open the notes folder
    void panelAcKapa();      // "&>>" / "&<<"

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void loadRedial();
    void dialNumber(const QString& number, bool remember);
    void modemFinished(ModemLink::Result r);
    void setWaiting(bool waiting);
    void ready();
    void pageShown(int index);
    void fetchWorkPhones();
    void buildTree();

    QComboBox* m_number = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_dial = nullptr;
    QPushButton* m_hangUp = nullptr;
    QPushButton* m_panelButton = nullptr;
    QPushButton* m_last = nullptr;
    QLabel* m_timerLabel = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_panel = nullptr;
    QList<QPushButton*> m_speed;
    QListWidget* m_work = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_adi = nullptr;
    QLineEdit* m_soyadi = nullptr;
    QLineEdit* m_firma = nullptr;
    QLineEdit* m_tel = nullptr;
    QLineEdit* m_adres = nullptr;
    QLineEdit* m_sehir = nullptr;
    QRadioButton* m_is = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QLabel* m_noteName = nullptr;
    QString m_noteFile;
    QTimer* m_tick = nullptr;
    TalkTimer m_talk;
    ModemLink m_modem;
    bool m_workStale = true;
    bool m_treeBuilt = false;
    QString m_lastWorkKey;
    bool m_workDone = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::contacts
