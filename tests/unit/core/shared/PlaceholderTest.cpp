/*
 * Checks FillPlaceholder with a table of cases: the value replaces the first dollar sign, or is
 * appended after a space when the text has none.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/shared/Placeholder.h"

namespace kelvane {
namespace {

struct PlaceholderCase {
    const wchar_t* text;
    const wchar_t* value;
    const wchar_t* result;
};

// Shows the text itself in a failure report; it stands in the namespace of PlaceholderCase so that
// GoogleTest finds it.
void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::wstring(c.text)); }

class PlaceholderRule : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(PlaceholderRule, ValueTakesThePlaceOfTheFirstDollarOrFollowsASpace) {
    EXPECT_EQ(FillPlaceholder(GetParam().text, GetParam().value), GetParam().result);
}

// Only the first dollar sign is filled, so "$$" with 7 gives "7$". Without one the space is added
// unconditionally: an empty text gives " 7", a text ending in a space gets a second, and an empty
// value still leaves "x ".
INSTANTIATE_TEST_SUITE_P(
    Texts, PlaceholderRule,
    ::testing::Values(PlaceholderCase{L"Kelvane, $", L"Version: 1.0.0.1", L"Kelvane, Version: 1.0.0.1"},
                      PlaceholderCase{L"You have $ seconds to do this.", L"60", L"You have 60 seconds to do this."},
                      PlaceholderCase{L"$ beta", L"Version: 1.0.0.1", L"Version: 1.0.0.1 beta"},
                      PlaceholderCase{L"$", L"0", L"0"},
                      PlaceholderCase{L"Kelvane", L"Version: 1.0.0.1", L"Kelvane Version: 1.0.0.1"},
                      PlaceholderCase{L"You have seconds", L"14", L"You have seconds 14"},
                      PlaceholderCase{L"$ and $", L"7", L"7 and $"},
                      PlaceholderCase{L"$$", L"7", L"7$"},
                      PlaceholderCase{L"", L"7", L" 7"},
                      PlaceholderCase{L" ", L"7", L"  7"},
                      PlaceholderCase{L"a$b", L"7", L"a7b"},
                      // The value is not searched for another placeholder.
                      PlaceholderCase{L"x$y", L"$1", L"x$1y"},
                      PlaceholderCase{L"x", L"", L"x "}));

}  // namespace
}  // namespace kelvane
