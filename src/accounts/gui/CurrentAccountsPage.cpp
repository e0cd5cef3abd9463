/*
 * Runs the current-accounts page: the entry boxes for one record (person, unit, amount, direction,
 * dates, description), a balance panel for the chosen person and unit, and a paged list of records
 * below. Widget edits flow into CurrentAccounts reads and writes, and every store call is wrapped
 * in m_rows.run, whose false result makes the caller stop without touching the boxes. The
 * m_filling flag is set around programmatic edits so the text-changed handlers skip their balance
 * rereads. Balances are read only while the page is visible, and m_balancesStale makes showEvent
 * catch up on reads skipped while it was hidden.
 */
#include "accounts/gui/CurrentAccountsPage.h"

#include "accounts/DueReminder.h"
#include "accounts/gui/CurrentAccountsModel.h"
#include "accounts/gui/MovementListing.h"
#include "accounts/gui/UnitBox.h"
#include "core/AgendaEvents.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/Sounds.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/widgets/Fields.h"
#include "trade/StockLedger.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ajanda::accounts {

using core::PelkYardimci;

namespace {

// Joined in pairs into message texts to put a blank line between paragraphs.
const QString kCr = QStringLiteral("\r");
const QString kError = QStringLiteral("Hata");
const QString kWarn = QStringLiteral("48");
// Kept as the due box's minimum date, so the box shows its special value text instead of a date;
// dueDate and setDueDate convert between this date and an invalid QDate.
const QDate kNoDate(1900, 1, 1); // the due-date box shows it empty

QDate today()
{
    // All "today" values on the page come from core::Clock rather than QDate::currentDate, so
    // every default date and the Enter shortcut in the date boxes agree with it.
    return core::Clock::today();
}

bool isEnter(const QKeyEvent* k)
{
    // Both keys count as Enter, so the main keyboard's Return and the keypad's Enter behave the
    // same in the filtered boxes.
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Builds one read-only figure of the balance panel: a sunken panel, right-aligned so amounts line
// up, at least 90 pixels wide, parented to the panel.
QLabel* valueLabel(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(accessibleName);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

} // namespace

// The order matters: the model must exist before buildUi hands it to the list, m_rows.attach needs
// both the model and the list, the unit box is refilled before "TL" is chosen in it, and the list
// is filled last once the boxes hold their defaults.
CurrentAccountsPage::CurrentAccountsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cari"));
    // m_accounts is passed to the model at construction, so the list and the page's own reads use
    // the same CurrentAccounts.
    m_model = new CurrentAccountsModel(m_accounts, this);
    buildUi();
    m_rows.attach(m_model, m_list);
    m_date->setDate(today());
    // An invalid date leaves the due box empty, showing kNoDate.
    setDueDate({});
    stklisttazele();
    m_unit->setUnit(QStringLiteral("TL"));
    // Called directly because setUnit above runs with m_filling unset but may not change the text;
    // this call makes the unit name, amount kind and balances certain to match "TL".
    unitChanged();
    refillPersons();
    relist();
    // Any change to the stock codes elsewhere in the program refills the unit box here.
    connect(&core::events(), &core::AgendaEvents::stockCodesChanged, this, &CurrentAccountsPage::stklisttazele);
}

// ---------------------------------------------------------------- layout

void CurrentAccountsPage::buildUi()
{
    // Every command button, including those on the balance panel, is built through
    // gui::commandButton with a caption, object name, parent and tooltip.
    auto button = [this](const QString& caption, const char* name, QWidget* parent, const QString& tip) {
        return gui::commandButton(caption, name, parent, tip);
    };

    m_list = new gui::RecordListView(QStringLiteral("cariliste"), QStringLiteral("Cari hesap kayıtları listesi"), this);
    // The list reads its rows from the paged model rather than a plain model.
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumSize(400, 160);
    // The page filters the list's keys so Shift+F10 opens the sort menu.
    m_list->installEventFilter(this);
    m_list->setToolTip(QStringLiteral("Delete: seçili kaydı sil, sağ tuş veya Menü tuşu: sıralama"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showSortMenu(m_list->viewport()->mapToGlobal(pos)); });
    connect(m_list, &gui::RecordListView::deleteRequested, this, &CurrentAccountsPage::sil);
    // Moving the current row fills the entry boxes with that record; rowAt may return null for a
    // row that is not loaded, and then the boxes keep their contents.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (const CurrentEntry* e = m_model->rowAt(cur.row()))
            showEntry(*e);
    });

    // Person.
    m_person = new QComboBox(this);
    m_person->setEditable(true);
    m_person->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_person->setMinimumContentsLength(16);
    m_person->setInsertPolicy(QComboBox::NoInsert);
    m_personCaption = gui::labelledField(
        QStringLiteral("Adı, S&oyadı / Firma :"), m_person,
        {.name = "adi",
         .accessibleName = QStringLiteral("Adı, Soyadı / Firma"),
         .toolTip = QStringLiteral("Kişi veya firma adı. Enter: kaydet, F5: bakiyeler, F2: bul, F3: tam değer listele, "
                                   "F4: kriter listele"),
         .maxLength = kPersonLength});
    m_person->installEventFilter(this);
    m_personCaption->installEventFilter(this);
    m_personCaption->setToolTip(QStringLiteral("Tıklayın: bu kişinin kayıtlarını listele"));
    // Typing a person reads that person's balances at once; programmatic edits set m_filling and
    // skip this.
    connect(m_person, &QComboBox::editTextChanged, this, [this] {
        if (!m_filling)
            caribakiyebul();
    });

    // Unit and its name.
    m_unit = new UnitBox(this);
    m_unitCaption = gui::labelledField(QStringLiteral("K&ur :"), m_unit,
                                       {.name = "kur",
                                        .accessibleName = QStringLiteral("Kur"),
                                        .toolTip = QStringLiteral("TL, döviz veya mal kodu. F2: bul, F3: listele")});
    m_unit->installEventFilter(this);
    m_unitCaption->installEventFilter(this);
    m_unitCaption->setToolTip(QStringLiteral("Tıklayın: bu kurdaki kayıtları listele"));
    m_unitName = new QLabel(this);
    m_unitName->setObjectName(QStringLiteral("kurcinsi"));
    m_unitName->setAccessibleName(QStringLiteral("Kurun adı"));
    // The unit box reacts to text changes, so typing a code and choosing one from the list both
    // refresh the unit name and balances.
    connect(m_unit, &QComboBox::currentTextChanged, this, [this] {
        if (!m_filling)
            unitChanged();
    });

    // Amount.
    m_amount = new UnitAmountEdit(this);
    m_amountCaption = gui::labelledField(QStringLiteral("Verdiğim mikta&r"), m_amount,
                                         {.name = "miktar1",
                                          .accessibleName = QStringLiteral("Miktar"),
                                          .toolTip = QStringLiteral("Miktar. Enter: kaydet, F2: bul, F3: listele"),
                                          .maxLength = 19});
    m_amount->installEventFilter(this);
    m_amountCaption->installEventFilter(this);
    m_amountCaption->setToolTip(QStringLiteral("Tıklayın: bu miktardaki kayıtları listele"));
    // Enter in the amount box saves the record.
    connect(m_amount, &QLineEdit::returnPressed, this, &CurrentAccountsPage::kaydet);

    // Direction and the cash-or-stock box.
    m_lent = new QRadioButton(QStringLiteral("Verdi&m"), this);
    m_lent->setObjectName(QStringLiteral("verdim"));
    m_lent->setToolTip(QStringLiteral("Borç verdim (alacak). Sağ tuş: verdiklerimi listele"));
    m_borrowed = new QRadioButton(QStringLiteral("Aldı&m"), this);
    m_borrowed->setObjectName(QStringLiteral("aldim"));
    m_borrowed->setToolTip(QStringLiteral("Borç aldım (borç). Sağ tuş: aldıklarımı listele"));
    m_lent->setChecked(true);
    // Both direction buttons get the same event filter (right-click lists that direction) and play
    // the same sound on click.
    for (QRadioButton* r : {m_lent, m_borrowed}) {
        r->installEventFilter(this);
        connect(r, &QRadioButton::clicked, this, [] { gui::playSound(QStringLiteral("checked")); });
    }
    // Only the "lent" button's toggled signal is connected; since the two radio buttons are
    // exclusive, it fires on either change.
    connect(m_lent, &QRadioButton::toggled, this, &CurrentAccountsPage::directionChanged);
    m_move = new QCheckBox(QStringLiteral("Kasa v&eya stoklardan düş"), this);
    m_move->setObjectName(QStringLiteral("sec"));
    m_move->setChecked(true);
    m_move->setToolTip(QStringLiteral("İşaretliyken TL kasadan, diğer kurlar stoklardan düşülür (eklenir)"));

    // Dates.
    m_date = gui::dateBox("tarih3", QStringLiteral("İşlem tarihi"), this);
    m_dateCaption = new QLabel(QStringLiteral("İşlem &tarihi :"), this);
    m_dateCaption->setBuddy(m_date);
    m_date->setToolTip(QStringLiteral("Enter: bugün, F2: bu tarihin önceki kaydını bul, F3: bu tarihi listele"));
    m_due = gui::dateBox("tarih4", QStringLiteral("Vade tarihi"), this);
    // With kNoDate as the minimum and a one-space special value text, a due box holding kNoDate
    // appears empty.
    m_due->setMinimumDate(kNoDate);
    m_due->setSpecialValueText(QStringLiteral(" "));
    m_dueCaption = new QLabel(QStringLiteral("Vade &tarihi :"), this);
    m_dueCaption->setBuddy(m_due);
    m_due->setToolTip(
        QStringLiteral("Boş bırakılabilir. Enter: bugün, Delete: boşalt, F2: bu vadenin önceki kaydını bul, F3: listele"));
    // The date boxes take Enter, Delete and F2/F3 here, and their captions take clicks that list
    // that date.
    for (QWidget* w : std::initializer_list<QWidget*>{m_date, m_due, m_dateCaption, m_dueCaption})
        w->installEventFilter(this);
    m_dateCaption->setToolTip(QStringLiteral("Tıklayın: bu tarihteki kayıtları listele"));
    m_dueCaption->setToolTip(QStringLiteral("Tıklayın: bu vadedeki kayıtları listele"));

    // Description.
    m_description = new QLineEdit(this);
    QLabel* descriptionCaption = gui::labelledField(
        QStringLiteral("&Açıklama :"), m_description,
        {.name = "aciklama3",
         .accessibleName = QStringLiteral("Açıklama"),
         .toolTip = QStringLiteral("Açıklama. F2: bul, F3: tam değer listele, F4: kriter listele"),
         .maxLength = 255});
    m_description->installEventFilter(this);

    // Commands.
    auto* kaydet = button(QStringLiteral("&Kaydet"), "carikaydet", this, QStringLiteral("Yeni cari kaydını kaydedin"));
    auto* duzelt = button(QStringLiteral("&Düzelt"), "cariduzelt", this, QStringLiteral("Seçili cari kaydını düzeltin"));
    auto* sil = button(QStringLiteral("&Sil"), "carisil", this, QStringLiteral("Seçili cari kaydını silin"));
    auto* yeni = button(QStringLiteral("&Yeni"), "cariyeni", this, QStringLiteral("Yeni kayıt için kutuları boşaltın"));
    auto* tumu = button(QStringLiteral("T&ümü"), "caritumu", this, QStringLiteral("Tüm kayıtları listeleyin"));
    auto* kapat = button(QStringLiteral("Ka&pat"), "carikapat", this, QStringLiteral("Pencereyi kapatın"));
    auto* rapor = button(QStringLiteral("Rap&or"), "carirapor", this, QStringLiteral("Cari hesap raporları"));
    // The reports button stays disabled when no reports window can be made, so its click handler
    // only runs when the factory exists.
    rapor->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    connect(rapor, &QPushButton::clicked, this, [] { gui::openReportsPage(6); });
    connect(kaydet, &QPushButton::clicked, this, &CurrentAccountsPage::kaydet);
    connect(duzelt, &QPushButton::clicked, this, &CurrentAccountsPage::duzelt);
    connect(sil, &QPushButton::clicked, this, &CurrentAccountsPage::sil);
    connect(yeni, &QPushButton::clicked, this, &CurrentAccountsPage::yeni);
    connect(tumu, &QPushButton::clicked, this, &CurrentAccountsPage::tumu);
    connect(kapat, &QPushButton::clicked, this, &CurrentAccountsPage::closeRequested);
    m_toggle = button(QStringLiteral("&Ç"), "bakiyepanel", this,
                      QStringLiteral("Aktif cari hesapları panelini gizle / göster (F5)"));
    m_toggle->setAccessibleName(QStringLiteral("Aktif cari hesapları"));
    connect(m_toggle, &QPushButton::clicked, this, &CurrentAccountsPage::panelDegistir);

    // The balance panel.
    m_panel = new QGroupBox(QStringLiteral("Aktif cari hesapları"), this);
    m_panel->setObjectName(QStringLiteral("aktifcari"));
    // The eight panel figures share one array: 0 to 3 belong to the chosen person (given, taken,
    // balance, today's value) and 4 to 7 to all current accounts in the same order.
    const char* names[8] = {"alacaktop", "borctop", "caribakiye", "bugun", "alacaktop1", "borctop1", "caribakiye1", "bugun1"};
    const QString accessible[4] = {QStringLiteral("Verilen toplam"), QStringLiteral("Alınan toplam"),
                                   QStringLiteral("Bakiye"), QStringLiteral("Bugünkü değeri")};
    for (int i = 0; i < 8; ++i)
        m_value[i] = valueLabel(names[i], accessible[i % 4] + (i >= 4 ? QStringLiteral(" (tüm cari hesaplar)") : QString()),
                                m_panel);
    auto* totals = new QGroupBox(QStringLiteral("Toplam cari hesapları"), m_panel);
    totals->setObjectName(QStringLiteral("toplamcari"));
    // Fills one four-line grid from m_value starting at first, which is 0 for the person and 4 for
    // the totals; first / 4 picks caption 0 or 1 of m_balanceCaption.
    auto fillLines = [this](QGridLayout* g, QWidget* parent, int first) {
        g->addWidget(new QLabel(QStringLiteral("Verilen toplam :"), parent), 0, 0);
        g->addWidget(m_value[first], 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Alınan toplam :"), parent), 1, 0);
        g->addWidget(m_value[first + 1], 1, 1);
        m_balanceCaption[first / 4] = new QLabel(QStringLiteral("Bakiye"), parent);
        // The person's caption and the totals' caption get different object names, chosen by
        // whether first is nonzero.
        m_balanceCaption[first / 4]->setObjectName(first ? QStringLiteral("bakiyeetiketi1")
                                                         : QStringLiteral("bakiyeetiketi"));
        g->addWidget(m_balanceCaption[first / 4], 2, 0);
        g->addWidget(m_value[first + 2], 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Bugünkü değeri :"), parent), 3, 0);
        g->addWidget(m_value[first + 3], 3, 1);
    };
    auto* personLines = new QGridLayout;
    fillLines(personLines, m_panel, 0);
    auto* totalLines = new QGridLayout(totals);
    fillLines(totalLines, totals, 4);
    m_panelUnit = new QLabel(m_panel);
    m_panelUnit->setObjectName(QStringLiteral("carikuru"));
    m_panelUnit->setAccessibleName(QStringLiteral("Cari hesap kuru"));
    m_usedUnits = new QListWidget(m_panel);
    m_usedUnits->setObjectName(QStringLiteral("kurlistesi"));
    m_usedUnits->setMaximumHeight(64);
    auto* usedCaption = new QLabel(QStringLiteral("İşlem yapılan kur&lar :"), m_panel);
    usedCaption->setBuddy(m_usedUnits);
    m_usedUnits->setAccessibleName(QStringLiteral("İşlem yapılan kurlar"));
    m_usedUnits->setToolTip(QStringLiteral("Bu kişi ile işlem yaptığınız kurlar. Çift tıklayın: kuru al"));
    connect(m_usedUnits, &QListWidget::itemDoubleClicked, this, &CurrentAccountsPage::kuruAl);
    auto* kuruAlButton = button(QStringLiteral("&Bu kuru kullan"), "kurual", m_panel,
                                QStringLiteral("Listede seçtiğiniz kuru Kur kutusuna al"));
    connect(kuruAlButton, &QPushButton::clicked, this, &CurrentAccountsPage::kuruAl);
    auto* kapatHesap = button(QStringLiteral("&Hesabı kapat"), "hesabikapat", m_panel,
                              QStringLiteral("Seçili kişinin seçili kurdaki hesabını karşı kayıtla sıfırla"));
    connect(kapatHesap, &QPushButton::clicked, this, &CurrentAccountsPage::hesabiKapat);
    auto* sikistir = button(QStringLiteral("Sı&kıştır"), "sikistir", m_panel,
                            QStringLiteral("Seçili kişinin seçili kurdaki kayıtlarını siler, bakiyeyi tek kayıtla korur"));
    // The compress button shows only an icon, with a theme icon fallback, so its accessible name
    // and Alt+Z shortcut carry its meaning instead of a caption.
    sikistir->setText(QString());
    sikistir->setIcon(QIcon::fromTheme(QStringLiteral("archive-insert"),
                                       QIcon::fromTheme(QStringLiteral("package-x-generic"))));
    sikistir->setAccessibleName(QStringLiteral("Kayıtları sıkıştır"));
    sikistir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Z));
    connect(sikistir, &QPushButton::clicked, this, &CurrentAccountsPage::sikistir);

    auto* pl = new QGridLayout(m_panel);
    pl->addLayout(personLines, 0, 0, 1, 2);
    pl->addWidget(totals, 1, 0, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("Cari hesap kuru :"), m_panel), 2, 0);
    pl->addWidget(m_panelUnit, 2, 1);
    pl->addWidget(usedCaption, 3, 0, 1, 2);
    pl->addWidget(m_usedUnits, 4, 0, 2, 1);
    pl->addWidget(kuruAlButton, 4, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(kapatHesap);
    panelButtons->addWidget(sikistir);
    pl->addLayout(panelButtons, 6, 0, 1, 2);

    // Arrangement: the entry boxes at the left with the commands under
    // them, the balance panel at the right, the list below.
    auto* entry = new QGridLayout;
    int row = 0;
    entry->addWidget(m_personCaption, row, 0);
    entry->addWidget(m_person, row++, 1, 1, 2);
    entry->addWidget(m_unitCaption, row, 0);
    entry->addWidget(m_unit, row, 1);
    entry->addWidget(m_unitName, row++, 2);
    entry->addWidget(m_amountCaption, row, 0);
    entry->addWidget(m_amount, row++, 1);
    auto* directions = new QHBoxLayout;
    directions->addWidget(m_lent);
    directions->addWidget(m_borrowed);
    directions->addStretch();
    entry->addLayout(directions, row++, 1, 1, 2);
    entry->addWidget(m_move, row++, 1, 1, 2);
    entry->addWidget(m_dateCaption, row, 0);
    entry->addWidget(m_date, row++, 1);
    entry->addWidget(m_dueCaption, row, 0);
    entry->addWidget(m_due, row++, 1);
    entry->addWidget(descriptionCaption, row, 0);
    entry->addWidget(m_description, row++, 1, 1, 2);
    entry->setColumnStretch(2, 1);
    auto* commands = new QGridLayout;
    // Eight buttons placed four per row: index i goes to row i / 4, column i % 4, so for example
    // kapat at i = 5 lands in row 1, column 1.
    const QList<QPushButton*> order = {kaydet, duzelt, sil, yeni, tumu, kapat, rapor, m_toggle};
    for (int i = 0; i < order.size(); ++i)
        commands->addWidget(order[i], i / 4, i % 4);
    auto* left = new QVBoxLayout;
    left->addLayout(entry);
    left->addLayout(commands);
    left->addStretch();
    auto* top = new QHBoxLayout;
    // The left part takes the stretch, so the balance panel keeps its own width and stays at the
    // top.
    top->addLayout(left, 1);
    top->addWidget(m_panel, 0, Qt::AlignTop);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(top);
    root->addWidget(m_list, 1);

    // Tab walks the entry boxes, the commands and the panel controls in this order and ends at the
    // list; each pair is linked in turn.
    const QList<QWidget*> tabs = {m_person, m_unit,   m_amount, m_lent,  m_borrowed, m_move,     m_date,
                                  m_due,    m_description, kaydet, duzelt, sil,       yeni,       tumu,
                                  kapat,    rapor,  m_toggle, m_usedUnits, kuruAlButton, kapatHesap, sikistir,
                                  m_list};
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
}

