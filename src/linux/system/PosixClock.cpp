/*
 * Builds the local calendar time from one reading of the real-time clock, and counts milliseconds
 * on a separate steady clock that setting the system time does not move.
 */
#include "linux/system/PosixClock.h"

#include <chrono>
#include <ctime>

namespace kelvane::posix {

CalendarTime PosixClock::GetLocalTime() const {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);

    CalendarTime time;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    time.wYear = static_cast<std::uint16_t>(local.tm_year + 1900);
    time.wMonth = static_cast<std::uint16_t>(local.tm_mon + 1);
    time.wDayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    time.wDay = static_cast<std::uint16_t>(local.tm_mday);
    time.wHour = static_cast<std::uint16_t>(local.tm_hour);
    time.wMinute = static_cast<std::uint16_t>(local.tm_min);
    time.wSecond = static_cast<std::uint16_t>(local.tm_sec);
    // Division drops the remainder, so 999,999,999 ns gives 999, never 1000.
    time.wMilliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1'000'000);
    return time;
}

std::int64_t PosixClock::SteadyMilliseconds() const {
    // The steady clock's epoch is arbitrary; only differences between readings carry meaning.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace kelvane::posix
