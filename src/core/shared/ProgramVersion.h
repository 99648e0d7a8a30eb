#pragma once

#include "KelvaneVersion.h"
#include "core/shared/VersionParts.h"

namespace kelvane {

// The build's version, the one that the Windows program's version resource holds too.
inline constexpr VersionParts kProgramVersion{KELVANE_VERSION_MAJOR, KELVANE_VERSION_MINOR, KELVANE_VERSION_PATCH,
                                              KELVANE_VERSION_TWEAK};

}  // namespace kelvane