// ---------------------------------------------------------------- boxes

void CurrentAccountsPage::focusFirst()
{
    m_person->setFocus();
}

void CurrentAccountsPage::goster()
{
    // Showing the page again rereads the unit details and balances before focus moves to the
    // person box.
    unitChanged();
    focusFirst();
}

QDate CurrentAccountsPage::dueDate() const
{
    // Maps the empty box's kNoDate back to an invalid QDate, so callers only see real due dates.
    return m_due->date() == kNoDate ? QDate() : m_due->date();
}

void CurrentAccountsPage::setDueDate(const QDate& d)
{
    // Any invalid date, including a default QDate, empties the box by storing kNoDate.
    m_due->setDate(d.isValid() ? d : kNoDate);
}

void CurrentAccountsPage::setHeldRates(const trade::RateRow& rates)
{
    // Rates are kept for later; today's values are recomputed at once only when the panel is
    // visible.
    m_rates = rates;
    if (m_panel->isVisible())
        sondegerbul();
}

void CurrentAccountsPage::stklisttazele()
{
    // When the read fails the unit box keeps its old list.
    QStringList units;
    if (!m_rows.run([&] {
            units = m_accounts.units();
        }))
        return;
    // Refilling the box changes its text, so m_filling stops the currentTextChanged handler from
    // rereading balances for each step.
    m_filling = true;
    m_unit->refill(units);
    m_filling = false;
}

