/*
 * The sales page and the purchases page are one widget, and TradeKind::purchase picks captions,
 * object names, colours, profit formula and stock checks. Entry boxes take a date, stock code,
 * quantity, two unit values, total, note and a no-cash flag. Result labels show cost and profit
 * figures from karhesap or karhesap2. A TradeModel list sits underneath, and moving its current
 * row shows that entry in the boxes. Typing a code runs chooseCode, which fills description, group
 * and standard values from the stock code or a currency rate. Edits then recompute the total and
 * profit. Every database call goes through run, which reports a db::DbError and returns false.
 * m_filling marks the times the page writes its own boxes or moves its list, so change handlers
 * ignore those writes.
 */
#include "trade/gui/TradePage.h"

#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/Sounds.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/RecordListView.h"
#include "trade/gui/TradeModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace ajanda::trade {

using core::PelkYardimci;

namespace {

// Joins the parts of message texts onto new lines.
const QString kCr = QStringLiteral("\r");
const QString kEntryError = QStringLiteral("Bilgi giris hatası");
const QString kError = QStringLiteral("Hata");
const QString kConfirm = QStringLiteral("Onayla");
const QString kStockError = QStringLiteral("Stok hatası");
// Third argument of PelkYardimci: kWarn goes with entry mistakes, kStop with refused stock
// operations and database failures.
const QString kWarn = QStringLiteral("48");
const QString kStop = QStringLiteral("16");
// The note box is cut back to this length by its textChanged handler.
constexpr int kNoteLength = 255;
// Maximum length of the quantity and amount boxes; the '+' key in quantityKey also checks against
// it.
constexpr int kBoxLength = 19;

// Passed to search as an int. With Date the value is ignored and the date box is used.
enum SearchKind { Text, Number, Date };

bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Blank or "0" counts as no value, so a number search does not run on an untouched box.
bool holdsValue(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

QString money(const std::optional<double>& v)
{
    return v ? core::formatMoney(*v) : QString();
}

// Used for the currency profit labels in showEntry; cost and TL profit use money instead.
QString decimal(const std::optional<double>& v)
{
    return v ? core::formatDecimal(*v) : QString();
}

// A quantity with decimals as it is typed: digits and one decimal comma.
bool isTypedQuantity(const QString& text)
{
    // "12,5", "12,", ",5" and "" match; "1,2,3" and "1.5" do not. The static pattern is compiled
    // once.
    static const QRegularExpression re(QStringLiteral("^\\d*(,\\d*)?$"));
    return re.match(text).hasMatch();
}

// Holds the window's busy counter up for the length of an action.
class Busy {
public:
    // A null counter is allowed, for a page whose setBusyCounter was never called.
    explicit Busy(int* counter) : m_counter(counter)
    {
        if (m_counter)
            ++*m_counter;
    }
    ~Busy()
    {
        if (m_counter)
            --*m_counter;
    }
    // Not copyable, so one action never decrements the counter twice.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int* m_counter;
};

// Base is the palette role for the background of editable boxes.
void setBackground(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

} // namespace

TradePage::TradePage(const TradeKind& kind, QWidget* parent) : QWidget(parent), m_trade(kind)
{
    // The object name tells the two pages' widgets apart.
    setObjectName(kind.purchase ? QStringLiteral("alislar") : QStringLiteral("satislar"));
    // The model gets its own Trade built from m_trade, since TradeModel takes it by value.
    m_model = new TradeModel(m_trade, this);
    // Until setRates installs a lookup, every currency rate is 0, so chooseCode can call
    // m_currencyRate at any time.
    m_currencyRate = [](const QString&) { return 0.0; };
    // The boxes must exist before the date is set and the code list is filled.
    buildUi();
    m_date->setDate(core::Clock::today());
    refillCodes();
}

TradePage::~TradePage() = default;

QTableView* TradePage::list() const
{
    return m_list;
}

// Picks the sale or purchase object name by the page kind.
QString TradePage::name(const char* sale, const char* purchase) const
{
    return QString::fromLatin1(this->purchase() ? purchase : sale);
}

// ---------------------------------------------------------------- layout

void TradePage::buildUi()
{
    const bool buy = purchase();
    // Returns the sale or purchase field name as a C string for the Fields options.
    auto field = [this](const char* sale, const char* bought) {
        return purchase() ? bought : sale;
    };

    // Date and code.
    m_date = gui::dateBox(field("tarih", "xtarih"), buy ? QStringLiteral("Alış tarihi") : QStringLiteral("Satış tarihi"),
                          this);
    m_date->setToolTip(QStringLiteral("Enter: bugün, F2: bu tarihin önceki kaydını bul, F3: bu tarihi listele"));
    // Enter sets today; F2 and F3 search on the date (see eventFilter).
    m_date->installEventFilter(this);
    m_dateCaption = new QLabel(QStringLiteral("&Tarih :"), this);
    m_dateCaption->setObjectName(name("tarihEtiketi", "xtarihEtiketi"));
    m_dateCaption->setBuddy(m_date);
    m_dateCaption->setToolTip(QStringLiteral("Tıklayın: bu tarihin kayıtlarını listele"));
    // A click released on the caption lists the entries of the shown date.
    m_dateCaption->installEventFilter(this);

    m_code = new QComboBox(this);
    m_code->setEditable(true);
    // Typed codes are not added to the list; it is filled only by refillCodes.
    m_code->setInsertPolicy(QComboBox::NoInsert);
    m_code->setMinimumWidth(130);
    m_codeCaption = gui::labelledField(QStringLiteral("K&od :"), m_code,
                                       {.name = field("stokkodu", "stokkodu2"),
                                        .accessibleName = QStringLiteral("Stok kodu"),
                                        .toolTip = QStringLiteral("Stok kodu. F2: bul, F3: listele"),
                                        .maxLength = 20});
    m_codeCaption->installEventFilter(this);
    m_code->installEventFilter(this);
    // Keys and focus can reach either the combo or its line edit, so both are filtered, and
    // eventFilter treats them alike.
    m_code->lineEdit()->installEventFilter(this);
    // Every change of the code text looks the code up again and refills the boxes, except while
    // the page sets the text itself.
    connect(m_code, &QComboBox::editTextChanged, this, [this] {
        if (!m_filling)
            chooseCode(true);
    });

    m_cinsi = new QLineEdit(this);
    // Filled from the stock code, so the user cannot edit it. It still takes F2/F3/F4 searches
    // through the filter.
    m_cinsi->setReadOnly(true);
    m_cinsiCaption = gui::labelledField(QStringLiteral("Cinsi :"), m_cinsi,
                                        {.name = field("cinsi", "xcinsi"),
                                         .accessibleName = QStringLiteral("Cinsi"),
                                         .toolTip = QStringLiteral("Malın cinsi. F2: bul, F3: listele, F4: içerenleri listele"),
                                         .maxLength = 25});
    m_cinsiCaption->setToolTip(QStringLiteral("Sol tuş: bu cinsteki kayıtları, sağ tuş: bu cinsi içeren kayıtları listele"));
    m_cinsiCaption->installEventFilter(this);
    m_cinsi->installEventFilter(this);

    m_stock = new QLabel(this);
    m_stock->setObjectName(name("stok", "xstok"));
    m_stock->setAccessibleName(QStringLiteral("Stok durumu"));
    m_stock->setToolTip(QStringLiteral("Seçili koda ait son stok durumu"));
    m_stock->setAutoFillBackground(true);
    m_stock->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; padding: 2px; }"));
    m_stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stock->setMinimumWidth(90);

    // Read-only for the same reason as the description box; only F3 searches on it.
    m_group = new QLineEdit(this);
    m_group->setReadOnly(true);
    auto* groupCaption = gui::labelledField(QStringLiteral("Grup :"), m_group,
                                            {.name = field("grup1", "grup2"),
                                             .accessibleName = QStringLiteral("Stok grubu"),
                                             .toolTip = QStringLiteral("Stok grubu. F3: listele"),
                                             .maxLength = 10});
    m_group->installEventFilter(this);

    // Quantity, unit values, total.
    m_adet = new QLineEdit(this);
    m_adet->setAlignment(Qt::AlignRight);
    m_adetCaption = gui::labelledField(buy ? QStringLiteral("Mikta&r :") : QStringLiteral("Mikta&r:"), m_adet,
                                       {.name = field("adet", "xadet"),
                                        .accessibleName = QStringLiteral("Miktar"),
                                        .toolTip = QStringLiteral("Malın miktarı (Adet, kg,gr,metre gibi)"),
                                        .maxLength = kBoxLength});
    m_adetCaption->installEventFilter(this);
    m_adet->installEventFilter(this);
    // textEdited fires only on user typing, not on setText, so the page's own fills do not
    // re-enter quantityEdited.
    connect(m_adet, &QLineEdit::textEdited, this, &TradePage::quantityEdited);

    m_iscilik = new gui::AmountEdit(this);
    m_iscilik->setAlignment(Qt::AlignRight);
    m_iscilikCaption = gui::labelledField(
        buy ? QStringLiteral("Pi&yasa :") : QStringLiteral("&Birim alış:"), m_iscilik,
        {.name = field("iscilik", "iscilik2"),
         .accessibleName = buy ? QStringLiteral("Piyasa değeri") : QStringLiteral("Birim alış"),
         .toolTip = buy ? QStringLiteral("Aldığınız malın 1 birim piyasa değeri")
                        : QStringLiteral("Sattığınız malın 1 birim alış değeri"),
         .maxLength = kBoxLength});
    m_birim = new gui::AmountEdit(this);
    m_birim->setAlignment(Qt::AlignRight);
    m_birimCaption = gui::labelledField(
        buy ? QStringLiteral("&Birim alış :") : QStringLiteral("&Birim satış:"), m_birim,
        {.name = field("birim", "xbirim"),
         .accessibleName = buy ? QStringLiteral("Birim alış") : QStringLiteral("Birim satış"),
         .toolTip = buy ? QStringLiteral("Aldığınız malın 1 birimine ödediğiniz tutar")
                        : QStringLiteral("Sattığınız malın 1 birim satış değeri"),
         .maxLength = kBoxLength});
    m_tutar = new gui::AmountEdit(this);
    m_tutar->setAlignment(Qt::AlignRight);
    QFont bold = m_tutar->font();
    bold.setBold(true);
    m_tutar->setFont(bold);
    m_tutarCaption = gui::labelledField(
        QStringLiteral("T&utar :"), m_tutar,
        {.name = field("tutar", "xtutar"),
         .accessibleName = QStringLiteral("Tutar"),
         .toolTip = buy ? QStringLiteral("Toplam alış fiyatı (TL)") : QStringLiteral("Toplam satış fiyatı (TL)"),
         .maxLength = kBoxLength});
    // The total always holds at least "0"; emptyBoxes, the refused handler and editingFinished
    // keep it so.
    m_tutar->setText(QStringLiteral("0"));
    for (QLabel* c : {m_iscilikCaption, m_birimCaption, m_tutarCaption})
        c->installEventFilter(this);
    for (gui::AmountEdit* b : {m_iscilik, m_birim, m_tutar})
        b->installEventFilter(this);
    // Changing a unit value recomputes the total from quantity times unit. Typing the total
    // instead works the unit value back out.
    connect(m_iscilik, &QLineEdit::textEdited, this, &TradePage::recompute);
    connect(m_birim, &QLineEdit::textEdited, this, &TradePage::recompute);
    connect(m_tutar, &QLineEdit::textEdited, this, &TradePage::totalTyped);
    // A total that is not a number shows "0".
    connect(m_tutar, &gui::AmountEdit::refused, this, [this] { m_tutar->setText(QStringLiteral("0")); });
    // Leaving the total blank puts "0" back.
    connect(m_tutar, &QLineEdit::editingFinished, this, [this] {
        if (m_tutar->text().trimmed().isEmpty())
            m_tutar->setText(QStringLiteral("0"));
    });

    m_noCash = new QCheckBox(QStringLiteral("Kasa &hesaplarına yazma"), this);
    m_noCash->setObjectName(name("Check3", "Check5"));
    m_noCash->setAccessibleName(QStringLiteral("Kasa hesaplarına yazma"));
    m_noCash->setToolTip(QStringLiteral("Burayı işaretlerseniz, tutar kasa hesaplarına yazılmaz.  (mouse sağ tuşu "
                                        "ile=seçime uyan kayıtları listele)"));
    m_noCash->installEventFilter(this);
    connect(m_noCash, &QCheckBox::released, this, [] { gui::playSound(QStringLiteral("checked")); });

    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(name("aciklama", "xaciklama"));
    m_note->setAccessibleName(QStringLiteral("Açıklama"));
    m_note->setToolTip(
        QStringLiteral("Buraya dilediğiniz notu girebilirsiniz.(255 karakter) F5:tarih,F6:tarih+saat"));
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(48);
    m_note->installEventFilter(this);
    // Beyond 255 characters the text is cut back with a beep. The setPlainText fires textChanged
    // again, but then the size is within the limit and the handler returns.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_note->toPlainText();
        if (t.size() <= kNoteLength)
            return;
        QApplication::beep();
        m_note->setPlainText(t.left(kNoteLength));
        m_note->moveCursor(QTextCursor::End);
    });

    // Results.
    const char* resultNames[2][5] = {{"maliyet", "kartl", "karusd", "kardm", "kargr"},
                                     {"maliyet2", "kartl2", "karusd2", "kardm2", "kargr2"}};
    // Screen order of the five results: cost, profit in TL, $, DM and AL. input() hands them on in
    // another order.
    const QString resultCaptions[5] = {QStringLiteral("Maliyet :"), QStringLiteral("Kar TL  :"),
                                       QStringLiteral("Kar $    :"), QStringLiteral("Kar DM :"),
                                       QStringLiteral("Kar AL:")};
    const QString resultNamesLong[5] = {QStringLiteral("Maliyet"), QStringLiteral("Kar TL"), QStringLiteral("Kar dolar"),
                                        QStringLiteral("Kar DM"), QStringLiteral("Kar altın")};
    auto* results = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        m_result[i] = new QLabel(this);
        // The bool buy indexes the name table, so the purchases page gets the names with the "2"
        // suffix.
        m_result[i]->setObjectName(QString::fromLatin1(resultNames[buy][i]));
        m_result[i]->setAccessibleName(resultNamesLong[i]);
        m_result[i]->setFrameShape(QFrame::Panel);
        m_result[i]->setFrameShadow(QFrame::Sunken);
        m_result[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_result[i]->setMinimumWidth(90);
        auto* caption = new QLabel(resultCaptions[i], this);
        results->addWidget(caption, i, 0);
        results->addWidget(m_result[i], i, 1);
    }

    // Commands.
    auto button = [this](const QString& caption, const char* sale, const char* bought, const QString& tip) {
        return gui::commandButton(caption, name(sale, bought), this, tip);
    };
    m_kaydet = button(QStringLiteral("&Kaydet"), "kaydet", "kaydet2", QStringLiteral("Girilen bilgileri dosyaya kaydeder..."));
    m_duzelt = button(QStringLiteral("&Düzelt"), "duzelt", "duzelt2",
                      QStringLiteral("Kayıtta yapılan değişiklikleri dosyaya kaydeder..."));
    auto* sil = button(QStringLiteral("&Sil"), "sil", "sil2", QStringLiteral("Listede işaretli olan kaydı siler"));
    auto* rapor = button(QStringLiteral("R&apor"), "rapor", "rapor2", QStringLiteral("Rapor"));
    auto* yeni = button(QStringLiteral("&Yeni"), "yeni", "yeni2", QStringLiteral("Yeni kayıt için boş form yaratır"));
    auto* tumu = button(QStringLiteral("Tü&mü"), "tumu", "tumu2",
                        QStringLiteral("Filtrelemeyi iptal eder, tüm bilgileri listeler"));
    m_panel = button(QStringLiteral("&>>>>"), "goster", "goster2", QStringLiteral("Kurları göster/gizle"));
    // Enabled only when a reports window factory is registered.
    rapor->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    connect(rapor, &QPushButton::clicked, this, [] { gui::openReportsPage(5); });
    connect(m_panel, &QPushButton::clicked, this, &TradePage::panelRequested);
    connect(m_kaydet, &QPushButton::clicked, this, &TradePage::kaydet);
    connect(m_duzelt, &QPushButton::clicked, this, &TradePage::duzelt);
    connect(sil, &QPushButton::clicked, this, &TradePage::sil);
    connect(yeni, &QPushButton::clicked, this, &TradePage::yeni);
    connect(tumu, &QPushButton::clicked, this, &TradePage::tumu);

    // The list.
    m_list = new gui::RecordListView(name("liste", "liste2"),
                                     buy ? QStringLiteral("Alış kayıtları listesi") : QStringLiteral("Satış kayıtları listesi"),
                                     this);
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumHeight(160);
    m_list->setToolTip(QStringLiteral("Delete: seçili kaydı sil"));
    connect(m_list, &gui::RecordListView::deleteRequested, this, &TradePage::sil);
    // A new current row is shown in the boxes unless the page itself is moving the list.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (m_filling)
            return;
        if (const StockRow* r = m_model->rowAt(cur.row()))
            showEntry(*r);
    });

    // Arrangement: the entry boxes on the left, the results beside them,
    // the note and the check box under both, the commands, then the list.
    auto* entry = new QGridLayout;
    int row = 0;
    entry->addWidget(m_dateCaption, row, 0);
    entry->addWidget(m_date, row++, 1);
    entry->addWidget(m_codeCaption, row, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_stock);
    entry->addLayout(codeRow, row++, 1);
    entry->addWidget(m_cinsiCaption, row, 0);
    entry->addWidget(m_cinsi, row++, 1);
    entry->addWidget(groupCaption, row, 0);
    entry->addWidget(m_group, row++, 1);
    entry->addWidget(m_adetCaption, row, 0);
    entry->addWidget(m_adet, row++, 1);
    entry->addWidget(m_iscilikCaption, row, 0);
    entry->addWidget(m_iscilik, row++, 1);
    entry->addWidget(m_birimCaption, row, 0);
    entry->addWidget(m_birim, row++, 1);
    entry->addWidget(m_tutarCaption, row, 0);
    entry->addWidget(m_tutar, row++, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(results);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(entry, 1);
    top->addLayout(right);
    auto* commands = new QGridLayout;
    const QList<QPushButton*> order = {m_kaydet, m_duzelt, sil, rapor, yeni, tumu, m_panel};
    // Seven buttons in rows of four: row 0 holds kaydet, duzelt, sil and rapor; row 1 holds yeni,
    // tumu and the panel button.
    for (int i = 0; i < order.size(); ++i)
        commands->addWidget(order[i], i / 4, i % 4);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(top);
    root->addWidget(m_noCash);
    root->addWidget(m_note);
    root->addLayout(commands);
    root->addWidget(m_list, 1);

    const QList<QWidget*> tabs = {m_date,   m_code,  m_cinsi,  m_group, m_adet, m_iscilik, m_birim, m_tutar,
                                  m_noCash, m_note,  m_kaydet, m_duzelt, sil,   rapor,     yeni,    tumu,
                                  m_panel,  m_list};
    // Each widget's tab successor is the next one in the list.
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);

    if (buy) {
        // The entry boxes of the purchases page are cyan.
        for (QWidget* w : std::initializer_list<QWidget*>{m_code, m_adet, m_iscilik, m_birim, m_tutar, m_note})
            setBackground(w, Qt::cyan);
    }
    // The read-only boxes are grey on both pages.
    for (QLineEdit* grey : {m_cinsi, m_group})
        setBackground(grey, QColor(Qt::lightGray));
}

