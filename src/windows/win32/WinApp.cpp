#include "windows/win32/WinApp.h"

#include "windows/win32/SystemResources.h"
#include "windows/win32/UserLanguage.h"

namespace kelvane::win32 {

int CWinApp::Run(HINSTANCE instance) {
    // Queries on a drive without media fail quietly instead of asking the user for a disk.
    ::SetErrorMode(::SetErrorMode(0) | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    m_instance = instance;
    UseUserLanguage();
    m_title = ApplicationTitle();
    if (m_dwRestartManagerSupportFlags & kRestartSupport) ::RegisterApplicationRestart(nullptr, 0);
    return RunInstance();
}

}  // namespace kelvane::win32
