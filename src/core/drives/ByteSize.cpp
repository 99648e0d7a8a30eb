#include "core/drives/ByteSize.h"

#include <cmath>

#include "core/shared/DecimalText.h"

namespace kelvane {

namespace {
struct Unit {
    std::uint64_t limit;  // counts below it use this unit
    int shift;            // the unit is 2^shift bytes
    const wchar_t* name;
};

constexpr Unit kUnits[] = {
    {1ULL << 20, 10, L" KB"},
    {1ULL << 30, 20, L" MB"},
    {1ULL << 40, 30, L" GB"},
};
constexpr Unit kLargestUnit{0, 40, L" TB"};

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
    return DecimalText(units) + (hundredths < 10 ? L".0" : L".") + DecimalText(hundredths);
}
}  // namespace

std::wstring FormatByteSize(std::uint64_t count) {
    if (count < 1024) return DecimalText(count) + L" Bytes";
    for (const Unit& unit : kUnits) {
        if (count < unit.limit) return TwoDecimals(count, unit.shift) + unit.name;
    }
    return TwoDecimals(count, kLargestUnit.shift) + kLargestUnit.name;
}

}  // namespace kelvane