// ---------------------------------------------------------------- boxes

void TradePage::setRates(const ProfitRates& profit, const std::function<double(const QString&)>& currencyRate)
{
    // A null lookup is replaced by one that returns 0, so m_currencyRate is always callable.
    m_rates = profit;
    m_currencyRate = currencyRate ? currencyRate : [](const QString&) { return 0.0; };
}

void TradePage::currencyRateEdited(const QString& code, double rate)
{
    // Without a code, chooseCode(true) refreshes the page and nothing else is done.
    if (!hasCode()) {
        chooseCode(true);
        return;
    }
    // Only the shown currency takes the new rate: purchases put it in both unit boxes, sales only
    // in the unit purchase box.
    if (shownCode() == code) {
        // The old flag is saved and restored, so this can run inside another fill without ending
        // it early.
        const bool was = m_filling;
        m_filling = true;
        m_iscilik->setText(core::formatMoney(rate));
        if (purchase())
            m_birim->setText(core::formatMoney(rate));
        m_filling = was;
    }
    // Profit is redrawn with the rates as they now stand, whether or not the shown code was the
    // edited currency.
    showProfit();
}

void TradePage::focusFirst()
{
    m_code->setFocus();
}

QString TradePage::shownCode() const
{
    // Normalised through StockLedger::codeKey, the same key the code search uses.
    return StockLedger::codeKey(m_code->currentText());
}

