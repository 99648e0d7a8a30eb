// Any calendar record as the local time of a click: the clock target and the countdown's
// deadline. Input: the record's eight 16-bit fields in record order, then the milliseconds
// (32 bits) until a later reading of the clock.
#include <cstdint>
#include <cwchar>
#include <string>

#include "core/clockfile/CivilCalendar.h"
#include "core/clockfile/ClockTarget.h"
#include "core/texts/Messages.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ReferenceCalendar.h"

using namespace kelvane;
using namespace kelvane::fuzz;

namespace {

constexpr CalendarTime kFirstRecordPastTheEnd{.wYear = 30828, .wMonth = 1, .wDay = 1};

// The line as the camera reads it, written out independently of the program.
std::wstring Line(const CalendarTime& t) {
    wchar_t line[32];
    std::swprintf(line, sizeof line / sizeof line[0], L"%04u-%02u-%02u %02u:%02u:%02u", unsigned{t.wYear},
                  unsigned{t.wMonth}, unsigned{t.wDay}, unsigned{t.wHour}, unsigned{t.wMinute}, unsigned{t.wSecond});
    return line;
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

void CheckFailed(const ClockTarget& target) {
    FUZZ_CHECK(target.nCountdown == 30);
    FUZZ_CHECK(target.strLine.empty());
}

void CheckComputed(const ClockTarget& target, const CalendarTime& local, std::uint32_t laterMs,
                   const CalendarConverter& calendar) {
    const CalendarTime& minute = target.stTarget;
    FUZZ_CHECK(IsValidRecord(minute));
    FUZZ_CHECK(minute.wSecond == 0 && minute.wMilliseconds == 0);
    FUZZ_CHECK(minute.wDayOfWeek == DayOfWeek(minute));
    FUZZ_CHECK(target.nCountdown >= 14 && target.nCountdown <= 74);
    FUZZ_CHECK(target.strLine == Line(minute));
    // 19 characters; a year past 9999 keeps its fifth digit.
    FUZZ_CHECK(target.strLine.size() == (minute.wYear < 10000 ? 19U : 20U));

    // The start of the next minute, or of the one after from second 45 on: at least 15 s ahead.
    const std::uint64_t now = TicksOf(local);
    const std::uint64_t at = TicksOf(minute);
    FUZZ_CHECK(at > now + 15 * kTicksPerSecond && at <= now + 75 * kTicksPerSecond);
    FUZZ_CHECK((at - now > 60 * kTicksPerSecond) == (local.wSecond >= 45));
    FUZZ_CHECK(target.nDeadline == at - kTicksPerSecond);

    // The countdown is the whole seconds from the click to the deadline.
    const auto msLeft = MillisecondsUntil(target.nDeadline, local, calendar);
    FUZZ_CHECK(msLeft.has_value());
    FUZZ_CHECK(*msLeft == static_cast<std::int64_t>((target.nDeadline - now) / kTicksPerMillisecond));
    FUZZ_CHECK(FloorDiv(*msLeft, 1000) == target.nCountdown);

    // A later reading of the clock is that much nearer the deadline, also once it has passed.
    const auto later = calendar.FileTimeToSystemTime(now + laterMs * kTicksPerMillisecond);
    FUZZ_CHECK(later.has_value());
    const auto msLeftLater = MillisecondsUntil(target.nDeadline, *later, calendar);
    if (later->wYear <= 30827) {
        FUZZ_CHECK(msLeftLater.has_value());
        FUZZ_CHECK(*msLeftLater == *msLeft - laterMs);
    } else {
        FUZZ_CHECK(!msLeftLater.has_value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto local = Take<CalendarTime>(input);
    const auto laterMs = Take<std::uint32_t>(input);

    const CivilCalendar calendar;
    const ClockTarget target = ComputeClockTarget(local, calendar);
    switch (target.nStatus) {
        case ClockStatus::Computed:
            FUZZ_CHECK(IsValidRecord(local));
            CheckComputed(target, local, laterMs, calendar);
            break;
        case ClockStatus::ToFileTimeFailed:
            // An invalid reading, or one so near the last year's end that the target lies past it.
            FUZZ_CHECK(!IsValidRecord(local) || TicksOf(kFirstRecordPastTheEnd) - TicksOf(local) <= 120 * kTicksPerSecond);
            CheckFailed(target);
            break;
        case ClockStatus::ToSystemTimeFailed:
            // Any valid reading plus two minutes is still far below 2^63 ticks.
            FUZZ_CHECK(false);
            break;
    }
    FUZZ_CHECK(ClockFailureMessage(target.nStatus).empty() == (target.nStatus == ClockStatus::Computed));
    return 0;
}
