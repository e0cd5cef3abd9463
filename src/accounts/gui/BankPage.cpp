/*
 * A page for entering bank deposits and withdrawals, with entry boxes, two balance labels, command
 * buttons and a paged BankModel list below. Choosing a list row copies it into the boxes. Save,
 * correct, delete and compress check the input, ask for confirmation, call Banks inside
 * m_rows.run, and stop when run reports failure. After a change the page relists, refills the bank
 * names and resets the boxes. m_filling is set around programmatic edits so edit signals do not
 * reread balances. Balances are read only while the page is visible; otherwise they are marked
 * stale and read again in showEvent.
 */
#include "accounts/gui/BankPage.h"

#include "accounts/gui/BankModel.h"
#include "accounts/gui/MovementListing.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/Sounds.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/widgets/Fields.h"
#include "engine/TurkishText.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ajanda::accounts {

using core::PelkYardimci;

namespace {

// Used twice in a row to break a message into paragraphs.
const QString kCr = QStringLiteral("\r");
const QString kError = QStringLiteral("Hata");
const QString kWarn = QStringLiteral("48");
const QString kConfirm = QStringLiteral("Onayla");
constexpr int kReportsPage = 8;

QDate today()
{
    return core::Clock::today();
}

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Builds a sunken, right-aligned panel label wide enough for a formatted balance; its text is set
// later by bakiyebul.
QLabel* valueLabel(const char* name, const QString& accessibleName, const QString& tip, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(accessibleName);
    l->setToolTip(tip);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
}

} // namespace

// The model must exist before buildUi, which hands it to the list view, and m_rows.attach needs
// both. resetEntry runs before refillBanks, so the bank text kept there is empty, and runs again
// after relist so the boxes end blank with TL and today's date. While hidden, its balance reads
// only mark the balances stale.
BankPage::BankPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("banka"));
    // Filled by buildUi; the list-row signal shows the chosen entry in the boxes.
    m_model = new BankModel(m_banks, this);
    buildUi();
    m_rows.attach(m_model, m_list);
    resetEntry(false);
    refillBanks();
    relist();
    resetEntry(false);
}

// ---------------------------------------------------------------- layout