void TradePage::emptyBoxes()
{
    m_cinsi->clear();
    m_group->clear();
    m_adet->clear();
    m_note->clear();
    m_iscilik->clear();
    m_birim->clear();
    for (QLabel* l : m_result)
        l->clear();
    // The total is reset to "0", not cleared. Date and the no-cash box are left as they are.
    m_tutar->setText(QStringLiteral("0"));
}

void TradePage::chooseCode(bool fill)
{
    std::optional<StockCode> c;
    // A failed lookup was already reported by run; the boxes are left untouched.
    if (!run([&] { c = m_trade.stock().code(m_code->currentText()); }))
        return;
    // An unknown code empties the stock label, and with fill also the boxes. m_fromRates becomes
    // true, so the quantity is then taken as whole units.
    if (!c) {
        m_stock->clear();
        if (fill) {
            const bool was = m_filling;
            m_filling = true;
            emptyBoxes();
            m_filling = was;
        }
        m_fromRates = true;
        return;
    }
    m_stock->setText(formatQuantity(c->stok));
    if (!fill) {
        // A row being shown: the code's own description and group.
        m_fromRates = c->isCurrency() && !c->al;
        return;
    }
    const bool was = m_filling;
    m_filling = true;
    emptyBoxes();
    m_cinsi->setText(c->cinsi);
    m_group->setText(c->grup);
    // The rate is asked for only for currency codes.
    const double rate = c->isCurrency() ? m_currencyRate(c->stokkodu) : 0;
    m_fromRates = false;
    // A stored standard value wins. A missing one gives empty text for goods, and for a currency
    // gives the rate and marks m_fromRates. For example, on the sales page a currency with no
    // purchase value and a sale value of 5 gets the rate as unit purchase and 5 as unit sale.
    auto standard = [&](const std::optional<double>& v) -> QString {
        if (v)
            return core::formatMoney(*v);
        if (!c->isCurrency())
            return {};
        m_fromRates = true;
        return core::formatMoney(rate);
    };
    // On the purchases page both unit boxes start from the standard purchase value.
    if (purchase()) {
        m_iscilik->setText(standard(c->al));
        m_birim->setText(standard(c->al));
    } else {
        m_iscilik->setText(standard(c->al));
        m_birim->setText(standard(c->sat));
    }
    m_adet->setText(c->miktar ? formatQuantity(*c->miktar) : QString());
    m_filling = was;
    // Called after the flag is restored, otherwise recompute would return at once. Inside an outer
    // fill it still returns early.
    recompute();
}

