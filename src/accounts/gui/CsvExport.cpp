#include "accounts/gui/CsvExport.h"

#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/gui/Dialogs.h"
#include "core/gui/widgets/ActionRunner.h"

#include <QApplication>
#include <QFileInfo>

namespace ajanda::accounts {

bool saveListAsCsv(QWidget* owner, const std::function<qint64(const QString& path)>& write)
{
    const QString title = QStringLiteral("CSV olarak kaydet");
    QString path = gui::dialogs().saveFileName(owner, title, core::Paths::homeDir(),
                                               QStringLiteral("CSV dosyaları (*.csv);;Tüm dosyalar (*)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty()) {
        // The dialog asked about the name typed, not about this one.
        path += QStringLiteral(".csv");
        if (QFileInfo::exists(path)
            && core::askToDestroy(QFileInfo(path).fileName()
                                      + QStringLiteral(" dosyası zaten var. Üzerine yazılsın mı ?..."),
                                  title)
                != core::Answer::Yes)
            return false;
    }
    qint64 rows = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = gui::runAction([&] { rows = write(path); }, title);
    QApplication::restoreOverrideCursor();
    if (!ok)
        return false;
    core::PelkYardimci(QStringLiteral("Congratulate"),
                       core::formatMoney(double(rows)) + QStringLiteral(" satır ") + QFileInfo(path).fileName()
                           + QStringLiteral(" dosyasına kaydedildi."),
                       QStringLiteral("64"), title);
    return true;
}

} // namespace ajanda::accounts