void BankPage::buildUi()
{
    auto button = [this](const QString& caption, const char* name, const QString& tip) {
        return gui::commandButton(caption, name, this, tip);
    };

    m_list = new gui::RecordListView(QStringLiteral("bankaliste"), QStringLiteral("Banka kayıtları listesi"), this);
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumSize(400, 160);
    // The direction column holds one sign.
    m_list->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Fixed);
    m_list->setColumnWidth(4, 28);
    m_list->installEventFilter(this);
    m_list->setToolTip(QStringLiteral("Delete: seçili kaydı sil, sağ tuş veya Menü tuşu: sıralama"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showSortMenu(m_list->viewport()->mapToGlobal(pos)); });
    // The Delete key on the list goes through the same path as the Sil button.
    connect(m_list, &gui::RecordListView::deleteRequested, this, &BankPage::sil);
    // Moving the current row fills the entry boxes; a row the model cannot give is ignored.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (const BankEntry* e = m_model->rowAt(cur.row()))
            showEntry(*e);
    });

    // Bank.
    m_bank = new QComboBox(this);
    m_bank->setEditable(true);
    m_bank->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_bank->setMinimumContentsLength(20);
    // NoInsert keeps typed names out of the list; only refillBanks fills it from stored rows.
    m_bank->setInsertPolicy(QComboBox::NoInsert);
    m_bankCaption = gui::labelledField(
        QStringLiteral("Ba&nka :"), m_bank,
        {.name = "bankaadi",
         .accessibleName = QStringLiteral("Banka"),
         .toolTip = QStringLiteral("Banka adı. Enter: kaydet, F2: bul, F3: tam değer listele, F4: kriter listele"),
         .maxLength = kBankNameLength});
    m_bank->installEventFilter(this);
    // The caption gets the filter so a left click on it can list this bank's rows.
    m_bankCaption->installEventFilter(this);
    m_bankCaption->setToolTip(QStringLiteral("Tıklayın: bu bankanın kayıtlarını listele"));
    // A typed bank name rereads the balances, but not while the page itself is filling the box.
    connect(m_bank, &QComboBox::editTextChanged, this, [this] {
        if (!m_filling)
            bakiyebul();
    });

    // Date.
    m_date = gui::dateBox("tarih7", QStringLiteral("Tarih"), this);
    m_dateCaption = new QLabel(QStringLiteral("&Tarih :"), this);
    m_dateCaption->setBuddy(m_date);
    m_date->setToolTip(QStringLiteral("Enter: bugün, F2: bu tarihin önceki kaydını bul, F3: bu tarihi listele"));
    m_date->installEventFilter(this);
    m_dateCaption->installEventFilter(this);

    // Direction.
    m_deposit = new QRadioButton(QStringLiteral("YATIRI&LAN"), this);
    m_deposit->setObjectName(QStringLiteral("yatirilan"));
    m_deposit->setToolTip(QStringLiteral("Para yatırma işlemi için burayı işaretleyin"));
    m_withdrawal = new QRadioButton(QStringLiteral("ÇEKİ&LEN"), this);
    m_withdrawal->setObjectName(QStringLiteral("cekilen"));
    m_withdrawal->setToolTip(QStringLiteral("Para çekme işlemi için burayı işaretleyin"));
    // Checked before the toggled connection below, so no signal fires here; buildUi calls
    // directionChanged at its end instead.
    m_deposit->setChecked(true);
    for (QRadioButton* r : {m_deposit, m_withdrawal}) {
        r->installEventFilter(this);
        connect(r, &QRadioButton::clicked, this, [] { gui::playSound(QStringLiteral("checked")); });
    }
    connect(m_deposit, &QRadioButton::toggled, this, &BankPage::directionChanged);

    // Amount.
    m_amount = new gui::AmountEdit(this);
    m_amountCaption = gui::labelledField(QStringLiteral("&Miktar :"), m_amount,
                                         {.name = "miktar3", .accessibleName = QStringLiteral("Miktar"), .maxLength = 19});
    m_amount->installEventFilter(this);
    m_amountCaption->installEventFilter(this);
    m_amountCaption->setToolTip(QStringLiteral("Tıklayın: bu miktardaki kayıtları listele"));
    connect(m_amount, &QLineEdit::returnPressed, this, &BankPage::kaydet);

    // Currency.
    m_currency = new QComboBox(this);
    m_currency->setEditable(true);
    m_currency->setInsertPolicy(QComboBox::NoInsert);
    m_currency->addItems(Banks::fixedCurrencies());
    QLabel* currencyCaption = gui::labelledField(QStringLiteral("İşlem k&uru :"), m_currency,
                                                 {.name = "kur3",
                                                  .accessibleName = QStringLiteral("İşlem kuru"),
                                                  .toolTip = QStringLiteral("İşlem kuru: TL veya döviz kodu. F2: bul, F3: listele"),
                                                  .maxLength = 20});
    m_currency->installEventFilter(this);
    // currencyTyped upper-cases the code and rereads the balances.
    connect(m_currency, &QComboBox::editTextChanged, this, &BankPage::currencyTyped);

    // The cash-or-stock box.
    m_move = new QCheckBox(QStringLiteral("Kasa veya dövi&z stoklarından düş"), this);
    m_move->setObjectName(QStringLiteral("sec2"));
    m_move->setChecked(true);

    // Description.
    m_description = new QLineEdit(this);
    QLabel* descriptionCaption = gui::labelledField(
        QStringLiteral("&Açıklama :"), m_description,
        {.name = "aciklama5",
         .accessibleName = QStringLiteral("Açıklama"),
         .toolTip = QStringLiteral("Açıklama. F2: bul, F3: tam değer listele, F4: kriter listele"),
         .maxLength = 255});
    m_description->installEventFilter(this);

    // Balances.
    auto* balances = new QGroupBox(QStringLiteral("Bakiyeler"), this);
    balances->setObjectName(QStringLiteral("bakiyeler"));
    m_balance = valueLabel("bakiye", QStringLiteral("Bu banka bakiyesi"),
                           QStringLiteral("Seçilen bankanın seçilen kur bakiyesi"), balances);
    m_allBalance = valueLabel("tumbakiye", QStringLiteral("Tüm bankaların bakiyesi"),
                              QStringLiteral("Tüm bankaların seçilen kur bakiyesi"), balances);
    auto* bl = new QGridLayout(balances);
    bl->addWidget(new QLabel(QStringLiteral("Bu banka :"), balances), 0, 0);
    bl->addWidget(m_balance, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("Tümü :"), balances), 1, 0);
    bl->addWidget(m_allBalance, 1, 1);

    // Commands.
    auto* kaydet = button(QStringLiteral("&Kaydet"), "bankakaydet", QStringLiteral("Yeni banka kaydını kaydedin"));
    auto* duzelt = button(QStringLiteral("&Düzelt"), "bankaduzelt",
                          QStringLiteral("Seçili kaydın banka adını, tarihini ve açıklamasını düzeltin"));
    auto* sil = button(QStringLiteral("&Sil"), "bankasil", QStringLiteral("Seçili banka kaydını silin"));
    auto* yeni = button(QStringLiteral("&Yeni"), "bankayeni", QStringLiteral("Yeni kayıt için kutuları boşaltın"));
    auto* tumu = button(QStringLiteral("T&ümü"), "bankatumu", QStringLiteral("Tüm kayıtları listeleyin"));
    auto* kapat = button(QStringLiteral("Ka&pat"), "bankakapat", QStringLiteral("Pencereyi kapatın"));
    m_report = button(QStringLiteral("Rap&or"), "bankarapor", QStringLiteral("Banka raporları"));
    auto* sikistir = button(QStringLiteral("Sıkıştır"), "bankasikistir",
                            QStringLiteral("Seçili banka kayıtlarını siler, bakiyeyi korur"));
    // The button shows only an icon, so the accessible name and the Alt+R shortcut stand in for
    // the caption's mnemonic, and the tooltip names the shortcut.
    sikistir->setText(QString());
    sikistir->setIcon(QIcon::fromTheme(QStringLiteral("archive-insert"),
                                       QIcon::fromTheme(QStringLiteral("package-x-generic"))));
    sikistir->setAccessibleName(QStringLiteral("Kayıtları sıkıştır"));
    sikistir->setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    sikistir->setToolTip(sikistir->toolTip() + QStringLiteral(" (Alt+R)"));
    connect(kaydet, &QPushButton::clicked, this, &BankPage::kaydet);
    connect(duzelt, &QPushButton::clicked, this, &BankPage::duzelt);
    connect(sil, &QPushButton::clicked, this, &BankPage::sil);
    connect(yeni, &QPushButton::clicked, this, &BankPage::yeni);
    connect(tumu, &QPushButton::clicked, this, &BankPage::tumu);
    connect(kapat, &QPushButton::clicked, this, &BankPage::closeRequested);
    connect(m_report, &QPushButton::clicked, this, &BankPage::rapor);
    connect(sikistir, &QPushButton::clicked, this, &BankPage::sikistir);
    // The report button works only when a reports window factory is registered; goster checks this
    // again each time the page is shown.
    m_report->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));

    // Arrangement: the entry boxes at the left, the balances and commands
    // at the right, the list below.
    auto* entry = new QGridLayout;
    int row = 0;
    entry->addWidget(m_bankCaption, row, 0);
    entry->addWidget(m_bank, row++, 1, 1, 2);
    entry->addWidget(m_dateCaption, row, 0);
    entry->addWidget(m_date, row++, 1);
    auto* directions = new QHBoxLayout;
    directions->addWidget(m_deposit);
    directions->addWidget(m_withdrawal);
    directions->addStretch();
    entry->addLayout(directions, row++, 1, 1, 2);
    entry->addWidget(m_amountCaption, row, 0);
    entry->addWidget(m_amount, row++, 1);
    entry->addWidget(currencyCaption, row, 0);
    entry->addWidget(m_currency, row++, 1);
    entry->addWidget(m_move, row++, 1, 1, 2);
    entry->addWidget(descriptionCaption, row, 0);
    entry->addWidget(m_description, row++, 1, 1, 2);
    entry->setColumnStretch(2, 1);
    auto* commands = new QGridLayout;
    const QList<QPushButton*> order = {kaydet, duzelt, sil, yeni, tumu, kapat, m_report, sikistir};
    // Buttons fill two rows of four: kapat at i = 5 goes to row 1, column 1.
    for (int i = 0; i < order.size(); ++i)
        commands->addWidget(order[i], i / 4, i % 4);
    auto* right = new QVBoxLayout;
    right->addWidget(balances);
    right->addLayout(commands);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(entry, 1);
    top->addLayout(right);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(top);
    root->addWidget(m_list, 1);

    const QList<QWidget*> tabs = {m_bank, m_date, m_deposit, m_withdrawal, m_amount, m_currency, m_move,
                                  m_description, kaydet, duzelt, sil, yeni, tumu, kapat, m_report, sikistir, m_list};
    // Each widget is chained to the one before it, so Tab runs from the bank box through the
    // commands to the list.
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
    // Sets the amount tooltip and stock box text for the deposit direction checked above.
    directionChanged();
}

