#include "windows/win32/AccessibleControl.h"

#include <commctrl.h>

#include "windows/win32/AccessibilityLibrary.h"
#include "windows/win32/AnnotatedAccessible.h"

#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

namespace kelvane::win32 {

namespace {
constexpr UINT_PTR kSubclassId = 0x4B41;  // "KA"
}  // namespace

AccessibleControl* AccessibleControl::Attach(HWND window) {
    DWORD_PTR existing = 0;
    if (::GetWindowSubclass(window, &AccessibleControl::Procedure, kSubclassId, &existing) && existing) {
        return reinterpret_cast<AccessibleControl*>(existing);
    }
    auto* control = new AccessibleControl(window);
    if (!::SetWindowSubclass(window, &AccessibleControl::Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(control))) {
        delete control;  // without the subclass nothing would ever free it
        return nullptr;
    }
    return control;
}

const AccessibleControl* AccessibleControl::Of(HWND window) {
    DWORD_PTR existing = 0;
    if (!::GetWindowSubclass(window, &AccessibleControl::Procedure, kSubclassId, &existing)) return nullptr;
    return reinterpret_cast<const AccessibleControl*>(existing);
}

LRESULT CALLBACK AccessibleControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
    auto* control = reinterpret_cast<AccessibleControl*>(self);
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        if (const LRESULT answer = control->AnswerObject(wParam)) return answer;
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(window, &AccessibleControl::Procedure, kSubclassId);
        delete control;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// 0 leaves the request to the system's own object.
LRESULT AccessibleControl::AnswerObject(WPARAM wParam) {
    const AccessibilityLibrary* library = AccessibilityLibrary::Load();
    if (!library) return 0;
    RegisterLiveSetting();
    IAccessible* standard = nullptr;
    if (FAILED(library->createStandard(m_window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard)))) {
        return 0;
    }
    auto* object = new AnnotatedAccessible(*library, m_window, standard);
    const LRESULT answer = library->resultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
    object->Release();
    return answer > 0 ? answer : 0;
}

void AccessibleControl::SetName(const std::wstring& name) {
    if (m_named && m_name == name) return;
    m_name = name;
    m_named = true;
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_window, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleControl::SetDescription(const std::wstring& description) {
    if (m_description == description) return;
    m_description = description;
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_window, OBJID_CLIENT, CHILDID_SELF);
}

// The system's clients read a live region's text when told it changed. Its politeness is given
// to the annotation service once a client has asked for one of our objects (before that no
// client is there to read it), and again whenever it changes.
void AccessibleControl::RaiseLiveRegionChanged(bool assertive) {
    m_liveAssertive = assertive;
    if (m_liveRegistered) RegisterLiveSetting();
    ::NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, m_window, OBJID_CLIENT, CHILDID_SELF);
}

void AccessibleControl::RegisterLiveSetting() {
    if (!m_liveAssertive || m_liveRegistered == m_liveAssertive) return;
    if (const AccessibilityLibrary* library = AccessibilityLibrary::Load()) {
        library->SetLiveSetting(m_window, *m_liveAssertive);
        m_liveRegistered = m_liveAssertive;
    }
}

namespace {
constexpr UINT_PTR kTextOnlyId = 0x4B54;  // "KT"

// The line has nothing to paint: its text is only kept, by the window itself. A static paints a
// new text at once, and under Wine each painting of one of no size left device contexts behind.
LRESULT CALLBACK KeepTextOnly(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_SETTEXT) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, &KeepTextOnly, kTextOnlyId);
    return ::DefSubclassProc(window, message, wParam, lParam);
}
}  // namespace

HWND CreateLiveRegionLine(HWND dialog, int id) {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    const HWND line = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!line) return nullptr;
    ::SetWindowSubclass(line, &KeepTextOnly, kTextOnlyId, 0);
    ::SendMessageW(line, WM_SETFONT, ::SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    return line;
}

}  // namespace kelvane::win32
