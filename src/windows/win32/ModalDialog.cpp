#include "windows/win32/ModalDialog.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "windows/win32/DialogInitData.h"
#include "windows/framework/FailureText.h"
#include "core/shared/DecimalText.h"
#include "core/texts/Catalogue.h"
#include "windows/win32/HandleCast.h"
#include "windows/win32/ListViewControl.h"
#include "windows/win32/PaintContext.h"
#include "windows/win32/SystemResources.h"
#include "windows/win32/UserLanguage.h"
#include "windows/framework/TextFit.h"
#include "core/texts/Translation.h"
#include "core/texts/WritingDirection.h"

namespace kelvane::win32 {

namespace {
constexpr WORD kDialogInitResourceType = 240;
// Posted at the end of the initialisation: it arrives once the window shows.
constexpr UINT kWindowShownMessage = WM_APP + 1;
// What a run returns that ended because a handler failed; the user has been told already.
constexpr INT_PTR kEndedByFailure = -2;

void ShowFailure(HWND owner, const std::wstring& text) {
    ::MessageBoxW(owner, text.c_str(), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR | MessageBoxReading());
}

}  // namespace

ModalDialog::ModalDialog(HINSTANCE instance, CDialogEx& dialog) : m_instance(instance), m_dialog(dialog) {}

ModalDialog::~ModalDialog() = default;

// A right-to-left language's dialog is mirrored from its template on: controls made before the
// window's first message take their layout from it, and an owned window does not take the
// process's default layout everywhere.
INT_PTR ModalDialog::Run(HWND owner) {
    m_owner = owner;
    const INT_PTR result = TextsRunRightToLeft() ? RunMirrored(owner)
                                                 : ::DialogBoxParamW(m_instance, MAKEINTRESOURCEW(m_dialog.TemplateId()),
                                                                     owner, &ModalDialog::DialogProc,
                                                                     reinterpret_cast<LPARAM>(this));
    // Only a window that never opened leaves the system's error to tell.
    if (result == -1) {
        ShowFailure(owner, TextOf(TextId::WindowNotOpened, {{L"error", DecimalText(::GetLastError())}}));
    }
    return result;
}

INT_PTR ModalDialog::RunMirrored(HWND owner) {
    const HRSRC found = ::FindResourceW(m_instance, MAKEINTRESOURCEW(m_dialog.TemplateId()), RT_DIALOG);
    const auto* bytes = found ? static_cast<const std::uint8_t*>(::LockResource(::LoadResource(m_instance, found))) : nullptr;
    if (!bytes) return -1;
    std::vector<std::uint8_t> copy(bytes, bytes + ::SizeofResource(m_instance, found));
    // An extended template (dlgVer 1, signature 0xFFFF) keeps its extended style at byte 8, an
    // old one at byte 4.
    const bool extended = copy.size() >= 16 && copy[0] == 1 && copy[1] == 0 && copy[2] == 0xFF && copy[3] == 0xFF;
    const std::size_t at = extended ? 8 : 4;
    if (copy.size() < at + 4) return -1;
    DWORD exStyle = 0;
    std::memcpy(&exStyle, copy.data() + at, sizeof exStyle);
    exStyle |= WS_EX_LAYOUTRTL;
    std::memcpy(copy.data() + at, &exStyle, sizeof exStyle);
    return ::DialogBoxIndirectParamW(m_instance, reinterpret_cast<const DLGTEMPLATE*>(copy.data()), owner,
                                     &ModalDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

// No C++ exception may unwind through the system's code: the user is told, and the dialog ends.
INT_PTR CALLBACK ModalDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        const std::wstring text = DescribeFailure(std::current_exception());
        try {
            ShowFailure(window, text);
        } catch (...) {
            ::MessageBoxW(window, text.c_str(), nullptr, MB_OK | MB_ICONERROR | MessageBoxReading());  // not even the caption could be made
        }
    }
    ::EndDialog(window, kEndedByFailure);
    return TRUE;
}

INT_PTR ModalDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<ModalDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->m_window = window;
        return self->InitDialog();
    }
    auto* self = reinterpret_cast<ModalDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!self) return FALSE;
    if (message == kWindowShownMessage) {
        self->m_dialog.WindowShown();
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        // The control wrappers stay until the run ends: the dialog's members still point at them.
        self->m_dialog.WindowDestroyed();
        self->m_window = nullptr;
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        return FALSE;
    }
    return self->Dispatch(message, wParam, lParam);
}

