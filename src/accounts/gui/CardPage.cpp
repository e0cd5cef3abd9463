/*
 * Runs the credit-card page: card definitions (number, kind, limit and what remains of it) in the
 * top box, purchases and payments entered on two tabs, and the paged list of movements below
 * through CardModel. Every database read or write goes through m_rows.run, and each handler stops
 * at once when run returns false. After a write the page re-lists, refills the combo lists and
 * recomputes the remaining limit. m_filling is raised around every programmatic change of combo
 * text so the number box's editTextChanged handler does not call kartsec in the middle of a
 * refill. The event filter turns caption clicks and F2 to F4 keys into searches over the list.
 */
#include "accounts/gui/CardPage.h"

#include "accounts/gui/CardModel.h"
#include "accounts/gui/MovementListing.h"
#include "core/AgendaEvents.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ajanda::accounts {

using core::PelkYardimci;

namespace {

// Joins the parts of a dialog message; two in a row leave an empty line between parts.
const QString kCr = QStringLiteral("\r");
const QString kError = QStringLiteral("Hata");
// Passed as the third argument of the warnings below; sikistir's invalid-card message and the
// completion message pass their own values.
const QString kWarn = QStringLiteral("48");
const QString kConfirm = QStringLiteral("Onayla");
// Index of the page that rapor asks the reports window to open on.
constexpr int kReportsPage = 9;

// Every date box on this page is reset from core::Clock, so a reset date follows what that clock
// reports.
QDate today()
{
    return core::Clock::today();
}

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// NoInsert keeps typed text from being added as an item, so the number, kind, firm and
// expense-item lists change only through refillLists and gideradlaritazele; width is the minimum
// content length in characters.
QComboBox* editableCombo(QWidget* parent, int width)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(width);
    return c;
}

// surprised and declined differ only in their first argument; both use kError as the last.
void surprised(const QString& text)
{
    PelkYardimci(QStringLiteral("Surprised"), text, kWarn, kError);
}

void declined(const QString& text)
{
    PelkYardimci(QStringLiteral("Decline"), text, kWarn, kError);
}

} // namespace

// The model is made before buildUi because buildUi hands it to the list view, and attach follows
// buildUi because it needs m_list. refillLists fills the combos before any card lookup; after
// relist, the number box is emptied and kartsec and resetMovement run again, so a row shown
// through the selection handler is wiped and the page opens with an empty card and today's dates.
CardPage::CardPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kredi"));
    m_model = new CardModel(m_cards, this);
    buildUi();
    m_rows.attach(m_model, m_list);
    refillLists();
    gideradlaritazele();
    resetMovement();
    relist();
    setText(m_number, QString());
    kartsec();
    resetMovement();
    // The payment tab's expense-item list is rebuilt whenever the agenda announces a change to
    // expense items, keeping what the user has typed.
    connect(&core::events(), &core::AgendaEvents::expenseItemsChanged, this, &CardPage::gideradlaritazele);
}

// ---------------------------------------------------------------- layout

