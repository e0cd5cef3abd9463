#pragma once

#include <QIcon>

namespace ajanda::reminders {

// The icon of reminder category n (1..92): 92 different pictures, drawn
// once and kept. 1 is the plain note of uncategorised work, 2 the tick of
// work done; the others combine a colour and a shape. Numbers outside
// 1..92 get the icon of 1.
QIcon categoryIcon(int n);

} // namespace ajanda::reminders
