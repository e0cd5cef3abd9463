/*
 * Builds the reports window: a fixed-size form of eleven tab pages, each collecting the options
 * for one kind of report, with an extra sub-tab on the address page for printing address labels.
 * The report button turns the current page's widgets into an options struct and passes it to a
 * request builder. send then either shows the builder's refusal or checks that some record matches
 * before loading the engine and calling runReport. The drop-down lists are filled from m_db at
 * construction and refilled whenever AgendaEvents announces a change, and fill keeps the user's
 * choice across refills. An event filter ties lists, date pickers and labels to a radio option
 * through a "selects" property, so touching the field picks its option.
 */
#include "reports/gui/ReportsWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/SharedRoutines.h"
#include "core/gui/Effects.h"
#include "core/gui/Sounds.h"
#include "core/gui/WindowOpeners.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"
#include "core/schema/AgendaSchema.h"
#include "reminders/gui/CategoryIcons.h"
#include "reports/ReportError.h"
#include "reports/ReportLists.h"
#include "reports/gui/LabelPrint.h"
#include "reports/gui/ReportRunner.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ajanda::reports {

namespace {

// The window is fixed to this size after the UI is built, so it neither grows nor shrinks with its
// contents.
constexpr int kWidth = 640;
constexpr int kHeight = 560;
// Used both as the object name and as the key under which the window registers itself.
const char* const kRegistryName = core::WindowRegistry::Reports;

// One factory shared by every ReportsWindow, held in a function-local static; while it is empty,
// runLabels prints through PrinterLabelSink.
ReportsWindow::LabelSinkFactory& sinkFactory()
{
    static ReportsWindow::LabelSinkFactory f;
    return f;
}

// True only for a non-empty run of ASCII digits: "12" passes, while "", "-3" and "1a" fail. The
// pattern is static so it is built once.
bool isWholeNumber(const QString& s)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(s).hasMatch();
}

// Shorthand used by currentRequest; for an editable combo this is whatever the user typed, not
// only a list entry.
QString text(const QComboBox* c) { return c->currentText(); }

} // namespace

// Swaps in a new factory and returns the old one, so a caller can put it back afterwards;
// installing an empty function restores the printer default.
ReportsWindow::LabelSinkFactory ReportsWindow::setLabelSinkFactory(LabelSinkFactory f)
{
    LabelSinkFactory old = std::move(sinkFactory());
    sinkFactory() = std::move(f);
    return old;
}

// m_db is taken from the application state once, when the window is built; every list and report
// in this window reads that database.
ReportsWindow::ReportsWindow(QWidget* parent) : QWidget(parent), m_db(core::app().jetDatabase)
{
    setWindowTitle(QStringLiteral("Raporlar"));
    setObjectName(QString::fromLatin1(kRegistryName));
    // Closing deletes the window, so each opening builds a fresh one and runs the whole
    // constructor again.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // Every widget must exist before the list refreshes below, which write into the combos.
    buildUi();
    setFixedSize(kWidth, kHeight);

    // Every list, then the defaults.
    stoktazele();
    giddegistir();
    geldegistir();
    etikettazele();
    kategoritazele();
    sehirtazele();
    caritazele();
    cektazele();
    bankatazele();
    karttazele();
    unutkategoritazele();
    const core::Settings settings;
    // With the LabelCheck setting on, the saved template name is shown; otherwise the box starts
    // empty even though its list has been filled.
    if (settings.isOn(core::keys::LabelCheck))
        m_template->setEditText(settings.text(core::keys::LabelTemplate));
    else
        m_template->setEditText(QString());
    // Every page gets its default dates, options and focus, not only the page on show.
    for (int p = 0; p < PageCount; ++p)
        resetPage(p);

    // Registered under the Reports name until closeEvent releases it.
    m_registration.open(QString::fromLatin1(kRegistryName), this);
    auto& ev = core::events();
    // Each change signal refreshes only the lists built from that data; addressesChanged drives
    // two refreshes, the categories (with names and numbers) and the cities.
    connect(&ev, &core::AgendaEvents::stockCodesChanged, this, &ReportsWindow::stoktazele);
    connect(&ev, &core::AgendaEvents::expenseItemsChanged, this, &ReportsWindow::giddegistir);
    connect(&ev, &core::AgendaEvents::incomeItemsChanged, this, &ReportsWindow::geldegistir);
    connect(&ev, &core::AgendaEvents::labelTemplatesChanged, this, &ReportsWindow::etikettazele);
    connect(&ev, &core::AgendaEvents::addressesChanged, this, &ReportsWindow::kategoritazele);
    connect(&ev, &core::AgendaEvents::addressesChanged, this, &ReportsWindow::sehirtazele);
    connect(&ev, &core::AgendaEvents::accountsChanged, this, &ReportsWindow::caritazele);
    connect(&ev, &core::AgendaEvents::chequesChanged, this, &ReportsWindow::cektazele);
    connect(&ev, &core::AgendaEvents::banksChanged, this, &ReportsWindow::bankatazele);
    connect(&ev, &core::AgendaEvents::cardsChanged, this, &ReportsWindow::karttazele);
    connect(&ev, &core::AgendaEvents::reminderCategoriesChanged, this, &ReportsWindow::unutkategoritazele);
}

ReportsWindow::~ReportsWindow() = default;

QDate ReportsWindow::today() const { return core::Clock::today(); }

int ReportsWindow::currentPage() const { return m_tabs->currentIndex(); }

// ---------------------------------------------------------------- building blocks

QRadioButton* ReportsWindow::option(const QString& caption, const char* name, QWidget* parent)
{
    // Every radio option gets an object name, which refuse uses to find a widget to focus, an
    // accessible name with the mnemonic ampersand removed ("&Tüm kayıtlar" becomes "Tüm
    // kayıtlar"), and a click sound.
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    QString plain = caption;
    b->setAccessibleName(plain.remove(QLatin1Char('&')));
    connect(b, &QRadioButton::clicked, this, [] { gui::playSound(QStringLiteral("checked")); });
    return b;
}

QComboBox* ReportsWindow::listBox(const char* name, const QString& accessibleName, QWidget* parent, QRadioButton* selects)
{
    auto* c = new QComboBox(parent);
    gui::setUpField(c, {.name = name, .accessibleName = accessibleName});
    // The "selects" property names the radio option this list belongs to; eventFilter reads it and
    // checks that option when the list takes the focus.
    c->setProperty("selects", QVariant::fromValue<QObject*>(selects));
    c->installEventFilter(this);
    c->setMinimumWidth(160);
    return c;
}

QPushButton* ReportsWindow::reportButton(QWidget* parent, const char* name)
{
    auto* b = gui::commandButton(QStringLiteral("&Raporla"), name, parent);
    connect(b, &QPushButton::clicked, this, &ReportsWindow::raporla);
    return b;
}

ReportsWindow::PeriodBox ReportsWindow::makePeriod(QWidget* parent, bool withMonth, const QString& caption)
{
    // Builds the period group shared by the dated pages: all records, today, last week, an
    // optional last month, and a date range whose two pickers sit on the range option's row. month
    // stays null when withMonth is false, and choice() relies on that.
    PeriodBox p;
    p.box = new QGroupBox(caption.isEmpty() ? QStringLiteral("Rapor seçenekleri") : caption, parent);
    p.box->setObjectName(QStringLiteral("secenekler"));
    auto* g = new QGridLayout(p.box);
    p.all = option(QStringLiteral("&Tüm kayıtlar"), "tumkayitlar", p.box);
    p.today = option(QStringLiteral("B&ugün"), "bugun", p.box);
    p.week = option(QStringLiteral("Son 1 &hafta içerisindeki kayıtlar"), "hafta", p.box);
    if (withMonth)
        p.month = option(QStringLiteral("Son 1 &ay içerisindeki kayıtlar"), "ay", p.box);
    // The range option has no caption of its own: the pickers and labels beside it read as its
    // caption, so only the accessible name is set.
    p.range = option(QString(), "aralik", p.box);
    p.range->setAccessibleName(QStringLiteral("Tarih aralığındaki kayıtlar"));
    p.first = gui::dateBox("ilktarih", QStringLiteral("İlk tarih"), p.box);
    p.last = gui::dateBox("sontarih", QStringLiteral("Son tarih"), p.box);
    auto* ile = new QLabel(QStringLiteral("ile"), p.box);
    auto* arasi = new QLabel(QStringLiteral("Arasındaki kayıtlar"), p.box);
    // Both labels and both pickers point at the range option, so clicking a label or focusing a
    // picker checks it.
    for (QObject* o : {static_cast<QObject*>(ile), static_cast<QObject*>(arasi), static_cast<QObject*>(p.first),
                       static_cast<QObject*>(p.last)}) {
        o->setProperty("selects", QVariant::fromValue<QObject*>(p.range));
        o->installEventFilter(this);
    }
    // enterDate tells eventFilter which default the Enter key restores: 1 sets 1 January of the
    // current year, 2 sets today.
    p.first->setProperty("enterDate", 1);
    p.last->setProperty("enterDate", 2);
    // Only the first picker selects the range when it takes the focus.
    p.last->setProperty("selects", QVariant());
    int row = 0;
    g->addWidget(p.all, row++, 0, 1, 5);
    g->addWidget(p.today, row++, 0, 1, 5);
    g->addWidget(p.week, row++, 0, 1, 5);
    if (p.month)
        g->addWidget(p.month, row++, 0, 1, 5);
    g->addWidget(p.range, row, 0);
    g->addWidget(p.first, row, 1);
    g->addWidget(ile, row, 2);
    g->addWidget(p.last, row, 3);
    g->addWidget(arasi, row, 4);
    g->setColumnStretch(5, 1); // the range's pickers stay beside its option
    return p;
}

