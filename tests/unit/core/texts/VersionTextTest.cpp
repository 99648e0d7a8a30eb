/*
 * Checks the way from a four-part version number to the line the user reads. Parameterised cases
 * call FormatVersionText directly, while the other tests go through ReadVersionInfo with fake
 * resources that count the reads and can report that no version is there. InsertVersionText then
 * puts the finished line in place of the $ of a template.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/texts/VersionText.h"
#include "tests/fakes/FakeSystem.h"
#include "windows/dialog/VersionInfo.h"

namespace kelvane {
namespace {

struct PartsCase {
    VersionParts parts;
    const wchar_t* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PartsCase.
void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.parts[0] << '.' << c.parts[1] << '.' << c.parts[2] << '.' << c.parts[3];
}

class VersionTextParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(VersionTextParts, PrintsEachPartInDecimal) {
    // Parts above 32767 must print as unsigned numbers: taken as a signed 16-bit value, 32768
    // would read -32768.
    EXPECT_EQ(FormatVersionText(GetParam().parts), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTextParts,
    ::testing::Values(PartsCase{{1, 0, 0, 1}, L"Version: 1.0.0.1"},
                      PartsCase{{65535, 65535, 65535, 65535}, L"Version: 65535.65535.65535.65535"},
                      PartsCase{{0, 0, 0, 0}, L"Version: 0.0.0.0"},
                      PartsCase{{10, 0, 200, 7}, L"Version: 10.0.200.7"},
                      PartsCase{{32768, 1, 32767, 9}, L"Version: 32768.1.32767.9"}));

TEST(VersionText, ReadsTheProductVersionAnewEachTime) {
    testing::FakeResources resources;
    resources.version = VersionParts{2, 3, 4, 5};
    EXPECT_EQ(ReadVersionInfo(resources), L"Version: 2.3.4.5");
    resources.version = VersionParts{2, 3, 4, 6};
    EXPECT_EQ(ReadVersionInfo(resources), L"Version: 2.3.4.6");
    // One read for each call; a line kept from the first call would still say 2.3.4.5.
    EXPECT_EQ(resources.versionReads, 2);
}

// Without a readable version resource the header and the About box still get a line.
TEST(VersionText, UnreadableVersionResourceStillGivesAVersionLine) {
    testing::FakeResources resources;
    resources.version = std::nullopt;
    const std::wstring text = ReadVersionInfo(resources);
    EXPECT_EQ(text, L"Version: unknown");
    EXPECT_EQ(InsertVersionText(L"Kelvane, $", text), L"Kelvane, Version: unknown");
    EXPECT_EQ(resources.versionReads, 1);
}

}  // namespace
}  // namespace kelvane
