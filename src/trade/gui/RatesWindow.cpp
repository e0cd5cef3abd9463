/*
 * A window for entering, correcting, deleting and printing rate rows, with RatesModel's list below
 * the boxes. Choosing a list row fills the boxes through kurbul(), which records m_shownRowId:
 * that id is the only row duzelt() changes, and m_newRecord says whether the time box follows the
 * clock. Every stored change goes through run(), which reports engine errors; relist() then
 * reloads the model and tazele() announces the change once the transaction commits. m_moving is
 * set while the window itself moves the selection, so the row-change handler does not overwrite
 * the boxes.
 */
#include "trade/gui/RatesWindow.h"

#include "core/AgendaEvents.h"
#include "core/AppState.h"
#include "core/Authority.h"
#include "core/Clock.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/SharedRoutines.h"
#include "core/WindowRegistry.h"
#include "core/gui/Effects.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/AmountEdit.h"
#include "core/gui/widgets/Fields.h"
#include "core/gui/widgets/LabelTitleDialog.h"
#include "core/gui/widgets/RecordListView.h"
#include "trade/gui/RatesModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTextStream>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace ajanda::trade {

using core::PelkYardimci;
using core::YardimciStop;
using gui::AmountEdit;
using gui::LabelTitleDialog;

namespace {

// Name under which the constructor registers the window; closeEvent releases it.
const QString kRegistryName = QString::fromLatin1(core::WindowRegistry::Rates);

// Labels of the boxes, in RateIndex order; the last one is replaced by the
// user's own title.
const char* const kBoxLabels[kRateCount] = {
    "Amerikan Doları  (USD):", "Alman Markı  (DM):",       "İngiliz Sterlini  (STRL):", "Japon Yeni  (JPY):",
    "Fransız Frangı  (FFR):",  "İsviçre Frangı  (SFR):",   "Avustralya Doları (AD):",   "Hollanda Florini (HFL):",
    "Danimarka Kronu  (DK):",  "Kanada Doları  (KD):",     "Avusturya Şilini  (ASL):",  "1 İtalyan Lireti  (IL):",
    "Belçika Frangı  (BFR):",  "EURO :",                   "24 ayar altın :",           "Cumhuriyet altını :",
    "Ons ($) :",               "Borsa endeksi :",          "Kullanıcı tanımlı kur :"};

// Object names of the boxes, as the rest of the program calls them.
const char* const kBoxNames[kRateCount] = {"USD", "DM", "STRL", "JPY", "FFR", "SFR", "AD", "HFL", "DK", "KD",
                                           "ASL", "IL", "BFR", "ECU", "has", "cum", "ons", "borsa", "digerkur"};

// Printed line starts, in RateIndex order.
const char* const kPrintLabels[kRateCount] = {
    "  Amerikan Doları   : ", "  Alman Markı       : ", "  İngiliz Sterlini  : ", "  Japon Yeni        : ",
    "  Fransız Frangı    : ", "  İsviçre Frangı    : ", "  Avustralya Doları : ", "  Hollanda Florini  : ",
    "  Danimarka Kronu   : ", "  Kanada Doları     : ", "  Avusturya Şilini  : ", "  İtalyan Lireti    : ",
    "  Belçika Frangı    : ", "  Avrupa Para Birimi: ", "  24 ayar Altın       : ", "  Cumhuriyet           : ",
    "  1 Ons altın($)    : ", "  Borsa endeksi   : ",   "  Kullanıcı tanımlı kur   : "};

// Worked example: "&Tarih :" loses the '&', is trimmed to "Tarih :", loses the ':' and is
// simplified to "Tarih".
QString accessibleFrom(const QString& label)
{
    QString s = label;
    s.remove(QLatin1Char('&'));
    s = s.trimmed();
    if (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s.simplified();
}

QDate firstOfYear()
{
    // Start date for the "< Gün bul" and "< % bul" searches, taken from the program clock.
    return QDate(core::Clock::today().year(), 1, 1);
}

bool defaultPrinterSetup(QPrinter& printer)
{
    // With the ChoosePrinter setting off, the default printer is used and no dialog is shown.
    // Otherwise, cancelling the dialog counts as failure.
    if (!core::Settings().isOn(core::keys::ChoosePrinter))
        return true;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

RatesWindow::PrinterSetup& printerSetup()
{
    // A single function-local hook shared by every window, set to the default on first use.
    static RatesWindow::PrinterSetup s = defaultPrinterSetup;
    return s;
}

} // namespace

RatesWindow::PrinterSetup RatesWindow::setPrinterSetup(PrinterSetup setup)
{
    // Returns the previous hook so the caller can restore it. An empty function puts the default
    // back.
    PrinterSetup old = std::move(printerSetup());
    printerSetup() = setup ? std::move(setup) : PrinterSetup(defaultPrinterSetup);
    return old;
}

RatesWindow::RatesWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kurlar"));
    setWindowTitle(QStringLiteral("Kurlar"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The model must exist before buildUi(), which hands it to the list.
    m_model = new RatesModel(RateBook(core::app().jetDatabase), this);
    buildUi();

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &RatesWindow::tickClock);
    m_clock->start();

    m_registration.open(kRegistryName, this);

    // etikettazele() needs m_userLabel, so it runs after buildUi().
    m_tarih2->setDate(firstOfYear());
    etikettazele();
    // With rows, the last one is selected and shown. selectListRow() suppresses the row-change
    // handler, so the row is filled in explicitly. With no rows, the boxes start as a new entry
    // dated today.
    if (m_model->rowCount() > 0) {
        moveToLast();
        showListRow(m_model->rowCount() - 1);
    } else {
        sil();
        m_tarih->setDate(core::Clock::today());
    }
}

RatesWindow::~RatesWindow() = default;

// ---------------------------------------------------------------- layout

void RatesWindow::buildUi()
{
    m_tarih = gui::dateBox("tarih", QStringLiteral("Tarih"), this);
    auto* dateLabel = gui::labelledField(QStringLiteral("&Tarih :"), m_tarih, {});

    m_saat = new QTimeEdit(this);
    m_saat->setObjectName(QStringLiteral("saat"));
    m_saat->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_saat->setToolTip(QStringLiteral("Saat"));
    m_saat->setAccessibleName(QStringLiteral("Saat"));

    auto* boxes = new QGridLayout;
    boxes->addWidget(dateLabel, 0, 0);
    auto* when = new QHBoxLayout;
    when->addWidget(m_tarih);
    when->addWidget(m_saat);
    boxes->addLayout(when, 0, 1, 1, 3);
    for (int i = 0; i < kRateCount; ++i) {
        // Only the boxes for which isMoneyRate() is true get digit grouping.
        auto* box = new AmountEdit(this);
        box->setGrouped(isMoneyRate(i));
        box->setAlignment(Qt::AlignRight);
        // Enter in any rate box saves the entry, the same as pressing Kaydet.
        connect(box, &QLineEdit::returnPressed, this, &RatesWindow::kaydet);
        m_boxes[size_t(i)] = box;
        const QString text = QString::fromUtf8(kBoxLabels[i]);
        const gui::FieldSetup setup{.name = kBoxNames[i],
                                    .accessibleName = accessibleFrom(text),
                                    .toolTip = i == ONS ? QStringLiteral("1 ons altın ($)") : QString(),
                                    .maxLength = 24};
        QWidget* label;
        // The user's rate has a button for its title rather than a plain label, so setUpField() is
        // applied to its box directly.
        if (i == DIGERKUR) {
            // The user names this rate; a click on its title renames it.
            m_userLabel = new QPushButton(text, this);
            m_userLabel->setObjectName(QStringLiteral("digerkurEtiket"));
            m_userLabel->setFlat(true);
            m_userLabel->setAutoDefault(false);
            m_userLabel->setStyleSheet(QStringLiteral("text-align: left; padding: 0px;"));
            m_userLabel->setToolTip(QStringLiteral("Etiketi değiştirmek için tıklayın"));
            m_userLabel->setMinimumWidth(60);
            connect(m_userLabel, &QPushButton::clicked, this, &RatesWindow::etiketDegistir);
            gui::setUpField(box, setup);
            label = m_userLabel;
        } else {
            label = gui::labelledField(text, box, setup);
        }
        // The first ten rates fill columns 0-1 and the rest fill columns 2-3. Worked example: i =
        // 12 goes to row 1 + 12 % 10 = 3, label column (12 / 10) * 2 = 2, box column 3.
        const int row = 1 + i % 10;
        const int col = (i / 10) * 2;
        boxes->addWidget(label, row, col);
        boxes->addWidget(box, row, col + 1);
    }

    auto* save = gui::commandButton(QStringLiteral("&Kaydet"), "kaydet", this);
    auto* correct = gui::commandButton(QStringLiteral("&Düzelt"), "duzelt", this,
                                       QStringLiteral("Kayıtta yapılan değişiklikleri dosyaya kaydeder"));
    auto* erase = gui::commandButton(QStringLiteral("&Sil"), "sil", this);
    auto* fresh = gui::commandButton(QStringLiteral("&Yeni"), "yeni", this);
    auto* last = gui::commandButton(QStringLiteral("S&on kayıt"), "sonkayit", this);
    auto* cross = gui::commandButton(QStringLiteral("P&ariteler"), "pariteler", this,
                                     QStringLiteral("Seçili kayıtta parite hesaplaması yapar"));
    auto* findDay = gui::commandButton(QStringLiteral("< &Gün bul"), "gunbul", this);
    auto* percent = gui::commandButton(QStringLiteral("< % &bul"), "yuzdebul", this,
                                       QStringLiteral("Girilen tarihten itibaren % değişimi bul"));
    auto* print = gui::commandButton(QStringLiteral("Ya&zdır"), "yazdir", this,
                                     QStringLiteral("Aktif olan fiyatları yazdırır"));
    print->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    auto* download = gui::commandButton(QStringLiteral("İ&ndir"), "indir", this,
                                        QStringLiteral("Zeltrano web sitesinden son kurları indir"));
    download->setIcon(QIcon::fromTheme(QStringLiteral("download"), QIcon::fromTheme(QStringLiteral("go-down"))));
    auto* close = gui::commandButton(QStringLiteral("Ka&pat"), "kapat", this);

    connect(save, &QPushButton::clicked, this, &RatesWindow::kaydet);
    connect(correct, &QPushButton::clicked, this, &RatesWindow::duzelt);
    connect(erase, &QPushButton::clicked, this, &RatesWindow::kayitSil);
    connect(fresh, &QPushButton::clicked, this, &RatesWindow::yeni);
    connect(last, &QPushButton::clicked, this, &RatesWindow::sonKayit);
    connect(cross, &QPushButton::clicked, this, &RatesWindow::pariteler);
    connect(findDay, &QPushButton::clicked, this, &RatesWindow::gunBul);
    connect(percent, &QPushButton::clicked, this, &RatesWindow::yuzdeBul);
    connect(print, &QPushButton::clicked, this, &RatesWindow::yazdir);
    connect(download, &QPushButton::clicked, this, &RatesWindow::indir);
    // Kapat stops the helper before closing, and Escape goes through this same handler by clicking
    // the button.
    connect(close, &QPushButton::clicked, this, [this] {
        YardimciStop();
        this->close();
    });

    auto* startLabel = new QLabel(QStringLiteral("Baş&langıç :"), this);
    m_tarih2 = gui::dateBox("tarih2", QStringLiteral("Başlangıç tarihi"), this);
    startLabel->setBuddy(m_tarih2);

    auto* commands = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(save), static_cast<QWidget*>(correct), static_cast<QWidget*>(erase),
                       static_cast<QWidget*>(fresh), static_cast<QWidget*>(last), static_cast<QWidget*>(cross)})
        commands->addWidget(w);
    commands->addSpacing(8);
    commands->addWidget(startLabel);
    commands->addWidget(m_tarih2);
    commands->addWidget(findDay);
    commands->addWidget(percent);
    commands->addSpacing(8);
    commands->addWidget(print);
    commands->addWidget(download);
    commands->addStretch();
    commands->addWidget(close);

