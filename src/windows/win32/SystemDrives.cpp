/*
 * Answers questions about drives by asking the system afresh each time; nothing is cached. The
 * label and space queries return nullopt when the system refuses them.
 */
#include "windows/win32/SystemDrives.h"

#include <windows.h>

#include <array>

namespace kelvane::win32 {

// One bit per letter from A: upwards, so A: and C: alone give 5; zero means the call failed.
std::uint32_t SystemDrives::LogicalDrives() { return ::GetLogicalDrives(); }

unsigned SystemDrives::DriveType(const std::wstring& rootPath) { return ::GetDriveTypeW(rootPath.c_str()); }

std::optional<std::wstring> SystemDrives::VolumeLabel(const std::wstring& rootPath) {
    std::array<wchar_t, MAX_PATH + 1> volumeName{};
    std::array<wchar_t, MAX_PATH + 1> fileSystemName{};
    DWORD serialNumber = 0;
    DWORD maximumComponentLength = 0;
    DWORD fileSystemFlags = 0;
    // A volume without a label still succeeds and gives an empty string, which callers can tell
    // from nullopt.
    if (!::GetVolumeInformationW(rootPath.c_str(), volumeName.data(), static_cast<DWORD>(volumeName.size()),
                                 &serialNumber, &maximumComponentLength, &fileSystemFlags, fileSystemName.data(),
                                 static_cast<DWORD>(fileSystemName.size()))) {
        return std::nullopt;
    }
    volumeName.back() = L'\0';
    return std::wstring(volumeName.data());
}

std::optional<DriveQueries::Space> SystemDrives::DiskSpace(const std::wstring& rootPath) {
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    if (!::GetDiskFreeSpaceExW(rootPath.c_str(), &available, &total, &free)) return std::nullopt;
    // The first figure is what the calling user may use; quotas can make it smaller than the last,
    // the volume's whole free space.
    return Space{available.QuadPart, total.QuadPart, free.QuadPart};
}

}  // namespace kelvane::win32
