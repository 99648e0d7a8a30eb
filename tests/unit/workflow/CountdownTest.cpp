/*
 * Runs the countdown by calling the dialog's timer handler directly, so no real time passes. A
 * test starts a countdown, may remove or add drives or click, then ticks past zero and looks at
 * the box, the label, the recorded timer calls and the messages. A countdown of N takes N + 1
 * ticks to end, and the state at that moment picks the message: success in Disconnected, timeout
 * in the other states tried here. The box and the label are checked apart because they can show
 * different numbers.
 */
#include "tests/fakes/MainDialogFixture.h"

namespace kelvane::testing {
namespace {

const std::wstring kSuccess =
    L"If you pressed the camera button when the program showed 0 seconds,\n"
    L"your camera will now be set to the correct date and time.";
const std::wstring kTimeout =
    L"Unfortunately, you have taken too long to disconnect your camera.\n"
    L"I have reset the program for you to try again";

class Countdown : public MainDialogFixture {
protected:
    // Each call stands for one second. The handler is called whether or not a timer is running, so
    // tests that care must check TimerRunning themselves.
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) dialog.OnTimer(kCountdownTimerId);
    }
};

TEST_F(Countdown, WriteShowsTheComputedSecondsAndStartsTheOneSecondTimer) {
    // From 12:30:45, 74 seconds lead to 12:31:59, and the tick after zero falls on 12:32:00.
    system.clock.now = {2024, 5, 3, 1, 12, 30, 45, 0};  // the longest countdown
    StartCountdownOnCard();
    EXPECT_EQ(countdown->text, L"74");
    EXPECT_EQ(seconds->text, L"You have 74 seconds to do this.");
    ASSERT_EQ(window.timerStarts.size(), 1U);
    EXPECT_EQ(window.timerStarts[0].id, 101U);
    EXPECT_EQ(window.timerStarts[0].periodMs, 1000U);
    // The dialog keeps the id of the running timer; 0 means there is none.
    EXPECT_EQ(dialog.m_nTimerId, 101U);
    EXPECT_TRUE(countdown->visible);
}

TEST_F(Countdown, EachTickCountsDownInTheBoxAndTheLabelThenPassesOn) {
    StartCountdownOnCard();  // 14 seconds
    Tick();
    EXPECT_EQ(countdown->text, L"13");
    EXPECT_EQ(seconds->text, L"You have 13 seconds to do this.");
    EXPECT_EQ(window.defaultProcessing, 1);
}

TEST_F(Countdown, CameraNeverSwitchedOffEndsWithTheTimeoutAfterNPlusOneTicks) {
    StartCountdownOnCard();  // 14 seconds
    // Fourteen ticks take 14 to 0. Zero is still shown as a number and ends nothing; the fifteenth
    // tick takes the count to -1 and brings the message.
    Tick(14);
    EXPECT_EQ(countdown->text, L"0");
    EXPECT_TRUE(system.messages.shown.empty());

    // Behind the message the dialog already shows the restarted workflow.
    system.messages.whileOpen = [&] {
        EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
        EXPECT_EQ(countdown->text, L"");
        EXPECT_FALSE(countdown->visible);
        EXPECT_EQ(seconds->text, L"You have 60 seconds to do this.");
        EXPECT_FALSE(TimerRunning());
    };
    Tick();
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kTimeout});
    EXPECT_EQ(dialog.m_nRemaining, -1);
    EXPECT_EQ(window.defaultProcessing, 14);  // the last tick is not passed on
}

// The label stops at 14 - 3 = 11 when the card goes, while the box runs on to 9. Ten more ticks
// take it from 9 to -1. With no drive left, the restarted workflow ends in NoCamera.
TEST_F(Countdown, CameraRemovedKeepsTheBoxCountingWithTheLabelFrozenThenSucceeds) {
    StartCountdownOnCard();  // 14 seconds
    Tick(3);
    RemoveDrive(L'E');
    Removed();
    Tick(2);
    EXPECT_EQ(countdown->text, L"9");
    EXPECT_EQ(seconds->text, L"You have 11 seconds to do this.");
    Tick(10);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kSuccess});
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
}

TEST_F(Countdown, EmptyListClickWhenDisconnectedGoesOnOutOfSightAndEndsInTimeout) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    // A click without a selection leaves Disconnected for NoCamera. This hides the box but not the
    // count, which goes on to 14 - 5 = 9, and the ending turns from success into timeout.
    ClickRow(std::nullopt);
    Tick(5);
    EXPECT_FALSE(countdown->visible);
    EXPECT_EQ(countdown->text, L"9");
    Tick(10);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kTimeout});
}

TEST_F(Countdown, DriveArrivingWhenDisconnectedFreezesTheBoxAndNoMessageEverComes) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    Tick(2);
    AddCard(L'E');
    Arrive();
    // The arrival stops the timer but not the state, so the box stays visible at 14 - 2 = 12. No
    // further tick can bring a message, and Restart leads out.
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(countdown->text, L"12");
    EXPECT_TRUE(countdown->visible);

    dialog.OnBnClickedRestart();
    EXPECT_TRUE(system.messages.shown.empty());
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
}

