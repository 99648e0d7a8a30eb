#include "windows/win32/LinkControl.h"

#include <memory>
#include <string>

#include "windows/win32/HandleCast.h"
#include "windows/win32/LinkProperties.h"
#include "windows/win32/PaintContext.h"
#include "windows/win32/SystemFonts.h"
#include "windows/win32/UniqueHandle.h"
#include "windows/win32/WindowControl.h"

namespace kelvane::win32 {

namespace {
// Dialog templates and the text-fitting code of ModalDialog look for this same name, so it must
// change in all of them together.
constexpr wchar_t kClassName[] = L"MfcLink";
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kVisitedColour = RGB(128, 0, 128);

struct LinkState {
    LinkProperties properties;
    HFONT font = nullptr;   // borrowed from the dialog
    UniqueFont underlined;  // made from `font` whenever the font is set
    bool visited = false;
    bool pressed = false;
};

void SetLinkFont(LinkState& state, HFONT font) noexcept {
    state.font = font;
    LOGFONTW description{};
    HFONT base = font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (::GetObjectW(base, sizeof description, &description) != sizeof description) {
        state.underlined.Reset();
        return;
    }
    description.lfUnderline = TRUE;
    state.underlined = ProcessFonts().Make(description);
}

// A high-contrast scheme has a colour of its own for links, visited or not.
COLORREF LinkColour(bool visited) {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) && (contrast.dwFlags & HCF_HIGHCONTRASTON)) {
        return ::GetSysColor(COLOR_HOTLIGHT);
    }
    return visited ? kVisitedColour : kLinkColour;
}

// The system zero-fills the extra bytes, so this gives null for messages that come before
// WM_NCCREATE, as well as after WM_NCDESTROY. Callers have to check.
LinkState* StateOf(HWND window) { return reinterpret_cast<LinkState*>(::GetWindowLongPtrW(window, 0)); }

// The shell is loaded only when a link is opened: it is large, and loading it with the program
// would slow every start for a link that is seldom used.
void OpenWithShell(HWND owner, const std::wstring& target) {
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const HMODULE shell = ::LoadLibraryW(L"shell32.dll");
    const FARPROC found = shell ? ::GetProcAddress(shell, "ShellExecuteW") : nullptr;
    if (!found) return;
    // The detour through void (*)() avoids GCC's warning about casts between unlike function
    // types.
    const auto shellExecute = reinterpret_cast<ShellExecuteFunction>(reinterpret_cast<void (*)()>(found));
    shellExecute(owner, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// A link without an address opens nothing but still turns visited. The visited flag does not
// depend on whether the shell managed to open the target.
void Activate(HWND window, LinkState& state) {
    const std::wstring target = state.properties.Target();
    if (!target.empty()) {
        OpenWithShell(::GetParent(window), target);
    }
    state.visited = true;
    ::InvalidateRect(window, nullptr, TRUE);
}

void Paint(HWND window, const LinkState& state) {
    PaintContext paint(window);
    const HDC dc = paint.Dc();
    RECT client{};
    ::GetClientRect(window, &client);
    const UniqueSelection font = SelectInto(dc, state.underlined ? static_cast<HGDIOBJ>(ToHfont(state.underlined.Get()))
                                                                 : ::GetStockObject(DEFAULT_GUI_FONT));

    // The dialog's background shows through, as for a static text.
    auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(::GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, LinkColour(state.visited));

    const std::wstring text = WindowText(window);
    RECT textRect = client;
    const auto length = static_cast<int>(text.size());
    ::DrawTextW(dc, text.c_str(), length, &textRect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    if (::GetFocus() == window) {
        ::DrawTextW(dc, text.c_str(), length, &textRect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        ::DrawFocusRect(dc, &textRect);
    }
}

LRESULT HandleLinkMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LinkState* state = StateOf(window);
    switch (message) {
        case WM_NCCREATE: {
            // The unique_ptr keeps the state until release(), so an exception while making the
            // font leaks nothing.
            auto created = std::make_unique<LinkState>();
            SetLinkFont(*created, nullptr);
            ::SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(created.release()));
            // DefWindowProcW must still see this message: it stores the caption that Paint reads
            // later, and its TRUE lets the creation go on.
            break;
        }
        case WM_NCDESTROY: {
            // The state is deleted at the end of this block, after the slot has been cleared, so a
            // later message finds null rather than a dangling pointer.
            const std::unique_ptr<LinkState> owned(state);
            ::SetWindowLongPtrW(window, 0, 0);
            break;
        }
        case kLinkInitialiseMessage:
            // wParam counts the bytes without a terminator. The parsed strings are copies, so the
            // sender's buffer need only last for the call.
            if (state && lParam) {
                state->properties =
                    ParseLinkProperties(std::string_view(reinterpret_cast<const char*>(lParam), static_cast<std::size_t>(wParam)));
            }
            return TRUE;
        case WM_SETFONT:
            if (state) SetLinkFont(*state, reinterpret_cast<HFONT>(wParam));
            if (LOWORD(lParam)) ::InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state ? state->font : nullptr);
        case WM_PAINT:
            if (state) {
                Paint(window, *state);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // Nonzero means the background is done. Paint fills the whole client area itself, and
            // erasing here as well would flicker.
            return 1;  // painted with the text
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_ENABLE:
            ::InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETDLGCODE:
            // Enter on the focused link activates it instead of the dialog's default button.
            if (lParam) {
                // lParam is null when the dialog manager asks in general and points to the message
                // when it asks about a particular one.
                const auto* msg = reinterpret_cast<const MSG*>(lParam);
                // Claiming just this key leaves Tab, Escape and the arrows to the dialog's own
                // navigation.
                if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
            }
            return DLGC_BUTTON;
        case WM_KEYDOWN:
            if (state && (wParam == VK_RETURN || wParam == VK_SPACE)) {
                Activate(window, *state);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            if (state) {
                // With the mouse captured, the button's release arrives here even when the pointer
                // has left the link.
                state->pressed = true;
                ::SetFocus(window);
                ::SetCapture(window);
            }
            return 0;
        case WM_LBUTTONUP:
            // A release counts only after a press on this link. The flag is cleared first because
            // ReleaseCapture sends WM_CAPTURECHANGED before it returns.
            if (state && state->pressed) {
                state->pressed = false;
                ::ReleaseCapture();
                RECT client{};
                ::GetClientRect(window, &client);
                // Captured coordinates can be negative: five pixels left of the link, the low word
                // is 0xFFFB, which the cast to short reads as -5 and not 65531.
                const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
                if (::PtInRect(&client, at)) Activate(window, *state);
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Losing the capture to another window cancels the press, so a later release does not
            // open the link.
            if (state) state->pressed = false;
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
// No C++ exception may unwind through the system's code; the link simply stays as it was.
LRESULT CALLBACK LinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleLinkMessage(window, message, wParam, lParam);
    } catch (...) {
        // FALSE makes the window's creation fail, as a link without state could not work.
        return message == WM_NCCREATE ? FALSE : 0;
    }
}
}  // namespace

bool RegisterLinkControl(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &LinkProc;
    wc.cbWndExtra = sizeof(LinkState*);
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_HAND);
    wc.lpszClassName = kClassName;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace kelvane::win32
