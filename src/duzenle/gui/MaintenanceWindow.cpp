/*
 * Fixed-size maintenance window for choosing an agenda file and running compaction (Bakım) or
 * repair (Onar) on it. The constructor builds the widgets and starts with appDir + "ajanda.mdb";
 * dosyasec swaps in another file through setFile. bakim and onar call the Upkeep functions
 * directly on the interface thread under a wait cursor, then report the outcome through tell.
 * m_busy, set by setBusy, disables every button, makes the command slots return early, and blocks
 * Escape and closing the window until the command ends.
 */
#include "duzenle/gui/MaintenanceWindow.h"

#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/gui/Dialogs.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/widgets/Fields.h"
#include "duzenle/Upkeep.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

namespace ajanda::duzenle {

namespace {

// Passes the style number on as its decimal text.
void tell(const QString& text, int style, const QString& title)
{
    core::PelkYardimci({}, text, QString::number(style), title);
}

using ajanda::gui::WaitCursor;

// A failed command's message: the known numbers with their own texts,
// anything else with its number and description.
void showFailure(const db::DbError& e)
{
    // Three error numbers get messages of their own; any other gets a general message followed by
    // the error's number and description.
    switch (e.number()) {
    case db::FileNotFound:
        tell(QStringLiteral("Seçtiğiniz Ajanda dosyası bulunamadı."), 16, QStringLiteral("Zeltrano - Ajanda"));
        return;
    case db::NotValidDatabase:
        tell(QStringLiteral("Bozuk veritabanı."), 16, QStringLiteral("Zeltrano - ajanda"));
        return;
    case db::FileInUse:
        tell(QStringLiteral("Veritabanı şu an kullanımda...\nLütfen Zeltrano - ajanda ile ilgili açık olan tüm "
                            "dosyaları kapatın ve komutu yeniden çalıştırın..."),
             16, QStringLiteral("Zeltrano - ajanda"));
        return;
    default:
        tell(QStringLiteral("İşlem tamamlanamadı. Veritabanınız işlemden önceki haliyle yerinde duruyor.\n\n")
                 + e.numbered(),
             16, QStringLiteral("Zeltrano - ajanda"));
    }
}

// Word wrap with a minimum width lets the long texts wrap instead of widening the window without
// bound.
QLabel* frameText(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setMinimumWidth(520);
    return l;
}

} // namespace

// A dialog-type window showing only the title and a close button, with a fixed-size hint.
MaintenanceWindow::MaintenanceWindow(const QString& appDir, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_appDir(appDir)
{
    setObjectName(QStringLiteral("duzenle"));
    setWindowTitle(QStringLiteral("Zeltrano - Ajanda Veritabanı Bakımı-Onarımı"));
    build();
    // m_appDir must end with a separator, as compactWithCopy also expects.
    setFile(m_appDir + QStringLiteral("ajanda.mdb"));
}

void MaintenanceWindow::build()
{
    auto* top = new QVBoxLayout(this);
    // The window takes its layout's size hint and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    auto* fileFrame = new QGroupBox(QStringLiteral("İşlem yapılacak Ajanda :"), this);
    fileFrame->setObjectName(QStringLiteral("ajandacercevesi"));
    auto* f = new QHBoxLayout(fileFrame);
    m_choose = gui::commandButton(QStringLiteral("&Seç..."), "dosyasec", fileFrame,
                                  QStringLiteral("İşlem yapacağınız ajandalardan birini açmak için burayı tıklayın"));
    m_choose->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    m_choose->setAccessibleName(QStringLiteral("Ajanda seç"));
    m_pathLabel = new QLabel(fileFrame);
    m_pathLabel->setObjectName(QStringLiteral("dosyayolu"));
    m_pathLabel->setToolTip(QStringLiteral("Bakım veya onarım işlemi yapılacak Ajanda veritabanı konumu"));
    m_pathLabel->setAccessibleName(QStringLiteral("İşlem yapılacak Ajanda"));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pathLabel->setWordWrap(true);
    f->addWidget(m_choose);
    f->addWidget(m_pathLabel, 1);
    top->addWidget(fileFrame);

    auto* compactFrame = new QGroupBox(QStringLiteral("Zeltrano - Ajanda Veritabanı Bakımı (Defragmentation)"), this);
    compactFrame->setObjectName(QStringLiteral("bakimcercevesi"));
    auto* c = new QHBoxLayout(compactFrame);
    c->addWidget(frameText(
        QStringLiteral("Bu komut, veritabanının sabit disk üzerindeki kapladığı alanı düzenler ve dosyaları biraraya "
                       "getirir. Sürekli kullanımda olması gerekenden fazla yer kaplayan veritabanını olması gerektiği "
                       "uzunluğa çevirir.Komutu çalıştırmadan önce Zeltrano Ajanda ile ilgili tüm açık dosyaları "
                       "kapatın. Bu komutu dilediğiniz zaman tekrar çalıştırabilirsiniz. Bu işlem verilerinizde "
                       "değişikliğe neden olmayacaktır. Önceki veritabanı, işleme başlamadan önceki haliyle ve ' "
                       "Ydkaj.mdb ' adıyla programın yüklü olduğu dizinde saklanacaktır."),
        compactFrame), 1);
    m_compact = gui::commandButton(QStringLiteral("&Bakım"), "bakim", compactFrame,
                                   QStringLiteral("Bu butona tıklayarak bakım işlemine başlayabilirsiniz."));
    c->addWidget(m_compact, 0, Qt::AlignVCenter);
    top->addWidget(compactFrame);

    auto* repairFrame = new QGroupBox(QStringLiteral("Zeltrano - Ajanda Veritabanını Onar (Repair)"), this);
    repairFrame->setObjectName(QStringLiteral("onarcercevesi"));
    auto* r = new QHBoxLayout(repairFrame);
    r->addWidget(frameText(
        QStringLiteral("Bu komut, Zeltrano Ajanda'dan uygun şekilde çıkılmaması (Örneğin elektrik kesilmesi) nedeniyle "
                       "oluşmuş veritabanı bozulmasını onarır. Bu komutu çalıştırmadan önce Zeltrano Ajanda ile ilgili "
                       "tüm açık dosyaları kapatın. Bu komutu, Zeltrano Ajanda'yı açarken gelebilecek ' Bozuk "
                       "veritabanı ' uyarısı sonrası kullanmanızı öneririz. Bu komutu kullandığınız halde sorununuz "
                       "devam ederse, son veritabanı yedeğinizi geri yükleyin."),
        repairFrame), 1);
    m_repair = gui::commandButton(QStringLiteral("&Onar"), "onar", repairFrame,
                                  QStringLiteral("Bu butona tıklayarak onarım işlemine başlayabilirsiniz."));
    r->addWidget(m_repair, 0, Qt::AlignVCenter);
    top->addWidget(repairFrame);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_close = gui::commandButton(QStringLiteral("&Kapat"), "kapat", this);
    bottom->addWidget(m_close);
    top->addLayout(bottom);

    // Kapat goes through QWidget::close, so closeEvent can still refuse while busy.
    connect(m_choose, &QPushButton::clicked, this, &MaintenanceWindow::dosyasec);
    connect(m_compact, &QPushButton::clicked, this, &MaintenanceWindow::bakim);
    connect(m_repair, &QPushButton::clicked, this, &MaintenanceWindow::onar);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

// m_path keeps the path as given; only the label shows native separators.
void MaintenanceWindow::setFile(const QString& path)
{
    m_path = path;
    m_pathLabel->setText(QDir::toNativeSeparators(path));
}

// All four buttons, Kapat included, are switched together.
void MaintenanceWindow::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton* b : {m_choose, m_compact, m_repair, m_close})
        b->setEnabled(!busy);
}

void MaintenanceWindow::dosyasec()
{
    // A click that reaches here while a command runs does nothing.
    if (m_busy)
        return;
    // Starts in the ProgramDir setting, or in m_appDir when that setting is empty.
    const QString start = core::Settings().text(core::keys::ProgramDir);
    const QString path = gui::dialogs().openFileName(this, QStringLiteral("Ajanda veritabanını seçin."),
                                                     start.isEmpty() ? m_appDir : start,
                                                     QStringLiteral("Zeltrano Ajanda dosyaları (*.mdb)"));
    if (path.isEmpty())
        return;
    // Compares the last three characters case-insensitively: "yedek.MDB" passes, "yedek.mdbx" is
    // refused.
    if (path.right(3).compare(QLatin1String("mdb"), Qt::CaseInsensitive) != 0) {
        tell(QStringLiteral("Lütfen sadece Zeltrano Ajanda veritabanlarından (.mdb) birini seçin."), 16,
             QStringLiteral("Hata"));
        return;
    }
    setFile(path);
}

void MaintenanceWindow::bakim()
{
    if (m_busy)
        return;
    CompactResult result;
    // The error is kept so that setBusy(false) and the end of the wait cursor both come before any
    // message is shown.
    std::optional<db::DbError> failure;
    setBusy(true);
    try {
        // Scoped inside the try, so the normal cursor is back before setBusy(false).
        WaitCursor wait;
        result = compactWithCopy(m_path, m_appDir);
    } catch (const db::DbError& e) {
        failure = e;
    } catch (const std::exception& e) {
        // Any other standard exception becomes GeneralFailure, with its what() text as the detail.
        failure = db::DbError(db::GeneralFailure, db::describeError(db::GeneralFailure),
                              QString::fromLocal8Bit(e.what()));
    }
    setBusy(false);
    if (failure) {
        showFailure(*failure);
        return;
    }
    // Reports the size before and after compaction, in bytes.
    tell(QStringLiteral("Veritabanı bakım işlemi tamamlandı...\n\nVeritabanının bakıma başlamadan önceki hali Ydkaj.mdb "
                        "adıyla Zeltrano-Ajanda nın yüklü olduğu dizine kopyalandı.\n\nVeritabanının ilk uzunluğu   : ")
             + core::formatMoney(double(result.sizeBefore)) + QStringLiteral(" byte\nVeritabanının son uzunluğu : ")
             + core::formatMoney(double(result.sizeAfter)) + QStringLiteral(" byte"),
         64, QStringLiteral("İşlem tamam"));
}

void MaintenanceWindow::onar()
{
    if (m_busy)
        return;
    RepairResult result;
    std::optional<db::DbError> failure;
    setBusy(true);
    // Same flow as bakim: busy, wait cursor, and any failure shown only after the buttons are
    // enabled again.
    try {
        WaitCursor wait;
        result = repairAgenda(m_path);
    } catch (const db::DbError& e) {
        failure = e;
    } catch (const std::exception& e) {
        failure = db::DbError(db::GeneralFailure, db::describeError(db::GeneralFailure),
                              QString::fromLocal8Bit(e.what()));
    }
    setBusy(false);
    if (failure) {
        showFailure(*failure);
        return;
    }
    QString text = QStringLiteral("Veritabanı onarma işlemi tamamlandı...\n\nEğer sorununuz devam ederse "
                                  "veritabanınızın son yedeğini geri yükleyin...");
    // When rows were salvaged, adds where the damaged original was kept and how many rows could
    // not be read.
    if (result.report.salvaged)
        text += QStringLiteral("\n\nBozuk veritabanının ilk hali ") + QDir::toNativeSeparators(result.report.damagedCopy)
            + QStringLiteral(" adıyla saklandı. Okunamayan kayıt sayısı : ")
            + core::formatMoney(double(result.report.rowsLost));
    tell(text, 64, QStringLiteral("İşlem tamam"));
}

void MaintenanceWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape with no modifier closes the window only when no command is running; other keys go to
    // the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !m_busy) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MaintenanceWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centres once, on the first show as a top-level window, by placing its frame in the middle of
    // the screen's available area.
    if (!m_centred && isWindow()) {
        m_centred = true;
        if (const QScreen* s = screen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

void MaintenanceWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a command runs.
    if (m_busy) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace ajanda::duzenle
