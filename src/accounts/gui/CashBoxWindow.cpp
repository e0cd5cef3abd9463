/*
 * Runs the cash-box window. It has a paged list of cash movements with the selected row's detail,
 * and listing commands: today, a date range, all, a description criterion, a source, and F2/F3/F4
 * searches from the detail boxes. It also shows two balance labels and hideable panels for manual
 * entries and deletions. Every database step goes through run, which reports a failure through
 * dbFailed and returns false. Writes to the CashBox do not refresh the list themselves: the
 * cashMoved signal reaches kasatazele, which rereads both balances and shows the full list from
 * its last row. setExpanded shows and hides both panels together, resizes the window and keeps its
 * sub-window frame inside the area.
 */
#include "accounts/gui/CashBoxWindow.h"

#include "accounts/Spreadsheet.h"
#include "accounts/gui/CashBoxModel.h"
#include "accounts/gui/CsvExport.h"
#include "core/AgendaEvents.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/RecordListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>


namespace ajanda::accounts {

using core::PelkYardimci;

namespace {

const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::CashBox);
// Line break used inside every message text built in this file.
const QString kCr = QStringLiteral("\r");

QDate today()
{
    return core::Clock::today();
}

// Default for the first date box, and what Enter resets it to in eventFilter.
QDate firstOfYear()
{
    return QDate(today().year(), 1, 1);
}

using gui::commandButton;
using gui::dateBox;
using gui::labelledField;

// Description boxes turn yellow while they have the focus.
void highlightOnFocus(QLineEdit* e)
{
    // Only marks the box. eventFilter reads this property on focus in and out and sets or clears
    // the yellow style, so each marked box must also have this window installed as its event
    // filter.
    e->setProperty("ajandaHighlight", true);
}

bool isEnter(const QKeyEvent* k)
{
    // Accepts both the main Return key and the keypad Enter key.
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

CashBoxWindow::CashBoxWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kasa"));
    setWindowTitle(QStringLiteral("Kasamdaki TL hareketleri"));
    // The window is destroyed once closed; closeEvent releases the registration and the event
    // connection first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The model is built before buildUi, which hands it to the list view.
    m_model = new CashBoxModel(m_box, this);
    buildUi();

    // The default period runs from 1 January of this year to today, and the entry date starts at
    // today.
    m_tarihilk->setDate(firstOfYear());
    m_tarihson->setDate(today());
    m_tarih->setDate(today());
    // Released in closeEvent when the window actually closes.
    m_registration.open(kRegistryName, this);
    // Every committed cash movement, this window's own included.
    connect(&core::events(), &core::AgendaEvents::cashMoved, this, &CashBoxWindow::kasatazele);
    // The window starts collapsed; setExpanded also fits the window to the smaller layout.
    setExpanded(false);
    // The first fill of the balances and the list takes the same path as every later cash change.
    kasatazele();
}

CashBoxWindow::~CashBoxWindow() = default;

// ---------------------------------------------------------------- layout

void CashBoxWindow::buildUi()
{
    m_list = new gui::RecordListView(QStringLiteral("liste"), QStringLiteral("Kasa hareketleri listesi"), this);
    m_list->setPagedModel(m_model);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setMinimumSize(420, 220);
    // Delete in the list does the same as the Sil button, authorization and confirmation included.
    connect(m_list, &gui::RecordListView::deleteRequested, this, &CashBoxWindow::sil);
    // Keeps the detail boxes in step with the current row; showRow ignores a row the model does
    // not hold.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { showRow(cur.row()); });

    // Detail of the selected row.
    m_aciklama = new QLineEdit(this);
    auto* descLabel = labelledField(
        QStringLiteral("A&çıklama :"), m_aciklama,
        {.name = "aciklama",
         .accessibleName = QStringLiteral("Açıklama"),
         .toolTip = QStringLiteral("Kasa hareketinin açıklaması.F2:bul,F3:Tam değer listele,F4:kriter listele"),
         .maxLength = 255});
    highlightOnFocus(m_aciklama);
    // F2, F3 and F4 in this box are handled by aciklamaAra through eventFilter.
    m_aciklama->installEventFilter(this);

    m_yazmiktar = new gui::AmountEdit(this);
    auto* amountLabel = labelledField(QStringLiteral("M&iktar :"), m_yazmiktar,
                                      {.name = "yazmiktar",
                                       .accessibleName = QStringLiteral("Miktar"),
                                       .toolTip = QStringLiteral("Kasa işlem miktarı.F2:bul,F3:Listele"),
                                       .maxLength = 15});
    // F2 and F3 in this box are handled by miktarAra through eventFilter.
    m_yazmiktar->installEventFilter(this);
    m_girenRadio = new QRadioButton(QStringLiteral("Giren"), this);
    m_girenRadio->setObjectName(QStringLiteral("girenSecim"));
    m_girenRadio->setAccessibleName(QStringLiteral("Giren"));
    // The radio choice decides which column an F3 amount search looks in; showRow also sets it
    // from the selected row.
    m_girenRadio->setChecked(true);
    m_cikanRadio = new QRadioButton(QStringLiteral("Çıkan"), this);
    m_cikanRadio->setObjectName(QStringLiteral("cikanSecim"));
    m_cikanRadio->setAccessibleName(QStringLiteral("Çıkan"));

    // Filters.
    m_bul = new QLineEdit(this);
    auto* bulLabel = labelledField(
        QStringLiteral("K&riter :"), m_bul,
        {.name = "bul",
         .accessibleName = QStringLiteral("Kriter"),
         .toolTip = QStringLiteral("Açıklamasında bu metin geçen kasa hareketlerini listeler"),
         .maxLength = 20});
    highlightOnFocus(m_bul);
    // Enter in this box runs bulListele.
    m_bul->installEventFilter(this);
    auto* bulButton = commandButton(QStringLiteral("..."), "bulListele", this, QStringLiteral("Kritere uyan kayıtları listele"));
    bulButton->setAccessibleName(QStringLiteral("Kritere uyan kayıtları listele"));

    m_dosya = new QComboBox(this);
    m_dosya->setEditable(false);
    m_dosya->addItems(sourceNames());
    // No source is chosen at first; dosyaListele refuses to list until one is picked.
    m_dosya->setCurrentIndex(-1);
    auto* dosyaLabel =
        labelledField(QStringLiteral("Ka&ynak :"), m_dosya,
                      {.name = "dosya",
                       .accessibleName = QStringLiteral("Kasa işlemi"),
                       .toolTip = QStringLiteral("Bu işlemden kaynaklanan kasa hareketlerini listeler")});
    // Enter on this box runs dosyaListele.
    m_dosya->installEventFilter(this);
    auto* dosyaButton = commandButton(QStringLiteral("..."), "dosyaListele", this, QStringLiteral("Seçilen işlemin kayıtlarını listele"));
    dosyaButton->setAccessibleName(QStringLiteral("Seçilen işlemin kayıtlarını listele"));

    // When checked, the listing commands also show a report of totals for what they list.
    m_hesapla = new QCheckBox(QStringLiteral("Kriter sonuçlarını &hesapla"), this);
    m_hesapla->setObjectName(QStringLiteral("hesapla"));
    m_hesapla->setAccessibleName(QStringLiteral("Kriter sonuçlarını hesapla"));

    // The period frame with the balances.
    auto* period = new QGroupBox(QStringLiteral("Kasa hareketleri"), this);
    period->setObjectName(QStringLiteral("donem"));
    m_bugunButton = commandButton(QStringLiteral("&Bugün"), "bugun", period);
    m_arasiButton = commandButton(QStringLiteral("&Arası"), "arasi", period);
    auto* tumuButton = commandButton(QStringLiteral("&Tümü"), "tumu", period);
    m_tarihilk = dateBox("tarihilk", QStringLiteral("İlk tarih"), period);
    m_tarihson = dateBox("tarihson", QStringLiteral("Son tarih"), period);
    // Enter in either period date resets it: the first date to 1 January, the last to today.
    m_tarihilk->installEventFilter(this);
    m_tarihson->installEventFilter(this);
    auto* balanceCaption = new QLabel(QStringLiteral("Kasada kalan :"), period);
    m_tumkasa = new QLabel(QStringLiteral("0"), period);
    m_tumkasa->setObjectName(QStringLiteral("tumkasa"));
    m_tumkasa->setToolTip(QStringLiteral("Kasada şu an kalan nakit"));
    m_tumkasa->setAccessibleName(QStringLiteral("Kasada kalan"));
    m_tumkasa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* dayCaption = new QLabel(QStringLiteral("Gün başı :"), period);
    m_gunbasi = new QLabel(QStringLiteral("0"), period);
    m_gunbasi->setObjectName(QStringLiteral("gunbasi"));
    m_gunbasi->setToolTip(QStringLiteral("Dünden bugüne devreden kasa mevcudu"));
    m_gunbasi->setAccessibleName(QStringLiteral("Gün başı"));
    m_gunbasi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* pg = new QGridLayout(period);
    pg->addWidget(m_bugunButton, 0, 0);
    pg->addWidget(m_arasiButton, 0, 1);
    pg->addWidget(tumuButton, 0, 2);
    pg->addWidget(m_tarihilk, 1, 0, 1, 2);
    pg->addWidget(m_tarihson, 1, 2);
    pg->addWidget(balanceCaption, 2, 0, 1, 2);
    pg->addWidget(m_tumkasa, 2, 2);
    pg->addWidget(dayCaption, 3, 0, 1, 2);
    pg->addWidget(m_gunbasi, 3, 2);

    // Commands.
    m_ekleButton = commandButton(QStringLiteral("&Ekle >>"), "ekle", this, QStringLiteral("Ekstra kasa kaydı girin"));
    auto* silButton = commandButton(QStringLiteral("&Sil"), "sil", this, QStringLiteral("Seçili kasa kaydını silin"));
    auto* filtreButton = commandButton(QStringLiteral("Tü&mü"), "filtreKaldir", this, QStringLiteral("Tüm kasa kayıtlarını listeleyin"));
    auto* csvButton = commandButton(QStringLiteral("&CSV olarak kaydet..."), "csvKaydet", this,
                                    QStringLiteral("Listedeki kasa hareketlerini bir hesap tablosu dosyasına (CSV) "
                                                   "kaydedin"));
    auto* kapatButton = commandButton(QStringLiteral("Ka&pat"), "kapat", this, QStringLiteral("Pencereyi kapatın"));

    // Entry panel.
    m_entryPanel = new QGroupBox(QStringLiteral("Yeni kasa kaydı"), this);
    m_entryPanel->setObjectName(QStringLiteral("girisPaneli"));
    m_tarih = dateBox("tarih", QStringLiteral("İşlem tarihi"), m_entryPanel);
    auto* tarihLabel = labelledField(QStringLiteral("&İşlem tarihi :"), m_tarih, {});
    // Enter here resets the entry date to today.
    m_tarih->installEventFilter(this);
    m_giren = new gui::AmountEdit(m_entryPanel);
    auto* girenLabel = labelledField(QStringLiteral("Kasaya &giren :"), m_giren,
                                     {.name = "giren", .accessibleName = QStringLiteral("Kasaya giren"), .maxLength = 19});
    m_cikan = new gui::AmountEdit(m_entryPanel);
    auto* cikanLabel = labelledField(QStringLiteral("Kasadan çıka&n :"), m_cikan,
                                     {.name = "cikan", .accessibleName = QStringLiteral("Kasadan çıkan"), .maxLength = 19});
    m_aciklama2 = new QLineEdit(m_entryPanel);
    auto* aciklama2Label =
        labelledField(QStringLiteral("Ne&deni :"), m_aciklama2,
                      {.name = "aciklama2",
                       .accessibleName = QStringLiteral("Kasa işleminin nedeni"),
                       .toolTip = QStringLiteral("Kasa işleminin nedeni,F5:tarih, F6:tarih+saat"),
                       .maxLength = 255});
    highlightOnFocus(m_aciklama2);
    // F5 and F6 insert the date or the date and time here; Enter is consumed.
    m_aciklama2->installEventFilter(this);
    m_kaydetButton = commandButton(QStringLiteral("&Kaydet"), "kaydet", m_entryPanel, QStringLiteral("Kasa kaydını kaydedin"));
    m_iptalButton = commandButton(QStringLiteral("İpta&l  >>>"), "iptal", m_entryPanel, QStringLiteral("Yeni kayıt bölümünü kapatın"));
    auto* eg = new QGridLayout(m_entryPanel);
    eg->addWidget(tarihLabel, 0, 0);
    eg->addWidget(m_tarih, 0, 1);
    eg->addWidget(girenLabel, 1, 0);
    eg->addWidget(m_giren, 1, 1);
    eg->addWidget(cikanLabel, 2, 0);
    eg->addWidget(m_cikan, 2, 1);
    eg->addWidget(aciklama2Label, 3, 0);
    eg->addWidget(m_aciklama2, 3, 1, 1, 3);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(m_kaydetButton);
    entryButtons->addWidget(m_iptalButton);
    eg->addLayout(entryButtons, 4, 0, 1, 4);

    // Deletion panel.
    m_deletePanel = new QGroupBox(QStringLiteral("Sil"), this);
    m_deletePanel->setObjectName(QStringLiteral("silPaneli"));
    auto* tumSil = commandButton(QStringLiteral("Tüm kasa hesaplarını sil"), "tumunuSil", m_deletePanel);
    m_dosya2 = new QComboBox(m_deletePanel);
    m_dosya2->setObjectName(QStringLiteral("dosya2"));
    m_dosya2->setEditable(false);
    m_dosya2->addItems(deletableSourceNames());
    // No source is selected; kaynakSil asks for one before deleting anything.
    m_dosya2->setCurrentIndex(-1);
    m_dosya2->setAccessibleName(QStringLiteral("Silinecek kasa işlemi"));
    auto* kaynakSil = commandButton(QStringLiteral("<< Bu kayıtları sil"), "kaynakSil", m_deletePanel);
    auto* dg = new QVBoxLayout(m_deletePanel);
    dg->addWidget(tumSil);
    dg->addWidget(m_dosya2);
    dg->addWidget(kaynakSil);

    // Arrangement.
    auto* detail = new QGridLayout;
    detail->addWidget(descLabel, 0, 0);
    detail->addWidget(m_aciklama, 0, 1, 1, 3);
    detail->addWidget(amountLabel, 1, 0);
    detail->addWidget(m_yazmiktar, 1, 1);
    detail->addWidget(m_girenRadio, 1, 2);
    detail->addWidget(m_cikanRadio, 1, 3);
    detail->addWidget(bulLabel, 2, 0);
    detail->addWidget(m_bul, 2, 1, 1, 2);
    detail->addWidget(bulButton, 2, 3);
    detail->addWidget(dosyaLabel, 3, 0);
    detail->addWidget(m_dosya, 3, 1, 1, 2);
    detail->addWidget(dosyaButton, 3, 3);
    detail->addWidget(m_hesapla, 4, 1, 1, 3);

    auto* side = new QVBoxLayout;
    side->addWidget(period);
    side->addWidget(m_ekleButton);
    side->addWidget(silButton);
    side->addWidget(filtreButton);
    side->addWidget(csvButton);
    side->addWidget(kapatButton);
    side->addStretch();

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addLayout(detail);
    top->addLayout(left, 1);
    top->addLayout(side);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_entryPanel, 1);
    bottom->addWidget(m_deletePanel);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top, 1);
    root->addLayout(bottom);
    // With a fixed size constraint the window size follows the layout's size hint, so showing or
    // hiding the panels resizes the window; fitToContents depends on this.
    root->setSizeConstraint(QLayout::SetFixedSize); // a fixed border

    // Top to bottom, left to right: the list and its detail, the period
    // frame and the commands beside them, then the entry and deletion panels.
    arrangeTabOrder({m_list, m_aciklama, m_yazmiktar, m_girenRadio, m_cikanRadio, m_bul, bulButton, m_dosya,
                     dosyaButton, m_hesapla, m_bugunButton, m_arasiButton, tumuButton, m_tarihilk, m_tarihson,
                     m_ekleButton, silButton, filtreButton, csvButton, kapatButton, m_tarih, m_giren, m_cikan, m_aciklama2,
                     m_kaydetButton, m_iptalButton, tumSil, m_dosya2, kaynakSil});

    connect(bulButton, &QPushButton::clicked, this, &CashBoxWindow::bulListele);
    connect(dosyaButton, &QPushButton::clicked, this, &CashBoxWindow::dosyaListele);
    connect(m_bugunButton, &QPushButton::clicked, this, &CashBoxWindow::bugun);
    connect(m_arasiButton, &QPushButton::clicked, this, &CashBoxWindow::arasi);
    connect(tumuButton, &QPushButton::clicked, this, &CashBoxWindow::tumu);
    connect(m_ekleButton, &QPushButton::clicked, this, &CashBoxWindow::ekle);
    connect(silButton, &QPushButton::clicked, this, &CashBoxWindow::sil);
    connect(filtreButton, &QPushButton::clicked, this, &CashBoxWindow::filtreKaldir);
    connect(csvButton, &QPushButton::clicked, this, &CashBoxWindow::csvKaydet);
    // Kapat calls YardimciStop before closing, as Escape does in keyPressEvent.
    connect(kapatButton, &QPushButton::clicked, this, [this] {
        core::YardimciStop();
        close();
    });
    connect(m_kaydetButton, &QPushButton::clicked, this, &CashBoxWindow::kaydet);
    connect(m_iptalButton, &QPushButton::clicked, this, &CashBoxWindow::iptal);
    connect(tumSil, &QPushButton::clicked, this, &CashBoxWindow::tumunuSil);
    connect(kaynakSil, &QPushButton::clicked, this, &CashBoxWindow::kaynakSil);
    // Return in either amount box saves the entry, the same as the Kaydet button.
    connect(m_giren, &QLineEdit::returnPressed, this, &CashBoxWindow::kaydet);
    connect(m_cikan, &QLineEdit::returnPressed, this, &CashBoxWindow::kaydet);
}

