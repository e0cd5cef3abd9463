#pragma once

#include <QRect>
#include <functional>

class QWidget;

namespace ajanda::gui {

// The shrinking close of a window when "efect"/"efect" is "1". A window calls
// it from its close handling:
//
//   void closeEvent(QCloseEvent* e) override {
//       if (!closeWithEffect(this, 20)) { e->ignore(); return; }
//       ... unload ...
//   }
//
// True: close now (effect off, window minimised or already small, or the
// animation has just finished). False: the animation has started and closes
// the window again when it ends (through `finish`, by default close() on the
// window or on its MDI frame).
bool closeWithEffect(QWidget* window, int step = 20, std::function<void()> finish = {});

// The rectangle a window of `start` shrinks to: the height goes down by
// step × 10 twips (the top moving down by half of that) while it is more than
// 405 twips, then the width likewise while it is more than 1680 twips
// (15 twips to a pixel).
QRect shrunkGeometry(const QRect& start, int step);

// While one lives, windows close at once (closing every window at shutdown
// or when the agenda changes).
class EffectSuppressor {
public:
    EffectSuppressor();
    ~EffectSuppressor();
    EffectSuppressor(const EffectSuppressor&) = delete;
    EffectSuppressor& operator=(const EffectSuppressor&) = delete;
    static bool active();
};

} // namespace ajanda::gui
