#pragma once

// The program's version, as the about window shows it.
namespace ajanda::core {
inline constexpr int kVersionMajor = 6;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;
} // namespace ajanda::core
