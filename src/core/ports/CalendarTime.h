#pragma once

#include <cstdint>

namespace kelvane {

// Local wall-clock time with the fields, in the order, of the system's calendar record.
struct CalendarTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;      // 1 to 12
    std::uint16_t wDayOfWeek = 0;  // 0 (Sunday) to 6; ignored on the way to ticks
    std::uint16_t wDay = 0;        // 1 to 31
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

// 100-nanosecond intervals since 1 January 1601 00:00:00 of the Gregorian calendar.
using FileTicks = std::uint64_t;

}  // namespace kelvane
