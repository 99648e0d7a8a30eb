#include "windows/win32/SystemMessageBox.h"

#include "windows/win32/UserLanguage.h"

namespace kelvane::win32 {

void SystemMessageBox::Show(const std::wstring& text) { Show(text, MB_ICONEXCLAMATION); }

// Owned by the main window's active popup (the About box, when it is open), so that closing the
// message does not enable a window that another modal box still holds disabled. Before the main
// window exists and after it is gone, the box has no owner.
void SystemMessageBox::Show(const std::wstring& text, UINT icon) noexcept {
    HWND owner = m_mainWindow && ::IsWindow(m_mainWindow) ? ::GetLastActivePopup(m_mainWindow) : nullptr;
    ::MessageBoxW(owner, text.c_str(), m_title.c_str(), MB_OK | icon | MessageBoxReading());
}

}  // namespace kelvane::win32
