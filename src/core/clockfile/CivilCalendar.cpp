/*
 * Converts between calendar records and counts of 100-nanosecond ticks since the start of 1601.
 * Both directions pass through whole days from kEpoch plus the milliseconds within the day, and
 * report input out of range as nullopt. No state is kept, so calls may come in any order.
 */
#include "core/clockfile/CivilCalendar.h"

#include <chrono>

namespace kelvane {

namespace {
using namespace std::chrono;

constexpr std::uint64_t kTicksPerMillisecond = 10'000;
constexpr std::uint64_t kMillisecondsPerDay = 86'400'000;
constexpr FileTicks kFirstInvalidTicks = FileTicks{1} << 63;
// The system's calendar records end with this year; later tick counts still convert to records.
constexpr int kLastRecordYear = 30827;

constexpr sys_days kEpoch = sys_days{year{1601} / January / 1};
}  // namespace

// The day of the week in `time` is ignored, so a wrong one does not cause a failure.
std::optional<FileTicks> CivilCalendar::SystemTimeToFileTime(const CalendarTime& time) const {
    // The lower bound also keeps the day count below from going negative before its cast to
    // unsigned.
    if (time.wYear < 1601 || time.wYear > kLastRecordYear) return std::nullopt;
    if (time.wHour > 23 || time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999) {
        return std::nullopt;
    }
    // std::chrono keeps month and day in one byte each: 257 would pass as 1.
    if (time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 || time.wDay > 31) return std::nullopt;
    const year_month_day date{year{time.wYear}, month{time.wMonth}, day{time.wDay}};
    if (!date.ok()) return std::nullopt;  // 31 April, 29 February 2023

    // 2 January 1601, 00:00:00.001 is 1 day, so 86,400,001 milliseconds and 864,000,010,000 ticks.
    const auto days = static_cast<std::uint64_t>((sys_days{date} - kEpoch).count());
    const std::uint64_t milliseconds =
        days * kMillisecondsPerDay +
        ((time.wHour * 60ULL + time.wMinute) * 60ULL + time.wSecond) * 1000ULL + time.wMilliseconds;
    return milliseconds * kTicksPerMillisecond;
}

std::optional<CalendarTime> CivilCalendar::FileTimeToSystemTime(FileTicks ticks) const {
    if (ticks >= kFirstInvalidTicks) return std::nullopt;

    // Ticks short of a full millisecond are dropped: 19,999 ticks give 1 millisecond.
    const std::uint64_t milliseconds = ticks / kTicksPerMillisecond;
    const sys_days day_{kEpoch + days{static_cast<days::rep>(milliseconds / kMillisecondsPerDay)}};
    const year_month_day date{day_};
    // Taken apart from the smallest unit up: 45,045,250 leaves 250 milliseconds, then 45 seconds,
    // 30 minutes and 12 hours.
    std::uint64_t ofDay = milliseconds % kMillisecondsPerDay;

    CalendarTime time;
    time.wYear = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    time.wMonth = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
    // c_encoding counts from Sunday as 0, as the system's records do.
    time.wDayOfWeek = static_cast<std::uint16_t>(weekday{day_}.c_encoding());
    time.wDay = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
    time.wMilliseconds = static_cast<std::uint16_t>(ofDay % 1000);
    ofDay /= 1000;
    time.wSecond = static_cast<std::uint16_t>(ofDay % 60);
    ofDay /= 60;
    time.wMinute = static_cast<std::uint16_t>(ofDay % 60);
    time.wHour = static_cast<std::uint16_t>(ofDay / 60);
    return time;
}

}  // namespace kelvane
