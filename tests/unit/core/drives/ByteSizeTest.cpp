#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>

#include "core/drives/ByteSize.h"

namespace kelvane {
namespace {

constexpr std::uint64_t KB = 1ULL << 10;
constexpr std::uint64_t MB = 1ULL << 20;
constexpr std::uint64_t GB = 1ULL << 30;
constexpr std::uint64_t TB = 1ULL << 40;

struct SizeCase {
    std::uint64_t count;
    const wchar_t* text;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.count << " bytes"; }

class ByteSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ByteSizeText, ShowsTheCountInItsUnit) {
    EXPECT_EQ(FormatByteSize(GetParam().count), GetParam().text);
}

// The unit is chosen on the exact count, so the last count of each unit shows 1024.00 of it.
INSTANTIATE_TEST_SUITE_P(UnitBoundaries, ByteSizeText,
                         ::testing::Values(SizeCase{0, L"0 Bytes"},
                                           SizeCase{1, L"1 Bytes"},
                                           SizeCase{1023, L"1023 Bytes"},
                                           SizeCase{KB, L"1.00 KB"},
                                           SizeCase{MB - 1, L"1024.00 KB"},
                                           SizeCase{MB, L"1.00 MB"},
                                           SizeCase{GB - 1, L"1024.00 MB"},
                                           SizeCase{GB, L"1.00 GB"},
                                           SizeCase{TB - 1, L"1024.00 GB"},
                                           SizeCase{TB, L"1.00 TB"},
                                           SizeCase{1ULL << 50, L"1024.00 TB"},
                                           SizeCase{1ULL << 60, L"1048576.00 TB"},
                                           SizeCase{std::numeric_limits<std::uint64_t>::max(),
                                                    L"16777216.00 TB"}));

// A halfway second decimal goes up, where round-half-to-even would differ (1.125, 1.625, 2.625);
// a count one below the half goes down.
INSTANTIATE_TEST_SUITE_P(ExactHalves, ByteSizeText,
                         ::testing::Values(SizeCase{1152, L"1.13 KB"},
                                           SizeCase{1151, L"1.12 KB"},
                                           SizeCase{1664, L"1.63 KB"},
                                           SizeCase{MB - 128, L"1023.88 KB"},
                                           SizeCase{2752512, L"2.63 MB"},
                                           SizeCase{1207959552, L"1.13 GB"},
                                           SizeCase{1207959551, L"1.12 GB"},
                                           SizeCase{TB + TB / 8, L"1.13 TB"},
                                           SizeCase{TB + TB / 8 - 1, L"1.12 TB"}));

// Near the top of a unit the rounding carries into the whole part: the first count at or
// above 1023.995 of the unit shows 1024.00, the one before it 1023.99.
INSTANTIATE_TEST_SUITE_P(CarryIntoTheWholePart, ByteSizeText,
                         ::testing::Values(SizeCase{1048570, L"1023.99 KB"},
                                           SizeCase{1048571, L"1024.00 KB"},
                                           SizeCase{1073736581, L"1023.99 MB"},
                                           SizeCase{1073736582, L"1024.00 MB"},
                                           SizeCase{1099506259066, L"1023.99 GB"},
                                           SizeCase{1099506259067, L"1024.00 GB"},
                                           SizeCase{1125894409284485, L"1023.99 TB"},
                                           SizeCase{1125894409284486, L"1024.00 TB"},
                                           SizeCase{KB + 10, L"1.01 KB"},
                                           SizeCase{KB + 102, L"1.10 KB"}));

// The same rounding done on integers alone: count * 100 / 2^shift, a remainder of at least
// half a hundredth rounding up. Exact for counts below 2^53, where the count is a double.
std::wstring ReferenceText(std::uint64_t count) {
    if (count < KB) return std::to_wstring(count) + L" Bytes";
    const int shift = count < MB ? 10 : count < GB ? 20 : count < TB ? 30 : 40;
    const wchar_t* unit = count < MB ? L" KB" : count < GB ? L" MB" : count < TB ? L" GB" : L" TB";
    const unsigned __int128 scaled = static_cast<unsigned __int128>(count) * 100;
    auto hundredths = static_cast<std::uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(hundredths) << shift);
    if (rest * 2 >= (static_cast<unsigned __int128>(1) << shift)) ++hundredths;
    const std::wstring decimals = std::to_wstring(hundredths % 100);
    return std::to_wstring(hundredths / 100) + L"." + (decimals.size() < 2 ? L"0" : L"") +
           decimals + unit;
}

TEST(ByteSize, AgreesWithIntegerRoundingAcrossEveryUnit) {
    // Every count up to about 10,000, then steps of about 0.01 percent: every magnitude and
    // many fraction patterns of each unit.
    for (std::uint64_t count = 0; count < (1ULL << 53); count += count / 10007 + 1) {
        ASSERT_EQ(FormatByteSize(count), ReferenceText(count)) << count << " bytes";
    }
}

TEST(ByteSize, CountsAboveTwoToTheSixtyThreeStayPositive) {
    EXPECT_EQ(FormatByteSize(1ULL << 63), L"8388608.00 TB");
    EXPECT_EQ(FormatByteSize((1ULL << 63) + (1ULL << 62)), L"12582912.00 TB");
}

// The decimal point stays a full stop under a locale whose own is a comma.
class ByteSizeUnderCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedC = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            try {
                std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
                continue;
            }
            if (*std::localeconv()->decimal_point == ',') return;
        }
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override {
        std::locale::global(m_savedCpp);
        std::setlocale(LC_ALL, m_savedC.c_str());
    }

private:
    std::locale m_savedCpp;
    std::string m_savedC;
};

TEST_F(ByteSizeUnderCommaLocale, KeepsAFullStop) {
    EXPECT_EQ(FormatByteSize(1152), L"1.13 KB");
    EXPECT_EQ(FormatByteSize(8'000'000'000ULL), L"7.45 GB");
    EXPECT_EQ(FormatByteSize(std::numeric_limits<std::uint64_t>::max()), L"16777216.00 TB");
    EXPECT_EQ(FormatByteSize(1'000'000'000ULL), L"953.67 MB");
    EXPECT_EQ(FormatByteSize(999), L"999 Bytes");
}

}  // namespace
}  // namespace kelvane
