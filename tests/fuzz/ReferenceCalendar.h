#pragma once

#include <cstdint>

#include "core/ports/CalendarTime.h"

// The Gregorian calendar counted out by hand, without std::chrono, to check the program's
// conversions against something that shares no code with them.
namespace kelvane::fuzz {

inline constexpr std::uint64_t kTicksPerMillisecond = 10'000;
inline constexpr std::uint64_t kTicksPerSecond = 10'000'000;
inline constexpr std::uint64_t kTicksPerMinute = 600'000'000;

inline bool IsLeapYear(unsigned year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

inline unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A date and time the system's calendar records can hold: the years 1601 to 30827.
inline bool IsValidRecord(const CalendarTime& t) {
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour <= 23 && t.wMinute <= 59 && t.wSecond <= 59 &&
           t.wMilliseconds <= 999;
}

// Days from 1 January 1601 to the record's date. 1601 starts a 400-year cycle, so the leap
// years before `year` follow from the whole years since then.
inline std::uint64_t DaysSinceEpoch(const CalendarTime& t) {
    const std::uint64_t years = t.wYear - 1601U;
    std::uint64_t days = years * 365 + years / 4 - years / 100 + years / 400;
    for (unsigned month = 1; month < t.wMonth; ++month) days += DaysInMonth(t.wYear, month);
    return days + t.wDay - 1;
}

// 1 January 1601 was a Monday; 0 is Sunday.
inline std::uint16_t DayOfWeek(const CalendarTime& t) { return static_cast<std::uint16_t>((DaysSinceEpoch(t) + 1) % 7); }

// The tick count of a record whose fields are in range (any year from 1601 on).
inline std::uint64_t TicksOf(const CalendarTime& t) {
    const std::uint64_t seconds = ((DaysSinceEpoch(t) * 24 + t.wHour) * 60 + t.wMinute) * 60 + t.wSecond;
    return (seconds * 1000 + t.wMilliseconds) * kTicksPerMillisecond;
}

// Fields in range, whatever the year.
inline bool FieldsInRange(const CalendarTime& t) {
    return t.wYear >= 1601 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wDayOfWeek <= 6 && t.wHour <= 23 && t.wMinute <= 59 &&
           t.wSecond <= 59 && t.wMilliseconds <= 999;
}

}  // namespace kelvane::fuzz
