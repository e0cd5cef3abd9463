/*
 * Builds the stock page: a form for one stock code (code, group, description and four optional
 * standard values), the command buttons, and a paged list of codes under a filter. Typing a code
 * or moving the list fills the form from StockCodes. m_filling is raised around every change the
 * program makes itself, so the change handlers do not refill the form or move the list again.
 * Save, correct and delete each run a check first, show any refusal through refused, and ask the
 * user where needed. Only then do they make the change and refresh the groups, the list and the
 * codesChanged listeners. Every database call goes through run, which hands an error to dbFailed
 * and gives false.
 */
#include "trade/gui/StockPage.h"

#include "core/Authority.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/SettingKeys.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/RecordListView.h"
#include "trade/Trade.h"
#include "trade/gui/StockListModel.h"

#include <QApplication>
#include <QComboBox>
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
#include <QVBoxLayout>

namespace ajanda::trade {

using core::PelkYardimci;

namespace {

const QString kError = QStringLiteral("Hata");
const QString kConfirm = QStringLiteral("Onayla");
const QString kDone = QStringLiteral("İşlem tamam");
// kWarn is passed as the third argument of PelkYardimci for warnings and refusals, and kInfo for
// messages that confirm finished work.
const QString kWarn = QStringLiteral("48");
const QString kInfo = QStringLiteral("64");
// Two carriage returns separate paragraphs inside one message text.
const QString kCrCr = QStringLiteral("\r\r");
// The length limit of each of the four standard-value boxes.
constexpr int kBoxLength = 19;

// The main Return key and the keypad Enter both count as Enter.
bool isEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// An unset amount shows as an empty box rather than as zero.
QString money(const std::optional<double>& v)
{
    return v ? core::formatMoney(*v) : QString();
}

// Holds the window's busy counter up for the length of an action.
class Busy {
public:
    // A null counter makes Busy do nothing on both ends.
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
    // A copy would decrement the counter a second time when it is destroyed.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int* m_counter;
};

// The standard-value boxes as the messages name them.
const char* const kStandardNames[4] = {"Miktar", "Birim alış", "Birim satış", "İlk mevcut"};

} // namespace

// The groups and the list are loaded once on creation. The code box is still empty at this point,
// so maltazele ends by selecting the last row.
StockPage::StockPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stoklarim"));
    m_model = new StockListModel(m_codes, this);
    buildUi();
    gruptazele();
    maltazele();
}

StockPage::~StockPage() = default;

QTableView* StockPage::list() const
{
    return m_list;
}

// ---------------------------------------------------------------- layout

