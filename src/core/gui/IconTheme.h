#pragma once

namespace ajanda::gui {

// Pictures come from the installed freedesktop theme. Desktops without a
// platform theme (and the offscreen platform) name no theme and no icon
// folders: the standard folders are added and Breeze is taken. Every
// program calls this once, before its first window.
void ensureIconTheme();

} // namespace ajanda::gui
