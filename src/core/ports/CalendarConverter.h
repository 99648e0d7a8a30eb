#pragma once

#include <optional>

#include "core/ports/CalendarTime.h"

namespace kelvane {

// The pair of conversions between calendar records and tick counts. Neither applies a time
// zone; on whole milliseconds they are exact inverses.
class CalendarConverter {
public:
    virtual ~CalendarConverter() = default;
    // Fails (nullopt) for a record that is no valid Gregorian date and time in range.
    virtual std::optional<FileTicks> SystemTimeToFileTime(const CalendarTime& time) const = 0;
    // Fails for counts the calendar record cannot hold; fills in wDayOfWeek.
    virtual std::optional<CalendarTime> FileTimeToSystemTime(FileTicks ticks) const = 0;
};

}  // namespace kelvane
