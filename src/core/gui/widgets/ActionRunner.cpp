/*
 * Runs a user action inside a catch-all, so any exception it throws becomes a DbError. That error
 * goes to the window's own failure handler when one was given, otherwise to the default numbered
 * message under the runner's title. runAction is the one-shot form.
 */
#include "core/gui/widgets/ActionRunner.h"

#include "core/Messenger.h"

namespace ajanda::gui {

namespace {

// Wraps a non-database exception's text as a GeneralFailure, so both failure paths receive the
// same error type.
db::DbError asDbError(const char* what)
{
    return db::DbError(db::GeneralFailure, db::describeError(db::GeneralFailure), QString::fromLocal8Bit(what));
}

} // namespace

void showActionError(const db::DbError& e, const QString& title) noexcept
{
    qCWarning(db::lcDatabase, "action failed: %s", e.what());
    // The message box may itself throw; the function is noexcept, so that is swallowed after the
    // warning has been logged.
    try {
        core::PelkYardimci({}, e.numbered(), QStringLiteral("16"), title.isEmpty() ? core::defaultTitle() : title);
    } catch (...) {
    }
}

ActionRunner::ActionRunner(QString title) : m_title(std::move(title)) {}

ActionRunner::ActionRunner(Failure failed) : m_failed(std::move(failed)) {}

bool ActionRunner::run(const std::function<void()>& action) const noexcept
{
    const auto failed = [this](const db::DbError& e) noexcept {
        if (!m_failed) {
            showActionError(e, m_title);
            return;
        }
        try {
            m_failed(e);
        } catch (...) {
        }
    };
    try {
        // An empty action counts as success and returns true.
        if (action)
            action();
        return true;
    } catch (const db::DbError& e) {
        failed(e);
    } catch (const std::exception& e) {
        failed(asDbError(e.what()));
    } catch (...) {
        failed(asDbError("unknown exception"));
    }
    return false;
}

bool runAction(const std::function<void()>& action, const QString& title) noexcept
{
    return ActionRunner(title).run(action);
}

} // namespace ajanda::gui
