#pragma once

#include <windows.h>

#include "windows/framework/UniqueHandle.h"

namespace kelvane::win32 {

// The owners of the system's objects, one kind each. Fonts are owned by kelvane::UniqueFont
// (framework/Font.h), made and released by SystemFonts.

struct FileHandleTraits {
    using Handle = HANDLE;
    // CreateFileW reports failure with this value rather than null, so its result can be wrapped
    // directly and tested.
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle handle) { return ::CloseHandle(handle) != FALSE; }
};
using UniqueFile = UniqueHandle<FileHandleTraits>;

// A device context of the screen's kind that belongs to no window: text measures on it as on
// the screen, and it is made and released without a round trip to the window system, which a
// window's, the screen's included, costs under Wine.
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static bool Close(Handle dc) { return ::DeleteDC(dc) != FALSE; }
};
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;

inline UniqueMemoryDc MeasuringDc() { return UniqueMemoryDc(::CreateCompatibleDC(nullptr)); }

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
