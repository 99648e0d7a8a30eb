#include "windows/win32/AccessibilityLibrary.h"

#include <initguid.h>

namespace kelvane::win32 {

namespace {
// UI Automation's LiveSetting property and its values (uiautomationcore.h, not in every SDK).
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb);
// {B5F8350B-0548-48B1-A6EE-88BD00B4A5E7}, {6E26E776-04F0-495D-80E4-3330352E3169}
DEFINE_GUID(kAccPropServicesClass, 0xb5f8350b, 0x0548, 0x48b1, 0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7);
DEFINE_GUID(kAccPropServicesInterface, 0x6e26e776, 0x04f0, 0x495d, 0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69);
constexpr LONG kLivePolite = 1;
constexpr LONG kLiveAssertive = 2;

template <class Function>
bool Find(HMODULE module, const char* name, Function& function) {
    function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
    return function != nullptr;
}
}  // namespace

namespace {
// The dialog's thread alone asks: no lock.
AccessibilityLibrary* loaded = nullptr;
bool tried = false;
}  // namespace

const AccessibilityLibrary* AccessibilityLibrary::Load() {
    if (!tried) {
        tried = true;
        auto* library = new AccessibilityLibrary;
        if (library->Open()) {
            loaded = library;
        } else {
            delete library;
        }
    }
    return loaded;
}

// The libraries stay loaded and COM stays initialised for the process's life: clients may hold
// our objects until it ends. The dialog's thread is the one that asks, and an apartment thread
// is what its window objects need.
bool AccessibilityLibrary::Open() {
    const HMODULE oleacc = ::LoadLibraryW(L"oleacc.dll");
    const HMODULE ole32 = ::LoadLibraryW(L"ole32.dll");
    const HMODULE oleaut32 = ::LoadLibraryW(L"oleaut32.dll");
    decltype(&::CoInitializeEx) initialise = nullptr;
    if (!Find(oleacc, "CreateStdAccessibleObject", createStandard) ||
        !Find(oleacc, "LresultFromObject", resultFromObject) || !Find(oleaut32, "SysAllocString", allocString) ||
        !Find(ole32, "CoInitializeEx", initialise) || !Find(ole32, "CoCreateInstance", m_createInstance)) {
        return false;
    }
    const HRESULT result = initialise(nullptr, COINIT_APARTMENTTHREADED);
    return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
}

bool AccessibilityLibrary::SetLiveSetting(HWND hwnd, bool assertive) const {
    if (!m_propServices &&
        FAILED(m_createInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                                reinterpret_cast<void**>(&m_propServices)))) {
        m_propServices = nullptr;
        return false;
    }
    VARIANT live{};
    live.vt = VT_I4;
    live.lVal = assertive ? kLiveAssertive : kLivePolite;
    return SUCCEEDED(m_propServices->SetHwndProp(hwnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                 kLiveSettingProperty, live));
}

}  // namespace kelvane::win32
