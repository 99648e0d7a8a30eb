#include "windows/win32/DialogPlacement.h"

#include <algorithm>

namespace kelvane::win32 {

void CentreOnOwnerOrWorkArea(HWND dialog, HWND owner) {
    RECT window{};
    ::GetWindowRect(dialog, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;

    RECT centreOn = work;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &centreOn);

    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    LONG left = (centreOn.left + centreOn.right - width) / 2;
    LONG top = (centreOn.top + centreOn.bottom - height) / 2;
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    ::SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kelvane::win32
