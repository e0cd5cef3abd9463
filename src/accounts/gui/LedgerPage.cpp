/*
 * Runs one expense or income page. It has entry boxes for an item, its group, a date, a TL amount
 * and three rates, labels with the equivalents computed from them, and a paged list of the ledger.
 * The LedgerKind given to the constructor picks the words, object names and search fields, so both
 * pages share this code. Database steps go either through m_rows.run or through a try on
 * db::DbError that hands the error to m_rows.dbFailed and stops the step; after a change the list
 * is re-read and the boxes reset. m_filling marks text written by the code itself, and
 * m_selectedItem, m_selectedGroup and m_groupEdited carry a picked item from itemChosen to
 * adDuzelt.
 */
#include "accounts/gui/LedgerPage.h"

#include "accounts/Spreadsheet.h"
#include "accounts/gui/AnalysisWindow.h"
#include "accounts/gui/CsvExport.h"
#include "accounts/gui/CsvImportDialog.h"
#include "accounts/gui/LedgerModel.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ContextMenus.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/RecordListView.h"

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
#include <QTableView>
#include <QVBoxLayout>

namespace ajanda::accounts {

using core::PelkYardimci;

namespace {

// The line break used in every message text built on this page.
const QString kCr = QStringLiteral("\r");
const QString kEntryError = QStringLiteral("Bilgi giris hatası");
const QString kError = QStringLiteral("Hata");
const QString kConfirm = QStringLiteral("Onayla");
const QString kDone = QStringLiteral("İşlem tamam");
// Passed as the third argument of every warning PelkYardimci call on this page.
const QString kWarn = QStringLiteral("48");

// Every "today" on the page comes from core::Clock, so they all share one source.
QDate today()
{
    return core::Clock::today();
}

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// True for text that is neither blank nor exactly "0". For example, "0" and "  " fail, while
// "0,00" passes, because only the exact string "0" is turned down.
bool holdsValue(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

// A zero rate shows as an empty box instead of "0", so an unset rate reads as missing.
QString rateText(double v)
{
    return v == 0 ? QString() : core::formatMoney(v);
}

} // namespace

// The model must exist before buildUi, which gives it to the list view. attach then links m_rows
// to both. The date, the item lists and the list are filled last, once every control exists.
LedgerPage::LedgerPage(const LedgerKind& kind, QWidget* parent) : QWidget(parent), m_ledger(kind)
{
    setObjectName(kind.income ? QStringLiteral("gelirler") : QStringLiteral("giderler"));
    m_model = new LedgerModel(m_ledger, this);
    buildUi();
    m_rows.attach(m_model, m_list);
    m_date->setDate(today());
    refillItems();
    relist();
}

// The kind's word for use inside a sentence; Word below is used where the word opens a caption.
QString LedgerPage::word() const
{
    return kind().word;
}

QString LedgerPage::Word() const
{
    return kind().Word;
}

QString LedgerPage::name(const char* base) const
{
    // The income page adds "2" to object names. For example, "liste" becomes "liste2", so the two
    // pages' controls never share a name.
    return QString::fromLatin1(base) + (kind().income ? QStringLiteral("2") : QString());
}

// ---------------------------------------------------------------- layout

void LedgerPage::buildUi()
{
    const bool income = kind().income;
    // Every command button gets its object name through name(), so it carries the income suffix.
    auto button = [this](const QString& caption, const char* base, QWidget* parent, const QString& tip) {
        return gui::commandButton(caption, name(base), parent, tip);
    };

    m_list = new gui::RecordListView(name("liste"), Word() + QStringLiteral(" kayıtları listesi"), this);
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumSize(480, 200);
    // eventFilter sees the keys sent to the view; it opens the sort menu on Shift+F10.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_list->setToolTip(QStringLiteral("Delete: seçili kaydı sil, sağ tuş veya Menü tuşu: sıralama"));
    // The list's own sort pop-up, by the right button or the menu key; the
    // request never reaches the main window.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request's position is in viewport coordinates and is mapped to the screen, because
    // showSortMenu takes a global point.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showSortMenu(m_list->viewport()->mapToGlobal(pos)); });
    // Delete in the list goes through the same slot as the Sil button, with its authority check
    // and its confirmation.
    connect(m_list, &gui::RecordListView::deleteRequested, this, &LedgerPage::sil);
    // Moving the current row fills the boxes with that entry. A row the model does not hold, such
    // as -1 after a reset, is ignored.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (const LedgerEntry* e = m_model->rowAt(cur.row()))
            showEntry(*e);
    });

    // Date.
    m_dateCaption = new QLabel(QStringLiteral("Tari&h :"), this);
    m_dateCaption->setObjectName(name("tarihEtiketi"));
    m_dateCaption->setToolTip(QStringLiteral("Tıklayın: bu tarihin kayıtlarını listele ve günün toplamlarını göster"));
    // eventFilter catches clicks on this caption and lists the entries of the shown date.
    m_dateCaption->installEventFilter(this);
    m_date = gui::dateBox(income ? "tarih2" : "tarih", Word() + QStringLiteral(" tarihi"), this);
    m_date->setToolTip(QStringLiteral("Enter: bugün, F2: bu tarihin önceki kaydını bul, F3: bu tarihi listele"));
    m_date->installEventFilter(this);
    m_dateCaption->setBuddy(m_date);

