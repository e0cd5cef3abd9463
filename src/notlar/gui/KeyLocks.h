#pragma once

#include <optional>

namespace ajanda::notlar {

// The state of the Caps Lock and Num Lock keys, read from the keyboard's
// lights (/sys/class/leds/*::capslock, *::numlock); nullopt where the
// system shows none (no keyboard, a virtual display).
struct KeyLocks {
    std::optional<bool> caps;
    std::optional<bool> num;
};
KeyLocks readKeyLocks();

} // namespace ajanda::notlar
