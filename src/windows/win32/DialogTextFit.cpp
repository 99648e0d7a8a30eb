#include "windows/win32/DialogTextFit.h"

#include <string>
#include <vector>

#include "windows/framework/TextFit.h"
#include "windows/win32/DialogPlacement.h"
#include "windows/win32/UniqueHandle.h"
#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

namespace {
std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The room a control's text needs in its own font, measured on dc: a static's wrapped lines at
// its width, a push button's or link's single line with the button's edges. Nothing for other
// controls.
Size NeededRoom(HWND control, HDC dc) {
    const std::wstring kind = ClassName(control);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
    UINT format = 0;
    int edges = 0;
    if (::lstrcmpiW(kind.c_str(), L"Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
            format = DT_WORDBREAK | DT_EXPANDTABS;
        } else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
            format = DT_SINGLELINE | DT_EXPANDTABS;
        } else {
            return {};
        }
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    } else if (::lstrcmpiW(kind.c_str(), L"Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return {};
        format = DT_SINGLELINE;
        // The 3-D edge and the focus rectangle inside it, on either side.
        edges = 2 * (2 * ::GetSystemMetrics(SM_CXEDGE) + 2);
    } else if (::lstrcmpiW(kind.c_str(), L"MfcLink") == 0) {
        format = DT_SINGLELINE | DT_NOPREFIX;
    } else {
        return {};
    }
    const std::wstring text = WindowText(control);
    RECT client{};
    ::GetClientRect(control, &client);
    // A control of no size shows nothing by design (the line of announcements).
    if (text.empty() || (client.right == 0 && client.bottom == 0)) return {};
    RECT room{0, 0, format & DT_SINGLELINE ? 0 : client.right, 0};
    {
        const UniqueSelection font =
            SelectInto(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, format | DT_CALCRECT | DT_NOCLIP);
    }
    // The control's border, if any, is outside its client area.
    RECT window{};
    ::GetWindowRect(control, &window);
    const int border = (window.right - window.left) - client.right;
    const int borderHeight = (window.bottom - window.top) - client.bottom;
    const bool button = edges != 0;
    return {room.right + edges + border, button ? 0 : room.bottom + borderHeight};
}
}  // namespace

SIZE FitControlsToTexts(HWND dialog) {
    std::vector<HWND> children;
    std::vector<TextRoom> rooms;
    {
        // One device context measures every control: each control's own would cost a round trip
        // to the window system apiece, and text measures the same on any of the screen's.
        const UniqueWindowDc dc = GetWindowDc(dialog);
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT at{};
            ::GetWindowRect(child, &at);
            ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&at), 2);
            children.push_back(child);
            rooms.push_back({{at.left, at.top, at.right, at.bottom}, NeededRoom(child, dc.Get())});
        }
    }
    RECT client{};
    ::GetClientRect(dialog, &client);
    const FittedDialog fitted = FitTexts(rooms, {client.right, client.bottom});
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Rect& r = fitted.rects[i];
        if (r == rooms[i].rect) continue;
        ::SetWindowPos(children[i], nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int wider = fitted.client.width - client.right;
    const int taller = fitted.client.height - client.bottom;
    SIZE size = WindowSize(dialog);
    if (wider > 0) size.cx += wider;
    if (taller > 0) size.cy += taller;
    return size;
}

}  // namespace kelvane::win32