void CashBoxWindow::arrangeTabOrder(const QList<QWidget*>& order)
{
    // Links each widget to the next one. For example {a, b, c} sets a→b and b→c, so n widgets make
    // n−1 links.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------- list

qint64 CashBoxWindow::currentRowId() const
{
    const CashRow* r = currentRow();
    // Zero when no row is current.
    return r ? r->rowid : 0;
}

const CashRow* CashBoxWindow::currentRow() const
{
    // Callers check the result for null, since there may be no current row.
    return m_model->rowAt(m_list->currentIndex().row());
}

void CashBoxWindow::selectRow(int row)
{
    // The detail boxes are refreshed only when selectRecord reports success. On an empty list
    // selectLast passes −1.
    if (m_list->selectRecord(row))
        showRow(row);
}

void CashBoxWindow::selectLast()
{
    // The list opens on its last page, so the newest row is the natural selection.
    selectRow(m_model->rowCount() - 1);
}

void CashBoxWindow::showRow(int row)
{
    const CashRow* r = m_model->rowAt(row);
    if (!r)
        return;
    m_aciklama->setText(r->aciklama);
    if (r->isOutflow())
        m_cikanRadio->setChecked(true);
    else
        m_girenRadio->setChecked(true);
    m_yazmiktar->setValue(r->amount());
}

// Resets the list to every row and selects the last one. It returns false only when the read
// failed, and that failure has already been reported.
bool CashBoxWindow::showFull()
{
    if (!run([&] {
            m_model->setFilter(CashFilter::all());
        }))
        return false;
    selectLast();
    return true;
}

bool CashBoxWindow::showFilter(const CashFilter& f)
{
    bool any = false;
    if (!run([&] {
            // Checks for a match first, so a filter with no rows never replaces the list on
            // screen. False means either a failed read or no match, and in both cases the previous
            // filter stays.
            any = m_box.any(f);
            if (any)
                m_model->setFilter(f);
        })
        || !any)
        return false;
    selectLast();
    return true;
}

void CashBoxWindow::showTotals(const Report& r)
{
    PelkYardimci(QStringLiteral("Read"), r.text, QStringLiteral("64"), r.title);
}

bool CashBoxWindow::run(const std::function<void()>& action)
{
    // A caller treats false as a database failure that dbFailed has already logged and shown, and
    // then stops.
    return gui::ActionRunner([this](const db::DbError& e) { dbFailed(e.numbered()); }).run(action);
}

void CashBoxWindow::dbFailed(const QString& what)
{
    // The error is both logged and appended to the message the user sees.
    qWarning("cash box: %s", qPrintable(what));
    PelkYardimci(QStringLiteral("Decline"),
                 QStringLiteral("Kasa kayıtlarına şu anda ulaşılamıyor. İşlem yapılmadı; lütfen daha sonra yeniden "
                                "deneyin...\r") +
                     what,
                 QStringLiteral("16"), QStringLiteral("Hata"));
}

void CashBoxWindow::csvKaydet()
{
    // Exports with the model's current filter, so the file holds the listed rows rather than the
    // whole cash box.
    saveListAsCsv(this, [this](const QString& path) { return exportCashCsv(m_box, m_model->filter(), path); });
}

void CashBoxWindow::kasatazele()
{
    // The balances are read before the list is reset. If any read fails, the selection and the
    // description box are left as they were.
    if (!run([&] {
            const QDate d = today();
            // The whole balance, and the balance carried into today, computed for today's date.
            m_tumkasa->setText(core::formatMoney(m_box.balance()));
            m_gunbasi->setText(core::formatMoney(m_box.dayStartBalance(d)));
            m_model->setFilter(CashFilter::all());
        }))
        return;
    selectLast();
    // Cleared because the selected row has just changed to the last one.
    m_aciklama->clear();
    // The stock window follows cash movements itself (cashMoved: dovizhesapla).
}

// ---------------------------------------------------------------- entry panel

void CashBoxWindow::setExpanded(bool on)
{
    m_expanded = on;
    m_entryPanel->setEnabled(on);
    m_deletePanel->setEnabled(on);
    m_kaydetButton->setEnabled(on);
    m_iptalButton->setEnabled(on);
    // Ekle is disabled while the panels are open; iptal closes them and enables it again.
    m_ekleButton->setEnabled(!on);
    m_entryPanel->setVisible(on);
    m_deletePanel->setVisible(on);
    fitToContents();
}

void CashBoxWindow::fitToContents()
{
    // The panels change the layout's size: the window takes the new size at
    // once, so that nothing it shows lies beyond its edge, and tells its
    // frame (an MDI sub-window) that its size hint has changed.
    if (QLayout* l = layout())
        l->activate();
    updateGeometry();
    adjustSize();
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame)
        return;
    // A frame whose minimum and maximum sizes are equal has a fixed size and is left as it is; any
    // other frame is resized to fit.
    if (frame->minimumSize() != frame->maximumSize())
        frame->adjustSize();
    keepFrameInside();
    // A frame that follows its window's size does so when the layout
    // request reaches it; the frame is brought back inside after that too.
    QTimer::singleShot(0, this, [this] { keepFrameInside(); });
}

