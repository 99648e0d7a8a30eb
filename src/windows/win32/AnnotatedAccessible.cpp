#include "windows/win32/AnnotatedAccessible.h"

#include <commctrl.h>

#include <algorithm>

#include "windows/win32/AccessibilityLibrary.h"
#include "windows/win32/AccessibleControl.h"

// The interfaces' ids, defined here: MinGW's uuid library keeps them among thousands of
// others, which would more than double what this object adds to the program.
#include <initguid.h>
DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IDispatch, 0x00020400, 0x0000, 0x0000, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IOleWindow, 0x00000114, 0x0000, 0x0000, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
DEFINE_GUID(IID_IAccessible, 0x618736e0, 0x3c3d, 0x11cf, 0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71);

namespace kelvane::win32 {

namespace {
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The role of a control's kind, for a standard object that knows only "client"; 0 for others.
LONG RoleOfKind(HWND window) {
    wchar_t kind[32] = {};
    ::GetClassNameW(window, kind, 32);
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    if (::lstrcmpiW(kind, L"Static") == 0) return ROLE_SYSTEM_STATICTEXT;
    if (::lstrcmpiW(kind, WC_LISTVIEWW) == 0) return ROLE_SYSTEM_LIST;
    if (::lstrcmpiW(kind, L"Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return ROLE_SYSTEM_PUSHBUTTON;
    }
    return 0;
}

void SetLong(VARIANT* out, LONG value) {
    out->vt = VT_I4;
    out->lVal = value;
}
}  // namespace

AnnotatedAccessible::AnnotatedAccessible(const AccessibilityLibrary& library, HWND window, IAccessible* standard)
    : m_library(library), m_window(window), m_standard(standard) {
    VARIANT self{};
    SetLong(&self, CHILDID_SELF);
    VARIANT role{};
    if (SUCCEEDED(m_standard->get_accRole(self, &role)) && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_CLIENT) {
        m_role = RoleOfKind(window);
        m_ownRows = m_role == ROLE_SYSTEM_LIST;
    }
}

AnnotatedAccessible::~AnnotatedAccessible() { m_standard->Release(); }

HRESULT AnnotatedAccessible::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
        *object = static_cast<IAccessible*>(this);
    } else if (iid == IID_IOleWindow) {
        *object = static_cast<IOleWindow*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG AnnotatedAccessible::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&m_references)); }

ULONG AnnotatedAccessible::Release() {
    const LONG left = ::InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT AnnotatedAccessible::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = m_window;
    return S_OK;
}

HRESULT AnnotatedAccessible::Text(const wchar_t* text, BSTR* out) const {
    if (!out) return E_POINTER;
    const bool empty = !text || !*text;
    *out = empty ? nullptr : m_library.allocString(text);
    if (empty) return S_FALSE;
    return *out ? S_OK : E_OUTOFMEMORY;
}

int AnnotatedAccessible::RowCount() const {
    return m_ownRows ? static_cast<int>(::SendMessageW(m_window, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int AnnotatedAccessible::RowOf(const VARIANT& child) const {
    if (!m_ownRows || child.vt != VT_I4 || child.lVal < 1 || child.lVal > RowCount()) return -1;
    return static_cast<int>(child.lVal - 1);
}

// IDispatch: the standard object's, which answers through IAccessible's type information.
HRESULT AnnotatedAccessible::GetTypeInfoCount(UINT* count) { return m_standard->GetTypeInfoCount(count); }
HRESULT AnnotatedAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    return m_standard->GetTypeInfo(index, locale, info);
}
HRESULT AnnotatedAccessible::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
    return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
}
HRESULT AnnotatedAccessible::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                    VARIANT* result, EXCEPINFO* exception, UINT* argumentError) {
    return m_standard->Invoke(id, iid, locale, flags, params, result, exception, argumentError);
}

HRESULT AnnotatedAccessible::get_accParent(IDispatch** parent) { return m_standard->get_accParent(parent); }

HRESULT AnnotatedAccessible::get_accChildCount(LONG* count) {
    if (!m_ownRows) return m_standard->get_accChildCount(count);
    if (!count) return E_POINTER;
    *count = RowCount();
    return S_OK;
}