void StockPage::buildUi()
{
    auto* frame = new QGroupBox(QStringLiteral("Yeni stok kodu tanımlama ve stoklarımdaki mallar"), this);
    frame->setObjectName(QStringLiteral("stokcercevesi"));

    m_code = new QLineEdit(frame);
    auto* codeCaption = gui::labelledField(QStringLiteral("St&ok Kodu :"), m_code,
                                           {.name = "stokkodu3",
                                            .accessibleName = QStringLiteral("Stok kodu"),
                                            .toolTip = QStringLiteral("stok kodu"),
                                            .maxLength = 20});
    // The filter sees Enter in the code box, which saves the form.
    m_code->installEventFilter(this);
    // Every edit of the code box looks the code up and fills the form, unless the program itself
    // is writing the box.
    connect(m_code, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            showCode();
    });

    m_group = new QComboBox(frame);
    m_group->setEditable(true);
    // Typed groups are never added to the drop-down; its items come only from gruptazele.
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_groupCaption = gui::labelledField(
        QStringLiteral("Stok &Grubu :"), m_group,
        {.name = "grup",
         .accessibleName = QStringLiteral("Stok grubu"),
         .toolTip = QStringLiteral("Benzer malları gruplamanızı sağlayacak kodu buraya girin. (isteğe bağlı) (Girdiğiniz "
                                   "kritere uyan kayıtları görmek için=F3)"),
         .maxLength = 10});
    // The caption catches a mouse release to list by group. The combo box and its line edit both
    // get the filter, because key presses reach the line edit.
    m_groupCaption->installEventFilter(this);
    m_group->installEventFilter(this);
    m_group->lineEdit()->installEventFilter(this);

    m_stock = new QLabel(frame);
    m_stock->setObjectName(QStringLiteral("stok3"));
    m_stock->setAccessibleName(QStringLiteral("Stok durumu"));
    m_stock->setToolTip(QStringLiteral("Seçili koda ait son stok durumu"));
    m_stock->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; padding: 2px; }"));
    m_stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stock->setMinimumWidth(90);
    auto* stockCaption = new QLabel(QStringLiteral("Stok :"), frame);

    m_cinsi = new QLineEdit(frame);
    m_cinsiCaption = gui::labelledField(QStringLiteral("&Cinsi :"), m_cinsi,
                                        {.name = "cinsi3",
                                         .accessibleName = QStringLiteral("Cinsi"),
                                         .toolTip = QStringLiteral("Malın cinsi"),
                                         .maxLength = 25});
    // A press on this caption lists by description: a left click lists exact matches, a right
    // click lists codes whose description contains the text.
    m_cinsiCaption->installEventFilter(this);
    m_cinsi->installEventFilter(this);

    auto* standard = new QGroupBox(QStringLiteral("Standart değerler (TL) (İsteğe bağlı)"), frame);
    standard->setObjectName(QStringLiteral("standartdegerler"));
    struct Box {
        const char* caption;
        const char* name;
        const char* accessible;
        const char* tip;
    };
    const Box boxes[4] = {
        {"Mikta&r :", "miktar", "Standart miktar",
         "Mal alışverişlerinde kullanılacak standart miktar.(Adet, kg,gr,metre gibi)"},
        {"&Birim alış :", "al", "Standart birim alış", "Malın standart alış değeri"},
        {"Biri&m satış :", "sat", "Standart birim satış", "Malın standart satış değeri"},
        {"İlk mevcut :", "ilkmevcut", "İlk mevcut", "Stok kodunu kullanmaya başladığınızda stoklarınızda olan miktar"},
    };
    auto* sgrid = new QGridLayout(standard);
    for (int i = 0; i < 4; ++i) {
        m_standard[i] = new QLineEdit(standard);
        m_standard[i]->setAlignment(Qt::AlignRight);
        m_standardCaption[i] = gui::labelledField(QString::fromUtf8(boxes[i].caption), m_standard[i],
                                                  {.name = boxes[i].name,
                                                   .accessibleName = QString::fromUtf8(boxes[i].accessible),
                                                   .toolTip = QString::fromUtf8(boxes[i].tip),
                                                   .maxLength = kBoxLength});
        m_standard[i]->installEventFilter(this);
        // Two boxes go in each grid row: i=0 and i=1 land in row 0, with captions at columns 0 and
        // 2 and boxes at 1 and 3; i=2 and i=3 land in row 1.
        sgrid->addWidget(m_standardCaption[i], i / 2, (i % 2) * 2);
        sgrid->addWidget(m_standard[i], i / 2, (i % 2) * 2 + 1);
    }

    // The stock list and its two listings.
    m_list = new gui::RecordListView(QStringLiteral("stoklistesi"), QStringLiteral("Stok listesi"), this);
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumHeight(160);
    m_list->setToolTip(QStringLiteral("Delete: seçili kodu sil"));
    // The list's Delete key runs the same delete as the Sil button. That delete acts on the code
    // in the code box, not on the list row.
    connect(m_list, &gui::RecordListView::deleteRequested, this, &StockPage::sil);
    // Moving the current row by hand fills the form. Selections made by the program raise
    // m_filling, so they leave the form alone.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (!m_filling)
            rowChosen(cur.row());
    });
    auto* positive = gui::commandButton(QStringLiteral("> &0"), "sifirdanbuyuk", this,
                                        QStringLiteral("Sadece stoklarda kalan malları listele"));
    auto* every = gui::commandButton(QStringLiteral(">&= 0"), "tumstoklar", this,
                                     QStringLiteral("Kayıtlı tüm stok kodlarını listele"));
    connect(positive, &QPushButton::clicked, this, &StockPage::inStock);
    connect(every, &QPushButton::clicked, this, &StockPage::everyCode);

    // Commands.
    auto* kaydet = gui::commandButton(QStringLiteral("&Kaydet"), "kaydet3", this,
                                      QStringLiteral("Girdiğiniz yeni stok kodunu kaydeder"));
    auto* duzelt = gui::commandButton(QStringLiteral("&Düzelt"), "duzelt3", this,
                                      QStringLiteral("Seçtiğiniz kayıtta yapacağınız değişiklikleri kaydeder"));
    auto* sil = gui::commandButton(QStringLiteral("&Sil"), "sil3", this, QStringLiteral("Listede işaretli olan kaydı siler"));
    auto* rapor = gui::commandButton(QStringLiteral("R&apor"), "rapor3", this, QStringLiteral("Rapor"));
    auto* yeni = gui::commandButton(QStringLiteral("&Yeni"), "yeni3", this, QStringLiteral("Yeni kayıt için boş form yaratır"));
    auto* tumu = gui::commandButton(QStringLiteral("Tü&mü"), "tumu3", this,
                                    QStringLiteral("Filtrelemeyi iptal eder, tüm bilgileri listeler"));
    m_panel = gui::commandButton(QStringLiteral("&>>>>"), "goster3", this, QStringLiteral("Kurları göster/gizle"));
    // The report button works only when a reports window can be created.
    rapor->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Reports)));
    connect(rapor, &QPushButton::clicked, this, [] { gui::openReportsPage(5); });
    connect(kaydet, &QPushButton::clicked, this, &StockPage::kaydet);
    connect(duzelt, &QPushButton::clicked, this, &StockPage::duzelt);
    connect(sil, &QPushButton::clicked, this, &StockPage::sil);
    connect(yeni, &QPushButton::clicked, this, &StockPage::yeni);
    connect(tumu, &QPushButton::clicked, this, &StockPage::tumu);

    // Arrangement: the code and its boxes in the frame, the commands, the
    // list with its two listings.
    auto* fgrid = new QGridLayout(frame);
    int row = 0;
    fgrid->addWidget(codeCaption, row, 0);
    fgrid->addWidget(m_code, row, 1);
    fgrid->addWidget(stockCaption, row, 2);
    fgrid->addWidget(m_stock, row++, 3);
    fgrid->addWidget(m_groupCaption, row, 0);
    fgrid->addWidget(m_group, row++, 1);
    fgrid->addWidget(m_cinsiCaption, row, 0);
    fgrid->addWidget(m_cinsi, row++, 1, 1, 3);
    fgrid->addWidget(standard, row++, 0, 1, 4);
    fgrid->setColumnStretch(1, 1);

    auto* commands = new QGridLayout;
    const QList<QPushButton*> order = {kaydet, duzelt, sil, rapor, yeni, tumu, m_panel};
    // Four buttons go in each row, so the seven buttons give a row of four and a row of three.
    for (int i = 0; i < order.size(); ++i)
        commands->addWidget(order[i], i / 4, i % 4);
    auto* listings = new QHBoxLayout;
    listings->addWidget(positive);
    listings->addWidget(every);
    listings->addStretch(1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(frame);
    root->addLayout(commands);
    root->addLayout(listings);
    root->addWidget(m_list, 1);

    const QList<QWidget*> tabs = {m_code,        m_group,       m_cinsi,  m_standard[0], m_standard[1],
                                  m_standard[2], m_standard[3], kaydet,   duzelt,        sil,
                                  rapor,         yeni,          tumu,     m_panel,       positive,
                                  every,         m_list};
    // Chains the focus order pair by pair, from the code box down to the list.
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
}

