#pragma once

#include <array>
#include <cstdint>

namespace kelvane {

// The four 16-bit parts of a version number, most significant first.
using VersionParts = std::array<std::uint16_t, 4>;

}  // namespace kelvane