void CurrentAccountsPage::unitChanged()
{
    std::optional<Unit> u;
    m_rows.run([&] {
        // An unknown code leaves u empty.
        u = m_accounts.unit(m_unit->unit());
    });
    // TL shows a fixed name, another known unit its own name, and an unknown code an empty label.
    m_unitName->setText(u ? (u->isTl() ? QStringLiteral("TÜRK LİRASI") : u->name) : QString());
    // The amount box is put in money mode when the unit is unknown or is money, and out of it only
    // for a known non-money unit.
    m_amount->setMoney(!u || u->money);
    caribakiyebul();
}

void CurrentAccountsPage::directionChanged()
{
    // The amount caption and the cash-or-stock box are reworded to match the chosen direction;
    // their shortcut letters stay the same.
    const bool lent = m_lent->isChecked();
    m_amountCaption->setText(lent ? QStringLiteral("Verdiğim mikta&r") : QStringLiteral("Aldığım mikta&r"));
    m_move->setText(lent ? QStringLiteral("Kasa v&eya stoklardan düş") : QStringLiteral("Kasa v&eya stoklara ekle"));
}

void CurrentAccountsPage::refillPersons()
{
    // clear below would wipe the edit text, so it is saved first and put back after the new items
    // are in.
    const QString keep = m_person->currentText();
    QStringList persons;
    if (!m_rows.run([&] {
            persons = m_accounts.persons();
        }))
        return;
    m_filling = true;
    m_person->clear();
    m_person->addItems(persons);
    m_person->setEditText(keep);
    m_filling = false;
}