void CashBoxWindow::keepFrameInside()
{
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A minimized or maximized frame is not moved.
    if (!frame || frame->isMinimized() || frame->isMaximized())
        return;
    QWidget* area = frame->parentWidget();
    if (!area)
        return;
    // Grown past the area's bottom or right edge: moved up or left as far
    // as needed, never past the top-left corner.
    QRect g = frame->geometry();
    const QRect room = area->rect();
    // Example: in an 800×600 area, a frame with top 450 and height 200 has bottom 649 > 599, so it
    // moves up to top 400. A frame taller than the area ends with its top at 0.
    if (g.bottom() > room.bottom())
        g.moveBottom(room.bottom());
    if (g.right() > room.right())
        g.moveRight(room.right());
    if (g.top() < room.top())
        g.moveTop(room.top());
    if (g.left() < room.left())
        g.moveLeft(room.left());
    // The frame is moved only when its position actually changes.
    if (g.topLeft() != frame->pos())
        frame->move(g.topLeft());
}

void CashBoxWindow::ekle()
{
    core::Settings settings;
    // The warning is shown until the user answers Yes once. Then CashCheck is stored and later
    // calls open the panel at once.
    if (!settings.isOn(core::keys::CashCheck)) {
        const QString text =
            QStringLiteral("Program içerisinde TL bazındaki tüm hareketler kasa hesaplarınıza otomatik olarak "
                           "yansıtılmaktadır.")
            + kCr + kCr
            + QStringLiteral("Bu komutu, ilk kasa mevcudunuzu veya kasa hesaplarınızın tutmaması durumunda ekstra "
                             "kasa kaydı girmek için kullanmanız gerekir.")
            + kCr + kCr + QStringLiteral("İşlemi onaylarsanız bu soru size bir daha sorulmayacaktır.") + kCr + kCr
            + QStringLiteral("Ekstra kasa kaydı girmek istediğinize emin misiniz ?...");
        if (core::askQuestion(text, QStringLiteral("Ekstra kasa kaydı")) != core::Answer::Yes)
            return;
        settings.set(core::keys::CashCheck, true);
    }
    setExpanded(true);
    // Each time the panel opens, the entry date starts at today.
    m_tarih->setDate(today());
    m_tarih->setFocus();
}

