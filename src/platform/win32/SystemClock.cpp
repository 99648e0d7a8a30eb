/*
 * Takes the local time from Windows and converts it to a CalendarTime.
 */
#include "platform/win32/SystemClock.h"

#include "platform/win32/CalendarCast.h"

namespace kelvane::win32 {

CalendarTime SystemClock::GetLocalTime() const {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return FromSystemTime(now);
}

}  // namespace kelvane::win32
