#pragma once

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

namespace kelvane::win32 {

// The system's accessibility functions, loaded the first time a client asks for one of our
// objects: most runs never meet assistive technology, and loading the accessibility and COM
// libraries at start would cost every run tens of milliseconds under Wine.
class AccessibilityLibrary {
public:
    // Null when the system lacks one of them; the controls then answer as the system's own do.
    static const AccessibilityLibrary* Load();

    // Gives `hwnd` a live region (polite or assertive) for UI Automation clients. False where the
    // system's annotation service does not work (Wine 8 leaves it unimplemented).
    bool SetLiveSetting(HWND hwnd, bool assertive) const;

    decltype(&::CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&::LresultFromObject) resultFromObject = nullptr;
    decltype(&::SysAllocString) allocString = nullptr;

private:
    AccessibilityLibrary() = default;
    bool Open();

    decltype(&::CoCreateInstance) m_createInstance = nullptr;
    // The annotation service, kept for the process's life once made: clients may ask at any time.
    mutable IAccPropServices* m_propServices = nullptr;
};

}  // namespace kelvane::win32
