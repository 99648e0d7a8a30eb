/*
 * Checks which workflow state the dialog chooses from the listed drives, the selected row, the
 * remembered letter and the state it was in. Tests change the fake drives first and then send the
 * notification, because the dialog reads the drives when it is told. A device change rebuilds the
 * list and drops the selection, while a click works on the rows as they stand. Timer checks go
 * with the moves out of a countdown: losing the camera keeps the timer, whereas an arrival or a
 * click on the camera's row stops it.
 */
#include "tests/fakes/MainDialogFixture.h"

namespace kelvane::testing {
namespace {

using Evaluation = MainDialogFixture;

TEST_F(Evaluation, StartWithoutCameraShowsTheHintRowAlone) {
    Open();
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
    // The hint is a row like the others in the list but must not count as a camera.
    EXPECT_EQ(dialog.m_bCameraListed, 0);
    EXPECT_TRUE(dialog.m_strDriveLetter.empty());
}

TEST_F(Evaluation, ClickOnTheHintRowKeepsNoCameraWithoutASecondHint) {
    Open();
    // The hint row can be selected, so its text must not be taken for a drive letter. The second
    // click, with no selection, must not append another hint.
    ClickRow(0);
    ClickRow(std::nullopt);
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
    EXPECT_TRUE(dialog.m_strDriveLetter.empty());
}

TEST_F(Evaluation, TwoCardsListedAndNoneSelectedAskToSelect) {
    AddCard(L'G');
    AddCard(L'E');
    Open();
    ASSERT_EQ(list->rows.size(), 2U);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_EQ(dialog.m_bCameraListed, 1);
}

TEST_F(Evaluation, SelectingARowRemembersItsLetterAndClearingForgetsIt) {
    AddCard(L'E');
    AddCard(L'G');
    Open();
    // Row 1 rather than 0, so an implementation that took the first row would give E and fail. The
    // letter is kept without its colon.
    ClickRow(1);
    EXPECT_EQ(dialog.m_nState, WorkflowState::DriveSelected);
    EXPECT_EQ(dialog.m_strDriveLetter, L"G");

    ClickRow(std::nullopt);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_TRUE(dialog.m_strDriveLetter.empty());
}

TEST_F(Evaluation, ASelectedRowWithoutTextIsNoUsableSelection) {
    AddCard(L'E');
    Open();
    // The selection index stays valid but the row has no first character to take as a letter, so
    // it counts as no selection.
    list->rows[0].clear();
    ClickRow(0);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_TRUE(dialog.m_strDriveLetter.empty());
}

TEST_F(Evaluation, DeviceChangeInDriveSelectedRebuildsWithoutSelection) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    // No drive was added, so the fall back to SelectDrive comes from the rebuild alone, although E
    // is still listed.
    Arrive();
    EXPECT_FALSE(list->selected.has_value());
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);

    ClickRow(0);
    RemoveDrive(L'E');
    Removed();
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
}

TEST_F(Evaluation, CameraLeavingDuringCountdownWhileAnotherDriveStaysGivesDisconnected) {
    // G keeps the list from being empty. Disconnected must follow from E being gone, not from
    // there being no rows at all.
    AddCard(L'G');
    StartCountdownOnCard(L'E');
    ASSERT_EQ(dialog.m_nState, WorkflowState::Countdown);

    RemoveDrive(L'E');
    Removed();
    EXPECT_EQ(dialog.m_nState, WorkflowState::Disconnected);
    EXPECT_TRUE(dialog.m_strDriveLetter.empty());
    EXPECT_TRUE(TimerRunning());
}

TEST_F(Evaluation, EmptyListDuringCountdownGivesDisconnectedWithoutHintRow) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    EXPECT_EQ(dialog.m_nState, WorkflowState::Disconnected);
    // An empty list gets the hint row in NoCamera but not here, where the camera is meant to be
    // gone.
    EXPECT_TRUE(list->rows.empty());
    EXPECT_TRUE(TimerRunning());
}

TEST_F(Evaluation, AnotherDriveArrivingDuringCountdownStopsItAndAsksToSelect) {
    StartCountdownOnCard();
    AddCard(L'F');
    Arrive();
    // E is still listed, but the rebuilt list has no selection, so the user has to choose again.
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(dialog.m_nTimerId, 0U);
}

// A click on the row that is already selected produces a single notification.
TEST_F(Evaluation, ClickOnTheCameraRowDuringCountdownStopsItThenASecondClickSelects) {
    StartCountdownOnCard();
    ClickRow(0);
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
    EXPECT_FALSE(TimerRunning());
    // The same row is now judged from SelectDrive, where a selection counts, so E is remembered
    // again.
    ClickRow(0);
    EXPECT_EQ(dialog.m_nState, WorkflowState::DriveSelected);
    EXPECT_EQ(dialog.m_strDriveLetter, L"E");
}

TEST_F(Evaluation, ADriveArrivingWhenDisconnectedStopsTheCountdownAndStays) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    // Even the same letter does not resume the countdown: E was forgotten when the card left, so
    // the dialog cannot tell that it is back.
    AddCard(L'E');
    Arrive();
    EXPECT_EQ(dialog.m_nState, WorkflowState::Disconnected);
    EXPECT_FALSE(TimerRunning());
    EXPECT_EQ(dialog.m_nTimerId, 0U);
}

TEST_F(Evaluation, ClickInTheEmptyListWhenDisconnectedAddsTheHintAndKeepsTheTimer) {
    StartCountdownOnCard();
    RemoveDrive(L'E');
    Removed();
    ClickRow(std::nullopt);
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
    // The timer outlives the move to NoCamera; a later tick past zero then gives the timeout
    // message.
    EXPECT_TRUE(TimerRunning());
}

TEST_F(Evaluation, TheRememberedLetterMatchesRowsExactly) {
    AddCard(L'E');
    Open();
    ClickRow(0);
    EXPECT_TRUE(dialog.IsSelectedDriveListed());

    // Replacing the rows directly avoids a rebuild, so the remembered letter is still E. Case
    // matters, and a row without text is no match.
    list->rows = {L"e: lower case", L"", L"F: other"};
    EXPECT_FALSE(dialog.IsSelectedDriveListed());
    list->rows.clear();
    EXPECT_FALSE(dialog.IsSelectedDriveListed());

    // With no letter remembered the answer must be no, even though an empty string is a prefix of
    // "E: card" and a plain prefix test would say yes.
    dialog.m_strDriveLetter.clear();
    list->rows = {L"E: card"};
    EXPECT_FALSE(dialog.IsSelectedDriveListed());
}

}  // namespace
}  // namespace kelvane::testing
