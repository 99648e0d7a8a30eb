#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

// What the system tells of a mounted volume, by the folder of its root. Queries on a drive
// without media fail quietly.
class VolumeQueries {
public:
    struct Space {
        std::uint64_t availableToCaller = 0;
        std::uint64_t totalBytes = 0;
        std::uint64_t totalFreeBytes = 0;
    };

    virtual ~VolumeQueries() = default;
    // The volume label, possibly empty; nullopt when the volume query fails.
    virtual std::optional<std::wstring> VolumeLabel(const std::wstring& rootPath) = 0;
    virtual std::optional<Space> DiskSpace(const std::wstring& rootPath) = 0;
};

}  // namespace kelvane
