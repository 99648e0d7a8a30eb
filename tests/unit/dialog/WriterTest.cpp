/*
 * Checks the step that writes the clock file for the selected card: which path it creates, what it
 * writes, which message it shows and which countdown it returns. The countdown comes back even
 * when no file could be written, so message and return value are checked side by side. Fakes for
 * clock, calendar, files and messages let each failure be set off alone.
 */
#include "clockfile/ClockTarget.h"
#include "tests/fakes/MainDialogFixture.h"

namespace kelvane::testing {
namespace {

const std::wstring kPath = L"E:\\TIMESET.TXT";
const std::wstring kNoDisk = L"It appears that no disk has been selected.\nPlease select the disk drive";
const std::wstring kCannotCreate =
    L"Oops. I can't create the TIMESET.TXT file...\nI suggest you format the SD card and try again.";

// The dialog's writer with card E: listed and selected, the clock at 1 May 2024, 12:30:10.250.
class Writer : public MainDialogFixture {
protected:
    void SetUp() override {
        system.clock.now = At(2024, 5, 1, 12, 30, 10, 250);
        AddCard(L'E');
        Open();
        list->Select(0);
    }
};

TEST_F(Writer, WritesTheSelectedCardsFileAndReturnsTheCountdown) {
    // The file names 12:31:00, which is 49.75 seconds after the fixture's clock time, and the
    // countdown returned for it is 48.
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    EXPECT_EQ(system.files.contents[kPath], "2024-05-01 12:31:00");
    EXPECT_TRUE(system.messages.shown.empty());
}

TEST_F(Writer, ThePathComesFromTheSelectedRow) {
    AddCard(L'G');
    Arrive();
    // The arrival rebuilt the list and dropped the selection made in SetUp, so a row must be
    // selected again. G is row 1, after E.
    list->Select(1);
    dialog.WriteTimeSetFile();
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{L"G:\\TIMESET.TXT"});
}

TEST_F(Writer, NoSelectionTellsTheUserAndStillReturnsTheComputedCountdown) {
    list->Select(std::nullopt);
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kNoDisk});
    EXPECT_TRUE(system.files.createdPaths.empty());
}

TEST_F(Writer, AClockFailureIsTheOnlyMessageEvenWithoutSelection) {
    list->Select(std::nullopt);
    system.calendar.failToTicks = true;
    // When the calendar conversion fails there is no computed countdown, and 30 is returned
    // instead. The clock is dealt with before the selection, so the missing selection brings no
    // second message.
    EXPECT_EQ(dialog.WriteTimeSetFile(), 30);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{ClockFailureMessage(ClockStatus::ToFileTimeFailed)});

    system.calendar.failToTicks = false;
    system.calendar.failToRecord = true;
    EXPECT_EQ(dialog.WriteTimeSetFile(), 30);
    // The first failure's message is still in the list, so the newest is taken from its end.
    EXPECT_EQ(system.messages.shown.back(), ClockFailureMessage(ClockStatus::ToSystemTimeFailed));
    EXPECT_TRUE(system.files.createdPaths.empty());
}

// A device change while a message box is open may rebuild the list; the writer has read it before.
TEST_F(Writer, TheListIsReadBeforeAnyMessageBox) {
    system.files.refusedPaths.insert(kPath);
    system.messages.whileOpen = [&] {
        RemoveDrive(L'E');
        Removed();
    };
    EXPECT_EQ(dialog.WriteTimeSetFile(), 48);
    EXPECT_EQ(system.messages.shown, std::vector<std::wstring>{kCannotCreate});
    // The refused attempt is recorded too, which shows that the path was E's although E vanished
    // while the box was open.
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{kPath});
}

TEST_F(Writer, TheSelectionAloneNamesTheDrive) {
    ClickRow(0);
    AddCard(L'G');
    Arrive();  // forgets the remembered E
    list->Select(1);
    dialog.WriteTimeSetFile();
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{L"G:\\TIMESET.TXT"});
}

}  // namespace
}  // namespace kelvane::testing
