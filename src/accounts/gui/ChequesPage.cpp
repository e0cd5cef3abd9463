/*
 * Entry and list page for cheques and notes: boxes for one paper above, with the ChequesModel list
 * below them. m_rows is attached to the model and the list. It runs each database step, each
 * search and listing, and keeps track of the current row. Whenever the current row changes,
 * showEntry copies that paper into the boxes. Saving, correcting, deleting and settling all read
 * the boxes through takeInput or the current row, then refresh the lists. m_filling is set while
 * code fills the combo boxes, so the unit box's change signal does not fire unitChanged halfway
 * through; callers then run unitChanged once themselves.
 */
#include "accounts/gui/ChequesPage.h"

#include "accounts/DueReminder.h"
#include "accounts/gui/ChequesModel.h"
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
#include <QButtonGroup>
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
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ajanda::accounts {

using core::PelkYardimci;

namespace {

// Line break inside message texts; doubled, it separates paragraphs.
const QString kCr = QStringLiteral("\r");
const QString kError = QStringLiteral("Hata");
const QString kWarn = QStringLiteral("48");
const QDate kNoDate(1900, 1, 1); // the due-date box shows it empty

// Every date this page fills in automatically comes from core::Clock.
QDate today()
{
    return core::Clock::today();
}

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// NoInsert stops a typed name from being added to the drop-down; only refillLists fills the items.
QComboBox* editableCombo(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void setEditText(QComboBox* c, const QString& text)
{
    c->setEditText(text);
}

} // namespace

// The model must exist before buildUi, which gives it to the list view, and m_rows can only be
// attached once both exist.
ChequesPage::ChequesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ceksenet"));
    m_model = new ChequesModel(m_cheques, this);
    buildUi();
    m_rows.attach(m_model, m_list);
    // A filter that matches nothing: the message first, then the whole list.
    m_rows.setMatching([this](const ChequeFilter& f, ChequeSort s) {
        if (!m_cheques.any(f)) {
            core::showNoRecordMessage();
            relist();
            return false;
        }
        m_model->show(f, s);
        return true;
    });
    // Start-up order: the unit list is filled before TL is chosen. The kind and direction captions
    // are set, the person and bank lists are filled, and the full list is shown last.
    m_date->setDate(today());
    setDueDate({});
    stklisttazele();
    m_unit->setUnit(QStringLiteral("TL"));
    unitChanged();
    kindChanged();
    directionChanged();
    refillLists();
    relist();
    // A stock code added or removed elsewhere refills the unit box.
    connect(&core::events(), &core::AgendaEvents::stockCodesChanged, this, &ChequesPage::stklisttazele);
}

// ---------------------------------------------------------------- layout

void ChequesPage::buildUi()
{
    auto button = [](const QString& caption, const char* name, QWidget* parent, const QString& tip) {
        return gui::commandButton(caption, name, parent, tip);
    };

    m_list = new gui::RecordListView(QStringLiteral("cekliste"), QStringLiteral("Çek ve senet kayıtları listesi"), this);
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    // The kind and the direction are one letter; the name gets the room.
    const int letter = m_list->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12;
    // Eleven widths for twelve columns; the last column takes the rest of the room through
    // setStretchLastSection.
    const int widths[] = {letter, 170, 90, 60, letter, 90, 90, 140, 80, 110, 160};
    for (int i = 0; i < int(std::size(widths)); ++i)
        m_list->horizontalHeader()->resizeSection(i, widths[i]);
    m_list->setMinimumSize(400, 150);
    // The filter catches Shift+F10 on the list to open the sort menu.
    m_list->installEventFilter(this);
    m_list->setToolTip(QStringLiteral("Delete: seçili kaydı sil, sağ tuş veya Menü tuşu: sıralama"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showSortMenu(m_list->viewport()->mapToGlobal(pos)); });
    connect(m_list, &gui::RecordListView::deleteRequested, this, &ChequesPage::sil);
    // Follows the list's current row into the boxes; a row index with no loaded paper leaves the
    // boxes untouched.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (const Cheque* c = m_model->rowAt(cur.row()))
            showEntry(*c);
    });

    // Kind and direction, each its own group.
    m_cheque = new QRadioButton(QStringLiteral("Çek"), this);
    m_cheque->setObjectName(QStringLiteral("cek"));
    m_cheque->setToolTip(QStringLiteral("Çek. Sağ tuş: tüm çekleri listele"));
    m_note = new QRadioButton(QStringLiteral("Senet"), this);
    m_note->setObjectName(QStringLiteral("senet"));
    m_note->setToolTip(QStringLiteral("Senet. Sağ tuş: tüm senetleri listele"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_cheque);
    kinds->addButton(m_note);
    m_cheque->setChecked(true);
    m_received = new QRadioButton(QStringLiteral("Alı&nan"), this);
    m_received->setObjectName(QStringLiteral("alinan"));
    m_received->setToolTip(QStringLiteral("Aldığınız çek veya senet. Sağ tuş: alınanları listele"));
    m_given = new QRadioButton(QStringLiteral("Verile&n"), this);
    m_given->setObjectName(QStringLiteral("verilen"));
    m_given->setToolTip(QStringLiteral("Verdiğiniz çek veya senet. Sağ tuş: verilenleri listele"));
    auto* directions = new QButtonGroup(this);
    directions->addButton(m_received);
    directions->addButton(m_given);
    m_received->setChecked(true);
    // Right-button releases on these buttons are caught in eventFilter to list by kind or
    // direction.
    for (QRadioButton* r : {m_cheque, m_note, m_received, m_given})
        r->installEventFilter(this);
    // In an exclusive group, every change of kind toggles m_cheque on or off, so this single
    // connection covers both buttons; the same holds for m_received below.
    connect(m_cheque, &QRadioButton::toggled, this, &ChequesPage::kindChanged);
    connect(m_received, &QRadioButton::toggled, this, &ChequesPage::directionChanged);
    for (QRadioButton* r : {m_received, m_given})
        connect(r, &QRadioButton::clicked, this, [] { gui::playSound(QStringLiteral("checked")); });

    // Person, bank, number, endorsement.
    m_person = editableCombo(this);
    m_personCaption = gui::labelledField(QStringLiteral("Ki&mden :"), m_person,
                                         {.name = "adi2",
                                          .accessibleName = QStringLiteral("Kimden"),
                                          .toolTip = QStringLiteral("Çeki veren kişi veya firma"),
                                          .maxLength = kPersonLength});
    m_bank = editableCombo(this);
    m_bankCaption = gui::labelledField(QStringLiteral("&Banka :"), m_bank,
                                       {.name = "banka2",
                                        .accessibleName = QStringLiteral("Banka ve şube"),
                                        .toolTip = QStringLiteral("Banka ve şube. F2: bul, F3: tam değer listele, "
                                                                  "F4: kriter listele"),
                                        .maxLength = kBankLength});
    m_number = new QLineEdit(this);
    m_numberCaption = gui::labelledField(QStringLiteral("Çek n&o :"), m_number,
                                         {.name = "cekno",
                                          .accessibleName = QStringLiteral("Çek no"),
                                          .toolTip = QStringLiteral("Numara. F2: bul, F3: tam değer listele, F4: kriter "
                                                                    "listele"),
                                          .maxLength = kChequeNoLength});
    m_endorsement = new QLineEdit(this);
    m_endorsementCaption = gui::labelledField(QStringLiteral("&Ciro :"), m_endorsement,
                                              {.name = "ciro",
                                               .accessibleName = QStringLiteral("Ciro"),
                                               .toolTip = QStringLiteral("Ciro eden. F2: bul, F3: tam değer listele, "
                                                                         "F4: kriter listele"),
                                               .maxLength = kEndorsementLength});

    // Unit and amount, as on the current accounts.
    m_unit = new UnitBox(this);
    m_unitCaption = gui::labelledField(QStringLiteral("K&ur :"), m_unit,
                                       {.name = "kur2",
                                        .accessibleName = QStringLiteral("Kur"),
                                        .toolTip = QStringLiteral("TL, döviz veya mal kodu. F2: bul, F3: listele")});
    m_unitName = new QLabel(this);
    m_unitName->setObjectName(QStringLiteral("kurcinsi2"));
    m_unitName->setAccessibleName(QStringLiteral("Kurun adı"));
    // Skipped while m_filling is set; code that fills the unit box calls unitChanged itself
    // afterwards.
    connect(m_unit, &QComboBox::currentTextChanged, this, [this] {
        if (!m_filling)
            unitChanged();
    });
    m_amount = new UnitAmountEdit(this);
    m_amountCaption = gui::labelledField(QStringLiteral("Mikta&r :"), m_amount,
                                         {.name = "miktar2",
                                          .accessibleName = QStringLiteral("Miktar"),
                                          .toolTip = QStringLiteral("Miktar. Enter: kaydet, F2: bul, F3: listele"),
                                          .maxLength = 19});
    connect(m_amount, &QLineEdit::returnPressed, this, &ChequesPage::kaydet);

    // Dates and description.
    m_date = gui::dateBox("tarih5", QStringLiteral("Tarih"), this);
    m_dateCaption = new QLabel(QStringLiteral("&Tarih :"), this);
    m_dateCaption->setBuddy(m_date);
    m_date->setToolTip(QStringLiteral("Enter: bugün, F2: bu tarihin önceki kaydını bul, F3: bu tarihi listele"));
    m_due = gui::dateBox("tarih6", QStringLiteral("Vade tarihi"), this);
    // Setting the minimum to kNoDate is what makes the blank special value text appear for an
    // empty due date.
    m_due->setMinimumDate(kNoDate);
    m_due->setSpecialValueText(QStringLiteral(" "));
    m_dueCaption = new QLabel(QStringLiteral("Vade &tarihi"), this);
    m_dueCaption->setBuddy(m_due);
    m_due->setToolTip(
        QStringLiteral("Boş bırakılabilir. Enter: bugün, Delete: boşalt, F2: bu vadenin önceki kaydını bul, F3: listele"));
    m_description = new QLineEdit(this);
    QLabel* descriptionCaption = gui::labelledField(
        QStringLiteral("&Açıklama :"), m_description,
        {.name = "aciklama4",
         .accessibleName = QStringLiteral("Açıklama"),
         .toolTip = QStringLiteral("Açıklama. F2: bul, F3: tam değer listele, F4: kriter listele"),
         .maxLength = kChequeTextLength});

    // The filter handles Enter, F2–F4, Delete and Tab for these boxes; see eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{m_person, m_bank, m_number, m_endorsement, m_unit, m_amount, m_date,
                                                      m_due, m_description})
        w->installEventFilter(this);
    // A left click on a caption lists the rows whose field equals that box's value.
    for (QLabel* l : {m_personCaption, m_bankCaption, m_numberCaption, m_endorsementCaption, m_unitCaption,
                      m_amountCaption, m_dateCaption, m_dueCaption}) {
        l->installEventFilter(this);
        l->setToolTip(QStringLiteral("Tıklayın: bu değerdeki kayıtları listele"));
    }

    // The collection or payment.
    m_frame = new QGroupBox(QStringLiteral("Tahsilat"), this);
    m_frame->setObjectName(QStringLiteral("tahsilat"));
    m_move = new QCheckBox(m_frame);
    m_move->setObjectName(QStringLiteral("kasastok"));
    m_move->setChecked(true);
    m_deleteDone = new QCheckBox(m_frame);
    m_deleteDone->setObjectName(QStringLiteral("tahsilsil"));
    m_action = new QPushButton(m_frame);
    m_action->setObjectName(QStringLiteral("tahsilet"));
    // Without auto-default, Enter in a box inside the frame cannot trigger a collection or
    // payment.
    m_action->setAutoDefault(false);
    connect(m_action, &QPushButton::clicked, this, &ChequesPage::tahsil);
    m_doneLabel = new QLabel(m_frame);
    m_doneLabel->setObjectName(QStringLiteral("tahsiledildi"));
    m_doneLabel->setAlignment(Qt::AlignCenter);
    m_doneLabel->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    // The label replaces the button once a paper is done, so giving it the button's height keeps
    // the frame from changing size.
    m_doneLabel->setMinimumHeight(m_action->sizeHint().height()); // the frame keeps its height
    m_doneLabel->hide();
    auto* fl = new QHBoxLayout(m_frame);
    fl->addWidget(m_move);
    fl->addWidget(m_deleteDone);
    fl->addStretch();
    fl->addWidget(m_doneLabel);
    fl->addWidget(m_action);

    // Commands.
    auto* kaydet = button(QStringLiteral("&Kaydet"), "cekkaydet", this, QStringLiteral("Yeni çek veya senedi kaydedin"));
    auto* duzelt = button(QStringLiteral("&Düzelt"), "cekduzelt", this, QStringLiteral("Seçili kaydı düzeltin"));
    auto* sil = button(QStringLiteral("&Sil"), "ceksil", this, QStringLiteral("Seçili kaydı silin"));
    auto* yeni = button(QStringLiteral("&Yeni"), "cekyeni", this, QStringLiteral("Yeni kayıt için kutuları boşaltın"));
    auto* tumu = button(QStringLiteral("T&ümü"), "cektumu", this, QStringLiteral("Tüm kayıtları listeleyin"));
    auto* kapat = button(QStringLiteral("Ka&pat"), "cekkapat", this, QStringLiteral("Pencereyi kapatın"));
    m_report = button(QStringLiteral("Rapor&la"), "cekrapor", this, QStringLiteral("Çek ve senet raporları"));
    // Waits for the reports window, which opens on its cheque page.
    m_report->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    connect(kaydet, &QPushButton::clicked, this, &ChequesPage::kaydet);
    connect(duzelt, &QPushButton::clicked, this, &ChequesPage::duzelt);
    connect(sil, &QPushButton::clicked, this, &ChequesPage::sil);
    connect(yeni, &QPushButton::clicked, this, &ChequesPage::yeni);
    connect(tumu, &QPushButton::clicked, this, &ChequesPage::tumu);
    // The page only emits closeRequested; closing the window is up to whoever listens.
    connect(kapat, &QPushButton::clicked, this, &ChequesPage::closeRequested);
    connect(m_report, &QPushButton::clicked, this, &ChequesPage::rapor);

    // Arrangement: kind and direction on top, the boxes in two columns,
    // the collection frame under them, the commands, then the list.
    auto* options = new QHBoxLayout;
    options->addWidget(m_cheque);
    options->addWidget(m_note);
    options->addSpacing(24);
    options->addWidget(m_received);
    options->addWidget(m_given);
    options->addStretch();
    auto* unitLine = new QHBoxLayout;
    unitLine->addWidget(m_unit);
    unitLine->addWidget(m_unitName, 1);
    auto* entry = new QGridLayout;
    entry->addLayout(options, 0, 0, 1, 4);
    entry->addWidget(m_personCaption, 1, 0);
    entry->addWidget(m_person, 1, 1);
    entry->addWidget(m_bankCaption, 1, 2);
    entry->addWidget(m_bank, 1, 3);
    entry->addWidget(m_numberCaption, 2, 0);
    entry->addWidget(m_number, 2, 1);
    entry->addWidget(m_endorsementCaption, 2, 2);
    entry->addWidget(m_endorsement, 2, 3);
    entry->addWidget(m_unitCaption, 3, 0);
    entry->addLayout(unitLine, 3, 1);
    entry->addWidget(m_amountCaption, 3, 2);
    entry->addWidget(m_amount, 3, 3);
    entry->addWidget(m_dateCaption, 4, 0);
    entry->addWidget(m_date, 4, 1);
    entry->addWidget(m_dueCaption, 4, 2);
    entry->addWidget(m_due, 4, 3);
    entry->addWidget(descriptionCaption, 5, 0);
    entry->addWidget(m_description, 5, 1, 1, 3);
    entry->setColumnStretch(1, 1);
    entry->setColumnStretch(3, 1);
    auto* commands = new QHBoxLayout;
    const QList<QPushButton*> order = {kaydet, duzelt, sil, yeni, tumu, kapat, m_report};
    for (QPushButton* b : order)
        commands->addWidget(b);
    commands->addStretch();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(entry);
    root->addWidget(m_frame);
    root->addLayout(commands);
    root->addWidget(m_list, 1);

    const QList<QWidget*> tabs = {m_cheque, m_note,   m_received, m_given, m_person,      m_bank,       m_number,
                                  m_endorsement, m_unit, m_amount, m_date, m_due,        m_description, m_move,
                                  m_deleteDone,  m_action, kaydet, duzelt, sil,          yeni,          tumu,
                                  kapat,         m_report, m_list};
    // Each pair chains one widget to the next, so Tab follows the order of the list above.
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
}

