#include "windows/messagemap/MainDialogWindow.h"

#include <commctrl.h>

#include "core/texts/Catalogue.h"
#include "res/resource.h"
#include "windows/win32/AccessibleControl.h"
#include "windows/win32/HandleCast.h"
#include "windows/win32/LinkControl.h"

namespace kelvane::win32 {

// The application's main window owns its message boxes. The line of announcements is not in
// the template, which holds what the eyes see; it is there before the dialog takes its controls.
void MainDialogWindow::OnCreated() {
    Messages().SetMainWindow(Hwnd());
    CreateLiveRegionLine(Hwnd(), kAnnouncementLineId);
}

bool MainDialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_SYSCOMMAND:
            // The About box's link class is registered when the box is first asked for: the start
            // does not wait for it. Without it the box cannot open; the main dialog works all the same.
            if ((wParam & 0xFFF0) == IDM_ABOUTBOX && !RegisterLinkControl(Instance())) {
                Messages().Show(TextOf(TextId::AboutUnavailable));
                return true;
            }
            return m_dialog.OnSysCommand(static_cast<std::uint32_t>(wParam));
        case WM_PAINT:
            return m_dialog.OnPaint();
        case WM_QUERYDRAGICON:
            result = reinterpret_cast<LRESULT>(ToHicon(m_dialog.OnQueryDragIcon()));
            return true;
        case WM_DEVICECHANGE:
            result = m_dialog.OnDeviceChange(static_cast<std::uint32_t>(wParam), static_cast<std::uintptr_t>(lParam));
            return true;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
        case WM_TIMER:
            return m_dialog.OnTimer(static_cast<std::uintptr_t>(wParam));
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default:
            return false;
    }
}

bool MainDialogWindow::OnNotify(const NMHDR& header, LRESULT& result) {
    if (header.idFrom != IDC_LIST_DRIVES) return false;
    if (header.code != LVN_ITEMCHANGED && header.code != NM_CLICK) return false;
    result = m_dialog.OnDriveListNotify();
    return true;
}

bool MainDialogWindow::OnCommand(WORD id, WORD code) {
    // Edit controls report text changes through this message too, and those stop here.
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDOK:
            // Enter reaches the dialog as this command too. The button never closes the dialog.
            m_dialog.OnBnClickedOk();
            return true;
        case IDC_BUTTON_RESTART:
            m_dialog.OnBnClickedRestart();
            return true;
        default:
            return false;
    }
}

}  // namespace kelvane::win32
