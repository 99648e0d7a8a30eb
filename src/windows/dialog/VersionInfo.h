#pragma once

#include <string>

#include "core/texts/VersionText.h"
#include "windows/framework/ProgramResources.h"

namespace kelvane {

// The version text of the running program, read anew from its product version.
inline std::wstring ReadVersionInfo(ProgramResources& resources) {
    return FormatVersionText(resources.ReadProductVersion());
}

}  // namespace kelvane
