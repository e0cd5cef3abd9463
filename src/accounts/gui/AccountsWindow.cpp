/*
 * Builds the accounts window: an icon list bar on the left whose rows pick one of six pages in a
 * stacked widget. It also passes the main window's page, sort and refresh calls on to those pages.
 * showPage is the one place that switches page, moves the bar's selection to match and gives the
 * page its first focus or its goster call. Rates come in through holdRates, either from the
 * agenda's ratesChanged event (the latest rates) or from a ledger page's rate buttons (a given
 * date), and go to the expense, income, card and current accounts pages. Each page's close
 * request, Escape and the close command all run YardimciStop and then close; closing releases the
 * registry entry and the event connections.
 */
#include "accounts/gui/AccountsWindow.h"

#include "accounts/gui/BankPage.h"
#include "accounts/gui/CardPage.h"
#include "accounts/gui/ChequesPage.h"
#include "accounts/gui/CurrentAccountsPage.h"
#include "accounts/gui/LedgerPage.h"
#include "core/AgendaEvents.h"
#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ajanda::accounts {

namespace {

// The object name doubles as the registry key, so the main window can find this window while it is
// open.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Accounts);

// One bar entry: its caption, and the theme icon name that QIcon::fromTheme looks up.
struct BarItem {
    const char* caption;
    const char* icon;
};
// Listed in Page enum order, because a bar row's index is passed straight to showPage; for example
// row 4, "Bankalar", is Banks. Reordering these rows means reordering the enum too.
const BarItem kBarItems[] = {{"Giderler", "taxes-finances"},        {"Gelirler", "format-currency"},
                             {"Cari hesapları", "view-pim-contacts"}, {"Çek senet hesapları", "x-office-document"},
                             {"Bankalar", "view-bank"},              {"Kredi kartları", "wallet-open"}};

} // namespace

AccountsWindow::AccountsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(kRegistryName);
    setWindowTitle(QStringLiteral("Gelir - gider ve diğer hesaplar"));
    // The window is deleted once closed, which is why closeEvent drops the registry entry and the
    // event connections before passing the close on.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* barBox = new QGroupBox(QStringLiteral("İşlemler"), this);
    barBox->setObjectName(QStringLiteral("islemler"));
    m_bar = new QListWidget(barBox);
    m_bar->setObjectName(QStringLiteral("listbar"));
    m_bar->setAccessibleName(QStringLiteral("İşlemler"));
    m_bar->setViewMode(QListView::IconMode);
    m_bar->setFlow(QListView::TopToBottom);
    m_bar->setMovement(QListView::Static);
    m_bar->setIconSize(QSize(22, 22)); // the size every item's theme icon has
    m_bar->setWrapping(false);
    m_bar->setSpacing(6);
    m_bar->setWordWrap(true);
    m_bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed 140-pixel bar holds the 124-pixel item cells, and word wrap lets the longer
    // captions such as "Çek senet hesapları" take two lines within the 72-pixel item height.
    m_bar->setFixedWidth(140);
    for (const BarItem& b : kBarItems) {
        auto* item = new QListWidgetItem(QIcon::fromTheme(QString::fromLatin1(b.icon)), QString::fromUtf8(b.caption), m_bar);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setSizeHint(QSize(124, 72));
    }
    auto* bl = new QVBoxLayout(barBox);
    bl->addWidget(m_bar);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("sayfalar"));
    m_expenses = new LedgerPage(LedgerKind::expenses(), m_pages);
    m_incomes = new LedgerPage(LedgerKind::incomes(), m_pages);
    m_current = new CurrentAccountsPage(m_pages);
    // Pages are added in enum order, but currentPage and showPage find them by widget, not by
    // stack index.
    m_pages->addWidget(m_expenses);
    m_pages->addWidget(m_incomes);
    m_pages->addWidget(m_current);
    m_cheques = new ChequesPage(m_pages);
    m_pages->addWidget(m_cheques);
    // A page's close request ends the same way Escape does: YardimciStop, then close.
    connect(m_cheques, &ChequesPage::closeRequested, this, [this] {
        core::YardimciStop();
        close();
    });
    m_banks = new BankPage(m_pages);
    m_cards = new CardPage(m_pages);
    m_pages->addWidget(m_banks);
    m_pages->addWidget(m_cards);
    connect(m_banks, &BankPage::closeRequested, this, [this] {
        core::YardimciStop();
        close();
    });
    connect(m_cards, &CardPage::closeRequested, this, [this] {
        core::YardimciStop();
        close();
    });
    connect(m_current, &CurrentAccountsPage::closeRequested, this, [this] {
        core::YardimciStop();
        close();
    });
    // Only the two ledger pages have rate buttons; the date they ask for reaches holdRates through
    // loadRates.
    for (LedgerPage* p : {m_expenses, m_incomes}) {
        connect(p, &LedgerPage::ratesRequested, this, &AccountsWindow::loadRates);
        connect(p, &LedgerPage::closeRequested, this, [this] {
            core::YardimciStop();
            close();
        });
    }
    // A click and an activation (Enter or a double click) both switch pages, so the bar also works
    // from the keyboard.
    connect(m_bar, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });
    connect(m_bar, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { showPage(m_bar->row(item)); });

    auto* root = new QHBoxLayout(this);
    root->addWidget(barBox);
    root->addWidget(m_pages, 1);

    // Registered only after every page exists, because from here on the main window may call the
    // page and sort procedures, and those reach into the pages.
    m_registration.open(kRegistryName, this);
    connect(&core::events(), &core::AgendaEvents::ratesChanged, this, &AccountsWindow::kurdegistir);
    // Starts on expenses, which also selects row 0 of the bar.
    showPage(Expenses);
}