// ---------------------------------------------------------------- showing

void StockPage::focusFirst()
{
    m_code->setFocus();
}

QString StockPage::shownCode() const
{
    // The code box text in the form codeKey gives it, used for lookups and for the emptiness
    // checks.
    return StockLedger::codeKey(m_code->text());
}

void StockPage::emptyBoxes()
{
    // The old flag is restored rather than cleared, so a call nested inside a wider filling
    // section leaves the flag raised for its caller.
    const bool was = m_filling;
    m_filling = true;
    m_stock->clear();
    m_group->setEditText(QString());
    m_cinsi->clear();
    for (QLineEdit* b : m_standard)
        b->clear();
    m_filling = was;
}

void StockPage::clearCode()
{
    const bool was = m_filling;
    m_filling = true;
    // The code is cleared under m_filling so that textChanged runs no lookup; the other boxes are
    // then emptied directly.
    m_code->clear();
    m_filling = was;
    emptyBoxes();
}

void StockPage::showCode()
{
    std::optional<CodeRow> found;
    // A database failure leaves the form as it is.
    if (!run([&] { found = m_codes.row(m_code->text()); }))
        return;
    // An unknown code empties the other boxes but keeps what is typed in the code box.
    if (!found) {
        emptyBoxes();
        return;
    }
    const StockCode& c = found->code;
    const bool was = m_filling;
    m_filling = true;
    m_stock->setText(formatQuantity(c.stok));
    m_cinsi->setText(c.cinsi);
    m_group->setEditText(c.grup);
    m_standard[Miktar]->setText(c.miktar ? formatQuantity(*c.miktar) : QString());
    m_standard[Al]->setText(money(c.al));
    m_standard[Sat]->setText(money(c.sat));
    m_standard[IlkMevcut]->setText(c.ilkmevcut ? formatQuantity(*c.ilkmevcut) : QString());
    // The list moves to the code's row when it shows it.
    const int at = m_model->ensureLoaded(found->rowid);
    if (at >= 0)
        m_list->selectRecord(at);
    m_filling = was;
}

