/*
 * Follows the dialog through its states, from no camera through card selection and countdown to
 * disconnection. Clicks, device messages and the OK handler drive the changes, and each case then
 * checks what the state implies: list rows, bold step, enabled buttons, countdown box and timer.
 * The timer and the box are checked separately, because the count can go on while the box is
 * hidden. Fake drives are changed first and the device message sent afterwards, since the message
 * is what makes the dialog look at them.
 */
#include "tests/fakes/MainDialogFixture.h"

namespace kelvane::testing {
namespace {

using Workflow = MainDialogFixture;

TEST_F(Workflow, StartWithoutCameraShowsTheHintRowAloneInBold) {
    Open();
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
    EXPECT_EQ(dialog.m_bCameraListed, 0);
    EXPECT_TRUE(IsBold(*list));
    EXPECT_FALSE(write->enabled);
    EXPECT_FALSE(restart->enabled);
    EXPECT_FALSE(countdown->visible);

    // The hint is an ordinary row of the list, so a click on it must not be taken for choosing a
    // card.
    ClickRow(0);
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
}

TEST_F(Workflow, SelectingACardEnablesWritingAndClearingForgetsTheCard) {
    AddCard(L'E');
    AddCard(L'G');
    Open();
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_TRUE(IsBold(*step1));

    ClickRow(1);
    EXPECT_EQ(dialog.m_nState, WorkflowState::DriveSelected);
    EXPECT_EQ(dialog.m_strDriveLetter, L"G");
    EXPECT_TRUE(write->enabled);
    EXPECT_TRUE(restart->enabled);
    EXPECT_TRUE(IsBold(*step2));
    EXPECT_FALSE(IsBold(*step1));
    // Bold has moved to step 2, and the list is back to the font it had from the template.
    EXPECT_EQ(list->font, templateFont);

    ClickRow(std::nullopt);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_TRUE(dialog.m_strDriveLetter.empty());
    EXPECT_FALSE(write->enabled);
}

TEST_F(Workflow, CountdownShowsTheBoxBesideStepThreeThenStepFourWhenTheCameraGoes) {
    // G is never removed, so the disconnected state below is expected although another card is
    // still there.
    AddCard(L'G');
    StartCountdownOnCard(L'E');
    EXPECT_EQ(dialog.m_nState, WorkflowState::Countdown);
    EXPECT_EQ(countdown->screenRect, (Rect{572, 288, 626, 322}));
    EXPECT_TRUE(countdown->visible);
    EXPECT_TRUE(IsBold(*step3));
    EXPECT_TRUE(IsBold(*seconds));
    EXPECT_FALSE(write->enabled);
    const std::wstring number = countdown->text;

    RemoveDrive(L'E');
    Removed();
    EXPECT_EQ(dialog.m_nState, WorkflowState::Disconnected);
    EXPECT_TRUE(dialog.m_strDriveLetter.empty());
    // The box keeps its size of 54 by 34 and moves down 36 pixels, from top 288 to 324, to stand
    // beside step 4.
    EXPECT_EQ(countdown->screenRect, (Rect{572, 324, 626, 358}));
    // No tick runs between the two readings, so the removal itself must leave the number alone.
    EXPECT_EQ(countdown->text, number);
    EXPECT_TRUE(IsBold(*step4));
    EXPECT_FALSE(IsBold(*step3));
    EXPECT_TRUE(TimerRunning());

    // Presenting again does not move the box on.
    dialog.ApplyStatePresentation();
    EXPECT_EQ(countdown->screenRect, (Rect{572, 324, 626, 358}));
}

TEST_F(Workflow, AnotherCardArrivingDuringTheCountdownStopsItAndHidesTheBoxInPlace) {
    StartCountdownOnCard();
    const Rect placed = countdown->screenRect;
    AddCard(L'F');
    Arrive();
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_FALSE(TimerRunning());
    // The stored id must return to 0 together with the stopped timer, so that it does not name a
    // timer that is gone.
    EXPECT_EQ(dialog.m_nTimerId, 0U);
    EXPECT_FALSE(countdown->visible);
    EXPECT_FALSE(countdown->text.empty());
    EXPECT_EQ(countdown->screenRect, placed);
}

TEST_F(Workflow, ClickInTheEmptyListWhenDisconnectedShowsTheHintAndKeepsCounting) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    // Disconnection leaves the list without even the hint row. The click on no row then moves the
    // state to NoCamera, which brings the hint back and hides the box but does not stop the timer.
    EXPECT_TRUE(list->rows.empty());
    ClickRow(std::nullopt);
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
    EXPECT_TRUE(TimerRunning());
    EXPECT_FALSE(countdown->visible);
}

TEST_F(Workflow, EnterWhileWritingIsNotPossibleDoesNothing) {
    AddCard(L'E');
    Open();
    // The handler is called directly, so the disabled button does not hold it back. It has to
    // check the state itself before it creates a file or starts the timer.
    dialog.OnBnClickedOk();  // Enter, with no card selected
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_TRUE(system.files.createdPaths.empty());
    EXPECT_TRUE(system.messages.shown.empty());
    EXPECT_FALSE(TimerRunning());

    ClickRow(0);
    dialog.OnBnClickedOk();
    EXPECT_EQ(dialog.m_nState, WorkflowState::Countdown);
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{L"E:\\TIMESET.TXT"});
}

}  // namespace
}  // namespace kelvane::testing
