/*
 * Closes a window with a shrinking frame. closeWithEffect animates the frame, which is the MDI
 * sub-window around the window or its top-level window, down to shrunkGeometry, then calls finish
 * to close it again. A property on the window marks that the animation has run, so the repeated
 * close returns true at once. EffectSuppressor counts live instances in a shared counter, and any
 * count above zero skips the animation.
 */
#include "core/gui/Effects.h"

#include "core/Settings.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace ajanda::gui {

namespace {
int g_suppressed = 0;
constexpr int kTwips = 15;
const char* kDoneProperty = "ajandaCloseEffectDone";

QWidget* frameOf(QWidget* w)
{
    // A window inside an MDI sub-window shrinks the sub-window; any other window shrinks its
    // top-level window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    return w->window();
}
} // namespace

EffectSuppressor::EffectSuppressor() { ++g_suppressed; }
EffectSuppressor::~EffectSuppressor() { --g_suppressed; }
bool EffectSuppressor::active() { return g_suppressed > 0; }

QRect shrunkGeometry(const QRect& start, int step)
{
    // A step of zero or less would never shrink the size, so the rectangle comes back unchanged.
    if (step <= 0)
        return start;
    int top = start.top() * kTwips;
    int left = start.left() * kTwips;
    int height = start.height() * kTwips;
    int width = start.width() * kTwips;
    // For example, a 300-pixel height is 4500 twips. With step 20 it loses 200 twips per pass, and
    // after 21 passes it is 300 twips (20 px), with the top moved 2100 twips (140 px) down.
    while (height > 405) {
        height -= step * 10;
        top += step * 5;
    }
    while (width > 1680) {
        width -= step * 10;
        left += step * 5;
    }
    // qMax keeps each side at least one pixel.
    return QRect(left / kTwips, top / kTwips, qMax(1, width / kTwips), qMax(1, height / kTwips));
}

bool closeWithEffect(QWidget* window, int step, std::function<void()> finish)
{
    if (!window)
        return true;
    // On the second pass the mark is cleared and the close goes ahead.
    if (window->property(kDoneProperty).toBool()) {
        window->setProperty(kDoneProperty, QVariant());
        return true;
    }
    QWidget* frame = frameOf(window);
    if (EffectSuppressor::active() || !frame->isVisible() || frame->isMinimized() ||
        !core::Settings().isOn(core::keys::CloseEffect))
        return true;

    // A maximised or full-screen frame is first shown normal, so the animation starts from an
    // ordinary rectangle.
    if (frame->isMaximized() || frame->isFullScreen())
        frame->showNormal();
    const QRect start = frame->geometry();
    const QRect end = shrunkGeometry(start, step);
    if (end == start)
        return true;

    // The count is the number of shrink passes. At 6 ms a pass, clamped to 120–450 ms, 43 passes
    // take 258 ms.
    const int steps = (start.height() * kTwips - end.height() * kTwips) / qMax(1, step * 10) +
                      (start.width() * kTwips - end.width() * kTwips) / qMax(1, step * 10);
    window->setProperty(kDoneProperty, true);
    // The frame is disabled during the animation so it takes no input.
    frame->setEnabled(false);
    auto* anim = new QPropertyAnimation(frame, "geometry", frame);
    anim->setStartValue(start);
    anim->setEndValue(end);
    anim->setDuration(qBound(120, steps * 6, 450));
    QPointer<QWidget> guard(window);
    QPointer<QWidget> frameGuard(frame);
    const bool custom = bool(finish);
    if (!finish) {
        finish = [guard, frameGuard] {
            // By default the MDI sub-window is closed when there is one, else the window itself.
            if (frameGuard && frameGuard != guard && qobject_cast<QMdiSubWindow*>(frameGuard.data()))
                frameGuard->close();
            else if (guard)
                guard->close();
        };
    }
    QObject::connect(anim, &QPropertyAnimation::finished, frame, [guard, frameGuard, finish, custom] {
        if (frameGuard)
            frameGuard->setEnabled(true);
        // A plain close comes back through closeWithEffect, which takes the
        // mark away; a custom finish does not, so the mark goes here.
        if (guard && custom)
            guard->setProperty(kDoneProperty, QVariant());
        if (guard)
            finish();
    });
    // DeleteWhenStopped frees the animation once it ends.
    anim->start(QAbstractAnimation::DeleteWhenStopped);
    return false;
}

} // namespace ajanda::gui