void TradePage::recompute()
{
    if (m_filling)
        return;
    // The total is rebuilt from the quantity and unit texts by tutarhesap.
    m_tutar->setText(tutarhesap(m_adet->text(), m_birim->text()));
    showProfit();
}

void TradePage::totalTyped()
{
    if (m_filling)
        return;
    // When unitFromTotal gives no value, the unit box is left as it is.
    if (const auto unit = unitFromTotal(m_tutar->text(), m_adet->text()))
        m_birim->setText(*unit);
    showProfit();
}

void TradePage::showProfit()
{
    // A blank total becomes "0" and is selected if focused, so the next keystroke replaces it.
    if (m_tutar->text().trimmed().isEmpty()) {
        m_tutar->setText(QStringLiteral("0"));
        if (m_tutar->hasFocus())
            m_tutar->selectAll();
    }
    // Purchases use karhesap2 on quantity, market value and unit purchase. Sales use karhesap on
    // total, quantity and unit purchase. Both use m_rates.
    const Profit p = purchase() ? karhesap2(m_adet->text(), m_iscilik->text(), m_birim->text(), m_rates)
                                : karhesap(m_tutar->text(), m_adet->text(), m_iscilik->text(), m_rates);
    const QString texts[5] = {p.maliyet, p.kartl, p.karusd, p.kardm, p.kargr};
    for (int i = 0; i < 5; ++i)
        m_result[i]->setText(texts[i]);
}

void TradePage::quantityEdited(const QString& text)
{
    // An emptied box only recomputes.
    if (text.isEmpty()) {
        recompute();
        return;
    }
    if (m_fromRates) {
        // A currency priced from the rates: whole units, as an amount.
        if (!gui::AmountEdit::isTypedAmount(text) || !gui::AmountEdit::regroup(m_adet)) {
            QApplication::beep();
            m_adet->clear();
        }
    } else {
        QString t = text;
        // For example, a lone "." becomes "0,", and "12,," becomes "12,". "1,2,3" fails the
        // pattern and is cleared with a beep.
        if (t == QLatin1String(".") || t == QLatin1String(","))
            t = QStringLiteral("0,");
        t.replace(QStringLiteral(",,"), QStringLiteral(","));
        if (!isTypedQuantity(t)) {
            QApplication::beep();
            t.clear();
        }
        // The text is rewritten only when it changed, so normal typing keeps its cursor.
        if (t != text)
            m_adet->setText(t);
    }
    recompute();
}

// Called from eventFilter before the box sees the key. handled true means the key is swallowed.
void TradePage::quantityKey(QKeyEvent* k, bool* handled)
{
    const QString t = k->text();
    *handled = false;
    if (m_fromRates) {
        // Currency quantities take no decimals, so a separator key clears the box.
        if (t == QLatin1String(",") || t == QLatin1String(".")) {
            QApplication::beep();
            m_adet->clear();
            recompute();
            *handled = true;
        } else if (t == QLatin1String("+")) {
            // '+' appends three zeros, so "12" becomes 12000 grouped. A result longer than
            // maxLength (kBoxLength, 19) beeps instead.
            const QString s = gui::AmountEdit::grouped(m_adet->text() + QStringLiteral("000"));
            if (s.size() <= m_adet->maxLength())
                m_adet->setText(s);
            else
                QApplication::beep();
            recompute();
            *handled = true;
        }
        return;
    }
    // The decimal keys (keypad point, '/', '\', '.', ',') put the decimal
    // separator at the end, once.
    const bool decimalKey = t == QLatin1String(".") || t == QLatin1String(",") || t == QLatin1String("/")
        || t == QLatin1String("\\") || (k->key() == Qt::Key_Period && (k->modifiers() & Qt::KeypadModifier));
    // Other keys fall through to the box unchanged.
    if (!decimalKey)
        return;
    *handled = true;
    QString s = m_adet->text();
    // A second separator only beeps; the box keeps one comma.
    if (s.contains(QLatin1Char(','))) {
        QApplication::beep();
        return;
    }
    // Empty gives "0,", and "12" gives "12,". The cursor goes to the end so the decimals follow.
    m_adet->setText(s.isEmpty() ? QStringLiteral("0,") : s + QLatin1Char(','));
    m_adet->end(false);
}