// ---------------------------------------------------------------- boxes

QString ChequesPage::kind() const
{
    return chequeKind(m_cheque->isChecked());
}

void ChequesPage::focusFirst()
{
    m_person->setFocus();
}

// Runs when the page is shown again. It refreshes the unit name, since units may have changed in
// the meantime, re-checks whether reports are available, and focuses the person box.
void ChequesPage::goster()
{
    unitChanged();
    m_report->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    focusFirst();
}

// kNoDate reads as an invalid QDate, meaning no due date.
QDate ChequesPage::dueDate() const
{
    return m_due->date() == kNoDate ? QDate() : m_due->date();
}

void ChequesPage::setDueDate(const QDate& d)
{
    m_due->setDate(d.isValid() ? d : kNoDate);
}

// If reading the units fails, the box is left as it was. m_filling keeps the refill from calling
// unitChanged; the unit name itself is not refreshed here.
void ChequesPage::stklisttazele()
{
    QStringList units;
    if (!m_rows.run([&] {
            units = m_cheques.units();
        }))
        return;
    m_filling = true;
    m_unit->refill(units);
    m_filling = false;
}

// A failed read and an unknown unit both leave u empty, which clears the name and keeps the amount
// box in money mode.
void ChequesPage::unitChanged()
{
    std::optional<Unit> u;
    m_rows.run([&] {
        u = m_cheques.unit(m_unit->unit());
    });
    m_unitName->setText(u ? (u->isTl() ? QStringLiteral("TÜRK LİRASI") : u->name) : QString());
    // A unit that is not money (a goods code) switches the amount box out of money mode.
    m_amount->setMoney(!u || u->money);
}

