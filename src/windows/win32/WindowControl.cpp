#include "windows/win32/WindowControl.h"

#include "windows/win32/AccessibleControl.h"
#include "windows/win32/HandleCast.h"

namespace kelvane::win32 {

namespace {
Rect FromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring WindowControl::Text() const { return WindowText(m_window); }

void WindowControl::SetText(const std::wstring& text) { ::SetWindowTextW(m_window, text.c_str()); }

void WindowControl::Enable(bool enable) { ::EnableWindow(m_window, enable ? TRUE : FALSE); }

void WindowControl::Show(bool show) { ::ShowWindow(m_window, show ? SW_SHOW : SW_HIDE); }

FontHandle WindowControl::Font() const {
    return FromHfont(reinterpret_cast<HFONT>(::SendMessageW(m_window, WM_GETFONT, 0, 0)));
}

// A text line that runs under another control (the step lines reach under the countdown box)
// repaints its whole width when its font changes. Paint it now, then let the controls it
// overlaps paint themselves again on top. A font the control has already changes nothing, and
// before the window shows nothing is on screen to repaint: under Wine each repaint asked for
// costs round trips to the window system, a list's the most.
void WindowControl::SetFont(FontHandle font) {
    if (reinterpret_cast<HFONT>(::SendMessageW(m_window, WM_GETFONT, 0, 0)) == ToHfont(font)) return;
    const bool shown = ::IsWindowVisible(m_window) != FALSE;
    ::SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(ToHfont(font)), shown ? TRUE : FALSE);
    if (!shown) return;
    ::UpdateWindow(m_window);

    RECT own{};
    ::GetWindowRect(m_window, &own);
    for (HWND sibling = ::GetWindow(::GetParent(m_window), GW_CHILD); sibling;
         sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        RECT other{};
        RECT overlap{};
        if (sibling == m_window || !::IsWindowVisible(sibling) || !::GetWindowRect(sibling, &other) ||
            !::IntersectRect(&overlap, &own, &other)) {
            continue;
        }
        ::RedrawWindow(sibling, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
    }
}

Rect WindowControl::ScreenRect() const {
    RECT r{};
    ::GetWindowRect(m_window, &r);
    return FromRECT(r);
}

Rect WindowControl::ClientRect() const {
    RECT r{};
    ::GetClientRect(m_window, &r);
    return FromRECT(r);
}

void WindowControl::MoveTo(const Rect& rect) {
    ::MoveWindow(m_window, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

void WindowControl::SetAccessibleName(const std::wstring& name) {
    if (AccessibleControl* accessible = AccessibleControl::Attach(m_window)) accessible->SetName(name);
}

void WindowControl::SetAccessibleDescription(const std::wstring& description) {
    if (AccessibleControl* accessible = AccessibleControl::Attach(m_window)) accessible->SetDescription(description);
}

void WindowControl::SetLiveText(const std::wstring& text, bool assertive) {
    ::SetWindowTextW(m_window, text.c_str());
    if (AccessibleControl* accessible = AccessibleControl::Attach(m_window)) accessible->RaiseLiveRegionChanged(assertive);
}

bool WindowControl::HasFocus() const { return ::GetFocus() == m_window; }

bool WindowControl::CanTakeFocus() const { return ::IsWindowEnabled(m_window) && ::IsWindowVisible(m_window); }

// Through the dialog, which also moves the default button's frame as the focus goes.
void WindowControl::Focus() {
    ::SendMessageW(::GetParent(m_window), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_window), TRUE);
}

}  // namespace kelvane::win32
