#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "windows/framework/Handles.h"

namespace kelvane {

// The four 16-bit parts of a version number, most significant first.
using VersionParts = std::array<std::uint16_t, 4>;

// What the program reads from its own executable.
class ProgramResources {
public:
    virtual ~ProgramResources() = default;
    virtual IconHandle IconResource(int id) = 0;
    // Empty when the string is missing.
    virtual std::wstring StringResource(int id) = 0;
    virtual std::optional<VersionParts> ReadProductVersion() = 0;
};

}  // namespace kelvane
