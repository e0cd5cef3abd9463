#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace ajanda::gui {

// The hourglass for as long as the object lives: a file read or written, a
// long query. Restored on every way out, exceptions included.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ajanda::gui
