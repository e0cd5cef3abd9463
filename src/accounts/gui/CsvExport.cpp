/*
 * Lets the user pick a CSV file, runs the caller's writer on it under a wait cursor, and on
 * success tells how many rows went into which file.
 */
#include "accounts/gui/CsvExport.h"

#include "core/Formats.h"
#include "core/Messenger.h"
#include "core/Paths.h"
#include "core/gui/Dialogs.h"
#include "core/gui/WaitCursor.h"
#include "core/gui/widgets/ActionRunner.h"

#include <QApplication>
#include <QFileInfo>

namespace ajanda::accounts {

bool saveListAsCsv(QWidget* owner, const std::function<qint64(const QString& path)>& write)
{
    const QString title = QStringLiteral("CSV olarak kaydet");
    const QString path = gui::chooseExportFile(owner, title, core::Paths::homeDir(),
                                               QStringLiteral("CSV dosyaları (*.csv);;Tüm dosyalar (*)"),
                                               QStringLiteral(".csv"));
    // An empty path returns false before anything is written.
    if (path.isEmpty())
        return false;
    qint64 rows = 0;
    bool ok = false;
    {
        // The inner block ends the wait cursor before the result message is shown.
        const gui::WaitCursor busy;
        ok = gui::runAction([&] { rows = write(path); }, title);
    }
    if (!ok)
        return false;
    // The row count is formatted like an amount, through core::formatMoney.
    core::PelkYardimci(QStringLiteral("Congratulate"),
                       core::formatMoney(double(rows)) + QStringLiteral(" satır ") + QFileInfo(path).fileName()
                           + QStringLiteral(" dosyasına kaydedildi."),
                       QStringLiteral("64"), title);
    return true;
}

} // namespace ajanda::accounts
