#include "windows/win32/DialogPlacement.h"

#include <algorithm>

namespace kelvane::win32 {

SIZE WindowSize(HWND window) {
    RECT frame{};
    ::GetWindowRect(window, &frame);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void CentreOnOwnerOrWorkArea(HWND dialog, HWND owner, SIZE size) {
    RECT frame{};
    ::GetWindowRect(dialog, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;

    RECT centreOn = work;
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &centreOn);

    const LONG width = size.cx;
    const LONG height = size.cy;
    LONG left = (centreOn.left + centreOn.right - width) / 2;
    LONG top = (centreOn.top + centreOn.bottom - height) / 2;
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    const bool resized = size.cx != frame.right - frame.left || size.cy != frame.bottom - frame.top;
    if (!resized && frame.left == left && frame.top == top) return;
    ::SetWindowPos(dialog, nullptr, left, top, width, height,
                   (resized ? 0 : SWP_NOSIZE) | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kelvane::win32
