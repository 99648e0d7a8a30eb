#pragma once

#include <string>

#include "windows/framework/ProgramResources.h"

namespace kelvane {

// "Version: 1.0.0.1" from the four parts of a version number.
std::wstring FormatVersionText(const VersionParts& parts);

// The version text of the running program, read anew from its product version.
std::wstring ReadVersionInfo(ProgramResources& resources);

// The control text with the version text in place of its first '$', or after one space when
// it has none.
std::wstring InsertVersionText(std::wstring controlText, const std::wstring& versionText);

}  // namespace kelvane
