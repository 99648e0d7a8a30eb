#pragma once

#include <windows.h>

#include <string>

#include "windows/framework/MessageBoxPort.h"

namespace kelvane::win32 {

// The program's message box, through which every message reaches the user: one OK button,
// captioned with the application title and owned by the window the user is working in. The
// workflow's messages carry the exclamation icon, a failure that ends a window the error icon.
class SystemMessageBox final : public MessageBoxPort {
public:
    explicit SystemMessageBox(std::wstring title) : m_title(std::move(title)) {}

    void SetMainWindow(HWND window) { m_mainWindow = window; }
    void Show(const std::wstring& text) override;
    void ShowFailure(const std::wstring& text) noexcept { Show(text, MB_ICONERROR); }

private:
    void Show(const std::wstring& text, UINT icon) noexcept;

    std::wstring m_title;
    HWND m_mainWindow = nullptr;
};

}  // namespace kelvane::win32
