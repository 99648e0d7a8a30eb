/*
 * Checks how a local time becomes the minute to be written, its text line and a countdown, and
 * which status comes out when a conversion fails. Most cases run ComputeClockTarget with the real
 * CivilCalendar. A fake calendar that fails on request and one that shifts its results reach the
 * paths a correct calendar does not. The expected lines and messages are spelled out here, so that
 * they do not depend on the code that produces them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <optional>
#include <ostream>
#include <string>

#include "core/clockfile/CivilCalendar.h"
#include "core/clockfile/ClockTarget.h"
#include "core/texts/Messages.h"
#include "tests/fakes/FakeSystem.h"
#include "tests/unit/core/clockfile/CalendarTimeTesting.h"

namespace kelvane {

namespace {

using kelvane::testing::At;
using kelvane::testing::FakeCalendar;

// The full wording is repeated here on purpose: a changed text in the program has to be changed
// here as well before the test passes again.
const std::wstring kToFileTimeMessage =
    L"There is a problem! I couldn't convert SystemTime to FileTime.\n"
    L"Your operating system may not be compatible.\n"
    L"The date and time will not be set...";
const std::wstring kToSystemTimeMessage =
    L"There is a problem! I couldn't convert FileTime to SystemTime.\n"
    L"Your operating system may not be compatible.\n"
    L"The date and time will not be set...";

// The line written the way the file's format is defined, independently of the code under test.
std::wstring FormattedLine(const CalendarTime& t) {
    wchar_t line[32];
    std::swprintf(line, sizeof line / sizeof line[0], L"%04d-%02d-%02d %02d:%02d:%02d",
                  int{t.wYear}, int{t.wMonth}, int{t.wDay}, int{t.wHour}, int{t.wMinute},
                  int{t.wSecond});
    return line;
}

// A failed result must carry no line and a countdown of 30. The expectations do not stop the test,
// so a failure shows every field that is wrong.
void ExpectFailed(const ClockTarget& result, ClockStatus status) {
    EXPECT_EQ(result.nStatus, status);
    EXPECT_EQ(result.nCountdown, 30);
    EXPECT_TRUE(result.strLine.empty());
}

// A local time, the line it leads to and the countdown.
struct TargetCase {
    CalendarTime local;
    std::wstring line;
    std::int32_t countdown;
    // The weekday of the target and not of the local time: Sunday 31 December 2023 at 23:59:50
    // leads to a Monday, so its row holds 1.
    std::uint16_t targetDayOfWeek;
};

void PrintTo(const TargetCase& c, std::ostream* os) { PrintTo(c.local, os); }

class ClockTargetFromLocalTime : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ClockTargetFromLocalTime, GivesTheMinuteLineAndCountdown) {
    const TargetCase& c = GetParam();
    const ClockTarget result = ComputeClockTarget(c.local, CivilCalendar{});

    // The other fields mean something only for a computed target, so the test stops here on any
    // other status.
    ASSERT_EQ(result.nStatus, ClockStatus::Computed);
    EXPECT_EQ(result.strLine, c.line);
    EXPECT_EQ(result.nCountdown, c.countdown);
    // Ties the record to the text. Both have to match the same literal, so neither can be right
    // while the other names a different minute.
    EXPECT_EQ(FormattedLine(result.stTarget), c.line);
    EXPECT_EQ(result.stTarget.wSecond, 0);
    EXPECT_EQ(result.stTarget.wMilliseconds, 0);
    EXPECT_EQ(result.stTarget.wDayOfWeek, c.targetDayOfWeek);
}

// Friday 3 May 2024: from second 45 on the target moves to the minute after the next.
INSTANTIATE_TEST_SUITE_P(
    WithinTheMinute, ClockTargetFromLocalTime,
    ::testing::Values(TargetCase{At(2024, 5, 3, 12, 30, 0, 0), L"2024-05-03 12:31:00", 59, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 0, 1), L"2024-05-03 12:31:00", 58, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 0, 999), L"2024-05-03 12:31:00", 58, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 1, 0), L"2024-05-03 12:31:00", 58, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 30, 500), L"2024-05-03 12:31:00", 28, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 44, 0), L"2024-05-03 12:31:00", 15, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 44, 1), L"2024-05-03 12:31:00", 14, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 44, 999), L"2024-05-03 12:31:00", 14, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 45, 0), L"2024-05-03 12:32:00", 74, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 45, 1), L"2024-05-03 12:32:00", 73, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 45, 999), L"2024-05-03 12:32:00", 73, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 59, 0), L"2024-05-03 12:32:00", 60, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 59, 1), L"2024-05-03 12:32:00", 59, 5},
                      TargetCase{At(2024, 5, 3, 12, 30, 59, 999), L"2024-05-03 12:32:00", 59, 5}));

// The same steps across a change of date. From 23:59:50 the target is 00:01:00, 70 seconds ahead,
// which gives a countdown of 69. The row for 9999 shows that a five-digit year is not cut. In the
// last row 23:58:30 still leads to 23:59:00, within the last year that has tick counts.
INSTANTIATE_TEST_SUITE_P(
    AcrossDaysMonthsAndYears, ClockTargetFromLocalTime,
    ::testing::Values(TargetCase{At(2023, 12, 31, 23, 59, 50), L"2024-01-01 00:01:00", 69, 1},
                      TargetCase{At(2023, 12, 31, 23, 59, 30), L"2024-01-01 00:00:00", 29, 1},
                      TargetCase{At(2024, 2, 28, 23, 59, 50), L"2024-02-29 00:01:00", 69, 4},
                      TargetCase{At(2024, 2, 29, 23, 59, 44, 999), L"2024-03-01 00:00:00", 14, 5},
                      TargetCase{At(2100, 2, 28, 23, 59, 50), L"2100-03-01 00:01:00", 69, 1},
                      TargetCase{At(2000, 2, 28, 23, 59, 50), L"2000-02-29 00:01:00", 69, 2},
                      TargetCase{At(1900, 2, 28, 23, 59, 59, 999), L"1900-03-01 00:01:00", 59, 4},
                      TargetCase{At(2023, 4, 30, 23, 59, 45), L"2023-05-01 00:01:00", 74, 1},
                      TargetCase{At(1601, 1, 1, 0, 0, 0), L"1601-01-01 00:01:00", 59, 1},
                      TargetCase{At(9999, 12, 31, 23, 59, 50), L"10000-01-01 00:01:00", 69, 6},
                      TargetCase{At(30827, 12, 31, 23, 58, 30), L"30827-12-31 23:59:00", 29, 5}));

// Local wall-clock time only: the nights the clocks change are ordinary nights.
INSTANTIATE_TEST_SUITE_P(
    DaylightSavingNights, ClockTargetFromLocalTime,
    ::testing::Values(TargetCase{At(2024, 3, 31, 1, 59, 50), L"2024-03-31 02:01:00", 69, 0},
                      TargetCase{At(2024, 10, 27, 2, 59, 50), L"2024-10-27 03:01:00", 69, 0},
                      TargetCase{At(2024, 3, 10, 1, 59, 50), L"2024-03-10 02:01:00", 69, 0},
                      TargetCase{At(2024, 11, 3, 1, 59, 50), L"2024-11-03 02:01:00", 69, 0}));

class ClockTargetFromInvalidRecord : public ::testing::TestWithParam<CalendarTime> {};

// The calendar refuses these records at the very first conversion, so the failure is reported
// before any target minute exists.
TEST_P(ClockTargetFromInvalidRecord, FailsToConvertToTicks) {
    ExpectFailed(ComputeClockTarget(GetParam(), CivilCalendar{}), ClockStatus::ToFileTimeFailed);
}

// Days that exist only in some months or years stand beside plain limits: 31 April, 30 February,
// and 29 February in 2023, 1900 and 2100.
INSTANTIATE_TEST_SUITE_P(OutOfRangeFields, ClockTargetFromInvalidRecord,
                         ::testing::Values(At(2024, 0, 10, 12, 0, 0), At(2024, 13, 10, 12, 0, 0),
                                           At(2024, 257, 10, 12, 0, 0), At(2024, 5, 0, 12, 0, 0),
                                           At(2024, 5, 32, 12, 0, 0), At(2024, 5, 257, 12, 0, 0),
                                           At(2024, 4, 31, 12, 0, 0), At(2024, 6, 31, 12, 0, 0),
                                           At(2024, 2, 30, 12, 0, 0), At(2023, 2, 29, 12, 0, 0),
                                           At(2100, 2, 29, 12, 0, 0), At(1900, 2, 29, 12, 0, 0),
                                           At(2024, 5, 10, 24, 0, 0), At(2024, 5, 10, 12, 60, 0),
                                           At(2024, 5, 10, 12, 0, 60),
                                           At(2024, 5, 10, 12, 0, 0, 1000),
                                           At(1600, 12, 31, 23, 59, 59, 999), At(0, 1, 1, 0, 0, 0),
                                           At(30828, 1, 1, 0, 0, 0), At(65535, 1, 1, 0, 0, 0)));

TEST(ClockTarget, TargetPastTheLastRecordYearFailsOnTheWayBack) {
    // The sum still converts to a record, but the minute's start in 30828 has no tick count.
    ExpectFailed(ComputeClockTarget(At(30827, 12, 31, 23, 59, 30), CivilCalendar{}),
                 ClockStatus::ToFileTimeFailed);
    // Second 45 is the first that moves on to the minute after the next, here 00:00 of 1 January
    // 30828. The row with 23:58:30 in the table above still succeeds.
    ExpectFailed(ComputeClockTarget(At(30827, 12, 31, 23, 58, 45), CivilCalendar{}),
                 ClockStatus::ToFileTimeFailed);
}

// Converts records faithfully but lands `shiftMilliseconds` away on the way back, as a faulty
// system might; only such a calendar can put the target outside the accepted range.
class ShiftedCalendar final : public CalendarConverter {
public:
    // The shift is in milliseconds; a negative one makes the record come back earlier.
    explicit ShiftedCalendar(std::int64_t shiftMilliseconds) : shift_(shiftMilliseconds) {}
    // Passed on unshifted, so the local time and the target minute are measured on the same true
    // scale and only the choice of the minute is affected.
    std::optional<FileTicks> SystemTimeToFileTime(const CalendarTime& time) const override {
        return civil_.SystemTimeToFileTime(time);
    }
    std::optional<CalendarTime> FileTimeToSystemTime(FileTicks ticks) const override {
        // One millisecond is 10,000 ticks. The product is signed, and the cast turns a negative
        // one into its value modulo 2^64, so the addition then subtracts: -60,000 ms takes
        // 600,000,000 ticks off.
        return civil_.FileTimeToSystemTime(ticks + static_cast<FileTicks>(shift_ * 10'000));
    }

private:
    std::int64_t shift_;
    CivilCalendar civil_;
};

struct ShiftedCase {
    CalendarTime local;
    std::int64_t shiftMilliseconds;
    std::wstring line;
    // A value of 30 marks a distance that was not accepted, the same number a failed result
    // carries.
    std::int32_t countdown;
};

// The shift is printed along with the time, because the local time alone does not explain the
// expected line.
void PrintTo(const ShiftedCase& c, std::ostream* os) {
    PrintTo(c.local, os);
    *os << " shifted by " << c.shiftMilliseconds << " ms";
}

class ClockTargetOutsideTheRange : public ::testing::TestWithParam<ShiftedCase> {};

// An odd distance is not a failure: the status stays Computed and the line still names the minute
// found. Only the countdown falls back to 30.
TEST_P(ClockTargetOutsideTheRange, KeepsTheLineButCountsOnlyWholeSecondsOneTo120) {
    const ShiftedCase& c = GetParam();
    const ClockTarget result = ComputeClockTarget(c.local, ShiftedCalendar{c.shiftMilliseconds});
    ASSERT_EQ(result.nStatus, ClockStatus::Computed);
    EXPECT_EQ(result.strLine, c.line);
    EXPECT_EQ(result.nCountdown, c.countdown);
}

// An accepted distance is cut to whole seconds and lowered by one. At 12:30:58.500 the shift of
// minus one minute turns the target 12:32:00 into 12:31:00, which is 1.5 seconds ahead: one whole
// second, so the countdown is 0. At 120 seconds it is 119. In the last row the target lies 90
// seconds behind the local time.
INSTANTIATE_TEST_SUITE_P(
    WholeSeconds, ClockTargetOutsideTheRange,
    ::testing::Values(
        // The target minute is the local minute itself: 0 seconds ahead.
        ShiftedCase{At(2024, 5, 3, 12, 30, 0, 0), -60'000, L"2024-05-03 12:30:00", 30},
        // 1.5 seconds ahead, the least accepted.
        ShiftedCase{At(2024, 5, 3, 12, 30, 58, 500), -60'000, L"2024-05-03 12:31:00", 0},
        // Exactly 120 seconds ahead, the most accepted.
        ShiftedCase{At(2024, 5, 3, 12, 31, 0, 0), 60'000, L"2024-05-03 12:33:00", 119},
        ShiftedCase{At(2024, 5, 3, 12, 30, 59, 0), 1'000, L"2024-05-03 12:33:00", 30},
        // Behind the local time: the difference wraps around.
        ShiftedCase{At(2024, 5, 3, 12, 30, 30, 0), -120'000, L"2024-05-03 12:29:00", 30}));

TEST(ClockTarget, FailingConversionToTicksGivesItsStatus) {
    FakeCalendar calendar;
    calendar.failToTicks = true;
    ExpectFailed(ComputeClockTarget(At(2024, 5, 3, 12, 30, 0), calendar),
                 ClockStatus::ToFileTimeFailed);
}

// The local time converts to ticks as usual, so the failure comes from the step after it and has
// to carry a status of its own.
TEST(ClockTarget, FailingConversionToRecordGivesItsStatus) {
    FakeCalendar calendar;
    calendar.failToRecord = true;
    ExpectFailed(ComputeClockTarget(At(2024, 5, 3, 12, 30, 0), calendar),
                 ClockStatus::ToSystemTimeFailed);
}

TEST(ClockTarget, EachFailureStatusHasItsMessage) {
    EXPECT_EQ(ClockFailureMessage(ClockStatus::ToFileTimeFailed), kToFileTimeMessage);
    EXPECT_EQ(ClockFailureMessage(ClockStatus::ToSystemTimeFailed), kToSystemTimeMessage);
    // A computed target is no failure and has no message.
    EXPECT_TRUE(ClockFailureMessage(ClockStatus::Computed).empty());
}

// Every year whose line has four digits of year, at a time of day and year that varies.
TEST(ClockTarget, LineHasNineteenCharactersAndWholeMinuteForYears1601To9999) {
    for (unsigned year = 1601; year <= 9999; ++year) {
        // The fields vary with the year but stay valid: the day is at most 28, so it exists in
        // every month. The year 2024 gives 9 September, 08:44:08.312. The year 9999 falls in
        // April, so its target cannot slip into a year with five digits.
        const CalendarTime local =
            At(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(1 + year % 12),
               static_cast<std::uint16_t>(1 + year % 28), static_cast<std::uint16_t>(year % 24),
               static_cast<std::uint16_t>(year % 60), static_cast<std::uint16_t>(year * 7 % 60),
               static_cast<std::uint16_t>(year * 13 % 1000));
        const ClockTarget result = ComputeClockTarget(local, CivilCalendar{});
        SCOPED_TRACE(::testing::PrintToString(local));
        ASSERT_EQ(result.nStatus, ClockStatus::Computed);
        // Ten characters of date, a space and eight of time. The check comes first because substr
        // throws when its start lies beyond the end of the string.
        ASSERT_EQ(result.strLine.size(), 19U);
        ASSERT_EQ(result.strLine.substr(16), L":00");
        ASSERT_EQ(result.strLine, FormattedLine(result.stTarget));
        // The two bounds belong to either side of second 45. Just before it a little over 15
        // seconds remain, which gives 14; exactly on it there are 75, which gives 74.
        ASSERT_GE(result.nCountdown, 14);
        ASSERT_LE(result.nCountdown, 74);
    }
}

TEST(ClockTarget, DayOfWeekOfTheInputNeverMatters) {
    // The last two times fail, one as a date that does not exist and one past the last record
    // year, so the weekday is shown not to matter for failures either.
    const CalendarTime times[] = {At(2024, 5, 3, 12, 30, 44, 999), At(2024, 5, 3, 12, 30, 45),
                                  At(2023, 12, 31, 23, 59, 50), At(2023, 2, 29, 12, 0, 0),
                                  At(30827, 12, 31, 23, 59, 30)};
    const std::uint16_t daysOfWeek[] = {1, 2, 3, 4, 5, 6, 7, 255, 65535};
    for (const CalendarTime& time : times) {
        // Each result is compared with the one for the same time as At builds it, so this test
        // needs no expected values of its own.
        const ClockTarget reference = ComputeClockTarget(time, CivilCalendar{});
        for (const std::uint16_t dayOfWeek : daysOfWeek) {
            CalendarTime withDay = time;
            withDay.wDayOfWeek = dayOfWeek;
            const ClockTarget result = ComputeClockTarget(withDay, CivilCalendar{});
            SCOPED_TRACE(::testing::PrintToString(withDay));
            EXPECT_EQ(result.nStatus, reference.nStatus);
            EXPECT_EQ(result.stTarget, reference.stTarget);
            EXPECT_EQ(result.nCountdown, reference.nCountdown);
            EXPECT_EQ(result.strLine, reference.strLine);
        }
    }
}

// The countdown's 0 falls on the last second before the written minute, read on the same clock.
TEST(ClockTarget, DeadlineIsOneSecondBeforeTheTargetMinute) {
    const CivilCalendar calendar;
    // The target is 00:01:00, so the deadline is 00:00:59.000. From 23:59:50.250 that is 9.75
    // seconds to midnight and 59 more, or 68,750 milliseconds.
    const ClockTarget target = ComputeClockTarget(At(2024, 12, 31, 23, 59, 50, 250), calendar);
    ASSERT_EQ(target.strLine, L"2025-01-01 00:01:00");
    EXPECT_EQ(MillisecondsUntil(target.nDeadline, At(2024, 12, 31, 23, 59, 50, 250), calendar), 68'750);
    EXPECT_EQ(MillisecondsUntil(target.nDeadline, At(2025, 1, 1, 0, 0, 59, 0), calendar), 0);
    // Past the deadline the result is negative and does not stop at 0: 00:01:01.500 is 2.5 seconds
    // late.
    EXPECT_EQ(MillisecondsUntil(target.nDeadline, At(2025, 1, 1, 0, 1, 1, 500), calendar), -2'500);
    // 30 February has no tick count, so there is no distance to give and the result is empty.
    EXPECT_EQ(MillisecondsUntil(target.nDeadline, At(2025, 2, 30, 0, 0, 0), calendar), std::nullopt);
}

}  // namespace
}  // namespace kelvane
