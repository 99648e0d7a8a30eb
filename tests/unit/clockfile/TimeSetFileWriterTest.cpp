/*
 * Runs the dialog's WriteTimeSetFile against the fixture's fake clock, calendar, files and message
 * boxes. Each test starts with a fixed time and card E: selected, changes one condition, then
 * checks the returned countdown, the file's bytes and the messages shown. The countdown comes from
 * the clock conversion, so a missing selection or a failed file still returns 48, while a failed
 * conversion returns 30 and no file is tried.
 */
#include "clockfile/ClockTarget.h"
#include "tests/fakes/MainDialogFixture.h"

namespace kelvane::testing {
namespace {

const std::wstring kPath = L"E:\\TIMESET.TXT";
const std::wstring kNoDisk = L"It appears that no disk has been selected.\nPlease select the disk drive";
const std::wstring kCannotCreate =
    L"Oops. I can't create the TIMESET.TXT file...\nI suggest you format the SD card and try again.";
const std::wstring kCannotWrite =
    L"Oops. I can't write the TIMESET.TXT file...\n"
    L"There could be many reasons for this, but is there enough free space on the disk?\n"
    L"I suggest you format the SD card and try again.";

// The writer with card E: listed and selected, the clock at 1 May 2024, 12:30:10.250.
class TimeSetFile : public MainDialogFixture {
protected:
    void SetUp() override {
        // The day of the week stands between month and day: 3 is Wednesday, 1 is the first of May.
        system.clock.now = {2024, 5, 3, 1, 12, 30, 10, 250};
        AddCard(L'E');
        Open();
        list->Select(0);
    }
};

TEST_F(TimeSetFile, WritesTheNineteenBytesOfTheTargetMinuteAndReturnsTheCountdown) {
    // Longer than the 19 new bytes, so a write without truncation would leave a tail and fail the
    // comparison.
    system.files.contents[kPath] = "an older and much longer content of the file";
    // The next full minute, 12:31:00, is 49.75 seconds away; the countdown returned for it is 48.
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    EXPECT_EQ(system.files.contents[kPath], "2024-05-01 12:31:00");
    EXPECT_EQ(system.files.closes, 1);
    EXPECT_TRUE(system.files.open.empty());
    EXPECT_TRUE(system.messages.shown.empty());
}

TEST_F(TimeSetFile, ThePathIsTheRowsFirstTwoCharactersOrTheWholeShorterText) {
    list->rows[0] = L"F: (CARD)  Size of disk = 64.00 MB, Free space available = 64.00 MB";
    dialog.WriteTimeSetFile();
    // With a single character there is no colon to take, so the path becomes "G\TIMESET.TXT".
    list->rows[0] = L"G";
    dialog.WriteTimeSetFile();
    EXPECT_EQ(system.files.createdPaths, (std::vector<std::wstring>{L"F:\\TIMESET.TXT", L"G\\TIMESET.TXT"}));
}

TEST_F(TimeSetFile, NoSelectionTellsTheUserAndStillReturnsTheComputedCountdown) {
    list->Select(std::nullopt);
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kNoDisk});
    EXPECT_TRUE(system.files.createdPaths.empty());
}

TEST_F(TimeSetFile, ACardThatRefusesTheFileKeepsItsOldContent) {
    system.files.contents[kPath] = "old";
    // The refusal comes at creation, before anything is truncated, which is why "old" survives.
    system.files.refusedPaths.insert(kPath);
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kCannotCreate});
    EXPECT_EQ(system.files.contents[kPath], "old");
}

TEST_F(TimeSetFile, AFullCardLeavesTheFileAsFarAsWrittenClosedAndNotDeleted) {
    system.files.contents[kPath] = "old content";
    // Room for "2024-05", the first 7 of the 19 bytes.
    system.files.writableBytes = 7;
    // The file is closed only after the user has seen the message.
    system.messages.whileOpen = [&] { EXPECT_EQ(system.files.closes, 0); };
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kCannotWrite});
    EXPECT_EQ(system.files.contents[kPath], "2024-05");
    EXPECT_EQ(system.files.closes, 1);

    // Creation still succeeds and empties the file, but no byte fits, so an empty file remains.
    system.files.writableBytes = 0;
    dialog.WriteTimeSetFile();
    // Must come before the lookup by [], which would itself add an empty entry for a missing path.
    EXPECT_EQ(system.files.contents.count(kPath), 1U);
    EXPECT_EQ(system.files.contents[kPath], "");
}

TEST_F(TimeSetFile, AConversionFailureIsTheOnlyMessageEvenWithoutSelection) {
    list->Select(std::nullopt);
    system.calendar.failToTicks = true;
    EXPECT_EQ(dialog.WriteTimeSetFile(), 30);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{ClockFailureMessage(ClockStatus::ToFileTimeFailed)});
    EXPECT_TRUE(system.files.createdPaths.empty());

    system.calendar.failToTicks = false;
    system.calendar.failToRecord = true;
    EXPECT_EQ(dialog.WriteTimeSetFile(), 30);
    // Messages add up over both calls, so the last one belongs to this failure.
    EXPECT_EQ(system.messages.shown.back(), ClockFailureMessage(ClockStatus::ToSystemTimeFailed));
}

// A device change while a message box is open may rebuild the list; the writer has read it before.
TEST_F(TimeSetFile, TheListIsReadBeforeAnyMessageBox) {
    system.files.refusedPaths.insert(kPath);
    system.messages.whileOpen = [&] {
        RemoveDrive(L'E');
        Removed();
    };
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    // A refused attempt is recorded too, so the path shows which drive was read before the row
    // went.
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{kPath});
}

TEST_F(TimeSetFile, ChangesNoMemberOfTheDialog) {
    dialog.m_strDriveLetter = L"Z";  // not consulted: the selection alone names the drive
    const WorkflowState state = dialog.m_nState;
    dialog.WriteTimeSetFile();
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{kPath});
    EXPECT_EQ(dialog.m_strDriveLetter, L"Z");
    EXPECT_EQ(dialog.m_nState, state);
}

}  // namespace
}  // namespace kelvane::testing