// ---------------------------------------------------------------- boxes

void BankPage::focusFirst()
{
    m_bank->setFocus();
}

// Called when the page is brought forward: it rechecks the report button, rereads balances and
// focuses the bank box.
void BankPage::goster()
{
    m_report->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    bakiyebul();
    focusFirst();
}

// The currency code as normalised by Banks, not the raw combo text.
QString BankPage::currency() const
{
    return Banks::currencyCode(m_currency->currentText());
}

void BankPage::currencyTyped(const QString& text)
{
    // A typed code is upper-cased as it is typed.
    const QString upper = text::trUpper(text);
    // setEditText emits editTextChanged again, so this method runs once more with text that is
    // already upper case. m_filling stops that nested call from reading balances, and the earlier
    // value is restored so an outer fill keeps its guard. Typing "usd" gives "USD" with the cursor
    // left where it was.
    if (upper != text) {
        QLineEdit* e = m_currency->lineEdit();
        const int at = e ? e->cursorPosition() : 0;
        const bool was = m_filling;
        m_filling = true;
        m_currency->setEditText(upper);
        m_filling = was;
        if (e)
            e->setCursorPosition(at);
    }
    // The outer call reads balances once, unless the page itself is filling the box.
    if (!m_filling)
        bakiyebul();
}