    // Items.
    auto* items = new QGroupBox(income ? QStringLiteral("Geli&r adları") : QStringLiteral("Gide&r adları"), this);
    items->setObjectName(name("adlar"));
    m_item = new QComboBox(items);
    m_item->setObjectName(income ? QStringLiteral("geliradi") : QStringLiteral("masadi"));
    // With NoInsert, typing a name never adds it to the list. Names reach the list only through
    // refillItems, after adEkle or a rename.
    m_item->setEditable(true);
    m_item->setInsertPolicy(QComboBox::NoInsert);
    // The 25-character limit matches the cut that check makes before the ledger sees the name.
    gui::setUpField(m_item, {.accessibleName = Word() + QStringLiteral(" adı"),
                             .toolTip = Word() + QStringLiteral(" adı. Enter: ekle, F5: ") + word()
                                 + QStringLiteral(" grubu, F2: bul, F3: tam değer listele, F4: kriter listele"),
                             .maxLength = 25});
    m_item->installEventFilter(this);
    m_group = new QComboBox(items);
    m_group->setObjectName(income ? QStringLiteral("gelgrup") : QStringLiteral("gidgrup"));
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    // The 10-character limit matches the cut that check makes on the group.
    gui::setUpField(m_group, {.accessibleName = Word() + QStringLiteral(" grubu"),
                              .toolTip = Word() + QStringLiteral(" grubu. Enter: ekle, F2: bul, F3: listele"),
                              .maxLength = 10});
    m_group->installEventFilter(this);
    auto* adEkle = button(QStringLiteral("Ek&le"), "adEkle", items, QStringLiteral("Yeni bir ") + word()
                                                                      + QStringLiteral(" adı tanıtın"));
    auto* adDuzelt = button(QStringLiteral("Dü&zelt"), "adDuzelt", items,
                            QStringLiteral("Seçtiğiniz ") + word() + QStringLiteral(" adını veya grubunu düzeltin"));
    auto* adSil = button(QStringLiteral("S&il"), "adSil", items,
                         QStringLiteral("Seçtiğiniz ") + word() + QStringLiteral(" adını ve tüm kayıtlarını silin"));
    auto* ig = new QGridLayout(items);
    ig->addWidget(new QLabel(Word() + QStringLiteral(" adı :"), items), 0, 0);
    ig->addWidget(m_item, 0, 1, 1, 3);
    ig->addWidget(new QLabel(Word() + QStringLiteral(" grubu :"), items), 1, 0);
    ig->addWidget(m_group, 1, 1, 1, 3);
    ig->addWidget(adEkle, 2, 1);
    ig->addWidget(adDuzelt, 2, 2);
    ig->addWidget(adSil, 2, 3);
    // Every change to the item text refills the group box from the ledger, unless m_filling is
    // set.
    connect(m_item, &QComboBox::editTextChanged, this, &LedgerPage::itemTyped);
    // activated fires both for a picked name and for a typed name that is in the list; itemChosen
    // tells the two apart by m_typed.
    connect(m_item, &QComboBox::activated, this, &LedgerPage::itemChosen);
    // Only user typing sets m_typed, because textEdited is not emitted for text set by code.
    connect(m_item->lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    // Marks that the user changed the group, so that a rename in itemTyped keeps the typed group
    // instead of the old one.
    connect(m_group->lineEdit(), &QLineEdit::textEdited, this, [this] { m_groupEdited = true; });
    // eventFilter clears m_typed when the pop-up's Show event arrives, so a name picked from the
    // open list counts as chosen.
    m_item->view()->installEventFilter(this);

    // Amount.
    m_amountCaption = new QLabel(income ? QStringLiteral("Elde edilen G&elir ( TL ) :")
                                        : QStringLiteral("Yapılan gider ( TL ) :"),
                                 this);
    m_amountCaption->setObjectName(name("tutarEtiketi"));
    m_amountCaption->setToolTip(QStringLiteral("Tıklayın: bu tutardaki kayıtları listele"));
    // Clicking the amount caption lists the entries with this amount.
    m_amountCaption->installEventFilter(this);
    m_amount = new gui::AmountEdit(this);
    gui::setUpField(m_amount,
                    {.name = income ? "gelir" : "gider",
                     .accessibleName = income ? QStringLiteral("Elde edilen gelir") : QStringLiteral("Yapılan gider"),
                     .toolTip = QStringLiteral("TL tutarı. +: 000 ekler, Enter: kaydet, F2: bul, F3: listele"),
                     .maxLength = 19});
    m_amount->installEventFilter(this);
    m_amountCaption->setBuddy(m_amount);
    // The equivalents are redrawn on every amount change, whether typed or set by showEntry.
    connect(m_amount, &QLineEdit::textChanged, this, &LedgerPage::updateEquivalents);
    // Enter in the amount box saves a new entry.
    connect(m_amount, &QLineEdit::returnPressed, this, &LedgerPage::kaydet);

    // Rates and equivalents.
    auto* rates = new QGroupBox(QStringLiteral("Kurlar"), this);
    rates->setObjectName(name("kurlar"));
    // Row 0 of these tables names the expense page's controls and row 1 the income page's, indexed
    // by the bool income.
    const char* rateNames[2][3] = {{"khas2", "kusd2", "kdm2"}, {"khas3", "kusd3", "kdm3"}};
    const char* labelNames[2][3] = {{"hask", "usdk", "dmk"}, {"hask2", "usdk2", "dmk2"}};
    const QString rateCaptions[3] = {QStringLiteral("A:"), QStringLiteral("U:"), QStringLiteral("D:")};
    const QString rateNamesLong[3] = {QStringLiteral("24 ayar altın kuru"), QStringLiteral("USD kuru"),
                                      QStringLiteral("DM kuru")};
    const QString equivCaptions[3] = {QStringLiteral("Altın karşılığı"), QStringLiteral("USD karşılığı"),
                                      QStringLiteral("DM karşılığı")};
    auto* rg = new QGridLayout(rates);
    auto* equivRow = new QGridLayout;
    // Index i means the same rate in m_rate, m_equiv, m_held and eq: 0 is gold, 1 is USD, 2 is DM.
    for (int i = 0; i < 3; ++i) {
        m_rate[i] = new QLineEdit(rates);
        m_rate[i]->setObjectName(QString::fromLatin1(rateNames[income][i]));
        m_rate[i]->setMaxLength(15);
        m_rate[i]->setAlignment(Qt::AlignRight);
        m_rate[i]->setAccessibleName(rateNamesLong[i]);
        m_rate[i]->setToolTip(rateNamesLong[i] + QStringLiteral(" (TL)"));
        m_rate[i]->installEventFilter(this);
        // textEdited fires only for user typing, so rateEdited checks keystrokes but not text set
        // by setHeldRates or showEntry.
        connect(m_rate[i], &QLineEdit::textEdited, this, [this, i](const QString& t) { rateEdited(i, t); });
        // Any change, typed or set by code, recomputes the equivalents.
        connect(m_rate[i], &QLineEdit::textChanged, this, &LedgerPage::updateEquivalents);
        rg->addWidget(new QLabel(rateCaptions[i], rates), i, 0);
        rg->addWidget(m_rate[i], i, 1);

        m_equiv[i] = new QLabel(this);
        m_equiv[i]->setObjectName(QString::fromLatin1(labelNames[income][i]));
        m_equiv[i]->setAccessibleName(equivCaptions[i]);
        m_equiv[i]->setFrameShape(QFrame::Panel);
        m_equiv[i]->setFrameShadow(QFrame::Sunken);
        m_equiv[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_equiv[i]->setMinimumWidth(90);
        equivRow->addWidget(new QLabel(equivCaptions[i], this), 0, i);
        equivRow->addWidget(m_equiv[i], 1, i);
    }
    auto* kurTarih = button(QStringLiteral("Tarihin k&urları"), "kurTarih", rates,
                            QStringLiteral("Girdiğiniz tarihe ait kurları yükle"));
    auto* kurSon = button(QStringLiteral("Son kurl&ar"), "kurSon", rates, QStringLiteral("En son girilen kurları yükle"));
    rg->addWidget(kurTarih, 3, 0, 1, 2);
    rg->addWidget(kurSon, 4, 0, 1, 2);
    // This button emits the date box's date to ask for that day's rates.
    connect(kurTarih, &QPushButton::clicked, this, [this] { Q_EMIT ratesRequested(m_date->date()); });
    // The last-rates button emits a null QDate in place of a date.
    connect(kurSon, &QPushButton::clicked, this, [this] { Q_EMIT ratesRequested(QDate()); });

    // Description.
    m_descriptionCaption = new QLabel(QStringLiteral("Açıklama :"), this);
    m_descriptionCaption->setObjectName(name("aciklamaEtiketi"));
    m_descriptionCaption->setToolTip(
        QStringLiteral("Sol tuş: bu açıklamadaki kayıtları, diğer tuşlar: bu açıklamayı içeren kayıtları listele"));
    // A left press lists exact matches; any other button lists the entries that contain the text
    // (see eventFilter).
    m_descriptionCaption->installEventFilter(this);
    m_description = new QLineEdit(this);
    gui::setUpField(m_description,
                    {.name = income ? "aciklama2" : "aciklama",
                     .accessibleName = QStringLiteral("Açıklama"),
                     .toolTip = QStringLiteral("Açıklama. F2: bul, F3: tam değer listele, F4: kriter listele"),
                     .maxLength = 255});
    m_description->installEventFilter(this);
    m_descriptionCaption->setBuddy(m_description);

    // Commands.
    auto* kaydet = button(QStringLiteral("&Kaydet"), "kaydet", this, QStringLiteral("Yeni ") + word()
                                                                        + QStringLiteral(" kaydını kaydedin"));
    auto* duzelt = button(QStringLiteral("&Düzelt"), "duzelt", this,
                          QStringLiteral("Seçili ") + word() + QStringLiteral(" kaydını düzeltin"));
    auto* sil = button(QStringLiteral("&Sil"), "sil", this, QStringLiteral("Seçili ") + word()
                                                                + QStringLiteral(" kaydını silin"));
    auto* yeni = button(QStringLiteral("&Yeni"), "yeni", this, QStringLiteral("Yeni kayıt için kutuları boşaltın"));
    auto* tumu = button(QStringLiteral("&Tümü"), "tumu", this, QStringLiteral("Tüm kayıtları listeleyin"));
    auto* kapat = button(QStringLiteral("Ka&pat"), "kapat", this, QStringLiteral("Pencereyi kapatın"));
    auto* rapor = button(QStringLiteral("Rap&or"), "rapor", this, Word() + QStringLiteral(" raporları"));
    auto* analiz = button(QStringLiteral("A&naliz"), "analiz", this, QStringLiteral("Birim gelir-gider analizi"));
    auto* gg = button(QStringLiteral("&G/G"), "gg", this, QStringLiteral("Gelir gider analizi"));
    auto* csvKaydet = button(QStringLiteral("&CSV olarak kaydet..."), "csvKaydet", this,
                             QStringLiteral("Listedeki kayıtları bir hesap tablosu dosyasına (CSV) kaydedin"));
    auto* csvAl = button(QStringLiteral("CS&V'den ") + word() + QStringLiteral(" al..."), "csvAl", this,
                         QStringLiteral("Bir hesap tablosu dosyasındaki (CSV) ") + kind().words
                             + QStringLiteral("i kasa hareketleriyle birlikte alın"));
    connect(csvKaydet, &QPushButton::clicked, this, &LedgerPage::csvKaydet);
    connect(csvAl, &QPushButton::clicked, this, &LedgerPage::csvAl);
    connect(analiz, &QPushButton::clicked, this, [] { AnalysisWindow::open(AnalysisWindow::Kind::Unit, true); });
    connect(gg, &QPushButton::clicked, this,
            [] { AnalysisWindow::open(AnalysisWindow::Kind::IncomeExpense, true); });
    // The report button stays disabled when no window factory is registered for the reports
    // window.
    rapor->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    // The "gelir" table opens reports page 2; any other table opens page 1.
    const int reportPage = kind().table == QLatin1String("gelir") ? 2 : 1;
    connect(rapor, &QPushButton::clicked, this, [reportPage] { gui::openReportsPage(reportPage); });
    connect(kaydet, &QPushButton::clicked, this, &LedgerPage::kaydet);
    connect(duzelt, &QPushButton::clicked, this, &LedgerPage::duzelt);
    connect(sil, &QPushButton::clicked, this, &LedgerPage::sil);
    connect(yeni, &QPushButton::clicked, this, &LedgerPage::yeni);
    connect(tumu, &QPushButton::clicked, this, &LedgerPage::tumu);
    // Kapat only emits closeRequested; the page itself closes nothing.
    connect(kapat, &QPushButton::clicked, this, &LedgerPage::closeRequested);
    connect(adEkle, &QPushButton::clicked, this, &LedgerPage::adEkle);
    connect(adDuzelt, &QPushButton::clicked, this, &LedgerPage::adDuzelt);
    connect(adSil, &QPushButton::clicked, this, &LedgerPage::adSil);

    // Arrangement: the entry boxes on the left, the item frame (the page's
    // first box) at their top, rates and equivalents beside them, the
    // commands at the right, the list below.
    auto* entry = new QGridLayout;
    entry->addWidget(items, 0, 0, 1, 2);
    entry->addWidget(m_dateCaption, 1, 0);
    entry->addWidget(m_date, 1, 1);
    entry->addWidget(m_amountCaption, 2, 0);
    entry->addWidget(m_amount, 2, 1);
    entry->addWidget(m_descriptionCaption, 3, 0);
    entry->addWidget(m_description, 3, 1, 1, 3);
    entry->addWidget(rates, 0, 2, 3, 1);
    auto* middle = new QVBoxLayout;
    middle->addLayout(entry);
    middle->addLayout(equivRow);
    auto* commands = new QGridLayout;
    // The nine buttons fill columns of six: i % 6 is the row and i / 6 the column. For example,
    // analiz at i = 7 lands at row 1, column 1.
    const QList<QPushButton*> order = {kaydet, duzelt, sil, yeni, tumu, kapat, rapor, analiz, gg};
    for (int i = 0; i < order.size(); ++i)
        commands->addWidget(order[i], i % 6, i / 6);
    // The spreadsheet commands under both columns, so that their longer
    // captions do not widen the page.
    commands->addWidget(csvKaydet, 6, 0, 1, 2);
    commands->addWidget(csvAl, 7, 0, 1, 2);
    auto* top = new QHBoxLayout;
    top->addLayout(middle, 1);
    top->addLayout(commands);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(top);
    root->addWidget(m_list, 1);

    // Tab in the order the page is read, top to bottom and left to right:
    // the entry column, the rates beside it, the description under both,
    // the commands at the right, the list below.
    const QList<QWidget*> tabs = {m_item,    m_group,   adEkle,   adDuzelt, adSil,  m_date, m_amount, m_rate[0],
                                  m_rate[1], m_rate[2], kurTarih, kurSon,   m_description, kaydet, duzelt, sil,
                                  yeni,      tumu,      kapat,    rapor,    analiz, gg,     csvKaydet, csvAl, m_list};
    // Each widget is chained to the one before it, so the order of this list is the Tab order.
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
}

// ---------------------------------------------------------------- boxes

void LedgerPage::focusFirst()
{
    m_item->setFocus();
}

void LedgerPage::setHeldRates(const EntryRates& r)
{
    // m_held is kept so that resetBoxes, rateEdited and Enter or focus-out in a rate box can bring
    // back the window's rates.
    m_held = r;
    m_rate[0]->setText(rateText(r.has));
    m_rate[1]->setText(rateText(r.usd));
    m_rate[2]->setText(rateText(r.dm));
}

double LedgerPage::rateValue(int i) const
{
    bool ok = false;
    // Text that cannot be parsed counts as a rate of 0.
    const double v = core::parseAmount(m_rate[i]->text(), &ok);
    return ok ? v : 0;
}

void LedgerPage::rateEdited(int i, const QString& text)
{
    // In the same order as m_rate: gold, USD, DM.
    const double held[3] = {m_held.has, m_held.usd, m_held.dm};
    // "1.2345" is "12.345" on its way: the group marks move as digits come.
    if (text.trimmed().isEmpty() || (gui::AmountEdit::isTypedAmount(text) && gui::AmountEdit::regroup(m_rate[i])))
        return;
    // Text that is not a typed amount, or that regroup turns down, beeps and is replaced by the
    // held rate. An emptied box is left alone here and refilled on focus-out in eventFilter.
    QApplication::beep();
    m_rate[i]->setText(rateText(held[i]));
}

void LedgerPage::updateEquivalents()
{
    // The same rounding as the stored equivalents, so that what is shown is
    // what will be saved.
    const double amount = m_amount->value();
    for (int i = 0; i < 3; ++i) {
        // With an amount of 0, no equivalent is computed and all three labels are blank.
        const std::optional<double> eq = amount != 0 ? equivalent(amount, rateValue(i)) : std::nullopt;
        m_equiv[i]->setText(eq ? core::formatDecimal(*eq) : QString());
    }
}

void LedgerPage::itemTyped(const QString& text)
{
    // Text written by the code itself (m_filling set) leaves the group box alone.
    if (m_filling)
        return;
    QString group;
    try {
        // A known name shows its stored group. An unknown name with no picked item leaves the
        // group box empty.
        if (const auto it = m_ledger.item(text)) {
            group = it->second;
        } else if (!m_selectedItem.isEmpty()) {
            // A new name typed over a chosen item is that item being renamed:
            // it keeps its group unless the user changes the group box.
            group = m_groupEdited ? m_group->currentText() : m_selectedGroup;
        }
    } catch (const db::DbError&) {
    }
    // A database error during the lookup is swallowed; like an unknown name, it leaves the group
    // box empty.
    m_filling = true;
    m_group->setEditText(group);
    m_filling = false;
}

void LedgerPage::itemChosen(int index)
{
    // An index of -1 means nothing is selected.
    if (index < 0)
        return;
    // The group is updated to the picked name before the choice is recorded, so m_selectedGroup
    // below takes that item's stored group.
    itemTyped(m_item->itemText(index));
    // Leaving the box on a typed name that is in the list activates it too;
    // only a name picked from the list or with the arrow keys is chosen.
    if (m_typed)
        return;
    // This name and group are what adDuzelt renames or regroups. m_groupEdited starts again, so
    // only later group edits count.
    m_selectedItem = m_item->itemText(index);
    m_selectedGroup = m_group->currentText();
    m_groupEdited = false;
}

void LedgerPage::clearItem()
{
    // Empties both boxes and forgets the picked item, so adDuzelt refuses until a new pick is
    // made.
    m_filling = true;
    m_item->setEditText(QString());
    m_group->setEditText(QString());
    m_filling = false;
    m_selectedItem.clear();
    m_selectedGroup.clear();
    m_groupEdited = false;
}

void LedgerPage::refillItems()
{
    // The current texts are saved and written back afterwards, because clearing and refilling an
    // editable combo box replaces its edit text.
    const QString item = m_item->currentText();
    const QString group = m_group->currentText();
    m_filling = true;
    // Whether or not the read succeeds, the saved texts are written back below.
    m_rows.run([&] {
        m_item->clear();
        m_item->addItems(m_ledger.items());
        m_group->clear();
        m_group->addItems(m_ledger.groups());
    });
    m_item->setEditText(item);
    m_group->setEditText(group);
    m_filling = false;
}

void LedgerPage::resetBoxes(bool focus)
{
    clearItem();
    m_date->setDate(today());
    m_amount->clear();
    m_description->clear();
    // Puts the window's rates back over any rates from a shown entry or from typing.
    setHeldRates(m_held);
    if (focus)
        focusFirst();
}

void LedgerPage::showEntry(const LedgerEntry& e)
{
    m_filling = true;
    m_item->setEditText(e.item);
    m_group->setEditText(e.group);
    m_filling = false;
    m_date->setDate(e.tarih);
    m_amount->setValue(e.amount);
    // Stored rates go straight through formatMoney, so unlike setHeldRates a zero rate is not
    // blanked here.
    m_rate[0]->setText(core::formatMoney(e.rates.has));
    m_rate[1]->setText(core::formatMoney(e.rates.usd));
    m_rate[2]->setText(core::formatMoney(e.rates.dm));
    // The stored equivalents are written after the amount and rates. Setting those already
    // recomputed the labels through updateEquivalents, and the stored values now replace the
    // computed ones.
    const std::optional<double> eq[3] = {e.mhas, e.musd, e.mdm};
    for (int i = 0; i < 3; ++i)
        m_equiv[i]->setText(eq[i] ? core::formatDecimal(*eq[i]) : QString());
    m_description->setText(e.aciklama.value_or(QString()));
}

// ---------------------------------------------------------------- list

void LedgerPage::showSortMenu(const QPoint& globalPos)
{
    // Each kind has its own named menu.
    gui::ContextMenus::instance().popup(kind().income ? QStringLiteral("gelirmenu") : QStringLiteral("gidermenu"),
                                        globalPos, this);
}

void LedgerPage::sirala(int index)
{
    // Only indexes 0 to 3 are turned into a LedgerSort; any other index is ignored.
    if (index < 0 || index > 3)
        return;
    if (!m_rows.run([&] {
            // Choosing a new order lists every entry and drops any filter.
            m_model->show(LedgerFilter::all(), LedgerSort(index));
        }))
        return;
    m_rows.selectLast();
}

void LedgerPage::listAmount()
{
    // A blank or "0" amount lists nothing, as when the caption of an empty box is clicked.
    if (holdsValue(m_amount->text()))
        m_rows.search(Qt::Key_F3, kind().amountField, m_amount->text(), true);
}

void LedgerPage::listDescription(bool exact)
{
    // An exact listing uses F3's search and a containing one uses F4's.
    m_rows.search(exact ? Qt::Key_F3 : Qt::Key_F4, QStringLiteral("aciklama"), m_description->text(), false);
}

void LedgerPage::tarihListele()
{
    const QDate d = m_date->date();
    try {
        // The date is checked first, so a day with no entries shows a message and the full list
        // instead of an empty list.
        if (!m_ledger.any(LedgerFilter::onDate(d))) {
            PelkYardimci(QStringLiteral("Decline"), core::formatDate(d) + QStringLiteral(" tarihi bulunamadı..."), kWarn,
                         QStringLiteral("Bilgi yok"));
            relist();
            m_date->setFocus();
            return;
        }
        m_model->show(LedgerFilter::onDate(d));
    } catch (const db::DbError& e) {
        m_rows.dbFailed(e.numbered());
        return;
    }
    // The day's totals follow the listing; gunbul is not reached when the day has no entries or
    // the read fails.
    m_rows.selectLast();
    gunbul(d);
}

void LedgerPage::gunbul(const QDate& d)
{
    DayTotals t;
    if (!m_rows.run([&] {
            t = m_ledger.dayTotals(d);
        }))
        return;
    const QString date = core::formatDate(d);
    // The figures are separated by two line breaks each. TL uses formatMoney, while gold, USD and
    // DM use formatDecimal.
    const QString text = date + QStringLiteral(" günü toplam ") + kind().words + QStringLiteral(" :") + kCr + kCr
        + QStringLiteral("TL : ") + core::formatMoney(t.tl) + kCr + kCr + QStringLiteral("Altın : ")
        + core::formatDecimal(t.has) + kCr + kCr + QStringLiteral("USD : ") + core::formatDecimal(t.usd) + kCr + kCr
        + QStringLiteral("DM : ") + core::formatDecimal(t.dm);
    PelkYardimci(QStringLiteral("Read"), text, QStringLiteral("64"), Word() + QStringLiteral(" toplamı- ") + date);
    m_date->setFocus();
}

// ---------------------------------------------------------------- entries

EntryInput LedgerPage::input() const
{
    // Only the item name goes into the input; the group box is not part of an entry.
    EntryInput in;
    in.item = m_item->currentText();
    in.tarih = m_date->date();
    in.amount = m_amount->value();
    in.rates = {rateValue(0), rateValue(1), rateValue(2)};
    in.description = m_description->text().trimmed();
    return in;
}

bool LedgerPage::check(bool isNew)
{
    // Both boxes are first trimmed, cut to their limits of 25 and 10, and written back, so the
    // check sees what the user sees.
    const QString item = m_item->currentText().trimmed().left(25);
    const QString group = m_group->currentText().trimmed().left(10);
    m_filling = true;
    m_item->setEditText(item);
    m_group->setEditText(group);
    m_filling = false;
    const QString addHint = QStringLiteral("Programa yeni ") + word()
        + QStringLiteral(" adı tanıtmak için ' Ekle ' komutunu kullanabilirsiniz...");
    LedgerProblem p;
    // The problems are handled in this order: missing item, unknown item, then the date
    // confirmation (new entries only), then missing amount.
    if (!m_rows.run([&] {
            p = m_ledger.check(input());
        }))
        return false;
    if (p == LedgerProblem::NoItem) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("İşlem yapacağınız ") + word() + QStringLiteral(" adını girmediniz...") + kCr + addHint,
                     kWarn, kEntryError);
        m_item->setFocus();
        return false;
    }
    if (p == LedgerProblem::UnknownItem) {
        PelkYardimci(QStringLiteral("Decline"),
                     item + QStringLiteral(" ") + word()
                         + QStringLiteral(" adı programa tanıtılmadığı için bu ") + word()
                         + QStringLiteral(" adı ile işlem yapmanıza izin verilmiyor...") + kCr + addHint,
                     kWarn, kEntryError);
        m_item->setFocus();
        return false;
    }
    // Because the date is confirmed before the amount check, a new entry with no amount still asks
    // about the date first.
    if (isNew && !core::confirmEntryDate(core::formatDate(m_date->date()))) {
        m_date->setFocus();
        return false;
    }
    if (p == LedgerProblem::NoAmount) {
        const QString text = kind().income
            ? QStringLiteral("Elde ettiğiniz geliri girmediniz.") + kCr
                + QStringLiteral("Gelir kutucuğuna, elde ettiğiniz geliri TL bazında yazmanız gerekir. Altın, USD ve DM "
                                 "kurlarına otomatik olarak çevrilecektir.")
            : QStringLiteral("Yaptığınız gideri girmediniz.") + kCr
                + QStringLiteral("Yapılan gider kutucuğuna, yaptığınız gideri TL bazında yazmanız gerekir. Altın, USD "
                                 "ve DM kurlarına otomatik olarak çevrilecektir.");
        PelkYardimci(QStringLiteral("Surprised"), text, kWarn, kEntryError);
        m_amount->setFocus();
        return false;
    }
    // Any problem value other than the three handled above lets the save go on.
    return true;
}