    m_list = new gui::RecordListView(QStringLiteral("liste"), QStringLiteral("Kur kayıtları"), this);
    m_list->setModel(m_model);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_list->horizontalHeader()->setDefaultSectionSize(80);
    m_list->setColumnWidth(0, 86);
    m_list->setAlternatingRowColors(true);
    connect(m_list, &gui::RecordListView::deleteRequested, this, &RatesWindow::kayitSil);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                // Filling the boxes is skipped while the window itself moves the selection
                // (m_moving), so after a save or deletion the boxes keep what those commands put
                // in them.
                if (!m_moving && cur.isValid())
                    showListRow(cur.row());
            });
    // A click on the row that is already current fires no row change. This brings that row back
    // into the boxes, for example after "< % bul" has shown the start date's row.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            showListRow(i.row());
    });

    auto* top = new QHBoxLayout;
    top->addLayout(boxes, 1);
    top->addLayout(commands);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_list, 1);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, close, &QPushButton::click);

    // Enter in the date pickers and the time picker, a click on the time
    // picker.
    m_tarih->installEventFilter(this);
    m_tarih2->installEventFilter(this);
    m_saat->installEventFilter(this);
    // The time editor's keys arrive at its inner line edit. eventFilter() recognises that edit by
    // its parent being m_saat.
    if (auto* edit = m_saat->findChild<QLineEdit*>())
        edit->installEventFilter(this);

    // Keyboard order: date, time, the boxes column by column, the
    // commands, the list.
    QWidget* prev = m_tarih;
    // Links each widget after the previous one, so the order below is the Tab order.
    auto chain = [&prev, this](QWidget* w) {
        setTabOrder(prev, w);
        prev = w;
    };
    chain(m_saat);
    for (int i = 0; i < kRateCount; ++i) {
        // The title button comes just before the user's rate box, so it can be reached by
        // keyboard.
        if (i == DIGERKUR)
            chain(m_userLabel);
        chain(m_boxes[size_t(i)]);
    }
    for (QWidget* w : {static_cast<QWidget*>(save), static_cast<QWidget*>(correct), static_cast<QWidget*>(erase),
                       static_cast<QWidget*>(fresh), static_cast<QWidget*>(last), static_cast<QWidget*>(cross),
                       static_cast<QWidget*>(m_tarih2), static_cast<QWidget*>(findDay), static_cast<QWidget*>(percent),
                       static_cast<QWidget*>(print), static_cast<QWidget*>(download), static_cast<QWidget*>(close),
                       static_cast<QWidget*>(m_list)})
        chain(w);

    // The classic 7560 x 6450 twips (504 x 430 pixels) leave no room for the
    // list with today's fonts: the layout decides, starting from this size.
    resize(720, 640);
}