void CashBoxWindow::iptal()
{
    // Clears the entry boxes so that the next opening starts empty.
    m_tarih->setDate(today());
    m_giren->clear();
    m_cikan->clear();
    m_aciklama2->clear();
    setExpanded(false);
    m_ekleButton->setFocus();
}

void CashBoxWindow::kaydet()
{
    const QString title = QStringLiteral("Bilgi giris hatası");
    // Shows the problem's message, then moves the focus to the box to correct, if any.
    auto refuse = [&](EntryProblem p, QWidget* focus) {
        PelkYardimci(QStringLiteral("Surprised"), entryProblemText(p), QStringLiteral("16"), title);
        if (focus)
            focus->setFocus();
    };
    const QString description = m_aciklama2->text().trimmed();
    // The trimmed text is written back, so the box shows exactly what is checked and saved.
    m_aciklama2->setText(description);
    const EntryProblem p = checkAmounts(m_giren->text(), m_cikan->text(), description);
    switch (p) {
    case EntryProblem::Nothing:
        // Nothing typed at all: the focus goes back to the date, where entry starts.
        return refuse(p, m_tarih);
    case EntryProblem::NoAmount:
        return refuse(p, m_giren);
    case EntryProblem::BothAmounts:
        // Both amounts given: both are cleared, since only one side can be entered.
        m_giren->clear();
        m_cikan->clear();
        return refuse(p, m_giren);
    case EntryProblem::BadAmount: {
        // Giren counts as the entered box when it is non-empty and not exactly "0". Example: giren
        // "0" and cikan "abc" clears cikan; giren "12x" clears giren.
        const bool in = !m_giren->isEmpty() && m_giren->text().trimmed() != QLatin1String("0");
        gui::AmountEdit* bad = in ? m_giren : m_cikan;
        bad->clear();
        return refuse(p, bad);
    }
    // Any other result lets the save go on; readManualEntry checks the input again below.
    default:
        break;
    }
    const QDate d = m_tarih->date();
    // A date other than today needs the user's confirmation; if it is refused, the focus returns
    // to the date.
    if (d != today() && !core::confirmEntryDate(core::formatDate(d))) {
        m_tarih->setFocus();
        return;
    }
    ManualEntry e;
    const EntryProblem q = readManualEntry(m_giren->text(), m_cikan->text(), description, &e);
    // A problem found while reading the entry puts the focus on the reason box.
    if (q != EntryProblem::None)
        return refuse(q, m_aciklama2);
    if (!run([&] {
            m_box.addManual(d, e); // refreshes the list through cashMoved
        }))
        return;
    // The boxes are cleared only after the commit. The date is kept for the next entry, and the
    // beep signals the save.
    m_giren->clear();
    m_cikan->clear();
    m_aciklama2->clear();
    m_tarih->setFocus();
    QApplication::beep();
}

