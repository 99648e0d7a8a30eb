/*
 * Declares the system's implementation of the drive queries; a volume's label and its space are
 * optional results, so callers must check them.
 */
#pragma once

#include "windows/drives/DriveQueries.h"

namespace kelvane::win32 {

class SystemDrives final : public DriveQueries {
public:
    std::uint32_t LogicalDrives() override;
    unsigned DriveType(const std::wstring& rootPath) override;
    std::optional<std::wstring> VolumeLabel(const std::wstring& rootPath) override;
    std::optional<Space> DiskSpace(const std::wstring& rootPath) override;
};

}  // namespace kelvane::win32