void StockPage::showKnownCode()
{
    bool known = false;
    // Only an existing code is shown. An empty or unknown code changes nothing here, whereas
    // showCode would empty the boxes.
    if (!shownCode().isEmpty() && run([&] { known = m_codes.ledger().code(shownCode()).has_value(); }) && known)
        showCode();
}

void StockPage::rowChosen(int row)
{
    // A row for which rowAt gives nothing, such as one not loaded, is ignored.
    const CodeRow* r = m_model->rowAt(row);
    if (!r)
        return;
    const bool was = m_filling;
    m_filling = true;
    // The code is written under m_filling so that textChanged does not look it up too; showCode
    // then runs exactly once.
    m_code->setText(r->code.stokkodu);
    m_filling = was;
    showCode();
}

void StockPage::selectLast()
{
    const bool was = m_filling;
    m_filling = true;
    // Selected under m_filling, so the form keeps what it shows.
    m_list->selectRecord(m_model->rowCount() - 1);
    m_filling = was;
}

void StockPage::selectCode(const QString& code)
{
    std::optional<CodeRow> found;
    // A failed lookup is reported and leaves found empty, so the last row is selected.
    run([&] { found = m_codes.row(code); });
    const bool was = m_filling;
    m_filling = true;
    // When the code is not found under the current filter, the last row is selected instead.
    const int at = found ? m_model->ensureLoaded(found->rowid) : -1;
    if (at >= 0)
        m_list->selectRecord(at);
    else
        m_list->selectRecord(m_model->rowCount() - 1);
    m_filling = was;
}