void BankPage::directionChanged()
{
    const bool deposit = m_deposit->isChecked();
    m_amount->setToolTip((deposit ? QStringLiteral("Yatırılan para") : QStringLiteral("Çekilen para"))
                         + QStringLiteral(". Enter: kaydet, F2: bul, F3: listele"));
    m_move->setText(deposit ? QStringLiteral("Kasa veya dövi&z stoklarından düş")
                            : QStringLiteral("Kasa veya dövi&z stoklarına ekle"));
    m_move->setToolTip(deposit ? QStringLiteral("Yatırılan parayı stoklardan düş/düşme")
                               : QStringLiteral("Çekilen parayı stoklara veya kasaya ekle/ekleme"));
}

// clear() and addItems change the edit text, so the typed bank is saved first and put back.
// m_filling keeps those interim texts from reading balances. If reading the names fails, the box
// is left unchanged.
void BankPage::refillBanks()
{
    const QString keep = m_bank->currentText();
    QStringList names;
    if (!m_rows.run([&] {
            names = m_banks.banks();
        }))
        return;
    m_filling = true;
    m_bank->clear();
    m_bank->addItems(names);
    m_bank->setEditText(keep);
    m_filling = false;
}

// With keepBank true, as after a save, the next entry goes to the same bank. Only the combo edits
// need the m_filling guard. A single balance read is done at the end.
void BankPage::resetEntry(bool keepBank)
{
    m_filling = true;
    if (!keepBank)
        m_bank->setEditText(QString());
    m_currency->setEditText(QStringLiteral("TL"));
    m_filling = false;
    m_date->setDate(today());
    m_deposit->setChecked(true);
    m_amount->clear();
    m_description->clear();
    bakiyebul();
}

// Copies a stored row into the boxes, including its stock box state, and reads the balances for
// its bank and currency.
void BankPage::showEntry(const BankEntry& e)
{
    m_filling = true;
    m_bank->setEditText(e.banka);
    m_currency->setEditText(e.stokkodu);
    m_filling = false;
    m_date->setDate(e.tarih);
    (e.deposit() ? m_deposit : m_withdrawal)->setChecked(true);
    m_amount->setValue(e.miktar);
    m_move->setChecked(e.sec);
    m_description->setText(e.aciklama.value_or(QString()));
    bakiyebul();
}