// Tests the options in a fixed order and leaves kind at the value PeriodChoice starts with when
// "all" is checked. The range dates are copied whatever the kind, so a builder must look at kind
// before using them.
PeriodChoice ReportsWindow::PeriodBox::choice() const
{
    PeriodChoice c;
    if (today->isChecked())
        c.kind = Period::Today;
    else if (week->isChecked())
        c.kind = Period::Week;
    else if (month && month->isChecked())
        c.kind = Period::Month;
    else if (range->isChecked())
        c.kind = Period::Range;
    c.first = first->date();
    c.last = last->date();
    return c;
}

void ReportsWindow::fill(QComboBox* box, const QStringList& items, const QString& keep)
{
    // A null keep means "keep the current text". Given text is kept only if the new list contains
    // it: a current "Ankara" missing from the new list leaves the index at -1 and, for an editable
    // combo, the edit text empty.
    const QString before = keep.isNull() ? box->currentText() : keep;
    box->clear();
    box->addItems(items);
    const int at = box->findText(before);
    box->setCurrentIndex(at);
    if (box->isEditable())
        box->setEditText(at >= 0 ? box->itemText(at) : QString());
}

// ---------------------------------------------------------------- layout

void ReportsWindow::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sayfalar"));
    m_tabs->setAccessibleName(QStringLiteral("Rapor sayfaları"));
    m_tabs->setUsesScrollButtons(true);
    // The tab order must match the page constants, because currentPage returns the tab index and
    // that index is used directly in m_pages; each builder stores its page under its constant.
    m_tabs->addTab(buildAddressPage(), QStringLiteral("Adresler"));
    m_tabs->addTab(buildLedgerPage(false), QStringLiteral("Giderler"));
    m_tabs->addTab(buildLedgerPage(true), QStringLiteral("Gelirler"));
    m_tabs->addTab(buildCashPage(), QStringLiteral("Kasa"));
    m_tabs->addTab(buildRatesPage(), QStringLiteral("Kurlar"));
    m_tabs->addTab(buildStockPage(), QStringLiteral("Stoklar"));
    m_tabs->addTab(buildCurrentPage(), QStringLiteral("Cari"));
    m_tabs->addTab(buildChequePage(), QStringLiteral("Çek senet"));
    m_tabs->addTab(buildBankPage(), QStringLiteral("Bankalar"));
    m_tabs->addTab(buildCardPage(), QStringLiteral("Kartlar"));
    m_tabs->addTab(buildReminderPage(), QStringLiteral("Hatırlat"));
    outer->addWidget(m_tabs, 1);

    auto* bottom = new QHBoxLayout;
    m_preview = new QCheckBox(QStringLiteral("Yazdırılacak raporu önce &ekranda göster."), this);
    m_preview->setObjectName(QStringLiteral("ekranda"));
    m_preview->setAccessibleName(QStringLiteral("Yazdırılacak raporu önce ekranda göster."));
    // Preview starts ticked, so the report buttons begin as Raporla and a report opens on screen
    // rather than going straight to the printer.
    m_preview->setChecked(true);
    m_coloured = new QCheckBox(QStringLiteral("Renk&li"), this);
    m_coloured->setObjectName(QStringLiteral("renkli"));
    m_coloured->setAccessibleName(QStringLiteral("Renkli"));
    m_close = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);
    bottom->addWidget(m_preview);
    bottom->addWidget(m_coloured);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    outer->addLayout(bottom);

    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Ctrl+PgDown / Ctrl+PgUp step through the pages from any box (Ctrl+Tab
    // belongs to the main window's area).
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    // WidgetWithChildrenShortcut makes the keys work wherever the focus is inside this window.
    for (QShortcut* sc : {next, previous})
        sc->setContext(Qt::WidgetWithChildrenShortcut);
    // The steps wrap around: from the last page Ctrl+PgDown goes to page 0, and adding PageCount
    // before subtracting sends page 0 back to PageCount - 1 rather than -1.
    connect(next, &QShortcut::activated, this, [this] { sayfasec((currentPage() + 1) % PageCount); });
    connect(previous, &QShortcut::activated, this, [this] { sayfasec((currentPage() + PageCount - 1) % PageCount); });
    connect(m_preview, &QCheckBox::toggled, this, &ReportsWindow::showPreviewMode);
    // Each change of tab resets the page now shown (dates, options, focus) and then updates the
    // button captions and the visibility of the preview and colour boxes.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int p) {
        gui::playSound(QStringLiteral("checked"));
        resetPage(p);
        showPreviewMode();
    });
    // Moving between the report sub-tab and the label sub-tab shows or hides the preview and
    // colour boxes.
    connect(m_addressTabs, &QTabWidget::currentChanged, this, &ReportsWindow::showPreviewMode);
}

