#include <gtest/gtest.h>

#include <string>

#include "core/drives/DriveDescription.h"
#include "windows/drives/LetterDrives.h"
#include "windows/drives/LetterRows.h"
#include "tests/fakes/FakeSystem.h"

namespace kelvane {
namespace {

struct RowCase {
    const wchar_t* row;
    const wchar_t* letter;
    const wchar_t* path;
};

class DriveRowRule : public ::testing::TestWithParam<RowCase> {};

TEST_P(DriveRowRule, TheLetterIsTheRowsStartAndTheFileGoesToItsRoot) {
    EXPECT_EQ(DriveLetterOfRow(GetParam().row), GetParam().letter);
    EXPECT_EQ(TimeSetPathOnLetter(DriveLetterOfRow(GetParam().row)), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DriveRowRule,
    ::testing::Values(RowCase{L"E: (CARD)  Size of disk = 64.00 MB, Free space available = 64.00 MB", L"E",
                              L"E:\\TIMESET.TXT"},
                      RowCase{L"F:   Size of disk = 1.00 GB, Free space available = 0 Bytes", L"F", L"F:\\TIMESET.TXT"},
                      RowCase{L"G", L"G", L"G:\\TIMESET.TXT"}));

TEST(DriveRow, IsTheDriveABlankAndTheDescription) {
    EXPECT_EQ(DriveRowText(L"E:", L"(CARD)  Size of disk = 64.00 MB"), L"E: (CARD)  Size of disk = 64.00 MB");
    EXPECT_EQ(DriveRowText(L"E:", L""), L"E: ");
}

TEST(LetterDrives, EachRowIsKeyedByItsLetterWhoseRootTakesTheFile) {
    testing::FakeDrives queries;
    queries.drives[L'E'].label = L"CARD";
    queries.drives[L'K'].label = std::wstring{};
    LetterDrives drives(queries);

    const std::vector<DriveRow> rows = drives.ScanRows();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].key, L"E");
    EXPECT_TRUE(rows[0].text.starts_with(L"E: (CARD)  Size of disk = ")) << rows[0].text;
    EXPECT_EQ(rows[1].key, L"K");
    EXPECT_EQ(drives.TimeSetPath(rows[1].key), L"K:\\TIMESET.TXT");
}

}  // namespace
}  // namespace kelvane