// ---------------------------------------------------------------- showing rows

void RatesWindow::kurbul(const RateRow& row)
{
    // An invalid date becomes today and an invalid time becomes midnight. Showing a stored row
    // stops the clock from following and makes this row the one duzelt() will change.
    m_tarih->setDate(row.tarih.isValid() ? row.tarih : core::Clock::today());
    m_saat->setTime(row.saat.isValid() ? row.saat.time() : QTime(0, 0));
    for (int i = 0; i < kRateCount; ++i)
        m_boxes[size_t(i)]->setText(formatRate(i, row.values[size_t(i)]));
    m_newRecord = false;
    m_shownRowId = row.rowid;
}

void RatesWindow::showListRow(int row)
{
    if (std::optional<RateRow> r = m_model->rateRow(row))
        kurbul(*r);
}

void RatesWindow::selectListRow(int row)
{
    // The flag is only set for the duration of selectRecord(), so user clicks and key moves still
    // fill the boxes.
    m_moving = true;
    m_list->selectRecord(row);
    m_moving = false;
}

void RatesWindow::selectRowId(qint64 rowid)
{
    // rowOf() gives -1 for a row that is gone or cannot be located.
    selectListRow(m_model->rowOf(rowid));
}

void RatesWindow::moveToLast()
{
    selectListRow(m_model->rowCount() - 1);
}