void LedgerPage::csvKaydet()
{
    saveListAsCsv(this, [this](const QString& path) {
        // The list's current filter and sort are passed to the export.
        return exportLedgerCsv(m_ledger, m_model->filter(), m_model->sort(), path);
    });
}

void LedgerPage::csvAl()
{
    // The item boxes and the list are refreshed only when the import returns a count above zero.
    if (importLedgerCsv(this, m_ledger) > 0) {
        refillItems();
        relist();
    }
}

void LedgerPage::kaydet()
{
    // check(true) adds the date confirmation that only new entries get.
    if (!check(true))
        return;
    if (!m_rows.run([&] {
            m_ledger.save(input());
        }))
        return;
    // After the save, the item and date stay for the next entry while the amount and description
    // are cleared; the expense page also clears the group box.
    relist();
    m_amount->clear();
    if (!kind().income)
        m_group->setEditText(QString());
    m_description->clear();
    // Focus moves only when the page is visible.
    if (isVisible())
        focusFirst();
    // The beep marks success; every failure returned earlier.
    QApplication::beep();
}

void LedgerPage::duzelt()
{
    if (!core::authorizeEdit())
        return;
    const LedgerEntry* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // The id is read before check runs, and the correction goes to that row.
    const qint64 id = cur->rowid;
    if (!check(false))
        return;
    try {
        // A false result shows the no-record message and re-reads the whole list.
        if (!m_ledger.correct(id, input())) {
            core::showNoRecordMessage();
            relist();
            return;
        }
    } catch (const db::DbError& e) {
        m_rows.dbFailed(e.numbered());
        return;
    }
    // When reloadAt fails, no beep follows.
    if (!m_rows.reloadAt(id))
        return;
    QApplication::beep();
}