// ---------------------------------------------------------------- deletions

bool CashBoxWindow::askKeepBalance(const QString& text)
{
    return core::askQuestion(text, QStringLiteral("Kasa kalanı")) == core::Answer::Yes;
}

void CashBoxWindow::sil()
{
    // Authorization is checked before anything else, even before looking for a current row.
    if (!core::authorizeDelete())
        return;
    const CashRow* cur = currentRow();
    if (!cur) {
        core::showNoRecordMessage();
        return;
    }
    // The row is copied before deleting, because deleteRow's cashMoved refresh reloads the model
    // and the row's fields are still used afterwards.
    const CashRow r = *cur;
    m_aciklama->setText(r.aciklama);
    const QString amount = r.isOutflow() ? QStringLiteral("KASADAN ÇIKAN NAKİT: ") + core::formatMoney(r.amount())
                                         : QStringLiteral("KASAYA GİREN NAKİT: ") + core::formatMoney(r.amount());
    const QString text = QStringLiteral("Tarih :") + core::formatDate(r.tarih) + kCr + amount + QStringLiteral(" TL")
        + kCr + QStringLiteral("KASA NOTU :") + r.aciklama + kCr + kCr
        + QStringLiteral("Bu kasa kaydını TAMAMEN silmek istediğinize emin misiniz ?..");
    if (core::askToDestroy(text, QStringLiteral("Kayıt silmeyi onayla")) != core::Answer::Yes)
        return;
    if (!run([&] {
            m_box.deleteRow(r.rowid); // refreshes the list through cashMoved
            // After the refresh, the last remaining row of the deleted row's date is selected,
            // with pages loaded back to it as needed. A negative index leaves the selection on the
            // last row.
            if (const auto same = m_box.lastOfDate(r.tarih)) {
                const int at = m_model->ensureLoaded(same->rowid);
                if (at >= 0)
                    selectRow(at);
            }
        }))
        return;
    m_aciklama->clear();
}

