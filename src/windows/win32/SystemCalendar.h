#pragma once

#include "core/ports/CalendarConverter.h"

namespace kelvane::win32 {

// The system's own conversions between calendar records and tick counts.
class SystemCalendar final : public CalendarConverter {
public:
    std::optional<FileTicks> SystemTimeToFileTime(const CalendarTime& time) const override;
    std::optional<CalendarTime> FileTimeToSystemTime(FileTicks ticks) const override;
};

}  // namespace kelvane::win32
