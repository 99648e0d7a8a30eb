#pragma once

#include <cstdint>
#include <string>

#include "clockfile/CalendarConverter.h"
#include "clockfile/CalendarTime.h"

namespace kelvane {

enum class ClockStatus {
    Computed,
    ToFileTimeFailed,
    ToSystemTimeFailed,
};

struct ClockTarget {
    ClockStatus nStatus = ClockStatus::Computed;
    CalendarTime stTarget{};       // valid only when Computed
    std::int32_t nCountdown = 30;  // 30 whenever not Computed
    std::wstring strLine;          // empty unless Computed
};

// The start of the minute a little ahead of `localTime`, the whole seconds to count down
// until one second before it, and the line for TIMESET.TXT.
ClockTarget ComputeClockTarget(const CalendarTime& localTime, const CalendarConverter& calendar);

// What the user is told for a failure status; empty for Computed.
std::wstring ClockFailureMessage(ClockStatus status);

}  // namespace kelvane