void CashBoxWindow::kaynakSil()
{
    if (!core::authorizeDelete())
        return;
    // The full list is shown first, so the check below sees every row and not just the current
    // filter.
    showFull();
    if (m_model->rowCount() == 0) {
        core::showNoRecordMessage();
        return;
    }
    // An index of −1 means no source was picked in the deletion panel.
    if (m_dosya2->currentIndex() < 0) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen silinecek kasa işlemini seçin..."),
                     QStringLiteral("48"), QStringLiteral("Hata"));
        m_dosya2->setFocus();
        return;
    }
    const QString name = m_dosya2->currentText();
    if (core::askToDestroy(QStringLiteral("Bu işlem ile, '") + name
                              + QStringLiteral("' kasa işlemlerinden kaynaklanan tüm kayıtlar SİLİNECEK...") + kCr
                              + QStringLiteral("Devam etmek istediğinize emin misiniz ?..."),
                          QStringLiteral("Kayıtları silmeyi onayla"))
        != core::Answer::Yes)
        return;
    // Asked before anything is deleted; the deletion and the balancing row
    // are then one transaction.
    const bool keep = askKeepBalance(
        QStringLiteral("Silme işlemine başlamadan önceki kasa mevcudunuzun aynen korunmasını ister misiniz?... "
                       "İşlemi onaylarsanız kasa mevcudunuz, yaptığınız silme işleminden etkilenmeyecektir."));
    // The result of run is not needed: a failure has already been reported, and a success
    // refreshes the window through cashMoved.
    run([&] {
        // sourceCode turns the name shown in the box into the code stored with each row. The
        // balancing text and today's date go to the CashBox with the keep choice.
        m_box.deleteSource(sourceCode(name), keep, sourceBalancingText(name), today()); // then cashMoved
    });
}