void ChequesPage::kindChanged()
{
    const QString k = kind();
    // The caption follows the kind, for example "Çek n&o :" when the cheque button is checked.
    m_numberCaption->setText(k + QStringLiteral(" n&o :"));
    m_number->setAccessibleName(k + QStringLiteral(" no"));
    // The direction texts include the kind, so they are rebuilt as well.
    directionChanged();
}

void ChequesPage::directionChanged()
{
    const bool received = m_received->isChecked();
    const QString k = kind();
    m_personCaption->setText(received ? QStringLiteral("Ki&mden :") : QStringLiteral("Ki&me :"));
    m_person->setAccessibleName(received ? QStringLiteral("Kimden") : QStringLiteral("Kime"));
    m_person->setToolTip(received ? k + QStringLiteral("i veren kişi veya firma") : k + QStringLiteral("i kime verdiniz ?"));
    // Only papers received have an endorsement; the box and its caption are hidden for papers
    // given.
    m_endorsement->setVisible(received);
    m_endorsementCaption->setVisible(received);
    m_frame->setTitle(received ? QStringLiteral("Tahsilat") : QStringLiteral("Ödeme"));
    const QString action = received ? QStringLiteral("Tahsil et") : QStringLiteral("Öde");
    m_action->setText(received ? QStringLiteral("Ta&hsil et") : QStringLiteral("&Öde"));
    m_action->setToolTip(action + QStringLiteral("mek için burayı tıklayın"));
    m_action->setAccessibleName(action);
    if (received) {
        m_move->setText(QStringLiteral("Kasa v&eya mal stoklarına ekle"));
        m_move->setToolTip(QStringLiteral("Tahsilatın kasa veya stoklara eklenmesi için burayı işaretleyin"));
        m_deleteDone->setText(QStringLiteral("Tahsil edildiğinde sil"));
        m_deleteDone->setToolTip(QStringLiteral("Tahsil edildiğinde kaydın silinmesi için burayı işaretleyin"));
        m_deleteDone->setStatusTip(QStringLiteral("Tahsilat gerçekleştiğinde kaydı silmek için burayı işaretleyin"));
    } else {
        m_move->setText(QStringLiteral("Kasa v&eya mal stoklarından düş"));
        m_move->setToolTip(QStringLiteral("Ödemenin kasa veya stoklardan düşmesi için burayı işaretleyin"));
        m_deleteDone->setText(QStringLiteral("Ödendiğinde sil"));
        m_deleteDone->setToolTip(QStringLiteral("Ödendiğinde kaydın silinmesi için burayı işaretleyin"));
        m_deleteDone->setStatusTip(QStringLiteral("Ödeme gerçekleştiğinde kaydı silmek için burayı işaretleyin"));
    }
    // The text is kept current even while hidden, so showDone shows the wording that matches the
    // direction.
    m_doneLabel->setText(chequeDoneText(received));
}

