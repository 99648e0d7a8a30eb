#pragma once

#include <cstdint>
#include <string>

namespace kelvane {

// "%d Bytes" below 1 KB, else two decimals of KB, MB, GB or TB (units of 1,024), halves
// rounded up, with the catalogue's decimal separator whatever the system's locale.
std::wstring FormatByteSize(std::uint64_t count);

}  // namespace kelvane
