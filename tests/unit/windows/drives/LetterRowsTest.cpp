/*
 * Checks the text of a drive's row and the way back from it to a letter and a file path. The
 * parameterised cases cut the letter from a literal row and build the path from that letter. The
 * scans over fake drives take the path from each row's key instead, once in a right-to-left
 * translation.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/drives/DriveDescription.h"
#include "core/texts/CompiledCatalogue.h"
#include "core/texts/EmbeddedTranslation.h"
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

// A row with a label, one without, and a bare "G": the letter is found even with no colon or
// description after it.
INSTANTIATE_TEST_SUITE_P(
    Rows, DriveRowRule,
    ::testing::Values(RowCase{L"E: (CARD)  Size of disk = 64.00 MB, Free space available = 64.00 MB", L"E",
                              L"E:\\TIMESET.TXT"},
                      RowCase{L"F:   Size of disk = 1.00 GB, Free space available = 0 Bytes", L"F", L"F:\\TIMESET.TXT"},
                      RowCase{L"G", L"G", L"G:\\TIMESET.TXT"}));

// The blank stays when the description is empty, so "E:" gives "E: " with a trailing blank.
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

// In a right-to-left language the row's Latin parts, the letter and each size, keep their own
// order inside the line; the row still starts with its letter, whose root takes the same file.
TEST(LetterDrives, ARightToLeftRowMarksItsLatinPartsAndKeepsItsLetterAndFile) {
    const CompiledCatalogue catalogue = CompiledCatalogues();
    const EmbeddedTranslation arabic(catalogue.msgids, *FindCompiledLanguage(catalogue, "ar"));
    UseTranslation(&arabic);
    testing::FakeDrives queries;
    queries.drives[L'E'].label = L"CARD";
    LetterDrives drives(queries);
    const std::vector<DriveRow> rows = drives.ScanRows();
    // The translation is a local object, so it is uninstalled right after the scan. The ASSERT
    // below can leave the test early, and the installed pointer would then outlive its object.
    UseTranslation(nullptr);

    ASSERT_EQ(rows.size(), 1U);
    // The mark U+200E stands after the colon and on both sides of each size. None comes before the
    // letter, so the row's first character is still E.
    EXPECT_EQ(rows[0].text, L"E:\u200E (CARD)  \u062D\u062C\u0645 \u0627\u0644\u0642\u0631\u0635 = "
                            L"\u200E64.00 MB\u200E\u060C \u0627\u0644\u0645\u0633\u0627\u062D\u0629 "
                            L"\u0627\u0644\u062D\u0631\u0629 = \u200E64.00 MB\u200E");
    EXPECT_EQ(rows[0].key, L"E");
    EXPECT_EQ(DriveLetterOfRow(rows[0].text), L"E");
    EXPECT_EQ(drives.TimeSetPath(rows[0].key), L"E:\\TIMESET.TXT");
}

}  // namespace
}  // namespace kelvane
