/*
 * Backup-and-restore window with one tab for backing up and one for restoring. build() creates the
 * widgets and connections; restoreSettings() fills them from BackupSettings, and updateButtons()
 * enables the two action buttons from the field contents and m_busy. Each long action runs through
 * work(), which shows the status line and progress bar, swaps in the hourglass and a messenger
 * that shows the normal pointer during questions, and turns caught exceptions into messages.
 * Closing saves the current fields as settings unless a step is still running.
 */
#include "yedekle/gui/BackupWindow.h"

#include "core/Messenger.h"
#include "core/gui/Dialogs.h"
#include "core/gui/HelpWindow.h"
#include "core/gui/widgets/Fields.h"
#include "engine/DbError.h"
#include "yedekle/Backup.h"
#include "yedekle/Media.h"
#include "yedekle/Restore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace ajanda::yedekle {

namespace {

constexpr int kBackupHelp = 7; // the help page on backing up
// One mebibyte; also the unit parseVolumeSize uses for "MB".
constexpr qint64 kMiB = 1024 * 1024;

struct SizeChoice {
    const char* text;
    qint64 bytes;
};
// Preset volume sizes. The box shows the texts, and parseVolumeSize and volumeSizeText map between
// the texts and these byte counts.
const SizeChoice kSizes[] = {{"1,44 MB", kFloppyVolume},
                             {"100 MB", 100 * kMiB},
                             {"700 MB", 700 * kMiB},
                             {"4 GB", 4294967295LL}}; // the largest file a FAT32 stick holds

// First item of the removable-disk box when no medium is found; its data is always an empty
// string.
const QString kNoMedium = QStringLiteral("(Çıkarılabilir disk yok)");

// The hourglass while a long step works; a question or message in between
// gets the ordinary pointer back while it is up.
class WaitPointer {
public:
    // setMessenger installs the Asking messenger and hands back the one that was active, which
    // Asking forwards to; the wait cursor goes on the override stack afterwards.
    WaitPointer() : m_previous(core::setMessenger(std::make_unique<Asking>(this)))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Pops the cursor, then puts the earlier messenger back; the Asking messenger handed back here
    // is discarded.
    ~WaitPointer()
    {
        QApplication::restoreOverrideCursor();
        core::setMessenger(std::move(m_previous));
    }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    class Asking : public core::Messenger {
    public:
        explicit Asking(WaitPointer* owner) : m_owner(owner) {}
        // Each forwarded call pushes an arrow cursor over the hourglass for as long as the message
        // is up, then pops it again.
        void say(const QString& animation, const QString& text, int style, const QString& title) override
        {
            Released r;
            m_owner->m_previous->say(animation, text, style, title);
        }
        core::Answer ask(const QString& animation, const QString& text, const QString& title, core::Buttons buttons,
                         int style, core::Answer defaultAnswer) override
        {
            Released r;
            return m_owner->m_previous->ask(animation, text, title, buttons, style, defaultAnswer);
        }
        void sayAndWait(const QString& animation, const QString& text, int style, const QString& title) override
        {
            Released r;
            m_owner->m_previous->sayAndWait(animation, text, style, title);
        }
        // No message is shown here, so the cursor is left alone.
        void stop() override { m_owner->m_previous->stop(); }

    private:
        // Pushes onto the application's override-cursor stack on creation and pops on destruction,
        // so nesting inside WaitPointer keeps the stack balanced.
        struct Released {
            Released() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
            ~Released() { QApplication::restoreOverrideCursor(); }
        };
        WaitPointer* m_owner;
    };
    std::unique_ptr<core::Messenger> m_previous;
};

// Passes an empty first argument and the style as its decimal text.
void tell(const QString& text, int style, const QString& title)
{
    core::PelkYardimci({}, text, QString::number(style), title);
}

// The completion message shown after a backup or restore reports Outcome::Done.
void done() { tell(QStringLiteral("İşlem tamamlandı..."), 64, QStringLiteral("Zeltrano Yazılım")); }

} // namespace