void CardPage::buildUi()
{
    // Every button of the page is made by gui::commandButton with a caption, object name, parent
    // and tooltip.
    auto button = [this](const QString& caption, const char* name, QWidget* parent, const QString& tip) {
        return gui::commandButton(caption, name, parent, tip);
    };

    m_list = new gui::RecordListView(QStringLiteral("krediliste"), QStringLiteral("Kredi kartı kayıtları listesi"), this);
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumSize(400, 140);
    // The direction column holds one sign.
    m_list->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Fixed);
    m_list->setColumnWidth(4, 28);
    // The filter catches Shift+F10 on the list to open the sort menu.
    m_list->installEventFilter(this);
    m_list->setToolTip(QStringLiteral("Delete: seçili kaydı sil, sağ tuş veya Menü tuşu: sıralama"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // customContextMenuRequested gives the position in viewport coordinates, so it is mapped from
    // the viewport, not from the view, before the pop-up is placed.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showSortMenu(m_list->viewport()->mapToGlobal(pos)); });
    connect(m_list, &gui::RecordListView::deleteRequested, this, &CardPage::sil);
    // Moving the current row fills the boxes from that movement; a row that rowAt cannot supply
    // changes nothing.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (const CardMovement* m = m_model->rowAt(cur.row()))
            showMovement(*m);
    });

    // The cards.
    auto* cardsBox = new QGroupBox(QStringLiteral("Kredi kartlarım"), this);
    cardsBox->setObjectName(QStringLiteral("kartlarim"));
    m_number = editableCombo(cardsBox, 14);
    m_numberCaption = gui::labelledField(
        QStringLiteral("Kart n&o :"), m_number,
        {.name = "kartno",
         .accessibleName = QStringLiteral("Kart no"),
         .toolTip = QStringLiteral("Kredi kartı numarası. F2: bul, F3: tam değer listele, F4: kriter listele"),
         .maxLength = kCardNumberLength});
    // Both the box and its caption are filtered: the box for F2 to F4 searches, the caption for
    // the click that lists this card's rows.
    m_number->installEventFilter(this);
    m_numberCaption->installEventFilter(this);
    m_numberCaption->setToolTip(QStringLiteral("Tıklayın: bu kartın kayıtlarını listele"));
    // editTextChanged fires on every keystroke, so kartsec looks the card up as the number is
    // typed; setText and the refills raise m_filling so their own changes do not trigger it.
    connect(m_number, &QComboBox::editTextChanged, this, [this] {
        if (!m_filling)
            kartsec();
    });
    m_kind = editableCombo(cardsBox, 8);
    QLabel* kindCaption = gui::labelledField(QStringLiteral("&Cinsi :"), m_kind,
                                             {.name = "kartcins",
                                              .accessibleName = QStringLiteral("Cinsi"),
                                              .toolTip = QStringLiteral("Kart cinsi (Visa,MC,Amex,v.s.)"),
                                              .maxLength = kCardKindLength});
    m_limit = new gui::AmountEdit(cardsBox);
    QLabel* limitCaption = gui::labelledField(QStringLiteral("&Limit :"), m_limit,
                                              {.name = "limit",
                                               .accessibleName = QStringLiteral("Limit"),
                                               .toolTip = QStringLiteral("Seçilen kart için belirlenen limit (TL)"),
                                               .maxLength = 19});
    m_remaining = new QLabel(cardsBox);
    m_remaining->setObjectName(QStringLiteral("limitkalan"));
    m_remaining->setAccessibleName(QStringLiteral("Kalan limit"));
    m_remaining->setToolTip(QStringLiteral("Seçilen kart kalan limit"));
    m_remaining->setFrameShape(QFrame::Panel);
    m_remaining->setFrameShadow(QFrame::Sunken);
    m_remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_remaining->setMinimumWidth(100);
    auto* ekle = button(QStringLiteral("&Ekle"), "kartekle", cardsBox, QStringLiteral("Yeni kredi kartı ekle"));
    auto* kduzelt = button(QStringLiteral("Dü&zelt"), "kartduzelt", cardsBox, QStringLiteral("Kredi kartı bilgilerini düzelt"));
    auto* ksil = button(QStringLiteral("S&il"), "kartsil", cardsBox,
                        QStringLiteral("Kredi kartını ve bu kartla yapılan tüm işlemleri sil"));
    auto* sikistir = button(QStringLiteral("Sıkıştır"), "kartsikistir", cardsBox,
                            QStringLiteral("Seçili Karta ait girilen kayıtlarını siler, bakiyeyi korur (Alt+M)"));
    // The button shows only an icon, so the accessible name keeps it readable to assistive tools
    // and Alt+M stands in for the mnemonic a caption would give.
    sikistir->setText(QString());
    sikistir->setIcon(QIcon::fromTheme(QStringLiteral("archive-insert"),
                                       QIcon::fromTheme(QStringLiteral("package-x-generic"))));
    sikistir->setAccessibleName(QStringLiteral("Kart kayıtlarını sıkıştır"));
    sikistir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_M));
    connect(ekle, &QPushButton::clicked, this, &CardPage::kartEkle);
    connect(kduzelt, &QPushButton::clicked, this, &CardPage::kartDuzelt);
    connect(ksil, &QPushButton::clicked, this, &CardPage::kartSil);
    connect(sikistir, &QPushButton::clicked, this, &CardPage::sikistir);
    auto* cl = new QGridLayout(cardsBox);
    cl->addWidget(m_numberCaption, 0, 0);
    cl->addWidget(m_number, 0, 1, 1, 3);
    cl->addWidget(kindCaption, 1, 0);
    cl->addWidget(m_kind, 1, 1);
    cl->addWidget(limitCaption, 1, 2);
    cl->addWidget(m_limit, 1, 3);
    cl->addWidget(new QLabel(QStringLiteral("Kalan :"), cardsBox), 2, 2);
    cl->addWidget(m_remaining, 2, 3);
    auto* cardButtons = new QHBoxLayout;
    for (QPushButton* b : {ekle, kduzelt, ksil, sikistir})
        cardButtons->addWidget(b);
    cl->addLayout(cardButtons, 3, 0, 1, 4);

    // The movements, one tab per kind.
    auto* moves = new QGroupBox(QStringLiteral("Kredi kartı işlemlerim"), this);
    moves->setObjectName(QStringLiteral("islemlerim"));
    m_tabs = new QTabWidget(moves);
    m_tabs->setObjectName(QStringLiteral("kartsekme"));
    m_tabs->setAccessibleName(QStringLiteral("Kredi kartı işlemlerim"));
    m_tabs->setToolTip(QStringLiteral("Çift tıklayın: bu sekmenin kayıtlarını listele"));
    // The arrays give the two tabs distinct object names; each index i builds the amount, date and
    // description boxes placed on pages[i].
    const char* amountNames[2] = {"miktar4", "miktar5"};
    const char* dateNames[2] = {"tarih8", "tarih9"};
    const char* descriptionNames[2] = {"aciklama6", "aciklama7"};
    QWidget* pages[2] = {new QWidget(m_tabs), new QWidget(m_tabs)};
    for (int i = 0; i < 2; ++i) {
        m_amount[i] = new gui::AmountEdit(pages[i]);
        m_amountCaption[i] = gui::labelledField(QStringLiteral("T&utar :"), m_amount[i],
                                                {.name = amountNames[i],
                                                 .accessibleName = QStringLiteral("Tutar"),
                                                 .toolTip = QStringLiteral("Tutar (TL). Enter: kaydet, F2: bul, F3: listele"),
                                                 .maxLength = 19});
        m_date[i] = gui::dateBox(dateNames[i], QStringLiteral("Tarih"), pages[i]);
        m_date[i]->setToolTip(QStringLiteral("Enter: bugün, F2: bu tarihin önceki kaydını bul, F3: bu tarihi listele"));
        m_dateCaption[i] = new QLabel(QStringLiteral("&Tarih :"), pages[i]);
        m_dateCaption[i]->setBuddy(m_date[i]);
        m_description[i] = new QLineEdit(pages[i]);
        gui::setUpField(m_description[i],
                        {.name = descriptionNames[i],
                         .accessibleName = QStringLiteral("Açıklama"),
                         .toolTip = QStringLiteral("Açıklama. F2: bul, F3: tam değer listele, F4: kriter listele"),
                         .maxLength = 255});
        // Filtered for caption clicks and for the F2, F3 and Enter keys handled in eventFilter.
        for (QWidget* w : std::initializer_list<QWidget*>{m_amount[i], m_amountCaption[i], m_date[i], m_dateCaption[i],
                                                          m_description[i]})
            w->installEventFilter(this);
        m_amountCaption[i]->setToolTip(QStringLiteral("Tıklayın: bu tutardaki kayıtları listele"));
        m_dateCaption[i]->setToolTip(QStringLiteral("Tıklayın: bu tarihteki kayıtları listele"));
        // Enter in either amount box saves; kaydet reads the current tab itself, not the tab this
        // box belongs to.
        connect(m_amount[i], &QLineEdit::returnPressed, this, &CardPage::kaydet);
    }
    // The firm box lives only on the purchase tab and the expense-item box only on the payment
    // tab; heads and headCaptions below place them in the first row of their page.
    m_firm = editableCombo(pages[PurchaseTab], 12);
    m_firmCaption = gui::labelledField(
        QStringLiteral("&Firma :"), m_firm,
        {.name = "firmaadi",
         .accessibleName = QStringLiteral("Firma"),
         .toolTip = QStringLiteral("Kredi kartını kullandığınız firma"),
         .maxLength = kFirmLength});
    m_item = editableCombo(pages[PaymentTab], 12);
    m_itemCaption = gui::labelledField(
        QStringLiteral("Gid&er adı :"), m_item,
        {.name = "gideradi",
         .accessibleName = QStringLiteral("Gider adı"),
         .toolTip = QStringLiteral("Ödemenin dahil edileceği gider adı. (Giderler bölümünden tanımlanır)"),
         .maxLength = 25});
    for (QWidget* w : std::initializer_list<QWidget*>{m_firm, m_firmCaption, m_item, m_itemCaption})
        w->installEventFilter(this);
    m_firmCaption->setToolTip(QStringLiteral("Tıklayın: bu firmanın kayıtlarını listele"));
    m_itemCaption->setToolTip(QStringLiteral("Tıklayın: bu gider adının kayıtlarını listele"));
    QComboBox* heads[2] = {m_firm, m_item};
    QLabel* headCaptions[2] = {m_firmCaption, m_itemCaption};
    for (int i = 0; i < 2; ++i) {
        auto* g = new QGridLayout(pages[i]);
        g->addWidget(headCaptions[i], 0, 0);
        g->addWidget(heads[i], 0, 1, 1, 3);
        g->addWidget(m_amountCaption[i], 1, 0);
        g->addWidget(m_amount[i], 1, 1);
        g->addWidget(m_dateCaption[i], 1, 2);
        g->addWidget(m_date[i], 1, 3);
        auto* descriptionCaption = new QLabel(QStringLiteral("Açıklama :"), pages[i]);
        descriptionCaption->setBuddy(m_description[i]);
        g->addWidget(descriptionCaption, 2, 0);
        g->addWidget(m_description[i], 2, 1, 1, 3);
        g->setColumnStretch(1, 1);
    }
    m_tabs->addTab(pages[PurchaseTab], QStringLiteral("Alışveriş"));
    m_tabs->addTab(pages[PaymentTab], QStringLiteral("Ödeme"));
    // The tab bar signals -1 when the double-click lands outside any tab, and that case lists
    // nothing.
    connect(m_tabs->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int tab) {
        if (tab >= 0)
            listTab(tab);
    });
    auto* ml = new QVBoxLayout(moves);
    ml->addWidget(m_tabs);

    // Commands.
    auto* kaydet = button(QStringLiteral("&Kaydet"), "kredikaydet", this, QStringLiteral("Yeni kredi kartı kaydını kaydedin"));
    auto* duzelt = button(QStringLiteral("&Düzelt"), "krediduzelt", this,
                          QStringLiteral("Kredi kartı kaydını (sınırlı) düzeltmek için burayı tıklayın"));
    auto* sil = button(QStringLiteral("&Sil"), "kredisil", this, QStringLiteral("Seçili kredi kartı kaydını silin"));
    auto* yeni = button(QStringLiteral("&Yeni"), "krediyeni", this, QStringLiteral("Yeni kayıt için kutuları boşaltın"));
    auto* tumu = button(QStringLiteral("T&ümü"), "kreditumu", this, QStringLiteral("Tüm kayıtları listeleyin"));
    auto* kapat = button(QStringLiteral("Ka&pat"), "kredikapat", this, QStringLiteral("Pencereyi kapatın"));
    m_report = button(QStringLiteral("&Rapor"), "kredirapor", this, QStringLiteral("Kredi kartı raporları"));
    connect(kaydet, &QPushButton::clicked, this, &CardPage::kaydet);
    connect(duzelt, &QPushButton::clicked, this, &CardPage::duzelt);
    connect(sil, &QPushButton::clicked, this, &CardPage::sil);
    connect(yeni, &QPushButton::clicked, this, &CardPage::yeni);
    connect(tumu, &QPushButton::clicked, this, &CardPage::tumu);
    connect(kapat, &QPushButton::clicked, this, &CardPage::closeRequested);
    connect(m_report, &QPushButton::clicked, this, &CardPage::rapor);
    // The report button is enabled only while a reports window factory is registered; goster and
    // rapor check this again later.
    m_report->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {kaydet, duzelt, sil, yeni, tumu, kapat, m_report})
        commands->addWidget(b);
    commands->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(cardsBox);
    top->addWidget(moves, 1);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(top);
    root->addLayout(commands);
    root->addWidget(m_list, 1);

    // Consecutive pairs are chained, so focus runs from the card box through both tabs and the
    // commands down to the list.
    const QList<QWidget*> tabOrder = {m_number, m_kind, m_limit, ekle, kduzelt, ksil, sikistir, m_tabs,
                                      m_firm, m_amount[0], m_date[0], m_description[0],
                                      m_item, m_amount[1], m_date[1], m_description[1],
                                      kaydet, duzelt, sil, yeni, tumu, kapat, m_report, m_list};
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// ---------------------------------------------------------------- boxes

