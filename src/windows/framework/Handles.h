#pragma once

#include <cstdint>

namespace kelvane {

// Opaque system handles as the portable code sees them. None stands for a null handle:
// a control given FontHandle::None falls back to the system font.
enum class FontHandle : std::uintptr_t { None = 0 };
enum class IconHandle : std::uintptr_t { None = 0 };

}  // namespace kelvane