AccountsWindow::~AccountsWindow() = default;

// Matched by widget; expenses and any page not listed give Expenses.
int AccountsWindow::currentPage() const
{
    if (m_pages->currentWidget() == m_incomes)
        return Incomes;
    if (m_pages->currentWidget() == m_current)
        return CurrentAccounts;
    if (m_pages->currentWidget() == m_cheques)
        return Cheques;
    if (m_pages->currentWidget() == m_banks)
        return Banks;
    if (m_pages->currentWidget() == m_cards)
        return CreditCards;
    return Expenses;
}

// The bar's selected row is set here too, so it follows the page when a main-window procedure
// switches pages rather than a bar click. The four account pages get goster on every showing; the
// ledger pages only get focus on their first field.
void AccountsWindow::showPage(int page)
{
    if (page == CurrentAccounts) {
        m_pages->setCurrentWidget(m_current);
        m_bar->setCurrentRow(page);
        m_current->goster();
        return;
    }
    if (page == Cheques) {
        m_pages->setCurrentWidget(m_cheques);
        m_bar->setCurrentRow(page);
        m_cheques->goster();
        return;
    }
    if (page == Banks) {
        m_pages->setCurrentWidget(m_banks);
        m_bar->setCurrentRow(page);
        m_banks->goster();
        return;
    }
    if (page == CreditCards) {
        m_pages->setCurrentWidget(m_cards);
        m_bar->setCurrentRow(page);
        m_cards->goster();
        return;
    }
    // A number outside the enum gives no page and leaves the window as it is.
    LedgerPage* p = page == Expenses ? m_expenses : page == Incomes ? m_incomes : nullptr;
    if (!p)
        return; // a page still to come
    m_pages->setCurrentWidget(p);
    m_bar->setCurrentRow(page);
    p->focusFirst();
}

void AccountsWindow::Agider()
{
    showPage(Expenses);
}

void AccountsWindow::Agelir()
{
    showPage(Incomes);
}

void AccountsWindow::Acari()
{
    showPage(CurrentAccounts);
}