void RatesWindow::sil()
{
    // The date is kept. A cleared form is a new entry: no row is targeted for correction, and the
    // time follows the clock until the user touches it.
    for (AmountEdit* b : m_boxes)
        b->clear();
    m_newRecord = true;
    m_shownRowId = 0;
    m_saat->setTime(core::Clock::time());
}

// Called every second. It only moves the time while the form is a new entry.
void RatesWindow::tickClock()
{
    if (m_newRecord)
        m_saat->setTime(core::Clock::time());
}

QStringList RatesWindow::boxTexts() const
{
    QStringList t;
    for (const AmountEdit* b : m_boxes)
        t << b->text();
    return t;
}

RateValues RatesWindow::boxValues() const
{
    // Any entry problem is ignored here; the values are used as parsed.
    return parseRateTexts(boxTexts()).values;
}

void RatesWindow::etikettazele()
{
    QString title;
    try {
        // If the title cannot be read, the built-in label is shown. '&' is doubled so the button
        // shows it as a character rather than a shortcut, and an empty title falls back to the
        // built-in label for the accessible name.
        title = LabelTitleDialog::readTitle(core::app().jetDatabase, 6);
    } catch (const db::DbError&) {
        title = QString::fromUtf8(kBoxLabels[DIGERKUR]);
    }
    m_userLabel->setText(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_boxes[DIGERKUR]->setAccessibleName(title.isEmpty() ? accessibleFrom(QString::fromUtf8(kBoxLabels[DIGERKUR]))
                                                         : accessibleFrom(title));
}

void RatesWindow::etiketDegistir()
{
    // Only one title dialog at a time. The pointer is reset when the dialog deletes itself on
    // close.
    if (m_labelDialog)
        return;
    m_labelDialog = new LabelTitleDialog(core::app().jetDatabase, 6, LabelTitleDialog::Mode::ExchangeRate, this);
    m_labelDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_labelDialog, &LabelTitleDialog::stored, this, &RatesWindow::etikettazele);
    connect(m_labelDialog, &QObject::destroyed, this, [this] { m_labelDialog = nullptr; });
    m_labelDialog->open();
}

