#pragma once

#include <windows.h>

#include "windows/framework/ProgramResources.h"

namespace kelvane::win32 {

// Resources and version of the running executable.
class SystemResources final : public ProgramResources {
public:
    explicit SystemResources(HINSTANCE instance) : m_instance(instance) {}

    IconHandle IconResource(int id) override;
    std::wstring StringResource(int id) override;
    std::optional<VersionParts> ReadProductVersion() override;

private:
    HINSTANCE m_instance;
};

// The running program's full path.
std::wstring ModulePath();

// The executable's file name without its folder and extension, e.g. "kelvane".
std::wstring ApplicationTitle();

}  // namespace kelvane::win32