// ---------------------------------------------------------------- showing

void TradePage::showEntry(const StockRow& r)
{
    const bool was = m_filling;
    // With the flag set, the code text change and the list do not trigger a refill.
    // chooseCode(false) only updates the stock label and m_fromRates.
    m_filling = true;
    m_date->setDate(r.tarih);
    m_code->setEditText(r.stokkodu);
    chooseCode(false);
    m_cinsi->setText(r.cinsi.value_or(QString()));
    m_group->setText(r.grup.value_or(QString()));
    m_adet->setText(r.adet ? formatQuantity(*r.adet) : QString());
    m_tutar->setText(core::formatMoney(r.tutar.value_or(0)));
    m_note->setPlainText(r.aciklama.value_or(QString()));
    m_iscilik->setText(money(r.iscilik));
    m_birim->setText(money(r.birim));
    // Results show the stored values of the entry, not a new calculation.
    m_result[0]->setText(money(r.maliyet));
    m_result[1]->setText(money(r.kartl));
    m_result[2]->setText(decimal(r.karusd));
    m_result[3]->setText(decimal(r.kardm));
    m_result[4]->setText(decimal(r.kargr));
    // The box is ticked only for a stored kasa of "1".
    m_noCash->setChecked(r.kasa && *r.kasa == QLatin1String("1"));
    m_filling = was;
}

const StockRow* TradePage::currentEntry() const
{
    // With no current index the row is -1; callers treat a null result as no entry.
    return m_model->rowAt(m_list->currentIndex().row());
}

void TradePage::selectRow(int row)
{
    // The entry is shown only when the row could be selected.
    if (m_list->selectRecord(row))
        showEntry(*m_model->rowAt(row));
}

void TradePage::selectLast()
{
    // On an empty model this asks for row -1.
    selectRow(m_model->rowCount() - 1);
}

void TradePage::selectEntry(qint64 rowid)
{
    // ensureLoaded gives the row of the entry, or a negative value when it cannot be found; the
    // last row is then chosen.
    const int at = m_model->ensureLoaded(rowid);
    if (at >= 0)
        selectRow(at);
    else
        selectLast();
}

void TradePage::relist()
{
    // On failure the list and the selection stay as they were.
    if (!run([&] { m_model->show(TradeFilter::all()); }))
        return;
    selectLast();
}

void TradePage::refillCodes()
{
    // The typed text is put back after clear() and addItems. The flag keeps these changes from
    // running chooseCode.
    const QString typed = m_code->currentText();
    QStringList codes;
    if (!run([&] {
            for (const StockCode& c : m_trade.stock().codes())
                codes << c.stokkodu;
        }))
        return;
    const bool was = m_filling;
    m_filling = true;
    m_code->clear();
    m_code->addItems(codes);
    m_code->setEditText(typed);
    m_filling = was;
}

void TradePage::codeChanged()
{
    chooseCode(true);
}

void TradePage::clearPage()
{
    m_date->setDate(core::Clock::today());
    m_code->setEditText(QString()); // clears the page
    // With the empty code, chooseCode(true) empties the boxes and the stock label.
    chooseCode(true);
    m_note->clear();
    m_noCash->setChecked(false);
}

// ---------------------------------------------------------------- searching

bool TradePage::listBy(const TradeFilter& f, bool dateLabel)
{
    // DbErrors from isEmpty, any and show all land in the catch. An empty table or a filter
    // without matches shows a message, goes back to the full list and returns false.
    try {
        if (m_trade.isEmpty()) {
            core::showNoRecordMessage();
            relist();
            return false;
        }
        if (!m_trade.any(f)) {
            // The date caption on the purchases page gets its own not-found message; every other
            // case gets the common one.
            if (dateLabel && purchase())
                PelkYardimci(QStringLiteral("Decline"),
                             core::formatDate(m_date->date()) + QStringLiteral(" tarihi bulunamadı..."), kWarn,
                             QStringLiteral("Bilgi yok"));
            else
                core::showNoRecordMessage();
            relist();
            return false;
        }
        m_model->show(f);
    } catch (const db::DbError& e) {
        dbFailed(e.numbered());
        return false;
    }
    // On success the last row is current and the list gets focus.
    selectLast();
    m_list->setFocus();
    return true;
}

void TradePage::search(int key, const QString& field, const QString& value, int kind)
{
    TradeFilter f;
    // A date search always uses the date box, whatever the value.
    if (kind == Date) {
        f = TradeFilter::onDate(m_date->date());
    } else {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        if (kind == Number) {
            // Not while the box is empty or "0"; a shown "1.500" is 1500.
            const auto n = boxNumber(v);
            if (!holdsValue(v) || !n || *n == 0)
                return;
            f = TradeFilter::numberIs(field, *n);
        } else if (key == Qt::Key_F4) {
            f = TradeFilter::textContains(field, v);
        } else {
            f = TradeFilter::textIs(field, field == QLatin1String("stokkodu") ? StockLedger::codeKey(v) : v);
        }
    }
    // F3, F4 and the caption clicks list every match; only F2 steps back through them.
    if (key != Qt::Key_F2) {
        listBy(f);
        return;
    }
    // F2: backwards from the current entry of the list as it is shown.
    try {
        const StockRow* cur = currentEntry();
        const StockRow from = cur ? *cur : StockRow{};
        // The model's filter and the new one are joined with AND, and their params concatenated in
        // placeholder order. F2 therefore stays within what is listed; for example, with one date
        // listed, F2 on the code finds the previous entry of that code on that date.
        const TradeFilter g{QStringLiteral("(%1) AND (%2)").arg(m_model->filter().where, f.where),
                            m_model->filter().params + f.params};
        // The search starts before the current row, or from the end when none is current. No match
        // just beeps.
        const auto found = m_trade.previous(g, cur ? &from : nullptr);
        if (!found) {
            QApplication::beep();
            return;
        }
        selectEntry(found->rowid);
    } catch (const db::DbError& e) {
        dbFailed(e.numbered());
    }
}

void TradePage::searchBox(QObject* box, int key)
{
    // Code, number and date boxes react only to F2 and F3. Description and note also take F4.
    // Group takes only F3.
    const bool f2or3 = key == Qt::Key_F2 || key == Qt::Key_F3;
    if ((box == m_code || box == m_code->lineEdit()) && f2or3)
        search(key, QStringLiteral("stokkodu"), m_code->currentText(), Text);
    else if (box == m_cinsi)
        search(key, QStringLiteral("cinsi"), m_cinsi->text(), Text);
    else if (box == m_adet && f2or3)
        search(key, QStringLiteral("adet"), m_adet->text(), Number);
    else if (box == m_iscilik && f2or3)
        search(key, QStringLiteral("iscilik"), m_iscilik->text(), Number);
    else if (box == m_birim && f2or3)
        search(key, QStringLiteral("birim"), m_birim->text(), Number);
    else if (box == m_tutar && f2or3)
        search(key, QStringLiteral("tutar"), m_tutar->text(), Number);
    else if (box == m_note)
        search(key, QStringLiteral("aciklama"), m_note->toPlainText(), Text);
    else if (box == m_group && key == Qt::Key_F3)
        search(key, QStringLiteral("grup"), m_group->text(), Text);
    else if (box == m_date && f2or3)
        search(key, QStringLiteral("tarih"), {}, Date);
}

