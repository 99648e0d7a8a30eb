#pragma once

#include <cstdint>

namespace kelvane {

// How long the user has to switch the camera off and disconnect it. The file names the start of
// the next minute, at most 60 s ahead; from second 45 on that comes too soon, and it names the
// minute after, at most 120 s ahead. The seconds label shows the shorter lead until a countdown
// starts, and a countdown whose length cannot be computed runs for the default.
inline constexpr std::int32_t kShortLeadSeconds = 60;
inline constexpr std::int32_t kLongLeadSeconds = 120;
inline constexpr std::uint16_t kLateSecond = 45;
inline constexpr std::int32_t kDefaultCountdownSeconds = 30;

}  // namespace kelvane