void CurrentAccountsPage::resetEntry(bool keepPerson)
{
    // The person and unit are changed under m_filling, and unitChanged is called once afterwards,
    // so balances are read once rather than per box.
    m_filling = true;
    if (!keepPerson)
        m_person->setEditText(QString());
    m_unit->setUnit(QStringLiteral("TL"));
    m_filling = false;
    unitChanged();
    m_amount->clear();
    m_description->clear();
    // Only the person's today value is cleared here; unitChanged above has just refreshed the
    // other figures.
    m_value[3]->clear();
    m_date->setDate(today());
    setDueDate({});
}

void CurrentAccountsPage::showEntry(const CurrentEntry& e)
{
    // The person and unit change without triggering the handlers; the single unitChanged call
    // below does their work.
    m_filling = true;
    m_person->setEditText(e.adi);
    m_unit->setUnit(e.stokkodu);
    m_filling = false;
    (e.lent() ? m_lent : m_borrowed)->setChecked(true);
    unitChanged(); // the amount box's kind, then the balances
    m_date->setDate(e.tarih1);
    m_amount->showAmount(e.miktar);
    setDueDate(e.tarih2);
    m_move->setChecked(e.sec);
    // A record without a description empties the box.
    m_description->setText(e.aciklama.value_or(QString()));
}

// ---------------------------------------------------------------- balances

void CurrentAccountsPage::clearBalances()
{
    // Clears all eight figures and their tooltips, so no figure of a previous person or unit
    // survives.
    for (QLabel* l : m_value) {
        l->clear();
        l->setToolTip(QString());
    }
    m_balanceCaption[0]->setText(QStringLiteral("Bakiye"));
    m_balanceCaption[1]->setText(QStringLiteral("Bakiye"));
    m_usedUnits->clear();
}