void CardPage::setText(QComboBox* box, const QString& text)
{
    // The previous flag is restored rather than cleared, so a setText inside a refill that already
    // raised m_filling leaves it raised.
    const bool was = m_filling;
    m_filling = true;
    box->setEditText(text);
    m_filling = was;
}

void CardPage::focusFirst()
{
    m_number->setFocus();
}

// Report availability is read again on each call, not only when the page is built.
void CardPage::goster()
{
    m_report->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    focusFirst();
}

void CardPage::refillLists()
{
    QStringList numbers, kinds, firms;
    // All three lists are read in one run; if it returns false the combos keep their old items.
    if (!m_rows.run([&] {
            numbers = m_cards.numbers();
            kinds = m_cards.kinds();
            firms = m_cards.firms();
        }))
        return;
    // Clearing a combo also clears its edit text, so the typed texts are saved first and put back
    // after the items are replaced, with m_filling raised so kartsec does not react to the clear.
    const bool was = m_filling;
    m_filling = true;
    const QString texts[3] = {m_number->currentText(), m_kind->currentText(), m_firm->currentText()};
    QComboBox* boxes[3] = {m_number, m_kind, m_firm};
    const QStringList lists[3] = {numbers, kinds, firms};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->clear();
        boxes[i]->addItems(lists[i]);
        boxes[i]->setEditText(texts[i]);
    }
    m_filling = was;
}

