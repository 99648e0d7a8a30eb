// What the suite's probe DLL answers from inside the program's process, where window
// messages that carry GDI handles (WM_GETFONT, STM_GETICON) still mean something.
#pragma once

#include <windows.h>

#include <cwchar>

namespace e2e {

// One pipe per probed process. Request: "FONT <hwnd hex>" or "ICON <hwnd hex>".
// Replies: "<weight> <height> <face name>" for a font ("none" without one),
// and "exclamation", "hand", "question", "asterisk", "other" or "none" for an icon.
inline void ProbePipeName(DWORD processId, wchar_t* name, size_t size)
{
    std::swprintf(name, size, L"\\\\.\\pipe\\kelvane-e2e-probe-%lu", static_cast<unsigned long>(processId));
}

constexpr DWORD kProbeMessageSize = 512;

}  // namespace e2e