// Refreshes the panel from the person and unit boxes; the person text is normalised by personName
// and the unit by codeKey before any read, so the panel and the store use the same keys.
void CurrentAccountsPage::caribakiyebul()
{
    // Only a page in sight reads balances: a page opened behind another
    // costs nothing, and the one shown reads them once.
    if (!isVisible()) {
        m_balancesStale = true;
        return;
    }
    m_balancesStale = false;
    const QString name = CurrentAccounts::personName(m_person->currentText());
    const QString unit = trade::StockLedger::codeKey(m_unit->unit());
    // With no person only the unit is shown; no store read runs.
    if (name.isEmpty()) {
        clearBalances();
        m_panelUnit->setText(unit);
        return;
    }
    QStringList used;
    Balance person, all;
    std::optional<Unit> u;
    // The four reads run together, so a failure in any of them leaves the whole panel as it was.
    if (!m_rows.run([&] {
            used = m_accounts.unitsOf(name);
            person = m_accounts.balance(name, unit);
            all = m_accounts.total(unit);
            u = m_accounts.unit(unit);
        }))
        return;
    // The selected used unit is remembered by text and reselected after the refill when the person
    // still has it; otherwise nothing is selected.
    const QString current = m_usedUnits->currentItem() ? m_usedUnits->currentItem()->text() : QString();
    m_usedUnits->clear();
    m_usedUnits->addItems(used);
    const auto again = m_usedUnits->findItems(current, Qt::MatchExactly);
    if (!again.isEmpty())
        m_usedUnits->setCurrentItem(again.first());
    const bool money = !u || u->money;
    const double values[6] = {person.given, person.taken, person.balance(), all.given, all.taken, all.balance()};
    // Positions 3 and 7, today's values, are skipped here and filled by sondegerbul, which needs
    // rates.
    const int at[6] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        m_value[at[i]]->setText(formatUnitAmount(values[i], money));
    const QString head = name + QLatin1Char(' ') + unit;
    const QString everyone = QStringLiteral("Tüm cari hesapların ") + unit;
    m_value[0]->setToolTip(head + QStringLiteral(" alacak toplamı"));
    m_value[1]->setToolTip(head + QStringLiteral(" borç toplamı"));
    m_value[2]->setToolTip(head + QStringLiteral(" bakiyesi"));
    m_value[3]->setToolTip(head + QStringLiteral(" bakiyesinin bugünkü TL değeri"));
    m_value[4]->setToolTip(everyone + QStringLiteral(" alacak toplamı"));
    m_value[5]->setToolTip(everyone + QStringLiteral(" borç toplamı"));
    m_value[6]->setToolTip(everyone + QStringLiteral(" bakiyesi"));
    m_value[7]->setToolTip(everyone + QStringLiteral(" bakiyesinin bugünkü TL değeri"));
    // Each balance caption is reworded from the sign of its balance through balanceCaption.
    m_balanceCaption[0]->setText(balanceCaption(person.balance()));
    m_balanceCaption[1]->setText(balanceCaption(all.balance()));
    if (m_panel->isVisible())
        sondegerbul();
}

// Fills only the two today's-value figures, 3 for the person and 7 for all accounts, from the held
// rates; the balances are read again here rather than taken from the panel.
void CurrentAccountsPage::sondegerbul()
{
    const QString name = CurrentAccounts::personName(m_person->currentText());
    const QString unit = trade::StockLedger::codeKey(m_unit->unit());
    m_panelUnit->setText(unit);
    // With no person both today's values are emptied, while the panel still shows the unit.
    if (name.isEmpty()) {
        m_value[3]->clear();
        m_value[7]->clear();
        return;
    }
    Balance person, all;
    if (!m_rows.run([&] {
            person = m_accounts.balance(name, unit);
            all = m_accounts.total(unit);
        }))
        return;
    // todayValue decides, from the unit, the two balances and the rates, how the result is shown:
    // TL and valued units as money, a currency without a rate as a fixed text, and anything else
    // as empty.
    const TodayValue v = todayValue(unit, person, all, m_rates);
    switch (v.kind) {
    case TodayValue::Kind::Tl:
    case TodayValue::Kind::Valued:
        m_value[3]->setText(core::formatMoney(v.person));
        m_value[7]->setText(core::formatMoney(v.all));
        break;
    case TodayValue::Kind::NoRate:
        m_value[3]->setText(QStringLiteral("Kur yok"));
        m_value[7]->setText(QStringLiteral("Kur yok"));
        break;
    case TodayValue::Kind::NotCurrency:
        m_value[3]->clear();
        m_value[7]->clear();
        break;
    }
}

void CurrentAccountsPage::panelDegistir()
{
    // Each toggle flips the panel and swaps the button caption between the two captions; today's
    // values are recomputed only when the panel is shown again.
    const bool show = !m_panel->isVisible();
    m_panel->setVisible(show);
    m_toggle->setText(show ? QStringLiteral("&Ç") : QStringLiteral("&Ê"));
    if (show)
        sondegerbul();
}

void CurrentAccountsPage::kuruAl()
{
    // Does nothing when no unit in the list is selected.
    QListWidgetItem* item = m_usedUnits->currentItem();
    if (!item)
        return;
    // The unit is set under m_filling so the text handler skips, and unitChanged then runs once.
    m_filling = true;
    m_unit->setUnit(item->text());
    m_filling = false;
    unitChanged();
}

// ---------------------------------------------------------------- list

void CurrentAccountsPage::showSortMenu(const QPoint& globalPos)
{
    gui::ContextMenus::instance().popup(QStringLiteral("borcvermenu"), globalPos, this);
}

// Menu entries 5 and 6 list by direction, 5 for lent and 6 for borrowed; entries 0 to 4 are sort
// orders passed as CurrentSort(index) over all records.
void CurrentAccountsPage::borcvermenu1(int index)
{
    if (index == 5 || index == 6) {
        listDirection(index == 5);
        return;
    }
    if (index < 0 || index > 4)
        return; // the separator and "İptal"
    if (!m_rows.run([&] {
            m_model->show(CurrentFilter::all(), CurrentSort(index));
        }))
        return;
    // After a new order is shown the last row is selected, matching the model opening on its last
    // page.
    m_rows.selectLast();
}