INT_PTR ModalDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handlers may run nested inside another's message box: each message keeps its own flag.
    bool passToDefault = false;
    bool* const outer = std::exchange(m_passToDefault, &passToDefault);
    LRESULT result = 0;
    bool handled = OnMessage(message, wParam, lParam, result);
    m_passToDefault = outer;

    if (!handled && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(m_window, LOWORD(wParam));
        return TRUE;
    }
    if (!handled || passToDefault) return FALSE;

    switch (message) {
        // These return their result directly instead of through DWLP_MSGRESULT.
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORDLG:
            return static_cast<INT_PTR>(result);
        default:
            ::SetWindowLongPtrW(m_window, DWLP_MSGRESULT, result);
            return TRUE;
    }
}

bool ModalDialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

BOOL ModalDialog::InitDialog() {
    OnCreated();
    ApplyInitialisationData();
    ApplyLanguage();
    const bool result = m_dialog.InitDialog(*this, *this);
    // The English dialog keeps its template's geometry.
    if (!UserLanguageCode().empty()) FitControlsToTexts();
    CentreOnOwnerOrWorkArea();
    ::PostMessageW(m_window, kWindowShownMessage, 0, 0);
    return result ? TRUE : FALSE;
}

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
    if (text.empty()) return {};
    RECT client{};
    ::GetClientRect(control, &client);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT room{0, 0, format & DT_SINGLELINE ? 0 : client.right, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, format | DT_CALCRECT | DT_NOCLIP);
    ::SelectObject(dc, old);
    // The control's border, if any, is outside its client area.
    RECT window{};
    ::GetWindowRect(control, &window);
    const int border = (window.right - window.left) - client.right;
    const int borderHeight = (window.bottom - window.top) - client.bottom;
    const bool button = edges != 0;
    return {room.right + edges + border, button ? 0 : room.bottom + borderHeight};
}
}  // namespace

// The template's texts in the chosen language, in a face with its glyphs. A text the language
// lacks stays as the template has it; the seconds line is the presenter's, by its plural forms.
void ModalDialog::ApplyLanguage() {
    if (UserLanguageCode().empty()) return;
    m_languageFont.reset(CreateLanguageFont(reinterpret_cast<HFONT>(::SendMessageW(m_window, WM_GETFONT, 0, 0))));
    if (m_languageFont) ::SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_languageFont.get()), FALSE);
    const std::wstring caption = WindowText(m_window);
    if (!caption.empty()) ::SetWindowTextW(m_window, Translate(caption).c_str());
    for (HWND child = ::GetWindow(m_window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (m_languageFont) ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_languageFont.get()), FALSE);
        const std::wstring text = WindowText(child);
        if (text.empty()) continue;
        const std::wstring translated = Translate(text);
        if (translated != text) ::SetWindowTextW(child, translated.c_str());
    }
}

