/*
 * Checks the version line from its numbers to its place in a control's text. Four parts are
 * formatted as "Version: a.b.c.d", ReadVersionInfo does this with the parts a resource source
 * supplies, and InsertVersionText puts the result into a template at its first dollar sign. The
 * first two suites test formatting and insertion alone, and the closing cases chain reading and
 * insertion through fake resources.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dialog/VersionText.h"
#include "tests/fakes/FakeSystem.h"

namespace kelvane {
namespace {

struct PartsCase {
    VersionParts parts;
    const wchar_t* text;
};

// GoogleTest finds this overload through the argument's namespace and uses it to name a failing
// case, here as four dotted numbers.
void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << c.parts[0] << '.' << c.parts[1] << '.' << c.parts[2] << '.' << c.parts[3];
}

class VersionTextParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(VersionTextParts, PrintsEachPartInDecimal) {
    EXPECT_EQ(FormatVersionText(GetParam().parts), GetParam().text);
}

// 65535 is the largest value of a 16-bit part, and 32768 would turn negative if a part were read
// as signed.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTextParts,
    ::testing::Values(PartsCase{{1, 0, 0, 1}, L"Version: 1.0.0.1"},
                      PartsCase{{65535, 65535, 65535, 65535}, L"Version: 65535.65535.65535.65535"},
                      PartsCase{{0, 0, 0, 0}, L"Version: 0.0.0.0"},
                      PartsCase{{10, 0, 200, 7}, L"Version: 10.0.200.7"},
                      PartsCase{{32768, 1, 32767, 9}, L"Version: 32768.1.32767.9"}));

struct InsertCase {
    const wchar_t* controlText;
    const wchar_t* result;
};

// Wrapping the pointer in a wstring prints the characters alone, without their address.
void PrintTo(const InsertCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::wstring(c.controlText)); }

class VersionTextInsertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(VersionTextInsertion, TakesThePlaceOfTheFirstDollarOrFollowsASpace) {
    EXPECT_EQ(InsertVersionText(GetParam().controlText, L"Version: 1.0.0.1"), GetParam().result);
}

// Without a dollar sign the version is appended after one blank, even to an empty text or one
// ending in a blank, hence the leading blank for "" and the two for " ". With "$$" the second sign
// stays as it is.
INSTANTIATE_TEST_SUITE_P(
    ControlTexts, VersionTextInsertion,
    ::testing::Values(InsertCase{L"Kelvane, $", L"Kelvane, Version: 1.0.0.1"},
                      InsertCase{L"$ beta", L"Version: 1.0.0.1 beta"},
                      InsertCase{L"$", L"Version: 1.0.0.1"},
                      InsertCase{L"Kelvane", L"Kelvane Version: 1.0.0.1"},
                      InsertCase{L"$ and $", L"Version: 1.0.0.1 and $"},
                      InsertCase{L"$$", L"Version: 1.0.0.1$"},
                      InsertCase{L"", L" Version: 1.0.0.1"},
                      InsertCase{L" ", L"  Version: 1.0.0.1"},
                      InsertCase{L"a$b", L"aVersion: 1.0.0.1b"}));

TEST(VersionText, InsertedTextIsNotSearchedForAnotherDollar) {
    // The "$1" must come through literally. A regex replacement would take it for a group
    // reference, and a repeated search would replace its dollar sign again.
    EXPECT_EQ(InsertVersionText(L"x$y", L"$1"), L"x$1y");
    EXPECT_EQ(InsertVersionText(L"x", L""), L"x ");
}

TEST(VersionText, ReadsTheProductVersionAnewEachTime) {
    testing::FakeResources resources;
    resources.version = VersionParts{2, 3, 4, 5};
    EXPECT_EQ(ReadVersionInfo(resources), L"Version: 2.3.4.5");
    resources.version = VersionParts{2, 3, 4, 6};
    EXPECT_EQ(ReadVersionInfo(resources), L"Version: 2.3.4.6");
    // Two calls must make two reads, so a value cached from the first call would fail here as well
    // as in the text above.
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

TEST(VersionText, SecondInsertionIntoAFreshTemplateGivesTheSameLine) {
    testing::FakeResources resources;
    const std::wstring first = InsertVersionText(L"Kelvane, $", ReadVersionInfo(resources));
    // The template is passed again rather than the first result, which has no dollar sign left and
    // would get a second version appended.
    const std::wstring second = InsertVersionText(L"Kelvane, $", ReadVersionInfo(resources));
    EXPECT_EQ(first, L"Kelvane, Version: 1.0.0.1");
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace kelvane
