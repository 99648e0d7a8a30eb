/*
 * Reads the local wall clock, and a millisecond count since system start that setting the clock
 * does not move.
 */
#include "windows/win32/SystemClock.h"

#include "windows/win32/CalendarCast.h"

namespace kelvane::win32 {

CalendarTime SystemClock::GetLocalTime() const {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return FromSystemTime(now);
}

std::int64_t SystemClock::SteadyMilliseconds() const { return static_cast<std::int64_t>(::GetTickCount64()); }

}  // namespace kelvane::win32
