#include "windows/win32/AccessibleControl.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "windows/win32/AccessibilityLibrary.h"
#include "windows/win32/AnnotatedAccessible.h"

#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

namespace kelvane::win32 {

namespace {
// Each control's object, by its window, on the thread of the windows. Under Wine a subclass of
// the common controls' kind looks its data up in the window's properties at every message, and
// a window's user data is written through the window server: a round trip each, which slowed
// the start by milliseconds. A window's own procedure is set without one. The two dialogs have a
// few dozen controls between them: a list is looked through faster than a table is hashed.
using ControlList = std::vector<std::pair<HWND, AccessibleControl*>>;
ControlList& Controls() {
    static ControlList controls;
    return controls;
}

ControlList::iterator Entry(HWND window) {
    return std::find_if(Controls().begin(), Controls().end(), [window](const auto& entry) { return entry.first == window; });
}
}  // namespace

// The control's window procedure is replaced, and this object kept for its window.
AccessibleControl* AccessibleControl::Attach(HWND window) {
    if (AccessibleControl* existing = Find(window)) return existing;
    auto* control = new AccessibleControl(window);
    control->m_previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
    Controls().emplace_back(window, control);
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AccessibleControl::Procedure));
    return control;
}

AccessibleControl* AccessibleControl::Find(HWND window) {
    const auto found = Entry(window);
    return found == Controls().end() ? nullptr : found->second;
}

const AccessibleControl* AccessibleControl::Of(HWND window) { return Find(window); }

LRESULT CALLBACK AccessibleControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AccessibleControl* control = Find(window);
    if (!control) return ::DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC previous = control->m_previous;
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        if (const LRESULT answer = control->AnswerObject(wParam)) return answer;
    } else if (message == WM_SETTEXT && control->m_textOnly) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    } else if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        if (const auto found = Entry(window); found != Controls().end()) Controls().erase(found);
        delete control;
    }
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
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

HWND CreateLiveRegionLine(HWND dialog, int id) {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
    const HWND line = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!line) return nullptr;
    // The line has nothing to paint: its text is only kept, by the window itself. A static paints
    // a new text at once, and under Wine each painting of one of no size left device contexts
    // behind.
    if (AccessibleControl* accessible = AccessibleControl::Attach(line)) accessible->KeepTextOnly();
    ::SendMessageW(line, WM_SETFONT, ::SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    return line;
}

}  // namespace kelvane::win32
