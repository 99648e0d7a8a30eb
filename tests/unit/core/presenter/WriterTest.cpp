/*
 * Follows Write from the selected row to the file on the card, the start of the countdown, or the
 * message after a failure. Failures are switched on in the fake files and calendar before Write is
 * called. The view runs whileOpen while a message box is up, or with holdMessages keeps the box
 * open until CloseMessage, so drives can change behind a message.
 */
#include <functional>
#include <ostream>

#include "core/clockfile/ClockTarget.h"
#include "tests/fakes/PresenterFixture.h"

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
const std::wstring kToFileTimeFailed =
    L"There is a problem! I couldn't convert SystemTime to FileTime.\n"
    L"Your operating system may not be compatible.\n"
    L"The date and time will not be set...";
const std::wstring kToSystemTimeFailed =
    L"There is a problem! I couldn't convert FileTime to SystemTime.\n"
    L"Your operating system may not be compatible.\n"
    L"The date and time will not be set...";

// Card E: listed and selected, the clock at 1 May 2024, 12:30:10.250.
class Writer : public PresenterFixture {
protected:
    void SetUp() override {
        system.clock.now = At(2024, 5, 1, 12, 30, 10, 250);
        AddCard(L'E');
        Open();
        ClickRow(0);
    }
};

TEST_F(Writer, WritesTheSelectedCardsFileAndStartsTheCountdown) {
    presenter.Write();
    EXPECT_EQ(system.files.contents[kPath], "2024-05-01 12:31:00");
    EXPECT_TRUE(view.messages.empty());
    // The file gets the next full minute. From 12:30:10.250 to 12:31:00 there are 49.75 seconds,
    // and the first number shown is 48: the whole seconds left, less one.
    EXPECT_EQ(view.countdown, L"48");
    EXPECT_TRUE(TimerRunning());
}

TEST_F(Writer, ThePathComesFromTheSelectedRowAlone) {
    AddCard(L'G');
    DeviceChange();  // forgets the remembered E
    // Rows are in letter order, so E is row 0 and G is row 1.
    ClickRow(1);
    presenter.Write();
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{L"G:\\TIMESET.TXT"});
}

TEST_F(Writer, NoSelectionTellsTheUserAndTouchesNoFile) {
    // Only the view loses its selection. The presenter is not told and still accepts Write, which
    // is how the message can be reached; after a click that clears the selection, Write would do
    // nothing.
    view.selected.reset();
    presenter.Write();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kNoDisk});
    EXPECT_TRUE(system.files.createdPaths.empty());
}

TEST_F(Writer, AClockFailureIsTheOnlyMessageEvenWithoutSelection) {
    view.selected.reset();
    // Two things are wrong at once, and only the clock message appears, so the time is converted
    // before the missing selection is reported.
    system.calendar.failToTicks = true;
    presenter.Write();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kToFileTimeFailed});

    system.calendar.failToTicks = false;
    system.calendar.failToRecord = true;
    // Selecting the row again brings the presenter back to the step where Write is accepted; then
    // the view's selection is dropped once more.
    ClickRow(0);
    view.selected.reset();
    presenter.Write();
    EXPECT_EQ(view.messages.back(), kToSystemTimeFailed);
    EXPECT_TRUE(system.files.createdPaths.empty());
}

// A device change while a message box is open rebuilds the list; the writer has read it before.
TEST_F(Writer, TheListIsReadBeforeAnyMessageBox) {
    system.files.refusedPaths.insert(kPath);
    view.whileOpen = [&] {
        RemoveDrive(L'E');
        DeviceChange();
    };
    presenter.Write();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kCannotCreate});
    // A refused path is recorded too, so the single entry shows one attempt, made with the path
    // read before the list changed.
    EXPECT_EQ(system.files.createdPaths, std::vector<std::wstring>{kPath});
}

// One way for Write to fail: prepare switches the fault on in the fake system, and message is the
// text the user must then see.
struct FailedWrite {
    const char* name;
    std::function<void(FakeSystem&)> prepare;
    std::wstring message;

    // GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const FailedWrite& c, std::ostream* os) { *os << c.name; }
};

class AfterAFailedWrite : public Writer, public ::testing::WithParamInterface<FailedWrite> {};

