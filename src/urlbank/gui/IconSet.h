#pragma once

#include <QIcon>
#include <QPixmap>

// The address bank's icon set: kIconCount small icons numbered from 1
// (urlbank.simge). Theme icons where the desktop has them, our own drawn
// ones otherwise, so every number always has a picture.
namespace ajanda::urlbank::gui {

// The icon of number `n` (1..kIconCount); a null icon for any other number.
QIcon linkIcon(int n);
// A 16 x 16 picture of it.
QPixmap linkPixmap(int n);

} // namespace ajanda::urlbank::gui