// Either the done label or the action button is visible, never both.
void ChequesPage::showDone(bool done, bool received)
{
    m_doneLabel->setText(chequeDoneText(received));
    m_doneLabel->setVisible(done);
    m_action->setVisible(!done);
}

// If reading fails, both lists are left unchanged.
void ChequesPage::refillLists()
{
    QStringList persons, banks;
    if (!m_rows.run([&] {
            persons = m_cheques.persons();
            banks = m_cheques.banks();
        }))
        return;
    m_filling = true;
    for (auto [box, items] : {std::pair{m_person, &persons}, std::pair{m_bank, &banks}}) {
        // clear() would also wipe the edit text, so what the user typed is saved here and put back
        // afterwards.
        const QString keep = box->currentText();
        box->clear();
        box->addItems(*items);
        setEditText(box, keep);
    }
    m_filling = false;
}

// Empties the boxes for a new paper. The kind and direction stay as they are, and the done state
// follows the current direction.
void ChequesPage::resetEntry()
{
    m_filling = true;
    setEditText(m_person, QString());
    setEditText(m_bank, QString());
    // Person, bank and unit are set under m_filling; the single unitChanged call then updates the
    // unit name and amount mode.
    m_unit->setUnit(QStringLiteral("TL"));
    m_filling = false;
    unitChanged();
    m_number->clear();
    m_endorsement->clear();
    m_amount->clear();
    m_description->clear();
    m_move->setChecked(true);
    m_deleteDone->setChecked(false);
    m_date->setDate(today());
    setDueDate({});
    showDone(false, m_received->isChecked());
}

