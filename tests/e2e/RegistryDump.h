// The whole registry as the program sees it, for comparing before and after a run.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

struct RegistryDumpResult {
    DWORD error = 0;  // of creating the file; keys that cannot be opened are left out
    unsigned long long keys = 0;
    unsigned long long values = 0;
};

// Writes every key and value under HKLM and HKU into the file (UTF-8), one line each:
// "<key path>" for a key, "<key path>\t<value name>\t<type>\t<hash of the data>" for a value.
RegistryDumpResult DumpRegistry(const std::wstring& file);

}  // namespace e2e
