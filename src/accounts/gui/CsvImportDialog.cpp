/*
 * Previews a spreadsheet file before its rows go into a ledger, and runs the whole import command.
 * importLedgerCsv picks the file, builds a LedgerCsvImport and scans it under a progress dialog,
 * then shows CsvImportDialog. The dialog's column boxes and create-items check feed rescan, which
 * hands the new mapping to the importer, scans again and resets CsvRowsModel. The model fetches
 * rows from the importer lazily, in pages, and caches a few pages. Once the dialog is accepted and
 * the mapping has no problem, the accepted rows are imported under a second progress dialog and
 * their count is announced.
 */
#include "accounts/gui/CsvImportDialog.h"

#include "core/Authority.h"
#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/gui/Dialogs.h"
#include "core/gui/widgets/ActionRunner.h"
#include "core/gui/widgets/Fields.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace ajanda::accounts {

namespace {

// Rows fetched from the importer per page; row r lies on page r / 200 at index r % 200, so row 450
// is index 50 of page 2.
constexpr int kPageRows = 200;
// Upper bound on cached pages; loading a ninth page first drops the one used least recently.
constexpr int kPagesKept = 8;

// Column order of the preview table; ColumnCount closes the list, so it equals the six columns
// before it.
enum Column { LineColumn, DateColumn, ItemColumn, AmountColumn, DescriptionColumn, VerdictColumn, ColumnCount };

// Function-local static holding the test answer; while it holds no callable, ask() runs the real
// dialog.
CsvImportDialog::Answer& answerSeam()
{
    static CsvImportDialog::Answer answer;
    return answer;
}

QString words(const LedgerKind& k)
{
    return k.word;
}

// A progress bar over a long pass of the file; it shows itself only when
// the pass takes longer than a moment. Cancelling stops the pass.
class PassProgress {
public:
    // The 0-1000 range lets the callback report per-mille progress whatever the file size; with
    // auto-reset off, reaching 1000 does not reset the dialog, and it appears only after 500 ms.
    PassProgress(QWidget* owner, const QString& text)
        : m_dialog(text, QStringLiteral("&Vazgeç"), 0, 1000, owner)
    {
        m_dialog.setWindowTitle(QStringLiteral("Zeltrano Ajanda"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    // The callback captures this, so it is used only inside the scope holding the PassProgress;
    // returning false after Vazgeç stops the pass.
    Progress callback()
    {
        return [this](qint64 done, qint64 total) {
            // A zero total leaves the bar as it is; otherwise done 3 of total 8 gives 375, clamped
            // to 1000 in case done passes total.
            if (total > 0)
                m_dialog.setValue(int(std::min<qint64>(1000, done * 1000 / total)));
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

// ---------------------------------------------------------------- model

CsvRowsModel::CsvRowsModel(LedgerCsvImport& import, QObject* parent) : QAbstractTableModel(parent), m_import(import)
{
}

// Qt counts rows in int, so the importer's qint64 count is clamped to int's range; child indexes
// have no rows.
int CsvRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::min<qint64>(m_import.counts().rows, std::numeric_limits<int>::max()));
}

int CsvRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Cached pages, use order and the failure flag are cleared inside the reset bracket, so views ask
// again for rows of the new scan and a failed read is tried once more.
void CsvRowsModel::reset()
{
    beginResetModel();
    m_pages.clear();
    m_recent.clear();
    m_failed = false;
    endResetModel();
}

// A refused row shows the importer's reason; an accepted one also tells whether its name will be
// introduced as new.
QString CsvRowsModel::verdict(const ImportRow& r)
{
    if (!r.accepted)
        return r.reason;
    return r.newItem ? QStringLiteral("Alınacak (yeni ad tanıtılacak)") : QStringLiteral("Alınacak");
}

// Looks the row's page up in the cache and, on a miss, reads that page from the importer through
// gui::runAction; the method is const, so the cache members are mutable.
const ImportRow* CsvRowsModel::row(int r) const
{
    const qint64 page = r / kPageRows;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        // After a failed read no further reads are tried until reset(), so every uncached row
        // yields nullptr.
        if (m_failed)
            return nullptr;
        // A failed read is told once; the rows held stay.
        QList<ImportRow> rows;
        if (!gui::runAction([&] { rows = m_import.rows(page * kPageRows, kPageRows); })) {
            m_failed = true;
            return nullptr;
        }
        // m_recent holds exactly the cached pages, oldest use first, so its front is the page
        // dropped to make room.
        if (m_pages.size() >= kPagesKept && !m_recent.isEmpty())
            m_pages.remove(m_recent.takeFirst());
        found = m_pages.insert(page, rows);
    }
    // The page touched moves to the end of m_recent, whether it was just read or found cached.
    m_recent.removeOne(page);
    m_recent << page;
    const qsizetype i = r % kPageRows;
    // A page can hold fewer than 200 rows, for example page 2 of a 450-row file holds 50; an index
    // past its end gives nullptr.
    return i < found->size() ? &found->at(i) : nullptr;
}

QVariant CsvRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ImportRow* r = row(index.row());
    if (!r)
        return {};
    // Refused verdicts are drawn in dark red; accepted ones keep the view's own colour.
    if (role == Qt::ForegroundRole && index.column() == VerdictColumn)
        return r->accepted ? QVariant() : QVariant(QBrush(Qt::darkRed));
    if (role == Qt::TextAlignmentRole)
        return index.column() == LineColumn || index.column() == AmountColumn
            ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // Display, accessible text and tooltip share one text, so a cut-off cell can be read in full
    // as its tooltip.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    // Line breaks in a description become spaces, so each row stays one text line.
    const auto oneLine = [](const QString& s) { return QString(s).replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    switch (index.column()) {
    case LineColumn:
        return QString::number(r->line);
    case DateColumn:
        // Accepted rows show the parsed value reformatted; refused rows show the cell text as it
        // was read.
        return r->accepted ? core::formatDate(r->input.tarih) : r->date;
    case ItemColumn:
        return r->accepted ? Ledger::itemName(r->input.item) : r->item;
    case AmountColumn:
        return r->accepted ? core::formatMoney(r->input.amount) : r->amount;
    case DescriptionColumn:
        return oneLine(r->description);
    case VerdictColumn:
        return verdict(*r);
    }
    return {};
}

QVariant CsvRowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Only horizontal display headers are set here; every other role or orientation goes to the
    // base class.
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    const LedgerKind& k = m_import.ledger().kind();
    switch (section) {
    case LineColumn:
        return QStringLiteral("Satır");
    case DateColumn:
        return QStringLiteral("Tarih");
    case ItemColumn:
        return QString(k.Word + QStringLiteral(" adı"));
    case AmountColumn:
        return QStringLiteral("Tutar");
    case DescriptionColumn:
        return QStringLiteral("Açıklama");
    case VerdictColumn:
        return QStringLiteral("Durum");
    }
    return {};
}

// ---------------------------------------------------------------- dialog

CsvImportDialog::CsvImportDialog(LedgerCsvImport& import, QWidget* parent) : QDialog(parent), m_importer(import)
{
    const LedgerKind& k = import.ledger().kind();
    setObjectName(QStringLiteral("csvAl"));
    setWindowTitle(QStringLiteral("CSV'den ") + k.word + QStringLiteral(" al"));
    setModal(true);

    // A tab separator is shown as the word "sekme"; any other is quoted, so a semicolon shows as
    // ";" within quotes.
    const QString sep = import.separator() == QLatin1Char('\t') ? QStringLiteral("sekme")
                                                                 : QStringLiteral("\"%1\"").arg(import.separator());
    auto* file = new QLabel(QStringLiteral("%1 dosyası: ayırıcı %2, karakter kümesi %3.")
                                .arg(QFileInfo(import.path()).fileName(), sep, import.charset()),
                            this);
    file->setObjectName(QStringLiteral("dosyaBilgisi"));
    file->setWordWrap(true);

    // One box per column of the file.
    auto* mapping = new QWidget;
    auto* mg = new QGridLayout(mapping);
    mg->setContentsMargins(0, 0, 0, 0);
    const QStringList& header = import.header();
    // One box per header column, each offering every import field with the field's enum value as
    // item data, starting at the importer's mapping for that column.
    for (int c = 0; c < header.size(); ++c) {
        auto* box = new QComboBox(mapping);
        for (ImportField f : importFields())
            box->addItem(importFieldName(f, k), int(f));
        box->setCurrentIndex(int(importFields().indexOf(import.mapping().value(c))));
        // An empty header cell is captioned by position, so an unnamed third column reads "(3.
        // sütun)".
        const QString caption = header.at(c).isEmpty() ? QStringLiteral("(%1. sütun)").arg(c + 1) : header.at(c);
        QString mnemonic = caption;
        // Ampersands are doubled, so a caption such as "A&B" shows as written and does not set a
        // keyboard shortcut.
        mnemonic.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* label = gui::labelledField(mnemonic, box,
                                         {.name = nullptr,
                                          .accessibleName = QStringLiteral("%1. sütun: %2").arg(c + 1).arg(caption),
                                          .toolTip = QStringLiteral("Bu sütunun bilgisi ne olarak alınsın")});
        box->setObjectName(QStringLiteral("sutun%1").arg(c + 1));
        mg->addWidget(label, 0, c);
        mg->addWidget(box, 1, c);
        // activated is emitted only for a user's choice, so setting the starting index above does
        // not rescan.
        connect(box, &QComboBox::activated, this, &CsvImportDialog::rescan);
        m_boxes << box;
    }
    mg->setRowStretch(2, 1); // the room left goes below the boxes
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sutunlar"));
    scroll->setWidget(mapping);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip is fixed at the boxes' height plus 24 pixels, with the vertical bar off, so it
    // scrolls only sideways.
    scroll->setFixedHeight(mapping->sizeHint().height() + 24);
    auto* mappingCaption = new QLabel(QStringLiteral("Sütunlar:"), this);

    m_create = new QCheckBox(QStringLiteral("Programda olmayan ") + k.word + QStringLiteral(" adlarını &tanıt"), this);
    m_create->setObjectName(QStringLiteral("yeniAdlar"));
    m_create->setAccessibleName(QStringLiteral("Programda olmayan ") + k.word + QStringLiteral(" adlarını tanıt"));
    m_create->setToolTip(QStringLiteral("İşaretliyse programda olmayan adlar, Ekle komutundaki gibi büyük harfle "
                                        "ve grup sütunundaki grupla tanıtılır; değilse o satırlar alınmaz."));
    // Starts from the importer's own choice; unlike the boxes, toggled also fires on a change made
    // in code, and each change rescans.
    m_create->setChecked(import.createItems());
    connect(m_create, &QCheckBox::toggled, this, &CsvImportDialog::rescan);

    m_model = new CsvRowsModel(import, this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("satirlar"));
    m_view->setAccessibleName(QStringLiteral("Satırlar ve durumları"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels, keeping rows compact for long files.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setColumnWidth(LineColumn, 60);
    m_view->setColumnWidth(DateColumn, 95);
    m_view->setColumnWidth(ItemColumn, 150);
    m_view->setColumnWidth(AmountColumn, 100);
    m_view->setColumnWidth(DescriptionColumn, 180);
    m_view->setMinimumSize(700, 260);
    auto* viewCaption = new QLabel(QStringLiteral("&Satırlar:"), this);
    viewCaption->setBuddy(m_view);

    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("sayilar"));
    m_counts->setAccessibleName(QStringLiteral("Satır sayıları"));
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("eksikSutun"));
    m_problem->setStyleSheet(QStringLiteral("color: darkred"));
    m_problem->setWordWrap(true);

    m_import = gui::commandButton(QStringLiteral("&Al"), "al", this, QStringLiteral("Kabul edilen satırları alın"));
    m_stop = gui::commandButton(QStringLiteral("&Vazgeç"), "vazgec", this, QStringLiteral("Hiçbir şey almadan kapatın"));
    // Al accepts and Vazgeç rejects the dialog; ask() turns an accept into true.
    connect(m_import, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_stop, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_counts, 1);
    buttons->addWidget(m_import);
    buttons->addWidget(m_stop);

    auto* root = new QVBoxLayout(this);
    root->addWidget(file);
    root->addWidget(mappingCaption);
    root->addWidget(scroll);
    root->addWidget(m_create);
    root->addWidget(viewCaption);
    root->addWidget(m_view, 1);
    root->addWidget(m_problem);
    root->addLayout(buttons);

    // The tab order runs through the column boxes left to right, then the check box, table, Al and
    // Vazgeç, chained pair by pair.
    QList<QWidget*> tabs(m_boxes.begin(), m_boxes.end());
    tabs << m_create << m_view << m_import << m_stop;
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs[i - 1], tabs[i]);
    resize(920, 560);
    // The importer was scanned before the dialog was built, so the counts and button state are
    // right from the start.
    showCounts();
}

// Swaps the static answer and returns the old one, so a test can put it back afterwards.
CsvImportDialog::Answer CsvImportDialog::setAnswer(Answer answer)
{
    Answer old = std::move(answerSeam());
    answerSeam() = std::move(answer);
    return old;
}

bool CsvImportDialog::ask()
{
    // With an answer installed the dialog is never shown; the answer's result stands for the
    // user's choice.
    if (answerSeam())
        return answerSeam()(*this);
    return exec() == QDialog::Accepted;
}

void CsvImportDialog::rescan()
{
    // The mapping is read from each box's item data in column order, and both settings reach the
    // importer before the scan.
    QList<ImportField> mapping;
    for (QComboBox* box : m_boxes)
        mapping << ImportField(box->currentData().toInt());
    m_importer.setMapping(mapping);
    m_importer.setCreateItems(m_create->isChecked());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        // The progress dialog closes at the end of this block, before the wait cursor is restored.
        PassProgress progress(this, QStringLiteral("Dosya okunuyor..."));
        gui::runAction([&] { m_importer.scan(progress.callback()); });
    }
    QApplication::restoreOverrideCursor();
    // The model is reset and the counts redrawn even when the scan failed, so no page cached from
    // the old verdicts remains.
    m_model->reset();
    showCounts();
}

void CsvImportDialog::showCounts()
{
    const ImportCounts& c = m_importer.counts();
    const LedgerKind& k = m_importer.ledger().kind();
    // With 10 rows, 7 accepted, 3 refused and no mapping problem, ready is true, the button reads
    // "Hatalı satırlar olmadan &al" and Vazgeç becomes the default.
    QString text = QStringLiteral("Toplam %1 satır: %2 alınacak, %3 hatalı.")
                       .arg(core::formatMoney(double(c.rows)), core::formatMoney(double(c.accepted)),
                            core::formatMoney(double(c.refused)));
    if (c.newItems > 0)
        text += QStringLiteral(" %1 yeni %2 adı tanıtılacak.").arg(c.newItems).arg(words(k));
    m_counts->setText(text);
    const QString problem = m_importer.mappingProblem();
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    const bool ready = problem.isEmpty() && c.accepted > 0;
    m_import->setEnabled(ready);
    m_import->setText(c.refused > 0 ? QStringLiteral("Hatalı satırlar olmadan &al") : QStringLiteral("&Al"));
    // The accessible name is the button text without its & marker.
    m_import->setAccessibleName(QString(m_import->text()).remove(QLatin1Char('&')));
    // Going on without the bad rows is a choice to make, not the default.
    m_import->setDefault(ready && c.refused == 0);
    m_stop->setDefault(!ready || c.refused > 0);
}

// ---------------------------------------------------------------- command

qint64 importLedgerCsv(QWidget* owner, const Ledger& ledger)
{
    const LedgerKind& k = ledger.kind();
    const QString title = QStringLiteral("CSV'den ") + k.word + QStringLiteral(" al");
    const QString path = gui::dialogs().openFileName(owner, title, core::Paths::homeDir(),
                                                     QStringLiteral("CSV dosyaları (*.csv *.txt);;Tüm dosyalar (*)"));
    // Choosing no file ends the command with 0 before anything is read.
    if (path.isEmpty())
        return 0;
    std::unique_ptr<LedgerCsvImport> import;
    bool scanned = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Opening and the first scan share one runAction, so a failure in either, or a false scan
    // result, ends the command with 0.
    bool ok = gui::runAction(
        [&] {
            import = std::make_unique<LedgerCsvImport>(ledger, path);
            PassProgress progress(owner, QStringLiteral("Dosya okunuyor..."));
            scanned = import->scan(progress.callback());
        },
        title);
    QApplication::restoreOverrideCursor();
    if (!ok || !scanned)
        return 0;

    CsvImportDialog dialog(*import, owner);
    if (!dialog.ask())
        return 0;
    // Checked again after the dialog, because an installed answer can return true while Al is
    // disabled; a mapping problem or no accepted rows imports nothing.
    if (!import->mappingProblem().isEmpty() || import->counts().accepted == 0)
        return 0;
    // The preview stands for the question about each date; the authority
    // password, when entries of other days need it, is asked once.
    if (import->counts().notToday > 0 && !core::authorizeOldDate())
        return 0;

    // Starts at -1, so a negative result from importAccepted, like a failed runAction, returns 0
    // without a success message.
    qint64 stored = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ok = gui::runAction(
        [&] {
            PassProgress progress(owner, k.Word + QStringLiteral(" kayıtları alınıyor..."));
            stored = import->importAccepted(progress.callback());
        },
        title);
    QApplication::restoreOverrideCursor();
    if (!ok || stored < 0)
        return 0;
    core::PelkYardimci(QStringLiteral("Congratulate"),
                       core::formatMoney(double(stored)) + QStringLiteral(" ") + k.word
                           + QStringLiteral(" kaydı kasa hareketleriyle birlikte alındı."),
                       QStringLiteral("64"), QStringLiteral("İşlem tamam"));
    return stored;
}

} // namespace ajanda::accounts
