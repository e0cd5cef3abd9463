/*
 * Widens the icon theme search to each standard data folder's "icons" directory plus
 * /usr/share/icons, keeping the existing entries first and skipping duplicates and missing
 * folders. It then picks breeze when no theme, or only hicolor, is named.
 */
#include "core/gui/IconTheme.h"

#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>

namespace ajanda::gui {

void ensureIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    QStringList found = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                  QStandardPaths::LocateDirectory);
    found << QStringLiteral("/usr/share/icons");
    for (const QString& p : found)
        if (!paths.contains(p) && QFileInfo(p).isDir())
            paths << p;
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
}

} // namespace ajanda::gui