// At the end of a countdown the user is told that the camera is set: only a written file may
// lead there. Behind the message the window is back at step 2, and a mended card can be written.
TEST_P(AfterAFailedWrite, NoCountdownStartsAndTheCardCanBeWrittenAgain) {
    GetParam().prepare(system);
    view.whileOpen = [&] {
        // The step is already Countdown while the message is open, but the timer waits for the
        // file to be written.
        EXPECT_EQ(view.ShownStep(), WorkflowState::Countdown);
        EXPECT_FALSE(TimerRunning());
    };
    presenter.Write();
    EXPECT_EQ(view.messages, std::vector<std::wstring>{GetParam().message});
    EXPECT_FALSE(TimerRunning());
    // TimerRunning only tells the present state; the count also rules out a timer that started and
    // was stopped again.
    EXPECT_EQ(view.timerStarts, 0);
    EXPECT_EQ(view.ShownStep(), WorkflowState::DriveSelected);
    EXPECT_TRUE(view.look.step2Bold);
    EXPECT_TRUE(view.look.writeEnabled);
    EXPECT_FALSE(view.BoxVisible());
    EXPECT_EQ(view.seconds, L"You have 60 seconds to do this.");

    // Fresh fake files drop the faults and the recorded contents together, so the text checked
    // below can only come from the second Write. The calendar's faults lie elsewhere and are
    // cleared separately.
    system.files = {};
    system.calendar.failToTicks = system.calendar.failToRecord = false;
    system.clock.now = At(2024, 5, 1, 12, 30, 20, 0);
    presenter.Write();
    EXPECT_EQ(system.files.contents[kPath], "2024-05-01 12:31:00");
    // 40 seconds remain at 12:30:20.000, so the number starts at 39.
    EXPECT_EQ(view.countdown, L"39");
    EXPECT_TRUE(TimerRunning());
}

// A full card and a failed flush share one message, since a file that cannot be flushed counts as
// not written. The last argument names each test after its case; GoogleTest needs these names to
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Failures, AfterAFailedWrite,
    ::testing::Values(
        FailedWrite{"CannotCreate", [](FakeSystem& s) { s.files.refusedPaths.insert(kPath); }, kCannotCreate},
        FailedWrite{"CardFull", [](FakeSystem& s) { s.files.writableBytes = 0; }, kCannotWrite},
        FailedWrite{"FlushFails", [](FakeSystem& s) { s.files.failFlush = true; }, kCannotWrite},
        FailedWrite{"ClockToTicks", [](FakeSystem& s) { s.calendar.failToTicks = true; },
                    kToFileTimeFailed},
        FailedWrite{"ClockToRecord", [](FakeSystem& s) { s.calendar.failToRecord = true; },
                    kToSystemTimeFailed}),
    [](const ::testing::TestParamInfo<FailedWrite>& info) { return std::string(info.param.name); });

// As on Linux, the message waits for the user while the window goes on: the card goes and
// comes back meanwhile, and still nothing counts down and no closing message ever comes.
TEST_F(Writer, AMessageHeldOpenWhileTheCardComesAndGoesLeadsToNoCountdown) {
    view.holdMessages = true;
    system.files.writableBytes = 0;
    presenter.Write();
    RemoveDrive(L'E');
    DeviceChange();
    // Write has returned with the message still open and the step still Countdown, so the card's
    // going counts as the camera being switched off.
    EXPECT_EQ(view.ShownStep(), WorkflowState::Disconnected);
    AddCard(L'E');
    DeviceChange();
    view.CloseMessage();
    // The card is listed again, but the rescan forgot the selection, so closing the message leads
    // to step 1 and not back to step 2.
    EXPECT_EQ(view.ShownStep(), WorkflowState::SelectDrive);
    EXPECT_FALSE(view.look.writeEnabled);
    EXPECT_FALSE(TimerRunning());
    EXPECT_FALSE(view.BoxVisible());
    EXPECT_EQ(view.messages, std::vector<std::wstring>{kCannotWrite});
}

TEST_F(Writer, TheCardGoneBehindTheMessageLeavesTheHint) {
    system.files.refusedPaths.insert(kPath);
    view.whileOpen = [&] {
        RemoveDrive(L'E');
        DeviceChange();
    };
    presenter.Write();
    // Once the message closes, the failed write ends in NoCamera with the hint, not in
    // Disconnected, where a countdown would be expected.
    EXPECT_EQ(view.ShownStep(), WorkflowState::NoCamera);
    EXPECT_EQ(view.rows, std::vector<std::wstring>{kHintRow});
    EXPECT_FALSE(TimerRunning());
}

}  // namespace
}  // namespace kelvane::testing