void RatesWindow::tazele()
{
    // Other windows are told about the change only after the database commits.
    core::events().notifyAfterCommit(core::app().jetDatabase, &core::AgendaEvents::ratesChanged);
}

// ---------------------------------------------------------------- commands

bool RatesWindow::refuseEntry(const SaveResult& r, bool correcting)
{
    // Returns true when the entry was refused. The message names the problem and focus moves to
    // the box or date to fix; NoSuchRow only shows the no-record message.
    switch (r.problem) {
    case EntryProblem::None:
        return false;
    case EntryProblem::AllEmpty:
        PelkYardimci(QStringLiteral("Surprised"), allEmptyMessage(correcting), QStringLiteral("48"), QStringLiteral("Hata"));
        m_boxes[USD]->setFocus();
        break;
    case EntryProblem::NotANumber:
        PelkYardimci(QStringLiteral("Surprised"), notANumberMessage(r.field), QStringLiteral("48"), QStringLiteral("Hata"));
        m_boxes[size_t(r.field)]->setFocus();
        break;
    case EntryProblem::BadDate:
        PelkYardimci(QStringLiteral("Surprised"), QStringLiteral("Lütfen geçerli bir tarih girin..."), QStringLiteral("48"),
                     QStringLiteral("Hata"));
        m_tarih->setFocus();
        break;
    case EntryProblem::NoSuchRow:
        core::showNoRecordMessage();
        break;
    }
    return true;
}

void RatesWindow::dbFailed(const db::DbError& e)
{
    PelkYardimci(QStringLiteral("Surprised"), e.numbered(), QStringLiteral("16"), QStringLiteral("Hata"));
}

bool RatesWindow::relist()
{
    // Returns false when the count could not be read; the message is then already shown and
    // callers skip reselecting.
    return run([this] { m_model->reload(); });
}

bool RatesWindow::run(const std::function<void()>& action)
{
    return gui::ActionRunner([this](const db::DbError& e) { dbFailed(e); }).run(action);
}

