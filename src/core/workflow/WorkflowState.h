#pragma once

#include <cstdint>

namespace kelvane {

// The step the user has reached. Handlers compare states by order, so the numbers are fixed.
enum class WorkflowState : std::int32_t {
    Reset = -1,
    NoCamera = 0,
    SelectDrive = 1,
    DriveSelected = 2,
    Countdown = 3,
    Disconnected = 4,
};

}  // namespace kelvane
