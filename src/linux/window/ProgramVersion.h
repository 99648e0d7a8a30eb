#pragma once

#include "KelvaneVersion.h"
#include "windows/framework/ProgramResources.h"

namespace kelvane {

// The build's version, as the Windows program reads it from its version resource.
inline constexpr VersionParts kProgramVersion{KELVANE_VERSION_MAJOR, KELVANE_VERSION_MINOR, KELVANE_VERSION_PATCH,
                                              KELVANE_VERSION_TWEAK};

}  // namespace kelvane
