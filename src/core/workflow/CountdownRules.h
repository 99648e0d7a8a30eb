#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/workflow/WorkflowState.h"

namespace kelvane {

// What the countdown box shows now, and when the next tick is due.
struct CountdownStep {
    std::int32_t shown = 0;  // -1 once the countdown is over
    std::uint32_t nextTickMs = 1000;

    bool Over() const { return shown < 0; }
    friend bool operator==(const CountdownStep&, const CountdownStep&) = default;
};

// The countdown follows the clock: `msLeft` is the time to the deadline (the target minute less
// one second) as the clock reads it now, negative once the deadline has passed, and nullopt when
// the clock cannot tell. Ticks fall on the clock's whole seconds, which the deadline is one of.
//
// Right after the file is written: the whole seconds left, rounded down and never more than
// `countdown`, the number the clock target computed at the click. Without the clock, `countdown`.
CountdownStep FirstCountdownStep(std::optional<std::int64_t> msLeft, std::int32_t countdown);

// At a tick: the whole seconds left to the nearest second, never more than `lastShown` and never
// below 0. The countdown is over at the first tick after 0 was shown and the deadline has passed.
// Without the clock, one less than `lastShown` each second.
CountdownStep NextCountdownStep(std::optional<std::int64_t> msLeft, std::int32_t lastShown);

// How the countdown ended: with the camera disconnected in time, or still connected.
enum class CountdownEnd {
    CameraSet,
    TooSlow,
};

CountdownEnd EndOf(WorkflowState endedIn);

}  // namespace kelvane