// Every control's text whole: controls grow where their text needs it, and the window with them.
void ModalDialog::FitControlsToTexts() {
    std::vector<HWND> children;
    std::vector<TextRoom> rooms;
    // One device context measures every control: each control's own would cost a round trip to
    // the window system apiece, and text measures the same on any of the screen's.
    HDC dc = ::GetDC(m_window);
    for (HWND child = ::GetWindow(m_window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT at{};
        ::GetWindowRect(child, &at);
        ::MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&at), 2);
        children.push_back(child);
        rooms.push_back({{at.left, at.top, at.right, at.bottom}, NeededRoom(child, dc)});
    }
    ::ReleaseDC(m_window, dc);
    RECT client{};
    ::GetClientRect(m_window, &client);
    const FittedDialog fitted = FitTexts(rooms, {client.right, client.bottom});
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Rect& r = fitted.rects[i];
        if (r == rooms[i].rect) continue;
        ::SetWindowPos(children[i], nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int wider = fitted.client.width - client.right;
    const int taller = fitted.client.height - client.bottom;
    if (wider > 0 || taller > 0) {
        RECT window{};
        ::GetWindowRect(m_window, &window);
        ::SetWindowPos(m_window, nullptr, 0, 0, window.right - window.left + wider, window.bottom - window.top + taller,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Controls of the template configured by data rather than code, such as the link's address.
void ModalDialog::ApplyInitialisationData() {
    const HRSRC found =
        ::FindResourceW(m_instance, MAKEINTRESOURCEW(m_dialog.TemplateId()), MAKEINTRESOURCEW(kDialogInitResourceType));
    if (!found) return;
    const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(m_instance, found)));
    if (!bytes) return;

    for (const DialogInitRecord& record : ParseDialogInitData({bytes, ::SizeofResource(m_instance, found)})) {
        std::vector<std::uint8_t> data(record.data.begin(), record.data.end());
        data.push_back(0);  // texts in the data are not terminated
        ::SendDlgItemMessageW(m_window, record.control, record.message, record.data.size(),
                              reinterpret_cast<LPARAM>(data.data()));
    }
}

// A template without a position of its own opens over its owner, or in the middle of the work
// area of its monitor, and never beyond that work area.
void ModalDialog::CentreOnOwnerOrWorkArea() {
    RECT window{};
    ::GetWindowRect(m_window, &window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(m_owner ? m_owner : m_window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;

    RECT centreOn = work;
    if (m_owner && ::IsWindowVisible(m_owner) && !::IsIconic(m_owner)) ::GetWindowRect(m_owner, &centreOn);

    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    LONG left = (centreOn.left + centreOn.right - width) / 2;
    LONG top = (centreOn.top + centreOn.bottom - height) / 2;
    left = std::max(work.left, std::min(left, work.right - width));
    top = std::max(work.top, std::min(top, work.bottom - height));
    ::SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::uint32_t ModalDialog::SetTimer(std::uint32_t id, std::uint32_t periodMs) {
    return static_cast<std::uint32_t>(::SetTimer(m_window, id, periodMs, nullptr));
}

void ModalDialog::KillTimer(std::uint32_t id) { ::KillTimer(m_window, id); }

// Two points mapped together are taken as a rectangle: in a mirrored window its screen-left
// edge becomes its client-right one, so the result keeps left below right.
Rect ModalDialog::ScreenToClient(const Rect& screen) const {
    POINT corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
    ::MapWindowPoints(nullptr, m_window, corners, 2);
    return Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void ModalDialog::Default() {
    if (m_passToDefault) *m_passToDefault = true;
}

SystemMenuPort* ModalDialog::GetSystemMenu() {
    return ::GetSystemMenu(m_window, FALSE) ? static_cast<SystemMenuPort*>(this) : nullptr;
}

void ModalDialog::AppendSeparator() { ::AppendMenuW(::GetSystemMenu(m_window, FALSE), MF_SEPARATOR, 0, nullptr); }

void ModalDialog::AppendItem(std::uint32_t command, const std::wstring& text) {
    ::AppendMenuW(::GetSystemMenu(m_window, FALSE), MF_STRING, command, text.c_str());
}

void ModalDialog::SetIcon(IconHandle icon, bool big) {
    ::SendMessageW(m_window, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(ToHicon(icon)));
}

bool ModalDialog::IsIconic() const { return ::IsIconic(m_window) != FALSE; }

Rect ModalDialog::ClientRect() const {
    RECT client{};
    ::GetClientRect(m_window, &client);
    return Rect{client.left, client.top, client.right, client.bottom};
}

Size ModalDialog::IconSize() const { return {::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)}; }

void ModalDialog::PaintIcon(IconHandle icon, Point at) {
    PaintContext paint(m_window);
    ::SendMessageW(m_window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.Dc()), 0);
    ::DrawIcon(paint.Dc(), at.x, at.y, ToHicon(icon));
}

int ModalDialog::VerticalScrollBarWidth() const { return ::GetSystemMetrics(SM_CXVSCROLL); }

void ModalDialog::DoModal(CDialogEx& dialog) { ModalDialog(m_instance, dialog).Run(m_window); }

WindowPort& ModalDialog::Control(int id) {
    auto& slot = m_controls[id];
    if (!slot) slot = std::make_unique<WindowControl>(::GetDlgItem(m_window, id));
    return *slot;
}

ListPort& ModalDialog::ListControl(int id) {
    auto& slot = m_controls[id];
    auto list = std::make_unique<ListViewControl>(::GetDlgItem(m_window, id));
    ListPort& port = *list;
    slot = std::move(list);
    return port;
}

}  // namespace kelvane::win32
