#pragma once

#include "contacts/AddressBook.h"
#include "contacts/Envelopes.h"
#include "core/WindowRegistry.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ajanda::gui {
class RecordListView;
}

namespace ajanda::contacts {

class AddressListModel;

// "Adres Telefon ve kişisel bilgiler": the address book. The form with its
// record pages, the category slots, the letter buttons and the criterion
// box on the left; the list (a grid in the standard and company views, a
// tree in the index view) on the right. Registered as
// WindowRegistry::AddressBook while open.
class AddressBookWindow : public QWidget {
    Q_OBJECT
public:
    explicit AddressBookWindow(QWidget* parent = nullptr);
    ~AddressBookWindow() override;

    // Controls, for the tests.
    QWidget* box(const QString& field) const { return m_boxes.value(field); }
    QString boxText(const QString& field) const;
    void setBoxText(const QString& field, const QString& text);
    void setBoxDate(const QString& field, const QDate& d);
    QDate boxDate(const QString& field) const;
    gui::RecordListView* grid() const { return m_grid; }
    AddressListModel* model() const { return m_model; }
    QTreeWidget* tree() const { return m_tree; }
    QTabBar* viewTabs() const { return m_viewTabs; }
    QTabWidget* recordTabs() const { return m_recordTabs; }
    QTabWidget* addressTabs() const { return m_addressTabs; }
    QTabWidget* categoryTabs() const { return m_categoryTabs; }
    QCheckBox* labelCheck() const { return m_kart; }
    QCheckBox* allCategoriesCheck() const { return m_allCategories; }
    QCheckBox* sectionSwitch(int n) const { return m_switches.value(n); }
    QLineEdit* criterionBox() const { return m_kriter; }
    QLabel* recordCounter() const { return m_counter; }
    QLabel* totalCounter() const { return m_totalCounter; }
    QWidget* filterMarker() const { return m_marker; }
    QStatusBar* statusBar() const { return m_status; }
    QToolButton* letterButton(const QString& letter) const { return m_letters.value(letter); }
    QPushButton* userNoteTitle(int i) const { return m_titles.value(i); }
    QCheckBox* remindBox(int i) const { return m_remind.value(i); }
    // The record-action buttons by object name ("email", "email2", "listemail",
    // "web", "web2", "icq", "cevirtel1" .., "resimsec", "resimsil", "resimgoster",
    // "resimyaz", "zarf", "listezarf", "etiket", "tarihekle", "saatekle",
    // "tarihsaatekle").
    QAbstractButton* actionButton(const QString& name) const { return m_actions.value(name); }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    const QImage& picture() const { return m_picture; }
    // The record loaded in the form; 0 when none.
    qint64 currentRecord() const { return m_current; }
    const ListQuery& currentList() const;
    Grouping grouping() const { return m_grouping; }
    AddressBook& book() { return m_book; }

public Q_SLOTS:
    // Named procedures.
    void kututazele();    // refills the drop-down and category lists
    void sil();           // empties the form (nothing is deleted)
    void etikettazele();  // the six note titles

    // Commands.
    void kaydet();        // "&Kaydet"
    void duzelt();        // "&Düzelt"
    void kayitsil();      // "&Sil", Delete in the grid
    void yeni();          // "&Yeni"
    void tumu();          // show all
    void kategoriGoster(); // show category
    void harf(const QString& letter); // a letter button
    void kriterAra();     // Enter in the criterion box
    void etiketListele(); // right button on "&Etikete ekle"
    void gorunum(int view); // the list tab strip: 0 standard, 1 company, 2 index
    void gruplama(contacts::Grouping g); // the tree's tool bar
    // The field keys of a box: F2 next equal, F3 equal list, F4 containing list.
    void alanAra(const QString& field, int key);
    void kayitYukle(qint64 rowid); // loads a record into the form

    // The pop-up menus: one envelope (0 work, 1 home, 3 settings), the
    // list's envelopes (0 work, 1 home, 2 both, 4 settings), the picture's
    // printing (0 colour, 1 black and white) and the list's labels (1 work,
    // 2 home).
    void adrmenu1(int index);
    void adrmenu2(int index);
    void adrmenu3(int index);
    void etkmenu(int index);
    // Address cards: 0 the list, 1 the selected record as vCard files, 3 import.
    void vcardmenu(int index);