void CardPage::gideradlaritazele()
{
    QStringList items;
    // The expense items come from the expenses ledger on the same database as the cards.
    if (!m_rows.run([&] {
            items = Ledger(LedgerKind::expenses(), m_cards.database()).items();
        }))
        return;
    const QString keep = m_item->currentText();
    const bool was = m_filling;
    m_filling = true;
    m_item->clear();
    m_item->addItems(items);
    m_item->setEditText(keep);
    m_filling = was;
}

// Looks the typed number up. A stored card fills the limit, the kind and the payment description
// with the card number and shows the remaining limit; an unknown or partial number, such as the
// first digits while typing, sets the limit to 0, shows "0" remaining and empties the kind and
// payment description.
void CardPage::kartsec()
{
    std::optional<Card> c;
    if (!m_rows.run([&] {
            c = m_cards.card(m_number->currentText());
        }))
        return;
    if (c) {
        m_limit->setValue(c->limit);
        setText(m_kind, c->kartcins);
        m_description[PaymentTab]->setText(c->kartno);
        showRemaining();
    } else {
        m_limit->setValue(0);
        m_remaining->setText(QStringLiteral("0"));
        setText(m_kind, QString());
        m_description[PaymentTab]->clear();
    }
}

void CardPage::showRemaining()
{
    double r = 0;
    // If the lookup does not run, the label keeps the value it showed before.
    if (!m_rows.run([&] {
            r = m_cards.remaining(m_number->currentText());
        }))
        return;
    m_remaining->setText(core::formatMoney(r));
}

// Empties the firm and purchase description and clears both amounts, resetting both dates to
// today.
void CardPage::resetMovement()
{
    setText(m_firm, QString());
    for (int i = 0; i < 2; ++i) {
        m_amount[i]->clear();
        m_date[i]->setDate(today());
    }
    m_description[PurchaseTab]->clear();
    // The payment's description follows the card.
    std::optional<Card> c;
    // The result of run is not checked: if it returns false, c stays empty and the payment
    // description is left blank.
    m_rows.run([&] {
        c = m_cards.card(m_number->currentText());
    });
    m_description[PaymentTab]->setText(c ? c->kartno : QString());
}

// Fills the tab matching the movement and resets the other; e.g. a payment row selects PaymentTab,
// so other is 1 - PaymentTab, and the purchase amount, firm and description are cleared while its
// date goes to today.
void CardPage::showMovement(const CardMovement& m)
{
    setText(m_number, m.kartno);
    // kartsec writes the card number into the payment description, so the movement's own
    // description must be set after it.
    kartsec();
    const int tab = m.payment() ? PaymentTab : PurchaseTab;
    const int other = 1 - tab;
    m_tabs->setCurrentIndex(tab);
    m_amount[tab]->setValue(m.miktar);
    m_date[tab]->setDate(m.tarih);
    m_description[tab]->setText(m.aciklama.value_or(QString()));
    if (m.payment())
        setText(m_item, m.gideradi);
    else
        setText(m_firm, m.firmaadi);
    m_amount[other]->clear();
    m_date[other]->setDate(today());
    if (m.payment()) {
        setText(m_firm, QString());
        m_description[PurchaseTab]->clear();
    } else {
        setText(m_item, QString());
        m_description[PaymentTab]->clear();
    }
}

// An empty amount box counts as 0, so the `> 0` checks in checkMovement reject it.
double CardPage::amountOf(int tab) const
{
    return m_amount[tab]->isEmpty() ? 0 : m_amount[tab]->value();
}

// ---------------------------------------------------------------- list

void CardPage::showSortMenu(const QPoint& globalPos)
{
    gui::ContextMenus::instance().popup(QStringLiteral("kredimenu"), globalPos, this);
}

