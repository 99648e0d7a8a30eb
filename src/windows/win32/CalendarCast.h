/*
 * Copies dates and times field by field between Win32's SYSTEMTIME and CalendarTime; values pass
 * by position, day of week before day, without range checks.
 */
#pragma once

#include <windows.h>

#include "core/ports/CalendarTime.h"

namespace kelvane::win32 {

inline CalendarTime FromSystemTime(const SYSTEMTIME& st) {
    return CalendarTime{st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

inline SYSTEMTIME ToSystemTime(const CalendarTime& t) {
    return SYSTEMTIME{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace kelvane::win32