// The radio buttons are set first, so kindChanged and directionChanged update the captions before
// the boxes are filled.
void ChequesPage::showEntry(const Cheque& c)
{
    (c.isCheque() ? m_cheque : m_note)->setChecked(true);
    (c.received() ? m_received : m_given)->setChecked(true);
    m_filling = true;
    setEditText(m_person, c.adi);
    setEditText(m_bank, c.banka.value_or(QString()));
    m_unit->setUnit(c.stokkodu);
    m_filling = false;
    unitChanged();
    m_number->setText(c.cekno.value_or(QString()));
    m_endorsement->setText(c.ciro.value_or(QString()));
    m_amount->showAmount(c.miktar);
    m_date->setDate(c.tarih);
    setDueDate(c.tarih2);
    m_description->setText(c.aciklama.value_or(QString()));
    showDone(c.done, c.received());
}

// ---------------------------------------------------------------- list

void ChequesPage::showSortMenu(const QPoint& globalPos)
{
    gui::ContextMenus::instance().popup(QStringLiteral("cekmenu"), globalPos, this);
}

// chequeMenuListing gives nothing for the separator and "İptal". Indexes up to 5 show their
// listing directly and select the last row, without the no-match check. Higher indexes go through
// m_rows.listBy and the matching rule set in the constructor.
void ChequesPage::borcalmenu1(int index)
{
    const std::optional<ChequeListing> l = chequeMenuListing(index);
    if (!l)
        return; // the separator and "İptal"
    if (index <= 5) {
        if (!m_rows.run([&] {
                m_model->show(l->filter, l->sort);
            }))
            return;
        m_rows.selectLast();
        return;
    }
    m_rows.listBy(l->filter, l->sort);
}

// An empty due box searches for nothing. The search runs on tarih or tarih2, with the list sorted
// by that same date, and the list is only re-shown when it differs.
void ChequesPage::searchDate(int key, bool due)
{
    const QDate d = due ? dueDate() : m_date->date();
    if (!d.isValid())
        return;
    const ChequeFilter f = ChequeFilter::onDate(due ? QStringLiteral("tarih2") : QStringLiteral("tarih"), d);
    m_rows.searchDate(key, f, due ? ChequeSort::ByDue : ChequeSort::ByDate, listing::Reshow::WhenListDiffers);
}

// ---------------------------------------------------------------- entries

void ChequesPage::unknownUnitMessage(const QString& unit)
{
    PelkYardimci(QStringLiteral("Surprised"),
                 QStringLiteral("' ") + unit
                     + QStringLiteral(" ' adlı bir kur veya stok kodu yok. Lütfen kur listesinden TL, bir döviz veya bir "
                                      "mal kodu seçin..."),
                 kWarn, kError);
}

void ChequesPage::stockShortMessage(const QString& unit, double stock, double amount)
{
    PelkYardimci(QStringLiteral("Surprised"),
                 unit + QStringLiteral(" stoklarınızda ") + core::formatMoney(stock) + QStringLiteral(" adet olduğu halde ")
                     + trade::formatQuantity(amount) + QStringLiteral(" adet ödemeye çalışıyorsunuz.") + kCr + kCr
                     + QStringLiteral("Lütfen hesaplarınızı kontrol edin. Eğer bu işleminin mal stoklarınızı etkilemesini "
                                      "istemiyorsanız lütfen ' Kasa veya mal stoklarından düş ' seçeneğindeki işareti "
                                      "kaldırın..."),
                 kWarn, kError);
}