TEST_F(Countdown, RestartDuringCountdownStopsEmptiesAndRescansWithoutMessage) {
    StartCountdownOnCard();
    Tick(2);
    // Taken just before the click, so scans made while opening or starting do not count and
    // exactly one new scan is required.
    const int scans = system.drives.maskQueries;
    dialog.OnBnClickedRestart();
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(dialog.m_nTimerId, 0U);
    EXPECT_EQ(countdown->text, L"");
    EXPECT_EQ(seconds->text, L"You have 60 seconds to do this.");
    EXPECT_EQ(system.drives.maskQueries, scans + 1);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_TRUE(system.messages.shown.empty());
}

TEST_F(Countdown, RestartWithoutATimerStopsNothing) {
    AddCard(L'E');
    Open();
    dialog.OnBnClickedRestart();
    EXPECT_TRUE(window.timerStops.empty());
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
}

TEST_F(Countdown, ASecondWriteStopsTheFirstTimerBeforeStartingAnother) {
    StartCountdownOnCard();
    // Calls the handler directly, since the write button is disabled during a countdown. Without
    // the stop, the first timer's id would be lost and its ticks would go on.
    dialog.OnBnClickedOk();
    EXPECT_EQ(window.timerStops, std::vector<std::uint32_t>{101U});
    EXPECT_EQ(window.timerStarts.size(), 2U);
    EXPECT_TRUE(TimerRunning());
}

TEST_F(Countdown, AClockConversionFailureCountsDownTheDefaultThirty) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    // Set after opening and selecting, so that the failure meets the write alone. The default of
    // 30 then needs 31 ticks to end.
    system.calendar.failToRecord = true;
    dialog.OnBnClickedOk();
    EXPECT_EQ(countdown->text, L"30");
    EXPECT_EQ(seconds->text, L"You have 30 seconds to do this.");
    EXPECT_TRUE(TimerRunning());
    Tick(31);
    EXPECT_EQ(system.messages.shown.back(), kTimeout);
}

TEST_F(Countdown, AWriteFailureStillStartsTheCountdownOnceTheMessageIsClosed) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    // Refusing this one path makes the write fail and show its message; the countdown must not
    // lose seconds while the user reads it.
    system.files.refusedPaths.insert(L"E:\\TIMESET.TXT");
    system.messages.whileOpen = [&] { EXPECT_FALSE(TimerRunning()); };
    dialog.OnBnClickedOk();
    ASSERT_EQ(system.messages.shown.size(), 1U);
    EXPECT_EQ(countdown->text, L"14");
    EXPECT_TRUE(TimerRunning());
}

// A device change handled while the writer's message box is open moves the state on before
// the timer starts; the countdown then runs in SelectDrive and ends with the timeout.
TEST_F(Countdown, DeviceChangeInsideTheWritersMessageBoxLeadsToTimeout) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    system.files.writableBytes = 0;  // a full card: the write message
    system.messages.whileOpen = [&] {
        EXPECT_EQ(dialog.m_nState, WorkflowState::Countdown);
        AddCard(L'F');
        Arrive();
        EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    };
    dialog.OnBnClickedOk();
    EXPECT_TRUE(TimerRunning());
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    // The count of 14 is unaffected by the state change, so it again ends on tick 15. The writer's
    // own message came first, which is why the last one is compared.
    Tick(15);
    EXPECT_EQ(system.messages.shown.back(), kTimeout);
}

TEST_F(Countdown, ATimerThatCannotStartLeavesTheStartingNumber) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    window.refuseTimer = true;
    dialog.OnBnClickedOk();
    // With no id stored, Restart has nothing to stop, and the box keeps 14 because no tick ever
    // arrives.
    EXPECT_EQ(dialog.m_nTimerId, 0U);
    EXPECT_EQ(countdown->text, L"14");
    dialog.OnBnClickedRestart();
    EXPECT_TRUE(window.timerStops.empty());
}

struct LabelCase {
    std::wstring templ;
    std::int32_t seconds;
    std::wstring expected;
};

// The fixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class SecondsLabel : public MainDialogFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(SecondsLabel, PutsTheNumberInPlaceOfTheFirstDollarOrAfterASpace) {
    dialog.InitDialog(window, window);
    // Set after InitDialog so that the test's template is the one in force.
    dialog.m_strSecondsTemplate = GetParam().templ;
    dialog.UpdateSecondsLabel(GetParam().seconds);
    EXPECT_EQ(seconds->text, GetParam().expected);
    // The template must keep its dollar for the next tick. If the finished text replaced it, a
    // following 36 would be appended: "You have 37 seconds to do this. 36".
    EXPECT_EQ(dialog.m_strSecondsTemplate, GetParam().templ);
}

// Without a dollar the number is appended after a space, which is why an empty template gives "
// 5". Cases are named by index because the templates hold characters that test names may not.
INSTANTIATE_TEST_SUITE_P(Templates, SecondsLabel,
                         ::testing::Values(LabelCase{L"You have $ seconds to do this.", 37, L"You have 37 seconds to do this."},
                                           LabelCase{L"You have $ seconds to do this.", 0, L"You have 0 seconds to do this."},
                                           LabelCase{L"No placeholder", 5, L"No placeholder 5"},
                                           LabelCase{L"", 5, L" 5"},
                                           LabelCase{L"$", 120, L"120"},
                                           LabelCase{L"$ and $", 9, L"9 and $"}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace kelvane::testing
