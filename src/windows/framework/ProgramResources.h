#pragma once

#include <optional>
#include <string>

#include "core/shared/VersionParts.h"
#include "windows/framework/Handles.h"

namespace kelvane {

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
