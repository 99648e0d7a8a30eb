/*
 * Chooses the minute to write to the card and the countdown towards it from a single clock
 * reading. The reading becomes ticks so that a lead can be added, goes back to a record so that
 * the seconds can be cut off, and becomes ticks again for the subtraction. MillisecondsUntil later
 * measures a newer reading against the resulting deadline.
 */
#include "core/clockfile/ClockTarget.h"

#include "core/shared/DecimalText.h"
#include "core/workflow/CountdownLength.h"

namespace kelvane {

namespace {
constexpr FileTicks kTicksPerSecond = 10'000'000;
constexpr FileTicks kTicksPerMillisecond = 10'000;
constexpr FileTicks kShortStep = kShortLeadSeconds * kTicksPerSecond;
constexpr FileTicks kLongStep = kLongLeadSeconds * kTicksPerSecond;

// Decimal digits of `value`, padded with leading zeros to `width`.
std::wstring Padded(unsigned value, std::size_t width) {
    std::wstring digits = DecimalText(value);
    // Pads but never cuts: 5 at width 2 becomes 05, while a five-digit year keeps all its digits
    // at width 4.
    if (digits.size() < width) digits.insert(0, width - digits.size(), L'0');
    return digits;
}

// The line stays empty and the deadline 0, their defaults.
ClockTarget Failed(ClockStatus status) {
    ClockTarget target;
    target.nStatus = status;
    target.nCountdown = kDefaultCountdownSeconds;
    return target;
}
}  // namespace

ClockTarget ComputeClockTarget(const CalendarTime& localTime, const CalendarConverter& calendar) {
    const auto now = calendar.SystemTimeToFileTime(localTime);
    if (!now) return Failed(ClockStatus::ToFileTimeFailed);

    // From second 45 on the next minute comes too soon to switch the camera off in time.
    const FileTicks step = localTime.wSecond < kLateSecond ? kShortStep : kLongStep;
    // Adding in ticks leaves the carry into the next hour, day or year to the calendar.
    const auto ahead = calendar.FileTimeToSystemTime(*now + step);
    if (!ahead) return Failed(ClockStatus::ToSystemTimeFailed);

    // Clearing the seconds moves the time back to the start of its minute, so the real lead is
    // usually shorter than the step.
    CalendarTime minuteStart = *ahead;
    minuteStart.wSecond = 0;
    minuteStart.wMilliseconds = 0;
    const auto target = calendar.SystemTimeToFileTime(minuteStart);
    if (!target) return Failed(ClockStatus::ToFileTimeFailed);

    ClockTarget result;
    result.nStatus = ClockStatus::Computed;
    result.stTarget = minuteStart;
    // Wraps to a huge value should the target lie behind the clock, which the range rejects.
    const std::uint64_t wholeSeconds = (*target - *now) / kTicksPerSecond;
    // A target 1.9 seconds ahead has 1 whole second and counts down from 0. No whole second, or
    // more than the long lead, gives the default.
    result.nCountdown = wholeSeconds >= 1 && wholeSeconds <= static_cast<std::uint64_t>(kLongLeadSeconds)
                            ? static_cast<std::int32_t>(wholeSeconds) - 1
                            : kDefaultCountdownSeconds;
    // Kept in ticks, so it retains the part of a second that the countdown's division drops.
    result.nDeadline = *target - kTicksPerSecond;
    // Gives a line such as 2024-05-03 12:31:00.
    result.strLine = Padded(minuteStart.wYear, 4) + L'-' + Padded(minuteStart.wMonth, 2) + L'-' +
                     Padded(minuteStart.wDay, 2) + L' ' + Padded(minuteStart.wHour, 2) + L':' +
                     Padded(minuteStart.wMinute, 2) + L':' + Padded(minuteStart.wSecond, 2);
    return result;
}

std::optional<std::int64_t> MillisecondsUntil(FileTicks deadline, const CalendarTime& now,
                                              const CalendarConverter& calendar) {
    const auto ticks = calendar.SystemTimeToFileTime(now);
    if (!ticks) return std::nullopt;
    // Both lie below 2^63, so the difference fits.
    const auto difference = static_cast<std::int64_t>(deadline) - static_cast<std::int64_t>(*ticks);
    // Division truncates towards zero: 9,999 ticks past the deadline still give 0, and 10,000 give
    // -1.
    return difference / static_cast<std::int64_t>(kTicksPerMillisecond);
}

}  // namespace kelvane
