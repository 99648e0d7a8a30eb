// Removable drive letters for the end-to-end suite: Wine's mount manager defines them,
// and the device-change message that Windows would broadcast is sent to one window.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Maps a letter to a Unix directory as a removable drive (the directory need not exist:
// that is a card reader without a card). Returns the Win32 error, 0 on success.
DWORD DefineRemovableDrive(wchar_t letter, const std::string& unixDirectory);

// Removes the letter again. Returns the Win32 error, 0 on success.
DWORD RemoveDrive(wchar_t letter);

// Sends WM_DEVICECHANGE with a volume record for the letter, as the system delivers it.
// The event is DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE. Returns the Win32 error, 0 on success.
DWORD SendVolumeChange(HWND window, WPARAM event, wchar_t letter);

}  // namespace e2e
