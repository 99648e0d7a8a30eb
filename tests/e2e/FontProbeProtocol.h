// What the suite's probe DLL answers from inside the program's process, where window
// messages that carry GDI handles (WM_GETFONT, STM_GETICON) still mean something.
#pragma once

#include <windows.h>

#include <cwchar>

namespace e2e {

// One pipe per probed process. Requests and replies:
//   "FONT <hwnd hex>": "<weight> <height> <face name>", or "none" without a font;
//   "ICON <hwnd hex>": "exclamation", "hand", "question", "asterisk", "other" or "none";
//   "WICONS <hwnd hex>": "<big> <small>", 1 for each icon the window has, else 0;
//   "MENU <hwnd hex>": the window's system menu, one item per line as "<id> <text>",
//                      "-" for a separator, or "none" without a menu;
//   "CLIP <hwnd hex>": each visible text control of the window, one a line, as
//                      "<id> <clipped 0|1> <needed width> <needed height> <width> <height>";
//   "GUI":             "<gdi objects> <user objects> <source>" of the process (GuiObjects.h);
//   "EVENTS START":    hooks the process's WinEvents from a thread of the probe: "ok" or "error";
//   "EVENTS":          the events recorded since the last "EVENTS", one a line, as
//                      "<unix time> <event hex> <control id> <object id> <child id> <text>", the
//                      text being the element's accessible name (its description for a
//                      description change), line breaks as spaces.
inline void ProbePipeName(DWORD processId, wchar_t* name, size_t size)
{
    std::swprintf(name, size, L"\\\\.\\pipe\\kelvane-e2e-probe-%lu", static_cast<unsigned long>(processId));
}

constexpr DWORD kProbeMessageSize = 65536;

}  // namespace e2e
