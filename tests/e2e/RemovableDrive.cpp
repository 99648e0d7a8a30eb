/*
 * Defines and removes drive letters by a control request to Wine's mount manager, and separately
 * tells a window about a volume change. Defining and removing share SendDriveRequest and differ
 * only in the drive type and the directory they pass. SendVolumeChange touches no drive, so a
 * caller that wants both the letter and the message must make both calls.
 */
#include "RemovableDrive.h"

#include <dbt.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace e2e {
namespace {

// Input of the mount manager's "define Unix drive" request, as Wine 8 reads it.
#pragma pack(push, 8)
struct UnixDriveRequest {
    // Size of the whole request in bytes, including the directory string that follows the
    // structure.
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    // Byte offsets from the start of the request; one stays zero when its string is not given.
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};
#pragma pack(pop)

constexpr DWORD kDefineUnixDrive =
    CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

DWORD SendDriveRequest(wchar_t letter, ULONG type, const std::string& unixDirectory)
{
    // The directory follows the structure with its terminating null. The structure takes 32 bytes,
    // so "/tmp/card" makes a request of 42 bytes with mountPointOffset 32.
    std::vector<unsigned char> buffer(sizeof(UnixDriveRequest) +
                                      (unixDirectory.empty() ? 0 : unixDirectory.size() + 1));
    UnixDriveRequest request{};
    request.size = static_cast<ULONG>(buffer.size());
    request.type = type;
    // The mount manager keeps letters in lower case.
    request.letter = static_cast<WCHAR>(letter | 0x20);
    if (!unixDirectory.empty()) {
        request.mountPointOffset = static_cast<USHORT>(sizeof(UnixDriveRequest));
        std::memcpy(buffer.data() + sizeof(UnixDriveRequest), unixDirectory.c_str(),
                    unixDirectory.size() + 1);
    }
    std::memcpy(buffer.data(), &request, sizeof request);

    HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD returned = 0;
    const BOOL done = DeviceIoControl(manager, kDefineUnixDrive, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    // The error is read before CloseHandle, which could overwrite it.
    const DWORD error = done ? 0 : GetLastError();
    CloseHandle(manager);
    return error;
}

}  // namespace

DWORD DefineRemovableDrive(wchar_t letter, const std::string& unixDirectory)
{
    return SendDriveRequest(letter, DRIVE_REMOVABLE, unixDirectory);
}

DWORD RemoveDrive(wchar_t letter)
{
    return SendDriveRequest(letter, DRIVE_NO_ROOT_DIR, std::string());
}

DWORD SendVolumeChange(HWND window, WPARAM event, wchar_t letter)
{
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    // Bit 0 stands for A. Clearing 0x20 makes the letter upper case: 'e' becomes 'E', 4 past 'A',
    // so the mask is 16. The letter must be an ASCII one, as other characters give a meaningless
    // shift.
    volume.dbcv_unitmask = 1u << ((letter & ~0x20) - L'A');
    volume.dbcv_flags = 0;
    DWORD_PTR result = 0;
    // Waits up to ten seconds for the window to answer; the answer itself is not passed on. A
    // timeout may leave the last error at zero, so ERROR_TIMEOUT takes its place and a failure
    // cannot look like success.
    if (!SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume),
                             SMTO_ABORTIFHUNG, 10000, &result))
        return GetLastError() ? GetLastError() : ERROR_TIMEOUT;
    return 0;
}

}  // namespace e2e
