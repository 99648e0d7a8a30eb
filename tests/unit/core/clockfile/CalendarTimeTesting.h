#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>

#include "core/ports/CalendarTime.h"

namespace kelvane {

// Shows a record as a date and time in test failures.
inline void PrintTo(const CalendarTime& t, std::ostream* os) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u (weekday %u)",
                  unsigned{t.wYear}, unsigned{t.wMonth}, unsigned{t.wDay}, unsigned{t.wHour},
                  unsigned{t.wMinute}, unsigned{t.wSecond}, unsigned{t.wMilliseconds},
                  unsigned{t.wDayOfWeek});
    *os << text;
}

namespace testing {

// A record in reading order; the day of the week comes last because it is seldom given.
inline CalendarTime At(std::uint16_t year, std::uint16_t month, std::uint16_t day,
                       std::uint16_t hour = 0, std::uint16_t minute = 0, std::uint16_t second = 0,
                       std::uint16_t milliseconds = 0, std::uint16_t dayOfWeek = 0) {
    CalendarTime time;
    time.wYear = year;
    time.wMonth = month;
    time.wDayOfWeek = dayOfWeek;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return time;
}

}  // namespace testing
}  // namespace kelvane
