/*
 * Drives the presenter through its steps, from no camera to a countdown that goes on after the
 * camera has gone. Cards are added to or removed from the fake system, and a change made after the
 * window has opened reaches the presenter through DeviceChange. The tests then read the step,
 * rows, look and timer that result.
 */
#include "tests/fakes/PresenterFixture.h"

namespace kelvane::testing {
namespace {

using Workflow = PresenterFixture;

TEST_F(Workflow, StartWithoutCameraShowsTheHintRowAloneInBold) {
    Open();
    EXPECT_EQ(view.rows, std::vector<std::wstring>{kHintRow});
    EXPECT_EQ(view.ShownStep(), WorkflowState::NoCamera);
    EXPECT_TRUE(view.look.listBold);
    EXPECT_FALSE(view.look.writeEnabled);
    EXPECT_FALSE(view.look.restartEnabled);
    EXPECT_FALSE(view.BoxVisible());

    // The hint occupies row 0 like a drive would, so a click on it must not count as selecting a
    // card.
    ClickRow(0);
    EXPECT_EQ(view.ShownStep(), WorkflowState::NoCamera);
    EXPECT_EQ(view.rows, std::vector<std::wstring>{kHintRow});
}

TEST_F(Workflow, SelectingACardEnablesWritingAndClearingTheSelectionDisablesIt) {
    AddCard(L'E');
    AddCard(L'G');
    Open();
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_TRUE(view.look.step1Bold);

    ClickRow(1);
    EXPECT_EQ(view.ShownStep(), WorkflowState::DriveSelected);
    EXPECT_TRUE(view.look.writeEnabled);
    EXPECT_TRUE(view.look.restartEnabled);
    EXPECT_TRUE(view.look.step2Bold);
    EXPECT_FALSE(view.look.step1Bold);
    EXPECT_FALSE(view.look.listBold);

    ClickRow(std::nullopt);
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_FALSE(view.look.writeEnabled);
}

// The card whose going means the camera went off is the one of the row the user selected.
TEST_F(Workflow, TheCameraIsTheCardOfTheSelectedRow) {
    AddCard(L'E');
    AddCard(L'G');
    Open();
    ClickRow(1);
    presenter.Write();
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{L"G:\\TIMESET.TXT"});
    // E stays connected. If the presenter watched the first card, or waited for the list to become
    // empty, the step would not change to Disconnected here.
    RemoveDrive(L'G');
    DeviceChange();
    EXPECT_EQ(view.ShownStep(), WorkflowState::Disconnected);
    EXPECT_TRUE(TimerRunning());
}

TEST_F(Workflow, CountdownShowsTheBoxBesideStepThreeThenStepFourWhenTheCameraGoes) {
    AddCard(L'G');
    StartCountdownOnCard(L'E');
    EXPECT_EQ(view.ShownStep(), WorkflowState::Countdown);
    EXPECT_EQ(view.look.box, BoxPlace::BesideStep3);
    EXPECT_TRUE(view.look.step3Bold);
    EXPECT_TRUE(view.look.secondsBold);
    EXPECT_FALSE(view.look.writeEnabled);
    // A copy is kept because the box moves from step 3 to step 4 below. The number must survive
    // that move unchanged, as no timer tick comes in between.
    const std::wstring number = view.countdown;

    RemoveDrive(L'E');
    DeviceChange();
    EXPECT_EQ(view.ShownStep(), WorkflowState::Disconnected);
    EXPECT_EQ(view.look.box, BoxPlace::BesideStep4);
    EXPECT_EQ(view.countdown, number);
    EXPECT_TRUE(view.look.step4Bold);
    EXPECT_FALSE(view.look.step3Bold);
    EXPECT_TRUE(TimerRunning());
}

TEST_F(Workflow, AnotherCardArrivingDuringTheCountdownStopsItAndHidesTheBoxInPlace) {
    StartCountdownOnCard();
    AddCard(L'F');
    DeviceChange();
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_FALSE(TimerRunning());
    EXPECT_FALSE(view.BoxVisible());
    // Only the visibility changes; the last number stays in the hidden box.
    EXPECT_FALSE(view.countdown.empty());
}

TEST_F(Workflow, ClickInTheEmptyListWhenDisconnectedKeepsTheBoxBesideStepFourWithoutTheHint) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    DeviceChange();
    // While disconnected the list is empty, unlike at the start, where the same lack of cards
    // gives the hint row. The click must not bring the hint in.
    EXPECT_TRUE(view.rows.empty());
    ClickRow(std::nullopt);
    EXPECT_EQ(view.ShownStep(), WorkflowState::Disconnected);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_TRUE(TimerRunning());
    EXPECT_EQ(view.look.box, BoxPlace::BesideStep4);
}

TEST_F(Workflow, EnterWhileWritingIsNotPossibleDoesNothing) {
    AddCard(L'E');
    Open();
    presenter.Write();  // Enter, with no card selected
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_TRUE(system.files.createdPaths.empty());
    // Write is ignored in this step, without even the message about a missing selection.
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(TimerRunning());

    ClickRow(0);
    presenter.Write();
    EXPECT_EQ(view.ShownStep(), WorkflowState::Countdown);
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{L"E:\\TIMESET.TXT"});
}

}  // namespace
}  // namespace kelvane::testing
