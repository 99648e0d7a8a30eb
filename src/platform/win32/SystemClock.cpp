#include "platform/win32/SystemClock.h"

#include <windows.h>

namespace kelvane::win32 {

namespace {
CalendarTime FromSystemTime(const SYSTEMTIME& st) {
    return CalendarTime{st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}
}  // namespace

CalendarTime SystemClock::GetLocalTime() const {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return FromSystemTime(now);
}

std::optional<FileTicks> SystemCalendar::SystemTimeToFileTime(const CalendarTime& t) const {
    const SYSTEMTIME st{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
    FILETIME ft{};
    if (!::SystemTimeToFileTime(&st, &ft)) return std::nullopt;
    return (FileTicks{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}

std::optional<CalendarTime> SystemCalendar::FileTimeToSystemTime(FileTicks ticks) const {
    const FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFFU), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME st{};
    if (!::FileTimeToSystemTime(&ft, &st)) return std::nullopt;
    return FromSystemTime(st);
}

}  // namespace kelvane::win32