void StockPage::maltazele()
{
    // Lists codes by the settings' filter, keeping the typed code selected when it is listed, else
    // selecting the last row.
    if (!run([&] { m_model->show(CodeFilter::bySetting()); }))
        return;
    if (shownCode().isEmpty())
        selectLast();
    else
        selectCode(shownCode());
}

void StockPage::gruptazele()
{
    QStringList groups;
    if (!run([&] { groups = m_codes.ledger().groups(); }))
        return;
    const bool was = m_filling;
    m_filling = true;
    // Clearing the items also clears the edit text, so the typed group is saved here and put back
    // after the new items are added.
    const QString typed = m_group->currentText();
    m_group->clear();
    m_group->addItems(groups);
    m_group->setEditText(typed);
    m_filling = was;
}

// ---------------------------------------------------------------- listings

void StockPage::backToSetting()
{
    // Used whenever a listing is dropped or finds nothing; the list returns to the settings'
    // filter and its last row.
    if (run([&] { m_model->show(CodeFilter::bySetting()); }))
        selectLast();
}

void StockPage::listBy(const CodeFilter& f)
{
    bool found = false;
    // A filter with no rows is never shown. The message appears first, then the list goes back to
    // the settings' filter.
    if (!run([&] { found = m_codes.any(f); }))
        return;
    if (!found) {
        core::showNoRecordMessage();
        backToSetting();
        return;
    }
    if (run([&] { m_model->show(f); })) {
        selectLast();
        // Focus moves to the list so the user can browse the result.
        m_list->setFocus();
    }
}

void StockPage::inStock()
{
    core::YardimciStop();
    bool any = false;
    // Works like listBy with the in-stock filter, but uses its own message when no code has stock
    // left.
    if (!run([&] { any = m_codes.any(CodeFilter::inStock()); }))
        return;
    if (!any) {
        PelkYardimci(QStringLiteral("Decline"), QStringLiteral("Stoklarınızda mal yok..."), kWarn,
                     QStringLiteral("Mal yok"));
        backToSetting();
        return;
    }
    if (run([&] { m_model->show(CodeFilter::inStock()); }))
        selectLast();
}

void StockPage::everyCode()
{
    core::YardimciStop();
    if (run([&] { m_model->show(CodeFilter::all()); }))
        selectLast();
}

void StockPage::tumu()
{
    core::YardimciStop();
    backToSetting();
}

void StockPage::yeni()
{
    core::YardimciStop();
    backToSetting();
    // The list returns to the settings' filter while the old code is still typed; clearCode then
    // empties the form without another lookup.
    clearCode();
    focusFirst();
}

// ---------------------------------------------------------------- actions

CodeInput StockPage::input() const
{
    // The texts exactly as typed; StockCodes parses and checks them.
    CodeInput in;
    in.code = m_code->text();
    in.grup = m_group->currentText();
    in.cinsi = m_cinsi->text();
    in.miktar = m_standard[Miktar]->text();
    in.al = m_standard[Al]->text();
    in.sat = m_standard[Sat]->text();
    in.ilkmevcut = m_standard[IlkMevcut]->text();
    return in;
}

bool StockPage::run(const std::function<void()>& action)
{
    // The error is handed to dbFailed as its numbered text.
    return gui::ActionRunner([this](const db::DbError& e) { dbFailed(e.numbered()); }).run(action);
}

void StockPage::dbFailed(const QString& what)
{
    qWarning("trade: %s", qPrintable(what));
    // The error text is appended after a line break to the fixed message.
    PelkYardimci(QStringLiteral("Decline"),
                 QStringLiteral("Stok kodlarına şu anda ulaşılamıyor. İşlem yapılmadı; lütfen daha sonra yeniden "
                                "deneyin...")
                     + QStringLiteral("\r") + what,
                 QStringLiteral("16"), kError);
}

