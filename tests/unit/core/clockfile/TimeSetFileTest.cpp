/*
 * Checks that the target's line reaches the file as exact bytes, and that each way of failing
 * gives its own outcome and message. The fixture holds a valid target and an in-memory set of
 * files; a test first arranges the faults it wants on these and then calls Write. What counts as
 * success is strict: the bytes must be written, flushed and closed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/clockfile/CivilCalendar.h"
#include "core/clockfile/TimeSetFile.h"
#include "core/texts/Messages.h"
#include "tests/fakes/FakeSystem.h"

namespace kelvane {
namespace {

using testing::At;

const std::wstring kPath = L"E:\\TIMESET.TXT";

class TimeSetFile : public ::testing::Test {
protected:
    // The call reads the fixture's current target and files, so a test may replace either before
    // calling. Passing std::nullopt stands for no selected drive.
    TimeSetOutcome Write(const std::optional<std::wstring>& path = kPath) { return WriteTimeSet(files, target, path); }

    // From 12:30:10.250 the target is 12:31:00, the line the tests below expect. GoogleTest builds
    // a new fixture for each test, so changes to it do not carry over.
    ClockTarget target = ComputeClockTarget(At(2024, 5, 1, 12, 30, 10, 250), CivilCalendar{});
    testing::FakeFiles files;
};

TEST_F(TimeSetFile, WritesTheNineteenBytesFlushedAndClosed) {
    // The old content is longer than the new line, so any part of it left behind would show in the
    // comparison.
    files.contents[kPath] = "an older and much longer content of the file";
    EXPECT_EQ(Write(), TimeSetOutcome::Written);
    EXPECT_EQ(files.contents[kPath], "2024-05-01 12:31:00");
    EXPECT_EQ(files.flushes, 1);
    EXPECT_EQ(files.closes, 1);
    EXPECT_TRUE(files.open.empty());
}

TEST_F(TimeSetFile, NothingIsTouchedWithoutATargetOrASelectedDrive) {
    EXPECT_EQ(Write(std::nullopt), TimeSetOutcome::NoDiskSelected);
    target = ComputeClockTarget(At(2024, 2, 30, 12, 0, 0), CivilCalendar{});  // no such day
    EXPECT_EQ(Write(), TimeSetOutcome::ClockFailed);
    // Both refusals have to come before the file is created, since creating it could already
    // destroy an existing one.
    EXPECT_TRUE(files.createdPaths.empty());
}

TEST_F(TimeSetFile, ACardThatRefusesTheFileCannotCreate) {
    files.refusedPaths.insert(kPath);
    EXPECT_EQ(Write(), TimeSetOutcome::CannotCreate);
}

struct FailureCase {
    const char* name;
    // An empty optional sets no limit, which is different from 0, where not a single byte fits.
    std::optional<std::size_t> writableBytes;
    bool failFlush;
    bool failClose;
    const char* left;  // what stays in the file
};

// Inherits the fixture's members and Write, and adds only the parameter.
class TimeSetFileFailure : public TimeSetFile, public ::testing::WithParamInterface<FailureCase> {};

// The user switches the camera off seconds later: bytes that never reached the card are a failure.
TEST_P(TimeSetFileFailure, CannotWriteAndTheFileIsClosed) {
    files.writableBytes = GetParam().writableBytes;
    files.failFlush = GetParam().failFlush;
    files.failClose = GetParam().failClose;
    EXPECT_EQ(Write(), TimeSetOutcome::CannotWrite);
    // What was written before the fault stays in the file: with room for seven bytes that is
    // "2024-05". The outcome alone tells the caller that it is not usable.
    EXPECT_EQ(files.contents[kPath], GetParam().left);
    EXPECT_EQ(files.closes, 1);
}

// The last argument names each test after its row, so the names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cards, TimeSetFileFailure,
    ::testing::Values(FailureCase{"FullCard", 0, false, false, ""},
                      FailureCase{"CardFullAfterSevenBytes", 7, false, false, "2024-05"},
                      FailureCase{"FlushFails", std::nullopt, true, false, "2024-05-01 12:31:00"},
                      FailureCase{"CloseFails", std::nullopt, false, true, "2024-05-01 12:31:00"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(TimeSetFile, ALineTheCodePageCannotCarryIsNeverWrittenAsASuccess) {
    files.contents[kPath] = "old";
    // The second text has 16 bytes for a line of 19 characters, so a conversion that loses
    // characters is noticed by its length.
    for (const std::string converted : {"", "2024-05-01 12:31"}) {
        files.conversion = converted;
        EXPECT_EQ(Write(), TimeSetOutcome::CannotWrite) << converted;
    }
    // The conversion is judged before the file is created, which is why the old content survives.
    EXPECT_TRUE(files.createdPaths.empty());
    EXPECT_EQ(files.contents[kPath], "old");
}

TEST_F(TimeSetFile, EachOutcomeTellsTheUserItsMessage) {
    EXPECT_EQ(TimeSetMessage(TimeSetOutcome::Written, target), L"");
    EXPECT_EQ(TimeSetMessage(TimeSetOutcome::NoDiskSelected, target),
              L"It appears that no disk has been selected.\nPlease select the disk drive");
    EXPECT_EQ(TimeSetMessage(TimeSetOutcome::CannotCreate, target),
              L"Oops. I can't create the TIMESET.TXT file...\nI suggest you format the SD card and try again.");
    EXPECT_EQ(TimeSetMessage(TimeSetOutcome::CannotWrite, target),
              L"Oops. I can't write the TIMESET.TXT file...\n"
              L"There could be many reasons for this, but is there enough free space on the disk?\n"
              L"I suggest you format the SD card and try again.");
    // The message for ClockFailed depends on the status inside the target, so it needs one that
    // really failed; the fixture's own target is valid.
    const ClockTarget failed = ComputeClockTarget(At(2024, 2, 30, 12, 0, 0), CivilCalendar{});
    EXPECT_EQ(TimeSetMessage(TimeSetOutcome::ClockFailed, failed),
              L"There is a problem! I couldn't convert SystemTime to FileTime.\n"
              L"Your operating system may not be compatible.\n"
              L"The date and time will not be set...");
}

}  // namespace
}  // namespace kelvane