void CardPage::kredimenu1(int index)
{
    // Only indexes 0 to 2 list anything: 0 shows all rows by card number, 1 purchases and 2
    // payments, both by date.
    if (index < 0 || index > 2)
        return; // the separator and "İptal"
    const CardFilter f = index == 1 ? CardFilter::purchases() : index == 2 ? CardFilter::payments() : CardFilter::all();
    if (!m_rows.run([&] {
            m_model->show(f, index == 0 ? CardSort::ByNumber : CardSort::ByDate);
        }))
        return;
    // The last row is selected only when the new listing ran.
    m_rows.selectLast();
}

void CardPage::listTab(int tab)
{
    // A double-clicked tab lists just its kind of movement; any tab other than the payment tab
    // lists purchases.
    m_rows.listBy(tab == PaymentTab ? CardFilter::payments() : CardFilter::purchases());
}

void CardPage::searchDate(int key, int tab)
{
    // Searches by the date in the given tab's box; WhenOrderDiffers is passed for re-showing the
    // list when it is not in date order.
    m_rows.searchDate(key, CardFilter::onDate(m_date[tab]->date()), CardSort::ByDate, listing::Reshow::WhenOrderDiffers);
}

// ---------------------------------------------------------------- cards

bool CardPage::checkCardBoxes()
{
    // Checks in order number, limit and kind, each failure warning and focusing its box. The
    // number is normalised by Cards::cardNumber and written back, and `!(value > 0)` rejects a
    // zero or negative limit as well as an empty box.
    const QString number = Cards::cardNumber(m_number->currentText());
    setText(m_number, number);
    if (number.isEmpty()) {
        surprised(QStringLiteral("Lütfen kart numarasını girin veya listeden seçin..."));
        m_number->setFocus();
        return false;
    }
    if (m_limit->isEmpty() || !(m_limit->value() > 0)) {
        surprised(QStringLiteral("Lütfen bu kart için verilen limiti girin..."));
        m_limit->setFocus();
        return false;
    }
    if (Cards::cardKind(m_kind->currentText()).isEmpty()) {
        surprised(QStringLiteral("Lütfen kart cinsini (Visa,Mc,Amex v.s.) girin veya listeden seçin..."));
        m_kind->setFocus();
        return false;
    }
    return true;
}

void CardPage::kartEkle()
{
    // After a success, refillLists adds the card to the number and kind lists and kartsec shows
    // its remaining limit.
    if (!checkCardBoxes())
        return;
    // Read after checkCardBoxes, so this is the number as normalised and written back.
    const QString number = m_number->currentText();
    CardProblem p = CardProblem::None;
    if (!m_rows.run([&] {
            p = m_cards.addCard(number, m_kind->currentText(), m_limit->value());
        }))
        return;
    if (p == CardProblem::Exists) {
        declined(QStringLiteral("Bu kart kayıtlarınızda zaten var. Eğer kayıtlı olan kart bilgilerini değiştirmek "
                                "istiyorsanız lütfen Düzelt butonunu kullanın..."));
        return;
    }
    // Any problem other than Exists ends the handler with no message.
    if (p != CardProblem::None)
        return;
    refillLists();
    kartsec();
    focusFirst();
    QApplication::beep();
}

void CardPage::kartDuzelt()
{
    // Permission is asked before the boxes are checked, so a refused user sees no field warnings.
    if (!core::authorizeEdit())
        return;
    if (!checkCardBoxes())
        return;
    CardProblem p = CardProblem::None;
    if (!m_rows.run([&] {
            p = m_cards.changeCard(m_number->currentText(), m_kind->currentText(), m_limit->value());
        }))
        return;
    if (p == CardProblem::UnknownCard) {
        declined(QStringLiteral("Bu kart kayıtlarınızda yok. Kayıtlarınızda olmayan bir kart için Düzelt komutunu "
                                "kullanamazsınız."));
        return;
    }
    if (p != CardProblem::None)
        return;
    refillLists();
    kartsec();
    QApplication::beep();
}

void CardPage::kartSil()
{
    if (!core::authorizeDelete())
        return;
    // The normalised number is not written back here; both the any-card test and the lookup run in
    // one call.
    bool any = false;
    std::optional<Card> c;
    const QString number = Cards::cardNumber(m_number->currentText());
    if (!m_rows.run([&] {
            any = m_cards.hasCards();
            c = m_cards.card(number);
        }))
        return;
    if (!any) {
        PelkYardimci(QStringLiteral("Decline"), QStringLiteral("Programa tanıtılmış kredi kartı yok."), kWarn,
                     QStringLiteral("Uyarı"));
        return;
    }
    if (number.isEmpty()) {
        surprised(QStringLiteral("Lütfen önce silmek istediğiniz kredi kartını seçin.."));
        return;
    }
    if (!c) {
        declined(number + QStringLiteral("  numaralı kredi kartı programa tanıtılmadığı için silemezsiniz.."));
        return;
    }
    const QString text = c->kartno
        + QStringLiteral(" kredi kartınızı ve bu kredi kartı ile yapılan tüm işlemleri kalıcı olarak silmek "
                         "istediğinize emin misiniz ?...");
    // Removing a card takes two confirmations, the second repeating the first text under an added
    // first line.
    if (core::askToDestroy(text, kConfirm) != core::Answer::Yes)
        return;
    if (core::askToDestroy(QStringLiteral("LÜTFEN İKİNCİ KEZ ONAYLAYIN...") + kCr + text, kConfirm) != core::Answer::Yes)
        return;
    CardProblem p = CardProblem::None;
    if (!m_rows.run([&] {
            p = m_cards.removeCard(c->kartno);
        }))
        return;
    // Even when the removal reports a problem, the list is re-read and every card box is reset.
    if (p != CardProblem::None)
        core::showNoRecordMessage();
    relist();
    setText(m_number, QString());
    refillLists();
    kartsec();
    resetMovement();
    QApplication::beep();
}