// The checks run in a fixed order: person, date confirmation, due versus issue date, amount, then
// unit. The first check that fails shows its message, moves focus to the box at fault, and gives
// nullopt.
std::optional<ChequeInput> ChequesPage::takeInput(bool newEntry)
{
    // The person.
    const QString name = Cheques::personName(m_person->currentText());
    m_filling = true;
    setEditText(m_person, name);
    m_filling = false;
    if (name.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen kişi veya firma adını girin veya listeden seçin..."), kWarn, kError);
        m_person->setFocus();
        return std::nullopt;
    }
    // A date other than today, for a new entry.
    if (newEntry && !core::confirmEntryDate(core::formatDate(m_date->date()))) {
        m_date->setFocus();
        return std::nullopt;
    }
    ChequeInput in;
    in.cheque = m_cheque->isChecked();
    in.received = m_received->isChecked();
    in.adi = name;
    in.banka = m_bank->currentText();
    in.cekno = m_number->text();
    in.ciro = m_endorsement->text();
    in.tarih = m_date->date();
    in.tarih2 = dueDate();
    in.description = m_description->text();
    // A due date before the issue date.
    if (in.tarih2.isValid() && in.tarih2 < in.tarih
        && core::askQuestion(QStringLiteral("Vade tarihi işlem tarihinden daha eski...") + kCr
                                 + QStringLiteral("Yine de bu kaydı girmek istiyor musunuz ?..."),
                             QStringLiteral("Tarihi onayla"))
            != core::Answer::Yes) {
        m_due->setFocus();
        return std::nullopt;
    }
    // The amount, compared as a number whatever its spelling.
    const std::optional<double> amount = m_amount->amount();
    // !(*amount > 0) rejects NaN along with zero and negative amounts. trade::storable is a
    // further check on the value.
    if (!amount || !(*amount > 0) || !trade::storable(*amount)) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen miktarı girin..."), kWarn, kError);
        m_amount->setFocus();
        return std::nullopt;
    }
    in.amount = *amount;
    std::optional<Unit> unit;
    // A failed unit read ends the input with no message of its own.
    if (!m_rows.run([&] {
            unit = m_cheques.unit(m_unit->unit());
        }))
        return std::nullopt;
    if (!unit) {
        unknownUnitMessage(m_unit->unit());
        m_unit->setFocus();
        return std::nullopt;
    }
    // The unit's stored code is what gets saved, not the text as typed.
    in.unit = unit->code;
    return in;
}

// Saves a new paper. An unknown unit is reported; any other problem ends the save without a
// message here. On success, the list is refreshed before the reminder question, and the boxes are
// cleared afterwards.
void ChequesPage::kaydet()
{
    const std::optional<ChequeInput> in = takeInput(true);
    if (!in)
        return;
    ChequeSaveResult r;
    if (!m_rows.run([&] {
            r = m_cheques.save(*in);
        }))
        return;
    if (r.problem == ChequeProblem::UnknownUnit) {
        unknownUnitMessage(in->unit);
        return;
    }
    if (r.problem != ChequeProblem::None)
        return;
    relist();
    // A reminder is only offered for a paper that has a due date and whose unit can be read back.
    if (in->tarih2.isValid()) {
        std::optional<Unit> unit;
        m_rows.run([&] {
            unit = m_cheques.unit(in->unit);
        });
        if (unit)
            askReminder(*in, *unit);
    }
    refillLists();
    resetEntry();
    // Focus is only moved when the page is visible.
    if (isVisible())
        focusFirst();
    QApplication::beep();
}

// Nothing is written unless the answer is Yes. The reminder text is built from the direction,
// kind, normalised name, formatted amount, unit and due date.
void ChequesPage::askReminder(const ChequeInput& in, const Unit& unit)
{
    if (core::askQuestion(QStringLiteral("Vade tarihinin Hatırlatılacak İşler dosyasına yazılmasını ve günü gelince size "
                                         "hatırlatılmasını istermisiniz ?..."),
                          QStringLiteral("Hatırlatmayı onayla"))
        != core::Answer::Yes)
        return;
    const DueReminder r = chequeReminder(in.received, in.cheque, Cheques::personName(in.adi),
                                         formatUnitAmount(in.amount, unit.money), unit.code, in.tarih2);
    if (!m_rows.run([&] {
            writeDueReminder(m_cheques.database(), r);
        }))
        return;
    // The reminders and today's windows follow remindersChanged; today's
    // window opens when the settings ask for it.
    const QString today = QString::fromLatin1(core::WindowRegistry::TodayList);
    // Today's list is opened only if it is not already open, the reminder-form setting is on, and
    // a factory for it exists.
    if (!core::WindowRegistry::instance().isOpen(today) && core::Settings().isOn(core::keys::ReminderForm)
        && gui::hasWindowFactory(today))
        gui::openTodayList();
}