void LedgerPage::sil()
{
    if (!core::authorizeDelete())
        return;
    const LedgerEntry* cur = m_rows.current();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // A copy is kept because its id and date are still needed after the list is re-read below.
    const LedgerEntry e = *cur;
    // The boxes show the entry the question is about.
    showEntry(e);
    const bool income = kind().income;
    const QString text = QStringLiteral("Tarih............: ") + core::formatDate(e.tarih) + kCr
        + (income ? QStringLiteral("Gelir adı.......: ") : QStringLiteral("Gider adı......: ")) + e.item + kCr
        + (income ? QStringLiteral("Gelir tutarı...: ") : QStringLiteral("Gider tutarı...: "))
        + core::formatMoney(e.amount) + kCr + QStringLiteral("aciklama......: ") + e.aciklama.value_or(QString()) + kCr
        + QStringLiteral("Bu ") + word() + QStringLiteral(" kaydını TAMAMEN silmek istediğinize emin misiniz ?...");
    // Any answer other than Yes cancels the delete.
    if (core::askToDestroy(text, QStringLiteral("Kayıt silmeyi onayla")) != core::Answer::Yes)
        return;
    // The remove and the full re-list run as one step; a failure stops before any selection.
    if (!m_rows.run([&] {
            m_ledger.remove(e.rowid);
            m_model->show(LedgerFilter::all());
        }))
        return;
    m_rows.selectLast();
    // Only the expense page moves the selection; the income page stays on the last row.
    if (!income) {
        // The first remaining entry of the deleted one's date, when there is one.
        m_rows.run([&] {
            const QList<LedgerEntry> same = m_ledger.rows(LedgerFilter::onDate(e.tarih));
            if (!same.isEmpty())
                m_rows.selectEntry(same.first().rowid);
        });
    }
    // The boxes are emptied without moving focus.
    resetBoxes(false);
}