void CashBoxWindow::tumunuSil()
{
    if (!core::authorizeDelete())
        return;
    showFull();
    if (m_model->rowCount() == 0) {
        core::showNoRecordMessage();
        return;
    }
    const QString title = QStringLiteral("Tüm kayıtları silmeyi onayla");
    const QString text = QStringLiteral("Bu işlem ile, kasa dosyanıza kaydedilmiş TÜM KAYITLAR SİLİNECEK ... Devam "
                                        "etmek istediğinize emin misiniz ?...");
    if (core::askToDestroy(text, title) != core::Answer::Yes)
        return;
    // A second confirmation is asked, with the same text after a prefix, before all rows are
    // deleted.
    if (core::askToDestroy(QStringLiteral("Lütfen ikinci kez onaylayın.") + kCr + text, title) != core::Answer::Yes)
        return;
    const bool keep = askKeepBalance(
        QStringLiteral("Silme işlemine başlamadan önceki kasa mevcudunuzun aynen korunmasını ister misiniz?... "
                       "İşlemi onaylarsanız Kasa mevcudunuz yaptığınız silme işleminden etkilenmeyecektir."));
    if (!run([&] {
            m_box.deleteAll(keep, allBalancingText(), today()); // then cashMoved
        }))
        return;
    // The completion message appears only after the transaction has committed.
    PelkYardimci(QStringLiteral("Congratulate"), QStringLiteral("Kasa dosyasındaki tüm bilgiler silindi..."),
                 QStringLiteral("48"), QStringLiteral("İşlem tamam"));
}

// ---------------------------------------------------------------- listings

void CashBoxWindow::bugun()
{
    // An empty cash box gets the general no-record message, not the more specific one about today.
    if (m_box.isEmpty()) {
        core::showNoRecordMessage();
        return;
    }
    // When nothing matches or the read fails, a warning is shown and the full list comes back.
    if (!showFilter(CashFilter::onDate(today()))) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Bugün gerçekleştirilmiş kasa işlemi yok..."),
                     QStringLiteral("48"), QStringLiteral("Uyarı"));
        showFull();
        return;
    }
    // Totals are shown only after the day's rows are listed.
    if (m_hesapla->isChecked())
        showTotals(m_box.dayReport(today()));
}

void CashBoxWindow::arasi()
{
    if (m_box.isEmpty()) {
        core::showNoRecordMessage();
        return;
    }
    const QDate from = m_tarihilk->date();
    const QDate to = m_tarihson->date();
    // Equal dates are allowed and list a single day; only a reversed range is refused.
    if (to < from) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Son tarih kutucuğuna, ilk tarihten daha eski bir tarihi girdiniz..."),
                     QStringLiteral("48"), QStringLiteral("Uyarı"));
        m_tarihson->setFocus();
        return;
    }
    if (!showFilter(CashFilter::between(from, to))) {
        PelkYardimci(QStringLiteral("Decline"),
                     QStringLiteral("Girmiş olduğunuz tarih aralığında kasa hareketi gerçekleştirmediniz..."),
                     QStringLiteral("48"), QStringLiteral("Uyarı"));
        showFull();
        return;
    }
    if (m_hesapla->isChecked()) {
        showTotals(m_box.periodReport(from, to));
        // The focus returns to Arası after the report.
        m_arasiButton->setFocus();
    }
}

void CashBoxWindow::tumu()
{
    if (m_box.isEmpty()) {
        core::showNoRecordMessage();
        return;
    }
    showFull();
    if (m_hesapla->isChecked())
        showTotals(m_box.allReport());
}

void CashBoxWindow::filtreKaldir()
{
    if (!showFull())
        return; // the failure has been told; "no record" would be wrong
    m_bul->clear();
    m_yazmiktar->clear();
    m_aciklama->clear();
    // An empty full list can only mean the cash box holds no rows.
    if (m_model->rowCount() == 0)
        core::showNoRecordMessage();
}

void CashBoxWindow::bulListele()
{
    const QString criterion = m_bul->text();
    // An empty criterion lists every row, and the totals are then computed over all rows.
    if (criterion.isEmpty()) {
        showFull();
        if (m_model->rowCount() == 0)
            core::showNoRecordMessage();
        else if (m_hesapla->isChecked()) {
            showTotals(m_box.criterionReport(criterionHeading(criterion), CashFilter::all(), today()));
            // With totals on, the full list is shown again after the report, so the matching rows
            // stay listed only while hesapla is off.
            showFull();
        }
        return;
    }
    const CashFilter f = CashFilter::descriptionContains(criterion);
    if (!showFilter(f)) {
        core::showNoRecordMessage();
        showFull();
        return;
    }
    if (m_hesapla->isChecked()) {
        showTotals(m_box.criterionReport(criterionHeading(criterion), f, today()));
        showFull();
    }
}