void RatesWindow::kaydet()
{
    YardimciStop();
    // The boxes are checked before the date is confirmed: a refused entry
    // needs no confirmation and no authority password.
    const ParsedRates parsed = parseRateTexts(boxTexts());
    // rowid is 0 because nothing has been stored yet.
    if (refuseEntry({parsed.problem, parsed.field, 0}, false))
        return;
    const QDate date = m_tarih->date();
    // A declined date sends the user back to the date box without storing anything.
    if (!core::confirmEntryDate(core::formatDate(date))) {
        m_tarih->setFocus();
        return;
    }
    SaveResult r;
    if (!run([&] {
            r = m_model->book().add(date, parsed.values);
        }))
        return;
    // add() may refuse the entry itself, for example over the date.
    if (refuseEntry(r, false))
        return;
    // The new row is only selected if the list could be reloaded.
    if (relist())
        selectRowId(r.rowid);
    tazele();
    // The boxes are cleared for the next entry while the date stays, so several entries for one
    // day can be typed in a row.
    sil();
    m_tarih->setFocus();
}

void RatesWindow::duzelt()
{
    YardimciStop();
    // Authority is asked before anything is checked.
    if (!core::authorizeEdit())
        return;
    // Only the row the boxes show is ever changed: after "< % bul" that is
    // the start date's row, whatever the list's current row is.
    if (m_model->rowCount() == 0 || m_shownRowId == 0) {
        core::showNoRecordMessage();
        return;
    }
    SaveResult r;
    if (!run([&] {
            // correct() receives the raw texts and reports its own problems, which are shown with
            // the correcting wording.
            r = m_model->book().correct(m_shownRowId, m_tarih->date(), boxTexts());
        }))
        return;
    if (refuseEntry(r, true))
        return;
    const qint64 id = m_shownRowId;
    if (relist()) {
        selectRowId(id);
        // The stored row is read back so the boxes show the figures as stored and formatted, not
        // as typed.
        run([&] {
            if (std::optional<RateRow> row = m_model->book().row(id))
                kurbul(*row);
        });
    }
    tazele();
    m_newRecord = false;
    QApplication::beep();
}

void RatesWindow::kayitSil()
{
    if (!core::authorizeDelete())
        return;
    if (m_model->rowCount() == 0) {
        core::showNoRecordMessage();
        return;
    }
    // Without a current list row, the last row is the one deleted.
    int row = m_list->currentIndex().isValid() ? m_list->currentIndex().row() : m_model->rowCount() - 1;
    std::optional<RateRow> target = m_model->rateRow(row);
    if (!target) {
        core::showNoRecordMessage();
        return;
    }
    kurbul(*target); // the user sees what goes
    if (core::askQuestion(QStringLiteral("Bu kayıtları TAMAMEN silmek istediğinize emin misiniz ?.."),
                          QStringLiteral("Onayla")) != core::Answer::Yes)
        return;
    // The rowid comes from the row shown to the user, not from a new read of the list position.
    if (!run([&] {
            m_model->book().remove(target->rowid);
        }))
        return;
    // A reload failure has already been reported. The form then restarts as a new entry dated
    // today.
    relist();
    tazele();
    m_tarih->setDate(core::Clock::today());
    sil();
    if (m_model->rowCount() > 0) {
        // Stay beside the deleted row: on the last row of its date when one
        // is left (the date goes in as a bound value), else on the last row.
        moveToLast();
        // Failing to find a row with the same date is ignored; the selection stays on the last
        // row.
        try {
            if (std::optional<RateRow> same = m_model->book().lastOfDate(target->tarih))
                selectRowId(same->rowid);
        } catch (const db::DbError&) {
        }
    }
    QApplication::beep();
    m_tarih->setFocus();
}

void RatesWindow::yeni()
{
    YardimciStop();
    // Resets the start date and the form, then moves the list to its end without filling the
    // boxes.
    m_tarih2->setDate(firstOfYear());
    sil();
    m_tarih->setDate(core::Clock::today());
    m_boxes[USD]->setFocus();
    moveToLast();
}