QWidget* ReportsWindow::buildAddressPage()
{
    auto* page = new QWidget;
    m_pages[AddressesPage].widget = page;
    auto* h = new QHBoxLayout(page);

    m_addressTabs = new QTabWidget(page);
    m_addressTabs->setObjectName(QStringLiteral("adressekmeleri"));

    // "Adresleri raporla"
    auto* rep = new QWidget;
    auto* rv = new QVBoxLayout(rep);
    auto* detail = new QGroupBox(QStringLiteral("Rapor türü"), rep);
    auto* dl = new QHBoxLayout(detail);
    // Report type, Basit by default; these options are not stored as the page's allSubject, so
    // resetPage leaves them as they were.
    m_simple = option(QStringLiteral("Basit"), "basit", detail);
    m_detailed = option(QStringLiteral("Ayrıntılı"), "ayrintili", detail);
    m_notes = option(QStringLiteral("Özel not"), "ozelnot", detail);
    m_simple->setChecked(true);
    dl->addWidget(m_simple);
    dl->addWidget(m_detailed);
    dl->addWidget(m_notes);
    rv->addWidget(detail);
    auto* subj = new QGroupBox(QStringLiteral("Raporlanacak kayıtlar"), rep);
    auto* sl = new QVBoxLayout(subj);
    m_adrAll = option(QStringLiteral("&Tüm kayıtlar"), "tumadres", subj);
    m_adrCity = option(QStringLiteral("< Seçtiğim şehir"), "secsehir", subj);
    m_adrLetter = option(QStringLiteral("< Seçtiğim harf"), "secharf", subj);
    m_adrCategory = option(QStringLiteral("Seçtiğim kategori"), "seckategori", subj);
    for (QRadioButton* b : {m_adrAll, m_adrCity, m_adrLetter, m_adrCategory})
        sl->addWidget(b);
    rv->addWidget(subj);
    // Only Tüm kayıtlar is the page's allSubject and gets rechecked by resetPage; the other
    // subject choices need the side lists (city, letter, category) built further down.
    m_pages[AddressesPage].allSubject = m_adrAll;
    m_pages[AddressesPage].report = reportButton(rep, "adresrapor");
    rv->addWidget(m_pages[AddressesPage].report, 0, Qt::AlignRight);
    auto* one = new QGroupBox(QStringLiteral("Seçeceğim kişi/firmanın tüm bilgilerini raporla"), rep);
    auto* ol = new QGridLayout(one);
    m_byName = option(QStringLiteral("Adı"), "kisiadi", one);
    m_byName->setAccessibleName(QStringLiteral("Kişi adına göre"));
    m_byNumber = option(QStringLiteral("No"), "kisino", one);
    m_byNumber->setAccessibleName(QStringLiteral("Kayıt numarasına göre"));
    m_byName->setChecked(true);
    // Focusing the name list checks Adı, and focusing the number list checks No; tumbilgiler reads
    // whichever is checked.
    m_person = listBox("kisi", QStringLiteral("Kişi veya firma"), one, m_byName);
    m_number = listBox("numara", QStringLiteral("Kayıt numarası"), one, m_byNumber);
    auto* all = gui::commandButton(QStringLiteral("Tüm &bilgileri raporla"), "tumbilgi", one);
    connect(all, &QPushButton::clicked, this, &ReportsWindow::tumbilgiler);
    ol->addWidget(m_byName, 0, 0);
    ol->addWidget(m_person, 0, 1);
    ol->addWidget(m_byNumber, 1, 0);
    ol->addWidget(m_number, 1, 1);
    ol->addWidget(all, 2, 1, Qt::AlignRight);
    rv->addWidget(one);
    rv->addStretch(1);
    m_addressTabs->addTab(rep, QStringLiteral("Adresleri raporla"));

    // "Adres etiketi bas"
    auto* lab = new QWidget;
    auto* lv = new QGridLayout(lab);
    m_template = new QComboBox(lab);
    m_template->setEditable(true);
    // The template name is limited to 30 characters; labelOptions passes whatever text the box
    // holds.
    auto* tl = gui::labelledField(QStringLiteral("Etike&t :"), m_template, {.name = "etiket", .accessibleName = QStringLiteral("Etiket şablonu"), .maxLength = 30});
    m_newTemplate = gui::commandButton(QStringLiteral("< Ye&ni"), "yenietiket", lab,
                                       QStringLiteral("Listedeki etiketler kullandığınıza uymuyorsa yeni etiket tanımlamak için tıklayın"));
    m_fontButton = new QToolButton(lab);
    m_fontButton->setObjectName(QStringLiteral("yazitipi"));
    m_fontButton->setText(QStringLiteral("A"));
    m_fontButton->setAccessibleName(QStringLiteral("Yazıtipi"));
    m_fontButton->setToolTip(QStringLiteral("Etikette kullanılacak yazıtipini belirlemek için burayı tıklayın"));
    connect(m_newTemplate, &QPushButton::clicked, this, &ReportsWindow::etiketYeni);
    connect(m_fontButton, &QToolButton::clicked, this, &ReportsWindow::etiketYaziTipi);
    int r = 0;
    lv->addWidget(tl, r, 0);
    lv->addWidget(m_template, r, 1, 1, 2);
    lv->addWidget(m_newTemplate, r, 3);
    lv->addWidget(m_fontButton, r++, 4);
    auto* place = new QWidget(lab);
    auto* pll = new QHBoxLayout(place);
    pll->setContentsMargins(0, 0, 0, 0);
    pll->addWidget(new QLabel(QStringLiteral("Yer :"), place));
    m_work = option(QStringLiteral("İş"), "is", place);
    m_home = option(QStringLiteral("Ev"), "ev", place);
    m_work->setChecked(true);
    pll->addWidget(m_work);
    pll->addWidget(m_home);
    pll->addStretch(1);
    lv->addWidget(place, r++, 0, 1, 5);
    m_noCheck = new QCheckBox(QStringLiteral("Kontrol &yok"), lab);
    m_noCheck->setObjectName(QStringLiteral("kontrolyok"));
    m_noCheck->setAccessibleName(QStringLiteral("Kontrol yok"));
    m_noCheck->setToolTip(QStringLiteral("Adres olsun olmasın seçeceğiniz tüm kayıtların basılması için burayı işaretleyin"));
    m_phone = new QCheckBox(QStringLiteral("Telefon numarasını ya&z"), lab);
    m_phone->setObjectName(QStringLiteral("telefon"));
    m_phone->setAccessibleName(QStringLiteral("Telefon numarasını yaz"));
    lv->addWidget(m_noCheck, r, 0, 1, 2);
    lv->addWidget(m_phone, r++, 2, 1, 3);
    m_copiesOn = new QCheckBox(QStringLiteral("Aynı etiketten :"), lab);
    m_copiesOn->setObjectName(QStringLiteral("ayni"));
    m_copiesOn->setAccessibleName(QStringLiteral("Aynı etiketten"));
    // The copy count starts at 1; copiesEdited and copiesLeft keep it a positive whole number.
    m_copies = new QLineEdit(QStringLiteral("1"), lab);
    gui::setUpField(m_copies, {.name = "multietiket", .accessibleName = QStringLiteral("Aynı etiketten basılacak adet"),
                               .toolTip = QStringLiteral("Aynı etiketten basılacak adet"), .maxLength = 2});
    m_copies->setMaximumWidth(40);
    lv->addWidget(m_copiesOn, r, 0, 1, 2);
    lv->addWidget(m_copies, r, 2);
    lv->addWidget(new QLabel(QStringLiteral("adet bas"), lab), r++, 3);
    m_startOn = new QCheckBox(QStringLiteral("Yazdırmaya               nolu sayfadan başla"), lab);
    m_startOn->setObjectName(QStringLiteral("baslasayfa"));
    m_startOn->setAccessibleName(QStringLiteral("Yazdırmaya nolu sayfadan başla"));
    // The start-page box is a child of its checkbox, placed at fixed pixel coordinates over the
    // blank gap in the caption so the text reads around it; the minimum width keeps the caption
    // wide enough to hold it.
    m_start = new QLineEdit(m_startOn);
    gui::setUpField(m_start, {.name = "sayfabasla", .accessibleName = QStringLiteral("Başlanacak sayfa"), .maxLength = 4});
    m_start->setGeometry(98, 0, 44, 20);
    m_startOn->setMinimumWidth(300);
    lv->addWidget(m_startOn, r++, 0, 1, 5);
    m_allSlots = new QCheckBox(QStringLiteral("Tüm kategoriler"), lab);
    m_allSlots->setObjectName(QStringLiteral("tumkategori"));
    m_allSlots->setAccessibleName(QStringLiteral("Tüm kategoriler"));
    m_allSlots->setToolTip(QStringLiteral("Seçeceğiniz kategorilerin tümünü sorgulamak için burayı işaretleyin"));
    connect(m_allSlots, &QCheckBox::clicked, this, [] { gui::playSound(QStringLiteral("checked")); });
    // Table of the label buttons and their slots, which the loop lays out two to a row.
    struct B {
        const char* caption;
        const char* name;
        void (ReportsWindow::*slot)();
    };
    const B buttons[] = {{"&Tüm kayıtlar", "etikettum", &ReportsWindow::etiketTum},
                         {"< Seçtiğim ş&ehir", "etiketsehir", &ReportsWindow::etiketSehir},
                         {"< Seçtiğim &harf", "etiketharf", &ReportsWindow::etiketHarf},
                         {"Seçtiğim &kategori", "etiketkategori", &ReportsWindow::etiketKategori},
                         {"&Sınama sayfası bas", "sinama", &ReportsWindow::etiketSinama}};
    auto* bl = new QGridLayout;
    int at = 0;
    for (const B& b : buttons) {
        auto* pb = gui::commandButton(QString::fromUtf8(b.caption), b.name, lab);
        connect(pb, &QPushButton::clicked, this, b.slot);
        // at / 2 and at % 2 give rows 0, 0, 1, 1, 2 and columns 0, 1, 0, 1, 0, so the fifth button
        // (test page) sits in row 2, column 0, beside m_allSlots in column 1.
        bl->addWidget(pb, at / 2, at % 2);
        ++at;
    }
    bl->addWidget(m_allSlots, 2, 1);
    lv->addLayout(bl, r++, 0, 1, 5);
    lv->setRowStretch(r, 1);
    // The copies box is checked on every keystroke and made whole again when editing ends; the
    // start box is only checked per keystroke.
    connect(m_copies, &QLineEdit::textEdited, this, &ReportsWindow::copiesEdited);
    connect(m_copies, &QLineEdit::editingFinished, this, &ReportsWindow::copiesLeft);
    connect(m_start, &QLineEdit::textEdited, this, &ReportsWindow::startEdited);
    for (QRadioButton* b : {m_work, m_home})
        connect(b, &QRadioButton::clicked, this, [] {});
    m_addressTabs->addTab(lab, QStringLiteral("Adres etiketi bas"));

    // The shared choices beside both tabs, to their right (made after them,
    // so that the tab order follows the screen).
    auto* side = new QVBoxLayout;
    // Editable, so a city not in the list can be typed; fill clears it when a refresh no longer
    // holds the text.
    m_city = new QComboBox(page);
    m_city->setEditable(true);
    side->addWidget(gui::labelledField(QStringLiteral("Şeh&ir :"), m_city, {.name = "sehir", .accessibleName = QStringLiteral("Şehir")}));
    side->addWidget(m_city);
    m_letter = new QComboBox(page);
    m_letter->addItems(lists::letters());
    // The letter list starts with nothing chosen.
    m_letter->setCurrentIndex(-1);
    side->addWidget(gui::labelledField(QStringLiteral("Har&f :"), m_letter, {.name = "harf", .accessibleName = QStringLiteral("Harf")}));
    side->addWidget(m_letter);
    auto* parts = new QWidget(page);
    auto* pl = new QHBoxLayout(parts);
    pl->setContentsMargins(0, 0, 0, 0);
    m_partName = option(QStringLiteral("Adı"), "adi", parts);
    m_partSurname = option(QStringLiteral("Soyadı"), "soyadi", parts);
    m_partCompany = option(QStringLiteral("Firma"), "firma", parts);
    m_partName->setChecked(true);
    pl->addWidget(m_partName);
    pl->addWidget(m_partSurname);
    pl->addWidget(m_partCompany);
    side->addWidget(parts);
    m_categoryTabs = new QTabWidget(page);
    m_categoryTabs->setObjectName(QStringLiteral("kategori"));
    m_categoryTabs->setAccessibleName(QStringLiteral("Kategoriler"));
    // Five category slots, each an editable combo on its own numbered tab; the object names run
    // kategori0 to kategori4, while the captions and accessible names count from 1.
    for (int i = 0; i < 5; ++i) {
        auto* c = new QComboBox;
        c->setEditable(true);
        gui::setUpField(c, {.name = nullptr, .accessibleName = QStringLiteral("Kategori %1").arg(i + 1), .toolTip = QStringLiteral("kategori %1").arg(i + 1)});
        c->setObjectName(QStringLiteral("kategori%1").arg(i));
        m_categories[i] = c;
        m_categoryTabs->addTab(c, QString::number(i + 1));
        m_categoryTabs->setTabToolTip(i, QStringLiteral("kategori %1").arg(i + 1));
    }
    // Switching tabs moves focus to that slot's combo; the range check skips -1, which
    // currentChanged sends when the tab widget has no tabs.
    connect(m_categoryTabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0 && i < 5)
            m_categories[i]->setFocus();
    });
    side->addWidget(m_categoryTabs);
    side->addStretch(1);

    // Focusing the city or letter box checks the matching subject option on the report sub-tab.
    m_city->setProperty("selects", QVariant::fromValue<QObject*>(m_adrCity));
    m_letter->setProperty("selects", QVariant::fromValue<QObject*>(m_adrLetter));
    m_city->installEventFilter(this);
    m_letter->installEventFilter(this);
    h->addWidget(m_addressTabs, 1);
    h->addLayout(side);
    return page;
}

