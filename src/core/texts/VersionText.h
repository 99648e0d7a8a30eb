#pragma once

#include <optional>
#include <string>

#include "core/shared/VersionParts.h"

namespace kelvane {

// "Version: 1.0.0.1" from the four parts of a version number.
std::wstring FormatVersionText(const VersionParts& parts);

// The same for a version that could not be read: a line that says so.
std::wstring FormatVersionText(const std::optional<VersionParts>& parts);

// The control text with the version text in place of its first '$', or after one space when
// it has none.
std::wstring InsertVersionText(std::wstring controlText, const std::wstring& versionText);

}  // namespace kelvane
