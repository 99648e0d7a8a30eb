/*
 * Tests DecideState, which takes the current workflow context and a snapshot of the drive list and
 * returns the next context with two requests to the caller, to add the hint row and to stop the
 * timer. Each table row is one situation, and the four context fields and both requests are
 * compared. A separate test pins down IsDriveListed, which looks for a drive key among the rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/workflow/StateRules.h"

namespace kelvane {
namespace {

using enum WorkflowState;

// The table fills these by position. A context reads as state, drive key, camera listed, timer
// running; a list reads as the rows, how many are selected, and the index of the selected one, -1
// for none. {{L"E", L"G"}, 1, 1} therefore means that G is selected.
struct Situation {
    const char* name;
    WorkflowContext now;
    DriveListSnapshot list;
    WorkflowContext next;
    // Situations that leave the two requests out expect false; one that expects stopTimer must
    // also spell out addHintRow, which comes first.
    bool addHintRow = false;
    bool stopTimer = false;
};

// A failure then shows the situation's name instead of the raw bytes of the struct.
void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

class StateRules : public ::testing::TestWithParam<Situation> {};

TEST_P(StateRules, DecideTheNextStateFromTheList) {
    const Situation& s = GetParam();
    // During a countdown for E the list decides: {} or {"G"} no longer holds E and leads to
    // Disconnected, while {"E", "F"}, or {"E"} with its row selected, leads back to SelectDrive.
    const StateDecision decision = DecideState(s.now, s.list);
    // A selection counts only if it names a row with text: a selected empty row and a selection
    // with index -1 both stay in SelectDrive.
    EXPECT_EQ(decision.next.state, s.next.state);
    // The key is kept on the way back to SelectDrive, so clearing the selection of G still leaves
    // "G", but it is emptied on entering NoCamera or Disconnected.
    EXPECT_EQ(decision.next.driveKey, s.next.driveKey);
    // This flag comes out as it went in. It separates a card from the hint row: with the flag
    // false, a click on row "P" stays in NoCamera.
    EXPECT_EQ(decision.next.cameraListed, s.next.cameraListed);
    // When a running countdown is broken off, this turns false and stopTimer is set. If the timer
    // had not started yet, it stays false and there is nothing to stop.
    EXPECT_EQ(decision.next.timerRunning, s.next.timerRunning);
    // The hint is requested when NoCamera is decided with an empty list, not when the hint row is
    // already there, nor in Disconnected.
    EXPECT_EQ(decision.addHintRow, s.addHintRow);
    EXPECT_EQ(decision.stopTimer, s.stopTimer);
}

// Rows name their drives by letter; "P" is the hint row's first character.
INSTANTIATE_TEST_SUITE_P(
    UserSituations, StateRules,
    ::testing::Values(
        Situation{"StartWithoutCameraShowsTheHint", {Reset, L"", false, false}, {{}, 0, -1},
                  {NoCamera, L"", false, false}, true},
        Situation{"ClickOnTheHintRowKeepsNoCamera", {NoCamera, L"", false, false}, {{L"P"}, 1, 0},
                  {NoCamera, L"", false, false}},
        Situation{"TwoCardsListedAskToSelect", {Reset, L"", true, false}, {{L"E", L"G"}, 0, -1},
                  {SelectDrive, L"", true, false}},
        Situation{"CameraSwitchedOnWhileNoCamera", {NoCamera, L"", true, false}, {{L"E"}, 0, -1},
                  {SelectDrive, L"", true, false}},
        Situation{"SelectingCardGRemembersG", {SelectDrive, L"", true, false}, {{L"E", L"G"}, 1, 1},
                  {DriveSelected, L"G", true, false}},
        Situation{"ClearingTheSelectionAsksToSelect", {DriveSelected, L"G", true, false}, {{L"E", L"G"}, 0, -1},
                  {SelectDrive, L"G", true, false}},
        Situation{"SelectingAgainKeepsTheSameLetter", {DriveSelected, L"E", true, false}, {{L"E"}, 1, 0},
                  {DriveSelected, L"E", true, false}},
        Situation{"ARowWithoutTextIsNoSelection", {SelectDrive, L"", true, false}, {{L""}, 1, 0},
                  {SelectDrive, L"", true, false}},
        Situation{"ASelectionThatNamesNoRow", {SelectDrive, L"", true, false}, {{L"E"}, 1, -1},
                  {SelectDrive, L"", true, false}},
        Situation{"RescanWhileSelectedAsksToSelectAgain", {DriveSelected, L"E", true, false}, {{L"E", L"F"}, 0, -1},
                  {SelectDrive, L"E", true, false}},
        Situation{"LastCardRemovedShowsTheHint", {DriveSelected, L"E", false, false}, {{}, 0, -1},
                  {NoCamera, L"", false, false}, true},
        Situation{"CameraOffDuringCountdownWithAnotherCardListed", {Countdown, L"E", true, true}, {{L"G"}, 0, -1},
                  {Disconnected, L"", true, true}},
        Situation{"CardRemovedDuringCountdownLeavesTheListEmpty", {Countdown, L"E", false, true}, {{}, 0, -1},
                  {Disconnected, L"", false, true}},
        Situation{"LowerCaseRowIsNotTheRememberedCard", {Countdown, L"E", true, true}, {{L"e"}, 0, -1},
                  {Disconnected, L"", true, true}},
        Situation{"AnotherCardArrivingDuringCountdownStopsIt", {Countdown, L"E", true, true}, {{L"E", L"F"}, 0, -1},
                  {SelectDrive, L"E", true, false}, false, true},
        Situation{"ClickOnTheCameraRowDuringCountdownStopsIt", {Countdown, L"E", true, true}, {{L"E"}, 1, 0},
                  {SelectDrive, L"E", true, false}, false, true},
        Situation{"EventInsideTheWritersMessageBeforeTheTimerStarts", {Countdown, L"E", true, false},
                  {{L"E", L"F"}, 0, -1}, {SelectDrive, L"E", true, false}},
        // Once the camera is off, the list decides nothing until the count ends or Restart.
        Situation{"CardArrivingWhenDisconnectedKeepsCounting", {Disconnected, L"", true, true}, {{L"E"}, 0, -1},
                  {Disconnected, L"", true, true}},
        Situation{"ClickInTheEmptyListWhenDisconnectedAddsNoHint", {Disconnected, L"", false, true}, {{}, 0, -1},
                  {Disconnected, L"", false, true}},
        Situation{"ClickOnAnotherRowWhenDisconnectedSelectsNothing", {Disconnected, L"", true, true},
                  {{L"F", L"G"}, 1, 1}, {Disconnected, L"", true, true}},
        Situation{"HintRowAloneWhenDisconnectedKeepsCounting", {Disconnected, L"", false, true}, {{L"P"}, 0, -1},
                  {Disconnected, L"", false, true}},
        Situation{"DisconnectedWithoutATimerStaysSo", {Disconnected, L"", true, false}, {{L"E"}, 0, -1},
                  {Disconnected, L"", true, false}}),
    [](const ::testing::TestParamInfo<Situation>& info) { return std::string(info.param.name); });

TEST(StateRules, TheRememberedDriveMatchesRowsExactly) {
    // F is found behind a row that does not match and an empty one, and "e" does not count as E.
    const DriveListSnapshot list{{L"e", L"", L"F"}, 0, -1};
    EXPECT_TRUE(IsDriveListed(list, L"F"));
    EXPECT_FALSE(IsDriveListed(list, L"E"));
    EXPECT_FALSE(IsDriveListed({{}, 0, -1}, L"E"));
    // An empty key means that no drive is remembered, so it must not match a listed card.
    EXPECT_FALSE(IsDriveListed({{L"E"}, 0, -1}, L""));
}

}  // namespace
}  // namespace kelvane