// Gives true when r carries a problem, after its message is shown and focus is put on the box at
// fault. With change set, the wording is for Düzelt; otherwise it is for Kaydet or, for Missing,
// for Sil.
bool StockPage::refused(const CodeResult& r, bool change)
{
    const QString code = r.code;
    switch (r.problem) {
    case CodeProblem::None:
        return false;
    case CodeProblem::NoCode:
        PelkYardimci(QStringLiteral("Surprised"),
                     change ? QStringLiteral("Lütfen önce bilgileri değiştirilecek stok kodunu girin...")
                            : QStringLiteral(" Stok kodu kutucuğunu boş bırakamazsınız.Lütfen tekrar deneyin..."),
                     kWarn, kError);
        m_code->setFocus();
        return true;
    case CodeProblem::TlCode:
        PelkYardimci(QStringLiteral("Decline"),
                     QStringLiteral(" TL kodunu kullanmanıza izin verilmiyor....Lütfen başka bir isimle tekrar "
                                    "deneyin..."),
                     kWarn, kError);
        m_code->setFocus();
        return true;
    case CodeProblem::Exists:
        PelkYardimci(QStringLiteral("Decline"),
                     code
                         + QStringLiteral(" stok kodunu daha önce kullandınız.Eğer stok kodunda yaptığınız değişiklikleri "
                                          "kaydetmek istiyorsanız lütfen Düzelt butonunu kullanın...")
                         + kCrCr + QStringLiteral("KAYIT GERÇEKLEŞMEDİ..."),
                     kWarn, kError);
        m_code->setFocus();
        return true;
    case CodeProblem::Missing:
        PelkYardimci(QStringLiteral("Decline"),
                     code
                         + (change ? QStringLiteral(" stok kodu kayıtlarınızda yok. Kayıtlarınızda olmayan bir kodu "
                                                    "düzeltemezsiniz...")
                                   : QStringLiteral(" stok kodu kayıtlarınızda yok. Kayıtlarınızda olmayan bir kodu "
                                                    "silemezsiniz...")),
                     kWarn, kError);
        m_code->setFocus();
        return true;
    case CodeProblem::BadNumber:
    case CodeProblem::TooLarge: {
        // r.field names the standard box at fault and is clamped to 0..3, so any value still picks
        // a box: 7 becomes İlk mevcut, and -1 becomes Miktar.
        const QString box = QString::fromUtf8(kStandardNames[std::clamp(r.field, 0, 3)]);
        PelkYardimci(QStringLiteral("Surprised"),
                     r.problem == CodeProblem::BadNumber
                         ? box + QStringLiteral(" kutucuğuna geçerli bir değer girin. Standart değerler boş "
                                                "bırakılabilir; doldurulursa sıfır ya da sıfırdan büyük bir sayı "
                                                "olmalıdır...")
                         : box + QStringLiteral(" kutucuğuna girdiğiniz sayı çok büyük. Lütfen geçerli bir değer "
                                                "girin..."),
                     kWarn, kError);
        m_standard[std::clamp(r.field, 0, 3)]->setFocus();
        return true;
    }
    case CodeProblem::Standard:
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Seçtiğiniz kod program ile standart olarak gelen döviz kodlarındandır ve "
                                    "silinmesine izin verilmez..."),
                     kWarn, kError);
        m_code->setFocus();
        return true;
    case CodeProblem::HasSales:
    case CodeProblem::HasPurchases:
        PelkYardimci(QStringLiteral("Surprised"),
                     code
                         + (r.problem == CodeProblem::HasSales
                                ? QStringLiteral(" stok kodunu kullanarak gerçekleştirmiş olduğunuz satış olduğu için bu "
                                                 "kodu silmenize izin verilmiyor.")
                                : QStringLiteral(" stok kodunu kullanarak gerçekleştirmiş olduğunuz alış olduğu için bu "
                                                 "kodu silmenize izin verilmiyor.")),
                     kWarn, QStringLiteral("Stok kodu silme hatası"));
        m_code->setFocus();
        return true;
    }
    // Reached only for a problem value outside the cases above, which is treated as no problem.
    return false;
}

