#pragma once

#include "core/WindowRegistry.h"
#include "urlbank/UrlBank.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QTabBar;
class QToolBar;
class QToolButton;

namespace ajanda::urlbank::gui {

class CategoryDialog;
class LinkButton;
class LinkDialog;
class SearchDialog;

// "İnternet adres Bankası": web links as buttons on category pages, kept
// in an address-bank file of their own. A working window of the main
// window; while open it is registered as WindowRegistry::UrlBank. Its
// named procedures are the public slots below.
class UrlBankWindow : public QWidget {
    Q_OBJECT
public:
    explicit UrlBankWindow(QWidget* parent = nullptr);
    ~UrlBankWindow() override;

    // The standard bank of the user's data folder.
    static QString standardBankPath();

    // For the main window and the tests.
    const UrlBank& bank() const { return m_bank; }
    QString currentFile() const { return m_path; }
    int currentPage() const { return m_page; }        // 1.., 0 with no bank
    int currentButton() const { return m_button; }    // 0..74, -1 none
    QString rememberedAddress() const { return m_address; }
    LinkButton* linkButton(int index) const { return m_buttons[size_t(index)]; }
    QTabBar* tabBar() const { return m_tabs; }
    QComboBox* goBox() const { return m_goBox; }
    QToolButton* toolButton(int n) const { return m_tools[size_t(n - 1)]; } // "buton1" .. "buton9"
    QAction* menuItem(const QString& key) const; // "ieal1", "ieal2", "iegit1", "iegit2"
    QLabel* statusPanel(int n) const;           // 1, 2
    QToolButton* homePagePanel() const { return m_panel3; }
    LinkDialog* linkDialog() const;         // the open dialogs, or nullptr
    CategoryDialog* categoryDialog() const;
    SearchDialog* searchDialog() const;

    // Drag and drop without the pointer: a drag started on `index` of the
    // current page (false when it has no link), and the drops.
    bool beginDrag(int index);
    void dropOnButton(int target);
    void dropOnGoBox();

public Q_SLOTS:
    // Named procedures.
    void basla();                 // load the pages, make page 1 current
    void tabsec();                // fill the buttons of the current page
    void sil();                   // empty all 75 buttons
    void TBtabekle();             // add a page
    void TBtabdegistir();         // rename the current page
    void TBtabsil();              // delete the current page
    void bul();                   // the search window
    void botonlariduzenle();      // close up the current page's links
    void gecmissil();             // clear the go box's history
    bool BosButonKontrol();       // the current page has an empty button
    bool ButonSil();              // delete the remembered button's link
    bool UrlKontrol();            // check the define dialog's address
    void DosyaAc();               // open another bank
    void YeniDosya();             // create a new bank and switch to it
    void IeFavoritesAl(bool oneFile);
    bool AlIeUrl(const QString& fileName, const QString& fullPath);
    void OldWebAl();              // reload the history list
    void SaveRecentWebFiles(const QString& address);

    // Commands.
    void clickButton(int index);  // left click, Space, Enter
    void defineButton(int index); // right click, menu key
    void deleteButton(int index); // Delete
    void git();                   // "buton8", "Bu web adresine git"
    void goBoxEnter();            // Enter in the go box

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void openStandardBank();
    // Switches to `bank` (already open) as `path`: buttons emptied, tabs
    // rebuilt, panel 1 shows the file.
    void switchTo(UrlBank bank, const QString& path);
    void removeAllTabs();
    // The "no page" message when no bank is open; false then.
    bool requireBank();
    void remember(int index);
    void showLink(int index, const Link& l);
    QString toolTipOf(const Link& l) const;
    QString pageName(int page) const;
    void openLinkDialog(int index);
    void saveFromDialog();
    void copyFromDialog();
    void pasteIntoDialog();
    void deleteFromDialog();
    void findInDialog();
    void openFromSearch();
    void addOrRenamePage(const QString& name);
    void importShortcuts(const QList<Shortcut>& items);
    void startDrag(int index);
    // Runs one user action; a database failure shows its numbered message.
    bool run(const std::function<void()>& action);
    void message(const QString& animation, const QString& text, const QString& style, const QString& title);

    UrlBank m_bank;
    QString m_path;
    int m_page = 0;
    int m_button = -1;
    int m_buttonPage = 0;
    QString m_address;

    QToolBar* m_toolbar = nullptr;
    std::array<QToolButton*, 9> m_tools{};
    QList<QAction*> m_menuItems;
    QComboBox* m_goBox = nullptr;
    QTabBar* m_tabs = nullptr;
    std::array<LinkButton*, kButtonCount> m_buttons{};
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    QToolButton* m_panel3 = nullptr;
    QPointer<LinkDialog> m_linkDialog;
    QPointer<CategoryDialog> m_categoryDialog;
    QPointer<SearchDialog> m_searchDialog;
    bool m_rebuildingTabs = false;
    core::WindowRegistration m_registration;
};

} // namespace ajanda::urlbank::gui