void LedgerPage::yeni()
{
    relist();
    // yeni and tumu both re-list and empty the boxes; only yeni moves focus to the item box.
    resetBoxes(true);
}

void LedgerPage::tumu()
{
    relist();
    resetBoxes(false);
}

// ---------------------------------------------------------------- items

void LedgerPage::adEkle()
{
    // The texts as Ledger::itemName and groupName return them are written back, so the boxes show
    // what will be stored.
    const QString n = Ledger::itemName(m_item->currentText());
    const QString g = Ledger::groupName(m_group->currentText());
    m_filling = true;
    m_item->setEditText(n);
    m_group->setEditText(g);
    m_filling = false;
    // Built once, because both the lookup below and a failed addItem show it.
    const QString exists = n + QStringLiteral(" adlı ") + word() + QStringLiteral(" adı kayıtlarınızda zaten var.") + kCr
        + kCr + QStringLiteral("Kayıtlarınızda olan bir ") + word()
        + QStringLiteral(" adını tekrar giremezsiniz. Eğer bilgiyi düzeltmek veya kayıtlı olan bir ") + word()
        + QStringLiteral(" adını bir ") + word()
        + QStringLiteral(" grubuna dahil etmek istiyorsanız lütfen DÜZELT komutunu kullanın.") + kCr + kCr
        + QStringLiteral("KAYIT GERÇEKLEŞMEDİ..");
    if (n.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen önce programa tanıtmak istediğiniz ") + word() + QStringLiteral(" adını girin.."),
                     kWarn, kError);
        m_item->setFocus();
        return;
    }
    try {
        if (m_ledger.item(n)) {
            PelkYardimci(QStringLiteral("Decline"), exists, kWarn, kError);
            return;
        }
    } catch (const db::DbError& e) {
        m_rows.dbFailed(e.numbered());
        return;
    }
    const QString question = kind().Words + QStringLiteral(" dosyasına ") + n + QStringLiteral(" adlı yeni bir ") + word()
        + QStringLiteral(" adı kaydedeceksiniz.") + kCr + QStringLiteral("İşleme devam etmek istiyor musunuz ?...");
    if (core::askQuestion(question, kConfirm) != core::Answer::Yes)
        return;
    // addItem's result is checked after the question. Any result other than Ok, or a database
    // error, shows the same already-exists message.
    ItemResult r = ItemResult::Exists;
    try {
        r = m_ledger.addItem(n, g);
    } catch (const db::DbError&) {
        r = ItemResult::Exists;
    }
    if (r != ItemResult::Ok) {
        PelkYardimci(QStringLiteral("Decline"), exists, kWarn, kError);
        return;
    }
    refillItems();
    m_filling = true;
    m_item->setEditText(n);
    m_group->setEditText(g);
    m_filling = false;
    QApplication::beep();
}

