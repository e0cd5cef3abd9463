// The address window's address-card commands: the shown list or the
// selected record out as a vCard file, and a vCard file in, with the
// conflict dialog for keys the agenda has already.

#include "contacts/VCardImport.h"
#include "contacts/gui/AddressBookWindow.h"
#include "contacts/gui/AddressListModel.h"
#include "contacts/gui/VCardConflictDialog.h"
#include "core/Authority.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/gui/Dialogs.h"
#include "core/gui/WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace ajanda::contacts {

namespace {

// Both file dialogs list .vcf and .vcard files first, with all files as the second choice.
const QString kFilter = QStringLiteral("vCard dosyaları (*.vcf *.vcard);;Tüm dosyalar (*)");
const QString kExportTitle = QStringLiteral("vCard olarak dışa aktar");

using ajanda::gui::WaitCursor;

// A file name made of a record's key: no folder separators or characters
// other systems refuse.
QString fileNameFor(const QString& key)
{
    QString name = key;
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("kayit") : name) + QStringLiteral(".vcf");
}

// A progress bar in the window's status bar for as long as it lives; it
// is painted at once, since the work runs without the event loop.
class StatusProgress {
public:
    // The unique_ptr still owns the bar after addPermanentWidget reparents it, so the bar leaves
    // the status bar when this object goes out of scope.
    explicit StatusProgress(QStatusBar* status) : m_bar(new QProgressBar)
    {
        m_bar->setObjectName(QStringLiteral("vcardilerleme"));
        m_bar->setAccessibleName(QStringLiteral("İlerleme"));
        m_bar->setRange(0, 1000);
        m_bar->setMaximumWidth(200);
        status->addPermanentWidget(m_bar.get());
        m_bar->show();
    }
    ImportProgress callback()
    {
        QProgressBar* bar = m_bar.get();
        return [bar](qint64 done, qint64 total) {
            if (total <= 0)
                return;
            // Progress is scaled to 0..1000 and capped there; e.g. done 250 of total 1000 gives
            // 250, done 1200 of 1000 gives 1000. A total of zero or less leaves the bar unchanged.
            bar->setValue(static_cast<int>(std::min<qint64>(1000, done * 1000 / total)));
            bar->repaint();
        };
    }

private:
    std::unique_ptr<QProgressBar> m_bar;
};

} // namespace

void AddressBookWindow::vcardmenu(int index)
{
    // Entry 0 exports the whole list and entry 1 the selected record; entry 3 imports; any other
    // index, 2 included, does nothing.
    if (index == 0 || index == 1)
        exportCards(index == 0);
    else if (index == 3)
        importCards();
}

void AddressBookWindow::exportCards(bool wholeList)
{
    if (listIsEmpty())
        return;
    QString key;
    if (!wholeList) {
        // A single export needs a selected record whose key loads through run and is not empty;
        // otherwise the user is asked to pick one first.
        if (m_current == 0 || !run([&] { key = recordKey(m_book.load(m_current)); }) || key.isEmpty()) {
            message(QStringLiteral("Surprised"), QStringLiteral("Lütfen önce dışa aktarılacak kaydı listeden seçin."),
                    QStringLiteral("Hata"));
            return;
        }
    }
    // The suggested file lies in the home folder: adresler.vcf for the list, or the record's key
    // made into a file name for one record.
    const QString start = QDir(core::Paths::homeDir())
                              .filePath(wholeList ? QStringLiteral("adresler.vcf") : fileNameFor(key));
    const QString path = gui::chooseExportFile(this, kExportTitle, start, kFilter, QStringLiteral(".vcf"));
    if (path.isEmpty())
        return; // cancelled: nothing is written
    qint64 written = 0;
    // The tree's filter is exported while the tree is shown; otherwise the list model's current
    // query is used.
    const ListQuery list = treeShown() ? m_treeFilter : m_model->query();
    const bool ok = run([&] {
        // The wait cursor and the progress bar live only inside the lambda, so both are gone
        // before the result message appears.
        WaitCursor busy;
        StatusProgress progress(m_status);
        if (wholeList) {
            written = exportVCards(m_book, list, path, progress.callback());
        } else {
            exportVCard(m_book, m_current, path);
            // A single-record export counts as one written card.
            written = 1;
        }
    });
    if (!ok)
        return;
    core::PelkYardimci(QStringLiteral("Suggest"),
                       QStringLiteral("%1 kayıt %2 dosyasına vCard olarak yazıldı.")
                           .arg(written)
                           .arg(QDir::toNativeSeparators(path)),
                       QStringLiteral("64"), kExportTitle);
}

void AddressBookWindow::importCards()
{
    // Replacing stored records is an edit.
    if (!core::authorizeEdit())
        return;
    // Nothing is asked about the file until the edit has been authorized.
    const QString path = gui::dialogs().openFileName(this, vcardImportTitle(), core::Paths::homeDir(), kFilter);
    if (path.isEmpty())
        return;
    VCardImportResult r;
    // Each conflict goes to askConflict with this window as owner, so a prompt installed through
    // setConflictPrompt answers in place of the dialog.
    const ConflictResolver resolve = [this](const AddressValues& incoming, const AddressValues& existing) {
        return askConflict(this, incoming, existing);
    };
    const bool ok = run([&] {
        WaitCursor busy;
        StatusProgress progress(m_status);
        r = importVCards(m_book, path, resolve, progress.callback());
    });
    if (!ok)
        return;
    // A stopped import gets its own message and skips the refresh and the counts.
    if (r.stopped) {
        core::PelkYardimci(QStringLiteral("Decline"),
                           QStringLiteral("İçe aktarma durduruldu. Adres defterinde hiçbir şey değişmedi."),
                           QStringLiteral("64"), vcardImportTitle());
        return;
    }
    // The list is refreshed only when at least one card was taken in.
    if (r.imported() > 0) {
        kututazele();
        tumu();
    }
    QString text = QStringLiteral("%1 dosyasından %2 kart alındı.").arg(QFileInfo(path).fileName()).arg(r.imported());
    text += QStringLiteral("\n\nYeni kayıt: %1\nDeğiştirilen kayıt: %2\nİkinci kayıt olarak eklenen: %3\nAtlanan: %4")
                .arg(r.added)
                .arg(r.replaced)
                .arg(r.keptBoth)
                .arg(r.skipped);
    // The line for rejected lines or cards appears only when there were any.
    if (r.problems > 0)
        text += QStringLiteral("\nAlınamayan satır veya kart: %1").arg(r.problems);
    core::PelkYardimci(QStringLiteral("Congratulate_2"), text, QStringLiteral("64"), vcardImportTitle());
}

} // namespace ajanda::contacts
