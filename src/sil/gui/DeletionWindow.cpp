/*
 * Lets the user pick an agenda file, choose which kinds of records to empty (or all of them),
 * confirm through several questions, and then runs deleteRecords and compactAfterDeletion before
 * closing. The constructor shows the default path with the start button disabled. openDefault or
 * ajandasec validates a file through checkAgenda and only then sets m_fileUsable and enables
 * start. baslat re-checks everything, deletes, locks the controls, compacts and calls finish.
 * m_busy blocks choosing, starting and closing while the work runs. m_ended makes sure ended is
 * emitted once, whether the window closes through finish or any other way.
 */
#include "sil/gui/DeletionWindow.h"

#include "core/Messenger.h"
#include "core/Settings.h"
#include "core/SettingKeys.h"
#include "core/gui/Dialogs.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/widgets/Fields.h"
#include "engine/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ajanda::sil {

namespace {

const QString kTitle = QStringLiteral("Zeltrano-Ajanda Dosya silme işlemleri");
const QString kRatesTitle = QStringLiteral("Kurlar dosyası");
const QString kConfirmChosenTitle = QStringLiteral("Seçili dosyalardaki kayıtları silmeyi onayla");
const QString kConfirmAllTitle = QStringLiteral("Tüm kayıtları silmeyi onayla");
// Prefixed to a question to ask it a second time, so the repeated confirmation reads differently
// from the first.
const QString kSecondTime = QStringLiteral("LÜTFEN 2.KEZ ONAYLAYIN...\n");

// Every message goes through PelkYardimci with an empty first argument and the style as decimal
// text.
void tell(const QString& text, int style, const QString& title)
{
    core::PelkYardimci({}, text, QString::number(style), title);
}

// Only an explicit Yes counts; any other answer cancels the step.
bool yes(const QString& text, const QString& title) { return core::askToDestroy(text, title) == core::Answer::Yes; }

// The hourglass while the files are worked on.
using ajanda::gui::WaitCursor;

// Shown both when the lock probe finds the main program and when deleteRecords reports the file in
// use.
void sayRunning()
{
    tell(QStringLiteral("Zeltrano-Ajanda nın çalıştığı tesbit edildi...\nBu programın sağlıklı olarak çalışabilmesi "
                        "için lütfen Zeltrano-Ajanda yı kapatın..."),
         16, QStringLiteral("Zeltrano-Ajanda"));
}

// The picture across the top of the window.
class Banner : public QWidget {
public:
    // A fixed height and a minimum width give the strip a stable size inside the fixed-size
    // window.
    explicit Banner(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("resim"));
        setAccessibleName(QStringLiteral("Zeltrano Ajanda"));
        setFixedHeight(56);
        setMinimumWidth(460);
    }

protected:
    // Paints a left-to-right gradient between two fixed colours. The themed icon is drawn only
    // when the theme supplies one. The text starts 60 px in, just right of the 40 px icon placed
    // at x = 10.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x1f, 0x3a, 0x6e));
        g.setColorAt(1, QColor(0x6f, 0x9c, 0xd8));
        p.fillRect(rect(), g);
        const QIcon icon = QIcon::fromTheme(QStringLiteral("edit-delete"));
        if (!icon.isNull())
            icon.paint(&p, QRect(10, 8, 40, 40));
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.4);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(60, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Zeltrano Ajanda"));
    }
};

} // namespace

