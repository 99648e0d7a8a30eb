#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/fakes/UserTexts.h"
#include "core/texts/Messages.h"
#include "core/workflow/CountdownRules.h"

namespace kelvane {
namespace {

struct FirstCase {
    const char* name;
    std::optional<std::int64_t> msLeft;  // to the deadline, after the write
    std::int32_t countdown;              // computed at the click
    CountdownStep step;
};

class FirstCountdown : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FirstCountdown, ShowsTheWholeSecondsLeftAndWaitsForTheNextWholeSecond) {
    EXPECT_EQ(FirstCountdownStep(GetParam().msLeft, GetParam().countdown), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, FirstCountdown,
    ::testing::Values(
        // The click at 12:30:44.000 (deadline 12:30:59), and at other fractions of a second.
        FirstCase{"ClickOnAWholeSecond", 15000, 15, {15, 1000}},
        FirstCase{"ClickJustAfterAWholeSecond", 14999, 14, {14, 999}},
        FirstCase{"ClickAtHalfASecond", 14500, 14, {14, 500}},
        FirstCase{"ClickJustBeforeHalfASecond", 14401, 14, {14, 1401}},
        FirstCase{"ClickJustBeforeAWholeSecond", 14001, 14, {14, 1001}},
        // The write took 2.7 s: the box shows what is left of the same deadline.
        FirstCase{"SlowWrite", 14999 - 2700, 14, {12, 1299}},
        // A message of the writer stayed open past the deadline.
        FirstCase{"DeadlinePassedBehindAMessage", -2300, 14, {0, 700}},
        FirstCase{"NothingLeftAtAll", 0, 0, {0, 1000}},
        // The clock moved back after the click: never more than computed.
        FirstCase{"ClockSetBack", 20000, 14, {14, 1000}},
        FirstCase{"ClockCannotBeRead", std::nullopt, 30, {30, 1000}}),
    [](const ::testing::TestParamInfo<FirstCase>& info) { return std::string(info.param.name); });

struct TickCase {
    const char* name;
    std::optional<std::int64_t> msLeft;  // when the tick arrives
    std::int32_t lastShown;
    CountdownStep step;
};

class CountdownTick : public ::testing::TestWithParam<TickCase> {};

TEST_P(CountdownTick, ShowsTheSecondsLeftOnTheClock) {
    EXPECT_EQ(NextCountdownStep(GetParam().msLeft, GetParam().lastShown), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, CountdownTick,
    ::testing::Values(
        TickCase{"OnTime", 13000, 14, {13, 1000}},
        TickCase{"OnTheSecondTheClickShowedAlready", 14000, 14, {14, 1000}},
        TickCase{"LateBy40Ms", 12960, 14, {13, 960}},
        TickCase{"EarlyBy3Ms", 13003, 14, {13, 1003}},
        // A tick held up for 1.6 s shows the clock's number, not one less than the last.
        TickCase{"LateBy1600Ms", 11400, 13, {11, 1400}},
        TickCase{"NeverCountsUp", 16000, 14, {14, 1000}},
        TickCase{"ZeroAtTheDeadline", 0, 1, {0, 1000}},
        TickCase{"OverOneSecondAfterZero", -1000, 0, {-1, 1000}},
        TickCase{"ZeroAgainWhenTheTickComesEarly", -400, 0, {0, 600}},
        // Zero is shown before the end, even when the tick comes long after the deadline.
        TickCase{"ZeroFirstAfterALongHold", -2000, 3, {0, 1000}},
        TickCase{"WithoutTheClockOneLess", std::nullopt, 14, {13, 1000}},
        TickCase{"WithoutTheClockOverAfterZero", std::nullopt, 0, {-1, 1000}}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

TEST(CountdownClosing, SuccessOnlyWhenTheCameraHadBeenDisconnected) {
    EXPECT_EQ(ClosingMessage(EndOf(WorkflowState::Disconnected)), testing::kSuccessMessage);
    for (const WorkflowState other : {WorkflowState::Countdown, WorkflowState::SelectDrive, WorkflowState::NoCamera}) {
        EXPECT_EQ(ClosingMessage(EndOf(other)), testing::kTimeoutMessage) << static_cast<int>(other);
    }
}

}  // namespace
}  // namespace kelvane
