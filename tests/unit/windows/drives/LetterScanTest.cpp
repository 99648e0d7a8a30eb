/*
 * Checks which drive letters a scan turns into rows, and which queries it makes to decide. The
 * fake drives log each query as text ending in the drive's root, and a test can override their
 * letter mask, so both the rows and the log are compared. A letter passes through the mask, its
 * type, its volume and its space in that order. One dropped at the mask or the type is asked
 * nothing further.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windows/drives/LetterScan.h"
#include "tests/fakes/FakeSystem.h"

namespace kelvane {
namespace {

using testing::FakeDrives;
using Space = DriveQueries::Space;

constexpr std::uint64_t kLimit = 34'359'738'368ULL;  // 32 x 2^30
constexpr unsigned kFixed = 3;

// Bit 0 is A, so E gives 0x10 and Z gives 0x02000000, bit 25. Only capital letters from A to Z
// fit.
constexpr std::uint32_t Bit(wchar_t letter) { return std::uint32_t{1} << (letter - L'A'); }

// A 64 MB card with 64 MB free, as the fake gives it by default.
const std::wstring kCardOf64Mb = L"  Size of disk = 64.00 MB, Free space available = 64.00 MB";

class DriveScan : public ::testing::Test {
protected:
    // Returns the fake's own entry, so a test can go on to set its label or space. The drive is
    // removable unless the test says otherwise.
    FakeDrives::Drive& Add(wchar_t letter, unsigned type = DriveQueries::kRemovable) {
        FakeDrives::Drive& drive = drives.drives[letter];
        drive.type = type;
        return drive;
    }

    // Whether any query named the root of this letter.
    bool WasQueried(wchar_t letter) const {
        // The braces list three characters, so E gives "E:\", and a query such as "type E:\"
        // matches by its end. The size is compared first because the unsigned subtraction would
        // wrap round for a query shorter than the root.
        const std::wstring root = std::wstring{letter, L':', L'\\'};
        return std::any_of(drives.queried.begin(), drives.queried.end(), [&](const std::wstring& q) {
            return q.size() >= root.size() && q.compare(q.size() - root.size(), root.size(), root) == 0;
        });
    }

    std::vector<std::wstring> Scan() { return ScanDriveRows(drives); }

    FakeDrives drives;
};

TEST_F(DriveScan, ListsEachQualifyingDriveAsLetterColonBlankDescription) {
    Add(L'E').label = L"CARD";
    Add(L'G');
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"E: (CARD)" + kCardOf64Mb, L"G: " + kCardOf64Mb}));
}

TEST_F(DriveScan, RowsFollowTheLetterOrder) {
    // The letters are added out of order, each labelled with itself, so the first seven characters
    // of a row show both its place and its label.
    for (const wchar_t letter : {L'Z', L'C', L'M', L'D'}) Add(letter).label = std::wstring(1, letter);
    const std::vector<std::wstring> rows = Scan();
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].substr(0, 7), L"C: (C) ");
    EXPECT_EQ(rows[1].substr(0, 7), L"D: (D) ");
    EXPECT_EQ(rows[2].substr(0, 7), L"M: (M) ");
    EXPECT_EQ(rows[3].substr(0, 7), L"Z: (Z) ");
}

TEST_F(DriveScan, NeverQueriesTheFloppyLetters) {
    Add(L'A');
    Add(L'B');
    Add(L'F');
    // The mask reports A and B as present, so only the scan's own rule can leave them out.
    drives.maskOverride = Bit(L'A') | Bit(L'B') | Bit(L'F');

    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"F: " + kCardOf64Mb}));
    EXPECT_FALSE(WasQueried(L'A'));
    EXPECT_FALSE(WasQueried(L'B'));
}

TEST_F(DriveScan, LettersClearInTheMaskAreNotQueriedAtAll) {
    Add(L'E');
    Add(L'F');
    Add(L'H');
    drives.maskOverride = Bit(L'E') | Bit(L'H');
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"E: " + kCardOf64Mb, L"H: " + kCardOf64Mb}));
    EXPECT_FALSE(WasQueried(L'F'));
}

// A fixed or network drive is never asked for its volume or space: such a query can be slow.
TEST_F(DriveScan, OnlyRemovableDrivesAreAskedForVolumeAndSpace) {
    Add(L'E');
    Add(L'K', kFixed);
    Scan();
    // Queries end in the root they ask about, so this counts every kind of query made of K.
    const auto askedOfK = std::count_if(drives.queried.begin(), drives.queried.end(),
                                        [](const std::wstring& q) { return q.ends_with(L"K:\\"); });
    EXPECT_EQ(askedOfK, 1);  // its type alone
    EXPECT_EQ(drives.maskQueries, 1);
}

TEST_F(DriveScan, ASetBitWithoutADriveIsQueriedOnlyForItsType) {
    drives.maskOverride = Bit(L'J');
    EXPECT_TRUE(Scan().empty());
    EXPECT_EQ(drives.queried, (std::vector<std::wstring>{L"type J:\\"}));
}

class DriveScanType : public DriveScan, public ::testing::WithParamInterface<unsigned> {};

// Unknown, no root directory, fixed, remote, optical, RAM disk: none is the camera's card,
// however small, and none is asked for its volume or space.
TEST_P(DriveScanType, LeavesOutDrivesThatAreNotRemovable) {
    // The size is far below the limit, so the type alone can be what keeps the drive out.
    Add(L'E', GetParam()).space = Space{1024, 1024, 1024};
    EXPECT_TRUE(Scan().empty());
    EXPECT_EQ(drives.queried, (std::vector<std::wstring>{L"type E:\\"}));
}

// The gap at 2 is the removable type in the Windows numbering. 7 lies past the last type Windows
// names, the RAM disk at 6.
INSTANTIATE_TEST_SUITE_P(OtherTypes, DriveScanType, ::testing::Values(0U, 1U, 3U, 4U, 5U, 6U, 7U));

struct SpaceCase {
    const char* what;
    std::optional<Space> space;
    bool listed;
};

// GoogleTest calls this to show the parameter, so a failure names its case instead of dumping the
// struct's bytes.
void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.what; }

class DriveScanSpace : public DriveScan, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(DriveScanSpace, ListsOnlyCardsWhoseSizeIsReadAndWithinTheLimit) {
    Add(L'E').space = GetParam().space;
    // F always qualifies, so there is a last row to read even when E is dropped, and it shows that
    // E's result does not end the scan.
    Add(L'F');
    const std::vector<std::wstring> rows = Scan();
    const bool listed = std::any_of(rows.begin(), rows.end(),
                                    [](const std::wstring& row) { return row[0] == L'E'; });
    EXPECT_EQ(listed, GetParam().listed);
    EXPECT_EQ(rows.back(), L"F: " + kCardOf64Mb);
}

// The second number is the size that decides: 34,359,738,368 is listed and one byte more is not.
// Free space has no say, as the case with more than the limit free is still listed. A size read as
// 0 is listed too, unlike a query that fails.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DriveScanSpace,
    ::testing::Values(SpaceCase{"space query fails", std::nullopt, false},
                      SpaceCase{"exactly 32 GB", Space{0, kLimit, 0}, true},
                      SpaceCase{"one byte over 32 GB", Space{0, kLimit + 1, 0}, false},
                      SpaceCase{"over 32 GB, nothing free", Space{0, 1ULL << 40, 0}, false},
                      SpaceCase{"small, more free than its size", Space{0, 1024, kLimit + 1}, true},
                      SpaceCase{"empty disk", Space{0, 0, 0}, true}));

TEST_F(DriveScan, ATooLargeDriveDoesNotHideTheNextOne) {
    Add(L'E').space = Space{0, kLimit + 1, 0};
    Add(L'F');
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"F: " + kCardOf64Mb}));
}

// Without a label the bracketed part is missing. The blank after the colon then meets the two that
// open the size text, which makes three.
TEST_F(DriveScan, FailedVolumeQueryStillListsTheDriveWithThreeBlanks) {
    Add(L'E').label = std::nullopt;
    const std::vector<std::wstring> rows = Scan();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0], L"E:   Size of disk = 64.00 MB, Free space available = 64.00 MB");
}

TEST_F(DriveScan, MaskZeroGivesNoRowsAndNoQueries) {
    Add(L'E');
    drives.maskOverride = 0;
    EXPECT_TRUE(Scan().empty());
    EXPECT_TRUE(drives.queried.empty());
    EXPECT_EQ(drives.maskQueries, 1);
}

TEST_F(DriveScan, BitsAboveZAreIgnored) {
    Add(L'Z');
    // 0xFC000000 sets bits 26 to 31, just above Z's bit 25.
    drives.maskOverride = 0xFC000000U | Bit(L'Z');
    EXPECT_EQ(Scan(), (std::vector<std::wstring>{L"Z: " + kCardOf64Mb}));
    EXPECT_EQ(drives.queried, (std::vector<std::wstring>{L"type Z:\\", L"volume Z:\\", L"space Z:\\"}));

    // The log grows from scan to scan, so it is emptied for the second one to be judged alone.
    drives.queried.clear();
    drives.maskOverride = 0xFC000000U;
    EXPECT_TRUE(Scan().empty());
    EXPECT_TRUE(drives.queried.empty());
}

TEST_F(DriveScan, EveryLetterFromCToZCanBeListed) {
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) Add(letter);
    const std::vector<std::wstring> rows = Scan();
    // All 26 letters are present and A and B are skipped, which leaves 24: row 0 is C and row 23
    // is Z.
    ASSERT_EQ(rows.size(), 24U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto letter = static_cast<wchar_t>(L'C' + i);
        EXPECT_EQ(rows[i], std::wstring(1, letter) + L": " + kCardOf64Mb);
    }
}

}  // namespace
}  // namespace kelvane
