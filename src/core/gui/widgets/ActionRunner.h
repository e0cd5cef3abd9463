#pragma once

#include "engine/DbError.h"

#include <QString>

#include <functional>

namespace ajanda::gui {

// Runs one user action of a window (a command, a slot, a window being
// built) so that nothing it throws reaches Qt's event loop. A database
// error, or any other exception, is shown to the user and the runner
// returns false; the action's own transaction has then been rolled back by
// the engine. By default the message is the engine's numbered Turkish text
// (`PelkYardimci({}, e.numbered(), "16", title)`); a window that words its
// failures itself passes its own handler.
class ActionRunner {
public:
    using Failure = std::function<void(const db::DbError&)>;

    // The numbered message under `title` (empty: the program's title).
    explicit ActionRunner(QString title = {});
    // `failed` shows the message instead.
    explicit ActionRunner(Failure failed);

    // True when the action ran to its end.
    bool run(const std::function<void()>& action) const noexcept;
    bool operator()(const std::function<void()>& action) const noexcept { return run(action); }

private:
    QString m_title;
    Failure m_failed;
};

// One action with the numbered message under `title`.
bool runAction(const std::function<void()>& action, const QString& title = {}) noexcept;

// The numbered message of a failed action. Never throws.
void showActionError(const db::DbError& e, const QString& title = {}) noexcept;

} // namespace ajanda::gui
