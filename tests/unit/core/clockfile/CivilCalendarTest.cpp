/*
 * Checks the conversion between calendar records and tick counts in both directions against one
 * shared constant calendar. Tables of fixed moments and field limits pin single values, and the
 * loops at the end sweep whole ranges of days and tick counts for consistency. Both conversions
 * return optionals, so a refused input shows as an empty result, which most loops and tables test
 * before they read the value. The two directions do not cover the same range: some tick counts
 * give a record in the year 30828, which cannot be turned back into ticks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "core/clockfile/CivilCalendar.h"
#include "tests/unit/core/clockfile/CalendarTimeTesting.h"

namespace kelvane {

namespace {

using kelvane::testing::At;

constexpr FileTicks kTicksPerMillisecond = 10'000;
// A day is 86,400,000 milliseconds of 10,000 ticks each, which gives 864,000,000,000.
constexpr FileTicks kTicksPerDay = 864'000'000'000;
// This is 2^63, one more than the largest tick count that converts. The shift needs a FileTicks
// operand, because a plain int 1 shifted by 63 would overflow.
constexpr FileTicks kFirstTooLarge = FileTicks{1} << 63;

const CivilCalendar calendar;

// A record with its day of the week and its tick count, worked out by hand or by other tools.
struct KnownMoment {
    CalendarTime time;
    FileTicks ticks;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as KnownMoment. Only the time is printed, as it already identifies the row.
void PrintTo(const KnownMoment& m, std::ostream* os) { PrintTo(m.time, os); }

class CivilCalendarKnownMoment : public ::testing::TestWithParam<KnownMoment> {};

TEST_P(CivilCalendarKnownMoment, RecordGivesItsTicks) {
    CalendarTime withoutDay = GetParam().time;
    // The weekday is cleared so that the tick count can depend on the date and time alone. For 1
    // May 2024 the table holds 3, but the call sees 0 and must still return the same ticks.
    withoutDay.wDayOfWeek = 0;
    EXPECT_EQ(calendar.SystemTimeToFileTime(withoutDay), GetParam().ticks);
}

// Here the weekday does count: the calendar has to work it out from the ticks, and the expected
// record carries it as the last argument of At.
TEST_P(CivilCalendarKnownMoment, TicksGiveTheRecordWithItsDayOfWeek) {
    EXPECT_EQ(calendar.FileTimeToSystemTime(GetParam().ticks), GetParam().time);
}

// Tick 0 is the start of Monday, 1 January 1601. A row can be checked by counting days: 29
// February 1604 lies 3 * 365 + 31 + 28 = 1,154 days later, and 1,154 * 864,000,000,000 gives
// 997,056,000,000,000. The rows on 1 March 1700, 1800 and 1900 come out a day late if those years
// are taken as leap years, while 2000 and 2400 must have a 29 February. The two rows of 2100 are
// exactly one day apart.
INSTANTIATE_TEST_SUITE_P(
    Moments, CivilCalendarKnownMoment,
    ::testing::Values(KnownMoment{At(1601, 1, 1, 0, 0, 0, 0, 1), 0},
                      KnownMoment{At(1601, 1, 1, 0, 0, 0, 1, 1), 10'000},
                      KnownMoment{At(1601, 1, 2, 0, 0, 0, 0, 2), kTicksPerDay},
                      KnownMoment{At(1604, 2, 29, 0, 0, 0, 0, 0), 997'056'000'000'000},
                      KnownMoment{At(1700, 3, 1, 0, 0, 0, 0, 1), 31'292'352'000'000'000},
                      KnownMoment{At(1752, 9, 14, 0, 0, 0, 0, 4), 47'872'512'000'000'000},
                      KnownMoment{At(1800, 3, 1, 0, 0, 0, 0, 6), 62'849'088'000'000'000},
                      KnownMoment{At(1900, 3, 1, 0, 0, 0, 0, 4), 94'405'824'000'000'000},
                      KnownMoment{At(1970, 1, 1, 0, 0, 0, 0, 4), 116'444'736'000'000'000},
                      KnownMoment{At(2000, 1, 1, 0, 0, 0, 0, 6), 125'911'584'000'000'000},
                      KnownMoment{At(2000, 2, 29, 0, 0, 0, 0, 2), 125'962'560'000'000'000},
                      KnownMoment{At(2024, 2, 29, 0, 0, 0, 0, 4), 133'536'384'000'000'000},
                      KnownMoment{At(2024, 5, 1, 12, 31, 0, 0, 3), 133'590'402'600'000'000},
                      KnownMoment{At(2100, 2, 28, 0, 0, 0, 0, 0), 157'519'296'000'000'000},
                      KnownMoment{At(2100, 3, 1, 0, 0, 0, 0, 1), 157'520'160'000'000'000},
                      KnownMoment{At(2400, 2, 29, 0, 0, 0, 0, 2), 252'190'368'000'000'000},
                      KnownMoment{At(9999, 12, 31, 23, 59, 59, 999, 5), 2'650'467'743'999'990'000},
                      KnownMoment{At(30827, 12, 31, 23, 59, 59, 999, 5),
                                  9'223'149'887'999'990'000}));

// Whether the system's conversion takes a record: every field at its limits.
struct RecordCase {
    CalendarTime time;
    bool accepted;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    PrintTo(c.time, os);
    *os << (c.accepted ? " accepted" : " refused");
}

class CivilCalendarRecord : public ::testing::TestWithParam<RecordCase> {};

// Only acceptance is compared here. The tick values of valid records are covered by the known
// moments and the round trips.
TEST_P(CivilCalendarRecord, IsAcceptedOnlyWhenValid) {
    EXPECT_EQ(calendar.SystemTimeToFileTime(GetParam().time).has_value(), GetParam().accepted);
}

// Besides the values just past each limit, some rows catch a field that is narrowed or read as
// signed: month 257 would become 1 if cut to eight bits, and 65535 would become -1 as a signed
// 16-bit number. The year 30828 is refused although its first tick counts are still below 2^63.
// The last two rows are accepted because the weekday is ignored on input, even when it is no
// weekday at all.
INSTANTIATE_TEST_SUITE_P(
    FieldLimits, CivilCalendarRecord,
    ::testing::Values(
        RecordCase{At(1601, 1, 1), true}, RecordCase{At(1600, 12, 31, 23, 59, 59, 999), false},
        RecordCase{At(0, 1, 1), false}, RecordCase{At(30827, 12, 31, 23, 59, 59, 999), true},
        RecordCase{At(30828, 1, 1), false}, RecordCase{At(30828, 9, 14, 2, 48, 5, 477), false},
        RecordCase{At(32768, 1, 1), false}, RecordCase{At(65535, 12, 31), false},
        RecordCase{At(2024, 1, 15), true}, RecordCase{At(2024, 12, 15), true},
        RecordCase{At(2024, 0, 15), false}, RecordCase{At(2024, 13, 15), false},
        RecordCase{At(2024, 256, 15), false}, RecordCase{At(2024, 257, 15), false},
        RecordCase{At(2024, 65535, 15), false}, RecordCase{At(2024, 5, 1), true},
        RecordCase{At(2024, 5, 0), false}, RecordCase{At(2024, 5, 32), false},
        RecordCase{At(2024, 5, 257), false}, RecordCase{At(2024, 5, 65535), false},
        RecordCase{At(2024, 5, 1, 23, 59, 59, 999), true}, RecordCase{At(2024, 5, 1, 24), false},
        RecordCase{At(2024, 5, 1, 0, 60), false}, RecordCase{At(2024, 5, 1, 0, 0, 60), false},
        RecordCase{At(2024, 5, 1, 0, 0, 0, 1000), false}, RecordCase{At(2024, 5, 1, 65535), false},
        RecordCase{At(2024, 5, 1, 0, 0, 0, 65535), false},
        RecordCase{At(2024, 5, 1, 0, 0, 0, 0, 7), true},
        RecordCase{At(2024, 5, 1, 0, 0, 0, 0, 65535), true}));

// The last day of every month, in leap years, ordinary years and the century years.
struct MonthEnd {
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t lastDay;
};

void PrintTo(const MonthEnd& m, std::ostream* os) { *os << m.year << '-' << m.month; }

class CivilCalendarMonthEnd : public ::testing::TestWithParam<MonthEnd> {};

// The last day is taken at its last millisecond, so one more millisecond has to carry through
// every field into the first of the next month. The day after lastDay must be refused rather than
// rolled over into that month.
TEST_P(CivilCalendarMonthEnd, LastDayIsValidAndFollowsIntoTheNextMonth) {
    const MonthEnd& m = GetParam();
    const auto last =
        calendar.SystemTimeToFileTime(At(m.year, m.month, m.lastDay, 23, 59, 59, 999));
    // The value is dereferenced further down, so the test has to stop here when it is empty.
    ASSERT_TRUE(last.has_value());
    EXPECT_FALSE(
        calendar
            .SystemTimeToFileTime(At(m.year, m.month, static_cast<std::uint16_t>(m.lastDay + 1)))
            .has_value());

    // December is followed by January of the next year. The sums are computed as int, hence the
    // casts back to 16 bits.
    const std::uint16_t nextMonth = m.month == 12 ? 1 : static_cast<std::uint16_t>(m.month + 1);
    const std::uint16_t nextYear = m.month == 12 ? static_cast<std::uint16_t>(m.year + 1) : m.year;
    const auto next = calendar.FileTimeToSystemTime(*last + kTicksPerMillisecond);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->wYear, nextYear);
    EXPECT_EQ(next->wMonth, nextMonth);
    EXPECT_EQ(next->wDay, 1);
    EXPECT_EQ(next->wHour, 0);
    EXPECT_EQ(next->wMilliseconds, 0);
}

// Builds one case for each month of the chosen years, with February lengthened in leap years: 1900
// gives 28 and 2000 gives 29. The leap flags are written out by hand instead of computed, so the
// test does not repeat the rule it checks.
std::vector<MonthEnd> MonthEnds() {
    const std::uint16_t ordinary[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    struct Year {
        std::uint16_t year;
        bool leap;
    };
    const Year years[] = {{1601, false}, {1604, true}, {1700, false}, {1800, false},
                          {1900, false}, {2000, true}, {2023, false}, {2024, true},
                          {2100, false}, {2400, true}, {30827, false}};
    std::vector<MonthEnd> ends;
    for (const Year& y : years) {
        for (std::uint16_t month = 1; month <= 12; ++month) {
            const bool leapFebruary = y.leap && month == 2;
            const auto last =
                static_cast<std::uint16_t>(ordinary[month - 1] + (leapFebruary ? 1 : 0));
            // December 30827 stays out of the list because the year after it is no longer accepted
            // as a record. LastRecordYearEndsWithoutASuccessor looks at that edge.
            if (!(y.year == 30827 && month == 12)) ends.push_back({y.year, month, last});
        }
    }
    return ends;
}

INSTANTIATE_TEST_SUITE_P(Months, CivilCalendarMonthEnd, ::testing::ValuesIn(MonthEnds()));

TEST(CivilCalendar, LastRecordYearEndsWithoutASuccessor) {
    EXPECT_FALSE(calendar.SystemTimeToFileTime(At(30827, 12, 32)).has_value());
    EXPECT_FALSE(calendar.SystemTimeToFileTime(At(30828, 1, 1)).has_value());
}

// The limit for ticks is 2^63 and not the end of a year, so the last record falls in the middle of
// September 30828.
TEST(CivilCalendar, TicksBelowTwoToTheSixtyThreeAllConvert) {
    EXPECT_EQ(calendar.FileTimeToSystemTime(kFirstTooLarge - 1),
              At(30828, 9, 14, 2, 48, 5, 477, 4));
    // Past the last record year: the record exists even though it cannot go back to ticks.
    EXPECT_EQ(calendar.FileTimeToSystemTime(9'223'149'888'000'000'000),
              At(30828, 1, 1, 0, 0, 0, 0, 6));
}

TEST(CivilCalendar, TicksFromTwoToTheSixtyThreeOnFail) {
    // The values run from the limit itself to the largest 64-bit count, so a check that only looks
    // for equality with 2^63, or for the topmost values, would not pass.
    for (const FileTicks ticks : {kFirstTooLarge, kFirstTooLarge + 1, kFirstTooLarge + kTicksPerDay,
                                  ~FileTicks{0} - 1, ~FileTicks{0}}) {
        EXPECT_FALSE(calendar.FileTimeToSystemTime(ticks).has_value()) << ticks;
    }
}

// The division rounds down: 9,999 ticks are still millisecond 0 and 10,000 are millisecond 1.
// Rounding to the nearest would push the last tick of a day into the next day.
TEST(CivilCalendar, PartsOfAMillisecondAreDropped) {
    EXPECT_EQ(calendar.FileTimeToSystemTime(9'999), At(1601, 1, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(calendar.FileTimeToSystemTime(10'000), At(1601, 1, 1, 0, 0, 0, 1, 1));
    EXPECT_EQ(calendar.FileTimeToSystemTime(kTicksPerDay - 1), At(1601, 1, 1, 23, 59, 59, 999, 1));
}

// Day by day from 1601 to 2500 and again near the end of the range: consecutive days lie one
// day of ticks apart, the weekday steps on by one, and the record comes back unchanged.
TEST(CivilCalendar, EveryDayRoundTripsAndFollowsTheLastOne) {
    for (const auto& [from, to] : {std::pair{1601, 2500}, std::pair{30700, 30827}}) {
        // Starts empty for each range, since the first day of the second range does not follow the
        // last day of the first.
        std::optional<FileTicks> previousMidnight;
        std::uint16_t previousWeekday = 0;
        for (int year = from; year <= to; ++year) {
            for (std::uint16_t month = 1; month <= 12; ++month) {
                // The loop tries 31 days in every month and lets the calendar refuse those that do
                // not exist. A real day refused by mistake would not go unnoticed between two
                // accepted ones, because the spacing check below would then find a gap of two
                // days.
                for (std::uint16_t day = 1; day <= 31; ++day) {
                    const auto y = static_cast<std::uint16_t>(year);
                    const auto midnight = calendar.SystemTimeToFileTime(At(y, month, day));
                    if (!midnight) continue;
                    const auto back = calendar.FileTimeToSystemTime(*midnight);
                    ASSERT_TRUE(back.has_value());
                    // The expected weekday is copied from the result, so this line compares the
                    // other fields only. The weekday itself is checked by its range and by its
                    // step from the day before.
                    ASSERT_EQ(*back, At(y, month, day, 0, 0, 0, 0, back->wDayOfWeek));
                    ASSERT_LE(back->wDayOfWeek, 6);
                    if (previousMidnight) {
                        ASSERT_EQ(*midnight - *previousMidnight, kTicksPerDay)
                            << year << '-' << month << '-' << day;
                        ASSERT_EQ(back->wDayOfWeek, (previousWeekday + 1) % 7);
                    }
                    previousMidnight = midnight;
                    previousWeekday = back->wDayOfWeek;

                    // A time of day that varies with the date, without random numbers. For 3 May
                    // 2024 it is 03:44:25.024: 3 % 24, 2024 % 60, 5 * 5 % 60 and 2024 % 1000. The
                    // remainders keep each field within its limits.
                    const CalendarTime later =
                        At(y, month, day, static_cast<std::uint16_t>(day % 24),
                           static_cast<std::uint16_t>(year % 60),
                           static_cast<std::uint16_t>(month * 5 % 60),
                           static_cast<std::uint16_t>(year % 1000));
                    const auto ticks = calendar.SystemTimeToFileTime(later);
                    ASSERT_TRUE(ticks.has_value());
                    const auto record = calendar.FileTimeToSystemTime(*ticks);
                    ASSERT_TRUE(record.has_value());
                    // The weekday must equal the one found at midnight, so the time of day may not
                    // shift it.
                    ASSERT_EQ(*record, At(y, month, day, later.wHour, later.wMinute, later.wSecond,
                                          later.wMilliseconds, back->wDayOfWeek));
                }
            }
        }
    }
}

// Tick counts spread over the whole range come back truncated to the millisecond.
TEST(CivilCalendar, TicksRoundTripToTheMillisecond) {
    // The start value is fixed and the unsigned arithmetic wraps modulo 2^64, so each run tests
    // the same sequence and a failure can be repeated.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 200'000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        FileTicks ticks = state >> 1;  // below 2^63
        const auto record = calendar.FileTimeToSystemTime(ticks);
        ASSERT_TRUE(record.has_value()) << ticks;
        // Counts near the top give the year 30828, which SystemTimeToFileTime refuses, so there is
        // no way back to compare.
        if (record->wYear > 30827) continue;
        // Subtracting the remainder gives the start of the millisecond: 12,345 ticks are expected
        // back as 10,000.
        ASSERT_EQ(calendar.SystemTimeToFileTime(*record), ticks - ticks % kTicksPerMillisecond)
            << ticks;
    }
}

}  // namespace
}  // namespace kelvane
