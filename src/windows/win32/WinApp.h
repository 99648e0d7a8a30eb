#pragma once

#include <windows.h>

#include <string>

namespace kelvane::win32 {

// The application object: one per process, constructed before the entry point runs. Run
// prepares the process and hands over to RunInstance, which runs the whole program.
class CWinApp {
public:
    CWinApp() = default;
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Returns the process's exit status: RunInstance's.
    int Run(HINSTANCE instance);

    HINSTANCE Instance() const { return m_instance; }
    // The executable's file name without its extension: the caption of every message box.
    const std::wstring& Title() const { return m_title; }

protected:
    // Returns the process's exit status.
    virtual int RunInstance() = 0;

    // Restart by the system after an update or a hang (restart only: no recovery, no autosave).
    static constexpr DWORD kRestartSupport = 1;
    DWORD m_dwRestartManagerSupportFlags = 0;

private:
    HINSTANCE m_instance = nullptr;
    std::wstring m_title;
};

}  // namespace kelvane::win32
