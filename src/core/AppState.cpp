/*
 * Keeps the single AppState in a function-local static; resetAppState overwrites it with a
 * default-constructed AppState.
 */
#include "core/AppState.h"

namespace ajanda::core {

namespace {
AppState& instance()
{
    static AppState s;
    return s;
}
} // namespace

AppState& app() { return instance(); }

void resetAppState()
{
    instance() = AppState{};
}

} // namespace ajanda::core