// Rows are simple elements: their parent answers for them.
HRESULT AnnotatedAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (!m_ownRows) return m_standard->get_accChild(child, object);
    if (!object) return E_POINTER;
    *object = nullptr;
    return RowOf(child) >= 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT AnnotatedAccessible::get_accName(VARIANT child, BSTR* name) {
    const AccessibleControl* control = AccessibleControl::Of(m_window);
    if (IsSelf(child) && control && control->Name()) return Text(control->Name(), name);
    const int row = RowOf(child);
    if (row < 0) return m_standard->get_accName(child, name);
    wchar_t text[512] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    ::SendMessageW(m_window, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return Text(text, name);
}

HRESULT AnnotatedAccessible::get_accValue(VARIANT child, BSTR* value) {
    if (RowOf(child) >= 0) return Text(nullptr, value);
    return m_standard->get_accValue(child, value);
}

HRESULT AnnotatedAccessible::get_accDescription(VARIANT child, BSTR* description) {
    const AccessibleControl* control = AccessibleControl::Of(m_window);
    if (IsSelf(child) && control && !control->Description().empty()) {
        return Text(control->Description().c_str(), description);
    }
    if (RowOf(child) >= 0) return Text(nullptr, description);
    return m_standard->get_accDescription(child, description);
}

HRESULT AnnotatedAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    if (IsSelf(child) && m_role) {
        SetLong(role, m_role);
        return S_OK;
    }
    if (RowOf(child) >= 0) {
        SetLong(role, ROLE_SYSTEM_LISTITEM);
        return S_OK;
    }
    return m_standard->get_accRole(child, role);
}

HRESULT AnnotatedAccessible::get_accState(VARIANT child, VARIANT* state) {
    const int row = RowOf(child);
    if (row < 0) return m_standard->get_accState(child, state);
    if (!state) return E_POINTER;
    const auto flags = static_cast<UINT>(
        ::SendMessageW(m_window, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED | LVIS_FOCUSED));
    LONG value = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (flags & LVIS_SELECTED) value |= STATE_SYSTEM_SELECTED;
    if ((flags & LVIS_FOCUSED) && ::GetFocus() == m_window) value |= STATE_SYSTEM_FOCUSED;
    SetLong(state, value);
    return S_OK;
}

HRESULT AnnotatedAccessible::get_accHelp(VARIANT child, BSTR* help) { return m_standard->get_accHelp(child, help); }
HRESULT AnnotatedAccessible::get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) {
    return m_standard->get_accHelpTopic(file, child, topic);
}
HRESULT AnnotatedAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return m_standard->get_accKeyboardShortcut(child, shortcut);
}

// In a list whose rows we give, the focus is on the focused row when the list has it.
HRESULT AnnotatedAccessible::get_accFocus(VARIANT* child) {
    if (!m_ownRows || ::GetFocus() != m_window) return m_standard->get_accFocus(child);
    if (!child) return E_POINTER;
    const auto row = static_cast<LONG>(::SendMessageW(m_window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    SetLong(child, row >= 0 ? row + 1 : CHILDID_SELF);
    return S_OK;
}

HRESULT AnnotatedAccessible::get_accSelection(VARIANT* children) {
    if (!m_ownRows) return m_standard->get_accSelection(children);
    if (!children) return E_POINTER;
    const auto row = static_cast<LONG>(::SendMessageW(m_window, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0) {
        children->vt = VT_EMPTY;
        return S_FALSE;
    }
    SetLong(children, row + 1);
    return S_OK;
}

HRESULT AnnotatedAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return m_standard->get_accDefaultAction(child, action);
}
HRESULT AnnotatedAccessible::accSelect(LONG flags, VARIANT child) { return m_standard->accSelect(flags, child); }

HRESULT AnnotatedAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
    const int row = RowOf(child);
    if (row < 0) return m_standard->accLocation(left, top, width, height, child);
    if (!left || !top || !width || !height) return E_POINTER;
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    if (!::SendMessageW(m_window, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds))) {
        return E_FAIL;
    }
    // A mirrored list maps its left edge to the right on the screen.
    ::MapWindowPoints(m_window, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    *left = std::min(bounds.left, bounds.right);
    *top = bounds.top;
    *width = std::max(bounds.left, bounds.right) - *left;
    *height = bounds.bottom - bounds.top;
    return S_OK;
}

HRESULT AnnotatedAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    return m_standard->accNavigate(direction, start, end);
}
HRESULT AnnotatedAccessible::accHitTest(LONG x, LONG y, VARIANT* child) { return m_standard->accHitTest(x, y, child); }
HRESULT AnnotatedAccessible::accDoDefaultAction(VARIANT child) { return m_standard->accDoDefaultAction(child); }
HRESULT AnnotatedAccessible::put_accName(VARIANT child, BSTR name) { return m_standard->put_accName(child, name); }
HRESULT AnnotatedAccessible::put_accValue(VARIANT child, BSTR value) { return m_standard->put_accValue(child, value); }

}  // namespace kelvane::win32