void LedgerPage::adDuzelt()
{
    if (!core::authorizeEdit())
        return;
    try {
        if (!m_ledger.hasItems()) {
            PelkYardimci(QStringLiteral("Decline"),
                         QStringLiteral("Programa tanıtılmış ") + word() + QStringLiteral(" adı yok."), kWarn,
                         QStringLiteral("Uyarı"));
            return;
        }
    } catch (const db::DbError& e) {
        m_rows.dbFailed(e.numbered());
        return;
    }
    // Only an item picked through itemChosen can be changed; a name that was only typed leaves
    // m_selectedItem empty.
    if (m_selectedItem.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen önce düzeltmek istediğiniz ") + word()
                         + QStringLiteral(" adını seçin ve gerekli değişikliği yapın.."),
                     kWarn, kError);
        return;
    }
    const QString newName = Ledger::itemName(m_item->currentText());
    const QString group = Ledger::groupName(m_group->currentText());
    if (newName.isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen önce düzeltmek istediğiniz ") + word() + QStringLiteral(" adını seçin.."),
                     kWarn, kError);
        return;
    }
    const QString oldName = m_selectedItem;
    const QString oldGroup = m_selectedGroup;
    // There are three cases: a new name (the group may change too), the same name with a new
    // group, and the same name with the group emptied. The same name and group is refused.
    const bool renamed = newName != oldName;
    if (!renamed && group == oldGroup) {
        PelkYardimci(QStringLiteral("Decline"),
                     Word() + QStringLiteral(" adında (veya ") + word()
                         + QStringLiteral(" grubunda) değişiklik yapmadınız..."),
                     kWarn, kError);
        return;
    }
    QString question;
    QString done;
    if (renamed) {
        question = oldName + QStringLiteral(" adlı ") + word() + QStringLiteral(" adını ") + newName
            + QStringLiteral(" adı ile değiştirmek istediğinize emin misiniz ?...") + kCr + kCr
            + QStringLiteral("Not :Bu işlem ile ") + kind().words + QStringLiteral(" dosyasında ") + oldName
            + QStringLiteral(" adını kullandığınız tüm kayıtlar ") + newName
            + QStringLiteral(" olarak değiştirilecektir...");
        done = oldName + QStringLiteral(" adlı ") + word() + QStringLiteral(" adı ") + newName
            + QStringLiteral(" olarak değiştirildi...");
    } else if (!group.isEmpty()) {
        question = oldName + QStringLiteral(" ") + word() + QStringLiteral(" adını ") + group + QStringLiteral(" ")
            + word() + QStringLiteral(" grubuna dahil etmek istediğinize emin misiniz ?...");
        done = oldName + QStringLiteral(" adlı ") + word() + QStringLiteral(" adı ") + group + QStringLiteral(" ") + word()
            + QStringLiteral(" grubuna dahil edildi...");
    } else {
        // The group box is empty here, so the texts name the old group the item leaves; for
        // example "Kira" with "Ev" emptied leaves "Ev".
        question = oldName + QStringLiteral(" ") + word() + QStringLiteral(" adını ") + oldGroup + QStringLiteral(" ")
            + word() + QStringLiteral(" grubundan çıkarmak istediğinize emin misiniz ?...");
        done = oldName + QStringLiteral(" adlı ") + word() + QStringLiteral(" adı ") + oldGroup + QStringLiteral(" ")
            + word() + QStringLiteral(" grubundan çıkarıldı...");
    }
    // Every entry of the item is rewritten: Enter answers "Hayır".
    if (core::askToDestroy(question, kConfirm) != core::Answer::Yes) {
        // On No, the old name is put back in the item box; the group box keeps what was typed.
        m_filling = true;
        m_item->setEditText(oldName);
        m_filling = false;
        return;
    }
    ItemResult r;
    {
        // The wait cursor is restored on both the error path and the normal path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            r = m_ledger.changeItem(oldName, newName, group);
        } catch (const db::DbError& e) {
            QApplication::restoreOverrideCursor();
            PelkYardimci(QStringLiteral("Decline"), e.description(), QStringLiteral("16"), kError);
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    // Missing means the picked name is no longer in the ledger, so the pick is dropped.
    if (r == ItemResult::Missing) {
        PelkYardimci(QStringLiteral("Decline"),
                     oldName + QStringLiteral(" adlı ") + word()
                         + QStringLiteral(" adı kayıtlarda olmadığı için değişiklik yapılmasına izin verilmiyor. Lütfen ")
                         + word() + QStringLiteral(" adını listeden seçip düzeltme işlemini tekrar deneyin."),
                     kWarn, QStringLiteral("Düzeltme hatası"));
        clearItem();
        return;
    }
    // Exists means the new name belongs to another item. The boxes stay as typed so the user can
    // change them.
    if (r == ItemResult::Exists) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Bu düzeltme işlemi ile önceden kaydettiğiniz bir ") + word()
                         + QStringLiteral(" adını, zaten kayıtlarda olan bir ") + word()
                         + QStringLiteral(" adı ile değiştirmeye çalışıyorsunuz.") + kCr + kCr + kind().Words
                         + QStringLiteral(" dosyasına aynı adı kullanarak sadece 1 kez ") + word()
                         + QStringLiteral(" adı kaydedebilirsiniz...") + kCr
                         + QStringLiteral("DÜZELTME İŞLEMİ İPTAL EDİLDİ..."),
                     kWarn, QStringLiteral("HATA !!!"));
        return;
    }
    // Any other result ends without a message.
    if (r != ItemResult::Ok)
        return;
    // The changed item becomes the picked one, so a further change starts from it.
    m_selectedItem = newName;
    m_selectedGroup = group;
    refillItems();
    relist();
    m_filling = true;
    m_item->setEditText(newName);
    m_group->setEditText(group);
    m_filling = false;
    PelkYardimci(QStringLiteral("Congratulate"), done, QStringLiteral("64"), kDone);
}