// ---------------------------------------------------------------- entries

TradeInput TradePage::input() const
{
    TradeInput in;
    in.tarih = m_date->date();
    in.code = m_code->currentText();
    in.adet = m_adet->text();
    in.tutar = m_tutar->text();
    in.iscilik = m_iscilik->text();
    in.birim = m_birim->text();
    in.aciklama = m_note->toPlainText();
    in.noCash = m_noCash->isChecked();
    // The profit is built from labels 0, 1, 4, 2 and 3. AL profit goes third, ahead of $ and DM,
    // unlike the order on screen.
    in.profit = {m_result[0]->text(), m_result[1]->text(), m_result[4]->text(), m_result[2]->text(),
                 m_result[3]->text()};
    return in;
}

bool TradePage::run(const std::function<void()>& action)
{
    // A TypeConversion error is reported as a wrong entry; any other error goes to dbFailed with
    // its number. In either case run returns false and the caller stops.
    return gui::ActionRunner([this](const db::DbError& e) {
               if (e.number() == db::TypeConversion)
                   storeFailed();
               else
                   dbFailed(e.numbered());
           })
        .run(action);
}

void TradePage::dbFailed(const QString& what)
{
    // The error is logged before the message box is shown.
    qWarning("trade: %s", qPrintable(what));
    PelkYardimci(QStringLiteral("Decline"),
                 QStringLiteral("Alış ve satış kayıtlarına şu anda ulaşılamıyor. İşlem yapılmadı; lütfen daha sonra "
                                "yeniden deneyin...")
                     + kCr + what,
                 kStop, kError);
}

void TradePage::storeFailed()
{
    PelkYardimci(QStringLiteral("Surprised"),
                 QStringLiteral("Hatalı işlem !!!...") + kCr
                     + QStringLiteral("Bilgileri değiştirirken hatalı işlem yapmış olabilirsiniz. "),
                 kWarn, kError);
}

// Yes sets the total to "0" and returns true. No puts focus on the total and returns false.
bool TradePage::askZeroAmount()
{
    const QString head = purchase()
        ? QStringLiteral("Aldığınız mal için ödediğiniz rakamı tutar kutucuğuna girmediniz.Dilerseniz bu kutucuğu boş "
                         "bırakabilirsiniz. Ancak kasa hesaplarınızın sağlıklı olması açısından bu kutucuğu boş "
                         "bırakmamanızı öneririz.\r")
        : QStringLiteral("Satış tutarını girmediniz.\r\r");
    const QString text = head + QStringLiteral("Tutar kutucuğu boş bırakılsın mı ?...");
    if (core::askQuestion(text, kConfirm) == core::Answer::Yes) {
        m_tutar->setText(QStringLiteral("0"));
        return true;
    }
    m_tutar->setFocus();
    return false;
}

bool TradePage::askLoss()
{
    const QString text = (purchase() ? QStringLiteral("Bu alıştan zarar ediyorsunuz...")
                                     : QStringLiteral("Bu satıştan zarar ediyorsunuz..."))
        + kCr + QStringLiteral("Yine de bu kaydı girmek istiyor musunuz ?...");
    return core::askQuestion(text, kConfirm) == core::Answer::Yes;
}

void TradePage::afterChange()
{
    Q_EMIT entriesChanged();
}

void TradePage::kaydet()
{
    // Holds the busy counter for the whole action, including its dialogs.
    const Busy busy(m_busy);
    core::YardimciStop();
    // A date the user does not confirm sends focus back to the date box.
    if (!core::confirmEntryDate(core::formatDate(m_date->date()))) {
        m_date->setFocus();
        return;
    }
    // The code is read once, for use in the messages below.
    const QString code = shownCode();
    TradeInput in = input();
    TradeProblem p = TradeProblem::None;
    // checkEntry problems are handled in this order: NoCode, UnknownCode, then NoQuantity.
    if (!run([&] { p = m_trade.checkEntry(in); }))
        return;
    if (p == TradeProblem::NoCode) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Stok kodunu girmediniz."), kWarn, kEntryError);
        m_code->setFocus();
        return;
    }
    if (p == TradeProblem::UnknownCode) {
        PelkYardimci(purchase() ? QStringLiteral("Decline") : QStringLiteral("Surprised"),
                     code
                         + (purchase() ? QStringLiteral(" stok kodu programa tanıtılmadığı için işlem yapmanıza izin "
                                                        "verilmiyor. Lütfen geçerli bir kod girin veya listeden seçin... ")
                                       : QStringLiteral(" kodlu mal programa tanıtılmadığı için işlem yapmanıza izin "
                                                        "verilmiyor. Lütfen geçerli bir kod girin veya listeden seçin... ")),
                     kWarn, kError);
        // Clearing the code also empties the boxes through editTextChanged.
        m_code->setEditText(QString());
        m_code->setFocus();
        return;
    }
    if (p == TradeProblem::NoQuantity) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen miktar kutucuğunu boş bırakmayın veya geçerli değer girin..."), kWarn,
                     kEntryError);
        m_adet->setFocus();
        return;
    }
    // A zero or unparsable total must be confirmed. in.tutar is overwritten because the input was
    // read before the question.
    if (boxNumber(m_tutar->text()).value_or(0) == 0) {
        if (!askZeroAmount())
            return;
        in.tutar = QStringLiteral("0");
    }
    // Stock is checked only for sales: none at all, or less than the quantity, with s.stock as the
    // quantity held.
    if (!purchase()) {
        TradeResult s;
        if (!run([&] { s = m_trade.checkStock(in); }))
            return;
        if (s.problem == TradeProblem::NoStock) {
            PelkYardimci(QStringLiteral("Decline"),
                         QStringLiteral("Stoklarınızda ") + code
                             + QStringLiteral(" kodlu maldan yok. Stoklarınızda olmayan bir malın satışını yapamazsınız..."),
                         kStop, kStockError);
            return;
        }
        if (s.problem == TradeProblem::BeyondStock) {
            PelkYardimci(QStringLiteral("Surprised"),
                         QStringLiteral("Stoklarınızda ") + code + QStringLiteral(" kodlu maldan ")
                             + formatQuantity(s.stock) + QStringLiteral(" birim var. Ancak siz ") + m_adet->text().trimmed()
                             + QStringLiteral(" birim çıkış yapmaya çalışıyorsunuz.  Stoklarınızda yer alan değerden "
                                              "fazla satış yapmanıza izin verilmiyor..."),
                         kStop, kStockError);
            return;
        }
    }
    // The loss check uses the profit texts taken from the result labels.
    if (Trade::isLoss(in.profit) && !askLoss())
        return;
    TradeResult r;
    // The wait cursor is restored on every path, since run catches the database errors.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = run([&] { r = m_trade.save(in); });
    QApplication::restoreOverrideCursor();
    if (!done)
        return;
    if (r.problem == TradeProblem::TooLarge) {
        storeFailed();
        return;
    }
    if (!r.ok()) {
        // Someone else changed the stock between the checks and the save.
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Stoklarınızda ") + code + QStringLiteral(" kodlu maldan ") + formatQuantity(r.stock)
                         + QStringLiteral(" birim var. Ancak siz ") + m_adet->text().trimmed()
                         + QStringLiteral(" birim çıkış yapmaya çalışıyorsunuz.  Stoklarınızda yer alan değerden fazla "
                                          "satış yapmanıza izin verilmiyor..."),
                     kStop, kStockError);
        return;
    }
    // After a save the full list shows with its last row. Clearing the code empties the boxes,
    // while the date and the no-cash box stay for the next entry.
    relist();
    afterChange();
    m_code->setEditText(QString()); // clears the page
    m_note->clear();
    QApplication::beep();
    // Focus moves only when the page is visible.
    if (isVisible())
        focusFirst();
}