bool StockPage::askEmptyDescription()
{
    // A description that is blank after descriptionKey needs a yes before it is stored empty. Any
    // other answer puts focus back in the description.
    if (!StockCodes::descriptionKey(m_cinsi->text()).isEmpty())
        return true;
    if (core::askQuestion(QStringLiteral("Cinsi kutucuğunu boş bırakmak istediğinize emin misiniz.."), kConfirm)
        == core::Answer::Yes)
        return true;
    m_cinsi->setFocus();
    return false;
}

void StockPage::kaydet()
{
    // The busy counter stays up for the whole save, through every message and question.
    const Busy busy(m_busy);
    core::YardimciStop();
    // The group as it is kept: trimmed and cut.
    m_group->setEditText(StockCodes::groupKey(m_group->currentText()));
    const CodeInput in = input();
    CodeResult r;
    // checkNew refuses before any question is asked. define checks again and can still refuse, so
    // its result goes through refused too.
    if (!run([&] { r = m_codes.checkNew(in); }))
        return;
    if (refused(r, false) || !askEmptyDescription())
        return;
    // The wait cursor is restored before any refusal message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = run([&] { r = m_codes.define(in); });
    QApplication::restoreOverrideCursor();
    if (!done || refused(r, false))
        return;
    gruptazele();
    // After a save, the list goes back to the settings' filter and its last row, where a new code
    // would appear.
    if (run([&] { m_model->show(CodeFilter::bySetting()); }))
        selectLast();
    Q_EMIT codesChanged();
    // When the list shows only codes still in stock, a new code with no opening quantity is not
    // listed, so the user is told why. A blank İlk mevcut or 0 gives the message and 5 does not;
    // an unreadable number counts as 0.
    const QString opening = in.ilkmevcut.trimmed();
    const bool noOpening = opening.isEmpty() || boxNumber(opening).value_or(0) == 0;
    if (core::Settings().isOn(core::keys::StockListRemainingOnly) && noOpening)
        PelkYardimci(QStringLiteral("Congratulate"),
                     r.code
                         + QStringLiteral(" kodu kaydedildi... Yaptığınız seçim doğrultusunda listede sadece stoklarda "
                                          "kalan mallarınız listelendiğinden bu yeni kod listede yer almamaktadır... "
                                          ">=0 butonunu tıklayarak dilediğiniz zaman tüm kodları görebilirsiniz..."),
                     kInfo, kDone);
    // The form is emptied for the next code.
    clearCode();
    focusFirst();
    QApplication::beep();
}

