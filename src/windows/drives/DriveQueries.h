#pragma once

#include <cstdint>
#include <string>

#include "core/ports/VolumeQueries.h"

namespace kelvane {

// Drives by letter, as Windows reports them.
class DriveQueries : public VolumeQueries {
public:
    static constexpr unsigned kRemovable = 2;

    // Bit i set when the letter with index i (0 is A) exists; 0 when the query fails.
    virtual std::uint32_t LogicalDrives() = 0;
    virtual unsigned DriveType(const std::wstring& rootPath) = 0;
};

}  // namespace kelvane