void LedgerPage::adSil()
{
    if (!core::authorizeDelete())
        return;
    // Unlike adDuzelt, the name comes from the box text, whether picked or typed.
    const QString n = Ledger::itemName(m_item->currentText());
    try {
        if (!m_ledger.hasItems()) {
            PelkYardimci(QStringLiteral("Decline"),
                         QStringLiteral("Programa tanıtılmış ") + word() + QStringLiteral(" adı yok."), kWarn,
                         QStringLiteral("Uyarı"));
            return;
        }
        // The checks run in this order: no items at all, an empty name, then an unknown name.
        if (n.isEmpty()) {
            PelkYardimci(QStringLiteral("Surprised"),
                         QStringLiteral("Lütfen önce silmek istediğiniz ") + word() + QStringLiteral(" adını seçin.."),
                         kWarn, kError);
            return;
        }
        if (!m_ledger.item(n)) {
            PelkYardimci(QStringLiteral("Decline"),
                         QStringLiteral("Kayıtlarınızda ") + n + QStringLiteral(" ") + word()
                             + QStringLiteral(" adı YOK !!!"),
                         kWarn, kError);
            return;
        }
    } catch (const db::DbError& e) {
        m_rows.dbFailed(e.numbered());
        return;
    }
    // Two confirmations; because || short-circuits, the second is asked only after a Yes to the
    // first.
    if (core::askToDestroy(n + QStringLiteral(" adlı ") + word() + QStringLiteral(" adını ve bu ") + word()
                              + QStringLiteral(" adını kullandığınız tüm kayıtları kalıcı olarak silmek istediğinize "
                                               "emin misiniz ?..."),
                          kConfirm)
            != core::Answer::Yes
        || core::askToDestroy(QStringLiteral("LÜTFEN İKİNCİ KEZ ONAYLAYIN...") + kCr + n + QStringLiteral(" adlı ")
                                 + word() + QStringLiteral(" adı ve bu ") + word()
                                 + QStringLiteral(" adını kullandığınız tüm kayıtlar TAMAMEN SİLİNSİN Mİ ?..."),
                             kConfirm)
            != core::Answer::Yes)
        return;
    try {
        m_ledger.deleteItem(n);
    } catch (const db::DbError& e) {
        PelkYardimci(QStringLiteral("Decline"), e.description(), QStringLiteral("16"), kError);
        return;
    }
    // clearItem runs before refillItems, so refillItems writes back empty texts instead of the
    // deleted name.
    clearItem();
    refillItems();
    relist();
    PelkYardimci(QStringLiteral("Congratulate"),
                 n + QStringLiteral(" adlı ") + word() + QStringLiteral(" adı ve bu ") + word()
                     + QStringLiteral(" adının kullanıldığı tüm kayıtlar tamamen silindi..."),
                 QStringLiteral("64"), kDone);
}

