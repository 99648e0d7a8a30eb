#pragma once

#include <windows.h>

#include "windows/framework/UniqueHandle.h"

namespace kelvane::win32 {

// The owners of the system's objects, one kind each. Fonts are owned by kelvane::UniqueFont
// (framework/Font.h), made and released by SystemFonts.

struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle handle) { return ::CloseHandle(handle) != FALSE; }
};
using UniqueFile = UniqueHandle<FileHandleTraits>;

// A window's device context goes back to that window (GetDC, ReleaseDC).
struct WindowDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    bool Close(Handle dc) const { return ::ReleaseDC(window, dc) != 0; }
    HWND window = nullptr;
};
using UniqueWindowDc = UniqueHandle<WindowDcTraits>;

// Null `window` gives the screen's.
inline UniqueWindowDc GetWindowDc(HWND window) { return UniqueWindowDc(::GetDC(window), WindowDcTraits{window}); }

// An object selected into a device context for a scope: what it replaced is put back.
struct SelectionTraits {
    using Handle = HGDIOBJ;  // the object selected before
    static Handle Invalid() { return nullptr; }
    bool Close(Handle previous) const { return ::SelectObject(dc, previous) != nullptr; }
    HDC dc = nullptr;
};
using UniqueSelection = UniqueHandle<SelectionTraits>;

[[nodiscard]] inline UniqueSelection SelectInto(HDC dc, HGDIOBJ object) {
    return UniqueSelection(::SelectObject(dc, object), SelectionTraits{dc});
}

}  // namespace kelvane::win32
