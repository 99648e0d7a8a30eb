/*
 * Checks the text DescribeDrive returns for a drive root and the too-large flag it writes through
 * its int argument. Describe sets up a fake drive under E, so each case picks the answers to the
 * volume and space queries and then reads the returned text and the fixture's tooLarge. An empty
 * optional stands for a failed query. Without a label the text is still complete, but without a
 * disk space it is empty and the flag keeps its former value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/drives/DriveDescription.h"
#include "tests/fakes/FakeSystem.h"

namespace kelvane {
namespace {

using testing::FakeDrives;
using Space = DriveQueries::Space;

constexpr std::uint64_t kLimit = 34'359'738'368ULL;  // 32 x 2^30
constexpr int kUnwritten = 7;                        // a flag value the description never writes

// Drive E: with a label (or a failing volume query) and a disk space (or a failing space query).
class DriveDescription : public ::testing::Test {
protected:
    // Replaces the entry for E at each call, so one test can describe several drives in turn. The
    // flag is not reset here, which lets a test plant a former value first.
    std::wstring Describe(std::optional<std::wstring> label, std::optional<Space> space) {
        drives.drives[L'E'] = FakeDrives::Drive{DriveQueries::kRemovable, std::move(label), space};
        return DescribeDrive(drives, L"E:\\", tooLarge);
    }

    // Gives the caller's share, the first field, the same value as the disk's free space. Cases
    // built this way cannot tell the two apart, so the test that must do so fills Space itself.
    static Space Disk(std::uint64_t total, std::uint64_t free) { return Space{free, total, free}; }

    FakeDrives drives;
    int tooLarge = kUnwritten;
};

TEST_F(DriveDescription, NoLabelGivesTwoBlanksThenSizeAndFreeSpace) {
    // 8,000,000,000 / 2^30 is 7.4506, shown as 7.45 GB. 1,000,000,000 is below 2^30, so it is
    // divided by 2^20 instead and gives 953.67 MB.
    EXPECT_EQ(Describe(L"", Disk(8'000'000'000ULL, 1'000'000'000ULL)),
              L"  Size of disk = 7.45 GB, Free space available = 953.67 MB");
    EXPECT_EQ(tooLarge, 0);
}

struct LabelCase {
    std::optional<std::wstring> label;
    const wchar_t* description;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << (c.label ? "label of " + std::to_string(c.label->size()) + " characters"
                    : std::string("failed volume query"));
}

class DescriptionLabel : public DriveDescription, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(DescriptionLabel, PrecedesTheTwoBlanks) {
    EXPECT_EQ(Describe(GetParam().label, Disk(64ULL << 20, 10ULL << 20)), GetParam().description);
}

// A failed query and an empty label give the same text, without parentheses. The label %s%d must
// come out unchanged, which fails if a label is ever used as a format string.
INSTANTIATE_TEST_SUITE_P(
    Labels, DescriptionLabel,
    ::testing::Values(
        LabelCase{std::nullopt, L"  Size of disk = 64.00 MB, Free space available = 10.00 MB"},
        LabelCase{L"", L"  Size of disk = 64.00 MB, Free space available = 10.00 MB"},
        LabelCase{L"X", L"(X)  Size of disk = 64.00 MB, Free space available = 10.00 MB"},
        LabelCase{L"CARD", L"(CARD)  Size of disk = 64.00 MB, Free space available = 10.00 MB"},
        LabelCase{L"MY CAM (2)", L"(MY CAM (2))  Size of disk = 64.00 MB, Free space available = 10.00 MB"},
        LabelCase{L"%s%d", L"(%s%d)  Size of disk = 64.00 MB, Free space available = 10.00 MB"}));

// The size text is 32.00 GB one byte below, at and one byte above the limit, so the flag has to
// come from the byte count and not from the rounded figure.
struct LimitCase {
    std::uint64_t total;
    std::uint64_t free;
    int tooLarge;
    const wchar_t* sizeText;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.total << " bytes, " << c.free << " free"; }

class DescriptionLimit : public DriveDescription, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DescriptionLimit, FlagsOnlyDisksAboveThirtyTwoGigabytes) {
    const std::wstring description = Describe(L"CAM", Disk(GetParam().total, GetParam().free));
    EXPECT_EQ(tooLarge, GetParam().tooLarge);
    EXPECT_EQ(description.substr(0, description.find(L',')),
              std::wstring(L"(CAM)  Size of disk = ") + GetParam().sizeText);
}

// The limit is strict on both sides, and the free space never moves the flag.
INSTANTIATE_TEST_SUITE_P(
    Limit, DescriptionLimit,
    ::testing::Values(LimitCase{kLimit - 1, kLimit - 1, 0, L"32.00 GB"},
                      LimitCase{kLimit, 0, 0, L"32.00 GB"},
                      LimitCase{kLimit, kLimit, 0, L"32.00 GB"},
                      LimitCase{kLimit, kLimit + 1, 0, L"32.00 GB"},
                      LimitCase{kLimit + 1, 0, 1, L"32.00 GB"},
                      LimitCase{kLimit + 1, 1, 1, L"32.00 GB"},
                      LimitCase{kLimit + 1, kLimit + 1, 1, L"32.00 GB"},
                      LimitCase{0, 0, 0, L"0 Bytes"},
                      LimitCase{64ULL << 30, 5, 1, L"64.00 GB"},
                      LimitCase{~0ULL, 0, 1, L"16777216.00 TB"}));

TEST_F(DriveDescription, FlagIsWrittenOverAFormerValue) {
    tooLarge = 1;
    Describe(L"", Disk(kLimit, 0));
    EXPECT_EQ(tooLarge, 0);
}

TEST_F(DriveDescription, ShowsTheDisksFreeSpaceNotWhatTheCallerMayUse) {
    const std::wstring description = Describe(L"", Space{1024, 2ULL << 30, 1ULL << 30});
    EXPECT_EQ(description, L"  Size of disk = 2.00 GB, Free space available = 1.00 GB");
}

TEST_F(DriveDescription, FailedSpaceQueryGivesNothingAndLeavesTheFlag) {
    for (const auto& label : {std::optional<std::wstring>{L"CARD"}, std::optional<std::wstring>{L""},
                              std::optional<std::wstring>{}}) {
        for (const int before : {0, 1, kUnwritten}) {
            tooLarge = before;
            EXPECT_EQ(Describe(label, std::nullopt), L"");
            EXPECT_EQ(tooLarge, before);
        }
    }
}

TEST_F(DriveDescription, QueriesTheRootPathItIsGiven) {
    drives.drives[L'Q'] = FakeDrives::Drive{};
    DescribeDrive(drives, L"Q:\\", tooLarge);
    // The exact record fixes the order, volume before space, and shows that the drive's type is
    // not asked for here.
    EXPECT_EQ(drives.queried, (std::vector<std::wstring>{L"volume Q:\\", L"space Q:\\"}));
}

}  // namespace
}  // namespace kelvane