void CurrentAccountsPage::listDirection(bool lent)
{
    const CurrentFilter f = lent ? CurrentFilter::lent() : CurrentFilter::borrowed();
    bool found = false;
    // The filter is checked with any before the model is switched, so an empty filter never
    // replaces the list with no rows.
    if (!m_rows.run([&] {
            found = m_accounts.any(f);
            if (found)
                m_model->show(f);
        }))
        return;
    if (!found) {
        PelkYardimci(QStringLiteral("Decline"),
                     lent ? QStringLiteral("Cari dosyasında alacak kaydı yok...")
                          : QStringLiteral("Cari dosyasında borç kaydı yok..."),
                     QStringLiteral("16"), QStringLiteral("Uyarı"));
        // When nothing matches, the message is followed by the default list.
        relist();
        return;
    }
    m_rows.selectLast();
}

void CurrentAccountsPage::searchDate(int key, bool due)
{
    // An empty due box gives an invalid date, and then no search runs.
    const QDate d = due ? dueDate() : m_date->date();
    if (!d.isValid())
        return;
    // The search field is tarih2 for the due box and tarih1 for the transaction date, with the
    // matching sort order.
    const QString field = due ? QStringLiteral("tarih2") : QStringLiteral("tarih1");
    m_rows.searchDate(key, CurrentFilter::onDate(field, d), due ? CurrentSort::ByDue : CurrentSort::ByDate,
                      listing::Reshow::Always);
}

// ---------------------------------------------------------------- entries

void CurrentAccountsPage::stockShortMessage(const QString& unit, double stock, double amount)
{
    // Tells how much of the unit is in stock against the amount being lent and asks to untick the
    // cash-or-stock box when stock should not change.
    PelkYardimci(QStringLiteral("Surprised"),
                 unit + QStringLiteral(" stoklarınızda ") + core::formatMoney(stock) + QStringLiteral(" adet olduğu halde ")
                     + trade::formatQuantity(amount) + QStringLiteral(" adet borç vermeye çalışıyorsunuz.") + kCr + kCr
                     + QStringLiteral("Lütfen hesaplarınızı kontrol edin. Eğer bu borç verme işleminin mal stoklarınızı "
                                      "etkilemesini istemiyorsanız lütfen ' Kasa veya mal stoklarından düş ' seçeneğindeki "
                                      "işareti kaldırın..."),
                 kWarn, kError);
}

void CurrentAccountsPage::kaydet()
{
    save();
}

// Runs the checks in the order numbered below and returns true only when a record is written;
// every earlier exit puts focus on the box at fault or just returns after a refusal.
bool CurrentAccountsPage::save()
{
    // 1. The person.
    const QString name = CurrentAccounts::personName(m_person->currentText());
    // The person box is rewritten with the normalised name before the check, so the user sees the
    // name that will be stored.
    m_filling = true;
    m_person->setEditText(name);
    m_filling = false;
    if (name.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen cari adını (veya firma adını) girin veya listeden seçin..."), kWarn, kError);
        m_person->setFocus();
        return false;
    }
    // 2. The amount, compared as a number whatever its spelling.
    const std::optional<double> amount = m_amount->amount();
    // The negated comparison also rejects a NaN as well as zero and negative amounts; storable is
    // checked after that.
    if (!amount || !(*amount > 0) || !trade::storable(*amount)) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen miktarı girin..."), kWarn, kError);
        m_amount->setFocus();
        return false;
    }
    std::optional<Unit> unit;
    // The unit is resolved from the box text, and the record stores the unit's code rather than
    // the typed text.
    if (!m_rows.run([&] {
            unit = m_accounts.unit(m_unit->unit());
        }))
        return false;
    if (!unit) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("' ") + m_unit->unit()
                         + QStringLiteral(" ' adlı bir kur veya stok kodu yok. Lütfen kur listesinden TL, bir döviz "
                                          "veya bir mal kodu seçin..."),
                     kWarn, kError);
        m_unit->setFocus();
        return false;
    }
    // 3. A date other than today.
    if (!core::confirmEntryDate(core::formatDate(m_date->date()))) {
        m_date->setFocus();
        return false;
    }
    CurrentInput in;
    in.adi = name;
    in.unit = unit->code;
    in.amount = *amount;
    in.lent = m_lent->isChecked();
    in.tarih1 = m_date->date();
    // An empty due box yields an invalid tarih2, which skips the due-date question and the
    // reminder.
    in.tarih2 = dueDate();
    in.moveStock = m_move->isChecked();
    in.description = m_description->text().trimmed();
    // 4. A due date before the transaction.
    if (in.tarih2.isValid() && in.tarih2 < in.tarih1
        && core::askQuestion(QStringLiteral("Vade tarihi işlem tarihinden daha eski...") + kCr
                                 + QStringLiteral("Yine de bu kaydı girmek istiyor musunuz ?..."),
                             QStringLiteral("Tarihi onayla"))
            != core::Answer::Yes) {
        m_due->setFocus();
        return false;
    }
    // 5. A ticked lending beyond the stock.
    std::optional<double> shortage;
    // Stock is checked before the questions and the write, so a lending above stock stops with the
    // stock message.
    if (!m_rows.run([&] {
            shortage = m_accounts.stockShortage(in);
        }))
        return false;
    if (shortage) {
        stockShortMessage(unit->code, *shortage, in.amount);
        return false;
    }
    // 6. A clear box.
    if (!in.moveStock
        && core::askQuestion(QStringLiteral("İşlemin kasa veya stoklarınızı etkilememesini istediğinize emin misiniz ?..."),
                             QStringLiteral("Onayla"))
            != core::Answer::Yes)
        return false;
    // 7-9. The row with its posting or stock movement.
    SaveResult r;
    if (!m_rows.run([&] {
            r = m_accounts.save(in);
        }))
        return false;
    // The save reports the stock shortage again with the stock it found, shown with the same
    // message as the check above.
    if (r.problem == CurrentProblem::StockShort) {
        stockShortMessage(unit->code, r.stock, in.amount);
        return false;
    }
    // Any other problem ends the save without a message here.
    if (r.problem != CurrentProblem::None)
        return false;
    // 10. The list.
    relist();
    // 11. The reminder of the due date.
    if (in.tarih2.isValid())
        askReminder(in, *unit);
    // 12. A fresh entry for the same person.
    refillPersons();
    m_filling = true;
    m_person->setEditText(name);
    m_filling = false;
    resetEntry(true);
    // Focus moves only when the page is visible, since a save can run from hesabiKapat while the
    // page is not in sight.
    if (isVisible())
        focusFirst();
    QApplication::beep();
    return true;
}