    // Record actions.
    void emailGonder(int which); // 0 work, 1 home e-mail box
    void listeEmail();           // every e-mail of the list
    void webAc(int which);       // 0 work, 1 home web box
    void icqAc();
    void cevir(const QString& field); // a dial button
    void numaraOner();           // F5 in the number box
    void sayiOner();             // F6 in the number box
    void resimSec();             // "Resim aç"
    void resimYukle(const QString& path); // shows the chosen picture file
    void resimSil();
    void resimGoster();          // the picture viewer

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    QWidget* buildInfoPage();
    QWidget* buildPersonalPage();
    QWidget* buildDatesPage();
    QWidget* buildUserNotesPage();
    QWidget* buildListArea();
    QLineEdit* line(const char* field, int maxLength = 0);
    QComboBox* combo(const char* field, const QStringList& items, bool editable, int maxLength = 0);
    QDateEdit* date(const char* field);
    QCheckBox* sectionSwitchBox(int n);
    void watch(QWidget* w);

    AddressValues formValues() const;
    void showValues(const AddressValues& v);
    Sections switchedOff() const;
    // Runs one action; a database failure shows its numbered message.
    bool run(const std::function<void()>& action);
    void save();
    void correct();
    // Validation after the key: the long-address question, the special days'
    // names and the identity number; false when one refused.
    bool validate(const AddressValues& v, const Problem& p);
    void erase();
    // Shows a list; false (and the full list back) when it has no records.
    bool showList(const ListQuery& q, bool treeToo = true);
    void showFullList();
    void setTreeFilter(const ListQuery& filter);
    void rebuildTree();
    void updateCounters();
    void selectRecord(qint64 rowid);
    void jumpTo(const QString& prefix);
    bool listIsEmpty();
    void noRecord();
    void focusFirst();
    void refillLists();
    void loadSelected(int row);
    // The F-key lists without the box's own limits (caption clicks).
    void searchField(const QString& field, int key);
    void listByCaption(const QString& field, bool rightButton);
    void askSwitch(int n, bool on);
    void enterInAddress();
    void insertDate(QPlainTextEdit* e, bool withTime);
    void insertTime(QPlainTextEdit* e);
    QWidget* buildPicturePage();
    QPushButton* actionButtonFor(const QString& name, const QString& caption, const QString& tip, QWidget* parent);
    // A small button beside a box (e-mail, web, ICQ, dial).
    QToolButton* smallAction(const QString& name, const QString& text, const QString& tip, QWidget* parent);
    QToolButton* dialButton(const QString& field, QWidget* parent);
    // The envelope, label and list e-mail buttons under the commands.
    QBoxLayout* buildActionRow();
    // The notes page's date and time buttons.
    QBoxLayout* buildNotesAids(QPlainTextEdit* notes);
    // The picture of a loaded record, or "Resim yok..." (no messages).
    void showStoredPicture(const QString& path);
    void clearPicture();
    // Special-day reminders after a save; `stored` is the record before a
    // correction (empty for a new one).
    void remindSpecialDays(const AddressValues& v, const AddressValues& stored, Sections off);
    void printSingleEnvelope(Place place);
    void printListEnvelopes(int which);
    void printLabels(Place place);
    void openTitleDialog(int i);
    void exportCards(bool wholeList);
    void importCards();
    void emptyForm();
    View view() const;
    bool treeShown() const;
    void message(const QString& animation, const QString& text, const QString& title);

    AddressBook m_book;
    AddressListModel* m_model = nullptr;
    QHash<QString, QWidget*> m_boxes;
    QHash<QWidget*, QString> m_fieldOf;
    QHash<QObject*, QString> m_labelField; // caption -> its box's field
    QHash<int, QCheckBox*> m_switches;
    QHash<QString, QToolButton*> m_letters;
    QHash<int, QPushButton*> m_titles;
    QHash<int, QCheckBox*> m_remind;
    QHash<QString, QAbstractButton*> m_actions;
    QLabel* m_pictureLabel = nullptr;
    QScrollArea* m_pictureArea = nullptr;
    QImage m_picture;
    QList<QComboBox*> m_categories;
    gui::RecordListView* m_grid = nullptr;
    QTreeWidget* m_tree = nullptr;
    QWidget* m_treePanel = nullptr;
    QStackedWidget* m_listStack = nullptr;
    QTabBar* m_viewTabs = nullptr;
    QTabWidget* m_recordTabs = nullptr;
    QTabWidget* m_phoneTabs = nullptr;
    QTabWidget* m_addressTabs = nullptr;
    QTabWidget* m_categoryTabs = nullptr;
    QCheckBox* m_kart = nullptr;
    QCheckBox* m_allCategories = nullptr;
    QLineEdit* m_kriter = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_totalCounter = nullptr;
    QWidget* m_marker = nullptr;
    QStatusBar* m_status = nullptr;
    QPushButton* m_kaydetButton = nullptr;
    ListQuery m_treeFilter;
    Grouping m_grouping = Grouping::Letter;
    bool m_treeBuilt = false;
    qint64 m_current = 0;
    bool m_rebuilding = false; // list moves made by the program load nothing
    bool m_firstActivation = true;
    bool m_asking = false;     // a section question is open
    core::WindowRegistration m_registration;
};

} // namespace ajanda::contacts