void AccountsWindow::Aceksenet()
{
    showPage(Cheques);
}

void AccountsWindow::Abanka()
{
    showPage(Banks);
}

void AccountsWindow::Akredi()
{
    showPage(CreditCards);
}

// The pop-up's index is passed on unchanged; the page decides what it means.
void AccountsWindow::gidermenu1(int index)
{
    m_expenses->sirala(index);
}

void AccountsWindow::gelirmenu1(int index)
{
    m_incomes->sirala(index);
}

void AccountsWindow::borcvermenu1(int index)
{
    m_current->borcvermenu1(index);
}

void AccountsWindow::borcalmenu1(int index)
{
    m_cheques->borcalmenu1(index);
}

void AccountsWindow::bankamenu1(int index)
{
    m_banks->bankamenu1(index);
}

void AccountsWindow::kredimenu1(int index)
{
    m_cards->kredimenu1(index);
}

// Only the current accounts and cheques pages have unit boxes that follow the stock codes.
void AccountsWindow::stklisttazele()
{
    m_current->stklisttazele();
    m_cheques->stklisttazele();
}

void AccountsWindow::kurdegistir()
{
    // An invalid date makes holdRates ask for the latest rates.
    holdRates(QDate());
}

void AccountsWindow::loadRates(const QDate& date)
{
    holdRates(date);
    // Beeps even when no row was found; by then holdRates has already shown its message.
    QApplication::beep();
}

void AccountsWindow::holdRates(const QDate& date)
{
    trade::RateLookup found;
    // A database error is logged and then treated as "no rates", so the no-rates message below
    // follows and the pages keep their earlier values.
    try {
        found = date.isValid() ? trade::kurgetir(date) : trade::kurgetir();
    } catch (const db::DbError& e) {
        qWarning("accounts: %s", qPrintable(e.numbered()));
        found.status = trade::LookupStatus::NoRates;
    }
    if (found.found()) {
        // The expense, income and card pages take three rates as EntryRates, in the order HAS,
        // USD, DM. The current accounts page takes the whole row. The bank and cheque pages get no
        // rates at all.
        m_rates = found.row;
        const EntryRates r{m_rates.rate(trade::HAS), m_rates.rate(trade::USD), m_rates.rate(trade::DM)};
        m_expenses->setHeldRates(r);
        m_incomes->setHeldRates(r);
        m_cards->setHeldRates(r);
        m_current->setHeldRates(m_rates);
    } else if (date.isValid()) {
        core::PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Girdiğiniz tarihe ait kur kaydı bulunamadı."),
                           QStringLiteral("16"), QStringLiteral("Kur yok"));
    } else {
        core::showNoRates();
    }
}

void AccountsWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show does this work; later shows, such as after a minimise and restore, leave
    // the boxes and the rates alone.
    if (m_activated)
        return;
    // The first activation: both item boxes empty, the latest rates.
    m_activated = true;
    // At the top-left of the main window's area, wherever the area would
    // have put it, so that the whole window is in sight.
    QTimer::singleShot(0, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            if (!frame->isMaximized() && !frame->isMinimized())
                frame->move(0, 0);
    });
    m_expenses->clearItem();
    m_incomes->clearItem();
    if (currentPage() == Expenses)
        m_expenses->focusFirst();
    // Loads the latest rates into the pages, telling the user when there are none.
    kurdegistir();
}

void AccountsWindow::closeEvent(QCloseEvent* e)
{
    // closeWithEffect may refuse the close; the window then stays open with its registration and
    // connections intact.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_registration.release();
    // Cut off before the deletion that WA_DeleteOnClose brings, so no agenda event reaches the
    // window after this point.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

void AccountsWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the whole window from any page, with YardimciStop first, as the pages' own
    // close requests do.
    if (e->key() == Qt::Key_Escape) {
        core::YardimciStop();
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace ajanda::accounts