// ---------------------------------------------------------------- keys and mouse

bool LedgerPage::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    // m_item is checked because the filter is installed on the list before m_item is created.
    if (m_item && o == m_item->view() && t == QEvent::Show)
        m_typed = false;
    if (o == m_item && t == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Stepping through the list with the arrow keys also counts as a choice.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            m_typed = false;
    }
    // The date and amount captions act on release, while the description caption acts on press and
    // reads the button.
    if (o == m_dateCaption && t == QEvent::MouseButtonRelease) {
        tarihListele();
        return true;
    }
    if (o == m_amountCaption && t == QEvent::MouseButtonRelease) {
        listAmount();
        return true;
    }
    if (o == m_descriptionCaption && t == QEvent::MouseButtonPress) {
        listDescription(static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton);
        return true;
    }
    // For each rate box, focus-in stores the text and selects it all, and focus-out restores the
    // stored text if the box is left blank or "0". For example, a box holding 12,50 that is
    // emptied returns to 12,50. Enter restores the held rate.
    for (int i = 0; i < 3; ++i) {
        if (o != m_rate[i])
            continue;
        const double held[3] = {m_held.has, m_held.usd, m_held.dm};
        if (t == QEvent::FocusIn) {
            m_rateOnFocus[i] = m_rate[i]->text();
            // Queued so the selection happens after focus handling ends, where a click that gave
            // focus would otherwise clear it.
            QMetaObject::invokeMethod(m_rate[i], &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (t == QEvent::FocusOut) {
            if (!holdsValue(m_rate[i]->text()))
                m_rate[i]->setText(m_rateOnFocus[i]);
        } else if (t == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(e))) {
            m_rate[i]->setText(rateText(held[i]));
            // Enter is consumed here, so it never reaches the box.
            return true;
        }
    }
    // Only key presses continue past this point.
    if (t != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    const bool f2to4 = key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4;
    // Shift+F10 opens the sort menu at the point m_rows gives, as the keyboard form of the right
    // click.
    if (o == m_list && key == Qt::Key_F10 && (k->modifiers() & Qt::ShiftModifier)) {
        showSortMenu(m_rows.menuPoint());
        return true;
    }
    if (o == m_item) {
        // Enter in the item box or the group box adds the typed name as a new item; it does not
        // save an entry.
        if (isEnter(k)) {
            adEkle();
            return true;
        }
        if (key == Qt::Key_F5) {
            m_group->setFocus();
            return true;
        }
        if (f2to4) {
            m_rows.search(key, kind().itemField, m_item->currentText(), false);
            return true;
        }
    }
    if (o == m_group) {
        if (isEnter(k)) {
            adEkle();
            return true;
        }
        // The group box handles only F2 and F3.
        if (key == Qt::Key_F2 || key == Qt::Key_F3) {
            m_rows.search(key, kind().groupField, m_group->currentText(), false);
            return true;
        }
    }
    if (o == m_amount && (key == Qt::Key_F2 || key == Qt::Key_F3)) {
        m_rows.search(key, kind().amountField, m_amount->text(), true);
        return true;
    }
    if (o == m_description && f2to4) {
        m_rows.search(key, QStringLiteral("aciklama"), m_description->text(), false);
        return true;
    }
    if (o == m_date) {
        // Enter in the date box sets today's date.
        if (isEnter(k)) {
            m_date->setDate(today());
            return true;
        }
        if (key == Qt::Key_F2) {
            const LedgerEntry* cur = m_rows.current();
            const LedgerEntry from = cur ? *cur : LedgerEntry{};
            try {
                // Searches back among the entries of the shown date. The current entry is passed
                // as the starting point only when the list is sorted by date; otherwise nullptr is
                // passed.
                const auto found = m_ledger.previous(LedgerFilter::onDate(m_date->date()), m_model->sort(),
                                                     cur && m_model->sort() == LedgerSort::ByDate ? &from : nullptr);
                if (found) {
                    // The full list is re-read before the found entry is selected.
                    relist();
                    m_rows.selectEntry(found->rowid);
                } else {
                    // A beep means no earlier entry was found.
                    QApplication::beep();
                }
            } catch (const db::DbError& err) {
                m_rows.dbFailed(err.numbered());
            }
            return true;
        }
        if (key == Qt::Key_F3) {
            tarihListele();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::accounts
