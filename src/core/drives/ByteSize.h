#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// "%d Bytes" below 1 KB, else two decimals of KB, MB, GB or TB (units of 1,024), halves
// rounded up and a full stop as the decimal point whatever the locale.
std::wstring FormatByteSize(std::uint64_t count);

}  // namespace kelvane
