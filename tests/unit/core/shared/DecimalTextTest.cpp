/*
 * Checks that DecimalText writes integers of several widths, signed and unsigned, in plain decimal
 * digits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/shared/DecimalText.h"

namespace kelvane {
namespace {

TEST(DecimalText, WritesEveryDigitAndTheSign) {
    EXPECT_EQ(DecimalText(0), L"0");
    EXPECT_EQ(DecimalText(7), L"7");
    EXPECT_EQ(DecimalText(30), L"30");
    EXPECT_EQ(DecimalText(-1), L"-1");
    EXPECT_EQ(DecimalText(std::numeric_limits<std::int32_t>::min()), L"-2147483648");
    // The magnitude of this minimum does not fit in std::int64_t, so simply negating the value
    // would overflow.
    EXPECT_EQ(DecimalText(std::numeric_limits<std::int64_t>::min()), L"-9223372036854775808");
    EXPECT_EQ(DecimalText(std::numeric_limits<std::uint64_t>::max()), L"18446744073709551615");
    EXPECT_EQ(DecimalText(std::uint16_t{65535}), L"65535");
}

}  // namespace
}  // namespace kelvane
