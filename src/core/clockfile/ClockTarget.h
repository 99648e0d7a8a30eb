#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/ports/CalendarConverter.h"
#include "core/ports/CalendarTime.h"
#include "core/workflow/CountdownLength.h"

namespace kelvane {

enum class ClockStatus {
    Computed,
    ToFileTimeFailed,
    ToSystemTimeFailed,
};

struct ClockTarget {
    ClockStatus nStatus = ClockStatus::Computed;
    CalendarTime stTarget{};       // valid only when Computed
    std::int32_t nCountdown = kDefaultCountdownSeconds;  // the default whenever not Computed
    std::wstring strLine;          // empty unless Computed
    FileTicks nDeadline = 0;       // the target less one second: when the box shows 0; only when Computed
};

// The start of the minute a little ahead of `localTime`, the whole seconds to count down
// until one second before it, and the line for TIMESET.TXT.
ClockTarget ComputeClockTarget(const CalendarTime& localTime, const CalendarConverter& calendar);

// Whole milliseconds from the local time `now` until `deadline`, negative once it has passed;
// nullopt when the reading cannot be converted.
std::optional<std::int64_t> MillisecondsUntil(FileTicks deadline, const CalendarTime& now,
                                              const CalendarConverter& calendar);

}  // namespace kelvane
