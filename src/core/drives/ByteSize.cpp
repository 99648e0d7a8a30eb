#include "core/drives/ByteSize.h"

#include <cmath>

#include "core/shared/DecimalText.h"
#include "core/texts/Catalogue.h"

namespace kelvane {

namespace {
struct Unit {
    std::uint64_t limit;  // counts below it use this unit
    int shift;            // the unit is 2^shift bytes
    TextId text;
};

constexpr Unit kUnits[] = {
    {1ULL << 20, 10, TextId::Kilobytes},
    {1ULL << 30, 20, TextId::Megabytes},
    {1ULL << 40, 30, TextId::Gigabytes},
};
constexpr Unit kLargestUnit{0, 40, TextId::Terabytes};

// Two decimals of count / 2^shift, an exact half rounded up. The count is first taken as a
// double (as the system formatting would), which is an integer of at most 2^64; dividing by
// a power of two is exact, so the whole part and the 2^shift-ths of the fraction are exact
// integers, and the rounding below is too.
std::wstring TwoDecimals(std::uint64_t count, int shift) {
    const double value = std::ldexp(static_cast<double>(count), -shift);
    const double whole = std::floor(value);
    auto units = static_cast<std::uint64_t>(whole);
    const auto fraction = static_cast<std::uint64_t>(std::ldexp(value - whole, shift));

    const std::uint64_t scaled = fraction * 100;  // below 2^47
    std::uint64_t hundredths = scaled >> shift;
    const std::uint64_t rest = scaled - (hundredths << shift);
    if (rest * 2 >= (std::uint64_t{1} << shift)) ++hundredths;
    if (hundredths == 100) {
        ++units;
        hundredths = 0;
    }
    return DecimalText(units) + TextOf(TextId::DecimalSeparator) + (hundredths < 10 ? L"0" : L"") +
           DecimalText(hundredths);
}
}  // namespace

std::wstring FormatByteSize(std::uint64_t count) {
    if (count < 1024) return TextOf(TextId::Bytes, {{L"count", DecimalText(count)}});
    for (const Unit& unit : kUnits) {
        if (count < unit.limit) return TextOf(unit.text, {{L"count", TwoDecimals(count, unit.shift)}});
    }
    return TextOf(kLargestUnit.text, {{L"count", TwoDecimals(count, kLargestUnit.shift)}});
}

}  // namespace kelvane