void CurrentAccountsPage::askReminder(const CurrentInput& in, const Unit& unit)
{
    // The wording differs for a lending and a borrowing; any answer but Yes writes nothing.
    const QString question = in.lent
        ? QStringLiteral("Bu alacak kaydının Hatırlatılacak İşler dosyasına yazılmasını ve ödeneceği gün size "
                         "hatırlatılmasını istermisiniz ?...")
        : QStringLiteral("Bu borç kaydının Hatırlatılacak İşler dosyasına yazılmasını ve borcu ödeyeceğiniz günün size "
                         "hatırlatılmasını istermisiniz ?...");
    if (core::askQuestion(question, QStringLiteral("Hatırlatmayı onayla")) != core::Answer::Yes)
        return;
    // The stored spelling of the person is preferred, falling back to the typed name when the
    // store has none.
    const QString name = m_accounts.person(in.adi).value_or(in.adi);
    const QString amount = formatUnitAmount(in.amount, unit.money);
    const DueReminder r = in.lent ? lendingReminder(name, amount, unit.code, in.tarih2)
                                  : borrowingReminder(name, amount, unit.code, in.tarih2);
    // The reminder goes into the same database as the accounts.
    if (!m_rows.run([&] {
            writeDueReminder(m_accounts.database(), r);
        }))
        return;
    // The reminders and today's windows follow remindersChanged; today's
    // window opens when the settings ask for it.
    if (!core::WindowRegistry::instance().isOpen(QString::fromLatin1(core::WindowRegistry::TodayList))
        && core::Settings().isOn(core::keys::ReminderForm) && gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::TodayList)))
        gui::openTodayList();
}

void CurrentAccountsPage::duzelt()
{
    // Editing needs authorisation before anything is read.
    if (!core::authorizeEdit())
        return;
    const CurrentEntry* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // A copy of the current record is kept, so its row id and fields stay fixed through the
    // dialogs and the reload below.
    const CurrentEntry stored = *cur;
    const QString name = CurrentAccounts::personName(m_person->currentText());
    m_filling = true;
    m_person->setEditText(name);
    m_filling = false;
    if (name.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen cari adını (veya firma adını) girin veya listeden seçin..."), kWarn, kError);
        m_person->setFocus();
        return;
    }
    // The message names the stored record's person and says that changes other than to the stock
    // code and amount are saved, asking for a delete and new entry for those.
    const QString text = stored.adi + QStringLiteral(" adlı kişi veya firmaya ait bu cari kaydında") + kCr + kCr
        + QStringLiteral("Mal kodu ve Miktar") + kCr + kCr
        + QStringLiteral("haricindeki değişiklikler kaydedilecektir...Bunlar haricindeki değişiklikler için lütfen önce "
                         "bu kaydı silin ve doğru kaydı yeniden girin.")
        + kCr + kCr + QStringLiteral("Devam etmek istediğinize emin misiniz ?...");
    if (core::askToDestroy(text, QStringLiteral("Düzeltmeyi onayla")) != core::Answer::Yes)
        return;
    bool done = false;
    if (!m_rows.run([&] {
            // Only the person, transaction date, due date and description go to correct, by the
            // record's row id; the unit, amount and direction keep their stored values.
            done = m_accounts.correct(stored.rowid, name, m_date->date(), dueDate(), m_description->text());
        }))
        return;
    // A false result shows the no-record message and reloads the list.
    if (!done) {
        core::showNoRecordMessage();
        relist();
        return;
    }
    refillPersons();
    // The list is reloaded at the corrected row; when that fails the beep is skipped.
    if (!m_rows.reloadAt(stored.rowid))
        return;
    QApplication::beep();
}

void CurrentAccountsPage::sil()
{
    if (!core::authorizeDelete())
        return;
    // Deleting needs authorisation and a current record.
    const CurrentEntry* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    const CurrentEntry e = *cur;
    // The record is shown in the boxes before the question, so the user sees what will be deleted.
    showEntry(e);
    if (core::askToDestroy(e.adi + QStringLiteral(" adlı kişi veya firmadan olan bu cari kaydını silmek istediğinize emin "
                                                  "misiniz ?..."),
                           QStringLiteral("Onayla"))
        != core::Answer::Yes)
        return;
    RemoveResult r;
    if (!m_rows.run([&] {
            r = m_accounts.remove(e.rowid);
        }))
        return;
    // A deletion that would push stock below zero is refused, and the list and boxes stay as they
    // are.
    if (r.problem == CurrentProblem::StockBelowZero) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Bu silme işlem ") + e.stokkodu
                         + QStringLiteral(" stoklarınızı negatif değere düşüreceğinden işleme devam edilemiyor. ") + kCr
                         + kCr + QStringLiteral("Lütfen hesaplarınızı kontrol edin."),
                     kWarn, kError);
        return;
    }
    // A record whose stock code is no longer defined is not deleted.
    if (r.problem == CurrentProblem::UnknownUnit) {
        PelkYardimci(QStringLiteral("Surprised"),
                     e.stokkodu
                         + QStringLiteral(" stok kodu artık kayıtlarınızda olmadığından bu kaydın stok hareketi geri "
                                          "alınamıyor; kayıt silinmedi. Lütfen önce stok kodunu yeniden tanımlayın."),
                     kWarn, kError);
        return;
    }
    // A missing record shows a message but the list and boxes are still refreshed below.
    if (r.problem == CurrentProblem::Missing)
        core::showNoRecordMessage();
    relist();
    refillPersons();
    resetEntry(false);
    focusFirst();
}

void CurrentAccountsPage::yeni()
{
    // yeni and tumu both show the default list and empty every box including the person; only yeni
    // moves focus to the person box.
    relist();
    resetEntry(false);
    focusFirst();
}

void CurrentAccountsPage::tumu()
{
    relist();
    resetEntry(false);
}

