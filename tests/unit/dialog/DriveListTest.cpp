/*
 * Checks which rows the dialog lists for the cards present and when it scans the drives again.
 * Each case prepares the fake drives, opens the dialog for a first scan, and then reads the rows,
 * the selection or the count of mask queries.
 */
#include "tests/fakes/MainDialogFixture.h"

namespace kelvane::testing {
namespace {

using DriveList = MainDialogFixture;

TEST_F(DriveList, ListsRemovableCardsInLetterOrderWithNoSelection) {
    // G is added before E, so the expected order comes from sorting and not from insertion. E's
    // empty label leaves three blanks after the colon.
    AddCard(L'G', L"SECOND");
    AddCard(L'E', L"");
    Open();
    EXPECT_EQ(list->rows, (std::vector<std::wstring>{
                              L"E:   Size of disk = 64.00 MB, Free space available = 64.00 MB",
                              L"G: (SECOND)  Size of disk = 64.00 MB, Free space available = 64.00 MB"}));
    EXPECT_FALSE(list->selected.has_value());
    EXPECT_EQ(dialog.m_bCameraListed, 1);
}

TEST_F(DriveList, ARescanForgetsTheSelection) {
    AddCard(L'E');
    Open();
    const auto firstRows = list->rows;
    ClickRow(0);
    Arrive();
    EXPECT_EQ(list->rows, firstRows);
    EXPECT_FALSE(list->selected.has_value());
}

TEST_F(DriveList, OnlyArrivalAndRemovalRescanWhateverTheirData) {
    AddCard(L'E');
    Open();
    // Open has already queried the mask, so later counts are taken relative to this value: six
    // other events add nothing, arrival and removal one each.
    const int scans = system.drives.maskQueries;
    for (const std::uint32_t other : {0x0007U, 0x8001U, 0x8002U, 0x8003U, 0x8006U, 0x0018U}) {
        EXPECT_EQ(dialog.OnDeviceChange(other, 0x1234), 0) << other;
    }
    EXPECT_EQ(system.drives.maskQueries, scans);
    EXPECT_EQ(dialog.OnDeviceChange(kDeviceArrival, 0xDEAD), 0);
    EXPECT_EQ(dialog.OnDeviceChange(kDeviceRemoveComplete, 0), 0);
    EXPECT_EQ(system.drives.maskQueries, scans + 2);
}

TEST_F(DriveList, AFailedDriveMaskGivesTheHintRow) {
    AddCard(L'E');
    system.drives.maskOverride = 0;
    Open();
    EXPECT_EQ(list->rows, std::vector<std::wstring>{kHintRow});
    EXPECT_EQ(dialog.m_nState, WorkflowState::NoCamera);
}

}  // namespace
}  // namespace kelvane::testing
