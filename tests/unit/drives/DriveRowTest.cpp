/*
 * Checks how a list row is put together from drive and description, and how the drive letter and
 * the file path are later cut back out of its text.
 */
#include <gtest/gtest.h>

#include <string>

#include "drives/DriveRow.h"

namespace kelvane {
namespace {

struct RowCase {
    const wchar_t* row;
    const wchar_t* letter;
    const wchar_t* path;
};

class DriveRowRule : public ::testing::TestWithParam<RowCase> {};

TEST_P(DriveRowRule, LetterAndFilePathComeFromTheRowsStart) {
    EXPECT_EQ(DriveLetterOfRow(GetParam().row), GetParam().letter);
    EXPECT_EQ(TimeSetPathOfRow(GetParam().row), GetParam().path);
}

// The path takes up to two characters from the row and adds the file name. A lone "G" therefore
// gives no colon, and an empty row gives a path without a drive.
INSTANTIATE_TEST_SUITE_P(
    Rows, DriveRowRule,
    ::testing::Values(RowCase{L"E: (CARD)  Size of disk = 64.00 MB, Free space available = 64.00 MB", L"E",
                              L"E:\\TIMESET.TXT"},
                      RowCase{L"F:   Size of disk = 1.00 GB, Free space available = 0 Bytes", L"F", L"F:\\TIMESET.TXT"},
                      RowCase{L"G", L"G", L"G\\TIMESET.TXT"},
                      RowCase{L"", L"", L"\\TIMESET.TXT"}));

TEST(DriveRow, IsTheDriveABlankAndTheDescription) {
    EXPECT_EQ(DriveRowText(L"E:", L"(CARD)  Size of disk = 64.00 MB"), L"E: (CARD)  Size of disk = 64.00 MB");
    EXPECT_EQ(DriveRowText(L"E:", L""), L"E: ");
}

}  // namespace
}  // namespace kelvane
