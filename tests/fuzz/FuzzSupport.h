#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A property that does not hold aborts, so that the fuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

namespace kelvane::fuzz {

// The next field of the input, read from the front in the machine's byte order (little-endian
// here), so that a seed can be written field by field; zero once the input runs out.
template <class T>
T Take(FuzzedDataProvider& input) {
    T value{};
    input.ConsumeData(&value, sizeof value);
    return value;
}

// The rest of the input as 16-bit code units, the way the system hands out text: unpaired
// surrogates and embedded NULs included.
inline std::wstring TakeCodeUnits(FuzzedDataProvider& input, std::size_t maxUnits = std::wstring::npos) {
    std::wstring text;
    while (text.size() < maxUnits && input.remaining_bytes() >= 2) text.push_back(Take<char16_t>(input));
    return text;
}

}  // namespace kelvane::fuzz
