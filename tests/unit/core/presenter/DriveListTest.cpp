/*
 * Checks how the drive list is built: cards go into the fake system, Open or DeviceChange makes
 * the presenter scan them, and the view's rows, selection and step are read back.
 */
#include "tests/fakes/PresenterFixture.h"

namespace kelvane::testing {
namespace {

using DriveList = PresenterFixture;

TEST_F(DriveList, ListsRemovableCardsInLetterOrderWithNoSelection) {
    // G is added before E, so the order of adding cannot pass for letter order.
    AddCard(L'G', L"SECOND");
    AddCard(L'E', L"");
    Open();
    EXPECT_EQ(view.rows, (std::vector<std::wstring>{
                              L"E:   Size of disk = 64.00 MB, Free space available = 64.00 MB",
                              L"G: (SECOND)  Size of disk = 64.00 MB, Free space available = 64.00 MB"}));
    EXPECT_FALSE(view.selected.has_value());
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
}

TEST_F(DriveList, ARescanForgetsTheSelection) {
    AddCard(L'E');
    Open();
    const auto firstRows = view.rows;
    ClickRow(0);
    DeviceChange();
    EXPECT_EQ(view.rows, firstRows);
    EXPECT_FALSE(view.selected.has_value());
}

TEST_F(DriveList, AFailedDriveMaskGivesTheHintRow) {
    AddCard(L'E');
    // The card is still present, but a zero mask hides it.
    system.drives.maskOverride = 0;
    Open();
    EXPECT_EQ(view.rows, std::vector<std::wstring>{kHintRow});
    EXPECT_EQ(view.ShownStep(), WorkflowState::NoCamera);
}

}  // namespace
}  // namespace kelvane::testing