QWidget* ReportsWindow::buildLedgerPage(bool incomes)
{
    // The expense and income pages share this builder: incomes picks IncomesPage and m_ledger[1],
    // otherwise ExpensesPage and m_ledger[0], the same split that currentRequest uses.
    const int pi = incomes ? IncomesPage : ExpensesPage;
    Ledger& l = m_ledger[incomes ? 1 : 0];
    auto* page = new QWidget;
    m_pages[pi].widget = page;
    auto* v = new QVBoxLayout(page);
    m_pages[pi].period = makePeriod(page, true);
    v->addWidget(m_pages[pi].period.box);
    const QString word = incomes ? QStringLiteral("Gelir") : QStringLiteral("Gider");
    auto* subj = new QGroupBox(incomes ? QStringLiteral("Raporlanacak gelirler") : QStringLiteral("Raporlanacak giderler"), page);
    auto* g = new QGridLayout(subj);
    m_pages[pi].allSubject = option(QStringLiteral("Tümü"), "tumu", subj);
    l.byName = option(word + QStringLiteral(" adı"), "adi", subj);
    l.byGroup = option(word + QStringLiteral(" grubu"), "grubu", subj);
    l.names = listBox(incomes ? "geliradi" : "masrafadi", word + QStringLiteral(" adı listesi"), subj, l.byName);
    l.groups = listBox(incomes ? "gelgrup" : "gidgrup", word + QStringLiteral(" grubu listesi"), subj, l.byGroup);
    g->addWidget(m_pages[pi].allSubject, 0, 0);
    g->addWidget(l.byName, 1, 0);
    g->addWidget(l.names, 1, 1);
    g->addWidget(l.byGroup, 2, 0);
    g->addWidget(l.groups, 2, 1);
    v->addWidget(subj);
    auto* kind = new QGroupBox(QStringLiteral("Rapor biçimi"), page);
    auto* kg = new QGridLayout(kind);
    l.totals = option(QStringLiteral("Toplu rapor ver"), "toplu", kind);
    l.byDay = option(incomes ? QStringLiteral("Gelirleri grupla") : QStringLiteral("Giderleri grupla"), "grupla", kind);
    l.plain = option(QStringLiteral("Düz liste"), "duz", kind);
    // Grouped output is the default layout.
    l.byDay->setChecked(true);
    // The order list belongs to Düz liste, so focusing it checks that option; its four entries, in
    // this order, are cast by index to LedgerOptions::Order in currentRequest.
    l.order = listBox(incomes ? "gelirolcut" : "giderolcut", QStringLiteral("Sıralama"), kind, l.plain);
    l.order->addItems({QStringLiteral("Tarihe göre sırala"), word + QStringLiteral(" adına göre sırala"),
                       word + QStringLiteral(" tutarına göre sırala"), word + QStringLiteral(" grubuna göre sırala")});
    kg->addWidget(l.totals, 0, 0);
    kg->addWidget(l.byDay, 1, 0);
    kg->addWidget(l.plain, 2, 0);
    kg->addWidget(l.order, 2, 1);
    v->addWidget(kind);
    m_pages[pi].report = reportButton(page, incomes ? "gelirrapor" : "giderrapor");
    v->addWidget(m_pages[pi].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

QWidget* ReportsWindow::buildCashPage()
{
    auto* page = new QWidget;
    m_pages[CashPage].widget = page;
    auto* v = new QVBoxLayout(page);
    m_pages[CashPage].period = makePeriod(page, true);
    v->addWidget(m_pages[CashPage].period.box);
    auto* subj = new QGroupBox(QStringLiteral("Raporlanacak kasa kayıtları"), page);
    auto* g = new QGridLayout(subj);
    m_pages[CashPage].allSubject = option(QStringLiteral("Tümü"), "tumu", subj);
    m_cashSource = option(QStringLiteral("Bu dosyadan kaynaklanan ="), "kaynak", subj);
    m_sources = listBox("dosya", QStringLiteral("Kaynak dosya"), subj, m_cashSource);
    // The source list is filled once from cashSources(); no change signal refreshes it.
    m_sources->addItems(cashSources());
    m_cashIn = option(QStringLiteral("Sadece kasa girişleri"), "giris", subj);
    m_cashOut = option(QStringLiteral("Sadece kasa çıkışları"), "cikis", subj);
    g->addWidget(m_pages[CashPage].allSubject, 0, 0);
    g->addWidget(m_cashSource, 1, 0);
    g->addWidget(m_sources, 1, 1);
    g->addWidget(m_cashIn, 2, 0);
    g->addWidget(m_cashOut, 3, 0);
    v->addWidget(subj);
    m_pages[CashPage].report = reportButton(page, "kasarapor");
    v->addWidget(m_pages[CashPage].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

QWidget* ReportsWindow::buildRatesPage()
{
    auto* page = new QWidget;
    m_pages[RatesPage].widget = page;
    auto* v = new QVBoxLayout(page);
    m_pages[RatesPage].period = makePeriod(page, true, QStringLiteral("Tarih aralığı"));
    v->addWidget(m_pages[RatesPage].period.box);
    m_pages[RatesPage].report = reportButton(page, "kurrapor");
    v->addWidget(m_pages[RatesPage].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

QWidget* ReportsWindow::buildStockPage()
{
    auto* page = new QWidget;
    m_pages[StocksPage].widget = page;
    auto* v = new QVBoxLayout(page);
    auto* kinds = new QGroupBox(QStringLiteral("Rapor türü"), page);
    auto* kl = new QHBoxLayout(kinds);
    m_purchases = option(QStringLiteral("Alışlarım"), "alislar", kinds);
    m_sales = option(QStringLiteral("Satışlarım"), "satislar", kinds);
    m_both = option(QStringLiteral("Tümü"), "tumu2", kinds);
    m_stocks = option(QStringLiteral("Stoklarım"), "stoklarim", kinds);
    // The lambda uses the period box, m_oneCode, m_codes and m_inStock, which are created further
    // down. No option is checked during building, so the first toggle comes from resetPage after
    // every widget exists. Stoklarım hides the period, the single code option and its list, and
    // shows the in-stock box; the other kinds reverse this.
    for (QRadioButton* b : {m_purchases, m_sales, m_both, m_stocks}) {
        kl->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this] {
            const bool stocks = m_stocks->isChecked();
            m_pages[StocksPage].period.box->setVisible(!stocks);
            m_oneCode->setVisible(!stocks);
            m_codes->setVisible(!stocks);
            m_inStock->setVisible(stocks);
        });
    }
    v->addWidget(kinds);
    m_pages[StocksPage].period = makePeriod(page, true);
    v->addWidget(m_pages[StocksPage].period.box);
    m_codeBox = new QGroupBox(QStringLiteral("Raporlanacak mal kodları"), page);
    auto* g = new QGridLayout(m_codeBox);
    m_pages[StocksPage].allSubject = option(QStringLiteral("Tüm kodlar"), "tumkodlar", m_codeBox);
    m_oneCode = option(QStringLiteral("Mal kodu"), "malkodu", m_codeBox);
    m_oneGroup = option(QStringLiteral("Stok grubu"), "stokgrubu", m_codeBox);
    m_codes = listBox("kur", QStringLiteral("Mal kodu listesi"), m_codeBox, m_oneCode);
    m_groups = listBox("grup", QStringLiteral("Stok grubu listesi"), m_codeBox, m_oneGroup);
    m_inStock = new QCheckBox(QStringLiteral("Stoklarda olan"), m_codeBox);
    m_inStock->setObjectName(QStringLiteral("stoktaolan"));
    m_inStock->setAccessibleName(QStringLiteral("Stoklarda olan"));
    // Hidden until Stoklarım is chosen.
    m_inStock->setVisible(false);
    g->addWidget(m_pages[StocksPage].allSubject, 0, 0);
    g->addWidget(m_oneCode, 1, 0);
    g->addWidget(m_codes, 1, 1);
    g->addWidget(m_oneGroup, 2, 0);
    g->addWidget(m_groups, 2, 1);
    g->addWidget(m_inStock, 3, 0);
    v->addWidget(m_codeBox);
    m_pages[StocksPage].report = reportButton(page, "stokrapor");
    v->addWidget(m_pages[StocksPage].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

namespace {
QGroupBox* kindBox(QWidget* parent, const QString& caption) { return new QGroupBox(caption, parent); }
} // namespace

QWidget* ReportsWindow::buildCurrentPage()
{
    auto* page = new QWidget;
    m_pages[CurrentPage].widget = page;
    auto* v = new QVBoxLayout(page);
    m_pages[CurrentPage].period = makePeriod(page, true);
    v->addWidget(m_pages[CurrentPage].period.box);
    auto* subj = new QGroupBox(QStringLiteral("Raporlanacak cari hesaplar"), page);
    auto* g = new QGridLayout(subj);
    m_pages[CurrentPage].allSubject = option(QStringLiteral("Tümü"), "tumu", subj);
    m_onePerson = option(QStringLiteral("Cari adı"), "cariadi", subj);
    m_persons = listBox("adi", QStringLiteral("Cari adı listesi"), subj, m_onePerson);
    g->addWidget(m_pages[CurrentPage].allSubject, 0, 0);
    g->addWidget(m_onePerson, 1, 0);
    g->addWidget(m_persons, 1, 1);
    v->addWidget(subj);
    auto* kind = kindBox(page, QStringLiteral("Hesaplar"));
    auto* kl = new QGridLayout(kind);
    // The all-accounts option is not kept in a member; currentRequest treats "neither Lent nor
    // Borrowed checked" as AllAccounts.
    auto* all = option(QStringLiteral("Tüm hesaplar"), "tumhesap", kind);
    all->setChecked(true);
    m_curLent = option(QStringLiteral("Sadece Alacaklar"), "alacak", kind);
    m_curBorrowed = option(QStringLiteral("Sadece Borçlar"), "borc", kind);
    m_curOrder = new QComboBox(kind);
    // The entries' order is what CurrentOptions::Order is cast from by index.
    m_curOrder->addItems({QStringLiteral("İşlem tarihine göre"), QStringLiteral("Cari adına göre"), QStringLiteral("Vade tarihine göre")});
    kl->addWidget(all, 0, 0);
    kl->addWidget(m_curLent, 1, 0);
    kl->addWidget(m_curBorrowed, 2, 0);
    kl->addWidget(gui::labelledField(QStringLiteral("Sıralama :"), m_curOrder, {.name = "carisirala", .accessibleName = QStringLiteral("Sıralama")}), 0, 1);
    kl->addWidget(m_curOrder, 1, 1);
    v->addWidget(kind);
    m_pages[CurrentPage].report = reportButton(page, "carirapor");
    v->addWidget(m_pages[CurrentPage].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

QWidget* ReportsWindow::buildChequePage()
{
    auto* page = new QWidget;
    m_pages[ChequesPage].widget = page;
    auto* v = new QVBoxLayout(page);
    m_pages[ChequesPage].period = makePeriod(page, true);
    v->addWidget(m_pages[ChequesPage].period.box);
    auto* subj = new QGroupBox(QStringLiteral("Raporlanacak çek ve senetler"), page);
    auto* g = new QGridLayout(subj);
    m_pages[ChequesPage].allSubject = option(QStringLiteral("Tümü"), "tumu", subj);
    m_oneCounterpart = option(QStringLiteral("Muhatap"), "muhatap", subj);
    m_counterparts = listBox("adi2", QStringLiteral("Çek senet muhatabı listesi"), subj, m_oneCounterpart);
    g->addWidget(m_pages[ChequesPage].allSubject, 0, 0);
    g->addWidget(m_oneCounterpart, 1, 0);
    g->addWidget(m_counterparts, 1, 1);
    v->addWidget(subj);
    auto* kind = kindBox(page, QStringLiteral("Kağıtlar"));
    auto* kl = new QGridLayout(kind);
    auto* all = option(QStringLiteral("Tüm kağıtlar"), "tumkagit", kind);
    all->setChecked(true);
    m_cheques = option(QStringLiteral("Sadece çekler"), "cekler", kind);
    m_notesOnly = option(QStringLiteral("Sadece senetler"), "senetler", kind);
    m_unpaid = new QCheckBox(QStringLiteral("Ödenenleri listeleme"), kind);
    m_unpaid->setObjectName(QStringLiteral("odenmemis"));
    m_unpaid->setAccessibleName(QStringLiteral("Ödenenleri listeleme"));
    // Paid papers are left out by default.
    m_unpaid->setChecked(true);
    m_byDue = new QCheckBox(QStringLiteral("Vade tarihine göre listele"), kind);
    m_byDue->setObjectName(QStringLiteral("vade"));
    m_byDue->setAccessibleName(QStringLiteral("Vade tarihine göre listele"));
    kl->addWidget(all, 0, 0);
    kl->addWidget(m_cheques, 1, 0);
    kl->addWidget(m_notesOnly, 2, 0);
    kl->addWidget(m_unpaid, 0, 1);
    kl->addWidget(m_byDue, 1, 1);
    v->addWidget(kind);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_paid = gui::commandButton(QStringLiteral("Öde&nenler"), "odenenler", page);
    // Ödenenler runs its own paid-cheques report and takes only the due-date and colour choices
    // from this page; see odenenler.
    connect(m_paid, &QPushButton::clicked, this, &ReportsWindow::odenenler);
    m_pages[ChequesPage].report = reportButton(page, "cekrapor");
    buttons->addWidget(m_paid);
    buttons->addWidget(m_pages[ChequesPage].report);
    v->addLayout(buttons);
    v->addStretch(1);
    return page;
}

QWidget* ReportsWindow::buildBankPage()
{
    auto* page = new QWidget;
    m_pages[BanksPage].widget = page;
    auto* v = new QVBoxLayout(page);
    m_pages[BanksPage].period = makePeriod(page, true);
    v->addWidget(m_pages[BanksPage].period.box);
    auto* subj = new QGroupBox(QStringLiteral("Raporlanacak bankalar"), page);
    auto* g = new QGridLayout(subj);
    m_pages[BanksPage].allSubject = option(QStringLiteral("Tüm bankalar"), "tumbankalar", subj);
    m_oneBank = option(QStringLiteral("Banka"), "bankaadi", subj);
    m_banks = listBox("banka", QStringLiteral("Banka listesi"), subj, m_oneBank);
    g->addWidget(m_pages[BanksPage].allSubject, 0, 0);
    g->addWidget(m_oneBank, 1, 0);
    g->addWidget(m_banks, 1, 1);
    v->addWidget(subj);
    auto* kind = kindBox(page, QStringLiteral("Hesaplar"));
    auto* kl = new QGridLayout(kind);
    auto* all = option(QStringLiteral("Tüm hesaplar"), "tumhesap", kind);
    all->setChecked(true);
    m_deposits = option(QStringLiteral("Sadece Yatırılanlar"), "yatan", kind);
    m_withdrawals = option(QStringLiteral("Sadece Çekilenler"), "cekilen", kind);
    m_bankOrder = new QComboBox(kind);
    // currentRequest maps index 1 to ByDate and every other index, including -1, to ByBank.
    m_bankOrder->addItems({QStringLiteral("Banka adına göre"), QStringLiteral("İşlem tarihine göre")});
    kl->addWidget(all, 0, 0);
    kl->addWidget(m_deposits, 1, 0);
    kl->addWidget(m_withdrawals, 2, 0);
    kl->addWidget(gui::labelledField(QStringLiteral("Sıralama :"), m_bankOrder, {.name = "bankasirala", .accessibleName = QStringLiteral("Sıralama")}), 0, 1);
    kl->addWidget(m_bankOrder, 1, 1);
    v->addWidget(kind);
    m_pages[BanksPage].report = reportButton(page, "bankarapor");
    v->addWidget(m_pages[BanksPage].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

QWidget* ReportsWindow::buildCardPage()
{
    auto* page = new QWidget;
    m_pages[CardsPage].widget = page;
    auto* v = new QVBoxLayout(page);
    m_pages[CardsPage].period = makePeriod(page, true);
    v->addWidget(m_pages[CardsPage].period.box);
    auto* subj = new QGroupBox(QStringLiteral("Raporlanacak kartlar"), page);
    auto* g = new QGridLayout(subj);
    m_pages[CardsPage].allSubject = option(QStringLiteral("Tüm kartlar"), "tumkartlar", subj);
    m_oneCard = option(QStringLiteral("Kart no"), "kartno", subj);
    m_cards = listBox("kart", QStringLiteral("Kart listesi"), subj, m_oneCard);
    g->addWidget(m_pages[CardsPage].allSubject, 0, 0);
    g->addWidget(m_oneCard, 1, 0);
    g->addWidget(m_cards, 1, 1);
    v->addWidget(subj);
    auto* kind = kindBox(page, QStringLiteral("Hesaplar"));
    auto* kl = new QVBoxLayout(kind);
    // As on the other pages, "all accounts" is the case where neither narrowing option is checked.
    auto* all = option(QStringLiteral("Tüm hesaplar"), "tumhesap", kind);
    all->setChecked(true);
    m_spending = option(QStringLiteral("Sadece Harcama"), "harcama", kind);
    m_payments = option(QStringLiteral("Sadece Ödeme"), "odeme", kind);
    kl->addWidget(all);
    kl->addWidget(m_spending);
    kl->addWidget(m_payments);
    v->addWidget(kind);
    m_pages[CardsPage].report = reportButton(page, "kartrapor");
    v->addWidget(m_pages[CardsPage].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

QWidget* ReportsWindow::buildReminderPage()
{
    auto* page = new QWidget;
    m_pages[RemindersPage].widget = page;
    auto* v = new QVBoxLayout(page);
    // No month option here, so Period::Month can never be chosen for reminders.
    m_pages[RemindersPage].period = makePeriod(page, false);
    v->addWidget(m_pages[RemindersPage].period.box);
    auto* subj = new QGroupBox(QStringLiteral("Raporlanacak işler"), page);
    auto* g = new QGridLayout(subj);
    m_pages[RemindersPage].allSubject = option(QStringLiteral("Tümü"), "tumu", subj);
    m_remCategory = option(QStringLiteral("Kategori"), "kategorisec", subj);
    m_remCategories = listBox("kategori", QStringLiteral("Kategori listesi"), subj, m_remCategory);
    m_remDone = option(QStringLiteral("Yapıldı olarak imlenen kayıtlar"), "yapildi", subj);
    g->addWidget(m_pages[RemindersPage].allSubject, 0, 0);
    g->addWidget(m_remCategory, 1, 0);
    g->addWidget(m_remCategories, 1, 1);
    g->addWidget(m_remDone, 2, 0, 1, 2);
    v->addWidget(subj);
    m_pages[RemindersPage].report = reportButton(page, "hatirlatrapor");
    v->addWidget(m_pages[RemindersPage].report, 0, Qt::AlignRight);
    v->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- state

void ReportsWindow::resetPage(int p)
{
    // Out-of-range indices are ignored, including -1 from currentChanged on an empty tab widget.
    if (p < 0 || p >= PageCount)
        return;
    Page& page = m_pages[p];
    const QDate now = today();
    // Only the address page lacks a period box, so this is skipped there. The range becomes 1
    // January of the current year through today.
    if (page.period.first) {
        page.period.first->setDate(QDate(now.year(), 1, 1));
        page.period.last->setDate(now);
        page.period.all->setChecked(true);
    }
    if (page.allSubject)
        page.allSubject->setChecked(true);
    if (p == StocksPage) {
        // Checking Alışlarım also fires the stock page's visibility lambda, so after a reset the
        // page always shows the layout for purchases.
        m_purchases->setChecked(true);
        m_purchases->setFocus();
    } else if (p == RemindersPage) {
        // The reminder category list is reloaded on every reset of that page, not only on
        // reminderCategoriesChanged.
        unutkategoritazele();
        page.period.all->setFocus();
    } else if (page.period.all) {
        page.period.all->setFocus();
    } else if (page.allSubject) {
        page.allSubject->setFocus();
    }
}

void ReportsWindow::showPreviewMode()
{
    // Every report button reads Raporla while preview is on and Yazdır while it is off. The
    // preview and colour boxes are hidden on the label sub-tab (address page, sub-tab 1), whose
    // buttons go through runLabels, which reads neither box.
    const bool preview = m_preview->isChecked();
    const QString caption = preview ? QStringLiteral("&Raporla") : QStringLiteral("&Yazdır");
    for (const Page& p : m_pages)
        if (p.report)
            p.report->setText(caption);
    const bool labelPage = currentPage() == AddressesPage && m_addressTabs->currentIndex() == 1;
    m_preview->setVisible(!labelPage);
    m_coloured->setVisible(!labelPage);
}

void ReportsWindow::sayfasec(int page)
{
    if (page < 0 || page >= PageCount)
        return;
    // setCurrentIndex emits currentChanged, and with it a reset, only when the page actually
    // changes. For the page already on show the reset is done here, so choosing it again still
    // restores its defaults.
    if (m_tabs->currentIndex() == page)
        resetPage(page);
    m_tabs->setCurrentIndex(page);
    if (page == AddressesPage)
        m_addressTabs->setCurrentIndex(0);
}

// ---------------------------------------------------------------- lists

void ReportsWindow::stoktazele()
{
    gui::runAction([this] {
        // The code list always tries to select "USD" after a refresh, whatever was chosen before;
        // the group list keeps the current choice.
        fill(m_codes, lists::stockCodes(m_db), QStringLiteral("USD"));
        fill(m_groups, lists::stockGroups(m_db));
    });
}
void ReportsWindow::giddegistir()
{
    gui::runAction([this] {
        fill(m_ledger[0].names, lists::expenseNames(m_db));
        fill(m_ledger[0].groups, lists::expenseGroups(m_db));
    });
}
void ReportsWindow::geldegistir()
{
    gui::runAction([this] {
        fill(m_ledger[1].names, lists::incomeNames(m_db));
        fill(m_ledger[1].groups, lists::incomeGroups(m_db));
    });
}
void ReportsWindow::etikettazele()
{
    gui::runAction([this] {
        // Templates come from a separate label data file opened read-only; when the file cannot be
        // found, the template list is emptied.
        const QString path = core::Paths::findDataFile(QString::fromLatin1(schema::kLabelFile));
        QStringList names;
        if (!path.isEmpty()) {
            const db::Database labels = db::Database::open(path, db::Access::ReadOnly);
            names = lists::labelTemplates(labels);
        }
        fill(m_template, names);
    });
}
void ReportsWindow::kategoritazele()
{
    gui::runAction([this] {
        for (int i = 0; i < 5; ++i) {
            // The first entry is empty: the records without a value in the slot.
            QStringList values = lists::categoryValues(m_db, i);
            // An empty list gets no blank entry, so count() stays 0 and currentRequest and
            // etiketKategori can tell a slot with no values.
            if (!values.isEmpty())
                values.prepend(QString());
            fill(m_categories[i], values);
        }
        // The person and number lists come from the same address data, so addressesChanged
        // refreshes them through this method.
        fill(m_person, lists::sortingNames(m_db));
        fill(m_number, lists::recordNumbers(m_db));
    });
}
void ReportsWindow::sehirtazele()
{
    gui::runAction([this] { fill(m_city, lists::cities(m_db)); });
}
void ReportsWindow::caritazele()
{
    gui::runAction([this] { fill(m_persons, lists::currentNames(m_db)); });
}
void ReportsWindow::cektazele()
{
    gui::runAction([this] { fill(m_counterparts, lists::chequeNames(m_db)); });
}
void ReportsWindow::bankatazele()
{
    gui::runAction([this] { fill(m_banks, lists::bankNames(m_db)); });
}
void ReportsWindow::karttazele()
{
    gui::runAction([this] { fill(m_cards, lists::cardNumbers(m_db)); });
}
void ReportsWindow::unutkategoritazele()
{
    gui::runAction([this] {
        // Categories are matched by the number stored as item data rather than by caption, so a
        // renamed category stays selected. With nothing selected, before is 0, so a category
        // numbered 0 becomes selected if it exists.
        const int before = m_remCategories->currentData().toInt();
        m_remCategories->clear();
        for (const lists::ReminderCategory& c : lists::reminderCategories(m_db))
            m_remCategories->addItem(reminders::categoryIcon(c.number), c.name.isEmpty() ? QString::number(c.number) : c.name,
                                     c.number);
        m_remCategories->setCurrentIndex(m_remCategories->findData(before));
    });
}

// ---------------------------------------------------------------- reports

BuiltRequest ReportsWindow::currentRequest() const
{
    // Reads only the current page's widgets into that page's options struct; all checks happen in
    // the builders, and the *Empty flags tell them that a list had nothing to choose from.
    const bool coloured = m_coloured->isChecked();
    const int p = currentPage();
    // The address page has no period box and gets a default PeriodChoice.
    const PeriodChoice period = m_pages[p].period.first ? m_pages[p].period.choice() : PeriodChoice{};
    switch (p) {
    case AddressesPage: {
        AddressOptions o;
        o.detail = m_detailed->isChecked() ? AddressOptions::Detailed
                   : m_notes->isChecked()  ? AddressOptions::Notes
                                           : AddressOptions::Simple;
        o.subject = m_adrCity->isChecked()       ? AddressOptions::City
                    : m_adrLetter->isChecked()   ? AddressOptions::Letter
                    : m_adrCategory->isChecked() ? AddressOptions::Category
                                                 : AddressOptions::All;
        o.city = m_city->currentText();
        o.letter = m_letter->currentText();
        o.letterPart = m_partSurname->isChecked()   ? AddressOptions::Surname
                       : m_partCompany->isChecked() ? AddressOptions::Company
                                                    : AddressOptions::Name;
        // currentIndex is -1 only when the tab widget has no tabs; qMax keeps the index into
        // m_categories valid.
        o.slot = qMax(0, m_categoryTabs->currentIndex());
        o.categoryText = m_categories[o.slot]->currentText();
        o.slotHasValues = m_categories[o.slot]->count() > 0;
        o.coloured = coloured;
        return addressRequest(o);
    }
    case ExpensesPage:
    case IncomesPage: {
        const Ledger& l = m_ledger[p == IncomesPage ? 1 : 0];
        LedgerOptions o;
        o.incomes = p == IncomesPage;
        // Tümü checked and no subject option checked both give All.
        o.subject = l.byName->isChecked() ? LedgerOptions::Name : l.byGroup->isChecked() ? LedgerOptions::Group : LedgerOptions::All;
        o.name = text(l.names);
        o.group = text(l.groups);
        o.namesEmpty = l.names->count() == 0;
        o.groupsEmpty = l.groups->count() == 0;
        o.layout = l.totals->isChecked() ? LedgerOptions::Totals : l.plain->isChecked() ? LedgerOptions::Plain : LedgerOptions::ByDay;
        // The order combo's index maps straight onto LedgerOptions::Order; -1 (nothing selected)
        // is clamped to the first order.
        o.order = LedgerOptions::Order(qMax(0, l.order->currentIndex()));
        o.period = period;
        o.coloured = coloured;
        return ledgerRequest(o, today());
    }
    case CashPage: {
        CashOptions o;
        o.subject = m_cashSource->isChecked() ? CashOptions::Source
                    : m_cashIn->isChecked()   ? CashOptions::In
                    : m_cashOut->isChecked()  ? CashOptions::Out
                                              : CashOptions::All;
        o.source = text(m_sources);
        o.period = period;
        o.coloured = coloured;
        return cashRequest(o, today());
    }
    case RatesPage:
        return ratesRequest(RatesOptions{period, coloured}, today());
    case StocksPage: {
        StockOptions o;
        o.kind = m_sales->isChecked()    ? StockOptions::Sales
                 : m_both->isChecked()   ? StockOptions::Both
                 : m_stocks->isChecked() ? StockOptions::Stocks
                                         : StockOptions::Purchases;
        // A single code applies only to the transaction kinds. With Stoklarım that option is
        // hidden, and if it is still checked the subject becomes AllCodes, because the group
        // option cannot be checked at the same time.
        o.subject = m_oneCode->isChecked() && o.kind != StockOptions::Stocks ? StockOptions::Code
                    : m_oneGroup->isChecked()                                ? StockOptions::Group
                                                                             : StockOptions::AllCodes;
        o.code = text(m_codes);
        o.group = text(m_groups);
        o.codesEmpty = m_codes->count() == 0;
        o.groupsEmpty = m_groups->count() == 0;
        o.inStockOnly = m_inStock->isChecked();
        o.period = period;
        o.coloured = coloured;
        return stockRequest(o, today());
    }
    case CurrentPage: {
        CurrentOptions o;
        o.onePerson = m_onePerson->isChecked();
        o.person = text(m_persons);
        o.personsEmpty = m_persons->count() == 0;
        o.kind = m_curLent->isChecked() ? CurrentOptions::Lent : m_curBorrowed->isChecked() ? CurrentOptions::Borrowed : CurrentOptions::AllAccounts;
        o.order = CurrentOptions::Order(qMax(0, m_curOrder->currentIndex()));
        o.period = period;
        o.coloured = coloured;
        // Qualified, because an unqualified currentRequest here would name this member function.
        return reports::currentRequest(o, today());
    }
    case ChequesPage: {
        ChequeOptions o;
        o.kind = m_cheques->isChecked() ? ChequeOptions::Cheques : m_notesOnly->isChecked() ? ChequeOptions::Notes : ChequeOptions::AllPapers;
        o.onePerson = m_oneCounterpart->isChecked();
        o.person = text(m_counterparts);
        o.personsEmpty = m_counterparts->count() == 0;
        o.unpaidOnly = m_unpaid->isChecked();
        o.byDueDate = m_byDue->isChecked();
        o.period = period;
        o.coloured = coloured;
        return chequeRequest(o, today());
    }
    case BanksPage: {
        BankOptions o;
        o.oneBank = m_oneBank->isChecked();
        o.bank = text(m_banks);
        o.banksEmpty = m_banks->count() == 0;
        o.kind = m_deposits->isChecked() ? BankOptions::Deposits : m_withdrawals->isChecked() ? BankOptions::Withdrawals : BankOptions::AllAccounts;
        o.order = m_bankOrder->currentIndex() == 1 ? BankOptions::ByDate : BankOptions::ByBank;
        o.period = period;
        o.coloured = coloured;
        return bankRequest(o, today());
    }
    case CardsPage: {
        CardOptions o;
        o.oneCard = m_oneCard->isChecked();
        o.card = text(m_cards);
        o.cardsEmpty = m_cards->count() == 0;
        o.kind = m_spending->isChecked() ? CardOptions::Spending : m_payments->isChecked() ? CardOptions::Payments : CardOptions::AllAccounts;
        o.period = period;
        o.coloured = coloured;
        // The card builder is the only one here that is also given the database.
        return cardRequest(m_db, o, today());
    }
    case RemindersPage: {
        ReminderOptions o;
        o.subject = m_remCategory->isChecked() ? ReminderOptions::Category
                    : m_remDone->isChecked()   ? ReminderOptions::Done
                                               : ReminderOptions::All;
        // Category number from the item data, or 0 when nothing is selected.
        o.category = m_remCategories->currentIndex() >= 0 ? m_remCategories->currentData().toInt() : 0;
        o.categoryName = m_remCategories->currentText();
        o.categoriesEmpty = m_remCategories->count() == 0;
        o.period = period;
        o.coloured = coloured;
        return reminderRequest(o, today());
    }
    default:
        return {};
    }
}

void ReportsWindow::refuse(const Refusal& r)
{
    // The refusal's style number is passed on as text.
    core::PelkYardimci(r.animation, r.text, QString::number(r.style), r.title);
    if (r.focus.isEmpty())
        return;
    // Object names such as tumu repeat across pages, so the search for the widget to focus is
    // limited to the current page; a name not found there leaves the focus where it was.
    QWidget* scope = m_pages[currentPage()].widget;
    if (auto* w = scope->findChild<QWidget*>(r.focus))
        w->setFocus();
}

void ReportsWindow::send(const BuiltRequest& b)
{
    // The engine is reset before anything else, and a refused build stops right after that.
    core::YardimciStop();
    m_engine.reset(); // basla
    if (!b.ok()) {
        refuse(b.refusal);
        return;
    }
    const ReportRequest& r = b.request;
    try {
        // The report runs only when at least one record in the request's table matches its
        // selection. Otherwise the request's own noRecords refusal is shown, or the general
        // no-record message when it has none.
        if (!ReportEngine::anyRecord(m_db, r.table, r.selection)) {
            if (r.noRecords.isEmpty())
                core::showNoRecordMessage();
            else
                refuse(r.noRecords);
            return;
        }
    } catch (const ReportError& e) {
        // Errors from the record check go to hata, just as runReport's errors do.
        hata(e);
        return;
    } catch (const db::DbError& e) {
        hata(ReportError(e.number(), e.description()));
        return;
    }
    // Settings are applied only after the record check passes, and the destination is set last
    // from the preview box.
    r.applyTo(m_engine);
    m_engine.destination = m_preview->isChecked() ? Destination::Preview : Destination::Printer;
    runReport(m_engine, this);
}

void ReportsWindow::raporla()
{
    gui::runAction([this] { send(currentRequest()); });
}

void ReportsWindow::odenenler()
{
    gui::runAction([this] {
        // Only due-date order and colour come from the page; the third builder argument asks for
        // the paid-cheques report, and period, subject and kind stay at ChequeOptions defaults.
        ChequeOptions o;
        o.byDueDate = m_byDue->isChecked();
        o.coloured = m_coloured->isChecked();
        send(chequeRequest(o, today(), true));
    });
}

void ReportsWindow::tumbilgiler()
{
    gui::runAction([this] {
        PersonOptions o;
        // Both the name and the number texts are sent, and byNumber tells the builder which one to
        // use.
        o.byNumber = m_byNumber->isChecked();
        o.name = m_person->currentText();
        o.number = m_number->currentText();
        o.coloured = m_coloured->isChecked();
        send(personRequest(o));
    });
}

// ---------------------------------------------------------------- labels

labels::LabelOptions ReportsWindow::labelOptions() const
{
    // Copies and start page are passed as raw text. The font is read through applyLabelFont on
    // each call, so a font saved by etiketYaziTipi applies to the next run.
    labels::LabelOptions o;
    o.templateName = m_template->currentText();
    o.place = m_home->isChecked() ? labels::Place::Home : labels::Place::Work;
    o.noCheck = m_noCheck->isChecked();
    o.withPhone = m_phone->isChecked();
    o.copiesOn = m_copiesOn->isChecked();
    o.copiesText = m_copies->text();
    o.startOn = m_startOn->isChecked();
    o.startText = m_start->text();
    o.font = core::applyLabelFont();
    return o;
}

void ReportsWindow::runLabels(const std::function<labels::LabelOutcome(labels::LabelPrinter&, labels::LabelOptions&)>& button)
{
    // Shared path for the label buttons. It opens the label file read-only when it can be found,
    // otherwise it uses an empty Database. It builds a LabelPrinter over a fresh sink and runs the
    // button's function. Afterwards it writes back the options that function may have changed and
    // moves focus to the field its outcome names.
    gui::runAction([&] {
        core::YardimciStop();
        const QString path = core::Paths::findDataFile(QString::fromLatin1(schema::kLabelFile));
        db::Database labelFile;
        if (!path.isEmpty())
            labelFile = db::Database::open(path, db::Access::ReadOnly);
        // A set factory replaces printing and supplies one sink per run; without one the printer
        // sink is used.
        std::unique_ptr<labels::LabelSink> sink = sinkFactory() ? sinkFactory()() : std::make_unique<PrinterLabelSink>();
        labels::LabelPrinter printer(m_db, labelFile, *sink);
        labels::LabelOptions o = labelOptions();
        // The outcome of the latest run is kept in m_lastLabel.
        m_lastLabel = button(printer, o);
        // A test page unticks and empties the start page.
        m_startOn->setChecked(o.startOn);
        m_start->setText(o.startText);
        // Only these five focus names are recognised; any other name leaves the focus alone.
        if (!m_lastLabel.focus.isEmpty()) {
            if (m_lastLabel.focus == QLatin1String("etiket"))
                m_template->setFocus();
            else if (m_lastLabel.focus == QLatin1String("sehir"))
                m_city->setFocus();
            else if (m_lastLabel.focus == QLatin1String("harf"))
                m_letter->setFocus();
            else if (m_lastLabel.focus == QLatin1String("sayfabasla"))
                m_start->setFocus();
            else if (m_lastLabel.focus == QLatin1String("multietiket"))
                m_copies->setFocus();
        }
    });
}

void ReportsWindow::etiketTum()
{
    runLabels([](labels::LabelPrinter& p, labels::LabelOptions& o) { return p.allRecords(o); });
}
void ReportsWindow::etiketSinama()
{
    runLabels([](labels::LabelPrinter& p, labels::LabelOptions& o) { return p.testPage(o); });
}
void ReportsWindow::etiketSehir()
{
    // The city and letter are read here and captured by value in the lambda.
    const QString city = m_city->currentText();
    runLabels([city](labels::LabelPrinter& p, labels::LabelOptions& o) { return p.byCity(o, city); });
}
void ReportsWindow::etiketHarf()
{
    const QString letter = m_letter->currentText();
    const labels::LetterPart part = m_partSurname->isChecked()   ? labels::LetterPart::Surname
                                    : m_partCompany->isChecked() ? labels::LetterPart::Company
                                                                 : labels::LetterPart::Name;
    runLabels([letter, part](labels::LabelPrinter& p, labels::LabelOptions& o) { return p.byLetter(o, letter, part); });
}
void ReportsWindow::etiketKategori()
{
    labels::CategoryChoice c;
    // All five slot texts are passed, together with the allSlots flag, the current slot (clamped
    // as in currentRequest) and whether that slot's list has any entries.
    for (int i = 0; i < 5; ++i)
        c.texts[size_t(i)] = m_categories[i]->currentText();
    c.allSlots = m_allSlots->isChecked();
    c.slot = qMax(0, m_categoryTabs->currentIndex());
    c.slotHasEntries = m_categories[c.slot]->count() > 0;
    runLabels([c](labels::LabelPrinter& p, labels::LabelOptions& o) { return p.byCategory(o, c); });
}

void ReportsWindow::etiketYeni()
{
    core::YardimciStop();
    // Nothing happens when no settings window can be made; showEvent disables the button in that
    // case.
    if (!gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Settings)))
        return;
    // PelkYardimci is called with Write only when openSettingsPage reports success.
    if (gui::openSettingsPage(QStringLiteral("etiket")))
        core::PelkYardimci(QStringLiteral("Write"), QString());
}

void ReportsWindow::etiketYaziTipi()
{
    core::YardimciStop();
    bool ok = false;
    // The dialog starts from the current label font; cancelling it changes nothing.
    const QFont chosen = QFontDialog::getFont(&ok, core::applyLabelFont(), this, QStringLiteral("Yazıtipi"));
    if (!ok)
        return;
    // A font above 8 points only brings a warning, and the choice is still saved.
    if (chosen.pointSizeF() > 8)
        core::PelkYardimci(QStringLiteral("Surprised"),
                           QStringLiteral("8 puntodan büyük bir yazıtipi seçtiniz. Büyük yazıtipi kullanmanız etiketlerinizin "
                                          "düzgün çıkmamasına neden olabilir..."),
                           QStringLiteral("64"), QStringLiteral("Bilgi"));
    core::Settings s;
    // Boolean font attributes are stored as the words True and False; the size is rounded, so 9.5
    // points is saved as 10.
    auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    s.set(core::keys::LabelFontName, chosen.family());
    s.set(core::keys::LabelFontSize, QString::number(qRound(chosen.pointSizeF())));
    s.set(core::keys::LabelFontBold, flag(chosen.bold()));
    s.set(core::keys::LabelFontItalic, flag(chosen.italic()));
    s.set(core::keys::LabelFontUnderline, flag(chosen.underline()));
    s.set(core::keys::LabelFontStrikethru, flag(chosen.strikeOut()));
}

void ReportsWindow::copiesEdited(const QString& t)
{
    // Any non-digit typed resets the count to 1 with a beep; an empty box is left alone so the
    // user can type a new number.
    if (!t.isEmpty() && !isWholeNumber(t)) {
        QApplication::beep();
        m_copies->setText(QStringLiteral("1"));
    }
}

void ReportsWindow::copiesLeft()
{
    // When editing ends the text is normalised: empty, 0 or anything toInt cannot read becomes 1,
    // and leading zeros drop, so 05 becomes 5.
    const int n = m_copies->text().toInt();
    m_copies->setText(n <= 0 ? QStringLiteral("1") : QString::number(n));
}

void ReportsWindow::startEdited(const QString& t)
{
    // Unlike the copy count, a bad start page is cleared rather than reset to a number.
    if (!t.isEmpty() && !isWholeNumber(t)) {
        QApplication::beep();
        m_start->clear();
    }
}

// ---------------------------------------------------------------- events

void ReportsWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Re-evaluated on every show, not only the first.
    m_newTemplate->setEnabled(gui::hasWindowFactory(QString::fromLatin1(core::WindowRegistry::Settings)));
    // Everything below runs only on the first show.
    if (m_activated)
        return;
    m_activated = true;
    // Deferred with a zero timer until the current show handling has finished. A frame that is
    // neither maximised nor minimised is then moved to the top-left corner of its area.
    QTimer::singleShot(0, this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            if (!frame->isMaximized() && !frame->isMinimized())
                frame->move(0, 0);
    });
    showPreviewMode();
    resetPage(currentPage());
}

void ReportsWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // close() goes through closeEvent, so the closing effect and the release of the
        // registration still happen.
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool ReportsWindow::eventFilter(QObject* o, QEvent* e)
{
    // Follows the "selects" property to a radio option and checks it, with a sound only when the
    // option actually changes, so refocusing a field stays silent.
    auto select = [o] {
        if (auto* b = qobject_cast<QRadioButton*>(o->property("selects").value<QObject*>()))
            if (!b->isChecked()) {
                b->setChecked(true);
                gui::playSound(QStringLiteral("checked"));
            }
    };
    switch (e->type()) {
    case QEvent::FocusIn:
        // Fields check their option on focus, while labels, which take no focus, check it on a
        // mouse press.
        if (!qobject_cast<QLabel*>(o))
            select();
        break;
    case QEvent::MouseButtonPress:
        if (qobject_cast<QLabel*>(o))
            select();
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Objects without enterDate give 0, so only the two period pickers react to Enter, and
        // that key press is swallowed.
        const int which = o->property("enterDate").toInt();
        if (which && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            auto* box = qobject_cast<QDateEdit*>(o);
            const QDate now = today();
            box->setDate(which == 1 ? QDate(now.year(), 1, 1) : now);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void ReportsWindow::closeEvent(QCloseEvent* e)
{
    // closeWithEffect may refuse, and then the close is ignored and the window stays open and
    // registered.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    // The registration is released and every AgendaEvents connection to this window is dropped
    // before the widget closes and is deleted through WA_DeleteOnClose.
    m_registration.release();
    disconnect(&core::events(), nullptr, this, nullptr);
    QWidget::closeEvent(e);
}

} // namespace ajanda::reports