void RatesWindow::sonKayit()
{
    YardimciStop();
    // Reads the count again, so rows stored since the last reload are reached.
    if (!relist())
        return;
    if (m_model->rowCount() == 0) {
        core::showNoRecordMessage();
        return;
    }
    moveToLast();
    showListRow(m_model->rowCount() - 1);
    m_tarih2->setFocus();
    m_newRecord = false;
}

void RatesWindow::gunBul()
{
    YardimciStop();
    std::optional<RateRow> found;
    if (!run([&] {
            // Looks for the first stored row of the start date. Its rowid both selects the list
            // row and becomes the row duzelt() changes.
            found = m_model->book().firstOfDate(m_tarih2->date());
        }))
        return;
    if (!found) {
        core::showNoRecordMessage();
        m_tarih2->setFocus();
        return;
    }
    // sil() then kurbul(): the boxes show the found row, and m_newRecord ends up false, so the
    // clock stops following.
    sil();
    selectRowId(found->rowid);
    kurbul(*found);
    m_tarih2->setFocus();
    QApplication::beep();
}

void RatesWindow::pariteler()
{
    YardimciStop();
    // Uses the figures currently in the boxes, including any that were typed but not stored.
    const CrossRates c = crossRates(boxValues());
    if (c.usdMissing) {
        PelkYardimci(QStringLiteral("Surprised"), usdMissingMessage(), QStringLiteral("16"), QStringLiteral("Hata"));
        m_boxes[USD]->setFocus();
        return;
    }
    core::askQuestion(c.message(core::formatDate(m_tarih->date())), QStringLiteral("Pariteler"), core::Buttons::Ok,
                      QStringLiteral("Read"), core::StyleInformation);
}

void RatesWindow::yuzdeBul()
{
    YardimciStop();
    const QDate start = m_tarih2->date();
    PercentChange pc;
    if (!run([&] {
            // The percent change runs from the start date's row to the latest row. The boxes then
            // show the start row while the list stays put.
            pc = percentSince(m_model->book(), start);
        }))
        return;
    if (!pc.found) {
        core::showNoRecordMessage();
        m_tarih2->setFocus();
        return;
    }
    // The boxes show the start date's row; the list stays where it is, and
    // a correction now goes to the row shown.
    kurbul(pc.start);
    core::askQuestion(pc.message(core::formatDate(start), core::formatDate(pc.latest.tarih)),
                      QStringLiteral("Kur değişim yüzdeleri"), core::Buttons::Ok, QStringLiteral("Read"),
                      core::StyleInformation);
}

// ---------------------------------------------------------------- printing

void RatesWindow::yazdir()
{
    // Printing needs a non-empty box other than ECU. An ECU figure still prints when something
    // else does.
    bool anything = false;
    for (int i = 0; i < kRateCount; ++i)
        if (i != ECU && !m_boxes[size_t(i)]->isEmpty())
            anything = true;
    if (!anything) {
        core::showNoRecordMessage();
        m_tarih->setFocus();
        return;
    }
    if (core::askQuestion(QStringLiteral("Seçili güne ait fiyatlar yazdırılacak...\nDevam etmek istediğinize emin misiniz ?..."),
                          QStringLiteral("Yazdırmayı onayla")) != core::Answer::Yes)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // A cancelled printer dialog also lands here and shows the printer error.
    if (!printerSetup()(printer)) {
        core::showPrinterError();
        return;
    }
    printRates(printer);
}

