#include "core/workflow/CountdownRules.h"

#include <algorithm>

namespace kelvane {

namespace {
constexpr std::int64_t kSecond = 1000;
constexpr std::uint32_t kUnclockedTickMs = 1000;

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// To the next whole second at least half a second ahead: a tick that comes a little early or
// late still stands for its own second, and the next one comes about a second later.
std::uint32_t DelayToNextSecond(std::int64_t msLeft) {
    return static_cast<std::uint32_t>(msLeft - FloorDiv(msLeft - kSecond / 2, kSecond) * kSecond);
}

std::int32_t Shown(std::int64_t seconds, std::int32_t ceiling) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, std::max(ceiling, 0)));
}
}  // namespace

CountdownStep FirstCountdownStep(std::optional<std::int64_t> msLeft, std::int32_t countdown) {
    if (!msLeft) return {countdown, kUnclockedTickMs};
    return {Shown(FloorDiv(*msLeft, kSecond), countdown), DelayToNextSecond(*msLeft)};
}

CountdownStep NextCountdownStep(std::optional<std::int64_t> msLeft, std::int32_t lastShown) {
    if (!msLeft) return {std::max(lastShown - 1, -1), kUnclockedTickMs};
    const std::int64_t nearest = FloorDiv(*msLeft + kSecond / 2, kSecond);
    if (lastShown <= 0 && nearest < 0) return {-1, kUnclockedTickMs};
    return {Shown(nearest, lastShown), DelayToNextSecond(*msLeft)};
}

CountdownEnd EndOf(WorkflowState endedIn) {
    return endedIn > WorkflowState::Countdown ? CountdownEnd::CameraSet : CountdownEnd::TooSlow;
}

}  // namespace kelvane