// Corrects the selected paper in place. Requires edit authority and a current row. A paper that is
// already done cannot be corrected.
void ChequesPage::duzelt()
{
    if (!core::authorizeEdit())
        return;
    const Cheque* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // Copied, because the pointer belongs to the model's loaded rows, which can change during the
    // steps that follow.
    const Cheque stored = *cur;
    if (Cheques::personName(m_person->currentText()).isEmpty()) {
        // Called only for its message and focus; the result is thrown away.
        takeInput(false); // says what is missing
        return;
    }
    if (stored.done) {
        PelkYardimci(QStringLiteral("Decline"),
                     QStringLiteral("Bu ") + chequeKind(stored.isCheque())
                         + QStringLiteral(" tahsil edildiği veya ödendiği için düzeltmenize izin verilmiyor. Bu kaydı "
                                          "silebilirsiniz."),
                     kWarn, kError);
        return;
    }
    const std::optional<ChequeInput> in = takeInput(false);
    if (!in)
        return;
    ChequeProblem p = ChequeProblem::None;
    if (!m_rows.run([&] {
            p = m_cheques.correct(stored.rowid, *in);
        }))
        return;
    // The row was removed after it was selected, so the list is reloaded.
    if (p == ChequeProblem::Missing) {
        core::showNoRecordMessage();
        relist();
        return;
    }
    if (p == ChequeProblem::UnknownUnit) {
        unknownUnitMessage(in->unit);
        return;
    }
    if (p != ChequeProblem::None)
        return;
    refillLists();
    // Reloads the list around the corrected row; if that fails, there is no beep.
    if (!m_rows.reloadAt(stored.rowid))
        return;
    QApplication::beep();
}

// Deletes the selected paper after authority and a confirmation. The paper is loaded into the
// boxes first, so the question matches what is on screen.
void ChequesPage::sil()
{
    if (!core::authorizeDelete())
        return;
    const Cheque* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    const Cheque c = *cur;
    showEntry(c);
    if (core::askToDestroy(c.adi + QStringLiteral(" adlı kişi veya firma adına düzenlenmiş bu ") + chequeKind(c.isCheque())
                               + QStringLiteral(" kaydını silmek istediğinize emin misiniz ?..."),
                           QStringLiteral("Onayla"))
        != core::Answer::Yes)
        return;
    bool removed = false;
    if (!m_rows.run([&] {
            removed = m_cheques.remove(c.rowid);
        }))
        return;
    // The row was already gone; the list is refreshed either way.
    if (!removed)
        core::showNoRecordMessage();
    relist();
    refillLists();
    resetEntry();
    focusFirst();
}

// Shows the full list and clears the boxes for a new entry.
void ChequesPage::yeni()
{
    relist();
    resetEntry();
    focusFirst();
}

void ChequesPage::tumu()
{
    relist();
}

// Does nothing when no reports window factory is registered.
void ChequesPage::rapor()
{
    if (gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)))
        gui::openReportsPage(7);
}

// Collects a received paper or pays a given one. Steps 1–5 only check and ask; the movement and
// the done mark happen together in Cheques::settle.
void ChequesPage::tahsil()
{
    // 1. Authority, a row, the row loaded.
    if (!core::authorizeEdit())
        return;
    // The current row is copied for the same reason as in duzelt.
    const Cheque* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    const Cheque c = *cur;
    showEntry(c);
    const QString k = chequeKind(c.isCheque());
    // 2. Already done.
    if (c.done) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Bu ") + k + QStringLiteral(" zaten ") + chequeDoneText(c.received()),
                     kWarn, kError);
        return;
    }
    // 3. The question.
    std::optional<Unit> unit;
    m_rows.run([&] {
        unit = m_cheques.unit(c.stokkodu);
    });
    // Amounts are formatted as money when the unit cannot be read.
    const QString amount = formatUnitAmount(c.miktar, !unit || unit->money);
    if (core::askQuestion(c.adi + QStringLiteral(" adlı kişi veya firma adına düzenlenmiş  ") + amount + QLatin1Char(' ')
                              + c.stokkodu + QStringLiteral(" değerindeki bu ") + k + QStringLiteral("i ")
                              + (c.received() ? QStringLiteral("tahsil edeceksiniz.") : QStringLiteral("ödeyeceksiniz."))
                              + kCr + kCr + QStringLiteral("İşleme devam etmek istediğinize emin misiniz ?..."),
                          QStringLiteral("Onayla"))
        != core::Answer::Yes)
        return;
    // 4. A clear box.
    const bool move = m_move->isChecked();
    // An unticked box needs a second confirmation, since the movement would then not touch the
    // cash box or stock.
    if (!move
        && core::askQuestion(QStringLiteral("Tahsilatın veya ödemenin KASA VEYA MAL STOKLARINIZA EKLENMESİNİ "
                                            "İSTEMEDİĞİNİZE emin misiniz ?...")
                                 + kCr + kCr
                                 + QStringLiteral("(Eğer eklenmesini istiyorsanız lütfen Kasa veya mal stoklarına ekle "
                                                  "seçeneğini işaretleyin.)"),
                             QStringLiteral("Onayla"))
            != core::Answer::Yes)
        return;
    // 5. Paying beyond the stock.
    std::optional<double> shortage;
    // A value back is the stock on hand, reported against the paper's amount.
    if (!m_rows.run([&] {
            shortage = m_cheques.stockShortage(c, move);
        }))
        return;
    if (shortage) {
        stockShortMessage(c.stokkodu, *shortage, c.miktar);
        return;
    }
    // 6-8. The movement and the done mark (or the deletion), together.
    SettleResult r;
    if (!m_rows.run([&] {
            r = m_cheques.settle(c.rowid, move, m_deleteDone->isChecked());
        }))
        return;
    // settle checks again. StockShort reports the stock it found; Done means the paper was settled
    // in the meantime; any other problem is treated as a missing row, and the list is refreshed.
    switch (r.problem) {
    case ChequeProblem::None:
        break;
    case ChequeProblem::StockShort:
        stockShortMessage(c.stokkodu, r.stock, c.miktar);
        return;
    case ChequeProblem::UnknownUnit:
        unknownUnitMessage(c.stokkodu);
        return;
    case ChequeProblem::Done:
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Bu ") + k + QStringLiteral(" zaten ") + chequeDoneText(c.received()),
                     kWarn, kError);
        relist();
        return;
    default:
        core::showNoRecordMessage();
        relist();
        return;
    }
    // A deleted paper clears the boxes. Otherwise the row is reloaded so it shows its done mark.
    if (r.deleted) {
        relist();
        refillLists();
        resetEntry();
    } else {
        refillLists();
        m_rows.reloadAt(c.rowid);
    }
    // 9.
    focusFirst();
    QApplication::beep();
}