void CardPage::sikistir()
{
    if (!core::authorizeDelete())
        return;
    // The card must be stored and have a remaining limit above 0; a remaining of 0 or less gets
    // the invalid-card message and nothing is removed.
    const QString number = Cards::cardNumber(m_number->currentText());
    if (number.isEmpty()) {
        surprised(QStringLiteral("Lütfen bir kredi kartı seçin."));
        m_number->setFocus();
        return;
    }
    // The limit and what remains of it, from the stored rows.
    std::optional<Card> c;
    double remain = 0;
    if (!m_rows.run([&] {
            c = m_cards.card(number);
            remain = m_cards.remaining(number);
        }))
        return;
    const auto notValid = [] {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Bu kart geçerli değil..."), QStringLiteral("16"), kError);
    };
    if (!c || !(remain > 0)) {
        notValid();
        return;
    }
    // The purchase tab is brought forward before the confirmation is asked.
    m_tabs->setCurrentIndex(PurchaseTab);
    const QString text = c->kartno
        + QStringLiteral(" kredi kartı ile gerçekleştirdiğiniz tüm kayıtlar silinecek, kartınızın kalan bakiyesi "
                         "(bakiyenin olması ve negatif olmaması durumunda) bir kayıt ile korunacaktır.")
        + kCr + kCr + QStringLiteral("Devam etmek istediğinize emin misiniz ?");
    if (core::askToDestroy(text, kConfirm) != core::Answer::Yes)
        return;
    CardCompressResult r;
    if (!m_rows.run([&] {
            r = m_cards.compress(c->kartno);
        }))
        return;
    // NoRows gets the no-record message; every other problem gets the invalid-card message.
    if (r.problem == CardProblem::NoRows) {
        core::showNoRecordMessage();
        return;
    }
    if (r.problem != CardProblem::None) {
        notValid();
        return;
    }
    // yeni re-lists and shows the new remaining limit once compression succeeds.
    yeni();
    PelkYardimci(QStringLiteral("Congratulate"), QStringLiteral("İşlem tamamlandı"), QStringLiteral("64"),
                 QStringLiteral("Zeltrano"));
}

// ---------------------------------------------------------------- movements

bool CardPage::checkMovement(int tab)
{
    // 1-2. The card.
    const QString number = Cards::cardNumber(m_number->currentText());
    // The number and firm are normalised and written back before anything is tested, so the later
    // reads of currentText see the cleaned values.
    setText(m_number, number);
    setText(m_firm, Cards::firmName(m_firm->currentText()));
    if (number.isEmpty()) {
        surprised(QStringLiteral("Lütfen kart numarasını girin veya listeden seçin..."));
        m_number->setFocus();
        return false;
    }
    std::optional<Card> c;
    if (!m_rows.run([&] {
            c = m_cards.card(number);
        }))
        return false;
    if (!c) {
        declined(QStringLiteral("Bu kart kayıtlarınızda yok. Programa yeni kart tanıtmak için ekle butonunu "
                                "kullanabilirsiniz."));
        m_number->setFocus();
        return false;
    }
    // kartsec overwrites the payment description with the card number, so the text typed by the
    // user is saved first and restored right after.
    const QString description = m_description[PaymentTab]->text();
    kartsec();
    m_description[PaymentTab]->setText(description); // the payment keeps what was typed
    if (tab == PaymentTab) {
        // 3. The payment: date, amount, expense item.
        if (!core::confirmEntryDate(core::formatDate(m_date[PaymentTab]->date()))) {
            m_date[PaymentTab]->setFocus();
            return false;
        }
        if (!(amountOf(PaymentTab) > 0)) {
            surprised(QStringLiteral("Lütfen ödenen tutarı girin..."));
            m_amount[PaymentTab]->setFocus();
            return false;
        }
        // The item must be non-empty after Ledger::itemName and also exist in the expenses ledger;
        // a new item has to be made on the expenses side first.
        const QString item = Ledger::itemName(m_item->currentText());
        if (item.isEmpty()) {
            surprised(QStringLiteral("Lütfen ödemenizin dahil edileceği gider adını listeden seçin. (Yeni gider adı "
                                     "tanıtmak için Giderler sekmesini kullanabilirsiniz.)"));
            m_item->setFocus();
            return false;
        }
        bool known = false;
        if (!m_rows.run([&] {
                known = Ledger(LedgerKind::expenses(), m_cards.database()).item(item).has_value();
            }))
            return false;
        if (!known) {
            declined(item + QStringLiteral(" gider adı programa tanıtılmadığı için bu gider adı ile işlem yapmanıza "
                                           "izin verilmiyor...")
                     + kCr
                     + QStringLiteral("Programa yeni gider adı tanıtmak için Giderler sekmesinde ' Ekle ' komutunu "
                                      "kullanabilirsiniz..."));
            m_item->setFocus();
            return false;
        }
        return true;
    }
    // 4. The purchase: firm, date, amount.
    if (Cards::firmName(m_firm->currentText()).isEmpty()) {
        // Purchase checks run in order firm, date, amount, each failure focusing its box.
        surprised(QStringLiteral("Lütfen işlem yaptığınız firma adını girin..."));
        m_firm->setFocus();
        return false;
    }
    if (!core::confirmEntryDate(core::formatDate(m_date[PurchaseTab]->date()))) {
        m_date[PurchaseTab]->setFocus();
        return false;
    }
    if (!(amountOf(PurchaseTab) > 0)) {
        surprised(QStringLiteral("Lütfen harcadığınız tutarı girin..."));
        m_amount[PurchaseTab]->setFocus();
        return false;
    }
    return true;
}