// Reads two balances for the normalised bank name and currency code: this bank's balance and the
// total over all banks. A blank bank or code clears both labels without a database call, and a
// failed read leaves the old values in place.
void BankPage::bakiyebul()
{
    // Only a page in sight reads balances.
    if (!isVisible()) {
        m_balancesStale = true;
        return;
    }
    m_balancesStale = false;
    const QString bank = Banks::bankName(m_bank->currentText());
    const QString code = currency();
    if (bank.isEmpty() || code.isEmpty()) {
        m_balance->clear();
        m_allBalance->clear();
        return;
    }
    double mine = 0, all = 0;
    if (!m_rows.run([&] {
            mine = m_banks.balance(bank, code);
            all = m_banks.total(code);
        }))
        return;
    m_balance->setText(core::formatMoney(mine));
    m_allBalance->setText(core::formatMoney(all));
}

// Reads the balances deferred while hidden, for example those left stale by the constructor.
void BankPage::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_balancesStale)
        bakiyebul();
}

// ---------------------------------------------------------------- list

void BankPage::showSortMenu(const QPoint& globalPos)
{
    gui::ContextMenus::instance().popup(QStringLiteral("bankamenu"), globalPos, this);
}

// Menu indices 3 and 4 list only deposits or only withdrawals. Indices 0 to 2 list all rows in the
// sort order BankSort(index). Any other index is ignored. The last row is selected, since the list
// opens on its last page.
void BankPage::bankamenu1(int index)
{
    if (index == 3 || index == 4) {
        const BankFilter f = index == 3 ? BankFilter::deposits() : BankFilter::withdrawals();
        if (!m_rows.run([&] {
                m_model->show(f);
            }))
            return;
        m_rows.selectLast();
        return;
    }
    if (index < 0 || index > 2)
        return; // the separator and "İptal"
    if (!m_rows.run([&] {
            m_model->show(BankFilter::all(), BankSort(index));
        }))
        return;
    m_rows.selectLast();
}

// Lists rows in the direction currently checked; a right click on either radio button calls this.
void BankPage::listDirection()
{
    m_rows.listBy(m_deposit->isChecked() ? BankFilter::deposits() : BankFilter::withdrawals());
}

// Searches by date in date order, redrawing the list only when its current order is not already by
// date.
void BankPage::searchDate(int key)
{
    m_rows.searchDate(key, BankFilter::onDate(m_date->date()), BankSort::ByDate, listing::Reshow::WhenOrderDiffers);
}

// ---------------------------------------------------------------- entries

void BankPage::problemMessage(BankProblem p, const BankInput& in, double stock)
{
    const QString code = Banks::currencyCode(in.currency);
    switch (p) {
    case BankProblem::NoBank:
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen banka adını girin veya listeden seçin..."), kWarn,
                     kError);
        m_bank->setFocus();
        break;
    case BankProblem::NoAmount:
        PelkYardimci(QStringLiteral("Surprised"),
                     in.deposit ? QStringLiteral("Lütfen yatırılan miktarı girin...")
                                : QStringLiteral("Lütfen çekilen miktarı girin..."),
                     kWarn, kError);
        m_amount->setFocus();
        break;
    case BankProblem::NoCurrency:
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir nakit kodu seçin."), kWarn, kError);
        m_currency->setFocus();
        break;
    case BankProblem::UnknownCode:
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("' ") + code
                         + QStringLiteral(" ' adlı bir döviz kodu kayıtlarınızda yok. Kasa veya döviz stoklarınızı "
                                          "etkileyecek bir işlem için lütfen listeden TL veya bir döviz kodu seçin; "
                                          "stokları etkilemeyecek bir işlem için ' Kasa veya döviz stoklarından düş ' "
                                          "seçeneğindeki işareti kaldırın..."),
                     kWarn, kError);
        m_currency->setFocus();
        break;
    case BankProblem::StockShort:
        PelkYardimci(QStringLiteral("Surprised"),
                     code + QStringLiteral(" stoklarınızda ") + core::formatMoney(stock)
                         + QStringLiteral(" adet olduğu halde ") + core::formatMoney(in.amount)
                         + QStringLiteral(" adet para yatırmaya çalışıyorsunuz.") + kCr + kCr
                         + QStringLiteral("Lütfen hesaplarınızı kontrol edin. Eğer bu para yatırma işleminin döviz "
                                          "stoklarınızı etkilemesini istemiyorsanız lütfen ' Kasa veya döviz "
                                          "stoklarından düş ' seçeneğindeki işareti kaldırın..."),
                     kWarn, kError);
        break;
    default:
        break;
    }
}