// A dialog-style window with only a title and a close button.
DeletionWindow::DeletionWindow(const QString& appDir, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_appDir(appDir)
{
    setObjectName(QStringLiteral("sil"));
    setWindowTitle(QStringLiteral("Ajanda dosya silme işlemleri"));
    build();
    // Only displays the default path. The start button stays disabled until openDefault or
    // ajandasec validates a file.
    setFile(m_appDir + QStringLiteral("ajanda.mdb"));
    m_fileUsable = false;
    m_start->setEnabled(false);
}

void DeletionWindow::build()
{
    auto* top = new QVBoxLayout(this);
    // The window takes the size of its contents and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    top->addWidget(new Banner(this));

    auto* heading = new QLabel(QStringLiteral("Dosya Silme İşlemleri..."), this);
    heading->setObjectName(QStringLiteral("baslik"));
    QFont hf(QStringLiteral("Times New Roman"));
    hf.setPointSizeF(15.75);
    hf.setItalic(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    top->addWidget(heading);

    auto* fileFrame = new QGroupBox(QStringLiteral("Silinecek Ajanda :"), this);
    fileFrame->setObjectName(QStringLiteral("ajandacercevesi"));
    auto* f = new QHBoxLayout(fileFrame);
    m_choose = gui::commandButton(QStringLiteral("&Seç..."), "ajandasec", fileFrame,
                                  QStringLiteral("Dosyalarını sileceğiniz kayıtlı ajandalardan birini açmak için "
                                                 "burayı tıklayın"));
    m_choose->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
    m_choose->setAccessibleName(QStringLiteral("Ajanda seç"));
    m_pathLabel = new QLabel(fileFrame);
    m_pathLabel->setObjectName(QStringLiteral("dosyayolu"));
    m_pathLabel->setToolTip(QStringLiteral("Silinecek dosyaların yer aldığı Ajanda veritabanı konumu"));
    m_pathLabel->setAccessibleName(QStringLiteral("Silinecek Ajanda"));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pathLabel->setWordWrap(true);
    m_pathLabel->setMinimumWidth(360);
    f->addWidget(m_choose);
    f->addWidget(m_pathLabel, 1);
    top->addWidget(fileFrame);

    m_kinds = new QGroupBox(QStringLiteral("Silinecek dosyalar"), this);
    m_kinds->setObjectName(QStringLiteral("silinecekler"));
    auto* k = new QVBoxLayout(m_kinds);
    m_option1 = new QRadioButton(QStringLiteral("&Aşağıda işaretlediğim dosyaları sil :"), m_kinds);
    m_option1->setObjectName(QStringLiteral("secili"));
    m_option1->setToolTip(QStringLiteral("Sadece işaretleyeceğiniz dosyalardaki kayıtları silmek için burayı tıklayın"));
    m_option1->setChecked(true);
    k->addWidget(m_option1);
    int n = 0;
    for (const KindInfo& i : kindsInWindowOrder()) {
        auto* b = new QCheckBox(i.caption, m_kinds);
        // The boxes are named kutu1 to kutu12 in window order.
        b->setObjectName(QStringLiteral("kutu%1").arg(++n));
        b->setAccessibleName(i.caption.trimmed());
        // Ticking a box means deleting only what is ticked.
        connect(b, &QCheckBox::toggled, this, [this](bool on) {
            if (on)
                m_option1->setChecked(true);
        });
        auto* row = new QHBoxLayout;
        row->addSpacing(24);
        row->addWidget(b);
        k->addLayout(row);
        // selection() reads the ticked state from this map, keyed by kind.
        m_boxes[i.kind] = b;
    }
    m_option2 = new QRadioButton(QStringLiteral("&Tüm dosyalardaki kayıtları sil"), m_kinds);
    m_option2->setObjectName(QStringLiteral("tumu"));
    m_option2->setToolTip(QStringLiteral("Tüm dosyalardaki tüm kayıtları silmek için burayı tıklayın"));
    k->addWidget(m_option2);
    top->addWidget(m_kinds);

    auto* buttons = new QHBoxLayout;
    m_start = gui::commandButton(QStringLiteral("&Dosya silme işlemini başlat"), "baslat", this,
                                 QStringLiteral("Kayıt silme işlemini başlatır"));
    m_close = gui::commandButton(QStringLiteral("&Kapat"), "kapat", this, QStringLiteral("Programı kapatır (ESC)"));
    buttons->addWidget(m_start);
    buttons->addStretch();
    buttons->addWidget(m_close);
    top->addLayout(buttons);

    connect(m_choose, &QPushButton::clicked, this, &DeletionWindow::ajandasec);
    connect(m_start, &QPushButton::clicked, this, &DeletionWindow::baslat);
    // Closing goes through closeEvent, which refuses while m_busy is set.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void DeletionWindow::setFile(const QString& path)
{
    // Only records and shows the path; it neither validates the file nor enables start.
    m_path = path;
    m_pathLabel->setText(QDir::toNativeSeparators(path));
}

bool DeletionWindow::openDefault()
{
    // Returns false only when the default file is not found. An older layout, a non-agenda or an
    // unopenable file returns true after a warning, with start still disabled.
    const QString path = m_appDir + QStringLiteral("ajanda.mdb");
    setFile(path);
    QString problem;
    try {
        switch (checkAgenda(path)) {
        case FileCheck::Agenda:
            m_fileUsable = true;
            m_start->setEnabled(true);
            return true;
        case FileCheck::Older:
            problem = QStringLiteral("Ajanda veritabanınız programın eski sürümleri ile yaratıldığından işleme devam "
                                     "edilemiyor. Bu veritabanını Ajanda programında yer alan Ajanda aç komutunu "
                                     "kullanarak güncelleyebilirsiniz.");
            break;
        case FileCheck::NotAgenda:
            problem = QStringLiteral("Ajanda veritabanınız bozuk ya da bir Ajanda veritabanı değil.");
            break;
        }
    } catch (const db::DbError& e) {
        // A missing default file gets its own message and the false result.
        if (e.number() == db::FileNotFound) {
            tell(QStringLiteral("Tüm bilgilerinizin yüklendiği veritabanı dosyanız bulunamadı. Bu dosya silinmiş, adı "
                                "değiştirilmiş,bozulmuş veya konumu değiştirilmiş olabilir. Bu sorun çözümlenene kadar "
                                "programı açmanıza izin verilmeyecektir. Lütfen program satıcınızı arayın.."),
                 16, QStringLiteral("Veritabanı yok"));
            return false;
        }
        problem = QStringLiteral("Ajanda veritabanınız açılamadı.\n") + e.numbered();
    } catch (const std::exception& e) {
        problem = QStringLiteral("Ajanda veritabanınız açılamadı.\n") + QString::fromLocal8Bit(e.what());
    }
    // Every remaining problem ends here, leaving the user to pick another file with ajandasec.
    tell(problem + QStringLiteral("\n\nKayıtlarını sileceğiniz Ajanda veritabanını seçin..."), 48,
         QStringLiteral("Hata"));
    return true;
}

Selection DeletionWindow::selection() const
{
    Selection s;
    // With the "all" option chosen, the ticked boxes are ignored and chosen stays empty.
    s.everything = m_option2->isChecked();
    if (!s.everything)
        for (const auto& [kind, b] : m_boxes)
            if (b->isChecked())
                s.chosen.insert(kind);
    return s;
}

bool DeletionWindow::uyari()
{
    // The warning is asked at most once per window. Declining calls finish, which closes the
    // window and emits ended.
    if (m_warned)
        return true;
    m_warned = true;
    const bool go =
        core::askQuestion(QStringLiteral("UYARI !..\nBu program, yapacağınız seçim doğrultusunda Zeltrano-Ajanda "
                                         "içerisinde yer alan dosyalarda kayıtlı olan tüm bilgileri silecektir. Bu "
                                         "programı çalıştırmanız sonucu meydana gelecek bilgi kayıplarının tüm "
                                         "sorumluluğu size aittir.\n\nDevam etmek istediğinize emin misiniz ?..."),
                          kTitle)
        == core::Answer::Yes;
    if (!go)
        finish();
    return go;
}

void DeletionWindow::ajandasec()
{
    if (m_busy)
        return;
    // The open dialog starts in the stored program folder, or in m_appDir when that setting is
    // empty.
    const QString start = core::Settings().text(core::keys::ProgramDir);
    const QString path = gui::dialogs().openFileName(this, QStringLiteral("Ajanda veritabanını seçin."),
                                                     start.isEmpty() ? m_appDir : start,
                                                     QStringLiteral("Zeltrano Ajanda dosyaları (*.mdb)"));
    if (path.isEmpty())
        return;
    // The extension is checked on the last three characters, ignoring case, so "x.MDB" passes.
    if (path.right(3).compare(QLatin1String("mdb"), Qt::CaseInsensitive) != 0) {
        tell(QStringLiteral("Lütfen sadece Zeltrano Ajanda veritabanlarından (.mdb) birini seçin."), 16,
             QStringLiteral("Hata"));
        return;
    }
    // A rejected choice keeps the previous path and the previous enabled state.
    if (isUsableAgenda(path)) {
        setFile(path);
        m_fileUsable = true;
        m_start->setEnabled(true);
    }
}

bool DeletionWindow::isUsableAgenda(const QString& path)
{
    try {
        // Each outcome other than Agenda, including any exception, shows its own message and
        // returns false.
        switch (checkAgenda(path)) {
        case FileCheck::Agenda:
            return true;
        case FileCheck::Older:
            tell(QStringLiteral("Seçtiğiniz Ajanda veritabanı, programın eski sürümleri ile yaratıldığından işleme "
                                "devam edilemiyor.\n\nBu veritabanını Ajanda programında yer alan Ajanda aç komutunu "
                                "kullanarak güncelleyebilirsiniz"),
                 16, QStringLiteral("Veritabanı güncel değil"));
            return false;
        case FileCheck::NotAgenda:
            tell(QStringLiteral("Seçtiğiniz dosya bir Ajanda veritabanı değil..."), 16, QStringLiteral("Hata"));
            return false;
        }
    } catch (const db::DbError& e) {
        tell(QStringLiteral("Seçtiğiniz dosya açılamadı.\n") + e.numbered(), 16, QStringLiteral("Hata"));
    } catch (const std::exception& e) {
        tell(QStringLiteral("Seçtiğiniz dosya açılamadı.\n") + QString::fromLocal8Bit(e.what()), 16,
             QStringLiteral("Hata"));
    }
    return false;
}

bool DeletionWindow::confirm(const Selection& s)
{
    // The number of questions depends on the selection. Chosen kinds with Rates ticked ask three,
    // without Rates two, and "everything" always asks three. The && operators stop at the first
    // answer that is not Yes.
    if (!s.everything) {
        if (s.includes(Kind::Rates)
            && !yes(QStringLiteral("Kurlar dosyasında kayıtlı olan altın ve döviz kurlarını da silmek istiyorsunuz... "
                                   "Bu bilgiler size her zaman gerekecektir. Yine de Kurlar dosyasındaki bilgilerin "
                                   "tumunü silmek istediğinize emin misiniz ?..."),
                    kRatesTitle))
            return false;
        const QString text = QStringLiteral("Bu işlem ile, işaretlediğiniz dosyalar içerisinde kayıtlı TÜM BİLGİLER "
                                            "SİLİNECEK...Devam etmek istediğinize emin misiniz ?...");
        return yes(text, kConfirmChosenTitle) && yes(kSecondTime + text, kConfirmChosenTitle);
    }
    return yes(QStringLiteral("Kurlar dosyasında kayıtlı olan tüm döviz ve altın fiyatlarını da silmek "
                              "istiyorsunuz... Bu bilgiler program içerisinde bazı dosyalardaki hesapların sağlıklı "
                              "yapılabilmesi için gerekecektir. Yine de Kurlar dosyasındaki bilgilerin tumunü silmek "
                              "istediğinize emin misiniz ?..."),
               kRatesTitle)
        && yes(QStringLiteral("Bu işlem ile,tüm dosyalar içerisinde kayıtlı TÜM BİLGİLER SİLİNECEK...Devam etmek "
                              "istediğinize emin misiniz ?..."),
               kConfirmAllTitle)
        && yes(kSecondTime
                   + QStringLiteral("Bu işlem ile, tüm dosyalar içerisinde kayıtlı TÜM BİLGİLER SİLİNECEK...Devam "
                                    "etmek istediğinize emin misiniz ?..."),
               kConfirmAllTitle);
}

void DeletionWindow::baslat()
{
    // Ignored while work runs, before a usable file is chosen, or after the window has ended.
    if (m_busy || !m_fileUsable || m_ended)
        return;
    // Checked before the selection, so nothing is asked while the main program runs.
    if (mainProgramRunning()) {
        raise();
        activateWindow();
        sayRunning();
        return;
    }
    const Selection s = selection();
    if (s.isEmpty()) {
        tell(QStringLiteral("Silinecek dosya veya dosyaları işaretlemediniz..."), 48, QStringLiteral("Hata"));
        return;
    }
    // The file may have changed since it was chosen.
    if (!isUsableAgenda(m_path))
        return;
    if (!confirm(s))
        return;

    // Set before the work starts, so closeEvent, ajandasec and baslat all refuse until it is
    // cleared.
    m_busy = true;
    QString failure;
    bool inUse = false;
    try {
        // The wait cursor lives inside the try block, so it is restored before any message
        // appears.
        WaitCursor wait;
        deleteRecords(m_path, s);
    } catch (const db::DbError& e) {
        // FileInUse from the lock is reported with the same message as a running main program.
        inUse = e.number() == db::FileInUse;
        failure = e.numbered();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    m_busy = false;
    if (inUse) {
        raise();
        activateWindow();
        sayRunning();
        return;
    }
    if (!failure.isEmpty()) {
        // The message relies on deleteRecords committing nothing when it throws.
        tell(QStringLiteral("Kayıtlar silinemedi. Veritabanınızda hiçbir değişiklik yapılmadı.\n\n") + failure, 16,
             QStringLiteral("Hata"));
        return;
    }

    tell((s.everything ? QStringLiteral("Tüm dosyalardaki tüm kayıtlar silindi...")
                       : QStringLiteral("Seçtiğiniz dosyalardaki tüm kayıtlar silindi..."))
             + QStringLiteral("\nŞimdi veritabanınıza birleştirme işlemi uygulanacak..."),
         64, QStringLiteral("İşlem tamam"));
    // After a successful deletion, only Close stays usable, so the file cannot be chosen or
    // deleted again.
    m_kinds->setEnabled(false);
    m_start->setEnabled(false);
    m_choose->setEnabled(false);
    m_close->setFocus();

    // Second phase: compaction, with the same busy guard as the deletion.
    m_busy = true;
    failure.clear();
    try {
        WaitCursor wait;
        compactAfterDeletion(m_path, m_appDir);
    } catch (const db::DbError& e) {
        failure = e.numbered();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    m_busy = false;
    // The window finishes either way. A compaction failure leaves the file as the deletion left
    // it.
    if (failure.isEmpty())
        core::PelkYardimciWait({}, QStringLiteral("Seçtiğiniz Ajanda veritabanı dosyalarındaki tüm kayıtlar "
                                                  "silindi...\nVeritabanı birleştirme işlemi tamamlandı..."),
                               QStringLiteral("64"), QStringLiteral("İşlem tamam"));
    else
        core::PelkYardimciWait({}, QStringLiteral("Seçtiğiniz kayıtlar silindi, ancak veritabanı birleştirilemedi. "
                                                  "Veritabanınız silme işleminden sonraki haliyle yerinde duruyor; "
                                                  "birleştirmeyi daha sonra Veritabanı bakım onarım programı ile "
                                                  "yapabilirsiniz.\n\n")
                                   + failure,
                               QStringLiteral("16"), QStringLiteral("Hata"));
    finish();
}

void DeletionWindow::finish()
{
    // finish can be called more than once. m_ended is set before close(), so closeEvent does not
    // emit ended a second time.
    if (m_ended)
        return;
    m_ended = true;
    close();
    Q_EMIT ended();
}

void DeletionWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape with no modifiers clicks Close, taking the same path as the button. Any other key, or
    // Escape with modifiers, gets the default handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeletionWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred on its screen's available area only on the first show, and only when it is a
    // top-level window.
    if (!m_centred && isWindow()) {
        m_centred = true;
        if (const QScreen* s = screen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

void DeletionWindow::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a deletion or compaction runs.
    if (m_busy) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // A close that does not come through finish (the button, Escape or the title bar) still emits
    // ended, and only once.
    if (!m_ended) {
        m_ended = true;
        Q_EMIT ended();
    }
}

} // namespace ajanda::sil