void CardPage::kaydet()
{
    // Saves the current tab's entry after checkMovement. A purchase over the card's limit needs an
    // extra yes, and a payment carries m_rates along with it.
    const int tab = m_tabs->currentIndex();
    if (!checkMovement(tab))
        return;
    const QString number = m_number->currentText();
    CardSaveResult r;
    if (tab == PurchaseTab) {
        PurchaseInput in{number, m_firm->currentText(), amountOf(PurchaseTab), m_date[PurchaseTab]->date(),
                         m_description[PurchaseTab]->text()};
        // overLimit is asked before saving; declining the question focuses the amount and writes
        // nothing.
        bool over = false;
        if (!m_rows.run([&] {
                over = m_cards.overLimit(number, in.amount);
            }))
            return;
        if (over
            && core::askQuestion(QStringLiteral("Bu kredi kartı için belirlenen limitin üzerinde bir alışveriş kaydı "
                                                "girmek istediğinize emin misiniz ?..."),
                                 kConfirm)
                != core::Answer::Yes) {
            m_amount[PurchaseTab]->setFocus();
            return;
        }
        if (!m_rows.run([&] {
                r = m_cards.savePurchase(in);
            }))
            return;
    } else {
        PaymentInput in;
        in.kartno = number;
        in.item = m_item->currentText();
        in.amount = amountOf(PaymentTab);
        in.tarih = m_date[PaymentTab]->date();
        in.description = m_description[PaymentTab]->text();
        // Only payments take the page's rates.
        in.rates = m_rates;
        if (!m_rows.run([&] {
                r = m_cards.savePayment(in);
            }))
            return;
    }
    if (r.problem == CardProblem::NoKind) {
        // A card kept without its kind (brought from another agenda).
        surprised(QStringLiteral("Lütfen kart cinsini (Visa,Mc,Amex v.s.) girin veya listeden seçin..."));
        m_kind->setFocus();
        return;
    }
    if (r.problem != CardProblem::None)
        return; // the boxes were checked just before; nothing was written
    // After a save the list, the combo lists and the remaining limit are refreshed.
    relist();
    refillLists();
    showRemaining();
    // A payment keeps its date, item and description and clears only the amount, ready for the
    // next payment; a purchase resets the whole movement and goes back to the firm box. Focus
    // moves only while the page is visible.
    if (tab == PaymentTab) {
        m_amount[PaymentTab]->clear();
        if (isVisible())
            m_amount[PaymentTab]->setFocus();
    } else {
        resetMovement();
        if (isVisible())
            m_firm->setFocus();
    }
    QApplication::beep();
}

void CardPage::duzelt()
{
    if (!core::authorizeEdit())
        return;
    // Corrects the selected movement. Card number, kind, limit and, for payments, the item and
    // amount are not changed, as the confirmation text states.
    const CardMovement* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // The row is copied because the checks and the writes below refresh the boxes and the list
    // while its values are still needed.
    const CardMovement stored = *cur;
    const int tab = stored.payment() ? PaymentTab : PurchaseTab;
    // The tab is switched to the row's kind before checkMovement reads the boxes of that tab.
    m_tabs->setCurrentIndex(tab);
    if (!checkMovement(tab))
        return;
    if (tab == PurchaseTab) {
        bool over = false;
        if (!m_rows.run([&] {
                // The stored amount is passed as well, for the limit test of the corrected amount.
                over = m_cards.overLimit(stored.kartno, amountOf(PurchaseTab), stored.miktar);
            }))
            return;
        if (over
            && core::askQuestion(QStringLiteral("Bu kredi kartı için belirlenen limitin üzerinde bir alışveriş kaydı "
                                                "girmek istediğinize emin misiniz ?..."),
                                 kConfirm)
                != core::Answer::Yes) {
            m_amount[PurchaseTab]->setFocus();
            return;
        }
    }
    const QString text = stored.kartno + QStringLiteral(" numaralı kredi kartı ile yaptığınız bu kayıtta") + kCr + kCr
        + (stored.payment() ? QStringLiteral("Kart no, kart cinsi, limit, gider adı, gider tutarı")
                            : QStringLiteral("Kart no, kart cinsi, limit, "))
        + kCr + kCr + QStringLiteral("haricindeki değişiklikler kaydedilecektir...") + kCr + kCr
        + QStringLiteral("Devam etmek istediğinize emin misiniz ?...");
    if (core::askToDestroy(text, QStringLiteral("Düzeltmeyi onayla")) != core::Answer::Yes)
        return;
    CardProblem p = CardProblem::None;
    if (!m_rows.run([&] {
            // A payment correction passes only the date and description; a purchase passes firm,
            // date, amount and description.
            p = stored.payment()
                ? m_cards.correctPayment(stored.rowid, m_date[PaymentTab]->date(), m_description[PaymentTab]->text())
                : m_cards.correctPurchase(stored.rowid, m_firm->currentText(), m_date[PurchaseTab]->date(),
                                          amountOf(PurchaseTab), m_description[PurchaseTab]->text());
        }))
        return;
    // A failed correction shows the no-record message and re-lists, leaving the selection as the
    // list makes it.
    if (p != CardProblem::None) {
        core::showNoRecordMessage();
        relist();
        return;
    }
    refillLists();
    // The list is reloaded at the corrected row; if that fails, the remaining limit is not
    // refreshed and no beep is given.
    if (!m_rows.reloadAt(stored.rowid))
        return;
    showRemaining();
    QApplication::beep();
}

