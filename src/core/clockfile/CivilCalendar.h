#pragma once

#include "core/ports/CalendarConverter.h"

namespace kelvane {

// The calendar conversions computed with the standard civil calendar, behaving like the
// system's own pair: same valid range, same failures, same day of the week.
class CivilCalendar final : public CalendarConverter {
public:
    std::optional<FileTicks> SystemTimeToFileTime(const CalendarTime& time) const override;
    std::optional<CalendarTime> FileTimeToSystemTime(FileTicks ticks) const override;
};

}  // namespace kelvane