// Saves a new row after a chain of checks. Each failed or declined check returns before anything
// is written. The boxes are read into a BankInput once, so every later step uses the same values.
void BankPage::kaydet()
{
    // 1. The bank.
    const QString bank = Banks::bankName(m_bank->currentText());
    // The normalised name is written back so the box shows what will be stored.
    m_filling = true;
    m_bank->setEditText(bank);
    m_filling = false;
    BankInput in;
    in.banka = bank;
    in.currency = currency();
    // An empty amount box is passed as 0 for Banks::check to judge.
    in.amount = m_amount->isEmpty() ? 0 : m_amount->value();
    in.deposit = m_deposit->isChecked();
    in.tarih = m_date->date();
    in.moveStock = m_move->isChecked();
    in.description = m_description->text().trimmed();
    if (bank.isEmpty()) {
        problemMessage(BankProblem::NoBank, in, 0);
        return;
    }
    // 2. A date other than today.
    if (!core::confirmEntryDate(core::formatDate(in.tarih))) {
        m_date->setFocus();
        return;
    }
    // 3. The amount and the code; a ticked deposit beyond the stock.
    BankProblem p = BankProblem::None;
    std::optional<double> shortage;
    double balance = 0;
    // check, the stock shortage and this bank's balance are read in one database round. Shortage
    // and balance are read only when check passes.
    if (!m_rows.run([&] {
            p = m_banks.check(in);
            if (p == BankProblem::None) {
                shortage = m_banks.stockShortage(in);
                balance = m_banks.balance(bank, in.currency);
            }
        }))
        return;
    if (p != BankProblem::None) {
        problemMessage(p, in, 0);
        return;
    }
    // A shortage value means a ticked deposit needs more currency than is in stock; its value goes
    // into the message.
    if (shortage) {
        problemMessage(BankProblem::StockShort, in, *shortage);
        return;
    }
    const QString code = Banks::currencyCode(in.currency);
    const QString amount = core::formatMoney(in.amount);
    // 5. A withdrawal beyond the bank's balance.
    if (!in.deposit && in.amount > balance
        && core::askQuestion(QStringLiteral("Bu banka hesabında ") + core::formatMoney(balance) + QLatin1Char(' ') + code
                                 + QStringLiteral(" olduğu halde ") + amount + QLatin1Char(' ') + code
                                 + QStringLiteral(" çekmek istiyorsunuz...") + kCr + kCr
                                 + QStringLiteral("İşleme devam etmek istiyor musunuz?..."),
                             kConfirm)
            != core::Answer::Yes) {
        m_amount->setFocus();
        return;
    }
    // 6. A clear box.
    if (!in.moveStock) {
        const QString text = in.deposit
            ? bank + QStringLiteral(" bankasına ") + amount + QLatin1Char(' ') + code + QStringLiteral(" yatıracaksınız.")
                + kCr + kCr
                + QStringLiteral("Yatıracağınız bu para DÖVİZ STOKLARINIZI VEYA KASA HESAPLARINIZI ETKİLEMEYECEK.")
            : bank + QStringLiteral(" bankasından ") + amount + QLatin1Char(' ') + code
                + QStringLiteral(" çekeceksiniz.") + kCr + kCr
                + QStringLiteral("Çekeceğiniz bu para DÖVİZ STOKLARINIZA VEYA KASA HESAPLARINIZA EKLENMEYECEK.");
        if (core::askQuestion(text + kCr + kCr + QStringLiteral("İşleme devam etmek istediğinize emin misiniz ?..."),
                              kConfirm)
            != core::Answer::Yes)
            return;
    }
    // 7-9. The row with its posting or stock movement.
    BankSaveResult r;
    // save can still report a problem found at write time; r.stock then carries the stock figure
    // for the message.
    if (!m_rows.run([&] {
            r = m_banks.save(in);
        }))
        return;
    if (r.problem != BankProblem::None) {
        problemMessage(r.problem, in, r.stock);
        return;
    }
    // 10. The list and a fresh entry for the same bank.
    relist();
    // Refilled so a newly used bank name appears in the list of names.
    refillBanks();
    resetEntry(true);
    // The page may have been hidden while a question was open, in which case no focus is taken.
    if (isVisible())
        focusFirst();
    QApplication::beep();
}

