/*
 * Converts calendar records to 64-bit tick counts and back through the Win32 calls; a value the
 * system rejects comes back as nullopt.
 */
#include "windows/win32/SystemCalendar.h"

#include "windows/win32/CalendarCast.h"

namespace kelvane::win32 {

std::optional<FileTicks> SystemCalendar::SystemTimeToFileTime(const CalendarTime& time) const {
    const SYSTEMTIME st = ToSystemTime(time);
    FILETIME ft{};
    if (!::SystemTimeToFileTime(&st, &ft)) return std::nullopt;
    // Widened before the shift, which a 32-bit DWORD could not take: high 1 and low 5 give
    // 4294967301.
    return (FileTicks{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}

std::optional<CalendarTime> SystemCalendar::FileTimeToSystemTime(FileTicks ticks) const {
    const FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFFU), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME st{};
    if (!::FileTimeToSystemTime(&ft, &st)) return std::nullopt;
    return FromSystemTime(st);
}

}  // namespace kelvane::win32
