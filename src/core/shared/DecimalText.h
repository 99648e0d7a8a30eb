#pragma once

#include <charconv>
#include <concepts>
#include <iterator>
#include <string>

namespace kelvane {

// The decimal digits of an integer, with a minus sign when it is negative. Unlike
// std::to_wstring it does not go through the C library's formatted printing, which would bring
// the locale and floating-point formatting code into the static program.
template <std::integral Integer>
std::wstring DecimalText(Integer value) {
    char digits[24];  // 20 digits of the largest 64-bit value, or a sign and 19 digits
    char* const end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return std::wstring(std::begin(digits), end);
}

}  // namespace kelvane