// build() must run first: restoreSettings() writes into the widgets it creates.
BackupWindow::BackupWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("yedekle"));
    setWindowTitle(QStringLiteral("Zeltrano Yazılım - Yedekleme programı"));
    build();
    restoreSettings();
}

void BackupWindow::build()
{
    auto* top = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sekmeler"));
    top->addWidget(m_tabs);

    // ------------------------------------------------------------ backup tab
    auto* backupTab = new QWidget;
    auto* b = new QVBoxLayout(backupTab);
    auto* fileRow = new QHBoxLayout;
    m_chooseFile = gui::commandButton(QStringLiteral("&Dosya seç"), "dosyasec", backupTab,
                                      QStringLiteral("Yedekleyeceğiniz veritabanı dosyasını seçmek için burayı tıklayın"));
    m_filePath = new QLineEdit(backupTab);
    m_filePath->setReadOnly(true);
    gui::setUpField(m_filePath, {"dosyayolu", QStringLiteral("Yedeklenecek veritabanı"),
                                 QStringLiteral("Yedeklenecek veritabanı"), 0});
    fileRow->addWidget(m_chooseFile);
    fileRow->addWidget(m_filePath, 1);
    b->addLayout(fileRow);

    auto* optionGrid = new QGridLayout;
    m_option1 = new QRadioButton(QStringLiteral("D&isketlere yedekle"), backupTab);
    m_option1->setObjectName(QStringLiteral("option1"));
    m_option1->setToolTip(QStringLiteral("Dosya 1 diskete sığmıyorsa burayı işaretleyin"));
    m_partSize = new QComboBox(backupTab);
    // Editable so a size can be typed; NoInsert keeps typed sizes out of the list. volumeSize()
    // parses the text, not the item data.
    m_partSize->setEditable(true);
    for (const SizeChoice& c : kSizes)
        m_partSize->addItem(QString::fromUtf8(c.text), c.bytes);
    m_partSize->setInsertPolicy(QComboBox::NoInsert);
    QLabel* sizeLabel = gui::labelledField(QStringLiteral("&Parça boyutu :"), m_partSize,
                                           {"parcaboyutu", QStringLiteral("Parça boyutu"),
                                            QStringLiteral("Her parçanın (diskin) boyutu; listeden seçin ya da MB "
                                                           "olarak yazın"),
                                            12});
    m_option2 = new QRadioButton(QStringLiteral("Seçtiğim k&lasöre yedekle >>"), backupTab);
    m_option2->setObjectName(QStringLiteral("option2"));
    // option1 and option2 share the backup tab as parent, so Qt makes them exclusive; option3 and
    // option4 do the same on the restore tab.
    optionGrid->addWidget(m_option1, 0, 0);
    optionGrid->addWidget(sizeLabel, 0, 1, Qt::AlignRight);
    optionGrid->addWidget(m_partSize, 0, 2);
    optionGrid->addWidget(m_option2, 1, 0);
    optionGrid->setColumnStretch(3, 1);
    b->addLayout(optionGrid);

    auto* target = new QGroupBox(QStringLiteral("Hedef"), backupTab);
    auto* t = new QGridLayout(target);
    m_dir1 = new QLineEdit(target);
    QLabel* dirLabel = gui::labelledField(QStringLiteral("Kl&asör :"), m_dir1,
                                          {"dir1", QStringLiteral("Yedekleme klasörü"),
                                           QStringLiteral("Yedeğin yazılacağı klasör"), 0});
    m_browse1 = gui::commandButton(QStringLiteral("Gö&zat..."), "gozat1", target,
                                   QStringLiteral("Yedekleme klasörünü seçin"));
    m_drive1 = new QComboBox(target);
    QLabel* driveLabel = gui::labelledField(QStringLiteral("Çıkarılabilir di&sk :"), m_drive1,
                                            {"drive1", QStringLiteral("Çıkarılabilir disk"),
                                             QStringLiteral("Takılı çıkarılabilir diskler: seçtiğiniz diske yedeklenir"),
                                             0});
    m_refresh1 = gui::commandButton(QStringLiteral("Ye&nile"), "yenile1", target,
                                    QStringLiteral("Takılı diskleri yeniden listele"));
    t->addWidget(dirLabel, 0, 0);
    t->addWidget(m_dir1, 0, 1);
    t->addWidget(m_browse1, 0, 2);
    t->addWidget(driveLabel, 1, 0);
    t->addWidget(m_drive1, 1, 1);
    t->addWidget(m_refresh1, 1, 2);
    t->setColumnStretch(1, 1);
    b->addWidget(target);

    auto* backupRow = new QHBoxLayout;
    backupRow->addStretch();
    m_backup = gui::commandButton(QStringLiteral("Yedekl&e"), "yedekle", backupTab);
    backupRow->addWidget(m_backup);
    b->addLayout(backupRow);
    b->addStretch();
    m_tabs->addTab(backupTab, QStringLiteral("&Yedekleme"));

    // ------------------------------------------------------------ restore tab
    auto* restoreTab = new QWidget;
    auto* r = new QVBoxLayout(restoreTab);
    auto* templateRow = new QHBoxLayout;
    m_chooseTemplate = gui::commandButton(QStringLiteral("&Dosya seç"), "sablonsec", restoreTab,
                                          QStringLiteral("Geri yüklenecek yedeğin şablonunu (.zbt) seçin"));
    m_templatePath = new QLineEdit(restoreTab);
    m_templatePath->setReadOnly(true);
    gui::setUpField(m_templatePath, {"sablonyolu", QStringLiteral("Geri yükleme şablonu"),
                                     QStringLiteral("Geri yükleme şablonu"), 0});
    templateRow->addWidget(m_chooseTemplate);
    templateRow->addWidget(m_templatePath, 1);
    r->addLayout(templateRow);
    m_option3 = new QRadioButton(QStringLiteral("Seçtiğim k&lasöre yükle >>"), restoreTab);
    m_option3->setObjectName(QStringLiteral("option3"));
    m_option4 = new QRadioButton(QStringLiteral("&Orijinal konuma yükle"), restoreTab);
    m_option4->setObjectName(QStringLiteral("option4"));
    r->addWidget(m_option3);
    r->addWidget(m_option4);
    auto* restoreFolder = new QGroupBox(QStringLiteral("Geri yükleme klasörü"), restoreTab);
    m_restoreFolder = restoreFolder;
    auto* rf = new QGridLayout(restoreFolder);
    m_dir2 = new QLineEdit(restoreFolder);
    QLabel* dir2Label = gui::labelledField(QStringLiteral("Kl&asör :"), m_dir2,
                                           {"dir2", QStringLiteral("Geri yükleme klasörü"),
                                            QStringLiteral("Dosyanın geri yükleneceği klasör"), 0});
    m_browse2 = gui::commandButton(QStringLiteral("Gö&zat..."), "gozat2", restoreFolder,
                                   QStringLiteral("Geri yükleme klasörünü seçin"));
    rf->addWidget(dir2Label, 0, 0);
    rf->addWidget(m_dir2, 0, 1);
    rf->addWidget(m_browse2, 0, 2);
    rf->setColumnStretch(1, 1);
    r->addWidget(restoreFolder);
    auto* restoreRow = new QHBoxLayout;
    restoreRow->addStretch();
    m_restore = gui::commandButton(QStringLiteral("Ge&ri yükle"), "geriyukle", restoreTab);
    restoreRow->addWidget(m_restore);
    r->addLayout(restoreRow);
    r->addStretch();
    m_tabs->addTab(restoreTab, QStringLiteral("&Geri yükleme"));

    // ------------------------------------------------------------ below
    auto* bottom = new QHBoxLayout;
    m_standard = new QCheckBox(QStringLiteral("&Her zaman bu ayarları kullan"), this);
    m_standard->setObjectName(QStringLiteral("standard"));
    m_close = gui::commandButton(QStringLiteral("&Kapat"), "kapat", this);
    bottom->addWidget(m_standard);
    bottom->addStretch();
    bottom->addWidget(m_close);
    top->addLayout(bottom);

    auto* statusRow = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("durum"));
    m_status->setAccessibleName(QStringLiteral("Durum"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ilerleme"));
    m_progress->setAccessibleName(QStringLiteral("İlerleme"));
    m_progress->setRange(0, 100);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    top->addLayout(statusRow);
    // The line keeps its room while hidden, so the window does not jump.
    for (QWidget* w : {static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_progress)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    m_status->hide();
    m_progress->hide();
    // Room for a whole path in the boxes.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 90);

    // Two chains, one per tab; the bottom check box and Close button keep their creation order.
    setTabOrder(m_chooseFile, m_filePath);
    setTabOrder(m_filePath, m_option1);
    setTabOrder(m_option1, m_partSize);
    setTabOrder(m_partSize, m_option2);
    setTabOrder(m_option2, m_dir1);
    setTabOrder(m_dir1, m_browse1);
    setTabOrder(m_browse1, m_drive1);
    setTabOrder(m_drive1, m_refresh1);
    setTabOrder(m_refresh1, m_backup);
    setTabOrder(m_chooseTemplate, m_templatePath);
    setTabOrder(m_templatePath, m_option3);
    setTabOrder(m_option3, m_option4);
    setTabOrder(m_option4, m_dir2);
    setTabOrder(m_dir2, m_browse2);
    setTabOrder(m_browse2, m_restore);

    connect(m_chooseFile, &QPushButton::clicked, this, &BackupWindow::dosyasec);
    connect(m_backup, &QPushButton::clicked, this, &BackupWindow::yedekle);
    connect(m_chooseTemplate, &QPushButton::clicked, this, &BackupWindow::sablonsec);
    connect(m_restore, &QPushButton::clicked, this, &BackupWindow::geriyukle);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browse1, &QPushButton::clicked, this, [this] { browse(m_dir1); });
    connect(m_browse2, &QPushButton::clicked, this, [this] { browse(m_dir2); });
    connect(m_refresh1, &QPushButton::clicked, this, &BackupWindow::suruculistele);
    connect(m_drive1, &QComboBox::activated, this, [this](int i) {
        // Item 0 carries an empty root and changes nothing here.
        const QString root = m_drive1->itemData(i).toString();
        if (!root.isEmpty() && !isRemovableRoot(root)) {
            // Taken out since the list was made.
            tell(QStringLiteral("Sürücü hazır değil..."), 48, QStringLiteral("Hata"));
            // Refills the list with nothing kept, so the first item becomes current.
            fillMedia(m_drive1, QString());
        } else if (!root.isEmpty()) {
            // Choosing a medium writes its root into the folder box, and the backup goes to that
            // folder.
            m_dir1->setText(root);
        }
        updateButtons();
    });
    connect(m_dir1, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(m_dir2, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(m_partSize, &QComboBox::currentTextChanged, this, [this] { updateButtons(); });
    // One radio of each pair is enough: toggling one button of an exclusive pair also toggles the
    // other.
    connect(m_option3, &QRadioButton::toggled, this, [this] { updateButtons(); });
    // Also covers option2, since checking it unchecks option1.
    connect(m_option1, &QRadioButton::toggled, this, [this] { updateButtons(); });
}

QString BackupWindow::chosenFile() const { return m_filePath->text(); }
QString BackupWindow::chosenTemplate() const { return m_templatePath->text(); }

// Returns 0 for anything it cannot use, and callers read 0 as invalid. Presets match first,
// ignoring case. Otherwise a number with a decimal comma or point, MB when no unit is given and GB
// as 1024 MiB. Example: "1,5 GB" gives 1.5 × 1073741824 = 1610612736, and "2,5" gives 2621440.
qint64 BackupWindow::parseVolumeSize(const QString& text)
{
    const QString t = text.trimmed();
    for (const SizeChoice& c : kSizes)
        if (t.compare(QString::fromUtf8(c.text), Qt::CaseInsensitive) == 0)
            return c.bytes;
    static const QRegularExpression re(QStringLiteral("^([0-9]+(?:[.,][0-9]+)?)\\s*(MB|GB)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const double value = QString(m.captured(1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    const double unit = m.captured(2).compare(QLatin1String("GB"), Qt::CaseInsensitive) == 0 ? 1024.0 * kMiB : kMiB;
    // The ceiling is the 4 GB preset, so "4096 MB" (4294967296) and "5 GB" are rejected, and so
    // are zero and unparsable numbers.
    if (!ok || value <= 0 || value * unit > 4294967295.0)
        return 0;
    return qint64(std::llround(value * unit));
}

// Inverse of parseVolumeSize for saved sizes: preset byte counts give the preset text, and any
// other count gets the fewest decimals that parse back to the same bytes.
QString BackupWindow::volumeSizeText(qint64 bytes)
{
    for (const SizeChoice& c : kSizes)
        if (c.bytes == bytes)
            return QString::fromUtf8(c.text);
    const double mb = double(bytes) / double(kMiB);
    // Written the way the box reads it back: a decimal comma, no grouping.
    int decimals = 0;
    // Example: 1572864 bytes is 1.5 MB. With 0 decimals it rounds to 2 MB, which is 2097152 and no
    // match, so 1 decimal is tried; 1.5 MB gives 1572864 and the text is "1,5 MB". After 6 tries
    // it stops at 6 decimals.
    while (decimals < 6 && qint64(std::llround(std::round(mb * std::pow(10.0, decimals)) / std::pow(10.0, decimals) * kMiB)) != bytes)
        ++decimals;
    return QString::number(mb, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" MB");
}

qint64 BackupWindow::volumeSize() const { return parseVolumeSize(m_partSize->currentText()); }

void BackupWindow::restoreSettings()
{
    // A copy is kept so currentSettings() can start from it and keep fields the window does not
    // show.
    m_settings = BackupSettings::load();
    const BackupSettings& s = m_settings;
    m_standard->setChecked(s.standard);
    m_option1->setChecked(s.option1);
    // The second radio of each pair is set to the opposite of the stored first one.
    m_option2->setChecked(!s.option1);
    m_option3->setChecked(s.option3);
    m_option4->setChecked(!s.option3);
    m_partSize->setCurrentText(volumeSizeText(s.partsize));
    m_dir1->setText(s.dir1path);
    m_dir2->setText(s.dir2path);
    fillMedia(m_drive1, s.drive1);
    // The stored database file and template are brought back only when the check box was on and
    // the file still exists.
    if (s.standard) {
        if (!s.fileName.isEmpty() && QFileInfo(s.fileName).isFile())
            m_filePath->setText(s.fileName);
        if (!s.restorepath.isEmpty() && QFileInfo(s.restorepath).isFile())
            m_templatePath->setText(s.restorepath);
    }
    updateButtons();
}

BackupSettings BackupWindow::currentSettings() const
{
    // Starting from the loaded settings keeps values such as targetf that no widget holds.
    BackupSettings s = m_settings;
    s.standard = m_standard->isChecked();
    s.option1 = m_option1->isChecked();
    s.option2 = m_option2->isChecked();
    s.option3 = m_option3->isChecked();
    s.option4 = m_option4->isChecked();
    s.drive1 = m_drive1->currentData().toString();
    // The medium the template was chosen from, if it was one.
    const QString templateFolder =
        m_templatePath->text().isEmpty() ? QString() : QFileInfo(m_templatePath->text()).absolutePath();
    // drive2 records the template's folder only when that folder is a removable medium's root;
    // otherwise it is cleared.
    s.drive2 = isRemovableRoot(templateFolder) ? cleanFolder(templateFolder) : QString();
    s.dir1path = m_dir1->text().trimmed();
    s.dir2path = m_dir2->text().trimmed();
    s.backuppath = m_filePath->text();
    s.fileName = m_filePath->text();
    s.fileTitle = m_filePath->text().isEmpty() ? QString() : QFileInfo(m_filePath->text()).fileName();
    s.restorepath = m_templatePath->text();
    // A size that does not parse leaves the loaded partsize in place.
    if (const qint64 size = volumeSize(); size > 0)
        s.partsize = size;
    return s;
}

// Backup needs a file and a folder, plus a valid size when splitting; restore needs a template
// and, unless restoring to the original place, a folder. Both stay disabled while work() runs.
void BackupWindow::updateButtons()
{
    const bool idle = !m_busy;
    m_backup->setEnabled(idle && !m_filePath->text().isEmpty() && !m_dir1->text().trimmed().isEmpty()
                         && (!m_option1->isChecked() || volumeSize() > 0));
    m_restore->setEnabled(idle && !m_templatePath->text().isEmpty()
                          && (m_option4->isChecked() || !m_dir2->text().trimmed().isEmpty()));
    m_restoreFolder->setVisible(m_option3->isChecked());
    // The size box only matters for a split backup.
    m_partSize->setEnabled(m_option1->isChecked());
}

void BackupWindow::fillMedia(QComboBox* box, const QString& keep)
{
    box->clear();
    box->addItem(kNoMedium, QString());
    for (const Medium& m : media().removableMedia())
        box->addItem(m.label, m.root);
    // The medium to keep is found after cleanFolder(); one that is no longer listed falls back to
    // the first item.
    const int i = keep.isEmpty() ? -1 : box->findData(cleanFolder(keep));
    box->setCurrentIndex(i < 0 ? 0 : i);
    // The first item's text depends on whether any medium is listed.
    box->setItemText(0, box->count() > 1 ? QStringLiteral("(Klasör)") : kNoMedium);
}

// Rescans the media while keeping the current selection if that medium is still there.
void BackupWindow::suruculistele() { fillMedia(m_drive1, m_drive1->currentData().toString()); }

// A folder counts as removable when it matches the root chosen in `box` after cleanFolder(), or
// when isRemovableRoot() says so; a null box skips the first test.
bool BackupWindow::chosenRemovable(QComboBox* box, const QString& folder) const
{
    const QString root = box ? box->currentData().toString() : QString();
    if (!root.isEmpty() && cleanFolder(root) == cleanFolder(folder))
        return true;
    return isRemovableRoot(folder);
}

void BackupWindow::browse(QLineEdit* box)
{
    // Starts in the folder already typed, or in dialogStartFolder() when the box is empty.
    const QString start = box->text().trimmed().isEmpty() ? dialogStartFolder() : box->text().trimmed();
    const QString folder = gui::dialogs().existingDirectory(this, QStringLiteral("Klasör seçin"), start);
    // A cancelled dialog leaves the box unchanged.
    if (!folder.isEmpty())
        box->setText(cleanFolder(folder));
    // Keeps the disk box in step with the backup folder: a matching medium is selected, otherwise
    // the first item.
    if (box == m_dir1) {
        const int i = m_drive1->findData(cleanFolder(box->text()));
        m_drive1->setCurrentIndex(i < 0 ? 0 : i);
    }
}

// Returns true only when `step` returned normally. m_busy disables both actions and blocks Close
// and Escape for the duration; `total` is the byte count the progress bar measures, and 0 hides
// the bar.
bool BackupWindow::work(const QString& status, qint64 total, const std::function<void(const Progress&)>& step)
{
    m_busy = true;
    updateButtons();
    m_status->setText(status);
    m_status->show();
    m_progress->setValue(0);
    m_progress->setVisible(total > 0);
    qint64 doneBytes = 0;
    QElapsedTimer since;
    since.start();
    // Updates at most every 50 ms. Example: 3 MiB done of 4 MiB sets the bar to 75; the value is
    // capped at 100.
    const Progress progress = [&](qint64 n) {
        doneBytes += n;
        if (since.elapsed() < 50)
            return;
        since.restart();
        if (total > 0)
            m_progress->setValue(int(qMin<qint64>(100, doneBytes * 100 / total)));
        // Lets the window repaint, but user input is not handled until the step has finished.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    bool ok = false;
    try {
        // Created inside the try, so the cursor and messenger are back to normal before any error
        // message in the handlers below.
        WaitPointer wait;
        step(progress);
        ok = true;
    } catch (const Refusal& r) {
        tell(r.text(), r.style(), r.title());
    } catch (const CopyError& e) {
        tell(e.message(), 16, QStringLiteral("Hata"));
    } catch (const db::DbError& e) {
        tell(e.numbered(), 16, QStringLiteral("Hata"));
    } catch (const std::exception& e) {
        tell(QStringLiteral("Bir hata oluştu...") + QLatin1Char('\n') + QString::fromLocal8Bit(e.what()), 16,
             QStringLiteral("Hata"));
    }
    // Reached after success and after every caught exception, so the window is always put back
    // into its idle state.
    m_status->hide();
    m_progress->hide();
    m_busy = false;
    updateButtons();
    return ok;
}

void BackupWindow::chooseBackupOption(qint64 fileSize)
{
    // Falls back to the floppy size when the box does not parse. Example: a 1 MB file with "1,44
    // MB" gets the folder option, and a 2 MB file gets the split option.
    const qint64 volume = volumeSize() > 0 ? volumeSize() : kFloppyVolume;
    if (fileSize <= volume)
        m_option2->setChecked(true);
    else
        m_option1->setChecked(true);
}

void BackupWindow::dosyasec()
{
    const QString path = gui::dialogs().openFileName(this, QStringLiteral("Yedeklenecek veritabanını seçin."),
                                                     dialogStartFolder(),
                                                     QStringLiteral("Zeltrano Veritabanı dosyaları (*.mdb)"));
    if (path.isEmpty())
        return;
    // Only ".mdb" files are accepted, in any letter case.
    if (!isDatabaseFileName(path)) {
        tell(QStringLiteral("Bu yedekleme programı ile sadece Zeltrano Yazılım veritabanlarını (.mdb) "
                            "yedekleyebilirsiniz..."),
             16, QStringLiteral("Hata"));
        return;
    }
    // Both values are stored as soon as a file is picked, before any backup runs.
    storeSetting("FileTitle", QFileInfo(path).fileName());
    storeSetting("FileName", path);
    m_filePath->setText(path);
    // The compaction runs through work() with no byte total, so only the status line shows, and
    // its result is not checked.
    if (core::askQuestion(QStringLiteral("Seçtiğiniz veritabanının sıkıştırılmasını ve daha az yer kaplamasını ister "
                                         "misiniz ???"),
                          QStringLiteral("Zeltrano Yedekleme"))
        == core::Answer::Yes)
        work(QStringLiteral("Veritabanı sıkıştırılıyor. Lütfen bekleyin..."), 0,
             [&](const Progress&) { compactInPlace(path); });
    // The option is chosen from the file's size after any compaction.
    chooseBackupOption(QFileInfo(path).size());
    updateButtons();
}

void BackupWindow::yedekle()
{
    if (m_busy || m_filePath->text().isEmpty())
        return;
    const QString folder = m_dir1->text().trimmed();
    if (folder.isEmpty()) {
        tell(QStringLiteral("Lütfen yedeğin yazılacağı klasörü seçin..."), 48, QStringLiteral("Hata"));
        return;
    }
    // The request carries the source, the trimmed folder, whether that folder is removable, and
    // the parsed volume size, which is 0 when invalid.
    BackupRequest request{m_filePath->text(), folder, chosenRemovable(m_drive1, folder), volumeSize()};
    const bool split = m_option1->isChecked();
    // Checked here as well as in updateButtons(), so an unparsable size never reaches
    // splitToVolumes.
    if (split && request.volumeSize <= 0) {
        tell(QStringLiteral("Parça boyutu geçerli değil. Lütfen listeden bir boyut seçin ya da MB olarak yazın..."), 48,
             QStringLiteral("Hata"));
        return;
    }
    Outcome outcome = Outcome::Cancelled;
    // The source's size is the progress total for both kinds of backup.
    const bool ok = work(QStringLiteral("Yedekleme yapılıyor..."), QFileInfo(request.source).size(),
                         [&](const Progress& p) {
                             outcome = split ? splitToVolumes(request, p) : copyToFolder(request, p);
                         });
    if (!ok)
        return;
    // Only a folder copy records targetf: the copied file's path when the copy is Done, and an
    // empty string otherwise.
    if (!split) {
        const QString target = cleanFolder(folder) + QLatin1Char('/') + QFileInfo(request.source).fileName();
        m_settings.targetf = outcome == Outcome::Done ? target : QString();
        storeSetting("targetf", m_settings.targetf);
    }
    if (outcome == Outcome::Done)
        done();
}

void BackupWindow::sablonsec()
{
    // Nothing is opened until the user confirms that the first volume is in the drive.
    if (core::askQuestion(QStringLiteral("Lütfen 1 numaralı yedekleme disketini disket sürücünüze takın.")
                              + QStringLiteral("\n\n")
                              + QStringLiteral("Devam etmek için Evet'i çıkmak için Hayır'ı tıklayın."),
                          QStringLiteral("Geri yükleme"))
        != core::Answer::Yes)
        return;
    // The dialog starts on the first removable medium, else in the current template's folder, else
    // in dialogStartFolder().
    QString start;
    const QList<Medium> all = media().removableMedia();
    if (!all.isEmpty())
        start = all.first().root;
    else if (!m_templatePath->text().isEmpty())
        start = QFileInfo(m_templatePath->text()).absolutePath();
    else
        start = dialogStartFolder();
    const QString path = gui::dialogs().openFileName(this, QStringLiteral("Yedekleme şablonunu seçin."), start,
                                                     QStringLiteral("Zeltrano Yedekleme Şablonu (*.zbt)"));
    if (path.isEmpty())
        return;
    try {
        // The template is read and checked before it is taken; on a Refusal the message is shown
        // and the previous choice stays.
        readSeries(path);
    } catch (const Refusal& r) {
        tell(r.text(), r.style(), r.title());
        return;
    }
    m_templatePath->setText(path);
    m_settings.restorepath = path;
    updateButtons();
}

void BackupWindow::geriyukle()
{
    if (m_busy || m_templatePath->text().isEmpty())
        return;
    RestoreRequest request;
    request.templatePath = m_templatePath->text();
    request.toOriginal = m_option4->isChecked();
    request.folder = m_dir2->text().trimmed();
    // The template's folder decides whether the source is a removable medium.
    request.removable = isRemovableRoot(QFileInfo(request.templatePath).absolutePath());
    if (!request.toOriginal && request.folder.isEmpty()) {
        tell(QStringLiteral("Lütfen geri yükleme klasörünü seçin..."), 48, QStringLiteral("Hata"));
        return;
    }
    qint64 total = 0;
    // Used only for the progress total; a template that gives a Refusal leaves the total at 0, so
    // no bar is shown.
    try {
        total = readSeries(request.templatePath).record.fileLength;
    } catch (const Refusal&) {
    }
    Outcome outcome = Outcome::Cancelled;
    const bool ok = work(QStringLiteral("Geri yükleme yapılıyor. Lütfen bekleyin..."), total,
                         [&](const Progress& p) { outcome = restoreSeries(request, p); });
    if (ok && outcome == Outcome::Done)
        done();
}

void BackupWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the help page only without modifiers, and the key is consumed.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        gui::showHelpTopic(kBackupHelp);
        event->accept();
        return;
    }
    // Escape does nothing while a step is running, so the key goes on to QWidget.
    if (event->key() == Qt::Key_Escape && !m_busy) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BackupWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centres once, and only when this widget is a top-level window.
    if (m_centred || !isWindow())
        return;
    m_centred = true;
    if (const QScreen* s = screen()) {
        // frameGeometry() includes the window frame, so the whole window is centred on the
        // screen's available area.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void BackupWindow::closeEvent(QCloseEvent* event)
{
    // The window cannot be closed while work() is running.
    if (m_busy) {
        event->ignore();
        return;
    }
    try {
        // The settings are built from the current widgets just before saving.
        currentSettings().save();
    } catch (...) {
        // Settings that cannot be written do not keep the program open.
    }
    QWidget::closeEvent(event);
}

} // namespace ajanda::yedekle