void TradePage::duzelt()
{
    const Busy busy(m_busy);
    core::YardimciStop();
    const StockRow* cur = currentEntry();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // Kept by value so it stays usable after the model reloads below.
    const StockRow stored = *cur;
    if (!core::authorizeEdit())
        return;
    const QString code = shownCode();
    TradeInput in = input();
    TradeProblem p = TradeProblem::None;
    TradeResult c;
    if (!run([&] {
            // Both checks run in one call. Missing, meaning the entry is gone, is handled before
            // any entry problem.
            p = m_trade.checkEntry(in);
            c = m_trade.checkChange(stored.rowid, in);
        }))
        return;
    if (c.problem == TradeProblem::Missing) {
        core::showNoRecordMessage();
        relist();
        return;
    }
    if (p == TradeProblem::NoCode) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Stok kodunu girmediniz."), kWarn, kEntryError);
        m_code->setFocus();
        return;
    }
    if (p == TradeProblem::UnknownCode) {
        PelkYardimci(purchase() ? QStringLiteral("Decline") : QStringLiteral("Surprised"),
                     code
                         + (purchase() ? QStringLiteral(" stok kodu programa tanıtılmadığı için işlem yapmanıza izin "
                                                        "verilmiyor. Lütfen geçerli bir kod girin veya listeden seçin... ")
                                       : QStringLiteral(" kodlu mal programa tanıtılmadığı için işlem yapmanıza izin "
                                                        "verilmiyor. Lütfen geçerli bir kod girin veya listeden seçin... ")),
                     kWarn, kError);
        // Unlike kaydet, focus is not moved here.
        m_code->setEditText(QString());
        return;
    }
    if (c.problem == TradeProblem::CodeChanged) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen stok kodunu değiştirmeyin...") + kCr + QStringLiteral("Önceki kayıtta ")
                         + stored.stokkodu
                         + (purchase() ? QStringLiteral(" kodunu kullandınız ve bunu ")
                                       : QStringLiteral(" stok kodunu kullandınız ve bunu "))
                         + code
                         + QStringLiteral(" ile değiştirmek istiyorsunuz. Stoklarınızın tutarlılığı açısından bu işlemi "
                                          "yapmanıza izin verilmiyor. Dilerseniz bu kaydı silip yeni bir kayıt "
                                          "girebilirsiniz..."),
                     kWarn, QStringLiteral("Stok kodu hatası"));
        // The code of an entry cannot change, so the stored entry is shown back in the boxes.
        showEntry(stored);
        return;
    }
    if (p == TradeProblem::NoQuantity) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen miktar kutucuğunu boş bırakmayın veya geçerli değer girin..."), kWarn,
                     kEntryError);
        m_adet->setFocus();
        return;
    }
    if (boxNumber(m_tutar->text()).value_or(0) == 0) {
        if (!askZeroAmount())
            return;
        in.tutar = QStringLiteral("0");
    }
    if (Trade::isLoss(in.profit) && !askLoss())
        return;
    // Used both for the check before the correction and for the same refusal coming back from
    // correct.
    auto refuseChange = [&] {
        PelkYardimci(QStringLiteral("Surprised"),
                     purchase() ? QStringLiteral("Yapacağınız bu düzeltme işlemi ile ") + code
                             + QStringLiteral(" kodlu malın stok mevcudunun negatif değere düşmesine neden "
                                              "olacağınızdan düzeltme işlemine devam edilmiyor...Lütfen hesaplarınızı "
                                              "kontrol edin...")
                                : QStringLiteral("Gerçekleştirmeye çalıştığınız bu düzeltme işlemi ile ") + code
                             + QStringLiteral(" kodlu malın stok mevcudu negatif değere düşeceğinden DÜZELTME İŞLEMİ "
                                              "İPTAL EDİLDİ..."),
                     kStop, kStockError);
    };
    if (c.problem == TradeProblem::ChangeBelowZero) {
        refuseChange();
        return;
    }
    TradeResult r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = run([&] { r = m_trade.correct(stored.rowid, in); });
    QApplication::restoreOverrideCursor();
    if (!done)
        return;
    // Problems other than TooLarge and ChangeBelowZero are treated as a vanished entry.
    switch (r.problem) {
    case TradeProblem::None:
        break;
    case TradeProblem::TooLarge:
        storeFailed();
        return;
    case TradeProblem::ChangeBelowZero:
        refuseChange();
        return;
    default:
        core::showNoRecordMessage();
        relist();
        return;
    }
    // The reload keeps the filter. The corrected entry is selected quietly, so the boxes keep what
    // the user typed, and the stock label takes the new stock from the result.
    if (!run([&] { m_model->reload(); }))
        return;
    const bool was = m_filling;
    m_filling = true;
    const int at = m_model->ensureLoaded(stored.rowid);
    if (at >= 0)
        m_list->selectRecord(at);
    m_filling = was;
    m_stock->setText(formatQuantity(r.stock));
    afterChange();
    QApplication::beep();
}

