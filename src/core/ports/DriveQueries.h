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

// Drives by letter, as Windows reports them.
class DriveQueries : public VolumeQueries {
public:
    static constexpr unsigned kRemovable = 2;

    // Bit i set when the letter with index i (0 is A) exists; 0 when the query fails.
    virtual std::uint32_t LogicalDrives() = 0;
    virtual unsigned DriveType(const std::wstring& rootPath) = 0;
};

}  // namespace kelvane
