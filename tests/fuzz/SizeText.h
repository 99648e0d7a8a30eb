#pragma once

#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"

// Reads the size texts of the drive list back and checks them against the byte count.
namespace kelvane::fuzz {

struct ParsedSize {
    unsigned __int128 hundredths = 0;  // of the unit
    int shift = 0;                     // the unit is 2^shift bytes
};

// Reads "N Bytes" or "W.HH KB" (MB, GB, TB) back; aborts on anything else.
inline ParsedSize ParseSizeText(const std::wstring& text) {
    const auto space = text.find(L' ');
    FUZZ_CHECK(space != std::wstring::npos && space > 0);
    const std::wstring number = text.substr(0, space);
    const std::wstring unit = text.substr(space + 1);

    ParsedSize parsed;
    if (unit == L"Bytes") {
        parsed.shift = 0;
    } else {
        static constexpr const wchar_t* kUnits[] = {L"KB", L"MB", L"GB", L"TB"};
        int index = 0;
        while (index < 4 && unit != kUnits[index]) ++index;
        FUZZ_CHECK(index < 4);
        parsed.shift = 10 * (index + 1);
        FUZZ_CHECK(number.size() >= 4 && number[number.size() - 3] == L'.');
    }
    // No leading zero, except a lone zero before the point.
    FUZZ_CHECK(number[0] != L'0' || number.size() == 1 || number[1] == L'.');
    for (const wchar_t c : number) {
        if (c == L'.') continue;
        FUZZ_CHECK(c >= L'0' && c <= L'9');
        parsed.hundredths = parsed.hundredths * 10 + static_cast<unsigned>(c - L'0');
    }
    if (parsed.shift == 0) parsed.hundredths *= 100;
    return parsed;
}

inline int ExpectedShift(std::uint64_t count) {
    if (count < (1ULL << 10)) return 0;
    if (count < (1ULL << 20)) return 10;
    if (count < (1ULL << 30)) return 20;
    if (count < (1ULL << 40)) return 30;
    return 40;
}

// The shown hundredths less the true ones, times 2^shift: in (-1/2, 1/2] hundredth, since the
// count is rounded to the nearest hundredth with halves going up. Counts above 2^53 are first
// rounded to a double as the system's formatting does; that error is allowed on top.
inline void CheckRounding(const ParsedSize& parsed, std::uint64_t count) {
    const auto exact = static_cast<__int128>(count);
    const auto asDouble = static_cast<__int128>(static_cast<double>(count));
    const __int128 doubleError = (asDouble > exact ? asDouble - exact : exact - asDouble) * 100;
    const auto error = static_cast<__int128>(parsed.hundredths << parsed.shift) - exact * 100;
    const __int128 half = (__int128{1} << parsed.shift) / 2;
    if (doubleError == 0) {
        FUZZ_CHECK(error > -half && error <= half);
    } else {
        FUZZ_CHECK(error >= -half - doubleError && error <= half + doubleError);
    }
}

// The text shows the count in the right unit, to the nearest hundredth.
inline void CheckSizeText(const std::wstring& text, std::uint64_t count) {
    const ParsedSize parsed = ParseSizeText(text);
    FUZZ_CHECK(parsed.shift == ExpectedShift(count));
    if (parsed.shift == 0) {
        FUZZ_CHECK(parsed.hundredths == count * 100ULL);
    } else {
        CheckRounding(parsed, count);
    }
}

}  // namespace kelvane::fuzz