void TradePage::sil()
{
    const Busy busy(m_busy);
    core::YardimciStop();
    // Authorisation is asked before anything else, even before there is a current entry.
    if (!core::authorizeDelete())
        return;
    const StockRow* cur = currentEntry();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    const StockRow e = *cur;
    // The boxes show the entry about to be deleted.
    showEntry(e);
    TradeResult c;
    // Checked once before the confirmation and again by remove itself, which can still refuse.
    if (!run([&] { c = m_trade.checkRemove(e.rowid); }))
        return;
    if (c.problem == TradeProblem::DeleteBelowZero) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Bu silme işlemi ile ") + e.stokkodu
                         + QStringLiteral(" kodlu malın değeri negatif değere düşeceğinden silme işleminine devam "
                                          "edilmiyor...Lütfen hesaplarınızı kontrol edin..."),
                     kStop, kStockError);
        return;
    }
    const QString text = QStringLiteral("Tarih..........: ") + core::formatDate(e.tarih) + kCr
        + QStringLiteral("Stok kodu.: ") + e.stokkodu + kCr + QStringLiteral("Cinsi..........: ")
        + e.cinsi.value_or(QString()) + kCr + QStringLiteral("Miktar.........:") + QStringLiteral(" ")
        + (e.adet ? formatQuantity(*e.adet) : QString()) + kCr + QStringLiteral("Tutar.........: ")
        + core::formatMoney(e.tutar.value_or(0)) + kCr + kCr
        + (purchase() ? QStringLiteral("Bu mal alış kaydını TAMAMEN silmek istediğinize emin misiniz ?...")
                      : QStringLiteral("Bu mal satış kaydını TAMAMEN silmek istediğinize emin misiniz ?..."));
    if (core::askToDestroy(text, QStringLiteral("Kayıt silmeyi onayla")) != core::Answer::Yes)
        return;
    TradeResult r;
    if (!run([&] { r = m_trade.remove(e.rowid); }))
        return;
    if (r.problem == TradeProblem::DeleteBelowZero) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Bu silme işlemi ile ") + e.stokkodu
                         + QStringLiteral(" kodlu malın değeri negatif değere düşeceğinden silme işleminine devam "
                                          "edilmiyor...Lütfen hesaplarınızı kontrol edin..."),
                     kStop, kStockError);
        return;
    }
    // The full list, at the first remaining entry of the deleted one's date
    // (the last entry when there is none), the boxes empty.
    std::optional<StockRow> same;
    if (!run([&] {
            m_model->show(TradeFilter::all());
            same = m_trade.firstOfDate(e.tarih);
        }))
        return;
    const bool was = m_filling;
    m_filling = true;
    // Selected quietly, so the boxes are not refilled before clearPage empties them.
    const int at = same ? m_model->ensureLoaded(same->rowid) : -1;
    m_list->selectRecord(at >= 0 ? at : m_model->rowCount() - 1);
    m_filling = was;
    clearPage();
    afterChange();
}

void TradePage::yeni()
{
    core::YardimciStop();
    // The last row is selected with the flag set, so the emptied boxes stay empty.
    clearPage();
    const bool was = m_filling;
    m_filling = true;
    m_list->selectRecord(m_model->rowCount() - 1);
    m_filling = was;
    focusFirst();
}

void TradePage::tumu()
{
    const bool was = m_filling;
    m_filling = true;
    // The full list is shown quietly; yeni then clears the page.
    if (run([&] { m_model->show(TradeFilter::all()); }))
        m_list->selectRecord(m_model->rowCount() - 1);
    m_filling = was;
    yeni();
}

// ---------------------------------------------------------------- keys and mouse

bool TradePage::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (o == m_cinsiCaption && t == QEvent::MouseButtonPress) {
            // A left press lists exact matches of the description; any other button lists entries
            // that contain it.
            search(m->button() == Qt::LeftButton ? Qt::Key_F3 : Qt::Key_F4, QStringLiteral("cinsi"), m_cinsi->text(), Text);
            return true;
        }
        // A right press lists entries whose kasa matches the box's state. Returning true keeps the
        // press from toggling it.
        if (o == m_noCash && t == QEvent::MouseButtonPress && m->button() == Qt::RightButton) {
            listBy(TradeFilter::textIs(QStringLiteral("kasa"), m_noCash->isChecked() ? QStringLiteral("1")
                                                                                      : QStringLiteral("0")));
            return true;
        }
        // Releasing on a caption acts like F3 in its box.
        if (t == QEvent::MouseButtonRelease) {
            if (o == m_dateCaption) {
                listBy(TradeFilter::onDate(m_date->date()), true);
                return true;
            }
            if (o == m_codeCaption) {
                searchBox(m_code, Qt::Key_F3);
                return true;
            }
            if (o == m_adetCaption) {
                searchBox(m_adet, Qt::Key_F3);
                return true;
            }
            if (o == m_iscilikCaption) {
                searchBox(m_iscilik, Qt::Key_F3);
                return true;
            }
            if (o == m_birimCaption) {
                searchBox(m_birim, Qt::Key_F3);
                return true;
            }
            if (o == m_tutarCaption) {
                searchBox(m_tutar, Qt::Key_F3);
                return true;
            }
        }
    }
    if (t == QEvent::FocusOut && (o == m_code || o == m_code->lineEdit())) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Only real departures count. Popup and window changes are left out, so they never clear
        // the code.
        const bool left = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
            || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
        // Skipped while the drop-down is open or the code is empty.
        if (left && !m_code->view()->isVisible() && !shownCode().isEmpty()) {
            bool known = true;
            // If the lookup fails, known stays true and the text is kept.
            run([&] { known = m_trade.stock().code(shownCode()).has_value(); });
            if (!known) {
                QApplication::beep();
                m_code->setEditText(QString());
                // Focus is set back after the current focus change has finished.
                QTimer::singleShot(0, m_code, [this] { m_code->setFocus(); });
            }
        }
    }
    if (t == QEvent::FocusOut && purchase()
        && (o == m_iscilik || o == m_birim || o == m_tutar)) {
        // The amount boxes turn white when they leave; this page's are cyan.
        auto* w = static_cast<QWidget*>(o);
        // Deferred so it runs after the box's own focus-out handling.
        QTimer::singleShot(0, w, [w] { setBackground(w, Qt::cyan); });
    }
    if (t != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    // Quantity keys go through quantityKey first; a handled key stops here.
    if (o == m_adet) {
        bool handled = false;
        quantityKey(k, &handled);
        if (handled)
            return true;
    }
    // In the note, F5 inserts the date and F6 the date and time, while F2 to F4 search. All other
    // keys, Enter included, stay with the note.
    if (o == m_note) {
        if (key == Qt::Key_F5 || key == Qt::Key_F6) {
            const QDateTime now = core::Clock::now();
            QString s = core::formatDate(now.date());
            if (key == Qt::Key_F6)
                s += QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
            m_note->insertPlainText(s);
            return true;
        }
        if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) {
            searchBox(o, key);
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    // Enter in the date box sets today instead of saving.
    if (o == m_date && isEnter(k)) {
        m_date->setDate(core::Clock::today());
        return true;
    }
    if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) {
        // The line edit is mapped to the combo, so searchBox sees m_code.
        if (o == m_code->lineEdit())
            o = m_code;
        if (o == m_code || o == m_cinsi || o == m_adet || o == m_iscilik || o == m_birim || o == m_tutar
            || o == m_group || o == m_date) {
            searchBox(o, key);
            return true;
        }
    }
    if (isEnter(k)
        && (o == m_code || o == m_code->lineEdit() || o == m_cinsi || o == m_adet || o == m_iscilik || o == m_birim
            || o == m_tutar || o == m_group)) {
        if (o == m_code || o == m_code->lineEdit()) {
            // With the drop-down open, Enter picks the item instead of saving.
            if (m_code->view()->isVisible())
                return QWidget::eventFilter(o, e);
        }
        // Enter in any other listed box saves the entry.
        kaydet();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::trade