// Changes only the bank name, date and description of the selected row; the confirmation text
// states that the amount and currency stay. Editing rights are checked first, and with no current
// row the no-record message is shown.
void BankPage::duzelt()
{
    if (!core::authorizeEdit())
        return;
    const BankEntry* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // Copied so the row's id and bank name stay fixed while the calls below change the list.
    const BankEntry stored = *cur;
    const QString bank = Banks::bankName(m_bank->currentText());
    m_filling = true;
    m_bank->setEditText(bank);
    m_filling = false;
    if (bank.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen banka adını girin veya listeden seçin..."), kWarn,
                     kError);
        m_bank->setFocus();
        return;
    }
    const QString text = stored.banka + QStringLiteral(" bankası adına yaptığınız bu kayıtta") + kCr + kCr
        + QStringLiteral("Yatırılan miktar ve kur") + kCr + kCr
        + QStringLiteral("haricindeki değişiklikler kaydedilecektir...") + kCr + kCr
        + QStringLiteral("Devam etmek istediğinize emin misiniz ?...");
    if (core::askToDestroy(text, QStringLiteral("Düzeltmeyi onayla")) != core::Answer::Yes)
        return;
    bool done = false;
    if (!m_rows.run([&] {
            done = m_banks.correct(stored.rowid, bank, m_date->date(), m_description->text());
        }))
        return;
    // The row was not found when written, so the list is reloaded to drop it.
    if (!done) {
        core::showNoRecordMessage();
        relist();
        return;
    }
    refillBanks();
    // Reloads the list with the edited row kept current.
    if (!m_rows.reloadAt(stored.rowid))
        return;
    QApplication::beep();
}

// Deletes the selected row after a stock check and a confirmation; Banks::remove reverses the
// row's stock movement. The row is first shown in the boxes so the user sees what will go.
void BankPage::sil()
{
    if (!core::authorizeDelete())
        return;
    const BankEntry* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    const BankEntry e = *cur;
    showEntry(e);
    // 1. A ticked withdrawal whose currency has been spent since.
    if (e.sec && !e.deposit() && Banks::currencyCode(e.stokkodu) != QLatin1String("TL")) {
        double stock = 0;
        if (!m_rows.run([&] {
                stock = trade::StockLedger(m_banks.database()).stock(e.stokkodu);
            }))
            return;
        if (!trade::covers(stock, e.miktar)) {
            PelkYardimci(QStringLiteral("Surprised"),
                         QStringLiteral("Bu silme işlem ") + e.stokkodu
                             + QStringLiteral(" stoklarınızı negatif değere düşüreceğinden işleme devam edilemiyor. ")
                             + kCr + kCr + QStringLiteral("Lütfen hesaplarınızı kontrol edin."),
                         kWarn, kError);
            return;
        }
    }
    // 2. The question.
    const QString text = e.banka
        + (e.deposit() ? QStringLiteral(" bankasına ait bu para yatırma kaydını silmek istediğinize emin misiniz ?...")
                       : QStringLiteral(" bankasına ait bu para çekme kaydını silmek istediğinize emin misiniz ?..."));
    if (core::askToDestroy(text, kConfirm) != core::Answer::Yes)
        return;
    // 3-4. The reversal and the deletion.
    BankRemoveResult r;
    if (!m_rows.run([&] {
            r = m_banks.remove(e.rowid);
        }))
        return;
    // remove repeats the stock test at write time and refuses the deletion for the same reason.
    if (r.problem == BankProblem::StockBelowZero) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Bu silme işlem ") + e.stokkodu
                         + QStringLiteral(" stoklarınızı negatif değere düşüreceğinden işleme devam edilemiyor. ") + kCr
                         + kCr + QStringLiteral("Lütfen hesaplarınızı kontrol edin."),
                     kWarn, kError);
        return;
    }
    if (r.problem == BankProblem::UnknownCode) {
        PelkYardimci(QStringLiteral("Surprised"),
                     e.stokkodu
                         + QStringLiteral(" döviz kodu artık kayıtlarınızda olmadığından bu kaydın stok hareketi geri "
                                          "alınamıyor; kayıt silinmedi. Lütfen önce döviz kodunu yeniden tanımlayın."),
                     kWarn, kError);
        return;
    }
    // A row already gone still leads to a relist, which drops it from the list.
    if (r.problem == BankProblem::Missing)
        core::showNoRecordMessage();
    relist();
    refillBanks();
    resetEntry(false);
    focusFirst();
}

void BankPage::yeni()
{
    // The entry is reset as after a save: the bank stays.
    relist();
    resetEntry(true);
    focusFirst();
}

