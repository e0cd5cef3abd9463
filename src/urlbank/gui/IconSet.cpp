/*
 * Turns an icon number from 1 to kIconCount into a 16 x 16 picture. The picture is the desktop
 * theme icon named at position n - 1 of kThemeNames, or, when the theme has none, a coloured disc
 * drawn with the number on it. linkIcon keeps each result in a cache that lasts for the whole run,
 * so each number is looked up or drawn only once. linkPixmap renders its picture through linkIcon.
 */
#include "urlbank/gui/IconSet.h"

#include "urlbank/UrlBank.h"

#include <QColor>
#include <QHash>
#include <QPainter>

namespace ajanda::urlbank::gui {

namespace {

// Theme names in set order: icon 2 stands for imported favourites, icon 32
// (the globe) for a link saved without a chosen icon.
const char* const kThemeNames[kIconCount] = {
    "internet-web-browser", "bookmarks",         "applications-internet", "mail-message",
    "folder",               "text-html",         "applications-office",   "office-chart-line",
    "view-calendar",        "accessories-dictionary", "applications-education", "applications-games",
    "applications-multimedia", "applications-science", "applications-graphics", "applications-development",
    "applications-utilities", "help-browser",    "user-home",             "network-workgroup",
    "weather-clear",        "media-playback-start", "audio-x-generic",    "video-x-generic",
    "image-x-generic",      "x-office-document", "x-office-spreadsheet",  "system-search",
    "emblem-favorite",      "emblem-important",  "security-high",         "globe"};

// Our own picture: a coloured disc with the number.
QIcon drawnIcon(int n)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue steps 47 degrees per number so that neighbouring numbers get clearly different
    // colours; for example n = 8 gives (8 * 47) % 360 = 16.
    p.setBrush(QColor::fromHsv((n * 47) % 360, 160, 200));
    p.setPen(Qt::NoPen);
    // The half-pixel offset with a 15-pixel diameter keeps the antialiased edge inside the 16 x 16
    // pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(n));
    p.end();
    return QIcon(pm);
}

} // namespace

QIcon linkIcon(int n)
{
    // Out-of-range numbers, including 0 (the "no icon" value used by the buttons), give a null
    // icon, and a null icon is never cached.
    if (n < 1 || n > kIconCount)
        return {};
    // The first result for a number is kept for the rest of the run, so a theme that changes later
    // is not picked up.
    static QHash<int, QIcon> cache;
    auto it = cache.constFind(n);
    if (it != cache.constEnd())
        return *it;
    QIcon icon = QIcon::fromTheme(QLatin1String(kThemeNames[n - 1]));
    // A theme icon that exists but cannot give a 16 x 16 pixmap is replaced by the drawn one too.
    if (icon.isNull() || icon.pixmap(16, 16).isNull())
        icon = drawnIcon(n);
    cache.insert(n, icon);
    return icon;
}

QPixmap linkPixmap(int n)
{
    const QIcon icon = linkIcon(n);
    // An out-of-range number yields a null pixmap, which IconBox treats as "no icon".
    return icon.isNull() ? QPixmap() : icon.pixmap(16, 16);
}

} // namespace ajanda::urlbank::gui
