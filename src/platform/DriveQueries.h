#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

// What the system reports about drives. Queries on a drive without media fail quietly.
class DriveQueries {
public:
    struct Space {
        std::uint64_t availableToCaller = 0;
        std::uint64_t totalBytes = 0;
        std::uint64_t totalFreeBytes = 0;
    };

    static constexpr unsigned kRemovable = 2;

    virtual ~DriveQueries() = default;
    // Bit i set when the letter with index i (0 is A) exists; 0 when the query fails.
    virtual std::uint32_t LogicalDrives() = 0;
    virtual unsigned DriveType(const std::wstring& rootPath) = 0;
    // The volume label, possibly empty; nullopt when the volume query fails.
    virtual std::optional<std::wstring> VolumeLabel(const std::wstring& rootPath) = 0;
    virtual std::optional<Space> DiskSpace(const std::wstring& rootPath) = 0;
};

}  // namespace kelvane