// Lists all rows and clears the boxes, keeping the bank but not taking focus.
void BankPage::tumu()
{
    relist();
    resetEntry(true);
}

// Replaces every row of one bank and currency code; the confirmation text says the balance is kept
// in one row. Delete rights, a bank name and a code are required. The normalised code is written
// back first so the question names it as it will be used.
void BankPage::sikistir()
{
    if (!core::authorizeDelete())
        return;
    const QString bank = Banks::bankName(m_bank->currentText());
    const QString code = currency();
    if (bank.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir banka adı seçin."), kWarn, kError);
        m_bank->setFocus();
        return;
    }
    if (code.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen bir nakit kodu seçin."), kWarn, kError);
        m_currency->setFocus();
        return;
    }
    m_filling = true;
    m_currency->setEditText(code);
    m_filling = false;
    const QString text = bank + QStringLiteral(" bankası ve ") + code
        + QStringLiteral(" nakit kodu ile gerçekleştirdiğiniz tüm kayıtlar silinecek ve bu banka ve nakit koduna ait "
                         "bakiyeniz (Bakiyenin olması durumunda) tek bir kayıt ile korunacaktır.")
        + kCr + kCr + QStringLiteral("Silinecek olan kayıtları geri alma imkanınız olmayacaktır.") + kCr + kCr
        + QStringLiteral("Devam etmek istediğinize emin misiniz ?");
    if (core::askToDestroy(text, kConfirm) != core::Answer::Yes)
        return;
    BankCompressResult r;
    if (!m_rows.run([&] {
            r = m_banks.compress(bank, code);
        }))
        return;
    // No rows matched the bank and code, so nothing was changed.
    if (!r.found) {
        core::showNoRecordMessage();
        return;
    }
    // Names are refilled before yeni relists and resets, so a bank left without rows drops out of
    // the box.
    refillBanks();
    yeni();
    PelkYardimci(QStringLiteral("Congratulate"), QStringLiteral("İşlem tamamlandı"), QStringLiteral("64"),
                 QStringLiteral("Zeltrano"));
}

void BankPage::rapor()
{
    // Checked again because the registry can change after the button state was set.
    if (!gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)))
        return;
    PelkYardimci(QStringLiteral("Write"), {});
    gui::openReportsPage(kReportsPage);
}

// ---------------------------------------------------------------- keys and mouse

bool BankPage::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if ((o == m_deposit || o == m_withdrawal) && m->button() == Qt::RightButton) {
            listDirection();
            return true;
        }
        if (m->button() == Qt::LeftButton) {
            if (o == m_bankCaption) {
                // Bank and text searches pass false as the last argument, while amount searches
                // pass true.
                m_rows.search(Qt::Key_F3, QStringLiteral("banka"), m_bank->currentText(), false);
                return true;
            }
            if (o == m_amountCaption) {
                m_rows.search(Qt::Key_F3, QStringLiteral("miktar"), m_amount->text(), true);
                return true;
            }
            if (o == m_dateCaption) {
                searchDate(Qt::Key_F3);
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
    // Shift+F10 opens the sort menu at the point m_rows gives, for keyboard use.
    if (o == m_list && key == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier)) {
        showSortMenu(m_rows.menuPoint());
        return true;
    }
    if (o == m_bank) {
        // Enter in the bank box saves, like Enter in the amount box.
        if (isEnter(k)) {
            kaydet();
            return true;
        }
        if (f2to4) {
            m_rows.search(key, QStringLiteral("banka"), m_bank->currentText(), false);
            return true;
        }
    }
    // The currency and amount boxes take only F2 and F3; F4 is handled only in the bank and
    // description boxes.
    if (o == m_currency && f2to3) {
        // The search uses the normalised code, not the raw combo text.
        m_rows.search(key, QStringLiteral("stokkodu"), currency(), false);
        return true;
    }
    if (o == m_amount && f2to3) {
        m_rows.search(key, QStringLiteral("miktar"), m_amount->text(), true);
        return true;
    }
    if (o == m_description && f2to4) {
        m_rows.search(key, QStringLiteral("aciklama"), m_description->text(), false);
        return true;
    }
    if (o == m_date) {
        // Enter in the date box sets today's date rather than saving.
        if (isEnter(k)) {
            m_date->setDate(today());
            return true;
        }
        if (f2to3) {
            searchDate(key);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::accounts