void StockPage::duzelt()
{
    const Busy busy(m_busy);
    core::YardimciStop();
    // Correcting needs edit authority before anything is checked.
    if (!core::authorizeEdit())
        return;
    m_group->setEditText(StockCodes::groupKey(m_group->currentText()));
    const CodeInput in = input();
    CodeResult r;
    GroupCarry carry;
    // checkChange fills carry with the old and new group. When carry asks, the change is confirmed
    // first, since the message says it reaches every purchase and sale record.
    if (!run([&] { r = m_codes.checkChange(in, &carry); }))
        return;
    if (refused(r, true) || !askEmptyDescription())
        return;
    if (carry.ask()) {
        const QString text = QStringLiteral("Daha önce ") + carry.oldGroup
            + QStringLiteral(" olarak belirlediğiniz Grup Kodu'nu ") + carry.newGroup
            + QStringLiteral(" olarak değiştirmek istiyorsunuz...") + kCrCr
            + QStringLiteral("Onaylarsanız, yaptığınız bu değişiklik, tüm alış ve satış kayıtlarınıza da "
                             "yansıtılacaktır. Bu işlem, kayıtlarınızın yoğunluğu orantısında uzun sürebilir.")
            + kCrCr + QStringLiteral("İşleme devam etmek istediğinize emin misiniz ?...");
        if (core::askToDestroy(text, kConfirm) != core::Answer::Yes) {
            m_group->setFocus();
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = run([&] { r = m_codes.change(in); });
    QApplication::restoreOverrideCursor();
    if (!done || refused(r, true))
        return;
    gruptazele();
    Q_EMIT codesChanged();
    // maltazele keeps the corrected code selected; showCode then refreshes the boxes from the
    // stored row.
    maltazele();
    showCode();
    QApplication::beep();
}

void StockPage::sil()
{
    const Busy busy(m_busy);
    core::YardimciStop();
    if (!core::authorizeDelete())
        return;
    // An empty list or an empty code box stops the delete. The code box decides what is deleted,
    // not the list's current row.
    if (m_model->rowCount() == 0 || shownCode().isEmpty()) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Lütfen önce listeden silinecek stok kodunu seçin... Listede stok kodlarını "
                                    "göremiyorsanız >= butonuna basın ve silme işlemini yineleyin..."),
                     kWarn, kError);
        m_code->setFocus();
        return;
    }
    const QString code = shownCode();
    CodeResult r;
    // checkRemove can refuse before the user is asked, for example for a standard code or one used
    // in sales or purchases.
    if (!run([&] { r = m_codes.checkRemove(code); }))
        return;
    if (refused(r, false))
        return;
    if (core::askToDestroy(r.code + QStringLiteral(" stok kodunu kayıtlardan TAMAMEN silmek istediğinize emin misiniz ?.."),
                           kConfirm)
        != core::Answer::Yes)
        return;
    // remove can still refuse, and its result is shown the same way.
    if (!run([&] { r = m_codes.remove(code); }) || refused(r, false))
        return;
    gruptazele();
    // The code is cleared first so that maltazele, finding no code, selects the last row.
    clearCode();
    maltazele();
    Q_EMIT codesChanged();
    PelkYardimci(QStringLiteral("Congratulate"), r.code + QStringLiteral(" stok kodu kayıtlardan silindi..."), kInfo,
                 kDone);
}

// ---------------------------------------------------------------- keys and mouse

bool StockPage::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    // The press on the description caption is consumed even when the description is empty.
    if (t == QEvent::MouseButtonPress && o == m_cinsiCaption) {
        const QString v = m_cinsi->text().trimmed();
        if (!v.isEmpty()) {
            const auto* m = static_cast<QMouseEvent*>(e);
            listBy(m->button() == Qt::RightButton ? CodeFilter::descriptionContains(v) : CodeFilter::descriptionIs(v));
        }
        return true;
    }
    // A release on the group caption lists that group and is consumed even when the group is
    // blank.
    if (t == QEvent::MouseButtonRelease && o == m_groupCaption) {
        const QString g = StockCodes::groupKey(m_group->currentText());
        if (!g.isEmpty())
            listBy(CodeFilter::groupIs(g));
        return true;
    }
    if (t != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool inGroup = o == m_group || o == m_group->lineEdit();
    // F3 in the group box lists the typed group, in the same way as a click on its caption.
    if (inGroup && k->key() == Qt::Key_F3) {
        const QString g = StockCodes::groupKey(m_group->currentText());
        if (!g.isEmpty())
            listBy(CodeFilter::groupIs(g));
        return true;
    }
    if (isEnter(k)) {
        // Enter while the drop-down is open is left to the combo box, to pick an item.
        if (inGroup && m_group->view()->isVisible())
            return QWidget::eventFilter(o, e);
        // Enter in any form box saves, as Kaydet does; other widgets handle Enter as usual.
        const bool box = o == m_code || o == m_cinsi || inGroup || o == m_standard[0] || o == m_standard[1]
            || o == m_standard[2] || o == m_standard[3];
        if (box) {
            kaydet();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::trade
