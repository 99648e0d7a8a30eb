#pragma once

#include <windows.h>

#include <string>

#include "windows/framework/MessageBoxPort.h"

namespace kelvane::win32 {

// The program's message box: OK and the exclamation icon, captioned with the application title
// and owned by the window the user is working in.
class SystemMessageBox final : public MessageBoxPort {
public:
    explicit SystemMessageBox(std::wstring title) : m_title(std::move(title)) {}

    void SetMainWindow(HWND window) { m_mainWindow = window; }
    void Show(const std::wstring& text) override;

private:
    std::wstring m_title;
    HWND m_mainWindow = nullptr;
};

}  // namespace kelvane::win32