void CurrentAccountsPage::hesabiKapat()
{
    // Works on the person and unit boxes, normalised the same way as the balance reads.
    const QString name = CurrentAccounts::personName(m_person->currentText());
    const QString unit = trade::StockLedger::codeKey(m_unit->unit());
    if (name.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir cari adı seçin."), kWarn, kError);
        return;
    }
    std::optional<CurrentInput> in;
    if (!m_rows.run([&] {
            in = m_accounts.closingEntry(name, unit);
        }))
        return;
    if (!in) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Bu kişi veya firmanın sıfırlanacak hesabı yok."), kWarn,
                     kError);
        return;
    }
    const QString text = name + QStringLiteral(" ile ve ") + unit
        + QStringLiteral(" stok kodu ile gerçekleştirdiğiniz tüm  hesabınız sıfırlanacak.") + kCr + kCr
        + QStringLiteral("Bu sıfırlama işlemi alacaklı iseniz borç kaydı ile borçlu iseniz alacak kaydı ile kapatılarak "
                         "gerçekleştirilecektir.")
        + kCr + kCr + QStringLiteral("Devam etmek istediğinize emin misiniz ?");
    if (core::askQuestion(text, QStringLiteral("Onayla")) != core::Answer::Yes)
        return;
    // The balancing entry goes through the boxes and the whole save.
    (in->lent ? m_lent : m_borrowed)->setChecked(true);
    m_filling = true;
    m_person->setEditText(in->adi);
    m_unit->setUnit(in->unit);
    m_filling = false;
    // The person and unit are set under m_filling and unitChanged runs once, setting the amount
    // box's kind before the amount is shown.
    unitChanged();
    m_move->setChecked(true);
    m_date->setDate(today());
    setDueDate({});
    m_amount->showAmount(in->amount);
    m_description->setText(in->description);
    // save's result is not checked; the balances are reread whether it succeeded or stopped at a
    // check.
    save();
    caribakiyebul();
    sondegerbul();
}

void CurrentAccountsPage::sikistir()
{
    // Compressing deletes records, so it needs delete authorisation.
    if (!core::authorizeDelete())
        return;
    const QString name = CurrentAccounts::personName(m_person->currentText());
    const QString unit = trade::StockLedger::codeKey(m_unit->unit());
    if (name.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir cari adı seçin."), kWarn, kError);
        return;
    }
    const QString text = name + QStringLiteral(" ile ve ") + unit
        + QStringLiteral(" stok kodu ile gerçekleştirdiğiniz tüm kayıtlar silinecek, kalan bakiye bir kayıt ile "
                         "korunacaktır.")
        + kCr + kCr + QStringLiteral("Devam etmek istediğinize emin misiniz ?");
    if (core::askToDestroy(text, QStringLiteral("Onayla")) != core::Answer::Yes)
        return;
    CompressResult r;
    if (!m_rows.run([&] {
            r = m_accounts.compress(name, unit);
        }))
        return;
    // A false found shows the no-record message and keeps the boxes.
    if (!r.found) {
        core::showNoRecordMessage();
        return;
    }
    refillPersons();
    // yeni reloads the list and empties the boxes after the person list is refilled.
    yeni();
    PelkYardimci(QStringLiteral("Congratulate"), QStringLiteral("İşlem tamamlandı"), QStringLiteral("64"),
                 QStringLiteral("Zeltrano"));
}

// ---------------------------------------------------------------- keys and mouse

void CurrentAccountsPage::showEvent(QShowEvent* e)
{
    // Balance reads skipped while the page was hidden are done once when it is shown.
    QWidget::showEvent(e);
    if (m_balancesStale)
        caribakiyebul();
}

bool CurrentAccountsPage::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    // Mouse handling comes first: a right click on a direction button lists that direction, and a
    // left click on a caption lists the records that match its box.
    if (t == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if ((o == m_lent || o == m_borrowed) && m->button() == Qt::RightButton) {
            listDirection(o == m_lent);
            return true;
        }
        if (m->button() == Qt::LeftButton) {
            if (o == m_personCaption) {
                // Caption clicks run the same search as F3 in that box; only the amount search
                // passes true as the last argument.
                m_rows.search(Qt::Key_F3, QStringLiteral("adi"), m_person->currentText(), false);
                return true;
            }
            if (o == m_unitCaption) {
                m_rows.search(Qt::Key_F3, QStringLiteral("stokkodu"), m_unit->unit(), false);
                return true;
            }
            if (o == m_amountCaption) {
                m_rows.search(Qt::Key_F3, QStringLiteral("miktar"), m_amount->text(), true);
                return true;
            }
            if (o == m_dateCaption || o == m_dueCaption) {
                searchDate(Qt::Key_F3, o == m_dueCaption);
                return true;
            }
        }
    }
    // Anything other than a key press goes to the base filter.
    if (t != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool f2to4 = key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4;
    // Shift+F10 on the list opens the sort menu at the point m_rows gives, as the keyboard
    // counterpart of the right-click menu.
    if (o == m_list && key == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier)) {
        showSortMenu(m_rows.menuPoint());
        return true;
    }
    // In the person box Enter saves, F5 toggles the balance panel, and F2 to F4 search by name.
    if (o == m_person) {
        if (isEnter(k)) {
            kaydet();
            return true;
        }
        if (key == Qt::Key_F5) {
            panelDegistir();
            return true;
        }
        if (f2to4) {
            m_rows.search(key, QStringLiteral("adi"), m_person->currentText(), false);
            return true;
        }
    }
    // The unit and amount boxes take only F2 and F3; F4 falls through to the base filter.
    if (o == m_unit && (key == Qt::Key_F2 || key == Qt::Key_F3)) {
        m_rows.search(key, QStringLiteral("stokkodu"), m_unit->unit(), false);
        return true;
    }
    if (o == m_amount && (key == Qt::Key_F2 || key == Qt::Key_F3)) {
        m_rows.search(key, QStringLiteral("miktar"), m_amount->text(), true);
        return true;
    }
    // The description box takes F2 to F4 like the person box.
    if (o == m_description && f2to4) {
        m_rows.search(key, QStringLiteral("aciklama"), m_description->text(), false);
        return true;
    }
    if (o == m_date || o == m_due) {
        const bool due = o == m_due;
        if (isEnter(k)) {
            (due ? m_due : m_date)->setDate(today());
            return true;
        }
        // The empty due box is left by moving focus directly; Tab with Shift held counts as a step
        // backwards, like Backtab.
        if (due && !dueDate().isValid() && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            // An empty box has no sections to step through.
            focusNextPrevChild(key == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // Delete and Backspace empty only the due box; the transaction date cannot be left empty.
        if (due && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            setDueDate({});
            return true;
        }
        // F2 and F3 search by the box's date; an empty due box searches nothing.
        if (key == Qt::Key_F2 || key == Qt::Key_F3) {
            searchDate(key, due);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::accounts