void CashBoxWindow::dosyaListele()
{
    // −1 means no source is chosen, since the box starts with none selected.
    if (m_dosya->currentIndex() < 0) {
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen kasa işlemini seçin..."), QStringLiteral("16"),
                     QStringLiteral("Hata"));
        m_dosya->setFocus();
        return;
    }
    const QString name = m_dosya->currentText();
    const CashFilter f = CashFilter::source(sourceCode(name));
    if (!showFilter(f)) {
        core::showNoRecordMessage();
        showFull();
        return;
    }
    if (m_hesapla->isChecked()) {
        showTotals(m_box.criterionReport(sourceHeading(name), f, today()));
        showFull();
    }
}

// F2: the nearest earlier row of the list that also meets `condition`.
void CashBoxWindow::selectPreviousMatching(const CashFilter& condition)
{
    const CashRow* cur = currentRow();
    const CashRow from = cur ? *cur : CashRow{};
    // Searches back from the current row, inside the current filter narrowed by the condition.
    // With no current row, null is passed as the starting row.
    const auto found = m_box.previous(m_model->filter().and_(condition), cur ? &from : nullptr);
    if (!found) {
        core::showNoRecordMessage();
        showFull();
        return;
    }
    // ensureLoaded reads pages back to the found row and gives its index in the loaded rows.
    selectRow(m_model->ensureLoaded(found->rowid));
}

void CashBoxWindow::aciklamaAra(int key)
{
    const QString value = m_aciklama->text().trimmed();
    if (value.isEmpty())
        return;
    // F2 steps back to an earlier row with exactly this description. F3 lists exact matches, and
    // F4 lists rows whose description contains the text.
    if (key == Qt::Key_F2) {
        selectPreviousMatching(CashFilter::descriptionIs(value));
        return;
    }
    // Starts from the full list, so the empty check covers the whole cash box.
    showFull();
    if (m_model->rowCount() == 0) {
        core::showNoRecordMessage();
        return;
    }
    const CashFilter f = key == Qt::Key_F3 ? CashFilter::descriptionIs(value) : CashFilter::descriptionContains(value);
    // When nothing matches, only the message is shown; the full list from above stays.
    if (!showFilter(f))
        core::showNoRecordMessage();
}

void CashBoxWindow::miktarAra(int key)
{
    if (m_yazmiktar->text().trimmed().isEmpty())
        return;
    const double value = m_yazmiktar->value(); // "12.000" is 12000
    if (key == Qt::Key_F2) {
        // F2 matches the amount in either column, whatever the radio says. F3 looks only in the
        // column the radio picks.
        selectPreviousMatching(CashFilter::amountEither(value));
        return;
    }
    showFull();
    if (m_model->rowCount() == 0) {
        core::showNoRecordMessage();
        return;
    }
    const CashFilter f = m_girenRadio->isChecked() ? CashFilter::amountIn(value) : CashFilter::amountOut(value);
    if (!showFilter(f)) {
        core::showNoRecordMessage();
        showFull();
    }
}

// ---------------------------------------------------------------- events

void CashBoxWindow::closeEvent(QCloseEvent* e)
{
    // If the closing effect reports false, the close is cancelled, and the window keeps its
    // registration and connection.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_registration.release();
    // Disconnected here so that no cashMoved reaches the window between closing and deletion.
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

void CashBoxWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the window the same way Kapat does.
    if (e->key() == Qt::Key_Escape) {
        core::YardimciStop();
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool CashBoxWindow::eventFilter(QObject* o, QEvent* e)
{
    // Handles the focus highlight for the marked boxes without consuming the event, so focus
    // handling goes on as usual.
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && o->property("ajandaHighlight").toBool()) {
        auto* w = static_cast<QWidget*>(o);
        w->setStyleSheet(e->type() == QEvent::FocusIn ? QStringLiteral("background-color: yellow;") : QString());
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    // The F-keys are consumed so the line edit does not also act on them.
    if (o == m_aciklama && (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4)) {
        aciklamaAra(key);
        return true;
    }
    if (o == m_yazmiktar && (key == Qt::Key_F2 || key == Qt::Key_F3)) {
        miktarAra(key);
        return true;
    }
    if (o == m_aciklama2) {
        if (key == Qt::Key_F5 || key == Qt::Key_F6) {
            const QDateTime now = core::Clock::now();
            // F5 inserts the date and F6 the date and time at the cursor, both formatted as the
            // list shows them.
            m_aciklama2->insert(key == Qt::Key_F5
                                    ? core::formatDate(now.date())
                                    : core::formatDate(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss")));
            return true;
        }
        // Enter is consumed here, so it does nothing in the reason box.
        if (isEnter(k))
            return true;
    }
    if (isEnter(k)) {
        if (o == m_tarih || o == m_tarihson || o == m_tarihilk) {
            // Enter resets a date box: the first period date to 1 January, the last date and the
            // entry date to today.
            static_cast<QDateEdit*>(o)->setDate(o == m_tarihilk ? firstOfYear() : today());
            return true;
        }
        if (o == m_bul) {
            bulListele();
            return true;
        }
        if (o == m_dosya) {
            dosyaListele();
            return true;
        }
    }
    // Any other event is handled as usual.
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::accounts