// ---------------------------------------------------------------- keys and mouse

bool ChequesPage::eventFilter(QObject* o, QEvent* e)
{
    // Mouse releases are handled first, then key presses. Every event that is not handled goes on
    // to QWidget.
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::RightButton) {
            if (o == m_received || o == m_given) {
                // chequeDirectionListing is told whether the received button was the one clicked.
                const ChequeListing l = chequeDirectionListing(o == m_received);
                m_rows.listBy(l.filter, l.sort);
                return true;
            }
            if (o == m_cheque || o == m_note) {
                // Right-clicking a kind button also checks it, so the boxes match the listing.
                static_cast<QRadioButton*>(o)->setChecked(true);
                const ChequeListing l = chequeKindListing(o == m_cheque);
                m_rows.listBy(l.filter, l.sort);
                return true;
            }
        }
        if (m->button() == Qt::LeftButton) {
            if (o == m_personCaption) {
                // Clicking a caption behaves like F3 in its box: it lists the rows equal to the
                // box's value.
                m_rows.search(Qt::Key_F3, QStringLiteral("adi"), m_person->currentText(), false);
                return true;
            }
            if (o == m_bankCaption) {
                m_rows.search(Qt::Key_F3, QStringLiteral("banka"), m_bank->currentText(), false);
                return true;
            }
            if (o == m_numberCaption) {
                m_rows.search(Qt::Key_F3, QStringLiteral("cekno"), m_number->text(), false);
                return true;
            }
            if (o == m_endorsementCaption) {
                m_rows.search(Qt::Key_F3, QStringLiteral("ciro"), m_endorsement->text(), false);
                return true;
            }
            if (o == m_unitCaption) {
                m_rows.search(Qt::Key_F3, QStringLiteral("stokkodu"), m_unit->unit(), false);
                return true;
            }
            if (o == m_amountCaption) {
                // Only the amount search passes true, for a numeric comparison.
                m_rows.search(Qt::Key_F3, QStringLiteral("miktar"), m_amount->text(), true);
                return true;
            }
            if (o == m_dateCaption || o == m_dueCaption) {
                searchDate(Qt::Key_F3, o == m_dueCaption);
                return true;
            }
        }
    }
    if (t != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool f2to4 = key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4;
    const bool f2to3 = key == Qt::Key_F2 || key == Qt::Key_F3;
    // Shift+F10 opens the sort menu on the list, at the point m_rows gives.
    if (o == m_list && key == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier)) {
        showSortMenu(m_rows.menuPoint());
        return true;
    }
    // Enter in the person box saves a new paper, as Enter in the amount box does.
    if (o == m_person && isEnter(k)) {
        kaydet();
        return true;
    }
    struct TextBox {
        QObject* box;
        const char* field;
        QString text;
    };
    // F2–F4 in a text box search the field named next to it, using the box's current text.
    if (f2to4) {
        const TextBox boxes[] = {{m_person, "adi", m_person->currentText()},
                                 {m_bank, "banka", m_bank->currentText()},
                                 {m_number, "cekno", m_number->text()},
                                 {m_endorsement, "ciro", m_endorsement->text()},
                                 {m_description, "aciklama", m_description->text()}};
        for (const TextBox& b : boxes)
            if (o == b.box) {
                m_rows.search(key, QString::fromLatin1(b.field), b.text, false);
                return true;
            }
    }
    // The unit and amount boxes only take F2 and F3.
    if (o == m_unit && f2to3) {
        m_rows.search(key, QStringLiteral("stokkodu"), m_unit->unit(), false);
        return true;
    }
    if (o == m_amount && f2to3) {
        m_rows.search(key, QStringLiteral("miktar"), m_amount->text(), true);
        return true;
    }
    if (o == m_date || o == m_due) {
        const bool due = o == m_due;
        if (isEnter(k)) {
            (due ? m_due : m_date)->setDate(today());
            return true;
        }
        // An empty due box is handled here, so Tab and Shift+Tab still move focus to the
        // neighbouring widgets.
        if (due && !dueDate().isValid() && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            // An empty box has no sections to step through.
            focusNextPrevChild(key == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // Delete and Backspace empty the due date entirely, instead of editing one section.
        if (due && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            setDueDate({});
            return true;
        }
        if (f2to3) {
            searchDate(key, due);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::accounts
