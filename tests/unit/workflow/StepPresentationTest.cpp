/*
 * Checks what the screen shows in each state and where the countdown box goes. The parameterised
 * test sets the state by hand and applies its presentation, so how a state is reached plays no
 * part. BoxBesideLabel is tested as plain arithmetic on rectangles, and the placement tests then
 * follow the box through real transitions, where it must move only beside the label of the current
 * step.
 */
#include "tests/fakes/MainDialogFixture.h"
#include "workflow/BoxPlacement.h"

namespace kelvane::testing {
namespace {

// The expected screen for one state. Controls that the test looks at and that are not listed in
// bold must have the template font again.
struct Look {
    WorkflowState state;
    bool writeEnabled;
    bool restartEnabled;
    bool boxVisible;
    bool keepsLetter;
    std::vector<int> bold;
};

std::string StateName(const ::testing::TestParamInfo<Look>& info) {
    static const char* const names[] = {"Reset", "NoCamera", "SelectDrive", "DriveSelected", "Countdown", "Disconnected"};
    // Reset has the value -1, so adding 1 makes it index 0 and NoCamera index 1. The names must
    // keep the order of the enum, and a new state needs a name here or the index runs past the
    // array.
    return names[static_cast<int>(info.param.state) + 1];
}

class Presentation : public MainDialogFixture, public ::testing::WithParamInterface<Look> {};

TEST_P(Presentation, ShowsTheStateAndOnlyIt) {
    const Look& look = GetParam();
    AddCard(L'E');
    Open();
    // Gives each state a letter to keep or to clear.
    dialog.m_strDriveLetter = L"E";
    // Comes after Open, which evaluates the drives and sets a state of its own.
    dialog.m_nState = look.state;
    dialog.ApplyStatePresentation();

    EXPECT_EQ(write->enabled, look.writeEnabled);
    EXPECT_EQ(restart->enabled, look.restartEnabled);
    EXPECT_EQ(countdown->visible, look.boxVisible);
    EXPECT_EQ(dialog.m_strDriveLetter.empty(), !look.keepsLetter);
    for (const int id : {IDC_LIST_DRIVES, IDC_STATIC_STEP1, IDC_STATIC_STEP2, IDC_STATIC_STEP3, IDC_STATIC_SECONDS,
                         IDC_STATIC_STEP4}) {
        // Controls that should not be bold are checked too. Open leaves SelectDrive with the list
        // and step 1 in bold, so DriveSelected passes only if both are set back.
        const bool expectBold = std::find(look.bold.begin(), look.bold.end(), id) != look.bold.end();
        EXPECT_EQ(window.At(id).font, expectBold ? dialog.m_fontBold.Get() : templateFont) << "control " << id;
    }
    // Untouched by any state: they keep the fonts the dialog gave them when it opened.
    EXPECT_EQ(write->font, dialog.m_fontBold.Get());
    EXPECT_EQ(header->font, dialog.m_fontSmall.Get());
    EXPECT_EQ(countdown->font, dialog.m_fontLarge.Get());
}

// The states before a drive is chosen clear the letter and disable both buttons. Restart becomes
// available with DriveSelected, and the box is visible in Countdown and Disconnected alone.
INSTANTIATE_TEST_SUITE_P(
    EveryState, Presentation,
    ::testing::Values(
        Look{WorkflowState::Reset, false, false, false, false, {IDC_LIST_DRIVES}},
        Look{WorkflowState::NoCamera, false, false, false, false, {IDC_LIST_DRIVES}},
        Look{WorkflowState::SelectDrive, false, false, false, false, {IDC_LIST_DRIVES, IDC_STATIC_STEP1}},
        Look{WorkflowState::DriveSelected, true, true, false, true, {IDC_STATIC_STEP2}},
        Look{WorkflowState::Countdown, false, true, true, true, {IDC_STATIC_STEP3, IDC_STATIC_SECONDS}},
        Look{WorkflowState::Disconnected, false, true, true, true, {IDC_STATIC_STEP4}}),
    StateName);

TEST(BoxBesideLabel, LinesUpTheMiddlesKeepingSizeAndColumn) {
    const Rect box{572, 330, 626, 364};  // 34 high
    // The middle is the label's top plus half its height, rounded down, less one pixel if the
    // height is odd: 300 + 6 - 1 = 305. Half the box, 17, is taken off to give top 288, and 34 is
    // added back for bottom 322. Left and right stay as they were.
    EXPECT_EQ(BoxBesideLabel({0, 300, 10, 313}, box), (Rect{572, 288, 626, 322}));  // 13 high: middle 305
    EXPECT_EQ(BoxBesideLabel({0, 300, 10, 314}, box), (Rect{572, 290, 626, 324}));  // 14 high: middle 307
    // An odd height puts the middle one pixel higher than the even height below it.
    EXPECT_EQ(BoxBesideLabel({0, 300, 10, 312}, box).top, 300 + 6 - 17);
    EXPECT_EQ(BoxBesideLabel({0, 300, 10, 313}, box).top, 300 + 5 - 17);
    // One pixel high: the middle is 300 + 0 - 1; a 35-pixel box has a half of 17.
    EXPECT_EQ(BoxBesideLabel({0, 300, 10, 301}, {0, 0, 5, 35}).top, 299 - 17);
}

using PresentationPlacement = MainDialogFixture;

TEST_F(PresentationPlacement, BoxMovesBesideStepThreeThenStepFourWithoutDrifting) {
    StartCountdownOnCard();
    const Rect atStep3 = countdown->screenRect;
    EXPECT_EQ(atStep3, (Rect{572, 288, 626, 322}));

    // Applying the same state again must not shift the box, so its place has to come from the
    // label and not from where the box already is.
    dialog.ApplyStatePresentation();
    EXPECT_EQ(countdown->screenRect, atStep3);
    const std::wstring number = countdown->text;

    RemoveDrive(L'E');
    Removed();
    const Rect atStep4 = countdown->screenRect;
    // The middle of the step 4 label is 334 + 7 = 341, which puts the top of the box at 324.
    EXPECT_EQ(atStep4.top, 334 + 7 - 17);
    EXPECT_EQ(atStep4.left, atStep3.left);
    EXPECT_EQ(atStep4.Width(), atStep3.Width());
    EXPECT_EQ(atStep4.Height(), atStep3.Height());
    EXPECT_EQ(countdown->text, number);

    dialog.ApplyStatePresentation();
    EXPECT_EQ(countdown->screenRect, atStep4);
}

TEST_F(PresentationPlacement, AHiddenBoxKeepsItsTextAndPlace) {
    StartCountdownOnCard();
    const Rect placed = countdown->screenRect;
    const int moves = countdown->moves;
    AddCard(L'F');
    Arrive();  // stops the countdown: SelectDrive
    EXPECT_FALSE(countdown->visible);
    EXPECT_FALSE(countdown->text.empty());
    EXPECT_EQ(countdown->screenRect, placed);
    // The counter catches a box that was moved away and back, which comparing rectangles would
    // miss.
    EXPECT_EQ(countdown->moves, moves);
}

TEST_F(PresentationPlacement, AClickThatChangesNothingLeavesTheScreenAsItWas) {
    AddCard(L'E');
    Open();
    // The tuple copies the values, so later changes to the controls cannot alter it. The list and
    // step 1 are the two controls that SelectDrive shows in bold.
    const auto before = std::make_tuple(write->enabled, restart->enabled, list->font, step1->font, countdown->visible);
    ClickRow(std::nullopt);
    EXPECT_EQ(before, std::make_tuple(write->enabled, restart->enabled, list->font, step1->font, countdown->visible));
    EXPECT_EQ(dialog.m_nState, WorkflowState::SelectDrive);
}

}  // namespace
}  // namespace kelvane::testing