void CardPage::sil()
{
    if (!core::authorizeDelete())
        return;
    // Deletes the selected movement after one confirmation; the row is copied and shown first, so
    // the boxes display what is about to go.
    const CardMovement* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    const CardMovement m = *cur;
    showMovement(m);
    // A payment's message warns that its matching expense entry stays and must be removed from the
    // expenses separately.
    const QString text = m.payment()
        ? QString(m.kartno + QStringLiteral(" numaralı kredi kartına ait bu ödeme kaydını silmek istiyorsunuz.") + kCr + kCr
            + QStringLiteral("Kredi kartlarının ödeme kayıtları Giderler dosyasına otomatik olarak kaydedilmektedir. "
                             "Yapacağınız bu silme işlemi giderlerinizde bir değişikliğe neden olmayacaktır. Bu kaydın "
                             "karşılığını giderler dosyasından bulup silmeniz gerekir.")
            + kCr + kCr + QStringLiteral("İşleme devam etmek istediğinize emin misiniz ?..."))
        : QString(m.kartno
                  + QStringLiteral(" numaralı kredi kartına ait bu alışveriş kaydını silmek istediğinize emin misiniz ?..."));
    if (core::askToDestroy(text, kConfirm) != core::Answer::Yes)
        return;
    std::optional<CardMovement> gone;
    if (!m_rows.run([&] {
            gone = m_cards.remove(m.rowid);
        }))
        return;
    // An empty result shows the no-record message, but the page is still reset below.
    if (!gone)
        core::showNoRecordMessage();
    relist();
    setText(m_number, QString());
    refillLists();
    kartsec();
    // kartsec has just set the limit to 0 and the remaining to "0"; both are then cleared so the
    // boxes stand empty.
    m_limit->clear();
    m_remaining->clear();
    resetMovement();
    focusFirst();
}

void CardPage::yeni()
{
    // Re-lists, clears the movement boxes and shows the remaining limit of the card still in the
    // number box.
    relist();
    resetMovement();
    showRemaining();
}

void CardPage::tumu()
{
    // Listing everything does the same as starting a new entry.
    yeni();
}

void CardPage::rapor()
{
    // The factory is checked again here, since the button's enabled state is set only at
    // construction and in goster.
    if (!gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)))
        return;
    PelkYardimci(QStringLiteral("Write"), {});
    gui::openReportsPage(kReportsPage);
}

// ---------------------------------------------------------------- keys and mouse

bool CardPage::eventFilter(QObject* o, QEvent* e)
{
    // Caption clicks and keys over filtered widgets are handled here; a handled event returns true
    // so the widget never sees it.
    const QEvent::Type t = e->type();
    // A left-button release on a caption acts like F3 in its box, listing the rows that match the
    // box's text.
    if (t == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == m_numberCaption) {
            m_rows.search(Qt::Key_F3, QStringLiteral("kartno"), m_number->currentText(), false);
            return true;
        }
        if (o == m_firmCaption) {
            m_rows.search(Qt::Key_F3, QStringLiteral("firmaadi"), m_firm->currentText(), false);
            return true;
        }
        if (o == m_itemCaption) {
            m_rows.search(Qt::Key_F3, QStringLiteral("gideradi"), m_item->currentText(), false);
            return true;
        }
        for (int i = 0; i < 2; ++i) {
            if (o == m_amountCaption[i]) {
                // Only the amount searches pass true as the last argument.
                m_rows.search(Qt::Key_F3, QStringLiteral("miktar"), m_amount[i]->text(), true);
                return true;
            }
            if (o == m_dateCaption[i]) {
                searchDate(Qt::Key_F3, i);
                return true;
            }
        }
    }
    // Every event except a key press and the caption clicks above goes on to QWidget.
    if (t != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool f2to4 = key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4;
    const bool f2to3 = key == Qt::Key_F2 || key == Qt::Key_F3;
    // Shift+F10 on the list opens the sort menu at m_rows.menuPoint.
    if (o == m_list && key == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier)) {
        showSortMenu(m_rows.menuPoint());
        return true;
    }
    // F2, F3 and F4 search in the number, firm and expense-item boxes.
    if (f2to4) {
        if (o == m_number) {
            m_rows.search(key, QStringLiteral("kartno"), m_number->currentText(), false);
            return true;
        }
        if (o == m_firm) {
            m_rows.search(key, QStringLiteral("firmaadi"), m_firm->currentText(), false);
            return true;
        }
        if (o == m_item) {
            m_rows.search(key, QStringLiteral("gideradi"), m_item->currentText(), false);
            return true;
        }
    }
    // Amount boxes take only F2 and F3, description boxes F2 to F4.
    for (int i = 0; i < 2; ++i) {
        if (o == m_amount[i] && f2to3) {
            m_rows.search(key, QStringLiteral("miktar"), m_amount[i]->text(), true);
            return true;
        }
        if (o == m_description[i] && f2to4) {
            m_rows.search(key, QStringLiteral("aciklama"), m_description[i]->text(), false);
            return true;
        }
        if (o == m_date[i]) {
            // Enter in a date box is consumed to set today's date there, so it does not reach the
            // date edit.
            if (isEnter(k)) {
                m_date[i]->setDate(today());
                return true;
            }
            if (f2to3) {
                searchDate(key, i);
                return true;
            }
        }
    }
    // Any other key on a filtered widget reaches it as usual.
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::accounts