void RatesWindow::printRates(QPrinter& printer)
{
    // Empty boxes are left out, and a blank line comes before the gold and the other non-currency
    // rates.
    QStringList lines{QStringLiteral("  KURLAR..."), QStringLiteral("  ") + core::formatDate(m_tarih->date()),
                      QStringLiteral("  ---------------------")};
    for (int i = 0; i < kRateCount; ++i) {
        if (i == HAS)
            lines << QString();
        const QString t = m_boxes[size_t(i)]->text();
        if (!t.isEmpty())
            lines << QString::fromUtf8(kPrintLabels[i]) + t;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        core::showPrinterError();
        return;
    }
    p.setFont(core::applyLabelFont());
    const int lineHeight = p.fontMetrics().lineSpacing();
    const QRect page = p.viewport();
    // Worked example: with a line height of 100 and a page height of 1000, lines are drawn at y =
    // 100 to 900. At y = 1000 the test 1000 > 900 starts a new page, so nine lines fit on each
    // page.
    int y = lineHeight;
    for (const QString& line : lines) {
        if (y > page.height() - lineHeight) {
            if (!printer.newPage()) {
                // The painter is ended before the error is shown, so the print job is closed.
                p.end();
                core::showPrinterError();
                return;
            }
            y = lineHeight;
        }
        p.drawText(0, y, line);
        y += lineHeight;
    }
    if (!p.end())
        core::showPrinterError();
}

// ---------------------------------------------------------------- download

QString RatesWindow::downloadAddress(bool* fromFile)
{
    if (fromFile)
        *fromFile = false;
    // The first line of the data file wins, once trimmed, but only if it is not empty; otherwise
    // the support address is used. *fromFile is true only for the file's address.
    const QString path = core::Paths::findDataFile(QStringLiteral("currency.web"));
    if (!path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&f);
            const QString first = in.readLine().trimmed();
            if (!first.isEmpty()) {
                if (fromFile)
                    *fromFile = true;
                return first;
            }
        }
    }
    return core::supportInfo().ratesWeb;
}

void RatesWindow::indir()
{
    YardimciStop();
    bool fromFile = false;
    const QString address = downloadAddress(&fromFile);
    // Only a valid http or https address with a host is handed to the system. Anything else is
    // refused, with the address in the message.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        PelkYardimci(QStringLiteral("Surprised"),
                     QStringLiteral("Kurların indirileceği adres (\"%1\") bir web adresi değil. Yalnızca http veya "
                                    "https ile başlayan adresler açılabilir...")
                         .arg(address),
                     QStringLiteral("16"), QStringLiteral("Hata"));
        return;
    }
    // The advice about the downloaded file only follows a page that opened.
    if (core::shellOpen(url.toString()) && fromFile)
        PelkYardimci(QStringLiteral("Processing"),
                     QStringLiteral("Sitemizden indireceğiniz zip dosyayı çalıştırın ve Zip penceresinde yer alan Install "
                                    "butonuna basarak kurların güncellenmesini sağlayın..."),
                     QStringLiteral("64"), QStringLiteral("Bilgi"));
}

// ---------------------------------------------------------------- events

void RatesWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Runs only on the first show. The empty-table message is queued so it appears after the
    // window is on screen.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_model->rowCount() == 0) {
        // An empty table: the window stays open and usable.
        QTimer::singleShot(0, this, [this] {
            core::showNoRecordMessage();
            m_tarih->setFocus();
        });
    }
}

void RatesWindow::closeEvent(QCloseEvent* e)
{
    // If closeWithEffect() declines, the close is ignored and the clock and registration stay as
    // they were.
    if (!gui::closeWithEffect(this, 20)) {
        e->ignore();
        return;
    }
    m_clock->stop();
    m_registration.release();
    QWidget::closeEvent(e);
}

bool RatesWindow::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter fills in today and is consumed, so it does not also trigger a save or default
        // button.
        if (enter && o == m_tarih) {
            m_tarih->setDate(core::Clock::today());
            return true;
        }
        if (enter && o == m_tarih2) {
            m_tarih2->setDate(firstOfYear());
            return true;
        }
        // Enter in the time editor sets the current time without clearing m_newRecord, so a new
        // entry's time keeps following the clock.
        if (enter && (o == m_saat || o->parent() == m_saat)) {
            m_saat->setTime(core::Clock::time());
            return true;
        }
        // Any other key in the time editor stops the clock from overwriting the time.
        if (o == m_saat || o->parent() == m_saat)
            m_newRecord = false; // the user sets the time: the clock stops following
    } else if (e->type() == QEvent::MouseButtonPress && (o == m_saat || o->parent() == m_saat)) {
        m_newRecord = false; // a click stops the clock following
    }
    return QWidget::eventFilter(o, e);
}

} // namespace ajanda::trade
